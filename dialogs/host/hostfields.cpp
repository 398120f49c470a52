/*
 * Shared helpers for the host's panel fields. applyButtonNames gives buttons their captions and
 * hints by matching their lower-cased object names against a prefix table. makeNumberField
 * installs a key filter that uses numericPart and stepNumber to step a number while keeping any
 * unit after it. ColourField is a line edit that recolours itself and its paired button whenever
 * its text changes, and it reaches the colour dialog and the screen picker only through two
 * replaceable static hooks.
 */
#include "dialogs/host/hostfields.h"

#include "core/messages.h"
#include "editing/characters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kalamo {

namespace {
// Captions (with their mnemonic) and hints of buttons by name prefix.
struct ButtonName
{
    // Matched with startsWith against the lower-cased object name; the first entry in table order
    // that matches wins.
    const char *prefix;
    // Line number passed to words() for the caption text.
    int wordsLine;       // -1: no caption
    int mnemonicAt;      // index of the mnemonic letter in the caption, -1 none
    const char *hint;    // empty: none
};
// applyButtonNames reads entry 11 directly for the hint of other colour buttons, so moving the
// btncolor entry changes that hint.
const ButtonName kButtonNames[] = {
    {"btnok", 3, 0, ""},                                  // Rendben
    {"btncancel", 2, -1, ""},                             // Mégse (Esc)
    {"btnopen", 7, 2, "Elem(ek) hozzáadása"},             // Megnyitás
    {"btninsert", 36, 0, ""},                             // Beszúr
    {"btnmodify", 42, 0, ""},                             // Módosítás
    {"btndelete", 14, 0, ""},                             // Törlés
    {"btncreate", 43, 0, ""},                             // Készít
    {"btnnext", 40, 0, ""},                               // Következő
    {"btnprev", 39, 0, ""},                               // Előző
    {"btnbrowse", -1, -1, "Létező dokumentum megnyitása"},
    {"btnsave", 9, 1, ""},                                // Mentés
    {"btncolor", -1, -1, "Bal egérgomb: Szín kikeverése I Jobb egérgomb: Színlopás a monitorról"},
    {"btnremove", 44, 0, "A kijelölt elem eltávolítása a listából"},
};

// Puts '&' before the character at `at`; an index outside the caption leaves it unchanged, e.g.
// ("Mentés", 1) gives "M&entés".
QString withMnemonic(const QString &caption, int at)
{
    if (at < 0 || at >= caption.size())
        return caption;
    return caption.left(at) + QLatin1Char('&') + caption.mid(at);
}

// The filter is parented to its edit, so it is deleted together with it.
class NumberStepper : public QObject
{
public:
    NumberStepper(QLineEdit *edit, int minimum, bool digitsOnly)
        : QObject(edit)
        , m_min(minimum)
        , m_digits(digitsOnly)
    {
    }

protected:
    // Returning true consumes the key and false lets the edit handle it. On a read-only edit the
    // step keys are swallowed without any change.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *edit = static_cast<QLineEdit *>(watched);
        const auto *k = static_cast<QKeyEvent *>(event);
        int delta = 0;
        switch (k->key()) {
        case Qt::Key_Up:
            delta = 1;
            break;
        case Qt::Key_Down:
            delta = -1;
            break;
        case Qt::Key_PageUp:
            delta = 10;
            break;
        case Qt::Key_PageDown:
            delta = -10;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter does nothing in a digits-only field.
            return m_digits;
        case Qt::Key_Space:
            if (m_digits) {
                edit->clear();
                return true;
            }
            return false;
        default:
            return false;
        }
        if (edit->isReadOnly())
            return true;
        const QString text = edit->text();
        // Worked example: "50%" with Up gives digits "50", then "51", then the suffix is added
        // back to give "51%". Text such as "abc" or " 5" has no leading digits, so stepNumber
        // yields "0" and the rest is dropped.
        const QString digits = numericPart(text);
        QString next = stepNumber(digits, delta, m_min);
        // A unit after the number ("50%") stays.
        if (!digits.isEmpty() && text.startsWith(digits))
            next += text.mid(digits.size());
        edit->setText(next);
        return true;
    }

private:
    int m_min;
    bool m_digits;
};
} // namespace

// A dot is written before position i when the count of digits left (n - i) is a multiple of three.
// For "1234567" that happens at i=1 (6 left) and i=4 (3 left). Empty input gives empty output, and
// characters are not checked to be digits.
QString Ezredel(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

// Worked example: "FF8000" splits into r=0xFF, g=0x80, b=0x00 and returns 0x000080FF. The '+' and
// '-' checks keep a signed six-character text from passing.
uint32_t SzintHexabol(const QString &hex)
{
    if (hex.size() != 6)
        return 0;
    bool ok = false;
    const uint32_t rgb = hex.toUInt(&ok, 16);
    if (!ok || hex.contains(QLatin1Char('+')) || hex.contains(QLatin1Char('-')))
        return 0;
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r | (g << 8) | (b << 16);
}

// Only a downward step is checked against the minimum. For "1" with -1 and minimum 1, next is 0,
// so "1" is returned. An upward step from below the minimum is allowed.
QString stepNumber(const QString &text, int delta, int minimum)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return QStringLiteral("0");
    const qlonglong next = v + delta;
    if (delta < 0 && next < minimum)
        return QString::number(v);
    return QString::number(next);
}

// An optional leading sign followed by digits: "-12px" gives "-12", "px12" gives "", and a lone
// sign gives "".
QString numericPart(const QString &value)
{
    qsizetype i = 0;
    if (i < value.size() && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+')))
        ++i;
    while (i < value.size() && value.at(i).isDigit())
        ++i;
    const QString part = value.left(i);
    return part == QLatin1String("-") || part == QLatin1String("+") ? QString() : part;
}

// A single '&' is dropped and "&&" keeps one literal '&'. Trimming comes before the colon check,
// so "&Név: " gives "Név". Only one trailing colon is removed.
QString fieldCaption(const QString &caption)
{
    QString c;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                c += caption.at(++i);
            continue;
        }
        c += caption.at(i);
    }
    c = c.trimmed();
    if (c.endsWith(QLatin1Char(':')))
        c.chop(1);
    return c;
}

// findChildren searches all descendants. A button whose name contains "color" gets the colour hint
// even after matching another entry, unless its name starts with btncolor. A missing "tag"
// property reads as 0.
void applyButtonNames(QWidget *root)
{
    const auto buttons = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        const QString name = b->objectName().toLower();
        for (const ButtonName &bn : kButtonNames) {
            if (!name.startsWith(QLatin1String(bn.prefix)))
                continue;
            if (bn.wordsLine >= 0)
                b->setText(withMnemonic(words(bn.wordsLine), bn.mnemonicAt));
            // An empty hint is recognised by its first character being the terminator.
            if (*bn.hint)
                b->setToolTip(QString::fromUtf8(bn.hint));
            break;
        }
        if (name.contains(QLatin1String("color")) && !name.startsWith(QLatin1String("btncolor")))
            b->setToolTip(QString::fromUtf8(kButtonNames[11].hint));
    }
    const auto edits = root->findChildren<QLineEdit *>();
    for (QLineEdit *e : edits) {
        if (e->property("tag").toInt() == 1) {
            QFont f = e->font();
            f.setBold(true);
            f.setItalic(true);
            e->setFont(f);
        }
    }
}

// The validator pattern also accepts an empty text, so a digits-only field can be left blank.
void makeNumberField(QLineEdit *edit, int minimum, bool digitsOnly)
{
    edit->installEventFilter(new NumberStepper(edit, minimum, digitsOnly));
    if (digitsOnly)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

// A cancelled dialog returns an invalid colour, which becomes nullopt so choose() leaves the text
// unchanged.
std::function<std::optional<QColor>(const QColor &, QWidget *)> ColourField::chooser =
    [](const QColor &initial, QWidget *parent) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
};

std::function<bool(QLineEdit *)> ColourField::screenPicker;

// The button is parented to the field's parent rather than to the field, so it is laid out beside
// it. The matching number pairs edtcolorN with btncolorN.
ColourField::ColourField(int number, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("edtcolor%1").arg(number));
    // Six digits; seven letters for the longest English colour name ("magenta").
    setMaxLength(7);
    setText(QStringLiteral("000000"));
    setProperty("kalamoOwnEnter", true);
    m_button = new QToolButton(parent);
    m_button->setObjectName(QStringLiteral("btncolor%1").arg(number));
    m_button->setText(QStringLiteral("…"));
    m_button->setAutoRaise(false);
    connect(m_button, &QToolButton::clicked, this, &ColourField::choose);
    m_button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_button, &QToolButton::customContextMenuRequested, this, &ColourField::pickFromScreen);
    connect(this, &QLineEdit::textChanged, this, &ColourField::refresh);
    QFontMetrics fm(font());
    // Wide enough for seven 'M' characters plus a 12-pixel margin.
    setMinimumWidth(fm.horizontalAdvance(QStringLiteral("MMMMMMM")) + 12);
    refresh();
}

// Text that is not a colour code opens the chooser on black; with no chooser set nothing happens.
void ColourField::choose()
{
    const QColor initial = colourOfCode(text()).value_or(QColor(Qt::black));
    if (!chooser)
        return;
    const std::optional<QColor> c = chooser(initial, window());
    if (!c)
        return;
    setText(colourCode(*c));
    setFocus();
}

void ColourField::pickFromScreen()
{
    // The new text comes through textChanged: the button shows the colour.
    if (screenPicker && screenPicker(this))
        setFocus();
}

// Space empties the field instead of typing, and Enter opens the chooser rather than reaching the
// dialog.
void ColourField::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space) {
        clear();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// Only a six-character text is tried as a code. The palette is rebuilt from the application
// palette each time, so a dark background set for an earlier light colour does not linger. With
// neither a code nor an English name, the button's style sheet is cleared.
void ColourField::refresh()
{
    std::optional<QColor> c = text().size() == 6 ? colourOfCode(text()) : std::nullopt;
    QPalette p = QApplication::palette(this);
    // An English colour name shows its colour on the button only.
    std::optional<QColor> swatch = c;
    if (!swatch && AngolSzin(text()))
        swatch = QColor(text().toLower());
    if (c) {
        p.setColor(QPalette::Text, *c);
        // A very light colour is drawn on a dark ground so that it stays readable.
        if (c->lightness() > 200)
            p.setColor(QPalette::Base, QColor(0x40, 0x40, 0x40));
    }
    setPalette(p);
    m_button->setStyleSheet(swatch ? QStringLiteral("QToolButton{background-color:#%1}").arg(colourCode(*swatch))
                                   : QString());
}

} // namespace kalamo
