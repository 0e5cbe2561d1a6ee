/*
 * Describes the war's records to the ferrox runtime, links the reference entities to each other
 * and registers everything under its namespace. The field lists come from macros in the headers,
 * so the C++ members and the runtime description grow from the same text. Link turns configured
 * ids into object pointers, while records that need starting values get them from a Ctor, which
 * the matching New runs right after allocating. RegisterWarfareClasses is the entry point and
 * registers the enums before the classes.
 */
#include "Game/Model/Warfare/WarfareRecords.h"

#include "ClientKit/Reference/EntityLinks.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {

using ClientKit::Reference::IReference;
using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

VORN_DESCRIBE_ENTITY(StructureRef, VORN_STRUCTUREREF_FIELDS, )
void StructureRef::Link(IReference* reference) {
    // Only the base part needs linking: the one id declared here, shortDescriptionId, is resolved
    // by its getter when read.
    EntityRef::Link(reference);
}

VORN_DESCRIBE_ENTITY(StructureUpgradeRef, VORN_STRUCTUREUPGRADEREF_FIELDS, )
void StructureUpgradeRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // parentId is the configured text and parent the object found for it, so parent is usable only
    // after Link.
    parent = reference->Get<StructureRef>(parentId);
    // A null effectIds is replaced by a new empty list for this call alone, so ResolveList is
    // handed a list either way and the field itself stays null.
    effects = ClientKit::Reference::ResolveList<Reference::Effects::EffectRef>(
        reference, effectIds ? effectIds : StringList(LinqList<RString>::New()), "effectIds");
}

VORN_DESCRIBE_ENTITY(StructureUpgradeRankRef, VORN_STRUCTUREUPGRADERANKREF_FIELDS, )
void StructureUpgradeRankRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    // Only the pointer is stored and nothing is read through it, but going on to grade->parent
    // also needs the upgrade's own Link to have run.
    grade = reference->Get<StructureUpgradeRef>(gradeId);
}

VORN_DESCRIBE_ENTITY(TimeSlotRef, VORN_TIMESLOTREF_FIELDS, )
void TimeSlotRef::Link(IReference* reference) {
    EntityRef::Link(reference);
}

FERROX_DESCRIBE(SoldierState){VORN_SOLDIERSTATE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(StructureState) {
    VORN_STRUCTURESTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&StructureState::Ctor>();
}
// Creates soldiers only; upgradeRanks gets no list here.
void StructureState::Ctor() {
    soldiers = LinqList<ferrox::Ref<SoldierState>>::New();
}
ferrox::Ref<StructureState> StructureState::New() {
    ferrox::Ref<StructureState> state = ferrox::New<StructureState>();
    state->Ctor();
    return state;
}

FERROX_DESCRIBE(BastionState) {
    VORN_BASTIONSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&BastionState::Ctor>();
}
void BastionState::Ctor() {
    structures = LinqList<ferrox::Ref<StructureState>>::New();
}
ferrox::Ref<BastionState> BastionState::New() {
    ferrox::Ref<BastionState> state = ferrox::New<BastionState>();
    state->Ctor();
    return state;
}

// The copy shares the timeSlotRef entity with the original, while the index and the three times
// are held by value and can change independently.
FERROX_DESCRIBE(TimeSlotState){VORN_TIMESLOTSTATE_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::Ref<TimeSlotState> TimeSlotState::Clone() {
    ferrox::Ref<TimeSlotState> copy = ferrox::New<TimeSlotState>();
    copy->grid = grid;
    copy->timeSlotRef = timeSlotRef;
    copy->timeSlotIndex = timeSlotIndex;
    copy->timeStamp = timeStamp;
    copy->starting = starting;
    copy->ending = ending;
    return copy;
}

// Fields are copied by name, so one added to VORN_WARSTATE_FIELDS is left out of copies until it
// gets a line here.
FERROX_DESCRIBE(WarState){
    VORN_WARSTATE_FIELDS(FERROX_RECORD_FIELD)} ferrox::Ref<WarState> WarState::Clone() {
    ferrox::Ref<WarState> copy = ferrox::New<WarState>();
    copy->warResult = warResult;
    copy->opponentId = opponentId;
    // A war with no launched slot stays that way, and the test avoids calling Clone through a null
    // reference. Cloning the slot keeps later changes to its times from reaching the other war.
    copy->launchedWar = launchedWar ? launchedWar->Clone() : ferrox::Ref<TimeSlotState>();
    copy->opponentBattleRank = opponentBattleRank;
    copy->E_opponent = E_opponent;
    return copy;
}

FERROX_DESCRIBE(PreviousWarResult){
    VORN_PREVIOUSWARRESULT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AllianceWarReward){
    VORN_ALLIANCEWARREWARD_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(HitSoldierResult) {
    VORN_HITSOLDIERRESULT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&HitSoldierResult::Ctor>();
}
void HitSoldierResult::Ctor() {
    numAttacks = 1;
}
ferrox::Ref<HitSoldierResult> HitSoldierResult::New() {
    ferrox::Ref<HitSoldierResult> result = ferrox::New<HitSoldierResult>();
    result->Ctor();
    return result;
}
// Starts from the plain New, so numAttacks is 1 here too, and then makes the containers so callers
// can add to them straight away.
ferrox::Ref<HitSoldierResult> HitSoldierResult::New(bool isOpponent, ferrox::StringRef,
                                                    ferrox::StringRef) {
    ferrox::Ref<HitSoldierResult> result = New();
    result->isOpponent = isOpponent;
    result->additionalInfo = LinqList<HitSoldierAdditionalInfo>::New();
    result->values = LinqDictionary<ferrox::StringRef, ferrox::StringRef>::New();
    result->valuesOfTarget = LinqDictionary<ferrox::StringRef, ferrox::StringRef>::New();
    result->dbgValues = LinqDictionary<ferrox::StringRef, std::int32_t>::New();
    result->structureThresholdReached = false;
    result->opponentThresholdReached = false;
    result->attackerThresholdReached = false;
    return result;
}

FERROX_DESCRIBE(StructureInfo){
    VORN_STRUCTUREINFO_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(SoldierInfo) {
    VORN_SOLDIERINFO_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&SoldierInfo::Ctor>();
}
// Starting at -1 lets a level that was never filled in be told from one that was set to 0.
void SoldierInfo::Ctor() {
    teamLeaderTrainingLevel = -1;
}
ferrox::Ref<SoldierInfo> SoldierInfo::New() {
    ferrox::Ref<SoldierInfo> info = ferrox::New<SoldierInfo>();
    info->Ctor();
    return info;
}

// Turns E(Finished, 2) into {"Finished", 2}, with the trailing comma that separates list entries.
#define VORN_WARFARE_ENUM_CONSTANT(name_, value_) {#name_, value_},

namespace {
// The enum is registered first, and its constants are then attached to the class that ClassOf
// returns for it.
template <class E>
void RegisterNamed(ferrox::Image& image, const char* ns, const char* name,
                   std::initializer_list<ferrox::corlib::EnumConstant> constants) {
    ferrox::RegisterEnum<E>(image, ns, name);
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<E>(), constants);
}
constexpr const char* kWarfareNamespace = "Vorn.Tarnwick.Game.Model.Warfare";
} // namespace

void RegisterWarfareEnums(ferrox::Image& image) {
#define VORN_REGISTER_WARFARE_ENUM(Name_)                                                          \
    RegisterNamed<Name_>(image, kWarfareNamespace, #Name_,                                         \
                         {VORN_WARFARE_ENUM_##Name_(VORN_WARFARE_ENUM_CONSTANT)});
    // Expands to RegisterNamed<TimeGrid> with the name "TimeGrid" and the entries of
    // VORN_WARFARE_ENUM_TimeGrid, found by pasting the name onto the prefix. A new enum needs both
    // a list macro with that prefix and a line here.
    VORN_REGISTER_WARFARE_ENUM(TimeGrid)
    VORN_REGISTER_WARFARE_ENUM(StructureCategory)
    VORN_REGISTER_WARFARE_ENUM(AllianceWarResult)
    VORN_REGISTER_WARFARE_ENUM(HitSoldierAdditionalInfo)
#undef VORN_REGISTER_WARFARE_ENUM
}

// Within this list a type comes before those whose fields name it: SoldierState, then
// StructureState, then BastionState; TimeSlotRef, then TimeSlotState, then WarState. Keep to that
// order when adding one.
void RegisterWarfareClasses(ferrox::Image& image) {
    RegisterWarfareEnums(image);
    // Has its own namespace, and precedes SoldierState and SoldierInfo, which both have a spec
    // field of this type.
    ferrox::RegisterClass<Specs::PlayerSpecRef>(image, "Vorn.Tarnwick.Game.Model.Specs");
    ferrox::RegisterClass<StructureRef>(image, kWarfareNamespace);
    ferrox::RegisterClass<StructureUpgradeRef>(image, kWarfareNamespace);
    ferrox::RegisterClass<StructureUpgradeRankRef>(image, kWarfareNamespace);
    ferrox::RegisterClass<TimeSlotRef>(image, kWarfareNamespace);
    ferrox::RegisterClass<SoldierState>(image, kWarfareNamespace);
    ferrox::RegisterClass<StructureState>(image, kWarfareNamespace);
    ferrox::RegisterClass<BastionState>(image, kWarfareNamespace);
    ferrox::RegisterClass<TimeSlotState>(image, kWarfareNamespace);
    ferrox::RegisterClass<WarState>(image, kWarfareNamespace);
    ferrox::RegisterClass<PreviousWarResult>(image, kWarfareNamespace);
    ferrox::RegisterClass<AllianceWarReward>(image, kWarfareNamespace);
    ferrox::RegisterClass<HitSoldierResult>(image, kWarfareNamespace);
    ferrox::RegisterClass<StructureInfo>(image, kWarfareNamespace);
    ferrox::RegisterClass<SoldierInfo>(image, kWarfareNamespace);
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Game::Model::Specs {
VORN_DESCRIBE_ENTITY(PlayerSpecRef, VORN_PLAYERSPECREF_FIELDS, )
void PlayerSpecRef::Link(ClientKit::Reference::IReference* reference) {
    EntityRef::Link(reference);
}
} // namespace Vorn::Tarnwick::Game::Model::Specs
