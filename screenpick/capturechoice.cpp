#include "capturechoice.h"

namespace screenpick {

bool NeedsPortal(const SessionFacts &facts)
{
    // "wayland" and its variants such as "wayland-egl".
    if (facts.qtPlatform.starts_with("wayland"))
        return true;
    if (facts.qtPlatform == "xcb")
        return facts.sessionType == "wayland" || !facts.waylandDisplay.empty();
    return false;
}

} // namespace screenpick
