// A new player starts over the sample's catalogue the way the offline start-up does: the served
// container decodes, the reference parses it, the rules take the default game and build the
// first state. The first screen after the download is steered by the faction choice (a new
// state has no active faction), so the catalogue's factions must let the player choose one.
#include "SampleReference.h"
#include "SampleReferenceDialogs.h"

#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/State/Exclusions.h"
#include "RulesTestSupport.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

namespace Refs = Vorn::Tarnwick::Game::Model::Reference;

struct SampleStart {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<TestClock> clock;
    ferrox::Ref<Refs::Game::GameRef> game;
    ferrox::Ref<PlayRules> rules;

    SampleStart() {
        const std::vector<uint8_t> container =
            sample_content::ReferenceContainer(sample_content::ReferenceXmlText());
        ClientKit::Compression::ByteBuffer decoded;
        ClientKit::Compression::Lz4Decoder::DecodeBytes(container, decoded);
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size()));
        clock = ferrox::New<TestClock>();
        clock->now = At(2026, 3, 1, 12, 0, 0);
        game = reference->Get<Refs::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        rules = PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(game, nullptr);
    }
};

class SampleNewPlayerTest : public RulesTest {};

TEST_F(SampleNewPlayerTest, TheDefaultGameBuildsANewPlayersState) {
    SampleStart start;
    ASSERT_NE(start.game, nullptr);
    ferrox::Ref<PlayState> s = start.rules->AssignDefaultPlayState();
    ASSERT_NE(s, nullptr);

    // Every starting facility stands at its first level.
    ASSERT_NE(start.game->newgame_FCLTs, nullptr);
    ASSERT_GT(start.game->newgame_FCLTs->Count(), 0);
    ASSERT_EQ(s->facilities->Count(), start.game->newgame_FCLTs->Count());
    for (const auto& facility : *s->facilities) {
        SCOPED_TRACE(U(facility->facility->id));
        ASSERT_NE(facility->upgrade, nullptr);
        EXPECT_EQ(facility->upgrade->level, 1);
        EXPECT_EQ(U(facility->upgrade->tag), U(facility->facility->tag));
        EXPECT_FALSE(facility->isUpgrading);
        EXPECT_EQ(start.rules->GetFacilityCurLevel(facility->facility.Get()), 1);
    }

    // The presets seat the first starting agent, who leads the team.
    ASSERT_GT(start.game->team_presets_count, 0);
    ASSERT_EQ(s->teamPresets->Count(), start.game->team_presets_count);
    ASSERT_GT(s->agents->Count(), 0);
    const ferrox::Ref<AgentState> first = s->agents->get_Item(0);
    for (const auto& preset : *s->teamPresets) {
        ASSERT_EQ(preset->agentPassports->Count(), 5);
        EXPECT_EQ(preset->agentPassports->get_Item(0), first->passport);
    }
    EXPECT_EQ(U(s->teamLeaderRefId), U(first->agentRef->id));
    EXPECT_EQ(start.rules->GetActiveTeamLeader().Get(), first.Get());
    EXPECT_EQ(s->playerLevel, 1);
}

// The faction choice comes first (the game's constants name no starting faction); choosing one
// of the catalogue's factions gives the active faction that lets the start go on to the game.
TEST_F(SampleNewPlayerTest, TheFactionChoiceStepsFirstAndAnyFactionSettlesIt) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    EXPECT_EQ(start.rules->GetActiveFaction(), nullptr);
    const std::vector<ferrox::Ref<Refs::Factions::FactionRef>> factions =
        start.rules->GetFactions();
    ASSERT_FALSE(factions.empty());
    for (const auto& faction : factions) {
        SCOPED_TRACE(U(faction->id));
        SampleStart chosen;
        chosen.rules->AssignDefaultPlayState();
        ferrox::Ref<Refs::Factions::FactionRef> ownFaction =
            chosen.reference->Get<Refs::Factions::FactionRef>(faction->id);
        ASSERT_TRUE(chosen.rules->CanSetCurrentFaction());
        chosen.rules->SetCurrentFaction(ownFaction, true);
        EXPECT_EQ(chosen.rules->GetActiveFaction().Get(), ownFaction.Get());
    }
}

// The start's faction choice grants the team leader its first experience, which raises it to
// the second level (the start's level-up dialog) and leaves the player at his first; every level
// from the second asks experience (one, then 40 more each), so a dossier reads the way to the
// next level (2/41 after the start, 0/1 for an agent never sent out), never "0/0".
TEST_F(SampleNewPlayerTest, TheStartRaisesTheLeaderOnceAndEveryLaterLevelAsksExperience) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    const std::vector<ferrox::Ref<Refs::Factions::FactionRef>> factions =
        start.rules->GetFactions();
    ASSERT_FALSE(factions.empty());
    const ferrox::Ref<AgentState> leader = start.rules->GetActiveTeamLeader();
    ASSERT_NE(leader, nullptr);
    Refs::Agents::AgentRef* agent = leader->agentRef.Get();
    EXPECT_EQ(leader->xpLevel, 1);
    EXPECT_EQ(leader->xp, 0);
    const std::int32_t training = PlayRules::GetTrainingLevel(leader.Get());
    const std::int32_t cap = PlayRules::GetAgentMaxXpLevel(agent, training);
    ASSERT_EQ(cap, 5);
    const struct {
        std::int32_t level;
        std::int32_t total; // the experience the level asks in all
    } levels[] = {{1, 0}, {2, 1}, {3, 41}, {4, 81}, {5, 121}, {6, 161}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.level);
        EXPECT_EQ(start.rules->GetXPRequiredForLevel(agent, level.level), level.total);
    }
    // An agent never given experience has a way to go to its next level.
    EXPECT_EQ(start.rules->GetAgentNextLevelXP(agent, training, 1), 1);

    start.rules->SetCurrentFaction(factions.front(), true);
    EXPECT_EQ(leader->xpLevel, 2);
    EXPECT_EQ(leader->xp, 2);
    EXPECT_EQ(start.rules->GetAgentNextLevelXP(agent, training, leader->xpLevel), 41);
    EXPECT_EQ(start.rules->GetPlayerLevel(), 1);
}

// Every faction a new player may join raises his leader past the second level the same way.
TEST_F(SampleNewPlayerTest, EveryFactionsChoiceRaisesTheLeader) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    for (const auto& faction : start.rules->GetFactions()) {
        SCOPED_TRACE(U(faction->id));
        SampleStart chosen;
        chosen.rules->AssignDefaultPlayState();
        const ferrox::Ref<AgentState> leader = chosen.rules->GetActiveTeamLeader();
        ASSERT_NE(leader, nullptr);
        chosen.rules->SetCurrentFaction(
            chosen.reference->Get<Refs::Factions::FactionRef>(faction->id), true);
        EXPECT_GE(leader->xpLevel, 2);
    }
}

// Every facility with effects has a description of them: the details dialog fills its
// placeholders (a facility with effects and no description is refused by the rules).
TEST_F(SampleNewPlayerTest, EveryFacilityWithEffectsDescribesThem) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    const auto facilities = start.rules->GetAllFacilities();
    ASSERT_FALSE(facilities.empty());
    for (const auto& facility : facilities) {
        SCOPED_TRACE(U(facility->id));
        if (!facility->effects || facility->effects->Count() == 0)
            continue;
        EXPECT_NE(facility->get_effectDescription(), nullptr);
        EXPECT_NO_THROW(start.rules->GetFacilityBonusDescription(facility.Get(), 1));
    }
}

// The safe keeps money from thieves: each of its levels locks an amount, the one the money
// protection dialog weighs the player's money against once the safe is built. Without it the
// dialog read a capacity of 0 at every level.
TEST_F(SampleNewPlayerTest, EachOfTheSafesLevelsLocksMoney) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    const struct {
        const char* upgrade;
        int32_t locked;
    } levels[] = {{"facility_safe_1", 1000}, {"facility_safe_2", 2500}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.upgrade);
        auto upgrade = start.reference->Get<Refs::Facilities::FacilityUpgradeRef>(S(level.upgrade));
        ASSERT_NE(upgrade, nullptr);
        EXPECT_EQ(upgrade->lockCapacity, level.locked);
        EXPECT_EQ(upgrade->safeCapacity, level.locked);
        EXPECT_EQ(U(upgrade->tag), "ftag_safe");
    }
}

// The laboratory's recipe with components: a new player holds both lenses, so the scope's
// assembly can start; it takes them, runs for its two minutes and leaves nothing to craft again.
TEST_F(SampleNewPlayerTest, ANewPlayerHoldsTheComponentsOfTheSampleRecipe) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    auto lens = start.reference->Get<Refs::Items::ItemRef>(S("item_lens"));
    auto scope = start.reference->Get<Refs::Gear::GearRef>(S("gear_scope"));
    ASSERT_NE(lens, nullptr);
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(lens->isIngredient);
    EXPECT_TRUE(scope->isCraftable);
    EXPECT_EQ(start.rules->GetItemCount(lens.Get()), 2);
    const auto components = start.rules->GetCraftComponents(scope.Get());
    ASSERT_TRUE(components.has_value());
    EXPECT_EQ(components->size(), 2u);
    EXPECT_FALSE(start.rules->IsItemLockedForCrafting(scope.Get()));
    const auto ready = start.rules->GetAllCraftableItems(true);
    EXPECT_NE(std::find(ready.begin(), ready.end(), scope), ready.end());

    start.rules->CraftItem(scope, false);
    EXPECT_TRUE(start.rules->IsItemCrafting(scope.Get()));
    EXPECT_EQ(start.rules->GetRemainingCraftingTime(scope.Get()), 120);
    EXPECT_EQ(start.rules->GetItemCount(lens.Get()), 0);
    EXPECT_FALSE(start.rules->HasAllCompoments(scope.Get()));
}

// The rare agent box is the one a new player's gold pays: bought once, the rules take its price
// and open it at once, handing the one agent won (an agent the box holds) to their listeners.
TEST_F(SampleNewPlayerTest, ANewPlayersGoldPaysTheRareAgentBoxWhichOpensAtOnce) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    auto box = start.reference->Get<Refs::Prizes::MysteryBoxRef>(S("mbox_agents_rare"));
    ASSERT_NE(box, nullptr);
    const std::int32_t gold = start.rules->GetPlayerHC();
    const std::int32_t price = PlayRules::GetPriceForMysteryBox(box.Get(), 1);
    ASSERT_GT(price, 0);
    ASSERT_GE(gold, price);
    static std::vector<std::string> s_won;
    s_won.clear();
    auto listener = PlayRulesTypes::PackageItemsHandler::Static(
        [](::Vorn::ClientKit::Reference::EntityList<Refs::Items::PackageItemRef> opened) {
            if (opened)
                for (const auto& entry : *opened)
                    s_won.push_back(entry && entry->item ? U(entry->item->id) : "?");
        });
    start.rules->add_OnMysteryBoxOpened(listener);
    EXPECT_TRUE(start.rules->PurchaseAndUseInventoryItem(
        start.reference->Get<Refs::Items::StoreItemRef>(box->id), 1, false));
    start.rules->remove_OnMysteryBoxOpened(listener);
    EXPECT_EQ(start.rules->GetPlayerHC(), gold - price);
    ASSERT_EQ(s_won.size(), 1u);
    EXPECT_TRUE(s_won[0] == "agent_0" || s_won[0] == "agent_1") << s_won[0];
}

// A new player's first influence (a won duel, a finishing move) reaches the first influence
// rank, whose reward is paid once; every rank has one.
TEST_F(SampleNewPlayerTest, ANewPlayersFirstInfluenceReachesTheFirstRankAndPaysItsReward) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    const auto money = [&] {
        return start.rules->GetPlayerResources()->GetValue(Enums::Resource::Money, 0);
    };
    const std::int32_t before = money();
    start.rules->GrantStat(Enums::CoreStat::Influence, 5);
    EXPECT_EQ(start.rules->GetPlayState()->maxGainedInfluenceRank, 1);
    EXPECT_EQ(money(), before + 50);
    start.rules->GrantStat(Enums::CoreStat::Influence, 5);
    EXPECT_EQ(money(), before + 50);
    for (const char* rank : {"influence_rank_1", "influence_rank_2", "influence_rank_3"}) {
        auto ref = start.reference->Get<Refs::Pvp::InfluenceRankRef>(S(rank));
        ASSERT_NE(ref, nullptr) << rank;
        EXPECT_NE(ref->reward, nullptr) << rank;
    }
}

// A new player's agent has a first and a last name and a gear bonus on the game's gear, and the
// weapons tab offers the rifle, open to a new player, for more money than a new player holds
// (its buy asks for the rest).
TEST_F(SampleNewPlayerTest, ANewPlayersAgentHasNamesAndTheRifleCostsMoreMoneyThanANewPlayerHas) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    auto agents = start.rules->GetAgents();
    ASSERT_TRUE(agents && agents->Count() > 0);
    for (std::int32_t i = 0; i < agents->Count(); ++i) {
        const auto& agentRef = (*agents)[i]->agentRef;
        ASSERT_NE(agentRef, nullptr);
        EXPECT_TRUE(agentRef->firstNameId && agentRef->firstNameId->GetLength() > 0);
        EXPECT_TRUE(agentRef->lastNameId && agentRef->lastNameId->GetLength() > 0);
    }
    // The first agent's gear bonus names gear of the game (its dossier shows the gear's item).
    const auto& first = (*agents)[0]->agentRef;
    ASSERT_TRUE(first->gearEffectsRef);
    ASSERT_GT(first->gearEffectsRef->GetKeyValueList().size(), 0u);
    for (const auto& pair : first->gearEffectsRef->GetKeyValueList())
        EXPECT_NE(start.reference->Get<Refs::Gear::GearRef>(pair.Key), nullptr) << U(pair.Key);
    auto rifle = start.reference->Get<Refs::Gear::GearRef>(S(sample_content::kUnaffordableGearId));
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->gearType, Enums::GearType::Regular);
    EXPECT_TRUE(rifle->isInShop);
    EXPECT_FALSE(start.rules->GearIsLocked(rifle.Get()));
    EXPECT_EQ(rifle->priceSC, sample_content::kUnaffordableGearPrice);
    const std::int32_t money =
        start.rules->GetPlayerResources()->GetValue(Enums::Resource::Money, 0);
    EXPECT_GT(money, 0);
    EXPECT_GT(rifle->priceSC, money);
}

// The sample bundle is on sale to a new player (who has spent nothing, at level 1): it is the
// first bundle the store and the promo offer. Each of its content items has a name and a
// description (the offer panel's entries show them).
TEST_F(SampleNewPlayerTest, TheSampleBundleIsOnSaleToANewPlayer) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    const auto onSale = start.rules->GetBundlesOnSale();
    ASSERT_FALSE(onSale.empty());
    EXPECT_EQ(U(onSale.front()->id), "store_bundle_sample");
    const auto content = start.rules->GetBundleContent(onSale.front());
    ASSERT_FALSE(content.empty());
    for (const auto& entry : content) {
        ASSERT_NE(entry->item, nullptr) << U(entry->id);
        EXPECT_TRUE(entry->item->nameId && entry->item->nameId->GetLength() > 0) << U(entry->id);
        EXPECT_TRUE(entry->item->descriptionId && entry->item->descriptionId->GetLength() > 0)
            << U(entry->id);
    }
}

// A new player's store tabs have rows: the bank's three packs in their order (the same for a
// payer; the second on sale, the third carrying a bundle of three entries), the special store's
// two refills and its agent and gear offers at level 1.
TEST_F(SampleNewPlayerTest, ANewPlayerSeesTheBanksPacksAndTheSpecialStoresOffers) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    std::vector<std::string> packs;
    for (const auto& pack : start.rules->GetIAPs())
        packs.push_back(U(pack->id));
    ASSERT_EQ(packs,
              (std::vector<std::string>{"iap_pack_small", "iap_pack_sale", "iap_pack_bundle"}));
    // A payer and a whale see the same packs in the same order: a first purchase does not empty
    // the bank.
    for (const float spent : {0.99f, 1000.0f}) {
        SCOPED_TRACE(spent);
        start.rules->GetPlayState()->iapRealMoneySpent = spent;
        std::vector<std::string> paid;
        for (const auto& pack : start.rules->GetIAPs())
            paid.push_back(U(pack->id));
        EXPECT_EQ(paid, packs);
    }
    start.rules->GetPlayState()->iapRealMoneySpent = 0;
    const auto sale = start.reference->Get<Refs::Items::IAPRef>(S("iap_pack_sale"));
    EXPECT_TRUE(sale->onSale);
    EXPECT_GT(sale->saleGainHC, sale->gainHC);
    const auto bundled = start.reference->Get<Refs::Items::IAPRef>(S("iap_pack_bundle"));
    ASSERT_NE(bundled->storeItemRef, nullptr);
    const auto content = start.rules->GetBundleContent(bundled->storeItemRef);
    ASSERT_EQ(content.size(), 3u);
    for (const auto& entry : content) {
        EXPECT_NE(entry->item, nullptr) << U(entry->id);
        EXPECT_GT(entry->quantity, 0) << U(entry->id);
    }
    // The bank's bundle is not an offer of its own.
    for (const auto& offer : start.rules->GetBundlesOnSale())
        EXPECT_NE(U(offer->id), "store_bundle_bank");

    int pve = 0, pvp = 0;
    for (const auto& item : start.rules->GetStoreItems()) {
        pve += item->type == Enums::StoreItemType::PveEnergyRefill;
        pvp += item->type == Enums::StoreItemType::PvpEnergyRefill;
    }
    EXPECT_EQ(pve, 1);
    EXPECT_EQ(pvp, 1);
    const auto agent = start.rules->GetAgentUpsell();
    ASSERT_NE(agent, nullptr);
    ASSERT_NE(agent->agentRef, nullptr);
    EXPECT_LT(start.rules->GetOwnedAgentCount(agent->agentRef.Get()), agent->maxCount);
    const auto gear = start.rules->GetGearUpsell();
    ASSERT_NE(gear, nullptr);
    ASSERT_NE(gear->gearRef, nullptr);
    EXPECT_LT(start.rules->GetSpecificGearCount(gear->gearRef.Get()), gear->maxCount);
}

// A region's map opens the markers of the missions the rules list for it. A new player's
// tutorial locks every field mission but "pve_1_1": its region, Kingston, lists that one and the
// tutorial's second, "pve_1_2" (the Harbour's areas hold the first and the costly vault), under
// the lock only the first, and is the mission's own location; what it asks for is the first agent
// (owned) and one field kit a new player lacks but may buy at once (unlocked, paid with the money a
// new player holds).
TEST_F(SampleNewPlayerTest, TheFirstRegionOpensTheTutorialsFirstMissionToANewPlayer) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    auto location = start.reference->Get<Refs::World::LocationRef>(S("kingston"));
    auto harbour = start.reference->Get<Refs::World::LocationRef>(S("location_0"));
    auto mission = start.reference->Get<Refs::Pve::PveMissionRef>(S("pve_1_1"));
    ASSERT_NE(location, nullptr);
    ASSERT_NE(harbour, nullptr);
    ASSERT_NE(mission, nullptr);
    auto open = [&](Refs::World::LocationRef* at) {
        std::vector<std::string> ids;
        for (const auto& listed : start.rules->GetPveMissions(at))
            ids.push_back(U(listed->id));
        return ids;
    };
    EXPECT_EQ(open(location.Get()), (std::vector<std::string>{"pve_1_1", "pve_1_2"}));
    EXPECT_EQ(open(harbour.Get()), (std::vector<std::string>{"pve_1_1", "pve_vault"}));
    auto lock = Tutorial::Exclusions::Game_LockAllPveMissions::New();
    lock->except->Add(S("pve_1_1"));
    start.rules->AddExclusion(lock);
    EXPECT_EQ(open(location.Get()), std::vector<std::string>{"pve_1_1"});
    EXPECT_EQ(start.rules->GetMissionLocation(mission.Get()).Get(), location.Get());
    auto requirement = start.rules->GetPveMissionRequirement(mission.Get());
    std::vector<std::string> agents, gear;
    for (const auto& pair : requirement->agents->GetKeyValueList())
        agents.push_back(U(pair.Key->id) + (pair.Value ? " owned" : " missing"));
    for (const auto& pair : requirement->gears->GetKeyValueList())
        gear.push_back(U(pair.Key->id) + " x" + std::to_string(pair.Value));
    EXPECT_EQ(agents, std::vector<std::string>{"agent_0 owned"});
    EXPECT_EQ(gear, std::vector<std::string>{"gear_field_kit x1"});
    auto kit = start.reference->Get<Refs::Gear::GearRef>(S("gear_field_kit"));
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(start.rules->GetSpecificGearCount(kit.Get()), 0);
    EXPECT_FALSE(start.rules->GearIsLocked(kit.Get()));
    EXPECT_GT(start.rules->GetEffectiveGearCost(kit.Get()), 0);
    EXPECT_TRUE(start.rules->IsEnoughResource(Resource::Money,
                                              start.rules->GetEffectiveGearCost(kit.Get())));
    start.rules->PurchaseGear(kit, 1, true);
    EXPECT_EQ(start.rules->GetSpecificGearCount(kit.Get()), 1);
}

// The costly field mission's every step asks more energy than a new player holds, even when
// full: its action opens the energy refill.
TEST_F(SampleNewPlayerTest, TheCostlyMissionsStepAsksMoreEnergyThanAFullMeterHolds) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    auto mission = start.reference->Get<Refs::Pve::PveMissionRef>(S("pve_vault"));
    ASSERT_NE(mission, nullptr);
    EXPECT_TRUE(start.rules->ArePveMissionRequirementsMet(mission.Get()));
    const std::int32_t full = start.rules->GetEffectiveCoreMaxStat(CoreStat::EPvE);
    EXPECT_GT(full, 0);
    EXPECT_GT(start.rules->GetEffectivePvEEnergyCost(mission->actionCostNrj, false), full);
    // The tutorial's second mission is paid by a new player's energy.
    auto second = start.reference->Get<Refs::Pve::PveMissionRef>(S("pve_1_2"));
    ASSERT_NE(second, nullptr);
    EXPECT_LE(3 * start.rules->GetEffectivePvEEnergyCost(second->actionCostNrj, false), full);
}

// The second region's field mission raises a new player's level on its first step (the mission
// screen then opens the in-game distribution dialog) and not again on its second: once the
// tutorial is over it is open, what it asks for is owned, and one step's XP reaches the next
// level from what the faction choice left him.
TEST_F(SampleNewPlayerTest, TheSecondRegionsFieldMissionRaisesTheLevelOnItsFirstStep) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    const std::vector<ferrox::Ref<Refs::Factions::FactionRef>> factions =
        start.rules->GetFactions();
    ASSERT_FALSE(factions.empty());
    start.rules->SetCurrentFaction(factions.front(), true);
    auto location = start.reference->Get<Refs::World::LocationRef>(S("location_1"));
    auto mission = start.reference->Get<Refs::Pve::PveMissionRef>(S("pve_2_1"));
    ASSERT_NE(location, nullptr);
    ASSERT_NE(mission, nullptr);
    std::vector<std::string> listed;
    for (const auto& open : start.rules->GetPveMissions(location.Get()))
        listed.push_back(U(open->id));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "pve_2_1"), listed.end());
    EXPECT_TRUE(start.rules->ArePveMissionRequirementsMet(mission.Get()));
    const std::int32_t level = start.rules->GetPlayerLevel();
    const std::int32_t points = start.rules->GetAttributePoints();
    start.rules->StartPveMission(mission, start.rules->GetActiveTeamLeader()->passport);
    start.rules->PerformPveTap(start.rules->GetPveMissionState(mission.Get()));
    EXPECT_EQ(start.rules->GetPlayerLevel(), level + 1);
    EXPECT_GT(start.rules->GetAttributePoints(), points);
    start.rules->PerformPveTap(start.rules->GetPveMissionState(mission.Get()));
    EXPECT_EQ(start.rules->GetPlayerLevel(), level + 1);
    // The first field mission's steps pay no XP: the runs that play it keep the level.
    auto first = start.reference->Get<Refs::Pve::PveMissionRef>(S("pve_1_1"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->actionRewardRef, nullptr);
    EXPECT_EQ(first->actionRewardRef->rewardXP, 0);
}

// A new player follows the tutorial's three goals ("obj030", the first mission finished; "obj011",
// a duel won; "obj031", the facility built); the first is the only objective the tutorial's goal
// step lists, and it is not complete yet.
TEST_F(SampleNewPlayerTest, ANewPlayerFollowsTheTutorialsFirstGoal) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    auto listed = [&] {
        std::vector<std::string> ids;
        for (const auto& objective : start.rules->GetCurrentAndCompletedObjectives())
            ids.push_back(objective ? U(objective->id) : "(none)");
        return ids;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"obj011", "obj030", "obj031"}));
    auto goal = start.reference->Get<Refs::Objectives::ObjectiveRef>(S("obj030"));
    ASSERT_NE(goal, nullptr);
    EXPECT_FALSE(start.rules->IsObjectiveComplete(goal.Get()));
    EXPECT_EQ(goal->hcReward, 10);
    auto only = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    only->Add(S("obj030"));
    start.rules->AddExclusion(Tutorial::Exclusions::Game_LockAllObjectives::Create(only));
    EXPECT_EQ(listed(), std::vector<std::string>{"obj030"});
}

// The tutorial's first goal follows the first mission's run: once its three steps are played
// (the kit bought), the goal is complete and its reward may be claimed, which the tutorial's
// goal step waits for. One run gathers one of the mission's intel only, so a goal counting
// missions whose every intel is gathered would still read 0% here.
TEST_F(SampleNewPlayerTest, TheFirstMissionsRunCompletesTheTutorialsFirstGoal) {
    SampleStart start;
    start.rules->AssignDefaultPlayState();
    auto mission = start.reference->Get<Refs::Pve::PveMissionRef>(S("pve_1_1"));
    auto kit = start.reference->Get<Refs::Gear::GearRef>(S("gear_field_kit"));
    auto goal = start.reference->Get<Refs::Objectives::ObjectiveRef>(S("obj030"));
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(kit, nullptr);
    ASSERT_NE(goal, nullptr);
    start.rules->PurchaseGear(kit, 1, true);
    ASSERT_TRUE(start.rules->ArePveMissionRequirementsMet(mission.Get()));
    start.rules->StartPveMission(mission, start.rules->GetActiveTeamLeader()->passport);
    auto state = start.rules->GetPveMissionState(mission.Get());
    ASSERT_NE(state, nullptr);
    for (std::int32_t step = 0; step + 1 < mission->actionsNum; ++step) {
        start.rules->PerformPveTap(state);
        EXPECT_FALSE(start.rules->IsObjectiveComplete(goal.Get())) << "after step " << step;
        EXPECT_EQ(start.rules->GetObjectiveProgress(goal.Get()), 0.0f) << "after step " << step;
    }
    start.rules->PerformPveTap(state);
    EXPECT_EQ(state->completedTimes, 1);
    EXPECT_LT(state->intelGained, mission->maxIntelCount);
    EXPECT_TRUE(start.rules->IsObjectiveComplete(goal.Get()));
    EXPECT_EQ(start.rules->GetObjectiveProgress(goal.Get()), 1.0f);
    EXPECT_EQ(start.rules->GetCompletedNotClaimedObjectivesCount(), 1);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
