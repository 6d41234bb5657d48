/*
 * Tests CompoundFileCheck::IsSound on sample .msg files and on copies damaged one field at a time.
 * Helpers read and write little-endian 32-bit words and find offsets in a version 3 file. Sectors
 * there are 512 bytes after a 512-byte header, FAT sectors are listed in the header, and 128-byte
 * directory entries are reached along the directory's chain through the FAT. Every damage case
 * must fail the check, as must truncated data and a null pointer.
 */
#include "kit/CompoundFileCheck.h"
#include "support/Sandbox.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

std::string Sample(const wchar_t* name)
{
    return testing_support::ReadFileBytes(testing_support::ExecutableFolder() + L"\\data\\features\\mail\\" + name);
}

uint32_t Get32(const std::string& s, size_t at)
{
    uint32_t v;
    // memcpy reads the word in host order, little-endian on Windows, whatever the offset's
    // alignment.
    memcpy(&v, s.data() + at, 4);
    return v;
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    memcpy(&s[at], &v, 4);
}

// Offsets in a version 3 file (512-byte sectors).
size_t SectorOffset(uint32_t sector)
{
    // The header fills the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
    return (static_cast<size_t>(sector) + 1) * 512;
}
size_t FatEntryOffset(const std::string& file, uint32_t sector)
{
    // A FAT sector holds 128 four-byte entries, and the header lists FAT sector locations from
    // offset 76. Sector 130 is entry 2 of the second FAT sector, whose location is at header
    // offset 80.
    return SectorOffset(Get32(file, 76 + (sector / 128) * 4)) + (sector % 128) * 4;
}
size_t EntryOffset(const std::string& file, uint32_t id)
{
    uint32_t sector = Get32(file, 48);
    // Four entries fit a sector, so id 9 takes two steps along the chain from the first directory
    // sector, then slot 1 at 128 bytes in.
    for (uint32_t k = 0; k < id / 4; ++k)
        sector = Get32(file, FatEntryOffset(file, sector));
    return SectorOffset(sector) + (id % 4) * 128;
}

} // namespace

TEST(CompoundFileCheck, AcceptsRealMessageFiles)
{
    for (const wchar_t* name : {L"charset.msg", L"plain_jpeg_attached.msg", L"plain_uc_unsent.msg", L"plain_unsent.msg"}) {
        std::string file = Sample(name);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(CompoundFileCheck::IsSound(file.data(), file.size())) << name;
    }
}

TEST(CompoundFileCheck, RefusesTablesThatLoopOrPointAway)
{
    const std::string good = Sample(L"plain_jpeg_attached.msg");
    ASSERT_TRUE(CompoundFileCheck::IsSound(good.data(), good.size()));
    uint32_t directory = Get32(good, 48);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"signature", [](std::string& f) { f[0] = 'X'; }},
        {"sector size", [](std::string& f) { f[30] = 10; }},
        {"mini stream cutoff", [](std::string& f) { Put32(f, 56, 512); }},
        {"FAT sector count", [](std::string& f) { Put32(f, 44, 0x7FFFFFFF); }},
        {"FAT sector outside the file", [](std::string& f) { Put32(f, 76, 0x00FFFFFF); }},
        {"directory outside the file", [](std::string& f) { Put32(f, 48, 0x00FFFFFF); }},
        {"directory chain loops", [&](std::string& f) { Put32(f, FatEntryOffset(f, directory), directory); }},
        {"root is no root", [&](std::string& f) { f[EntryOffset(f, 0) + 66] = 1; }},
        {"root child loops", [&](std::string& f) {
             // Writes the root's child id into that child's own entry at offset 68, so the entry
             // refers to itself.
             uint32_t child = Get32(f, EntryOffset(f, 0) + 76);
             Put32(f, EntryOffset(f, child) + 68, child);
         }},
        {"name without end", [&](std::string& f) { Put32(f, EntryOffset(f, 1) + 64, 66); }},
        {"stream size beyond the file", [&](std::string& f) {
             // Each entry of type 2 among ids 1 to 39 gets a size far beyond the file.
             for (uint32_t id = 1; id < 40; ++id)
                 if (f[EntryOffset(f, id) + 66] == 2)
                     Put32(f, EntryOffset(f, id) + 120, 0x7FFFFFF0);
         }},
        {"two streams share sectors", [&](std::string& f) {
             // Every stream chain starts at the first large stream's sector.
             uint32_t start = 0xFFFFFFFF;
             // Streams of 4096 bytes or more are the large ones. Pointing each at the first one's
             // start sector makes their chains overlap.
             for (uint32_t id = 1; id < 40; ++id) {
                 size_t e = EntryOffset(f, id);
                 if (f[e + 66] == 2 && Get32(f, e + 120) >= 4096) {
                     if (start == 0xFFFFFFFF)
                         start = Get32(f, e + 116);
                     else
                         Put32(f, e + 116, start);
                 }
             }
             Put32(f, 60, 0xFFFFFFFE); // and no mini stream tables
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        c.damage(bad);
        EXPECT_FALSE(CompoundFileCheck::IsSound(bad.data(), bad.size()));
    }
    // Truncations: empty, shorter than the header, exactly the header, and a third of the file.
    for (size_t cut : {size_t(0), size_t(100), size_t(511), size_t(512), good.size() / 3})
        EXPECT_FALSE(CompoundFileCheck::IsSound(good.data(), cut)) << cut;
    // A null pointer fails even with a non-zero size.
    EXPECT_FALSE(CompoundFileCheck::IsSound(nullptr, 4096));
}
