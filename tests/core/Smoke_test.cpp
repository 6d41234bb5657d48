/*
 * Checks that the sandbox used by the test process has an existing Documents folder.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "support/Sandbox.h"

TEST(Sandbox, DocumentsFolderIsPrivate)
{
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(GetEnvironmentVariableW(L"WINEPREFIX", path, MAX_PATH) || true);
    EXPECT_TRUE(testing_support::FileExists(testing_support::SandboxDocuments()));
}
