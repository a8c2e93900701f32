#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

namespace toolkit {

// Reads a file the user or another program named, refusing anything that is not a regular
// file (a folder, a FIFO, a device) without waiting on it, and anything larger than `maxBytes`,
// for which the error is `tooLarge`. The error is a sentence saying why.
core::Result<QByteArray, QString> ReadRegularFile(const QString &path, qint64 maxBytes, const QString &tooLarge);

} // namespace toolkit
