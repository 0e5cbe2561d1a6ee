/*
 * Checks text encodings by name in both directions, then the string reader and writer. Rows of
 * EncodingCase run through an encoding test and a decoding test, while DecodeCase holds malformed
 * bytes that can only be decoded. ByName does the lookup for the tables and for the test of names
 * and singletons.
 */
#include "TestServices.h"

#include "ferrox/corlib/System/IO/TextReader.h"
#include "ferrox/corlib/System/Text/Encoding.h"

namespace {

using System::Text::Encoding;

// The text is UTF-16, so a character beyond U+FFFF takes two units in it. The bytes are what
// GetBytes must return, without a byte order mark.
struct EncodingCase {
    const char* name;
    std::u16string text;
    std::vector<std::uint8_t> bytes;
};

ferrox::Ref<Encoding> ByName(const char* name) {
    return Encoding::GetEncoding(ferrox::NewString(name));
}

class EncodingTableTest : public ServicesTest,
                          public ::testing::WithParamInterface<EncodingCase> {};

// Characters that the target cannot hold become '?'. The emoji is a surrogate pair in the text but
// yields a single '?', so the second ASCII row expects two bytes for three UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Tables, EncodingTableTest,
    ::testing::Values(EncodingCase{"us-ascii", u"Az~", {'A', 'z', '~'}},
                      EncodingCase{"us-ascii", u"é\U0001F600", {'?', '?'}},
                      EncodingCase{"utf-8", u"aé€", {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
                      EncodingCase{"utf-8", u"\U0001F600", {0xF0, 0x9F, 0x98, 0x80}},
                      EncodingCase{"utf-16", u"a€", {'a', 0, 0xAC, 0x20}},
                      EncodingCase{"utf-16BE", u"a€", {0, 'a', 0x20, 0xAC}},
                      EncodingCase{"ISO-8859-1", u"aé", {'a', 0xE9}},
                      EncodingCase{"windows-1252", u"€", {0x80}},
                      EncodingCase{"ISO-8859-1", u"€", {'?'}}));

TEST_P(EncodingTableTest, EncodesAsTheTableSays) {
    auto encoding = ByName(GetParam().name);
    auto bytes = encoding->GetBytes(ferrox::NewStringUtf16(GetParam().text));
    EXPECT_EQ(ToVector(bytes), GetParam().bytes);
    // The count must agree with the bytes really produced, including rows where characters are
    // replaced.
    EXPECT_EQ(encoding->GetByteCount(ferrox::NewStringUtf16(GetParam().text)),
              static_cast<std::int32_t>(GetParam().bytes.size()));
}

TEST_P(EncodingTableTest, DecodesRepresentableText) {
    // A '?' in the bytes that is not in the text marks a replaced character. The original cannot
    // be recovered from it, so such a row is skipped here and tested for encoding only.
    if (GetParam().text.find(u'?') == std::u16string::npos &&
        std::find(GetParam().bytes.begin(), GetParam().bytes.end(), '?') != GetParam().bytes.end())
        GTEST_SKIP() << "lossy row";
    auto encoding = ByName(GetParam().name);
    EXPECT_EQ(encoding->GetString(MakeBytes(GetParam().bytes))->View(), GetParam().text);
}

struct DecodeCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::u16string text;
};

class DecodeTest : public ServicesTest, public ::testing::WithParamInterface<DecodeCase> {};

// The number of replacement characters matters: a truncated but valid start such as E2 82 gives
// one, while the bytes of an overlong form or an encoded surrogate are replaced one by one. In
// UTF-16 an odd last byte gives one.
INSTANTIATE_TEST_SUITE_P(
    Malformed, DecodeTest,
    ::testing::Values(DecodeCase{"us-ascii", {'a', 0xFF}, u"a?"},
                      DecodeCase{"utf-8", {'a', 0xFF, 'b'}, u"a\uFFFDb"},
                      DecodeCase{"utf-8", {0xC0, 0x80}, u"\uFFFD\uFFFD"}, // overlong NUL
                      DecodeCase{"utf-8", {0xE2, 0x82}, u"\uFFFD"},       // truncated
                      DecodeCase{"utf-8", {0xED, 0xA0, 0x80}, u"\uFFFD\uFFFD\uFFFD"}, // surrogate
                      DecodeCase{"utf-16", {'a', 0, 'b'}, u"a\uFFFD"}));

TEST_P(DecodeTest, ReplacesWhatIsInvalid) {
    EXPECT_EQ(ByName(GetParam().name)->GetString(MakeBytes(GetParam().bytes))->View(),
              GetParam().text);
}

TEST_F(ServicesTest, EncodingNamesAndSingletons) {
    // The lookup must lead to the same object as the property, and the spellings here show that
    // aliases and letter case are accepted.
    EXPECT_EQ(Encoding::get_UTF8(), ByName("UTF8"));
    EXPECT_EQ(Encoding::get_ASCII(), ByName("US-ASCII"));
    EXPECT_EQ(Encoding::get_Unicode(), ByName("unicode"));
    EXPECT_EQ(ByName("iso-8859-1")->get_WebName()->ToUtf8(), "iso-8859-1");
    EXPECT_EQ(RaisedClass([] { ByName("no-such-charset"); }), "System.ArgumentException");
    EXPECT_EQ(RaisedClass([] { Encoding::GetEncoding(nullptr); }), "System.ArgumentNullException");
    EXPECT_EQ(ToVector(Encoding::get_UTF8()->GetPreamble()),
              (std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF}));
    // An unpaired surrogate encodes as U+FFFD in UTF-8.
    EXPECT_EQ(ToVector(Encoding::get_UTF8()->GetBytes(ferrox::NewStringUtf16(u"\xD800x"))),
              (std::vector<std::uint8_t>{0xEF, 0xBF, 0xBD, 'x'}));
    auto bytes = BytesOfText("hello");
    EXPECT_EQ(Encoding::get_ASCII()->GetString(bytes, 1, 3)->ToUtf8(), "ell");
    // Index 3 plus count 3 is 6, beyond the 5 bytes of "hello".
    EXPECT_EQ(RaisedClass([&] { Encoding::get_ASCII()->GetString(bytes, 3, 3); }),
              "System.ArgumentException");
}

// "\r\n" must count as one line end, or an empty line would appear after "two". The last line has
// no terminator and must still be returned.
TEST_F(ServicesTest, StringReaderReadsLinesWithEveryLineEnd) {
    auto reader =
        ferrox::New<System::IO::StringReader>(ferrox::NewString("one\ntwo\r\nthree\rfour"));
    std::vector<std::string> lines;
    // ReadLine returns null at the end, which stops the loop; an empty line would be a non-null
    // string and would not.
    while (auto line = reader->ReadLine())
        lines.push_back(line->ToUtf8());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(reader->Peek(), -1);
    auto rest = ferrox::New<System::IO::StringReader>(ferrox::NewString("ab\ncd"));
    EXPECT_EQ(rest->Read(), 'a');
    EXPECT_EQ(rest->ReadToEnd()->ToUtf8(), "b\ncd");
    rest->Close();
    EXPECT_EQ(RaisedClass([&] { rest->Read(); }), "System.ObjectDisposedException");
}

TEST_F(ServicesTest, StringWriterCollectsText) {
    auto writer = ferrox::New<System::IO::StringWriter>();
    writer->Write(ferrox::NewString("a"));
    // Writing null adds nothing and does not raise.
    writer->Write(nullptr);
    writer->WriteLine(ferrox::NewString("b"));
    writer->WriteLine();
    // "a", nothing, "b" with a line end, then a bare line end; the line end is a single '\n'.
    EXPECT_EQ(writer->ToString()->ToUtf8(), "ab\n\n");
}

} // namespace
