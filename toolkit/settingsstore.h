#pragma once

#include "core/result.h"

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
    // Writes pending changes out. A failure names the file and the problem.
    core::Status<QString> sync();

private:
    QSettings m_settings;
};

} // namespace toolkit
