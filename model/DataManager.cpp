/*
 * Selects plan entries by XPath, tests node names, and replaces the document's content; each
 * replacing operation clears the task-list and recurrence-rule memories so they cannot describe an
 * earlier document.
 */
#include "model/DataManager.h"

XmlNodeList DataManager::SelectPlanEntries(const wchar_t* predicate)
{
    if (!predicate || !*predicate) {
        // A selection that looks at nothing but the document node itself.
        return GetDocument(true).SelectNodes(L"self::node()[false()]");
    }
    EString path;
    // For the predicate @TASKID="7" the path becomes //PLANENTRY[@TASKID="7"].
    path.Format(L"//%s[%s]", L"PLANENTRY", predicate);
    return GetDocument(true).SelectNodes(path.c_str());
}

XmlNodeList DataManager::SelectTaskPlanEntries(int taskId)
{
    EString predicate;
    predicate.Format(L"@%s=\"%d\"", L"TASKID", taskId);
    return SelectPlanEntries(predicate.c_str());
}

int DataManager::IsNodeNamed(const XmlNode& node, const wchar_t* name)
{
    // A null node never matches, so callers can pass a child that may be missing.
    if (!node)
        return 0;
    return node.GetNodeName().CompareNoCase(name) == 0 ? 1 : 0;
}

void DataManager::New()
{
    XmlDataElements::New();
    m_taskList.Forget();
    m_rules.Forget();
}

void DataManager::Load(const EString& path)
{
    // Clearing before the load as well as after it means a load that raises leaves neither memory
    // describing the earlier content.
    m_taskList.Forget();
    m_rules.Forget();
    XmlDataElements::Load(path);
    m_taskList.Forget();
    m_rules.Forget();
}

void DataManager::LoadXml(const EString& text)
{
    m_taskList.Forget();
    m_rules.Forget();
    XmlDataElements::LoadXml(text);
    m_taskList.Forget();
    m_rules.Forget();
}

void DataManager::SetDocument(const XmlDocument& document)
{
    XmlDataElements::SetDocument(document);
    m_taskList.Forget();
    m_rules.Forget();
}
