// Progression: player XP and levels, the agent and class shares of a grant, core stats,
// attribute points, influence ranks with their one-time rewards, rewards, the paid heal and
// notifications.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Enums.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Limits/PlexaNumbers.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Gear/TeamSlotRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Player/PlayerLevelupRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/State/PlayerClasses/PlayerClassStates.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "ferrox/corlib/System/EnumInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;

ferrox::Ref<R::Player::PlayerLevelupRef> PlayRules::GetPlayerLevelUpRef(std::int32_t level) {
    for (const auto& entry : AllOf<R::Player::PlayerLevelupRef>())
        if (entry->level == level)
            return entry;
    return nullptr;
}

// The XP needed to reach a level is stored on the row of the level before it: level 5 reads
// nextLevelXp of row 4. Levels whose row is absent fall back to the formula.
std::int32_t PlayRules::GetPlayerXPRequiredForLevel(std::int32_t level) {
    if (ferrox::Ref<R::Player::PlayerLevelupRef> entry =
            GetPlayerLevelUpRef(Plexa::WrapSub(level, 1)))
        return entry->nextLevelXp;
    R::Game::GameRef& c = Cfg();
    // The formula counts from the same previous level as the table. For level 5, n is 4; with
    // coefficients 10, 5 and 20 and powers 2 and 1 the result is 10 * 16 + 5 * 4 + 20 = 200.
    const float n = static_cast<float>(Plexa::WrapSub(level, 1));
    const float value =
        (c.xpCoef_a * Math::Pow(n, c.xpPower_a) + c.xpCoef_b * Math::Pow(n, c.xpPower_b)) +
        c.xpCoef_c;
    // A negative level under a fractional power (a state from elsewhere) has no requirement.
    if (!std::isfinite(value))
        Plexa::Exceptions::ThrowRuntime("PlayRules::GetPlayerXPRequiredForLevel() -> level " +
                                        std::to_string(level) + " has no XP requirement");
    // Rounded up, so a requirement of 200.2 becomes 201 and a level is not reached below the
    // curve.
    return Math::CeilToInt(value);
}

std::int32_t PlayRules::GetPlayerXP() {
    return S().playerXP;
}

// Unlike playerXP, which GrantPlayerXP reduces by the requirement at each level gained, this total
// is left alone by levelling.
std::int32_t PlayRules::GetPlayerXpForAllTime() {
    return S().playerXpForAllTime;
}

std::int32_t PlayRules::GetPlayerHC() {
    return S().resources->get_Item(Resource::HC);
}

ferrox::Ref<R::World::LocationRef> PlayRules::GetPlayerCurrentLocation() {
    return S().location;
}

std::int32_t PlayRules::GetNormalMissionsComplete() {
    return S().normalMissionsComplete;
}

std::int32_t PlayRules::GetSecretMissionsComplete() {
    return S().secretMissionsComplete;
}

ferrox::StringRef PlayRules::GetPlayerNickname() {
    return S().nickname;
}

ferrox::StringRef PlayRules::GetPlayerMotto() {
    return S().motto;
}

// The amount is added to both XP totals first, then turned into as many levels as it pays for, and
// then passed on to the active agents and, if asked, to the active class.
void PlayRules::GrantPlayerXP(std::int32_t amount, bool grantToClass, const SourceFn& source) {
    PlayState& s = S();
    s.playerXP = Plexa::WrapAdd(s.playerXP, amount);
    s.playerXpForAllTime = Plexa::WrapAdd(s.playerXpForAllTime, amount);
    std::vector<ferrox::Ref<R::Pvp::PvpExecutionRef>> unlockedBefore;
    // Taken before any level changes, because CheckExecutionUnlock needs the earlier list to find
    // what this grant unlocked. Without analytics nobody compares, and the list is not built.
    if (analyticsIsOn)
        unlockedBefore = GetUnlockedExecutions();
    while (true) {
        // One grant can pass several levels. At level 3 with 250 XP and requirements of 100 and
        // 120, the first pass leaves level 4 with 150, the second level 5 with 30, and the loop
        // ends once the next requirement is above 30.
        const std::int32_t required = GetPlayerXPRequiredForLevel(Plexa::WrapAdd(s.playerLevel, 1));
        if (s.playerXP < required)
            break;
        // A requirement below 1 would level up without end.
        if (required < 1)
            Plexa::Exceptions::ThrowRuntime("PlayRules::GrantPlayerXP() -> the XP requirement of "
                                            "level " +
                                            std::to_string(Plexa::WrapAdd(s.playerLevel, 1)) +
                                            " is below 1");
        // The level goes up before the steps below because they read it: the slot check takes
        // GetPlayerLevel, and the subtraction asks for the requirement of the level just reached,
        // the same one tested above.
        s.playerLevel = Plexa::WrapAdd(s.playerLevel, 1);
        CheckSlotUnlockByPlayerLevel();
        s.playerXP = Plexa::WrapSub(s.playerXP, GetPlayerXPRequiredForLevel(s.playerLevel));
        RefillStat(CoreStat::EPvE);
        RefillStat(CoreStat::EPvP);
        RefillStat(CoreStat::HP);
        GainAttributePoints(Cfg().levelUpAP, source);
        ferrox::Ref<State::Notifications::LevelUpNotification> notification =
            ferrox::New<State::Notifications::LevelUpNotification>();
        notification->newPlayerLevel = s.playerLevel;
        CreateNotification(notification);
        Raise(m_OnPlayerLevelup);
        // Runs on every pass, so objectives hear of each level in turn, also when one grant passes
        // several.
        for (auto& entry :
             GetCurrentObjectives<State::Objectives::AchievePlayerLevelObjectiveState>(
                 s.currentObjectives)) {
            entry->OnPlayerLevelUp(s.playerLevel);
            CheckObjectiveCompletion(entry.view);
        }
    }
    if (analyticsIsOn)
        CheckExecutionUnlock(unlockedBefore, source);
    // Agents and class receive the full granted amount, not what the loop left in playerXP.
    GrantXpToAgentInActiveTeam(amount);
    if (grantToClass)
        GrantXPToActivePlayerClass(amount);
    ThrowEvent();
}

void PlayRules::GrantXpToAgentInActiveTeam(std::int32_t xp) {
    ferrox::Ref<R::Gear::TeamSlotRef> xpSlot;
    // The first slot in table order with the GainXP bonus counts as the XP slot; further ones
    // would be ignored.
    for (const auto& slot : AllOf<R::Gear::TeamSlotRef>())
        if (slot->bonusType == Enums::TeamSlotBonusType::GainXP) {
            xpSlot = slot;
            break;
        }
    if (!xpSlot)
        Plexa::Exceptions::ThrowRuntime("PlayRules::GrantXpToAgentInActiveTeam() -> no XP slot");
    const std::int32_t xpSlotIndex = SlotIndex(xpSlot->slot);
    // Each agent's share is a percentage of the grant, rounded to a whole number: 200 XP at an
    // effective gain of 25 gives 50.
    for (const auto& [agent, slotIndex] : GetActiveAgents()) {
        // Evaluated and dropped: it may draw seeds, and the server makes the same draws.
        ferrox::Ref<R::Gear::TeamSlotRef> slotRef = GetTeamSlotRef(slotIndex);
        (void)Math::RoundToInt(static_cast<float>(xp) *
                               (static_cast<float>(GetEffectiveXPGained(slotRef.Get())) / 100.0f));
        std::int32_t share =
            Math::RoundToInt(static_cast<float>(xp) *
                             (static_cast<float>(GetEffectiveXPGained(agent.Get())) / 100.0f));
        // The agent in the XP slot gets the whole grant instead of the percentage, not on top of
        // it: 200 in the example, not 250.
        if (slotIndex == xpSlotIndex)
            share = xp;
        // Small grants can round to nothing, such as 1 XP at 25 percent, and then GrantAgentXP is
        // not called.
        if (share >= 1)
            GrantAgentXP(agent->passport, share);
    }
}

void PlayRules::GrantXPToActivePlayerClass(std::int32_t classXP) {
    ferrox::Ref<R::PlayerClasses::PlayerClassRef> cls = GetActivePlayerClass();
    // A player without an active class simply gets no class XP; this is not an error.
    if (!cls || classXP <= 0)
        return;
    ferrox::Ref<State::PlayerClasses::PlayerClassState> classState = GetPlayerClassState(cls.Get());
    classState->grantedXP = Plexa::WrapAdd(classState->grantedXP, classXP);
    ThrowEvent();
}

// Slots only go from locked to unlocked here, so a later call with a lower threshold does not lock
// them again.
void PlayRules::CheckSlotUnlock(Enums::TeamSlotUnlockType type, std::int32_t threshold) {
    PlayState& s = S();
    for (const auto& slot : AllOf<R::Gear::TeamSlotRef>()) {
        // This must come before the parse below: unlockValue is read as a number only for slots of
        // the requested type, so other types may hold other text.
        if (slot->unlockType != type)
            continue;
        const std::int32_t index = SlotIndex(slot->slot);
        // Slots already open are skipped without parsing or raising an event. The value is
        // inclusive: an unlockValue of 10 opens at threshold 10.
        if (s.teamSlotLockStates->get_Item(index) &&
            threshold >= Plexa::Limits::PlexaInteger::Parse(slot->unlockValue.Get())) {
            s.teamSlotLockStates->set_Item(index, false);
            ThrowEvent();
        }
    }
}

void PlayRules::CheckSlotUnlockByPlayerLevel() {
    CheckSlotUnlock(Enums::TeamSlotUnlockType::PlayerLevel, GetPlayerLevel());
}

// Reads the rank from the stored state, so GrantStat writes the new influence before calling it.
void PlayRules::CheckSlotUnlockByInfluence() {
    ferrox::Ref<R::Pvp::InfluenceRankRef> current = GetCurrentInfluenceRankRef();
    CheckSlotUnlock(Enums::TeamSlotUnlockType::InfluenceRank, current->rank);
}

void PlayRules::RefillStat(CoreStat stat) {
    // Sets the stat to its maximum rather than adding to it, so a value above the effective
    // maximum is brought down as well.
    S().curStats->set_Item(stat, GetEffectiveCoreMaxStat(stat));
    ThrowEvent();
}

void PlayRules::GrantStat(CoreStat stat, std::int32_t amount) {
    PlayState& s = S();
    const std::int32_t old = s.curStats->get_Item(stat);
    // Summed in 64 bits, since two large 32-bit values could overflow before the cap is applied.
    const std::int64_t raised = static_cast<std::int64_t>(old) + amount;
    // The result is capped at the effective maximum: 8 plus 5 with a maximum of 10 gives 10. A
    // value already above the maximum drops to it as well, so 12 plus 1 also gives 10. The outer
    // clamp keeps the sum within 32 bits for a very negative amount.
    s.curStats->set_Item(stat, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                   std::min<std::int64_t>(GetEffectiveCoreMaxStat(stat), raised),
                                   -2147483647 - 1, 2147483647)));
    if (stat == CoreStat::Influence) {
        CheckSlotUnlockByInfluence();
        // The old rank comes from the value saved before the write. Nothing further happens unless
        // a rank exists for both the old and the new influence.
        ferrox::Ref<R::Pvp::InfluenceRankRef> previous = GetInfluenceRank(old);
        ferrox::Ref<R::Pvp::InfluenceRankRef> reached =
            GetInfluenceRank(s.curStats->get_Item(CoreStat::Influence));
        if (previous && reached) {
            // The reward is tied to the highest rank paid so far. With 3 stored, a jump to rank 5
            // pays the reward of rank 5 alone and stores 5; falling to 4 and climbing back to 5
            // pays nothing.
            if (s.maxGainedInfluenceRank < reached->rank) {
                ferrox::Ref<R::Prizes::RewardInfo> info = reached->reward->Info();
                GrantReward(info.Get(), nullptr, 1, true, []() {
                    ferrox::Ref<AnalyticSourceInfo> record = AnalyticSourceInfo::New();
                    record->source = Text::Code(Enums::ItemSource::PVP);
                    record->sourceType = Text::Code(Enums::ItemSourceType::GAME);
                    return record;
                });
                s.maxGainedInfluenceRank = reached->rank;
            }
            // Unlike maxGainedInfluenceRank, which this method only raises, battleRank takes the
            // rank just found even when it is lower.
            s.battleRank = reached->rank;
            Raise(m_OnInfluenceRankUp);
        }
    }
    ThrowEvent();
}

void PlayRules::IncreaseStat(CoreStat stat, std::int32_t amount) {
    PlayState& s = S();
    // The maximum must rise first because GrantStat caps at it. From 10 of 10, adding 1 gives 11
    // of 11; in the other order the current value would stay at 10.
    s.maxStats->set_Item(stat, Plexa::WrapAdd(s.maxStats->get_Item(stat), amount));
    GrantStat(stat, amount);
}

void PlayRules::ConsumeStat(CoreStat stat, std::int32_t amount) {
    PlayState& s = S();
    // Spending stops at zero: 3 minus 5 leaves 0, without an error, so a caller that needs the
    // full amount has to check beforehand.
    const std::int64_t left = static_cast<std::int64_t>(s.curStats->get_Item(stat)) - amount;
    s.curStats->set_Item(stat,
                         static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, 2147483647)));
    ThrowEvent();
}

// Going through GrantStat and ConsumeStat keeps their cap, floor and rank handling: an entry of 3
// grants 3, an entry of -5 consumes 5 and an entry of 0 is skipped.
void PlayRules::ApplyStatChanges(const StatMap& stats) {
    for (const auto& pair : stats->GetKeyValueList()) {
        if (pair.Value >= 1)
            GrantStat(pair.Key, pair.Value);
        else if (pair.Value < 0)
            ConsumeStat(pair.Key, Plexa::WrapSub(0, pair.Value));
    }
    ThrowEvent();
}

void PlayRules::RefreshStats() {
    PlayState& s = S();
    // Values are only lowered: with a maximum of 10, a 12 becomes 10 and an 8 stays 8. This suits
    // a maximum that has shrunk; it is not a refill.
    for (const auto& pair : s.curStats->GetKeyValueList())
        s.curStats->set_Item(
            pair.Key, std::min(GetEffectiveCoreMaxStat(pair.Key), s.curStats->get_Item(pair.Key)));
    ThrowEvent();
}

void PlayRules::GainAttributePoints(std::int32_t gainAmount, const SourceFn& source) {
    S().attributePoints = Plexa::WrapAdd(S().attributePoints, gainAmount);
    // The points are granted either way; the source serves only the analytics record.
    if (analyticsIsOn)
        AnalyticsAPAcquired(gainAmount, source);
}

void PlayRules::SpendAttributePoint(CoreStat stat) {
    // The price depends on the stat, but the gain is always 1: at a cost of 2, a balance of 10
    // becomes 8 and the stat rises by one.
    const std::int32_t cost = GetStatAttributePointCost(stat);
    S().attributePoints = Plexa::WrapSub(S().attributePoints, cost);
    IncreaseStat(stat, 1);
    if (analyticsIsOn) {
        const ferrox::StringRef name = ferrox::NewString(ferrox::corlib::EnumName(stat).c_str());
        AnalyticsAPLost(cost, [name]() {
            ferrox::Ref<AnalyticSinkInfo> sink = AnalyticSinkInfo::New();
            sink->itemName = name;
            sink->itemCategory = Text::Code(Enums::ItemCategory::ATTRIBUTE);
            return sink;
        });
    }
    Raise(m_OnCosumeAttributePoints, cost);
}

std::int32_t PlayRules::GetStatAttributePointCost(CoreStat stat) {
    return Cfg().apCosts->get_Item(stat);
}

void PlayRules::AnalyticsAPLost(std::int32_t amount, const SinkFn& sink) {
    // With analytics off the sink function is not even called, so it must not carry work that the
    // game state depends on.
    if (!analyticsIsOn || !sink)
        return;
    ferrox::Ref<AnalyticSinkInfo> info = sink();
    if (!info)
        return;
    ferrox::Ref<Enums::AnalyticItemInfo> record = Enums::AnalyticItemInfo::New(info);
    // For a currency conversion the name and category from the sink are replaced, so the record
    // names the currency the points went into.
    if (info->isCurrencyConversion) {
        record->itemName = info->currencyName;
        record->itemCategory = Text::Code(Enums::ItemCategory::CURRENCY);
    }
    // Quantity and currency amount are the same number because the points are both the thing lost
    // and the currency it is counted in.
    record->quantity = amount;
    record->itemCurrency = Enums::ItemCurrency::AP;
    record->currencyAmount = amount;
    Raise(m_OnAPLost, record);
}

// ---- Influence ranks ----

::Vorn::ClientKit::Reference::EntityList<R::Pvp::InfluenceRankRef> PlayRules::GetInfluenceRanks() {
    // Tested before GetAll so that a store without this table gives an empty list. That list is
    // new on each call and not cached, so a caller must hold it while looping.
    if (!reference->TrySortedEntities(ferrox::ClassOf<R::Pvp::InfluenceRankRef>()))
        return Plexa::Collections::Generic::LinqList<ferrox::Ref<R::Pvp::InfluenceRankRef>>::New();
    // The store's list is the same object until the store changes; the sorted copy follows it.
    auto all = reference->GetAll<R::Pvp::InfluenceRankRef>();
    // The copy is rebuilt when the store hands out another list object, or when the same object
    // has changed its length.
    if (!_influenceRanks || _influenceRanksSource != all.Get() ||
        _influenceRanks->Count() != all->Count()) {
        std::vector<ferrox::Ref<R::Pvp::InfluenceRankRef>> sorted;
        for (const auto& rank : *all)
            sorted.push_back(rank);
        // Ascending rank order is relied on elsewhere: GetInfluenceRankByRank takes the first
        // entry as the lowest, and GetInfluenceRank keeps the last match. Sorting a copy leaves
        // the store's own list untouched.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a->rank < b->rank; });
        _influenceRanks =
            Plexa::Collections::Generic::LinqList<ferrox::Ref<R::Pvp::InfluenceRankRef>>::New();
        for (const auto& rank : sorted)
            _influenceRanks->Add(rank);
        _influenceRanksSource = all.Get();
    }
    return _influenceRanks;
}

ferrox::Ref<R::Pvp::InfluenceRankRef> PlayRules::GetInfluenceRankByRank(std::int32_t rank) {
    auto ranks = GetInfluenceRanks();
    for (const auto& entry : *ranks)
        if (entry->rank == rank)
            return entry;
    // An unknown rank falls back to the lowest one; the result is null only when there are no
    // ranks at all.
    return ranks->Count() > 0 ? ranks->get_Item(0) : nullptr;
}

ferrox::Ref<R::Pvp::InfluenceRankRef> PlayRules::GetInfluenceRank(std::int32_t influence) {
    ferrox::Ref<R::Pvp::InfluenceRankRef> result;
    // Kept for the loop: a list the call makes would go before the loop ends.
    const auto ranks = GetInfluenceRanks();
    // The last entry whose threshold is met wins, so thresholds have to rise with the rank. With
    // 0, 100 and 250, an influence of 180 gives the second entry, and so does exactly 100. Below
    // the first threshold the result stays null.
    for (const auto& entry : *ranks)
        if (entry->influence <= influence)
            result = entry;
    return result;
}

ferrox::Ref<R::Pvp::InfluenceRankRef> PlayRules::GetCurrentInfluenceRankRef() {
    // Uses the effective influence, while GrantStat compares ranks by the stored value.
    return GetInfluenceRank(GetEffectiveCoreCurStat(CoreStat::Influence));
}

std::int32_t PlayRules::GetCurrentInfluenceRank() {
    return GetCurrentInfluenceRankRef()->rank;
}

ferrox::Ref<R::Pvp::InfluenceRankRef> PlayRules::GetNextInfluenceRankRef() {
    // The next rank is looked up by number, so ranks must be numbered without gaps. Null means
    // that the top rank, or the last one before a gap, is reached.
    const std::int32_t next = Plexa::WrapAdd(GetCurrentInfluenceRank(), 1);
    // Kept for the loop: a list the call makes would go before the loop ends.
    const auto ranks = GetInfluenceRanks();
    for (const auto& entry : *ranks)
        if (entry->rank == next)
            return entry;
    return nullptr;
}

bool PlayRules::IsInfluenceRankWasGained(std::int32_t rank) {
    // Compares with the highest rank rewarded so far, so the answer stays true after influence
    // falls: with 5 stored, ranks up to 5 count as gained.
    return S().maxGainedInfluenceRank >= rank;
}

// ---- Rewards, heal, notifications ----

void PlayRules::GrantReward(R::Prizes::RewardInfo* reward, AgentState* /*agent*/,
                            std::int32_t amount, bool grantXPtoClass, const SourceFn& source) {
    if (!reward)
        ferrox::RaiseArgument("PlayRules.GrantReward: no reward");
    // Multiplied as unsigned because signed overflow is undefined in C++; a product that is too
    // large wraps, in line with WrapAdd elsewhere.
    const auto times = [amount](std::int32_t value) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) *
                                         static_cast<std::uint32_t>(amount));
    };
    // Zero fields are skipped, so a reward raises no events for what it does not contain. Only HC,
    // money, CF and XP are multiplied by amount: a rewardHC of 10 with amount 3 grants 30.
    if (reward->rewardHC != 0)
        GrantHC(times(reward->rewardHC), source);
    if (reward->rewardMON != 0)
        GainResource(Resource::Money, times(reward->rewardMON), source);
    if (reward->rewardCF != 0)
        GainResource(Resource::CF, times(reward->rewardCF), source);
    if (reward->rewardXP != 0)
        GrantPlayerXP(times(reward->rewardXP), grantXPtoClass, source);
    // From here on the values are granted once, whatever amount says. The stat grants go through
    // GrantStat, so they stop at the effective maximum, and influence may bring a new rank with
    // its own reward.
    if (reward->rewardINF != 0)
        GrantStat(CoreStat::Influence, reward->rewardINF);
    if (reward->rewardPvpEnergy != 0)
        GrantStat(CoreStat::EPvP, reward->rewardPvpEnergy);
    if (reward->rewardFreeMbox != 0)
        GrantFreeMbox(reward->rewardFreeMbox);
    if (reward->rewardAP != 0)
        GainAttributePoints(reward->rewardAP, source);
    if (reward->rewardHP != 0)
        GrantStat(CoreStat::HP, reward->rewardHP);
    if (reward->rewardPveEnergy != 0)
        GrantStat(CoreStat::EPvE, reward->rewardPveEnergy);
    // A null list means nothing of that kind; this holds for the boxes and store items below as
    // well.
    if (reward->rewardGears)
        for (const auto& gear : *reward->rewardGears)
            AddItemToInventory(ferrox::Ref<R::Items::ItemRef>(gear.Get()), 1, source);
    if (reward->mysteryBoxes)
        for (const auto& box : *reward->mysteryBoxes)
            OpenMysteryBox(box, 1);
    if (reward->storeItems)
        for (const auto& item : *reward->storeItems)
            AddItemToInventory(ferrox::Ref<R::Items::ItemRef>(item.Get()), 1, source);
}

std::int32_t PlayRules::GetPlayerHealingSCRequired() {
    const float max = static_cast<float>(GetEffectiveCoreMaxStat(CoreStat::HP));
    const float cur = static_cast<float>(GetEffectiveCoreCurStat(CoreStat::HP));
    // Without any maximum there is nothing to heal.
    if (!(max > 0.0f))
        return 0;
    // The price scales with the missing part of the health. With healingCoef 0.5 at level 10, a
    // full heal costs 0.5 * 100 * 10 = 500, so 40 of 100 HP costs 500 * 0.6 = 300. The check above
    // keeps the divisor positive.
    const float fraction = (max - cur) / max;
    const float price =
        (Cfg().healingCoef * 100.0f * static_cast<float>(GetPlayerLevel())) * fraction;
    // An infinite or undefined price must not reach the conversion to an integer, which has no
    // defined result for it.
    if (!std::isfinite(price))
        return 0;
    return Math::CeilToInt(price);
}

void PlayRules::PurchasePlayerHeal(std::int32_t cost) {
    // Payment comes before the refill, so if ConsumeResource throws, the health is left unchanged.
    ConsumeResource(Resource::Money, cost, []() {
        ferrox::Ref<AnalyticSinkInfo> sink = AnalyticSinkInfo::New();
        sink->itemName = ferrox::NewString("health_refill");
        sink->itemCategory = Text::Code(Enums::ItemCategory::CONSUMABLES);
        return sink;
    });
    RefillStat(CoreStat::HP);
    if (!analyticsIsOn)
        return;
    AnalyticsPlayerHealAcquired([cost]() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->currencyAmount = cost;
        info->itemCurrency = Enums::ItemCurrency::SC;
        info->source = ferrox::NewString("STORE");
        info->sourceType = Text::Code(Enums::ItemSourceType::STORE);
        return info;
    });
}

void PlayRules::AnalyticsPlayerHealAcquired(const SourceFn& getSourceInfo) {
    if (!analyticsIsOn || !getSourceInfo)
        return;
    // The source is built only once analytics is known to be on; a null result drops the record
    // without an error.
    ferrox::Ref<AnalyticSourceInfo> info = getSourceInfo();
    if (!info)
        return;
    ferrox::Ref<Enums::AnalyticItemInfo> record = Enums::AnalyticItemInfo::New(info);
    record->itemName = ferrox::NewString("health_refill");
    record->itemCategory = Text::Code(Enums::ItemCategory::CONSUMABLES);
    record->quantity = 1;
    Raise(m_OnGameItemAcquired, record);
}

void PlayRules::CreateNotification(ferrox::Ref<State::Notifications::Notification> notification) {
    // With notifications disabled, nothing is queued and no event goes out, so game logic must not
    // wait for either.
    if (Cfg().disableNotifications)
        return;
    // Queued before the event is raised, so a handler that reads pendingNotifications already
    // finds the new entry.
    S().pendingNotifications->Add(notification);
    Raise(m_OnNotificationCreated, notification);
}

void PlayRules::CheckObjectiveCompletion(State::Objectives::IObjective* objective) {
    // A null or unfinished objective is ignored, which lets GrantPlayerXP call this after every
    // level without testing first.
    if (!objective || !objective->IsComplete())
        return;
    AddUnlockedObjectives();
    ThrowEvent();
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
