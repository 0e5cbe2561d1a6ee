// The notification centre's banner views inside the main bar: a banner with an open button
// (a tap opens it), the text banner, and the centre that shows the text banner while the
// centre offers one and hides it otherwise.
#pragma once

#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/corlib/System/GenericClass.h"

#include <cstddef>
#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications {

// A banner over its view model type, opened by its button.
template <class TViewModel>
class BaseNotificationView : public UIIoC::Common::Views::FerroxBehaviourView<TViewModel> {
    FERROX_CLASS(BaseNotificationView, UIIoC::Common::Views::FerroxBehaviourView<TViewModel>)
public:
    ferrox::Ref<UIButton> OpenButton{};

    BaseNotificationView() = default;

    static ferrox::Class* FerroxMakeClass() {
        return UIIoC::Common::Views::detail::MakeAbstractClosedClass<BaseNotificationView,
                                                                     ferrox::Ref<TViewModel>>(
            kNotificationsNamespace, "BaseNotificationView`1");
    }

protected:
    // A tap on the open button opens the banner.
    void Wire() override {
        if (!OpenButton)
            return;
        const ferrox::Ref<IBaseNotificationViewModel> vm(this->get_viewModel());
        this->AddBinding(UIIoC::Common::Views::Bindings::UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IBaseNotificationViewModel::Open>(vm)));
    }
};

template <class TViewModel>
void BaseNotificationView<TViewModel>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddFlags(ferrox::kClassAbstract);
    using Self = BaseNotificationView;
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("OpenButton", static_cast<std::uint32_t>(offsetof(Self, OpenButton)),
                     ferrox::TypeOf<decltype(Self::OpenButton)>(), ferrox::kFieldPublic);
    _Pragma("GCC diagnostic pop");
}

// The stored fields of the generic banner, for the content tools' field checks.
#define VORN_BASENOTIFICATIONVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)

#define VORN_NOTIFICATIONVIEW_FIELDS(F) F(ferrox::Ref<UILabel>, TextLabel, ferrox::kFieldPublic)

// The text banner.
class NotificationView final : public BaseNotificationView<INotificationViewModel> {
    FERROX_CLASS(NotificationView, BaseNotificationView<INotificationViewModel>)
public:
    VORN_NOTIFICATIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    NotificationView() = default;
    void ShowMessage(ferrox::StringRef message);

protected:
    void Wire() override;
};

#define VORN_NOTIFICATIONCENTERVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications::NotificationView>,        \
      NotificationView, ferrox::kFieldPublic)

// Shows the banner of the centre's current notification, or none.
class NotificationCenterView final
    : public UIIoC::Common::Views::FerroxBehaviourView<INotificationCenterViewModel> {
    FERROX_CLASS(NotificationCenterView,
                 UIIoC::Common::Views::FerroxBehaviourView<INotificationCenterViewModel>)
public:
    VORN_NOTIFICATIONCENTERVIEW_FIELDS(FERROX_DECLARE_FIELD)
    NotificationCenterView() = default;
    void SetViewModel(ferrox::Ref<IBaseNotificationViewModel> notification);

protected:
    void Wire() override;
};

void RegisterNotificationViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications::BaseNotificationView)
