/*
 * Hosts named panels (HostPanel) in one stacked window: panel() makes each on first request
 * through panelMaker() and caches it under its lower-case name, and open() makes one current and
 * sizes the window for it. showModal() and showModeless() run the current panel between FormShow()
 * and FormClose(). closeWith() records text to insert; FormClose() inserts it through KodBeszur(),
 * and when the host is not running closeWith() inserts at once. While the host runs, an
 * application-wide event filter sends key presses of the host's own widgets to handleKey(). The
 * host also owns the help window, a list of preview files it deletes, and a folder search for
 * wizards driven by a zero-interval timer.
 */
#include "dialogs/host/dialoghost.h"

#include "core/documentmanager.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/help/helpwindow.h"
#include "dialogs/host/hosthelp.h"
#include "dialogs/host/hostpanel.h"
#include "dialogs/host/panelregistry.h"
#include "dialogs/panels/newsitepanel.h"
#include "dialogs/wizards/wizardpanel.h"
#include "editing/editinghub.h"
#include "editing/postedit.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QMenu>
#include <QUrl>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kalamo {

// Static hooks shared by every host; modalRunner, when set, takes the place of exec() in
// showModal().
int TfBeker::helpPage = HelpElementDialogs;
std::function<void(int, const QString &)> TfBeker::Letoltes;
std::function<void(bool, qint64, qint64, qint64)> TfBeker::ShowSpeed;
std::function<void(TfBeker &)> TfBeker::modalRunner;

TfBeker::TfBeker(DocumentManager &docs, EditingHub &editing, ActionTable &actions, QWidget *mainWindow)
    : QDialog(mainWindow)
    , m_docs(docs)
    , m_editing(editing)
    , m_actions(actions)
    , m_main(mainWindow)
{
    setObjectName(QStringLiteral("fBeker"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("hostPages"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    // With a zero interval the timer fires on each pass of the event loop, so searchStep() runs in
    // small steps between other events.
    m_search = new QTimer(this);
    m_search->setInterval(0);
    connect(m_search, &QTimer::timeout, this, &TfBeker::searchStep);
    // modelessClosed() returns at once unless the host was shown modeless; a modal run is tidied
    // by showModal() itself.
    connect(this, &QDialog::finished, this, [this] { modelessClosed(); });
    // Remembered panel settings are found by control name below the host.
    Settings::instance().options().setWindow(OptionTable::Host, this);
}

TfBeker::~TfBeker() = default;

InsertionCore &TfBeker::core() const
{
    return m_editing.core();
}

HostPanel *TfBeker::panel(const QString &name)
{
    // The cache key is lower case, so "pOptions" and "poptions" give the same panel.
    const QString key = name.toLower();
    if (HostPanel *p = m_panels.value(key))
        return p;
    const PanelMaker make = panelMaker(name);
    if (!make)
        return nullptr;
    HostPanel *p = make(*this);
    if (!p)
        return nullptr;
    // A new panel is Ignored for sizing so that hidden panels never widen the stack; open() gives
    // the current one Preferred.
    p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_stack->addWidget(p);
    applyButtonNames(p);
    // Group boxes named with two underscores (grp_body_1) offer help on
    // their element: a "*" after the caption, the help menu on a right click.
    const auto groups = p->findChildren<QGroupBox *>();
    for (QGroupBox *g : groups) {
        // "grp_body_1" splits into "grp", "body" and "1", so its help element is "BODY"; names
        // with fewer than three parts get no help.
        const QStringList parts = g->objectName().split(QLatin1Char('_'));
        if (parts.size() < 3)
            continue;
        g->setTitle(g->title() + QLatin1Char('*'));
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        const QString element = parts.at(1).toUpper();
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g, element](const QPoint &pos) { helpMenu(element, g->mapToGlobal(pos)); });
    }
    // The panel is cached only after its set-up, and panelMade is emitted once for each panel
    // made.
    m_panels.insert(key, p);
    emit panelMade(key, p);
    return p;
}

HostPanel *TfBeker::madePanel(const QString &name) const
{
    return m_panels.value(name.toLower());
}

HostPanel *TfBeker::open(const QString &name, const QString &caption, int helpSection)
{
    HostPanel *p = panel(name);
    if (!p) {
        // An unknown name or a maker that fails gives a message and no panel.
        MsgBox::info(mes(MesUnderDevelopment));
        return nullptr;
    }
    // Only the visible panel counts for the host's size.
    for (HostPanel *other : std::as_const(m_panels))
        other->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    p->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_visible = p;
    m_stack->setCurrentWidget(p);
    setWindowTitle(caption);
    if (helpSection >= 0)
        p->setHelpSection(helpSection);
    m_stack->updateGeometry();
    layout()->activate();
    // Wide enough for the caption too (the window frame shows it with its buttons).
    const int captionWidth = fontMetrics().horizontalAdvance(caption) + 160;
    setMinimumSize(p->minimumSizeHint().expandedTo(QSize(qMin(captionWidth, 900), 0)));
    resize(p->panelSize().expandedTo(minimumSize()));
    return p;
}

void TfBeker::showModal()
{
    // Nothing current, or a run already going: no second run starts.
    if (!m_visible || m_inModal)
        return;
    FormShow();
    m_inModal = true;
    // A pending insertion left from an earlier run is dropped before this one.
    m_pending.reset();
    // Message boxes go over the host while it runs; the earlier parent is restored afterwards.
    QWidget *boxParent = MsgBox::parent();
    MsgBox::setParent(this);
    qApp->installEventFilter(this);
    const QString name = m_visible->panelName();
    emit shown(name);
    if (modalRunner)
        modalRunner(*this);
    else
        exec();
    // The filter and the message box parent are undone before FormClose(), which inserts pending
    // text and hides the host.
    qApp->removeEventFilter(this);
    MsgBox::setParent(boxParent);
    m_inModal = false;
    FormClose();
    emit hidden(name);
}

void TfBeker::showModeless()
{
    if (!m_visible || m_inModal)
        return;
    // On top of the main window while the user works there.
    setWindowModality(Qt::NonModal);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FormShow();
    // m_inModal is set for modeless runs too, so closeWith() and closeHost() end the run with
    // done() and the key filter works.
    m_inModal = true;
    m_modeless = true;
    m_pending.reset();
    m_boxParent = MsgBox::parent();
    MsgBox::setParent(this);
    qApp->installEventFilter(this);
    show();
    raise();
    activateWindow();
    emit shown(m_visible->panelName());
}

void TfBeker::modelessClosed()
{
    if (!m_modeless)
        return;
    m_modeless = false;
    qApp->removeEventFilter(this);
    MsgBox::setParent(m_boxParent);
    m_boxParent = nullptr;
    m_inModal = false;
    const QString name = m_visible ? m_visible->panelName() : QString();
    FormClose();
    // Application modality comes back for the next modal run.
    setWindowModality(Qt::ApplicationModal);
    emit hidden(name);
}

void TfBeker::closeWith(const QString &text, int back)
{
    // When running, done(Accepted) ends the run and FormClose() inserts the text; a running host
    // that is not visible keeps the text for FormClose().
    m_pending = Insert{text, back};
    if (m_inModal) {
        if (isVisible())
            done(Accepted);
        return;
    }
    // Not shown (an action that runs at once): insert now and tidy up.
    const Insert ins = *m_pending;
    m_pending.reset();
    m_editing.KodBeszur(ins.text, ins.back);
    Bezar();
}

void TfBeker::closeHost()
{
    // Ends a run without setting pending text, so nothing is inserted.
    if (m_inModal) {
        if (isVisible())
            done(Rejected);
        return;
    }
    Bezar();
}

void TfBeker::FormShow()
{
    // A wizard's folder search still running is stopped.
    if (m_search->isActive()) {
        m_search->stop();
        m_searchQueue.clear();
    }
    InsertionCore &c = core();
    // Pending attributes are cleared, then derived from the selected code, except for the
    // "pujSablon" panel (compared without case).
    c.setPendingAttributes(QString());
    DocEditor *ed = m_docs.active();
    const bool templatePanel = m_visible && m_visible->panelName().compare(QLatin1String("pujSablon"), Qt::CaseInsensitive) == 0;
    if (ed && !c.kijeloltKod().isEmpty() && !templatePanel)
        m_editing.postEditor().derivePendingAttributes();
    if (m_visible)
        m_visible->prepare();
    if (ed && Settings::instance().options().OKB(OptBrowse))
        m_initialFolder = m_docs.HtmlUt();
    centreOverMain();
    // The active tab is remembered so that FormClose() can re-activate it when no document is
    // active afterwards.
    c.setRememberedTab(m_docs.activeIndex());
    // Stored option values go into the controls after the panel's prepare().
    Settings::instance().options().SetOpt(OptionTable::ValuesToControls);
}

void TfBeker::FormClose()
{
    if (m_main) {
        m_main->raise();
        m_main->activateWindow();
    }
    const int remembered = core().rememberedTab();
    // The remembered tab is re-activated only while no document is active and the index is still
    // in range.
    if (!m_docs.active() && remembered >= 0 && remembered < m_docs.count())
        m_docs.activate(remembered);
    // The insertion comes after the main window is raised and the tab restored, so the text goes
    // into the editor that is active then.
    if (m_pending) {
        const Insert ins = *m_pending;
        m_pending.reset();
        m_editing.KodBeszur(ins.text, ins.back);
    }
    deletePreviewFiles();
    // The host's own help goes with it; a help page of the program stays.
    if (m_help && m_help->mode() != TfrmHelp::Topic)
        m_help->close();
    // Panel settings are written back to the options for every panel except "pOptions".
    const bool optionsPanel = m_visible && m_visible->panelName().compare(QLatin1String("pOptions"), Qt::CaseInsensitive) == 0;
    if (!optionsPanel)
        Settings::instance().options().SetOpt(OptionTable::ToolPanelsToValues, -1, this);
    Bezar();
    core().focus();
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

void TfBeker::Bezar()
{
    // Every panel made so far is told it closed, not only the current one.
    if (isVisible())
        hide();
    deletePreviewFiles();
    for (HostPanel *p : std::as_const(m_panels))
        p->closed();
    core().setKeepFlag(false);
    core().setPendingAttributes(QString());
    m_editing.postEditor().knownAttributes().clear();
}

void TfBeker::addPreviewFile(const QString &path)
{
    // Kept by absolute path and only once, so a relative and a full spelling of one file count as
    // one.
    const QString full = QFileInfo(path).absoluteFilePath();
    if (!m_previewFiles.contains(full))
        m_previewFiles << full;
}

void TfBeker::deletePreviewFiles()
{
    // Only files the program wrote itself, by their full path; a file that
    // cannot be removed is left alone.
    for (const QString &f : std::as_const(m_previewFiles)) {
        if (QFileInfo(f).isFile())
            QFile::remove(f);
    }
    m_previewFiles.clear();
}

// Returns true when the control is null or holds text; otherwise it shows a message naming the
// field, focuses it if enabled, and returns false.
bool TfBeker::Ures(QWidget *control)
{
    if (!control)
        return true;
    QString text;
    if (auto *e = qobject_cast<QLineEdit *>(control))
        text = e->text();
    else if (auto *c = qobject_cast<QComboBox *>(control))
        text = c->currentText();
    else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        text = m->toPlainText();
    else if (auto *t = qobject_cast<QTextEdit *>(control))
        text = t->toPlainText();
    if (!text.isEmpty())
        return true;
    const QString labelName = QStringLiteral("lbl") + control->objectName().mid(3);
    QString caption = QStringLiteral("???");
    QWidget *root = control->window();
    if (auto *label = root->findChild<QLabel *>(labelName))
        caption = fieldCaption(label->text());
    else if (auto *label = findChild<QLabel *>(labelName))
        caption = fieldCaption(label->text());
    MsgBox::show(MsgBox::Question, mes(MesFieldValue) + QStringLiteral("\r\n\"") + caption + QLatin1Char('"'),
                 MsgBox::Ok);
    if (control->isEnabled())
        control->setFocus();
    return false;
}

QString TfBeker::HelpAd(int number) const
{
    return kalamo::helpPage(Messages::table(Messages::MHelp), number, windowTitle(),
                    editorHelpStyle(m_help && m_help->coloured()), feedbackAddress);
}

void TfBeker::showHelp()
{
    showHelpSection(m_visible ? m_visible->helpSection() : 0, windowTitle());
}

TfrmHelp &TfBeker::help()
{
    // The help window is made on first use as a child of the host. A colour switch rebuilds the
    // last local section only while that help is visible and in local mode.
    if (!m_help) {
        m_help = new TfrmHelp(this);
        connect(m_help, &TfrmHelp::styleChanged, this, [this] {
            if (m_help && m_help->isVisible() && m_help->mode() == TfrmHelp::Local)
                showHelpSection(m_helpSection, m_helpCaption);
        });
    }
    return *m_help;
}

void TfBeker::showHelpSection(int section, const QString &caption)
{
    TfrmHelp &w = help();
    // Section and caption are kept for the rebuild on styleChanged; `found` enables saving the
    // section.
    m_helpSection = section;
    m_helpCaption = caption;
    bool found = false;
    const QString html = kalamo::helpPage(Messages::table(Messages::MHelp), section, caption,
                                  editorHelpStyle(w.coloured()), feedbackAddress, &found);
    w.showPage(html, found, section);
    w.show();
    w.raise();
}

void TfBeker::helpMenu(const QString &element, const QPoint &at)
{
    // A menu with the current panel's own help and the web help of the group's element.
    QMenu menu(this);
    menu.addAction(words(4), this, &TfBeker::showHelp); // "Súgó"
    // The element's pages of the web help list, or the reference sites.
    menu.addAction(element, this, [this, element] { help().showWebHelp(element); });
    menu.exec(at);
}

bool TfBeker::eventFilter(QObject *watched, QEvent *event)
{
    // Only while the host runs and is visible; keys of widgets in other windows or with a pop-up
    // open pass by.
    if (event->type() == QEvent::KeyPress && m_inModal && isVisible()) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Keys of the host's own widgets; message boxes, pop-ups and the
        // help window keep theirs.
        if (w && (w == this || isAncestorOf(w)) && w->window() == this && !QApplication::activePopupWidget())
            return handleKey(static_cast<QKeyEvent *>(event), w);
    }
    return QDialog::eventFilter(watched, event);
}

bool TfBeker::handleKey(QKeyEvent *e, QWidget *receiver)
{
    HostPanel *p = m_visible;
    if (!p)
        return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        // A panel that keeps Escape gets the key itself; otherwise preview files are deleted and
        // the panel cancels.
        if (p->keepsEscape())
            return false;
        deletePreviewFiles();
        p->cancel();
        return true;
    case Qt::Key_F1:
        showHelp();
        return true;
    case Qt::Key_F2:
    case Qt::Key_F5:
    case Qt::Key_F9:
        // The key is consumed only when the panel reports it handled.
        return p->functionKey(e->key());
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter with Ctrl, Alt or Shift goes to the widget; plain Enter runs the panel's default
        // action only when the panel allows it for that receiver.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
            return false;
        if (!p->enterRunsDefault(receiver))
            return false;
        p->defaultAction();
        return true;
    }
    default:
        return false;
    }
}

void TfBeker::centreOverMain()
{
    if (!m_main)
        return;
    const QRect mg = m_main->geometry();
    // The main window's geometry (without its frame) is used: main at (100,50) sized 1000×700 and
    // a host of 400×300 give left 400, top 250.
    const int left = mg.left() + mg.width() / 2 - width() / 2;
    const int top = mg.top() + mg.height() / 2 - height() / 2;
    move(left, top);
}

void TfBeker::closeEvent(QCloseEvent *e)
{
    // The window's close button closes through the panel's own cancel.
    if (m_inModal && m_visible && isVisible()) {
        // The close event is refused and the panel's cancel decides how the run ends.
        e->ignore();
        m_visible->cancel();
        return;
    }
    QDialog::closeEvent(e);
}

void TfBeker::moveEvent(QMoveEvent *e)
{
    QDialog::moveEvent(e);
    keepInWorkArea();
}

void TfBeker::keepInWorkArea()
{
    // m_placing stops the move below from starting this again through moveEvent().
    if (m_placing || !isVisible())
        return;
    QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect f = frameGeometry();
    int x = f.x(), y = f.y();
    // The frame is pushed back inside the screen's work area, the left and top edges winning when
    // it is larger: area right 1919, frame width 500 at x 1600 gives x 1420.
    if (f.right() > area.right())
        x = area.right() - f.width() + 1;
    if (x < area.left())
        x = area.left();
    if (f.bottom() > area.bottom())
        y = area.bottom() - f.height() + 1;
    if (y < area.top())
        y = area.top();
    if (x != f.x() || y != f.y()) {
        m_placing = true;
        move(x, y);
        m_placing = false;
    }
}

// ------------------------------------------------------------------ wizards

void TfBeker::openWizard(const QString &name, const QString &caption, int helpSection)
{
    HostPanel *p = open(name, caption, helpSection);
    if (!p)
        return;
    p->clearSites();
    // The queue holds the folder names under Projects, sorted without regard to case.
    const QString projects = ProgramDir::path() + QStringLiteral("Projects/");
    if (Settings::instance().options().OKB(OptBrowse))
        m_initialFolder = projects;
    // Entries that are exactly a folder: no hidden (dot) names, no links.
    m_searchQueue = QDir(projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                             QDir::Name | QDir::IgnoreCase);
    // searchStep() feeds these names to this panel; searchFinished() shows it once the queue is
    // empty.
    m_searchPanel = p;
    m_search->start();
}

bool TfBeker::searchRunning() const
{
    return m_search->isActive();
}

void TfBeker::searchStep()
{
    // A few entries per turn, so that the window stays responsive.
    for (int i = 0; i < 32 && !m_searchQueue.isEmpty(); ++i) {
        const QString site = m_searchQueue.takeFirst();
        if (m_searchPanel)
            m_searchPanel->addSite(site);
    }
    if (m_searchQueue.isEmpty()) {
        m_search->stop();
        searchFinished();
    }
}

void TfBeker::searchFinished()
{
    HostPanel *p = m_searchPanel;
    m_searchPanel = nullptr;
    // Nothing happens if another panel became current meanwhile.
    if (!p || p != m_visible)
        return;
    // With no site, the wizard closes and the new-site panel runs modally with its own help page;
    // once a site was made, the wizard reopens with that site to be chosen, after a new search.
    if (p->siteCount() == 0) {
        MsgBox::info(mes(MesNeedWebSite));
        // The wizard goes on once the site it asked for is made, with that site chosen.
        const QString wizard = p->panelName();
        const QString caption = windowTitle();
        const int wizardHelp = helpPage;
        Bezar();
        HostPanel *sitePanel = open(QStringLiteral("pUjWebhely"), egy(EgyNewWebSite));
        if (!sitePanel)
            return;
        helpPage = HelpNewWebSite;
        showModal();
        auto *site = qobject_cast<NewSitePanel *>(sitePanel);
        if (!site)
            return;
        const QString created = site->createdSite();
        if (created.isEmpty())
            return;
        if (auto *w = qobject_cast<WizardPanel *>(p))
            w->chooseSiteNext(created);
        helpPage = wizardHelp;
        openWizard(wizard, caption);
        return;
    }
    // Otherwise the panel picks a site and the wizard runs modally.
    p->selectSite();
    showModal();
}

} // namespace kalamo
