// The player's alliance digest and the backend's group notifications, over the real backend
// facade and client connected to the loopback edge peer on 127.0.0.1: the subscription to the
// alliance's group, the member-list change that asks the roster again, and the callbacks that
// follow the alliance.
#include "AllianceDigestTestSupport.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "EdgePeer.h"
#include "Vornon/Api/VornonNotifications.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Facade/VornonPlatform.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Serialization/Bson.h"

#include <bson/bson.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace Vorn::Tarnwick::Services::Tests {

namespace {

using VornonTests::Bytes;
using VornonTests::EdgePeer;

// Keeps the client's preferences in a map. It is a member of the fixture, so each test begins with
// none, and Save has nothing to write.
class MemoryPreferences final : public Vornon::PlayerPreferences {
public:
    std::map<std::string, std::string> values;
    std::string GetString(const std::string& key, const std::string& fallback) override {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        values[key] = value;
    }
    bool HasKey(const std::string& key) override { return values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values.erase(key); }
    void Save() override {}
};

// Reports success on Set but keeps nothing, so Get finds no stored credential, not even one set
// earlier in the same test.
class MemoryCredentials final : public Vornon::CredentialStore {
public:
    std::optional<std::string> Get(const std::string&) override { return std::nullopt; }
    bool Set(const std::string&, const std::string&) override { return true; }
    void Delete(const std::string&) override {}
};

// The client logs from its receive thread as well as the test's: the lines are kept under a lock.
std::mutex g_LogLock;
std::vector<std::string> g_Log;

// Returns a copy, so the caller can walk through the lines without the lock while the receive
// thread adds more.
std::vector<std::string> LoggedLines() {
    std::lock_guard<std::mutex> lock(g_LogLock);
    return g_Log;
}

// bson_t carries an alignment attribute a template argument would drop: the filler takes the
// document as an untyped pointer.
template <class F> Bytes Document(F fill) {
    bson_t* doc = bson_new();
    fill(doc);
    // Copies the bytes out before bson_destroy, since bson_get_data points into the document's own
    // memory.
    Bytes bytes(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return bytes;
}

// A group-state notification of `group` with the modification `type` (its member name).
Bytes StateChange(const char* group, const char* type) {
    return Document([&](bson_t* d) {
        bson_t summary;
        BSON_APPEND_DOCUMENT_BEGIN(d, "group", &summary);
        BSON_APPEND_UTF8(&summary, "name", group);
        BSON_APPEND_UTF8(&summary, "type", "Alliance");
        // The inner document has to be closed before anything else is appended to the outer one;
        // "modificationType" belongs to the outer one.
        bson_append_document_end(d, &summary);
        BSON_APPEND_UTF8(d, "modificationType", type);
    });
}

class GroupNotificationsTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        Vornon::RegisterVornonMessageCodes();
        Vornon::RegisterServiceMessageCodes();
        // The client is a single instance shared by the tests of this process, so what an earlier
        // one left is cleared before connecting.
        Reset();
        {
            std::lock_guard<std::mutex> lock(g_LogLock);
            g_Log.clear();
        }
        // Set before connecting, so that a subscription request finds its answer ready whenever it
        // arrives.
        peer.SetAnswer("sgrq", {"sgrp", {}, {}});
        Vornon::VornonImpl::Instance()->InitVornon(
            "com.maker.spyagency.ios", nullptr,
            [](std::string line, Vornon::LogLevel, std::int32_t) {
                std::lock_guard<std::mutex> lock(g_LogLock);
                g_Log.push_back(line);
            },
            [](Vornon::DisconnectReason, std::string) {}, nullptr, "", "APP_STORE", true, true);
        Vornon::VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer.Port());
        bool connected = false;
        Vornon::VornonImpl::Instance()->Connect([&](bool ok) { connected = ok; });
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open connection.
        ASSERT_TRUE(Pump([&] { return connected; }));
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the connection is closed while the
        // peer and the two stores still exist.
        Reset();
        RulesTest::TearDown();
    }
    static void Reset() {
        ferrox::Ref<Vornon::VornonClient> client = Vornon::VornonClient::Instance();
        if (client->connection())
            client->connection()->Close();
        client->Disconnect();
        client->Think();
        client->SetEdgeAddress("", -1);
        client->loadBalancerUrl.clear();
    }
    // Drives the client by calling Think every two milliseconds until `done` holds. The 15 seconds
    // are just an upper bound for a broken run; on reaching it the result is false, so callers
    // have to check it.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            Vornon::VornonImpl::Instance()->Think();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The peer pushes `notifications` (code and document) after answering a room join; returns
    // once the join's answer (and so every push before it) has been handled.
    void PushFromPeer(std::vector<std::pair<std::string, Bytes>> notifications) {
        // The answer has to be queued before the join is sent. The room itself does not matter:
        // the join is a request whose answer the pushes can follow.
        peer.PushAnswerOnce("jrm", {"jrmx", {}, std::move(notifications)});
        bool answered = false;
        Vornon::VornonImpl::Instance()->JoinRoom(S("lobby"),
                                                 [&](Vornon::VornonMessage&) { answered = true; });
        ASSERT_TRUE(Pump([&] { return answered; }));
        // The pushes follow the answer on the same connection: one more round trip drains them.
        peer.PushAnswerOnce("jrm", {"jrmx", {}, {}});
        // Without this reset the second Pump would return at once on the first join's result and
        // the pushes might still be on their way. A failed assertion here leaves this helper but
        // not the calling test, which goes on and is reported as failed.
        answered = false;
        Vornon::VornonImpl::Instance()->JoinRoom(S("lobby"),
                                                 [&](Vornon::VornonMessage&) { answered = true; });
        ASSERT_TRUE(Pump([&] { return answered; }));
    }
    // Counts the requests since the peer was created, one peer for each test. The number does not
    // go down when an alliance is left, so a change from "abc" to "xyz" reads 2.
    int Subscriptions() {
        int count = 0;
        for (const auto& m : peer.Received())
            count += m.code == "sgrq";
        return count;
    }

    // The order of the members matters. They are destroyed in reverse, so the stores are built
    // before the installs that refer to them and outlive them.
    MemoryPreferences prefs;
    MemoryCredentials keychain;
    ScopedServiceInstall<Vornon::PlayerPreferences> installPrefs{Vornon::PlayerPreferencesSlot(),
                                                                 prefs};
    ScopedServiceInstall<Vornon::CredentialStore> installKeychain{Vornon::CredentialStoreSlot(),
                                                                  keychain};
    EdgePeer peer;
};

TEST_F(GroupNotificationsTest, TheDigestSubscribesToItsAllianceGroup) {
    DigestWorld w("abc", false, DigestWorld::Player, "", ferrox::New<FacadePort>());
    ASSERT_TRUE(Pump([&] { return Subscriptions() == 1; }));
    bool logged = false;
    // The three words have to stand in the same line; found in separate lines they would prove
    // nothing about one request.
    for (const std::string& line : LoggedLines())
        logged =
            logged ||
            (line.find("SubscribeToGroupNotificationsRequest") != std::string::npos &&
             line.find("abc") != std::string::npos && line.find("Alliance") != std::string::npos);
    EXPECT_TRUE(logged) << "the request names the alliance's group and the group type";
    // The client outlives this world. Leaving the alliance takes the digest's callbacks off it, so
    // that a later notification does not reach a digest that is gone.
    w.player->SetAlliance(nullptr, false);
}

// Both parts of the notification count: the group has to be the digest's own and the type has to
// be the member list. Each other row changes one of the two and must leave the roster alone.
TEST_F(GroupNotificationsTest, OnlyAMemberListChangeOfTheAllianceAsksTheRosterAgain) {
    struct Case {
        const char* group;
        const char* type;
        std::size_t rosterRequests;
    };
    const Case cases[] = {
        {"abc", "MEMBER_LIST_CHANGED", 1}, {"xyz", "MEMBER_LIST_CHANGED", 0},
        {"abc", "NAME_CHANGED", 0},        {"abc", "ATTRIBUTE_CHANGED", 0},
        {"abc", "STATE_CHANGED", 0},
    };
    DigestWorld w("abc", false, DigestWorld::Player, "", ferrox::New<FacadePort>());
    for (const Case& c : cases) {
        const std::size_t before = w.requests->rosters.size();
        PushFromPeer({{"gsmn", StateChange(c.group, c.type)}});
        ASSERT_EQ(w.requests->rosters.size() - before, c.rosterRequests)
            << c.group << " " << c.type;
        if (c.rosterRequests) {
            EXPECT_EQ(w.requests->rosters.back().alliance, "abc");
            EXPECT_EQ(w.requests->rosters.back().page, 0);
        }
    }
    // Membership and attribute changes are looked at and change nothing.
    const std::size_t before = w.requests->rosters.size();
    // Counts the orders sent as well as the rosters, so a request of another kind would also be
    // noticed.
    const std::size_t sent = w.orders->sent.size();
    PushFromPeer({{"gmmn", Document([](bson_t* d) {
                       BSON_APPEND_UTF8(d, "modificationType", "REMOVED_FROM_GROUP");
                   })},
                  {"garq", Document([](bson_t*) {})}});
    EXPECT_EQ(w.requests->rosters.size(), before);
    EXPECT_EQ(w.orders->sent.size(), sent);
    w.player->SetAlliance(nullptr, false);
}

TEST_F(GroupNotificationsTest, TheCallbacksFollowTheAllianceAndGoWithIt) {
    DigestWorld w("abc", false, DigestWorld::Player, "", ferrox::New<FacadePort>());
    w.player->SetAlliance(S("xyz"), false);
    ASSERT_TRUE(Pump([&] { return Subscriptions() == 2; }));
    // One callback per kind: the old alliance's were removed before the new ones came.
    std::size_t before = w.requests->rosters.size();
    // One push for each group, and one request in total. Had the old callbacks stayed beside the
    // new ones, the push for "xyz" could be handled twice and the difference would be 2.
    PushFromPeer({{"gsmn", StateChange("xyz", "MEMBER_LIST_CHANGED")},
                  {"gsmn", StateChange("abc", "MEMBER_LIST_CHANGED")}});
    EXPECT_EQ(w.requests->rosters.size() - before, 1u);
    // Without an alliance nothing is asked.
    w.player->SetAlliance(nullptr, false);
    before = w.requests->rosters.size();
    PushFromPeer({{"gsmn", StateChange("xyz", "MEMBER_LIST_CHANGED")}});
    EXPECT_EQ(w.requests->rosters.size(), before);
    EXPECT_EQ(Subscriptions(), 2) << "the subscription is not cancelled, and none is added";
}

TEST_F(GroupNotificationsTest, OfflineNothingIsSubscribed) {
    DigestWorld w("abc", true, DigestWorld::Player, "", ferrox::New<FacadePort>());
    // Sends no notifications but still makes two round trips. A subscription sent while the digest
    // was built would have reached the peer by then, so the zero below is not just a check made
    // too early.
    PushFromPeer({});
    EXPECT_EQ(Subscriptions(), 0);
    w.player->SetAlliance(nullptr, false);
}

} // namespace

} // namespace Vorn::Tarnwick::Services::Tests

// The backend client's image (registered before the game's, see RulesTestSupport.cpp).
void RegisterAllianceTestBackendImage(ferrox::Image& image) {
    using namespace Vorn;
    // The group tests run the real client and facade, so the classes of each layer, from
    // serialization up to the API, are registered in this one image.
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterServiceMessageClasses(image);
    Vornon::RegisterFrameClasses(image);
    Vornon::RegisterClientClasses(image);
    Vornon::RegisterFacadeClasses(image);
    Vornon::RegisterApiClasses(image);
}
