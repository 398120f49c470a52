#pragma once
// The colours of a preview in a panel (a font sample, a text sample).
#include <QColor>

class QWidget;

namespace kalamo {

// Draws the preview in these text and background colours.  They are set as
// the widget's own style, so that a skin's colours for every widget do not
// cover them.
void showInColours(QWidget *preview, const QColor &text, const QColor &background);

} // namespace kalamo
