// One quick reading of a file's raw bytes before the parser sees them. It finds what the parser would take long
// over, or should never be given (a document type declaration, whose entities can grow a small file into
// hundreds of megabytes; an element with a hundred thousand attributes, whose parse takes the better part of a
// minute), and measures what the parser has limits for (nesting, the length of a name and of an attribute
// value), so that a file the parser refuses for its size can be told from a damaged one.
//
// It reads UTF-8 and every 8-bit encoding (whose markup characters are the ASCII bytes) and UTF-16 in either byte
// order; other encodings are not read (Read() is false) and are left to the parser alone. It is no parser: in a
// file that is not well-formed its figures may be anything, and only the parser says whether a file is XML.
#pragma once
#include <cstddef>

// What a holder refuses to read from a file, beyond what is not XML: files of its own format never hold these,
// and each costs the parser without bound.
struct XmlReadRules {
    // A document type declaration (with it come entities, which can grow a small file without limit).
    bool refuseDocumentType = false;
    // An element with more attributes than this; 0: any number.
    size_t maxAttributes = 0;
};

class XmlByteScan {
public:
    // How bytes begin: XML begins with markup ("<", after an optional byte order mark and white space), so bytes
    // that begin with anything else are no XML in any encoding read here (a file of zero bytes, say). Unknown
    // when they hold nothing but white space so far, or are in an encoding not read here (left to the parser).
    enum class Start { Markup, NotMarkup, Unknown };
    static Start StartOf(const unsigned char* bytes, size_t length);

    // Stops at the first thing the rules refuse.
    XmlByteScan(const unsigned char* bytes, size_t length, const XmlReadRules& rules);
    // The same over text in memory (UTF-16, as the clipboard gives it): always read.
    XmlByteScan(const wchar_t* text, size_t length, const XmlReadRules& rules);

    bool Read() const { return m_read; }
    // True when the bytes hold something the rules refuse (the scan stopped there).
    bool BreaksRules() const { return m_breaksRules; }
    // A document type declaration outside comments and character data, and its line.
    bool HasDocumentType() const { return m_documentType; }
    long DocumentTypeLine() const { return m_documentTypeLine; }
    // The most attributes of one start tag met, and the line of the first tag that has them; when the scan
    // stopped at the limit, that tag's count.
    size_t MostAttributes() const { return m_mostAttributes; }
    long MostAttributesLine() const { return m_mostAttributesLine; }
    bool TooManyAttributes() const { return m_tooManyAttributes; }
    // In characters (UTF-8: bytes), as met in the file (references not expanded).
    size_t DeepestNesting() const { return m_deepestNesting; }
    // True when every start tag met was ended, no end tag came without one, and there was at least one: the
    // figures are then those of a file that may well be XML, not of damage or of bytes that are no text.
    bool Balanced() const { return m_balanced; }
    size_t LongestName() const { return m_longestName; }
    size_t LongestAttributeValue() const { return m_longestValue; }
    // The longest comment, processing instruction (its data, after the target and the white space) and CDATA
    // section, without their delimiters: the parser has a limit for each.
    size_t LongestComment() const { return m_longestComment; }
    size_t LongestInstruction() const { return m_longestInstruction; }
    size_t LongestCData() const { return m_longestCData; }

private:
    template <class Units>
    void Scan(const Units& units, const XmlReadRules& rules);
    template <class Units>
    static long LineAt(const Units& units, size_t position);

    bool m_read = false;
    bool m_breaksRules = false;
    bool m_documentType = false;
    long m_documentTypeLine = 0;
    size_t m_mostAttributes = 0;
    long m_mostAttributesLine = 0;
    bool m_tooManyAttributes = false;
    bool m_balanced = false;
    size_t m_deepestNesting = 0;
    size_t m_longestName = 0;
    size_t m_longestValue = 0;
    size_t m_longestComment = 0;
    size_t m_longestInstruction = 0;
    size_t m_longestCData = 0;
};
