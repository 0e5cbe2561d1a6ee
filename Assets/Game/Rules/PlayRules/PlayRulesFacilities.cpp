// The facility family: buying a level (timed or at once), completing it, collecting the income
// of the income facilities into the safe's capacity, and the base screens' queries.
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/StateDates.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;
using R::Facilities::FacilityRef;
using R::Facilities::FacilityUpgradeRef;
using State::FacilityState;
using FacilityType = Enums::FacilityType;

// ---- Buying and completing a level ----

void PlayRules::UpgradeFacility(ferrox::Ref<FacilityUpgradeRef> upgrade, bool instant) {
    // Too little money ends the call silently. Whether the level is unlocked or another upgrade is
    // running is not tested, so callers ask IsUpgradeUnlocked and HasAnyFacilityUpgrading first.
    const std::int32_t price = GetEffectiveFacilityUpgradeCost(upgrade.Get());
    if (!IsEnoughResource(Resource::Money, price))
        return;
    ferrox::Ref<FacilityRef> facility = FindFacilityRef(upgrade->tag);
    // Refused before the payment: a level of no known facility would otherwise take the money
    // and then fail on the missing facility.
    if (!facility)
        ferrox::RaiseNullReference();
    // The upgrade's id with "_up" added is the name used for the payment.
    // AnalyticsFacilityAcquired builds the same name, and the two must stay alike for the cost and
    // the gain to be matched.
    const std::string upId = ferrox::ToUtf8(upgrade->id.Get()) + "_up";
    ConsumeResource(Resource::Money, price, [upId]() {
        ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
        info->itemName = ferrox::NewString(upId.c_str());
        info->itemCategory = Text::Code(Enums::ItemCategory::FACILITY);
        return info;
    });
    if (analyticsIsOn)
        AnalyticsFacilityAcquired(upgrade.Get(), true, [price]() {
            ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
            info->source = Text::Code(Enums::ItemSource::FACILITY);
            info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
            info->itemCurrency = Enums::ItemCurrency::SC;
            info->currencyAmount = price;
            return info;
        });
    // The first purchase creates the state and later ones get the existing one. Until the first
    // level completes, the state has a null upgrade, which is why readers of upgrade test it even
    // after finding the state.
    ferrox::Ref<FacilityState> state = AddFacility(facility);
    state->isUpgrading = true;
    if (instant) {
        // The completing overload clears isUpgrading and sets the new level before the purchase
        // event below. In the instant case m_OnFacilityUpgradePurchased therefore carries a state
        // that is already upgraded.
        UpgradeFacility(upgrade, DateTimeUtcNow());
    } else {
        ferrox::Ref<State::Activities::UpgradeFacility> activity =
            ferrox::New<State::Activities::UpgradeFacility>();
        const System::DateTime now = DateTimeUtcNow();
        activity->durableStarted = now;
        activity->durableToBeFinished =
            State::Dates::AddSeconds(now, GetEffectiveFacilityUpgradingTime(upgrade.Get()));
        // GetFacilityUpgradeRemaininTime recognises the running activity by this reference.
        activity->upgrade = upgrade;
        AddDurable(activity);
    }
    Raise(m_OnFacilityUpgradePurchased, state, price);
    ThrowEvent();
}

// Completes a level: income is settled at the old rate, the level is switched, and then objectives
// and the tutorial hear of it. The facility must already have a state, which the purchasing
// overload creates through AddFacility.
void PlayRules::UpgradeFacility(ferrox::Ref<FacilityUpgradeRef> upgrade, System::DateTime when) {
    ferrox::Ref<FacilityRef> facility = FindFacilityRef(upgrade->tag);
    ferrox::Ref<FacilityState> state = facility ? FindFacility(facility.Get()) : nullptr;
    if (!state)
        ferrox::RaiseNullReference();
    // Has to come before the new upgrade is assigned, because GetEffectiveFacilityRate reads
    // state->upgrade. If a level raises income from 100 to 150 an hour, the time up to the
    // completion is stored at 100. On a first level there is no earlier rate to store, and reading
    // one would dereference null.
    if (state->miner && state->upgrade)
        state->miner->StoreIntermediateResult(when, GetEffectiveFacilityRate(state.Get()));
    state->upgrade = upgrade;
    state->isUpgrading = false;
    if (state->miner)
        state->miner->lastMineTime = DateTimeUtcNow();
    ThrowEvent();
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::FacilityObjectiveState>(S().currentObjectives)) {
        // The level is read after the switch above, so objectives are told the level just reached.
        entry->OnUpgradeFacility(facility->id, GetFacilityCurLevel(facility.Get()), this);
        CheckObjectiveCompletion(entry.view);
    }
    const ferrox::StringRef id = facility->id;
    // Looks for a tutorial exclusion waiting on this facility's id. There may be none, or one
    // without a callback, and both are passed over.
    ferrox::Ref<Tutorial::Exclusions::Game_OnFacilityUpgradeComplete> callback =
        GetExclusions()->Get<Tutorial::Exclusions::Game_OnFacilityUpgradeComplete>(
            [&id](const Tutorial::Exclusions::Game_OnFacilityUpgradeComplete& e) {
                return Text::Same(e.id, id);
            });
    if (callback && callback->onComplete)
        callback->onComplete->Invoke(id);
}

// ---- Income ----

void PlayRules::CollectFacilityIncomeImpl() {
    // Checked before any miner is touched: without a safe capacity the income stays with the
    // miners instead of being mined and then cut to 0.
    const std::int32_t capacity = GetFacilityCapacitySC();
    if (capacity == 0)
        return;
    // One moment is used for every facility, so all of them are mined up to the same point.
    const System::DateTime now = DateTimeUtcNow();
    std::int32_t total = 0;
    for (const auto& facility : GetFacilityRefsByType(FacilityType::Income)) {
        ferrox::Ref<FacilityState> state = FindFacility(facility.Get());
        // A facility whose first level is still being built has a state and a miner but no
        // upgrade, and so no rate to mine at.
        if (state && state->upgrade && state->miner)
            total = Plexa::WrapAdd(total,
                                   state->miner->Mine(now, GetEffectiveFacilityRate(state.Get())));
    }
    // The cap applies to the sum of all income facilities, not to each one. With 700 mined and a
    // capacity of 500, 500 is credited and the other 200 is not returned to the miners here.
    const std::int32_t amount = Math::Min(total, capacity);
    GainResource(Resource::Money, amount, []() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::FACILITY);
        info->sourceType = Text::Code(Enums::ItemSourceType::GAME);
        return info;
    });
    Raise(m_OnFacilityIncomeCollected, amount);
}

// The hourly income is rounded to a whole number first, and the effects for the facility's tags
// are applied to that. The state must have an upgrade, which callers check.
std::int32_t PlayRules::GetEffectiveFacilityRate(FacilityState* state) {
    return GetEffectiveIncome(Math::RoundToInt(state->upgrade->incomePerHour),
                              Effects::EffectDomain::Facilities, state->facility->tags, false);
}

// Adds up rates only, so neither the miners nor the safe's capacity play a part.
std::int32_t PlayRules::GetFacilityIncomePerHour() {
    std::int32_t total = 0;
    for (const auto& facility : GetFacilityRefsByType(FacilityType::Income)) {
        ferrox::Ref<FacilityState> state = FindFacility(facility.Get());
        if (state && state->upgrade)
            total = Plexa::WrapAdd(total, GetEffectiveFacilityRate(state.Get()));
    }
    return total;
}

// Reads the first facility of type Safe and ignores others. The result is 0 when there is no such
// facility, when it is not owned, or while its first level is being built.
std::int32_t PlayRules::GetFacilityCapacitySC() {
    std::vector<ferrox::Ref<FacilityRef>> safes = GetFacilityRefsByType(FacilityType::Safe);
    if (safes.empty())
        return 0;
    ferrox::Ref<FacilityState> state = FindFacility(safes.front().Get());
    if (!state || !state->upgrade)
        return 0;
    return GetEffectiveSafeCapacity(state->upgrade.Get());
}

// The figure for display: it asks Collected where CollectFacilityIncomeImpl calls Mine, with the
// same conditions and the same cap. A sum of 700 under a capacity of 500 shows 500, and with no
// working safe it shows 0.
std::int32_t PlayRules::GetFacilityCollectedSC(System::DateTime currentTime) {
    std::int32_t total = 0;
    for (const auto& facility : GetFacilityRefsByType(FacilityType::Income)) {
        ferrox::Ref<FacilityState> state = FindFacility(facility.Get());
        if (state && state->upgrade && state->miner)
            total = Plexa::WrapAdd(
                total, state->miner->Collected(currentTime, GetEffectiveFacilityRate(state.Get())));
    }
    return Math::Min(total, GetFacilityCapacitySC());
}

// The unnamed flag has no effect on the result. When SourceRecord yields no record, no event is
// raised.
void PlayRules::AnalyticsFacilityAcquired(FacilityUpgradeRef* upgrade, bool,
                                          const SourceFn& getSourceInfo) {
    ferrox::Ref<Enums::AnalyticItemInfo> record = SourceRecord(getSourceInfo);
    if (!record)
        return;
    record->itemName = ferrox::NewString((ferrox::ToUtf8(upgrade->id.Get()) + "_up").c_str());
    record->itemCategory = Text::Code(Enums::ItemCategory::FACILITY);
    record->quantity = 1;
    Raise(m_OnGameItemAcquired, record);
}

// ---- Owned facilities and their levels ----

ferrox::Ref<FacilityState> PlayRules::AddFacility(const ferrox::Ref<FacilityRef>& facility) {
    // Keeps the rule of one state per facility: adding an owned facility returns its present
    // state, with level and miner untouched.
    if (ferrox::Ref<FacilityState> existing = FindFacility(facility.Get()))
        return existing;
    ferrox::Ref<FacilityState> state = ferrox::New<FacilityState>();
    state->facility = facility;
    state->isUpgrading = false;
    // Income facilities alone get a miner, so code that handles a state of any type must test
    // miner for null.
    if (facility->facilityType == FacilityType::Income)
        state->miner = State::Miner::New();
    S().facilities->Add(state);
    return state;
}

// Compares reference objects by identity, not by id, and gives null for a facility the player does
// not own.
ferrox::Ref<FacilityState> PlayRules::FindFacility(FacilityRef* facility) {
    for (const auto& state : *S().facilities)
        if (state->facility.Get() == facility)
            return state;
    return nullptr;
}

std::vector<ferrox::Ref<FacilityRef>> PlayRules::GetAllFacilities() {
    return AllOf<FacilityRef>();
}

std::vector<ferrox::Ref<FacilityRef>> PlayRules::GetFacilityRefsByType(FacilityType type) {
    std::vector<ferrox::Ref<FacilityRef>> out;
    for (const auto& facility : AllOf<FacilityRef>())
        if (facility->facilityType == type)
            out.push_back(facility);
    return out;
}

// Level 0 stands for both "not owned" and "first level still being built", which makes level 1 the
// next one in either case.
std::int32_t PlayRules::GetFacilityCurLevel(FacilityRef* facility) {
    ferrox::Ref<FacilityState> state = FindFacility(facility);
    return state && state->upgrade ? state->upgrade->level : 0;
}

std::int32_t PlayRules::GetFacilityUpgradeCount(FacilityRef* facility) {
    std::int32_t count = 0;
    for (const auto& upgrade : AllOf<FacilityUpgradeRef>())
        if (Text::Same(upgrade->tag, facility->tag))
            ++count;
    return count;
}

// Without a limiting facility, the maximum is the number of upgrades that share the tag. With one,
// it moves with that facility: a delta of 2 and a limiting level of 3 allow level 5, and a
// limiting facility not yet owned allows the delta alone.
std::int32_t PlayRules::GetFacilityMaxLevel(FacilityRef* facility) {
    if (!facility->levelLimitationRef)
        return GetFacilityUpgradeCount(facility);
    return Plexa::WrapAdd(facility->levelLimitationDelta,
                          GetFacilityCurLevel(facility->levelLimitationRef.Get()));
}

// Null means that the level is above the present maximum or has no definition.
// GetFacilityUpgradeForLevel does the same search but ignores the maximum and throws when nothing
// matches.
ferrox::Ref<FacilityUpgradeRef> PlayRules::FindFacilityUpgradeRef(FacilityRef* facility,
                                                                  std::int32_t level) {
    if (level > GetFacilityMaxLevel(facility))
        return nullptr;
    for (const auto& upgrade : AllOf<FacilityUpgradeRef>())
        if (Text::Same(upgrade->tag, facility->tag) && upgrade->level == level)
            return upgrade;
    return nullptr;
}

ferrox::Ref<FacilityUpgradeRef> PlayRules::GetFacilityUpgradeForLevel(FacilityRef* facility,
                                                                      std::int32_t level) {
    for (const auto& upgrade : AllOf<FacilityUpgradeRef>())
        if (Text::Same(upgrade->tag, facility->tag) && upgrade->level == level)
            return upgrade;
    Plexa::Exceptions::ThrowRuntime("PlayRules.GetFacilityUpgradeForLevel: no level " +
                                    std::to_string(level) + " of facility '" +
                                    ferrox::ToUtf8(facility->id.Get()) + "'");
}

ferrox::Ref<FacilityUpgradeRef> PlayRules::FindCurrentUpgrade(FacilityRef* facility) {
    ferrox::Ref<FacilityState> state = FindFacility(facility);
    return state ? state->upgrade : nullptr;
}

// Null when the facility is at its present maximum. With a limiting facility, that can change once
// the limiting one gains a level.
ferrox::Ref<FacilityUpgradeRef> PlayRules::FindNextUpgrade(FacilityRef* facility) {
    return FindFacilityUpgradeRef(facility, Plexa::WrapAdd(GetFacilityCurLevel(facility), 1));
}

// All three demands must hold: player level, a mission completed at least once, and another
// facility's level. A null mission or facility means that this demand is not made.
bool PlayRules::IsUpgradeUnlocked(FacilityUpgradeRef* upgrade) {
    if (GetPlayerLevel() < upgrade->upgReqPlayerLevel)
        return false;
    if (upgrade->upgReqPveMission &&
        !IsMissionCompletedAtLeastOnce(upgrade->upgReqPveMission.Get()))
        return false;
    if (!upgrade->upgReqFacility)
        return true;
    ferrox::Ref<FacilityState> state = FindFacility(upgrade->upgReqFacility.Get());
    return state && state->upgrade && state->upgrade->level >= upgrade->upgReqFacilityLevel;
}

bool PlayRules::HasAnyFacilityUpgrading() {
    return FindUpgradingFacility() != nullptr;
}

// Relies on the isUpgrading flag, which is set at purchase and cleared on completion, and does not
// look at the durables. If several facilities are flagged, the first in the list is returned.
ferrox::Ref<FacilityState> PlayRules::FindUpgradingFacility() {
    for (const auto& state : *S().facilities)
        if (state->isUpgrading)
            return state;
    return nullptr;
}

// Also 0 when there is no next level, so a caller should ask FindNextUpgrade before showing a
// price.
std::int32_t PlayRules::GetFacilityUpgradeCost(FacilityRef* facility) {
    ferrox::Ref<FacilityUpgradeRef> next = FindNextUpgrade(facility);
    return next ? GetEffectiveFacilityUpgradeCost(next.Get()) : 0;
}

std::int32_t PlayRules::GetFacilityUpgradeFullTime(FacilityRef* facility) {
    ferrox::Ref<FacilityUpgradeRef> next = FindNextUpgrade(facility);
    return next ? GetEffectiveFacilityUpgradingTime(next.Get()) : 0;
}

// The current level rises only on completion, so the upgrade being built is still the next one
// while its activity runs. With no such activity the result is 0, although the next level may
// exist.
std::int32_t PlayRules::GetFacilityUpgradeRemaininTime(FacilityRef* facility) {
    ferrox::Ref<FacilityUpgradeRef> next = FindNextUpgrade(facility);
    if (!next)
        return 0;
    for (const auto& activity : GetOngoingDurables<State::Activities::UpgradeFacility>())
        if (activity->upgrade.Get() == next.Get())
            return GetActivityRemainingSeconds(activity.Get());
    return 0;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
