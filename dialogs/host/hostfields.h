#pragma once
#include <QLineEdit>
#include <QString>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace kalamo {

// Thousands grouping: "." before every group of three digits counted from
// the right ("1234567" gives "1.234.567").
QString Ezredel(const QString &digits);
// Colour value of six hexadecimal digits RRGGBB (any case), red in the low
// byte (0x00BBGGRR); any other text gives 0 (black).
uint32_t SzintHexabol(const QString &hex);

// One step of a numeric field: the new text after adding `delta` to `text`.
// A text that is not a number becomes "0".  A step that would bring the
// value below `minimum` leaves it unchanged.
QString stepNumber(const QString &text, int delta, int minimum);
// The numeric part of a value ("50%" gives "50", "12px" gives "12").
QString numericPart(const QString &value);

// A label's caption as a field name: mnemonic marks and one trailing ":" removed.
QString fieldCaption(const QString &caption);

// The common captions and hints by the start of a button's name (btnok,
// btncancel, btninsert, ...), and bold italic for single-line edits whose
// "tag" property is 1; for every such child of `root`.
void applyButtonNames(QWidget *root);

// Numeric keyboard stepping on a line edit: Up +1, Down -1, Page Up +10,
// Page Down -10, never below `minimum`.  With `digitsOnly` only digits can
// be typed and a blank empties the field.
void makeNumberField(QLineEdit *edit, int minimum = 1, bool digitsOnly = false);

// A colour field of the element panels (edtcolorN with its button
// btncolorN): up to six characters, drawn in its own colour while it holds
// six; a blank empties it; Enter or the button opens the colour chooser.
class ColourField : public QLineEdit
{
    Q_OBJECT
public:
    ColourField(int number, QWidget *parent = nullptr);
    QToolButton *button() const { return m_button; }
    // The colour chooser (the chosen colour or nothing); tests answer it.
    static std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)> chooser;
    // Opens the chooser with the field's value and writes the choice back.
    void choose();
    // The screen colour picker for a field (right mouse button on the
    // colour button): it reads the field, and on OK writes the six digits
    // into it.  Set by the window that owns the picker; none: nothing happens.
    static std::function<bool(QLineEdit *field)> screenPicker;
    // The right mouse button on the colour button.
    void pickFromScreen();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void refresh();
    QToolButton *m_button;
};

} // namespace kalamo
