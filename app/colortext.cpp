/*
 * Turns a colour into its printed text: by the output format's template when one is set, otherwise
 * in its named form.
 */
#include "colortext.h"

#include "colour/formtemplate.h"

namespace app {

std::string PrintedColor(colour::LongColor color, const OutputFormat &format)
{
    if (format.templateText)
        return colour::ExpandTemplate(*format.templateText, color).valueOr(std::string());
    return colour::WriteForm(format.form, color);
}

} // namespace app
