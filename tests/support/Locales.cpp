/*
 * Fixtures that check the process's user locale in SetUp; the German one first skips unless
 * QV_TEST_LANG starts with de_DE.
 */
#include "support/Locales.h"

#include <string>

namespace testing_support {

void EnglishLocaleTest::SetUp()
{
    ASSERT_EQ(0x0409u, GetUserDefaultLCID()) << "these tests expect the pinned locale en_US.UTF-8 (LANG)";
}

void GermanLocaleTest::SetUp()
{
    wchar_t lang[64] = L"";
    GetEnvironmentVariableW(L"QV_TEST_LANG", lang, 64);
    if (std::wstring(lang).rfind(L"de_DE", 0) != 0)
        GTEST_SKIP() << "runs in the de_DE pass only";
    ASSERT_EQ(0x0407u, GetUserDefaultLCID()) << "Wine did not take the locale from LANG=de_DE.UTF-8";
}

} // namespace testing_support
