// One XSL transformation over MSXML 4: an input document, a stylesheet, parameters, the output text.
//
// The input and the stylesheet must be set before the first parameter or transformation: the processor is made
// from them on first use, and later changes of either do not reach it.
#pragma once
#include "core/XmlNode.h"

class XSLProcessor {
public:
    XSLProcessor() = default;
    XSLProcessor(const XSLProcessor&) = delete;
    XSLProcessor& operator=(const XSLProcessor&) = delete;
    virtual ~XSLProcessor() = default;

    // Parse the input document or the stylesheet from text; text that does not parse raises E_INVALIDARG.
    void SetXml(const EString& text);
    void SetXsl(const EString& text);
    // The same from a file (a stylesheet's includes are found relative to it); a file that cannot be read or
    // parsed raises E_INVALIDARG.
    void LoadXml(const EString& path);
    void LoadXsl(const EString& path);
    // The input document as it is (not copied): the transformation reads it, and changes to it before Transform
    // reach the transformation.
    void SetInput(const XmlDocument& document) { m_input = document; }

    // Another transformation with the same stylesheet, of a new input parsed from the text (as SetXml): the
    // stylesheet stays compiled, and the parameters are given again. Text that does not parse raises E_INVALIDARG.
    void NewTransformation(const EString& inputText);

    // Numbers go to the processor as numbers. A processor that takes strings only refuses them; the value is
    // then passed as its invariant text (a period, no grouping), which number() in the stylesheet reads back,
    // so a stylesheet that compares with number($p) works either way. Wine's processor is one of them, and is
    // given the text at once (its refusal damages its own memory).
    void AddIntParameter(const wchar_t* name, int value);
    void AddDoubleParameter(const wchar_t* name, double value);
    void AddStringParameter(const wchar_t* name, const EString& value);
    // Passes the value with an empty namespace; a refused number is retried as text (above).
    void AddParameter(const wchar_t* name, const VARIANT& value);

    // Runs the transformation; a processor that does not report success raises E_FAIL.
    EString Transform();

    // The XSLTemplate40 object, made on first use.
    ComPtr<IXSLTemplate> GetTemplate();
    // The processor, made on first use from the stylesheet, with the input document as its input.
    ComPtr<IXSLProcessor> GetProcessor();
    // The parsed input document (null before SetXml or LoadXml). Changes made to it before Transform reach the
    // transformation: the processor reads the same document.
    XmlDocument GetInput() const { return m_input; }

    // Invariant text of a number: the shortest form that reads back the same ("8", "7.5", "-3").
    static EString FormatInvariant(double value);

private:
    // A stylesheet keeps its white space as written: the processor applies the XSLT rules to it itself, and
    // a parser that drops blank text nodes would lose the blanks of xsl:text around a character reference.
    static XmlDocument Parse(const EString& source, bool isFile, bool keepWhiteSpace);

    ComPtr<IXSLProcessor> m_processor;
    ComPtr<IXSLTemplate> m_template;
    XmlDocument m_input;
    XmlDocument m_stylesheet;
    // The template holds the stylesheet, compiled.
    bool m_compiled = false;
};
