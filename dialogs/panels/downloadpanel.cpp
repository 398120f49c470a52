/*
 * Builds a link to a file from a path field, filled by hand or through a file dialog, and a
 * link-text field. begin records whether the command started with a selected text. If it did, a
 * successful browse inserts at once; otherwise focus moves to the link text. insert normalises the
 * path to forward slashes and, where possible, to a form relative to HtmlUt. It can ask for
 * confirmation when the target is missing, and it closes the host with downloadMarkup.
 */
#include "dialogs/panels/downloadpanel.h"

#include "core/htmlescape.h"
#include "core/documentmanager.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/characters.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeDownloadPanel(TfBeker &host)
{
    return new DownloadPanel(host);
}

DownloadPanel::DownloadPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pLetoltes"))
{
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edt_down1"));
    auto *browseButton = namedButton(QStringLiteral("btnbrowse02"), this, QStringLiteral("&Tallózás..."));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edt_down2"));
    auto *form = new QGridLayout;
    form->addWidget(fieldLabel(QStringLiteral("lbl_down1"), QStringLiteral("&Állomány:"), m_file, this), 0, 0);
    form->addWidget(m_file, 0, 1);
    form->addWidget(browseButton, 0, 2);
    form->addWidget(fieldLabel(QStringLiteral("lbl_down2"), QStringLiteral("Hivatkozás s&zövege:"), m_text, this), 1, 0);
    form->addWidget(m_text, 1, 1, 1, 2);
    form->setColumnStretch(1, 1);
    auto *insertButton = namedButton(QStringLiteral("btninsert07"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel_down"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    addButtonRow(layout, {insertButton, cancel});
    setTabOrder(m_file, browseButton);
    setTabOrder(browseButton, m_text);
    setTabOrder(m_text, insertButton);
    setTabOrder(insertButton, cancel);
    // If the dialog is cancelled, browse returns false and neither branch runs.
    connect(browseButton, &QPushButton::clicked, this, [this] {
        if (browse()) {
            if (m_hadSelection)
                insert();
            else
                m_text->setFocus();
        }
    });
    connect(insertButton, &QPushButton::clicked, this, &DownloadPanel::insert);
    connect(cancel, &QPushButton::clicked, this, &DownloadPanel::cancel);
    setPanelSize(QSize(480, 150));
}

void DownloadPanel::begin(const QString &selection)
{
    // The browse button's handler reads this flag to decide between inserting and moving focus.
    m_hadSelection = !selection.isEmpty();
    m_text->setText(selection);
}

bool DownloadPanel::browse()
{
    FileChooserRequest r;
    r.title = words(7); // "Megnyitás"
    r.startDir = host().documents().HtmlUt();
    r.filters = {fileFilter(fmt(egy(EgyAllFiles), {QString()}), QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    // When the dialog is cancelled or returns no files, both fields are left untouched.
    if (!c || c->files.isEmpty())
        return false;
    const QString file = c->files.first();
    const QString rel = relativeForMarkup(file, host().documents().HtmlUt());
    // The relative form is preferred; when relativeForMarkup returns an empty string, the full
    // path is kept.
    m_file->setText(rel.isEmpty() ? file : rel);
    // Link text that came from the selection or was typed earlier is never overwritten.
    if (m_text->text().isEmpty())
        m_text->setText(htmlText(QFileInfo(file).fileName())); // the text field holds markup
    return true;
}

void DownloadPanel::insert()
{
    // With an empty path, insert does nothing and the panel stays open.
    if (m_file->text().isEmpty())
        return;
    DocumentManager &docs = host().documents();
    QString path = m_file->text();
    // Backslashes become forward slashes before the absolute test, so "C:\x\a.zip" is checked as
    // "C:/x/a.zip".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isAbsolute()) {
        const QString rel = relativeForMarkup(path, docs.HtmlUt());
        // An absolute path with no relative form is kept as it is.
        if (!rel.isEmpty())
            path = rel;
    }
    // The existence check runs only when option OptAlert is set. Answering anything but Yes
    // returns with the panel open and the fields unchanged.
    if (!QFileInfo(docs.FajlFizikaihely(path)).isFile() && Settings::instance().options().OKB(OptAlert)) {
        const QString q = QStringLiteral("A hivatkozás célponjaként megadott állomány nem található, vagy nem állomány.")
            + QStringLiteral("\r\n") + mes(MesConfirm);
        if (MsgBox::question(q) != MsgBox::Yes)
            return;
    }
    const Markup m = downloadMarkup(path, m_text->text());
    host().closeWith(m.text, m.back);
}

void DownloadPanel::prepare()
{
    m_file->setFocus();
}

} // namespace kalamo
