// The loopback backend's mail service: the game server's side delivers, a logged-in client
// reads, marks and deletes its own mail only; every request is checked before it is read and
// bad ones are refused with a reason.
#include "MailStore.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using Tarnwick::LoopbackBackend::MailStore;
using Bytes = MailStore::Bytes;

// Runs the given function on a new BSON document and returns its encoded bytes. They are copied
// into the vector before bson_destroy frees the buffer they came from, so the result outlives the
// document.
template <class Fill> Bytes Doc(Fill fill) {
    bson_t* doc = bson_new();
    fill(doc);
    Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}
// A document without fields is still well-formed BSON: a four-byte length of 5 and a closing zero
// byte. It therefore tests missing fields, not unreadable bytes.
Bytes Empty() {
    return Doc([](bson_t*) {});
}
Bytes WithId(const char* id) {
    return Doc([&](bson_t* d) { BSON_APPEND_UTF8(d, "id", id); });
}
// Between begin and end the list writes into the parent document's own buffer, so nothing may be
// appended to the parent until the end call completes the array. The -1 lets libbson measure the
// key itself.
void PutTags(bson_t* doc, const std::vector<std::string>& tags) {
    bson_t list;
    bson_append_array_begin(doc, "tags", -1, &list);
    // BSON stores an array as a document whose keys are the decimal indexes, so the second tag
    // goes in under "1".
    for (std::size_t i = 0; i < tags.size(); ++i)
        BSON_APPEND_UTF8(&list, std::to_string(i).c_str(), tags[i].c_str());
    bson_append_array_end(doc, &list);
}
Bytes Tagged(const std::vector<std::string>& tags) {
    return Doc([&](bson_t* d) { PutTags(d, tags); });
}
// Tags are written even when the list is empty, so Page(0, 20) carries an empty array. The paging
// cases expect that to match all three mails rather than none.
Bytes Page(std::int32_t page, std::int32_t size, const std::vector<std::string>& tags = {}) {
    return Doc([&](bson_t* d) {
        BSON_APPEND_INT32(d, "page", page);
        BSON_APPEND_INT32(d, "size", size);
        PutTags(d, tags);
    });
}
Bytes Bulk(const char* recipient, const std::vector<std::string>& tags) {
    return Doc([&](bson_t* d) {
        BSON_APPEND_UTF8(d, "recipientPlayerId", recipient);
        PutTags(d, tags);
    });
}

// An answer as text: "FAILURE <errorType>", or its document as relaxed JSON.
std::string Text(const std::optional<Tarnwick::LoopbackBackend::MailAnswer>& answer) {
    if (!answer)
        return "none";
    // An empty errorType marks success; only then are the members read as a document.
    if (!answer->errorType.empty())
        return answer->code + " FAILURE " + answer->errorType;
    // This is a read-only view over the answer's bytes, which must stay alive while it is used. It
    // owns no memory, hence no bson_destroy.
    bson_t doc;
    if (!bson_init_static(&doc, answer->members.data(), answer->members.size()))
        return "no document";
    // libbson allocates this string, so it is copied into text and then released with bson_free.
    char* json = bson_as_relaxed_extended_json(&doc, nullptr);
    std::string text = answer->code + " " + json;
    bson_free(json);
    return text;
}

// Three mails of "me" (a report, then two notices, the newest last) and one of "other".
class MailStoreTest : public ::testing::Test {
protected:
    // The times are milliseconds, as 3000 reads back as 00:00:03Z in kNotice2. The other player's
    // mail has the latest time, so it would head the list if owners were mixed up.
    void SetUp() override {
        store.Deliver("me", "me", "", "PvP Report", R"({"@type":"PvPReportMail"})",
                      {"General", "Reports"}, 1000, "report");
        store.Deliver("me", "me", "", "Bulletin", R"({"@type":"NotificationMail"})",
                      {"General", "Notifications"}, 2000, "notice-1");
        store.Deliver("me", "me", "", "Bulletin", R"({"@type":"NotificationMail"})",
                      {"General", "Notifications"}, 3000, "notice-2");
        store.Deliver("other", "other", "", "Secret", R"({"@type":"NotificationMail"})",
                      {"General", "Notifications"}, 4000, "theirs");
    }
    std::string Ask(const char* code, const Bytes& request, const char* player = "me") {
        return Text(store.Answer(player, code, request));
    }

    MailStore store;
};

// Compared character for character, so field order and libbson's spacing count. The body stays a
// string holding escaped JSON and is not a nested document.
const std::string kNotice2 =
    R"({ "id" : "notice-2", "fromPlayerInfo" : { "playerId" : "me", "nickName" : "" }, )"
    R"("toPlayerInfo" : { "playerId" : "me", "nickName" : "" }, "subject" : "Bulletin", )"
    R"("body" : "{\"@type\":\"NotificationMail\"}", "isRead" : false, "createDate" : )"
    R"({ "$date" : "1970-01-01T00:00:03Z" }, "tags" : [ "General", "Notifications" ] })";

TEST_F(MailStoreTest, TheOwnersMailIsCountedPagedAndReadNewestFirst) {
    // A mail must carry every requested tag: no mail has both Notifications and Reports, so that
    // count is 0. Pages round up, so 2 mails at size 1 make 2 pages and 3 at size 20 make 1. A
    // page past the end gives an empty list with the totals intact.
    struct Case {
        const char* code;
        Bytes request;
        std::string answer;
    } cases[] = {
        {"gisq", Empty(), R"(gisp { "totalMailCount" : 3, "unreadMailCount" : 3 })"},
        {"gisq", Tagged({"Notifications"}),
         R"(gisp { "totalMailCount" : 2, "unreadMailCount" : 2 })"},
        {"gisq", Tagged({"Notifications", "Reports"}),
         R"(gisp { "totalMailCount" : 0, "unreadMailCount" : 0 })"},
        {"gmmg", Page(0, 1, {"Notifications"}),
         R"(mmpg { "page" : 0, "size" : 1, "totalSize" : 2, "totalPages" : 2, "messages" : [ )" +
             kNotice2 + " ] }"},
        {"gmmg", Page(5, 20),
         R"(mmpg { "page" : 5, "size" : 20, "totalSize" : 3, "totalPages" : 1, "messages" : [  ] })"},
        {"gmiq", WithId("notice-2"), "gmip { \"mail\" : " + kNotice2 + " }"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.code, c.request), c.answer) << c.code;
    // Pages follow the newest-first order.
    const std::string all = Ask("gmmg", Page(0, 20));
    EXPECT_LT(all.find("notice-2"), all.find("notice-1"));
    EXPECT_LT(all.find("notice-1"), all.find("\"report\""));
    EXPECT_EQ(all.find("theirs"), std::string::npos);
}

TEST_F(MailStoreTest, MarkingAndDeletingChangeOnlyTheOwnersMail) {
    // The steps build on each other: reading the report lowers unread from 3 to 2, the bulk mark
    // takes the two notices, and the two deletes leave 1 mail of 3.
    EXPECT_EQ(Ask("mmmr", WithId("report")), R"(mmar { "id" : "report" })");
    EXPECT_EQ(Ask("gisq", Empty()), R"(gisp { "totalMailCount" : 3, "unreadMailCount" : 2 })");
    // The unread notices of the tag, then the read mail of every tag.
    EXPECT_EQ(Ask("mmrq", Bulk("me", {"Notifications"})),
              R"(mmrp { "numberOfMessagesMarked" : 2 })");
    EXPECT_EQ(Ask("drmq", Bulk("me", {"Reports"})), R"(drmp { "numberOfMessagesDeleted" : 1 })");
    EXPECT_EQ(Ask("dmmg", WithId("notice-1")), R"(md { "id" : "notice-1" })");
    EXPECT_EQ(Ask("gisq", Empty()), R"(gisp { "totalMailCount" : 1, "unreadMailCount" : 0 })");
    // Changes are listed in the order they were made, the bulk mark taking the newer notice first.
    // Taking them empties the list, and the deliveries in SetUp do not appear in it.
    EXPECT_EQ(store.TakeChanges(),
              (std::vector<std::string>{"read me report", "read me notice-2", "read me notice-1",
                                        "deleted me report", "deleted me notice-1"}));
    EXPECT_TRUE(store.TakeChanges().empty());
    // The other player's mail is as it was.
    ASSERT_EQ(store.MailsOf("other").size(), 1u);
    EXPECT_FALSE(store.MailsOf("other")[0].read);
}

TEST_F(MailStoreTest, AnotherPlayersMailIsNeitherReadNorChanged) {
    // Each request has its own answer code, so the text is compared from the first space on.
    for (const char* code : {"gmiq", "mmmr", "dmmg"})
        EXPECT_EQ(Ask(code, WithId("theirs")).substr(Ask(code, WithId("theirs")).find(' ')),
                  " FAILURE MAIL_DOES_NOT_EXIST")
            << code;
    EXPECT_EQ(Ask("mmrq", Bulk("other", {})), "mmrp FAILURE NOT_ALLOWED");
    EXPECT_EQ(Ask("drmq", Bulk("other", {})), "drmp FAILURE NOT_ALLOWED");
    // An ASSERT, because the next line indexes the first mail and needs it to exist.
    ASSERT_EQ(store.MailsOf("other").size(), 1u);
    EXPECT_FALSE(store.MailsOf("other")[0].read);
    EXPECT_TRUE(store.TakeChanges().empty());
}

TEST_F(MailStoreTest, BadRequestsAreRefusedWithAReason) {
    // One character over the limit, the shortest text that must fail. It serves both as an id and
    // as a tag.
    const std::string longText(MailStore::kMaxIdLength + 1, 'x');
    // The parentheses choose the count constructor, giving kMaxTags + 1 copies. Each tag is valid
    // in itself, so only their number can be refused.
    std::vector<std::string> manyTags(MailStore::kMaxTags + 1, "General");
    // Three bytes cannot form a BSON document and give INVALID_REQUEST_MESSAGE, while a
    // well-formed document with a missing, mistyped or out-of-range field gives
    // INVALID_REQUEST_PARAMETERS.
    struct Case {
        const char* player;
        const char* code;
        Bytes request;
        std::string answer;
    } cases[] = {
        {"", "gisq", Empty(), "gisp FAILURE NOT_LOGGED_IN"},
        {"me", "gmmg", Bytes{1, 2, 3}, "mmpg FAILURE INVALID_REQUEST_MESSAGE"},
        {"me", "gmiq", Empty(), "gmip FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "gmiq", WithId(""), "gmip FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "mmmr", WithId(longText.c_str()), "mmar FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "dmmg", Doc([](bson_t* d) { BSON_APPEND_INT32(d, "id", 7); }),
         "md FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "dmmg", WithId("no\nid"), "md FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "gmmg", Page(0, 0), "mmpg FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "gmmg", Page(0, MailStore::kMaxPageSize + 1),
         "mmpg FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "gmmg", Page(-1, 20), "mmpg FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "gmmg", Doc([](bson_t* d) { BSON_APPEND_UTF8(d, "unreadMessagesOnly", "yes"); }),
         "mmpg FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "gisq", Doc([](bson_t* d) { BSON_APPEND_UTF8(d, "tags", "General"); }),
         "gisp FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "gisq", Tagged(manyTags), "gisp FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "gisq", Tagged({longText}), "gisp FAILURE INVALID_REQUEST_PARAMETERS"},
        {"me", "mmrq", Tagged({"General"}), "mmrp FAILURE INVALID_REQUEST_PARAMETERS"},
        // Mail is the game server's to write.
        {"me", "smmg", Empty(), "ms FAILURE CANNOT_PROCESS_REQUEST"},
        // Not a mail request.
        {"me", "gmgq", Empty(), "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.code, c.request, c.player), c.answer) << c.code;
    // All the cases share one store, so this check after the loop covers every refusal together.
    EXPECT_EQ(store.MailsOf("me").size(), 3u);
    EXPECT_TRUE(store.TakeChanges().empty());
}

TEST(MailStore, DeliveryKeepsIdsUniqueAndMailNewestFirst) {
    // A store of its own, without the fixture's mails, because the generated id expected below
    // depends on what was delivered before.
    MailStore store;
    EXPECT_EQ(store.Deliver("me", "me", "", "a", "{}", {}, 5, "same"), "same");
    const std::string second = store.Deliver("me", "me", "", "b", "{}", {}, 9, "same");
    // A repeated id neither drops nor replaces a mail; the new one is stored under another id,
    // which the caller learns from the return value.
    EXPECT_NE(second, "same");
    EXPECT_EQ(store.Deliver("me", "me", "", "c", "{}", {}, 7), "mail-2");
    std::vector<std::string> order;
    for (const auto& mail : store.MailsOf("me"))
        order.push_back(mail.subject);
    // Times 5, 9 and 7 sort to b, c, a. Reversed delivery order would give c, b, a, so this shows
    // that time decides.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a"}));
}

} // namespace TARNWICK_TEST_UNIT
