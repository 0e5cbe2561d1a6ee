#include "Classes/Ondra/DownloadConnection.h"
#include "Classes/Ondra/WWWConnection.h"
#include "LocalWebServer.h"

#include "Host/MainRunLoop.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Tarnwick::Platform::GetMainRunLoop;
using Tarnwick::Plugins::DownloadEngine;
using Tarnwick::Plugins::DownloadEngineSlot;
using Vorn::Platform::Networking;
using Vorn::Platform::NetworkingPlatform;
using Vorn::Platform::NetworkingPlatformSlot;
using State = Networking::DownloadState;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary files the downloads of these tests leave in their own temporary folder.
int TemporaryFiles(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().extension() == ".tmp" ? 1 : 0;
    return count;
}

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
        setenv("TMPDIR", (m_Folder / "tmp").c_str(), 1);
    }
    void TearDown() override {
        GetMainRunLoop().RunPending();
        unsetenv("TMPDIR");
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
    }
    // Drives the web connections and the main run loop until the download has ended.
    void WaitUntilEnded(const std::string& url) {
        for (int i = 0; i < 20000 && Networking::GetDownloadStateForFile(url) == State::Running;
             ++i)
            WaitWebConnections(10);
        GetMainRunLoop().RunPending();
    }

    LocalWebServer* m_Server = nullptr;
    std::filesystem::path m_Folder;
    ConnectionDownloads m_Downloads;
    Tarnwick::Plugins::HostNetworking m_Kit;
    ScopedServiceInstall<NetworkingPlatform> m_InstalledKit{NetworkingPlatformSlot(), m_Kit};
    ScopedServiceInstall<DownloadEngine> m_InstalledEngine{DownloadEngineSlot(), m_Downloads};
};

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
    std::ofstream(destination) << "an older and longer file";
    Networking::DownloadFileToPath(url, destination.string());
    Networking::DownloadFileToPath(url, (m_Folder / "second.txt").string()); // ignored
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Running);
    WaitUntilEnded(url);
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Completed);
    EXPECT_EQ(ReadFile(destination), "hello world");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "second.txt"));
    EXPECT_EQ(Networking::GetDownloadProgressForFile(url), 11);
    EXPECT_EQ(Networking::GetDownloadSizeForFile(url), 11);
    EXPECT_FALSE(Networking::GetDownloadErrorForFile(url));
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 0);
}

// Two downloads whose URLs end in the same file name each get a temporary file of their own.
TEST_F(DownloadTest, SameFileNameDownloadsSideBySide) {
    const std::string first = m_Server->Url("/big.bin?copy=1");
    const std::string second = m_Server->Url("/big.bin?copy=2");
    Networking::DownloadFileToPath(first, (m_Folder / "first.bin").string());
    Networking::DownloadFileToPath(second, (m_Folder / "second.bin").string());
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 2);
    WaitUntilEnded(first);
    WaitUntilEnded(second);
    const std::string expected = ReadFile(m_Server->root / "html" / "big.bin");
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
    for (int i = 0; i < 20000 && Networking::GetDownloadProgressForFile(url) == 0; ++i)
        WaitWebConnections(10);
    Networking::CancelDownloadingFile(url);
    GetMainRunLoop().RunPending();
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::NotExist);
    EXPECT_EQ(Networking::GetDownloadErrorForFile(url).value_or(""), "cancelled");
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 0);
    // A new request after the cancel starts again.
    Networking::DownloadFileToPath(url, destination.string());
    WaitUntilEnded(url);
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Completed);
    EXPECT_FALSE(Networking::GetDownloadErrorForFile(url));
}

TEST_F(DownloadTest, FailuresSetTheErrorAndKeepTheDestination) {
    const std::filesystem::path destination = m_Folder / "kept.txt";
    std::ofstream(destination) << "kept";
    const std::string cases[] = {m_Server->Url("/status/500"), m_Server->Url("/missing.txt"),
                                 "http://127.0.0.1:1/refused.txt"};
    for (const std::string& url : cases) {
        Networking::DownloadFileToPath(url, destination.string());
        WaitUntilEnded(url);
        EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::NotExist) << url;
        EXPECT_FALSE(Networking::GetDownloadErrorForFile(url).value_or("").empty()) << url;
        EXPECT_EQ(ReadFile(destination), "kept") << url;
    }
    EXPECT_EQ(TemporaryFiles(m_Folder / "tmp"), 0);
}

TEST_F(DownloadTest, SuspendAndResumeOnlyLog) {
    const std::string url = m_Server->Url("/hello.txt");
    Networking::DownloadFileToPath(url, (m_Folder / "h.txt").string());
    testing::internal::CaptureStderr();
    Networking::SuspendDownloadingFile(url);
    Networking::ResumeDownloadingFile(url);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[Platform] Download suspending not supported for iOS versions older "
                       "than 7"),
              std::string::npos);
    EXPECT_NE(log.find("[Platform] Manual download resuming not supported for iOS versions "
                       "older than 7"),
              std::string::npos);
    WaitUntilEnded(url);
    EXPECT_EQ(Networking::GetDownloadStateForFile(url), State::Completed);
}

} // namespace
