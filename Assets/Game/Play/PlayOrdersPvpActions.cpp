// The order facade's PvP actions. Not built yet: each raises NotImplementedException.
#include "Game/Play/PlayOrders.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Game::Play {

namespace {
[[noreturn]] void NotBuiltPvp(const char* action) {
    ferrox::Throw<System::NotImplementedException>(std::string("PlayOrders.") + action);
}
} // namespace

void PlayOrders::AssignAgentToPvpMission(ferrox::Ref<AgentState>, std::int32_t) {
    NotBuiltPvp("AssignAgentToPvpMission");
}
void PlayOrders::PerformPvpAttack(ferrox::Ref<PvpMissionState>) {
    NotBuiltPvp("PerformPvpAttack");
}
void PlayOrders::EquipGearToPvpMission(ferrox::Ref<PvpMissionState>, ferrox::StringRef) {
    NotBuiltPvp("EquipGearToPvpMission");
}
void PlayOrders::StartPvpMission(PvpType, ferrox::Ref<PvpOpponent>, ferrox::Ref<PvpOpponentState>,
                                 ferrox::Ref<PvpMissionStarted>) {
    NotBuiltPvp("StartPvpMission");
}
void PlayOrders::RetreatFromPvpMission(ferrox::Ref<PvpMissionState>) {
    NotBuiltPvp("RetreatFromPvpMission");
}
void PlayOrders::FinishPvpMission(ferrox::Ref<PvpMissionState>) {
    NotBuiltPvp("FinishPvpMission");
}
void PlayOrders::DeployPvpAgents(ferrox::Ref<PvpMissionState>) {
    NotBuiltPvp("DeployPvpAgents");
}
ferrox::Ref<System::Object> PlayOrders::FindPvpOpponents(std::int32_t,
                                                         ferrox::Ref<PvpOpponentsFound>) {
    NotBuiltPvp("FindPvpOpponents");
}
void PlayOrders::GainPvpEnergy(std::int32_t) {
    NotBuiltPvp("GainPvpEnergy");
}
void PlayOrders::ExchangePvpSlots(ferrox::Ref<PvpMissionState>, WardogRole, std::int32_t,
                                  std::int32_t) {
    NotBuiltPvp("ExchangePvpSlots");
}
void PlayOrders::PerformPvpExecution(ferrox::Ref<PvpMissionState>,
                                     ferrox::Ref<PlayOrdersTypes::R::Pvp::PvpExecutionRef>) {
    NotBuiltPvp("PerformPvpExecution");
}

} // namespace Vorn::Tarnwick::Game::Play
