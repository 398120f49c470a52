// Commands that put markup into the document, and the main window's entry
// points of markup insertion.
#include "app/doceditor.h"
#include "app/mainwindow.h"
#include "editing/characters.h"
#include "editing/editinghub.h"
#include "editing/postedit.h"

#include <QAction>
#include <QKeySequence>

namespace kalamo {

namespace {
// The formatting commands: each is a fixed text handed to Beszur.
struct FormatCommand
{
    const char *name;
    const char *text;
    int back;
};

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

void TfrmMain::connectEditingActions()
{
    m_editing = new EditingHub(this);
    m_editing->loadInsertList();
    m_editing->loadAbbreviations();
    m_postEdit = new PostEditor(m_editing->core(), this);
    connectCharacterCommands(this);

    for (const FormatCommand &c : kFormatCommands) {
        const QString text = QString::fromUtf8(c.text);
        const int back = c.back;
        connect(act(QString::fromLatin1(c.name)), &QAction::triggered, this, [this, text, back] { Beszur(text, back); });
    }
    // Ctrl+Enter arrives as Return or, from the keypad, as Enter.
    act(QStringLiteral("mi_br"))->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Return")),
                                                QKeySequence(QStringLiteral("Ctrl+Enter"))});

    connect(act(QStringLiteral("aCimsor")), &QAction::triggered, this, [this] {
        if (!Html())
            return;
        if (PreviewPaste *p = insertion().preview(); p && p->editorHidden())
            p->switchOff();
        const QString level = act(QStringLiteral("aCimsor"))->text();
        Beszur(QLatin1Char('<') + level + QStringLiteral("></") + level + QLatin1Char('>'), 5);
    });
    for (int i = 1; i <= 6; ++i) {
        const QString n = QString::number(i);
        connect(act(QStringLiteral("aH") + n), &QAction::triggered, this, [this, n] {
            act(QStringLiteral("aCimsor"))->setText(QStringLiteral("H") + n);
            act(QStringLiteral("aCimsor"))->trigger();
        });
        connect(act(QStringLiteral("aNF") + n), &QAction::triggered, this, [this, n] {
            act(QStringLiteral("aFNagyobb"))->setText(QStringLiteral("+") + n);
            act(QStringLiteral("aFNagyobb"))->trigger();
        });
        connect(act(QStringLiteral("aKF") + n), &QAction::triggered, this, [this, n] {
            act(QStringLiteral("aFKisebb"))->setText(QStringLiteral("-") + n);
            act(QStringLiteral("aFKisebb"))->trigger();
        });
    }
    for (const char *name : {"aFNagyobb", "aFKisebb"}) {
        const QString actionName = QString::fromLatin1(name);
        connect(act(actionName), &QAction::triggered, this, [this, actionName] {
            const QString step = act(actionName)->text();
            Beszur(QStringLiteral("<Font Size=\"") + step + QStringLiteral("\"></Font>"), 7);
        });
    }
    connect(act(QStringLiteral("mi_lstedt")), &QAction::triggered, this, [this] { m_editing->mi_lstedtExecute(); });
}

InsertionCore &TfrmMain::insertion() const
{
    return m_editing->core();
}

void TfrmMain::Beszur(const QString &text, int back)
{
    m_editing->core().beszur(text, back);
}

void TfrmMain::KodBeszur(const QString &text, int back)
{
    m_editing->core().kodBeszur(text, back);
}

QString TfrmMain::KijeloltKod() const
{
    return m_editing->core().kijeloltKod();
}

void TfrmMain::KodKijelol(int start, int length)
{
    m_editing->core().kodKijelol(start, length);
}

bool TfrmMain::Zaro(QChar c, bool blankCounts)
{
    return InsertionCore::zaro(c, blankCounts);
}

void TfrmMain::UtolagSzerkesztes()
{
    // A hook set on the hub replaces post-editing (tests of the callers).
    if (m_editing->postEdit)
        m_editing->postEdit();
    else if (m_postEdit)
        m_postEdit->utolagSzerkesztes();
}

void TfrmMain::TAGmodosit(const QString &name)
{
    if (m_postEdit)
        m_postEdit->tagModosit(name);
}

void TfrmMain::SynBetolt(int list)
{
    if (list == 1)
        m_editing->loadInsertList();
    else if (list == 2)
        m_editing->loadAbbreviations();
}

void TfrmMain::attachTypingAids(DocEditor *ed)
{
    m_editing->attach(ed);
    m_editing->refreshLastEditAction();
}

} // namespace kalamo
