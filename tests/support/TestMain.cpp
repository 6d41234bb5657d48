// Test entry: the program's apartment (single-threaded COM) and a private registry and folder sandbox.
#include <gtest/gtest.h>
#include <objbase.h>
#include "support/Sandbox.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    testing_support::EnterSandbox();
    int result = RUN_ALL_TESTS();
    testing_support::LeaveSandbox();
    CoUninitialize();
    return result;
}
