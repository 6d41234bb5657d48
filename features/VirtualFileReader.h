// Reads the shell's virtual files from a data object: the file group descriptor lists them, and each file's
// content comes from "FileContents" by index as a stream or a storage (a storage is saved as the bytes of a
// compound file). The data object comes from another program: counts and sizes it gives are checked against
// what it really delivers, and no file larger than kMaxFileBytes is read.
#pragma once
#include "core/EString.h"
#include <objidl.h>
#include <vector>

struct VirtualFile {
    EString fileName;
    std::vector<BYTE> content;
};

class VirtualFileReader {
public:
    // Reads the descriptor; no files when the data object offers none (or is null).
    explicit VirtualFileReader(IDataObject* data);

    size_t GetCount() const { return m_names.size(); }
    const EString& GetName(size_t index) const { return m_names[index]; }

    // Reads file index: false when its content cannot be obtained or is too large (the file is left out).
    // Raises a ComError when the data object fails while delivering the content.
    bool Read(size_t index, VirtualFile& file);

    static CLIPFORMAT DescriptorFormat();
    static CLIPFORMAT ContentsFormat();

    // True when the data object delivers a file group descriptor in global memory.
    static bool HasDescriptor(IDataObject* data);

    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

    // The content of the two media; false when it is larger than kMaxFileBytes.
    static bool ReadStream(IStream* stream, std::vector<BYTE>& content);
    static bool ReadStorage(IStorage* storage, std::vector<BYTE>& content);

private:
    IDataObject* m_data;
    std::vector<EString> m_names;
    std::vector<ULONGLONG> m_sizes; // from the descriptor; ~0 when it gives none
};
