/*
 * Writes the colours as #rrggbb names into the preview widget's own style sheet.
 */
#include "dialogs/panels/previewcolours.h"

#include <QWidget>

namespace kalamo {

void showInColours(QWidget *preview, const QColor &text, const QColor &background)
{
    preview->setStyleSheet(QStringLiteral("color: %1; background-color: %2;")
                               .arg(text.name(QColor::HexRgb), background.name(QColor::HexRgb)));
}

} // namespace kalamo
