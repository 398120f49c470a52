#pragma once
#include "dialogs/host/hostpanel.h"
#include "editing/scripts/snippets.h"

class QLabel;
class QListWidget;
class QTabWidget;

namespace kalamo {

// pJavaScript: the program's own JavaScript snippets, one tab per list; the
// chosen snippet goes to the caret of the document.
class SnippetPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit SnippetPanel(TfBeker &host);

    // The lists, read from the program's data on first use.
    void load();
    QTabWidget *tabs() const { return m_tabs; }
    QListWidget *list(int tab) const;
    // Choosing an entry: the info fields and the pending snippet.
    void choose(int tab, int entry);
    QString pendingText() const;
    // "Beszúr".
    void insert();

    void prepare() override;
    void defaultAction() override { insert(); }

private:
    QList<SnippetList> m_lists;
    QTabWidget *m_tabs;
    QLabel *m_version;
    QLabel *m_suits;
    QLabel *m_source;
    QStringList m_pending;
    bool m_loaded = false;
};

} // namespace kalamo
