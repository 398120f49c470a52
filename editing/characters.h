#pragma once
#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace kalamo {

class ActionTable;
class EditingHub;

// The HTML entity the program writes for `c` (accented Hungarian letters
// and "<"); empty for any other character.
QString entityOf(QChar c);
// The 19 letters of the accented-letter menu, in menu order.
QString accentMenuLetters();

// True when `text` is one of the English colour names the program accepts
// (any case).
bool AngolSzin(const QString &text);
// A colour as its code: six upper-case hexadecimal digits RRGGBB, no "#".
QString colourCode(const QColor &c);
// The colour of a six-digit code (any case); nothing for other texts.
std::optional<QColor> colourOfCode(const QString &code);

// "2024. Január 5."
QString hungarianDate(const QDate &d);
// The captions of aD1 to aD6 for the moment `t` in `locale`'s formats.
QStringList dateTexts(const QDateTime &t, const QLocale &locale = QLocale::system());

// Markup for a file inserted as a tag: `relPath` with "/" separators,
// `type` the file-type code of D_Tipus, `pictureSize` the real size of an
// image, `selected` the selection it wraps.  `back` gets the caret's
// distance from the end.
QString fileAsTag(const QString &relPath, int type, const QSize &pictureSize, const QString &selected, int *back);
// The content of a file as inserted: wrapped by its type, ending with a
// line break ("\r\n" line breaks).
QString fileContentAsCode(const QString &content, int type);
// `file` relative to `folder`, always with "/"; empty when none results.
QString relativeForMarkup(const QString &file, const QString &folder);

// Connects the character, colour, date and file insertion commands (called
// once while the editing commands are connected).
void connectCharacterCommands(EditingHub &hub);
// The file insertion commands on a file handed over by the file manager.
void insertFileAsTag(EditingHub &hub, const QString &file);
void insertFilePath(EditingHub &hub, const QString &file);
void insertFileContent(EditingHub &hub, const QString &file);
// Recomputes the captions of aD1 to aD6.
void refreshDateCaptions(ActionTable &actions, const QDateTime &now = QDateTime::currentDateTime());

} // namespace kalamo

namespace kalamo {
// The colour chooser.  With `code` given, it is the start value, the
// target's selection collapses and the chosen code goes to `*out`; without
// one, the target's selection is the start value and the chosen code is
// inserted with KodBeszur.  False when cancelled.  The dialog is the post
// editor's colour chooser hook.
bool Szinek(EditingHub &hub, const QString &code, QString *out);
} // namespace kalamo
