#pragma once

#include <QRect>

namespace toolkit {

// Places and sizes are laid out in twips, 15 to a logical pixel (96 dpi); Qt's high-DPI
// scaling takes logical pixels on from there.
inline constexpr int TwipsPerPixel = 15;

// Twips to whole logical pixels, rounded to the nearest.
int TwipsToPixels(int twips);

// A rectangle given in twips (left, top, width, height), in logical pixels.
QRect TwipsRect(int left, int top, int width, int height);

} // namespace toolkit
