#pragma once
// Item views (lists, trees, tables) under assistive tools.
//
// For every cell a screen reader has asked about, the toolkit keeps an object
// holding the model index it was made for, and a tree view keeps the indexes
// of its shown rows until its next layout, which comes later.  A model that
// rearranges its rows (sorting, filtering, a folder read in the background,
// a list filled anew) leaves those indexes pointing at rows that are gone,
// and the reader's next question about such a cell reads freed memory: the
// program ends.  The guard drops a view's cell objects before its model
// changes shape and lays the view out again at once after the change, so no
// question ever meets an old index.

#include <QObject>

class QWidget;

namespace kalamo {

// Guards every item view in `root` (root included); a view guarded before is
// guarded again only when it shows another model now (its old cells go).
void guardItemViews(QWidget *root);

// Guards every item view of the program: each as a reader first asks about
// it (before any of its cells exists), and the views of every window as it
// is shown (which catches a view given another model).  Made once, after
// the application object; installed on it as an event filter.
class ItemViewGuard : public QObject
{
public:
    explicit ItemViewGuard(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kalamo
