// Lists and trees under a screen reader: after the model changes shape
// (sorting, filtering, rows removed or added, a reset), no cell object the
// reader asked for before survives with its old model index, and the cells
// asked for afterwards read the model as it is now.
#include "core/accessibleviews.h"

#include <QAccessible>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>
#include <tuple>

using namespace kalamo;

namespace {

using Change = std::function<void(QStandardItemModel &source, QSortFilterProxyModel &proxy)>;
using ViewMaker = std::function<QAbstractItemView *()>;

// Reads column 0 of the given row through the view's accessible table interface, as a screen
// reader would. It gives an empty string when the view has no interface, no table interface or no
// cell there.
QString cellText(QAbstractItemView *view, int row)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface *cell = iface && iface->tableInterface() ? iface->tableInterface()->cellAt(row, 0) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString();
}

} // namespace

// Registering both std::function types lets them travel through QTest data columns.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ViewMaker)

class TstAccessibleViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<ItemViewGuard> m_guard;

private slots:
    // The guard is installed once for the whole run as an application-wide event filter. Holding
    // it in a member keeps it alive across every test function.
    void initTestCase()
    {
        m_guard = std::make_unique<ItemViewGuard>();
        qApp->installEventFilter(m_guard.get());
        // As when a screen reader is connected.
        QAccessible::setActive(true);
    }
    // Accessibility is switched off again after the last test function.
    void cleanupTestCase()
    {
        QAccessible::setActive(false);
    }

    // Rows are the product of both views and all five changes, ten in all, with names such as
    // "tree, sorted". firstAfter is what row 0 must read right after the change.
    void cellsFollowTheModel_data()
    {
        QTest::addColumn<ViewMaker>("makeView");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("firstAfter");

        const QList<QPair<const char *, ViewMaker>> views = {
            {"tree", [] { return static_cast<QAbstractItemView *>(new QTreeView); }},
            {"table", [] { return static_cast<QAbstractItemView *>(new QTableView); }},
        };
        // The source rows are körte, eper, alma. Sorting puts alma first, the filter "p" keeps
        // only eper, removing two rows leaves alma, inserting at 0 puts dinnye first, and clearing
        // then appending leaves szilva.
        const QList<std::tuple<const char *, Change, QString>> changes = {
            {"sorted", [](QStandardItemModel &, QSortFilterProxyModel &p) { p.sort(0); }, QStringLiteral("alma")},
            {"filtered",
             [](QStandardItemModel &, QSortFilterProxyModel &p) { p.setFilterFixedString(QStringLiteral("p")); },
             QStringLiteral("eper")},
            {"first rows removed",
             [](QStandardItemModel &s, QSortFilterProxyModel &) { s.removeRows(0, 2); }, QStringLiteral("alma")},
            {"row put before",
             [](QStandardItemModel &s, QSortFilterProxyModel &) { s.insertRow(0, new QStandardItem(QStringLiteral("dinnye"))); },
             QStringLiteral("dinnye")},
            {"filled anew",
             [](QStandardItemModel &s, QSortFilterProxyModel &) {
                 s.clear();
                 s.appendRow(new QStandardItem(QStringLiteral("szilva")));
             },
             QStringLiteral("szilva")},
        };
        for (const auto &[viewName, maker] : views)
            for (const auto &[changeName, change, first] : changes)
                QTest::newRow(qPrintable(QString::fromLatin1(viewName) + QStringLiteral(", ") + QString::fromLatin1(changeName))) << maker << change << first;
    }
    void cellsFollowTheModel()
    {
        QFETCH(ViewMaker, makeView);
        QFETCH(Change, change);
        QFETCH(QString, firstAfter);

        QStandardItemModel source;
        for (const char *fruit : {"körte", "eper", "alma"})
            source.appendRow(new QStandardItem(QString::fromUtf8(fruit)));
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&source);
        // The view is declared after proxy and source, so it is destroyed before the models it
        // shows.
        std::unique_ptr<QAbstractItemView> view(makeView());
        view->setModel(&proxy);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));

        // The reader reads every row; the cell objects are kept.
        QCOMPARE(cellText(view.get(), 0), QString::fromUtf8("körte"));
        // Asking for every cell makes the accessibility layer create one object per row; their ids
        // are kept so they can be checked after the change.
        QList<QAccessible::Id> asked;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view.get());
        for (int r = 0; r < proxy.rowCount(); ++r)
            asked << QAccessible::uniqueId(iface->tableInterface()->cellAt(r, 0));

        change(source, proxy);

        // Each id obtained before the change must no longer resolve to an interface.
        for (QAccessible::Id id : std::as_const(asked))
            QVERIFY2(!QAccessible::accessibleInterface(id), "a cell made for the old rows is still there");
        // At once, before any paint: what the reader hears is the model now.
        QCOMPARE(cellText(view.get(), 0), firstAfter);
        // No event loop runs between the change and these reads, so every cell must already match
        // the proxy's current rows.
        for (int r = 0; r < proxy.rowCount(); ++r)
            QCOMPARE(cellText(view.get(), r), proxy.index(r, 0).data().toString());
    }
};

QTEST_MAIN(TstAccessibleViews)
#include "tst_accessibleviews.moc"
