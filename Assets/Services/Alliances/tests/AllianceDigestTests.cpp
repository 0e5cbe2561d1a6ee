// The alliance digest over real alliance rules and reference tables (the alliance rules' test
// world), the real "JSON_1_0_0" codec, recording backend queries whose answers the test gives,
// and a recording queue behind the real order routing.
#include "AllianceDigestTestSupport.h"

namespace Vorn::Tarnwick::Services::Tests {

namespace {

class AllianceDigestTest : public Game::Model::Rules::Tests::RulesTest {};

// Setting the alliance already held must change nothing, even with the second argument true;
// setting an empty name means leaving and must drop everything known.
TEST_F(AllianceDigestTest, SetAllianceKeepsTheSameAllianceAndClearsOnLeaving) {
    DigestWorld w("abc");
    EXPECT_TRUE(w.digest->HasAlliance());
    EXPECT_EQ(U(w.digest->GetName()), "abc");
    w.digest->RequestSummary();
    w.AnswerSummary(0, "The ABC");
    ASSERT_TRUE(w.digest->HasValidSummary());
    // Holding this reference keeps the first rules object alive, so the later inequality check
    // cannot be confused by a new object at the same address.
    ferrox::Ref<AllianceDigest::AllianceRules> rules = w.digest->GetRules();
    // Drops the "summary" event of the answer above, so the next check starts from an empty log.
    w.Events();

    w.digest->SetAlliance(S("abc"), true);
    EXPECT_EQ(w.digest->GetRules().Get(), rules.Get());
    EXPECT_TRUE(w.digest->HasValidSummary());
    EXPECT_EQ(w.Events(), "");
    // Still the one query made above: no new summary was asked for.
    EXPECT_EQ(w.requests->attributes.size(), 1u);

    w.digest->SetAlliance(S(""), true);
    EXPECT_FALSE(w.digest->HasAlliance());
    EXPECT_NE(w.digest->GetRules().Get(), rules.Get());
    EXPECT_FALSE(w.digest->HasValidSummary());
    EXPECT_FALSE(w.digest->GetRules()->GetState()->displayName);
    // Leaving raises the three sync events and then "full", though no data arrived, so listeners
    // get a signal to clear what they show. "bastion" is not among them.
    EXPECT_EQ(w.Events(), "summary history roster full");
}

// With no alliance, each request must throw its own message, and must do so before anything
// reaches the backend or the order factory.
TEST_F(AllianceDigestTest, RequestsWithoutAllianceThrow) {
    DigestWorld w(nullptr);
    EXPECT_FALSE(w.digest->HasAlliance());
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"There is no alliance to request summary for", [&] { w.digest->RequestSummary(); }},
        {"There is no alliance to request history for", [&] { w.digest->RequestHistory(0); }},
        {"There is no alliance to request roster for", [&] { w.digest->RequestRoster(0); }},
        {"There is no alliance to request bastion for", [&] { w.digest->RequestBastion(true); }},
    };
    // The message needs only to contain the text. Printing c.message on failure tells which of the
    // four calls went wrong.
    for (const Case& c : cases)
        EXPECT_NE(MessageOf(c.call).find(c.message), std::string::npos) << c.message;
    EXPECT_TRUE(w.requests->attributes.empty());
    EXPECT_TRUE(w.requests->rosters.empty());
    EXPECT_TRUE(w.orders->sent.empty());
}

TEST_F(AllianceDigestTest, SummaryIsAskedOnceWhileOut) {
    DigestWorld w("abc");
    ferrox::Ref<System::Object> first = w.digest->RequestSummary();
    ferrox::Ref<System::Object> second = w.digest->RequestSummary();
    // The same operation comes back, so both callers wait on the one query that went out.
    EXPECT_EQ(first.Get(), second.Get());
    ASSERT_EQ(w.requests->attributes.size(), 1u);
    EXPECT_EQ(w.requests->attributes[0].alliance, "abc");
    EXPECT_FALSE(w.digest->HasValidSummary());

    w.AnswerSummary(0, "The ABC");
    EXPECT_TRUE(w.digest->HasValidSummary());
    EXPECT_EQ(U(w.digest->GetInfo()->GetState()->displayName), "The ABC");
    EXPECT_EQ(w.Events(), "summary");
    // The answered request has finished: the next one goes out.
    w.digest->RequestSummary();
    EXPECT_EQ(w.requests->attributes.size(), 2u);
}

// Unlike summaries, rosters are not merged while one is out: pages may differ, so each request is
// sent, and each answer replaces the list before it.
TEST_F(AllianceDigestTest, EveryRosterRequestGoesOutAndTheLastAnswerStays) {
    DigestWorld w("abc");
    w.digest->RequestRoster(0);
    w.digest->RequestRoster(1, 5);
    ASSERT_EQ(w.requests->rosters.size(), 2u);
    // With no size given, the page size comes from the rules.
    EXPECT_EQ(w.requests->rosters[0].size, w.world.player.rules->GetAllianceRosterPageSize());
    EXPECT_EQ(w.requests->rosters[1].page, 1);
    EXPECT_EQ(w.requests->rosters[1].size, 5);

    w.AnswerRoster(0, {"p2", "p3"});
    EXPECT_EQ(w.digest->GetRosterCount(), 2);
    auto first = w.digest->GetRoster();
    // Neither "p2" nor "p3" is the local player "p1", so no entry may be marked.
    for (std::int32_t i = 0; i < first->Count(); ++i)
        EXPECT_FALSE(first->get_Item(i)->isLocalPlayer) << i;

    w.AnswerRoster(1, {"p4", "p1"});
    EXPECT_TRUE(w.digest->HasValidRoster());
    auto roster = w.digest->GetRoster();
    // Two entries and not four: "p2" and "p3" are gone.
    ASSERT_EQ(roster->Count(), 2);
    EXPECT_EQ(U(roster->get_Item(0)->playerId), "p4");
    EXPECT_FALSE(roster->get_Item(0)->isLocalPlayer);
    EXPECT_TRUE(roster->get_Item(1)->isLocalPlayer);
    // The local player's entry carries the player's current team leader.
    EXPECT_EQ(U(roster->get_Item(1)->teamLeaderRefId),
              U(w.world.player.rules->GetTeamLeaderRefId()));
    // The lookup must give the very entry in the list, not a copy.
    EXPECT_EQ(w.digest->GetAllyInfo(S("p1")).Get(), roster->get_Item(1).Get());
    EXPECT_EQ(w.Events(), "roster roster");
}

// Whichever piece comes last completes the sync, so the test tries orders ending in each of the
// three. Every order gets its own world and thus an empty log.
TEST_F(AllianceDigestTest, FullSyncOnceAllThreeArrivedInAnyOrder) {
    const std::vector<std::vector<char>> orders = {
        {'s', 'h', 'r'}, {'r', 'h', 's'}, {'h', 's', 'r'}, {'r', 's', 'h'}};
    for (const auto& order : orders) {
        DigestWorld w("abc");
        w.digest->RequestEverything();
        ASSERT_EQ(w.requests->attributes.size(), 1u);
        ASSERT_EQ(w.requests->rosters.size(), 1u);
        ASSERT_EQ(w.orders->sent.size(), 1u);
        auto* history = dynamic_cast<OA::AllianceHistoryOrder*>(w.orders->sent[0].order.Get());
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(U(history->args->allianceId), "abc");
        EXPECT_EQ(history->args->pageIndex, 0);
        EXPECT_EQ(history->args->pageSize, 100);
        std::string expected;
        for (char piece : order) {
            // Checked before each answer, so with none, one and two pieces present.
            EXPECT_FALSE(w.digest->HasValidEverything());
            if (piece == 's') {
                w.AnswerSummary(0, "The ABC");
                expected += " summary";
            } else if (piece == 'h') {
                w.AnswerHistory(0, true, 2);
                expected += " history";
            } else {
                w.AnswerRoster(0, {"p1"});
                expected += " roster";
            }
        }
        EXPECT_TRUE(w.digest->HasValidEverything());
        // `expected` starts with a space, which substr(1) removes. For the order r, h, s the log
        // must read "roster history summary full": the last piece raises its own event before
        // "full".
        EXPECT_EQ(w.Events(), expected.substr(1) + " full");
        // Later syncs raise their own events only.
        w.digest->RequestRoster(0);
        // Index 1 is the second roster request; index 0 was answered in the loop.
        w.AnswerRoster(1, {"p1"});
        EXPECT_EQ(w.Events(), "roster");
    }
}

// Covers three rules: an entry added before any page is ignored, a refused page raises no event
// and ends the request, and a null entry is ignored.
TEST_F(AllianceDigestTest, HistoryEntriesOnlyAfterAPageAndARefusedPageEndsTheRequest) {
    DigestWorld w("abc");
    w.digest->AddHistoryEntry(ferrox::New<AS::AllianceOperationEntry>());
    EXPECT_EQ(w.Events(), "");
    EXPECT_FALSE(w.digest->HasValidHistory());

    w.digest->RequestHistory(0);
    w.digest->RequestHistory(0);
    // Two requests, one order: the second found the first still out.
    ASSERT_EQ(w.orders->sent.size(), 1u);
    w.AnswerHistory(0, false);
    EXPECT_FALSE(w.digest->HasValidHistory());
    EXPECT_EQ(w.Events(), "");

    w.digest->RequestHistory(1, 10);
    // The refusal alone freed the way, since AnswerHistory leaves the first command's operation
    // Executing.
    ASSERT_EQ(w.orders->sent.size(), 2u);
    w.AnswerHistory(1, true, 3);
    EXPECT_TRUE(w.digest->HasValidHistory());
    EXPECT_EQ(w.digest->GetRules()->GetState()->history->Count(), 3);
    w.digest->AddHistoryEntry(ferrox::New<AS::AllianceOperationEntry>());
    EXPECT_EQ(w.digest->GetRules()->GetState()->history->Count(), 4);
    w.digest->AddHistoryEntry(nullptr);
    EXPECT_EQ(w.digest->GetRules()->GetState()->history->Count(), 4);
    // One event for the page of 3 and one for the entry that made it 4; the null entry raised
    // none.
    EXPECT_EQ(w.Events(), "history history");
    // One command per order sent: the refused page 0 and page 1. The repeated request was never
    // enqueued.
    EXPECT_EQ(w.queue->enqueued, 2);
}

TEST_F(AllianceDigestTest, AHistoryCommandEndingWithoutAnswerEndsTheRequest) {
    DigestWorld w("abc");
    w.digest->RequestHistory(0);
    w.digest->RequestHistory(0);
    ASSERT_EQ(w.orders->sent.size(), 1u);
    // The command failed in transport: it is finished, and no page or refusal came.
    w.queue->commands.back()->status = OperationStatus::Finalized;
    // Here the finished operation is the only sign that the request is over, so the digest has to
    // look at its status and not just wait for a callback.
    w.digest->RequestHistory(0);
    ASSERT_EQ(w.orders->sent.size(), 2u);
    w.AnswerHistory(1, true, 2);
    EXPECT_TRUE(w.digest->HasValidHistory());
    EXPECT_EQ(w.Events(), "history");
}

// An offline digest must throw before an order is made, so both the order log and the queue stay
// empty.
TEST_F(AllianceDigestTest, OfflineEmulationSendsNoOrder) {
    DigestWorld w("abc", true);
    EXPECT_NE(MessageOf([&] {
                  w.digest->RequestHistory(0);
              }).find("You should not execute Alliance orders in offline simulation mode"),
              std::string::npos);
    EXPECT_TRUE(w.orders->sent.empty());
    EXPECT_EQ(w.queue->enqueued, 0);
    // Nothing is out, so the next request is tried (and refused) again.
    EXPECT_NE(MessageOf([&] { w.digest->RequestHistory(0); }), "");
}

TEST_F(AllianceDigestTest, AnswersForAnEarlierAllianceAreDropped) {
    DigestWorld w("abc");
    w.digest->RequestSummary();
    w.digest->RequestRoster(0);
    w.digest->RequestHistory(0);
    // The requests above were made first, so index 0 below still means those for "abc", whatever
    // is asked afterwards.
    w.digest->SetAlliance(S("xyz"), false);
    w.Events();
    w.AnswerSummary(0, "The ABC");
    w.AnswerRoster(0, {"p1"});
    w.AnswerHistory(0, true);
    // The late answers must not fill in the new alliance, even though their operations or
    // callbacks complete normally.
    EXPECT_FALSE(w.digest->HasValidSummary());
    EXPECT_FALSE(w.digest->HasValidRoster());
    EXPECT_FALSE(w.digest->HasValidHistory());
    EXPECT_FALSE(w.digest->GetRules()->GetState()->displayName);
    EXPECT_EQ(w.Events(), "");
}

// A request still out for the alliance left is no request for the new one: its answer is
// dropped, so the new alliance asks for its own and syncs fully.
TEST_F(AllianceDigestTest, ARequestOutForAnEarlierAllianceDoesNotStandInForTheNewOne) {
    DigestWorld w("abc");
    w.digest->RequestSummary();
    w.digest->RequestHistory(0);
    w.digest->RequestBastion(false);
    w.digest->SetAlliance(S("xyz"), true);
    // Summary and bastion for "abc", then the summary that SetAlliance asked for "xyz".
    ASSERT_EQ(w.requests->attributes.size(), 3u);
    EXPECT_EQ(w.requests->attributes[2].alliance, "xyz");
    ASSERT_EQ(w.orders->sent.size(), 2u);
    auto* history = dynamic_cast<OA::AllianceHistoryOrder*>(w.orders->sent[1].order.Get());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(U(history->args->allianceId), "xyz");
    // SetAlliance did not ask for the bastion, so this call sends it and brings the attribute
    // queries to four.
    w.digest->RequestBastion(false);
    auto bastions = w.requests->Asks(false);
    ASSERT_EQ(bastions.size(), 2u);
    EXPECT_EQ(bastions[1]->alliance, "xyz");
    // While the new alliance's own requests are out, no further one goes.
    w.digest->RequestSummary();
    w.digest->RequestHistory(0);
    w.digest->RequestBastion(false);
    // Two summaries and two bastions: the three calls above added nothing.
    EXPECT_EQ(w.requests->attributes.size(), 4u);
    EXPECT_EQ(w.orders->sent.size(), 2u);
    w.Events();

    // Index 0 is the summary for "abc", which comes in late and must raise no event; the "xyz"
    // summary is index 1.
    w.AnswerSummary(0, "The ABC");
    w.AnswerHistory(0, true);
    EXPECT_EQ(w.Events(), "");
    w.AnswerSummary(1, "The XYZ");
    w.AnswerHistory(1, true, 2);
    // Index 0 here belongs to "xyz", because no roster was asked for while "abc" was set.
    w.AnswerRoster(0, {"p1"});
    EXPECT_TRUE(w.digest->HasValidEverything());
    EXPECT_EQ(U(w.digest->GetRules()->GetState()->displayName), "The XYZ");
    EXPECT_EQ(w.digest->GetRules()->GetState()->history->Count(), 2);
    EXPECT_EQ(w.Events(), "summary history roster full");
}

TEST_F(AllianceDigestTest, BastionAsksTheRosterFirstWhenAllowedAndMissing) {
    DigestWorld w("abc");
    ferrox::Ref<System::Object> first = w.digest->RequestBastion(true);
    EXPECT_EQ(w.digest->RequestBastion(true).Get(), first.Get());
    // Two calls but one roster request: the second call joined the bastion query already out.
    EXPECT_EQ(w.requests->rosters.size(), 1u);
    auto asks = w.requests->Asks(false);
    ASSERT_EQ(asks.size(), 1u);
    // There is no "displayName" in this list, and that is how Asks(false) recognises the query.
    EXPECT_EQ(asks[0]->names, (std::vector<std::string>{"durables", "bastion", "funds"}));

    auto map = Q::AttributeDictionary::New();
    // The map holds objects, so the number is boxed, and as a 32-bit integer.
    map->set_Item(S("funds"), ferrox::Box(std::int32_t{420}));
    asks[0]->op->status = OperationStatus::Finalized;
    asks[0]->onResponse->Invoke(map);
    EXPECT_TRUE(w.digest->HasValidBastion());
    EXPECT_EQ(w.digest->GetRules()->GetState()->funds, 420);
    w.AnswerRoster(0, {"p1"});
    EXPECT_EQ(w.Events(), "bastion roster");

    // With a valid roster, or not allowed to, no roster request goes with it.
    w.digest->RequestBastion(true);
    w.digest->RequestBastion(false);
    // Still the one roster request from the start of the test.
    EXPECT_EQ(w.requests->rosters.size(), 1u);
}

} // namespace

} // namespace Vorn::Tarnwick::Services::Tests
