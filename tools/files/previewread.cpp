/*
 * Chooses how the preview pane shows a file and reads only what it needs: a bounded prefix of text
 * cut on a safe boundary and decoded by decodeDocument, a page's encoding guessed from the same
 * prefix, and pictures decoded straight to the fitted size. fittedSize serves both the size asked
 * of the decoder and the final rescale.
 */
#include "tools/files/previewread.h"

#include "core/doccodec.h"
#include "core/kinds.h"
#include "varnel/varnel.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace kalamo {

FilePreviewChoice filePreviewChoice(const QString &fileName)
{
    FilePreviewChoice c;
    // A D_Tipus result of 2 on the bare file name selects a picture before any other test.
    if (D_Tipus(QFileInfo(fileName).fileName().toUtf8().constData()) == 2) {
        c.kind = FilePreviewKind::Picture;
        return c;
    }
    c.kindCode = kindFromFileType(fileName);
    if (c.kindCode == KindHtml)
        c.kind = FilePreviewKind::Page;
    // Every known text kind, HTML included, is settled here; only KindOther goes on to the
    // image-format check.
    if (c.kindCode != KindOther)
        return c;
    // Other picture formats the program reads (webp, svg, ...) are pictures too.
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix)) {
        c.kind = FilePreviewKind::Picture;
        return c;
    }
    c.kindCode = KindOther;
    return c;
}

PreviewText readPreviewText(const QString &path, qint64 limit)
{
    PreviewText r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    QByteArray raw = f.read(limit);
    if (raw.isNull() && f.error() != QFileDevice::NoError)
        return r;
    r.cut = !f.atEnd();
    if (r.cut) {
        // A file starting with a UTF-16 or UTF-32 byte order mark is cut to a multiple of 4 bytes,
        // which is whole units in either width.
        const bool wide = raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF") || raw.startsWith(QByteArray("\0\0\xFE\xFF", 4));
        if (wide) {
            // Whole code units only.
            raw.truncate(raw.size() - raw.size() % 4);
        } else {
            // Whole lines, so that no character is cut in two; a part
            // without a line end loses an unfinished UTF-8 sequence only.
            const qsizetype lf = raw.lastIndexOf('\n');
            // lf > 0 ignores a newline at offset 0, which would leave a single byte.
            if (lf > 0) {
                raw.truncate(lf + 1);
            } else {
                qsizetype end = raw.size();
                qsizetype back = 0;
                // Counts up to four trailing continuation bytes, then their lead byte tells how
                // many it needs: ending E2 82 gives back 1 while E2 needs 2, so both go; ending C3
                // A9 is complete and stays.
                while (back < 4 && end - back - 1 >= 0 && (uchar(raw[end - back - 1]) & 0xC0) == 0x80)
                    ++back;
                if (end - back - 1 >= 0) {
                    const uchar lead = uchar(raw[end - back - 1]);
                    const int need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
                    if (need > back)
                        raw.truncate(end - back - 1);
                }
            }
        }
    }
    const DocBytes decoded = decodeDocument(raw);
    r.text = QString::fromUtf8(decoded.editorBytes);
    r.ok = true;
    return r;
}

QString previewPageEncoding(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("UTF-8");
    QByteArray raw = f.read(kPreviewTextLimit);
    // Only a file longer than the limit is trimmed back to its last whole line.
    if (!f.atEnd()) {
        // A character cut at the end does not make the text look like another encoding.
        const qsizetype lf = raw.lastIndexOf('\n');
        if (lf > 0)
            raw.truncate(lf + 1);
    }
    return docEncodingName(decodeDocument(raw).format.encoding);
}

QSize fittedSize(const QSize &natural, const QSize &box)
{
    if (natural.isEmpty() || box.isEmpty())
        return natural;
    if (natural.width() <= box.width() && natural.height() <= box.height())
        return natural;
    // Example: 2000x1000 in a 400x300 box gives 400x200; 10000x1 in 100x100 rounds to 100x0, which
    // expandedTo lifts to 100x1.
    return natural.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage readPreviewPicture(const QString &path, const QSize &box, QSize *natural)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (natural)
        *natural = size;
    // size() comes from the header without decoding; when it is invalid the whole image is read
    // and scaled afterwards.
    if (size.isValid()) {
        // The decoder makes the small picture itself (cheaply for JPEG).
        const QSize want = fittedSize(size, box);
        if (want != size)
            reader.setScaledSize(want);
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    if (natural && !size.isValid())
        *natural = image.size();
    // A second fit covers decoders that ignore setScaledSize and images whose size was unknown
    // beforehand.
    const QSize want = fittedSize(image.size(), box);
    if (want != image.size())
        image = image.scaled(want, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace kalamo
