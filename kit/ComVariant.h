// Owning wrappers for BSTR and VARIANT, the two value types COM calls pass.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <string>

class Bstr {
public:
    Bstr() = default;
    Bstr(const wchar_t* text) : m_b(text ? SysAllocString(text) : nullptr) {}
    Bstr(const std::wstring& text) : m_b(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    Bstr(const Bstr& other) : m_b(other.m_b ? SysAllocStringLen(other.m_b, SysStringLen(other.m_b)) : nullptr) {}
    Bstr(Bstr&& other) noexcept : m_b(other.m_b) { other.m_b = nullptr; }
    ~Bstr() { SysFreeString(m_b); }
    Bstr& operator=(Bstr other) noexcept
    {
        std::swap(m_b, other.m_b);
        return *this;
    }

    BSTR Get() const { return m_b; }
    // The address to receive a new BSTR; frees what is held first.
    BSTR* Receive()
    {
        SysFreeString(m_b);
        m_b = nullptr;
        return &m_b;
    }
    BSTR Detach()
    {
        BSTR b = m_b;
        m_b = nullptr;
        return b;
    }
    UINT Length() const { return m_b ? SysStringLen(m_b) : 0; }
    std::wstring Str() const { return m_b ? std::wstring(m_b, SysStringLen(m_b)) : std::wstring(); }

private:
    BSTR m_b = nullptr;
};

class Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(const wchar_t* text)
    {
        VariantInit(this);
        vt = VT_BSTR;
        bstrVal = SysAllocString(text ? text : L"");
    }
    Variant(const std::wstring& text)
    {
        VariantInit(this);
        vt = VT_BSTR;
        bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    Variant(long value)
    {
        VariantInit(this);
        vt = VT_I4;
        lVal = value;
    }
    Variant(int value) : Variant(static_cast<long>(value)) {}
    Variant(bool value)
    {
        VariantInit(this);
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    Variant(double value)
    {
        VariantInit(this);
        vt = VT_R8;
        dblVal = value;
    }
    // Holds an interface (AddRef'd), as DOM calls that take "a node or nothing" expect.
    explicit Variant(IUnknown* unknown)
    {
        VariantInit(this);
        vt = VT_UNKNOWN;
        punkVal = unknown;
        if (unknown)
            unknown->AddRef();
    }
    // VariantCopy does not change its source; the platform header only lacks the const.
    Variant(const Variant& other)
    {
        VariantInit(this);
        VariantCopy(this, const_cast<VARIANT*>(static_cast<const VARIANT*>(&other)));
    }
    Variant(const VARIANT& other)
    {
        VariantInit(this);
        VariantCopy(this, const_cast<VARIANT*>(static_cast<const VARIANT*>(&other)));
    }
    ~Variant() { VariantClear(this); }
    Variant& operator=(const Variant& other)
    {
        if (this != &other) {
            VariantClear(this);
            VariantCopy(this, const_cast<VARIANT*>(static_cast<const VARIANT*>(&other)));
        }
        return *this;
    }

    void Clear() { VariantClear(this); }
    // The address to receive a new value; clears what is held first.
    VARIANT* Receive()
    {
        VariantClear(this);
        return this;
    }
    bool IsNull() const { return vt == VT_NULL || vt == VT_EMPTY; }
};
