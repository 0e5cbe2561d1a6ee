// The backend queries against the loopback peer: what each query asks, how the answers become
// the game's records (digests, invites, shortcuts, the two-stage roster, the joined alliance
// attributes), the errors the callers hear of, and offline emulation (null, no callback).
#include "BackendWorld.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Play/Commands/BackendCommands.h"
#include "Game/Rules/AllianceRules/AllianceHistory.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <bson/bson.h>

namespace Vorn::Tarnwick::Game::Operators::Tests {
namespace {

using Model::Alliances::Terms::AllyRank;

// A log of what the callbacks reported, in the order they ran. It is global because the callbacks
// made with Static are lambdas without captures, which can't reach the fixture or a test's locals.
std::vector<std::string> g_Seen;
// The services the container hands out. They are statics for the same reason: the factory lambdas
// registered in SetUp capture nothing.
ferrox::Ref<System::Object> s_Port, s_Timer, s_Dispatcher;

// Adds the script classes these tests use to the test image. The query classes come last, after
// the state, chat and command classes that they refer to.
void RegisterQueryTestClasses(ferrox::Image& image) {
    Vornon::RegisterServiceMessageClasses(image);
    Model::Alliances::Terms::RegisterAllianceTermClasses(image);
    Model::Alliances::State::RegisterAllianceHistoryClasses(image);
    ClientKit::Notifications::RegisterNotificationsClasses(image);
    ferrox::RegisterInterface<Model::Alliances::Rules::IAllyInfo>(
        image, "Vorn.Tarnwick.Game.Model.Alliances.Rules");
    Model::Alliances::State::RegisterAllianceStateClasses(image);
    Model::Chat::RegisterChatClasses(image);
    Play::Commands::RegisterBackendCommandClasses(image);
    RegisterVornOnRequestsClasses(image);
}
// Uses the comma operator to run a call during static initialization: AddBackendRuntime gets the
// registration function before main starts the tests, its result is dropped, and the constant
// becomes true. The variable itself carries no information.
const bool kRuntime = (ClientKit::Testing::AddBackendRuntime(&RegisterQueryTestClasses), true);

ferrox::StringRef Str(const char* s) {
    return ferrox::NewString(s);
}

// Builds a BSON document with the given function and returns its bytes. bson_get_data points into
// the document's own storage, so the doc->len bytes are copied out before bson_destroy frees it.
template <class Fill> VornonTests::Bytes Bson(Fill fill) {
    bson_t* doc = bson_new();
    fill(doc);
    VornonTests::Bytes out(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return out;
}

// Appends a nested player record. The key is an index such as "0" when the parent is an array and
// a field name such as "playerInfo" when it is a document. libbson requires a nested document to
// be ended before its parent is appended to again, which is why begin and end are both done here.
void AppendPlayer(bson_t* parent, const char* key, const char* id, const char* nick) {
    bson_t info;
    BSON_APPEND_DOCUMENT_BEGIN(parent, key, &info);
    BSON_APPEND_UTF8(&info, "playerId", id);
    BSON_APPEND_UTF8(&info, "nickName", nick);
    bson_append_document_end(parent, &info);
}

// SetUp builds the container and the serializer, but the object under test does not exist until
// Make is called. Each test therefore starts with Make, scripts the peer's answers, runs a query
// and pumps frames until the log shows the result.
class QueryTest : public ClientKit::Testing::BackendWorld {
protected:
    void SetUp() override {
        BackendWorld::SetUp();
        Vornon::RegisterServiceMessageCodes();
        // The log is global and outlives a test, so entries of the previous test have to be
        // dropped here.
        g_Seen.clear();
        container = DI::Container::New();
        s_Timer = TimerObject();
        s_Dispatcher = Obj(dispatcher.Get());
        // The lambda reads s_Port when it runs. The port is still empty at this point and is
        // filled in by Make, which knows whether the test is online or offline.
        container->Register<ClientKit::VornOn::IVornOnPort>(
            [](ferrox::Ref<DI::Container>) { return s_Port; });
        container->Register<ClientKit::Common::ITimer>(
            [](ferrox::Ref<DI::Container>) { return s_Timer; });
        container->Register<ClientKit::Issues::IIssueDispatcher>(
            [](ferrox::Ref<DI::Container>) { return s_Dispatcher; });
        container->Register<ClientKit::Issues::IssueFactory>(
            [](ferrox::Ref<DI::Container>) { return ClientKit::Testing::TestIssueFactory(); });
        Play::Commands::RegisterBackendCommandServices(container.Get());
        // Created without extra settings or classes. Make passes it on to the queries.
        serializer = ClientKit::Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{});
    }
    void TearDown() override {
        // Statics would outlive the fixture, so they are emptied before the base class takes down
        // the world their objects came from. The queries are released next, and then the
        // container.
        s_Port = s_Timer = s_Dispatcher = {};
        requests = {};
        container = {};
        BackendWorld::TearDown();
    }
    // Builds the port, the queue and the queries for one of the two modes. It returns void because
    // ASSERT_TRUE can only be used in a function that does.
    void Make(bool offline) {
        // The offline branch does not authenticate, so the peer gets no messages at all. The
        // offline test depends on this when it checks that Received() is empty.
        if (offline) {
            auto port0 = ClientKit::VornOn::VornOnPortOffline::New(TimerObject());
            s_Port = Obj(port0.Get());
            queue = ClientKit::Operations::MainQueue::New(TimerObject(), s_Port, true);
        } else {
            // The session has to be authenticated before the queue starts sending through the
            // port.
            ASSERT_TRUE(Authenticate());
            s_Port = Obj(port.Get());
            queue = ClientKit::Operations::MainQueue::New(TimerObject(), s_Port, false);
        }
        // The offline flag given here must agree with the one given to the queue above, so both
        // follow the same argument. The play rules stay null.
        requests = VornOnRequests::New(
            Obj(queue.Get()), Obj(ClientKit::Common::FactoryFactory::New(container).Get()), {},
            Obj(serializer.Get()),
            Services::AllianceDigestFactory::Static([](ferrox::StringRef name) {
                // Stands in for the real digest factory: it logs the name and returns the name
                // string itself as the digest. The log then shows both which names were asked for
                // and that they came before the list handler ran.
                g_Seen.push_back("digest " + ferrox::ToUtf8(name.Get()));
                return ferrox::Ref<System::Object>(name.Get());
            }),
            offline);
    }
    // The failure callback shared by the tests. Each run adds one "fail", so a second call would
    // show as a second entry.
    static ferrox::Ref<QueryFail> Fail() {
        return QueryFail::Static([] { g_Seen.push_back("fail"); });
    }
    // Collects the text fields of every request with the given code as "key=value", in the order
    // the peer holds them. Numeric fields are left out because only m.strings is read, and so are
    // "passthrough" and keys that begin with '<', since they are not part of what the query asks.
    std::vector<std::string> Sent(const std::string& code) {
        std::vector<std::string> texts;
        for (const auto& m : peer->Received())
            if (m.code == code)
                for (const auto& [k, v] : m.strings)
                    if (k != "passthrough" && k[0] != '<')
                        texts.push_back(k + "=" + v);
        return texts;
    }

    ferrox::Ref<DI::Container> container;
    ferrox::Ref<ClientKit::Serialization::MarlJSONSerializer> serializer;
    ferrox::Ref<VornOnRequests> requests;
};

// Covers all fourteen queries of the interface. Most success handlers, and the message, are passed
// as null, which also shows that offline calls return before using them.
TEST_F(QueryTest, OfflineEveryQueryReturnsNullAndNeverCallsBack) {
    Make(true);
    // One empty list serves as both the player ids and the attribute names, as the contents play
    // no part offline.
    auto ids = StringList::New();
    std::vector<ferrox::Ref<System::Object>> results = {
        requests->FindAlliances(0, 20, Str("N"), {}, Fail()),
        requests->SuggestAlliances(5, {}, Fail()),
        requests->RequestInvites({}, Fail()),
        requests->RequestApplications({}, Fail()),
        requests->FindPlayerByNickname(Str("Raven"), {}, Fail(),
                                       QueryDone::Static([] { g_Seen.push_back("none"); })),
        requests->GetPlayersInRoom(Str("room"), {}, Fail()),
        requests->SendRoomMessage(Str("room"), {}, {}, Fail()),
        requests->LeaveRoom(Str("room"), {}, Fail()),
        requests->JoinRoom(Str("room"), {}, Fail()),
        requests->GetPlayerAlliance({}, Fail()),
        requests->RequestAllianceRoster(Str("a1"), 0, 20, {}, Fail()),
        requests->RequestAllianceStateAttributes(Str("a1"), ids, {}, Fail()),
        requests->RequestPlayerAllyState(Str("a1"), {}, Fail()),
        requests->GetAttributesForPlayers(ids, ids, {}, Fail()),
    };
    // The index is printed on failure and follows the order of the list above, so 6 means
    // SendRoomMessage and 10 means RequestAllianceRoster.
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_FALSE(results[i]) << i;
    // An empty log right after the calls would prove little, since online answers arrive in later
    // frames. Four more frames give a delayed callback or request the chance to show itself.
    for (int i = 0; i < 4; ++i)
        Frame(1.0f);
    EXPECT_TRUE(g_Seen.empty());
    EXPECT_TRUE(peer->Received().empty());
}

TEST_F(QueryTest, AllianceSearchAsksForNamesStartingWithTheTextAndGivesDigests) {
    Make(false);
    // The scripted answer holds two groups with nothing but their names, which is all the digest
    // factory takes.
    peer->SetAnswer("sfgq", {"sfgp",
                             Bson([](bson_t* d) {
                                 bson_t groups, one, two;
                                 BSON_APPEND_ARRAY_BEGIN(d, "groups", &groups);
                                 BSON_APPEND_DOCUMENT_BEGIN(&groups, "0", &one);
                                 BSON_APPEND_UTF8(&one, "name", "ally-1");
                                 bson_append_document_end(&groups, &one);
                                 BSON_APPEND_DOCUMENT_BEGIN(&groups, "1", &two);
                                 BSON_APPEND_UTF8(&two, "name", "ally-2");
                                 bson_append_document_end(&groups, &two);
                                 bson_append_array_end(d, &groups);
                             }),
                             {}});
    // Asks for page 2 with 20 entries a page. These numbers do not show up in the check of the
    // sent fields below, because Sent reads text fields only.
    auto op = requests->FindAlliances(
        2, 20, Str("Ni"),
        DigestListHandler::Static(
            [](ferrox::Ref<Generic::LinqList<ferrox::Ref<System::Object>>> l) {
                g_Seen.push_back("found " + std::to_string(l->Count()));
            }),
        Fail());
    EXPECT_TRUE(op);
    // Waits for three entries, one for each of the two digests and one for the handler. Stopping
    // at the first entry could end the wait before the handler had run.
    ASSERT_TRUE(PumpUntil([] { return g_Seen.size() == 3; }));
    // The order matters: both digests are made, in the order of the answer, before the caller sees
    // the list.
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"digest ally-1", "digest ally-2", "found 2"}));
    EXPECT_EQ(Sent("sfgq"), (std::vector<std::string>{"groupType=Alliance", "searchString=Ni",
                                                      "searchType=STARTS_WITH"}));
}

TEST_F(QueryTest, ANicknameLookUpFindsExactlyOnePlayerOrNone) {
    Make(false);
    // Runs one complete look-up and returns its log. Clearing the log first keeps the three cases
    // apart, and each case must have its answer queued before the call.
    auto lookUp = [&] {
        g_Seen.clear();
        requests->FindPlayerByNickname(Str("Raven"), TextHandler::Static([](ferrox::StringRef id) {
                                           g_Seen.push_back("id " + ferrox::ToUtf8(id.Get()));
                                       }),
                                       Fail(), QueryDone::Static([] { g_Seen.push_back("none"); }));
        EXPECT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
        return g_Seen;
    };
    // The answer has an empty body, so the players field is absent, which is a different case from
    // an empty array. It has to count as nobody found, not as a failure.
    peer->PushAnswerOnce("psrq", {"psrp", {}, {}}); // no list at all
    EXPECT_EQ(lookUp(), std::vector<std::string>{"none"});
    // Two players share the nickname. Picking the first would give the caller an arbitrary player,
    // so the expected result is "none".
    peer->PushAnswerOnce("psrq", {"psrp",
                                  Bson([](bson_t* d) {
                                      bson_t players;
                                      BSON_APPEND_ARRAY_BEGIN(d, "players", &players);
                                      AppendPlayer(&players, "0", "p-1", "Raven");
                                      AppendPlayer(&players, "1", "p-2", "Raven");
                                      bson_append_array_end(d, &players);
                                  }),
                                  {}});
    EXPECT_EQ(lookUp(), std::vector<std::string>{"none"});
    // With a single entry the match is certain, and the handler gets the player's id "p-1", not
    // the nickname.
    peer->PushAnswerOnce("psrq", {"psrp",
                                  Bson([](bson_t* d) {
                                      bson_t players;
                                      BSON_APPEND_ARRAY_BEGIN(d, "players", &players);
                                      AppendPlayer(&players, "0", "p-1", "Raven");
                                      bson_append_array_end(d, &players);
                                  }),
                                  {}});
    EXPECT_EQ(lookUp(), std::vector<std::string>{"id p-1"});
}

TEST_F(QueryTest, ARoomMessageNotJoinedIsTheCallersFailureOtherErrorsAreIssues) {
    Make(false);
    // The message is left without content, since only the handling of the error is tested, and it
    // is used for both sends.
    auto message = ferrox::New<Model::Chat::TextMessage>();
    // Scripts one failed answer: the request code, the answer code, the error name and its text.
    // The error name decides between the caller's callback and an issue.
    peer->PushFailureOnce("srmg", "srmq", "PLAYER_NOT_JOINED_ROOM", "not joined");
    requests->SendRoomMessage(Str("room"), message,
                              QueryDone::Static([] { g_Seen.push_back("sent"); }), Fail());
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    EXPECT_EQ(g_Seen, std::vector<std::string>{"fail"});
    // The caller has been told, so the player must not see an issue for the same error as well.
    EXPECT_TRUE(issues.shown.empty());
    // Shows that the request did reach the peer, so the failure came from its answer and not from
    // a refusal on the client's side.
    ASSERT_FALSE(Sent("srmg").empty());

    // The "fail" of the first half has to go, because the second half checks that the log stays
    // empty.
    g_Seen.clear();
    // The same call with a different error name takes the other route: an issue is shown and the
    // failure callback stays silent. The wait therefore watches the issues, as waiting for the log
    // would never succeed.
    peer->PushFailureOnce("srmg", "srmq", "CGS_ERROR", "broken");
    requests->SendRoomMessage(Str("room"), message, {}, Fail());
    ASSERT_TRUE(PumpUntil([this] { return !issues.shown.empty(); }));
    EXPECT_TRUE(g_Seen.empty());
}

TEST_F(QueryTest, TheRosterReadsRanksThenThePlayersAttributesAndAnswersOnce) {
    Make(false);
    // The answer to the first stage, which decides who is in the roster and in what order. Raven
    // comes with a rank, while Magpie has no attributes array at all.
    peer->SetAnswer("pgmq", {"pgmr",
                             Bson([](bson_t* d) {
                                 bson_t list, one, two, attrs, rank;
                                 BSON_APPEND_ARRAY_BEGIN(d, "playersAndAttributes", &list);
                                 BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &one);
                                 AppendPlayer(&one, "playerInfo", "p-1", "Raven");
                                 BSON_APPEND_ARRAY_BEGIN(&one, "attributes", &attrs);
                                 BSON_APPEND_DOCUMENT_BEGIN(&attrs, "0", &rank);
                                 BSON_APPEND_UTF8(&rank, "name", "rank");
                                 // The quotes are part of the value, so the text has nine
                                 // characters instead of seven. The query has to decode it as JSON
                                 // before it can match the rank name Officer.
                                 BSON_APPEND_UTF8(&rank, "value", "\"Officer\""); // JSON-quoted
                                 bson_append_document_end(&attrs, &rank);
                                 bson_append_array_end(&one, &attrs);
                                 bson_append_document_end(&list, &one);
                                 // A member without a rank must stay in the roster. The expected
                                 // line for p-2 has the rank Unknown.
                                 BSON_APPEND_DOCUMENT_BEGIN(&list, "1", &two);
                                 AppendPlayer(&two, "playerInfo", "p-2", "Magpie");
                                 bson_append_document_end(&list, &two);
                                 bson_append_array_end(d, &list);
                             }),
                             {}});
    // The answer to the second stage covers p-1 only. The record of p-2 therefore keeps its
    // starting values, a level and points of 0 and no team leader.
    peer->SetAnswer("gasq", {"gasp",
                             Bson([](bson_t* d) {
                                 bson_t list, one, attrs, a, b, c;
                                 BSON_APPEND_ARRAY_BEGIN(d, "playerAndAttributesList", &list);
                                 BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &one);
                                 AppendPlayer(&one, "playerInfo", "p-1", "Raven");
                                 BSON_APPEND_ARRAY_BEGIN(&one, "attributes", &attrs);
                                 BSON_APPEND_DOCUMENT_BEGIN(&attrs, "0", &a);
                                 BSON_APPEND_UTF8(&a, "name", "playerLevel");
                                 // Sent as 64 bits while battlePoints below is sent as 32 bits, so
                                 // both widths have to end up in the record's fields.
                                 BSON_APPEND_INT64(&a, "value", 31); // a 64-bit number that fits
                                 bson_append_document_end(&attrs, &a);
                                 BSON_APPEND_DOCUMENT_BEGIN(&attrs, "1", &b);
                                 BSON_APPEND_UTF8(&b, "name", "battlePoints");
                                 BSON_APPEND_INT32(&b, "value", 900);
                                 bson_append_document_end(&attrs, &b);
                                 BSON_APPEND_DOCUMENT_BEGIN(&attrs, "2", &c);
                                 BSON_APPEND_UTF8(&c, "name", "teamLeaderRefId");
                                 BSON_APPEND_UTF8(&c, "value", "agent-7");
                                 bson_append_document_end(&attrs, &c);
                                 bson_append_array_end(&one, &attrs);
                                 bson_append_document_end(&list, &one);
                                 bson_append_array_end(d, &list);
                             }),
                             {}});
    // A static local can be used by the handler without a capture. It keeps its contents if the
    // test runs again in the same process, so it is cleared before use.
    static std::vector<std::string> s_Roster;
    s_Roster.clear();
    auto set = requests->RequestAllianceRoster(
        Str("ally-1"), 0, 20,
        RosterHandler::Static([](ferrox::Ref<Generic::LinqList<ferrox::Ref<AllyState>>> roster) {
            // Turns each record into one line, such as "p-1 Officer 31 900 agent-7", so that a
            // single comparison covers all fields and the order. A null team leader is written as
            // "-".
            for (std::int32_t i = 0; i < roster->Count(); ++i) {
                AllyState& a = *(*roster)[i];
                s_Roster.push_back(
                    ferrox::ToUtf8(a.playerId.Get()) + " " + ferrox::corlib::EnumName(a.rank) +
                    " " + std::to_string(a.playerLevel) + " " + std::to_string(a.battlePoints) +
                    " " + (a.teamLeaderRefId ? ferrox::ToUtf8(a.teamLeaderRefId.Get()) : "-"));
            }
            // Logged once per call of the handler and not per member, so the log counts the
            // answers. It comes after the loop, so the wait below can't end before s_Roster is
            // complete.
            g_Seen.push_back("roster");
        }),
        Fail());
    ASSERT_TRUE(set);
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    // One more frame after the answer lets the operation finish and would bring out a second call
    // of the handler.
    Frame();
    EXPECT_EQ(g_Seen, std::vector<std::string>{"roster"});
    EXPECT_EQ(s_Roster,
              (std::vector<std::string>{"p-1 Officer 31 900 agent-7", "p-2 Unknown 0 0 -"}));
    // Only the alliance and the group type travel as text. The alliance id goes out under the name
    // groupName.
    EXPECT_EQ(Sent("pgmq"), (std::vector<std::string>{"groupName=ally-1", "groupType=Alliance"}));
    // The result is declared as a System::Object, so a dynamic_cast is needed to reach the
    // IOperation side of it. Finalized shows that the one returned operation is complete once the
    // roster has been delivered.
    EXPECT_EQ(dynamic_cast<ClientKit::Operations::IOperation*>(set.Get())->Status(),
              ClientKit::Operations::OperationStatus::Finalized);
}

TEST_F(QueryTest, ARosterOfAnAllianceThatIsGoneFailsOnceWithoutAnIssue) {
    Make(false);
    // The failure hits the first stage, so there are no members to ask attributes for, and the
    // roster handler must never run.
    peer->PushFailureOnce("pgmq", "pgmr", "GROUP_DOES_NOT_EXIST", "gone");
    requests->RequestAllianceRoster(Str("ally-9"), 0, 20,
                                    RosterHandler::Static([](auto) { g_Seen.push_back("roster"); }),
                                    Fail());
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    // The first "fail" ends the wait, but a second one, for example from the operation that covers
    // both stages, might come later. Five more frames would reveal it.
    for (int i = 0; i < 5; ++i)
        Frame(1.0f);
    EXPECT_EQ(g_Seen, std::vector<std::string>{"fail"});
    EXPECT_TRUE(issues.shown.empty());
}

TEST_F(QueryTest, AllianceStateAttributesJoinTheGroupAttributesAndTheMetadataOnce) {
    Make(false);
    // The first of the two answers to be joined: the group's own attributes, here just the tag.
    peer->SetAnswer("ggxq", {"ggxp",
                             Bson([](bson_t* d) {
                                 bson_t list, a;
                                 BSON_APPEND_ARRAY_BEGIN(d, "attributes", &list);
                                 BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &a);
                                 BSON_APPEND_UTF8(&a, "name", "tag");
                                 BSON_APPEND_UTF8(&a, "value", "[OWL]");
                                 bson_append_document_end(&list, &a);
                                 bson_append_array_end(d, &list);
                             }),
                             {}});
    // The second answer: the group's metadata, with text, a 32-bit number and a boolean, so that
    // the joined map has to carry values of different types.
    peer->SetAnswer("gmdq", {"gmdr",
                             Bson([](bson_t* d) {
                                 bson_t list, m;
                                 BSON_APPEND_ARRAY_BEGIN(d, "groups", &list);
                                 BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &m);
                                 BSON_APPEND_UTF8(&m, "name", "ally-1");
                                 BSON_APPEND_UTF8(&m, "ownerPlayerId", "p-1");
                                 BSON_APPEND_UTF8(&m, "ownerPlayerNickName", "Raven");
                                 BSON_APPEND_INT32(&m, "groupSize", 12);
                                 BSON_APPEND_BOOL(&m, "isOpen", true);
                                 bson_append_document_end(&list, &m);
                                 bson_append_array_end(d, &list);
                             }),
                             {}});
    // Only "tag" is asked for by name. The other four keys in the expected text come from the
    // metadata.
    auto names = StringList::New();
    names->Add(Str("tag"));
    requests->RequestAllianceStateAttributes(
        Str("ally-1"), names, AttributesHandler::Static([](ferrox::Ref<AttributeDictionary> map) {
            std::string text;
            // Walks the keys in the order the map gives them, so the expected text also fixes the
            // order in which entries were added.
            auto keys = map->get_Keys();
            for (std::int32_t i = 0; i < keys->Count(); ++i) {
                ferrox::StringRef key = (*keys)[i];
                // ObjectToUtf8 writes a boxed value as text, which gives "True" for the boolean
                // and "12" for the group size.
                text += ferrox::ToUtf8(key.Get()) + "=" +
                        ferrox::corlib::ObjectToUtf8(map->get_Item(key).Get()) + " ";
            }
            g_Seen.push_back(text);
        }),
        Fail());
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    // The two answers come from separate requests. If the handler ran once for each, the second
    // call would add another entry during these frames.
    for (int i = 0; i < 3; ++i)
        Frame();
    // The tag comes first and the metadata after it. isOpen stands ahead of the owner although the
    // answer lists it last, so the order is set by the query and not by the backend.
    EXPECT_EQ(g_Seen, std::vector<std::string>{"tag=[OWL] isOpen=True ownerPlayerId=p-1 "
                                               "ownerPlayerNickName=Raven groupSize=12 "});
}

TEST_F(QueryTest, ThePlayersAllianceIsTheFirstGroupOrNone) {
    Make(false);
    // An empty groups array means that the player is in no alliance. The success handler is
    // expected to run for it, with a null string.
    peer->PushAnswerOnce("gmgq", {"gmgp",
                                  Bson([](bson_t* d) {
                                      bson_t list;
                                      BSON_APPEND_ARRAY_BEGIN(d, "groups", &list);
                                      bson_append_array_end(d, &list);
                                  }),
                                  {}});
    requests->GetPlayerAlliance(TextHandler::Static([](ferrox::StringRef id) {
                                    // Null is logged as "(null)", which keeps "called with null"
                                    // apart from "not called at all" and avoids reading a null
                                    // string.
                                    g_Seen.push_back(id ? ferrox::ToUtf8(id.Get()) : "(null)");
                                }),
                                Fail());
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    EXPECT_EQ(g_Seen, std::vector<std::string>{"(null)"});
    EXPECT_EQ(Sent("gmgq"), std::vector<std::string>{"groupType=Alliance"});

    // Of several groups only the first one's name is the player's alliance.
    g_Seen.clear();
    // A new answer is queued for the second call. Both groups have names, so the check shows that
    // the first one in the list is taken.
    peer->PushAnswerOnce("gmgq", {"gmgp",
                                  Bson([](bson_t* d) {
                                      bson_t list, one, two;
                                      BSON_APPEND_ARRAY_BEGIN(d, "groups", &list);
                                      BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &one);
                                      BSON_APPEND_UTF8(&one, "name", "ally-1");
                                      bson_append_document_end(&list, &one);
                                      BSON_APPEND_DOCUMENT_BEGIN(&list, "1", &two);
                                      BSON_APPEND_UTF8(&two, "name", "ally-2");
                                      bson_append_document_end(&list, &two);
                                      bson_append_array_end(d, &list);
                                  }),
                                  {}});
    requests->GetPlayerAlliance(TextHandler::Static([](ferrox::StringRef id) {
                                    g_Seen.push_back(id ? ferrox::ToUtf8(id.Get()) : "(null)");
                                }),
                                Fail());
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    EXPECT_EQ(g_Seen, std::vector<std::string>{"ally-1"});
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Operators::Tests

namespace Vorn::Tarnwick::Game::Operators::Tests {
namespace {

// A value that does not fit its field is an error raised in the answer handler (the script
// layer's exception, which the engine reports): the caller hears nothing.
TEST_F(QueryTest, AnAttributeBeyond32BitsIsAnErrorAndGivesNoAnswer) {
    Make(false);
    // 5,000,000,000 is above 2,147,483,647, the largest value a signed 32-bit field can hold. The
    // answer itself is well formed, so the error arises only when playerLevel is filled in the
    // second stage.
    peer->SetAnswer("gasq", {"gasp",
                             Bson([](bson_t* d) {
                                 bson_t list, one, attrs, a;
                                 BSON_APPEND_ARRAY_BEGIN(d, "playerAndAttributesList", &list);
                                 BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &one);
                                 AppendPlayer(&one, "playerInfo", "p-1", "Raven");
                                 BSON_APPEND_ARRAY_BEGIN(&one, "attributes", &attrs);
                                 BSON_APPEND_DOCUMENT_BEGIN(&attrs, "0", &a);
                                 BSON_APPEND_UTF8(&a, "name", "playerLevel");
                                 BSON_APPEND_INT64(&a, "value", 5'000'000'000LL);
                                 bson_append_document_end(&attrs, &a);
                                 bson_append_array_end(&one, &attrs);
                                 bson_append_document_end(&list, &one);
                                 bson_append_array_end(d, &list);
                             }),
                             {}});
    // The first stage has to succeed with one member, or the query would never come to ask for the
    // attributes. Answers are found by message code, so it does not matter that this one is set
    // second.
    peer->SetAnswer("pgmq", {"pgmr",
                             Bson([](bson_t* d) {
                                 bson_t list, one;
                                 BSON_APPEND_ARRAY_BEGIN(d, "playersAndAttributes", &list);
                                 BSON_APPEND_DOCUMENT_BEGIN(&list, "0", &one);
                                 AppendPlayer(&one, "playerInfo", "p-1", "Raven");
                                 bson_append_document_end(&list, &one);
                                 bson_append_array_end(d, &list);
                             }),
                             {}});
    requests->RequestAllianceRoster(Str("ally-1"), 0, 20,
                                    RosterHandler::Static([](auto) { g_Seen.push_back("roster"); }),
                                    Fail());
    // Stays empty if nothing is thrown, and the comparison with "OverflowException" then fails.
    std::string raised;
    try {
        // The condition is always false, so the pump can't stop early because of a log entry. The
        // exception leaves the answer handler, passes through the pump and ends up in the catch
        // below.
        PumpUntil([] { return false; }, 0.0f);
    } catch (const ferrox::ScriptException& e) {
        // The script exception is recognised by its class name, read from the thrown object.
        raised = e.Get()->GetClass()->name;
    }
    EXPECT_EQ(raised, "OverflowException");
    // Neither "roster" nor "fail" may appear: the error is not turned into a failure for the
    // caller, and no partly filled roster is handed over.
    EXPECT_TRUE(g_Seen.empty());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Operators::Tests
