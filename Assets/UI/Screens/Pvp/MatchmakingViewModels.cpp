/*
 * Supplies the values and commands of the matchmaking screen, of each opponent on offer and of
 * each influence rank. The screen's view model asks for opponents while it is being made, holds a
 * screen block until that request ends, and builds its lists from the player's state through the
 * two injected factories. All three view models subscribe HandleChanged to the rules' state event
 * in New and take it off in OnDestroyed, so an instance has to be destroyed to leave the event.
 * Values come from readers that ask the rules when they run.
 */
#include "UI/Screens/Pvp/MatchmakingViewModels.h"

#include "ClientKit/Operations/IOperation.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <limits>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
namespace Ops = ClientKit::Operations;
using M::Enums::CoreStat;
using M::Reference::Pvp::InfluenceRankRef;
using M::Rules::PlayRules;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using OpponentList = System::Collections::Generic::List<PvpOpponentRef>;
using RankList = System::Collections::Generic::List<InfluenceRankRefRef>;
using ItemRef = ferrox::Ref<PvpOpponentItemViewModel>;
using RankItemRef = ferrox::Ref<PvpRankItemViewModel>;
using ScreenRef = ferrox::Ref<MatchmakingViewModel>;

VORN_DESCRIBE_SHELL_DELEGATE(PvpOpponentItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MatchmakingRankFactory)

namespace {

// Raises a null reference for null or for an object of another type. The New methods test the same
// cast first, so the readers can use the result directly.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// True when at least one disabling exclusion names this element; without one the element stays
// enabled.
bool Disabled(PlayRules& rules, UIElement element) {
    return rules.GetExclusions()->Has<Ex::UI_DisableElement>(
        [element](const Ex::UI_DisableElement& e) { return e.element == element; });
}

// Looks at hiding exclusions only, so an element that is disabled but not hidden is still visible.
bool Hidden(PlayRules& rules, UIElement element) {
    return rules.GetExclusions()->Has<Ex::UI_HideElement>(
        [element](const Ex::UI_HideElement& e) { return e.element == element; });
}

// A missing rank gives a null string, so callers can pass on a lookup that found nothing.
ferrox::StringRef IconOf(const InfluenceRankRefRef& rank) {
    return rank ? rank->icon : ferrox::StringRef();
}

// Used as the remover of both collections. An item subscribed itself to the rules when it was
// made, so dropping it from the list without destroying it would leave its handler there.
template <class VM> void DestroyViewModel(VM vm) {
    if (vm)
        vm->Destroy();
}

// Null matches nothing here, not even another null.
bool SameOpponent(PvpOpponentRef a, PvpOpponentRef b) {
    // The same offer is the same state object: a fresh request gives new items.
    return a && b && a->state.Get() == b->state.Get();
}

// Ranks are compared by identity, so two separate objects with equal contents count as different
// ranks.
bool SameRank(InfluenceRankRefRef a, InfluenceRankRefRef b) {
    return a.Get() == b.Get();
}

} // namespace

// Finds the rank for a rating that may be wider than the 32 bits the rules' lookup takes. A rating
// in range goes to that lookup; one outside it gets the highest or the lowest rank instead. For
// example, 3000000000 is above 2147483647 and yields the rank with the greatest number. The result
// is null when there are no ranks, so callers must allow for that.
InfluenceRankRefRef RankOfRating(ferrox::Ref<System::Object> playInfo, std::int64_t rating) {
    PlayRules& rules = Rules(playInfo);
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t bottom = std::numeric_limits<std::int32_t>::min();
    // The test comes before the cast: a narrowed 3000000000 would not keep its value and would ask
    // for the wrong rank.
    if (rating >= bottom && rating <= top)
        return rules.GetInfluenceRankByRank(static_cast<std::int32_t>(rating));
    InfluenceRankRefRef chosen;
    const auto ranks = rules.GetInfluenceRanks();
    if (!ranks)
        return chosen;
    for (const auto& rank : *ranks) {
        if (!rank)
            continue;
        // The first rank seen is taken as a start, then replaced by a higher one for a rating
        // above the range or a lower one for a rating below it. Of equal ranks the first stays.
        if (!chosen || (rating > top ? rank->rank > chosen->rank : rank->rank < chosen->rank))
            chosen = rank;
    }
    return chosen;
}

FERROX_DESCRIBE(IPvpOpponentItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IPvpRankItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IMatchmakingViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// ---- one opponent

FERROX_DESCRIBE(PvpOpponentItemViewModel) {
    VORN_PVPOPPONENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, StartSolo);
    FERROX_METHOD(builder, StartSocial);
    FERROX_METHOD(builder, SetIndex);
}

// Checks everything before the object is made, so a failed call leaves no subscription behind. The
// opponent's state is required too, because the readers use it without a test.
ItemRef PvpOpponentItemViewModel::New(ferrox::Ref<System::Object> playInfo, PvpOpponentRef opponent,
                                      ferrox::Ref<System::Action<>> startSolo,
                                      ferrox::Ref<System::Action<>> startSocial,
                                      ferrox::Ref<System::Object> refillEnergy) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!opponent || !opponent->state)
        ferrox::corlib::ThrowArgumentNull("opponent");
    if (!startSolo)
        ferrox::corlib::ThrowArgumentNull("startSolo");
    if (!startSocial)
        ferrox::corlib::ThrowArgumentNull("startSocial");
    if (!dynamic_cast<UIIoC::Game::Common::ShowRefillPvpEnergy*>(refillEnergy.Get()))
        ferrox::corlib::ThrowArgumentNull("refillEnergy");
    ItemRef vm = ferrox::New<PvpOpponentItemViewModel>();
    vm->_info = std::move(playInfo);
    vm->_opponent = std::move(opponent);
    vm->_startSolo = std::move(startSolo);
    vm->_startSocial = std::move(startSocial);
    vm->_refillEnergy = std::move(refillEnergy);
    // Comes after the fields are set, so a change that arrives at once finds a complete object.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&PvpOpponentItemViewModel::HandleChanged>(vm));
    return vm;
}

void PvpOpponentItemViewModel::OnDestroyed() {
    // Holds a reference for the length of the call, since the removal below may drop the one kept
    // by the event. The handler is built from the same method and target as in New, to match the
    // one subscribed there.
    ItemRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&PvpOpponentItemViewModel::HandleChanged>(keep));
    IPvpOpponentItemViewModel::OnDestroyed();
}

// Each getter binds its reader to this item and leaves the keeping of the value to Cache.
#define VORN_OPPONENT_CACHED(Type_, Getter_, Reader_)                                              \
    Readable<Type_> PvpOpponentItemViewModel::Getter_() {                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&PvpOpponentItemViewModel::Reader_>(ItemRef(this)));       \
    }
VORN_OPPONENT_CACHED(ferrox::StringRef, name, ReadName)
VORN_OPPONENT_CACHED(ferrox::StringRef, photo, ReadPhoto)
VORN_OPPONENT_CACHED(ferrox::StringRef, photoBackground, ReadPhotoBackground)
VORN_OPPONENT_CACHED(ferrox::StringRef, classIcon, ReadClassIcon)
VORN_OPPONENT_CACHED(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_OPPONENT_CACHED(std::int32_t, level, ReadLevel)
VORN_OPPONENT_CACHED(std::int32_t, allies, ReadAllies)
VORN_OPPONENT_CACHED(bool, isInAlliance, ReadInAlliance)
VORN_OPPONENT_CACHED(ferrox::StringRef, rankIcon, ReadRankIcon)
VORN_OPPONENT_CACHED(std::int32_t, index, ReadIndex)
VORN_OPPONENT_CACHED(bool, isDuelButtonEnabled, ReadDuelEnabled)
VORN_OPPONENT_CACHED(bool, isSocialButtonEnabled, ReadSocialEnabled)
#undef VORN_OPPONENT_CACHED

ferrox::StringRef PvpOpponentItemViewModel::ReadName() {
    return _opponent->state->nickname;
}

namespace {
// Looks up the leader by the id in the offer. An unset id or missing reference data gives null,
// and both photo readers turn that into a null string.
ferrox::Ref<M::Reference::Agents::AgentRef> LeaderOf(PlayRules& rules,
                                                     const PvpOpponentRef& opponent) {
    if (!opponent->teamLeaderRefId || !rules.GetReference())
        return nullptr;
    return rules.GetReference()->Get<M::Reference::Agents::AgentRef>(opponent->teamLeaderRefId);
}
} // namespace

ferrox::StringRef PvpOpponentItemViewModel::ReadPhoto() {
    auto leader = LeaderOf(Rules(_info), _opponent);
    return leader ? leader->icon : ferrox::StringRef();
}

ferrox::StringRef PvpOpponentItemViewModel::ReadPhotoBackground() {
    auto leader = LeaderOf(Rules(_info), _opponent);
    return leader ? leader->backgroundImage : ferrox::StringRef();
}

// Follows the same pattern as LeaderOf, with the player class as the key: any missing link in the
// chain ends in a null string.
ferrox::StringRef PvpOpponentItemViewModel::ReadClassIcon() {
    PlayRules& rules = Rules(_info);
    if (!_opponent->activePlayerClass || !rules.GetReference())
        return nullptr;
    auto playerClass = rules.GetReference()->Get<M::Reference::PlayerClasses::PlayerClassRef>(
        _opponent->activePlayerClass);
    return playerClass ? playerClass->icon : ferrox::StringRef();
}

std::int32_t PvpOpponentItemViewModel::ReadTrainingLevel() {
    return _opponent->teamLeaderLevel;
}

std::int32_t PvpOpponentItemViewModel::ReadLevel() {
    return _opponent->state->playerLevel;
}

// One member is left out of the count, so a membersCount of 5 shows 4.
std::int32_t PvpOpponentItemViewModel::ReadAllies() {
    return _opponent->state->membersCount - 1;
}

// Membership is told by the alliance string alone: null and empty both mean none.
bool PvpOpponentItemViewModel::ReadInAlliance() {
    const ferrox::StringRef& alliance = _opponent->state->alliance;
    return alliance && alliance->GetLength() > 0;
}

// The rating is turned into a rank first, which also covers ratings beyond the 32-bit range; no
// rank found means no icon.
ferrox::StringRef PvpOpponentItemViewModel::ReadRankIcon() {
    return IconOf(RankOfRating(_info, _opponent->state->rating));
}

// The general switch is tested first and turns the button off for all items. Under
// UI_EnableOnlyOneDuelButton only the item with index 0 keeps it: index 0 reads true, index 1
// reads false. The result therefore depends on _index being set for the item's place in the list.
bool PvpOpponentItemViewModel::ReadDuelEnabled() {
    PlayRules& rules = Rules(_info);
    if (Disabled(rules, UIElement::PvpOpponentListButtons))
        return false;
    if (!rules.GetExclusions()->Has<Ex::UI_EnableOnlyOneDuelButton>())
        return true;
    return _index == 0;
}

// Under UI_EnableOnlyOneDuelButton no social button is enabled, not even on the first item, so the
// solo button of index 0 is the one left.
bool PvpOpponentItemViewModel::ReadSocialEnabled() {
    PlayRules& rules = Rules(_info);
    if (Disabled(rules, UIElement::PvpOpponentListButtons))
        return false;
    return !rules.GetExclusions()->Has<Ex::UI_EnableOnlyOneDuelButton>();
}

// Gate for both kinds of duel. Having exactly MIN_STEP_ENERGY is enough; with less, the refill
// command is invoked and false tells the caller not to start. Nothing is spent here and the duel
// does not resume after a refill: the player has to press again.
bool PvpOpponentItemViewModel::CheckEnergy() {
    if (Rules(_info).GetEffectiveCoreCurStat(CoreStat::EPvP) >= MIN_STEP_ENERGY)
        return true;
    // New has already checked the type of _refillEnergy, so the cast to a reference holds.
    dynamic_cast<UIIoC::Game::Common::ShowRefillPvpEnergy&>(*_refillEnergy).Invoke();
    return false;
}

void PvpOpponentItemViewModel::StartSolo() {
    if (CheckEnergy())
        _startSolo->Invoke();
}

void PvpOpponentItemViewModel::StartSocial() {
    if (CheckEnergy())
        _startSocial->Invoke();
}

// ---- one influence rank

FERROX_DESCRIBE(PvpRankItemViewModel){VORN_PVPRANKITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// The rank must not be null: the readers below use it without a test.
RankItemRef PvpRankItemViewModel::New(ferrox::Ref<System::Object> playInfo,
                                      InfluenceRankRefRef rank) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!rank)
        ferrox::corlib::ThrowArgumentNull("rank");
    RankItemRef vm = ferrox::New<PvpRankItemViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_rank = std::move(rank);
    Rules(vm->_playInfo)
        .add_OnSomeStateChanged(System::Action<>::Create<&PvpRankItemViewModel::HandleChanged>(vm));
    return vm;
}

// Mirrors the subscription in New; the local reference keeps the item alive until the base has
// finished.
void PvpRankItemViewModel::OnDestroyed() {
    RankItemRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&PvpRankItemViewModel::HandleChanged>(keep));
    IPvpRankItemViewModel::OnDestroyed();
}

#define VORN_RANK_CACHED(Type_, Getter_, Reader_)                                                  \
    Readable<Type_> PvpRankItemViewModel::Getter_() {                                              \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&PvpRankItemViewModel::Reader_>(RankItemRef(this)));       \
    }
VORN_RANK_CACHED(State, state, ReadState)
VORN_RANK_CACHED(ferrox::StringRef, battleRankIcon, ReadIcon)
VORN_RANK_CACHED(std::int32_t, influence, ReadInfluence)
VORN_RANK_CACHED(bool, hasReward, ReadHasReward)
VORN_RANK_CACHED(std::int32_t, numerOfItems, ReadNumberOfItems)
VORN_RANK_CACHED(ferrox::StringRef, itemName, ReadItemName)
VORN_RANK_CACHED(Rarity, itemRarity, ReadItemRarity)
#undef VORN_RANK_CACHED

namespace {
// Gives the first gear of the rank's reward and is the one test for whether the reward is gear at
// all. Ranks below 1, a missing reward and an absent or empty gear list give null. The count, the
// name and the rarity all go by this answer, so they agree on which reward they describe.
ferrox::Ref<M::Reference::Gear::GearRef> FirstGear(const InfluenceRankRefRef& rank) {
    if (rank->rank < 1 || !rank->reward || !rank->reward->rewardGears ||
        rank->reward->rewardGears->Count() == 0)
        return nullptr;
    return rank->reward->rewardGears->get_Item(0);
}
} // namespace

// Compares the player's rank number with this one. With an own rank of 4, rank 5 is NotAchieved,
// rank 3 is Achieved and rank 4 is Current.
State PvpRankItemViewModel::ReadState() {
    const std::int32_t own = Rules(_playInfo).GetCurrentInfluenceRank();
    if (own < _rank->rank)
        return State::NotAchieved;
    if (own > _rank->rank)
        return State::Achieved;
    return State::Current;
}

ferrox::StringRef PvpRankItemViewModel::ReadIcon() {
    return _rank->icon;
}

std::int32_t PvpRankItemViewModel::ReadInfluence() {
    return _rank->influence;
}

// Goes by the rank number alone, with the same limit as FirstGear: rank 0 has no reward, rank 1
// and up have one.
bool PvpRankItemViewModel::ReadHasReward() {
    return _rank->rank > 0;
}

// The number means gears or attribute points, depending on the reward. Three gears give 3; without
// gear a rewardAP of 2 gives 2. Rank 0 or a missing reward gives 0.
std::int32_t PvpRankItemViewModel::ReadNumberOfItems() {
    if (_rank->rank < 1)
        return 0;
    // A gear was found, so the reward and its list are known to exist and can be counted without
    // further tests.
    if (FirstGear(_rank))
        return _rank->reward->rewardGears->Count();
    return _rank->reward ? _rank->reward->rewardAP : 0;
}

ferrox::StringRef PvpRankItemViewModel::ReadItemName() {
    auto gear = FirstGear(_rank);
    // Not a localized text.
    return gear ? gear->get_name() : ferrox::NewString("Attribute Points");
}

// Attribute points have no rarity of their own and are shown as Common.
Rarity PvpRankItemViewModel::ReadItemRarity() {
    auto gear = FirstGear(_rank);
    return gear ? gear->rarity : Rarity::Common;
}

// ---- the screen

FERROX_DESCRIBE(MatchmakingViewModel) {
    VORN_MATCHMAKINGVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowHelp);
}

// Makes the screen's view model and starts its work at once. The order is: check the arguments,
// fill the fields, block the screen, send the request, watch it, subscribe to state changes, run
// the tutorial's hook, start the music, and last show a message that was held back. The audio
// manager, the game events and the message command may be null; the other references raise when
// they are missing.
ScreenRef MatchmakingViewModel::New(
    ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders,
    ferrox::Ref<System::Object> audioManager,
    ferrox::Ref<PvpOpponentItemViewModelFactory> opponentItemFactory,
    ferrox::Ref<MatchmakingRankFactory> rankItemFactory,
    ferrox::Ref<UIIoC::Game::Common::EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Object> gameEvents, ferrox::Ref<System::Action<>> showHelp,
    ferrox::Ref<UIIoC::Game::Common::MessageDialogCommand> showMessage, bool offline) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    auto* facade = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get());
    if (!facade)
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!opponentItemFactory)
        ferrox::corlib::ThrowArgumentNull("opponentItemFactory");
    if (!rankItemFactory)
        ferrox::corlib::ThrowArgumentNull("rankItemFactory");
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    if (!showHelp)
        ferrox::corlib::ThrowArgumentNull("showHelp");
    ScreenRef vm = ferrox::New<MatchmakingViewModel>();
    // The opponents tab is the one shown first.
    vm->_dialogState = UIIoC::Common::ViewModels::ValueHolder<Tab>::New(Tab::Opponents);
    vm->_info = std::move(playInfo);
    vm->_orders = std::move(orders);
    vm->_opponentItemFactory = std::move(opponentItemFactory);
    vm->_rankItemFactory = std::move(rankItemFactory);
    vm->_showHelp = std::move(showHelp);
    vm->_showMessage = std::move(showMessage);
    vm->_offline = offline;
    // Set before the request is sent, because the answer may arrive inside FindPvpOpponents.
    vm->_opening = true;
    PlayRules& rules = Rules(vm->_info);

    // The screen waits for fresh opponents. The block is the view model's own: it ends when the
    // request's operation ends, also when the reply never comes (the facade then calls nothing).
    vm->m_Block = UIIoC::Game::Common::ScreenBlock::Take(std::move(enableScreen));
    // Both the events object and its handler are optional, so without either the screen opens all
    // the same.
    if (auto* events = dynamic_cast<Services::Analytics::GameEvents*>(gameEvents.Get()))
        if (events->OnFeatureStarted)
            events->OnFeatureStarted->Invoke(Services::Analytics::GameFeature::SinglePVP);
    auto found = Tarnwick::Game::Play::PvpOpponentsFound::Bind(
        vm,
        [](MatchmakingViewModel* self, Tarnwick::Game::Play::PlayOrdersTypes::OpponentList found) {
            // The opponents are read from the player's state, where the facade stored them.
            self->EndRequest();
            // A null list counts as 0 opponents.
            self->OpponentsFound(found ? found->Count() : 0);
        });
    // If the answer comes inside this call, _request is still null while EndRequest runs. That
    // call then only releases the block, and the checks below deal with the operation afterwards.
    vm->_request = facade->FindPvpOpponents(rules.GetMaxPvpOpponents(), found);
    if (auto* operation = dynamic_cast<Ops::IOperation*>(vm->_request.Get())) {
        // The operation may have ended before there was a chance to watch it, in which case no
        // status change would come to release the block.
        if (operation->Status() == Ops::OperationStatus::Finalized) {
            vm->EndRequest();
        } else if (vm->m_Block.IsHeld()) {
            // Only needed while the block is held: an answer that has already come has released
            // it, and there is nothing left to wait for.
            auto watch = Ops::StatusChangedHandler::Bind(
                vm, [](MatchmakingViewModel* self, Ops::OperationStatus status) {
                    if (status == Ops::OperationStatus::Finalized)
                        self->EndRequest();
                });
            vm->_requestWatch = watch;
            operation->add_OnStatusChanged(watch);
        }
    } else if (!vm->_request) {
        // Nothing to wait for.
        vm->EndRequest();
    }

    // Subscribed after the request is sent, so the view model's handler is not on the event during
    // that call.
    rules.add_OnSomeStateChanged(
        System::Action<>::Create<&MatchmakingViewModel::HandleChanged>(vm));
    // Takes the exclusion meant for this screen, if there is one, and tells it that the screen now
    // exists.
    ferrox::Ref<Ex::UI_OnScreenCreated> created =
        rules.GetExclusions()->Get<Ex::UI_OnScreenCreated>(
            [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::PvpMain; });
    if (created && created->onCreated)
        created->onCreated->Invoke(UIScreen::PvpMain);
    vm->_audioManager = std::move(audioManager);
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("Gameplay_PVP"));
    // From here on an answer without opponents shows its message at once; one that came earlier is
    // caught up on below.
    vm->_opening = false;
    if (vm->_networkNeeded)
        vm->SayNetworkNeeded();
    return vm;
}

// Ends the waiting, whoever notices first: the reply, the status watch, New or OnDestroyed. It may
// run more than once for a request. The first run with a watch takes it off the operation and
// clears it, so later runs find none to remove, and the block is released in every case.
void MatchmakingViewModel::EndRequest() {
    if (auto* operation = dynamic_cast<Ops::IOperation*>(_request.Get()))
        if (auto watch = ferrox::Ref<Ops::StatusChangedHandler>(
                dynamic_cast<Ops::StatusChangedHandler*>(_requestWatch.Get())))
            operation->remove_OnStatusChanged(watch);
    _requestWatch = nullptr;
    m_Block.Release();
}

// Matters only offline with nothing found. Offline with 0 opponents leads to the message; offline
// with 3, or online with 0, does nothing here.
void MatchmakingViewModel::OpponentsFound(std::int32_t count) {
    if (!_offline || count > 0)
        return;
    // An answer inside the screen's making waits for its end, so the message opens over what the
    // opening opened (the tutorial's nickname dialog).
    if (_opening) {
        _networkNeeded = true;
        return;
    }
    SayNetworkNeeded();
}

// Clears the mark first, so a held-back message is shown once. Without a message command nothing
// is shown. The dialog gets an action that does nothing, as there is no follow-up to run.
void MatchmakingViewModel::SayNetworkNeeded() {
    _networkNeeded = false;
    // The list stays empty: the player reads why, as offline chat and alliances say it.
    if (ferrox::Ref<UIIoC::Game::Common::MessageDialogCommand> show = _showMessage)
        show->Invoke(Localization::Strings::GetString("IDS_TITLE_ATTENTION"),
                     Localization::Strings::GetString("IDS_NETWORK_NEEDED"),
                     System::Action<>::Static([] {}));
}

// Takes the view model off the rules before it gives up the request, then lets the base finish.
// The local reference keeps the object alive through all of it.
void MatchmakingViewModel::OnDestroyed() {
    ScreenRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&MatchmakingViewModel::HandleChanged>(keep));
    // A screen left while it waits gives its block back.
    EndRequest();
    IMatchmakingViewModel::OnDestroyed();
}

// Reading the tab can change it: while the influence tab is locked, each call puts the holder back
// to Opponents before returning it. The caller gets the shared holder, so a value set on it is the
// screen's own state.
ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<Tab>> MatchmakingViewModel::tab() {
    if (isInfluenceTabLocked()->get_value())
        _dialogState->set_value(Tab::Opponents);
    return _dialogState;
}

// Same scheme as the items' getters, bound to the screen's view model.
#define VORN_MATCHMAKING_CACHED(Type_, Getter_, Reader_)                                           \
    Readable<Type_> MatchmakingViewModel::Getter_() {                                              \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&MatchmakingViewModel::Reader_>(ScreenRef(this)));         \
    }
VORN_MATCHMAKING_CACHED(ferrox::StringRef, rankIcon, ReadRankIcon)
VORN_MATCHMAKING_CACHED(std::int32_t, influence, ReadInfluence)
VORN_MATCHMAKING_CACHED(std::int32_t, influenceMax, ReadInfluenceMax)
VORN_MATCHMAKING_CACHED(std::int32_t, wins, ReadWins)
VORN_MATCHMAKING_CACHED(std::int32_t, losses, ReadLosses)
VORN_MATCHMAKING_CACHED(bool, isScrollEnabled, ReadScrollEnabled)
VORN_MATCHMAKING_CACHED(bool, isHelpButtonVisible, ReadHelpVisible)
VORN_MATCHMAKING_CACHED(bool, isInfluenceTabLocked, ReadInfluenceLocked)
VORN_MATCHMAKING_CACHED(std::int32_t, timesBeingFinishingMoveVictim, ReadVictim)
VORN_MATCHMAKING_CACHED(std::int32_t, finishingMovesPerformed, ReadPerformed)
#undef VORN_MATCHMAKING_CACHED

ferrox::StringRef MatchmakingViewModel::ReadRankIcon() {
    return IconOf(Rules(_info).GetCurrentInfluenceRankRef());
}

std::int32_t MatchmakingViewModel::ReadInfluence() {
    return Rules(_info).GetEffectiveCoreCurStat(CoreStat::Influence);
}

// The goal is the influence of the next rank. At the last rank there is no next one, so the
// current rank's own figure is used; with neither the result is 0. With the next rank at 500 the
// result is 500, however much the player has now.
std::int32_t MatchmakingViewModel::ReadInfluenceMax() {
    PlayRules& rules = Rules(_info);
    InfluenceRankRefRef rank = rules.GetNextInfluenceRankRef();
    if (!rank)
        rank = rules.GetCurrentInfluenceRankRef();
    return rank ? rank->influence : 0;
}

std::int32_t MatchmakingViewModel::ReadWins() {
    return Rules(_info).GetPvpStats().wins;
}

std::int32_t MatchmakingViewModel::ReadLosses() {
    return Rules(_info).GetPvpStats().loses;
}

std::int32_t MatchmakingViewModel::ReadVictim() {
    return Rules(_info).GetPvpStats().executionsSuffered;
}

std::int32_t MatchmakingViewModel::ReadPerformed() {
    return Rules(_info).GetPvpStats().executionsPerformed;
}

// Exclusions name what is switched off, so the answer is negated: with no exclusion the list
// scrolls.
bool MatchmakingViewModel::ReadScrollEnabled() {
    return !Disabled(Rules(_info), UIElement::PvpMenuScroll);
}

bool MatchmakingViewModel::ReadHelpVisible() {
    return !Hidden(Rules(_info), UIElement::HelpButton);
}

bool MatchmakingViewModel::ReadInfluenceLocked() {
    return Disabled(Rules(_info), UIElement::PvpInfluenceButton);
}

// Builds a new list on every call from the player's state, which is where the request's answer was
// stored. Items are told apart by SameOpponent and not by their position.
ferrox::Ref<OpponentList> MatchmakingViewModel::ReadOpponents() {
    ferrox::Ref<OpponentList> list = OpponentList::New();
    for (const PvpOpponentRef& opponent : Rules(_info).GetPvpOpponents())
        // An offer without its state cannot be shown or fought.
        if (opponent && opponent->state)
            list->Add(opponent);
    return list;
}

// Skips null entries, so the rank factory is not handed one, and gives an empty list when the
// rules have no ranks.
ferrox::Ref<RankList> MatchmakingViewModel::ReadRanks() {
    ferrox::Ref<RankList> list = RankList::New();
    const auto ranks = Rules(_info).GetInfluenceRanks();
    if (ranks)
        for (const auto& rank : *ranks)
            if (rank)
                list->Add(rank);
    return list;
}

// Lets the collection use the injected factory through a method bound to this view model; MakeRank
// does the same for ranks.
ferrox::Ref<IPvpOpponentItemViewModel> MatchmakingViewModel::MakeOpponent(PvpOpponentRef opponent) {
    return _opponentItemFactory->Invoke(std::move(opponent));
}

ferrox::Ref<IPvpRankItemViewModel> MatchmakingViewModel::MakeRank(InfluenceRankRefRef rank) {
    return _rankItemFactory->Invoke(std::move(rank));
}

// The collection works with four parts: ReadOpponents lists the offers, SameOpponent tells whether
// an offer is one it already has, MakeOpponent makes a view model for an offer, and the remover
// destroys one that is no longer needed.
ferrox::Ref<OpponentCollection> MatchmakingViewModel::opponents() {
    return CacheCollection<PvpOpponentRef, ferrox::Ref<IPvpOpponentItemViewModel>>(
        OpponentCollection::Query::Create<&MatchmakingViewModel::ReadOpponents>(ScreenRef(this)),
        OpponentCollection::Comparer::Static(&SameOpponent),
        OpponentCollection::Factory::Create<&MatchmakingViewModel::MakeOpponent>(ScreenRef(this)),
        OpponentCollection::Remover::Static(
            &DestroyViewModel<ferrox::Ref<IPvpOpponentItemViewModel>>));
}

// Built like opponents, but compared by the identity of the rank object.
ferrox::Ref<RankCollection> MatchmakingViewModel::ranks() {
    return CacheCollection<InfluenceRankRefRef, ferrox::Ref<IPvpRankItemViewModel>>(
        RankCollection::Query::Create<&MatchmakingViewModel::ReadRanks>(ScreenRef(this)),
        RankCollection::Comparer::Static(&SameRank),
        RankCollection::Factory::Create<&MatchmakingViewModel::MakeRank>(ScreenRef(this)),
        RankCollection::Remover::Static(&DestroyViewModel<ferrox::Ref<IPvpRankItemViewModel>>));
}

void MatchmakingViewModel::ShowHelp() {
    _showHelp->Invoke();
}

// The enums come first, then the abstract classes, then the classes that derive from them, and the
// factory delegates last.
void RegisterMatchmakingViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<Tab>(image, kPvpNamespace);
    ferrox::RegisterEnum<State>(image, kPvpNamespace);
    ferrox::RegisterClass<IPvpOpponentItemViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<IPvpRankItemViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<IMatchmakingViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpOpponentItemViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpRankItemViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<MatchmakingViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpOpponentItemViewModelFactory>(image, kPvpNamespace);
    ferrox::RegisterClass<MatchmakingRankFactory>(image, kPvpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
