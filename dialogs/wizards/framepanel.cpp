/*
 * Runs a three-page wizard that writes a frameset page. Page 1 takes the name, the site and one of
 * eight layouts. Page 2 takes the sizes, documents and frame names for parts A-C, and the C
 * widgets are shown only for three-part layouts. Page 3 covers the border, scrolling and no-frames
 * text. frameLayoutPicture draws each layout from the fractional rectangles in layoutParts, both
 * on the layout buttons and on page 2. next() will not leave page 1 until a layout is chosen and
 * leaveFirstPage() has set m_target. fields() feeds framesetLines for both test() and create(),
 * and prepare() clears the layout choice and disables next each time the panel is shown.
 */
#include "dialogs/wizards/framepanel.h"

#include "core/documentmanager.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/panels/sitefiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {
const QString kSiteLabel = QStringLiteral("Létrehozás ezen a webhelyen:");
const QString kNameLabel = QStringLiteral("Állománynév.kiterjesztés:");

// rect is given in fractions (0..1) of the picture area; letter is drawn in its centre.
struct Part
{
    QRectF rect;
    char letter;
};

// Layouts 1 and 2 have two parts, and layouts 3-8 have three; any other number gives an empty list
// and a blank picture. For example, layout 5 is a full-width top half over a bottom half split
// into B and C.
QList<Part> layoutParts(int layout)
{
    const qreal h = 0.5, t = 1.0 / 3;
    switch (layout) {
    case 1: return {{{0, 0, h, 1}, 'A'}, {{h, 0, h, 1}, 'B'}};
    case 2: return {{{0, 0, 1, h}, 'A'}, {{0, h, 1, h}, 'B'}};
    case 3: return {{{0, 0, t, 1}, 'A'}, {{t, 0, t, 1}, 'B'}, {{2 * t, 0, t, 1}, 'C'}};
    case 4: return {{{0, 0, 1, t}, 'A'}, {{0, t, 1, t}, 'B'}, {{0, 2 * t, 1, t}, 'C'}};
    case 5: return {{{0, 0, 1, h}, 'A'}, {{0, h, h, h}, 'B'}, {{h, h, h, h}, 'C'}};
    case 6: return {{{0, 0, h, h}, 'A'}, {{0, h, h, h}, 'B'}, {{h, 0, h, 1}, 'C'}};
    case 7: return {{{0, 0, h, h}, 'A'}, {{h, 0, h, h}, 'B'}, {{0, h, 1, h}, 'C'}};
    case 8: return {{{0, 0, h, 1}, 'A'}, {{h, 0, h, h}, 'B'}, {{h, h, h, h}, 'C'}};
    default: return {};
    }
}
} // namespace

QPixmap frameLayoutPicture(int layout, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    f.setBold(true);
    // The letter height is a quarter of the picture height, at least 8 px. A 72 px picture gives
    // 18 px.
    f.setPixelSize(qMax(8, size.height() / 4));
    p.setFont(f);
    // A 1 px margin keeps the outer outlines inside the pixmap.
    const QRectF area(1, 1, size.width() - 2, size.height() - 2);
    for (const Part &part : layoutParts(layout)) {
        // The fractions are scaled into the area. At 96x72 the area is 94x70 at (1,1), so part B
        // of layout 1 starts at x = 1 + 0.5·94 = 48 and is 47 wide.
        const QRectF r(area.x() + part.rect.x() * area.width(), area.y() + part.rect.y() * area.height(),
                       part.rect.width() * area.width(), part.rect.height() * area.height());
        // The fill is inset by 1 px, and the outline by half a pixel, so the 1 px pen lands on
        // whole pixels inside each part.
        p.fillRect(r.adjusted(1, 1, -1, -1), QColor(0xE8, 0xEE, 0xF8));
        p.setPen(QPen(Qt::darkBlue, 1));
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.drawText(r, Qt::AlignCenter, QString(QLatin1Char(part.letter)));
    }
    return pm;
}

HostPanel *makeFramePanel(TfBeker &host)
{
    return new FramePanel(host);
}

FramePanel::FramePanel(TfBeker &host)
    : WizardPanel(host, QStringLiteral("pKeretTunder"), QStringLiteral("lstfrm1"))
{
    m_pages = new QStackedWidget(this);

    // Page 1: place, name and layout.
    auto *p1 = new QWidget(m_pages);
    // The name starts with only the extension, so the user types the base name in front of it.
    m_name = new QLineEdit(QStringLiteral(".htm"), p1);
    m_name->setObjectName(QStringLiteral("edtfrm1"));
    siteList()->setParent(p1);
    auto *g1 = new QGridLayout(p1);
    g1->addWidget(fieldLabel(QStringLiteral("lblfrm1"), QStringLiteral("&") + kSiteLabel, siteList(), p1), 0, 0);
    g1->addWidget(siteList(), 0, 1);
    g1->addWidget(fieldLabel(QStringLiteral("lblfrm2"), QStringLiteral("Állomány&név.kiterjesztés:"), m_name, p1), 1, 0);
    g1->addWidget(m_name, 1, 1);
    auto *intro = new QLabel(QStringLiteral("Először add meg a leendő keretlap dokumentumod nevét, majd \n"
                                            "válassz kattintással a lent található elhelyezési sablonok közül. \n"
                                            "Az \"A\", \"B\" és \"C\" jelölés egy-egy webdokumentumot jelent."),
                             p1);
    g1->addWidget(intro, 2, 0, 1, 2);
    auto *pictures = new QGridLayout;
    // There are eight buttons, four per row. Being auto-exclusive, at most one is checked, and a
    // click passes its 1-based number to chooseLayout.
    for (int i = 0; i < 8; ++i) {
        m_layouts[i] = new QToolButton(p1);
        m_layouts[i]->setObjectName(QStringLiteral("imgfrm%1").arg(i + 1));
        m_layouts[i]->setCheckable(true);
        m_layouts[i]->setAutoExclusive(true);
        m_layouts[i]->setIcon(QIcon(frameLayoutPicture(i + 1)));
        m_layouts[i]->setIconSize(QSize(64, 48));
        m_layouts[i]->setToolTip(QStringLiteral("%1. elrendezés").arg(i + 1));
        pictures->addWidget(m_layouts[i], i / 4, i % 4);
        connect(m_layouts[i], &QToolButton::clicked, this, [this, i] { chooseLayout(i + 1); });
    }
    g1->addLayout(pictures, 3, 0, 1, 2);
    g1->setColumnStretch(1, 1);
    g1->setRowStretch(4, 1);
    m_pages->addWidget(p1);

    // Page 2: sizes and documents.
    auto *p2 = new QWidget(m_pages);
    m_picture = new QLabel(p2);
    auto *sizes = new QGroupBox(QStringLiteral("Méretek megadása"), p2);
    auto *sg = new QHBoxLayout(sizes);
    const char *const sizeNames[3] = {"edt_frm1", "edt_frm2", "edt_frm3"};
    for (int i = 0; i < 3; ++i) {
        m_sizes[i] = new QLineEdit(QStringLiteral("50"), sizes);
        m_sizes[i]->setObjectName(QString::fromLatin1(sizeNames[i]));
        m_sizes[i]->setMaximumWidth(60);
        makeNumberField(m_sizes[i], 0, true);
        auto *label = fieldLabel(QStringLiteral("lbl_frmsize%1").arg(i + 1), QStringLiteral("&%1:").arg(QChar(u'A' + i)),
                                 m_sizes[i], sizes);
        sg->addWidget(label);
        sg->addWidget(m_sizes[i]);
        // The C size label and field are kept in m_cRow so leaveFirstPage can show or hide them.
        if (i == 2) {
            m_cRow[0] = label;
            m_cRow[1] = m_sizes[i];
        }
    }
    m_unit = new QComboBox(sizes);
    m_unit->setObjectName(QStringLiteral("lstfrm2"));
    m_unit->addItems({QStringLiteral("%"), QStringLiteral("pt")});
    sg->addWidget(fieldLabel(QStringLiteral("lbl_frmunit"), QStringLiteral("&Mértékegység"), m_unit, sizes));
    sg->addWidget(m_unit);
    sg->addStretch();
    auto *docs = new QGroupBox(QStringLiteral("A keretekben megjelenő dokumentumok"), p2);
    auto *dg = new QGridLayout(docs);
    const char *const docNames[3] = {"lstfrm3", "lstfrm4", "lstfrm5"};
    const char *const frameNames[3] = {"edt_frm4", "edtfrm2", "edtfrm3"};
    // cWidgets gathers the C document row; its widgets are tagged with the cPart property below.
    QWidget *cWidgets[4] = {};
    for (int i = 0; i < 3; ++i) {
        m_docs[i] = new QComboBox(docs);
        m_docs[i]->setObjectName(QString::fromLatin1(docNames[i]));
        m_docs[i]->setEditable(true);
        m_docs[i]->setMinimumContentsLength(24);
        auto *browseButton = new QPushButton(QStringLiteral("..."), docs);
        browseButton->setObjectName(QStringLiteral("btnfrm%1").arg(i + 1));
        browseButton->setToolTip(QStringLiteral("Tallózás"));
        connect(browseButton, &QPushButton::clicked, this, [this, i] { browse(i); });
        m_names[i] = new QLineEdit(docs);
        m_names[i]->setObjectName(QString::fromLatin1(frameNames[i]));
        m_names[i]->setToolTip(
            QStringLiteral("A <Frame> \"Name\" értéke. Ajánlatos megadni, ha a keretekre hivatkozni szeretnénk pl. JavaScript-ből"));
        m_names[i]->setMaximumWidth(120);
        auto *label = new QLabel(QStringLiteral("%1:").arg(QChar(u'A' + i)), docs);
        auto *nameLabel = new QLabel(QStringLiteral("Név:"), docs);
        dg->addWidget(label, i, 0);
        dg->addWidget(m_docs[i], i, 1);
        dg->addWidget(browseButton, i, 2);
        dg->addWidget(nameLabel, i, 3);
        dg->addWidget(m_names[i], i, 4);
        if (i == 2) {
            cWidgets[0] = label;
            cWidgets[1] = m_docs[i];
            cWidgets[2] = browseButton;
            cWidgets[3] = nameLabel;
        }
    }
    dg->setColumnStretch(1, 1);
    auto *v2 = new QVBoxLayout(p2);
    auto *top2 = new QHBoxLayout;
    top2->addWidget(m_picture);
    top2->addWidget(sizes, 1);
    v2->addLayout(top2);
    v2->addWidget(docs);
    v2->addStretch();
    m_pages->addWidget(p2);
    // The C row's widgets follow the layout too.
    for (QWidget *w : cWidgets)
        w->setProperty("cPart", true);
    // The C frame name field is tagged separately, because it is not in cWidgets.
    m_names[2]->setProperty("cPart", true);

    // Page 3: appearance.
    auto *p3 = new QWidget(m_pages);
    m_resizable = new QCheckBox(QStringLiteral("A keretek átméret&ezhetőek"), p3);
    m_resizable->setObjectName(QStringLiteral("chk_frm1"));
    m_borderLine = new QCheckBox(QStringLiteral("Keretelválasztó &vonal látszik"), p3);
    m_borderLine->setObjectName(QStringLiteral("chk_frm2"));
    m_borderLine->setChecked(true);
    m_lineColourOn = new QCheckBox(QStringLiteral("Vonal&szín:"), p3);
    m_lineColourOn->setObjectName(QStringLiteral("chk_frm3"));
    m_lineColour = new ColourField(11, p3);
    m_scrolling = new QComboBox(p3);
    m_scrolling->setObjectName(QStringLiteral("lst_frm1"));
    m_scrolling->addItems({QStringLiteral("Auto"), QStringLiteral("No")});
    m_noframes = new QGroupBox(QStringLiteral("Információ, ha a böngésző nem kezeli a kereteket"), p3);
    m_noframes->setCheckable(true);
    m_noframes->setChecked(true);
    m_noframesText = new QPlainTextEdit(m_noframes);
    m_noframesText->setObjectName(QStringLiteral("memo_frm2"));
    // The default text's CRLF breaks are turned into LF for the plain text editor.
    m_noframesText->setPlainText(defaultNoframesText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    (new QVBoxLayout(m_noframes))->addWidget(m_noframesText);
    auto *g3 = new QGridLayout(p3);
    g3->addWidget(m_resizable, 0, 0, 1, 3);
    g3->addWidget(m_borderLine, 1, 0, 1, 3);
    g3->addWidget(m_lineColourOn, 2, 0);
    g3->addWidget(m_lineColour, 2, 1);
    g3->addWidget(m_lineColour->button(), 2, 2);
    g3->addWidget(fieldLabel(QStringLiteral("lbl_frmscroll"), QStringLiteral("Az oldalak &görgetése:"), m_scrolling, p3), 3, 0);
    g3->addWidget(m_scrolling, 3, 1);
    g3->addWidget(m_noframes, 4, 0, 1, 4);
    g3->setColumnStretch(3, 1);
    m_pages->addWidget(p3);
    // The line colour controls follow the border-line box; refreshColourControls also runs in
    // prepare().
    connect(m_borderLine, &QCheckBox::toggled, this, &FramePanel::refreshColourControls);

    m_test = namedButton(QStringLiteral("btnfrmtest"), this, QStringLiteral("&Teszt"));
    m_back = namedButton(QStringLiteral("btnfrmback"), this, QStringLiteral("< &Vissza"));
    m_next = namedButton(QStringLiteral("btnfrmnext"), this, QStringLiteral("&Következő >"));
    auto *cancelButton = namedButton(QStringLiteral("btncancel_frm"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    addButtonRow(layout, {m_test, m_back, m_next, cancelButton});
    connect(m_test, &QPushButton::clicked, this, &FramePanel::test);
    connect(m_back, &QPushButton::clicked, this, &FramePanel::back);
    connect(m_next, &QPushButton::clicked, this, &FramePanel::next);
    connect(cancelButton, &QPushButton::clicked, this, &FramePanel::cancel);
    setPanelSize(QSize(560, 420));
}

int FramePanel::page() const
{
    return m_pages->currentIndex() + 1;
}

void FramePanel::chooseLayout(int layout)
{
    // Numbers outside 1..8 are ignored. A valid choice checks its button and enables next.
    if (layout < 1 || layout > 8)
        return;
    m_layout = layout;
    m_layouts[layout - 1]->setChecked(true);
    m_next->setEnabled(true);
}

void FramePanel::refreshColourControls()
{
    const bool on = m_borderLine->isChecked();
    m_lineColourOn->setEnabled(on);
    m_lineColour->setEnabled(on);
    m_lineColour->button()->setEnabled(on);
}

void FramePanel::showPage(int page)
{
    m_pages->setCurrentIndex(page - 1);
    m_back->setEnabled(page > 1);
    m_test->setVisible(page == 3);
    m_next->setText(page == 3 ? QStringLiteral("Kés&zít") : QStringLiteral("&Következő >"));
}

FrameFields FramePanel::fields() const
{
    FrameFields f;
    f.layout = m_layout;
    for (int i = 0; i < 3; ++i) {
        f.sizes[i] = m_sizes[i]->text();
        f.documents[i] = m_docs[i]->currentText();
        f.names[i] = m_names[i]->text();
    }
    f.unit = m_unit->currentText();
    f.resizable = m_resizable->isChecked();
    f.borderLine = m_borderLine->isChecked();
    // A checked colour box counts only while it is enabled, that is, while the border line is on.
    f.lineColourOn = m_lineColourOn->isChecked() && m_lineColourOn->isEnabled();
    f.lineColour = m_lineColour->text();
    f.scrolling = m_scrolling->currentText();
    f.noframesOn = m_noframes->isChecked();
    f.noframesText = m_noframesText->toPlainText();
    return f;
}

bool FramePanel::leaveFirstPage()
{
    const QString folder = siteFolder();
    // Like the download wizard, the name is checked before the site. The site folder is then
    // created if needed, and a failure stops the move to page 2.
    if (m_name->text().isEmpty() || wizardTargetPath(folder.isEmpty() ? projectsFolder() : folder, m_name->text()).isEmpty()) {
        MsgBox::info(mes(MesFieldValue) + QStringLiteral("\r\n") + kNameLabel);
        m_name->setFocus();
        return false;
    }
    if (folder.isEmpty()) {
        MsgBox::info(mes(MesFieldValue) + QStringLiteral("\r\n") + kSiteLabel);
        siteList()->setFocus();
        return false;
    }
    if (!QDir().mkpath(folder)) {
        MsgBox::error(mes(MesFailed));
        return false;
    }
    m_target = checkedTarget(m_name->text());
    if (m_target.isEmpty())
        return false;
    // Page 2 shows the chosen layout at a larger 96x72.
    m_picture->setPixmap(frameLayoutPicture(m_layout, QSize(96, 72)));
    // Layouts 3-8 have a C part, so only they show the C widgets.
    const bool c = m_layout >= 3;
    // Every descendant of page 2 with cPart set is shown or hidden together.
    for (QWidget *w : m_pages->widget(1)->findChildren<QWidget *>())
        if (w->property("cPart").toBool())
            w->setVisible(c);
    m_cRow[0]->setVisible(c);
    m_cRow[1]->setVisible(c);
    // The documents offered: the recently opened files, relative to the site.
    if (m_docs[0]->currentText().isEmpty()) {
        QStringList recent;
        for (const QString &r : Settings::instance().recentFiles)
            recent << QDir(folder).relativeFilePath(r);
        for (QComboBox *box : m_docs) {
            if (box->currentText().isEmpty()) {
                box->clear();
                box->addItems(recent);
                box->setCurrentIndex(-1);
            }
        }
    }
    return true;
}

void FramePanel::next()
{
    switch (page()) {
    case 1:
        // m_layout stays 0 until a layout button is clicked, so next cannot leave page 1 before
        // that.
        if (m_layout == 0 || !leaveFirstPage())
            return;
        showPage(2);
        m_sizes[0]->setFocus();
        break;
    case 2:
        showPage(3);
        break;
    default:
        create();
        break;
    }
}

void FramePanel::back()
{
    if (page() > 1)
        showPage(page() - 1);
}

void FramePanel::test()
{
    const QString folder = siteFolder();
    if (folder.isEmpty())
        return;
    // The preview uses the same fields and builder as create(), but writes nothing.
    showTest(pageText(framesetLines(fields(), folder)));
}

void FramePanel::create()
{
    // Built anew from the fields as they are now.
    const QString folder = siteFolder();
    // The site folder and m_target both come from passing page 1; without them nothing is written.
    if (folder.isEmpty() || m_target.isEmpty())
        return;
    // A target already open as a document is not overwritten; checkedTarget is asked again, and an
    // empty answer aborts.
    if (host().documents().BevanToltve(m_target) >= 0) {
        m_target = checkedTarget(m_name->text());
        if (m_target.isEmpty())
            return;
    }
    if (!writePage(m_target, pageText(framesetLines(fields(), folder))))
        return;
    finish(m_target);
}

void FramePanel::browse(int part)
{
    const QString folder = siteFolder();
    FileChooserRequest r;
    r.title = QStringLiteral("Megnyitás");
    const QString current = m_docs[part]->currentText();
    const QFileInfo fi(QDir(folder).filePath(current));
    // The chooser starts in the folder of the current document if it exists, and in the site
    // folder otherwise.
    r.startDir = !current.isEmpty() && fi.exists() ? fi.absolutePath() : folder;
    r.filters = {fileFilter(QStringLiteral("Webdokumentum (.html, .htm )"), QStringLiteral("*.html *.htm")),
                 fileFilter(fmt(egy(EgyAllFiles), {QStringLiteral(" (*.*)")}), QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    if (!c || c->files.isEmpty())
        return;
    const QString rel = QDir(folder).relativeFilePath(c->files.first());
    // The relative path is added to the combo only if it is not there yet, and then selected.
    if (m_docs[part]->findText(rel) < 0)
        m_docs[part]->addItem(rel);
    m_docs[part]->setCurrentText(rel);
}

void FramePanel::prepare()
{
    showPage(1);
    m_name->setFocus();
    m_unit->setCurrentIndex(0);
    // No layout chosen yet: the next button waits for a click on one.
    m_layout = 0;
    // Qt will not uncheck the checked button of an auto-exclusive group, so exclusivity is turned
    // off while it is cleared.
    for (QToolButton *b : m_layouts) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    // Next stays disabled until chooseLayout enables it.
    m_next->setEnabled(false);
    refreshColourControls();
}

} // namespace kalamo
