// The received notifications kept for scripts: local and remote notifications (copies, in
// arrival order), the device token of remote notifications and the registration error.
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
