#pragma once
#include <QString>

#include <functional>

namespace kalamo {

// Message helpers shared by every command.

// Asks mes 90 ("Valóban végre kívánod hajtani a műveletet?"), prefixed by the
// text in double quotation marks and an empty line when text is given.  When
// not forced and the warning boxes are switched off (option row 6, Alert),
// returns true without asking.
bool Confirm(const QString &text = QString(), bool forced = false);
// Returns failed; when failed and show, shows the error box mes 2, with
// "\r\n(\"detail\")" when a detail is given.
bool ErrorVan(bool failed, bool show, const QString &detail = QString());
// Not silent: error box with the text, returns true.  Silent: returns false.
bool Error(bool silent, const QString &text);
// When flag is set: warning box mes 2, returns true; else false.
bool Err(bool flag);

// Field checks.

// Value of a text of binary digits: every "1" at position i (from 1) of a
// text of length n adds 2^(n - i); other characters add nothing.
quint64 Bin(const QString &text);
// Parses an integer (run-time library syntax).  On failure tells the user
// that fieldName (one trailing ":" removed) needs a valid value, and
// returns false; result is then untouched.
bool Szam(const QString &text, const QString &fieldName, int &result);
// Called before Szam's message; the find window switches its conversion
// panel to its first page here while it is visible.
void setSzamFailureHook(std::function<void()> hook);
// Required field check: an empty text fails; level 2 or more: a text with a
// blank fails; level 3 or more: also one of < > / \ : * ? | and ".
bool UresString(const QString &text, const QString &fieldName, int level);
// -1 for an empty text, else the number formed by its decimal digits in
// order (other characters skipped; saturates at the largest 64-bit value).
qint64 SzamertekSzovegbol(const QString &text);

} // namespace kalamo
