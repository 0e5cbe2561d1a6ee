// The facade's leaderboard, chat, mail and alliance-creation actions on the real rules and
// operations queue: the orders and requests they make, the replies decoded to the caller, what
// the replies change in the player's state, the offline answers, the chat operators' adapter and
// the reply handlers of the alliance digests' orders.
#include "ActionsTestDoubles.h"
#include "ActionsTestSupport.h"

#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Play/PlayOrdersChatOrders.h"
#include "Vornon/Facade/Vornon.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Play::Tests {

// The kick replies receive this double as a plain System::Object, so its class has to list the
// push interface here; the C++ base class alone is not visible through such a reference.
FERROX_DESCRIBE(RecordingAllianceDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigestPushes>());
}
// Logs how many revisions it was asked about and answers with the handled field, so a test steers
// the next reply by setting that field first. The count is read without a null check, so the
// caller must pass a list.
bool RecordingAllianceDigest::WasPushHandled(Services::PushRevisions revisions) {
    calls.push_back("handled?" + std::to_string(revisions->Count()));
    return handled;
}
// Accepts a missing history entry and logs it as "left:none"; otherwise the log carries the name
// of the one who acted, for example "left:Raven".
void RecordingAllianceDigest::HandlePlayerLeft(
    ferrox::Ref<Model::Alliances::State::AllianceOperationEntry> historyEntry) {
    calls.push_back("left:" + (historyEntry ? U(historyEntry->instigatorName) : "none"));
}
// Logs the first revision alone, so the list must hold at least one element: a list of 44 gives
// "revisions:44".
void RecordingAllianceDigest::AddPushRevisions(Services::PushRevisions revisions) {
    calls.push_back("revisions:" + std::to_string(revisions->get_Item(0)));
}
void RegisterActionsTestDoubles(ferrox::Image& image) {
    ferrox::RegisterClass<QuietTimer>(image, "Vorn.Tarnwick.Game.Play.Tests");
    ferrox::RegisterClass<RecordingAllianceDigest>(image, "Vorn.Tarnwick.Game.Play.Tests");
}

namespace TARNWICK_TEST_UNIT {
namespace {

namespace O = Model::Orders;
using Model::Enums::Resource;
using Orders::Tests::MessageOf;
using PlayerEntry = ClientKit::Leaderboards::PlayerLeaderboardEntry;
using GroupEntry = ClientKit::Leaderboards::GroupLeaderboardEntry;

// One prize worth 2 HC. The prize test finds it by the id "loot" and expects the balance to rise
// by exactly 2, so the amount here and that expectation must change together.
const char* kPrizes = R"(<r refClass="RewardRef" id="loot" rewardHC="2"/>)";

class SocialActionTest : public Orders::Tests::OrdersTest {};

// Reads the runtime class of the order, so tests can compare what was sent by name without casting
// it.
std::string ClassOf(const SentOrder& sent) {
    return sent.order->GetClass()->name;
}
// A reply the backend passed.
template <class T> ferrox::Ref<T> Passed(ferrox::Ref<T> reply) {
    // Changes the reply itself and returns the same reference, so a freshly made reply can be
    // wrapped directly inside a call to Answer.
    reply->validationPassed = true;
    return reply;
}
bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// What the callbacks of one test received, as text.
std::vector<std::string>* g_Heard = nullptr;
// The callbacks in these tests capture nothing and reach the current list through the global
// pointer. A Listening must therefore be alive whenever one of them runs, because the pointer is
// not checked here.
void Heard(std::string what) {
    g_Heard->push_back(std::move(what));
}
// Points the global at its own list and clears it on destruction, so one may exist at a time: the
// end of a nested one would leave the outer without a target. Tests declare it before the
// ActionsWorld, so it is destroyed after the world and a callback running during the world's
// teardown would still find the list.
struct Listening {
    std::vector<std::string> heard;
    Listening() { g_Heard = &heard; }
    ~Listening() { g_Heard = nullptr; }
};

// The score falls as the rank number grows, as on a real board: rank 3 gets 997 and rank 40 gets
// 960.
ferrox::Ref<PlayerEntry> Player(const char* id, std::int32_t rank) {
    auto entry = ferrox::New<PlayerEntry>();
    entry->playerId = S(id);
    entry->rank = rank;
    entry->score = 1000 - rank;
    return entry;
}

ferrox::Ref<PlayerLeaderboardReceived> HearPlayers() {
    // Keeps a missing list apart from an empty one: null is written as "players:none", an empty
    // list as just "players:". Every entry ends with a space, so expected texts need the trailing
    // one, as in "players:p-1#1 p-2#2 ".
    return PlayerLeaderboardReceived::Static([](PlayOrdersTypes::PlayerEntryList players) {
        std::string text = "players:";
        if (!players)
            text += "none";
        else
            for (std::int32_t i = 0; i < players->Count(); ++i)
                text += U(players->get_Item(i)->playerId) + "#" +
                        std::to_string(players->get_Item(i)->rank) + " ";
        Heard(text);
    });
}

ferrox::Ref<GroupLeaderboardReceived> HearGroups() {
    // Writes the number of groups and the name of the first, such as "groups:1:owls". A list that
    // is not null must have an element, since the first is read without looking at the count.
    return GroupLeaderboardReceived::Static([](PlayOrdersTypes::GroupEntryList groups) {
        Heard("groups:" +
              (groups ? std::to_string(groups->Count()) + ":" + U(groups->get_Item(0)->groupName)
                      : std::string("none")));
    });
}

TEST_F(SocialActionTest, LeaderboardQueriesSendTheirOrderAloneAndHandOnTheReply) {
    Listening l;
    ActionsWorld w(false, kPrizes);
    auto evt = ferrox::New<Model::State::Durables::Abstracts::LeaderboardEvent>();
    evt->name = S("lb_600");
    // The event query takes no board name; it uses the name of the event set here, which is why
    // the second expected order asks for "lb_600".
    w.W().rules->SetActiveLeaderboard(evt);
    // Taken after the event is set, so that this setup does not count as a change made by the
    // queries.
    const std::string before = w.StateJson();

    w.facade->GetPlayerLeaderboard(S("weekly"), 1, 50, HearPlayers());
    w.facade->GetPlayerActiveEventLeaderboard(2, 9, HearPlayers());
    w.facade->GetPlayerLeaderboardScore(S("p-9"), S("weekly"),
                                        PlayerScoreReceived::Static([](ferrox::Ref<PlayerEntry> e) {
                                            Heard("score:" + (e ? U(e->playerId) : "none"));
                                        }));
    auto groups = w.facade->GetGroupsLeaderboard(S("allies"), 1, 10, HearGroups());
    auto byScore =
        w.facade->GetGroupLeaderboardByScore(S("allies"), 5, 90, 2, 20, true, HearGroups());
    // An assertion that stops the test, because the lines below index into the sent list and would
    // read past its end if an order were missing.
    ASSERT_EQ(w.sent.size(), 5u);
    EXPECT_EQ(w.Queued(), 5);
    // The group queries return the very command that was queued, compared here by address, so a
    // caller can follow its own request.
    EXPECT_EQ(groups.Get(), w.sent[3].command.Get());
    EXPECT_EQ(byScore.Get(), w.sent[4].command.Get());
    struct Expect {
        const char* order;
        std::vector<const char*> args;
    };
    // The rows stand in the order of the calls above, and row i is checked against sent order i.
    // The arguments are fragments of the order's JSON, so their order and any further fields do
    // not matter.
    const std::vector<Expect> expected = {
        {"GetLeaderboardOrder",
         {"\"minRank\":1", "\"maxRank\":50", "\"leaderboardName\":\"weekly\""}},
        {"GetLeaderboardOrder",
         {"\"minRank\":2", "\"maxRank\":9", "\"leaderboardName\":\"lb_600\""}},
        {"GetPlayerLeaderboardScoreOrder",
         {"\"playerId\":\"p-9\"", "\"leaderboardName\":\"weekly\""}},
        {"GetGroupsLeaderboardOrder", {"\"leaderboardName\":\"allies\"", "\"maxRank\":10"}},
        {"GetGroupLeaderboardByScoreOrder",
         {"\"minScore\":5", "\"maxScore\":90", "\"page\":2", "\"pageSize\":20",
          "\"ascending\":true"}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ClassOf(w.sent[i]), expected[i].order);
        EXPECT_FALSE(w.sent[i].onFail); // sent with no failure callback
        for (const char* part : expected[i].args)
            EXPECT_TRUE(Has(ArgsOf(w.sent[i]), part)) << ArgsOf(w.sent[i]);
    }
    EXPECT_EQ(w.StateJson(), before); // nothing runs locally

    auto players = O::GetLeaderboardOrderResponse::New();
    players->players = PlayOrdersTypes::PlayerEntryList::Element::New();
    players->players->Add(Player("p-1", 1));
    players->players->Add(Player("p-2", 2));
    w.Answer(0, players);
    // This reply never had its list created, so the callback still runs but receives null and
    // writes "players:none".
    w.Answer(1, O::GetLeaderboardOrderResponse::New());
    auto score = O::GetPlayerLeaderboardScoreResponse::New();
    score->player = Player("p-9", 40);
    w.Answer(2, score);
    auto rows = O::GetGroupsLeaderboardOrderResponse::New();
    rows->groups = PlayOrdersTypes::GroupEntryList::Element::New();
    auto group = ferrox::New<GroupEntry>();
    group->groupName = S("owls");
    rows->groups->Add(group);
    w.Answer(3, rows);
    // A reply of another class hands on nothing.
    w.Answer(4, O::GetLeaderboardOrderResponse::New());
    // The texts follow the order of the answers. All five callbacks ran, including the two whose
    // reply held nothing usable for them.
    EXPECT_EQ(l.heard, (std::vector<std::string>{"players:p-1#1 p-2#2 ", "players:none",
                                                 "score:p-9", "groups:1:owls", "groups:none"}));
}

TEST_F(SocialActionTest, WithoutAnActiveEventTheEventBoardIsRefusedAndNothingGoes) {
    ActionsWorld w(false, kPrizes);
    // A new world has no active event, and online the query needs its name, so it throws before an
    // order is made. Offline the same call returns quietly, as the offline test shows.
    EXPECT_EQ(MessageOf([&] { w.facade->GetPlayerActiveEventLeaderboard(1, 5, HearPlayers()); }),
              "NullReferenceException: There is no active leaderboard event.");
    EXPECT_TRUE(w.sent.empty());
}

TEST_F(SocialActionTest, PrizesAreKeptWhenWonAndPaidOnceWhenClaimed) {
    Listening l;
    ActionsWorld w(false, kPrizes);
    auto loot = w.W().Get<Model::Reference::Prizes::RewardRef>("loot");
    w.facade->FinishLeaderboard(
        S("lb_600"),
        LeaderboardFinished::Static([](ferrox::Ref<PlayerEntry> result,
                                       ferrox::Ref<Model::Reference::Prizes::RewardRef> reward) {
            Heard("finished:" + (result ? U(result->playerId) : "none") + ":" +
                  (reward ? U(reward->id) : "none"));
        }));
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(ClassOf(w.sent[0]), "FinishLeaderboardOrder");
    EXPECT_TRUE(Has(ArgsOf(w.sent[0]), "\"boardId\":\"lb_600\""));
    auto finished = O::FinishLeaderboardOrderResponse::New();
    finished->result = Player("player-42", 3);
    finished->reward = loot;
    // This one reply has two effects: the callback gets the result and the prize, and the prize is
    // added to the player's unclaimed rewards in the state.
    w.Answer(0, finished);
    EXPECT_EQ(l.heard, std::vector<std::string>{"finished:player-42:loot"});
    ASSERT_TRUE(w.W().state->leaderboardRewards);
    ASSERT_EQ(w.W().state->leaderboardRewards->Count(), 1);
    // The reference is held outside the list because the claim below empties the list, and the
    // second claim needs the same prize again.
    auto won = w.W().state->leaderboardRewards->get_Item(0);
    EXPECT_EQ(U(won->id), "loot");

    const int hc = w.W().Res(Resource::HC);
    // The claim takes effect at once, without waiting for an answer: the 2 HC are added and the
    // prize leaves the list in the same call that sends the order.
    w.facade->RewardLeaderboard(won);
    EXPECT_EQ(w.W().Res(Resource::HC), hc + 2);
    EXPECT_EQ(w.W().state->leaderboardRewards->Count(), 0);
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(ClassOf(w.sent[1]), "RewardLeaderboardOrder");
    EXPECT_TRUE(Has(ArgsOf(w.sent[1]), "loot"));
    // A second claim of the same prize pays nothing locally; the order still goes.
    w.facade->RewardLeaderboard(won);
    EXPECT_EQ(w.W().Res(Resource::HC), hc + 2);
    EXPECT_EQ(w.sent.size(), 3u);

    w.facade->StartLeaderboard(S("lb_1200"));
    ASSERT_EQ(w.sent.size(), 4u);
    EXPECT_EQ(ClassOf(w.sent[3]), "StartLeaderboardOrder");
    // The first command was answered long ago and is still counted, so Queued here tells how many
    // commands were put in, not how many are waiting.
    EXPECT_EQ(w.Queued(), 4);
}

TEST_F(SocialActionTest, SyncingLeaderboardsAnswersTheEventOrNoneOffline) {
    Listening l;
    // One callback serves both worlds below, and the Listening outside them collects both texts in
    // order.
    auto hear = LeaderboardEventReceived::Static(
        [](ferrox::Ref<Model::State::Durables::Abstracts::LeaderboardEvent> evt) {
            Heard("event:" + (evt ? U(evt->name) : "none"));
        });
    {
        ActionsWorld w(false, kPrizes);
        auto operation = w.facade->SyncLeaderboards(hear);
        ASSERT_EQ(w.sent.size(), 1u);
        EXPECT_EQ(operation.Get(), w.sent[0].command.Get());
        EXPECT_EQ(ClassOf(w.sent[0]), "SyncLeaderboardOrder");
        auto synced = O::SyncLeaderboardOrderResponse::New();
        synced->evt = ferrox::New<Model::State::Durables::Abstracts::LeaderboardEvent>();
        synced->evt->name = S("lb_1800");
        w.Answer(0, synced);
    }
    {
        ActionsWorld w(true, kPrizes);
        auto operation = w.facade->SyncLeaderboards(hear);
        // Offline the caller still gets an operation to wait on, and it is already finalized, so
        // waiting on it ends at once. This differs from the group queries, which return null
        // offline. The callback runs too, with no event.
        auto* empty = dynamic_cast<ClientKit::Operations::EmptyOperation*>(operation.Get());
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->Status(), ClientKit::Operations::OperationStatus::Finalized);
        EXPECT_TRUE(w.sent.empty());
    }
    EXPECT_EQ(l.heard, (std::vector<std::string>{"event:lb_1800", "event:none"}));
}

TEST_F(SocialActionTest, OfflineTheLeaderboardAndChatActionsDoNothing) {
    Listening l;
    ActionsWorld w(true, kPrizes);
    auto loot = w.W().Get<Model::Reference::Prizes::RewardRef>("loot");
    // Gives the offline claim below a prize it could pay. The unchanged state then shows that it
    // neither paid the HC nor took the prize off the list.
    w.W().state->leaderboardRewards->Add(loot);
    const std::string before = w.StateJson();
    // Even the failure callback stays silent in these actions offline. A caller that has to be
    // told uses the OrFail variants, covered by the next test.
    auto fail = PlayOrderFailed::Static([] { Heard("fail"); });
    w.facade->GetPlayerLeaderboard(S("weekly"), 1, 5, HearPlayers());
    w.facade->GetPlayerActiveEventLeaderboard(1, 5, HearPlayers()); // no event: still nothing
    w.facade->GetPlayerLeaderboardScore(S("p"), S("weekly"), {});
    // There is no command to hand back offline, so the result is null and callers must check it
    // before using it.
    EXPECT_FALSE(w.facade->GetGroupsLeaderboard(S("a"), 1, 5, HearGroups()));
    EXPECT_FALSE(w.facade->GetGroupLeaderboardByScore(S("a"), 1, 5, 0, 20, false, HearGroups()));
    w.facade->FinishLeaderboard(S("lb"), {});
    w.facade->RewardLeaderboard(loot);
    w.facade->StartLeaderboard(S("lb"));
    w.facade->JoinChatRoom(S("room"), PlayOrderDone::Static([] { Heard("joined"); }), fail);
    w.facade->GetGeneralChatRoomName(S("en"), {}, fail);
    w.facade->BlockChatUser(S("p-3"), {}, fail);
    w.facade->UnblockChatUser(S("p-3"), {}, fail);
    EXPECT_TRUE(w.sent.empty());
    EXPECT_EQ(w.Queued(), 0);
    EXPECT_TRUE(l.heard.empty());
    EXPECT_EQ(w.StateJson(), before);
}

ferrox::Ref<PlayOrderFailed> HearFail() {
    return PlayOrderFailed::Static([] { Heard("fail"); });
}

// A caller waiting for a leaderboard hears when no answer will come: at once offline, and from
// the command when it ends unanswered online.
TEST_F(SocialActionTest, ALeaderboardRequestTellsItsCallerWhenNoAnswerWillCome) {
    using Ask = std::function<void(ActionsWorld&)>;
    // Each row pairs a label for the failure trace with a request. The loop below runs every row
    // in both modes, so a new OrFail request needs just one more row.
    const std::pair<const char*, Ask> asks[] = {
        {"players",
         [](ActionsWorld& w) {
             w.facade->GetPlayerLeaderboardOrFail(S("weekly"), 0, 99999, HearPlayers(), HearFail());
         }},
        {"groups by score",
         [](ActionsWorld& w) {
             w.facade->GetGroupLeaderboardByScoreOrFail(S("RankByReqBR"), 0, 30, 1, 15, true,
                                                        HearGroups(), HearFail());
         }},
    };
    for (const auto& [what, ask] : asks)
        for (bool offline : {false, true}) {
            SCOPED_TRACE(std::string(what) + (offline ? " offline" : " online"));
            // Made anew in each round, so a "fail" heard in one mode cannot satisfy the check of
            // the next.
            Listening l;
            ActionsWorld w(offline, kPrizes);
            ask(w);
            if (offline) {
                EXPECT_TRUE(w.sent.empty());
                // The failure was heard before the request returned, so a caller must be ready for
                // its callback to run inside its own call.
                EXPECT_EQ(l.heard, (std::vector<std::string>{"fail"}));
                continue;
            }
            ASSERT_EQ(w.sent.size(), 1u);
            // Online nothing may be reported yet, since an answer can still come.
            EXPECT_TRUE(l.heard.empty());
            ASSERT_TRUE(w.sent[0].onFail);
            // Invoked by hand in place of a command that ends unanswered. The callback handed to
            // the queue must be the one that reaches the caller, and reach it once.
            w.sent[0].onFail->Invoke();
            EXPECT_EQ(l.heard, (std::vector<std::string>{"fail"}));
        }
}

TEST_F(SocialActionTest, ChatRequestsApplyTheirRepliesAndKeepTheCallersFailure) {
    Listening l;
    ActionsWorld w(false, kPrizes);
    w.facade->JoinChatRoom(S("room-1"), PlayOrderDone::Static([] { Heard("joined"); }), HearFail());
    w.facade->GetGeneralChatRoomName(
        S("en"),
        ChatRoomNameReceived::Static([](ferrox::StringRef name) { Heard("room:" + U(name)); }),
        HearFail());
    auto hearBlocked = ChatUserBlocked::Static([](ferrox::Ref<Model::Chat::PlayerShortcut> p) {
        Heard("blocked:" + (p ? U(p->nickname) : "none"));
    });
    w.facade->BlockChatUser(S("p-3"), hearBlocked, HearFail());
    // Two blocks are open at the same time, so one can be accepted and the other refused while the
    // list already holds an entry.
    w.facade->BlockChatUser(S("p-4"), hearBlocked, HearFail());
    w.facade->UnblockChatUser(S("p-3"), PlayOrderDone::Static([] { Heard("unblocked"); }),
                              HearFail());
    ASSERT_EQ(w.sent.size(), 5u);
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"JoinChatRoomOrder", "\"roomName\":\"room-1\""},
        {"GetGeneralChatRoomNameOrder", "\"prefix\":\"en\""},
        {"BlockUserOrder", "\"targetId\":\"p-3\""},
        {"BlockUserOrder", "\"targetId\":\"p-4\""},
        {"UnblockUserOrder", "\"targetId\":\"p-3\""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ClassOf(w.sent[i]), expected[i].first);
        EXPECT_TRUE(Has(ArgsOf(w.sent[i]), expected[i].second)) << ArgsOf(w.sent[i]);
    }
    EXPECT_EQ(w.W().state->blockedUsers->Count(), 0); // nothing before the replies

    w.Answer(0, Passed(O::PlayerResponse::New()));
    auto named = O::GetGeneralChatRoomNameOrderResponse::New();
    named->roomName = S("general_en_4");
    w.Answer(1, named);
    auto blocked = O::BlockUserOrderResponse::New();
    blocked->playerShortcut = ferrox::New<Model::Chat::PlayerShortcut>();
    blocked->playerShortcut->playerId = S("p-3");
    blocked->playerShortcut->nickname = S("Crow");
    // The player in the reply, not the id from the call, supplies the nickname "Crow". The entry
    // is added to the state before the rules are asked, and they find it by its id.
    w.Answer(2, blocked);
    ASSERT_EQ(w.W().state->blockedUsers->Count(), 1);
    EXPECT_TRUE(w.W().rules->IsUserInBlockedList(S("p-3")));
    // A refused block carries no player: the list gets no empty entry.
    auto refused = O::BlockUserOrderResponse::New();
    refused->validationPassed = false;
    // A refusal is not reported as a failure: the block's own callback runs with null and gives
    // "blocked:none", and the failure callback stays silent.
    w.Answer(3, refused);
    EXPECT_EQ(w.W().state->blockedUsers->Count(), 1);
    // The reply as built here names no player, so the entry to remove is found by the id given in
    // the call, "p-3", and the list goes from one entry to none.
    w.Answer(4, Passed(O::PlayerResponse::New()));
    EXPECT_EQ(w.W().state->blockedUsers->Count(), 0);
    // The command keeps the caller's failure callback and calls it when it ends without reply.
    w.Fail(1);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"joined", "room:general_en_4", "blocked:Crow",
                                                 "blocked:none", "unblocked", "fail"}));
}

TEST_F(SocialActionTest, TheChatOperatorsReachTheFacadeThroughTheAdapter) {
    Listening l;
    ActionsWorld w(false, kPrizes);
    // The adapter takes a plain object and checks on construction that it is the facade, so a
    // wrong one is caught there and not at the first chat request.
    auto adapter = PlayOrdersChatOrders::New(ferrox::Ref<System::Object>(w.facade.Get()));
    // Calls go through the interface the chat operators use, so the test covers the adapter's
    // conversion and not just the facade.
    Operators::ChatOrders& chat = *adapter;
    // The operators' room name callback is a different type from the facade's, so the adapter has
    // to carry the name from one to the other. The text "general_de_1" arriving shows that it
    // does.
    chat.GetGeneralChatRoomName(
        S("de"), Operators::RoomNameAssigned::Static([](ferrox::StringRef n) { Heard(U(n)); }),
        HearFail());
    // Leaving out the success callback is allowed; the failure callback is passed on separately,
    // and failing the third command below makes it heard.
    chat.BlockChatUser(S("p-5"), {}, HearFail());
    chat.UnblockChatUser(S("p-5"), {}, HearFail());
    ASSERT_EQ(w.sent.size(), 3u);
    EXPECT_EQ(ClassOf(w.sent[0]), "GetGeneralChatRoomNameOrder");
    EXPECT_EQ(ClassOf(w.sent[1]), "BlockUserOrder");
    EXPECT_EQ(ClassOf(w.sent[2]), "UnblockUserOrder");
    auto named = O::GetGeneralChatRoomNameOrderResponse::New();
    named->roomName = S("general_de_1");
    w.Answer(0, named);
    w.Fail(2);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"general_de_1", "fail"}));
    // The event object is a valid object of another class, so the refusal here is about its type
    // and not about null.
    EXPECT_THROW(PlayOrdersChatOrders::New(ferrox::Ref<System::Object>(w.events.Get())),
                 ferrox::ScriptException);
}

TEST_F(SocialActionTest, TheChatServiceBlocksAndUnblocksThroughTheFacade) {
    Listening l;
    ActionsWorld w(false, kPrizes);
    auto adapter = PlayOrdersChatOrders::New(ferrox::Ref<System::Object>(w.facade.Get()));
    // The service alone (no rooms, no mailbox, no backend listening): its blocking goes through
    // the adapter to the facade's chat actions.
    auto service = Operators::ChatService::New(
        w.W().rules, ferrox::Ref<System::Object>(adapter.Get()), {},
        ferrox::Ref<System::Object>(
            dynamic_cast<System::Object*>(Model::Rules::Tests::Json(w.W().reference.Get()))),
        w.port, ferrox::Ref<System::Object>(w.W().clock.Get()), {}, {}, true);
    // One event covers both directions, and its flag tells them apart: true after the block, false
    // after the unblock.
    service->add_OnPlayerBlocked(
        Operators::PlayerBlockedEvent::Static([](ferrox::StringRef id, bool blocked) {
            Heard(U(id) + (blocked ? " blocked" : " free"));
        }));
    service->BlockPlayer(S("p-3"), {}, HearFail());
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(ClassOf(w.sent[0]), "BlockUserOrder");
    auto blocked = Passed(O::BlockUserOrderResponse::New());
    blocked->playerShortcut = ferrox::New<Model::Chat::PlayerShortcut>();
    blocked->playerShortcut->playerId = S("p-3");
    w.Answer(0, blocked);
    ASSERT_EQ(service->GetBlockedPlayers()->Count(), 1);
    service->UnblockPlayer(S("p-3"), {}, HearFail());
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(ClassOf(w.sent[1]), "UnblockUserOrder");
    w.Answer(1, Passed(O::PlayerResponse::New()));
    EXPECT_EQ(service->GetBlockedPlayers()->Count(), 0);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"p-3 blocked", "p-3 free"}));
}

// The backend session's player for the mail actions; restored afterwards.
struct OwnPlayer {
    ferrox::Ref<Vornon::PlayerInfo> saved;
    OwnPlayer() {
        saved = Vornon::Vornon::Instance()->playerInfo;
        Vornon::Vornon::Instance()->playerInfo = ferrox::New<Vornon::PlayerInfo>(S("player-42"));
    }
    // Restores the shared singleton even when a failed assertion leaves the test early, so later
    // tests do not run as "player-42".
    ~OwnPlayer() { Vornon::Vornon::Instance()->playerInfo = saved; }
};

// Puts a comma after each tag, the last one included. The expected text for the self mail is built
// the same way, and the two must stay alike.
std::string Tags(const ferrox::Ref<Vornon::SendMailRequest>& request) {
    std::string text;
    for (std::int32_t i = 0; i < request->tags->Count(); ++i)
        text += U((*request->tags)[i]) + ",";
    return text;
}

TEST_F(SocialActionTest, MailActionsEnqueueTheMailCommandOnlineAndOffline) {
    OwnPlayer self;
    // Both modes run the same checks: unlike the leaderboard and chat actions, mail is also queued
    // offline.
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline);
        Listening l;
        ActionsWorld w(offline, kPrizes);
        const std::string before = w.StateJson();
        auto note = Model::Mailing::NotificationMail::New(S("Welcome back"), w.W().clock->now);
        note->titleId = S("mail.welcome");
        w.facade->SendSelfMail(note);

        auto message = Model::Chat::GeneralMessage::New(w.W().clock->now);
        message->senderId = S("player-42");
        message->senderNickname = S("Crow the Quiet");
        auto chat = Model::Mailing::PrivateChatMail::New(message, S("p-8"), w.W().clock->now);
        w.facade->SendPrivateChatMail(chat, PlayOrderDone::Static([] { Heard("delivered"); }),
                                      HearFail());
        ASSERT_EQ(w.mails.size(), 2u);
        // Mails are recorded in a list of their own, so two commands are queued while the list of
        // sent orders stays empty.
        EXPECT_EQ(w.Queued(), 2);
        EXPECT_TRUE(w.sent.empty());
        EXPECT_EQ(w.StateJson(), before);

        const auto& own = w.mails[0].request;
        // The sender and the receiver both come from the backend session's player, which is why
        // OwnPlayer must be set up before the mail is sent.
        EXPECT_EQ(U(own->fromPlayerId), "player-42");
        EXPECT_EQ(U(own->toPlayerId), "player-42");
        // The subject is the mail's title id, not its text; the text travels in the body together
        // with the name of the mail's class.
        EXPECT_EQ(U(own->subject), "mail.welcome");
        EXPECT_TRUE(Has(U(own->body), "NotificationMail")) << U(own->body);
        EXPECT_TRUE(Has(U(own->body), "Welcome back"));
        // Built from the mail's own tags, so the check is that they are passed on complete and in
        // order, whatever they are.
        EXPECT_EQ(Tags(own), [&] {
            std::string text;
            auto tags = note->GetTags();
            for (std::int32_t i = 0; i < tags->Count(); ++i)
                text += U(tags->get_Item(i)) + ",";
            return text;
        }());
        // A mail to oneself carries no expiry date, while the private chat mail below expires 30
        // days after the world's clock.
        EXPECT_FALSE(own->expiryDate);

        const auto& pm = w.mails[1].request;
        EXPECT_EQ(U(pm->fromPlayerId), "player-42");
        EXPECT_EQ(U(pm->toPlayerId), "p-8");
        EXPECT_EQ(U(pm->subject), "Private Chat");
        EXPECT_TRUE(Has(U(pm->body), "PrivateChatMail"));
        EXPECT_TRUE(Has(U(pm->body), "Crow the Quiet"));
        // The receiver also appears as a tag, "Target_" followed by the id, so "p-8" gives
        // "Target_p-8".
        EXPECT_TRUE(Has(Tags(pm), "Target_p-8"));
        ASSERT_TRUE(pm->expiryDate);
        // The date is stored boxed in an object. Unbox gives a raw pointer to the value, so the
        // cast must name the exact type, and the assertion above has to rule out null first.
        const auto expiry = *static_cast<System::DateTime*>(ferrox::Unbox(pm->expiryDate.Get()));
        EXPECT_EQ(expiry, w.W().clock->now.AddDays(30));
        // The reply reaches onSuccess; the failure callback is the caller's own.
        w.mails[1].onResponse->Invoke(ferrox::New<Vornon::SendMailResponse>());
        // Both callbacks are invoked by hand to show where each leads; a real command would end in
        // one way or the other.
        w.mails[1].onFail->Invoke();
        EXPECT_EQ(l.heard, (std::vector<std::string>{"delivered", "fail"}));
    }
}

TEST_F(SocialActionTest, APrivateChatMailWithoutItsMessageIsRefused) {
    ActionsWorld w(false, kPrizes);
    // Built without the usual arguments, so its message stays null. The target is filled in, which
    // leaves the message as the one thing missing.
    auto chat = ferrox::New<Model::Mailing::PrivateChatMail>();
    chat->targetId = S("p-8");
    EXPECT_THROW(w.facade->SendPrivateChatMail(chat, {}, {}), ferrox::ScriptException);
    EXPECT_THROW(w.facade->SendSelfMail(nullptr), ferrox::ScriptException);
    // The refusal comes before anything is queued, so a failed call leaves no half-made mail
    // behind.
    EXPECT_TRUE(w.mails.empty());
    EXPECT_EQ(w.Queued(), 0);
}

// The name is kept in one static shared by the returned callbacks, so a second call also renames
// the earlier ones. Tests use a single name at a time.
ferrox::Ref<AllianceOrderValidated> HearValidated(const char* who) {
    static std::string s_Who;
    s_Who = who;
    return AllianceOrderValidated::Static([](ferrox::Ref<O::ValidatedResponse> r) {
        // Writes the validation result as its number: a fresh reply gives 0, InvalidArgs gives 1,
        // and a missing reply gives "none".
        Heard(s_Who + ":" +
              (r ? std::to_string(static_cast<int>(r->validationResult)) : std::string("none")));
    });
}

// The creation's command ending unanswered reaches the caller once; no gold is taken.
TEST_F(SocialActionTest, AnUnansweredAllianceCreationTellsItsCaller) {
    Listening l;
    ActionsWorld w(false, kPrizes);
    // The balance is fixed so the last check can compare with an exact amount: still 20 after the
    // failure.
    w.W().state->resources->set_Item(Resource::HC, 20);
    namespace Terms = Model::Alliances::Terms;
    w.facade->AllianceCreateOrFail(S("owls"), S("b"), Terms::RecruitmentStatus{},
                                   Terms::RecruitmentPolicy{}, S(""), HearValidated("create"),
                                   HearFail());
    ASSERT_EQ(w.sent.size(), 1u);
    ASSERT_TRUE(w.sent[0].onFail);
    w.sent[0].onFail->Invoke();
    EXPECT_EQ(l.heard, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(w.W().Res(Resource::HC), 20);
}

TEST_F(SocialActionTest, AnAllianceIsPaidForOnlyWhenTheBackendPassedIt) {
    Listening l;
    ActionsWorld w(false, kPrizes);
    // The price comes from the game's reference data. With 20 HC and a price of 7, one creation
    // leaves 13 and a second would leave 6, so a wrong charge shows up in the number.
    w.W().rules->GetGameRef()->alliance_creation_cost = 7;
    w.W().state->resources->set_Item(Resource::HC, 20);
    namespace Terms = Model::Alliances::Terms;
    auto create = [&] {
        w.facade->AllianceCreate(S("owls"), S("banner-3"), Terms::RecruitmentStatus{},
                                 Terms::RecruitmentPolicy{}, S("We watch"),
                                 HearValidated("create"));
    };
    // Three equal requests, so that each can get a different kind of reply: refused, passed and
    // not validated.
    create();
    create();
    create();
    ASSERT_EQ(w.sent.size(), 3u);
    EXPECT_EQ(ClassOf(w.sent[0]), "AllianceCreateOrder");
    for (const char* part :
         {"\"allianceId\":\"owls\"", "\"banner\":\"banner-3\"", "\"description\":\"We watch\""})
        EXPECT_TRUE(Has(ArgsOf(w.sent[0]), part)) << ArgsOf(w.sent[0]);
    EXPECT_EQ(w.W().Res(Resource::HC), 20); // nothing before a reply

    auto refused = O::AllianceOrderResponse::New();
    refused->validationPassed = false;
    refused->validationResult = Model::Terms::ValidationResult::InvalidArgs;
    w.Answer(0, refused);
    EXPECT_EQ(w.W().Res(Resource::HC), 20);
    w.Answer(1, Passed(O::AllianceOrderResponse::New()));
    EXPECT_EQ(w.W().Res(Resource::HC), 13);
    // This reply is of the base class and has no validation result, so the callback receives null
    // and no HC is taken.
    w.Answer(2, ClientKit::Orders::OrderResponse::New()); // no validated reply at all
    EXPECT_EQ(w.W().Res(Resource::HC), 13);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"create:1", "create:0", "create:none"}));

    ActionsWorld off(true, kPrizes);
    // Alliance creation throws offline instead of staying silent, so callers must check the mode
    // first or use the variant with a failure callback. Nothing is queued.
    EXPECT_EQ(MessageOf([&] {
                  off.facade->AllianceCreate(S("owls"), S("b"), Terms::RecruitmentStatus{},
                                             Terms::RecruitmentPolicy{}, S("d"), {});
              }),
              "InvalidOperationException: You should not execute Alliance orders in offline "
              "simulation mode");
    EXPECT_EQ(off.Queued(), 0);
}

TEST_F(SocialActionTest, TheDigestsAllianceOrdersHandTheirRepliesOnAsTheirKindSays) {
    Listening l;
    ActionsWorld w(false, kPrizes);
    // The same leave order is sent each time, so any difference in what is heard comes from the
    // handler and not from the order.
    auto send = [&](ferrox::Ref<AllianceOrderValidated> handler) {
        return SendAllianceOrder(
            w.queue.Get(),
            ferrox::Ref<System::Object>(ClientKit::Common::FactoryFactory::New(w.container).Get())
                .Get(),
            false, O::Alliances::AllianceLeaveOrder::New(), handler);
    };
    auto plain = send(AllianceDigestReplies::Plain(
        AllianceOrderReplied::Static([](ferrox::Ref<O::AllianceOrderResponse> r) {
            Heard(std::string("plain:") + (r ? "reply" : "none"));
        })));
    send(AllianceDigestReplies::Plain({})); // no callback: accepted silently
    auto history = AllianceDigestReplies::History(
        AllianceHistoryReceived::Static(
            [](ferrox::Ref<O::Alliances::AllianceHistoryOrderResponse> r) {
                Heard(std::string("history:") + (r ? "page" : "none"));
            }),
        AllianceOrderFailed::Static([] { Heard("history failed"); }));
    send(history);
    send(history);
    auto digest = ferrox::New<RecordingAllianceDigest>();
    auto kick = AllianceDigestReplies::Kick(ferrox::Ref<System::Object>(digest.Get()),
                                            HearValidated("kick"));
    send(kick);
    send(kick);
    send(kick);
    // Two plain, two history and three kick orders. Their positions, 0 to 6, are the numbers used
    // in the answers below.
    ASSERT_EQ(w.sent.size(), 7u);
    EXPECT_EQ(plain.Get(), w.sent[0].command.Get());
    EXPECT_EQ(w.Queued(), 7);

    w.Answer(0, Passed(O::AllianceOrderResponse::New()));
    w.Answer(1, Passed(O::AllianceOrderResponse::New()));
    w.Answer(2, Passed(ferrox::New<O::Alliances::AllianceHistoryOrderResponse>()));
    auto refused = O::AllianceOrderResponse::New();
    refused->validationPassed = false;
    // For the history handler a refusal goes to its failure callback, and the page callback does
    // not run.
    w.Answer(3, refused);
    // Builds a passed kick reply that has a history entry in every case but revisions on request.
    // Without them the list stays null, which the handler has to accept.
    auto kicked = [](bool withRevisions) {
        auto reply = ferrox::New<O::Alliances::AllianceKickOrderResponse>();
        reply->validationPassed = true;
        reply->historyEntry = ferrox::New<Model::Alliances::State::AllianceOperationEntry>();
        reply->historyEntry->instigatorName = S("Raven");
        if (withRevisions)
            reply->pushRevisions = Services::PushRevisions::Element::New();
        if (withRevisions)
            reply->pushRevisions->Add(44);
        return reply;
    };
    w.Answer(4, kicked(true)); // new pushes: recorded
    // From here the digest claims to know the pushes already. The flag must change after the first
    // kick reply and before the second.
    digest->handled = true;
    w.Answer(5, kicked(true));  // already handled: unchanged
    w.Answer(6, kicked(false)); // no revisions: unchanged
    // The first reply asks, records the departure and then adds revision 44. The second asks and
    // stops there. The third has no revisions, so the digest is not even asked.
    EXPECT_EQ(digest->calls,
              (std::vector<std::string>{"handled?1", "left:Raven", "revisions:44", "handled?1"}));
    // The kick callback runs for all three replies, whatever the digest did with them. The plain
    // text appears once, because the second plain handler had no callback.
    EXPECT_EQ(l.heard, (std::vector<std::string>{"plain:reply", "history:page", "history failed",
                                                 "kick:0", "kick:0", "kick:0"}));
    // Offline the digests' alliance orders are refused as the facade's are.
    EXPECT_THROW(SendAllianceOrder(w.queue.Get(), nullptr, true,
                                   O::Alliances::AllianceLeaveOrder::New(), {}),
                 ferrox::ScriptException);
    // Still the seven from before: the refused order was not added to the queue.
    EXPECT_EQ(w.Queued(), 7);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Play::Tests
