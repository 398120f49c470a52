/*
 * Collects the reasons the program refused its own files and tells the user each one once per run,
 * through one process-wide State reached via state(). While gathering is on, report() queues
 * reasons; endStartup() turns gathering off and shows the queue in one warning box built by
 * startupMessage(). After that, report() warns at once. The told list survives endStartup() and
 * beginStartup(), so a reason does not repeat until reset().
 */
#include "core/refusedfiles.h"

#include "core/msgbox.h"

#include <utility>

namespace kalamo {

namespace {
struct State
{
    bool gathering = true; // the program starts gathering
    QStringList gathered; // waiting for the end of the start-up
    QStringList told;     // every reason of this run
};

State &state()
{
    static State s;
    return s;
}

QString refusedAfterStartupMessage(const QString &reason)
{
    return reason + QStringLiteral("\r\n\r\n")
        + QString::fromUtf8("A program a beépített alapértékekkel dolgozik tovább, az állományt nem írja felül.");
}
} // namespace

void RefusedFiles::report(const QString &reason)
{
    State &s = state();
    // An empty reason is dropped, and so is one already in told, whether it was gathered or shown.
    if (reason.isEmpty() || s.told.contains(reason))
        return;
    s.told << reason;
    if (s.gathering)
        s.gathered << reason;
    else
        MsgBox::warning(refusedAfterStartupMessage(reason));
}

void RefusedFiles::beginStartup()
{
    state().gathering = true;
}

void RefusedFiles::endStartup()
{
    State &s = state();
    if (!s.gathering)
        return;
    s.gathering = false;
    // std::exchange empties the queue, so a later beginStartup and endStartup never show these
    // reasons again.
    const QStringList reasons = std::exchange(s.gathered, {});
    if (!reasons.isEmpty())
        MsgBox::warning(startupMessage(reasons));
}

QString RefusedFiles::startupMessage(const QStringList &reasons)
{
    QString text = QString::fromUtf8("A program néhány saját állományát nem olvasta be:") + QStringLiteral("\r\n");
    for (const QString &r : reasons)
        text += QStringLiteral("\r\n - ") + r;
    text += QStringLiteral("\r\n\r\n")
        + QString::fromUtf8("A program ezek helyett a beépített alapértékekkel indult, és ezeket az "
                            "állományokat nem írja felül. Ha a helyükre közönséges állományt teszel, "
                            "a következő indításkor újra beolvassa őket.");
    return text;
}

QStringList RefusedFiles::reported()
{
    return state().told;
}

void RefusedFiles::reset()
{
    state() = State();
}

} // namespace kalamo
