/*
 * Writes text to stdio streams with a full success check, and flattens text for quoting in
 * one-line messages.
 */
#include "textoutput.h"

#include <cerrno>

namespace app {

bool WriteText(std::FILE *stream, const std::string &text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // The flush runs even after a short write.
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

std::string OneLine(std::string text)
{
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace app
