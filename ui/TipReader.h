// The tips of the tip of the day: "Tips\Tips<language>.txt" beside the program, in the user-interface language
// (UTF-8, with or without its mark), one tip per non-empty line, and the option "TipIndex" saying which comes
// next.
//
//     EString tip = TipReader().GetNextTip();   // the next tip, "" when there are none
//
// The file is read when the reader is made; a missing or unreadable file gives no tips.
#pragma once
#include <vector>
#include "core/EString.h"

class TipReader {
public:
    // Reads the tips file of the user-interface language.
    TipReader();
    // Reads the tips of another file.
    explicit TipReader(const EString& path);
    virtual ~TipReader() = default;

    // The tip at "TipIndex" (the first one when the index is outside the tips), storing the index after it;
    // "" with the option untouched when there are no tips.
    EString GetNextTip();

    // "Tips\Tips<English name of the language>.txt" in the program's folder.
    static EString GetTipsFilePath();
    // Every carriage return and every line feed ends a line; the non-empty lines, in order.
    static std::vector<EString> SplitTips(const EString& text);

    std::vector<EString> tips;

private:
    // The whole file as text; "" when it cannot be opened or read.
    static EString ReadTipsFile(const EString& path);
};
