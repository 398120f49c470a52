// The table builder's files: new/open/save/save as of table files, the
// spreadsheet export and the import of a word-processor document's table.
#include "core/actions.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/editinghub.h"
#include "editing/table/docximport.h"
#include "editing/table/tablefile.h"
#include "editing/table/tablemodel.h"
#include "varnel/safefile.h"
#include "tools/table/tablepanel.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QScopedValueRollback>
#include <QTemporaryDir>

namespace kalamo {

namespace {
// Windows line break that puts a message's parts, such as a text and a path, on separate lines.
const QString kCrLf = QStringLiteral("\r\n");
const char *const kProgram = "HTML-Kalamo";

// Listed first in both the open and the save-as dialog, so a filterIndex of 2 always names the
// other filter there.
QString tableFilter()
{
    return fileFilter(QString::fromLatin1(kProgram) + QStringLiteral(" táblázatok (.tbl)"), QStringLiteral("*.tbl"));
}
QString wordFilter()
{
    return fileFilter(QStringLiteral("Word dokumentumban lévő táblázat (.doc, .docx)"), QStringLiteral("*.doc *.docx"));
}
QString spreadsheetFilter()
{
    return fileFilter(QStringLiteral("Excel táblázat (.xls)"), QStringLiteral("*.xls"));
}
} // namespace

// Start folder of the table dialogs: the current document's folder when the OptBrowse option is
// on, else an empty string.
QString TablePanel::browseFolder() const
{
    return Settings::instance().options().OKB(OptBrowse) ? docDir() : QString();
}

// Common tail of a successful open or import: the first cell becomes current and the only one
// selected, the page shown before is brought back and the cell is loaded into the editor.
// m_modified is cleared last, so changes made by these steps do not leave a freshly loaded table
// marked as modified.
void TablePanel::afterTableLoaded()
{
    applyCounts();
    setCurrentCell(0, 0);
    selectRange(0, 0, 0, 0);
    takeEditorLook();
    if (!isVisible())
        TablaBe(false);
    pages()->setCurrentIndex(m_rememberedPage);
    loadCurrentCell(true);
    m_modified = false;
}

void TablePanel::mi_tableopenExecute()
{
    // replaceTable decides whether the current table may be dropped; on false nothing is opened.
    if (!replaceTable())
        return;
    FileChooserRequest req;
    req.title = QStringLiteral("Egy előzőleg már elmentett táblázat betöltése a Táblázatszerkesztő felületre");
    req.startDir = browseFolder();
    req.filters = {tableFilter(), wordFilter()};
    const std::optional<FileChoice> choice = chooseFiles(this, req);
    if (!choice || choice->files.isEmpty())
        return;
    const QString path = choice->files.first();
    m_model->clearAll();
    {
        // m_loading is true only while the cell editor is cleared; QScopedValueRollback puts back
        // its previous value when the block ends.
        const QScopedValueRollback<bool> loading(m_loading, true);
        sCella->clear();
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    // filterIndex 2 is the Word filter, but the extension also decides: "list.DOCX" chosen under
    // the table filter gives suffix "docx" and is imported.
    const bool word = choice->filterIndex == 2 || suffix == QStringLiteral("doc") || suffix == QStringLiteral("docx");
    if (word) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        emit busy(QStringLiteral("Kis türelmet..."));
        const bool ok = importWordTable(path);
        emit busy(QString());
        QApplication::restoreOverrideCursor();
        if (!ok)
            return;
        // The imported table has no table file, so a later Save asks for a name instead of writing
        // over the table file opened before.
        m_fileName.clear();
    } else if (!readTableFile(path)) {
        return;
    }
    afterTableLoaded();
}

bool TablePanel::readTableFile(const QString &path)
{
    QString reason;
    // The file size is capped at four times FileLimit::List; the reader's reason for a refusal is
    // shown as it is.
    const std::optional<QByteArray> bytes = readOwnFile(path, FileLimit::List * 4, &reason);
    if (!bytes) {
        MsgBox::error(reason);
        return false;
    }
    TableSettings s = settings();
    TableModel read;
    // s starts as the panel's current settings; TableFile::read fills s and the local model read,
    // and the panel's model is touched only once the counts are known to be good.
    const TableFile::ReadResult r = TableFile::read(TableFile::decode(*bytes), &s, &read);
    if (!r.marker)
        return true; // an empty table of the current size, without a file name
    // From here on the file counts as the table's file, even when its row and column counts are
    // refused below.
    m_fileName = path;
    // With bad counts the settings from the file are applied, but the row and column fields keep
    // their current text and no cell is copied.
    if (!r.countsOk) {
        MsgBox::error(TableFile::countsMessage(r));
        // The settings are taken, the counts stay as they were.
        s.rows = edt_tablerowcount->text();
        s.cols = edt_tablecolcount->text();
        setSettings(s);
        return true;
    }
    setSettings(s);
    m_model->resize(read.rows(), read.cols());
    // r2 keeps r free for the read result; each cell's text and format are copied from the local
    // model.
    for (int r2 = 0; r2 < read.rows(); ++r2)
        for (int c = 0; c < read.cols(); ++c) {
            m_model->setText(r2, c, read.text(r2, c));
            m_model->setFormat(r2, c, read.format(r2, c));
        }
    return true;
}

bool TablePanel::importWordTable(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        MsgBox::info(QStringLiteral("Az állomány(ok) nem található(ak) a következő helyen:") + kCrLf + path);
        return false;
    }
    QString docx = path;
    // The temporary folder holds the converted .docx and is removed when this function returns,
    // after readTables has read it.
    QTemporaryDir work;
    if (QFileInfo(path).suffix().toLower() != QStringLiteral("docx")) {
        bool notInstalled = false;
        QString error;
        const std::optional<QString> converted =
            work.isValid() ? DocxImport::convertToDocx(path, work.path(), &notInstalled, &error) : std::nullopt;
        if (notInstalled) {
            MsgBox::info(QStringLiteral("Ehhez a művelethez szükség van arra, hogy a számítógépeden telepítve legyen "
                                        "a Microsoft Word program, mivel az importáláshoz a program használja azt.")
                         + kCrLf
                         + QStringLiteral("Az importálás nem lehetséges, mert nincs elérhető telepített Word "
                                          "alkalmazás."));
            return false;
        }
        if (!converted) {
            // The converter's own words go to the log; the box says what happened.
            if (!error.isEmpty())
                EventsBe(QStringLiteral("A dokumentum átalakítása nem sikerült: ") + path + kCrLf + error, false);
            MsgBox::info(QStringLiteral("A művelet nem sikerült!") + kCrLf
                         + QStringLiteral("A dokumentumot nem sikerült .docx formátumúra alakítani."));
            return false;
        }
        docx = *converted;
    }
    QString error, detail;
    const std::optional<QList<ImportedTable>> tables = DocxImport::readTables(docx, &error, &detail);
    // Details are logged even when tables were read.
    if (!detail.isEmpty())
        EventsBe(QStringLiteral("A dokumentum nem olvasható: ") + path + kCrLf + detail, false);
    if (!tables) {
        MsgBox::info(QStringLiteral("A művelet nem sikerült!") + kCrLf + error);
        return false;
    }
    if (tables->isEmpty()) {
        MsgBox::info(QStringLiteral("A megadott Word dokumentum nem tartalmaz táblázatokat, így az importálás "
                                    "sikertelen volt."));
        return false;
    }
    // The default answer is 1; Cancel, a non-number or a number outside 1..count ends the import
    // with no box. With 3 tables, " 2 " is trimmed to 2 and picks tables->at(1).
    QString answer = QStringLiteral("1");
    if (!MsgBox::input(QStringLiteral("Micorosft Word táblázat betöltése"),
                       QStringLiteral("Add meg, hogy a dokumentum hányadik táblázatát töltsük be (1-%1):")
                           .arg(tables->size()),
                       answer))
        return false;
    bool ok = false;
    const int n = answer.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > tables->size())
        return false;
    const ImportedTable &t = tables->at(n - 1);
    // The size is checked before the count fields or the model's size change.
    if (!TableModel::fits(t.rows.size(), t.columnCount())) {
        MsgBox::info(TableLimits::tooLargeMessage(t.rows.size(), t.columnCount()));
        return false;
    }
    const int rows = int(t.rows.size());
    const int cols = t.columnCount();
    // The count fields are set to the imported size so that they agree with the resized model.
    edt_tablerowcount->setText(QString::number(rows));
    edt_tablecolcount->setText(QString::number(cols));
    m_model->resize(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < qMin(cols, int(t.rows.at(r).size())); ++c) {
            const std::optional<QString> &cell = t.rows.at(r).at(c);
            m_model->setText(r, c, cell.value_or(QString()));
            m_model->setFormat(r, c, QString());
        }
    if (const int unreadable = t.unreadableCount())
        MsgBox::info(QStringLiteral("A táblázat %1 cellája nem olvasható (egyesített cellák), ezek üresen maradtak.")
                         .arg(unreadable));
    return true;
}

// Returns whether closing may go on. An unchanged table passes at once; otherwise the panel is
// shown so the user sees the table being asked about.
bool TablePanel::askSaveBeforeExit()
{
    if (!m_modified)
        return true;
    if (!isVisible())
        showPanel(true);
    // A name of "." counts as no name, as in mi_tablesaveExecute.
    const bool named = !m_fileName.isEmpty() && m_fileName != QStringLiteral(".");
    const QString text = named ? fmt(mes(MesTableExitSaveNamed), {m_fileName}) : mes(MesTableExitSave);
    const MsgBox::Button b = MsgBox::question(text, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No | MsgBox::Cancel);
    if (b == MsgBox::Cancel || b == MsgBox::None)
        return false;
    // A save that failed or was cancelled keeps the program open with the table.
    if (b == MsgBox::Yes)
        return mi_tablesaveExecute();
    return true;
}

bool TablePanel::mi_tablesaveExecute()
{
    if (!m_fileName.isEmpty() && m_fileName != QStringLiteral("."))
        return writeTableFile(m_fileName);
    return mi_tablesaveasExecute();
}

bool TablePanel::mi_tablesaveasExecute()
{
    FileChooserRequest req;
    req.save = true;
    req.title = QStringLiteral("A táblázat mentése HTML-Kalamo táblázatként");
    req.startDir = browseFolder();
    // Only the types that are written are offered.
    req.filters = {tableFilter(), spreadsheetFilter()};
    const std::optional<FileChoice> choice = chooseFiles(this, req);
    if (!choice || choice->files.isEmpty())
        return false;
    QString path = choice->files.first();
    // A name ending in one of the two extensions is written in the format it
    // names, whichever type is chosen; another extension is kept as typed.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Worked cases: "a.xls" under either filter is a spreadsheet, "a.tbl" under the spreadsheet
    // filter is a table file, "a.txt" under filter 2 is a spreadsheet named a.txt, and "a" under
    // filter 1 becomes "a.tbl".
    const bool spreadsheet = suffix == QLatin1String("xls")
                             || (suffix != QLatin1String("tbl") && choice->filterIndex == 2);
    if (suffix.isEmpty())
        path += spreadsheet ? QStringLiteral(".xls") : QStringLiteral(".tbl");
    // For a name that already exists, DocumentManager::Letrehoz must return true, or nothing is
    // written.
    if (QFileInfo::exists(path) && !DocumentManager::Letrehoz(path))
        return false;
    if (!spreadsheet) {
        if (!writeTableFile(path))
            return false;
        m_fileName = path;
        return true;
    }
    // The spreadsheet branch leaves m_fileName and m_modified unchanged, so Save keeps going to
    // the table file or to Save as.
    QString error;
    SpreadsheetFile::Loss loss;
    if (!SpreadsheetFile::write(path, *m_model, &error, &loss)) {
        MsgBox::error(QStringLiteral("Nem sikerült a következő állomány(ok) mentése:") + kCrLf + path
                      + (error.isEmpty() ? QString() : kCrLf + error));
        return false;
    }
    // Losses are reported after a successful write; the written file is kept.
    if (loss.textsCut)
        MsgBox::warning(QStringLiteral("Egy vagy több cella szövege hosszabb volt, mint amennyit egy Excel cella "
                                       "tárolhat; ezeket a szövegeket rövidítve mentettem:")
                        + kCrLf + path);
    if (loss.columnsCut)
        MsgBox::warning(QStringLiteral("Egy Excel munkalap legfeljebb %1 oszlopot tárolhat; a további oszlopok "
                                       "kimaradtak ebből az állományból:")
                            .arg(SpreadsheetFile::kMaxColumns)
                        + kCrLf + path);
    return true;
}

// Writes the table file only when no open document has the same path; success clears m_modified,
// and recording the name is left to the caller.
bool TablePanel::writeTableFile(const QString &path)
{
    DocumentManager &docs = m_editing.documents();
    // BevanToltve gives the index of the open document with this path, negative when there is
    // none; that document is brought forward before the question.
    const int open = docs.BevanToltve(path);
    if (open >= 0) {
        docs.activate(open);
        const MsgBox::Button b = MsgBox::show(
            MsgBox::Information,
            QStringLiteral("A választott állománynévvel már be van töltve egy fájl a programba.%1Ha ezen a néven "
                           "szeretnéd menteni a táblázatot, előbb zárd be megnyitott fájlt.%2Vagy választasz egy "
                           "másik állománynevet?")
                .arg(kCrLf, kCrLf),
            MsgBox::Buttons(MsgBox::Yes) | MsgBox::No);
        // Yes starts a fresh Save as, which does its own writing; this call still reports that it
        // wrote nothing.
        if (b == MsgBox::Yes)
            mi_tablesaveasExecute();
        return false;
    }
    QString error;
    if (!TableFile::write(path, settings(), *m_model, &error)) {
        MsgBox::error(QStringLiteral("A művelet nem sikerült!") + (error.isEmpty() ? QString() : kCrLf + error));
        return false;
    }
    m_modified = false;
    return true;
}

} // namespace kalamo
