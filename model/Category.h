// A category of the task tree: a deadline holder with an open or completed status.
#pragma once
#include "model/EstimatedCard.h"

class Category : public EstimatedCard {
public:
    enum Status { Open = 0, Completed = 1 };

    Category() = default;
    // Takes the next category ID (0 when none is left: the store refuses to add it).
    Category(const wchar_t* name, const wchar_t* description, double deadline, int status);

    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }

    static int NextId();
    static void SetIdCounter(int value);
    // How many more IDs NextId can hand out before the last one a plan can hold.
    static int IdsLeft();

private:
    int m_status = Open;
};
