// The loopback backend's group service behind the edge peer, over a socket on 127.0.0.1: a
// plain client logs in and sends group requests as frames; the answers come from the store the
// game server's side fills. Bad requests are refused with a reason, never answered from
// what they claim.
#include "GroupStore.h"

#include "EdgePeer.h"

#include <arpa/inet.h>
#include <bson/bson.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using Tarnwick::LoopbackBackend::Bytes;
using Tarnwick::LoopbackBackend::GroupStore;
using Vorn::VornonTests::EdgePeer;

constexpr const char* kAlliance = "Alliance";

template <class Fill> Bytes Doc(Fill fill) {
    bson_t* doc = bson_new();
    fill(doc);
    Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

// A value document for the store: {"v": value}.
Bytes Int(std::int32_t value) {
    return Doc([&](bson_t* d) { BSON_APPEND_INT32(d, "v", value); });
}
Bytes Text(const char* value) {
    return Doc([&](bson_t* d) { BSON_APPEND_UTF8(d, "v", value); });
}

void PutList(bson_t* doc, const char* key, const std::vector<std::string>& items) {
    bson_t list;
    bson_append_array_begin(doc, key, -1, &list);
    for (std::size_t i = 0; i < items.size(); ++i)
        BSON_APPEND_UTF8(&list, std::to_string(i).c_str(), items[i].c_str());
    bson_append_array_end(doc, &list);
}

// An answer as text: "FAILURE <errorType>" or the answer's document as relaxed JSON without
// the passthrough and status.
struct Answered {
    std::string code, status, errorType, json;
};

// A client of the peer speaking the first frame version: length, type code, 1, BSON.
class PlainClient {
public:
    explicit PlainClient(std::uint16_t port) {
        m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_Connected = ::connect(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~PlainClient() { ::close(m_Fd); }
    bool Connected() const { return m_Connected; }

    Answered Ask(const char* code, const Bytes& request) {
        Bytes frame(4);
        auto put = [&frame](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                frame.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        put(static_cast<std::uint32_t>(Vorn::VornonTests::PackCode(code)));
        put(1);
        frame.insert(frame.end(), request.begin(), request.end());
        const auto length = static_cast<std::uint32_t>(frame.size() - 4);
        std::memcpy(frame.data(), &length, 4);
        EXPECT_EQ(::send(m_Fd, frame.data(), frame.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(frame.size()));
        return Read();
    }

private:
    bool ReadAll(std::uint8_t* into, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            pollfd p{m_Fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                return false;
            const ssize_t n = ::recv(m_Fd, into + done, count - done, 0);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    Answered Read() {
        Answered answer;
        std::uint8_t prefix[4];
        if (!ReadAll(prefix, 4))
            return answer;
        std::uint32_t length = 0;
        std::memcpy(&length, prefix, 4);
        Bytes body(length);
        if (length < 8 || !ReadAll(body.data(), body.size()))
            return answer;
        std::uint32_t code = 0;
        std::memcpy(&code, body.data(), 4);
        for (int shift = 24; shift >= 0; shift -= 8)
            answer.code += static_cast<char>((code >> shift) & 0xff);
        bson_t doc, rest;
        bson_init_static(&doc, body.data() + 8, body.size() - 8);
        bson_init(&rest);
        bson_copy_to_excluding_noinit(&doc, &rest, "passthrough", "status", "errorType",
                                      "description", nullptr);
        bson_iter_t it;
        if (bson_iter_init_find(&it, &doc, "status"))
            answer.status = bson_iter_utf8(&it, nullptr);
        if (bson_iter_init_find(&it, &doc, "errorType"))
            answer.errorType = bson_iter_utf8(&it, nullptr);
        char* json = bson_as_relaxed_extended_json(&rest, nullptr);
        answer.json = json;
        bson_free(json);
        bson_destroy(&rest);
        return answer;
    }

    int m_Fd = -1;
    bool m_Connected = false;
};

// The peer with the store behind it, two alliances made by the game server's side, and a
// client logged in as the peer's player ("player-7").
class GroupStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.CreateGroup(kAlliance, "Nightjar", "p-1", "Raven", true, error));
        ASSERT_TRUE(store.AddMember(kAlliance, "Nightjar", "player-7", "Rookie", error));
        ASSERT_TRUE(store.SetMemberAttribute(kAlliance, "Nightjar", "p-1", "rank",
                                             Text("\"Leader\""), error));
        ASSERT_TRUE(store.SetMemberAttribute(kAlliance, "Nightjar", "player-7", "rank",
                                             Text("\"Initiate\""), error));
        ASSERT_TRUE(store.SetGroupAttribute(kAlliance, "Nightjar", "level", Int(3), error));
        ASSERT_TRUE(store.SetGroupAttribute(kAlliance, "Nightjar", "displayName",
                                            Text("[ff0000]Night[-]"), error));
        ASSERT_TRUE(store.CreateGroup(kAlliance, "Owls", "p-2", "Magpie", false, error));
        ASSERT_TRUE(store.AddJoinRequest(kAlliance, "Owls", "p-3", "Wren", error));
        store.SetPlayerAttribute("p-1", "playerLevel", Int(31));
        store.SetPlayerAttribute("p-1", "secret", Text("never asked"));
        peer.SetService(
            [this](const std::string& player, const std::string& code, const Bytes& request) {
                return store.Answer(player, code, request);
            });
        client = std::make_unique<PlainClient>(peer.Port());
        ASSERT_TRUE(client->Connected());
    }
    void LogIn() {
        ASSERT_EQ(client->Ask("aspq", Doc([](bson_t*) {})).status, "SUCCESS");
    }

    GroupStore store;
    EdgePeer peer;
    std::unique_ptr<PlainClient> client;
};

template <class Fill> Bytes OfType(Fill more) {
    return Doc([&](bson_t* d) {
        BSON_APPEND_UTF8(d, "groupType", kAlliance);
        more(d);
    });
}
Bytes OfType() {
    return OfType([](bson_t*) {});
}

TEST_F(GroupStoreTest, TheStoredGroupsAnswerEveryGroupQueryOfThePlayer) {
    LogIn();
    struct Case {
        const char* code;
        Bytes request;
        const char* answerCode;
        std::string json;
    };
    const std::string nightjar =
        R"({ "name" : "Nightjar", "ownerPlayerInfo" : { "playerId" : "p-1", "nickName" : "Raven" }, )"
        R"("type" : "Alliance", "groupSize" : 2, "isOpen" : true, "attributes" : [ { "name" : )"
        R"("displayName", "value" : "[ff0000]Night[-]" }, { "name" : "level", "value" : 3 } ], )"
        R"("members" : [ { "playerId" : "p-1", "nickName" : "Raven" }, { "playerId" : )"
        R"("player-7", "nickName" : "Rookie" } ] })";
    const std::string owls =
        R"({ "name" : "Owls", "ownerPlayerInfo" : { "playerId" : "p-2", "nickName" : "Magpie" }, )"
        R"("type" : "Alliance", "groupSize" : 1, "isOpen" : false, "attributes" : [  ], )"
        R"("members" : [ { "playerId" : "p-2", "nickName" : "Magpie" } ] })";
    const std::vector<Case> cases = {
        // The player's own alliance; the suggestions leave it out.
        {"gmgq", OfType(), "gmgp", R"({ "groups" : [ )" + nightjar + " ] }"},
        {"grgq", OfType([](bson_t* d) { BSON_APPEND_INT32(d, "maxGroupsReturned", 20); }), "grgp",
         R"({ "groups" : [ )" + owls + " ] }"},
        // A search by the start of the name, letter case ignored, a page of it and the total.
        {"sfgq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "searchString", "nIG");
             BSON_APPEND_INT32(d, "pageSize", 15);
         }),
         "sfgp", R"({ "groups" : [ )" + nightjar + R"( ], "totalGroupsFound" : 1 })"},
        {"sfgq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "searchString", "");
             BSON_APPEND_INT32(d, "pageSize", 1);
             BSON_APPEND_INT32(d, "pageIndex", 1);
         }),
         "sfgp", R"({ "groups" : [ )" + owls + R"( ], "totalGroupsFound" : 2 })"},
        {"sfgq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "searchString", "wl");
             BSON_APPEND_UTF8(d, "searchType", "CONTAINS");
         }),
         "sfgp", R"({ "groups" : [ )" + owls + R"( ], "totalGroupsFound" : 1 })"},
        {"griq", OfType(), "grip", R"({ "receivedGroupInvites" : [  ] })"},
        // Join requests: only to groups the player owns (he owns none), and his own sent ones.
        {"rjrq", OfType(), "rjrp", R"({ "requests" : [  ] })"},
        {"xjrq", OfType(), "xjrp", R"({ "requests" : [  ] })"},
        // The attributes asked for, those the group has.
        {"ggxq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", "Nightjar");
             PutList(d, "attributeNames", {"level", "funds"});
         }),
         "ggxp",
         R"({ "groupName" : "Nightjar", "groupType" : "Alliance", "attributes" : [ { "name" : )"
         R"("level", "value" : 3 } ] })"},
        // The members' page with the member attributes asked for.
        {"pgmq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", "Nightjar");
             PutList(d, "attributeNames", {"rank"});
             BSON_APPEND_INT32(d, "pageNumber", 0);
             BSON_APPEND_INT32(d, "pageSize", 1);
         }),
         "pgmr",
         R"({ "groupName" : "Nightjar", "groupType" : "Alliance", "totalSize" : 2, "totalPages" )"
         R"(: 2, "playersAndAttributes" : [ { "playerInfo" : { "playerId" : "p-1", "nickName" : )"
         R"("Raven" }, "attributes" : [ { "name" : "rank", "value" : "\"Leader\"" } ] } ] })"},
        // The asking player's own member attributes.
        {"gmpq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", "Nightjar");
             PutList(d, "attributeNames", {"rank"});
         }),
         "gmpp",
         R"({ "groupName" : "Nightjar", "groupType" : "Alliance", "attributes" : { "playerInfo" )"
         R"(: { "playerId" : "player-7", "nickName" : "Rookie" }, "attributes" : [ { "name" : )"
         R"("rank", "value" : "\"Initiate\"" } ] } })"},
        // Players' attributes: only those asked for, each known player once.
        {"gasq", Doc([](bson_t* d) {
             PutList(d, "playerIds", {"p-1", "nobody", "p-1"});
             PutList(d, "attributeNames", {"playerLevel"});
         }),
         "gasp",
         R"({ "playerAndAttributesList" : [ { "playerInfo" : { "playerId" : "p-1", "nickName" : )"
         R"("Raven" }, "attributes" : [ { "name" : "playerLevel", "value" : 31 } ] } ] })"},
    };
    for (const Case& c : cases) {
        const auto answer = client->Ask(c.code, c.request);
        EXPECT_EQ(answer.code, c.answerCode) << c.code;
        EXPECT_EQ(answer.status, "SUCCESS") << c.code << " " << answer.errorType;
        EXPECT_EQ(answer.json, c.json) << c.code;
    }
}

TEST_F(GroupStoreTest, AGroupsJoinRequestsAndMetadataShowToItsOwner) {
    std::string error;
    ASSERT_TRUE(store.CreateGroup(kAlliance, "Kestrels", "player-7", "Rookie", false, error))
        << error;
    // A second group of that name in another letter case is refused, so is a member twice.
    EXPECT_FALSE(store.CreateGroup(kAlliance, "KESTRELS", "p-9", "X", true, error));
    EXPECT_FALSE(store.AddMember(kAlliance, "Kestrels", "player-7", "Rookie", error));
    // The owner leaves only with the group.
    EXPECT_FALSE(store.RemoveMember(kAlliance, "Kestrels", "player-7", error));
    ASSERT_TRUE(store.AddJoinRequest(kAlliance, "Kestrels", "p-3", "Wren", error));
    EXPECT_FALSE(store.AddJoinRequest(kAlliance, "Kestrels", "p-3", "Wren", error));
    LogIn();
    const auto requests = client->Ask("rjrq", OfType());
    EXPECT_EQ(requests.status, "SUCCESS");
    EXPECT_NE(requests.json.find(R"("playerInfo" : { "playerId" : "p-3", "nickName" : "Wren" })"),
              std::string::npos)
        << requests.json;
    EXPECT_EQ(requests.json.find("Owls"), std::string::npos) << requests.json; // not his group
    const auto meta = client->Ask("gmdq", Doc([](bson_t* d) {
                                      bson_t list, one, two;
                                      bson_append_array_begin(d, "groups", -1, &list);
                                      bson_append_document_begin(&list, "0", -1, &one);
                                      BSON_APPEND_UTF8(&one, "groupName", "Gone");
                                      BSON_APPEND_UTF8(&one, "groupType", kAlliance);
                                      bson_append_document_end(&list, &one);
                                      bson_append_document_begin(&list, "1", -1, &two);
                                      BSON_APPEND_UTF8(&two, "groupName", "Kestrels");
                                      BSON_APPEND_UTF8(&two, "groupType", kAlliance);
                                      bson_append_document_end(&list, &two);
                                      bson_append_array_end(d, &list);
                                  }));
    EXPECT_EQ(meta.code, "gmdr");
    EXPECT_NE(meta.json.find(R"("groupId" : "Kestrels", "name" : "Kestrels", "ownerPlayerId" : )"
                             R"("player-7", "type" : "Alliance", "groupSize" : 1, "isOpen" : )"
                             R"(false)"),
              std::string::npos)
        << meta.json;
    EXPECT_EQ(meta.json.find("Gone"), std::string::npos) << meta.json;
    // Accepted: the request goes; after the member leaves, he is gone from the page.
    ASSERT_TRUE(store.AddMember(kAlliance, "Kestrels", "p-3", "Wren", error));
    EXPECT_EQ(client->Ask("rjrq", OfType()).json, R"({ "requests" : [  ] })");
    ASSERT_TRUE(store.RemoveMember(kAlliance, "Kestrels", "p-3", error));
    ASSERT_TRUE(store.DeleteGroup(kAlliance, "Kestrels", error));
    EXPECT_EQ(client->Ask("gmgq", OfType()).json.find("Kestrels"), std::string::npos);
}

// A member follows his groups' notifications and enters a group's chat and broadcast rooms;
// another player's subscription to it is not taken, and he may not enter its rooms. Rooms that
// are no group's are not the store's to answer.
TEST_F(GroupStoreTest, OnlyMembersFollowAGroupAndEnterItsBroadcastRoom) {
    const auto groups = [](std::vector<std::string> names) {
        return Doc([&](bson_t* d) {
            bson_t list;
            bson_append_array_begin(d, "groups", -1, &list);
            for (std::size_t i = 0; i < names.size(); ++i) {
                bson_t one;
                bson_append_document_begin(&list, std::to_string(i).c_str(), -1, &one);
                BSON_APPEND_UTF8(&one, "groupType", kAlliance);
                BSON_APPEND_UTF8(&one, "groupName", names[i].c_str());
                bson_append_document_end(&list, &one);
            }
            bson_append_array_end(d, &list);
        });
    };
    const auto room = [](const char* name) {
        return Doc([&](bson_t* d) { BSON_APPEND_UTF8(d, "roomName", name); });
    };
    EXPECT_EQ(client->Ask("sgrq", groups({"Nightjar"})).errorType, "NOT_LOGGED_IN");
    EXPECT_EQ(client->Ask("jrm", room("AllianceNotifications@Nightjar")).errorType,
              "NOT_LOGGED_IN");
    LogIn();
    const auto subscribed = client->Ask("sgrq", groups({"Nightjar", "Owls", "Nowhere"}));
    EXPECT_EQ(subscribed.code, "sgrp");
    EXPECT_EQ(subscribed.status, "SUCCESS");
    EXPECT_EQ(subscribed.json,
              R"({ "groupsWithStatus" : [ { "groupName" : "Nightjar", "groupType" : )"
              R"("Alliance", "subscriptionStatus" : "SUBSCRIBED" }, { "groupName" : "Owls", )"
              R"("groupType" : "Alliance", "subscriptionStatus" : "NOT_SUBSCRIBED" }, { )"
              R"("groupName" : "Nowhere", "groupType" : "Alliance", "subscriptionStatus" : )"
              R"("NOT_SUBSCRIBED" } ] })");
    EXPECT_EQ(client->Ask("ugrq", groups({"Nightjar"})).status, "SUCCESS");
    EXPECT_EQ(client->Ask("sgrq", Doc([](bson_t*) {})).errorType, "INVALID_REQUEST_PARAMETERS");

    struct Case {
        const char* code;
        const char* room;
        const char* status;
        const char* errorType;
    } const cases[] = {
        {"jrm", "AllianceNotifications@Nightjar", "SUCCESS", ""},
        {"jrm", "AllianceNotifications@Owls", "FAILURE", "INVALID_REQUEST_PARAMETERS"},
        {"jrm", "AllianceNotifications@Nowhere", "FAILURE", "GROUP_DOES_NOT_EXIST"},
        {"jrm", "Alliance@Nightjar", "SUCCESS", ""},
        {"jrm", "Alliance@Owls", "FAILURE", "INVALID_REQUEST_PARAMETERS"},
        {"lrm", "AllianceNotifications@Nightjar", "SUCCESS", ""},
        {"lrm", "AllianceNotifications@Owls", "SUCCESS", ""},
    };
    for (const Case& c : cases) {
        const auto answer = client->Ask(c.code, room(c.room));
        EXPECT_EQ(answer.status, c.status) << c.code << " " << c.room;
        EXPECT_EQ(answer.errorType, c.errorType) << c.code << " " << c.room;
        if (answer.status == "SUCCESS")
            EXPECT_EQ(answer.json, std::string(R"({ "roomName" : ")") + c.room + R"(" })");
    }
    for (const char* other :
         {"general", "Notifications@Nightjar", "Guild@Nightjar", "Alliance@", ""})
        EXPECT_FALSE(store.Answer("player-7", "jrm", room(other))) << other;
    EXPECT_FALSE(store.Answer("player-7", "jrm", Doc([](bson_t*) {})));
}

TEST_F(GroupStoreTest, BadRequestsAreRefusedWithAReason) {
    struct Case {
        const char* what;
        const char* code;
        Bytes request;
        const char* errorType;
    };
    const std::string longName(65, 'n');
    std::vector<std::string> tooMany(1025, "p-1");
    const std::vector<Case> cases = {
        {"no group type", "gmgq", Doc([](bson_t*) {}), "INVALID_REQUEST_PARAMETERS"},
        {"a group type that is no text", "gmgq",
         Doc([](bson_t* d) { BSON_APPEND_INT32(d, "groupType", 1); }),
         "INVALID_REQUEST_PARAMETERS"},
        {"a name of 65 bytes", "ggxq", OfType([&](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", longName.c_str());
             PutList(d, "attributeNames", {"level"});
         }),
         "INVALID_REQUEST_PARAMETERS"},
        {"a control character in a name", "ggxq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", "Night\njar");
             PutList(d, "attributeNames", {"level"});
         }),
         "INVALID_REQUEST_PARAMETERS"},
        {"no attribute list", "ggxq",
         OfType([](bson_t* d) { BSON_APPEND_UTF8(d, "groupName", "Nightjar"); }),
         "INVALID_REQUEST_PARAMETERS"},
        {"own attributes in a group the player is not in", "gmpq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", "Owls");
             PutList(d, "attributeNames", {"rank"});
         }),
         "INVALID_REQUEST_PARAMETERS"},
        {"an unknown group", "pgmq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", "Nowhere");
             PutList(d, "attributeNames", {"rank"});
         }),
         "GROUP_DOES_NOT_EXIST"},
        {"a member page of 0", "pgmq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", "Nightjar");
             PutList(d, "attributeNames", {"rank"});
             BSON_APPEND_INT32(d, "pageSize", 0);
         }),
         "INVALID_REQUEST_PARAMETERS"},
        {"a negative page", "sfgq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "searchString", "N");
             BSON_APPEND_INT32(d, "pageIndex", -1);
         }),
         "INVALID_REQUEST_PARAMETERS"},
        {"a search page of 101", "sfgq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "searchString", "N");
             BSON_APPEND_INT32(d, "pageSize", 101);
         }),
         "INVALID_REQUEST_PARAMETERS"},
        {"an unknown search type", "sfgq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "searchString", "N");
             BSON_APPEND_UTF8(d, "searchType", "REGEX");
         }),
         "INVALID_REQUEST_PARAMETERS"},
        {"more than 100 suggestions", "grgq",
         OfType([](bson_t* d) { BSON_APPEND_INT32(d, "maxGroupsReturned", 101); }),
         "INVALID_REQUEST_PARAMETERS"},
        {"1025 players", "gasq", Doc([&](bson_t* d) {
             PutList(d, "playerIds", tooMany);
             PutList(d, "attributeNames", {"playerLevel"});
         }),
         "INVALID_REQUEST_PARAMETERS"},
        {"a player id that is no text", "gasq", Doc([](bson_t* d) {
             bson_t list;
             bson_append_array_begin(d, "playerIds", -1, &list);
             BSON_APPEND_INT32(&list, "0", 7);
             bson_append_array_end(d, &list);
             PutList(d, "attributeNames", {"playerLevel"});
         }),
         "INVALID_REQUEST_PARAMETERS"},
        // A client never changes a group itself: kicking, leaving, joining, making one.
        {"a kick", "rpgq", OfType([](bson_t* d) {
             BSON_APPEND_UTF8(d, "groupName", "Nightjar");
             BSON_APPEND_UTF8(d, "playerId", "p-1");
         }),
         "CANNOT_PROCESS_REQUEST"},
        {"leaving", "lgpq", OfType([](bson_t* d) { BSON_APPEND_UTF8(d, "groupName", "Nightjar"); }),
         "CANNOT_PROCESS_REQUEST"},
        {"a join request", "sjrq",
         OfType([](bson_t* d) { BSON_APPEND_UTF8(d, "groupName", "Owls"); }),
         "CANNOT_PROCESS_REQUEST"},
        {"a new group", "cgrq", OfType([](bson_t* d) { BSON_APPEND_UTF8(d, "groupName", "Mine"); }),
         "CANNOT_PROCESS_REQUEST"},
        {"new attributes", "sgxq",
         OfType([](bson_t* d) { BSON_APPEND_UTF8(d, "groupName", "Nightjar"); }),
         "CANNOT_PROCESS_REQUEST"},
    };
    // Before a login every group request is refused.
    EXPECT_EQ(client->Ask("gmgq", OfType()).errorType, "NOT_LOGGED_IN");
    LogIn();
    for (const Case& c : cases) {
        const auto answer = client->Ask(c.code, c.request);
        EXPECT_EQ(answer.status, "FAILURE") << c.what;
        EXPECT_EQ(answer.errorType, c.errorType) << c.what;
    }
    // Nothing changed: the player is still in his alliance, the leader still in it.
    const auto page = client->Ask("pgmq", OfType([](bson_t* d) {
                                      BSON_APPEND_UTF8(d, "groupName", "Nightjar");
                                      PutList(d, "attributeNames", {});
                                  }));
    EXPECT_NE(page.json.find(R"("totalSize" : 2)"), std::string::npos) << page.json;
    // The request that is no document at all.
    EXPECT_EQ(client->Ask("gmgq", Bytes{5, 0, 0, 0, 1}).errorType, "INVALID_REQUEST_MESSAGE");
}

} // namespace TARNWICK_TEST_UNIT
