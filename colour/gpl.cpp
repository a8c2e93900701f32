/*
 * Reads and writes GIMP palette text. ReadGpl checks the size limit and the header through
 * LooksLikeGpl, then walks the lines with TakeLine. Blank lines, comments and Columns lines are
 * passed over, a Name line sets the title, and every other line is tried as a colour by ColourLine
 * and TakeChannel. Lines that fail are counted into one note, and clamped values into another.
 * WriteGpl writes the header and then one "R G B<TAB>name" line per entry, with the title and
 * names put on one line by OneLine.
 */
#include "palettefile.h"

#include "trim.h"

#include <algorithm>
#include <cstdio>

namespace colour {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) { return TrimmedBy(text, IsBlank); }

// A name or title on one line: line breaks become spaces.
std::string OneLine(std::string_view text)
{
    std::string line(Trimmed(text));
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

// One whole decimal number at the front of `text`, optionally signed, clamped to 0 to 255
// (`clamped` says so); nothing when there are no digits.
std::optional<int> TakeChannel(std::string_view &text, bool &clamped)
{
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative || (i < text.size() && text[i] == '+'))
        ++i;
    const std::size_t digitsStart = i;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1000L);
    if (i == digitsStart)
        return std::nullopt;
    text.remove_prefix(i);
    // "-0" reads as 0 without raising clamped; only a negative non-zero value counts as clamped.
    if (negative && value > 0) {
        clamped = true;
        return 0;
    }
    if (value > 255) {
        clamped = true;
        return 255;
    }
    return int(value);
}

// "R G B" with an optional name after blanks; nothing when the line is no colour.
std::optional<PaletteEntry> ColourLine(std::string_view line, bool &clamped)
{
    std::array<int, 3> channels{};
    bool lineClamped = false;
    for (int &channel : channels) {
        line = Trimmed(line);
        const auto value = TakeChannel(line, lineClamped);
        // A channel must end at a blank or at the end of the line, so "12,34" or "12a" makes the
        // whole line no colour.
        if (!value || (!line.empty() && !IsBlank(line.front())))
            return std::nullopt;
        channel = *value;
    }
    // Clamping is reported only for a line that turned out to be a colour; out-of-range values on
    // a rejected line leave no note.
    clamped = clamped || lineClamped;
    return PaletteEntry{Compose(channels[0], channels[1], channels[2]), std::string(Trimmed(line))};
}

// The next line of `bytes`, trimmed, and the rest after it; a line ends at LF, CR LF or a
// lone CR.
std::string_view TakeLine(std::string_view &bytes)
{
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::string_view line = Trimmed(bytes.substr(0, end));
    std::size_t next = end;
    if (next < bytes.size())
        next += (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
    bytes.remove_prefix(next);
    return line;
}

std::string_view WithoutByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
}

} // namespace

bool LooksLikeGpl(std::string_view bytes)
{
    bytes = WithoutByteOrderMark(bytes);
    while (!bytes.empty()) {
        // Only the first non-blank line decides. Blank lines before it are passed over, and the
        // trimmed line must match the header exactly.
        const std::string_view line = TakeLine(bytes);
        if (!line.empty())
            return line == "GIMP Palette";
    }
    return false;
}

std::string WriteGpl(std::span<const PaletteEntry> entries, std::string_view title)
{
    std::string text = "GIMP Palette\nName: " + OneLine(title) + "\nColumns: "
        + std::to_string(std::clamp<std::size_t>(entries.size(), 1, 16)) + "\n#\n";
    for (const PaletteEntry &entry : entries) {
        // Three channels of 0 to 255 in "%3d %3d %3d\t" take at most 12 characters plus the
        // terminator, within 16.
        char numbers[16];
        std::snprintf(numbers, sizeof numbers, "%3d %3d %3d\t", RedOf(entry.color), GreenOf(entry.color),
            BlueOf(entry.color));
        text += numbers + OneLine(entry.name) + "\n";
    }
    return text;
}

PaletteResult ReadGpl(std::string_view bytes)
{
    // The size is checked before any scanning, so an oversized file is never walked line by line.
    if (bytes.size() > MaxPaletteFileSize)
        return std::string("The file is larger than 4 MiB, too large for a palette.");
    if (!LooksLikeGpl(bytes))
        return std::string("The file is not a GIMP palette: its first line is not \"GIMP Palette\".");
    bytes = WithoutByteOrderMark(bytes);

    PaletteReading reading;
    bool header = false;
    bool clamped = false;
    std::size_t skipped = 0;
    std::size_t firstSkipped = 0;
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        const std::string_view line = TakeLine(bytes);
        ++lineNumber;

        if (line.empty())
            continue;
        if (!header) {
            // The first non-empty line is the header that LooksLikeGpl already matched, so it is
            // consumed unchecked.
            header = true; // "GIMP Palette", as LooksLikeGpl saw
        } else if (line.front() == '#') {
            continue;
        } else if (line.starts_with("Name:")) {
            // Each Name line replaces the title, so the last one wins.
            reading.title = std::string(Trimmed(line.substr(5)));
        } else if (line.starts_with("Columns:")) {
            continue;
        } else if (auto entry = ColourLine(line, clamped)) {
            reading.entries.push_back(std::move(*entry));
        } else if (skipped++ == 0) {
            firstSkipped = lineNumber;
        }
    }
    if (reading.entries.empty())
        return std::string("The palette holds no colours.");
    if (skipped > 0) {
        reading.notes.push_back(skipped == 1
                ? "Line " + std::to_string(firstSkipped) + " is not a colour and was skipped."
                : std::to_string(skipped) + " lines that are not colours were skipped, the first on line "
                    + std::to_string(firstSkipped) + ".");
    }
    if (clamped)
        reading.notes.push_back("Values outside 0 to 255 were taken as 0 or 255.");
    return reading;
}

} // namespace colour
