// Reads an Outlook message file (a compound file of MAPI property streams) from memory into the e-mail model.
// The file comes from outside: it is checked before the platform opens it, every stream read is bounded by the
// file's own size, and any error ends the reading with what was read so far.
#pragma once
#include "features/EmailModel.h"
#include <objidl.h>
#include <string>

// What the storage walk hands to each reader: named streams, and the entries of a properties stream.
class IStreamLoader {
public:
    virtual ~IStreamLoader() = default;
    virtual void LoadStream(const EString& name, IStream* stream) = 0;
    // value points at the entry's 8 value bytes.
    virtual void LoadProperty(UINT id, UINT type, const BYTE* value) = 0;
};

// The rules a reader shares with the readers of its parts.
struct MessageReadContext {
    UINT codePage = CP_ACP;     // of the message's 8-bit texts
    UINT bodyCodePage = CP_ACP; // of its 8-bit bodies, which may declare their own charset
    size_t maxStreamBytes = 0;  // no stream of the file can hold more
};

// The property tag in a stream name's last eight characters when all are hexadecimal digits (and the name is
// longer); 0 otherwise. The high 16 bits are the property ID, the low 16 its type.
ULONG PropertyTagFromName(const EString& name);

// A stream's bytes, read in pieces until a read fails or gives nothing, at most maxBytes of them.
std::string ReadStreamBytes(IStream* stream, size_t maxBytes);

// A string property: UTF-16 for type 0x001F, else 8-bit text in the code page; cut at the first zero.
EString ReadStringProperty(IStream* stream, UINT type, UINT codePage, size_t maxBytes);

class AttachItem : public Attachment, public IStreamLoader {
public:
    explicit AttachItem(const MessageReadContext& context) : m_context(context) {}
    void LoadStream(const EString& name, IStream* stream) override;
    void LoadProperty(UINT, UINT, const BYTE*) override {}

private:
    MessageReadContext m_context;
};

class AddressItem : public EmailAddress, public IStreamLoader {
public:
    explicit AddressItem(const MessageReadContext& context) : m_context(context) {}
    void LoadStream(const EString& name, IStream* stream) override;
    void LoadProperty(UINT, UINT, const BYTE*) override {}

private:
    MessageReadContext m_context;
};

class OulookMessage : public CRefCounter<IEmailMessage>, public IStreamLoader {
public:
    // Reads the message at once. Bytes that are not a sound compound file give an empty message.
    OulookMessage(const void* data, size_t size);

    EString GetRtfBody() override { return m_rtfBody; }
    EString GetBody() override { return m_body; }
    EString GetSubject() override { return m_subject; }
    IAttachmentVector* GetAttachments() override { return Share(m_attachments.Get()); }
    IEmailAddressVector* GetBcc() override { return Share(m_bcc.Get()); }
    IEmailAddressVector* GetCc() override { return Share(m_cc.Get()); }
    IEmailAddressVector* GetTo() override { return Share(m_to.Get()); }
    IEmailAddress* GetSender() override { return Share(m_sender.Get()); }
    EString GetSearchKey() override { return m_searchKey; }
    DATE GetDeliveryTime() override { return m_deliveryTime; }

    void LoadStream(const EString& name, IStream* stream) override;
    void LoadProperty(UINT id, UINT type, const BYTE* value) override;

    // Sub-storages deeper than this are not read.
    static constexpr int kMaxDepth = 4;

private:
    template <class T>
    static T* Share(T* p)
    {
        p->AddRef();
        return p;
    }
    void Read(const void* data, size_t size);
    void ReadCodePage(IStorage* root);
    void WalkStorage(IStorage* storage, IStreamLoader* reader, int depth);
    void ReadPropertiesStream(IStream* stream, IStreamLoader* reader);
    void ClassifyRecipient(IEmailAddress* address);
    void Finish();

    MessageReadContext m_context;
    EString m_rtfBody;
    EString m_body;
    EString m_subject;
    ComPtr<IAttachmentVector> m_attachments;
    ComPtr<IEmailAddressVector> m_bcc;
    ComPtr<IEmailAddressVector> m_cc;
    ComPtr<IEmailAddressVector> m_to;
    ComPtr<IEmailAddress> m_sender;
    EString m_searchKey;
    DATE m_deliveryTime = 0;
    EString m_displayBcc;
    EString m_displayCc;
    EString m_displayTo;

    // Read while walking, used when it ends.
    bool m_hasNormalisedSubject = false;
    EString m_fullSubject;
    EString m_subjectPrefix;
    std::vector<ComPtr<IEmailAddress>> m_recipients;
};
