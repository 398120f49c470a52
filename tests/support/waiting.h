#pragma once
// Waiting for a condition instead of sleeping for a fixed time: the condition
// is polled until it holds or a deadline passes.  Header only: the varnel and
// platform tests use it without the program's library.
#include <QTest>

#include <chrono>
#include <thread>

namespace kalamo::test {

// Polls `holds` until it returns true or `timeoutMs` have passed; Qt events
// are processed between the polls.  True when the condition held.
template<typename Condition>
bool waitUntil(Condition &&holds, int timeoutMs, int pollMs = 20)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (holds())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QTest::qWait(pollMs);
    }
}

// The same without processing events, for a process that must stay silent
// while it waits (a child copy that answers nothing on purpose); the short
// interval keeps several such waiters close together when they are released.
template<typename Condition>
bool pollUntil(Condition &&holds, std::chrono::milliseconds timeout,
               std::chrono::microseconds interval = std::chrono::microseconds(500))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (holds())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}

} // namespace kalamo::test
