/*
 * Opens, reads and removes the file a desktop portal's answer names, taking only a regular file
 * that changed since the request. LocalPathOf turns the uri into a clean absolute path. open
 * checks that name with lstat, opens it without following links or blocking, then checks the
 * descriptor with fstat and compares its change time with the request time. The AnsweredFile it
 * returns owns the descriptor and keeps the stat from that check: readAll reads through the
 * descriptor, and remove unlinks the path only while it still names the same device and inode.
 * Excerpt shortens text from outside for the user's messages.
 */
#include "portalfile.h"

#include "toolkit/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace screenpick {

namespace {

// Counted in UTF-16 code units; the ellipsis comes on top of these.
constexpr qsizetype ExcerptLength = 200;

QString Tr(const char *text)
{
    return QCoreApplication::translate("PortalScreenshot", text);
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool NotOlder(const timespec &time, const timespec &than)
{
    // Seconds decide first, nanoseconds only on a tie. Equal times count as not older, so a file
    // changed in the same coarse clock tick as the request is still taken: {5 s, 100 ns} against
    // {5 s, 100 ns} gives true.
    return time.tv_sec > than.tv_sec || (time.tv_sec == than.tv_sec && time.tv_nsec >= than.tv_nsec);
}

// The clean absolute path of a file:// uri (empty host or localhost, no query or fragment), or
// nothing. A path with "." or ".." parts, doubled or trailing slashes or a NUL is refused
// rather than resolved: a portal never writes one.
QString LocalPathOf(const QString &uri)
{
    // The length is checked before QUrl parses anything, so an overlong uri from the bus is
    // refused at once.
    if (uri.size() > AnsweredFile::MaxUriLength || !uri.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        return {};
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.hasQuery() || url.hasFragment()
        || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return {};
    const QString path = url.toLocalFile();
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)) || QDir::cleanPath(path) != path)
        return {};
    return path;
}

} // namespace

QString Excerpt(const QString &text)
{
    QString excerpt = text;
    if (excerpt.size() > ExcerptLength) {
        // Not between the two halves of a character outside the Basic Multilingual Plane.
        excerpt.truncate(excerpt.at(ExcerptLength - 1).isHighSurrogate() ? ExcerptLength - 1 : ExcerptLength);
        excerpt += QStringLiteral("…");
    }
    // A long run without a place to break the line at would run out of the message box.
    constexpr qsizetype LongestRun = 40;
    qsizetype run = 0;
    for (qsizetype i = 0; i < excerpt.size(); ++i) {
        const QChar c = excerpt.at(i);
        if (c.isSpace() || c == u'/' || c == QChar(0x200B)) {
            run = 0;
        } else if (++run > LongestRun && !c.isLowSurrogate()) {
            excerpt.insert(i, QChar(0x200B)); // zero-width space
            run = 0;
        }
    }
    return excerpt;
}

timespec FileClockNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

core::Result<AnsweredFile, QString> AnsweredFile::open(const QString &uri, timespec requested)
{
    const QString path = LocalPathOf(uri);
    if (path.isEmpty())
        return Tr("The desktop portal handed over the screen copy as \"%1\", which is not a local file "
                  "named by a file:// uri with an absolute path; the program reads only such files. "
                  "Its back-end may be misconfigured.")
            .arg(Excerpt(uri));
    const QByteArray name = QFile::encodeName(path);
    const auto symbolicLink = [&path] {
        return Tr("The desktop portal named %1 as the screen copy, which is a symbolic link; the "
                  "program follows no links there and left it alone.")
            .arg(Excerpt(path));
    };
    const auto notRegular = [&path] {
        return Tr("The desktop portal named %1 as the screen copy, which is not a regular file; the "
                  "program left it alone. Its back-end may be faulty.")
            .arg(Excerpt(path));
    };
    const auto unopened = [&path](int error) {
        return Tr("The screen copy %1 from the desktop portal could not be opened (%2). Try again; if "
                  "it keeps failing, check that the portal can write its files.")
            .arg(Excerpt(path), SystemError(error));
    };
    // Looked at before it is opened, so that no device or FIFO is opened in the usual case; the
    // opened file is checked again, as the name may have been given to something else between.
    struct stat named {};
    // lstat looks at the name itself, so a link is reported as a link and not judged by its
    // target.
    if (::lstat(name.constData(), &named) != 0)
        return unopened(errno);
    if (S_ISLNK(named.st_mode))
        return symbolicLink();
    if (!S_ISREG(named.st_mode))
        return notRegular();
    // If a link was swapped in after lstat, O_NOFOLLOW makes open fail with ELOOP, which gets the
    // link message. O_NONBLOCK keeps a FIFO swapped in from blocking the open.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        const int error = errno;
        return error == ELOOP ? symbolicLink() : unopened(error);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return Tr("The screen copy %1 from the desktop portal could not be examined (%2).")
            .arg(Excerpt(path), SystemError(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return notRegular();
    }
    // st_ctim moves with any write or metadata change. A file left over from before the request
    // fails this test.
    if (!NotOlder(status.st_ctim, requested)) {
        ::close(descriptor);
        return Tr("The desktop portal named %1 as the screen copy, but that file is older than the "
                  "request, so it is not a copy of the screen; the program left it alone. Its "
                  "back-end may be faulty.")
            .arg(Excerpt(path));
    }
    // From here the object owns the descriptor; each earlier return after a successful open closed
    // it itself.
    return AnsweredFile(descriptor, path, status);
}

AnsweredFile::AnsweredFile(int descriptor, const QString &path, const struct stat &status)
    : m_descriptor(descriptor)
    , m_path(path)
    , m_status(status)
{
}

AnsweredFile::AnsweredFile(AnsweredFile &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_path(std::move(other.m_path))
    , m_status(other.m_status)
{
}

AnsweredFile::~AnsweredFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

core::Result<QByteArray, QString> AnsweredFile::readAll()
{
    if (m_status.st_size > MaxBytes)
        return Tr("The screen copy %1 from the desktop portal is larger than %2 MB, far more than a "
                  "copy of the screen needs; it was not read.")
            .arg(Excerpt(m_path))
            .arg(MaxBytes / (1024 * 1024));
    QByteArray bytes;
    // The file may still grow while the portal finishes it; read to its end, within the limit.
    bytes.resize(static_cast<qsizetype>(m_status.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > MaxBytes)
                return Tr("The screen copy %1 from the desktop portal grew larger than %2 MB while it "
                          "was read; it was not used.")
                    .arg(Excerpt(m_path))
                    .arg(MaxBytes / (1024 * 1024));
            // Doubling stops at MaxBytes + 1. Once a buffer of that size is full, the check above
            // fails, because the file holds more than MaxBytes.
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, MaxBytes + 1));
        }
        const ssize_t got = ::read(m_descriptor, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        // A read interrupted by a signal is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Tr("The screen copy %1 from the desktop portal could not be read (%2).")
                .arg(Excerpt(m_path), SystemError(errno));
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

bool AnsweredFile::remove()
{
    const QByteArray name = QFile::encodeName(m_path);
    struct stat now {};
    // Device and inode are compared with the fstat taken at open. A missing name, a link, or a
    // different file is left alone.
    if (::lstat(name.constData(), &now) != 0 || now.st_dev != m_status.st_dev || now.st_ino != m_status.st_ino
        || !S_ISREG(now.st_mode))
        return false; // the name has been given to something else since
    if (::unlink(name.constData()) != 0) {
        qCWarning(lcPicker, "Cannot delete the desktop portal's screen copy %s: %s", name.constData(),
                  std::strerror(errno));
        return false;
    }
    return true;
}

bool RemoveAnsweredFile(const QString &uri, timespec requested)
{
    auto file = AnsweredFile::open(uri, requested);
    // open applies the same checks as for an answer that is used, so only a file the program would
    // have read is removed. A failed open gives false.
    return file && file->remove();
}

} // namespace screenpick
