#include "core/docscintilla.h"

#include "core/docfile.h"
#include "core/highlight/editortuning.h"

#include <Qsci/qsciscintilla.h>

#include <cstring>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

const QString kEditorMismatch = QStringLiteral(
    "Az állomány tartalmát a szerkesztő nem tudja pontosan megjeleníteni, ezért csak "
    "olvasásra nyitottam meg, hogy mentéskor ne változzon meg.");
} // namespace

void setEditorEol(QsciScintilla *ed, DocEol eol)
{
    int mode = Sci::SC_EOL_CRLF;
    if (eol == DocEol::Lf)
        mode = Sci::SC_EOL_LF;
    else if (eol == DocEol::Cr)
        mode = Sci::SC_EOL_CR;
    ed->SendScintilla(Sci::SCI_SETEOLMODE, static_cast<unsigned long>(mode));
}

void caretToStart(QsciScintilla *ed)
{
    // The view goes to the start as the caret does; nothing is measured.
    ed->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 0UL);
    ed->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, 0UL);
    ed->SendScintilla(Sci::SCI_SETXOFFSET, 0UL);
}

void putIntoEditor(QsciScintilla *ed, const QByteArray &utf8, DocEol eol)
{
    if (!ed->isUtf8())
        ed->setUtf8(true);
    const bool readOnly = ed->isReadOnly();
    if (readOnly)
        ed->setReadOnly(false);
    ed->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0UL);
    // Without the per-insertion notifications: for them the component makes
    // a UTF-16 copy of the whole text (twice the document at the peak of a
    // load) and counts its characters; textChanged() still follows once.
    runQuietEdits(ed, [&] {
        ed->SendScintilla(Sci::SCI_CLEARALL);
        if (!utf8.isEmpty()) {
            ed->SendScintilla(Sci::SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + 1));
            ed->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.constData());
        }
    });
    ed->SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1UL);
    ed->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    ed->SendScintilla(Sci::SCI_SETSAVEPOINT);
    caretToStart(ed);
    setEditorEol(ed, eol);
    if (readOnly)
        ed->setReadOnly(true);
}

void putIntoEditor(QsciScintilla *ed, const DocBytes &doc)
{
    putIntoEditor(ed, doc.editorBytes, doc.format.eol);
    if (!doc.exact)
        ed->setReadOnly(true);
}

QByteArray editorContent(const QsciScintilla *ed)
{
    const long len = ed->SendScintilla(Sci::SCI_GETLENGTH);
    if (len <= 0)
        return {};
    const auto *p = static_cast<const char *>(ed->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return QByteArray(p, len);
}

// The editor's text equals `bytes`, compared in place (a copy of a big
// document's text would double what loading it costs at its peak).
static bool editorHolds(const QsciScintilla *ed, const QByteArray &bytes)
{
    const long len = ed->SendScintilla(Sci::SCI_GETLENGTH);
    if (len != bytes.size())
        return false;
    if (len == 0)
        return true;
    const auto *p = static_cast<const char *>(ed->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return p && std::memcmp(p, bytes.constData(), size_t(len)) == 0;
}

DocBytes loadDocumentIntoEditor(QsciScintilla *ed, const QByteArray &raw, DocEol fallbackEol)
{
    DocBytes doc = decodeDocument(raw, fallbackEol);
    putIntoEditor(ed, doc);
    if (doc.exact && !editorHolds(ed, doc.editorBytes)) {
        doc.exact = false;
        doc.problem = kEditorMismatch;
        ed->setReadOnly(true);
    }
    return doc;
}

bool saveEditorDocument(const QsciScintilla *ed, const DocFormat &fmt, const QString &path,
                        QString *error)
{
    QByteArray bytes;
    if (!encodeDocument(editorContent(ed), fmt, &bytes, error))
        return false;
    return writeFileAtomically(path, bytes, error);
}

} // namespace kalamo
