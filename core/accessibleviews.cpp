#include "core/accessibleviews.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace kalamo {

namespace {

const char *const kGuardedModel = "kalamoAccessibleGuardedModel";

// The reader's cell objects of the view go (they are made anew on the next
// question, from the model as it is then).
void dropCells(QAbstractItemView *view)
{
    QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

void guard(QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    const QVariant was = view->property(kGuardedModel);
    if (!model || was.value<QObject *>() == model)
        return;
    // Cells made for the model shown before hold its indexes.
    if (was.isValid() && QAccessible::isActive())
        dropCells(view);
    view->setProperty(kGuardedModel, QVariant::fromValue<QObject *>(model));
    QPointer<QAbstractItemView> guarded(view);
    // Before a change: the cells still hold good indexes.
    const auto before = [guarded, model] {
        if (guarded && guarded->model() == model && QAccessible::isActive())
            dropCells(guarded);
    };
    // After it: the view's rows are laid out from the changed model before
    // the next question (the view itself would do it only on its next
    // paint), and cells made in between go too.
    const auto after = [guarded, model] {
        if (!guarded || guarded->model() != model || !QAccessible::isActive())
            return;
        guarded->doItemsLayout();
        dropCells(guarded);
    };
    using M = QAbstractItemModel;
    QObject::connect(model, &M::layoutAboutToBeChanged, view, before);
    QObject::connect(model, &M::modelAboutToBeReset, view, before);
    QObject::connect(model, &M::rowsAboutToBeRemoved, view, before);
    QObject::connect(model, &M::columnsAboutToBeRemoved, view, before);
    QObject::connect(model, &M::rowsAboutToBeMoved, view, before);
    QObject::connect(model, &M::layoutChanged, view, after);
    QObject::connect(model, &M::modelReset, view, after);
    QObject::connect(model, &M::rowsRemoved, view, after);
    QObject::connect(model, &M::rowsInserted, view, after);
    QObject::connect(model, &M::columnsRemoved, view, after);
    QObject::connect(model, &M::columnsInserted, view, after);
    QObject::connect(model, &M::rowsMoved, view, after);
}

} // namespace

void guardItemViews(QWidget *root)
{
    if (!root)
        return;
    if (auto *view = qobject_cast<QAbstractItemView *>(root))
        guard(view);
    const QList<QAbstractItemView *> views = root->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *view : views)
        guard(view);
}

namespace {
// Asked for every object a reader touches first; makes nothing itself.
QAccessibleInterface *guardingFactory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(object))
        guard(view);
    return nullptr;
}
} // namespace

ItemViewGuard::ItemViewGuard(QObject *parent)
    : QObject(parent)
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(guardingFactory);
    installed = true;
}

bool ItemViewGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
        guardItemViews(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace kalamo
