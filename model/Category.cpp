/*
 * Each new Category takes its id from g_categoryIds, a counter shared by every Category, and the
 * static methods set and query that same counter.
 */
#include "model/Category.h"
#include "model/IdCounter.h"

namespace {
IdCounter g_categoryIds;
}

Category::Category(const wchar_t* name, const wchar_t* description, double deadline, int status)
    : EstimatedCard(name, description, deadline), m_status(status)
{
    SetId(NextId());
}

int Category::NextId()
{
    return g_categoryIds.Next();
}

void Category::SetIdCounter(int value)
{
    g_categoryIds.Set(value);
}

int Category::IdsLeft()
{
    return g_categoryIds.Left();
}
