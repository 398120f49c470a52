/*
 * Lists the documents a recovery scan found and gets the user's choice: restore, discard or leave
 * them. ask is the entry point: it builds the dialog, runs it modally and reads choice(), which
 * each of the three buttons sets before closing. A discard needs a second Yes, otherwise the
 * dialog is built and shown again. When MsgBox has a responder, the whole exchange is one question
 * box instead.
 */
#include "app/recoverydialog.h"

#include "core/msgbox.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

RecoveryDialog::RecoveryDialog(const QList<RecoveryFound> &found, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("HTML-Kalamo - Helyreállítás"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral(
        "A program legutóbb nem a szokásos módon állt le, és mentetlen munka maradt utána.\n"
        "A következő dokumentumok tartalmát vissza tudom állítani:"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // The list only displays lines from describe: it takes no selection and no focus, and gets the
    // spare height.
    auto *list = new QListWidget;
    for (const RecoveryFound &f : found)
        list->addItem(describe(f.record));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(list, 1);
    auto *note = new QLabel(QStringLiteral(
        "A visszaállított dokumentumok módosítottként nyílnak meg; a lemezen lévő állományok "
        "addig nem változnak, amíg el nem mented őket."));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox;
    QPushButton *restore = buttons->addButton(QStringLiteral("Visszaállítás"), QDialogButtonBox::AcceptRole);
    QPushButton *discard = buttons->addButton(QStringLiteral("Elvetés"), QDialogButtonBox::DestructiveRole);
    QPushButton *later = buttons->addButton(QStringLiteral("Később"), QDialogButtonBox::RejectRole);
    // Restore is the default button, so Enter restores.
    restore->setDefault(true);
    restore->setFocus();
    later->setToolTip(QStringLiteral("A mentetlen munka megmarad, a következő indításkor újra felajánlom."));
    discard->setToolTip(QStringLiteral("A felsorolt dokumentumok mentetlen módosításai végleg elvesznek."));
    connect(restore, &QPushButton::clicked, this, [this] {
        m_choice = RecoveryChoice::Restore;
        // Restore and Discard both accept, so only m_choice tells them apart.
        accept();
    });
    connect(discard, &QPushButton::clicked, this, [this] {
        m_choice = RecoveryChoice::Discard;
        accept();
    });
    connect(later, &QPushButton::clicked, this, [this] {
        m_choice = RecoveryChoice::Later;
        // Closing the window or pressing Escape also rejects and leaves m_choice at its initial
        // Later.
        reject();
    });
    layout->addWidget(buttons);
    resize(560, 320);
}

QString RecoveryDialog::describe(const RecoveryRecord &r)
{
    QString line;
    // There are three cases. No path means a never-saved document shown by its name. A path that
    // is no longer a regular file gets a note that it has gone. Otherwise the bare path is shown.
    if (r.path.isEmpty())
        line = r.name + QStringLiteral(" (új, még nem mentett dokumentum)");
    else if (!QFileInfo(r.path).isFile())
        line = r.path + QStringLiteral(" (az állomány azóta eltűnt)");
    else
        line = r.path;
    // A valid capture time is appended in local time as year.month.day. hours:minutes:seconds.
    if (r.taken.isValid())
        line += QStringLiteral(" – ") + r.taken.toLocalTime().toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss"));
    return line;
}

RecoveryChoice RecoveryDialog::ask(const QList<RecoveryFound> &found, QWidget *parent)
{
    // Tests answer through the message boxes: Igen restores, Nem discards, Mégse leaves.
    if (MsgBox::hasResponder()) {
        QStringList lines;
        for (const RecoveryFound &f : found)
            lines << describe(f.record);
        switch (MsgBox::question(QStringLiteral("Visszaállítsam a mentetlen munkát?\r\n") + lines.join(QStringLiteral("\r\n")),
                                 MsgBox::Yes | MsgBox::No | MsgBox::Cancel)) {
        case MsgBox::Yes: return RecoveryChoice::Restore;
        case MsgBox::No: return RecoveryChoice::Discard;
        // Cancel and any other answer leave the work for the next start.
        default: return RecoveryChoice::Later;
        }
    }
    // A fresh dialog is built on every round; answering No to the confirmation shows the list
    // again.
    for (;;) {
        RecoveryDialog d(found, parent);
        d.exec();
        if (d.choice() != RecoveryChoice::Discard)
            return d.choice();
        if (MsgBox::question(QStringLiteral("Biztosan elveted a felsorolt dokumentumok mentetlen módosításait?\r\n"
                                            "Később már nem tudom visszahozni őket."),
                             MsgBox::Yes | MsgBox::No)
            == MsgBox::Yes)
            return RecoveryChoice::Discard;
    }
}

} // namespace kalamo
