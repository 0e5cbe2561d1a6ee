// The player requests whose methods do more than fill fields: the e-mail password requests
// (passwords travel as their MD5 text, never in clear), the nickname check (client fields),
// and the push registrations (the platform-specific ones are deprecated and say so).
#pragma once

#include "Vornon/Api/VornonRequests.h"
#include "Vornon/Messages/Generated/PlayerMessages.h"

#include <functional>
#include <optional>
#include <string>

namespace Vorn::Vornon {

struct VornonAccountRequests {
    using OnResponse = VornonMessage::OnResponse;
    // The e-mail password operations, built and not sent (the facade keeps them while it
    // connects). The passwords are replaced by their MD5 text; a null one raises
    // System.ArgumentException.
    static ferrox::Ref<VornonMessage> MakeForgotEmailPassword(ferrox::StringRef email,
                                                              ferrox::StringRef gameId,
                                                              ferrox::StringRef languageCode);
    static ferrox::Ref<VornonMessage> MakeUpdateEmailPassword(ferrox::StringRef email,
                                                              ferrox::StringRef oldPassword,
                                                              ferrox::StringRef newPassword,
                                                              ferrox::StringRef gameId);
    // The e-mail password requests sent at once (the facade's way while connected). They
    // catch nothing: an error while building or sending reaches the caller.
    static ferrox::Ref<VornonMessage>
    ForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage>
    ForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                        ferrox::StringRef languageCode, OnResponse deleg = nullptr,
                        std::optional<float> timeoutInSeconds = {});
    // Both passwords are replaced by their MD5 text before the request is built; a null
    // password raises System.ArgumentException before anything is sent.
    static ferrox::Ref<VornonMessage>
    UpdateEmailPassword(ferrox::StringRef email, ferrox::StringRef oldPassword,
                        ferrox::StringRef newPassword, ferrox::StringRef gameId,
                        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage> CheckNickName(ferrox::StringRef nickName,
                                                    ferrox::StringRef gameId,
                                                    OnResponse deleg = nullptr,
                                                    std::optional<float> timeoutInSeconds = {});
    // The login identifier RegisterPushNotification registers under: the facade installs its
    // own; absent, or giving an empty text, there is no login.
    using LoginIdSource = std::function<std::string()>;
    static void SetLoginIdSource(LoginIdSource source);
    // Registers the device's push token under the facade's login identifier; without a login
    // only an error line is logged and null returned.
    static ferrox::Ref<VornonMessage> RegisterPushNotification(
        ferrox::StringRef pushNotificationToken,
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    // Deprecated when called directly (a warning line); RegisterPushNotification is the way.
    static ferrox::Ref<VornonMessage> RegisterPushNotificationToken(
        ferrox::StringRef deviceUDID, ferrox::StringRef pushNotificationDeviceToken,
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    // Deprecated in favour of SendPlayerPushNotification (a warning line on every call).
    static ferrox::Ref<VornonMessage> SendAndroidPlayerPushNotification(
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> playerIds,
        ferrox::StringRef message,
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
        ferrox::Ref<ValueMap> customData,
        ferrox::Ref<System::Collections::Generic::List<System::DateTime>> scheduledTime,
        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
    static ferrox::Ref<VornonMessage> SendIOSPlayerPushNotification(
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> playerIds,
        ferrox::Ref<IOSNotification> notification, std::int32_t displayNumber,
        ferrox::StringRef soundFileName,
        ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
        ferrox::Ref<ValueMap> customData,
        ferrox::Ref<System::Collections::Generic::List<System::DateTime>> scheduledTime,
        OnResponse deleg = nullptr, std::optional<float> timeoutInSeconds = {});
};

} // namespace Vorn::Vornon
