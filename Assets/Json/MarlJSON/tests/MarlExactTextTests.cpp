// Writing, pinned character for character: dates of every kind and zone offset, free texts
// with quotes, backslashes, control characters and characters beyond ASCII, enumeration
// values; the date text against the general date formatter; members whose class the run time
// does not know.
#include "MarlTestSupport.h"

#include "ferrox/corlib/System/TimeSpan.h"
#include "Json/Support/Values.h"

#include <cstdlib>
#include <ctime>

namespace Vorn::JsonTests {

namespace {

using System::DateTime;
using System::DateTimeKind;

// Local time is five and a half hours ahead of UTC, with no daylight saving.
class MarlExactTest : public MarlTest {
protected:
    void SetUp() override {
        MarlTest::SetUp();
        const char* old = std::getenv("TZ");
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        setenv("TZ", "<+0530>-5:30", 1);
        tzset();
    }
    void TearDown() override {
        if (m_Had)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_Had = false;
    std::string m_Old;
};

ferrox::StringRef S16(std::u16string_view text) {
    return ferrox::NewStringUtf16(text);
}

} // namespace

TEST_F(MarlExactTest, RecordWithDatesTextsAndEnumerationsIsWrittenExactly) {
    auto d = ferrox::New<Dossier>();
    d->codename = S16(u"Nightjar \"Q\"\t\x01 C:\\ops\\ \u00e9\u20ac \U0001F600 end\\");
    d->issued = DateTime::Create(2015, 6, 1, 3, 0, 0, 0, DateTimeKind::Local);
    const DateTime sightings[] = {
        DateTime::FromTicks(0, DateTimeKind::Utc),
        DateTime::FromTicks(DateTime::MaxTicks, DateTimeKind::Utc),
        DateTime::Create(2024, 2, 29, 23, 59, 59, 999, DateTimeKind::Utc),
        DateTime::Create(1900, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc),
        DateTime::Create(2000, 2, 29, 12, 34, 56, 0, DateTimeKind::Utc),
        DateTime::Create(999, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc),
        // Unspecified counts as local time: back across the new year.
        DateTime::Create(2016, 1, 1, 4, 0, 0),
        // Local times before UTC's first instant stop at it.
        DateTime::Create(1, 1, 1, 2, 0, 0, 0, DateTimeKind::Local),
    };
    d->sightings = ferrox::ArrayRef<DateTime>::New(static_cast<std::int32_t>(std::size(sightings)));
    for (std::size_t i = 0; i < std::size(sightings); ++i)
        d->sightings[static_cast<std::int32_t>(i)] = sightings[i];
    d->notes = List<ferrox::Ref<String>>::New();
    for (std::u16string_view note :
         {std::u16string_view(u""), std::u16string_view(u"\\"), std::u16string_view(u"\""),
          std::u16string_view(u"ab\\\"cd"), std::u16string_view(u"1234\"5678\\"),
          std::u16string_view(u"\x01\x1f\n\r\t\x7f"), std::u16string_view(u"\\\\\\\"x"),
          std::u16string_view(u"\xD800 lone"), std::u16string_view(u"\U0001F600\"")})
        d->notes->Add(S16(note));
    const Rank ranks[] = {Rank::Legend,         Rank::Rookie,          Rank::Legend,
                          static_cast<Rank>(3), static_cast<Rank>(-1), static_cast<Rank>(3)};
    d->ranks = ferrox::ArrayRef<Rank>::New(static_cast<std::int32_t>(std::size(ranks)));
    for (std::size_t i = 0; i < std::size(ranks); ++i)
        d->ranks[static_cast<std::int32_t>(i)] = ranks[i];

    const std::u16string expected =
        u"{\"codename\":\"Nightjar \\\"Q\\\"\\t\\u0001 C:\\\\ops\\\\ \u00e9\u20ac \U0001F600 "
        u"end\\\\\","
        u"\"issued\":\"2015-05-31 21:30:00\","
        u"\"sightings\":[\"0001-01-01 00:00:00\",\"9999-12-31 23:59:59\","
        u"\"2024-02-29 23:59:59\",\"1900-03-01 00:00:00\",\"2000-02-29 12:34:56\","
        u"\"0999-12-31 23:59:59\",\"2015-12-31 22:30:00\",\"0001-01-01 00:00:00\"],"
        u"\"notes\":[\"\",\"\\\\\",\"\\\"\",\"ab\\\\\\\"cd\",\"1234\\\"5678\\\\\","
        u"\"\\u0001\\u001f\\n\\r\\t\x7f\",\"\\\\\\\\\\\\\\\"x\",\"\xD800 "
        u"lone\",\"\U0001F600\\\"\"],"
        u"\"ranks\":[\"Legend\",\"Rookie\",\"Legend\",\"3\",\"-1\",\"3\"]}";
    EXPECT_EQ(EncodeUtf16(d.Get()), expected);
    // Written twice in one process, the text does not change (kept texts are reused as is).
    EXPECT_EQ(EncodeUtf16(d.Get()), expected);
}

// The escaped characters (quote, backslash, control characters) at every position relative to
// the writer's four-character steps.
TEST_F(MarlExactTest, EscapesAreFoundAtEveryPosition) {
    for (std::size_t length = 1; length <= 12; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (char16_t special : {u'"', u'\\', u'\x01', u'\n', u'\x1f'}) {
                std::u16string text(length, u'x');
                text[at] = special;
                std::u16string expected = u"\"" + text.substr(0, at);
                if (special == u'"')
                    expected += u"\\\"";
                else if (special == u'\\')
                    expected += u"\\\\";
                else if (special == u'\n')
                    expected += u"\\n";
                else
                    expected += special == u'\x01' ? u"\\u0001" : u"\\u001f";
                expected += text.substr(at + 1) + u"\"";
                EXPECT_EQ(EncodeUtf16(S16(text).Get()), expected) << length << " " << at;
            }
        }
    }
}

TEST_F(MarlExactTest, LongTextsAfterShortOnesAreWrittenWhole) {
    EXPECT_EQ(EncodeUtf16(S16(u"short").Get()), u"\"short\"");
    std::u16string text(200000, u'a');
    text[100000] = u'"';
    text.back() = u'\\';
    std::u16string expected = u"\"" + text.substr(0, 100000) + u"\\\"" +
                              text.substr(100001, text.size() - 100002) + u"\\\\\"";
    EXPECT_EQ(EncodeUtf16(S16(text).Get()), expected);
    EXPECT_EQ(EncodeUtf16(S16(u"short").Get()), u"\"short\"");
}

// The dedicated date text agrees with the general formatter over the whole calendar.
TEST_F(MarlExactTest, DateTextMatchesTheGeneralFormatter) {
    using System::TimeSpan;
    const std::int64_t lastDay = DateTime::MaxTicks / TimeSpan::TicksPerDay;
    int checked = 0;
    for (std::int64_t day = 0; day <= lastDay; day += (day < 800 || day > lastDay - 800) ? 1 : 29) {
        const std::int64_t ticks = day * TimeSpan::TicksPerDay +
                                   (day * 7919 % 86400) * TimeSpan::TicksPerSecond +
                                   day % TimeSpan::TicksPerSecond;
        const DateTime value = DateTime::FromTicks(ticks, DateTimeKind::Utc);
        ASSERT_EQ(JsonSupport::DateTimeText(value._dateData), value.Format("yyyy-MM-dd HH:mm:ss"))
            << ticks;
        ++checked;
    }
    EXPECT_GT(checked, 100000);
    // Raw storage past the calendar's end still gets the general formatter's text.
    const DateTime beyond{static_cast<std::uint64_t>(DateTime::MaxTicks + TimeSpan::TicksPerDay) |
                          (std::uint64_t{1} << 62)};
    EXPECT_EQ(JsonSupport::DateTimeText(beyond._dateData), beyond.Format("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(Encode(beyond), "\"" + beyond.Format("yyyy-MM-dd HH:mm:ss") + "\"");
}

// A member whose class was never registered is a clear failure naming the member and its
// class, on writing and on reading; reading texts without that member still works.
TEST_F(MarlTest, MembersOfUnregisteredClassesFailClearly) {
    const char* message =
        "Class of member Vorn.JsonTests.HoldsUnlisted.inner is not registered with the run time";
    auto holder = ferrox::New<HoldsUnlisted>();
    holder->count = 3;
    EXPECT_EQ(EncodeError(holder.Get()), message);
    const ferrox::Class* cls = ferrox::ClassOf<HoldsUnlisted>();
    EXPECT_EQ(DecodeError("{\"count\":1,\"inner\":null}", cls), message);
    EXPECT_EQ(DecodeError("{\"inner\":{}}", cls), message);
    auto read = Decode("{\"count\":2}", cls);
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<HoldsUnlisted*>(read.Get())->count, 2);
}

} // namespace Vorn::JsonTests
