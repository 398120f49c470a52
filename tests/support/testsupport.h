#pragma once
#include "core/msgbox.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace kalamo::test {

// A temporary program directory holding the shipped files (message tables,
// skins), set as the program directory for the life of the object.
class TempProgramDir
{
public:
    explicit TempProgramDir(bool withShippedFiles = true);
    ~TempProgramDir();
    QString path() const; // with trailing "/"
    QString file(const QString &relative) const { return path() + relative; }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Answers message boxes in order from a queue (default answer when empty) and
// records every request.
class BoxAnswerer
{
public:
    BoxAnswerer();
    ~BoxAnswerer();
    void push(MsgBox::Button b, const QString &text = QString());
    void setDefault(MsgBox::Button b) { m_default = b; }
    QList<MsgBox::Request> requests;

private:
    QList<MsgBox::Answer> m_queue;
    MsgBox::Button m_default = MsgBox::Ok;
};

// Copies a folder tree.
bool copyTree(const QString &from, const QString &to);
// The program directory laid out by the build.
QString builtProgramDir();
// Writes bytes to a file, creating its folder.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

} // namespace kalamo::test
