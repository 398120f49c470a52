#include "core/kinds.h"

#include "varnel/varnel.h"

#include <QFileInfo>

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

// Kind code by the file's type (D_Tipus).
int kindFromFileType(const QString &path)
{
    switch (D_Tipus(QFileInfo(path).fileName().toUtf8().constData())) {
    case 1: return KindHtml;
    case 3: return KindJavaScript;
    case 4: return KindPhp;
    case 5: return KindCss;
    case 6: return KindXml;
    case 7: return KindJava;
    default: return KindOther;
    }
}

} // namespace kalamo
