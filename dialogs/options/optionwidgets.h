/*
 * Inline builders for the options pages that give each widget an object name, so the option table
 * can find it later. page returns a widget without a parent and passes back its vertical layout
 * through the out-pointer. check also places its box in the parent's layout, while edit, combo and
 * checkGroup only set the parent and leave placement to the caller.
 */
#pragma once
// Small builders of the options pages: named controls, as the option
// table finds them by name.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace kalamo::optionwidgets {

inline QWidget *page(const QString &name, QVBoxLayout **layout)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    *layout = new QVBoxLayout(w);
    return w;
}

inline QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    // A parent without a layout still owns the box, but the box is not placed anywhere.
    if (parent && parent->layout())
        parent->layout()->addWidget(c);
    return c;
}

inline QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

inline QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

inline QGroupBox *checkGroup(QWidget *parent, const char *name, const QString &caption)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setCheckable(true);
    return g;
}

} // namespace kalamo::optionwidgets
