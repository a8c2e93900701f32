#pragma once

#include "colour/longcolor.h"

#include <QColor>

namespace toolkit {

// The Qt colour of a LongColor (its low 24 bits; an invalid QColor for a negative one), and
// back (NoColor for an invalid QColor).
QColor ToQColor(colour::LongColor color);
colour::LongColor FromQColor(const QColor &color);

} // namespace toolkit
