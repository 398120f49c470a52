#pragma once
#include "dialogs/host/hostpanel.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace kalamo {

// pLinkcontrol: the settings of the link check: listing only or listing and
// checking, the base of relative addresses, sizes, and the tag and
// attribute pairs to look at.
class LinkCheckPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit LinkCheckPanel(TfBeker &host);

    QRadioButton *listOnly() const { return m_listOnly; }
    QGroupBox *checkGroup() const { return m_check; }
    QRadioButton *localBase() const { return m_local; }
    QRadioButton *webBase() const { return m_web; }
    QLineEdit *localField() const { return m_localRoot; }
    QLineEdit *webField() const { return m_webOrigin; }
    QCheckBox *sizes() const { return m_sizes; }
    QCheckBox *originLine() const { return m_originLine; }
    QListWidget *pairs() const { return m_pairs; }

    // The result: 1 "Felderítés", 2 "Felderítés és ellenőrzés", 0 cancelled.
    int mode() const { return m_mode; }
    // The chosen base (one trailing "/" or "\" removed) and whether it is
    // the local folder.
    QString base() const { return m_base; }
    bool localBaseChosen() const;
    // The checked pairs, "tag|attribute" each.
    QStringList chosenPairs() const;

    void save();
    void prepare() override;
    void defaultAction() override { save(); }

private:
    int m_mode = 0;
    QString m_base;
    QRadioButton *m_listOnly;
    QGroupBox *m_check;
    QRadioButton *m_local;
    QRadioButton *m_web;
    QLineEdit *m_localRoot;
    QLineEdit *m_webOrigin;
    QCheckBox *m_sizes;
    QCheckBox *m_originLine;
    QListWidget *m_pairs;
};

} // namespace kalamo
