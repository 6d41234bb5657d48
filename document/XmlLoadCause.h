// Why a reading of XML refused a file or a text (XmlLoadError), in the words of the door it came through: the open
// of a plan says "The file ...", File > Import and Edit > Paste say "It ...". One mapping from the kind (with its
// line, count and reason) to the cause serves every door, so each names every kind; each door gives a table of
// its texts.
//
//     const XmlLoadCauseTexts kOpenCauses = {{UI_KEY(L"PLAN_OPEN_MISSING"), L"The file does not exist."}, ...};
//     EString cause = XmlLoadCause(error, kOpenCauses);
#pragma once
#include "core/EString.h"

class XmlLoadError;

// A language key and the built-in English used when the translation does not take the values the cause passes.
struct XmlLoadCauseText {
    // No default: a table that leaves out a text does not compile.
    constexpr XmlLoadCauseText(const wchar_t* key, const wchar_t* english) : key(key), english(english) {}
    const wchar_t* key;
    const wchar_t* english;
};

// One door's texts, one for each cause. The values each takes, in order ('d' a number, 's' a text):
struct XmlLoadCauseTexts {
    XmlLoadCauseText missing;
    XmlLoadCauseText unreadable;         // s: the system's reason (the same words at every door where it gave none)
    XmlLoadCauseText empty;
    XmlLoadCauseText notWellFormed;      // (the parser said nothing)
    XmlLoadCauseText notWellFormedWhy;   // s: the parser's reason
    XmlLoadCauseText notWellFormedLine;  // d s: the parser's line and reason
    XmlLoadCauseText documentType;
    XmlLoadCauseText tooManyAttributes;  // d d d: the element's line, its attributes, the most a plan's element has
    XmlLoadCauseText tooDeep;            // d: the levels
    XmlLoadCauseText nameTooLong;        // d: the characters
    XmlLoadCauseText valueTooLong;       // d: the characters
    XmlLoadCauseText commentTooLong;     // d: the characters
    XmlLoadCauseText instructionTooLong; // d: the characters
    XmlLoadCauseText cdataTooLong;       // d: the characters
    XmlLoadCauseText deviceName;         // s: the name the user gave (CON.qrv), not the device the system makes of it
    XmlLoadCauseText folder;
    XmlLoadCauseText pipe;
    XmlLoadCauseText device;
    XmlLoadCauseText tooLarge;           // s d: the bytes, grouped by thousands; the most megabytes the program reads
    XmlLoadCauseText notMarkup;          // s: the first bytes in hexadecimal
};

// The cause of the refusal in the door's words, without spaces at its ends.
EString XmlLoadCause(const XmlLoadError& error, const XmlLoadCauseTexts& texts);
