/*
 * Samples screen colours for a modal dialog. ColourPanel paints one colour with its hex caption,
 * and during a left-button drag it takes the screen pixel under the pointer. ColourPicker wraps
 * the panel with an "add to my colours" switch and OK/Cancel buttons. pickIntoDocument and Szinlop
 * set m_insertMode, then run the dialog next to the cursor. ok() then uses the panel's caption
 * according to that mode.
 */
#include "tools/colourpicker/colourpicker.h"

#include "core/messages.h"
#include "editing/editinghub.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// Message and word numbers for the dialog title and its two buttons.
constexpr int kEgyPickerCaption = 137; // "Színlopás a monitorról"
constexpr int kWordsOk = 3;            // "Rendben"
constexpr int kWordsCancel = 2;        // "Mégse"
} // namespace

ColourPanel::ColourPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnl_color"));
    setCursor(Qt::CrossCursor);
    setMinimumSize(80, 50);
}

void ColourPanel::setColour(const QColor &c, bool withCaption)
{
    m_colour = c;
    // withCaption false leaves the caption empty, and ok() ignores an empty caption until a pixel
    // is taken.
    m_caption = withCaption ? CustomColours::rgbHex(c) : QString();
    update();
}

QColor ColourPanel::screenPixel(const QPoint &global)
{
    QScreen *screen = QGuiApplication::screenAt(global);
    // A position that lies on no screen gives an invalid colour.
    if (!screen)
        return QColor();
    // grabWindow is given coordinates relative to the screen, so the screen's top-left corner is
    // taken off the global position before a 1×1 grab.
    const QPoint local = global - screen->geometry().topLeft();
    const QPixmap pix = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (pix.isNull())
        return QColor();
    return pix.toImage().pixelColor(0, 0);
}

void ColourPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_colour);
    if (!m_caption.isEmpty()) {
        // The caption is white on a fill whose grey level is below 128 and black otherwise, so it
        // stays readable.
        p.setPen(qGray(m_colour.rgb()) < 128 ? Qt::white : Qt::black);
        p.drawText(rect(), Qt::AlignCenter, m_caption);
    }
}

void ColourPanel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // The mouse is grabbed, so moves outside the panel still reach it for the rest of the drag.
    grabMouse(Qt::CrossCursor);
}

void ColourPanel::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging)
        return;
    // Over the panel itself nothing changes.
    if (rect().contains(e->position().toPoint()))
        return;
    const QColor c = screenPixel(e->globalPosition().toPoint());
    // An invalid colour (off every screen, or a failed grab) leaves the panel and its caption
    // unchanged.
    if (c.isValid()) {
        setColour(c);
        emit taken(c);
    }
}

void ColourPanel::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_dragging && e->button() == Qt::LeftButton) {
        // The pixel under the release point is sampled once more before the drag ends.
        mouseMoveEvent(e);
        m_dragging = false;
        releaseMouse();
    }
}

ColourPicker::ColourPicker(EditingHub &editing, CustomColours &colours, QWidget *parent)
    : QDialog(parent), m_editing(editing), m_colours(colours)
{
    setObjectName(QStringLiteral("frmSzinLopas"));
    setWindowTitle(egy(kEgyPickerCaption));
    auto *layout = new QHBoxLayout(this);
    m_panel = new ColourPanel;
    m_panel->setToolTip(QStringLiteral("Nyomd le itt az egérgombot, és húzd a képernyő kívánt pontja fölé"));
    layout->addWidget(m_panel, 1);
    auto *right = new QVBoxLayout;
    m_add = new QCheckBox(QStringLiteral("Hozzáadás a színeimhez"));
    m_add->setObjectName(QStringLiteral("chk_add"));
    m_add->setChecked(true);
    auto *okButton = new QPushButton(words(kWordsOk));
    okButton->setObjectName(QStringLiteral("btn_ok"));
    okButton->setDefault(true);
    auto *cancel = new QPushButton(words(kWordsCancel));
    cancel->setObjectName(QStringLiteral("btn_cancel"));
    right->addWidget(m_add);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    layout->addLayout(right);
    connect(okButton, &QPushButton::clicked, this, &ColourPicker::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool ColourPicker::addToCustom() const
{
    return m_add->isChecked();
}

void ColourPicker::setAddToCustom(bool on)
{
    m_add->setChecked(on);
}

int ColourPicker::run()
{
    adjustSize();
    // The dialog's top-left corner goes 45 pixels up and left of the cursor, so the pointer opens
    // inside the window.
    move(QCursor::pos() - QPoint(45, 45));
    return exec();
}

void ColourPicker::pickIntoDocument()
{
    m_insertMode = true;
    // The colour stays but the caption is emptied, so OK does nothing until a new pixel is taken.
    m_panel->clearCaption();
    run();
}

bool ColourPicker::Szinlop(QLineEdit *field)
{
    m_insertMode = false;
    // The panel shows the field's colour without a caption. A null field reads as an empty text.
    // OK still needs a taken pixel.
    m_panel->setColour(CustomColours::fromField(field ? field->text() : QString()), false);
    if (run() != QDialog::Accepted)
        return false;
    if (field)
        field->setText(m_panel->caption());
    return true;
}

void ColourPicker::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        emit helpRequested(kHelpSection);
        return;
    }
    QDialog::keyPressEvent(e);
}

void ColourPicker::ok()
{
    const QString digits = m_panel->caption();
    if (digits.isEmpty())
        return;
    // The dialog is accepted before the digits are inserted and the colour is stored. A negative
    // result from store skips applyToColourDialog.
    accept();
    if (m_insertMode)
        m_editing.KodBeszur(digits, 0);
    if (addToCustom() && m_colours.store(m_panel->colour()) >= 0)
        applyToColourDialog(m_colours);
}

} // namespace kalamo
