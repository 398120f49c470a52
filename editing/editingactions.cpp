// The markup commands: formatting, headings and font-size steps.
#include "editing/editinghub.h"

#include "core/actions.h"
#include "core/documentmanager.h"
#include "editing/characters.h"

#include <QAction>
#include <QKeySequence>

namespace kalamo {

namespace {
// The formatting commands: each is a fixed text handed to Beszur.
struct FormatCommand
{
    // The action's object name in the action table.
    const char *name;
    // The markup handed to Beszur.
    const char *text;
    // The length of each entry's closing tag (4 for "</b>", 9 for "</Center>"), or 0 where there
    // is none; it is passed to Beszur as its back count.
    int back;
};

// Read both by connectActions and by formatCommandTemplate, so an entry added here gets its action
// and its lookup at once.
constexpr FormatCommand kFormatCommands[] = {
    {"mi_bold", "<b></b>", 4},
    {"mi_italic", "<i></i>", 4},
    {"mi_underline", "<u></u>", 4},
    {"mi_strike", "<s></s>", 4},
    {"mi_sub", "<Sub></Sub>", 6},
    {"mi_sup", "<SuP></SuP>", 6},
    {"mi_big", "<BIG></BIG>", 6},
    {"mi_small", "<Small></Small>", 8},
    {"mi_br", "<BR>", 0},
    {"mi_nbsp", "&nbsp;", 0},
    {"mi_alignleft", "<P Align=\"Left\"></P>", 4},
    {"mi_aligncenter", "<Center></Center>", 9},
    {"mi_aligncenterbr", "<P Align=\"Center\"></P>", 4},
    {"mi_alignright", "<P Align=\"Right\"></P>", 4},
};
} // namespace

// A linear search by action name. For an unknown name it returns an empty QString and leaves *back
// untouched; back is written only when the pointer is non-null.
QString formatCommandTemplate(const QString &action, int *back)
{
    for (const FormatCommand &c : kFormatCommands)
        if (action == QLatin1String(c.name)) {
            if (back)
                *back = c.back;
            return QString::fromUtf8(c.text);
        }
    return QString();
}

void EditingHub::connectActions()
{
    auto act = [this](const QString &name) { return m_actions.act(name); };
    connectCharacterCommands(*this);
    connectTransformCommands();

    // The text and back count are captured by value, so each connection keeps its own entry.
    for (const FormatCommand &c : kFormatCommands) {
        const QString text = QString::fromUtf8(c.text);
        const int back = c.back;
        connect(act(QString::fromLatin1(c.name)), &QAction::triggered, this, [this, text, back] { Beszur(text, back); });
    }

    // The heading command takes its tag name from its own action text, which aH1..aH6 set before
    // triggering it. The back count 5 matches the length of "</H1>".
    connect(act(QStringLiteral("aCimsor")), &QAction::triggered, this, [this, act] {
        if (!m_docs.active())
            return;
        // If the preview has the editor hidden, it is switched off before the heading is inserted.
        if (PreviewPaste *p = m_core.preview(); p && p->editorHidden())
            p->switchOff();
        const QString level = act(QStringLiteral("aCimsor"))->text();
        Beszur(QLatin1Char('<') + level + QStringLiteral("></") + level + QLatin1Char('>'), 5);
    });
    // Each numbered action only writes its value into the shared action's text and triggers it.
    // For example, aNF3 sets "+3" on aFNagyobb, which inserts <Font Size="+3"></Font>.
    for (int i = 1; i <= 6; ++i) {
        const QString n = QString::number(i);
        connect(act(QStringLiteral("aH") + n), &QAction::triggered, this, [act, n] {
            act(QStringLiteral("aCimsor"))->setText(QStringLiteral("H") + n);
            act(QStringLiteral("aCimsor"))->trigger();
        });
        connect(act(QStringLiteral("aNF") + n), &QAction::triggered, this, [act, n] {
            act(QStringLiteral("aFNagyobb"))->setText(QStringLiteral("+") + n);
            act(QStringLiteral("aFNagyobb"))->trigger();
        });
        connect(act(QStringLiteral("aKF") + n), &QAction::triggered, this, [act, n] {
            act(QStringLiteral("aFKisebb"))->setText(QStringLiteral("-") + n);
            act(QStringLiteral("aFKisebb"))->trigger();
        });
    }
    for (const char *name : {"aFNagyobb", "aFKisebb"}) {
        const QString actionName = QString::fromLatin1(name);
        connect(act(actionName), &QAction::triggered, this, [this, act, actionName] {
            const QString step = act(actionName)->text();
            // 7 is the length of "</Font>".
            Beszur(QStringLiteral("<Font Size=\"") + step + QStringLiteral("\"></Font>"), 7);
        });
    }
    connect(act(QStringLiteral("mi_lstedt")), &QAction::triggered, this, [this] { mi_lstedtExecute(); });
}

} // namespace kalamo
