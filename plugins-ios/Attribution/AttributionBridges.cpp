/*
 * Turns the C-style calls of the game's attribution wrappers into calls and records on the SDK
 * trackers. Null strings are resolved here, so the trackers are handed std::string values, or an
 * unset optional where absence has a meaning. AdX goes through a delegate that shares its tracker
 * with the foreground observer, so start-up and each return send the same pair of reports.
 * Nanigans and Adjust write straight to their own tracker or kit.
 */
#include "Attribution/AttributionBridges.h"

#include "Host/NotificationCenter.h"

#include <cstdio>

namespace Tarnwick::Plugins {
namespace {

// Constructing a std::string from a null pointer is undefined, so null becomes an empty string
// here.
std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

} // namespace

// The callback captures this, so the object must stay at its address until the destructor removes
// the observer. Registering in the body, after the initializers, means the callback finds the
// tracker already bound.
AdXVornDelegate::AdXVornDelegate(Platform::Attribution::AdXTracker& tracker,
                                 std::string bundleIdentifier, Platform::NotificationCenter& center,
                                 const std::string& foregroundNotification)
    : m_Tracker(tracker), m_BundleId(std::move(bundleIdentifier)), m_Center(center) {
    m_Token = m_Center.AddObserver(
        foregroundNotification,
        [this](const std::string&, const Platform::UserInfo&) { enterForeground(); });
}

AdXVornDelegate::~AdXVornDelegate() {
    m_Center.RemoveObserver(m_Token);
}

void AdXVornDelegate::enterForeground() {
    m_Tracker.ReportAppOpen();
    m_Tracker.SendEvent("Launch", "");
}

// The tracker's fields are filled before the open is reported, so the first report already has
// them in place. The bundle identifier gets a suffix: "com.a.b" becomes "com.a.b.iOS".
void AdXBridge::ADX_initialize(const char* urlScheme, const char* clientId, const char* appleId,
                               bool isUpgrade) {
    Platform::Attribution::AdXTracker& tracker = m_Delegate.tracker();
    tracker.urlScheme = Text(urlScheme);
    tracker.clientId = Text(clientId);
    tracker.appleId = Text(appleId);
    tracker.bundleId = m_Delegate.bundleIdentifier() + ".iOS";
    tracker.upgrade = isUpgrade;
    tracker.ReportAppOpen();
    tracker.SendEvent("Launch", "");
}

void AdXBridge::ADX_trackAction(const char* name) {
    m_Delegate.tracker().SendEvent(Text(name), "");
}

// The price is written with six decimals, so 4.99 gives "4.990000". Even the largest float needs
// only 46 characters in this form, well within the buffer.
void AdXBridge::ADX_trackSuccessfulPurchase(float price, const char* currency) {
    char data[64];
    std::snprintf(data, sizeof data, "%f", static_cast<double>(price));
    m_Delegate.tracker().SendEvent("Sale", data, Text(currency));
}

void NanigansBridge::Nanigans_setFbAppId(const char* appId) {
    m_Tracker.SetFbAppId(Text(appId));
}

// A null userId leaves the event's user unset, which differs from an empty one. Likewise null keys
// leave the parameters unset, while an array holding only the terminator gives an empty map. A
// repeated key keeps its last value.
void NanigansBridge::Nanigans_trackEvent(const char* userId, const char* type, const char* name,
                                         const char** keys, const char** values) {
    Platform::Attribution::NanigansTracker::Event event;
    if (userId)
        event.userId = userId;
    event.type = Text(type);
    event.name = Text(name);
    if (keys) {
        std::map<std::string, std::string> parameters;
        // Both arrays end with NULL; a shorter value array ends the pairs early.
        for (std::size_t i = 0; keys[i] && values && values[i]; ++i)
            parameters[keys[i]] = values[i];
        event.parameters = std::move(parameters);
    }
    m_Tracker.TrackEvent(std::move(event));
}

// Appends a component on each call without looking for an existing one; a caller that wants just
// one asks ComponentExists first.
void AdjustBridge::CreateAndStart(const std::string& objectName,
                                  const Vorn::AdjustSettings& settings) {
    Platform::Attribution::AdjustKit::Component component;
    component.objectName = objectName;
    component.appToken = settings.appToken;
    component.eventBuffering = settings.eventBuffering;
    component.sandbox = settings.sandbox;
    // The setting is phrased the other way round: startManually = false means the component starts
    // at once.
    component.started = !settings.startManually;
    m_Kit.components.push_back(component);
}

void AdjustBridge::TrackEvent(const std::string& eventToken) {
    m_Kit.events.push_back("event " + eventToken);
}

// The amount stays in cents and gets one decimal, so 499 is recorded as "revenue 499.0 " followed
// by the token.
void AdjustBridge::TrackRevenue(double amountInCents, const std::string& eventToken) {
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.1f", amountInCents);
    m_Kit.events.push_back("revenue " + std::string(amount) + " " + eventToken);
}

} // namespace Tarnwick::Plugins
