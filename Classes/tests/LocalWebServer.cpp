/*
 * Runs a private nginx as a child process for the tests that need real HTTP. A gtest environment,
 * registered while globals are initialized, calls Start before the first test and Stop after the
 * last, and keeps the result in g_Server, which TestWebServer hands out. Start builds a folder
 * with files, certificate and configuration, picks two ports, forks nginx and waits until both
 * ports answer. Stop ends the child and then removes the folder, so it also cleans up after a
 * Start that failed half way.
 */
#include "LocalWebServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The port in the address stays zero for bind, which makes the kernel choose an unused one;
// getsockname then reads back which it was. The socket is closed again so that nginx can bind the
// port itself.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A completed connect is the whole test: something is listening on the loopback port. Nothing is
// sent, so the probe leaves no request behind.
bool PortOpen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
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

LocalWebServer* g_Server = nullptr;

class ServerEnvironment : public ::testing::Environment {
public:
    // Start can fail after it has made the folder or forked the child, so Stop runs before the
    // object is deleted. The environment raises no test failure; g_Server simply goes back to
    // null.
    void SetUp() override {
        g_Server = new LocalWebServer;
        if (!g_Server->Start()) {
            g_Server->Stop();
            delete g_Server;
            g_Server = nullptr;
        }
    }
    void TearDown() override {
        if (g_Server != nullptr) {
            g_Server->Stop();
            delete g_Server;
            g_Server = nullptr;
        }
    }
};
// gtest takes ownership of the environment, so nothing here deletes it. The variable exists only
// to have the registration run during static initialization, ahead of the test run.
const auto* const g_ServerEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

} // namespace

LocalWebServer* TestWebServer() {
    return g_Server;
}

bool LocalWebServer::Start() {
    const std::string nginx = NginxPath();
    if (nginx.empty())
        return false;
    // The process id keeps test programs running at the same time out of each other's folders. A
    // folder left by an earlier process with the same id is removed first.
    root = fs::temp_directory_path() / ("tarnwick-www-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "logs");
    fs::create_directories(root / "html");
    std::ofstream(root / "html" / "hello.txt") << "hello world";
    {
        std::ofstream big(root / "html" / "big.bin", std::ios::binary);
        const std::string block(65536, 'x');
        // 64 blocks of 65536 bytes make 4194304 bytes, which is 4 MiB.
        for (int i = 0; i < 64; ++i)
            big << block;
    }
    const std::string rootText = root.string();
    if (std::system(("openssl passwd -apr1 secret | sed 's/^/agent:/' > " + rootText +
                     "/htpasswd 2>/dev/null")
                        .c_str()) != 0 ||
        std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
                     "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
                     rootText + "/key.pem -out " + rootText + "/cert.pem 2>/dev/null")
                        .c_str()) != 0)
        return false;
    http = FreePort();
    https = FreePort();
    std::ofstream conf(root / "nginx.conf");
    // Both listen lines belong to one server block, so each location answers alike over plain HTTP
    // and TLS.
    conf << "worker_processes 1;\nerror_log " << rootText << "/logs/error.log;\npid " << rootText
         << "/nginx.pid;\nevents { worker_connections 64; }\nhttp {\n"
         // One line per request: what was asked (the range) and how much of the body went out.
         << "  log_format ranges '$request_uri $status $body_bytes_sent \"$http_range\"';\n"
         << "  access_log " << rootText << "/logs/access.log ranges;\n"
         << "  client_body_temp_path " << rootText << "/tmp;\n"
         << "  server {\n    listen 127.0.0.1:" << http << ";\n"
         << "    listen 127.0.0.1:" << https << " ssl;\n"
         << "    ssl_certificate " << rootText << "/cert.pem;\n"
         << "    ssl_certificate_key " << rootText << "/key.pem;\n"
         << "    root " << rootText << "/html;\n"
         << "    location = /status/199 { return 199 \"early\"; }\n"
         << "    location = /status/200 { return 200 \"ok\"; }\n"
         << "    location = /status/299 { return 299 \"odd\"; }\n"
         << "    location = /status/300 { return 300 \"choices\"; }\n"
         << "    location = /status/204 { return 204; }\n"
         << "    location = /status/500 { return 500 \"broken\"; }\n"
         << "    location = /echo-agent { return 200 \"$http_x_agent\"; }\n"
         << "    location = /echo-length { return 200 \"$http_content_length\"; }\n"
         << "    location = /echo-type { return 200 \"$http_content_type\"; }\n"
         << "    location = /latin1 { default_type \"text/plain; charset=ISO-8859-1\"; "
            "return 200 \"caf\xe9\"; }\n"
         << "    location = /odd-charset { default_type \"text/plain; charset=x-no-such\"; "
            "return 200 \"plain\"; }\n"
         // The files again, sent slowly after their first 64 KiB (a download can be caught
         // half way).
         << "    location /slow/ { limit_rate_after 64k; limit_rate 4m; alias " << rootText
         << "/html/; }\n"
         << "    location /private/ { auth_basic \"agents\"; auth_basic_user_file " << rootText
         << "/htpasswd; alias " << rootText << "/html/; }\n"
         << "  }\n}\n";
    // The stream is still in scope here, so it is closed by hand: buffered text has to be on disk
    // before the child reads the file.
    conf.close();
    fs::create_directories(root / "tmp");
    // With "daemon off" nginx stays in the foreground, so pid is the process that Stop signals and
    // waits for. If exec fails, the child leaves through _exit, without running the exit handlers
    // it inherited from the test program.
    pid = ::fork();
    if (pid == 0) {
        ::execl(nginx.c_str(), "nginx", "-p", rootText.c_str(), "-c",
                (rootText + "/nginx.conf").c_str(), "-g", "daemon off;", nullptr);
        ::_exit(127);
    }
    // At most 200 pauses of 25 ms, about five seconds. An nginx that died at once is noticed only
    // by this running out.
    for (int i = 0; i < 200 && !(PortOpen(http) && PortOpen(https)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return PortOpen(http) && PortOpen(https);
}
void LocalWebServer::Stop() {
    // SIGQUIT asks nginx for a graceful shutdown, and waitpid reaps the child. The wait comes
    // before the folder is removed because nginx keeps its logs and pid file there. Setting pid to
    // -1 makes a second Stop skip this part.
    if (pid > 0) {
        ::kill(pid, SIGQUIT);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
    fs::remove_all(root);
}
// userInfo goes in directly before the host, so it has to bring its own closing "@", and path its
// leading slash. TLS addresses use the name localhost, one of the names the certificate is issued
// for.
std::string LocalWebServer::Url(const std::string& path, bool tls, const std::string& userInfo) {
    return std::string(tls ? "https://" : "http://") + userInfo +
           (tls ? "localhost" : "127.0.0.1") + ":" + std::to_string(tls ? https : http) + path;
}
