#pragma once
// Numbers, sizes, dates and times as the Hungarian interface writes them,
// whatever the system's language: "1 234 567" (a no-break space between the
// groups), "299 bájt", "1,5 MB", "2026. 12. 14.", "2026. 12. 14. 23:39".
// Every place that shows one of these to the user takes it from here.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace kalamo {

// The space between digit groups.
inline constexpr char16_t kHuGroupSeparator = u'\u00A0';

// 1234567 -> "1 234 567"; -1234 -> "-1 234".
QString huNumber(qint64 n);
// 299 -> "299 bájt"; 1234567 -> "1 234 567 bájt".
QString huBytes(qint64 n);
// A size for file lists: below 1 kB in bytes ("299 bájt"), above with one
// decimal (comma) and the unit: "1,5 kB", "12,0 MB", "3,2 GB" (1024 based).
QString huDataSize(qint64 n);
// "2026. 12. 14."
QString huDate(const QDate &d);
// "23:39", with seconds "23:39:05".
QString huTime(const QTime &t, bool seconds = false);
// "2026. 12. 14. 23:39", with seconds "2026. 12. 14. 23:39:05"; an invalid
// time gives an empty text.
QString huDateTime(const QDateTime &t, bool seconds = false);

} // namespace kalamo
