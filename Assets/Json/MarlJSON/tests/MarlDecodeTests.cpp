// Reading: round trips, polymorphic classes, entity references, untyped values, the
// escaping of free texts, and malformed input.
#include "MarlTestSupport.h"

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/Box.h"

#include <cstring>
#include <string>

namespace Vorn::JsonTests {

using MarlJSON::JSONCodec;

TEST_F(MarlTest, RecordRoundTrips) {
    auto r = MakeRecord();
    r->entity = registry->Get(S("gear_1"));
    // The text is kept because it is compared again at the end of the test.
    const std::string text = Encode(r.Get());
    auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
        Decode(text, ferrox::ClassOf<Record>()).Get());
    // Holds both characters that need escaping, a quote and a backslash, so a slip in either
    // direction shows here.
    EXPECT_EQ(U(back->text), "Agent \"Q\" \\ branch");
    EXPECT_EQ(back->count, 42);
    EXPECT_EQ(back->big, -9000000000);
    EXPECT_EQ(back->ratio, 1.5f);
    EXPECT_EQ(back->precise, 0.1);
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->when, r->when);
    // The text carries no zone, so the reader itself has to mark the time as UTC; comparing the
    // kind separately pins that down.
    EXPECT_EQ(back->when.Kind(), System::DateTimeKind::Utc);
    EXPECT_EQ(back->rank, Rank::Veteran);
    ASSERT_EQ(back->tags->Count(), 2);
    EXPECT_EQ(U((*back->tags)[1]), "b");
    ASSERT_EQ(back->scores.Length(), 2);
    EXPECT_EQ(back->scores[1], -4);
    EXPECT_EQ(back->entity.Get(), r->entity.Get()); // the registered entity itself
    EXPECT_EQ(back->hidden, 0);                     // private members do not travel
    // Writing the copy again must give the same text, which also covers the members and elements
    // not compared one by one above.
    EXPECT_EQ(Encode(back.Get()), text);
}

TEST_F(MarlTest, ObjectsAreMadeThroughTheirConstructor) {
    auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
        Decode("{\"text\":\"x\"}", ferrox::ClassOf<Record>()).Get());
    // The text names only "text", so 7 can come only from Record's construction; an object made
    // from zeroed memory would hold 0.
    EXPECT_EQ(back->count, 7);
}

TEST_F(MarlTest, PolymorphicObjectsReadAsTheirOwnClass) {
    auto buy = ferrox::New<BuyOrder>();
    buy->item = S("gear");
    buy->amount = 2;
    auto read = Decode(Encode(buy.Get()), ferrox::ClassOf<Order>());
    // Must be an ASSERT: the casts below are valid only if the object really is a BuyOrder.
    ASSERT_EQ(read->GetClass(), ferrox::ClassOf<BuyOrder>());
    EXPECT_EQ(U(static_cast<BuyOrder*>(read.Get())->item), "gear");
    EXPECT_EQ(static_cast<BuyOrder*>(read.Get())->amount, 2);

    // Not listed: no "@type", read back as the requested class.
    auto sell = ferrox::New<SellOrder>();
    sell->amount = 4;
    read = Decode(Encode(sell.Get()), ferrox::ClassOf<Order>());
    EXPECT_EQ(read->GetClass(), ferrox::ClassOf<Order>());
    // "amount" belongs to Order, so its value survives although the object comes back as the base
    // class.
    EXPECT_EQ(static_cast<Order*>(read.Get())->amount, 4);

    // Inside a typed list, with a trailing comma after "@type".
    auto basket = ferrox::corlib::FromObject<ferrox::Ref<Basket>>(
        Decode("{\"orders\":[{\"@type\":\"BuyOrder\"},{\"@type\":\"Order\",\"amount\":1}]}",
               ferrox::ClassOf<Basket>())
            .Get());
    ASSERT_EQ(basket->orders->Count(), 2);
    // The list's element class is Order, yet the element is made as the class its "@type" names.
    EXPECT_EQ((*basket->orders)[0]->GetClass(), ferrox::ClassOf<BuyOrder>());
    EXPECT_EQ((*basket->orders)[1]->amount, 1);

    // SellOrder derives from Order but is not listed, so naming it in "@type" fails instead of
    // falling back to Order. Without "@type" the same class was read as an Order above.
    EXPECT_EQ(DecodeError("{\"@type\":\"SellOrder\"}", ferrox::ClassOf<Order>()),
              "Unhandled exception");
}

TEST_F(MarlTest, EntityReferencesResolveInTheRegistry) {
    auto read = Decode("{\"entity\":\"@agent_7\"}", ferrox::ClassOf<Record>());
    auto* record = static_cast<Record*>(read.Get());
    // Stops the test before the next line would follow a null reference.
    ASSERT_TRUE(record->entity);
    EXPECT_EQ(record->entity->power, 70);
    read = Decode("{\"entity\":\"@nobody\"}", ferrox::ClassOf<Record>());
    // An unknown id leaves the member null and is no error.
    EXPECT_FALSE(static_cast<Record*>(read.Get())->entity);
    // Untyped: the entity, whatever was asked for.
    EXPECT_EQ(Decode("\"@gear_1\"x").Get(), registry->Get(S("gear_1")).Get()); // "x" makes no token
    // An entity inside an untyped list does not narrow the list: its elements stay plain object
    // references.
    EXPECT_EQ(Decode("[\"@gear_1\"]")->GetClass(), ferrox::ClassOf<List<ferrox::ObjectRef>>());
}

TEST_F(MarlTest, FreeTextsSurviveATextMember) {
    // Each text would change if one step of writing or reading mistook it: runs of backslashes
    // before a quote, sequences that look like escapes, grammar characters, outer spaces and the
    // empty text. "@agent_7" and the date must stay text, since the member they are read into is a
    // string.
    const char* texts[] = {
        "say \"hi\"",
        "\\",
        "a\\\"b",
        "C:\\dir",
        "a\\\\b",
        "ends \\\\",
        "\\\\\"",
        "\\n\\t\\u0041",
        "\",\"count\":1000,\"x\":\"",
        "@agent_7",
        "@",
        "2015-06-01 12:00:00",
        "{[,:]}",
        "  padded  ",
        "",
    };
    for (const char* text : texts) {
        auto r = ferrox::New<Record>();
        r->text = S(text);
        // One of the texts contains "count":1000. Were its quotes not escaped, it would close the
        // string early and supply its own count, which the check for 1 below would catch.
        r->count = 1;
        auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
            Decode(Encode(r.Get()), ferrox::ClassOf<Record>()).Get());
        EXPECT_EQ(U(back->text), text);
        EXPECT_EQ(back->count, 1) << text;
    }
}

TEST_F(MarlTest, DecimalMembersTravelAsTheirText) {
    auto priced = ferrox::New<Priced>();
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would become 9007199254740992.
    // The closing zero is part of the decimal's scale. Both survive only if the value never passes
    // through a floating type.
    priced->amount = System::Decimal::Parse("9007199254740993.50");
    const std::string text = Encode(priced.Get());
    EXPECT_EQ(text, "{\"amount\":9007199254740993.50}");
    auto back = Decode(text, ferrox::ClassOf<Priced>());
    EXPECT_EQ(static_cast<Priced*>(back.Get())->amount.Format(), "9007199254740993.50");
    EXPECT_EQ(DecodeError("{\"amount\":x}", ferrox::ClassOf<Priced>()), "JSON string is corrupted");
}

// Texts written before the writer escaped them: a backslash that starts no JSON escape reads
// back unchanged, an escaped quote as the quote.
TEST_F(MarlTest, PeerTextsWithBackslashesReadByteForByte) {
    // Pairs of JSON text and expected value. In the first, \d is no JSON escape, so both
    // characters stay; in the second, so do \q and the backslash before a space, along with the
    // space that ends the string.
    const char* peer[][2] = {
        {"\"C:\\dir\"", "C:\\dir"},
        {"\"a\\qb\\ \"", "a\\qb\\ "},
        {"\"x\\\"y\"", "x\"y"},
    };
    for (const auto& c : peer) {
        auto value = Decode(c[0], ferrox::ClassOf<System::String>());
        EXPECT_EQ(U(static_cast<System::String*>(value.Get())), c[1]) << c[0];
    }
}

TEST_F(MarlTest, UntypedValues) {
    // Seven elements, one for each rule of untyped reading, with the bare word falling back to a
    // string. The null and the empty string count as elements too, so none may be dropped.
    auto list = Decode("[5, 5.5, word, true, null, \"2015-06-01 12:00:00\", \"\"]");
    auto* items = System::Collections::As<System::Collections::IList>(list.Get());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->get_Count(), 7);
    // Without a requested class an integer is boxed as 64 bits wide, even one as small as 5, and a
    // number with a fraction as a double.
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(items->GetItemObject(0).Get()), 5);
    EXPECT_EQ(ferrox::UnboxAs<double>(items->GetItemObject(1).Get()), 5.5);
    EXPECT_EQ(U(items->GetItemObject(2).Get()), "word");
    EXPECT_TRUE(ferrox::UnboxAs<bool>(items->GetItemObject(3).Get()));
    EXPECT_FALSE(items->GetItemObject(4));
    // A quoted text in the date form becomes a UTC time when no class is asked for; the same text
    // read into a string member stays a string, as FreeTextsSurviveATextMember checks.
    EXPECT_EQ(ferrox::UnboxAs<System::DateTime>(items->GetItemObject(5).Get()),
              System::DateTime::Create(2015, 6, 1, 12, 0, 0, 0, System::DateTimeKind::Utc));
    EXPECT_EQ(U(items->GetItemObject(6).Get()), "");

    // One member: a key-value pair; two: a map; "@type" stays an ordinary entry.
    auto one = Decode("{\"a\":1}");
    // Compared by name: `2 is the suffix of a generic class with two type parameters, so the check
    // holds whatever the key and value types are.
    EXPECT_EQ(one->GetClass()->name, "KeyValuePair`2");
    auto two = Decode("{\"@type\":\"BuyOrder\",\"b\":[]}");
    auto* map = System::Collections::As<System::Collections::IDictionary>(two.Get());
    ASSERT_TRUE(map);
    // No class was requested, so nothing is there to be made polymorphic, and BuyOrder is just a
    // string value.
    EXPECT_EQ(U(map->GetItemObject(S("@type")).Get()), "BuyOrder");
}

TEST_F(MarlTest, NestedEmptyContainers) {
    auto outer = Decode("[[]]");
    auto* items = System::Collections::As<System::Collections::IList>(outer.Get());
    // The inner brackets must count as one element, an empty list, and not vanish or turn into
    // null.
    ASSERT_EQ(items->get_Count(), 1);
    EXPECT_EQ(System::Collections::As<System::Collections::IList>(items->GetItemObject(0).Get())
                  ->get_Count(),
              0);
}

TEST_F(MarlTest, SplitForTokens) {
    // Covers the splitter's rules in one text: quotes are tokens of their own, spaces inside a
    // string stay while those around bare values go, and an empty string is two quote tokens with
    // nothing between them.
    const std::u16string text = u"{ \"a b\" : [1 , x] ,\"q\\\"\":\"\"}";
    std::vector<std::u16string> tokens;
    for (auto token : JSONCodec::SplitForTokens(text))
        tokens.emplace_back(token);
    // The text q\" keeps its backslash: the splitter only finds where strings end and leaves
    // escapes undecoded.
    const std::vector<std::u16string> expected = {u"{",     u"\"", u"a b", u"\"", u":",  u"[",
                                                  u"1",     u",",  u"x",   u"]",  u",",  u"\"",
                                                  u"q\\\"", u"\"", u":",   u"\"", u"\"", u"}"};
    EXPECT_EQ(tokens, expected);
}

// The splitter skips through string text in blocks: texts whose quotes, escaped quotes and
// grammar characters fall at every place of a block and across block ends split as a plain
// character-by-character reading splits them.
TEST_F(MarlTest, SplitForTokensOfLongTexts) {
    // Character by character: a quote inside a string ends it after an even number of
    // backslashes; outside, a quote right after a backslash is text; grammar splits outside.
    const auto reference = [](std::u16string_view str) {
        std::vector<std::u16string> tokens;
        // Quotes and grammar characters are read differently inside and outside a string, so this
        // flag may change only once the run before a quote has been stored.
        bool inQuotes = false;
        // Start of the text collected since the last delimiter; npos means that none is open.
        std::size_t runStart = std::u16string_view::npos;
        for (std::size_t i = 0; i < str.size(); ++i) {
            const char16_t c = str[i];
            bool delimiter = false;
            if (c == u'"') {
                if (inQuotes) {
                    // Counts the backslashes directly before the quote, going back no further than
                    // the start of the run. With a\" the count is 1, so the quote is text; with
                    // a\\" it is 2, the backslashes pair up and the quote ends the string.
                    std::size_t slashes = 0;
                    while (runStart != std::u16string_view::npos && i - slashes > runStart &&
                           str[i - 1 - slashes] == u'\\')
                        ++slashes;
                    delimiter = slashes % 2 == 0;
                } else {
                    // Outside a string a single backslash before the quote is enough to make it
                    // text; no pairs are counted here, so x\\" opens no string either.
                    delimiter = i == 0 || str[i - 1] != u'\\';
                }
            } else if (std::u16string_view(u"[]{}:,").find(c) != std::u16string_view::npos) {
                delimiter = !inQuotes;
            }
            // Spaces count as run text as well; they are cut off only when the run ends.
            if (!delimiter) {
                if (runStart == std::u16string_view::npos)
                    runStart = i;
                continue;
            }
            if (runStart != std::u16string_view::npos) {
                std::u16string_view run = str.substr(runStart, i - runStart);
                // inQuotes still describes the run that just ended, because it is flipped further
                // down. Bare text loses its outer spaces, string text keeps them.
                if (!inQuotes) {
                    while (!run.empty() && run.front() == u' ')
                        run.remove_prefix(1);
                    while (!run.empty() && run.back() == u' ')
                        run.remove_suffix(1);
                }
                // A run made of spaces alone, as between a closing quote and a colon, yields no
                // token.
                if (!run.empty())
                    tokens.emplace_back(run);
                runStart = std::u16string_view::npos;
            }
            tokens.emplace_back(str.substr(i, 1));
            if (c == u'"')
                inQuotes = !inQuotes;
        }
        // A run still open at the end of the text is dropped, so "5" alone yields no tokens at
        // all. MalformedInput relies on the same behaviour of the splitter.
        return tokens;
    };
    // In order: plain text, an escaped quote, two backslashes and a quote that does end the
    // string, grammar characters that must stay text, and two characters beyond ASCII.
    const std::u16string pieces[] = {u"abcdefghij", u"\\\"", u"\\\\\"", u"{x:[1,2]}",
                                     u"\u00e9\u6f22"};
    // Lead and tail each run from 0 to 8, which moves the piece over nine offsets and varies what
    // follows it: 9 x 5 x 9 = 405 texts.
    for (std::size_t lead = 0; lead < 9; ++lead) {
        for (const std::u16string& piece : pieces) {
            for (std::size_t tail = 0; tail < 9; ++tail) {
                const std::u16string inner =
                    std::u16string(lead, u'a') + piece + std::u16string(tail, u'b');
                // The piece appears twice, once with its padding and once bare, and the number
                // between the strings has spaces that must be trimmed.
                const std::u16string text = u"[\"" + inner + u"\", 12 ,\"" + piece + u"\"]";
                std::vector<std::u16string> tokens;
                // A refusal may come after some tokens were already handed out; replacing the list
                // with one marker keeps the comparison independent of how many.
                try {
                    for (auto token : JSONCodec::SplitForTokens(text))
                        tokens.emplace_back(token);
                } catch (const ferrox::ScriptException&) {
                    tokens = {u"<error>"};
                }
                // The reference splits but never refuses, so the refusal has to be worked out from
                // its tokens.
                std::vector<std::u16string> expected = reference(text);
                // An odd piece leaves the last string open, which the splitter refuses.
                std::size_t quotes = 0;
                // Quote tokens open and close strings in turn, so an odd number means the text
                // ended inside one. The piece \\" gives five: it closes the first string early,
                // which shifts every later quote from opening to closing or back. The other pieces
                // give four.
                for (const std::u16string& token : expected)
                    quotes += token == u"\"" ? 1 : 0;
                if (quotes % 2 != 0)
                    expected = {u"<error>"};
                EXPECT_EQ(tokens, expected) << lead << " " << tail;
            }
        }
    }
    // Bare text between grammar characters (numbers, literals, spaces, non-ASCII, a quote
    // after a backslash, a string right after bare text) splits the same way.
    const std::u16string bare[] = {u"  12.5e3  ", u"true", u"x\\\"y", u"\u00e9 \u6f22 ",
                                   u"nul\"s\"",   u" ",    u""};
    for (const std::u16string& piece : bare) {
        // The piece stands before a comma, a closing bracket and a closing brace. The result need
        // not be valid JSON, since splitting does not check the grammar.
        const std::u16string text =
            u"{\"k\": " + piece + u" ,\"m\":[" + piece + u"]," + piece + u"}";
        std::vector<std::u16string> tokens;
        try {
            for (auto token : JSONCodec::SplitForTokens(text))
                tokens.emplace_back(token);
        } catch (const ferrox::ScriptException&) {
            tokens = {u"<error>"};
        }
        std::vector<std::u16string> expected = reference(text);
        // No piece here leaves a string open: nul"s" gives ten quote tokens and the others four,
        // so a refusal by the splitter fails the test.
        std::size_t quotes = 0;
        for (const std::u16string& token : expected)
            quotes += token == u"\"" ? 1 : 0;
        if (quotes % 2 != 0)
            expected = {u"<error>"};
        // The conversion to std::string cuts each character to one byte, which is good enough for
        // a label in the failure output.
        EXPECT_EQ(tokens, expected) << std::string(piece.begin(), piece.end());
    }
}

TEST_F(MarlTest, MalformedInput) {
    const std::string corrupted = "JSON string is corrupted";
    const std::string unhandled = "Unhandled exception";
    // A null type asks for an untyped read; message is the full text expected from the exception.
    struct Case {
        const char* text;
        const ferrox::Class* type;
        std::string message;
    };
    // The first rows break the structure, the later ones ask for a class the value does not fit.
    // Numbers are refused, not cut: 1.5 has a fraction and 99999999999 exceeds the int32 maximum
    // of 2147483647. Enum names are case-sensitive, a date needs its time part, and keys must be
    // quoted, although the writer puts integer keys out bare.
    const Case cases[] = {
        {"", nullptr, unhandled},  // no tokens at all
        {"5", nullptr, unhandled}, // a lone scalar makes no token
        {"   ", nullptr, unhandled},
        {"\"open", nullptr, corrupted},
        {"]", nullptr, corrupted},
        {",", nullptr, corrupted},
        {"[1,,2]", nullptr, corrupted},
        {"[,1]", nullptr, corrupted},
        {"[1 \"a\"]", nullptr, corrupted},
        {"[1", nullptr, corrupted},
        {"{\"a\" 1}", nullptr, corrupted},
        {"{\"a\":1 \"b\":2}", nullptr, corrupted},
        {"{1:2}", nullptr, corrupted},
        {"{\"a\":1}}", nullptr, corrupted},
        {"[1]]", nullptr, corrupted},
        {"{\"a\":1,\"a\":2}", nullptr, unhandled}, // a repeated key
        {"{\"count\":\"x\"}", ferrox::ClassOf<Record>(), corrupted},
        {"{\"count\":1.5}", ferrox::ClassOf<Record>(), corrupted},
        {"{\"count\":99999999999}", ferrox::ClassOf<Record>(), corrupted},
        {"{\"flag\":\"yes\"}", ferrox::ClassOf<Record>(), corrupted},
        {"{\"rank\":\"veteran\"}", ferrox::ClassOf<Record>(),
         "Value \"veteran\" cannot be parsed to type Vorn.JsonTests.Rank"},
        {"{\"when\":\"2015-06-01\"}", ferrox::ClassOf<Record>(), corrupted},
        {"{\"scores\":[\"a\"]}", ferrox::ClassOf<Record>(), corrupted},
        {"[1]", ferrox::ClassOf<Record>(), "Type Vorn.JsonTests.Record is not supported"},
        {"{\"stock\":{1:2}}", ferrox::ClassOf<Basket>(), corrupted},
        {"{\"@type\":\"Nope\"}", ferrox::ClassOf<Order>(), unhandled},
        {"{\"@type\"", ferrox::ClassOf<Order>(), corrupted},
        {"\"\"", ferrox::ClassOf<System::DateTime>(), corrupted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeError(c.text, c.type), c.message) << c.text;

    // Accepted oddities: a trailing comma, white space around bare values.
    EXPECT_EQ(DecodeError("[1,]"), "<none>");
    // A comma may end a container but not open one or follow another one: [,1] and [1,,2] are
    // refused above.
    EXPECT_EQ(DecodeError("{\"a\":1,}"), "<none>");

    // Deep nesting fails cleanly instead of exhausting the stack.
    EXPECT_EQ(DecodeError(std::string(100000, '[')), "JSON nesting is too deep");
}

// Bare numbers and booleans for integer, floating and boolean fields read exactly as the
// general number and boolean parsers read them: the same value (bit for bit), or "corrupted"
// where they refuse the form.
TEST_F(MarlTest, BareFieldValuesReadAsTheGeneralParsers) {
    // Values on both sides of each limit: 2147483647 and 2147483648 for 32 bits,
    // 9223372036854775807 and 9223372036854775808 for 64. Eighteen nines and the number after it
    // mark the step from 18 to 19 digits. The rest are signs, leading zeros and forms that are not
    // plain integers.
    const char* const forms[] = {
        "0",
        "7",
        "-0",
        "007",
        "-1",
        "42",
        "2147483647",
        "-2147483648",
        "2147483648",
        "-2147483649",
        "999999999999999999",
        "-999999999999999999",
        "1000000000000000000",
        "9223372036854775807",
        "-9223372036854775808",
        "9223372036854775808",
        "99999999999999999999",
        "+5",
        "-",
        "--1",
        "1-",
        "1.0",
        "1e3",
        "0x10",
        " 12 ",
        "1 2",
    };
    for (const char* form : forms) {
        // The splitter trims the outer spaces of " 12 " before the value is read, but "1 2" stays
        // one token with its inner space.
        const std::string text = form;
        std::int32_t count = 0;
        // The general parser decides what is expected, so the table lists no results.
        // "2147483648", for one, takes the error branch for count and the value branch for big.
        const bool countOk = ferrox::corlib::TryParseNumber(text, count);
        const std::string countJson = "{\"count\":" + text + "}";
        if (countOk) {
            auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
                Decode(countJson, ferrox::ClassOf<Record>()).Get());
            EXPECT_EQ(back->count, count) << text;
        } else {
            EXPECT_EQ(DecodeError(countJson, ferrox::ClassOf<Record>()), "JSON string is corrupted")
                << text;
        }
        std::int64_t big = 0;
        // Parsed anew at 64 bits, because acceptance depends on the width of the field.
        const bool bigOk = ferrox::corlib::TryParseNumber(text, big);
        const std::string bigJson = "{\"big\":" + text + "}";
        if (bigOk) {
            auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
                Decode(bigJson, ferrox::ClassOf<Record>()).Get());
            EXPECT_EQ(back->big, big) << text;
        } else {
            EXPECT_EQ(DecodeError(bigJson, ferrox::ClassOf<Record>()), "JSON string is corrupted")
                << text;
        }
    }
    // Chosen for rounding and range: 3.4028234663852886e38 is the largest float, and the 39-digit
    // number is 2^128, just past it but well within a double. 1.00000005960464477539 lies a hair
    // below the midpoint between 1 and the next float. 0.30000000000000004 needs 17 digits to be
    // told from 0.3. Two long integers have 32 and 33 digits.
    const char* const decimals[] = {
        "0",
        "-0",
        "1.5",
        "-1.5",
        "0.1",
        "100.25",
        "007.50",
        "3.4028234663852886e38",
        "1e3",
        "1.",
        ".5",
        "-.5",
        "1.2.3",
        "NaN",
        "Infinity",
        "12345678901234567890123456789012",
        "123456789012345678901234567890123",
        "0.30000000000000004",
        "1.00000005960464477539",
        "340282366920938463463374607431768211456",
        "-",
        "1-2",
    };
    for (const char* form : decimals) {
        const std::string text = form;
        float ratio = 0;
        const bool ratioOk = ferrox::corlib::TryParseNumber(text, ratio);
        const std::string ratioJson = "{\"ratio\":" + text + "}";
        if (ratioOk) {
            auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
                Decode(ratioJson, ferrox::ClassOf<Record>()).Get());
            // Compares the bytes because == would take -0 for 0 and would never find a NaN equal
            // to itself.
            EXPECT_EQ(std::memcmp(&back->ratio, &ratio, sizeof ratio), 0) << text;
        } else {
            EXPECT_EQ(DecodeError(ratioJson, ferrox::ClassOf<Record>()), "JSON string is corrupted")
                << text;
        }
        double precise = 0;
        // Parsed separately instead of widening the float, which would carry the float's rounding
        // into the expected value.
        const bool preciseOk = ferrox::corlib::TryParseNumber(text, precise);
        const std::string preciseJson = "{\"precise\":" + text + "}";
        if (preciseOk) {
            auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
                Decode(preciseJson, ferrox::ClassOf<Record>()).Get());
            EXPECT_EQ(std::memcmp(&back->precise, &precise, sizeof precise), 0) << text;
        } else {
            EXPECT_EQ(DecodeError(preciseJson, ferrox::ClassOf<Record>()),
                      "JSON string is corrupted")
                << text;
        }
    }
    // The words are accepted in other letter cases, but 1 is no boolean, and "truth" shows that a
    // matching start is not enough. For refused rows the value is not looked at.
    const struct {
        const char* form;
        const char* message; // "<none>" when read
        bool value;
    } flags[] = {
        {"true", "<none>", true},
        {"false", "<none>", false},
        {"True", "<none>", true},
        {"FALSE", "<none>", false},
        {"1", "JSON string is corrupted", false},
        {"truth", "JSON string is corrupted", false},
    };
    for (const auto& c : flags) {
        const std::string json = std::string("{\"flag\":") + c.form + "}";
        EXPECT_EQ(DecodeError(json, ferrox::ClassOf<Record>()), c.message) << c.form;
        // Refused rows stop here, since decoding them again would throw out of the test.
        if (std::string(c.message) == "<none>") {
            auto back = ferrox::corlib::FromObject<ferrox::Ref<Record>>(
                Decode(json, ferrox::ClassOf<Record>()).Get());
            EXPECT_EQ(back->flag, c.value) << c.form;
        }
    }
}

} // namespace Vorn::JsonTests
