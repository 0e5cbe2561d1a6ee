/*
 * Forwards launches, actions and purchases to three reporting services, each through the kit its
 * slot holds at the moment of the call. A repeated Init is stopped by a static flag in AdX and
 * Nanigans, and in Adjust by asking the SDK whether its component exists. Tracking calls do not
 * look at that state. Every Nanigans event goes through TrackCustomEvent, which adds the user id
 * that Init kept.
 */
#include "Platform/Attribution/Attribution.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/runtime/String.h"

namespace Vorn {
namespace {

class AdXLogger : public Diagnostics::LoggerSingleton<AdXLogger> {
public:
    static constexpr std::string_view kClassName = "Logger";
    AdXLogger() { SetLoggerName("Package.AdX"); }
};
class AdjustLogger : public Diagnostics::LoggerSingleton<AdjustLogger> {
public:
    static constexpr std::string_view kClassName = "Logger";
    AdjustLogger() { SetLoggerName("Package.Adjust"); }
};
class NanigansLogger : public Diagnostics::LoggerSingleton<NanigansLogger> {
public:
    static constexpr std::string_view kClassName = "Logger";
    NanigansLogger() { SetLoggerName("Package.Nanigans"); }
};

const char* TypeText(Nanigans::EventType type) {
    switch (type) {
    case Nanigans::EventType::Visit:
        return "visit";
    case Nanigans::EventType::Install:
        return "install";
    case Nanigans::EventType::User:
        return "user";
    case Nanigans::EventType::Purchase:
        return "purchase";
    }
    // Reached only by a value cast in from outside the enumerators; the service then gets an empty
    // text, not null.
    return "";
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(NanigansNativeSlot, NanigansNative, NullNanigansNative)
ONDRA_DEFINE_SERVICE_SLOT(AdjustSdkSlot, AdjustSdk, NullAdjustSdk)

namespace AdX {

ONDRA_DEFINE_SERVICE_SLOT(AdXNativeSlot, AdXNative, NullAdXNative)

void AdX::Init(const std::string& urlScheme, const std::string& clientId,
               const std::string& appleId, bool isUpgrade) {
    if (_isInitialized)
        return;
    AdXNativeSlot().Get().ADX_initialize(urlScheme.c_str(), clientId.c_str(), appleId.c_str(),
                                         isUpgrade);
    _isInitialized = true;
}

void AdX::TrackAction(const std::string& action) {
    AdXNativeSlot().Get().ADX_trackAction(action.c_str());
}

void AdX::TrackSuccessfulPurchase(double price, const std::string& currency) {
    // The narrowing rounds: 4.99 goes out as roughly 4.98999977.
    AdXNativeSlot().Get().ADX_trackSuccessfulPurchase(static_cast<float>(price), currency.c_str());
}

} // namespace AdX

void VornAdjust::Init(const std::string& appToken, bool sandbox) {
    AdjustSdk& sdk = AdjustSdkSlot().Get();
    // The SDK's component is the only record of set-up here, so a kit that reports none gets
    // CreateAndStart on every Init.
    if (sdk.ComponentExists())
        return;
    AdjustSettings settings;
    settings.appToken = appToken;
    settings.eventBuffering = true;
    settings.sandbox = sandbox;
    sdk.CreateAndStart(std::string(OBJECT_NAME), settings);
}

void VornAdjust::TrackAction(const std::string& eventToken) {
    AdjustSdkSlot().Get().TrackEvent(eventToken);
}

void VornAdjust::TrackSuccessfulPurchase(std::int32_t amountInCents,
                                         const std::string& eventToken) {
    // The amount stays in cents: 499 is sent as 499.0, not 4.99.
    AdjustSdkSlot().Get().TrackRevenue(static_cast<double>(amountInCents), eventToken);
}

void Nanigans::Init(const std::string& fbAppId, const std::optional<std::string>& userId) {
    if (isInitialized)
        return;
    NanigansNativeSlot().Get().Nanigans_setFbAppId(fbAppId.c_str());
    // Set before the first event below, because TrackCustomEvent reads _userId; set later, the
    // install or visit would go out without the user.
    _userId = userId;
    isInitialized = true;
    const ferrox::StringRef key = ferrox::NewString(std::string(PLAYER_PREFS_KEY));
    // Only the key's presence counts, not its value. The first launch finds none, writes it and
    // reports an install; later launches report a visit as long as the preferences are kept.
    if (OndraEngine::PlayerPrefs::HasKey(key.Get())) {
        TrackCustomEvent(EventType::Visit, std::string(VISIT_NAME), nullptr);
    } else {
        OndraEngine::PlayerPrefs::SetInt(key.Get(), 1);
        TrackCustomEvent(EventType::Install, std::string(INSTALL_NAME), nullptr);
    }
}

void Nanigans::TrackPurchase(const std::string& name, std::uint32_t value) {
    const Parameters parameters = {{std::string(VALUE_PARAMETER_KEY), std::to_string(value)}};
    TrackCustomEvent(EventType::Purchase, name, &parameters);
}

void Nanigans::TrackTutorialComplete() {
    TrackCustomEvent(EventType::User, std::string(TUTORIAL_COMPLETE_NAME), nullptr);
}

void Nanigans::TrackCustomEvent(EventType type, const std::string& name,
                                const Parameters* parameters) {
    const char* user = _userId ? _userId->c_str() : nullptr;
    NanigansNative& native = NanigansNativeSlot().Get();
    if (!parameters) {
        native.Nanigans_trackEvent(user, TypeText(type), name.c_str(), nullptr, nullptr);
        return;
    }
    // The arrays only borrow the texts held by the parameters, so they last no longer than this
    // call. Two pairs give three entries in each array, the last one null; an empty list gives
    // arrays holding just the null.
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& pair : *parameters) {
        keys.push_back(pair.first.c_str());
        values.push_back(pair.second.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    native.Nanigans_trackEvent(user, TypeText(type), name.c_str(), keys.data(), values.data());
}

// The stored preferences key stays, so an Init after this reports a visit if an earlier one wrote
// the key.
void ResetAttributionForTests() {
    AdX::AdX::_isInitialized = false;
    Nanigans::isInitialized = false;
    Nanigans::_userId.reset();
}

} // namespace Vorn
