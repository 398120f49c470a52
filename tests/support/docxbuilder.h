/*
 * Builds minimal .docx files for tests with libzip. writeDocx packs three parts: the content
 * types, a package relationship pointing at word/document.xml, and the document wrapping the given
 * body XML. docxCell, docxRow and docxTable nest WordprocessingML strings into such a body, and
 * twoTablesBody combines them into a fixed sample with merged cells.
 */
#pragma once
// Builds small word-processor documents (.docx) for the import tests: the
// archive with its content types and word/document.xml.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

namespace kalamo::test {

// Writes a .docx whose body is `bodyXml` (the children of w:body).
inline bool writeDocx(const QString &path, const QByteArray &bodyXml)
{
    // Defaults for .rels and .xml parts, with word/document.xml marked as the main document that
    // the relationship in `rels` points to.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + bodyXml + "</w:body></w:document>";
    int err = 0;
    // ZIP_TRUNCATE replaces an existing archive at the path; encodeName gives the name in local
    // file-system form.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    const QByteArray *parts[] = {&types, &rels, &document};
    const char *names[] = {"[Content_Types].xml", "_rels/.rels", "word/document.xml"};
    for (int i = 0; i < 3; ++i) {
        // With freep 0, libzip neither copies nor frees the buffer and reads it only in zip_close,
        // so the three local arrays must outlive that call, which they do until the function
        // returns.
        zip_source_t *s = zip_source_buffer(z, parts[i]->constData(), zip_uint64_t(parts[i]->size()), 0);
        if (!s || zip_file_add(z, names[i], s, ZIP_FL_OVERWRITE) < 0) {
            // When zip_file_add fails, the source still belongs to the caller and is freed here;
            // zip_discard drops the archive without writing it.
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    // The archive is written only here, and a write error shows as a non-zero result.
    return zip_close(z) == 0;
}

// A cell of paragraphs; `props` goes into w:tcPr (merging).
inline QByteArray docxCell(const QList<QByteArray> &paragraphs, const QByteArray &props = QByteArray())
{
    // Each paragraph becomes one w:p with a single run. Its text is inserted unescaped, so callers
    // pass ready XML such as &lt; and &amp; entities, and xml:space preserve keeps outer blanks.
    QByteArray c = "<w:tc>";
    if (!props.isEmpty())
        c += "<w:tcPr>" + props + "</w:tcPr>";
    for (const QByteArray &p : paragraphs)
        c += "<w:p><w:r><w:t xml:space=\"preserve\">" + p + "</w:t></w:r></w:p>";
    return c + "</w:tc>";
}

inline QByteArray docxRow(const QList<QByteArray> &cells)
{
    QByteArray r = "<w:tr>";
    for (const QByteArray &c : cells)
        r += c;
    return r + "</w:tr>";
}

inline QByteArray docxTable(const QList<QByteArray> &rows)
{
    QByteArray t = "<w:tbl><w:tblPr/>";
    for (const QByteArray &r : rows)
        t += r;
    return t + "</w:tbl>";
}

// Two tables: the first plain (2 x 2, one cell of two paragraphs, accents,
// an entity), the second with a cell spanning two columns and a vertical merge.
inline QByteArray twoTablesBody()
{
    // In the second table, the first row holds a two-column span plus x, making three grid
    // columns; the restart cell in row two continues into the empty vMerge cell of row three.
    return "<w:p><w:r><w:t>Bevezető</w:t></w:r></w:p>"
        + docxTable({docxRow({docxCell({"Név"}), docxCell({"Kor"})}),
                     docxRow({docxCell({"Árvíztűrő", "tükörfúrógép"}), docxCell({"a &lt;b&gt; &amp; c"})})})
        + "<w:p/>"
        + docxTable({docxRow({docxCell({"egyesített"}, "<w:gridSpan w:val=\"2\"/>"), docxCell({"x"})}),
                     docxRow({docxCell({"fent"}, "<w:vMerge w:val=\"restart\"/>"), docxCell({"b"}), docxCell({"c"})}),
                     docxRow({docxCell({}, "<w:vMerge/>"), docxCell({"e"}), docxCell({"f"})})});
}

} // namespace kalamo::test
