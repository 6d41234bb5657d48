// The document's properties, shown and edited in the properties dialog.
#pragma once
#include "core/EString.h"

// Five independent text fields, each with a getter that returns an EString by value and a setter
// that assigns from a wide C string.
class DocProperties {
public:
    DocProperties() = default;
    virtual ~DocProperties() = default;

    EString GetManager() const { return m_manager; }
    void SetManager(const wchar_t* text) { m_manager = text; }
    EString GetAuthor() const { return m_author; }
    void SetAuthor(const wchar_t* text) { m_author = text; }
    EString GetCompany() const { return m_company; }
    void SetCompany(const wchar_t* text) { m_company = text; }
    EString GetAddress() const { return m_address; }
    void SetAddress(const wchar_t* text) { m_address = text; }
    EString GetTitle() const { return m_title; }
    void SetTitle(const wchar_t* text) { m_title = text; }

    // Sets all five fields to empty text, leaving the object as a default-constructed one would
    // be.
    void Clear();

private:
    EString m_manager;
    EString m_author;
    EString m_company;
    EString m_address;
    EString m_title;
};
