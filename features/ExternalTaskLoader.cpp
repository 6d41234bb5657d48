#include "features/ExternalTaskLoader.h"
#include "core/FileSystem.h"
#include "features/OulookMessage.h"
#include "kit/ComError.h"
#include "kit/HtmlText.h"
#include "kit/MimeMessage.h"
#include <algorithm>
#include <new>

namespace {

// Text for the task: line ends become CR LF, as the edit controls show them, and control characters that the
// plan document cannot store are dropped. A name is one line: its line breaks and tabs become blanks.
EString CleanText(const std::wstring& text, bool singleLine)
{
    EString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            out += singleLine ? L" " : L"\r\n";
        } else if (c == L'\t') {
            out += singleLine ? L' ' : L'\t';
        } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
            continue;
        } else {
            out += c;
        }
    }
    if (singleLine)
        return out.Trim(L" ");
    return out;
}

int LoadOutlookMessage(const VirtualFile& file, SimpleTask& task)
{
    ComPtr<IEmailMessage> message(new OulookMessage(file.content.data(), file.content.size()));
    task.name = CleanText(message->GetSubject(), true);
    task.description = CleanText(message->GetBody(), false);
    return 1;
}

// The text a part gives the task and how it was written: plain text is what the sender wrote for readers of
// text, HTML is read as a browser shows it, other text types (calendars, cards) only when nothing else is there.
struct BodyText {
    enum Kind { None, OtherText, Html, Plain };
    Kind kind = None;
    std::wstring text;
};

bool IsBlank(const std::wstring& text)
{
    return text.find_first_not_of(L" \t\r\n") == std::wstring::npos;
}

bool IsAttachment(const MimePart& part)
{
    return MimeFieldValue(part.Header().Get("Content-Disposition")).Value() == "attachment";
}

// Appends a further part of the body after an empty line.
void AppendBody(BodyText& body, const BodyText& part)
{
    if (!body.text.empty()) {
        if (body.text.back() != L'\n')
            body.text += L"\n";
        body.text += L"\n";
    }
    body.text += part.text;
    body.kind = std::max(body.kind, part.kind);
}

BodyText BodyOf(const MimePart& part)
{
    BodyText body;
    if (!part.IsMultipart()) {
        if (part.MediaType() != "text")
            return body;
        if (part.SubType() == "plain") {
            body.kind = BodyText::Plain;
            body.text = part.Text();
        } else if (part.SubType() == "html") {
            body.kind = BodyText::Html;
            body.text = HtmlText::ToPlainText(part.Text());
        } else {
            body.kind = BodyText::OtherText;
            body.text = part.Text();
        }
        return body;
    }
    const auto& parts = part.Parts();
    if (part.SubType() == "alternative") {
        // The same content in several forms, the sender's favourite last: the plain text is preferred, then
        // the HTML read as text. An empty form (some senders add an empty plain part) only when all are.
        auto rank = [](const BodyText& text) { return (IsBlank(text.text) ? 0 : 4) + text.kind; };
        for (const auto& child : parts) {
            BodyText candidate = BodyOf(*child);
            if (candidate.kind != BodyText::None && rank(candidate) >= rank(body))
                body = std::move(candidate);
        }
        return body;
    }
    if (part.SubType() == "related") {
        // The document and the pictures and style sheets it shows: the document is the first part.
        return parts.empty() ? body : BodyOf(*parts.front());
    }
    // Mixed (and every other kind): the body is the text and HTML parts in order; attachments and other text
    // types are not part of it.
    for (const auto& child : parts) {
        if (IsAttachment(*child))
            continue;
        BodyText text = BodyOf(*child);
        if (text.kind < BodyText::Html)
            continue;
        if (IsBlank(text.text))
            body.kind = std::max(body.kind, text.kind);
        else
            AppendBody(body, text);
    }
    return body;
}

// The task's description: the message's body text. A message whose only text is of another type or attached
// gives its last text part.
std::wstring DescriptionOf(const MimeMessage& message)
{
    BodyText body = BodyOf(message);
    if (body.kind != BodyText::None)
        return body.text;
    std::wstring description;
    for (const MimePart* part : message.GetBodyParts()) {
        if (part->MediaType() == "text")
            description = part->Text();
    }
    return description;
}

int LoadMimeMessage(const VirtualFile& file, SimpleTask& task)
{
    MimeMessage message;
    if (!message.Load(reinterpret_cast<const char*>(file.content.data()), file.content.size()))
        return 0;
    task.name = CleanText(message.GetSubject(), true);
    task.description = CleanText(DescriptionOf(message), false);
    return 1;
}

} // namespace

ExternalTaskLoader::~ExternalTaskLoader() = default;

int ExternalTaskLoader::CanLoad(IDataObject* data)
{
    return VirtualFileReader::HasDescriptor(data) ? 1 : 0;
}

int ExternalTaskLoader::LoadAll(IDataObject* data, std::vector<SimpleTask>& tasks)
{
    // One file in memory at a time: a drop of many large messages never holds more than one of them.
    try {
        VirtualFileReader reader(data);
        for (size_t i = 0; i < reader.GetCount(); ++i) {
            VirtualFile file;
            if (!reader.Read(i, file))
                continue;
            SimpleTask task;
            if (LoadItem(file, task))
                tasks.push_back(task);
        }
    } catch (const ComError&) {
    } catch (const std::bad_alloc&) {
    }
    return 1;
}

int ExternalTaskLoader::LoadItem(const VirtualFile& file, SimpleTask& task)
{
    EString extension = FileSystem::GetExtension(file.fileName);
    if (extension.CompareNoCase(L"msg") == 0)
        return LoadOutlookMessage(file, task);
    if (extension.CompareNoCase(L"eml") == 0)
        return LoadMimeMessage(file, task);
    return 0;
}
