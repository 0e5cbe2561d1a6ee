#include "Classes/Notifications.h"

using Tarnwick::Platform::UserInfo;

namespace {

struct NotificationStore {
    std::vector<UserInfo> local;
    std::vector<RemoteNotificationData> remote;
    std::string deviceToken;
    std::string error;
};

NotificationStore& Store() {
    static NotificationStore store;
    return store;
}

} // namespace

void OndraAddLocalNotification(const UserInfo& notification) {
    Store().local.push_back(notification);
}

void OndraAddRemoteNotification(const PlatformValue& payload) {
    Store().remote.push_back(ParseRemoteNotification(payload));
}

void OndraSetDeviceToken(const std::string& token) {
    Store().deviceToken = token;
}

void OndraSetRemoteNotificationError(const std::string& description) {
    Store().error = description.empty() ? "unknown error" : description;
}

const std::vector<UserInfo>& ReceivedLocalNotifications() {
    return Store().local;
}

const std::vector<RemoteNotificationData>& ReceivedRemoteNotifications() {
    return Store().remote;
}

const std::string& RemoteNotificationDeviceToken() {
    return Store().deviceToken;
}

const std::string& RemoteNotificationError() {
    return Store().error;
}

void ClearReceivedNotifications() {
    Store() = NotificationStore();
}
