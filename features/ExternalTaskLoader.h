// Turns mail dropped from a mail client into tasks: each virtual file of the drop that is an Outlook message
// (".msg") or a MIME message (".eml") becomes a SimpleTask {subject, body}.
#pragma once
#include "features/SimpleTask.h"
#include "features/VirtualFileReader.h"
#include <objidl.h>
#include <vector>

class ExternalTaskLoader {
public:
    virtual ~ExternalTaskLoader() = 0;

    // 1 when the data object offers virtual files (a file group descriptor in global memory); 0 otherwise,
    // and for a null object.
    static int CanLoad(IDataObject* data);

    // Reads every virtual file and appends a SimpleTask for each one LoadItem converts; other files are left
    // out. A failure of the data object ends the reading quietly, keeping the tasks read until then. Answers 1.
    static int LoadAll(IDataObject* data, std::vector<SimpleTask>& tasks);

    // Converts one file by its extension (case ignored): "msg" by the Outlook message reader (name: the
    // normalised subject, description: the plain body), "eml" by the MIME reader (name: the Subject field,
    // description: the text of the last text part). 1 when converted; 0 for other files and for .eml files
    // that are not messages. A damaged .msg still gives a task, empty as far as it could not be read.
    static int LoadItem(const VirtualFile& file, SimpleTask& task);
};
