// Durables: passports, finishing and applying in the periodic check, speed-ups, the leaderboard
// expiry and the donation reset.
#include "Game/Model/Reference/Economy/UpsellRef.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/State/StateDates.h"
#include "RulesTestSupport.h"

#include <cstdio>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using namespace State::Activities;
using State::Durables::Abstracts::CountDurable;
using State::Durables::Abstracts::LeaderboardEvent;

class DurablesTest : public RulesTest {};

// The knife is gear and the paper a plain item, because a finished delivery treats the two
// differently.
const char* kItems = R"(<r refClass="GearRef" id="knife"/><r refClass="ItemRef" id="paper"/>
    <r refClass="UpsellRef" id="time" resource="Time" minValue="0" maxValue="3600" minHC="0" maxHC="36"/>)";

// Adds a delivery that started 60 seconds ago and ends secondsLeft from now, so its full length is
// 60 + secondsLeft: 30 gives 90 seconds. Zero or a negative value gives a delivery that is already
// finished. AddDurable sets the passport, so the returned object carries it.
ferrox::Ref<Delivery> NewDelivery(World& w, const char* item, int amount, int secondsLeft) {
    auto delivery = ferrox::New<Delivery>();
    delivery->item = w.Get<Reference::Items::ItemRef>(item);
    delivery->amount = amount;
    delivery->durableStarted = State::Dates::AddSeconds(w.clock->now, -60);
    delivery->durableToBeFinished = State::Dates::AddSeconds(w.clock->now, secondsLeft);
    w.rules->AddDurable(delivery);
    return delivery;
}

TEST_F(DurablesTest, PassportsComeFromTheCounter) {
    World w(kItems);
    // Registering takes a passport without adding a durable, so 1 is used up and the first
    // delivery gets 2.
    EXPECT_EQ(w.rules->RegisterDurable(), 1);
    auto first = NewDelivery(w, "knife", 1, 10);
    auto second = NewDelivery(w, "knife", 1, 10);
    EXPECT_EQ(first->passport, 2);
    EXPECT_EQ(second->passport, 3);
    // The counter holds the next free passport, one above the last one given out.
    EXPECT_EQ(w.state->lastPassportIndex, 4);
    auto loose = ferrox::New<CraftItem>();
    loose->passport = 77;
    // This way in keeps the durable's own passport, as needed for one that was numbered elsewhere.
    w.rules->AddUnregisteredDurable(loose);
    EXPECT_EQ(loose->passport, 77);
    EXPECT_EQ(w.state->durables->Count(), 3);
    EXPECT_EQ(w.rules->GetActivity(3).Get(), second.Get());
    EXPECT_FALSE(w.rules->GetActivity(99));
    // The type argument filters the list: of three durables the CraftItem is left out. The
    // overload with a predicate narrows the result further.
    EXPECT_EQ(w.rules->GetOngoingDurables<Delivery>().size(), 2u);
    second->amount = 5;
    auto five = w.rules->GetOngoingDurables<Delivery>([](Delivery& d) { return d.amount == 5; });
    ASSERT_EQ(five.size(), 1u);
    EXPECT_EQ(five[0].Get(), second.Get());
    // The next loyalty-cap period takes two passports and keeps the second.
    auto cap = ferrox::New<LoyaltyCapActivity>();
    cap->durableToBeFinished = w.clock->now;
    // The old period is passed in directly and was never in the list, so the one period found
    // afterwards is the new one. Passports 4 and 5 are taken, 5 is kept, and the counter ends at
    // 6.
    w.rules->HandleLoyaltyActivityDone(cap);
    auto next = w.rules->GetOngoingDurables<LoyaltyCapActivity>();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->passport, 5);
    EXPECT_EQ(next[0]->durableToBeFinished, State::Dates::AddHours(w.clock->now, 24));
    EXPECT_EQ(w.state->lastPassportIndex, 6);
}

TEST_F(DurablesTest, FinishedAndGoingAtTheEdges) {
    World w(kItems);
    // With no seconds left the delivery ends exactly now. Both ends are inclusive, so at this
    // instant it is finished and still going; code that treats the two as opposites would be wrong
    // here.
    auto delivery = NewDelivery(w, "knife", 1, 0);
    EXPECT_TRUE(w.rules->IsDurableFinished(delivery.Get()));
    EXPECT_TRUE(w.rules->IsDurableGoing(delivery.Get()));
    // The delivery started 60 seconds ago, so 61 back is one second before its start.
    w.clock->AddSeconds(-61);
    EXPECT_FALSE(w.rules->IsDurableGoing(delivery.Get()));
    // A counted durable has no such overlap: it is going below its target and finished from the
    // target on, whatever the clock says.
    auto counted = ferrox::New<CountDurable>();
    counted->countToBeFinished = 2;
    counted->countCurrent = 1;
    EXPECT_FALSE(w.rules->IsDurableFinished(counted.Get()));
    EXPECT_TRUE(w.rules->IsDurableGoing(counted.Get()));
    counted->countCurrent = 2;
    EXPECT_TRUE(w.rules->IsDurableFinished(counted.Get()));
    EXPECT_FALSE(w.rules->IsDurableGoing(counted.Get()));
    // Brings the clock back to the exact end of the delivery.
    w.clock->AddSeconds(61);
    EXPECT_EQ(w.rules->GetActivityRemainingSeconds(delivery.Get()), 0);
    w.clock->AddSeconds(5);
    // The remaining time is not cut off at zero, so a caller that displays it has to expect
    // negative values.
    EXPECT_EQ(w.rules->GetActivityRemainingSeconds(delivery.Get()), -5);
    // The duration is simply end minus start, so it needs no engine and does not change with the
    // clock.
    EXPECT_EQ(PlayRules::GetActivityDurationSeconds(delivery.Get()), 60);
}

TEST_F(DurablesTest, TwoFinishedDurablesAreRemovedBeforeEitherIsApplied) {
    World w(kItems);
    NewDelivery(w, "knife", 2, -1);
    NewDelivery(w, "paper", 4, 0);
    NewDelivery(w, "knife", 3, 0);
    // The clock moves 20 seconds below, which leaves this one 10 seconds to run; it must survive
    // the check.
    auto running = NewDelivery(w, "knife", 9, 30);
    std::vector<std::int32_t> durablesSeen;
    auto state = w.state;
    // Notes how many durables are left at each state raise, which shows what a subscriber would
    // see at that moment.
    w.log->onState = [&durablesSeen, state]() { durablesSeen.push_back(state->durables->Count()); };
    // Ten seconds of hit-point regeneration: two grants, deferred to one raise at the end.
    w.state->curStats->set_Item(CoreStat::HP, 90);
    w.clock->AddSeconds(20);
    w.rules->CheckDurables();
    EXPECT_EQ(w.Cur(CoreStat::HP), 92);
    auto knife = w.Get<Reference::Items::ItemRef>("knife");
    // Both knife deliveries are applied: 2 + 3.
    EXPECT_EQ(w.state->inventory->get_Item(knife), 5);
    EXPECT_EQ(w.state->inventory->Count(), 1); // paper is no gear: nothing added
    ASSERT_EQ(w.state->durables->Count(), 1);
    EXPECT_EQ(w.state->durables->get_Item(0).Get(), running.Get());
    // Two inventory raises reach the subscribers at once; the state raise comes once, at the
    // end; every raise already sees the finished durables gone.
    EXPECT_EQ(w.log->Count("inventory"), 2);
    EXPECT_EQ(w.log->Count("state"), 3);
    // Three durables had finished, so a 4, 3 or 2 in this list would mean that a raise went out
    // before all of them were removed. A subscriber that runs the check again from its handler
    // would then apply them twice.
    EXPECT_EQ(durablesSeen, (std::vector<std::int32_t>{1, 1, 1}));
    // Raises are held back only during the check; left switched on, the engine would go silent
    // afterwards.
    EXPECT_FALSE(w.rules->IsDeferring());
}

TEST_F(DurablesTest, SpeedUpForHardCurrency) {
    World w(kItems); // 1 HC per 100 seconds, rounded up
    auto delivery = NewDelivery(w, "knife", 1, 3000);
    // 3000 seconds cost 30 HC, so 29 is one short. The refusal takes nothing, keeps the delivery
    // and raises nothing.
    w.state->resources->set_Item(Resource::HC, 29);
    w.rules->SpeedUpDurable(delivery);
    EXPECT_EQ(w.state->durables->Count(), 1);
    EXPECT_EQ(w.Res(Resource::HC), 29);
    EXPECT_TRUE(w.log->calls.empty());
    w.state->resources->set_Item(Resource::HC, 30);
    w.rules->EnableAnalytics(true);
    w.rules->SpeedUpDurable(delivery);
    EXPECT_EQ(w.Res(Resource::HC), 0);
    EXPECT_EQ(w.state->durables->Count(), 0);
    // The end is moved to the start, which makes the durable finished whatever the clock says.
    EXPECT_EQ(delivery->durableToBeFinished, delivery->durableStarted);
    // The knife arrives within the speed-up itself; no further CheckDurables call is needed.
    EXPECT_EQ(w.state->inventory->get_Item(w.Get<Reference::Items::ItemRef>("knife")), 1);
    EXPECT_EQ(w.log->Count("hcspent:speedup|knife"), 1);
    ASSERT_FALSE(w.log->items.empty());
    // The analytics name is built from the delivered item, not from the delivery.
    EXPECT_EQ(U(w.log->items[0]->itemName), "knife_speedup");
    EXPECT_EQ(U(w.log->items[0]->itemCategory), "CONSUMABLES");
}

// The client's check resets the counts; the next period comes from the backend's state.
TEST_F(DurablesTest, AFinishedLoyaltyCapPeriodResetsTheDailyCounts) {
    World w(kItems + std::string(R"(<r refClass="FactionRef" id="red"/>)"));
    auto red = w.Get<Reference::Factions::FactionRef>("red");
    w.state->dailyLoyalties->set_Item(red, 40);
    auto cap = ferrox::New<LoyaltyCapActivity>();
    // A period of exactly 24 hours that ends now, so the check below finds it finished.
    cap->durableStarted = State::Dates::AddHours(w.clock->now, -24);
    cap->durableToBeFinished = w.clock->now;
    w.rules->AddDurable(cap);
    w.log->calls.clear();
    w.rules->CheckDurables();
    // The faction keeps its entry and only the count goes back to 0, so reading it afterwards
    // still works.
    EXPECT_EQ(w.state->dailyLoyalties->get_Item(red), 0);
    EXPECT_EQ(w.state->durables->Count(), 0);
    EXPECT_FALSE(w.rules->IsDeferring());
}

TEST_F(DurablesTest, FinishedCraftGivesTheItem) {
    World w(kItems);
    auto craft = ferrox::New<CraftItem>();
    craft->craftable = w.Get<Reference::Items::ItemRef>("paper");
    craft->durableToBeFinished = w.clock->now;
    w.rules->AddDurable(craft);
    w.rules->CheckDurables();
    // A craft gives its item whatever the kind: the paper is added here, while a delivery of paper
    // adds nothing.
    EXPECT_EQ(w.state->inventory->get_Item(w.Get<Reference::Items::ItemRef>("paper")), 1);
    EXPECT_EQ(w.state->durables->Count(), 0);
}

TEST_F(DurablesTest, LeaderboardExpiryIsRaisedOnEveryCheck) {
    World w(kItems);
    auto expired = ferrox::New<EventLog>();
    w.rules->add_OnLeaderboardTimeExpired(
        PlayRulesTypes::LeaderboardHandler::Create<&EventLog::Object>(expired));
    auto event = ferrox::New<LeaderboardEvent>();
    event->durableToBeFinished = State::Dates::AddSeconds(w.clock->now, 1);
    w.state->leaderboardEvent = event;
    w.rules->CheckDurables();
    // One second before the end nothing is raised.
    EXPECT_EQ(expired->Count("object"), 0);
    // The clock now stands exactly at the end, which already counts as expired.
    w.clock->AddSeconds(1);
    w.rules->CheckDurables();
    w.rules->CheckDurables();
    // The check does not remember that it has raised the expiry, and the event stays in the state,
    // so each further check raises it again. Handlers have to cope with repeats.
    EXPECT_EQ(expired->Count("object"), 2);
    EXPECT_EQ(w.state->leaderboardEvent.Get(), event.Get());
}

// Seconds since 1970 of a UTC date, as the system's date tool computes them.
std::int64_t EpochOf(const char* date) {
    // Asks a tool that shares no code with the engine's date functions, so an error in them can't
    // cancel itself out. The -u option keeps the machine's time zone out of the result. Free text
    // after -d is a GNU date option, so the test needs that tool.
    const std::string command = std::string("date -u -d '") + date + "' +%s";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    long long seconds = -1;
    // Without a number in the output the result is -1, which matches none of the dates used here,
    // so a missing tool shows up as a failed expectation.
    if (std::fscanf(pipe, "%lld", &seconds) != 1)
        seconds = -1;
    pclose(pipe);
    return seconds;
}

TEST_F(DurablesTest, DonationsResetPerDayOrPerHourInDebug) {
    // What counts is crossing a boundary, not the time elapsed. In debug mode one minute from
    // 10:59 to 11:00 resets, while in normal mode 13 hours within one day do not. The last row
    // sets the clock back within the same day, which must not reset either.
    const struct {
        bool debugHours;
        const char* donated;
        const char* now;
        bool reset;
    } cases[] = {
        {true, "2026-03-01 10:59:00", "2026-03-01 10:59:59", false},
        {true, "2026-03-01 10:59:00", "2026-03-01 11:00:00", true},
        {false, "2026-03-01 10:59:00", "2026-03-01 23:59:59", false},
        {false, "2026-03-01 10:59:00", "2026-03-02 00:00:00", true},
        {false, "2026-03-01 23:59:59", "2026-03-01 00:00:00", false},
    };
    // Reads the fixed "year-month-day hour:minute:second" form of the table, so new rows must keep
    // it; the result of the scan is not checked.
    const auto parse = [](const char* text) {
        int y, mo, d, h, mi, s;
        std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
        return At(y, mo, d, h, mi, s);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.donated) + " -> " + c.now);
        // The setting goes in when the world is built, so each row needs a world of its own.
        World w("", c.debugHours ? R"(debug_dontations="true")" : R"(debug_dontations="false")");
        w.state->lastTimeDonated = parse(c.donated);
        // A value other than 0, so that a reset can be told from an untouched count.
        w.state->donatedToday = 500;
        w.clock->now = parse(c.now);
        // The period numbers rest on milliseconds since 1970 as the system counts them.
        EXPECT_EQ(State::Dates::TotalMilliseconds(w.clock->now) / 1000, EpochOf(c.now));
        w.rules->UpdateDonationLimits();
        EXPECT_EQ(w.state->donatedToday, c.reset ? 0 : 500);
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
