#include <gtest/gtest.h>
#include <cwchar>
#include "core/DateParser.h"
#include "core/DateTime.h"
#include "core/TimeParser.h"
#include "model/StoredTimeText.h"
#include "support/Locales.h"

namespace {

// The stored forms are read without the system's parser; they must come out exactly as the parser reads them,
// to the last bit, or a plan's hours and layouts would drift by a second here and there.
void ExpectEveryStoredFormReadsAsTheParserReadsIt()
{
    wchar_t text[32];
    for (int minute = 0; minute < 24 * 60; ++minute) {
        swprintf(text, 32, L"%02d:%02d", minute / 60, minute % 60);
        ASSERT_EQ(TimeParser::ParseTime(text), ReadStoredTime(text)) << text;
    }
    // Every 11th day over two centuries, and the ends of February.
    for (double day = DateTime(1900, 1, 1, 0, 0, 0).GetValue(); day < DateTime(2101, 1, 1, 0, 0, 0).GetValue();
         day += 11) {
        EString date = DateParser::FormatIsoDate(day);
        ASSERT_EQ(DateParser::ParseDate(date.c_str()), ReadStoredDate(date.c_str())) << date;
        ASSERT_EQ(day, ReadStoredDate(date.c_str())) << date;
    }
    for (const wchar_t* date : {L"2000-02-29", L"2024-02-29", L"2023-02-28", L"1900-02-28", L"2100-02-28"})
        EXPECT_EQ(DateParser::ParseDate(date), ReadStoredDate(date)) << date;
}

// Texts in other forms (typed ones, damaged ones) are the general parsers' to read.
void ExpectOtherFormsReadAsBefore()
{
    for (const wchar_t* time : {L"9:30", L"09:30 PM", L"9.30", L"0930", L"24:00", L"09:60", L"09:30:15", L" 09:30",
                                L"", L"ab:cd"})
        EXPECT_EQ(TimeParser::ParseTime(time), ReadStoredTime(time)) << time;
    for (const wchar_t* date : {L"2024-02-30", L"2023-02-29", L"2024-3-7", L"2024-13-01", L"0999-01-01",
                                L"2024-03-07 ", L"07.03.2024", L"", L"abcd-ef-gh"})
        EXPECT_EQ(DateParser::ParseDate(date), ReadStoredDate(date)) << date;
    EXPECT_EQ(0.0, ReadStoredTime(nullptr));
    EXPECT_EQ(0.0, ReadStoredDate(nullptr));
}

} // namespace

using StoredTimeText = testing_support::EnglishLocaleTest;
using StoredTimeText_deDE = testing_support::GermanLocaleTest;

TEST_F(StoredTimeText, StoredFormsReadAsTheParserReadsThem)
{
    ExpectEveryStoredFormReadsAsTheParserReadsIt();
    ExpectOtherFormsReadAsBefore();
}

TEST_F(StoredTimeText_deDE, StoredFormsReadAsTheParserReadsThem)
{
    ExpectEveryStoredFormReadsAsTheParserReadsIt();
    ExpectOtherFormsReadAsBefore();
}
