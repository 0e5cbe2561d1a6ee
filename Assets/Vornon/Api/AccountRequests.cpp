#include "Vornon/Api/AccountRequests.h"

#include "Vornon/Client/VornonClient.h"
#include "Vornon/Protocol/Protection.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Vornon {

namespace {

// Set by RegisterPushNotification for the one call it makes.
bool g_UsedNewRegisterPushNotification = false;

VornonAccountRequests::LoginIdSource& LoginIdSourceSlot() {
    static VornonAccountRequests::LoginIdSource source;
    return source;
}

void Log(std::string_view text, LogLevel level) {
    VornonClient::Instance()->LogMessage(text, level);
}

void RequirePassword(const ferrox::StringRef& password) {
    if (!password)
        ferrox::RaiseArgument("An e-mail password is required");
}

} // namespace

ferrox::Ref<VornonMessage>
VornonAccountRequests::MakeForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                                               ferrox::StringRef languageCode) {
    return MakeRequestOperation(ferrox::New<ForgotEmailPasswordRequest>(
        std::move(email), std::move(gameId), std::move(languageCode)));
}

ferrox::Ref<VornonMessage> VornonAccountRequests::MakeUpdateEmailPassword(
    ferrox::StringRef email, ferrox::StringRef oldPassword, ferrox::StringRef newPassword,
    ferrox::StringRef gameId) {
    RequirePassword(oldPassword);
    RequirePassword(newPassword);
    // The constructor stores each password as its hash.
    return MakeRequestOperation(ferrox::New<UpdateEmailPasswordRequest>(
        std::move(email), std::move(oldPassword), std::move(newPassword), std::move(gameId)));
}

ferrox::Ref<VornonMessage>
VornonAccountRequests::ForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                                           OnResponse deleg,
                                           std::optional<float> timeoutInSeconds) {
    return ForgotEmailPassword(std::move(email), std::move(gameId), ferrox::StringRef(),
                               std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage>
VornonAccountRequests::ForgotEmailPassword(ferrox::StringRef email, ferrox::StringRef gameId,
                                           ferrox::StringRef languageCode, OnResponse deleg,
                                           std::optional<float> timeoutInSeconds) {
    ferrox::Ref<VornonMessage> operation =
        MakeForgotEmailPassword(std::move(email), std::move(gameId), std::move(languageCode));
    VornonInternal::SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

ferrox::Ref<VornonMessage> VornonAccountRequests::UpdateEmailPassword(
    ferrox::StringRef email, ferrox::StringRef oldPassword, ferrox::StringRef newPassword,
    ferrox::StringRef gameId, OnResponse deleg, std::optional<float> timeoutInSeconds) {
    ferrox::Ref<VornonMessage> operation = MakeUpdateEmailPassword(
        std::move(email), std::move(oldPassword), std::move(newPassword), std::move(gameId));
    VornonInternal::SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

ferrox::Ref<VornonMessage>
VornonAccountRequests::CheckNickName(ferrox::StringRef nickName, ferrox::StringRef gameId,
                                     OnResponse deleg, std::optional<float> timeoutInSeconds) {
    return SendRequest(ferrox::New<CheckNickNameRequest>(std::move(nickName), std::move(gameId)),
                       std::move(deleg), timeoutInSeconds);
}

void VornonAccountRequests::SetLoginIdSource(LoginIdSource source) {
    LoginIdSourceSlot() = std::move(source);
}

ferrox::Ref<VornonMessage> VornonAccountRequests::RegisterPushNotification(
    ferrox::StringRef pushNotificationToken,
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags, OnResponse deleg,
    std::optional<float> timeoutInSeconds) {
    const LoginIdSource& source = LoginIdSourceSlot();
    const std::string loginId = source ? source() : std::string();
    if (loginId.empty()) {
        Log("[VornonImpl] RegisterPushNotification ERROR! Vornon.Instance.loginId is NULL! You "
            "must login before calling RegisterPushNotification!",
            LogLevel::LOG_LEVEL_ERROR);
        return {};
    }
    g_UsedNewRegisterPushNotification = true;
    return RegisterPushNotificationToken(ferrox::NewString(loginId),
                                         std::move(pushNotificationToken), std::move(tags),
                                         std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonAccountRequests::RegisterPushNotificationToken(
    ferrox::StringRef deviceUDID, ferrox::StringRef pushNotificationDeviceToken,
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags, OnResponse deleg,
    std::optional<float> timeoutInSeconds) {
    if (g_UsedNewRegisterPushNotification)
        g_UsedNewRegisterPushNotification = false;
    else
        Log("[VornonImpl] DEPRECATED - RegisterPushNotification() should be used instead",
            LogLevel::LOG_LEVEL_WARN);
    auto request = ferrox::New<RegisterPushNotificationTokenRequest>();
    request->deviceUDID = std::move(deviceUDID);
    request->pushNotificationDeviceToken = std::move(pushNotificationDeviceToken);
    request->tags = std::move(tags);
    return SendRequest(std::move(request), std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonAccountRequests::SendAndroidPlayerPushNotification(
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> playerIds,
    ferrox::StringRef message,
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
    ferrox::Ref<ValueMap> customData,
    ferrox::Ref<System::Collections::Generic::List<System::DateTime>> scheduledTime,
    OnResponse deleg, std::optional<float> timeoutInSeconds) {
    Log("[VornonImpl] DEPRECATED - SendPlayerPushNotification() should be used instead",
        LogLevel::LOG_LEVEL_WARN);
    auto request = ferrox::New<SendAndroidPlayerPushNotificationRequest>();
    request->playerIds = std::move(playerIds);
    request->message = std::move(message);
    request->tags = std::move(tags);
    request->customData = std::move(customData);
    request->scheduledTime = std::move(scheduledTime);
    return SendRequest(std::move(request), std::move(deleg), timeoutInSeconds);
}

ferrox::Ref<VornonMessage> VornonAccountRequests::SendIOSPlayerPushNotification(
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> playerIds,
    ferrox::Ref<IOSNotification> notification, std::int32_t displayNumber,
    ferrox::StringRef soundFileName,
    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> tags,
    ferrox::Ref<ValueMap> customData,
    ferrox::Ref<System::Collections::Generic::List<System::DateTime>> scheduledTime,
    OnResponse deleg, std::optional<float> timeoutInSeconds) {
    Log("[VornonImpl] DEPRECATED - SendPlayerPushNotification() should be used instead",
        LogLevel::LOG_LEVEL_WARN);
    auto request = ferrox::New<SendIOSPlayerPushNotificationRequest>();
    request->playerIds = std::move(playerIds);
    request->notification = std::move(notification);
    request->displayNumber = displayNumber;
    request->soundFileName = std::move(soundFileName);
    request->tags = std::move(tags);
    request->customData = std::move(customData);
    request->scheduledTime = std::move(scheduledTime);
    return SendRequest(std::move(request), std::move(deleg), timeoutInSeconds);
}

} // namespace Vorn::Vornon
