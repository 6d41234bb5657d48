// The small e-mail object model that the message reader fills: reference-counted interfaces for a message, its
// attachments and addresses, and their plain implementations.
#pragma once
#include "core/EString.h"
#include "kit/ComPtr.h"
#include <unknwn.h>
#include <vector>

struct IEmailAddress : public IUnknown {
    virtual EString GetName() = 0;
    virtual void SetName(const EString& name) = 0;
    virtual EString GetAddress() = 0;
    virtual void SetAddress(const EString& address) = 0;
};

struct IAttachment : public IUnknown {
    virtual EString GetFileName() = 0;
    virtual std::vector<BYTE> GetData() = 0;
};

// A list of interfaces. GetAt answers null out of range; its result carries a reference for the caller.
// Add takes a reference of its own.
template <class I>
struct IInterfaceVector : public IUnknown {
    virtual int GetCount() = 0;
    virtual I* GetAt(int index) = 0;
    virtual void Add(I* item) = 0;
};
using IAttachmentVector = IInterfaceVector<IAttachment>;
using IEmailAddressVector = IInterfaceVector<IEmailAddress>;

// The getters that answer interfaces give the caller a reference to release.
struct IEmailMessage : public IUnknown {
    virtual EString GetRtfBody() = 0;
    virtual EString GetBody() = 0;
    virtual EString GetSubject() = 0;
    virtual IAttachmentVector* GetAttachments() = 0;
    virtual IEmailAddressVector* GetBcc() = 0;
    virtual IEmailAddressVector* GetCc() = 0;
    virtual IEmailAddressVector* GetTo() = 0;
    virtual IEmailAddress* GetSender() = 0;
    virtual EString GetSearchKey() = 0;
    virtual DATE GetDeliveryTime() = 0;
};

// A plain (not interlocked) reference count for the model's objects, which live on one thread. Objects start at
// 0 and are deleted when the count returns to 0; QueryInterface offers nothing.
template <class Base>
class CRefCounter : public Base {
public:
    virtual ~CRefCounter() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }

private:
    ULONG m_count = 0;
};

template <class I>
class InterfaceVector : public CRefCounter<IInterfaceVector<I>> {
public:
    int GetCount() override { return static_cast<int>(m_items.size()); }
    I* GetAt(int index) override
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        I* item = m_items[static_cast<size_t>(index)].Get();
        item->AddRef();
        return item;
    }
    void Add(I* item) override
    {
        if (item)
            m_items.emplace_back(item);
    }

private:
    std::vector<ComPtr<I>> m_items;
};

class EmailAddress : public CRefCounter<IEmailAddress> {
public:
    EString GetName() override { return m_name; }
    void SetName(const EString& name) override { m_name = name; }
    EString GetAddress() override { return m_address; }
    void SetAddress(const EString& address) override { m_address = address; }

private:
    EString m_name;
    EString m_address;
};

class Attachment : public CRefCounter<IAttachment> {
public:
    EString GetFileName() override { return m_fileName; }
    std::vector<BYTE> GetData() override { return m_data; }

protected:
    EString m_fileName;
    std::vector<BYTE> m_data;
};
