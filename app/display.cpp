#include "display.h"

#include <string_view>

namespace app {

namespace {

bool PlatformAvailable(std::string_view platform, const DisplayEnvironment &environment)
{
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb")
        return !environment.display.empty();
    if (platform.starts_with("wayland"))
        return !environment.waylandDisplay.empty();
    return !platform.empty();
}

} // namespace

bool DisplayAvailable(const DisplayEnvironment &environment)
{
    if (environment.platform.empty())
        return !environment.display.empty() || !environment.waylandDisplay.empty();
    std::string_view platforms = environment.platform;
    for (;;) {
        const std::size_t separator = platforms.find(';');
        if (PlatformAvailable(platforms.substr(0, separator), environment))
            return true;
        if (separator == std::string_view::npos)
            return false;
        platforms.remove_prefix(separator + 1);
    }
}

} // namespace app
