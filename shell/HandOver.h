// The hand-over between two starts of the program: a second start gives the running one its document path in
// a WM_COPYDATA record, then ends.
#pragma once
#include <windows.h>
#include <vector>
#include "core/EString.h"

class HandOver {
public:
    virtual ~HandOver() = default;

    // The record's mark; the running program refuses every other.
    static constexpr ULONG_PTR kDataId = 152;
    // The longest path accepted, in characters (the platform's longest path).
    static constexpr size_t kMaxPathLength = 32767;
    // How long a second start waits for the running one to answer.
    static constexpr UINT kTimeoutMs = 10000;

    // The record for a path: the UTF-16 text with its terminating zero. The record points into this object.
    explicit HandOver(const EString& path);
    const COPYDATASTRUCT& Record() const { return m_record; }

    // Reads the path out of a record another process sent. Only a record that is exactly what Record() makes is
    // taken: mark 152, a whole number of UTF-16 units that end in the one zero, not empty, not longer than
    // kMaxPathLength, and a fully qualified path (FileSystem::IsFullyQualified: the sender's current folders
    // mean nothing to the receiver). The path comes back with its "." and ".." resolved and its file's name as
    // it was given, also a name the system keeps for a device (the open then refuses it, naming it).
    static bool ReadPath(const COPYDATASTRUCT* record, EString& path);

private:
    std::vector<wchar_t> m_text;
    COPYDATASTRUCT m_record{};
};
