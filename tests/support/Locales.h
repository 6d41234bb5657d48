// Tests that depend on the user locale. The suite runs in the pinned en-US locale; suites named "..._deDE" run
// in a second pass in which ctest starts the test process with QV_TEST_LANG=de_DE.UTF-8 (Wine takes the locale
// of a process from LANG when it starts). That pass runs alone, because a process that starts in another
// locale rewrites the locale settings every process of the Wine prefix reads.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

namespace testing_support {

// For tests whose expectations are those of en-US (12-hour clock, "." decimals, weeks from Sunday).
class EnglishLocaleTest : public testing::Test {
protected:
    void SetUp() override;
};

// Base of the "..._deDE" suites: skipped outside the German pass; inside it, the process must really run in
// de-DE (24-hour clock, "," decimals, weeks from Monday).
class GermanLocaleTest : public testing::Test {
protected:
    void SetUp() override;
};

} // namespace testing_support
