// The colour core's number conversions on any values: RoundToInt32, the display forms and
// their round trips, InvertColor, LongToBytes, ReduceChannel and ReduceColor.
#include "fuzzcheck.h"

#include "colour/depth.h"
#include "colour/longcolor.h"

#include <cmath>
#include <optional>

using namespace colour;

namespace {

// Turns a Result into an optional, so a failed result compares unequal to any expected value in
// one check.
std::optional<std::int32_t> Optional(const core::Result<std::int32_t> &result)
{
    return result ? std::optional<std::int32_t>(*result) : std::nullopt;
}

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

void CheckRoundToInt32(double value)
{
    const auto rounded = RoundToInt32(value);
    // The default rounding mode rounds half to even, as promised.
    const double reference = std::nearbyint(value);
    // Out of range means the rounded value leaves int32, not the input, so -2147483648.4 still
    // fits.
    const bool fits = std::isfinite(value) && reference >= -2147483648.0 && reference <= 2147483647.0;
    FUZZ_CHECK(rounded.ok() == fits);
    if (!fits) {
        FUZZ_CHECK(rounded.error() == core::Failure::Overflow);
        return;
    }
    FUZZ_CHECK(double(*rounded) == reference);
    // Whichever way a tie goes, the result is never more than half away from the input.
    FUZZ_CHECK(std::fabs(double(*rounded) - value) <= 0.5);
}

void CheckDisplayForms(LongColor value)
{
    // Every 32-bit value reads back from its decimal text.
    FUZZ_CHECK(Optional(StrictInteger(fuzz::Widen(DecimalText(value)))) == value);
    // Masking with White keeps only the colour bits; a value of -1 becomes White itself.
    const LongColor color = value & White;
    const std::string hex = HexText(color);
    FUZZ_CHECK(hex.size() == 7 && hex[0] == '#');
    for (std::size_t i = 1; i < hex.size(); ++i)
        FUZZ_CHECK(IsUpperHex(hex[i]));
    FUZZ_CHECK(Optional(HexToColor(fuzz::Widen(hex))) == color);
    const std::string rgb = RgbText(color);
    FUZZ_CHECK(rgb.size() >= 5 && rgb.size() <= 11);
    FUZZ_CHECK(Optional(RgbTextToColor(fuzz::Widen(rgb))) == color);
    FUZZ_CHECK(Optional(StrictInteger(fuzz::Widen(DecimalText(color)))) == color);
}

void CheckInvertColor(LongColor value)
{
    const auto inverted = InvertColor(value);
    // Only values IsColor accepts can be inverted; the rest fail with Overflow.
    FUZZ_CHECK(inverted.ok() == IsColor(value));
    if (!inverted) {
        FUZZ_CHECK(inverted.error() == core::Failure::Overflow);
        return;
    }
    FUZZ_CHECK(*inverted == White - value);
    FUZZ_CHECK(Optional(InvertColor(*inverted)) == value);
}

void CheckLongToBytes(std::int32_t value, int count)
{
    const auto bytes = LongToBytes(value, count);
    if (count < 0) {
        FUZZ_CHECK(!bytes && bytes.error() == core::Failure::Subscript);
        return;
    }
    // Any non-negative value fits in four or more bytes; fewer bytes need value < 256^count, so
    // 65536 fails with a count of 2.
    const bool fits = value >= 0 && (count >= 4 || std::int64_t{value} < (std::int64_t{1} << (8 * count)));
    FUZZ_CHECK(bytes.ok() == fits);
    if (!fits) {
        FUZZ_CHECK(bytes.error() == core::Failure::Overflow);
        return;
    }
    FUZZ_CHECK(bytes->size() == std::size_t(count));
    std::int64_t back = 0;
    // Rebuilds the number from the last byte down, so the first byte must be the least
    // significant.
    for (int i = count - 1; i >= 0; --i)
        back = back * 256 + (*bytes)[std::size_t(i)];
    FUZZ_CHECK(back == value);
}

void CheckReduceChannel(int value, int step)
{
    const auto reduced = ReduceChannel(value, step);
    const bool valid = value >= 0 && value <= 255 && step >= 1;
    FUZZ_CHECK(reduced.ok() == valid);
    if (!valid) {
        FUZZ_CHECK(reduced.error() == core::Failure::Overflow);
        return;
    }
    const int r = *reduced;
    FUZZ_CHECK(r == 255 || r % step == 0);
    // Within one step of 255 the value counts one higher, so with step 2 the value 254 may reduce
    // to 254 or to 255.
    const int raised = value > 255 - step ? value + 1 : value;
    FUZZ_CHECK(r == 255 || (r <= raised && raised - r < step));
    // 255 stays 255, a reduced value stays put, and a larger value never reduces lower.
    FUZZ_CHECK(*ReduceChannel(255, step) == 255);
    FUZZ_CHECK(*ReduceChannel(r, step) == r);
    if (value < 255)
        FUZZ_CHECK(*ReduceChannel(value + 1, step) >= r);
}

void CheckReduceColor(LongColor color, int step)
{
    const LongColor reduced = ReduceColor(color, step);
    FUZZ_CHECK(IsColor(reduced));
    // A step below 1 leaves the colour as it is, masked to its colour bits.
    if (step < 1) {
        FUZZ_CHECK(reduced == (color & White));
        return;
    }
    FUZZ_CHECK(RedOf(reduced) == *ReduceChannel(RedOf(color), step));
    FUZZ_CHECK(GreenOf(reduced) == *ReduceChannel(GreenOf(color), step));
    FUZZ_CHECK(BlueOf(reduced) == *ReduceChannel(BlueOf(color), step));
    FUZZ_CHECK(ReduceColor(reduced, step) == reduced);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Reader input(data, size);
    // Fields are taken from the input in this order; all the checks below use only these five.
    const auto value = input.take<std::int32_t>();
    const auto count = input.take<std::int8_t>();
    const auto channel = input.take<std::int16_t>();
    const auto step = input.take<std::int16_t>();
    const auto number = input.take<double>();

    CheckRoundToInt32(number);
    // Adding 0.5 to an integer makes a tie, which half to even decides; 2.5 rounds to 2.
    CheckRoundToInt32(double(value) + 0.5);
    CheckDisplayForms(value);
    CheckInvertColor(value);
    // count % 10 ranges from -9 to 9, so negative counts check the Subscript failure too.
    CheckLongToBytes(value, count % 10);
    // Channels and steps near their ranges most of the time, anything now and then.
    const int nearChannel = channel % 260 - 2;
    CheckReduceChannel(nearChannel, step % 300);
    CheckReduceChannel(channel, step);
    for (const int depth : {Depth24Bit, Depth16Bit, DepthWebSafe})
        CheckReduceColor(value, depth);
    CheckReduceColor(value, step % 300);
    return 0;
}
