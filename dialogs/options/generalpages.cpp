// The options pages "Általános", "Indítás", "Hálózat", "Felület",
// "Eszköztárak", "Összetevők" and "Állománykezelő".
#include "dialogs/options/optionspanel.h"
#include "dialogs/options/optionwidgets.h"

#include "core/documentmanager.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kalamo {

using namespace optionwidgets;

namespace {
// The confirmation of a list command: its hint and the question, asked only
// with the warning option on.
bool confirmed(const QString &hint)
{
    // With the OptAlert option off, every list command runs without asking.
    if (!Settings::instance().options().OKB(OptAlert))
        return true;
    // The question quotes the hint, which callers pass as the button's tooltip. Only Yes confirms;
    // No or closing the box returns false.
    return MsgBox::question(QLatin1Char('"') + hint + QStringLiteral("\"\r\n\r\n") +
                                QStringLiteral("Valóban végre kívánod hajtani a műveletet?"),
                            MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) == MsgBox::Yes;
}
} // namespace

// The page only creates named checkboxes and connects no signals, so nothing here reacts to them
// while the dialog is open.
QWidget *OptionsPanel::makeGeneralPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page86"), &l);
    check(p, "chk_opt1", QStringLiteral("Figyelmeztető ablakok megjelenítése (Ajánlott)"));
    check(p, "chk_opt3", QStringLiteral("A tallózó ablakok kiindulási helye idomul"));
    check(p, "chk_opt4", QStringLiteral("Tesztnézet idejére a Bal eszköztár elrejtése"));
    // Kept only to attach the tooltip.
    QCheckBox *shell = check(p, "chk_opt5", QStringLiteral("Programregisztráció az Windows Intéző helyi menüjébe"));
    shell->setToolTip(QStringLiteral("A program felvétele az asztal „Megnyitás ezzel” listájába (a mentéskor)"));
    check(p, "chk_opt6", QStringLiteral("Az Internetes oldalak a programon belül jelenjenek meg"));
    check(p, "chk_opt17", QStringLiteral("Az Internet Explorer menüjének engedélyezése"));
    l->addStretch();
    return p;
}

QWidget *OptionsPanel::makeStartPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page41"), &l);
    check(p, "chk_opt2", QStringLiteral("Tippek megjelenítése indításkor"));
    auto *g = new QGroupBox(QStringLiteral("Kiinduló munkakörnyezet"), p);
    g->setObjectName(QStringLiteral("grp_opt_start"));
    auto *gl = new QVBoxLayout(g);
    // The order of the five entries fixes their combo indexes, 0 to 4.
    gl->addWidget(combo(g, "lst_opt1",
                        {QStringLiteral("A legutoljára betöltött állományokkal"), QStringLiteral("Csak egy új HTML sablonnal"),
                         QStringLiteral("Csak egy új PHP sablonnal"), QStringLiteral("Csak egy üres állománnyal"),
                         QStringLiteral("Üresen, alap képernyővel")}));
    l->addWidget(g);
    l->addStretch();
    return p;
}

QWidget *OptionsPanel::makeNetworkPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page96"), &l);
    auto *form = new QFormLayout;
    QLineEdit *timeout = edit(p, "edtopt11");
    makeNumberField(timeout, 1, true);
    timeout->setMaximumWidth(80);
    form->addRow(QStringLiteral("Próbálkozási idő a szerverekhez (másodpercben):"), timeout);
    l->addLayout(form);
    l->addStretch();
    return p;
}

QWidget *OptionsPanel::makeSurfacePage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page91"), &l);
    auto *g = new QGroupBox(QStringLiteral("Állomány-hivatkozások (Újranyitás menü)"), p);
    auto *gl = new QVBoxLayout(g);
    auto *countRow = new QHBoxLayout;
    QLineEdit *count = edit(g, "edt_opt5");
    makeNumberField(count, 0, true);
    count->setMaximumWidth(60);
    countRow->addWidget(count);
    countRow->addWidget(new QLabel(QStringLiteral("db állomány-hivatkozást tároljunk el maximálisan"), g));
    countRow->addStretch();
    gl->addLayout(countRow);
    // Kept as a member so the clear and tidy handlers can update it. Wrapping is off, so each
    // recent-file entry stays on one line.
    m_recent = new QPlainTextEdit(g);
    m_recent->setObjectName(QStringLiteral("memo_recent"));
    m_recent->setLineWrapMode(QPlainTextEdit::NoWrap);
    gl->addWidget(m_recent, 1);
    auto *clear = new QPushButton(QStringLiteral("Lista törlése"), g);
    clear->setObjectName(QStringLiteral("btn_recentclear"));
    clear->setToolTip(QStringLiteral("Az összes állomány-hivatkozás törlése (A menüpont kipucolása)"));
    auto *tidy = new QPushButton(QStringLiteral("Lista karbantartása"), g);
    tidy->setObjectName(QStringLiteral("btn_recenttidy"));
    tidy->setToolTip(QStringLiteral("A nem található állomány-hivatkozások törlése"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addWidget(tidy);
    buttons->addStretch();
    gl->addLayout(buttons);
    l->addWidget(g, 1);
    // After confirmation, the Settings list and the memo are emptied at once, and
    // recentFilesChanged lets listeners of the document manager follow.
    connect(clear, &QPushButton::clicked, this, [this, clear] {
        if (!confirmed(clear->toolTip()))
            return;
        // The change goes straight into Settings::recentFiles; it does not wait for the options to
        // be saved.
        Settings::instance().recentFiles.clear();
        m_recent->clear();
        emit host().documents().recentFilesChanged();
    });
    connect(tidy, &QPushButton::clicked, this, [this, tidy] {
        if (!confirmed(tidy->toolTip()))
            return;
        QStringList &list = Settings::instance().recentFiles;
        // remove_if keeps the order of the remaining entries and drops every entry that does not
        // name an existing regular file, directories included.
        list.erase(std::remove_if(list.begin(), list.end(), [](const QString &f) { return !QFileInfo(f).isFile(); }),
                   list.end());
        // The memo is rewritten from the tidied list, one path per line, so any edits typed into
        // it are replaced.
        m_recent->setPlainText(list.join(QLatin1Char('\n')));
        emit host().documents().recentFilesChanged();
    });
    return p;
}

// An explanatory label only; this page holds no settings controls.
QWidget *OptionsPanel::makeToolbarsPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page92"), &l);
    auto *hint = new QLabel(QStringLiteral("Az eszköztárak a Nézet menü Eszköztárak pontjában kapcsolhatók be és ki; "
                                           "elrendezésüket a munkakörnyezet menti."),
                            p);
    hint->setWordWrap(true);
    l->addWidget(hint);
    l->addStretch();
    return p;
}

QWidget *OptionsPanel::makeComponentsPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page67"), &l);
    auto *hint = new QLabel(QStringLiteral("A program összetevőinek beállításai az alpontokban találhatók."), p);
    hint->setWordWrap(true);
    l->addWidget(hint);
    l->addStretch();
    return p;
}

// Like the general page, this one only creates named checkboxes and connects no signals.
QWidget *OptionsPanel::makeFileManagerPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *p = page(QStringLiteral("page98"), &l);
    check(p, "chk_opt20", QStringLiteral("Útvonalak tárolása"));
    check(p, "chk_opt21", QStringLiteral("Aktuális látszódik"));
    check(p, "chk_opt22", QStringLiteral("Automatikus frissítés"));
    check(p, "chk_opt23", QStringLiteral("Komoly műveleteknél megerősítés"));
    l->addStretch();
    return p;
}

} // namespace kalamo
