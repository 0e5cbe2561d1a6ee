#include "Kontagent/KontagentBridge.h"

#include "Device/DeviceProfile.h"
#include "Host/NotificationCenter.h"
#include "Preferences/TypedFileStore.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace Tarnwick::Plugins {
namespace {

using Platform::Kontagent::GetKontagentKit;
using Platform::Kontagent::ParameterMap;

constexpr const char* kZeroIdentifier = "00000000-0000-0000-0000-000000000000";

std::string AppendJsonString(std::string out, const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string AdvertisingIdentifier() {
    const Platform::DeviceProfile& profile = Platform::GetDeviceProfile();
    if (!profile.advertisingTrackingEnabled || profile.advertisingIdentifier.empty())
        return kZeroIdentifier;
    return profile.advertisingIdentifier;
}

bool Given(const char* text) {
    return text && *text;
}

} // namespace

KontagentBridge::KontagentBridge(KontagentEnvironment environment) : m_Env(std::move(environment)) {
    if (!m_Env.now)
        m_Env.now = [] {
            return std::chrono::duration<double>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    if (!m_Env.vendorIdentifier)
        m_Env.vendorIdentifier = [] { return Platform::GetDeviceProfile().vendorIdentifier; };
}

KontagentBridge::~KontagentBridge() {
    for (int token : m_Observers)
        Platform::DefaultNotificationCenter().RemoveObserver(token);
}

std::array<std::uint8_t, 16> KontagentBridge::UuidBytes(const std::string& text) {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-')
            continue;
        const int high = HexValue(text[i]);
        const int low = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        if (high < 0 || low < 0 || count == 16)
            return {};
        bytes[count++] = static_cast<std::uint8_t>(high << 4 | low);
        ++i;
    }
    return count == 16 ? bytes : std::array<std::uint8_t, 16>{};
}

std::string KontagentBridge::SenderId(const std::array<std::uint8_t, 16>& vendorIdentifier) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value =
            value << 8 | static_cast<std::uint8_t>(vendorIdentifier[i] ^ vendorIdentifier[i + 8]);
    return std::to_string(value);
}

std::string KontagentBridge::InsertPair(std::string json, const std::string& key,
                                        const std::string& value) {
    if (json.size() <= 1)
        return json;
    const char last = json.back();
    json.pop_back();
    if (json.size() + 1 > 2)
        json.push_back(',');
    json = AppendJsonString(std::move(json), key);
    json.push_back(':');
    json = AppendJsonString(std::move(json), value);
    json.push_back(last);
    return json;
}

void KontagentBridge::StartSession(const char* apiKey, bool testMode, const char* appVersion) {
    if (m_Started)
        return;
    m_Started = true;
    m_TestMode = testMode;
    m_ApiKey = apiKey ? apiKey : "";
    m_SenderId = SenderId(UuidBytes(m_Env.vendorIdentifier()));
    m_Version = appVersion ? appVersion : "";
    const Platform::DeviceProfile& profile = Platform::GetDeviceProfile();
    m_OsVersion = "ios_" + profile.systemVersion;
    m_DeviceVersion = m_Env.hardwareModel.empty() ? profile.model : m_Env.hardwareModel;
    for (char& c : m_DeviceVersion)
        if (c == ',')
            c = '.';
    RunSessionStart(true);

    Platform::NotificationCenter& center = Platform::DefaultNotificationCenter();
    m_Observers.push_back(center.AddObserver(
        "UIApplicationDidEnterBackgroundNotification",
        [this](const std::string&, const Platform::UserInfo&) { EnterBackground(); }));
    m_Observers.push_back(center.AddObserver(
        "UIApplicationWillEnterForegroundNotification",
        [this](const std::string&, const Platform::UserInfo&) { EnterForeground(); }));
    m_Observers.push_back(center.AddObserver(
        "UIApplicationDidReceiveMemoryWarningNotification",
        [this](const std::string&, const Platform::UserInfo&) { ReceiveMemoryWarning(); }));
}

void KontagentBridge::Send(const std::string& name, const ParameterMap& parameters) {
    GetKontagentKit().CustomEvent(name, parameters);
}

void KontagentBridge::CustomEvent(const char* name, const char* st1, const char* st2,
                                  const char* st3, const char* level, const char* val,
                                  const char* data) {
    ParameterMap parameters;
    if (Given(st1))
        parameters.Put("st1", st1);
    if (Given(st2))
        parameters.Put("st2", st2);
    if (Given(st3))
        parameters.Put("st3", st3);
    if (Given(level))
        parameters.Put("l", level);
    if (Given(val))
        parameters.Put("v", val);
    std::string json = Given(data) ? std::string(data) : std::string("{}");
    json = InsertPair(std::move(json), "ver", m_Version);
    json = InsertPair(std::move(json), "os_version", m_OsVersion);
    json = InsertPair(std::move(json), "device_version", m_DeviceVersion);
    parameters.Put("data", json);
    Send(name ? name : "", parameters);
}

void KontagentBridge::RevenueTracking(std::int32_t val) {
    GetKontagentKit().RevenueTracking(val);
}

const char* KontagentBridge::GetUserID() {
    return m_SenderId.c_str();
}

void KontagentBridge::RunSessionStart(bool first) {
    m_SessionStart = std::floor(m_Env.now());
    GetKontagentKit().StartSession(m_ApiKey, m_SenderId, m_TestMode ? 1 : 0, true);
    if (m_TestMode)
        GetKontagentKit().EnableDebug();
    Platform::TypedFileStore& defaults = *m_Env.userDefaults;
    if (first) {
        ParameterMap device;
        device.Put("v_maj", m_Version);
        device.Put("m", "apple");
        GetKontagentKit().SendDeviceInformation(device);
        const std::int32_t starts = defaults.GetInt(m_ApiKey, 0) + 1;
        ParameterMap start;
        start.Put("st1", "APP");
        start.Put("st2", "APP_START");
        start.Put("v", std::to_string(starts));
        Send("APP_START", start);
        defaults.SetAndSave(m_ApiKey, starts);
    }
    const Platform::DeviceProfile& profile = Platform::GetDeviceProfile();
    std::string data = "{}";
    data = InsertPair(std::move(data), "idfa", AdvertisingIdentifier());
    data = InsertPair(std::move(data), "idfv", m_Env.vendorIdentifier());
    data = InsertPair(std::move(data), "language", profile.preferredLanguage);
    data = InsertPair(std::move(data), "country", m_Env.country);
    ParameterMap session;
    session.Put("st1", "APP");
    session.Put("st2", "SESSION_START");
    session.Put("data", data);
    Send("SESSION_START", session);

    const std::int32_t flag = defaults.GetInt(kCrashFlagKey, 0);
    if (flag < 0) {
        ParameterMap crash;
        crash.Put("st1", "APP");
        crash.Put("st2", "APP_CRASH");
        Send("crashflag", crash);
    } else if (flag > 0) {
        ParameterMap crash;
        crash.Put("st1", "APP");
        crash.Put("st2", "APP_CRASH");
        crash.Put("v", std::to_string(flag));
        Send("crashflag_memory_warnings", crash);
    }
    WriteCrashFlag(m_MemoryWarnings == 0 ? -1 : m_MemoryWarnings);
}

void KontagentBridge::WriteCrashFlag(std::int32_t value) {
    m_Env.userDefaults->Set(kCrashFlagKey, value);
    if (m_MemoryWarnings <= 1)
        m_Env.userDefaults->Save();
}

void KontagentBridge::EnterBackground() {
    ParameterMap stop;
    stop.Put("st1", "APP");
    stop.Put("st2", "SESSION_STOP");
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%d",
                  static_cast<int>(std::floor(m_Env.now()) - m_SessionStart));
    stop.Put("v", seconds);
    Send("SESSION_STOP", stop);
    GetKontagentKit().StopSession();
    WriteCrashFlag(0);
}

void KontagentBridge::EnterForeground() {
    RunSessionStart(false);
}

void KontagentBridge::ReceiveMemoryWarning() {
    ++m_MemoryWarnings;
    WriteCrashFlag(m_Env.userDefaults->GetInt(kCrashFlagKey, 0) != 0 ? m_MemoryWarnings : 0);
}

} // namespace Tarnwick::Plugins
