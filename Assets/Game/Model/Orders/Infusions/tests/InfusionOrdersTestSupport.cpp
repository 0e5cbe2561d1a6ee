/*
 * Sets up the two-player boss world for the order tests and drives it from p1's side. Personal
 * bosses and shares come from running orders on host1 and then reading the rules or the response,
 * while beating a boss writes its dynamics straight through the rules. The free functions at the
 * end flatten recorded targets and store entries into plain strings for comparison.
 */
#include "InfusionOrdersTestSupport.h"

#include "Game/Rules/State/PlayState.h"

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {

// Each rewardIds pair joins a points threshold to one of the boxes declared above it, so renaming
// a box means changing both places.
std::string BossOrderRecords() {
    return Model::Infusions::Tests::BossRecords() + R"(
        <r refClass="MysteryBoxRef" id="box100" type="MboxGear"/>
        <r refClass="MysteryBoxRef" id="box500" type="MboxGear"/>
        <r refClass="MysteryBoxRef" id="box1000" type="MboxGear"/>
        <r refClass="InfusionRef" id="rich" eventType="Boss" stageIds="st1,st2" lifeTimeSec="3600" coolDownTimeSec="600" maxParticipantsCount="3" clickRewardRefId="click" reqLevel="1" rewardIds="100:box100,500:box500,1000:box1000"/>)";
}

BossOrdersWorld::BossOrdersWorld() {
    host1.SetReference(p1.player.reference.Get());
    host1.SetRequester("p1", p1.player.rules);
    host1.AddAlliance("abc", p1.alliance).groupSize = 2;
    host2.SetReference(p2.player.reference.Get());
    host2.SetRequester("p2", p2.player.rules);
    // Both hosts are given p1's alliance under "abc", not one alliance per player.
    host2.AddAlliance("abc", p1.alliance).groupSize = 2;
    bosses.Install(host1);
    bosses.Install(host2);
    bosses.AddMember("p1", "abc");
    bosses.AddMember("p2", "abc");
    Refill(p1);
    Refill(p2);
}

// Ticks are 100 ns counted from year 1, so the constant moves the zero to 1970 and 10,000 ticks
// make one millisecond: one second past 1970 gives 1000.
std::int64_t BossOrdersWorld::NowMS(AllianceWorld& w) const {
    return (w.player.clock->now.Ticks() - 621355968000000000LL) / 10000;
}

void BossOrdersWorld::Refill(AllianceWorld& w) {
    using Enums::CoreStat;
    w.player.state->curStats->set_Item(CoreStat::HP, 100000);
    w.player.state->curStats->set_Item(CoreStat::EPvP, 100000);
}

ferrox::Ref<SI::InfusionState> BossOrdersWorld::CreatePersonal(const char* id) {
    Run1(CreateInfusionOrder::New(Boss(p1, id), S("p1"), NowMS(p1)));
    return p1.player.rules->GetPersonalActiveInfusionByRef(Boss(p1, id).Get());
}

void BossOrdersWorld::BeatPersonal(const char* id) {
    auto& rules = *p1.player.rules;
    auto dynamics = rules.GetPersonalInfusionDynamics(Boss(p1, id).Get());
    // The beaten time is registered on the dynamics first, then their values are written back
    // through the rules.
    dynamics->RegisterTimeBeaten(p1.player.clock->now);
    rules.SetPersonalInfusionDymanics(Boss(p1, id).Get(), dynamics->GetValues());
}

bool BossOrdersWorld::ShareWithAlliance(const char* id) {
    ferrox::Ref<SI::InfusionState> personal = CreatePersonal(id);
    if (!personal)
        return false;
    auto share = ShareInfusionOrder::New(personal, SI::InfusionScope::Alliance);
    Run1(share);
    // A response of another type casts to null and counts as not shared.
    auto* result =
        dynamic_cast<Model::Infusions::ShareInfusionOrderResponse*>(share->response.Get());
    return result && result->wasShared;
}

std::vector<std::string> Manifests(const HostRun& run) {
    std::vector<std::string> names;
    for (const RecordedTarget& target : run.targets)
        names.push_back(target.manifest);
    return names;
}

// An absent key and a null value read the same.
std::string StringParam(const RecordedTarget& target, const char* key) {
    if (!target.parameters->contains(S(key)) || !target.parameters->get(S(key)))
        return "<none>";
    return U(target.parameters->getAs<ferrox::StringRef>(S(key)));
}

std::string Value(MemoryDynamicsStore& store, const std::string& key) {
    return store.Get(key).value_or("<none>");
}

} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
