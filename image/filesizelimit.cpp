/*
 * Sets SIGXFSZ to be ignored, where the platform defines that signal.
 */
#include "filesizelimit.h"

#include <csignal>

namespace image {

void IgnoreFileSizeLimitSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace image
