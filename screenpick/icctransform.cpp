#include "icctransform.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace screenpick {

struct DeviceToSrgb::Handles {
    // lcms2 reports why it failed through the context's error handler; the last message is
    // kept here as the reason.
    std::string lastError;
    std::string description;
    cmsContext context = nullptr;
    cmsHTRANSFORM values = nullptr;
    // The same conversion in floating point, unbounded, to tell which colours lie outside sRGB.
    cmsHTRANSFORM gamut = nullptr;

    ~Handles()
    {
        if (gamut)
            cmsDeleteTransform(gamut);
        if (values)
            cmsDeleteTransform(values);
        if (context)
            cmsDeleteContext(context);
    }
};

namespace {

void KeepError(cmsContext context, cmsUInt32Number, const char *text)
{
    if (auto *message = static_cast<std::string *>(cmsGetContextUserData(context)))
        *message = text ? text : "";
}

// Closes a profile when it goes out of scope: a transform keeps what it needs of it.
struct ProfileCloser {
    void operator()(void *profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

std::string Reason(const std::string &what, const std::string &lcmsMessage)
{
    return lcmsMessage.empty() ? what : what + " (" + lcmsMessage + ")";
}

std::uint16_t Widen(std::uint8_t channel)
{
    return std::uint16_t(channel * 257);
}

std::uint8_t Narrow(std::uint16_t channel)
{
    return std::uint8_t((channel * 255 + 32767) / 65535);
}

} // namespace

core::Result<std::shared_ptr<const DeviceToSrgb>, std::string> DeviceToSrgb::FromProfile(
    std::span<const std::uint8_t> icc)
{
    if (icc.size() < 128)
        return std::string("the profile is too short to be an ICC profile");
    auto handles = std::make_unique<Handles>();
    handles->context = cmsCreateContext(nullptr, &handles->lastError);
    if (!handles->context)
        return std::string("the colour management library could not start");
    cmsSetLogErrorHandlerTHR(handles->context, KeepError);

    const Profile device(cmsOpenProfileFromMemTHR(handles->context, icc.data(), cmsUInt32Number(icc.size())));
    if (!device)
        return Reason("the profile is damaged", handles->lastError);
    if (cmsGetColorSpace(device.get()) != cmsSigRgbData)
        return std::string("the profile is not one of an RGB device");
    const Profile srgb(cmsCreate_sRGBProfileTHR(handles->context));
    if (!srgb)
        return Reason("the sRGB profile could not be made", handles->lastError);

    // Unoptimised: lcms2's precalculated table for 16 bits strays by a few steps near the edge of
    // sRGB; the whole pipeline costs microseconds a colour, and only a few colours are converted.
    handles->values = cmsCreateTransformTHR(handles->context, device.get(), TYPE_RGB_16, srgb.get(), TYPE_RGB_16,
                                            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    if (!handles->values)
        return Reason("the profile is damaged", handles->lastError);
    // Without the unbounded conversion the values still convert; no colour is marked clipped.
    handles->gamut = cmsCreateTransformTHR(handles->context, device.get(), TYPE_RGB_DBL, srgb.get(), TYPE_RGB_DBL,
                                           INTENT_RELATIVE_COLORIMETRIC, 0);
    handles->lastError.clear();

    std::array<char, 256> text{};
    if (cmsGetProfileInfoASCII(device.get(), cmsInfoDescription, "en", "US", text.data(), cmsUInt32Number(text.size())))
        handles->description = text.data();
    return std::shared_ptr<const DeviceToSrgb>(new DeviceToSrgb(std::move(handles)));
}

DeviceToSrgb::DeviceToSrgb(std::unique_ptr<Handles> handles)
    : m_handles(std::move(handles))
{
}

DeviceToSrgb::~DeviceToSrgb() = default;

SrgbColor DeviceToSrgb::convert(Rgb8 device) const
{
    const std::array<std::uint16_t, 3> in{Widen(device.red), Widen(device.green), Widen(device.blue)};
    std::array<std::uint16_t, 3> out{};
    cmsDoTransform(m_handles->values, in.data(), out.data(), 1);
    SrgbColor result{{Narrow(out[0]), Narrow(out[1]), Narrow(out[2])}, false};
    if (m_handles->gamut) {
        const std::array<double, 3> exact{device.red / 255.0, device.green / 255.0, device.blue / 255.0};
        std::array<double, 3> converted{};
        cmsDoTransform(m_handles->gamut, exact.data(), converted.data(), 1);
        // Outside sRGB by more than the 8-bit rounding.
        const double margin = 0.5 / 255;
        result.clipped = std::any_of(converted.begin(), converted.end(), [margin](double channel) {
            return !std::isfinite(channel) || channel < -margin || channel > 1 + margin;
        });
    }
    return result;
}

const std::string &DeviceToSrgb::description() const
{
    return m_handles->description;
}

} // namespace screenpick
