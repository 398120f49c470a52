/* Profile (INI) files, numbered lists, option lines, numbers and separators. */
#ifndef VARNEL_PROFILE_H
#define VARNEL_PROFILE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Writes value under section/key of the file, creating file, section and key
 * as needed.  Returns NULL on success, or the error text
 * "Unable to write to <file>" when the file could not be written (the old
 * file is then left as it was). */
D_EXPORT const char *D_IniBeS(const char *file, const char *section, const char *key,
                              const char *value);

/* Reads section/key of the file, or dflt when the file, section or key is missing. */
D_EXPORT const char *D_IniKiS(const char *file, const char *section, const char *key,
                              const char *dflt);

#ifdef __cplusplus
}
#endif

#endif
