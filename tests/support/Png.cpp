/*
 * Writes PNG files by hand. EncodePng packs 0x00RRGGBB pixels into unfiltered RGB rows, wraps them
 * in a zlib stream of stored deflate blocks and emits the signature and the IHDR, IDAT and IEND
 * chunks. PutChunk frames each chunk with its big-endian length and a CRC-32, and StoredZlib ends
 * the stream with the Adler-32 of the raw rows.
 */
#include "support/Png.h"

namespace testing_support {
namespace {

void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts only the data; the CRC covers type and data but not the length.
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string typed(type, 4);
    typed += data;
    out += typed;
    PutBigEndian(out, Crc32(reinterpret_cast<const unsigned char*>(typed.data()), typed.size()));
}

// A zlib stream of stored deflate blocks (at most 65,535 bytes each).
std::string StoredZlib(const std::string& raw)
{
    std::string out;
    // As one 16-bit number (30721) these two header bytes are a multiple of 31, the check zlib
    // readers make.
    out.push_back(static_cast<char>(0x78));
    out.push_back(static_cast<char>(0x01));
    const size_t kBlock = 65535;
    size_t at = 0;
    // A do-while, so empty input still gives one final block of length 0. 70,000 bytes give a
    // block of 65,535 with the last flag clear, then one of 4,465 with it set.
    do {
        size_t length = raw.size() - at < kBlock ? raw.size() - at : kBlock;
        bool last = at + length == raw.size();
        out.push_back(static_cast<char>(last ? 1 : 0));
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>((length >> 8) & 0xFF));
        // Each stored block carries its length little-endian, then that length's ones' complement.
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    PutBigEndian(out, Adler32(reinterpret_cast<const unsigned char*>(raw.data()), raw.size()));
    return out;
}

} // namespace

uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc)
{
    // Built once, on the first call, from the reflected CRC-32 polynomial.
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    // Inverting on entry and exit lets an earlier result passed as crc continue it: Crc32(b,
    // Crc32(a)) equals the CRC of a followed by b.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const unsigned char* data, size_t size)
{
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        // 65521 is the largest prime below 65536; a holds 1 plus the byte sum, b the sum of the a
        // values.
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::string EncodePng(int width, int height, const std::vector<uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return std::string();
    std::string raw;
    // Each row is one filter byte plus three per pixel: width 2 gives 7 bytes per row.
    raw.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        const uint32_t* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int x = 0; x < width; ++x) {
            // The top byte of each pixel is dropped.
            raw.push_back(static_cast<char>((row[x] >> 16) & 0xFF));
            raw.push_back(static_cast<char>((row[x] >> 8) & 0xFF));
            raw.push_back(static_cast<char>(row[x] & 0xFF));
        }
    }
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter choice, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", std::string());
    return png;
}

} // namespace testing_support
