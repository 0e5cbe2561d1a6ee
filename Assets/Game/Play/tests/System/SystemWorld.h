// The world of the system operations' tests: the client kit's backend world (the real backend
// client against the loopback peer, the stepped timer, the main queue), a python3 HTTP server on
// 127.0.0.1 that serves a folder with e-tags (answering "If-None-Match" with 304 and logging
// every request), a cache folder of its own, and a container with everything the system
// operations' registration resolves. Analytics records and the engine log are recorded.
#pragma once

#include "BackendWorld.h"

#include "Foundation/DI/Container.h"
#include "Game/Play/ISystemOperations.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {

ferrox::StringRef Str(const char* text);
ferrox::StringRef Str(const std::string& text);

// What the analytics records reported, in order: "start <url>", "success <url>",
// "failure <url>: <message>".
extern std::vector<std::string> g_ConfigEvents;
// What reached the engine log: "<type> <text>".
extern std::vector<std::string> g_EngineLog;
// What the callbacks of a test saw.
extern std::vector<std::string> g_Seen;
// How often the order executor was asked to run an order.
extern int g_LocalExecutions;

class SystemWorld : public ClientKit::Testing::BackendWorld {
protected:
    void SetUp() override;
    void TearDown() override;
    // An online port against the peer with an online main queue.
    void Online();
    // An offline port and an offline main queue.
    void Offline();
    // The registered system operations (resolved from the container).
    ISystemOperations& Ops();
    // The url of a served file.
    std::string Url(const std::string& path) const;
    // Writes a served file.
    void Serve(const std::string& path, const std::string& bytes);
    // The server's request log: "<path> <status>" per request.
    std::vector<std::string> ServerLog() const;
    // Frames until the operation is finalized (false after 15 s of real time).
    bool RunToEnd(const ferrox::ObjectRef& operation);
    // The queue's entries, head first.
    std::vector<ferrox::ObjectRef> QueueEntries();

    ferrox::Ref<DI::Container> container;
    std::string root;   // the temporary folder of the test
    std::string served; // the server's folder
    std::string cache;  // the cache folder of the downloads
    bool offline = false;

private:
    void StartServer();
    void StopServer();
    pid_t m_Server = -1;
    int m_ServerPort = 0;
};

void RegisterSystemTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play::Tests
