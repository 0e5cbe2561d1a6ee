// The documented rules of each entity family: defaults, link results and link failures.
#include "ModelTestRuntime.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Leaderboards/LeaderboardRef.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

namespace Refs = Vorn::Tarnwick::Game::Model::Reference;
using ClientKit::Reference::Reference;
using ClientKit::Reference::StringList;

// Wraps the records in one table named `t` and parses them. Linking is part of the parse, so a
// record that breaks a link rule throws from here and the caller gets no reference. The name `t`
// is part of the contract: the GameRef test expects it inside the error message. The records go in
// as raw XML, so attribute values must already be escaped.
ferrox::Ref<Reference> Load(const std::string& records) {
    const std::string xml = "<reference><t><records>" + records + "</records></t></reference>";
    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    // The span only borrows the bytes of `xml`, which is destroyed when this function returns, so
    // the parse has to be done with them by then.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    return reference;
}

// Turns the outcome of a load into text: an empty string when it succeeds, otherwise the message
// of the script exception. Callers that only care that a load fails compare with "". Other
// exception types are not caught and end the test as an error, so a crash in the parser is not
// mistaken for a broken rule.
std::string LoadError(const std::string& records) {
    try {
        Load(records);
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    }
    return {};
}

// Looks a record up by id as type T. T may be a base of the record's class: the bundle test
// fetches a GearRef as ItemRef to use it as a dictionary key.
template <class T> ferrox::Ref<T> Get(const ferrox::Ref<Reference>& r, const char* id) {
    return r->Get<T>(ferrox::NewString(id));
}

std::vector<std::string> Ids(auto list) {
    std::vector<std::string> out;
    for (const auto& e : *list)
        out.push_back(e ? ferrox::ToUtf8(e->id.Get()) : "<none>");
    return out;
}

// Keeps order and repeats, which the tag checks depend on: they expect the same tag three times in
// a row.
std::vector<std::string> Texts(const StringList& list) {
    std::vector<std::string> out;
    for (const auto& s : *list)
        out.push_back(ferrox::ToUtf8(s.Get()));
    return out;
}

// Records every agent needs to link: its rarity band.
const std::string kRarities = R"(<r refClass="AgentRarityRef" id="r_c" rarity="Common"/>)";

class FamilyRulesTest : public ModelTest {};

// Loads a GameRef with nearly no attributes, so the values checked are its defaults. Two things
// have to be supplied for it to link: `newgame_FCLT`, which may be empty but not absent (the last
// check removes it), and the `su_empty` record that its status updates point to.
TEST_F(FamilyRulesTest, GameRefDefaultsAndLinks) {
    auto r = Load(R"(<r refClass="GameRef" id="default" newgame_FCLT=""/>
                     <r refClass="StatusUpdateRef" id="su_empty"/>)");
    auto game = Get<Refs::Game::GameRef>(r, "default");
    EXPECT_FLOAT_EQ(game->xpCoef, 6.25f);
    EXPECT_EQ(game->apCost_EPvP, 2);
    EXPECT_FLOAT_EQ(game->mmr_matchmaking_radius, 0.05f);
    EXPECT_EQ(game->aw_alliance_BP_loss, -3);
    EXPECT_FLOAT_EQ(game->boss_dagame_coef_by_player_low_hp, 0.1f);
    EXPECT_TRUE(game->debug_dontations);
    EXPECT_FALSE(game->hidePvPIfPvE);
    EXPECT_EQ(game->landingPageBannerIds->Count(), 0);
    auto su = Get<Refs::Pve::StatusUpdateRef>(r, "su_empty");
    // Compares pointers, not ids: the five fields must share the one `su_empty` object held by the
    // reference.
    for (auto* linked :
         {&game->emptyStatusUpdate, &game->pvpWinStatusUpdate, &game->pvpLoseStatusUpdate,
          &game->saWinStatusUpdate, &game->saLoseStatusUpdate})
        EXPECT_EQ(linked->Get(), su.Get());
    using Enums::CoreStat;
    // Influence is listed although its value is 0, because it must be present as a key rather than
    // merely missing.
    const std::vector<std::pair<CoreStat, int>> stats = {
        {CoreStat::Defense, 1},  {CoreStat::Offense, 1}, {CoreStat::HP, 100},
        {CoreStat::EPvE, 100},   {CoreStat::EPvP, 50},   {CoreStat::EAW, 70},
        {CoreStat::Influence, 0}};
    // The loop below only looks at the stats it names; the count is what catches an extra one.
    EXPECT_EQ(game->newgame_Stats->Count(), 7);
    for (auto [stat, value] : stats)
        EXPECT_EQ((*game->newgame_Stats)[stat], value);
    EXPECT_EQ((*game->newgame_Resources)[Enums::Resource::Money], 5000);
    // The same cost is reachable through the field `apCost_EPvP`, checked above, and through this
    // dictionary; both have to say 2.
    EXPECT_EQ(game->apCosts->get_Item(CoreStat::EPvP), 2);
    // `rfind(text, 0)` can match at position 0 alone, so this is a prefix test that leaves the
    // rest of the message open. If the load succeeded, LoadError would return "" and rfind would
    // give npos, which also fails the check.
    EXPECT_EQ(
        LoadError(R"(<r refClass="GameRef" id="default"/>)")
            .rfind("Error linking entity: 'default'/'GameRef' (table 't'): Field 'newgame_FCLT'",
                   0),
        0u);
}

// Covers two different list rules. Linking cleans `rewardItemIds` up, while summing two rewards
// just appends. A change that shares one code path between them would break one half of this test.
TEST_F(FamilyRulesTest, RewardsSumAndOrder) {
    auto r = Load(kRarities + R"(<r refClass="ItemRef" id="b"/><r refClass="ItemRef" id="a"/>
        <r refClass="AgentRef" id="ag" tDelta_O="" tDelta_D=""/>
        <r refClass="FactionRef" id="f"/>
        <r refClass="RewardRef" id="r1" rewardItemIds="b,a,a,ag,zz" rewardLoyaltyIds="f:5" rewardXP="3"/>
        <r refClass="RewardRef" id="r2" rewardLoyaltyIds="f:5" rewardXP="4" rewardItemIds="a"/>)");
    auto r1 = Get<Refs::Prizes::RewardRef>(r, "r1");
    // From "b,a,a,ag,zz" the second `a` is dropped, the unknown `zz` is skipped without an error,
    // and the rest is ordered by id. File order would have given b, a, ag. The agent `ag` is
    // accepted as an item.
    EXPECT_EQ(Ids(r1->rewardItems), (std::vector<std::string>{"a", "ag", "b"}));
    // Taken before the sum on purpose: the last check needs a summary that existed while rewardXP
    // was still 3.
    auto info = r1->Info();
    EXPECT_EQ(info->rewardXP, 3);
    EXPECT_NE(info->rewardItems.Get(), r1->rewardItems.Get());
    // Adds r2 into r1 in place: XP 3 + 4 = 7 and loyalty to `f` 5 + 5 = 10. The parallel
    // `rewardLoyaltyIds` text must follow to "10", or the ids and the linked dictionary would
    // disagree.
    r1->SumSummable(Get<Refs::Prizes::RewardRef>(r, "r2"));
    EXPECT_EQ(r1->rewardXP, 7);
    EXPECT_EQ(r1->rewardLoyalty->get_Item(Get<Refs::Factions::FactionRef>(r, "f")), 10);
    EXPECT_EQ(ferrox::ToUtf8(r1->rewardLoyaltyIds->get_Item(ferrox::NewString("f")).Get()), "10");
    // The `a` of r2 lands at the end although r1 already has one: the sum neither removes
    // duplicates nor sorts again.
    EXPECT_EQ(Ids(r1->rewardItems), (std::vector<std::string>{"a", "ag", "b", "a"}));
    EXPECT_EQ(info->rewardXP, 3); // the summary is a copy
}

// Checks the two ways items are gathered: a bundle names them as `id:count`, whereas a mystery box
// collects the package items that share its `packageTag`.
TEST_F(FamilyRulesTest, BundlesAndPackages) {
    auto r = Load(R"(<r refClass="GearRef" id="g1"/>
        <r refClass="StoreItemBundleRef" id="b" gearIds="g1:2,unknown:1"/>
        <r refClass="PackageItemRef" id="a1" packageTag="p"/>
        <r refClass="PackageItemRef" id="B10" packageTag="p"/>
        <r refClass="PackageItemRef" id="c" packageTag="q"/>
        <r refClass="MysteryBoxRef" id="box" packageTag="p"/>)");
    auto bundle = Get<Refs::Items::StoreItemBundleRef>(r, "b");
    // The entry `unknown:1` is skipped, which leaves one of the two. The assert stops the test
    // here, before the lookup below relies on that entry.
    ASSERT_EQ(bundle->offerGear->Count(), 1);
    EXPECT_EQ(bundle->offerGear->get_Item(Get<Refs::Items::ItemRef>(r, "g1")), 2);
    // `c` has another tag and stays out. The order is ordinal by id, where 'B' (0x42) comes before
    // 'a' (0x61). Both file order and a case-insensitive sort would put a1 first.
    EXPECT_EQ(Ids(Get<Refs::Prizes::MysteryBoxRef>(r, "box")->itemsPackage),
              (std::vector<std::string>{"B10", "a1"}));
    // An unknown id is tolerated, but an entry without its `:count` part is an error.
    EXPECT_NE(LoadError(R"(<r refClass="StoreItemBundleRef" id="b" gearIds="g1"/>)"), "");
}

// Loads one agent, one gear and one faction with few attributes, then repeats the agent with one
// requirement broken at a time.
TEST_F(FamilyRulesTest, AgentsGearAndFactions) {
    auto r = Load(R"(<r refClass="AgentRarityRef" id="r_b" rarity="Epic"/>
        <r refClass="AgentRarityRef" id="r_a" rarity="Epic"/>
        <r refClass="AgentRef" id="ag" rarity="Epic" tDelta_O="1:5,2:7" tDelta_D="" tags="x"/>
        <r refClass="GearRef" id="g"/>
        <r refClass="FactionRef" id="f"/>)");
    auto agent = Get<Refs::Agents::AgentRef>(r, "ag");
    // Two bands carry the rarity Epic. The agent gets `r_a` even though `r_b` comes first in the
    // file, so linking must not simply take the first match it reads.
    EXPECT_EQ(ferrox::ToUtf8(agent->rarityRef->id.Get()), "r_a");
    // "1:5,2:7" becomes a dictionary with integer keys: 1 gives 5 and 2 gives 7. That is why the
    // key `x` in the last check of this test cannot be read.
    EXPECT_EQ(agent->trainingDeltas_O->get_Item(1), 5);
    EXPECT_EQ(agent->trainingDeltas_O->get_Item(2), 7);
    // The record's own tag stays first and the family tag follows three times. The repeats are
    // part of the expected result, so removing duplicates here would change what tag lookups see.
    EXPECT_EQ(Texts(agent->tags), (std::vector<std::string>{"x", "Agents", "Agents", "Agents"}));
    auto gear = Get<Refs::Gear::GearRef>(r, "g");
    // No price or boost attribute is given, so these ones are defaults and not zero.
    EXPECT_EQ(gear->cost->get_Item(Enums::Resource::Money), 1);
    EXPECT_EQ(gear->cost->get_Item(Enums::Resource::HC), 1);
    EXPECT_EQ(gear->statBoost->get_Item(Enums::CoreStat::Defense), 1);
    EXPECT_EQ(Texts(gear->tags), (std::vector<std::string>{"Gear", "Gear", "Gear"}));
    EXPECT_EQ(Get<Refs::Factions::FactionRef>(r, "f")->buffDuration, 86400);
    // The rarity band is supplied so that the absent `tDelta_O` is what fails. Present but empty
    // is fine, as the `ag` record above shows.
    EXPECT_NE(LoadError(kRarities + R"(<r refClass="AgentRef" id="ag" tDelta_D=""/>)"), "");
    EXPECT_NE(LoadError(R"(<r refClass="AgentRef" id="ag" tDelta_O="" tDelta_D=""/>)"),
              ""); // no band
    EXPECT_NE(
        LoadError(kRarities + R"(<r refClass="AgentRef" id="ag" tDelta_O="x:1" tDelta_D=""/>)"),
        "");
}

// Checks links by id between missions, boxes, locations and themes, and where an empty id means
// "none" while an unknown one is an error.
TEST_F(FamilyRulesTest, MissionsAndMap) {
    auto r = Load(R"(<r refClass="MysteryBoxRef" id="box1"/>
        <r refClass="PveMissionRef" id="m1" specialRewardId=""/>
        <r refClass="PveMissionRef" id="m2" specialRewardId="box1"/>
        <r refClass="LocationRef" id="loc" pveMissionAreaIds="a:m1,b:m2"/>
        <r refClass="StatusUpdateRef" id="su_a"/><r refClass="StatusUpdateRef" id="su_b"/>
        <r refClass="NarrativeThemeRef" id="th" actionSequenceIds="1:su_a,3:su_b"/>
        <r refClass="PveDialogPhraseRef" id="ph"/>)");
    // An empty `specialRewardId` links to null and is no failure; the next check shows a filled
    // one resolving to the very box object in the reference.
    EXPECT_FALSE(Get<Refs::Pve::PveMissionRef>(r, "m1")->specialReward);
    EXPECT_EQ(Get<Refs::Pve::PveMissionRef>(r, "m2")->specialReward.Get(),
              Get<Refs::Prizes::MysteryBoxRef>(r, "box1").Get());
    auto loc = Get<Refs::World::LocationRef>(r, "loc");
    // The text "a:m1,b:m2" is kept in two forms, a dictionary by area name and a plain list of
    // missions, and the two must agree.
    EXPECT_EQ(loc->pveMissionArea->get_Item(ferrox::NewString("b")).Get(),
              Get<Refs::Pve::PveMissionRef>(r, "m2").Get());
    EXPECT_EQ(Ids(loc->pveMissions), (std::vector<std::string>{"m1", "m2"}));
    auto theme = Get<Refs::Pve::NarrativeThemeRef>(r, "th");
    // The keys are sequence numbers taken from the text, not positions. With "1:su_a,3:su_b" there
    // are two entries, key 3 is `su_b`, and the gap at 2 is allowed.
    EXPECT_EQ(theme->statusUpdates->Count(), 2);
    EXPECT_EQ(ferrox::ToUtf8(theme->statusUpdates->get_Item(3)->id.Get()), "su_b");
    EXPECT_TRUE(Get<Refs::Pve::PveDialogPhraseRef>(r, "ph")->isLeft);
    // Required gear must exist: `ghost` fails the load, unlike an unknown id in a bundle's
    // `gearIds`, which is skipped.
    EXPECT_NE(LoadError(R"(<r refClass="PveMissionRef" id="m" reqGear="ghost:1"/>)"), "");
}

// Checks links that are built from the other side: abilities and levels name their class, and the
// class ends up holding the lists.
TEST_F(FamilyRulesTest, ClassesAndPvp) {
    auto r = Load(
        R"(<r refClass="PlayerClassRef" id="spy" tag="spy" battleGearClassesIds="Melee,Melee,Gadgets"/>
        <r refClass="PlayerClassRef" id="hacker" tag="hacker"/>
        <r refClass="PlayerClassAbilityRef" id="ab" classTags="spy,hacker" isActiveAbility="true"/>
        <r refClass="PlayerClassLevelRef" id="l1" playerClassId="spy"/>
        <r refClass="GearRef" id="g1"/>
        <r refClass="BotGameRef" id="bot" gearIds="g1:3" influence="4"/>)");
    auto spy = Get<Refs::PlayerClasses::PlayerClassRef>(r, "spy");
    // Three names give two keys, because the repeated Melee is counted instead of stored again.
    EXPECT_EQ(spy->gearClassGearCounts->Count(), 2);
    EXPECT_EQ(spy->gearClassGearCounts->get_Item(Enums::GearClass::Melee), 2); // after 2 links
    EXPECT_EQ(spy->gearClassGearCounts->get_Item(Enums::GearClass::Gadgets), 1);
    // One ability with classTags "spy,hacker" is added to both classes, once in each. The match is
    // on the class's `tag`, which in these records happens to equal its id.
    EXPECT_EQ(Ids(spy->attackAbilityRefs), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(Ids(Get<Refs::PlayerClasses::PlayerClassRef>(r, "hacker")->attackAbilityRefs),
              (std::vector<std::string>{"ab"}));
    EXPECT_EQ(Ids(spy->levels), (std::vector<std::string>{"l1"}));
    auto bot = Get<Refs::Pvp::BotGameRef>(r, "bot");
    // "g1:3" is expanded into three entries for the same gear, where a bundle keeps the count as a
    // number.
    EXPECT_EQ(Ids(bot->gear), (std::vector<std::string>{"g1", "g1", "g1"}));
    EXPECT_EQ(bot->stats->get_Item(Enums::CoreStat::Influence), 4);
    EXPECT_EQ(bot->resources->get_Item(Enums::Resource::Money), 100000);
    // A class without `battleGearClassesIds` loads, as `hacker` shows, so the name Laser, which is
    // no gear class, is what fails here.
    EXPECT_NE(LoadError(R"(<r refClass="PlayerClassRef" id="c" battleGearClassesIds="Laser"/>)"),
              "");
    // An ability that names no `classTags` cannot be attached to a class and fails the load.
    EXPECT_NE(
        LoadError(
            R"(<r refClass="PlayerClassRef" id="c"/><r refClass="PlayerClassAbilityRef" id="a"/>)"),
        "");
    // A facility needs its `effectIds` attribute; the text test below passes it empty and loads.
    EXPECT_NE(LoadError(R"(<r refClass="FacilityRef" id="f"/>)"), "");
    // `x` is a record of the same load, so a dangling id is not what fails here.
    EXPECT_NE(
        LoadError(
            R"(<r refClass="RewardRef" id="x"/><r refClass="PvpRewardRef" id="p" winRewardIds="x"/>)"),
        "");
}

// Each text property reads its own id (no localization here, so the text is the id): a
// property that read a sibling's id would show the wrong name or text.
TEST_F(FamilyRulesTest, TextPropertiesReadTheirOwnIds) {
    // The text ids differ throughout, so a getter that reads a sibling's id cannot pass by chance.
    // The rarity band, the empty `tDelta_O` and `tDelta_D` and the empty `effectIds` are there
    // just to let the agent and the facility link.
    auto r = Load(kRarities + R"(
        <r refClass="AgentRef" id="ag" tDelta_O="" tDelta_D="" nickNameId="IDS_NICK"
           firstNameId="IDS_FIRST" lastNameId="IDS_LAST" fancyTextId="IDS_FANCY"/>
        <r refClass="PveDialogActorRef" id="actor" firstNameId="IDS_AF" lastNameId="IDS_AL"/>
        <r refClass="TargetRef" id="target" firstNameId="IDS_TF" lastNameId="IDS_TL"/>
        <r refClass="StatusUpdateRef" id="su" actionTextId="IDS_SA" updateTextId="IDS_SU"/>
        <r refClass="PveMissionRef" id="m" actionTextId="IDS_MA" choice1TextId="IDS_C1"
           choice2TextId="IDS_C2" choiceTextId="IDS_C"/>
        <r refClass="PveDialogPhraseRef" id="ph" textId="IDS_PH"/>
        <r refClass="ObjectiveRef" id="obj" earnedDescriptionId="IDS_OBJ"/>
        <r refClass="FacilityRef" id="fac" effectIds="" effectDescriptionId="IDS_FE"
           descriptionShortId="IDS_FS"/>
        <r refClass="PlayerClassAbilityUpgradeRef" id="up" descriptionFullId="IDS_UF"/>)");
    auto agent = Get<Refs::Agents::AgentRef>(r, "ag");
    auto actor = Get<Refs::Pve::PveDialogActorRef>(r, "actor");
    auto target = Get<Refs::Missions::TargetRef>(r, "target");
    auto su = Get<Refs::Pve::StatusUpdateRef>(r, "su");
    auto mission = Get<Refs::Pve::PveMissionRef>(r, "m");
    auto phrase = Get<Refs::Pve::PveDialogPhraseRef>(r, "ph");
    auto objective = Get<Refs::Objectives::ObjectiveRef>(r, "obj");
    auto facility = Get<Refs::Facilities::FacilityRef>(r, "fac");
    auto upgrade = Get<Refs::PlayerClasses::PlayerClassAbilityUpgradeRef>(r, "up");
    // The getters run while this table is filled, so it holds the texts as loaded, before the
    // setters further down change the mission and the phrase.
    const struct {
        const char* property;
        ClientKit::Reference::RString text;
        const char* expected;
    } cases[] = {
        {"agent nickName", agent->get_nickName(), "IDS_NICK"},
        {"agent firstName", agent->get_firstName(), "IDS_FIRST"},
        {"agent lastName", agent->get_lastName(), "IDS_LAST"},
        {"agent fancyText", agent->get_fancyText(), "IDS_FANCY"},
        {"actor firstName", actor->get_firstName(), "IDS_AF"},
        {"actor lastName", actor->get_lastName(), "IDS_AL"},
        {"target firstName", target->get_firstName(), "IDS_TF"},
        {"target lastName", target->get_lastName(), "IDS_TL"},
        {"status actionText", su->get_actionText(), "IDS_SA"},
        {"status updateText", su->get_updateText(), "IDS_SU"},
        {"mission actionText", mission->get_actionText(), "IDS_MA"},
        {"mission choice1Text", mission->get_choice1Text(), "IDS_C1"},
        {"mission choice2Text", mission->get_choice2Text(), "IDS_C2"},
        {"mission choiceText", mission->get_choiceText(), "IDS_C"},
        {"phrase text", phrase->get_text(), "IDS_PH"},
        {"objective earnedDescription", objective->get_earnedDescription(), "IDS_OBJ"},
        {"facility effectDescription", facility->get_effectDescription(), "IDS_FE"},
        {"facility descriptionShort", facility->get_descriptionShort(), "IDS_FS"},
        {"upgrade descriptionFull", upgrade->get_descriptionFull(), "IDS_UF"},
    };
    // The property label goes into the failure output, since the loop would otherwise not tell
    // which getter was wrong.
    for (const auto& c : cases)
        EXPECT_EQ(ferrox::ToUtf8(c.text.Get()), c.expected) << c.property;
    // Scripts reach the facility's texts as properties too.
    for (const char* getter : {"get_effectDescription", "get_descriptionShort"})
        EXPECT_NE(ferrox::FindMethod(ferrox::ClassOf<Refs::Facilities::FacilityRef>(), getter, 0),
                  nullptr)
            << getter;

    // The setters store into their own id and leave the siblings alone.
    mission->set_choice2Text(ferrox::NewString("IDS_NEW"));
    EXPECT_EQ(ferrox::ToUtf8(mission->choice2TextId.Get()), "IDS_NEW");
    EXPECT_EQ(ferrox::ToUtf8(mission->choice1TextId.Get()), "IDS_C1");
    EXPECT_EQ(ferrox::ToUtf8(mission->choiceTextId.Get()), "IDS_C");
    // Read back through the getter, so this checks that setter and getter use the same id.
    phrase->set_text(ferrox::NewString("IDS_PH2"));
    EXPECT_EQ(ferrox::ToUtf8(phrase->get_text().Get()), "IDS_PH2");
}

// Covers defaults, date formats and the handling of empty ids. An empty id leaves a slot unfilled
// in a leaderboard but drops the whole entry in an infusion.
TEST_F(FamilyRulesTest, AlliancesLeaderboardsAndBossEvents) {
    auto r = Load(R"(<r refClass="SeasonRewardRef" id="sr"/>
        <r refClass="AWLeagueRef" id="lg"/><r refClass="AllianceRewardRef" id="ar"/>
        <r refClass="SeasonRef" id="s" startDate="1/2/2016" endDate="2016-03-04" leagueAllianceRewardIds="lg:ar"/>
        <r refClass="RewardRef" id="p1"/>
        <r refClass="LeaderboardRef" id="lb" t1_prizeId="p1" t3_prizeId="" t2_start="11"/>
        <r refClass="ItemRef" id="it"/>
        <r refClass="InfusionRef" id="inf" reqItemIds=":4,it:2"/>)");
    auto reward = Get<Refs::Alliances::SeasonRewardRef>(r, "sr");
    EXPECT_EQ(reward->competitionType, Enums::CompetitionType::Undefined);
    EXPECT_EQ(reward->leaderboardPositionLowest, -1);
    EXPECT_EQ(reward->leaderboardPositionHighest, -1);
    auto season = Get<Refs::Alliances::SeasonRef>(r, "s");
    // "1/2/2016" is read month first, giving 2 January and not 1 February. The end date uses the
    // year-first layout, and both are accepted in one record.
    EXPECT_EQ(season->startDate.Format("yyyy-MM-dd"), "2016-01-02");
    EXPECT_EQ(season->leagueAllianceRewards->Count(), 1); // cleared before each of its 2 links
    auto board = Get<Refs::Leaderboards::LeaderboardRef>(r, "lb");
    // There are three tiers whether or not a prize is named. The list counts from 0, so `t2_start`
    // appears at index 1, and the empty `t3_prizeId` leaves index 2 in place with a null reward.
    ASSERT_EQ(board->rewards->Count(), 3);
    EXPECT_TRUE(board->rewards->get_Item(0)->rewardRef);
    EXPECT_EQ(board->rewards->get_Item(1)->startRank, 11);
    EXPECT_FALSE(board->rewards->get_Item(2)->rewardRef);
    auto infusion = Get<Refs::Infusions::InfusionRef>(r, "inf");
    // In ":4,it:2" the first entry has no id and is skipped without an error, which leaves one
    // requirement.
    EXPECT_EQ(infusion->reqItems->Count(), 1);
    EXPECT_EQ(LoadError(R"(<r refClass="SeasonRef" id="s"/>)"),
              ""); // dates only fail when given empty
    EXPECT_NE(LoadError(R"(<r refClass="SeasonRef" id="s" startDate=""/>)"), "");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Tests

namespace Vorn::Tarnwick::Game::Model::Tests {
namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

class GamePushesTest : public ModelTest {};

// Checks that each way of making a push leaves usable lists: a list with nothing to hold is empty,
// not null, so callers can add or count without a check.
TEST_F(GamePushesTest, ConstructorsFillPlayerPatchesAndNotifications) {
    using namespace Pushes;
    auto patch = ferrox::New<ClientKit::Orders::StatePatch>();
    auto push =
        NotificationPush::Create(ferrox::NewString("p1"), patch, ferrox::NewString("hello"));
    EXPECT_EQ(ferrox::ToUtf8(push->playerId.Get()), "p1");
    EXPECT_EQ(push->statePatches->Count(), 1);
    ASSERT_EQ(push->notifications->Count(), 1);
    // The same text again still raises the count to 2; notifications are not merged.
    push->AddNotification(ferrox::NewString("hello"));
    EXPECT_EQ(push->notifications->Count(), 2);
    auto plain =
        NotificationPush::CreateWithNotification(ferrox::NewString("p2"), ferrox::NewString("n"));
    EXPECT_EQ(plain->statePatches->Count(), 0);
    EXPECT_EQ(plain->notifications->Count(), 1);
    auto admin = AdminPush::Create(ferrox::NewString("p3"));
    EXPECT_EQ(ferrox::ToUtf8(admin->playerId.Get()), "p3");
    EXPECT_EQ(admin->statePatches->Count(), 0);
    // Without an argument no player is set, and the id is null rather than an empty string.
    EXPECT_FALSE(PvPFinishPush::Create()->playerId);
    // The script constructor (as reflection makes objects) also creates the lists.
    ferrox::ObjectRef made = ferrox::NewObject(ferrox::ClassOf<NotificationPush>());
    ferrox::ExceptionRef exception;
    // Creating the object and running its constructor are separate steps here. The lists checked
    // below come from the constructor, without any of the Create functions.
    ferrox::RunConstructor(made.Get(), &exception);
    EXPECT_TRUE(static_cast<NotificationPush*>(made.Get())->notifications);
    EXPECT_TRUE(static_cast<NotificationPush*>(made.Get())->statePatches);
}

// Sends three kinds of push to text and back through the base type ClientPush. Since the reader is
// only told the base, the type written into the text has to select the class.
TEST_F(GamePushesTest, ThePushesTravelThroughTheSerializerWithTheirTypeFirst) {
    using namespace Pushes;
    auto container = DI::Container::New();
    ClientKit::Common::SerializerSetup setup;
    // Names the base classes whose values carry their type in the text. ClientPush has to be among
    // them for the round trip below to give back the derived classes.
    setup.polymorphicBases = {ferrox::ClassOf<ClientKit::Orders::StatePatch>(),
                              ferrox::ClassOf<ClientKit::Pushes::ClientPush>()};
    setup.module = ferrox::OpenAssembly("Vorn.Game");
    ClientKit::Common::RegisterSerializers(container.Get(), setup);
    // `held` owns the service; the raw interface pointer taken from it on the next line is valid
    // only while `held` lives.
    auto held = container->Resolve<ClientKit::Common::ISerializer>();
    auto* serializer = dynamic_cast<ClientKit::Common::ISerializer*>(held.Get());
    ASSERT_NE(serializer, nullptr);
    // Stored as base references, so the serializer is called with ClientPush as the static type.
    // Each push gets a player id because the last check reads the text behind `playerId`. The
    // order must match `names` below.
    const ferrox::Ref<ClientKit::Pushes::ClientPush> pushes[] = {
        AdminPush::Create(ferrox::NewString("p1")), PvPFinishPush::Create(ferrox::NewString("p2")),
        NotificationPush::CreateWithNotification(ferrox::NewString("p3"), ferrox::NewString("n"))};
    const char* names[] = {"AdminPush", "PvPFinishPush", "NotificationPush"};
    for (int i = 0; i < 3; ++i) {
        const std::string text = serializer->Serialize(pushes[i])->ToUtf8();
        // A prefix test: the text has to begin with, for example, {"@type":"AdminPush", so the
        // type must be the first member and not merely present.
        EXPECT_EQ(text.rfind(std::string("{\"@type\":\"") + names[i] + "\"", 0), 0u) << text;
        auto back = serializer->Deserialize<ferrox::Ref<ClientKit::Pushes::ClientPush>>(
            ferrox::NewString(text).Get());
        // Compares the runtime classes, which would differ if the reader had built a plain
        // ClientPush.
        ASSERT_EQ(back->GetClass(), pushes[i]->GetClass()) << text;
        EXPECT_EQ(back->playerId->ToUtf8(), pushes[i]->playerId->ToUtf8());
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Tests
