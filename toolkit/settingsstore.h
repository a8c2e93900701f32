#pragma once

#include <QSettings>
#include <QString>

namespace toolkit {

// The per-user store of text values of this program (organisation and application
// "ZorbelColorPicker"), addressed by section and key.
class SettingsStore {
public:
    SettingsStore();

    // The stored text, or `defaultValue` when nothing is stored under the key.
    QString read(const QString &section, const QString &key, const QString &defaultValue) const;
    void write(const QString &section, const QString &key, const QString &value);
    // Writes pending changes out. On failure returns false and, if given, sets `reason`.
    bool sync(QString *reason = nullptr);

private:
    QSettings m_settings;
};

} // namespace toolkit
