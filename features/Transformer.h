// One converter of import or export: a script whose file name says what it is called and which files it
// converts. The title up to its last underscore is the name shown, the rest the extension: "CSV_csv.js" is shown
// as "CSV" and handles *.csv. Without an underscore the whole title is the name and any file (*) is handled.
#pragma once
#include "core/EString.h"

class Transformer {
public:
    // The entry that stands for the program's own XML; its path names no file and is never run.
    static constexpr const wchar_t* kBuiltInPath = L"XML Files.xml.vbs";

    explicit Transformer(const EString& path) : m_path(path) {}
    virtual ~Transformer() = default;

    EString GetPath() const { return m_path; }
    EString GetDisplayName() const;
    EString GetExtension() const;
    // "<name> (*.<ext>)|*.<ext>|": one type of the file dialog's filter, with "|" for its separating zeros.
    EString GetFilterPart() const;

private:
    EString m_path;
};
