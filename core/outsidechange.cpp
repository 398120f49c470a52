#include "core/outsidechange.h"

#include "core/docscintilla.h"
#include "core/documentmanager.h"
#include "core/names.h"
#include "core/docfile.h"
#include "core/doceditor.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"

#include <QFileInfo>
#include <QLocale>

namespace kalamo {

OutsideChangeWatch::Row OutsideChangeWatch::statFile(const QString &path)
{
    Row r;
    r.path = path;
    const QFileInfo fi(path);
    if (fi.exists()) {
        r.found = true;
        r.size = fi.size();
        r.time = fi.lastModified();
    }
    return r;
}

void OutsideChangeWatch::retake(const QString &path)
{
    remove(path);
    m_rows.append(statFile(path));
}

void OutsideChangeWatch::remove(const QString &path)
{
    m_rows.removeIf([&](const Row &r) { return r.path == path; });
}

const OutsideChangeWatch::Row *OutsideChangeWatch::row(const QString &path) const
{
    for (const Row &r : m_rows)
        if (r.path == path)
            return &r;
    return nullptr;
}

OutsideChangeWatch::State OutsideChangeWatch::compare(const QString &path, Row *nowOut) const
{
    const Row *old = row(path);
    if (!old)
        return State::Unknown;
    const Row now = statFile(path);
    if (nowOut)
        *nowOut = now;
    if (!now.found)
        return State::Deleted;
    if (!old->found)
        return State::Unknown;
    return now.size != old->size || now.time != old->time ? State::Changed : State::Same;
}

QString groupedSize(qint64 size)
{
    QLocale loc = QLocale::system();
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    return loc.toString(size);
}

QString stampText(const QDateTime &t)
{
    return QLocale::system().toString(t, QLocale::ShortFormat);
}

void DocumentManager::snapshotFiles()
{
    if (m_checkingOutside)
        return;
    m_watch->clear();
    for (int i = 0; i < count(); ++i)
        if (DocEditor *ed = editor(i))
            if (ed->fileBacked())
                m_watch->retake(ed->identity());
}

void DocumentManager::checkOutsideChanges()
{
    if (m_checkingOutside)
        return;
    // The questions below may move the focus away and back: no second walk meanwhile.
    m_checkingOutside = true;
    for (int i = 0; i < count(); ++i) {
        DocEditor *ed = editor(i);
        if (!ed || !ed->fileBacked())
            continue;
        const QString path = ed->identity();
        OutsideChangeWatch::Row now;
        const OutsideChangeWatch::State st = m_watch->compare(path, &now);
        if (st == OutsideChangeWatch::State::Changed) {
            const OutsideChangeWatch::Row old = *m_watch->row(path);
            // Each change is reported once, whatever the answer.
            m_watch->retake(path);
            activate(i);
            const QString sizes = QStringLiteral("\r\n") + groupedSize(old.size) + QLatin1Char(' ') + words(WordsBytes)
                + QStringLiteral(" / ") + stampText(old.time) + QStringLiteral("\r\n") + groupedSize(now.size)
                + QLatin1Char(' ') + words(WordsBytes) + QStringLiteral(" / ") + stampText(now.time)
                + QStringLiteral("\r\n\r\n");
            if (MsgBox::show(MsgBox::Information, fmt(mes(MesChangedOutside), {QStringLiteral("\r\n\r\n"), sizes}),
                             MsgBox::Yes | MsgBox::No)
                == MsgBox::Yes)
                reloadFromDisk(i);
        } else if (st == OutsideChangeWatch::State::Deleted) {
            m_watch->remove(path);
            activate(i);
            if (MsgBox::show(MsgBox::Warning, mes(MesDeletedOutside), MsgBox::Yes | MsgBox::No) == MsgBox::No) {
                ed->setDocModified(false);
                close(i);
                i = -1; // start again from the first tab
                continue;
            }
            ed->setDocModified(true);
        }
    }
    m_checkingOutside = false;
}

void DocumentManager::reloadFromDisk(int index)
{
    DocEditor *ed = editor(index);
    const QString path = ed->identity();
    QByteArray raw;
    QString error;
    if (!readWholeFile(path, &raw, &error)) {
        MsgBox::error(error);
        return;
    }
    const long caret = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const bool ro = ed->isReadOnly();
    ed->setReadOnly(false);
    const DocBytes doc = loadDocumentIntoEditor(ed, raw);
    ed->setFormat(doc.format);
    if (ro && doc.exact)
        ed->setReadOnly(true);
    const long length = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(qMin(caret, length)));
    ed->setFileBacked(true);
    ed->setDocModified(false);
    refreshCaption(ed);
    emit formatChanged(ed);
    if (ed == active())
        emit activeStatusChanged();
    if (!doc.exact)
        MsgBox::warning(doc.problem);
}

} // namespace kalamo
