// A python3 HTTP server on 127.0.0.1 with scripted answers, and a main-thread pump the test
// drains by hand.
#pragma once

#include "DownloadableFiles/DownloadableFiles.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Vorn::DownloadableFiles::Tests {

class TestServer {
public:
    // Serves `folder` under /files/ beside the scripted paths (see TestServer.cpp).
    explicit TestServer(const std::string& folder);
    ~TestServer();
    std::string Url(const std::string& path) const;
    int Port() const { return m_Port; }

private:
    pid_t m_Pid = -1;
    int m_Port = 0;
};

// Queues every callback; the test runs them on its own (main) thread.
class QueuePump final : public Pump {
public:
    void CallOnMainThread(std::function<void()> callback) override;
    // Runs queued callbacks until done() holds; false when nothing arrives for a minute.
    bool RunUntil(const std::function<bool()>& done);
    int Calls() const { return m_Calls; }

private:
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::vector<std::function<void()>> m_Queue;
    int m_Calls = 0;
};

// A fresh folder under /tmp, removed with its content.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

} // namespace Vorn::DownloadableFiles::Tests
