// The objective family: unlocking by dependency, adding a current objective of the state class
// its kind names, progress and completion queries, the forced completion the tutorial uses, the
// reward claim and the lists the objectives screen shows.
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/Exclusions.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using R::Objectives::ObjectiveRef;
namespace O = State::Objectives;

namespace {

// Null and zero length mean the same for the optional texts of an objective: no unlock condition,
// no value, no dependency.
bool Empty(const ferrox::StringRef& text) {
    return !text || text->GetLength() == 0;
}

// A sub-kind named by a member name of its enumeration or by its number; -1 when the parameter
// names none of `names`. A text that is neither raises the parse error.
std::int32_t SubKind(const ferrox::StringRef& parameter, std::initializer_list<const char*> names) {
    // Names are tried first, so only other texts reach the parser. With Recruit, Train and
    // Upgrade, the text "Train" gives 1, "2" gives 2 and "3" gives -1. The index is cast to an
    // enumeration by the caller, so the names must stand in the order of its values.
    std::int32_t index = 0;
    for (const char* name : names) {
        if (Text::SameCode(parameter, name))
            return index;
        ++index;
    }
    const std::int32_t number = Plexa::Limits::PlexaInteger::Parse(parameter.Get());
    return number >= 0 && number < index ? number : -1;
}

// Picks the state class for an objective. The previous state may be null and lets the new one take
// over earlier results. A null return means the kind or sub-kind has no class, and
// AddCurrentObjective then adds nothing. A new objective type needs a case here before it can be
// followed.
ferrox::Ref<O::ObjectiveState> MakeState(const ferrox::Ref<ObjectiveRef>& entry,
                                         System::Object* previous) {
    using Enums::ObjectiveType;
    switch (entry->objectiveType) {
    case ObjectiveType::Upgrade:
        return O::UpgradeStructureObjectiveState::New(entry, previous);
    case ObjectiveType::Craft: {
        // The carried count is re-evaluated at once.
        ferrox::Ref<O::CraftGearObjectiveState> state = O::CraftGearObjectiveState::New(entry);
        state->UsePreviousResults(previous);
        return state;
    }
    case ObjectiveType::CraftByClass:
        return O::CraftGearByClassObjectiveState::New(entry, previous);
    case ObjectiveType::Agents:
        // A sub-kind of -1 matches no case and falls to the default, which returns null.
        switch (static_cast<AgentObjectiveType>(
            SubKind(entry->parameter, {"Recruit", "Train", "Upgrade"}))) {
        case AgentObjectiveType::Recruit: {
            ferrox::Ref<O::RecruitAgentsObjectiveState> state =
                O::RecruitAgentsObjectiveState::New(entry);
            // This class takes the earlier results through a separate call after construction,
            // like the craft objective above; leaving the call out would lose the carried count.
            state->UsePreviousResults(previous);
            return state;
        }
        case AgentObjectiveType::Train:
            return O::TrainAgentsObjectiveState::New(entry, previous);
        case AgentObjectiveType::Upgrade:
            return O::UpgradeAgentObjectiveState::New(entry, previous);
        default:
            return nullptr;
        }
    case ObjectiveType::Pve:
        switch (static_cast<PveObjectiveType>(
            SubKind(entry->parameter,
                    {"CompleteXMissions", "FinishXTimes", "CompleteRegion", "UnlockRegion"}))) {
        case PveObjectiveType::CompleteXMissions:
            return O::CompletePveMissionsObjectiveState::New(entry, previous);
        case PveObjectiveType::FinishXTimes:
            return O::FinishPveMissionObjectiveState::New(entry, previous);
        case PveObjectiveType::CompleteRegion:
            return O::CompleteLocationObjectiveState::New(entry, previous);
        case PveObjectiveType::UnlockRegion:
            return O::UnlockRegionObjectiveState::New(entry, previous);
        default:
            return nullptr;
        }
    case ObjectiveType::Player:
        return O::AchievePlayerLevelObjectiveState::New(entry, previous);
    case ObjectiveType::PurchaseStoreItem:
        return O::PurchaseItemObjectiveState::New(entry, previous);
    case ObjectiveType::Resource:
        return O::ResourceObjectiveState::New(entry, previous);
    case ObjectiveType::InventoryAdded:
        return O::InventoryAddedObjectiveState::New(entry, previous);
    case ObjectiveType::MboxAdded:
        return O::MBoxAddedToInventoryObjectiveState::New(entry, previous);
    case ObjectiveType::PvpWinBattle:
        return O::WinPvpBattleObjectiveState::New(entry, previous);
    case ObjectiveType::PvpDefend:
        return O::PvpDefendObjectiveState::New(entry, previous);
    case ObjectiveType::PvpExecute:
        return O::PvpExecutionObjectiveState::New(entry, previous);
    case ObjectiveType::AWPartipiate:
        return O::ParticipateWarObjectiveState::New(entry, previous);
    case ObjectiveType::AWWin:
        return O::WinWarObjectiveState::New(entry, previous);
    case ObjectiveType::Build:
        return O::AddFacilityObjectiveState::New(entry, previous);
    case ObjectiveType::FacilityIncome:
        return O::FacilityIncomeObjectiveState::New(entry, previous);
    case ObjectiveType::SendChatMessage:
        return O::SendChatMessageObjectiveState::New(entry, previous);
    case ObjectiveType::LoyaltyGain:
        return O::LoyaltyGainObjectiveState::New(entry, previous);
    }
    return nullptr;
}

} // namespace

// An objective without an unlock id is open from the start. Otherwise the one it names must be
// complete, though its reward need not be claimed yet; an id that is not found keeps this one
// locked.
bool PlayRules::IsObjectiveUnlocked(ObjectiveRef* entry) {
    if (Empty(entry->unlock))
        return true;
    ferrox::Ref<ObjectiveRef> required = reference->Find<ObjectiveRef>(entry->unlock);
    return required && IsObjectiveComplete(required.Get());
}

// Searches only the current objectives. A claimed one has left that list, so null can mean either
// not started or already claimed.
ferrox::Ref<O::ObjectiveState> PlayRules::GetObjectiveState(ObjectiveRef* entry) {
    for (const auto& objective : *S().currentObjectives)
        if (Text::Same(objective->GetObjectiveId(), entry->id))
            return objective;
    return nullptr;
}

bool PlayRules::IsObjectiveComplete(ObjectiveRef* entry) {
    // The claimed list must be asked first: claiming removes the state, so a finished and claimed
    // objective would otherwise look incomplete.
    if (IsObjectiveRewardClaimed(entry))
        return true;
    ferrox::Ref<O::ObjectiveState> objective = GetObjectiveState(entry);
    return objective && objective->IsComplete();
}

float PlayRules::GetObjectiveProgress(ObjectiveRef* entry) {
    // Claimed gives 1 and not started gives 0. In between, a complete state is shown as exactly 1
    // whatever its own progress value says, so rounding cannot leave a finished bar short.
    if (IsObjectiveRewardClaimed(entry))
        return 1.0f;
    ferrox::Ref<O::ObjectiveState> objective = GetObjectiveState(entry);
    if (!objective)
        return 0.0f;
    return objective->IsComplete() ? 1.0f : objective->GetProgress();
}

bool PlayRules::IsObjectiveRewardClaimed(const ferrox::StringRef& objId) {
    // Two null ids are matched explicitly here, so the result does not depend on how Text::Same
    // treats nulls.
    for (const auto& id : *S().completedObjectives)
        if ((!id && !objId) || Text::Same(id, objId))
            return true;
    return false;
}

bool PlayRules::IsObjectiveRewardClaimed(ObjectiveRef* entry) {
    return IsObjectiveRewardClaimed(entry->id);
}

void PlayRules::AddCurrentObjective(const ferrox::Ref<ObjectiveRef>& entry) {
    // Every kind reads its target (a count, a level or an id) from the value: without one the
    // objective cannot be followed, and is left out rather than stopping the objectives after it.
    if (Empty(entry->value)) {
        const auto& log = Diagnostics::GetEngineLog();
        // The log callback is optional and is tested before the call.
        if (log.debugLog)
            log.debugLog(Diagnostics::LogType::Warning,
                         "Objective '" + (entry->id ? ferrox::ToUtf8(entry->id.Get()) : "") +
                             "' has no value: it is not followed",
                         nullptr);
        return;
    }
    // The earlier state is found only while it is still current. Once its reward is claimed,
    // previous stays null and the new objective starts without carried results, so add dependent
    // objectives before claiming the one they build on.
    ferrox::Ref<O::ObjectiveState> previous;
    if (!Empty(entry->dependsOn))
        if (ferrox::Ref<ObjectiveRef> before = reference->Get<ObjectiveRef>(entry->dependsOn))
            previous = GetObjectiveState(before.Get());
    ferrox::Ref<O::ObjectiveState> objective = MakeState(entry, previous.Get());
    if (!objective)
        return;
    // Stored before the completion check, so code reached from that check can already find it
    // through GetObjectiveState. An objective that the carried results already satisfy can be
    // complete at once.
    S().currentObjectives->Add(objective);
    ThrowEvent();
    CheckObjectiveCompletion(objective.Get());
}

// Can be called repeatedly: claimed and current objectives are skipped, so none is added twice. It
// makes a single pass, so an objective listed before the one that unlocks it waits for the next
// call if that one completes during this pass. An entry without a value is tried, and logged, each
// time.
void PlayRules::AddUnlockedObjectives() {
    for (const auto& entry : AllOf<ObjectiveRef>())
        if (entry->enabled && IsObjectiveUnlocked(entry.Get()) &&
            !IsObjectiveRewardClaimed(entry.Get()) && !GetObjectiveState(entry.Get()))
            AddCurrentObjective(entry);
}

// Fails loudly where ClaimObjectiveReward returns quietly: both an unknown id and a known
// objective that is not current raise a runtime error naming the id.
void PlayRules::ForceCompleteObjective(const ferrox::StringRef& id) {
    ferrox::Ref<ObjectiveRef> entry;
    for (const auto& candidate : AllOf<ObjectiveRef>())
        if (Text::Same(candidate->id, id)) {
            entry = candidate;
            break;
        }
    if (!entry)
        Plexa::Exceptions::ThrowRuntime("PlayRules.ForceCompleteObjective: no objective '" +
                                        (id ? ferrox::ToUtf8(id.Get()) : std::string()) + "'");
    ferrox::Ref<O::ObjectiveState> objective = GetObjectiveState(entry.Get());
    if (!objective)
        Plexa::Exceptions::ThrowRuntime("PlayRules.ForceCompleteObjective: objective '" +
                                        ferrox::ToUtf8(id.Get()) + "' is not current");
    // Only the state is completed here. The objective stays in the current list and its reward
    // still has to be claimed.
    objective->ForceComplete();
}

void PlayRules::ClaimObjectiveReward(ObjectiveRef* entry) {
    ferrox::Ref<O::ObjectiveState> objective = GetObjectiveState(entry);
    // Guards against a second claim: the first one removed the state, so nothing is found and the
    // reward is not paid again.
    if (!objective)
        return;
    // Moved from current to completed before the grant, because GrantHC raises events and a
    // listener must already see the objective as claimed. The local reference keeps the state
    // usable after its removal.
    S().currentObjectives->Remove(objective);
    S().completedObjectives->Add(entry->id);
    // The callback captures a copy of the id, so it does not hold on to the removed state.
    const ferrox::StringRef objectiveId = objective->objectiveId;
    GrantHC(objective->GetRewardHC(), [objectiveId]() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = objectiveId;
        info->sourceType = Text::Code(Enums::ItemSourceType::GOALS);
        return info;
    });
}

// Lists the current objectives first, then the claimed ones. While the lock is set, a current
// objective is shown only if its id is among the exceptions; claimed ones are not affected by the
// lock.
std::vector<ferrox::Ref<ObjectiveRef>> PlayRules::GetCurrentAndCompletedObjectives() {
    std::vector<ferrox::Ref<ObjectiveRef>> out;
    ferrox::Ref<Tutorial::Exclusions::Game_LockAllObjectives> lock =
        GetExclusions()->Get<Tutorial::Exclusions::Game_LockAllObjectives>();
    for (const auto& objective : *S().currentObjectives) {
        const ferrox::StringRef id = objective->GetObjectiveId();
        if (lock) {
            // With no exceptions list this stays false, so the lock hides all current objectives.
            bool excepted = false;
            if (lock->exceptions)
                for (const auto& allowed : *lock->exceptions)
                    excepted = excepted || Text::Same(allowed, id);
            if (!excepted)
                continue;
        }
        if (ferrox::Ref<ObjectiveRef> entry = reference->Get<ObjectiveRef>(id))
            out.push_back(entry);
    }
    // An id the reference data no longer holds (a stored state older than the tables) lists
    // nothing: the screen reads every entry it is given.
    for (const auto& id : *S().completedObjectives)
        if (ferrox::Ref<ObjectiveRef> entry = reference->Get<ObjectiveRef>(id))
            out.push_back(entry);
    return out;
}

// Needs no look at the claimed list, since claiming takes an objective out of the current one.
// With three current objectives, two of them complete, the result is 2.
std::int32_t PlayRules::GetCompletedNotClaimedObjectivesCount() {
    std::int32_t count = 0;
    for (const auto& objective : *S().currentObjectives)
        if (objective->IsComplete())
            ++count;
    return count;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
