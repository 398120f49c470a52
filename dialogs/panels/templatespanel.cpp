/*
 * The file-template panel: a list of the template folder's entries, a preview of the selected one,
 * and delete and open actions. Every path comes from childPath on the template folder, and
 * m_chosen holds the selected entry's path, empty for none or an unusable name. choose sets it on
 * each row change; refresh, delete and open all work from it. Opening sets m_openRequest and
 * closes the host, which prepare clears at each showing. Delete is handled in an event filter on
 * the list, so the Delete key there removes the template.
 */
#include "dialogs/panels/templatespanel.h"

#include "core/doccodec.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/panels/sitefiles.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeTemplatesPanel(TfBeker &host)
{
    return new TemplatesPanel(host);
}

namespace {
void notFound(const QString &path)
{
    MsgBox::warning(mes(MesNotFoundAt) + QStringLiteral("\r\n") + path);
}
} // namespace

TemplatesPanel::TemplatesPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pPatterns"))
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lst_patterns"));
    m_list->setToolTip(QString::fromUtf8("Egy kattintás(kijelölés): Előnézet ; Dupla kattintás(Enter): Megnyitás ; "
                                         "Delete : Sablon törlése"));
    // The panel filters the list's key presses to catch Delete.
    m_list->installEventFilter(this);
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("mem_patternpreview"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_previewOn = new QCheckBox(QString::fromUtf8("&Előnézet (Első 200 karakter):"), this);
    m_previewOn->setObjectName(QStringLiteral("chk_patternpreview"));
    m_previewOn->setChecked(true);
    m_delete = namedButton(QStringLiteral("btndelete_pattern"), this);
    auto *refresh = namedButton(QStringLiteral("btn_patternrefresh"), this, QString::fromUtf8("&Frissítés"));
    m_open = namedButton(QStringLiteral("btn_patternopen"), this, QString::fromUtf8("&Megnyitás"));
    auto *cancel = namedButton(QStringLiteral("btncancel_pattern"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(fieldLabel(QStringLiteral("lbl_patterns"), QString::fromUtf8("&Sablonok:"), m_list, this), 0, 0);
    grid->addWidget(m_previewOn, 0, 1);
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(m_preview, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addWidget(refresh);
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { choose(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { openChosen(); });
    // Turning the preview back on reloads it, since choose skips the preview while the box is
    // unchecked.
    connect(m_previewOn, &QCheckBox::toggled, this, [this](bool on) {
        m_preview->setVisible(on);
        if (on)
            showPreview();
    });
    connect(m_delete, &QPushButton::clicked, this, &TemplatesPanel::deleteChosen);
    connect(refresh, &QPushButton::clicked, this, &TemplatesPanel::refresh);
    connect(m_open, &QPushButton::clicked, this, &TemplatesPanel::openChosen);
    connect(cancel, &QPushButton::clicked, this, &TemplatesPanel::cancel);
    setPanelSize(QSize(560, 340));
}

void TemplatesPanel::prepare()
{
    // Cleared on each showing, so closing by Cancel leaves no open request from an earlier
    // session.
    m_openRequest.clear();
    m_preview->clear();
    refresh();
}

void TemplatesPanel::refresh()
{
    m_chosen.clear();
    {
        // Signals are blocked while the list is rebuilt, so clearing and filling do not run choose
        // on rows that are about to vanish.
        const QSignalBlocker block(m_list);
        m_list->clear();
        m_list->addItems(templateNames(patternsFolder()));
    }
    const bool any = m_list->count() > 0;
    m_list->setEnabled(any);
    m_preview->setEnabled(any);
    m_preview->clear();
    if (any)
        m_list->setFocus();
}

void TemplatesPanel::choose()
{
    QListWidgetItem *item = m_list->currentItem();
    // A name childPath now rejects leaves m_chosen empty, which disables preview, delete and open.
    m_chosen = item ? childPath(patternsFolder(), item->text()) : QString();
    if (m_previewOn->isChecked())
        showPreview();
}

void TemplatesPanel::showPreview()
{
    m_preview->clear();
    if (m_chosen.isEmpty())
        return;
    // Only the shown beginning is read, however large the template.
    const std::optional<QString> preview = readTemplatePreview(m_chosen);
    // When the beginning cannot be read, the warning gives the reason from templateProblem.
    if (!preview) {
        MsgBox::warning(templateProblem(m_chosen));
        return;
    }
    m_preview->setPlainText(*preview);
}

void TemplatesPanel::deleteChosen()
{
    if (m_chosen.isEmpty())
        return;
    // Only a regular file is removed; any other entry, a folder included, gets the not-found
    // warning instead.
    if (!QFileInfo(m_chosen).isFile()) {
        notFound(m_chosen);
        return;
    }
    if (MsgBox::question(mes(MesDeleteSelected)) != MsgBox::Yes)
        return;
    // Refreshing clears m_chosen, so the removed path cannot be acted on again.
    if (QFile::remove(m_chosen))
        refresh();
    else
        MsgBox::error(mes(MesFailed));
}

void TemplatesPanel::openChosen()
{
    if (m_chosen.isEmpty())
        return;
    // Opening is refused with the reason when the file cannot be opened, before the host closes.
    if (const QString problem = templateProblem(m_chosen); !problem.isEmpty()) {
        MsgBox::warning(problem);
        return;
    }
    m_openRequest = m_chosen;
    host().closeHost();
}

bool TemplatesPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteChosen();
        // The key press is consumed so the list does not handle Delete itself; everything else
        // goes to the base filter.
        return true;
    }
    return HostPanel::eventFilter(watched, event);
}

} // namespace kalamo
