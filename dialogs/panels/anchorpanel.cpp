/*
 * Builds the anchor panel, a single name field with insert and cancel buttons. rememberDocument
 * stores the tab and text that insert searches for existing anchor names, so it should run before
 * insert. Only a non-empty name that is not already in the document reaches the host as anchor
 * markup.
 */
#include "dialogs/panels/anchorpanel.h"

#include "core/htmlescape.h"
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/linkpanel.h"
#include "dialogs/panels/panelkit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeAnchorPanel(TfBeker &host)
{
    return new AnchorPanel(host);
}

AnchorPanel::AnchorPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pHorgony"))
{
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edt_anchor1"));
    auto *insertButton = namedButton(QStringLiteral("btninsert08"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel08"), this);
    auto *row = new QHBoxLayout;
    row->addWidget(fieldLabel(QStringLiteral("lbl_anchor1"), QStringLiteral("A horgony &neve:"), m_name, this));
    row->addWidget(m_name, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();
    addButtonRow(layout, {insertButton, cancel});
    setTabOrder(m_name, insertButton);
    setTabOrder(insertButton, cancel);
    connect(insertButton, &QPushButton::clicked, this, [this] { insert(); });
    connect(cancel, &QPushButton::clicked, this, &AnchorPanel::cancel);
    setPanelSize(QSize(400, 110));
}

void AnchorPanel::rememberDocument(int tab, const QString &text)
{
    m_tab = tab;
    m_text = text;
}

bool AnchorPanel::insert()
{
    const QString name = m_name->text();
    // An empty name that passes refuseBlankAnchorName skips the duplicate check and still returns
    // false below without inserting.
    if (refuseBlankAnchorName(name))
        return false;
    const QStringList names = documentAnchorNames(host(), m_tab, m_text);
    // The page holds names as written: escaped, or not in pages written elsewhere.
    if (!name.isEmpty()
        && (names.contains(name, Qt::CaseInsensitive) || names.contains(htmlAttribute(name), Qt::CaseInsensitive))) {
        // A duplicate lists the existing names and leaves the panel open, since closeWith is not
        // reached.
        reportDuplicateAnchor(names);
        return false;
    }
    if (name.isEmpty())
        return false;
    const Markup m = anchorMarkup(name);
    host().closeWith(m.text, m.back);
    return true;
}

void AnchorPanel::prepare()
{
    m_name->setFocus();
}

} // namespace kalamo
