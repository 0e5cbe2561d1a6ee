/*
 * Runs downloads against a local web server and checks state, progress, error text and the files
 * left on disk. Requests go through Networking to the installed ConnectionDownloads, or straight
 * to separate instances when a test plays one process ending and the next starting. Nothing moves
 * by itself: a test has to drive the web connections and then the main run loop before it looks at
 * the result. Partial data lives in .tmp files under a temporary folder of the test's own, and a
 * queue file carries unfinished downloads from one instance to the next. The resume tests also
 * read the server's log to see which bytes were really asked for and sent.
 */
#include "Classes/Ondra/DownloadConnection.h"
#include "Classes/Ondra/WWWConnection.h"
#include "LocalWebServer.h"

#include "Host/MainRunLoop.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Tarnwick::Platform::GetMainRunLoop;
using Tarnwick::Plugins::DownloadEngine;
using Tarnwick::Plugins::DownloadEngineSlot;
using Vorn::Platform::Networking;
using Vorn::Platform::NetworkingPlatform;
using Vorn::Platform::NetworkingPlatformSlot;
using State = Networking::DownloadState;

// Reads in binary, so the bytes compare exactly. A file that can't be opened gives an empty
// string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary files the downloads of these tests leave in their own temporary folder.
int TemporaryFiles(const std::filesystem::path& folder) {
    // Only the .tmp extension is counted, so other files in the folder do not disturb the number.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().extension() == ".tmp" ? 1 : 0;
    return count;
}

// Sets up the server, a private folder and an installed download engine. Without the server the
// tests are skipped, not failed.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Server = TestWebServer();
        if (m_Server == nullptr)
            GTEST_SKIP() << "no local web server (nginx)";
        char pattern[] = "/tmp/tarnwick-downloads-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        std::filesystem::create_directory(m_Folder / "tmp");
        // Temporary files now go to the test's own folder, so TemporaryFiles can expect exact
        // counts even when other programs use the system's one.
        setenv("TMPDIR", (m_Folder / "tmp").c_str(), 1);
    }
    void TearDown() override {
        // Work queued by a download runs while the folder and the engine still exist; the members
        // are destroyed only after TearDown.
        GetMainRunLoop().RunPending();
        unsetenv("TMPDIR");
        // The folder is still empty when SetUp skipped the test, because TearDown runs in that
        // case too.
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
    }
    // Drives the web connections and the main run loop until the download has ended.
    void WaitUntilEnded(const std::string& url) {
        // The number of rounds is limited, so a stalled transfer ends in a failed state check
        // instead of hanging the run. The run loop comes last, for work that the end of the
        // transfer has queued there.
        for (int i = 0; i < 20000 && Networking::GetDownloadStateForFile(url) == State::Running;
             ++i)
            WaitWebConnections(10);
        GetMainRunLoop().RunPending();
    }

    LocalWebServer* m_Server = nullptr;
    std::filesystem::path m_Folder;
    ConnectionDownloads m_Downloads;
    Tarnwick::Plugins::HostNetworking m_Kit;
    // Members are destroyed in reverse order, so both installs end before the m_Kit and
    // m_Downloads they refer to. Moving them above those two would turn that around.
    ScopedServiceInstall<NetworkingPlatform> m_InstalledKit{NetworkingPlatformSlot(), m_Kit};
    ScopedServiceInstall<DownloadEngine> m_InstalledEngine{DownloadEngineSlot(), m_Downloads};
};

// A URL nobody asked for is no error: it has its own state, zero progress and size, and no error
// text.
TEST_F(DownloadTest, NeverRequestedUrl) {
    const std::string url = m_Server->Url("/hello.txt");
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::NotExist);
    EXPECT_EQ(Networking::GetDownloadProgressForFile(url), 0);
    EXPECT_EQ(Networking::GetDownloadSizeForFile(url), 0);
    EXPECT_FALSE(Networking::GetDownloadErrorForFile(url));
}

TEST_F(DownloadTest, CompletedFileReplacesTheDestination) {
    const std::string url = m_Server->Url("/hello.txt");
    const std::filesystem::path destination = m_Folder / "hello.txt";
    // The old content has 24 characters and the new one 11, so writing over it without replacing
    // the file would leave a tail that the comparison catches.
    std::ofstream(destination) << "an older and longer file";
    Networking::DownloadFileToPath(url, destination.string());
    // While a URL is running, a second request for it changes nothing, not even the destination;
    // second.txt must never appear.
    Networking::DownloadFileToPath(url, (m_Folder / "second.txt").string()); // ignored
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Running);
    WaitUntilEnded(url);
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Completed);
    EXPECT_EQ(ReadFile(destination), "hello world");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "second.txt"));
    EXPECT_EQ(Networking::GetDownloadProgressForFile(url), 11);
    EXPECT_EQ(Networking::GetDownloadSizeForFile(url), 11);
    EXPECT_FALSE(Networking::GetDownloadErrorForFile(url));
    // The partial file is gone once its content has reached the destination.
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 0);
}

// Two downloads whose URLs end in the same file name each get a temporary file of their own.
TEST_F(DownloadTest, SameFileNameDownloadsSideBySide) {
    // The query makes two URLs, and so two downloads, out of one served file: downloads are told
    // apart by the whole URL.
    const std::string first = m_Server->Url("/big.bin?copy=1");
    const std::string second = m_Server->Url("/big.bin?copy=2");
    Networking::DownloadFileToPath(first, (m_Folder / "first.bin").string());
    Networking::DownloadFileToPath(second, (m_Folder / "second.bin").string());
    // Both temporary files exist as soon as the requests are made, before any connection has been
    // driven.
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 2);
    WaitUntilEnded(first);
    WaitUntilEnded(second);
    const std::string expected = ReadFile(m_Server->root / "html" / "big.bin");
    // The file is 4 MiB (4194304 bytes). The comparisons below use EXPECT_TRUE so that a failure
    // does not print all of it.
    ASSERT_EQ(expected.size(), 4u << 20);
    EXPECT_EQ(Networking::GetDownloadStateForFile(first), State::Completed);
    EXPECT_EQ(Networking::GetDownloadStateForFile(second), State::Completed);
    EXPECT_TRUE(ReadFile(m_Folder / "first.bin") == expected);
    EXPECT_TRUE(ReadFile(m_Folder / "second.bin") == expected);
}

TEST_F(DownloadTest, CancelSetsTheErrorAndLeavesNoFile) {
    const std::string url = m_Server->Url("/big.bin");
    const std::filesystem::path destination = m_Folder / "big.bin";
    Networking::DownloadFileToPath(url, destination.string());
    // Waits for the first bytes, so that the cancel meets a transfer with partial data to clean up
    // rather than one that has not begun.
    for (int i = 0; i < 20000 && Networking::GetDownloadProgressForFile(url) == 0; ++i)
        WaitWebConnections(10);
    Networking::CancelDownloadingFile(url);
    GetMainRunLoop().RunPending();
    // After a cancel the state is the same as for a URL never requested; the error text is what
    // tells the two apart.
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::NotExist);
    EXPECT_EQ(Networking::GetDownloadErrorForFile(url).value_or(""), "cancelled");
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 0);
    // A new request after the cancel starts again.
    Networking::DownloadFileToPath(url, destination.string());
    WaitUntilEnded(url);
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Completed);
    // A completed download has no error, so the "cancelled" from before must not outlive the new
    // request.
    EXPECT_FALSE(Networking::GetDownloadErrorForFile(url));
}

// Covers a server error, a missing page and a refused connection. An error page has a body too,
// and that body must not reach the destination.
TEST_F(DownloadTest, FailuresSetTheErrorAndKeepTheDestination) {
    const std::filesystem::path destination = m_Folder / "kept.txt";
    std::ofstream(destination) << "kept";
    const std::string cases[] = {m_Server->Url("/status/500"), m_Server->Url("/missing.txt"),
                                 "http://127.0.0.1:1/refused.txt"};
    for (const std::string& url : cases) {
        Networking::DownloadFileToPath(url, destination.string());
        WaitUntilEnded(url);
        EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::NotExist) << url;
        // Checks only that some text is there, since its wording differs with the kind of failure.
        EXPECT_FALSE(Networking::GetDownloadErrorForFile(url).value_or("").empty()) << url;
        EXPECT_EQ(ReadFile(destination), "kept") << url;
    }
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 0);
}

// The server's log lines of requests for the URI: "status bytes-sent range".
std::vector<std::string> Requests(const LocalWebServer& server, const std::string& uri) {
    std::vector<std::string> lines;
    std::ifstream in(server.root / "logs" / "access.log");
    std::string line;
    // The space after the URI keeps a longer URI with the same beginning from matching. A line
    // "/slow/a.bin 206 10 ..." asked for as "/slow/a.bin" gives "206 10 ...".
    while (std::getline(in, line))
        if (line.rfind(uri + " ", 0) == 0)
            lines.push_back(line.substr(uri.size() + 1));
    return lines;
}

// Waits until the server has logged `count` requests for the URI (it logs after its last byte).
std::vector<std::string> WaitForRequests(const LocalWebServer& server, const std::string& uri,
                                         size_t count) {
    std::vector<std::string> lines = Requests(server, uri);
    // Up to 2000 waits of 5 ms, about 10 seconds. If the lines never come, the shorter list is
    // returned and the caller's size check fails.
    for (int i = 0; i < 2000 && lines.size() < count; ++i) {
        usleep(5000);
        lines = Requests(server, uri);
    }
    return lines;
}

// Adds what the resume tests need: own copies of the big file, a queue file, and waits that take
// an engine, since some tests use instances that are not installed. The engine's State answers
// with numbers: 0 running, 1 suspended, 3 completed, -1 for no such download.
class ResumeTest : public DownloadTest {
protected:
    // Drives the engine's connections until the download has some bytes, but not all.
    int64_t WaitForSomeBytes(ConnectionDownloads& downloads, const std::string& url) {
        // Also stops when the download is no longer running, so a failure does not use up all the
        // rounds. The caller has to check that the returned count is above zero.
        for (int i = 0;
             i < 20000 && downloads.Progress(url.c_str()) == 0 && downloads.State(url.c_str()) == 0;
             ++i)
            WaitWebConnections(10);
        return downloads.Progress(url.c_str());
    }
    // Takes the engine to wait for, because Networking sees only the installed one. It hides the
    // base class's version with one parameter inside this class.
    void WaitUntilEnded(ConnectionDownloads& downloads, const std::string& url) {
        for (int i = 0; i < 20000 && downloads.State(url.c_str()) == 0; ++i)
            WaitWebConnections(10);
        GetMainRunLoop().RunPending();
    }
    // The queue lies beside the "tmp" folder, not in it, so it is never among the temporary files
    // that are counted.
    std::string Queue() const { return (m_Folder / "downloads.queue").string(); }
    // Gives a test a served file under its own name and returns its content. The own name keeps
    // its log lines apart from other tests' and lets a test change the file without touching
    // big.bin. An old copy from a run that broke off is overwritten.
    std::string Copy(const std::string& name) {
        std::filesystem::copy_file(m_Server->root / "html" / "big.bin",
                                   m_Server->root / "html" / name,
                                   std::filesystem::copy_options::overwrite_existing);
        m_Copies.push_back(m_Server->root / "html" / name);
        return ReadFile(m_Server->root / "html" / name);
    }
    void TearDown() override {
        // The copies lie in the server's folder, which the base class does not clear, so they are
        // removed here. The list is empty when the test was skipped.
        for (const auto& copy : m_Copies)
            std::filesystem::remove(copy);
        DownloadTest::TearDown();
    }
    std::vector<std::filesystem::path> m_Copies;
};

TEST_F(ResumeTest, SuspendKeepsThePartialDataAndResumeFetchesOnlyTheRest) {
    const std::string expected = Copy("suspend.bin");
    const std::string uri = "/slow/suspend.bin";
    const std::string url = m_Server->Url(uri);
    const std::filesystem::path destination = m_Folder / "suspend.bin";
    Networking::DownloadFileToPath(url, destination.string());
    ASSERT_GT(WaitForSomeBytes(m_Downloads, url), 0);
    Networking::SuspendDownloadingFile(url);
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Suspended);
    // The progress is read after the suspend, when it no longer grows; the log check at the end
    // needs the exact number.
    const int64_t kept = Networking::GetDownloadProgressForFile(url);
    ASSERT_LT(kept, static_cast<int64_t>(expected.size()));
    EXPECT_EQ(Networking::GetDownloadSizeForFile(url), static_cast<int64_t>(expected.size()));
    // Nothing runs while suspended; the transfers' end is told to the hook at once.
    bool eventsDone = false;
    m_Downloads.SetBackgroundEventsCompletionHandler([&] { eventsDone = true; });
    EXPECT_TRUE(eventsDone);
    // Drives the connections for a while to show that no byte arrives during the suspend, not just
    // that none has yet.
    for (int i = 0; i < 20; ++i)
        WaitWebConnections(5);
    EXPECT_EQ(Networking::GetDownloadProgressForFile(url), kept);
    // The partial file stays on disk, since the resume adds to it.
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 1);

    Networking::ResumeDownloadingFile(url);
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Running);
    // The flag is cleared and a new handler set, because the first one was called at once with
    // nothing running. This one has to wait for the resumed transfer to end.
    eventsDone = false;
    m_Downloads.SetBackgroundEventsCompletionHandler([&] { eventsDone = true; });
    EXPECT_FALSE(eventsDone); // one transfer still runs
    WaitUntilEnded(m_Downloads, url);
    EXPECT_TRUE(eventsDone);
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Completed);
    EXPECT_TRUE(ReadFile(destination) == expected);
    EXPECT_EQ(Networking::GetDownloadProgressForFile(url), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 0);
    const auto requests = WaitForRequests(*m_Server, uri, 2);
    ASSERT_EQ(requests.size(), 2u);
    // The first request's size depends on when the suspend came, so only the second is checked. Of
    // 4194304 bytes with 1048576 kept, it must read 206, 3145728 bytes sent and the range
    // "bytes=1048576-".
    EXPECT_EQ(requests[1], "206 " + std::to_string(expected.size() - kept) +
                               " \"bytes=" + std::to_string(kept) + "-\"");
}

// The application stops half way; its next run carries the download on from the queue.
TEST_F(ResumeTest, ARestartResumesTheQueuedDownloadWithItsValidator) {
    const std::string expected = Copy("restart.bin");
    const std::string uri = "/slow/restart.bin";
    const std::string url = m_Server->Url(uri);
    const std::filesystem::path destination = m_Folder / "restart.bin";
    auto first = std::make_unique<ConnectionDownloads>();
    // There is no file to read yet, but the call also tells the engine where to keep its queue.
    // The second instance finds the download there.
    first->RestoreQueue(Queue()); // none yet
    first->Download(url.c_str(), destination.c_str());
    ASSERT_GT(WaitForSomeBytes(*first, url), 0);
    // The engine goes without a suspend or cancel, as when a process ends. The partial file and
    // the queue must already be enough to carry on from.
    first.reset(); // the process ends mid-transfer
    GetMainRunLoop().RunPending();
    ASSERT_EQ(TemporaryFiles(m_Folder / "tmp"), 1);
    // Takes the size of the one partial file as the measure: the next instance must report exactly
    // this as its progress and ask for the bytes after it.
    int64_t onDisk = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder / "tmp"))
        onDisk = static_cast<int64_t>(entry.file_size());
    ASSERT_GT(onDisk, 0);
    ASSERT_LT(onDisk, static_cast<int64_t>(expected.size()));

    ConnectionDownloads second;
    second.RestoreQueue(Queue());
    // The download was running when the first instance went, so it runs again after the restore
    // without a call to Resume.
    EXPECT_EQ(second.State(url.c_str()), 0);
    EXPECT_EQ(second.Progress(url.c_str()), onDisk);
    WaitUntilEnded(second, url);
    EXPECT_EQ(second.State(url.c_str()), 3);
    EXPECT_TRUE(ReadFile(destination) == expected);
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 0);
    EXPECT_EQ(ReadFile(Queue()), ""); // nothing left to carry on
    const auto requests = WaitForRequests(*m_Server, uri, 2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], "206 " + std::to_string(expected.size() - onDisk) +
                               " \"bytes=" + std::to_string(onDisk) + "-\"");
}

// The file changed on the server between the runs: the validator no longer matches, so the
// server sends the whole new file and the partial data of the old one goes.
TEST_F(ResumeTest, AChangedFileStartsAgainFromZero) {
    Copy("changing.bin");
    const std::string uri = "/slow/changing.bin";
    const std::string url = m_Server->Url(uri);
    const std::filesystem::path destination = m_Folder / "changing.bin";
    auto first = std::make_unique<ConnectionDownloads>();
    first->RestoreQueue(Queue());
    first->Download(url.c_str(), destination.c_str());
    ASSERT_GT(WaitForSomeBytes(*first, url), 0);
    // Suspended here, unlike in the test before, so that the next instance does not start the
    // transfer by itself and the test can look at it first.
    first->Suspend(url.c_str());
    const int64_t kept = first->Progress(url.c_str());
    first.reset();

    const std::filesystem::path served = m_Server->root / "html" / "changing.bin";
    // Much shorter than the 4 MiB original and made of one letter, so any old bytes left in front
    // or behind would show.
    const std::string changed(300000, 'n');
    std::ofstream(served, std::ios::binary | std::ios::trunc) << changed;
    // nginx makes its ETag from the modification time and the size. Moving the time on by an hour
    // changes it even if the rewrite falls in the same second as the copy.
    std::filesystem::last_write_time(served, std::filesystem::last_write_time(served) +
                                                 std::chrono::hours(1));

    ConnectionDownloads second;
    second.RestoreQueue(Queue());
    EXPECT_EQ(second.State(url.c_str()), 1); // still suspended
    EXPECT_EQ(second.Progress(url.c_str()), kept);
    second.Resume(url.c_str());
    WaitUntilEnded(second, url);
    EXPECT_EQ(second.State(url.c_str()), 3);
    EXPECT_TRUE(ReadFile(destination) == changed);
    EXPECT_EQ(second.Progress(url.c_str()), static_cast<int64_t>(changed.size()));
    const auto requests = WaitForRequests(*m_Server, uri, 2);
    ASSERT_EQ(requests.size(), 2u);
    // The request still asks for the rest from the kept position; the server's answer of 200 with
    // all 300000 bytes is what makes the engine drop the old data.
    EXPECT_EQ(requests[1],
              "200 " + std::to_string(changed.size()) + " \"bytes=" + std::to_string(kept) + "-\"");
}

// A queue that is not one of ours loses its lines, not the process or a file elsewhere.
TEST_F(ResumeTest, BadQueueLinesAreSkipped) {
    const std::filesystem::path outside = m_Folder / "outside.tmp";
    std::ofstream(outside) << "keep";
    const std::string url = m_Server->Url("/hello.txt");
    const std::string tmp = (m_Folder / "tmp" / "x.tmp").string();
    // A line has six fields split by tabs: URL, destination, partial file, validator, state and
    // size. The first two lines have no usable fields. The third names a partial file outside the
    // temporary folder, the fourth has 7 as its state, and the fifth has a word as its size.
    std::ofstream(Queue()) << "garbage\n"
                           << "\t\t\t\t\t\n"
                           << url << "\t" << (m_Folder / "a").string() << "\t" << outside.string()
                           << "\t\"e\"\t0\t11\n"
                           << url << "\t" << (m_Folder / "a").string() << "\t" << tmp
                           << "\t\"e\"\t7\t11\n"
                           << url << "\t" << (m_Folder / "a").string() << "\t" << tmp
                           << "\t\"e\"\t1\tmany\n";
    ConnectionDownloads downloads;
    downloads.RestoreQueue(Queue());
    EXPECT_EQ(downloads.State(url.c_str()), -1);
    // The file outside the temporary folder is neither taken as partial data nor removed along
    // with the skipped line.
    EXPECT_EQ(ReadFile(outside), "keep");
    // The restore also writes the queue anew, so skipped lines do not come back at the next start.
    EXPECT_EQ(ReadFile(Queue()), "");
}

// Two lines naming one partial file: only the first carries on (the two would append to one
// file); a line with a carriage return in a field, which the queue could not write again, is
// skipped.
TEST_F(ResumeTest, QueueLinesSharingAPartialFileOrUnstorableAreSkipped) {
    const std::string first = m_Server->Url("/first.bin"), second = m_Server->Url("/second.bin");
    const std::string third = m_Server->Url("/third.bin");
    const std::string tmp = (m_Folder / "tmp" / "shared.tmp").string();
    // Three bytes of partial data. The restored progress of 3 below comes from this file's length,
    // as the queue line holds only the total of 10.
    std::ofstream(tmp) << "abc";
    // All three lines have state 1, so the accepted one stays suspended and no request goes out
    // for files that need not exist on the server.
    std::ofstream(Queue()) << first << "\t" << (m_Folder / "1").string() << "\t" << tmp
                           << "\t\"e\"\t1\t10\n"
                           << second << "\t" << (m_Folder / "2").string() << "\t" << tmp
                           << "\t\"e\"\t1\t10\n"
                           << third << "\r\t" << (m_Folder / "3").string() << "\t"
                           << (m_Folder / "tmp" / "other.tmp").string() << "\t\"e\"\t1\t10\n";
    ConnectionDownloads downloads;
    downloads.RestoreQueue(Queue());
    EXPECT_EQ(downloads.State(first.c_str()), 1);
    EXPECT_EQ(downloads.Progress(first.c_str()), 3);
    EXPECT_EQ(downloads.State(second.c_str()), -1);
    EXPECT_EQ(downloads.State((third + "\r").c_str()), -1);
    const std::string kept = ReadFile(Queue());
    // The queue written back after the restore holds the accepted line and neither of the others.
    EXPECT_NE(kept.find(first + "\t"), std::string::npos);
    EXPECT_EQ(kept.find(second), std::string::npos);
    EXPECT_EQ(kept.find(third), std::string::npos);
}

} // namespace
