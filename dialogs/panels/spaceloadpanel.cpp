/*
 * The workspace-loading panel and the prompt shown when no workspace file exists. The list is
 * filled from a WorkspaceStore built on each use from the folder callback of spaceCommands, so it
 * always reflects the current folder. Selecting a row loads that entry's file into the read-only
 * contents box. A line of that box can be opened on its own as a file or a web address. Loading
 * only records the chosen name and closes the host, and chosen() and keepChosen() report the
 * result. Each spaceCommands callback is checked before it is called, since any of them may be
 * unset.
 */
#include "dialogs/panels/spaceloadpanel.h"

#include "core/documentmanager.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hosthelp.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/panels/sitefiles.h"
#include "dialogs/panels/spacecommands.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kalamo {

void offerSpacesFolder(const QString &folder)
{
    // MesNoSpaces takes two inserts: the folder framed by line breaks, then a paragraph break.
    if (MsgBox::show(MsgBox::Information,
                     fmt(mes(MesNoSpaces), {QStringLiteral("\r\n") + folder + QStringLiteral("\r\n\r\n"),
                                            QStringLiteral("\r\n\r\n")}),
                     MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
        == MsgBox::Yes)
        showFolder(folder);
}

HostPanel *makeSpaceLoadPanel(TfBeker &host)
{
    return new SpaceLoadPanel(host);
}

namespace {
// With no folder callback set, the store is built on an empty folder path.
WorkspaceStore store()
{
    const SpaceCommands &c = spaceCommands();
    return WorkspaceStore(c.folder ? c.folder() : QString());
}
} // namespace

SpaceLoadPanel::SpaceLoadPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pMunkaBe"))
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lspaces"));
    m_list->setToolTip(QString::fromUtf8("Dupla kattintás: Betöltés"));
    m_contentsGroup = new QGroupBox(QString::fromUtf8("Tartalom"), this);
    m_contentsGroup->setObjectName(QStringLiteral("grp_spacecontent"));
    m_contents = new QPlainTextEdit(m_contentsGroup);
    m_contents->setObjectName(QStringLiteral("mspace"));
    m_contents->setReadOnly(true);
    m_contents->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *openOneButton = namedButton(QStringLiteral("btn_openone"), m_contentsGroup,
                                      QString::fromUtf8("Csak az &aktuális megnyitása"));
    openOneButton->setToolTip(QString::fromUtf8("Csak a tartalom kurzor alatti sorának megnyitása"));
    auto *contentsLayout = new QVBoxLayout(m_contentsGroup);
    contentsLayout->addWidget(m_contents, 1);
    contentsLayout->addWidget(openOneButton, 0, Qt::AlignRight);
    m_keep = new QCheckBox(QString::fromUtf8("A keresett szövegek és az ugrások megtartása"), this);
    m_keep->setObjectName(QStringLiteral("chk_space0"));
    auto *refreshButton = namedButton(QStringLiteral("btn_spacerefresh"), this, QString::fromUtf8("&Frissítés"));
    auto *deleteButton = namedButton(QStringLiteral("btn_spacedel"), this, QString::fromUtf8("&Törlés"));
    m_load = namedButton(QStringLiteral("btn_openspace"), this, QString::fromUtf8("&Betöltés"));
    auto *cancel = namedButton(QStringLiteral("btncancel1"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addWidget(m_contentsGroup, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_keep);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(refreshButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(m_load);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showContents(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { loadSelected(); });
    // The contents group's tooltip follows the caret's line, so a line wider than the unwrapped
    // box can still be read whole.
    connect(m_contents, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        m_contentsGroup->setToolTip(m_contents->textCursor().block().text());
    });
    connect(openOneButton, &QPushButton::clicked, this, &SpaceLoadPanel::openOne);
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(true); });
    connect(deleteButton, &QPushButton::clicked, this, &SpaceLoadPanel::deleteSelected);
    connect(m_load, &QPushButton::clicked, this, &SpaceLoadPanel::loadSelected);
    connect(cancel, &QPushButton::clicked, this, &SpaceLoadPanel::cancel);
    setPanelSize(QSize(520, 300));
}

bool SpaceLoadPanel::keepChosen() const
{
    return m_keep->isChecked();
}

bool SpaceLoadPanel::enterRunsDefault(QWidget *focus) const
{
    // Enter inside the contents box moves the caret instead of loading the selected workspace.
    return focus != m_contents && HostPanel::enterRunsDefault(focus);
}

void SpaceLoadPanel::prepare()
{
    // Cleared on each showing, so closing by Cancel leaves chosen() empty instead of reporting an
    // earlier choice.
    m_chosen.clear();
    const SpaceCommands &c = spaceCommands();
    // Unchecked when the keep callback is unset.
    m_keep->setChecked(c.keep && c.keep());
    // The contents box in the editor's colours.
    const HelpStyle colours = editorHelpStyle(false);
    m_contents->setStyleSheet(QStringLiteral("QPlainTextEdit{background-color:%1;color:%2}")
                                  .arg(colours.background, colours.text));
    refresh(true);
    m_list->setFocus();
}

void SpaceLoadPanel::refresh(bool ask)
{
    const WorkspaceStore s = store();
    const QStringList names = s.names();
    m_list->clear();
    for (const QString &name : names)
        m_list->addItem(name == QLatin1String(kStartupSpace) ? WorkspaceStore::startupDisplayName() : name);
    m_list->setEnabled(!names.isEmpty());
    // Hidden until showContents finds a loadable entry.
    m_contentsGroup->setVisible(false);
    if (spaceCommands().listChanged)
        spaceCommands().listChanged();
    if (names.isEmpty()) {
        // deleteSelected passes false, so removing the last workspace does not raise the folder
        // prompt.
        if (ask)
            offerSpacesFolder(s.folder());
        return;
    }
    int row = 0;
    const QString current = spaceCommands().current ? spaceCommands().current() : QString();
    // The startup workspace is never matched by name; its row is not searched for, and the first
    // row is used.
    if (!current.isEmpty() && current != egy(EgyStartupSpace)) {
        // MatchFixedString without MatchCaseSensitive compares the whole text ignoring case.
        const auto found = m_list->findItems(current, Qt::MatchFixedString);
        if (!found.isEmpty())
            row = m_list->row(found.first());
    }
    m_list->setCurrentRow(row);
    // Called directly so the contents appear whether or not setCurrentRow emitted a row change.
    showContents();
}

void SpaceLoadPanel::showContents()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item) {
        m_contentsGroup->setVisible(false);
        return;
    }
    const QString file = store().fileOfEntry(item->text());
    ProfileFile f(file);
    // A missing file, something other than a regular file, or a failed load hides the contents and
    // reports failure.
    if (!QFileInfo(file).isFile() || !f.load()) {
        m_contentsGroup->setVisible(false);
        MsgBox::error(mes(MesFailed));
        return;
    }
    m_contents->setPlainText(workspaceContents(f).join(QLatin1Char('\n')));
    m_contentsGroup->setVisible(true);
}

void SpaceLoadPanel::openOne()
{
    const QString line = m_contents->textCursor().block().text();
    const ContentsLineTarget t = contentsLineTarget(line);
    switch (t.kind) {
    case ContentsLineTarget::None: return;
    // The documents object loads the file named by the line.
    case ContentsLineTarget::File: host().documents().UjBetolt(t.target); return;
    case ContentsLineTarget::MissingFile:
        MsgBox::info(mes(MesNotFoundAt) + QStringLiteral("\r\n") + line);
        return;
    case ContentsLineTarget::Address:
        if (spaceCommands().openAddress)
            spaceCommands().openAddress(t.target);
        return;
    }
}

void SpaceLoadPanel::deleteSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    if (MsgBox::show(MsgBox::Question, mes(MesDeleteSelected), MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
        == MsgBox::No)
        return;
    // The entry is removed by its displayed text, which the store maps to its file.
    if (!store().removeEntry(item->text())) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    // Refreshing with false rebuilds the list without asking about the folder when it has become
    // empty.
    refresh(false);
}

void SpaceLoadPanel::loadSelected()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    m_chosen = WorkspaceStore::nameOfEntry(item->text());
    // When the startup entry's name has no file, the displayed text is kept as the chosen name
    // instead.
    if (m_chosen == QLatin1String(kStartupSpace) && !QFileInfo(store().fileOf(m_chosen)).isFile())
        m_chosen = item->text();
    host().closeHost();
}

} // namespace kalamo
