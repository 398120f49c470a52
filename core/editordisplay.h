#pragma once
// How document editors look: the highlighters with their shared colour
// scheme, font, margin, background, word wrap.  Every document editor is
// configured here; the editors follow settings changes by themselves.
#include "core/highlight/colourscheme.h"
#include "core/highlight/highlighterset.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

namespace kalamo {

class DocEditor;
class DocPage;

class EditorDisplay : public QObject
{
    Q_OBJECT
public:
    explicit EditorDisplay(QObject *parent = nullptr);

    // The highlighters and the stored and working colour copies (read from
    // the settings on first use).
    HighlighterSet &highlighters();
    SchemeCopies &schemeCopies();

    // Syntax colouring switch (option row 17).
    bool colouringOn() const;
    // Long lines wrapped in every editor; HTML documents switch between the
    // plain HTML highlighter (wrap on) and the multi-language one (wrap off).
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    // Connects the other languages to the shared colour scheme (once, when
    // the main window is first shown).
    void HighLighterfrissit();
    // Gives a new editor its highlighter before its text is loaded (`index`
    // 0..6, anything else: none yet).  The editor is followed from now on.
    void prepare(DocEditor *ed, int index);
    // Display configuration of one editor (font, margin, undo limit,
    // colours); with `choose` also its highlighter by its kind code.
    void HtmlConfig(DocEditor *ed, bool choose);
    // The display configuration again for every editor.
    void HtmlConfigAll();
    // Applies highlighter `index` (outside 0..6: 0) to a document tab: the
    // editor's kind code, the tab's highlighter and the display
    // configuration.  Returns the index applied.
    int applyHighlighter(DocPage *page, int index, bool choose);

    // The working colours change (the options dialog's colour page): every
    // editor and the tab colours follow.
    void setWorkingScheme(const ColourScheme &scheme);
    // Closing the options dialog: the working colours become the stored ones
    // when accepted, else they return to the stored ones.
    void finishColourEditing(bool accepted);

    // Background and tag-name colour of the selected document tab.
    QColor tabBackground() const;
    QColor tabText() const;

signals:
    // One editor got its display configuration.
    void configured(DocEditor *ed);
    // The colours of the selected tab changed.
    void tabColoursChanged();

private:
    void readColours();
    void follow(DocEditor *ed);

    HighlighterSet m_set;
    SchemeCopies m_copies;
    bool m_coloursRead = false;
    bool m_wordWrap = false;
    QList<QPointer<DocEditor>> m_editors;
};

} // namespace kalamo
