#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The JavaScript snippets the program carries in its data.

namespace kalamo {

// One block of a snippet store.
struct Snippet
{
    QString version;  // "JS Verzió:"
    QString suits;    // "Használható:"
    QString source;   // "Forrás:"
    QStringList code;
};

// Block i of the store belongs to entry i of its list.  A block starts with
// a line of exactly three characters whose first two are ">"; its next three
// lines are the version, the browsers it suits and its source; the lines after
// them up to (not including) the next line of at least two characters that
// starts with ">>" are its code.  The store ends with a final ">>>" line.
QList<Snippet> parseSnippetStore(const QStringList &lines);

// One tab of the snippet panel: its caption, the entries and their blocks.
struct SnippetList
{
    QString caption;
    QStringList entries;
    QList<Snippet> blocks;
};

// The program's snippet file: a line "[caption]" starts a list, the lines
// "- entry" after it name its entries, and the lines from the first ">>>" up
// to the next "[" line are its store.
QList<SnippetList> parseSnippetFile(const QStringList &lines);
// <program>/Snippets/javascript.txt, read as UTF-8 through the safe reader
// (a regular file of at most FileLimit::List bytes, never blocking); empty
// when missing or refused, and *refused (when given) then says why (empty
// for a missing file).
QList<SnippetList> loadSnippets(QString *refused = nullptr);

} // namespace kalamo
