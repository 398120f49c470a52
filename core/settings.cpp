/*
 * Maps every setting between Data/config.ini and the Settings fields, the option byte array and
 * the option table. load() resets to defaults, reads the file through ProfileFile and hands it to
 * readAll(). readAll() reads the plain fields directly and redefines option rows from kRows while
 * the table's source looks values up in the file. save() refuses when load() could not read the
 * file; otherwise writeAll() fills a fresh ProfileFile and saves it. saveTesters() instead
 * rewrites only the Testers section of the file as it is on disk.
 */
#include "core/settings.h"
#include "core/names.h"
#include "core/messages.h"
#include "core/profilefile.h"
#include "platform/programdir.h"
#include "varnel/varnel.h"

#include <QDir>
#include <QFileInfo>

namespace kalamo {

namespace {

// One option row: its number in the table, its default text, and where it is stored and shown;
// every field is a literal C string, turned into a QString by s().
struct RowDef
{
    int row;
    const char *dflt;
    const char *section;
    const char *key;
    const char *control;
    const char *page;
};

// Every stored option: default, section, key, bound control, owning page.
const RowDef kRows[] = {
    {0, "1", "Margin", "V", "grp_opt2", "89"},
    {1, "1", "Margin", "C", "chk_opt10", "89"},
    {2, "0", "Margin", "Z", "chk_opt12", "89"},
    {3, "0", "Margin", "L", "chk_opt13", "89"},
    {4, "3", "Margin", "D", "edtopt1", "89"},
    {5, "A89890", "Margin", "B", "edtcolor7", "89"},
    {6, "1", "Program", "Alert", "chk_opt1", "86"},
    {7, "1", "Program", "Browse", "chk_opt3", "86"},
    {8, "0", "Program", "LeftHide", "chk_opt4", "86"},
    {9, "0", "Program", "Shell", "chk_opt5", "86"},
    {10, "0", "Program", "WebPages", "chk_opt6", "86"},
    {11, "0", "Program", "IEMenu", "chk_opt17", "86"},
    {12, "0", "Editor", "Wrap", "chk_opt8", "84"},
    {13, "1", "Editor", "Dynamic", "chk_opt9", "84"},
    {14, "0", "Editor", "GroupUndo", "chk_opt11", "84"},
    {15, "1", "Editor", "BGColor", "chk_opt19", "84"},
    {16, "000000", "Editor", "BGColorV", "edtcolor10", "84"},
    {17, "1", "Editor", "HighLight", "grp_opt9", "84"},
    {18, "Courier New", "Editor", "FontName", "lblopt1", "84"},
    {19, "10", "Editor", "FontSize", "lblopt1", "84"},
    {20, "0", "Editor", "FontStyle", "lblopt1", "84"},
    {21, "5000", "Editor", "Undo", "edt_opt1", "84"},
    {22, "1", "Program", "Tips", "chk_opt2", "41"},
    {24, "0", "Program", "Case", "1.chk_find1", "pCserel"},
    {25, "0", "Program", "Whole", "1.chk_find2", "pCserel"},
    {26, "0", "Program", "All", "1.chk_find3", "pCserel"},
    {27, "1", "Program", "Down", "1.chk_down", "pCSerel"},
    {28, "0", "Program", "StartMode", "lst_opt1", "41"},
    {29, "1", "Spell", "V", "chk_spelljump", "pSpell"},
    {30, "1", "Spell", "M", "grp_exc", "pSpell"},
    {31, "tmp.html", "Program", "TempFile", "edt_opt4", "93"},
    {32, "1", "Optimizer", "Comment", "chk_optl1", "pTisztit"},
    {33, "1", "Optimizer", "Lines", "chk_optl2", "pTisztit"},
    {34, "1", "Optimizer", "Enter", "chk_optl3", "pTisztit"},
    {35, "1", "Optimizer", "Pre", "chk_optl4", "pTisztit"},
    {36, "1", "Optimizer", "-html", "chk_optl5", "pTisztit"},
    {37, "1", "Optimizer", "Body", "chk_optl6", "pTisztit"},
    {38, "1", "Optimizer", "html-", "chk_optl7", "pTisztit"},
    {39, "0", "Program", "AutoReplace", "grp_opt13", "85"},
    {40, ".", "Program", "AutoReplace_Char", "edt_opt2", "85"},
    {41, "0", "Scripts", "Pack", "chk_scriptopt1", "pscripts"},
    {42, "1", "Scripts", "Align", "chk_scriptopt2", "pscripts"},
    {43, "15", "Program", "TimeOut", "edtopt11", "96"},
    {44, "0", "Optimizer", "space", "chk_optl8", "pTisztit"},
    {45, "1", "Optimizer", "spacea", "chk_optl9", "pTisztit"},
    {46, "1", "Modules", "file_his1", "chk_opt20", "98"},
    {47, "0", "Modules", "file_his2", "chk_opt21", "98"},
    {48, "1", "Modules", "file_rfs", "chk_opt22", "98"},
    {49, "1", "Modules", "file_alt", "chk_opt23", "98"},
    {50, "15", "Reopen", "count", "edt_opt5", "91"},
    {51, "C0C0C0", "Editor", "FontColor", "edtcolor12", "84"},
    {52, "0", "Program", "Regex", "1.chk_regex", "pCserel"},
    {53, "0", "Program", "LivePreview", "", "mnuView"},
    {54, "0", "Spell", "AsYouType", "chk_opt24", "94"},
    {60, "", "Program", "FtpCaFile", "", "frmFTP"},
    {70, "11111", "Spell", "E", "", "pSpell"},
    // The maker's update service and the key its component archives are signed with.
    {71, "https://frissites.htmlkalamo.example", "Program", "UpdateSite", "", "pletoltesek"},
    {72, "5eLN0j8alUQyKWD1OunX8GEYRUXt5AikXBNNDJxRGro=", "Program", "UpdateKey", "", "pletoltesek"},
    {73, "htmlkalamo@example.hu", "Program", "MakerMail", "", "mnuHelp"},
    {74, "www.example.hu", "Program", "ExampleHost", "", "mnuHelp"},
    {75, "A HTML-Kalamo fejlesztői, 2026", "Program", "AboutAuthor", "", "frmNevjegy"},
    {76, "https://www.riverbankcomputing.com/software/qscintilla/|https://curl.se/libcurl/", "Program", "AboutCredits", "",
     "frmNevjegy"},
};

// Linear search of kRows by row number; a number with no row (23, for one) gives null, and
// defineRows then skips it.
const RowDef *rowDef(int row)
{
    for (const RowDef &d : kRows) {
        if (d.row == row)
            return &d;
    }
    return nullptr;
}

const char *const kLeft = "Left";
const char *const kProgram = "Program";

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Key of program option byte n: n = 7 gives Options[7], read and written for n from 1 to 30.
QString optionKey(int n)
{
    return QStringLiteral("Options[%1]").arg(n);
}

} // namespace

// Every kRows row is defined with its default here, before any load() runs.
Settings::Settings()
{
    resetToDefaults();
}

Settings &Settings::instance()
{
    static Settings settings;
    return settings;
}

QString Settings::configPath()
{
    return ProgramDir::file(QStringLiteral("Data/config.ini"));
}

QString Settings::exitReportLine()
{
    return QStringLiteral(" - ") + configPath() + QStringLiteral(" (") + egy(EgyProgramSettings) + QStringLiteral(")");
}

// Trims the text and asks D_HtmlToColor; when its ok flag stays 0 the result is 0, so 0 can mean
// either a colour of value 0 or no colour at all.
int Settings::htmlColourValue(const QString &text)
{
    int ok = 0;
    const int v = D_HtmlToColor(text.trimmed().toUtf8().constData(), &ok);
    return ok ? v : 0;
}

void Settings::resetToDefaults()
{
    leftWidth = 200;
    leftPage = 0;
    leftFilter = 0;
    leftPreView = false;
    leftStore = false;
    leftPreViewSize = 0;
    dynamicInsert = false;
    links.clear();
    programs.clear();
    leftPath = ProgramDir::path();
    leftPages = {true, true, true, true, true};
    favPath = false;
    favFiles.clear();
    favFolders.clear();
    favFileHeight = 200;
    picter = QStringLiteral(" ");
    spellLanguage.clear();
    fileCount = 15;
    window = WindowGeometry();
    testers.clear();
    recentFiles.clear();
    tableView = 0;
    tableHSize = 185;
    tableVSize = 222;
    tablePage = 0;
    editorBackground = 0;
    htmlHighlight.clear();
    pageEditWidth = 330;
    pageEditHeight = 130;
    marginDigits = 3;
    spellL.clear();
    // Bytes 1..30 start at 1, the default option() reports; byte 0 is never read through option()
    // and stays 0.
    m_bytes.fill(1);
    m_bytes[0] = 0;
    m_existed = false;
    m_unreadable = false;
    m_readError.clear();
    m_error.clear();
    m_errorReason.clear();
    // The option table with every row at its default.
    m_options.clear();
    // No source is installed while the defaults are defined; readAll installs one only for its own
    // run.
    m_options.setSource({});
    for (const RowDef &d : kRows)
        m_options.OBD(d.row, s(d.dflt), s(d.key), s(d.section), s(d.control), s(d.page));
    // The tip counter is not in kRows; it starts at 0 and is read back from Program/ActTip.
    m_options.OBI(OptActTip, 0);
}

// The ProfileFile parameter is not used here: while readAll runs, the table's source reads cfg,
// and each listed row is redefined with its kRows data; numbers without a row are skipped.
void Settings::defineRows(const ProfileFile &, std::initializer_list<int> rows)
{
    for (int r : rows) {
        if (const RowDef *d = rowDef(r))
            m_options.OBD(d->row, s(d->dflt), s(d->key), s(d->section), s(d->control), s(d->page));
    }
}

void Settings::applyFirstRun()
{
    // Bytes 2, 4, 6, 7 and 16 are unused; they get their first-run values all the same.
    for (int n : {2, 4, int(ByteGroupUndo), int(ByteSafeTagModification), 16, int(ByteHideLeftForPreview)})
        setOption(n, 0);
    setOption(6, 3);
    setOption(7, 3);
    setOption(ByteWebPagesInside, 1);
    window.width = 712;
    window.height = 440;
    window.maximised = false;
}

bool Settings::load()
{
    // Resetting first means no field or row keeps a value from an earlier load when the new file
    // lacks its key.
    resetToDefaults();
    ProfileFile cfg(configPath());
    const bool ok = cfg.load();
    m_existed = cfg.existed();
    m_unreadable = !ok;
    // An unreadable file is cleared, so readAll below reads from an empty document; m_unreadable
    // then stops save() from writing over the file.
    if (!ok) {
        m_readError = cfg.readError();
        cfg.clear();
    }
    readAll(cfg);
    return ok;
}

QString Settings::unreadableMessage() const
{
    if (!m_unreadable)
        return QString();
    // With no reason from ProfileFile, a generic sentence naming configPath() is used; the fixed
    // closing text is appended either way.
    const QString why = m_readError.isEmpty()
        ? QString::fromUtf8("A(z) %1 nem olvasható.").arg(configPath())
        : m_readError;
    return why + QLatin1Char(' ')
        + QString::fromUtf8("A program beállításait ezért nem sikerült beolvasni: a program az "
                            "alapbeállításokkal indul, és kilépéskor nem írja felül ezt az állományt.");
}

void Settings::readAll(const ProfileFile &cfg)
{
    // The lambda holds cfg by reference, so the source is removed again at the end of readAll,
    // before cfg can go out of scope.
    m_options.setSource([&cfg](const QString &section, const QString &key) {
        return cfg.document().value(section, key);
    });

    // Left panel, favourites, programs.
    leftWidth = cfg.readInt(kLeft, "Width", 200);
    leftPage = cfg.readInt(kLeft, "Page", 0);
    leftFilter = cfg.readInt(kLeft, "Filter", 0);
    leftPreView = cfg.readBool(kLeft, "PreView", false);
    leftPreViewSize = cfg.readInt(kLeft, "PreViewSize", 0);
    dynamicInsert = cfg.readBool(kLeft, "<", false);
    for (int i = 0; i < 5; ++i)
        leftPages[i] = cfg.readBool(kLeft, QStringLiteral("Pages_%1").arg(i), true);
    links = cfg.readList(kLeft, "Links");
    programs = cfg.readList(kLeft, "Programs");
    leftStore = cfg.readBool(kLeft, "Store", false);
    leftPath = cfg.readString(kLeft, "Path", ProgramDir::path());
    // A stored path that is empty or no longer an existing folder falls back to the program
    // directory.
    if (leftPath.isEmpty() || !QFileInfo(leftPath).isDir())
        leftPath = ProgramDir::path();
    favPath = cfg.readBool(kLeft, "FavPath", false);
    for (const QString &entry : cfg.readList(kLeft, "FavF")) {
        // Split at the first bar: the entry docs/a.html|120 gives file docs/a.html and caret 120;
        // with no bar the caret is empty.
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        favFiles.append(bar < 0 ? FavouriteFile{entry, QString()} : FavouriteFile{entry.left(bar), entry.mid(bar + 1)});
    }
    favFolders = cfg.readList(kLeft, "FavD");
    favFileHeight = cfg.readInt(kLeft, "pFavFile", 200);

    // Program.
    defineRows(cfg, {6, 7, 8, 9, 10, 11, 22, 28});
    defineRows(cfg, {39, 40});
    // The auto-replace character keeps only its first character: a stored text ab becomes a, and
    // an empty one stays empty.
    m_options.OBS(OptAutoReplaceChar, m_options.OKS(OptAutoReplaceChar).left(1));
    picter = cfg.readString(kProgram, "Picter", QStringLiteral(" "));
    m_options.OBI(OptActTip, cfg.readInt(kProgram, "ActTip", 0));
    defineRows(cfg, {24, 25, 26, 27, OptFindRegex});
    defineRows(cfg, {OptLivePreview});
    fileCount = cfg.readInt(kProgram, "FileCount", 15);
    // setOption keeps the low 8 bits, so a stored 300 reads as 44 and -1 as 255; a missing key
    // gives 1.
    for (int n = 1; n <= 30; ++n)
        setOption(n, cfg.readInt(kProgram, optionKey(n), 1));
    window.left = cfg.readInt(kProgram, "Left", 15);
    window.top = cfg.readInt(kProgram, "Top", 15);
    window.height = cfg.readInt(kProgram, "Height", 550);
    // A stored width of 0 marks a maximised window: maximised becomes true and the width falls
    // back to 750; any other value is taken as it is.
    const int width = cfg.readInt(kProgram, "Width", 750);
    window.maximised = width == 0;
    window.width = width == 0 ? 750 : width;
    defineRows(cfg, {31, 43});
    m_options.OBI(OptTimeOut, m_options.OBSzam(OptTimeOut));

    // Lists, table builder, editor.
    // At most as many recent files as the list may hold: a list grown by
    // hand to thousands of entries is not read further.
    recentFiles.clear();
    // Reads keys F0, F1, ... up to fileCount - 1 and stops at the first empty one, so fileCount 15
    // reads at most 15 paths and a zero or negative count reads none.
    for (int i = 0; i < fileCount; ++i) {
        const QString f = cfg.readString("Reopen", QStringLiteral("F%1").arg(i));
        if (f.isEmpty())
            break;
        recentFiles << f;
    }
    testers = cfg.readList("Testers", "F");
    tableView = cfg.readInt("Table", "View", 0);
    tableHSize = cfg.readInt("Table", "HSize", 185);
    tableVSize = cfg.readInt("Table", "VSize", 222);
    tablePage = cfg.readInt("Table", "Page", 0);
    editorBackground = cfg.readInt("Editor", "BackGroundColor", 0);
    defineRows(cfg, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 51});

    // HTML highlighter colours: a common background replaces the stored ones.
    const int count = cfg.readInt("HightLighter_Html", "Count", -1);
    // The common background's text is turned into a colour value; text that is not a colour gives
    // 0.
    const int common = htmlColourValue(m_options.OKS(OptCommonBackgroundColour));
    const bool uniform = m_options.OKB(OptCommonBackground);
    // Count holds the last index, not the size: Count 2 reads B0..B2, F0..F2 and S0..S2 into three
    // entries; the default -1 reads none, and more than 1000 entries are never read.
    for (int i = 0; i <= count && i < 1000; ++i) {
        HighlightAttr a;
        // With the common background switched on, every entry takes the common colour; otherwise a
        // missing B key gives 1. A missing F key gives the common colour either way.
        a.background = uniform ? common : cfg.readInt("HightLighter_Html", QStringLiteral("B%1").arg(i), 1);
        a.foreground = cfg.readInt("HightLighter_Html", QStringLiteral("F%1").arg(i), common);
        a.style = cfg.readInt("HightLighter_Html", QStringLiteral("S%1").arg(i), 0);
        htmlHighlight.append(a);
    }

    pageEditWidth = cfg.readInt("PageEdit", "width", 330);
    pageEditHeight = cfg.readInt("PageEdit", "height", 130);

    // Margin, spelling, cleaning, scripts, modules, recent-file count.
    marginDigits = cfg.readInt("Margin", "D", 3);
    // Row 4 also uses Margin/D, so the same stored text feeds both marginDigits above and the
    // option row.
    defineRows(cfg, {0, 1, 2, 3, 4, 5});
    spellL = cfg.readString("Spell", "L", QString());
    // Kept so that an exit rewrites the language that was stored.
    spellLanguage = cfg.readString("Spell", "Language", QString());
    defineRows(cfg, {29, 30});
    defineRows(cfg, {32, 33, 34, 35, 36, 37, 38, 44, 45});
    defineRows(cfg, {41, 42});
    defineRows(cfg, {46, 47, 48, 49});
    defineRows(cfg, {50});
    defineRows(cfg, {OptSpellAsYouType, OptFtpCaFile, OptSpellRegions});
    defineRows(cfg, {OptUpdateSite, OptUpdateKey});
    defineRows(cfg, {OptMakerMail, OptExampleHost, OptAboutAuthor, OptAboutCredits});

    m_options.setSource({});
}

// Writes the plain fields under explicit keys, then hands every option row to the table at the
// end. Program/Spell_Language is written here but never read back by readAll.
void Settings::writeAll(ProfileFile &cfg)
{
    const OptionTable &o = m_options;

    cfg.writeInt(kLeft, "Width", leftWidth);
    cfg.writeInt(kLeft, "Page", leftPage);
    cfg.writeInt(kLeft, "Filter", leftFilter);
    cfg.writeBool(kLeft, "PreView", leftPreView);
    cfg.writeBool(kLeft, "Store", leftStore);
    cfg.writeInt(kLeft, "PreViewSize", leftPreViewSize);
    cfg.writeBool(kLeft, "<", dynamicInsert);
    // The tip shown last, so that the next start shows the one after it.
    cfg.writeInt(kProgram, "ActTip", o.OKI(OptActTip));
    cfg.writeList(kLeft, "Links", links);
    cfg.writeList(kLeft, "Programs", programs);
    cfg.writeString(kLeft, "Path", leftPath);
    for (int i = 0; i < 5; ++i)
        cfg.writeBool(kLeft, QStringLiteral("Pages_%1").arg(i), leftPages[i]);
    cfg.writeBool(kLeft, "FavPath", favPath);
    // Numbered without gaps, so that the reader (which stops at the first
    // missing entry) gets every favourite back.
    int fav = 0;
    for (const FavouriteFile &f : std::as_const(favFiles)) {
        if (f.file.isEmpty())
            continue;
        // Each favourite is written as file|caret, the form readAll splits at the first bar;
        // entries with an empty file are skipped, and fav counts only those written.
        cfg.writeString(kLeft, QStringLiteral("FavF%1").arg(fav++), f.file + QLatin1Char('|') + f.caret);
    }
    cfg.writeList(kLeft, "FavD", favFolders);
    cfg.writeInt(kLeft, "pFavFile", favFileHeight);

    cfg.writeString(kProgram, "Picter", picter);
    cfg.writeString(kProgram, "Spell_Language", spellLanguage);
    cfg.writeInt(kProgram, "FileCount", fileCount);
    // All 30 option bytes are written, each an integer from 0 to 255 because setOption masks them.
    for (int n = 1; n <= 30; ++n)
        cfg.writeInt(kProgram, optionKey(n), option(n));
    cfg.writeInt(kProgram, "Left", window.left);
    cfg.writeInt(kProgram, "Top", window.top);
    // The reverse of the reader: a maximised window is stored as width 0.
    cfg.writeInt(kProgram, "Width", window.maximised ? 0 : window.width);
    cfg.writeInt(kProgram, "Height", window.height);
    cfg.writeString(kProgram, "AutoReplace", o.OKS(OptAutoReplace));
    cfg.writeString(kProgram, "AutoReplace_Char", o.OKS(OptAutoReplaceChar));
    cfg.writeString(kProgram, "TimeOut", o.OKS(OptTimeOut));

    cfg.writeList("Testers", "F", testers);
    cfg.writeList("Reopen", "F", recentFiles);

    cfg.writeInt("Table", "View", tableView);
    cfg.writeInt("Table", "HSize", tableHSize);
    cfg.writeInt("Table", "VSize", tableVSize);
    cfg.writeInt("Table", "Page", tablePage);

    cfg.writeInt("Editor", "BackGroundColor", editorBackground);

    // Count is the last index, matching the reader: three entries give 2, and an empty list gives
    // -1, which reads back as no entries.
    cfg.writeInt("HightLighter_Html", "Count", int(htmlHighlight.size()) - 1);
    for (int i = 0; i < htmlHighlight.size(); ++i) {
        cfg.writeInt("HightLighter_Html", QStringLiteral("B%1").arg(i), htmlHighlight[i].background);
        cfg.writeInt("HightLighter_Html", QStringLiteral("F%1").arg(i), htmlHighlight[i].foreground);
        cfg.writeInt("HightLighter_Html", QStringLiteral("S%1").arg(i), htmlHighlight[i].style);
    }

    // A width below 1 replaces both width and height with their defaults, 330 and 130, whatever
    // the height holds.
    const bool pageEditSet = pageEditWidth >= 1;
    cfg.writeInt("PageEdit", "width", pageEditSet ? pageEditWidth : 330);
    cfg.writeInt("PageEdit", "height", pageEditSet ? pageEditHeight : 130);

    cfg.writeString("Spell", "Language", spellLanguage);

    // These rows are all in kRows, so rowDef never returns null here; each value is written as an
    // integer under the row's own key.
    for (int r : {32, 33, 34, 35, 36, 37, 38, 44, 45})
        cfg.writeInt("Optimizer", s(rowDef(r)->key), o.OKI(r));
    cfg.writeBool("Scripts", "Pack", o.OKB(OptScriptPack));
    cfg.writeBool("Scripts", "Align", o.OKB(OptScriptAlign));

    // Finally every stored row with its current text.
    m_options.SetOpt(OptionTable::StoreAll, -1, nullptr, &cfg.document());
}

bool Settings::save()
{
    const QString path = configPath();
    if (m_unreadable) {
        // The file exists but could not be read: writing the defaults over
        // it would lose every stored setting.
        m_error = QStringLiteral("Unable to write to %1").arg(path);
        return false;
    }
    // Creates the file's folder first, since on a first run it may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ProfileFile cfg(path);
    writeAll(cfg);
    if (!cfg.save()) {
        m_error = cfg.errorText();
        m_errorReason = cfg.writeReason();
        return false;
    }
    // A success clears both error texts, so lastError() reports only the latest failure.
    m_error.clear();
    m_errorReason.clear();
    return true;
}

bool Settings::saveTesters()
{
    ProfileFile cfg(configPath());
    // The file on disk is loaded first so every other section is written back as it was; a file
    // that cannot be read is not written over.
    if (!cfg.load()) {
        m_error = QStringLiteral("Unable to write to %1").arg(cfg.path());
        return false;
    }
    // The section is erased before writing, so a shorter list leaves no old entries behind: five
    // stored testers followed by three new ones removes F3 and F4.
    cfg.eraseSection("Testers");
    cfg.writeList("Testers", "F", testers);
    if (!cfg.save()) {
        m_error = cfg.errorText();
        m_errorReason = cfg.writeReason();
        return false;
    }
    return true;
}

} // namespace kalamo
