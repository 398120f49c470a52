#pragma once
#include "core/actions.h"

#include <QWidget>

#include <functional>

class QListWidget;

namespace kalamo {

class DocumentManager;

// The commands of the favourite web addresses.
const QList<ActionDef> &favouriteLinkActionDefs();

// The plain rules of the favourite addresses list.
namespace FavouriteLinks {
// Adds `address` (leading blanks removed) unless it is listed; returns its row,
// or -1 for an empty address.
int add(QStringList &links, const QString &address);
} // namespace FavouriteLinks

// "Kedvenc hivatkozások" of the left panel's "Hasznos" page: web addresses
// kept at hand, opened in a browser tab or the outside browser.  The list is
// the settings' `links` (section Left).
class FavouriteLinksList : public QWidget
{
    Q_OBJECT
public:
    FavouriteLinksList(DocumentManager &docs, ActionTable &actions, QWidget *parent = nullptr);

    QListWidget *list() const { return lst_helpfullinks; }
    void reload();

    void mi_linkopenExecute();
    // "Új"; with `address` set (the browser tab's "Felvitel a Kedvencekbe")
    // the address is taken without asking.
    void mi_linknewExecute(const QString &address = QString());
    void mi_linkmodifyExecute();
    void mi_linkdelExecute();

    // Opens a web address (browser tab or outside browser, as the options say).
    std::function<void(const QString &)> openAddress;

signals:
    // An address was added: the panel shows this page.
    void added();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectRow(int row);
    void updateActions();

    DocumentManager &m_docs;
    ActionTable &m_actions;
    QListWidget *lst_helpfullinks = nullptr;
};

} // namespace kalamo
