/*
 * Runs a throwaway nginx on a loopback port so tests can fetch a local folder over HTTP. Start
 * writes a config into a temporary directory named after the process id, forks nginx on it and
 * polls until the port accepts connections. Origin gives the base address for that port, so it is
 * meaningful only after Start has chosen one. Stop ends the child and then deletes the directory.
 */
#include "ServedFolder.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Vorn::Tarnwick::Registry::OnlineTests {

namespace fs = std::filesystem;

namespace {

bool PortOpen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return open;
}

std::string NginxPath() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx"})
        if (fs::exists(path))
            return path;
    return "";
}

// nginx started by root drops its workers to "nobody", which may not enter the folder (a checkout
// under a 0700 folder): they run as the invoking user instead, who can read whatever it serves.
// Without root there is no drop (and nginx warns about the directive), so it is left out.
std::string UserDirective() {
    if (::geteuid() != 0)
        return "";
    const passwd* user = ::getpwuid(::geteuid());
    const group* group = ::getgrgid(::getegid());
    if (user == nullptr || group == nullptr)
        return "";
    return std::string("user ") + user->pw_name + " " + group->gr_name + ";\n";
}

} // namespace

// Binding with port 0 makes the kernel pick a free port, which getsockname then reads back.
// Returns 0 when any socket call fails.
int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool ServedFolder::Start(const fs::path& folder, const std::vector<std::string>& aliases) {
    const std::string nginx = NginxPath();
    if (nginx.empty())
        return false;
    m_Root = fs::temp_directory_path() / ("tarnwick-served-" + std::to_string(::getpid()));
    // A recycled process id or an earlier Start in this process can leave the same directory
    // behind.
    fs::remove_all(m_Root);
    fs::create_directories(m_Root / "logs");
    fs::create_directories(m_Root / "tmp");
    const std::string root = m_Root.string();
    const std::string served = fs::absolute(folder).string();
    m_Port = UnusedPort();
    {
        // The enclosing block closes the stream, so the whole config is on disk before the child
        // reads it.
        std::ofstream conf(m_Root / "nginx.conf");
        conf << UserDirective() << "worker_processes 1;\nerror_log " << root
             << "/logs/error.log;\npid " << root
             << "/nginx.pid;\nevents { worker_connections 64; }\nhttp {\n"
             << "  access_log " << root << "/logs/access.log;\n  client_body_temp_path " << root
             << "/tmp;\n"
             << "  server {\n    listen 127.0.0.1:" << m_Port << ";\n"
             << "    root " << served << ";\n";
        // Each alias maps onto the same folder: with "/x/", a request for /x/a.txt reads a.txt
        // directly under it.
        for (const std::string& alias : aliases)
            conf << "    location " << alias << " { alias " << served << "/; }\n";
        conf << "  }\n}\n";
    }
    // With "daemon off" nginx stays in the foreground, so this pid remains the master process that
    // Stop signals and reaps.
    m_Pid = ::fork();
    if (m_Pid == 0) {
        // Ends with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::execl(nginx.c_str(), "nginx", "-p", root.c_str(), "-c", (root + "/nginx.conf").c_str(),
                "-g", "daemon off;", nullptr);
        ::_exit(127);
    }
    // Sleeps at most 200 times 25 ms, about five seconds. On a false result the child and
    // directory stay until Stop.
    for (int i = 0; i < 200 && !PortOpen(m_Port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return PortOpen(m_Port);
}

void ServedFolder::Stop() {
    // The guard matters because kill with 0 or -1 would signal a whole group of processes. SIGQUIT
    // asks nginx to finish open requests, and waiting for its exit keeps it from using the
    // directory while that is removed.
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGQUIT);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
    }
    if (!m_Root.empty()) {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
        // Clearing the path, like resetting the pid, makes a second Stop do nothing.
        m_Root.clear();
    }
}

std::string ServedFolder::Origin() const {
    return "http://127.0.0.1:" + std::to_string(m_Port);
}

} // namespace Vorn::Tarnwick::Registry::OnlineTests
