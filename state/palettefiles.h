#pragma once

#include "colour/longcolor.h"
#include "colour/palettefile.h"
#include "core/result.h"

#include <QString>

#include <array>
#include <string_view>

namespace state {

// The title that exported palettes carry where their format has one.
inline constexpr std::string_view SlotsTitle = "Zorbel Color Picker slots";

// A palette file read by its content (GIMP or Adobe swatches), or why it cannot be read: a
// file that cannot be opened, one larger than MaxPaletteFileSize, or no palette.
core::Result<colour::PaletteReading, QString> ReadPaletteFile(const QString &path);

// Writes the slots as a palette file of the format, replacing the file only once it is written
// in full; the error says why it could not be.
core::Status<QString> WritePaletteFile(const QString &path, colour::PaletteFormat format,
                                      const std::array<colour::LongColor, colour::SlotCount> &slotColors);

// The format of a file to write: the one its suffix names (.gpl, .ase, .css), else `chosen`.
colour::PaletteFormat ExportFormatFor(const QString &path, colour::PaletteFormat chosen);

} // namespace state
