// The platform downloads of the networking bridge on the host: one web connection per source
// URL (driven with the other web connections on the main thread), its data written as it
// arrives into a temporary file of its own, moved to the destination when complete.
//
// Per URL: state (-1 no download, 0 running, 1 suspended, 3 completed), bytes so far, expected
// bytes (-1 when the server does not say) and the error. A failed or cancelled download ends
// with state -1 and its error set, and its partial data is removed; only a download whose file
// reached its destination is completed.
//
// Suspend closes the transfer and keeps its partial data; resume asks the server for the rest
// ("Range") under the validator of the first answer ("If-Range" with its ETag, else its
// Last-Modified): a server whose file changed answers with the whole file, which replaces the
// partial data. With a queue file, the unfinished downloads (URL, destination, partial file,
// validator, suspended or not) are kept there as they change, and a new downloads object that
// restores the queue carries them on after a restart of the application.
#pragma once

#include "plugins-ios/Networking/NetworkingReachability.h"

#include <cstdint>
#include <functional>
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

    // Keeps the queue in this file from now on and carries on the downloads it lists: a
    // suspended one stays suspended, the others resume at once. An unreadable line is skipped
    // (its download is lost, nothing else).
    void RestoreQueue(const std::string& queueFile);
    // The application's background-events hook: called (once, then forgotten) when no
    // transfer is running any more; at once when none is.
    void SetBackgroundEventsCompletionHandler(std::function<void()> handler);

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
    void SaveQueue();
    void CheckBackgroundEvents();

    std::map<std::string, std::unique_ptr<DownloadConnection>> m_Connections;
    std::map<std::string, Info> m_Info;
    std::string m_QueueFile;
    std::function<void()> m_BackgroundEventsDone;
};

// The process's downloads (installed by the application module).
ConnectionDownloads& GetConnectionDownloads();
