// The faction family: choosing a faction (agent, stat, activation loyalty, the timed buff and the
// permanent faction), loyalty grants within the overall and daily caps with their threshold
// rewards, the effects in force, and seating an agent in a team preset.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/StateDates.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

using Plexa::Math;
using R::Factions::FactionRef;
using State::Activities::FactionActivity;

namespace {
// Returns a callback, not a record, so the analytics record is created only when the callback is
// invoked.
SourceFn PveGameSource() {
    return []() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::PVE);
        info->sourceType = Text::Code(Enums::ItemSourceType::GAME);
        return info;
    };
}
} // namespace

// ---- Choosing a faction ----

void PlayRules::SetCurrentFaction(const ferrox::Ref<FactionRef>& factionRef, bool grantAgent) {
    if (!factionRef)
        ferrox::RaiseNullReference();
    // The agent, the stat, the loyalty and the term are one change: its listeners hear of it
    // once, with the faction already set.
    RaisingOnce([&] {
        PlayState& s = S();
        if (grantAgent) {
            // The agent is granted before the count is read, so a count of 1 means that the player
            // has no other agent. It then goes into slot 0 of every preset, unless newgame_AGNT is
            // set.
            CreateAgent(factionRef->agentRef, PveGameSource(), 1);
            if (s.agents->Count() == 1 && !Cfg().newgame_AGNT) {
                const std::int32_t passport = s.agents->get_Item(0)->passport;
                for (std::int32_t preset = 0; preset < s.teamPresets->Count(); ++preset)
                    SetTeamPresetSlot(preset, 0, passport);
            }
        }
        IncreaseStat(factionRef->increaseStat, factionRef->increaseStatValue);
        // Granted before the maximum is tested below, so the activation reward itself can bring
        // the faction to full loyalty.
        GrantLoyalty(factionRef, factionRef->activationReward);
        // activeFaction still holds the previous choice here. If A is at full loyalty and B, which
        // is not, is chosen, A becomes permanent. Choosing a faction already at full loyalty
        // clears the permanent one, which keeps a single faction from being both and having its
        // fullMods added twice. Otherwise the permanent faction stays as it was.
        if (IsMaxLoyaltyGained(factionRef.Get()))
            s.permanentFaction = nullptr;
        else if (IsMaxLoyaltyGained(s.activeFaction.Get()))
            s.permanentFaction = s.activeFaction;
        StartFactionDurable(factionRef);
        // Must follow the permanent faction's choice above, which needs the previous value.
        s.activeFaction = factionRef;
        ThrowEvent();
    });
}

void PlayRules::StartFactionDurable(const ferrox::Ref<FactionRef>& factionRef) {
    PlayState& s = S();
    ferrox::Ref<FactionActivity> activity = ferrox::New<FactionActivity>();
    const System::DateTime now = DateTimeUtcNow();
    activity->durableStarted = now;
    activity->durableToBeFinished = State::Dates::AddSeconds(now, factionRef->buffDuration);
    activity->factionRef = factionRef;
    // The activity takes the present index and the counter moves on: from 41, the activity gets 41
    // and the counter becomes 42.
    activity->passport = s.lastPassportIndex;
    s.lastPassportIndex = Plexa::WrapAdd(s.lastPassportIndex, 1);
    s.durables->Add(ferrox::Ref<Durable>(activity.Get()));
}

// True when no faction term is running. SetCurrentFaction does not ask this itself, so its callers
// do; GetFactionEffects uses the same answer to tell whether effects apply.
bool PlayRules::CanSetCurrentFaction() {
    return GetOngoingDurables<FactionActivity>().empty();
}

// Matches by id, and gives 0 for a null faction or one whose term is not running.
std::int32_t PlayRules::GetFactionTimeRemaining(FactionRef* factionRef) {
    for (const auto& activity : GetOngoingDurables<FactionActivity>())
        if (activity->factionRef && factionRef &&
            Text::Same(activity->factionRef->id, factionRef->id))
            return GetActivityRemainingSeconds(activity.Get());
    return 0;
}

ferrox::Ref<FactionRef> PlayRules::GetActiveFaction() {
    return S().activeFaction;
}

ferrox::Ref<FactionRef> PlayRules::GetPermanentFaction() {
    return S().permanentFaction;
}

// Lists the factions that have an entry in the player's loyalty table, not all those in the
// reference data.
std::vector<ferrox::Ref<FactionRef>> PlayRules::GetFactions() {
    std::vector<ferrox::Ref<FactionRef>> factions;
    auto& loyalties = *S().loyalties;
    factions.reserve(static_cast<std::size_t>(loyalties.Count()));
    for (const auto& pair : loyalties)
        factions.push_back(pair.Key);
    return factions;
}

bool PlayRules::IsMaxLoyaltyGained(FactionRef* faction) {
    if (!faction)
        return false;
    return S().loyalties->get_Item(ferrox::Ref<FactionRef>(faction)) >= Cfg().maxLoyalty;
}

// ---- Loyalty ----

void PlayRules::GrantLoyalty(const ferrox::Ref<FactionRef>& faction, std::int32_t amount) {
    if (!faction)
        ferrox::RaiseNullReference();
    PlayState& s = S();
    // The value before the grant is kept because the rewards below depend on which thresholds lie
    // between the old and the new loyalty.
    const std::int32_t before = s.loyalties->get_Item(faction);
    // Widened: a grant near the integer's end is capped, not wrapped.
    const std::int64_t sum = static_cast<std::int64_t>(before) + amount;
    const std::int32_t after =
        static_cast<std::int32_t>(std::min<std::int64_t>(Cfg().maxLoyalty, sum));
    // Stored before objectives and rewards are handled, so whatever they call reads the new
    // loyalty.
    s.loyalties->set_Item(faction, after);
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::ILoyaltyObjective>(s.currentObjectives)) {
        // Objectives are told the amount asked for, not the part that fitted under the maximum: at
        // 95 of 100, a grant of 10 stores 100 and reports 10.
        entry->LoyaltyGained(faction, amount);
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
    // The keys are loyalty thresholds. One pays out when it lies above the old value and at or
    // below the new one: going from 40 to 100 grants those at 50 and 100, but not the one at 40,
    // which was reached earlier. A grant at full loyalty therefore pays nothing again.
    if (faction->rewards)
        for (const auto& pair : faction->rewards->GetKeyValueList())
            if (before < pair.Key && pair.Key <= after && pair.Value)
                GrantReward(pair.Value->Info().Get(), nullptr, 1, true, PveGameSource());
    ThrowEvent();
}

void PlayRules::GrantLoyalty(std::int32_t amount) {
    for (const auto& faction : AllOf<FactionRef>())
        GrantLoyalty(faction, amount);
}

// Limits a grant to what is left of the faction's daily cap and returns the part granted. With a
// cap of 50, 45 already gained today and 20 asked, 5 is granted and the daily count becomes 50.
// The next call finds no room and returns 0.
std::int32_t PlayRules::GrantLoyaltyCapped(const ferrox::Ref<FactionRef>& faction,
                                           std::int32_t amount) {
    if (!faction)
        ferrox::RaiseNullReference();
    PlayState& s = S();
    const std::int32_t today = s.dailyLoyalties->get_Item(faction);
    const std::int32_t room = Plexa::WrapSub(faction->dailyCap, today);
    if (room < 1)
        return 0;
    const std::int32_t granted = Math::Min(room, amount);
    GrantLoyalty(faction, granted);
    s.dailyLoyalties->set_Item(faction, Plexa::WrapAdd(today, granted));
    return granted;
}

// Each faction has its own daily cap, so the amount actually granted may differ from one to the
// next.
void PlayRules::GrantLoyaltyCapped(std::int32_t amount) {
    for (const auto& faction : AllOf<FactionRef>())
        GrantLoyaltyCapped(faction, amount);
}

void PlayRules::ResetDailyLoyaltyCap() {
    PlayState& s = S();
    // A list of the keys: the table changes while they are walked.
    const auto keys = s.dailyLoyalties->GetKeysList();
    for (const auto& key : *keys)
        s.dailyLoyalties->set_Item(key, 0);
}

// ---- Effects in force ----

std::vector<FactionEffect> PlayRules::GetFactionEffects() {
    // The active faction contributes its mods, and its fullMods too once loyalty is full, while
    // the permanent faction contributes just its fullMods. Both stop when the term runs out,
    // though activeFaction and permanentFaction stay set.
    std::vector<FactionEffect> effects;
    // Only while a faction buff runs.
    if (CanSetCurrentFaction())
        return effects;
    PlayState& s = S();
    const auto append =
        [&effects](const ferrox::Ref<FactionRef>& faction,
                   const ClientKit::Reference::EntityList<R::Effects::EffectRef>& list) {
            // A faction may have no list of effects, and then adds nothing.
            if (list)
                for (const auto& effect : *list)
                    effects.push_back({effect, faction});
        };
    for (const auto& faction : GetFactions()) {
        if (s.activeFaction && Text::Same(faction->id, s.activeFaction->id)) {
            append(faction, faction->mods);
            if (IsMaxLoyaltyGained(faction.Get()))
                append(faction, faction->fullMods);
        }
        if (s.permanentFaction && Text::Same(faction->id, s.permanentFaction->id))
            append(faction, faction->fullMods);
    }
    return effects;
}

// ---- Seating ----

void PlayRules::SetTeamPresetSlot(std::int32_t presetIndx, std::int32_t slotIndx,
                                  std::int32_t agentPassport) {
    PlayState& s = S();
    // Indexes are checked before anything changes.
    ferrox::Ref<State::Teams::TeamPreset> preset = s.teamPresets->get_Item(presetIndx);
    auto& slots = *preset->agentPassports;
    if (slotIndx < 0 || slotIndx >= slots.Count())
        ferrox::Throw<System::ArgumentOutOfRangeException>("PlayRules.SetTeamPresetSlot: no slot " +
                                                           std::to_string(slotIndx));
    // An agent holds at most one slot of a preset, so its old slot is emptied first. With slots 7,
    // 9, empty, seating 9 in slot 0 gives 9, empty, empty: agent 7 is displaced, not swapped. One
    // match is enough because this rule held before the call.
    for (std::int32_t i = 0; i < slots.Count(); ++i) {
        if (i == slotIndx)
            continue;
        if (slots.get_Item(i) == agentPassport) {
            slots.set_Item(i, PlayConst::EMPTY_PASSPORT);
            break;
        }
    }
    slots.set_Item(slotIndx, agentPassport);
    if (slotIndx == 0)
        UpdateTeamLeaderInfo();
    // Changes to a preset that is not in use leave the current stats alone.
    if (presetIndx == s.activeTeamPreset)
        RefreshStats();
    Raise(m_OnTeamSlotChanged);
    ThrowEvent();
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
