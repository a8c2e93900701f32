#include "regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace toolkit {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("toolkit", text);
}

} // namespace

core::Result<QByteArray, QString> ReadRegularFile(const QString &path, qint64 maxBytes, const QString &tooLarge)
{
#ifdef Q_OS_UNIX
    // Opened without blocking, so that a FIFO cannot hold the program; the kind is checked on
    // the descriptor itself, so the file cannot change between the check and the read.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return QString(QString::fromLocal8Bit(std::strerror(errno)) + u'.');
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return S_ISDIR(status.st_mode) ? Tr("It is a folder.") : Tr("It is not a regular file.");
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return QString(file.errorString() + u'.');
    }
#else
    const QFileInfo info(path);
    if (info.isDir())
        return Tr("It is a folder.");
    if (info.exists() && !info.isFile())
        return Tr("It is not a regular file.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString(file.errorString() + u'.');
#endif
    // One byte more than allowed tells a file that is too large without reading all of it.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return QString(file.errorString() + u'.');
    if (bytes.size() > maxBytes)
        return tooLarge;
    return bytes;
}

} // namespace toolkit
