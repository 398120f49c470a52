#pragma once
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/hostpanel.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kalamo {

// pHivatkozas: a link (address, status-bar text, target, link text), and in
// modify mode the renaming of an anchor or of a link to an anchor.
class LinkPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit LinkPanel(TfBeker &host);

    // Resets the panel for a command: kind, insert or modify mode, the
    // target list on its empty entry (an appended entry removed).
    void begin(LinkKind kind, bool modify);
    LinkKind kind() const { return m_kind; }
    void setAddress(const QString &a);
    void setStatus(const QString &s);
    void setText(const QString &t);
    // Selects a target entry (0..4), or appends `value` and selects it (-1).
    void selectTarget(int entry, const QString &value = QString());
    // The find window takes the attributes: no address, no browsing.
    void setSlotOpen(bool open);

    QLineEdit *addressField() const { return m_address; }
    QLineEdit *statusField() const { return m_status; }
    QComboBox *targetList() const { return m_target; }
    QLineEdit *textField() const { return m_text; }
    QGroupBox *addressGroup() const { return m_group; }

    // The original name of the anchor being renamed (it is no duplicate of itself).
    void setOriginalName(const QString &n) { m_original = n; }

    void insert();
    void browse();
    void prepare() override;
    void defaultAction() override { insert(); }

private:
    LinkKind m_kind = LinkKind::Ordinary;
    bool m_slotOpen = false;
    QString m_original;
    QGroupBox *m_group;
    QLineEdit *m_address;
    QPushButton *m_browse;
    QLineEdit *m_status;
    QComboBox *m_target;
    QLineEdit *m_text;
};

// The anchor names of the active document (and the table builder's cells),
// as the anchor panels look them up; `rememberedTab`/`rememberedText` stand
// for the document when that tab is no longer the active one.
QStringList documentAnchorNames(TfBeker &host, int rememberedTab = -1, const QString &rememberedText = QString());
// "Ilyen horgonynevet már megadtál..." and, on Yes, the list of names.
void reportDuplicateAnchor(const QStringList &names);
// Refuses an anchor name holding a blank (true, after the information box);
// browsers and the anchor list take the name only up to it.
bool refuseBlankAnchorName(const QString &name);

} // namespace kalamo
