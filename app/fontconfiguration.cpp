#include "fontconfiguration.h"

#include <system_error>

#if PICKER_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace app {

std::jthread StartReadingFontConfiguration()
{
#if PICKER_HAVE_FONTCONFIG
    try {
        return std::jthread([] { FcInit(); });
    } catch (const std::system_error &) {
        return {}; // Qt reads it itself, as it would anyway
    }
#else
    return {};
#endif
}

} // namespace app
