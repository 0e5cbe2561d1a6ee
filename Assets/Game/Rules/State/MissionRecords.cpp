/*
 * Describes the PvE and PvP mission records to the runtime and registers them, with PvpType, in an
 * image. The describe blocks expand the field lists of the records, and
 * RegisterMissionRecordClasses enters each class under its namespace. StateChanges is the one
 * record here with a construction step of its own.
 */
#include "Game/Rules/State/MissionRecords.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::State::Pve {
// Besides its fields, the class declares IPveMissionResult, so the runtime knows that the record
// can be used through that interface.
FERROX_DESCRIBE(PveMissionState) {
    VORN_PVEMISSIONSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<Rules::IPveMissionResult>());
}
} // namespace Vorn::Tarnwick::Game::Model::State::Pve

namespace Vorn::Tarnwick::Game::Model::State::Pvp {

FERROX_DESCRIBE(StateChanges) {
    VORN_STATECHANGES_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&StateChanges::Ctor>();
}
// An ordinary method, so calling it again zeroes the totals and replaces stats with a new, empty
// dictionary; earlier entries are not kept.
void StateChanges::Ctor() {
    money = 0;
    xp = 0;
    stats = Plexa::Collections::Generic::LinqDictionary<Enums::CoreStat, std::int32_t>::New();
}
ferrox::Ref<StateChanges> StateChanges::New() {
    ferrox::Ref<StateChanges> changes = ferrox::New<StateChanges>();
    // Creates the stats dictionary before the object is handed out, so callers can add entries at
    // once.
    changes->Ctor();
    return changes;
}

FERROX_DESCRIBE(PvpMissionOutcome){
    VORN_PVPMISSIONOUTCOME_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PvpMissionState){
    VORN_PVPMISSIONSTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PvpOpponentState){
    VORN_PVPOPPONENTSTATE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PvpOpponent){
    VORN_PVPOPPONENT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(WardogState) {
    VORN_WARDOGSTATE_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterMissionRecordClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Pve::PveMissionState>(image, "Vorn.Tarnwick.Game.Model.State.Pve");
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.Pvp";
    ferrox::RegisterEnum<PvpType>(image, ns, "PvpType");
    // Attaches the names to the enum class registered just above; the numbers here have to agree
    // with the C++ values of PvpType.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<PvpType>(), {{"SOLO", 0}, {"SOCIAL", 1}});
    ferrox::RegisterClass<StateChanges>(image, ns);
    ferrox::RegisterClass<PvpMissionOutcome>(image, ns);
    ferrox::RegisterClass<PvpMissionState>(image, ns);
    ferrox::RegisterClass<PvpOpponentState>(image, ns);
    ferrox::RegisterClass<PvpOpponent>(image, ns);
    ferrox::RegisterClass<WardogState>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::Pvp
