// The received notifications kept for scripts: local and remote notifications (copies, in
// arrival order), the device token of remote notifications and the registration error; the
// local-notification records scripts make and schedule. A received local notification comes
// from the host as text fields: "alertBody", "soundName", "applicationIconBadgeNumber" and
// "userInfo" (a JSON object).
#pragma once

#include "Classes/Notifications/NotificationPayload.h"
#include "Host/NotificationCenter.h"

#include <string>
#include <vector>

void OndraAddLocalNotification(const Tarnwick::Platform::UserInfo& notification);
// The payload is parsed into its record (alert, badge, sound, user information).
void OndraAddRemoteNotification(const PlatformValue& payload);
void OndraSetDeviceToken(const std::string& token);
// An empty description is stored as "unknown error".
void OndraSetRemoteNotificationError(const std::string& description);

const std::vector<Tarnwick::Platform::UserInfo>& ReceivedLocalNotifications();
const std::vector<RemoteNotificationData>& ReceivedRemoteNotifications();
const std::string& RemoteNotificationDeviceToken();
const std::string& RemoteNotificationError();
void ClearReceivedNotifications();
void ClearReceivedLocalNotifications();
void ClearReceivedRemoteNotifications();

// One local notification as scripts see it; an absent text reads as null.
struct LocalNotificationRecord {
    bool hasAlertBody = false;
    std::string alertBody;
    bool hasSoundName = false;
    std::string soundName;
    int32_t badge = 0;
    // An unset user information reads as an empty dictionary.
    PlatformValue userInfo = PlatformValue::Dictionary();
};
// The record of a received notification's fields; a badge that is no number reads 0 and user
// information that is no JSON object reads empty.
LocalNotificationRecord LocalNotificationFromFields(const Tarnwick::Platform::UserInfo& fields);

// The host has no system scheduler: scheduled notifications are kept, in order, for the host
// (and tests) to read.
void ScheduleLocalNotificationRecord(const LocalNotificationRecord& notification);
const std::vector<LocalNotificationRecord>& ScheduledLocalNotifications();
void ClearScheduledLocalNotifications();
