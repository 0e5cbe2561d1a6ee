/*
 * Turns the state of one PvE mission into observable values for the view and carries the player's
 * presses back as orders. Values are either computed by readers over _pveInfo and _info, or held
 * and written by the model. DoAction passes a row of checks, places the tap and raises
 * _hasOutcome. When the cards have played, OnCardsAnimationEnded leads to the map, repeats a press
 * made meanwhile, or closes the screen. New subscribes to state changes and OnDestroyed must undo
 * that and destroy the cards.
 */
#include "UI/Screens/Pve/PveViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Pve/NarrativeAgentViewModel.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
namespace Events = ::Vorn::Tarnwick::Services::Analytics;
using M::Enums::CoreStat;
using M::Enums::PveStatusUpdateType;
using M::Reference::Agents::AgentRef;
using M::Reference::Items::PackageItemRef;
using M::Reference::Items::RecombinatorRef;
using M::Reference::Pve::PveMissionRef;
using M::Rules::PlayRules;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using VMRef = ferrox::Ref<PveViewModel>;
using Orders = ::Vorn::Tarnwick::Game::Play::IPlayOrders;

ferrox::StringRef NoText() {
    return ferrox::NewString("");
}
// Swaps a null string for the one from NoText, so readers that end here never hand null to a
// binding.
ferrox::StringRef MissionText(const ferrox::StringRef& text) {
    return text ? text : NoText();
}
// Null and zero length both count as blank; a string of spaces does not.
bool IsBlank(const ferrox::StringRef& text) {
    return !text || text->GetLength() == 0;
}
// The orders are kept as a plain object and cast at each use. New has already refused an object of
// the wrong type. The reference returned points into the object held by _orders and must not
// outlive it.
Orders& OrdersOf(const ferrox::Ref<System::Object>& orders) {
    auto* face = dynamic_cast<Orders*>(orders.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}
template <class T> Holder<T> NewHolder(T value = T{}) {
    return UIIoC::Common::ViewModels::ValueHolder<T>::New(std::move(value));
}
template <class A> void InvokeIf(const ferrox::Ref<A>& action) {
    if (action)
        action->Invoke();
}
// Null stands for "no such choice", which covers a missing list, a negative index and one past the
// end. With a single choice, index 1 gives null, and callers test for that instead of the count.
ferrox::StringRef Choice(const ::Vorn::ClientKit::Reference::StringList& choices,
                         std::int32_t index) {
    if (!choices || index < 0 || index >= choices->Count())
        return nullptr;
    return choices->get_Item(index);
}
} // namespace

FERROX_DESCRIBE(IPveViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(PveViewModel) {
    VORN_PVEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AcceptOutcome);
    FERROX_METHOD(builder, AcceptStatusUpdate);
    FERROX_METHOD(builder, DoAction);
    FERROX_METHOD(builder, ShowAPDistribution);
    FERROX_METHOD(builder, ShowRequirements);
    FERROX_METHOD(builder, ClickShowPrizes);
    FERROX_METHOD(builder, Exit);
    FERROX_METHOD(builder, OnCardsAnimationEnded);
    FERROX_METHOD(builder, ClickChoice);
    FERROX_METHOD(builder, ShowHelp);
}

PveViewModel::PveViewModel() = default;
PveViewModel::~PveViewModel() = default;

// The four required services are checked before anything is allocated, so a refused call leaves no
// half-built model and no subscription behind. The callbacks kept in the model may be null and are
// tested where they are invoked. The numbered steps depend on their order: holders before anything
// writes to them, collaborators before the readers that use them.
VMRef PveViewModel::New(const PveViewModelServices& s) {
    // The cast of a null reference gives null too, so a missing service and one of the wrong type
    // end in the same exception.
    auto* rules = dynamic_cast<PlayRules*>(s.info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!s.pveInfo)
        ferrox::corlib::ThrowArgumentNull("pveInfo");
    if (!dynamic_cast<Orders*>(s.orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!s.missionCompleteCardViewModelFactory)
        ferrox::corlib::ThrowArgumentNull("missionCompleteCardViewModelFactory");
    VMRef vm = ferrox::New<PveViewModel>();
    // 1. The holders, then the collaborators.
#define VORN_PVE_CARD_NEW(Type_, Name_) vm->_##Name_ = NewHolder<ferrox::Ref<Type_>>();
    // The same card list drives the destruction in OnDestroyed. A card added to it gets a holder
    // and is destroyed without further code, but still needs its value set in step 3.
    VORN_PVEVIEWMODEL_CARDS(VORN_PVE_CARD_NEW)
#undef VORN_PVE_CARD_NEW
    vm->_cardsPaused = NewHolder<bool>();
    vm->_showSpecialPrizes = NewHolder<bool>();
    vm->_cardsAnimationRunning = NewHolder<bool>();
    vm->_terminateCardsAnimation = NewHolder<bool>();
    vm->_specialRewards = NewHolder<ferrox::ArrayRef<PackageItemRefRef>>();
    vm->_actionName = NewHolder<ferrox::StringRef>();
    vm->_isSpecialMission = NewHolder<bool>(false);
    vm->_buttonsMode = NewHolder<ButtonsMode>(ButtonsMode::ActionAndLeave);
    vm->_hasOutcome = NewHolder<bool>(false);
    vm->_info = StepCards::PlayRulesRef(rules);
    vm->_pveInfo = s.pveInfo;
    vm->_audioManager = s.audioManager;
    vm->_orders = s.orders;
    vm->_refillEnergy = s.refillEnergy;
    vm->_showAPDistribution = s.showAPDistribution;
    vm->_showLoyaltyGained = s.showLoyaltyGained;
    vm->_requirementFactory = s.requirementFactory;
    vm->_showRequirementDialog = s.showRequirementDialog;
    vm->_showHealLeaderDialog = s.showHealLeaderDialog;
    vm->_close = s.close;
    vm->_showFieldMissionHelp = s.showFieldMissionHelp;
    vm->_showSpecialAssignmentHelp = s.showSpecialAssignmentHelp;
    vm->_gameEvents = s.gameEvents;
    vm->_showSecretOperationResult = s.showSecretOperationResult;
    vm->_navigateToMap = s.navigateToMap;
    // 2.
    vm->_isSpecialMission->set_value(s.isSpecial);
    // The level on entry is the baseline that ShowAPDistribution compares with to notice a level
    // gained on this screen.
    vm->_previousLevel = rules->GetPlayerLevel();
    // Binds the model itself as target, so the subscription has to be removed in OnDestroyed with
    // the same method and target.
    rules->add_OnSomeStateChanged(System::Action<>::Create<&PveViewModel::HandleStateChanged>(vm));
    // 3. The cards.
    vm->_missionCompleteCardViewModel->set_value(s.missionCompleteCardViewModelFactory->Invoke(
        ferrox::Ref<System::Object>(s.pveInfo.Get())));
    vm->_choiceCardViewModel->set_value(ferrox::New<StepCards::ChoiceCardViewModel>());
    vm->_stepCardViewModel->set_value(StepCards::StepCardViewModel::New(s.pveInfo, s.info));
    // Receives the team leader who is active when the screen opens.
    vm->_agentWoundedCardViewModel->set_value(StepCards::AgentWoundedCardViewModel::New(
        s.info, rules->GetActiveTeamLeader(), s.rarityToColor));
    vm->_missionUnlockedCardViewModel->set_value(
        StepCards::MissionUnlockedCardViewModel::New(s.info));
    vm->_regionUnlockedCardViewModel->set_value(
        StepCards::RegionUnlockedCardViewModel::New(s.info));
    vm->_agentLevelUpCardViewModel->set_value(
        StepCards::AgentLevelUpCardViewModel::New(s.info, s.rarityToColor));
    vm->_agentUnlockedCardViewModel->set_value(
        StepCards::AgentUnlockedCardViewModel::New(s.info, s.rarityToColor));
    vm->_agentGainedCardViewModel->set_value(
        StepCards::AgentGainedCardViewModel::New(s.info, s.rarityToColor));
    vm->_itemGainedCardViewModel->set_value(
        StepCards::ItemGainedCardViewModel::New(s.info, s.rarityToColor));
    // 4. The featured agent.
    ferrox::Ref<PveMissionRef> mission = vm->MissionRef();
    ferrox::Ref<AgentRef> agent;
    // The agent stays null when the mission is missing, names no agent, or there is no reference
    // data.
    if (mission && !IsBlank(mission->narrativeAgent) && rules->GetReference())
        agent = rules->GetReference()->Get<AgentRef>(mission->narrativeAgent);
    // Created even without an agent, so the holder is filled in each case and the agent's view
    // model has to cope with null.
    vm->_narrativeAgentViewModel->set_value(NarrativeAgentViewModel::New(s.info, agent, mission));
    // 5.
    vm->_cardsPaused->set_value(false);
    vm->_showSpecialPrizes->set_value(false);
    vm->_cardsAnimationRunning->set_value(false);
    vm->_terminateCardsAnimation->set_value(false);
    // 6.
    if (!vm->startRequirementsMet()->get_value())
        if (auto* audio = dynamic_cast<UIIoC::Game::Audio::IAudioManager*>(s.audioManager.Get()))
            audio->PlaySound(ferrox::NewString("ItemMissing"));
    // 7.
    if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
            [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::PveMission; }))
        if (created->onCreated)
            created->onCreated->Invoke(UIScreen::PveMission);
    // 8, 9, 10.
    vm->UpdateActionName();
    // The event comes after the cards and the action name are set, so the model can be read while
    // it is raised.
    if (vm->_gameEvents)
        Events::Raise(vm->_gameEvents->OnPvEMissionEnter, vm->MissionId());
    vm->_playHavenMissionCompleted = s.playHavenMissionCompleted;
    return vm;
}

// Reads the state anew on each call, so the result follows _pveInfo when the state changes. It is
// null while there is no state, and callers either test it or pass the null pointer on to the
// rules.
ferrox::Ref<PveMissionRef> PveViewModel::MissionRef() {
    auto state = _pveInfo->GetState();
    return state ? state->missionRef : nullptr;
}

ferrox::StringRef PveViewModel::MissionId() {
    auto mission = MissionRef();
    return mission ? MissionText(mission->id) : NoText();
}

// ---- readers

ferrox::StringRef PveViewModel::ReadDescription() {
    return MissionText(_pveInfo->GetMissionDescription());
}
ferrox::StringRef PveViewModel::ReadMissionIcon() {
    return MissionText(_pveInfo->GetMissionIcon());
}
ferrox::StringRef PveViewModel::ReadMissionName() {
    return MissionText(_pveInfo->GetMissionName());
}
ferrox::StringRef PveViewModel::ReadSecretMissionName() {
    // Null means the mission belongs to no operation, which gives the replacement text for the
    // name.
    auto operation = _info->GetPveOperationForMission(MissionRef().Get());
    return operation ? MissionText(operation->get_name()) : NoText();
}
// With no intel left the bar is full whatever the step says; this is tested first because the
// quotient need not reach 1 by itself. Otherwise step index 3 of 12 steps gives 0.25, and index 0
// gives an empty bar.
float PveViewModel::ReadMissionProgress() {
    if (_pveInfo->GetIntelLeft() == 0)
        return 1.0f;
    auto step = _pveInfo->GetCurrentPveStep();
    const std::int32_t total = _pveInfo->GetTotalStepCount();
    // A mission without steps has made no progress (no division by zero reaches the bar).
    if (!step || total <= 0)
        return 0.0f;
    return static_cast<float>(step->stepIdx) / static_cast<float>(total);
}
// Counts upwards: it is the intel already gathered, so a maximum of 20 with 5 left gives 15. It
// equals the maximum exactly when ReadMissionProgress reports a full bar for lack of intel left.
std::int32_t PveViewModel::ReadIntelLeft() {
    return _pveInfo->GetIntelMax() - _pveInfo->GetIntelLeft();
}
std::int32_t PveViewModel::ReadIntelMax() {
    return _pveInfo->GetIntelMax();
}
ferrox::StringRef PveViewModel::ReadActionSound() {
    return MissionText(_pveInfo->GetActionSound());
}
// The cost for display. DoAction tests the player's energy against actionCostNrjActual, so the two
// may differ.
std::int32_t PveViewModel::ReadRequiredEnergy() {
    auto step = _pveInfo->GetCurrentPveStep();
    return step ? step->actionCostNrjShown : 0;
}
std::int32_t PveViewModel::ReadExpectedMoney() {
    auto step = _pveInfo->GetCurrentPveStep();
    // The step and its shown reward can each be missing; both cases read as 0.
    return step && step->rewardShown ? step->rewardShown->rewardMON : 0;
}
std::int32_t PveViewModel::ReadExpectedXp() {
    auto step = _pveInfo->GetCurrentPveStep();
    return step && step->rewardShown ? step->rewardShown->rewardXP : 0;
}
// What the last tap cost, taken from its outcome, in contrast to ReadRequiredEnergy, which looks
// at the step to come.
std::int32_t PveViewModel::ReadSpentEnergy() {
    auto outcome = _pveInfo->GetLastOutcome();
    return outcome ? outcome->actionCostNrjActual : 0;
}
Reward PveViewModel::ReadObtainedReward() {
    auto outcome = _pveInfo->GetLastOutcome();
    if (!outcome || !outcome->rewardForStep)
        return {};
    // Filled by position, so the fields of Reward must keep the order rewardMON, rewardXP,
    // rewardHC.
    return {outcome->rewardForStep->rewardMON, outcome->rewardForStep->rewardXP,
            outcome->rewardForStep->rewardHC};
}
StepOutcomeRef PveViewModel::ReadStepOutcome() {
    return _pveInfo->GetLastOutcome();
}
bool PveViewModel::ReadIsShowDarkBackground() {
    return _info->GetExclusions()->Has<Ex::UI_ShowPveDarkBackground>();
}
// An ordinary mission reports 0 without a look at its state, and so does a special one that has no
// state yet.
float PveViewModel::GetSpecialRewardChance() {
    if (!_isSpecialMission->get_value())
        return 0.0f;
    auto state = _info->GetPveMissionState(MissionRef().Get());
    return state ? state->specialRewardChance : 0.0f;
}
// Collects into a vector first because the array needs its length up front. A package of agent,
// recombinator, agent gives two icons in package order; no reward gives an empty array, not null.
ferrox::ArrayRef<ferrox::StringRef> PveViewModel::ReadSpecialAgentIcons() {
    std::vector<ferrox::StringRef> icons;
    auto mission = MissionRef();
    if (_isSpecialMission->get_value() && mission && mission->specialReward &&
        mission->specialReward->itemsPackage)
        for (const auto& entry : *mission->specialReward->itemsPackage)
            if (entry && dynamic_cast<AgentRef*>(entry->item.Get()))
                icons.push_back(MissionText(entry->item->icon));
    auto array = ferrox::ArrayRef<ferrox::StringRef>::New(static_cast<std::int32_t>(icons.size()));
    for (std::size_t i = 0; i < icons.size(); ++i)
        array[static_cast<std::int32_t>(i)] = icons[i];
    return array;
}
// The first recombinator in the package decides; later ones are not looked at.
ferrox::StringRef PveViewModel::ReadSpecialCommonIcon() {
    auto mission = MissionRef();
    if (_isSpecialMission->get_value() && mission && mission->specialReward &&
        mission->specialReward->itemsPackage)
        for (const auto& entry : *mission->specialReward->itemsPackage)
            if (entry && dynamic_cast<RecombinatorRef*>(entry->item.Get()))
                return MissionText(entry->item->icon);
    return NoText();
}
bool PveViewModel::ReadHasChoices() {
    return _pveInfo->NeedToMakeChoice();
}
// Copies into a fresh list, so the collection works on a snapshot and a null source reads as an
// empty list.
ferrox::Ref<System::Collections::Generic::List<StatusUpdateRef>> PveViewModel::ReadStatusUpdates() {
    auto list = System::Collections::Generic::List<StatusUpdateRef>::New();
    auto updates = _pveInfo->GetStatusUpdates();
    if (updates)
        for (const auto& update : *updates)
            list->Add(update);
    return list;
}
// Lists the required agents first and the gear after them, which sets the order of the query. Just
// the keys are taken; each one is later handed to MakeRequirement to become a row.
ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>
PveViewModel::ReadRequirements() {
    auto list = System::Collections::Generic::List<ferrox::Ref<System::Object>>::New();
    auto requirement = _info->GetPveMissionRequirement(MissionRef().Get());
    if (!requirement)
        return list;
    if (requirement->agents)
        for (const auto& pair : requirement->agents->GetKeyValueList())
            list->Add(ferrox::Ref<System::Object>(pair.Key.Get()));
    if (requirement->gears)
        for (const auto& pair : requirement->gears->GetKeyValueList())
            list->Add(ferrox::Ref<System::Object>(pair.Key.Get()));
    return list;
}
// Without a factory the row is null, which is why the remover in requirements() tests before it
// destroys.
ferrox::Ref<IRequirementViewModel> PveViewModel::MakeRequirement(ferrox::Ref<System::Object> r) {
    return _requirementFactory ? _requirementFactory->Invoke(std::move(r)) : nullptr;
}
bool PveViewModel::ReadStartRequirementsMet() {
    return _info->ArePveMissionRequirementsMet(MissionRef().Get());
}
// Blocks a single case: a mission of an operation that is not unlocked and has not got past step
// 0. Once the step index is above 0 the player may go on, whatever the operation says, and a
// mission outside any operation is not held back here.
bool PveViewModel::ReadCanDoAction() {
    auto step = _pveInfo->GetCurrentPveStep();
    auto* mission = MissionRef().Get();
    return (step && step->stepIdx > 0) || !_info->IsMissionInPveOperation(mission) ||
           _info->IsPveOperationMissionUnlocked(mission);
}
bool PveViewModel::ReadIsSecretMission() {
    return _info->IsMissionInPveOperation(MissionRef().Get());
}
bool PveViewModel::ReadExitButtonEnabled() {
    // The condition narrows the search to this one button; an exclusion that disables another
    // element leaves the exit enabled.
    return !_info->GetExclusions()->Has<Ex::UI_DisableElement>(
        [](const Ex::UI_DisableElement& e) { return e.element == UIElement::PveLeaveButton; });
}
bool PveViewModel::ReadInfoButtonEnabled() {
    return !_info->GetExclusions()->Has<Ex::UI_DisableElement>(
        [](const Ex::UI_DisableElement& e) { return e.element == UIElement::PveInfoButton; });
}
bool PveViewModel::ReadInfoButtonVisible() {
    // Visibility follows the hide exclusion for HelpButton, while ReadInfoButtonEnabled follows
    // the disable exclusion for PveInfoButton. The two are set apart from each other.
    return !_info->GetExclusions()->Has<Ex::UI_HideElement>(
        [](const Ex::UI_HideElement& e) { return e.element == UIElement::HelpButton; });
}
// Reports whether the loyalty choice is switched on at all. Whether the mission waits for a choice
// now is ReadHasChoices.
bool PveViewModel::ReadNeedToMakeChoice() {
    return !_info->GetExclusions()->Has<Ex::Game_DisablePveLoyaltyChoice>();
}
// Searches the factions in order and returns the first match, or null for a null or unknown id.
ferrox::Ref<M::Reference::Factions::FactionRef> PveViewModel::GetFaction(ferrox::StringRef id) {
    if (!id)
        return nullptr;
    // Compared as text, because equal ids may sit in different string objects and a comparison of
    // references would miss them.
    const std::string wanted = ferrox::ToUtf8(id.Get());
    for (const auto& faction : _info->GetFactions())
        if (faction && faction->id && ferrox::ToUtf8(faction->id.Get()) == wanted)
            return faction;
    return nullptr;
}
ferrox::StringRef PveViewModel::GetFactionName(ferrox::StringRef id) {
    auto faction = GetFaction(std::move(id));
    return faction ? MissionText(faction->get_name()) : NoText();
}
ferrox::StringRef PveViewModel::ReadChoiceNameA() {
    // Looked up live from the current choices, unlike the icons and texts below, which come from
    // the fields SetChoiceData filled.
    return GetFactionName(Choice(_pveInfo->GetChoices(), 0));
}
ferrox::StringRef PveViewModel::ReadChoiceNameB() {
    return GetFactionName(Choice(_pveInfo->GetChoices(), 1));
}
ferrox::StringRef PveViewModel::ReadChoiceIconA() {
    // Null until SetChoiceData has found a faction for the first choice; the view then gets the
    // replacement text.
    return MissionText(_choiceIconA);
}
ferrox::StringRef PveViewModel::ReadChoiceIconB() {
    return MissionText(_choiceIconB);
}
ferrox::StringRef PveViewModel::ReadChoiceTextA() {
    return MissionText(_choiceTextA);
}
ferrox::StringRef PveViewModel::ReadChoiceTextB() {
    return MissionText(_choiceTextB);
}
ferrox::StringRef PveViewModel::ReadChoiceText() {
    return MissionText(_choiceText);
}

// Ties a public getter to its reader by a delegate bound to this model. The type given must be the
// reader's return type. A new value needs a reader and one line below; members of this class read
// through the getters as well.
#define VORN_PVE_CACHED(Type_, Getter_, Reader_)                                                   \
    Readable<Type_> PveViewModel::Getter_() {                                                      \
        return Cache<Type_>(System::Func<Type_>::Create<&PveViewModel::Reader_>(VMRef(this)));     \
    }
VORN_PVE_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_PVE_CACHED(ferrox::StringRef, missionIcon, ReadMissionIcon)
VORN_PVE_CACHED(ferrox::StringRef, missionName, ReadMissionName)
VORN_PVE_CACHED(ferrox::StringRef, secretMissionName, ReadSecretMissionName)
VORN_PVE_CACHED(float, missionProgress, ReadMissionProgress)
VORN_PVE_CACHED(std::int32_t, intelLeft, ReadIntelLeft)
VORN_PVE_CACHED(std::int32_t, intelMax, ReadIntelMax)
VORN_PVE_CACHED(ferrox::StringRef, actionSound, ReadActionSound)
VORN_PVE_CACHED(std::int32_t, requiredEnergy, ReadRequiredEnergy)
VORN_PVE_CACHED(std::int32_t, expectedMoney, ReadExpectedMoney)
VORN_PVE_CACHED(std::int32_t, expectedXp, ReadExpectedXp)
VORN_PVE_CACHED(std::int32_t, spentEnergy, ReadSpentEnergy)
VORN_PVE_CACHED(Reward, obtainedReward, ReadObtainedReward)
VORN_PVE_CACHED(StepOutcomeRef, stepOutcome, ReadStepOutcome)
VORN_PVE_CACHED(bool, isShowDarkBackground, ReadIsShowDarkBackground)
VORN_PVE_CACHED(float, specialRewardChance, GetSpecialRewardChance)
VORN_PVE_CACHED(ferrox::ArrayRef<ferrox::StringRef>, specialAgentIcons, ReadSpecialAgentIcons)
VORN_PVE_CACHED(ferrox::StringRef, specialCommonIcon, ReadSpecialCommonIcon)
VORN_PVE_CACHED(bool, hasChoices, ReadHasChoices)
VORN_PVE_CACHED(bool, startRequirementsMet, ReadStartRequirementsMet)
VORN_PVE_CACHED(bool, canDoAction, ReadCanDoAction)
VORN_PVE_CACHED(bool, isSecretMission, ReadIsSecretMission)
VORN_PVE_CACHED(bool, exitButtonEnabled, ReadExitButtonEnabled)
VORN_PVE_CACHED(bool, infoButtonEnabled, ReadInfoButtonEnabled)
VORN_PVE_CACHED(bool, infoButtonVisible, ReadInfoButtonVisible)
VORN_PVE_CACHED(bool, needToMakeChoice, ReadNeedToMakeChoice)
VORN_PVE_CACHED(std::int32_t, choiceLoayltyGainA, ReadChoiceGainA)
VORN_PVE_CACHED(std::int32_t, choiceLoayltyGainB, ReadChoiceGainB)
VORN_PVE_CACHED(ferrox::StringRef, choiceLoayltyNameA, ReadChoiceNameA)
VORN_PVE_CACHED(ferrox::StringRef, choiceLoayltyNameB, ReadChoiceNameB)
VORN_PVE_CACHED(ferrox::StringRef, choiceIconA, ReadChoiceIconA)
VORN_PVE_CACHED(ferrox::StringRef, choiceIconB, ReadChoiceIconB)
VORN_PVE_CACHED(ferrox::StringRef, choiceTextA, ReadChoiceTextA)
VORN_PVE_CACHED(ferrox::StringRef, choiceTextB, ReadChoiceTextB)
VORN_PVE_CACHED(ferrox::StringRef, choiceText, ReadChoiceText)
#undef VORN_PVE_CACHED

Readable<ferrox::StringRef> PveViewModel::actionName() {
    // A holder written by the model, not a cached reader: it changes when UpdateActionName sets
    // it, not when the state does.
    return _actionName;
}
Readable<bool> PveViewModel::isSpecialMission() {
    return _isSpecialMission;
}
Readable<bool> PveViewModel::hasOutcome() {
    return _hasOutcome;
}

// Updates are matched by identity, so two separate updates of equal content are two entries. The
// factory passes them through unchanged and the remover does nothing, since the collection creates
// nothing that it would have to release.
ferrox::Ref<StatusUpdateCollection> PveViewModel::statusUpdates() {
    return CacheCollection<StatusUpdateRef, StatusUpdateRef>(
        StatusUpdateCollection::Query::Create<&PveViewModel::ReadStatusUpdates>(VMRef(this)),
        StatusUpdateCollection::Comparer::Static(
            [](StatusUpdateRef a, StatusUpdateRef b) { return a.Get() == b.Get(); }),
        StatusUpdateCollection::Factory::Static([](StatusUpdateRef u) { return u; }),
        StatusUpdateCollection::Remover::Static([](StatusUpdateRef) {}));
}

// Matching by identity lets a requirement that is still in the query keep its row. Rows are made
// by MakeRequirement and belong to the collection, so the remover has to destroy them.
ferrox::Ref<RequirementCollection> PveViewModel::requirements() {
    return CacheCollection<ferrox::Ref<System::Object>, ferrox::Ref<IRequirementViewModel>>(
        RequirementCollection::Query::Create<&PveViewModel::ReadRequirements>(VMRef(this)),
        RequirementCollection::Comparer::Static(
            [](ferrox::Ref<System::Object> a, ferrox::Ref<System::Object> b) {
                return a.Get() == b.Get();
            }),
        RequirementCollection::Factory::Create<&PveViewModel::MakeRequirement>(VMRef(this)),
        RequirementCollection::Remover::Static([](ferrox::Ref<IRequirementViewModel> row) {
            if (row)
                row->Destroy();
        }));
}

// ---- commands

void PveViewModel::UpdateActionName() {
    // Called on creation and when the cards have ended, but not from DoAction, so the button keeps
    // its old name while the outcome is still being shown.
    _actionName->set_value(MissionText(_pveInfo->GetActionName()));
}

// Each check that fails opens its dialog, if there is one, and returns before any order is placed.
// The order of the checks therefore decides which dialog a player sees who fails several of them.
void PveViewModel::DoAction() {
    // Dialogs, orders and events run foreign code that may drop the last other reference; this one
    // keeps the model alive until the method returns.
    VMRef keep(this);
    // 1. A press during the cards cuts them short (and is replayed at their end), except on
    // the last step.
    if (_cardsAnimationRunning->get_value()) {
        StepOutcomeRef outcome = stepOutcome()->get_value();
        if (outcome && outcome->lastStep)
            return;
        // OnCardsAnimationEnded finds this flag and calls DoAction again, so the press is
        // postponed and not lost.
        _terminateCardsAnimation->set_value(true);
        return;
    }
    // 2.
    if (!startRequirementsMet()->get_value()) {
        InvokeIf(_showRequirementDialog);
        return;
    }
    // 3.
    if (auto pressed = _info->GetExclusions()->Get<Ex::UI_OnPveAttackButtonPressed>())
        if (pressed->onPressed)
            pressed->onPressed->Invoke();
    // 4.
    _terminateCardsAnimation->set_value(false);
    // 5. The actual cost decides (the screen shows the shown cost).
    auto step = _pveInfo->GetCurrentPveStep();
    // Without a current step the cost is 0.
    const std::int32_t cost = step ? step->actionCostNrjActual : 0;
    // Energy equal to the cost is enough: 10 against 10 passes, 9 opens the refill.
    if (_info->GetEffectiveCoreCurStat(CoreStat::EPvE) < cost) {
        InvokeIf(_refillEnergy);
        return;
    }
    // 6.
    if (_info->IsActiveLeaderIncapacitated()) {
        // Comes after the energy test, so a player short of energy with a wounded leader is sent
        // to the refill first.
        if (_showHealLeaderDialog)
            _showHealLeaderDialog->Invoke(_info->GetActiveTeamLeader());
        return;
    }
    // 7.
    _secretCompleted = IsSecretOperationCompleted();
    // The tap can complete the operation, so _secretCompleted has to be recorded before it.
    // CheckSecretOperationResult then announces just a completion that happened since.
    OrdersOf(_orders).PerformPveTap(_pveInfo->GetState());
    // Raised after the order, so the mission state is fetched again here and not reused from
    // before the tap.
    if (_gameEvents && _gameEvents->OnPvEMissionAction)
        Events::Raise(_gameEvents->OnPvEMissionAction, MissionId(),
                      _info->GetPveMissionState(MissionRef().Get()));
    // 8.
    if (_isSpecialMission->get_value()) {
        // Read after the tap, as the special reward hangs on the outcome that the tap produced. An
        // outcome without a box still clears the prizes of the tap before.
        auto outcome = _pveInfo->GetLastOutcome();
        OpenMysteryBox(outcome ? outcome->specialReward : nullptr);
    }
    // 9.
    (void)stepOutcome()->get_value();
    // Has to follow the tap, since the choices on offer are read from _pveInfo as it stands now.
    SetChoiceData();
    SignalStuffThatChanged();
    // Set last, so that a handler reacting to it finds the choice data in place and the cached
    // values signalled. AcceptOutcome lowers it again.
    _hasOutcome->set_value(true);
}

// Copies the two choices into the fields that the choice readers serve. Ids and texts are parallel
// lists: index 0 feeds the A fields and index 1 the B fields.
void PveViewModel::SetChoiceData() {
    auto choices = _pveInfo->GetChoices();
    auto texts = _pveInfo->GetChoicesText();
    ferrox::StringRef a = Choice(choices, 0);
    ferrox::StringRef b = Choice(choices, 1);
    // A missing choice gains 0 and never reaches GetLoyaltyGain with a null id.
    _choiceGainA = a ? _pveInfo->GetLoyaltyGain(a) : 0;
    _choiceGainB = b ? _pveInfo->GetLoyaltyGain(b) : 0;
    _choiceTextA = Choice(texts, 0);
    _choiceTextB = Choice(texts, 1);
    _choiceText = _pveInfo->GetChoiceDescription();
    // An id that names no faction leaves its icon as it was.
    if (auto faction = GetFaction(a))
        _choiceIconA = faction->smallIcon;
    if (auto faction = GetFaction(b))
        _choiceIconB = faction->smallIcon;
    // The fields are plain members that announce nothing themselves, so the readers over them have
    // to be signalled here.
    SignalStuffThatChanged();
}

void PveViewModel::ClickChoice(std::int32_t index) {
    VMRef keep(this);
    // A null choice means the index lies outside the current list or its entry is null; both are
    // refused before an order goes out.
    ferrox::StringRef choice = Choice(_pveInfo->GetChoices(), index);
    if (!choice)
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    OrdersOf(_orders).MakePveChoice(_pveInfo->GetState(), choice);
    // Puts the action and leave buttons back as soon as the choice is placed, before the loyalty
    // display opens.
    _buttonsMode->set_value(ButtonsMode::ActionAndLeave);
    // The cards stay paused while the gain is shown; ResumeAfterLoyalty is handed over as the
    // callback that lets them go on.
    if (_showLoyaltyGained)
        _showLoyaltyGained->Invoke(
            _pveInfo->GetLoyaltyGain(choice), choice,
            System::Action<>::Create<&PveViewModel::ResumeAfterLoyalty>(VMRef(this)));
}

void PveViewModel::ResumeAfterLoyalty() {
    _cardsPaused->set_value(false);
}

void PveViewModel::OpenMysteryBox(ferrox::Ref<M::Reference::Prizes::MysteryBoxRef> box) {
    // Emptied before anything else, so prizes from an earlier tap do not stay on show when this
    // one brings no box.
    _specialRewards->set_value(ferrox::ArrayRef<PackageItemRefRef>::New(0));
    if (!box)
        return;
    // Subscribed before the order: its local execution raises the event.
    _info->add_OnMysteryBoxOpened(
        M::Rules::PlayRulesTypes::PackageItemsHandler::Create<&PveViewModel::OnMysteryBoxOpened>(
            VMRef(this)));
    // The prizes come back through OnMysteryBoxOpened and not as a result of this call.
    OrdersOf(_orders).UseStoreItem(box->id);
}

// Serves one opening: it unsubscribes at once, and OpenMysteryBox subscribes again for the next
// box. Otherwise handlers would pile up with each special tap.
void PveViewModel::OnMysteryBoxOpened(
    ::Vorn::ClientKit::Reference::EntityList<PackageItemRef> packageItems) {
    VMRef keep(this);
    // This is a new delegate, not the one that was added, so the removal depends on method and
    // target being the same as in OpenMysteryBox.
    _info->remove_OnMysteryBoxOpened(
        M::Rules::PlayRulesTypes::PackageItemsHandler::Create<&PveViewModel::OnMysteryBoxOpened>(
            keep));
    // A null package is treated as an empty one and publishes an array of length 0.
    const std::int32_t count = packageItems ? packageItems->Count() : 0;
    auto items = ferrox::ArrayRef<PackageItemRefRef>::New(count);
    for (std::int32_t i = 0; i < count; ++i)
        items[i] = packageItems->get_Item(i);
    _specialRewards->set_value(items);
}

// May be called once per outcome: the flag is lowered here, so a second call without a new tap
// throws.
void PveViewModel::AcceptOutcome() {
    if (!_hasOutcome->get_value())
        ferrox::corlib::ThrowInvalidOperation("Cannot accept outcome while it is not present.");
    _hasOutcome->set_value(false);
}

void PveViewModel::AcceptStatusUpdate() {
    if (!_pveInfo->IsMissionFinished())
        return;
    // A special mission skips the first of the two rounds in OnMissionFinished, so one accepted
    // update is enough to resume it.
    if (_isSpecialMission->get_value())
        _wasChoiceMade = true;
    OnMissionFinished();
}

// An ordinary mission needs two calls. The first finds the flag false, sets it and returns; the
// second resumes the mission, raises the completion event and clears the flag for the next run.
void PveViewModel::OnMissionFinished() {
    if (!_wasChoiceMade) {
        _wasChoiceMade = true;
        return;
    }
    OrdersOf(_orders).ResumePveMission(_pveInfo->GetState());
    if (_gameEvents)
        Events::Raise(_gameEvents->OnPvEMissionComplete, MissionId());
    _wasChoiceMade = false;
    // Resuming changes the mission state behind the cached values, so they are signalled after the
    // order.
    SignalStuffThatChanged();
}

// False for a mission outside any operation. Otherwise the completed count must reach the number
// of missions, so 2 of 3 is not complete and 3 of 3 is. A missing mission list counts as 0
// missions.
bool PveViewModel::IsSecretOperationCompleted() {
    auto operation = _info->GetPveOperationForMission(MissionRef().Get());
    if (!operation)
        return false;
    const std::int32_t missions = operation->missions ? operation->missions->Count() : 0;
    return _info->GetCompletedPveOperationMissions(operation.Get()) >= missions;
}

// _secretCompleted works as a latch: it is set before the callback runs, so the result is shown
// once per completion even if this is called again from there.
void PveViewModel::CheckSecretOperationResult() {
    if (_secretCompleted)
        return;
    if (IsSecretOperationCompleted()) {
        _secretCompleted = true;
        InvokeIf(_showSecretOperationResult);
    }
}

// The callback given to the point distribution, so that the operation's result appears after that
// dialog and not on top of it.
void PveViewModel::RunSecretOperationCheck() {
    CheckSecretOperationResult();
}

void PveViewModel::ShowAPDistribution() {
    const std::int32_t level = _info->GetPlayerLevel();
    // At an unchanged level there is nothing to distribute and the operation is checked at once.
    // Going from level 7 to 8 opens the distribution instead and leaves the check to its callback.
    if (level == _previousLevel) {
        CheckSecretOperationResult();
        return;
    }
    // Stored before the dialog opens, so a further call at the same level takes the short way
    // above.
    _previousLevel = level;
    if (_showAPDistribution)
        _showAPDistribution->Invoke(
            System::Action<>::Create<&PveViewModel::RunSecretOperationCheck>(VMRef(this)));
    // Drops a press remembered during the cards, so OnCardsAnimationEnded does not start another
    // tap after a level was gained.
    _terminateCardsAnimation->set_value(false);
}

// Decides what follows the cards. An unlocked mission or location ends the method early, so
// neither the action name, nor a remembered press, nor the closing of the screen is dealt with
// then. Closing needs its exclusion and a progress back at 0, compared with a small tolerance
// because it is a float.
void PveViewModel::OnCardsAnimationEnded() {
    VMRef keep(this);
    StepOutcomeRef outcome = _pveInfo->GetLastOutcome();
    // 1.
    if (outcome && outcome->lastStep && _playHavenMissionCompleted)
        _playHavenMissionCompleted->Invoke(MissionId());
    // 2. and 3.
    if (outcome && outcome->statusUpdates) {
        // Runs over all updates before locations are considered, so an unlocked mission wins even
        // when a location update stands ahead of it in the list.
        for (const auto& update : *outcome->statusUpdates)
            if (update && update->type == PveStatusUpdateType::MissionUnlocked) {
                auto location = _info->GetMissionLocation(update->pveMissionRef.Get());
                if (location && _navigateToMap)
                    _navigateToMap->Invoke(location);
                // Returns also when no location was found or no map callback is set; the update
                // alone decides.
                return;
            }
        for (const auto& update : *outcome->statusUpdates)
            if (update && update->type == PveStatusUpdateType::LocationUnlocked) {
                if (_navigateToMap)
                    _navigateToMap->Invoke(update->locationRef);
                return;
            }
    }
    // 4.
    UpdateActionName();
    // Relies on _cardsAnimationRunning being false by now. If it were still true, DoAction would
    // take its first branch and merely set the flag again.
    if (_terminateCardsAnimation->get_value())
        DoAction();
    // 5.
    if (_info->GetExclusions()->Has<Ex::UI_ClosePveAfterComplete>() &&
        std::fabs(missionProgress()->get_value()) < 1e-6f)
        Exit();
}

void PveViewModel::ShowRequirements() {
    // Met requirements make this a silent no-op, so the view can call it without asking first.
    if (!startRequirementsMet()->get_value())
        InvokeIf(_showRequirementDialog);
}

void PveViewModel::ClickShowPrizes() {
    _showSpecialPrizes->set_value(!_showSpecialPrizes->get_value());
}

void PveViewModel::Exit() {
    InvokeIf(_close);
}

void PveViewModel::ShowHelp() {
    // Both callbacks may be missing; the choice is made first and InvokeIf tests the one chosen.
    InvokeIf(_isSpecialMission->get_value() ? _showSpecialAssignmentHelp : _showFieldMissionHelp);
}

// The event needs the mission id and state, so it goes out first. The subscription is removed
// next, so that no state change arrives while the cards are being destroyed, and the base class is
// torn down last.
void PveViewModel::OnDestroyed() {
    VMRef keep(this);
    if (_gameEvents && _gameEvents->OnPvEMissionForfeit)
        Events::Raise(_gameEvents->OnPvEMissionForfeit, MissionId(),
                      _info->GetPveMissionState(MissionRef().Get()));
    // Must match the subscription made in New in method and target; a leftover one would call into
    // a destroyed model.
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&PveViewModel::HandleStateChanged>(keep));
#define VORN_PVE_CARD_DESTROY(Type_, Name_)                                                        \
    if (auto card = _##Name_->get_value())                                                         \
        card->Destroy();
    // Goes through the card list that created the holders; a holder without a card is skipped.
    VORN_PVEVIEWMODEL_CARDS(VORN_PVE_CARD_DESTROY)
#undef VORN_PVE_CARD_DESTROY
    IPveViewModel::OnDestroyed();
}

void RegisterPveViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<ButtonsMode>(image, kPveNamespace);
    ferrox::RegisterClass<IPveViewModel>(image, kPveNamespace);
    ferrox::RegisterClass<PveViewModel>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
