#include "dialogs/wizards/newpagepanel.h"

#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/profilefile.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"
#include "editing/characters.h"
#include "varnel/varnel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {
const QString kSection = QStringLiteral("New_Html");

QString homePage()
{
    return QString::fromUtf8(D_ProgramWebPage(nullptr));
}
} // namespace

HostPanel *makeNewPagePanel(TfBeker &host)
{
    return new NewPagePanel(host);
}

NewPagePanel::NewPagePanel(TfBeker &host)
    : WizardPanel(host, QStringLiteral("pTunder"), QStringLiteral("lst_newproject"))
{
    // Where the page goes.
    auto *place = new QGroupBox(QStringLiteral(" A dokumentum helye és fizikai neve "), this);
    m_name = new QLineEdit(place);
    m_name->setObjectName(QStringLiteral("edt_newname"));
    siteList()->setParent(place);
    auto *pl = new QGridLayout(place);
    pl->addWidget(fieldLabel(QStringLiteral("lbl_newproject"), QStringLiteral("&Létrehozás ezen a webhelyen:"), siteList(), place), 0, 0);
    pl->addWidget(siteList(), 0, 1);
    pl->addWidget(fieldLabel(QStringLiteral("lbl_newname"), QStringLiteral("Állomány&név.kiterjesztés:"), m_name, place), 1, 0);
    pl->addWidget(m_name, 1, 1);
    pl->setColumnStretch(1, 1);

    // The head.
    auto *head = new QGroupBox(QStringLiteral("Fejléc adatai a böngésző számára"), this);
    head->setObjectName(QStringLiteral("grp_head_1"));
    const auto check = [head](const char *name, const char *caption, bool on) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), head);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        return c;
    };
    m_titleOn = check("chk_newtitle", "A weblap &címe:", true);
    m_title = new QLineEdit(head);
    m_title->setObjectName(QStringLiteral("edt_newtitle"));
    m_charsetOn = check("chk_newcharset", "&Betűkészlete:", true);
    m_charset = new QComboBox(head);
    m_charset->setObjectName(QStringLiteral("edt_newcharset"));
    m_charset->setEditable(true);
    m_charset->addItems(charsetEntries());
    m_charset->setCurrentIndex(-1);
    m_charset->setEditText(QStringLiteral("utf-8"));
    m_descriptionOn = check("chk_newdescription", "&Leírása:", false);
    m_description = new QPlainTextEdit(head);
    m_description->setObjectName(QStringLiteral("edt_newdescription"));
    m_description->setMaximumHeight(40);
    m_keywordsOn = check("chk_newkeyword", "&Kulcsszavak:", false);
    m_keywords = new QLineEdit(head);
    m_keywords->setObjectName(QStringLiteral("edt_newkeyword"));
    m_otherOn = check("chknewothermeta", "E&gyéb:", false);
    m_other = new QPlainTextEdit(head);
    m_other->setObjectName(QStringLiteral("edt_newnotes"));
    m_other->setPlainText(defaultOtherMeta().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_other->setMaximumHeight(56);
    auto *hl = new QGridLayout(head);
    hl->addWidget(m_titleOn, 0, 0);
    hl->addWidget(m_title, 0, 1);
    hl->addWidget(m_charsetOn, 1, 0);
    hl->addWidget(m_charset, 1, 1);
    hl->addWidget(m_descriptionOn, 2, 0, Qt::AlignTop);
    hl->addWidget(m_description, 2, 1);
    hl->addWidget(m_keywordsOn, 3, 0);
    hl->addWidget(m_keywords, 3, 1);
    hl->addWidget(m_otherOn, 4, 0, Qt::AlignTop);
    hl->addWidget(m_other, 4, 1);
    hl->setColumnStretch(1, 1);

    // The body colours and background (as in the body dialog).
    auto *colours = new QGroupBox(QStringLiteral(" A dokumentumtörzs színértékeinek alapértékei "), this);
    colours->setObjectName(QStringLiteral("grp_body_1"));
    m_colourChoice = new QRadioButton(QStringLiteral("&Háttérszín:"), colours);
    m_colourChoice->setObjectName(QStringLiteral("chk_newbgcolor"));
    m_imageChoice = new QRadioButton(QStringLiteral("Háttér&kép:"), colours);
    m_imageChoice->setObjectName(QStringLiteral("chk_newbg"));
    auto *bgGroup = new QButtonGroup(this);
    bgGroup->addButton(m_colourChoice);
    bgGroup->addButton(m_imageChoice);
    m_colourChoice->setChecked(true);
    for (int i = 0; i < 5; ++i) {
        m_c[i] = new ColourField(i + 2, colours);
        m_c[i]->clear();
    }
    m_image = new QLineEdit(colours);
    m_image->setObjectName(QStringLiteral("edt_newbg"));
    auto *imageButton = new QPushButton(QStringLiteral("..."), colours);
    imageButton->setObjectName(QStringLiteral("btn_newbg"));
    imageButton->setToolTip(QStringLiteral("Háttérkép kiválasztása"));
    m_fixed = new QRadioButton(QStringLiteral("F&ix"), colours);
    m_fixed->setObjectName(QStringLiteral("chk_newbg2"));
    m_scroll = new QRadioButton(QStringLiteral("Gö&rgő"), colours);
    m_scroll->setObjectName(QStringLiteral("chk_newbg1"));
    auto *fixGroup = new QButtonGroup(this);
    fixGroup->addButton(m_fixed);
    fixGroup->addButton(m_scroll);
    m_scroll->setChecked(true);
    m_otherBody = new QLineEdit(colours);
    m_otherBody->setObjectName(QStringLiteral("edt_newotherbody"));
    auto *cg = new QGridLayout(colours);
    cg->addWidget(m_colourChoice, 0, 0);
    cg->addWidget(m_c[0], 0, 1);
    cg->addWidget(m_c[0]->button(), 0, 2);
    cg->addWidget(m_imageChoice, 1, 0);
    auto *imageRow = new QHBoxLayout;
    imageRow->addWidget(m_image, 1);
    imageRow->addWidget(imageButton);
    imageRow->addWidget(m_fixed);
    imageRow->addWidget(m_scroll);
    cg->addLayout(imageRow, 1, 1, 1, 5);
    const char *const captions[4] = {"S&zövegszín:", "É&rintetlen link szín:", "É&ppen használt link:", "Has&znált link szín:"};
    for (int i = 0; i < 4; ++i) {
        const int row = 2 + i / 2, col = (i % 2) * 3;
        cg->addWidget(fieldLabel(QStringLiteral("lbl_newcolor%1").arg(i + 3), QString::fromUtf8(captions[i]), m_c[i + 1], colours),
                      row, col);
        cg->addWidget(m_c[i + 1], row, col + 1);
        cg->addWidget(m_c[i + 1]->button(), row, col + 2);
    }
    cg->addWidget(fieldLabel(QStringLiteral("lbl_newotherbody"), QStringLiteral("Egy&éb:"), m_otherBody, colours), 4, 0);
    cg->addWidget(m_otherBody, 4, 1, 1, 5);
    cg->setColumnStretch(1, 1);
    cg->setColumnStretch(4, 1);

    // The margins.
    auto *marginGroup = new QGroupBox(QStringLiteral(" Margók ( Netscape 4, MS IE 4.x felett ) "), this);
    marginGroup->setObjectName(QStringLiteral("grp_margin_1"));
    const char *const marginCaptions[4] = {"&Bal:", "&Fent:", ":&Jobb", "Le&nt:"};
    auto *mg = new QHBoxLayout(marginGroup);
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QLineEdit(marginGroup);
        m_margins[i]->setObjectName(QStringLiteral("edt_newmargin%1").arg(i + 1));
        m_margins[i]->setMaximumWidth(70);
        makeNumberField(m_margins[i], 0, true);
        mg->addWidget(fieldLabel(QStringLiteral("lbl_newmargin%1").arg(i + 1), QString::fromUtf8(marginCaptions[i]), m_margins[i],
                                 marginGroup));
        mg->addWidget(m_margins[i]);
    }
    mg->addStretch();
    m_save = new QCheckBox(QStringLiteral("Főbb beállítások &mentése"), this);
    m_save->setObjectName(QStringLiteral("chk_newsave"));
    m_save->setChecked(true);

    auto *clear = namedButton(QStringLiteral("btn_newclear"), this, QStringLiteral("&Alaphelyzet"));
    clear->setToolTip(QStringLiteral("Az összes begépelt adat törlése"));
    auto *test = namedButton(QStringLiteral("btn_newtest"), this, QStringLiteral("&Tesztnézet"));
    auto *create = namedButton(QStringLiteral("btncreate03"), this, QStringLiteral("Kés&zít"));
    auto *cancelButton = namedButton(QStringLiteral("btncancel07"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(place);
    layout->addWidget(head);
    layout->addWidget(colours);
    layout->addWidget(marginGroup);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_save);
    bottom->addStretch();
    bottom->addWidget(clear);
    bottom->addWidget(test);
    bottom->addWidget(create);
    bottom->addWidget(cancelButton);
    layout->addLayout(bottom);

    connect(m_imageChoice, &QRadioButton::toggled, this, &NewPagePanel::refreshEnabled);
    connect(imageButton, &QPushButton::clicked, this, &NewPagePanel::browseImage);
    connect(clear, &QPushButton::clicked, this, &NewPagePanel::clearFields);
    connect(test, &QPushButton::clicked, this, &NewPagePanel::test);
    connect(create, &QPushButton::clicked, this, &NewPagePanel::create);
    connect(cancelButton, &QPushButton::clicked, this, &NewPagePanel::cancel);
    // A chosen entry keeps its name and the blank after it.
    connect(m_charset, &QComboBox::activated, this, [this](int i) {
        const QString entry = m_charset->itemText(i);
        const qsizetype blank = entry.indexOf(QLatin1Char(' '));
        m_charset->setEditText(blank >= 0 ? entry.left(blank + 1) : entry);
    });
    refreshEnabled();
    setPanelSize(QSize(660, 560));
}

ColourField *NewPagePanel::colour(int number) const
{
    return number >= 2 && number <= 6 ? m_c[number - 2] : nullptr;
}

void NewPagePanel::refreshEnabled()
{
    const bool image = m_imageChoice->isChecked();
    m_fixed->setEnabled(image);
    m_scroll->setEnabled(image);
}

NewPageFields NewPagePanel::fields() const
{
    NewPageFields f;
    f.titleOn = m_titleOn->isChecked();
    f.title = m_title->text();
    f.charsetOn = m_charsetOn->isChecked();
    f.charset = m_charset->currentText();
    f.descriptionOn = m_descriptionOn->isChecked();
    f.description = m_description->toPlainText();
    f.keywordsOn = m_keywordsOn->isChecked();
    f.keywords = m_keywords->text();
    f.otherMetaOn = m_otherOn->isChecked();
    f.otherMeta = m_other->toPlainText();
    BodyFields &b = f.body;
    b.backgroundImage = m_imageChoice->isChecked();
    b.bgColour = m_c[0]->text();
    b.bgImage = m_image->text();
    b.fixed = m_fixed->isChecked();
    b.text = m_c[1]->text();
    b.link = m_c[2]->text();
    b.alink = m_c[3]->text();
    b.vlink = m_c[4]->text();
    b.left = m_margins[0]->text();
    b.top = m_margins[1]->text();
    b.right = m_margins[2]->text();
    b.bottom = m_margins[3]->text();
    b.other = m_otherBody->text();
    return f;
}

QString NewPagePanel::pageOf(bool test) const
{
    return pageText(newPageLines(fields(), test, charsetEntries(), homePage()));
}

bool NewPagePanel::checkFields()
{
    if (m_imageChoice->isChecked()) {
        if (m_image->text().isEmpty()) {
            MsgBox::warning(QStringLiteral("A kijelölt kép forrását nem adtad meg."));
            browseImage();
            return false;
        }
        if (!QFileInfo(QDir(siteFolder()).filePath(m_image->text())).isFile())
            MsgBox::warning(QStringLiteral("A kijelölt/megadott képállomány nem található."));
    }
    if (!marginsValid(fields().body)) {
        MsgBox::info(fmt(QStringLiteral("Egy, vagy több megadott margóméret nem érvényes.%sKérem javítani."),
                         {QStringLiteral("\r\n")}));
        m_margins[0]->setFocus();
        return false;
    }
    return true;
}

void NewPagePanel::create()
{
    if (m_name->text().isEmpty()) {
        MsgBox::info(fmt(mes(6), {QStringLiteral("\r\n"), QStringLiteral("index.html")}));
        m_name->setFocus();
        return;
    }
    if (siteFolder().isEmpty()) {
        MsgBox::info(mes(MesFieldValue) + QStringLiteral("\r\n") + QStringLiteral("Létrehozás ezen a webhelyen:"));
        siteList()->setFocus();
        return;
    }
    const QString path = checkedTarget(m_name->text());
    if (path.isEmpty()) {
        m_name->setFocus();
        return;
    }
    if (!checkFields())
        return;
    if (!writePage(path, pageOf(false)))
        return;
    finish(path);
}

void NewPagePanel::test()
{
    if (siteFolder().isEmpty() || !checkFields())
        return;
    showTest(pageOf(true));
}

void NewPagePanel::clearFields()
{
    const QString q = QLatin1Char('"') + QStringLiteral("Az összes begépelt adat törlése") + QStringLiteral("\"\r\n\r\n")
                      + mes(MesConfirm);
    if (MsgBox::question(q) != MsgBox::Yes)
        return;
    for (QLineEdit *e : {m_name, m_title, m_keywords, m_image, m_otherBody})
        e->clear();
    m_description->clear();
    for (ColourField *c : m_c)
        c->clear();
    for (QLineEdit *m : m_margins)
        m->clear();
    m_colourChoice->setChecked(true);
    m_colourChoice->setFocus();
    m_name->setFocus();
}

void NewPagePanel::browseImage()
{
    const QString folder = siteFolder();
    FileChooserRequest r;
    r.title = QStringLiteral("Háttérkép kiválasztása");
    const QString current = m_image->text();
    r.startDir = current.isEmpty() ? folder : QFileInfo(QDir(folder).filePath(current)).absolutePath();
    r.filters = {fileFilter(egy(179), QStringLiteral("*.jpg *.jpeg *.gif *.png *.bmp *.ico")),
                 fileFilter(fmt(egy(EgyAllFiles), {QString()}), QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    if (!c || c->files.isEmpty())
        return;
    const QString rel = relativeForMarkup(c->files.first(), folder + QLatin1Char('/'));
    m_image->setText(rel.isEmpty() ? c->files.first() : rel);
    m_imageChoice->setChecked(true);
    m_image->setCursorPosition(m_image->text().size());
}

void NewPagePanel::prepare()
{
    siteList()->setFocus();
    m_colourChoice->setChecked(true);
    m_name->clear();
    refreshEnabled();
}

void NewPagePanel::writeSettings(ProfileFile &file) const
{
    const bool save = m_save->isChecked();
    file.writeString(kSection, QStringLiteral("SaveData"), save ? QStringLiteral("1") : QStringLiteral("0"));
    if (!save)
        return;
    file.writeString(kSection, QStringLiteral("Charset"), m_charset->currentText());
    for (int i = 0; i < 5; ++i)
        file.writeString(kSection, QStringLiteral("C%1").arg(i + 1), m_c[i]->text());
    file.writeString(kSection, QStringLiteral("BG"), m_image->text());
    for (int i = 0; i < 4; ++i)
        file.writeString(kSection, QStringLiteral("M%1").arg(i + 1), m_margins[i]->text());
}

void NewPagePanel::readSettings(const ProfileFile &file)
{
    const QString save = file.readString(kSection, QStringLiteral("SaveData"), QString());
    if (save.isEmpty())
        return;
    m_save->setChecked(save == QLatin1String("1"));
    if (!m_save->isChecked())
        return;
    m_charset->setEditText(file.readString(kSection, QStringLiteral("Charset"), m_charset->currentText()));
    for (int i = 0; i < 5; ++i)
        m_c[i]->setText(file.readString(kSection, QStringLiteral("C%1").arg(i + 1), QString()));
    m_image->setText(file.readString(kSection, QStringLiteral("BG"), QString()));
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setText(file.readString(kSection, QStringLiteral("M%1").arg(i + 1), QString()));
}

} // namespace kalamo
