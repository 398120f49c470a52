/*
 * Implements the spelling panel: a stack with a word page, a settings page and a wait page, plus
 * the dictionary messages shared with the opener. next loads the checker if needed and scans the
 * active document's text from the end of the selection, or from the start of the word under the
 * caret. It selects the hit in the editor and lists its suggestions; correct and addWord then
 * change the text or the personal dictionary, and afterChange moves on or ends. m_scanning and
 * m_abort are shared by next, cancel and closed, so a running scan, which pumps events, can be
 * stopped from the same window. Scintilla works in UTF-8 byte offsets while the scan works on
 * QString indices, and the two helpers convert between them.
 */
#include "dialogs/spell/spellpanel.h"

#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/spell/spellservice.h"
#include "platform/programdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeSpellPanel(TfBeker &host)
{
    return new SpellPanel(host);
}

namespace {

using Sci = QsciScintillaBase;

const QString kNoDocument =
    QStringLiteral("Nincs betöltve dokumentum, vagy nem tartalmaz szöveget, így a művelet nem indítható.");

// The editor holds UTF-8: positions there are byte offsets.
int bytePosition(const QString &text, int index)
{
    // Byte length of the first index characters; in "xáb", index 2 gives 3 because á takes two
    // bytes.
    return int(QStringView(text).left(index).toUtf8().size());
}

int charIndex(const QByteArray &bytes, int position)
{
    // Character count of the first position bytes; for the bytes of "xáb", position 3 gives 2.
    return int(QString::fromUtf8(bytes.left(position)).size());
}

bool isSep(const QString &t, int i)
{
    // Indices outside the text count as separators, so words at the very start or end need no
    // special case.
    return i < 0 || i >= t.size() || isSpellSeparator(t[i]);
}

// Esc in the correction field empties it.
class EscClears : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Esc is consumed only when the field has text; on an empty field it passes on, so Esc
        // then reaches the window.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            if (auto *edit = qobject_cast<QLineEdit *>(o); edit && !edit->text().isEmpty()) {
                edit->clear();
                return true;
            }
        }
        return false;
    }
};

} // namespace

QString missingLanguageText(const QString &language)
{
    return QStringLiteral("Nem találhatóak nyelvi állományok (%1 és %2) a következő helyen:\r\n%3\r\n")
               .arg(language + QStringLiteral(".dic"), language + QStringLiteral(".aff"),
                    SpellDictionaries::folders().join(QStringLiteral(", "))) +
           QStringLiteral("Válassz másik nyelvi állományt, vagy töltsd le a Letöltőközpont segítségével.");
}

QString dictionaryDownloadQuestion()
{
    return QStringLiteral("Megnyitod a Letöltőközpontot a szükséges állományok letöltéséhez?");
}

void openDictionaryDownload(int kind)
{
    if (TfBeker::Letoltes)
        TfBeker::Letoltes(kind, QStringLiteral("Szógyűjtemények (helyesírás-ellenőrzés)"));
    else
        MsgBox::info(QStringLiteral("A művelet nem sikerült!"));
}

SpellPanel::SpellPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pspell"))
{
    m_stack = new QStackedWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_stack);

    // Word page.
    auto *word = new QWidget;
    auto *wl = new QHBoxLayout(word);
    auto *left = new QVBoxLayout;
    m_word = new QLineEdit(word);
    m_word->setObjectName(QStringLiteral("edt_spellwrite"));
    m_word->installEventFilter(new EscClears(m_word));
    m_suggestions = new QListWidget(word);
    m_suggestions->setObjectName(QStringLiteral("lst_spellwrite"));
    left->addWidget(m_word);
    left->addWidget(m_suggestions, 1);
    wl->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    // Each call adds a button to the right-hand column in call order, so the order of the calls
    // below is the order on screen.
    const auto button = [word, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, word);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    m_fix = button("btn_spellfix", QStringLiteral("Javítás"));
    m_settings = button("btn_spellsettings", QStringLiteral("Beállítások"));
    m_next = button("btn_spellnext", QStringLiteral("Indítás"));
    m_add = button("btn_spelladd", QStringLiteral("Felvesz"));
    m_add->setToolTip(QStringLiteral("A szó felvétele a saját szótárba"));
    buttons->addStretch();
    wl->addLayout(buttons);
    m_stack->addWidget(word);

    // Settings page.
    auto *settings = new QWidget;
    auto *sl = new QVBoxLayout(settings);
    auto *langBox = new QGroupBox(QStringLiteral(" Ellenőrzés nyelve "), settings);
    auto *ll = new QHBoxLayout(langBox);
    m_languages = new QComboBox(langBox);
    m_languages->setObjectName(QStringLiteral("edt_spelllangs"));
    ll->addWidget(m_languages, 1);
    auto *refresh = new QPushButton(QStringLiteral("Frissítés"), langBox);
    refresh->setObjectName(QStringLiteral("btn_spellrefresh"));
    ll->addWidget(refresh);
    sl->addWidget(langBox);
    m_skipMarkup = new QGroupBox(QStringLiteral("HTML elemek kihagyása"), settings);
    m_skipMarkup->setObjectName(QStringLiteral("grp_exc"));
    m_skipMarkup->setCheckable(true);
    auto *el = new QVBoxLayout(m_skipMarkup);
    m_regions = new QListWidget(m_skipMarkup);
    m_regions->setObjectName(QStringLiteral("lst_exc"));
    for (const QString &c : spellRegionCaptions()) {
        auto *it = new QListWidgetItem(c, m_regions);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    // Limits the list to about five rows plus 8 pixels.
    m_regions->setMaximumHeight(m_regions->sizeHintForRow(0) * 5 + 8);
    el->addWidget(m_regions);
    sl->addWidget(m_skipMarkup);
    m_jump = new QCheckBox(QStringLiteral("Léptetés javítás után"), settings);
    m_jump->setObjectName(QStringLiteral("chk_spelljump"));
    sl->addWidget(m_jump);
    auto *more = new QPushButton(QStringLiteral("Bővebb"), settings);
    more->setObjectName(QStringLiteral("btn_spellmore"));
    auto *back = new QPushButton(QStringLiteral("Előző"), settings);
    back->setObjectName(QStringLiteral("btn_spellback"));
    auto *row = new QHBoxLayout;
    row->addWidget(more);
    row->addStretch();
    row->addWidget(back);
    sl->addLayout(row);
    m_stack->addWidget(settings);

    // Wait page.
    auto *wait = new QLabel(QStringLiteral("Kis türelmet..."));
    wait->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(wait);

    connect(m_next, &QPushButton::clicked, this, &SpellPanel::next);
    connect(m_fix, &QPushButton::clicked, this, &SpellPanel::correct);
    connect(m_add, &QPushButton::clicked, this, &SpellPanel::addWord);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { correct(); });
    // Picking a suggestion copies it into the correction field; the empty text sent when the list
    // is cleared leaves the field alone.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_word, [this](const QString &t) {
        if (!t.isEmpty())
            m_word->setText(t);
    });
    connect(m_settings, &QPushButton::clicked, this, [this] {
        refreshLanguages();
        showPage(SettingsPage);
    });
    connect(refresh, &QPushButton::clicked, this, &SpellPanel::refreshLanguages);
    // "Előző" applies the chosen language, and only on success does it return to the word page.
    connect(back, &QPushButton::clicked, this, &SpellPanel::applyLanguage);
    connect(more, &QPushButton::clicked, this, [this] {
        // m_more asks the opener to open the options after the modal showing ends.
        m_more = true;
        this->host().closeHost();
    });
    connect(m_regions, &QListWidget::itemChanged, this, &SpellPanel::storeRegions);
    setPanelSize(QSize(420, 260));
}

void SpellPanel::showPage(Page p)
{
    m_stack->setCurrentIndex(int(p));
}

SpellPanel::Page SpellPanel::page() const
{
    // The stack index is read as a Page, in the order the constructor adds the pages: word,
    // settings, wait.
    return Page(m_stack->currentIndex());
}

void SpellPanel::setCaption()
{
    // Uses the loaded checker's language, which may differ from the one the opener put in the
    // title.
    host().setWindowTitle(m_caption + QStringLiteral(" (") + SpellService::instance().language() + QLatin1Char(')'));
}

void SpellPanel::start(const QString &caption)
{
    m_caption = caption;
    // Every request flag is cleared, so the opener never sees the requests of an earlier showing.
    m_startOnShow = false;
    m_more = false;
    m_download = false;
    m_suggestions->clear();
    m_word->clear();
    m_found.clear();
    refreshLanguages();
    // Adding a word stays disabled until a scan has run.
    m_add->setEnabled(false);
    showPage(WordPage);
}

void SpellPanel::prepare()
{
    // The exclusion marks: one "1"/"0" a line of the list.
    const QString marks = Settings::instance().options().OKS(OptSpellRegions);
    // Signals are blocked so that restoring the checks does not call storeRegions and rewrite the
    // option.
    m_regions->blockSignals(true);
    for (int i = 0; i < m_regions->count(); ++i)
        m_regions->item(i)->setCheckState(marks.mid(i, 1) == QLatin1String("0") ? Qt::Unchecked : Qt::Checked);
    m_regions->blockSignals(false);
    m_next->setFocus();
    if (m_startOnShow) {
        m_startOnShow = false;
        // Deferred to the event loop so the scan starts after the panel is shown; the checks skip
        // it if the host closed, another panel is showing or the page changed meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (host().isShowing() && host().visiblePanel() == this && page() == WordPage)
                next();
        });
    }
}

void SpellPanel::storeRegions()
{
    QString marks;
    for (int i = 0; i < m_regions->count(); ++i)
        marks += m_regions->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    Settings::instance().options().OBS(OptSpellRegions, marks);
}

SpellScanOptions SpellPanel::scanOptions() const
{
    SpellScanOptions o;
    o.skipMarkup = m_skipMarkup->isChecked();
    // At most SpellRegionCount rows are copied; regions beyond the list keep the default of
    // SpellScanOptions.
    for (int i = 0; i < SpellRegionCount && i < m_regions->count(); ++i)
        o.regions[size_t(i)] = m_regions->item(i)->checkState() == Qt::Checked;
    return o;
}

void SpellPanel::refreshLanguages()
{
    m_languages->clear();
    m_languages->addItems(SpellDictionaries::names());
    QString current = SpellService::instance().language();
    if (current.isEmpty())
        current = Settings::instance().spellLanguage;
    // findText gives -1 when the language is not among the dictionaries, which leaves the box with
    // no selection.
    m_languages->setCurrentIndex(m_languages->findText(current));
}

bool SpellPanel::loadChecker(const QString &language)
{
    // The current page is restored after the wait page, whether loading succeeds or fails.
    const int before = m_stack->currentIndex();
    showPage(WaitPage);
    DocumentManager &docs = host().documents();
    emit docs.progress(QStringLiteral("Szótár beolvasása...") + QLatin1Char(' ') + QStringLiteral("Kis türelmet..."));
    // Pending paint events run, without user input, so the wait page and progress text appear
    // before setLanguage blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ok = SpellService::instance().setLanguage(language);
    emit docs.progress(QString());
    m_stack->setCurrentIndex(before);
    // The setting changes only when the dictionary loaded.
    if (ok)
        Settings::instance().spellLanguage = language;
    return ok;
}

void SpellPanel::next()
{
    // While a scan runs the button reads "Megszakítás"; clicking it only asks the running call to
    // stop through the callback below.
    if (m_scanning) {
        m_abort = true;
        return;
    }
    DocumentManager &docs = host().documents();
    DocEditor *ed = docs.active();
    if (!ed) {
        MsgBox::error(QStringLiteral("A művelet nem sikerült!"));
        return;
    }
    const QByteArray bytes = ed->bytes();
    // An empty text is refused only before the first scan; later the scan simply finds nothing.
    if (bytes.isEmpty() && !m_started) {
        MsgBox::info(kNoDocument);
        return;
    }
    SpellService &spell = SpellService::instance();
    if (!spell.ready()) {
        // Same language order as the opener: the service's language, then the stored setting.
        const QString language = spell.language().isEmpty() ? Settings::instance().spellLanguage : spell.language();
        if (language.isEmpty()) {
            MsgBox::info(QStringLiteral("Állítsd be az ellenőrzés nyelvét a Beállítások ablak \"Ellenőrzés nyelve\" "
                                        "lenyíló listájában."));
            refreshLanguages();
            showPage(SettingsPage);
            return;
        }
        if (!loadChecker(language)) {
            if (MsgBox::show(MsgBox::Warning,
                             missingLanguageText(language) + QStringLiteral("\r\n\r\n") + dictionaryDownloadQuestion(),
                             MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
                == MsgBox::Yes) {
                // m_download asks the opener to open the download centre once the host has closed.
                m_download = true;
                host().closeHost();
                return;
            }
            refreshLanguages();
            showPage(SettingsPage);
            return;
        }
        setCaption();
    }
    m_started = true;
    m_next->setText(QStringLiteral("Megszakítás"));
    m_fix->setEnabled(true);
    emit docs.progress(QStringLiteral("Szavak ellenőrzése"));

    // From the end of the word found last, or from the start of the word
    // the caret is in.
    const QString text = QString::fromUtf8(bytes);
    int from;
    // With a selection (the word found last) the scan resumes after it; otherwise it steps back to
    // the word start, e.g. a caret at index 2 in "alma" gives 0.
    if (ed->hasSelectedText()) {
        from = charIndex(bytes, int(ed->SendScintilla(Sci::SCI_GETSELECTIONEND)));
    } else {
        from = charIndex(bytes, int(ed->SendScintilla(Sci::SCI_GETCURRENTPOS)));
        while (from > 0 && !isSep(text, from - 1))
            --from;
    }
    // Collapses the selection to the caret so the old hit is no longer selected during the scan.
    ed->SendScintilla(Sci::SCI_SETEMPTYSELECTION, ed->SendScintilla(Sci::SCI_GETCURRENTPOS));

    m_scanning = true;
    m_abort = false;
    SpellScanner scanner(scanOptions());
    // The progress callback pumps events on each call, which lets the button and Esc set m_abort,
    // and returns that flag to stop the scan.
    const std::optional<SpellHit> hit = scanner.next(
        text, from, [&spell](const QString &w) { return spell.test(w); }, 0,
        [this] {
            QCoreApplication::processEvents();
            return m_abort;
        });
    m_scanning = false;
    emit docs.progress(QString());
    m_next->setText(QStringLiteral("Következő"));
    m_add->setEnabled(true);
    // Events run during the scan may have changed the active document; the result then belongs to
    // the old text and is dropped.
    if (docs.active() != ed)
        return;
    if (hit) {
        // The hit's indices become byte offsets; a hit at index 1, length 2 in "xáb" selects bytes
        // 1 to 4.
        const int a = bytePosition(text, hit->start);
        const int b = bytePosition(text, hit->start + hit->length);
        ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(a), static_cast<long>(b));
        ed->SendScintilla(Sci::SCI_SCROLLCARET);
        m_suggestions->clear();
        m_suggestions->addItems(hit->suggestions);
        m_word->setText(hit->word);
        // m_found keeps the word as found, so keepsEscape can tell an edited correction from it.
        m_found = hit->word;
        showPage(WordPage);
        m_word->setFocus();
        return;
    }
    // An aborted scan without a hit leaves the window open and skips the finish message.
    if (m_abort)
        return;
    if (Settings::instance().options().OKB(OptAlert))
        MsgBox::info(QStringLiteral("A művelet befejeződött."));
    host().closeHost();
}

void SpellPanel::afterChange()
{
    DocEditor *ed = host().documents().active();
    if (!ed)
        return;
    const long pos = long(ed->SendScintilla(Sci::SCI_GETCURRENTPOS));
    const long end = long(ed->SendScintilla(Sci::SCI_GETLENGTH));
    // Before the end of the text the check goes on only when stepping after a correction is
    // checked; at the end the window closes with a message.
    if (pos < end) {
        if (m_jump->isChecked())
            next();
        return;
    }
    host().closeHost();
    MsgBox::info(QStringLiteral("Az ellenőrzés befejeződött."));
}

void SpellPanel::correct()
{
    DocEditor *ed = host().documents().active();
    if (!ed)
        return;
    QString replacement = m_word->text();
    // A focused suggestion wins over the field; otherwise the field's text, which the user may
    // have edited, is used.
    if (m_suggestions->hasFocus() && m_suggestions->currentItem())
        replacement = m_suggestions->currentItem()->text();
    // Without a selection nothing is replaced, but afterChange still runs.
    if (ed->hasSelectedText())
        ed->replaceSelectedText(replacement);
    afterChange();
}

void SpellPanel::addWord()
{
    const QString w = m_word->text().trimmed();
    if (w.isEmpty())
        return;
    // The personal dictionary is written to disk only in closed.
    SpellService::instance().addPersonal(w);
    afterChange();
}

bool SpellPanel::applyLanguage()
{
    const QString language = m_languages->currentText();
    // An empty choice means no dictionary was listed.
    if (language.isEmpty()) {
        MsgBox::info(QStringLiteral("Kötelezően meg kell adnod a következő adatot:") + QStringLiteral("\r\n") +
                     QStringLiteral("Ellenőrzés nyelve"));
        return false;
    }
    if (SpellDictionaries::affixPath(language).isEmpty()) {
        MsgBox::error(QStringLiteral("Az állomány(ok) nem található(ak) a következő helyen:") + QStringLiteral("\r\n") +
                      SpellDictionaries::folders().join(QStringLiteral(", ")));
        return false;
    }
    SpellService &spell = SpellService::instance();
    // The checker is reloaded only for another language or when none is ready.
    if (language != spell.language() || !spell.ready()) {
        if (!loadChecker(language)) {
            MsgBox::error(QStringLiteral("A művelet nem sikerült!"));
            showPage(SettingsPage);
            return false;
        }
    }
    setCaption();
    showPage(WordPage);
    return true;
}

void SpellPanel::defaultAction()
{
    // Enter applies the language on the settings page, corrects when the field or the list has
    // focus, and otherwise scans on.
    if (page() == SettingsPage)
        applyLanguage();
    else if (m_word->hasFocus() || m_suggestions->hasFocus())
        correct();
    else
        next();
}

void SpellPanel::cancel()
{
    // Esc and the window's close button also end a running scan.
    m_abort = true;
    // The abort flag is set before closing so a scan still pumping events stops.
    host().closeHost();
}

bool SpellPanel::keepsEscape() const
{
    // Esc empties a correction the user has begun; on the word the check
    // found (or an empty field) it closes the window.
    return m_word->hasFocus() && !m_word->text().isEmpty() && m_word->text() != m_found;
}

void SpellPanel::closed()
{
    // Any way of closing stops a running scan, not only cancel.
    m_abort = true;
    // The personal dictionary is saved only when this panel is the host's visible panel.
    if (host().visiblePanel() != this)
        return;
    QString error;
    if (!SpellService::instance().savePersonal(&error))
        MsgBox::error(QStringLiteral("Nem sikerült a következő állomány(ok) mentése:") + QStringLiteral("\r\n") + error);
}

} // namespace kalamo
