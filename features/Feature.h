// What a customisable file offers the dialogs that list it: whether a report template takes a category and a
// reporting period, and whether the file is the user's own (which may be renamed, edited and removed).
#pragma once

class Feature {
public:
    Feature() = default;
    Feature(int usesCategory, int usesPeriod, int isUserFile)
        : m_usesCategory(usesCategory), m_usesPeriod(usesPeriod), m_isUserFile(isUserFile)
    {
    }
    virtual ~Feature() = default;

    int UsesCategory() const { return m_usesCategory; }
    int UsesPeriod() const { return m_usesPeriod; }
    int IsUserFile() const { return m_isUserFile; }

private:
    int m_usesCategory = 0;
    int m_usesPeriod = 0;
    int m_isUserFile = 0;
};
