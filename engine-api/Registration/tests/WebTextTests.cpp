// What scripts compute for web requests themselves: URL and quoted-printable escaping, form
// bodies and headers, header flattening, response-header parsing and the charset choice.
#include "EngineApiTest.h"

#include "engine-api/Web/HttpHeaderText.h"
#include "engine-api/Web/WWW.h"
#include "engine-api/Web/WWWForm.h"
#include "engine-api/Web/WWWTranscoder.h"
#include "ferrox/corlib/System/Text/Encoding.h"

#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/Threads.h"

#include <string>
#include <thread>

namespace TARNWICK_TEST_UNIT {
namespace {

using OndraEngine::WWW;
using OndraEngine::WWWForm;
using OndraEngine::WWWTranscoder;

// Takes the length from the array and not from a terminator, so a zero byte does not cut the text
// short and an empty array gives an empty string.
std::string BytesText(const ferrox::ArrayRef<std::uint8_t>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.begin()),
                       static_cast<std::size_t>(bytes.Length()));
}

class WebTextTest : public EngineApiTest {};

// The expected texts are Python's urllib.parse.quote_plus(text.encode(), safe="()*") with the
// hex digits in lower case; that function and the escaping agree on every byte 0..255.
TEST_F(WebTextTest, EscapeURLMatchesTheReferenceEscaping) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // A blank becomes "+", and other escaped characters become one "%xx" for each UTF-8 byte: é is
    // C3 A9, hence "%c3%a9". The clef lies beyond 16 bits and is a surrogate pair in UTF-16; it
    // must come out as the four bytes f0 9d 84 9e, not as two separately encoded halves.
    const Case cases[] = {
        {"a b&c/é", "a+b%26c%2f%c3%a9"},
        {"100%", "100%25"},
        {"-_.~AZaz09", "-_.~AZaz09"},
        {"\t\x7f", "%09%7f"},
        {"a=b", "a%3db"},
        {"x(y)*z!", "x(y)*z%21"},
        {"Ünïcødé ✓ 𝄞", "%c3%9cn%c3%afc%c3%b8d%c3%a9+%e2%9c%93+%f0%9d%84%9e"},
        {"@;:<>?\"'\\#+$,{}|^[]`", "%40%3b%3a%3c%3e%3f%22%27%5c%23%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(WWW::EscapeURL(S(c.text).Get())), c.escaped) << c.text;
    // Empty and null are kept apart: empty text gives empty text, while a null text or a null
    // encoding gives null and raises nothing.
    EXPECT_EQ(Text(WWW::EscapeURL(S("").Get())), "");
    EXPECT_EQ(WWW::EscapeURL(nullptr), nullptr);
    EXPECT_EQ(WWW::EscapeURL(S("x").Get(), nullptr), nullptr);
}

TEST_F(WebTextTest, QuotedPrintableAndByteHelpers) {
    auto utf8 = System::Text::Encoding::get_UTF8();
    // A blank turns into "_", so a real underscore has to be escaped as "=5F" or the two could not
    // be told apart. The hex digits are upper case here, unlike in URL escaping.
    EXPECT_EQ(Text(WWWTranscoder::QPEncode(S("a b=é").Get(), utf8.Get())), "a_b=3D=C3=A9");
    EXPECT_EQ(Text(WWWTranscoder::QPEncode(S("under_score&").Get(), utf8.Get())),
              "under=5Fscore=26");
    // The checks below read the static tables directly, so the tables must be filled first.
    WWWTranscoder::EnsureTables();
    // The high half comes first and a leading zero is kept: 0xAB gives "ab" and 0x0F gives "0F",
    // always two characters.
    EXPECT_EQ(BytesText(WWWTranscoder::Byte2Hex(0xAB, WWWTranscoder::lcHexChars)), "ab");
    EXPECT_EQ(BytesText(WWWTranscoder::Byte2Hex(0x0F, WWWTranscoder::ucHexChars)), "0F");
    EXPECT_TRUE(WWWTranscoder::ByteArrayContains(WWWTranscoder::urlForbidden, '%'));
    EXPECT_FALSE(WWWTranscoder::ByteArrayContains(WWWTranscoder::urlForbidden, '~'));
    // The sizes catch an entry added or lost that the single look-ups above would miss.
    EXPECT_EQ(WWWTranscoder::urlForbidden.Length(), 25);
    EXPECT_EQ(WWWTranscoder::qpForbidden.Length(), 9);
    // Being below 128 is not enough: the tab is refused as well as the é. An empty array passes.
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(S("plain ~ text").Get(), utf8.Get()));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(S("tab\there").Get(), utf8.Get()));
    EXPECT_FALSE(WWWTranscoder::SevenBitClean(S("é").Get(), utf8.Get()));
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(ferrox::ArrayRef<std::uint8_t>::New(0)));
}

TEST_F(WebTextTest, FormBodyAndHeaders) {
    auto form = ferrox::New<WWWForm>();
    // New only allocates the object; Ctor runs the script-side constructor and is a separate call.
    // An empty result from Raised means that nothing was raised.
    ASSERT_EQ(Raised([&] { form->Ctor(); }), "");
    EXPECT_EQ(form->get_data().Length(), 0);
    form->AddField(S("name").Get(), S("J Doe").Get());
    form->AddField(S("q").Get(), S("a&b").Get());
    form->AddField(S("a=b").Get(), S("é").Get());
    form->AddField(S("q").Get(), S("again").Get());
    // Fields keep the order in which they were added, and a repeated name such as "q" stays as two
    // fields. Names are escaped like values: "a=b" becomes "a%3db", so its "=" is not taken for
    // the separator.
    EXPECT_EQ(BytesText(form->get_data()), "name=J+Doe&q=a%26b&a%3db=%c3%a9&q=again");
    auto headers = form->get_headers();
    ASSERT_EQ(headers->get_Count(), 1);
    EXPECT_EQ(Text(ferrox::StringRef(static_cast<System::String*>(
                  headers->GetItemObject(ferrox::ObjectRef(S("Content-Type"))).Get()))),
              "application/x-www-form-urlencoded");
    // The name is kept before a missing encoding is noticed.
    EXPECT_EQ(Raised([&] { form->AddField(S("late").Get(), S("v").Get(), nullptr); }),
              "System.NullReferenceException: ");
    // Four complete fields plus the name of the failed call make five.
    EXPECT_EQ(form->fieldNames->Count(), 5);
    // Flattening: key, value pairs in the table's order.
    auto flat = WWW::FlattenedHeadersFrom(headers.Get());
    // One header gives two entries. The length is asserted, not just expected, because the next
    // lines index into the array.
    ASSERT_EQ(flat.Length(), 2);
    EXPECT_EQ(Text(flat[0]), "Content-Type");
    EXPECT_EQ(Text(flat[1]), "application/x-www-form-urlencoded");
    // A null table gives a null array, which tests as false.
    EXPECT_FALSE(WWW::FlattenedHeadersFrom(nullptr));
}

TEST_F(WebTextTest, ResponseHeaderParsing) {
    auto headers = WWW::ParseHTTPHeaderString(
        S("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nX-Odd:no-blank\n"
          "x-twice: 1\rX-TWICE: 2\r\nNoColonHere\r\n")
            .Get());
    // The three entries are STATUS, CONTENT-TYPE and X-TWICE. Lines may end in "\r\n", "\n" or a
    // lone "\r", names are stored in upper case, and the later of two equal names wins. A line
    // without a colon followed by a blank is dropped, which removes X-Odd and NoColonHere.
    EXPECT_EQ(headers->Count(), 3);
    EXPECT_EQ(Text(headers->get_Item(S("STATUS"))), "HTTP/1.1 200 OK");
    EXPECT_EQ(Text(headers->get_Item(S("CONTENT-TYPE"))), "text/html; charset=utf-8");
    EXPECT_EQ(Text(headers->get_Item(S("X-TWICE"))), "2");
    EXPECT_FALSE(headers->ContainsKey(S("X-ODD")));
    // A status line only counts first.
    auto late = WWW::ParseHTTPHeaderString(S("A: b\nHTTP/1.1 404 Not Found").Get());
    EXPECT_EQ(late->Count(), 1);
    EXPECT_EQ(Raised([] { WWW::ParseHTTPHeaderString(nullptr); }),
              "System.ArgumentException: input was null to ParseHTTPHeaderString");
}

TEST_F(WebTextTest, CharsetChoice) {
    struct Case {
        const char16_t* contentType;
        const char16_t* charset; // null: none named (UTF-8)
    };
    // The parameter name is matched in any case, blanks around "=" are skipped, and the value ends
    // at the next semicolon: "charset=ISO-8859-1; format=flowed" gives "ISO-8859-1". A "charset"
    // with no "=" counts as none named.
    const Case cases[] = {
        {u"text/html; charset=ISO-8859-1; format=flowed", u"ISO-8859-1"},
        {u"text/plain; CHARSET = \"koi8-r\"", u"koi8-r"},
        {u"text/plain; charset=\"utf-8\"; format=flowed", u"utf-8\""},
        {u"text/plain; charset='latin1' ", u"latin1"},
        {u"text/plain", nullptr},
        {u"text/plain; charset", nullptr},
        {u"", nullptr},
    };
    for (const Case& c : cases) {
        const auto name = OndraEngine::CharsetName(c.contentType);
        if (c.charset == nullptr) {
            EXPECT_FALSE(name.has_value());
        } else {
            // The substitute text turns a missing name into a failed comparison instead of an
            // exception.
            EXPECT_EQ(name.value_or(u"<none>"), std::u16string(c.charset));
        }
    }
}

TEST_F(WebTextTest, RequestsWithoutAServerAnswerAndDisposeOnce) {
    auto request = ferrox::New<WWW>();
    request->Ctor(S("http://127.0.0.1:9/").Get());
    // Reading the text before the request is done is refused.
    if (!request->get_isDone()) {
        EXPECT_EQ(Raised([&] { (void)request->get_text(); }),
                  "OndraEngine.OndraException: WWW is not ready downloading yet");
    }
    request->Dispose();
    // A second Dispose must do nothing and raise nothing, while other use after disposal raises.
    request->Dispose();
    EXPECT_EQ(Raised([&] { (void)request->get_isDone(); }),
              "System.NullReferenceException: WWW class has already been disposed.");
}

// A request never disposed and dropped on another thread is released on the main thread.
TEST_F(WebTextTest, FinaliserOffTheMainThreadPostsTheRelease) {
    // Clears releases left by earlier tests, so that the count of 1 below can come only from this
    // request.
    ferrox::DrainMainThreadReleases();
    auto request = ferrox::New<WWW>();
    request->Ctor(S("http://127.0.0.1:9/").Get());
    // Without a native request there would be nothing to release, and the counts below would say
    // nothing.
    ASSERT_NE(request->m_Ptr, nullptr);
    // The reference is moved into the thread, leaving none behind here, so clearing `held` drops
    // the last one and the finaliser runs on that thread. The drop sits between attaching and
    // detaching, while the runtime knows the thread.
    std::thread dropper([held = std::move(request)]() mutable {
        ferrox::ThreadRecord* thread = ferrox::AttachCurrentThread();
        held = nullptr;
        ferrox::DetachThread(thread);
    });
    // The thread must have ended before the queue is drained, or the release might not be posted
    // yet.
    dropper.join();
    EXPECT_EQ(ferrox::DrainMainThreadReleases(), 1u);
    // On the main thread the finaliser releases at once.
    auto local = ferrox::New<WWW>();
    local->Ctor(S("http://127.0.0.1:9/").Get());
    local = nullptr;
    // Zero shows that the release did not go through the queue.
    EXPECT_EQ(ferrox::DrainMainThreadReleases(), 0u);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
