/*
 * Builds the two body groups the panels share. One is a colour group with a background choice of
 * colour or picture, fixed or scrolling, four more colours and free extra attributes; the other is
 * a margin group of four number fields. The widgets are public members that the owning panel lays
 * out and reads. fields gathers their text into BodyFields, and clear resets them.
 */
#include "dialogs/panels/bodygroups.h"

#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kalamo {

BodyGroups::BodyGroups(QWidget *parent, int marginMinimum)
    : QObject(parent)
{
    colourGroup = new QGroupBox(QStringLiteral(" A dokumentumtörzs színértékeinek alapértékei "), parent);
    colourGroup->setObjectName(QStringLiteral("grp_body_1"));
    colourChoice = new QRadioButton(QStringLiteral("&Háttérszín:"), colourGroup);
    colourChoice->setObjectName(QStringLiteral("chk_newbgcolor"));
    imageChoice = new QRadioButton(QStringLiteral("Háttér&kép:"), colourGroup);
    imageChoice->setObjectName(QStringLiteral("chk_newbg"));
    // All four radios share colourGroup as their parent, so without these two button groups
    // auto-exclusivity would make them one set of four.
    auto *bgGroup = new QButtonGroup(this);
    bgGroup->addButton(colourChoice);
    bgGroup->addButton(imageChoice);
    colourChoice->setChecked(true);
    for (int i = 0; i < 5; ++i) {
        // The fields are numbered 2 to 6, the numbers BodyPanel::colour maps back to an index;
        // colours[0] is the background.
        colours[i] = new ColourField(i + 2, colourGroup);
        colours[i]->clear();
    }
    image = new QLineEdit(colourGroup);
    image->setObjectName(QStringLiteral("edt_newbg"));
    imageButton = new QPushButton(QStringLiteral("..."), colourGroup);
    imageButton->setObjectName(QStringLiteral("btn_newbg"));
    imageButton->setToolTip(QStringLiteral("Háttérkép kiválasztása"));
    fixed = new QRadioButton(QStringLiteral("F&ix"), colourGroup);
    fixed->setObjectName(QStringLiteral("chk_newbg2"));
    scroll = new QRadioButton(QStringLiteral("&Görgő"), colourGroup);
    scroll->setObjectName(QStringLiteral("chk_newbg1"));
    auto *fixGroup = new QButtonGroup(this);
    fixGroup->addButton(fixed);
    fixGroup->addButton(scroll);
    scroll->setChecked(true);
    other = new QLineEdit(colourGroup);
    other->setObjectName(QStringLiteral("edt_newotherbody"));

    auto *cg = new QGridLayout(colourGroup);
    cg->addWidget(colourChoice, 0, 0);
    cg->addWidget(colours[0], 0, 1);
    cg->addWidget(colours[0]->button(), 0, 2);
    cg->addWidget(imageChoice, 1, 0);
    auto *imageRow = new QHBoxLayout;
    imageRow->addWidget(image, 1);
    imageRow->addWidget(imageButton);
    imageRow->addWidget(fixed);
    imageRow->addWidget(scroll);
    // The image row spans columns 1 to 5, under the field and button columns of both colour pairs.
    cg->addLayout(imageRow, 1, 1, 1, 5);
    const char *const captions[4] = {"S&zövegszín:", "É&rintetlen link szín:", "É&ppen használt link:",
                                     "Has&znált link szín:"};
    for (int i = 0; i < 4; ++i) {
        // Two colours per row. For i = 0..3 the rows are 2, 2, 3, 3 and the label columns are 0,
        // 3, 0, 3; for example, i = 3 puts its label at row 3, column 3, the field at 4 and the
        // button at 5.
        const int row = 2 + i / 2, col = (i % 2) * 3;
        cg->addWidget(fieldLabel(QStringLiteral("lbl_newcolor%1").arg(i + 3), QString::fromUtf8(captions[i]), colours[i + 1],
                                 colourGroup),
                      row, col);
        cg->addWidget(colours[i + 1], row, col + 1);
        cg->addWidget(colours[i + 1]->button(), row, col + 2);
    }
    cg->addWidget(fieldLabel(QStringLiteral("lbl_newotherbody"), QStringLiteral("&Egyéb:"), other, colourGroup), 4, 0);
    cg->addWidget(other, 4, 1, 1, 5);
    // Columns 1 and 4 hold the left and right colour fields, so they take the extra width.
    cg->setColumnStretch(1, 1);
    cg->setColumnStretch(4, 1);

    marginGroup = new QGroupBox(QStringLiteral(" Margók ( Netscape 4, MS IE 4.x felett ) "), parent);
    marginGroup->setObjectName(QStringLiteral("grp_margin_1"));
    const char *const marginCaptions[4] = {"&Bal:", "&Fent:", "&Jobb:", "&Lent:"};
    auto *mg = new QHBoxLayout(marginGroup);
    for (int i = 0; i < 4; ++i) {
        margins[i] = new QLineEdit(marginGroup);
        margins[i]->setObjectName(QStringLiteral("edt_newmargin%1").arg(i + 1));
        margins[i]->setMaximumWidth(70);
        makeNumberField(margins[i], marginMinimum, true);
        mg->addWidget(fieldLabel(QStringLiteral("lbl_newmargin%1").arg(i + 1), QString::fromUtf8(marginCaptions[i]),
                                 margins[i], marginGroup));
        mg->addWidget(margins[i]);
    }
    mg->addStretch();
    connect(imageChoice, &QRadioButton::toggled, this, &BodyGroups::refreshEnabled);
    // Run once at the start, so Fix and Görgő begin disabled while the colour choice is checked.
    refreshEnabled();
}

void BodyGroups::refreshEnabled()
{
    const bool on = imageChoice->isChecked();
    fixed->setEnabled(on);
    scroll->setEnabled(on);
}

BodyFields BodyGroups::fields() const
{
    BodyFields f;
    // backgroundImage records which choice is checked; the colour and image texts are both copied
    // either way.
    f.backgroundImage = imageChoice->isChecked();
    f.bgColour = colours[0]->text();
    f.bgImage = image->text();
    f.fixed = fixed->isChecked();
    f.text = colours[1]->text();
    f.link = colours[2]->text();
    f.alink = colours[3]->text();
    f.vlink = colours[4]->text();
    f.left = margins[0]->text();
    f.top = margins[1]->text();
    f.right = margins[2]->text();
    f.bottom = margins[3]->text();
    f.other = other->text();
    return f;
}

void BodyGroups::clear()
{
    for (ColourField *c : colours)
        c->clear();
    for (QLineEdit *m : margins)
        m->clear();
    image->clear();
    other->clear();
    // Checking the colour choice disables Fix and Görgő through imageChoice's toggled connection;
    // the Fix/Görgő choice itself is not reset.
    colourChoice->setChecked(true);
}

} // namespace kalamo
