#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace kalamo {

class HostPanel;
class TfBeker;

// Makes one panel of the dialog host.
using PanelMaker = std::function<HostPanel *(TfBeker &host)>;

// The maker of a panel by name (compared without case); none for a name
// the panel table does not hold.
PanelMaker panelMaker(const QString &name);
// The names of the panel table, in its order.
QStringList panelNames();
// Adds (or replaces) a maker at run time: tests put stand-in panels in.
// An empty maker removes the entry again.
void setPanelMaker(const QString &name, PanelMaker maker);

} // namespace kalamo
