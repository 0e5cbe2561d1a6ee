/*
 * Keeps one process-wide store of notification state that the add, set and schedule functions
 * write and the getters expose as const references. Such a reference sees later changes, and an
 * add or clear can invalidate references to its elements. Remote payloads are parsed as they
 * arrive, while local ones stay text fields until LocalNotificationFromFields turns them into a
 * record. Nothing here takes a lock, so calls must not overlap across threads.
 */
#include "Classes/Notifications.h"

#include <algorithm>
#include <charconv>
#include <system_error>

using Tarnwick::Platform::UserInfo;

namespace {

struct NotificationStore {
    std::vector<UserInfo> local;
    std::vector<RemoteNotificationData> remote;
    std::string deviceToken;
    std::string error;
    std::vector<LocalNotificationRecord> scheduled;
};

// Built on first call, so it can be used whatever order other static objects are initialised in.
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

// Replaces the whole store, so the device token, the error and the scheduled records are emptied
// too.
void ClearReceivedNotifications() {
    Store() = NotificationStore();
}

void ClearReceivedLocalNotifications() {
    Store().local.clear();
}

void ClearReceivedRemoteNotifications() {
    Store().remote.clear();
}

LocalNotificationRecord LocalNotificationFromFields(const UserInfo& fields) {
    LocalNotificationRecord record;
    if (auto it = fields.find("alertBody"); it != fields.end()) {
        record.hasAlertBody = true;
        record.alertBody = it->second;
    }
    if (auto it = fields.find("soundName"); it != fields.end()) {
        record.hasSoundName = true;
        record.soundName = it->second;
    }
    if (auto it = fields.find("applicationIconBadgeNumber"); it != fields.end()) {
        int32_t badge = 0;
        const std::string& text = it->second;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), badge);
        // The whole text has to be a decimal number that fits int32_t: "12" gives 12, while "12a",
        // "+5", an empty text or "3000000000" leaves the badge at 0.
        if (error == std::errc() && end == text.data() + text.size())
            record.badge = badge;
    }
    if (auto it = fields.find("userInfo"); it != fields.end()) {
        PlatformValue userInfo;
        std::string error;
        // Parsed into a local value, so a failure leaves the record's empty dictionary in place.
        if (ParsePushPayloadJSON(it->second, userInfo, error))
            record.userInfo = std::move(userInfo);
    }
    return record;
}

void ScheduleLocalNotificationRecord(const LocalNotificationRecord& notification) {
    Store().scheduled.push_back(notification);
}

const std::vector<LocalNotificationRecord>& ScheduledLocalNotifications() {
    return Store().scheduled;
}

void ClearScheduledLocalNotifications() {
    Store().scheduled.clear();
}
