/*
 * Builds a small set of boss records and starts a personal boss on it for the infusion tests. The
 * BossWorld constructor merges a test's attribute overrides into the default targets and hands the
 * records and the tuning text to the play rules' test world. Start then creates the boss's local
 * state, reads back its state and counters, and puts infusion rules over them. A test that uses
 * boss, dynamics, orderLog or infusion must call Start first, because the constructor does not set
 * them.
 */
#include "InfusionTestSupport.h"
#include "MemoryDynamicsStore.h"

#include <algorithm>
#include <regex>
#include <vector>

// The boss rules' classes in the play rules' test run time.
void RegisterInfusionTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Infusions::RegisterInfusionRulesClasses(image);
    Vorn::Tarnwick::Game::Model::State::Testing::RegisterDynamicsStoreClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Infusions::Tests {

// The text ends in a space so that BossWorld can append further attributes straight after it.
const char* const kBossTuning =
    R"(boss_fight_points_rnd="5" boss_damage_min="4" boss_damage_max="9" boss_damage_coef="0.1" pvpSecondaryStatCoef="0.5" boss_damage_dealt_to_point_coef="0.5" boss_damage_taken_to_point_coef="2.25" )";

namespace {
// `key="value"` attributes: the defaults, each replaced by an override of the same key, then
// the overrides' new keys.
std::string Attributes(const std::string& defaults, const std::string& overrides) {
    const std::regex pair(R"re((\w+)="([^"]*)")re");
    // A list rather than a map keeps the attributes in the order they were written.
    std::vector<std::pair<std::string, std::string>> merged;
    for (std::sregex_iterator it(defaults.begin(), defaults.end(), pair), end; it != end; ++it)
        merged.emplace_back((*it)[1], (*it)[2]);
    // XML allows an attribute only once per tag, so an override has to replace the default instead
    // of following it: attack="20" turns attack="8" into attack="20" in place. If the overrides
    // repeat a key, the last one wins.
    for (std::sregex_iterator it(overrides.begin(), overrides.end(), pair), end; it != end; ++it) {
        auto found = std::find_if(merged.begin(), merged.end(),
                                  [&](const auto& kv) { return kv.first == (*it)[1]; });
        if (found != merged.end())
            found->second = (*it)[2];
        else
            merged.emplace_back((*it)[1], (*it)[2]);
    }
    std::string text;
    for (const auto& [key, value] : merged)
        text += key + "=\"" + value + "\" ";
    return text;
}
} // namespace

std::string BossRecords(const std::string& gruntAttributes, const std::string& chiefAttributes) {
    // Stage st1 names grunt twice, so both of its targets share one record and one set of
    // overrides. The "plain" boss differs from "boss" only in having no click reward, and "empty"
    // has neither stages nor a cool-down.
    return R"(<r refClass="PlayerClassRef" id="hacker" counterClassId="muscle"/>
        <r refClass="PlayerClassRef" id="muscle" counterClassId="spy"/>
        <r refClass="PlayerClassRef" id="spy" counterClassId="hacker"/>
        <r refClass="RewardRef" id="click" rewardMON="3"/>
        <r refClass="InfusionTargetRef" id="grunt" )" +
           Attributes(
               R"(playerClassId="muscle" maxPoints="30" attack="8" defence="4" defaultDamageProbability="60" playerClassDamageProbabilityIds="spy:100")",
               gruntAttributes) +
           R"(/>
        <r refClass="InfusionTargetRef" id="chief" )" +
           Attributes(
               R"(playerClassId="hacker" maxPoints="50" attack="12" defence="6" defaultDamageProbability="50")",
               chiefAttributes) +
           R"(/>
        <r refClass="InfusionStageRef" id="st1" targetIds="grunt,grunt"/>
        <r refClass="InfusionStageRef" id="st2" targetIds="chief"/>
        <r refClass="InfusionRef" id="boss" eventType="Boss" stageIds="st1,st2" lifeTimeSec="3600" coolDownTimeSec="600" maxParticipantsCount="3" clickRewardRefId="click"/>
        <r refClass="InfusionRef" id="plain" eventType="Boss" stageIds="st1,st2" lifeTimeSec="3600" coolDownTimeSec="600" maxParticipantsCount="3"/>
        <r refClass="InfusionRef" id="empty" eventType="Boss" lifeTimeSec="10"/>)";
}

BossWorld::BossWorld(const std::string& gruntAttributes, const std::string& chiefAttributes,
                     const std::string& extraGame, const std::string& extraRecords)
    : World(BossRecords(gruntAttributes, chiefAttributes) + extraRecords, kBossTuning + extraGame) {
}

void BossWorld::Start(const char* id) {
    // The local state has to exist before the next two lines can look up the boss and its
    // counters.
    rules->CreateInfusionLocalState(Boss(id), S("me"), NowMS());
    boss = rules->GetPersonalActiveInfusionByRef(Boss(id).Get());
    dynamics = rules->GetPersonalInfusionDynamics(Boss(id).Get());
    orderLog = ClientKit::Orders::ServerOrderLogger::New();
    infusion = InfusionRules::New(boss, dynamics, rules, orderLog.Get(), false);
}

std::int64_t BossWorld::NowMS() const {
    // Ticks are 100 ns steps counted from year 1; the subtraction moves the origin to the Unix
    // epoch, and 10,000 ticks make one millisecond.
    return (clock->now.Ticks() - 621355968000000000LL) / 10000;
}

} // namespace Vorn::Tarnwick::Game::Model::Infusions::Tests
