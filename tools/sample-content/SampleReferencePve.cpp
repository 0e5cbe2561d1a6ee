#include "SampleReferencePve.h"

#include <stdexcept>

namespace sample_content {

namespace {
// Every generated mission belongs to a secret operation, and a new player's tutorial locks
// every field mission but its first, "pve_1_1": the first region gets that mission in its first
// area (its operation's mission moves to the second). It asks for the new game's first agent
// and for a field kit a new player lacks but may buy (every generated gear is locked behind a
// mission of its own), so that its first action opens the gear requirement and, once the kit is
// bought there, plays the mission; the agent it asks for is its featured one. Its choice is
// between two of the factions a new player picks from, by their crests. The tutorial's second
// mission, "pve_1_2", stands in Kingston's third area; the Harbour's holds the costly vault
// instead.
constexpr const char* kFieldMission =
    "<fieldMissions><records>\n"
    "<r refClass=\"PveMissionRef\" id=\"pve_1_1\" nameId=\"IDS_MISSION_HARBOUR_DROP\" "
    "missionNum=\"10\" reqAgents=\"agent_0\" "
    "reqGear=\"gear_field_kit:1\" actionsNum=\"3\" actionCostNrj=\"1\" "
    "actionRewardId=\"reward_0\" narrativeThemeId=\"theme_0\" maxIntelCount=\"3\" "
    "choiseFaction1=\"faction_love\" choiseFaction2=\"faction_duty\" loyaltyGain=\"5\" "
    "choice1TextId=\"IDS_C1\" narrativeAgent=\"agent_0\"/>\n"
    // The tutorial's second mission: three steps a new player's energy pays.
    "<r refClass=\"PveMissionRef\" id=\"pve_1_2\" nameId=\"IDS_MISSION_EMBASSY_VAULT\" "
    "missionNum=\"11\" actionsNum=\"3\" "
    "actionCostNrj=\"2\" actionRewardId=\"reward_0\" narrativeThemeId=\"theme_0\" "
    "maxIntelCount=\"3\"/>\n"
    // A field mission whose every step costs more energy than a player ever holds: its action
    // opens the energy refill.
    "<r refClass=\"PveMissionRef\" id=\"pve_vault\" nameId=\"IDS_MISSION_BANK_VAULT\" "
    "missionNum=\"13\" actionsNum=\"3\" "
    "actionCostNrj=\"500\" actionRewardId=\"reward_0\" narrativeThemeId=\"theme_0\" "
    "maxIntelCount=\"3\"/>\n"
    // A field mission of the second region (its area "a", as the first one's) whose every step
    // pays more XP than a new player lacks for his next level (he starts with two of its three):
    // its first step raises him mid-mission, its second leaves him short of the level after.
    "<r refClass=\"PveMissionRef\" id=\"pve_2_1\" nameId=\"IDS_MISSION_NIGHT_TRAIN\" "
    "missionNum=\"12\" reqAgents=\"agent_0\" "
    "actionsNum=\"3\" actionCostNrj=\"1\" actionRewardId=\"reward_field_xp\" "
    "narrativeThemeId=\"theme_0\" maxIntelCount=\"3\"/>\n"
    "</records></fieldMissions>\n"
    "<fieldRewards><records>\n"
    "<r refClass=\"RewardRef\" id=\"reward_field_xp\" rewardXP=\"2\"/>\n"
    "</records></fieldRewards>\n"
    // The kit: unlocked from the start, bought for money at once, listed by the gear shop only
    // once owned.
    "<fieldGear><records>\n"
    "<r refClass=\"GearRef\" id=\"gear_field_kit\" nameId=\"IDS_GEAR_FIELD_KIT\" "
    "gearClass=\"Gadgets\" gearType=\"Regular\" rarity=\"Common\" statBoostAttack=\"1\" "
    "statBoostDefence=\"1\" priceSC=\"20\" priceHC=\"0\" isInShop=\"false\"/>\n"
    "</records></fieldGear>\n"
    // The tutorial's first goal (the only objective it shows while it runs): the first mission
    // finished once, paying gold. It counts that mission's runs: a goal counting missions whose
    // every intel is gathered would wait for three runs, one intel each, while the tutorial
    // waits for its claim after the first.
    "<tutorialObjectives><records>\n"
    "<r refClass=\"ObjectiveRef\" id=\"obj030\" nameId=\"IDS_OBJECTIVE_FIRST_MISSION\" "
    "enabled=\"true\" objectiveType=\"Pve\" parameter=\"FinishXTimes\" value=\"pve_1_1\" "
    "hcReward=\"10\"/>\n"
    // The duel's goal: one duel won (the tutorial completes it as its duel starts).
    "<r refClass=\"ObjectiveRef\" id=\"obj011\" nameId=\"IDS_OBJECTIVE_FIRST_DUEL\" "
    "enabled=\"true\" objectiveType=\"PvpWinBattle\" value=\"1\" hcReward=\"10\"/>\n"
    // The facility's goal: the tutorial's facility built (its first level complete).
    "<r refClass=\"ObjectiveRef\" id=\"obj031\" nameId=\"IDS_OBJECTIVE_FIRST_FACILITY\" "
    "enabled=\"true\" objectiveType=\"Upgrade\" parameter=\"facility_universal\" "
    "value=\"1\" hcReward=\"10\"/>\n"
    "</records></tutorialObjectives>\n";
// The tutorial's location: a port of its own on the globe, whose areas hold the tutorial's two
// field missions as the first generated location's do (so the runs that play those missions
// there still find them; its third area holds the tutorial's second mission, the Harbour's the
// costly vault). It stands first among the locations, so a mission it shares is counted as its
// own.
constexpr const char* kFirstLocationRecord = "<r refClass=\"LocationRef\" ";
constexpr const char* kTutorialLocation =
    "<r refClass=\"LocationRef\" id=\"kingston\" nameId=\"IDS_LOCATION_KINGSTON\" "
    "latitude=\"2.0\" longitude=\"-68.0\" regionId=\"region_kingston\" "
    "pveMissionAreaIds=\"c:pve_1_2,a:pve_1_1,b:mission_0\" secretOperationAreaIds=\"s:secret_0\" "
    "introId=\"dialog_0\"/>\n";
constexpr const char* kGeneratedFirstAreas = "pveMissionAreaIds=\"a:mission_0,b:mission_1\"";
// The region map centres on each mission not yet started in the order of its areas: the
// costly mission's area comes first, so that the map opens on the first mission's while that
// one is new.
constexpr const char* kFieldMissionAreas =
    "pveMissionAreaIds=\"c:pve_vault,a:pve_1_1,b:mission_0\"";
constexpr const char* kGeneratedSecondAreas = "pveMissionAreaIds=\"a:mission_1,b:mission_2\"";
constexpr const char* kSecondRegionAreas =
    "pveMissionAreaIds=\"c:mission_1,a:pve_2_1,b:mission_2\"";
constexpr const char* kPveDocumentEnd = "</reference>";

// The generated locations, missions and operations come without names: each gets its own (the
// region map's header, its markers, an operation's card and the mission screen show them), the
// operations a description and the missions the picture their operation's card shows. A
// location's record is found by its id after a space (a mission names its location by an
// attribute that ends in "Id").
struct NamedRecord {
    const char* record;
    const char* attributes;
};
constexpr NamedRecord kNamedRecords[] = {
    {" id=\"location_0\"", " nameId=\"IDS_LOCATION_HARBOUR\""},
    {" id=\"location_1\"", " nameId=\"IDS_LOCATION_OLD_TOWN\""},
    {" id=\"location_2\"", " nameId=\"IDS_LOCATION_HILLSIDE\""},
    {"refClass=\"PveMissionRef\" id=\"mission_0\"",
     " nameId=\"IDS_MISSION_DEAD_LETTER\" icon=\"opulent_hotel\""},
    {"refClass=\"PveMissionRef\" id=\"mission_1\"",
     " nameId=\"IDS_MISSION_GLASS_TOWER\" icon=\"opulent_hotel\""},
    {"refClass=\"PveMissionRef\" id=\"mission_2\"",
     " nameId=\"IDS_MISSION_COLD_WIRE\" icon=\"opulent_hotel\""},
    {"refClass=\"SecretOperationRef\" id=\"secret_0\"",
     " nameId=\"IDS_OPERATION_NIGHTFALL\" descriptionId=\"IDS_OPERATION_NIGHTFALL_DESC\""},
    {"refClass=\"SecretOperationRef\" id=\"secret_1\"",
     " nameId=\"IDS_OPERATION_FROSTBITE\" descriptionId=\"IDS_OPERATION_FROSTBITE_DESC\""},
    {"refClass=\"SecretOperationRef\" id=\"secret_2\"",
     " nameId=\"IDS_OPERATION_QUIET_TIDE\" descriptionId=\"IDS_OPERATION_QUIET_TIDE_DESC\""},
};

void NameGeneratedRecords(std::string& xml) {
    for (const NamedRecord& named : kNamedRecords) {
        const size_t at = xml.find(named.record);
        if (at == std::string::npos)
            throw std::runtime_error(std::string("sample reference: no record ") + named.record);
        xml.insert(at + std::char_traits<char>::length(named.record), named.attributes);
    }
}

void ReplaceAreas(std::string& xml, const char* generated, const char* areas, const char* which) {
    const size_t at = xml.find(generated);
    if (at == std::string::npos)
        throw std::runtime_error(std::string("sample reference: the ") + which +
                                 " location has no mission areas");
    xml.replace(at, std::char_traits<char>::length(generated), areas);
}
} // namespace

void AddFirstFieldMission(std::string& xml) {
    const size_t end = xml.rfind(kPveDocumentEnd);
    if (end == std::string::npos)
        throw std::runtime_error("sample reference: the document has no end");
    xml.insert(end, kFieldMission);
    const size_t firstLocation = xml.find(kFirstLocationRecord);
    if (firstLocation == std::string::npos)
        throw std::runtime_error("sample reference: the document has no location");
    xml.insert(firstLocation, kTutorialLocation);
    ReplaceAreas(xml, kGeneratedFirstAreas, kFieldMissionAreas, "first");
    ReplaceAreas(xml, kGeneratedSecondAreas, kSecondRegionAreas, "second");
    NameGeneratedRecords(xml);
}

} // namespace sample_content
