// The palette file readers on any bytes: ReadPalette, ReadGpl and ReadAse never read past the
// bytes given, a reading holds only colours, and what was read writes out and reads back the same.
#include "fuzzcheck.h"

#include "colour/palettefile.h"

#include <string_view>

using namespace colour;

namespace {

void CheckReading(const PaletteResult &reading)
{
    if (!reading) {
        FUZZ_CHECK(!reading.error().empty());
        return;
    }
    FUZZ_CHECK(!reading->entries.empty());
    for (const PaletteEntry &entry : reading->entries)
        FUZZ_CHECK(IsColor(entry.color));

    // Colours survive both writers; names survive the swatch file when it was one (UTF-8 from
    // UTF-16, so always valid) and are kept on one line by the GIMP palette.
    const auto gpl = ReadGpl(WriteGpl(reading->entries, reading->title));
    FUZZ_CHECK(gpl && gpl->entries.size() == reading->entries.size() && gpl->notes.empty());
    const auto ase = ReadAse(WriteAse(reading->entries));
    FUZZ_CHECK(ase && ase->entries.size() == reading->entries.size() && ase->notes.empty());
    for (std::size_t i = 0; i < reading->entries.size(); ++i) {
        FUZZ_CHECK(gpl->entries[i].color == reading->entries[i].color);
        FUZZ_CHECK(ase->entries[i].color == reading->entries[i].color);
        FUZZ_CHECK(gpl->entries[i].name.find_first_of("\r\n") == std::string::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto either = ReadPalette(bytes);
    CheckReading(either);
    const auto gpl = ReadGpl(bytes);
    const auto ase = ReadAse(bytes);
    CheckReading(gpl);
    CheckReading(ase);
    // Content decides, the same way for the reader of either and the two readers.
    FUZZ_CHECK(!(gpl && ase));
    FUZZ_CHECK(LooksLikeAse(bytes) ? bool(either) == bool(ase) : bool(either) == bool(gpl));
    // Swatch names come from UTF-16 as valid UTF-8 and survive the writer unless they are cut
    // (at 1024 UTF-16 units; no name of 1024 bytes or fewer is).
    if (ase) {
        const auto back = ReadAse(WriteAse(ase->entries));
        for (std::size_t i = 0; i < ase->entries.size(); ++i) {
            if (ase->entries[i].name.size() <= 1024)
                FUZZ_CHECK(back->entries[i].name == ase->entries[i].name);
        }
    }
    return 0;
}
