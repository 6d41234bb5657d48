// Plan files made to hurt the program: IDs that make the category tree or the people endless or collide with
// the top of a tree, IDs in forms other than the program writes, document types and entities, an element with
// an absurd number of attributes, and files past the XML reader's own limits; beside them files that look alike
// and must open. Each case is the file's bytes and what opening it must do: open, or be refused with a reason
// holding the given words. The store's tests open them headless, the main frame's by every way a plan is opened.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hostile_plans {

struct Case {
    const char* what;
    std::function<std::string()> bytes;
    // Empty: the plan opens. Else words the reason for refusing it holds.
    std::wstring refusedFor;
};

// A small plan of the program's own kind around the given markup.
inline std::string Plan(const std::string& categories, const std::string& sections = std::string())
{
    return "<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION></DESCRIPTION>"
           "<TASK ID=\"1\" NAME=\"Write\" STATUS=\"0\" ESTIMATION=\"1.0\"><DESCRIPTION></DESCRIPTION></TASK>"
           "</CATEGORY>" +
           categories + sections + "</ROOT>";
}

inline std::string People(const std::string& people)
{
    return Plan("", "<PEOPLESECTION ID=\"0\">" + people + "</PEOPLESECTION>");
}

inline std::string Repeated(const std::string& text, size_t times)
{
    std::string all;
    all.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// The text as UTF-16 with its byte order mark, as a file in that encoding holds it (ASCII only).
inline std::string Utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

inline std::string CategoryWithId(const std::string& id)
{
    return Plan("<CATEGORY ID=\"" + id + "\" NAME=\"Odd\" STATUS=\"0\"><DESCRIPTION></DESCRIPTION></CATEGORY>");
}

inline const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // The trees.
        {"a category with its parent's ID",
         [] { return Plan("<CATEGORY ID=\"2\" NAME=\"Home\"><CATEGORY ID=\"2\" NAME=\"Garden\"/></CATEGORY>"); },
         L"CATEGORY \"Garden\" has the ID 2 of CATEGORY \"Home\", which holds it"},
        {"a category with the ID of a category two levels up",
         [] {
             return Plan("<CATEGORY ID=\"2\" NAME=\"Home\"><CATEGORY ID=\"3\" NAME=\"Garden\">"
                         "<CATEGORY ID=\"2\" NAME=\"Shed\"/></CATEGORY></CATEGORY>");
         },
         L"which holds it"},
        {"two categories side by side with one ID",
         [] { return Plan("<CATEGORY ID=\"1\" NAME=\"Home\"/>"); },
         L"CATEGORY \"Work\" and CATEGORY \"Home\" have the same ID 1"},
        {"a category with the ID 0", [] { return CategoryWithId("0"); }, L"CATEGORY \"Odd\" has the ID 0"},
        {"a category with an empty ID", [] { return CategoryWithId(""); }, L"The ID of CATEGORY \"Odd\" is \"\""},
        {"a category without an ID", [] { return Plan("<CATEGORY NAME=\"Odd\"/>"); },
         L"CATEGORY \"Odd\" has no ID"},
        {"a category with a negative ID", [] { return CategoryWithId("-3"); }, L"CATEGORY \"Odd\" has the ID -3"},
        {"a person with its group's ID",
         [] {
             return People("<PERSON ID=\"3\" NAME=\"Team\" ISGROUP=\"1\"><PERSON ID=\"3\" NAME=\"Ann\" ISGROUP=\"0\"/>"
                           "</PERSON>");
         },
         L"PERSON \"Ann\" has the ID 3 of PERSON \"Team\", which holds it"},
        {"a person with the ID 0", [] { return People("<PERSON ID=\"0\" NAME=\"Ann\"/>"); },
         L"PERSON \"Ann\" has the ID 0"},
        {"a person with an empty ID", [] { return People("<PERSON ID=\"\" NAME=\"Ann\"/>"); },
         L"The ID of PERSON \"Ann\" is \"\""},
        {"two persons with one ID",
         [] { return People("<PERSON ID=\"4\" NAME=\"Ann\"/><PERSON ID=\"4\" NAME=\"Bob\"/>"); },
         L"PERSON \"Ann\" and PERSON \"Bob\" have the same ID 4"},
        // IDs read by one rule.
        {"a category ID 1e3", [] { return CategoryWithId("1e3"); }, L"The ID of CATEGORY \"Odd\" is \"1e3\""},
        {"a category ID with a blank before it", [] { return CategoryWithId(" 12"); }, L"is \" 12\""},
        {"a category ID with a plus sign", [] { return CategoryWithId("+5"); }, L"is \"+5\""},
        {"a category ID with a fraction", [] { return CategoryWithId("1.5"); }, L"is \"1.5\""},
        {"a category ID with a leading zero", [] { return CategoryWithId("07"); }, L"is \"07\""},
        {"a category ID beyond the whole numbers", [] { return CategoryWithId("2147483648"); },
         L"is \"2147483648\""},
        {"a task ID 1e3",
         [] { return Plan("<TASK ID=\"1e3\" NAME=\"Loose\"/>"); }, L"The ID of TASK \"Loose\" is \"1e3\""},
        {"a plan entry's task that is no ID",
         [] {
             return Plan("", "<DAILY><DAY DATE=\"2024-03-07\"><PLANENTRY ID=\"1\" TASKID=\" 1\" STARTTIME=\"09:00\" "
                             "ENDTIME=\"10:00\"/></DAY></DAILY>");
         },
         L"The TASKID of PLANENTRY is \" 1\""},
        {"an open category's state that is no ID",
         [] { return Plan("", "<STATESECTION SELECTEDCATEGORY=\"1\"><CATEGORYSTATE ID=\"1.0\"/></STATESECTION>"); },
         L"The ID of CATEGORYSTATE is \"1.0\""},
        {"a selected category that is no ID",
         [] { return Plan("", "<STATESECTION SELECTEDCATEGORY=\"+1\"/>"); },
         L"The SELECTEDCATEGORY of STATESECTION is \"+1\""},
        {"a recurrence whose task is no ID",
         [] { return Plan("", "<RECURRENCESECTION><RECURRENCE ID=\"one\"/></RECURRENCESECTION>"); },
         L"The ID of RECURRENCE is \"one\""},
        // Document types and entities.
        {"a document type with an internal entity",
         [] { return "<!DOCTYPE ROOT [<!ENTITY w \"Write\">]>" + Plan("<TASK ID=\"5\" NAME=\"&w;\"/>"); },
         L"document type declaration"},
        {"the billion laughs",
         [] {
             std::string dtd = "<!DOCTYPE ROOT [<!ENTITY l0 \"ha\">";
             for (int level = 1; level <= 9; ++level)
                 dtd += "<!ENTITY l" + std::to_string(level) + " \"" +
                        Repeated("&l" + std::to_string(level - 1) + ";", 10) + "\">";
             return dtd + "]>" + Plan("<TASK ID=\"5\" NAME=\"&l9;\"/>");
         },
         L"document type declaration"},
        {"a parameter entity",
         [] { return "<!DOCTYPE ROOT [<!ENTITY % p \"<!ENTITY w 'x'>\"> %p;]>" + Plan(""); },
         L"document type declaration"},
        {"a bare document type", [] { return "<!DOCTYPE ROOT>" + Plan(""); }, L"document type declaration"},
        {"a document type in UTF-16", [] { return Utf16("<!DOCTYPE ROOT>" + Plan("")); },
         L"document type declaration"},
        {"a document type only in a comment, and a declaration",
         [] { return "<?xml version=\"1.0\"?><!-- <!DOCTYPE ROOT> -->" + Plan(""); }, L""},
        {"a plan in UTF-16", [] { return Utf16(Plan("")); }, L""},
        // Sizes.
        {"a task with 100,000 attributes",
         [] {
             std::string attributes;
             for (int i = 0; i < 100000; ++i)
                 attributes += " A" + std::to_string(i) + "=\"1\"";
             return Plan("<TASK ID=\"5\" NAME=\"Wide\"" + attributes + "/>");
         },
         L"an element on line 1 has 100002 attributes; a plan's elements have at most 1000"},
        {"a task with 1,000 attributes",
         [] {
             std::string attributes;
             for (int i = 0; i < 998; ++i)
                 attributes += " A" + std::to_string(i) + "=\"1\"";
             return Plan("<TASK ID=\"5\" NAME=\"Wide\"" + attributes + "/>");
         },
         L""},
        {"an attribute of 10 MB",
         [] { return Plan("<TASK ID=\"5\" NAME=\"" + std::string(10 * 1000 * 1000 + 1, 'x') + "\"/>"); },
         L"an attribute value of 10000001 characters"},
        {"an element name of 1 MB",
         [] {
             std::string name = "X" + std::string(1000 * 1000, 'x');
             return Plan("<" + name + "/>");
         },
         L"a name of 1000001 characters"},
        {"elements nested 258 levels deep",
         [] { return Plan(Repeated("<X>", 257) + Repeated("</X>", 257)); }, L"nested 258 levels deep"},
        {"elements nested 257 levels deep",
         [] { return Plan(Repeated("<X>", 256) + Repeated("</X>", 256)); }, L""},
        // Damage, as it was refused before.
        {"a plan cut short", [] { return Plan("").substr(0, 60); }, L"not well-formed"},
    };
    return cases;
}

} // namespace hostile_plans
