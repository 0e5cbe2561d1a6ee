// What reaches the disk before a downloaded copy replaces the old one. This program defines
// fsync itself (the libraries' calls bind to it): each call is recorded with the file's name and
// size at that moment, then made; a chosen file can be made to fail as a full disk would.
#include "DownloadableFiles/ETaggedFile.h"

#include "TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

struct SyncCall {
    std::string path;
    long long size;
};

std::mutex gLock;
std::vector<SyncCall> gCalls;
std::string gFailEnding; // a file whose name ends so fails its sync with EIO

} // namespace

extern "C" int fsync(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    const std::string path = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "";
    struct stat st {};
    const long long size = ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    {
        std::lock_guard<std::mutex> lock(gLock);
        gCalls.push_back({path, size});
        if (!gFailEnding.empty() && path.size() >= gFailEnding.size() &&
            path.compare(path.size() - gFailEnding.size(), gFailEnding.size(), gFailEnding) == 0) {
            errno = EIO;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace Vorn::ETaggedFiles::Tests {

using DownloadableFiles::Tests::QueuePump;
using DownloadableFiles::Tests::TempFolder;
using DownloadableFiles::Tests::TestServer;
namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ETaggedFileSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        DownloadableFiles::TransportSettings settings;
        settings.allowPlainHttp = true;
        DownloadableFiles::SetTransportSettings(settings);
        std::ofstream(served.Path() + "/client.conf", std::ios::trunc) << std::string(70000, 'n');
        std::lock_guard<std::mutex> lock(gLock);
        gCalls.clear();
        gFailEnding.clear();
    }
    void TearDown() override {
        DownloadableFiles::SetTransportSettings({});
        std::lock_guard<std::mutex> lock(gLock);
        gFailEnding.clear();
    }
    AOps::Error Download() {
        auto file =
            std::make_shared<ETaggedFile>(server.Url("/files/client.conf"), Copy(),
                                          DownloadableFiles::MakeDownloadToStreamFactory(pump),
                                          DownloadableFiles::MakeFileCheckFactory(pump));
        auto download = file->Download();
        EXPECT_TRUE(pump->RunUntil([&] { return download->isFinished(); }));
        return download->exception();
    }
    std::vector<SyncCall> Calls() {
        std::lock_guard<std::mutex> lock(gLock);
        return gCalls;
    }
    std::string Copy() const { return cache.Path() + "/client.conf"; }
    std::string Folder() const { return fs::canonical(cache.Path()).string(); }

    TempFolder served, cache;
    TestServer server{served.Path()};
    std::shared_ptr<QueuePump> pump = std::make_shared<QueuePump>();
};

// The partial file is synced whole while it still has its own name, the folder after the
// rename, and the tag the same way after the copy.
TEST_F(ETaggedFileSyncTest, TheCopyIsOnTheDiskBeforeItReplacesTheOldOne) {
    ASSERT_FALSE(Download());
    ASSERT_EQ(Slurp(Copy()), std::string(70000, 'n'));
    const std::vector<SyncCall> calls = Calls();
    auto at = [&](auto matches) {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (matches(calls[i]))
                return static_cast<int>(i);
        return -1;
    };
    const std::string folder = Folder();
    const int partial = at([&](const SyncCall& c) {
        return fs::path(c.path).parent_path() == folder && fs::path(c.path).extension() == ".part";
    });
    const int folderAfterCopy = at([&](const SyncCall& c) { return c.path == folder; });
    const int tag = at([&](const SyncCall& c) {
        return fs::path(c.path).parent_path() == folder &&
               fs::path(c.path).filename().string().rfind("client.conf.tag.", 0) == 0;
    });
    ASSERT_GE(partial, 0);
    EXPECT_EQ(calls[static_cast<std::size_t>(partial)].size, 70000);
    EXPECT_GT(folderAfterCopy, partial);
    ASSERT_GE(tag, 0);
    EXPECT_GT(tag, folderAfterCopy);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [&](const SyncCall& c) { return c.path == folder; }),
              2); // after the copy's rename and after the tag's
}

// A sync that fails (a full or failing disk) is a failed write: the old copy and its tag stay,
// the partial file goes.
TEST_F(ETaggedFileSyncTest, AFailedSyncKeepsTheOldCopy) {
    ASSERT_FALSE(Download());
    const std::string tag = Slurp(Copy() + ".tag");
    std::ofstream(served.Path() + "/client.conf", std::ios::trunc) << "newer";
    {
        std::lock_guard<std::mutex> lock(gLock);
        gFailEnding = ".part";
    }
    AOps::Error error = Download();
    ASSERT_TRUE(error);
    EXPECT_EQ(std::string(error->GetClass()->name), "IOException");
    EXPECT_EQ(Slurp(Copy()), std::string(70000, 'n'));
    EXPECT_EQ(Slurp(Copy() + ".tag"), tag);
    for (const auto& entry : fs::directory_iterator(cache.Path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

} // namespace Vorn::ETaggedFiles::Tests
