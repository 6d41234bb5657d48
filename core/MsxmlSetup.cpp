/*
 * Probes whether MSXML 4 is usable by creating DOM documents, and otherwise runs the library's own
 * registration entry point.
 */
#include "core/MsxmlSetup.h"

#include "core/XmlNode.h"

bool IsMsxmlInstalled()
{
    try {
        CreateXmlDocument(false);
        CreateXmlDocument(true);
        return true;
    } catch (const ComError&) {
        return false;
    }
}

HRESULT RegisterMsxml()
{
    HMODULE library = LoadLibraryW(L"msxml4.dll");
    if (!library)
        return 0;
    HRESULT result = 0;
    // DllRegisterServer takes no arguments; the FARPROC is cast through void* to that exact
    // signature before it is called.
    auto registerServer =
        reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
    if (registerServer)
        result = registerServer();
    FreeLibrary(library);
    return result;
}

void EnsureMsxml()
{
    if (!IsMsxmlInstalled())
        RegisterMsxml();
}
