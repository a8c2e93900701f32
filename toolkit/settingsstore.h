#pragma once

#include "core/result.h"

#include <QMap>
#include <QSettings>
#include <QString>

namespace toolkit {

// The organisation and application under which the program keeps its settings.
QString SettingsApplication();

// The per-user store of text values of this program (organisation and application
// "ZorbelColorPicker"), addressed by section and key. Each store reads the file as it is
// when it is made; a sync writes only the values written through it, over the file as it is
// then, so values that another running instance wrote in between stay.
class SettingsStore {
public:
    SettingsStore();
    // A settings file elsewhere, read alone (a copy kept of the program's file).
    explicit SettingsStore(const QString &fileName);

    // The stored text, or `defaultValue` when nothing is stored under the key.
    QString read(const QString &section, const QString &key, const QString &defaultValue) const;
    bool contains(const QString &section, const QString &key) const;
    // True when the file as read is damaged beyond its values: it could not be parsed.
    bool unparseable() const;
    void write(const QString &section, const QString &key, const QString &value);
    // Writes the values written since the store was made. A failure says for a person which
    // file could not be written, why and what they can do about it. Problems met while reading
    // the file (a damaged file) do not count: the write succeeded when the file holds what was
    // written.
    core::Status<QString> sync();

    QString fileName() const;

private:
    QSettings m_settings;
    QMap<QString, QString> m_written;
};

} // namespace toolkit
