/*
 * Loads reference XML through the real parser and checks the linked result, for both good and
 * broken records. Each test builds its own Reference with Load, from the generated document or
 * from a few records wrapped by Doc, so no records are shared between tests. Typed lookups by id
 * then show whether attributes were decoded and ids were turned into object links. Failure cases
 * go through LinkError, which flattens the thrown exception and its inner one into a single
 * string. The fixture starts the run time first, because creating a Reference or a string depends
 * on it.
 */
#include "GeneratedReference.h"
#include "ModelTestRuntime.h"

#include "ClientKit/Reference/Reference.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Gear/TeamSlotRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/Talents/TalentRef.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/Exception.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

namespace Refs = Vorn::Tarnwick::Game::Model::Reference;
using ClientKit::Reference::EntityRef;
using ClientKit::Reference::Reference;
using Model::Effects::EffectConditionParam;
using Model::Effects::EffectConditionTest;
using Model::Effects::EffectDomain;
using Model::Effects::EffectTarget;

// A load error leaves here as an exception, so a returned reference has been parsed and linked in
// full.
ferrox::Ref<Reference> Load(const std::string& xml) {
    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    // The span only borrows the bytes of the string, so xml has to stay alive and unchanged until
    // the call returns.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    return reference;
}

// Puts the records in one table named 't', the table name the expected error messages below
// contain.
std::string Doc(const std::string& records) {
    return "<reference><t><records>" + records + "</records></t></reference>";
}

// The message of the inner error of a failed load; empty when it loads.
std::string LinkError(const std::string& records) {
    // Only script exceptions are turned into text. An exception of another type passes through and
    // fails the calling test.
    try {
        Load(Doc(records));
    } catch (const ferrox::ScriptException& e) {
        // The outer message comes first, since the failure cases compare from the start of the
        // string. The inner message follows the bar and shows up in the output when a comparison
        // fails.
        return ferrox::ExceptionMessage(e.Get()) + " | " +
               ferrox::ExceptionMessage(e.Get()->m_innerException.Get());
    }
    return {};
}

// The id has to belong to a record of type T, because the lookup is made by type and id together.
template <class T> ferrox::Ref<T> Get(const ferrox::Ref<Reference>& r, const char* id) {
    return r->Get<T>(ferrox::NewString(id));
}

class ModelReferenceTest : public ModelTest {};

// Samples one or more records from many families rather than checking all of them, so an expected
// value here depends on the formula the generator uses for that field. Changing the generator
// means changing these numbers too.
TEST_F(ModelReferenceTest, GeneratedDocumentLoadsAndLinksEveryFamily) {
    auto reference = Load(GenerateReferenceXml(1000)); // 30 records per table
    EXPECT_EQ(reference->GetAll<Refs::Effects::EffectRef>()->Count(), 30);
    EXPECT_EQ(reference->GetAll<Refs::Agents::AgentTalentSetRef>()->Count(), 30);
    EXPECT_EQ(reference->GetAll<Refs::Gear::TeamSlotRef>()->Count(), 30);

    auto effect = Get<Refs::Effects::EffectRef>(reference, "effect_3");
    EXPECT_EQ(effect->target, EffectTarget::AgentOffense);
    // ASSERT rather than EXPECT, as here, stops the test where a following line indexes into the
    // list that was counted.
    ASSERT_EQ(effect->domains->Count(), 2);
    EXPECT_EQ(effect->domains->get_Item(1), EffectDomain::PvP);
    EXPECT_EQ(effect->conditionParam, EffectConditionParam::HealthPercent);
    EXPECT_EQ(effect->conditionTest, EffectConditionTest::Greater);
    // Ranked values are looked up by rank, not by position: rank 2 of effect_3 holds 20.
    EXPECT_EQ(effect->rankedValues->get_Item(2), 20);
    EXPECT_EQ(effect->rankedChances->get_Item(1), 5);

    // With 30 records numbered from 0, talent_29 is the last one. Its second effect is effect_0,
    // so this also covers a reference that wraps round to the start of the table.
    auto talent = Get<Refs::Talents::TalentRef>(reference, "talent_29");
    ASSERT_EQ(talent->effects->Count(), 2);
    // Comparing raw pointers checks identity: the link must lead to the very object the reference
    // returns for that id, not to an equal copy.
    EXPECT_EQ(talent->effects->get_Item(1).Get(),
              Get<Refs::Effects::EffectRef>(reference, "effect_0").Get());
    auto set = Get<Refs::Agents::AgentTalentSetRef>(reference, "talent_set_5");
    // The dictionary is keyed by the talent record, not by its id, so the key has to be fetched
    // from the same reference first.
    EXPECT_EQ(
        set->talents->get_Item(Get<Refs::Agents::AgentTalentRef>(reference, "agent_talent_6")), 3);
    auto slot = Get<Refs::Gear::TeamSlotRef>(reference, "slot_7");
    EXPECT_EQ(slot->slot, Enums::TeamSlot::Slot3);
    EXPECT_EQ(slot->effects->get_Item(0).Get(),
              Get<Refs::Effects::EffectRef>(reference, "effect_7").Get());
    EXPECT_EQ(ferrox::ToUtf8(slot->get_unlockDescription().Get()), "IDS_UNLOCK");

    // Items, agents, gear, factions.
    auto agent = Get<Refs::Agents::AgentRef>(reference, "agent_4");
    EXPECT_EQ(agent->rarityRef.Get(),
              Get<Refs::Agents::AgentRarityRef>(reference, "rarity_3").Get());
    EXPECT_EQ(agent->factionRef.Get(),
              Get<Refs::Factions::FactionRef>(reference, "faction_4").Get());
    EXPECT_EQ(agent->trainingDeltas_O->get_Item(2), 7);
    EXPECT_EQ(agent->cost->get_Item(Enums::Resource::HC), 4);
    EXPECT_EQ(agent->ingredients->get_Item(Get<Refs::Items::ItemRef>(reference, "item_4")), 2);
    auto gear = Get<Refs::Gear::GearRef>(reference, "gear_9");
    EXPECT_EQ(gear->reqPveMission.Get(),
              Get<Refs::Pve::PveMissionRef>(reference, "mission_9").Get());
    EXPECT_EQ(gear->statBoost->get_Item(Enums::CoreStat::Offense), 9);
    auto reward = Get<Refs::Prizes::RewardRef>(reference, "reward_2");
    ASSERT_EQ(reward->rewardItems->Count(), 2); // agent_2 and item_2, in id order
    EXPECT_EQ(ferrox::ToUtf8(reward->rewardItems->get_Item(0)->id.Get()), "agent_2");
    auto box = Get<Refs::Prizes::MysteryBoxRef>(reference, "box_1");
    EXPECT_GT(box->itemsPackage->Count(), 0);
    auto bundle = Get<Refs::Items::StoreItemBundleRef>(reference, "bundle_3");
    EXPECT_EQ(bundle->offerGear->Count(), 1);
    EXPECT_EQ(Get<Refs::Items::IAPRef>(reference, "iap_1")->storeItemRef.Get(),
              Get<Refs::Items::StoreItemRef>(reference, "store_1").Get());

    // PvE and the world map.
    auto mission = Get<Refs::Pve::PveMissionRef>(reference, "mission_5");
    EXPECT_EQ(mission->reqMissionRef.Get(),
              Get<Refs::Pve::PveMissionRef>(reference, "mission_4").Get());
    EXPECT_EQ(mission->specialReward.Get(),
              Get<Refs::Prizes::MysteryBoxRef>(reference, "box_5").Get());
    EXPECT_EQ(ferrox::ToUtf8(mission->choice1TextId.Get()), "IDS_C1");
    auto location = Get<Refs::World::LocationRef>(reference, "location_0");
    EXPECT_EQ(location->pveMissions->Count(), 2);
    EXPECT_EQ(location->intro.Get(), Get<Refs::Pve::PveDialogRef>(reference, "dialog_0").Get());
    auto theme = Get<Refs::Pve::NarrativeThemeRef>(reference, "theme_0");
    EXPECT_TRUE(theme->statusUpdates->ContainsKey(3));
    EXPECT_TRUE(Get<Refs::Pve::PveDialogPhraseRef>(reference, "phrase_0")->isLeft);

    // Classes, facilities, PvP, alliances, boss events, screens.
    auto playerClass = Get<Refs::PlayerClasses::PlayerClassRef>(reference, "class_0");
    EXPECT_EQ(playerClass->gearClassGearCounts->get_Item(Enums::GearClass::Melee), 2);
    // The abilities of a class are split over three lists, and the sum checks that none was lost
    // or filed twice, without fixing how many go where.
    EXPECT_EQ(playerClass->attackAbilityRefs->Count() + playerClass->buffAbilityRefs->Count() +
                  playerClass->passiveAbilityRefs->Count(),
              10);
    auto bot = Get<Refs::Pvp::BotGameRef>(reference, "bot_0");
    EXPECT_EQ(bot->gear->Count(), 3);
    EXPECT_EQ(ferrox::ToUtf8(bot->name.Get()), "Obfuscado");
    auto season = Get<Refs::Alliances::SeasonRef>(reference, "season_0");
    // Formatting the date checks every part down to the second, so a shift by a time zone would
    // show up.
    EXPECT_EQ(season->endDate.Format("yyyy-MM-dd HH:mm:ss"), "2016-02-01 00:00:00");
    auto infusion = Get<Refs::Infusions::InfusionRef>(reference, "infusion_1");
    EXPECT_EQ(infusion->starting.Format("yyyy-MM-dd HH:mm:ss"), "2016-03-01 10:00:00");
    EXPECT_EQ(infusion->reqItems->Count(), 1);
    auto help = Get<Refs::Game::HelpTextRef>(reference, "help_text");
    EXPECT_EQ(help->section.Get(),
              Get<Refs::Game::HelpSectionRef>(reference, "help_section").Get());

    // The tuning constants.
    auto game = Get<Refs::Game::GameRef>(reference, "default");
    EXPECT_FLOAT_EQ(game->xpCoef, 6.5f);
    EXPECT_EQ(game->newgame_AGNTs->Count(), 1); // 'agent_1:' has no count
    EXPECT_EQ(game->newgame_GEARs->get_Item(Get<Refs::Gear::GearRef>(reference, "gear_0")), 2);
    EXPECT_EQ(game->newgame_FCLTs->Count(), 2);
    EXPECT_EQ(game->emptyStatusUpdate.Get(),
              Get<Refs::Pve::StatusUpdateRef>(reference, "su_empty").Get());
    EXPECT_EQ(game->landingPageBanners->Count(), 1);
}

// An effect with only its values given must still be usable: enumerations fall back to Pass and
// None, and the omitted lists are empty rather than null, as the Count calls rely on.
TEST_F(ModelReferenceTest, EffectDefaultsAndLinkRules) {
    auto reference = Load(Doc(R"(<r refClass="EffectRef" id="e" values="1:10,2:20"/>
        <r refClass="TalentRef" id="t" effectIds="e,ghost"/>)"));
    auto effect = Get<Refs::Effects::EffectRef>(reference, "e");
    EXPECT_EQ(effect->conditionTest, EffectConditionTest::Pass);
    EXPECT_EQ(effect->conditionParam, EffectConditionParam::None);
    EXPECT_EQ(effect->domains->Count(), 0);
    EXPECT_EQ(effect->rankedValues->Count(), 2);
    // The text '1:10,2:20' is read as rank:value pairs, so rank 1 gives 10 and rank 2 gives 20.
    EXPECT_EQ(effect->rankedValues->get_Item(1), 10);
    EXPECT_EQ(effect->rankedChances->Count(), 0);
    auto talent = Get<Refs::Talents::TalentRef>(reference, "t");
    // The list 'e,ghost' keeps both places, so later effects would not shift position. Code that
    // walks a talent's effects therefore has to expect a null item. A talent set is stricter: its
    // unknown id is an error in the next test.
    ASSERT_EQ(talent->effects->Count(), 2);
    EXPECT_FALSE(talent->effects->get_Item(1)); // unknown id: an absent item
}

// Each case holds records that must fail to load, and the error must name the record's id and
// class so that bad data can be found.
TEST_F(ModelReferenceTest, LinkFailuresNameTheRecord) {
    // The name only labels a failed case in the output, and message is the expected start of the
    // error, not the whole of it.
    struct Case {
        const char* name;
        std::string records;
        std::string message;
    };
    // Some messages are given down to the inner reason and others stop after the record's name,
    // which leaves the rest of the wording free to change. The short talent set has three ids but
    // two values. The bad slot name fails earlier than the others, while the record is being
    // added, hence 'Error adding' with a record number instead of 'Error linking'.
    const std::vector<Case> cases = {
        {"effect without values", R"(<r refClass="EffectRef" id="e"/>)",
         "Error linking entity: 'e'/'EffectRef' (table 't'): Field 'values' must be given."},
        {"unknown domain", R"(<r refClass="EffectRef" id="e" values="1:1" domainsIds="PvE,Moon"/>)",
         "Error linking entity: 'e'/'EffectRef'"},
        {"talent set short of values",
         R"(<r refClass="AgentTalentRef" id="a"/><r refClass="AgentTalentRef" id="b"/>
            <r refClass="AgentTalentRef" id="c"/>
            <r refClass="AgentTalentSetRef" id="s" talentIds="a,b,c" levelValues="1,2"/>)",
         "Error linking entity: 's'/'AgentTalentSetRef'"},
        {"talent set with unknown talent",
         R"(<r refClass="AgentTalentSetRef" id="s" talentIds="zz" levelValues="1"/>)",
         "Error linking entity: 's'/'AgentTalentSetRef' (table 't'): Unknown AgentTalentRef id "
         "'zz' in talentIds."},
        {"talent without effect ids", R"(<r refClass="TalentRef" id="t"/>)",
         "Error linking entity: 't'/'TalentRef'"},
        {"gear bonus without ids", R"(<r refClass="AgentGearBonusRef" id="g"/>)",
         "Error linking entity: 'g'/'AgentGearBonusRef'"},
        {"target without domains", R"(<r refClass="EffectTargetRef" id="x" target="HP"/>)",
         "Error linking entity: 'x'/'EffectTargetRef'"},
        {"bad enumeration name", R"(<r refClass="TeamSlotRef" id="x" slot="Slot9"/>)",
         "Error adding 'x'/'TeamSlotRef' (table 't', record 1)"},
    };
    for (const auto& c : cases) {
        const std::string error = LinkError(c.records);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. If the records load after all, the error is empty, rfind returns npos and the case
        // fails.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.name << ": " << error;
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Tests
