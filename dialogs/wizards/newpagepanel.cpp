/*
 * Builds the one-page new page wizard and turns its widgets into an HTML page. The constructor
 * lays out the place group, the head group and the colour and margin groups taken from BodyGroups,
 * then wires the buttons to create, test, clearFields and browseImage. fields() takes a snapshot
 * of every widget into NewPageFields, and pageOf passes that snapshot through newPageLines and
 * pageText. Both create and test run checkFields first. create also requires a file name, a site
 * folder and an accepted target path before it writes the page. writeSettings and readSettings
 * keep the charset, five colours, the background image and four margins in the New_Html profile
 * section, but only while the save box is ticked.
 */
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
#include "dialogs/panels/bodygroups.h"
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
// The profile section that both writeSettings and readSettings use; the two must agree on it.
const QString kSection = QStringLiteral("New_Html");

QString homePage()
{
    // The UTF-8 text from D_ProgramWebPage goes into the generated page's Generator comment and
    // into the link of the test view.
    return QString::fromUtf8(D_ProgramWebPage(nullptr));
}
} // namespace

HostPanel *makeNewPagePanel(TfBeker &host)
{
    return new NewPagePanel(host);
}

// The panel name "pTunder" is the same name that wizardcommands.cpp uses to open the wizard and to
// find it for workspace settings.
NewPagePanel::NewPagePanel(TfBeker &host)
    : WizardPanel(host, QStringLiteral("pTunder"), QStringLiteral("lst_newproject"))
{
    // Where the page goes.
    auto *place = new QGroupBox(QStringLiteral(" A dokumentum helye és fizikai neve "), this);
    m_name = new QLineEdit(place);
    m_name->setObjectName(QStringLiteral("edt_newname"));
    // The site list belongs to the base panel; it is reparented into this group so the grid can
    // place it beside its label.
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
    // Builds each enable box of the head group, parented to the group, with its object name and
    // starting state.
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
    // With no list entry selected, the typed text "utf-8" is what currentText returns until the
    // user picks or types something else; readSettings may replace it.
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
    // The default meta block is joined with "\r\n"; it is converted to plain newlines for the
    // editor, and newPageLines accepts either form later.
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

    // The body colours, background and margins, as in the body dialog.
    m_body = new BodyGroups(this, 0);
    // The colour and margin groups are built by BodyGroups and only placed in this panel's layout;
    // their fields are still read through m_body.
    QGroupBox *colours = m_body->colourGroup;
    QGroupBox *marginGroup = m_body->marginGroup;
    m_save = new QCheckBox(QStringLiteral("Főbb beállítások &mentése"), this);
    m_save->setObjectName(QStringLiteral("chk_newsave"));
    // Ticked by default; readSettings unticks it when the workspace stored "0".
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

    connect(m_body->imageButton, &QPushButton::clicked, this, &NewPagePanel::browseImage);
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
    setPanelSize(QSize(660, 560));
}

ColourField *NewPagePanel::colour(int number) const
{
    // Colour numbers 2..6 map to colours[0..4], so colour(2) is colours[0] and colour(6) is
    // colours[4]; any other number gives nullptr.
    return number >= 2 && number <= 6 ? m_body->colours[number - 2] : nullptr;
}

QLineEdit *NewPagePanel::margin(int i) const
{
    // No range check: i must be 0..3, the four margins that writeSettings and readSettings loop
    // over.
    return m_body->margins[i];
}

QRadioButton *NewPagePanel::imageChoice() const
{
    return m_body->imageChoice;
}

QLineEdit *NewPagePanel::imageField() const
{
    return m_body->image;
}

NewPageFields NewPagePanel::fields() const
{
    // The page is always built from this snapshot, so whatever is in the widgets at the moment of
    // create or test is what gets written.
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
    f.body = m_body->fields();
    return f;
}

QString NewPagePanel::pageOf(bool test) const
{
    // With test set, newPageLines adds the sample text and link that the test view shows.
    return pageText(newPageLines(fields(), test, charsetEntries(), homePage()));
}

bool NewPagePanel::checkFields()
{
    // The image source is checked only when the image option is chosen; otherwise the image field
    // is ignored here.
    if (m_body->imageChoice->isChecked()) {
        if (m_body->image->text().isEmpty()) {
            MsgBox::warning(QStringLiteral("A kijelölt kép forrását nem adtad meg."));
            browseImage();
            return false;
        }
        // The path is resolved against the site folder. A missing file only warns and does not
        // stop, so the page can still refer to an image that is not there yet.
        if (!QFileInfo(QDir(siteFolder()).filePath(m_body->image->text())).isFile())
            MsgBox::warning(QStringLiteral("A kijelölt/megadott képállomány nem található."));
    }
    // Each margin must be empty or a signed whole number: "10" and "-5" pass, while "10px" fails
    // and focus goes to the first margin.
    if (!marginsValid(fields().body)) {
        MsgBox::info(fmt(QStringLiteral("Egy, vagy több megadott margóméret nem érvényes.%sKérem javítani."),
                         {QStringLiteral("\r\n")}));
        m_body->margins[0]->setFocus();
        return false;
    }
    return true;
}

void NewPagePanel::create()
{
    // The checks run in a fixed order: file name, site folder, target path, fields, and only then
    // the write. Each failure returns early and focuses the field to correct, so nothing is
    // written until every check has passed.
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
    // checkedTarget returns an empty string when it refuses the name; in that case the page is not
    // written.
    const QString path = checkedTarget(m_name->text());
    if (path.isEmpty()) {
        m_name->setFocus();
        return;
    }
    if (!checkFields())
        return;
    // The page is built with test off, so the sample text is not included; if the write fails,
    // finish is not reached.
    if (!writePage(path, pageOf(false)))
        return;
    finish(path);
}

void NewPagePanel::test()
{
    // The test view needs no file name or target, only a site folder and valid fields; nothing is
    // written to disk.
    if (siteFolder().isEmpty() || !checkFields())
        return;
    showTest(pageOf(true));
}

void NewPagePanel::clearFields()
{
    // The confirmation repeats the button's tooltip in quotes before the standard confirm message.
    const QString q = QLatin1Char('"') + QStringLiteral("Az összes begépelt adat törlése") + QStringLiteral("\"\r\n\r\n")
                      + mes(MesConfirm);
    if (MsgBox::question(q) != MsgBox::Yes)
        return;
    // Only the name, title, keywords, description and body groups are cleared; the charset, the
    // enable boxes and the other meta text keep their values.
    for (QLineEdit *e : {m_name, m_title, m_keywords})
        e->clear();
    m_description->clear();
    m_body->clear();
    m_body->colourChoice->setFocus();
    m_name->setFocus();
}

void NewPagePanel::browseImage()
{
    // The chooser starts in the site folder when the field is empty. Otherwise it starts in the
    // folder of the current image: for "img/bg.png" that is the site folder's "img" subfolder.
    const QString folder = siteFolder();
    FileChooserRequest r;
    r.title = QStringLiteral("Háttérkép kiválasztása");
    const QString current = m_body->image->text();
    r.startDir = current.isEmpty() ? folder : QFileInfo(QDir(folder).filePath(current)).absolutePath();
    r.filters = {fileFilter(egy(179), QStringLiteral("*.jpg *.jpeg *.gif *.png *.bmp *.ico")),
                 fileFilter(fmt(egy(EgyAllFiles), {QString()}), QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    if (!c || c->files.isEmpty())
        return;
    // The chosen file is shown relative to the site folder when relativeForMarkup gives a result,
    // and as the full path when it returns empty. The image option is then selected, and the
    // cursor is moved to the end so the file name stays visible.
    const QString rel = relativeForMarkup(c->files.first(), folder + QLatin1Char('/'));
    m_body->image->setText(rel.isEmpty() ? c->files.first() : rel);
    m_body->imageChoice->setChecked(true);
    m_body->image->setCursorPosition(m_body->image->text().size());
}

void NewPagePanel::prepare()
{
    // Each preparation clears the name, so a target from an earlier run is not reused, and resets
    // the body to the colour option.
    siteList()->setFocus();
    m_body->colourChoice->setChecked(true);
    m_name->clear();
}

void NewPagePanel::writeSettings(ProfileFile &file) const
{
    // SaveData is always written, even when off, so readSettings can tell an unticked box apart
    // from a section that was never written.
    const bool save = m_save->isChecked();
    file.writeString(kSection, QStringLiteral("SaveData"), save ? QStringLiteral("1") : QStringLiteral("0"));
    if (!save)
        return;
    file.writeString(kSection, QStringLiteral("Charset"), m_charset->currentText());
    // Keys C1..C5 hold colours[0..4], and M1..M4 hold margins[0..3] in the order BodyGroups keeps
    // them.
    for (int i = 0; i < 5; ++i)
        file.writeString(kSection, QStringLiteral("C%1").arg(i + 1), m_body->colours[i]->text());
    file.writeString(kSection, QStringLiteral("BG"), m_body->image->text());
    for (int i = 0; i < 4; ++i)
        file.writeString(kSection, QStringLiteral("M%1").arg(i + 1), m_body->margins[i]->text());
}

void NewPagePanel::readSettings(const ProfileFile &file)
{
    // An empty SaveData means the section was never written, and the widgets keep their defaults.
    // "0" unticks the box and loads nothing more.
    const QString save = file.readString(kSection, QStringLiteral("SaveData"), QString());
    if (save.isEmpty())
        return;
    m_save->setChecked(save == QLatin1String("1"));
    if (!m_save->isChecked())
        return;
    // The current charset text is the fallback, so a missing key leaves the field unchanged.
    m_charset->setEditText(file.readString(kSection, QStringLiteral("Charset"), m_charset->currentText()));
    for (int i = 0; i < 5; ++i)
        m_body->colours[i]->setText(file.readString(kSection, QStringLiteral("C%1").arg(i + 1), QString()));
    m_body->image->setText(file.readString(kSection, QStringLiteral("BG"), QString()));
    for (int i = 0; i < 4; ++i)
        m_body->margins[i]->setText(file.readString(kSection, QStringLiteral("M%1").arg(i + 1), QString()));
}

} // namespace kalamo
