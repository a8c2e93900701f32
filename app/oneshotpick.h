#pragma once

#include "colortext.h"

namespace app {

// The one-shot pick of --pick: covers the screen with a still copy of it, without the main
// window. A click prints the colour under the pointer on stdout in the given form and gives
// ExitSuccess, or ExitNoOutput where it could not be written (said on stderr); Escape, or the
// window system closing the pick, prints nothing and gives ExitNothingPicked. A screen that
// cannot be copied is reported in a message box and gives ExitNoScreenCopy. Nothing is written
// to the settings. Needs a QApplication and runs its event loop.
int RunOneShotPick(OutputFormat format);

} // namespace app
