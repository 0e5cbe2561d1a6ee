/*
 * Builds a synthetic reference document as one XML string, with tables whose records point at each
 * other by id. A helper writes the frame of a table and calls a function for the attributes of
 * each row. Ids are a prefix plus the row number, so a link is made by repeating the target's
 * prefix with a row number that exists there. Changing a prefix or a row count in one table
 * therefore means checking the tables that name it. Nothing is random: the same size gives the
 * same text.
 */
#include "GeneratedReference.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Tests {

namespace {
// One table of `count` records made by `record(i)`.
template <class F> void Table(std::string& xml, const char* name, std::size_t count, F record) {
    // Appends to `xml` in place. The name is written into both the opening and the closing tag, so
    // it must be a valid element name. Nothing is escaped here or for the rows.
    xml += "<";
    xml += name;
    xml += "><records>\n";
    for (std::size_t i = 0; i < count; ++i) {
        xml += "<r ";
        // `record` is called once per row in rising order and returns the attributes alone,
        // without the element around them.
        xml += record(i);
        xml += "/>\n";
    }
    xml += "</records></";
    xml += name;
    xml += ">\n";
}
// Plain decimal without padding, so when ids are sorted as text, `effect_10` comes before
// `effect_2`.
std::string N(std::size_t i) {
    return std::to_string(i);
}
} // namespace

// `records` is a target size, not an exact count. The division rounds down: 3300 gives n = 100,
// and the 31 tables of n rows plus 12 rows in the fixed tables make 3112. Small requests are
// raised to n = 2, because several links name row 1 directly, such as `facility_1`, `agent_1` and
// `su_1`.
std::string GenerateReferenceXml(std::size_t records) {
    // 33 tables share the records; `n` per table (at least 2).
    const std::size_t n = records / 33 > 2 ? records / 33 : 2;
    // Rows and links are both built through this function, which keeps the two spellings of an id
    // the same.
    auto id = [](const char* prefix, std::size_t i) { return std::string(prefix) + N(i); };
    // Gives a second link target and wraps at the end: with n = 2, row 1 points to row 0 and never
    // to a missing row 2.
    auto next = [n](std::size_t i) { return (i + 1) % n; };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<reference>\n";
    // One row, so the index is ignored. It names facilities, agents, gear and a banner from tables
    // written further down, which means links can be resolved only after the whole document is
    // read. The values include a comma decimal, "6,5", and an entry with nothing after its colon,
    // "agent_1:".
    Table(xml, "game", 1, [&](std::size_t) {
        return std::string("refClass=\"GameRef\" id=\"default\" xpCoef=\"6,5\" "
                           "newgame_FCLT=\"facility_0,facility_1\" "
                           "newgame_AGNT=\"agent_0:1,agent_1:\" newgame_GEAR=\"gear_0:2\" "
                           "landingPageBannerIds=\"banner_0\"");
    });
    Table(xml, "effects", n, [&](std::size_t i) {
        return "refClass=\"EffectRef\" id=\"" + id("effect_", i) +
               "\" target=\"AgentOffense\" operation=\"DeltaPercent\" impact=\"Persistent\" "
               "domainsIds=\"PvE,PvP\" stacked=\"true\" conditionTestId=\"Greater\" "
               "conditionParamId=\"HealthPercent\" conditionTestValue=\"50\" "
               "values=\"1:10,2:20,3:30\" chance=\"1:5\" targetsGroupTags=\"spy,hacker\" "
               "name=\"IDS_EFFECT_" +
               N(i) + "\" icon=\"fx_icon\"";
    });
    // The story table also has an id starting with `target_`, but it ends in a word, so it cannot
    // collide with these numbered ones.
    Table(xml, "effectTargets", n, [&](std::size_t i) {
        return "refClass=\"EffectTargetRef\" id=\"" + id("target_", i) +
               "\" target=\"HP\" supportedDomainsIds=\"PvE,Boss,AW\"";
    });
    // Two effects per talent, the second through `next`, so each effect is shared by two talents.
    Table(xml, "talents", n, [&](std::size_t i) {
        return "refClass=\"TalentRef\" id=\"" + id("talent_", i) + "\" effectIds=\"" +
               id("effect_", i) + "," + id("effect_", next(i)) + "\"";
    });
    Table(xml, "agentTalents", n, [&](std::size_t i) {
        return "refClass=\"AgentTalentRef\" id=\"" + id("agent_talent_", i) + "\" effectIds=\"" +
               id("effect_", i) + "\" descriptionId=\"IDS_AT\" paramN=\"" + N(i) + "\"";
    });
    Table(xml, "agentTalentSets", n, [&](std::size_t i) {
        return "refClass=\"AgentTalentSetRef\" id=\"" + id("talent_set_", i) + "\" talentIds=\"" +
               id("agent_talent_", i) + "," + id("agent_talent_", next(i)) +
               "\" levelValues=\"1,3\" talent=\"a:1\"";
    });
    // Agents pick these up by the same row number, through "Melee:gear_bonus_N" in `gearEffects`.
    Table(xml, "gearBonuses", n, [&](std::size_t i) {
        return "refClass=\"AgentGearBonusRef\" id=\"" + id("gear_bonus_", i) + "\" efectsIds=\"" +
               id("effect_", i) + "\"";
    });
    // The remainders keep values in range however large n is: slots run from Slot1 to Slot5,
    // bonuses from 0 to 9 and unlock values from 0 to 29. Row 7 gets Slot3, bonus 7 and unlock 7.
    Table(xml, "teamSlots", n, [&](std::size_t i) {
        return "refClass=\"TeamSlotRef\" id=\"" + id("slot_", i) + "\" slot=\"Slot" + N(i % 5 + 1) +
               "\" bonusType=\"OffenseDefense\" bonusValue=\"" + N(i % 10) +
               "\" unlockType=\"PlayerLevel\" unlockValue=\"" + N(i % 30) + "\" effectIds=\"" +
               id("effect_", i) + "\" unlockDescriptionId=\"IDS_UNLOCK\"";
    });
    // Fixed at 5 because `names` has five entries and a larger count would read past its end. The
    // Epic row has to stay, since the agents below are Epic and need a band of that rarity to
    // link.
    Table(xml, "rarities", 5, [&](std::size_t i) {
        static const char* names[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};
        return "refClass=\"AgentRarityRef\" id=\"" + id("rarity_", i) + "\" rarity=\"" + names[i] +
               "\" t1_cap=\"5\" t2_cap=\"10\" t9_cap=\"90\" recombinatorId=\"evo_" + N(i) + "\"";
    });
    // Faction i names agent i and agent i names faction i, so these two tables form a cycle that
    // no table order could avoid.
    Table(xml, "factions", n, [&](std::size_t i) {
        return "refClass=\"FactionRef\" id=\"" + id("faction_", i) + "\" agentId=\"" +
               id("agent_", i) + "\" rewardIds=\"1:" + id("reward_", i) +
               ",2:" + id("reward_", next(i)) + "\" modIds=\"" + id("effect_", i) +
               "\" increaseStat=\"Offense\" increaseStatValue=\"3\"";
    });
    // `tDelta_O` and `tDelta_D` are required attributes of an agent; without them the whole
    // document would fail to load.
    Table(xml, "agents", n, [&](std::size_t i) {
        return "refClass=\"AgentRef\" id=\"" + id("agent_", i) + "\" nickNameId=\"IDS_NICK_" +
               N(i) + "\" sex=\"Female\" factionId=\"" + id("faction_", i) +
               "\" rarity=\"Epic\" cost_HC=\"" + N(i) + "\" cost_MON=\"100\" talentIds=\"" +
               id("agent_talent_", i) +
               "\" tDelta_O=\"1:5,2:7\" tDelta_D=\"1:4,2:6\" gearEffects=\"Melee:" +
               id("gear_bonus_", i) + "\" isIngredient=\"true\" ingredientIds=\"" + id("item_", i) +
               ":2\" bulkIngredientTags=\"metal:3\"";
    });
    // Gear i is locked by mission i, and mission i requires gear i: another pair that refers to
    // each other.
    Table(xml, "gear", n, [&](std::size_t i) {
        return "refClass=\"GearRef\" id=\"" + id("gear_", i) +
               "\" gearClass=\"Melee\" gearType=\"Secret\" rarity=\"Rare\" statBoostAttack=\"" +
               N(i % 50) + "\" priceSC=\"250\" missionIdlock=\"" + id("mission_", i) + "\"";
    });
    Table(xml, "items", n, [&](std::size_t i) {
        return "refClass=\"ItemRef\" id=\"" + id("item_", i) +
               "\" isCraftable=\"true\" craftDuration=\"60\" fancyTextId=\"IDS_FANCY\"";
    });
    Table(xml, "storeItems", n, [&](std::size_t i) {
        return "refClass=\"StoreItemRef\" id=\"" + id("store_", i) +
               "\" type=\"MoneyRefill\" price_HC=\"" + N(i % 100) + "\" sellprice_MON=\"5\"";
    });
    // Seven tags are shared out over the rows, and the boxes below use the same remainder. A box
    // collects the packages with its tag, so with n = 100 `box_0` gets rows 0, 7, up to 98, which
    // is 15 packages. The number of links therefore grows with about n * n / 7.
    Table(xml, "packages", n, [&](std::size_t i) {
        return "refClass=\"PackageItemRef\" id=\"" + id("package_", i) + "\" packageTag=\"" +
               id("pkg_", i % 7) + "\" itemId=\"" + id("gear_", i) +
               "\" quantity=\"1\" weight=\"0,5\" rarity=\"Rare\"";
    });
    Table(xml, "boxes", n, [&](std::size_t i) {
        return "refClass=\"MysteryBoxRef\" id=\"" + id("box_", i) + "\" packageTag=\"" +
               id("pkg_", i % 7) +
               "\" type=\"MboxGear\" rarity=\"Epic\" keysCount=\"1\" hasPack10=\"true\"";
    });
    // `rewardItemIds` mixes an item and an agent, so the linking has to accept both kinds in one
    // list.
    Table(xml, "rewards", n, [&](std::size_t i) {
        return "refClass=\"RewardRef\" id=\"" + id("reward_", i) + "\" rewardXP=\"" + N(i) +
               "\" rewardHC=\"2\" mysteryBoxIds=\"" + id("box_", i) + "\" rewardGearIds=\"" +
               id("gear_", i) + "\" rewardItemIds=\"" + id("item_", i) + "," + id("agent_", i) +
               "\" rewardLoyaltyIds=\"" + id("faction_", i) + ":5\"";
    });
    // `unknown` is an id that no table defines. It exercises the path where a bundle skips an
    // entry that cannot be resolved.
    Table(xml, "bundles", n, [&](std::size_t i) {
        return "refClass=\"StoreItemBundleRef\" id=\"" + id("bundle_", i) + "\" itemId=\"" +
               id("item_", i) + "\" agentIds=\"" + id("agent_", i) + ":1\" gearIds=\"" +
               id("gear_", i) + ":2,unknown:1\" offerRefillIds=\"" + id("store_", i) + ":3\"";
    });
    Table(xml, "iaps", n, [&](std::size_t i) {
        return "refClass=\"IAPRef\" id=\"" + id("iap_", i) + "\" productId=\"com.game.hc" + N(i) +
               "\" gainHC=\"100\" defaultPrice=\"0,99\" storeItem=\"" + id("store_", i) + "\"";
    });
    // Row 0 is named `su_empty`, the id that the default status updates of GameRef need. There is
    // consequently no `su_0`, and links from other tables have to use `su_1` or `su_empty`.
    Table(xml, "statusUpdates", n, [&](std::size_t i) {
        return "refClass=\"StatusUpdateRef\" id=\"" +
               (i == 0 ? std::string("su_empty") : id("su_", i)) +
               "\" actionTextId=\"IDS_ACT\" updateTextId=\"IDS_UPD\"";
    });
    Table(xml, "themes", n, [&](std::size_t i) {
        return "refClass=\"NarrativeThemeRef\" id=\"" + id("theme_", i) +
               "\" actionSequenceIds=\"1:su_1,3:su_empty\" endingUpdateId=\"su_1\" "
               "incapacitationUpdateId=\"su_1\"";
    });
    // Each mission requires the one before it, and row 0 has an empty requirement, so the missions
    // form one chain with a start instead of a ring.
    Table(xml, "missions", n, [&](std::size_t i) {
        return "refClass=\"PveMissionRef\" id=\"" + id("mission_", i) + "\" missionNum=\"" + N(i) +
               "\" reqMission=\"" + (i ? id("mission_", i - 1) : std::string()) +
               "\" reqAgents=\"" + id("agent_", i) + "\" reqGear=\"" + id("gear_", i) +
               ":1\" actionRewardId=\"" + id("reward_", i) + "\" narrativeThemeId=\"" +
               id("theme_", i) + "\" specialRewardId=\"" + id("box_", i) +
               "\" choice1Text=\"IDS_C1\"";
    });
    Table(xml, "actors", n, [&](std::size_t i) {
        return "refClass=\"PveDialogActorRef\" id=\"" + id("actor_", i) +
               "\" firstNameId=\"IDS_F\"";
    });
    Table(xml, "phrases", n, [&](std::size_t i) {
        return "refClass=\"PveDialogPhraseRef\" id=\"" + id("phrase_", i) +
               "\" text=\"IDS_P\" actorId=\"" + id("actor_", i) + "\"";
    });
    // Neighbouring dialogs share a phrase: `phrase_1` belongs to both `dialog_1` and `dialog_0`.
    Table(xml, "dialogs", n, [&](std::size_t i) {
        return "refClass=\"PveDialogRef\" id=\"" + id("dialog_", i) + "\" phraseIds=\"" +
               id("phrase_", i) + "," + id("phrase_", next(i)) + "\"";
    });
    Table(xml, "secretOps", n, [&](std::size_t i) {
        return "refClass=\"SecretOperationRef\" id=\"" + id("secret_", i) + "\" missionIds=\"" +
               id("mission_", i) + "\"";
    });
    // One coordinate is written with a comma and the other with a point, so number parsing meets
    // both forms in a single record.
    Table(xml, "locations", n, [&](std::size_t i) {
        return "refClass=\"LocationRef\" id=\"" + id("location_", i) +
               "\" latitude=\"48,85\" longitude=\"2.35\" pveMissionAreaIds=\"a:" +
               id("mission_", i) + ",b:" + id("mission_", next(i)) +
               "\" secretOperationAreaIds=\"s:" + id("secret_", i) + "\" introId=\"" +
               id("dialog_", i) + "\"";
    });
    // Three different classes in one table, one per row. The count must equal the number of rows
    // in the array.
    Table(xml, "story", 3, [&](std::size_t i) {
        static const char* rows[] = {
            "refClass=\"TargetRef\" id=\"target_story\" isStoryTarget=\"true\"",
            ("refClass=\"ObjectiveRef\" id=\"objective_1\" objectiveType=\"AWPartipiate\" "
             "hcReward=\"5\""),
            "refClass=\"ActionMovieRef\" id=\"movie_1\" fileName=\"intro.mp4\""};
        return std::string(rows[i]);
    });
    // Only three tags are used, so from four rows on several classes share one. The counter
    // classes form a ring through `next`.
    Table(xml, "classes", n, [&](std::size_t i) {
        return "refClass=\"PlayerClassRef\" id=\"" + id("class_", i) + "\" tag=\"" +
               id("tag_", i % 3) + "\" counterClassId=\"" + id("class_", next(i)) +
               "\" battleGearClassesIds=\"Melee,Melee,Gadgets\" defaultEffectIds=\"" +
               id("effect_", i) + "\"";
    });
    // An ability joins the classes whose tag it names, so with three tags these links grow with
    // about n * n / 3. Odd rows are active and every fourth row from 1 is also a buff: rows 1 and
    // 5 are both, row 3 is active only, and even rows are neither.
    Table(xml, "abilities", n, [&](std::size_t i) {
        return "refClass=\"PlayerClassAbilityRef\" id=\"" + id("ability_", i) + "\" classTags=\"" +
               id("tag_", i % 3) + "\" isActiveAbility=\"" + (i % 2 ? "true" : "false") +
               "\" isBuffAbility=\"" + (i % 4 == 1 ? "true" : "false") + "\" effectIds=\"" +
               id("effect_", i) + "\"";
    });
    // `facility_0` and `facility_1` are named by the game record, and `effectIds` must be present
    // for a facility to link.
    Table(xml, "facilities", n, [&](std::size_t i) {
        return "refClass=\"FacilityRef\" id=\"" + id("facility_", i) +
               "\" facilityType=\"Income\" tag=\"" + id("ftag_", i) + "\" effectIds=\"" +
               id("effect_", i) + "\"";
    });
    // "gear_N:3" is unpacked into three list entries per bot when it links.
    Table(xml, "pvp", n, [&](std::size_t i) {
        return "refClass=\"BotGameRef\" id=\"" + id("bot_", i) + "\" level=\"" + N(i % 40) +
               "\" agentIds=\"" + id("agent_", i) + ":2\" gearIds=\"" + id("gear_", i) + ":3\"";
    });
    // The two dates use different layouts; the second is month first, 1 February, so it falls
    // after the start. The infusions below add a third layout with an AM marker.
    Table(xml, "alliances", n, [&](std::size_t i) {
        return "refClass=\"SeasonRef\" id=\"" + id("season_", i) +
               "\" startDate=\"2016-01-01 00:00:00\" endDate=\"2/1/2016\"";
    });
    Table(xml, "bossEvents", n, [&](std::size_t i) {
        return "refClass=\"InfusionRef\" id=\"" + id("infusion_", i) + "\" reqItemIds=\"" +
               id("item_", i) + ":2\" rewardIds=\"1:" + id("box_", i) +
               "\" starting=\"3/1/2016 10:00:00 AM\"";
    });
    // `banner_0` is the banner named by the game record, and the help text points to the section
    // in the row before it. As in the story table, the count follows the array.
    Table(xml, "screens", 3, [&](std::size_t i) {
        static const char* rows[] = {
            "refClass=\"BannerRef\" id=\"banner_0\" title=\"IDS_T\" bannerType=\"Boss\"",
            "refClass=\"HelpSectionRef\" id=\"help_section\" sortOrder=\"1\"",
            "refClass=\"HelpTextRef\" id=\"help_text\" sectionId=\"help_section\" link=\"Gear\""};
        return std::string(rows[i]);
    });
    xml += "</reference>\n";
    return xml;
}

} // namespace Vorn::Tarnwick::Game::Model::Tests
