// A Windows Script File (.wsf): the XML job file of the Script Host, whose script elements may load their code
// from other files with a src attribute. Used to find the files a script needs when it is copied.
#pragma once
#include <vector>
#include "core/EString.h"

class WsfFile {
public:
    // Reads the whole file (shared reading; UTF-16 after an FF FE mark, else the ANSI code page). A file that
    // cannot be read raises a ComError.
    explicit WsfFile(const EString& path);
    virtual ~WsfFile() = default;

    // Adds the src of every "<script " tag, in the order they appear.
    void GetScriptSources(std::vector<EString>& list) const;
    const EString& GetText() const { return m_text; }

private:
    EString m_text;
};
