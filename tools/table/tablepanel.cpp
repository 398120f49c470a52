/*
 * Builds the table builder panel. A cell editor sits on top with insert, view and cell-move
 * controls, and below it are settings pages in tabs beside a preview grid that shows the
 * TableModel. The constructor's order matters: buildUi creates the widgets that buildMenu and
 * connectFields use, then the cell editor is registered with the editing hub as its cell insertion
 * target. The model starts at 4×4 to match the default text of the row and column fields. The
 * panel's shortcuts are scoped to the panel and its children, the cell editor's standard command
 * keys that clash with them are unbound, and the panel starts hidden.
 */
#include "tools/table/tablepanel.h"

#include "core/actions.h"
#include "core/documentmanager.h"
#include "editing/editinghub.h"
#include "editing/table/tablemodel.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {

// The cell editor as an insertion target: usable while the panel is shown.
class CellTarget : public InsertionTarget
{
public:
    CellTarget(QsciScintilla *ed, QWidget *panel)
        : m_ed(ed)
        , m_panel(panel)
    {
    }
    QsciScintilla *editor() const override { return m_ed; }
    // Availability follows the panel's visibility and is checked on each call.
    bool isAvailable() const override { return m_panel->isVisible(); }
    void takeFocus() override { m_ed->setFocus(Qt::OtherFocusReason); }

private:
    // Neither pointer is owned; both widgets belong to the panel, which also owns this target
    // through m_target.
    QsciScintilla *m_ed;
    QWidget *m_panel;
};

// Selected cells other than the current one get a black outline.
class CellOutline : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        // A selected cell drawn without focus state gets the outline; the focused current cell
        // keeps the base delegate's look.
        if ((option.state & QStyle::State_Selected) && !(option.state & QStyle::State_HasFocus)) {
            p->save();
            p->setPen(QPen(Qt::black, 1));
            // The rectangle is shrunk by one pixel on the right and bottom so that a 1-pixel pen
            // stays inside the cell.
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
            p->restore();
        }
    }
};

// A named line edit whose hint serves as both tooltip and status-bar tip.
QLineEdit *field(QWidget *parent, const char *name, const QString &hint, const QString &text = QString())
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(hint);
    e->setStatusTip(hint);
    return e;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    // Each pair or set of choices is a button group of its own.
    r->setAutoExclusive(false);
    return r;
}

// A size field with its two units in one row.
QWidget *sizeRow(QWidget *parent, QLineEdit *edit, QRadioButton *percent, QRadioButton *pt)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // The field is held at 60 pixels wide so the unit buttons sit beside it.
    edit->setMaximumWidth(60);
    l->addWidget(edit);
    l->addWidget(percent);
    l->addWidget(pt);
    l->addStretch();
    // The group is a child of the row widget and exclusive by default, so the two units exclude
    // each other and the group goes away with the row.
    auto *g = new QButtonGroup(w);
    g->addButton(percent);
    g->addButton(pt);
    return w;
}

} // namespace

TablePanel::TablePanel(EditingHub &editing, ActionTable &actions, QWidget *parent)
    : QWidget(parent)
    , m_editing(editing)
    , m_actions(actions)
    , m_model(new TableModel(this))
{
    setObjectName(QStringLiteral("pTablazat"));
    buildUi();
    buildMenu();
    connectFields();
    // Created after buildUi because it needs sCella; the hub gets a raw pointer, which the
    // destructor takes back.
    m_target = std::make_unique<CellTarget>(sCella, this);
    m_editing.core().setCellTarget(m_target.get());
    m_editing.attach(sCella, true);
    // The 4×4 start matches the "4" in the row and column fields, and setCurrentCell needs a cell
    // at 0,0 to exist.
    m_model->resize(4, 4);
    setCurrentCell(0, 0);
    refreshCellControls();
    hide();
}

TablePanel::~TablePanel()
{
    // Only a target that is still this panel's is cleared, so a target set elsewhere later is
    // kept; m_target is destroyed after this body, when the hub no longer refers to it.
    if (m_editing.core().cellTarget() == m_target.get())
        m_editing.core().setCellTarget(nullptr);
}

void TablePanel::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);

    // The cell editor with its buttons and the position label.
    pCella = new QWidget(this);
    pCella->setObjectName(QStringLiteral("pCella"));
    auto *cl = new QHBoxLayout(pCella);
    cl->setContentsMargins(0, 0, 0, 0);
    sCella = new QsciScintilla(pCella);
    sCella->setObjectName(QStringLiteral("sCella"));
    sCella->setEolMode(QsciScintilla::EolWindows);
    // With both margins at width 0, the text starts at the editor's left edge.
    sCella->setMarginWidth(0, 0);
    sCella->setMarginWidth(1, 0);
    sCella->setUtf8(true);
    // The custom context-menu request is what buildMenu connects to pMenuTablazat.
    sCella->setContextMenuPolicy(Qt::CustomContextMenu);
    // The horizontal scroll bar is off; the cell strip is only 51 pixels high.
    sCella->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0L);
    cl->addWidget(sCella, 1);

    auto *side = new QWidget(pCella);
    auto *sl = new QGridLayout(side);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(1);
    button_insert1 = new QPushButton(QStringLiteral("Beszúr"), side);
    button_insert1->setObjectName(QStringLiteral("button_insert1"));
    button_insert1->setToolTip(QStringLiteral("A szerkesztett táblázat beszúrása a dokumentumba (Ctrl+Shift+Enter)"));
    // The keyboard's way to the insert button, from anywhere in the panel.
    auto *insert = new QAction(QStringLiteral("Beszúr"), this);
    insert->setObjectName(QStringLiteral("aTablaBeszur"));
    // One sequence only: a second one matching the same key press would make it ambiguous.
    insert->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Return")));
    // The shortcut fires only while focus is in the panel or one of its children, so the same keys
    // stay free outside the panel.
    insert->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(insert);
    connect(insert, &QAction::triggered, this, &TablePanel::insertTable);
    button_tableviews = new QPushButton(QStringLiteral("Mini"), side);
    button_tableviews->setObjectName(QStringLiteral("button_tableviews"));
    button_tableviews->setToolTip(QStringLiteral("A táblázat szerkesztoterületének nézetei között vált"));
    label_cellpoz = new QLabel(QStringLiteral("1:1"), side);
    label_cellpoz->setObjectName(QStringLiteral("label_cellpoz"));
    label_cellpoz->setAlignment(Qt::AlignCenter);
    label_cellpoz->setMinimumWidth(44);
    sl->addWidget(button_insert1, 0, 0);
    sl->addWidget(button_tableviews, 1, 0);
    sl->addWidget(label_cellpoz, 0, 2);
    // One row per move button: the action and button names, the key, the arrow caption, the row
    // and column step passed to moveCell, and the button's place in the side grid. Alt+Up, for
    // instance, calls moveCell(-1, 0) from the button at row 0, column 1.
    const struct
    {
        const char *action, *button, *key, *arrow;
        int dRow, dCol, row, col;
    } moves[] = {{"aCellaBal", "bCellaBal", "Alt+Left", "←", 0, -1, 1, 1},
                 {"aCellaJobb", "bCellaJobb", "Alt+Right", "→", 0, 1, 1, 3},
                 {"aCellaFel", "bCellaFel", "Alt+Up", "↑", -1, 0, 0, 1},
                 {"aCellaLe", "bCellaLe", "Alt+Down", "↓", 1, 0, 0, 3}};
    for (const auto &m : moves) {
        auto *a = new QAction(QString::fromUtf8(m.arrow), this);
        a->setObjectName(QLatin1String(m.action));
        a->setShortcut(QKeySequence(QLatin1String(m.key)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        // The steps are copied so the lambda holds plain ints.
        const int dRow = m.dRow, dCol = m.dCol;
        connect(a, &QAction::triggered, this, [this, dRow, dCol] { moveCell(dRow, dCol); });
        auto *b = new QToolButton(side);
        b->setObjectName(QLatin1String(m.button));
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setFixedSize(22, 22);
        // Row 0 holds the insert button, Up, the position label and Down; row 1 holds the view
        // button, Left and Right, leaving column 2 of row 1 empty.
        sl->addWidget(b, m.row, m.col);
    }
    // In the mini view the buttons stay together at the top.
    sl->setRowStretch(2, 1);
    cl->addWidget(side, 0);
    outer->addWidget(pCella);
    // The panel's keys win over the cell editor's own bindings.
    for (QAction *a : actions())
        for (const QKeySequence &seq : a->shortcuts())
            for (QsciCommand *cmd : sCella->standardCommands()->commands()) {
                // Only the first key combination of each shortcut is compared; a standard command
                // bound to it, as key or alternate key, is unbound by setting 0. The loop must run
                // after every panel action is added, because it reads actions() at this point.
                if (cmd->key() == seq[0].toCombined())
                    cmd->setKey(0);
                if (cmd->alternateKey() == seq[0].toCombined())
                    cmd->setAlternateKey(0);
            }

    // The settings pages beside the grid.
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("splitTablazat"));
    m_pages = new QTabWidget(m_split);
    m_pages->setObjectName(QStringLiteral("pcTablazat"));
    // A low panel scrolls its pages instead of squeezing their fields.
    auto scrolled = [this](QWidget *page) {
        auto *area = new QScrollArea(m_pages);
        area->setWidget(page);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        return area;
    };
    m_pages->addTab(scrolled(buildCellsPage()), QStringLiteral("Cellák"));
    m_pages->addTab(scrolled(buildSizePage()), QStringLiteral("Méret"));
    m_pages->addTab(scrolled(buildAlignPage()), QStringLiteral("Igazítás"));
    m_pages->addTab(scrolled(buildOtherPage()), QStringLiteral("Egyéb"));
    table_preview = new QTableView(m_split);
    table_preview->setObjectName(QStringLiteral("table_preview"));
    table_preview->setModel(m_model);
    // The delegate is parented to the view and is deleted with it.
    table_preview->setItemDelegate(new CellOutline(table_preview));
    table_preview->horizontalHeader()->hide();
    table_preview->verticalHeader()->hide();
    // Only one rectangular block of cells can be selected, and cells are not edited in the grid
    // itself.
    table_preview->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_preview->setWordWrap(false);
    table_preview->setToolTip(QStringLiteral("A táblázat elonézeti képe. A cella kiválasztásához kattints, vagy "
                                             "lépegess az ALT+kurz.gombokkal"));
    table_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events reach the viewport and key events reach the view, so both are filtered through
    // this panel's eventFilter.
    table_preview->viewport()->installEventFilter(this);
    table_preview->installEventFilter(this);
    m_split->addWidget(m_pages);
    m_split->addWidget(table_preview);
    // Extra width goes to the preview; the pages keep their size.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    // The page tabs stay readable however the splitter is dragged.
    m_pages->setMinimumWidth(280);
    m_split->setSizes({300, 600});
    outer->addWidget(m_split, 1);
    // The cell strip keeps a fixed 51-pixel height; the splitter takes the rest of the panel's
    // height.
    pCella->setFixedHeight(51);
    setMinimumHeight(120);
}

QWidget *TablePanel::buildCellsPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    g->setContentsMargins(4, 4, 4, 4);
    edt_tablerowcount = field(page, "edt_tablerowcount", QStringLiteral("A táblázat sorainak száma"),
                              QStringLiteral("4"));
    edt_tablecolcount = field(page, "edt_tablecolcount", QStringLiteral("A táblázat oszlopainak száma"),
                              QStringLiteral("4"));
    g->addWidget(new QLabel(QStringLiteral("Sor:"), page), 0, 0);
    g->addWidget(edt_tablerowcount, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Oszlop:"), page), 0, 2);
    g->addWidget(edt_tablecolcount, 0, 3);
    edit_cellmargin = field(page, "edit_cellmargin", QStringLiteral("Cellamargó"), QStringLiteral("0"));
    edit_cellfetch = field(page, "edit_cellfetch", QStringLiteral("Cellatávolság"), QStringLiteral("0"));
    auto *lm = new QLabel(QStringLiteral("Cella&margó:"), page);
    // The & in the label text marks the mnemonic; pressing it moves focus to the buddy field.
    lm->setBuddy(edit_cellmargin);
    auto *lf = new QLabel(QStringLiteral("Cella &távolság:"), page);
    lf->setBuddy(edit_cellfetch);
    g->addWidget(lm, 1, 0, 1, 2);
    g->addWidget(edit_cellmargin, 1, 2, 1, 2);
    g->addWidget(lf, 2, 0, 1, 2);
    g->addWidget(edit_cellfetch, 2, 2, 1, 2);
    check_tablefillspace = new QCheckBox(QStringLiteral("Ü&res cella szóközzel"), page);
    check_tablefillspace->setObjectName(QStringLiteral("check_tablefillspace"));
    check_tablefillspace->setChecked(true);
    check_BRinendline = new QCheckBox(QStringLiteral("<&BR> a sorok végén"), page);
    check_BRinendline->setObjectName(QStringLiteral("check_BRinendline"));
    check_BRinendline->setChecked(true);
    g->addWidget(check_tablefillspace, 3, 0, 1, 4);
    g->addWidget(check_BRinendline, 4, 0, 1, 4);
    // The selected cells' background.
    check_cellcolor = radio(page, "check_cellcolor", QStringLiteral("S&zín"));
    check_cellpicture = radio(page, "check_cellpicture", QStringLiteral("&Kép"));
    check_cellcolor->setChecked(true);
    // Kept as a member, unlike the table background's group, and exclusive by default, so colour
    // and picture exclude each other.
    m_cellBackGroup = new QButtonGroup(page);
    m_cellBackGroup->addButton(check_cellcolor);
    m_cellBackGroup->addButton(check_cellpicture);
    edit_cellcolor = field(page, "edit_cellcolor", QStringLiteral("A cella háttérszíne"));
    edit_cellcolor->setMaxLength(7); // six digits, "#" in front when typed so
    auto *colourButton = new QToolButton(page);
    colourButton->setObjectName(QStringLiteral("button_cellcolor"));
    colourButton->setText(QStringLiteral("Színkeverés"));
    colourButton->setToolTip(QStringLiteral("A cella háttérszínének beírása a kijelölt cellákba"));
    colourButton->setContextMenuPolicy(Qt::CustomContextMenu);
    auto cellColour = [this] {
        check_cellcolor->setChecked(true);
        SegedCellabaIr();
    };
    // A click and a right-click on the colour button both switch to colour mode and call
    // SegedCellabaIr.
    connect(colourButton, &QToolButton::clicked, this, cellColour);
    connect(colourButton, &QWidget::customContextMenuRequested, this, cellColour);
    edit_cellpicture = field(page, "edit_cellpicture", QStringLiteral("A cella háttérképe"));
    auto *pictureButton = new QToolButton(page);
    pictureButton->setObjectName(QStringLiteral("button_cellpicture"));
    pictureButton->setText(QStringLiteral("..."));
    pictureButton->setToolTip(QStringLiteral("A háttérkép tallózása"));
    connect(pictureButton, &QToolButton::clicked, this, &TablePanel::chooseCellPicture);
    auto *back = new QLabel(QStringLiteral("A kijelölt cellák háttere:"), page);
    g->addWidget(back, 5, 0, 1, 4);
    g->addWidget(check_cellcolor, 6, 0);
    g->addWidget(edit_cellcolor, 6, 1, 1, 2);
    g->addWidget(colourButton, 6, 3);
    g->addWidget(check_cellpicture, 7, 0);
    g->addWidget(edit_cellpicture, 7, 1, 1, 2);
    g->addWidget(pictureButton, 7, 3);
    // The stretch below the last row keeps the fields at the top of a tall page.
    g->setRowStretch(8, 1);
    return page;
}

QWidget *TablePanel::buildSizePage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    // The width row uses edit_tableverticalsize and the height row uses edit_tablehorizontalsize;
    // the width starts at "100" with % chosen, and the height starts empty.
    edit_tableverticalsize = field(page, "edit_tableverticalsize", QStringLiteral("Vízszintes méret"),
                                   QStringLiteral("100"));
    check_precent1 = radio(page, "check_precent1", QStringLiteral("%"));
    check_pt1 = radio(page, "check_pt1", QStringLiteral("pt"));
    check_precent1->setChecked(true);
    // A table is as high as its rows unless a height is typed.
    edit_tablehorizontalsize = field(page, "edit_tablehorizontalsize", QStringLiteral("Függőleges méret"));
    check_precent2 = radio(page, "check_precent2", QStringLiteral("%"));
    check_pt2 = radio(page, "check_pt2", QStringLiteral("pt"));
    check_precent2->setChecked(true);
    edit_tablewidth = field(page, "edit_tablewidth",
                            QStringLiteral("Az az oszlop szélessége, ahol a kijelölt cella található"));
    check_precent3 = radio(page, "check_precent3", QStringLiteral("%"));
    check_pt3 = radio(page, "check_pt3", QStringLiteral("pt"));
    check_precent3->setChecked(true);
    edit_tableheight = field(page, "edit_tableheight",
                             QStringLiteral("Az a sor magassága, ahol a kijelölt cella található"));
    check_precent4 = radio(page, "check_precent4", QStringLiteral("%"));
    check_pt4 = radio(page, "check_pt4", QStringLiteral("pt"));
    check_precent4->setChecked(true);
    v->addWidget(new QLabel(QStringLiteral("A táblázat szélessége:"), page));
    // Each sizeRow puts its percent and pt buttons into a group of their own.
    v->addWidget(sizeRow(page, edit_tableverticalsize, check_precent1, check_pt1));
    v->addWidget(new QLabel(QStringLiteral("A táblázat magassága:"), page));
    v->addWidget(sizeRow(page, edit_tablehorizontalsize, check_precent2, check_pt2));
    v->addWidget(new QLabel(QStringLiteral("A kijelölt cellák oszlopszélessége:"), page));
    v->addWidget(sizeRow(page, edit_tablewidth, check_precent3, check_pt3));
    v->addWidget(new QLabel(QStringLiteral("A kijelölt cellák sormagassága:"), page));
    v->addWidget(sizeRow(page, edit_tableheight, check_precent4, check_pt4));
    v->addStretch();
    return page;
}

QWidget *TablePanel::buildAlignPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    g->setContentsMargins(4, 4, 4, 4);
    auto *la = new QLabel(QStringLiteral("&Táblázatigazítás:"), page);
    list_tablealign = new QComboBox(page);
    list_tablealign->setObjectName(QStringLiteral("list_tablealign"));
    // The fourth item is two spaces, and index -1 leaves the box with no choice at first.
    list_tablealign->addItems({QStringLiteral("Bal"), QStringLiteral("Közép"), QStringLiteral("Jobb"),
                               QStringLiteral("  ")});
    list_tablealign->setCurrentIndex(-1);
    la->setBuddy(list_tablealign);
    g->addWidget(la, 0, 0, 1, 2);
    g->addWidget(list_tablealign, 0, 2, 1, 3);
    auto *lc = new QLabel(QStringLiteral("A kijelölt cellák igazítása:"), page);
    g->addWidget(lc, 1, 0, 1, 5);
    check_horizontal = new QCheckBox(QStringLiteral("&Vízszintes"), page);
    check_horizontal->setObjectName(QStringLiteral("check_horizontal"));
    check_vertical = new QCheckBox(QStringLiteral("&Függőleges"), page);
    check_vertical->setObjectName(QStringLiteral("check_vertical"));
    g->addWidget(check_horizontal, 2, 0, 1, 2);
    g->addWidget(check_vertical, 2, 2, 1, 3);
    auto *box = new QWidget(page);
    box->setObjectName(QStringLiteral("gbCellaIgazitas"));
    box->setFocusPolicy(Qt::StrongFocus);
    auto *bg = new QGridLayout(box);
    bg->setContentsMargins(0, 0, 0, 0);
    m_alignGroup = new QButtonGroup(box);
    static const char *const hs[] = {"balra", "középre", "jobbra"};
    static const char *const vs[] = {"felüre", "középre", "alulra"};
    // Button i sits at row i/3 and column i%3, the row giving the vertical and the column the
    // horizontal alignment; its group id is i+1. For i = 5 that is row 1, column 2 and id 6, with
    // a tooltip of right and middle.
    for (int i = 0; i < 9; ++i) {
        rIg[i] = radio(box, QStringLiteral("rIg%1").arg(i + 1).toLatin1().constData(), QString());
        rIg[i]->setObjectName(QStringLiteral("rIg%1").arg(i + 1));
        rIg[i]->setToolTip(QStringLiteral("Vízszintesen %1 és függolegesen %2")
                               .arg(QString::fromUtf8(hs[i % 3]), QString::fromUtf8(vs[i / 3])));
        rIg[i]->setEnabled(false);
        m_alignGroup->addButton(rIg[i], i + 1);
        bg->addWidget(rIg[i], i / 3, i % 3);
    }
    // All nine start disabled, with rIg[3] checked: row 1, column 0, meaning left and middle.
    rIg[3]->setChecked(true);
    g->addWidget(box, 3, 0, 1, 5, Qt::AlignLeft);
    g->setRowStretch(4, 1);
    return page;
}

QWidget *TablePanel::buildOtherPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    g->setContentsMargins(4, 4, 4, 4);
    edit_grossness = field(page, "edit_grossness", QStringLiteral("A táblázat keretének vastagsága"));
    edit_bordercolor = field(page, "edit_bordercolor", QStringLiteral("A keret színe"));
    edit_bordercolor->setMaxLength(7);
    g->addWidget(new QLabel(QStringLiteral("Keret:"), page), 0, 0);
    g->addWidget(edit_grossness, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Keretszín:"), page), 1, 0);
    g->addWidget(edit_bordercolor, 1, 1, 1, 2);
    check_tablecolor1 = radio(page, "check_tablecolor1", QStringLiteral("Szín"));
    check_tablebackground = radio(page, "check_tablebackground", QStringLiteral("Kép"));
    check_tablecolor1->setChecked(true);
    // A local group, exclusive by default, for the choice between colour and picture as the
    // table's background.
    auto *grp = new QButtonGroup(page);
    grp->addButton(check_tablecolor1);
    grp->addButton(check_tablebackground);
    edit_tablecolor1 = field(page, "edit_tablecolor1", QStringLiteral("A táblázat hátterének színe"));
    edit_tablecolor1->setMaxLength(7);
    edit_tablebackground = field(page, "edit_tablebackground", QStringLiteral("A táblázat háttérképe"));
    auto *pictureButton = new QToolButton(page);
    pictureButton->setObjectName(QStringLiteral("button_tablebackground"));
    pictureButton->setText(QStringLiteral("..."));
    pictureButton->setToolTip(QStringLiteral("A háttérkép tallózása"));
    connect(pictureButton, &QToolButton::clicked, this, &TablePanel::chooseTablePicture);
    g->addWidget(new QLabel(QStringLiteral("A táblázat háttere:"), page), 2, 0, 1, 3);
    g->addWidget(check_tablecolor1, 3, 0);
    g->addWidget(edit_tablecolor1, 3, 1, 1, 2);
    g->addWidget(check_tablebackground, 4, 0);
    g->addWidget(edit_tablebackground, 4, 1);
    g->addWidget(pictureButton, 4, 2);
    check_tableheader = new QCheckBox(QStringLiteral("Az első sor &fejlécsor (TH cellák)"), page);
    check_tableheader->setObjectName(QStringLiteral("check_tableheader"));
    check_tableheader->setAccessibleName(QStringLiteral("Az első sor fejlécsor"));
    check_tableheader->setToolTip(QStringLiteral("Az első sor cellái fejléccellák (<TH>) lesznek"));
    g->addWidget(check_tableheader, 5, 0, 1, 3);
    edit_tablecaption = field(page, "edit_tablecaption", QStringLiteral("A táblázat felirata (<Caption>)"));
    edit_tablecaption->setAccessibleName(QStringLiteral("Táblázatfelirat"));
    auto *lc = new QLabel(QStringLiteral("Fel&irat:"), page);
    lc->setBuddy(edit_tablecaption);
    g->addWidget(lc, 6, 0);
    g->addWidget(edit_tablecaption, 6, 1, 1, 2);
    g->setRowStretch(7, 1);
    return page;
}

void TablePanel::buildMenu()
{
    pMenuTablazat = new QMenu(this);
    pMenuTablazat->setObjectName(QStringLiteral("pMenuTablazat"));
    // Captions in Part order: item i of each submenu runs Part(i), so these three must follow
    // Part's values 0..2.
    const QString parts[] = {QStringLiteral("Csak szöveg"), QStringLiteral("Csak formátum"),
                             QStringLiteral("Mindketto")};
    auto sub = [&](const QString &caption, const char *name, std::function<void(Part)> run) {
        QMenu *m = pMenuTablazat->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        // run is copied into each item's lambda because the std::function argument ends with sub.
        for (int i = 0; i < 3; ++i)
            m->addAction(parts[i], this, [run, i] { run(Part(i)); });
    };
    sub(QStringLiteral("Másolás"), "mCellaMasol", [this](Part p) { copyCell(p); });
    sub(QStringLiteral("Kivágás"), "mCellaKivag", [this](Part p) { copyCell(p, true); });
    sub(QStringLiteral("Törés"), "mCellaTorol", [this](Part p) { clearCells(p); });
    // Paste is kept as a member so its enabled state can be set before each showing.
    mCellaBeszur = pMenuTablazat->addAction(QStringLiteral("Beszúrás"), this, &TablePanel::pasteCells);
    mCellaBeszur->setObjectName(QStringLiteral("mCellaBeszur"));
    pMenuTablazat->addSeparator();
    pMenuTablazat->addAction(QStringLiteral("Cellaszín"), this, [this] {
        check_cellcolor->setChecked(true);
        SegedCellabaIr();
    });
    pMenuTablazat->addAction(QStringLiteral("Méret"), this, [this] { goToPage(PageSize); });
    pMenuTablazat->addAction(QStringLiteral("Igazítás"), this, [this] { goToPage(PageAlign); });
    pMenuTablazat->addAction(QStringLiteral("Keret"), this, [this] { goToPage(PageOther); });
    // Paste is enabled only while the clipboard holds something, checked each time the menu opens.
    connect(pMenuTablazat, &QMenu::aboutToShow, this, [this] { mCellaBeszur->setEnabled(!clipboardEmpty()); });
    // The same menu pops up at the click point over the preview, the cell editor and the pages.
    for (QWidget *w : {static_cast<QWidget *>(table_preview), static_cast<QWidget *>(sCella),
                       static_cast<QWidget *>(m_pages)}) {
        // The tab widget gets its policy here; the other two already had it from buildUi.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { pMenuTablazat->popup(w->mapToGlobal(p)); });
    }
}

} // namespace kalamo
