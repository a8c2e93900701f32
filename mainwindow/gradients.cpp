// The gradient square, the gradient strip in the big swatch, and the hue bar.

#include "frmcolorpicker.h"

#include "image/bmp.h"
#include "palettes/drawing.h"
#include "palettes/gradientsquare.h"
#include "toolkit/busycursor.h"
#include "toolkit/colorlabel.h"
#include "toolkit/picturebox.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryFile>

#include <filesystem>

using colour::LongColor;

namespace {

// Colours beyond white carry a fourth byte that the display drops too.
LongColor WithoutByte3(LongColor color)
{
    return color & colour::White;
}

} // namespace

// Builds the square for a base colour and makes it the palette area's picture. The pixels go
// through a BMP file, a private temporary file that is removed again; if any step fails the
// area keeps its previous picture and a warning says why.
void frmColorPicker::ShowGradientPalette(LongColor lMaxColor)
{
    if (lMaxColor < 0)
        return;
    const toolkit::BusyCursor busy;
    auto buffer = palettes::GradientSquareBuffer(WithoutByte3(lMaxColor), ColorStep);
    if (!buffer)
        return;

    // Qt names no temporary folder when TMPDIR is not one; a file name built on that would land
    // in the root folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        qWarning("Cannot create a temporary file: \"%s\" is no usable folder",
                 qPrintable(qEnvironmentVariable("TMPDIR")));
        return;
    }
    QTemporaryFile file(folder + QStringLiteral("/cppal-XXXXXX.bmp"));
    if (!file.open()) {
        qWarning("Cannot create a temporary file in \"%s\": %s", qPrintable(folder),
                 qPrintable(file.errorString()));
        return;
    }
    const QString path = file.fileName();
    file.close();

    // UTF-16 to a path is right on every system, whatever its encoding of file names.
    const auto written = image::WriteBmpFile(palettes::GradientSquareSide, palettes::GradientSquareSide, *buffer,
                                             std::filesystem::path(path.toStdU16String()));
    if (!written) {
        qWarning("%s", written.error().message.c_str());
        return;
    }
    QImage square;
    const bool loaded = square.load(path, "BMP");
    if (!file.remove()) {
        qWarning("Cannot delete \"%s\": %s", qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    if (!loaded) {
        qWarning("Cannot read the image \"%s\" back", qPrintable(path));
        return;
    }
    pcMain->setPicture(square);
}

// Draws a strip from one colour to another across the big swatch, over the right-hand colour
// shown in every view.
void frmColorPicker::ShowGradient(LongColor lMinCol, LongColor lMaxCol)
{
    if (lMinCol < 0 || lMaxCol < 0)
        return;
    const toolkit::BusyCursor busy;
    const auto columns = palettes::GradientStripColors(WithoutByte3(lMinCol), WithoutByte3(lMaxCol), ColorStep);
    lbColor->clear();
    ShowColors(lMaxCol);
    if (columns)
        palettes::DrawGradientStrip(*lbColor, *columns,
                                    toolkit::FromQColor(lbColor->palette().color(QPalette::ButtonText)));
}

// Takes the colour under the pointer in the big swatch, strip and ruler included. A press on
// the border, outside the inner area, picks nothing.
void frmColorPicker::lbColorMouseDown(QPointF position)
{
    const LongColor picked = lbColor->point(position);
    if (picked < 0)
        return;
    CurrentColor = picked;
    ShowColors(CurrentColor);
    if (isPanelOpen() && isGradientChosen())
        ShowGradientPalette(CurrentColor);
}

// Releasing a button over the hue bar takes the hue of that row; any modifier key draws a
// gradient strip to it instead.
void frmColorPicker::pcVerticalMouseUp(int shift, QPointF position)
{
    const LongColor picked = pcVertical->point(position);
    if (shift != 0)
        ShowGradient(CurrentColor, picked);
    else
        ShowColors(picked);
    if (isGradientChosen())
        ShowGradientPalette(picked);
    QCoreApplication::processEvents();
}
