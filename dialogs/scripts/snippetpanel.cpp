/*
 * Shows snippet lists in tabs and hands the chosen snippet's code back to the host as the close
 * result. load builds the tabs once from loadSnippets and connects each list's row changes to
 * choose. choose copies the block's version, suits and source into the labels and keeps its code
 * lines in m_pending. insert joins those lines with pendingText and closes the host with the text.
 * prepare loads the lists and selects the first entry of the first tab, so the panel opens with a
 * snippet ready to insert.
 */
#include "dialogs/scripts/snippetpanel.h"

#include "core/msgbox.h"

#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeSnippetPanel(TfBeker &host)
{
    return new SnippetPanel(host);
}

SnippetPanel::SnippetPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pJavaScript"))
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgc_javascript"));
    m_version = new QLabel(this);
    m_suits = new QLabel(this);
    m_source = new QLabel(this);
    for (QLabel *l : {m_version, m_suits, m_source}) {
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("JS Verzió:"), m_version);
    form->addRow(QStringLiteral("Használható:"), m_suits);
    form->addRow(QStringLiteral("Forrás:"), m_source);
    auto *insertButton = namedButton(QStringLiteral("btn_jsinsert"), this, QStringLiteral("Beszúr"));
    auto *cancelButton = namedButton(QStringLiteral("btn_jscancel"), this, QStringLiteral("Mégse"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_tabs, 1);
    v->addLayout(form);
    addButtonRow(v, {insertButton, cancelButton});
    connect(insertButton, &QPushButton::clicked, this, &SnippetPanel::insert);
    connect(cancelButton, &QPushButton::clicked, this, &SnippetPanel::cancel);
    // Switching tabs re-chooses that tab's current row, so the labels and pending code follow the
    // visible list; a row of -1 is ignored by choose.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (QListWidget *l = list(tab))
            choose(tab, l->currentRow());
    });
    setPanelSize(QSize(360, 318));
}

void SnippetPanel::load()
{
    // Only the first call reads the lists; later showings reuse the tabs, so they are never added
    // twice.
    if (m_loaded)
        return;
    m_loaded = true;
    QString refused;
    m_lists = loadSnippets(&refused);
    // Whatever loadSnippets reports through refused is shown as one warning, and the lists it did
    // return are still used.
    if (!refused.isEmpty())
        MsgBox::warning(refused);
    for (int t = 0; t < m_lists.size(); ++t) {
        auto *l = new QListWidget(m_tabs);
        // The object name carries the tab index, e.g. lst_js0 for the first tab and lst_js1 for
        // the second.
        l->setObjectName(QStringLiteral("lst_js%1").arg(t));
        l->addItems(m_lists[t].entries);
        l->setWordWrap(true);
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setToolTip(m_lists[t].entries[i]);
        m_tabs->addTab(l, m_lists[t].caption);
        // t is captured by value, so each list reports its own tab index to choose.
        connect(l, &QListWidget::currentRowChanged, this, [this, t](int row) { choose(t, row); });
        connect(l, &QListWidget::itemDoubleClicked, this, &SnippetPanel::insert);
    }
}

QListWidget *SnippetPanel::list(int tab) const
{
    // Returns null when the index is out of range or the page is not a QListWidget, which is why
    // callers test the result.
    return qobject_cast<QListWidget *>(m_tabs->widget(tab));
}

void SnippetPanel::choose(int tab, int entry)
{
    // An unknown tab or a row of -1 (no current row) changes nothing, not even m_pending.
    if (tab < 0 || tab >= m_lists.size() || entry < 0)
        return;
    const QList<Snippet> &blocks = m_lists[tab].blocks;
    if (entry >= blocks.size()) {
        // An entry without a block leaves the fields as they were.
        m_pending.clear();
        return;
    }
    const Snippet &s = blocks[entry];
    m_version->setText(s.version);
    m_suits->setText(s.suits);
    m_source->setText(s.source);
    m_pending = s.code;
}

QString SnippetPanel::pendingText() const
{
    QString text;
    for (const QString &line : m_pending)
        text += line + QStringLiteral("\r\n");
    return text;
}

void SnippetPanel::prepare()
{
    load();
    // With no lists there is nothing to select, and insert stays inactive because m_pending was
    // never filled.
    if (m_tabs->count() == 0)
        return;
    m_tabs->setCurrentIndex(0);
    if (QListWidget *l = list(0)) {
        l->setCurrentRow(0);
        l->setFocus();
    }
    // choose is called directly because setCurrentRow(0) emits nothing when row 0 was already
    // current from an earlier showing.
    choose(0, 0);
}

void SnippetPanel::insert()
{
    // With nothing chosen, or with an entry that has no block, the panel stays open.
    if (m_pending.isEmpty())
        return;
    host().closeWith(pendingText(), 0);
}

} // namespace kalamo
