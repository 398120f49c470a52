// The character, colour, date and file insertion commands of the main window.
#include "app/doceditor.h"
#include "app/mainwindow.h"
#include "dialogs/propertiesdialog.h"
#include "editing/characters.h"
#include "editing/insertion.h"
#include "editing/postedit.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeySequence>
#include <QMenu>
#include <Qsci/qsciscintilla.h>

namespace kalamo {

bool Szinek(TfrmMain *win, const QString &code, QString *out)
{
    InsertionCore &core = win->insertion();
    if (PreviewPaste *p = core.preview(); p && p->editorHidden())
        p->switchOff();
    QString start = code;
    if (!code.isEmpty()) {
        if (QsciScintilla *ed = core.receivingEditor()) {
            const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
            ed->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
        }
    } else {
        start = core.kijeloltKod();
    }
    const QColor initial = colourOfCode(start).value_or(QColor(Qt::white));
    PostEditor *pe = win->postEditor();
    const std::optional<QColor> chosen = pe && pe->chooseColour ? pe->chooseColour(initial) : std::nullopt;
    if (!chosen)
        return false;
    core.focus();
    const QString result = colourCode(*chosen);
    if (!code.isEmpty()) {
        if (out)
            *out = result;
    } else {
        core.setKeepFlag(false);
        win->KodBeszur(result, 0);
    }
    return true;
}

void refreshDateCaptions(TfrmMain *win, const QDateTime &now)
{
    const QStringList texts = dateTexts(now);
    for (int i = 0; i < 6; ++i)
        if (QAction *a = win->act(QStringLiteral("aD") + QString::number(i + 1)))
            a->setText(texts.at(i));
}

void insertFileAsTag(TfrmMain *win, const QString &file)
{
    DocEditor *ed = win->Html();
    if (!ed || !QFileInfo(file).isFile())
        return;
    const QString rel = relativeForMarkup(file, win->HtmlUt());
    if (rel.isEmpty())
        return;
    const int type = D_Tipus(QFileInfo(file).fileName().toUtf8().constData());
    QSize size;
    if (type == 2) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QImageReader reader(file);
        size = reader.size();
        if (!size.isValid())
            size = reader.read().size();
        QApplication::restoreOverrideCursor();
    }
    int back = 0;
    const QString text = fileAsTag(rel, type, size, ed->selectedText(), &back);
    insertTemplate(ed, text, back);
    ed->setFocus();
}

void insertFilePath(TfrmMain *win, const QString &file)
{
    DocEditor *ed = win->Html();
    if (!ed)
        return;
    const QString rel = relativeForMarkup(file, win->HtmlUt());
    if (rel.isEmpty())
        return;
    insertTemplate(ed, rel, 0);
    ed->setFocus();
}

void insertFileContent(TfrmMain *win, const QString &file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return;
    const int type = D_Tipus(QFileInfo(file).fileName().toUtf8().constData());
    win->KodBeszur(fileContentAsCode(QString::fromUtf8(f.readAll()), type), 0);
}

void connectCharacterCommands(TfrmMain *win)
{
    QAction *repeat = win->act(QStringLiteral("aEkezet"));
    QObject::connect(repeat, &QAction::triggered, win, [win, repeat] {
        const QString letter = repeat->text();
        if (!letter.isEmpty()) {
            const QString e = entityOf(letter.at(0));
            if (!e.isEmpty())
                win->KodBeszur(e, 0);
        }
    });
    const QString letters = accentMenuLetters();
    for (int i = 0; i < letters.size(); ++i) {
        const QChar letter = letters.at(i);
        QObject::connect(win->act(QStringLiteral("aEkezet") + QString::number(i + 1)), &QAction::triggered, win,
                         [win, repeat, letter] {
                             repeat->setText(QString(letter));
                             const QString e = entityOf(letter);
                             if (!e.isEmpty())
                                 win->KodBeszur(e, 0);
                         });
    }
    // The special-character table and the accent conversion open panels of
    // the dialog host; they stay disabled until it exists.
    win->act(QStringLiteral("aKarakter"))->setEnabled(false);
    win->act(QStringLiteral("mi_specchars"))->setEnabled(false);

    QObject::connect(win->act(QStringLiteral("mi_color")), &QAction::triggered, win,
                     [win] { Szinek(win, QString(), nullptr); });

    QObject::connect(win->act(QStringLiteral("mi_datetime")), &QAction::triggered, win, [win] {
        if (!win->Html())
            return;
        refreshDateCaptions(win);
        win->KodBeszur(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), 0);
    });
    for (int i = 1; i <= 6; ++i) {
        QAction *a = win->act(QStringLiteral("aD") + QString::number(i));
        QObject::connect(a, &QAction::triggered, win, [win, a] {
            if (win->Html())
                win->KodBeszur(a->text(), 0);
        });
    }
    refreshDateCaptions(win);

    QAction *props = win->act(QStringLiteral("mi_properties"));
    props->setShortcuts({QKeySequence(QStringLiteral("Alt+Return")), QKeySequence(QStringLiteral("Alt+Enter"))});
    QObject::connect(props, &QAction::triggered, win, [win] { documentProperties(win); });
    if (QMenu *dates = win->findChild<QMenu *>(QStringLiteral("mnuDate")))
        QObject::connect(dates, &QMenu::aboutToShow, win, [win] { refreshDateCaptions(win); });
    if (QMenu *insert = win->findChild<QMenu *>(QStringLiteral("mnuInsert")))
        QObject::connect(insert, &QMenu::aboutToShow, win, [win] { refreshDateCaptions(win); });
}

} // namespace kalamo
