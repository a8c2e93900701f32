/*
 * Converts between LongColor and QColor.
 */
#include "qtcolor.h"

namespace toolkit {

QColor ToQColor(colour::LongColor color)
{
    // A negative LongColor, such as NoColor, has no RGB value here.
    if (color < 0)
        return QColor();
    return QColor(colour::RedOf(color), colour::GreenOf(color), colour::BlueOf(color));
}

colour::LongColor FromQColor(const QColor &color)
{
    if (!color.isValid())
        return colour::NoColor;
    // Converting to RGB first lets an HSV or CMYK QColor give its RGB components; the alpha is
    // dropped.
    const QColor rgb = color.toRgb();
    return colour::Compose(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace toolkit
