#include "settingsstore.h"

namespace toolkit {

namespace {

QString KeyPath(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

QString Problem(QSettings::Status status)
{
    switch (status) {
    case QSettings::AccessError:
        return QStringLiteral("access error");
    case QSettings::FormatError:
        return QStringLiteral("format error");
    case QSettings::NoError:
        break;
    }
    return QStringLiteral("the values written could not be read back");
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
    return QStringLiteral("%1: %2").arg(m_settings.fileName(), Problem(m_settings.status()));
}

QString SettingsStore::fileName() const
{
    return m_settings.fileName();
}

} // namespace toolkit
