/*
 * Builds ComError values, raises them, and turns the exception being handled into a status and
 * text. The constructor falls back from the given description to SystemMessage and then to a hex
 * form of the status, so Description never answers empty. DescribeCaughtException rethrows the
 * live exception to sort it by type.
 */
#include "kit/ComError.h"

#include <cstring>
#include <cwchar>
#include <exception>

ComError::ComError(HRESULT status, std::wstring description) : m_status(status), m_description(std::move(description))
{
    if (m_description.empty())
        m_description = SystemMessage(status);
    // With no system message, the status is printed as eight hex digits: E_FAIL gives "Error
    // 0x80004005", 16 characters, well inside the buffer.
    if (m_description.empty()) {
        wchar_t text[32];
        swprintf(text, 32, L"Error 0x%08lx", static_cast<unsigned long>(status));
        m_description = text;
    }
}

std::wstring ComError::SystemMessage(HRESULT status)
{
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address in
    // buffer, hence the cast of &buffer; it is freed with LocalFree.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&buffer), 0,
                                  nullptr);
    std::wstring text;
    if (length && buffer) {
        text.assign(buffer, length);
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
            text.pop_back();
    }
    if (buffer)
        LocalFree(buffer);
    return text;
}

void ThrowWin32Error(DWORD error, const wchar_t* description)
{
    // HRESULT_FROM_WIN32(0) would be a success status, so a zero code becomes E_FAIL.
    throw ComError(error ? HRESULT_FROM_WIN32(error) : E_FAIL, description ? description : L"");
}

void ThrowLastError(const wchar_t* description)
{
    ThrowWin32Error(GetLastError(), description);
}

CaughtError DescribeCaughtException() noexcept
{
    CaughtError caught;
    try {
        try {
            // Rethrowing the current exception lets the handlers below sort it by type; outside a
            // catch block this would terminate.
            throw;
        } catch (const ComError& error) {
            caught.status = error.Error();
            caught.text = error.Description();
            caught.isComError = true;
        } catch (const std::exception& error) {
            const char* what = error.what();
            caught.text.assign(what, what + strlen(what));
        } catch (...) {
            caught.text = L"unknown error";
        }
    } catch (...) {
        // Copying the text can itself fail for want of memory; the status alone still says something.
    }
    return caught;
}
