#include "settingsstore.h"

namespace toolkit {

namespace {

QString KeyPath(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(QStringLiteral("ZorbelColorPicker"), QStringLiteral("ZorbelColorPicker"))
{
}

QString SettingsStore::read(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    return m_settings.value(KeyPath(section, key), defaultValue).toString();
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    m_settings.setValue(KeyPath(section, key), value);
}

core::Status<QString> SettingsStore::sync()
{
    m_settings.sync();
    QString problem;
    switch (m_settings.status()) {
    case QSettings::NoError:
        return core::Done{};
    case QSettings::AccessError:
        problem = QStringLiteral("access error");
        break;
    case QSettings::FormatError:
        problem = QStringLiteral("format error");
        break;
    }
    return QStringLiteral("%1: %2").arg(m_settings.fileName(), problem);
}

} // namespace toolkit
