#include "core/msgbox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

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

QString MsgBox::buttonCaption(Button b, bool hungarian)
{
    switch (b) {
    case Yes: return hungarian ? QStringLiteral("Igen") : QStringLiteral("Yes");
    case No: return hungarian ? QStringLiteral("Nem") : QStringLiteral("No");
    case Cancel: return hungarian ? QString::fromUtf8("Mégse") : QStringLiteral("Cancel");
    case All: return hungarian ? QStringLiteral("Mind") : QStringLiteral("All");
    case Ok:
    case None: break;
    }
    return hungarian ? QStringLiteral("Rendben") : QStringLiteral("OK");
}

MsgBox::Button MsgBox::show(Kind kind, const QString &text, Buttons buttons, const QString &title)
{
    Request req{kind, title, text, buttons, QString(), false};
    return ask(req);
}

MsgBox::Button MsgBox::showIn(bool hungarian, Kind kind, const QString &text, Buttons buttons)
{
    Request req{kind, QString(), text, buttons, QString(), false, hungarian};
    return ask(req);
}

MsgBox::Button MsgBox::showAt(const QPoint &at, Kind kind, const QString &text, Buttons buttons)
{
    Request req{kind, QString(), text, buttons, QString(), false};
    req.at = at;
    return ask(req);
}

MsgBox::Button MsgBox::ask(const Request &req)
{
    if (responder())
        return responder()(req).button;
    QMessageBox box(parentWidget());
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                               QMessageBox::Question, QMessageBox::Critical};
    box.setIcon(icons[req.kind]);
    box.setWindowTitle(req.title.isEmpty() ? QCoreApplication::applicationName() : req.title);
    box.setText(req.text);
    struct B { Button b; QMessageBox::ButtonRole role; };
    static const B all[] = {{Yes, QMessageBox::YesRole},
                            {No, QMessageBox::NoRole},
                            {Ok, QMessageBox::AcceptRole},
                            {Cancel, QMessageBox::RejectRole},
                            {All, QMessageBox::YesRole}};
    QHash<QAbstractButton *, Button> map;
    for (const B &b : all) {
        if (req.buttons.testFlag(b.b)) {
            QPushButton *pb = box.addButton(buttonCaption(b.b, req.hungarian), b.role);
            map.insert(pb, b.b);
            if (b.b == Cancel)
                box.setEscapeButton(pb);
        }
    }
    if (map.isEmpty())
        map.insert(box.addButton(buttonCaption(Ok, req.hungarian), QMessageBox::AcceptRole), Ok);
    if (!req.at.isNull()) {
        box.adjustSize();
        QPoint p = req.at;
        if (const QScreen *screen = QGuiApplication::screenAt(p)) {
            const QRect area = screen->availableGeometry();
            p.setX(qBound(area.left(), p.x(), qMax(area.left(), area.right() - box.width())));
            p.setY(qBound(area.top(), p.y(), qMax(area.top(), area.bottom() - box.height())));
        }
        box.move(p);
    }
    box.exec();
    return map.value(box.clickedButton(), req.buttons.testFlag(Cancel) ? Cancel
                                              : req.buttons.testFlag(No) ? No : Ok);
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
