#include "longcolor.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace colour {

namespace {

constexpr double TwoTo31 = 2147483648.0;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

int HexDigitValue(char32_t c)
{
    if (IsDigit(c))
        return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    return -1;
}

// A character already known to be one of the ASCII characters of a number.
char Ascii(char32_t c) { return static_cast<char>(c); }

// A decimal number as read from a text: the mantissa as std::from_chars takes it (sign, digits,
// point), the exponent written after it, and the decimal magnitude of the leading significant
// digit, which tells whether a number out of a double's range is huge or tiny.
struct DecimalNumber {
    std::string mantissa;
    bool anyDigit = false;
    bool seenSignificant = false;
    long long magnitude = 0;
    long long exponent = 0;
};

void ReadSign(TextView s, std::size_t &i, DecimalNumber &number)
{
    if (i >= s.size() || (s[i] != U'+' && s[i] != U'-'))
        return;
    if (s[i] == U'-')
        number.mantissa += '-';
    ++i;
}

void ReadIntegerDigits(TextView s, std::size_t &i, DecimalNumber &number)
{
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        if (s[i] != U'0' || number.seenSignificant) {
            number.seenSignificant = true;
            ++number.magnitude;
        }
        number.mantissa += Ascii(s[i]);
        number.anyDigit = true;
    }
}

void ReadFraction(TextView s, std::size_t &i, DecimalNumber &number)
{
    if (i >= s.size() || s[i] != U'.')
        return;
    number.mantissa += Ascii(s[i++]);
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        if (!number.seenSignificant) {
            if (s[i] == U'0')
                --number.magnitude;
            else
                number.seenSignificant = true;
        }
        number.mantissa += Ascii(s[i]);
        number.anyDigit = true;
    }
}

// An exponent (E or D, optional sign, digits) is read only when digits follow; otherwise `i`
// stays before the letter, which then ends the number.
void ReadExponent(TextView s, std::size_t &i, DecimalNumber &number)
{
    if (i >= s.size() || (s[i] != U'E' && s[i] != U'e' && s[i] != U'D' && s[i] != U'd'))
        return;
    std::size_t j = i + 1;
    bool negative = false;
    if (j < s.size() && (s[j] == U'+' || s[j] == U'-'))
        negative = s[j++] == U'-';
    if (j >= s.size() || !IsDigit(s[j]))
        return;
    long long exponent = 0;
    for (; j < s.size() && IsDigit(s[j]); ++j) {
        if (exponent < 1'000'000) // far beyond any double; stops the count from overflowing
            exponent = exponent * 10 + static_cast<long long>(s[j] - U'0');
    }
    number.exponent = negative ? -exponent : exponent;
    i = j;
}

// The number's value; out of a double's range it is infinite or zero, with its sign.
double ValueOf(const DecimalNumber &number)
{
    const std::string text = number.mantissa + 'e' + std::to_string(number.exponent);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        const bool negative = number.mantissa.front() == '-';
        const double extreme = (number.magnitude + number.exponent > 0) ? HUGE_VAL : 0.0;
        return negative ? -extreme : extreme;
    }
    if (ec != std::errc() || end != text.data() + text.size())
        return 0.0; // cannot happen: the text was built to the number syntax
    return value;
}

// Reads a decimal number (sign, digits, fraction, exponent E or D) starting at `pos` and moves
// `pos` past it. Returns nothing when there are no mantissa digits.
std::optional<double> ScanDecimal(TextView s, std::size_t &pos)
{
    std::size_t i = pos;
    DecimalNumber number;
    ReadSign(s, i, number);
    ReadIntegerDigits(s, i, number);
    ReadFraction(s, i, number);
    if (!number.anyDigit)
        return std::nullopt;
    ReadExponent(s, i, number);
    pos = i;
    return ValueOf(number);
}

// The running sum of a text read in parts: sum + value * 2^shift, rounded half to even. A
// shift beyond 1600 bits is held there; it already takes any non-zero value out of range.
core::Result<std::int32_t> AddWeighted(std::int32_t sum, double value, std::size_t shift)
{
    if (value == 0.0)
        return sum; // adds nothing, and 0 * 2^shift must not meet an infinite 2^shift
    return RoundToInt32(sum + value * std::ldexp(1.0, static_cast<int>(std::min<std::size_t>(shift, 1600))));
}

} // namespace

core::Result<std::int32_t> RoundToInt32(double value)
{
    if (!std::isfinite(value))
        return core::Failure::Overflow;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        rounded = floor + 1.0;
    if (rounded < -TwoTo31 || rounded >= TwoTo31)
        return core::Failure::Overflow;
    return static_cast<std::int32_t>(rounded);
}

std::string DecimalText(LongColor color) { return std::to_string(color); }

std::string HexText(LongColor color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

std::string RgbText(LongColor color)
{
    return std::to_string(RedOf(color)) + ',' + std::to_string(GreenOf(color)) + ','
        + std::to_string(BlueOf(color));
}

core::Result<std::int32_t> HexToLong(TextView text)
{
    const std::size_t n = text.size();
    if (n > 255)
        return 0;
    std::int32_t sum = 0;
    for (std::size_t p = n; p >= 1; --p) {
        const int digit = HexDigitValue(text[p - 1]);
        if (digit < 0)
            return 0;
        const double next = sum + digit * std::ldexp(1.0, static_cast<int>(4 * (n - p)));
        if (next >= TwoTo31)
            return core::Failure::Overflow;
        sum = static_cast<std::int32_t>(next);
    }
    return sum;
}

core::Result<LongColor> HexToColor(TextView text)
{
    if (!text.empty() && text.front() == U'#')
        text.remove_prefix(1);
    std::int32_t sum = 0;
    for (std::size_t start = 0, k = 0; start < text.size(); start += 2, ++k) {
        const auto pair = HexToLong(text.substr(start, 2));
        if (!pair)
            return pair.error();
        const auto next = AddWeighted(sum, *pair, 8 * k);
        if (!next)
            return next.error();
        sum = *next;
    }
    return sum;
}

core::Result<LongColor> RgbTextToColor(TextView text)
{
    std::int32_t sum = 0;
    if (text.empty())
        return sum;
    std::size_t k = 0;
    for (std::size_t start = 0;; ++k) {
        const std::size_t comma = text.find(U',', start);
        const TextView part = text.substr(start, comma == TextView::npos ? TextView::npos : comma - start);
        const auto next = AddWeighted(sum, LeadingNumber(part), 8 * k);
        if (!next)
            return next.error();
        sum = *next;
        if (comma == TextView::npos)
            break;
        start = comma + 1;
    }
    return sum;
}

core::Result<LongColor> InvertColor(LongColor color)
{
    const auto bytes = LongToBytes(color, 3);
    if (!bytes)
        return bytes.error();
    return Compose(255 - (*bytes)[0], 255 - (*bytes)[1], 255 - (*bytes)[2]);
}

core::Result<Bytes> LongToBytes(std::int32_t value, int count)
{
    if (count < 0)
        return core::Failure::Subscript;
    Bytes bytes(static_cast<std::size_t>(count), 0);
    std::int64_t rest = value;
    for (int i = count; i >= 1; --i) {
        if (i > 4)
            continue; // no 32-bit value reaches these bytes; they stay 0
        const std::int64_t weight = std::int64_t{1} << (8 * (i - 1));
        const std::int64_t quotient = rest / weight; // truncates towards zero
        if (quotient < 0 || quotient > 255)
            return core::Failure::Overflow;
        bytes[static_cast<std::size_t>(i - 1)] = static_cast<std::uint8_t>(quotient);
        rest -= quotient * weight;
    }
    if (rest != 0) // no bytes at all, and the value was not 0
        return core::Failure::Overflow;
    return bytes;
}

Text Condense(TextView text)
{
    Text condensed;
    condensed.reserve(text.size());
    for (const char32_t c : text)
        if (c != U' ')
            condensed += c;
    return condensed;
}

double LeadingNumber(TextView text)
{
    Text compact;
    compact.reserve(text.size());
    for (const char32_t c : text)
        if (c != U' ' && c != U'\t' && c != U'\n')
            compact += c;
    std::size_t pos = 0;
    return ScanDecimal(compact, pos).value_or(0.0);
}

core::Result<std::int32_t> StrictInteger(TextView text)
{
    const std::size_t first = text.find_first_not_of(U' ');
    if (first == TextView::npos)
        return core::Failure::NotANumber;
    const std::size_t last = text.find_last_not_of(U' ');
    const TextView number = text.substr(first, last - first + 1);
    std::size_t pos = 0;
    const auto value = ScanDecimal(number, pos);
    if (!value || pos != number.size())
        return core::Failure::NotANumber;
    return RoundToInt32(*value);
}

} // namespace colour
