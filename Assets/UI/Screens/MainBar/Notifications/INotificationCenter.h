// The notification centre's view-model faces: a banner (auto-closing or not, opened by a tap),
// a text banner, and the centre, which offers the banner due now and is switched on and off by
// the screens. The three notification kinds that have dialogs of their own are handed to
// these commands, each with the digest and the notification; the dialog marks it read.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications {

inline constexpr const char* kNotificationsNamespace =
    "Vorn.Tarnwick.UIIoC.Game.MainBar.Notifications";

class IBaseNotificationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBaseNotificationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBaseNotificationViewModel() = default;
    virtual bool isAutoClosing() = 0;
    virtual void Open() = 0;
};

class INotificationViewModel : public IBaseNotificationViewModel {
    FERROX_CLASS(INotificationViewModel, IBaseNotificationViewModel)
public:
    INotificationViewModel() = default;
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> message() = 0;
};

class INotificationCenterViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(INotificationCenterViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    INotificationCenterViewModel() = default;
    // The banner due now; none while the centre is off or nothing is pending.
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::Ref<IBaseNotificationViewModel>>
    currentNotification() = 0;
    virtual bool get_enabled() = 0;
    virtual void set_enabled(bool value) = 0;
};

// (notification) → the banner's view model.
VORN_SHELL_DELEGATE(NotificationFactory, ferrox::Ref<IBaseNotificationViewModel>,
                    ferrox::Ref<System::Object>)
// (digest, notification): open the dialog of an agent's level-up, of an alliance war reward,
// of the end of a war season.
VORN_SHELL_DELEGATE(AgentLvlUpNotificationCommand, void, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(AllianceWarRewardNotificationCommand, void, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(AllianceWarSeasonEndedNotificationCommand, void, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>)

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications
