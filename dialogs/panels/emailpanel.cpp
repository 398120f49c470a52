/*
 * Builds or rewrites a mailto link from an address, subject, body, status-bar text and link text.
 * beginInsert and beginModify set the mode before the panel is used. Insert mode takes the
 * selection as link text; modify mode fills the fields from the parsed href and disables the link
 * text. insert warns about a doubtful address, gathers the fields into EmailFields and closes the
 * host with emailMarkup. The "@" tool button writes a character reference at the caret.
 */
#include "dialogs/panels/emailpanel.h"

#include "core/format.h"
#include "core/msgbox.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeEmailPanel(TfBeker &host)
{
    return new EmailPanel(host);
}

EmailPanel::EmailPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pEmail"))
{
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("edt_email1"));
    auto *at = new QToolButton(this);
    at->setObjectName(QStringLiteral("btn_emailat"));
    at->setText(QStringLiteral("@"));
    at->setToolTip(QStringLiteral("A \"@\" jel beírása HTML kódként (&#64;), a címgyűjtő programok ellen"));
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("edt_email2"));
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("edt_email3"));
    m_body->setTabChangesFocus(true);
    m_status = new QLineEdit(this);
    m_status->setObjectName(QStringLiteral("edt_email4"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edt_email5"));

    auto *form = new QGridLayout;
    form->addWidget(fieldLabel(QStringLiteral("lbl_email1"), QStringLiteral("E-mail &cím:"), m_address, this), 0, 0);
    form->addWidget(m_address, 0, 1);
    form->addWidget(at, 0, 2);
    form->addWidget(fieldLabel(QStringLiteral("lbl_email2"), QStringLiteral("&Tárgy:"), m_subject, this), 1, 0);
    form->addWidget(m_subject, 1, 1, 1, 2);
    form->addWidget(fieldLabel(QStringLiteral("lbl_email3"), QStringLiteral("&Levél szövege:"), m_body, this), 2, 0,
                    Qt::AlignTop);
    form->addWidget(m_body, 2, 1, 1, 2);
    form->addWidget(fieldLabel(QStringLiteral("lbl_email4"), QStringLiteral("Á&llapotsor szövege:"), m_status, this), 3, 0);
    form->addWidget(m_status, 3, 1, 1, 2);
    form->addWidget(fieldLabel(QStringLiteral("lbl_email5"), QStringLiteral("Hivatkozás s&zövege:"), m_text, this), 4, 0);
    form->addWidget(m_text, 4, 1, 1, 2);
    form->setColumnStretch(1, 1);
    // Row 2, the body, takes any extra height.
    form->setRowStretch(2, 1);

    auto *insertButton = namedButton(QStringLiteral("btninsert05"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel05"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    addButtonRow(layout, {insertButton, cancel});
    setTabOrder(m_address, at);
    setTabOrder(at, m_subject);
    setTabOrder(m_subject, m_body);
    setTabOrder(m_body, m_status);
    setTabOrder(m_status, m_text);
    setTabOrder(m_text, insertButton);
    setTabOrder(insertButton, cancel);

    connect(at, &QToolButton::clicked, this, &EmailPanel::insertAt);
    connect(insertButton, &QPushButton::clicked, this, &EmailPanel::insert);
    connect(cancel, &QPushButton::clicked, this, &EmailPanel::cancel);
    setPanelSize(QSize(500, 320));
}

void EmailPanel::beginInsert(const QString &selection)
{
    // Only the link text is reset here. Address, subject, body and status keep whatever they held
    // before.
    m_modify = false;
    m_text->setEnabled(true);
    m_text->setText(selection);
}

void EmailPanel::beginModify(const QString &href, const QString &status)
{
    m_modify = true;
    // parseMailto splits the href into address, subject and body. The status text arrives
    // separately.
    const MailtoParts p = parseMailto(href);
    m_address->setText(p.address);
    m_subject->setText(p.subject);
    m_body->setPlainText(p.body);
    m_status->setText(status);
    m_text->clear();
    // A disabled link-text field also makes insert report modify mode.
    m_text->setEnabled(false);
}

void EmailPanel::insertAt()
{
    // QLineEdit::insert replaces any selected text, so "name|domain" with the caret at | becomes
    // "name&#64;domain". The caret then moves to the end of the whole text, not just past the
    // inserted part.
    m_address->insert(QStringLiteral("&#64;"));
    m_address->setCursorPosition(m_address->text().size());
    m_address->setFocus();
}

void EmailPanel::insert()
{
    // If the user declines the question, focus returns to the address and the panel stays open.
    if (doubtfulEmailAddress(m_address->text())) {
        // fmt puts a CRLF in place of %s, between the two sentences.
        const QString q = fmt(QStringLiteral("A beírt e-mail cím valószínűleg helytelen.%s"
                                             "Ennek ellenére beszúrod az elkészült hivatkozását?"),
                              {QStringLiteral("\r\n")});
        if (MsgBox::question(q) != MsgBox::Yes) {
            m_address->setFocus();
            return;
        }
    }
    EmailFields f;
    f.address = m_address->text();
    f.subject = m_subject->text();
    f.body = m_body->toPlainText();
    f.status = m_status->text();
    f.text = m_text->text();
    // modify is true in modify mode and also whenever the link-text field is disabled.
    f.modify = m_modify || !m_text->isEnabled();
    const Markup m = emailMarkup(f);
    host().closeWith(m.text, m.back);
}

void EmailPanel::prepare()
{
    m_address->setFocus();
}

} // namespace kalamo
