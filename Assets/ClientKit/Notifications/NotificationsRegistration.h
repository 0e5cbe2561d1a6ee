// The notification digest's and the client-kit records' script classes, and the digest service.
#pragma once

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}

namespace Vorn::ClientKit::Notifications {

void RegisterNotificationsClasses(ferrox::Image& image);
// The one INotificationDigest: a NotificationDigest.
void RegisterNotificationServices(DI::Container* container);

} // namespace Vorn::ClientKit::Notifications
