/*
 * Keeps the code templates in step across the expander, the dock page and the template panel.
 * CodeTemplateArea holds the list of set files in Patterns, the upper-cased current set name and
 * that set's TemplateSet; each change goes out to EditingHub through publish() and to the page
 * through the changed signal. TemplatePage refills its set box and keyword grid from the area on
 * every changed signal. TemplateGrid inserts on double click or Enter and on drag, and opens a
 * new-template panel for text dropped onto it. connectCodeTemplates builds the dock, wires the
 * menu actions to the area and fills everything silently with refresh(true).
 */
#include "dialogs/templates/codetemplatearea.h"

#include "core/actions.h"
#include "core/checks.h"
#include "core/documentmanager.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/sitefiles.h"
#include "dialogs/templates/codetemplatepanel.h"
#include "editing/editinghub.h"
#include "editing/insertion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDir>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalamo {

CodeTemplateArea::CodeTemplateArea(TfBeker &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    // The expander read its set's file again (it was saved from an editor):
    // the grid shows what the expander now has.
    connect(&host.editing(), &EditingHub::abbreviationsReloaded, this, [this] {
        // The hub's set name is taken as it stands and publish() is not called, so the reloaded
        // list is not pushed back into the hub it came from; the empty argument keeps the grid's
        // selection.
        m_current = m_host.editing().templateSet();
        m_sets = templateSets(folder());
        const QString file = templateSetFile(folder(), m_current);
        m_set = file.isEmpty() ? TemplateSet() : TemplateSet(file);
        emit changed(QString());
    });
}

QString CodeTemplateArea::folder() const
{
    return patternsFolder();
}

void CodeTemplateArea::publish()
{
    EditingHub &hub = m_host.editing();
    // With no current set the hub falls back to its own abbreviation file; otherwise it gets the
    // current set's list.
    hub.setTemplateSet(m_current);
    if (m_current.isEmpty())
        hub.loadAbbreviations();
    else
        hub.setAbbreviations(m_set.list());
}

void CodeTemplateArea::load(bool silent)
{
    // No set: the templates are emptied and the page still gets a changed signal, so the grid
    // clears.
    if (m_current.isEmpty()) {
        m_set = TemplateSet();
        publish();
        emit changed(QString());
        return;
    }
    const QString file = templateSetFile(folder(), m_current);
    // On a missing file m_set and the hub keep their old content and no changed signal is sent;
    // only the message depends on `silent`.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        if (!silent)
            MsgBox::info(mes(MesNotFoundAt) + QStringLiteral("\r\n") + (file.isEmpty() ? m_current : file));
        return;
    }
    m_set = TemplateSet(file);
    publish();
    emit changed(QString());
}

void CodeTemplateArea::refresh(bool silent)
{
    m_sets = templateSets(folder());
    // No set file at all: the current name is cleared and load(true) takes the empty-set path, so
    // the hub falls back and the grid empties even when the message is suppressed.
    if (m_sets.isEmpty()) {
        if (!silent)
            MsgBox::info(fmt(QStringLiteral("Nem tudom feltölteni a sablonok listáját, mert nem található egy %s típusú "
                                            "sablonállomány se a %s könyvtárban.%sA kódsablonok kezeléséhez keresd fel a "
                                            "következő útvonalat: %s > %s > %s."),
                             {QStringLiteral(".cde"), QStringLiteral("Patterns"), QStringLiteral("\r\n"),
                              QStringLiteral("Programbeállítások"), QStringLiteral("Szerkesztő"),
                              QStringLiteral("Kódsablonok")}));
        m_current.clear();
        load(true);
        return;
    }
    // The name test ignores case, so a current name "HTML" still matches a file listed as "html";
    // otherwise the first set found becomes current.
    if (!m_sets.contains(m_current, Qt::CaseInsensitive))
        m_current = m_sets.first();
    load(silent);
}

void CodeTemplateArea::chooseSet(const QString &name, bool silent)
{
    // Changes are written at once, so nothing waits in memory for the old set.
    m_current = name.toUpper();
    load(silent);
}

void CodeTemplateArea::insertTemplate(const QString &keyword)
{
    InsertionCore &core = m_host.core();
    // Only a document target needs an active document; other insertion targets go ahead without
    // one.
    if (core.targetFlag() == InsertionCore::DocumentTarget && !m_host.documents().active())
        return;
    // The keyword's template is combined with the target's selected code; an empty result, such as
    // an unknown keyword, inserts nothing.
    const TemplateInsertion ins = templateInsertion(m_set.list(), keyword, core.kijeloltKod());
    if (ins.text.isEmpty())
        return;
    m_host.editing().KodBeszur(ins.text, ins.back);
    core.focus();
}

void CodeTemplateArea::openPanel(int mode, const QString &keyword, const QString &code)
{
    // Modify and delete need the keyword in the current set; an empty or unknown keyword opens no
    // panel.
    if ((mode == 2 || mode == 3) && !findAbbreviation(m_set.list(), keyword))
        return;
    // An open host panel is closed first, so the template panel replaces it.
    if (m_host.isShowing())
        m_host.closeHost();
    // Only modes 2 and 3 index this table; qBound clamps the index to 1 or 2, e.g. mode 2 with
    // keyword "div" gives the caption "div" followed by "módosítás".
    static const char *const captions[] = {"", "módosítás", "törlés"};
    const QString caption = mode == 1 ? QStringLiteral("Új sablon")
                                      : QLatin1Char('"') + keyword + QStringLiteral("\" ")
                                            + QString::fromUtf8(captions[qBound(2, mode, 3) - 1]);
    // The host's "pujSablon" panel must be a CodeTemplatePanel; any other result leaves nothing
    // shown.
    auto *p = qobject_cast<CodeTemplatePanel *>(m_host.open(QStringLiteral("pujSablon"), caption));
    if (!p)
        return;
    // A new template has no stored caret (-1); templateCode sets the caret of an existing one.
    int caret = -1;
    QString text;
    if (mode == 1)
        text = code.isEmpty() ? m_host.core().kijeloltKod() : code;
    else
        text = templateCode(m_set.list(), keyword, &caret);
    p->setUp(this, mode, mode == 1 ? QString() : keyword, text, caret);
    m_host.showModal();
}

bool CodeTemplateArea::apply(int mode, const QString &panelSet, const QString &oldKeyword, const QString &keyword,
                             const QString &code, int caret)
{
    QString error;
    // A new template goes to the set chosen in the panel; modify and delete always work on the
    // current set.
    QString target = templateSetFile(folder(), mode == 1 ? panelSet : m_current);
    if (mode == 3) {
        // Confirmation is asked only when the OptAlert option is on; answering anything but Yes
        // keeps the panel open.
        if (Settings::instance().options().OKB(OptAlert) && MsgBox::question(mes(MesDeleteSelected)) != MsgBox::Yes)
            return false;
        // A failed removal with an error message keeps the panel open; without a message it
        // returns true and the panel closes.
        if (!m_set.remove(oldKeyword, &error)) {
            if (!error.isEmpty())
                MsgBox::warning(mes(MesSaveFailed) + QStringLiteral("\r\n") + m_set.file());
            return error.isEmpty();
        }
        // When the last template is removed, the current name is cleared and refresh(true) picks
        // the set anew from the files found.
        if (m_set.list().isEmpty()) {
            m_current.clear();
            refresh(true);
        } else {
            publish();
            emit changed(QString());
        }
        return true;
    }
    // Both fields must pass UresString; a failure returns false so the panel stays open with the
    // user's input.
    if (!UresString(code, QStringLiteral("Kód:"), 1))
        return false;
    if (!UresString(keyword, QStringLiteral("Kódszó:"), 2))
        return false;
    // Only a new template whose panel set differs from the current one (ignoring case) is written
    // to a separately loaded TemplateSet.
    const bool otherSet = mode == 1 && panelSet.compare(m_current, Qt::CaseInsensitive) != 0;
    TemplateSet other;
    if (otherSet) {
        // An empty path means templateSetFile rejected the panel's set name.
        if (target.isEmpty()) {
            MsgBox::info(mes(MesInvalidName) + QStringLiteral("\r\n") + panelSet);
            return false;
        }
        other = TemplateSet(target);
    }
    TemplateSet &set = otherSet ? other : m_set;
    const QString again = QStringLiteral("\r\nKérem javítani!");
    // The keyword is checked against the target set's keywords; oldKeyword and the modify flag are
    // passed so that a keyword kept unchanged while modifying is not taken for a duplicate.
    switch (checkTemplateKeyword(keyword, set.keywords(), oldKeyword, mode == 2)) {
    case KeywordProblem::None: break;
    case KeywordProblem::Duplicate: MsgBox::info(QStringLiteral("Ilyen nevű elem már meg van adva.") + again); return false;
    case KeywordProblem::LeadingEquals:
        MsgBox::info(QStringLiteral("A megadott sablon kulcsszó helytelen, mert nem kezdődhet egyenlőségjellel (=).") + again);
        return false;
    case KeywordProblem::LeadingSemicolon:
        MsgBox::info(QStringLiteral("A megadott sablon kulcsszó helytelen, mert nem kezdődhet pontosvesszővel (;).") + again);
        return false;
    default: MsgBox::info(mes(MesInvalidName) + QStringLiteral("\r\n") + keyword); return false;
    }
    // The caret position is passed along with the code when it is split into the template's lines.
    const QStringList lines = templateLines(code, caret);
    bool ok = true;
    if (mode == 1) {
        ok = set.add(keyword, lines, &error);
    } else if (!set.modify(oldKeyword, keyword, lines, &error)) {
        // A modify that fails without an error message is reported as "not found" and returns
        // true, so the panel closes without publishing.
        if (error.isEmpty()) {
            MsgBox::warning(mes(MesNotFoundAt) + QStringLiteral("\r\n") + set.file());
            return true;
        }
        ok = false;
    }
    // A failed add or modify shows its warning but the code still goes on to publish and returns
    // true.
    if (!ok)
        MsgBox::warning(mes(MesSaveFailed) + QStringLiteral("\r\n") + set.file() + QStringLiteral("\r\n") + error);
    // After a template goes to another set, the file list is searched again and that set becomes
    // the current one, so the grid shows it.
    if (otherSet) {
        m_sets = templateSets(folder());
        m_current = panelSet.toUpper();
        m_set = other;
    }
    publish();
    // The new or modified keyword is passed so the refilled grid selects it.
    emit changed(keyword);
    return true;
}

bool CodeTemplateArea::popupAfterLt() const
{
    return m_host.editing().popupAfterLt();
}

WorkspaceSection CodeTemplateArea::workspaceSection()
{
    return WorkspaceSection{
        WorkspaceSlot::Left,
        [this](ProfileFile &file, const WorkspaceFlags &) {
            // The current set name is written under section "Left", key "PatternIndex".
            file.writeString(QStringLiteral("Left"), QStringLiteral("PatternIndex"), m_current);
        },
        [this](const ProfileFile &file, const WorkspaceLoad &) {
            const QString set = file.readString(QStringLiteral("Left"), QStringLiteral("PatternIndex")).toUpper();
            // The stored name is used only when it is non-empty, differs from the current one and
            // is in the list of set files; chooseSet runs silently, so a stale name shows no
            // message.
            if (!set.isEmpty() && set != m_current && m_sets.contains(set))
                chooseSet(set, true);
        }};
}

// ---------------------------------------------------------------- the page

namespace {
// Keywords sort without regard to case.
class KeywordItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Used for the keyword column only, so the grid sorts keywords alphabetically without regard
    // to case; the code column keeps the default comparison.
    bool operator<(const QTableWidgetItem &o) const override
    {
        return text().compare(o.text(), Qt::CaseInsensitive) < 0;
    }
};

class TemplateGrid : public QTableWidget
{
public:
    // Two columns, keyword and first code line; rows are read-only, one selected at a time, sorted
    // by keyword, and the grid is both a drag source and a drop target.
    TemplateGrid(CodeTemplateArea &area, QWidget *parent)
        : QTableWidget(0, 2, parent)
        , m_area(area)
    {
        setObjectName(QStringLiteral("lst_patterns2"));
        setToolTip(QStringLiteral("Kódkiegészítési lista. Duplakattintás: A kulcsszóhoz tartozó kód beszúrása I JOBB "
                                  "egérgomb: a lista kezelése"));
        setHorizontalHeaderLabels({QStringLiteral("Kódszó"), QStringLiteral("Kód")});
        QFont bold = horizontalHeader()->font();
        bold.setBold(true);
        horizontalHeader()->setFont(bold);
        horizontalHeader()->setStretchLastSection(true);
        verticalHeader()->hide();
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        setSortingEnabled(true);
        sortByColumn(0, Qt::AscendingOrder);
        setAcceptDrops(true);
        setDragEnabled(true);
        setContextMenuPolicy(Qt::CustomContextMenu);
    }
    QString selectedKeyword() const
    {
        const int r = currentRow();
        // Empty when no row is current.
        return r >= 0 && item(r, 0) ? item(r, 0)->text() : QString();
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Enter inserts the selected template instead of moving to the next row; other keys keep
        // the table's behaviour.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            m_area.insertTemplate(selectedKeyword());
            return;
        }
        QTableWidget::keyPressEvent(e);
    }
    // Every proposed drag is accepted, so text from any source can be dropped.
    void dragEnterEvent(QDragEnterEvent *e) override { e->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent *e) override
    {
        // A selection dragged from an editor becomes a new template's code.
        if (e->source() == this)
            return;
        e->acceptProposedAction();
        const QString text = e->mimeData()->text();
        // The panel is opened through a queued call, so its modal dialog starts after the drop
        // handling has returned rather than inside it.
        QMetaObject::invokeMethod(this, [this, text] { m_area.openPanel(1, QString(), text); }, Qt::QueuedConnection);
    }
    // The dragged text is the first selected row's template with no selection filled in; the new
    // QMimeData is handed to Qt's drag and stays empty when no row is given.
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override
    {
        // Dragged onto an editor, the template is inserted there.
        auto *d = new QMimeData;
        if (!items.isEmpty()) {
            const QString keyword = item(items.first()->row(), 0)->text();
            d->setText(templateInsertion(m_area.set().list(), keyword, QString()).text);
        }
        return d;
    }

private:
    CodeTemplateArea &m_area;
};

class TemplatePage : public QWidget
{
public:
    TemplatePage(CodeTemplateArea &area, ActionTable &actions, QWidget *parent)
        : QWidget(parent)
        , m_area(area)
    {
        // The set box at the top, the grid taking all spare height, and the "<" switch below.
        setObjectName(QStringLiteral("tsPatterns"));
        m_sets = new QComboBox(this);
        m_sets->setObjectName(QStringLiteral("lst_patterns"));
        m_grid = new TemplateGrid(area, this);
        m_popupAfterLt = new QCheckBox(QStringLiteral("&Sablonablak a < karakter után"), this);
        m_popupAfterLt->setObjectName(QStringLiteral("check_dynamicinsert"));
        m_popupAfterLt->setAccessibleName(QStringLiteral("Sablonablak a < karakter után"));
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(m_sets);
        l->addWidget(m_grid, 1);
        l->addWidget(m_popupAfterLt);
        // The box shows whether the list pops up after "<" and switches it at
        // once; the program's end stores what it shows (section Left, key "<").
        const auto showSwitch = [this] {
            // The blocker keeps this mirroring from emitting toggled, so showing the state never
            // switches the popup; the shown state is also copied into Settings::dynamicInsert.
            const QSignalBlocker quiet(m_popupAfterLt);
            m_popupAfterLt->setChecked(m_area.popupAfterLt());
            Settings::instance().dynamicInsert = m_popupAfterLt->isChecked();
        };
        showSwitch();
        // Only a user's click reaches this; it switches the popup at once.
        connect(m_popupAfterLt, &QCheckBox::toggled, this, [](bool on) { EditingHub::switchPopupAfterLt(on); });
        connect(&Settings::instance(), &Settings::changed, this, showSwitch);
        // activated fires only on a user's choice, so the setCurrentIndex in fill() does not
        // reload the set.
        connect(m_sets, &QComboBox::activated, this, [this](int i) { m_area.chooseSet(m_sets->itemText(i)); });
        connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
            if (QTableWidgetItem *it = m_grid->item(row, 0))
                m_area.insertTemplate(it->text());
        });
        // The status tip shows the row's first code line with its first '|' character removed;
        // with no current row it is cleared.
        connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
            QTableWidgetItem *it = row >= 0 ? m_grid->item(row, 1) : nullptr;
            QString code = it ? it->text() : QString();
            const qsizetype bar = code.indexOf(QLatin1Char('|'));
            if (bar >= 0)
                code.remove(bar, 1);
            m_grid->setStatusTip(code);
        });
        QMenu *menu = new QMenu(this);
        // Only the actions found in the table go into the menu.
        for (const char *name : {"mi_newtemp", "mi_modtemp", "mi_deltemp", "mi_updtemp"})
            if (QAction *a = actions.act(name))
                menu->addAction(a);
        connect(m_grid, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint &at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });
        // Every change in the area refills the page.
        connect(&area, &CodeTemplateArea::changed, this, &TemplatePage::fill);
    }
    QString selectedKeyword() const { return m_grid->selectedKeyword(); }

    void fill(const QString &select)
    {
        // An empty argument keeps the selected keyword; the row number is remembered as a
        // fallback.
        const QString keep = select.isEmpty() ? m_grid->selectedKeyword() : select;
        const int keepRow = m_grid->currentRow();
        m_sets->clear();
        m_sets->addItems(m_area.sets());
        m_sets->setCurrentIndex(m_sets->findText(m_area.currentSet(), Qt::MatchFixedString));
        // Sorting is off while rows are filled so inserted items do not reorder the rows being
        // written; switching it back on sorts by keyword.
        m_grid->setSortingEnabled(false);
        const AbbreviationList &list = m_area.set().list();
        m_grid->setRowCount(int(list.size()));
        for (int r = 0; r < list.size(); ++r) {
            m_grid->setItem(r, 0, new KeywordItem(list[r].keyword));
            m_grid->setItem(r, 1, new QTableWidgetItem(list[r].lines.value(0)));
        }
        m_grid->setSortingEnabled(true);
        int row = -1;
        // The row holding the kept keyword is found after sorting, ignoring case; if it is gone,
        // the old row number clamped to the new count is used, e.g. old row 7 in a 5-row grid
        // selects row 4.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (m_grid->item(r, 0)->text().compare(keep, Qt::CaseInsensitive) == 0)
                row = r;
        if (row < 0 && m_grid->rowCount() > 0)
            row = qBound(0, keepRow, m_grid->rowCount() - 1);
        if (row >= 0)
            m_grid->setCurrentCell(row, 0);
    }

private:
    CodeTemplateArea &m_area;
    QComboBox *m_sets;
    TemplateGrid *m_grid;
    QCheckBox *m_popupAfterLt;
};
} // namespace

// mi_codetemplates is the entry tied to the dock's visibility in connectCodeTemplates; the other
// four are the grid's context menu and the template panel commands.
QList<ActionDef> codeTemplateActionDefs()
{
    return {
        {"mi_codetemplates", "Kódsablonok", "", "A kódsablonok listájának megjelenítése, elrejtése", 1, true, "mnuView"},
        {"mi_newtemp", "Új sablon", "", "Új sablon felvétele", 1, false, ""},
        {"mi_modtemp", "Módosítás", "", "Az aktuális sablon módosítása", 1, false, ""},
        {"mi_deltemp", "Törlés", "", "Az aktuális sablon törlése", 1, false, ""},
        {"mi_updtemp", "Frissítés", "", "A program sablonállományainak felkutatása és az aktuális sablon frissítése", 1, false, ""},
    };
}

// The area is parented to the window, the page to the dock; the dock starts hidden on the left
// side of a main window.
QDockWidget *connectCodeTemplates(ActionTable &actions, TfBeker &host, QWidget *window, CodeTemplateArea **areaOut)
{
    auto *area = new CodeTemplateArea(host, window);
    auto *dock = new QDockWidget(QStringLiteral("Kódsablonok"), window);
    dock->setObjectName(QStringLiteral("dockPatterns"));
    auto *page = new TemplatePage(*area, actions, dock);
    dock->setWidget(page);
    dock->hide();
    if (auto *main = qobject_cast<QMainWindow *>(window))
        main->addDockWidget(Qt::LeftDockWidgetArea, dock);
    if (QAction *a = actions.act("mi_codetemplates")) {
        // The action shows and hides the dock, and any visibility change (such as closing the
        // dock) sets the action's check state back from the dock.
        QObject::connect(a, &QAction::toggled, dock, &QDockWidget::setVisible);
        QObject::connect(dock, &QDockWidget::visibilityChanged, a, [a, dock](bool) { a->setChecked(dock->isVisible()); });
    }
    // Each slot uses the area as context, so the connection ends with it; a missing action is
    // skipped.
    const auto on = [&actions, area](const char *name, auto slot) {
        if (QAction *a = actions.act(name))
            QObject::connect(a, &QAction::triggered, area, slot);
    };
    on("mi_newtemp", [area] { area->openPanel(1); });
    on("mi_modtemp", [area, page] { area->openPanel(2, page->selectedKeyword()); });
    on("mi_deltemp", [area, page] { area->openPanel(3, page->selectedKeyword()); });
    on("mi_updtemp", [area] { area->refresh(); });
    // The first filling is silent; the page is already connected, so it receives the result.
    area->refresh(true);
    if (areaOut)
        *areaOut = area;
    return dock;
}

} // namespace kalamo
