// The colour forms on any text: ReadColour either refuses it with a one-line reason or gives a
// colour with an alpha 0 to 1; that colour, written in every form, reads back as itself; a
// template expands or is refused with a reason.
#include "fuzzcheck.h"

#include "colour/colourforms.h"
#include "colour/formtemplate.h"

#include <string>

using namespace colour;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto reading = ReadColour(text);
    if (!reading) {
        FUZZ_CHECK(!reading.error().empty());
        FUZZ_CHECK(reading.error().find('\n') == std::string::npos || text.find('\n') != std::string::npos);
    } else {
        FUZZ_CHECK(IsColor(reading->color));
        FUZZ_CHECK(reading->alpha >= 0.0 && reading->alpha <= 1.0);
        FUZZ_CHECK(ReadingNotes(*reading).size() == std::size_t(reading->alpha < 1.0) + std::size_t(reading->mapped));
        for (const FormName &known : FormNames) {
            const auto back = ReadColour(WriteForm(known.form, reading->color));
            FUZZ_CHECK(back && back->color == reading->color && !back->mapped && back->alpha == 1.0);
        }
    }
    const auto expanded = ExpandTemplate(text, reading ? reading->color : Black);
    if (!expanded)
        FUZZ_CHECK(!expanded.error().reason.empty());
    return 0;
}
