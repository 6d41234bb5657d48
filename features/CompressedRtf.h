// The compressed RTF body of Outlook messages ([MS-OXRTFCP]) and the HTML that an RTF body may encapsulate.
#pragma once
#include <string>
#include <string_view>

class CompressedRtf {
public:
    virtual ~CompressedRtf() = 0;

    static constexpr unsigned kTypeCompressed = 0x75465A4C;   // "LZFu"
    static constexpr unsigned kTypeUncompressed = 0x414C454D; // "MELA"

    // The RTF text of a compressed-RTF stream, with its "{\*\datafield" groups removed; "" when the data is
    // shorter than its header, its length disagrees with the header, or its type is unknown. Never reads
    // outside the data and never produces more than the header's raw size, nor more than the data can hold.
    static std::string Decompress(std::string_view data);

    // Removes every "{\*\datafield" group, from its start through the next "}".
    static std::string StripDataFields(const std::string& rtf);

    // True when the first "\from" control word of the RTF is "\fromhtml".
    static bool IsHtmlInRtf(const std::string& rtf);

    // The HTML encapsulated in an RTF body made from HTML.
    static std::string ExtractHtmlFromRtf(const std::string& rtf);

    // The body text of a compressed-RTF stream: the HTML it carries when it was made from HTML, else the RTF.
    static std::string ReadRtfBody(std::string_view data);
};
