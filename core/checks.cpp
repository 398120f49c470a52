#include "core/checks.h"
#include "core/names.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "varnel/profile_core.h"

#include <limits>

namespace kalamo {

namespace {
std::function<void()> &szamHook()
{
    static std::function<void()> hook;
    return hook;
}
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

bool Confirm(const QString &text, bool forced)
{
    QString msg = mes(MesConfirm);
    if (!text.isEmpty())
        msg = QLatin1Char('"') + text + QLatin1Char('"') + kCrLf + kCrLf + msg;
    if (!forced && !Settings::instance().options().OKB(OptAlert))
        return true;
    return MsgBox::question(msg, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) == MsgBox::Yes;
}

bool ErrorVan(bool failed, bool show, const QString &detail)
{
    if (failed && show) {
        QString msg = mes(MesFailed);
        if (!detail.isEmpty())
            msg += kCrLf + QStringLiteral("(\"") + detail + QStringLiteral("\")");
        MsgBox::error(msg);
    }
    return failed;
}

bool Error(bool silent, const QString &text)
{
    if (silent)
        return false;
    MsgBox::error(text);
    return true;
}

bool Err(bool flag)
{
    if (!flag)
        return false;
    MsgBox::warning(mes(MesFailed));
    return true;
}

quint64 Bin(const QString &text)
{
    quint64 v = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype power = n - 1 - i;
        if (text[i] == QLatin1Char('1') && power < 64)
            v += quint64(1) << power;
    }
    return v;
}

void setSzamFailureHook(std::function<void()> hook)
{
    szamHook() = std::move(hook);
}

bool Szam(const QString &text, const QString &fieldName, int &result)
{
    if (const auto v = ini::parseInt(text)) {
        result = *v;
        return true;
    }
    if (szamHook())
        szamHook()();
    QString name = fieldName;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    MsgBox::info(mes(MesFieldValue) + kCrLf + name);
    return false;
}

bool UresString(const QString &text, const QString &fieldName, int level)
{
    if (text.isEmpty()) {
        MsgBox::info(mes(MesRequired) + kCrLf + fieldName);
        return false;
    }
    if (level < 2)
        return true;
    bool bad = text.contains(QLatin1Char(' '));
    if (!bad && level >= 3) {
        static const QString special = QStringLiteral("<>/\\:*?|\"");
        for (QChar c : text) {
            if (special.contains(c)) {
                bad = true;
                break;
            }
        }
    }
    if (!bad)
        return true;
    MsgBox::info(fmt(mes(MesNotStandard), {kCrLf + fieldName + kCrLf + kCrLf, kCrLf}));
    return false;
}

qint64 SzamertekSzovegbol(const QString &text)
{
    if (text.isEmpty())
        return -1;
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    qint64 v = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        const int d = c.unicode() - '0';
        v = v > (top - d) / 10 ? top : v * 10 + d;
    }
    return v;
}

} // namespace kalamo
