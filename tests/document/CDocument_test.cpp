/*
 * Drives the document's file lifecycle through a scripted user interface and a recording main
 * window. Each test sets a path and a modified flag, queues prompt answers and dialog paths in
 * ScriptedUI, and calls a document command. It then checks the call log kept by TestDocument, the
 * caption the window received, the recent list and what was stored under the test registry key.
 * TestDocument makes an open or save fail only when its path is listed in failingFiles, so a case
 * can make one file fail without touching the disk. The fixture wipes the test registry tree
 * before and after each test, so recent lists never carry over between tests.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/MessageBox.h"
#include "kit/PrivateMessages.h"
#include "resources/resource.h"
#include "document/CDocument.h"
#include "support/WindowTest.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::RecordingWindow;
using document_test::ScriptedUI;

namespace {

// Registry key the document reports for its recent list. Tests read it back through
// RecentDocumentList to see what was written, and the fixture deletes its parent tree.
const wchar_t kKey[] = L"Software\\QuorTest\\Doc";

// A document whose file steps succeed or fail as a test says, recording what ran.
class TestDocument : public CDocument {
public:
    std::vector<std::wstring> failingFiles;  // OnOpenDocument and OnSaveDocument fail for these paths
    // Each hook appends one line such as "open C:\\a.qrv", so tests can compare the exact order of
    // file steps. An empty log means no hook ran.
    std::vector<std::wstring> log;
    // Value OnNewDocument returns; a test sets 0 to make a new document refused.
    int newResult = 1;

    int OnNewDocument() override
    {
        log.push_back(L"new");
        return newResult;
    }
    int OnOpenDocument(const EString& path) override
    {
        log.push_back(L"open " + path);
        return Fails(path) ? 0 : 1;
    }
    int OnSaveDocument(const EString& path) override
    {
        log.push_back(L"save " + path);
        return Fails(path) ? 0 : 1;
    }
    void OnCloseConfirmed() override { log.push_back(L"close confirmed"); }
    EString GetRegistryKey() const override { return kKey; }
    // The filter holds embedded nulls, so its length is given explicitly. 4+4+6+6 characters plus
    // the literal's own terminator make 21, which keeps the closing double null inside the string;
    // built from the literal alone, it would stop after "All".
    EString GetFileFilter() const override { return EString(L"All\0*.*\0Plans\0*.qrv\0", 21); }
    EString GetDefaultExtension() const override { return L"qrv"; }

private:
    // Exact match against each listed path; with an empty failingFiles every open and save
    // succeeds.
    bool Fails(const EString& path) const
    {
        for (const std::wstring& f : failingFiles)
            if (f == path)
                return true;
        return false;
    }
};

class Document : public ::testing::Test {
protected:
    // Deleting the tree first keeps a recent list left by an earlier run from seeding this one.
    // The scripted UI's mainWindow is the recording window, which is where caption changes arrive.
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QuorTest");
        ui.mainWindow = main.hwnd();
        doc.SetUserInterface(&ui);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QuorTest"); }

    // Copies the entries into a plain vector so a test can compare the whole list, newest first,
    // in one EXPECT_EQ.
    std::vector<std::wstring> RecentEntries()
    {
        return std::vector<std::wstring>(doc.GetRecentList().GetEntries().begin(),
                                         doc.GetRecentList().GetEntries().end());
    }

    // Members are destroyed in reverse order, so doc goes before the UI and window it points at.
    RecordingWindow main;
    ScriptedUI ui;
    TestDocument doc;
};

// The caption is the path, or Untitled when the path is empty, then a star when modified, then the
// fixed application suffix.
TEST_F(Document, TitleForms)
{
    struct Case {
        const wchar_t* path;
        int modified;
        const wchar_t* title;
    } cases[] = {
        {L"", 0, L"Untitled - Quorvelant"},
        {L"", 1, L"Untitled* - Quorvelant"},
        {L"C:\\Plans\\home.qrv", 0, L"C:\\Plans\\home.qrv - Quorvelant"},
        {L"C:\\Plans\\home.qrv", 1, L"C:\\Plans\\home.qrv* - Quorvelant"},
    };
    for (const Case& c : cases) {
        doc.SetPathName(c.path);
        doc.SetModified(c.modified);
        EXPECT_EQ(main.Text(), c.title);
    }
}

// Every change marks the document modified again; the caption is set only when its text changes.
TEST_F(Document, TheCaptionIsSetOnlyWhenItChanges)
{
    doc.SetPathName(L"C:\\Plans\\home.qrv");
    doc.SetModified(0);
    main.Clear();
    // Three identical calls must yield one WM_SETTEXT, because only the first changes the caption
    // text.
    for (int i = 0; i < 3; ++i)
        doc.SetModified(1);
    EXPECT_EQ(main.Received(WM_SETTEXT).size(), 1u);
    EXPECT_EQ(main.Text(), L"C:\\Plans\\home.qrv* - Quorvelant");
    doc.SetModified(0);
    doc.SetModified(0);
    // The count goes from 1 to 2: the first SetModified(0) drops the star, and the repeat sends
    // nothing.
    EXPECT_EQ(main.Received(WM_SETTEXT).size(), 2u);
    EXPECT_EQ(main.Text(), L"C:\\Plans\\home.qrv - Quorvelant");
}

// Yes saves and returns the save's result, No returns 1 without saving, and Cancel returns 0. The
// flag clears only after a save that succeeded.
TEST_F(Document, SaveModifiedAnswersByThePromptButton)
{
    struct Case {
        int answer;
        bool saveFails;
        int expected;
        bool saved;
    } cases[] = {
        {IDYES, false, 1, true},
        {IDYES, true, 0, true},
        {IDNO, false, 1, false},
        {IDCANCEL, false, 0, false},
    };
    for (const Case& c : cases) {
        doc.log.clear();
        ui.messages.clear();
        doc.failingFiles.clear();
        if (c.saveFails)
            doc.failingFiles.push_back(L"C:\\p.qrv");
        doc.SetPathName(L"C:\\p.qrv");
        doc.SetModified(1);
        // One queued answer for the one prompt each case expects.
        ui.answers = {c.answer};
        EXPECT_EQ(doc.SaveModified(), c.expected) << c.answer;
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], L"Save changes to C:\\p.qrv ?");
        EXPECT_EQ(ui.styles[0], static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING));
        // A non-empty log means OnSaveDocument ran; No and Cancel must leave the file untouched.
        EXPECT_EQ(!doc.log.empty(), c.saved) << c.answer;
        EXPECT_EQ(doc.IsModified(), c.saved && !c.saveFails ? 0 : 1);
    }
}

TEST_F(Document, UnmodifiedDocumentIsNeverPromptedAndNoMainWindowMeansCancel)
{
    // An unmodified document returns 1 with no prompt at all.
    EXPECT_EQ(doc.SaveModified(), 1);
    EXPECT_TRUE(ui.messages.empty());

    // A document not given its windows answers Cancel: a modified document then stays put.
    doc.SetUserInterface(nullptr);
    doc.SetModified(1);
    EXPECT_EQ(doc.SaveModified(), 0);
}

// Yes on an untitled document leads to the save dialog. savePaths is empty, so the dialog gives no
// path: the call returns 0, nothing is saved and the flag stays set.
TEST_F(Document, UntitledYesWithSaveDialogCancelledStops)
{
    doc.SetModified(1);
    ui.answers = {IDYES};
    EXPECT_EQ(doc.SaveModified(), 0);
    EXPECT_EQ(ui.messages[0], L"Save changes to Untitled ?");
    EXPECT_EQ(ui.saveDialogs, 1);
    EXPECT_TRUE(doc.log.empty());
    EXPECT_EQ(doc.IsModified(), 1);
}

// An untitled Save goes through the save dialog. The chosen path becomes the path name, is saved,
// is added to the recent list and shows in the caption without the star.
TEST_F(Document, SaveAsTakesTheChosenPathAddsItToRecentAndSaves)
{
    doc.SetModified(1);
    ui.savePaths = {L"C:\\new.qrv"};
    EXPECT_EQ(doc.Save(), 1);
    EXPECT_EQ(doc.GetPathName(), L"C:\\new.qrv");
    EXPECT_EQ(doc.log, (std::vector<std::wstring>{L"save C:\\new.qrv"}));
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_EQ(RecentEntries(), (std::vector<std::wstring>{L"C:\\new.qrv"}));
    EXPECT_EQ(main.Text(), L"C:\\new.qrv - Quorvelant");

    // A titled document saves without a dialog.
    doc.SetModified(1);
    EXPECT_EQ(doc.Save(), 1);
    // saveDialogs stays at 1, because the second Save reused the stored path.
    EXPECT_EQ(ui.saveDialogs, 1);
}

TEST_F(Document, FailedSaveKeepsTheDocumentModified)
{
    doc.SetPathName(L"C:\\ro.qrv");
    doc.failingFiles = {L"C:\\ro.qrv"};
    doc.SetModified(1);
    // When OnSaveDocument fails, DoSave returns 0 and leaves the flag and the starred caption as
    // they were.
    EXPECT_EQ(doc.DoSave(), 0);
    EXPECT_EQ(doc.IsModified(), 1);
    EXPECT_EQ(main.Text(), L"C:\\ro.qrv* - Quorvelant");
    doc.SetPathName(L"");
    // With the path cleared and no scripted save path, DoSave also returns 0.
    EXPECT_EQ(doc.DoSave(), 0);
}

TEST_F(Document, OpenCancelledAtThePromptOpensNothing)
{
    doc.SetPathName(L"C:\\current.qrv");
    doc.SetModified(1);
    ui.openPaths = {L"C:\\other.qrv"};
    // Cancel at the save prompt ends the open before OnOpenDocument runs, so the queued open path
    // is never used.
    ui.answers = {IDCANCEL};
    doc.OnFileOpen();
    EXPECT_TRUE(doc.log.empty());
    EXPECT_EQ(doc.GetPathName(), L"C:\\current.qrv");
}

TEST_F(Document, UnmodifiedDocumentOpensWithoutPromptAndNotifies)
{
    // Observer that only records the hints it hears, in order.
    struct Counter : IObserver {
        std::vector<int> hints;
        void OnUpdate(ISubject*, int hint) override { hints.push_back(hint); }
    } view;
    doc.Attach(&view);
    ui.openPaths = {L"C:\\other.qrv"};
    doc.OnFileOpen();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(doc.log, (std::vector<std::wstring>{L"open C:\\other.qrv"}));
    EXPECT_EQ(doc.GetPathName(), L"C:\\other.qrv");
    EXPECT_EQ(doc.IsModified(), 0);
    // A successful open sends exactly one HintRefreshAll to attached observers.
    EXPECT_EQ(view.hints, (std::vector<int>{HintRefreshAll}));
    EXPECT_EQ(RecentEntries(), (std::vector<std::wstring>{L"C:\\other.qrv"}));
}

TEST_F(Document, FailedOpenKeepsThePreviousPath)
{
    doc.SetPathName(L"C:\\current.qrv");
    doc.failingFiles = {L"C:\\bad.qrv"};
    // A failed open returns 0, keeps the earlier path and adds nothing to the recent list.
    EXPECT_EQ(doc.OpenDocument(L"C:\\bad.qrv"), 0);
    EXPECT_EQ(doc.GetPathName(), L"C:\\current.qrv");
    EXPECT_TRUE(RecentEntries().empty());
}

TEST_F(Document, RecentEntryThatFailsIsRemovedFromListAndRegistry)
{
    // Added in this order, the list reads a, b, gone from newest to oldest, so ID_FILE_MRU_FIRST +
    // 2 picks gone.
    for (const wchar_t* path : {L"C:\\gone.qrv", L"C:\\b.qrv", L"C:\\a.qrv"}) {
        doc.SetPathName(path);
        doc.AddToRecentList();
    }
    doc.SetPathName(L"C:\\a.qrv");
    doc.failingFiles = {L"C:\\gone.qrv"};
    doc.OpenRecent(ID_FILE_MRU_FIRST + 2);
    EXPECT_EQ(doc.GetPathName(), L"C:\\a.qrv");
    // The failed entry is dropped and the rest keep their order. The copy stored in the registry
    // shrinks to 2 entries as well.
    EXPECT_EQ(RecentEntries(), (std::vector<std::wstring>{L"C:\\a.qrv", L"C:\\b.qrv"}));
    RecentDocumentList stored;
    ASSERT_TRUE(stored.ReadFromRegistry(kKey));
    EXPECT_EQ(stored.GetEntries().size(), 2u);

    // Index 1 is b; opening it moves b to the front.
    doc.OpenRecent(ID_FILE_MRU_FIRST + 1);
    EXPECT_EQ(doc.GetPathName(), L"C:\\b.qrv");
    EXPECT_EQ(RecentEntries(), (std::vector<std::wstring>{L"C:\\b.qrv", L"C:\\a.qrv"}));

    // A command past the list's end does nothing.
    doc.log.clear();
    // Index 5 is past the two remaining entries, so nothing is opened.
    doc.OpenRecent(ID_FILE_MRU_FIRST + 5);
    EXPECT_TRUE(doc.log.empty());
}

TEST_F(Document, NewDocumentMakesTheDocumentUntitled)
{
    doc.SetPathName(L"C:\\a.qrv");
    // A new document clears the path, so the caption falls back to Untitled.
    doc.NewDocument();
    EXPECT_EQ(doc.log, (std::vector<std::wstring>{L"new"}));
    EXPECT_EQ(doc.GetPathName(), L"");
    EXPECT_EQ(main.Text(), L"Untitled - Quorvelant");

    // A refused new document changes nothing.
    doc.SetPathName(L"C:\\a.qrv");
    // With OnNewDocument returning 0, the earlier path must survive.
    doc.newResult = 0;
    doc.NewDocument();
    EXPECT_EQ(doc.GetPathName(), L"C:\\a.qrv");
}

TEST_F(Document, StartupOpensThePresetPathAndAddsItToRecent)
{
    doc.SetPathName(L"C:\\preset.qrv");
    // A preset path is opened first; a null menu is accepted.
    doc.StartupOpen(nullptr);
    EXPECT_EQ(doc.log, (std::vector<std::wstring>{L"open C:\\preset.qrv"}));
    EXPECT_EQ(RecentEntries(), (std::vector<std::wstring>{L"C:\\preset.qrv"}));
}

TEST_F(Document, StartupWithAFailingPresetPathOpensNothingElseAndBecomesUntitled)
{
    RecentDocumentList stored;
    stored.AddToList(L"C:\\recent.qrv");
    stored.WriteToRegistry(kKey);
    doc.SetPathName(L"C:\\missing.qrv");
    doc.failingFiles = {L"C:\\missing.qrv"};
    // A failing preset path is not followed by the stored recent entry or by OnNewDocument. The
    // log shows only the failed open, yet the document ends untitled and unmodified.
    doc.StartupOpen(nullptr);
    EXPECT_EQ(doc.log, (std::vector<std::wstring>{L"open C:\\missing.qrv"}));
    EXPECT_EQ(doc.GetPathName(), L"");
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_EQ(main.Text(), L"Untitled - Quorvelant");
}

// Without a preset path, StartupOpen tries only the newest recent entry (a, added last) and falls
// back to OnNewDocument when that fails or the list is empty. The menu begins with one placeholder
// item. It ends with one item per stored entry, even when the newest failed, and keeps the
// placeholder when there are none.
TEST_F(Document, StartupWithoutPresetOpensTheFirstRecentElseMakesANewDocument)
{
    struct Case {
        std::vector<std::wstring> recent;
        std::vector<std::wstring> failing;
        std::vector<std::wstring> log;
        std::wstring path;
    } cases[] = {
        {{L"C:\\b.qrv", L"C:\\a.qrv"}, {}, {L"open C:\\a.qrv"}, L"C:\\a.qrv"},
        {{L"C:\\b.qrv", L"C:\\a.qrv"}, {L"C:\\a.qrv"}, {L"open C:\\a.qrv", L"new"}, L""},
        {{}, {}, {L"new"}, L""},
    };
    for (const Case& c : cases) {
        // Each case starts from a cleared registry and a fresh document, so no earlier case's
        // recent list carries over.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\QuorTest");
        RecentDocumentList stored;
        for (const std::wstring& path : c.recent)
            stored.AddToList(path);
        stored.WriteToRegistry(kKey);
        TestDocument fresh;
        fresh.SetUserInterface(&ui);
        fresh.failingFiles = c.failing;
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, ID_FILE_MRU_FIRST, L"Recent");
        fresh.StartupOpen(menu);
        EXPECT_EQ(fresh.log, c.log);
        EXPECT_EQ(fresh.GetPathName(), c.path);
        EXPECT_EQ(GetMenuItemCount(menu), c.recent.empty() ? 1 : static_cast<int>(c.recent.size()));
        DestroyMenu(menu);
    }
}

TEST_F(Document, CloseGoesOnOnlyWhenThePromptAllowsIt)
{
    doc.SetPathName(L"C:\\a.qrv");
    doc.SetModified(1);
    ui.answers = {IDCANCEL};
    // Cancel at the prompt makes QueryClose false without reaching OnCloseConfirmed.
    EXPECT_FALSE(doc.QueryClose());
    EXPECT_TRUE(doc.log.empty());

    ui.answers = {IDNO};
    // No lets the close go ahead without saving and calls OnCloseConfirmed once.
    EXPECT_TRUE(doc.QueryClose());
    EXPECT_EQ(doc.log, (std::vector<std::wstring>{L"close confirmed"}));
}

TEST_F(Document, NotifyPostsARefreshToTheActiveViewEvenWhenItIsTheSender)
{
    RecordingWindow viewWindow;
    struct View : IObserver {
        int calls = 0;
        void OnUpdate(ISubject*, int) override { ++calls; }
    } view, other;
    doc.Attach(&view);
    doc.Attach(&other);
    doc.SetActiveView(viewWindow.hwnd());
    // Notify skips the sender's OnUpdate but still posts UM_REFRESH_UI to the active view window.
    // PumpPending delivers the posted message before the counts are read.
    doc.Notify(&view, HintTaskOrderChanged);
    testing_support::PumpPending();
    EXPECT_EQ(view.calls, 0);
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(viewWindow.Received(UM_REFRESH_UI).size(), 1u);

    // The same refresh message is posted to the main window.
    doc.RefreshFrameUI();
    EXPECT_EQ(main.Received(UM_REFRESH_UI).size(), 1u);
}

TEST_F(Document, MessageMapRoutesTheFileCommandsCloseAndStartup)
{
    // Builds a message with only the window, message and wParam set, as the document's handler
    // reads them.
    auto send = [this](UINT message, WPARAM wParam, bool& handled) {
        kit::Msg m;
        m.hwnd = main.hwnd();
        m.message = message;
        m.wParam = wParam;
        LRESULT result = 0;
        handled = doc.ProcessWindowMessage(m, result);
    };
    bool handled = false;
    doc.SetPathName(L"C:\\b.qrv");
    doc.AddToRecentList();
    doc.SetPathName(L"C:\\a.qrv");
    doc.AddToRecentList();
    // MRU_FIRST + 1 is b, the older of the two entries.
    send(WM_COMMAND, ID_FILE_MRU_FIRST + 1, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(doc.GetPathName(), L"C:\\b.qrv");

    ui.savePaths = {L"C:\\c.qrv"};
    send(WM_COMMAND, ID_FILE_SAVE_AS, handled);
    EXPECT_EQ(doc.GetPathName(), L"C:\\c.qrv");

    // A close the user cancels is kept by the document; one that goes ahead passes on to the frame.
    doc.SetModified(1);
    ui.answers = {IDCANCEL};
    send(WM_CLOSE, 0, handled);
    EXPECT_TRUE(handled);
    ui.answers = {IDNO};
    send(WM_CLOSE, 0, handled);
    // With No, the document lets the close go on, so the message is reported unhandled and reaches
    // the frame.
    EXPECT_FALSE(handled);

    // A command the document does not own returns false so that another handler can take it.
    send(WM_COMMAND, ID_TASK_ADD, handled);
    EXPECT_FALSE(handled);
}

} // namespace

