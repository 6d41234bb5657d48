// A benchmark that runs the program's windows keeps off the machine's settings and files: the current user's
// registry branch is redirected to a fresh key (so every option starts at its default) and the documents and
// application-data folders point into a fresh temporary folder. Both are removed again at the end.
//
//     bench::Sandbox sandbox;             // before anything reads an option
//     Options::SetShowTipOnSturtup(0);    // settings of the benchmark's own
#pragma once
#include <windows.h>
#include <string>

namespace bench {

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // False when the registry could not be redirected (the benchmark then must not run).
    bool IsReady() const { return m_key != nullptr; }
    // The sandbox's folder, without a trailing backslash.
    const std::wstring& Folder() const { return m_folder; }

private:
    std::wstring m_folder;
    std::wstring m_keyPath;
    HKEY m_key = nullptr;
};

} // namespace bench
