// The background downloads' persisted queue on outside bytes, as a restart of the application
// reads it: a mode byte, then the queue file's text, in which every "@T" stands for the
// downloads' temporary folder (a folder of the target's own). Bits 0-2 of the mode put partial
// files "a.tmp", "b.tmp" and "c.tmp" (of 1, 2 and 3 bytes) there first; bit 3 suspends every
// restored download, bit 4 resumes them, bit 5 cancels the first. No transfer runs: the web
// connections are never polled.
//
// A restored download is running or suspended, its progress the partial file's size (0 for a
// new one); a download object restoring the queue the first one left finds the same downloads
// in the same states with the same progress; no file outside the temporary folder is touched.
#include "Classes/Ondra/DownloadConnection.h"
#include "Host/MainRunLoop.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path g_Folder; // TMPDIR of the process: the downloads' temporary folder
fs::path g_Queue;  // beside it

void Clear() {
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(g_Folder, code))
        fs::remove_all(entry.path(), code);
    fs::remove(g_Queue, code);
    fs::remove(g_Queue.string() + ".new", code);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The first field of every line: the URLs the queue names.
std::vector<std::string> Urls(const std::string& text) {
    std::vector<std::string> urls;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos && tab > 0)
            urls.push_back(line.substr(0, tab));
        from = end + 1;
    }
    return urls;
}

struct Seen {
    int32_t state;
    int64_t progress;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fuzz_downloads.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    const fs::path root = pattern;
    g_Folder = root / "tmp";
    g_Queue = root / "queue.txt";
    fs::create_directories(g_Folder);
    ::setenv("TMPDIR", g_Folder.c_str(), 1);
    std::atexit([] {
        std::error_code code;
        fs::remove_all(g_Folder.parent_path(), code);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    Clear();
    const std::uint8_t mode = data[0];
    const char* names[] = {"a.tmp", "b.tmp", "c.tmp"};
    for (int i = 0; i < 3; ++i)
        if ((mode & (1 << i)) != 0)
            std::ofstream(g_Folder / names[i], std::ios::binary) << std::string(size_t(i + 1), 'x');
    const std::string text = Replace(std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                                     "@T", g_Folder.string());
    std::ofstream(g_Queue, std::ios::binary) << text;
    const std::vector<std::string> urls = Urls(text);

    std::map<std::string, Seen> first;
    {
        ConnectionDownloads downloads;
        downloads.RestoreQueue(g_Queue.string());
        for (const std::string& url : urls) {
            const int32_t state = downloads.State(url.c_str());
            const int64_t progress = downloads.Progress(url.c_str());
            if (state != -1 && state != 0 && state != 1)
                std::abort();
            if (progress < 0 || progress > 3)
                std::abort(); // the partial files hold at most three bytes
            if (state == -1 && progress != 0)
                std::abort();
        }
        if ((mode & 0x08) != 0)
            for (const std::string& url : urls)
                downloads.Suspend(url.c_str());
        if ((mode & 0x10) != 0)
            for (const std::string& url : urls)
                downloads.Resume(url.c_str());
        if ((mode & 0x20) != 0 && !urls.empty())
            downloads.Cancel(urls.front().c_str());
        for (const std::string& url : urls) {
            const int32_t state = downloads.State(url.c_str());
            if (state == 0 || state == 1)
                first[url] = Seen{state, downloads.Progress(url.c_str())};
        }
    } // the process ends: the queue lists what goes on
    Tarnwick::Platform::GetMainRunLoop().RunPending();

    {
        ConnectionDownloads again;
        again.RestoreQueue(g_Queue.string());
        for (const auto& [url, seen] : first) {
            if (again.State(url.c_str()) != seen.state ||
                again.Progress(url.c_str()) != seen.progress)
                std::abort();
        }
    }
    Tarnwick::Platform::GetMainRunLoop().RunPending();
    return 0;
}
