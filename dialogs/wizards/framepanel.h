#pragma once
#include "dialogs/wizards/wizardpages.h"
#include "dialogs/wizards/wizardpanel.h"

#include <QPixmap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kalamo {

class ColourField;

// The picture of a frame layout (1..8): the parts A, B and C as the layout
// places them, drawn by the program.
QPixmap frameLayoutPicture(int layout, QSize size = QSize(64, 48));

// pKeretTunder: the frame page wizard.  Page 1 the place, name and layout;
// page 2 the sizes and the documents of the frames; page 3 the appearance
// and the text for browsers without frames.
class FramePanel : public WizardPanel
{
    Q_OBJECT
public:
    explicit FramePanel(TfBeker &host);

    FrameFields fields() const;
    int page() const;
    int layout() const { return m_layout; }
    void chooseLayout(int layout);
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *sizeField(int i) const { return m_sizes[i]; }
    QComboBox *unitField() const { return m_unit; }
    QComboBox *documentField(int i) const { return m_docs[i]; }
    QLineEdit *frameNameField(int i) const { return m_names[i]; }
    QGroupBox *noframesGroup() const { return m_noframes; }

    void next();
    void back();
    void test();

    void prepare() override;
    void defaultAction() override { next(); }

private:
    bool leaveFirstPage();
    void create();
    void showPage(int page);
    void browse(int part);
    void refreshColourControls();

    QStackedWidget *m_pages;
    QLineEdit *m_name;
    QToolButton *m_layouts[8];
    int m_layout = 0;
    QLabel *m_picture;
    QLineEdit *m_sizes[3];
    QComboBox *m_unit;
    QComboBox *m_docs[3];
    QLineEdit *m_names[3];
    QWidget *m_cRow[2];
    QCheckBox *m_resizable;
    QCheckBox *m_borderLine;
    QCheckBox *m_lineColourOn;
    ColourField *m_lineColour;
    QComboBox *m_scrolling;
    QGroupBox *m_noframes;
    QPlainTextEdit *m_noframesText;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_test;
    QString m_target;
};

} // namespace kalamo
