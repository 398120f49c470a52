#include "core/msgbox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace kalamo {

namespace {
MsgBox::Responder &responder()
{
    static MsgBox::Responder r;
    return r;
}
QPointer<QWidget> &parentWidget()
{
    static QPointer<QWidget> p;
    return p;
}
} // namespace

QWidget *MsgBox::parent()
{
    return parentWidget();
}

void MsgBox::setParent(QWidget *parent)
{
    parentWidget() = parent;
}

void MsgBox::setResponder(Responder r)
{
    responder() = std::move(r);
}

bool MsgBox::hasResponder()
{
    return bool(responder());
}

MsgBox::Button MsgBox::show(Kind kind, const QString &text, Buttons buttons, const QString &title)
{
    if (responder()) {
        Request req{kind, title, text, buttons, QString(), false};
        return responder()(req).button;
    }
    QMessageBox box(parentWidget());
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                               QMessageBox::Question, QMessageBox::Critical};
    box.setIcon(icons[kind]);
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    box.setText(text);
    struct B { Button b; const char *caption; QMessageBox::ButtonRole role; };
    static const B all[] = {{Yes, "Igen", QMessageBox::YesRole},
                            {No, "Nem", QMessageBox::NoRole},
                            {Ok, "Rendben", QMessageBox::AcceptRole},
                            {Cancel, "Mégse", QMessageBox::RejectRole}};
    QHash<QAbstractButton *, Button> map;
    for (const B &b : all) {
        if (buttons.testFlag(b.b)) {
            QPushButton *pb = box.addButton(QString::fromUtf8(b.caption), b.role);
            map.insert(pb, b.b);
            if (b.b == Cancel)
                box.setEscapeButton(pb);
        }
    }
    if (map.isEmpty())
        map.insert(box.addButton(QStringLiteral("Rendben"), QMessageBox::AcceptRole), Ok);
    box.exec();
    Button res = map.value(box.clickedButton(), buttons.testFlag(Cancel) ? Cancel
                                                  : buttons.testFlag(No) ? No : Ok);
    return res;
}

bool MsgBox::input(const QString &title, const QString &prompt, QString &value)
{
    if (responder()) {
        Request req{Question, title, prompt, Buttons(Ok) | Cancel, value, true};
        Answer a = responder()(req);
        if (a.button != Ok)
            return false;
        value = a.text;
        return true;
    }
    QInputDialog dlg(parentWidget());
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    dlg.setOkButtonText(QStringLiteral("Rendben"));
    dlg.setCancelButtonText(QString::fromUtf8("Mégse"));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = dlg.textValue();
    return true;
}

} // namespace kalamo
