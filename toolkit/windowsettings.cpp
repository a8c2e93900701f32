#include "windowsettings.h"

#include "settingsstore.h"

#include <optional>

namespace toolkit {

namespace {

// A choice made in this program that could not be stored holds here until one can be.
std::optional<colour::Form> &UnstoredChoice()
{
    static std::optional<colour::Form> chosen;
    return chosen;
}

} // namespace

QString FormatsSection()
{
    return QStringLiteral("Formats");
}

QString CopyFormKey()
{
    return QStringLiteral("Copy");
}

colour::Form CopyForm()
{
    if (UnstoredChoice())
        return *UnstoredChoice();
    // Read each time, so that a choice made in another running instance holds here too.
    const SettingsStore store;
    const QString name = store.read(FormatsSection(), CopyFormKey(), QString());
    return colour::FormNamed(name.toStdString()).value_or(colour::Form::Hex);
}

core::Status<QString> SetCopyForm(colour::Form form)
{
    SettingsStore store;
    store.write(FormatsSection(), CopyFormKey(), FormName(form));
    auto written = store.sync();
    if (written)
        UnstoredChoice().reset();
    else
        UnstoredChoice() = form;
    return written;
}

QString FormText(colour::Form form, colour::LongColor color)
{
    return QString::fromStdString(colour::WriteForm(form, color));
}

QString FormName(colour::Form form)
{
    const std::string_view name = colour::NameOf(form);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString WindowsSection()
{
    return QStringLiteral("Windows");
}

QByteArray WindowPlace(const QString &window)
{
    const SettingsStore store;
    return QByteArray::fromBase64(store.read(WindowsSection(), window, QString()).toLatin1());
}

core::Status<QString> SetWindowPlace(const QString &window, const QByteArray &place)
{
    SettingsStore store;
    store.write(WindowsSection(), window, QString::fromLatin1(place.toBase64()));
    return store.sync();
}

} // namespace toolkit
