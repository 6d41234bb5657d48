// The error every layer of the program raises: a COM status with a description. Win32 failures are turned into
// statuses with HRESULT_FROM_WIN32. When no description is given, the system's message for the status is used.
#pragma once
#include <windows.h>
#include <string>

class ComError {
public:
    explicit ComError(HRESULT status, std::wstring description = std::wstring());
    virtual ~ComError() = default;

    HRESULT Error() const { return m_status; }
    // The description given, else the system's message for the status, else "Error 0x........".
    const std::wstring& Description() const { return m_description; }

    // The system's message text for a status, without the trailing line end; empty when it has none.
    static std::wstring SystemMessage(HRESULT status);

private:
    HRESULT m_status;
    std::wstring m_description;
};

// Raises a ComError for a failed status; answers the status otherwise.
inline HRESULT ThrowIfFailed(HRESULT status, const wchar_t* description = nullptr)
{
    if (FAILED(status))
        throw ComError(status, description ? description : L"");
    return status;
}

// Raises a ComError with HRESULT_FROM_WIN32 of a Win32 error code (E_FAIL for 0).
[[noreturn]] void ThrowWin32Error(DWORD error, const wchar_t* description = nullptr);
// Raises a ComError for the calling thread's last Win32 error.
[[noreturn]] void ThrowLastError(const wchar_t* description = nullptr);

// What the exception being handled says: the status and description of a ComError, the text of a standard
// exception, else "unknown error". Call it only inside a catch block; it never throws.
struct CaughtError {
    HRESULT status = E_UNEXPECTED;
    std::wstring text;
    bool isComError = false;
};
CaughtError DescribeCaughtException() noexcept;
