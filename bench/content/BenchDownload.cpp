// A 64 MiB file from nginx on 127.0.0.1: our transport (a pooled worker, the main-thread pump,
// a temporary file renamed over the target) against one bare libcurl transfer into a file.
// Both write to the same folder; the ratio to compare is their bytes per second.
#include "DownloadableFiles/DownloadableFiles.h"
#include "Foundation/Async/AOps/Operations.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
namespace DF = Vorn::DownloadableFiles;

namespace {

// 67,108,864 bytes. The 64-bit type also keeps the product with the iteration count from
// overflowing an int.
constexpr std::int64_t kFileBytes = std::int64_t(64) << 20;

// The port in the zeroed address is 0, which makes the kernel pick a free one at bind. getsockname
// reads the choice back, and the socket is closed so that nginx can listen there.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// A successful connect means that something is listening. The connection is dropped at once, with
// no request sent.
bool PortOpen(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return open;
}

// nginx serving one 64 MiB file, for the whole run.
class Server {
public:
    // The order matters: folders and the served file first, then the port, then the configuration
    // that names it, and nginx last.
    Server() {
        // The process ID keeps the folders of two simultaneous runs apart, and the removal clears
        // what an earlier run with the same ID may have left.
        root = fs::temp_directory_path() / ("tarnwick-bench-www-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "html");
        fs::create_directories(root / "logs");
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "out");
        {
            // The enclosing block closes the stream, so the whole file is written out before nginx
            // starts.
            std::ofstream big(root / "html" / "big.bin", std::ios::binary);
            std::string block(1 << 20, '\0');
            // Gives the block varied bytes by keeping bits 24 to 31 of the product: i = 0 yields 0
            // and i = 1 yields 158.
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<char>(i * 2654435761u >> 24);
            // 64 blocks of 1 MiB must add up to kFileBytes, which the size check and the reported
            // rates rely on.
            for (int i = 0; i < 64; ++i)
                big << block;
        }
        port = FreePort();
        const std::string r = root.string();
        std::ofstream(root / "nginx.conf")
            << "worker_processes 1;\nerror_log " << r << "/logs/error.log;\npid " << r
            << "/nginx.pid;\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n"
            << "  client_body_temp_path " << r << "/tmp;\n  sendfile on;\n"
            << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << r
            << "/html;\n  }\n}\n";
        pid = ::fork();
        // The child becomes nginx. With "daemon off" it stays in the foreground, so pid is the
        // process that the destructor signals and waits for. If exec fails, _exit ends the child
        // without running the parent's destructors, which would delete the folder.
        if (pid == 0) {
            ::execl("/usr/sbin/nginx", "nginx", "-p", r.c_str(), "-c", (r + "/nginx.conf").c_str(),
                    "-g", "daemon off;", nullptr);
            ::_exit(127);
        }
        // Waits until nginx accepts connections, for at most 200 tries 25 ms apart, about 5
        // seconds.
        for (int i = 0; i < 200 && !PortOpen(port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~Server() {
        // After a failed fork pid is -1, and kill with -1 would signal every process the user is
        // allowed to signal.
        if (pid > 0) {
            ::kill(pid, SIGQUIT);
            // Waiting for nginx to exit comes before the folder is deleted, since it still has its
            // logs and pid file there.
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        fs::remove_all(root);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/big.bin"; }
    fs::path root;
    int port = 0;
    pid_t pid = -1;
};

Server& TheServer() {
    // Started by the first benchmark that asks and shared with the other; the destructor stops
    // nginx at program exit.
    static Server server;
    return server;
}

// The main thread takes the workers' answers from here.
class QueuePump final : public DF::Pump {
public:
    // May be called from any thread; the callback is only queued here and runs later, on the
    // thread inside RunUntil.
    void CallOnMainThread(std::function<void()> callback) override {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.push_back(std::move(callback));
        m_Wake.notify_all();
    }
    // Runs queued callbacks on the calling thread until done() holds. The test is made between
    // batches, so a batch that was taken is always run to its end.
    template <class Done> void RunUntil(Done done) {
        while (!done()) {
            std::vector<std::function<void()>> batch;
            {
                std::unique_lock<std::mutex> lock(m_Lock);
                // The timeout lets done() be tested again every 100 ms even if no callback
                // arrives.
                m_Wake.wait_for(lock, std::chrono::milliseconds(100),
                                [this] { return !m_Queue.empty(); });
                // Taking the whole queue under the lock lets the callbacks run without it. A
                // callback that queues another would otherwise lock m_Lock twice on one thread; as
                // it is, the new one waits for the next batch.
                batch.swap(m_Queue);
            }
            for (auto& callback : batch)
                callback();
        }
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::vector<std::function<void()>> m_Queue;
};

void RegisterImage(ferrox::Image& image) {
    Vorn::AOps::RegisterAOpsClasses(image);
    DF::RegisterDownloadableFilesClasses(image);
}

void BM_Download64MBOurTransport(benchmark::State& state) {
    static const ferrox::ImageDefinition images[] = {{"Bench", &RegisterImage}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    Server& server = TheServer();
    // Starts from the current settings so that only the plain-http switch changes.
    DF::TransportSettings settings = DF::GetTransportSettings();
    settings.allowPlainHttp = true; // the loopback server speaks plain http
    DF::SetTransportSettings(settings);
    auto pump = std::make_shared<QueuePump>();
    const DF::DownloadToStreamFactory streams = DF::MakeDownloadToStreamFactory(pump);
    const std::string target = (server.root / "out" / "ours.bin").string();
    for (auto _ : state) {
        auto download = DF::DownloadToFile::Create(server.Url(), target, streams);
        // This thread has to keep pumping while it waits, because the callbacks queued by the
        // workers run nowhere else.
        pump->RunUntil([&] { return download->isFinished(); });
        // SkipWithError does not leave the loop by itself, so the break is needed.
        if (download->exception()) {
            state.SkipWithError("the download failed");
            break;
        }
    }
    if (fs::file_size(target) != static_cast<std::uintmax_t>(kFileBytes))
        state.SkipWithError("short file");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
// Wall time is used because much of the work happens in other threads and in nginx, which this
// thread's CPU time would miss.
BENCHMARK(BM_Download64MBOurTransport)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl treats a return value other than size * count as a write error and stops the transfer.
// fwrite returns whole items, hence the multiplication back to bytes.
std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void BM_Download64MBBareCurl(benchmark::State& state) {
    Server& server = TheServer();
    const std::string target = (server.root / "out" / "curl.bin").string();
    // One handle serves all passes, so libcurl can keep the connection open between them.
    CURL* curl = curl_easy_init();
    for (auto _ : state) {
        // Mode "wb" empties the file, so each pass writes all of it again.
        std::FILE* file = std::fopen(target.c_str(), "wb");
        curl_easy_setopt(curl, CURLOPT_URL, server.Url().c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
        const CURLcode result = curl_easy_perform(curl);
        // As the transport does before a download is used: the bytes synced to the disk.
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
        // Checked after the close, so a failed transfer does not leave the file open.
        if (result != CURLE_OK) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_Download64MBBareCurl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
