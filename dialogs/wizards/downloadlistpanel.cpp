/*
 * Runs a three-page wizard that builds a download-list web page. The constructor stacks the pages
 * in m_pages; next() checks the current page before moving on and, on the last page, calls
 * create(). fields() turns the widgets into DownloadFields, and both test() and create() pass that
 * through downloadListLines and pageText, so the preview and the written page come from the same
 * text. m_target is set when page 1 is left and checked again in create(). m_bodyPending is set by
 * create() and used up in closed(), and prepare() puts the panel back on page 1 before it is
 * shown.
 */
#include "dialogs/wizards/downloadlistpanel.h"

#include "core/documentmanager.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/panels/sitefiles.h"
#include "varnel/varnel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// These label texts have no ampersand, so they can also be appended as field names to the
// validation messages in next(). kListCaption likewise names the list in page 2's message.
const QString kSiteLabel = QStringLiteral("Létrehozás ezen a webhelyen:");
const QString kNameLabel = QStringLiteral("Állománynév.kiterjesztés:");
const QString kListCaption = QStringLiteral("A letöltésre felkínált állományok listája");
} // namespace

HostPanel *makeDownloadListPanel(TfBeker &host)
{
    return new DownloadListPanel(host);
}

DownloadListPanel::DownloadListPanel(TfBeker &host)
    : WizardPanel(host, QStringLiteral("pLetoltesTunder"), QStringLiteral("lstdwn1"))
{
    // Stack index 0..2 holds pages 1..3; page() and showPage() convert between the two by adding
    // or subtracting one.
    m_pages = new QStackedWidget(this);

    auto *p1 = new QWidget(m_pages);
    m_name = new QLineEdit(p1);
    m_name->setObjectName(QStringLiteral("edtdwn4"));
    // The shared site list is moved onto page 1 so it shows and lays out there.
    siteList()->setParent(p1);
    auto *g1 = new QGridLayout(p1);
    g1->addWidget(fieldLabel(QStringLiteral("lbldwn1"), QStringLiteral("&") + kSiteLabel, siteList(), p1), 0, 0);
    g1->addWidget(siteList(), 0, 1);
    g1->addWidget(fieldLabel(QStringLiteral("lbldwn4"), QStringLiteral("Állomány&név.kiterjesztés:"), m_name, p1), 1, 0);
    g1->addWidget(m_name, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("Először add meg a dokumentum helyét és állománynevét.\n"
                                            "Ezt követően pedig -a következő oldalon- töltsd fel a \n"
                                            "letöltésre felkínált állományokat tartalmazó listát.\n\n"
                                            "Végül a letölthető állományokat ne felejtsd el feltölteni a \n"
                                            "tárhelykiszolgáróra az FTP szolgáltatással."),
                             p1),
                  2, 0, 1, 2);
    g1->setColumnStretch(1, 1);
    // The empty row 3 takes the spare height, which keeps the fields and the help text at the top.
    g1->setRowStretch(3, 1);
    m_pages->addWidget(p1);

    auto *p2 = new QWidget(m_pages);
    m_files = new QListWidget(p2);
    m_files->setObjectName(QStringLiteral("lstdwn2"));
    auto *add = namedButton(QStringLiteral("btndwnadd"), p2, QStringLiteral("&Hozzáad"));
    auto *remove = namedButton(QStringLiteral("btndwnremove"), p2, QStringLiteral("&Eltávolít"));
    auto *open = namedButton(QStringLiteral("btndwnopen"), p2, QStringLiteral("&Megnyit"));
    auto *g2 = new QGridLayout(p2);
    g2->addWidget(fieldLabel(QStringLiteral("lbldwn2"), kListCaption, m_files, p2), 0, 0);
    // The list spans rows 1-4 beside the three buttons, and the stretch on row 4 gives the list
    // the extra height.
    g2->addWidget(m_files, 1, 0, 4, 1);
    g2->addWidget(add, 1, 1);
    g2->addWidget(remove, 2, 1);
    g2->addWidget(open, 3, 1);
    g2->setRowStretch(4, 1);
    m_pages->addWidget(p2);
    connect(add, &QPushButton::clicked, this, &DownloadListPanel::browseFiles);
    connect(remove, &QPushButton::clicked, this, &DownloadListPanel::removeSelected);
    connect(open, &QPushButton::clicked, this, &DownloadListPanel::openSelected);
    // The tooltip shows the entry resolved against the site folder. Row -1, which appears once the
    // list is emptied, clears it.
    connect(m_files, &QListWidget::currentRowChanged, this, [this](int row) {
        m_files->setToolTip(row >= 0 ? QDir(siteFolder()).filePath(m_files->item(row)->text()) : QString());
    });
    // In the list: Insert adds, Delete removes.
    auto *ins = new QShortcut(QKeySequence(Qt::Key_Insert), m_files, nullptr, nullptr, Qt::WidgetShortcut);
    connect(ins, &QShortcut::activated, this, &DownloadListPanel::browseFiles);
    auto *del = new QShortcut(QKeySequence(Qt::Key_Delete), m_files, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &DownloadListPanel::removeSelected);

    auto *p3 = new QWidget(m_pages);
    auto *show = new QGroupBox(QStringLiteral("Mik látszódjanak?"), p3);
    m_size = new QCheckBox(QStringLiteral("Mé&ret"), show);
    m_size->setObjectName(QStringLiteral("chkdwn1"));
    m_time = new QCheckBox(QStringLiteral("Mó&dosítva"), show);
    m_time->setObjectName(QStringLiteral("chkdwn2"));
    auto *sl = new QHBoxLayout(show);
    sl->addWidget(m_size);
    sl->addWidget(m_time);
    auto *order = new QGroupBox(QStringLiteral("Rendezés"), p3);
    m_sort = new QComboBox(order);
    m_sort->setObjectName(QStringLiteral("lstdwn3"));
    // The combo's indexes are turned straight into DownloadSort values in fields(). Index 3 is the
    // one refreshSortEnabled treats as having no order.
    m_sort->addItems({QStringLiteral("Név"), QStringLiteral("Méret"), QStringLiteral("Módosítva"), QStringLiteral("Nincs")});
    m_ascending = new QCheckBox(QStringLiteral("&Növekvő"), order);
    m_ascending->setObjectName(QStringLiteral("chk_dwn4"));
    m_ascending->setChecked(true);
    auto *ol = new QHBoxLayout(order);
    ol->addWidget(m_sort);
    ol->addWidget(m_ascending);
    m_back = new QGroupBox(QStringLiteral("Visszatérési oldal"), p3);
    // While this checkable group is unchecked, Qt disables its children, and fields() reports
    // backOn as false.
    m_back->setCheckable(true);
    m_back->setChecked(false);
    m_backPath = new QLineEdit(m_back);
    m_backPath->setObjectName(QStringLiteral("edtdwn3"));
    auto *backBrowse = new QPushButton(QStringLiteral("..."), m_back);
    backBrowse->setToolTip(QStringLiteral("Tallózás"));
    auto *bl = new QHBoxLayout(m_back);
    bl->addWidget(m_backPath, 1);
    bl->addWidget(backBrowse);
    connect(backBrowse, &QPushButton::clicked, this, &DownloadListPanel::browseBack);
    m_colours = new QCheckBox(QStringLiteral("S&zínek testreszabása"), p3);
    m_colours->setObjectName(QStringLiteral("chk_dwn5"));
    m_before = new QPlainTextEdit(p3);
    m_before->setObjectName(QStringLiteral("memodwn1"));
    m_after = new QPlainTextEdit(p3);
    m_after->setObjectName(QStringLiteral("memodwn2"));
    auto *g3 = new QGridLayout(p3);
    g3->addWidget(show, 0, 0);
    g3->addWidget(order, 0, 1);
    g3->addWidget(m_back, 1, 0, 1, 2);
    g3->addWidget(fieldLabel(QStringLiteral("lbldwnbefore"), QStringLiteral("Lista &előtti szöveg:"), m_before, p3), 2, 0);
    g3->addWidget(fieldLabel(QStringLiteral("lbldwnafter"), QStringLiteral("Lista &utáni szöveg:"), m_after, p3), 2, 1);
    g3->addWidget(m_before, 3, 0);
    g3->addWidget(m_after, 3, 1);
    g3->addWidget(m_colours, 4, 0, 1, 2);
    m_pages->addWidget(p3);
    // Each change of order re-runs the rule that ties the ascending box to index 3.
    connect(m_sort, &QComboBox::currentIndexChanged, this, &DownloadListPanel::refreshSortEnabled);

    m_test = namedButton(QStringLiteral("btndwntest"), this, QStringLiteral("&Teszt"));
    m_backButton = namedButton(QStringLiteral("btndwnback"), this, QStringLiteral("< &Vissza"));
    m_next = namedButton(QStringLiteral("btndwnnext"), this, QStringLiteral("&Következő >"));
    auto *cancelButton = namedButton(QStringLiteral("btncancel_dwn"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    addButtonRow(layout, {m_test, m_backButton, m_next, cancelButton});
    connect(m_test, &QPushButton::clicked, this, &DownloadListPanel::test);
    connect(m_backButton, &QPushButton::clicked, this, &DownloadListPanel::back);
    connect(m_next, &QPushButton::clicked, this, &DownloadListPanel::next);
    connect(cancelButton, &QPushButton::clicked, this, &DownloadListPanel::cancel);
    setPanelSize(QSize(560, 420));
}

int DownloadListPanel::page() const
{
    return m_pages->currentIndex() + 1;
}

void DownloadListPanel::refreshSortEnabled()
{
    // At index 3 the ascending box is unchecked and disabled. Moving back to another index only
    // re-enables it. For example, choosing index 3 and then 0 leaves ascending enabled but
    // unchecked.
    const bool none = m_sort->currentIndex() == 3;
    if (none)
        m_ascending->setChecked(false);
    m_ascending->setEnabled(!none);
}

void DownloadListPanel::showPage(int page)
{
    // Page numbers are 1-based. Back is off on page 1, Test shows only on page 3, and on page 3
    // the next button becomes the create button.
    m_pages->setCurrentIndex(page - 1);
    m_backButton->setEnabled(page > 1);
    m_test->setVisible(page == 3);
    m_next->setText(page == 3 ? QStringLiteral("Kés&zít") : QStringLiteral("&Következő >"));
}

DownloadFields DownloadListPanel::fields() const
{
    DownloadFields f;
    QStringList paths;
    for (int i = 0; i < m_files->count(); ++i)
        paths << m_files->item(i)->text();
    // The list holds paths relative to the site folder, so the folder is passed along to resolve
    // them.
    f.entries = downloadEntries(paths, siteFolder());
    f.sizeColumn = m_size->isChecked();
    f.timeColumn = m_time->isChecked();
    // The index is clamped to 0..3, so an unset combo (-1) becomes 0.
    f.sort = DownloadSort(qBound(0, m_sort->currentIndex(), 3));
    f.ascending = m_ascending->isChecked();
    f.before = m_before->toPlainText();
    f.after = m_after->toPlainText();
    f.backOn = m_back->isChecked();
    f.backPath = m_backPath->text();
    return f;
}

void DownloadListPanel::addFiles(const QStringList &files)
{
    const QDir site(siteFolder());
    for (const QString &file : files) {
        // Absolute paths become relative to the site folder, and relative ones stay as given. With
        // site /w, the file /w/dl/a.zip becomes "dl/a.zip". An exact text match already in the
        // list is skipped, so duplicates are never added.
        const QString rel = QFileInfo(file).isAbsolute() ? site.relativeFilePath(file) : file;
        if (m_files->findItems(rel, Qt::MatchExactly).isEmpty())
            m_files->addItem(rel);
    }
    // The first row is selected only when nothing is selected yet, so remove, open and the tooltip
    // have a target.
    if (m_files->currentRow() < 0 && m_files->count() > 0)
        m_files->setCurrentRow(0);
}

void DownloadListPanel::next()
{
    // On page 1 the name is checked first, using the projects folder when no site is chosen, and
    // only then the site. An empty name is therefore reported before a missing site. An empty
    // checkedTarget result keeps the wizard on page 1. When page 2 opens empty, the file chooser
    // opens at once.
    switch (page()) {
    case 1: {
        const QString folder = siteFolder();
        if (m_name->text().isEmpty()
            || wizardTargetPath(folder.isEmpty() ? projectsFolder() : folder, m_name->text()).isEmpty()) {
            MsgBox::info(mes(MesFieldValue) + QStringLiteral("\r\n") + kNameLabel);
            m_name->setFocus();
            return;
        }
        if (folder.isEmpty()) {
            MsgBox::info(mes(MesFieldValue) + QStringLiteral("\r\n") + kSiteLabel);
            siteList()->setFocus();
            return;
        }
        m_target = checkedTarget(m_name->text());
        if (m_target.isEmpty())
            return;
        showPage(2);
        m_files->setFocus();
        if (m_files->count() == 0)
            browseFiles();
        break;
    }
    // Page 2 needs at least one file; otherwise a message is shown and the chooser reopens.
    case 2:
        if (m_files->count() == 0) {
            MsgBox::info(mes(MesRequired) + QStringLiteral("\r\n\"") + kListCaption + QLatin1Char('"'));
            browseFiles();
            return;
        }
        showPage(3);
        break;
    default:
        create();
        break;
    }
}

void DownloadListPanel::back()
{
    if (page() > 1)
        showPage(page() - 1);
}

void DownloadListPanel::test()
{
    const QString folder = siteFolder();
    // Without a site folder there is nothing to resolve paths against, so no preview is made.
    if (folder.isEmpty())
        return;
    // A missing return page only gives a warning; the preview is still shown.
    if (m_back->isChecked() && !QFileInfo(QDir(folder).filePath(m_backPath->text())).isFile())
        MsgBox::warning(mes(MesNotFoundAt) + QStringLiteral("\r\n") + m_backPath->text());
    showTest(pageText(downloadListLines(fields(), QString::fromUtf8(D_ProgramWebPage(nullptr)))));
}

void DownloadListPanel::create()
{
    // An empty m_target means page 1 was never passed.
    if (m_target.isEmpty())
        return;
    // An open tab of the same file is never overwritten.
    if (host().documents().BevanToltve(m_target) >= 0) {
        // checkedTarget is asked again; an empty answer aborts without writing.
        m_target = checkedTarget(m_name->text());
        if (m_target.isEmpty())
            return;
    }
    // If writing fails, the panel stays open and m_bodyPending is left as it was.
    if (!writePage(m_target, pageText(downloadListLines(fields(), QString::fromUtf8(D_ProgramWebPage(nullptr))))))
        return;
    // closed() reads this flag once the panel closes, and calls bodyDialog only if the colours box
    // was checked.
    m_bodyPending = m_colours->isChecked();
    finish(m_target);
}

void DownloadListPanel::closed()
{
    // The flag is cleared before the callback runs, so a later close does not call it again. An
    // empty bodyDialog is skipped.
    WizardPanel::closed();
    if (m_bodyPending) {
        m_bodyPending = false;
        if (bodyDialog)
            bodyDialog();
    }
}

void DownloadListPanel::browseFiles()
{
    const QString folder = siteFolder();
    FileChooserRequest r;
    r.title = QStringLiteral("Megnyitás");
    r.multiple = true;
    r.startDir = folder;
    r.filters = {fileFilter(fmt(egy(EgyAllFiles), {QStringLiteral("(*.*)")}), QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    // A cancelled chooser gives no value, and nothing is added.
    if (c)
        addFiles(c->files);
}

void DownloadListPanel::removeSelected()
{
    const int row = m_files->currentRow();
    if (row < 0)
        return;
    // takeItem hands over the item, so it is deleted here. The selection then stays on the same
    // row, or moves to the new last one. Removing index 4 of 5 leaves 4 items, and row min(4, 3) =
    // 3 is selected.
    delete m_files->takeItem(row);
    if (m_files->count() > 0)
        m_files->setCurrentRow(qMin(row, m_files->count() - 1));
}

void DownloadListPanel::openSelected()
{
    const int row = m_files->currentRow();
    if (row >= 0)
        openFile(QDir(siteFolder()).filePath(m_files->item(row)->text()));
}

void DownloadListPanel::browseBack()
{
    const QString folder = siteFolder();
    FileChooserRequest r;
    r.title = QStringLiteral("Megnyitás");
    const QFileInfo current(QDir(folder).filePath(m_backPath->text()));
    // The chooser opens in the folder of the current return page if that file exists, and in the
    // site folder otherwise.
    r.startDir = !m_backPath->text().isEmpty() && current.isFile() ? current.absolutePath() : folder;
    r.filters = {fileFilter(QStringLiteral("Webdokumentum (.html, .htm )"), QStringLiteral("*.html *.htm")),
                 fileFilter(QStringLiteral("Szöveges állomány (.txt)"), QStringLiteral("*.txt")),
                 fileFilter(fmt(egy(EgyAllFiles), {QStringLiteral(" (*.*)")}), QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    if (!c || c->files.isEmpty())
        return;
    // Only the first chosen file is used, stored relative to the site folder.
    m_backPath->setText(QDir(folder).relativeFilePath(c->files.first()));
}

void DownloadListPanel::reset()
{
    // Only these four are cleared. The page 3 options keep their values between runs.
    m_name->clear();
    m_files->clear();
    m_colours->setChecked(false);
    m_target.clear();
}

void DownloadListPanel::prepare()
{
    // The order goes back to its first entry. The ascending rule is then applied by hand, since
    // the index may already be 0 and no change signal would fire.
    showPage(1);
    m_sort->setCurrentIndex(0);
    refreshSortEnabled();
    m_name->setFocus();
}

} // namespace kalamo
