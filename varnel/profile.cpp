#include "varnel/varnel.h"

extern "C" {
D_EXPORT const char *D_IniBeS(const char *, const char *, const char *, const char *) { return nullptr; }
D_EXPORT const char *D_IniKiS(const char *, const char *, const char *, const char *dflt) { return dflt; }
}
