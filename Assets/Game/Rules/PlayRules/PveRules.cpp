// One PvE mission played tap by tap: energy, reward, the special-box and wound dice, the end of a
// run, the loyalty choice, and the mission screen's texts and previews.
#include "Game/Rules/PlayRules/PveRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Randomizer.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RulesText.h"
#include "Game/Rules/State/Exclusions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::Game::Model::Rules {

using R::Pve::PveMissionRef;
using R::Pve::PveStatusUpdate;
using R::Pve::PveStepOutcome;
using R::Pve::StatusUpdateRef;
using StatusType = Enums::PveStatusUpdateType;
namespace Ex = Tutorial::Exclusions;

// Plays a PvE mission one tap at a time on top of PlayRules. New binds a PveMissionState to the
// rules, StartMission or ResumeMission sets the step, and each PerformTap charges energy, grants
// the reward, rolls the dice and advances or ends the run. Results are collected in the state's
// statusUpdates and lastOutcome, which the screen reads back. Narrative getters derive texts,
// sounds and icons from the step index and the last outcome, so they depend on how PerformTap
// leaves both.
FERROX_DESCRIBE(IPveInfo) {}
FERROX_DESCRIBE(PveRules) {
    builder.AddInterface(ferrox::ClassOf<IPveInfo>());
}

void RegisterPveRulesClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IPveInfo>(image, "Vorn.Tarnwick.Game.Model.Rules");
    ferrox::RegisterClass<PveRules>(image, "Vorn.Tarnwick.Game.Model.Rules");
}

namespace {
// Returns a factory rather than an info object, so each call of it builds a fresh one.
SourceFn PveSource() {
    return []() {
        ferrox::Ref<AnalyticSourceInfo> info = AnalyticSourceInfo::New();
        info->source = Text::Code(Enums::ItemSource::PVE);
        info->sourceType = Text::Code(Enums::ItemSourceType::GAME);
        return info;
    };
}

// Compares object identity, not ids, so the before and after lists in PerformTap must refer to the
// same entity objects.
template <class T> bool Holds(const std::vector<ferrox::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(),
                       [item](const ferrox::Ref<T>& entry) { return entry.Get() == item; });
}

// The entries of `now` missing from `before`, each once, in the order of `now`.
template <class T>
std::vector<ferrox::Ref<T>> NewEntries(const std::vector<ferrox::Ref<T>>& now,
                                       const std::vector<ferrox::Ref<T>>& before) {
    std::vector<ferrox::Ref<T>> added;
    // With now = A, B, B, C and before = A, the result is B, C.
    for (const auto& entry : now)
        if (!Holds(before, entry.Get()) && !Holds(added, entry.Get()))
            added.push_back(entry);
    return added;
}
} // namespace

// Raises on a null state or null rules. The game configuration is fetched once here and kept for
// the object's lifetime.
ferrox::Ref<PveRules> PveRules::New(ferrox::Ref<State::Pve::PveMissionState> missionState,
                                    PlayRules* rules) {
    if (!missionState || !rules)
        ferrox::RaiseNullReference();
    ferrox::Ref<PveRules> pve = ferrox::New<PveRules>();
    pve->_rules = ferrox::Ref<PlayRules>(rules);
    pve->_missionState = std::move(missionState);
    pve->_cfg = rules->GetGameRef();
    return pve;
}

// Every use needs a mission, so a state without one raises. The returned reference is owned by the
// state and should not be kept across StartMission.
PveMissionRef& PveRules::Mission() {
    if (!_missionState->missionRef)
        ferrox::RaiseNullReference();
    return *_missionState->missionRef;
}

// The empty list matters: AddStatusUpdate skips an outcome that has none.
ferrox::Ref<PveStepOutcome> PveRules::CreateOutcome() {
    ferrox::Ref<PveStepOutcome> outcome = ferrox::New<PveStepOutcome>();
    outcome->statusUpdates = ClientKit::Reference::EntityList<PveStatusUpdate>::Element::New();
    return outcome;
}

// ---- Runs ----

void PveRules::StartMission(ferrox::Ref<PveMissionRef> missionRef, std::int32_t agentId) {
    _missionState->agentId = agentId;
    _missionState->missionRef = std::move(missionRef);
    _missionState->currentStepIdx = 0;
    // A fresh outcome keeps the wound icon and last-step flag of an earlier mission from reaching
    // the getters. Intel, completion count and special reward chance are not reset here.
    _missionState->lastOutcome = CreateOutcome();
}

// An unfinished run keeps its position; only a finished one goes back to the first step.
void PveRules::ResumeMission() {
    if (IsMissionFinished())
        _missionState->currentStepIdx = 0;
}

// The index counts completed taps. With actionsNum = 5, values 0 to 4 are still running and 5 is
// finished.
bool PveRules::IsMissionFinished() {
    return _missionState->currentStepIdx >= Mission().actionsNum;
}

bool PveRules::IsSpecialAssignment() {
    return Mission().chanceGain > 0;
}

bool PveRules::IsAllIntelGathered() {
    return _missionState->intelGained >= Mission().maxIntelCount;
}

// Each die uses the player's stored seed and moves it on by one, so the same state gives the same
// rolls. Two dice from seed 41 use 41 and 42 and leave 43. With times at 0 or below, the sum is 0
// and the seed is untouched.
std::int32_t PveRules::DiceRoll(std::int32_t times, std::int32_t dice) {
    std::int32_t sum = 0;
    for (std::int32_t i = 0; i < times; ++i) {
        PlayState& state = *_rules->GetPlayState();
        const std::int32_t seed = state.seed;
        state.seed = Plexa::WrapAdd(seed, 1);
        sum = Plexa::WrapAdd(sum, Plexa::Randomizer::New(seed)->GetInt(1, dice));
    }
    return sum;
}

// Each update goes to two lists: the state's, which the next tap or choice clears, and the last
// outcome's, which stays with that outcome. The configuration switch suppresses both.
void PveRules::AddStatusUpdate(const ferrox::Ref<PveStatusUpdate>& update) {
    if (_cfg->disableStatusUpdates)
        return;
    _missionState->statusUpdates->Add(update);
    if (_missionState->lastOutcome && _missionState->lastOutcome->statusUpdates)
        _missionState->lastOutcome->statusUpdates->Add(update);
}

ferrox::Ref<PveStatusUpdate> PveRules::CreateStatusUpdate(StatusType type, std::int32_t intelGained,
                                                          std::int32_t apGained,
                                                          std::int32_t loyaltyGained,
                                                          ferrox::StringRef loyaltyFaction) {
    ferrox::Ref<PveStatusUpdate> update = ferrox::New<PveStatusUpdate>(type);
    update->intelGained = intelGained;
    update->attributePointGained = apGained;
    update->loyaltyGained = loyaltyGained;
    update->loyaltyFaction = std::move(loyaltyFaction);
    return update;
}

void PveRules::AddStatusUpdate(StatusType type, std::int32_t intelGained, std::int32_t apGained,
                               std::int32_t loyaltyGained, ferrox::StringRef loyaltyFaction) {
    AddStatusUpdate(
        CreateStatusUpdate(type, intelGained, apGained, loyaltyGained, std::move(loyaltyFaction)));
}

// Subscribed only while PerformTap runs, so level-ups caused by the tap's rewards appear among its
// updates.
void PveRules::OnAgentLevelUp(ferrox::Ref<State::Agents::AgentState> agent) {
    ferrox::Ref<PveStatusUpdate> update = ferrox::New<PveStatusUpdate>(StatusType::AgentLevelup);
    update->agentPassport = agent->passport;
    update->agentLevel = agent->xpLevel;
    AddStatusUpdate(update);
}

// The order matters: take the before lists, pay, install the new outcome, grant the reward,
// advance the step, roll, close the run if it is finished, and only then compare the lists.
void PveRules::PerformTap() {
    PlayRules& rules = *_rules;
    PveMissionRef& mission = Mission();
    // Level-ups during the tap become status updates; detached however the tap ends.
    ferrox::Ref<PlayRulesTypes::AgentHandler> levelUps =
        PlayRulesTypes::AgentHandler::Create<&PveRules::OnAgentLevelUp>(
            ferrox::Ref<PveRules>(this));
    rules.add_OnAgentLevelup(levelUps);
    struct Detach {
        PlayRules& rules;
        ferrox::Ref<PlayRulesTypes::AgentHandler>& handler;
        ~Detach() { rules.remove_OnAgentLevelup(handler); }
    } detach{rules, levelUps};

    _missionState->statusUpdates->Clear();
    // Taken before anything is granted. The same getters are called again at the end of the tap,
    // and the difference is what this tap unlocked.
    const auto missionsBefore = rules.GetPveMissions(nullptr);
    const auto specialsBefore = rules.GetSpecialMissions(nullptr);
    const auto agentsBefore = rules.GetUnlockedAgents();
    const auto locationsBefore = rules.GetPveLocations();

    if (!mission.actionRewardRef)
        ferrox::RaiseNullReference();
    ferrox::Ref<R::Prizes::RewardInfo> reward = rules.GetEffectiveReward(
        mission.actionRewardRef.Get(), Effects::EffectDomain::PvE, mission.tags, true);
    const std::int32_t cost = rules.GetEffectivePvEEnergyCost(mission.actionCostNrj, true);
    // Besides hiding updates, disableStatusUpdates also makes the tap free of energy and keeps a
    // wound from incapacitating the leader.
    if (!_cfg->disableStatusUpdates)
        rules.ConsumeStat(CoreStat::EPvE, cost);

    ferrox::Ref<PveStepOutcome> outcome = CreateOutcome();
    // Installed before GrantReward so that level-ups raised during the grant are recorded in this
    // tap's outcome.
    _missionState->lastOutcome = outcome;
    outcome->actionCostNrjActual = cost;
    outcome->actionCostNrjShown = rules.GetEffectivePvEEnergyCost(mission.actionCostNrj, false);
    rules.GrantReward(reward.Get(), nullptr, 1, false, PveSource());
    outcome->rewardForStep = reward;
    // Records the step just played, so it has to be read before the index advances.
    outcome->stepIdx = _missionState->currentStepIdx;
    _missionState->currentStepIdx = Plexa::WrapAdd(_missionState->currentStepIdx, 1);

    if (IsSpecialAssignment()) {
        const std::int32_t roll = DiceRoll(1, 100);
        // The chance is a fraction compared with a percentage roll: 0.25 wins on rolls up to 25. A
        // chance of 0 cannot win, because rolls start at 1.
        if (_missionState->specialRewardChance * 100.0f >= static_cast<float>(roll)) {
            rules.AddItemToInventory(ferrox::Ref<R::Items::ItemRef>(mission.specialReward.Get()), 1,
                                     PveSource());
            outcome->specialReward = mission.specialReward;
            _missionState->specialRewardChance = 0;
        } else {
            // Each miss makes the next tap likelier to win. With a chanceGain of 0.1, a missed
            // 0.25 becomes 0.35; a win resets it to 0.
            _missionState->specialRewardChance += mission.chanceGain;
        }
    } else if (_missionState->currentStepIdx >= 1 && !IsMissionFinished()) {
        // Ordinary missions roll for a wound only in mid-run. With actionsNum = 5, the taps that
        // bring the index to 1 through 4 roll, while the fifth neither wounds nor uses up a seed.
        const std::int32_t roll = DiceRoll(1, 100);
        if (_cfg->chanceToWoundAgent * 100.0f >= static_cast<float>(roll)) {
            // The tutorial exclusion blocks only the incapacitation; the wound update below is
            // still reported.
            if (!_cfg->disableStatusUpdates &&
                !rules.GetExclusions()->Has<Ex::Game_DisableAgentIncapacitation>())
                rules.IncapacitateAgent(rules.GetActiveTeamLeader());
            AddStatusUpdate(StatusType::AgentWounded, 0, 0, 0, nullptr);
        }
    }

    if (IsMissionFinished()) {
        // HandleLastTapPerformed and the rules it calls see the index on the last step, not past
        // it: with actionsNum = 5, 5 becomes 4. It returns to 0 afterwards for the next run.
        if (_missionState->currentStepIdx > mission.actionsNum - 1)
            _missionState->currentStepIdx = mission.actionsNum - 1;
        HandleLastTapPerformed();
        outcome->stepIdx = 0;
        outcome->lastStep = true;
        _missionState->currentStepIdx = 0;
        // Raised only after HandleLastTapPerformed, which relies on a count of 0 to recognise the
        // first completion.
        _missionState->completedTimes = Plexa::WrapAdd(_missionState->completedTimes, 1);
        rules.CheckSlotUnlockByMission();
    } else {
        outcome->lastStep = false;
    }

    // Has to follow the end-of-run handling so that anything unlocked by finishing the mission is
    // included. Ordinary and special missions both report MissionUnlocked.
    for (const auto& added : NewEntries(rules.GetPveMissions(nullptr), missionsBefore)) {
        ferrox::Ref<PveStatusUpdate> update =
            ferrox::New<PveStatusUpdate>(StatusType::MissionUnlocked);
        update->pveMissionRef = added;
        AddStatusUpdate(update);
    }
    for (const auto& added : NewEntries(rules.GetSpecialMissions(nullptr), specialsBefore)) {
        ferrox::Ref<PveStatusUpdate> update =
            ferrox::New<PveStatusUpdate>(StatusType::MissionUnlocked);
        update->pveMissionRef = added;
        AddStatusUpdate(update);
    }
    for (const auto& added : NewEntries(rules.GetPveLocations(), locationsBefore)) {
        ferrox::Ref<PveStatusUpdate> update =
            ferrox::New<PveStatusUpdate>(StatusType::LocationUnlocked);
        update->locationRef = added;
        AddStatusUpdate(update);
    }
    for (const auto& added : NewEntries(rules.GetUnlockedAgents(), agentsBefore)) {
        ferrox::Ref<PveStatusUpdate> update =
            ferrox::New<PveStatusUpdate>(StatusType::AgentAvailable);
        update->agentRef = added;
        AddStatusUpdate(update);
    }
    // Detached before the closing event, so level-ups caused by its subscribers are not added to
    // this tap's updates.
    rules.remove_OnAgentLevelup(levelUps);
    rules.ThrowEvent();
}

// Each finished run gives one intel and one attribute point until the maximum is reached. Starting
// from 0 with maxIntelCount = 3, the first three runs pay out and later ones only report
// AllIntelGathered.
void PveRules::HandleLastTapPerformed() {
    PlayRules& rules = *_rules;
    PveMissionRef& mission = Mission();
    if (_missionState->intelGained < mission.maxIntelCount) {
        _missionState->intelGained = Plexa::WrapAdd(_missionState->intelGained, 1);
        // Needs the outcome that PerformTap has already installed.
        _missionState->lastOutcome->rewardIntel = 1;
        rules.GainIntel(rules.GetMissionLocation(&mission), 1);
        rules.GainAttributePoints(1, PveSource());
        AddStatusUpdate(StatusType::ApAndIntelGained, 1, 1, 0, nullptr);
    } else {
        AddStatusUpdate(StatusType::AllIntelGathered, 0, 0, 0, nullptr);
    }
    PlayState& state = *rules.GetPlayState();
    // Special assignments count towards neither total; other missions count as secret when they
    // belong to an operation and as normal otherwise.
    if (!IsSpecialAssignment()) {
        if (rules.IsMissionInPveOperation(&mission))
            state.secretMissionsComplete = Plexa::WrapAdd(state.secretMissionsComplete, 1);
        else
            state.normalMissionsComplete = Plexa::WrapAdd(state.normalMissionsComplete, 1);
    }
    // The free box is granted only on the first completion of an operation's last mission, while
    // completedTimes is still 0.
    if (rules.IsLastMissionInPveOperation(&mission) && _missionState->completedTimes == 0)
        rules.GrantFreeMbox(1);
    rules.FinishPveMission(_missionState);
}

// ---- Loyalty choice ----

void PveRules::MakeChoice(ferrox::StringRef choiceFaction) {
    // The state's list now holds only the choice's update, while the last outcome keeps its
    // earlier entries and gains this one.
    _missionState->statusUpdates->Clear();
    const std::int32_t gain = GetLoyaltyGain(choiceFaction);
    AddStatusUpdate(StatusType::LoyaltyGained, 0, 0, gain, choiceFaction);
    ferrox::Ref<R::Factions::FactionRef> faction;
    for (const auto& candidate : _rules->GetFactions())
        if (Text::Same(candidate->id, choiceFaction)) {
            faction = candidate;
            break;
        }
    // The id must belong to one of the known factions; otherwise this raises and no loyalty is
    // granted.
    if (!faction)
        ferrox::RaiseNullReference();
    _rules->GrantLoyalty(faction, gain);
}

// Once all intel is gathered, the base switches from loyaltyGain to loyaltyGrindGain. The chosen
// faction is passed as the only tag for the effect calculation.
std::int32_t PveRules::GetLoyaltyGain(ferrox::StringRef choiceFaction) {
    PveMissionRef& mission = Mission();
    const std::int32_t base = IsAllIntelGathered() ? mission.loyaltyGrindGain : mission.loyaltyGain;
    TagList tags = ClientKit::Reference::StringList::Element::New();
    tags->Add(choiceFaction);
    return _rules->GetEffectiveLoyaltyGain(base, Effects::EffectDomain::None, tags, true);
}

bool PveRules::NeedToMakeChoice() {
    if (_rules->GetExclusions()->Has<Ex::Game_DisablePveLoyaltyChoice>())
        return false;
    PveMissionRef& mission = Mission();
    // Intel equal to the maximum still allows a choice; that is the case in which GetLoyaltyGain
    // uses the grind value.
    if (mission.choiseNum < 1 || _missionState->intelGained > mission.maxIntelCount)
        return false;
    return !IsSpecialAssignment();
}

// ---- The screen's reads ----

ClientKit::Reference::EntityList<PveStatusUpdate> PveRules::GetStatusUpdates() {
    // This is the state's own list, which the next tap or choice clears, so a caller that needs
    // the entries longer should copy them.
    return _missionState->statusUpdates;
}

// The order matches GetChoicesText, so the same position in both lists describes the same choice.
ClientKit::Reference::StringList PveRules::GetChoices() {
    ClientKit::Reference::StringList list = ClientKit::Reference::StringList::Element::New();
    list->Add(Mission().choiseFaction1);
    list->Add(Mission().choiseFaction2);
    return list;
}

ClientKit::Reference::StringList PveRules::GetChoicesText() {
    ClientKit::Reference::StringList list = ClientKit::Reference::StringList::Element::New();
    list->Add(Mission().get_choice1Text());
    list->Add(Mission().get_choice2Text());
    return list;
}

ferrox::StringRef PveRules::GetChoiceDescription() {
    return Mission().get_choiceText();
}

// A preview that charges and grants nothing. Cost and reward are computed with the final flag
// false, where PerformTap passes true for the amounts it applies, and the shown and actual fields
// get the same values.
ferrox::Ref<R::Pve::PveStep> PveRules::GetCurrentPveStep() {
    PveMissionRef& mission = Mission();
    ferrox::Ref<R::Pve::PveStep> step = ferrox::New<R::Pve::PveStep>();
    const std::int32_t cost = _rules->GetEffectivePvEEnergyCost(mission.actionCostNrj, false);
    step->actionCostNrjShown = cost;
    step->actionCostNrjActual = cost;
    if (!mission.actionRewardRef)
        ferrox::RaiseNullReference();
    ferrox::Ref<R::Prizes::RewardInfo> reward = _rules->GetEffectiveReward(
        mission.actionRewardRef.Get(), Effects::EffectDomain::PvE, mission.tags, false);
    step->rewardShown = reward;
    step->rewardActual = reward;
    step->stepIdx = _missionState->currentStepIdx;
    return step;
}

ferrox::StringRef PveRules::GetMissionIcon() {
    return Mission().icon;
}
ferrox::StringRef PveRules::GetMissionName() {
    return Mission().get_name();
}
ferrox::StringRef PveRules::GetMissionDescription() {
    return Mission().get_description();
}
std::int32_t PveRules::GetIntelLeft() {
    return Plexa::WrapSub(Mission().maxIntelCount, _missionState->intelGained);
}
std::int32_t PveRules::GetIntelMax() {
    return Mission().maxIntelCount;
}
std::int32_t PveRules::GetTotalStepCount() {
    return Mission().actionsNum;
}
ferrox::Ref<PveStepOutcome> PveRules::GetLastOutcome() {
    return _missionState->lastOutcome;
}

// ---- Narrative ----

ferrox::Ref<StatusUpdateRef> PveRules::NarrativeEntry(std::int32_t step) {
    R::Pve::NarrativeThemeRef* theme = Mission().narrativeTheme.Get();
    if (!theme)
        ferrox::RaiseNullReference();
    ferrox::Ref<StatusUpdateRef> entry;
    if (theme->statusUpdates)
        theme->statusUpdates->TryGetValue(step, &entry);
    return entry;
}

ferrox::Ref<StatusUpdateRef> PveRules::EmptyStatusUpdate() {
    if (!_cfg->emptyStatusUpdate)
        ferrox::RaiseNullReference();
    return _cfg->emptyStatusUpdate;
}

// Walks down to the nearest step with an entry. With entries at 1 and 4, step 6 gives 4 and step 3
// gives 1. The fallback of 1 does not guarantee an entry, so callers still check for null.
std::int32_t PveRules::GetPreviousNarrativeStep(std::int32_t currentStep) {
    for (std::int32_t k = currentStep; k >= 1; --k)
        if (NarrativeEntry(k))
            return k;
    return 1;
}

// With pre set, this is the step about to be played, otherwise the one already played. At index 2,
// that is 3 or 2.
std::int32_t PveRules::GetValidStep(bool pre) {
    std::int32_t k;
    if (pre)
        k = Plexa::WrapAdd(_missionState->currentStepIdx, 1);
    else if (_missionState->lastOutcome && _missionState->lastOutcome->lastStep)
        k = Mission().actionsNum;
    else
        k = _missionState->currentStepIdx;
    return NarrativeEntry(k) ? k : GetPreviousNarrativeStep(k);
}

ferrox::StringRef PveRules::GetNarrative() {
    const std::int32_t k = GetValidStep(false);
    // A step without its own entry gets the empty update instead of repeating earlier text. At
    // index 3 with entries at 1 and 4, k is 1, which differs from 3.
    ferrox::Ref<StatusUpdateRef> entry =
        k == _missionState->currentStepIdx ? NarrativeEntry(k) : EmptyStatusUpdate();
    if (!entry)
        ferrox::RaiseNullReference();
    return entry->get_updateText();
}

ferrox::StringRef PveRules::GetActionName() {
    // Unlike the sound, the action name falls back to an earlier step's entry, so the button keeps
    // its previous label.
    ferrox::Ref<StatusUpdateRef> entry = NarrativeEntry(GetValidStep(true));
    if (!entry)
        ferrox::RaiseNullReference();
    return entry->get_actionText();
}

ferrox::StringRef PveRules::GetActionSound() {
    const std::int32_t k = GetValidStep(true);
    // Only an upcoming step with its own entry has its own sound; a fallback step uses the empty
    // update's.
    ferrox::Ref<StatusUpdateRef> entry = k == Plexa::WrapAdd(_missionState->currentStepIdx, 1)
                                             ? NarrativeEntry(k)
                                             : EmptyStatusUpdate();
    if (!entry)
        ferrox::RaiseNullReference();
    return entry->soundId;
}

ferrox::StringRef PveRules::GetStatusIcon() {
    bool wounded = false;
    // Scans the outcome's list, not the state's, so the wound icon survives MakeChoice clearing
    // the latter. A wound takes precedence over the step's own icon.
    if (_missionState->lastOutcome && _missionState->lastOutcome->statusUpdates)
        for (const auto& update : *_missionState->lastOutcome->statusUpdates)
            wounded = wounded || update->type == StatusType::AgentWounded;
    if (wounded) {
        R::Pve::NarrativeThemeRef* theme = Mission().narrativeTheme.Get();
        if (!theme || !theme->incapacitationUpdate)
            ferrox::RaiseNullReference();
        return theme->incapacitationUpdate->icon;
    }
    const std::int32_t k = GetValidStep(false);
    ferrox::Ref<StatusUpdateRef> entry =
        k == _missionState->currentStepIdx ? NarrativeEntry(k) : EmptyStatusUpdate();
    if (!entry)
        ferrox::RaiseNullReference();
    return entry->icon;
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
