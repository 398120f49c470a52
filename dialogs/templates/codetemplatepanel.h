#pragma once
#include "dialogs/host/hostpanel.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kalamo {

class CodeTemplateArea;

// pujSablon: a new code template, or the change or deletion of one.
class CodeTemplatePanel : public HostPanel
{
    Q_OBJECT
public:
    explicit CodeTemplatePanel(TfBeker &host);

    // Set before every showing by the area.
    void setUp(CodeTemplateArea *area, int mode, const QString &keyword, const QString &code, int caret);
    int mode() const { return m_mode; }
    QComboBox *setList() const { return m_sets; }
    QLineEdit *keywordField() const { return m_keyword; }
    QPlainTextEdit *codeField() const { return m_code; }
    QPushButton *actionButton() const { return m_action; }

    // btncreate05.
    void act();
    // btn_ptrn1: a new set name.
    void newSet();

    void prepare() override;
    void defaultAction() override { act(); }

private:
    CodeTemplateArea *m_area = nullptr;
    int m_mode = 1;
    QString m_original;
    int m_caret = -1;
    QComboBox *m_sets;
    QPushButton *m_newSet;
    QLineEdit *m_keyword;
    QPlainTextEdit *m_code;
    QPushButton *m_action;
};

} // namespace kalamo
