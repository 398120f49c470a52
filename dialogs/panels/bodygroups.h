#pragma once
// The body colours, background and margins: the two groups the body dialog
// and the new page wizard share, and the fields they give.
#include "dialogs/elements/elementmarkup.h"

#include <QObject>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kalamo {

class ColourField;

class BodyGroups : public QObject
{
    Q_OBJECT
public:
    // `marginMinimum`: the least value the margin fields step down to.
    BodyGroups(QWidget *parent, int marginMinimum);

    QGroupBox *colourGroup;
    QGroupBox *marginGroup;
    QRadioButton *colourChoice;
    QRadioButton *imageChoice;
    QRadioButton *fixed;
    QRadioButton *scroll;
    ColourField *colours[5]; // background, text, link, active link, visited link
    QLineEdit *image;
    QPushButton *imageButton;
    QLineEdit *other;
    QLineEdit *margins[4]; // left, top, right, bottom

    BodyFields fields() const;
    // Fix and Görgő only while the picture is chosen.
    void refreshEnabled();
    // Empties every field and chooses the background colour.
    void clear();
};

} // namespace kalamo
