#pragma once
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace kalamo {

// Every message box and input box of the program goes through here, with the
// Hungarian buttons.  Tests install a responder that answers instead of a user.
class MsgBox
{
public:
    enum Kind { Information, Warning, Question, Critical };
    enum Button { None = 0, Yes = 1, No = 2, Cancel = 4, Ok = 8, All = 16 };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct Request
    {
        Kind kind;
        QString title;
        QString text;
        Buttons buttons;
        QString inputDefault; // for input boxes
        bool isInput = false;
        bool hungarian = true; // the buttons' language
        QPoint at;             // top left corner on the screen; null: centred
    };
    struct Answer
    {
        Button button = Ok;
        QString text; // input boxes
    };
    using Responder = std::function<Answer(const Request &)>;

    static Button show(Kind kind, const QString &text, Buttons buttons, const QString &title = QString());
    // The few boxes shown before the program's own texts are read speak the
    // language of their text: with `hungarian` false the buttons are English.
    static Button showIn(bool hungarian, Kind kind, const QString &text, Buttons buttons);
    // A box whose top left corner is at `at` (screen coordinates), kept on the screen.
    static Button showAt(const QPoint &at, Kind kind, const QString &text, Buttons buttons);
    // A button's caption ("Igen", "Nem", "Mégse", "Rendben"; in English "Yes",
    // "No", "Cancel", "OK"; "Mind", "All").
    static QString buttonCaption(Button b, bool hungarian = true);
    static void info(const QString &text) { show(Information, text, Ok); }
    static void warning(const QString &text) { show(Warning, text, Ok); }
    static void error(const QString &text) { show(Critical, text, Ok); }
    static Button question(const QString &text, Buttons buttons = Buttons(Yes) | No)
    {
        return show(Question, text, buttons);
    }
    // Returns false when cancelled.
    static bool input(const QString &title, const QString &prompt, QString &value);

    // Parent of the boxes (the main window once it exists).
    static void setParent(QWidget *parent);
    // The window that boxes and file dialogs of the program belong to.
    static QWidget *parent();
    // Tests: answer every box without showing it; an empty responder restores real boxes.
    static void setResponder(Responder r);
    static bool hasResponder();

private:
    static Button ask(const Request &req);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MsgBox::Buttons)

} // namespace kalamo
