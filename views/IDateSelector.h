// How the day presentations read and set the date the daily plan shows; the pane implements it.
#pragma once

class IDateSelector {
public:
    // The shown date as an OLE date without a time of day.
    virtual double GetDate() = 0;
    // Shows the date; with notify the pane reloads the day.
    virtual void SetDate(double date, int notify) = 0;

protected:
    ~IDateSelector() = default;
};
