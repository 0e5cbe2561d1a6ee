// Vorn.Platform.Networking: whether the device has a network path and of which kind, with a
// change event, and downloads of a file from a URL to a local path that the platform runs,
// addressed by their source URL. Main thread.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vorn::Platform {

// The native entry points.
class NetworkingPlatform {
public:
    using StatusChangedCallback = void (*)(int32_t status);
    virtual ~NetworkingPlatform() = default;
    virtual void PlatformReachabilityInit(StatusChangedCallback callback) = 0;
    virtual int32_t PlatformReachabilityStatus() = 0;
    virtual void PlatformDownloadFileToPath(const char* url, const char* path) = 0;
    virtual int64_t PlatformGetDownloadProgressForFile(const char* url) = 0;
    virtual int64_t PlatformGetDownloadSizeForFile(const char* url) = 0;
    virtual int32_t PlatformGetDownloadStateForFile(const char* url) = 0;
    // The error's text, kept by the native side; null without one.
    virtual const char* PlatformGetDownloadErrorForFile(const char* url) = 0;
    virtual void PlatformSuspendDownloadingFile(const char* url) = 0;
    virtual void PlatformResumeDownloadingFile(const char* url) = 0;
    virtual void PlatformCancelDownloadingFile(const char* url) = 0;
};

// No network facilities: status unknown, no download ever exists.
class NullNetworkingPlatform final : public NetworkingPlatform {
public:
    void PlatformReachabilityInit(StatusChangedCallback) override {}
    int32_t PlatformReachabilityStatus() override { return 0; }
    void PlatformDownloadFileToPath(const char*, const char*) override {}
    int64_t PlatformGetDownloadProgressForFile(const char*) override { return -1; }
    int64_t PlatformGetDownloadSizeForFile(const char*) override { return -1; }
    int32_t PlatformGetDownloadStateForFile(const char*) override { return -1; }
    const char* PlatformGetDownloadErrorForFile(const char*) override { return nullptr; }
    void PlatformSuspendDownloadingFile(const char*) override {}
    void PlatformResumeDownloadingFile(const char*) override {}
    void PlatformCancelDownloadingFile(const char*) override {}
};

ServiceSlot<NetworkingPlatform>& NetworkingPlatformSlot();

class Networking {
public:
    enum class InternetConnectionStatus : int32_t { Unknown = 0, Offline = 1, WWAN = 2, WiFi = 3 };
    enum class DownloadState : int32_t {
        NotExist = -1,
        Running = 0,
        Suspended = 1,
        Canceling = 2,
        Completed = 3,
    };
    using StatusHandler = std::function<void(InternetConnectionStatus)>;

    static InternetConnectionStatus connectionStatus();
    // Returns a token for the removal.
    static int add_onConnectionStatusChanged(StatusHandler handler);
    static void remove_onConnectionStatusChanged(int token);
    // Called from native code; the handlers get the status as read now (the argument is
    // not used).
    static void Callback(int32_t status);

    static void DownloadFileToPath(const std::string& url, const std::string& path);
    static int64_t GetDownloadProgressForFile(const std::string& url);
    static int64_t GetDownloadSizeForFile(const std::string& url);
    static DownloadState GetDownloadStateForFile(const std::string& url);
    static std::optional<std::string> GetDownloadErrorForFile(const std::string& url);
    static void SuspendDownloadingFile(const std::string& url);
    static void ResumeDownloadingFile(const std::string& url);
    static void CancelDownloadingFile(const std::string& url);

    // Runs the class initialisation again with the kit installed now (tests).
    static void ResetForTests();

private:
    static void EnsureInitialised();
};

} // namespace Vorn::Platform
