#pragma once

#include "colour/colourforms.h"
#include "colour/longcolor.h"
#include "core/result.h"

#include <QByteArray>
#include <QString>

namespace toolkit {

// The window's own settings beyond the slots, named here only.

// The settings of the colour forms: section "Formats", key "Copy" holds the name of the copy
// form, the form in which the window copies a colour and the loupe writes it.
QString FormatsSection();
QString CopyFormKey();

// The copy form: hex until the user chooses another. A stored name that is no form reads as hex.
colour::Form CopyForm();
// Makes `form` the copy form, for this program at once and remembered for its next runs; the
// error names the settings file and the problem (the choice still holds in this program).
core::Status<QString> SetCopyForm(colour::Form form);

// The colour written in a form, and the form's name, as texts of the window.
QString FormText(colour::Form form, colour::LongColor color);
QString FormName(colour::Form form);

// Section "Windows" keeps where each tool window was last, by its object name, as Qt's saved
// geometry; nothing where it was never placed or the stored value is damaged.
QString WindowsSection();
QByteArray WindowPlace(const QString &window);
core::Status<QString> SetWindowPlace(const QString &window, const QByteArray &place);

} // namespace toolkit
