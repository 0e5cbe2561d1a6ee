// JSON's string escapes, read and written: the examples of the JSON standard (RFC 8259,
// section 7: the reverse solidus written compactly and as \u005C, the G clef U+1D11E as the
// surrogate pair \uD834\uDD1E; the image example's URL with its slashes escaped or not), every
// two-character escape, control characters, and what is no escape. The written text is checked
// against an independent JSON parser.
#include "MarlTestSupport.h"

#include <nlohmann/json.hpp>

namespace Vorn::JsonTests {
namespace {

std::string Utf8(std::u16string_view text) {
    return ferrox::ToUtf8(ferrox::NewStringUtf16(text).Get());
}

struct ReadCase {
    const char* json;    // a JSON string, quotes included
    std::u16string text; // what it reads as
};

// A backslash before anything but an escape letter, or \u without four hexadecimal digits, is
// no escape: it reads as written, as texts stored before the writer escaped them did.
const ReadCase kReadCases[] = {
    {R"("\\")", u"\\"},
    {R"("\u005C")", u"\\"},
    {R"("\u005c")", u"\\"},
    {R"("\uD834\uDD1E")", u"\U0001D11E"},
    {R"("\"")", u"\""},
    {R"("\/")", u"/"},
    {R"("http:\/\/www.example.com\/image\/481989943")", u"http://www.example.com/image/481989943"},
    {R"("http://www.example.com/image/481989943")", u"http://www.example.com/image/481989943"},
    {R"("\b\f\n\r\t")", u"\b\f\n\r\t"},
    {R"("a\u0000b")", std::u16string(u"a\0b", 3)},
    {R"("\u001b[0m")", u"\x1b[0m"},
    {R"("\u00e9\u00C9\u20ac")", u"\u00e9\u00c9\u20ac"},
    {R"("\\n")", u"\\n"},
    {R"("\\\"")", u"\\\""},
    {R"("\uD800 lone")", u"\xD800 lone"},
    {R"("C:\dir")", u"C:\\dir"},
    {R"("\x41")", u"\\x41"},
    {R"("\u12")", u"\\u12"},
    {R"("\u12g4")", u"\\u12g4"},
    {R"("\U0041")", u"\\U0041"},
};

TEST_F(MarlTest, JsonEscapesReadAsTheStandardDefinesThem) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.json);
        auto value = Decode(c.json, ferrox::ClassOf<System::String>());
        ASSERT_TRUE(value);
        EXPECT_EQ(static_cast<System::String*>(value.Get())->View(), c.text);
        // In a member, and as a member's name.
        auto r = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
            Decode(std::string("{\"text\":") + c.json + ",\"count\":2}", ferrox::ClassOf<Record>())
                .Get());
        EXPECT_EQ(r->text->View(), c.text);
        EXPECT_EQ(r->count, 2);
    }
    auto r = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
        Decode(R"({"\u0074ext":"x","co\u0075nt":3})", ferrox::ClassOf<Record>()).Get());
    EXPECT_EQ(U(r->text), "x");
    EXPECT_EQ(r->count, 3);
}

struct WriteCase {
    std::u16string text;
    const char* json;
};

// Quotes, backslashes and the control characters below U+0020 are escaped; the slash, DEL and
// every other character go out as they are.
const WriteCase kWriteCases[] = {
    {u"\\", R"("\\")"},
    {u"\"", R"("\"")"},
    {u"/", R"("/")"},
    {u"http://www.example.com/image/481989943", R"("http://www.example.com/image/481989943")"},
    {u"\b\f\n\r\t", R"("\b\f\n\r\t")"},
    {std::u16string(u"a\0b", 3), R"("a\u0000b")"},
    {u"\x1b[0m", R"("\u001b[0m")"},
    {u"\x01\x0b\x1f \x7f", "\"\\u0001\\u000b\\u001f \x7f\""},
    {u"C:\\dir\\", R"("C:\\dir\\")"},
    {u"\\u0041", R"("\\u0041")"},
    {u"\U0001D11E \u00e9", "\"\xf0\x9d\x84\x9e \xc3\xa9\""},
};

TEST_F(MarlTest, TextsAreWrittenWithJsonEscapes) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.json);
        const std::string written = Encode(ferrox::NewStringUtf16(c.text).Get());
        EXPECT_EQ(written, c.json);
        // A standard JSON reader reads the same text back.
        EXPECT_EQ(nlohmann::json::parse(written).get<std::string>(), Utf8(c.text));
        // And so does the codec.
        auto back = Decode(written, ferrox::ClassOf<System::String>());
        EXPECT_EQ(static_cast<System::String*>(back.Get())->View(), c.text);
    }
}

// Every character of the basic plane but the surrogates, in one text: written as JSON a
// standard reader takes it, and it reads back unchanged.
TEST_F(MarlTest, EveryCharacterSurvivesTheCodecAndAStandardReader) {
    std::u16string text;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            text += static_cast<char16_t>(c);
    text += u"\U0001D11E\U0001F600";
    auto r = ferrox::New<Record>();
    r->text = ferrox::NewStringUtf16(text);
    r->count = 7;
    const std::string written = Encode(r.Get());
    const nlohmann::json parsed = nlohmann::json::parse(written);
    EXPECT_EQ(parsed["text"].get<std::string>(), Utf8(text));
    auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
        Decode(written, ferrox::ClassOf<Record>()).Get());
    EXPECT_TRUE(back->text->View() == text);
    EXPECT_EQ(back->count, 7);
}

} // namespace
} // namespace Vorn::JsonTests
