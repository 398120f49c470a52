#pragma once
#include "dialogs/host/hostpanel.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kalamo {

// pTulaj: the active document's file: path, size and the read-only switch;
// "Bővebb" shows every detail, "Letöltési összméret" asks for the link check.
class PropertiesPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit PropertiesPanel(TfBeker &host);

    // The opener fills the panel with the file's properties.
    void setFile(const QString &path);
    QString file() const { return m_path; }

    QLineEdit *pathField() const { return m_pathField; }
    QCheckBox *readOnly() const { return m_readOnly; }
    QCheckBox *hidden() const { return m_hidden; }
    QCheckBox *archive() const { return m_archive; }
    QLabel *sizeLabel() const { return m_size; }

    // "Mentés": the read-only switch is written to the file, then the host closes.
    void save();
    // "Bővebb": every property of the file.
    void more();
    // "Letöltési összméret": the link check is asked for and the host closes.
    void requestLinkCheck();
    bool linkCheckRequested() const { return m_linkCheck; }

    void prepare() override;
    void defaultAction() override { save(); }

private:
    QString m_path;
    bool m_linkCheck = false;
    bool m_wasReadOnly = false;
    QLineEdit *m_pathField;
    QCheckBox *m_readOnly;
    QCheckBox *m_hidden;
    QCheckBox *m_archive;
    QLabel *m_size;
};

} // namespace kalamo
