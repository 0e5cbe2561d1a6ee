#include "UI/Screens/MainBar/Notifications/NotificationViews.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications {

FERROX_DESCRIBE(IBaseNotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(INotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(INotificationCenterViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(NotificationView){
    VORN_NOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(NotificationCenterView) {
    VORN_NOTIFICATIONCENTERVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterNotificationViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IBaseNotificationViewModel>(image, kNotificationsNamespace);
    ferrox::RegisterClass<INotificationViewModel>(image, kNotificationsNamespace);
    ferrox::RegisterClass<INotificationCenterViewModel>(image, kNotificationsNamespace);
    ferrox::RegisterClass<NotificationView>(image, kNotificationsNamespace);
    ferrox::RegisterClass<NotificationCenterView>(image, kNotificationsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Notifications
