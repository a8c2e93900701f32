/*
 * Turns a gradient square into a QImage by way of a BMP file. The buffer from GradientSquareBuffer
 * is written with image::WriteBmpFile to the name of a QTemporaryFile, loaded back with
 * QImage::load, and the file is then removed. Every failure returns a translated sentence in place
 * of the image.
 */
#include "squareimage.h"

#include "gradientsquare.h"
#include "image/bmp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
    // Masking with White keeps only the low three bytes, so a base colour with higher bits set is
    // not refused as Overflow.
    auto buffer = GradientSquareBuffer(base & colour::White, colorStep);
    if (!buffer)
        return Tr("The gradient cannot be computed for depth step %1").arg(colorStep);

    // Qt names no temporary folder when TMPDIR is not one; a file name built on that would land
    // in the root folder.
    const QString folder = QDir::tempPath();
    const bool named = !qEnvironmentVariableIsEmpty("TMPDIR");
    // This is the same test as the next one; running it first when TMPDIR is set only lets the
    // message name the variable.
    if ((folder.isEmpty() || !QFileInfo(folder).isDir()) && named)
        return Tr("The temporary folder \"%1\" that TMPDIR names does not exist or is not a folder. Set TMPDIR "
                  "to a folder you may write to, or unset it.").arg(qEnvironmentVariable("TMPDIR"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return Tr("There is no temporary folder: /tmp is not a folder.");
    QTemporaryFile file(folder + QStringLiteral("/cppal-XXXXXX.bmp"));
    // A failed open with TMPDIR set gives the message naming it; otherwise the following check
    // reports the same failure.
    if (!file.open() && named)
        return Tr("No temporary file can be made in \"%1\", the folder that TMPDIR names (%2). Set TMPDIR to a "
                  "folder you may write to, or unset it.").arg(QDir::toNativeSeparators(folder), file.errorString());
    if (!file.isOpen())
        return Tr("No temporary file can be made in \"%1\" (%2).").arg(QDir::toNativeSeparators(folder), file.errorString());
    const QString path = file.fileName();
    // Closing frees the handle so the writer can open the path itself; the QTemporaryFile object
    // still holds the name for the removal below.
    file.close();

    // UTF-16 to a path is right on every system, whatever its encoding of file names.
    const auto written = image::WriteBmpFile(GradientSquareSide, GradientSquareSide, *buffer,
                                             std::filesystem::path(path.toStdU16String()));
    if (!written)
        return QString::fromStdString(written.error().message);
    QImage square;
    // The load result is checked only after the removal, so the file is deleted whether or not it
    // could be read.
    const bool loaded = square.load(path, "BMP");
    if (!file.remove())
        return Tr("Cannot delete \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (!loaded)
        return Tr("Cannot read the image \"%1\" back").arg(QDir::toNativeSeparators(path));
    return square;
}

} // namespace palettes
