// The war schedule dialog's views: the dialog (Apply and Close, a virtual list of slot rows
// named by index) and a row (the slot's local time in the shown texts' short time form, its
// check box, hidden for a member who may not set the schedule).
#pragma once

#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// `_timeFormat` names the locale whose short time form the row shows.
#define VORN_SCHEDULESLOTVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UILabel>, localTimeLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIToggle>, checkToggle, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, boxGroup, ferrox::kFieldPublic)                        \
    F(ferrox::StringRef, _timeFormat, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class ScheduleSlotView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IScheduleSlotViewModel> {
    FERROX_CLASS(ScheduleSlotView,
                 UIIoC::Common::Views::FerroxBehaviourView<IScheduleSlotViewModel>)
public:
    VORN_SCHEDULESLOTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ScheduleSlotView() = default;
    void Setup(ferrox::StringRef timeFormat) { _timeFormat = std::move(timeFormat); }
    void ShowTime(System::DateTime localTime);
    void ShowCanSet(bool can);

protected:
    void Wire() override;
};

// The wall-clock time `localTime` in the short time form of `locale` ("9:30 PM" in en-US,
// "21:30" in de-DE); the invariant "t" form when the locale cannot be used.
std::string ShortLocalTime(System::DateTime localTime, const std::string& locale);

#define VORN_SCHEDULEDIALOG_FIELDS(F)                                                              \
    F(ferrox::Ref<UIButton>, ApplyButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIToggle>, debugToggle, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIVirtualGrid>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIVirtualScrollView>, itemsScroll, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ScheduleSlotViewFactory>,   \
      _itemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                       \
    F(ferrox::StringRef, _timeFormat, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class ScheduleDialog final
    : public UIIoC::Common::Views::FerroxBehaviourView<IScheduleDialogModel> {
    FERROX_CLASS(ScheduleDialog, UIIoC::Common::Views::FerroxBehaviourView<IScheduleDialogModel>)
public:
    VORN_SCHEDULEDIALOG_FIELDS(FERROX_DECLARE_FIELD)
    ScheduleDialog() = default;
    // Keeps the row maker, fixes the time form to the shown texts' locale and hides the debug
    // toggle.
    void Setup(ferrox::Ref<ScheduleSlotViewFactory> itemViewFactory);

    ferrox::Ref<ScheduleSlotView> CreateRow();
    void Reposition();
    void ResetScroll();

protected:
    void Wire() override;
    void Unwire() override;
};

void RegisterScheduleViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
