// A plain HTTP server on a free loopback port over one folder (nginx in a folder of its own,
// started as a child process): files under their paths, and each alias prefix ("/a/b/") over
// the same folder. Static files carry nginx's e-tags, so the client's e-tagged loads work as
// against the content server.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Vorn::Tarnwick::Registry::OnlineTests {

class ServedFolder {
public:
    ServedFolder() = default;
    ~ServedFolder() { Stop(); }
    ServedFolder(const ServedFolder&) = delete;
    ServedFolder& operator=(const ServedFolder&) = delete;

    // False when nginx is missing or did not start listening.
    bool Start(const std::filesystem::path& folder, const std::vector<std::string>& aliases);
    void Stop();
    // "http://127.0.0.1:<port>".
    std::string Origin() const;

private:
    std::filesystem::path m_Root;
    int m_Port = 0;
    pid_t m_Pid = -1;
};

// A loopback port nothing listens on (it was free a moment ago).
int UnusedPort();

} // namespace Vorn::Tarnwick::Registry::OnlineTests
