#pragma once

#include "colour/longcolor.h"
#include "core/result.h"

#include <QImage>
#include <QString>

namespace palettes {

// The gradient square of a base colour (its low three bytes) at the depth `colorStep`, as the
// picture loader reads it from the BMP file the writer makes. The file is a private, uniquely
// named temporary file in the user's temporary folder and is gone again however this ends.
// A failure says, for a person to read, what failed and why.
core::Result<QImage, QString> GradientSquareImage(colour::LongColor base, int colorStep);

} // namespace palettes
