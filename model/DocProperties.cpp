/*
 * Holds the document properties, which Clear resets to empty text.
 */
#include "model/DocProperties.h"

void DocProperties::Clear()
{
    m_manager = L"";
    m_author = L"";
    m_company = L"";
    m_address = L"";
    m_title = L"";
}
