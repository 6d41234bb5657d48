#include "core/ResultsParser.h"

#include <vector>

namespace {

struct Hit {
    int categoryId;
    int taskId;  // 0: the category alone
};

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

size_t Wrap(long index, size_t count)
{
    long n = static_cast<long>(count);
    return static_cast<size_t>(((index % n) + n) % n);
}

} // namespace

int ResultsParser::Parse(const EString& text, int forward)
{
    m_forward = forward ? 1 : 0;
    try {
        m_output.LoadXml(text);
        XmlNode root = m_output.GetFirstChild();
        if (!root)
            return 0;

        std::vector<Hit> hits;
        long marker = -1;       // index of the first hit after SELCATEGORY
        long selectedTask = -1; // index of the hit SELTASK stands before
        int selectedCategory = 0;
        for (XmlNode node = root.GetFirstChild(); node; node = node.GetNextSibling()) {
            EString name = node.GetNodeName();
            if (name == L"SELCATEGORY") {
                marker = static_cast<long>(hits.size());
                selectedCategory = ReadId(node);
            } else if (name == L"CATEGORY") {
                int categoryId = ReadId(node);
                if (!HasTaskChild(node)) {
                    hits.push_back({categoryId, 0});
                    continue;
                }
                for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling()) {
                    EString childName = child.GetNodeName();
                    if (childName == L"SELTASK")
                        selectedTask = static_cast<long>(hits.size());
                    else if (childName == L"TASK")
                        hits.push_back({categoryId, ReadId(child)});
                }
            }
        }
        if (hits.empty())
            return 0;

        const long step = m_forward ? 1 : -1;
        size_t found;
        if (selectedTask >= 0 && selectedTask < static_cast<long>(hits.size())) {
            found = Wrap(selectedTask + step, hits.size());
        } else if (marker >= 0) {
            // The selected category's own hits follow its marker: the category alone first when it matches,
            // then its tasks.
            long first = marker;
            bool categoryMatches = first < static_cast<long>(hits.size()) &&
                                   hits[static_cast<size_t>(first)].categoryId == selectedCategory &&
                                   hits[static_cast<size_t>(first)].taskId == 0;
            if (m_forward) {
                found = Wrap(categoryMatches ? first + 1 : first, hits.size());
            } else if (!categoryMatches && first < static_cast<long>(hits.size()) &&
                       hits[static_cast<size_t>(first)].categoryId == selectedCategory) {
                long last = first;
                while (last + 1 < static_cast<long>(hits.size()) &&
                       hits[static_cast<size_t>(last + 1)].categoryId == selectedCategory &&
                       hits[static_cast<size_t>(last + 1)].taskId != 0)
                    ++last;
                found = static_cast<size_t>(last);
            } else {
                found = Wrap(first - 1, hits.size());
            }
        } else {
            found = m_forward ? 0 : hits.size() - 1;
        }

        m_foundCategoryId = hits[found].categoryId;
        m_taskFound = hits[found].taskId != 0 ? 1 : 0;
        if (m_taskFound)
            m_foundTaskId = hits[found].taskId;
        return 1;
    } catch (const ComError&) {
        return 0;
    }
}
