#pragma once
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/hostpanel.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kalamo {

class BodyGroups;
class ColourField;

// pBody: the body colours, background and margins of the document (the
// selected <BODY> tag is modified).
class BodyPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit BodyPanel(TfBeker &host);

    // Fills the fields from the recognised values of the body tag (by name:
    // bgcolor, text, link, vlink, alink, background, leftmargin, rightmargin,
    // topmargin, bottommargin, onload, bgproperties).
    void fill(const QHash<QString, QString> &values);
    BodyFields fields() const;
    // Modify: checks the margins and hands "<BODY ...>" over.
    void modify();
    // The test page in the document's folder, shown in the browser; the
    // file is removed when the host closes.
    void testPage();

    ColourField *colour(int number) const; // 2 background, 3 text, 4 link, 5 active link, 6 visited link
    QLineEdit *margin(int i) const { return m_margins[i]; } // left, top, right, bottom
    QLineEdit *imageField() const { return m_image; }
    QLineEdit *otherField() const { return m_other; }
    QRadioButton *imageChoice() const { return m_imageChoice; }
    QRadioButton *fixedChoice() const { return m_fixed; }

    // The page a test shows (the body and a sample text with a link).
    QString testPageText() const;

    void prepare() override;
    void defaultAction() override { modify(); }

private:
    void browseImage();
    void refreshEnabled();

    BodyGroups *m_groups;
    QGroupBox *m_colours;
    QGroupBox *m_marginGroup;
    QRadioButton *m_colourChoice;
    QRadioButton *m_imageChoice;
    QRadioButton *m_fixed;
    QRadioButton *m_scroll;
    ColourField *m_c[5];
    QLineEdit *m_image;
    QLineEdit *m_other;
    QLineEdit *m_margins[4];
};

} // namespace kalamo
