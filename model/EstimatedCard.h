// A named record with a deadline: the base of categories, tasks and goals. A deadline of 0 means none, and every
// reader sees it as today; a copy made by the copy constructor therefore holds today's date, while assignment
// keeps the 0.
#pragma once
#include "model/NamedEntry.h"

class EstimatedCard : public NamedEntry {
public:
    EstimatedCard() = default;
    EstimatedCard(const wchar_t* name, const wchar_t* description, double deadline);
    EstimatedCard(const EstimatedCard& other);
    EstimatedCard& operator=(const EstimatedCard& other) = default;

    // Stores the value as given.
    void SetDeadline(double date) { m_deadline = date; }
    // The whole day of the deadline; today when there is none.
    double GetDeadline() const;
    // The value as stored: 0 when there is none, a time part when one was given.
    double GetStoredDeadline() const { return m_deadline; }
    // The deadline in the user's date form (long when the option asks for it).
    EString GetDeadlineText() const;
    // "%Y-%m-%d": the form the document stores, so a missing deadline is stored as the day it is written.
    EString GetDeadlineIsoText() const;
    // Null or empty text, or text that is no date, gives 0.
    void SetDeadlineIsoText(const wchar_t* text);

private:
    double m_deadline = 0;
};
