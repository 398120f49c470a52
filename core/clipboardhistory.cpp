#include "core/clipboardhistory.h"

#include <QMimeData>
#include <QUrl>

namespace kalamo {

bool ClipboardHistory::record(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (!m_rows.isEmpty() && m_rows.first() == text)
        return false;
    m_rows.removeAll(text);
    m_rows.prepend(text);
    trim();
    return true;
}

void ClipboardHistory::setLimit(int limit)
{
    m_limit = qMax(0, limit);
    trim();
}

void ClipboardHistory::trim()
{
    if (m_limit > 0)
        while (m_rows.size() > m_limit)
            m_rows.removeLast();
}

QString ClipboardHistory::allRows() const
{
    return m_rows.join(QStringLiteral("\r\n===============\r\n"));
}

ClipboardContent readClipboardContent(const QMimeData *data)
{
    ClipboardContent c;
    if (!data)
        return c;
    if (data->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret") {
        c.secret = true;
        c.kind = ClipboardContent::Other;
        return c;
    }
    QStringList files;
    if (data->hasUrls())
        for (const QUrl &u : data->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
    if (!files.isEmpty()) {
        c.kind = ClipboardContent::Files;
        c.files = files;
    } else if (data->hasText()) {
        c.kind = ClipboardContent::Text;
        c.text = data->text();
    } else if (!data->formats().isEmpty()) {
        c.kind = ClipboardContent::Other;
    }
    return c;
}

} // namespace kalamo
