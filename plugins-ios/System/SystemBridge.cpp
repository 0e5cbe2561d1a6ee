/*
 * Answers the script side's questions about the system: background and foreground changes, device
 * identifiers, language, network state and memory use. Identifiers come from the functions in
 * m_Sources, where a missing function means that the value is not available. The event observers
 * and the text behind returned pointers belong to the HostSystem object, so neither outlives it.
 */
#include "plugins-ios/System/SystemBridge.h"

#include "plugins-ios/Networking/NetworkingReachability.h"

#include "Device/DeviceProfile.h"
#include "Host/NotificationCenter.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tarnwick::Plugins {

namespace {

constexpr const char* kDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";
constexpr const char* kWillEnterForeground = "UIApplicationWillEnterForegroundNotification";

// Compares ASCII ranges directly, so the result does not depend on the process's locale.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// "en-US" gives "en", while "english" and "e" give an empty text. Chinese keeps the whole
// identifier, as in "zh-Hans", because the part after the language tells the scripts apart.
std::string LanguageCodeOfIdentifier(const std::string& identifier) {
    size_t end = 0;
    while (end < identifier.size() && IsLetter(identifier[end]))
        ++end;
    // A language code is two or three letters, ended by the identifier or a separator.
    if (end < 2 || end > 3 ||
        (end < identifier.size() && identifier[end] != '-' && identifier[end] != '_'))
        return std::string();
    std::string code = identifier.substr(0, end);
    return code == "zh" ? identifier : code;
}

// The observers capture this object, so they have to be removed before it goes away.
HostSystem::~HostSystem() {
    StopSystemEvents();
}

// A token of 0 means no observer, which lets this run before any registration and more than once.
void HostSystem::StopSystemEvents() {
    for (int& token : m_Tokens) {
        if (token != 0)
            Platform::DefaultNotificationCenter().RemoveObserver(token);
        token = 0;
    }
    m_Callback = nullptr;
}

void HostSystem::PlatformLogToConsole(const char* message) {
    std::fprintf(stderr, "%s\n", message != nullptr ? message : "");
}

void HostSystem::PlatformSystemEventsInit(SuspendCallback callback) {
    // Removes the observers of an earlier call; otherwise each change would be reported twice.
    StopSystemEvents();
    Platform::NotificationCenter& center = Platform::DefaultNotificationCenter();
    m_Callback = callback;
    m_Tokens[0] = center.AddObserver(kDidEnterBackground,
                                     [this](const std::string&, const Platform::UserInfo&) {
                                         // The callback gets 1 when the application enters the
                                         // background and 0 when it is about to return.
                                         if (m_Callback != nullptr)
                                             m_Callback(1);
                                     });
    m_Tokens[1] = center.AddObserver(kWillEnterForeground,
                                     [this](const std::string&, const Platform::UserInfo&) {
                                         if (m_Callback != nullptr)
                                             m_Callback(0);
                                     });
}

int HostSystem::PlatformGetAdvertisingTrackingEnabled() {
    // Returns -1 when either source is missing, which keeps "unknown" apart from 0, "turned off".
    if (m_Sources.advertisingIdentifier == nullptr ||
        m_Sources.advertisingTrackingEnabled == nullptr)
        return -1;
    return m_Sources.advertisingTrackingEnabled() ? 1 : 0;
}

const char* HostSystem::PlatformGetAdvertisingIdentifier() {
    if (m_Sources.advertisingIdentifier == nullptr)
        return nullptr;
    const char* text = m_Sources.advertisingIdentifier();
    if (text == nullptr)
        return nullptr;
    // m_Kept is shared with PlatformGetIdentifierForVendor: a returned pointer holds only until
    // the next successful call of either method.
    m_Kept = text;
    return m_Kept.c_str();
}

const char* HostSystem::PlatformGetIdentifierForVendor() {
    const char* text =
        m_Sources.vendorIdentifier != nullptr ? m_Sources.vendorIdentifier() : nullptr;
    // An empty vendor identifier counts as none, whereas the advertising identifier is passed on
    // even when it is empty.
    if (text == nullptr || *text == '\0')
        return nullptr;
    m_Kept = text;
    return m_Kept.c_str();
}

char* HostSystem::_getIdentifierForVendor() {
    const char* text =
        m_Sources.vendorIdentifier != nullptr ? m_Sources.vendorIdentifier() : nullptr;
    if (text == nullptr || *text == '\0')
        return nullptr;
    // Unlike the method above, this hands out a copy made with malloc, which the caller has to
    // free.
    return ::strdup(text);
}

void HostSystem::Vorn_Diagnostics_Abort() {
    // The log files are stdio streams: what the failed assertion logged reaches them first.
    std::fflush(nullptr);
    std::abort();
}

int HostSystem::Vorn_Localization_GetLocale(int bufferLength, char* buffer) {
    if (bufferLength < 0 || (bufferLength > 0 && buffer == nullptr))
        return -1;
    const std::string code =
        LanguageCodeOfIdentifier(Platform::GetDeviceProfile().preferredLanguage);
    if (code.empty())
        return -1;
    const int n = static_cast<int>(code.size());
    // A null buffer, possible only with length 0, asks for the size needed: "en" gives 3, with the
    // terminator.
    if (buffer == nullptr)
        return n + 1;
    // The terminator has to fit too: "en" needs a length of 3, and a length of 2 gives -2 with the
    // buffer untouched.
    if (n >= bufferLength)
        return -2;
    std::memcpy(buffer, code.c_str(), code.size() + 1);
    return n;
}

int HostSystem::NetworkStatus() {
    return NetworkReachability();
}

int HostSystem::MT_GetCurrentMemoryBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return -1;
    long long pages = 0, resident = 0;
    // The first two fields are the total and the resident size, both in pages; only the second is
    // used.
    const int read = std::fscanf(statm, "%lld %lld", &pages, &resident);
    std::fclose(statm);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (read != 2 || resident < 0 || pageSize <= 0)
        return -1;
    // With pages of 4096 bytes, 25600 resident pages make 104857600 bytes. The product is computed
    // in long long and capped at INT_MAX, so a large process does not turn negative.
    const long long bytes = resident * pageSize;
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

} // namespace Tarnwick::Plugins
