/*
 * Checks the links of the active document and shows them in the shared ResultPanel. startRun()
 * lists the links; mode 1 only lists them, while other modes check each one. Web addresses go to
 * LinkNet, with request ids kept in m_pending; local files are looked up on disk; mailto and
 * javascript links are skipped at once. Results are stored by entry index, and addReadyRows()
 * moves them into the grid in document order, driven by a 150 ms single-shot timer or at once for
 * the last result. finishRun() adds the summary row and a per-tag download menu. Row commands and
 * bulk downloads (m_downloads) use the same LinkNet finished signal.
 */
#include "tools/links/linkchecker.h"

#include "core/doccodec.h"
#include "core/doceditor.h"
#include "core/docfile.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/filechooser.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/charpos.h"
#include "editing/editinghub.h"
#include "platform/programdir.h"
#include "tools/links/resultpanel.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

namespace kalamo {

// The last two are LevelAlways. The others get their enabled state from the enablers set in
// connectActions.
const QList<ActionDef> &linkActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_controllall", "Összes ellenőrzése", "", "Az összes hivatkozás ellenőrzése", LevelOwn, false, ""},
        {"mi_jump", "Ugrás", "", "Ugrás a hivatkozást tartalmazó TAG-re", LevelOwn, false, ""},
        {"mi_edit", "Szerkesztés", "", "A hivatkozást tartalmazó TAG szerkesztése", LevelOwn, false, ""},
        {"miopen1", "Megnyitás", "", "A hivatkozott állomány megnyitása", LevelOwn, false, ""},
        {"mi_download", "Letöltés", "", "A hivatkozott állomány letöltése", LevelOwn, false, ""},
        {"mi_controllone", "Ellenőrzés", "", "A hivatkozás ellenőrzése", LevelOwn, false, ""},
        {"mi_displaycopy", "Vágólapra", "", "Az érték másolása a vágólapra", LevelOwn, false, ""},
        {"mi_displaysearch", "Keresés", "", "Az érték keresése a forrásban", LevelOwn, false, ""},
        {"mi_showlog", "Hibanapló megnyitása", "", "A program eseménynaplójának megnyitása", LevelAlways, false,
         "-mnuHelp"},
        {"mi_update", "Letöltőközpont", "", "Összetevők és programfrissítés letöltése", LevelAlways, false, "mnuHelp"},
    };
    return defs;
}

namespace {
// Row commands of a link list. mi_controllall differs: connectActions enables it whenever a
// document is active and no run is going.
const char *const kRowCommands[] = {"mi_jump", "mi_edit", "miopen1", "mi_download", "mi_controllone",
                                    "mi_controllall"};
// Tag text of the summary row that a mode 2 run appends as the last row, and the prefix of the
// progress message.
const QString kFinalTag = QString::fromUtf8("Elemzés");
const QString kFinalValue = QStringLiteral("Kattints ide");
// Results arriving together go into the grid together, at most this often.
constexpr int kFlushMs = 150;

// An address that names no target to check.
LinkFailure skippedKind(const QString &value)
{
    // Trimmed and case-insensitive, so " MAILTO:x" is skipped as mail as well.
    const QString v = value.trimmed();
    if (v.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return LinkFailure::SkippedMail;
    if (v.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
        return LinkFailure::SkippedScript;
    return LinkFailure::None;
}
// Line of the egy table: "Szöveges állomány".
constexpr int kEgyTextFile = 172;
const QString kNothingFound = QString::fromUtf8("Nem találhatóak -a bejelölt tulajdonsággal rendelkező- hivatkozások.");

// Mode 1 is the listing-only run. Any other mode gets the colour explanation, with %1 and %2
// filled by one and two line breaks.
QString checkInfoText(int mode)
{
    if (mode == 1)
        return QString::fromUtf8("A listában a dokumentumban használt olyan TAG-ek szerepelnek, amelyek hivatkozást "
                                 "tartalmaznak.\r\n\r\nA további műveletekhez a listán kattints JOBB egérgombbal.");
    return QString::fromUtf8(
               "A zöld színnel jelölt hivatkozások élőek, tehát létező helyre mutatnak (Az \"A\" TAG-ek esetén az "
               "eredmény hitelessége a cím szabványosságától függ). (A zárójelbe tett számérték az állomány letöltési "
               "mérete bájtban).%1A pirossal jelzett hivatkozások azt jelzik, hogy a hivatkozás nem létező helyre "
               "mutat, illetve nincs jogosultságunk az elérésére.%2Kattints JOBB egérgombbal a helyi menü "
               "megjelenítéséhez, valamint az utolsó sorra a weblap letöltési összeméretének elemzéséhez.")
        .arg(QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n"));
}
} // namespace

LinkChecker::LinkChecker(DocumentManager &docs, ActionTable &actions, EditingHub &editing, ResultPanel &panel,
                         QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_actions(actions)
    , m_editing(editing)
    , m_panel(panel)
{
    // Every network result ends up here, whether it comes from a check or a bulk download;
    // downloadOne() adds a connection of its own as well.
    connect(&m_net, &LinkNet::finished, this, &LinkChecker::netFinished);
    m_flushTimer = new QTimer(this);
    // scheduleFlush() starts the timer only when it is idle, so a burst of results is added in one
    // flush at most every 150 ms.
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(kFlushMs);
    connect(m_flushTimer, &QTimer::timeout, this, &LinkChecker::flush);
    connect(&m_panel, &ResultPanel::abortClicked, this, &LinkChecker::abort);
    connect(&m_panel, &ResultPanel::saveClicked, this, &LinkChecker::saveList);
    connect(&m_panel, &ResultPanel::infoClicked, this, &LinkChecker::showInfo);
    connect(&m_panel, &ResultPanel::rowClicked, this, &LinkChecker::rowClicked);
    connect(&m_panel, &ResultPanel::rowActivated, this, &LinkChecker::rowActivated);
    connect(&m_panel, &ResultPanel::menuRequested, this, &LinkChecker::rowMenuAt);
    // The tag menu is inserted into the row menu by connectActions. All three menus are parented
    // to the panel, so they are destroyed with it.
    m_tagMenu = new QMenu(QString::fromUtf8("Összes letöltése"), &m_panel);
    m_tagMenu->setObjectName(QStringLiteral("miall"));
    m_rowMenu = new QMenu(&m_panel);
    m_rowMenu->setObjectName(QStringLiteral("bcKijelzo"));
    m_inspectorMenu = new QMenu(&m_panel);
    m_inspectorMenu->setObjectName(QStringLiteral("pKijelzo2"));
    // Settings that a run without the panel starts from.
    m_settings.mode = 2;
    m_settings.pairs = QString::fromUtf8(D_TagPropList()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void LinkChecker::connectActions()
{
    // Actions missing from the table are left unconnected.
    const auto on = [this](const char *name, auto slot) {
        if (QAction *a = m_actions.act(name))
            connect(a, &QAction::triggered, this, slot);
    };
    on("mi_linkcontrol", [this] { run(false); });
    on("mi_controllall", [this] { run(true); });
    on("mi_jump", [this] { jump(); });
    on("mi_edit", [this] { edit(); });
    on("miopen1", [this] { openTarget(); });
    on("mi_download", [this] { downloadOne(); });
    on("mi_controllone", [this] { recheckOne(); });
    on("mi_displaycopy", [this] { copyValue(); });
    on("mi_displaysearch", [this] {
        // Find in the source takes the inspector's value while the grid has the focus.
        m_panel.grid()->setFocus();
        if (QAction *find = m_actions.act("mi_find"))
            find->trigger();
    });
    on("mi_showlog", [this] { showLog(); });
    on("mi_update", [this] {
        QAction *a = m_actions.act("mi_update");
        openDownloadCentre(0, QString::fromUtf8("Minden elérhető összetevő"));
        Q_UNUSED(a);
    });
    // The row commands need the panel to hold this checker's results and at least one row besides
    // the summary row.
    const auto filled = [this] { return m_panel.owner() == ResultPanel::LinkCheckerOwner && dataRowCount() > 0; };
    for (const char *name : kRowCommands)
        m_actions.setEnabler(QString::fromLatin1(name), [this, filled, name] {
            return QByteArray(name) == "mi_controllall" ? m_docs.active() != nullptr && !m_running : filled();
        });
    for (const char *name : {"mi_displaycopy", "mi_displaysearch"})
        m_actions.setEnabler(QString::fromLatin1(name),
                             [this] { return m_panel.owner() == ResultPanel::InspectorOwner; });
    for (const char *name : kRowCommands)
        if (QAction *a = m_actions.act(name))
            m_rowMenu->addAction(a);
    // The tag download menu is placed just before mi_controllone in the row menu.
    m_rowMenu->insertMenu(m_actions.act("mi_controllone"), m_tagMenu);
    for (const char *name : {"mi_displaysearch", "mi_displaycopy"})
        if (QAction *a = m_actions.act(name))
            m_inspectorMenu->addAction(a);
}

int LinkChecker::dataRowCount() const
{
    // The summary row is not counted, so a mode 2 grid with 5 rows has 4 data rows.
    return m_panel.rowCount() - (m_panel.hasFinalRow() ? 1 : 0);
}

bool LinkChecker::isFinalRow(int row) const
{
    return m_panel.hasFinalRow() && row == m_panel.rowCount() - 1;
}

QUrl LinkChecker::webUrl(const QString &address) const
{
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + a);
    return QUrl(a);
}

qint64 LinkChecker::pageSizeSum() const
{
    // The summary row is dropped so that only the link rows are matched with m_rowSizes.
    QList<ResultRow> rows = m_panel.rows();
    if (m_panel.hasFinalRow() && !rows.isEmpty())
        rows.removeLast();
    return kalamo::pageSizeSum(rows, m_rowSizes);
}

// ------------------------------------------------------------------ the run

void LinkChecker::run(bool withoutPanel)
{
    DocEditor *ed = m_docs.active();
    // A second run cannot start while one is going.
    if (!ed || m_running)
        return;
    LinkCheckSettings s = m_settings;
    if (withoutPanel) {
        // Without the panel, the check runs in mode 2 with the last settings. Otherwise the dialog
        // edits a copy, and m_settings is changed only when the run is accepted with a mode above
        // 0.
        s.mode = 2;
    } else {
        if (!askSettings) {
            MsgBox::info(mes(MesFailed));
            return;
        }
        if (!askSettings(s) || s.mode <= 0)
            return;
    }
    m_settings = s;
    startRun(s);
}

void LinkChecker::setBusy(bool busy)
{
    m_running = busy;
    // Both start commands follow the busy flag and whether a document is active.
    if (QAction *a = m_actions.act("mi_linkcontrol"))
        a->setEnabled(!busy && m_docs.active());
    if (QAction *a = m_actions.act("mi_controllall"))
        a->setEnabled(!busy && m_docs.active());
}

void LinkChecker::startRun(const LinkCheckSettings &s)
{
    DocEditor *ed = m_docs.active();
    // The checked document and its folder are kept, so later row commands act on it even after the
    // tabs change.
    m_doc = ed;
    m_mode = s.mode;
    m_folder = m_docs.HtmlUt();
    m_panel.showMessage(QString::fromUtf8("Hivatkozások ellenőrzése..."), egy(EgyPleaseWait));
    m_panel.setToolTip(ed->identity());
    m_panel.setHeader(QStringLiteral("Tag|Hivatkozás"), ResultPanel::LinkCheckerOwner);
    m_rowSizes.clear();
    m_panel.info().clear();
    for (const QString &pair : s.pairs)
        m_panel.info() << pair;
    m_panel.info() << checkInfoText(s.mode);
    m_panel.abortButton()->setEnabled(true);
    m_panel.infoButton()->setEnabled(false);
    // The panel's first four buttons are bound to these actions in this order.
    const char *bound[] = {"mi_jump", "mi_edit", "miopen1", "mi_download"};
    for (int i = 0; i < 4; ++i)
        m_panel.bindButton(i, m_actions.act(bound[i]));
    m_panel.setToolButtonsVisible(false);
    m_panel.showPanel(true);
    m_tagMenu->clear();
    setBusy(true);

    // Listing runs synchronously; the predicate lets the panel's abort button stop it early.
    m_entries = listLinks(ed->text(), s, [this] { return !m_panel.abortRequested(); });
    // The three lists run parallel to m_entries; -1 in m_results means the entry has no result
    // yet.
    m_results = QList<int>(m_entries.size(), -1);
    m_entrySizes = QList<qint64>(m_entries.size(), -1);
    m_notes = QList<QString>(m_entries.size());
    m_added = 0;
    m_done = 0;
    m_pending.clear();
    // Listing only: every row is uncoloured and carries its skip text, and the run ends at once
    // with no network work.
    if (s.mode == 1) {
        QList<ResultRow> rows;
        rows.reserve(m_entries.size());
        for (const LinkEntry &e : std::as_const(m_entries)) {
            rows.append({e.tag, e.value, e.position, ColourListed, failureText(e.skipped)});
            m_rowSizes.append(-1);
        }
        m_panel.addRows(rows);
        finishRun();
        return;
    }
    m_panel.showMessage(kFinalTag + QLatin1Char(':'), QString());
    // Skipped and local links call checked() before this loop ends, so m_done may already count
    // them. The flush afterwards adds those rows, and it finishes the run when nothing is pending,
    // for example when the document has only local links or none at all.
    for (int i = 0; i < m_entries.size(); ++i)
        startCheck(i, m_entries[i].value, false, m_entries[i].skipped);
    flush();
}

void LinkChecker::startCheck(int index, const QString &target, bool recheck, LinkFailure skipped)
{
    // A skip kind found while listing wins; otherwise it is derived from the target text.
    if (skipped == LinkFailure::None)
        skipped = skippedKind(target);
    if (skipped != LinkFailure::None) {
        // A skipped link counts as a finished result at once, with its reason as the note.
        checked(index, recheck, false, -1, failureText(skipped));
        return;
    }
    if (isWebAddress(target)) {
        // The size is asked for only when the sizes setting is on. The id maps back to the entry
        // or grid row.
        const int id = m_net.start(m_settings.sizes ? LinkNet::CheckSize : LinkNet::Check, webUrl(target));
        m_pending.insert(id, Pending{index, recheck});
        return;
    }
    // Local targets are resolved against the document's folder; only a regular file counts as
    // alive, and its size is the file size.
    const QFileInfo fi(localTargetPath(target, m_folder));
    const bool exists = fi.isFile();
    checked(index, recheck, exists, exists ? fi.size() : -1, exists ? QString() : failureText(LinkFailure::NotFound));
}

void LinkChecker::checked(int index, bool recheck, bool exists, qint64 size, const QString &note)
{
    // A row that was not checked is neither green nor red.
    const bool skipped = !exists && skippedKind(recheck ? withoutSize(m_panel.row(index).value)
                                                        : m_entries.value(index).value)
                                        != LinkFailure::None;
    // Alive rows are green, skipped rows stay uncoloured and all others are red. For a recheck,
    // the skip test reads the grid value with its size suffix removed.
    const int colour = exists ? ColourAlive : skipped ? ColourListed : ColourDead;
    // In a recheck, the index is a grid row: the row, its value and m_rowSizes are updated in
    // place, and the run counters stay untouched.
    if (recheck) {
        if (index < 0 || index >= m_panel.rowCount())
            return;
        const ResultRow r = m_panel.row(index);
        m_panel.setRow(index, exists ? withSize(r.value, size) : withoutSize(r.value), colour, note);
        if (index < m_rowSizes.size())
            m_rowSizes[index] = exists ? size : -1;
        emit rowChecked(index);
        return;
    }
    // Only the first result for an entry counts, so repeated or late answers cannot raise m_done
    // twice.
    if (index < 0 || index >= m_results.size() || m_results[index] != -1)
        return;
    m_results[index] = colour;
    m_entrySizes[index] = exists ? size : -1;
    m_notes[index] = note;
    ++m_done;
}

void LinkChecker::scheduleFlush()
{
    // A running timer is not restarted, so the first result of a burst fixes when the flush
    // happens.
    if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

void LinkChecker::flush()
{
    // A timeout that comes after finishRun() or abort() does nothing.
    if (!m_running)
        return;
    addReadyRows();
    // Progress shows the finished count, the total and the first entry not yet in the grid.
    // Example: 10 links, 7 done, 4 in the grid gives "7 / 10" and the fifth link's address.
    if (m_added < m_entries.size()) {
        m_panel.setDetail(QStringLiteral("%1 / %2  %3").arg(m_done).arg(m_entries.size()).arg(m_entries[m_added].value));
        emit m_panel.messageChanged(kFinalTag + QStringLiteral(": %1 / %2").arg(m_done).arg(m_entries.size()));
        return;
    }
    finishRun();
}

void LinkChecker::addReadyRows()
{
    // The timer is stopped because this call adds everything that is ready.
    m_flushTimer->stop();
    // Rows go into the grid in document order, as soon as every earlier one is there.
    QList<ResultRow> batch;
    // Adding stops at the first entry without a result. Example: results for entries 0, 1, 3 and 4
    // add only 0 and 1 until entry 2 answers.
    while (m_added < m_entries.size() && m_results[m_added] != -1) {
        const LinkEntry &e = m_entries[m_added];
        const bool alive = m_results[m_added] == ColourAlive;
        // Alive rows get their size attached to the value. m_rowSizes grows with the grid so that
        // row r matches m_rowSizes[r].
        batch.append({e.tag, alive ? withSize(e.value, m_entrySizes[m_added]) : e.value, e.position,
                      m_results[m_added], m_notes[m_added]});
        m_rowSizes.append(m_entrySizes[m_added]);
        ++m_added;
    }
    m_panel.addRows(batch);
}

void LinkChecker::netFinished(int id, const NetResult &r)
{
    // Bulk download ids are checked before check ids.
    if (m_downloads.contains(id)) {
        const QString address = m_downloads.take(id);
        const QString why = failureText(r.failure, r.status);
        if (!r.ok)
            m_downloadFailures << address + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'));
        m_panel.setDetail(QStringLiteral("%1").arg(m_downloads.size()));
        // After the last download, the failures are reported, the folder is shown if the choice
        // asked for it, and the buttons come back.
        if (m_downloads.isEmpty()) {
            m_panel.abortButton()->setEnabled(false);
            m_panel.showMessage(egy(EgyPleaseWait));
            if (!m_downloadFailures.isEmpty())
                MsgBox::info(mes(MesSaveFailed) + QStringLiteral("\r\n") + m_downloadFailures.join(QStringLiteral("\r\n")));
            if (showFolder && m_downloadChoice.openAfter != DownloadChoice::Nothing)
                showFolder(m_downloadChoice.folder, m_downloadChoice.openAfter);
            m_panel.hideMessage();
            m_panel.setToolButtonsEnabled(true);
            emit downloadsFinished(m_downloadFailures);
        }
        return;
    }
    // Ids that are no longer pending are ignored: those dropped by finishRun, or downloadOne's own
    // request.
    if (!m_pending.contains(id))
        return;
    const Pending p = m_pending.take(id);
    checked(p.index, p.recheck, r.ok, r.ok ? r.size : -1, r.ok ? QString() : failureText(r.failure, r.status));
    // A recheck changes no run progress, so there is nothing to flush.
    if (p.recheck)
        return;
    // The last result shows at once; the others in batches.
    if (m_done == m_entries.size())
        flush();
    else
        scheduleFlush();
}

void LinkChecker::finishRun()
{
    // This stops a second finish, for example abort() followed by a late flush.
    if (!m_running)
        return;
    // Only mode 2 gets the summary row. setFinalRow makes dataRowCount and isFinalRow leave it
    // out.
    if (m_mode == 2) {
        addReadyRows();
        m_panel.addRow(kFinalTag, kFinalValue, 0, ColourListed);
        m_panel.setFinalRow(true);
        // One menu entry per distinct tag, in order of first appearance in the grid.
        QStringList tags;
        for (int r = 0; r < dataRowCount(); ++r) {
            const QString tag = m_panel.row(r).tag;
            if (!tags.contains(tag))
                tags << tag;
        }
        for (const QString &tag : tags) {
            QAction *a = m_tagMenu->addAction(tag);
            connect(a, &QAction::triggered, this, [this, tag] { downloadAll(tag); });
        }
    }
    m_panel.infoButton()->setEnabled(true);
    m_panel.abortButton()->setEnabled(false);
    setBusy(false);
    // Checks still in flight after this find no pending id and are dropped.
    m_pending.clear();
    if (QAction *a = m_actions.act("mi_controllone"))
        a->setEnabled(dataRowCount() > 0);
    if (dataRowCount() == 0) {
        m_panel.showMessage(kNothingFound);
        m_panel.setToolButtonsEnabled(false);
    } else {
        m_panel.hideMessage();
        m_panel.setToolButtonsVisible(true);
        m_panel.setToolButtonsEnabled(true);
    }
    emit runFinished();
}

void LinkChecker::abort()
{
    // This is read before abortAll() so a running bulk download can still be reported as ended.
    const bool downloading = !m_downloads.isEmpty();
    m_net.abortAll();
    m_panel.abortButton()->setEnabled(false);
    if (downloading) {
        m_downloads.clear();
        m_panel.hideMessage();
        m_panel.setToolButtonsEnabled(true);
        emit downloadsFinished(m_downloadFailures);
    }
    // An aborted check finishes with only the leading entries that have results; rows after the
    // first missing result are not added.
    if (m_running)
        finishRun();
}

// ------------------------------------------------------------- row commands

void LinkChecker::rowClicked(int row)
{
    // In the inspector, a click only sets the tooltip to the row's value.
    if (m_panel.owner() == ResultPanel::InspectorOwner || row < 0) {
        if (row >= 0)
            m_panel.grid()->setToolTip(m_panel.row(row).value);
        return;
    }
    // The summary row activates the checked document and reports the linked sizes plus the
    // document's character count, either through showDownloadTime or as a plain message with
    // grouped digits.
    if (isFinalRow(row)) {
        const int tab = m_doc ? m_docs.indexOf(m_doc) : -1;
        if (tab >= 0)
            m_docs.activate(tab);
        const qint64 total = pageSizeSum() + (m_doc ? editorCharCount(m_doc) : 0);
        if (showDownloadTime)
            showDownloadTime(total);
        else
            MsgBox::info(groupDigits(total) + QLatin1Char(' ') + words(WordsBytes));
        return;
    }
    const QString value = withoutSize(m_panel.row(row).value);
    // Local targets are shown as the full path they resolve to.
    m_panel.grid()->setToolTip(isWebAddress(value) ? value : localTargetPath(value, m_folder));
    if (QAction *a = m_actions.act("mi_download"))
        a->setToolTip(QString::fromUtf8("%1 letöltése...").arg(value));
}

void LinkChecker::rowActivated(int row)
{
    // A double click in the inspector runs the search in the source instead of a jump.
    if (m_panel.owner() == ResultPanel::InspectorOwner) {
        if (QAction *a = m_actions.act("mi_displaysearch"))
            a->trigger();
        return;
    }
    if (isFinalRow(row)) {
        rowClicked(row);
        return;
    }
    jump();
}

void LinkChecker::jump()
{
    const int row = m_panel.currentRow();
    const int tab = m_doc ? m_docs.indexOf(m_doc) : -1;
    // Fails with a message when no row is current, the checked document is closed, the row is the
    // summary row or the value is empty.
    if (row < 0 || tab < 0 || isFinalRow(row) || m_panel.row(row).value.isEmpty()) {
        MsgBox::info(mes(MesFailed));
        return;
    }
    m_docs.activate(tab);
    const long position = m_panel.row(row).position;
    // Positions below 1 cannot be placed; a valid one is a character position counted from 1.
    if (position <= 0) {
        MsgBox::info(mes(MesFailed));
        return;
    }
    DocEditor *ed = m_doc;
    // SCI_GOTOPOS works in bytes, so the zero-based character index is converted first.
    const long pos = bytePosOfChar(ed, position - 1);
    ed->SendScintilla(QsciScintilla::SCI_GOTOPOS, pos);
    ed->setFocus();
}

void LinkChecker::edit()
{
    if (!m_doc) {
        MsgBox::info(mes(MesFailed));
        return;
    }
    jump();
    // The edit hotkey is sent only if jump() really made the checked document active.
    if (m_doc && m_docs.active() == m_doc)
        m_editing.hotKey(m_doc, false, Qt::ControlModifier);
}

void LinkChecker::openTarget()
{
    const int row = m_panel.currentRow();
    if (row < 0 || isFinalRow(row))
        return;
    const QString value = withoutSize(m_panel.row(row).value);
    // Web addresses go to the openAddress callback; existing local files open in the editor; a
    // missing file is written to the event log with its path.
    if (isWebAddress(value)) {
        if (openAddress)
            openAddress(value);
        return;
    }
    const QString path = localTargetPath(value, m_folder);
    if (QFileInfo(path).isFile()) {
        OpenRequest r;
        r.path = path;
        r.highlighter = -1;
        m_docs.UjBetolt(r);
        return;
    }
    EventsBe(mes(MesNotFoundAt) + QStringLiteral("\r\n") + path, true);
}

void LinkChecker::recheckOne()
{
    const int row = m_panel.currentRow();
    if (row < 0 || isFinalRow(row))
        return;
    // A recheck always checks again, even a link that was red; the result updates that grid row.
    startCheck(row, withoutSize(m_panel.row(row).value), true);
}

void LinkChecker::showInfo()
{
    // The last info line is the mode text that startRun appends after the pairs.
    if (!m_panel.info().isEmpty())
        MsgBox::info(m_panel.info().last());
}

void LinkChecker::copyValue()
{
    const int row = m_panel.currentRow();
    const QString value = row >= 0 ? m_panel.row(row).value : QString();
    if (!value.isEmpty())
        QApplication::clipboard()->setText(value);
}

void LinkChecker::rowMenuAt(int row, const QPoint &globalPos)
{
    if (row < 0)
        return;
    // The inspector menu's actions are enabled here so that both entries work even if the enablers
    // have not run.
    if (m_panel.owner() == ResultPanel::InspectorOwner) {
        for (const char *name : {"mi_displaysearch", "mi_displaycopy"})
            if (QAction *a = m_actions.act(name))
                a->setEnabled(true);
        m_inspectorMenu->popup(globalPos);
        return;
    }
    if (m_panel.owner() != ResultPanel::LinkCheckerOwner || isFinalRow(row))
        return;
    const ResultRow r = m_panel.row(row);
    const bool red = r.colour == ColourDead;
    // Mode 2 runs offer downloads and the tag menu; listing-only runs offer the recheck commands
    // instead.
    const bool checkedRun = m_mode == 2;
    auto set = [this](const char *name, bool visible, bool enabled) {
        if (QAction *a = m_actions.act(name)) {
            a->setVisible(visible);
            a->setEnabled(enabled);
        }
    };
    set("mi_jump", true, true);
    set("mi_edit", true, true);
    set("miopen1", true, !red);
    set("mi_download", checkedRun, isWebAddress(withoutSize(r.value)) && !red);
    set("mi_controllone", !checkedRun, !m_running);
    set("mi_controllall", !checkedRun, !m_running);
    m_tagMenu->menuAction()->setVisible(checkedRun);
    m_tagMenu->setEnabled(!m_running && !m_tagMenu->isEmpty());
    m_rowMenu->popup(globalPos);
}

// -------------------------------------------------------------- downloads

void LinkChecker::downloadOne()
{
    const int row = m_panel.currentRow();
    if (row < 0 || isFinalRow(row))
        return;
    const ResultRow r = m_panel.row(row);
    const QString address = withoutSize(r.value);
    if (!isWebAddress(address)) {
        MsgBox::warning(mes(MesFailed));
        return;
    }
    // IMG rows are saved to a file the user picks. Other targets are fetched into memory and
    // opened as a new document.
    const bool picture = r.tag.compare(QLatin1String("IMG"), Qt::CaseInsensitive) == 0;
    QString target;
    if (picture) {
        FileChooserRequest req;
        req.save = true;
        req.title = words(WordsDownload);
        req.proposedName = safeDownloadName(address);
        req.startDir = m_folder;
        const std::optional<FileChoice> choice = chooseFiles(MsgBox::parent(), req);
        if (!choice || choice->files.isEmpty())
            return;
        target = choice->files.first();
    }
    m_panel.showMessage(QString::fromUtf8("Mentés... "), egy(EgyPleaseWait));
    m_panel.setToolButtonsEnabled(false);
    const QString tag = r.tag;
    // The origin setting is read now, so a later change does not affect this request.
    const bool origin = m_settings.originLine;
    const int id = m_net.start(picture ? LinkNet::Download : LinkNet::Fetch, webUrl(address), target);
    // A connection of its own for this one request.
    auto *conn = new QMetaObject::Connection;
    *conn = connect(&m_net, &LinkNet::finished, this, [this, id, conn, picture, tag, address, origin](int done,
                                                                                                      const NetResult &res) {
        // The lambda hears every finished request. It handles only its own id, then disconnects
        // itself and frees the heap-held connection that it needs in order to do so.
        if (done != id)
            return;
        disconnect(*conn);
        delete conn;
        m_panel.hideMessage();
        m_panel.setToolButtonsEnabled(true);
        if (!res.ok) {
            if (picture)
                MsgBox::error(mes(MesFailed));
            else
                MsgBox::warning(mes(MesFailed));
            return;
        }
        // The picture has already been written to the chosen file by the download.
        if (picture)
            return;
        const QChar kind = pageKind(tag, address);
        OpenRequest req;
        req.kind = kind;
        req.highlighter = -1;
        // With the origin setting on, the decoded text is opened with originLine() prepended;
        // otherwise the raw body is handed over unchanged.
        if (origin) {
            const DocBytes decoded = decodeDocument(res.body);
            req.text = originLine(kind, address) + QString::fromUtf8(decoded.editorBytes);
        } else {
            req.raw = res.body;
        }
        m_docs.UjBetolt(req);
    });
}

void LinkChecker::downloadAll(const QString &tag)
{
    // Only one bulk download at a time, and none while a check runs.
    if (m_running || !m_downloads.isEmpty())
        return;
    m_panel.showMessage(egy(EgyPleaseWait));
    const QString defaultFolder = QDir(m_folder).filePath(QStringLiteral("Downloaded"));
    // The default folder is created only if missing. It is removed again when the dialog is
    // declined or another folder is chosen; rmdir removes only an empty folder.
    const bool created = !QFileInfo::exists(defaultFolder) && QDir().mkpath(defaultFolder);
    DownloadChoice choice;
    choice.folder = defaultFolder;
    // A missing askDownload callback counts as a cancel.
    const bool confirmed = askDownload && askDownload(choice);
    const QString chosen = QDir::cleanPath(choice.folder);
    if (created && (!confirmed || chosen != QDir::cleanPath(defaultFolder)))
        QDir().rmdir(defaultFolder);
    if (!confirmed || chosen.isEmpty()) {
        m_panel.hideMessage();
        return;
    }
    choice.folder = chosen;
    m_downloadChoice = choice;
    m_downloadFailures.clear();
    if (!QDir().mkpath(chosen)) {
        m_panel.hideMessage();
        MsgBox::info(mes(MesFailed));
        return;
    }
    // Real paths already queued in this run.
    QSet<QString> reported;
    for (int r = 0; r < dataRowCount(); ++r) {
        const ResultRow row = m_panel.row(r);
        if (row.tag != tag)
            continue;
        const QString address = withoutSize(row.value);
        const QString path = downloadPath(chosen, address, choice.domainFolder);
        // Rows with no usable download path, or that are not web addresses, are listed as failures
        // without any request.
        if (path.isEmpty() || !isWebAddress(address)) {
            m_downloadFailures << address;
            continue;
        }
        // The folders on the way are made, or checked, inside the chosen
        // folder's real path; a link leading out of it is refused.
        LinkFailure failure = LinkFailure::None;
        const QString real = prepareDownloadPath(chosen, path, &failure);
        if (real.isEmpty()) {
            m_downloadFailures << address + QStringLiteral(" (") + failureText(failure) + QLatin1Char(')');
            continue;
        }
        // Existing files and symlinks are never overwritten.
        if (QFileInfo::exists(real) || QFileInfo(real).isSymLink()) {
            m_downloadFailures << QFileInfo(path).fileName() + QStringLiteral("(")
                                      + QString::fromUtf8("Az állomány már létezik nem írtam felül") + QStringLiteral(")");
            continue;
        }
        // The same name twice in one run: the first one wins.
        if (reported.contains(real)) {
            m_downloadFailures << QFileInfo(path).fileName() + QStringLiteral("(")
                                      + QString::fromUtf8("Az állomány már létezik nem írtam felül") + QStringLiteral(")");
            continue;
        }
        reported.insert(real);
        m_panel.showMessage(words(WordsDownload) + QStringLiteral("+") + QString::fromUtf8("Mentés: "),
                            address + QStringLiteral(" > ") + QFileInfo(real).fileName());
        // The id maps back to the address so netFinished can name it in a failure.
        m_downloads.insert(m_net.start(LinkNet::Download, webUrl(address), real), address);
    }
    // When nothing was started, the report and the folder display happen here, just as netFinished
    // does after the last download.
    if (m_downloads.isEmpty()) {
        m_panel.showMessage(egy(EgyPleaseWait));
        if (!m_downloadFailures.isEmpty())
            MsgBox::info(mes(MesSaveFailed) + QStringLiteral("\r\n") + m_downloadFailures.join(QStringLiteral("\r\n")));
        if (showFolder && choice.openAfter != DownloadChoice::Nothing)
            showFolder(chosen, choice.openAfter);
        m_panel.hideMessage();
        emit downloadsFinished(m_downloadFailures);
        return;
    }
    m_panel.abortButton()->setEnabled(true);
    m_panel.setToolButtonsEnabled(false);
}

// ------------------------------------------------------------ list and log

void LinkChecker::saveList()
{
    // Nothing to save from an empty grid.
    if (m_panel.rowCount() == 0)
        return;
    FileChooserRequest req;
    req.save = true;
    req.title = QString::fromUtf8("Mentés");
    req.filters = {fileFilter(egy(kEgyTextFile) + QStringLiteral(" (.txt)"), QStringLiteral("*.txt")),
                   fileFilter(QString(egy(EgyAllFiles)).replace(QStringLiteral("%s"), QStringLiteral(" (*.*)")),
                              QStringLiteral("*"))};
    req.startDir = m_folder;
    const std::optional<FileChoice> choice = chooseFiles(MsgBox::parent(), req);
    if (!choice || choice->files.isEmpty())
        return;
    QString path = choice->files.first();
    // Example: "links" becomes "links.txt"; "links.csv" is kept as it is.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QStringLiteral(".txt");
    // The summary row is not exported.
    QList<ResultRow> rows = m_panel.rows();
    if (m_panel.hasFinalRow() && !rows.isEmpty())
        rows.removeLast();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    // The writer's error text is added under the path when there is one.
    if (!writeFileAtomically(path, exportText(rows).toUtf8(), &error))
        MsgBox::error(mes(MesSaveFailed) + QStringLiteral("\r\n") + path + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
}

void LinkChecker::showLog()
{
    OpenRequest r;
    r.path = eventLogPath();
    r.kind = QLatin1Char('t');
    r.highlighter = -1;
    if (!QFileInfo(r.path).isFile()) {
        MsgBox::warning(mes(MesNotFoundAt) + QStringLiteral("\r\n") + r.path);
        return;
    }
    m_docs.UjBetolt(r);
}

void LinkChecker::openDownloadCentre(int kind, const QString &name)
{
    QString caption;
    if (QAction *a = m_actions.act("mi_update"))
        caption = a->text().remove(QLatin1Char('&'));
    // Without the callback there is no download centre, so an error message is shown; an empty
    // result from it ends the command with no update step.
    if (!downloadCentre) {
        MsgBox::info(mes(MesFailed));
        return;
    }
    const std::optional<bool> reported = downloadCentre(kind, name, caption);
    if (!reported)
        return;
    // The update is placed in the program folder. Missing and RenameFailed give messages, Ready
    // restarts the program when a restart callback is set, and Nothing and Placed end quietly.
    switch (placeUpdate(ProgramDir::path(), *reported)) {
    case UpdateOutcome::Missing:
        MsgBox::warning(mes(MesNotFoundAt) + QStringLiteral("\r\n") + ProgramDir::file(QStringLiteral("Data/update.___"))
                        + QStringLiteral("\r\n\r\n") + mes(MesFailed));
        break;
    case UpdateOutcome::RenameFailed:
        MsgBox::error(mes(MesFailed));
        break;
    case UpdateOutcome::Ready:
        // The next start applies Data/update.bat with the update interpreter.
        if (restartProgram)
            restartProgram();
        break;
    case UpdateOutcome::Nothing:
    case UpdateOutcome::Placed:
        break;
    }
}

} // namespace kalamo
