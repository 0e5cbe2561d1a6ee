#include "Game/Model/State/Objectives/ObjectiveStates.h"

#include "ClientKit/Reference/EntityLinks.h"
#include "ClientKit/Reference/EntityRef.h"
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::State::Objectives {

namespace {
std::int32_t ValueOf(const ObjectiveRefPtr& objectiveRef) {
    return Plexa::Limits::PlexaInteger::Parse(objectiveRef->value.Get());
}
bool SameText(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->ToUtf8() == b->ToUtf8();
}
bool IdIs(const ClientKit::Reference::EntityRef* entity, const ferrox::StringRef& id) {
    return entity && SameText(entity->id, id);
}
} // namespace

// ---- ObjectiveState ----

FERROX_DESCRIBE(IObjective) {}
FERROX_DESCRIBE(IPveObjective) {}
FERROX_DESCRIBE(IInventoryObjective) {}
FERROX_DESCRIBE(ILoyaltyObjective) {}
FERROX_DESCRIBE(IResourceObjective) {}
FERROX_DESCRIBE(IStoreObjective) {}
FERROX_DESCRIBE(ITrainAgentsObjective) {}
FERROX_DESCRIBE(IUpgradeStructureObjective) {}
FERROX_DESCRIBE(IAliianceObjective) {}
FERROX_DESCRIBE(ICraftGearObjective) {}
FERROX_DESCRIBE(IRecruitAgentsObjective) {}

FERROX_DESCRIBE(ObjectiveState) {
    builder.AddInterface(ferrox::ClassOf<IObjective>());
    VORN_OBJECTIVESTATE_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(FacilityObjectiveState) {}
FERROX_DESCRIBE(ChatObjectiveState) {}
FERROX_DESCRIBE(PvpObjective) {}

void ObjectiveState::CtorFromRef(const ObjectiveRefPtr& objectiveRef) {
    objectiveId = objectiveRef->id;
    hcReward = objectiveRef->hcReward;
    complete = false;
}

float ObjectiveState::GetProgress() {
    return std::clamp(progress, 0.0f, 1.0f);
}

float ObjectiveState::Ratio(std::int32_t counter, std::int32_t target) {
    // A zero target is reached at once rather than giving a non-finite ratio.
    if (target == 0)
        return 1.0f;
    return static_cast<float>(counter) / static_cast<float>(target);
}

void ObjectiveState::Assign(std::int32_t counter, std::int32_t target) {
    complete = counter >= target;
    progress = Ratio(counter, target);
}

void ObjectiveState::Latch(std::int32_t counter, std::int32_t target) {
    if (counter >= target)
        complete = true;
    progress = Ratio(counter, target);
}

// The common start of every kind's New: a new state, the base fields copied from the
// reference, and the previous state when it is of the same kind.
#define VORN_OBJECTIVE_NEW(Class_)                                                                 \
    FERROX_DESCRIBE(Class_){                                                                       \
        VORN_OBJECTIVE_FIELDS_OF_##Class_(FERROX_RECORD_FIELD)} ferrox::Ref<Class_>                \
    Class_::New(const ObjectiveRefPtr& objectiveRef, System::Object* previousObject) {             \
        ferrox::Ref<Class_> state = ferrox::New<Class_>();                                         \
        state->CtorFromRef(objectiveRef);                                                          \
        [[maybe_unused]] auto* previous = dynamic_cast<Class_*>(previousObject);

#define VORN_OBJECTIVE_FIELDS_OF_UpgradeStructureObjectiveState                                    \
    VORN_UPGRADESTRUCTUREOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(UpgradeStructureObjectiveState)
state->structureId = objectiveRef->parameter;
state->level = ValueOf(objectiveRef);
return state;
}
void UpgradeStructureObjectiveState::OnUpgradeFacility(ferrox::StringRef id, std::int32_t newLevel,
                                                       PlayInfo*) {
    if (!SameText(id, structureId))
        return;
    if (newLevel == level || level == 0)
        complete = true;
    progress = Ratio(newLevel, level);
}

#define VORN_OBJECTIVE_FIELDS_OF_AddFacilityObjectiveState VORN_ADDFACILITYOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(AddFacilityObjectiveState)
state->_targetValue = ValueOf(objectiveRef);
return state;
}
void AddFacilityObjectiveState::OnFacilityAdded(ferrox::StringRef, PlayInfo* playInfo) {
    Assign(playInfo->GetFacilityCount(), _targetValue);
}

#define VORN_OBJECTIVE_FIELDS_OF_FacilityIncomeObjectiveState                                      \
    VORN_FACILITYINCOMEOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(FacilityIncomeObjectiveState)
state->_targetValue = ValueOf(objectiveRef);
return state;
}
void FacilityIncomeObjectiveState::OnUpgradeFacility(ferrox::StringRef, std::int32_t,
                                                     PlayInfo* playInfo) {
    CheckCompletion(playInfo);
}
void FacilityIncomeObjectiveState::OnFacilityAdded(ferrox::StringRef, PlayInfo* playInfo) {
    CheckCompletion(playInfo);
}
void FacilityIncomeObjectiveState::CheckCompletion(PlayInfo* playInfo) {
    Assign(playInfo->GetFacilityIncomePerHour(), _targetValue);
}

#define VORN_OBJECTIVE_FIELDS_OF_CraftGearObjectiveState VORN_CRAFTGEAROBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(CraftGearObjectiveState)
state->targetId = objectiveRef->parameter;
state->required = ValueOf(objectiveRef);
if (previous)
    state->count = previous->count;
return state;
}
void CraftGearObjectiveState::GearCrafted(ferrox::Ref<Reference::Gear::GearRef> gear) {
    if (ClientKit::Reference::IsNullOrEmpty(targetId) || IdIs(gear.Get(), targetId))
        ++count;
    CheckCompletion();
}
void CraftGearObjectiveState::CheckCompletion() {
    Assign(count, required);
}
void CraftGearObjectiveState::UsePreviousResults(System::Object* previousObject) {
    if (auto* previous = dynamic_cast<CraftGearObjectiveState*>(previousObject)) {
        count = previous->count;
        CheckCompletion();
    }
}

#define VORN_OBJECTIVE_FIELDS_OF_CraftGearByClassObjectiveState                                    \
    VORN_CRAFTGEARBYCLASSOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(CraftGearByClassObjectiveState)
state->gearClass =
    ClientKit::Reference::ParseEnum<Enums::GearClass>(objectiveRef->parameter, "parameter");
state->target = ValueOf(objectiveRef);
if (previous)
    state->current = previous->current;
return state;
}
void CraftGearByClassObjectiveState::GearCrafted(ferrox::Ref<Reference::Gear::GearRef> gear) {
    if (gear && gear->gearClass == gearClass)
        ++current;
    Assign(current, target);
}

#define VORN_OBJECTIVE_FIELDS_OF_RecruitAgentsObjectiveState VORN_RECRUITAGENTSOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(RecruitAgentsObjectiveState)
state->required = ValueOf(objectiveRef);
if (previous)
    state->count += previous->count;
return state;
}
void RecruitAgentsObjectiveState::AgentRecruited(std::int32_t amount) {
    count += amount;
    Latch(count, required);
}
void RecruitAgentsObjectiveState::UsePreviousResults(System::Object* previousObject) {
    if (auto* previous = dynamic_cast<RecruitAgentsObjectiveState*>(previousObject)) {
        count += previous->count;
        Latch(count, required);
    }
}

#define VORN_OBJECTIVE_FIELDS_OF_TrainAgentsObjectiveState VORN_TRAINAGENTSOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(TrainAgentsObjectiveState)
state->levelToReach = ValueOf(objectiveRef);
return state;
}

#define VORN_OBJECTIVE_FIELDS_OF_UpgradeAgentObjectiveState VORN_UPGRADEAGENTOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(UpgradeAgentObjectiveState)
state->_levelToReach = ValueOf(objectiveRef);
return state;
}

#define VORN_OBJECTIVE_FIELDS_OF_CompletePveMissionsObjectiveState                                 \
    VORN_COMPLETEPVEMISSIONSOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(CompletePveMissionsObjectiveState)
state->_targetValue = ValueOf(objectiveRef);
if (previous)
    state->_completedMissions = previous->_completedMissions;
return state;
}
void CompletePveMissionsObjectiveState::OnPveMissionFinished(PlayInfo*,
                                                             Rules::IPveMissionResult* mission) {
    auto missionRef = mission ? mission->GetMissionRef() : nullptr;
    if (missionRef && !(missionRef->chanceGain > 0) &&
        mission->GetIntelGained() == missionRef->maxIntelCount)
        ++_completedMissions;
    Latch(_completedMissions, _targetValue);
}

#define VORN_OBJECTIVE_FIELDS_OF_FinishPveMissionObjectiveState                                    \
    VORN_FINISHPVEMISSIONOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(FinishPveMissionObjectiveState)
state->_missionId = objectiveRef->value;
state->_targetValue = 1;
if (previous)
    state->_currentValue = previous->_currentValue;
return state;
}
void FinishPveMissionObjectiveState::OnPveMissionFinished(PlayInfo*,
                                                          Rules::IPveMissionResult* mission) {
    auto missionRef = mission ? mission->GetMissionRef() : nullptr;
    if (IdIs(missionRef.Get(), _missionId))
        ++_currentValue;
    Latch(_currentValue, _targetValue);
}

#define VORN_OBJECTIVE_FIELDS_OF_CompleteLocationObjectiveState                                    \
    VORN_COMPLETELOCATIONOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(CompleteLocationObjectiveState)
state->_locationId = objectiveRef->value;
return state;
}
void CompleteLocationObjectiveState::OnPveMissionFinished(PlayInfo* playInfo,
                                                          Rules::IPveMissionResult*) {
    progress = playInfo->GetLocationProgress(playInfo->GetLocationById(_locationId));
    complete = progress >= 0.98f;
}

#define VORN_OBJECTIVE_FIELDS_OF_UnlockRegionObjectiveState VORN_UNLOCKREGIONOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(UnlockRegionObjectiveState)
state->_locationId = objectiveRef->value;
return state;
}
void UnlockRegionObjectiveState::OnPveMissionFinished(PlayInfo* playInfo,
                                                      Rules::IPveMissionResult*) {
    auto location = playInfo->GetLocationById(_locationId);
    if (location && playInfo->IsLocationUnlocked(location))
        complete = true;
}

#define VORN_OBJECTIVE_FIELDS_OF_AchievePlayerLevelObjectiveState                                  \
    VORN_ACHIEVEPLAYERLEVELOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(AchievePlayerLevelObjectiveState)
state->_targetLevel = ValueOf(objectiveRef);
return state;
}
void AchievePlayerLevelObjectiveState::OnPlayerLevelUp(std::int32_t newLevel) {
    if (complete)
        return;
    Latch(newLevel, _targetLevel);
}

#define VORN_OBJECTIVE_FIELDS_OF_PurchaseItemObjectiveState VORN_PURCHASEITEMOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(PurchaseItemObjectiveState)
state->_itemId = objectiveRef->parameter;
state->_targetCount = ValueOf(objectiveRef);
if (previous)
    state->_currentCount = previous->_currentCount;
return state;
}
void PurchaseItemObjectiveState::OnItemPurchased(ferrox::Ref<Reference::Items::StoreItemRef> item) {
    if (IdIs(item.Get(), _itemId))
        ++_currentCount;
    Assign(_currentCount, _targetCount);
}

#define VORN_OBJECTIVE_FIELDS_OF_ResourceObjectiveState VORN_RESOURCEOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(ResourceObjectiveState)
state->_resource =
    ClientKit::Reference::ParseEnum<Enums::Resource>(objectiveRef->parameter, "parameter");
state->_targetValue = ValueOf(objectiveRef);
if (previous)
    state->_currentValue = previous->_currentValue;
return state;
}
void ResourceObjectiveState::OnResourceChanged(std::int32_t delta) {
    if (delta < 0)
        _currentValue += -delta;
    Assign(_currentValue, _targetValue);
}

#define VORN_OBJECTIVE_FIELDS_OF_InventoryAddedObjectiveState                                      \
    VORN_INVENTORYADDEDOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(InventoryAddedObjectiveState)
state->_itemId = objectiveRef->parameter;
state->_targetValue = ValueOf(objectiveRef);
if (previous)
    state->_currentValue = previous->_currentValue;
return state;
}
void InventoryAddedObjectiveState::OnItemAddedToInventory(
    ferrox::Ref<Reference::Items::ItemRef> item, std::int32_t count) {
    if (IdIs(item.Get(), _itemId))
        _currentValue += count;
    complete = _currentValue >= _targetValue;
}

#define VORN_OBJECTIVE_FIELDS_OF_MBoxAddedToInventoryObjectiveState                                \
    VORN_MBOXADDEDTOINVENTORYOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(MBoxAddedToInventoryObjectiveState)
state->targetValue = ValueOf(objectiveRef);
// A box objective follows an inventory objective and takes over its count of added units.
if (auto* inventory = dynamic_cast<InventoryAddedObjectiveState*>(previousObject))
    state->currentValue = inventory->_currentValue;
return state;
}
void MBoxAddedToInventoryObjectiveState::OnInventoryItemPurchasedAndUsed(
    ferrox::Ref<Reference::Items::ItemRef> item, std::int32_t) {
    if (ferrox::IsInstanceOf(item.Get(), ferrox::ClassOf<Reference::Prizes::MysteryBoxRef>()))
        ++currentValue;
    Assign(currentValue, targetValue);
}

#define VORN_OBJECTIVE_FIELDS_OF_WinPvpBattleObjectiveState VORN_WINPVPBATTLEOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(WinPvpBattleObjectiveState)
state->_targetCount = ValueOf(objectiveRef);
if (previous)
    state->_currentWinsCount = previous->_currentWinsCount;
return state;
}
void WinPvpBattleObjectiveState::OnBattleFinished(WardogRole playerRole, WardogRole winnerRole) {
    if (playerRole == winnerRole)
        ++_currentWinsCount;
    Assign(_currentWinsCount, _targetCount);
}

#define VORN_OBJECTIVE_FIELDS_OF_PvpDefendObjectiveState VORN_PVPDEFENDOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(PvpDefendObjectiveState)
state->_targetCount = ValueOf(objectiveRef);
if (previous)
    state->_currentCount = previous->_currentCount;
return state;
}
void PvpDefendObjectiveState::OnAttackPerformed(WardogRole playerRole, WardogRole winnerRole) {
    if (playerRole == WardogRole::Defender && winnerRole == WardogRole::Defender)
        ++_currentCount;
    Assign(_currentCount, _targetCount);
}

#define VORN_OBJECTIVE_FIELDS_OF_PvpExecutionObjectiveState VORN_PVPEXECUTIONOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(PvpExecutionObjectiveState)
state->_targetCount = ValueOf(objectiveRef);
if (previous)
    state->_currentValue = previous->_currentValue;
return state;
}
void PvpExecutionObjectiveState::OnPvpExecutionPerformed(
    ferrox::Ref<Reference::Pvp::PvpExecutionRef>, bool) {
    ++_currentValue;
    Assign(_currentValue, _targetCount);
}

#define VORN_OBJECTIVE_FIELDS_OF_ParticipateWarObjectiveState                                      \
    VORN_PARTICIPATEWAROBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(ParticipateWarObjectiveState)
state->_targetCount = ValueOf(objectiveRef);
if (previous)
    state->_currentCount = previous->_currentCount;
return state;
}
void ParticipateWarObjectiveState::OnWarFinished(ferrox::Ref<Warfare::AllianceWarReward>) {
    ++_currentCount;
    Assign(_currentCount, _targetCount);
}

#define VORN_OBJECTIVE_FIELDS_OF_WinWarObjectiveState VORN_WINWAROBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(WinWarObjectiveState)
state->_targetCount = ValueOf(objectiveRef);
if (previous)
    state->_currentCount = previous->_currentCount;
return state;
}
void WinWarObjectiveState::OnWarFinished(ferrox::Ref<Warfare::AllianceWarReward> reward) {
    if (!reward || !reward->victory)
        return;
    ++_currentCount;
    Assign(_currentCount, _targetCount);
}

#define VORN_OBJECTIVE_FIELDS_OF_SendChatMessageObjectiveState                                     \
    VORN_SENDCHATMESSAGEOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(SendChatMessageObjectiveState)
state->targetValue = ValueOf(objectiveRef);
if (previous)
    state->currentValue = previous->currentValue;
return state;
}
void SendChatMessageObjectiveState::OnChatMessageSent(ferrox::Ref<System::Object>) {
    ++currentValue;
    Assign(currentValue, targetValue);
}

#define VORN_OBJECTIVE_FIELDS_OF_LoyaltyGainObjectiveState VORN_LOYALTYGAINOBJECTIVESTATE_FIELDS
VORN_OBJECTIVE_NEW(LoyaltyGainObjectiveState)
state->factionId = objectiveRef->parameter;
state->target = ValueOf(objectiveRef);
if (previous)
    state->current = previous->current;
return state;
}
void LoyaltyGainObjectiveState::LoyaltyGained(ferrox::Ref<Reference::Factions::FactionRef> faction,
                                              std::int32_t amount) {
    if (IdIs(faction.Get(), factionId))
        current += amount;
    Assign(current, target);
}

void RegisterObjectiveClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.State.Objectives";
    ferrox::RegisterEnum<WardogRole>(image, "Vorn.Tarnwick.Game.Model.Enums", "WardogRole");
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<WardogRole>(),
                                     {{"Attacker", 0}, {"Defender", 1}});
    ferrox::RegisterInterface<IObjective>(image, ns);
    ferrox::RegisterInterface<IPveObjective>(image, ns);
    ferrox::RegisterInterface<IInventoryObjective>(image, ns);
    ferrox::RegisterInterface<ILoyaltyObjective>(image, ns);
    ferrox::RegisterInterface<IResourceObjective>(image, ns);
    ferrox::RegisterInterface<IStoreObjective>(image, ns);
    ferrox::RegisterInterface<ITrainAgentsObjective>(image, ns);
    ferrox::RegisterInterface<IUpgradeStructureObjective>(image, ns);
    ferrox::RegisterInterface<IAliianceObjective>(image, ns);
    ferrox::RegisterInterface<ICraftGearObjective>(image, ns);
    ferrox::RegisterInterface<IRecruitAgentsObjective>(image, ns);
    ferrox::RegisterClass<ObjectiveState>(image, ns);
    ferrox::RegisterClass<FacilityObjectiveState>(image, ns);
    ferrox::RegisterClass<ChatObjectiveState>(image, ns);
    ferrox::RegisterClass<PvpObjective>(image, ns);
    ferrox::RegisterClass<UpgradeStructureObjectiveState>(image, ns);
    ferrox::RegisterClass<CraftGearObjectiveState>(image, ns);
    ferrox::RegisterClass<CraftGearByClassObjectiveState>(image, ns);
    ferrox::RegisterClass<RecruitAgentsObjectiveState>(image, ns);
    ferrox::RegisterClass<TrainAgentsObjectiveState>(image, ns);
    ferrox::RegisterClass<UpgradeAgentObjectiveState>(image, ns);
    ferrox::RegisterClass<CompletePveMissionsObjectiveState>(image, ns);
    ferrox::RegisterClass<FinishPveMissionObjectiveState>(image, ns);
    ferrox::RegisterClass<CompleteLocationObjectiveState>(image, ns);
    ferrox::RegisterClass<UnlockRegionObjectiveState>(image, ns);
    ferrox::RegisterClass<AchievePlayerLevelObjectiveState>(image, ns);
    ferrox::RegisterClass<PurchaseItemObjectiveState>(image, ns);
    ferrox::RegisterClass<ResourceObjectiveState>(image, ns);
    ferrox::RegisterClass<InventoryAddedObjectiveState>(image, ns);
    ferrox::RegisterClass<MBoxAddedToInventoryObjectiveState>(image, ns);
    ferrox::RegisterClass<WinPvpBattleObjectiveState>(image, ns);
    ferrox::RegisterClass<PvpDefendObjectiveState>(image, ns);
    ferrox::RegisterClass<PvpExecutionObjectiveState>(image, ns);
    ferrox::RegisterClass<ParticipateWarObjectiveState>(image, ns);
    ferrox::RegisterClass<WinWarObjectiveState>(image, ns);
    ferrox::RegisterClass<AddFacilityObjectiveState>(image, ns);
    ferrox::RegisterClass<FacilityIncomeObjectiveState>(image, ns);
    ferrox::RegisterClass<SendChatMessageObjectiveState>(image, ns);
    ferrox::RegisterClass<LoyaltyGainObjectiveState>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::State::Objectives

namespace Vorn::Tarnwick::Game::Model::Rules {
FERROX_DESCRIBE(IPlayInfo) {}
FERROX_DESCRIBE(IPveMissionResult) {}
void RegisterRulesInterfaces(ferrox::Image& image) {
    ferrox::RegisterInterface<IPlayInfo>(image, "Vorn.Tarnwick.Game.Model.Rules");
    ferrox::RegisterInterface<IPveMissionResult>(image, "Vorn.Tarnwick.Game.Model.Rules");
}
} // namespace Vorn::Tarnwick::Game::Model::Rules
