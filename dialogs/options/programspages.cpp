// The options page "Programok": the test programs, the browser search, the
// picture editor, the test view method and the temporary file name.
#include "dialogs/options/optionspanel.h"
#include "dialogs/options/optionwidgets.h"

#include "core/filechooser.h"
#include "core/format.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/options/programsearch.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>

namespace kalamo {

using namespace optionwidgets;

namespace {
// Asks for a single file through the shared chooser, with one match-all filter; a cancel or an
// empty choice gives nullopt, otherwise the first chosen file.
std::optional<QString> chooseProgram(QWidget *parent)
{
    FileChooserRequest r;
    r.title = QStringLiteral("Megnyitás");
    r.filters = {fileFilter(fmt(QStringLiteral("Minden állomány%s"), {QString()}), QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(parent, r);
    if (!c || c->files.isEmpty())
        return std::nullopt;
    return c->files.first();
}
} // namespace

// The page keeps the tester programs in m_testers, and m_testerList only mirrors it. After each
// change refreshTesters rebuilds the view from the model and selects the row index that the model
// call returned.
QWidget *OptionsPanel::makeProgramsPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page93"), &l);
    auto *g = new QGroupBox(QStringLiteral("Tesztprogramok (az első 5 a Futtatás menüben)"), p);
    auto *gl = new QHBoxLayout(g);
    m_testerList = new QListWidget(g);
    m_testerList->setObjectName(QStringLiteral("lst_opt2"));
    // InternalMove lets rows be dragged within the list; the rowsMoved handler below copies the
    // new order back into m_testers.
    m_testerList->setDragDropMode(QAbstractItemView::InternalMove);
    gl->addWidget(m_testerList, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [g, buttons](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, g);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *add = button("btn_optadd", QStringLiteral("+"), QStringLiteral("Program hozzáadása a listához"));
    QPushButton *remove = button("btn_optremove", QStringLiteral("-"), QStringLiteral("A kijelölt program eltávolítása"));
    QPushButton *up = button("btn_optup", QStringLiteral(">"), QStringLiteral("A kijelölt program feljebb"));
    QPushButton *down = button("btn_optdown", QStringLiteral("<"), QStringLiteral("A kijelölt program lejjebb"));
    QPushButton *run = button("btn_optrun", QStringLiteral("Futtat"), QStringLiteral("A kijelölt program indítása"));
    QPushButton *search = button("btn_optsearch", QStringLiteral("Keres"),
                                 QStringLiteral("A telepített böngészőprogramok megkeresése"));
    buttons->addStretch();
    gl->addLayout(buttons);
    l->addWidget(g, 1);

    auto *pic = new QGroupBox(QStringLiteral("Képszerkesztő program kiválasztása"), p);
    pic->setObjectName(QStringLiteral("grp_optpicture"));
    auto *pl = new QHBoxLayout(pic);
    QLineEdit *picture = edit(pic, "edt_opt3");
    pl->addWidget(picture, 1);
    QPushButton *browse = new QPushButton(QStringLiteral("..."), pic);
    browse->setObjectName(QStringLiteral("btn_optpicture"));
    pl->addWidget(browse);
    l->addWidget(pic);

    auto *mode = new QGroupBox(QStringLiteral("Tesztnézet készítésének módszere"), p);
    mode->setObjectName(QStringLiteral("grp_opttest"));
    auto *ml = new QFormLayout(mode);
    QComboBox *method = combo(mode, "lst_opt3",
                              {QStringLiteral("Átmeneti állománnyal"), QStringLiteral("Muvelet elott a mentésre kérdezzen rá"),
                               QStringLiteral("Muvelet elott automatikus mentés")});
    ml->addRow(method);
    QLineEdit *temp = edit(mode, "edt_opt4");
    ml->addRow(QStringLiteral("Az átmeneti állomány neve kiterjesztés nélkül"), temp);
    temp->setToolTip(QStringLiteral("Csak állománynév adható meg (könyvtár nélkül); a tesztnézet ebből képez "
                                    "egyedi nevet a dokumentum mappájában."));
    l->addWidget(mode);
    // The first method shows the name in use.
    const auto caption = [method, temp] {
        // Item 0 is rewritten on every edit of the name; for example, typing tmp makes it read
        // Átmeneti állománnyal ("tmp").
        method->setItemText(0, QStringLiteral("Átmeneti állománnyal (\"") + temp->text() + QStringLiteral("\")"));
    };
    connect(temp, &QLineEdit::textChanged, this, caption);

    connect(add, &QPushButton::clicked, this, [this] {
        const std::optional<QString> path = chooseProgram(this);
        if (!path)
            return;
        // The alert option is passed to add. A non-empty duplicate message ends the click with
        // nothing refreshed. A note is only shown, and then the last row, the new entry, is
        // selected.
        const TesterList::AddResult r = m_testers.add(*path, Settings::instance().options().OKB(OptAlert));
        if (!r.duplicate.isEmpty()) {
            MsgBox::info(r.duplicate);
            return;
        }
        if (!r.note.isEmpty())
            MsgBox::info(r.note);
        refreshTesters(int(m_testers.items().size()) - 1);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int i = m_testerList->currentRow();
        if (i < 0)
            return;
        // With the alert option on, removal waits for a Yes; with it off, the row goes without
        // asking, and remove returns the row to select next.
        if (Settings::instance().options().OKB(OptAlert) &&
            MsgBox::question(QStringLiteral("Valóban törölni szeretnéd a kijelölt elemet?"),
                             MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) != MsgBox::Yes)
            return;
        refreshTesters(m_testers.remove(i));
    });
    connect(up, &QPushButton::clicked, this, [this] { refreshTesters(m_testers.moveUp(m_testerList->currentRow())); });
    connect(down, &QPushButton::clicked, this,
            [this] { refreshTesters(m_testers.moveDown(m_testerList->currentRow())); });
    // Dragging within the list reorders the model too.
    connect(m_testerList->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        // The model is replaced by a new TesterList built from the rows' texts in their dragged
        // order.
        QStringList items;
        for (int i = 0; i < m_testerList->count(); ++i)
            items << m_testerList->item(i)->text();
        m_testers = TesterList(items);
    });
    connect(run, &QPushButton::clicked, this, [this] {
        QListWidgetItem *it = m_testerList->currentItem();
        if (!it)
            return;
        const QString path = it->text();
        const ProgramSearch &search = ProgramSearch::instance();
        // A missing file, an unset run hook or a failed start all give the same not-found message
        // with the path.
        if (!QFileInfo(path).isFile() || !search.run || !search.run(path))
            MsgBox::error(QStringLiteral("Az állomány(ok) nem található(ak) a következő helyen:") +
                          QStringLiteral("\r\n") + path);
    });
    // Without a find hook the button stays disabled, because the click handler calls ps.find
    // without checking it.
    search->setEnabled(bool(ProgramSearch::instance().find));
    connect(search, &QPushButton::clicked, this, [this] {
        const ProgramSearch &ps = ProgramSearch::instance();
        const QStringList folders = ps.folders();
        // Asks once before any search, listing the names looked for and the default folders.
        if (MsgBox::question(fmt(QStringLiteral("A HTML-Kalamo most megkeresi a telepített böngészőprogramokat "
                                                "(%s).%sA keresés helye: %s%sIndulhat a böngészők keresése?"),
                                 {ps.names().join(QStringLiteral(", ")), QStringLiteral("\r\n\r\n"),
                                  folders.join(QStringLiteral(", ")), QStringLiteral("\r\n\r\n")}),
                             MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) != MsgBox::Yes)
            return;
        QStringList where = folders;
        // Searches where and stops once anything new was added. Otherwise it offers another folder
        // and searches only that one, repeating until the user says No or cancels the folder
        // dialog.
        for (;;) {
            // m_searching is true only while the found paths are being added to the list.
            m_searching = true;
            int found = 0;
            for (const QString &b : ps.find(where)) {
                // Only paths whose add result reports added are counted, so found counts new
                // entries and skips ones already listed.
                if (m_testers.add(b, false).added) {
                    ++found;
                    refreshTesters(int(m_testers.items().size()) - 1);
                }
            }
            m_searching = false;
            if (found > 0)
                return;
            if (MsgBox::question(fmt(QStringLiteral("Nem találtam új,0 felismert böngészőprogram-indítóállományt a "
                                                    "következő helyen:%sSzeretnél megadni egy másik helyet?"),
                                     {QStringLiteral("\r\n") + where.join(QStringLiteral(", ")) +
                                      QStringLiteral("\r\n\r\n")}),
                                 MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) != MsgBox::Yes)
                return;
            // An empty result means the dialog was cancelled, which ends the search; a chosen
            // folder becomes the only place searched on the next pass.
            const QString folder = QFileDialog::getExistingDirectory(
                this, QStringLiteral("A keresés indításához kattints az \"OK\" gombra!"));
            if (folder.isEmpty())
                return;
            where = {folder};
        }
    });
    connect(browse, &QPushButton::clicked, this, [this, picture] {
        if (const std::optional<QString> path = chooseProgram(this))
            picture->setText(*path);
    });
    return p;
}

// Replaces every row with the model's items. A select outside 0..count-1, such as -1, leaves no
// row current; after adding a third program, select is 3 - 1 = 2.
void OptionsPanel::refreshTesters(int select)
{
    m_testerList->clear();
    m_testerList->addItems(m_testers.items());
    if (select >= 0 && select < m_testerList->count())
        m_testerList->setCurrentRow(select);
}

} // namespace kalamo
