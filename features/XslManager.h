// One report stylesheet read as a document: its shown name (the "content" of the first meta element named
// Report), the parameters it declares (xsl:param) and the stylesheets it includes (xsl:include), and writing
// a new name into it. XPath selections may use the prefix xsl for the XSLT namespace.
#pragma once
#include <vector>
#include "core/XmlDoc.h"

class XslManager : public XmlDoc {
public:
    // Loads the stylesheet at once (raises as Load).
    explicit XslManager(const EString& path);

    // Reads the stylesheet keeping its white space, so a stylesheet saved after a rename keeps its layout;
    // a file that cannot be read raises as XmlDoc::Load.
    void Load(const EString& path) override;

    // A node is selected by the XPath.
    bool HasNode(const wchar_t* xpath);
    // The "href" of every xsl:include in document order ("" for one without it).
    void GetIncludes(std::vector<EString>& list);
    // The first meta element whose name is "Report"; null when there is none.
    XmlNode FindNameMeta();
    // The first head element; null when there is none.
    XmlNode FindHead();
    // The report's name as written in the meta element; "" when there is none.
    EString GetReportName();
    // Writes the name into the meta element, adding one at the end of the head when there is none. The
    // stylesheet is not saved. False when the stylesheet has neither the meta element nor a head to put it in.
    bool SetReportName(const EString& name);

    // The meta element is a literal result element, where braces start an expression: a name is stored with
    // its braces doubled, so any name keeps the stylesheet valid, and read back with them single again. A single
    // brace pair stays as it is, so "{KEY}" names a report text.
    static EString EscapeBraces(const EString& text);
    static EString UnescapeBraces(const EString& text);
};
