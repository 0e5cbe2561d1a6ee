// The platform downloads of the networking bridge on the host: one web connection per source
// URL (driven with the other web connections on the main thread), its data written as it
// arrives into a temporary file of its own, moved to the destination when complete. Suspend
// and resume are not offered (the transfer runs only while the application runs).
//
// Per URL: state (-1 no download, 0 running, 3 completed), bytes so far, expected bytes (-1
// when the server does not say) and the error. A failed or cancelled download ends with state
// -1 and its error set, and its partial data is removed; only a download whose file reached its
// destination is completed.
#pragma once

#include "plugins-ios/Networking/NetworkingReachability.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class DownloadConnection;

class ConnectionDownloads final : public Tarnwick::Plugins::DownloadEngine {
public:
    ConnectionDownloads();
    ~ConnectionDownloads() override;

    void Download(const char* url, const char* path) override;
    int64_t Progress(const char* url) override;
    int64_t Size(const char* url) override;
    int32_t State(const char* url) override;
    const char* Error(const char* url) override;
    void Suspend(const char* url) override;
    void Resume(const char* url) override;
    void Cancel(const char* url) override;

    struct Info {
        int32_t state = 0;
        int64_t size = -1;
        int64_t progress = 0;
        bool hasError = false;
        std::string error;
    };

private:
    friend class DownloadConnection;
    void Finish(const std::string& url, bool completed, const std::string& error);

    std::map<std::string, std::unique_ptr<DownloadConnection>> m_Connections;
    std::map<std::string, Info> m_Info;
};

// The process's downloads (installed by the application module).
ConnectionDownloads& GetConnectionDownloads();
