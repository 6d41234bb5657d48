// The text search over a plan document: which names and descriptions match with each option, the order of the
// hits (categories by name, each followed by its sub-categories; tasks by the task list's sort), stepping
// forwards and backwards from the selection with wrap-around, the status filters, and the errors of bad input.
// Also the walk over the plan entries of a task.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "core/HtmlResource.h"
#include "core/PlanEntryFinder.h"
#include "core/ResultsParser.h"
#include "core/SearchResults.h"
#include "core/TextMatcher.h"
#include "resources/resource.h"

namespace {

// Statuses: 0 new, 1 in progress, 2 completed. Gamma holds no task at all, only the sub-category Delta plan; one
// task stands directly under ROOT.
const wchar_t kPlan[] =
    L"<ROOT>"
    L"<CATEGORY ID=\"5\" NAME=\"Omega\" STATUS=\"0\"><DESCRIPTION/>"
    L"  <TASK ID=\"51\" NAME=\"Final plan\" STATUS=\"0\" ESTIMATION=\"5.0\"><DESCRIPTION/></TASK>"
    L"  <TASK ID=\"52\" NAME=\"axb\" STATUS=\"0\" ESTIMATION=\"0.0\"><DESCRIPTION>line one\nTODO: line two</DESCRIPTION></TASK>"
    L"  <TASK ID=\"53\" NAME=\"plan the weekly review\" STATUS=\"1\" ESTIMATION=\"1.0\"><DESCRIPTION/></TASK>"
    L"</CATEGORY>"
    L"<CATEGORY ID=\"1\" NAME=\"Alpha\" STATUS=\"0\"><DESCRIPTION>Plan (week) overview</DESCRIPTION>"
    L"  <TASK ID=\"12\" NAME=\"Planning\" STATUS=\"2\" ESTIMATION=\"10.0\"><DESCRIPTION>weekly schedule</DESCRIPTION></TASK>"
    L"  <TASK ID=\"11\" NAME=\"Plan review\" STATUS=\"0\" ESTIMATION=\"2.0\"><DESCRIPTION/></TASK>"
    L"  <TASK ID=\"13\" NAME=\"Notes a.b\" STATUS=\"2\" ESTIMATION=\"1.0\"><DESCRIPTION>see axb</DESCRIPTION></TASK>"
    L"  <CATEGORY ID=\"2\" NAME=\"Beta\" STATUS=\"0\"><DESCRIPTION/>"
    L"    <TASK ID=\"21\" NAME=\"\u00dcber plan\" STATUS=\"1\" ESTIMATION=\"3.0\"><DESCRIPTION>Caf\u00e9 cr\u00e8me</DESCRIPTION></TASK>"
    L"  </CATEGORY>"
    L"</CATEGORY>"
    L"<CATEGORY ID=\"3\" NAME=\"Gamma\" STATUS=\"1\"><DESCRIPTION/>"
    L"  <CATEGORY ID=\"4\" NAME=\"Delta plan\" STATUS=\"1\"><DESCRIPTION/></CATEGORY>"
    L"</CATEGORY>"
    L"<TASK ID=\"99\" NAME=\"plan outside every category\"/>"
    L"</ROOT>";

// One search setup and what it should find. The selection uses category and task IDs, with task 0
// meaning the category alone. forward is 1 for forward and 0 for backward, and ascending is 1 for
// ascending and 0 for descending.
struct SearchCase {
    const char* what;
    const wchar_t* criteria;
    int matchCase, wholeWord, regExp;
    int selCategory, selTask;
    int forward;
    int filter;
    int sortField, ascending;
    // The hits of repeated searches, each starting from the previous hit, as "category/task" (task 0: the
    // category alone); "-" when nothing is found.
    const char* expected;
};

// Searches the text, or with a document the document itself (which must stay as it was).
std::string RunSequence(const SearchCase& c, int steps, const XmlDocument& document = XmlDocument())
{
    // The options are set once, while the text and the selection are given again at every step.
    SearchResults search;
    search.SetCriteria(c.criteria);
    search.SetOptions(c.forward, c.matchCase, c.wholeWord, c.regExp);
    search.SetFilter(c.filter);
    search.SetSort(c.sortField, c.ascending);
    // The selection starts where the case says and then moves to each hit, so every step continues
    // from the hit before.
    int category = c.selCategory;
    int task = c.selTask;
    std::string hits;
    for (int i = 0; i < steps; ++i) {
        // The document facade sets the text and the selection before every search.
        if (document)
            search.SetDocument(document);
        else
            search.SetXml(kPlan);
        search.SetSelection(category, task);
        if (!search.Find())
            return hits.empty() ? "-" : hits + " -";
        category = search.GetFoundCategoryId();
        // A category hit leaves task 0, which the next SetSelection takes as the category itself
        // being selected.
        task = search.IsTaskFound() ? search.GetFoundTaskId() : 0;
        if (!hits.empty())
            hits += " ";
        hits += std::to_string(category) + "/" + std::to_string(task);
    }
    return hits;
}

// The number of hits in an expected text is its blanks plus one, so each run takes exactly as many
// steps as the case expects; "-" counts as one step that must find nothing.
int CountHits(const char* expected)
{
    int count = 1;
    for (const char* p = expected; *p; ++p)
        count += *p == ' ';
    return count;
}

} // namespace

TEST(Search, TableOfSearches)
{
    // The hits of "plan" in order: the task directly under ROOT (as the root's, category 0), Alpha's
    // description, its tasks by name, Beta's task, Omega's tasks by name. Gamma holds no task at any depth, so
    // its sub-category Delta plan is never visited.
    const SearchCase cases[] = {
        {"forward wraps to the first hit", L"plan", 0, 0, 0, 0, 0, 1, 0, 0, 1,
         "0/99 1/0 1/11 1/12 2/21 5/51 5/53 0/99"},
        {"backward wraps to the last hit and steps through a category that matches itself", L"plan", 0, 0, 0, 0, 0,
         0, 0, 0, 1, "5/53 5/51 2/21 1/12 1/11 1/0 0/99 5/53"},
        {"forward from a selected task", L"plan", 0, 0, 0, 1, 12, 1, 0, 0, 1, "2/21 5/51"},
        {"forward from the root's task", L"plan", 0, 0, 0, 0, 99, 1, 0, 0, 1, "1/0 1/11"},
        {"backward from a selected task whose category matches too: the task before it, then the category",
         L"plan", 0, 0, 0, 1, 12, 0, 0, 0, 1, "1/11 1/0 0/99"},
        {"backward from a category without hits of its own: the last hit of what follows its place", L"plan", 0, 0,
         0, 3, 0, 0, 0, 0, 1, "5/53 5/51"},
        {"forward from a category without hits of its own", L"plan", 0, 0, 0, 3, 0, 1, 0, 0, 1, "5/51 5/53"},
        {"backward from a category that does not match takes its last task", L"plan", 0, 0, 0, 5, 0, 0, 0, 0, 1,
         "5/53 5/51"},
        {"a task of a sub-category selected below the selected category is where the search stands", L"plan", 0, 0,
         0, 1, 21, 1, 0, 0, 1, "5/51"},
        {"a category the search does not visit: from the first hit", L"plan", 0, 0, 0, 4, 0, 1, 0, 0, 1,
         "0/99 1/0"},
        {"a blank matches any run of characters", L"plan review", 0, 0, 0, 0, 0, 1, 0, 0, 1, "1/11 5/53 1/11"},
        {"match case", L"plan review", 1, 0, 0, 0, 0, 1, 0, 0, 1, "5/53 5/53"},
        {"full stops are literal", L"a.b", 0, 0, 0, 0, 0, 1, 0, 0, 1, "1/13 1/13"},
        {"whole word: Plan (week) but not Planning", L"plan", 0, 1, 0, 0, 0, 1, 0, 0, 1,
         "0/99 1/0 1/11 2/21 5/51 5/53 0/99"},
        {"whole word takes the blanks literally", L"plan review", 0, 1, 0, 0, 0, 1, 0, 0, 1, "1/11 1/11"},
        {"case folding of non-ASCII letters", L"\u00fcBER", 0, 0, 0, 0, 0, 1, 0, 0, 1, "2/21"},
        {"case folding of accented letters in a description", L"CAF\u00c9 CR\u00c8ME", 0, 1, 0, 0, 0, 1, 0, 0, 1,
         "2/21"},
        {"non-ASCII letters with match case", L"\u00fcber", 1, 0, 0, 0, 0, 1, 0, 0, 1, "-"},
        {"regular expression", L"a.b", 0, 0, 1, 0, 0, 1, 0, 0, 1, "1/13 5/52 1/13"},
        {"regular expression: anchors at line starts, folded case", L"^todo:", 0, 0, 1, 0, 0, 1, 0, 0, 1,
         "5/52 5/52"},
        {"regular expression: whole word has no effect", L"plan\\b", 0, 1, 1, 0, 0, 1, 0, 0, 1, "0/99 1/0 1/11"},
        {"regular expression folds non-ASCII letters", L"\u00fc[a-z]+r", 0, 0, 1, 0, 0, 1, 0, 0, 1, "2/21"},
        {"nothing matches", L"zebra", 0, 0, 0, 0, 0, 1, 0, 0, 1, "-"},
        {"filter 4: completed tasks, every category", L"plan", 0, 0, 0, 0, 0, 1, 4, 0, 1, "1/0 1/12 1/0"},
        {"filter 2: new tasks, open categories", L"plan", 0, 0, 0, 0, 0, 1, 2, 0, 1, "1/0 1/11 5/51 1/0"},
        {"filter 1: open tasks", L"plan", 0, 0, 0, 0, 0, 1, 1, 0, 1, "1/0 1/11 2/21 5/51 5/53"},
        {"filter 3: tasks in progress", L"plan", 0, 0, 0, 0, 0, 1, 3, 0, 1, "1/0 2/21 5/53 1/0"},
        {"sort by estimation, as numbers", L"n", 0, 0, 0, 5, 0, 1, 0, 1, 1, "5/52 5/53 5/51 0/99 1/0 1/13 1/11"},
        {"sort by estimation, descending", L"n", 0, 0, 0, 1, 0, 1, 0, 1, 0, "1/12 1/11 1/13"},
        {"sort by name, descending", L"plan", 0, 0, 0, 1, 0, 1, 0, 0, 0, "1/12 1/11 2/21"},
        {"sort by status", L"plan", 0, 0, 0, 1, 0, 1, 0, 7, 1, "1/11 1/12 2/21"},
        {"a column that is not stored sorts by name", L"plan", 0, 0, 0, 1, 0, 1, 0, 2, 1, "1/11 1/12 2/21"},
    };
    // The same cases run over the plan text and over a loaded document. The document's XML is
    // compared afterwards to show that searching it changes nothing.
    XmlDocument document = CreateXmlDocument(false);
    ASSERT_TRUE(document.LoadXml(kPlan));
    EString before = document.GetXml();
    for (const SearchCase& c : cases) {
        // Under filter 4 the category hit 1/0 still appears, so a category whose own text matches
        // is a hit whatever the task filter.
        EXPECT_EQ(c.expected, RunSequence(c, CountHits(c.expected))) << c.what;
        EXPECT_EQ(c.expected, RunSequence(c, CountHits(c.expected), document)) << c.what << " (the document)";
    }
    EXPECT_EQ(before, document.GetXml()) << "the searched document was changed";
}

TEST(Search, NothingToSearchLeavesTheResultAlone)
{
    SearchResults search;
    search.SetXml(kPlan);
    search.SetCriteria(L"Plan (week)");
    // The parentheses match literally because no regular-expression option has been set on this
    // object.
    ASSERT_EQ(1, search.Find());
    EXPECT_EQ(1, search.GetFoundCategoryId());
    // An empty criteria and an empty text both answer 0 without touching the earlier result, which
    // still reports category 1 and no task.
    search.SetCriteria(L"");
    EXPECT_EQ(0, search.Find());
    search.SetCriteria(L"plan");
    search.SetXml(L"");
    EXPECT_EQ(0, search.Find());
    EXPECT_EQ(1, search.GetFoundCategoryId());
    EXPECT_EQ(0, search.IsTaskFound());
}

// Find reports bad input by throwing ComError with E_INVALIDARG and a description, both for a
// pattern that cannot be compiled and for XML that cannot be loaded.
TEST(Search, BadInputIsReported)
{
    struct Case {
        const char* what;
        const wchar_t* xml;
        const wchar_t* criteria;
        int regExp;
        HRESULT expected;
    } cases[] = {
        {"invalid regular expression", kPlan, L"plan(", 1, E_INVALIDARG},
        {"invalid repetition", kPlan, L"*plan", 1, E_INVALIDARG},
        {"malformed document", L"<ROOT><CATEGORY></ROOT>", L"plan", 0, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SearchResults search;
        search.SetXml(c.xml);
        search.SetCriteria(c.criteria);
        search.SetOptions(1, 0, 0, c.regExp);
        // ADD_FAILURE runs only if Find returns, so a case that throws nothing still fails.
        try {
            search.Find();
            ADD_FAILURE() << c.what << ": nothing raised";
        } catch (const ComError& error) {
            EXPECT_EQ(c.expected, error.Error()) << c.what;
            EXPECT_FALSE(error.Description().empty()) << c.what;
        }
    }
    // The same text without the regular-expression option is taken literally.
    SearchResults literal;
    // With regular expressions off, a name containing "plan(" is matched as plain text, so the
    // parenthesis rejected above causes no error here.
    literal.SetXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"plan(\"/></ROOT>");
    literal.SetCriteria(L"plan(");
    EXPECT_EQ(1, literal.Find());
}

TEST(Search, LongTextsNeverOverflowTheStack)
{
    // An engine that recursed once per character overflowed the stack after a few thousand characters.
    EString longText(100000, L'x');
    // The text is 100000 characters of x followed by "plan". Whole word finds nothing because the
    // run of x joins "plan" into one word, while the literal "x plan" matches because its blank
    // stands for any run of characters.
    longText += L"plan";
    struct Case {
        const wchar_t* criteria;
        bool wholeWord, regExp, matches;
    } cases[] = {
        {L"x+plan", false, true, true},
        {L"^[\\s\\S]*plan$", false, true, true},
        {L"(x)\\1[\\s\\S]*plan$", false, true, true},
        {L"x plan", false, false, true},
        {L"plan", true, false, false},
        {L"q", false, true, false},
    };
    for (const Case& c : cases) {
        TextMatcher matcher(c.criteria, false, c.wholeWord, c.regExp);
        EXPECT_EQ(c.matches, matcher.Matches(longText)) << std::string(c.criteria, c.criteria + wcslen(c.criteria));
    }
    // A capture for every character after a back-reference: the engine keeps its own stack, not the window
    // thread's; it searches a long description, and past its limit says the pattern is too complex.
    const wchar_t nested[] = L"(x)\\1(?:(?:([\\s\\S])))*plan$";
    // 5000 characters stay within the engine's limit for the nested pattern. 100000 go past it and
    // raise E_INVALIDARG instead of running out of stack.
    EString medium(5000, L'x');
    medium += L"plan";
    EXPECT_TRUE(TextMatcher(nested, false, false, true).Matches(medium));
    try {
        TextMatcher(nested, false, false, true).Matches(longText);
        ADD_FAILURE() << "nothing raised";
    } catch (const ComError& error) {
        EXPECT_EQ(E_INVALIDARG, error.Error());
    }
}

TEST(TextMatcher, RegularExpressionsKeepTheirSyntaxAndCaseFolding)
{
    // Patterns of the syntax the search has always taken (ECMAScript, lines anchored one by one), with the case
    // folded as the literal search folds it.
    struct Case {
        const wchar_t* pattern;
        bool matchCase;
        const wchar_t* text;
        bool matches;
    } cases[] = {
        {L"a.b", false, L"axb", true},
        {L"a.b", false, L"a\nb", false},  // the full stop takes no line break
        {L"^todo:", false, L"line one\nTODO: line two", true},
        {L"plan$", false, L"a plan\r\nnext", true},
        {L"^b", false, L"a\r\nb", true},
        {L"^$", true, L"a\n\nb", true},
        {L"\\bplan\\b", false, L"the plan.", true},
        {L"\\bplan\\b", false, L"planning", false},
        {L"\\d{4}-\\d{2}", true, L"due 2024-03", true},
        {L"colou?r", false, L"Color", true},
        {L"colou?r", true, L"Color", false},
        {L"[a-z]+ING", false, L"planning", true},
        {L"\u00fc[a-z]+r", false, L"\u00dcber plan", true},
        {L"\u00fc[a-z]+r", true, L"\u00dcber plan", false},
        {L"CAF\u00c9", false, L"caf\u00e9 cr\u00e8me", true},
        {L"\\u00fc", false, L"\u00fc", true},
        {L"[\\u00e0-\\u00ff]", true, L"caf\u00e9", true},
        {L"\\x41", true, L"A", true},
        {L"(?=plan)p", false, L"plan", true},
        {L"(?!plan)p", false, L"plan", false},
        {L"(x)\\1", true, L"axxb", true},
        {L"\\s+", true, L"a\tb", true},
        {L"[^0-9]", true, L"123", false},
        {L"x*?y", true, L"xxy", true},
        {L"(?:ab){2}", true, L"abab", true},
        {L"a|b", true, L"cb", true},
        {L"\\/", true, L"a/b", true},
        {L"\\.", true, L"ab", false},
        {L"[\\s\\S]*plan$", true, L"x\nplan", true},
    };
    // The rows pin the syntax. ^ and $ match at every line, including before a carriage return and
    // line feed, and the full stop takes no line break. Escapes and ranges over accented letters
    // work. Lookahead, back-references, lazy and non-capturing groups are kept. Folding applies to
    // non-ASCII letters only when matchCase is off.
    for (const Case& c : cases) {
        TextMatcher matcher(c.pattern, c.matchCase, false, true);
        // &c - cases is the row's index, which names the failing row.
        EXPECT_EQ(c.matches, matcher.Matches(c.text)) << "case " << (&c - cases);
    }
}

TEST(Search, ARegularExpressionTooComplexIsReportedLikeAnInvalidOneAndTheSearchGoesOn)
{
    // A back-reference after a nested repetition against a long description: the engine gave up only after
    // minutes. Now it gives up at its limit and says so; so does a pattern nested too deeply to be read.
    std::wstring plan = L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"><TASK ID=\"2\" NAME=\"short\"><DESCRIPTION>" +
                        std::wstring(3000, L'a') + L"</DESCRIPTION></TASK></CATEGORY></ROOT>";
    const std::wstring tooComplex[] = {L"(a*)*\\1b", std::wstring(1000, L'(') + std::wstring(1000, L')')};
    SearchResults search;
    search.SetXml(plan.c_str());
    search.SetOptions(1, 0, 0, 1);
    for (const std::wstring& pattern : tooComplex) {
        search.SetCriteria(pattern.c_str());
        try {
            search.Find();
            ADD_FAILURE() << "nothing raised";
        } catch (const ComError& error) {
            EXPECT_EQ(E_INVALIDARG, error.Error());
            std::wstring text = error.Description();
            // The wording "is too complex" tells this failure apart from a syntax error, which
            // carries the same E_INVALIDARG code.
            EXPECT_NE(std::wstring::npos, text.find(L"is too complex")) << std::string(text.begin(), text.end());
        }
    }
    // a{3000} matches the description exactly, showing that the same object searches normally
    // after two failures.
    search.SetCriteria(L"a{3000}");
    EXPECT_EQ(1, search.Find()) << "the next search runs as ever";
    EXPECT_EQ(2, search.GetFoundTaskId());
}

// The parser reads the hits as CATEGORY and TASK elements in search order, with SELCATEGORY and
// SELTASK markers placed before the selected entries. It picks the hit after the markers, or the
// one before when going backward, and wraps around at either end.
TEST(Search, ResultsParserReadsAnyOutput)
{
    struct Case {
        const char* what;
        const wchar_t* output;
        int forward;
        int found, category, task;
    } cases[] = {
        {"not XML", L"<ROOT>", 1, 0, 0, 0},
        {"no hits", L"<ROOT><SELCATEGORY ID=\"3\"/></ROOT>", 1, 0, 0, 0},
        {"only the selected task wraps onto itself",
         L"<ROOT><SELCATEGORY ID=\"3\"/><CATEGORY ID=\"3\"><SELTASK ID=\"7\"/><TASK ID=\"7\"/></CATEGORY></ROOT>", 0,
         1, 3, 7},
        {"only the selected category wraps onto itself",
         L"<ROOT><SELCATEGORY ID=\"3\"/><CATEGORY ID=\"3\"/></ROOT>", 1, 1, 3, 0},
        {"marker at the end, forward", L"<ROOT><CATEGORY ID=\"2\"/><SELCATEGORY ID=\"9\"/></ROOT>", 1, 1, 2, 0},
        {"backward from a category without hits of its own: the last task of what follows its marker",
         L"<ROOT><CATEGORY ID=\"1\"><TASK ID=\"11\"/></CATEGORY><SELCATEGORY ID=\"2\"/>"
         L"<CATEGORY ID=\"3\"><TASK ID=\"31\"/><TASK ID=\"32\"/></CATEGORY></ROOT>",
         0, 1, 3, 32},
        {"backward from a task whose category matches too: the task before it, not the hit before the category",
         L"<ROOT><CATEGORY ID=\"1\"><TASK ID=\"11\"/></CATEGORY><SELCATEGORY ID=\"2\"/><CATEGORY ID=\"2\"/>"
         L"<CATEGORY ID=\"2\"><TASK ID=\"21\"/><SELTASK ID=\"22\"/><TASK ID=\"22\"/></CATEGORY></ROOT>",
         0, 1, 2, 21},
        {"forward from a task of a sub-category: the task after it, not the selected category's first hit",
         L"<ROOT><SELCATEGORY ID=\"1\"/><CATEGORY ID=\"1\"><TASK ID=\"11\"/></CATEGORY><CATEGORY ID=\"2\">"
         L"<TASK ID=\"21\"/><SELTASK ID=\"22\"/><TASK ID=\"22\"/><TASK ID=\"23\"/></CATEGORY></ROOT>",
         1, 1, 2, 23},
        {"forward from a task whose category cannot be selected (no marker): the task after it, not the first hit",
         L"<ROOT><CATEGORY ID=\"1\"><TASK ID=\"11\"/></CATEGORY><CATEGORY ID=\"2\"><SELTASK ID=\"21\"/>"
         L"<TASK ID=\"21\"/><TASK ID=\"22\"/></CATEGORY></ROOT>",
         1, 1, 2, 22},
        {"forward from the last task: wraps to the first hit",
         L"<ROOT><CATEGORY ID=\"1\"/><SELCATEGORY ID=\"2\"/><CATEGORY ID=\"2\"><TASK ID=\"21\"/>"
         L"<SELTASK ID=\"22\"/><TASK ID=\"22\"/></CATEGORY></ROOT>",
         1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        ResultsParser parser;
        // Output that is not XML, or holds no hits, answers 0 rather than throwing.
        EXPECT_EQ(c.found, parser.Parse(c.output, c.forward)) << c.what;
        if (!c.found)
            continue;
        EXPECT_EQ(c.category, parser.GetFoundCategoryId()) << c.what;
        // IsTaskFound is compared only as true or false, since only zero against nonzero matters.
        EXPECT_EQ(c.task != 0, parser.IsTaskFound() != 0) << c.what;
        if (c.task) {
            EXPECT_EQ(c.task, parser.GetFoundTaskId()) << c.what;
        }
    }
}

// Find Next repeats nothing: the plan is read once and the hits are put in order once for a text and its
// options; after a change to a category or a task, only what changed is read again and only the hits it can move
// are put in order again (one category's tasks, or the order of the categories).
TEST(Search, RepeatsOnlyWhatTheTextTheOptionsOrAChangeOfThePlanNeed)
{
    XmlDocument document = CreateXmlDocument(false);
    ASSERT_TRUE(document.LoadXml(kPlan));
    SearchResults search;
    auto find = [&](int category, int task) -> std::string {
        search.SetDocument(document);
        search.SetSelection(category, task);
        if (!search.Find())
            return "-";
        return std::to_string(search.GetFoundCategoryId()) + "/" +
               std::to_string(search.IsTaskFound() ? search.GetFoundTaskId() : 0);
    };
    // Whole readings, whole orderings, orderings of a part.
    auto counts = [&] {
        // PlanReads counts whole readings of the plan, Orderings counts full orderings of the
        // hits, and PartOrderings counts orderings of one category's tasks or of the category
        // order.
        return std::to_string(search.PlanReads()) + "," + std::to_string(search.Orderings()) + "," +
               std::to_string(search.PartOrderings());
    };

    search.SetCriteria(L"plan");
    EXPECT_EQ("0/99", find(0, 0));
    EXPECT_EQ("1/11", find(1, 0));
    EXPECT_EQ("2/21", find(1, 12));
    search.SetOptions(0, 0, 0, 0);
    EXPECT_EQ("1/12", find(2, 21)) << "the direction only steps the other way";
    EXPECT_EQ("1,1,0", counts()) << "one reading, one ordering";

    // What the document holds besides categories and tasks changes freely (the tree's stored state, the days).
    XmlElement root = document.GetDocumentElement();
    // Elements outside categories and tasks are not tracked as plan changes, so adding them costs
    // no reading and the counts stay 1,1,0.
    XmlElement state = document.CreateElement(L"STATESECTION");
    XmlNode(root).AppendChild(XmlNode(state));
    state.SetAttribute(L"SELECTEDCATEGORY", Variant(L"2"));
    XmlNode(state).AppendChild(XmlNode(document.CreateElement(L"CATEGORYSTATE")));
    EXPECT_EQ("1/11", find(1, 12));
    EXPECT_EQ("1,1,0", counts());

    // A new option or text orders again from what was read.
    search.SetOptions(1, 1, 0, 0);
    EXPECT_EQ("2/21", find(1, 12)) << "match case: Plan review and Planning no longer match";
    search.SetCriteria(L"axb");
    EXPECT_EQ("1/13", find(0, 0));
    search.SetFilter(2);
    EXPECT_EQ("5/52", find(0, 0)) << "the completed task is filtered out";
    search.SetFilter(0);
    search.SetSort(1, 1);
    EXPECT_EQ("1/13", find(0, 0));
    EXPECT_EQ("1,5,0", counts());

    // A renamed task and a changed description: the task alone is read again, and its category's hits alone
    // are put in order again.
    long records = search.RecordReads();
    XmlElement task = document.SelectSingleNode(L"//TASK[@ID='51']").AsElement();
    // With the sort now by estimation, task 51 renamed to contain "axb" joins Omega's hits after
    // 52, because 0.0 comes before 5.0.
    task.SetAttribute(L"NAME", Variant(L"axb final"));
    EXPECT_EQ("5/52", find(1, 13));
    EXPECT_EQ("5/51", find(5, 52)) << "sorted by estimation: 0.0 before 5.0";
    EXPECT_EQ("1,5,1", counts());
    XmlNode description = document.SelectSingleNode(L"//TASK[@ID='53']/DESCRIPTION");
    description.SetText(L"about axb");
    EXPECT_EQ("5/53", find(5, 52));
    EXPECT_EQ("1,5,2", counts());
    EXPECT_EQ(records + 2, search.RecordReads());

    // A task in a category that held none: the categories are put in order again (its sub-category is now
    // visited), and its tasks.
    XmlElement added = document.CreateElement(L"TASK");
    XmlNode(document.SelectSingleNode(L"//CATEGORY[@ID='3']")).AppendChild(XmlNode(added));
    added.SetAttribute(L"ID", Variant(L"31"));
    added.SetAttribute(L"NAME", Variant(L"new axb"));
    // From Beta going forward, Gamma's new task is now the next hit. Gamma and Delta plan are
    // visited again, so the category order and Gamma's tasks are both ordered, taking part
    // orderings from 2 to 4.
    EXPECT_EQ("3/31", find(2, 0));
    EXPECT_EQ("1,5,4", counts());

    // Another document is read afresh; the same text given again is not.
    XmlDocument other = CreateXmlDocument(false);
    ASSERT_TRUE(other.LoadXml(L"<ROOT><CATEGORY ID=\"8\" NAME=\"Other\"><TASK ID=\"81\" NAME=\"axb\"/></CATEGORY></ROOT>"));
    // A different document is read afresh, which raises readings to 2 and orderings to 6.
    search.SetDocument(other);
    search.SetSelection(0, 0);
    ASSERT_EQ(1, search.Find());
    EXPECT_EQ(81, search.GetFoundTaskId());
    EXPECT_EQ("2,6,4", counts());
    // Going back to the plan text costs one more reading and ordering. Giving the same text again
    // costs neither, so the counts end at 3,7,4.
    search.SetXml(kPlan);
    search.SetSelection(0, 0);
    ASSERT_EQ(1, search.Find());
    search.SetXml(kPlan);
    ASSERT_EQ(1, search.Find());
    EXPECT_EQ("3,7,4", counts());
}

namespace {

// Every hit of a search as "category/task", in order.
std::string HitsOf(SearchResults& search)
{
    std::string text;
    for (const SearchHit& hit : search.GetHits().Hits())
        text += std::to_string(hit.categoryId) + "/" + std::to_string(hit.taskId) + " ";
    return text;
}

XmlElement AddElement(const XmlDocument& document, const XmlNode& parent, const wchar_t* name,
                      std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attributes)
{
    // The new element is attached before its attributes are set, so the search sees it arrive
    // empty and then change. The "made before it is put in" edit builds its subtree detached
    // instead.
    XmlElement element = document.CreateElement(name);
    parent.AppendChild(XmlNode(element));
    for (const auto& attribute : attributes)
        element.SetAttribute(attribute.first, Variant(attribute.second));
    return element;
}

} // namespace

// A search that follows the changes of its document finds, after each kind of edit, exactly what a search that
// reads the changed document afresh finds, with every option that changes the order.
TEST(Search, AfterEveryKindOfEditTheHitsAreThoseOfAFreshSearch)
{
    XmlDocument document = CreateXmlDocument(false);
    ASSERT_TRUE(document.LoadXml(kPlan));
    // A missing node fails the test with its XPath, which shows which step of the edit chain lost
    // its target.
    auto node = [&](const wchar_t* xpath) {
        XmlNode found = document.SelectSingleNode(xpath);
        EXPECT_TRUE(found) << std::string(xpath, xpath + wcslen(xpath));
        return found;
    };
    // The edits run in order on one document and build on each other. Task 31 is added and later
    // removed, and category 6 is added and later removed. Category 9 later takes ID 3, and task 91
    // is renamed after that, so the list cannot be reordered.
    struct Edit {
        const char* what;
        std::function<void()> apply;
    } edits[] = {
        {"rename a task", [&] { node(L"//TASK[@ID='11']").AsElement().SetAttribute(L"NAME", Variant(L"Review")); }},
        {"rename a task so that it matches",
         [&] { node(L"//TASK[@ID='52']").AsElement().SetAttribute(L"NAME", Variant(L"a plan")); }},
        {"change a description", [&] { node(L"//TASK[@ID='13']/DESCRIPTION").SetText(L"plan notes"); }},
        {"complete a task", [&] { node(L"//TASK[@ID='53']").AsElement().SetAttribute(L"STATUS", Variant(L"2")); }},
        {"change an estimation",
         [&] { node(L"//TASK[@ID='51']").AsElement().SetAttribute(L"ESTIMATION", Variant(L"0.5")); }},
        {"add a task",
         [&] { AddElement(document, node(L"//CATEGORY[@ID='5']"), L"TASK", {{L"ID", L"54"}, {L"NAME", L"Plan more"},
                                                                              {L"STATUS", L"0"}}); }},
        {"add a task to a category that held none",
         [&] { AddElement(document, node(L"//CATEGORY[@ID='3']"), L"TASK", {{L"ID", L"31"}, {L"NAME", L"gamma plan"},
                                                                              {L"STATUS", L"1"}}); }},
        {"add a task directly under the root",
         [&] { AddElement(document, XmlNode(document.GetDocumentElement()), L"TASK", {{L"ID", L"98"},
                                                                                      {L"NAME", L"a plan at the top"}}); }},
        {"remove a task", [&] { node(L"//CATEGORY[@ID='5']").RemoveChild(node(L"//TASK[@ID='51']")); }},
        {"move a task to another category",
         [&] {
             // Detaching before appending moves the node: the search must drop task 21 from Beta
             // and file it under Delta plan.
             XmlNode moved = node(L"//TASK[@ID='21']");
             moved.GetParentNode().RemoveChild(moved);
             node(L"//CATEGORY[@ID='4']").AppendChild(moved);
         }},
        {"give a task another ID", [&] { node(L"//TASK[@ID='12']").AsElement().SetAttribute(L"ID", Variant(L"14")); }},
        {"rename a category", [&] { node(L"//CATEGORY[@ID='1']").AsElement().SetAttribute(L"NAME", Variant(L"Zulu")); }},
        {"close a category", [&] { node(L"//CATEGORY[@ID='5']").AsElement().SetAttribute(L"STATUS", Variant(L"1")); }},
        {"describe a category", [&] { node(L"//CATEGORY[@ID='2']/DESCRIPTION").SetText(L"the plan of Beta"); }},
        {"add a category with a sub-category and tasks, made before it is put in",
         [&] {
             // The whole subtree is built detached, so a category, its sub-category and a task
             // reach the document in a single append.
             XmlElement made = document.CreateElement(L"CATEGORY");
             made.SetAttribute(L"ID", Variant(L"6"));
             made.SetAttribute(L"NAME", Variant(L"Beta plan"));
             made.SetAttribute(L"STATUS", Variant(L"0"));
             XmlElement inner = document.CreateElement(L"CATEGORY");
             XmlNode(made).AppendChild(XmlNode(inner));
             inner.SetAttribute(L"ID", Variant(L"7"));
             inner.SetAttribute(L"NAME", Variant(L"Inner"));
             XmlElement innerTask = document.CreateElement(L"TASK");
             XmlNode(inner).AppendChild(XmlNode(innerTask));
             innerTask.SetAttribute(L"ID", Variant(L"71"));
             innerTask.SetAttribute(L"NAME", Variant(L"inner plan"));
             node(L"//CATEGORY[@ID='1']").AppendChild(XmlNode(made));
         }},
        {"add a category, then fill it",
         [&] {
             // Here the category arrives empty and its task arrives in a later change.
             XmlElement made = AddElement(document, XmlNode(document.GetDocumentElement()), L"CATEGORY",
                                          {{L"ID", L"9"}, {L"NAME", L"Another plan"}, {L"STATUS", L"0"}});
             AddElement(document, XmlNode(made), L"TASK", {{L"ID", L"91"}, {L"NAME", L"plan nine"}});
         }},
        {"move a category under another", [&] {
             // Beta moves under Omega together with everything it holds.
             XmlNode moved = node(L"//CATEGORY[@ID='2']");
             moved.GetParentNode().RemoveChild(moved);
             node(L"//CATEGORY[@ID='5']").AppendChild(moved);
         }},
        {"remove the last task of a category with sub-categories",
         [&] { node(L"//CATEGORY[@ID='3']").RemoveChild(node(L"//TASK[@ID='31']")); }},
        {"remove a category with everything below it",
         [&] { node(L"//CATEGORY[@ID='1']").RemoveChild(node(L"//CATEGORY[@ID='6']")); }},
        {"give a category the ID of another", [&] {
             // From here two categories share ID 3, the case described after the loop.
             node(L"//CATEGORY[@ID='9']").AsElement().SetAttribute(L"ID", Variant(L"3"));
         }},
        {"rename a task after that", [&] { node(L"//TASK[@ID='91']").AsElement().SetAttribute(L"NAME", Variant(L"nine")); }},
    };
    // Three option sets change the order of the hits in different ways: no filter sorted by name
    // ascending, filter 1 sorted by estimation descending, and filter 4 sorted by column 5
    // ascending.
    struct Options {
        int filter, sortField, ascending;
    } options[] = {{0, 0, 1}, {1, 1, 0}, {4, 5, 1}};
    // Each follower stays bound to the document through all the edits, while a fresh search built
    // after each edit gives the expected hits.
    std::vector<std::unique_ptr<SearchResults>> following;
    for (const Options& o : options) {
        following.push_back(std::make_unique<SearchResults>());
        following.back()->SetDocument(document);
        following.back()->SetCriteria(L"plan");
        following.back()->SetFilter(o.filter);
        following.back()->SetSort(o.sortField, o.ascending);
        HitsOf(*following.back());
    }
    for (const Edit& edit : edits) {
        edit.apply();
        for (size_t i = 0; i < following.size(); ++i) {
            SearchResults fresh;
            fresh.SetDocument(document);
            fresh.SetCriteria(L"plan");
            fresh.SetFilter(options[i].filter);
            fresh.SetSort(options[i].sortField, options[i].ascending);
            // The whole ordered list is compared, so a hit in the wrong place fails just as a
            // missing or extra one does.
            EXPECT_EQ(HitsOf(fresh), HitsOf(*following[i])) << edit.what << ", options " << i;
        }
    }
    // Two categories with one ID cannot be told apart: from then on, every change has the plan read again.
    EXPECT_EQ(3, following[0]->PlanReads()) << "only the category given another's ID, and the edit after it";
}

TEST(Search, StylesheetsAreBuiltIn)
{
    // The stylesheets are loaded from the program's resources; an ID without a resource gives an
    // empty text.
    EXPECT_NE(EString::npos, HtmlResource::Load(IDR_SEARCH_XSL).find(L"REP_TASK_FILTER"));
    EXPECT_NE(EString::npos, HtmlResource::Load(IDR_PLANENTRIES_XSL).find(L"taskId"));
    EXPECT_EQ(L"", HtmlResource::Load(999));
}

namespace {

// Task 7 has entries on three days listed out of date order, and one day holds them out of
// start-time order. Task 8's entry and the mood section must be skipped.
const wchar_t kPlanEntries[] =
    L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"><TASK ID=\"7\" NAME=\"Write\"/><TASK ID=\"8\" NAME=\"Read\"/></CATEGORY>"
    L"<DAILY>"
    L"<DAY DATE=\"2024-03-01\"><PLANENTRY ID=\"101\" TASKID=\"7\" STARTTIME=\"09:00\" ENDTIME=\"10:00\"/></DAY>"
    L"<DAY DATE=\"2024-03-05\"><PLANENTRY ID=\"102\" TASKID=\"8\" STARTTIME=\"08:00\" ENDTIME=\"09:00\"/>"
    L"<PLANENTRY ID=\"104\" TASKID=\"7\" STARTTIME=\"14:00\" ENDTIME=\"15:00\"/>"
    L"<PLANENTRY ID=\"103\" TASKID=\"7\" STARTTIME=\"10:30\" ENDTIME=\"11:00\"/></DAY>"
    L"<DAY DATE=\"2024-02-28\"><PLANENTRY ID=\"105\" TASKID=\"7\" STARTTIME=\"07:00\" ENDTIME=\"08:00\"/></DAY>"
    L"</DAILY>"
    L"<MOODSDAILY><DAY DATE=\"2024-03-09\"><MOODSTATE ID=\"1\" STARTTIME=\"08:00\" MOODID=\"2\"/></DAY></MOODSDAILY>"
    L"</ROOT>";

} // namespace

TEST(PlanEntryFinder, WalksLatestDayFirstThenByStartTimeAndWraps)
{
    PlanEntryFinder finder;
    finder.SetXml(kPlanEntries);
    finder.SetTaskId(7);
    // -1 means no current entry, so the walk begins at the first entry in its order.
    finder.SetCurrentEntryId(-1);
    // 5 March 10:30, 5 March 14:00, 1 March, 28 February, then the first again.
    struct Step {
        int id;
        const wchar_t* date;
    } steps[] = {{103, L"2024-03-05"}, {104, L"2024-03-05"}, {101, L"2024-03-01"}, {105, L"2024-02-28"},
                 {103, L"2024-03-05"}};
    for (const Step& step : steps) {
        ASSERT_EQ(1, finder.Find());
        EXPECT_EQ(step.id, finder.GetFoundEntryId());
        SYSTEMTIME time = {};
        // The found date is a variant time, converted back to year, month and day for comparison.
        VariantTimeToSystemTime(finder.GetFoundDate(), &time);
        wchar_t text[16];
        swprintf(text, 16, L"%04d-%02d-%02d", time.wYear, time.wMonth, time.wDay);
        EXPECT_EQ(std::wstring(step.date), text) << step.id;
        // Feeding each found ID back as the current entry makes the next Find step past it; after
        // the last entry it wraps to the first.
        finder.SetCurrentEntryId(finder.GetFoundEntryId());
    }
}

TEST(PlanEntryFinder, NothingToFind)
{
    PlanEntryFinder finder;
    finder.SetXml(kPlanEntries);
    finder.SetTaskId(9);
    EXPECT_EQ(0, finder.Find());
    // Finding nothing leaves the found entry at -1.
    EXPECT_EQ(-1, finder.GetFoundEntryId());
    // An entry that is not one of the task's.
    finder.SetTaskId(7);
    finder.SetCurrentEntryId(102);
    // A current entry that belongs to another task gives 0 rather than starting over at the first
    // entry.
    EXPECT_EQ(0, finder.Find());
    finder.SetXml(L"<ROOT><DAILY>");
    // XML that cannot be loaded throws ComError instead of answering 0.
    EXPECT_THROW(finder.Find(), ComError);
}
