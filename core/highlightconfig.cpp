// Display configuration of the document editors and the highlighter choice.
#include "core/highlightconfig.h"
#include "core/names.h"

#include "core/highlight/editortuning.h"
#include "core/optiontable.h"
#include "core/settings.h"
#include "varnel/varnel.h"

#include <Qsci/qsciscintilla.h>

#include <QPointer>
#include <QTimer>

#include <memory>

namespace kalamo {

using Sci = QsciScintillaBase;

// ---------------------------------------------------------------- margin

MarginConfig marginFromOptions(const OptionTable &o)
{
    MarginConfig m;
    m.visible = o.OKB(OptMarginVisible);
    m.lineNumbers = o.OKB(OptMarginLineNumbers);
    m.fromZero = o.OKB(OptMarginFromZero);
    m.leadingZeros = o.OKB(OptMarginLeadingZeros);
    m.digits = qBound(1, o.OBSzam(OptMarginDigits), 9);
    const QString colour = o.OKS(OptMarginColour);
    if (!colour.trimmed().isEmpty())
        m.colour = colourFromValue(Settings::htmlColourValue(colour));
    return m;
}

QString marginLineText(int line, const MarginConfig &m)
{
    const int n = m.fromZero ? line : line + 1;
    QString text = QString::number(n);
    if (m.leadingZeros && text.size() < m.digits)
        text = QString(m.digits - text.size(), QLatin1Char('0')) + text;
    return text;
}

namespace {

const char *const kMarginWriter = "kalamoMarginWriter";

// Writes the numbers of the lines in view as margin texts.
class MarginWriter : public QObject
{
public:
    MarginWriter(QsciScintilla *ed, const MarginConfig &m) : QObject(ed), m_ed(ed), m_config(m)
    {
        setObjectName(QString::fromLatin1(kMarginWriter));
        connect(ed, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { fill(); });
        connect(ed, &QsciScintillaBase::SCN_ZOOM, this, [this] { fill(); });
    }
    void setConfig(const MarginConfig &m)
    {
        m_config = m;
        m_ed->SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
        m_filledFrom = m_filledTo = -1;
        fill();
    }
    void fill()
    {
        const long lines = m_ed->SendScintilla(Sci::SCI_GETLINECOUNT);
        const long firstVisible = m_ed->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        const long onScreen = m_ed->SendScintilla(Sci::SCI_LINESONSCREEN) + 2;
        const long from = m_ed->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstVisible));
        const long to = qMin(lines - 1,
                             m_ed->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                                 static_cast<unsigned long>(firstVisible + onScreen)));
        if (from == m_filledFrom && to == m_filledTo && lines == m_lines)
            return;
        m_filledFrom = from;
        m_filledTo = to;
        m_lines = lines;
        for (long line = from; line <= to; ++line) {
            const QByteArray text = marginLineText(int(line), m_config).toLatin1();
            m_ed->SendScintilla(Sci::SCI_MARGINSETTEXT, static_cast<unsigned long>(line), text.constData());
            m_ed->SendScintilla(Sci::SCI_MARGINSETSTYLE, static_cast<unsigned long>(line),
                                static_cast<long>(Sci::STYLE_LINENUMBER));
        }
    }

private:
    QsciScintilla *m_ed;
    MarginConfig m_config;
    long m_filledFrom = -1;
    long m_filledTo = -1;
    long m_lines = -1;
};

} // namespace

void applyMargin(QsciScintilla *ed, const MarginConfig &m)
{
    if (!ed)
        return;
    auto *writer = ed->findChild<MarginWriter *>(QString::fromLatin1(kMarginWriter), Qt::FindDirectChildrenOnly);
    if (m.colour.isValid())
        ed->setMarginsBackgroundColor(m.colour);
    if (!m.visible) {
        ed->setMarginWidth(0, 0);
        delete writer;
        ed->SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
        return;
    }
    const bool ownTexts = m.lineNumbers && (m.fromZero || m.leadingZeros);
    if (!m.lineNumbers) {
        delete writer;
        ed->SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
        ed->setMarginType(0, QsciScintilla::TextMarginRightJustified);
        ed->setMarginWidth(0, 12);
        return;
    }
    const long lines = ed->SendScintilla(Sci::SCI_GETLINECOUNT);
    const int digits = qMax(m.digits, int(QString::number(lines).size()));
    if (ownTexts) {
        ed->setMarginType(0, QsciScintilla::TextMarginRightJustified);
        if (writer)
            writer->setConfig(m);
        else
            (new MarginWriter(ed, m))->fill();
    } else {
        delete writer;
        ed->SendScintilla(Sci::SCI_MARGINTEXTCLEARALL);
        ed->setMarginType(0, QsciScintilla::NumberMargin);
    }
    ed->setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

// ---------------------------------------------------------------- font, colours

QColor editorBackgroundColour(const Settings &settings)
{
    const OptionTable &o = settings.options();
    if (uniformEditorBackground(o)) {
        const QByteArray code = o.OKS(OptCommonBackgroundColour).trimmed().toUtf8();
        int ok = 0;
        const int value = code.isEmpty() ? 0 : D_HtmlToColor(code.constData(), &ok);
        const QColor uniform = ok ? colourFromValue(value) : QColor();
        if (uniform.isValid())
            return uniform;
    }
    const QColor stored = colourFromValue(settings.editorBackground);
    return stored.isValid() ? stored : QColor(Qt::black);
}

bool uniformEditorBackground(const OptionTable &options)
{
    return options.OKB(OptCommonBackground);
}

QFont editorFontFromOptions(const OptionTable &o)
{
    QFont f;
    const QString face = o.OKS(OptFontName).trimmed();
    f.setFamily(face.isEmpty() ? QStringLiteral("Monospace") : face);
    f.setStyleHint(QFont::TypeWriter);
    const int size = o.OBSzam(OptFontSize);
    f.setPointSize(size > 0 && size < 200 ? size : 10);
    return fontWithStyle(f, fontStyleNumber(o.OKI(OptFontStyle)));
}

ColourScheme schemeFromSettings(const QList<HighlightAttr> &attrs, const ColourScheme &base)
{
    ColourScheme s = base;
    for (int i = 0; i < attrs.size() && i < SchemeAttributeCount; ++i) {
        SchemeEntry e;
        e.background = colourFromValue(attrs[i].background);
        e.foreground = colourFromValue(attrs[i].foreground);
        if (!e.foreground.isValid())
            e.foreground = base[i].foreground;
        e.style = fontStyleNumber(attrs[i].style);
        s[i] = e;
    }
    return s;
}

QList<HighlightAttr> settingsFromScheme(const ColourScheme &scheme)
{
    QList<HighlightAttr> out;
    for (int i = 0; i < SchemeAttributeCount; ++i)
        out.append({colourValue(scheme[i].background), colourValue(scheme[i].foreground), scheme[i].style});
    return out;
}

// ---------------------------------------------------------------- tuning

long longestLineBytes(QsciScintilla *ed)
{
    const long lines = ed->SendScintilla(Sci::SCI_GETLINECOUNT);
    long longest = 0;
    for (long line = 0; line < lines; ++line) {
        const long start = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = ed->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        longest = qMax(longest, end - start);
    }
    return longest;
}

void tuneDocumentEditor(QsciScintilla *ed)
{
    if (!ed)
        return;
    reserveRoomForTyping(ed);
    const long length = ed->SendScintilla(Sci::SCI_GETLENGTH);
    const long longest = length < LongLineBytes ? 0 : longestLineBytes(ed);
    if (longest >= LongLineBytes) {
        // About one remembered piece per eight bytes of the line (the pieces
        // are words, tags and values), at most two million (some 40 MB).
        unsigned long entries = 1024;
        while (entries < (1ul << 21) && entries < static_cast<unsigned long>(longest / 8))
            entries <<= 1;
        ed->SendScintilla(Sci::SCI_SETPOSITIONCACHE, entries);
    }
    if ((length < LargeDocumentBytes && longest < LongLineBytes) || isTunedAsLarge(ed))
        return;
    installPlainAccessibilityForMarkedEditors();
    usePlainAccessibility(ed);
    limitModificationEvents(ed);
    // The limited events no longer give textChanged(); it follows from the
    // "before" notification once the change is made.
    auto pending = std::make_shared<bool>(false);
    QObject::connect(ed, &QsciScintillaBase::SCN_MODIFIED, ed,
                     [ed, pending](int, int type, const char *, int, int, int, int, int, int, int) {
                         if (!(type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) || *pending)
                             return;
                         *pending = true;
                         QTimer::singleShot(0, ed, [ed, pending] {
                             *pending = false;
                             emit ed->textChanged();
                         });
                     });
    ed->setProperty("kalamoLargeDocument", true);
}

bool isTunedAsLarge(const QsciScintilla *ed)
{
    return ed && ed->property("kalamoLargeDocument").toBool();
}

} // namespace kalamo
