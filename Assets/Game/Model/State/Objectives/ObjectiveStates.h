// Vorn.Tarnwick.Game.Model.State.Objectives: the player's objectives in progress. Each kind
// counts its events and decides completion, either assigning (complete = counter >= target,
// may turn false again) or latching (complete once the counter reaches the target). progress is
// counter / target, stored unclamped and read clamped to 0..1; a zero target counts as reached
// (progress 1) rather than giving a non-finite ratio.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Model::Reference::Objectives {
// The header uses this type solely as the argument of ferrox::Ref and touches none of its members,
// so a declaration is enough.
class ObjectiveRef;
}
namespace Vorn::Tarnwick::Game::Model::Warfare {
class AllianceWarReward;
}

namespace Vorn::Tarnwick::Game::Model::State::Objectives {

using ObjectiveRefPtr = ferrox::Ref<Reference::Objectives::ObjectiveRef>;
using PlayInfo = Rules::IPlayInfo;

// The PvP battle and attack callbacks pass two of these, one for the player's side and one for the
// winning side. Equal values mean the player's side won: Defender with Defender is a defence that
// held, Defender with Attacker one that fell.
enum class WardogRole : std::int32_t { Attacker = 0, Defender = 1 };

// Read side of an objective. The event interfaces below do not derive from it, so code holding an
// IPveObjective pointer has to cast before it can ask for completion or progress. The facility,
// chat and PvP kinds implement no event interface; their events arrive through virtuals on their
// base classes.
class IObjective {
    FERROX_INTERFACE(IObjective)
public:
    virtual ~IObjective() = default;
    virtual bool IsComplete() = 0;
    virtual ferrox::StringRef GetObjectiveId() = 0;
    virtual std::int32_t GetRewardHC() = 0;
    virtual float GetProgress() = 0;
};

// Both arguments are raw pointers, not ferrox::Ref, so the signature gives a handler no share in
// their ownership. Four kinds below take this one event and differ in the data they hold to judge
// it by: a bare target, a mission id or a location id.
class IPveObjective {
    FERROX_INTERFACE(IPveObjective)
public:
    virtual ~IPveObjective() = default;
    virtual void OnPveMissionFinished(PlayInfo* playInfo, Rules::IPveMissionResult* mission) = 0;
};
// The two events are kept apart on purpose of the signature: each kind here acts on one and leaves
// the other empty. An item reported as purchased and used does not move an
// InventoryAddedObjectiveState unless it is also reported as added.
class IInventoryObjective {
    FERROX_INTERFACE(IInventoryObjective)
public:
    virtual ~IInventoryObjective() = default;
    virtual void OnItemAddedToInventory(ferrox::Ref<Reference::Items::ItemRef> item,
                                        std::int32_t count) = 0;
    virtual void OnInventoryItemPurchasedAndUsed(ferrox::Ref<Reference::Items::ItemRef> item,
                                                 std::int32_t count) = 0;
};
class ILoyaltyObjective {
    FERROX_INTERFACE(ILoyaltyObjective)
public:
    virtual ~ILoyaltyObjective() = default;
    virtual void LoyaltyGained(ferrox::Ref<Reference::Factions::FactionRef> factionRef,
                               std::int32_t amount) = 0;
};
// The callback gets a signed amount but not the resource it belongs to, so an implementer cannot
// filter by resource itself; the caller has to match the resource first.
class IResourceObjective {
    FERROX_INTERFACE(IResourceObjective)
public:
    virtual ~IResourceObjective() = default;
    virtual void OnResourceChanged(std::int32_t delta) = 0;
};
class IStoreObjective {
    FERROX_INTERFACE(IStoreObjective)
public:
    virtual ~IStoreObjective() = default;
    virtual void OnItemPurchased(ferrox::Ref<Reference::Items::StoreItemRef> item) = 0;
};
// Both callbacks carry the level reached, not a number of agents, so an implementer compares
// levels and does not add calls up.
class ITrainAgentsObjective {
    FERROX_INTERFACE(ITrainAgentsObjective)
public:
    virtual ~ITrainAgentsObjective() = default;
    virtual void AgentTrained(std::int32_t level) = 0;
    virtual void AgentXpLevelGained(std::int32_t level) = 0;
};
class IUpgradeStructureObjective {
    FERROX_INTERFACE(IUpgradeStructureObjective)
public:
    virtual ~IUpgradeStructureObjective() = default;
    virtual void UpgradeStructure(ferrox::StringRef structureId, std::int32_t level) = 0;
};
// The reward is the only argument, with no separate flag for a win, so a handler that cares about
// the outcome has to find it there.
class IAliianceObjective {
    FERROX_INTERFACE(IAliianceObjective)
public:
    virtual ~IAliianceObjective() = default;
    virtual void OnWarFinished(ferrox::Ref<Warfare::AllianceWarReward> reward) = 0;
};
class ICraftGearObjective {
    FERROX_INTERFACE(ICraftGearObjective)
public:
    virtual ~ICraftGearObjective() = default;
    virtual void GearCrafted(ferrox::Ref<Reference::Gear::GearRef> gear) = 0;
};
class IRecruitAgentsObjective {
    FERROX_INTERFACE(IRecruitAgentsObjective)
public:
    virtual ~IRecruitAgentsObjective() = default;
    virtual void AgentRecruited() = 0;
};

// F decides what each entry of such a list becomes; the classes here pass FERROX_DECLARE_FIELD to
// turn the entries into members. A member declared beside the list instead of in it is invisible
// to every other expansion of the list.
#define VORN_OBJECTIVESTATE_FIELDS(F)                                                              \
    F(ferrox::StringRef, objectiveId, ferrox::kFieldPublic)                                        \
    F(bool, complete, ferrox::kFieldPublic)                                                        \
    F(std::int32_t, hcReward, ferrox::kFieldPublic)                                                \
    F(float, progress, ferrox::kFieldPublic)

// Holds the outcome but no counter: derived kinds own their counters and push the result in
// through Assign or Latch. complete and progress are therefore stored values, as fresh as the last
// such call, and reading them recomputes nothing from the counter.
class ObjectiveState : public System::Object, public IObjective {
    FERROX_CLASS(ObjectiveState, System::Object)
public:
    VORN_OBJECTIVESTATE_FIELDS(FERROX_DECLARE_FIELD)
    ObjectiveState() = default;
    // Copies the reference's id and hcReward; complete = false.
    void CtorFromRef(const ObjectiveRefPtr& objectiveRef);
    bool IsComplete() override { return complete; }
    ferrox::StringRef GetObjectiveId() override { return objectiveId; }
    std::int32_t GetRewardHC() override { return hcReward; }
    // progress clamped to 0..1.
    float GetProgress() override;
    // Sets the flag alone and leaves progress as it was, so an objective forced at 2 of 5 is
    // complete while GetProgress still returns 0.4. In a kind that uses Assign, the next event
    // overwrites the flag with its own comparison.
    void ForceComplete() { complete = true; }

protected:
    // complete = counter >= target (may turn false again); progress = counter / target.
    void Assign(std::int32_t counter, std::int32_t target);
    // complete latches once counter >= target; progress = counter / target.
    void Latch(std::int32_t counter, std::int32_t target);
    // Gives a fraction from two integers, so 3 of 4 is 0.75 and not the 0 of integer division. The
    // result may pass 1: a counter of 7 with a target of 5 stores 1.4, which GetProgress then
    // returns as 1.
    static float Ratio(std::int32_t counter, std::int32_t target);
};

// Base for the kinds driven by facility events. The handlers have empty bodies rather than being
// pure, so a kind overrides just the events it needs and the caller can send both to any facility
// objective without checking its kind.
class FacilityObjectiveState : public ObjectiveState {
    FERROX_CLASS(FacilityObjectiveState, ObjectiveState)
public:
    FacilityObjectiveState() = default;
    virtual void OnUpgradeFacility(ferrox::StringRef structureId, std::int32_t level,
                                   PlayInfo* playInfo) {}
    virtual void OnFacilityAdded(ferrox::StringRef structureId, PlayInfo* playInfo) {}
};

// The message is typed as plain System::Object, so a handler can count the call as it stands but
// has to cast before reading any content.
class ChatObjectiveState : public ObjectiveState {
    FERROX_CLASS(ChatObjectiveState, ObjectiveState)
public:
    ChatObjectiveState() = default;
    virtual void OnChatMessageSent(ferrox::Ref<System::Object> message) {}
};

// Base for the kinds driven by PvP events, with empty handlers as in FacilityObjectiveState. Each
// of the three kinds derived from it below overrides a different one, so a single event advances
// at most one of those kinds.
class PvpObjective : public ObjectiveState {
    FERROX_CLASS(PvpObjective, ObjectiveState)
public:
    PvpObjective() = default;
    virtual void OnBattleFinished(WardogRole playerRole, WardogRole winnerRole) {}
    virtual void OnAttackPerformed(WardogRole playerRole, WardogRole winnerRole) {}
    virtual void OnPvpExecutionPerformed(ferrox::Ref<Reference::Pvp::PvpExecutionRef> executionRef,
                                         bool isSuccess) {}
};

// Each kind: a constructor without arguments (reading back) and New(objectiveRef[, previous]);
// a previous state of the same kind hands over its counter, one of another kind nothing.
#define VORN_OBJECTIVE_KIND_BODY(Class_, Base_, FIELDS_)                                           \
    FERROX_CLASS(Class_, Base_)                                                                    \
public:                                                                                            \
    FIELDS_(FERROX_DECLARE_FIELD)                                                                  \
    Class_() = default;                                                                            \
    static ferrox::Ref<Class_> New(const ObjectiveRefPtr& objectiveRef,                            \
                                   System::Object* previous = nullptr);

#define VORN_UPGRADESTRUCTUREOBJECTIVESTATE_FIELDS(F)                                              \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(std::int32_t, level, ferrox::kFieldPublic)
// Like the other kinds it is final, so no subclass can stand in for the same kind when a previous
// state is handed over. In OnUpgradeFacility the parameters structureId and level have the same
// names as the fields and hide them; comparing event with objective needs this-> for the fields,
// or the parameters are compared with themselves.
class UpgradeStructureObjectiveState final : public FacilityObjectiveState {
    VORN_OBJECTIVE_KIND_BODY(UpgradeStructureObjectiveState, FacilityObjectiveState,
                             VORN_UPGRADESTRUCTUREOBJECTIVESTATE_FIELDS)
    void OnUpgradeFacility(ferrox::StringRef structureId, std::int32_t level,
                           PlayInfo* playInfo) override;
};

#define VORN_ADDFACILITYOBJECTIVESTATE_FIELDS(F) F(std::int32_t, _targetValue, ferrox::kFieldPublic)
// Stores a target but no running count, so a previous state has no counter to hand over and the
// amount reached has to come from the event's arguments.
class AddFacilityObjectiveState final : public FacilityObjectiveState {
    VORN_OBJECTIVE_KIND_BODY(AddFacilityObjectiveState, FacilityObjectiveState,
                             VORN_ADDFACILITYOBJECTIVESTATE_FIELDS)
    void OnFacilityAdded(ferrox::StringRef structureId, PlayInfo* playInfo) override;
};

#define VORN_FACILITYINCOMEOBJECTIVESTATE_FIELDS(F)                                                \
    F(std::int32_t, _targetValue, ferrox::kFieldPublic)
// Overrides both facility events, since either building or upgrading can change the income. It
// keeps no counter of its own, so there is nothing to carry over from a previous state.
class FacilityIncomeObjectiveState final : public FacilityObjectiveState {
    VORN_OBJECTIVE_KIND_BODY(FacilityIncomeObjectiveState, FacilityObjectiveState,
                             VORN_FACILITYINCOMEOBJECTIVESTATE_FIELDS)
    void OnUpgradeFacility(ferrox::StringRef structureId, std::int32_t level,
                           PlayInfo* playInfo) override;
    void OnFacilityAdded(ferrox::StringRef structureId, PlayInfo* playInfo) override;
    // Takes playInfo because the object itself stores just the target; the value to compare with
    // it has to be obtained anew on each check.
    void CheckCompletion(PlayInfo* playInfo);
};

// count is the running counter and required its target. Both are plain integers, so swapping them
// in a call to Assign or Latch compiles and turns the ratio upside down: 2 of 4 would read as 2
// instead of 0.5.
#define VORN_CRAFTGEAROBJECTIVESTATE_FIELDS(F)                                                     \
    F(ferrox::StringRef, targetId, ferrox::kFieldPublic)                                           \
    F(std::int32_t, count, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, required, ferrox::kFieldPublic)
class CraftGearObjectiveState final : public ObjectiveState, public ICraftGearObjective {
    VORN_OBJECTIVE_KIND_BODY(CraftGearObjectiveState, ObjectiveState,
                             VORN_CRAFTGEAROBJECTIVESTATE_FIELDS)
    void GearCrafted(ferrox::Ref<Reference::Gear::GearRef> gear) override;
    // Needs no arguments because count and required are both fields. Changing either of them
    // directly leaves complete and progress at their old values until the comparison is run again.
    void CheckCompletion();
    // previous is a plain System::Object, so its kind has to be tested at run time, and New
    // defaults it to null. The counter moves over while the target stays that of the new
    // objective: a count of 4 carried into one that requires 10 starts at 0.4.
    void UsePreviousResults(System::Object* previous);
};

// The enum is spelled from the global namespace, so the list expands the same way wherever it is
// used.
#define VORN_CRAFTGEARBYCLASSOBJECTIVESTATE_FIELDS(F)                                              \
    F(::Vorn::Tarnwick::Game::Model::Enums::GearClass, gearClass, ferrox::kFieldPublic)            \
    F(std::int32_t, current, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, target, ferrox::kFieldPublic)
// Shares ICraftGearObjective with CraftGearObjectiveState, so the same crafted item can be
// reported to both; this one holds a gear class to match where the other holds an id.
class CraftGearByClassObjectiveState final : public ObjectiveState, public ICraftGearObjective {
    VORN_OBJECTIVE_KIND_BODY(CraftGearByClassObjectiveState, ObjectiveState,
                             VORN_CRAFTGEARBYCLASSOBJECTIVESTATE_FIELDS)
    void GearCrafted(ferrox::Ref<Reference::Gear::GearRef> gear) override;
};

#define VORN_RECRUITAGENTSOBJECTIVESTATE_FIELDS(F)                                                 \
    F(std::int32_t, count, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, required, ferrox::kFieldPublic)
class RecruitAgentsObjectiveState final : public ObjectiveState, public IRecruitAgentsObjective {
    VORN_OBJECTIVE_KIND_BODY(RecruitAgentsObjectiveState, ObjectiveState,
                             VORN_RECRUITAGENTSOBJECTIVESTATE_FIELDS)
    void AgentRecruited() override { AgentRecruited(1); }
    // Not virtual and not part of the interface, so recruiting several agents in one step needs
    // the concrete type. Through IRecruitAgentsObjective each call counts as one agent.
    void AgentRecruited(std::int32_t amount);
    void UsePreviousResults(System::Object* previous);
};

#define VORN_TRAINAGENTSOBJECTIVESTATE_FIELDS(F) F(std::int32_t, levelToReach, ferrox::kFieldPublic)
// Judges the level passed with each event and keeps no count. With levelToReach 5, a call with 3
// gives progress 0.6, a call with 5 completes, and a later call with 2 sets complete back to false
// and progress to 0.4.
class TrainAgentsObjectiveState final : public ObjectiveState, public ITrainAgentsObjective {
    VORN_OBJECTIVE_KIND_BODY(TrainAgentsObjectiveState, ObjectiveState,
                             VORN_TRAINAGENTSOBJECTIVESTATE_FIELDS)
    void AgentTrained(std::int32_t level) override { Assign(level, levelToReach); }
    void AgentXpLevelGained(std::int32_t) override {}
};

#define VORN_UPGRADEAGENTOBJECTIVESTATE_FIELDS(F)                                                  \
    F(std::int32_t, _levelToReach, ferrox::kFieldPublic)
// Mirror image of TrainAgentsObjectiveState: the same comparison, run on the level an agent gains
// through XP, while training is ignored. The empty override has to stay, because the interface
// declares both callbacks pure.
class UpgradeAgentObjectiveState final : public ObjectiveState, public ITrainAgentsObjective {
    VORN_OBJECTIVE_KIND_BODY(UpgradeAgentObjectiveState, ObjectiveState,
                             VORN_UPGRADEAGENTOBJECTIVESTATE_FIELDS)
    void AgentTrained(std::int32_t) override {}
    void AgentXpLevelGained(std::int32_t level) override { Assign(level, _levelToReach); }
};

#define VORN_COMPLETEPVEMISSIONSOBJECTIVESTATE_FIELDS(F)                                           \
    F(std::int32_t, _targetValue, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _completedMissions, ferrox::kFieldPublic)
class CompletePveMissionsObjectiveState final : public ObjectiveState, public IPveObjective {
    VORN_OBJECTIVE_KIND_BODY(CompletePveMissionsObjectiveState, ObjectiveState,
                             VORN_COMPLETEPVEMISSIONSOBJECTIVESTATE_FIELDS)
    void OnPveMissionFinished(PlayInfo* playInfo, Rules::IPveMissionResult* mission) override;
    // Returns the raw counter, which is not limited to the target as GetProgress is limited to 1.
    std::int32_t GetCompletedMissions() const { return _completedMissions; }
};

#define VORN_FINISHPVEMISSIONOBJECTIVESTATE_FIELDS(F)                                              \
    F(ferrox::StringRef, _missionId, ferrox::kFieldPublic)                                         \
    F(std::int32_t, _targetValue, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _currentValue, ferrox::kFieldPublic)
// Adds a mission id to what CompletePveMissionsObjectiveState stores, so it can be tied to one
// mission and still ask for several finishes of it.
class FinishPveMissionObjectiveState final : public ObjectiveState, public IPveObjective {
    VORN_OBJECTIVE_KIND_BODY(FinishPveMissionObjectiveState, ObjectiveState,
                             VORN_FINISHPVEMISSIONOBJECTIVESTATE_FIELDS)
    void OnPveMissionFinished(PlayInfo* playInfo, Rules::IPveMissionResult* mission) override;
};

#define VORN_COMPLETELOCATIONOBJECTIVESTATE_FIELDS(F)                                              \
    F(ferrox::StringRef, _locationId, ferrox::kFieldPublic)
// Holds a location id but neither counter nor target, so a previous state has no count to pass on.
class CompleteLocationObjectiveState final : public ObjectiveState, public IPveObjective {
    VORN_OBJECTIVE_KIND_BODY(CompleteLocationObjectiveState, ObjectiveState,
                             VORN_COMPLETELOCATIONOBJECTIVESTATE_FIELDS)
    void OnPveMissionFinished(PlayInfo* playInfo, Rules::IPveMissionResult* mission) override;
};

#define VORN_UNLOCKREGIONOBJECTIVESTATE_FIELDS(F)                                                  \
    F(ferrox::StringRef, _locationId, ferrox::kFieldPublic)
// Has the same single field as CompleteLocationObjectiveState but is a separate kind, so neither
// takes anything over from the other as a previous state.
class UnlockRegionObjectiveState final : public ObjectiveState, public IPveObjective {
    VORN_OBJECTIVE_KIND_BODY(UnlockRegionObjectiveState, ObjectiveState,
                             VORN_UNLOCKREGIONOBJECTIVESTATE_FIELDS)
    void OnPveMissionFinished(PlayInfo* playInfo, Rules::IPveMissionResult* mission) override;
};

#define VORN_ACHIEVEPLAYERLEVELOBJECTIVESTATE_FIELDS(F)                                            \
    F(std::int32_t, _targetLevel, ferrox::kFieldPublic)
// OnPlayerLevelUp is neither virtual nor part of an interface, so the caller must hold this exact
// type to report a level. It receives the new level itself, not the number of levels gained.
class AchievePlayerLevelObjectiveState final : public ObjectiveState {
    VORN_OBJECTIVE_KIND_BODY(AchievePlayerLevelObjectiveState, ObjectiveState,
                             VORN_ACHIEVEPLAYERLEVELOBJECTIVESTATE_FIELDS)
    void OnPlayerLevelUp(std::int32_t newLevel);
};

#define VORN_PURCHASEITEMOBJECTIVESTATE_FIELDS(F)                                                  \
    F(ferrox::StringRef, _itemId, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _targetCount, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _currentCount, ferrox::kFieldPublic)
// The callback delivers a store item without a quantity, unlike the inventory events, which carry
// a count.
class PurchaseItemObjectiveState final : public ObjectiveState, public IStoreObjective {
    VORN_OBJECTIVE_KIND_BODY(PurchaseItemObjectiveState, ObjectiveState,
                             VORN_PURCHASEITEMOBJECTIVESTATE_FIELDS)
    void OnItemPurchased(ferrox::Ref<Reference::Items::StoreItemRef> item) override;
    std::int32_t GetCurrentCount() const { return _currentCount; }
};

// _resource says which resource the objective follows. OnResourceChanged is not told which one
// changed, so this field is what the caller has to check before sending a delta.
#define VORN_RESOURCEOBJECTIVESTATE_FIELDS(F)                                                      \
    F(::Vorn::Tarnwick::Game::Model::Enums::Resource, _resource, ferrox::kFieldPublic)             \
    F(std::int32_t, _currentValue, ferrox::kFieldPublic)                                           \
    F(std::int32_t, _targetValue, ferrox::kFieldPublic)
// delta is signed, so the type allows spending as well as gains to be reported. Should the counter
// ever be negative, the stored ratio is negative too and GetProgress reads it as 0.
class ResourceObjectiveState final : public ObjectiveState, public IResourceObjective {
    VORN_OBJECTIVE_KIND_BODY(ResourceObjectiveState, ObjectiveState,
                             VORN_RESOURCEOBJECTIVESTATE_FIELDS)
    void OnResourceChanged(std::int32_t delta) override;
    std::int32_t GetCurrentValue() const { return _currentValue; }
};

#define VORN_INVENTORYADDEDOBJECTIVESTATE_FIELDS(F)                                                \
    F(ferrox::StringRef, _itemId, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _targetValue, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _currentValue, ferrox::kFieldPublic)
// Acts on items entering the inventory and ignores those bought and used at once. count lets one
// call stand for several items, so the counter can jump past the target without ever equalling it.
class InventoryAddedObjectiveState final : public ObjectiveState, public IInventoryObjective {
    VORN_OBJECTIVE_KIND_BODY(InventoryAddedObjectiveState, ObjectiveState,
                             VORN_INVENTORYADDEDOBJECTIVESTATE_FIELDS)
    void OnItemAddedToInventory(ferrox::Ref<Reference::Items::ItemRef> item,
                                std::int32_t count) override;
    void OnInventoryItemPurchasedAndUsed(ferrox::Ref<Reference::Items::ItemRef>,
                                         std::int32_t) override {}
    std::int32_t GetCurrentValue() const { return _currentValue; }
};

// The counter is listed before the target here, while InventoryAddedObjectiveState has them the
// other way round. Both are std::int32_t, so code that relies on position gets no type error when
// the order is mixed up.
#define VORN_MBOXADDEDTOINVENTORYOBJECTIVESTATE_FIELDS(F)                                          \
    F(std::int32_t, currentValue, ferrox::kFieldPublic)                                            \
    F(std::int32_t, targetValue, ferrox::kFieldPublic)
// The reverse of InventoryAddedObjectiveState: additions are ignored and the purchased-and-used
// event is the one handled.
class MBoxAddedToInventoryObjectiveState final : public ObjectiveState, public IInventoryObjective {
    VORN_OBJECTIVE_KIND_BODY(MBoxAddedToInventoryObjectiveState, ObjectiveState,
                             VORN_MBOXADDEDTOINVENTORYOBJECTIVESTATE_FIELDS)
    void OnItemAddedToInventory(ferrox::Ref<Reference::Items::ItemRef>, std::int32_t) override {}
    void OnInventoryItemPurchasedAndUsed(ferrox::Ref<Reference::Items::ItemRef> item,
                                         std::int32_t count) override;
};

#define VORN_WINPVPBATTLEOBJECTIVESTATE_FIELDS(F)                                                  \
    F(std::int32_t, _currentWinsCount, ferrox::kFieldPublic)                                       \
    F(std::int32_t, _targetCount, ferrox::kFieldPublic)
// Listens to finished battles; attacks and executions fall through to the empty handlers of
// PvpObjective.
class WinPvpBattleObjectiveState final : public PvpObjective {
    VORN_OBJECTIVE_KIND_BODY(WinPvpBattleObjectiveState, PvpObjective,
                             VORN_WINPVPBATTLEOBJECTIVESTATE_FIELDS)
    void OnBattleFinished(WardogRole playerRole, WardogRole winnerRole) override;
    std::int32_t GetCurrentWinsCount() const { return _currentWinsCount; }
};

#define VORN_PVPDEFENDOBJECTIVESTATE_FIELDS(F)                                                     \
    F(std::int32_t, _targetCount, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _currentCount, ferrox::kFieldPublic)
// Listens to OnAttackPerformed, not OnBattleFinished, so reporting just the end of a battle leaves
// this objective unchanged.
class PvpDefendObjectiveState final : public PvpObjective {
    VORN_OBJECTIVE_KIND_BODY(PvpDefendObjectiveState, PvpObjective,
                             VORN_PVPDEFENDOBJECTIVESTATE_FIELDS)
    void OnAttackPerformed(WardogRole playerRole, WardogRole winnerRole) override;
    std::int32_t GetCurrentCount() const { return _currentCount; }
};

#define VORN_PVPEXECUTIONOBJECTIVESTATE_FIELDS(F)                                                  \
    F(std::int32_t, _targetCount, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _currentValue, ferrox::kFieldPublic)
// isSuccess comes with the event, so failed executions can be reported as well and the handler has
// the means to tell them apart.
class PvpExecutionObjectiveState final : public PvpObjective {
    VORN_OBJECTIVE_KIND_BODY(PvpExecutionObjectiveState, PvpObjective,
                             VORN_PVPEXECUTIONOBJECTIVESTATE_FIELDS)
    void OnPvpExecutionPerformed(ferrox::Ref<Reference::Pvp::PvpExecutionRef> executionRef,
                                 bool isSuccess) override;
    std::int32_t GetCurrentValue() const { return _currentValue; }
};

#define VORN_PARTICIPATEWAROBJECTIVESTATE_FIELDS(F)                                                \
    F(std::int32_t, _targetCount, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _currentCount, ferrox::kFieldPublic)
// Receives the same event and stores the same two fields as WinWarObjectiveState, so the two kinds
// differ in nothing but how OnWarFinished treats the reward.
class ParticipateWarObjectiveState final : public ObjectiveState, public IAliianceObjective {
    VORN_OBJECTIVE_KIND_BODY(ParticipateWarObjectiveState, ObjectiveState,
                             VORN_PARTICIPATEWAROBJECTIVESTATE_FIELDS)
    void OnWarFinished(ferrox::Ref<Warfare::AllianceWarReward> reward) override;
    std::int32_t GetCurrentCount() const { return _currentCount; }
};

#define VORN_WINWAROBJECTIVESTATE_FIELDS(F)                                                        \
    F(std::int32_t, _targetCount, ferrox::kFieldPublic)                                            \
    F(std::int32_t, _currentCount, ferrox::kFieldPublic)
// Being its own kind, it does not inherit a count from a ParticipateWarObjectiveState given as the
// previous state.
class WinWarObjectiveState final : public ObjectiveState, public IAliianceObjective {
    VORN_OBJECTIVE_KIND_BODY(WinWarObjectiveState, ObjectiveState, VORN_WINWAROBJECTIVESTATE_FIELDS)
    void OnWarFinished(ferrox::Ref<Warfare::AllianceWarReward> reward) override;
    std::int32_t GetCurrentCount() const { return _currentCount; }
};

#define VORN_SENDCHATMESSAGEOBJECTIVESTATE_FIELDS(F)                                               \
    F(std::int32_t, targetValue, ferrox::kFieldPublic)                                             \
    F(std::int32_t, currentValue, ferrox::kFieldPublic)
// Stores no text or channel to match against, just a counter and its target.
class SendChatMessageObjectiveState final : public ChatObjectiveState {
    VORN_OBJECTIVE_KIND_BODY(SendChatMessageObjectiveState, ChatObjectiveState,
                             VORN_SENDCHATMESSAGEOBJECTIVESTATE_FIELDS)
    void OnChatMessageSent(ferrox::Ref<System::Object> message) override;
};

#define VORN_LOYALTYGAINOBJECTIVESTATE_FIELDS(F)                                                   \
    F(ferrox::StringRef, factionId, ferrox::kFieldPublic)                                          \
    F(std::int32_t, target, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, current, ferrox::kFieldPublic)
// The event brings a faction reference while the objective stores an id, so matching goes through
// the reference's id. amount can be more than 1, so a single gain may complete the objective: 40
// of 100 plus 75 gives 115, stored as 1.15 and read as 1.
class LoyaltyGainObjectiveState final : public ObjectiveState, public ILoyaltyObjective {
    VORN_OBJECTIVE_KIND_BODY(LoyaltyGainObjectiveState, ObjectiveState,
                             VORN_LOYALTYGAINOBJECTIVESTATE_FIELDS)
    void LoyaltyGained(ferrox::Ref<Reference::Factions::FactionRef> factionRef,
                       std::int32_t amount) override;
};

void RegisterObjectiveClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::State::Objectives
