#pragma once

#include "core/result.h"

#include <QString>
#include <QStringList>

namespace app {

// The program's arguments with Qt's standard options (-platform, -style, -display, -reverse
// ...) taken out: the window application reads those itself, the program's own parser never
// sees them. Kept are the two that decide whether a window can be shown at all.
struct QtOptions {
    QStringList programArguments; // the program's path and its own arguments, in order
    QString platform;             // the value of -platform; empty when not given
    QString display;              // the value of -display (the X server); empty when not given
};

// Takes Qt's options out as Qt reads them: with one dash or two, a value in the next argument
// (or after "=" for -style, -stylesheet and -qmljsdebugger). Fails with a one-line message when
// an option that needs a value is the last argument.
core::Result<QtOptions, QString> TakeOutQtOptions(const QStringList &arguments);

} // namespace app
