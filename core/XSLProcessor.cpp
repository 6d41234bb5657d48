/*
 * Wraps an MSXML XSL template and processor around two parsed documents. Parse loads both the
 * input and the stylesheet and turns any failure into E_INVALIDARG with the source, the line and
 * the reason. Setting a stylesheet marks it uncompiled; GetProcessor puts it into the template on
 * first need and makes a processor bound to the current input. AddParameter and Transform both
 * work on that processor. NewTransformation drops the processor, so the next call builds a fresh
 * one from the template, which is already compiled.
 */
#include "core/XSLProcessor.h"

#include <charconv>
#include <cmath>

XmlDocument XSLProcessor::Parse(const EString& source, bool isFile, bool keepWhiteSpace)
{
    // The template object takes only a free-threaded stylesheet; the input uses the same kind for simplicity.
    XmlDocument document = CreateXmlDocument(true);
    // A synchronous load returns only when the document is complete, so its result tells whether
    // it parsed.
    document.SetAsync(false);
    if (keepWhiteSpace)
        xml_detail::Check(document->put_preserveWhiteSpace(VARIANT_TRUE));
    EString reason;
    long line = 0;
    try {
        // A stylesheet is loaded from its address, which its includes are relative to; an input document (a
        // plan of many megabytes) is read at once and parsed from its bytes.
        bool loaded = !isFile ? document.LoadXml(source.c_str())
                      : keepWhiteSpace ? document.Load(source.c_str())
                                       : document.LoadFileBytes(source.c_str());
        if (loaded)
            return document;
        // line stays 0 unless the parse error reports one, and it also stays 0 when the load
        // throws, so no line part is added below.
        reason = document.GetParseError(&line);
    } catch (const ComError& error) {
        reason = error.Description();
    }
    EString text;
    if (isFile)
        text.Format(L"Cannot read %s", source.c_str());
    else
        text = L"Cannot parse the XML text";
    if (line > 0) {
        EString where;
        where.Format(L" (line %ld)", line);
        text += where;
    }
    if (!reason.empty())
        text += L": " + reason;
    throw ComError(E_INVALIDARG, text);
}

void XSLProcessor::SetXml(const EString& text)
{
    m_input = Parse(text, false, false);
}

void XSLProcessor::SetXsl(const EString& text)
{
    m_stylesheet = Parse(text, false, true);
    // The template is given the new stylesheet the next time GetProcessor builds a processor.
    m_compiled = false;
}

void XSLProcessor::NewTransformation(const EString& inputText)
{
    m_input = Parse(inputText, false, false);
    // Releasing the processor makes GetProcessor build a new one bound to the new input;
    // m_compiled stays set, so the stylesheet is not handed over again.
    m_processor = ComPtr<IXSLProcessor>();
}

void XSLProcessor::LoadXml(const EString& path)
{
    m_input = Parse(path, true, false);
}

void XSLProcessor::LoadXsl(const EString& path)
{
    m_stylesheet = Parse(path, true, true);
    m_compiled = false;
}

ComPtr<IXSLTemplate> XSLProcessor::GetTemplate()
{
    if (!m_template) {
        HRESULT hr = CoCreateInstance(CLSID_XSLTemplate40, nullptr, CLSCTX_SERVER, IID_IXSLTemplate,
                                      m_template.ReceiveVoid());
        if (FAILED(hr))
            throw ComError(hr);
    }
    return m_template;
}

ComPtr<IXSLProcessor> XSLProcessor::GetProcessor()
{
    if (!m_processor) {
        ComPtr<IXSLTemplate> xslTemplate = GetTemplate();
        if (!m_stylesheet)
            throw ComError(E_INVALIDARG, L"No stylesheet was given for the transformation");
        if (!m_compiled) {
            ThrowIfFailed(xslTemplate->putref_stylesheet(m_stylesheet.Get()));
            m_compiled = true;
        }
        ComPtr<IXSLProcessor> processor;
        ThrowIfFailed(xslTemplate->createProcessor(processor.Receive()));
        ThrowIfFailed(processor->put_input(MakeUnknownVariant(m_input.Get())));
        m_processor = processor;
    }
    return m_processor;
}

EString XSLProcessor::FormatInvariant(double value)
{
    // Infinities as well as NaN become "NaN".
    if (!std::isfinite(value))
        return L"NaN";
    char buffer[64];
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // double, whatever the locale; 64 characters are ample for that.
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // The characters are ASCII, so each one widens unchanged into the wide string.
    return EString(std::wstring(buffer, result.ptr));
}

namespace {

// Wine's processor takes string parameters only, and refusing any other kind frees memory it never set, which
// corrupts the heap: there a number must never be offered as a number.
bool TakesStringParametersOnly()
{
    // Computed once, on the first call, from whether ntdll exports wine_get_version.
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

} // namespace

void XSLProcessor::AddParameter(const wchar_t* name, const VARIANT& value)
{
    ComPtr<IXSLProcessor> processor = GetProcessor();
    Bstr parameter(name ? name : L"");
    Bstr space(L"");
    // For a non-string under Wine the first call is skipped, and the E_NOTIMPL sends the value
    // straight to the text form below.
    bool asText = value.vt != VT_BSTR && TakesStringParametersOnly();
    HRESULT hr = asText ? E_NOTIMPL : processor->addParameter(parameter.Get(), value, space.Get());
    // Only non-strings are retried; a refused string is reported at once.
    if (FAILED(hr) && value.vt != VT_BSTR) {
        Variant text;
        switch (value.vt) {
        case VT_I4:
            // For example VT_I4 42 gives "42", VT_R8 7.5 gives "7.5", and any nonzero VT_BOOL
            // gives "1".
            text = Variant(FormatInvariant(value.lVal));
            break;
        case VT_I2:
            text = Variant(FormatInvariant(value.iVal));
            break;
        case VT_R8:
            text = Variant(FormatInvariant(value.dblVal));
            break;
        case VT_R4:
            text = Variant(FormatInvariant(value.fltVal));
            break;
        case VT_BOOL:
            text = Variant(value.boolVal ? L"1" : L"0");
            break;
        // Other kinds get no text form, so the refusal stands and is raised below.
        default:
            break;
        }
        if (text.vt == VT_BSTR)
            hr = processor->addParameter(parameter.Get(), text, space.Get());
    }
    if (FAILED(hr)) {
        EString description;
        description.Format(L"The stylesheet parameter %s was refused", name ? name : L"");
        throw ComError(hr, description);
    }
}

void XSLProcessor::AddIntParameter(const wchar_t* name, int value)
{
    AddParameter(name, Variant(value));
}

void XSLProcessor::AddDoubleParameter(const wchar_t* name, double value)
{
    AddParameter(name, Variant(value));
}

void XSLProcessor::AddStringParameter(const wchar_t* name, const EString& value)
{
    AddParameter(name, Variant(static_cast<const std::wstring&>(value)));
}

EString XSLProcessor::Transform()
{
    ComPtr<IXSLProcessor> processor = GetProcessor();
    VARIANT_BOOL done = VARIANT_FALSE;
    HRESULT hr = processor->transform(&done);
    // A call that returns success but leaves done false also counts as a failure.
    if (FAILED(hr) || done != VARIANT_TRUE)
        throw ComError(E_FAIL, L"The transformation did not succeed");
    Variant output;
    ThrowIfFailed(processor->get_output(output.Receive()));
    // The length comes from SysStringLen, so a null BSTR gives an empty text.
    if (output.vt == VT_BSTR)
        return EString(std::wstring(output.bstrVal ? output.bstrVal : L"", SysStringLen(output.bstrVal)));
    // Null output gives an empty text; any other kind is converted to a string.
    if (output.IsNull())
        return EString();
    Variant text;
    ThrowIfFailed(VariantChangeType(&text, &output, 0, VT_BSTR));
    return EString(std::wstring(text.bstrVal ? text.bstrVal : L"", SysStringLen(text.bstrVal)));
}
