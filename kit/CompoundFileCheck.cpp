/*
 * Checks that a memory image is a structurally consistent compound file before anything reads it.
 * Checker reads the header, then loads the sector table from the header and its chain of extension
 * sectors. It follows the directory chain, the root's mini stream and the mini table, then walks
 * the directory tree from the root's child. Chains share m_used and m_miniUsed, so a sector
 * claimed twice, or a chain that loops, fails. Offsets are bounded by the image size, and the
 * first failure ends the run with false.
 */
#include "kit/CompoundFileCheck.h"
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Sector numbers above this are markers, not sectors; Follow and LoadFat refuse them as chain
// members.
const uint32_t kMaxRegular = 0xFFFFFFFA;
const uint32_t kEndOfChain = 0xFFFFFFFE;
const uint32_t kFree = 0xFFFFFFFF;
const uint32_t kNoEntry = 0xFFFFFFFF;
const size_t kEntrySize = 128;

class Checker {
public:
    Checker(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool Run()
    {
        static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        // The header is read at fixed offsets below 512, so a shorter image is refused before any
        // read.
        if (m_size < 512 || std::memcmp(m_data, kSignature, 8) != 0)
            return false;
        uint16_t major = U16(26);
        uint16_t sectorShift = U16(30);
        uint16_t miniShift = U16(32);
        // The mini sector shift must be 6, which is why m_miniSectorCount below divides by 64.
        if (U16(28) != 0xFFFE || miniShift != 6)
            return false;
        // Only two pairings pass: major 3 with 512-byte sectors, major 4 with 4096-byte sectors.
        if (!((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)))
            return false;
        m_sectorSize = size_t(1) << sectorShift;
        m_version4 = major == 4;
        // The header fills the first sector-size bytes, and sector s starts at (s + 1) times the
        // sector size. With 512-byte sectors and 5220 bytes, (5220 - 512 + 511) / 512 counts 10
        // sectors, the last holding only 100 bytes.
        if (m_size < m_sectorSize)
            return false;
        // A last sector cut short still counts: reading it gives what is there.
        m_sectorCount = (m_size - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
        // m_used records the sectors some chain has taken; every chain followed shares it.
        m_used.assign(m_sectorCount, false);

        if (!LoadFat())
            return false;
        std::vector<uint32_t> directory;
        // The directory chain starts at the sector number in the header; an empty chain leaves no
        // root entry.
        if (!Follow(U32(48), directory) || directory.empty())
            return false;
        m_directory = directory;
        // Each directory sector holds sector size / 128 entries: 4 for 512-byte sectors, 32 for
        // 4096.
        m_entryCount = directory.size() * (m_sectorSize / kEntrySize);
        // Readers split small and large streams at the standard's 4096 bytes whatever the header says.
        if (U32(56) != m_miniCutoff)
            return false;

        // Entry 0 is the root; its chain holds the mini stream.
        const unsigned char* root = Entry(0);
        // The root must have type 5 and a well-formed name; its child link at offset 76 starts the
        // tree walk.
        if (!root || root[66] != 5 || !NameIsSound(root))
            return false;
        std::vector<uint32_t> miniStream;
        uint64_t rootSize = EntrySize(root);
        // A root of size 0 has no mini stream, and its start sector is not followed.
        if (rootSize > 0 && !Follow(EntryU32(root, 116), miniStream))
            return false;
        uint64_t miniBytes = static_cast<uint64_t>(miniStream.size()) * m_sectorSize;
        // Only mini sectors within both the root's size and its chain count: a 1000-byte root on
        // three 512-byte sectors gives min(1000, 1536) / 64 = 15.
        m_miniSectorCount = static_cast<size_t>((rootSize < miniBytes ? rootSize : miniBytes) / 64);
        if (!LoadMiniFat())
            return false;
        // Sized by the count computed above, which bounds the indexes FollowMini uses.
        m_miniUsed.assign(m_miniSectorCount, false);
        return WalkTree(EntryU32(root, 76));
    }

private:
    uint16_t U16(size_t offset) const { return static_cast<uint16_t>(m_data[offset] | (m_data[offset + 1] << 8)); }
    uint32_t U32(size_t offset) const
    {
        return static_cast<uint32_t>(m_data[offset]) | (static_cast<uint32_t>(m_data[offset + 1]) << 8) |
               (static_cast<uint32_t>(m_data[offset + 2]) << 16) | (static_cast<uint32_t>(m_data[offset + 3]) << 24);
    }
    static uint32_t EntryU32(const unsigned char* p, size_t offset)
    {
        return static_cast<uint32_t>(p[offset]) | (static_cast<uint32_t>(p[offset + 1]) << 8) |
               (static_cast<uint32_t>(p[offset + 2]) << 16) | (static_cast<uint32_t>(p[offset + 3]) << 24);
    }
    uint64_t EntrySize(const unsigned char* entry) const
    {
        uint64_t low = EntryU32(entry, 120);
        // Version 3 files keep only 32 bits of size; the upper half may hold junk that readers ignore.
        return m_version4 ? low | (static_cast<uint64_t>(EntryU32(entry, 124)) << 32) : low;
    }

    // The 32-bit word at index i of sector s, or kFree when that lies outside the file.
    bool SectorWord(uint32_t sector, size_t i, uint32_t& value) const
    {
        // Word 2 of sector 0 with 512-byte sectors lies at (0 + 1) * 512 + 8 = 520. The call
        // answers false when the word falls past the image, as in a short last sector.
        uint64_t offset = (static_cast<uint64_t>(sector) + 1) * m_sectorSize + i * 4;
        if (sector >= m_sectorCount || offset + 4 > m_size)
            return false;
        value = U32(static_cast<size_t>(offset));
        return true;
    }

    bool LoadFat()
    {
        uint32_t fatCount = U32(44);
        uint32_t difatCount = U32(72);
        // Counts above the image's sector count are refused before they can drive the loops below.
        if (fatCount > m_sectorCount || difatCount > m_sectorCount)
            return false;
        std::vector<uint32_t> fatSectors;
        // The header itself lists up to 109 table sector numbers from offset 76; the rest come
        // from the extension chain that starts at offset 68.
        for (size_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(U32(76 + i * 4));
        uint32_t difat = U32(68);
        // Each extension sector holds sector size / 4 words; the last one links to the next,
        // leaving 127 entries per 512-byte sector.
        const size_t perDifat = m_sectorSize / 4 - 1;
        // seen is shared by extension and table sectors, so a sector listed twice, or in both
        // roles, fails.
        std::vector<bool> seen(m_sectorCount, false);
        for (uint32_t k = 0; k < difatCount && fatSectors.size() < fatCount; ++k) {
            if (difat > kMaxRegular || difat >= m_sectorCount || seen[difat])
                return false;
            seen[difat] = true;
            for (size_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i) {
                uint32_t s = 0;
                if (!SectorWord(difat, i, s))
                    return false;
                fatSectors.push_back(s);
            }
            // The link word becomes the next extension sector, which is checked at the top of the
            // loop.
            if (!SectorWord(difat, perDifat, difat))
                return false;
        }
        if (fatSectors.size() < fatCount)
            return false;
        const size_t perSector = m_sectorSize / 4;
        // Each table sector adds sector size / 4 entries, so Follow can index m_fat by sector
        // number.
        m_fat.reserve(fatSectors.size() * perSector);
        for (uint32_t s : fatSectors) {
            if (s > kMaxRegular || s >= m_sectorCount || seen[s])
                return false;
            seen[s] = true;
            for (size_t i = 0; i < perSector; ++i) {
                uint32_t v = kFree;
                if (!SectorWord(s, i, v))
                    return false;
                m_fat.push_back(v);
            }
        }
        return true;
    }

    // Follows a chain of sectors from start to its end, refusing sectors outside the file or the table, and
    // sectors that an earlier chain (or this one) already holds.
    bool Follow(uint32_t start, std::vector<uint32_t>& chain)
    {
        uint32_t s = start;
        while (s != kEndOfChain) {
            // Markers, sectors past the image or the table, and sectors any chain already holds
            // stop the check; the last case also catches loops.
            if (s > kMaxRegular || s >= m_sectorCount || s >= m_fat.size() || m_used[s])
                return false;
            m_used[s] = true;
            chain.push_back(s);
            s = m_fat[s];
        }
        return true;
    }

    bool LoadMiniFat()
    {
        uint32_t first = U32(60);
        // A file without a mini table passes here; FollowMini then refuses any chain, since
        // m_miniFat stays empty.
        if (first == kEndOfChain || first == kFree)
            return true;
        std::vector<uint32_t> sectors;
        if (!Follow(first, sectors))
            return false;
        const size_t perSector = m_sectorSize / 4;
        for (uint32_t s : sectors) {
            for (size_t i = 0; i < perSector; ++i) {
                uint32_t v = kFree;
                if (!SectorWord(s, i, v))
                    return false;
                m_miniFat.push_back(v);
            }
        }
        return true;
    }

    bool FollowMini(uint32_t start)
    {
        uint32_t s = start;
        while (s != kEndOfChain) {
            // Same rules as Follow, bounded by the mini sector count and with its own used set.
            if (s > kMaxRegular || s >= m_miniSectorCount || s >= m_miniFat.size() || m_miniUsed[s])
                return false;
            m_miniUsed[s] = true;
            s = m_miniFat[s];
        }
        return true;
    }

    const unsigned char* Entry(uint32_t id) const
    {
        if (id >= m_entryCount)
            return nullptr;
        const size_t perSector = m_sectorSize / kEntrySize;
        // id / perSector picks the directory sector and id % perSector the slot: with four entries
        // per sector, id 9 is slot 1 of the third directory sector.
        uint64_t offset = (static_cast<uint64_t>(m_directory[id / perSector]) + 1) * m_sectorSize +
                          (id % perSector) * kEntrySize;
        if (offset + kEntrySize > m_size)
            return nullptr;
        return m_data + offset;
    }

    // The name's length counts its terminating zero, which must be there: readers copy names as C texts.
    static bool NameIsSound(const unsigned char* e)
    {
        // The length is a 16-bit byte count at offset 64. It must be even and from 2 to 64, with
        // its last two bytes zero: length 10 needs bytes 8 and 9 to be 0.
        unsigned length = static_cast<unsigned>(e[64] | (e[65] << 8));
        if (length < 2 || length > 64 || length % 2 != 0)
            return false;
        return e[length - 2] == 0 && e[length - 1] == 0;
    }

    bool WalkTree(uint32_t first)
    {
        std::vector<bool> visited(m_entryCount, false);
        // Entry 0 is marked in advance, so a link back to the root fails like any entry reached
        // twice.
        visited[0] = true;
        std::vector<uint32_t> stack;
        if (first != kNoEntry)
            stack.push_back(first);
        while (!stack.empty()) {
            uint32_t id = stack.back();
            stack.pop_back();
            const unsigned char* e = Entry(id);
            // Reaching an entry twice means a cycle or a shared subtree.
            if (!e || visited[id])
                return false;
            visited[id] = true;
            uint8_t type = e[66];
            // Only types 1 and 2 may appear below the root; both have their sibling links at
            // offsets 68 and 72 followed.
            if ((type != 1 && type != 2) || !NameIsSound(e))
                return false;
            for (size_t link : {68u, 72u}) {
                uint32_t sibling = EntryU32(e, link);
                if (sibling != kNoEntry)
                    stack.push_back(sibling);
            }
            // Type 1 entries carry a child link and no data to check.
            if (type == 1) {
                uint32_t child = EntryU32(e, 76);
                if (child != kNoEntry)
                    stack.push_back(child);
                continue;
            }
            uint64_t size = EntrySize(e);
            if (size == 0)
                continue;
            // A size beyond the whole image cannot be backed by its sectors.
            if (size > m_size)
                return false;
            std::vector<uint32_t> chain;
            // Sizes under the cutoff live in the mini stream and are checked against its table;
            // larger ones take regular sectors, marked in m_used like every other chain.
            if (size < m_miniCutoff ? !FollowMini(EntryU32(e, 116)) : !Follow(EntryU32(e, 116), chain))
                return false;
        }
        return true;
    }

    const unsigned char* m_data;
    size_t m_size;
    size_t m_sectorSize = 512;
    bool m_version4 = false;
    size_t m_sectorCount = 0;
    std::vector<bool> m_used;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_directory;
    size_t m_entryCount = 0;
    uint32_t m_miniCutoff = 4096;
    size_t m_miniSectorCount = 0;
    std::vector<uint32_t> m_miniFat;
    std::vector<bool> m_miniUsed;
};

} // namespace

CompoundFileCheck::~CompoundFileCheck() = default;

bool CompoundFileCheck::IsSound(const void* data, size_t size)
{
    // A null image is refused before Checker reads any header byte.
    if (!data)
        return false;
    return Checker(static_cast<const unsigned char*>(data), size).Run();
}
