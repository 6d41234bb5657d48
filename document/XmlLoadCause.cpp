#include "document/XmlLoadCause.h"

#include <cstdarg>
#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "core/XmlDoc.h"
#include "model/DataManager.h"

namespace {

// What stands for the reason when the system gave none, whatever the door.
const XmlLoadCauseText kNoReason{UI_KEY(L"XML_LOAD_NO_REASON"), L"the system gave no reason."};

// The text's translation with the values (kinds as for TranslatedFormat: 'd' an int, 's' a text).
EString Cause(const XmlLoadCauseText& text, const wchar_t* kinds, ...)
{
    va_list values;
    va_start(values, kinds);
    EString cause;
    cause.FormatV(TranslatedFormat(text.key, kinds, text.english).c_str(), values);
    va_end(values);
    return cause;
}

// A number of bytes with its thousands grouped (3,221,225,472), the same in every language.
EString GroupedNumber(unsigned long long value)
{
    EString digits;
    digits.Format(L"%llu", value);
    EString grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += L",";
        grouped += digits[i];
    }
    return grouped;
}

EString CauseOf(const XmlLoadError& error, const XmlLoadCauseTexts& texts)
{
    using Kind = XmlLoadError::Kind;
    const int count = static_cast<int>(error.Count());
    switch (error.GetKind()) {
    case Kind::Missing:
        return Cause(texts.missing, L"");
    case Kind::Unreadable: {
        // Some errors have no words on some systems: the text never stops at the colon.
        EString reason = error.Reason();
        reason = reason.Trim(L" ");
        if (reason.IsEmpty())
            reason = Cause(kNoReason, L"");
        return Cause(texts.unreadable, L"s", reason.c_str());
    }
    case Kind::Empty:
        return Cause(texts.empty, L"");
    case Kind::NotWellFormed:
        if (error.Line() > 0)
            return Cause(texts.notWellFormedLine, L"ds", static_cast<int>(error.Line()), error.Reason().c_str());
        if (!error.Reason().empty())
            return Cause(texts.notWellFormedWhy, L"s", error.Reason().c_str());
        return Cause(texts.notWellFormed, L"");
    case Kind::DocumentType:
        return Cause(texts.documentType, L"");
    case Kind::TooManyAttributes:
        return Cause(texts.tooManyAttributes, L"ddd", static_cast<int>(error.Line()), count,
                     static_cast<int>(DataManager::kMaxPlanAttributes));
    case Kind::TooDeep:
        return Cause(texts.tooDeep, L"d", count);
    case Kind::NameTooLong:
        return Cause(texts.nameTooLong, L"d", count);
    case Kind::ValueTooLong:
        return Cause(texts.valueTooLong, L"d", count);
    case Kind::CommentTooLong:
        return Cause(texts.commentTooLong, L"d", count);
    case Kind::InstructionTooLong:
        return Cause(texts.instructionTooLong, L"d", count);
    case Kind::CDataTooLong:
        return Cause(texts.cdataTooLong, L"d", count);
    case Kind::DeviceName:
        return Cause(texts.deviceName, L"s", error.Reason().c_str());
    case Kind::Folder:
        return Cause(texts.folder, L"");
    case Kind::Pipe:
        return Cause(texts.pipe, L"");
    case Kind::Device:
        return Cause(texts.device, L"");
    case Kind::TooLarge:
        return Cause(texts.tooLarge, L"sd", GroupedNumber(error.Count()).c_str(),
                     static_cast<int>(XmlDoc::kMaxFileBytes / (1024 * 1024)));
    case Kind::NotMarkup:
        return Cause(texts.notMarkup, L"s", error.Reason().c_str());
    }
    // Not reached: the switch names every kind (one left out is a warning where this is built).
    return Cause(texts.notWellFormed, L"");
}

} // namespace

EString XmlLoadCause(const XmlLoadError& error, const XmlLoadCauseTexts& texts)
{
    return CauseOf(error, texts).Trim(L" ");
}
