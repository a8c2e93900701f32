/*
 * Decides, before Qt starts, whether a window can be shown and which platform to force. It asks
 * the caller's x11 and wayland callbacks whether a server answers.
 */
#include "display.h"

#include <string_view>

namespace app {

namespace {

bool PlatformWorks(std::string_view platform, const DisplayEnvironment &environment, const DisplayServers &servers)
{
    // Drops a platform's options: "xcb:foo" is tested as "xcb".
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb")
        return !environment.display.empty() && servers.x11(environment.display);
    if (platform.starts_with("wayland"))
        return servers.wayland(environment.waylandDisplay);
    // Any other named platform counts as working; an empty entry, such as the one after a trailing
    // ";", does not.
    return !platform.empty();
}

} // namespace

DisplayChoice ChooseDisplay(const DisplayEnvironment &environment, const DisplayServers &servers)
{
    if (environment.platform.empty()) {
        const bool x11 = !environment.display.empty() && servers.x11(environment.display);
        const bool wayland = !environment.waylandDisplay.empty() && servers.wayland(environment.waylandDisplay);
        // When both servers answer, the platform is left to Qt's own choice.
        if (x11 && wayland)
            return {true, {}};
        if (x11)
            return {true, "xcb"};
        if (wayland)
            return {true, "wayland"};
        return {};
    }
    std::string_view platforms = environment.platform;
    // Returns on the first entry that works. For "wayland;xcb" with only X answering, wayland
    // fails, xcb is tried next and succeeds; a list with no working entry gives an unavailable
    // choice.
    for (;;) {
        const std::size_t separator = platforms.find(';');
        if (PlatformWorks(platforms.substr(0, separator), environment, servers))
            return {true, {}};
        if (separator == std::string_view::npos)
            return {};
        platforms.remove_prefix(separator + 1);
    }
}

} // namespace app
