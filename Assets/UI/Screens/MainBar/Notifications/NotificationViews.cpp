/*
 * Drives the main bar's text banner from the notification centre. The centre's view follows the
 * current notification, hands a text one to the banner and switches the banner's game object on or
 * off. The banner in turn follows its own view model's message and opens it on a tap. The updates
 * arrive through bindings added in Wire.
 */
#include "UI/Screens/MainBar/Notifications/NotificationViews.h"

#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications {

namespace Bindings = UIIoC::Common::Views::Bindings;

FERROX_DESCRIBE(NotificationView) {
    VORN_NOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowMessage);
}
FERROX_DESCRIBE(NotificationCenterView) {
    VORN_NOTIFICATIONCENTERVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetViewModel);
}

// Needs its view model set beforehand, as the message is read from it here. The base adds the tap
// binding, or nothing when OpenButton is unset; the message binding is added either way.
void NotificationView::Wire() {
    const ferrox::Ref<NotificationView> self(this);
    const ferrox::Ref<INotificationViewModel> vm = get_viewModel();
    BaseNotificationView<INotificationViewModel>::Wire();
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&NotificationView::ShowMessage>(self),
        vm->message()));
}

void NotificationView::ShowMessage(ferrox::StringRef message) {
    if (TextLabel)
        TextLabel->set_text(std::move(message));
}

void NotificationCenterView::Wire() {
    AddBinding(Bindings::ReadableBinding<ferrox::Ref<IBaseNotificationViewModel>>::New(
        System::Action<ferrox::Ref<IBaseNotificationViewModel>>::Create<
            &NotificationCenterView::SetViewModel>(ferrox::Ref<NotificationCenterView>(this)),
        get_viewModel()->currentNotification()));
}

// A text banner becomes the banner's view model and shows it; none, or a banner of another
// kind, hides the banner and leaves its last view model in place.
void NotificationCenterView::SetViewModel(ferrox::Ref<IBaseNotificationViewModel> notification) {
    // Inside this class the name NotificationView means the banner field, which hides the type of
    // the same name.
    if (!NotificationView)
        return;
    // A null notification casts to null as well, so one test covers both no banner and a banner of
    // another kind.
    auto* text = dynamic_cast<INotificationViewModel*>(notification.Get());
    if (text)
        NotificationView->set_viewModel(ferrox::Ref<INotificationViewModel>(text));
    NotificationView->get_gameObject()->SetActive(text != nullptr);
}

void RegisterNotificationViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IBaseNotificationViewModel>(image, kNotificationsNamespace);
    ferrox::RegisterClass<INotificationViewModel>(image, kNotificationsNamespace);
    ferrox::RegisterClass<INotificationCenterViewModel>(image, kNotificationsNamespace);
    ferrox::RegisterClass<NotificationView>(image, kNotificationsNamespace);
    ferrox::RegisterClass<NotificationCenterView>(image, kNotificationsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications
