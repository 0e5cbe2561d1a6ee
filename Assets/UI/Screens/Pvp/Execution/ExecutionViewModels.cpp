/*
 * Turns the play rules' finishing moves into observable values for a dialog and its cards, and
 * carries a card's action back to the game. ExecutionViewModel reads the move list from the rules
 * and has the injected factory make an item per move, handing it a callback that leads back to
 * PerformExecution. There the request passes the health, energy and mission checks in turn before
 * it reaches the orders, and the outcome goes on to the result delegate. Read methods supply the
 * values. New must come first, as it fixes the mission that later calls and destruction work on.
 */
#include "UI/Screens/Pvp/Execution/ExecutionViewModels.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PvpRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Services/Events/GameEvents.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using M::Enums::CoreStat;
using M::Reference::Prizes::RewardRef;
using M::Rules::IPvpInfo;
using M::Rules::PlayRules;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using MoveVMRef = ferrox::Ref<MoveViewModel>;
using DialogRef = ferrox::Ref<ExecutionViewModel>;
using MoveList = System::Collections::Generic::List<MoveRef>;

VORN_DESCRIBE_SHELL_DELEGATE(MoveFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowResultDelegate)

namespace {

// Gives both warnings of the dialog, the move not performed and the mission not finished, one
// logger under the view model's full name.
class ExecutionLogger : public Diagnostics::LoggerSingleton<ExecutionLogger> {
public:
    static constexpr std::string_view kClassName = "ExecutionViewModel";
    ExecutionLogger() {
        SetLoggerName("Vorn.Tarnwick.UIIoC.Game.Pvp.Execution.ExecutionViewModel");
    }
};

// Recovers the rules from the untyped reference the view models keep. A null reference or an
// object of another type ends in a null-reference error; the New methods test the same cast, so a
// view model they built doesn't get that far.
PlayRules& MoveRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// A borrowed pointer, valid while the move holds its reward. It is null when the move has none,
// which the gain readers turn into 0.
RewardRef* BonusOf(const MoveRef& move) {
    return move->bonusReward.Get();
}

// Compares identity, not content: two separate refs with equal data count as two moves.
bool SameMove(MoveRef a, MoveRef b) {
    return a.Get() == b.Get();
}

void DropMove(ferrox::Ref<IMoveViewModel> vm) {
    if (vm)
        vm->Destroy();
}

} // namespace

// The order of the tests decides for a reward with several gains: rewardXP 10 with rewardHP 5
// gives XP, because HP is tested later. Null and objects other than a RewardRef skip the tests and
// end in the exception too.
BonusType BonusTypeOf(const ferrox::Ref<System::Object>& object) {
    auto* reward = dynamic_cast<RewardRef*>(object.Get());
    if (reward) {
        if (reward->rewardHC != 0 || reward->rewardMON != 0)
            return BonusType::SC;
        if (reward->rewardPvpEnergy != 0)
            return BonusType::PvpEnergy;
        if (reward->rewardXP != 0)
            return BonusType::XP;
        if (reward->rewardPveEnergy != 0)
            return BonusType::PveEnergy;
        if (reward->rewardHP != 0)
            return BonusType::HP;
        // Boxes come last, so a reward with boxes and one of the amounts above is shown by the
        // amount. An empty box list doesn't count.
        if (reward->mysteryBoxes && reward->mysteryBoxes->Count() > 0)
            return BonusType::Ingredient;
    }
    ferrox::Throw<System::InvalidOperationException>("Unknown reward type");
}

FERROX_DESCRIBE(RequiredMove){
    VORN_REQUIREDMOVE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IMoveViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IExecutionDialogViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// ---- one move

FERROX_DESCRIBE(MoveViewModel) {
    VORN_MOVEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Execute);
    FERROX_METHOD(builder, SetIndex);
}

// Both checks come before the object is made, so a failure leaves nothing half filled. The cast
// also turns down an info of another type, with the same error as for null.
MoveVMRef MoveViewModel::New(ferrox::Ref<System::Object> info, MoveRef move,
                             ferrox::Ref<System::Action<>> execute) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!move)
        ferrox::corlib::ThrowArgumentNull("move");
    MoveVMRef vm = ferrox::New<MoveViewModel>();
    vm->_info = std::move(info);
    vm->_move = std::move(move);
    vm->_execute = std::move(execute);
    return vm;
}

// Each getter binds its reader to this item through a Ref and passes it to Cache. Adding a value
// takes a reader, a getter in the interface and a line below; the reader's return type has to
// match Type_, as both go into the same Func.
#define VORN_MOVE_CACHED(Type_, Getter_, Reader_)                                                  \
    Readable<Type_> MoveViewModel::Getter_() {                                                     \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&MoveViewModel::Reader_>(MoveVMRef(this)));                \
    }
VORN_MOVE_CACHED(ferrox::StringRef, name, ReadName)
VORN_MOVE_CACHED(ferrox::StringRef, image, ReadImage)
VORN_MOVE_CACHED(float, successRate, ReadSuccessRate)
VORN_MOVE_CACHED(std::int32_t, pvpEnergyCost, ReadCost)
VORN_MOVE_CACHED(float, bonusEffectChance, ReadBonusChance)
VORN_MOVE_CACHED(bool, isLocked, ReadLocked)
VORN_MOVE_CACHED(std::int32_t, requiredPlayerLevel, ReadLevel)
VORN_MOVE_CACHED(ferrox::Ref<RequiredMoves>, requiredMoves, ReadRequired)
VORN_MOVE_CACHED(BonusType, bonusEffectType, ReadBonusType)
VORN_MOVE_CACHED(std::int32_t, scGain, ReadSc)
VORN_MOVE_CACHED(std::int32_t, pvpEnergyGain, ReadPvpEnergy)
VORN_MOVE_CACHED(std::int32_t, pveEnergyGain, ReadPveEnergy)
VORN_MOVE_CACHED(std::int32_t, hpGain, ReadHp)
VORN_MOVE_CACHED(std::int32_t, xpGain, ReadXp)
VORN_MOVE_CACHED(std::int32_t, index, ReadIndex)
#undef VORN_MOVE_CACHED

ferrox::StringRef MoveViewModel::ReadName() {
    ferrox::StringRef name = _move->get_name();
    // A move without a name gives an empty string, so ToUpperInvariant isn't handed a null.
    return name ? System::Strings::ToUpperInvariant(name.Get()) : ferrox::NewString("");
}
ferrox::StringRef MoveViewModel::ReadImage() {
    return _move->icon;
}
float MoveViewModel::ReadSuccessRate() {
    // The rules speak in percent and the views in fractions: 75 becomes 0.75.
    return MoveRules(_info).GetExecutionSuccessChance(_move.Get()) * 0.01f;
}
std::int32_t MoveViewModel::ReadCost() {
    return _move->pvpEnergyCost;
}
float MoveViewModel::ReadBonusChance() {
    return static_cast<float>(_move->bonusRewardChance) * 0.01f;
}
bool MoveViewModel::ReadLocked() {
    // The rules decide this as a whole; the level and the required moves read below are there for
    // display and don't enter into it.
    return !MoveRules(_info).IsExecutionUnlocked(_move.Get());
}
std::int32_t MoveViewModel::ReadLevel() {
    return _move->unlockPlayerLevel;
}
ferrox::Ref<RequiredMoves> MoveViewModel::ReadRequired() {
    // A move without prerequisites gives an empty list, not null.
    ferrox::Ref<RequiredMoves> list = RequiredMoves::New();
    if (_move->unlockExecutionRefs)
        for (const auto& pair : _move->unlockExecutionRefs->GetKeyValueList()) {
            ferrox::Ref<RequiredMove> required = ferrox::New<RequiredMove>();
            // A pair without a move still makes an entry, with a null name. A chance of 25 is
            // stored as 0.25.
            required->name = pair.Key ? pair.Key->get_name() : ferrox::StringRef();
            required->requiredChance = pair.Value * 0.01f;
            list->Add(required);
        }
    return list;
}
BonusType MoveViewModel::ReadBonusType() {
    return BonusTypeOf(ferrox::Ref<System::Object>(BonusOf(_move)));
}
// Without a bonus reward the gain is 0; the four readers after this one follow the same rule.
std::int32_t MoveViewModel::ReadSc() {
    return BonusOf(_move) ? BonusOf(_move)->rewardMON : 0;
}
std::int32_t MoveViewModel::ReadPvpEnergy() {
    return BonusOf(_move) ? BonusOf(_move)->rewardPvpEnergy : 0;
}
std::int32_t MoveViewModel::ReadPveEnergy() {
    return BonusOf(_move) ? BonusOf(_move)->rewardPveEnergy : 0;
}
std::int32_t MoveViewModel::ReadHp() {
    return BonusOf(_move) ? BonusOf(_move)->rewardHP : 0;
}
std::int32_t MoveViewModel::ReadXp() {
    return BonusOf(_move) ? BonusOf(_move)->rewardXP : 0;
}
void MoveViewModel::Execute() {
    if (_execute)
        _execute->Invoke();
}
void MoveViewModel::SetIndex(std::int32_t index) {
    // Stored before the signal, so a reader woken by it already sees the new position.
    _index = index;
    SignalStuffThatChanged();
}

// ---- the dialog

FERROX_DESCRIBE(ExecutionViewModel) {
    VORN_EXECUTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, PerformExecution);
    FERROX_METHOD(builder, AnyTriesLeft);
}

// Collaborators held as plain Objects are tested here against the types that later casts expect,
// which is why PerformExecution and OnDestroyed can use reference casts on them. gameEvents is
// left out and tested at the point of use.
DialogRef
ExecutionViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
                        ferrox::Ref<MoveFactory> itemFactory, ferrox::Ref<System::Object> openHeal,
                        ferrox::Ref<System::Object> refillEnergy,
                        ferrox::Ref<ShowResultDelegate> showResult,
                        ferrox::Ref<System::Action<>> close, ferrox::Ref<System::Action<>> showHelp,
                        ferrox::Ref<System::Object> gameEvents) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    // Four arguments share one test, so the error says "action" whichever of them is null.
    if (!itemFactory || !showResult || !close || !showHelp)
        ferrox::corlib::ThrowArgumentNull("action");
    if (!dynamic_cast<UIIoC::Game::Common::ShowRestoreHP*>(openHeal.Get()))
        ferrox::corlib::ThrowArgumentNull("openHeal");
    if (!dynamic_cast<UIIoC::Game::Common::ShowRefillPvpEnergy*>(refillEnergy.Get()))
        ferrox::corlib::ThrowArgumentNull("refillEnergy");
    DialogRef vm = ferrox::New<ExecutionViewModel>();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_itemFactory = std::move(itemFactory);
    vm->_openHeal = std::move(openHeal);
    vm->_refillEnergy = std::move(refillEnergy);
    vm->_showResult = std::move(showResult);
    vm->_close = std::move(close);
    vm->_showHelp = std::move(showHelp);
    vm->_gameEvents = std::move(gameEvents);
    PlayRules& rules = MoveRules(vm->_info);
    // Taken once and kept: performed moves and the final FinishPvpMission go to this mission even
    // if the rules later report another as active.
    vm->_mission = rules.GetActivePvpMission();
    vm->_pvpInfo = rules.GetPvpInfo(vm->_mission);
    // The tutorial's hook for this screen runs after the members are set, and OnDestroyed has its
    // counterpart. A missing exclusion or callback just means there is no hook.
    auto created = rules.GetExclusions()->Get<Ex::UI_OnScreenCreated>(
        [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::PvpExecution; });
    if (created && created->onCreated)
        created->onCreated->Invoke(UIScreen::PvpExecution);
    return vm;
}

void ExecutionViewModel::OnDestroyed() {
    // Keeps the object alive to the end of the method, even if the base teardown or a hook lets go
    // of the last outside reference.
    DialogRef keep(this);
    IExecutionDialogViewModel::OnDestroyed();
    // Not MoveRules here, because that raises: a dialog without rules has to end its teardown
    // quietly.
    auto* rules = dynamic_cast<PlayRules*>(_info.Get());
    if (!rules)
        return;
    auto destroyed = rules->GetExclusions()->Get<Ex::UI_OnScreenDestroyed>(
        [](const Ex::UI_OnScreenDestroyed& e) { return e.screen == UIScreen::PvpExecution; });
    if (destroyed && destroyed->onDestroyed)
        destroyed->onDestroyed->Invoke(UIScreen::PvpExecution);
    // The mission is finished on leaving, however many tries are left. A script error is logged
    // and goes no further, so it doesn't break off the teardown.
    try {
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).FinishPvpMission(_mission);
    } catch (const ferrox::ScriptException& e) {
        VORN_LOG_WARN(ExecutionLogger, "The PvP mission was not finished: {0}",
                      ferrox::ExceptionMessage(e.Get()));
    }
}

// Makes a new list per reading and drops null entries, so SameMove and MakeMove work on real
// moves.
ferrox::Ref<MoveList> ExecutionViewModel::ReadMoves() {
    ferrox::Ref<MoveList> list = MoveList::New();
    for (const MoveRef& move : MoveRules(_info).GetExecutions())
        if (move)
            list->Add(move);
    return list;
}

// The item learns nothing of the dialog: it gets an action without parameters whose closure holds
// the dialog in slot 0 and the move in slot 1. The Get indices have to follow the order of the
// Capture arguments.
ferrox::Ref<IMoveViewModel> ExecutionViewModel::MakeMove(MoveRef move) {
    auto execute =
        System::Action<>::Bind(System::Runtime::CompilerServices::Capture(DialogRef(this), move),
                               [](System::Runtime::CompilerServices::Closure* call) {
                                   call->Get<ExecutionViewModel>(0)->PerformExecution(
                                       MoveRef(call->Get<M::Reference::Pvp::PvpExecutionRef>(1)));
                               });
    return _itemFactory->Invoke(std::move(move), execute);
}

// Ties four parts together: ReadMoves supplies the moves, SameMove tells which are the same,
// MakeMove makes the item for one, and DropMove destroys an item that is removed.
ferrox::Ref<MoveCollection> ExecutionViewModel::moves() {
    return CacheCollection<MoveRef, ferrox::Ref<IMoveViewModel>>(
        MoveCollection::Query::Create<&ExecutionViewModel::ReadMoves>(DialogRef(this)),
        MoveCollection::Comparer::Static(&SameMove),
        MoveCollection::Factory::Create<&ExecutionViewModel::MakeMove>(DialogRef(this)),
        MoveCollection::Remover::Static(&DropMove));
}

Readable<bool> ExecutionViewModel::isButtonsEnabled() {
    return Cache<bool>(
        System::Func<bool>::Create<&ExecutionViewModel::ReadButtonsEnabled>(DialogRef(this)));
}

Readable<bool> ExecutionViewModel::isHelpButtonVisible() {
    return Cache<bool>(
        System::Func<bool>::Create<&ExecutionViewModel::ReadHelpVisible>(DialogRef(this)));
}

// Enabled unless the tutorial has an exclusion for these buttons; one matching entry is enough to
// disable them.
bool ExecutionViewModel::ReadButtonsEnabled() {
    return !MoveRules(_info).GetExclusions()->Has<Ex::UI_DisableElement>(
        [](const Ex::UI_DisableElement& e) { return e.element == UIElement::PvpExecutionButtons; });
}

bool ExecutionViewModel::ReadHelpVisible() {
    return !MoveRules(_info).GetExclusions()->Has<Ex::UI_HideElement>(
        [](const Ex::UI_HideElement& e) { return e.element == UIElement::HelpButton; });
}

// False without a mission. With a maximum of 3, executionsPerformed of 2 still gives true and 3
// gives false.
bool ExecutionViewModel::AnyTriesLeft() {
    return _mission &&
           _mission->executionsPerformed < MoveRules(_info).GetMaxPvpExecutionAttempts();
}

// A check that fails ends the call, and the move isn't remembered: after healing or refilling it
// has to be chosen again. Health goes before energy, so a player short of both is sent to heal
// first.
void ExecutionViewModel::PerformExecution(MoveRef move) {
    DialogRef keep(this);
    if (!move)
        return;
    auto* pvp = dynamic_cast<IPvpInfo*>(_pvpInfo.Get());
    if (pvp && pvp->AttackerNeedToHeal()) {
        dynamic_cast<UIIoC::Game::Common::ShowRestoreHP&>(*_openHeal).Invoke();
        return;
    }
    PlayRules& rules = MoveRules(_info);
    // Having exactly the cost is enough: with a cost of 5, energy 5 passes and 4 opens the refill.
    if (rules.GetEffectiveCoreCurStat(CoreStat::EPvP) < move->pvpEnergyCost) {
        dynamic_cast<UIIoC::Game::Common::ShowRefillPvpEnergy&>(*_refillEnergy).Invoke();
        return;
    }
    // Without a mission there is nothing to finish.
    if (!_mission || !pvp)
        return;
    try {
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).PerformPvpExecution(_mission,
                                                                                       move);
    } catch (const ferrox::ScriptException& e) {
        // Refused (offline): nothing was performed, so there is no result to show.
        VORN_LOG_WARN(ExecutionLogger, "The finishing move was not performed: {0}",
                      ferrox::ExceptionMessage(e.Get()));
        return;
    }
    // Comes after the order has gone through, so AnyTriesLeft here and the count below both read
    // the mission as the order left it.
    if (auto* events = dynamic_cast<Services::Analytics::GameEvents*>(_gameEvents.Get()))
        if (events->OnPvPMissionExecution)
            events->OnPvPMissionExecution->Invoke(_mission, AnyTriesLeft());
    // With a maximum of 3 and executionsPerformed now at 1, the result dialog is told 2.
    _showResult->Invoke(move, pvp->GetLastOutcome(),
                        rules.GetMaxPvpExecutionAttempts() - _mission->executionsPerformed);
}

// Base view models go in ahead of the classes derived from them. The start event lives in the
// nested Result namespace and so takes its own namespace string.
void RegisterExecutionViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<BonusType>(image, kExecutionNamespace);
    ferrox::RegisterClass<RequiredMove>(image, kExecutionNamespace);
    ferrox::RegisterClass<IMoveViewModel>(image, kExecutionNamespace);
    ferrox::RegisterClass<IExecutionDialogViewModel>(image, kExecutionNamespace);
    ferrox::RegisterClass<MoveViewModel>(image, kExecutionNamespace);
    ferrox::RegisterClass<ExecutionViewModel>(image, kExecutionNamespace);
    ferrox::RegisterClass<MoveFactory>(image, kExecutionNamespace);
    ferrox::RegisterClass<ShowResultDelegate>(image, kExecutionNamespace);
    ferrox::RegisterClass<Result::EvtStartExecutionResult>(
        image, "Vorn.Tarnwick.UIIoC.Game.Pvp.Execution.Result");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::Result {
FERROX_DESCRIBE(EvtStartExecutionResult) {
    VORN_EVTSTARTEXECUTIONRESULT_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::Result
