/*
 * Builds the small game world the alliance tests run in. A block of XML records becomes the
 * reference data of a test player, and an alliance is then created on top of that player's
 * reference, clock and rules. Members can be added through the alliance rules, or made on their
 * own for tests that need no alliance. A last helper turns a validation result into text for
 * comparison.
 */
#include "AllianceTestSupport.h"

#include "Game/Model/Reference/Game/GameRef.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {

// The records point to each other by id: hqLineA names hq as its parent and capUp and allies as
// its effects, and its three ranks name hqLineA in gradeId. Renaming an id means changing each
// record and test that uses it. Some values set up edge cases: the time slots are out of hour
// order (20, 8, 14), bronze and bronze2 share league index 1, season s2 begins at the moment s1
// ends, and s2 has no rewards. The vault costs 50 funds and the tower 500.
std::string AllianceRecords() {
    return R"(
    <r refClass="EffectRef" id="capUp" target="StructureSoldiersCap" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:1,2:2,3:3"/>
    <r refClass="EffectRef" id="hpUp" target="StructureHP" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:100,2:200"/>
    <r refClass="EffectRef" id="donate" target="AllianceDonationIncome" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:1"/>
    <r refClass="EffectRef" id="allies" target="AllianceMaxAllies" operation="DeltaFixed" impact="Persistent" domainsIds="AW" stacked="true" values="1:2"/>
    <r refClass="StructureRef" id="hq" nameId="Headquarters" category="HQ" countCap="1" soldiersCap="10" hp="1000"/>
    <r refClass="StructureRef" id="wh" nameId="Warehouse" category="Warehouse" countCap="9" soldiersCap="2" hp="500"/>
    <r refClass="StructureRef" id="vault" nameId="Vault" category="Specialized" countCap="1" soldiersCap="3" hp="800" costFunds="50" duration="60"/>
    <r refClass="StructureRef" id="tower" nameId="Tower" category="Specialized" countCap="2" soldiersCap="3" hp="800" costFunds="500" duration="60"/>
    <r refClass="StructureUpgradeRef" id="hqLineA" parentId="hq" effectIds="capUp,allies"/>
    <r refClass="StructureUpgradeRef" id="hqLineB" parentId="hq" effectIds="donate"/>
    <r refClass="StructureUpgradeRef" id="vaultLineA" parentId="vault" effectIds="hpUp,capUp"/>
    <r refClass="StructureUpgradeRef" id="vaultLineB" parentId="vault" effectIds="capUp"/>
    <r refClass="StructureUpgradeRankRef" id="hqLineA_1" gradeId="hqLineA" rank="1"/>
    <r refClass="StructureUpgradeRankRef" id="hqLineA_2" gradeId="hqLineA" rank="2" levelLock="2" costFunds="30" duration="120"/>
    <r refClass="StructureUpgradeRankRef" id="hqLineA_3" gradeId="hqLineA" rank="3" costFunds="30"/>
    <r refClass="StructureUpgradeRankRef" id="hqLineB_1" gradeId="hqLineB" rank="1"/>
    <r refClass="StructureUpgradeRankRef" id="vaultLineA_1" gradeId="vaultLineA" rank="1"/>
    <r refClass="StructureUpgradeRankRef" id="vaultLineA_2" gradeId="vaultLineA" rank="2" costFunds="10" duration="30"/>
    <r refClass="StructureUpgradeRankRef" id="vaultLineB_1" gradeId="vaultLineB" rank="1"/>
    <r refClass="TimeSlotRef" id="slot_c" hour="20"/>
    <r refClass="TimeSlotRef" id="slot_a" hour="8"/>
    <r refClass="TimeSlotRef" id="slot_b" hour="14"/>
    <r refClass="AWLeagueRef" id="bronze" leagueIndex="1" B_factor="10" K_factor="32" BP_required="0" BP_win="10" BP_loss="-3"/>
    <r refClass="AWLeagueRef" id="bronze2" leagueIndex="1" B_factor="11" K_factor="32" BP_required="0" BP_win="10" BP_loss="-3"/>
    <r refClass="AWLeagueRef" id="silver" leagueIndex="2" B_factor="20" K_factor="24" BP_required="100" BP_win="12" BP_loss="-5"/>
    <r refClass="AWLeagueRef" id="gold" leagueIndex="3" B_factor="30" K_factor="16" BP_required="300" BP_win="15" BP_loss="-8"/>
    <r refClass="RewardRef" id="silverMembers" rewardMON="7"/>
    <r refClass="RewardRef" id="goldMembers" rewardMON="11"/>
    <r refClass="RewardRef" id="finalMembers" rewardHC="3"/>
    <r refClass="AllianceRewardRef" id="silverAlliance" allianceFunds="40" allianceXP="4" membersRewardId="silverMembers"/>
    <r refClass="AllianceRewardRef" id="goldAlliance" allianceFunds="60" allianceXP="6" membersRewardId="goldMembers"/>
    <r refClass="AllianceRewardRef" id="finalAlliance" allianceFunds="500" allianceXP="50" membersRewardId="finalMembers"/>
    <r refClass="SeasonRewardRef" id="top10" competitionTypeId="AW" leagueId="silver" leaderboardPositionHighest="1" leaderboardPositionLowest="10" allianceRewardId="finalAlliance"/>
    <r refClass="SeasonRewardRef" id="villainsAll" competitionTypeId="Villain" leaderboardPositionHighest="0" leaderboardPositionLowest="0" allianceRewardId="finalAlliance"/>
    <r refClass="SeasonRef" id="s1" startDate="2026-02-01 00:00:00" endDate="2026-03-10 00:00:00" seasonRewardIds="top10" leagueAllianceRewardIds="silver:silverAlliance,gold:goldAlliance"/>
    <r refClass="SeasonRef" id="s2" startDate="2026-03-10 00:00:00" endDate="2026-04-10 00:00:00" seasonRewardIds="" leagueAllianceRewardIds=""/>)";
}

// The extra records are appended to the shared ones, so a test can add its own without repeating
// the rest. The player is built in the initializer list because the body already reads its
// reference data, clock and rules.
AllianceWorld::AllianceWorld(const std::string& extra, const std::string& gameAttributes)
    : player(AllianceRecords() + extra, gameAttributes) {
    alliance = AllianceRules::New(nullptr, player.reference.Get());
    // Set before the alliance is created, so that time read through the provider during creation
    // comes from the test's clock.
    alliance->SetTimeProvider(player.clock.Get());
    // Every world starts with the alliance abc, open and with policy Applications; tests that need
    // another recruitment state must change it themselves.
    alliance->CreateAllianceState(S("abc"), S("banner1"), Terms::RecruitmentStatus::Open,
                                  Terms::RecruitmentPolicy::Applications, S("d"), S("p1"),
                                  player.rules.Get());
}

// Goes through the alliance rules, unlike the free function Ally below. The one id is passed
// twice, so tests need to give just a single string for each member.
ferrox::Ref<State::AllyState> AllianceWorld::Member(const char* playerId, AllyRank rank) {
    return alliance->CreateAllyState(S(playerId), S(playerId), rank, player.rules.Get());
}

// Makes a member that belongs to no alliance: only the id, the nickname and the rank are set, and
// other fields keep their defaults. The nickname equals the id, so texts that show either one read
// the same.
ferrox::Ref<State::AllyState> Ally(const char* playerId, AllyRank rank) {
    ferrox::Ref<State::AllyState> ally = ferrox::New<State::AllyState>();
    ally->playerId = S(playerId);
    ally->nickname = S(playerId);
    ally->rank = rank;
    return ally;
}

// Boxes the result so that the run time's own object-to-text conversion can name it, which avoids
// a second table of names here and gives failed comparisons readable words.
std::string Name(ValidationResult result) {
    return ferrox::corlib::ObjectToUtf8(ferrox::Box(result).Get());
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
