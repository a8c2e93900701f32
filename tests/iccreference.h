#pragma once

// ICC profiles for the colour-management tests and the values they should give: the test's
// own lcms2 transform, in double precision and unoptimised, apart from the program's.

#include "screenpick/icctransform.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <lcms2.h>

#include <cmath>

namespace iccreference {

// Debian's packages of free profiles (icc-profiles-free, colord-data).
inline const QString AdobeRgbFile = QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
inline const QString WideGamutFile = QStringLiteral("/usr/share/color/icc/colord/WideGamutRGB.icc");
inline const QString SrgbFile = QStringLiteral("/usr/share/color/icc/sRGB.icc");
inline const QString GrayFile = QStringLiteral("/usr/share/color/icc/Gray.icc");

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The test needs %s", qPrintable(path));
    return file.readAll();
}

// A made monitor of Rec. 2020 primaries, D65 white and gamma 2.2.
inline QByteArray Rec2020Gamma22()
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.708, 0.292, 1.0}, {0.170, 0.797, 1.0}, {0.131, 0.046, 1.0}};
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve *curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// The sRGB value of a device colour through a profile, as lcms2 gives it in double precision,
// unclipped.
class Reference {
public:
    explicit Reference(const QByteArray &icc)
    {
        cmsHPROFILE device = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        if (device && srgb)
            m_transform = cmsCreateTransform(device, TYPE_RGB_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        if (device)
            cmsCloseProfile(device);
        if (srgb)
            cmsCloseProfile(srgb);
        if (!m_transform)
            qFatal("The reference transform could not be made");
    }
    ~Reference() { cmsDeleteTransform(m_transform); }
    Reference(const Reference &) = delete;
    Reference &operator=(const Reference &) = delete;

    struct Exact {
        double red, green, blue;
    };
    Exact exact(screenpick::Rgb8 device) const
    {
        const double in[3] = {device.red / 255.0, device.green / 255.0, device.blue / 255.0};
        double out[3] = {};
        cmsDoTransform(m_transform, in, out, 1);
        return {out[0], out[1], out[2]};
    }
    // Rounded to 8 bits and clipped to sRGB.
    screenpick::Rgb8 srgb(screenpick::Rgb8 device) const
    {
        const Exact value = exact(device);
        return {Channel(value.red), Channel(value.green), Channel(value.blue)};
    }

private:
    static std::uint8_t Channel(double value)
    {
        return std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    }
    cmsHTRANSFORM m_transform = nullptr;
};

// Whether two colours differ by at most one in every channel.
inline bool Near(screenpick::Rgb8 a, screenpick::Rgb8 b)
{
    return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 && std::abs(a.blue - b.blue) <= 1;
}

inline QByteArray Text(screenpick::Rgb8 color)
{
    return QByteArray::number(color.red) + ", " + QByteArray::number(color.green) + ", "
           + QByteArray::number(color.blue);
}

} // namespace iccreference
