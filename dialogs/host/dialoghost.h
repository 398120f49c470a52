#pragma once
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QStackedWidget;
class QTimer;

namespace kalamo {

class ActionTable;
class DocumentManager;
class EditingHub;
class HostPanel;
class InsertionCore;
class TfrmHelp;

// The dialog host: one modal window that shows exactly one panel at a time.
// It owns opening, the preparation of every showing (FormShow), the close
// sequence (FormClose, Bezar), the keyboard of every panel and the help.
// Panels are made on first use from the panel table (panelregistry.cpp).
class TfBeker : public QDialog
{
    Q_OBJECT
public:
    TfBeker(DocumentManager &docs, EditingHub &editing, ActionTable &actions, QWidget *mainWindow);
    ~TfBeker() override;

    DocumentManager &documents() const { return m_docs; }
    EditingHub &editing() const { return m_editing; }
    InsertionCore &core() const;
    ActionTable &actions() const { return m_actions; }
    QWidget *mainWindow() const { return m_main; }

    // The panel of that name, made on first use; none for a name the panel
    // table does not know.
    HostPanel *panel(const QString &name);
    // The panel of that name when it has been made already, else none.
    HostPanel *madePanel(const QString &name) const;
    template<typename T>
    T *panelAs(const QString &name)
    {
        return qobject_cast<T *>(panel(name));
    }
    // The panel shown now (or prepared for the next showing).
    HostPanel *visiblePanel() const { return m_visible; }
    bool isShowing() const { return m_inModal; }

    // Opening, main window side: makes the panel the visible one, sets the
    // caption, the size and the help section (a negative section keeps the
    // panel's own).  A panel not built yet shows "Fejlesztés alatt." and
    // gives none.
    HostPanel *open(const QString &name, const QString &caption, int helpSection = -1);
    // Shows the host modally with the visible panel: FormShow, the user's
    // work, FormClose.  Returns after the host closed.
    void showModal();
    // Shows the host with the visible panel without blocking the main
    // window, on top of it; returns at once.  Closing it (closeWith,
    // closeHost, Esc, the window's close button) runs FormClose as the
    // modal showing does.
    void showModeless();
    bool isModeless() const { return m_modeless; }
    // The wizards' opening: the panel's web-site list is filled from the
    // sub-folders of <program>/Projects by a search that runs between
    // events; with none the "no web site yet" message and the new web site
    // dialog follow, otherwise the host is shown.
    void openWizard(const QString &name, const QString &caption, int helpSection = -1);
    bool searchRunning() const;

    // A panel's successful action: the host closes and `text` goes to the
    // insertion core (KodBeszur) with the caret `back` characters before its
    // end.  Also usable while the host is not shown (insert at once).
    void closeWith(const QString &text, int back);
    // Closes the host without inserting.
    void closeHost();

    // The close sequence's parts, callable on their own.
    void FormShow();
    void FormClose();
    void Bezar();

    // Required-field check: true when the control holds text; otherwise names
    // the field by its label (lbl + the name from its fourth character on),
    // focuses it and returns false.
    bool Ures(QWidget *control);

    // The help page of the visible panel's help section (see HelpAd).
    QString HelpAd(int number) const;
    // F1: the help window with the visible panel's help section.
    void showHelp();
    // The help window with section `section` of the help table under
    // `caption` (the tool windows' F1); the apology page without one.
    void showHelpSection(int section, const QString &caption);
    TfrmHelp *helpWindow() const { return m_help; }
    // The help window, made on first use.
    TfrmHelp &help();
    // The maker's address in the help apology text.
    QString feedbackAddress = QStringLiteral("htmlkalamo@example.hu");
    // Program-wide help page number (each dialog sets it when it opens).
    static int helpPage;
    // Opens the download centre for a component kind with its name (the
    // main window sets it; a missing help page, dictionary or script library
    // offers it).  Unset until the window is built.
    static std::function<void(int kind, const QString &name)> Letoltes;
    // The download-time table for a size in bytes with its two extra sizes;
    // `info` adds the explanation panel (the window sets it).
    static std::function<void(bool info, qint64 size, qint64 extra1, qint64 extra2)> ShowSpeed;

    // The folder the host's file and picture dialogs start in.
    QString initialFolder() const { return m_initialFolder; }
    void setInitialFolder(const QString &folder) { m_initialFolder = folder; }

    // A preview file the program itself wrote for the visible panel; it is
    // deleted (by this full path, only if it still exists) when the host closes.
    void addPreviewFile(const QString &path);
    QStringList previewFiles() const { return m_previewFiles; }

    // Tests: run instead of the modal event loop of showModal().
    static std::function<void(TfBeker &)> modalRunner;

signals:
    // The host was shown (after FormShow) and closed (after FormClose).
    void shown(const QString &panel);
    void hidden(const QString &panel);
    // A panel was made (its name in lower case).
    void panelMade(const QString &name, HostPanel *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool handleKey(QKeyEvent *e, QWidget *receiver);
    // The help menu of a group box: "Súgó" and the web help of `element`.
    void helpMenu(const QString &element, const QPoint &at);
    void centreOverMain();
    void keepInWorkArea();
    void deletePreviewFiles();
    // The end of a modeless showing.
    void modelessClosed();
    void searchStep();
    void searchFinished();

    DocumentManager &m_docs;
    EditingHub &m_editing;
    ActionTable &m_actions;
    QWidget *m_main;
    QStackedWidget *m_stack;
    QHash<QString, HostPanel *> m_panels;
    HostPanel *m_visible = nullptr; // panels live as long as the host
    TfrmHelp *m_help = nullptr;
    // What the help window shows: built again when its style changes.
    int m_helpSection = 0;
    QString m_helpCaption;
    bool m_inModal = false;
    bool m_modeless = false;
    QWidget *m_boxParent = nullptr;
    bool m_placing = false;
    struct Insert
    {
        QString text;
        int back = 0;
    };
    std::optional<Insert> m_pending;
    QString m_initialFolder;
    QStringList m_previewFiles;
    // The wizards' folder search.
    QTimer *m_search = nullptr;
    QStringList m_searchQueue;
    HostPanel *m_searchPanel = nullptr;
};

} // namespace kalamo
