#include "twips.h"

#include <cstdint>

namespace toolkit {

int TwipsToPixels(int twips)
{
    // 15 is odd, so no quotient lies exactly halfway: adding half a pixel and truncating
    // rounds to the nearest on either side of zero. 64 bits keep INT_MIN from overflowing.
    const std::int64_t magnitude = twips < 0 ? -std::int64_t{twips} : std::int64_t{twips};
    const auto pixels = static_cast<int>((magnitude + TwipsPerPixel / 2) / TwipsPerPixel);
    return twips < 0 ? -pixels : pixels;
}

QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

} // namespace toolkit
