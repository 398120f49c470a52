// The names assistive tools read for controls: each control takes its own
// label wherever the panel's layout puts it, never the group box around it,
// and a picture button its hint.
#include "core/accessiblenames.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

using namespace kalamo;

namespace {

// What a screen reader is told for the widget.
QString readName(QWidget *w)
{
    // Asks Qt's accessibility layer for the widget's interface and reads its Name text, which is
    // the value a screen reader gets; an empty string stands for "no interface".
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Builds a panel into `group` and returns the control whose name is asked.
using Builder = std::function<QWidget *(QGroupBox *group)>;

} // namespace

// Registering the std::function type lets a Builder be stored in a QTest data column and fetched
// back with QFETCH.
Q_DECLARE_METATYPE(Builder)

class TstAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    // Caption clean-up rules: a single "&" shortcut mark is dropped wherever it stands, "&&"
    // becomes one "&", a trailing colon and surrounding blanks go, and rich text loses its tags
    // with "&nbsp;" read as a space, so "<b>Betű</b>&nbsp;méret:" gives "Betű méret".
    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("shortcut mark and colon") << "&Mappa:" << "Mappa";
        QTest::newRow("double mark stays one") << "Kép && szöveg" << "Kép & szöveg";
        QTest::newRow("mark inside a word") << "Cím (&hu):" << "Cím (hu)";
        QTest::newRow("blanks") << "  Bal :  " << "Bal";
        QTest::newRow("rich text") << "<b>Betű</b>&nbsp;méret:" << QString::fromUtf8("Betű méret");
    }
    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(accessibleNameFromCaption(caption), name);
    }

    // Each row builds one layout shape inside the group box and gives the expected name. Where an
    // earlier neighbour could be taken for it, the control returned is a later one.
    void controlTakesItsOwnLabel_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("name");

        // There are two form rows, one labelled by a plain string and one by a QLabel. The second
        // field must take "Cím", not the first row's "Név".
        QTest::newRow("form row") << Builder([](QGroupBox *g) {
            auto *form = new QFormLayout(g);
            form->addRow(QStringLiteral("&Név:"), new QLineEdit(g));
            auto *field = new QLineEdit(g);
            form->addRow(new QLabel(QStringLiteral("&Cím:"), g), field);
            return field;
        }) << "Cím";
        // The form row's label covers a nested box, and the field in that box takes it; the browse
        // button beside it keeps its own text.
        QTest::newRow("form row holding a box") << Builder([](QGroupBox *g) {
            auto *form = new QFormLayout(g);
            auto *row = new QHBoxLayout;
            auto *field = new QLineEdit(g);
            row->addWidget(field);
            row->addWidget(new QPushButton(QStringLiteral("Tallózás..."), g));
            form->addRow(QStringLiteral("&Mappa:"), row);
            return field;
        }) << "Mappa";
        // With two label and field pairs on one grid row, the field in column 3 takes the label in
        // column 2 directly to its left, not "Bal" from column 0.
        QTest::newRow("grid cell to the left") << Builder([](QGroupBox *g) {
            auto *grid = new QGridLayout(g);
            grid->addWidget(new QLabel(QStringLiteral("Bal:"), g), 0, 0);
            grid->addWidget(new QSpinBox(g), 0, 1);
            grid->addWidget(new QLabel(QStringLiteral("Jobb:"), g), 0, 2);
            auto *field = new QSpinBox(g);
            grid->addWidget(field, 0, 3);
            return field;
        }) << "Jobb";
        // The grid cell holds a layout rather than a widget, so the label in the cell to the left
        // has to reach the spin box inside that layout.
        QTest::newRow("grid cell holding a box") << Builder([](QGroupBox *g) {
            auto *grid = new QGridLayout(g);
            grid->addWidget(new QLabel(QStringLiteral("Szélesség:"), g), 0, 0);
            auto *cell = new QHBoxLayout;
            auto *field = new QSpinBox(g);
            cell->addWidget(field);
            cell->addWidget(new QComboBox(g));
            grid->addLayout(cell, 0, 1);
            return field;
        }) << QString::fromUtf8("Szélesség");
        // A fixed spacing item between the label and the combo box must not break the link between
        // them.
        QTest::newRow("box, label before, stretch between") << Builder([](QGroupBox *g) {
            auto *box = new QHBoxLayout(g);
            box->addWidget(new QLabel(QStringLiteral("Típus:"), g));
            box->addSpacing(6);
            auto *field = new QComboBox(g);
            box->addWidget(field);
            return field;
        }) << QString::fromUtf8("Típus");
        // In a vertical box, the label above the list counts as its label.
        QTest::newRow("label above a list") << Builder([](QGroupBox *g) {
            auto *box = new QVBoxLayout(g);
            box->addWidget(new QLabel(QStringLiteral("Kategóriák:"), g));
            auto *field = new QListWidget(g);
            box->addWidget(field);
            return field;
        }) << QString::fromUtf8("Kategóriák");
        // An explicit buddy wins over position. "Más:" stands right before the field's container,
        // yet the field takes "Szöveg" from the label placed after it, because that label points
        // at it.
        QTest::newRow("buddy in another box") << Builder([](QGroupBox *g) {
            auto *box = new QVBoxLayout(g);
            auto *inner = new QWidget(g);
            auto *field = new QLineEdit(inner);
            auto *label = new QLabel(QStringLiteral("&Szöveg:"), g);
            label->setBuddy(field);
            box->addWidget(new QLabel(QStringLiteral("Más:"), g));
            box->addWidget(inner);
            box->addWidget(label);
            return field;
        }) << QString::fromUtf8("Szöveg");
        // "Első:" stands right before the field but is already another field's buddy, so it is
        // skipped. The placeholder text is then the only name left.
        QTest::newRow("a label that is another's buddy is not taken") << Builder([](QGroupBox *g) {
            auto *box = new QHBoxLayout(g);
            auto *other = new QLineEdit(g);
            auto *label = new QLabel(QStringLiteral("Első:"), g);
            label->setBuddy(other);
            box->addWidget(label);
            auto *field = new QLineEdit(g);
            field->setPlaceholderText(QStringLiteral("keresett szöveg"));
            box->addWidget(field);
            box->addWidget(other);
            return field;
        }) << QString::fromUtf8("keresett szöveg");
        // A tool button without text is named from its tooltip, and only from the part before "|".
        QTest::newRow("picture button by its short hint") << Builder([](QGroupBox *g) {
            auto *box = new QHBoxLayout(g);
            auto *button = new QToolButton(g);
            button->setToolTip(QStringLiteral("Színválasztás|A szín kiválasztása a palettáról"));
            box->addWidget(button);
            return button;
        }) << QString::fromUtf8("Színválasztás");
        // A button whose text is just "..." says nothing by itself, so it takes the label in the
        // grid cell before it.
        QTest::newRow("a \"...\" button by the label before it") << Builder([](QGroupBox *g) {
            auto *grid = new QGridLayout(g);
            grid->addWidget(new QLabel(QStringLiteral("Háttérkép:"), g), 0, 0);
            auto *button = new QPushButton(QStringLiteral("..."), g);
            grid->addWidget(button, 0, 1);
            return button;
        }) << QString::fromUtf8("Háttérkép");
        // The tree is the one field on its page beside a button, so it takes its page's tab text
        // with the shortcut mark removed. The page is the second tab, so taking the wrong tab
        // would give "Első".
        QTest::newRow("the one field of a notebook page by its tab") << Builder([](QGroupBox *g) {
            auto *box = new QVBoxLayout(g);
            auto *tabs = new QTabWidget(g);
            box->addWidget(tabs);
            auto *page = new QWidget;
            auto *inPage = new QVBoxLayout(page);
            auto *tree = new QTreeView(page);
            inPage->addWidget(tree);
            inPage->addWidget(new QPushButton(QStringLiteral("Frissítés"), page));
            tabs->addTab(new QWidget, QStringLiteral("Első"));
            tabs->addTab(page, QStringLiteral("&Könyvtár"));
            return tree;
        }) << QString::fromUtf8("Könyvtár");
        // A name set before naming runs is kept and is not replaced by the form label.
        QTest::newRow("a name given before stays") << Builder([](QGroupBox *g) {
            auto *form = new QFormLayout(g);
            auto *field = new QLineEdit(g);
            field->setAccessibleName(QStringLiteral("Saját név"));
            form->addRow(QStringLiteral("Címke:"), field);
            return field;
        }) << QString::fromUtf8("Saját név");
    }
    // Every panel sits in a group box titled "Csoport" inside a dialog. A control that wrongly
    // took the title of its surrounding box would read "Csoport" and fail.
    void controlTakesItsOwnLabel()
    {
        QFETCH(Builder, build);
        QFETCH(QString, name);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *group = new QGroupBox(QStringLiteral("Csoport"), &dialog);
        layout->addWidget(group);
        QWidget *control = build(group);
        // Naming runs once over the whole dialog after the panel is built, and the result is then
        // read the way a screen reader reads it.
        nameControlsByLabels(&dialog);
        QCOMPARE(readName(control), name);
    }

    // A label found by its place becomes the control's buddy: its shortcut
    // letter reaches the control and the "&" is no longer shown.
    void foundLabelLeadsToItsControl()
    {
        QDialog dialog;
        auto *grid = new QGridLayout(&dialog);
        auto *label = new QLabel(QStringLiteral("&Szín:"), &dialog);
        auto *field = new QLineEdit(&dialog);
        grid->addWidget(label, 0, 0);
        grid->addWidget(field, 0, 1);
        nameControlsByLabels(&dialog);
        // The label found by its grid position ends up pointing at the field, so its shortcut
        // letter moves focus there.
        QCOMPARE(label->buddy(), field);
    }

    // ...but not when a button of the window answers to the same letter: the
    // key keeps doing what it did.
    void takenLetterStaysWithItsButton()
    {
        QDialog dialog;
        auto *grid = new QGridLayout(&dialog);
        auto *label = new QLabel(QStringLiteral("&Méret:"), &dialog);
        auto *field = new QSpinBox(&dialog);
        grid->addWidget(label, 0, 0);
        grid->addWidget(field, 0, 1);
        // The button's "&Mentés" uses the same letter as "&Méret", so no buddy is set, while the
        // spin box still takes the label's name.
        grid->addWidget(new QPushButton(QStringLiteral("&Mentés"), &dialog), 1, 1);
        nameControlsByLabels(&dialog);
        QVERIFY(!label->buddy());
        QCOMPARE(readName(field), QString::fromUtf8("Méret"));
    }

    // The inner pieces of a combo box or spin box are not named on their
    // own, and every window is named as it is shown.
    void windowsAreNamedWhenShown()
    {
        // AccessibleNaming works as an application-wide event filter. No explicit naming call is
        // made here, so the names checked below can only come from showing the window.
        AccessibleNaming naming;
        qApp->installEventFilter(&naming);
        QDialog dialog;
        auto *form = new QFormLayout(&dialog);
        auto *combo = new QComboBox(&dialog);
        // An editable combo box holds an inner line edit; the test expects that piece to stay
        // unnamed while the combo box itself takes the label.
        combo->setEditable(true);
        form->addRow(QStringLiteral("&Betűtípus:"), combo);
        auto *later = new QLineEdit(&dialog);
        form->addRow(QStringLiteral("&Méret:"), later);
        dialog.show();
        // Names are checked only once the window is exposed, after its show events have passed
        // through the filter.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(combo->accessibleName(), QString::fromUtf8("Betűtípus"));
        QVERIFY(combo->lineEdit()->accessibleName().isEmpty());
        QCOMPARE(later->accessibleName(), QString::fromUtf8("Méret"));
        // The filter is removed before `naming` is destroyed at the end of the function, so the
        // application no longer calls it.
        qApp->removeEventFilter(&naming);
    }
};

// QTEST_MAIN builds the QApplication these widget tests need and runs the private slots as test
// functions.
QTEST_MAIN(TstAccessibleNames)
#include "tst_accessiblenames.moc"
