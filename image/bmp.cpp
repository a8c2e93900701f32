#include "bmp.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <system_error>

namespace image {

using core::Failure;

core::Status<> AppendBytes(Buffer &buffer, const colour::Bytes &bytes, std::int32_t &position)
{
    if (position < 0 || static_cast<std::size_t>(position) + bytes.size() > buffer.size())
        return Failure::Subscript;
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + position);
    position += static_cast<std::int32_t>(bytes.size());
    return core::Done{};
}

namespace {

// The path as UTF-8, which never throws (path::string() can, on Windows).
std::string PathText(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

core::Status<WriteError> Fail(const std::filesystem::path &fileName, const std::string &reason)
{
    return WriteError{"Cannot write \"" + PathText(fileName) + "\": " + reason};
}

// A failure before anything was written: an earlier file of that name must not pass for the
// image either.
core::Status<WriteError> Refuse(const std::filesystem::path &fileName, const std::string &reason)
{
    std::error_code ignored;
    std::filesystem::remove(fileName, ignored);
    return Fail(fileName, reason);
}

std::string SystemReason(int error)
{
    return error != 0 ? std::generic_category().message(error) : std::string("unknown error");
}

// Writes the whole buffer to a file that is truncated first; removes the file again when any
// step fails, so no partial image stays behind.
core::Status<WriteError> SaveBuffer(const Buffer &buffer, const std::filesystem::path &fileName)
{
    errno = 0;
#ifdef _WIN32
    std::FILE *file = _wfopen(fileName.c_str(), L"wb");
#else
    std::FILE *file = std::fopen(fileName.c_str(), "wb");
#endif
    if (!file)
        return Fail(fileName, SystemReason(errno));
    errno = 0;
    const bool written = std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
    int error = errno;
    const bool flushed = std::fflush(file) == 0;
    if (error == 0)
        error = errno;
    const bool closed = std::fclose(file) == 0;
    if (error == 0)
        error = errno;
    if (written && flushed && closed)
        return core::Done{};
    std::error_code ignored;
    std::filesystem::remove(fileName, ignored);
    return Fail(fileName, SystemReason(error));
}

} // namespace

core::Status<WriteError> WriteBmpFile(int height, int width, Buffer &buffer,
                                        const std::filesystem::path &fileName)
{
    if (height < 0 || width < 0)
        return Refuse(fileName, "the image has a negative size");
    if (width > INT32_MAX / 3 || BmpFileSize(height, width) > INT32_MAX)
        return Refuse(fileName, "the image is too large");
    const auto fileSize = static_cast<std::int32_t>(BmpFileSize(height, width));
    const std::int32_t pixelBytes = fileSize - BmpHeaderSize;
    if (buffer.size() < static_cast<std::size_t>(fileSize))
        return Refuse(fileName, "the pixel buffer is smaller than the image");

    struct Field {
        std::int32_t value;
        int size; // 0: skip four bytes
    };
    const Field header[] = {
        {19778, 2},        // "BM"
        {fileSize, 4},
        {0, 0},            // two reserved words, left as the buffer holds them
        {BmpHeaderSize, 4}, // offset of the pixels
        {40, 4},           // size of the info header
        {width, 4},
        {height, 4},       // positive: rows run bottom-up
        {1, 2},            // planes
        {24, 2},           // bits per pixel
        {0, 4},            // no compression
        {pixelBytes, 4},   // size of the pixels, rows padded
        {3780, 4},         // horizontal pixels per metre, about 96 dpi
        {3780, 4},         // vertical
    };
    std::int32_t position = 0;
    for (const Field &field : header) {
        if (field.size == 0) {
            position += 4;
            continue;
        }
        const auto bytes = colour::LongToBytes(field.value, field.size);
        if (!bytes || !AppendBytes(buffer, *bytes, position))
            return Refuse(fileName, "a header value does not fit its field");
    }
    return SaveBuffer(buffer, fileName);
}

} // namespace image
