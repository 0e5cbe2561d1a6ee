// The player-class family: the active class, the random class of a new state, class levels from
// the class XP, ability levels bought for CF at once or over a timed activity with their locks
// and status, the class's battle gear and the counter of a class power used in a row.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Random.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/StateDates.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using R::PlayerClasses::PlayerClassAbilityRef;
using R::PlayerClasses::PlayerClassAbilityUpgradeRef;
using R::PlayerClasses::PlayerClassLevelRef;
using R::PlayerClasses::PlayerClassRef;
using State::Activities::UpgradePlayerClassAbilityActivity;
using State::PlayerClasses::PlayerClassAbilityState;
using State::PlayerClasses::PlayerClassState;

// ---- Classes ----

bool PlayRules::IsPlayerClassesUnlocked() {
    return GetPlayerLevel() >= Cfg().unlockClassesLevel;
}

std::vector<ferrox::Ref<PlayerClassRef>> PlayRules::GetAllPlayerClasses() {
    return AllOf<PlayerClassRef>();
}

// Ignored while classes are locked or when the class is already active, so listeners get an event
// only for a real change. A null class is stored like any other and leaves no class active.
void PlayRules::SetActivePlayerClass(const ferrox::Ref<PlayerClassRef>& classRef) {
    if (!IsPlayerClassesUnlocked())
        return;
    PlayState& s = S();
    if (classRef.Get() == s.activePlayerClassRef.Get())
        return;
    s.activePlayerClassRef = classRef;
    ThrowEvent();
}

// The draw depends only on the stored seed and the order of the class list, and the seed is not
// advanced here, so repeated calls on an unchanged state give the same class.
ferrox::Ref<PlayerClassRef> PlayRules::GetRandomPlayerClass(bool serverOnly) {
    PlayState& s = S();
    const std::int32_t seed = serverOnly ? s.seedServerOnly : s.seed;
    const auto classes = GetAllPlayerClasses();
    // With fewer than two classes the draw would step past the last one: one class is the
    // answer, none gives none.
    if (classes.size() < 2)
        return classes.empty() ? nullptr : classes.front();
    // The upper bound is exclusive, which keeps k + 1 inside the list: with four classes k is at
    // most 2 and the position at most 3.
    const std::int32_t k =
        Plexa::Random::New(seed)->Next(0, static_cast<std::int32_t>(classes.size()) - 1);
    // The enumeration advanced k + 2 times lands on position k + 1.
    return classes[static_cast<std::size_t>(k) + 1];
}

// Can be called repeatedly: an existing state is returned with its XP untouched. No event is
// raised here, so a caller that needs one must raise it.
ferrox::Ref<PlayerClassState>
PlayRules::AddPlayerClass(const ferrox::Ref<PlayerClassRef>& classRef) {
    if (ferrox::Ref<PlayerClassState> existing = GetPlayerClassState(classRef.Get()))
        return existing;
    ferrox::Ref<PlayerClassState> state = PlayerClassState::New(classRef);
    S().playerClasses->Add(state);
    return state;
}

std::int32_t PlayRules::GetPlayerClassCurrentXP(PlayerClassRef* classRef) {
    ferrox::Ref<PlayerClassState> state = GetPlayerClassState(classRef);
    // A class the player has no state for counts as 0 XP, which lets the level lookups below work
    // for it too.
    return state ? state->grantedXP : 0;
}

// Takes the level number of the last entry, so the reference list must be in ascending order. An
// empty list has no answer and raises instead of returning 0.
std::int32_t PlayRules::GetPlayerClassMaxLevel(PlayerClassRef* classRef) {
    if (!classRef || !classRef->levels || classRef->levels->Count() == 0)
        ferrox::RaiseNullReference();
    return classRef->levels->get_Item(classRef->levels->Count() - 1)->level;
}

// Finds the highest level whose XP threshold has been reached. All entries are scanned, so the
// list order does not matter here. With thresholds 0, 100 and 250 for levels 1 to 3, 120 XP gives
// level 2. Null means that not even the lowest threshold is met.
ferrox::Ref<PlayerClassLevelRef> PlayRules::GetPlayerClassCurrentLevel(PlayerClassRef* classRef) {
    if (!classRef)
        ferrox::RaiseNullReference();
    const std::int32_t xp = GetPlayerClassCurrentXP(classRef);
    ferrox::Ref<PlayerClassLevelRef> best;
    if (classRef->levels)
        for (const auto& level : *classRef->levels)
            if (level->xp <= xp && (!best || level->level > best->level))
                best = level;
    return best;
}

// The counterpart of the lookup above: the lowest level whose threshold is still ahead. In the
// same example 120 XP gives level 3, and 250 XP gives null because nothing is left to reach.
ferrox::Ref<PlayerClassLevelRef> PlayRules::GetPlayerClassNextLevel(PlayerClassRef* classRef) {
    if (!classRef)
        ferrox::RaiseNullReference();
    const std::int32_t xp = GetPlayerClassCurrentXP(classRef);
    ferrox::Ref<PlayerClassLevelRef> best;
    if (classRef->levels)
        for (const auto& level : *classRef->levels)
            if (level->xp > xp && (!best || level->level < best->level))
                best = level;
    return best;
}

// ---- Abilities ----

bool PlayRules::IsPlayerClassAbilityPurchased(PlayerClassAbilityRef* abilityRef) {
    ferrox::Ref<PlayerClassAbilityState> state = GetPlayerClassAbilityState(abilityRef);
    // A state alone does not mean a purchase: a timed first upgrade adds the state at once and
    // leaves its upgrade empty.
    return state && state->upgrade;
}

ferrox::Ref<PlayerClassAbilityUpgradeRef>
PlayRules::GetPlayerClassAbilityCurrentUpgradeInt(PlayerClassAbilityState* state) {
    return state ? state->upgrade : nullptr;
}

namespace {
// Matches on the level number, not on the position in the list, so gaps or another order do no
// harm. Null means the ability has no such level, which the callers read as nothing left to buy.
ferrox::Ref<PlayerClassAbilityUpgradeRef> UpgradeAtLevel(PlayerClassAbilityRef* ability,
                                                         std::int32_t level) {
    if (!ability)
        ferrox::RaiseNullReference();
    if (ability->upgrades)
        for (const auto& upgrade : *ability->upgrades)
            if (upgrade->abilityLevel == level)
                return upgrade;
    return nullptr;
}
} // namespace

ferrox::Ref<PlayerClassAbilityUpgradeRef>
PlayRules::GetPlayerClassAbilityCurrentOrFirstUpgrade(PlayerClassAbilityRef* abilityRef) {
    ferrox::Ref<PlayerClassAbilityState> state = GetPlayerClassAbilityState(abilityRef);
    if (state && state->upgrade)
        return state->upgrade;
    // An ability not bought yet answers with its level 1 entry, or null if it has none.
    return UpgradeAtLevel(abilityRef, 1);
}

// Reads the last entry, so the upgrades must be listed in ascending order. An ability without
// upgrades gives 0, unlike the class version, which raises.
std::int32_t PlayRules::GetPlayerClassAbilityMaxUpgradeLevel(PlayerClassAbilityRef* abilityRef) {
    if (!abilityRef)
        ferrox::RaiseNullReference();
    if (!abilityRef->upgrades || abilityRef->upgrades->Count() == 0)
        return 0;
    return abilityRef->upgrades->get_Item(abilityRef->upgrades->Count() - 1)->abilityLevel;
}

// With an upgrade in the state, the ability is taken from the state and the second argument is not
// used; without one, level 1 of the given ability is next. An ability at level 2 gives the entry
// of level 3, or null when 2 is the top.
ferrox::Ref<PlayerClassAbilityUpgradeRef>
PlayRules::GetPlayerClassAbilityNextUpgradeInt(PlayerClassAbilityState* state,
                                               PlayerClassAbilityRef* abilityRef) {
    if (state && state->upgrade)
        return UpgradeAtLevel(state->abilityRef.Get(),
                              Plexa::WrapAdd(state->upgrade->abilityLevel, 1));
    return UpgradeAtLevel(abilityRef, 1);
}

ferrox::Ref<PlayerClassAbilityUpgradeRef>
PlayRules::GetPlayerClassAbilityNextUpgrade(PlayerClassAbilityRef* abilityRef) {
    return GetPlayerClassAbilityNextUpgradeInt(GetPlayerClassAbilityState(abilityRef).Get(),
                                               abilityRef);
}

std::int32_t PlayRules::GetPlayerClassAbilityUpgradeCostCFInt(PlayerClassAbilityState* state,
                                                              PlayerClassAbilityRef* abilityRef) {
    ferrox::Ref<PlayerClassAbilityUpgradeRef> next =
        GetPlayerClassAbilityNextUpgradeInt(state, abilityRef);
    // A result of 0 also stands for no further level, so the price alone does not tell that an
    // upgrade can be bought; the status does.
    return next ? GetEffectivePlayerClassAbilityUpgradeCost(next.Get()) : 0;
}

std::int32_t PlayRules::GetPlayerClassAbilityUpgradeCostCF(PlayerClassAbilityRef* abilityRef) {
    return GetPlayerClassAbilityUpgradeCostCFInt(GetPlayerClassAbilityState(abilityRef).Get(),
                                                 abilityRef);
}

// Gives the duration as written in the reference data, before effects. The running activity is
// timed with GetEffectivePlayerClassAbilityUpgradingTime, so the two can differ.
std::int32_t PlayRules::GetPlayerClassAbilityUpgradeFullTimeInt(PlayerClassAbilityState* state,
                                                                PlayerClassAbilityRef* abilityRef) {
    ferrox::Ref<PlayerClassAbilityUpgradeRef> next =
        GetPlayerClassAbilityNextUpgradeInt(state, abilityRef);
    return next ? next->duration : 0;
}

std::int32_t PlayRules::GetPlayerClassAbilityUpgradeFullTime(PlayerClassAbilityRef* abilityRef) {
    return GetPlayerClassAbilityUpgradeFullTimeInt(GetPlayerClassAbilityState(abilityRef).Get(),
                                                   abilityRef);
}

ferrox::Ref<UpgradePlayerClassAbilityActivity>
PlayRules::PlayerClassAbilityUpgradingActivity(PlayerClassAbilityUpgradeRef* nextUpgrade) {
    if (!nextUpgrade)
        return nullptr;
    for (const auto& activity : GetOngoingDurables<UpgradePlayerClassAbilityActivity>())
        if (activity->upgrade.Get() == nextUpgrade)
            return activity;
    return nullptr;
}

std::int32_t
PlayRules::GetPlayerClassAbilityUpgradeRemaininTimeInt(PlayerClassAbilityState* state,
                                                       PlayerClassAbilityRef* abilityRef) {
    // Works because the state keeps its old upgrade while the activity runs: the next upgrade is
    // then the very entry the activity holds. No matching activity gives 0.
    ferrox::Ref<UpgradePlayerClassAbilityActivity> activity = PlayerClassAbilityUpgradingActivity(
        GetPlayerClassAbilityNextUpgradeInt(state, abilityRef).Get());
    return activity ? GetActivityRemainingSeconds(activity.Get()) : 0;
}

std::int32_t
PlayRules::GetPlayerClassAbilityUpgradeRemaininTime(PlayerClassAbilityRef* abilityRef) {
    return GetPlayerClassAbilityUpgradeRemaininTimeInt(GetPlayerClassAbilityState(abilityRef).Get(),
                                                       abilityRef);
}

// Covers the activities of all abilities together; UpgradePlayerClassAbility relies on it to allow
// one upgrade at a time.
bool PlayRules::IsAnyClassAbilityUpgrading() {
    return !GetOngoingDurables<UpgradePlayerClassAbilityActivity>().empty();
}

// Two independent requirements must both hold, a class level and the level of another ability. A
// required level below 1 switches that requirement off, and a null upgrade counts as not locked.
bool PlayRules::IsPlayerClassAbilityUpgradeLocked(PlayerClassAbilityUpgradeRef* nextUpgrade) {
    if (!nextUpgrade)
        return false;
    if (nextUpgrade->upgReqClassAtLevel > 0) {
        // Without a class of its own the requirement is measured against the active class, so
        // switching classes can change the answer.
        PlayerClassRef* cls = nextUpgrade->upgReqClassRef ? nextUpgrade->upgReqClassRef.Get()
                                                          : S().activePlayerClassRef.Get();
        ferrox::Ref<PlayerClassLevelRef> level =
            cls ? GetPlayerClassCurrentLevel(cls) : ferrox::Ref<PlayerClassLevelRef>();
        // No class, or a class below its first threshold, has no level and therefore keeps the
        // upgrade locked.
        if (!level || level->level < nextUpgrade->upgReqClassAtLevel)
            return true;
    }
    if (nextUpgrade->upgReqAbilityAtLevel < 1)
        return false;
    ferrox::Ref<PlayerClassAbilityState> required =
        GetPlayerClassAbilityState(nextUpgrade->upgReqAbilityRef.Get());
    // The required ability must have an applied upgrade: with a requirement of 3, an ability at
    // level 2 still locks, even while its upgrade to 3 is running.
    return !(required && required->upgrade &&
             required->upgrade->abilityLevel >= nextUpgrade->upgReqAbilityAtLevel);
}

// The order of the tests settles which status wins: no next upgrade means Full, and a running
// upgrade is reported as Upgrading even if its requirements no longer hold.
PlayerClassAbilityStatus
PlayRules::GetPlayerClassAbilityStatusInt(PlayerClassAbilityUpgradeRef* nextUpgrade) {
    if (!nextUpgrade)
        return PlayerClassAbilityStatus::Full;
    if (PlayerClassAbilityUpgradingActivity(nextUpgrade))
        return PlayerClassAbilityStatus::Upgrading;
    return IsPlayerClassAbilityUpgradeLocked(nextUpgrade) ? PlayerClassAbilityStatus::Locked
                                                          : PlayerClassAbilityStatus::Available;
}

PlayerClassAbilityStatus PlayRules::GetPlayerClassAbilityStatus(PlayerClassAbilityRef* abilityRef) {
    return GetPlayerClassAbilityStatusInt(GetPlayerClassAbilityNextUpgrade(abilityRef).Get());
}

// The checks come before any change, and a refused request returns silently with no CF spent and
// no event. Callers that need the reason can ask for the status first.
void PlayRules::UpgradePlayerClassAbility(const ferrox::Ref<PlayerClassAbilityRef>& abilityRef,
                                          bool instant) {
    if (!abilityRef)
        ferrox::RaiseNullReference();
    // Applies to instant purchases as well: while any class ability is being upgraded, nothing
    // else can be bought here.
    if (IsAnyClassAbilityUpgrading())
        return;
    ferrox::Ref<PlayerClassAbilityState> state = GetPlayerClassAbilityState(abilityRef.Get());
    ferrox::Ref<PlayerClassAbilityUpgradeRef> next =
        GetPlayerClassAbilityNextUpgradeInt(state.Get(), abilityRef.Get());
    // Available also guarantees that next is not null, because a null upgrade gives Full; the code
    // below uses it without another test.
    if (GetPlayerClassAbilityStatusInt(next.Get()) != PlayerClassAbilityStatus::Available)
        return;
    // Read once, so the amount tested, the amount consumed and the amount reported are the same.
    const std::int32_t price = GetEffectivePlayerClassAbilityUpgradeCost(next.Get());
    if (!IsEnoughResource(Resource::CF, price))
        return;
    // The lambda captures its own copy of the id, so it does not depend on the local reference to
    // the ability.
    const ferrox::StringRef abilityId = abilityRef->id;
    ConsumeResource(Resource::CF, price, [abilityId]() {
        ferrox::Ref<AnalyticSinkInfo> info = AnalyticSinkInfo::New();
        info->itemName = abilityId;
        info->itemCategory = Text::Code(Enums::ItemCategory::CLASS);
        return info;
    });
    if (analyticsIsOn)
        AnalyticsClassAbilityAcquired(abilityRef.Get(), !state, [price]() {
            ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
            info->source = Text::Code(Enums::ItemSource::CLASS);
            info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
            info->itemCurrency = Enums::ItemCurrency::CC;
            info->currencyAmount = price;
            return info;
        });
    // The state is added for timed purchases too, with no upgrade yet. Later purchases find it and
    // reuse it.
    if (!state) {
        state = PlayerClassAbilityState::New(abilityRef);
        S().playerClassAbilities->Add(state);
    }
    if (instant) {
        // The instant path applies the level directly and creates no activity, so the duration
        // plays no part.
        state->upgrade = next;
        ThrowEvent();
        return;
    }
    ferrox::Ref<UpgradePlayerClassAbilityActivity> activity =
        ferrox::New<UpgradePlayerClassAbilityActivity>();
    // A single reading serves both ends, so the span between them is exactly the effective
    // duration.
    const System::DateTime now = DateTimeUtcNow();
    activity->durableStarted = now;
    activity->durableToBeFinished =
        State::Dates::AddSeconds(now, GetEffectivePlayerClassAbilityUpgradingTime(next.Get()));
    activity->upgrade = next;
    // The activity is complete and registered before the event goes out, so a listener that asks
    // for the status already gets Upgrading.
    AddDurable(activity);
    ThrowEvent();
}

std::int32_t
PlayRules::GetEffectivePlayerClassAbilityUpgradingTime(PlayerClassAbilityUpgradeRef* upgrade) {
    if (!upgrade || !upgrade->abilityRef)
        ferrox::RaiseNullReference();
    // The base duration is adjusted by the effects of the class domain that apply to the ability's
    // tags, which is why the upgrade must carry its ability reference.
    return GetEffectiveDuration(upgrade->duration, Effects::EffectDomain::PlayerClasses,
                                upgrade->abilityRef->tags);
}

// Applies the given entry as it is, without testing that it directly follows the current level or
// that its requirements hold; those checks belong to the purchase.
void PlayRules::SetPlayerClassAbilityUpgrade(ferrox::Ref<PlayerClassAbilityUpgradeRef> upgrade) {
    if (!upgrade || !upgrade->abilityRef)
        ferrox::RaiseNullReference();
    ferrox::Ref<PlayerClassAbilityState> state =
        GetPlayerClassAbilityState(upgrade->abilityRef.Get());
    // The purchase always makes the state first; one loaded without it still gets its level.
    if (!state) {
        state = PlayerClassAbilityState::New(upgrade->abilityRef);
        S().playerClassAbilities->Add(state);
    }
    // The argument is taken by value and moved, so it must not be read after this line.
    state->upgrade = std::move(upgrade);
    ThrowEvent();
}

void PlayRules::AnalyticsClassAbilityAcquired(PlayerClassAbilityRef* abilityRef, bool isUpgrade,
                                              const SourceFn& getSourceInfo) {
    // Returns before calling the callback when analytics is off, so no source record is built for
    // nothing.
    if (!analyticsIsOn || !getSourceInfo)
        return;
    ferrox::Ref<AnalyticSourceInfo> source = getSourceInfo();
    if (!source)
        return;
    ferrox::Ref<Enums::AnalyticItemInfo> record = Enums::AnalyticItemInfo::New(source);
    // An ability without an id is reported with an empty name instead of failing on the
    // conversion.
    std::string name = abilityRef->id ? ferrox::ToUtf8(abilityRef->id.Get()) : std::string();
    if (isUpgrade)
        name += "_up";
    record->itemName = ferrox::NewString(name.c_str());
    record->itemCategory = Text::Code(Enums::ItemCategory::CLASS);
    record->quantity = 1;
    Raise(m_OnGameItemAcquired, record);
}

// Counts uses of the same power in a row: the calls A, A, B, null return 1, 2, 1, 0. Powers are
// compared by upgrade entry, so the same ability at another level starts again at 1. No event is
// raised.
std::int32_t
PlayRules::UpdateClassPowerCounter(const ferrox::Ref<PlayerClassAbilityUpgradeRef>& classPower) {
    PlayState& s = S();
    if (!classPower) {
        // Forgetting the power as well as the count makes the next use start at 1, even if it is
        // the same power as before.
        s.prevClassPower = nullptr;
        s.prevClassPowerCounter = 0;
        return 0;
    }
    if (classPower.Get() == s.prevClassPower.Get()) {
        s.prevClassPowerCounter = Plexa::WrapAdd(s.prevClassPowerCounter, 1);
    } else {
        s.prevClassPower = classPower;
        s.prevClassPowerCounter = 1;
    }
    return s.prevClassPowerCounter;
}

// ---- Battle gear ----

std::int32_t PlayRules::BattleWeightOfGear(R::Gear::GearRef* gear) {
    // The sum wraps, so one beyond the 32-bit range turns negative and the gear sorts behind the
    // others instead of causing undefined behaviour.
    return Plexa::WrapAdd(gear->statBoostAttack, gear->statBoostDefence);
}

// Picks gear greedily: owned gear is walked from strongest to weakest, and each piece is taken
// while its gear class has slots left. With two slots for A and one for B, the weights A9, B7, A5,
// A3 give A9, B7, A5.
std::vector<ferrox::Ref<R::Gear::GearRef>>
PlayRules::GetPlayerClassCurrentBattleGears(PlayerClassRef* classRef) {
    if (!classRef)
        ferrox::RaiseNullReference();
    // A working copy of the slot counts. The loop lowers and erases entries, which must not touch
    // the reference data. Without a count table it stays empty and the result is empty.
    std::vector<std::pair<Enums::GearClass, std::int32_t>> remaining;
    if (classRef->gearClassGearCounts)
        for (const auto& pair : classRef->gearClassGearCounts->GetKeyValueList())
            remaining.emplace_back(pair.Key, pair.Value);
    std::vector<ferrox::Ref<R::Gear::GearRef>> gears = GetOwnedGear();
    // Strongest first; equal weights keep their owned order.
    std::stable_sort(gears.begin(), gears.end(), [](const auto& a, const auto& b) {
        return BattleWeightOfGear(a.Get()) > BattleWeightOfGear(b.Get());
    });
    std::vector<ferrox::Ref<R::Gear::GearRef>> result;
    for (const auto& gear : gears) {
        auto at = std::find_if(remaining.begin(), remaining.end(), [&gear](const auto& entry) {
            return entry.first == gear->gearClass;
        });
        // A gear class with no entry, either never listed or already used up, counts as 0 slots
        // and its gear is passed over.
        const std::int32_t n = at == remaining.end() ? 0 : at->second;
        // The entry goes when its last slot is being used, or when its count was 0 or less from
        // the start. After the erase, at no longer points to this gear's class, so it may be used
        // below only when n is above 1.
        if (n <= 1 && at != remaining.end())
            at = remaining.erase(at);
        if (n < 1)
            continue;
        result.push_back(gear);
        if (n > 1)
            at->second = n - 1;
        else if (remaining.empty())
            break;
    }
    return result;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
