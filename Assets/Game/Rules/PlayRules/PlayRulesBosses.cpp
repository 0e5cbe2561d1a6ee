// The personal-boss family: creation requirements and price, the new boss with its first
// counters, the local-state and counter accessors, the active list with its banked area damage,
// and the reward by damage threshold.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Dynamics/StateDynamics.h"
#include "Game/Model/State/Infusions/InfusionDynamics.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/Miner.h"

#include <cmath>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;
using R::Infusions::InfusionRef;
using State::Infusions::InfusionActiveState;
using State::Infusions::InfusionDynamics;
using State::Infusions::InfusionLocalState;
using State::Infusions::InfusionScope;
using State::Infusions::InfusionState;

ferrox::Ref<InfusionRef> PlayRules::GetInfusionRefById(const ferrox::StringRef& id) {
    return reference->Get<InfusionRef>(id);
}

// Builds new states on each call and stores none of them. They carry only the boss and the
// personal scope, with no player id or share time, and bosses that are still locked are listed
// too.
std::vector<ferrox::Ref<InfusionState>> PlayRules::GetAllBossesForCreation() {
    std::vector<ferrox::Ref<InfusionState>> bosses;
    for (const auto& entry : AllOf<InfusionRef>())
        if (entry->eventType == Enums::InfusionType::Boss) {
            ferrox::Ref<InfusionState> state = ferrox::New<InfusionState>();
            state->eventRef = entry;
            state->scope = InfusionScope::Personal;
            bosses.push_back(state);
        }
    return bosses;
}

// True means locked. Level, mission and items must all be met, and a mission or item list that is
// not set asks for nothing. Holding exactly the required number is enough: 3 of 3 passes, 2 of 3
// locks.
bool PlayRules::IsInfusionCreationLockedByRequirements(InfusionRef* infusionRef) {
    if (!infusionRef)
        ferrox::RaiseNullReference();
    if (GetPlayerLevel() < infusionRef->reqLevel)
        return true;
    if (infusionRef->reqMission && !IsMissionCompletedAtLeastOnce(infusionRef->reqMission.Get()))
        return true;
    if (infusionRef->reqItems)
        for (const auto& pair : infusionRef->reqItems->GetKeyValueList())
            if (GetInventoryItemCount(pair.Key.Get()) < pair.Value)
                return true;
    return false;
}

// Takes the items without checking that the player has them, so
// IsInfusionCreationLockedByRequirements has to be asked first, as CreateInfusionLocalState does.
void PlayRules::SpendItemsForInfusionCreation(InfusionRef* infusionRef) {
    if (!infusionRef)
        ferrox::RaiseNullReference();
    if (!infusionRef->reqItems)
        return;
    // The id and each item are captured by value, so the analytics provider does not depend on the
    // raw infusionRef pointer.
    const ferrox::StringRef bossId = infusionRef->id;
    for (const auto& pair : infusionRef->reqItems->GetKeyValueList()) {
        ferrox::Ref<R::Items::ItemRef> item = pair.Key;
        RemoveItemFromInventory(item.Get(), pair.Value, [this, item, bossId]() {
            ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
            info->source = item->id;
            info->sourceType = GetEntityCategory(item.Get());
            info->itemName = bossId;
            info->itemCategory = ferrox::NewString("BOSS");
            return info;
        });
    }
}

// Creates the player's own boss: an entry in the active list plus a local record with the
// counters.
void PlayRules::CreateInfusionLocalState(const ferrox::Ref<InfusionRef>& infusionRef,
                                         const ferrox::StringRef& playerId,
                                         std::int64_t creationTimeMS) {
    if (!infusionRef)
        ferrox::RaiseNullReference();
    // A boss can have one personal record at a time. Both tests come before anything is spent, so
    // a refused call costs no items and changes no state.
    if (GetPersonalInfusionDynamics(infusionRef.Get()) ||
        IsInfusionCreationLockedByRequirements(infusionRef.Get()))
        return;
    SpendItemsForInfusionCreation(infusionRef.Get());
    // Must run before the new boss joins the active list, so that the damage up to now is banked
    // at the rate of the bosses that were already there.
    StoreIntermediateBossAOE();
    if (analyticsIsOn)
        AnalyticsGameItemAcquired(infusionRef.Get(), 1, []() {
            ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
            info->source = Text::Code(Enums::ItemSource::FUSION);
            info->sourceType = Text::Code(Enums::ItemSourceType::CRAFT);
            return info;
        });
    ferrox::Ref<InfusionState> identity = ferrox::New<InfusionState>();
    identity->eventRef = infusionRef;
    identity->scope = InfusionScope::Personal;
    identity->playerId = playerId;
    identity->shareTime = creationTimeMS;
    ferrox::Ref<InfusionActiveState> active = ferrox::New<InfusionActiveState>();
    active->state = identity;
    active->causedDamagePoints = 0;
    // This object serves to produce the first counters, one participant and the start time. The
    // local record keeps its values, not the object itself.
    ferrox::Ref<InfusionDynamics> dynamics = InfusionDynamics::New(infusionRef->id, infusionRef);
    dynamics->IncreaseParticipantsCount();
    dynamics->RegisterTimeStarted(DateTimeUtcNow());
    ferrox::Ref<InfusionLocalState> local = ferrox::New<InfusionLocalState>();
    local->infusionRef = infusionRef;
    local->dynamics = dynamics->GetValues();
    local->log = ClientKit::Reference::StringList::Element::New();
    PlayState& s = S();
    // The two lists serve different lookups: the active entry carries identity and damage caused,
    // the personal record carries counters and log. Both are in place before the event is raised.
    s.activeInfusions->Add(active);
    s.personalInfusions->Add(local);
    ThrowEvent();
}

ferrox::Ref<InfusionState> PlayRules::GetPersonalActiveInfusionByRef(InfusionRef* infusionRef) {
    // The boss is matched by pointer, so the caller must pass the same reference object that the
    // state holds, not a copy with the same id.
    for (const auto& active : *S().activeInfusions)
        if (active->state && active->state->eventRef.Get() == infusionRef &&
            active->state->scope == InfusionScope::Personal)
            return active->state;
    return nullptr;
}

// A deliberately loose match: boss and scope must agree, but a player or alliance id counts only
// when both sides have one. A state without a player id thus equals the same boss of player A and
// that of player B, although those two differ from each other.
bool PlayRules::AreInfusionStatesEqual(InfusionState* lhs, InfusionState* rhs) {
    if (!lhs || !rhs)
        ferrox::RaiseNullReference();
    if (lhs->eventRef.Get() != rhs->eventRef.Get() || lhs->scope != rhs->scope)
        return false;
    if (lhs->playerId && rhs->playerId && !Text::Same(lhs->playerId, rhs->playerId))
        return false;
    if (!lhs->allianceId || !rhs->allianceId)
        return true;
    return Text::Same(lhs->allianceId, rhs->allianceId);
}

// Returns the first match in list order, which matters because a state with missing ids can match
// several entries.
ferrox::Ref<InfusionActiveState> PlayRules::GetActiveInfusion(InfusionState* infState) {
    for (const auto& active : *S().activeInfusions)
        if (AreInfusionStatesEqual(active->state.Get(), infState))
            return active;
    return nullptr;
}

ferrox::Ref<InfusionLocalState> PlayRules::GetInfusionLocalState(InfusionRef* infusionRef) {
    for (const auto& local : *S().personalInfusions)
        if (local->infusionRef.Get() == infusionRef)
            return local;
    return nullptr;
}

ferrox::Ref<InfusionDynamics> PlayRules::GetPersonalInfusionDynamics(InfusionRef* infusionRef) {
    ferrox::Ref<InfusionLocalState> local = GetInfusionLocalState(infusionRef);
    if (!local)
        return nullptr;
    // Works on the local record alone, with no provider behind it. The overload below differs only
    // in adding a Redis provider built from the executor and factory.
    return InfusionDynamics::New(infusionRef->id, ferrox::Ref<InfusionRef>(infusionRef), local,
                                 nullptr);
}

ferrox::Ref<InfusionDynamics> PlayRules::GetPersonalInfusionDynamics(
    InfusionRef* infusionRef, ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
    ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory) {
    ferrox::Ref<InfusionLocalState> local = GetInfusionLocalState(infusionRef);
    if (!local)
        return nullptr;
    return InfusionDynamics::New(
        infusionRef->id, ferrox::Ref<InfusionRef>(infusionRef), local,
        State::Dynamics::RedisDynamicsProvider::New(std::move(executor), std::move(factory)));
}

void PlayRules::SetPersonalInfusionDymanics(InfusionRef* infusionRef,
                                            const ClientKit::Reference::StringMap& dict) {
    ferrox::Ref<InfusionLocalState> local = GetInfusionLocalState(infusionRef);
    if (!local)
        return;
    // The whole counter map is replaced, not merged, so dict must hold every counter that is to
    // survive.
    local->dynamics = dict;
    ThrowEvent();
}

void PlayRules::DeleteInfusionFromPersonal(InfusionRef* infusionRef) {
    ferrox::Ref<InfusionLocalState> local = GetInfusionLocalState(infusionRef);
    if (!local)
        return;
    // Only the counter record goes; the entry in activeInfusions is left for
    // RemoveInfusionStateFromActive. Once the record is gone, CreateInfusionLocalState can create
    // this boss again.
    S().personalInfusions->Remove(local);
    ThrowEvent();
}

bool PlayRules::HasAnyPersonalBosses() {
    return S().personalInfusions->Count() > 0;
}

bool PlayRules::CanBossBeJoined(InfusionRef* infusionRef) {
    if (!infusionRef)
        ferrox::RaiseNullReference();
    // Joining asks only for the level, while creating a boss also asks for the mission and items.
    return S().playerLevel >= infusionRef->reqLevel;
}

bool PlayRules::CanPlayerHitBossByHP() {
    const float current = static_cast<float>(GetEffectiveCoreCurStat(CoreStat::HP));
    const float maximum = static_cast<float>(GetEffectiveCoreMaxStat(CoreStat::HP));
    // The casts above keep the division from dropping the fraction. The comparison is strict: with
    // a threshold of 0.25, 25 of 100 HP is refused and 26 is enough.
    return Cfg().player_low_hp_threshold < current / maximum;
}

void PlayRules::AddInfusionStateToActiveList(const ferrox::Ref<InfusionState>& infusionState) {
    StoreIntermediateBossAOE();
    ferrox::Ref<InfusionActiveState> active = ferrox::New<InfusionActiveState>();
    active->state = infusionState;
    active->causedDamagePoints = 0;
    S().activeInfusions->Add(active);
}

void PlayRules::RemoveInfusionStateFromActive(
    const ferrox::Ref<InfusionActiveState>& infActiveState) {
    // Banked while the boss is still in the list, so its damage up to this moment is counted;
    // afterwards the rate no longer includes it.
    StoreIntermediateBossAOE();
    S().activeInfusions->Remove(infActiveState);
}

void PlayRules::ClearActiveInfusions() {
    PlayState& s = S();
    s.activeInfusions->Clear();
    s.personalInfusions->Clear();
    ThrowEvent();
}

// Sums the area damage per second of the active bosses and hands the miner an hourly rate. Rates
// of 0.5 and 0.25 give 0.75 * 3600 = 2700. Call it before changing the active list, since it reads
// the list as it stands.
void PlayRules::StoreIntermediateBossAOE() {
    PlayState& s = S();
    float total = 0;
    for (const auto& active : *s.activeInfusions)
        if (active->state && active->state->eventRef)
            total += active->state->eventRef->damagePerSecondAOE;
    // A non-finite rate cannot be rounded: nothing is banked.
    if (!std::isfinite(total * 3600.0f))
        return;
    if (!s.bossParticipationHpMiner)
        ferrox::RaiseNullReference();
    s.bossParticipationHpMiner->StoreIntermediateResult(DateTimeUtcNow(),
                                                        Math::RoundToInt(total * 3600.0f));
}

// Pays the box of the highest threshold passed and returns that threshold, or 0 when the boss is
// not active or no threshold was passed.
std::int32_t PlayRules::RewardActiveInfusion(InfusionState* infState) {
    ferrox::Ref<InfusionActiveState> active = GetActiveInfusion(infState);
    if (!active)
        return 0;
    R::Infusions::InfusionRef* entry = active->state->eventRef.Get();
    std::int32_t threshold = 0;
    if (entry->rewards)
        for (const auto& pair : entry->rewards->GetKeyValueList())
            if (pair.Key < active->causedDamagePoints && pair.Key > threshold)
                threshold = pair.Key;
    ferrox::Ref<R::Prizes::MysteryBoxRef> box;
    // With no threshold passed this looks up key 0, so a box is used only if the table has an
    // entry for 0.
    if (entry->rewards && entry->rewards->TryGetValue(threshold, &box) && box)
        UseStoreItem(ferrox::Ref<R::Items::StoreItemRef>(box.Get()));
    active->wasRewardCollected = true;
    return threshold;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
