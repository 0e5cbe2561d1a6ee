// The store family: the seeded mystery-box draw against an independent pool built from the same
// Randomizer, prices by pack size, buying with hard currency or free boxes, bundles, acquiring
// items by kind and the list the store shows.
#include "Foundation/Plexa/Randomizer.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Items::StoreItemRef;
using Reference::Prizes::MysteryBoxRef;

// Boxes: "half" (baseWeight 0.5, two entries of weight 1: 400/400/200), "thirds" (three entries
// of weight 1, no empty entry: 334 x 3), "never" (baseWeight 1), "tiny" (baseWeight 0.00005),
// "none" (no entries, no base weight). Items: "gem" and "coin" plain items, "refill" a PvE
// energy refill, "pack" a bundle with two rows.
const char* kStore = R"(<r refClass="ItemRef" id="gem"/>
    <r refClass="ItemRef" id="coin"/>
    <r refClass="ItemRef" id="pearl"/>
    <r refClass="MysteryBoxRef" id="half" type="MboxGear" baseWeight="0.5" packageTag="half" keysCount="1" keysCount3="3" keysCount10="10" price_HC="5" price_HC3="12" price_HC10="30" saleprice_HC="4" saleprice_HC3="10" saleprice_HC10="25"/>
    <r refClass="PackageItemRef" id="h1" packageTag="half" itemId="gem" quantity="1" weight="1"/>
    <r refClass="PackageItemRef" id="h2" packageTag="half" itemId="coin" quantity="2" weight="1"/>
    <r refClass="MysteryBoxRef" id="thirds" type="MboxGear" baseWeight="0" packageTag="thirds" keysCount="1" keysCount3="5" keysCount10="10" price_HC="5" price_HC10="30"/>
    <r refClass="PackageItemRef" id="t1" packageTag="thirds" itemId="gem" quantity="1" weight="1"/>
    <r refClass="PackageItemRef" id="t2" packageTag="thirds" itemId="coin" quantity="1" weight="1"/>
    <r refClass="PackageItemRef" id="t3" packageTag="thirds" itemId="pearl" quantity="1" weight="1"/>
    <r refClass="MysteryBoxRef" id="never" type="MboxGear" baseWeight="1" packageTag="thirds" keysCount="1"/>
    <r refClass="MysteryBoxRef" id="tiny" type="MboxGear" baseWeight="0.00005" packageTag="half" keysCount="1"/>
    <r refClass="MysteryBoxRef" id="none" type="MboxGear" baseWeight="0" packageTag="empty" keysCount="1"/>
    <r refClass="StoreItemRef" id="refill" type="PveEnergyRefill" price_HC="3"/>
    <r refClass="StoreItemRef" id="pack" type="Bundle" tag="p" price_HC="1" inStore="false"/>
    <r refClass="StoreItemBundleRef" id="row1" tag="p" offerHC="2" offerSC="5" freeMbox="1"/>
    <r refClass="StoreItemBundleRef" id="row2" tag="p" offerCF="3"/>)";

// The 25 given as energyRefillMax lies below the full PvE energy of 50, so a refill that stops at
// its own maximum can be told from one that fills the stat.
struct StoreWorld : World {
    StoreWorld() : World(kStore, R"(energyRefillMax="25")") {}
    ferrox::Ref<MysteryBoxRef> Box(const char* id) { return Get<MysteryBoxRef>(id); }
    // Count starts at 0 and keeps that value when the lookup finds no entry, so an item never
    // owned and an entry left at 0 look the same to the tests.
    int Held(const char* id) {
        int count = 0;
        state->inventory->TryGetValue(Get<Reference::Items::ItemRef>(id), &count);
        return count;
    }
};

// The ids drawn, "-" for a voided draw.
std::string Drop(StoreWorld& w, const char* box, int keys) {
    // This is a real draw: it can move the state's seed on, so the order of Drop calls within a
    // test matters. It grants nothing to the inventory.
    auto drop = w.rules->GetMysteryBoxDrop(w.Box(box).Get(), keys);
    if (!drop)
        return "-";
    // A drop that exists but holds no entries gives an empty text, which keeps it apart from the
    // "-" of a null drop. DrawEdgeCases relies on that difference.
    std::string ids;
    for (const auto& entry : *drop)
        ids += (ids.empty() ? "" : ",") + U(entry->itemId);
    return ids;
}

// The alias gives these tests their own suite name while keeping the fixture's SetUp, which
// prepares the run time before a World is built.
class StoreTest : public RulesTest {};

TEST_F(StoreTest, DrawsFollowThePoolAndTheSeedTrace) {
    StoreWorld w;
    for (int seed = 0; seed < 40; ++seed) {
        // The seed is set anew on each pass, so a wrong step in one pass can't shift the
        // expectations of the next.
        w.state->seed = seed;
        // 400 places of gem, 400 of coin, 200 of the empty entry: a pool of 1,000.
        const int i = Plexa::Randomizer::New(seed)->GetInt(0, 999);
        // Places 0 to 399 are gem, 400 to 799 coin and 800 to 999 the empty entry. The order of
        // the entries in the pool therefore matters as much as their weights: swapping h1 and h2
        // in the records would break this line.
        const std::string expected = i < 400 ? "gem" : i < 800 ? "coin" : "-";
        EXPECT_EQ(Drop(w, "half", 1), expected) << "seed " << seed;
        EXPECT_EQ(w.state->seed, seed + 1);
        // 334 places each: a pool of 1,002.
        const int j = Plexa::Randomizer::New(seed + 1)->GetInt(0, 1001);
        const char* thirds[] = {"gem", "coin", "pearl"};
        // The seed is not reset here, so this draw uses the seed + 1 left by the first one. With j
        // from 0 to 1001 the index stays in range: 333 / 334 is 0, 334 / 334 is 1, 668 / 334 is 2
        // and so is 1001 / 334.
        EXPECT_EQ(Drop(w, "thirds", 1), thirds[j / 334]) << "seed " << seed + 1;
        EXPECT_EQ(w.state->seed, seed + 2);
    }
}

TEST_F(StoreTest, SeveralKeysOneSeedAndOneEmptyKeyVoidsTheDraw) {
    StoreWorld w;
    for (int seed = 100; seed < 130; ++seed) {
        w.state->seed = seed;
        // One generator serves all three keys, as in the rules: making a new one per key would
        // repeat the same number three times.
        auto random = Plexa::Randomizer::New(seed);
        std::string expected;
        bool voided = false;
        for (int k = 0; k < 3; ++k) {
            const int i = random->GetInt(0, 999);
            // A single place from 800 up voids the whole draw, even when the other keys hit an
            // item. The loop still goes on to the end, and the text it builds is then ignored, so
            // the "coin" written for such a place does no harm.
            voided = voided || i >= 800;
            expected += std::string(k ? "," : "") + (i < 400 ? "gem" : "coin");
        }
        EXPECT_EQ(Drop(w, "half", 3), voided ? "-" : expected) << "seed " << seed;
        // The seed moves by one per draw, not per key: after three keys from seed 100 it is 101.
        EXPECT_EQ(w.state->seed, seed + 1);
    }
}

TEST_F(StoreTest, DrawEdgeCases) {
    StoreWorld w;
    w.state->seed = 7;
    // A base weight of 1 voids the draw before any random number is needed, although the box
    // shares the filled package of "thirds".
    EXPECT_EQ(Drop(w, "never", 3), "-");
    EXPECT_EQ(w.state->seed, 7); // no seed taken
    // The base weight of 0.00005 stands against entries of weight 2 in total. The twenty draws run
    // on the seeds 7 to 26, so the result is fixed and can't fail by chance.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(Drop(w, "tiny", 2), "-");
    EXPECT_EQ(w.state->seed, 27);
    // With no keys the drop is an empty list rather than null, and the draw still uses up a seed,
    // 27 to 28.
    EXPECT_EQ(Drop(w, "half", 0), "");
    EXPECT_EQ(w.state->seed, 28);
    // Nothing of positive weight: no drop, never an index into an empty pool.
    EXPECT_EQ(Drop(w, "none", 2), "-");
    // Unlike "never", a box without entries takes its seed before giving no drop, so the two null
    // results leave different states behind.
    EXPECT_EQ(w.state->seed, 29);
}

TEST_F(StoreTest, OpeningGrantsTheDrawsAndReportsThem) {
    StoreWorld w;
    w.rules->add_OnMysteryBoxOpened(PlayRulesTypes::PackageItemsHandler::Bind(
        w.log,
        [](EventLog* l, ClientKit::Reference::EntityList<Reference::Items::PackageItemRef> list) {
            // A null list is logged as -1, so it can't be mistaken for an empty one, which logs 0.
            l->ints.push_back(list ? list->Count() : -1);
        }));
    // Anything logged so far is dropped, so that the indexes 0 and 1 below belong to the two
    // openings.
    w.log->ints.clear();
    // thirds: 3 is neither keysCount3 (5) nor keysCount10: three draws of one key each.
    w.state->seed = 0;
    // The seed ends at 3 because each of the three draws takes one. The box has no empty entry and
    // its quantities are 1, so exactly three items arrive whichever ones are drawn.
    w.rules->OpenMysteryBox(w.Box("thirds"), 3);
    EXPECT_EQ(w.state->seed, 3);
    EXPECT_EQ(w.Held("gem") + w.Held("coin") + w.Held("pearl"), 3);
    // half: 3 keys in one draw.
    w.rules->OpenMysteryBox(w.Box("half"), 3);
    EXPECT_EQ(w.state->seed, 4);
    // Two numbers for two openings: the three separate draws of "thirds" are gathered into one
    // report of 3 entries.
    ASSERT_EQ(w.log->ints.size(), 2u);
    EXPECT_EQ(w.log->ints[0], 3);
    // The draw of "half" runs on seed 3 and its outcome is not traced here. Either all three keys
    // give an item or the draw is voided, and a voided draw is reported as an empty list, hence 0
    // and not -1. A count of 1 or 2 would mean a partly voided draw.
    EXPECT_TRUE(w.log->ints[1] == 0 || w.log->ints[1] == 3);
}

TEST_F(StoreTest, PricesByPackSize) {
    StoreWorld w;
    // A count equal to a pack size takes that pack's price, so three of "half" cost 12, or 10 on
    // sale. Any other count is charged at the ten-pack price per box: 4 x 30 is 120. For "thirds"
    // a count of 3 is no pack size, as its middle pack holds 5, which gives 3 x 30 = 90.
    const struct {
        const char* box;
        int count;
        bool sale;
        int price;
    } cases[] = {
        {"half", 1, false, 5},   {"half", 3, false, 12}, {"half", 10, false, 30},
        {"half", 4, false, 120}, {"half", 3, true, 10},  {"thirds", 3, false, 90},
        {"thirds", 1, false, 5},
    };
    for (const auto& c : cases) {
        auto box = w.Box(c.box);
        box->isOnSale = c.sale;
        EXPECT_EQ(PlayRules::GetPriceForMysteryBox(box.Get(), c.count), c.price)
            << c.box << " x" << c.count;
        // The flag sits on the reference entity, which the cases of the same box share, so it is
        // put back before the next case reads a price.
        box->isOnSale = false;
    }
}

TEST_F(StoreTest, BuyingWithHardCurrencyOrFreeBoxes) {
    StoreWorld w; // HC 20
    auto refill = w.Get<StoreItemRef>("refill");
    // The energy is emptied first, since a refill of a full stat would show no change.
    w.state->curStats->set_Item(CoreStat::EPvE, 0);
    EXPECT_TRUE(w.rules->PurchaseAndUseInventoryItem(refill, 2, true));
    // Two refills at 3 HC take 6 from 20. The energy below ends at 25, the refill maximum,
    // although two units were used.
    EXPECT_EQ(w.Res(Resource::HC), 14);
    EXPECT_EQ(w.Cur(CoreStat::EPvE), 25);
    w.state->freeMboxCount = 2;
    EXPECT_TRUE(w.rules->PurchaseAndUseInventoryItem(w.Box("half"), 1, true));
    // The free box pays in full: the hard currency stays at 14.
    EXPECT_EQ(w.state->freeMboxCount, 1);
    EXPECT_EQ(w.Res(Resource::HC), 14);
    // Too few free boxes: paid instead (3-pack, 12 HC).
    EXPECT_TRUE(w.rules->PurchaseAndUseInventoryItem(w.Box("half"), 3, true));
    EXPECT_EQ(w.state->freeMboxCount, 1);
    EXPECT_EQ(w.Res(Resource::HC), 2);
    // One free box is still left, but with false as the last argument it isn't used. The price of
    // 5 HC then exceeds the 2 HC held, so the purchase is refused and nothing is taken.
    EXPECT_FALSE(w.rules->PurchaseAndUseInventoryItem(w.Box("half"), 1, false));
    EXPECT_EQ(w.Res(Resource::HC), 2);
    w.rules->ConsumeFreeMbox(5);
    // Consuming 5 with only 1 left stops at 0 instead of going negative.
    EXPECT_EQ(w.rules->GetFreeMboxCount(), 0);
}

TEST_F(StoreTest, BundlesGrantEachRowPerUseAndCountTheirUses) {
    StoreWorld w;
    auto pack = w.Get<StoreItemRef>("pack");
    w.rules->AddItemToInventory(pack, nullptr);
    w.rules->AddItemToInventory(pack, nullptr);
    // The pack has inStore="false", so it is listed here because units of it are owned, and it
    // comes after the other items.
    EXPECT_EQ(w.rules->GetStoreItems().back().Get(), pack.Get());
    w.rules->UseStoreItem(pack);
    w.rules->UseStoreItem(pack);
    EXPECT_EQ(w.state->buyingCount->get_Item(pack), 2);
    // Two uses grant both rows twice: 20 + 2 x 2 HC, 100 + 2 x 5 Money, 10 + 2 x 3 CF and 2 x 1
    // free boxes. The pack's own price of 1 HC is not charged on use.
    EXPECT_EQ(w.Res(Resource::HC), 24);
    EXPECT_EQ(w.Res(Resource::Money), 110);
    EXPECT_EQ(w.Res(Resource::CF), 16);
    EXPECT_EQ(w.state->freeMboxCount, 2);
    EXPECT_EQ(w.Held("pack"), 0);
    // The last unit used: the entry stays with 0 and the store no longer lists the item.
    for (const auto& item : w.rules->GetStoreItems())
        EXPECT_NE(item.Get(), pack.Get());
}

TEST_F(StoreTest, AcquiringABoxGrantsTheWholePackageWithoutADraw) {
    StoreWorld w;
    w.state->seed = 5;
    // Acquiring skips chance: each entry is granted at its quantity times the amount, so gem gives
    // 1 x 2 and coin 2 x 2. The seed staying at 5 shows that no draw took place.
    w.rules->AcquireItem(w.Get<Reference::Items::ItemRef>("half"), 2, nullptr);
    EXPECT_EQ(w.Held("gem"), 2);
    EXPECT_EQ(w.Held("coin"), 4);
    EXPECT_EQ(w.state->seed, 5);
}

// One entity of each kind the analytics categories tell apart.
const char* kKinds = R"(<r refClass="InfusionRef" id="inf" eventType="Boss" stageIds="s1"/>
    <r refClass="FacilityUpgradeRef" id="fac1" tag="fac" level="1"/>
    <r refClass="GearRef" id="gear" gearClass="Melee" gearType="Regular"/>
    <r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7"/>
    <r refClass="AgentRef" id="agent" tDelta_O="1:1,2:2" tDelta_D="1:1,2:2"/>
    <r refClass="PrizeRef" id="prize"/>
    <r refClass="RewardRef" id="reward"/>
    <r refClass="StoreItemRef" id="sBundle" type="Bundle"/>
    <r refClass="StoreItemRef" id="sBank" type="Bank"/>
    <r refClass="StoreItemRef" id="sMoney" type="MoneyRefill"/>
    <r refClass="StoreItemRef" id="sMboxGear" type="MboxGear"/>
    <r refClass="StoreItemRef" id="sMboxAgent" type="MboxAgent"/>
    <r refClass="StoreItemRef" id="sGear" type="Gear"/>
    <r refClass="StoreItemRef" id="sPvp" type="PvpEnergyRefill"/>
    <r refClass="StoreItemRef" id="sNone" type="Undefined"/>
    <r refClass="AgentUpsellRef" id="aUp" agentId="agent" minLevel="1" maxLevel="5"/>
    <r refClass="AgentUpsellRef" id="aUp2" agentId="agent" minLevel="5" maxLevel="9"/>
    <r refClass="GearUpsellRef" id="gUp" gearId="gear" minLevel="3" maxLevel="3"/>
    <r refClass="RecombinatorRef" id="evo"/>)";

TEST_F(StoreTest, EveryKindOfEntityHasItsAnalyticsCategory) {
    // Both record sets are needed, because the table also asks for "half", "refill", "gem" and
    // "h1" from the store records.
    World w(std::string(kStore) + kKinds, R"(energyRefillMax="25")");
    const struct {
        const char* id;
        const char* category; // null: none
    } cases[] = {
        {"inf", "BOSS"},          {"fac1", "FACILITY"},
        {"gear", "CONSUMABLES"},  {"agent", "AGENT"},
        {"half", "MB"},           {"prize", "REWARD"},
        {"reward", "REWARD"},     {"sBundle", "PACK"},
        {"sBank", "CURRENCY"},    {"sMoney", "CURRENCY"},
        {"sMboxGear", "MB"},      {"sMboxAgent", "MB"},
        {"sGear", "CONSUMABLES"}, {"refill", "CONSUMABLES"},
        {"sPvp", "CONSUMABLES"},  {"sNone", nullptr},
        {"aUp", "CONSUMABLES"},   {"evo", "CONSUMABLES"},
        {"gUp", nullptr},         {"gem", nullptr},
        {"h1", nullptr},
    };
    for (const auto& c : cases) {
        auto entity = w.Get<ClientKit::Reference::EntityRef>(c.id);
        // Stops at an id that didn't load, which could otherwise pass for an entity without a
        // category.
        ASSERT_TRUE(entity) << c.id;
        const ferrox::StringRef category = w.rules->GetEntityCategory(entity.Get());
        if (c.category)
            EXPECT_EQ(U(category), c.category) << c.id;
        else
            EXPECT_FALSE(category) << c.id << " gives " << U(category);
    }
}

TEST_F(StoreTest, TheUpsellIsTheFirstWhoseLevelsHoldThePlayerBothBoundsIncluded) {
    World w(std::string(kStore) + kKinds, R"(energyRefillMax="25")");
    // The levels test the edges of the ranges 1 to 5 and 5 to 9. Level 5 lies in both and the
    // earlier record wins, so "aUp2" starts to show at 6. The gear upsell covers the single level
    // 3.
    const struct {
        int level;
        const char* agent; // null: none
        const char* gear;
    } cases[] = {
        {0, nullptr, nullptr}, {1, "aUp", nullptr},  {3, "aUp", "gUp"},      {5, "aUp", nullptr},
        {6, "aUp2", nullptr},  {9, "aUp2", nullptr}, {10, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        w.state->playerLevel = c.level;
        auto agent = w.rules->GetAgentUpsell();
        auto gear = w.rules->GetGearUpsell();
        // Both sides turn "none" into "-", so a missing upsell is compared as text and no null is
        // read.
        EXPECT_EQ(agent ? U(agent->id) : "-", c.agent ? c.agent : "-") << c.level;
        EXPECT_EQ(gear ? U(gear->id) : "-", c.gear ? c.gear : "-") << c.level;
        auto forStore = w.rules->GetAgentForStore();
        // Both agent upsells name the same agent, so the store agent is "agent" exactly when an
        // upsell applies.
        EXPECT_EQ(forStore ? U(forStore->id) : "-", c.agent ? "agent" : "-") << c.level;
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

// Agents, training, XP, boxes, bundles and heals scripted on a fresh world: the same script
// twice gives the same state text, byte for byte (all draws come from the state's seed).
std::string Scripted() {
    const std::string records =
        std::string(kStore) +
        R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7"/>
    <r refClass="AgentLevelRef" id="l2" xpLevel="2" xp="100"/>
    <r refClass="AgentLevelRef" id="l3" xpLevel="3" xp="100"/>
    <r refClass="AgentRef" id="a" cost_MON="10" tDelta_O="1:1,2:2" tDelta_D="1:1,2:2" rate_OFF="1" rate_DEF="1"/>)";
    World w(records, R"(energyRefillMax="25")");
    // Fixes the start of every draw below; the random results depend on this value and on the
    // order of the steps.
    w.state->seed = 1234;
    w.state->resources->set_Item(Resource::Money, 1000);
    // Ample for the script: the five box purchases cost three times 5 and twice 12, 39 HC
    // together.
    w.state->resources->set_Item(Resource::HC, 500);
    w.rules->PurchaseAgent(S("a"));
    w.rules->PurchaseAgent(S("a"));
    auto agent = w.rules->GetAgentState(S("a"));
    // The agent is seated before training and XP, and its passport identifies it in the steps that
    // follow.
    w.Seat(0, agent->passport);
    w.rules->TrainAgent(agent->passport, 1);
    w.rules->GrantAgentXP(agent->passport, 250);
    for (int i = 0; i < 5; ++i)
        w.rules->PurchaseAndUseInventoryItem(w.Get<MysteryBoxRef>("half"), i % 2 ? 3 : 1, false);
    // 4 matches no pack size of "thirds", so the keys are drawn one by one and the seed moves
    // further than it would for one draw.
    w.rules->OpenMysteryBox(w.Get<MysteryBoxRef>("thirds"), 4);
    auto pack = w.Get<StoreItemRef>("pack");
    w.rules->AddItemToInventory(pack, nullptr);
    w.rules->UseStoreItem(pack);
    w.rules->IncapacitateAgent(agent);
    // Time comes from the test's clock, so exactly 20 seconds pass between the injury and the heal
    // in both runs. Real time here would make the two texts differ.
    w.clock->AddSeconds(20);
    w.rules->PurchaseAgentHeal(agent->passport);
    return ToJson(w.state);
}

TEST_F(StoreTest, ScriptedSequenceGivesTheSameStateTwice) {
    const std::string first = Scripted();
    // Each call builds its own World, so an equal text can't come from state carried over from the
    // first run.
    EXPECT_EQ(Scripted(), first);
    // Guards against two texts that are equal only because nothing was written.
    EXPECT_NE(first.find("\"seed\":"), std::string::npos);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
