// OndraEngine.LocalNotification, RemoteNotification and NotificationServices: local and push
// notifications for scripts. Each notification object owns the application's record in its
// first field and frees it in its finaliser.
#pragma once

#include "ferrox/corlib/System/Collections/Hashtable.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

class LocalNotification : public System::Object {
    FERROX_CLASS(LocalNotification, System::Object)
public:
#define ONDRA_LOCAL_NOTIFICATION_FIELDS(F) F(void*, notificationWrapper, ::ferrox::kFieldPrivate)
    ONDRA_LOCAL_NOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)

    LocalNotification() = default;
    ~LocalNotification() override;
    // An empty platform notification.
    void Ctor();
    void InitWrapper();
    ferrox::StringRef get_alertBody();
    std::int32_t get_applicationIconBadgeNumber();
    ferrox::StringRef get_soundName();
    ferrox::Ref<System::Collections::Hashtable> get_userInfo();
    // "Invalid key/value type." (OndraException) for keys other than strings or values the
    // platform cannot hold; the notification keeps its earlier user info then.
    void set_userInfo(System::Object* value);
    void Destroy();
};

class RemoteNotification : public System::Object {
    FERROX_CLASS(RemoteNotification, System::Object)
public:
#define ONDRA_REMOTE_NOTIFICATION_FIELDS(F) F(void*, notificationWrapper, ::ferrox::kFieldPrivate)
    ONDRA_REMOTE_NOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)

    RemoteNotification() = default;
    ~RemoteNotification() override;
    ferrox::StringRef get_alertBody();
    std::int32_t get_applicationIconBadgeNumber();
    ferrox::StringRef get_soundName();
    ferrox::Ref<System::Collections::Hashtable> get_userInfo();
    void Destroy();
};

class NotificationServices : public System::Object {
    FERROX_CLASS(NotificationServices, System::Object)
public:
    NotificationServices() = default;
    static std::int32_t get_localNotificationCount();
    // "Index out of bounds." (OndraException) outside the received list; each call gives a new
    // object with its own copy.
    static ferrox::Ref<LocalNotification> GetLocalNotification(std::int32_t index);
    static void ScheduleLocalNotification(LocalNotification* notification);
    static std::int32_t get_remoteNotificationCount();
    static ferrox::Ref<RemoteNotification> GetRemoteNotification(std::int32_t index);
    static void ClearLocalNotifications();
    static void ClearRemoteNotifications();
    // Null before a token arrived; a new array each read.
    static ferrox::ArrayRef<std::uint8_t> get_deviceToken();
};

} // namespace OndraEngine

namespace ferrox {
class Image;
}

namespace OndraEngine {
// Registers the three classes into the engine's script image.
void RegisterNotificationClasses(ferrox::Image& image);
} // namespace OndraEngine
