#pragma once

#include "core/result.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace screenpick {

struct Rgb8 {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb8 &, const Rgb8 &) = default;
};

// A device colour in sRGB: the 8-bit value and whether a channel lay outside sRGB and was
// clipped to fit.
struct SrgbColor {
    Rgb8 value;
    bool clipped = false;
};

// The conversion of a monitor's device RGB to sRGB through its ICC profile (lcms2): relative
// colorimetric, no black-point compensation, 16 bits a channel, rounded to 8 bits. Built once
// per profile; converting a colour is cheap.
class DeviceToSrgb {
public:
    // The conversion through an ICC profile held in memory; the error says, for a person, why
    // the profile cannot be used (damaged, not RGB, ...).
    static core::Result<std::shared_ptr<const DeviceToSrgb>, std::string> FromProfile(
        std::span<const std::uint8_t> icc);

    ~DeviceToSrgb();
    DeviceToSrgb(const DeviceToSrgb &) = delete;
    DeviceToSrgb &operator=(const DeviceToSrgb &) = delete;

    SrgbColor convert(Rgb8 device) const;
    // The profile's own description, empty where it has none.
    const std::string &description() const;

private:
    struct Handles;
    explicit DeviceToSrgb(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> m_handles;
};

} // namespace screenpick
