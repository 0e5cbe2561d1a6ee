// The label markup: colour and style tags in square brackets inside a label's text. Labels show
// other players' and downloaded text, so the parser takes only complete, known tags, never reads
// past the end of the text, and keeps everything else literal. EscapeMarkup makes any text
// literal: every '[' becomes "[[]", which the parser shows as one '['.
//
// Tags: [rrggbb] and [rrggbbaa] push a colour (hex digits), [-] pops it; [aa] sets the alpha;
// [b] [i] [u] [s] [sub] [sup] and their closing forms; [c] and [/c] ignore the colours (the
// text takes the label's tint only); [url=target] and [/url] mark a link.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::UI::Widgets {

struct MarkupColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const MarkupColor&, const MarkupColor&) = default;
};

// A stretch of text drawn with one style.
struct MarkupRun {
    std::u16string text;
    MarkupColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool ignoreColor = false;
    // 0 normal, 1 subscript, 2 superscript.
    std::uint8_t script = 0;
    std::u16string url;
    friend bool operator==(const MarkupRun&, const MarkupRun&) = default;
};

// Splits a text into runs; adjacent text with the same style is one run. Without markup
// support the whole text is one literal run.
std::vector<MarkupRun> ParseMarkup(std::u16string_view text, MarkupColor base = {},
                                   bool supportMarkup = true);
// The text the runs show, without the tags.
std::u16string StripMarkup(std::u16string_view text);
// The text that shows as exactly `text`, whatever it holds.
std::u16string EscapeMarkup(std::u16string_view text);

} // namespace Vorn::UI::Widgets
