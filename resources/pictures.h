#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPoint>

namespace resources {

// The pictures of the program, drawn pixel by pixel at run time.

// The 32 x 32 window icon: a lavender-checked folder holding a red, yellow and blue disc,
// transparent outside its shape.
QImage WindowIconImage();
QIcon WindowIcon();

// The 32 x 32 pick pointer: a black ring around a yellow crosshair whose centre pixel stays
// transparent, so the pixel being picked remains visible. Its hot spot is that centre.
inline constexpr QPoint PickPointerHotSpot{16, 16};
QImage PickPointerImage();
QCursor PickCursor();

// The 19 x 256 hue bar picture: every row one colour of palettes::HueBarColor.
QImage HueBarImage();

} // namespace resources
