// Every text reading of the colour core on any text: HexToLong, HexToColor, RgbTextToColor,
// LeadingNumber, StrictInteger and Condense, each checked against what it promises.
#include "fuzzcheck.h"

#include "colour/longcolor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

using namespace colour;

namespace {

constexpr std::int64_t TwoTo31 = std::int64_t{1} << 31;

bool IsHexDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
}

int HexValue(char32_t c)
{
    if (c <= U'9')
        return int(c - U'0');
    return int((c | 0x20) - U'a') + 10;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n'; }

// HexToLong as its promise reads, in 64-bit arithmetic: nothing (overflow) or the value.
std::optional<std::int32_t> ExpectedHexToLong(TextView text)
{
    if (text.empty() || text.size() > 255)
        return 0;
    std::int64_t sum = 0;
    for (std::size_t place = 0; place < text.size(); ++place) {
        const char32_t c = text[text.size() - 1 - place];
        if (!IsHexDigit(c))
            return 0;
        const int digit = HexValue(c);
        if (digit == 0)
            continue;
        if (place >= 8)
            return std::nullopt;
        sum += std::int64_t{digit} << (4 * place);
        if (sum >= TwoTo31)
            return std::nullopt;
    }
    return std::int32_t(sum);
}

// HexToColor: pairs after one "#", pair k weighted 256^k.
std::optional<std::int32_t> ExpectedHexToColor(TextView text)
{
    if (!text.empty() && text.front() == U'#')
        text.remove_prefix(1);
    std::int64_t sum = 0;
    for (std::size_t start = 0, k = 0; start < text.size(); start += 2, ++k) {
        const std::int32_t pair = *ExpectedHexToLong(text.substr(start, 2));
        if (pair == 0)
            continue;
        if (k >= 4)
            return std::nullopt;
        sum += std::int64_t{pair} << (8 * k);
        if (sum >= TwoTo31)
            return std::nullopt;
    }
    return std::int32_t(sum);
}

std::optional<std::int32_t> Optional(const core::Result<std::int32_t> &result)
{
    return result ? std::optional<std::int32_t>(*result) : std::nullopt;
}

Text WithoutBlanks(TextView text)
{
    Text out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char32_t c) { return !IsBlank(c); });
    return out;
}

// The plain decimal syntax LeadingNumber reads, in ASCII with the exponent as "e", when the
// whole text is one such number; nothing otherwise.
std::optional<std::string> PlainDecimal(TextView text)
{
    std::string ascii;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == U'+' || text[i] == U'-'))
        ascii += char(text[i++]);
    bool digits = false;
    for (; i < text.size() && text[i] >= U'0' && text[i] <= U'9'; ++i, digits = true)
        ascii += char(text[i]);
    if (i < text.size() && text[i] == U'.') {
        ascii += char(text[i++]);
        for (; i < text.size() && text[i] >= U'0' && text[i] <= U'9'; ++i, digits = true)
            ascii += char(text[i]);
    }
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == U'e' || text[i] == U'E' || text[i] == U'd' || text[i] == U'D')) {
        ascii += 'e';
        ++i;
        if (i < text.size() && (text[i] == U'+' || text[i] == U'-'))
            ascii += char(text[i++]);
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= U'0' && text[i] <= U'9'; ++i, exponentDigits = true)
            ascii += char(text[i]);
        if (!exponentDigits)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    return ascii;
}

void CheckHexReadings(TextView text)
{
    FUZZ_CHECK(Optional(HexToLong(text)) == ExpectedHexToLong(text));
    const auto color = HexToColor(text);
    FUZZ_CHECK(Optional(color) == ExpectedHexToColor(text));
    if (color)
        FUZZ_CHECK(*color >= 0);
    else
        FUZZ_CHECK(color.error() == core::Failure::Overflow);
}

void CheckLeadingNumber(TextView text)
{
    const double value = LeadingNumber(text);
    FUZZ_CHECK(!std::isnan(value));
    // Blanks anywhere are ignored, and whatever follows the number does not count.
    const Text compact = WithoutBlanks(text);
    FUZZ_CHECK(LeadingNumber(compact) == value);
    FUZZ_CHECK(LeadingNumber(Text(text) + U"x") == value);
    // A text that is one plain number reads as the C library reads it; tiny values below the
    // normal range may come out as 0.
    if (const auto plain = PlainDecimal(compact); plain && plain->size() < 400) {
        const double reference = std::strtod(plain->c_str(), nullptr);
        if (std::fabs(reference) >= DBL_MIN || reference == 0.0)
            FUZZ_CHECK(value == reference);
        else
            FUZZ_CHECK(value == reference || value == 0.0);
    }
}

void CheckStrictInteger(TextView text)
{
    const auto strict = StrictInteger(text);
    const std::size_t first = text.find_first_not_of(U' ');
    const std::size_t last = text.find_last_not_of(U' ');
    const bool isNumber = first != TextView::npos && PlainDecimal(text.substr(first, last - first + 1));
    if (!isNumber) {
        FUZZ_CHECK(!strict && strict.error() == core::Failure::NotANumber);
        return;
    }
    const auto rounded = RoundToInt32(LeadingNumber(text));
    FUZZ_CHECK(Optional(strict) == Optional(rounded));
    if (!strict)
        FUZZ_CHECK(strict.error() == core::Failure::Overflow);
}

void CheckRgbText(TextView text)
{
    const auto color = RgbTextToColor(text);
    // Blanks are ignored inside every part.
    FUZZ_CHECK(Optional(RgbTextToColor(WithoutBlanks(text))) == Optional(color));
    if (!color)
        FUZZ_CHECK(color.error() == core::Failure::Overflow);
    // A text of one part is that part's number, rounded.
    if (text.find(U',') == TextView::npos)
        FUZZ_CHECK(Optional(color) == Optional(RoundToInt32(LeadingNumber(text))));
}

void CheckCondense(TextView text)
{
    const Text condensed = Condense(text);
    Text expected;
    std::copy_if(text.begin(), text.end(), std::back_inserter(expected), [](char32_t c) { return c != U' '; });
    FUZZ_CHECK(condensed == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Text text = fuzz::DecodeUtf8(data, size);
    CheckHexReadings(text);
    CheckLeadingNumber(text);
    CheckStrictInteger(text);
    CheckRgbText(text);
    CheckCondense(text);
    return 0;
}
