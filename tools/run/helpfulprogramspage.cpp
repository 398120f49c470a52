/*
 * Shows the user's helper programs as an icon list under a small toolbar, with row i always
 * standing for entry i of the settings' programs list, and starts, adds, removes or opens the
 * folder of the selected entry. Every edit writes a new list into the settings, then reload
 * rebuilds the rows and selectRow sets the selection, tooltip and action states, in that order.
 * The parameterised run button carries a drop-down whose two entries are refilled just before it
 * opens, to start the program with the active file-backed document or with the preview folder that
 * RunCommands supplies. Key presses on the list reach the page's event filter.
 */
#include "tools/run/helpfulprogramspage.h"

#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/filechooser.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "platform/programdir.h"
#include "tools/files/filerules.h"
#include "tools/run/runcommands.h"
#include "tools/run/runlogic.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kalamo {

// Built once on first call; the constructor looks each command up by these names, and a name
// missing from the action table gets no icon, button or handler.
const QList<ActionDef> &helpfulProgramActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_prgrun", "Futtatás", "", "A kiválasztott program indítása", LevelOwn, false, ""},
        {"mi_prgrunparam", "Paraméteres futtatás", "", "A kiválasztott program indítása megadott kapcsolókkal",
         LevelOwn, false, ""},
        {"mi_prgadd", "Hozzáadás", "", "Program felvétele a listába", LevelAlways, false, ""},
        {"mi_prgdel", "Eltávolítás", "", "A kiválasztott program hivatkozásának törlése a listából", LevelOwn,
         false, ""},
        {"mi_prgopen", "Megnyitás", "", "A kiválasztott program könyvtárának megnyitása", LevelOwn, false, ""},
    };
    return defs;
}

namespace {
// A plain function so it can be passed as the FileExists check of parameterisedStart.
bool fileExists(const QString &path) { return QFileInfo::exists(path); }
} // namespace

// Builds the toolbar and list, then the parameter menu, then wires the actions; reload runs last,
// once the list and actions exist, so its selectRow can set the tooltip and action states.
HelpfulProgramsPage::HelpfulProgramsPage(DocumentManager &docs, ActionTable &actions, RunCommands &run,
                                         QWidget *parent)
    : QWidget(parent)
    , m_docs(docs)
    , m_actions(actions)
    , m_run(run)
{
    setObjectName(QStringLiteral("pHelpfulPrograms"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbHelpfulPrograms"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(bar);
    lst_helpfulprograms = new QListWidget(this);
    lst_helpfulprograms->setObjectName(QStringLiteral("lst_helpfulprograms"));
    lst_helpfulprograms->setIconSize(QSize(16, 16));
    // The page filters the list's own key presses; see eventFilter.
    lst_helpfulprograms->installEventFilter(this);
    layout->addWidget(lst_helpfulprograms, 1);

    // Parented to the page; its two entries get their text only in prepareParamMenu.
    m_paramMenu = new QMenu(this);
    m_paramMenu->setObjectName(QStringLiteral("pPrgParam"));
    miprp1 = m_paramMenu->addAction(QString());
    miprp1->setObjectName(QStringLiteral("miprp1"));
    miprp2 = m_paramMenu->addAction(QString());
    miprp2->setObjectName(QStringLiteral("miprp2"));
    // aboutToShow refreshes both entries each time, so they follow the document and preview folder
    // active at that moment.
    connect(m_paramMenu, &QMenu::aboutToShow, this, &HelpfulProgramsPage::prepareParamMenu);
    // The trigger starts with whatever document is active then, not with the path stored in the
    // entry's data.
    connect(miprp1, &QAction::triggered, this, [this] { mi_prgrunExecute(Start::WithDocument); });
    connect(miprp2, &QAction::triggered, this, [this] { mi_prgrunExecute(Start::WithFolder); });

    const struct { const char *name; const char *icon; } icons[] = {
        {"mi_prgrun", "system-run"}, {"mi_prgrunparam", "run-build"}, {"mi_prgadd", "list-add"},
        {"mi_prgdel", "list-remove"}, {"mi_prgopen", "folder-open"},
    };
    // An action missing from the table is skipped, leaving its button out.
    for (const auto &i : icons) {
        QAction *a = actions.act(i.name);
        if (!a)
            continue;
        // A theme icon is set only when the action has none, so an icon set elsewhere is kept.
        if (a->icon().isNull())
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(i.icon)));
        bar->addAction(a);
        // Only the parameterised run button gets the drop-down; in MenuButtonPopup mode a click on
        // the face still triggers the action with switches, while the arrow opens the menu.
        if (qstrcmp(i.name, "mi_prgrunparam") == 0)
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a))) {
                button->setMenu(m_paramMenu);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
    }
    if (QAction *a = actions.act("mi_prgrun"))
        connect(a, &QAction::triggered, this, [this] { mi_prgrunExecute(Start::Plain); });
    if (QAction *a = actions.act("mi_prgrunparam"))
        connect(a, &QAction::triggered, this, [this] { mi_prgrunExecute(Start::WithSwitches); });
    if (QAction *a = actions.act("mi_prgadd"))
        connect(a, &QAction::triggered, this, &HelpfulProgramsPage::mi_prgaddExecute);
    if (QAction *a = actions.act("mi_prgdel"))
        connect(a, &QAction::triggered, this, &HelpfulProgramsPage::mi_prgdelExecute);
    if (QAction *a = actions.act("mi_prgopen"))
        connect(a, &QAction::triggered, this, &HelpfulProgramsPage::mi_prgopenExecute);
    // Registers with the action table a test that holds while a row is current, for the four
    // commands that act on a selection; adding needs none.
    for (const char *name : {"mi_prgrun", "mi_prgrunparam", "mi_prgdel", "mi_prgopen"})
        actions.setEnabler(QString::fromLatin1(name), [this] { return lst_helpfulprograms->currentRow() >= 0; });

    // Row changes by mouse or keyboard keep the tooltip showing the full path and the actions'
    // enabled state in step.
    connect(lst_helpfulprograms, &QListWidget::currentRowChanged, this, [this] {
        lst_helpfulprograms->setToolTip(selectedPath());
        updateActions();
    });
    connect(lst_helpfulprograms, &QListWidget::itemDoubleClicked, this, [this] { mi_prgrunExecute(Start::Plain); });
    reload();
}

// Rebuilds every row from the settings in their order; mi_prgrunExecute and mi_prgdelExecute index
// the settings by row and rely on that.
void HelpfulProgramsPage::reload()
{
    // The old row is kept by number: with row 4 current and 3 rows after the reload, 4 is out of
    // range and nothing is selected; -1 stays -1.
    const int row = lst_helpfulprograms->currentRow();
    lst_helpfulprograms->clear();
    QFileIconProvider icons;
    const QIcon missing = QIcon::fromTheme(QStringLiteral("dialog-warning"));
    for (const QString &path : Settings::instance().programs) {
        const QFileInfo fi(path);
        // A program no longer on disk still gets a row, with a warning icon, so it can be seen and
        // removed.
        auto *item = new QListWidgetItem(fi.exists() ? icons.icon(fi) : missing, helpfulProgramName(path));
        // The full path rides in UserRole; the row text is only the name before the first dot.
        item->setData(Qt::UserRole, path);
        lst_helpfulprograms->addItem(item);
    }
    selectRow(row < lst_helpfulprograms->count() ? row : -1);
}

// Empty when no row is current.
QString HelpfulProgramsPage::selectedPath() const
{
    const QListWidgetItem *item = lst_helpfulprograms->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// setCurrentRow signals only when the row changes, so the tooltip and actions are set here
// directly for the case where it stays the same.
void HelpfulProgramsPage::selectRow(int row)
{
    lst_helpfulprograms->setCurrentRow(row);
    lst_helpfulprograms->setToolTip(selectedPath());
    updateActions();
}

void HelpfulProgramsPage::updateActions()
{
    const bool selected = lst_helpfulprograms->currentRow() >= 0;
    for (const char *name : {"mi_prgrun", "mi_prgrunparam", "mi_prgdel", "mi_prgopen"})
        if (QAction *a = m_actions.act(name))
            a->setEnabled(selected);
}

// Only replaces the settings' list; callers reload the rows afterwards.
void HelpfulProgramsPage::store(const QStringList &programs)
{
    Settings::instance().programs = programs;
}

void HelpfulProgramsPage::prepareParamMenu()
{
    DocEditor *ed = m_docs.active();
    // The document entry is hidden when there is no active editor or it is not file-backed, since
    // there is no file to pass.
    const bool document = ed && ed->fileBacked();
    miprp1->setVisible(document);
    if (document) {
        miprp1->setText(QFileInfo(ed->identity()).fileName());
        miprp1->setData(ed->identity());
    }
    const QString folder = QDir::cleanPath(m_run.previewFolder());
    miprp2->setText(folder);
    miprp2->setData(folder);
}

// The program is read from the settings by row, not from the item, so a row past the settings' end
// is a failure; a program whose file is gone is not started, and the user may drop it instead.
bool HelpfulProgramsPage::mi_prgrunExecute(Start how)
{
    const int row = lst_helpfulprograms->currentRow();
    if (row < 0)
        return false;
    const QStringList programs = Settings::instance().programs;
    if (row >= programs.size()) {
        MsgBox::error(mes(MesFailed));
        return false;
    }
    const QString program = programs.at(row);
    // isFile: a folder or a missing path both count as gone.
    if (!QFileInfo(program).isFile()) {
        const auto keep = MsgBox::question(
            QStringLiteral("Nem található a program a következő, megadott elérési úton:\r\n%1\r\n\r\n"
                           "Szeretnéd ettől függetlenül megtartani a listában?")
                .arg(program));
        // Answering No removes the entry from settings and rows and selects the row
        // Favourites::rowAfterRemoval gives for the removed row and the new count.
        if (keep == MsgBox::No) {
            QStringList rest = programs;
            rest.removeAt(row);
            store(rest);
            reload();
            selectRow(Favourites::rowAfterRemoval(row, lst_helpfulprograms->count()));
        }
        return false;
    }
    bool started = false;
    switch (how) {
    case Start::Plain:
        // A plain start runs in the program's own folder and reports failure only through its
        // return value, with no box.
        return ExecuteFile(program, {}, QFileInfo(program).absolutePath());
    case Start::WithDocument: {
        DocEditor *ed = m_docs.active();
        // The active editor is read again here; if it is gone or not file-backed, nothing starts
        // and the failure box shows.
        started = ed && ed->fileBacked() && ExecuteFile(program, {ed->identity()});
        break;
    }
    case Start::WithFolder:
        started = ExecuteFile(program, {QDir::cleanPath(m_run.previewFolder())});
        break;
    case Start::WithSwitches:
        // WithSwitches shows its own boxes and gives its own result.
        return startWithSwitches(program);
    }
    if (!started)
        MsgBox::error(mes(MesFailed));
    return started;
}

// The preview folder is both the working folder and the base against which selection and clipboard
// paths are resolved.
bool HelpfulProgramsPage::startWithSwitches(const QString &program)
{
    const QString folder = QDir::cleanPath(m_run.previewFolder());
    DocEditor *ed = m_docs.active();
    const QString selected = ed ? ed->selectedText() : QString();
    // The plan comes from the editor's selection, or from the clipboard when nothing is selected;
    // with no active editor the selection counts as empty.
    const ParamStart plan = parameterisedStart(selected, QApplication::clipboard()->text(), folder, fileExists);
    bool started = false;
    // A selection naming an existing file starts the program at once with that file's absolute
    // path, without asking.
    if (plan.startNow) {
        started = ExecuteFile(program, {plan.file}, folder);
    } else {
        QString switches = plan.proposal;
        // Otherwise the user edits the proposal; cancelling, or leaving only spaces, returns false
        // with no error box.
        if (!MsgBox::input(QStringLiteral("%1 paraméteres indítása").arg(helpfulProgramName(program)),
                           QStringLiteral("Írd be a kívánt indítási kapcsolókat szóközzel elválasztva "
                                          "(pl.: /kapcs1 /kapcs2)."),
                           switches)
            || switches.trimmed().isEmpty())
            return false;
        // The switches are split as a command line is, never handed to a shell.
        started = ExecuteFile(program, runArguments(switches, QString()), folder);
    }
    if (!started)
        MsgBox::error(mes(MesFailed));
    return started;
}

// Appends the first chosen file to the list and selects the new last row.
void HelpfulProgramsPage::mi_prgaddExecute()
{
    FileChooserRequest request;
    request.title = QStringLiteral("Program felvétele");
    request.startDir = QStringLiteral("/usr/bin");
    request.filters = {fileFilter(QStringLiteral("Alkalmazások"), QStringLiteral("*")),
                       fileFilter(QStringLiteral("Minden állomány"), QStringLiteral("*"))};
    const auto choice = chooseFiles(window(), request);
    // A cancelled chooser or an empty choice changes nothing.
    if (!choice || choice->files.isEmpty())
        return;
    // The same program may be listed twice, with different uses in mind.
    QStringList programs = Settings::instance().programs;
    programs << choice->files.first();
    store(programs);
    reload();
    selectRow(lst_helpfulprograms->count() - 1);
}

// Removes the selected entry; the Delete key on the list also lands here.
void HelpfulProgramsPage::mi_prgdelExecute()
{
    const int row = lst_helpfulprograms->currentRow();
    QStringList programs = Settings::instance().programs;
    if (row < 0 || row >= programs.size())
        return;
    // Confirmation is asked only while the ByteInsertionBoxes option is nonzero; then any answer
    // but Yes keeps the entry.
    if (Settings::instance().option(ByteInsertionBoxes) != 0
        && MsgBox::question(QStringLiteral("Biztosan törölni kívánod a következő program hivatkozását a listából?\r\n")
                            + helpfulProgramName(programs.at(row)))
               != MsgBox::Yes)
        return;
    programs.removeAt(row);
    store(programs);
    reload();
    // The selection moves to the row Favourites::rowAfterRemoval gives for the removed row and the
    // new count.
    selectRow(Favourites::rowAfterRemoval(row, lst_helpfulprograms->count()));
}

// Opens the selected program's folder through the desktop; no selection, a folder that does not
// exist or a refused open all end in the failure box.
void HelpfulProgramsPage::mi_prgopenExecute()
{
    const QString path = selectedPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (path.isEmpty() || !QFileInfo(folder).isDir() || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        MsgBox::error(mes(MesFailed));
}

// Only key presses on the list are handled; each handled key is consumed so the list does not act
// on it as well.
bool HelpfulProgramsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lst_helpfulprograms && event->type() == QEvent::KeyPress) {
        // Delete removes, Return or Enter starts plainly, Insert adds, the same as the toolbar
        // commands.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Delete:
            mi_prgdelExecute();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            mi_prgrunExecute(Start::Plain);
            return true;
        case Qt::Key_Insert:
            mi_prgaddExecute();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kalamo
