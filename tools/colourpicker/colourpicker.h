#pragma once
// The screen colour picker: press the mouse in the colour panel and drag
// over any place of the screen; the pixel under the pointer becomes the
// panel's colour and its six hexadecimal digits.  OK inserts the digits at
// the caret (insert mode) or gives them to a dialog's colour field (field
// mode, Szinlop), and keeps the colour among the custom colours.
#include "core/customcolours.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kalamo {

class EditingHub;

// The colour panel: the colour under examination, its digits as caption.
class ColourPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ColourPanel(QWidget *parent = nullptr);
    QColor colour() const { return m_colour; }
    // Empty while no colour was taken.
    QString caption() const { return m_caption; }
    void setColour(const QColor &c, bool withCaption = true);
    void clearCaption() { m_caption.clear(); update(); }
    // The pixel of the screen at a global position.
    static QColor screenPixel(const QPoint &global);

signals:
    void taken(const QColor &c);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QColor m_colour = Qt::black;
    QString m_caption;
    bool m_dragging = false;
};

class ColourPicker : public QDialog
{
    Q_OBJECT
public:
    ColourPicker(EditingHub &editing, CustomColours &colours, QWidget *parent = nullptr);

    ColourPanel *panel() const { return m_panel; }
    bool addToCustom() const;
    void setAddToCustom(bool on);
    // Insert mode: shown modally; OK inserts the digits at the caret.
    void pickIntoDocument();
    // Field mode: the field's colour first (read leniently: what is not a
    // colour is black); OK writes the digits into the field.  True on OK.
    bool Szinlop(QLineEdit *field);
    // OK: nothing while no colour was taken.
    void ok();
    // The help section the window's F1 shows.
    static constexpr int kHelpSection = 5;

signals:
    // F1: the window's help (section kHelpSection of the help table).
    void helpRequested(int section);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    int run();
    EditingHub &m_editing;
    CustomColours &m_colours;
    ColourPanel *m_panel = nullptr;
    QCheckBox *m_add = nullptr;
    bool m_insertMode = false;
};

} // namespace kalamo
