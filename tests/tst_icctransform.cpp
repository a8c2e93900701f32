// A monitor's device RGB to sRGB through its ICC profile: values against the test's own lcms2
// transform, colours outside sRGB marked, and profiles that cannot be used refused with a
// reason.

#include "iccreference.h"

#include <QTest>

// Lets Rgb8 values travel through QTest columns and QFETCH.
Q_DECLARE_METATYPE(screenpick::Rgb8)

using screenpick::DeviceToSrgb;
using screenpick::Rgb8;

namespace {

std::span<const std::uint8_t> Bytes(const QByteArray &data)
{
    // A view over the array's own bytes with no copy, valid only while data lives; for the
    // temporary in srgbProfileLeavesValuesAlone that is until the end of the statement.
    return {reinterpret_cast<const std::uint8_t *>(data.constData()), std::size_t(data.size())};
}

} // namespace

class TestIccTransform : public QObject {
    Q_OBJECT
private slots:
    void valuesMatchLcms_data();
    void valuesMatchLcms();
    void coloursOutsideSrgbAreMarked_data();
    void coloursOutsideSrgbAreMarked();
    void srgbProfileLeavesValuesAlone();
    void unusableProfilesAreRefused_data();
    void unusableProfilesAreRefused();
};

void TestIccTransform::valuesMatchLcms_data()
{
    // Three RGB profiles: two read from files and one built by the reference.
    QTest::addColumn<QByteArray>("icc");
    QTest::newRow("Adobe RGB (1998)") << iccreference::ReadFile(iccreference::AdobeRgbFile);
    QTest::newRow("wide gamut") << iccreference::ReadFile(iccreference::WideGamutFile);
    QTest::newRow("made Rec. 2020") << iccreference::Rec2020Gamma22();
}

// Every colour of a grid of 9 steps a channel, the corners of the cube included.
void TestIccTransform::valuesMatchLcms()
{
    QFETCH(QByteArray, icc);
    auto conversion = DeviceToSrgb::FromProfile(Bytes(icc));
    // FromProfile's result tests as bool and holds either the conversion or an error text; the
    // text is printed only on failure.
    QVERIFY2(conversion, conversion ? "" : conversion.error().c_str());
    // The test's own lcms2 transform of the same bytes, used as the yardstick.
    const iccreference::Reference reference(icc);
    int changed = 0;
    // 0 to 256 in steps of 32 gives 9 values per channel, 729 colours in all; min turns 256 into
    // 255, so the top corners are covered.
    for (int r = 0; r <= 256; r += 32)
        for (int g = 0; g <= 256; g += 32)
            for (int b = 0; b <= 256; b += 32) {
                const Rgb8 device{std::uint8_t(std::min(r, 255)), std::uint8_t(std::min(g, 255)),
                                  std::uint8_t(std::min(b, 255))};
                const Rgb8 got = (*conversion)->convert(device).value;
                const Rgb8 expected = reference.srgb(device);
                QVERIFY2(iccreference::Near(got, expected),
                         "device " + iccreference::Text(device) + ": " + iccreference::Text(got) + " instead of "
                             + iccreference::Text(expected));
                // Counts the colours the conversion moved at all.
                changed += got != device;
            }
    // The profile is not sRGB's: most colours change.
    QVERIFY(changed > 9 * 9 * 9 / 2);
}

void TestIccTransform::coloursOutsideSrgbAreMarked_data()
{
    QTest::addColumn<QByteArray>("icc");
    QTest::addColumn<Rgb8>("device");
    // clipped says whether the colour is expected to fall outside sRGB.
    QTest::addColumn<bool>("clipped");
    const QByteArray adobe = iccreference::ReadFile(iccreference::AdobeRgbFile);
    const QByteArray rec2020 = iccreference::Rec2020Gamma22();
    QTest::newRow("Adobe green") << adobe << Rgb8{0, 255, 0} << true;
    QTest::newRow("Adobe cyan") << adobe << Rgb8{0, 255, 255} << true;
    QTest::newRow("Adobe grey") << adobe << Rgb8{128, 128, 128} << false;
    QTest::newRow("Adobe white") << adobe << Rgb8{255, 255, 255} << false;
    QTest::newRow("Adobe black") << adobe << Rgb8{0, 0, 0} << false;
    QTest::newRow("Adobe red") << adobe << Rgb8{255, 0, 0} << true;
    QTest::newRow("Adobe pale green") << adobe << Rgb8{200, 220, 200} << false;
    QTest::newRow("Rec. 2020 red") << rec2020 << Rgb8{255, 0, 0} << true;
    QTest::newRow("Rec. 2020 blue") << rec2020 << Rgb8{0, 0, 255} << true;
    QTest::newRow("Rec. 2020 grey") << rec2020 << Rgb8{60, 60, 60} << false;
}

// Whether the test's own unclipped transform leaves sRGB, against the mark; the value is the
// clipped one.
void TestIccTransform::coloursOutsideSrgbAreMarked()
{
    QFETCH(QByteArray, icc);
    QFETCH(Rgb8, device);
    QFETCH(bool, clipped);
    const iccreference::Reference reference(icc);
    const auto exact = reference.exact(device);
    // A channel only counts as outside when it passes 0 or 1 by more than 0.01.
    const bool outside = std::min({exact.red, exact.green, exact.blue}) < -0.01
                         || std::max({exact.red, exact.green, exact.blue}) > 1.01;
    QCOMPARE(outside, clipped); // the table's own check
    auto conversion = DeviceToSrgb::FromProfile(Bytes(icc));
    QVERIFY(conversion);
    const screenpick::SrgbColor got = (*conversion)->convert(device);
    // The conversion's mark must agree, and its value must still be near the reference's clipped
    // result.
    QCOMPARE(got.clipped, clipped);
    QVERIFY(iccreference::Near(got.value, reference.srgb(device)));
}

void TestIccTransform::srgbProfileLeavesValuesAlone()
{
    auto conversion = DeviceToSrgb::FromProfile(Bytes(iccreference::ReadFile(iccreference::SrgbFile)));
    QVERIFY(conversion);
    // Steps of 15 give 18 values from 0 to 255, so 5832 colours with both ends included.
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                const Rgb8 device{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
                const screenpick::SrgbColor got = (*conversion)->convert(device);
                // Each colour must come back near itself and never be marked as clipped.
                QVERIFY2(iccreference::Near(got.value, device), iccreference::Text(got.value));
                QVERIFY(!got.clipped);
            }
}

void TestIccTransform::unusableProfilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("icc");
    const QByteArray adobe = iccreference::ReadFile(iccreference::AdobeRgbFile);
    // Empty input, text that is no profile, half a profile, a profile whose header is kept but
    // everything after it destroyed, and a grey profile, which is not RGB.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a profile at all, but long enough to have a header's room ").repeated(4);
    QTest::newRow("cut short") << adobe.left(adobe.size() / 2);
    QByteArray noTags = adobe;
    // The ICC header takes the first 128 bytes, so it stays intact and only the tag table and tag
    // data are lost.
    for (int i = 128; i < noTags.size(); ++i)
        noTags[i] = char(0xff); // the tag table and the tags overwritten
    QTest::newRow("tags overwritten") << noTags;
    QTest::newRow("grey, not RGB") << iccreference::ReadFile(iccreference::GrayFile);
}

void TestIccTransform::unusableProfilesAreRefused()
{
    QFETCH(QByteArray, icc);
    const auto conversion = DeviceToSrgb::FromProfile(Bytes(icc));
    // Each input must be refused, and with a non-empty reason.
    QVERIFY(!conversion);
    QVERIFY(!conversion.error().empty());
}

// No QApplication is created, since none of these tests needs widgets.
QTEST_APPLESS_MAIN(TestIccTransform)
#include "tst_icctransform.moc"
