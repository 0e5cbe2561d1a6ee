#include "SampleReference.h"
#include "SampleArtNames.h"
#include "SampleReferenceBosses.h"
#include "SampleReferenceDialogs.h"
#include "SampleReferenceLeaderboards.h"
#include "SampleReferencePve.h"
#include "SampleReferencePvp.h"

#include "ClientKit/Compression/Lz4Encoder.h"
#include "GeneratedReference.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>

namespace sample_content {

namespace {
// The generated game names its new-game facilities but the document carries no upgrades and no
// team presets; a new player's state needs both (the first upgrade of every starting facility,
// at least one preset to seat the team leader in). A new player also holds the components of
// the laboratory's one real recipe, so that its assembly can start.
constexpr const char* kDefaultGameId = "id=\"default\"";
// An energy refill tops up at most the smaller meter (duel energy holds 50), founding an
// alliance costs a little gold that a new player has, and a nickname is 3 to 16 long (without
// the bounds every name would be refused).
constexpr const char* kNewPlayerGame = " team_presets_count=\"3\" newgame_ITEM=\"item_lens:2\" "
                                       "energyRefillMax=\"50\" alliance_creation_cost=\"10\" "
                                       "minNicknameLength=\"3\" maxNicknameLength=\"16\"";
// Objectives a player can follow: reaching levels 2 to 5, each paying gold.
constexpr const char* kPlayerObjectives =
    "<playerObjectives><records>\n"
    "<r refClass=\"ObjectiveRef\" id=\"objective_level_2\" nameId=\"IDS_OBJECTIVE_LEVEL\" "
    "objectiveType=\"Player\" value=\"2\" hcReward=\"20\"/>\n"
    "<r refClass=\"ObjectiveRef\" id=\"objective_level_3\" nameId=\"IDS_OBJECTIVE_LEVEL\" "
    "objectiveType=\"Player\" value=\"3\" hcReward=\"30\"/>\n"
    "<r refClass=\"ObjectiveRef\" id=\"objective_level_4\" nameId=\"IDS_OBJECTIVE_LEVEL\" "
    "objectiveType=\"Player\" value=\"4\" hcReward=\"40\"/>\n"
    "<r refClass=\"ObjectiveRef\" id=\"objective_level_5\" nameId=\"IDS_OBJECTIVE_LEVEL\" "
    "objectiveType=\"Player\" value=\"5\" hcReward=\"50\"/>\n"
    "</records></playerObjectives>\n";
// The counter-class bonus the bosses' rules read by its id: a boss whose class the player's
// counters hits ten per cent harder.
constexpr const char* kCounterClassEffect =
    "<counterClassEffects><records>\n"
    "<r refClass=\"EffectTargetRef\" id=\"target_counter_class\" "
    "target=\"CounterClassBonusOffence\" supportedDomainsIds=\"None,PvE,PvP,Boss,AW,Agent,Gear,"
    "Facilities,Leaderboard,TeamSlot,PlayerClasses\"/>\n"
    "<r refClass=\"EffectRef\" id=\"counter_class\" target=\"CounterClassBonusOffence\" "
    "operation=\"DeltaPercent\" impact=\"Persistent\" domainsIds=\"Boss\" stacked=\"true\" "
    "values=\"1:10\" name=\"IDS_EFFECT_COUNTER_CLASS\" icon=\"fx_icon\"/>\n"
    "</records></counterClassEffects>\n";
constexpr const char* kFacilityUpgrades =
    "<facilityUpgrades><records>\n"
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_0_1\" tag=\"ftag_0\" level=\"1\" "
    "incomePerHour=\"60\"/>\n"
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_0_2\" tag=\"ftag_0\" level=\"2\" "
    "upgCost=\"100\" upgTime=\"60\" upgReqPlayerLevel=\"2\" incomePerHour=\"120\"/>\n"
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_1_1\" tag=\"ftag_1\" level=\"1\" "
    "incomePerHour=\"60\"/>\n"
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_1_2\" tag=\"ftag_1\" level=\"2\" "
    "upgCost=\"100\" upgTime=\"60\" upgReqFacilityLevelId=\"facility_0\" "
    "upgReqFacilityLevel=\"2\" incomePerHour=\"120\"/>\n"
    // The safe's levels: what the facility screens show (safeCapacity) and the money the safe
    // keeps from thieves, which the money protection dialog weighs the player's money against
    // (lockCapacity).
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_safe_1\" tag=\"ftag_safe\" level=\"1\" "
    "upgCost=\"150\" safeCapacity=\"1000\" lockCapacity=\"1000\"/>\n"
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_safe_2\" tag=\"ftag_safe\" level=\"2\" "
    "upgCost=\"200\" upgTime=\"120\" safeCapacity=\"2500\" "
    "lockCapacity=\"2500\"/>\n"
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_bonus_1\" tag=\"ftag_bonus\" "
    "level=\"1\" upgCost=\"300\" upgTime=\"60\" upgReqPlayerLevel=\"3\"/>\n"
    // The tutorial's facility: a new player lacks it and builds its first level for part of
    // his money in a few seconds.
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_universal_1\" tag=\"ftag_universal\" "
    "level=\"1\" upgCost=\"100\" upgTime=\"5\" incomePerHour=\"90\"/>\n"
    "<r refClass=\"FacilityUpgradeRef\" id=\"facility_universal_2\" tag=\"ftag_universal\" "
    "level=\"2\" upgCost=\"300\" upgTime=\"120\" upgReqPlayerLevel=\"3\" "
    "incomePerHour=\"180\"/>\n"
    "</records></facilityUpgrades>\n"
    // Facilities of the two kinds the generated ones (income) are not, a safe and a bonus, and
    // the tutorial's income facility.
    "<facilitiesMore><records>\n"
    "<r refClass=\"FacilityRef\" id=\"facility_safe\" nameId=\"IDS_FACILITY_SAFE\" "
    "facilityType=\"Safe\" tag=\"ftag_safe\" effectIds=\"effect_1\"/>\n"
    "<r refClass=\"FacilityRef\" id=\"facility_bonus\" nameId=\"IDS_FACILITY_BONUS\" "
    "facilityType=\"Bonus\" tag=\"ftag_bonus\" effectIds=\"effect_0\"/>\n"
    "<r refClass=\"FacilityRef\" id=\"facility_universal\" nameId=\"IDS_FACILITY_UNIVERSAL\" "
    "facilityType=\"Income\" tag=\"ftag_universal\" effectIds=\"effect_0\"/>\n"
    "</records></facilitiesMore>\n"
    "<teamSlotsMore><records>\n"
    "<r refClass=\"TeamSlotRef\" id=\"team_slot_4\" slot=\"Slot4\" bonusType=\"OffenseDefense\" "
    "bonusValue=\"4\" unlockType=\"PlayerLevel\" unlockValue=\"10\" "
    "unlockDescriptionId=\"IDS_UNLOCK\"/>\n"
    "<r refClass=\"TeamSlotRef\" id=\"team_slot_5\" slot=\"Slot5\" bonusType=\"OffenseDefense\" "
    "bonusValue=\"5\" unlockType=\"PlayerLevel\" unlockValue=\"20\" "
    "unlockDescriptionId=\"IDS_UNLOCK\"/>\n"
    "</records></teamSlotsMore>\n"
    // The four factions a new player chooses among, under the ids the client knows them by.
    "<factionsMore><records>\n"
    "<r refClass=\"FactionRef\" id=\"faction_love\" nameId=\"IDS_FACTION_LOVE\" "
    "agentId=\"agent_0\" rewardIds=\"1:reward_0,2:reward_1\" modIds=\"effect_0\" "
    "increaseStat=\"Offense\" increaseStatValue=\"3\" "
    "smallIcon=\"faction_love_small\" bigIcon=\"love\"/>\n"
    "<r refClass=\"FactionRef\" id=\"faction_duty\" nameId=\"IDS_FACTION_DUTY\" "
    "agentId=\"agent_1\" rewardIds=\"1:reward_0,2:reward_1\" modIds=\"effect_1\" "
    "increaseStat=\"Defense\" increaseStatValue=\"3\" "
    "smallIcon=\"faction_duty_small\" bigIcon=\"duty\"/>\n"
    "<r refClass=\"FactionRef\" id=\"faction_tech\" nameId=\"IDS_FACTION_TECH\" "
    "agentId=\"agent_2\" rewardIds=\"1:reward_0,2:reward_1\" modIds=\"effect_2\" "
    "increaseStat=\"Offense\" increaseStatValue=\"3\" "
    "smallIcon=\"faction_tech_small\" bigIcon=\"tech\"/>\n"
    "<r refClass=\"FactionRef\" id=\"faction_death\" nameId=\"IDS_FACTION_DEATH\" "
    "agentId=\"agent_0\" rewardIds=\"1:reward_0,2:reward_1\" modIds=\"effect_0\" "
    "increaseStat=\"Defense\" increaseStatValue=\"3\" "
    "smallIcon=\"faction_death_small\" bigIcon=\"death\"/>\n"
    "</records></factionsMore>\n"
    // What joining any faction pays besides its loyalty rewards (see JoinFactionsWithXp).
    "<factionRewards><records>\n"
    "<r refClass=\"RewardRef\" id=\"reward_faction_join\" rewardXP=\"1\"/>\n"
    "</records></factionRewards>\n"
    // The influence ranks, each with its name and the reward a player gets once on reaching it
    // (a new player has none of it: the first rank starts at 0, and his first influence reaches
    // it).
    "<influenceRanksMore><records>\n"
    "<r refClass=\"InfluenceRankRef\" id=\"influence_rank_1\" nameId=\"IDS_INFLUENCE_RANK_1\" "
    "rank=\"1\" influence=\"0\" rewardId=\"reward_influence_rank_1\"/>\n"
    "<r refClass=\"InfluenceRankRef\" id=\"influence_rank_2\" nameId=\"IDS_INFLUENCE_RANK_2\" "
    "rank=\"2\" influence=\"100\" rewardId=\"reward_influence_rank_2\"/>\n"
    "<r refClass=\"InfluenceRankRef\" id=\"influence_rank_3\" nameId=\"IDS_INFLUENCE_RANK_3\" "
    "rank=\"3\" influence=\"500\" rewardId=\"reward_influence_rank_3\"/>\n"
    "</records></influenceRanksMore>\n"
    "<influenceRankRewards><records>\n"
    "<r refClass=\"RewardRef\" id=\"reward_influence_rank_1\" rewardMON=\"50\"/>\n"
    "<r refClass=\"RewardRef\" id=\"reward_influence_rank_2\" rewardHC=\"5\"/>\n"
    "<r refClass=\"RewardRef\" id=\"reward_influence_rank_3\" rewardHC=\"10\"/>\n"
    "</records></influenceRankRewards>\n"
    // Two agent boxes for the mystery-box dialogs: an epic one on sale whose agents come in
    // three rarities (weights 70/20/10; the epic one shown first), and a rare one at full price
    // that a new player's gold pays, so that a first purchase opens a box.
    "<boxesMore><records>\n"
    "<r refClass=\"MysteryBoxRef\" id=\"mbox_agents\" nameId=\"IDS_MBOX_AGENTS\" "
    "descriptionId=\"IDS_MBOX_AGENTS_DESC\" type=\"MboxAgent\" rarity=\"Epic\" "
    "packageTag=\"pkg_agents\" keysCount=\"1\" keysCount3=\"3\" keysCount10=\"10\" "
    "hasPack10=\"true\" price_HC=\"100\" price_HC3=\"270\" price_HC10=\"850\" "
    "isOnSale=\"true\" saleTextId=\"IDS_MBOX_SALE\" saleprice_HC=\"80\" "
    "saleprice_HC3=\"220\" saleprice_HC10=\"700\"/>\n"
    "<r refClass=\"MysteryBoxRef\" id=\"mbox_agents_rare\" nameId=\"IDS_MBOX_AGENTS_RARE\" "
    "descriptionId=\"IDS_MBOX_AGENTS_RARE_DESC\" type=\"MboxAgent\" rarity=\"Rare\" "
    "packageTag=\"pkg_agents_rare\" keysCount=\"1\" "
    "keysCount3=\"3\" keysCount10=\"10\" hasPack10=\"true\" price_HC=\"20\" "
    "price_HC3=\"55\" price_HC10=\"170\"/>\n"
    "</records></boxesMore>\n"
    "<packagesMore><records>\n"
    "<r refClass=\"PackageItemRef\" id=\"pkg_agents_1\" packageTag=\"pkg_agents\" "
    "itemId=\"agent_0\" quantity=\"1\" weight=\"70\" rarity=\"Common\" displayOrder=\"2\"/>\n"
    "<r refClass=\"PackageItemRef\" id=\"pkg_agents_2\" packageTag=\"pkg_agents\" "
    "itemId=\"agent_1\" quantity=\"1\" weight=\"20\" rarity=\"Rare\" displayOrder=\"3\"/>\n"
    "<r refClass=\"PackageItemRef\" id=\"pkg_agents_3\" packageTag=\"pkg_agents\" "
    "itemId=\"agent_2\" quantity=\"1\" weight=\"10\" rarity=\"Epic\" displayOrder=\"1\"/>\n"
    "<r refClass=\"PackageItemRef\" id=\"pkg_agents_rare_1\" packageTag=\"pkg_agents_rare\" "
    "itemId=\"agent_0\" quantity=\"1\" weight=\"50\" rarity=\"Common\" displayOrder=\"1\"/>\n"
    "<r refClass=\"PackageItemRef\" id=\"pkg_agents_rare_2\" packageTag=\"pkg_agents_rare\" "
    "itemId=\"agent_1\" quantity=\"1\" weight=\"50\" rarity=\"Rare\" displayOrder=\"2\"/>\n"
    "</records></packagesMore>\n"
    // A bundle that gives every kind of gain the catalogue has records for: an agent, gear,
    // refills, gold, money, faction points and a free box (it has no evolution records), offered
    // to players who have spent nothing, from level 1 to 50, for two days (its duration is in
    // hours) from the first time the events store shows it.
    "<bundlesMore><records>\n"
    "<r refClass=\"StoreItemBundleRef\" id=\"bundle_sample\" tag=\"bundle_sample\" "
    "nameId=\"IDS_BUNDLE_SAMPLE\" "
    "descriptionId=\"IDS_BUNDLE_SAMPLE_DESC\" itemId=\"item_0\" quantity=\"1\" "
    "priceHC=\"150\" offerDuration=\"48\" isActive=\"true\" agentIds=\"agent_2:1\" "
    "gearIds=\"gear_1:2\" offerRefillIds=\"store_1:3\" "
    "offerHC=\"50\" offerSC=\"1000\" offerCF=\"5\" freeMbox=\"1\" sgmt_isNonSpender=\"true\" "
    "sgmt_LvlMin=\"1\" sgmt_LvlMax=\"50\"/>\n"
    "</records></bundlesMore>\n"
    // The gold prices of what the player lacks: a speed-up of up to a day (the facility and
    // craft details price their speed-ups) and money up to 100,000 (the spend-money pop-up).
    "<upsellsMore><records>\n"
    "<r refClass=\"UpsellRef\" id=\"upsell_time\" resource=\"Time\" minValue=\"0\" "
    "maxValue=\"86400\" minHC=\"1\" maxHC=\"100\"/>\n"
    "<r refClass=\"UpsellRef\" id=\"upsell_money\" resource=\"Money\" minValue=\"0\" "
    "maxValue=\"100000\" minHC=\"1\" maxHC=\"200\"/>\n"
    "</records></upsellsMore>\n"
    // The store's offer of that bundle (on sale in the store): its content rows share the offer's
    // tag.
    "<storeItemsMore><records>\n"
    "<r refClass=\"StoreItemRef\" id=\"store_bundle_sample\" type=\"Bundle\" "
    "tag=\"bundle_sample\" nameId=\"IDS_BUNDLE_SAMPLE\" descriptionId=\"IDS_BUNDLE_SAMPLE_DESC\" "
    "price_HC=\"150\" inStore=\"true\"/>\n"
    // The special store's two energy refills, and the bundle the bank's third pack carries (not
    // sold in the store itself).
    "<r refClass=\"StoreItemRef\" id=\"store_refill_pve\" type=\"PveEnergyRefill\" "
    "nameId=\"IDS_REFILL_PVE\" price_HC=\"10\"/>\n"
    "<r refClass=\"StoreItemRef\" id=\"store_refill_pvp\" type=\"PvpEnergyRefill\" "
    "nameId=\"IDS_REFILL_PVP\" price_HC=\"10\"/>\n"
    "<r refClass=\"StoreItemRef\" id=\"store_bundle_bank\" type=\"Bundle\" tag=\"bundle_bank\" "
    "nameId=\"IDS_BUNDLE_BANK\" inStore=\"false\"/>\n"
    "</records></storeItemsMore>\n"
    "<bankBundleMore><records>\n"
    "<r refClass=\"StoreItemBundleRef\" id=\"bundle_bank_gear\" tag=\"bundle_bank\" "
    "itemId=\"gear_gadget\" quantity=\"2\"/>\n"
    "<r refClass=\"StoreItemBundleRef\" id=\"bundle_bank_lens\" tag=\"bundle_bank\" "
    "itemId=\"item_lens\" quantity=\"3\"/>\n"
    "<r refClass=\"StoreItemBundleRef\" id=\"bundle_bank_refill\" tag=\"bundle_bank\" "
    "itemId=\"store_refill_pve\" quantity=\"1\"/>\n"
    "</records></bankBundleMore>\n"
    // The bank's gold packs, in this order, for a player who has paid nothing, a payer and a
    // whale alike (a pack hidden from payers would empty the bank after a first purchase): a
    // plain one, one on sale (more gold, a badge), and one with a badge carrying the bundle above.
    "<iapsMore><records>\n"
    "<r refClass=\"IAPRef\" id=\"iap_pack_small\" nameId=\"IDS_IAP_PACK_SMALL\" "
    "productId=\"com.tarnwick.sample.gold100\" gainHC=\"100\" defaultPrice=\"0.99\" "
    "price=\"0.99\" currencySign=\"$\" isVisible=\"true\" isVisibleForPayers=\"true\" "
    "isVisibleForWhales=\"true\" order=\"1\" orderForPayers=\"1\" orderForWhales=\"1\" "
    "icon=\"bars_small\"/>\n"
    "<r refClass=\"IAPRef\" id=\"iap_pack_sale\" nameId=\"IDS_IAP_PACK_SALE\" "
    "productId=\"com.tarnwick.sample.gold500\" gainHC=\"500\" saleGainHC=\"650\" "
    "onSale=\"true\" moreFree=\"30\" badge=\"Most Popular\" defaultPrice=\"4.99\" "
    "price=\"4.99\" currencySign=\"$\" isVisible=\"true\" isVisibleForPayers=\"true\" "
    "isVisibleForWhales=\"true\" order=\"2\" orderForPayers=\"2\" orderForWhales=\"2\" "
    "icon=\"bars_medium\"/>\n"
    "<r refClass=\"IAPRef\" id=\"iap_pack_bundle\" nameId=\"IDS_IAP_PACK_BUNDLE\" "
    "productId=\"com.tarnwick.sample.gold1200\" gainHC=\"1200\" badge=\"Best Value\" "
    "defaultPrice=\"9.99\" price=\"9.99\" currencySign=\"$\" isVisible=\"true\" "
    "isVisibleForPayers=\"true\" isVisibleForWhales=\"true\" order=\"3\" orderForPayers=\"3\" "
    "orderForWhales=\"3\" "
    "icon=\"bars_large\" storeItem=\"store_bundle_bank\"/>\n"
    "</records></iapsMore>\n"
    // The special store's agent and gear offers up to level 50.
    "<storeUpsellsMore><records>\n"
    "<r refClass=\"AgentUpsellRef\" id=\"upsell_agent\" agentId=\"agent_2\" minLevel=\"1\" "
    "maxLevel=\"50\" maxCount=\"2\"/>\n"
    "<r refClass=\"GearUpsellRef\" id=\"upsell_gear\" gearId=\"gear_vehicle\" minLevel=\"1\" "
    "maxLevel=\"50\" maxCount=\"3\"/>\n"
    "</records></storeUpsellsMore>\n"
    // Gear of every shop class and every type for the gear shop: on sale for money, a delivery
    // of a minute, one above a new player's level, one for gold, and the kinds the shop lists
    // only when owned (secret) or never counts (quest items, reputation, gifts).
    "<gearMore><records>\n"
    "<r refClass=\"GearRef\" id=\"gear_gadget\" nameId=\"IDS_GEAR_GADGET\" "
    "gearClass=\"Gadgets\" gearType=\"Regular\" rarity=\"Common\" statBoostAttack=\"3\" "
    "statBoostDefence=\"2\" priceSC=\"100\" priceHC=\"0\" purchaseDurationSec=\"60\"/>\n"
    "<r refClass=\"GearRef\" id=\"gear_vehicle\" nameId=\"IDS_GEAR_VEHICLE\" "
    "gearClass=\"Vehicles\" gearType=\"Regular\" rarity=\"Rare\" playerLevelLock=\"3\" "
    "statBoostAttack=\"6\" statBoostDefence=\"8\" priceSC=\"500\" priceHC=\"0\" "
    "purchaseDurationSec=\"300\"/>\n"
    "<r refClass=\"GearRef\" id=\"gear_clothes\" nameId=\"IDS_GEAR_CLOTHES\" "
    "gearClass=\"Clothes\" gearType=\"Special\" rarity=\"Epic\" statBoostAttack=\"4\" "
    "statBoostDefence=\"12\" priceSC=\"0\" priceHC=\"20\" purchaseDurationSec=\"60\"/>\n"
    "<r refClass=\"GearRef\" id=\"gear_handgun\" nameId=\"IDS_GEAR_HANDGUN\" "
    "gearClass=\"Handguns\" gearType=\"Secret\" rarity=\"Rare\" statBoostAttack=\"9\" "
    "statBoostDefence=\"1\" priceSC=\"250\" priceHC=\"0\"/>\n"
    "<r refClass=\"GearRef\" id=\"gear_special\" nameId=\"IDS_GEAR_SPECIAL\" "
    "gearClass=\"Special\" gearType=\"QItems\" rarity=\"Common\" priceSC=\"10\" "
    "priceHC=\"0\"/>\n"
    "<r refClass=\"GearRef\" id=\"gear_melee\" nameId=\"IDS_GEAR_MELEE\" "
    "gearClass=\"Melee\" gearType=\"Reputation\" rarity=\"Rare\" statBoostAttack=\"7\" "
    "priceSC=\"0\" priceHC=\"0\"/>\n"
    "<r refClass=\"GearRef\" id=\"gear_gift\" nameId=\"IDS_GEAR_GIFT\" "
    "gearClass=\"Gadgets\" gearType=\"Gift\" rarity=\"Common\" priceSC=\"0\" "
    "priceHC=\"0\"/>\n"
    "</records></gearMore>\n"
    // The laboratory's recipe with components: two lenses make a scope in two minutes (the
    // generated items are recipes without components). Legendary, so that it leads the list.
    "<craftMore><records>\n"
    "<r refClass=\"ItemRef\" id=\"item_lens\" nameId=\"IDS_ITEM_LENS\" isIngredient=\"true\"/>\n"
    "<r refClass=\"GearRef\" id=\"gear_scope\" nameId=\"IDS_GEAR_SCOPE\" gearClass=\"Gadgets\" "
    "gearType=\"Regular\" rarity=\"Legendary\" statBoostAttack=\"5\" statBoostDefence=\"5\" "
    "isCraftable=\"true\" ingredientIds=\"item_lens:2\" craftDuration=\"120\" "
    "isInShop=\"false\"/>\n"
    "</records></craftMore>\n"
    // A second help topic beside the generated one (gear), in the same section, and a second
    // section with two more, so that the help dialog opened at a topic shows it among others and
    // one opened at the last scrolls its window down to it.
    "<helpMore><records>\n"
    "<r refClass=\"HelpTextRef\" id=\"help_currencies\" nameId=\"IDS_HELP_TOPIC_CURRENCIES\" "
    "descriptionId=\"IDS_HELP_TEXT_CURRENCIES\" sectionId=\"help_section\" sortOrder=\"2\" "
    "link=\"Currencies\"/>\n"
    "<r refClass=\"HelpSectionRef\" id=\"help_section_field\" "
    "nameId=\"IDS_HELP_SECTION_FIELD\" sortOrder=\"2\"/>\n"
    "<r refClass=\"HelpTextRef\" id=\"help_missions\" nameId=\"IDS_HELP_TOPIC_MISSIONS\" "
    "descriptionId=\"IDS_HELP_TEXT_MISSIONS\" sectionId=\"help_section_field\" sortOrder=\"1\" "
    "link=\"FieldMissions\"/>\n"
    "<r refClass=\"HelpTextRef\" id=\"help_facilities\" nameId=\"IDS_HELP_TOPIC_FACILITIES\" "
    "descriptionId=\"IDS_HELP_TEXT_FACILITIES\" sectionId=\"help_section_field\" "
    "sortOrder=\"2\" link=\"Facilities\"/>\n"
    "</records></helpMore>\n";
// An alliance's bastion: the headquarters and the warehouses of the grid around it (the rules
// build a new alliance's bastion from the first structure of each of these categories, and
// place its members in it: a free warehouse first, then the headquarters).
constexpr const char* kBastionStructures =
    "<bastionStructures><records>\n"
    "<r refClass=\"StructureRef\" id=\"structure_hq\" nameId=\"IDS_STRUCTURE_HQ\" "
    "icon=\"structure_hq\" "
    "category=\"HQ\" countCap=\"1\" soldiersCap=\"10\" hp=\"1000\"/>\n"
    "<r refClass=\"StructureRef\" id=\"structure_warehouse\" icon=\"structure_warehouse\" "
    "nameId=\"IDS_STRUCTURE_WAREHOUSE\" category=\"Warehouse\" countCap=\"9\" "
    "soldiersCap=\"2\" hp=\"500\"/>\n"
    "</records></bastionStructures>\n";
// The banners a founder picks from (the founding and summary screens page through them), each
// a generated picture by its icon; the first is the banner of an alliance that has chosen none.
std::string AllianceBannerRecords() {
    std::string out = "<allianceBanners><records>\n";
    for (size_t i = 0; i < std::size(kAllianceBannerIcons); ++i)
        out += "<r refClass=\"AllianceBannerRef\" id=\"alliance_banner_" + std::to_string(i + 1) +
               "\" icon=\"" + kAllianceBannerIcons[i] + "\"/>\n";
    return out + "</records></allianceBanners>\n";
}
// Player XP goes to the agent in the team's XP slot: the first slot is it.
constexpr const char* kFirstSlot = "id=\"slot_0\" slot=\"Slot1\" bonusType=\"OffenseDefense\"";
constexpr const char* kFirstSlotXp = "id=\"slot_0\" slot=\"Slot1\" bonusType=\"GainXP\"";
constexpr const char* kDocumentEnd = "</reference>";
// The player's effects are described from the texts of the entities that carry them (read by
// every stat refresh, choosing a faction among them): those records get a description.
struct DescribedClass {
    const char* refClass;
    const char* description;
};
constexpr DescribedClass kDescribedClasses[] = {
    {"refClass=\"TeamSlotRef\" ", "descriptionId=\"IDS_SLOT_BONUS\" "},
    {"refClass=\"PlayerClassRef\" ", "descriptionId=\"IDS_CLASS_BONUS\" "},
    {"refClass=\"PlayerClassAbilityRef\" ", "descriptionId=\"IDS_ABILITY\" "},
    // What an agent gets from a gear (its gear effect details say it), its first effect's value
    // and condition filled in.
    {"refClass=\"AgentGearBonusRef\" ", "descriptionId=\"IDS_GEAR_BONUS\" "},
    // Every region opens the sample's region map.
    {"refClass=\"LocationRef\" ", "map=\"region_city\" "},
    // The help dialog's sections and topics show a title (and a topic its text).
    {"refClass=\"HelpSectionRef\" ", "nameId=\"IDS_HELP_SECTION\" "},
    {"refClass=\"HelpTextRef\" ", "nameId=\"IDS_HELP_TOPIC\" descriptionId=\"IDS_HELP_TEXT\" "},
    // A facility's details fill the placeholders of its effects' description.
    {"refClass=\"FacilityRef\" ", "effectDescriptionId=\"IDS_FACILITY_EFFECT\" "},
};

// The effects engine refuses a target defined twice; the generated targets all say "HP", so
// each gets a target of its own.
constexpr const char* kEffectTargetClass = "refClass=\"EffectTargetRef\" ";
constexpr const char* kGeneratedTarget = "target=\"HP\"";
// A stat read in a domain its target does not support is refused: the sample's targets
// support every domain.
constexpr const char* kGeneratedDomains = "supportedDomainsIds=\"PvE,Boss,AW\"";
constexpr const char* kEveryDomain = "supportedDomainsIds=\"None,PvE,PvP,Boss,AW,Agent,Gear,"
                                     "Facilities,Leaderboard,TeamSlot,PlayerClasses\"";
constexpr const char* kDistinctTargets[] = {"HP", "EPvE", "EPvP", "EAW", "Heal", "HealReceive"};

void MakeTargetsDistinct(std::string& xml) {
    size_t next = 0;
    for (size_t at = xml.find(kEffectTargetClass); at != std::string::npos;
         at = xml.find(kEffectTargetClass, at + 1)) {
        const size_t end = xml.find("/>", at);
        const size_t target = xml.find(kGeneratedTarget, at);
        if (end == std::string::npos || target == std::string::npos || target > end)
            continue;
        if (next == std::size(kDistinctTargets))
            throw std::runtime_error("sample reference: more effect targets than distinct names");
        xml.replace(target, std::char_traits<char>::length(kGeneratedTarget),
                    std::string("target=\"") + kDistinctTargets[next++] + "\"");
        const size_t domains = xml.find(kGeneratedDomains, at);
        if (domains != std::string::npos && domains < xml.find("/>", at))
            xml.replace(domains, std::char_traits<char>::length(kGeneratedDomains), kEveryDomain);
    }
}

// The team slots name no text, so the bars over the agents screen's slots read empty: each slot
// gets the name of its place in the team ("IDS_TEAM_SLOT_<n>", n its slot's number).
constexpr const char* kTeamSlotClass = "refClass=\"TeamSlotRef\" ";
constexpr const char* kTeamSlotNumber = "slot=\"Slot";

void NameTeamSlots(std::string& xml) {
    size_t named = 0;
    for (size_t at = xml.find(kTeamSlotClass); at != std::string::npos;
         at = xml.find(kTeamSlotClass, at + 1)) {
        const size_t end = xml.find("/>", at);
        const size_t slot = xml.find(kTeamSlotNumber, at);
        if (end == std::string::npos || slot == std::string::npos || slot > end)
            continue;
        const size_t digit = slot + std::char_traits<char>::length(kTeamSlotNumber);
        if (digit >= xml.size() || xml[digit] < '1' || xml[digit] > '5')
            continue;
        xml.insert(at + std::char_traits<char>::length(kTeamSlotClass),
                   std::string("nameId=\"IDS_TEAM_SLOT_") + xml[digit] + "\" ");
        ++named;
    }
    if (named == 0)
        throw std::runtime_error("sample reference: no team slot to name");
}

// The generated banner names its title by a one-letter key ("IDS_T", which reads "T" on home's
// plate): the sample's banner gets a title and a subtitle of its own.
constexpr const char* kBannerRecord = "refClass=\"BannerRef\" ";
constexpr const char* kGeneratedBannerTitle = "title=\"IDS_T\"";
constexpr const char* kBannerTitles =
    "titleId=\"IDS_BANNER_BOSS\" subtitleId=\"IDS_BANNER_BOSS_TEXT\"";

void TitleBanners(std::string& xml) {
    for (size_t at = xml.find(kBannerRecord); at != std::string::npos;
         at = xml.find(kBannerRecord, at + 1)) {
        const size_t title = xml.find(kGeneratedBannerTitle, at);
        if (title != std::string::npos && title < xml.find("/>", at))
            xml.replace(title, std::char_traits<char>::length(kGeneratedBannerTitle),
                        kBannerTitles);
    }
}

// The generated locations all stand on one place with no region: each gets a place of its own on
// the globe and its region there ("region_<n>" for "location_<n>"); their names are the missions'
// records' (SampleReferencePve.cpp), a second name would repeat the attribute.
constexpr const char* kLocationClass = "refClass=\"LocationRef\" ";
constexpr const char* kGeneratedPlace = "latitude=\"48,85\" longitude=\"2.35\"";
constexpr const char* kDistinctPlaces[] = {
    "latitude=\"40.7\" longitude=\"-74.0\" regionId=\"region_0\"",
    "latitude=\"19.4\" longitude=\"-99.1\" regionId=\"region_1\"",
    "latitude=\"35.7\" longitude=\"139.7\" regionId=\"region_2\""};

void PlaceLocations(std::string& xml) {
    size_t next = 0;
    for (size_t at = xml.find(kLocationClass); at != std::string::npos;
         at = xml.find(kLocationClass, at + 1)) {
        const size_t place = xml.find(kGeneratedPlace, at);
        if (place == std::string::npos || place > xml.find("/>", at))
            continue;
        if (next == std::size(kDistinctPlaces))
            throw std::runtime_error("sample reference: more locations than distinct places");
        xml.replace(place, std::char_traits<char>::length(kGeneratedPlace),
                    kDistinctPlaces[next++]);
    }
}

// The generated player classes carry no name, and the class shop's plates show a class by its
// name: each gets one of its family (the family follows the class's tag, as its abilities do)
// and its rank in that family ("IDS_INFILTRATOR_2": "Infiltrator 2").
// Each also gets its picture for the plate and its family's icon.
constexpr const char* kPlayerClassRecord = "refClass=\"PlayerClassRef\" ";

void NamePlayerClasses(std::string& xml) {
    int named[std::size(kPlayerClassFamilies)] = {};
    const size_t length = std::char_traits<char>::length(kPlayerClassRecord);
    for (size_t at = xml.find(kPlayerClassRecord); at != std::string::npos;
         at = xml.find(kPlayerClassRecord, at + length)) {
        const size_t end = xml.find("/>", at);
        const size_t tag = xml.find("tag=\"tag_", at);
        if (end == std::string::npos || tag == std::string::npos || tag > end)
            throw std::runtime_error("sample reference: a player class without a family tag");
        const size_t family =
            std::stoul(xml.substr(tag + 9, end - tag - 9)) % std::size(kPlayerClassFamilies);
        const int32_t rank = ++named[family];
        if (rank > kPlayerClassRanks)
            throw std::runtime_error("sample reference: more player classes than pictures");
        xml.insert(at + length, std::string("nameId=\"IDS_") + kPlayerClassFamilies[family].name +
                                    "_" + std::to_string(rank) + "\" art=\"" +
                                    PlayerClassArt(family, rank) + "\" icon=\"" +
                                    kPlayerClassFamilies[family].icon + "\" ");
    }
}

// The generated mystery boxes carry no name and no description: each gets a name of the gear
// boxes' ("IDS_MBOX_GEAR_2": "Armoury crate"). They hold gear, which the opening screen does not
// present (it reveals agents), and have no price: they stay out of the store, whose boxes are the
// agents' ones.
constexpr const char* kGeneratedBoxRecord = "refClass=\"MysteryBoxRef\" id=\"box_";
constexpr size_t kGearBoxNames = 3;

void NameMysteryBoxes(std::string& xml) {
    size_t named = 0;
    const size_t length = std::char_traits<char>::length("refClass=\"MysteryBoxRef\" ");
    for (size_t at = xml.find(kGeneratedBoxRecord); at != std::string::npos;
         at = xml.find(kGeneratedBoxRecord, at + length)) {
        const size_t end = xml.find("/>", at);
        const size_t name = xml.find("nameId=", at);
        if (name != std::string::npos && name < end)
            continue;
        if (named == kGearBoxNames)
            throw std::runtime_error("sample reference: more mystery boxes than names");
        xml.insert(at + length, "nameId=\"IDS_MBOX_GEAR_" + std::to_string(++named) +
                                    "\" descriptionId=\"IDS_MBOX_GEAR_DESC\" inStore=\"false\" ");
    }
}

// The generated factions carry no name, and the factions screen shows one by its name (and the
// handler's line the handler's faction's): each gets a code name of the agency's, numbered once
// every name has been given.
constexpr const char* kFactionCodeNames[] = {"Raven",   "Citadel", "Meridian", "Lantern",
                                             "Harbour", "Ember",   "Granite",  "Falcon",
                                             "Compass", "Orchid",  "Tundra",   "Beacon"};
constexpr const char* kFactionRecord = "refClass=\"FactionRef\" ";

// Each record of `record` ("refClass=\"...\" ") without a name gets the next of `names`.
void NameRecords(std::string& xml, const char* record, const std::vector<GeneratedName>& names,
                 const char* what) {
    size_t named = 0;
    const size_t length = std::char_traits<char>::length(record);
    for (size_t at = xml.find(record); at != std::string::npos;
         at = xml.find(record, at + length)) {
        const size_t end = xml.find("/>", at);
        const size_t name = xml.find("nameId=", at);
        if (name != std::string::npos && name < end)
            continue;
        if (named == names.size())
            throw std::runtime_error(std::string("sample reference: more ") + what + " than names");
        xml.insert(at + length, "nameId=\"" + names[named++].key + "\" ");
    }
}

// What the factions screen says of a generated faction under its name, by its code name.
constexpr const char* kFactionCodeDescriptions[] = {
    "Watchers on the rooftops: they hear what the city whispers",
    "The old guard of the service, keepers of its files and its rules",
    "Analysts who read the map between the lines",
    "Night couriers who carry what cannot be sent",
    "Dockside fixers who know every ship and every crate",
    "Saboteurs: what they touch burns quietly",
    "Hard men of the mountain stations, patient as stone",
    "Pilots and spotters who see a target before it moves",
    "Navigators of the border roads and the safe houses on them",
    "Charmers of embassies and ballrooms",
    "Cold-country field agents who work alone",
    "Signal operators who keep the lines open",
};
static_assert(std::size(kFactionCodeDescriptions) == std::size(kFactionCodeNames));

// Each record of `record` without a description that carries one of `names` gets that name's
// description (`descriptions` in the same order).
void DescribeNamedRecords(std::string& xml, const char* record,
                          const std::vector<GeneratedName>& names,
                          const std::vector<GeneratedName>& descriptions) {
    const size_t length = std::char_traits<char>::length(record);
    for (size_t at = xml.find(record); at != std::string::npos;
         at = xml.find(record, at + length)) {
        const size_t end = xml.find("/>", at);
        if (const size_t own = xml.find("descriptionId=", at);
            own != std::string::npos && own < end)
            continue;
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string named = "nameId=\"" + names[i].key + "\"";
            if (const size_t found = xml.find(named, at);
                found != std::string::npos && found < end) {
                xml.insert(at + length, "descriptionId=\"" + descriptions[i].key + "\" ");
                break;
            }
        }
    }
}

// Each generated faction without a name gets the next code name and that name's description.
void NameFactions(std::string& xml) {
    NameRecords(xml, kFactionRecord, GeneratedFactionNames(), "factions");
    DescribeNamedRecords(xml, kFactionRecord, GeneratedFactionNames(),
                         GeneratedFactionDescriptions());
}

// A new player's first faction gives the team leader, in the team's XP slot, the player
// experience its loyalty rewards pay: one from the default factions' (the second reward's),
// which the second agent level asks in full. Joining pays one more on top, so that the leader
// passes that level at the start (its level-up dialog) while every level asks experience and
// an agent never sent out reads the one it lacks. The player stays at his first level (two of
// its three).
constexpr const char* kFactionJoinReward = "3:reward_faction_join";

void JoinFactionsWithXp(std::string& xml) {
    const std::string rewards = "rewardIds=\"";
    size_t joined = 0;
    for (size_t at = xml.find(kFactionRecord); at != std::string::npos;
         at = xml.find(kFactionRecord, at + 1)) {
        const size_t end = xml.find("/>", at);
        const size_t ids = xml.find(rewards, at);
        if (end == std::string::npos || ids == std::string::npos || ids > end)
            throw std::runtime_error("sample reference: a faction without loyalty rewards");
        const size_t value = ids + rewards.size();
        const bool empty = xml.compare(value, 1, "\"") == 0;
        xml.insert(value, std::string(kFactionJoinReward) + (empty ? "" : ","));
        ++joined;
    }
    if (joined == 0)
        throw std::runtime_error("sample reference: no factions to join");
}

// The generated items are the laboratory's assemblies, and its rows show each by its name and
// picture: the first is the bundle's field radio (SampleReferenceDialogs.cpp), the others get
// theirs here. An assembly left without either stops the writing.
struct ItemTexts {
    const char* id;
    const char* texts;
};
constexpr ItemTexts kAssemblyTexts[] = {
    {"item_1", "nameId=\"IDS_INVISIBLE_INK\" descriptionId=\"IDS_INVISIBLE_INK_DESC\" "
               "icon=\"item_invisible_ink\" "},
    {"item_2", "nameId=\"IDS_DEAD_DROP_SPIKE\" descriptionId=\"IDS_DEAD_DROP_SPIKE_DESC\" "
               "icon=\"item_dead_drop\" "},
};
constexpr const char* kItemRecord = "refClass=\"ItemRef\" ";

void NameAssemblies(std::string& xml) {
    for (const ItemTexts& item : kAssemblyTexts) {
        const std::string record = std::string(kItemRecord) + "id=\"" + item.id + "\" ";
        const size_t at = xml.find(record);
        if (at == std::string::npos)
            throw std::runtime_error(std::string("sample reference: no item ") + item.id);
        xml.insert(at + record.size(), item.texts);
    }
    const size_t length = std::char_traits<char>::length(kItemRecord);
    for (size_t at = xml.find(kItemRecord); at != std::string::npos;
         at = xml.find(kItemRecord, at + length)) {
        const std::string record = xml.substr(at, xml.find("/>", at) - at);
        if (record.find(" isCraftable=\"true\"") != std::string::npos &&
            (record.find(" nameId=\"") == std::string::npos ||
             record.find(" icon=\"") == std::string::npos))
            throw std::runtime_error("sample reference: an assembly without a name or a picture: " +
                                     record);
    }
}

// The generated gear carries no name either, and its rows (a boss's rewards, a box's items, the
// shop) show one: each gets a piece of field equipment's, numbered once every name has been given.
constexpr const char* kGearWords[] = {
    "Lock pick",    "Micro camera", "Signal jammer", "Night goggles", "Cipher pad",  "Smoke pen",
    "Grapple line", "Bug detector", "Burner phone",  "Tracer dart",   "Field radio", "Gas mask"};
constexpr const char* kGearRecord = "refClass=\"GearRef\" ";
// What a gear's details say of it, by its name.
constexpr const char* kGearDescriptions[] = {
    "Opens doors, desks and cases without a key", "Photographs a document in the blink of an eye",
    "Silences the radios and alarms around it",   "Turns a dark street into daylight",
    "Writes and reads the agency's codes",        "A pen that fills a room with smoke",
    "Up a wall in seconds, down it in fewer",     "Finds the listening devices in a room",
    "One call, then it goes in the river",        "Follows a car across the city",
    "Keeps the team in touch on a mission",       "Clean air through smoke and gas",
};
static_assert(std::size(kGearDescriptions) == std::size(kGearWords));

// The first generated gear (a new player's lock picks) boosts no speed, so every dialog that
// lists its stats read "Speed 0" among its effects: it gets a little speed.
constexpr const char* kFirstGearId = "id=\"gear_0\" ";
constexpr const char* kGeneratedNoSpeed = "statBoostAttack=\"0\"";
constexpr const char* kFirstGearSpeed = "statBoostAttack=\"1\"";

// Each generated gear without a name gets the next name and that name's description.
void NameGear(std::string& xml) {
    NameRecords(xml, kGearRecord, GeneratedGearNames(), "gear");
    DescribeNamedRecords(xml, kGearRecord, GeneratedGearNames(), GeneratedGearDescriptions());
    const size_t first = xml.find(kFirstGearId);
    if (first == std::string::npos)
        throw std::runtime_error("sample reference: the generated document has no first gear");
    const size_t speed = xml.find(kGeneratedNoSpeed, first);
    if (speed != std::string::npos && speed < xml.find("/>", first))
        xml.replace(speed, std::char_traits<char>::length(kGeneratedNoSpeed), kFirstGearSpeed);
}

// The generated boss events carry no name, and a boss's help mail and its rows read one: each
// gets a ring the agency hunts, numbered once every name has been given.
constexpr const char* kBossEventWords[] = {"Harbour ring", "Night market", "Glass syndicate",
                                           "Iron choir",   "Salt cartel",  "Velvet gang"};
constexpr const char* kBossEventRecord = "refClass=\"InfusionRef\" ";

void NameBossEvents(std::string& xml) {
    NameRecords(xml, kBossEventRecord, GeneratedBossEventNames(), "boss events");
}

// Nor a portrait and a backdrop, and the boss list's row of one stays a blank frame: each takes
// the sample boss's.
constexpr const char* kBossEventArt = "icon=\"boss_courier\" background=\"boss_lair\" ";

void PictureBossEvents(std::string& xml) {
    const size_t length = std::char_traits<char>::length(kBossEventRecord);
    for (size_t at = xml.find(kBossEventRecord); at != std::string::npos;
         at = xml.find(kBossEventRecord, at + length)) {
        const size_t end = xml.find("/>", at);
        const size_t icon = xml.find("icon=", at);
        if (icon == std::string::npos || icon > end)
            xml.insert(at + length, kBossEventArt);
    }
}

// The generated rarities cap only the first two training levels and the last (the others read
// 0), its agents' stats grow over the first two only and no agent level asks for experience, so
// a dossier read "-1" for the next training level's stats and "0/0" for the experience: every
// training level gets its cap and its stat deltas, and every agent level past the first its
// experience.
constexpr const char* kGeneratedCaps = "t2_cap=\"10\" ";
constexpr const char* kEveryCap = "t2_cap=\"10\" t3_cap=\"20\" t4_cap=\"30\" t5_cap=\"40\" "
                                  "t6_cap=\"50\" t7_cap=\"60\" t8_cap=\"70\" ";
constexpr const char* kGeneratedOffense = "tDelta_O=\"1:5,2:7\"";
constexpr const char* kEveryOffense = "tDelta_O=\"1:5,2:7,3:9,4:11,5:13,6:15,7:17,8:19,9:21\"";
constexpr const char* kGeneratedDefense = "tDelta_D=\"1:4,2:6\"";
constexpr const char* kEveryDefense = "tDelta_D=\"1:4,2:6,3:8,4:10,5:12,6:14,7:16,8:18,9:20\"";
// What each agent level past the first adds to an agent's speed and stealth (none generated): a
// level-up reads a gain on both lines ("Speed: 5 +3"), a dossier's stats grow with the level.
constexpr const char* kAgentLevelRates = "rate_OFF=\"3\" rate_DEF=\"2\" ";
// The experience each agent level asks beyond the one before it: one for the second (a new
// agent reads "0/1"; the start's leader passes it on the faction choice's two, and the rules
// queue its level-up notice), then 40 a level, so that a dossier reads the way to the next level
// (the leader's 2/41 after the start, 121/121 at the first training level's cap).
constexpr int32_t kAgentLevels = 90;
constexpr int32_t kSecondAgentLevelXp = 1;
constexpr int32_t kAgentLevelXp = 40;

int32_t AgentLevelXp(int32_t level) {
    if (level <= 1)
        return 0;
    return level == 2 ? kSecondAgentLevelXp : kAgentLevelXp;
}

// Replaces every `generated` by `every`; none found stops the writing (the generator changed).
void ReplaceEvery(std::string& xml, const char* generated, const char* every, const char* what) {
    const size_t length = std::char_traits<char>::length(generated);
    size_t replaced = 0;
    for (size_t at = xml.find(generated); at != std::string::npos;
         at = xml.find(generated, at + 1)) {
        xml.replace(at, length, every);
        ++replaced;
    }
    if (replaced == 0)
        throw std::runtime_error(std::string("sample reference: no ") + what + " to complete");
}

void GrowAgentsEveryLevel(std::string& xml) {
    ReplaceEvery(xml, kGeneratedCaps, kEveryCap, "rarity caps");
    const std::string ratesAndOffense = std::string(kAgentLevelRates) + kEveryOffense;
    ReplaceEvery(xml, kGeneratedOffense, ratesAndOffense.c_str(), "agent speed deltas");
    ReplaceEvery(xml, kGeneratedDefense, kEveryDefense, "agent stealth deltas");
    std::string levels = "<agentLevels><records>\n";
    for (int32_t level = 1; level <= kAgentLevels; ++level)
        levels += "<r refClass=\"AgentLevelRef\" id=\"agent_level_" + std::to_string(level) +
                  "\" xpLevel=\"" + std::to_string(level) + "\" xp=\"" +
                  std::to_string(AgentLevelXp(level)) + "\"/>\n";
    levels += "</records></agentLevels>\n";
    xml.insert(xml.rfind(kDocumentEnd), levels);
}

// Names for generated records: `words` in turn, a key of `prefix` and the word's letters, and a
// round's number after both from the second round on.
std::vector<GeneratedName> NumberedNames(const std::string& prefix, const char* const* words,
                                         size_t count) {
    std::vector<GeneratedName> out;
    for (size_t i = 0; i < kReferenceRecords; ++i) {
        const std::string word = words[i % count];
        const size_t round = i / count + 1;
        std::string key = prefix;
        for (const char c : word)
            key += c == ' ' ? '_' : static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        std::string english = word;
        if (round > 1) {
            key += "_" + std::to_string(round);
            english += " " + std::to_string(round);
        }
        out.push_back({key, english});
    }
    return out;
}

// Every gear, faction, facility and status update record without an icon gets the one its
// picture is generated under ("<id>_icon", "<id>_crest", "<id>_building", a step card's scene).
void IconRecords(std::string& xml, const std::string& refClass,
                 std::string (*icon)(const std::string&)) {
    const std::string record = "refClass=\"" + refClass + "\" ";
    for (size_t at = xml.find(record); at != std::string::npos;
         at = xml.find(record, at + record.size())) {
        const size_t end = xml.find("/>", at);
        const size_t id = xml.find(" id=\"", at);
        if (end == std::string::npos || id == std::string::npos || id > end)
            throw std::runtime_error("sample reference: a " + refClass + " record without an id");
        const size_t named = xml.find(" icon=\"", at);
        if (named != std::string::npos && named < end)
            continue;
        const size_t from = id + 5;
        xml.insert(end, " icon=\"" + icon(xml.substr(from, xml.find('"', from) - from)) + "\"");
    }
}

// A record that already names the first attribute given (a help topic with a title of its own)
// keeps its own.
void AddDescriptions(std::string& xml) {
    for (const DescribedClass& described : kDescribedClasses) {
        const size_t length = std::char_traits<char>::length(described.refClass);
        const std::string description = described.description;
        const std::string own = " " + description.substr(0, description.find('=') + 1);
        for (size_t at = xml.find(described.refClass); at != std::string::npos;
             at = xml.find(described.refClass, at + length)) {
            const size_t named = xml.find(own, at);
            if (named != std::string::npos && named < xml.find("/>", at))
                continue;
            xml.insert(at + length, description);
        }
    }
}
} // namespace

const std::vector<GeneratedName>& GeneratedFactionNames() {
    static const std::vector<GeneratedName> names =
        NumberedNames("IDS_FACTION_", kFactionCodeNames, std::size(kFactionCodeNames));
    return names;
}

const std::vector<GeneratedName>& GeneratedFactionDescriptions() {
    static const std::vector<GeneratedName> descriptions = [] {
        std::vector<GeneratedName> out;
        const std::vector<GeneratedName>& names = GeneratedFactionNames();
        for (size_t i = 0; i < names.size(); ++i)
            out.push_back({names[i].key + "_DESC",
                           kFactionCodeDescriptions[i % std::size(kFactionCodeDescriptions)]});
        return out;
    }();
    return descriptions;
}

const std::vector<GeneratedName>& GeneratedGearNames() {
    static const std::vector<GeneratedName> names =
        NumberedNames("IDS_GEAR_NAME_", kGearWords, std::size(kGearWords));
    return names;
}

const std::vector<GeneratedName>& GeneratedGearDescriptions() {
    static const std::vector<GeneratedName> descriptions = [] {
        std::vector<GeneratedName> out;
        const std::vector<GeneratedName>& names = GeneratedGearNames();
        for (size_t i = 0; i < names.size(); ++i)
            out.push_back(
                {names[i].key + "_DESC", kGearDescriptions[i % std::size(kGearDescriptions)]});
        return out;
    }();
    return descriptions;
}

const std::vector<GeneratedName>& GeneratedBossEventNames() {
    static const std::vector<GeneratedName> names =
        NumberedNames("IDS_BOSS_EVENT_", kBossEventWords, std::size(kBossEventWords));
    return names;
}

namespace {
// The records of the reference data that carry `record` (their class attribute).
size_t CountReferenceRecords(const char* record) {
    const std::string xml = ReferenceXmlText();
    size_t found = 0;
    for (size_t at = xml.find(record); at != std::string::npos; at = xml.find(record, at + 1))
        ++found;
    return found;
}
} // namespace

size_t ReferencePlayerClassCount() {
    static const size_t count = CountReferenceRecords(kPlayerClassRecord);
    return count;
}

size_t ReferenceFactionCount() {
    static const size_t count = CountReferenceRecords(kFactionRecord);
    return count;
}

// The model's generated document (every family's table, links that resolve) with what a new
// player's start reads added: the default game's presets, the starting facilities' upgrades
// the texts of the entities whose effects are described, one record per effect target and
// team slot, the first the XP slot, a place and region of its own per location, four
// objectives a player can follow, a name per player class and faction, the tutorial's first field
// mission in the first region (with its gear and the tutorial's first goal), the structures of
// an alliance's bastion and the banners a founder picks from.
std::string ReferenceXmlText() {
    std::string xml = Vorn::Tarnwick::Game::Model::Tests::GenerateReferenceXml(kReferenceRecords);
    const size_t game = xml.find(kDefaultGameId);
    const size_t end = xml.rfind(kDocumentEnd);
    if (game == std::string::npos || end == std::string::npos)
        throw std::runtime_error("sample reference: the generated document has no default game");
    xml.insert(end, kFacilityUpgrades);
    xml.insert(xml.rfind(kDocumentEnd), kPlayerObjectives);
    xml.insert(xml.rfind(kDocumentEnd), kCounterClassEffect);
    AddFirstFieldMission(xml);
    xml.insert(xml.rfind(kDocumentEnd), kBastionStructures);
    xml.insert(xml.rfind(kDocumentEnd), AllianceBannerRecords());
    AddSampleBosses(xml, kDocumentEnd);
    xml.insert(game + std::char_traits<char>::length(kDefaultGameId), kNewPlayerGame);
    const size_t firstSlot = xml.find(kFirstSlot);
    if (firstSlot == std::string::npos)
        throw std::runtime_error("sample reference: the generated document has no first team slot");
    xml.replace(firstSlot, std::char_traits<char>::length(kFirstSlot), kFirstSlotXp);
    AddDescriptions(xml);
    NamePlayerClasses(xml);
    MakeTargetsDistinct(xml);
    PlaceLocations(xml);
    TitleBanners(xml);
    NameTeamSlots(xml);
    AddDialogEntities(xml);
    NameAssemblies(xml);
    AddPvpRecords(xml);
    AddLeaderboardSeason(xml);
    NameMysteryBoxes(xml);
    NameFactions(xml);
    JoinFactionsWithXp(xml);
    NameGear(xml);
    NameBossEvents(xml);
    PictureBossEvents(xml);
    GrowAgentsEveryLevel(xml);
    IconRecords(xml, "GearRef", &GearIcon);
    IconRecords(xml, "FactionRef", &FactionCrest);
    IconRecords(xml, "FacilityRef", &FacilityIcon);
    IconRecords(xml, "StatusUpdateRef", &StatusUpdateIcon);
    return xml;
}

std::vector<uint8_t> ReferenceContainer(const std::string& xml) {
    std::vector<uint8_t> container;
    Vorn::ClientKit::Compression::Lz4Encoder::CompressBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()),
        container);
    return container;
}

std::vector<uint8_t> TruncatedReferenceContainer(const std::string& xml) {
    std::vector<uint8_t> container = ReferenceContainer(xml);
    container.resize(container.size() / 2);
    return container;
}

std::string UnknownRefClassXml(const std::string& xml) {
    std::string damaged = xml;
    const std::string attribute = "refClass=\"";
    const size_t start = damaged.find(attribute);
    if (start == std::string::npos)
        return damaged;
    const size_t name = start + attribute.size();
    const size_t end = damaged.find('"', name);
    if (end != std::string::npos)
        damaged.replace(name, end - name, kUnknownRefClass);
    return damaged;
}

} // namespace sample_content
