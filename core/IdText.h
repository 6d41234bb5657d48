// The one rule by which an ID, or a reference to one, is read from a plan: the text must be exactly what the
// program writes for a whole number ("%d": digits, a minus sign only before a number other than 0, no leading
// zeros, no blanks, signs, points or exponents), in the range of int. Elements are found by the text of their
// ID, so an ID in any other form ("1e3", " 12", "+5", "07") would be read as one number and looked up as another.
#pragma once
#include <cstddef>

bool ParseIdText(const wchar_t* text, size_t length, int& id);
// The same for a zero-terminated text; a null text is no ID.
bool ParseIdText(const wchar_t* text, int& id);

// Why a text is no ID, so that a refusal names the true cause: a number written as the program writes numbers
// but beyond the range of int is too large (or too small), not in another form.
enum class IdTextFault {
    None,     // an ID (id is set)
    NotAnId,  // not written as the program writes whole numbers
    TooLarge, // digits only, above 2147483647
    TooSmall, // a minus sign and digits only, below -2147483648
};
IdTextFault ReadIdText(const wchar_t* text, size_t length, int& id);
