/*
 * Bridges the game to the support desk through class-wide state. Init creates the object that
 * receives the SDK's messages, installs the SDK and loads the stored spending; until it has run,
 * the calls that go to the SDK do nothing. Tracked revenue adds to a total in cents that is saved
 * at once, and Launch turns that total and the install time into metadata and tags for the help
 * screen. Messages from the SDK arrive at the component's methods, which check them and call the
 * handlers that are set.
 */
#include "Platform/HelpShift/HelpShift.h"

#include "Foundation/Async/Engine/EngineCoroutines.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <system_error>

namespace Vorn {
namespace {

constexpr const char* kLifetimeValueKey = "lifetimeValue";
constexpr const char* kInstallTimeKey = "HelpShiftInstallTime";
constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";

ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text);
}

std::string GetPref(const char* key, const char* fallback) {
    const ferrox::StringRef value =
        OndraEngine::PlayerPrefs::GetString(S(key).Get(), S(fallback).Get());
    // A null result from the store is replaced by the fallback, so callers get a text in either
    // case.
    return value ? ferrox::ToUtf8(value.Get()) : std::string(fallback);
}

void SetPref(const char* key, const std::string& value) {
    OndraEngine::PlayerPrefs::SetString(S(key).Get(), S(value).Get());
}

std::chrono::system_clock::time_point Now() {
    // The replaceable clock serves both the stored install time and the first-day check, so the
    // two stay comparable.
    return HelpShift::now ? HelpShift::now() : std::chrono::system_clock::now();
}

// Local date and time, to the second; parses back to the same moment.
std::string FormatLocal(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // With a four-digit year the format gives 19 characters and a terminator, well within the
    // buffer.
    char text[32];
    std::strftime(text, sizeof text, kTimeFormat, &local);
    return text;
}

std::optional<std::chrono::system_clock::time_point> ParseLocal(const std::string& text) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, kTimeFormat);
    // An empty text, as read when no install time is stored, fails here and gives no value.
    if (in.fail())
        return std::nullopt;
    // A negative flag makes mktime work out whether daylight saving applied. The zero left by the
    // initialiser would mean standard time and move summer times by an hour.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

// An integer in decimal, with optional sign and surrounding blanks.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so the plus is taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" yields 12 but stops at the x, so it is refused. A
    // number too large for 64 bits is refused through the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Overwrites the value of a known key in place and otherwise appends, so keys stay unique and keep
// the order in which they were first set.
void SetPair(SupportPairs& pairs, const std::string& key, const std::string& value) {
    for (auto& pair : pairs)
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    pairs.emplace_back(key, value);
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(HelpShiftSdkSlot, HelpShiftSdk, NullHelpShiftSdk)

FERROX_DESCRIBE(HelpShift) {
    FERROX_METHOD(builder, didReceiveInAppNotificationCount);
    FERROX_METHOD(builder, helpshiftSessionBegan);
    FERROX_METHOD(builder, helpshiftSessionEnded);
}

void HelpShift::Init(const std::string& apiKey, const std::string& domainName,
                     const std::string& appId) {
    // The pointer doubles as the "Init has run" flag, so a second call changes nothing, even with
    // other keys.
    if (_support)
        return;
    Engine::EngineCoroutines& engine = Engine::GetEngineCoroutines();
    const Engine::EngineObjectId object = engine.newGameObject(std::string(GAME_OBJECT_NAME));
    // Without an object the SDK is still installed; only the receiver of its messages is absent.
    if (object != 0) {
        engine.dontDestroyOnLoad(object);
        engine.addBehaviour(object, "Vorn.HelpShift");
    }
    SetPair(_config, "requireEmail", "YES");
    SetPair(_config, "showThanksAlert", "no");
    SetPair(_tags, "manufacturer", "apple");
    // The object name given to the SDK must match the object created above, since messages are
    // delivered by that name.
    const SupportPairs install = {{"ondraGameObject", std::string(GAME_OBJECT_NAME)},
                                  {"enableInAppNotification", "yes"}};
    _support = &HelpShiftSdkSlot().Get();
    HelpShiftSdkSlot().Get().Install(apiKey, domainName, appId, install);

    // The total is kept as decimal text in cents, and a missing key reads as "0". An unreadable
    // text leaves the counter alone and stays stored until revenue is next tracked.
    const std::string stored = GetPref(kLifetimeValueKey, "0");
    if (const auto value = ParseInteger(stored))
        _LifetimeValue = *value;
    else
        VORN_LOG_ERROR(Logger, "Stored lifetime value \"{0}\" is not an integer; counting from 0",
                       stored);
    // Written only when absent, so later launches keep the time of the first one.
    if (!OndraEngine::PlayerPrefs::HasKey(S(kInstallTimeKey).Get()))
        SetPref(kInstallTimeKey, FormatLocal(Now()));
}

void HelpShift::SetUserIdentifier(const std::string& identifier) {
    if (_support)
        HelpShiftSdkSlot().Get().SetUserIdentifier(identifier);
}

void HelpShift::SetNameAndEmail(const std::string& name, const std::string& email) {
    if (_support)
        HelpShiftSdkSlot().Get().SetNameAndEmail(name, email);
}

void HelpShift::TrackRevenueInUSD(double revenue) {
    if (!_support)
        return;
    // Dollars become whole cents, with the half added for rounding: 4.99 gives about 499.5, which
    // is cut to 499.
    _LifetimeValue += static_cast<std::int64_t>(std::trunc(revenue * 100 + 0.5));
    SetPref(kLifetimeValueKey, std::to_string(_LifetimeValue));
}

std::int32_t HelpShift::getUserTier() {
    // The limits are in cents and each upper limit belongs to the next tier: 4999 is tier 1, 5000
    // (50 dollars) is tier 2, and 50000 is tier 4.
    if (_LifetimeValue <= 0)
        return 0;
    if (_LifetimeValue < 5000)
        return 1;
    if (_LifetimeValue < 10000)
        return 2;
    if (_LifetimeValue < 50000)
        return 3;
    return 4;
}

void HelpShift::Launch() {
    if (!_support)
        return;
    std::ostringstream dollars;
    // The classic locale keeps a point as the decimal sign and adds no digit grouping, whatever
    // the global locale is.
    dollars.imbue(std::locale::classic());
    // Fifteen digits hide the binary noise of the multiplication, so 1999 cents come out as
    // "19.99".
    dollars.precision(15);
    dollars << static_cast<double>(_LifetimeValue) * 0.01;
    _userData["lifetimeValue"] = SupportValue{dollars.str(), {}, false};
    // Replaces the tier of an earlier Launch instead of adding a second one.
    SetPair(_tags, "tier", "tier" + std::to_string(getUserTier()));

    SupportValue tags;
    tags.isList = true;
    // Only the values are sent, so the list reads like "apple", "tier2"; the keys serve just to
    // replace entries.
    for (const auto& pair : _tags)
        tags.list.push_back(pair.second);
    const auto installed = ParseLocal(GetPref(kInstallTimeKey, ""));
    // Added to the local list and not to _tags, so the tag disappears by itself once 24 hours have
    // passed. Without a readable install time it is left out.
    if (installed && Now() - *installed < std::chrono::hours(24))
        tags.list.push_back("isFirstDayOfPlaying");
    _userData["hs-tags"] = tags;
    HelpShiftSdkSlot().Get().ShowFAQs(_config, _userData);
}

void HelpShift::PauseDispayOfInAppNotification(bool pause) {
    if (_support)
        HelpShiftSdkSlot().Get().PauseDisplayOfInAppNotification(pause);
}

std::int32_t HelpShift::NotificationCount() {
    return _support ? HelpShiftSdkSlot().Get().GetNotificationCount(false) : 0;
}

// A count that is not an integer is logged and dropped: the game keeps the count it had.
void HelpShift::didReceiveInAppNotificationCount(System::String* count) {
    const std::string text = count ? ferrox::ToUtf8(count) : std::string();
    const auto value = ParseInteger(text);
    // Parsing is done in 64 bits, so 3000000000 is a valid integer there but is refused here
    // instead of being cut to 32 bits. A null count arrives as an empty text and is refused too.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        VORN_LOG_ERROR(Logger, "Unread count \"{0}\" is not an integer", text);
        return;
    }
    // Calling an empty std::function would throw, hence the test here and in the session handlers.
    if (onNotificationCountReceived)
        onNotificationCountReceived(static_cast<std::int32_t>(*value));
}

void HelpShift::helpshiftSessionBegan() {
    if (onSessionBegin)
        onSessionBegin();
}

void HelpShift::helpshiftSessionEnded() {
    if (onSessionEnd)
        onSessionEnd();
}

// Clearing _support lets Init run again. The stored preferences are not touched, so the next Init
// reads the old total and install time.
void HelpShift::ResetForTests() {
    onSessionBegin = nullptr;
    onSessionEnd = nullptr;
    onNotificationCountReceived = nullptr;
    _userData.clear();
    _support = nullptr;
    _config.clear();
    _tags.clear();
    _LifetimeValue = 0;
    now = nullptr;
}

void RegisterHelpShiftClasses(ferrox::Image& image) {
    ferrox::RegisterClass<HelpShift>(image, "Vorn");
}

} // namespace Vorn
