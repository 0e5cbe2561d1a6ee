// A hostile client on the boss-event orders over the boss world of the boss orders' tests (p1
// of alliance "abc" with a personal boss, p2 beside him): hits and arguments a client could
// forge.
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "HostileTables.h"
#include "InfusionOrdersTestSupport.h"

#include <functional>
#include <limits>

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::Order;
using SI::InfusionState;
using VR = Terms::ValidationResult;

// Builds a boss event that exists only in the order's text: nothing here puts it into the store or
// the player's lists, so an order can judge it only by the identity it claims. The creator must be
// real text, since it goes to S unchecked, while the alliance may be null.
ferrox::Ref<InfusionState> SharedState(ferrox::Ref<Reference::Infusions::InfusionRef> ref,
                                       InfusionScope scope, const char* creator,
                                       const char* alliance, std::int64_t shareTime) {
    auto state = ferrox::New<InfusionState>();
    state->eventRef = ref;
    state->scope = scope;
    state->playerId = S(creator);
    // A null alliance stays a null reference and does not pass through S. The rows with an
    // alliance scope but no alliance depend on this.
    state->allianceId = alliance ? S(alliance) : ferrox::StringRef();
    state->shareTime = shareTime;
    return state;
}

// A hostile client on the fight: a scope the terms do not define, a missing boss, a shared boss
// event the requester is not in, a class not his own, taps and power out of range. Each is
// refused (InvalidArgs) before any hit, the host does not fail, and the requester's state and
// the store are as they were.
TEST_F(InfusionOrdersTest, ForgedHitsAreRefusedAndChangeNothing) {
    BossOrdersWorld w;
    auto personal = w.CreatePersonal();
    ASSERT_TRUE(personal);
    // The boss reference comes from the running boss, so a missing reference cannot be the reason
    // for the refusal.
    auto odd = ferrox::New<SI::InfusionState>();
    odd->eventRef = personal->eventRef;
    odd->scope = static_cast<InfusionScope>(7);
    // p1 belongs to "abc", so an alliance boss of "xyz" created by "p9" at time 5 is one he has no
    // part in.
    auto stranger = SharedState(w.Boss(w.p1), InfusionScope::Alliance, "p9", "xyz", 5);
    // A class object made on the spot, not looked up in the player's reference data, so it cannot
    // be the class he has.
    auto otherClass = ferrox::New<Reference::PlayerClasses::PlayerClassRef>();
    struct Case {
        const char* name;
        ferrox::Ref<PerformInfusionOrder> order;
    };
    // The arguments are boss, class, taps, target and power. The row 1, 0, 1 on the personal boss
    // with no class is the base, and each row on that boss moves one value out of range: taps to
    // -1 or to kMaxAttempts + 1 (the first count past the limit), target to -1, power to 0 or -50.
    // Keep the other values sound when adding a row, or the refusal no longer shows which check
    // caught it.
    const Case cases[] = {
        {"a scope out of range", PerformInfusionOrder::New(odd, nullptr, 1, 0, 1)},
        {"no boss", PerformInfusionOrder::New(nullptr, nullptr, 1, 0, 1)},
        {"a shared boss the requester is not in",
         PerformInfusionOrder::New(stranger, nullptr, 1, 0, 1)},
        {"a class not the requester's", PerformInfusionOrder::New(personal, otherClass, 1, 0, 1)},
        {"negative taps", PerformInfusionOrder::New(personal, nullptr, -1, 0, 1)},
        {"more taps than an order carries",
         PerformInfusionOrder::New(personal, nullptr, PerformInfusionOrder::kMaxAttempts + 1, 0,
                                   1)},
        {"no power", PerformInfusionOrder::New(personal, nullptr, 1, 0, 0)},
        {"a negative power", PerformInfusionOrder::New(personal, nullptr, 1, 0, -50)},
        {"a negative target", PerformInfusionOrder::New(personal, nullptr, 1, -1, 1)},
    };
    // All the rows share one world, so the snapshots are taken again for each row: a change is
    // then reported under the row that made it and not under those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Game::Orders::Tests::ToJsonText(w.p1.player.state.Get());
        // The count of recorded operations is compared, not the stored values, so a write that
        // puts back the same value would still show.
        const auto stored = w.store.Operations().size();
        HostRun run;
        // MessageOf gives the text of what was thrown, and an empty text means the host came back
        // normally. The run is declared outside the lambda so that the checks below can read it.
        EXPECT_EQ(MessageOf([&] { run = w.host1.Run(c.order); }), "");
        EXPECT_FALSE(run.validated);
        // The host leaves the answer on the order itself, which is why it is read from there.
        EXPECT_EQ(c.order->Result<ValidatedResponse>()->validationResult,
                  Terms::ValidationResult::InvalidArgs);
        EXPECT_EQ(Game::Orders::Tests::ToJsonText(w.p1.player.state.Get()), before);
        EXPECT_EQ(w.store.Operations().size(), stored);
    }
}

using Make = std::function<ferrox::Ref<Order>(BossOrdersWorld&, const ferrox::Ref<InfusionState>&)>;

// The order is a factory and not a finished order because its arguments come from a world (its
// bosses, its clock, p1's running boss) and the test makes a new world for each row.
struct Case {
    const char* name;
    Make order;
    VR code;
};

// The factories outlive this call, so those that use the locals below capture them by copy with
// [=]; a capture by reference would dangle once the vector is returned.
std::vector<Case> Cases() {
    // Names the player's own boss but lets a row replace the creator, the time and the scope. The
    // alliance is always null.
    auto forged = [](const ferrox::Ref<InfusionState>& own, const char* player, std::int64_t time,
                     InfusionScope scope) {
        return SharedState(own->eventRef, scope, player, nullptr, time);
    };
    // NaN compares false with both ends of a range, so a check written as "below 0 or above 1"
    // would let it through. It needs a row apart from -0.5 and 1.5.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {"create: no boss",
         [](BossOrdersWorld&, auto&) { return CreateInfusionOrder::New(nullptr, S("p1"), 1); },
         VR::InvalidArgs},
        {"create: for another player",
         [](BossOrdersWorld& w, auto&) {
             return CreateInfusionOrder::New(w.Boss(w.p1, "plain"), S("p2"), 1);
         },
         VR::InvalidArgs},
        {"create: a negative time",
         [](BossOrdersWorld& w, auto&) {
             return CreateInfusionOrder::New(w.Boss(w.p1, "plain"), S("p1"), -1);
         },
         VR::InvalidArgs},
        {"create: a day ahead of the server",
         [](BossOrdersWorld& w, auto&) {
             // 24 * 3600 * 1000 is 86,400,000 ms, added to the world's own clock so that the row
             // stays a day ahead whatever time the world starts at.
             return CreateInfusionOrder::New(w.Boss(w.p1, "plain"), S("p1"),
                                             w.NowMS(w.p1) + 24LL * 3600 * 1000);
         },
         VR::InvalidArgs},
        {"join: no state", [](BossOrdersWorld&, auto&) { return JoinInfusionOrder::New(nullptr); },
         VR::InvalidArgs},
        {"join: a personal boss",
         [](BossOrdersWorld&, auto& own) { return JoinInfusionOrder::New(own); }, VR::InvalidArgs},
        {"join: a scope out of range",
         [=](BossOrdersWorld&, auto& own) {
             return JoinInfusionOrder::New(forged(own, "p9", 5, static_cast<InfusionScope>(7)));
         },
         VR::InvalidArgs},
        {"join: another alliance's boss",
         [](BossOrdersWorld& w, auto&) {
             return JoinInfusionOrder::New(
                 SharedState(w.Boss(w.p1), InfusionScope::Alliance, "p9", "xyz", 5));
         },
         VR::RequesterIsNotInAlliance},
        {"join: an alliance boss of no alliance",
         [](BossOrdersWorld& w, auto&) {
             // A missing alliance must count as not being the requester's, with the same code as a
             // wrong one, and not as a malformed argument.
             return JoinInfusionOrder::New(
                 SharedState(w.Boss(w.p1), InfusionScope::Alliance, "p9", nullptr, 5));
         },
         VR::RequesterIsNotInAlliance},
        {"share: no state",
         [](BossOrdersWorld&, auto&) {
             return ShareInfusionOrder::New(nullptr, InfusionScope::Public);
         },
         VR::InvalidArgs},
        {"share: a scope out of range",
         [](BossOrdersWorld&, auto& own) {
             return ShareInfusionOrder::New(own, static_cast<InfusionScope>(9));
         },
         VR::InvalidArgs},
        {"share: another player's id on one's own boss",
         [=](BossOrdersWorld&, auto& own) {
             // The scope and time are those of the running boss, so only the creator's id gives
             // the forgery away.
             return ShareInfusionOrder::New(
                 forged(own, "p2", own->shareTime, InfusionScope::Personal), InfusionScope::Public);
         },
         VR::InvalidArgs},
        {"share: another time on one's own boss",
         [=](BossOrdersWorld&, auto& own) {
             // Here the creator is right and the time is one off, which shows that the share time
             // is part of a boss event's identity and has to match exactly.
             return ShareInfusionOrder::New(
                 forged(own, "p1", own->shareTime + 1, InfusionScope::Personal),
                 InfusionScope::Alliance);
         },
         VR::InvalidArgs},
        {"log: no state",
         [](BossOrdersWorld&, auto&) {
             return RequestInfusionLogAndLeaderboardOrder::New(nullptr);
         },
         VR::InvalidArgs},
        {"log: a scope out of range",
         [=](BossOrdersWorld&, auto& own) {
             return RequestInfusionLogAndLeaderboardOrder::New(
                 forged(own, "p1", 5, static_cast<InfusionScope>(-1)));
         },
         VR::InvalidArgs},
        {"log: another alliance's boss",
         [](BossOrdersWorld& w, auto&) {
             return RequestInfusionLogAndLeaderboardOrder::New(
                 SharedState(w.Boss(w.p1), InfusionScope::Alliance, "p9", "xyz", 5));
         },
         VR::RequesterIsNotInAlliance},
        {"log: another player's personal boss",
         [=](BossOrdersWorld&, auto& own) {
             // A personal boss has no alliance to compare, so the refusal is InvalidArgs and not
             // the alliance code of the row above.
             return RequestInfusionLogAndLeaderboardOrder::New(
                 forged(own, "p2", own->shareTime, InfusionScope::Personal));
         },
         VR::InvalidArgs},
        {"dynamics: another alliance's boss",
         [](BossOrdersWorld& w, auto&) {
             return RequestInfusionDynamicsOrder::New(
                 SharedState(w.Boss(w.p1), InfusionScope::Alliance, "p9", "xyz", 5));
         },
         VR::RequesterIsNotInAlliance},
        {"dynamics: another player's personal boss",
         [=](BossOrdersWorld&, auto& own) {
             return RequestInfusionDynamicsOrder::New(
                 forged(own, "p2", own->shareTime, InfusionScope::Personal));
         },
         VR::InvalidArgs},
        {"dynamics: no state",
         [](BossOrdersWorld&, auto&) { return RequestInfusionDynamicsOrder::New(nullptr); },
         VR::InvalidArgs},
        {"reward: no state",
         [](BossOrdersWorld&, auto&) { return RewardInfusionOrder::New(nullptr); },
         VR::InvalidArgs},
        {"reward: a boss event one is not in",
         [=](BossOrdersWorld&, auto& own) {
             // The scope is Alliance with no alliance named, as in the join row, yet the code
             // expected is InvalidArgs: for a reward the question is whether the player is in the
             // event, not which alliance he is in.
             return RewardInfusionOrder::New(forged(own, "p9", 5, InfusionScope::Alliance));
         },
         VR::InvalidArgs},
        {"mail: another alliance",
         [](BossOrdersWorld& w, auto&) {
             // Progress 0.5 and 60 left are sound values, so the alliance alone decides this row
             // and the next.
             return SendShareInfusionMailOrder::New(S("xyz"), 0.5f, 60, w.Boss(w.p1));
         },
         VR::RequesterIsNotInAlliance},
        {"mail: no alliance named",
         [](BossOrdersWorld& w, auto&) {
             return SendShareInfusionMailOrder::New(nullptr, 0.5f, 60, w.Boss(w.p1));
         },
         VR::RequesterIsNotInAlliance},
        {"mail: no boss",
         [](BossOrdersWorld&, auto&) {
             return SendShareInfusionMailOrder::New(S("abc"), 0.5f, 60, nullptr);
         },
         VR::InvalidArgs},
        {"mail: a negative progress",
         [](BossOrdersWorld& w, auto&) {
             // Progress is a share of the whole, from 0 to 1; this row and the next step over
             // either end by 0.5.
             return SendShareInfusionMailOrder::New(S("abc"), -0.5f, 60, w.Boss(w.p1));
         },
         VR::InvalidArgs},
        {"mail: a progress past the whole",
         [](BossOrdersWorld& w, auto&) {
             return SendShareInfusionMailOrder::New(S("abc"), 1.5f, 60, w.Boss(w.p1));
         },
         VR::InvalidArgs},
        {"mail: a progress that is no number",
         [=](BossOrdersWorld& w, auto&) {
             return SendShareInfusionMailOrder::New(S("abc"), nan, 60, w.Boss(w.p1));
         },
         VR::InvalidArgs},
        {"mail: a negative time left",
         [](BossOrdersWorld& w, auto&) {
             return SendShareInfusionMailOrder::New(S("abc"), 0.5f, -1, w.Boss(w.p1));
         },
         VR::InvalidArgs},
    };
}

const bool kTable =
    ::Vorn::Tarnwick::Game::Orders::Tests::Hostile::AddTable("boss-event orders", [] {
        // A row does not hold its command's name, so each order is built once against a world and
        // asked for its class. Nothing is run, so one world serves all the rows.
        BossOrdersWorld w;
        auto own = w.CreatePersonal();
        // The hits have their own test and are not among Cases(), so their command is added by
        // hand. Names repeat, one for each row: the create order appears four times.
        std::vector<std::string> names{"PerformInfusionOrder"};
        for (const Case& c : Cases())
            names.push_back(c.order(w, own)->GetClass()->name);
        return names;
    });

// A hostile client on the boss-event orders: identities missing or forged, scopes out of range,
// creation times of the client's invention, rewards of boss events the player is not in, help
// mails to another alliance or with impossible values. Each is refused before anything runs,
// the host does not fail, nothing goes out but the response, and the player's state and the
// boss world are what they were.
TEST_F(InfusionOrdersTest, ForgedArgumentsAreRefusedAndChangeNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps one order's effects from reaching the next.
        BossOrdersWorld w;
        auto own = w.CreatePersonal();
        ASSERT_TRUE(own);
        // Taken after the personal boss is created, so that his creation is on both sides of the
        // comparison. The boss world is held as three counts (alliance mails, tables, pushes)
        // behind the state's JSON; a change inside an existing table would not show here.
        const std::string before =
            ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText(w.p1.player.state.Get()) + "|" +
            std::to_string(w.bosses.allianceMails.size()) + "|" +
            std::to_string(w.bosses.tables.size()) + "|" + std::to_string(w.bosses.pushes.size());
        ferrox::Ref<Order> order = c.order(w, own);
        HostRun run;
        EXPECT_EQ(MessageOf([&] { run = w.Run1(order); }), "");
        EXPECT_FALSE(run.validated);
        EXPECT_EQ(order->Result<ValidatedResponse>()->validationResult, c.code);
        // The whole list is compared, so this fails both when the refusal sends no answer and when
        // anything is sent beside it.
        EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
        // This text has to be put together in the same order and with the same separators as the
        // one before the run.
        EXPECT_EQ(::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText(w.p1.player.state.Get()) + "|" +
                      std::to_string(w.bosses.allianceMails.size()) + "|" +
                      std::to_string(w.bosses.tables.size()) + "|" +
                      std::to_string(w.bosses.pushes.size()),
                  before);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
