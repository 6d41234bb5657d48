// Copying tasks and categories as XML text, and pasting such text, from the same or another document or from
// any other process, with new IDs.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include "core/XmlDoc.h"
#include "kit/ComError.h"
#include "model/ClipboardXml.h"
#include "model/DataManager.h"
#include "model/PlanEntriesMixer.h"
#include "model/TaskCard.h"
#include "PlanTestHelpers.h"

using plan_test::StatusOf;
using plan_test::ChildNames;
using plan_test::Count;
using plan_test::Date;
using Names = std::vector<std::wstring>;

namespace {

// Work (1) holds Web (2) with the completed task Design (5), and the task Plan (3); Home (4) is empty; Other (7)
// lies under ROOT. Design has entries on 2 March, Plan on 1 March (a DAY that comes later in the file), Other
// on 2 March. Plan has a recurrence and Design a reminder.
const wchar_t kPlan[] =
    L"<ROOT>"
    L"<CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\" DEADLINE=\"2024-03-31\"><DESCRIPTION>The job</DESCRIPTION>"
    L"<CATEGORY ID=\"2\" NAME=\"Web\" STATUS=\"0\" DEADLINE=\"2024-03-30\"><DESCRIPTION/>"
    L"<TASK ID=\"5\" NAME=\"Design\" STATUS=\"2\" IMPORTANCE=\"0\" DEADLINE=\"2024-03-10\" ESTIMATION=\"4.0\" "
    L"COLORDEF=\"255\"><DESCRIPTION>Pages &amp; &lt;menus&gt;\nand more</DESCRIPTION></TASK>"
    L"</CATEGORY>"
    L"<TASK ID=\"3\" NAME=\"Plan\" STATUS=\"1\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-05\" ESTIMATION=\"2.0\" "
    L"COLORDEF=\"16777215\" ORIGINALESTIMATION=\"1.5\"><DESCRIPTION/></TASK>"
    L"</CATEGORY>"
    L"<CATEGORY ID=\"4\" NAME=\"Home\" STATUS=\"0\" DEADLINE=\"2024-03-31\"><DESCRIPTION/></CATEGORY>"
    L"<TASK ID=\"7\" NAME=\"Other\" STATUS=\"1\" IMPORTANCE=\"2\" DEADLINE=\"2024-03-09\" ESTIMATION=\"1.0\" "
    L"COLORDEF=\"65280\"><DESCRIPTION/></TASK>"
    L"<DAILY>"
    L"<DAY DATE=\"2024-03-02\">"
    L"<PLANENTRY ID=\"11\" TASKID=\"5\" STARTTIME=\"09:00\" ENDTIME=\"10:00\" FIXEDTIME=\"0\">"
    L"<DESCRIPTION>sketch</DESCRIPTION></PLANENTRY>"
    L"<PLANENTRY ID=\"12\" TASKID=\"7\" STARTTIME=\"10:00\" ENDTIME=\"11:00\" FIXEDTIME=\"0\"/>"
    L"<PLANENTRY ID=\"14\" TASKID=\"5\" STARTTIME=\"13:00\" ENDTIME=\"13:30\" FIXEDTIME=\"0\"/>"
    L"</DAY>"
    L"<DAY DATE=\"2024-03-01\">"
    L"<PLANENTRY ID=\"13\" TASKID=\"3\" STARTTIME=\"14:00\" ENDTIME=\"15:30\" FIXEDTIME=\"1\"/>"
    L"</DAY>"
    L"</DAILY>"
    L"<RECURRENCESECTION><RECURRENCE ID=\"3\" PATTERNPERIOD=\"0\"/></RECURRENCESECTION>"
    L"<REMINDERSECTION><REMINDER ID=\"5\" ALARMDATE=\"2024-03-02\" ALARMTIME=\"08:00\"/></REMINDERSECTION>"
    L"</ROOT>";

void LoadPlan(DataManager& store, const wchar_t* xml = kPlan)
{
    // OnLoaded follows the parse so the ID counters match the loaded IDs; the paste tests rely on
    // it for the new IDs they expect.
    store.LoadXml(xml);
    store.OnLoaded();
}

// A parsed copy of a clipboard text, to look at its elements.
XmlNode ParseClip(DataManager& holder, const EString& text)
{
    // The holder's document becomes the clip text, so one holder can be reused for each new clip.
    holder.LoadXml(text);
    return holder.GetRootElement();
}

// Collects one attribute of each node the XPath selects from context, in the order the selection
// gives; the list is empty when nothing matches.
std::vector<std::wstring> Values(DataManager& store, const XmlNode& context, const wchar_t* xpath,
                                 const wchar_t* attribute)
{
    std::vector<std::wstring> values;
    XmlNodeList nodes = context.SelectNodes(xpath);
    for (long i = 0, n = nodes.GetLength(); i < n; ++i)
        values.push_back(store.ReadTextAttribute(nodes.GetItem(i), attribute));
    return values;
}

// True when no two elements of the name carry the same ID.
bool IdsAreUnique(DataManager& store, const wchar_t* name)
{
    // The //name search covers the whole document, so IDs in any section count; a set of the
    // values smaller than the list means a repeat.
    std::vector<std::wstring> ids = Values(store, store.GetRootElement(), (std::wstring(L"//") + name).c_str(), L"ID");
    return std::set<std::wstring>(ids.begin(), ids.end()).size() == ids.size();
}

} // namespace

// ---- Copy ----------------------------------------------------------------------------------------------------

TEST(ClipboardCopy, TasksInListOrder)
{
    DataManager store;
    LoadPlan(store);
    // The copy keeps the order of the ID list (5 before 3), skips IDs that have no task (99), and
    // wraps the tasks in ROOT with nothing before or after it.
    EString text = store.CopyTasksAsXml({5, 99, 3});
    EXPECT_EQ(0u, text.find(L"<ROOT><TASK")) << text;
    // The text ends with the closing ROOT, whose 7 characters start at size - 7.
    EXPECT_EQ(text.size() - 7, text.rfind(L"</ROOT>"));
    DataManager clip;
    XmlNode root = ParseClip(clip, text);
    EXPECT_EQ((Names{L"TASK", L"TASK"}), ChildNames(root)) << "the unknown ID adds nothing";
    EXPECT_EQ((Names{L"5", L"3"}), Values(clip, root, L"TASK", L"ID"));
    // The escaped characters of the description come back decoded, and its line break comes back
    // as CR LF.
    EXPECT_EQ(L"Pages & <menus>\r\nand more", clip.ReadDescription(root.GetFirstChild()));
    EXPECT_EQ(L"1.5", clip.ReadTextAttribute(root.GetLastChild(), L"ORIGINALESTIMATION"));

    // An empty list gives an empty ROOT, and so do IDs that belong to a category (1) or to a plan
    // entry (11) rather than to a task.
    EXPECT_EQ(L"<ROOT></ROOT>", store.CopyTasksAsXml({}));
    EXPECT_EQ(L"<ROOT></ROOT>", store.CopyTasksAsXml({1, 11}));
}

TEST(ClipboardCopy, CategoryWithThePlanOfItsTasksByDate)
{
    DataManager store;
    LoadPlan(store);
    // The document text is taken first to show below that copying only reads.
    EString before = store.GetXml();
    DataManager clip;
    // A category copy holds the category subtree, with nested categories and tasks in document
    // order, followed by a DAILY of the plan entries of those tasks.
    XmlNode root = ParseClip(clip, store.CopyCategoryAsXml(1));
    EXPECT_EQ((Names{L"CATEGORY", L"DAILY"}), ChildNames(root));
    EXPECT_EQ((Names{L"1", L"2"}), Values(clip, root, L".//CATEGORY", L"ID"));
    EXPECT_EQ((Names{L"5", L"3"}), Values(clip, root, L".//TASK", L"ID"));
    EXPECT_EQ(L"The job", clip.ReadDescription(root.GetFirstChild()));
    // In kPlan the DAY of 2 March stands before that of 1 March, so this checks a sort by date and
    // not a copy of the file order.
    EXPECT_EQ((Names{L"2024-03-01", L"2024-03-02"}), Values(clip, root, L"DAILY/DAY", L"DATE"))
        << "one DAY per date, earliest first";
    EXPECT_EQ((Names{L"13"}), Values(clip, root, L"DAILY/DAY[1]/PLANENTRY", L"ID"));
    // Entry 12 belongs to task 7 outside the category, so it is left out.
    EXPECT_EQ((Names{L"11", L"14"}), Values(clip, root, L"DAILY/DAY[2]/PLANENTRY", L"ID"))
        << "only the category's tasks, in document order";
    EXPECT_EQ(L"sketch", clip.ReadDescription(root.SelectSingleNode(L"DAILY//PLANENTRY[@ID='11']")));
    // Recurrences and reminders of the copied tasks are not part of a category copy.
    EXPECT_EQ(0, Count(root, L"RECURRENCESECTION|REMINDERSECTION"));
    EXPECT_EQ(before, store.GetXml()) << "copying changes nothing";

    // A sub-category takes only its own tasks' entries; a category without planned tasks has no DAILY.
    root = ParseClip(clip, store.CopyCategoryAsXml(2));
    // Category 2 holds only Design, and all of its entries are on 2 March.
    EXPECT_EQ((Names{L"2024-03-02"}), Values(clip, root, L"DAILY/DAY", L"DATE"));
    root = ParseClip(clip, store.CopyCategoryAsXml(4));
    EXPECT_EQ((Names{L"CATEGORY"}), ChildNames(root));
    // For a category without planned tasks the plan text is empty, not an empty DAILY element.
    EXPECT_EQ(L"", store.GetCategoryPlanXml(4));
    // An unknown category ID gives an empty ROOT.
    EXPECT_EQ(L"<ROOT></ROOT>", store.CopyCategoryAsXml(99));
}

TEST(ClipboardCopy, MixerWritesOneDayPerDateInDateOrder)
{
    // The mixer collects entry texts per day number and writes one DAY per date, sorted by date,
    // keeping the order of adding within a day; before any Add it writes an empty DAILY.
    PlanEntriesMixer mixer;
    EXPECT_EQ(L"<DAILY></DAILY>", mixer.GetXml());
    // Date gives a whole day here, so the cast to int loses nothing.
    int first = static_cast<int>(Date(2024, 3, 1));
    mixer.Add(first + 1, L"<A/>");
    mixer.Add(first, L"<B/>");
    mixer.Add(first + 1, L"<C/>");
    EXPECT_EQ(L"<DAILY><DAY DATE=\"2024-03-01\"><B/></DAY><DAY DATE=\"2024-03-02\"><A/><C/></DAY></DAILY>",
              mixer.GetXml());
    // GetDayXml writes the day number as its DATE and wraps the given text, which is empty here.
    EXPECT_EQ(L"<DAY DATE=\"2024-03-01\"></DAY>", PlanEntriesMixer::GetDayXml(first, L""));
    EXPECT_EQ(L"<ROOT>x</ROOT>", WrapInRootElement(L"x"));
}

// ---- Paste ---------------------------------------------------------------------------------------------------

TEST(ClipboardPaste, CategoryWithoutPlanIntoTheSameDocument)
{
    DataManager store;
    LoadPlan(store);
    // The XML of the source category and of the DAILY section is taken before the paste to show
    // that neither changes.
    EString source = store.FindCategoryNode(1).GetXml();
    EString daily = store.GetDailySection().GetXml();

    // The third argument 0 pastes without the plan.
    store.PasteXml(4, store.CopyCategoryAsXml(1), 0);

    XmlNode home = store.FindCategoryNode(4);
    ASSERT_EQ(1, Count(home, L"CATEGORY"));
    XmlNode work = home.SelectSingleNode(L"CATEGORY");
    EXPECT_EQ(L"Work", store.ReadTextAttribute(work, L"NAME"));
    EXPECT_EQ(L"The job", store.ReadDescription(work));
    // Category IDs in kPlan go up to 4, so the copies of Work and Web get 5 and 6.
    EXPECT_EQ((Names{L"5"}), Values(store, home, L"CATEGORY", L"ID")) << "after the largest category ID";
    EXPECT_EQ((Names{L"6"}), Values(store, work, L"CATEGORY", L"ID"));
    EXPECT_EQ((Names{L"5", L"6"}), Values(store, work, L"(.|.//CATEGORY)", L"ID"));
    EXPECT_EQ((Names{L"Design", L"Plan"}), Values(store, work, L".//TASK", L"NAME"));
    // Task IDs in kPlan go up to 7, so Design and Plan become 8 and 9 in document order.
    EXPECT_EQ((Names{L"8", L"9"}), Values(store, work, L".//TASK", L"ID")) << "after the largest task ID";
    EXPECT_EQ((Names{L"0", L"0"}), Values(store, work, L".//TASK", L"STATUS")) << "pasted tasks start as new";

    TaskCard design;
    // GetTask fills the card from the pasted element, showing that the other attributes are kept.
    store.GetTask(8, design);
    EXPECT_EQ(L"Pages & <menus>\r\nand more", design.GetDescription());
    EXPECT_EQ(4.0, design.GetEstimation());
    EXPECT_EQ(TaskCard::UrgentAndImportant, design.GetImportance());
    EXPECT_EQ(255, design.GetColor());
    EXPECT_EQ(Date(2024, 3, 10), design.GetDeadline());
    // The path is built from the new place: Home, then the pasted Work and Web.
    EXPECT_EQ(L"Home/Work/Web", design.GetCategoryPath());
    TaskCard plan;
    store.GetTask(9, plan);
    EXPECT_EQ(1.5, plan.GetOriginalEstimation());

    EXPECT_EQ(source, store.FindCategoryNode(1).GetXml()) << "the copied category is unchanged";
    EXPECT_EQ(daily, store.GetDailySection().GetXml()) << "no plan entries without the plan";
    // Neither the recurrence of Plan nor the reminder of Design is carried over to the new IDs.
    EXPECT_EQ(0, Count(store.GetRootElement(), L"RECURRENCESECTION/RECURRENCE[@ID='8' or @ID='9']"));
    EXPECT_EQ(0, Count(store.GetRootElement(), L"REMINDERSECTION/REMINDER[@ID='8' or @ID='9']"));
    EXPECT_TRUE(IdsAreUnique(store, L"CATEGORY"));
    EXPECT_TRUE(IdsAreUnique(store, L"TASK"));
}

TEST(ClipboardPaste, TasksIntoAnotherDocument)
{
    DataManager source;
    LoadPlan(source);
    // Tasks 3 and 7 have different parents in the source; pasted together, they land side by side
    // in one target category.
    EString text = source.CopyTasksAsXml({3, 7});

    DataManager target;
    target.LoadXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Inbox\" STATUS=\"1\" DEADLINE=\"2024-03-31\"/>"
                   L"<TASK ID=\"2\" NAME=\"Kept\" STATUS=\"0\"/></ROOT>");
    // The counters are read without a store, so the target's OnLoaded must come after the source's
    // load. Its largest task ID is 2, so the pasted tasks get 3 and 4 whatever they were in the
    // source.
    target.OnLoaded();
    target.PasteXml(1, text, 0);
    XmlNode inbox = target.FindCategoryNode(1);
    EXPECT_EQ((Names{L"Plan", L"Other"}), Values(target, inbox, L"TASK", L"NAME"));
    EXPECT_EQ((Names{L"3", L"4"}), Values(target, inbox, L"TASK", L"ID")) << "the target's own counters";
    EXPECT_EQ(L"0", target.ReadTextAttribute(inbox, L"STATUS")) << "an open task reopens its category";
    // Without the plan no entries arrive, and the target had none.
    EXPECT_EQ(0, Count(target.GetRootElement(), L"//PLANENTRY"));

    // Pasting at the top level.
    target.PasteXml(0, text, 0);
    // Category 0 is ROOT, so the tasks are appended after the target's own top-level task.
    EXPECT_EQ((Names{L"Kept", L"Plan", L"Other"}), Values(target, target.GetRootElement(), L"TASK", L"NAME"));
    // The second paste takes further IDs, so no task ID repeats.
    EXPECT_TRUE(IdsAreUnique(target, L"TASK"));
}

// Text from outside is read as a plan file is opened: what the reading refuses raises its cause (a document type
// or an element of too many attributes before the parse, a limit of the parser, damage) and adds nothing; text
// that parses but holds nothing to paste, or a value that is no number, adds nothing either.
TEST(ClipboardPaste, MalformedTextChangesNothing)
{
    using Kind = XmlLoadError::Kind;
    // Builds 300 categories nested inside one another, which the parser refuses as too deep.
    std::wstring deep;
    for (int i = 0; i < 300; ++i)
        deep += L"<CATEGORY NAME=\"n\">";
    for (int i = 0; i < 300; ++i)
        deep += L"</CATEGORY>";
    // Builds one task carrying 100,000 attributes named A0, A1 and so on.
    std::wstring wide = L"<ROOT><TASK ID=\"1\" NAME=\"Wide\"";
    for (int i = 0; i < 100000; ++i)
        wide += L" A" + std::to_wstring(i) + L"=\"1\"";
    wide += L"/></ROOT>";
    // This Kind value belongs to no refusal, so a case that must not throw compares equal to the
    // untouched refused.
    const Kind none = static_cast<Kind>(-1);
    const struct {
        const wchar_t* what;
        std::wstring text;
        Kind refusedAs;
    } cases[] = {
        {L"empty", L"", none},
        {L"not XML", L"Design, Plan and Other", Kind::NotMarkup},
        {L"cut short", L"<ROOT><TASK ID=\"3\" NAME=\"Cut\" STATUS=\"0\"/><TASK ID=\"4\"", Kind::NotWellFormed},
        {L"an empty ROOT", L"<ROOT/>", none},
        {L"text only", L"<ROOT>Design</ROOT>", none},
        {L"a category nested too deeply", L"<ROOT>" + deep + L"</ROOT>", Kind::TooDeep},
        {L"a value that is not a number, in the last task",
         L"<ROOT><CATEGORY ID=\"1\" NAME=\"New\"><TASK ID=\"1\" NAME=\"Fine\" STATUS=\"0\"/></CATEGORY>"
         L"<TASK ID=\"2\" NAME=\"Broken\" STATUS=\"done\"/></ROOT>",
         none},
        {L"a category ID that is not a number", L"<ROOT><CATEGORY ID=\"one\" NAME=\"New\"/></ROOT>", none},
        {L"a document type that reads a file",
         L"<!DOCTYPE ROOT [<!ENTITY secret SYSTEM \"file:///C:/windows/win.ini\">]>"
         L"<ROOT><TASK ID=\"1\" NAME=\"&secret;\" STATUS=\"0\"/></ROOT>",
         Kind::DocumentType},
        {L"a document type with entities",
         L"<!DOCTYPE ROOT [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         L"<ROOT><TASK ID=\"1\" NAME=\"&b;\" STATUS=\"0\"/></ROOT>",
         Kind::DocumentType},
        {L"an element of 100,000 attributes", wide, Kind::TooManyAttributes},
    };
    for (const auto& c : cases) {
        // A fresh store for each case, so a change left by one case cannot hide or cause a failure
        // in the next.
        DataManager store;
        LoadPlan(store);
        EString before = store.GetXml();
        // Each text is pasted both without and with the plan.
        for (int withPlan : {0, 1}) {
            Kind refused = none;
            // A refusal of the load is caught inside and recorded, so StatusOf sees only the other
            // failures.
            HRESULT status = StatusOf([&] {
                try {
                    store.PasteXml(4, c.text, withPlan);
                } catch (const XmlLoadError& error) {
                    refused = error.GetKind();
                }
            });
            EXPECT_EQ(static_cast<int>(c.refusedAs), static_cast<int>(refused)) << c.what;
            // Either status is accepted for every case; what counts is the unchanged document
            // checked next.
            EXPECT_TRUE(status == S_OK || status == DISP_E_TYPEMISMATCH) << c.what << std::hex << status;
            EXPECT_EQ(before, store.GetXml()) << c.what;
        }
    }
}

TEST(ClipboardPaste, IntoACategoryThatIsNotThere)
{
    DataManager store;
    LoadPlan(store);
    EString before = store.GetXml();
    // Without the plan, a paste into a missing category throws nothing and changes nothing.
    store.PasteXml(99, store.CopyCategoryAsXml(1), 0);
    EXPECT_EQ(before, store.GetXml());
}

TEST(ClipboardText, ReadFromGlobalMemoryWithinTheBlock)
{
    auto block = [](const void* data, SIZE_T bytes) {
        // Copies the bytes into a movable global block of the requested size and returns it
        // unlocked, the form in which clipboard data is handed over.
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* target = ::GlobalLock(memory);
        memcpy(target, data, bytes);
        ::GlobalUnlock(memory);
        return memory;
    };
    const wchar_t terminated[] = L"<ROOT/>";
    // The NUL in the middle ends the text there.
    const wchar_t inner[] = L"ab\0cd";
    // There is no terminator, so the reader must stop at the end of the block; the last case gives
    // 5 bytes, two and a half characters, and the half character is dropped.
    const wchar_t unterminated[] = {L'<', L'R', L'>'};
    const struct {
        const void* data;
        SIZE_T bytes;
        const wchar_t* expected;
    } cases[] = {
        {terminated, sizeof(terminated), L"<ROOT/>"},
        {inner, sizeof(inner), L"ab"},
        {unterminated, sizeof(unterminated), L"<R>"},
        {unterminated, 5, L"<R"},
    };
    int checked = 0;
    for (const auto& c : cases) {
        HGLOBAL memory = block(c.data, c.bytes);
        // A block the heap made larger than asked holds unknown bytes after the text.
        if (::GlobalSize(memory) == c.bytes) {
            EXPECT_EQ(c.expected, ReadGlobalText(memory)) << c.expected;
            ++checked;
        }
        ::GlobalFree(memory);
    }
    // This fails rather than passes silently when fewer blocks than four came back at the exact
    // size.
    EXPECT_EQ(4, checked) << "blocks of the size asked for";
    // A null handle reads as empty text.
    EXPECT_EQ(L"", ReadGlobalText(nullptr));
}

// ---- Paste with the plan -------------------------------------------------------------------------------------

TEST(ClipboardPastePlan, CategoryWithItsPlanIntoTheSameDocument)
{
    DataManager store;
    LoadPlan(store);
    EString source = store.FindCategoryNode(1).GetXml();

    // The third argument 1 pastes the plan too: the copied DAILY entries are added under the new
    // task IDs.
    store.PasteXml(4, store.CopyCategoryAsXml(1), 1);

    XmlNode work = store.FindCategoryNode(4).SelectSingleNode(L"CATEGORY");
    ASSERT_TRUE(work);
    EXPECT_EQ((Names{L"8", L"9"}), Values(store, work, L".//TASK", L"ID"));
    EXPECT_EQ((Names{L"1", L"1"}), Values(store, work, L".//TASK", L"STATUS"))
        << "planned tasks are in progress, also the one that was completed";
    XmlNode daily = store.GetDailySection();
    // Plan-entry IDs in kPlan go up to 14, so the copies get 15 and 16 (Design, 2 March) and 17
    // (Plan, 1 March).
    EXPECT_EQ((Names{L"15", L"16"}), Values(store, daily, L"DAY[@DATE='2024-03-02']/PLANENTRY[@TASKID='8']", L"ID"));
    EXPECT_EQ((Names{L"17"}), Values(store, daily, L"DAY[@DATE='2024-03-01']/PLANENTRY[@TASKID='9']", L"ID"));
    EXPECT_EQ(L"sketch", store.ReadDescription(store.FindPlanEntryNode(15)));
    // The description and FIXEDTIME of an entry are carried over.
    EXPECT_EQ(L"1", store.ReadTextAttribute(store.FindPlanEntryNode(17), L"FIXEDTIME"));
    // Four source entries plus three copies; the copies join the existing DAY elements instead of
    // adding days.
    EXPECT_EQ(7, Count(daily, L"DAY/PLANENTRY"));
    EXPECT_EQ(2, Count(daily, L"DAY")) << "no other date";

    EXPECT_EQ(source, store.FindCategoryNode(1).GetXml()) << "the copied category is unchanged";
    // Entries 11 to 14 still point, in document order, at tasks 5, 7, 5 and 3.
    EXPECT_EQ((Names{L"5", L"7", L"5", L"3"}), Values(store, daily, L"DAY/PLANENTRY[@ID<15]", L"TASKID"))
        << "the copied entries stay with their tasks";
    EXPECT_TRUE(IdsAreUnique(store, L"CATEGORY"));
    EXPECT_TRUE(IdsAreUnique(store, L"TASK"));
    EXPECT_TRUE(IdsAreUnique(store, L"PLANENTRY"));
}

TEST(ClipboardPastePlan, CategoryWithItsPlanIntoAnotherDocument)
{
    DataManager source;
    LoadPlan(source);
    EString text = source.CopyCategoryAsXml(1);

    DataManager target;
    // New starts an empty document, and after OnLoaded each counter starts from 1, so categories,
    // tasks and entries are numbered from 1.
    target.New();
    target.OnLoaded();
    target.PasteXml(0, text, 1);
    XmlNode daily = target.GetDailySection();
    EXPECT_EQ((Names{L"1", L"2"}), Values(target, target.GetRootElement(), L"//CATEGORY", L"ID"));
    EXPECT_EQ((Names{L"1", L"2"}), Values(target, target.GetRootElement(), L"//TASK", L"ID"));
    // Design became task 1 and Plan task 2; each entry keeps its start and end time.
    EXPECT_EQ((Names{L"1", L"1"}), Values(target, daily, L"DAY[@DATE='2024-03-02']/PLANENTRY", L"TASKID"));
    EXPECT_EQ((Names{L"09:00", L"13:00"}),
              Values(target, daily, L"DAY[@DATE='2024-03-02']/PLANENTRY", L"STARTTIME"));
    EXPECT_EQ((Names{L"10:00", L"13:30"}), Values(target, daily, L"DAY[@DATE='2024-03-02']/PLANENTRY", L"ENDTIME"));
    EXPECT_EQ((Names{L"2"}), Values(target, daily, L"DAY[@DATE='2024-03-01']/PLANENTRY", L"TASKID"));
    EXPECT_EQ((Names{L"14:00"}), Values(target, daily, L"DAY[@DATE='2024-03-01']/PLANENTRY", L"STARTTIME"));
    // Entry IDs run 1 to 3 in the order the entries stand in the target's DAILY.
    EXPECT_EQ((Names{L"1", L"2", L"3"}), Values(target, daily, L"DAY/PLANENTRY", L"ID"));
    // Recurrences and reminders are not part of a category copy, so none arrive.
    EXPECT_EQ(0, Count(target.GetRootElement(), L"//RECURRENCE|//REMINDER"));
}

TEST(ClipboardPastePlan, DerivedFlagsComeFromThePastedTaskNotFromItsOldId)
{
    DataManager source;
    LoadPlan(source);
    // The clip is built by hand from Design's element and the plan of its category Web, so the
    // pasted task carries its old ID 5.
    EString task = source.FindTaskNode(5).GetXml();
    EString plan = source.GetCategoryPlanXml(2);
    // A rule for ID 5; the expectations below show HasPlainDailyRecurrence reporting it for
    // whichever task owns it.
    const wchar_t dailyRule[] = L"<RECURRENCESECTION><RECURRENCE ID=\"5\" PATTERNPERIOD=\"0\" EVERYDAYINDEX=\"0\" "
                                L"DAYWORKDAY=\"0\" STARTDATE=\"2024-03-01\" ENDTYPE=\"0\" STARTTIME=\"09:00\" "
                                L"ENDTIME=\"09:15\" FIXEDTIME=\"0\"/></RECURRENCESECTION>";
    // This target task has the same ID 5 as the pasted one, so the paste must renumber to 6 and
    // must not take this task's rule for the pasted one.
    const wchar_t unrelated[] = L"<TASK ID=\"5\" NAME=\"Daily stand-up\" STATUS=\"1\" DEADLINE=\"2024-03-01\"/>";
    const struct {
        const wchar_t* what;
        EString target;
        EString text;
        Names rules;
    } cases[] = {
        // The ID 5 of the pasted task belongs in the target to an unrelated task that recurs every day.
        {L"the target's task of the old ID recurs", EString(L"<ROOT>") + unrelated + dailyRule + L"</ROOT>",
         WrapInRootElement(task + plan), Names{L"5"}},
        // The pasted data itself says the task recurs every day.
        {L"the pasted task recurs", EString(L"<ROOT>") + unrelated + L"</ROOT>",
         WrapInRootElement(task + plan + dailyRule), Names{L"6"}},
    };
    for (const auto& c : cases) {
        DataManager target;
        LoadPlan(target, c.target.c_str());
        // With the plan, the pasted task becomes 6 and both its entries point at 6.
        target.PasteXml(0, c.text, 1);
        EXPECT_EQ((Names{L"5", L"6"}), Values(target, target.GetRootElement(), L"TASK", L"ID")) << c.what;
        EXPECT_EQ(2, Count(target.GetDailySection(), L"DAY/PLANENTRY[@TASKID='6']")) << c.what;
        // A rule that comes with the clip moves to the new ID 6, and a rule the target already had
        // stays on 5.
        EXPECT_EQ(c.rules, Values(target, target.GetRecurrenceSection(), L"RECURRENCE", L"ID")) << c.what;
        // Only the task that owns a rule reports one, so the flags set while pasting come from the
        // pasted task and not from the target's task of the old ID.
        EXPECT_EQ(c.rules.size() == 1 && c.rules[0] == L"5", target.HasPlainDailyRecurrence(5) == 1) << c.what;
        EXPECT_EQ(c.rules.size() == 1 && c.rules[0] == L"6", target.HasPlainDailyRecurrence(6) == 1) << c.what;
    }
}

TEST(ClipboardPastePlan, EntriesOfOneTaskReadBeforeAnyIsPlaced)
{
    DataManager scratch;
    // Task 1 with two entries, the second with a FIXEDTIME that is no number; OnLoaded is not
    // called because only the nodes of this store are read.
    scratch.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"Copied\" STATUS=\"2\"/><DAILY>"
                    L"<DAY DATE=\"2024-03-01\"><PLANENTRY ID=\"1\" TASKID=\"1\" STARTTIME=\"08:00\" ENDTIME=\"09:00\"/>"
                    L"</DAY><DAY DATE=\"2024-03-04\"><PLANENTRY ID=\"2\" TASKID=\"1\" STARTTIME=\"08:00\" "
                    L"ENDTIME=\"09:00\" FIXEDTIME=\"yes\"/></DAY></DAILY></ROOT>");
    DataManager store;
    LoadPlan(store);
    EString before = store.GetXml();
    // Every entry of the source task is read before any is written, so the failure on the second
    // entry also leaves the first unplaced.
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { store.CopyPastedPlanEntries(1, 7, scratch); }))
        << "the second entry does not read";
    EXPECT_EQ(before, store.GetXml());

    // With the value fixed, the only failure left is the unknown target task 99.
    scratch.WriteTextAttribute(scratch.FindPlanEntryNode(2), L"FIXEDTIME", L"0");
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.CopyPastedPlanEntries(1, 99, scratch); })) << "no task 99";
    EXPECT_EQ(before, store.GetXml());

    // Scratch task 1's entries go to store task 7 with the new IDs 15 and 16, and the DAY of 4
    // March is made because the store has none.
    store.CopyPastedPlanEntries(1, 7, scratch);
    XmlNode daily = store.GetDailySection();
    EXPECT_EQ((Names{L"15"}), Values(store, daily, L"DAY[@DATE='2024-03-01']/PLANENTRY[@TASKID='7']", L"ID"));
    EXPECT_EQ((Names{L"16"}), Values(store, daily, L"DAY[@DATE='2024-03-04']/PLANENTRY[@TASKID='7']", L"ID"));
    // A task that receives plan entries is set to STATUS 1.
    EXPECT_EQ(L"1", store.ReadTextAttribute(store.FindTaskNode(7), L"STATUS"));
}

TEST(ClipboardPastePlan, IntoACategoryThatIsNotThere)
{
    DataManager store;
    LoadPlan(store);
    EString before = store.GetXml();
    // With the plan, a paste into a missing category reports E_POINTER, while the paste without
    // the plan reports nothing.
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.PasteXml(99, store.CopyCategoryAsXml(1), 1); }));
    EXPECT_EQ(before, store.GetXml());
}
