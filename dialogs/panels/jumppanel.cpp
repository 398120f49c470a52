/*
 * Builds the panel that inserts a link to an anchor: a list of anchor names filled by setAnchors
 * and a field for the link text. Clicking a name copies it into the text field only while the
 * editor has no selected code. Double-clicking or the insert button builds anchor-link markup from
 * the selected name and the text, and closes the host with it.
 */
#include "dialogs/panels/jumppanel.h"

#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/insertion.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeJumpPanel(TfBeker &host)
{
    return new JumpPanel(host);
}

JumpPanel::JumpPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pHorUgras"))
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lst_jump1"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edt_jump1"));
    auto *insertButton = namedButton(QStringLiteral("btninsert09"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel09"), this);
    auto *form = new QGridLayout;
    form->addWidget(fieldLabel(QStringLiteral("lbl_jump1"), QStringLiteral("&Horgonyok:"), m_list, this), 0, 0,
                    Qt::AlignTop);
    form->addWidget(m_list, 0, 1);
    form->addWidget(fieldLabel(QStringLiteral("lbl_jump2"), QStringLiteral("Hivatkozás s&zövege:"), m_text, this), 1, 0);
    form->addWidget(m_text, 1, 1);
    form->setColumnStretch(1, 1);
    form->setRowStretch(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    addButtonRow(layout, {insertButton, cancel});
    setTabOrder(m_list, m_text);
    setTabOrder(m_text, insertButton);
    setTabOrder(insertButton, cancel);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Without a selection in the editor the name becomes the link text.
        if (item && this->host().core().kijeloltKod().isEmpty())
            m_text->setText(item->text());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { insert(); });
    connect(insertButton, &QPushButton::clicked, this, &JumpPanel::insert);
    connect(cancel, &QPushButton::clicked, this, &JumpPanel::cancel);
    setPanelSize(QSize(400, 280));
}

void JumpPanel::setAnchors(const QStringList &names)
{
    // Clearing also drops the selection, so insert does nothing until a name is chosen or prepare
    // selects the first one.
    m_list->clear();
    m_list->addItems(names);
}

void JumpPanel::setText(const QString &text)
{
    m_text->setText(text);
}

void JumpPanel::insert()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // With no name selected, insert does nothing and the panel stays open.
    if (selected.isEmpty())
        return;
    // Only the first selected name is used; an empty link text is passed on as it is.
    const Markup m = anchorLinkMarkup(selected.first()->text(), m_text->text());
    host().closeWith(m.text, m.back);
}

void JumpPanel::prepare()
{
    m_list->setFocus();
    // Selects the first name when the list has names and none is selected, so Enter has a target.
    if (m_list->count() > 0 && m_list->selectedItems().isEmpty())
        m_list->setCurrentRow(0);
}

} // namespace kalamo
