/*
 * Underlines misspelt words in the active editor with a red squiggle indicator. A single-shot
 * timer is restarted by text changes, scrolling and changes to the settings or the dictionary.
 * When it fires, checkShown reads the visible lines plus up to 32 KiB before them, gets the words
 * from SpellScanner and checks them with SpellService, keeping each verdict in m_known. It then
 * fills the indicator at the words' byte positions. follow moves these connections to whichever
 * editor becomes active. underlined and addSuggestions read the indicator back for tests and the
 * pop-up menu.
 */
#include "editing/spell/livespelling.h"

#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/spell/spellscanner.h"
#include "editing/spell/spellservice.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;
// Text read before the first shown line to learn the state there.
constexpr long kContext = 32 * 1024;

// The clear and fill messages act on the current indicator, so it is made current, and given its
// style, before each use.
void prepareIndicator(DocEditor *ed)
{
    ed->SendScintilla(Sci::SCI_INDICSETSTYLE, LiveSpelling::Indicator, Sci::INDIC_SQUIGGLE);
    ed->SendScintilla(Sci::SCI_INDICSETFORE, LiveSpelling::Indicator, QColor(Qt::red));
    ed->SendScintilla(Sci::SCI_SETINDICATORCURRENT, LiveSpelling::Indicator);
}

void clearAll(DocEditor *ed)
{
    prepareIndicator(ed);
    ed->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0, ed->SendScintilla(Sci::SCI_GETLENGTH));
}

QByteArray range(DocEditor *ed, long from, long to)
{
    if (to <= from)
        return {};
    // The pointer points into the editor's own buffer, so the bytes are copied before the editor
    // can change. Empty or reversed ranges give an empty array.
    const auto *p = reinterpret_cast<const char *>(
        ed->SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    return p ? QByteArray(p, int(to - from)) : QByteArray();
}

// Moves a byte position back to the start of its UTF-8 character.
long charStart(DocEditor *ed, long pos)
{
    return long(ed->SendScintilla(Sci::SCI_POSITIONRELATIVE, static_cast<unsigned long>(pos), 0L));
}

SpellScanOptions scanOptions()
{
    // OptSpellRegions holds one character per excluded region. Anything other than "0", including
    // a missing character past the end of the string, turns that exclusion on. "10100" excludes
    // comments and styles, and "" excludes all five regions.
    SpellScanOptions o;
    const QString marks = Settings::instance().options().OKS(OptSpellRegions);
    for (int i = 0; i < SpellRegionCount; ++i)
        o.regions[size_t(i)] = marks.mid(i, 1) != QLatin1String("0");
    o.skipMarkup = true;
    return o;
}
} // namespace

LiveSpelling::LiveSpelling(DocumentManager &docs, QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("liveSpelling"));
    // Each start() restarts the countdown, so the check runs Delay ms after the last change or
    // scroll.
    m_timer->setSingleShot(true);
    m_timer->setInterval(Delay);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // m_editor is a QPointer, so it reads as null once the editor has been destroyed.
        if (m_editor)
            checkShown(m_editor);
    });
    connect(&docs, &DocumentManager::activeChanged, this, [this] { follow(m_docs.active()); });
    connect(&Settings::instance(), &Settings::changed, this, [this] {
        // Cached verdicts depend on the language and the personal list, so any change to either
        // clears the cache.
        m_known.clear();
        schedule();
    });
    connect(&SpellService::instance(), &SpellService::changed, this, [this] {
        m_known.clear();
        schedule();
    });
}

bool LiveSpelling::enabled() const
{
    return Settings::instance().options().OKB(OptSpellAsYouType);
}

void LiveSpelling::follow(DocEditor *ed)
{
    // Returning early here keeps the connections from being made twice for the same editor.
    if (ed == m_editor)
        return;
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = ed;
    if (!ed)
        return;
    connect(ed, &QsciScintilla::textChanged, this, &LiveSpelling::schedule);
    connect(ed->verticalScrollBar(), &QScrollBar::valueChanged, this, &LiveSpelling::schedule);
    schedule();
}

void LiveSpelling::schedule()
{
    // While spelling is switched off, a check is still scheduled whenever underlines remain, so
    // checkShown can clear them.
    if (m_editor && (enabled() || !underlined(m_editor).isEmpty()))
        m_timer->start();
}

void LiveSpelling::checkShown(DocEditor *ed)
{
    if (!ed)
        return;
    SpellService &spell = SpellService::instance();
    if (!enabled()) {
        clearAll(ed);
        return;
    }
    if (!spell.ready()) {
        // Switched on before any language was chosen: the likely one.
        QString language = Settings::instance().spellLanguage;
        if (language.isEmpty())
            language = SpellDictionaries::fallbackLanguage();
        // With no language set and no dictionary to fall back on, the check stops and all
        // underlines are cleared.
        if (language.isEmpty() || !spell.setLanguage(language)) {
            clearAll(ed);
            return;
        }
    }
    const long firstShown = long(ed->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
    const long onScreen = long(ed->SendScintilla(Sci::SCI_LINESONSCREEN));
    // Converting visible line numbers to document lines accounts for folded text. The extra line
    // past the screen covers a partly shown last line.
    const long firstLine = long(ed->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstShown));
    const long lastLine = long(ed->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstShown + onScreen + 1));
    const long from = long(ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine));
    const long to = long(ed->SendScintilla(Sci::SCI_GETLINEENDPOSITION, lastLine));
    // The context start is moved back to a character boundary so that fromUtf8 never starts inside
    // a multi-byte character.
    const long contextFrom = charStart(ed, qMax(0L, from - kContext));
    const QByteArray before = range(ed, contextFrom, from);
    const QByteArray shown = range(ed, from, to);
    const QString text = QString::fromUtf8(before + shown);
    // shownAt is the string index where the shown text begins. The scanner follows tag and region
    // state from index 0 but reports only words from shownAt on.
    const int shownAt = int(QString::fromUtf8(before).size());

    prepareIndicator(ed);
    // Only the shown range is cleared, so underlines elsewhere stay until those lines are shown
    // again.
    ed->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), to - from);
    SpellScanner scanner(scanOptions());
    // Byte offsets follow the words in order: each step converts only the
    // text between two words.
    long bytePos = from;
    // bytePos moves from one word start to the next. For example, if the text between them is "ő,
    // " (three characters), 4 bytes are added, since ő takes two bytes in UTF-8.
    int charPos = shownAt;
    for (const SpellHit &w : scanner.words(text, shownAt, int(text.size()))) {
        auto it = m_known.constFind(w.word);
        bool ok;
        if (it != m_known.constEnd()) {
            ok = *it;
        } else {
            ok = spell.accepted(w.word);
            m_known.insert(w.word, ok);
        }
        bytePos += QStringView(text).mid(charPos, w.start - charPos).toUtf8().size();
        charPos = w.start;
        if (ok)
            continue;
        // The underline length is the word's length in UTF-8 bytes, with trailing quotes already
        // left out by the scanner.
        const long length = QStringView(text).mid(w.start, w.length).toUtf8().size();
        ed->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(bytePos), length);
    }
}

// Steps through indicator runs: INDICATOREND gives the end of the run at pos, and a non-zero value
// marks an underline. For a 20-byte document underlined at 5..9, the runs are [0,5), [5,9) and
// [9,20), which gives {(5,4)}.
QList<QPair<int, int>> LiveSpelling::underlined(DocEditor *ed)
{
    QList<QPair<int, int>> out;
    if (!ed)
        return out;
    const long length = long(ed->SendScintilla(Sci::SCI_GETLENGTH));
    long pos = 0;
    while (pos < length) {
        const long end = long(ed->SendScintilla(Sci::SCI_INDICATOREND, Indicator, pos));
        if (ed->SendScintilla(Sci::SCI_INDICATORVALUEAT, Indicator, pos))
            out.append({int(pos), int(end - pos)});
        // This check stops the loop if the position cannot move forward.
        if (end <= pos)
            break;
        pos = end;
    }
    return out;
}

void LiveSpelling::addSuggestions(QMenu *menu, DocEditor *ed, const QPoint &pos)
{
    if (!menu || !ed)
        return;
    // POSITIONFROMPOINTCLOSE returns -1 when the point is not near any text.
    const long at = long(ed->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(pos.x()),
                                           static_cast<long>(pos.y())));
    if (at < 0 || !ed->SendScintilla(Sci::SCI_INDICATORVALUEAT, Indicator, at))
        return;
    const long start = long(ed->SendScintilla(Sci::SCI_INDICATORSTART, Indicator, at));
    const long end = long(ed->SendScintilla(Sci::SCI_INDICATOREND, Indicator, at));
    const QString word = QString::fromUtf8(range(ed, start, end));
    const std::optional<QStringList> suggestions = SpellService::instance().test(word);
    // nullopt means the word now passes, for example after it was added to the personal list, so
    // no entries are added.
    if (!suggestions)
        return;
    QAction *first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    QPointer<DocEditor> editor(ed);
    for (const QString &s : *suggestions) {
        auto *a = new QAction(s, menu);
        // Each action captures the byte range it replaces. The QPointer makes the action do
        // nothing if the editor has been destroyed in the meantime.
        QObject::connect(a, &QAction::triggered, menu, [editor, start, end, s] {
            if (!editor)
                return;
            editor->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(start), end);
            editor->replaceSelectedText(s);
        });
        // Inserting before the menu's original first entry places the suggestions above it, in
        // their given order. With an empty menu they are appended.
        menu->insertAction(first, a);
    }
    if (suggestions->isEmpty()) {
        auto *none = new QAction(QStringLiteral("(Nincs javaslat)"), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    auto *add = new QAction(QStringLiteral("Felvétel a saját szótárba"), menu);
    // addPersonal emits changed, which clears m_known and schedules a new check, so the underline
    // goes away.
    QObject::connect(add, &QAction::triggered, menu, [word] { SpellService::instance().addPersonal(word); });
    menu->insertAction(first, add);
    if (first)
        menu->insertSeparator(first);
}

} // namespace kalamo
