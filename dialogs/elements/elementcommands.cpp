/*
 * Opens the element panels of the dialog host and fills them either for inserting a new element
 * (mode 0) or for modifying one whose attribute values are passed in (mode 1). Each command goes
 * through start, which switches off a preview paste whose editor is hidden, closes a panel shown
 * beside the main window, gives up while the host is still showing, and otherwise opens the named
 * panel. show then makes the host modal and returns focus to the editor. Attribute values reach
 * the panels by name, and values outside a panel's lists are kept but announced when the alert
 * option is on.
 */
#include "dialogs/elements/elementcommands.h"

#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/elements/elementvalues.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/anchorpanel.h"
#include "dialogs/panels/blinkpanel.h"
#include "dialogs/panels/bodypanel.h"
#include "dialogs/panels/characterpanel.h"
#include "dialogs/panels/downloadpanel.h"
#include "dialogs/panels/emailpanel.h"
#include "dialogs/panels/fontpanel.h"
#include "dialogs/panels/imagepanel.h"
#include "dialogs/panels/jumppanel.h"
#include "dialogs/panels/linepanel.h"
#include "dialogs/panels/linkpanel.h"
#include "dialogs/panels/marqueepanel.h"
#include "editing/editinghub.h"
#include "editing/insertion.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <Qsci/qsciscintilla.h>

namespace kalamo {

// The host is held by reference, so it must outlive this command set.
ElementCommandSet::ElementCommandSet(TfBeker &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("elementCommands"));
}

void ElementCommandSet::run(const QString &tag, int mode, const QStringList &values)
{
    // The tag is matched in lower case; an unknown tag does nothing, and body ignores mode.
    const QString t = tag.toLower();
    if (t == QLatin1String("font"))
        FontBe(mode, values);
    else if (t == QLatin1String("img"))
        KepBe(mode, values);
    else if (t == QLatin1String("a"))
        HivBe(mode, values);
    else if (t == QLatin1String("hr"))
        VonalBe(mode, values);
    else if (t == QLatin1String("marquee"))
        FenyRekBe(mode, values);
    else if (t == QLatin1String("body"))
        BodyBe(values);
}

HostPanel *ElementCommandSet::start(const QString &panel, const QString &caption)
{
    InsertionCore &core = m_host.core();
    // The preview is switched off only when its editor is hidden.
    if (PreviewPaste *p = core.preview(); p && p->editorHidden())
        p->switchOff();
    // A panel shown beside the main window gives way.
    if (m_host.isModeless())
        m_host.closeHost();
    // After a modeless panel is closed, a host that is still showing means another panel is
    // active, so nothing opens; every caller stops on the null result.
    if (m_host.isShowing())
        return nullptr;
    // The help page is set before the panel opens.
    TfBeker::helpPage = HelpElementDialogs;
    return m_host.open(panel, caption);
}

void ElementCommandSet::show()
{
    m_host.showModal();
    // Focus goes back to the editor once showModal returns.
    m_host.core().focus();
}

bool ElementCommandSet::alert() const
{
    return Settings::instance().options().OKB(OptAlert);
}

bool ElementCommandSet::slotOpen() const
{
    AttributeSlot *slot = m_host.core().attributeSlot();
    // A missing attribute slot counts as closed.
    return slot && slot->isOpen();
}

QString ElementCommandSet::selection() const
{
    return m_host.core().kijeloltKod();
}

void ElementCommandSet::collapseSelection()
{
    if (QsciScintilla *ed = m_host.core().receivingEditor()) {
        // The caret position becomes an empty selection, dropping any selected range; without a
        // receiving editor nothing happens.
        const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        ed->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
    }
}

// --------------------------------------------------------------------- font

void ElementCommandSet::FontBe(int mode, const QStringList &values)
{
    // qobject_cast also yields null when the opened panel is of another type, so the command stops
    // quietly.
    auto *p = qobject_cast<FontPanel *>(start(QStringLiteral("pFont"), egy(mode ? EgyFontModify : EgyFontCaption)));
    if (!p)
        return;
    // The keep flag is set only when modifying.
    m_host.core().setKeepFlag(mode == 1);
    if (mode == 0) {
        p->beginInsert(selection());
        show();
        return;
    }
    p->beginModify();
    const QHash<QString, QString> v = valuesByName(QStringLiteral("font"), values);
    const QString face = v.value(QStringLiteral("face"));
    // A face not in the panel's list is marked and put on top of the list. A face containing a
    // comma, such as a list of faces, is placed without a warning.
    if (!face.isEmpty() && !isListedFace(face)) {
        p->setFaceMarker(true);
        if (!face.contains(QLatin1Char(',')) && alert())
            MsgBox::warning(fontFaceWarning());
        p->putFaceOnTop(face);
    } else {
        // An empty face goes to selectFace as well.
        p->selectFace(face);
    }
    const QString size = v.value(QStringLiteral("size"));
    // An unlisted size is put on top of the list in the same way.
    if (!size.isEmpty() && !isListedSize(size)) {
        if (alert())
            MsgBox::warning(fontSizeWarning());
        p->putSizeOnTop(size);
    } else {
        p->selectSize(size);
    }
    const QString colour = v.value(QStringLiteral("color"));
    switch (colourKind(colour)) {
    case ColourKind::Empty:
        p->setColour(QString(), false);
        break;
    case ColourKind::Name:
        p->setColour(shownColour(colour), true);
        break;
    case ColourKind::Code:
        p->setColour(shownColour(colour), false);
        break;
    case ColourKind::BadCode:
        p->setColour(shownColour(colour), false);
        if (alert())
            MsgBox::info(fontColourDoubtful());
        break;
    case ColourKind::Invalid:
        // An invalid colour is warned about whether or not the alert option is on, and the colour
        // field is cleared.
        MsgBox::warning(fontColourInvalid());
        p->setColour(QString(), false);
        break;
    }
    show();
}

// -------------------------------------------------------------------- image

void ElementCommandSet::KepBe(int mode, const QStringList &values)
{
    auto *p = qobject_cast<ImagePanel *>(start(QStringLiteral("pKepBeker"), egy(mode ? EgyImageModify : EgyImageCaption)));
    if (!p)
        return;
    m_host.core().setKeepFlag(mode == 1);
    DocumentManager &docs = m_host.documents();
    const QString docFolder = docs.HtmlUt();
    if (mode == 0) {
        // The document folder is shown when option ByteStartInDocumentFolder equals 1, or when the
        // panel has no folder yet.
        if (Settings::instance().option(ByteStartInDocumentFolder) == 1 || p->folder().isEmpty())
            p->showFolder(docFolder);
        const QString sel = selection();
        if (!sel.isEmpty())
            p->titleField()->setText(sel);
        show();
        return;
    }
    // The values by name; the alternative text has a field of its own.
    const QHash<QString, QString> v = valuesByName(QStringLiteral("img"), values);
    const QString src = v.value(QStringLiteral("src"));
    const auto fillOptions = [&] {
        p->setOptions(v.value(QStringLiteral("name")), v.value(QStringLiteral("width")), v.value(QStringLiteral("height")),
                      v.value(QStringLiteral("border")), v.value(QStringLiteral("title")), v.value(QStringLiteral("alt")));
    };
    // A web address skips every file check and fills the web page directly.
    if (isWebAddress(src)) {
        p->setPage(ImagePanel::WebPage);
        p->clearPicture();
        p->setWebAddress(src);
        fillOptions();
        show();
        return;
    }
    p->setPage(ImagePanel::LocalPage);
    // The source is resolved to a file through the document manager; an empty source resolves to
    // nothing.
    const QString full = src.isEmpty() ? QString() : docs.FajlFizikaihely(src);
    const bool exists = !full.isEmpty() && QFileInfo(full).isFile();
    // A format the picture reader cannot show is refused before anything else.
    if (!src.isEmpty() && (!supportedPictureName(src) || (exists && !QImageReader(full).canRead()))) {
        MsgBox::info(QStringLiteral("A kijelölt képállomány kinézete, illetve formátuma nem támogatott.") +
                     QStringLiteral("\r\n( ") + src + QStringLiteral(" )"));
        // A refused picture collapses the selection and closes the host without showing the panel.
        collapseSelection();
        m_host.Bezar();
        return;
    }
    // With no source or no file, the panel opens on the document folder, with no picture and no
    // options filled in.
    if (src.isEmpty() || !exists) {
        if (src.isEmpty())
            MsgBox::info(QStringLiteral("A kijelölt kép forrását nem adtad meg."));
        else
            MsgBox::info(mes(MesNotFoundAt) + QStringLiteral("\r\n") + full);
        p->clearPicture();
        p->showFolder(docFolder);
        show();
        return;
    }
    // An existing local picture opens in its own folder, with the picture chosen and the options
    // filled in.
    p->showFolder(QFileInfo(full).absolutePath());
    p->choosePicture(full);
    fillOptions();
    show();
}

// --------------------------------------------------------------------- link

void ElementCommandSet::HivBe(int mode, const QStringList &values)
{
    const QHash<QString, QString> v = valuesByName(QStringLiteral("a"), values);
    const QString href = v.value(QStringLiteral("href"));
    const QString status = v.value(QStringLiteral("status"));
    const QString target = v.value(QStringLiteral("target"));
    const QString name = v.value(QStringLiteral("name"));
    // When inserting, the link is always ordinary and is not classified.
    const LinkClass cls = mode ? classifyLink(href, status, target, name) : LinkClass::Ordinary;
    if (cls == LinkClass::Email) {
        // An e-mail link is modified on the e-mail panel.
        m_host.core().setKeepFlag(true);
        // The keep flag is set here because Email does not set it.
        Email(1, href, status);
        return;
    }
    int caption = EgyLinkCaption;
    if (mode)
        caption = cls == LinkClass::Anchor ? EgyAnchorRename : cls == LinkClass::AnchorLink ? EgyAnchorLinkModify : EgyLinkModify;
    auto *p = qobject_cast<LinkPanel *>(start(QStringLiteral("pHivatkozas"), egy(caption)));
    if (!p)
        return;
    m_host.core().setKeepFlag(mode == 1);
    const LinkKind kind = cls == LinkClass::Anchor ? LinkKind::Anchor
        : cls == LinkClass::AnchorLink             ? LinkKind::AnchorLink
                                                   : LinkKind::Ordinary;
    p->begin(kind, mode == 1);
    const bool slot = slotOpen();
    p->setSlotOpen(slot);
    p->setStatus(status);
    if (mode == 0) {
        p->setText(selection());
        show();
        return;
    }
    if (kind == LinkKind::Anchor) {
        p->setAddress(name);
        p->setOriginalName(name);
    } else if (kind == LinkKind::AnchorLink) {
        // mid(1) drops the first character, so "#top" shows as "top".
        p->setAddress(href.mid(1));
    } else if (!slot) {
        p->setAddress(href);
        PostEditor &pe = m_host.editing().postEditor();
        // safeModification is called only when it is set. A missing file then gets a message for
        // any link other than a web link.
        const bool safe = pe.safeModification && pe.safeModification();
        if (cls != LinkClass::Web && safe && !QFileInfo::exists(m_host.documents().FajlFizikaihely(href)))
            MsgBox::info(mes(MesNotFoundAt) + QStringLiteral("\r\n( ") + href + QStringLiteral(" )"));
    }
    if (!slot && kind == LinkKind::Ordinary) {
        const int entry = targetEntry(target);
        // An unlisted target is kept as text and announced when the alert option is on.
        if (entry < 0) {
            if (alert())
                MsgBox::warning(targetWarning());
            p->selectTarget(-1, target);
        } else {
            p->selectTarget(entry);
        }
    }
    show();
}

// ------------------------------------------------------------------- e-mail

void ElementCommandSet::Email(int mode, const QString &href, const QString &status)
{
    auto *p = qobject_cast<EmailPanel *>(start(QStringLiteral("pEmail"), egy(mode ? EgyEmailModify : EgyEmailCaption)));
    if (!p)
        return;
    if (mode == 1)
        p->beginModify(href, status);
    else
        p->beginInsert(selection());
    show();
}

// --------------------------------------------------------------------- line

void ElementCommandSet::VonalBe(int mode, const QStringList &values)
{
    auto *p = qobject_cast<LinePanel *>(start(QStringLiteral("pVonal"), egy(mode ? EgyLineModify : EgyLineCaption)));
    if (!p)
        return;
    m_host.core().setKeepFlag(mode == 1);
    const bool slot = slotOpen();
    p->setSlotOpen(slot);
    p->resetAlign();
    if (mode == 0) {
        // Without an open slot, the align list is cleared to no entry.
        if (!slot)
            p->alignList()->setCurrentIndex(-1);
        p->setColour(QString());
        show();
        return;
    }
    const QHash<QString, QString> v = valuesByName(QStringLiteral("hr"), values);
    const QString align = v.value(QStringLiteral("align"));
    if (!slot) {
        const int entry = keywordEntry(align, {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")});
        // An empty align selects entry 3 rather than a keyword's entry.
        if (align.isEmpty()) {
            p->selectAlign(3);
        } else if (entry < 0) {
            if (alert())
                MsgBox::warning(alignWarning());
            p->selectAlign(-1, align);
        } else {
            p->selectAlign(entry);
        }
    }
    p->setHeight(v.value(QStringLiteral("size")));
    const SizeValue width = sizeValue(v.value(QStringLiteral("width")));
    p->setWidth(width.number, width.percent);
    p->setColour(v.value(QStringLiteral("color")));
    // noshade is looked up in the selected code, case-insensitively, not among the values.
    p->setNoShade(selection().toLower().contains(QLatin1String("noshade")));
    show();
}

// ------------------------------------------------------------------ marquee

void ElementCommandSet::FenyRekBe(int mode, const QStringList &values)
{
    auto *p = qobject_cast<MarqueePanel *>(
        start(QStringLiteral("pFenyUjsag"), egy(mode ? EgyMarqueeModify : EgyMarqueeCaption)));
    if (!p)
        return;
    m_host.core().setKeepFlag(mode == 1);
    const QHash<QString, QString> v = valuesByName(QStringLiteral("marquee"), values);
    const QString direction = v.value(QStringLiteral("direction"));
    if (!direction.isEmpty()) {
        const int entry = keywordEntry(direction, {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("up"),
                                                   QStringLiteral("down")});
        if (entry < 0 && alert())
            MsgBox::warning(directionWarning());
        p->selectDirection(entry, direction);
    } else if (mode) {
        // When modifying without a direction, entry 4 is selected; inserting leaves the list as it
        // is.
        p->selectDirection(4);
    }
    const QString behavior = v.value(QStringLiteral("behavior"));
    if (!behavior.isEmpty()) {
        const int entry = keywordEntry(behavior, {QStringLiteral("slide"), QStringLiteral("scroll"),
                                                  QStringLiteral("alternate")});
        if (entry < 0 && alert())
            MsgBox::warning(behaviorWarning());
        p->selectBehavior(entry, behavior);
    } else if (mode) {
        p->selectBehavior(3);
    }
    // any records whether at least one attribute was given, and the panel receives it through
    // setSpecified.
    bool any = !direction.isEmpty() || !behavior.isEmpty();
    const struct
    {
        MarqueePanel::Value which;
        const char *name;
    } numbers[] = {{MarqueePanel::Delay, "scrolldelay"},
                   {MarqueePanel::Amount, "scrollamount"},
                   {MarqueePanel::Width, "width"},
                   {MarqueePanel::Height, "height"}};
    for (const auto &n : numbers) {
        const QString value = v.value(QLatin1String(n.name));
        // Each number is passed with whether it was given, its numeric part, and whether it held
        // "%".
        p->setValue(n.which, !value.isEmpty(), numericPart(value), value.contains(QLatin1Char('%')));
        any = any || !value.isEmpty();
    }
    p->setSpecified(any);
    if (mode)
        p->beginModify();
    else
        p->beginInsert(selection());
    show();
}

// --------------------------------------------------------------------- body

void ElementCommandSet::BodyBe(const QStringList &values)
{
    auto *p = qobject_cast<BodyPanel *>(start(QStringLiteral("pBody"), egy(EgyBodyModify)));
    if (!p)
        return;
    // Body only modifies, so the keep flag is always set.
    m_host.core().setKeepFlag(true);
    p->fill(valuesByName(QStringLiteral("body"), values));
    show();
}

// ------------------------------------------------------------ the others

void ElementCommandSet::blink()
{
    auto *p = qobject_cast<BlinkPanel *>(start(QStringLiteral("pVillog"), egy(EgyBlinkCaption)));
    if (!p)
        return;
    const QString sel = selection();
    p->textField()->setText(sel);
    // With a selection the panel inserts and returns without showing; the host is not closed here.
    if (!sel.isEmpty()) {
        p->insert(); // at once, no dialog
        return;
    }
    show();
}

void ElementCommandSet::anchor()
{
    auto *p = qobject_cast<AnchorPanel *>(start(QStringLiteral("pHorgony"), egy(EgyAnchorCaption)));
    if (!p)
        return;
    DocumentManager &docs = m_host.documents();
    // The active tab and its text, decoded from UTF-8, are kept and handed to the panel; the text
    // is empty when no document is active.
    m_anchorTab = docs.activeIndex();
    m_anchorText = docs.active() ? QString::fromUtf8(docs.active()->bytes()) : QString();
    p->rememberDocument(m_anchorTab, m_anchorText);
    p->nameField()->setText(selection());
    // A successful insert ends the command. Otherwise the panel is shown when the name is empty or
    // has a blank, and closed in any other case.
    if (p->insert())
        return;
    // Nothing selected, or a name to mend: the panel asks for it.
    if (p->nameField()->text().isEmpty() || anchorNameHasBlank(p->nameField()->text()))
        show();
    else
        m_host.Bezar();
}

void ElementCommandSet::jumpToAnchor()
{
    auto *p = qobject_cast<JumpPanel *>(start(QStringLiteral("pHorUgras"), egy(EgyJumpCaption)));
    if (!p)
        return;
    DocumentManager &docs = m_host.documents();
    m_anchorTab = docs.activeIndex();
    m_anchorText = docs.active() ? QString::fromUtf8(docs.active()->bytes()) : QString();
    const QStringList names = documentAnchorNames(m_host, m_anchorTab, m_anchorText);
    p->setAnchors(names);
    p->setText(selection());
    // Without anchors there is nowhere to jump, so the host closes after the message.
    if (names.isEmpty()) {
        MsgBox::info(QStringLiteral("Az oldaladon jelenleg nincs egyetlen felismert horgony sem, nincs hova ugrani."));
        m_host.Bezar();
        return;
    }
    show();
}

void ElementCommandSet::downloadLink()
{
    auto *p = qobject_cast<DownloadPanel *>(
        start(QStringLiteral("pLetoltes"), QStringLiteral("Letölthető állomány elhelyezése")));
    if (!p)
        return;
    const QString sel = selection();
    p->begin(sel);
    if (!sel.isEmpty()) {
        // The file dialog at once; the link wraps the selected text.
        if (p->browse())
            p->insert();
        // The host is closed only when it is not showing.
        if (!m_host.isShowing())
            m_host.Bezar();
        return;
    }
    show();
}

void ElementCommandSet::specialCharacter()
{
    auto *p = qobject_cast<CharacterPanel *>(start(QStringLiteral("pKarakter"), QStringLiteral("Speciális karakter beszúrása")));
    if (!p)
        return;
    // The panel is reset on every opening.
    p->reset();
    show();
}

void ElementCommandSet::accentConversion(const QString &caption)
{
    // This panel needs no filling, so it is shown as soon as start opens it, under the caption the
    // caller gives.
    if (start(QStringLiteral("pEkezetatiras"), caption))
        show();
}

} // namespace kalamo
