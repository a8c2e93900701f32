#pragma once

#include "longcolor.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace colour {

inline constexpr int SlotCount = 11;

// "Slot 1" for the first slot (index 0) … "Slot 11".
std::string SlotName(int index);

// One colour of a palette file, its name in UTF-8 (may be empty).
struct PaletteEntry {
    LongColor color = Black;
    std::string name;
    bool operator==(const PaletteEntry &) const = default;
};

// What a palette file gave: its colours in file order, the palette's own name where it has one,
// and sentences about what was converted or skipped on the way.
struct PaletteReading {
    std::vector<PaletteEntry> entries;
    std::string title;
    std::vector<std::string> notes;
};

// A reading, or the reason (one sentence) why the file cannot be read.
using PaletteResult = core::Result<PaletteReading, std::string>;

enum class PaletteFormat { Gpl, Ase, Css };

// "gpl", "ase" or "css" as the command line names them; nothing for any other text.
std::optional<PaletteFormat> PaletteFormatNamed(std::string_view name);

// Files larger than this are refused unread; callers read at most this plus one byte.
inline constexpr std::size_t MaxPaletteFileSize = 4 * 1024 * 1024;

// Slots written as a file, named "Slot 1" …; `title` names the palette where the format can.
std::string WritePalette(PaletteFormat format, std::span<const LongColor> slotColors, std::string_view title);

// GIMP palette: "GIMP Palette", "Name:", "Columns:", then "R G B<TAB>name" lines.
std::string WriteGpl(std::span<const PaletteEntry> entries, std::string_view title);
// Adobe Swatch Exchange 1.0: RGB swatches as big-endian 32-bit floats, names in UTF-16.
std::string WriteAse(std::span<const PaletteEntry> entries);
// CSS custom properties: ":root {", "  --slot-1: #rrggbb;" …, "}".
std::string WriteCssProperties(std::span<const LongColor> colors);

// A GIMP palette as GIMP, Inkscape and Krita write it: comments, blank lines, any spacing,
// names with spaces, CRLF or LF. Lines that are no colour are skipped with a note.
PaletteResult ReadGpl(std::string_view bytes);
// An Adobe Swatch Exchange 1.x file: RGB and grey swatches; CMYK converted without colour
// management (with a note); group markers skipped; Lab and other models skipped with a note.
PaletteResult ReadAse(std::string_view bytes);
// Whether the bytes start as the two formats do: "ASEF"; "GIMP Palette" on the first line that
// is not blank (after an optional UTF-8 byte order mark).
bool LooksLikeAse(std::string_view bytes);
bool LooksLikeGpl(std::string_view bytes);
// Either of the two, told apart by content. A file without any colour cannot be read.
PaletteResult ReadPalette(std::string_view bytes);

// The slots after an import: the file's first colours in slots 1, 2, …, the others as they
// were; `notes` are the reading's notes followed by what happened to the slots.
struct SlotImport {
    std::array<LongColor, SlotCount> slotColors{};
    int stored = 0;
    std::vector<std::string> notes;
};
SlotImport ImportIntoSlots(const PaletteReading &reading, const std::array<LongColor, SlotCount> &current);

} // namespace colour
