// The secret-operation screens' view models: an operation's region, name and gathered intel
// with one item per mission (its steps and intel; a click starts a never-started mission with
// the first agent and opens it), the per-run marks of operations seen unfinished, and the
// result dialog's free box roll.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"

#include <map>

namespace Vorn::Tarnwick::Game::Model::Rules {
// A forward declaration is enough here because the header only names PlayRules through a Ref; code
// that calls into it needs the full definition.
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using PlayRulesRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>;

// part / whole for the progress labels and bars; 0 when the whole is 0, never NaN or infinity.
float ProgressFraction(std::int32_t part, std::int32_t whole);

// The operations the player has seen unfinished during this run of the game.
class ISecretOperationClientService {
    // The screen's model stores its implementation as a plain System::Object and works with it
    // through this interface, so an object passed to it as the client service has to implement
    // this.
    FERROX_INTERFACE(ISecretOperationClientService)
public:
    virtual ~ISecretOperationClientService() = default;
    virtual void AddUnrewarded(SecretOperationRefRef operation) = 0;
    virtual bool FindUnrewarded(SecretOperationRefRef operation) = 0;
    virtual bool RemoveUnrewarded(SecretOperationRefRef operation) = 0;
};

// Each FIELDS list takes a macro F and applies it to every field, so the class body declares the
// fields by passing FERROX_DECLARE_FIELD. Type, name and access flag are written once, and another
// macro can walk the same list without drifting from the declaration.
#define VORN_SECRETOPERATIONCLIENTSERVICEHACK_FIELDS(F)                                            \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation::PlayRulesRef, _playInfo,                \
      ferrox::kFieldPrivate)

// Marks live in memory only: they survive closing the screen, not a restart.
class SecretOperationClientServiceHack final : public System::Object,
                                               public ISecretOperationClientService {
    FERROX_CLASS(SecretOperationClientServiceHack, System::Object)
public:
    VORN_SECRETOPERATIONCLIENTSERVICEHACK_FIELDS(FERROX_DECLARE_FIELD)
    SecretOperationClientServiceHack();
    ~SecretOperationClientServiceHack() override;
    // playInfo comes in untyped while _playInfo can only hold a PlayRules, so the caller has to
    // pass an object of that class.
    static ferrox::Ref<SecretOperationClientServiceHack> New(ferrox::Ref<System::Object> playInfo);
    // Marks the operation while fewer of its missions are complete than it has.
    void AddUnrewarded(SecretOperationRefRef operation) override;
    bool FindUnrewarded(SecretOperationRefRef operation) override;
    bool RemoveUnrewarded(SecretOperationRefRef operation) override;

private:
    // A plain C++ member outside the FIELDS list, so a macro applied to that list does not see it.
    // The key is a bare object pointer: entries match by address, not by content, and two objects
    // describing the same operation would be two entries. Only the value holds a reference, so it
    // has to stay in the map as long as its key is in use.
    std::map<const System::Object*, SecretOperationRefRef> _unrewarded;
};

// The item view knows a mission only through this interface: it binds the readables to its labels
// and bars and its button to Click, without seeing the rules or the orders behind them.
class IPveMissionItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPveMissionItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPveMissionItemViewModel() = default;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    // Both halves of the intel and step pairs are int32, so swapping them still compiles. The
    // maximum is declared first here, but the view's ShowIntel and ShowSteps take the current
    // value first.
    virtual Readable<std::int32_t> maxIntel() = 0;
    virtual Readable<std::int32_t> curIntel() = 0;
    virtual Readable<std::int32_t> maxStep() = 0;
    virtual Readable<std::int32_t> curStep() = 0;
    virtual Readable<bool> isStarted() = 0;
    // False switches off the item's button, replaces the step percentage with the not-available
    // text and turns the frame white.
    virtual Readable<bool> isAvailable() = 0;
    virtual void Click() = 0;
    // The public, non-virtual way to the base's SignalStuffThatChanged, so a state change is
    // signalled alike for every item whatever class implements it.
    void HandleStateChanged() { SignalStuffThatChanged(); }
};

// _goToPveMission is the action that opens the mission. _orders is kept as a plain object, so its
// real type has to be recovered before it can be used to send anything.
#define VORN_PVEMISSIONITEMVIEWMODEL_FIELDS(F)                                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation::PlayRulesRef, _info,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::PveMissionRefRef, _mission, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<System::Action<>>, _goToPveMission, ferrox::kFieldPrivate)

class PveMissionItemViewModel final : public IPveMissionItemViewModel {
    FERROX_CLASS(PveMissionItemViewModel, IPveMissionItemViewModel)
public:
    VORN_PVEMISSIONITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PveMissionItemViewModel();
    ~PveMissionItemViewModel() override;
    static ferrox::Ref<PveMissionItemViewModel> New(ferrox::Ref<System::Object> info,
                                                    ferrox::Ref<System::Object> orders,
                                                    PveMissionRefRef mission,
                                                    ferrox::Ref<System::Action<>> goToPveMission);
    Readable<ferrox::StringRef> iconId() override;
    Readable<ferrox::StringRef> name() override;
    Readable<std::int32_t> maxIntel() override;
    Readable<std::int32_t> curIntel() override;
    Readable<std::int32_t> maxStep() override;
    Readable<std::int32_t> curStep() override;
    Readable<bool> isStarted() override;
    Readable<bool> isAvailable() override;
    // A never-started mission starts with the first agent, then opens; without any agent
    // nothing is sent and nothing opens (a warning is logged).
    void Click() override;

    // Each Read method gives the bare value for the accessor of the same name: maxIntel() hands
    // out a Readable of int32 and ReadMaxIntel() an int32. When one changes its type, the other
    // has to follow.
    ferrox::StringRef ReadIconId();
    ferrox::StringRef ReadName();
    std::int32_t ReadMaxIntel();
    std::int32_t ReadCurIntel();
    std::int32_t ReadMaxStep();
    std::int32_t ReadCurStep();
    bool ReadIsStarted();
    bool ReadIsAvailable();

protected:
    // Of the view models declared here, only the item overrides this hook; the screen's and the
    // dialog's leave teardown to the base.
    void OnDestroyed() override;
};

using MissionItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<PveMissionRefRef,
                                                  ferrox::Ref<IPveMissionItemViewModel>>;

// The three actions share one type, so mixing them up when calling New compiles and only shows
// when a button does the wrong thing. New's parameters also differ in order from this list: the
// client service comes before showHelp there, after it here.
#define VORN_PVESECRETOPERATIONVIEWMODEL_FIELDS(F)                                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation::PlayRulesRef, _playInfo,                \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperationRefRef, _secretOperation,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation::PveMissionItemViewModelFactory>,    \
      _itemViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Action<>>, _goToMysteryBox, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _clientServiceHack, ferrox::kFieldPrivate)

// Reads its values when bound and keeps them while open (it follows no state change).
class PveSecretOperationViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(PveSecretOperationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_PVESECRETOPERATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PveSecretOperationViewModel();
    ~PveSecretOperationViewModel() override;
    // playInfo, secretOperation, the item factory and the client service are required.
    static ferrox::Ref<PveSecretOperationViewModel>
    New(ferrox::Ref<System::Object> playInfo, SecretOperationRefRef secretOperation,
        ferrox::Ref<PveMissionItemViewModelFactory> itemViewModelFactory,
        ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Action<>> goToMysteryBox,
        ferrox::Ref<System::Object> clientService, ferrox::Ref<System::Action<>> showHelp);
    Readable<ferrox::StringRef> area();
    Readable<ferrox::StringRef> name();
    Readable<ferrox::StringRef> description();
    // The view binds this together with intelMax into one call, which writes both numbers, the
    // percentage and the bar, so the two have to describe the same set of missions.
    Readable<std::int32_t> intelCurrent();
    Readable<std::int32_t> intelMax();
    Readable<bool> isCompleted();
    Readable<bool> showReward();
    Readable<std::int32_t> lastMissionCompletedTimes();
    // Pairs each mission reference with an item view model: ReadMissions has the type of the
    // source list, and MakeItem turns one of its entries into the item the view receives.
    ferrox::Ref<MissionItemCollection> missions();
    void Close();
    void CloseCompletePart();
    void GoToMysteryBox();
    void ShowHelp();

    ferrox::StringRef ReadArea();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    std::int32_t ReadIntelCurrent();
    std::int32_t ReadIntelMax();
    bool ReadIsCompleted();
    bool ReadShowReward();
    std::int32_t ReadLastMissionCompletedTimes();
    ferrox::Ref<System::Collections::Generic::List<PveMissionRefRef>> ReadMissions();
    ferrox::Ref<IPveMissionItemViewModel> MakeItem(PveMissionRefRef mission);

private:
    // Gives the client service as a reference, so callers have no null case to handle. The field
    // holds a plain object, which is why New requires the service and why its interface has to be
    // recovered here.
    ISecretOperationClientService& Marks();
};

// Both actions have the same type, with close first. The box action that BuildResult passes
// already runs the close action before it opens the shop, so the box click needs no separate
// close.
#define VORN_SECRETOPERATIONRESULTVIEWMODEL_FIELDS(F)                                              \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Action<>>, _onMysteryBox, ferrox::kFieldPrivate)

class SecretOperationResultViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(SecretOperationResultViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_SECRETOPERATIONRESULTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SecretOperationResultViewModel();
    ~SecretOperationResultViewModel() override;
    static ferrox::Ref<SecretOperationResultViewModel>
    New(ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Action<>> onMysteryBox);
    Readable<std::int32_t> freeRollsCount();
    void ClickMysteryBox();
    void ClickClose();
    // A constant, not a lookup: the dialog announces one free roll whichever operation was
    // finished. The view writes it through Signed with a plus as prefix.
    std::int32_t ReadFreeRolls() { return 1; }
};

// Covers the view models' side only. The views, their factories and the registration class are
// added by RegisterSecretOperationViewClasses, which needs its own call.
void RegisterSecretOperationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation
