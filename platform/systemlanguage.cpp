/*
 * Compares the system locale's language with Hungarian; nothing else is consulted.
 */
#include "platform/systemlanguage.h"

#include <QLocale>

namespace kalamo {

bool systemLanguageIsHungarian()
{
    return QLocale::system().language() == QLocale::Hungarian;
}

} // namespace kalamo
