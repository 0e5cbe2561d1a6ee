/*
 * Supplies the values shown on mission step cards, read from the play rules, the mission's own
 * rules or a reference object handed to the card. A card's New stores what the readers depend on
 * and then attaches it to the play rules, whose state changes it follows until OnDestroyed. Cards
 * about one subject start empty and get it through a setter, which stores it and then signals the
 * change. Views use the cached getters, while the Read methods behind them call one another
 * directly. The field-of-view formula for the 3D camera also lives here.
 */
#include "UI/Screens/Pve/StepCards/StepCardViewModels.h"

#include "UI/Screens/Pve/PveDelegates.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Framework/Views/ColorValueEquality.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
using M::Enums::CoreStat;
using M::Enums::PveStatusUpdateType;
using M::Reference::Agents::AgentRef;
using M::Reference::Gear::GearRef;
using M::Reference::Items::RecombinatorRef;
using M::Rules::PlayRules;

ferrox::StringRef Empty() {
    return ferrox::NewString("");
}
// Lets readers return a text that is not null even when the reference data has none.
ferrox::StringRef OrEmpty(ferrox::StringRef text) {
    return text ? text : Empty();
}
OndraEngine::Color White() {
    return OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}
// A null map and a missing stat both give 0, so callers cannot tell them apart.
std::int32_t StatOf(M::Rules::StatMap stats, CoreStat stat) {
    std::int32_t value = 0;
    if (stats && stats->TryGetValue(stat, &value))
        return value;
    return 0;
}
} // namespace

// ---- the base of the cards that follow the rules

FERROX_DESCRIBE(PlayCardViewModel) {
    VORN_PLAYCARDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassAbstract);
}
PlayCardViewModel::PlayCardViewModel() = default;
PlayCardViewModel::~PlayCardViewModel() = default;

// Raises if the card has not been attached, so every reader that goes through here depends on
// Attach having succeeded.
PlayRules& PlayCardViewModel::Rules() const {
    if (!_playInfo)
        ferrox::RaiseNullReference();
    return *_playInfo;
}

// Takes a general object and checks its type at run time. Null and an object of another type end
// in the same argument error. Meant for one call per card: each call adds a handler, and
// OnDestroyed removes one.
void PlayCardViewModel::Attach(ferrox::Ref<System::Object> info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    _playInfo = PlayRulesRef(rules);
    _playInfo->add_OnSomeStateChanged(
        System::Action<>::Create<&PlayCardViewModel::HandleStateChanged>(
            ferrox::Ref<PlayCardViewModel>(this)));
}

void PlayCardViewModel::OnDestroyed() {
    // Holds the card until this method returns, even if removing the handler drops the last other
    // reference to it.
    ferrox::Ref<PlayCardViewModel> keep(this);
    // The delegate from Attach is not stored, so an equal one is built from the same card and
    // method to remove it. A card that was never attached skips this and still runs the base
    // teardown.
    if (_playInfo)
        _playInfo->remove_OnSomeStateChanged(
            System::Action<>::Create<&PlayCardViewModel::HandleStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// Defines a getter that wraps a reader in the view model's cache. The reader must be a member
// without arguments that returns exactly Type_. The macro is undefined again after the last card.
#define VORN_CARD_CACHED(Class_, Type_, Getter_, Reader_)                                          \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }

// ---- step card

FERROX_DESCRIBE(StepCardViewModel){VORN_STEPCARDVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} StepCardViewModel::StepCardViewModel() = default;
StepCardViewModel::~StepCardViewModel() = default;

ferrox::Ref<StepCardViewModel> StepCardViewModel::New(PveRulesRef pveInfo,
                                                      ferrox::Ref<System::Object> info) {
    // Checked once here, because the readers below use _pveInfo without a check of their own.
    if (!pveInfo)
        ferrox::corlib::ThrowArgumentNull("pveInfo");
    auto vm = ferrox::New<StepCardViewModel>();
    vm->_pveInfo = std::move(pveInfo);
    vm->Attach(std::move(info));
    return vm;
}

// One wounded update anywhere in the list is enough. A missing list counts as no wound, and null
// entries are skipped.
bool StepCardViewModel::IsAgentIncapacitated() {
    auto updates = _pveInfo->GetStatusUpdates();
    if (!updates)
        return false;
    for (const auto& update : *updates)
        if (update && update->type == PveStatusUpdateType::AgentWounded)
            return true;
    return false;
}

// A mission is special when its chanceGain is above zero; exactly 0 is an ordinary one. Without a
// state or a mission the answer is false.
bool StepCardViewModel::ReadIsSpecial() {
    auto state = _pveInfo->GetState();
    return state && state->missionRef && state->missionRef->chanceGain > 0.0f;
}

// Before there is an outcome this is false, the same as for an outcome without a special reward.
bool StepCardViewModel::ReadIsSpecialSuccess() {
    auto outcome = _pveInfo->GetLastOutcome();
    return outcome && outcome->specialReward;
}

// A wound takes precedence: the card reports no narrative then, even if a text exists. Otherwise
// null and empty text both count as none.
bool StepCardViewModel::ReadHasNarrative() {
    if (IsAgentIncapacitated())
        return false;
    ferrox::StringRef text = ReadNarrative();
    return text && text->GetLength() > 0;
}

ferrox::StringRef StepCardViewModel::ReadNarrative() {
    return _pveInfo->GetNarrative();
}

// A special mission takes its icon from the assignment update that matches the last outcome. With
// a chanceGain of 0.2 and no outcome yet, for instance, the update for false is asked for, and its
// icon is used or an empty text if there is none. An ordinary mission uses the icon that the
// mission's rules give.
ferrox::StringRef StepCardViewModel::ReadIconId() {
    if (ReadIsSpecial()) {
        auto update = Rules().GetSpecialAssignmentStatusUpdate(ReadIsSpecialSuccess());
        return update ? OrEmpty(update->icon) : Empty();
    }
    return _pveInfo->GetStatusIcon();
}

VORN_CARD_CACHED(StepCardViewModel, bool, isSpecial, ReadIsSpecial)
VORN_CARD_CACHED(StepCardViewModel, bool, isSpecialSuccess, ReadIsSpecialSuccess)
VORN_CARD_CACHED(StepCardViewModel, bool, hasNarrative, ReadHasNarrative)
VORN_CARD_CACHED(StepCardViewModel, bool, hasIncapacitated, IsAgentIncapacitated)
VORN_CARD_CACHED(StepCardViewModel, ferrox::StringRef, narrative, ReadNarrative)
VORN_CARD_CACHED(StepCardViewModel, ferrox::StringRef, iconId, ReadIconId)

// ---- choice card

FERROX_DESCRIBE(ChoiceCardViewModel) {
    VORN_CHOICECARDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetChoiceText);
}
ChoiceCardViewModel::ChoiceCardViewModel() = default;
ChoiceCardViewModel::~ChoiceCardViewModel() = default;

// Empty until SetChoiceText has been called, or after it was called with null.
ferrox::StringRef ChoiceCardViewModel::ReadChoiceText() {
    return OrEmpty(_choiceText);
}
// The same image for every choice; it does not depend on the text.
ferrox::StringRef ChoiceCardViewModel::ReadChoiceImage() {
    return ferrox::NewString("su_choice");
}
// Stores first and signals second, so whoever reads again on the signal gets the new text. The
// other setters in these cards keep the same order.
void ChoiceCardViewModel::SetChoiceText(ferrox::StringRef text) {
    _choiceText = std::move(text);
    SignalStuffThatChanged();
}
VORN_CARD_CACHED(ChoiceCardViewModel, ferrox::StringRef, choiceText, ReadChoiceText)
VORN_CARD_CACHED(ChoiceCardViewModel, ferrox::StringRef, choiceImage, ReadChoiceImage)

// ---- mission complete

FERROX_DESCRIBE(MissionCompleteCardViewModel){VORN_MISSIONCOMPLETECARDVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} MissionCompleteCardViewModel::MissionCompleteCardViewModel() = default;
MissionCompleteCardViewModel::~MissionCompleteCardViewModel() = default;

// The arguments come in the opposite order to StepCardViewModel::New: the general rules object
// first, the mission's rules second.
ferrox::Ref<MissionCompleteCardViewModel>
MissionCompleteCardViewModel::New(ferrox::Ref<System::Object> info, PveRulesRef pveInfo) {
    if (!pveInfo)
        ferrox::corlib::ThrowArgumentNull("pveInfo");
    auto vm = ferrox::New<MissionCompleteCardViewModel>();
    vm->_pveInfo = std::move(pveInfo);
    vm->Attach(std::move(info));
    return vm;
}

namespace {
// Gives the first matching update and ignores later ones, so gains are not added up: with two
// updates of 2 and 3 points the card shows 2. Returns null when the list is missing or has no
// match.
ferrox::Ref<M::Reference::Pve::PveStatusUpdate> FirstApAndIntel(M::Rules::PveRules& pve) {
    auto updates = pve.GetStatusUpdates();
    if (updates)
        for (const auto& update : *updates)
            if (update && update->type == PveStatusUpdateType::ApAndIntelGained)
                return update;
    return nullptr;
}
} // namespace

// Points and intel come from the same update. Each getter searches for it again, and without one
// both show 0.
std::int32_t MissionCompleteCardViewModel::GetAttributePointsGain() {
    auto update = FirstApAndIntel(*_pveInfo);
    return update ? update->attributePointGained : 0;
}
std::int32_t MissionCompleteCardViewModel::GetIntelGain() {
    auto update = FirstApAndIntel(*_pveInfo);
    return update ? update->intelGained : 0;
}
ferrox::StringRef MissionCompleteCardViewModel::ReadMissionName() {
    return OrEmpty(_pveInfo->GetMissionName());
}
// Needs both sources: the mission's rules say which mission is running, and the play rules find
// its location. A missing state or location gives an empty text.
ferrox::StringRef MissionCompleteCardViewModel::ReadLocationName() {
    auto state = _pveInfo->GetState();
    auto location = state ? Rules().GetMissionLocation(state->missionRef.Get()) : nullptr;
    return location ? OrEmpty(location->get_name()) : Empty();
}
bool MissionCompleteCardViewModel::ReadIsAllIntelGathered() {
    return _pveInfo->GetIntelLeft() == 0;
}
ferrox::StringRef MissionCompleteCardViewModel::ReadLocationIconId() {
    auto state = _pveInfo->GetState();
    return state && state->missionRef ? OrEmpty(state->missionRef->icon) : Empty();
}
VORN_CARD_CACHED(MissionCompleteCardViewModel, ferrox::StringRef, missionName, ReadMissionName)
VORN_CARD_CACHED(MissionCompleteCardViewModel, ferrox::StringRef, locationName, ReadLocationName)
VORN_CARD_CACHED(MissionCompleteCardViewModel, std::int32_t, attributPointsGain,
                 GetAttributePointsGain)
VORN_CARD_CACHED(MissionCompleteCardViewModel, std::int32_t, intelGain, GetIntelGain)
VORN_CARD_CACHED(MissionCompleteCardViewModel, bool, isAllIntelGathered, ReadIsAllIntelGathered)
VORN_CARD_CACHED(MissionCompleteCardViewModel, ferrox::StringRef, locationIconId,
                 ReadLocationIconId)

// ---- mission unlocked

FERROX_DESCRIBE(MissionUnlockedCardViewModel){VORN_MISSIONUNLOCKEDCARDVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} MissionUnlockedCardViewModel::MissionUnlockedCardViewModel() = default;
MissionUnlockedCardViewModel::~MissionUnlockedCardViewModel() = default;

// The card has no mission yet. Until SetMission is called its region, name and icon are all empty
// texts.
ferrox::Ref<MissionUnlockedCardViewModel>
MissionUnlockedCardViewModel::New(ferrox::Ref<System::Object> info) {
    auto vm = ferrox::New<MissionUnlockedCardViewModel>();
    vm->Attach(std::move(info));
    return vm;
}
void MissionUnlockedCardViewModel::SetMission(
    ferrox::Ref<M::Reference::Pve::PveMissionRef> mission) {
    _missionRef = std::move(mission);
    SignalStuffThatChanged();
}
// The mission does not name its region itself, so the name is taken from the location that the
// rules give for it.
ferrox::StringRef MissionUnlockedCardViewModel::ReadRegion() {
    auto location = _missionRef ? Rules().GetMissionLocation(_missionRef.Get()) : nullptr;
    return location ? OrEmpty(location->get_name()) : Empty();
}
ferrox::StringRef MissionUnlockedCardViewModel::ReadMissionName() {
    return _missionRef ? OrEmpty(_missionRef->get_name()) : Empty();
}
ferrox::StringRef MissionUnlockedCardViewModel::ReadIcon() {
    return _missionRef ? OrEmpty(_missionRef->icon) : Empty();
}
VORN_CARD_CACHED(MissionUnlockedCardViewModel, ferrox::StringRef, region, ReadRegion)
VORN_CARD_CACHED(MissionUnlockedCardViewModel, ferrox::StringRef, missionName, ReadMissionName)
VORN_CARD_CACHED(MissionUnlockedCardViewModel, ferrox::StringRef, icon, ReadIcon)

// ---- region unlocked

FERROX_DESCRIBE(RegionUnlockedCardViewModel){VORN_REGIONUNLOCKEDCARDVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} RegionUnlockedCardViewModel::RegionUnlockedCardViewModel() = default;
RegionUnlockedCardViewModel::~RegionUnlockedCardViewModel() = default;

ferrox::Ref<RegionUnlockedCardViewModel>
RegionUnlockedCardViewModel::New(ferrox::Ref<System::Object> info) {
    auto vm = ferrox::New<RegionUnlockedCardViewModel>();
    vm->Attach(std::move(info));
    return vm;
}
// Null is accepted and empties the card. The location is held directly, so neither reader has to
// go through the rules.
void RegionUnlockedCardViewModel::SetRegion(ferrox::Ref<M::Reference::World::LocationRef> l) {
    _locationRef = std::move(l);
    SignalStuffThatChanged();
}
ferrox::StringRef RegionUnlockedCardViewModel::ReadRegion() {
    return _locationRef ? OrEmpty(_locationRef->get_name()) : Empty();
}
ferrox::StringRef RegionUnlockedCardViewModel::ReadIcon() {
    return _locationRef ? OrEmpty(_locationRef->icon) : Empty();
}
VORN_CARD_CACHED(RegionUnlockedCardViewModel, ferrox::StringRef, region, ReadRegion)
VORN_CARD_CACHED(RegionUnlockedCardViewModel, ferrox::StringRef, icon, ReadIcon)

// ---- agent cards

FERROX_DESCRIBE(AgentCardViewModel) {
    VORN_AGENTCARDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassAbstract);
    // Recorded as virtual because a derived card replaces the tier.
    FERROX_METHOD(builder, ReadAgentTier, ferrox::kMethodVirtual);
}
AgentCardViewModel::AgentCardViewModel() = default;
AgentCardViewModel::~AgentCardViewModel() = default;

// Sets the colour delegate before attaching, because from then on a state change can reach the
// card and it should already be complete.
void AgentCardViewModel::Init(ferrox::Ref<System::Object> info, RarityToColorRef rarityToColor) {
    _rarityToColor = std::move(rarityToColor);
    Attach(std::move(info));
}

// An agent state wins over a bare reference. Name, icons, colour and faction all go through here,
// so they describe the same agent.
ferrox::Ref<AgentRef> AgentCardViewModel::Subject() {
    return _agentState ? _agentState->agentRef : _agentRef;
}
// The training level exists only in an agent state, so a card with just a reference gets 0 unless
// it overrides this.
std::int32_t AgentCardViewModel::ReadAgentTier() {
    return _agentState ? PlayRules::GetTrainingLevel(_agentState.Get()) : 0;
}
ferrox::StringRef AgentCardViewModel::ReadAgentName() {
    auto agent = Subject();
    return agent ? OrEmpty(agent->get_name()) : Empty();
}
// With a state, the stats come from the attached rules for that particular agent. With only a
// reference they come from a static function with fixed arguments, which needs no attached rules.
// A card with neither shows 0.
std::int32_t AgentCardViewModel::Stat(CoreStat stat) {
    if (_agentState)
        return StatOf(Rules().GetAgentStats(_agentState.Get()), stat);
    if (_agentRef)
        return StatOf(PlayRules::GetAgentStats(_agentRef.Get(), 1, 1), stat);
    return 0;
}
std::int32_t AgentCardViewModel::ReadOffense() {
    return Stat(CoreStat::Offense);
}
std::int32_t AgentCardViewModel::ReadDefense() {
    return Stat(CoreStat::Defense);
}
ferrox::StringRef AgentCardViewModel::ReadAgentIcon() {
    auto agent = Subject();
    return agent ? OrEmpty(agent->icon) : Empty();
}
ferrox::StringRef AgentCardViewModel::ReadAgentBackIcon() {
    auto agent = Subject();
    return agent ? OrEmpty(agent->backgroundImage) : Empty();
}
// White stands in when the agent or the colour delegate is missing, so the delegate is called only
// with a real rarity.
OndraEngine::Color AgentCardViewModel::ReadRarityColor() {
    auto agent = Subject();
    if (!agent || !_rarityToColor)
        return White();
    return _rarityToColor->Invoke(agent->rarity);
}
ferrox::StringRef AgentCardViewModel::ReadFactionIcon() {
    auto agent = Subject();
    return agent && agent->factionRef ? OrEmpty(agent->factionRef->smallIcon) : Empty();
}

Readable<std::int32_t> AgentCardViewModel::agentTier() {
    // Through the virtual reader: the gained card always shows tier 1.
    return Cache<std::int32_t>(System::Func<std::int32_t>::Bind(
        ferrox::Ref<AgentCardViewModel>(this),
        [](AgentCardViewModel* self) { return self->ReadAgentTier(); }));
}
VORN_CARD_CACHED(AgentCardViewModel, ferrox::StringRef, agentName, ReadAgentName)
VORN_CARD_CACHED(AgentCardViewModel, std::int32_t, offense, ReadOffense)
VORN_CARD_CACHED(AgentCardViewModel, std::int32_t, defense, ReadDefense)
VORN_CARD_CACHED(AgentCardViewModel, ferrox::StringRef, agentIcon, ReadAgentIcon)
VORN_CARD_CACHED(AgentCardViewModel, ferrox::StringRef, agentBackIcon, ReadAgentBackIcon)
VORN_CARD_CACHED(AgentCardViewModel, OndraEngine::Color, rarityColor, ReadRarityColor)
VORN_CARD_CACHED(AgentCardViewModel, ferrox::StringRef, factionIcon, ReadFactionIcon)

FERROX_DESCRIBE(AgentWoundedCardViewModel) {}
ferrox::Ref<AgentWoundedCardViewModel>
AgentWoundedCardViewModel::New(ferrox::Ref<System::Object> info, AgentStateRef agentState,
                               RarityToColorRef rarityToColor) {
    // The agent state is stored before Init attaches the card, so its first notification already
    // finds the agent.
    auto vm = ferrox::New<AgentWoundedCardViewModel>();
    vm->_agentState = std::move(agentState);
    vm->Init(std::move(info), std::move(rarityToColor));
    return vm;
}
// Asks the rules anew on each call, so the result is the time left at that moment. Without an
// agent state it is zero.
System::TimeSpan AgentWoundedCardViewModel::ReadTimeRemaining() {
    if (!_agentState)
        return System::TimeSpan::FromSeconds(0);
    return System::TimeSpan::FromSeconds(
        Rules().GetIncapacitationActivityRemainingSeconds(_agentState.Get()));
}
Readable<System::TimeSpan> AgentWoundedCardViewModel::timeRemaining() {
    auto reader =
        System::Func<System::TimeSpan>::Create<&AgentWoundedCardViewModel::ReadTimeRemaining>(
            ferrox::Ref<AgentWoundedCardViewModel>(this));
    // The remaining time shrinks without any state change that would signal it. With a timer the
    // value is therefore cached as volatile under a condition that is always true; without one the
    // ordinary cache has to do.
    if (!timer())
        return Cache<System::TimeSpan>(reader);
    return CacheVolatile<System::TimeSpan>(System::Func<bool>::Static([] { return true; }), reader);
}

FERROX_DESCRIBE(AgentGainedCardViewModel) {
    FERROX_METHOD(builder, SetAgent);
}
ferrox::Ref<AgentGainedCardViewModel>
AgentGainedCardViewModel::New(ferrox::Ref<System::Object> info, RarityToColorRef rarityToColor) {
    auto vm = ferrox::New<AgentGainedCardViewModel>();
    vm->Init(std::move(info), std::move(rarityToColor));
    return vm;
}
// Sets only the reference and no agent state, so the stats come from the static path in Stat.
void AgentGainedCardViewModel::SetAgent(ferrox::Ref<AgentRef> agent) {
    _agentRef = std::move(agent);
    SignalStuffThatChanged();
}
// The base reader would give 0 here, since this card's setter supplies no agent state.
std::int32_t AgentGainedCardViewModel::ReadAgentTier() {
    return 1;
}

FERROX_DESCRIBE(AgentUnlockedCardViewModel) {}
// The new card has no agent yet. Until it has one, its texts are empty, its tier and stats are 0
// and its colour is white.
ferrox::Ref<AgentUnlockedCardViewModel>
AgentUnlockedCardViewModel::New(ferrox::Ref<System::Object> info, RarityToColorRef rarityToColor) {
    auto vm = ferrox::New<AgentUnlockedCardViewModel>();
    vm->Init(std::move(info), std::move(rarityToColor));
    return vm;
}

FERROX_DESCRIBE(AgentLevelUpCardViewModel) {
    FERROX_METHOD(builder, SetAgent);
}
ferrox::Ref<AgentLevelUpCardViewModel>
AgentLevelUpCardViewModel::New(ferrox::Ref<System::Object> info, RarityToColorRef rarityToColor) {
    auto vm = ferrox::New<AgentLevelUpCardViewModel>();
    vm->Init(std::move(info), std::move(rarityToColor));
    return vm;
}
// Looks the agent up by number in the attached rules and keeps the state it finds. If none is
// found, the levels read 0.
void AgentLevelUpCardViewModel::SetAgent(std::int32_t passport) {
    _agentState = Rules().GetAgentState(passport);
    SignalStuffThatChanged();
}
std::int32_t AgentLevelUpCardViewModel::ReadNewLevel() {
    return _agentState ? _agentState->xpLevel : 0;
}
// The limit belongs to the agent's current training level, so it has to be computed from the state
// and the reference together. Lacking either, it is 0.
std::int32_t AgentLevelUpCardViewModel::ReadMaxLevel() {
    if (!_agentState || !_agentState->agentRef)
        return 0;
    return PlayRules::GetAgentMaxXpLevel(_agentState->agentRef.Get(),
                                         PlayRules::GetTrainingLevel(_agentState.Get()));
}
VORN_CARD_CACHED(AgentLevelUpCardViewModel, std::int32_t, newLevel, ReadNewLevel)
VORN_CARD_CACHED(AgentLevelUpCardViewModel, std::int32_t, maxLevel, ReadMaxLevel)

// ---- item gained

FERROX_DESCRIBE(ItemGainedCardViewModel) {
    VORN_ITEMGAINEDCARDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetItem);
}
ItemGainedCardViewModel::ItemGainedCardViewModel() = default;
ItemGainedCardViewModel::~ItemGainedCardViewModel() = default;

// The item arrives later through SetItem; before that the name and icon are empty and both stats
// are -1.
ferrox::Ref<ItemGainedCardViewModel> ItemGainedCardViewModel::New(ferrox::Ref<System::Object> info,
                                                                  RarityToColorRef rarityToColor) {
    auto vm = ferrox::New<ItemGainedCardViewModel>();
    vm->_rarityToColor = std::move(rarityToColor);
    vm->Attach(std::move(info));
    return vm;
}
void ItemGainedCardViewModel::SetItem(ferrox::Ref<M::Reference::Items::ItemRef> item) {
    _itemRef = std::move(item);
    SignalStuffThatChanged();
}
ferrox::StringRef ItemGainedCardViewModel::ReadItemName() {
    return _itemRef ? OrEmpty(_itemRef->get_name()) : Empty();
}
// Only gear and recombinators get an icon; other items, and no item at all, give an empty text. An
// icon named "vest" becomes "Gear/vest". The prefix is added even when the icon is missing, so the
// result is then just "Gear/".
ferrox::StringRef ItemGainedCardViewModel::ReadIcon() {
    if (!dynamic_cast<GearRef*>(_itemRef.Get()) && !dynamic_cast<RecombinatorRef*>(_itemRef.Get()))
        return Empty();
    return System::Strings::Concat(ferrox::NewString("Gear/").Get(), OrEmpty(_itemRef->icon).Get());
}
// -1 means the item is not gear and has no such stat, which keeps it apart from gear whose boost
// is 0. ReadDefense follows the same rule.
std::int32_t ItemGainedCardViewModel::ReadOffense() {
    auto* gear = dynamic_cast<GearRef*>(_itemRef.Get());
    return gear ? gear->statBoostAttack : -1;
}
std::int32_t ItemGainedCardViewModel::ReadDefense() {
    auto* gear = dynamic_cast<GearRef*>(_itemRef.Get());
    return gear ? gear->statBoostDefence : -1;
}
// Only gear is coloured by rarity, so a recombinator stays white even though it has an icon.
OndraEngine::Color ItemGainedCardViewModel::ReadRarityColor() {
    auto* gear = dynamic_cast<GearRef*>(_itemRef.Get());
    if (!gear || !_rarityToColor)
        return White();
    return _rarityToColor->Invoke(gear->rarity);
}
VORN_CARD_CACHED(ItemGainedCardViewModel, ferrox::StringRef, itemName, ReadItemName)
VORN_CARD_CACHED(ItemGainedCardViewModel, ferrox::StringRef, icon, ReadIcon)
VORN_CARD_CACHED(ItemGainedCardViewModel, std::int32_t, offense, ReadOffense)
VORN_CARD_CACHED(ItemGainedCardViewModel, std::int32_t, defense, ReadDefense)
VORN_CARD_CACHED(ItemGainedCardViewModel, OndraEngine::Color, rarityColor, ReadRarityColor)

#undef VORN_CARD_CACHED

float FixedWidthFov(float width, float distance, float screenWidth, float screenHeight) {
    // A screen height of zero would divide by zero, so the screen is then taken as square.
    const float aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f;
    // Width / aspect is the height of the strip that fills the screen. Half of it against the
    // distance gives half the angle, which is doubled and turned from radians into degrees. For
    // width 1280 at distance 2000 on 1920 x 1080, the height is 720 and the result about 20.4
    // degrees; on a 4:3 screen the height is 960 and the result about 27.
    return 2.0f * std::atan2(width / aspect * 0.5f, distance) * 57.29578f;
}

void RegisterStepCardClasses(ferrox::Image& image) {
    // The two abstract bases are registered as well, each ahead of the cards built on it. A new
    // card class needs its own line here.
    ferrox::RegisterClass<PlayCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<StepCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<ChoiceCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<MissionCompleteCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<MissionUnlockedCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<RegionUnlockedCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentWoundedCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentGainedCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentUnlockedCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<AgentLevelUpCardViewModel>(image, kStepCardsNamespace);
    ferrox::RegisterClass<ItemGainedCardViewModel>(image, kStepCardsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards
