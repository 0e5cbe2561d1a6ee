// The label markup: complete, known tags only; everything else literal; escaping makes any text
// literal.
#include "UI/Widgets/LabelMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::UI::Widgets {
namespace TARNWICK_TEST_UNIT {

// Cuts each UTF-16 unit down to one char, which keeps ASCII such as these samples intact but would
// garble other text.
std::string Narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// The runs as "text|rrggbbaa|flags" for comparison.
std::vector<std::string> Describe(const std::u16string& text) {
    std::vector<std::string> out;
    for (const MarkupRun& r : ParseMarkup(text)) {
        char color[16];
        // Eight hex digits and the terminator take 9 of the 16 bytes.
        std::snprintf(color, sizeof color, "%02x%02x%02x%02x", r.color.r, r.color.g, r.color.b,
                      r.color.a);
        std::string flags;
        flags += r.bold ? "b" : "";
        flags += r.italic ? "i" : "";
        flags += r.underline ? "u" : "";
        flags += r.strike ? "s" : "";
        flags += r.ignoreColor ? "c" : "";
        // Script 1 is a subscript and 2 a superscript; other values add no mark.
        flags += r.script == 1 ? "_" : r.script == 2 ? "^" : "";
        if (!r.url.empty())
            flags += "@" + Narrow(r.url);
        out.push_back(Narrow(r.text) + "|" + color + "|" + flags);
    }
    return out;
}

TEST(LabelMarkup, TakesOnlyCompleteKnownTags) {
    struct Case {
        std::u16string text;
        std::vector<std::string> runs;
    };
    // Adjacent text of one style is expected as one run, so "[[]b]" gives the single run "[b]":
    // "[[]" stands for a literal "[" and "b]" is plain. In "[[b]x" the first "[" is literal and
    // gets its own run, because the tag after it turns bold on. Two digits, as in "[80]", change
    // just the alpha.
    const Case cases[] = {
        {u"plain", {"plain|ffffffff|"}},
        {u"[ff0000]red[-]white", {"red|ff0000ff|", "white|ffffffff|"}},
        {u"[00ff0080]half", {"half|00ff0080|"}},
        {u"[80]a", {"a|ffffff80|"}},
        {u"[b]x[/b][i]y[/i]", {"x|ffffffff|b", "y|ffffffff|i"}},
        {u"[sub]1[/sub][sup]2[/sup]", {"1|ffffffff|_", "2|ffffffff|^"}},
        {u"[url=id7]go[/url]!", {"go|ffffffff|@id7", "!|ffffffff|"}},
        {u"[c]tint[/c]", {"tint|ffffffff|c"}},
        // Unknown, malformed and incomplete tags stay literal.
        {u"[zz]a", {"[zz]a|ffffffff|"}},
        {u"[ff00]a", {"[ff00]a|ffffffff|"}},
        {u"[ff0000", {"[ff0000|ffffffff|"}},
        {u"a[", {"a[|ffffffff|"}},
        {u"[[b]x", {"[|ffffffff|", "x|ffffffff|b"}},
        {u"[abcdefghij]", {"[abcdefghij]|ffffffff|"}},
        // Pops never go below the base colour.
        {u"[-][-]a", {"a|ffffffff|"}},
        {u"[[]b]", {"[b]|ffffffff|"}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(c.text), c.runs) << Narrow(c.text);
}

TEST(LabelMarkup, EscapedTextShowsExactlyAsGiven) {
    // Covers text that looks like tags, text that already looks escaped, lone brackets and the
    // empty string.
    const std::u16string texts[] = {u"[ff0000]not red", u"[[]", u"a[b]c[-]", u"[", u"]]", u""};
    for (const std::u16string& t : texts) {
        EXPECT_EQ(StripMarkup(EscapeMarkup(t)), t) << Narrow(t);
        // Stripping alone could hide a tag that still took effect, so the runs are checked for
        // style too; empty text gives no runs to check.
        for (const MarkupRun& r : ParseMarkup(EscapeMarkup(t)))
            EXPECT_FALSE(r.bold || !r.url.empty() || !(r.color == MarkupColor{})) << Narrow(t);
    }
    // Just the opening bracket is escaped, since a "]" without one is already literal.
    EXPECT_EQ(Narrow(EscapeMarkup(u"[b]")), "[[]b]");
}

TEST(LabelMarkup, WithoutSupportTheWholeTextIsLiteral) {
    // A base colour other than the default shows that the run takes its colour from the argument.
    const auto runs = ParseMarkup(u"[b]x", MarkupColor{1, 2, 3, 4}, false);
    // Stops the test here on a wrong count, because the checks below index the first run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Narrow(runs[0].text), "[b]x");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[0].color, (MarkupColor{1, 2, 3, 4}));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::UI::Widgets
