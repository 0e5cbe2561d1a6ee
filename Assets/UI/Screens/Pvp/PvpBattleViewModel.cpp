/*
 * Drives one PvP battle from mission start to leaving the screen. New checks its collaborators,
 * blocks the screen and orders the mission; HandleMissionStarted receives the answer, fills the
 * shared _mission and _pvpInfo pair and ends in AfterAttack, the same step that closes each
 * attack. Attack and OnCardsAnimationEnded form a loop through two flags, one telling that the
 * card animation runs and one asking it to stop. The Read methods compute what the view shows from
 * the rules, the opponent and the mission, and the cached getters wrap them. OnDestroyed undoes
 * the subscription and gives up a mission that is not finished.
 */
#include "UI/Screens/Pvp/PvpBattleViewModel.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <limits>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using M::Enums::CoreStat;
using M::Rules::IPvpInfo;
using M::Rules::PlayRules;
using M::State::Pvp::WardogRole;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using BattleRef = ferrox::Ref<PvpBattleViewModel>;

// The two delegate types are declared in the header with VORN_SHELL_DELEGATE; their class
// descriptions belong in this one source file.
VORN_DESCRIBE_SHELL_DELEGATE(PvpGearGroupFactory)
VORN_DESCRIBE_SHELL_DELEGATE(PvpAgentGroupFactory)

namespace {

// Passing the class to its own base template gives this screen a logger singleton of its own,
// which the VORN_LOG_WARN calls below name as their target.
class BattleLogger : public Diagnostics::LoggerSingleton<BattleLogger> {
public:
    static constexpr std::string_view kClassName = "PvpBattleViewModel";
    BattleLogger() { SetLoggerName("Vorn.Tarnwick.UIIoC.Game.Pvp.PvpBattleViewModel"); }
};

// The rules are stored as a plain System::Object, so every use casts them back here. A null or an
// object of another type raises a null reference instead of returning. The result is a bare
// reference and does not keep the rules alive; the holder passed in must outlive it.
PlayRules& BattleRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Same contract as BattleRules, for the orders facade. In New the call sits inside the try block
// that also catches a refused start.
Tarnwick::Game::Play::IPlayOrders& OrdersOf(const ferrox::Ref<System::Object>& orders) {
    auto* facade = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get());
    if (!facade)
        ferrox::RaiseNullReference();
    return *facade;
}

// Returns null instead of raising, because the event hub is optional. Callers check both the hub
// and the single event before invoking it.
Services::Analytics::GameEvents* EventsOf(const ferrox::Ref<System::Object>& events) {
    return dynamic_cast<Services::Analytics::GameEvents*>(events.Get());
}

// One matching exclusion is enough to disable the element; with none present it stays enabled.
bool DisabledHere(PlayRules& rules, UIElement element) {
    return rules.GetExclusions()->Has<Ex::UI_DisableElement>(
        [element](const Ex::UI_DisableElement& e) { return e.element == element; });
}

// A missing map and a missing key both count as 0, so get_Item is reached only for a key that is
// there. With a map holding only HP = 40, asking for HP gives 40 and asking for Influence gives 0.
std::int32_t StatIn(const M::State::Types::StatMap& stats, CoreStat stat) {
    if (!stats || !stats->ContainsKey(stat))
        return 0;
    return stats->get_Item(stat);
}

} // namespace

// The field list macro from the header is expanded here with the recorder and in the class with
// the declarer, so a field added to the list is both declared and described.
FERROX_DESCRIBE(Outcome){
    VORN_PVPBATTLEOUTCOME_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IPvpBattleViewModel) {
    // Matches the pure virtual members of the interface: it is described as abstract and cannot be
    // created itself.
    builder.AddFlags(ferrox::kClassAbstract);
}
// Fields come from the shared list, but methods are recorded by hand, so a new one that has to be
// found through the description needs its own line here.
FERROX_DESCRIBE(PvpBattleViewModel) {
    VORN_PVPBATTLEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AcceptOutcome);
    FERROX_METHOD(builder, Attack);
    FERROX_METHOD(builder, Escape);
    FERROX_METHOD(builder, OnCardsAnimationEnded);
    FERROX_METHOD(builder, ShowHelp);
}

// Builds the view model, subscribes it to rule changes and orders the mission. The arguments are
// checked before the object exists, so a rejected argument leaves no subscription and no blocked
// screen behind. The audio manager, the event hub and the opponent are not checked, since the code
// below copes without them.
BattleRef PvpBattleViewModel::New(
    BattlePvpType pvpType, ferrox::Ref<System::Object> playInfo,
    ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Object> playOrders,
    PvpOpponentRef opponent, ferrox::Ref<PvpGearGroupFactory> gearGroupFactory,
    ferrox::Ref<PvpAgentGroupFactory> agentGroupFactory,
    ferrox::Ref<System::Action<>> openExecution, ferrox::Ref<System::Object> openHeal,
    ferrox::Ref<System::Object> refillEnergy,
    ferrox::Ref<UIIoC::Game::Common::EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Action<>> close, ferrox::Ref<System::Action<>> showHelp,
    ferrox::Ref<System::Object> gameEvents, ferrox::Ref<System::Object> askConfirmation) {
    // A dynamic_cast of a null pointer yields null, so this test rejects both a missing object and
    // one of the wrong type. The later casts of the same fields rely on it.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(playOrders.Get()))
        ferrox::corlib::ThrowArgumentNull("playOrders");
    // One argument name covers both factories, so the exception does not tell which of them was
    // missing. The same holds for the three actions below.
    if (!gearGroupFactory || !agentGroupFactory)
        ferrox::corlib::ThrowArgumentNull("groupFactory");
    if (!openExecution || !close || !showHelp)
        ferrox::corlib::ThrowArgumentNull("action");
    if (!dynamic_cast<UIIoC::Game::Common::ShowRestoreHP*>(openHeal.Get()))
        ferrox::corlib::ThrowArgumentNull("openHeal");
    if (!dynamic_cast<UIIoC::Game::Common::ShowRefillPvpEnergy*>(refillEnergy.Get()))
        ferrox::corlib::ThrowArgumentNull("refillEnergy");
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    if (!dynamic_cast<UIIoC::Game::Common::ConfirmationDialogCommand*>(askConfirmation.Get()))
        ferrox::corlib::ThrowArgumentNull("askConfirmation");
    namespace VM = UIIoC::Common::ViewModels;
    BattleRef vm = ferrox::New<PvpBattleViewModel>();
    vm->_pvpType = VM::ValueHolder<BattlePvpType>::New(pvpType);
    vm->_equipmentGroups = EquipmentGroups::New();
    vm->_showLastOutcome = VM::ValueHolder<bool>::New(false);
    // Created without a card; HandleMissionStarted puts one in once there is a mission to show.
    vm->_stepCardViewModel = VM::ValueHolder<ferrox::Ref<StepCards::IStepCardViewModel>>::New();
    vm->_cardsAnimationRunning = VM::ValueHolder<bool>::New(false);
    vm->_terminateCardsAnimation = VM::ValueHolder<bool>::New(false);
    vm->_info = std::move(playInfo);
    vm->_orders = std::move(playOrders);
    vm->_audioManager = std::move(audioManager);
    vm->_gearGroupFactory = std::move(gearGroupFactory);
    vm->_agentGroupFactory = std::move(agentGroupFactory);
    vm->_openExecution = std::move(openExecution);
    vm->_openHeal = std::move(openHeal);
    vm->_refillEnergy = std::move(refillEnergy);
    vm->m_EnableScreen = std::move(enableScreen);
    vm->_close = std::move(close);
    vm->_showHelp = std::move(showHelp);
    vm->_gameEvents = std::move(gameEvents);
    vm->_askConfirmation = std::move(askConfirmation);
    PlayRules& rules = BattleRules(vm->_info);
    // Subscribed before the start is ordered, so state changes caused by the start already reach
    // the cached values. OnDestroyed removes the handler with a delegate made from the same method
    // and target.
    rules.add_OnSomeStateChanged(System::Action<>::Create<&PvpBattleViewModel::HandleChanged>(vm));
    vm->_opponent = std::move(opponent);

    // Must come after m_EnableScreen is set, because Block takes its hold through that command,
    // and before the order is sent. If the answer came during the call, a block taken afterwards
    // would never be released by it.
    vm->Block();
    if (vm->_opponent && vm->_opponent->state) {
        auto started = Tarnwick::Game::Play::PvpMissionStarted::Create<
            &PvpBattleViewModel::HandleMissionStarted>(vm);
        try {
            // The screen's PvP type is cast by number to the model's enum, so both enums have to
            // keep the same values for the same kinds of battle.
            OrdersOf(vm->_orders)
                .StartPvpMission(static_cast<M::State::Pvp::PvpType>(pvpType), vm->_opponent,
                                 vm->_opponent->state, started);
        } catch (const ferrox::ScriptException& e) {
            // Refused (offline, or no opponent to fight): the screen stays usable and can be left.
            VORN_LOG_WARN(BattleLogger, "The PvP mission was not started: {0}",
                          ferrox::ExceptionMessage(e.Get()));
            vm->m_Block.Release();
        }
    } else {
        VORN_LOG_WARN(BattleLogger, "A PvP battle without an opponent: nothing to start.");
        vm->m_Block.Release();
    }
    // Music is optional: without an audio manager the battle simply starts without it.
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString("Gameplay_PVP"));
    // Runs after the start was ordered, and also when it was refused or there was no opponent,
    // since the screen exists in each case.
    auto created = rules.GetExclusions()->Get<Ex::UI_OnScreenCreated>(
        [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::PvpBattle; });
    if (created && created->onCreated)
        created->onCreated->Invoke(UIScreen::PvpBattle);
    return vm;
}

// Replaces whatever m_Block held with a fresh hold on the screen. Each path that calls this has to
// end in m_Block.Release(), otherwise the player can no longer use the screen.
void PvpBattleViewModel::Block() {
    m_Block = UIIoC::Game::Common::ScreenBlock::Take(m_EnableScreen);
}

// Takes the answer to the start order. Three cases are told apart: the player has already left,
// there is nothing new to show, or the battle begins. The order of the steps in the last case
// matters, as each one uses what the previous ones stored.
void PvpBattleViewModel::HandleMissionStarted(PvpMissionRef mission) {
    if (m_Left) {
        // The answer came after the player left: nothing shows it, so the mission is not left
        // running on the backend.
        if (mission) {
            try {
                OrdersOf(_orders).RetreatFromPvpMission(mission);
            } catch (const ferrox::ScriptException& e) {
                // The screen is already gone at this point, so a refused retreat is only logged;
                // there is no one to tell and no block to release.
                VORN_LOG_WARN(BattleLogger, "The retreat was not sent: {0}",
                              ferrox::ExceptionMessage(e.Get()));
            }
        }
        return;
    }
    if (!mission || _mission) {
        // No mission came (or one is already shown): nothing to fight, the screen is released.
        m_Block.Release();
        return;
    }
    // _mission and _pvpInfo are filled together. Attack tests only _mission and then uses
    // _pvpInfo, so one must not be set without the other.
    _mission = std::move(mission);
    _pvpInfo = BattleRules(_info).GetPvpInfo(_mission);
    if (auto* events = EventsOf(_gameEvents))
        if (events->OnPvPMissionEnter)
            events->OnPvPMissionEnter->Invoke(_mission, _opponent);
    // The card is built from _pvpInfo, so it cannot be created before the line that fetches it.
    _stepCardViewModel->set_value(StepCards::StepCardViewModel::New(_pvpInfo, _info));
    // The readers gave their fallbacks while _mission was null, for example 0 for the opponent's
    // health; this makes the shown values follow the new mission.
    SignalStuffThatChanged();
    // Agents are added before gear, which fixes the order of the two groups in the collection.
    _equipmentGroups->Add(_agentGroupFactory->Invoke(_mission));
    _equipmentGroups->Add(_gearGroupFactory->Invoke(_mission));
    // No attack has happened yet, but the same closing steps are needed: release the block taken
    // in New, raise the action event, and send a player who starts without enough health to
    // healing.
    AfterAttack();
}

// Gives false while there is no _pvpInfo. Callers that must tell "not started" from "still
// running" therefore test _mission as well.
bool PvpBattleViewModel::MissionFinished() {
    auto* pvp = dynamic_cast<IPvpInfo*>(_pvpInfo.Get());
    return pvp && pvp->IsMissionFinished();
}

bool PvpBattleViewModel::NeedToHeal() {
    auto* pvp = dynamic_cast<IPvpInfo*>(_pvpInfo.Get());
    return pvp && pvp->AttackerNeedToHeal();
}

// Common end of the mission start and of each attack. The need to heal is read once at the top, so
// the event and the branch below work with the same answer even if a listener changes the state in
// between.
void PvpBattleViewModel::AfterAttack() {
    const bool heal = NeedToHeal();
    if (auto* events = EventsOf(_gameEvents))
        if (events->OnPvPMissionAction)
            events->OnPvPMissionAction->Invoke(_mission, _opponent, heal);
    // Released before the outcome is shown, so the player can act on it at once.
    m_Block.Release();
    _showLastOutcome->set_value(true);
    if (heal) {
        // Hides the outcome that was just raised, so that it does not stand behind the healing
        // prompt, and closes the screen if the mission is over.
        AcceptOutcome();
        dynamic_cast<UIIoC::Game::Common::ShowRestoreHP&>(*_openHeal).Invoke();
    }
}

// Handles a press of the attack button. The checks go from the cheapest answer to the real attack:
// cut a running animation short, ignore a press without a live mission, then healing, energy and
// the finishing moves. Only when none of them applies is the screen blocked and the attack
// ordered.
void PvpBattleViewModel::Attack() {
    // The commands invoked below may lead to the screen being closed; this reference keeps the
    // object alive until the method returns.
    BattleRef keep(this);
    if (_cardsAnimationRunning->get_value()) {
        // The press is not lost: it asks the view to end the animation, and OnCardsAnimationEnded
        // then calls Attack again because the flag is set.
        _terminateCardsAnimation->set_value(true);
        return;
    }
    if (!_mission || MissionFinished())
        return;
    PlayRules& rules = BattleRules(_info);
    // Raised before the health and energy checks, so a listener hears of the press even when it
    // ends in a prompt. A press that only stops the animation returns earlier and is not reported.
    auto pressed = rules.GetExclusions()->Get<Ex::UI_OnElementPressed>(
        [](const Ex::UI_OnElementPressed& e) { return e.element == UIElement::PvpAttackButton; });
    if (pressed && pressed->onPressed)
        pressed->onPressed->Invoke(UIElement::PvpAttackButton);
    if (NeedToHeal()) {
        dynamic_cast<UIIoC::Game::Common::ShowRestoreHP&>(*_openHeal).Invoke();
        return;
    }
    // With MIN_STEP_ENERGY at 1, an energy of 0 opens the refill and an energy of 1 goes on to the
    // attack.
    if (rules.GetEffectiveCoreCurStat(CoreStat::EPvP) < MIN_STEP_ENERGY) {
        dynamic_cast<UIIoC::Game::Common::ShowRefillPvpEnergy&>(*_refillEnergy).Invoke();
        return;
    }
    // When an execution is possible it takes the place of the normal attack, so no block is taken
    // and no attack is ordered on this path.
    if (dynamic_cast<IPvpInfo&>(*_pvpInfo).CanPerformExecution(false)) {
        _openExecution->Invoke();
        return;
    }
    // Withdraws an earlier request to stop, so the animation of the coming step does not begin
    // with it still set.
    _terminateCardsAnimation->set_value(false);
    Block();
    try {
        OrdersOf(_orders).PerformPvpAttack(_mission);
    } catch (const ferrox::ScriptException& e) {
        // The local step stands; only its sending was refused (offline). The card shows it and
        // the screen is released below.
        VORN_LOG_WARN(BattleLogger, "The PvP attack was not sent: {0}",
                      ferrox::ExceptionMessage(e.Get()));
    }
    AfterAttack();
}

// Hides the last outcome; on a finished mission it also closes the screen, so the final result
// stays visible until it is accepted. Without a mission only the flag changes.
void PvpBattleViewModel::AcceptOutcome() {
    _showLastOutcome->set_value(false);
    if (_mission && MissionFinished())
        _close->Invoke();
}

// Called when the card animation has ended. A press during the animation takes this path: Attack
// sets the flag, the view stops, the outcome is accepted here and Attack runs for the next step.
// If the mission is finished, that second call returns without attacking.
void PvpBattleViewModel::OnCardsAnimationEnded() {
    BattleRef keep(this);
    AcceptOutcome();
    if (_terminateCardsAnimation->get_value())
        Attack();
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get())) {
        auto ended = rules->GetExclusions()->Get<Ex::UI_OnPvpCardsAnimationEnded>();
        if (ended && ended->onAnimationEnded)
            ended->onAnimationEnded->Invoke();
    }
}

// Confirming runs _close and declining runs an empty action. No retreat is sent from here; that is
// left to OnDestroyed, which does it for any unfinished mission, however the screen was left.
void PvpBattleViewModel::Escape() {
    dynamic_cast<UIIoC::Game::Common::ConfirmationDialogCommand&>(*_askConfirmation)
        .Invoke(Localization::Strings::GetString("IDS_PLEASE_CONFIRM"),
                Localization::Strings::GetString("IDS_DO_YOU_REALLY_WANT_TO_RETREAT"), _close,
                System::Action<>::Static([] {}));
}

void PvpBattleViewModel::ShowHelp() {
    _showHelp->Invoke();
}

// Takes the battle apart when the screen goes away. The order is important: the left flag first,
// the finished check while _pvpInfo is still there, and the base class last.
void PvpBattleViewModel::OnDestroyed() {
    BattleRef keep(this);
    // Set before anything else, so that a mission answer arriving from now on is retreated from
    // instead of being shown.
    m_Left = true;
    if (auto* events = EventsOf(_gameEvents))
        if (events->OnPvPMissionForfeit)
            events->OnPvPMissionForfeit->Invoke();
    // The card is taken out of its holder after being destroyed, so the view does not keep a dead
    // card. The test of the holder itself covers an object that was not built through New.
    if (auto card = _stepCardViewModel ? _stepCardViewModel->get_value() : nullptr) {
        card->Destroy();
        _stepCardViewModel->set_value(nullptr);
    }
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&PvpBattleViewModel::HandleChanged>(keep));
    // The mission is moved to a local first, so code reached through the retreat order finds none
    // here and cannot attack or retreat a second time.
    if (PvpMissionRef mission = std::move(_mission)) {
        _mission = nullptr;
        // Answered from _pvpInfo and not from _mission, which is already empty; this is why
        // _pvpInfo is cleared only further down.
        if (!MissionFinished()) {
            try {
                OrdersOf(_orders).RetreatFromPvpMission(mission);
            } catch (const ferrox::ScriptException& e) {
                VORN_LOG_WARN(BattleLogger, "The retreat was not sent: {0}",
                              ferrox::ExceptionMessage(e.Get()));
            }
        }
    }
    _pvpInfo = nullptr;
    // Leaving while the start is still unanswered would otherwise keep the screen blocked.
    m_Block.Release();
    IPvpBattleViewModel::OnDestroyed();
}

// Generates one public getter that hands its Read method to Cache as a delegate bound to this
// object. A new shown value needs a Read method, a line below and the declarations in the header.
#define VORN_BATTLE_CACHED(Type_, Getter_, Reader_)                                                \
    Readable<Type_> PvpBattleViewModel::Getter_() {                                                \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&PvpBattleViewModel::Reader_>(BattleRef(this)));           \
    }
VORN_BATTLE_CACHED(ferrox::StringRef, playerName, ReadPlayerName)
VORN_BATTLE_CACHED(ferrox::StringRef, playersAgentIconId, ReadPlayerIcon)
VORN_BATTLE_CACHED(std::int32_t, playerLevel, ReadPlayerLevel)
VORN_BATTLE_CACHED(std::int32_t, playerRank, ReadPlayerRank)
VORN_BATTLE_CACHED(std::int32_t, playersAgentTrainigLevel, ReadPlayerTraining)
VORN_BATTLE_CACHED(ferrox::StringRef, playerClassIcon, ReadPlayerClassIcon)
VORN_BATTLE_CACHED(std::int32_t, playerHealth, ReadPlayerHealth)
VORN_BATTLE_CACHED(std::int32_t, playerMaxHealth, ReadPlayerMaxHealth)
VORN_BATTLE_CACHED(ferrox::StringRef, opponentName, ReadOpponentName)
VORN_BATTLE_CACHED(ferrox::StringRef, opponentsAgentIconId, ReadOpponentIcon)
VORN_BATTLE_CACHED(std::int32_t, opponentLevel, ReadOpponentLevel)
VORN_BATTLE_CACHED(std::int32_t, opponentRank, ReadOpponentRank)
VORN_BATTLE_CACHED(std::int32_t, opponentsAgentTrainigLevel, ReadOpponentTraining)
VORN_BATTLE_CACHED(ferrox::StringRef, opponentClassIcon, ReadOpponentClassIcon)
VORN_BATTLE_CACHED(std::int32_t, opponentHealth, ReadOpponentHealth)
VORN_BATTLE_CACHED(std::int32_t, opponentMaxHealth, ReadOpponentMaxHealth)
VORN_BATTLE_CACHED(ferrox::Ref<Outcome>, lastOutcome, ReadOutcome)
VORN_BATTLE_CACHED(bool, isLeaveButtonEnabled, ReadLeaveEnabled)
VORN_BATTLE_CACHED(bool, isInfoButtonEnabled, ReadInfoEnabled)
VORN_BATTLE_CACHED(bool, isHelpButtonVisible, ReadHelpVisible)
#undef VORN_BATTLE_CACHED

namespace {
// The first attacker stands for the whole side. The attacker list holds keys that the rules
// resolve to a state, whereas the defender list below holds the states themselves. No mission or
// an empty list gives null.
AgentStateRef PlayerLeader(PlayRules& rules, const PvpMissionRef& mission) {
    if (!mission || !mission->attackerAgents || mission->attackerAgents->Count() == 0)
        return nullptr;
    return rules.GetAgentState(mission->attackerAgents->get_Item(0));
}
AgentStateRef OpponentLeader(const PvpMissionRef& mission) {
    if (!mission || !mission->defenderAgents || mission->defenderAgents->Count() == 0)
        return nullptr;
    return mission->defenderAgents->get_Item(0);
}
// Checks each link from agent to icon, so callers may pass the null that the leader functions
// return.
ferrox::StringRef IconOfAgent(const AgentStateRef& agent) {
    return agent && agent->agentRef && agent->agentRef->icon ? agent->agentRef->icon
                                                             : ferrox::NewString("");
}
} // namespace

ferrox::StringRef PvpBattleViewModel::ReadPlayerName() {
    return BattleRules(_info).GetPlayerNickname();
}
ferrox::StringRef PvpBattleViewModel::ReadPlayerIcon() {
    return IconOfAgent(PlayerLeader(BattleRules(_info), _mission));
}
std::int32_t PvpBattleViewModel::ReadPlayerLevel() {
    return BattleRules(_info).GetPlayerLevel();
}
std::int32_t PvpBattleViewModel::ReadPlayerRank() {
    return BattleRules(_info).GetCurrentInfluenceRank();
}
std::int32_t PvpBattleViewModel::ReadPlayerTraining() {
    auto leader = PlayerLeader(BattleRules(_info), _mission);
    return leader ? PlayRules::GetTrainingLevel(leader.Get()) : 0;
}
ferrox::StringRef PvpBattleViewModel::ReadPlayerClassIcon() {
    auto playerClass = BattleRules(_info).GetActivePlayerClass();
    return playerClass ? playerClass->icon : ferrox::StringRef();
}
// The player's health comes from the rules, so it is known even before a mission exists; the
// opponent's is read from the mission.
std::int32_t PvpBattleViewModel::ReadPlayerHealth() {
    return BattleRules(_info).GetEffectiveCoreCurStat(CoreStat::HP);
}
std::int32_t PvpBattleViewModel::ReadPlayerMaxHealth() {
    return BattleRules(_info).GetEffectiveCoreMaxStat(CoreStat::HP);
}
ferrox::StringRef PvpBattleViewModel::ReadOpponentName() {
    if (!_opponent || !_opponent->state)
        return ferrox::NewString("???");
    return _opponent->state->nickname;
}
ferrox::StringRef PvpBattleViewModel::ReadOpponentIcon() {
    return IconOfAgent(OpponentLeader(_mission));
}
std::int32_t PvpBattleViewModel::ReadOpponentLevel() {
    return _opponent && _opponent->state ? _opponent->state->playerLevel : 0;
}
std::int32_t PvpBattleViewModel::ReadOpponentRank() {
    // An unknown opponent is shown with rank 1, while its level falls back to 0.
    if (!_opponent || !_opponent->state)
        return 1;
    const std::int64_t rating = _opponent->state->rating;
    if (rating >= std::numeric_limits<std::int32_t>::min() &&
        rating <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(rating);
    // Beyond 32 bits: the top or the bottom rank, never a failing getter.
    auto rank = RankOfRating(_info, rating);
    return rank ? rank->rank : 1;
}
std::int32_t PvpBattleViewModel::ReadOpponentTraining() {
    auto leader = OpponentLeader(_mission);
    return leader ? PlayRules::GetTrainingLevel(leader.Get()) : 0;
}
ferrox::StringRef PvpBattleViewModel::ReadOpponentClassIcon() {
    PlayRules& rules = BattleRules(_info);
    // The opponent carries only the key of its class, which has to be looked up in the reference
    // data; an unknown key gives no icon.
    if (!_opponent || !_opponent->activePlayerClass || !rules.GetReference())
        return nullptr;
    auto playerClass = rules.GetReference()->Get<M::Reference::PlayerClasses::PlayerClassRef>(
        _opponent->activePlayerClass);
    return playerClass ? playerClass->icon : ferrox::StringRef();
}
std::int32_t PvpBattleViewModel::ReadOpponentHealth() {
    return _mission ? StatIn(_mission->defenderStats, CoreStat::HP) : 0;
}
std::int32_t PvpBattleViewModel::ReadOpponentMaxHealth() {
    return _mission ? StatIn(_mission->defenderMaxStats, CoreStat::HP) : 0;
}

// Never returns null: before the mission or the first outcome it hands out an Outcome with its
// default values, so the view can bind to it at once.
ferrox::Ref<Outcome> PvpBattleViewModel::ReadOutcome() {
    ferrox::Ref<Outcome> out = ferrox::New<Outcome>();
    auto* pvp = dynamic_cast<IPvpInfo*>(_pvpInfo.Get());
    if (!pvp)
        return out;
    auto last = pvp->GetLastOutcome();
    if (!last)
        return out;
    out->success = last->winner == WardogRole::Attacker;
    out->newRank = last->newInfluenceRank;
    // Only the attacker's entry is read, as that is the player's side. Changes of xp 10, money 50
    // and stats holding only HP = -5 give xp 10, money 50, health -5 and influence 0. Without an
    // entry these four stay 0, while success and newRank are already set.
    if (last->statChanges && last->statChanges->ContainsKey(WardogRole::Attacker))
        if (auto changes = last->statChanges->get_Item(WardogRole::Attacker)) {
            out->xp = changes->xp;
            out->money = changes->money;
            out->influence = StatIn(changes->stats, CoreStat::Influence);
            out->health = StatIn(changes->stats, CoreStat::HP);
        }
    return out;
}

bool PvpBattleViewModel::ReadLeaveEnabled() {
    return !DisabledHere(BattleRules(_info), UIElement::PvpLeaveButton);
}
bool PvpBattleViewModel::ReadInfoEnabled() {
    return !DisabledHere(BattleRules(_info), UIElement::PvpInfoButton);
}
// Help is hidden by its own kind of exclusion, not by the disabling one that the leave and info
// buttons use.
bool PvpBattleViewModel::ReadHelpVisible() {
    return !BattleRules(_info).GetExclusions()->Has<Ex::UI_HideElement>(
        [](const Ex::UI_HideElement& e) { return e.element == UIElement::HelpButton; });
}

// Registers each class described in this source under the PvP namespace; a class added here needs
// its own line.
void RegisterPvpBattleViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Outcome>(image, kPvpNamespace);
    ferrox::RegisterClass<IPvpBattleViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpBattleViewModel>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpGearGroupFactory>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpAgentGroupFactory>(image, kPvpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
