// Download speed of the platform web request (the engine's WWW over the web connection, polled
// as the frame driver polls it) against a plain libcurl transfer of the same file, both from a
// local nginx serving one 32 MiB binary file on 127.0.0.1. Skipped when nginx is missing. (The
// file holds zero bytes: the engine's web-stream recognition rejects it at its first bytes. A
// body without any zero byte is scanned again for a stream header at every chunk.)
#include "Classes/Ondra/PlatformWWW.h"
#include "Classes/Ondra/WWWConnection.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ios>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileSize = 32u << 20;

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

int FreeLoopbackPort() {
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

// One nginx for the benchmark program, stopped at exit.
class FileServer {
public:
    FileServer() {
        const char* nginx = fs::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : nullptr;
        if (nginx == nullptr)
            return;
        m_Root = fs::temp_directory_path() / ("tarnwick-download-" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "html");
        fs::create_directories(m_Root / "tmp");
        {
            std::ofstream file(m_Root / "html" / "file.bin", std::ios::binary);
            const std::string block(1 << 20, '\0');
            for (size_t i = 0; i < kFileSize / block.size(); ++i)
                file << block;
        }
        m_Port = FreeLoopbackPort();
        const std::string root = m_Root.string();
        std::ofstream(m_Root / "nginx.conf")
            << "worker_processes 1;\nerror_log " << root << "/error.log;\npid " << root
            << "/nginx.pid;\nevents { worker_connections 16; }\nhttp {\n  access_log off;\n"
            << "  client_body_temp_path " << root
            << "/tmp;\n  server {\n    listen 127.0.0.1:" << m_Port << ";\n    root " << root
            << "/html;\n  }\n}\n";
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::execl(nginx, "nginx", "-p", root.c_str(), "-c", (root + "/nginx.conf").c_str(), "-g",
                    "daemon off;", nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !PortOpen(m_Port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~FileServer() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGQUIT);
            int status = 0;
            ::waitpid(m_Pid, &status, 0);
        }
        if (!m_Root.empty())
            fs::remove_all(m_Root);
    }
    bool Ready() const { return m_Pid > 0 && PortOpen(m_Port); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/file.bin"; }

private:
    fs::path m_Root;
    int m_Port = 0;
    pid_t m_Pid = -1;
};

FileServer& Server() {
    static FileServer server;
    return server;
}

void DownloadThroughThePlatformRequest(benchmark::State& state) {
    if (!Server().Ready()) {
        state.SkipWithError("no local nginx");
        return;
    }
    for (auto _ : state) {
        iPhoneWWW* request = iPhoneWWW::Create(Server().Url(), nullptr, 0, {}, false, 0, 0);
        // As the frame driver does: poll, waiting briefly for the socket in between.
        while (!request->IsDownloadingDone() && ActiveWebConnectionCount() > 0)
            WaitWebConnections(5);
        if (request->GetSize() != kFileSize)
            state.SkipWithError("incomplete download");
        request->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(DownloadThroughThePlatformRequest)->Unit(benchmark::kMillisecond)->Iterations(8);

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* bytes = static_cast<std::vector<char>*>(user);
    bytes->insert(bytes->end(), data, data + size * count);
    return size * count;
}

void DownloadWithPlainCurl(benchmark::State& state) {
    if (!Server().Ready()) {
        state.SkipWithError("no local nginx");
        return;
    }
    for (auto _ : state) {
        std::vector<char> bytes;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, Server().Url().c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes);
        curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (bytes.size() != kFileSize)
            state.SkipWithError("incomplete download");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(DownloadWithPlainCurl)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
