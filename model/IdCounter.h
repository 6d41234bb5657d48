// One process-wide ID counter of a kind of record. The incremented value is the new ID, so after Set(n) the next
// ID handed out is n + 1. Advancing is atomic; setting is a plain store (only the store resets, after a load).
//
// A counter never goes past kLastId: a plan holding a larger ID (or one that wrapped below 0) could not be opened
// again. Once kLastId is handed out, Next answers 0, which no new record carries (0 means "no ID yet"), and the
// store refuses to add a record without an ID.
#pragma once
#include <windows.h>
#include <climits>

class IdCounter {
public:
    static constexpr int kLastId = INT_MAX;

    constexpr IdCounter() : m_value(0) {}
    IdCounter(const IdCounter&) = delete;
    IdCounter& operator=(const IdCounter&) = delete;

    // The next ID; 0 when none is left.
    int Next()
    {
        LONG current = m_value;
        for (;;) {
            if (current >= kLastId)
                return 0;
            LONG previous = InterlockedCompareExchange(&m_value, current + 1, current);
            if (previous == current)
                return static_cast<int>(current + 1);
            current = previous;
        }
    }
    void Set(int value) { m_value = value; }
    int Get() const { return static_cast<int>(m_value); }
    // How many more IDs Next can hand out.
    int Left() const
    {
        long long left = static_cast<long long>(kLastId) - static_cast<long long>(m_value);
        return left <= 0 ? 0 : left > kLastId ? kLastId : static_cast<int>(left);
    }

private:
    volatile LONG m_value;
};
