#include "core/ResultsParser.h"

namespace {

int ReadId(const XmlNode& node)
{
    XmlElement element = node.AsElement();
    if (!element)
        return 0;
    Variant id = element.GetAttribute(L"ID");
    if (id.vt != VT_BSTR || !id.bstrVal)
        return 0;
    return _wtoi(id.bstrVal);
}

bool HasTaskChild(const XmlNode& category)
{
    for (XmlNode child = category.GetFirstChild(); child; child = child.GetNextSibling())
        if (child.GetNodeName() == L"TASK")
            return true;
    return false;
}

long Wrap(long index, long count)
{
    return ((index % count) + count) % count;
}

} // namespace

bool SearchHitList::Read(const EString& text, SearchHitList& list, int* selectedCategory, int* selectedTask)
{
    list.hits.clear();
    list.positions.clear();
    if (selectedCategory)
        *selectedCategory = 0;
    if (selectedTask)
        *selectedTask = 0;
    try {
        XmlDoc output;
        output.LoadXml(text);
        XmlNode root = output.GetFirstChild();
        if (!root)
            return false;
        for (XmlNode node = root.GetFirstChild(); node; node = node.GetNextSibling()) {
            EString name = node.GetNodeName();
            if (name == L"POSITION" || name == L"SELCATEGORY") {
                int id = ReadId(node);
                list.positions.emplace(id, static_cast<long>(list.hits.size()));
                if (name == L"SELCATEGORY" && selectedCategory)
                    *selectedCategory = id;
            } else if (name == L"CATEGORY") {
                int categoryId = ReadId(node);
                if (!HasTaskChild(node)) {
                    list.hits.push_back({categoryId, 0});
                    continue;
                }
                for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
                    EString childName = child.GetNodeName();
                    if (childName == L"SELTASK") {
                        if (selectedTask)
                            *selectedTask = ReadId(child);
                    } else if (childName == L"TASK") {
                        list.hits.push_back({categoryId, ReadId(child)});
                    }
                }
            }
        }
        return true;
    } catch (const ComError&) {
        list.hits.clear();
        list.positions.clear();
        return false;
    }
}

long SearchHitList::Step(int selectedCategory, int selectedTask, int forward) const
{
    const long count = static_cast<long>(hits.size());
    if (count == 0)
        return -1;
    const long step = forward ? 1 : -1;
    if (selectedTask != 0) {
        for (long i = 0; i < count; ++i) {
            if (hits[static_cast<size_t>(i)].taskId == selectedTask)
                return Wrap(i + step, count);
        }
    }
    auto position = positions.find(selectedCategory);
    if (position == positions.end())
        return forward ? 0 : count - 1;

    // The selected category's own hits follow its place: the category alone first when it matches, then its
    // tasks.
    const long first = position->second;
    auto at = [&](long i) -> const SearchHit& { return hits[static_cast<size_t>(i)]; };
    bool inside = first < count && at(first).categoryId == selectedCategory;
    bool categoryMatches = inside && at(first).taskId == 0;
    if (forward)
        return Wrap(categoryMatches ? first + 1 : first, count);
    if (inside && !categoryMatches) {
        long last = first;
        while (last + 1 < count && at(last + 1).categoryId == selectedCategory && at(last + 1).taskId != 0)
            ++last;
        return last;
    }
    return Wrap(first - 1, count);
}

int ResultsParser::Parse(const EString& text, int forward)
{
    m_forward = forward ? 1 : 0;
    SearchHitList list;
    int selectedCategory = 0;
    int selectedTask = 0;
    if (!SearchHitList::Read(text, list, &selectedCategory, &selectedTask))
        return 0;
    long found = list.Step(selectedCategory, selectedTask, m_forward);
    if (found < 0)
        return 0;
    const SearchHit& hit = list.hits[static_cast<size_t>(found)];
    m_foundCategoryId = hit.categoryId;
    m_taskFound = hit.taskId != 0 ? 1 : 0;
    if (m_taskFound)
        m_foundTaskId = hit.taskId;
    return 1;
}
