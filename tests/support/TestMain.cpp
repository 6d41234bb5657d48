// Test entry: the program's apartment (single-threaded COM) and a private registry and folder sandbox.
//
// Started as "<test>.exe --qv-echo-args <file> args...", the executable instead writes the arguments it
// received (as the platform splits its command line) to the file, one per line in UTF-8, and ends: tests of
// process start-up use it to see exactly what a child process gets.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shellapi.h>
#include <string>
#include "support/Sandbox.h"

namespace {

int EchoArguments()
{
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 3)
        return 2;
    std::string out;
    for (int i = 3; i < count; ++i) {
        int needed = WideCharToMultiByte(CP_UTF8, 0, args[i], -1, nullptr, 0, nullptr, nullptr);
        std::string line(static_cast<size_t>(needed > 0 ? needed - 1 : 0), '\0');
        if (needed > 1)
            WideCharToMultiByte(CP_UTF8, 0, args[i], -1, &line[0], needed, nullptr, nullptr);
        out += line + "\n";
    }
    testing_support::WriteFileBytes(args[2], out);
    LocalFree(args);
    return 7;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--qv-echo-args")
        return EchoArguments();
    testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    testing_support::EnterSandbox();
    int result = RUN_ALL_TESTS();
    testing_support::LeaveSandbox();
    CoUninitialize();
    return result;
}
