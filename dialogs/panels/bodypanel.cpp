/*
 * Builds the body tag panel on top of BodyGroups and keeps its own pointers to the shared widgets.
 * fill loads an existing body tag's attributes into the fields. modify checks the margins and
 * passes bodyMarkup of the fields to the host. testPage writes a sample page with the same
 * attributes and opens it, so the colours can be seen before inserting.
 */
#include "dialogs/panels/bodypanel.h"

#include "core/docfile.h"
#include "core/htmlescape.h"
#include "core/documentmanager.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/bodygroups.h"
#include "dialogs/panels/panelkit.h"
#include "editing/characters.h"
#include "varnel/varnel.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// Drops one leading '#', so #FF0000 fills a field as FF0000; text without it is kept as is.
QString withoutHash(const QString &c)
{
    return c.startsWith(QLatin1Char('#')) ? c.mid(1) : c;
}
} // namespace

HostPanel *makeBodyPanel(TfBeker &host)
{
    return new BodyPanel(host);
}

BodyPanel::BodyPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pBody"))
{
    // The group widgets are copied into this panel's members so the code below reads them
    // directly; m_groups still holds the enable logic.
    m_groups = new BodyGroups(this, 1);
    m_colours = m_groups->colourGroup;
    m_marginGroup = m_groups->marginGroup;
    m_colourChoice = m_groups->colourChoice;
    m_imageChoice = m_groups->imageChoice;
    m_fixed = m_groups->fixed;
    m_scroll = m_groups->scroll;
    for (int i = 0; i < 5; ++i)
        m_c[i] = m_groups->colours[i];
    m_image = m_groups->image;
    m_other = m_groups->other;
    for (int i = 0; i < 4; ++i)
        m_margins[i] = m_groups->margins[i];
    QPushButton *imageButton = m_groups->imageButton;

    auto *test = namedButton(QStringLiteral("btn_newtest"), this, words(48)); // "Tesztnézet"
    test->setText(QStringLiteral("&Tesztnézet"));
    auto *modifyButton = namedButton(QStringLiteral("btn_bodymodify"), this, QStringLiteral("&Módosít"));
    auto *cancel = namedButton(QStringLiteral("btncancel_body"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_colours);
    layout->addWidget(m_marginGroup);
    layout->addStretch();
    addButtonRow(layout, {test, modifyButton, cancel});

    // Tab order follows the layout: the background rows, the colour pairs row by row, the margins,
    // then the buttons, with each widget chained to the next.
    QWidget *order[] = {m_colourChoice, m_c[0], m_imageChoice, m_image, imageButton, m_fixed, m_scroll,
                        m_c[1],         m_c[2], m_c[3],        m_c[4],  m_other,     m_margins[0], m_margins[1],
                        m_margins[2],   m_margins[3], test,        modifyButton, cancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(imageButton, &QPushButton::clicked, this, &BodyPanel::browseImage);
    connect(test, &QPushButton::clicked, this, &BodyPanel::testPage);
    connect(modifyButton, &QPushButton::clicked, this, &BodyPanel::modify);
    connect(cancel, &QPushButton::clicked, this, &BodyPanel::cancel);
    refreshEnabled();
    setPanelSize(QSize(640, 300));
}

// Maps the numbers 2 to 6 given to the colour fields back to m_c; colour(2) is the background
// field and any other number, such as 7, gives nullptr.
ColourField *BodyPanel::colour(int number) const
{
    return number >= 2 && number <= 6 ? m_c[number - 2] : nullptr;
}

void BodyPanel::refreshEnabled()
{
    m_groups->refreshEnabled();
}

void BodyPanel::fill(const QHash<QString, QString> &v)
{
    // A non-empty background attribute picks the picture choice, otherwise the colour;
    // bgproperties equal to fixed in any letter case picks Fix, and any other value picks Görgő.
    const QString background = v.value(QStringLiteral("background"));
    (background.isEmpty() ? m_colourChoice : m_imageChoice)->setChecked(true);
    m_c[0]->setText(withoutHash(v.value(QStringLiteral("bgcolor"))));
    m_image->setText(background);
    (v.value(QStringLiteral("bgproperties")).compare(QLatin1String("fixed"), Qt::CaseInsensitive) == 0 ? m_fixed : m_scroll)
        ->setChecked(true);
    m_c[1]->setText(withoutHash(v.value(QStringLiteral("text"))));
    m_c[2]->setText(withoutHash(v.value(QStringLiteral("link"))));
    m_c[3]->setText(withoutHash(v.value(QStringLiteral("alink"))));
    m_c[4]->setText(withoutHash(v.value(QStringLiteral("vlink"))));
    m_margins[0]->setText(v.value(QStringLiteral("leftmargin")));
    m_margins[1]->setText(v.value(QStringLiteral("topmargin")));
    m_margins[2]->setText(v.value(QStringLiteral("rightmargin")));
    m_margins[3]->setText(v.value(QStringLiteral("bottommargin")));
    // The panel has no field of its own for onload: it goes to "Egyéb:".
    const QString onload = v.value(QStringLiteral("onload"));
    // For example, an onload of go() becomes onLoad="go()", with the value escaped for an
    // attribute.
    m_other->setText(onload.isEmpty() ? QString() : QStringLiteral("onLoad=\"") + htmlAttribute(onload) + QLatin1Char('"'));
    refreshEnabled();
}

BodyFields BodyPanel::fields() const
{
    return m_groups->fields();
}

void BodyPanel::modify()
{
    // Margins may be empty or signed whole numbers, so -5 and an empty field pass. A value such as
    // 5px or 1.5 stops the insert with a message, and focus goes to the first margin, whichever
    // field failed.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    for (QLineEdit *m : m_margins) {
        if (!m->text().isEmpty() && !integer.match(m->text()).hasMatch()) {
            MsgBox::info(fmt(QStringLiteral("Egy, vagy több megadott margóméret nem érvényes.%sKérem javítani."),
                             {QStringLiteral("\r\n")}));
            m_margins[0]->setFocus();
            return;
        }
    }
    const Markup m = bodyMarkup(fields());
    host().closeWith(m.text, m.back);
}

QString BodyPanel::testPageText() const
{
    const QString home = QString::fromUtf8(D_ProgramWebPage(nullptr));
    const QString sample =
        fmt(QStringLiteral("Ez itt egy sima, formázatlan szöveg színe.%sÉn egy hivatkozás(link) vagyok, ha "
                           "rámkattintasz a színem megváltozik, mert már \"meglátogatott\" leszek!"),
            {QStringLiteral("<BR><BR><A Href=\"") + htmlAttribute(home) + QStringLiteral("\" Target=\"Blank\">")})
        + QStringLiteral("</A>");
    // The body attributes go into the BODY tag around a plain sentence and a link, so both text
    // and link colours show; lines are joined with CRLF and end with one.
    const QStringList lines = {
        QStringLiteral("<HTML>"),
        QStringLiteral(" <HEAD>"),
        QStringLiteral("  <META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; Charset=utf-8\">"),
        QStringLiteral("  <META Name=\"Generator\" Content=\"HTML-Kalamo\"> <!-- ") + home + QStringLiteral(" -->"),
        QStringLiteral(" </HEAD>"),
        QStringLiteral(" <BODY") + bodyAttributes(fields()) + QLatin1Char('>'),
        sample,
        QStringLiteral(" </BODY>"),
        QStringLiteral("</HTML>"),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void BodyPanel::testPage()
{
    // The name comes from the options, and a blank one falls back to tmp.html; the file goes in
    // the folder HtmlUt returns.
    QString name = Settings::instance().options().OKS(OptTempFile);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("tmp.html");
    const QString path = QFileInfo(host().documents().HtmlUt() + name).absoluteFilePath();
    // A file of that name that the program did not write is not overwritten unasked.
    if (QFileInfo::exists(path) && !host().previewFiles().contains(path)) {
        if (MsgBox::question(mes(99) + QStringLiteral("\r\n") + path) != MsgBox::Yes)
            return;
    }
    QString error;
    // Written as UTF-8 to match the charset the page declares; on failure the error is shown and
    // nothing is opened.
    if (!writeFileAtomically(path, testPageText().toUtf8(), &error)) {
        MsgBox::error(error);
        return;
    }
    // Recording the path lets later test views overwrite this file without asking.
    host().addPreviewFile(path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void BodyPanel::browseImage()
{
    FileChooserRequest r;
    r.title = QStringLiteral("Háttérkép kiválasztása");
    const QString current = m_image->text();
    const QString docFolder = host().documents().HtmlUt();
    // The chooser starts in the current image's folder, resolved through FajlFizikaihely, or in
    // HtmlUt's folder when the field is empty.
    r.startDir = current.isEmpty() ? docFolder : QFileInfo(host().documents().FajlFizikaihely(current)).absolutePath();
    r.filters = {fileFilter(egy(179), QStringLiteral("*.jpg *.jpeg *.gif *.png *.bmp *.ico")),
                 fileFilter(fmt(egy(EgyAllFiles), {QString()}), QStringLiteral("*"))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    if (!c || c->files.isEmpty())
        return;
    // The path is stored relative to the document folder when relativeForMarkup gives one,
    // otherwise absolute. Choosing a picture also selects the picture choice, and the cursor moves
    // to the end so the file name shows.
    const QString rel = relativeForMarkup(c->files.first(), docFolder);
    m_image->setText(rel.isEmpty() ? c->files.first() : rel);
    m_imageChoice->setChecked(true);
    m_image->setCursorPosition(m_image->text().size());
}

void BodyPanel::prepare()
{
    (m_imageChoice->isChecked() ? m_imageChoice : m_colourChoice)->setFocus();
}

} // namespace kalamo
