/*
 * TfrmHelp is one window that shows two pages through a stacked widget. Local mode shows help HTML
 * in a text browser. Web and Topic modes show a toolbar, an editable address list, a page menu and
 * a Browser that is created on first need. showPage, showWebHelp and showTopic pick the mode, list
 * entries go through navigateTo, and pageFinished updates the address box and status after each
 * load. closing runs on close and when a web section gives way; it writes the section's list back
 * through the helplogic functions and blanks the browser. workspaceSection saves and loads the
 * colour, stay-on-top and bounds settings, which reach the widgets on the first show.
 */
#include "dialogs/help/helpwindow.h"

#include "core/docfile.h"
#include "core/browser.h"
#include "core/doccodec.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/profilefile.h"
#include "dialogs/help/helplogic.h"
#include "platform/programdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kalamo {

namespace {
const char *const kSection = "Help";

QToolButton *navButton(const char *name, const char *icon, const QString &hint, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}
} // namespace

TfrmHelp::TfrmHelp(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(words(4)); // "Súgó"
    build();
    // Only the size of the stored bounds is used here; showEvent applies their position on the
    // first show if a workspace load happened.
    resize(m_storedBounds.size());
}

TfrmHelp::~TfrmHelp() = default;

void TfrmHelp::build()
{
    m_stack = new QStackedWidget(this);
    m_local = new QTextBrowser(m_stack);
    m_local->setObjectName(QStringLiteral("wblocal"));
    // Links are not followed inside the text browser, so a click cannot replace the help page
    // shown there.
    m_local->setOpenLinks(false);
    m_stack->addWidget(m_local);
    m_webPage = buildWebPage();
    m_stack->addWidget(m_webPage);

    m_colour = new QCheckBox(QStringLiteral("Sz&ínes súgó"), this);
    m_colour->setObjectName(QStringLiteral("chk_helpcolor"));
    m_onTop = new QCheckBox(QStringLiteral("Min&dig legfelül"), this);
    m_onTop->setObjectName(QStringLiteral("chk_helpstay"));
    m_saveTopic = new QPushButton(QStringLiteral("&Témakör mentése"), this);
    m_saveTopic->setObjectName(QStringLiteral("btn_helpsave"));
    // Neither button is an auto-default, so Return in the window does not press "Témakör mentése"
    // or Bezár.
    m_saveTopic->setAutoDefault(false);
    auto *close = new QPushButton(words(WordsClose), this); // "Bezár"
    close->setObjectName(QStringLiteral("btn_helpclose"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_colour);
    buttons->addWidget(m_onTop);
    buttons->addStretch();
    buttons->addWidget(m_saveTopic);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_saveTopic, &QPushButton::clicked, this, &TfrmHelp::saveTopic);
    // styleChanged fires only while a local page is on screen; toggling the box in web mode or
    // while hidden emits nothing.
    connect(m_colour, &QCheckBox::toggled, this, [this] {
        if (m_mode == Local && isVisible())
            emit styleChanged();
    });
    connect(m_onTop, &QCheckBox::toggled, this, &TfrmHelp::setStayOnTop);
}

QWidget *TfrmHelp::buildWebPage()
{
    auto *page = new QWidget(m_stack);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    auto *back = navButton("btn_helpback", "go-previous", QStringLiteral("Vissza az előző oldalra"), page);
    auto *forward = navButton("btn_helpforward", "go-next", QStringLiteral("Előre a következő oldalra"), page);
    auto *stop = navButton("btn_helpstop", "process-stop", QStringLiteral("Az oldal betöltésének leállítása"), page);
    auto *refresh = navButton("btn_helprefresh", "view-refresh", QStringLiteral("Az oldal frissítése"), page);
    m_address = new QComboBox(page);
    m_address->setObjectName(QStringLiteral("lst_helppages"));
    m_address->setEditable(true);
    // NoInsert keeps typed addresses out of the list. Only addPage and savePage add entries.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_address->setMinimumContentsLength(20);
    // Typed keys reach the box itself (its line edit's focus proxy); keys
    // sent to the line edit directly are watched there.
    m_address->installEventFilter(this);
    m_address->lineEdit()->installEventFilter(this);
    m_pageButton = navButton("btn_helppage", "bookmarks", QString(), page);
    m_pageButton->setPopupMode(QToolButton::InstantPopup);
    m_pageMenu = new QMenu(m_pageButton);
    m_pageMenu->setObjectName(QStringLiteral("pBongeszo"));
    QAction *add = m_pageMenu->addAction(QStringLiteral("Lap hozzáadása"), this, &TfrmHelp::addPage);
    add->setObjectName(QStringLiteral("mi_helppageadd"));
    QAction *remove = m_pageMenu->addAction(QStringLiteral("Lap eltávolítása"), this, &TfrmHelp::removePage);
    remove->setObjectName(QStringLiteral("mi_helppagedel"));
    m_pageMenu->addSeparator();
    QAction *save = m_pageMenu->addAction(QStringLiteral("Lap mentése"), this, &TfrmHelp::savePage);
    save->setObjectName(QStringLiteral("mi_helppagesave"));
    m_pageButton->setMenu(m_pageMenu);
    for (QWidget *w : {static_cast<QWidget *>(back), static_cast<QWidget *>(forward), static_cast<QWidget *>(stop),
                       static_cast<QWidget *>(refresh)})
        top->addWidget(w);
    top->addWidget(m_address, 1);
    top->addWidget(m_pageButton);

    m_browserHolder = new QWidget(page);
    m_browserHolder->setObjectName(QStringLiteral("wb_holder"));
    auto *holderLayout = new QVBoxLayout(m_browserHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_info = new QLabel(egy(EgyPleaseWait), m_browserHolder); // "Kis türelmet..."
    m_info->setObjectName(QStringLiteral("sinfo"));
    m_info->setAlignment(Qt::AlignCenter);
    // The label fills its background, so when raised over the browser it covers the page while
    // loading.
    m_info->setAutoFillBackground(true);
    QFont f = m_info->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    m_info->setFont(f);
    m_info->hide();
    m_status = new QLabel(page);
    m_status->setObjectName(QStringLiteral("lbl_helpstatus"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setMinimumWidth(1);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(m_browserHolder, 1);
    layout->addWidget(m_status);

    // Back and forward first check that the browser can move that way; stop and reload only need a
    // browser to exist.
    connect(back, &QToolButton::clicked, this, [this] { browserCommand(&Browser::back, true); });
    connect(forward, &QToolButton::clicked, this, [this] { browserCommand(&Browser::forward, false, true); });
    connect(stop, &QToolButton::clicked, this, [this] { browserCommand(&Browser::stop); });
    connect(refresh, &QToolButton::clicked, this, [this] { browserCommand(&Browser::reload); });
    // Picking a list entry navigates at once, and saved-page entries are handled the same way.
    connect(m_address, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { navigateTo(m_address->itemText(i)); });
    return page;
}

bool TfrmHelp::ensureBrowser()
{
    if (m_browser)
        return true;
    // A null from makeBrowser makes the caller report failure, and creation is tried again on the
    // next call.
    m_browser = makeBrowser(m_browserHolder);
    if (!m_browser)
        return false;
    m_browser->setObjectName(QStringLiteral("wb"));
    // Saved copies of web pages are shown here: they may not read the user's files.
    m_browser->setRestricted(true);
    m_browser->setDefaultEncoding(QStringLiteral("UTF-8"));
    m_browserHolder->layout()->addWidget(m_browser);
    // The waiting label is not in the holder's layout; raising it keeps it above the browser just
    // added.
    m_info->raise();
    connect(m_browser, &Browser::loadStarted, this, [this] {
        // Because the label is outside the layout, its geometry is set to the holder's whole area
        // each time a load starts.
        m_info->setGeometry(m_browserHolder->rect());
        m_info->show();
        m_info->raise();
    });
    connect(m_browser, &Browser::loadFinished, this, &TfrmHelp::pageFinished);
    connect(m_browser, &Browser::statusTextChanged, this, [this](const QString &text) {
        // An empty status text shows the current location rather than a blank label.
        m_status->setText(text.isEmpty() && m_browser ? m_browser->location().toString() : text);
    });
    return true;
}

void TfrmHelp::setMode(Mode m)
{
    m_mode = m;
    // Web and Topic share the web page. Only Local shows the text browser, the colour box and the
    // save button.
    m_stack->setCurrentWidget(m == Local ? static_cast<QWidget *>(m_local) : m_webPage);
    m_colour->setVisible(m == Local);
    m_saveTopic->setVisible(m == Local);
    // The page menu belongs to an element's list of pages.
    m_pageButton->setEnabled(m == Web);
}

void TfrmHelp::showPage(const QString &html, bool saveable, int section)
{
    setMode(Local);
    m_html = html;
    // saveTopic later writes this HTML under this section number.
    m_localSection = section;
    m_local->setHtml(html);
    m_saveTopic->setEnabled(saveable);
}

bool TfrmHelp::coloured() const
{
    return m_colour->isChecked();
}

bool TfrmHelp::saveEnabled() const
{
    return m_saveTopic->isEnabled();
}

void TfrmHelp::saveTopic()
{
    if (m_html.isEmpty())
        return;
    // A negative section number is written as help_0.html.
    const QString path = savedTopicPath(ProgramDir::path(), qMax(0, m_localSection));
    // The page declares ISO-8859-2; it is written in that encoding.
    QByteArray bytes;
    for (const QChar c : std::as_const(m_html)) {
        // Each UTF-16 unit is converted on its own. A character that ISO-8859-2 cannot hold comes
        // back negative and is written as "?".
        const int b = docUnicodeToSingleByte(DocEncoding::Iso8859_2, c.unicode());
        bytes.append(b < 0 ? '?' : char(b));
    }
    QString error;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    // writeFileAtomically fills error with its reason, and that text is shown as it is.
    if (!writeFileAtomically(path, bytes, &error)) {
        MsgBox::error(error);
        return;
    }
    // On Yes, the saved file opens with the desktop's handler for its type.
    if (MsgBox::question(mes(MesShowSaved)) == MsgBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfrmHelp::setEntries(const QStringList &list)
{
    // The typed text survives the clear and the refill.
    const QString text = m_address->currentText();
    m_address->clear();
    m_address->addItems(list);
    m_address->setEditText(text);
}

QStringList TfrmHelp::entries() const
{
    QStringList list;
    for (int i = 0; i < m_address->count(); ++i)
        list << m_address->itemText(i);
    return list;
}

void TfrmHelp::showWebHelp(const QString &element)
{
    QString section = element;
    // Each "&" is dropped, so it reaches neither the section name nor the window title.
    section.remove(QLatin1Char('&'));
    // The list of an element shown before is written back first.
    if (m_mode == Web && isVisible() && !m_section.isEmpty() && m_section != section)
        closing();
    setMode(Web);
    m_section = section;
    setWindowTitle(words(4) + QStringLiteral(" - ") + section);
    const QStringList list = webHelpEntries(webHelpFile(), section);
    m_address->clear();
    m_address->addItems(list);
    // The first entry is selected and loaded. For a section without a list, webHelpEntries
    // supplies the three built-in pages.
    m_address->setCurrentIndex(0);
    show();
    raise();
    activateWindow();
    navigateTo(list.value(0));
}

void TfrmHelp::showTopic(const QString &path, const QString &caption)
{
    // Leaving a web section for a topic writes its list first. m_section is then cleared, so a
    // later closing writes no list.
    if (m_mode == Web && !m_section.isEmpty())
        closing();
    setMode(Topic);
    m_section.clear();
    m_address->clear();
    setWindowTitle(caption.isEmpty() ? words(4) : words(4) + QStringLiteral(" - ") + caption);
    // With no marker, pageFinished shows the topic file's real address.
    m_savedMarker.clear();
    show();
    raise();
    activateWindow();
    openUrl(QUrl::fromLocalFile(path));
}

void TfrmHelp::openUrl(const QUrl &url)
{
    if (!ensureBrowser()) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    m_browser->navigate(url);
}

void TfrmHelp::navigateTo(const QString &text)
{
    // The marker is cleared first; only a saved-page entry sets it again, so pageFinished shows
    // that entry instead of its file path.
    m_savedMarker.clear();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    if (!isSavedPageEntry(t)) {
        const QUrl url = QUrl::fromUserInput(t);
        // Only web pages: a list entry never runs a script or opens a local file.
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
            MsgBox::error(mes(MesFailed));
            return;
        }
        openUrl(url);
        return;
    }
    // An entry holding a blank is a saved page. savedPagePath gives an empty path for names that
    // would leave the WebHelp folder.
    const QString path = savedPagePath(ProgramDir::path(), t);
    m_savedMarker = t;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        openUrl(QUrl::fromLocalFile(path));
        return;
    }
    // The question shows the expected file, or the entry itself when it has no valid path. On Yes,
    // the entry leaves the list and the box is cleared.
    const QString shown = path.isEmpty() ? t : QDir::toNativeSeparators(path);
    if (MsgBox::question(mes(MesNotFoundAt) + QStringLiteral("\r\n") + shown + QStringLiteral("\r\n\r\n") + mes(MesDeleteLink))
        == MsgBox::Yes) {
        const int i = m_address->findText(t);
        if (i >= 0)
            m_address->removeItem(i);
        m_address->setEditText(QString());
    }
    // A load still running from before is stopped, since this entry was not opened.
    if (m_browser)
        m_browser->stop();
}

void TfrmHelp::pageFinished(bool ok)
{
    m_info->hide();
    if (!m_browser)
        return;
    const QString address = m_browser->location().toString();
    if (m_mode == Web || m_mode == Topic)
        m_address->setEditText(m_savedMarker.isEmpty() ? address : m_savedMarker);
    m_pageButton->setToolTip(address);
    m_status->setText(address);
    emit pageLoaded(ok);
}

void TfrmHelp::browserCommand(void (Browser::*command)(), bool needsBack, bool needsForward)
{
    // A missing browser, or a back or forward with no history in that direction, is reported as a
    // failure rather than ignored.
    if (!m_browser || (needsBack && !m_browser->canGoBack()) || (needsForward && !m_browser->canGoForward())) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    (m_browser->*command)();
}

void TfrmHelp::addPage()
{
    QString text = m_address->currentText();
    // "&" marks are stripped and the text is trimmed before the exact duplicate check, so an
    // address is listed at most once.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (!text.isEmpty() && m_address->findText(text, Qt::MatchExactly) < 0)
        m_address->addItem(text);
}

void TfrmHelp::removePage()
{
    // Only an entry equal to the box's text is removed, and the text stays in the box so it can be
    // added back.
    const int i = m_address->findText(m_address->currentText(), Qt::MatchExactly);
    if (i >= 0) {
        const QString text = m_address->currentText();
        m_address->removeItem(i);
        m_address->setEditText(text);
    }
}

void TfrmHelp::savePage()
{
    // Saving needs a web section and a loaded document. In Topic mode the section is empty, so the
    // command fails.
    if (m_mode != Web || m_section.isEmpty() || !m_browser || !m_browser->hasDocument()) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    const QString address = m_browser->location().toString();
    const QString section = m_section;
    // pageHtml answers later. The QPointer makes the callback do nothing if the window was
    // destroyed meanwhile, and address and section are copied now so a later switch cannot
    // redirect the save.
    QPointer<TfrmHelp> self(this);
    m_browser->pageHtml(true, [self, address, section](bool ok, const QString &html) {
        if (!self)
            return;
        // The slot is chosen when the HTML arrives, by the files that exist at that moment.
        const SavedPageSlot slot = nextSavedPageSlot(ProgramDir::path(), section);
        if (!ok || !writeSavedPage(slot, savedPageText(html, address))) {
            MsgBox::error(mes(MesFailed));
            return;
        }
        // The new entry is listed once; closing later writes it to the list file.
        if (self->m_address->findText(slot.entry, Qt::MatchExactly) < 0)
            self->m_address->addItem(slot.entry);
    });
}

QString TfrmHelp::statusText() const
{
    return m_status->text();
}

void TfrmHelp::closing()
{
    if (m_mode == Web && !m_section.isEmpty()) {
        // The box's current text moves to the end of the list, and a failed write reports the list
        // file's path.
        const QStringList list = webHelpListOnClose(entries(), m_address->currentText());
        if (!rewriteWebHelpList(webHelpFile(), m_section, list))
            MsgBox::error(mes(MesFailed) + QStringLiteral("\r\n") + QDir::toNativeSeparators(webHelpFile()));
    }
    // Hidden, the window keeps its browser blank.
    if (m_browser) {
        // A running load is stopped before the blank page replaces it.
        if (m_browser->busy())
            m_browser->stop();
        m_browser->setHtml(QString(), QUrl());
    }
    m_info->hide();
}

void TfrmHelp::closeEvent(QCloseEvent *e)
{
    // closing runs before the base handler lets the window close.
    closing();
    QDialog::closeEvent(e);
}

void TfrmHelp::keyPressEvent(QKeyEvent *e)
{
    // Escape goes through close() so that the close event, and with it closing(), runs. QDialog's
    // own Escape handling calls reject(), which only hides the window.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmHelp::eventFilter(QObject *o, QEvent *e)
{
    if ((o == m_address || o == m_address->lineEdit()) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            navigateTo(m_address->currentText());
            // The key is consumed so it neither presses a default button nor reaches
            // keyPressEvent.
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Escape in the box stops loading and hides the waiting label. Because the event is
            // consumed, the window stays open.
            if (m_mode != Local && m_browser)
                m_browser->stop();
            m_info->hide();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmHelp::showEvent(QShowEvent *e)
{
    // Stored settings reach the widgets only on the first show, and only if a load happened; later
    // shows keep what the user changed.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_stored) {
            m_colour->setChecked(m_storedColour);
            m_onTop->setChecked(m_storedStay);
            setGeometry(m_storedBounds);
        }
    }
    QDialog::showEvent(e);
}

void TfrmHelp::setStayOnTop(bool on)
{
    if (m_onTop->isChecked() != on) {
        m_onTop->setChecked(on); // comes back here through the signal
        return;
    }
    // Nothing happens when the window flag already matches.
    if (on == stayOnTop())
        return;
    // Topmost or normal without moving, sizing or taking the focus.
    const bool visible = isVisible();
    const QRect g = geometry();
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // setWindowFlag hides a window, so a visible one is shown again at the geometry taken before
    // the change. The attribute is reset afterwards so later shows activate normally.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        setGeometry(g);
        show();
    }
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

bool TfrmHelp::stayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

WorkspaceSection TfrmHelp::workspaceSection()
{
    return WorkspaceSection{
        WorkspaceSlot::Help,
        [this](ProfileFile &f, const WorkspaceFlags &flags) {
            if (!flags.windowState)
                return;
            // Before the first show the widgets were never synced with a load, so the stored
            // values are written instead of the widgets' defaults.
            const bool colour = m_shownOnce ? m_colour->isChecked() : m_storedColour;
            const bool stay = m_shownOnce ? m_onTop->isChecked() : m_storedStay;
            const QRect g = m_shownOnce ? geometry() : m_storedBounds;
            const QString s = QString::fromLatin1(kSection);
            // Flags are written as "1" or "0", and the load reads anything other than "1" as off.
            f.writeString(s, QStringLiteral("Color"), colour ? QStringLiteral("1") : QStringLiteral("0"));
            f.writeString(s, QStringLiteral("Stay"), stay ? QStringLiteral("1") : QStringLiteral("0"));
            f.writeInt(s, QStringLiteral("Left"), g.left());
            f.writeInt(s, QStringLiteral("Top"), g.top());
            f.writeInt(s, QStringLiteral("Width"), g.width());
            f.writeInt(s, QStringLiteral("Height"), g.height());
        },
        [this](const ProfileFile &f, const WorkspaceLoad &load) {
            if (!load.flags.windowState)
                return;
            const QString s = QString::fromLatin1(kSection);
            // m_stored tells showEvent that there is something to apply.
            m_stored = true;
            m_storedColour = f.readString(s, QStringLiteral("Color"), QStringLiteral("0")) == QLatin1String("1");
            m_storedStay = f.readString(s, QStringLiteral("Stay"), QStringLiteral("0")) == QLatin1String("1");
            // Bounds that cannot be a window give way to the defaults.
            const QRect r(f.readInt(s, QStringLiteral("Left"), 300), f.readInt(s, QStringLiteral("Top"), 300),
                          f.readInt(s, QStringLiteral("Width"), 450), f.readInt(s, QStringLiteral("Height"), 400));
            // Each bound has its own default, but if the width falls outside 150..10000 or the
            // height outside 100..10000, the whole rectangle is replaced. A stored width of 100
            // therefore also discards a good position.
            m_storedBounds = (r.width() >= 150 && r.height() >= 100 && r.width() <= 10000 && r.height() <= 10000)
                ? r
                : QRect(300, 300, 450, 400);
            if (m_shownOnce) {
                // Already on the screen once: the loaded state applies now.
                m_colour->setChecked(m_storedColour);
                m_onTop->setChecked(m_storedStay);
                setGeometry(m_storedBounds);
            }
        }};
}

} // namespace kalamo
