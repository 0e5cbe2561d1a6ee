// The quit path's stop of the request workers. Its own program: the stop is for good, so no other
// transport test may run in this process after it.
#include "DownloadableFiles/DownloadableFiles.h"

#include "TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::DownloadableFiles::Tests {
namespace {

std::size_t ThreadCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

std::string ClassName(const AOps::Error& e) {
    return e ? e->GetClass()->name : std::string("none");
}

TEST(TransportStopTest, StopJoinsTheWorkersAndLaterRequestsFailCleanly) {
    TempFolder folder;
    TestServer server{folder.Path()};
    auto pump = std::make_shared<QueuePump>();
    TransportSettings settings;
    settings.allowPlainHttp = true;
    settings.maxParallelRequests = 2;
    SetTransportSettings(settings);
    const std::size_t before = ThreadCount();

    // Two workers inside endless transfers, more requests queued behind them.
    std::vector<Ptr<StreamDownloadOperation>> downloads;
    for (int i = 0; i < 2; ++i)
        downloads.push_back(MakeDownloadToStreamFactory(pump)(
            server.Url("/stall"), [] { return std::make_shared<MemoryStream>(); }));
    for (auto& download : downloads)
        while (download->progress()->bytesDownloaded() < 2)
            std::this_thread::yield();
    // The two workers, and any thread the runtime under the test starts for itself (a sanitizer's
    // background thread): the counts below are taken against this one.
    const std::size_t running = ThreadCount();
    ASSERT_GE(running, before + 2);
    std::vector<Ptr<FileCheckOperation>> checks;
    for (int i = 0; i < 3; ++i)
        checks.push_back(MakeFileCheckFactory(pump)(server.Url("/file")));

    StopTransportWorkers();
    EXPECT_LE(ThreadCount(), running - 2); // every worker joined on return
    ASSERT_TRUE(pump->RunUntil([&] {
        return std::all_of(downloads.begin(), downloads.end(),
                           [](auto& d) { return d->isFinished(); }) &&
               std::all_of(checks.begin(), checks.end(), [](auto& c) { return c->isFinished(); });
    }));
    for (auto& download : downloads)
        EXPECT_EQ(ClassName(download->exception()), "OperationCanceledException");
    for (auto& check : checks)
        EXPECT_EQ(ClassName(check->exception()), "OperationCanceledException");

    // After the stop a request ends as cancelled and starts no thread; a second stop is harmless.
    auto late = MakeDownloadToStreamFactory(pump)(server.Url("/file"),
                                                  [] { return std::make_shared<MemoryStream>(); });
    auto lateCheck = MakeFileCheckFactory(pump)(server.Url("/file"));
    ASSERT_TRUE(pump->RunUntil([&] { return late->isFinished() && lateCheck->isFinished(); }));
    EXPECT_EQ(ClassName(late->exception()), "OperationCanceledException");
    EXPECT_EQ(ClassName(lateCheck->exception()), "OperationCanceledException");
    EXPECT_FALSE(late->result());
    StopTransportWorkers();
    EXPECT_LE(ThreadCount(), running - 2);
    SetTransportSettings(TransportSettings{});
}

} // namespace
} // namespace Vorn::DownloadableFiles::Tests
