#include "core/accessiblenames.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace kalamo {

namespace {

// A control a person uses, which assistive tools must be able to name.
bool isInteractive(const QWidget *w)
{
    if (qobject_cast<const QScrollBar *>(w))
        return false;
    if (auto *box = qobject_cast<const QGroupBox *>(w))
        return box->isCheckable();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || w->inherits("QsciScintillaBase");
}

// The inner pieces of a composite control (a combo box's line edit, a spin
// box's field, a list's header or cell editor) are named by their owner.
bool isPiece(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// A label that can name `field`: a text label that is nobody else's buddy.
QLabel *freeLabel(QLayoutItem *item, const QWidget *field)
{
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    if (!label || label->text().trimmed().isEmpty())
        return nullptr;
    if (label->buddy() && label->buddy() != field)
        return nullptr;
    return label;
}

// The layouts from `layout` down to the one holding `w`, each with the index
// of the item that leads to it.
bool pathTo(QLayout *layout, const QWidget *w, QList<QPair<QLayout *, int>> &path)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            path.append({layout, i});
            return true;
        }
        if (QLayout *inner = item->layout()) {
            path.append({layout, i});
            if (pathTo(inner, w, path))
                return true;
            path.removeLast();
        }
    }
    return false;
}

// The label just before `w` in its layout (see nameControlsByLabels).
QLabel *labelByPlace(QWidget *w)
{
    QWidget *parent = w->parentWidget();
    QList<QPair<QLayout *, int>> path;
    if (!parent || !parent->layout() || !pathTo(parent->layout(), w, path))
        return nullptr;
    // From the innermost layout outwards: a control that opens a nested
    // layout takes the label before that layout.
    for (qsizetype level = path.size() - 1; level >= 0; --level) {
        QLayout *layout = path[level].first;
        const int index = path[level].second;
        if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            int row = -1;
            QFormLayout::ItemRole role;
            form->getItemPosition(index, &row, &role);
            return role == QFormLayout::FieldRole ? freeLabel(form->itemAt(row, QFormLayout::LabelRole), w) : nullptr;
        }
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row, column, rows, columns;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            return column > 0 ? freeLabel(grid->itemAtPosition(row, column - 1), w) : nullptr;
        }
        if (!qobject_cast<QBoxLayout *>(layout))
            return nullptr;
        int before = index - 1;
        while (before >= 0 && layout->itemAt(before)->spacerItem())
            --before;
        if (before >= 0)
            return freeLabel(layout->itemAt(before), w);
        // The first of its box: look before the box.
    }
    return nullptr;
}

QString hintName(const QWidget *w)
{
    // The toolkit's button that drops down the buttons a toolbar has no room for.
    if (w->objectName() == QLatin1String("qt_toolbar_ext_button"))
        return QStringLiteral("További eszközgombok");
    if (auto *tool = qobject_cast<const QToolButton *>(w); tool && tool->defaultAction()) {
        const QString text = accessibleNameFromCaption(tool->defaultAction()->text());
        if (!text.isEmpty())
            return text;
    }
    if (auto *edit = qobject_cast<const QLineEdit *>(w); edit && !edit->placeholderText().isEmpty())
        return edit->placeholderText();
    return accessibleNameFromCaption(w->toolTip().section(QLatin1Char('|'), 0, 0)); // "short|long" hints
}

bool isField(const QWidget *w)
{
    return isInteractive(w) && !qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QGroupBox *>(w)
           && !isPiece(w);
}

// The title of the notebook page `w` is the one field of (a page that is a
// folder tree or a list and nothing else to type in is read by its tab).
QString pageTitle(const QWidget *w)
{
    for (const QWidget *page = w; page && !page->isWindow(); page = page->parentWidget()) {
        auto *stack = qobject_cast<const QStackedWidget *>(page->parentWidget());
        auto *tabs = stack ? qobject_cast<const QTabWidget *>(stack->parentWidget()) : nullptr;
        if (!tabs)
            continue;
        const QList<QWidget *> inside = page->findChildren<QWidget *>();
        const auto fields = std::count_if(inside.cbegin(), inside.cend(), [](const QWidget *c) { return isField(c); });
        const int index = tabs->indexOf(const_cast<QWidget *>(page));
        return fields == 1 && index >= 0 ? accessibleNameFromCaption(tabs->tabText(index)) : QString();
    }
    return QString();
}

// The letter after the single "&" of a caption, lower case; none without one.
QChar mnemonic(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        ++i;
    }
    return QChar();
}

bool hasWords(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

QString accessibleNameFromCaption(const QString &caption)
{
    QString text = Qt::mightBeRichText(caption) ? QTextDocumentFragment::fromHtml(caption).toPlainText() : caption;
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                plain += text[++i];
            continue;
        }
        plain += text[i];
    }
    plain = plain.simplified();
    while (plain.endsWith(QLatin1Char(':')))
        plain.chop(1);
    return plain.trimmed();
}

void nameControlsByLabels(QWidget *root)
{
    if (!root)
        return;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QHash<const QWidget *, QLabel *> buddies;
    // The shortcut letters the window's captions use already: a label found
    // by its place leads to its control by its letter only when the letter
    // is free, so no key that worked before changes what it does.
    QSet<QChar> letters;
    for (QWidget *w : std::as_const(widgets)) {
        if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy()) {
            buddies.insert(label->buddy(), label);
            letters.insert(mnemonic(label->text()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            letters.insert(mnemonic(button->text()));
        } else if (auto *box = qobject_cast<QGroupBox *>(w); box && box->isCheckable()) {
            letters.insert(mnemonic(box->title()));
        }
    }

    for (QWidget *w : std::as_const(widgets)) {
        if (!isInteractive(w) || !w->accessibleName().isEmpty() || isPiece(w))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // A button is read by its own words; a picture button, or one
            // showing "...", by its hint, else by the label before it.
            if (!hasWords(button->text())) {
                QString name = hintName(w);
                if (name.isEmpty())
                    if (QLabel *label = buddies.value(w, labelByPlace(w)))
                        name = accessibleNameFromCaption(label->text());
                w->setAccessibleName(name);
            }
            continue;
        }
        if (auto *box = qobject_cast<QGroupBox *>(w)) {
            w->setAccessibleName(accessibleNameFromCaption(box->title()));
            continue;
        }
        QLabel *label = buddies.value(w);
        if (!label && (label = labelByPlace(w))) {
            const QChar letter = mnemonic(label->text());
            if (!letter.isNull() && !letters.contains(letter)) {
                label->setBuddy(w);
                letters.insert(letter);
            }
        }
        QString name = label ? accessibleNameFromCaption(label->text()) : hintName(w);
        if (name.isEmpty())
            name = pageTitle(w);
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
}

bool AccessibleNaming::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // A window, or a page put into a window that is showing already.
        if (w->isWindow() || qobject_cast<QStackedWidget *>(w->parentWidget()))
            nameControlsByLabels(w);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kalamo
