// One row of the facilities list: what the play rules say of one facility (level, yield, cost,
// mode, ownership status, countdown and progress of a running build, lock reason, tutorial
// lock), cached and re-read on every state change; the countdown and progress follow the
// timer while a build runs. Open runs the action the registration hands in.
#pragma once

#include "UI/Screens/Facilities/FacilityViewModelTypes.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

// `_info` is the play rules.
#define VORN_FACILITYITEMVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::FacilityRefRef, _facility, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<System::Action<>>, _open, ferrox::kFieldPrivate)

class FacilityItemViewModel final : public IFacilityItemViewModel {
    FERROX_CLASS(FacilityItemViewModel, IFacilityItemViewModel)
public:
    VORN_FACILITYITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    FacilityItemViewModel();
    ~FacilityItemViewModel() override;

    // info: the play rules; facility and open must be given (ArgumentNullException).
    static ferrox::Ref<FacilityItemViewModel> New(ferrox::Ref<System::Object> info,
                                                  FacilityRefRef facility,
                                                  ferrox::Ref<System::Action<>> open);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> id() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> maxLevel() override;
    Readable<bool> isMaxLevel() override;
    Readable<UpgradeFiction> upgradeFiction() override;
    Readable<bool> isEnabled() override;
    Readable<FacilityType> type() override;
    Readable<std::int32_t> hourlyIncome() override;
    Readable<std::int32_t> safeCapacity() override;
    Readable<ferrox::StringRef> effect() override;
    Readable<std::int32_t> moneyCost() override;
    Readable<FacilityMode> state() override;
    Readable<System::TimeSpan> timeLeft() override;
    Readable<float> operationProgress() override;
    Readable<ferrox::StringRef> lockReason() override;
    Readable<FacilityItemStatus> itemStatus() override;
    Readable<bool> isBusy();
    void Open() override;

    // The sources of the values.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadId();
    ferrox::StringRef ReadIcon();
    std::int32_t ReadLevel();
    std::int32_t ReadMaxLevel();
    bool ReadIsMaxLevel();
    UpgradeFiction ReadUpgradeFiction();
    bool ReadIsEnabled();
    FacilityType ReadType();
    std::int32_t ReadHourlyIncome();
    std::int32_t ReadSafeCapacity();
    ferrox::StringRef ReadEffect();
    std::int32_t ReadMoneyCost();
    FacilityMode ReadState();
    bool ReadIsBusy();
    bool IsBusyNow();
    System::TimeSpan ReadTimeLeft();
    float ReadOperationProgress();
    ferrox::StringRef ReadLockReason();
    FacilityItemStatus ReadItemStatus();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// 1 − remaining ÷ full, clamped to [0, 1]; a build of no duration is complete (1).
float BuildProgress(std::int32_t full, std::int32_t remaining);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
