// The native half of Vorn.Platform.Networking: the reachability watcher (over the host's
// rtnetlink watcher: the first read when it starts, its change reports reach the main thread
// through the main run loop) and the
// download entry points, which go to the installed download engine.
#pragma once

#include "Platform/Networking/Networking.h"

#include "Network/ReachabilityWatcher.h"

#include <atomic>
#include <cstdint>

namespace Tarnwick::Plugins {

// Status (Networking.InternetConnectionStatus) of reachability flags.
int32_t StatusFromReachabilityFlags(uint32_t flags);

class VornNetworkingReachability {
public:
    using Callback = Vorn::Platform::NetworkingPlatform::StatusChangedCallback;

    // Starts the kernel watcher and reads the state once; false (status stays Unknown) when it
    // cannot run.
    bool startWatching();
    void stopWatching();
    int32_t status() const { return m_Status.load(std::memory_order_acquire); }
    Callback callback() const { return m_Callback; }
    void setCallback(Callback callback) { m_Callback = callback; }
    // The status function: stores the status of the flags and calls the callback (main thread).
    void ApplyFlags(uint32_t flags);

private:
    Platform::ReachabilityWatcher m_Watcher;
    std::atomic<int32_t> m_Status{0};
    Callback m_Callback = nullptr;
};

// Creates and starts the shared watcher when there is none, then sets its callback (null
// allowed); main thread.
void PlatformReachabilityInit(VornNetworkingReachability::Callback callback);
// The shared watcher (null before the first init).
VornNetworkingReachability* SharedNetworkingReachability();
// The shared watcher's status (Unknown without one); any thread.
int32_t PlatformReachabilityStatus();
// Stops and drops the shared watcher (application shutdown, tests).
void ShutdownReachability();

// The engine's reachability (0 not reachable, 1 carrier, 2 local network): the device
// profile's setting when it holds one (tests), else the shared watcher's status.
int NetworkReachability();

// What runs downloads. Per URL: state (Networking.DownloadState), bytes so far, expected bytes
// and the error text.
class DownloadEngine {
public:
    virtual ~DownloadEngine() = default;
    virtual void Download(const char* url, const char* path) = 0;
    virtual int64_t Progress(const char* url) = 0;
    virtual int64_t Size(const char* url) = 0;
    virtual int32_t State(const char* url) = 0;
    virtual const char* Error(const char* url) = 0;
    virtual void Suspend(const char* url) = 0;
    virtual void Resume(const char* url) = 0;
    virtual void Cancel(const char* url) = 0;
};

// No engine: no download exists.
class NullDownloadEngine final : public DownloadEngine {
public:
    void Download(const char*, const char*) override {}
    int64_t Progress(const char*) override { return 0; }
    int64_t Size(const char*) override { return 0; }
    int32_t State(const char*) override { return -1; }
    const char* Error(const char*) override { return nullptr; }
    void Suspend(const char*) override {}
    void Resume(const char*) override {}
    void Cancel(const char*) override {}
};

ServiceSlot<DownloadEngine>& DownloadEngineSlot();

class HostNetworking final : public Vorn::Platform::NetworkingPlatform {
public:
    void PlatformReachabilityInit(StatusChangedCallback callback) override {
        Plugins::PlatformReachabilityInit(callback);
    }
    int32_t PlatformReachabilityStatus() override { return Plugins::PlatformReachabilityStatus(); }
    void PlatformDownloadFileToPath(const char* url, const char* path) override {
        DownloadEngineSlot().Get().Download(url, path);
    }
    int64_t PlatformGetDownloadProgressForFile(const char* url) override {
        return DownloadEngineSlot().Get().Progress(url);
    }
    int64_t PlatformGetDownloadSizeForFile(const char* url) override {
        return DownloadEngineSlot().Get().Size(url);
    }
    int32_t PlatformGetDownloadStateForFile(const char* url) override {
        return DownloadEngineSlot().Get().State(url);
    }
    const char* PlatformGetDownloadErrorForFile(const char* url) override {
        return DownloadEngineSlot().Get().Error(url);
    }
    void PlatformSuspendDownloadingFile(const char* url) override {
        DownloadEngineSlot().Get().Suspend(url);
    }
    void PlatformResumeDownloadingFile(const char* url) override {
        DownloadEngineSlot().Get().Resume(url);
    }
    void PlatformCancelDownloadingFile(const char* url) override {
        DownloadEngineSlot().Get().Cancel(url);
    }
};

} // namespace Tarnwick::Plugins
