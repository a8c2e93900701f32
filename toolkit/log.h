#pragma once

#include <QLoggingCategory>

// The program's warnings, under the category "zorbelcolorpicker" (QT_LOGGING_RULES can
// silence or widen it).
Q_DECLARE_LOGGING_CATEGORY(lcPicker)
