#pragma once
#include <QString>

class QWidget;

namespace kalamo {

struct WebPropertiesResult
{
    enum Action { Cancel, Modify, Delete } action = Cancel;
    QString html;
};

// pwebProperties: the outer HTML of a page element to edit ("Módosítás"),
// remove ("Törlés") or leave.  Modal; its size is kept in the settings (PageEdit).
WebPropertiesResult showWebProperties(QWidget *parent, const QString &html);

} // namespace kalamo
