// The help pages (resources/help, copied beside the test executables as the folder "help") as a reader sees
// them, so a test can hold a page's figures and quoted texts against what the program itself makes.
#pragma once
#include <string>
#include <vector>

namespace testing_support {

// The text of a page (a path under the help folder, such as L"quortutorial\\02-tasks.htm"): the body without its
// tags, entities written as their characters, every run of white space one blank. Empty when the page cannot be
// read.
std::wstring HelpPageText(const std::wstring& page);
// The rows of the page's table with that id (<table id="...">), each the text of its cells (header cells too),
// read as HelpPageText reads a page. Empty when the page or the table is not there.
std::vector<std::vector<std::wstring>> HelpPageTable(const std::wstring& page, const std::wstring& id);

} // namespace testing_support
