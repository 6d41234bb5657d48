// The drag-and-drop payload: what kind of records are dragged and their IDs. As a blob in global memory it is
// kind (int32), count n (int32) and n IDs (int32 each), little-endian, 8 + 4n bytes.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <cstddef>
#include <vector>

struct IdList {
    enum Kind { Categories = 0, Tasks = 1, PlanEntries = 2 };

    IdList() = default;
    IdList(int kind, std::vector<int> ids) : kind(kind), ids(std::move(ids)) {}
    virtual ~IdList() = default;

    int kind = Categories;
    std::vector<int> ids;

    // A new zero-filled moveable global block holding the blob; the caller owns it. Raises E_OUTOFMEMORY.
    HGLOBAL ToGlobal() const;
};

// Size in bytes of the blob of n IDs.
size_t GetIdListBlobSize(int count);
// Address of the first ID of a blob; null for a null blob.
int* GetIdListBlobIds(void* blob);
const int* GetIdListBlobIds(const void* blob);

// Reads a blob of size bytes. The blob may come from any process, so its count is checked against the bytes
// really there before any ID is read; a short or inconsistent blob raises a COM error and reads nothing.
IdList ParseIdListBlob(const void* blob, size_t size);

// The IdList a data object offers under the clipboard format, read from global memory. The data object's failure
// status is raised as is; a null block raises E_OUTOFMEMORY; a malformed blob raises as ParseIdListBlob does.
IdList ReadIdList(IDataObject* data, UINT format);
