/*
 * Builds the accent conversion panel: one radio pair picks the direction, accented letters to HTML
 * entities or back, and another picks the scope, the selection or the whole document. prepare sets
 * the defaults from the host's current selection. convert runs convertAccents on the chosen text
 * and closes the host with the result, which replaces the selection or the whole text.
 */
#include "dialogs/panels/accentpanel.h"

#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/insertion.h"
#include "editing/transforms.h"

#include <Qsci/qsciscintilla.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeAccentPanel(TfBeker &host)
{
    return new AccentPanel(host);
}

AccentPanel::AccentPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pEkezetatiras"))
{
    auto *direction = new QGroupBox(QString::fromUtf8("Irány"), this);
    direction->setObjectName(QStringLiteral("grp_accentdirection"));
    m_toEntities = new QRadioButton(QString::fromUtf8("Magyar ékezetes betűk -> &HTML ékezetek"), direction);
    m_toEntities->setObjectName(QStringLiteral("rb_accenttoentities"));
    m_toLetters = new QRadioButton(QString::fromUtf8("HTML ékezetek -> &Magyar ékezetes betűk"), direction);
    m_toLetters->setObjectName(QStringLiteral("rb_accenttoletters"));
    auto *dl = new QVBoxLayout(direction);
    dl->addWidget(m_toEntities);
    dl->addWidget(m_toLetters);
    auto *scope = new QGroupBox(QString::fromUtf8("Hatókör"), this);
    scope->setObjectName(QStringLiteral("grp_accentscope"));
    m_selection = new QRadioButton(QString::fromUtf8("&Kijelölt szöveg"), scope);
    m_selection->setObjectName(QStringLiteral("rb_accentselection"));
    m_document = new QRadioButton(QString::fromUtf8("&Teljes dokumentum"), scope);
    m_document->setObjectName(QStringLiteral("rb_accentdocument"));
    auto *sl = new QVBoxLayout(scope);
    sl->addWidget(m_selection);
    sl->addWidget(m_document);
    auto *ok = namedButton(QStringLiteral("btnok_accent"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel_accent"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(direction);
    layout->addWidget(scope);
    layout->addStretch();
    addButtonRow(layout, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &AccentPanel::convert);
    connect(cancel, &QPushButton::clicked, this, &AccentPanel::cancel);
    setPanelSize(QSize(294, 156));
}

void AccentPanel::prepare()
{
    const QString selected = host().core().kijeloltKod();
    const bool hasSelection = !selected.isEmpty();
    m_selection->setEnabled(hasSelection);
    // Document is checked first, so the scope has a checked button even with no selection; with a
    // selection, checking m_selection unchecks it, since both share one group box.
    m_document->setChecked(true);
    if (hasSelection)
        m_selection->setChecked(true);
    m_toEntities->setChecked(true);
    // HTML entities end with a semicolon, so a selection holding one, such as &aacute;, starts on
    // the HTML-to-letters direction.
    if (selected.contains(QLatin1Char(';')))
        m_toLetters->setChecked(true);
    m_toEntities->isChecked() ? m_toEntities->setFocus() : m_toLetters->setFocus();
}

void AccentPanel::convert()
{
    InsertionCore &core = host().core();
    const bool toEntities = m_toEntities->isChecked();
    const QString selected = core.kijeloltKod();
    // The selection scope applies only while text is still selected; otherwise the whole document
    // is converted.
    if (m_selection->isChecked() && !selected.isEmpty()) {
        host().closeWith(convertAccents(selected, toEntities), 0);
        return;
    }
    QsciScintilla *ed = core.receivingEditor();
    // Without a receiving editor there is nothing to convert, so the host just closes.
    if (!ed) {
        host().closeHost();
        return;
    }
    const QString result = convertAccents(ed->text(), toEntities);
    // The whole text is selected, then the result replaces it.
    ed->selectAll(true);
    host().closeWith(result, 0);
}

} // namespace kalamo
