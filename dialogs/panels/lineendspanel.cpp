/*
 * Builds a panel that converts the selected code line by line. It can add text, a number or a
 * letter at the start or the end of each line, or cut a count of characters there. Toggle handlers
 * keep the extension group and the cut radio mutually exclusive, and the side radios choose which
 * of two stacked history boxes is shown and read. run gathers the widgets into a LineEndsRequest
 * and passes the selected code through applyLineEnds. It then either closes the host with the
 * result, or inserts it, reselects it and keeps the panel open for another pass.
 */
#include "dialogs/panels/lineendspanel.h"

#include "core/checks.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"
#include "editing/editinghub.h"
#include "editing/insertion.h"
#include "editing/transforms.h"

#include <Qsci/qsciscintilla.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeLineEndsPanel(TfBeker &host)
{
    return new LineEndsPanel(host);
}

namespace {
using Sci = QsciScintillaBase;

// Serves both as the offset field's tooltip and as the caption Szam is given when the offset does
// not parse.
const char *const kOffsetHint = "A sorszámozás kezdőértékének eltolása (pl. Ha értéke=2, akkor 2-ről [betűnél c-ről] "
                                "indul a számozás)";

// Editable history box; NoInsert stops Enter from adding entries, because run adds each new text
// itself at the top.
QComboBox *historyBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(QString::fromUtf8("Az a szöveg, amivel bővíteni szeretnéd a kijelölt adatot"));
    return box;
}
} // namespace

LineEndsPanel::LineEndsPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pszovegkezeles"))
{
    m_extend = new QGroupBox(QString::fromUtf8("&Bővítés"), this);
    m_extend->setObjectName(QStringLiteral("grp_lineextend"));
    m_extend->setCheckable(true);
    m_extend->setChecked(true);
    m_extend->setToolTip(QString::fromUtf8("A szöveg végeinek bővítése szöveggel és/vagy sorszámozással"));
    m_withText = new QRadioButton(QString::fromUtf8("S&zöveggel"), m_extend);
    m_withText->setObjectName(QStringLiteral("rb_linetext"));
    m_withText->setToolTip(QString::fromUtf8("Az a szöveg, amivel bővíteni szeretnéd a kijelölt adatot"));
    m_withText->setChecked(true);
    m_withNumber = new QRadioButton(QString::fromUtf8("Sorszámozás (szá&m)"), m_extend);
    m_withNumber->setObjectName(QStringLiteral("rb_linenumber"));
    m_withLetter = new QRadioButton(QString::fromUtf8("Sorszámozás (be&tű)"), m_extend);
    m_withLetter->setObjectName(QStringLiteral("rb_lineletter"));
    m_offset = new QLineEdit(QStringLiteral("0"), m_extend);
    m_offset->setObjectName(QStringLiteral("edt_lineoffset"));
    m_offset->setToolTip(QString::fromUtf8(kOffsetHint));
    m_offset->setMaximumWidth(50);
    makeNumberField(m_offset, 0);
    m_append = new QCheckBox(QString::fromUtf8("A megadott szöveg &hozzáfűzésével"), m_extend);
    m_append->setObjectName(QStringLiteral("chk_lineappend"));
    auto *eg = new QGridLayout(m_extend);
    eg->addWidget(m_withText, 0, 0);
    eg->addWidget(m_withNumber, 1, 0);
    auto *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(new QLabel(QStringLiteral("+"), m_extend));
    offsetRow->addWidget(m_offset);
    offsetRow->addStretch();
    eg->addLayout(offsetRow, 1, 1);
    eg->addWidget(m_withLetter, 2, 0);
    eg->addWidget(m_append, 3, 0, 1, 2);

    m_cut = new QRadioButton(QString::fromUtf8("&Kivágás (db)"), this);
    m_cut->setObjectName(QStringLiteral("rb_linecut"));
    m_cutCount = new QLineEdit(QStringLiteral("1"), this);
    m_cutCount->setObjectName(QStringLiteral("edt_linecut"));
    m_cutCount->setMaximumWidth(50);
    makeNumberField(m_cutCount, 0);

    auto *side = new QGroupBox(QString::fromUtf8("Hely"), this);
    side->setObjectName(QStringLiteral("grp_lineside"));
    m_atStart = new QRadioButton(QString::fromUtf8("Sor &elején"), side);
    m_atStart->setObjectName(QStringLiteral("rb_linestart"));
    m_atStart->setChecked(true);
    m_atEnd = new QRadioButton(QString::fromUtf8("Sor &végén"), side);
    m_atEnd->setObjectName(QStringLiteral("rb_lineend"));
    m_startText = historyBox(QStringLiteral("cmb_linestarttext"), side);
    m_endText = historyBox(QStringLiteral("cmb_lineendtext"), side);
    auto *sg = new QGridLayout(side);
    sg->addWidget(m_atStart, 0, 0);
    sg->addWidget(m_atEnd, 0, 1);
    // Both boxes share one grid cell; sideChanged shows only the one for the chosen side, so each
    // side keeps its own history.
    sg->addWidget(m_startText, 1, 0, 1, 2);
    sg->addWidget(m_endText, 1, 0, 1, 2);

    m_jumpBack = new QCheckBox(QString::fromUtf8("&A végrehajtás után visszaugrás ide"), this);
    m_jumpBack->setObjectName(QStringLiteral("chk_linejumpback"));
    m_jumpBack->setChecked(true);
    auto *runButton = namedButton(QStringLiteral("btn_linerun"), this, QString::fromUtf8("Vég&rehajtás"));
    auto *cancel = namedButton(QStringLiteral("btncancel_lineends"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_extend);
    auto *cutRow = new QHBoxLayout;
    cutRow->addWidget(m_cut);
    cutRow->addWidget(m_cutCount);
    cutRow->addStretch();
    layout->addLayout(cutRow);
    layout->addWidget(side);
    layout->addWidget(m_jumpBack);
    addButtonRow(layout, {runButton, cancel});

    // The extension and the cut are alternatives.
    connect(m_extend, &QGroupBox::toggled, this, [this](bool on) {
        // Checking the group unchecks cut, and unchecking it checks cut unless it already is, so
        // one of the two stays chosen. The other handler then fires once and finds nothing left to
        // change.
        if (on)
            m_cut->setChecked(false);
        else if (!m_cut->isChecked())
            m_cut->setChecked(true);
    });
    connect(m_cut, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_extend->setChecked(false);
    });
    // Qt ignores setChecked(false) on the checked radio of an auto-exclusive set, so without this
    // the group handler could never uncheck cut.
    m_cut->setAutoExclusive(false);
    connect(m_cutCount, &QLineEdit::textEdited, this, [this] { m_cut->setChecked(true); });
    // The two side radios are auto-exclusive siblings, so switching to either toggles atStart and
    // this one connection covers both.
    connect(m_atStart, &QRadioButton::toggled, this, [this] { sideChanged(); });
    connect(runButton, &QPushButton::clicked, this, [this] { run(); });
    connect(cancel, &QPushButton::clicked, this, &LineEndsPanel::cancel);
    sideChanged();
    setPanelSize(QSize(302, 223));
}

QComboBox *LineEndsPanel::textBox() const
{
    return m_atEnd->isChecked() ? m_endText : m_startText;
}

void LineEndsPanel::sideChanged()
{
    m_startText->setVisible(!m_atEnd->isChecked());
    m_endText->setVisible(m_atEnd->isChecked());
}

void LineEndsPanel::prepare()
{
    textBox()->setFocus();
}

bool LineEndsPanel::run()
{
    InsertionCore &core = host().core();
    QsciScintilla *ed = core.receivingEditor();
    // The selection start is read before anything is inserted, so the converted block can be
    // reselected afterwards; it is 0 when there is no receiving editor.
    const long start = ed ? ed->SendScintilla(Sci::SCI_GETSELECTIONSTART) : 0;

    QComboBox *box = textBox();
    const QString text = box->currentText();
    // A new non-empty text goes to the top of the history unless an exact, case-sensitive match is
    // there; with "abc" listed, "Abc" is still added. This happens before the numbers are checked,
    // so the entry stays even when run returns false.
    if (!text.isEmpty() && box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        box->insertItem(0, text);

    LineEndsRequest r;
    r.text = text;
    r.atEnd = m_atEnd->isChecked();
    r.appendText = m_append->isChecked();
    // The count is parsed even when cut is not chosen, and its caption is the button text without
    // the mnemonic ampersand. A false result returns before the editor is touched.
    if (!Szam(m_cutCount->text(), m_cut->text().remove(QLatin1Char('&')), r.cutCount))
        return false;
    r.cut = m_cut->isChecked();
    // Only a checked group sets the extension kind; otherwise r.extend and r.offset keep the
    // values LineEndsRequest starts with.
    if (m_extend->isChecked()) {
        if (m_withText->isChecked()) {
            r.extend = LineEndsRequest::WithText;
        } else {
            r.extend = m_withNumber->isChecked() ? LineEndsRequest::WithNumber : LineEndsRequest::WithLetter;
            // The offset is checked only for numbering, by number or by letter alike.
            if (!Szam(m_offset->text(), QString::fromUtf8(kOffsetHint), r.offset))
                return false;
        }
    }
    const QString result = applyLineEnds(core.kijeloltKod(), r);
    // Without jump back, the result is handed to the host's closeWith and run ends here.
    if (!m_jumpBack->isChecked()) {
        host().closeWith(result, 0);
        return true;
    }
    // With jump back, the result is inserted through the editing hub instead, and the panel is not
    // closed.
    host().editing().KodBeszur(result, 0);
    if (ed) {
        // The converted lines stay selected, ready for the next step.
        const long end = ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
        // Reselects from the saved start to the caret after insertion; for example, start 100 and
        // caret 340 select the 240 characters between them.
        ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(start), end);
    }
    // Focus returns to the panel's text box only while the host is visible.
    if (host().isVisible()) {
        host().activateWindow();
        box->setFocus();
    }
    return true;
}

} // namespace kalamo
