// Rich-text markup: tags, values, colours, nesting and the format stack. Tags are written with
// square brackets in the cases and turned into angle brackets before parsing.
#include "Text/Markup/TextFormatChange.h"
#include "Text/Markup/UTF16String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each bracket is replaced by exactly one character, so the indices and lengths the cases expect
// can be counted in the bracketed text. Every bracket is converted, which means a case cannot
// contain a literal one.
UTF16String Markup(std::string text) {
    for (char& c : text) {
        if (c == '[')
            c = '<';
        else if (c == ']')
            c = '>';
    }
    return UTF16String::FromUTF8(text.c_str());
}

// The converted text is a temporary that dies after the parse call. The returned records stay
// usable because they hold indices and values, not pointers into the text.
TextFormatChanges Parse(const std::string& text) {
    TextFormatChanges changes;
    ParseRichText(Markup(text), changes);
    return changes;
}

struct ColorCase {
    const char* text;
    ColorRGBA32 expected;
};

} // namespace

// The opening tag sits at index 2 and takes 3 characters, the word fills 5 to 8, and the closing
// tag starts at 9 with 4 characters because of its slash.
TEST(RichText, BoldAndItalicGiveFourRecords) {
    const TextFormatChanges c = Parse("a [b]bold[/b] and [i]italic[/i] word");
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].start, 2);
    EXPECT_EQ(c[0].length, 3);
    EXPECT_EQ(c[0].flags, kFormatBold);
    EXPECT_EQ(c[1].start, 9);
    EXPECT_EQ(c[1].length, 4);
    EXPECT_EQ(c[1].flags, kFormatBold | kFormatClosing);
    EXPECT_EQ(c[2].flags, kFormatItalic);
    EXPECT_EQ(c[3].flags, kFormatItalic | kFormatClosing);
}

// Short forms double each digit, so the 8 in #f008 becomes 0x88, and a form without alpha gets
// 255. An unknown name or a wrong number of digits gives white, yet the tag still produces its
// record and needs its closing tag.
TEST(RichText, ColorValues) {
    const ColorCase cases[] = {
        {"[color=#ff000080]x[/color]", {255, 0, 0, 128}},
        {"[color=#f00]x[/color]", {255, 0, 0, 255}},
        {"[color=#f008]x[/color]", {255, 0, 0, 0x88}},
        {"[color='red']x[/color]", {255, 0, 0, 255}},
        {"[COLOR=RED]x[/color]", {255, 0, 0, 255}},
        {"[color=darkblue]x[/color]", {0, 0, 0xa0, 255}},
        {"[color=light blue]x[/color]", {255, 255, 255, 255}},
        {"[color=#12]x[/color]", {255, 255, 255, 255}},
        // A digit that is no hexadecimal digit counts as 0.
        {"[color=#zz00ff]x[/color]", {0, 0, 255, 255}},
        {"[color=magenta]x[/color]", {255, 0, 255, 255}},
    };
    for (const ColorCase& test : cases) {
        const TextFormatChanges c = Parse(test.text);
        // The fatal check ends the test before c[0] is read from a list that may be empty; the
        // streamed text tells which case failed.
        ASSERT_EQ(c.size(), 2u) << test.text;
        EXPECT_EQ(c[0].flags, kFormatColor) << test.text;
        EXPECT_EQ(c[0].color, test.expected) << test.text;
    }
}

// One bad tag discards the whole list: the b pair in the fourth case is balanced by itself but is
// lost to the stray quad closing. A quad already ends itself, so writing a closing tag for it is
// one closing too many. The unknown tag x simply gives no record.
TEST(RichText, UnbalancedMarkupIsPlainText) {
    for (const char* text :
         {"[b]no end", "[b][i]x[/b][/i]", "a [x] b", "[b]x[/b][/quad]", "[quad][/quad]", "x[/i]"}) {
        EXPECT_TRUE(Parse(text).empty()) << text;
    }
}

// Reading stops at the first character that is no digit, so 30.5 gives 30; a leading blank is
// passed over and text without digits gives 0. The lowest value is written as -2147483647 - 1
// because 2147483648 does not fit an int32_t.
TEST(RichText, SizesAndMaterialsReadLeadingIntegers) {
    struct Case {
        const char* text;
        int32_t size;
    } cases[] = {{"[size=30.5]x[/size]", 30},
                 {"[size= -4]x[/size]", -4},
                 {"[size=abc]x[/size]", 0},
                 {"[size=99999999999999]x[/size]", 2147483647},
                 {"[size=-99999999999999]x[/size]", -2147483647 - 1}};
    for (const Case& test : cases) {
        const TextFormatChanges c = Parse(test.text);
        ASSERT_EQ(c.size(), 2u) << test.text;
        EXPECT_EQ(c[0].size, test.size) << test.text;
    }
    const TextFormatChanges m = Parse("[material=3]x[/material]");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].material, 3);
    EXPECT_EQ(m[0].flags, kFormatMaterial);
}

// The parser adds the closing record itself, with the opening's flags plus kFormatClosing and
// length 0, since no characters of the text belong to it. Only size and material add flags here;
// x, y, width and height change their fields without leaving a flag.
TEST(RichText, QuadRecordAndItsAutomaticEnd) {
    const TextFormatChanges c =
        Parse("ab[quad material=1 size=20 x=0.5 y=0 width=0.5 height=0.5]cd");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].start, 2);
    EXPECT_EQ(c[0].flags, kFormatQuad | kFormatSize | kFormatMaterial);
    EXPECT_EQ(c[0].size, 20);
    EXPECT_EQ(c[0].material, 1);
    EXPECT_FLOAT_EQ(c[0].x, 0.5f);
    EXPECT_FLOAT_EQ(c[0].y, 0.0f);
    EXPECT_FLOAT_EQ(c[0].width, 0.5f);
    EXPECT_FLOAT_EQ(c[0].height, 0.5f);
    // The word quad with its bracket takes 5 characters, the six attributes with their blanks 11,
    // 8, 6, 4, 10 and 11, and the last bracket 1: 56 in all.
    EXPECT_EQ(c[0].length, 56);
    EXPECT_EQ(c[1].flags, c[0].flags | kFormatClosing);
    EXPECT_EQ(c[1].length, 0);

    const TextFormatChanges plain = Parse("[quad]");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].flags, kFormatQuad);
    EXPECT_FLOAT_EQ(plain[0].width, 1.0f);
    EXPECT_FLOAT_EQ(plain[0].height, 1.0f);
}

// An empty list looks the same whether no tag was recognised or a recognised one was left
// unbalanced, so these cases check only that the text ends up plain.
TEST(RichText, WhatIsNoTag) {
    for (const char* text : {"a [", "[ b]x", "[bold]x", "[b ]x", "[i=]", "[/b=1]"}) {
        TextFormatChanges c;
        const UTF16String s = Markup(text);
        ParseRichText(s, c);
        // "[i=]" is an opening italic without its closing: unbalanced, also empty.
        EXPECT_TRUE(c.empty()) << text;
    }
    // An opening b written with a value covers "<", "b" and "=" only.
    const TextFormatChanges c = Parse("[b=1]x[/b]");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].length, 3);
}

// Each push copies the current element before changing it, so the style set by the bold record is
// still 1 after the size and colour record.
TEST(RichText, FormatStackPushesAndPops) {
    TextFormatStack stack({1, 2, 3, 4}, 12, 0);
    TextFormatChange bold;
    bold.flags = kFormatBold;
    TextFormatChange size;
    size.flags = kFormatSize | kFormatColor;
    size.size = 30;
    size.color = {9, 9, 9, 9};
    stack.ApplyFormatChange(bold);
    stack.ApplyFormatChange(size);
    EXPECT_EQ(stack.Current().style, 1);
    EXPECT_EQ(stack.Current().size, 30);
    EXPECT_EQ(stack.Current().color, (ColorRGBA32{9, 9, 9, 9}));
    TextFormatChange close;
    // The closing record names no tag kind: a pop takes off the top element whatever opened it.
    // Here it removes size and colour together, and 12 comes back from the bold element, which had
    // copied it from the base.
    close.flags = kFormatClosing;
    stack.ApplyFormatChange(close);
    EXPECT_EQ(stack.Current().size, 12);
    stack.ApplyFormatChange(close);
    stack.ApplyFormatChange(close); // never below the base element
    EXPECT_EQ(stack.Depth(), 1u);
    EXPECT_EQ(stack.Current().style, 0);
    EXPECT_EQ(stack.Current().color, (ColorRGBA32{1, 2, 3, 4}));
}

// Lengths count from the opening bracket to the last character of the tag. In the first case that
// is 5 for the bracket and quad, 14 for the colour, 11 for the width and 1 for the closing
// bracket, 31 together. In the second the colour value is just "light", which is no known name, so
// white stays while the colour flag is still set.
TEST(RichText, QuadAttributes) {
    struct Case {
        const char* text;
        int32_t flags;
        ColorRGBA32 color;
        float x, width;
        int32_t length;
    } cases[] = {
        // A colour inside a quad stops at the blank.
        {"[quad color=#ff0000 width=0.25]",
         kFormatQuad | kFormatColor,
         {255, 0, 0, 255},
         0,
         0.25f,
         31},
        {"[quad color=light blue]", kFormatQuad | kFormatColor, {255, 255, 255, 255}, 0, 1, 23},
        // A value that does not read as a number keeps the default.
        {"[quad x=abc width=]", kFormatQuad, {255, 255, 255, 255}, 0, 1, 19},
        // b, i and quad as attributes are ignored; their values are skipped.
        {"[quad b=1 i=2 quad=3 x=0.75]", kFormatQuad, {255, 255, 255, 255}, 0.75f, 1, 28},
        // Unknown words move the reading on one character at a time.
        {"[quad big x=0.5 junk]", kFormatQuad, {255, 255, 255, 255}, 0.5f, 1, 21},
        // A quad that runs to the end of the text covers up to its last character.
        {"ab[quad x=0.5", kFormatQuad, {255, 255, 255, 255}, 0.5f, 1, 11},
    };
    for (const Case& test : cases) {
        const TextFormatChanges c = Parse(test.text);
        ASSERT_EQ(c.size(), 2u) << test.text;
        EXPECT_EQ(c[0].flags, test.flags) << test.text;
        EXPECT_EQ(c[0].color, test.color) << test.text;
        EXPECT_FLOAT_EQ(c[0].x, test.x) << test.text;
        EXPECT_FLOAT_EQ(c[0].width, test.width) << test.text;
        EXPECT_EQ(c[0].length, test.length) << test.text;
        EXPECT_EQ(c[1].flags, test.flags | kFormatClosing) << test.text;
        EXPECT_EQ(c[1].length, 0) << test.text;
    }
}
