/*
 * Runs a six-page wizard that fetches a component list from the configured update service and lets
 * the user tick components. It then downloads the chosen archives with their signatures into a
 * temporary folder, verifies and unpacks each into the program folder, and writes deferred
 * replacements into an update script. Control runs requestList → listArrived → fillList, then
 * startDownload → rowFinished for each job → downloadsFinished, then startInstall → installNext
 * (repeated through zero-delay timers) → finishInstall. While a fetch or install runs, m_busy
 * makes next() and back() do nothing, and m_afterWait names the page to show when the wait ends.
 * The temporary folder, archive map and signature map are shared by the download and install steps
 * and are discarded together by dropArchives. start() resets all state on each opening.
 */
#include "dialogs/download/downloadcentrepanel.h"

#include "varnel/safefile.h"
#include "core/helptopics.h"
#include "core/eventlog.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/download/archivesignature.h"
#include "dialogs/download/ziparchive.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/insertion.h"
#include "platform/programdir.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace kalamo {

// Creates a panel bound to the given host and hands the raw pointer back to the caller.
HostPanel *makeDownloadCentrePanel(TfBeker &host)
{
    return new DownloadCentrePanel(host);
}

namespace {
// CR LF line break used in event-log messages and in the update script file; shown() turns it into
// a plain line feed for widgets.
const QString kBreak = QStringLiteral("\r\n");

// Texts shown in widgets use plain line feeds.
QString shown(QString text)
{
    // Replaces each CR LF pair with a single LF, so "a\r\nb" becomes "a\nb"; a lone CR is left as
    // it is.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Page 2 text when the service address is refused or the list request fails (reason 1 in
// showNothing).
QString unreachableText()
{
    return QStringLiteral(
        "A frissítési kiszolgáló jelenleg nem érhető el.\n\n"
        "Ellenőrizd az Internetkapcsolatot, és engedélyezd a biztonsági programjaidban (pl. Tűzfalprogramok), hogy a "
        "program csatlakozhasson a Kiszolgálójához. Lassú kapcsolat esetén növeld a hálózati várakozási időt "
        "(Beállítások ablak), majd próbáld újra később.");
}

// Page 2 text when the list was parsed but holds no components (any reason other than 1 in
// showNothing).
QString nothingOfferedText()
{
    return QStringLiteral(
        "A kiszolgálón jelenleg nincs letölthető összetevő ehhez a szolgáltatáshoz.\n\n"
        "Ha hiányolsz valamilyen szolgáltatást vagy összetevőt, írd meg a program készítőjének: lehet, hogy a "
        "következő változatban már megtalálod.");
}

// Hint under the list about ticking components and about reinstalled ones being overwritten.
QString listHint()
{
    return QStringLiteral(
        "Jelöld be azokat az összetevőket, amelyeket telepíteni szeretnél. A már telepített összetevők állományait a "
        "program újra telepíti (felülírja); ezeket a listában szögletes zárójelben a \"Frissítés\" szó jelzi.");
}

// Text on page 4, shown once at least one archive has arrived.
QString downloadedText()
{
    return QStringLiteral(
        "A kiválasztott összetevők tömörített formában megérkeztek.\n\n"
        "A \"Következő\" gombra kattintva a program kicsomagolja és telepíti őket. A \"Mégse\" gomb hatására a "
        "letöltött állományok törlődnek, és semmi sem változik.");
}

// Component name in double quotes, for progress labels and log lines.
QString quotedName(const ComponentRow &row)
{
    return QLatin1Char('"') + componentName(row) + QLatin1Char('"');
}
} // namespace

// Pages are added in the order of the Page enum, so a page's stack index equals its enum value;
// the fetcher's signals drive the list, download and progress steps.
DownloadCentrePanel::DownloadCentrePanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pletoltesek"))
    , m_fetcher(new ComponentFetcher(this))
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("ntbletoltesek"));

    // Page 0: welcome.
    auto *p0 = new QWidget(m_pages);
    auto *welcomeTitle = new QLabel(QStringLiteral("Üdvözöllek a Letöltőközpontban"), p0);
    QFont big = welcomeTitle->font();
    big.setBold(true);
    // The title is 1.3 times the default size, e.g. 9 pt becomes 11.7 pt.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    welcomeTitle->setFont(big);
    m_welcome = new QPlainTextEdit(p0);
    m_welcome->setObjectName(QStringLiteral("mem_letoltes0"));
    m_welcome->setReadOnly(true);
    m_welcome->setFrameShape(QFrame::NoFrame);
    // A transparent viewport lets the read-only welcome text sit on the page background.
    m_welcome->viewport()->setAutoFillBackground(false);
    m_address = new QLineEdit(p0);
    m_address->setObjectName(QStringLiteral("edt_letolteshely"));
    m_address->setReadOnly(true);
    // Holds the list URL. It stays hidden, but listArrived reads its text for the log entry on
    // failure.
    m_address->hide();
    auto *v0 = new QVBoxLayout(p0);
    v0->addWidget(welcomeTitle);
    v0->addWidget(m_welcome, 1);
    v0->addWidget(m_address);

    // Page 1: the list.
    auto *p1 = new QWidget(m_pages);
    auto *found = new QLabel(QStringLiteral("Az alábbi összetevő(ke)t találtam:"), p1);
    m_list = new QListWidget(p1);
    m_list->setObjectName(QStringLiteral("lst_letoltesek"));
    // A right-click emits customContextMenuRequested, which is connected to toggleGrid, so no menu
    // appears.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // One column per component field, filled by fillList; it stays hidden until a right-click on
    // the list shows it.
    m_grid = new QTableWidget(0, CompColumnCount, p1);
    m_grid->setObjectName(QStringLiteral("sg_letoltesek"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Archívum"), QStringLiteral("Méret"), QStringLiteral("Módosítva"),
                                       QStringLiteral("Verzió"), QStringLiteral("Hely"), QStringLiteral("Név és leírás")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->hide();
    m_details = new QPlainTextEdit(p1);
    m_details->setObjectName(QStringLiteral("mem_letoltesinfo"));
    m_details->setReadOnly(true);
    // Fixed to five text lines plus 12 pixels of margin.
    m_details->setFixedHeight(m_details->fontMetrics().lineSpacing() * 5 + 12);
    auto *sizeLabel = new QLabel(QStringLiteral("Letöltendő méret:"), p1);
    m_size = namedButton(QStringLiteral("btn_letoltesmeret"), p1, QString());
    m_size->setToolTip(QStringLiteral("Letöltési idő megjelenítése"));
    m_size->setMinimumWidth(110);
    m_all = namedButton(QStringLiteral("btn_letoltesmind"), p1, QStringLiteral("Minden ki/be"));
    m_all->setToolTip(QStringLiteral("A listában szereplő minden összetevő bejelölésének egyszerre ki/be kapcsolása"));
    auto *hint = new QLabel(listHint(), p1);
    hint->setWordWrap(true);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_size);
    sizeRow->addStretch();
    sizeRow->addWidget(m_all);
    auto *v1 = new QVBoxLayout(p1);
    v1->addWidget(found);
    v1->addWidget(m_list, 1);
    v1->addWidget(m_grid, 1);
    v1->addWidget(m_details);
    v1->addLayout(sizeRow);
    v1->addWidget(hint);
    // Both a change of the current row and a change of a tick recompute the details and the
    // download total.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateDetails(); });
    connect(m_list, &QListWidget::itemChanged, this, [this] { updateDetails(); });
    // Double-clicking flips the tick; the resulting itemChanged signal triggers updateDetails.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *it) {
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this] { toggleGrid(); });
    connect(m_all, &QPushButton::clicked, this, &DownloadCentrePanel::toggleAll);
    // Only acts when the ShowSpeed hook is set and something is ticked; it is passed the total
    // byte count.
    connect(m_size, &QPushButton::clicked, this, [this] {
        if (TfBeker::ShowSpeed && m_total > 0)
            TfBeker::ShowSpeed(false, m_total, 0, 0);
    });

    // Page 2: unreachable, or nothing offered.
    auto *p2 = new QWidget(m_pages);
    m_nothing = new QLabel(p2);
    m_nothing->setObjectName(QStringLiteral("lbl_letoltesnincs"));
    m_nothing->setWordWrap(true);
    m_nothing->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *v2 = new QVBoxLayout(p2);
    v2->addWidget(m_nothing, 1);

    // Page 3: progress.
    auto *p3 = new QWidget(m_pages);
    m_progressLabel = new QLabel(p3);
    m_progressLabel->setObjectName(QStringLiteral("lbl_letoltesfolyamat"));
    m_progressLabel->setWordWrap(true);
    m_bar = new QProgressBar(p3);
    m_bar->setObjectName(QStringLiteral("pb_letoltes"));
    // m_bar shows byte progress while downloading; m_meter shows archive progress while
    // installing. Each step shows only one of them.
    m_bar->setRange(0, 100);
    m_meter = new QProgressBar(p3);
    m_meter->setObjectName(QStringLiteral("pb_archivum"));
    m_meter->setRange(0, 100);
    m_meter->setFormat(QStringLiteral("%p% (archívumok)"));
    auto *v3 = new QVBoxLayout(p3);
    v3->addStretch();
    v3->addWidget(m_progressLabel);
    v3->addWidget(m_bar);
    v3->addWidget(m_meter);
    v3->addStretch();

    // Page 4: downloads finished.
    auto *p4 = new QWidget(m_pages);
    auto *arrived = new QLabel(downloadedText(), p4);
    arrived->setWordWrap(true);
    arrived->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *v4 = new QVBoxLayout(p4);
    v4->addWidget(arrived, 1);

    // Page 5: installation finished.
    auto *p5 = new QWidget(m_pages);
    m_result = new QPlainTextEdit(p5);
    m_result->setObjectName(QStringLiteral("mem_letoltesvege"));
    m_result->setReadOnly(true);
    m_result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_showScript = new QCheckBox(
        QStringLiteral("A frissítést végző külső parancsfájl megtekintése (haladó felhasználóknak)"), p5);
    m_showScript->setObjectName(QStringLiteral("chk_letoltesscript"));
    auto *v5 = new QVBoxLayout(p5);
    v5->addWidget(m_result, 1);
    v5->addWidget(m_showScript);
    connect(m_showScript, &QCheckBox::toggled, this, &DownloadCentrePanel::showScript);

    // The insertion order fixes each page's index, and page()/setPage rely on it matching the Page
    // enum.
    for (QWidget *p : {p0, p1, p2, p3, p4, p5})
        m_pages->addWidget(p);

    m_back = namedButton(QStringLiteral("btnprev01"), this, QStringLiteral("Előző"));
    m_next = namedButton(QStringLiteral("btnnext01"), this, QStringLiteral("Következő"));
    m_cancel = namedButton(QStringLiteral("btncancel09"), this, QStringLiteral("Mégse"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_pages, 1);
    addButtonRow(v, {m_back, m_next, m_cancel});
    connect(m_next, &QPushButton::clicked, this, &DownloadCentrePanel::next);
    connect(m_back, &QPushButton::clicked, this, &DownloadCentrePanel::back);
    connect(m_cancel, &QPushButton::clicked, this, &DownloadCentrePanel::cancel);

    connect(m_fetcher, &ComponentFetcher::listArrived, this, &DownloadCentrePanel::listArrived);
    connect(m_fetcher, &ComponentFetcher::rowStarted, this, [this](int row) {
        // m_rows.value yields an empty row for an unknown index, so a stray row number shows empty
        // quotes instead of failing.
        m_progressLabel->setText(fmt(QStringLiteral("%s letöltése..."), {quotedName(m_rows.value(row))}));
    });
    // Rounded percentage: (received·100 + total/2) / total. For 333 of 1000 bytes this gives
    // (33300 + 500) / 1000 = 33. It is capped at 100, and the m_total guard avoids dividing by
    // zero.
    connect(m_fetcher, &ComponentFetcher::progress, this, [this](qint64 received) {
        if (m_total > 0)
            m_bar->setValue(int(qMin<qint64>(100, (received * 100 + m_total / 2) / m_total)));
    });
    connect(m_fetcher, &ComponentFetcher::rowFinished, this, &DownloadCentrePanel::rowFinished);
    connect(m_fetcher, &ComponentFetcher::allFinished, this, &DownloadCentrePanel::downloadsFinished);
    setPanelSize(QSize(600, 460));
}

DownloadCentrePanel::~DownloadCentrePanel() = default;

int DownloadCentrePanel::page() const
{
    // The stack index, which equals a Page value.
    return m_pages->currentIndex();
}

QString DownloadCentrePanel::updateFilePath() const
{
    // Update script in the program's Data folder. finishInstall writes it, showScript reads it,
    // and finishInstall and cancel test whether it exists.
    return ProgramDir::file(QStringLiteral("Data/update.___"));
}

void DownloadCentrePanel::start(int kind, const QString &name)
{
    // The fetcher is stopped first so no late signal from an earlier opening writes into the fresh
    // state; dropArchives then deletes the previous temporary folder.
    m_fetcher->cancel();
    dropArchives();
    m_kind = kind;
    m_name = name;
    m_rows.clear();
    m_total = 0;
    m_restart = false;
    m_busy = false;
    m_failures.clear();
    m_installQueue.clear();
    m_scriptLines.clear();
    m_resultText.clear();
    m_list->clear();
    m_grid->setRowCount(0);
    m_grid->hide();
    m_list->show();
    m_details->clear();
    m_address->clear();
    m_welcome->setPlainText(shown(welcomeText(name)));
    // Signals are blocked so that unticking does not call showScript.
    m_showScript->blockSignals(true);
    m_showScript->setChecked(false);
    m_showScript->blockSignals(false);
    m_cancel->setText(QStringLiteral("Mégse"));
    m_next->setText(QStringLiteral("Következő"));
    m_next->show();
    m_next->setEnabled(true);
    m_back->hide();
    setPage(WelcomePage);
}

void DownloadCentrePanel::prepare()
{
    // Focus on Next lets Enter start the wizard at once.
    m_next->setFocus();
}

void DownloadCentrePanel::setPage(int p)
{
    m_pages->setCurrentIndex(p);
    // Emitted after every page switch.
    emit pageShown(p);
}

void DownloadCentrePanel::defaultAction()
{
    // Enter does nothing while Next is hidden or disabled, for example during a wait or with
    // nothing ticked.
    if (m_next->isVisible() && m_next->isEnabled())
        next();
}

bool DownloadCentrePanel::enterRunsDefault(QWidget *focus) const
{
    // Enter inside the multi-line text boxes stays with the box instead of advancing the wizard.
    return focus != m_result && focus != m_details && focus != m_welcome;
}

void DownloadCentrePanel::next()
{
    // Ignored while a list fetch, download or install is running.
    if (m_busy)
        return;
    switch (page()) {
    case WelcomePage:
        requestList();
        return;
    case ListPage:
        // Proceeds only with a positive ticked total, which matches the enabled state set by
        // updateDetails.
        if (m_total > 0)
            startDownload();
        return;
    case DownloadedPage:
        startInstall();
        return;
    case InstalledPage:
        // "Újraindítás": the opener restarts the program.
        m_restart = true;
        host().closeHost();
        return;
    default:
        return;
    }
}

void DownloadCentrePanel::back()
{
    if (m_busy || page() == WelcomePage)
        return;
    // The nothing page goes back to the welcome page; any other page goes to the previous index,
    // e.g. ListPage (1) to WelcomePage (0).
    const int p = page() == NothingPage ? WelcomePage : page() - 1;
    setPage(p);
    m_back->setVisible(p != WelcomePage);
    m_next->show();
    m_next->setEnabled(true);
    // Next was just enabled unconditionally, so updateDetails resets it from the ticked total on
    // the list page.
    if (p == ListPage)
        updateDetails();
}

// ------------------------------------------------------------- the list

void DownloadCentrePanel::requestList()
{
    // Makes listArrived show the list page when the answer comes.
    m_afterWait = ListPage;
    m_back->hide();
    m_next->hide();
    m_next->setEnabled(false);
    const QString site = Settings::instance().options().OKS(OptUpdateSite).trimmed();
    // An address rejected by isAllowedServiceAddress is logged and leads to the unreachable page
    // without any network request.
    if (!isAllowedServiceAddress(QUrl(site))) {
        // Components are never fetched over an unprotected connection.
        EventsBe(QStringLiteral("Letöltőközpont: a frissítési szolgáltatás címe nem https-cím, ezért nem "
                                "kapcsolódom hozzá: ")
                     + site,
                 false);
        showNothing(1);
        return;
    }
    // The URL is built from the site, the component kind, the language "hu" and the program
    // version.
    const QUrl url = componentListUrl(site, m_kind, QStringLiteral("hu"), QStringLiteral(KALAMO_VERSION));
    m_address->setText(url.toString());
    // The timeout option is in seconds with a floor of 1: 30 gives 30000 ms, and 0 or a negative
    // value gives 1000 ms.
    m_fetcher->setTimeoutMs(qMax(1, Settings::instance().options().OKI(OptTimeOut)) * 1000);
    // Set before the request, so next and back are ignored until listArrived clears it.
    m_busy = true;
    m_fetcher->fetchList(url);
}

void DownloadCentrePanel::listArrived(bool ok, const QString &text, const QString &error)
{
    m_busy = false;
    // On a failed transfer, the address and error are logged and the unreachable text is shown.
    if (!ok) {
        EventsBe(QStringLiteral("Letöltőközpont: ") + m_address->text() + QStringLiteral(" – ") + error, false);
        showNothing(1);
        return;
    }
    // A successful but empty answer ends the centre with an error box and closes the host.
    if (text.isEmpty()) {
        MsgBox::error(mes(MesFailed));
        host().closeHost();
        return;
    }
    m_rows = parseComponentList(text);
    // A list with no components leaves m_rows empty and shows the nothing-offered text.
    if (!hasComponents(m_rows)) {
        m_rows.clear();
        showNothing(2);
        return;
    }
    fillList();
    m_next->show();
    m_back->show();
    // m_afterWait is ListPage here, as set by requestList.
    setPage(m_afterWait);
    m_list->setFocus();
}

void DownloadCentrePanel::showNothing(int reason)
{
    m_next->hide();
    m_back->hide();
    // Reason 1 selects the unreachable text and any other value the nothing-offered text; with
    // Next and Back hidden, the relabelled Cancel is the only way out.
    m_nothing->setText(reason == 1 ? unreachableText() : nothingOfferedText());
    m_cancel->setText(QStringLiteral("Bezár"));
    setPage(NothingPage);
}

void DownloadCentrePanel::fillList()
{
    const QString dir = ProgramDir::path();
    // Signals are blocked while items are added, so updateDetails runs once at the end instead of
    // once per half-built list.
    m_list->blockSignals(true);
    m_list->clear();
    for (const ComponentRow &row : std::as_const(m_rows)) {
        const bool installed = componentInstalled(row, dir);
        auto *it = new QListWidgetItem(componentEntryText(row, installed), m_list);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Components already installed start unticked and the others start ticked.
        it->setCheckState(installed ? Qt::Unchecked : Qt::Checked);
    }
    m_list->blockSignals(false);
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < CompColumnCount; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(m_rows.at(r).value(c)));
    }
    m_list->setCurrentRow(0);
    updateDetails();
}

// One flag per list item in list order. fillList adds one item per row, so index i matches
// m_rows[i].
QList<bool> DownloadCentrePanel::checkedRows() const
{
    QList<bool> out;
    for (int i = 0; i < m_list->count(); ++i)
        out << (m_list->item(i)->checkState() == Qt::Checked);
    return out;
}

void DownloadCentrePanel::updateDetails()
{
    const int row = m_list->currentRow();
    // Details of the current row, or empty when there is no current row (-1).
    m_details->setPlainText(row >= 0 && row < m_rows.size() ? shown(componentDetails(m_rows.at(row))) : QString());
    // The total of the ticked rows; the size button and Next are enabled only when it is positive.
    m_total = componentTotal(m_rows, checkedRows());
    m_size->setText(totalCaption(m_total));
    m_size->setEnabled(m_total > 0);
    m_next->setEnabled(m_size->isEnabled());
}

// Each tick is inverted on its own, so a mixed list stays mixed with every state flipped. Signals
// are blocked so the total is recomputed only once.
void DownloadCentrePanel::toggleAll()
{
    m_list->blockSignals(true);
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *it = m_list->item(i);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    m_list->blockSignals(false);
    m_list->setCurrentRow(0);
    updateDetails();
}

void DownloadCentrePanel::toggleGrid()
{
    m_grid->setVisible(!m_grid->isVisible());
}

// -------------------------------------------------------- downloading

void DownloadCentrePanel::startDownload()
{
    // Tells downloadsFinished which page to show once archives have arrived.
    m_afterWait = DownloadedPage;
    // Archives and the temporary folder from an earlier download are discarded before a new folder
    // is made.
    dropArchives();
    m_failures.clear();
    // QTemporaryDir replaces XXXXXX with random characters and creates the folder; resetting the
    // pointer removes the folder.
    m_temp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kalamo-letoltes-XXXXXX"));
    // If the folder cannot be made, the failure is reported and the list page stays; m_busy was
    // not set.
    if (!m_temp->isValid()) {
        report(m_temp->path(), QStringLiteral("Az ideiglenes letöltési mappa nem hozható létre."));
        m_temp.reset();
        return;
    }
    const QString site = Settings::instance().options().OKS(OptUpdateSite).trimmed();
    const QList<bool> checked = checkedRows();
    QList<ComponentFetcher::Job> jobs;
    for (int r = 0; r < m_rows.size(); ++r) {
        // value(r) is false past the end of the list.
        if (!checked.value(r))
            continue;
        const ComponentRow &row = m_rows.at(r);
        // A row failing isRowUsable gets no job, so it never gets an archive and is never
        // installed.
        if (!isRowUsable(row)) {
            EventsBe(QStringLiteral("Letöltőközpont: a(z) ") + quotedName(row)
                         + QStringLiteral(" összetevő kihagyva, mert az útvonala nem a programkönyvtáron belüli: ")
                         + row.value(CompFile) + QStringLiteral(", ") + row.value(CompPlace),
                     false);
            continue;
        }
        ComponentFetcher::Job job;
        job.row = r;
        job.url = componentFileUrl(site, row.value(CompFile));
        // localArchiveName(row, r) is also used by rowFinished, so both refer to the same file.
        job.path = m_temp->filePath(localArchiveName(row, r));
        jobs << job;
    }
    m_bar->setValue(0);
    m_bar->show();
    m_meter->hide();
    m_progressLabel->clear();
    m_back->hide();
    m_next->hide();
    m_busy = true;
    setPage(ProgressPage);
    m_fetcher->setTimeoutMs(qMax(1, Settings::instance().options().OKI(OptTimeOut)) * 1000);
    // The update key option is handed to the fetcher along with the jobs.
    m_fetcher->download(jobs, Settings::instance().options().OKS(OptUpdateKey).trimmed());
}

void DownloadCentrePanel::rowFinished(int row, bool ok, const QString &error, const QByteArray &signature)
{
    const ComponentRow r = m_rows.value(row);
    if (ok) {
        // On success the archive path and its signature are stored under the row number;
        // startInstall takes only rows found here.
        m_archives.insert(row, m_temp->filePath(localArchiveName(r, row)));
        m_signatures.insert(row, signature);
        return;
    }
    // A failure is kept with the file's address and error and reported later by downloadsFinished.
    m_failures << qMakePair(componentFileUrl(Settings::instance().options().OKS(OptUpdateSite).trimmed(),
                                             r.value(CompFile))
                                .toString(),
                            error);
}

void DownloadCentrePanel::downloadsFinished()
{
    // Failures are told once no transfer runs any more.
    const QList<QPair<QString, QString>> failures = m_failures;
    // Cleared before reporting, so each stored failure is told exactly once.
    m_failures.clear();
    for (const auto &f : failures)
        report(f.first, f.second);
    m_busy = false;
    m_bar->setValue(100);
    if (m_archives.isEmpty()) {
        // Nothing arrived: there is nothing to unpack either.
        m_installCount = 0;
        m_installed = 0;
        // With zero counts, finishInstall shows the nothing-installed text unless an update file
        // exists.
        finishInstall();
        return;
    }
    m_back->hide();
    m_next->show();
    m_next->setEnabled(true);
    // m_afterWait is DownloadedPage here, as set by startDownload.
    setPage(m_afterWait);
}

// -------------------------------------------------------- installation

void DownloadCentrePanel::startInstall()
{
    // The queue is built in row order from rows that are ticked and have an archive. If rows 0, 2
    // and 3 are ticked but 2 failed, the queue is [0, 3] and the count is 2.
    m_scriptLines.clear();
    m_installQueue.clear();
    const QList<bool> checked = checkedRows();
    for (int r = 0; r < m_rows.size(); ++r) {
        if (checked.value(r) && m_archives.contains(r))
            m_installQueue << r;
    }
    m_installCount = int(m_installQueue.size());
    m_installed = 0;
    m_bar->hide();
    m_meter->show();
    m_meter->setValue(0);
    m_back->hide();
    m_next->hide();
    m_busy = true;
    setPage(ProgressPage);
    // A zero-delay timer handles each archive in its own event-loop turn, so the page repaints and
    // Cancel can be clicked between archives.
    QTimer::singleShot(0, this, &DownloadCentrePanel::installNext);
}

void DownloadCentrePanel::installNext()
{
    // Stops if cancel or closed cleared m_busy while a call was pending.
    if (!m_busy)
        return;
    if (m_installQueue.isEmpty()) {
        finishInstall();
        return;
    }
    const int row = m_installQueue.takeFirst();
    // take() removes the entries, so an archive is handled at most once.
    const QString archive = m_archives.take(row);
    const QByteArray signature = m_signatures.take(row);
    m_progressLabel->setText(fmt(QStringLiteral("%s telepítése..."), {quotedName(m_rows.value(row))}));
    // The archive is checked again where it lies now, just before unpacking.
    const SignatureCheck check
        = verifyFileSignature(archive, signature, Settings::instance().options().OKS(OptUpdateKey).trimmed());
    if (check != SignatureCheck::Good) {
        // A failed check deletes the archive without unpacking it and reports the reason given by
        // signatureCheckText.
        QFile::remove(archive);
        report(archive, signatureCheckText(check));
    } else {
        // The archive is unpacked into the program folder and deleted afterwards whatever the
        // outcome.
        const ExtractResult r = extractArchive(archive, ProgramDir::path());
        QFile::remove(archive);
        if (r.ok)
            ++m_installed;
        else
            report(archive, r.error);
        // Every entry in replaceLater adds script lines, whether or not the extraction succeeded.
        for (const QString &entry : r.replaceLater)
            m_scriptLines << replaceLaterLines(entry, ProgramDir::path());
    }
    // done counts the archives handled so far: with 4 queued and 1 left, done is 3 and the meter
    // shows 3 × 100 / 4 = 75. A count of zero shows 100.
    const int done = m_installCount - int(m_installQueue.size());
    m_meter->setValue(m_installCount > 0 ? done * 100 / m_installCount : 100);
    QTimer::singleShot(0, this, &DownloadCentrePanel::installNext);
}

void DownloadCentrePanel::finishInstall()
{
    const QString updateFile = updateFilePath();
    // The script is written only when lines were collected. It is joined with CR LF, ends with CR
    // LF, is encoded as UTF-8 and is written through writeAtomically after the Data folder is
    // created.
    if (!m_scriptLines.isEmpty()) {
        const QStringList script = updateScript(m_scriptLines, ProgramDir::path());
        QDir().mkpath(QFileInfo(updateFile).path());
        QString reason;
        // A failed write is logged with the file path and the reason.
        if (!writeAtomically(updateFile, (script.join(kBreak) + kBreak).toUtf8(), &reason))
            EventsBe(fmt(mes(MesFileNotSaved), {kBreak + updateFile + kBreak + kBreak}) + kBreak + reason, true);
    }
    dropArchives();
    m_busy = false;
    m_meter->hide();
    m_bar->show();
    m_progressLabel->setText(QStringLiteral("A művelet folyamatban, türelmed kérem."));
    m_back->hide();
    // pending reflects whether the update file exists now, which includes a file left by an
    // earlier run.
    const bool pending = QFileInfo::exists(updateFile);
    // Every failure was told on its own; a run that installed nothing does
    // not end with the words of a successful one.
    m_resultText = m_installed > 0 || pending ? resultText(pending)
                                              : QStringLiteral("Egyetlen összetevőt sem sikerült telepíteni. A hibák "
                                                               "okát a program eseménynaplója is tartalmazza.");
    m_result->setPlainText(shown(m_resultText));
    m_showScript->blockSignals(true);
    m_showScript->setChecked(false);
    m_showScript->blockSignals(false);
    // With a pending script, Next becomes the restart button and the script checkbox appears;
    // otherwise only the relabelled Cancel remains.
    if (pending) {
        m_next->setText(QStringLiteral("Újraindítás"));
        m_next->show();
        m_next->setEnabled(true);
        m_showScript->show();
    } else {
        m_showScript->hide();
        m_next->hide();
        m_cancel->setText(QStringLiteral("Rendben"));
    }
    setPage(InstalledPage);
}

void DownloadCentrePanel::showScript(bool on)
{
    // Unticking puts the stored result text back.
    if (!on) {
        m_result->setPlainText(shown(m_resultText));
        return;
    }
    const QString path = updateFilePath();
    QString reason;
    OwnFileError error = OwnFileError::None;
    // Reads at most the first 4 × 1024 × 1024 = 4194304 bytes of the script.
    const std::optional<QByteArray> bytes = readOwnFileStart(path, 4 * 1024 * 1024, &reason, &error);
    if (!bytes) {
        // A missing file logs the not-found message with the path, and other failures log their
        // reason. The box is then unticked without calling showScript again.
        EventsBe(error == OwnFileError::Missing ? mes(MesNotFoundAt) + kBreak + path : reason, true);
        m_showScript->blockSignals(true);
        m_showScript->setChecked(false);
        m_showScript->blockSignals(false);
        return;
    }
    // Decoded as UTF-8, the encoding finishInstall writes.
    m_result->setPlainText(shown(QString::fromUtf8(*bytes)));
}

// -------------------------------------------------------------- common

void DownloadCentrePanel::report(const QString &where, const QString &why)
{
    // A known reason comes first and alone; the general guesses only when
    // nothing better is known.
    if (!why.isEmpty()) {
        // The reason's first letter is capitalised, so "bad size" becomes "Bad size", followed by
        // a blank line and the location in parentheses.
        const QString sentence = why.left(1).toUpper() + why.mid(1);
        EventsBe(sentence + kBreak + kBreak + QLatin1Char('(') + where + QLatin1Char(')'), true);
        return;
    }
    // With no reason, the general file-not-saved message is used with the location inserted.
    EventsBe(fmt(mes(MesFileNotSaved), {kBreak + QLatin1Char('(') + where + QLatin1Char(')') + kBreak + kBreak}), true);
}

void DownloadCentrePanel::dropArchives()
{
    // Clears the maps along with the folder, so no path points at deleted files.
    m_archives.clear();
    m_signatures.clear();
    m_temp.reset(); // removes the private folder with whatever is in it
}

void DownloadCentrePanel::cancel()
{
    // Whatever runs stops at once; nothing downloaded stays behind.
    m_fetcher->cancel();
    m_installQueue.clear();
    // Remembered so the restart question is asked only when nothing was running at the time of the
    // click.
    const bool wasBusy = m_busy;
    m_busy = false;
    switch (page()) {
    case NothingPage:
        m_total = 0;
        break;
    case InstalledPage:
        // On the result page with an update file present, the user is asked about restarting, and
        // OK sets the restart flag.
        if (!wasBusy && QFileInfo::exists(updateFilePath())) {
            const MsgBox::Button b = MsgBox::show(MsgBox::Question, restartWarning(),
                                                  MsgBox::Buttons(MsgBox::Ok) | MsgBox::Cancel);
            m_restart = b == MsgBox::Ok;
        }
        break;
    default:
        break;
    }
    dropArchives();
    // If the host has a receiving editor, its selection is collapsed to an empty one at the
    // current position.
    if (QsciScintilla *ed = host().core().receivingEditor()) {
        const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        ed->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
    }
    host().closeHost();
}

// Performs the same teardown as cancel, but asks no question, leaves the editor alone and does not
// close the host.
void DownloadCentrePanel::closed()
{
    m_fetcher->cancel();
    m_installQueue.clear();
    m_busy = false;
    dropArchives();
}

std::optional<bool> showDownloadCentre(TfBeker &host, int kind, const QString &name, const QString &caption)
{
    // Returns nothing when the host is already showing or the opened panel is not a
    // DownloadCentrePanel.
    if (host.isShowing())
        return std::nullopt;
    auto *p = qobject_cast<DownloadCentrePanel *>(host.open(QStringLiteral("pletoltesek"), caption, 7));
    if (!p)
        return std::nullopt;
    // start resets the panel before the host is shown.
    p->start(kind, name);
    TfBeker::helpPage = HelpDownloadCentre;
    host.showModal();
    // The restart flag is read once showModal returns.
    return p->restartRequested();
}

} // namespace kalamo
