// The war schedule dialog's view models: one row per war time slot of the reference (sorted by
// its UTC time of day, shown in the device's local time), ticked up to the tuning's cap by a
// member whose rank may set the schedule, and Apply, which sends the ticked ids and holds the
// screen block until the answer comes, nothing is sent, or the dialog goes.
#pragma once

#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::Tarnwick::Game::Model::Orders {
class ValidatedResponse;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using BoolHolder = UIIoC::Common::ViewModels::ValueHolder<bool>;

class IScheduleSlotViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IScheduleSlotViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IScheduleSlotViewModel() = default;
    // The row's tick (a ValueHolder of bool: readable and writable).
    virtual ferrox::Ref<BoolHolder> selected() = 0;
    virtual Readable<System::DateTime> localTimeSlot() = 0;
    virtual Readable<bool> canSetTime() = 0;
    virtual void SetPermissionToChange(bool permission) = 0;
    virtual ferrox::StringRef GetId() = 0;
};

using ScheduleSlotCollection =
    UIIoC::Common::ViewModels::DelegateCollection<TimeSlotRefRef,
                                                  ferrox::Ref<IScheduleSlotViewModel>>;

class IScheduleDialogModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IScheduleDialogModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IScheduleDialogModel() = default;
    virtual Readable<bool> canSetTime() = 0;
    virtual Readable<bool> isCloseButtonEnabled() = 0;
    virtual ferrox::Ref<BoolHolder> isDebugTimeGridMode() = 0;
    virtual ferrox::Ref<ScheduleSlotCollection> items() = 0;
    virtual void Apply() = 0;
    virtual void Close() = 0;
};

// `_playInfo` is the play rules; `_playerDigest` the own alliance digest (an IWarAllianceDigest);
// `_playerId` the player whose rank decides.
#define VORN_SCHEDULESLOTVIEWMODEL_FIELDS(F)                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::TimeSlotRefRef, _timeSlot,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BoolHolder>,        \
      _selected, ferrox::kFieldPrivate)                                                            \
    F(bool, _permission, ferrox::kFieldPrivate)                                                    \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)

class ScheduleSlotViewModel final : public IScheduleSlotViewModel {
    FERROX_CLASS(ScheduleSlotViewModel, IScheduleSlotViewModel)
public:
    VORN_SCHEDULESLOTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ScheduleSlotViewModel() = default;
    static ferrox::Ref<ScheduleSlotViewModel> New(TimeSlotRefRef timeSlot,
                                                  ferrox::Ref<System::Object> playInfo,
                                                  ferrox::Ref<System::Object> playerDigest,
                                                  ferrox::StringRef playerId);
    ferrox::Ref<BoolHolder> selected() override { return _selected; }
    Readable<System::DateTime> localTimeSlot() override;
    Readable<bool> canSetTime() override;
    void SetPermissionToChange(bool permission) override;
    ferrox::StringRef GetId() override;

    System::DateTime ReadLocalTimeSlot();
    bool ReadCanSetTime();
    void HandleChanged() { SignalStuffThatChanged(); }
    // A promotion or demotion may give or take the right to schedule.
    void HandleRankChanged(::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank) {
        SignalStuffThatChanged();
    }

protected:
    void OnDestroyed() override;
};

// `_playerDigest` the own alliance digest; `_warfareDigest` the IWarfareDigest; `_bastionOrders`
// the IBastionOrders; `_reference` the IReference; `_gameRef` the tuning record; `_exclusions`
// the play rules.
#define VORN_SCHEDULEDIALOGVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _bastionOrders, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Action<>>, _showBastionScreen, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _showMessage,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _reference, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      ScheduleSlotViewModelFactory>,                                               \
      _itemsFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Object>, _gameRef, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BoolHolder>,        \
      _isDebugTimeGridMode, ferrox::kFieldPrivate)                                                 \
    F(bool, _destroyed, ferrox::kFieldPrivate)

class ScheduleDialogViewModel final : public IScheduleDialogModel {
    FERROX_CLASS(ScheduleDialogViewModel, IScheduleDialogModel)
public:
    VORN_SCHEDULEDIALOGVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ScheduleDialogViewModel() = default;
    static ferrox::Ref<ScheduleDialogViewModel>
    New(ferrox::Ref<System::Object> playerDigest, ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<System::Object> bastionOrders,
        ferrox::Ref<Common::MessageDialogCommand> showMessage,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<System::Object> reference, ferrox::Ref<ScheduleSlotViewModelFactory> items,
        ferrox::Ref<System::Action<>> showBastionScreen, ferrox::Ref<System::Object> exclusions);

    Readable<bool> canSetTime() override;
    Readable<bool> isCloseButtonEnabled() override;
    ferrox::Ref<BoolHolder> isDebugTimeGridMode() override { return _isDebugTimeGridMode; }
    ferrox::Ref<ScheduleSlotCollection> items() override;
    void Apply() override;
    void Close() override;

    bool ReadCanSetTime();
    bool ReadIsCloseButtonEnabled();
    ferrox::Ref<System::Collections::Generic::List<TimeSlotRefRef>> ReadSlots();
    ferrox::Ref<IScheduleSlotViewModel> MakeRow(TimeSlotRefRef slot);
    void RemoveRow(ferrox::Ref<IScheduleSlotViewModel> row);
    std::int32_t GetSelectedCount();
    bool IsCapReached();
    bool HasSoldiersInStructures();
    void HandleSlotSelectedChanged();
    void HandleAllianceChanged();
    void HandleWarStateChanged();
    void HandleChanged() { SignalStuffThatChanged(); }
    void HandleAnswer(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse> answer);
    void HandleUnanswered();
    // Whether the screen block of an Apply is still held.
    bool IsBlocking() const { return m_Block.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    Common::ScreenBlock m_Block;
};

// Whether the player's rank may set the war schedule in that alliance information.
bool MaySetSchedule(System::Object* playerDigest, const ferrox::StringRef& playerId);
// Today's UTC date at the slot's hour and minute, in the machine's local time.
System::DateTime LocalTimeOfSlot(System::DateTime utcNow, std::int32_t hour, std::int32_t minute);

void RegisterScheduleViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
