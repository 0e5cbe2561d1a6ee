/*
 * Runs the secret operation screen: its mission items, its progress totals and the mark that a
 * finished operation's reward is still to be shown. Opening an unfinished operation puts a mark in
 * the client service; the mark outlasts completion and is removed when the player closes the
 * completed part or goes to the mystery box. Each mission item listens to the rules' state event,
 * and its Click starts the mission if needed before moving on to it. The result dialog stands
 * apart and merely forwards its two clicks to callbacks.
 */
#include "UI/Screens/Pve/SecretOperation/SecretOperationViewModels.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
ferrox::StringRef OperationText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// A null object and one of another type both fail the cast, so each is reported as a null
// "playInfo", even when a caller such as the mission item names its own parameter info.
PlayRulesRef OperationRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    return PlayRulesRef(rules);
}
// A null operation and one without a mission list both count as 0, which lets callers compare
// counts without checking for null first.
std::int32_t MissionCountOf(const SecretOperationRefRef& operation) {
    return operation && operation->missions ? operation->missions->Count() : 0;
}
} // namespace

// Both numbers become floats before the division, so 3 of 4 gives 0.75 where integer division
// would give 0. A whole of 0 gives 0. The result is not clamped: 5 of 4 gives 1.25.
float ProgressFraction(std::int32_t part, std::int32_t whole) {
    if (whole == 0)
        return 0.0f;
    const float value = static_cast<float>(part) / static_cast<float>(whole);
    return std::isfinite(value) ? value : 0.0f;
}

// ---- the marks

FERROX_DESCRIBE(ISecretOperationClientService) {}

FERROX_DESCRIBE(SecretOperationClientServiceHack) {
    VORN_SECRETOPERATIONCLIENTSERVICEHACK_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ISecretOperationClientService>());
}
SecretOperationClientServiceHack::SecretOperationClientServiceHack() = default;
SecretOperationClientServiceHack::~SecretOperationClientServiceHack() = default;

ferrox::Ref<SecretOperationClientServiceHack>
SecretOperationClientServiceHack::New(ferrox::Ref<System::Object> playInfo) {
    auto service = ferrox::New<SecretOperationClientServiceHack>();
    service->_playInfo = OperationRules(playInfo);
    return service;
}
// Marks an operation only while missions remain. With 4 missions, 3 completed sets the mark and 4
// completed does not, so an operation first opened when already finished gets none. An operation
// without missions is never marked, as 0 is not below 0. An existing mark is left alone when the
// count reaches the total; RemoveUnrewarded has to clear it.
void SecretOperationClientServiceHack::AddUnrewarded(SecretOperationRefRef operation) {
    if (!operation)
        return;
    // The raw pointer is the key and the stored reference keeps the operation alive, so its
    // address cannot pass to another object while marked. Marking twice rewrites the same entry.
    if (_playInfo->GetCompletedPveOperationMissions(operation.Get()) < MissionCountOf(operation))
        _unrewarded[operation.Get()] = operation;
}
bool SecretOperationClientServiceHack::FindUnrewarded(SecretOperationRefRef operation) {
    return _unrewarded.count(operation.Get()) > 0;
}
// Returns whether a mark was there, so a second removal is harmless and gives false.
bool SecretOperationClientServiceHack::RemoveUnrewarded(SecretOperationRefRef operation) {
    return _unrewarded.erase(operation.Get()) > 0;
}

// Same pattern for all the view models below: the getter caches a Func bound to this object and
// its Read method, so the logic of a value belongs in the Read method and not in the getter.
#define VORN_OPERATION_CACHED(Class_, Type_, Getter_, Reader_)                                     \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }

// ---- a mission item

FERROX_DESCRIBE(IPveMissionItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(PveMissionItemViewModel) {
    VORN_PVEMISSIONITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}
PveMissionItemViewModel::PveMissionItemViewModel() = default;
PveMissionItemViewModel::~PveMissionItemViewModel() = default;

ferrox::Ref<PveMissionItemViewModel>
PveMissionItemViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
                             PveMissionRefRef mission,
                             ferrox::Ref<System::Action<>> goToPveMission) {
    // All checks run before the item is created, so a failed one leaves no half-built item
    // subscribed to the rules. goToPveMission is not checked because Click accepts a null one.
    PlayRulesRef rules = OperationRules(info);
    if (!dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!mission)
        ferrox::corlib::ThrowArgumentNull("mission");
    auto vm = ferrox::New<PveMissionItemViewModel>();
    vm->_info = rules;
    vm->_orders = std::move(orders);
    vm->_mission = std::move(mission);
    vm->_goToPveMission = std::move(goToPveMission);
    // Subscribed after every field is set, since the values read on a state change use _info and
    // _mission without null checks.
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&IPveMissionItemViewModel::HandleStateChanged>(
            ferrox::Ref<IPveMissionItemViewModel>(vm.Get())));
    return vm;
}
void PveMissionItemViewModel::OnDestroyed() {
    // The rules' event holds a delegate that refers to this item. Removing it may release the last
    // reference, so keep holds the item until the base call is done. The delegate is built anew
    // and must name the same target and method as the one added in New.
    ferrox::Ref<PveMissionItemViewModel> keep(this);
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&IPveMissionItemViewModel::HandleStateChanged>(
            ferrox::Ref<IPveMissionItemViewModel>(this)));
    IPveMissionItemViewModel::OnDestroyed();
}
ferrox::StringRef PveMissionItemViewModel::ReadIconId() {
    return OperationText(_mission->icon);
}
ferrox::StringRef PveMissionItemViewModel::ReadName() {
    return OperationText(_mission->get_name());
}
std::int32_t PveMissionItemViewModel::ReadMaxIntel() {
    return _mission->maxIntelCount;
}
// A mission that was never started has no state and shows 0 intel.
std::int32_t PveMissionItemViewModel::ReadCurIntel() {
    auto state = _info->GetPveMissionState(_mission.Get());
    return state ? state->intelGained : 0;
}
std::int32_t PveMissionItemViewModel::ReadMaxStep() {
    return _mission->actionsNum;
}
// Once all intel is gained the step counter jumps to the full number of steps. With 5 steps and 3
// intel at most, a state at step 1 with 2 intel reads 1, and with 3 intel it reads 5. The test is
// for equality, so any other intel count shows the stored step index.
std::int32_t PveMissionItemViewModel::ReadCurStep() {
    auto state = _info->GetPveMissionState(_mission.Get());
    if (!state)
        return 0;
    return state->intelGained != _mission->maxIntelCount ? state->currentStepIdx
                                                         : _mission->actionsNum;
}
// Started means that a state exists, whatever its progress; Click uses the same test to decide
// whether to start the mission.
bool PveMissionItemViewModel::ReadIsStarted() {
    return static_cast<bool>(_info->GetPveMissionState(_mission.Get()));
}
bool PveMissionItemViewModel::ReadIsAvailable() {
    return _info->IsOperationMissionUnlocked(_mission.Get());
}
VORN_OPERATION_CACHED(PveMissionItemViewModel, ferrox::StringRef, iconId, ReadIconId)
VORN_OPERATION_CACHED(PveMissionItemViewModel, ferrox::StringRef, name, ReadName)
VORN_OPERATION_CACHED(PveMissionItemViewModel, std::int32_t, maxIntel, ReadMaxIntel)
VORN_OPERATION_CACHED(PveMissionItemViewModel, std::int32_t, curIntel, ReadCurIntel)
VORN_OPERATION_CACHED(PveMissionItemViewModel, std::int32_t, maxStep, ReadMaxStep)
VORN_OPERATION_CACHED(PveMissionItemViewModel, std::int32_t, curStep, ReadCurStep)
VORN_OPERATION_CACHED(PveMissionItemViewModel, bool, isStarted, ReadIsStarted)
VORN_OPERATION_CACHED(PveMissionItemViewModel, bool, isAvailable, ReadIsAvailable)

void PveMissionItemViewModel::Click() {
    // Starting the mission or moving to it runs outside code that may destroy this item, so keep
    // holds it until Click returns.
    ferrox::Ref<PveMissionItemViewModel> keep(this);
    // The mission is started only while it has no state, so a click on a running mission goes
    // straight to it without a second start order.
    if (!_info->GetPveMissionState(_mission.Get())) {
        auto agents = _info->GetAgents();
        // The first agent in the list is always the one sent. With no list, an empty list or a
        // null first entry, the click logs a warning and returns before the callback, so the
        // player stays on this screen.
        if (!agents || agents->Count() == 0 || !agents->get_Item(0)) {
            OndraEngine::Debug::LogWarning(
                ferrox::NewString(("Secret operation: no agent to start mission " +
                                   ferrox::ToUtf8(ReadName().Get()) + " with")
                                      .c_str())
                    .Get());
            return;
        }
        // The reference cast would throw on a wrong type, but New has already refused orders that
        // do not implement IPlayOrders.
        dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders&>(*_orders).StartPveMission(
            _mission, agents->get_Item(0));
    }
    if (_goToPveMission)
        _goToPveMission->Invoke();
}

// ---- the operation

FERROX_DESCRIBE(PveSecretOperationViewModel) {
    VORN_PVESECRETOPERATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, CloseCompletePart);
    FERROX_METHOD(builder, GoToMysteryBox);
    FERROX_METHOD(builder, ShowHelp);
}
PveSecretOperationViewModel::PveSecretOperationViewModel() = default;
PveSecretOperationViewModel::~PveSecretOperationViewModel() = default;

ferrox::Ref<PveSecretOperationViewModel> PveSecretOperationViewModel::New(
    ferrox::Ref<System::Object> playInfo, SecretOperationRefRef secretOperation,
    ferrox::Ref<PveMissionItemViewModelFactory> itemViewModelFactory,
    ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Action<>> goToMysteryBox,
    ferrox::Ref<System::Object> clientService, ferrox::Ref<System::Action<>> showHelp) {
    // The rules, operation, item factory and client service are required and checked before
    // anything is built. The three callbacks may be null and are tested where they are invoked.
    PlayRulesRef rules = OperationRules(playInfo);
    if (!secretOperation)
        ferrox::corlib::ThrowArgumentNull("secretOperation");
    if (!itemViewModelFactory)
        ferrox::corlib::ThrowArgumentNull("itemViewModelFactory");
    if (!dynamic_cast<ISecretOperationClientService*>(clientService.Get()))
        ferrox::corlib::ThrowArgumentNull("clientService");
    auto vm = ferrox::New<PveSecretOperationViewModel>();
    vm->_playInfo = rules;
    vm->_secretOperation = std::move(secretOperation);
    vm->_itemViewModelFactory = std::move(itemViewModelFactory);
    vm->_onClose = std::move(onClose);
    vm->_goToMysteryBox = std::move(goToMysteryBox);
    vm->_showHelp = std::move(showHelp);
    vm->_clientServiceHack = std::move(clientService);
    // Needs both _secretOperation and _clientServiceHack, hence its place at the end. Marking on
    // opening records that the operation was seen unfinished, which is what later lets showReward
    // be true after the last mission is completed.
    vm->Marks().AddUnrewarded(vm->_secretOperation);
    return vm;
}

// The service is kept as a plain object and cast at each use. New has already checked that it
// implements the interface, so the reference cast does not fail for a view model built there.
ISecretOperationClientService& PveSecretOperationViewModel::Marks() {
    return dynamic_cast<ISecretOperationClientService&>(*_clientServiceHack);
}
// An operation without missions has no region to show.
ferrox::StringRef PveSecretOperationViewModel::ReadArea() {
    if (MissionCountOf(_secretOperation) == 0)
        return OperationText(nullptr);
    // The first mission's location names the area for the whole operation.
    auto location = _playInfo->GetMissionLocation(_secretOperation->missions->get_Item(0).Get());
    return location ? OperationText(location->get_name()) : OperationText(nullptr);
}
ferrox::StringRef PveSecretOperationViewModel::ReadName() {
    return OperationText(_secretOperation->get_name());
}
ferrox::StringRef PveSecretOperationViewModel::ReadDescription() {
    return OperationText(_secretOperation->get_description());
}
// Missions without a state add nothing: intel of 2, no state and 3 sums to 5.
std::int32_t PveSecretOperationViewModel::ReadIntelCurrent() {
    std::int32_t sum = 0;
    if (_secretOperation->missions)
        for (const auto& mission : *_secretOperation->missions)
            if (auto state = _playInfo->GetPveMissionState(mission.Get()))
                sum += state->intelGained;
    return sum;
}
std::int32_t PveSecretOperationViewModel::ReadIntelMax() {
    std::int32_t sum = 0;
    if (_secretOperation->missions)
        for (const auto& mission : *_secretOperation->missions)
            if (mission)
                sum += mission->maxIntelCount;
    return sum;
}
// Compares the completed count with the number of missions for equality. An operation without
// missions is complete when the rules report 0, although AddUnrewarded would never have marked it.
bool PveSecretOperationViewModel::ReadIsCompleted() {
    return _playInfo->GetCompletedPveOperationMissions(_secretOperation.Get()) ==
           MissionCountOf(_secretOperation);
}
// Tells only that the mark is there, not that the operation is finished: it is already true while
// an unfinished operation is open. Whoever shows the reward has to look at isCompleted as well.
bool PveSecretOperationViewModel::ReadShowReward() {
    return Marks().FindUnrewarded(_secretOperation);
}
// For a finished operation this is the completed count of the mission at index completed - 1, so
// with 4 of 4 done it reads item 3. The check for less than 1 keeps an operation without missions
// from asking for item -1. An unfinished operation gives 0.
std::int32_t PveSecretOperationViewModel::ReadLastMissionCompletedTimes() {
    const std::int32_t completed =
        _playInfo->GetCompletedPveOperationMissions(_secretOperation.Get());
    if (!ReadIsCompleted() || completed < 1 || completed > MissionCountOf(_secretOperation))
        return 0;
    auto state =
        _playInfo->GetPveMissionState(_secretOperation->missions->get_Item(completed - 1).Get());
    return state ? state->completedTimes : 0;
}
// Copies the missions into a list of its own, so whoever receives it cannot alter the operation's
// data. No mission list gives an empty list, not null.
ferrox::Ref<System::Collections::Generic::List<PveMissionRefRef>>
PveSecretOperationViewModel::ReadMissions() {
    auto list = System::Collections::Generic::List<PveMissionRefRef>::New();
    if (_secretOperation->missions)
        for (const auto& mission : *_secretOperation->missions)
            list->Add(mission);
    return list;
}
ferrox::Ref<IPveMissionItemViewModel> PveSecretOperationViewModel::MakeItem(PveMissionRefRef m) {
    return _itemViewModelFactory->Invoke(std::move(m));
}
VORN_OPERATION_CACHED(PveSecretOperationViewModel, ferrox::StringRef, area, ReadArea)
VORN_OPERATION_CACHED(PveSecretOperationViewModel, ferrox::StringRef, name, ReadName)
VORN_OPERATION_CACHED(PveSecretOperationViewModel, ferrox::StringRef, description, ReadDescription)
VORN_OPERATION_CACHED(PveSecretOperationViewModel, std::int32_t, intelCurrent, ReadIntelCurrent)
VORN_OPERATION_CACHED(PveSecretOperationViewModel, std::int32_t, intelMax, ReadIntelMax)
VORN_OPERATION_CACHED(PveSecretOperationViewModel, bool, isCompleted, ReadIsCompleted)
VORN_OPERATION_CACHED(PveSecretOperationViewModel, bool, showReward, ReadShowReward)
VORN_OPERATION_CACHED(PveSecretOperationViewModel, std::int32_t, lastMissionCompletedTimes,
                      ReadLastMissionCompletedTimes)

ferrox::Ref<MissionItemCollection> PveSecretOperationViewModel::missions() {
    using VMRef = ferrox::Ref<PveSecretOperationViewModel>;
    // Missions are compared by identity, so two distinct objects with equal contents count as
    // different missions. The remover destroys the item it is given; without that, a dropped item
    // would stay subscribed to the rules' state event.
    return CacheCollection<PveMissionRefRef, ferrox::Ref<IPveMissionItemViewModel>>(
        MissionItemCollection::Query::Create<&PveSecretOperationViewModel::ReadMissions>(
            VMRef(this)),
        MissionItemCollection::Comparer::Static(
            [](PveMissionRefRef a, PveMissionRefRef b) { return a.Get() == b.Get(); }),
        MissionItemCollection::Factory::Create<&PveSecretOperationViewModel::MakeItem>(VMRef(this)),
        MissionItemCollection::Remover::Static([](ferrox::Ref<IPveMissionItemViewModel> item) {
            if (item)
                item->Destroy();
        }));
}

void PveSecretOperationViewModel::Close() {
    if (_onClose)
        _onClose->Invoke();
}
void PveSecretOperationViewModel::CloseCompletePart() {
    // The mark goes only when the operation is finished. Leaving an unfinished one keeps it, so
    // the reward can still be shown after the last mission. The screen closes in both cases.
    if (isCompleted()->get_value())
        Marks().RemoveUnrewarded(_secretOperation);
    Close();
}
void PveSecretOperationViewModel::GoToMysteryBox() {
    // Before completion this does nothing at all: the mark stays and the callback is not invoked.
    if (!isCompleted()->get_value())
        return;
    // The mark is cleared ahead of the callback, so code run by it already finds the reward as
    // seen. _onClose is not invoked here; leaving the screen is up to the callback.
    Marks().RemoveUnrewarded(_secretOperation);
    if (_goToMysteryBox)
        _goToMysteryBox->Invoke();
}
void PveSecretOperationViewModel::ShowHelp() {
    if (_showHelp)
        _showHelp->Invoke();
}

// ---- the result dialog

FERROX_DESCRIBE(SecretOperationResultViewModel) {
    VORN_SECRETOPERATIONRESULTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickMysteryBox);
    FERROX_METHOD(builder, ClickClose);
}
SecretOperationResultViewModel::SecretOperationResultViewModel() = default;
SecretOperationResultViewModel::~SecretOperationResultViewModel() = default;
ferrox::Ref<SecretOperationResultViewModel>
SecretOperationResultViewModel::New(ferrox::Ref<System::Action<>> onClose,
                                    ferrox::Ref<System::Action<>> onMysteryBox) {
    // Holds nothing but two optional callbacks and subscribes to no event, so it needs no
    // OnDestroyed of its own.
    auto vm = ferrox::New<SecretOperationResultViewModel>();
    vm->_onClose = std::move(onClose);
    vm->_onMysteryBox = std::move(onMysteryBox);
    return vm;
}
VORN_OPERATION_CACHED(SecretOperationResultViewModel, std::int32_t, freeRollsCount, ReadFreeRolls)
#undef VORN_OPERATION_CACHED
void SecretOperationResultViewModel::ClickMysteryBox() {
    // Does not invoke _onClose as well, so the mystery box callback has to deal with the dialog if
    // it should go away.
    if (_onMysteryBox)
        _onMysteryBox->Invoke();
}
void SecretOperationResultViewModel::ClickClose() {
    if (_onClose)
        _onClose->Invoke();
}

VORN_DESCRIBE_SHELL_DELEGATE(PveMissionItemViewModelFactory)

void RegisterSecretOperationClasses(ferrox::Image& image) {
    // The service interface goes through RegisterInterface, unlike the classes, and comes ahead of
    // the class that lists it with AddInterface. A new view model in this namespace needs its own
    // line here.
    ferrox::RegisterInterface<ISecretOperationClientService>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<SecretOperationClientServiceHack>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<IPveMissionItemViewModel>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<PveMissionItemViewModel>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<PveSecretOperationViewModel>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<SecretOperationResultViewModel>(image, kSecretOperationNamespace);
    ferrox::RegisterClass<PveMissionItemViewModelFactory>(image, kSecretOperationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperation
