// The people tree in the real main frame over a plan with a group holding a person and a nested group (which
// holds a person known only by an e-mail address) and a top-level person; and the person and group dialogs.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <string>
#include <vector>
#include "core/Resource.h"
#include "kit/TreeView.h"
#include "model/IdList.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "ui/CAtlDropSource.h"
#include "ui/CTreeViewHandler.h"
#include "ui/Clipboard.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "views/CGroupDialog.h"
#include "views/CPeopleTreeView.h"
#include "views/CPersonDialog.h"

namespace {

using main_frame_test::SentMessageLog;
using testing_support::PumpPending;
using testing_support::PumpUntil;

// IDs of the records in the fixture plan PeoplePlan.qrv. The tests reach those records only
// through these numbers.
constexpr int kTeam = 10;  // group at the top level
constexpr int kAnn = 11;   // in Team, full name "Ann Lee"
constexpr int kBoard = 12; // group in Team
constexpr int kBob = 13;   // top level, a name only
constexpr int kCarl = 14;  // in Board, an e-mail address only

std::wstring ControlText(HWND dialog, int id)
{
    return testing_support::WindowText(GetDlgItem(dialog, id));
}

bool IsEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Runs against the real main frame and its document through MainFrame. people points at the
// frame's people pane from SetUp on.
class PeopleTree : public main_frame_test::MainFrame {
protected:
    void SetUp() override
    {
        // The tree registers its drop target once it exists, which needs OLE on the thread.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        people = &frame->GetPeople();
        ASSERT_TRUE(IsWindow(*people));
    }
    void TearDown() override
    {
        // Clears the shared drag hook before the frame goes, then shuts OLE down after the frame's
        // panes are gone.
        CAtlDropSource::SetDragLoopFunction(nullptr);
        MainFrame::TearDown();
        OleUninitialize();
    }

    CQuorvelantDoc& Doc() { return frame->GetDocument(); }
    kit::TreeView Tree() { return kit::TreeView(*people); }

    void OpenPeoplePlan()
    {
        // CopyPlan gives a path in a fresh temporary folder. The fixture then overwrites that file
        // (FALSE lets CopyFileW replace it), so the tree shows the fixture's people.
        std::wstring path = main_frame_test::CopyPlan(testing_support::MakeTempFolder(L"people"), L"People.qrv");
        // The people of the plan are those of the people fixture.
        std::wstring source = testing_support::ExecutableFolder() + L"\\fixtures\\PeoplePlan.qrv";
        ASSERT_TRUE(CopyFileW(source.c_str(), path.c_str(), FALSE));
        ASSERT_EQ(Doc().OpenDocument(path), 1);
        // Runs the queued work of the load before the modified flag is read.
        PumpPending();
        ASSERT_FALSE(Doc().IsModified()) << "showing a plan that has people changes nothing";
    }

    // Returns null once the ID has no item in the tree, which several tests check for.
    HTREEITEM Item(int id) { return people->FindItemById(id); }
    std::wstring Label(int id) { return Tree().ItemText(Item(id)); }
    int SelectedId() { return CTreeViewHandler(*people).GetSelectedData(); }
    void Select(int id)
    {
        // An ID of 0 clears the selection, leaving no current item.
        Tree().Select(id ? Item(id) : nullptr);
        PumpPending();
    }
    // The people pane holds the focus, so the frame routes commands and keys to it.
    void FocusPeople()
    {
        SetForegroundWindow(*frame);
        SetFocus(*people);
        PumpPending();
        ASSERT_EQ(GetFocus(), static_cast<HWND>(*people));
    }
    void Command(UINT id, WORD code = 0)
    {
        // Sent to the frame, not the pane, so the frame's routing decides which pane gets the
        // command. A code of 1 marks it as coming from an accelerator, as the high word of
        // WM_COMMAND does.
        SendMessageW(*frame, WM_COMMAND, MAKEWPARAM(id, code), 0);
        PumpPending();
    }
    // The ids of the people the document holds under a group, in document order.
    std::vector<int> PeopleIn(int groupId)
    {
        std::vector<Person> found;
        Doc().GetPeople(groupId, found);
        std::vector<int> ids;
        for (const Person& p : found)
            ids.push_back(p.GetId());
        return ids;
    }
    // The states the pane reports now: {id, enabled} in the order sent.
    std::vector<std::pair<int, int>> ReportedStates()
    {
        // The log records what is sent while it lives. UpdateUI(TRUE) makes the pane report each
        // of its commands to the frame as UM_COMMAND_STATE, and no command of this pane is ever
        // checked.
        SentMessageLog log;
        people->UpdateUI(TRUE);
        std::vector<std::pair<int, int>> states;
        for (const auto& e : log.To(*frame, UM_COMMAND_STATE)) {
            states.push_back({e.state.commandId, e.state.enabled});
            EXPECT_EQ(e.state.check, 0);
        }
        return states;
    }
    // The states of the pane's own four commands among those the log saw, in the order sent.
    std::vector<std::pair<int, int>> PaneStates(const SentMessageLog& log)
    {
        std::vector<std::pair<int, int>> states;
        // Keeps only the pane's four commands, in the order they were sent, because the log may
        // hold the states of other commands the frame updates too.
        for (const auto& e : log.To(*frame, UM_COMMAND_STATE)) {
            int id = e.state.commandId;
            if (id == ID_TASK_DELETE || id == ID_TASK_EDIT || id == ID_TASK_ADD || id == ID_TASK_ADD_GROUP)
                states.push_back({id, e.state.enabled});
        }
        return states;
    }
    // Starts a rename of the person's item and answers its edit box.
    HWND BeginRename(int id)
    {
        Select(id);
        FocusPeople();
        // EditLabel starts the in-place edit and returns its edit box. From then on the pane must
        // report that it is renaming.
        HWND edit = Tree().EditLabel(Item(id));
        PumpPending();
        EXPECT_TRUE(people->IsRenaming());
        return edit;
    }
    // A key as the loop gets it from the keyboard, through the frame's filter, with Ctrl held or not.
    void TypeKey(HWND target, WPARAM key, bool control = false)
    {
        BYTE keys[256];
        // Ctrl is written into this thread's keyboard state, so a key-state check during
        // translation sees it held as a real key press would show it.
        GetKeyboardState(keys);
        BYTE before = keys[VK_CONTROL];
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        // Posted, not sent, so the keys pass through the message loop and the frame's filter and
        // accelerators. lParam 1 is a repeat count of one. 0xC0000001 also sets the previous-state
        // and transition bits of a release.
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        PumpPending();
        // The state is read again after pumping, and only Ctrl is put back, so the next key starts
        // as before.
        GetKeyboardState(keys);
        keys[VK_CONTROL] = before;
        SetKeyboardState(keys);
    }

    CPeopleTreeView* people = nullptr;
};

// ---- Filling --------------------------------------------------------------------------------------------------------

TEST_F(PeopleTree, LabelsFollowTheDisplayNameWithGroupAndPersonImages)
{
    OpenPeoplePlan();
    kit::TreeView tree = Tree();
    // Sorted at each level; no root item.
    HTREEITEM first = tree.Root();
    ASSERT_NE(first, nullptr);
    // bob comes before Team. By character code the upper-case T would come first, so the order is
    // not by code.
    EXPECT_EQ(tree.ItemText(first), L"bob") << "a name only";
    EXPECT_EQ(tree.ItemText(tree.NextSibling(first)), L"Team");
    EXPECT_EQ(tree.NextSibling(tree.NextSibling(first)), nullptr);
    EXPECT_EQ(Label(kAnn), L"Ann Lee") << "the full name before the name";
    EXPECT_EQ(Label(kCarl), L"carl@example.com") << "the address when there is no name";
    EXPECT_EQ(tree.ParentItem(Item(kCarl)), Item(kBoard));
    EXPECT_EQ(tree.ParentItem(Item(kBoard)), Item(kTeam));

    struct Case {
        int id;
        int image, selectedImage;
    } cases[] = {{kTeam, 0, 1}, {kBoard, 0, 1}, {kAnn, 2, 2}, {kBob, 2, 2}, {kCarl, 2, 2}};
    for (const Case& c : cases) {
        auto images = tree.ItemImage(Item(c.id));
        ASSERT_TRUE(images.has_value()) << c.id;
        EXPECT_EQ(images->first, c.image) << c.id;
        EXPECT_EQ(images->second, c.selectedImage) << c.id;
    }
    ASSERT_NE(tree.GetImageList(), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(tree.GetImageList()), 3);

    // The stored state came back: Team open, bob selected.
    EXPECT_TRUE(tree.IsExpanded(Item(kTeam)));
    EXPECT_FALSE(tree.IsExpanded(Item(kBoard)));
    EXPECT_EQ(SelectedId(), kBob);
    // Child counts answered on request: a group with members has a button, a person none.
    NMTVDISPINFOW info{};
    info.hdr.hwndFrom = *people;
    info.hdr.code = TVN_GETDISPINFOW;
    info.item.mask = TVIF_CHILDREN;
    info.item.hItem = Item(kBoard);
    SendMessageW(*people, kit::Reflected(WM_NOTIFY), 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.item.cChildren, 1);
    info.item.hItem = Item(kBob);
    SendMessageW(*people, kit::Reflected(WM_NOTIFY), 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.item.cChildren, 0);

    tree.Expand(Item(kBoard));
    Select(kAnn);
    testing_support::SaveScreenshot(*frame);
    testing_support::SaveScreenshot(GetParent(*people), L"pane");
}

TEST_F(PeopleTree, ADocumentWithoutPeopleShowsTheDefaultsWhichAreNoChangeOfIt)
{
    // The frame's own new document has none: its first refill made them.
    kit::TreeView tree = Tree();
    // The frame starts with a new document that has no people. The pane's first fill added one
    // group holding one person, and both are now records of the document. The title still shows
    // the document as unchanged.
    HTREEITEM group = tree.Root();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(tree.NextSibling(group), nullptr);
    EXPECT_TRUE(people->IsGroupItem(group));
    HTREEITEM person = tree.Child(group);
    ASSERT_NE(person, nullptr);
    EXPECT_FALSE(people->IsGroupItem(person));
    EXPECT_FALSE(tree.ItemText(person).empty());
    EXPECT_EQ(PeopleIn(0).size(), 1u) << "they are in the document";
    EXPECT_FALSE(Doc().IsModified()) << "a document just made is not changed by being shown";
    EXPECT_EQ(testing_support::WindowText(*frame), L"Untitled - Quorvelant");
}

// ---- Command states and adding ----------------------------------------------------------------------------------------

TEST_F(PeopleTree, CommandStatesFollowTheCurrentItem)
{
    OpenPeoplePlan();
    using States = std::vector<std::pair<int, int>>;
    // With no current item, delete and edit are off and both adds are on, adding at the top. A
    // group enables all four. A person disables both adds, because nothing goes under a person.
    Select(0);
    EXPECT_EQ(people->GetCurrentItem(), nullptr);
    EXPECT_EQ(ReportedStates(),
              (States{{ID_TASK_DELETE, 0}, {ID_TASK_EDIT, 0}, {ID_TASK_ADD, 1}, {ID_TASK_ADD_GROUP, 1}}));
    Select(kBoard);
    EXPECT_EQ(ReportedStates(),
              (States{{ID_TASK_DELETE, 1}, {ID_TASK_EDIT, 1}, {ID_TASK_ADD, 1}, {ID_TASK_ADD_GROUP, 1}}));
    Select(kAnn);
    EXPECT_EQ(ReportedStates(),
              (States{{ID_TASK_DELETE, 1}, {ID_TASK_EDIT, 1}, {ID_TASK_ADD, 0}, {ID_TASK_ADD_GROUP, 0}}));

    SentMessageLog log;
    // UpdateUI(FALSE) must report every command of the pane disabled.
    people->UpdateUI(FALSE);
    for (const auto& e : log.To(*frame, UM_COMMAND_STATE))
        EXPECT_EQ(e.state.enabled, 0) << e.state.commandId;
}

TEST_F(PeopleTree, AddGoesInsideAGroupOrToTheTopAndNeverUnderAPerson)
{
    OpenPeoplePlan();
    FocusPeople();
    Select(kBoard);
    {
        // The driver answers the Person dialog once it is up. OK stays disabled until a name is
        // typed, and adding the full name changes the label shown.
        testing_support::ModalDriver driver([](HWND dialog) {
            EXPECT_EQ(testing_support::WindowText(dialog), L"Person");
            EXPECT_FALSE(IsEnabled(dialog, IDOK)) << "no name yet";
            SetDlgItemTextW(dialog, IDC_PERSON_NAME, L"dave");
            SetDlgItemTextW(dialog, IDC_PERSON_FULL_NAME, L"Dave Doe");
            EXPECT_TRUE(IsEnabled(dialog, IDOK));
            testing_support::PressButton(dialog, IDOK);
        });
        Command(ID_TASK_ADD);
        EXPECT_TRUE(driver.AllRan());
    }
    std::vector<int> inBoard = PeopleIn(kBoard);
    ASSERT_EQ(inBoard.size(), 2u);
    // The new person comes after Carl, Board's only member, so it is the second ID under Board.
    int dave = inBoard[1];
    ASSERT_TRUE(PumpUntil([&] { return SelectedId() == dave; })) << "the new item is shown and selected";
    EXPECT_EQ(Tree().ParentItem(Item(dave)), Item(kBoard));
    EXPECT_EQ(Label(dave), L"Dave Doe");

    // Nothing selected: a group at the top level.
    FocusPeople();
    Select(0);
    ASSERT_EQ(people->GetCurrentItem(), nullptr);
    {
        testing_support::ModalDriver driver([](HWND dialog) {
            EXPECT_EQ(testing_support::WindowText(dialog), L"Group of People");
            SetDlgItemTextW(dialog, IDC_PERSON_NAME, L"Crew");
            SetDlgItemTextW(dialog, IDC_PERSON_COMMENTS, L"Weekend shifts");
            testing_support::PressButton(dialog, IDOK);
        });
        Command(ID_TASK_ADD_GROUP);
        EXPECT_TRUE(driver.AllRan());
    }
    std::vector<int> top = PeopleIn(0);
    // The top level held bob and Team, so Crew is the third record there.
    ASSERT_EQ(top.size(), 3u);
    Person crew;
    ASSERT_EQ(Doc().GetPerson(top[2], crew), 1);
    EXPECT_TRUE(crew.IsGroup());
    EXPECT_EQ(std::wstring(crew.GetName()), L"Crew");
    EXPECT_EQ(std::wstring(crew.GetDescription()), L"Weekend shifts");
    ASSERT_TRUE(PumpUntil([&] { return SelectedId() == top[2]; }));
    EXPECT_EQ(Tree().ParentItem(Item(top[2])), nullptr);
    EXPECT_TRUE(people->IsGroupItem(Item(top[2])));

    // A person selected: the accelerator (Ctrl+I) still delivers the command, which adds nothing.
    FocusPeople();
    Select(kAnn);
    {
        testing_support::ModalDriver driver([](HWND dialog) { testing_support::PressButton(dialog, IDCANCEL); }, 1500);
        Command(ID_TASK_ADD, 1);
        Command(ID_TASK_ADD_GROUP, 1);
        testing_support::PumpFor(300);
        EXPECT_EQ(driver.StepsRun(), 0) << "no dialog opens";
    }
    EXPECT_TRUE(PeopleIn(kAnn).empty());
    EXPECT_EQ(Tree().Child(Item(kAnn)), nullptr);
}

// ---- Editing and deleting -----------------------------------------------------------------------------------------

TEST_F(PeopleTree, EnterEditsTheNewlySelectedPersonAndWritesAllFieldsBack)
{
    OpenPeoplePlan();
    FocusPeople();
    Select(kAnn);
    // Ann and then Bob are selected, so Enter must act on the later selection and leave Ann as she
    // was.
    Select(kBob);
    std::wstring shownName;
    testing_support::ModalDriver driver([&](HWND dialog) {
        shownName = ControlText(dialog, IDC_PERSON_NAME);
        EXPECT_TRUE(IsEnabled(dialog, IDOK));
        SetDlgItemTextW(dialog, IDC_PERSON_NAME, L"robert");
        SetDlgItemTextW(dialog, IDC_PERSON_EMAIL, L"rob@example.com");
        SetDlgItemTextW(dialog, IDC_PERSON_FULL_NAME, L"Robert Roe");
        CheckDlgButton(dialog, IDC_PERSON_REQUIRE_INVITATION, BST_CHECKED);
        SetDlgItemTextW(dialog, IDC_PERSON_COMMENTS, L"Line one\r\nLine two");
        testing_support::SaveScreenshot(dialog, L"person");
        testing_support::PressButton(dialog, IDOK);
    });
    // Enter goes through the loop to the focused tree, which opens the edit dialog on bob.
    TypeKey(*people, VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return driver.AllRan(); }));
    PumpPending();
    EXPECT_EQ(shownName, L"bob");
    Person bob;
    ASSERT_EQ(Doc().GetPerson(kBob, bob), 1);
    EXPECT_EQ(std::wstring(bob.GetName()), L"robert");
    EXPECT_EQ(std::wstring(bob.GetEmail()), L"rob@example.com");
    EXPECT_EQ(std::wstring(bob.GetFullName()), L"Robert Roe");
    EXPECT_EQ(std::wstring(bob.GetDescription()), L"Line one\r\nLine two");
    // The label follows the display name, which prefers the full name: Robert Roe, not robert.
    EXPECT_EQ(Label(kBob), L"Robert Roe");
    Person ann;
    ASSERT_EQ(Doc().GetPerson(kAnn, ann), 1);
    EXPECT_EQ(std::wstring(ann.GetName()), L"ann") << "the first selection is not edited";
}

TEST_F(PeopleTree, EditingAGroupOpensTheGroupDialog)
{
    OpenPeoplePlan();
    FocusPeople();
    Select(kTeam);
    testing_support::ModalDriver driver([](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, IDC_PERSON_NAME), L"Team");
        EXPECT_EQ(ControlText(dialog, IDC_PERSON_COMMENTS), L"The design team");
        EXPECT_EQ(testing_support::WindowText(dialog), L"Group of People");
        testing_support::SaveScreenshot(dialog, L"group");
        SetDlgItemTextW(dialog, IDC_PERSON_NAME, L"Studio");
        testing_support::PressButton(dialog, IDOK);
    });
    // On a group, edit opens the group dialog with the group's name and comments. Only the name is
    // changed, so the description must come back unchanged.
    Command(ID_TASK_EDIT);
    EXPECT_TRUE(driver.AllRan());
    Person team;
    ASSERT_EQ(Doc().GetPerson(kTeam, team), 1);
    EXPECT_EQ(std::wstring(team.GetName()), L"Studio");
    EXPECT_EQ(std::wstring(team.GetDescription()), L"The design team");
    EXPECT_TRUE(team.IsGroup());
    EXPECT_EQ(Label(kTeam), L"Studio");
}

TEST_F(PeopleTree, DeleteAsksWithTheRightQuestionAndRemovesMembersToo)
{
    OpenPeoplePlan();
    FocusPeople();
    struct Case {
        int id;
        const wchar_t* key;
        const wchar_t* name;
    } cases[] = {{kBob, L"ConfirmDeletePerson", L"bob"}, {kTeam, L"ConfirmDeleteGroup", L"Team"}};
    for (const Case& c : cases) {
        EString expected = Resource::Translate(c.key);
        // The expected question is the translated text with %s replaced by the name.
        expected.Replace(L"%s", c.name);
        Select(c.id);
        ui.messages.clear();
        ui.styles.clear();
        // The scripted UI answers the first box with No. The pane must ask once, with Yes/No and
        // the question icon, and keep both the item and the record.
        ui.answers = {IDNO};
        Command(ID_TASK_DELETE);
        ASSERT_EQ(ui.messages.size(), 1u) << c.key;
        EXPECT_EQ(ui.messages[0], std::wstring(expected));
        EXPECT_EQ(ui.styles[0] & (MB_YESNO | MB_ICONQUESTION), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_NE(Item(c.id), nullptr) << "No keeps it";
        Person kept;
        EXPECT_EQ(Doc().GetPerson(c.id, kept), 1);

        ui.messages.clear();
        // After Yes the item goes. For Team, Ann, Board and Carl go with it.
        ui.answers = {IDYES};
        Command(ID_TASK_DELETE);
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(Item(c.id), nullptr);
    }
    EXPECT_NE(std::wstring(Resource::Translate(L"ConfirmDeleteGroup")).find(L"everyone"), std::wstring::npos)
        << "the group question says its members go too";
    // The group went with its members, in the document and in the tree.
    Person gone;
    ui.answers.clear();
    for (int id : {kTeam, kAnn, kBoard, kCarl, kBob})
        EXPECT_EQ(Doc().GetPerson(id, gone), 0) << id;
    for (int gone : {kAnn, kBoard, kCarl})
        EXPECT_EQ(Item(gone), nullptr) << gone;
    // With bob and Team deleted, nothing is left in the tree.
    EXPECT_EQ(Tree().Count(), 0);
    EXPECT_TRUE(Doc().IsModified());
}

// ---- In-place rename ----------------------------------------------------------------------------------------------

TEST_F(PeopleTree, RenameWritesTheNameAndAFailedUpdateRevertsTheLabel)
{
    OpenPeoplePlan();
    HWND edit = BeginRename(kBob);
    ASSERT_TRUE(IsWindow(edit));
    SetWindowTextW(edit, L"bobby");
    // EndEditLabelNow ends the edit as accepted, so the typed text is offered as the new name.
    Tree().EndEditLabelNow();
    PumpPending();
    EXPECT_FALSE(people->IsRenaming());
    Person bob;
    ASSERT_EQ(Doc().GetPerson(kBob, bob), 1);
    EXPECT_EQ(std::wstring(bob.GetName()), L"bobby");
    EXPECT_EQ(Label(kBob), L"bobby");

    // The person went from the document behind the tree's back: the label stays as it was.
    Doc().DeletePerson(kBob);
    edit = BeginRename(kBob);
    SetWindowTextW(edit, L"ghost");
    Tree().EndEditLabelNow();
    PumpPending();
    EXPECT_EQ(Label(kBob), L"bobby");
    EXPECT_FALSE(people->IsRenaming());

    // An empty name is refused like in the dialogs.
    edit = BeginRename(kAnn);
    // An empty name leaves the record as ann and the label as Ann Lee.
    SetWindowTextW(edit, L"");
    Tree().EndEditLabelNow();
    PumpPending();
    Person ann;
    ASSERT_EQ(Doc().GetPerson(kAnn, ann), 1);
    EXPECT_EQ(std::wstring(ann.GetName()), L"ann");
    EXPECT_EQ(Label(kAnn), L"Ann Lee");
}

TEST_F(PeopleTree, KeysDuringARenameGoToTheEditAndRunNoFrameCommand)
{
    OpenPeoplePlan();
    // Without a rename a key reaches the frame's accelerators (F6, the next pane, is enabled wherever the focus
    // is; Copy is not, since the people pane offers no copy): the check below can see a command.
    Select(kAnn);
    FocusPeople();
    {
        SentMessageLog log;
        // F6 goes through the frame's filter and reaches ID_NEXT_PANE. This shows the log can see
        // a command, which gives weight to the empty log at the end of the test.
        TypeKey(*people, VK_F6);
        bool ran = false;
        for (const auto& e : log.To(*frame, WM_COMMAND))
            ran = ran || LOWORD(e.wParam) == ID_NEXT_PANE;
        EXPECT_TRUE(ran) << "the accelerator runs outside a rename";
    }
    FocusPeople();

    HWND edit = BeginRename(kAnn);
    ASSERT_TRUE(IsWindow(edit));
    SetWindowTextW(edit, L"annie");
    SentMessageLog log;
    ui.messages.clear();
    // Delete removes the character after the caret, not the person.
    SendMessageW(edit, EM_SETSEL, 0, 0);
    TypeKey(edit, VK_DELETE);
    EXPECT_EQ(testing_support::WindowText(edit), L"nnie");
    EXPECT_TRUE(ui.messages.empty()) << "no delete question";
    // Ctrl+C copies the edit's selection.
    SendMessageW(edit, EM_SETSEL, 0, 2);
    TypeKey(edit, 'C', true);
    EXPECT_EQ(Clipboard::GetText(*frame), L"") << "nothing of ours is put on the clipboard";
    // Reads the plain text that the edit box put on the clipboard. The check is skipped if the
    // clipboard cannot be opened.
    if (OpenClipboard(*frame)) {
        HANDLE text = GetClipboardData(CF_UNICODETEXT);
        std::wstring copied = text ? static_cast<const wchar_t*>(GlobalLock(text)) : L"";
        if (text)
            GlobalUnlock(text);
        CloseClipboard();
        EXPECT_EQ(copied, L"nn");
    }
    // Escape ends the rename without a change.
    TypeKey(edit, VK_ESCAPE);
    EXPECT_FALSE(people->IsRenaming());
    EXPECT_FALSE(IsWindow(edit));
    // Any WM_COMMAND the frame received during the rename fails the test.
    for (const auto& e : log.To(*frame, WM_COMMAND))
        ADD_FAILURE() << "the frame ran command " << LOWORD(e.wParam);
    Person ann;
    ASSERT_EQ(Doc().GetPerson(kAnn, ann), 1);
    EXPECT_EQ(std::wstring(ann.GetName()), L"ann");
    EXPECT_NE(Item(kAnn), nullptr);
}

TEST_F(PeopleTree, ARefillDuringARenameCancelsIt)
{
    OpenPeoplePlan();
    HWND edit = BeginRename(kBob);
    ASSERT_TRUE(IsWindow(edit));
    SetWindowTextW(edit, L"renamed by accident");
    // A refill while the edit box is open ends the rename without writing the typed text. bob
    // stays selected.
    Doc().Notify(nullptr, HintRefreshAll);
    PumpPending();
    EXPECT_FALSE(people->IsRenaming());
    EXPECT_FALSE(IsWindow(edit));
    std::vector<Person> top;
    Doc().GetPeople(0, top);
    for (const Person& p : top)
        EXPECT_NE(std::wstring(p.GetName()), L"renamed by accident");
    EXPECT_EQ(Label(kBob), L"bob");
    EXPECT_EQ(SelectedId(), kBob);
}

// ---- Notifications ------------------------------------------------------------------------------------------------

TEST_F(PeopleTree, ARefillKeepsTheSelectionOrFallsBackToTheGroup)
{
    OpenPeoplePlan();
    Tree().Expand(Item(kBoard));
    Select(kCarl);
    Doc().Notify(nullptr, HintRefreshAll);
    PumpPending();
    EXPECT_EQ(SelectedId(), kCarl);
    EXPECT_TRUE(Tree().IsExpanded(Item(kBoard))) << "the open groups stay open";

    // After Carl is deleted and the tree refilled, the selection falls to Board, the group Carl
    // was in.
    Doc().DeletePerson(kCarl);
    Doc().Notify(nullptr, HintRefreshAll);
    PumpPending();
    EXPECT_EQ(Item(kCarl), nullptr);
    EXPECT_EQ(SelectedId(), kBoard) << "the person's group";
}

// A refill after a change that left the people as they are keeps the items (a mark a rebuild would drop stays);
// a changed name makes the tree again.
TEST_F(PeopleTree, ARefillRebuildsOnlyWhenThePeopleShownChanged)
{
    OpenPeoplePlan();
    Tree().Expand(Item(kBoard));
    Select(kCarl);
    // Bold is a mark the test puts on the item itself. A rebuild makes new items without it, so
    // whether the mark survives shows whether the tree was made again.
    kit::TreeView marks(*people);
    auto mark = [&](int id) { marks.SetItemState(Item(id), TVIS_BOLD, TVIS_BOLD); };
    auto marked = [&](int id) { return marks.ItemState(Item(id), TVIS_BOLD) != 0; };
    mark(kCarl);
    Doc().Notify(nullptr, HintRefreshAll);
    PumpPending();
    EXPECT_TRUE(marked(kCarl)) << "the same items";
    EXPECT_EQ(SelectedId(), kCarl);
    EXPECT_TRUE(Tree().IsExpanded(Item(kBoard)));

    Person carl;
    ASSERT_EQ(Doc().GetPerson(kCarl, carl), 1);
    std::wstring before = Label(kCarl);
    carl.SetFullName(L"Karl Renamed");
    // Changing Carl's full name changes the label, so this refill must rebuild. The selection and
    // the open Board must come through the rebuild.
    ASSERT_EQ(Doc().UpdatePerson(carl), 1);
    Doc().Notify(nullptr, HintRefreshAll);
    PumpPending();
    EXPECT_FALSE(marked(kCarl)) << "made again";
    EXPECT_NE(Label(kCarl), before);
    EXPECT_EQ(Label(kCarl), carl.GetDisplayName());
    EXPECT_EQ(SelectedId(), kCarl);
    EXPECT_TRUE(Tree().IsExpanded(Item(kBoard)));
}

// A group the user opens or closes is stored at once, and showing it changes nothing of the plan; a refill that
// leaves the items as they are keeps them open and stored.
TEST_F(PeopleTree, OpeningOrClosingAGroupStoresTheOpenGroupsWithoutChangingThePlan)
{
    OpenPeoplePlan();
    // The stored open groups are emptied and reloaded, so every group starts closed.
    Doc().SetExpandedPeople({});
    Doc().Notify(nullptr, HintDocumentLoaded);
    PumpPending();
    ASSERT_FALSE(Tree().IsExpanded(Item(kBoard)));
    // Selecting the board opens the team it belongs to.
    Select(kBoard);
    // Cleared after the selection, so the checks below see only what the keys do.
    Doc().SetModified(0);
    auto stored = [&] {
        std::vector<int> expanded;
        Doc().GetExpandedPeople(expanded);
        return expanded;
    };
    // Numeric-keypad plus opens the selected group and minus closes it. Each time the open groups
    // are stored at once, while the document stays unmodified.
    SendMessageW(*people, WM_KEYDOWN, VK_ADD, 0);
    PumpPending();
    ASSERT_TRUE(Tree().IsExpanded(Item(kBoard)));
    EXPECT_EQ(stored(), (std::vector<int>{kTeam, kBoard}));
    EXPECT_FALSE(Doc().IsModified());

    Doc().Notify(nullptr, HintRefreshAll);
    PumpPending();
    EXPECT_TRUE(Tree().IsExpanded(Item(kBoard)));
    EXPECT_EQ(stored(), (std::vector<int>{kTeam, kBoard}));

    SendMessageW(*people, WM_KEYDOWN, VK_SUBTRACT, 0);
    PumpPending();
    EXPECT_FALSE(Tree().IsExpanded(Item(kBoard)));
    EXPECT_EQ(stored(), std::vector<int>{kTeam});
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(PeopleTree, TheStateComesFromTheDocumentAndGoesBackToIt)
{
    OpenPeoplePlan();
    // -10: expanded and selected from the document.
    Doc().SetExpandedPeople({kTeam, kBoard});
    Doc().SetSelectedPerson(kCarl);
    Doc().Notify(nullptr, HintDocumentLoaded);
    PumpPending();
    EXPECT_TRUE(Tree().IsExpanded(Item(kTeam)));
    EXPECT_TRUE(Tree().IsExpanded(Item(kBoard)));
    EXPECT_EQ(SelectedId(), kCarl);

    // -11: the tree's state into the document.
    Tree().Collapse(Item(kBoard));
    Select(kAnn);
    Doc().SetModified(0);
    Doc().Notify(nullptr, HintSaveViewState);
    std::vector<int> expanded;
    Doc().GetExpandedPeople(expanded);
    EXPECT_EQ(expanded, std::vector<int>{kTeam});
    EXPECT_EQ(Doc().GetSelectedPerson(), kAnn);
    EXPECT_TRUE(Doc().IsModified()) << "the expanded list marks the document";
    Doc().SetModified(0);
    Doc().SetSelectedPerson(kBob);
    EXPECT_FALSE(Doc().IsModified()) << "the selected person alone does not";
}

// ---- Context menu -------------------------------------------------------------------------------------------------

TEST_F(PeopleTree, TheContextMenuActsOnTheItemUnderItAndThenOnTheSelectionAgain)
{
    OpenPeoplePlan();
    FocusPeople();
    Select(kBob);
    // With the mouse over Ann while Bob is selected: the menu is about Ann.
    auto rect = Tree().ItemRect(Item(kAnn), true);
    ASSERT_TRUE(rect.has_value());
    POINT at{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
    ClientToScreen(*people, &at);
    // The states are reported while the menu is up, inside the call; the menu closes by itself.
    testing_support::CloseMenuAfter(600);
    SentMessageLog log;
    // The menu runs inside this send. The states the pane reports while it is up are those of the
    // item under the point.
    SendMessageW(*people, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(HWND(*people)), MAKELPARAM(at.x, at.y));
    PumpPending();
    EXPECT_FALSE(log.To(*frame, UM_UPDATE_POPUP).empty()) << "the frame brought the menu up to date";
    // What the pane reported while the menu was up: Ann is a person, so no adding; editing is on.
    std::vector<std::pair<int, int>> states = PaneStates(log);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0], (std::pair<int, int>{ID_TASK_DELETE, 1}));
    EXPECT_EQ(states[2], (std::pair<int, int>{ID_TASK_ADD, 0})) << "on Ann, not on the selected Bob";
    EXPECT_EQ(people->GetCurrentItem(), Item(kBob)) << "the selection again once the menu is closed";
    EXPECT_EQ(SelectedId(), kBob);

    // From the keyboard the menu is about the selected item.
    log.Clear();
    Select(kTeam);
    testing_support::CloseMenuAfter(400);
    log.Clear();
    // (-1, -1) is how WM_CONTEXTMENU marks a menu opened from the keyboard, so the pane uses the
    // selected item, Team.
    SendMessageW(*people, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(HWND(*people)), MAKELPARAM(-1, -1));
    PumpPending();
    states = PaneStates(log);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[2], (std::pair<int, int>{ID_TASK_ADD, 1})) << "a group takes new people";
}

// ---- Drag feedback ------------------------------------------------------------------------------------------------

TEST_F(PeopleTree, DraggingATaskOverAGroupHighlightsAndExpandsItAndTheDropChangesNothing)
{
    OpenPeoplePlan();
    Tree().Collapse(Item(kTeam));
    PumpPending();
    Doc().SetModified(0);
    std::vector<int> before = PeopleIn(0);
    // The pane's drop target, which the hook below calls directly.
    XDropTarget* target = people->GetDropTarget().GetTarget();
    ASSERT_NE(target, nullptr) << "registered once the pane was made";
    auto rect = Tree().ItemRect(Item(kTeam), true);
    ASSERT_TRUE(rect.has_value());
    POINT over{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
    ClientToScreen(*people, &over);
    POINTL point{over.x, over.y};

    bool highlighted = false, expanded = false;
    DWORD dropEffect = DROPEFFECT_MOVE;
    // Runs the drag itself: it enters, hovers over Team, waits for the auto-expand and then drops,
    // handing the target's drop effect back as the drag's result.
    CAtlDropSource::SetDragLoopFunction([&](IDataObject* data, IDropSource*, DWORD, DWORD* effect) {
        DWORD shown = DROPEFFECT_MOVE | DROPEFFECT_COPY;
        target->DragEnter(data, MK_LBUTTON, point, &shown);
        EXPECT_NE(shown, static_cast<DWORD>(DROPEFFECT_NONE)) << "the program's own data is accepted";
        target->DragOver(MK_LBUTTON, point, &shown);
        highlighted = Tree().DropHighlight() == Item(kTeam);
        EXPECT_FALSE(Tree().IsExpanded(Item(kTeam))) << "not before the tick";
        // The expansion comes after hovering, not at DragOver itself, so the test waits up to 4000
        // ms for it.
        expanded = PumpUntil([&] { return Tree().IsExpanded(Item(kTeam)) != false; }, 4000);
        dropEffect = DROPEFFECT_MOVE;
        target->Drop(data, 0, point, &dropEffect);
        *effect = dropEffect;
        return DRAGDROP_S_DROP;
    });
    // A drag of the program's own format holding task 3. It is posted to the pane, which starts
    // the drag and so calls the hook.
    auto* drag = CAtlDropSource::Make(Clipboard::GetFormat(), IdList(IdList::Tasks, {3}).ToGlobal());
    people->PostMessage(UM_START_DRAG, reinterpret_cast<WPARAM>(drag), 0);
    ASSERT_TRUE(PumpUntil([&] { return expanded || highlighted; }));
    PumpPending();
    EXPECT_TRUE(highlighted);
    EXPECT_TRUE(expanded) << "the auto-expand tick opened the group";
    // A task dropped on a group is refused: the effect is none, no highlight is left, and the
    // people and the modified flag are unchanged.
    EXPECT_EQ(dropEffect, static_cast<DWORD>(DROPEFFECT_NONE)) << "nothing is dropped";
    EXPECT_EQ(Tree().DropHighlight(), nullptr);
    EXPECT_EQ(PeopleIn(0), before);
    EXPECT_FALSE(Doc().IsModified());
}

// ---- The dialogs --------------------------------------------------------------------------------------------------

class PeopleDialogs : public ::testing::Test {
protected:
    kit::MessageLoop loop;
};

TEST_F(PeopleDialogs, OkFollowsTheNameAndBlanksCount)
{
    // The desktop owns these dialogs, because no frame exists in this fixture.
    HWND owner = GetDesktopWindow();
    {
        CPersonDialog dialog;
        dialog.email = L"kept@example.com";
        dialog.comments = L"Kept";
        testing_support::ModalDriver driver([](HWND d) {
            EXPECT_FALSE(IsEnabled(d, IDOK)) << "opened without a name";
            EXPECT_EQ(ControlText(d, IDC_PERSON_EMAIL), L"kept@example.com");
            SetDlgItemTextW(d, IDC_PERSON_EMAIL, L"other@example.com");
            EXPECT_FALSE(IsEnabled(d, IDOK)) << "an address is not a name";
            SetDlgItemTextW(d, IDC_PERSON_NAME, L"  ");
            EXPECT_TRUE(IsEnabled(d, IDOK)) << "blanks are a name";
            SetDlgItemTextW(d, IDC_PERSON_NAME, L"");
            EXPECT_FALSE(IsEnabled(d, IDOK));
            // Enter reaches OK while it is disabled: the dialog stays.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            EXPECT_TRUE(IsWindowVisible(d));
            SetDlgItemTextW(d, IDC_PERSON_NAME, L"eve");
            testing_support::PressButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(owner), IDOK);
        EXPECT_TRUE(driver.AllRan());
        EXPECT_EQ(std::wstring(dialog.name), L"eve");
        EXPECT_EQ(std::wstring(dialog.email), L"other@example.com");
        // Comments set before DoModal come back unchanged, so filling the controls did not
        // overwrite the fields with empty text.
        EXPECT_EQ(std::wstring(dialog.comments), L"Kept") << "loading the controls did not read them back empty";
    }
    {
        CGroupDialog dialog;
        dialog.name = L"Crew";
        dialog.comments = L"Weekend shifts";
        testing_support::ModalDriver driver([](HWND d) {
            EXPECT_TRUE(IsEnabled(d, IDOK)) << "opened with a name";
            EXPECT_EQ(ControlText(d, IDC_PERSON_COMMENTS), L"Weekend shifts");
            // The group dialog follows the same rule: an empty name disables OK, and a single
            // blank counts as a name.
            SetDlgItemTextW(d, IDC_PERSON_NAME, L"");
            EXPECT_FALSE(IsEnabled(d, IDOK));
            SetDlgItemTextW(d, IDC_PERSON_NAME, L" ");
            EXPECT_TRUE(IsEnabled(d, IDOK));
            testing_support::PressButton(d, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(owner), IDCANCEL);
        EXPECT_TRUE(driver.AllRan());
    }
}

} // namespace
