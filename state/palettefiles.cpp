/*
 * Connects palette files on disk with the colour library's palette reading and writing. Reading
 * caps the file size before it parses the bytes. Writing goes through QSaveFile, and every failure
 * comes back as a message for the user.
 */
#include "palettefiles.h"

#include "toolkit/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace state {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("state", text);
}

// The system's reason as a sentence of its own.
QString Sentence(const QString &reason)
{
    return reason + QLatin1Char('.');
}

} // namespace

core::Result<colour::PaletteReading, QString> ReadPaletteFile(const QString &path)
{
    // A file over the limit is refused before parsing, with the limit shown in whole MiB.
    const auto read = toolkit::ReadRegularFile(
        path, qint64(colour::MaxPaletteFileSize),
        Tr("It is larger than %1 MiB, more than any palette needs.").arg(qulonglong(colour::MaxPaletteFileSize / (1024 * 1024))));
    if (!read)
        return read.error();
    const QByteArray &bytes = *read;
    colour::PaletteResult reading = colour::ReadPalette(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!reading)
        return QString::fromStdString(reading.error());
    return std::move(reading.value());
}

core::Status<QString> WritePaletteFile(const QString &path, colour::PaletteFormat format,
                                      const std::array<colour::LongColor, colour::SlotCount> &slotColors)
{
    const std::string bytes = colour::WritePalette(format, slotColors, SlotsTitle);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Sentence(file.errorString());
    // A short write or a failed commit leaves the old file in place, because QSaveFile replaces it
    // only on commit.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        return Sentence(file.errorString());
    return core::Done{};
}

colour::PaletteFormat ExportFormatFor(const QString &path, colour::PaletteFormat chosen)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is matched in lower case; an unknown suffix or none falls back to `chosen`.
    return colour::PaletteFormatNamed(suffix.toStdString()).value_or(chosen);
}

} // namespace state
