/*
 * Builds the blinking-text panel: one text field with insert and cancel buttons. insert wraps
 * whatever the field holds, even empty text, with blinkMarkup and closes the host with the
 * markup's text and back values. prepare only focuses the field.
 */
#include "dialogs/panels/blinkpanel.h"

#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeBlinkPanel(TfBeker &host)
{
    return new BlinkPanel(host);
}

BlinkPanel::BlinkPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pVillog"))
{
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edt_blink1"));
    auto *insertButton = namedButton(QStringLiteral("btninsert10"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel10"), this);
    auto *row = new QHBoxLayout;
    row->addWidget(fieldLabel(QStringLiteral("lbl_blink1"), QStringLiteral("Villogó &szöveg:"), m_text, this));
    row->addWidget(m_text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();
    addButtonRow(layout, {insertButton, cancel});
    setTabOrder(m_text, insertButton);
    setTabOrder(insertButton, cancel);
    connect(insertButton, &QPushButton::clicked, this, &BlinkPanel::insert);
    connect(cancel, &QPushButton::clicked, this, &BlinkPanel::cancel);
    setPanelSize(QSize(420, 110));
}

void BlinkPanel::insert()
{
    const Markup m = blinkMarkup(m_text->text());
    host().closeWith(m.text, m.back);
}

void BlinkPanel::prepare()
{
    m_text->setFocus();
}

} // namespace kalamo
