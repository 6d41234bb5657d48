// The open-file chooser on the test display: the chosen file on OK, nothing on Cancel, only existing files, and
// the dialog owned by the active window.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>
#include "ui/ChooseFile.h"
#include "support/Sandbox.h"
#include "support/WindowTest.h"

namespace {

using testing_support::ModalDriver;

const wchar_t kFilter[] = L"Sounds (*.wav)\0*.wav\0All files (*.*)\0*.*\0";

TEST(ChooseFile, AnswersTheChosenFileAndNothingWhenCancelled)
{
    std::wstring folder = testing_support::MakeTempFolder(L"choosefile");
    std::wstring file = folder + L"\\chime.wav";
    testing_support::WriteFileBytes(file, "RIFF");
    testing_support::HostWindow owner(L"Options");
    SetForegroundWindow(owner);
    SetActiveWindow(owner);
    EString filter(kFilter, sizeof(kFilter) / sizeof(wchar_t) - 1);

    HWND shownOwner = nullptr;
    {
        ModalDriver driver([&](HWND dialog) {
            shownOwner = GetWindow(dialog, GW_OWNER);
            SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(file.c_str()));
            SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(file.c_str()));
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(ChooseFile(filter, owner), EString(file));
        ASSERT_TRUE(driver.AllRan());
        EXPECT_EQ(shownOwner, static_cast<HWND>(owner));
    }
    {
        ModalDriver cancel([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_EQ(ChooseFile(filter, owner), EString());
        ASSERT_TRUE(cancel.AllRan());
    }

    // A file that does not exist is not taken: the dialog stays until cancelled.
    std::wstring missing = folder + L"\\missing.wav";
    HWND chooser = nullptr;
    ModalDriver refuses([&](HWND dialog) {
        chooser = dialog;
        SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(missing.c_str()));
        SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(missing.c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    // The chooser says so in a box of its own; once that is closed the user cancels.
    refuses.Then([&](HWND box) {
        EXPECT_EQ(GetWindow(box, GW_OWNER), chooser);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ChooseFile(filter, owner), EString());
    EXPECT_TRUE(refuses.AllRan());
}

} // namespace
