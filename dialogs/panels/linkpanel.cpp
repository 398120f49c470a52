/*
 * Builds the link panel: an address box with a browse button, the status-bar text, a target list
 * and the link text. Turns them into markup that is handed to the host. begin() resets the kind,
 * the mode and the target list for each command; setAddress, setStatus, setText, selectTarget and
 * setSlotOpen then fill it in. insert() first checks an anchor rename against the document's
 * anchor names. For an ordinary link it normalises the address and may ask before linking to a
 * missing file. It then packs the fields into LinkFields, calls linkMarkup and closes the host
 * with the result. The free helpers gather anchor names and report bad or duplicate names for the
 * anchor panels.
 */
#include "dialogs/panels/linkpanel.h"

#include "core/htmlescape.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/elements/elementvalues.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/characters.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// Five entries, and the last is the empty one at index 4, which begin() selects.
const char *const kTargets[] = {"Aktuális ablak", "Új ablakban", "Teljes lap", "Szülőablakban", ""};
// Entries past this count can only come from selectTarget(-1), and begin() removes them again.
constexpr int kStandardTargets = 5; // with the empty entry

// An address with a scheme ("mailto:", "ftp:") names no file.
bool hasScheme(const QString &address)
{
    // A colon at index 0 or 1, or no colon at all (-1), means no scheme. For example "C:/x" has
    // its colon at 1, so a drive-letter path still counts as a file.
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 2)
        return false;
    // Every character before the colon must be a letter, a digit, '+' or '-'. "svn+ssh:x" passes,
    // while "a.b:x" and "a b:x" do not.
    for (qsizetype i = 0; i < colon; ++i)
        if (!address.at(i).isLetterOrNumber() && address.at(i) != QLatin1Char('+') && address.at(i) != QLatin1Char('-'))
            return false;
    return true;
}
} // namespace

HostPanel *makeLinkPanel(TfBeker &host)
{
    return new LinkPanel(host);
}

// The active editor's bytes are decoded as UTF-8. If there is no active editor, the text stays
// empty, and HorgonyraUgras gets an empty first argument.
QStringList documentAnchorNames(TfBeker &host, int rememberedTab, const QString &rememberedText)
{
    DocumentManager &docs = host.documents();
    QString text;
    // With rememberedTab 2 and activeIndex 0, the remembered text is used. With the default -1,
    // the active document is always read.
    if (rememberedTab >= 0 && docs.activeIndex() != rememberedTab)
        text = rememberedText;
    else if (DocEditor *ed = docs.active())
        text = QString::fromUtf8(ed->bytes());
    // The table builder's cells come first; it has none to offer here.
    return HorgonyraUgras({}, text);
}

void reportDuplicateAnchor(const QStringList &names)
{
    // The CRLF fills the %s, so the question breaks across two lines.
    const QString q = fmt(QStringLiteral("Ilyen horgonynevet már megadtál ebben a dokumentumban.%s"
                                         "Kívánod most megtekinteni a horgonynevek listáját?"),
                          {QStringLiteral("\r\n")});
    // Only an explicit Yes shows the names, one per line.
    if (MsgBox::question(q) == MsgBox::Yes)
        MsgBox::info(names.join(QStringLiteral("\r\n")));
}

bool refuseBlankAnchorName(const QString &name)
{
    // Returns false without any message when the name passes anchorNameHasBlank.
    if (!anchorNameHasBlank(name))
        return false;
    MsgBox::info(fmt(QStringLiteral("A horgony neve nem tartalmazhat szóközt: \"%s\"%sKérem javítani!"),
                     {name, QStringLiteral("\r\n")}));
    return true;
}

// Builds the widgets, lays them out, chains the tab order and wires the buttons. It ends in the
// ordinary insert state through begin().
LinkPanel::LinkPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pHivatkozas"))
{
    setHelpSection(10);
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("grp_link1"));
    m_address = new QLineEdit(m_group);
    m_address->setObjectName(QStringLiteral("edt_link1"));
    m_browse = namedButton(QStringLiteral("btnbrowse01"), m_group, QStringLiteral("&Tallózás..."));
    auto *gl = new QHBoxLayout(m_group);
    gl->addWidget(m_address, 1);
    gl->addWidget(m_browse);

    m_status = new QLineEdit(this);
    m_status->setObjectName(QStringLiteral("edt_link2"));
    m_target = new QComboBox(this);
    m_target->setObjectName(QStringLiteral("lst_link1"));
    // All five entries go in, including the trailing empty one.
    for (const char *t : kTargets)
        m_target->addItem(QString::fromUtf8(t));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edt_link3"));

    auto *form = new QGridLayout;
    form->addWidget(fieldLabel(QStringLiteral("lbl_link2"), QStringLiteral("Á&llapotsor szövege:"), m_status, this), 0, 0);
    form->addWidget(m_status, 0, 1);
    form->addWidget(fieldLabel(QStringLiteral("lbl_link3"), QStringLiteral("&Célpont:"), m_target, this), 1, 0);
    form->addWidget(m_target, 1, 1);
    form->addWidget(fieldLabel(QStringLiteral("lbl_link4"), QStringLiteral("Hivatkozás s&zövege:"), m_text, this), 2, 0);
    form->addWidget(m_text, 2, 1);
    form->setColumnStretch(1, 1);

    auto *insertButton = namedButton(QStringLiteral("btninsert06"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel06"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addLayout(form);
    layout->addStretch();
    addButtonRow(layout, {insertButton, cancel});
    setTabOrder(m_address, m_browse);
    setTabOrder(m_browse, m_status);
    setTabOrder(m_status, m_target);
    setTabOrder(m_target, m_text);
    setTabOrder(m_text, insertButton);
    setTabOrder(insertButton, cancel);

    connect(insertButton, &QPushButton::clicked, this, &LinkPanel::insert);
    connect(cancel, &QPushButton::clicked, this, &LinkPanel::cancel);
    connect(m_browse, &QPushButton::clicked, this, &LinkPanel::browse);
    setPanelSize(QSize(500, 240));
    begin(LinkKind::Ordinary, false);
}

// m_original is cleared so that a name from an earlier rename cannot excuse a duplicate in this
// one.
void LinkPanel::begin(LinkKind kind, bool modify)
{
    m_kind = kind;
    m_original.clear();
    while (m_target->count() > kStandardTargets)
        m_target->removeItem(kStandardTargets);
    // Index 4 is the empty target entry.
    m_target->setCurrentIndex(4);
    const bool anchor = kind != LinkKind::Ordinary;
    m_group->setTitle(anchor ? QStringLiteral(" Név: ") : QStringLiteral(" Cím: "));
    // In anchor modify mode, status and target are disabled. insert() treats an Anchor kind with a
    // disabled target as a rename, so this line also switches on the duplicate-name check.
    m_status->setEnabled(!(anchor && modify));
    m_target->setEnabled(!(anchor && modify));
    m_browse->setEnabled(!anchor && !m_slotOpen);
    // The enabled state reaches linkMarkup as f.textEnabled, so a modify command drops the text.
    m_text->setEnabled(!modify);
    if (modify)
        m_text->clear();
}

void LinkPanel::setAddress(const QString &a)
{
    m_address->setText(a);
}

void LinkPanel::setStatus(const QString &s)
{
    m_status->setText(s);
}

void LinkPanel::setText(const QString &t)
{
    m_text->setText(t);
}

// A negative entry appends value as a new item and selects it. The item stays until the next
// begin().
void LinkPanel::selectTarget(int entry, const QString &value)
{
    if (entry < 0) {
        m_target->addItem(value);
        m_target->setCurrentIndex(m_target->count() - 1);
        return;
    }
    m_target->setCurrentIndex(entry);
}

// An open slot empties and locks the address. insert() then skips all address rewriting, and
// prepare() moves the focus to the status field.
void LinkPanel::setSlotOpen(bool open)
{
    m_slotOpen = open;
    m_address->setEnabled(!open);
    if (open)
        m_address->clear();
    m_browse->setEnabled(!open && m_kind == LinkKind::Ordinary);
}

void LinkPanel::insert()
{
    DocumentManager &docs = host().documents();
    // When this option is off, the missing-file question is never asked.
    const bool alert = Settings::instance().options().OKB(OptAlert);
    if (m_kind == LinkKind::Anchor && !m_target->isEnabled()) {
        // Renaming an anchor: the new name must not be another anchor's.
        if (refuseBlankAnchorName(m_address->text()))
            return;
        // Only the first name equal to m_original (ignoring case) is removed, so keeping the same
        // name is not a duplicate. With names {"top","Top2"}, original "top" and new "TOP", the
        // list becomes {"Top2"}, and the rename passes.
        QStringList names = documentAnchorNames(host());
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(m_original, Qt::CaseInsensitive) == 0) {
                names.removeAt(i);
                break;
            }
        }
        if (names.contains(m_address->text(), Qt::CaseInsensitive)) {
            // The list is read again, so the user is shown every name, including the one removed
            // above.
            reportDuplicateAnchor(documentAnchorNames(host()));
            return;
        }
    }
    QString address = m_address->text();
    // Anchors and an open slot use the field text unchanged.
    if (m_kind == LinkKind::Ordinary && !m_slotOpen) {
        // "C:\site\a.html" becomes "C:/site/a.html" before the absolute-path test.
        address.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (QFileInfo(address).isAbsolute()) {
            // An empty result keeps the absolute address.
            const QString rel = relativeForMarkup(address, docs.HtmlUt());
            if (!rel.isEmpty())
                address = rel;
        }
        // The file part, without a fragment or a query.
        QString file = address;
        // The cut happens at the first '#' or '?'. "page.html#top" becomes "page.html", and "#top"
        // gives an empty file, which counts as found.
        const qsizetype cut = file.indexOf(QRegularExpression(QStringLiteral("[#?]")));
        if (cut >= 0)
            file.truncate(cut);
        const bool fileFound = file.isEmpty() || QFileInfo::exists(docs.FajlFizikaihely(file));
        // The question comes only when all of these hold: the file is missing, the address is no
        // web address and has no scheme, the target is enabled, the address holds no "script" in
        // any case, and the option is on. "mailto:x@y" has a scheme, so it never asks.
        if (!fileFound && !isWebAddress(address) && !hasScheme(address) && m_target->isEnabled()
            && !address.toLower().contains(QLatin1String("script")) && alert) {
            const QString q = QStringLiteral("A választott állomány nem található, felveszed így is a hivatkozást?");
            // Any answer but Yes leaves the panel open with nothing inserted.
            if (MsgBox::question(q) != MsgBox::Yes)
                return;
        }
        // The rewritten address is written back so the field shows what goes into the markup.
        m_address->setText(address);
    }
    LinkFields f;
    f.kind = m_kind;
    f.address = address;
    f.status = m_status->text();
    // The index picks a standard target. The text carries an entry appended by selectTarget.
    f.target = linkTargetValue(m_target->currentIndex(), m_target->currentText());
    f.text = m_text->text();
    f.textEnabled = m_text->isEnabled();
    f.slotOpen = m_slotOpen;
    const Markup m = linkMarkup(f);
    host().closeWith(m.text, m.back);
}

// The chooser starts in HtmlUt with three filters. A cancel or an empty choice changes nothing,
// and only the first chosen file is used. A relative path is preferred when relativeForMarkup
// gives one.
void LinkPanel::browse()
{
    DocumentManager &docs = host().documents();
    FileChooserRequest r;
    r.title = egy(3); // "Létező dokumentum megnyitása"
    r.startDir = docs.HtmlUt();
    r.filters = {fileFilter(QStringLiteral("Webdokumentum (.html, .htm )"), QStringLiteral("*.html *.htm")),
                 fileFilter(egy(172), QStringLiteral("*.txt")), fileFilter(fmt(egy(EgyAllFiles), {QString()}),
                                                                           QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    if (!c || c->files.isEmpty())
        return;
    const QString file = c->files.first();
    QString rel = relativeForMarkup(file, docs.HtmlUt());
    m_address->setText(rel.isEmpty() ? file : rel);
    // The file name fills the text only when that field is enabled and still empty.
    if (m_text->isEnabled() && m_text->text().isEmpty())
        m_text->setText(htmlText(QFileInfo(file).fileName())); // the text field holds markup
}

// When the slot is open the address is disabled, so the focus goes to the status field.
void LinkPanel::prepare()
{
    if (m_address->isEnabled())
        m_address->setFocus();
    else
        m_status->setFocus();
}

} // namespace kalamo
