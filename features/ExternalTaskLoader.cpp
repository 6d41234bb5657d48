#include "features/ExternalTaskLoader.h"
#include "core/FileSystem.h"
#include "features/OulookMessage.h"
#include "kit/ComError.h"
#include "kit/MimeMessage.h"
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

int LoadMimeMessage(const VirtualFile& file, SimpleTask& task)
{
    MimeMessage message;
    if (!message.Load(reinterpret_cast<const char*>(file.content.data()), file.content.size()))
        return 0;
    task.name = CleanText(message.GetSubject(), true);
    std::wstring description;
    for (const MimePart* part : message.GetBodyParts()) {
        if (part->MediaType() == "text")
            description = part->Text();
    }
    task.description = CleanText(description, false);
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
