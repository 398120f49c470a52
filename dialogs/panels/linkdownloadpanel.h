#pragma once
#include "dialogs/host/hostpanel.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kalamo {

// pDownload: where the linked files of one kind are saved and what is shown
// after the download.
class LinkDownloadPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit LinkDownloadPanel(TfBeker &host);

    enum OpenAfter { OpenNothing, OpenInFilePanel, OpenInFileManager };

    QLineEdit *folderField() const { return m_folder; }
    QCheckBox *domainFolder() const { return m_domain; }
    // The opener's default folder goes into an empty field.
    void setDefaultFolder(const QString &folder);
    OpenAfter openAfter() const;
    void setOpenAfter(OpenAfter choice);
    bool confirmed() const { return m_confirmed; }

    // The folder chooser: the chosen folder, or empty; tests replace it.
    static std::function<QString(QWidget *parent, const QString &start)> chooseFolder;
    void browse();
    void save();
    void prepare() override;
    void defaultAction() override { save(); }

private:
    bool m_confirmed = false;
    QLineEdit *m_folder;
    QCheckBox *m_domain;
    QRadioButton *m_none;
    QRadioButton *m_filePanel;
    QRadioButton *m_fileManager;
};

} // namespace kalamo
