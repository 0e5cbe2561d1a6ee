/*
 * Turns tagged text into styled runs in one pass from left to right. ParseMarkup finds the
 * brackets and cuts out the literal stretches, while Parser holds the current style and the colour
 * stack and writes to the run vector. Pending text has to be appended before a tag is applied,
 * because Append uses the style of that moment. StripMarkup reuses the same parse, so both agree
 * on what counts as a tag.
 */
#include "UI/Widgets/LabelMarkup.h"

#include <optional>
#include <utility>

namespace Vorn::UI::Widgets {
namespace {

std::optional<std::uint8_t> Hex(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return static_cast<std::uint8_t>(c - u'0');
    if (c >= u'a' && c <= u'f')
        return static_cast<std::uint8_t>(c - u'a' + 10);
    if (c >= u'A' && c <= u'F')
        return static_cast<std::uint8_t>(c - u'A' + 10);
    return std::nullopt;
}

// The bytes of a text of hex digit pairs, or nothing.
bool HexBytes(std::u16string_view s, std::uint8_t* out) {
    // An even length also keeps s[i + 1] below within the text.
    if (s.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const auto hi = Hex(s[i]);
        const auto lo = Hex(s[i + 1]);
        if (!hi || !lo)
            return false;
        // The caller provides size / 2 bytes; "4f" gives 4 * 16 + 15 = 79. A bad later pair
        // returns false with the earlier bytes already written.
        out[i / 2] = static_cast<std::uint8_t>(*hi * 16 + *lo);
    }
    return true;
}

// The longest tag content the parser knows ("url=" targets may be longer: they are limited by
// the closing bracket only).
constexpr std::size_t kMaxTag = 8;

// Keeps m_Colors non-empty, with the base colour at the bottom. m_Style.color can differ from the
// top of the stack in its alpha, since the alpha tag changes only the style.
class Parser {
public:
    Parser(MarkupColor base, std::vector<MarkupRun>& out) : m_Out(out) {
        m_Colors.push_back(base);
        m_Style.color = base;
    }

    // Applies the tag whose content (between the brackets) is `tag`; false when it is none.
    bool Apply(std::u16string_view tag) {
        if (tag == u"-") {
            // The base colour is never popped, so back() stays valid. A surplus [-] still counts
            // as a tag, and it also undoes an alpha set since the last push.
            if (m_Colors.size() > 1)
                m_Colors.pop_back();
            SetColorAlpha(m_Colors.back());
            return true;
        }
        if (tag.size() == 6 || tag.size() == 8) {
            // Six digits take over the current alpha: [80][ff0000] pushes red with alpha 128. A
            // text that is not hex falls through, which "url=ab" needs, being six characters long
            // too.
            std::uint8_t bytes[4] = {0, 0, 0, m_Style.color.a};
            if (HexBytes(tag, bytes)) {
                MarkupColor c{bytes[0], bytes[1], bytes[2],
                              tag.size() == 8 ? bytes[3] : m_Style.color.a};
                m_Colors.push_back(c);
                SetColorAlpha(c);
                return true;
            }
        }
        // "/b" and the other closing forms also have two characters; they fail the hex test and
        // reach the flag table.
        if (tag.size() == 2) {
            std::uint8_t alpha = 0;
            if (HexBytes(tag, &alpha)) {
                m_Style.color.a = alpha;
                return true;
            }
        }
        if (tag.size() >= 4 && tag.substr(0, 4) == u"url=") {
            m_Style.url = std::u16string(tag.substr(4));
            return true;
        }
        struct Flag {
            std::u16string_view on, off;
            bool MarkupRun::*field;
        };
        static constexpr Flag flags[] = {{u"b", u"/b", &MarkupRun::bold},
                                         {u"i", u"/i", &MarkupRun::italic},
                                         {u"u", u"/u", &MarkupRun::underline},
                                         {u"s", u"/s", &MarkupRun::strike},
                                         {u"c", u"/c", &MarkupRun::ignoreColor}};
        // "b" and "c" are hex digits as well, but the tests above want two, six or eight
        // characters, so there is no clash.
        for (const Flag& f : flags) {
            if (tag == f.on || tag == f.off) {
                m_Style.*f.field = tag == f.on;
                return true;
            }
        }
        if (tag == u"sub" || tag == u"sup") {
            // One field holds both, so [sup] inside [sub] replaces it, and either closing form
            // returns to normal.
            m_Style.script = tag == u"sub" ? 1 : 2;
            return true;
        }
        if (tag == u"/sub" || tag == u"/sup") {
            m_Style.script = 0;
            return true;
        }
        if (tag == u"/url") {
            m_Style.url.clear();
            return true;
        }
        return false;
    }

    void Append(std::u16string_view text) {
        if (text.empty())
            return;
        // Runs start only when text arrives in a different style, so "a[b][/b]c" stays one run,
        // "ac".
        if (m_Out.empty() || !SameStyle(m_Out.back())) {
            MarkupRun run = m_Style;
            run.text.clear();
            m_Out.push_back(std::move(run));
        }
        m_Out.back().text.append(text);
    }

private:
    void SetColorAlpha(MarkupColor c) { m_Style.color = c; }
    // Leaves out text, which differs between a filled run and m_Style. A new style field has to be
    // compared here too, or text on both sides of its change would merge.
    bool SameStyle(const MarkupRun& r) const {
        return r.color == m_Style.color && r.bold == m_Style.bold && r.italic == m_Style.italic &&
               r.underline == m_Style.underline && r.strike == m_Style.strike &&
               r.ignoreColor == m_Style.ignoreColor && r.script == m_Style.script &&
               r.url == m_Style.url;
    }

    std::vector<MarkupRun>& m_Out;
    std::vector<MarkupColor> m_Colors;
    MarkupRun m_Style;
};

} // namespace

std::vector<MarkupRun> ParseMarkup(std::u16string_view text, MarkupColor base, bool supportMarkup) {
    std::vector<MarkupRun> runs;
    Parser parser(base, runs);
    if (!supportMarkup) {
        parser.Append(text);
        return runs;
    }
    // Text from literalStart up to i has been scanned but not yet appended.
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            ++i;
            continue;
        }
        // "[[]" is an escaped bracket.
        if (text.size() - i >= 3 && text[i + 1] == u'[' && text[i + 2] == u']') {
            parser.Append(text.substr(literalStart, i - literalStart));
            parser.Append(u"[");
            i += 3;
            literalStart = i;
            continue;
        }
        const std::size_t close = text.find(u']', i + 1);
        if (close == std::u16string_view::npos)
            break; // no complete tag follows: the rest is literal
        const std::u16string_view tag = text.substr(i + 1, close - i - 1);
        const bool isUrl = tag.size() >= 4 && tag.substr(0, 4) == u"url=";
        // Refusing an inner '[' gives the later bracket its own chance: in "[x[b]" the first
        // bracket is literal and [b] still applies.
        if ((isUrl || tag.size() <= kMaxTag) && tag.find(u'[') == std::u16string_view::npos) {
            // Text before the tag keeps the style it had; Apply changes nothing for a non-tag.
            parser.Append(text.substr(literalStart, i - literalStart));
            // If Apply refuses, the bracket is now the start of the pending text, so "[hi]" comes
            // out whole and the text before it is not appended twice.
            literalStart = i;
            if (parser.Apply(tag)) {
                i = close + 1;
                literalStart = i;
                continue;
            }
        }
        ++i; // not a tag: the bracket is literal
    }
    // Also takes the rest after an unclosed bracket. At the end of the text this is an empty view,
    // which Append ignores.
    parser.Append(text.substr(literalStart));
    return runs;
}

std::u16string StripMarkup(std::u16string_view text) {
    std::u16string plain;
    for (const MarkupRun& run : ParseMarkup(text))
        plain += run.text;
    return plain;
}

// A ']' alone is already literal, so only '[' needs replacing: "a[b]" becomes "a[[]b]" and parses
// back to "a[b]".
std::u16string EscapeMarkup(std::u16string_view text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'[')
            escaped += u"[[]";
        else
            escaped.push_back(c);
    }
    return escaped;
}

} // namespace Vorn::UI::Widgets
