#pragma once

#include "core/result.h"

#include <QMap>
#include <QSettings>
#include <QString>

#include <functional>
#include <optional>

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
    // True when the file as it is now is damaged beyond its values: it cannot be parsed.
    bool unparseable() const;
    void write(const QString &section, const QString &key, const QString &value);
    // Writes the values written since the store was made. A file that cannot be parsed is
    // written over only once a copy of it is kept beside it (keptCopy() names it), as the
    // write leaves out what could not be parsed; with no copy, nothing is written. A failure
    // says for a person which file could not be written, why and what they can do about it.
    // Problems met while reading the file (a damaged file) do not count: the write succeeded
    // when the file holds what was written.
    core::Status<QString> sync();
    // The copy that the last sync kept of a file that could not be parsed; empty if none.
    QString keptCopy() const { return m_keptCopy; }

    QString fileName() const;

private:
    QSettings m_settings;
    QMap<QString, QString> m_written;
    QString m_keptCopy;
};

// Keeps a copy of the file `fileName` beside it, named "<file>.bak", "<file>.bak2" and so on to
// a hundred: an earlier copy for which `holdsIt` is true serves, else the first free name gets
// a new copy. Gives the copy's name, or nothing when none could be kept.
std::optional<QString> KeepCopyBeside(const QString &fileName, const std::function<bool(const QString &copy)> &holdsIt);

} // namespace toolkit
