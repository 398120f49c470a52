// The options pages "Szerkesztő", "Színek", "Margó", "Tagfelismerés",
// "Kódsablonok" and "Szóellenőrzés", and the shared preview editor.
#include "dialogs/options/optionspanel.h"
#include "dialogs/options/optionwidgets.h"

#include "core/documentmanager.h"
#include "core/editordisplay.h"
#include "core/highlightconfig.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/panels/previewcolours.h"
#include "editing/spell/spellservice.h"
#include "platform/programdir.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

namespace kalamo {

using namespace optionwidgets;

namespace {

// Blank or whitespace-only text gives an invalid colour. Other text goes through
// Settings::htmlColourValue, then colourFromValue, and may still come out invalid, so callers test
// isValid.
QColor fieldColour(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return colourFromValue(Settings::htmlColourValue(t));
}

void swatch(QPushButton *b, const QColor &c)
{
    // An invalid colour clears the style sheet, so the button returns to its normal look instead
    // of keeping an earlier swatch.
    b->setStyleSheet(c.isValid() ? QStringLiteral("background-color: %1").arg(c.name()) : QString());
}

// A row of a colour field with its button and caption.
QWidget *colourRow(QWidget *parent, int number, const QString &caption, QWidget **fieldOut = nullptr)
{
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, row));
    // The field's own button is laid out right after it. fieldOut hands the field back so a caller
    // can wire its enabled state and edits.
    auto *f = new ColourField(number, row);
    f->setMaximumWidth(80);
    l->addWidget(f);
    l->addWidget(f->button());
    l->addStretch();
    if (fieldOut)
        *fieldOut = f;
    return row;
}

void openFolder(const QString &folder)
{
    // mkpath also succeeds for a folder that already exists. The error names the folder when it
    // cannot be created or the desktop service cannot open it.
    if (!QDir().mkpath(folder) || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        MsgBox::error(QStringLiteral("A következő könyvtár nem található, illetve nem hozható létre:") +
                      QStringLiteral("\r\n") + folder);
}

void openInTab(TfBeker &host, const QString &path)
{
    // Only an existing regular file is opened; a missing path or a directory gets the information
    // message instead.
    if (!QFileInfo(path).isFile()) {
        MsgBox::info(QStringLiteral("Az állomány(ok) nem található(ak) a következő helyen:") + QStringLiteral("\r\n") +
                     path);
        return;
    }
    // Only the path of the OpenRequest is set; its other members stay at their defaults for
    // UjBetolt.
    OpenRequest r;
    r.path = path;
    host.documents().UjBetolt(r);
}

} // namespace

QWidget *OptionsPanel::makeEditorPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page84"), &l);
    check(p, "chk_opt8", QStringLiteral("Hosszú sorok tördelése"));
    check(p, "chk_opt9", QStringLiteral("Dinamikus HTML kódbeszúrás listából (HTML)"));
    check(p, "chk_opt11", QStringLiteral("Visszavonások csoportosítása"));
    // Kept because its toggle enables the common background field and repaints both the preview
    // and the attribute group.
    QCheckBox *common = check(p, "chk_opt19", QStringLiteral("Egységes háttérszín használata"));
    QWidget *bg = nullptr;
    // bg receives the field created with number 10, so that it can be tied to chk_opt19 below.
    l->addWidget(colourRow(p, 10, QStringLiteral("Minden dokumentum egységes háttérszíne:"), &bg));
    l->addWidget(colourRow(p, 12, QStringLiteral("betűszíne:")));
    QGroupBox *colouring = checkGroup(p, "grp_opt9", QStringLiteral("A szövegek kiemelése színekkel"));
    auto *cl = new QVBoxLayout(colouring);
    auto *hint = new QLabel(QStringLiteral("A kiemelés színeit a Színek lapon lehet beállítani."), colouring);
    hint->setWordWrap(true);
    cl->addWidget(hint);
    l->addWidget(colouring);

    auto *fontBox = new QGroupBox(QStringLiteral("A szerkesztő betűtípusa"), p);
    auto *fl = new QHBoxLayout(fontBox);
    auto *sample = new QLabel(fontBox);
    sample->setObjectName(QStringLiteral("lblopt1"));
    sample->setMinimumWidth(200);
    fl->addWidget(sample, 1);
    auto *modify = new QPushButton(QStringLiteral("Módosítás"), fontBox);
    modify->setObjectName(QStringLiteral("btnmodify04"));
    fl->addWidget(modify);
    l->addWidget(fontBox);
    connect(modify, &QPushButton::clicked, this, &OptionsPanel::chooseFont);

    auto *undoRow = new QHBoxLayout;
    QLineEdit *undo = edit(p, "edt_opt1");
    makeNumberField(undo, 0, false);
    undo->setMaximumWidth(80);
    undoRow->addWidget(undo);
    undoRow->addWidget(new QLabel(QStringLiteral("darab visszavonási lehetőség"), p));
    undoRow->addStretch();
    l->addLayout(undoRow);
    l->addStretch();
    // While the common background is on, refreshAttributeGroup shows that colour on the attribute
    // background button and disables the button, so the group is refreshed together with the
    // preview.
    connect(common, &QCheckBox::toggled, this, [this, bg](bool on) {
        setFieldEnabled(bg, on);
        refreshPreview();
        refreshAttributeGroup();
    });
    // The cast relies on ColourField being a QLineEdit. Each edit of the common colour repaints
    // the preview at once.
    connect(qobject_cast<QLineEdit *>(bg), &QLineEdit::textChanged, this, [this] { refreshPreview(); });
    return p;
}

QWidget *OptionsPanel::makeColoursPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page88"), &l);
    // Nothing is put into this margin-free holder here; it takes the page's spare height above the
    // attribute group.
    m_previewHomeColours = new QWidget(p);
    auto *home = new QVBoxLayout(m_previewHomeColours);
    home->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_previewHomeColours, 1);
    m_attrGroup = new QGroupBox(QStringLiteral("Beállítások"), p);
    m_attrGroup->setObjectName(QStringLiteral("grp_attr"));
    auto *al = new QGridLayout(m_attrGroup);
    // Index i stands for bit 1 << i of SchemeEntry::style: chk_bold is 1, chk_italic 2,
    // chk_underline 4 and chk_strike 8. refreshAttributeGroup and applyAttributeControls use the
    // same mapping.
    const char *names[4] = {"chk_bold", "chk_italic", "chk_underline", "chk_strike"};
    const QString captions[4] = {QStringLiteral("Félkövér"), QStringLiteral("Dőlt"), QStringLiteral("Aláhúzott"),
                                 QStringLiteral("Áthúzott")};
    for (int i = 0; i < 4; ++i) {
        m_attrStyle[i] = new QCheckBox(captions[i], m_attrGroup);
        m_attrStyle[i]->setObjectName(QString::fromLatin1(names[i]));
        al->addWidget(m_attrStyle[i], 0, i);
        // toggled also fires when refreshAttributeGroup sets the boxes; m_filling keeps those
        // calls from writing back into the scheme.
        connect(m_attrStyle[i], &QCheckBox::toggled, this, [this] { applyAttributeControls(); });
    }
    m_attrFore = new QPushButton(QStringLiteral("Betűszín..."), m_attrGroup);
    m_attrFore->setObjectName(QStringLiteral("btn_attrfore"));
    m_attrBack = new QPushButton(QStringLiteral("Háttérszín..."), m_attrGroup);
    m_attrBack->setObjectName(QStringLiteral("btn_attrback"));
    al->addWidget(m_attrFore, 1, 0, 1, 2);
    al->addWidget(m_attrBack, 1, 2, 1, 2);
    l->addWidget(m_attrGroup);
    // Edits a copy of the working scheme and hands it back whole through setWorkingScheme. Nothing
    // changes when no attribute is chosen or the chooser returns no colour. An invalid current
    // colour opens the chooser at white.
    const auto pickColour = [this](bool foreground) {
        if (m_attribute < 0)
            return;
        ColourScheme scheme = display().schemeCopies().working;
        QColor &c = foreground ? scheme[m_attribute].foreground : scheme[m_attribute].background;
        if (std::optional<QColor> chosen = ColourField::chooser(c.isValid() ? c : QColor(Qt::white), this)) {
            c = *chosen;
            display().setWorkingScheme(scheme);
            refreshAttributeGroup();
            refreshPreview();
        }
    };
    connect(m_attrFore, &QPushButton::clicked, this, [pickColour] { pickColour(true); });
    connect(m_attrBack, &QPushButton::clicked, this, [pickColour] { pickColour(false); });
    // m_preview is used here, so it must already exist when this page is built. Moving the caret
    // in the enabled preview turns line and index into a document position and picks the attribute
    // found there.
    connect(m_preview, &QsciScintilla::cursorPositionChanged, this, [this](int line, int index) {
        if (m_preview->isEnabled())
            chooseAttributeAt(int(m_preview->positionFromLineIndex(line, index)));
    });
    return p;
}

void OptionsPanel::chooseAttributeAt(int pos)
{
    QString word;
    // A negative result means no attribute lies at pos; the group is then disabled and gets its
    // generic title.
    m_attribute = colourAttributeAt(colourPreviewText(), pos, &word);
    refreshAttributeGroup();
    // refreshAttributeGroup sets the title only when no attribute is chosen, so the word-specific
    // title is applied here, after it.
    if (m_attribute >= 0)
        m_attrGroup->setTitle(colourGroupCaption(word, m_attribute));
}

void OptionsPanel::refreshAttributeGroup()
{
    // m_attrGroup is null until makeColoursPage has run, so toggles on the editor page can call
    // this earlier without effect.
    if (!m_attrGroup)
        return;
    const bool on = m_attribute >= 0;
    m_attrGroup->setEnabled(on);
    // m_filling brackets the programmatic setChecked calls, so applyAttributeControls ignores the
    // toggles they cause.
    m_filling = true;
    if (!on) {
        m_attrGroup->setTitle(QStringLiteral("Beállítások"));
        for (QCheckBox *c : m_attrStyle)
            c->setChecked(false);
        swatch(m_attrFore, {});
        swatch(m_attrBack, {});
    } else {
        const SchemeEntry &e = display().schemeCopies().working[m_attribute];
        for (int i = 0; i < 4; ++i)
            m_attrStyle[i]->setChecked(e.style & (1 << i));
        swatch(m_attrFore, e.foreground);
        // With the common background the attribute's own is neither shown nor edited.
        auto *common = findChild<QCheckBox *>(QStringLiteral("chk_opt19"));
        // chk_opt19 and edtcolor10 are looked up by object name, so a missing editor page reads as
        // common background off.
        const bool commonOn = common && common->isChecked();
        m_attrBack->setEnabled(!commonOn);
        auto *bg = findChild<QLineEdit *>(QStringLiteral("edtcolor10"));
        // With the common background on, the background swatch shows the common field's colour,
        // which is none for a blank field, instead of the attribute's own.
        swatch(m_attrBack, commonOn && bg ? fieldColour(bg->text()) : e.background);
    }
    m_filling = false;
}

void OptionsPanel::applyAttributeControls()
{
    // Leaves the scheme alone while controls are being filled or when no attribute is chosen.
    if (m_filling || m_attribute < 0)
        return;
    ColourScheme scheme = display().schemeCopies().working;
    // Rebuilds the style from the four boxes: italic plus strike gives 2 | 8 = 10. Only the style
    // is replaced; the attribute's colours stay as they were.
    int style = 0;
    for (int i = 0; i < 4; ++i)
        if (m_attrStyle[i]->isChecked())
            style |= 1 << i;
    scheme[m_attribute].style = style;
    display().setWorkingScheme(scheme);
    refreshPreview();
}

void OptionsPanel::refreshPreview()
{
    // Controls are found by object name among all pages. A widget that does not exist reads as
    // unchecked or empty, so the preview can be refreshed before every page is built.
    const auto checked = [this](const char *name) {
        auto *b = findChild<QAbstractButton *>(QString::fromLatin1(name));
        auto *g = findChild<QGroupBox *>(QString::fromLatin1(name));
        // Accepts either a button or a checkable group box, as grp_opt2 is a group.
        return b ? b->isChecked() : g ? g->isChecked() : false;
    };
    const auto text = [this](const char *name) {
        auto *e = findChild<QLineEdit *>(QString::fromLatin1(name));
        return e ? e->text() : QString();
    };
    // The uniform background: the field, or the stored value when it is
    // empty.  Without it the editor's own background and the attributes' own.
    const Settings &settings = Settings::instance();
    const bool uniform = checked("chk_opt19");
    QColor background;
    // With the uniform background on, a blank field falls back to the stored common background
    // option. If that still converts to no valid colour, the code below takes over.
    if (uniform) {
        QString value = text("edtcolor10");
        if (value.trimmed().isEmpty())
            value = settings.options().OKS(OptCommonBackgroundColour);
        background = fieldColour(value);
    }
    // Reached when uniform is off or its value gave no valid colour. The editor background setting
    // is used next, and black is the last resort.
    if (!background.isValid()) {
        background = colourFromValue(settings.editorBackground);
        if (!background.isValid())
            background = Qt::black;
    }
    const ColourScheme &scheme = display().schemeCopies().working;
    // The editor font's sample is shown as the editor will show it.
    if (auto *sample = findChild<QLabel *>(QStringLiteral("lblopt1")))
        showInColours(sample, scheme[AttrText].foreground, background);
    // Returns only after the sample label has been painted, so that label still follows the
    // colours when there is no preview.
    if (!m_preview)
        return;
    if (QsciLexer *lexer = m_preview->lexer()) {
        // The paper is first set for every lexer style and for the default style. Per-attribute
        // backgrounds then override it only when uniform is off and that attribute's colour is
        // valid, with the lexer style number equal to the attribute index.
        lexer->setPaper(background, -1);
        lexer->setPaper(background, QsciScintillaBase::STYLE_DEFAULT);
        if (!uniform)
            for (int i = 0; i < SchemeAttributeCount; ++i)
                if (scheme[i].background.isValid())
                    lexer->setPaper(scheme[i].background, i);
    }
    m_preview->setPaper(background);
    MarginConfig m;
    m.visible = checked("grp_opt2");
    m.lineNumbers = checked("chk_opt10");
    m.fromZero = checked("chk_opt12");
    m.leadingZeros = checked("chk_opt13");
    // A digit count that is empty or unreadable falls back to 2. A blank margin colour field
    // yields an invalid colour, which is passed to applyMargin as it is.
    m.digits = countValue(text("edtopt1")).value_or(2);
    m.colour = fieldColour(text("edtcolor7"));
    applyMargin(m_preview, m);
}

QWidget *OptionsPanel::makeMarginPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page89"), &l);
    QGroupBox *g = checkGroup(p, "grp_opt2", QStringLiteral("Margó megjelenítése"));
    auto *gl = new QVBoxLayout(g);
    check(g, "chk_opt10", QStringLiteral("Sorszámozás megjelenítése"));
    check(g, "chk_opt12", QStringLiteral("Első sor a 0. sorszámú"));
    check(g, "chk_opt13", QStringLiteral("Vezető nullák megjelenítése"));
    auto *form = new QFormLayout;
    QLineEdit *digits = edit(g, "edtopt1");
    digits->setMaximumWidth(60);
    makeNumberField(digits, 1, false);
    form->addRow(QStringLiteral("Számjegyek száma:"), digits);
    gl->addLayout(form);
    gl->addWidget(colourRow(g, 7, QStringLiteral("Háttérszín:")));
    l->addWidget(g);
    // Like the colours page holder, this one stays empty here and takes the remaining height under
    // the margin group.
    m_previewHomeMargin = new QWidget(p);
    auto *home = new QVBoxLayout(m_previewHomeMargin);
    home->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_previewHomeMargin, 1);
    // The preview follows the controls at once.
    connect(g, &QGroupBox::toggled, this, [this] { refreshPreview(); });
    // The three checkboxes are found inside the group by the names check() gave them above, so
    // each toggle repaints the preview.
    for (const char *name : {"chk_opt10", "chk_opt12", "chk_opt13"})
        connect(g->findChild<QCheckBox *>(QString::fromLatin1(name)), &QCheckBox::toggled, this,
                [this] { refreshPreview(); });
    connect(digits, &QLineEdit::textChanged, this, [this] { refreshPreview(); });
    // The margin colour field is found inside the group by object name; edits to it repaint the
    // preview.
    connect(g->findChild<QLineEdit *>(QStringLiteral("edtcolor7")), &QLineEdit::textChanged, this,
            [this] { refreshPreview(); });
    return p;
}

QWidget *OptionsPanel::makeTagPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page90"), &l);
    check(p, "chk_opt14", QStringLiteral("Intelligens TAG felismerés kijelöléskor"));
    check(p, "chk_opt15", QStringLiteral("Biztonságos TAG módosítás (nem ajánlott)"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Gyorsbillentyű:"),
                 combo(p, "lst_opt4", {QStringLiteral("A numerikus 5-ös"), QStringLiteral("Shift+Ctrl+5")}));
    l->addLayout(form);
    l->addStretch();
    return p;
}

QWidget *OptionsPanel::makeTemplatesPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page85"), &l);
    QGroupBox *g = checkGroup(p, "grp_opt13", QStringLiteral("Kódszó automatikus cseréje a kódra"));
    auto *gl = new QHBoxLayout(g);
    QLineEdit *delimiter = edit(g, "edt_opt2");
    // The delimiter is held to one character.
    delimiter->setMaxLength(1);
    delimiter->setMaximumWidth(40);
    gl->addWidget(delimiter);
    gl->addWidget(new QLabel(QStringLiteral("legyen a határoló karakter"), g));
    gl->addStretch();
    l->addWidget(g);
    auto *form = new QFormLayout;
    QComboBox *sets = combo(p, "lst_opt5", {});
    form->addRow(QStringLiteral("Szerkesztendő kódsablon:"), sets);
    l->addLayout(form);
    auto *folder = new QPushButton(QStringLiteral("Sablonkönyvtár (Patterns) megnyitása"), p);
    folder->setObjectName(QStringLiteral("btn_opttemp2"));
    l->addWidget(folder);
    auto *memo = new QLabel(QStringLiteral("Egy sablonállomány (Patterns/<típus>.cde) soronként egy kódszót tartalmaz,\n"
                                           "az azt követő, \"=\" jellel kezdődő sorok a kódszó helyére kerülő kódot."),
                            p);
    memo->setObjectName(QStringLiteral("memo_opt1"));
    memo->setWordWrap(true);
    l->addWidget(memo);
    l->addStretch();
    // Lists the *.cde files of the Patterns folder by complete base name, sorted by name, with
    // nothing selected. The combo is disabled when the folder has none. Signals are blocked so
    // that clearing and refilling raise no index changes.
    const auto fill = [sets] {
        sets->blockSignals(true);
        sets->clear();
        const QDir dir(ProgramDir::file(QStringLiteral("Patterns")));
        for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("*.cde")}, QDir::Files, QDir::Name))
            sets->addItem(f.completeBaseName());
        sets->setCurrentIndex(-1);
        sets->setEnabled(sets->count() > 0);
        sets->blockSignals(false);
    };
    fill();
    // The list is refilled whenever another options page is chosen, so files added in the meantime
    // appear. The combo is the context object, so the connection ends with it.
    connect(m_pages, &QListWidget::currentRowChanged, sets, [fill] { fill(); });
    // activated fires only on a user choice. The file path is rebuilt from the item text, so
    // "html" opens Patterns/html.cde.
    connect(sets, &QComboBox::activated, this, [this, sets](int i) {
        openInTab(host(), ProgramDir::file(QStringLiteral("Patterns/") + sets->itemText(i) + QStringLiteral(".cde")));
    });
    // openFolder creates the folder first if it is missing.
    connect(folder, &QPushButton::clicked, this, [] { openFolder(ProgramDir::file(QStringLiteral("Patterns"))); });
    return p;
}

QWidget *OptionsPanel::makeSpellPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page94"), &l);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Saját szótár megnyitása:"), p));
    QComboBox *lists = combo(p, "lst_opt6", {});
    row->addWidget(lists, 1);
    auto *refresh = new QPushButton(QStringLiteral("Frissítés"), p);
    refresh->setObjectName(QStringLiteral("btn_optspell1"));
    row->addWidget(refresh);
    l->addLayout(row);
    check(p, "chk_opt24", QStringLiteral("Helyesírási hibák aláhúzása gépelés közben"));
    auto *more = new QPushButton(QStringLiteral("További nyelvi beállítások"), p);
    more->setObjectName(QStringLiteral("btn_optspell2"));
    auto *folder = new QPushButton(QStringLiteral("Szótárkönyvtár (Dict) megnyitása"), p);
    folder->setObjectName(QStringLiteral("btn_optspell3"));
    l->addWidget(more);
    l->addWidget(folder);
    l->addStretch();
    // Fills the list like the template list, with *.cus files from the dict folder, but without
    // blocking signals or disabling the combo. It is refilled only by the refresh button.
    const auto fill = [lists] {
        lists->clear();
        const QDir dir(ProgramDir::file(QStringLiteral("dict")));
        for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("*.cus")}, QDir::Files, QDir::Name))
            lists->addItem(f.completeBaseName());
        lists->setCurrentIndex(-1);
    };
    fill();
    connect(refresh, &QPushButton::clicked, this, fill);
    connect(lists, &QComboBox::activated, this, [this, lists](int i) {
        // The list in memory goes to its file first, so the tab shows it all.
        SpellService::instance().savePersonal();
        openInTab(host(), ProgramDir::file(QStringLiteral("dict/") + lists->itemText(i) + QStringLiteral(".cus")));
    });
    // The spellSettings flag is raised before cancel(), so the flag is already set when the panel
    // closes.
    connect(more, &QPushButton::clicked, this, [this] {
        requestFlags().spellSettings = true;
        cancel();
    });
    // Uses the same dict folder the list is read from, and creates it when missing.
    connect(folder, &QPushButton::clicked, this, [] { openFolder(ProgramDir::file(QStringLiteral("dict"))); });
    return p;
}

} // namespace kalamo
