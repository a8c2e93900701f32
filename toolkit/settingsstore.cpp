#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace toolkit {

namespace {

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
    // Sections are parsed as they are first read: read them all.
    m_settings.allKeys();
    return m_settings.status() == QSettings::FormatError;
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    m_settings.setValue(KeyPath(section, key), value);
    m_written.insert(KeyPath(section, key), value);
}

core::Status<QString> SettingsStore::sync()
{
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

} // namespace toolkit
