/*
 * Names the slots, writes them as a GIMP, Adobe swatch or CSS file, reads a palette by its content
 * and plans how a reading fills the slots. ReadPalette checks the size before it looks at the
 * content and tries ASE before GIMP. ImportIntoSlots returns the new slot colours and notes; it
 * stores nothing itself.
 */
#include "palettefile.h"

#include <algorithm>
#include <cctype>

namespace colour {

std::string SlotName(int index)
{
    // Index 0 gives "Slot 1"; the index is not checked against SlotCount.
    return "Slot " + std::to_string(index + 1);
}

std::optional<PaletteFormat> PaletteFormatNamed(std::string_view name)
{
    if (name == "gpl")
        return PaletteFormat::Gpl;
    if (name == "ase")
        return PaletteFormat::Ase;
    if (name == "css")
        return PaletteFormat::Css;
    return std::nullopt;
}

std::string WritePalette(PaletteFormat format, std::span<const LongColor> slotColors, std::string_view title)
{
    // CSS output carries neither names nor a title, so it goes straight from the colours.
    if (format == PaletteFormat::Css)
        return WriteCssProperties(slotColors);
    std::vector<PaletteEntry> entries;
    for (std::size_t i = 0; i < slotColors.size(); ++i)
        entries.push_back({slotColors[i], SlotName(int(i))});
    // Every format other than Css and Gpl is written as ASE.
    return format == PaletteFormat::Gpl ? WriteGpl(entries, title) : WriteAse(entries);
}

std::string WriteCssProperties(std::span<const LongColor> colors)
{
    std::string css = ":root {\n";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Masking with White keeps the low 24 bits, so NoColor (-1) is written as "#ffffff".
        // HexText gives upper case, which the next line lowers: "#FF8000" becomes "#ff8000".
        std::string hex = HexText(colors[i] & White);
        std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        css += "  --slot-" + std::to_string(i + 1) + ": " + hex + ";\n";
    }
    return css + "}\n";
}

PaletteResult ReadPalette(std::string_view bytes)
{
    if (bytes.size() > MaxPaletteFileSize)
        return std::string("The file is larger than 4 MiB, too large for a palette.");
    // A file that matches neither check gets the one-sentence refusal.
    if (LooksLikeAse(bytes))
        return ReadAse(bytes);
    if (LooksLikeGpl(bytes))
        return ReadGpl(bytes);
    return std::string("The file is neither a GIMP palette nor an Adobe swatch exchange file.");
}

SlotImport ImportIntoSlots(const PaletteReading &reading, const std::array<LongColor, SlotCount> &current)
{
    SlotImport import;
    import.slotColors = current;
    import.stored = int(std::min<std::size_t>(reading.entries.size(), SlotCount));
    for (int i = 0; i < import.stored; ++i)
        import.slotColors[std::size_t(i)] = reading.entries[std::size_t(i)].color & White;
    import.notes = reading.notes;
    const std::size_t count = reading.entries.size();
    // Exactly 10 entries get the singular note about slot 11. From 1 to 9 entries the note gives a
    // range, so 4 gives "slots 5 to 11". For 0 entries, and for exactly 11, no note is added.
    if (count > SlotCount) {
        import.notes.push_back("The file holds " + std::to_string(count) + " colours; the first "
            + std::to_string(SlotCount) + " were stored.");
    } else if (count == SlotCount - 1) {
        import.notes.push_back("The file holds " + std::to_string(count) + " colours; slot "
            + std::to_string(SlotCount) + " keeps its colour.");
    } else if (count > 0 && count < SlotCount) {
        import.notes.push_back("The file holds " + std::to_string(count) + (count == 1 ? " colour" : " colours")
            + "; slots " + std::to_string(count + 1) + " to " + std::to_string(SlotCount) + " keep their colours.");
    }
    return import;
}

} // namespace colour
