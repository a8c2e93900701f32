/*
 * Reads and writes Adobe swatch exchange palettes, which are big-endian: a header of "ASEF", a
 * major and minor version and a block count, then blocks that each hold a 16-bit type, a 32-bit
 * length and that many bytes. WriteAse writes one RGB colour block per entry, with the UTF-8 name
 * turned into NUL-terminated UTF-16. ReadAse walks the blocks with a Cursor, which refuses any
 * take past the end, and hands each swatch block to ColourEntry. Swatches that are converted or
 * skipped are tallied in Counts and become the reading's notes, and every failure comes back as a
 * message instead of a palette.
 */
#include "palettefile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace colour {

namespace {

// Compared with each block's 16-bit type in ReadAse; group blocks are only counted, and a block of
// any other unknown type is skipped.
constexpr std::uint16_t ColourBlock = 0x0001;
constexpr std::uint16_t GroupStart = 0xC001;
constexpr std::uint16_t GroupEnd = 0xC002;
constexpr std::uint16_t NormalColour = 2;
// Longer names are cut when written; Adobe's tools keep names far shorter.
constexpr std::size_t MaxNameUnits = 1024;

// Writes the low 16 bits high byte first and drops any higher bits, so 0x12345 gives the bytes 23
// 45.
void PutU16(std::string &out, std::uint32_t value)
{
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

void PutU32(std::string &out, std::uint32_t value)
{
    PutU16(out, value >> 16);
    PutU16(out, value & 0xFFFF);
}

// UTF-8 to UTF-16 code units; a byte that starts no valid sequence becomes U+FFFD.
std::u16string Utf16(std::string_view text)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = std::uint8_t(text[i]);
        // The lead byte fixes the sequence length. 0 marks a byte that can lead no sequence (0x80
        // to 0xC1, or above 0xF4), and such a byte then fails `valid`.
        int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
            : lead >= 0xF0 && lead <= 0xF4                          ? 4
                                                                    : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // A sequence that would run past the end of the text is invalid before any of its bytes
        // are read.
        bool valid = length > 0 && i + std::size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = std::uint8_t(text[i + std::size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point each length may encode, which rejects overlong forms: E0 80 80
        // decodes to 0, below 0x800, so it becomes U+FFFD, as do surrogates and anything above
        // U+10FFFF.
        static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= Least[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        // Only the lead byte is consumed on failure, so decoding resumes at the next byte; a
        // cut-off E2 82 at the end gives two U+FFFD.
        if (!valid) {
            c = 0xFFFD;
            length = 1;
        }
        // U+1F600 minus 0x10000 is 0xF600, which gives the pair 0xD83D (0xD800 + 0x3D) and 0xDE00
        // (0xDC00 + 0x200).
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += std::size_t(length);
    }
    return out;
}

void PutUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Big-endian values taken from the front of a block; every take checks what is left first.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t left() const { return m_bytes.size(); }
    // Reads count bytes as one big-endian number and takes nothing when too few are left; callers
    // ask for 2 or 4, since more than four bytes would shift out of 32 bits.
    std::optional<std::uint32_t> take(std::size_t count)
    {
        if (count > m_bytes.size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value = (value << 8) | std::uint8_t(m_bytes[i]);
        m_bytes.remove_prefix(count);
        return value;
    }
    // The view points into the bytes the Cursor was built on, so it is only good while they live.
    std::optional<std::string_view> takeBytes(std::size_t count)
    {
        if (count > m_bytes.size())
            return std::nullopt;
        const std::string_view taken = m_bytes.substr(0, count);
        m_bytes.remove_prefix(count);
        return taken;
    }

private:
    std::string_view m_bytes;
};

// A name of `units` UTF-16 code units, the last of them the terminating NUL; invalid
// surrogates become U+FFFD.
std::optional<std::string> TakeName(Cursor &cursor)
{
    // Checking the count against the bytes left means the unchecked takes in the loop always find
    // two bytes.
    const auto units = cursor.take(2);
    if (!units || *units > cursor.left() / 2)
        return std::nullopt;
    std::string name;
    for (std::uint32_t i = 0; i < *units; ++i) {
        char32_t c = *cursor.take(2);
        // A high surrogate pairs with the next unit. When that unit is not a low surrogate, both
        // become one U+FFFD. A high surrogate in the last place, or a lone low one, becomes U+FFFD
        // by itself.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < *units) {
            const auto low = *cursor.take(2);
            ++i;
            c = low >= 0xDC00 && low <= 0xDFFF ? 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // Only a NUL in the last unit ends the name, and earlier NULs are kept. A count of 3 with
        // 0x0041 0x0042 0x0000 gives "AB".
        if (c == 0 && i + 1 == *units)
            break;
        PutUtf8(name, c);
    }
    return name;
}

std::optional<float> TakeFloat(Cursor &cursor)
{
    const auto bits = cursor.take(4);
    if (!bits)
        return std::nullopt;
    return std::bit_cast<float>(*bits);
}

// Clamps first and then rounds half away from zero: 0.5 gives 127.5 and so 128.
int Channel(double value)
{
    return int(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

struct Counts {
    std::size_t cmyk = 0;
    std::size_t lab = 0;
    std::size_t unknownModel = 0;
    std::size_t groups = 0;
    std::size_t unknownBlocks = 0;
    bool outOfRange = false;
};

std::string Numbered(std::size_t count, std::string_view what)
{
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

// One swatch block: nothing when it is damaged, an entry without colour (NoColor) when its
// colour model is skipped.
std::optional<PaletteEntry> ColourEntry(Cursor block, Counts &counts)
{
    // The block Cursor is a copy over this body alone, so a name or values that run past the
    // block's length fail here instead of reading the next block; bytes after the last value are
    // left unread.
    auto name = TakeName(block);
    const auto model = block.takeBytes(4);
    if (!name || !model)
        return std::nullopt;
    // Models compare as four bytes, trailing blank included. "LAB " is checked apart so that it is
    // counted as Lab and not as unknown.
    const std::size_t components = *model == "RGB " ? 3 : *model == "CMYK" ? 4 : *model == "Gray" ? 1 : 0;
    if (*model == "LAB ") {
        ++counts.lab;
        return PaletteEntry{NoColor, std::move(*name)};
    }
    if (components == 0) {
        ++counts.unknownModel;
        return PaletteEntry{NoColor, std::move(*name)};
    }
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < components; ++i) {
        const auto value = TakeFloat(block);
        // A NaN value marks the whole block as damaged; values outside 0 to 1, infinities
        // included, are clamped and only raise the note flag.
        if (!value || std::isnan(*value))
            return std::nullopt;
        counts.outOfRange = counts.outOfRange || *value < 0.0f || *value > 1.0f;
        values[i] = std::clamp(double(*value), 0.0, 1.0);
    }
    LongColor color = Black;
    if (components == 3) {
        color = Compose(Channel(values[0]), Channel(values[1]), Channel(values[2]));
    } else if (components == 1) {
        const int grey = Channel(values[0]);
        color = Compose(grey, grey, grey);
    } else {
        ++counts.cmyk;
        const double k = 1.0 - values[3];
        color = Compose(Channel((1.0 - values[0]) * k), Channel((1.0 - values[1]) * k), Channel((1.0 - values[2]) * k));
    }
    return PaletteEntry{color, std::move(*name)};
}

} // namespace

bool LooksLikeAse(std::string_view bytes)
{
    return bytes.starts_with("ASEF");
}

std::string WriteAse(std::span<const PaletteEntry> entries)
{
    // Version 1.0 and a block count equal to the entry count, because one colour block and no
    // groups are written per entry.
    std::string out = "ASEF";
    PutU16(out, 1);
    PutU16(out, 0);
    PutU32(out, std::uint32_t(entries.size()));
    for (const PaletteEntry &entry : entries) {
        std::u16string name = Utf16(entry.name);
        // When the cut would end on a high surrogate, one unit fewer is kept so that no pair is
        // split; with the NUL added, a name has at most MaxNameUnits + 1 units.
        if (name.size() > MaxNameUnits)
            name.resize(name[MaxNameUnits - 1] >= 0xD800 && name[MaxNameUnits - 1] <= 0xDBFF ? MaxNameUnits - 1 : MaxNameUnits);
        name += u'\0';
        PutU16(out, ColourBlock);
        // The unit count (2), the units, the model (4), three floats (12) and the closing 16-bit
        // value (2): "Red" with its NUL is 4 units, so 28.
        PutU32(out, std::uint32_t(2 + 2 * name.size() + 4 + 3 * 4 + 2));
        PutU16(out, std::uint32_t(name.size()));
        for (const char16_t unit : name)
            PutU16(out, unit);
        out += "RGB ";
        // Each channel is stored as channel / 255 in a float, which the reader's Channel
        // multiplies back and rounds to the same channel.
        for (const int channel : {RedOf(entry.color), GreenOf(entry.color), BlueOf(entry.color)})
            PutU32(out, std::bit_cast<std::uint32_t>(float(channel) / 255.0f));
        PutU16(out, NormalColour);
    }
    return out;
}

PaletteResult ReadAse(std::string_view bytes)
{
    if (bytes.size() > MaxPaletteFileSize)
        return std::string("The file is larger than 4 MiB, too large for a palette.");
    Cursor file(bytes);
    const auto magic = file.takeBytes(4);
    const auto major = file.take(2);
    const auto minor = file.take(2);
    const auto blockCount = file.take(4);
    // The takes go in order, and once one fails all later ones fail too, so a present block count
    // means that major and minor are present.
    if (!magic || *magic != "ASEF")
        return std::string("The file is not an Adobe swatch exchange file.");
    if (!blockCount)
        return std::string("The file is cut short in its header.");
    if (*major != 1) {
        return "Adobe swatch exchange version " + std::to_string(*major) + "." + std::to_string(*minor)
            + " cannot be read; version 1 can.";
    }

    PaletteReading reading;
    Counts counts;
    // Blocks are numbered from 1 for the messages. A count larger than the file holds stops at the
    // first missing block, since each pass either consumes at least six bytes or returns.
    for (std::uint32_t index = 1; index <= *blockCount; ++index) {
        const auto type = file.take(2);
        const auto length = file.take(4);
        const auto body = length ? file.takeBytes(*length) : std::nullopt;
        // A present body implies a present type. "runs past its end" means the type was read but
        // the length or body was not; "is missing" means not even the type was there.
        if (!body) {
            return "The file is cut short: block " + std::to_string(index) + " of " + std::to_string(*blockCount)
                + (type ? " runs past its end." : " is missing.");
        }
        // Only group starts are counted; the swatches inside groups go into the same flat list.
        if (*type == GroupStart || *type == GroupEnd) {
            counts.groups += *type == GroupStart;
            continue;
        }
        if (*type != ColourBlock) {
            ++counts.unknownBlocks;
            continue;
        }
        auto entry = ColourEntry(Cursor(*body), counts);
        if (!entry)
            return "The file is damaged: swatch block " + std::to_string(index) + " does not hold a whole colour.";
        // Skipped models come back as NoColor and are left out here, so they show only in the
        // notes.
        if (entry->color != NoColor)
            reading.entries.push_back(std::move(*entry));
    }
    if (counts.cmyk > 0) {
        reading.notes.push_back(Numbered(counts.cmyk, "CMYK colour")
            + " converted to RGB without colour management; they may look different in print.");
    }
    if (counts.lab > 0)
        reading.notes.push_back(Numbered(counts.lab, "Lab colour") + " skipped.");
    if (counts.unknownModel > 0)
        reading.notes.push_back(Numbered(counts.unknownModel, "colour") + " of an unknown colour model skipped.");
    if (counts.groups > 0)
        reading.notes.push_back("The colours of " + Numbered(counts.groups, "group") + " are read as one list.");
    if (counts.unknownBlocks > 0)
        reading.notes.push_back(Numbered(counts.unknownBlocks, "block") + " of an unknown kind skipped.");
    if (counts.outOfRange)
        reading.notes.push_back("Values outside 0 to 1 were taken as 0 or 1.");
    // Also reached when the block count is 0.
    if (reading.entries.empty())
        return std::string("The file holds no RGB, grey or CMYK colours.");
    return reading;
}

} // namespace colour
