#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <ctime>

namespace screenpick {

// Text that came from outside (a uri, a bus error, a file name), cut to a length a message box
// lays out at once, with room to break its lines.
QString Excerpt(const QString &text);

// Now, on the clock that file change times are taken from: a file changed after this moment
// has a change time not older than it.
timespec FileClockNow();

// The file a desktop portal's answer names, opened without following a link and without
// blocking on a FIFO or device. Only a regular file changed since the request was sent is
// taken: that one is the portal's screen copy, the program's to read and to remove. Anything
// else is left alone where it is.
class AnsweredFile {
public:
    static constexpr qint64 MaxBytes = 256 * 1024 * 1024;
    static constexpr qsizetype MaxUriLength = 4096;

    // Fails with a message for the user where `uri` is not a file:// uri with a clean absolute
    // path, or names a link, something other than a regular file, or a file older than
    // `requested`.
    static core::Result<AnsweredFile, QString> open(const QString &uri, timespec requested);

    AnsweredFile(AnsweredFile &&other) noexcept;
    AnsweredFile &operator=(AnsweredFile &&other) = delete;
    AnsweredFile(const AnsweredFile &) = delete;
    AnsweredFile &operator=(const AnsweredFile &) = delete;
    ~AnsweredFile();

    const QString &path() const { return m_path; }

    // The whole file, read from the opened descriptor; fails on a file over MaxBytes.
    core::Result<QByteArray, QString> readAll();

    // Removes the file, where its path still names the file that was opened.
    bool remove();

private:
    AnsweredFile(int descriptor, const QString &path, const struct stat &status);

    int m_descriptor;
    QString m_path;
    struct stat m_status;
};

// Removes the file a portal's answer names where AnsweredFile would take it; for answers that
// come too late to be used. Gives whether a file was removed.
bool RemoveAnsweredFile(const QString &uri, timespec requested);

} // namespace screenpick
