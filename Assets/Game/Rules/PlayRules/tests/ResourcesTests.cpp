// Resources, currencies, hard-currency prices, the inventory add, the miner and regeneration.
#include "Game/Model/Reference/Economy/UpsellRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/State/Miner.h"
#include "RulesTestSupport.h"

#include <limits>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

// Checks how the play rules move resources, price them and regenerate them. The tests built on
// World start from 20 HC, 100 Money and 10 CF, act through w.rules, then compare the state with
// what the log recorded: calls holds event names in the order they were raised, and items holds
// analytics records. Regeneration and boss drain depend on elapsed time, so those tests move the
// test clock by hand before calling the rules. The cart arithmetic under them is checked on a
// State::Miner alone, with no World around it.
class ResourcesTest : public RulesTest {};

ResourceMap Map(std::initializer_list<std::pair<Resource, int>> entries) {
    auto map = Plexa::Collections::Generic::LinqDictionary<Resource, std::int32_t>::New();
    for (auto [key, value] : entries)
        map->set_Item(key, value);
    return map;
}

// Returns a builder, not a record: the info object is created when the rules call the function,
// which lets a test see whether a record was asked for. The lambda keeps the pointer and not a
// copy of the text, so pass a literal or something that outlives the call.
SourceFn Source(const char* source) {
    return [source]() {
        auto info = AnalyticSourceInfo::New();
        info->source = S(source);
        return info;
    };
}

SinkFn Sink(const char* item) {
    return [item]() {
        auto info = AnalyticSinkInfo::New();
        info->itemName = S(item);
        return info;
    };
}

// The state is floored at zero, but the event and the objective both see the full 150 requested,
// not the 100 that were owned. The exact call list also fixes the order: the soft currency event,
// then the general resource event, then the state event.
TEST_F(ResourcesTest, ConsumingMoreThanOwnedLeavesZeroAndTellsObjectives) {
    World w;
    auto objective = State::Objectives::ResourceObjectiveState::New([] {
        auto ref = ferrox::New<Reference::Objectives::ObjectiveRef>();
        ref->id = S("spend");
        ref->parameter = S("Money");
        ref->value = S("1000");
        return ref;
    }());
    // The objective must be in the list before the spend, because its progress is counted from the
    // consumption that follows.
    w.state->currentObjectives->Add(objective);
    w.rules->ConsumeResource(Resource::Money, 150, nullptr);
    EXPECT_EQ(w.Res(Resource::Money), 0);
    EXPECT_EQ(w.log->ints, std::vector<std::int32_t>{-150});
    EXPECT_EQ(objective->GetCurrentValue(), 150);
    EXPECT_EQ(w.log->calls, (std::vector<std::string>{"sc", "resources", "state"}));
}

TEST_F(ResourcesTest, GainingNothingBuildsNoRecordAndRaisesNoResourceEvent) {
    World w;
    w.rules->EnableAnalytics(true);
    w.rules->GainResource(Resource::CF, 0, Source("PVE"));
    // Analytics is on and a source is given, so an empty log here comes from the amount of 0 and
    // not from a missing setting.
    EXPECT_TRUE(w.log->calls.empty());
    w.rules->GainResource(Resource::CF, 5, Source("PVE"));
    EXPECT_EQ(w.Res(Resource::CF), 15);
    // Still one record after two gains, which shows that the gain of 0 added none.
    ASSERT_EQ(w.log->items.size(), 1u);
    EXPECT_EQ(w.log->items[0]->itemCurrency, Enums::ItemCurrency::CC);
    EXPECT_EQ(w.log->items[0]->quantity, 5);
    EXPECT_EQ(U(w.log->items[0]->source), "PVE");
    // Gains raise no state event; the unbounded sum wraps instead of overflowing.
    EXPECT_EQ(w.log->Count("state"), 0);
    w.state->resources->set_Item(Resource::CF, 2147483647);
    w.rules->GainResource(Resource::CF, 1, nullptr);
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int,
    // so negating that literal would not give an int constant.
    EXPECT_EQ(w.Res(Resource::CF), -2147483647 - 1);
}

// One map can mix directions: a positive amount is a gain described by the source, a negative one
// a consumption described by the sink, and zero is skipped. Money goes from 100 to 110 and CF from
// 10 to 5, while HC stays at 20 and leaves no record, hence two items for three entries.
TEST_F(ResourcesTest, ResourceChangesGainWithTheSourceAndConsumeWithTheSink) {
    World w;
    w.rules->EnableAnalytics(true);
    w.rules->ApplyResourceChanges(
        Map({{Resource::Money, 10}, {Resource::CF, -5}, {Resource::HC, 0}}), Source("src"),
        Sink("sink"));
    EXPECT_EQ(w.Res(Resource::Money), 110);
    EXPECT_EQ(w.Res(Resource::CF), 5);
    EXPECT_EQ(w.Res(Resource::HC), 20);
    ASSERT_EQ(w.log->items.size(), 2u);
    EXPECT_EQ(U(w.log->items[0]->source), "src");
    EXPECT_EQ(w.log->items[0]->itemCurrency, Enums::ItemCurrency::SC);
    EXPECT_EQ(U(w.log->items[1]->itemName), "sink");
    // A loss is reported as a positive quantity: the change of -5 appears as 5.
    EXPECT_EQ(w.log->items[1]->quantity, 5);
}

TEST_F(ResourcesTest, HardCurrencyGoesThroughItsOwnGrantAndConsume) {
    World w;
    // 20 + 5 - 30 gives -5. Unlike the Money case above, nothing is clamped, and each step raises
    // the hc event followed by the state event, without the general resource event.
    w.rules->GainResource(Resource::HC, 5, nullptr);
    w.rules->ConsumeResource(Resource::HC, 30, nullptr);
    EXPECT_EQ(w.Res(Resource::HC), -5); // hard currency has no floor: callers check first
    EXPECT_EQ(w.log->calls, (std::vector<std::string>{"hc", "state", "hc", "state"}));
    EXPECT_FALSE(w.rules->IsEnoughHC(1));
    EXPECT_TRUE(w.rules->IsEnoughHC(-5));
}

// The missing map lists just the resources that fall short, with the amount lacking. Money needs
// 130 and has 100, so 30 is reported; CF needs 10 and has exactly 10, so it is left out. Owning
// the exact amount counts as enough. The output argument is optional, as the later calls show.
TEST_F(ResourcesTest, EnoughResourcesReportsTheShortfall) {
    World w;
    ResourceMap missing;
    EXPECT_FALSE(
        w.rules->IsEnoughResources(Map({{Resource::Money, 130}, {Resource::CF, 10}}), &missing));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Count(), 1);
    EXPECT_EQ(missing->get_Item(Resource::Money), 30);
    EXPECT_TRUE(w.rules->IsEnoughResources(Map({{Resource::Money, 100}})));
    EXPECT_TRUE(w.rules->IsEnoughResource(Resource::CF, 10));
    EXPECT_FALSE(w.rules->IsEnoughResource(Resource::CF, 11));
}

// Null is ignored without an event. A real map is adopted as the same object, not copied, so later
// changes through either reference are seen by both.
TEST_F(ResourcesTest, SyncReplacesTheResourcesUnlessNull) {
    World w;
    auto replacement = Map({{Resource::Money, 7}});
    w.rules->SyncResources(nullptr);
    EXPECT_EQ(w.log->Count("state"), 0);
    w.rules->SyncResources(replacement);
    EXPECT_EQ(w.state->resources.Get(), replacement.Get());
    EXPECT_EQ(w.log->Count("state"), 1);
}

// Adding an item that is not yet in the inventory creates its entry, and a second add sums onto
// it: 2 + 3 = 5. Both adds raise the inventory event, but the one without a source leaves no
// analytics record.
TEST_F(ResourcesTest, InventoryAddCountsAndRaisesTheListEvent) {
    World w(R"(<r refClass="GearRef" id="knife"/>)");
    auto knife = w.Get<Reference::Items::ItemRef>("knife");
    w.rules->EnableAnalytics(true);
    w.rules->AddItemToInventory(knife, 2, Source("MB"));
    w.rules->AddItemToInventory(knife, 3, nullptr);
    EXPECT_EQ(w.state->inventory->get_Item(knife), 5);
    ASSERT_EQ(w.log->items.size(), 1u);
    EXPECT_EQ(U(w.log->items[0]->itemName), "knife");
    EXPECT_EQ(U(w.log->items[0]->itemCategory), "CONSUMABLES");
    EXPECT_EQ(w.log->Count("inventory"), 2);
}

// A location with no entry reads as 0 instead of raising, and intel gains accumulate without
// raising any logged event.
TEST_F(ResourcesTest, IntelPerLocation) {
    World w(R"(<r refClass="LocationRef" id="paris"/>)");
    auto paris = w.Get<Reference::World::LocationRef>("paris");
    EXPECT_EQ(w.rules->GetIntel(paris), 0);
    w.rules->GainIntel(paris, 2);
    w.rules->GainIntel(paris, 3);
    EXPECT_EQ(w.rules->GetIntel(paris), 5);
    EXPECT_TRUE(w.log->calls.empty());
}

// The Money brackets are listed high before low, so the lookup cannot lean on record order. The
// Intel brackets leave 101 to 200 uncovered, and the Time bracket has equal bounds, which leaves
// no slope to interpolate with.
const char* kBrackets =
    R"(<r refClass="UpsellRef" id="big" resource="Money" minValue="101" maxValue="1000" minHC="51" maxHC="200"/>
    <r refClass="UpsellRef" id="small" resource="Money" minValue="1" maxValue="100" minHC="10" maxHC="50"/>
    <r refClass="UpsellRef" id="gapLow" resource="Intel" minValue="1" maxValue="100" minHC="1" maxHC="10"/>
    <r refClass="UpsellRef" id="gapHigh" resource="Intel" minValue="201" maxValue="300" minHC="11" maxHC="20"/>
    <r refClass="UpsellRef" id="flat" resource="Time" minValue="60" maxValue="60" minHC="3" maxHC="7"/>)";

TEST_F(ResourcesTest, UpsellBracketsAndPrices) {
    World w(kBrackets);
    using Enums::UpsellType;
    // Amounts outside the covered range fall to the nearest end: 0 picks the lowest bracket and
    // 5000 the highest. Bounds are inclusive, so 100 is still in the small bracket and 101 is
    // already in the big one.
    const struct {
        UpsellType type;
        int amount;
        const char* bracket;
    } cases[] = {
        {UpsellType::Money, 50, "small"}, {UpsellType::Money, 5000, "big"},
        {UpsellType::Money, 0, "small"},  {UpsellType::Money, 100, "small"},
        {UpsellType::Money, 101, "big"},  {UpsellType::Intel, 250, "gapHigh"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U(w.rules->GetUpsellForAmount(c.type, c.amount)->id), c.bracket) << c.amount;
    // 150 lies between two Intel brackets, not beyond the ends, and such a gap raises instead of
    // picking a neighbour.
    EXPECT_EQ(MessageOf([&] { w.rules->GetUpsellForAmount(UpsellType::Intel, 150); }),
              "RuntimeException: PlayRules::GetUpsellForAmount() -> Amount: 150 doesn't fit into "
              "any upsell brackets!");
    // The base records hold no UpsellRef, so a plain World reaches the other failure, where the
    // type has no brackets at all.
    auto none = World();
    EXPECT_EQ(MessageOf([&] { none.rules->GetHCPriceForSC(10); }),
              "RuntimeException: PlayRules::GetUpsellForAmount() -> No upsells of given type found "
              "in reference!");
    // The line through (1, 10) and (100, 50), rounded up; extrapolated beyond the bracket.
    const struct {
        const char* bracket;
        int amount;
        int price;
    } prices[] = {{"small", 1, 10},   {"small", 100, 50}, {"small", 50, 30}, {"small", 0, 10},
                  {"big", 1000, 200}, {"big", 5000, 863}, {"flat", 60, 7},   {"flat", 9999, 7}};
    // For the small bracket at 50, 10 + 49 * 40/99 is 29.8, so 30. For the big one at 5000, 51 +
    // 4899 * 149/899 is 862.96, so 863. The flat bracket has no line to follow and gives its maxHC
    // of 7 for both amounts.
    for (const auto& p : prices)
        EXPECT_EQ(
            PlayRules::CalcHCPrice(w.Get<Reference::Economy::UpsellRef>(p.bracket).Get(), p.amount),
            p.price)
            << p.bracket << " " << p.amount;
    EXPECT_EQ(w.rules->GetHCPriceForSpeedup(60), 7);
}

TEST_F(ResourcesTest, ExchangeBuysSoftCurrencyWhenHardCurrencySuffices) {
    World w(kBrackets);
    // An unaffordable exchange is refused quietly: no exception, no event and no partial purchase.
    w.rules->PurchaseScForHc(50, nullptr); // 30 HC, only 20 owned
    EXPECT_EQ(w.Res(Resource::HC), 20);
    EXPECT_TRUE(w.log->calls.empty());
    w.rules->EnableAnalytics(true);
    auto purchase = AnalyticSinkInfo::New();
    purchase->itemName = S("medkit");
    purchase->itemCategory = S("REQ_PACK");
    // The price of 18 leaves 2 of the 20 HC, and Money rises from 100 to 120.
    w.rules->PurchaseScForHc(20, purchase); // ceil(20 * 40/99 + (50 - 100 * 40/99)) = 18
    EXPECT_EQ(w.Res(Resource::HC), 2);
    EXPECT_EQ(w.Res(Resource::Money), 120);
    // The order is part of the check: the HC loss, then the Money gain, then the purchase the
    // Money was meant for. That third record is named pve_required_pack, so it does not simply
    // repeat the medkit name passed in.
    ASSERT_EQ(w.log->items.size(), 3u);
    EXPECT_EQ(U(w.log->items[0]->itemName), "SC"); // the hard-currency loss, a conversion
    EXPECT_EQ(U(w.log->items[0]->itemCategory), "CURRENCY");
    EXPECT_EQ(U(w.log->items[1]->source), "HC_CONVERSION");
    EXPECT_EQ(U(w.log->items[2]->itemName), "pve_required_pack");
    EXPECT_EQ(w.log->Count("hcspent:sc_exchange"), 1);
}

// Collected answers what Mine would yield but changes nothing, which is why Mine right after it
// still finds the same unit. Mine takes out whole units and leaves the fraction, while
// StoreIntermediateResult adds the elapsed yield to the cart and leaves it there.
TEST_F(ResourcesTest, MinerCartsFractionsBetweenSteps) {
    EnsureRuntime();
    auto miner = State::Miner::New();
    const System::DateTime start = At(2026, 1, 1, 12, 0, 0);
    miner->lastMineTime = start;
    miner->cart = 0.6f;
    // 10 s at 360 per hour is 1.0: the cart reaches 1.6, one unit comes out, 0.6 stays.
    EXPECT_EQ(miner->Collected(At(2026, 1, 1, 12, 0, 10), 360), 1);
    EXPECT_EQ(miner->Mine(At(2026, 1, 1, 12, 0, 10), 360), 1);
    EXPECT_NEAR(miner->cart, 0.6f, 1e-5f);
    // Twice within the same second: nothing, and the time stays unconsumed.
    EXPECT_EQ(miner->Mine(At(2026, 1, 1, 12, 0, 10, 900), 360), 0);
    // The last mine time stays on the whole second, so the next call measures a full 20 s up to
    // 12:00:30. At 360 per hour that is 2 units, and 0.6 + 2 gives the 2.6 expected below.
    EXPECT_EQ(miner->lastMineTime, At(2026, 1, 1, 12, 0, 10));
    EXPECT_EQ(miner->Collected(At(2026, 1, 1, 12, 0, 10, 900), 360), 0);
    // Units kept in the cart.
    EXPECT_EQ(miner->StoreIntermediateResult(At(2026, 1, 1, 12, 0, 30), 360), 2);
    EXPECT_NEAR(miner->cart, 2.6f, 1e-5f);
    EXPECT_EQ(miner->lastMineTime, At(2026, 1, 1, 12, 0, 30));
}

TEST_F(ResourcesTest, RegenerationGrantsUpToTheMaximum) {
    World w("", R"(regenPeriod_HP="10" regenPeriod_EPvE="60" regenPeriod_EPvP="0")");
    w.state->curStats->set_Item(CoreStat::HP, 95);
    w.state->curStats->set_Item(CoreStat::EPvE, 10);
    // World set the miners' last mine time to the clock's start, so exactly 100 s have passed for
    // each of them.
    w.clock->AddSeconds(100);
    w.rules->RegenerateHP();        // 10 units, capped at 100
    w.rules->RegeneratePveEnergy(); // 1 unit a minute: 1 unit, 0.666 kept
    w.rules->RegeneratePvpEnergy(); // a period of 0 regenerates nothing
    EXPECT_EQ(w.Cur(CoreStat::HP), 100);
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 11);
    // 100 s at 60 s a unit is 1.667 units: one goes to the stat and the rest waits in the cart.
    EXPECT_NEAR(w.state->pveEnergyMiner->cart, 0.6667f, 1e-3f);
    EXPECT_EQ(w.Cur(CoreStat::EPvP), 20);
    w.state->alerted = true;
    EXPECT_FLOAT_EQ(w.rules->GetCurrentEAWRefillRemainingSeconds(), 1.0f);
    // 39 missing units of 60 s each, less the carried fraction.
    EXPECT_EQ(w.rules->GetEnergyRefillRemainingSeconds(CoreStat::EPvE), 2300);
    // HP is already at its maximum, so there is nothing to wait for. For EPvE above, 39 * 60 =
    // 2340 s less 0.667 * 60 = 40 s gives 2300.
    EXPECT_EQ(w.rules->GetEnergyRefillRemainingSeconds(CoreStat::HP), 0);
    EXPECT_EQ(w.rules->GetPvpEnergyRefillCost(), 10);
}

// The period in seconds per unit: a period of 0, below 0 or not finite grants nothing and keeps
// the cart's fraction, while the time still passes into the miner.
TEST_F(ResourcesTest, RegenerationPeriodsThatGrantNothingKeepTheCart) {
    struct Case {
        float period;
        std::int32_t energyAfter;
    };
    const Case cases[] = {
        {10.0f, 20}, // 360 an hour: 100 s give 10 units, the half unit stays
        {0.0f, 10},
        {-10.0f, 10},
        {std::numeric_limits<float>::infinity(), 10},
        {std::numeric_limits<float>::quiet_NaN(), 10},
    };
    for (const Case& c : cases) {
        World w;
        w.state->curStats->set_Item(CoreStat::EAW, 10);
        // Starting from half a unit makes a lost or reset fraction visible, even where no energy
        // is granted.
        w.state->awEnergyMiner->cart = 0.5f;
        w.clock->AddSeconds(100);
        w.rules->RegenerateAWEnergy(c.period);
        EXPECT_EQ(w.Cur(CoreStat::EAW), c.energyAfter) << c.period;
        EXPECT_NEAR(w.state->awEnergyMiner->cart, 0.5f, 1e-4f) << c.period;
        // The miner's time moves on for the refused periods too, so time spent under them is not
        // paid out later.
        EXPECT_EQ(w.state->awEnergyMiner->lastMineTime, w.clock->now) << c.period;
    }
}

// Without an active infusion the call leaves the miner's time where it was. The 30 s that passed
// before the boss was added therefore still count once it is active: 30 * 0.5 = 15 HP off 100.
TEST_F(ResourcesTest, BossDrainMovesTheMinerOnlyWhileBossesRun) {
    World w(R"(<r refClass="InfusionRef" id="boss" damagePerSecondAOE="0.5"/>)");
    const System::DateTime start = w.clock->now;
    w.clock->AddSeconds(30);
    w.rules->SpendHitPointsForBosses();
    EXPECT_EQ(w.state->bossParticipationHpMiner->lastMineTime, start);
    auto active = ferrox::New<State::Infusions::InfusionActiveState>();
    active->state = ferrox::New<State::Infusions::InfusionState>();
    active->state->eventRef = w.Get<Reference::Infusions::InfusionRef>("boss");
    w.state->activeInfusions->Add(active);
    w.rules->SpendHitPointsForBosses(); // all 30 seconds count: 15 HP
    EXPECT_EQ(w.Cur(CoreStat::HP), 85);
    EXPECT_EQ(w.state->bossParticipationHpMiner->lastMineTime, w.clock->now);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
