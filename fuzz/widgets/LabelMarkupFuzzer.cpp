// Feeds arbitrary UTF-16 text to the label markup parser. Whatever the text, the runs show no
// more characters than it holds, and the escaped text parses back to exactly the text, in one
// run of the base style.
#include "UI/Widgets/LabelMarkup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Vorn::UI::Widgets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    // Odd inputs also try the bytes as plain characters, so seeds can be written as text.
    if (size % 2 != 0)
        text.assign(reinterpret_cast<const char*>(data),
                    reinterpret_cast<const char*>(data) + size);

    std::size_t shown = 0;
    for (const MarkupRun& run : ParseMarkup(text)) {
        if (run.text.empty())
            std::abort();
        shown += run.text.size();
    }
    if (shown > text.size())
        std::abort();

    const std::u16string escaped = EscapeMarkup(text);
    const auto runs = ParseMarkup(escaped);
    if (text.empty()
            ? !runs.empty()
            : runs.size() != 1 || runs[0].text != text || !(runs[0].color == MarkupColor{}) ||
                  runs[0].bold || !runs[0].url.empty())
        std::abort();
    if (StripMarkup(escaped) != text)
        std::abort();
    return 0;
}
