#pragma once
#include "dialogs/host/hostpanel.h"
#include "dialogs/panels/spacecommands.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kalamo {

// pMunka: saving the workspace under a name, with the eight things it
// keeps, and the reset boxes beside six of them ("Alapérték").
class SpaceSavePanel : public HostPanel
{
    Q_OBJECT
public:
    explicit SpaceSavePanel(TfBeker &host);

    // Shows `current` (the current workspace name, empty for none) as the
    // name and as the old name the save moves the workspace from.
    void setCurrent(const QString &current);
    QLineEdit *nameField() const { return m_name; }
    QString oldName() const { return m_oldName; }
    WorkspaceFlags flags() const;
    WorkspaceResets resets() const;
    QCheckBox *option(int row) const { return m_options[row]; }
    QCheckBox *resetBox(int row) const { return m_resets[row]; }
    QPushButton *saveButton() const { return m_save; }

    // The save button: SaveSpace; the host closes when it wrote the file.
    void save();
    // "Alapérték": the checked resets at once, then every box unchecked.
    void applyResets();

    void prepare() override;
    void defaultAction() override { save(); }

private:
    QGroupBox *m_nameGroup;
    QLineEdit *m_name;
    QString m_oldName;
    QCheckBox *m_options[8];
    QCheckBox *m_resets[6];
    QPushButton *m_save;
};

} // namespace kalamo
