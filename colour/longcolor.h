#pragma once

#include "core/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace colour {

// A colour as one number: red + 256 * green + 65536 * blue (0x00BBGGRR). Valid colours are
// 0 to 16777215; a negative value, -1 in particular, means "no colour".
using LongColor = std::int32_t;

inline constexpr LongColor White = 0xFFFFFF;
inline constexpr LongColor Black = 0;
inline constexpr LongColor NoColor = -1;

// Whether a value is a colour, 0 to 16777215; anything else is no colour.
constexpr bool IsColor(LongColor value) { return value >= Black && value <= White; }

// A text as typed or pasted, one element per character (Unicode code point), so that texts
// read in pairs or parts are cut between characters whatever the characters are.
using Text = std::u32string;
using TextView = std::u32string_view;

// Little-endian bytes of a number: bytes[0] is the least significant byte.
using Bytes = std::vector<std::uint8_t>;

constexpr LongColor Compose(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}
constexpr int RedOf(LongColor c) { return c & 0xFF; }
constexpr int GreenOf(LongColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(LongColor c) { return (c >> 16) & 0xFF; }

// The three text forms of a colour 0 to 16777215: "33023", "#FF8000", "255,128,0".
std::string DecimalText(LongColor color);
std::string HexText(LongColor color);
std::string RgbText(LongColor color);

// "#RRGGBB" (the "#" optional, any case) to a colour. The text is read in pairs of characters,
// red first; a pair that is not hexadecimal counts 0, an odd last character is a pair of its
// own, and a fourth pair counts * 16777216, so "#FFFFFF7F" is 2147483647 and "#00000080"
// overflows.
core::Result<LongColor> HexToColor(TextView text);

// "R,G,B" to a colour. Each part is read with LeadingNumber and weighted 256^k; nothing is
// clamped, so "300,0,0" is 300 and "-1,0,0" is -1. The running sum is rounded (half to even)
// after each part and overflows outside the 32-bit range.
core::Result<LongColor> RgbTextToColor(TextView text);

// A string of hexadecimal digits as a number; 0 for an empty string and for one longer than
// 255 characters. The digits are read from the last character back: a character that is no
// hexadecimal digit gives 0, unless the digits after it already overflow (eight or more can),
// so "G7FFFFFFF" is 0 and "G80000000" overflows.
core::Result<std::int32_t> HexToLong(TextView text);

// The complementary colour; fails for a value outside 0 to 16777215.
core::Result<LongColor> InvertColor(LongColor color);

// The lowest `count` bytes of `value`, least significant first. Fails with Overflow when the
// value is negative or needs more than `count` bytes.
core::Result<Bytes> LongToBytes(std::int32_t value, int count);

// The text without its space characters (tabs and everything else stay).
Text Condense(TextView text);

// The number at the start of a text, as the decimal field and the parts of an R,G,B text read
// it: spaces, tabs and line feeds anywhere are ignored; then an optional sign, digits, an
// optional "." with digits and an optional exponent (E or D, optional sign, digits) are read
// up to the first character that cannot continue the number. No digits give 0. The decimal
// point is always ".". Neither this nor StrictInteger knows the &H / &O prefixes or digit
// grouping: pasted text is read as plain decimal, and "1,000" is not a number here.
double LeadingNumber(TextView text);

// A whole text as one 32-bit integer: spaces around the number are allowed; the rest must be
// one decimal number (sign, digits, fraction, exponent as above); a fraction is rounded half
// to even. Fails with NotANumber for anything else and with Overflow outside the 32-bit range.
core::Result<std::int32_t> StrictInteger(TextView text);

// Rounds to the nearest integer, ties to even; fails for NaN and outside the 32-bit range.
core::Result<std::int32_t> RoundToInt32(double value);

} // namespace colour
