/*
 * Small widget builders for the panels: a named label bound to a buddy, a named auto-default
 * button, a right-aligned button row and an enable toggle.
 */
#include "dialogs/panels/panelkit.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kalamo {

QLabel *fieldLabel(const QString &name, const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QPushButton *namedButton(const QString &name, QWidget *parent, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Auto-default lets Enter click the button that has the focus.
    b->setAutoDefault(true);
    return b;
}

void addButtonRow(QBoxLayout *layout, std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right edge.
    row->addStretch();
    for (QWidget *b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

void setFieldEnabled(QWidget *field, bool enabled)
{
    // Forwards to setEnabled and nothing else.
    field->setEnabled(enabled);
}

} // namespace kalamo
