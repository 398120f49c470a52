/*
 * Gathers a file's metadata into a FileProperties value and shows it in a read-only modal form.
 * readFileProperties fills every field from one QFileInfo and turns size and permissions into text
 * up front. The dates stay as QDateTime values and become text only when the form is built, with
 * invalid ones shown as a dash. Callers display the dialog through the static show hook, so tests
 * can replace the modal run.
 */
#include "dialogs/propertiesdialog.h"

#include "core/msgbox.h"


#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include "core/huformat.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// Builds the nine-character rwx string in owner, group, other order, with a dash for each flag
// that is not set; for example, owner read and write plus group and other read gives "rw-r--r--".
QString permissionText(QFile::Permissions p)
{
    const struct
    {
        QFile::Permission bit;
        char c;
    } bits[] = {{QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
                {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
                {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'}};
    QString s;
    for (const auto &b : bits)
        s += p.testFlag(b.bit) ? QLatin1Char(b.c) : QLatin1Char('-');
    return s;
}

QString dateText(const QDateTime &t)
{
    // An invalid time, such as a birth time the file system does not keep, shows as a single dash
    // instead of a formatted date.
    return t.isValid() ? huDateTime(t, true) : QStringLiteral("-");
}
} // namespace

QString sizeWithUnit(qint64 size)
{
    return huNumber(size) + QStringLiteral(" Bájt");
}

FileProperties readFileProperties(const QString &path)
{
    // The path is not checked for existence: a missing path still yields a value, filled with
    // whatever QFileInfo reports for it.
    const QFileInfo fi(path);
    FileProperties p;
    p.path = fi.absoluteFilePath();
    p.size = fi.size();
    p.sizeText = sizeWithUnit(p.size);
    p.created = fi.birthTime();
    p.modified = fi.lastModified();
    p.accessed = fi.lastRead();
    p.permissions = permissionText(fi.permissions());
    p.owner = fi.owner();
    p.group = fi.group();
    // readOnly is the opposite of writability for the current user, not a separate attribute bit.
    p.readOnly = !fi.isWritable();
    p.hidden = fi.isHidden();
    return p;
}

// Default hook: a dialog on the stack, parented to MsgBox::parent() and run modally; the call
// returns only after the dialog is closed.
std::function<void(const FileProperties &)> PropertiesDialog::show = [](const FileProperties &p) {
    PropertiesDialog d(p, MsgBox::parent());
    d.exec();
};

PropertiesDialog::PropertiesDialog(const FileProperties &p, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("A dokumentum tulajdonságai"));
    auto *form = new QFormLayout;
    auto *path = new QLineEdit(p.path);
    path->setReadOnly(true);
    // Putting the cursor at the end makes a long path show its tail, where the file name is.
    path->setCursorPosition(p.path.size());
    form->addRow(QStringLiteral("Útvonal:"), path);
    form->addRow(QStringLiteral("Méret:"), new QLabel(p.sizeText));
    form->addRow(QStringLiteral("Létrehozva:"), new QLabel(dateText(p.created)));
    form->addRow(QStringLiteral("Módosítva:"), new QLabel(dateText(p.modified)));
    form->addRow(QStringLiteral("Megnyitva:"), new QLabel(dateText(p.accessed)));
    form->addRow(QStringLiteral("Jogosultságok:"), new QLabel(p.permissions));
    form->addRow(QStringLiteral("Tulajdonos:"), new QLabel(p.owner + QLatin1Char(':') + p.group));
    QStringList flags;
    if (p.readOnly)
        flags << QStringLiteral("csak olvasható");
    if (p.hidden)
        flags << QStringLiteral("rejtett");
    // The attributes are joined into a comma list, or shown as a dash when the file is neither
    // read-only nor hidden.
    form->addRow(QStringLiteral("Attribútumok:"), new QLabel(flags.isEmpty() ? QStringLiteral("-") : flags.join(QStringLiteral(", "))));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    // The only button is OK, and its accepted signal closes the dialog through accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

} // namespace kalamo
