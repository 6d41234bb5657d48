// One process-wide ID counter of a kind of record. The incremented value is the new ID, so after Set(n) the next
// ID handed out is n + 1. Advancing is atomic; setting is a plain store (only the store resets, after a load).
#pragma once
#include <windows.h>

class IdCounter {
public:
    constexpr IdCounter() : m_value(0) {}
    IdCounter(const IdCounter&) = delete;
    IdCounter& operator=(const IdCounter&) = delete;

    int Next() { return static_cast<int>(InterlockedIncrement(&m_value)); }
    void Set(int value) { m_value = value; }
    int Get() const { return static_cast<int>(m_value); }

private:
    volatile LONG m_value;
};
