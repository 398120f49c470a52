// Editor settings for large documents: changes stay observable, the
// component's own text interface for assistive tools is replaced.
#include "core/highlight/editortuning.h"
#include "core/highlight/highlighterset.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QTest>

using namespace kalamo;
using B = QsciScintillaBase;

// An insert, a delete of the byte just inserted and an undo of that delete must each still raise
// exactly one SCN_MODIFIED after limitModificationEvents, with the before-insert or before-delete
// flag set.
class TstHighlightEditor : public QObject
{
    Q_OBJECT
private slots:
    void limitedEventsStillReportEveryChange()
    {
        QsciScintilla e;
        e.setUtf8(true);
        // The text is set before limiting and connecting, so its own notification is not counted;
        // byte 3 is just after "<p>".
        e.SendScintilla(B::SCI_SETTEXT, uintptr_t(0), "<p>szöveg</p>");
        limitModificationEvents(&e);
        QList<int> kinds;
        connect(&e, &QsciScintillaBase::SCN_MODIFIED, this,
                [&](int, int type, const char *, int, int, int, int, int, int, int) { kinds.append(type); });
        e.SendScintilla(B::SCI_INSERTTEXT, uintptr_t(3), "x");
        e.SendScintilla(B::SCI_DELETERANGE, 3UL, 1L);
        // Undo puts the deleted x back, so the third event is a before-insert and the final text
        // keeps the x.
        e.SendScintilla(B::SCI_UNDO);
        QCOMPARE(kinds.size(), 3);
        QVERIFY(kinds[0] & B::SC_MOD_BEFOREINSERT);
        QVERIFY(kinds[1] & B::SC_MOD_BEFOREDELETE);
        QVERIFY(kinds[2] & B::SC_MOD_BEFOREINSERT);
        QCOMPARE(e.text(), QStringLiteral("<p>xszöveg</p>"));
    }

    void highlightingUnaffectedByLimitedEvents()
    {
        HighlighterSet set;
        QsciScintilla e;
        e.setUtf8(true);
        set.configureEditor(&e, HighlightHtml, false, true);
        limitModificationEvents(&e);
        e.SendScintilla(B::SCI_SETTEXT, uintptr_t(0), "<script>\nvar a;\n</script>");
        e.SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
        e.SendScintilla(B::SCI_INSERTTEXT, uintptr_t(9), "/*");
        e.SendScintilla(B::SCI_COLOURISE, 9UL, -1L);
        QCOMPARE(int(e.SendScintilla(B::SCI_GETSTYLEAT, 12UL)), int(highlight::StComment)); // "var" now commented
    }

    void plainAccessibility()
    {
        // After a repeated install, a new editor must still have the EditableText role and a null
        // text interface.
        installPlainEditorAccessibility();
        installPlainEditorAccessibility(); // once only
        QsciScintilla e;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&e);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(!iface->textInterface());
    }
};

QTEST_MAIN(TstHighlightEditor)
#include "tst_highlight_editor.moc"
