#pragma once

// Four colours that no desktop shows by chance, painted where the pick tests look for them.

#include "colour/longcolor.h"

#include <array>

namespace known {

inline constexpr colour::LongColor Crimson = colour::Compose(200, 30, 90);
inline constexpr colour::LongColor Sky = colour::Compose(20, 160, 240);
inline constexpr colour::LongColor Orange = colour::Compose(250, 128, 7);
inline constexpr colour::LongColor Grass = colour::Compose(90, 200, 30);
inline constexpr std::array<colour::LongColor, 4> KnownColors{Crimson, Sky, Orange, Grass};

} // namespace known
