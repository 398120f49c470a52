/*
 * Builds the link check settings panel and records the choice for the caller to read after the
 * host closes. prepare resets the result and fills both base fields. The list radio and the
 * checkable group are kept mutually exclusive, and the tag and attribute pairs from D_TagPropList
 * are shown checked, with " > " in place of '|'. save checks that a base is given and that some
 * pair is checked. It then stores the base without one trailing slash, sets the mode and closes
 * the host.
 */
#include "dialogs/panels/linkcheckpanel.h"

#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"
#include "editing/insertion.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeLinkCheckPanel(TfBeker &host)
{
    return new LinkCheckPanel(host);
}

namespace {
// Display form of the '|' between tag and attribute; chosenPairs turns it back.
const QString kPairSeparator = QStringLiteral(" > ");
}

LinkCheckPanel::LinkCheckPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pLinkcontrol"))
{
    m_listOnly = new QRadioButton(QString::fromUtf8("&Felderítés"), this);
    m_listOnly->setObjectName(QStringLiteral("rb_linklist"));
    m_listOnly->setChecked(true);
    // Not auto-exclusive, because Qt would ignore the setChecked(false) the group's handler sends
    // to a checked auto-exclusive radio.
    m_listOnly->setAutoExclusive(false);
    m_check = new QGroupBox(QString::fromUtf8("Felderítés és &ellenőrzés"), this);
    m_check->setObjectName(QStringLiteral("grp_linkcheck"));
    m_check->setCheckable(true);
    m_check->setChecked(false);
    // The base radios get their own parent, so they form an exclusive pair apart from the list
    // radio.
    auto *baseBox = new QWidget(this);
    m_local = new QRadioButton(QString::fromUtf8("&Helyi meghajtó"), baseBox);
    m_local->setObjectName(QStringLiteral("rb_linklocal"));
    m_local->setChecked(true);
    m_localRoot = new QLineEdit(baseBox);
    m_localRoot->setObjectName(QStringLiteral("edt_linklocal"));
    m_web = new QRadioButton(QString::fromUtf8("eredeti forrás a &weben:"), baseBox);
    m_web->setObjectName(QStringLiteral("rb_linkweb"));
    m_webOrigin = new QLineEdit(baseBox);
    m_webOrigin->setObjectName(QStringLiteral("edt_linkweb"));
    m_sizes = new QCheckBox(QString::fromUtf8("Hivatkozás &méretek meghatározása"), m_check);
    m_sizes->setObjectName(QStringLiteral("chk_linksizes"));
    auto *cg = new QVBoxLayout(m_check);
    cg->addWidget(m_sizes);
    auto *bg = new QGridLayout(baseBox);
    bg->setContentsMargins(0, 0, 0, 0);
    bg->addWidget(m_local, 0, 0);
    bg->addWidget(m_localRoot, 0, 1);
    bg->addWidget(m_web, 1, 0);
    bg->addWidget(m_webOrigin, 1, 1);
    bg->setColumnStretch(1, 1);
    m_originLine = new QCheckBox(QString::fromUtf8("\"Eredeti &hely\" beszúrása az első sorba"), this);
    m_originLine->setObjectName(QStringLiteral("chk_linkorigin"));

    m_pairs = new QListWidget(this);
    m_pairs->setObjectName(QStringLiteral("lst_linkpairs"));
    // Splitting on runs of CR and LF with empty parts skipped gives one item per non-blank line,
    // whether lines end in CRLF or LF.
    const QStringList pairs = QString::fromUtf8(D_TagPropList()).split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                                        Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        auto *item = new QListWidgetItem(QString(pair).replace(QLatin1Char('|'), kPairSeparator), m_pairs);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    auto *saveButton = namedButton(QStringLiteral("btnsave_link"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel_link"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(m_listOnly);
    left->addWidget(m_check);
    left->addWidget(baseBox);
    left->addWidget(m_originLine);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(fieldLabel(QStringLiteral("lbl_linkpairs"), QString::fromUtf8("Ellenőrizendő &tulajdonságok"),
                                m_pairs, this));
    right->addWidget(m_pairs, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    addButtonRow(layout, {saveButton, cancel});

    // "Felderítés" and the check group are alternatives.
    connect(m_listOnly, &QRadioButton::toggled, this, [this](bool on) {
        // Checking the list radio unchecks the group, and unchecking it checks the group; the
        // group's own handler mirrors this. Each pass stops as soon as a setChecked changes
        // nothing.
        if (on)
            m_check->setChecked(false);
        else if (!m_check->isChecked())
            m_check->setChecked(true);
    });
    connect(m_check, &QGroupBox::toggled, this, [this](bool on) { m_listOnly->setChecked(!on); });
    // A double click toggles an item's check state, as a click on its box would.
    connect(m_pairs, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(saveButton, &QPushButton::clicked, this, &LinkCheckPanel::save);
    connect(cancel, &QPushButton::clicked, this, &LinkCheckPanel::cancel);
    setPanelSize(QSize(680, 300));
}

void LinkCheckPanel::prepare()
{
    // The result starts as cancelled each time, so only save can report a mode.
    m_mode = 0;
    // Relative links of a saved page are found beside it; otherwise the
    // program folder is offered.
    const DocEditor *ed = host().documents().active();
    m_localRoot->setText(ed && ed->fileBacked() ? host().documents().HtmlUt() : ProgramDir::path());
    const QString selected = host().core().kijeloltKod();
    m_webOrigin->setText(selected.isEmpty() ? QStringLiteral("http://") : selected);
    m_listOnly->setFocus();
}

bool LinkCheckPanel::localBaseChosen() const
{
    return m_local->isChecked();
}

QStringList LinkCheckPanel::chosenPairs() const
{
    QStringList out;
    for (int i = 0; i < m_pairs->count(); ++i) {
        if (m_pairs->item(i)->checkState() == Qt::Checked)
            out << m_pairs->item(i)->text().replace(kPairSeparator, QStringLiteral("|"));
    }
    return out;
}

void LinkCheckPanel::save()
{
    // The field and radio checked follow the base choice; the radio's text supplies the caption in
    // the empty-field message.
    QLineEdit *field = localBaseChosen() ? m_localRoot : m_webOrigin;
    QRadioButton *choice = localBaseChosen() ? m_local : m_web;
    QString base = field->text();
    if (base.isEmpty()) {
        MsgBox::info(mes(MesFieldValue) + QStringLiteral("\r\n") + fieldCaption(choice->text()));
        field->setFocus();
        return;
    }
    if (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        base.chop(1);
    // With no pair checked, nothing is stored and focus moves to the list.
    if (chosenPairs().isEmpty()) {
        MsgBox::info(mes(MesChooseOne));
        m_pairs->setFocus();
        return;
    }
    // Base and mode are stored only here, after both checks pass; 2 means checking too, 1 listing
    // only.
    m_base = base;
    m_mode = m_check->isChecked() ? 2 : 1;
    host().closeHost();
}

} // namespace kalamo
