#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

// The numbered message tables of the main window (0-based lines), loaded
// from the shipped files Lang/<table>.txt of the program directory.
class Messages
{
public:
    enum Table { Words, Egy, Mes, MHelp, MHibabejelento, TableCount };

    // Loads every table from <dir>/Lang; false when one of them is missing.
    static bool load(const QString &programDir);
    static const QStringList &table(Table t);
    static QString line(Table t, int index);
    static QString tableName(Table t);
};

inline QString words(int i) { return Messages::line(Messages::Words, i); }
inline QString egy(int i) { return Messages::line(Messages::Egy, i); }
inline QString mes(int i) { return Messages::line(Messages::Mes, i); }
inline QString mhelp(int i) { return Messages::line(Messages::MHelp, i); }

} // namespace kalamo
