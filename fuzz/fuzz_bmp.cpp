// The BMP writer on any size and buffer: it writes exactly the buffer with a right header,
// or fails and leaves no file at all, an earlier one included. AppendBytes on any position.
#include "fuzzcheck.h"

#include "image/bmp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One private folder per run, in memory where there is such a folder.
const fs::path &Folder()
{
    // Made once, on first use; mkdtemp gives a fresh folder name, so separate fuzzing processes
    // never write the same image.bmp.
    static const fs::path folder = [] {
        std::error_code error;
        fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "picker-fuzz-bmp-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        const fs::path made(pattern);
        // Removes the folder at exit; by then the static is built, so Folder() here just returns
        // it.
        std::atexit([] { std::error_code ignored; fs::remove_all(Folder(), ignored); });
        return made;
    }();
    return folder;
}

// Reads a signed 32-bit field stored least significant byte first, as BMP header fields are.
std::int32_t LittleEndian32(const image::Buffer &file, std::size_t at)
{
    return std::int32_t(std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8
                        | std::uint32_t(file[at + 2]) << 16 | std::uint32_t(file[at + 3]) << 24);
}

int LittleEndian16(const image::Buffer &file, std::size_t at)
{
    return file[at] | file[at + 1] << 8;
}

image::Buffer ReadAll(const fs::path &path)
{
    std::ifstream stream(path, std::ios::binary);
    return image::Buffer(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void CheckAppendBytes(fuzz::Reader &input)
{
    const auto bufferSize = input.take<std::uint8_t>();
    const auto count = input.take<std::uint8_t>() % 16;
    // Widened from int16 so the check sees both negative positions and positions past the buffer.
    auto position = std::int32_t(input.take<std::int16_t>());
    image::Buffer buffer(bufferSize, 0xAA);
    const image::Buffer before = buffer;
    const colour::Bytes bytes(count, 0x55);
    const std::int32_t start = position;
    const auto appended = image::AppendBytes(buffer, bytes, position);
    // Counted in int32, so start + count cannot wrap; a 10-byte buffer with position 8 and count 3
    // ends at 11 and must fail, leaving position and buffer unchanged.
    const bool fits = start >= 0 && start + count <= bufferSize;
    FUZZ_CHECK(appended.ok() == fits);
    if (!fits) {
        FUZZ_CHECK(appended.error() == core::Failure::Subscript);
        FUZZ_CHECK(position == start && buffer == before);
        return;
    }
    // On success the position moves past the appended bytes, ready for the next append.
    FUZZ_CHECK(position == start + count);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const bool inside = std::int64_t(i) >= start && std::int64_t(i) < start + count;
        FUZZ_CHECK(buffer[i] == (inside ? 0x55 : 0xAA));
    }
}

void CheckWriteBmpFile(fuzz::Reader &input)
{
    const auto flags = input.take<std::uint8_t>();
    // Small sizes mostly; now and then any 32-bit size, negative and huge ones included.
    const bool anySize = flags & 1;
    const int width = anySize ? input.take<std::int32_t>() : input.take<std::uint8_t>() % 70;
    const int height = anySize ? input.take<std::int32_t>() : input.take<std::uint8_t>() % 40;
    const int slack = input.take<std::int8_t>(); // bytes more or fewer than the image needs
    const bool earlierFile = flags & 2;

    // A value of -1 marks sizes BmpFileSize is not called for: negative ones, or widths whose
    // three bytes per pixel would pass INT32_MAX.
    const std::int64_t needed = width >= 0 && height >= 0 && width <= INT32_MAX / 3
        ? image::BmpFileSize(height, width) : -1;
    // Only computable sizes up to 65536 get a buffer near the right size, off by slack (-128 to
    // 127); the rest get as many bytes as the input has left.
    const std::int64_t wanted = needed >= 0 && needed <= (1 << 16) ? needed + slack : std::int64_t(input.restSize());
    image::Buffer buffer(std::size_t(wanted < 0 ? 0 : wanted), 0);
    // The header's place is zero-filled, as the caller promises; pixels come from the input.
    for (std::size_t i = image::BmpHeaderSize; i < buffer.size() && i - image::BmpHeaderSize < input.restSize(); ++i)
        buffer[i] = input.rest()[i - image::BmpHeaderSize];
    // A copy from before the call is needed because the writer fills the header into buffer
    // itself, as the check of file against buffer shows.
    const image::Buffer before = buffer;

    const fs::path path = Folder() / "image.bmp";
    // A file already at the path tests that a failed write removes it rather than leaving it
    // behind.
    if (earlierFile)
        std::ofstream(path, std::ios::binary) << "an earlier file";
    const auto written = image::WriteBmpFile(height, width, buffer, path);
    std::error_code error;
    const bool exists = fs::exists(path, error);

    // Writing is possible only with a computable size that fits in int32 and a buffer at least
    // that long; a longer buffer is still written whole.
    const bool possible = needed >= 0 && needed <= INT32_MAX && std::int64_t(buffer.size()) >= needed;
    FUZZ_CHECK(written.ok() == possible);
    if (!written) {
        FUZZ_CHECK(!exists);
        FUZZ_CHECK(!written.error().message.empty());
        return;
    }
    // The file is removed right away, so the next input starts with no file unless it makes one.
    const image::Buffer file = ReadAll(path);
    fs::remove(path, error);
    FUZZ_CHECK(file == buffer);
    FUZZ_CHECK(file[0] == 'B' && file[1] == 'M');
    FUZZ_CHECK(LittleEndian32(file, 2) == needed);
    FUZZ_CHECK(LittleEndian32(file, 6) == 0); // reserved
    FUZZ_CHECK(LittleEndian32(file, 10) == image::BmpHeaderSize);
    FUZZ_CHECK(LittleEndian32(file, 14) == 40);
    FUZZ_CHECK(LittleEndian32(file, 18) == width);
    FUZZ_CHECK(LittleEndian32(file, 22) == height);
    FUZZ_CHECK(LittleEndian16(file, 26) == 1);
    FUZZ_CHECK(LittleEndian16(file, 28) == 24);
    FUZZ_CHECK(LittleEndian32(file, 30) == 0);
    FUZZ_CHECK(LittleEndian32(file, 34) == needed - image::BmpHeaderSize);
    FUZZ_CHECK(LittleEndian32(file, 34) == image::BmpRowSize(width) * height);
    // Rows are padded to a multiple of four bytes with under four bytes of padding; a width of 5
    // needs 15 bytes and gets a row of 16.
    FUZZ_CHECK(image::BmpRowSize(width) % 4 == 0 && image::BmpRowSize(width) - 3 * std::int64_t(width) < 4);
    FUZZ_CHECK(LittleEndian32(file, 38) == 3780 && LittleEndian32(file, 42) == 3780);
    FUZZ_CHECK(LittleEndian32(file, 46) == 0 && LittleEndian32(file, 50) == 0); // all colours count
    // The pixels and anything after them go out untouched.
    FUZZ_CHECK(std::equal(file.begin() + image::BmpHeaderSize, file.end(), before.begin() + image::BmpHeaderSize));
}

} // namespace

// Both checks read from one reader, so AppendBytes takes its fields first and the BMP check gets
// what follows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Reader input(data, size);
    CheckAppendBytes(input);
    CheckWriteBmpFile(input);
    return 0;
}
