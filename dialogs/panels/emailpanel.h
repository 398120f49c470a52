#pragma once
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/hostpanel.h"

class QLineEdit;
class QPlainTextEdit;

namespace kalamo {

// pEmail: an e-mail link (address, subject, body, status-bar text, link text).
class EmailPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit EmailPanel(TfBeker &host);

    // Insert mode takes `selection` as the link text; modify mode fills the
    // fields from the link's href and status text and disables the link text.
    void beginInsert(const QString &selection);
    void beginModify(const QString &href, const QString &status);
    bool modifyMode() const { return m_modify; }

    QLineEdit *addressField() const { return m_address; }
    QLineEdit *subjectField() const { return m_subject; }
    QPlainTextEdit *bodyField() const { return m_body; }
    QLineEdit *statusField() const { return m_status; }
    QLineEdit *textField() const { return m_text; }

    // The "@" button: "&#64;" at the caret of the address field.
    void insertAt();
    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }

private:
    bool m_modify = false;
    QLineEdit *m_address;
    QLineEdit *m_subject;
    QPlainTextEdit *m_body;
    QLineEdit *m_status;
    QLineEdit *m_text;
};

} // namespace kalamo
