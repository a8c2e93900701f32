/*
 * Expands a template in one left-to-right pass: plain characters are copied, doubled braces become
 * one, and each braced name is replaced by a channel of the colour or by the named form as
 * WriteForm writes it. The first unknown name or unmatched brace stops the pass with a
 * TemplateError. PlaceholderList builds the hint that names every accepted placeholder.
 */
#include "formtemplate.h"

#include "colourforms.h"

namespace colour {

namespace {

std::string PlaceholderList()
{
    std::string list;
    for (const FormName &known : FormNames)
        list += '{' + std::string(known.name) + "} ";
    return list + "{r} {g} {b}";
}

} // namespace

core::Result<std::string, TemplateError> ExpandTemplate(std::string_view text, LongColor color)
{
    std::string expanded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A '}' outside a placeholder must be doubled; "}}" gives one brace, and the extra
        // increment skips its partner.
        if (c == '}') {
            if (i + 1 >= text.size() || text[i + 1] != '}')
                return TemplateError{"a lone '}' in the template: write '}}' for a brace"};
            expanded += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            expanded += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            expanded += '{';
            ++i;
            continue;
        }
        // The name runs to the first '}' after the '{'. For "{r}" starting at i, close is i + 2
        // and the name is "r"; setting i to close makes the loop's increment step past the '}'.
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos)
            return TemplateError{"a '{' without its '}' in the template: write '{{' for a brace"};
        const std::string_view name = text.substr(i + 1, close - i - 1);
        if (name == "r")
            expanded += std::to_string(RedOf(color));
        else if (name == "g")
            expanded += std::to_string(GreenOf(color));
        else if (name == "b")
            expanded += std::to_string(BlueOf(color));
        else if (const auto form = FormNamed(name))
            expanded += WriteForm(*form, color);
        else
            return TemplateError{"unknown placeholder {" + std::string(name) + "} in the template: use " + PlaceholderList()};
        i = close;
    }
    return expanded;
}

} // namespace colour
