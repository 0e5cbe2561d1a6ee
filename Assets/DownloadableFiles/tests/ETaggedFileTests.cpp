/*
 * Runs ETaggedFile's check and download against a local HTTP server process, with the files on a
 * real disk. A test puts text into the served folder, builds an ETaggedFile whose copy lies in the
 * cache folder, starts an operation and then pumps the queued callbacks on its own thread until
 * that operation is finished. Several ETaggedFile objects in one test can share a local path, so
 * what one leaves on disk is what the next one finds. The transport settings outlive a test, so
 * the fixture sets them before each one and puts the defaults back after it.
 */
#include "DownloadableFiles/ETaggedFile.h"

#include "TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Vorn::ETaggedFiles::Tests {
namespace TARNWICK_TEST_UNIT {

using DownloadableFiles::Tests::QueuePump;
using DownloadableFiles::Tests::TempFolder;
using DownloadableFiles::Tests::TestServer;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are for exact comparison. A missing file reads as an empty
// string, so comparing it with expected text fails the test without throwing.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ETaggedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is empty when the folder could not be made. A fatal failure in SetUp makes
        // gtest skip the test body.
        ASSERT_FALSE(served.Path().empty());
        DownloadableFiles::TransportSettings settings;
        // The test server's URLs are plain http, so this has to be set before the first request.
        settings.allowPlainHttp = true;
        DownloadableFiles::SetTransportSettings(settings);
        Serve("client.conf", "first");
    }
    void TearDown() override { DownloadableFiles::SetTransportSettings({}); }

    // Replaces the whole text. The temporary stream closes at the end of the statement, so a
    // request started afterwards reads complete content. The server builds the ETag from size and
    // modification time: "first" gives one that starts with 5.
    void Serve(const std::string& name, const std::string& text) {
        std::ofstream(served.Path() + "/" + name, std::ios::trunc) << text;
    }
    Ptr<ETaggedFile> File(const std::string& path = "/files/client.conf",
                          const std::string& local = "client.conf") {
        return std::make_shared<ETaggedFile>(server.Url(path), cache.Path() + "/" + local,
                                             DownloadableFiles::MakeDownloadToStreamFactory(pump),
                                             DownloadableFiles::MakeFileCheckFactory(pump));
    }
    // A function of its own because gtest's ASSERT macros need a void return type, which CheckOf
    // and DownloadOf don't have. It fits both kinds of operation, as it needs just isFinished().
    template <class Op> void Wait(const Ptr<Op>& op) {
        ASSERT_TRUE(pump->RunUntil([&] { return op->isFinished(); }));
    }
    // An unreachable server is expected in the result's remoteStatus and not as an exception, so
    // this helper also serves the offline test.
    Ptr<IETaggedFileCheckResult> CheckOf(const Ptr<ETaggedFile>& file) {
        auto check = file->Check();
        Wait(check);
        EXPECT_FALSE(check->exception());
        return check->result();
    }
    // Returns the error for the caller to judge: ASSERT_FALSE on it means the download succeeded.
    AOps::Error DownloadOf(const Ptr<ETaggedFile>& file) {
        auto download = file->Download();
        Wait(download);
        return download->exception();
    }

    // The order matters: the server is constructed with the served folder's path, and reverse
    // destruction stops its process before that folder is removed.
    TempFolder served, cache;
    TestServer server{served.Path()};
    Ptr<QueuePump> pump = std::make_shared<QueuePump>();
};

TEST_F(ETaggedFileTest, ACopyIsCurrentOnlyWithItsTagAndTheSameETag) {
    auto file = File();
    auto first = CheckOf(file);
    EXPECT_EQ(first->remoteStatus(), FileStatus::Available);
    EXPECT_FALSE(first->isCachedLocally());
    EXPECT_FALSE(first->isUpToDateLocally());

    ASSERT_FALSE(DownloadOf(file));
    EXPECT_EQ(Slurp(cache.Path() + "/client.conf"), "first");
    const std::string tag = Slurp(cache.Path() + "/client.conf.tag");
    EXPECT_EQ(tag.front(), '"'); // the server's ETag, whole, without a line end
    EXPECT_EQ(tag.back(), '"');

    auto same = CheckOf(file);
    EXPECT_TRUE(same->isCachedLocally());
    EXPECT_TRUE(same->isUpToDateLocally());

    // The text grows from 5 to 14 bytes, so the ETag differs by its size part even if both writes
    // got the same modification time.
    Serve("client.conf", "second, longer"); // a new ETag
    EXPECT_FALSE(CheckOf(file)->isUpToDateLocally());
    ASSERT_FALSE(DownloadOf(file));
    EXPECT_EQ(Slurp(cache.Path() + "/client.conf"), "second, longer");
    EXPECT_TRUE(CheckOf(file)->isUpToDateLocally());

    // The tag left behind still equals the server's ETag, so this shows that a matching tag
    // without the copy counts for nothing.
    fs::remove(cache.Path() + "/client.conf"); // tag without data
    auto lost = CheckOf(file);
    EXPECT_FALSE(lost->isCachedLocally());
    EXPECT_FALSE(lost->isUpToDateLocally());
}

// Without an ETag the stored tag is a text made of the URL and the Last-Modified date. That date
// is the same on each answer, yet the copy must not pass as current.
TEST_F(ETaggedFileTest, WithoutETagEveryStartDownloads) {
    auto file = File("/noetag", "noetag.bin");
    ASSERT_FALSE(DownloadOf(file));
    const std::string tag = Slurp(cache.Path() + "/noetag.bin.tag");
    EXPECT_EQ(tag,
              "URL: " + server.Url("/noetag") + ", LastModifiedData Wed, 01 Jan 2025 00:00:00 GMT");
    auto again = CheckOf(file);
    EXPECT_TRUE(again->isCachedLocally());
    EXPECT_FALSE(again->isUpToDateLocally());
}

TEST_F(ETaggedFileTest, OfflineTheCheckSaysNoConnection) {
    auto file = File();
    ASSERT_FALSE(DownloadOf(file));
    // Uses the same local copy as the first object, but a loopback port where no server is
    // expected, so the connection fails at once.
    auto offline = std::make_shared<ETaggedFile>(
        "http://127.0.0.1:1/client.conf", cache.Path() + "/client.conf",
        DownloadableFiles::MakeDownloadToStreamFactory(pump),
        DownloadableFiles::MakeFileCheckFactory(pump));
    auto check = CheckOf(offline);
    EXPECT_EQ(check->remoteStatus(), FileStatus::NoConnection);
    EXPECT_TRUE(check->isCachedLocally());
    EXPECT_FALSE(check->isUpToDateLocally());
    // Unlike the check, the download reports the missing connection as an error.
    EXPECT_TRUE(DownloadOf(offline));
    EXPECT_EQ(Slurp(cache.Path() + "/client.conf"), "first"); // the copy stays
}

TEST_F(ETaggedFileTest, AFailedWriteIsAFileErrorAndKeepsTheCopy) {
    // A copy is written into a missing folder (made on the way); a file where the folder should
    // be makes the write fail, also for a user who may write anywhere.
    auto made = File("/files/client.conf", "new/folder/client.conf");
    ASSERT_FALSE(DownloadOf(made));
    EXPECT_EQ(Slurp(cache.Path() + "/new/folder/client.conf"), "first");

    std::ofstream(cache.Path() + "/blocker") << "a file";
    auto blocked = File("/files/client.conf", "blocker/client.conf");
    AOps::Error error = DownloadOf(blocked);
    ASSERT_TRUE(error);
    // The same URL has just been downloaded without an error, so the failure comes from the local
    // path, and the class name shows it is reported as a file error.
    EXPECT_EQ(std::string(error->GetClass()->name), "IOException");
    EXPECT_EQ(Slurp(cache.Path() + "/blocker"), "a file");
}

// The download is written to a partial file beside the copy as it arrives (not kept in memory),
// which takes the copy's place once complete; a failed download leaves no partial file.
TEST_F(ETaggedFileTest, TheDownloadGoesToAFileBesideTheCopy) {
    std::vector<Ptr<DownloadableFiles::Stream>> streams;
    const auto inner = DownloadableFiles::MakeDownloadToStreamFactory(pump);
    // Wraps the real factory to record each stream it asks for. The inner lambda holds its own
    // copy of make, so it can run after the wrapper has returned; streams is held by reference and
    // must outlive the download, which DownloadOf ensures by waiting for the end.
    auto seeing = [&](const char* url) {
        return std::make_shared<ETaggedFile>(
            url, cache.Path() + "/client.conf",
            [&, inner](const std::string& u, DownloadableFiles::StreamFactory make) {
                return inner(u, [&, make] {
                    streams.push_back(make());
                    return streams.back();
                });
            },
            DownloadableFiles::MakeFileCheckFactory(pump));
    };
    // Looks at the cache folder itself and not at subfolders, which is enough as the copy lies
    // directly in it.
    auto partials = [&] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(cache.Path()))
            count += entry.path().extension() == ".part" ? 1 : 0;
        return count;
    };
    Serve("client.conf", std::string(100000, 'x'));
    const std::string url = server.Url("/files/client.conf");
    ASSERT_FALSE(DownloadOf(seeing(url.c_str())));
    ASSERT_EQ(streams.size(), 1u);
    // The cast gives null for a stream of another type, such as one that collects the body in
    // memory.
    EXPECT_NE(dynamic_cast<DownloadableFiles::FileStream*>(streams[0].get()), nullptr);
    EXPECT_EQ(Slurp(cache.Path() + "/client.conf"), std::string(100000, 'x'));
    EXPECT_EQ(partials(), 0);

    EXPECT_TRUE(DownloadOf(seeing("http://127.0.0.1:1/client.conf")));
    EXPECT_EQ(partials(), 0);
    EXPECT_EQ(Slurp(cache.Path() + "/client.conf"), std::string(100000, 'x')); // kept
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ETaggedFiles::Tests
