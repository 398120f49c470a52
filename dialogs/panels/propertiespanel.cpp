/*
 * Shows one file's full path, its read-only flag, display-only hidden and archive boxes, and its
 * size. setFile() loads the path, the original read-only state and the boxes, and must run before
 * the panel is used. save() writes the read-only flag only when it was changed, then closes.
 * more() opens the detailed properties dialog. requestLinkCheck() sets m_linkCheck and closes the
 * host, and setFile() clears that flag again.
 */
#include "dialogs/panels/propertiespanel.h"

#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/panels/sitefiles.h"
#include "dialogs/propertiesdialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makePropertiesPanel(TfBeker &host)
{
    return new PropertiesPanel(host);
}

PropertiesPanel::PropertiesPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pTulaj"))
{
    m_pathField = new QLineEdit(this);
    m_pathField->setObjectName(QStringLiteral("edt_propfile"));
    m_pathField->setReadOnly(true);
    m_readOnly = new QCheckBox(QString::fromUtf8("Í&rásvédett"), this);
    m_readOnly->setObjectName(QStringLiteral("chk_propreadonly"));
    m_readOnly->setToolTip(QString::fromUtf8("Bekapcsolva senki sem írhatja az állományt; kikapcsolva a tulajdonos "
                                             "ismét írhatja. Más jogosultság nem változik."));
    m_hidden = new QCheckBox(QString::fromUtf8("Rejtett"), this);
    m_hidden->setObjectName(QStringLiteral("chk_prophidden"));
    // Display only: setFile ticks it when the name starts with a dot.
    m_hidden->setEnabled(false);
    m_hidden->setToolTip(QString::fromUtf8("Ezen a rendszeren a rejtett állományt a név elején álló pont jelzi, "
                                           "ezért itt nem állítható."));
    m_archive = new QCheckBox(QString::fromUtf8("Archív"), this);
    m_archive->setObjectName(QStringLiteral("chk_proparchive"));
    // Display only: setFile always leaves it unticked.
    m_archive->setEnabled(false);
    m_archive->setToolTip(QString::fromUtf8("Ezen a rendszeren az állományoknak nincs archív jelzője."));
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("lbl_propsizevalue"));
    auto *more = namedButton(QStringLiteral("btn_propmore"), this, QString::fromUtf8("&Bővebb"));
    auto *downloadSize = namedButton(QStringLiteral("btn_propdownloadsize"), this, QString::fromUtf8("&Letöltési összméret"));
    downloadSize->setToolTip(QString::fromUtf8("Elindítja a Hivatkozásellenőrző szolgáltatást, melynek végén "
                                               "kiszámítható az érték"));
    auto *saveButton = namedButton(QStringLiteral("btnsave_prop"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel_prop"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(fieldLabel(QStringLiteral("lbl_propfile"), QString::fromUtf8("Állomány&név:"), m_pathField, this), 0, 0);
    grid->addWidget(m_pathField, 0, 1, 1, 2);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_readOnly);
    flags->addWidget(m_hidden);
    flags->addWidget(m_archive);
    flags->addStretch();
    grid->addLayout(flags, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Fizikai méret:"), this), 2, 0);
    grid->addWidget(m_size, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(more);
    buttons->addWidget(downloadSize);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(more, &QPushButton::clicked, this, &PropertiesPanel::more);
    connect(downloadSize, &QPushButton::clicked, this, &PropertiesPanel::requestLinkCheck);
    connect(saveButton, &QPushButton::clicked, this, &PropertiesPanel::save);
    connect(cancel, &QPushButton::clicked, this, &PropertiesPanel::cancel);
    setPanelSize(QSize(460, 150));
}

// The path is made absolute, and the read-only state is kept in m_wasReadOnly for save() to
// compare against.
void PropertiesPanel::setFile(const QString &path)
{
    const QFileInfo fi(path);
    m_path = fi.absoluteFilePath();
    m_linkCheck = false;
    m_pathField->setText(m_path);
    // Moves the cursor to the end so the file name stays in view when the path is longer than the
    // field.
    m_pathField->setCursorPosition(m_path.size());
    m_wasReadOnly = isReadOnlyFile(m_path);
    m_readOnly->setChecked(m_wasReadOnly);
    // ".htaccess" is shown as hidden, while "a.html" is not.
    m_hidden->setChecked(fi.fileName().startsWith(QLatin1Char('.')));
    m_archive->setChecked(false);
    m_size->setText(sizeWithUnit(fi.size()));
}

void PropertiesPanel::prepare()
{
    m_readOnly->setFocus();
}

void PropertiesPanel::save()
{
    // Only a change is written; a file that is gone cannot take it.
    if (m_readOnly->isChecked() != m_wasReadOnly && !setReadOnlyFile(m_path, m_readOnly->isChecked()))
        MsgBox::warning(mes(MesFailed));
    // The host closes even after a failed write, once the warning has been shown.
    host().closeHost();
}

void PropertiesPanel::more()
{
    // An empty path or a file that has gone away gives an error instead of the dialog.
    if (m_path.isEmpty() || !QFileInfo::exists(m_path)) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    // The dialog is opened only when PropertiesDialog::show is set.
    if (PropertiesDialog::show)
        PropertiesDialog::show(readFileProperties(m_path));
}

void PropertiesPanel::requestLinkCheck()
{
    // Set before closing so it can be read after the host has closed.
    m_linkCheck = true;
    host().closeHost();
}

} // namespace kalamo
