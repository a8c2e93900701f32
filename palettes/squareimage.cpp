#include "squareimage.h"

#include "gradientsquare.h"
#include "image/bmp.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

#include <filesystem>

namespace palettes {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("palettes::GradientSquareImage", text);
}

} // namespace

core::Result<QImage, QString> GradientSquareImage(colour::LongColor base, int colorStep)
{
    auto buffer = GradientSquareBuffer(base & colour::White, colorStep);
    if (!buffer)
        return Tr("The gradient cannot be computed for depth step %1").arg(colorStep);

    // Qt names no temporary folder when TMPDIR is not one; a file name built on that would land
    // in the root folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return Tr("Cannot create a temporary file: \"%1\" is no usable folder").arg(qEnvironmentVariable("TMPDIR"));
    QTemporaryFile file(folder + QStringLiteral("/cppal-XXXXXX.bmp"));
    if (!file.open())
        return Tr("Cannot create a temporary file in \"%1\": %2").arg(QDir::toNativeSeparators(folder), file.errorString());
    const QString path = file.fileName();
    file.close();

    // UTF-16 to a path is right on every system, whatever its encoding of file names.
    const auto written = image::WriteBmpFile(GradientSquareSide, GradientSquareSide, *buffer,
                                             std::filesystem::path(path.toStdU16String()));
    if (!written)
        return QString::fromStdString(written.error().message);
    QImage square;
    const bool loaded = square.load(path, "BMP");
    if (!file.remove())
        return Tr("Cannot delete \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (!loaded)
        return Tr("Cannot read the image \"%1\" back").arg(QDir::toNativeSeparators(path));
    return square;
}

} // namespace palettes
