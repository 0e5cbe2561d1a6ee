// The finishing moves of a won PvP fight: the dialog (every move of the game with the tutorial's
// switches; performing one checks the player's health and energy first and asks for the result
// dialog after; leaving it finishes the mission) and one move (chance, cost, bonus reward and
// what unlocks it), with the start event of the result dialog.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Reference::Pvp {
// A forward declaration is enough, since this header holds the type through Ref; code that looks
// inside it includes its own header.
class PvpExecutionRef;
}
namespace Vorn::Tarnwick::Game::Model::State::Pvp {
class PvpMissionState;
class PvpMissionOutcome;
} // namespace Vorn::Tarnwick::Game::Model::State::Pvp

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

// Given to the runtime at registration for the classes of this namespace. EvtStartExecutionResult,
// in the nested Result namespace, doesn't use it.
inline constexpr const char* kExecutionNamespace = "Vorn.Tarnwick.UIIoC.Game.Pvp.Execution";

// A getter that returns this hands out something to bind to, not the bare value.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using MoveRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pvp::PvpExecutionRef>;
using OutcomeRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionOutcome>;

// Tells a card which bonus group to show. The numbers aren't an order of precedence: BonusTypeOf
// tests XP (4) before PveEnergy (2).
enum class BonusType : std::int32_t {
    // Stands for a reward with rewardHC or rewardMON.
    SC = 0,
    PvpEnergy = 1,
    PveEnergy = 2,
    HP = 3,
    XP = 4,
    // Chosen when the mysteryBoxes list isn't empty and the amounts tested before it are 0.
    Ingredient = 5
};
FERROX_ENUM(BonusType);

// A move another move needs: its name and the success chance needed on it (0.25 for 25 %).
#define VORN_REQUIREDMOVE_FIELDS(F)                                                                \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(float, requiredChance, ferrox::kFieldPublic)
class RequiredMove final : public System::Object {
    FERROX_CLASS(RequiredMove, System::Object)
public:
    VORN_REQUIREDMOVE_FIELDS(FERROX_DECLARE_FIELD)
    RequiredMove() = default;
};
using RequiredMoves = System::Collections::Generic::List<ferrox::Ref<RequiredMove>>;

// What a card needs of a move. MoveView works with this interface alone, so a factory can supply
// another implementation, and a new value has to be added here before a card can bind it.
class IMoveViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMoveViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMoveViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> image() = 0;
    // A fraction, 0.75 for 75 %, as is bonusEffectChance.
    virtual Readable<float> successRate() = 0;
    virtual Readable<std::int32_t> pvpEnergyCost() = 0;
    virtual Readable<float> bonusEffectChance() = 0;
    virtual Readable<bool> isLocked() = 0;
    // Shown with requiredMoves in one text; a level of 0 adds no line to it.
    virtual Readable<std::int32_t> requiredPlayerLevel() = 0;
    virtual Readable<ferrox::Ref<RequiredMoves>> requiredMoves() = 0;
    // Picks which gain the card shows. The gains below can be read whatever the kind is.
    virtual Readable<BonusType> bonusEffectType() = 0;
    virtual Readable<std::int32_t> scGain() = 0;
    virtual Readable<std::int32_t> pvpEnergyGain() = 0;
    virtual Readable<std::int32_t> pveEnergyGain() = 0;
    virtual Readable<std::int32_t> hpGain() = 0;
    virtual Readable<std::int32_t> xpGain() = 0;
    // The position given by the list when it places the card, not something the rules know.
    virtual Readable<std::int32_t> index() = 0;
    // Takes no argument, because the item was made with an action already bound to its move.
    virtual void Execute() = 0;
    virtual void SetIndex(std::int32_t index) = 0;
};

using MoveCollection =
    UIIoC::Common::ViewModels::DelegateCollection<MoveRef, ferrox::Ref<IMoveViewModel>>;

// The dialog as its view sees it. PerformExecution isn't part of it: a move is started through its
// own item.
class IExecutionDialogViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IExecutionDialogViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IExecutionDialogViewModel() = default;
    // The collection makes and destroys the items; a view binds to them and doesn't own them.
    virtual ferrox::Ref<MoveCollection> moves() = 0;
    virtual Readable<bool> isButtonsEnabled() = 0;
    virtual Readable<bool> isHelpButtonVisible() = 0;
    virtual void Close() = 0;
    virtual void ShowHelp() = 0;
};

// The second argument is the action that the new item's Execute has to run.
VORN_SHELL_DELEGATE(MoveFactory, ferrox::Ref<IMoveViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::MoveRef,
                    ferrox::Ref<System::Action<>>)
VORN_SHELL_DELEGATE(ShowResultDelegate, void,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::MoveRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::OutcomeRef, std::int32_t)

// The bonus kind of a reward, first match: money, PvP energy, XP, PvE energy, HP, boxes;
// InvalidOperationException "Unknown reward type" for a reward of none of them.
BonusType BonusTypeOf(const ferrox::Ref<System::Object>& reward);

// One list for two uses: the class declares its fields from it and FERROX_DESCRIBE records them
// from it, so a field added here reaches both.
#define VORN_MOVEVIEWMODEL_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::MoveRef, _move, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _execute, ferrox::kFieldPrivate)                              \
    F(std::int32_t, _index, ferrox::kFieldPrivate)

// Keeps no copy of the move's values: the readers go to the move or the rules at each call, and
// _index is the one value stored here.
class MoveViewModel final : public IMoveViewModel {
    FERROX_CLASS(MoveViewModel, IMoveViewModel)
public:
    VORN_MOVEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MoveViewModel() = default;
    // info has to be a PlayRules and move must not be null; a null execute is accepted and leaves
    // Execute without effect.
    static ferrox::Ref<MoveViewModel> New(ferrox::Ref<System::Object> info, MoveRef move,
                                          ferrox::Ref<System::Action<>> execute);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> image() override;
    Readable<float> successRate() override;
    Readable<std::int32_t> pvpEnergyCost() override;
    Readable<float> bonusEffectChance() override;
    Readable<bool> isLocked() override;
    Readable<std::int32_t> requiredPlayerLevel() override;
    Readable<ferrox::Ref<RequiredMoves>> requiredMoves() override;
    Readable<BonusType> bonusEffectType() override;
    Readable<std::int32_t> scGain() override;
    Readable<std::int32_t> pvpEnergyGain() override;
    Readable<std::int32_t> pveEnergyGain() override;
    Readable<std::int32_t> hpGain() override;
    Readable<std::int32_t> xpGain() override;
    Readable<std::int32_t> index() override;
    void Execute() override;
    void SetIndex(std::int32_t index) override;

    // The readers from here on work out the value of the moment; the getters above wrap them for
    // binding.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadImage();
    float ReadSuccessRate();
    std::int32_t ReadCost();
    float ReadBonusChance();
    bool ReadLocked();
    std::int32_t ReadLevel();
    ferrox::Ref<RequiredMoves> ReadRequired();
    BonusType ReadBonusType();
    std::int32_t ReadSc();
    std::int32_t ReadPvpEnergy();
    std::int32_t ReadPveEnergy();
    std::int32_t ReadHp();
    std::int32_t ReadXp();
    std::int32_t ReadIndex() { return _index; }
};

// Members typed as plain Object are cast back where they are used, so the headers of their real
// types are needed by the source file and not here. _mission and _pvpInfo belong together: New
// takes both from the rules at the same time.
#define VORN_EXECUTIONVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionState>, _mission,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _pvpInfo, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::MoveFactory>, _itemFactory,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _refillEnergy, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _openHeal, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::ShowResultDelegate>, _showResult, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)

// Covers one mission: New takes up the active one, PerformExecution may run on it several times,
// and OnDestroyed finishes it.
class ExecutionViewModel final : public IExecutionDialogViewModel {
    FERROX_CLASS(ExecutionViewModel, IExecutionDialogViewModel)
public:
    VORN_EXECUTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    // The move items' maker and the result's opener under the dialog's own names for them.
    using MoveFactory = ::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::MoveFactory;
    using ShowResultDelegate = ::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::ShowResultDelegate;
    // Leaves the members unfilled; a usable dialog comes from New.
    ExecutionViewModel() = default;
    // info: the play rules (its active mission is the one finished); orders: IPlayOrders;
    // openHeal: ShowRestoreHP; refillEnergy: ShowRefillPvpEnergy; gameEvents may be none.
    static ferrox::Ref<ExecutionViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<MoveFactory> itemFactory, ferrox::Ref<System::Object> openHeal,
        ferrox::Ref<System::Object> refillEnergy, ferrox::Ref<ShowResultDelegate> showResult,
        ferrox::Ref<System::Action<>> close, ferrox::Ref<System::Action<>> showHelp,
        ferrox::Ref<System::Object> gameEvents);

    ferrox::Ref<MoveCollection> moves() override;
    Readable<bool> isButtonsEnabled() override;
    Readable<bool> isHelpButtonVisible() override;
    // Needs no null test, because New refuses a null close or showHelp.
    void Close() override { _close->Invoke(); }
    void ShowHelp() override { _showHelp->Invoke(); }
    // Reached through the actions that MakeMove binds. It may open the heal or refill dialog
    // instead of performing the move, and it ignores a null move.
    void PerformExecution(MoveRef move);
    // Compares the mission's count with the rules' maximum at each call, so the answer can change
    // after a performed move.
    bool AnyTriesLeft();

    // This and the three after it feed the readables above: ReadMoves and MakeMove go into the
    // collection, and the other two each back one flag.
    ferrox::Ref<System::Collections::Generic::List<MoveRef>> ReadMoves();
    ferrox::Ref<IMoveViewModel> MakeMove(MoveRef move);
    bool ReadButtonsEnabled();
    bool ReadHelpVisible();

protected:
    // The one place in the dialog that finishes the mission, so a dialog has to be destroyed and
    // not merely hidden.
    void OnDestroyed() override;
};

// Covers the delegates and the nested start event as well as the view models; a type added to this
// header needs its line there too.
void RegisterExecutionViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::Result {

// Opens the result dialog: the move just performed, its outcome and the tries left.
#define VORN_EVTSTARTEXECUTIONRESULT_FIELDS(F)                                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::MoveRef, move, ferrox::kFieldPublic)          \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::OutcomeRef, outcome, ferrox::kFieldPublic)    \
    F(std::int32_t, triesRemaining, ferrox::kFieldPublic)
// Its three fields match the three arguments of ShowResultDelegate, in the same order.
class EvtStartExecutionResult final : public System::Object {
    FERROX_CLASS(EvtStartExecutionResult, System::Object)
public:
    VORN_EVTSTARTEXECUTIONRESULT_FIELDS(FERROX_DECLARE_FIELD)
    EvtStartExecutionResult() = default;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::Result
