/*
 * Builds a panel that asks where linked files are downloaded, whether into a subfolder named after
 * the domain, and what to open after saving. The caller may fill the folder with setDefaultFolder
 * and set the open choice. It then reads the widgets and confirmed() after the host closes;
 * prepare clears the flag and only save sets it. Browsing goes through the replaceable static
 * chooseFolder.
 */
#include "dialogs/panels/linkdownloadpanel.h"

#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeLinkDownloadPanel(TfBeker &host)
{
    return new LinkDownloadPanel(host);
}

// The default chooser shows folders only and returns an empty string when cancelled.
std::function<QString(QWidget *, const QString &)> LinkDownloadPanel::chooseFolder = [](QWidget *parent,
                                                                                         const QString &start) {
    // Folders can be created in the chooser too.
    return QFileDialog::getExistingDirectory(parent, QString::fromUtf8("A létrehozás helye:"), start,
                                             QFileDialog::ShowDirsOnly);
};

LinkDownloadPanel::LinkDownloadPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pDownload"))
{
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("edt_downloadfolder"));
    auto *browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("btn_downloadbrowse"));
    browseButton->setText(QStringLiteral("..."));
    browseButton->setToolTip(QString::fromUtf8("A létrehozás helye:"));
    m_domain = new QCheckBox(QString::fromUtf8("&Domainnévnek megfelelő alkönyvtárba"), this);
    m_domain->setObjectName(QStringLiteral("chk_downloaddomain"));
    m_domain->setChecked(true);
    auto *after = new QGroupBox(QString::fromUtf8("Megnyitás a mentés után"), this);
    after->setObjectName(QStringLiteral("grp_downloadopen"));
    m_none = new QRadioButton(QString::fromUtf8("&Nincs"), after);
    m_none->setObjectName(QStringLiteral("rb_downloadnone"));
    m_filePanel = new QRadioButton(QString::fromUtf8("Bal eszköztár \"Állományok\" &fülén"), after);
    m_filePanel->setObjectName(QStringLiteral("rb_downloadpanel"));
    m_filePanel->setChecked(true);
    m_fileManager = new QRadioButton(QString::fromUtf8("Fájl&kezelőben"), after);
    m_fileManager->setObjectName(QStringLiteral("rb_downloadmanager"));
    auto *al = new QVBoxLayout(after);
    al->addWidget(m_none);
    al->addWidget(m_filePanel);
    al->addWidget(m_fileManager);
    auto *saveButton = namedButton(QStringLiteral("btnsave_download"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel_download"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fieldLabel(QStringLiteral("lbl_downloadfolder"), QString::fromUtf8("&Letöltés a következő helyre:"),
                                 m_folder, this));
    auto *row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(browseButton);
    layout->addLayout(row);
    layout->addWidget(m_domain);
    layout->addWidget(after);
    layout->addStretch();
    addButtonRow(layout, {saveButton, cancel});
    connect(browseButton, &QToolButton::clicked, this, &LinkDownloadPanel::browse);
    connect(saveButton, &QPushButton::clicked, this, &LinkDownloadPanel::save);
    connect(cancel, &QPushButton::clicked, this, &LinkDownloadPanel::cancel);
    setPanelSize(QSize(400, 230));
}

// A field that already holds a folder keeps it, so a folder typed earlier is not overwritten.
void LinkDownloadPanel::setDefaultFolder(const QString &folder)
{
    if (m_folder->text().isEmpty())
        m_folder->setText(folder);
}

// "Nothing" wins first; of the other two, the file panel is the answer unless the file manager
// radio is checked.
LinkDownloadPanel::OpenAfter LinkDownloadPanel::openAfter() const
{
    if (m_none->isChecked())
        return OpenNothing;
    return m_fileManager->isChecked() ? OpenInFileManager : OpenInFilePanel;
}

// Any value other than OpenNothing or OpenInFileManager checks the file panel radio.
void LinkDownloadPanel::setOpenAfter(OpenAfter choice)
{
    (choice == OpenNothing ? m_none : choice == OpenInFileManager ? m_fileManager : m_filePanel)->setChecked(true);
}

void LinkDownloadPanel::prepare()
{
    // Cleared on every prepare, so closing the panel any way other than save reads as not
    // confirmed.
    m_confirmed = false;
    m_folder->setFocus();
}

void LinkDownloadPanel::browse()
{
    // An empty chooser function makes browsing do nothing.
    if (!chooseFolder)
        return;
    const QString chosen = chooseFolder(this, m_folder->text());
    // A cancelled choice comes back empty and leaves the field as it was.
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void LinkDownloadPanel::save()
{
    // The flag is set before closeHost, so the caller sees it once the host has closed. The folder
    // text is not checked here.
    m_confirmed = true;
    host().closeHost();
}

} // namespace kalamo
