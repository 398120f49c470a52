#pragma once
// Small builders shared by the panels of the dialog host.
#include <QLabel>
#include <QPushButton>
#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace kalamo {

// A label named `name` for `buddy` (its mnemonic moves the focus there).
QLabel *fieldLabel(const QString &name, const QString &caption, QWidget *buddy, QWidget *parent);
// A push button named `name` (its caption comes from the name, see applyButtonNames).
QPushButton *namedButton(const QString &name, QWidget *parent, const QString &caption = QString());
// The row of buttons at the bottom of a panel: stretch, then the buttons.
void addButtonRow(QBoxLayout *layout, std::initializer_list<QWidget *> buttons);
// Greys a field out and disables it, or gives it back.
void setFieldEnabled(QWidget *field, bool enabled);

} // namespace kalamo
