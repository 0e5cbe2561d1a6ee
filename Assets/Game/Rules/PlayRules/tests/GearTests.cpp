// Gear purchases (instant and delivered) and crafting from inventory items and agent copies.
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Gear::GearRef;
using Reference::Items::ItemRef;

// knife: 100 money and 2 HC; gun: a weapon; box: crafted from two screws and one "metal" bulk
// component; agent "tin" is a metal ingredient too; paper: from two screws only.
const char* kGear = R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5"/>
    <r refClass="GearRef" id="knife" priceSC="100" priceHC="2" purchaseDurationSec="60" statBoostAttack="4" statBoostDefence="1" gearClass="Melee"/>
    <r refClass="GearRef" id="locked" playerLevelLock="5" priceSC="0" priceHC="0"/>
    <r refClass="ItemRef" id="screw"/>
    <r refClass="ItemRef" id="plate" isIngredient="true" bulkTag="metal"/>
    <r refClass="AgentRef" id="tin" isIngredient="true" bulkTag="metal" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="ItemRef" id="box" isCraftable="true" ingredientIds="screw:2" bulkIngredientTags="metal:1" craftDuration="30"/>
    <r refClass="ItemRef" id="paper" isCraftable="true" ingredientIds="screw:2" craftLevelReq="3"/>)";

struct GearWorld : World {
    GearWorld() : World(kGear) {}
    int Held(const char* id) {
        int count = 0;
        state->inventory->TryGetValue(Get<ItemRef>(id), &count);
        return count;
    }
    void Give(const char* id, int count) { state->inventory->set_Item(Get<ItemRef>(id), count); }
};

class GearTest : public RulesTest {};

TEST_F(GearTest, BuyingPaysBothCurrenciesPerUnit) {
    GearWorld w;
    w.state->resources->set_Item(Resource::Money, 300);
    w.state->resources->set_Item(Resource::HC, 6);
    auto knife = w.Get<GearRef>("knife");
    w.rules->add_OnGearPurchased(PlayRulesTypes::GearPurchasedHandler::Bind(
        w.log, [](EventLog* l, ferrox::Ref<GearRef>, std::int32_t amount, std::int32_t money) {
            l->calls.push_back("gear");
            l->ints.push_back(amount);
            l->ints.push_back(money);
        }));
    w.log->ints.clear();
    w.rules->PurchaseGear(knife, 3, true);
    EXPECT_EQ(w.Res(Resource::Money), 0);
    EXPECT_EQ(w.Res(Resource::HC), 0);
    EXPECT_EQ(w.Held("knife"), 3);
    EXPECT_EQ(w.log->Count("hcspent:knife"), 1);
    ASSERT_GE(w.log->ints.size(), 3u);
    EXPECT_EQ(std::vector<int>(w.log->ints.end() - 3, w.log->ints.end()),
              (std::vector<int>{3, 3, 300})); // OnHcSpent with 3 units, then 3 and 300
    // Not affordable: nothing happens.
    w.rules->PurchaseGear(knife, 1, false);
    EXPECT_EQ(w.state->durables->Count(), 0);
    // A delivery: the units arrive when it ends.
    w.state->resources->set_Item(Resource::Money, 100);
    w.state->resources->set_Item(Resource::HC, 2);
    w.rules->PurchaseGear(knife, 1, false);
    ASSERT_TRUE(w.rules->GetGearDelivery(knife.Get()));
    EXPECT_EQ(w.rules->GetGearActivityRemainingSeconds(knife.Get()), 60);
    EXPECT_TRUE(w.rules->IsAnyGearCrafting());
    // It counts down with the clock.
    w.clock->AddSeconds(25);
    EXPECT_EQ(w.rules->GetGearActivityRemainingSeconds(knife.Get()), 35);
    w.clock->AddSeconds(36);
    w.rules->CheckDurables();
    EXPECT_EQ(w.Held("knife"), 4);
    EXPECT_FALSE(w.rules->IsAnyGearCrafting());
}

TEST_F(GearTest, GearQueries) {
    GearWorld w;
    EXPECT_TRUE(w.rules->GearIsLocked(w.Get<GearRef>("locked").Get()));
    EXPECT_FALSE(w.rules->GearIsLocked(w.Get<GearRef>("knife").Get()));
    EXPECT_TRUE(PlayRules::IsGearWeapon(Enums::GearClass::Melee));
    EXPECT_FALSE(PlayRules::IsGearWeapon(Enums::GearClass::Clothes));
    auto stats = PlayRules::GetGearStats(w.Get<GearRef>("knife").Get());
    EXPECT_EQ(stats->get_Item(CoreStat::Offense), 4);
    EXPECT_EQ(stats->get_Item(CoreStat::Defense), 1);
    EXPECT_EQ(PlayRules::GetGearType(w.Get<GearRef>("knife").Get()), CoreStat::Observation);
    EXPECT_EQ(PlayRules::GetGearStatus(w.Get<GearRef>("locked").Get()), GearStatus::Researched);
}

TEST_F(GearTest, RecipesTakeAgentCopiesFirstAndLeaveTheLastCopy) {
    GearWorld w;
    auto box = w.Get<ItemRef>("box");
    w.Give("screw", 1);
    EXPECT_FALSE(w.rules->HasAllCompoments(box.Get()));
    w.Give("screw", 2);
    EXPECT_FALSE(w.rules->HasAllCompoments(box.Get())); // no metal yet
    w.Give("plate", 1);
    auto tin = w.AddAgent("tin");
    auto components = w.rules->GetCraftComponents(box.Get());
    ASSERT_TRUE(components.has_value());
    ASSERT_EQ(components->size(), 3u);
    EXPECT_EQ(U((*components)[2]->id), "tin"); // the agent copy before the plate
    // A single copy counts for the recipe but not as an item, and is never consumed.
    EXPECT_EQ(w.rules->GetItemCount(w.Get<ItemRef>("tin").Get()), 0);
    EXPECT_EQ(w.rules->GetComponentCountWithBulkTag(S("metal")), 1);
    w.rules->CraftItem(box, true);
    EXPECT_EQ(w.Held("box"), 1);
    EXPECT_EQ(w.Held("screw"), 0);
    EXPECT_EQ(w.Held("plate"), 1);
    EXPECT_EQ(tin->trainingLevels->Count(), 1);
    // A timed craft: listed first while it runs.
    w.state->playerLevel = 3;
    auto paper = w.Get<ItemRef>("paper");
    EXPECT_FALSE(w.rules->IsItemLockedForCrafting(paper.Get()));
    w.Give("screw", 4);
    w.rules->CraftItem(box, false);
    EXPECT_TRUE(w.rules->IsItemCrafting(box.Get()));
    EXPECT_EQ(w.rules->GetRemainingCraftingTime(box.Get()), 30);
    auto craftable = w.rules->GetAllCraftableItems(false);
    ASSERT_EQ(craftable.size(), 2u);
    EXPECT_EQ(U(craftable[0]->id), "box");
    w.clock->AddSeconds(30);
    w.rules->CheckDurables();
    EXPECT_EQ(w.Held("box"), 2);
    EXPECT_FALSE(w.rules->IsAnyItemCrafting());
}

// Two timed crafts running: only the first of them in reference order moves to the front (not
// the one started first); the other keeps its place.
TEST_F(GearTest, OnlyTheFirstCraftingItemMovesToTheFront) {
    World w(std::string(kGear) +
            R"(<r refClass="ItemRef" id="cup" isCraftable="true" ingredientIds="screw:1"/>
            <r refClass="ItemRef" id="lid" isCraftable="true" ingredientIds="screw:1" craftDuration="40"/>
            <r refClass="ItemRef" id="tray" isCraftable="true" ingredientIds="screw:1" craftDuration="40"/>)");
    std::vector<std::string> reference;
    for (const auto& item : w.rules->GetAllCraftableItems(false))
        reference.push_back(U(item->id));
    ASSERT_EQ(reference, (std::vector<std::string>{"box", "cup", "lid", "paper", "tray"}));
    w.state->inventory->set_Item(w.Get<ItemRef>("screw"), 2);
    w.rules->CraftItem(w.Get<ItemRef>("tray"), false);
    w.rules->CraftItem(w.Get<ItemRef>("lid"), false);
    ASSERT_TRUE(w.rules->IsItemCrafting(w.Get<ItemRef>("tray").Get()));
    ASSERT_TRUE(w.rules->IsItemCrafting(w.Get<ItemRef>("lid").Get()));
    std::vector<std::string> ids;
    for (const auto& item : w.rules->GetAllCraftableItems(false))
        ids.push_back(U(item->id));
    EXPECT_EQ(ids, (std::vector<std::string>{"lid", "box", "cup", "paper", "tray"}));
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
