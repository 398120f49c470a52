#pragma once
#include "dialogs/host/hostpanel.h"

class QLineEdit;

namespace kalamo {

// pLetoltes: a link to a downloadable file.
class DownloadPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit DownloadPanel(TfBeker &host);

    // The command's start: `selection` becomes the link text; with a
    // selection the file dialog follows at once and then the insert.
    void begin(const QString &selection);
    bool hadSelection() const { return m_hadSelection; }

    QLineEdit *fileField() const { return m_file; }
    QLineEdit *textField() const { return m_text; }

    // The file dialog; true when a file was chosen.
    bool browse();
    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }

private:
    bool m_hadSelection = false;
    QLineEdit *m_file;
    QLineEdit *m_text;
};

} // namespace kalamo
