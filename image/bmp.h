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

// Copies `bytes` into `buffer` right after `position`, the count of bytes already written,
// and advances `position` past them. Fails with Subscript, changing nothing, when they would
// not fit.
core::Status<> AppendBytes(Buffer &buffer, const colour::Bytes &bytes, std::int32_t &position);

// Writes the 54-byte header of an uncompressed 24-bit BMP image (rows bottom-up, no colour
// table, 3780 pixels per metre) into the front of `buffer` and saves the whole buffer as the
// file `fileName`, replacing any earlier file of that name completely. The caller allocates
// 54 + width * height * 3 zero-filled bytes and fills the pixels from index 54 on, as blue,
// green, red with rows whose length is a multiple of 4 bytes. On failure no file is left at
// `fileName`.
core::Status<WriteError> WriteBmpFile(int height, int width, Buffer &buffer,
                                        const std::filesystem::path &fileName);

} // namespace image
