// A structural check of a compound file (OLE structured storage) held in memory, made before the platform opens
// it. The platform trusts the file's tables: a sector chain that loops, a directory tree with a cycle or a
// table that points outside the file can make it read forever or grow without bound on some systems. The check
// walks every table the platform will follow and refuses the file when one of them is not sound.
#pragma once
#include <cstddef>

class CompoundFileCheck {
public:
    virtual ~CompoundFileCheck() = 0;

    // True when the bytes are a compound file whose header, sector allocation tables, directory chain and
    // directory tree, mini stream and the chains of every stream reachable from the root are within the file,
    // free of cycles and not shared between two chains. Never reads outside the bytes; time and memory are
    // linear in their size.
    static bool IsSound(const void* data, size_t size);
};
