#include "core/kinds.h"

namespace kalamo {

int normalisedHighlighterIndex(int index)
{
    return (index < HighlightHtml || index > HighlightText) ? HighlightHtml : index;
}

int highlighterForKind(int kindCode)
{
    switch (kindCode) {
    case KindHtml: return HighlightHtml;
    case KindJavaScript: return HighlightJavaScript;
    case KindPhp: return HighlightPhp;
    case KindCss: return HighlightCss;
    case KindJava: return HighlightJava;
    case KindXml: return HighlightXml;
    default: return HighlightText;
    }
}

int kindForHighlighter(int index)
{
    static const int codes[] = {KindHtml, KindJavaScript, KindPhp, KindCss, KindJava, KindXml, KindOther};
    return codes[normalisedHighlighterIndex(index)];
}

} // namespace kalamo
