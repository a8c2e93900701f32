#pragma once

#include "colour/longcolor.h"
#include "core/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace image {

using Buffer = std::vector<std::uint8_t>;

// What went wrong while writing an image file, for a person to read: it names the file and
// the system's reason where there is one.
struct WriteError {
    std::string message; // UTF-8
};

inline constexpr int BmpHeaderSize = 54;

// The bytes of one row of a 24-bit image: three a pixel, padded to a multiple of 4.
constexpr std::int64_t BmpRowSize(int width) { return (std::int64_t{width} * 3 + 3) / 4 * 4; }

// The size of the whole file: header and padded rows (for widths up to INT32_MAX / 3).
constexpr std::int64_t BmpFileSize(int height, int width)
{
    return BmpHeaderSize + BmpRowSize(width) * height;
}

// Copies `bytes` into `buffer` right after `position`, the count of bytes already written,
// and advances `position` past them. Fails with Subscript, changing nothing, when they would
// not fit.
core::Status<> AppendBytes(Buffer &buffer, const colour::Bytes &bytes, std::int32_t &position);

// Writes the 54-byte header of an uncompressed 24-bit BMP image (rows bottom-up, no colour
// table, 3780 pixels per metre) into the front of `buffer` and saves the whole buffer as the
// file `fileName`, replacing any earlier file of that name completely. The caller allocates
// BmpFileSize(height, width) zero-filled bytes and fills the pixels from index 54 on, as blue,
// green, red, each row starting BmpRowSize(width) bytes after the one before (the padding
// stays zero). On failure no file is left at `fileName`, not even an earlier one.
core::Status<WriteError> WriteBmpFile(int height, int width, Buffer &buffer,
                                        const std::filesystem::path &fileName);

} // namespace image
