#include "settingsstore.h"

#include "log.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace toolkit {

namespace {

// Copies of a damaged file beside it: ".bak", ".bak2", ...
constexpr int MaxCopies = 100;
// Far beyond any settings file this program writes; a larger one is not read whole.
constexpr qint64 LargestFile = 64 * 1024 * 1024;

// The bytes of a regular file, read without waiting on anything else; empty otherwise.
QByteArray FileBytes(const QString &fileName)
{
    return ReadRegularFile(fileName, LargestFile, QString()).valueOr(QByteArray());
}

QString KeyPath(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("toolkit::SettingsStore", text);
}

// Why the file could not be written, read from the file system, and what the user can do.
QString AccessProblem(const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    const QFileInfo file(fileName);
    if (file.isDir())
        return Tr("The settings file \"%1\" cannot be written: a folder of that name is in its place. Move the folder away.").arg(shown);
    if (file.exists() && !file.isWritable())
        return Tr("The settings file \"%1\" is read-only. Make it writable.").arg(shown);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return Tr("The settings file \"%1\" cannot be written: its folder cannot be made. Check that the folders above it are folders you may write to.").arg(shown);
    // The file is replaced through a new file beside it, so its folder must be writable too.
    if (!folder.isWritable())
        return Tr("The settings file \"%1\" cannot be written: its folder \"%2\" is read-only. Make the folder writable.")
            .arg(shown, QDir::toNativeSeparators(folder.filePath()));
    return Tr("The settings file \"%1\" could not be written. Check that the disk is not full.").arg(shown);
}

} // namespace

QString SettingsApplication()
{
    return QStringLiteral("ZorbelColorPicker");
}

SettingsStore::SettingsStore()
    : m_settings(SettingsApplication(), SettingsApplication())
{
}

SettingsStore::SettingsStore(const QString &fileName)
    : m_settings(fileName, QSettings::IniFormat)
{
}

QString SettingsStore::read(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    return m_settings.value(KeyPath(section, key), defaultValue).toString();
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    return m_settings.contains(KeyPath(section, key));
}

bool SettingsStore::unparseable() const
{
    if (!QFileInfo(fileName()).isFile())
        return false;
    // QSettings tells a parse error only to the reader that parses the file first in this
    // process, so a private copy of the file is parsed afresh. Sections are parsed as they are
    // first read: read them all.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/settings-XXXXXX.conf"));
    const QByteArray bytes = FileBytes(fileName());
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
        m_settings.allKeys(); // without a temporary folder, this store's own reading tells
        return m_settings.status() == QSettings::FormatError;
    }
    copy.close();
    const QSettings parsed(copy.fileName(), QSettings::IniFormat);
    parsed.allKeys();
    return parsed.status() == QSettings::FormatError;
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    m_settings.setValue(KeyPath(section, key), value);
    m_written.insert(KeyPath(section, key), value);
}

core::Status<QString> SettingsStore::sync()
{
    m_keptCopy.clear();
    if (!m_written.isEmpty() && unparseable()) {
        const QByteArray bytes = FileBytes(fileName());
        const auto copy = KeepCopyBeside(fileName(), [&bytes](const QString &kept) { return FileBytes(kept) == bytes; });
        if (!copy)
            return Tr("The settings file \"%1\" cannot be read, and no copy of it could be kept beside it, so it is left as it is and nothing is saved. Copy the file elsewhere to keep it, then remove it.")
                .arg(QDir::toNativeSeparators(fileName()));
        m_keptCopy = *copy;
        qCWarning(lcPicker, "The settings file %ls could not be read; it is kept as it was at %ls.",
                  qUtf16Printable(QDir::toNativeSeparators(fileName())), qUtf16Printable(QDir::toNativeSeparators(*copy)));
    }
    m_settings.sync();
    if (m_settings.status() == QSettings::NoError)
        return core::Done{};
    // QSettings keeps the first problem it met, which may be one of reading the file; the
    // file itself tells whether the write went through.
    const QSettings written(m_settings.fileName(), m_settings.format());
    bool holdsAll = true;
    for (auto value = m_written.cbegin(); value != m_written.cend(); ++value)
        holdsAll = holdsAll && written.value(value.key()).toString() == value.value();
    if (holdsAll && m_settings.status() == QSettings::FormatError)
        return core::Done{};
    if (m_settings.status() == QSettings::AccessError)
        return AccessProblem(m_settings.fileName());
    return Tr("The settings file \"%1\" does not read back as it was written: it may be damaged, or another program changed it at the same time.")
        .arg(QDir::toNativeSeparators(m_settings.fileName()));
}

QString SettingsStore::fileName() const
{
    return m_settings.fileName();
}

std::optional<QString> KeepCopyBeside(const QString &fileName, const std::function<bool(const QString &copy)> &holdsIt)
{
    for (int n = 1; n <= MaxCopies; ++n) {
        const QString candidate = fileName + QStringLiteral(".bak") + (n == 1 ? QString() : QString::number(n));
        const QFileInfo existing(candidate);
        if (!existing.exists() && !existing.isSymLink()) {
            if (QFile::copy(fileName, candidate))
                return candidate;
            return std::nullopt;
        }
        // Only a copy made here counts: a link, a FIFO or a folder of that name is passed by.
        if (existing.isFile() && !existing.isSymLink() && holdsIt(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace toolkit
