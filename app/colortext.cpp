#include "colortext.h"

namespace app {

std::string PrintedColor(colour::LongColor color, OutputFormat format)
{
    switch (format) {
    case OutputFormat::Rgb:
        return colour::RgbText(color);
    case OutputFormat::Decimal:
        return colour::DecimalText(color);
    case OutputFormat::Hex:
        break;
    }
    return colour::HexText(color);
}

} // namespace app
