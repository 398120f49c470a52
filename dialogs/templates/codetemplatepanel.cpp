/*
 * Edits one code template in a host panel: new (mode 1), modify (2) or delete (3).
 * CodeTemplateArea::openPanel calls setUp with the mode, keyword, code and caret, the host then
 * calls prepare() to set captions, enabled fields and the cursor, and act() hands the fields to
 * CodeTemplateArea::apply. The panel closes only when apply returns true, so a failed check keeps
 * the user's input. newSet adds a set name to the panel's set box; apply then works out the file
 * for it from that name.
 */
#include "dialogs/templates/codetemplatepanel.h"

#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/templates/codetemplatearea.h"
#include "varnel/varnel.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace kalamo {

// The factory the host uses to create the "pujSablon" panel.
HostPanel *makeCodeTemplatePanel(TfBeker &host)
{
    return new CodeTemplatePanel(host);
}

CodeTemplatePanel::CodeTemplatePanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pujSablon"))
{
    m_sets = new QComboBox(this);
    m_sets->setObjectName(QStringLiteral("lst_ptrn1"));
    m_newSet = new QPushButton(QStringLiteral("+"), this);
    m_newSet->setObjectName(QStringLiteral("btn_ptrn1"));
    m_newSet->setToolTip(QStringLiteral("Új sablontípus létrehozása"));
    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName(QStringLiteral("edt_ptrn1"));
    m_keyword->setToolTip(QStringLiteral("A név, amivel azonosítjuk a kódot. Figyelem! Nem tartalmazhat szóközt!"));
    m_code = new QPlainTextEdit(this);
    m_code->setObjectName(QStringLiteral("edt_ptrn2"));
    m_code->setToolTip(QStringLiteral("Hagyd a kurzort ott a sablonban, ahova eme sablon beszúrása után azt "
                                      "automatikusan állítani szeretnéd"));
    // A fixed-width font without wrapping keeps the template's lines and indentation as they will
    // be inserted.
    m_code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_action = namedButton(QStringLiteral("btncreate05"), this, QStringLiteral("Beszúr"));
    auto *cancelButton = namedButton(QStringLiteral("btncancel_ptrn"), this);
    auto *g = new QGridLayout(this);
    g->addWidget(fieldLabel(QStringLiteral("lbl_ptrn0"), QStringLiteral("&Sablontípus:"), m_sets, this), 0, 0);
    g->addWidget(m_sets, 0, 1);
    g->addWidget(m_newSet, 0, 2);
    g->addWidget(fieldLabel(QStringLiteral("lbl_ptrn1"), QStringLiteral("Kód&szó:"), m_keyword, this), 1, 0);
    g->addWidget(m_keyword, 1, 1, 1, 2);
    g->addWidget(fieldLabel(QStringLiteral("lbl_ptrn2"), QStringLiteral("&Kód:"), m_code, this), 2, 0, Qt::AlignTop);
    g->addWidget(m_code, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_action);
    buttons->addWidget(cancelButton);
    g->addLayout(buttons, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    connect(m_action, &QPushButton::clicked, this, &CodeTemplatePanel::act);
    connect(cancelButton, &QPushButton::clicked, this, &CodeTemplatePanel::cancel);
    connect(m_newSet, &QPushButton::clicked, this, &CodeTemplatePanel::newSet);
    // The layout is a four-row grid: set box with its "+" button, keyword, code (taking the spare
    // space) and the button row.
    setPanelSize(QSize(354, 251));
}

void CodeTemplatePanel::setUp(CodeTemplateArea *area, int mode, const QString &keyword, const QString &code, int caret)
{
    m_area = area;
    m_mode = mode;
    // The keyword as it was at opening; apply uses it to find the template to modify or delete.
    m_original = keyword;
    m_caret = caret;
    m_keyword->setText(keyword);
    m_code->setPlainText(code);
    // The set list: the area's sets plus the ones added here before.
    for (const QString &s : area->sets())
        if (m_sets->findText(s, Qt::MatchFixedString) < 0)
            m_sets->addItem(s);
    // The current set is chosen ignoring case; if it is not in the box, the box keeps its previous
    // choice.
    const int i = m_sets->findText(area->currentSet(), Qt::MatchFixedString);
    if (i >= 0)
        m_sets->setCurrentIndex(i);
}

void CodeTemplatePanel::prepare()
{
    static const char *const captions[] = {"Beszúr", "Módosítás", "Törlés"};
    // qBound maps the mode to the button caption: 1 "Beszúr", 2 "Módosítás", 3 "Törlés".
    m_action->setText(QString::fromUtf8(captions[qBound(1, m_mode, 3) - 1]));
    const bool remove = m_mode == 3;
    // Delete only shows the template: the keyword is disabled and the code read-only.
    setFieldEnabled(m_keyword, !remove);
    m_code->setReadOnly(remove);
    // Only a new template can choose or create its set; modify and delete stay in the current set.
    m_sets->setEnabled(m_mode == 1);
    m_newSet->setEnabled(m_mode == 1);
    m_code->setFocus();
    QTextCursor c = m_code->textCursor();
    // A new template with prefilled code puts the cursor at its end and focus on the still empty
    // keyword; otherwise a stored caret is clamped to the text, e.g. caret 40 in 25 characters
    // goes to 25.
    if (m_mode == 1 && !m_code->toPlainText().isEmpty()) {
        c.movePosition(QTextCursor::End);
        m_code->setTextCursor(c);
        m_keyword->setFocus();
    } else if (m_caret >= 0) {
        c.setPosition(qMin(m_caret, int(m_code->toPlainText().size())));
        m_code->setTextCursor(c);
    }
}

void CodeTemplatePanel::newSet()
{
    // The prompt repeats until a valid name is given; cancelling or an empty name leaves the box
    // unchanged.
    for (;;) {
        QString name;
        if (!MsgBox::input(QStringLiteral("Új elem létrehozása"),
                           fmt(QStringLiteral("Add meg az új sablon nevét.%s(Csak az angol ABC és a számok használhatók)"),
                               {QStringLiteral("\r\n")}),
                           name)
            || name.isEmpty())
            return;
        // The name with ".cde" must pass D_ErvenyesFajlNev and may contain no space, slash or
        // backslash.
        const bool ok = D_ErvenyesFajlNev((name + QStringLiteral(".cde")).toUtf8().constData()) && !name.contains(QLatin1Char(' '))
                        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
        if (ok) {
            // An existing name (ignoring case) is selected instead of being added twice; a new one
            // is added in upper case like the area's set names.
            int i = m_sets->findText(name, Qt::MatchFixedString);
            if (i < 0) {
                m_sets->addItem(name.toUpper());
                i = m_sets->count() - 1;
            }
            m_sets->setCurrentIndex(i);
            (m_code->toPlainText().isEmpty() ? static_cast<QWidget *>(m_code) : m_keyword)->setFocus();
            return;
        }
        MsgBox::info(fmt(QStringLiteral("A következő adat nem szabványos:%sValószínűleg szóközt, ékezetes-, vagy speciális "
                                        "karaktert tartalmaz.%sErősen ajánlott, hogy csak az angol ABC betűit és a "
                                        "számokat használd."),
                         {name + QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n")}));
    }
}

void CodeTemplatePanel::act()
{
    if (!m_area)
        return;
    const QString code = m_code->toPlainText();
    // The caret is read when the button is pressed, so where the user left the cursor is what
    // apply stores with the code.
    const int caret = m_code->textCursor().position();
    // A false result means apply showed its message; the panel stays open for a correction.
    if (m_area->apply(m_mode, m_sets->currentText(), m_original, m_keyword->text(), code, caret))
        host().closeHost();
}

} // namespace kalamo
