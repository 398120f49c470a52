// The table builder's generation: the checks in order, the opening tag's
// pieces, the rows with their line-break rule, and the cell formats.
#include "editing/table/tablemarkup.h"
#include "editing/table/tablemodel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;

namespace {

// Settings changed by "key=value" pairs separated by ";".
TableSettings settingsFrom(const QString &changes)
{
    // Starts from the new-table defaults, so an empty changes string gives exactly those.
    TableSettings s = TableSettings::newTable();
    for (const QString &pair : changes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // section(…, 1) keeps any further "=" inside the value. "wpt" and "hpt" take no value and
        // only switch the percent option off.
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString v = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("rows")) s.rows = v;
        else if (key == QLatin1String("cols")) s.cols = v;
        else if (key == QLatin1String("width")) s.width = v;
        else if (key == QLatin1String("wpt")) s.widthPercent = false;
        else if (key == QLatin1String("height")) s.height = v;
        else if (key == QLatin1String("hpt")) s.heightPercent = false;
        else if (key == QLatin1String("padding")) s.padding = v;
        else if (key == QLatin1String("spacing")) s.spacing = v;
        else if (key == QLatin1String("fill")) s.fillSpace = v == QLatin1String("1");
        else if (key == QLatin1String("br")) s.brAtLineEnd = v == QLatin1String("1");
        else if (key == QLatin1String("align")) s.align = v.toInt();
        else if (key == QLatin1String("border")) s.border = v;
        else if (key == QLatin1String("bordercolour")) s.borderColour = v;
        else if (key == QLatin1String("colour")) s.colour = v;
        else if (key == QLatin1String("picture")) { s.picture = v; s.backgroundPicture = true; }
        else qFatal("unknown key %s", qPrintable(key));
    }
    return s;
}

// Cells "row:col:text" ("\n" in the text is CR LF); a cell "row:col:@format" sets the format.
void fill(TableModel &m, const TableSettings &s, const QStringList &cells)
{
    // The model size comes from the settings' row and column texts; toInt() makes a non-number 0.
    m.resize(s.rows.toInt(), s.cols.toInt());
    for (const QString &c : cells) {
        const int r = c.section(QLatin1Char(':'), 0, 0).toInt();
        const int col = c.section(QLatin1Char(':'), 1, 1).toInt();
        // Taking every section from the third on keeps any ":" inside the cell text.
        QString t = c.section(QLatin1Char(':'), 2);
        // The two characters backslash and n in the test data become a real CR LF.
        t.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        if (t.startsWith(QLatin1Char('@')))
            m.setFormat(r, col, t.mid(1));
        else
            m.setText(r, col, t);
    }
}

} // namespace

class TstTableMarkup : public QObject
{
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void pictureCheckAfterFailedCheck();
    void markup_data();
    void markup();
    void backgroundPicture();
    void cellFormats_data();
    void cellFormats();
    void formatShown_data();
    void formatShown();
    void attributeReader_data();
    void attributeReader();
    void modelKeepsCellsOnResize();
};

void TstTableMarkup::checks_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("message");
    // Every message ends with this same request, preceded by a blank.
    const QString fix = QStringLiteral(" Kérem javítani!");
    QTest::newRow("rows 0") << "rows=0" << "A megadott sor szám értéke érvénytelen!" + fix;
    // Only the first failing check is reported, here rows before border.
    QTest::newRow("rows x, border bad: only the first") << "rows=x;border=abc"
                                                        << "A megadott sor szám értéke érvénytelen!" + fix;
    QTest::newRow("rows empty") << "rows=" << "A megadott sor szám értéke érvénytelen!" + fix;
    QTest::newRow("cols 0") << "cols=0;padding=x" << "A megadott oszlop szám értéke érvénytelen!" + fix;
    QTest::newRow("border abc") << "border=abc;spacing=y" << "A megadott keret értéke érvénytelen!" + fix;
    QTest::newRow("padding 1.5") << "padding=1.5" << "A megadott cellamargó értéke érvénytelen!" + fix;
    QTest::newRow("spacing -") << "spacing=-" << "A megadott cellatávolság értéke érvénytelen!" + fix;
    // "10%" is invalid, because the percent option is kept apart from the value.
    QTest::newRow("width 10%") << "width=10%;height=z" << "A megadott táblaszélesség értéke érvénytelen!" + fix;
    // A leading blank makes the height invalid.
    QTest::newRow("height blank") << "height= 5" << "A megadott táblamagasság értéke érvénytelen!" + fix;
    // Empty fields pass the checks; the markup rows show they are then left out of the tag.
    QTest::newRow("empty fields pass") << "border=;padding=;spacing=;width=;height=" << "";
    QTest::newRow("defaults pass") << "" << "";
}

void TstTableMarkup::checks()
{
    QFETCH(QString, settings);
    QFETCH(QString, message);
    const TableSettings s = settingsFrom(settings);
    TableModel m;
    m.resize(4, 4);
    // The third argument asks for preview output, and the fourth is the directory that picture
    // paths are taken from.
    const TableMarkup out = TableGenerator::TablazatKeszit(s, m, false, QDir::tempPath());
    if (message.isEmpty()) {
        QVERIFY2(out.ok, qPrintable(out.errors.join(QLatin1Char('|'))));
        QVERIFY(out.errors.isEmpty());
    } else {
        QVERIFY(!out.ok);
        // On failure no markup is produced at all.
        QVERIFY(out.text.isEmpty());
        QCOMPARE(out.errors, QStringList{message});
    }
}

void TstTableMarkup::pictureCheckAfterFailedCheck()
{
    QTemporaryDir dir;
    // The empty picture path resolves to the directory itself, which counts as a missing picture.
    TableSettings s = settingsFrom(QStringLiteral("rows=0;picture="));
    TableModel m;
    m.resize(1, 1);
    const TableMarkup out = TableGenerator::TablazatKeszit(s, m, false, dir.path());
    QVERIFY(!out.ok);
    // The picture check runs after the rows check fails, so both errors appear, in this order.
    QCOMPARE(out.errors.size(), 2);
    QCOMPARE(out.errors.at(0), QStringLiteral("A megadott sor szám értéke érvénytelen! Kérem javítani!"));
    QCOMPARE(out.errors.at(1), QStringLiteral("A táblázat háttérképe nem található a következő elérési úton:\r\n")
                                   + QDir::cleanPath(dir.path()) + QStringLiteral("\r\n\r\nKérem javítani!"));
    QVERIFY(out.pictureMissing);
}

void TstTableMarkup::markup_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("lines");
    // A new table is as high as its rows: no Height unless one is typed.
    const QString open = QStringLiteral("<Table Width=\"100%\" CellPadding=\"0\" CellSpacing=\"0\">");
    // An empty cell becomes "&nbsp;" while fill is on, and the CR LF in "b\nc" becomes "<BR>".
    QTest::newRow("new table, two by two")
        << "rows=2;cols=2" << QStringList{"0:0:a", "1:0:b\\nc"}
        << QStringList{open, "<tr><td>a</td><td>&nbsp;</td></tr>", "<tr><td>b<BR>c</td><td>&nbsp;</td></tr>",
                       "</Table>"};
    // Attributes follow a fixed order: Align, Width, Border, BorderColor, BgColor, CellPadding,
    // CellSpacing. Six hex digits get a "#", "red" does not, and width without percent has no "%".
    QTest::newRow("attribute order, colours")
        << "rows=1;cols=1;align=1;border=2;bordercolour=FF0000;colour=red;wpt;width=300"
        << QStringList{}
        << QStringList{"<Table Align=\"Center\" Width=\"300\" Border=\"2\" BorderColor=\"#FF0000\" "
                       "BgColor=\"red\" CellPadding=\"0\" CellSpacing=\"0\">",
                       "<tr><td>&nbsp;</td></tr>", "</Table>"};
    // align=3 writes no Align attribute, and the emptied width, height, padding and spacing drop
    // their attributes.
    QTest::newRow("table colours at any length, English name without #")
        << "rows=1;cols=1;align=3;bordercolour=navy;colour=AB;width=;height=;padding=;spacing=" << QStringList{}
        << QStringList{"<Table BorderColor=\"navy\" BgColor=\"#AB\">", "<tr><td>&nbsp;</td></tr>", "</Table>"};
    // With the percent option off, the height is written without "%".
    QTest::newRow("no alignment chosen, right, left")
        << "rows=1;cols=1;align=2;hpt;height=40;width=;padding=;spacing=" << QStringList{}
        << QStringList{"<Table Align=\"Right\" Height=\"40\">", "<tr><td>&nbsp;</td></tr>", "</Table>"};
    // With fill off, an empty cell stays empty.
    QTest::newRow("empty cell without fill")
        << "rows=1;cols=2;fill=0" << QStringList{"0:1:x"}
        << QStringList{open, "<tr><td></td><td>x</td></tr>", "</Table>"};
    // Two breaks in a row give a single "<BR>".
    QTest::newRow("two breaks give one <BR>")
        << "rows=1;cols=1" << QStringList{"0:0:egy\\n\\nketto"}
        << QStringList{open, "<tr><td>egy<BR>ketto</td></tr>", "</Table>"};
    // With br off, breaks vanish entirely, and the text on both sides joins.
    QTest::newRow("breaks without <BR>")
        << "rows=1;cols=1;br=0" << QStringList{"0:0:egy\\n\\nketto"}
        << QStringList{open, "<tr><td>egyketto</td></tr>", "</Table>"};
    QTest::newRow("leading break in the first cell")
        << "rows=1;cols=1" << QStringList{"0:0:\\nx"} << QStringList{open, "<tr><td><BR>x</td></tr>", "</Table>"};
    // The previous cell in the row ended with a break, so this cell's leading break is dropped.
    QTest::newRow("state carried: previous cell ended with a break")
        << "rows=1;cols=2" << QStringList{"0:0:a\\n", "0:1:\\nb"}
        << QStringList{open, "<tr><td>a<BR></td><td>b</td></tr>", "</Table>"};
    QTest::newRow("state carried: previous cell ended with a letter")
        << "rows=1;cols=2" << QStringList{"0:0:a", "0:1:\\nb"}
        << QStringList{open, "<tr><td>a</td><td><BR>b</td></tr>", "</Table>"};
    // The break state is reset at each row, so the second row's leading break is kept.
    QTest::newRow("state starts anew in each row")
        << "rows=2;cols=1" << QStringList{"0:0:a\\n", "1:0:\\nb"}
        << QStringList{open, "<tr><td>a<BR></td></tr>", "<tr><td><BR>b</td></tr>", "</Table>"};
    QTest::newRow("last cell ends with a break")
        << "rows=1;cols=1" << QStringList{"0:0:z\\n"} << QStringList{open, "<tr><td>z<BR></td></tr>", "</Table>"};
    // The format text goes straight into the td tag, and markup in the cell text is copied
    // unchanged. A cell with only a format still gets "&nbsp;".
    QTest::newRow("cell formats and markup in cells")
        << "rows=1;cols=2" << QStringList{"0:0:@ Align=\"Left\" BgColor=\"#00FF00\"", "0:0:<b>x</b>", "0:1:@ Width=\"5%\""}
        << QStringList{open, "<tr><td Align=\"Left\" BgColor=\"#00FF00\"><b>x</b></td><td Width=\"5%\">&nbsp;</td></tr>",
                       "</Table>"};
}

void TstTableMarkup::markup()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, lines);
    const TableSettings s = settingsFrom(settings);
    TableModel m;
    fill(m, s, cells);
    const TableMarkup out = TableGenerator::TablazatKeszit(s, m, false, QDir::tempPath());
    QVERIFY2(out.ok, qPrintable(out.errors.join(QLatin1Char('|'))));
    // Lines are joined with CR LF, and the output ends with one CR LF.
    QCOMPARE(out.text, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TstTableMarkup::backgroundPicture()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Kepek"));
    QFile f(dir.filePath(QStringLiteral("Kepek/Hatter.GIF")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const TableSettings s = settingsFrom(QStringLiteral("rows=1;cols=1;width=;height=;padding=;spacing=;colour=FF0000;"
                                                        "picture=Kepek/Hatter.GIF"));
    TableModel m;
    m.resize(1, 1);
    // The colour is left out while the picture option is chosen; the path
    // is written as typed, or in full for the preview.
    const TableMarkup typed = TableGenerator::TablazatKeszit(s, m, false, dir.path());
    QVERIFY(typed.ok);
    // With the picture option on, BgColor is left out even though a colour is set.
    QCOMPARE(typed.text.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("<Table BackGround=\"Kepek/Hatter.GIF\">"));
    const TableMarkup preview = TableGenerator::TablazatKeszit(s, m, true, dir.path());
    // The preview writes the cleaned full path under the base directory.
    QCOMPARE(preview.text.section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("<Table BackGround=\"") + QDir::cleanPath(dir.filePath(QStringLiteral("Kepek/Hatter.GIF")))
                 + QStringLiteral("\">"));
    // Another case of the name is another file here.
    TableSettings other = s;
    other.picture = QStringLiteral("kepek/hatter.gif");
    // The lower-case name is not found here, so the generation fails.
    QVERIFY(!TableGenerator::TablazatKeszit(other, m, false, dir.path()).ok);
}

void TstTableMarkup::cellFormats_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("background");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("widthPercent");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("heightPercent");
    QTest::addColumn<QString>("format");
    // choice numbers a 3 by 3 grid, top row 1 to 3 and bottom row 7 to 9, left to right. The
    // horizontal and vertical flags decide which of Align and vAlign are written, so 9 gives Right
    // and Bottom.
    const int colour = CellSettings::Colour, picture = CellSettings::Picture;
    QTest::newRow("nothing") << false << false << 4 << colour << "" << "" << true << "" << true << "";
    QTest::newRow("horizontal left") << true << false << 4 << colour << "" << "" << true << "" << true
                                     << " Align=\"Left\"";
    // 9 is the bottom-right cell of the grid.
    QTest::newRow("both, bottom right") << true << true << 9 << colour << "" << "" << true << "" << true
                                        << " Align=\"Right\" vAlign=\"Bottom\"";
    QTest::newRow("vertical top") << false << true << 2 << colour << "" << "" << true << "" << true
                                  << " vAlign=\"Top\"";
    QTest::newRow("six digits") << false << false << 5 << colour << "FF00AA" << "" << true << "" << true
                                << " BgColor=\"#FF00AA\"";
    // A six-letter English name is written as it is, without "#".
    QTest::newRow("English name of six letters") << false << false << 5 << colour << "silver" << "" << true << ""
                                                 << true << " BgColor=\"silver\"";
    // A three-letter name such as "red" writes no BgColor at all.
    QTest::newRow("three-letter name writes nothing") << false << false << 5 << colour << "red" << "" << true << ""
                                                      << true << "";
    QTest::newRow("colour ignored with the picture option") << false << false << 5 << picture << "FF00AA" << ""
                                                            << true << "" << true << "";
    // The order is Align, vAlign, BgColor, Height, Width. The height has no "%" here while the
    // width does.
    QTest::newRow("all, in order") << true << true << 1 << colour << "00FF00" << "50" << true << "20" << false
                                   << " Align=\"Left\" vAlign=\"Top\" BgColor=\"#00FF00\" Height=\"20\" Width=\"50%\"";
}

void TstTableMarkup::cellFormats()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(int, choice);
    QFETCH(int, background);
    QFETCH(QString, colour);
    QFETCH(QString, width);
    QFETCH(bool, widthPercent);
    QFETCH(QString, height);
    QFETCH(bool, heightPercent);
    QFETCH(QString, format);
    CellSettings s;
    s.horizontal = horizontal;
    s.vertical = vertical;
    s.choice = choice;
    s.background = CellSettings::Background(background);
    s.colour = colour;
    s.width = width;
    s.widthPercent = widthPercent;
    s.height = height;
    s.heightPercent = heightPercent;
    // cellFormat() is given the directory that a picture would be looked up in.
    QCOMPARE(cellFormat(s, QDir::tempPath()), format);
}

// Each row is the reverse of cellFormats: the settings a dialog would show for an existing format
// text.
void TstTableMarkup::formatShown_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("widthPercent");
    QTest::addColumn<QString>("picture");
    QTest::newRow("vAlign only") << " vAlign=\"Top\"" << false << true << 2 << "" << "" << true << "";
    QTest::newRow("Align only") << " Align=\"Center\"" << true << false << 5 << "" << "" << true << "";
    // Names and values are read whatever their case, and right with bottom gives choice 9.
    QTest::newRow("both, any case") << " Align=\"right\" VALIGN=\"bottom\"" << true << true << 9 << "" << "" << true
                                    << "";
    // The colour comes back in upper case without "#", and choice is 0 when no alignment is given.
    QTest::newRow("colour and width") << " BgColor=\"#ff00aa\" Width=\"30%\"" << false << false << 0 << "FF00AA"
                                      << "30" << true << "";
    QTest::newRow("width in points") << " Width=\"30\"" << false << false << 0 << "" << "30" << false << "";
    QTest::newRow("picture keeps its case") << " BackGround=\"Kepek/A.GIF\"" << false << false << 0 << "" << ""
                                            << true << "Kepek/A.GIF";
}

void TstTableMarkup::formatShown()
{
    QFETCH(QString, format);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(int, choice);
    QFETCH(QString, colour);
    QFETCH(QString, width);
    QFETCH(bool, widthPercent);
    QFETCH(QString, picture);
    // The second argument gives the settings that the read starts from.
    const CellSettings s = cellSettingsOf(format, CellSettings());
    QCOMPARE(s.horizontal, horizontal);
    QCOMPARE(s.vertical, vertical);
    QCOMPARE(s.choice, choice);
    QCOMPARE(s.colour, colour);
    QCOMPARE(s.width, width);
    QCOMPARE(s.widthPercent, widthPercent);
    QCOMPARE(s.picture, picture);
    // What is shown is written back the same way (a picture only when it exists).
    if (picture.isEmpty())
        QCOMPARE(cellSettingsOf(cellFormat(s, QDir::tempPath()), CellSettings()), s);
}

void TstTableMarkup::attributeReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("double quotes") << "width" << " Width=\"50%\" Height=\"2\"" << "50%";
    QTest::newRow("single quotes") << "height" << " Height='2 3'" << "2 3";
    // An unquoted value runs to the next blank.
    QTest::newRow("unquoted, to the blank") << "border" << "Border=3 x=1" << "3";
    QTest::newRow("blanks after =") << "col" << "Col=   \"7\"" << "7";
    // An unquoted value also stops at ">".
    QTest::newRow("up to >") << "align" << "<td align=left>" << "left";
    QTest::newRow("missing") << "bgcolor" << " Width=\"1\"" << "";
    QTest::newRow("no =") << "width" << " Width" << "";
    // The name matches whatever its case, and the first occurrence wins, so BorderColor does not
    // take its place.
    QTest::newRow("first occurrence, any case") << "BORDER" << " Border=\"1\" BorderColor=\"red\"" << "1";
    QTest::newRow("case of the value kept") << "background" << " BackGround=\"Kep.GIF\"" << "Kep.GIF";
    // The leading blank in the name keeps " align" from matching inside "vAlign".
    QTest::newRow("blank before the name keeps vAlign out") << " align" << " vAlign=\"Top\"" << "";
}

void TstTableMarkup::attributeReader()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(attributeValue(name, text), value);
}

void TstTableMarkup::modelKeepsCellsOnResize()
{
    TableModel m;
    m.resize(2, 2);
    m.setText(1, 1, QStringLiteral("x"));
    m.setFormat(1, 1, QStringLiteral(" Width=\"1\""));
    m.setText(0, 1, QStringLiteral("y"));
    // Shrinking to one column cuts (0,1) and (1,1).
    m.resize(3, 1);
    QCOMPARE(m.text(0, 1), QString());
    // Growing back brings the cut cells back empty: their contents are not kept.
    m.resize(3, 3);
    QCOMPARE(m.text(1, 1), QString()); // cut cells come back empty
    m.setText(2, 2, QStringLiteral("z"));
    // Resizing to the same size keeps the text of every cell.
    m.resize(3, 3);
    QCOMPARE(m.text(2, 2), QStringLiteral("z"));
    // The model also gives a cell's format and text through FormatRole and DisplayRole. Cell (2,2)
    // never had a format, so FormatRole gives an empty string.
    QCOMPARE(m.data(m.index(2, 2), TableModel::FormatRole).toString(), QString());
    QCOMPARE(m.data(m.index(2, 2), Qt::DisplayRole).toString(), QStringLiteral("z"));
}

QTEST_GUILESS_MAIN(TstTableMarkup)
#include "tst_tablemarkup.moc"
