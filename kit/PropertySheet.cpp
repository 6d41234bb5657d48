/*
 * Wraps Win32 property sheets. MakePage and PageFromTemplate create pages whose lParam carries the
 * page object and whose dialog procedure is PageProc. PageProc attaches that object to the page
 * window at WM_INITDIALOG and forwards messages to Dispatch. PropertySheetDialog::DoModal hands
 * the gathered page handles to PropertySheetW.
 */
#include "kit/PropertySheet.h"
#include "kit/Resources.h"

namespace kit {

void PropertyPageBase::SetModified(bool changed)
{
    // The page window's parent is the sheet; the message carries the page handle so the sheet
    // tracks changes per page.
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet)
        ::SendMessageW(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

HPROPSHEETPAGE PropertyPageBase::MakePage(LPCWSTR resource, const wchar_t* title)
{
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof(page);
    page.dwFlags = title ? PSP_USETITLE : PSP_DEFAULT;
    page.pszTitle = title;
    page.hInstance = kit::ResourceInstance();
    page.pszTemplate = resource;
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return ::CreatePropertySheetPageW(&page);
}

HPROPSHEETPAGE PropertyPageBase::PageFromTemplate(const DLGTEMPLATE* dialogTemplate)
{
    PROPSHEETPAGEW page = {};
    page.dwSize = sizeof(page);
    page.dwFlags = PSP_DLGINDIRECT;
    page.hInstance = kit::ResourceInstance();
    page.pResource = dialogTemplate;
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return ::CreatePropertySheetPageW(&page);
}

INT_PTR CALLBACK PropertyPageBase::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowImplBase* self = FromHandle(hwnd);
    // The page learns its object from WM_INITDIALOG, whose lParam is the page record the sheet copied.
    if (!self && message == WM_INITDIALOG && lParam) {
        auto* page = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
        auto* object = reinterpret_cast<PropertyPageBase*>(page->lParam);
        // An object already bound to a window is not bound a second time.
        if (object && !object->m_hWnd) {
            object->m_defProc = nullptr;
            object->Bind(hwnd);
            self = object;
        }
    }
    if (!self)
        return FALSE;
    bool handled = false;
    LRESULT result = self->Dispatch(message, wParam, lParam, &handled);
    // FALSE leaves the message to the dialog manager's default handling.
    if (!handled)
        return FALSE;
    return AnswerFromDialogProc(hwnd, message, result);
}

INT_PTR PropertySheetDialog::DoModal(HWND owner)
{
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_NOCONTEXTHELP;
    header.hwndParent = owner;
    header.hInstance = kit::ResourceInstance();
    header.pszCaption = m_title.c_str();
    header.nPages = static_cast<UINT>(m_pages.size());
    header.phpage = m_pages.data();
    INT_PTR result = ::PropertySheetW(&header);
    // The sheet has taken the handles, so a later DoModal needs fresh pages from AddPage.
    m_pages.clear();
    return result;
}

} // namespace kit
