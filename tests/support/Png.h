// PNG files of pictures the tests take. The image data is kept in uncompressed ("stored") deflate blocks: the
// files are larger than a compressor would make them, but exact, and every viewer reads them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The bytes of a PNG file (8-bit RGB) of a picture whose pixels are 0x00RRGGBB, the top row first, as a
// 32-bit top-down DIB holds them. Empty when the sizes do not match the pixels.
std::string EncodePng(int width, int height, const std::vector<uint32_t>& pixels);

// The checksums the format uses, for the tests of the writer.
uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const unsigned char* data, size_t size);

} // namespace testing_support
