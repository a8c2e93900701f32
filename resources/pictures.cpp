#include "pictures.h"

#include "palettes/huebar.h"

#include <QPixmap>

#include <algorithm>

namespace resources {

namespace {

constexpr int IconSide = 32;

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb PaleLavender = qRgb(204, 204, 255);
const QRgb MediumLavender = qRgb(153, 153, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb DarkBlue = qRgb(0, 0, 153);

QImage TransparentSquare()
{
    QImage image(IconSide, IconSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A shape drawn with a one-pixel black outline: its pixels that touch a pixel outside it.
template <typename Inside>
bool OnOutline(Inside inside, int x, int y)
{
    return inside(x, y)
        && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
}

// The folder: a tab at the upper left with a slanted right side, above the body.
bool InFolder(int x, int y)
{
    const bool inTab = y >= 4 && y <= 6 && x >= 2 && x <= 11 + (y - 4);
    const bool inBody = y >= 7 && y <= 28 && x >= 1 && x <= 30;
    return inTab || inBody;
}

constexpr int DiscX = 16;
constexpr int DiscY = 18;

// 17 pixels across, outline included: every pixel closer to the centre than 8.5.
bool InDisc(int x, int y)
{
    const int dx = x - DiscX;
    const int dy = y - DiscY;
    return dx * dx + dy * dy <= 72;
}

QRgb FolderFill(int x, int y)
{
    if (x >= 28)
        return MediumLavender; // the shade down the right edge
    return (x + y) % 2 == 0 ? White : PaleLavender;
}

// Red above, dark blue below a yellow band three pixels wide that runs from the upper right to
// the lower left, its edges jagged by one pixel every second step.
QRgb DiscFill(int x, int y)
{
    const int dx = x - DiscX;
    const int dy = y - DiscY;
    const int jag = ((dx - dy) & 2) != 0 ? 1 : 0;
    const int across = dx + dy + jag;
    if (across < -1)
        return Red;
    if (across > 1)
        return DarkBlue;
    return Yellow;
}

// The eight points of a circle that are symmetric to (dx, dy) around the centre.
void PlotOctants(QImage &image, QPoint centre, int dx, int dy, QRgb color)
{
    const QPoint offsets[] = {{dx, dy}, {dy, dx}, {-dy, dx}, {-dx, dy},
                              {-dx, -dy}, {-dy, -dx}, {dy, -dx}, {dx, -dy}};
    for (const QPoint &offset : offsets)
        image.setPixel(centre + offset, color);
}

// A one-pixel circle by the midpoint algorithm.
void DrawCircle(QImage &image, QPoint centre, int radius, QRgb color)
{
    int dx = radius;
    int dy = 0;
    int error = 1 - radius;
    while (dx >= dy) {
        PlotOctants(image, centre, dx, dy, color);
        ++dy;
        if (error < 0) {
            error += 2 * dy + 1;
        } else {
            --dx;
            error += 2 * (dy - dx) + 1;
        }
    }
}

} // namespace

QImage WindowIconImage()
{
    QImage image = TransparentSquare();
    for (int y = 0; y < IconSide; ++y) {
        for (int x = 0; x < IconSide; ++x) {
            if (!InFolder(x, y))
                continue;
            QRgb color = FolderFill(x, y);
            if (OnOutline(InFolder, x, y) || OnOutline(InDisc, x, y))
                color = Black;
            else if (InDisc(x, y))
                color = DiscFill(x, y);
            image.setPixel(x, y, color);
        }
    }
    return image;
}

QIcon WindowIcon()
{
    return QIcon(QPixmap::fromImage(WindowIconImage()));
}

QImage PickPointerImage()
{
    constexpr int CrossFirst = 5;
    constexpr int CrossLast = 27;
    const QPoint centre = PickPointerHotSpot;

    QImage image = TransparentSquare();
    for (int i = CrossFirst; i <= CrossLast; ++i) {
        image.setPixel(centre.x(), i, Yellow);
        image.setPixel(i, centre.y(), Yellow);
    }
    DrawCircle(image, centre, 8, Black);
    for (const QPoint &neighbour : {QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0)})
        image.setPixel(centre + neighbour, Black);
    image.setPixel(centre, qRgba(0, 0, 0, 0));
    return image;
}

QCursor PickCursor()
{
    return QCursor(QPixmap::fromImage(PickPointerImage()), PickPointerHotSpot.x(),
                   PickPointerHotSpot.y());
}

QImage HueBarImage()
{
    constexpr int Width = 19;
    QImage image(Width, palettes::HueBarRows, QImage::Format_RGB32);
    for (int y = 0; y < palettes::HueBarRows; ++y) {
        const colour::LongColor color = palettes::HueBarColor(y).valueOr(colour::Black);
        const QRgb rgb = qRgb(colour::RedOf(color), colour::GreenOf(color), colour::BlueOf(color));
        auto *const line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line, line + Width, rgb);
    }
    return image;
}

} // namespace resources
