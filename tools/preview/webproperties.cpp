/*
 * Shows the selected web element's HTML in a resizable editor dialog and returns whether the user
 * chose to modify it, with the edited text, to delete it, or to cancel, in which case the result
 * is returned unchanged. When MsgBox has a responder, an input box replaces the dialog so the
 * choice can be answered without a window.
 */
#include "tools/preview/webproperties.h"

#include "core/msgbox.h"
#include "core/settings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace kalamo {


WebPropertiesResult showWebProperties(QWidget *parent, const QString &html)
{
    WebPropertiesResult result;
    if (MsgBox::hasResponder()) {
        // Tests answer through the message boxes: Yes modifies (the text is the
        // input box's), No deletes.
        QString text = html;
        if (!MsgBox::input(QStringLiteral("Tulajdonságok"), QString(), text))
            return result;
        // Clearing the input box means delete; any other text means modify with that text.
        result.action = text.isEmpty() ? WebPropertiesResult::Delete : WebPropertiesResult::Modify;
        result.html = text;
        return result;
    }
    QDialog d(parent ? parent : MsgBox::parent());
    d.setObjectName(QStringLiteral("pwebProperties"));
    d.setWindowTitle(QStringLiteral("Tulajdonságok"));
    Settings &s = Settings::instance();
    d.setSizeGripEnabled(true);
    // The stored size is restored but kept at least 330×130, and the size is stored back after the
    // dialog closes, whichever button ended it.
    d.resize(QSize(s.pageEditWidth, s.pageEditHeight).expandedTo(QSize(330, 130)));
    auto *lay = new QVBoxLayout(&d);
    auto *editor = new QsciScintilla(&d);
    editor->setUtf8(true);
    editor->setFont(QFont(QStringLiteral("Monospace"), 9));
    editor->setText(html);
    lay->addWidget(editor, 1);
    auto *buttons = new QDialogButtonBox(&d);
    QPushButton *modify = buttons->addButton(QStringLiteral("Módosítás"), QDialogButtonBox::AcceptRole);
    QPushButton *remove = buttons->addButton(QStringLiteral("Törlés"), QDialogButtonBox::DestructiveRole);
    buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
    lay->addWidget(buttons);
    // Modify and delete end the dialog with codes 1 and 2; cancel rejects with 0, so neither
    // branch below runs.
    QObject::connect(modify, &QPushButton::clicked, &d, [&] { d.done(1); });
    QObject::connect(remove, &QPushButton::clicked, &d, [&] { d.done(2); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    const int r = d.exec();
    s.pageEditWidth = d.width();
    s.pageEditHeight = d.height();
    if (r == 1) {
        result.action = WebPropertiesResult::Modify;
        result.html = editor->text();
    } else if (r == 2) {
        result.action = WebPropertiesResult::Delete;
    }
    return result;
}

} // namespace kalamo
