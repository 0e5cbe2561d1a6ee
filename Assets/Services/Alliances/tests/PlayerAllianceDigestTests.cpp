// The player's alliance digest over real alliance rules, the real push and chat message classes
// and the real hub: changes of alliance, the player's ally state and invites, and every push
// applied once whichever route brings it.
#include "AllianceDigestTestSupport.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/AllianceRules/AlliancePushes.h"

namespace Vorn::Tarnwick::Services::Tests {

namespace {

namespace P = ::Vorn::Tarnwick::Game::Model::Alliances::Pushes;
namespace Chat = ::Vorn::Tarnwick::Game::Model::Chat;
using AllyRank = Game::Model::Alliances::Terms::AllyRank;
using AllianceSeason = ::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef;

// The revision is what the digest remembers a push by, so two pushes for one world need different
// numbers. A second push with a revision already seen would be skipped and the test would find no
// effect. Fields other than the player and the revision are set by the caller.
template <class T> ferrox::Ref<T> MakePush(const char* player, std::int64_t revision) {
    ferrox::Ref<T> push = T::New(S(player));
    push->revision = revision;
    return push;
}

// Sets just the id and the rank. "p1" is the local player throughout these tests; "p2", "p3" and
// "p9" stand for other members.
ferrox::Ref<AS::AllyState> Ally(const char* id, AllyRank rank) {
    auto ally = ferrox::New<AS::AllyState>();
    ally->playerId = S(id);
    ally->rank = rank;
    return ally;
}

// Sends the player's events and the hub's into the log the base world already keeps, so one string
// such as "hub:left(false) kicked" proves both which events came and in what order. The names
// "summary", "history", "roster" and "full" seen in the tests are not attached here; they come
// from the base.
struct PlayerWorld : DigestWorld {
    explicit PlayerWorld(const char* alliance) : DigestWorld(alliance, false, Player) {
        player->add_OnAllianceChanged(Recorder("changed"));
        player->add_OnPlayerKickedFromAlliance(Recorder("kicked"));
        player->add_OnInvitesChanged(Recorder("invites"));
        player->add_OnWarStateSyncRequired(Recorder("war"));
        gameEvents->OnAllianceJoined = Recorder("hub:joined");
        // This event carries a bool, so it needs its own binding instead of Recorder. The value
        // shows in the log: a kick gives "hub:left(false)", a leave of the player's own gives
        // "hub:left(true)".
        gameEvents->OnAllianceLeft =
            Analytics::GameEventTypes::OnBool::Bind(orders, [](OrderLog* log, bool voluntary) {
                log->events.push_back(voluntary ? "hub:left(true)" : "hub:left(false)");
            });
        gameEvents->OnAllianceDisband = Recorder("hub:disband");
        // Events() returns the log joined by spaces and empties it. Calling it here drops what was
        // recorded during construction, so each test starts from an empty log.
        Events();
    }
    // The world's own clock, not the real time. Room counts ages back from it, which makes an age
    // of exactly 60 seconds testable.
    System::DateTime Now() { return world.player.clock->now; }
    // Hands the push to the transmitter, the direct route. The argument is a raw pointer, so a
    // temporary made by MakePush lives just until the call returns; a test that sends the same
    // push again has to hold a Ref to it. An object that is not a ClientPush would arrive as null,
    // because the dynamic_cast fails.
    void Deliver(System::Object* push) {
        transmitter->Push(ferrox::Ref<ClientKit::Pushes::ClientPush>(
            dynamic_cast<ClientKit::Pushes::ClientPush*>(push)));
    }
    // The push as the notifications room delivers it, stamped `age` seconds ago.
    void Room(P::AlliancePush* push, double age) {
        // Writes into the push itself, not into a copy. A push sent through Room and afterwards
        // through Deliver therefore still carries the old timestamp on the second route.
        push->timestamp = Now().AddSeconds(-age);
        auto message = Chat::AllianceNotificationMessage::New(push->timestamp);
        message->clientPush = ferrox::Ref<P::AlliancePush>(push);
        // Calls the digest's room handler directly, with the push wrapped as the room would wrap
        // it. No chat connection is involved.
        player->HandleOnAllianceNotificationRecieved(
            ferrox::Ref<ClientKit::Chat::ChatMessage>(message.Get()));
    }
    // The summary of the current alliance arrives with the player's ally state.
    void Settle(AllyRank rank) {
        // Brings the digest to a valid summary with a known rank for "p1". The last request of
        // each kind is answered, so this also works after earlier ones. It leaves "summary" in the
        // log, which callers drain with Events(), and with the rank Leader or Officer it also
        // makes the digest ask for the applications.
        player->RequestSummary();
        AnswerSummary(requests->Asks(true).size() - 1, "The ABC");
        AnswerAllyState(requests->allyStates.size() - 1, Ally("p1", rank).Get());
    }
};

class PlayerAllianceDigestTest : public Game::Model::Rules::Tests::RulesTest {};

// A digest built without an alliance asks for the invites by itself, which is why one request
// exists before the test has called anything.
TEST_F(PlayerAllianceDigestTest, WithoutAllianceTheInvitesAreAskedAndReplacedInOrder) {
    PlayerWorld w(nullptr);
    ASSERT_EQ(w.requests->invites.size(), 1u);
    EXPECT_FALSE(w.player->HasValidInvites());
    auto invites =
        ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<AS::InviteState>>::New();
    for (const char* alliance : {"abc", "xyz"}) {
        auto invite = ferrox::New<AS::InviteState>();
        invite->groupName = S(alliance);
        invites->Add(invite);
    }
    // The operation is marked finished before its answer is delivered. Otherwise the first request
    // would still count as running when RequestInvites is called further down, and the second
    // request would not go out.
    w.requests->inviteOps[0]->status = OperationStatus::Finalized;
    w.requests->invites[0]->Invoke(invites);
    EXPECT_TRUE(w.player->HasValidInvites());
    EXPECT_EQ(w.Events(), "invites");
    // Another answer replaces the list.
    w.player->RequestInvites();
    ASSERT_EQ(w.requests->invites.size(), 2u);
    // An empty list is an answer like any other: it raises "invites" again, although there is
    // nothing to show.
    w.requests->invites[1]->Invoke(
        ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<AS::InviteState>>::New());
    EXPECT_EQ(w.Events(), "invites");
    // Joining by push: the cache is rebuilt for the alliance and everything is asked.
    auto accepted = MakePush<P::AllianceInvitationAcceptedPush>("p1", 10);
    // The push names "p1", the local player, who has no alliance yet, so it is a join and not news
    // about another member. The summary, the ally state and the roster are each requested once,
    // and "changed" is the one event.
    accepted->allianceId = S("abc");
    w.Deliver(accepted.Get());
    EXPECT_TRUE(w.player->HasAlliance());
    EXPECT_EQ(w.requests->Asks(true).size(), 1u);
    EXPECT_EQ(w.requests->allyStates.size(), 1u);
    EXPECT_EQ(w.requests->rosters.size(), 1u);
    EXPECT_EQ(w.Events(), "changed");
}

// A request that ends without a list tells the waiting screens, keeps the invites as they were
// and does not hold up the next request.
TEST_F(PlayerAllianceDigestTest, AnInvitesRequestThatFailsEndsTheWaitAndKeepsTheInvites) {
    // Two passes. With null the first request fails and there is nothing to keep, so the invites
    // stay invalid. With "abc" the first request is answered with one invite and a second one
    // fails, so that invite must still be found afterwards.
    for (const char* answeredBefore : {static_cast<const char*>(nullptr), "abc"}) {
        SCOPED_TRACE(answeredBefore ? answeredBefore : "never answered");
        PlayerWorld w(nullptr);
        if (answeredBefore) {
            auto invites =
                ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<AS::InviteState>>::New();
            auto invite = ferrox::New<AS::InviteState>();
            invite->groupName = S(answeredBefore);
            invites->Add(invite);
            w.requests->inviteOps[0]->status = OperationStatus::Finalized;
            w.requests->invites[0]->Invoke(invites);
            w.player->RequestInvites();
            w.Events();
        }
        const std::size_t asked = w.requests->invites.size();
        ASSERT_EQ(asked, answeredBefore ? 2u : 1u);
        // The failure comes while the request still counts as running.
        ASSERT_TRUE(w.requests->inviteFails.back());
        // The event is raised although the list did not change, because a screen that waits for
        // the answer has no other sign that the wait is over.
        w.requests->inviteFails.back()->Invoke();
        EXPECT_EQ(w.Events(), "invites");
        EXPECT_EQ(w.player->HasValidInvites(), answeredBefore != nullptr);
        EXPECT_EQ(w.player->GetInfo()->GetInvite(S("abc")) != nullptr, answeredBefore != nullptr);
        // The test leaves the operation's status as it was, so the failure callback itself has to
        // end the running state. If it did not, this call would send nothing and the count would
        // stay at `asked`.
        EXPECT_TRUE(w.player->RequestInvites());
        EXPECT_EQ(w.requests->invites.size(), asked + 1);
    }
}

TEST_F(PlayerAllianceDigestTest, TheBroadcastChannelFollowsTheAlliance) {
    // Building the digest with an alliance is enough to subscribe to that alliance's channel; no
    // summary has to arrive first.
    PlayerWorld w("abc");
    EXPECT_EQ(w.channels->calls, (std::vector<std::string>{"subscribe AllianceNotifications@abc"}));
    EXPECT_EQ(w.queue->enqueued, 1);
    w.channels->calls.clear();
    // The old channel goes before the new one comes; the change is announced after both.
    w.Events();
    w.player->SetAlliance(S("xyz"), false);
    EXPECT_EQ(w.channels->calls, (std::vector<std::string>{"unsubscribe AllianceNotifications@abc",
                                                           "subscribe AllianceNotifications@xyz"}));
    EXPECT_EQ(w.Events(), "changed");
    w.channels->calls.clear();
    // Null means no alliance: the old channel is dropped, no new one is taken, and the digest
    // turns to asking for invites as it does when built without an alliance.
    w.player->SetAlliance(nullptr, false);
    EXPECT_EQ(w.channels->calls,
              (std::vector<std::string>{"unsubscribe AllianceNotifications@xyz"}));
    EXPECT_EQ(w.requests->invites.size(), 1u) << "without an alliance the invites are asked";
}

// The summary needs two answers, the alliance's and the player's ally state, and counts as valid,
// with its event, when the second is in. The rank in that ally state also decides whether the
// applications are requested: for Leader and Officer they are, for Member and Initiate they are
// not.
TEST_F(PlayerAllianceDigestTest, SummaryIsValidWithThePlayerStateAndAskedOnce) {
    struct Case {
        AllyRank rank;
        bool asksApplications;
    };
    for (const Case c : {Case{AllyRank::Leader, true}, Case{AllyRank::Officer, true},
                         Case{AllyRank::Member, false}, Case{AllyRank::Initiate, false}}) {
        PlayerWorld w("abc");
        w.player->RequestSummary();
        // Asked again while the first request is unanswered: the counts below must still be one.
        w.player->RequestSummary();
        EXPECT_EQ(w.requests->Asks(true).size(), 1u);
        ASSERT_EQ(w.requests->allyStates.size(), 1u);
        w.AnswerSummary(0, "The ABC");
        EXPECT_FALSE(w.player->HasValidSummary()) << "valid before the player's state";
        EXPECT_EQ(w.Events(), "");
        w.AnswerAllyState(0, Ally("p1", c.rank).Get());
        EXPECT_TRUE(w.player->HasValidSummary());
        EXPECT_EQ(w.player->GetPlayer()->rank, c.rank);
        EXPECT_EQ(w.Events(), "summary");
        EXPECT_EQ(w.requests->applications.size(), c.asksApplications ? 1u : 0u)
            << static_cast<int>(c.rank);
    }
}

TEST_F(PlayerAllianceDigestTest, ApplicationsFillInOrderAndAnswersForOtherPlayersAreSkipped) {
    using ApplicationList =
        ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<AS::ApplicationState>>;
    struct Case {
        std::vector<const char*> applicants;
        bool asksAttributes;
    };
    for (const Case& c : {Case{{}, false}, Case{{"a1", "a2"}, true}}) {
        SCOPED_TRACE(c.applicants.size());
        PlayerWorld w("abc");
        w.player->add_OnApplicationsChanged(w.Recorder("applications"));
        // Applications are requested for a leader or an officer, so the world is settled as Leader
        // to get that request without calling for it.
        w.Settle(AllyRank::Leader);
        w.Events();
        ASSERT_EQ(w.requests->applications.size(), 1u);
        auto answer = ApplicationList::New();
        for (const char* id : c.applicants) {
            auto application = ferrox::New<AS::ApplicationState>();
            application->playerId = S(id);
            answer->Add(application);
        }
        w.requests->applications[0]->Invoke(answer);
        ASSERT_EQ(w.requests->playerAttributes.size(), c.asksAttributes ? 1u : 0u);
        // The list is taken before the attributes arrive and read again after them. That the later
        // checks see "tl-9" through it shows that the attributes are written into the cached
        // entries, not into a new list.
        auto list = w.player->GetRules()->GetApplications();
        ASSERT_EQ(list->Count(), static_cast<std::int32_t>(c.applicants.size()));
        for (std::size_t i = 0; i < c.applicants.size(); ++i)
            EXPECT_EQ(U(list->get_Item(static_cast<std::int32_t>(i))->playerId), c.applicants[i]);
        // Without applicants there are no attributes to ask for, so the applications become valid
        // and are announced straight away. Waiting for a second answer here would leave them
        // invalid for good.
        if (!c.asksAttributes) {
            EXPECT_TRUE(w.player->HasValidApplications());
            EXPECT_EQ(w.Events(), "applications");
            continue;
        }
        EXPECT_EQ(w.requests->attributePlayers[0], (std::vector<std::string>{"a1", "a2"}));
        EXPECT_FALSE(w.player->HasValidApplications()) << "valid only with the attributes";
        // The backend names a player without an application: skipped, the rest applied.
        auto attributes = Q::PlayersAttributes::New();
        // "ghost" comes first on purpose: an unknown id must not stop the loop before "a2". "a1"
        // is missing from the answer, so its entry, at index 0, keeps an empty team leader, while
        // "a2" at index 1 gets "tl-9".
        for (const char* id : {"ghost", "a2"}) {
            auto map = Q::AttributeDictionary::New();
            map->set_Item(S("teamLeaderRefId"), ferrox::ObjectRef(S("tl-9").Get()));
            attributes->set_Item(S(id), map);
        }
        w.requests->playerAttributes[0]->Invoke(attributes);
        EXPECT_TRUE(w.player->HasValidApplications());
        EXPECT_EQ(w.Events(), "applications");
        EXPECT_EQ(U(list->get_Item(1)->teamLeaderRefId), "tl-9");
        EXPECT_FALSE(list->get_Item(0)->teamLeaderRefId);
    }
}

// Both orders of the two routes are tried, with one revision for each push. The join, revision 7,
// comes by the transmitter first; the rank change, revision 8, comes by the room first.
TEST_F(PlayerAllianceDigestTest, APushByBothRoutesIsAppliedOnce) {
    PlayerWorld w("abc");
    auto join = MakePush<P::AllianceJoinPush>("p2", 7);
    join->allianceId = S("abc");
    w.Deliver(join.Get());
    EXPECT_EQ(w.requests->rosters.size(), 1u);
    EXPECT_EQ(w.requests->Asks(true).size(), 1u);
    // The roster count is the telling one. The rank change below gets a new roster request while
    // this one is unanswered, so a running request does not hold back the next, and an unchanged
    // count means the push was skipped. For the summary a running request could hide a second one.
    w.Room(join.Get(), 1.0);
    EXPECT_EQ(w.requests->rosters.size(), 1u);
    EXPECT_EQ(w.requests->Asks(true).size(), 1u);
    // Room first, then the transmitter.
    auto rank = MakePush<P::AllianceRankChangedPush>("p3", 8);
    rank->newRank = AllyRank::Member;
    w.Room(rank.Get(), 0.0);
    w.Deliver(rank.Get());
    EXPECT_EQ(w.requests->rosters.size(), 2u);
}

// Covers answers that list the revisions of the changes they contain. One known revision is enough
// to skip the whole answer: of 5 and 6 just 6 came by push, and the check is already true.
TEST_F(PlayerAllianceDigestTest, AnAnswerWhoseRevisionsCameByPushIsSkippedWithoutRecording) {
    PlayerWorld w("abc");
    w.Deliver(MakePush<P::AllianceSyncWarfarePush>("p2", 6).Get());
    EXPECT_EQ(w.Events(), "war");
    auto revisions = ::Vorn::Plexa::Collections::Generic::LinqList<std::int64_t>::Of({5, 6});
    EXPECT_TRUE(w.player->WasPushHandled(revisions));
    // The answer is skipped, so its revisions are not added: 5 stays unknown.
    EXPECT_FALSE(w.player->WasPushHandled(std::int64_t{5}));
    // Revision 5 was named in the skipped answer but not recorded, so its own push still has to be
    // applied, and "war" comes again. Had the check stored the list, this change would be lost.
    w.Deliver(MakePush<P::AllianceSyncWarfarePush>("p2", 5).Get());
    EXPECT_EQ(w.Events(), "war");
    // An applied answer records its revisions; their pushes are then skipped.
    w.player->AddPushRevisions(
        ::Vorn::Plexa::Collections::Generic::LinqList<std::int64_t>::Of({11, 12}));
    w.Deliver(MakePush<P::AllianceSyncWarfarePush>("p2", 12).Get());
    EXPECT_EQ(w.Events(), "");
}

// Each row sends one push to a fresh world in "abc". Whether it names "p1" decides between
// replacing the cache and asking again for parts of it. The hub's "joined" event belongs to the
// accepted application alone; the other two ways in raise just "changed".
TEST_F(PlayerAllianceDigestTest, JoinsReplaceTheCacheForThePlayerAndReloadForAnother) {
    enum Kind { Join, InvitationAccepted, ApplicationAccepted };
    struct Case {
        Kind kind;
        const char* player;
        const char* alliance;
        bool historyLoaded;
        const char* events;
        const char* allianceAfter;
        std::size_t summaries, rosters;
        int historyEntries; // -1: none loaded
    };
    const Case cases[] = {
        // The player joins another alliance: a new cache, everything asked for it.
        {Join, "p1", "xyz", false, "changed", "xyz", 1, 1, -1},
        {InvitationAccepted, "p1", "xyz", false, "changed", "xyz", 1, 1, -1},
        {ApplicationAccepted, "p1", "xyz", false, "changed hub:joined", "xyz", 1, 1, -1},
        // Into the alliance it is in already: nothing changes.
        {Join, "p1", "abc", false, "", "abc", 0, 0, -1},
        // Another player: summary and roster asked again, the entry kept only beside a page.
        {Join, "p2", "abc", false, "", "abc", 1, 1, -1},
        {Join, "p2", "abc", true, "history", "abc", 1, 1, 3},
        {InvitationAccepted, "p2", "abc", true, "history", "abc", 1, 1, 3},
        {ApplicationAccepted, "p2", "abc", true, "history", "abc", 1, 1, 3},
    };
    for (const Case& c : cases) {
        PlayerWorld w("abc");
        // Loads a page of two entries, so a push that adds its own entry ends at three. Without a
        // page the entry is dropped and the history stays invalid, since a single entry would pass
        // for the whole page.
        if (c.historyLoaded) {
            w.player->RequestHistory(0);
            w.AnswerHistory(w.orders->sent.size() - 1, true, 2);
        }
        w.Events();
        // Taken after the set-up, so the differences below count just the requests the push
        // caused.
        const std::size_t summaries = w.requests->Asks(true).size();
        const std::size_t rosters = w.requests->rosters.size();
        auto entry = ferrox::New<AS::JoinOp>();
        if (c.kind == Join) {
            auto push = MakePush<P::AllianceJoinPush>(c.player, 40);
            push->allianceId = S(c.alliance);
            push->historyEntry = entry;
            w.Deliver(push.Get());
        } else if (c.kind == InvitationAccepted) {
            auto push = MakePush<P::AllianceInvitationAcceptedPush>(c.player, 40);
            push->allianceId = S(c.alliance);
            push->historyEntry = entry;
            w.Deliver(push.Get());
        } else {
            auto push = MakePush<P::AllianceApplicationAcceptedPush>(c.player, 40);
            push->allianceId = S(c.alliance);
            push->historyEntry = entry;
            w.Deliver(push.Get());
        }
        const std::string label = std::to_string(c.kind) + " " + c.player + " " + c.alliance;
        EXPECT_EQ(w.Events(), c.events) << label;
        EXPECT_EQ(U(w.player->GetName()), c.allianceAfter) << label;
        EXPECT_EQ(w.requests->Asks(true).size() - summaries, c.summaries) << label;
        EXPECT_EQ(w.requests->rosters.size() - rosters, c.rosters) << label;
        // Read after the push, because a join into another alliance replaces the cache and a state
        // fetched earlier would belong to the old one.
        auto history = w.player->GetRules()->GetState()->history;
        if (c.historyEntries < 0)
            EXPECT_FALSE(w.player->HasValidHistory()) << label;
        else
            EXPECT_EQ(history ? history->Count() : 0, c.historyEntries) << label;
    }
}

// These pushes bring the new values with them, so the state changes at once, without a request and
// its answer. The summary has not been answered in this world, yet the pushed name, description
// and funds are stored.
TEST_F(PlayerAllianceDigestTest, PushesThatCarryTheirChangeApplyItToTheCachedState) {
    PlayerWorld w("abc");
    w.player->RequestHistory(0);
    // One entry is loaded so that the history entries carried by the pushes have a page to be
    // added to: the policy change makes it two, the invitation sent to another player three.
    w.AnswerHistory(w.orders->sent.size() - 1, true, 1);
    w.player->add_OnPolicyChanged(w.Recorder("policy"));
    w.player->add_OnStructureUpgradeStatusChanged(StructureUpgradeStatusChanged::Bind(
        w.orders, [](OrderLog* log, ferrox::StringRef structure, bool started) {
            log->events.push_back("upgrade " + U(structure) + (started ? " started" : ""));
        }));
    w.player->add_OnNotificationCreated(NotificationCreated::Bind(
        w.orders, [](OrderLog* log, ferrox::Ref<System::Object> notification) {
            namespace N = ::Vorn::Tarnwick::Game::Model::State::Notifications;
            // Checks the type and the season together. Any other notification, or one without a
            // season, is logged as "notification?" and fails the comparison.
            auto* ended = dynamic_cast<N::AllianceWarSeasonEndedNotification*>(notification.Get());
            log->events.push_back(ended && ended->season ? "notification" : "notification?");
        }));
    w.player->add_OnSeasonChanged(
        SeasonChanged::Bind(w.orders, [](OrderLog* log, ferrox::Ref<AllianceSeason> season) {
            log->events.push_back(season ? "season" : "season?");
        }));
    w.Events();
    // Fetches the state at each use, so the checks do not depend on one state object staying in
    // place.
    auto state = [&] { return w.player->GetRules()->GetState(); };

    auto summary = MakePush<P::AllianceSummaryChangedPush>("p2", 50);
    summary->allianceId = S("abc");
    summary->newDisplayName = S("The New ABC");
    summary->newDescription = S("spies");
    w.Deliver(summary.Get());
    EXPECT_EQ(w.Events(), "summary");
    EXPECT_EQ(U(state()->displayName), "The New ABC");
    EXPECT_EQ(U(state()->description), "spies");

    auto upgrade = MakePush<P::AllianceBastionStructureUpgradeStartPush>("p2", 51);
    upgrade->allianceId = S("abc");
    upgrade->structureId = S("vault");
    upgrade->currentFunds = 70;
    upgrade->durables = ::Vorn::Plexa::Collections::Generic::LinqList<
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Durables::Abstracts::Durable>>::New();
    w.Deliver(upgrade.Get());
    EXPECT_EQ(w.Events(), "summary upgrade vault started");
    EXPECT_EQ(state()->funds, 70);
    // Compares the pointers: the cached list is the push's own list, so the two share one object.
    EXPECT_EQ(state()->durables.Get(), upgrade->durables.Get());

    auto policy = MakePush<P::AlliancePolicyChangedPush>("p2", 52);
    policy->historyEntry = ferrox::New<AS::ChangePolicyOp>();
    policy->playerLevelRequired = 9;
    w.Deliver(policy.Get());
    EXPECT_EQ(w.Events(), "history policy");
    EXPECT_EQ(state()->playerLevelRequired, 9);
    EXPECT_EQ(state()->history->Count(), 2);

    // A member invited someone: the history shows it. The player was invited: invites asked.
    auto invited = MakePush<P::AllianceInviteSentPush>("p2", 53);
    invited->historyEntry = ferrox::New<AS::SendInviteOp>();
    w.Deliver(invited.Get());
    EXPECT_EQ(w.Events(), "history");
    EXPECT_EQ(state()->history->Count(), 3);
    const std::size_t invites = w.requests->invites.size();
    // This push carries a history entry too, but it names the local player. It leads to a request
    // for the invites, and the entry is not added: the count stays at three.
    auto mine = MakePush<P::AllianceInviteSentPush>("p1", 54);
    mine->historyEntry = ferrox::New<AS::SendInviteOp>();
    w.Deliver(mine.Get());
    EXPECT_EQ(w.requests->invites.size(), invites + 1);
    EXPECT_EQ(state()->history->Count(), 3);
    w.Events();

    auto season = MakePush<P::AllianceSeasonChangedPush>("p2", 55);
    season->allianceId = S("abc");
    season->prevSeason = ferrox::New<AllianceSeason>();
    w.Deliver(season.Get());
    EXPECT_EQ(w.Events(), "notification season");
}

// The player is in "abc". A push that names "xyz" still raises the hub event, and for a kick also
// "kicked", but leaves the cache alone. For "abc" the cache is emptied between the two, which
// gives the run from "changed" to "full". "kicked" comes last, so its listeners already find the
// player without an alliance.
TEST_F(PlayerAllianceDigestTest, KicksAndLeavesOfTheLocalPlayer) {
    struct Case {
        bool kick;
        const char* alliance;
        const char* events;
        bool keepsAlliance;
    };
    const Case cases[] = {
        {true, "xyz", "hub:left(false) kicked", true},
        {true, "abc", "hub:left(false) changed summary history roster full kicked", false},
        {false, "xyz", "hub:left(true)", true},
        {false, "abc", "hub:left(true) changed summary history roster full", false},
    };
    for (const Case& c : cases) {
        PlayerWorld w("abc");
        if (c.kick) {
            auto push = MakePush<P::AllianceKickPush>("p1", 3);
            push->allianceId = S(c.alliance);
            w.Deliver(push.Get());
        } else {
            auto push = MakePush<P::AllianceLeavePush>("p1", 3);
            push->allianceId = S(c.alliance);
            w.Deliver(push.Get());
        }
        EXPECT_EQ(w.Events(), c.events) << c.alliance;
        EXPECT_EQ(w.player->HasAlliance(), c.keepsAlliance) << c.alliance;
    }
}

TEST_F(PlayerAllianceDigestTest, ALeaderReloadsTheSummaryAnOfficerOnlyTheRoster) {
    struct Case {
        AllyRank rank;
        std::size_t summaries;
    };
    for (const Case c : {Case{AllyRank::Leader, 1}, Case{AllyRank::Officer, 0}}) {
        PlayerWorld w("abc");
        auto push = MakePush<P::AllianceRankChangedPush>("p2", 4);
        push->newRank = c.rank;
        w.Deliver(push.Get());
        EXPECT_EQ(w.requests->Asks(true).size(), c.summaries);
        EXPECT_EQ(w.requests->rosters.size(), 1u);
    }
    // The local player's own rank follows once the ally state is known.
    PlayerWorld w("abc");
    // GetPlayer has a rank to change once the ally state has been answered, so the world is
    // settled first.
    w.Settle(AllyRank::Member);
    std::vector<AllyRank> ranks;
    auto push = MakePush<P::AllianceRankChangedPush>("p1", 5);
    push->newRank = AllyRank::Officer;
    w.Deliver(push.Get());
    EXPECT_EQ(w.player->GetPlayer()->rank, AllyRank::Officer);
}

// The join of "p9" serves just to get a roster request that can be answered with two members.
TEST_F(PlayerAllianceDigestTest, ARankChangeShowsOnTheMembersRosterEntryBeforeTheRosterReloads) {
    PlayerWorld w("abc");
    auto join = MakePush<P::AllianceJoinPush>("p9", 30);
    join->allianceId = S("abc");
    w.Deliver(join.Get());
    w.AnswerRoster(0, {"p2", "p3"});
    auto push = MakePush<P::AllianceRankChangedPush>("p2", 31);
    push->newRank = AllyRank::Officer;
    w.Deliver(push.Get());
    auto roster = w.player->GetRoster();
    ASSERT_EQ(roster->Count(), 2);
    // The request caused by the rank change is still unanswered here, so the new rank can have
    // come from the push alone. "p3" keeps Unknown, because the roster answer gave no ranks and
    // the push does not name it.
    EXPECT_EQ(roster->get_Item(0)->rank, AllyRank::Officer);
    EXPECT_EQ(roster->get_Item(1)->rank, AllyRank::Unknown);
}

TEST_F(PlayerAllianceDigestTest, RoomPushesOlderThanAMinuteAreIgnoredAndNotRecorded) {
    PlayerWorld w("abc");
    auto exact = MakePush<P::AllianceSyncWarfarePush>("p2", 20);
    // Exactly 60 seconds is still accepted; the limit lies above it, and 61 is ignored.
    w.Room(exact.Get(), 60.0);
    EXPECT_EQ(w.Events(), "war");
    auto stale = MakePush<P::AllianceSyncWarfarePush>("p2", 21);
    w.Room(stale.Get(), 61.0);
    EXPECT_EQ(w.Events(), "");
    EXPECT_FALSE(w.player->WasPushHandled(std::int64_t{21}));
    // The same push, still stamped 61 seconds ago, is applied by the transmitter, so the age limit
    // belongs to the room route. This works because the ignored push was not recorded; otherwise
    // it would be lost on both routes.
    w.Deliver(stale.Get());
    EXPECT_EQ(w.Events(), "war");
    // A room message that is not an alliance notification carries no push.
    auto chat = Chat::GeneralMessage::New(w.Now());
    w.player->HandleOnAllianceNotificationRecieved(
        ferrox::Ref<ClientKit::Chat::ChatMessage>(chat.Get()));
    EXPECT_EQ(w.Events(), "");
}

TEST_F(PlayerAllianceDigestTest, BastionDynamicsComeOwnValuesFirst) {
    PlayerWorld w("abc");
    std::vector<std::string> seen;
    auto record = BastionDynamicsPushReceived::Bind(
        w.orders, [](OrderLog* log, ClientKit::Reference::StringMap own,
                     ClientKit::Reference::StringMap other) {
            log->events.push_back(U(own->get_Item(S("side"))) + "/" +
                                  U(other->get_Item(S("side"))));
        });
    w.player->add_OnAllianceBastionDynamicsPushReceived(record);
    for (const char* alliance : {"abc", "xyz"}) {
        // The first letter serves as the revision: "a" and "x" have different codes, so the second
        // push is not taken for a repeat of the first.
        auto push = MakePush<P::AllianceBastionDynamicsPush>("p2", alliance[0]);
        push->allianceId = S(alliance);
        push->values =
            ::Vorn::Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef,
                                                                ferrox::StringRef>::New();
        push->valuesOpponent =
            ::Vorn::Plexa::Collections::Generic::LinqDictionary<ferrox::StringRef,
                                                                ferrox::StringRef>::New();
        push->values->set_Item(S("side"), S(alliance));
        // Each push describes the sides from the view of the alliance it names. The one for "xyz"
        // has "xyz" as its values and "abc" as the opponent's, so the digest in "abc" has to swap
        // them; both must be logged as "abc/xyz".
        push->valuesOpponent->set_Item(S("side"), S(alliance[0] == 'a' ? "xyz" : "abc"));
        w.Deliver(push.Get());
    }
    EXPECT_EQ(w.Events(), "abc/xyz abc/xyz");
}

TEST_F(PlayerAllianceDigestTest, TheRevisionRecordIsBounded) {
    PlayerWorld w("abc");
    const auto cap = static_cast<std::int64_t>(PlayerAllianceDigest::kRememberedRevisions);
    // Adds one revision more than the record holds. The oldest, 1, has to make room, while 2 and
    // the newest, cap + 1, stay known.
    for (std::int64_t revision = 1; revision <= cap + 1; ++revision)
        w.player->AddPushRevisions(
            ::Vorn::Plexa::Collections::Generic::LinqList<std::int64_t>::Of({revision}));
    EXPECT_FALSE(w.player->WasPushHandled(std::int64_t{1}));
    EXPECT_TRUE(w.player->WasPushHandled(std::int64_t{2}));
    EXPECT_TRUE(w.player->WasPushHandled(cap + 1));
}

// The rank that counts is the local player's, not that of "p2", whom the push names. In the last
// row the ally state has not arrived, so the rank is unknown and the hub event stays out. The
// cache is emptied the same way in each row, after the hub event if there is one.
TEST_F(PlayerAllianceDigestTest, ADisbandRaisesTheHubEventOnlyForTheLeader) {
    struct Case {
        bool settle;
        AllyRank rank;
        const char* events;
    };
    const Case cases[] = {
        {true, AllyRank::Leader, "hub:disband changed summary history roster full"},
        {true, AllyRank::Officer, "changed summary history roster full"},
        {false, AllyRank::Unknown, "changed summary history roster full"},
    };
    for (const Case& c : cases) {
        PlayerWorld w("abc");
        if (c.settle)
            w.Settle(c.rank);
        // Drops the "summary" that Settle leaves behind, so the string below holds what the
        // disband raised.
        w.Events();
        auto push = MakePush<P::AllianceDisbandPush>("p2", 30);
        push->allianceId = S("abc");
        w.Deliver(push.Get());
        EXPECT_EQ(w.Events(), c.events);
        EXPECT_FALSE(w.player->HasAlliance());
    }
}

} // namespace

} // namespace Vorn::Tarnwick::Services::Tests
