// The markers of a region's mission map: one per mission (its steps, intel, special chance,
// lock and status icon) and one per secret operation (its completed missions and status). A
// click starts a never-started mission with the player's first agent and opens the mission,
// or opens the operation. Every value is re-read on the player's state changes.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Map {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using PlayRulesRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>;
// (operation, area id): opens the secret operation.
using GoToSecretOperation = System::Action<Pve::SecretOperationRefRef, ferrox::StringRef>;

// part / whole for a progress bar: 0 when the whole is 0 (or the result is not finite), so no
// NaN or infinity reaches a widget.
float SafeFraction(std::int32_t part, std::int32_t whole);
// "{0}%" of the chance rounded to the nearest integer, halves away from zero.
std::int32_t ChancePercent(float chance);

class IMapItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMapItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMapItemViewModel() = default;
    virtual Readable<ferrox::StringRef> area() = 0;
    virtual Readable<Pve::PveMissionRefRef> pveMission() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> id() = 0;
    virtual Readable<std::int32_t> maxIntel() = 0;
    virtual Readable<std::int32_t> curIntel() = 0;
    virtual Readable<std::int32_t> maxStep() = 0;
    virtual Readable<std::int32_t> curStep() = 0;
    virtual Readable<bool> isStarted() = 0;
    virtual Readable<bool> isAvailable() = 0;
    virtual Readable<ferrox::StringRef> requiredMissionName() = 0;
    virtual Readable<ferrox::StringRef> statusIconName() = 0;
    virtual Readable<ferrox::StringRef> specialStatusIconName() = 0;
    virtual Readable<bool> isSpecialMission() = 0;
    virtual Readable<float> specialRewardChance() = 0;
    virtual Readable<bool> showArrow() = 0;
    virtual void Click() = 0;
    void HandleStateChanged() { SignalStuffThatChanged(); }
};

#define VORN_MAPITEMVIEWMODEL_FIELDS(F)                                                            \
    F(::Vorn::Tarnwick::UIIoC::Game::Map::PlayRulesRef, _info, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::StringRef, _areaID, ferrox::kFieldPrivate)                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::PveMissionRefRef, _mission, ferrox::kFieldPrivate)       \
    F(bool, _isSpecial, ferrox::kFieldPrivate)                                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::LocationRefRef, _location, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _goToPveMission, ferrox::kFieldPrivate)

class MapItemViewModel final : public IMapItemViewModel {
    FERROX_CLASS(MapItemViewModel, IMapItemViewModel)
public:
    VORN_MAPITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MapItemViewModel();
    ~MapItemViewModel() override;
    // info, orders and mission are required (ArgumentNullException).
    static ferrox::Ref<MapItemViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::StringRef areaId, Pve::PveMissionRefRef mission, bool isSpecial,
        Pve::LocationRefRef location, ferrox::Ref<System::Action<>> goToPveMission);
    Readable<ferrox::StringRef> area() override;
    Readable<Pve::PveMissionRefRef> pveMission() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> id() override;
    Readable<std::int32_t> maxIntel() override;
    Readable<std::int32_t> curIntel() override;
    Readable<std::int32_t> maxStep() override;
    Readable<std::int32_t> curStep() override;
    Readable<bool> isStarted() override;
    Readable<bool> isAvailable() override;
    Readable<ferrox::StringRef> requiredMissionName() override;
    Readable<ferrox::StringRef> statusIconName() override;
    Readable<ferrox::StringRef> specialStatusIconName() override;
    Readable<bool> isSpecialMission() override;
    Readable<float> specialRewardChance() override;
    Readable<bool> showArrow() override;
    // A never-started mission is started with the player's first agent, then opened. With no
    // agent at all nothing is sent and nothing opens (a warning is logged).
    void Click() override;

    ferrox::StringRef ReadArea();
    Pve::PveMissionRefRef ReadMission() { return _mission; }
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadId();
    std::int32_t ReadMaxIntel();
    std::int32_t ReadCurIntel();
    std::int32_t ReadMaxStep();
    std::int32_t ReadCurStep();
    bool ReadIsStarted();
    bool ReadIsAvailable();
    ferrox::StringRef ReadRequiredMissionName();
    ferrox::StringRef ReadStatusIconName();
    ferrox::StringRef ReadSpecialStatusIconName();
    bool ReadIsSpecial() { return _isSpecial; }
    float ReadSpecialRewardChance();
    bool ReadShowArrow();

protected:
    void OnDestroyed() override;
};

class IMapSecretOperationItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMapSecretOperationItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMapSecretOperationItemViewModel() = default;
    virtual Readable<ferrox::StringRef> area() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<bool> isAvailable() = 0;
    virtual Readable<std::int32_t> missionCount() = 0;
    virtual Readable<std::int32_t> completedMissions() = 0;
    virtual Readable<ferrox::StringRef> statusIconName() = 0;
    virtual void Click() = 0;
    void HandleStateChanged() { SignalStuffThatChanged(); }
};

#define VORN_MAPSECRETOPERATIONITEMVIEWMODEL_FIELDS(F)                                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Map::PlayRulesRef, _info, ferrox::kFieldPrivate)              \
    F(ferrox::StringRef, _areaID, ferrox::kFieldPrivate)                                           \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::SecretOperationRefRef, _secretOperation,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Map::GoToSecretOperation>, _goToSecretOperation,  \
      ferrox::kFieldPrivate)

class MapSecretOperationItemViewModel final : public IMapSecretOperationItemViewModel {
    FERROX_CLASS(MapSecretOperationItemViewModel, IMapSecretOperationItemViewModel)
public:
    VORN_MAPSECRETOPERATIONITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MapSecretOperationItemViewModel();
    ~MapSecretOperationItemViewModel() override;
    static ferrox::Ref<MapSecretOperationItemViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::StringRef areaId,
        Pve::SecretOperationRefRef secretOperation,
        ferrox::Ref<GoToSecretOperation> goToSecretOperation);
    Readable<ferrox::StringRef> area() override;
    Readable<ferrox::StringRef> name() override;
    Readable<bool> isAvailable() override;
    Readable<std::int32_t> missionCount() override;
    Readable<std::int32_t> completedMissions() override;
    Readable<ferrox::StringRef> statusIconName() override;
    void Click() override;

    ferrox::StringRef ReadArea();
    ferrox::StringRef ReadName();
    bool ReadIsAvailable();
    std::int32_t ReadMissionCount();
    std::int32_t ReadCompletedMissions();
    ferrox::StringRef ReadStatusIconName();

protected:
    void OnDestroyed() override;
};

// The markers, their factories and the screen's view model.
void RegisterMapItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Map
