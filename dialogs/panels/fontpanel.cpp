/*
 * Builds font markup from a face and size combo box, a colour field, five style check boxes and a
 * text field, with a live preview below. Every input change calls updatePreview, which rebuilds
 * the preview label's font and colours; clicking the preview picks its background. beginInsert
 * restores the remembered choices, while beginModify clears and disables the styles and text.
 * insert builds markup with fontMarkup from fields(), remembers the choices and closes the host.
 * m_nameMarker records a colour set as a name through setColour, and any edit of the colour field
 * clears it.
 */
#include "dialogs/panels/fontpanel.h"

#include "dialogs/elements/elementvalues.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/panels/previewcolours.h"
#include "editing/characters.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeFontPanel(TfBeker &host)
{
    return new FontPanel(host);
}

FontPanel::FontPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pFont"))
{
    setHelpSection(9);
    m_face = new QComboBox(this);
    m_face->setObjectName(QStringLiteral("lst_font1"));
    m_face->addItems(fontFaceList());
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("lst_font2"));
    m_size->addItems(fontSizeList());
    m_colour = new ColourField(1, this);

    // Index 0 is the line-break option and 1 to 4 are bold, italic, underline and strike.
    // fields(), remember and updatePreview all rely on this order.
    const char *const styleNames[5] = {"S&orvégénél a <BR> Tag beszúrása", "&Félkövér", "&Dőlt", "&Aláhúzott",
                                       "Át&húzott"};
    for (int i = 0; i < 5; ++i) {
        m_styles[i] = new QCheckBox(QString::fromUtf8(styleNames[i]), this);
        m_styles[i]->setObjectName(QStringLiteral("chk_font%1").arg(i + 1));
        connect(m_styles[i], &QCheckBox::toggled, this, &FontPanel::updatePreview);
    }
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("edt_font1"));
    m_text->setTabChangesFocus(true);

    m_previewGroup = new QGroupBox(QStringLiteral("Előnézet (kattintás: háttérszín)"), this);
    m_previewGroup->setObjectName(QStringLiteral("grp_fontpreview"));
    m_preview = new QLabel(m_previewGroup);
    m_preview->setObjectName(QStringLiteral("lbl_fontpreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumHeight(64);
    m_preview->setAutoFillBackground(true);
    m_preview->setWordWrap(true);
    auto *pv = new QVBoxLayout(m_previewGroup);
    pv->addWidget(m_preview);
    m_previewGroup->installEventFilter(this);
    m_preview->installEventFilter(this);

    auto *insertButton = namedButton(QStringLiteral("btninsert01"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel01"), this);
    connect(insertButton, &QPushButton::clicked, this, &FontPanel::insert);
    connect(cancel, &QPushButton::clicked, this, &FontPanel::cancel);

    auto *grid = new QGridLayout;
    grid->addWidget(fieldLabel(QStringLiteral("lbl_font1"), QStringLiteral("Betű&típus:"), m_face, this), 0, 0);
    grid->addWidget(m_face, 0, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_font2"), QStringLiteral("&Méret:"), m_size, this), 1, 0);
    grid->addWidget(m_size, 1, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("lbl_font3"), QStringLiteral("Betű&szín:"), m_colour, this), 2, 0);
    grid->addWidget(m_colour, 2, 1);
    grid->addWidget(m_colour->button(), 2, 2);
    grid->setColumnStretch(1, 1);

    auto *styles = new QGroupBox(QStringLiteral("Stílus"), this);
    styles->setObjectName(QStringLiteral("grp_font1"));
    auto *sl = new QGridLayout(styles);
    // The layout and tab order show the style boxes first and the line-break box last, unlike the
    // array order.
    sl->addWidget(m_styles[1], 0, 0);
    sl->addWidget(m_styles[2], 0, 1);
    sl->addWidget(m_styles[3], 1, 0);
    sl->addWidget(m_styles[4], 1, 1);
    sl->addWidget(m_styles[0], 2, 0, 1, 2);

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(styles);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fieldLabel(QStringLiteral("lbl_font4"), QStringLiteral("Szö&veg:"), m_text, this));
    layout->addWidget(m_text, 1);
    layout->addWidget(m_previewGroup);
    addButtonRow(layout, {insertButton, cancel});

    setTabOrder(m_face, m_size);
    setTabOrder(m_size, m_colour);
    setTabOrder(m_colour, m_colour->button());
    setTabOrder(m_colour->button(), m_styles[1]);
    setTabOrder(m_styles[1], m_styles[2]);
    setTabOrder(m_styles[2], m_styles[3]);
    setTabOrder(m_styles[3], m_styles[4]);
    setTabOrder(m_styles[4], m_styles[0]);
    setTabOrder(m_styles[0], m_text);
    setTabOrder(m_text, insertButton);
    setTabOrder(insertButton, cancel);

    connect(m_face, &QComboBox::currentIndexChanged, this, &FontPanel::updatePreview);
    connect(m_size, &QComboBox::currentIndexChanged, this, &FontPanel::updatePreview);
    // Any change to the colour text, typed or set, clears the name marker. This is why setColour
    // writes the text before setting the marker.
    connect(m_colour, &QLineEdit::textChanged, this, [this] {
        m_nameMarker = false;
        updatePreview();
    });
    connect(m_text, &QPlainTextEdit::textChanged, this, &FontPanel::updatePreview);
    setPanelSize(QSize(520, 430));
    // Runs insert setup once so the fields start with the remembered values rather than blank.
    beginInsert(QString());
}

void FontPanel::beginInsert(const QString &selection)
{
    m_modify = false;
    m_faceMarker = false;
    m_nameMarker = false;
    // selectFace and selectSize fall back to the last list item when the remembered value is not
    // found.
    selectFace(m_remembered.face);
    selectSize(m_remembered.size);
    m_colour->setText(m_remembered.colour);
    for (int i = 0; i < 5; ++i) {
        m_styles[i]->setEnabled(true);
        m_styles[i]->setChecked(m_remembered.styles[i]);
    }
    m_text->setEnabled(true);
    m_text->setPlainText(selection);
    updatePreview();
}

void FontPanel::beginModify()
{
    m_modify = true;
    m_faceMarker = false;
    m_nameMarker = false;
    // The boxes are unchecked before being disabled, so in modify mode fields() reports all styles
    // as false.
    for (QCheckBox *b : m_styles) {
        b->setChecked(false);
        b->setEnabled(false);
    }
    m_text->clear();
    m_text->setEnabled(false);
    updatePreview();
}

void FontPanel::putFaceOnTop(const QString &face)
{
    // When item 0 is not "Arial" it is treated as an earlier top entry and removed, so repeated
    // calls replace the top entry instead of stacking. For a list starting "Arial", "Verdana" goes
    // on top; the next call removes "Verdana" before adding its own face.
    if (m_face->count() > 0 && m_face->itemText(0) != QLatin1String("Arial"))
        m_face->removeItem(0);
    m_face->insertItem(0, face);
    m_face->setCurrentIndex(0);
}

void FontPanel::selectFace(const QString &face)
{
    const int i = m_face->findText(face, Qt::MatchFixedString);
    // MatchFixedString compares without regard to case, so "arial" finds "Arial".
    m_face->setCurrentIndex(i >= 0 ? i : m_face->count() - 1);
}

void FontPanel::putSizeOnTop(const QString &size)
{
    // The same top-entry rule as for faces, with "1" as the item that is kept.
    if (m_size->count() > 0 && m_size->itemText(0) != QLatin1String("1"))
        m_size->removeItem(0);
    m_size->insertItem(0, size);
    m_size->setCurrentIndex(0);
}

void FontPanel::selectSize(const QString &size)
{
    const int i = m_size->findText(size, Qt::MatchFixedString);
    m_size->setCurrentIndex(i >= 0 ? i : m_size->count() - 1);
}

void FontPanel::setColour(const QString &colour, bool isName)
{
    m_colour->setText(colour);
    // The marker is set after the text because the textChanged handler clears it.
    m_nameMarker = isName;
}

FontFields FontPanel::fields() const
{
    FontFields f;
    f.face = m_face->currentText();
    f.size = m_size->currentText();
    f.colour = m_colour->text();
    f.colourIsName = m_nameMarker;
    f.lineBreaks = m_styles[0]->isChecked();
    f.bold = m_styles[1]->isChecked();
    f.italic = m_styles[2]->isChecked();
    f.underline = m_styles[3]->isChecked();
    f.strike = m_styles[4]->isChecked();
    f.text = m_text->toPlainText();
    // modify is true in modify mode and also whenever the text field is disabled.
    f.modify = m_modify || !m_text->isEnabled();
    return f;
}

void FontPanel::insert()
{
    const Markup m = fontMarkup(fields());
    // The choices are remembered only after the markup is built from the current fields.
    remember();
    host().closeWith(m.text, m.back);
}

void FontPanel::remember()
{
    m_remembered.face = m_face->currentText();
    m_remembered.size = m_size->currentText();
    m_remembered.colour = m_colour->text();
    // Face, size and colour are always remembered. Styles are remembered only in insert mode,
    // because modify mode has them cleared.
    if (!m_modify)
        for (int i = 0; i < 5; ++i)
            m_remembered.styles[i] = m_styles[i]->isChecked();
}

void FontPanel::prepare()
{
    m_face->setFocus();
    updatePreview();
}

bool FontPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the group or the label opens a colour dialog. The event is consumed even when the
    // dialog is cancelled, which keeps the old background.
    if ((watched == m_previewGroup || watched == m_preview) && event->type() == QEvent::MouseButtonRelease) {
        const QColor c = QColorDialog::getColor(m_previewBackground, this);
        if (c.isValid()) {
            m_previewBackground = c;
            updatePreview();
        }
        return true;
    }
    return HostPanel::eventFilter(watched, event);
}

void FontPanel::updatePreview()
{
    // Maps the font sizes 1 to 7 to point sizes. For example, size "3" is shown at 13 pt.
    static const int points[7] = {7, 10, 13, 14, 17, 24, 36};
    const QString size = m_size->currentText();
    bool numeric = false;
    const int n = size.toInt(&numeric);
    // "+2".toInt() also succeeds, so the relative test is needed to keep signed sizes out of the
    // table. Signed sizes hide the preview altogether.
    const bool relative = size.startsWith(QLatin1Char('+')) || size.startsWith(QLatin1Char('-'));
    m_preview->setVisible(!relative);
    // The preview starts from the panel's own font, so an empty face or an unmapped size keeps the
    // panel defaults.
    QFont f = font();
    if (!m_face->currentText().trimmed().isEmpty())
        f.setFamily(m_face->currentText());
    if (numeric && !relative && n >= 1 && n <= 7)
        f.setPointSize(points[n - 1]);
    f.setBold(m_styles[1]->isChecked());
    f.setItalic(m_styles[2]->isChecked());
    f.setUnderline(m_styles[3]->isChecked());
    f.setStrikeOut(m_styles[4]->isChecked());
    m_preview->setFont(f);
    // A colour code that colourOfCode parses comes first. Otherwise a name that AngolSzin accepts
    // is lowercased and given to QColor, and anything else gives black.
    const std::optional<QColor> c = colourOfCode(m_colour->text());
    QColor text = c.value_or(QColor(Qt::black));
    if (!c && AngolSzin(m_colour->text()))
        text = QColor(m_colour->text().toLower());
    showInColours(m_preview, text, m_previewBackground);
    const QString t = m_text->toPlainText();
    // Empty text shows the face name instead. Longer text is cut to its first 200 characters.
    m_preview->setText(t.isEmpty() ? m_face->currentText() : t.left(200));
}

} // namespace kalamo
