#pragma once
#include "dialogs/wizards/wizardpages.h"
#include "dialogs/wizards/wizardpanel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace kalamo {

class BodyGroups;
class ColourField;
class ProfileFile;

// pTunder: the new page wizard.  One page: where the page goes, the head
// data, the body colours and background, the margins; "Készít" writes the
// page into the web site and opens it, "Tesztnézet" shows it.
class NewPagePanel : public WizardPanel
{
    Q_OBJECT
public:
    explicit NewPagePanel(TfBeker &host);

    NewPageFields fields() const;
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *titleField() const { return m_title; }
    QComboBox *charsetField() const { return m_charset; }
    ColourField *colour(int number) const; // 2 background .. 6 visited link
    QLineEdit *margin(int i) const;
    QRadioButton *imageChoice() const;
    QLineEdit *imageField() const;

    // "Készít": checks the fields, writes the page and opens it.  The page
    // is built anew from the fields every time.
    void create();
    // "Tesztnézet".
    void test();
    // "Alaphelyzet".
    void clearFields();

    // The New_Html section of a workspace ("Főbb beállítások mentése").
    void writeSettings(ProfileFile &file) const;
    void readSettings(const ProfileFile &file);

    void prepare() override;
    void defaultAction() override { create(); }

private:
    // The checks shared by create and test; false when one stopped.
    bool checkFields();
    QString pageOf(bool test) const;
    void browseImage();

    QLineEdit *m_name;
    QCheckBox *m_titleOn;
    QLineEdit *m_title;
    QCheckBox *m_charsetOn;
    QComboBox *m_charset;
    QCheckBox *m_descriptionOn;
    QPlainTextEdit *m_description;
    QCheckBox *m_keywordsOn;
    QLineEdit *m_keywords;
    QCheckBox *m_otherOn;
    QPlainTextEdit *m_other;
    BodyGroups *m_body;
    QCheckBox *m_save;
};

} // namespace kalamo
