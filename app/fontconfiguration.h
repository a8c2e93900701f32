#pragma once

#include <thread>

namespace app {

// Starts reading the desktop's font configuration (fontconfig's) on a thread of its own; the
// thread is not joinable where there is no fontconfig or no thread could be started. Qt reads
// the configuration when the window lays out its first text, a third of the start-up's work;
// begun before Qt connects to the display, it is ready by then. Join the thread once the
// application object exists, before any text, so that Qt does not read it a second time.
std::jthread StartReadingFontConfiguration();

} // namespace app
