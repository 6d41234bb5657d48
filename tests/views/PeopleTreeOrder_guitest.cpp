// The people tree orders, opens and selects its items itself, and keeps a record of them beside the control so
// that no step asks the control about every person (the control takes longer to answer about an item the more
// items it holds, and its sorted insertion compares with every sibling). What the pane shows and stores must be
// what it showed and stored when the control sorted the items: each case below is filled both ways, in the real
// pane and, as a reference, in a tree control of the test's own filled the old way, and the two must agree
// item for item, then in the state stored after the user opens and closes groups and after each kind of edit.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>
#include "kit/TreeView.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "ui/CTreeViewHandler.h"
#include "support/Sandbox.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "views/CPeopleTreeView.h"

namespace {

using testing_support::PumpPending;

// One item of a tree as it shows: its depth, ID, label, images and whether it is open; the selected ID last.
struct Shown {
    int depth;
    int id;
    std::wstring text;
    int image, selectedImage;
    bool open;
    bool operator==(const Shown& o) const
    {
        return depth == o.depth && id == o.id && text == o.text && image == o.image &&
               selectedImage == o.selectedImage && open == o.open;
    }
};

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    std::string text;
    for (wchar_t c : s.text)
        text += c < 0x80 ? static_cast<char>(c) : '?';
    return out << "{" << s.depth << " " << s.id << " \"" << text << "\" " << s.image << "/" << s.selectedImage
               << (s.open ? " open" : "") << "}";
}

std::vector<Shown> Walk(HWND window)
{
    kit::TreeView tree(window);
    std::vector<Shown> shown;
    struct Level {
        HTREEITEM item;
        int depth;
    };
    // Depth first in the order shown: the items still to visit, the next last.
    std::vector<Level> todo;
    for (HTREEITEM item = tree.Root(); item; item = tree.NextSibling(item))
        todo.push_back({item, 0});
    std::reverse(todo.begin(), todo.end());
    while (!todo.empty()) {
        Level at = todo.back();
        todo.pop_back();
        auto images = tree.ItemImage(at.item);
        shown.push_back({at.depth, static_cast<int>(tree.ItemData(at.item)), tree.ItemText(at.item),
                         images ? images->first : -1, images ? images->second : -1, tree.IsExpanded(at.item)});
        std::vector<Level> children;
        for (HTREEITEM child = tree.Child(at.item); child; child = tree.NextSibling(child))
            children.push_back({child, at.depth + 1});
        todo.insert(todo.end(), children.rbegin(), children.rend());
    }
    HTREEITEM selected = tree.Selection();
    shown.push_back({-1, selected ? static_cast<int>(tree.ItemData(selected)) : 0, L"selected", 0, 0, false});
    return shown;
}

// The people of the plan as the pane reads them: each after its group, with its group's ID (-1 at the top).
void ReadPeople(CQuorvelantDoc& doc, int parentId, std::vector<TreeItemShown>& people)
{
    std::vector<Person> level;
    doc.GetPeople(parentId, level);
    for (const Person& person : level) {
        TreeItemShown item;
        item.parent = parentId == 0 ? -1 : parentId;
        item.data = person.GetId();
        item.text = person.GetDisplayName().c_str();
        item.image = person.IsGroup() ? CPeopleTreeView::kGroupImage : CPeopleTreeView::kPersonImage;
        people.push_back(item);
        ReadPeople(doc, person.GetId(), people);
    }
}

// A tree control of the test's own, filled as the pane filled its tree while the control sorted the items: each
// person inserted in reading order in sorted place, a person's images set after it, the stored open groups
// opened where they show and the stored person selected (the first item when it is not there).
// Its window answers the child counts as the pane does.
class Reference {
public:
    Reference()
    {
        static const wchar_t* hostClass = [] {
            WNDCLASSW host{};
            host.lpszClassName = L"PeopleTreeOrderReference";
            host.hInstance = GetModuleHandleW(nullptr);
            host.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                if (message == WM_NOTIFY) {
                    auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
                    if (info->hdr.code == TVN_GETDISPINFOW && (info->item.mask & TVIF_CHILDREN))
                        CTreeViewHandler(info->hdr.hwndFrom).FillChildrenInfo(info);
                    return 0;
                }
                return DefWindowProcW(window, message, wParam, lParam);
            };
            RegisterClassW(&host);
            return host.lpszClassName;
        }();
        m_host = CreateWindowExW(0, hostClass, L"reference", WS_OVERLAPPEDWINDOW, 0, 0, 300, 400, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        m_tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"", CPeopleTreeView::kStyle, 0, 0, 300, 400,
                                 m_host, nullptr, nullptr, nullptr);
    }
    ~Reference() { DestroyWindow(m_host); }
    HWND Tree() const { return m_tree; }

    void Fill(CQuorvelantDoc& doc)
    {
        std::vector<TreeItemShown> people;
        ReadPeople(doc, 0, people);
        CTreeViewHandler handler(m_tree);
        kit::TreeView tree(m_tree);
        std::unordered_map<int, HTREEITEM> items;
        for (const TreeItemShown& person : people) {
            HTREEITEM parent = person.parent < 0 ? TVI_ROOT : items[person.parent];
            HTREEITEM item = handler.InsertItem(parent, person.text.c_str(), person.data);
            if (person.image == CPeopleTreeView::kPersonImage)
                tree.SetItemImage(item, CPeopleTreeView::kPersonImage, CPeopleTreeView::kPersonImage);
            items[person.data] = item;
        }
        m_contents.Set(people, items);
        std::vector<int> open;
        doc.GetExpandedPeople(open);
        handler.ExpandByData(open, m_contents, {});
        if (HTREEITEM selected = m_contents.Find(doc.GetSelectedPerson())) {
            tree.Select(selected);
            tree.EnsureVisible(selected);
        } else if (tree.Root()) {
            tree.Select(tree.Root());
        }
    }
    HTREEITEM Item(int id) const { return m_contents.Find(id); }

private:
    HWND m_host = nullptr;
    HWND m_tree = nullptr;
    TreeContents m_contents;
};

class PeopleTreeOrder : public main_frame_test::MainFrame {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        people = &frame->GetPeople();
    }
    void TearDown() override
    {
        MainFrame::TearDown();
        OleUninitialize();
    }
    CQuorvelantDoc& Doc() { return frame->GetDocument(); }

    // Opens a plan of one category and these people sections.
    void OpenPeople(const std::string& sections)
    {
        std::wstring path = testing_support::MakeTempFolder(L"peopleorder") + L"\\People.qrv";
        testing_support::WriteFileBytes(path, "<ROOT>\n<CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"/>\n" + sections +
                                                  "</ROOT>\n");
        ASSERT_EQ(Doc().OpenDocument(path), 1);
        PumpPending();
    }
    // The state the pane stores, as -11 writes it into the plan.
    std::pair<std::vector<int>, int> Stored()
    {
        people->OnUpdate(&Doc(), HintSaveViewState);
        std::vector<int> open;
        Doc().GetExpandedPeople(open);
        return {open, Doc().GetSelectedPerson()};
    }
    // The state the control shows, walked item by item as the pane stored it before it kept its record.
    static std::pair<std::vector<int>, int> StateOf(HWND tree)
    {
        std::vector<int> open;
        CTreeViewHandler handler(tree);
        handler.GetExpandedData(open);
        return {open, handler.GetSelectedData()};
    }

    CPeopleTreeView* people = nullptr;
};

// A person: ID, name, full name, e-mail address, group mark; members follow until the closing tag.
std::string P(int id, const char* name, const char* fullName = "", const char* email = "", bool group = false,
              bool empty = true)
{
    return "<PERSON ID=\"" + std::to_string(id) + "\" NAME=\"" + name + "\" FULLNAME=\"" + fullName +
           "\" EMAIL=\"" + email + "\" ISGROUP=\"" + (group ? "1" : "0") + "\"" + (empty ? "/>\n" : ">\n");
}
std::string G(int id, const char* name) { return P(id, name, "", "", true, false); }
const std::string kEnd = "</PERSON>\n";
std::string State(std::initializer_list<int> open, int selected, const std::string& people)
{
    std::string text = "<PEOPLESECTION ID=\"" + std::to_string(selected) + "\">\n" + people + "</PEOPLESECTION>\n";
    text += "<PEOPLESTATE>";
    for (int id : open)
        text += "<CATEGORYSTATE ID=\"" + std::to_string(id) + "\"/>";
    return text + "</PEOPLESTATE>\n";
}

struct OrderCase {
    const char* what;
    std::string plan;
    // Groups the user then opens or closes (positive: open, negative: close), in order.
    std::vector<int> toggles;
};

TEST_F(PeopleTreeOrder, EachPlanShowsAndStoresWhatTheTreesOwnSortingShowedAndStored)
{
    const OrderCase cases[] = {
        {"equal labels, letter case: equal names keep the order the tree's sorting gave them",
         State({10}, 14,
               G(10, "Team") + P(11, "b") + P(12, "B") + P(13, "a") + P(14, "b") + P(15, "A") + P(16, "b") +
                   P(17, "b") + P(18, "a") + kEnd + P(19, "b") + P(20, "b")),
         {-10, 10}},
        {"accents, marks and digits in the user's locale; the full name, else the name, else the address",
         State({30, 31}, 36,
               G(30, "Ünits") + P(32, "zoe", "Zoë") + P(33, "Zoe") + P(34, "x", "Zof") + P(35, "", "", "ann@x.org") +
                   P(36, "O'Brien") + P(37, "Ob") + P(38, "-x") + P(39, "x") + P(40, "10") + P(41, "9") +
                   P(42, "Ångström") + P(43, "Łódź") + P(44, "Москва") + P(45, "日本語") + G(31, "Ägypten") +
                   P(46, "é") + P(47, "E") + P(48, "e") + kEnd + kEnd + P(49, "Zed") + P(50, "ångström")),
         {31, -30, 30, -31}},
        {"nesting four deep, an empty group, a person holding a person, groups and persons at the top",
         State({60, 61, 62, 70, 99, 64}, 66,
               P(59, "Top person") + G(60, "Alpha") + G(61, "Beta") + G(62, "Gamma") + G(63, "Delta") +
                   P(65, "Deep") + kEnd + kEnd + P(66, "In gamma") + kEnd + G(64, "Empty") + kEnd + kEnd +
                   P(70, "Holder", "", "", false, false) + P(71, "Held") + kEnd + G(72, "alpha") + P(73, "a1") +
                   kEnd),
         {63, 72, -61, 61, -60, 60}},
        {"a stored open group inside a closed one stays closed; a selected person inside closed groups shows",
         State({81}, 83, G(80, "Outer") + G(81, "Inner") + P(83, "Hidden") + kEnd + P(84, "Other") + kEnd),
         {80, -80}},
        {"nothing stored", State({}, 0, G(90, "One") + P(91, "m") + kEnd + G(92, "Two") + P(93, "n") + kEnd), {92}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPeople(c.plan);
        Reference reference;
        reference.Fill(Doc());
        EXPECT_EQ(Walk(*people), Walk(reference.Tree())) << "as opened";
        EXPECT_EQ(Stored(), StateOf(reference.Tree())) << "as opened";
        for (int toggle : c.toggles) {
            int id = toggle > 0 ? toggle : -toggle;
            UINT code = toggle > 0 ? TVE_EXPAND : TVE_COLLAPSE;
            ASSERT_NE(people->FindItemById(id), nullptr) << id;
            kit::TreeView(*people).Expand(people->FindItemById(id), code);
            kit::TreeView(reference.Tree()).Expand(reference.Item(id), code);
            PumpPending();
            EXPECT_EQ(Walk(*people), Walk(reference.Tree())) << "after " << toggle;
            EXPECT_EQ(Stored(), StateOf(reference.Tree())) << "after " << toggle;
        }
        // A refill from the state just stored shows the same again.
        people->OnUpdate(&Doc(), HintDocumentLoaded);
        Reference again;
        again.Fill(Doc());
        EXPECT_EQ(Walk(*people), Walk(again.Tree())) << "filled again from the stored state";
    }
}

// The record follows every change the pane makes by itself: the state it stores is the control's after adding a
// group and a person into it, opening it, renaming in place and in the dialog, and deleting, and a refill after
// each shows what the tree's own sorting shows.
TEST_F(PeopleTreeOrder, TheStoredStateFollowsTheTreeAfterEveryEdit)
{
    OpenPeople(State({10}, 11, G(10, "Team") + P(11, "bob") + P(12, "Bob") + P(13, "carl") + kEnd + G(20, "Zed") +
                                   P(21, "z") + kEnd));
    kit::TreeView tree(*people);
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Stored(), StateOf(*people)) << "the record agrees with the control";
        // A change elsewhere refills the tree as the control's own sorting of the people would show them.
        Doc().Notify(nullptr, HintRefreshAll);
        PumpPending();
        Reference reference;
        reference.Fill(Doc());
        std::vector<Shown> shown = Walk(*people), expected = Walk(reference.Tree());
        shown.pop_back();
        expected.pop_back();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(Stored(), StateOf(*people)) << "after the refill";
    };
    auto add = [&](UINT command, const wchar_t* name) {
        SetForegroundWindow(*frame);
        SetFocus(*people);
        PumpPending();
        testing_support::ModalDriver driver([name](HWND dialog) {
            SetDlgItemTextW(dialog, IDC_PERSON_NAME, name);
            testing_support::PressButton(dialog, IDOK);
        });
        SendMessageW(*frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        PumpPending();
        EXPECT_TRUE(driver.AllRan());
    };
    // A group inside Team, between its members by its label, then a person inside it: the new group opens.
    tree.Select(people->FindItemById(10));
    PumpPending();
    add(ID_TASK_ADD_GROUP, L"bob");
    std::vector<Person> inTeam;
    Doc().GetPeople(10, inTeam);
    ASSERT_EQ(inTeam.size(), 4u);
    int crew = inTeam.back().GetId();
    ASSERT_TRUE(testing_support::PumpUntil([&] { return CTreeViewHandler(*people).GetSelectedData() == crew; }));
    add(ID_TASK_ADD, L"amy");
    ASSERT_TRUE(testing_support::PumpUntil([&] { return tree.IsExpanded(people->FindItemById(crew)); }));
    EXPECT_EQ(Stored(), StateOf(*people)) << "the new group opened with its first member";
    tree.Expand(people->FindItemById(20), TVE_EXPAND);
    check("added a group and a person, opened Zed");

    // Renamed in place: the label stays where it is until a refill sorts it.
    HTREEITEM carl = people->FindItemById(13);
    tree.Select(carl);
    SetForegroundWindow(*frame);
    SetFocus(*people);
    PumpPending();
    HWND edit = tree.EditLabel(carl);
    ASSERT_TRUE(IsWindow(edit));
    SetWindowTextW(edit, L"aaron");
    tree.EndEditLabelNow();
    PumpPending();
    EXPECT_EQ(tree.ItemText(people->FindItemById(13)), L"aaron");
    check("renamed in place");

    // Deleted: a group with its members, then the last member of Zed, which stays open with nothing in it.
    for (int id : {crew, 21}) {
        tree.Select(people->FindItemById(id));
        PumpPending();
        ui.answers = {IDYES};
        SendMessageW(*people, WM_COMMAND, MAKEWPARAM(ID_TASK_DELETE, 0), 0);
        PumpPending();
        EXPECT_EQ(people->FindItemById(id), nullptr) << id;
        EXPECT_EQ(Stored(), StateOf(*people)) << "deleted " << id;
    }
    check("deleted a group and the last member of another");
}

// What makes the pane's work grow with the square of the persons is a question to the control per person that
// the control answers by looking at every item (a sorted insertion compares with every sibling; any question
// about an item looks its handle up among all items): filling a group of persons sends the control one message
// per person, and storing the open groups none per person.
TEST_F(PeopleTreeOrder, FillingAndStoringTheStateAskTheControlNoMoreThanOnceAPerson)
{
    struct Count {
        HWND tree = nullptr;
        int messages = 0;
        int sortedInsertions = 0;
        int insertions = 0;
    };
    static Count count;
    HHOOK hook = SetWindowsHookExW(
        WH_CALLWNDPROC,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
            if (code == HC_ACTION && sent->hwnd == count.tree && sent->message >= TV_FIRST &&
                sent->message < TV_FIRST + 0x100) {
                ++count.messages;
                if (sent->message == TVM_INSERTITEMW) {
                    ++count.insertions;
                    if (reinterpret_cast<const TVINSERTSTRUCTW*>(sent->lParam)->hInsertAfter == TVI_SORT)
                        ++count.sortedInsertions;
                }
            }
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    count.tree = *people;
    for (int persons : {300, 600}) {
        SCOPED_TRACE(persons);
        std::string members;
        for (int i = 0; i < persons; ++i)
            members += P(100 + i, ("Person " + std::to_string((i * 37) % persons)).c_str());
        std::string plan = State({10}, 100 + persons - 1,
                                 G(10, "All") + members + kEnd + G(11, "Two") + P(12, "x") + kEnd);
        count = Count{*people};
        OpenPeople(plan);
        EXPECT_EQ(count.insertions, persons + 3);
        EXPECT_EQ(count.sortedInsertions, 0) << "a sorted insertion compares with every sibling";
        EXPECT_LE(count.messages, persons + 40) << "one message per person, a few for the whole tree";
        count = Count{*people};
        Stored();
        EXPECT_LE(count.messages, 10) << "the open groups are stored without a question per person";
        count = Count{*people};
        Doc().Notify(nullptr, HintRefreshAll);
        PumpPending();
        EXPECT_LE(count.messages, 10) << "a change that left the people as they were costs no question per person";
    }
    UnhookWindowsHookEx(hook);
}

} // namespace
