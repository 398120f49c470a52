// The character, colour, date and file insertion commands.
#include "core/actions.h"
#include "core/doceditor.h"
#include "core/docfile.h"
#include "core/documentmanager.h"
#include "editing/characters.h"
#include "editing/editinghub.h"
#include "editing/insertion.h"
#include "editing/postedit.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <Qsci/qsciscintilla.h>

namespace kalamo {

bool Szinek(EditingHub &hub, const QString &code, QString *out)
{
    InsertionCore &core = hub.core();
    // A preview paste that hides the editor is switched off before the dialog opens.
    if (PreviewPaste *p = core.preview(); p && p->editorHidden())
        p->switchOff();
    QString start = code;
    if (!code.isEmpty()) {
        // With a code given, the receiving editor's selection collapses to the caret, so nothing
        // selected gets replaced.
        if (QsciScintilla *ed = core.receivingEditor()) {
            const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
            ed->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
        }
    } else {
        start = core.kijeloltKod();
    }
    // Text that is not a six-digit code starts the dialog at white.
    const QColor initial = colourOfCode(start).value_or(QColor(Qt::white));
    PostEditor *pe = &hub.postEditor();
    // With no chooser hook set, the result is the same as a cancel: false.
    const std::optional<QColor> chosen = pe && pe->chooseColour ? pe->chooseColour(initial) : std::nullopt;
    if (!chosen)
        return false;
    // Focus returns to the insertion target before the result is used.
    core.focus();
    const QString result = colourCode(*chosen);
    if (!code.isEmpty()) {
        if (out)
            *out = result;
    } else {
        core.setKeepFlag(false);
        hub.KodBeszur(result, 0);
    }
    return true;
}

void refreshDateCaptions(ActionTable &actions, const QDateTime &now)
{
    const QStringList texts = dateTexts(now);
    // Missing actions are skipped. The six texts map to aD1 to aD6 in order.
    for (int i = 0; i < 6; ++i)
        if (QAction *a = actions.act(QStringLiteral("aD") + QString::number(i + 1)))
            a->setText(texts.at(i));
}

void insertFileAsTag(EditingHub &hub, const QString &file)
{
    DocEditor *ed = hub.documents().active();
    // Needs an active document and a regular file. A file outside reach of the HtmlUt folder gives
    // an empty path below, and nothing is inserted.
    if (!ed || !QFileInfo(file).isFile())
        return;
    const QString rel = relativeForMarkup(file, hub.documents().HtmlUt());
    if (rel.isEmpty())
        return;
    const int type = D_Tipus(QFileInfo(file).fileName().toUtf8().constData());
    QSize size;
    // For images the size is first read cheaply. The image is decoded fully only when that fails,
    // under a wait cursor.
    if (type == 2) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QImageReader reader(file);
        size = reader.size();
        if (!size.isValid())
            size = reader.read().size();
        QApplication::restoreOverrideCursor();
    }
    int back = 0;
    // back tells insertTemplate how far from the end to leave the caret.
    const QString text = fileAsTag(rel, type, size, ed->selectedText(), &back);
    insertTemplate(ed, text, back);
    ed->setFocus();
}

void insertFilePath(EditingHub &hub, const QString &file)
{
    DocEditor *ed = hub.documents().active();
    if (!ed)
        return;
    const QString rel = relativeForMarkup(file, hub.documents().HtmlUt());
    if (rel.isEmpty())
        return;
    insertTemplate(ed, rel, 0);
    ed->setFocus();
}

void insertFileContent(EditingHub &hub, const QString &file)
{
    // A regular file only, opened without blocking (a FIFO would never end).
    QByteArray bytes;
    // A failed read inserts nothing.
    if (!readWholeFile(file, &bytes))
        return;
    const int type = D_Tipus(QFileInfo(file).fileName().toUtf8().constData());
    hub.KodBeszur(fileContentAsCode(QString::fromUtf8(bytes), type), 0);
}

void connectCharacterCommands(EditingHub &hub)
{
    QAction *repeat = hub.actions().act(QStringLiteral("aEkezet"));
    // The repeat command inserts the entity of the first letter of its own caption, which each
    // letter command keeps up to date.
    QObject::connect(repeat, &QAction::triggered, &hub, [&hub, repeat] {
        const QString letter = repeat->text();
        if (!letter.isEmpty()) {
            const QString e = entityOf(letter.at(0));
            if (!e.isEmpty())
                hub.KodBeszur(e, 0);
        }
    });
    const QString letters = accentMenuLetters();
    for (int i = 0; i < letters.size(); ++i) {
        const QChar letter = letters.at(i);
        QObject::connect(hub.actions().act(QStringLiteral("aEkezet") + QString::number(i + 1)), &QAction::triggered, &hub,
                         [&hub, repeat, letter] {
                             repeat->setText(QString(letter));
                             const QString e = entityOf(letter);
                             if (!e.isEmpty())
                                 hub.KodBeszur(e, 0);
                         });
    }
    // The special-character table and the accent conversion open panels of
    // the dialog host: the dialogs area connects them.

    QObject::connect(hub.actions().act(QStringLiteral("mi_color")), &QAction::triggered, &hub,
                     [&hub] { Szinek(hub, QString(), nullptr); });

    // Without an active document nothing happens. Otherwise the captions are refreshed first, so
    // the submenu shows the current moment.
    QObject::connect(hub.actions().act(QStringLiteral("mi_datetime")), &QAction::triggered, &hub, [&hub] {
        if (!hub.documents().active())
            return;
        refreshDateCaptions(hub.actions());
        hub.KodBeszur(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), 0);
    });
    for (int i = 1; i <= 6; ++i) {
        QAction *a = hub.actions().act(QStringLiteral("aD") + QString::number(i));
        QObject::connect(a, &QAction::triggered, &hub, [&hub, a] {
            if (hub.documents().active())
                hub.KodBeszur(a->text(), 0);
        });
    }
    // Sets the captions once at connect time, so the submenu shows real texts before the first
    // date command runs.
    refreshDateCaptions(hub.actions());

}

} // namespace kalamo
