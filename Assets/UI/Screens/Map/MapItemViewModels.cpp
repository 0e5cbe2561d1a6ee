/*
 * Works out what the map's mission and secret operation markers show, and what a tap on them does.
 * Each marker is built by a New that checks its inputs, stores them and subscribes to the rules'
 * state changes; OnDestroyed takes that subscription back. The Read methods compute values afresh
 * from the rules and the reference data, and the public getters wrap them in cached readables. A
 * tap on a mission marker may first order the mission to start and then navigates, while a tap on
 * an operation marker only navigates.
 */
#include "UI/Screens/Map/MapItemViewModels.h"

#include "UI/Screens/Map/MapViewModel.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Map {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using ItemRef = ferrox::Ref<MapItemViewModel>;
using OperationItemRef = ferrox::Ref<MapSecretOperationItemViewModel>;

// Turns a null string into an empty one, so the markers' text values are never null. A non-null
// string is passed through as it is.
ferrox::StringRef MarkerText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// A null and an object of another type both fail the cast, so both are reported as a null "info".
// Both New methods call this first, before anything is created or subscribed.
PlayRulesRef RulesOf(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    return PlayRulesRef(rules);
}
} // namespace

// Converts to float before dividing, so 3 of 4 gives 0.75 and not the integer result 0. A whole of
// 0 gives 0. The result is not clamped: 5 of 4 gives 1.25.
float SafeFraction(std::int32_t part, std::int32_t whole) {
    if (whole == 0)
        return 0.0f;
    const float value = static_cast<float>(part) / static_cast<float>(whole);
    return std::isfinite(value) ? value : 0.0f;
}

// Rounds to the nearest whole percent, with halves away from zero: 0.256 gives 26 and 0.125 (12.5)
// gives 13. NaN and infinity become 0 before the rounding, which has no defined result for them.
// Values above 1 are not capped, so 1.5 gives 150.
std::int32_t ChancePercent(float chance) {
    const float percent = chance * 100.0f;
    if (!std::isfinite(percent))
        return 0;
    return static_cast<std::int32_t>(std::lround(percent));
}

// ---- mission marker

FERROX_DESCRIBE(IMapItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(MapItemViewModel) {
    VORN_MAPITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}
MapItemViewModel::MapItemViewModel() = default;
MapItemViewModel::~MapItemViewModel() = default;

// Throws on a bad info, orders or mission before the marker exists, so a failed call leaves no
// subscription behind. The area, location and navigation action are stored unchecked; a null area
// reads as "" and a null action makes the tap skip navigation.
ItemRef MapItemViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
                              ferrox::StringRef areaId, Pve::PveMissionRefRef mission,
                              bool isSpecial, Pve::LocationRefRef location,
                              ferrox::Ref<System::Action<>> goToPveMission) {
    PlayRulesRef rules = RulesOf(info);
    // The cast is only a check, as the field keeps the plain object. Click casts again by
    // reference and depends on this test having passed.
    if (!dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!mission)
        ferrox::corlib::ThrowArgumentNull("mission");
    ItemRef vm = ferrox::New<MapItemViewModel>();
    vm->_info = rules;
    vm->_orders = std::move(orders);
    vm->_areaID = std::move(areaId);
    vm->_mission = std::move(mission);
    vm->_isSpecial = isSpecial;
    vm->_location = std::move(location);
    vm->_goToPveMission = std::move(goToPveMission);
    // Subscribed last, once every field is set, because a state change may make the readers run
    // and they use the rules and the mission without null checks.
    rules->add_OnSomeStateChanged(System::Action<>::Create<&IMapItemViewModel::HandleStateChanged>(
        ferrox::Ref<IMapItemViewModel>(vm.Get())));
    return vm;
}

void MapItemViewModel::OnDestroyed() {
    // Holds a reference for the whole call, since removing the handler may drop the last one while
    // the base class still has to run.
    ItemRef keep(this);
    // Removal uses a newly built delegate, so it has to name the same method and the same object
    // as the one added in New. Change one and the other must follow, or the handler stays
    // attached.
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&IMapItemViewModel::HandleStateChanged>(
            ferrox::Ref<IMapItemViewModel>(this)));
    IMapItemViewModel::OnDestroyed();
}

ferrox::StringRef MapItemViewModel::ReadArea() {
    return MarkerText(_areaID);
}
ferrox::StringRef MapItemViewModel::ReadName() {
    return MarkerText(_mission->get_name());
}
ferrox::StringRef MapItemViewModel::ReadId() {
    return MarkerText(_mission->id);
}
std::int32_t MapItemViewModel::ReadMaxIntel() {
    return _mission->maxIntelCount;
}
std::int32_t MapItemViewModel::ReadCurIntel() {
    // The rules hold no state for a mission until it is started, and that reads as 0 intel.
    auto state = _info->GetPveMissionState(_mission.Get());
    return state ? state->intelGained : 0;
}
std::int32_t MapItemViewModel::ReadMaxStep() {
    return _mission->actionsNum;
}
// Once the intel is complete the marker shows every step as done, whatever the step index says.
// With 5 actions and a maximum of 3 intel, 2 gained at step index 2 gives 2, while 3 gained gives
// 5. The maximum comes from the state's own mission reference; if that is missing it counts as 0,
// so a state with no intel gained then reads as complete.
std::int32_t MapItemViewModel::ReadCurStep() {
    auto state = _info->GetPveMissionState(_mission.Get());
    if (!state)
        return 0;
    const std::int32_t maxIntel = state->missionRef ? state->missionRef->maxIntelCount : 0;
    if (maxIntel != state->intelGained)
        return state->currentStepIdx;
    return _mission->actionsNum;
}
// Started means that a state exists, even with no step or intel yet. Click applies the same test.
bool MapItemViewModel::ReadIsStarted() {
    return static_cast<bool>(_info->GetPveMissionState(_mission.Get()));
}
// Available means that the rules currently list this mission for the location, among either the
// ordinary or the special ones. Missions are matched by object identity and not by id, so the
// marker must hold the same reference object as those lists.
bool MapItemViewModel::ReadIsAvailable() {
    auto has = [this](const std::vector<Pve::PveMissionRefRef>& missions) {
        return std::any_of(
            missions.begin(), missions.end(),
            [this](const Pve::PveMissionRefRef& m) { return m.Get() == _mission.Get(); });
    };
    return has(_info->GetPveMissions(_location.Get())) ||
           has(_info->GetSpecialMissions(_location.Get()));
}
// A mission without a prerequisite gives "" and not null.
ferrox::StringRef MapItemViewModel::ReadRequiredMissionName() {
    return _mission->reqMissionRef ? MarkerText(_mission->reqMissionRef->get_name())
                                   : MarkerText(nullptr);
}
// The first matching case wins, so an unavailable mission shows as such whatever its progress. A
// mission without state has step 0 and intel 0 and gets the initial icon. Once started, 3 of 5
// intel is in progress and 5 of 5 falls through to done.
ferrox::StringRef MapItemViewModel::ReadStatusIconName() {
    const char* icon = "ui_icons_MIS_done";
    if (!ReadIsAvailable())
        icon = "ui_icons_MIS_unavailable";
    else if (!ReadIsStarted() && ReadCurStep() < 1 && ReadCurIntel() < 1)
        icon = "ui_icons_FM_initial";
    else if (ReadCurIntel() < ReadMaxIntel())
        icon = "ui_icons_FM_inProgress";
    return ferrox::NewString(icon);
}
// Special missions are judged by reward chance and not by intel: 0 is initial, 0.4 in progress and
// exactly 1 done. The negated comparison also sends NaN to the initial icon. Availability is
// tested first here too.
ferrox::StringRef MapItemViewModel::ReadSpecialStatusIconName() {
    const float chance = ReadSpecialRewardChance();
    const char* icon = "ui_icons_SA_inProgress";
    if (!ReadIsAvailable())
        icon = "ui_icons_MIS_unavailable";
    else if (!(chance > 0.0f))
        icon = "ui_icons_SA_initial";
    else if (chance == 1.0f)
        icon = "ui_icons_SA_done";
    return ferrox::NewString(icon);
}
// A mission not yet started has a chance of 0, which the special icon shows as initial.
float MapItemViewModel::ReadSpecialRewardChance() {
    auto state = _info->GetPveMissionState(_mission.Get());
    return state ? state->specialRewardChance : 0.0f;
}
// The arrow shows when the entry is present among the exclusions, not when it is absent.
bool MapItemViewModel::ReadShowArrow() {
    return _info->GetExclusions()->Has<Ex::UI_ShowArrow>();
}

// Defines a getter that binds the given Read method to this marker and hands it to Cache. The
// reader takes no arguments and its return type must match the one named here. The macro serves
// both marker classes and is undefined after the second list.
#define VORN_MARKER_CACHED(Class_, Type_, Getter_, Reader_)                                        \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }
// A value needs both its Read method and a line in this list to reach the view. Icon readers call
// other Read methods directly, so they work from current state and not from cached values.
VORN_MARKER_CACHED(MapItemViewModel, ferrox::StringRef, area, ReadArea)
VORN_MARKER_CACHED(MapItemViewModel, Pve::PveMissionRefRef, pveMission, ReadMission)
VORN_MARKER_CACHED(MapItemViewModel, ferrox::StringRef, name, ReadName)
VORN_MARKER_CACHED(MapItemViewModel, ferrox::StringRef, id, ReadId)
VORN_MARKER_CACHED(MapItemViewModel, std::int32_t, maxIntel, ReadMaxIntel)
VORN_MARKER_CACHED(MapItemViewModel, std::int32_t, curIntel, ReadCurIntel)
VORN_MARKER_CACHED(MapItemViewModel, std::int32_t, maxStep, ReadMaxStep)
VORN_MARKER_CACHED(MapItemViewModel, std::int32_t, curStep, ReadCurStep)
VORN_MARKER_CACHED(MapItemViewModel, bool, isStarted, ReadIsStarted)
VORN_MARKER_CACHED(MapItemViewModel, bool, isAvailable, ReadIsAvailable)
VORN_MARKER_CACHED(MapItemViewModel, ferrox::StringRef, requiredMissionName,
                   ReadRequiredMissionName)
VORN_MARKER_CACHED(MapItemViewModel, ferrox::StringRef, statusIconName, ReadStatusIconName)
VORN_MARKER_CACHED(MapItemViewModel, ferrox::StringRef, specialStatusIconName,
                   ReadSpecialStatusIconName)
VORN_MARKER_CACHED(MapItemViewModel, bool, isSpecialMission, ReadIsSpecial)
VORN_MARKER_CACHED(MapItemViewModel, float, specialRewardChance, ReadSpecialRewardChance)
VORN_MARKER_CACHED(MapItemViewModel, bool, showArrow, ReadShowArrow)

void MapItemViewModel::Click() {
    // Navigation may tear the map down during this call, so the marker keeps itself alive until it
    // returns.
    ItemRef keep(this);
    // Only a mission without state is started. Tapping one under way goes straight to the
    // navigation below, with no second order.
    if (!_info->GetPveMissionState(_mission.Get())) {
        auto agents = _info->GetAgents();
        // The checks run left to right: the list exists, it has an entry, and the first entry is
        // not null. Only then is it safe to index, and that first agent is the one sent.
        if (!agents || agents->Count() == 0 || !agents->get_Item(0)) {
            // Starting needs an agent: without one the marker stays where it is.
            OndraEngine::Debug::LogWarning(
                ferrox::NewString(
                    ("Map: no agent to start mission " + ferrox::ToUtf8(ReadId().Get()) + " with")
                        .c_str())
                    .Get());
            return;
        }
        // The start order is given before navigating, so the mission screen is not opened ahead of
        // it. This reference cast would throw on a wrong type instead of giving null, which the
        // check in New rules out.
        dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders&>(*_orders).StartPveMission(
            _mission, agents->get_Item(0));
    }
    if (_goToPveMission)
        _goToPveMission->Invoke();
}

// ---- secret operation marker

FERROX_DESCRIBE(IMapSecretOperationItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(MapSecretOperationItemViewModel) {
    VORN_MAPSECRETOPERATIONITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}
MapSecretOperationItemViewModel::MapSecretOperationItemViewModel() = default;
MapSecretOperationItemViewModel::~MapSecretOperationItemViewModel() = default;

// Takes no orders object, because a tap here starts nothing. Only the rules and the operation are
// required, and the subscription again comes after all fields are set.
OperationItemRef
MapSecretOperationItemViewModel::New(ferrox::Ref<System::Object> info, ferrox::StringRef areaId,
                                     Pve::SecretOperationRefRef secretOperation,
                                     ferrox::Ref<GoToSecretOperation> goToSecretOperation) {
    PlayRulesRef rules = RulesOf(info);
    if (!secretOperation)
        ferrox::corlib::ThrowArgumentNull("secretOperation");
    OperationItemRef vm = ferrox::New<MapSecretOperationItemViewModel>();
    vm->_info = rules;
    vm->_areaID = std::move(areaId);
    vm->_secretOperation = std::move(secretOperation);
    vm->_goToSecretOperation = std::move(goToSecretOperation);
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&IMapSecretOperationItemViewModel::HandleStateChanged>(
            ferrox::Ref<IMapSecretOperationItemViewModel>(vm.Get())));
    return vm;
}

void MapSecretOperationItemViewModel::OnDestroyed() {
    // The same self-reference as in the mission marker: the object must outlast the removal of its
    // own handler.
    OperationItemRef keep(this);
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&IMapSecretOperationItemViewModel::HandleStateChanged>(
            ferrox::Ref<IMapSecretOperationItemViewModel>(this)));
    IMapSecretOperationItemViewModel::OnDestroyed();
}

ferrox::StringRef MapSecretOperationItemViewModel::ReadArea() {
    return MarkerText(_areaID);
}
ferrox::StringRef MapSecretOperationItemViewModel::ReadName() {
    return MarkerText(_secretOperation->get_name());
}
// Availability is the rules' lock turned round; no mission list is searched as it is for a mission
// marker.
bool MapSecretOperationItemViewModel::ReadIsAvailable() {
    return !_info->IsPveOperationLocked(_secretOperation.Get());
}
// An operation without a mission list counts as having 0 missions.
std::int32_t MapSecretOperationItemViewModel::ReadMissionCount() {
    return _secretOperation->missions ? _secretOperation->missions->Count() : 0;
}
std::int32_t MapSecretOperationItemViewModel::ReadCompletedMissions() {
    return _info->GetCompletedPveOperationMissions(_secretOperation.Get());
}
// Of 3 missions, 0 completed gives the initial icon, 2 in progress and 3 done. The test for none
// completed comes before the comparison with the total, so an operation with 0 missions and none
// completed shows as initial and not as done.
ferrox::StringRef MapSecretOperationItemViewModel::ReadStatusIconName() {
    const char* icon = "ui_icons_SO_done";
    if (!ReadIsAvailable())
        icon = "ui_icons_MIS_unavailable";
    else if (ReadCompletedMissions() < 1)
        icon = "ui_icons_SO_initial";
    else if (ReadCompletedMissions() < ReadMissionCount())
        icon = "ui_icons_SO_inProgress";
    return ferrox::NewString(icon);
}
VORN_MARKER_CACHED(MapSecretOperationItemViewModel, ferrox::StringRef, area, ReadArea)
VORN_MARKER_CACHED(MapSecretOperationItemViewModel, ferrox::StringRef, name, ReadName)
VORN_MARKER_CACHED(MapSecretOperationItemViewModel, bool, isAvailable, ReadIsAvailable)
VORN_MARKER_CACHED(MapSecretOperationItemViewModel, std::int32_t, missionCount, ReadMissionCount)
VORN_MARKER_CACHED(MapSecretOperationItemViewModel, std::int32_t, completedMissions,
                   ReadCompletedMissions)
VORN_MARKER_CACHED(MapSecretOperationItemViewModel, ferrox::StringRef, statusIconName,
                   ReadStatusIconName)
#undef VORN_MARKER_CACHED

void MapSecretOperationItemViewModel::Click() {
    // Passes the stored area id itself, which can be null, and not the "" that ReadArea would
    // give. Without an action the tap does nothing.
    if (_goToSecretOperation)
        _goToSecretOperation->Invoke(_secretOperation, _areaID);
}

VORN_DESCRIBE_SHELL_DELEGATE(MapItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MapSecretOperationItemViewModelFactory)

void RegisterMapItemClasses(ferrox::Image& image) {
    // Each abstract base is registered just ahead of the class built on it. A new marker class or
    // factory delegate needs its own line here as well as its description above.
    ferrox::RegisterClass<IMapViewModel>(image, kMapNamespace);
    ferrox::RegisterClass<MapViewModel>(image, kMapNamespace);
    ferrox::RegisterClass<IMapItemViewModel>(image, kMapNamespace);
    ferrox::RegisterClass<MapItemViewModel>(image, kMapNamespace);
    ferrox::RegisterClass<IMapSecretOperationItemViewModel>(image, kMapNamespace);
    ferrox::RegisterClass<MapSecretOperationItemViewModel>(image, kMapNamespace);
    ferrox::RegisterClass<MapItemViewModelFactory>(image, kMapNamespace);
    ferrox::RegisterClass<MapSecretOperationItemViewModelFactory>(image, kMapNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
