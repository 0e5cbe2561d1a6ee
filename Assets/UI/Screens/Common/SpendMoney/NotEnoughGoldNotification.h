// The not-enough-gold notification: a warning sound, a close button, and a close of its own
// 3.5 seconds after it starts updating.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIControls.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification {

class INotEnoughGoldNotificationViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(INotEnoughGoldNotificationViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    INotEnoughGoldNotificationViewModel() = default;
    virtual void ClickClose() = 0;
};

#define VORN_NOTENOUGHGOLDNOTIFICATIONVIEWMODEL_FIELDS(F)                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _stateChanged, ferrox::kFieldPrivate)

class NotEnoughGoldNotificationViewModel final : public INotEnoughGoldNotificationViewModel {
    FERROX_CLASS(NotEnoughGoldNotificationViewModel, INotEnoughGoldNotificationViewModel)
public:
    VORN_NOTENOUGHGOLDNOTIFICATIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    NotEnoughGoldNotificationViewModel() = default;
    // info: the PlayRules (ArgumentNullException without it); audioManager: an IAudioManager
    // (none: no sound). Plays "LowHCError", then runs crossPromotion when it is set.
    static ferrox::Ref<NotEnoughGoldNotificationViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Action<>> crossPromotion,
        ferrox::Ref<System::Action<>> onClose);

    void ClickClose() override;
    void HandleStateChanged();

protected:
    void OnDestroyed() override;
};

#define VORN_NOTENOUGHGOLDNOTIFICATIONVIEW_FIELDS(F)                                               \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(float, _duration, ferrox::kFieldPrivate)

// The component of the "NotEnoughGoldNotificationView" prefab.
class NotEnoughGoldNotificationView final
    : public UIIoC::Common::Views::FerroxBehaviourView<INotEnoughGoldNotificationViewModel> {
    FERROX_CLASS(NotEnoughGoldNotificationView,
                 UIIoC::Common::Views::FerroxBehaviourView<INotEnoughGoldNotificationViewModel>)
public:
    VORN_NOTENOUGHGOLDNOTIFICATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr float kDuration = 3.5f;
    NotEnoughGoldNotificationView() { _duration = kDuration; }
    // Counts the frame's time down; at 0 or below the view model is closed (once).
    void Update();

protected:
    void Wire() override;
};

void RegisterNotEnoughGoldNotificationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughGoldNotification
