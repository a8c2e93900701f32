/*
 * Checks the pictures that resources builds by reading their pixels: the pick pointer image, the
 * cursor made from it, the window icon and the hue bar. Every pixel is read through PixelOf, so a
 * fully transparent pixel counts as transparent whatever colour it still stores. The data-driven
 * cases pair a coordinate with its expected colour. The pointer also gets a full scan that allows
 * no pixel outside the crosshair, the centre's neighbours and the ring, and that checks the ring
 * has no gap. The hue bar is checked row by row against palettes::HueBarColor and pinned by one
 * fixed value.
 */
#include "testenvironment.h"

#include "colour/longcolor.h"
#include "palettes/huebar.h"
#include "resources/pictures.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <cmath>

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Transparent = 0; // any colour with alpha 0 reads back as 0 in ARGB32

// Drops any alpha and rebuilds the colour as fully opaque from its red, green and blue parts, so
// it compares equal to the pixel that an opaque image returns.
QRgb Opaque(colour::LongColor color)
{
    return qRgb(colour::RedOf(color), colour::GreenOf(color), colour::BlueOf(color));
}

// A fully transparent pixel reads as 0 whatever colour it once had; others as they are.
QRgb PixelOf(const QImage &image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return qAlpha(pixel) == 0 ? Transparent : pixel;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void pickPointerPixel_data();
    void pickPointerPixel();
    void pickPointerHasNothingButRingCrossAndCentre();
    void pickCursor();
    void windowIconPixel_data();
    void windowIconPixel();
    void windowIcon();
    void hueBarRows();
};

// The pointer is 32×32 with its centre at (16,16). The crosshair arms run from 2 to 11 pixels out,
// so (16,5) is 11 up and is yellow, while (16,4) at 12 up is transparent. Where an arm crosses the
// ring, 8 pixels out, the pixel is black.
void TestPictures::pickPointerPixel_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QRgb>("expected");

    QTest::newRow("centre stays transparent") << QPoint(16, 16) << Transparent;
    QTest::newRow("above the centre") << QPoint(16, 15) << Black;
    QTest::newRow("below the centre") << QPoint(16, 17) << Black;
    QTest::newRow("left of the centre") << QPoint(15, 16) << Black;
    QTest::newRow("right of the centre") << QPoint(17, 16) << Black;
    QTest::newRow("vertical line, top end") << QPoint(16, 5) << Yellow;
    QTest::newRow("vertical line, bottom end") << QPoint(16, 27) << Yellow;
    QTest::newRow("horizontal line, left end") << QPoint(5, 16) << Yellow;
    QTest::newRow("horizontal line, right end") << QPoint(27, 16) << Yellow;
    QTest::newRow("vertical line inside the ring") << QPoint(16, 12) << Yellow;
    QTest::newRow("horizontal line inside the ring") << QPoint(20, 16) << Yellow;
    QTest::newRow("above the vertical line") << QPoint(16, 4) << Transparent;
    QTest::newRow("below the vertical line") << QPoint(16, 28) << Transparent;
    QTest::newRow("left of the horizontal line") << QPoint(4, 16) << Transparent;
    QTest::newRow("ring over the line, top") << QPoint(16, 8) << Black;
    QTest::newRow("ring over the line, bottom") << QPoint(16, 24) << Black;
    QTest::newRow("ring over the line, left") << QPoint(8, 16) << Black;
    QTest::newRow("ring over the line, right") << QPoint(24, 16) << Black;
    // The offset from the centre is (6,5), so the distance is √61 ≈ 7.81. That lies in the ring
    // band of 7.5 to 8.6 used by the scan below.
    QTest::newRow("ring, diagonal") << QPoint(22, 21) << Black;
    // The offset is (3,3), about 4.24 from the centre. That is inside the ring but on neither
    // line, so the pixel is empty.
    QTest::newRow("inside the ring, off the lines") << QPoint(19, 19) << Transparent;
    QTest::newRow("top-left corner") << QPoint(0, 0) << Transparent;
    QTest::newRow("bottom-right corner") << QPoint(31, 31) << Transparent;
}

void TestPictures::pickPointerPixel()
{
    QFETCH(QPoint, position);
    QFETCH(QRgb, expected);

    // The size and alpha checks run in every data row, so a wrong format fails before any single
    // pixel is compared.
    const QImage pointer = resources::PickPointerImage();
    QCOMPARE(pointer.size(), QSize(32, 32));
    QVERIFY(pointer.hasAlphaChannel());
    QCOMPARE(PixelOf(pointer, position.x(), position.y()), expected);
}

// Every pixel that shows is a yellow one of the crosshair, a black neighbour of the centre or
// a black one of the ring, 8 pixels out; and the ring closes: every row and column it spans
// meets it on both sides of the centre.
void TestPictures::pickPointerHasNothingButRingCrossAndCentre()
{
    const QImage pointer = resources::PickPointerImage();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = PixelOf(pointer, x, y);
            if (pixel == Transparent)
                continue;
            const int dx = x - 16;
            const int dy = y - 16;
            const double distance = std::hypot(dx, dy);
            // One of dx and dy is zero here, so |dx+dy| is the distance along the arm. A value of
            // 2 to 11 excludes the centre and its four black neighbours.
            const bool onCross = (dx == 0 || dy == 0) && std::abs(dx + dy) >= 2
                                 && std::abs(dx + dy) <= 11;
            const bool besideCentre = std::abs(dx) + std::abs(dy) == 1;
            // The band is wider than one pixel, so the rasterised diagonal pixels of a radius-8
            // circle still fall inside it. Yellow must lie outside it, because the ring is drawn
            // over the arms.
            const bool onRing = distance > 7.5 && distance < 8.6;
            if (pixel == Yellow)
                QVERIFY2(onCross && !onRing, qPrintable(QStringLiteral("yellow at %1,%2").arg(x).arg(y)));
            else if (pixel == Black)
                QVERIFY2(besideCentre || onRing, qPrintable(QStringLiteral("black at %1,%2").arg(x).arg(y)));
            else
                QFAIL(qPrintable(QStringLiteral("colour %1 at %2,%3").arg(pixel, 0, 16).arg(x).arg(y)));
        }
    }
    // Rows and columns 16−8 to 16+8 all cross the ring. Each must hold a black pixel on the left
    // or top side (along < 16) and on the other side (along ≥ 16, so the centre column counts as
    // after). Otherwise the ring has a gap.
    for (int offset = -8; offset <= 8; ++offset) {
        for (const bool rows : {true, false}) {
            int blackBefore = 0;
            int blackAfter = 0;
            for (int along = 0; along < 32; ++along) {
                const int x = rows ? along : 16 + offset;
                const int y = rows ? 16 + offset : along;
                // This skips the 3×3 block around the centre, but only in the three middle rows
                // and columns. The black neighbours of the centre then cannot stand in for the
                // ring.
                if (std::abs(offset) <= 1 && std::abs(along - 16) <= 1)
                    continue; // the centre and its neighbours
                if (PixelOf(pointer, x, y) == Black)
                    (along < 16 ? blackBefore : blackAfter) += 1;
            }
            QVERIFY(blackBefore > 0);
            QVERIFY(blackAfter > 0);
        }
    }
}

void TestPictures::pickCursor()
{
    const QCursor cursor = resources::PickCursor();
    // The hot spot at (16,16) is the transparent centre pixel, so the picked point is the one left
    // visible inside the crosshair.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(16, 16));
    // The pixmap is converted to ARGB32 so that PixelOf reads alpha the same way as it does for
    // the source image.
    const QImage shown = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(PixelOf(shown, 16, 16), Transparent);
    QCOMPARE(PixelOf(shown, 16, 5), Yellow);
}

void TestPictures::windowIconPixel_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QRgb>("expected");

    QTest::newRow("top-left corner") << QPoint(0, 0) << Transparent;
    QTest::newRow("top-right corner, beside the tab") << QPoint(31, 0) << Transparent;
    QTest::newRow("bottom-right corner") << QPoint(31, 31) << Transparent;
    // Each expected colour is built with colour::Compose and made opaque, the same way the image's
    // colours are compared elsewhere.
    QTest::newRow("disc, upper left") << QPoint(12, 14) << Opaque(colour::Compose(255, 0, 0));
    QTest::newRow("disc, lower right") << QPoint(20, 22) << Opaque(colour::Compose(0, 0, 153));
    QTest::newRow("disc, centre on the band") << QPoint(16, 18) << Opaque(colour::Compose(255, 255, 0));
    QTest::newRow("disc outline, top") << QPoint(16, 10) << Black;
    QTest::newRow("disc outline, left") << QPoint(8, 18) << Black;
    QTest::newRow("folder shade, right edge") << QPoint(29, 20) << Opaque(colour::Compose(153, 153, 255));
}

void TestPictures::windowIconPixel()
{
    QFETCH(QPoint, position);
    QFETCH(QRgb, expected);

    const QImage icon = resources::WindowIconImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(PixelOf(icon, position.x(), position.y()), expected);
}

void TestPictures::windowIcon()
{
    const QIcon icon = resources::WindowIcon();
    QVERIFY(!icon.isNull());
    // The icon must offer the 32×32 size that WindowIconImage is checked at above.
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));

    // The folder is checked in white and pale lavender; neither alone fills it.
    const QImage image = resources::WindowIconImage();
    // These two pixels are neighbours on one row yet differ. A fill of a single colour fails one
    // of the two checks.
    QCOMPARE(PixelOf(image, 4, 12), qRgb(255, 255, 255));
    QCOMPARE(PixelOf(image, 5, 12), qRgb(204, 204, 255));
}

void TestPictures::hueBarRows()
{
    const QImage bar = resources::HueBarImage();
    QCOMPARE(bar.size(), QSize(19, 256));
    // Every pixel of a row must equal that row's HueBarColor, so the 19 columns are identical. A
    // failed HueBarColor stops the case before it is dereferenced.
    for (int y = 0; y < bar.height(); ++y) {
        const auto color = palettes::HueBarColor(y);
        QVERIFY(color.ok());
        for (int x = 0; x < bar.width(); ++x)
            QCOMPARE(bar.pixel(x, y), Opaque(*color));
    }
    // This value is fixed independently of HueBarColor. A change to that function then cannot pass
    // just because the image changed along with it.
    QCOMPARE(bar.pixel(10, 42), qRgb(255, 0, 253));
}

PICKER_GUI_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
