/*
 * Runs file checks and downloads against a scripted local HTTP server and compares status, size,
 * tag, error class and received bytes with what each path should give. Most tests build an
 * operation from a factory tied to the fixture's pump, then drain that pump on the test thread
 * until the operation reports its finish; only then are result and exception read. Transport
 * settings and the request hold are set through free functions and outlast a single test, so the
 * fixture sets them up before each test and restores them afterwards. Two tests need no server and
 * check the URL and status helpers directly.
 */
#include "DownloadableFiles/DownloadableFiles.h"
#include "DownloadableFiles/FileNotAvailableException.h"
#include "DownloadableFiles/TransportJoin.h"

#include "Foundation/Async/AOps/OperationCanceledException.h"
#include "TestServer.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace Vorn::DownloadableFiles::Tests {
namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;

// Errors are compared by class name; an empty error gives "none", so a missing failure shows up as
// a readable mismatch and not as a null access.
std::string ClassName(const AOps::Error& e) {
    return e ? e->GetClass()->name : std::string("none");
}
std::string Message(const AOps::Error& e) {
    return e ? ferrox::ExceptionMessage(e.Get()) : std::string();
}
// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, which differs from all the contents expected here.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The text the download tests expect from the server: 10 characters times 1000 rounds, which is
// the 10000 used as size and byte count in the case tables.
std::string Body() {
    std::string body;
    for (int i = 0; i < 1000; ++i)
        body += "0123456789";
    return body;
}

// Each test gets its own folder, server and pump, so files and queued callbacks don't carry over
// from one test to the next.
class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        // Starts from default settings and changes one field. The test server speaks plain HTTP,
        // so without this field its requests would be refused, as PlainHttpNeedsTheSetting shows.
        TransportSettings settings;
        settings.allowPlainHttp = true;
        SetTransportSettings(settings);
    }
    void TearDown() override {
        HoldTransportRequests(false); // a held test that stopped half-way holds no other
        SetTransportSettings(TransportSettings{});
    }

    // The finish may depend on callbacks queued in the pump, so sleeping here instead of draining
    // it could wait forever. It returns void because gtest's fatal assertions need that.
    template <class Op> void Wait(const Ptr<Op>& op) {
        ASSERT_TRUE(pump->RunUntil([&] { return op->isFinished(); })) << "no answer";
    }
    Ptr<IFileCheckResult> Check(const std::string& url, AOps::Error* error = nullptr) {
        auto check = MakeFileCheckFactory(pump)(url);
        Wait(check);
        if (error)
            *error = check->exception();
        return check->result();
    }
    // Starts a download without waiting for it. The caller gets the stream through the second
    // argument, or passes null when it doesn't need it.
    Ptr<StreamDownloadOperation> Download(const std::string& url, Ptr<MemoryStream>* stream) {
        // The slot is shared with the lambda, so it stays valid for as long as the operation keeps
        // the factory, even after this function has returned.
        auto made = std::make_shared<Ptr<MemoryStream>>();
        auto op = MakeDownloadToStreamFactory(pump)(url, [made] {
            *made = std::make_shared<MemoryStream>();
            return *made;
        });
        // Read straight after the operation is made: this relies on the stream factory having run
        // by then, not later on a worker.
        if (stream)
            *stream = *made;
        return op;
    }

    // Order matters: the server's initializer reads the folder's path, and members are destroyed
    // in reverse, so the server goes away before the folder it serves is removed.
    TempFolder folder;
    TestServer server{folder.Path()};
    Ptr<QueuePump> pump = std::make_shared<QueuePump>();
};

// Web addresses get a ref parameter of 32 lowercase hex digits; plain paths and file addresses
// come back unchanged. The scheme is matched without regard to case.
TEST(WebRequestCommonTest, SpecializesWebAddressesOnly) {
    const std::regex token("[0-9a-f]{32}");
    struct Case {
        std::string url;
        std::string prefix; // "" : unchanged
    };
    const Case cases[] = {
        {"http://h/a.xml", "http://h/a.xml?ref="},
        {"https://h/a.xml?x=1", "https://h/a.xml?x=1&ref="},
        {"HTTP://H/A", "HTTP://H/A?ref="},
        {"/var/data/a.xml", ""},
        {"file:///var/data/a.xml", ""},
    };
    for (const Case& c : cases) {
        const std::string got = WebRequestCommon::SpecializeUrl(c.url);
        if (c.prefix.empty()) {
            EXPECT_EQ(got, c.url);
            continue;
        }
        ASSERT_EQ(got.substr(0, c.prefix.size()), c.prefix) << c.url;
        // regex_match must cover the whole rest of the string, so anything before or after the 32
        // digits fails the test.
        EXPECT_TRUE(std::regex_match(got.substr(c.prefix.size()), token)) << got;
    }
    EXPECT_NE(WebRequestCommon::SpecializeUrl("http://h/a"),
              WebRequestCommon::SpecializeUrl("http://h/a"));
}

TEST(WebRequestCommonTest, AcceptedStatuses) {
    // 204 and 205 are left out although they are 2xx codes: these responses carry no content to
    // download.
    const std::set<long> accepted = {200, 201, 202, 203, 206};
    for (long status : {100L, 200L, 201L, 202L, 203L, 204L, 205L, 206L, 301L, 304L, 404L, 500L})
        EXPECT_EQ(WebRequestCommon::IsAcceptedStatus(status), accepted.count(status) == 1)
            << status;
}

// An HTTP failure is an answer, not an error: the exception stays empty and the status tells the
// outcome. An available file without an announced length has size 0, while an unavailable one has
// no size at all.
TEST_F(TransportTest, CheckAnswersByStatus) {
    struct Case {
        std::string path;
        FileStatus status;
        std::optional<std::int64_t> size;
        std::optional<std::string> eTag;
    };
    const Case cases[] = {
        {"/file", FileStatus::Available, 10000, "\"abc\""},
        {"/noetag", FileStatus::Available, 10000, std::nullopt},
        {"/nolen", FileStatus::Available, 0, std::nullopt},
        {"/status/206", FileStatus::Available, 0, std::nullopt},
        {"/status/204", FileStatus::NotAvailable, std::nullopt, std::nullopt},
        {"/status/205", FileStatus::NotAvailable, std::nullopt, std::nullopt},
        {"/status/404", FileStatus::NotAvailable, std::nullopt, std::nullopt},
        {"/status/301", FileStatus::NotAvailable, std::nullopt, std::nullopt}, // not followed
    };
    for (const Case& c : cases) {
        AOps::Error error;
        Ptr<IFileCheckResult> result = Check(server.Url(c.path), &error);
        ASSERT_FALSE(error) << c.path << ": " << Message(error);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->onlineStatus(), c.status) << c.path;
        EXPECT_EQ(result->size(), c.size) << c.path;
        EXPECT_EQ(result->eTag(), c.eTag) << c.path;
    }
}

TEST_F(TransportTest, CheckWithoutServerOrSchemeIsNoConnection) {
    TempFolder other;
    // Finds a port nobody listens on: the lambda reads the port of a live server, then its
    // destructor runs on return, before the first check is made.
    const int closedPort = [&] {
        TestServer gone(other.Path());
        return gone.Port();
    }();
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/file",
                                   std::string("not a url"), std::string("file:///etc/passwd")}) {
        AOps::Error error;
        Ptr<IFileCheckResult> result = Check(url, &error);
        ASSERT_FALSE(error) << url;
        EXPECT_EQ(result->onlineStatus(), FileStatus::NoConnection) << url;
        EXPECT_EQ(result->size(), std::nullopt);
    }
}

TEST_F(TransportTest, PlainHttpNeedsTheSetting) {
    // Replaces the fixture's settings. The refusal shows up differently by operation: a check
    // reports NoConnection, a download ends with an exception.
    SetTransportSettings(TransportSettings{}); // https only
    EXPECT_EQ(Check(server.Url("/file"))->onlineStatus(), FileStatus::NoConnection);
    Ptr<MemoryStream> stream;
    auto download = Download(server.Url("/file"), &stream);
    Wait(download);
    EXPECT_TRUE(download->exception());
}

TEST_F(TransportTest, EveryRequestCarriesAFreshRef) {
    std::vector<std::string> paths;
    for (int i = 0; i < 2; ++i) {
        std::atomic<bool> done{false};
        std::string path;
        // Goes below the factories, so no pump is involved and the callback must come from another
        // thread while this one spins. The loop also keeps the captured locals alive until the
        // callback has written them.
        auto check = HttpWebRequestImplementation::NewWebRequestCheck(
            server.Url("/file?v=2"), [&](HttpWebRequestImplementation::IWebRequestCheck* c) {
                path = c->headers() ? c->headers()->at("x-request-path") : "";
                // Set last, after the path is stored: the atomic write makes that path visible to
                // the waiting thread.
                done = true;
            });
        while (!done)
            std::this_thread::yield();
        paths.push_back(path);
    }
    EXPECT_TRUE(std::regex_match(paths[0], std::regex("/file\\?v=2&ref=[0-9a-f]{32}"))) << paths[0];
    EXPECT_NE(paths[0], paths[1]);
}

// An unannounced length gives no size here, unlike a check's 0, yet progress still counts the
// 10000 bytes received.
TEST_F(TransportTest, DownloadsIntoTheStream) {
    struct Case {
        std::string path;
        std::string eTag; // "" : the fallback text
        std::optional<std::int64_t> size;
    };
    const Case cases[] = {
        {"/file", "\"abc\"", 10000}, {"/noetag", "", 10000}, {"/nolen", "", std::nullopt}};
    for (const Case& c : cases) {
        Ptr<MemoryStream> stream;
        auto download = Download(server.Url(c.path), &stream);
        Wait(download);
        ASSERT_FALSE(download->exception()) << c.path << ": " << Message(download->exception());
        Ptr<IDownloadToStreamResult> result = download->result();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->downloadedData(), stream);
        EXPECT_EQ(std::string(stream->Bytes().begin(), stream->Bytes().end()), Body()) << c.path;
        EXPECT_EQ(result->size(), c.size) << c.path;
        // Without an ETag the result carries a text built from the address and the Last-Modified
        // date. For "/nolen" there is no date either, so the text ends right after
        // "LastModifiedData ".
        const std::string fallback = "URL: " + server.Url(c.path) + ", LastModifiedData " +
                                     (c.path == "/noetag" ? "Wed, 01 Jan 2025 00:00:00 GMT" : "");
        EXPECT_EQ(result->eTag(), c.eTag.empty() ? fallback : c.eTag) << c.path;
        EXPECT_EQ(download->progress()->bytesDownloaded(), 10000);
        EXPECT_FALSE(stream->Disposed());
    }
}

// A failed download has neither result nor progress, and its stream is disposed. The redirect
// isn't followed and fails with a different class than 404 or 500.
TEST_F(TransportTest, DownloadFailures) {
    struct Case {
        std::string path;
        std::string errorClass;
        std::string message; // a prefix
    };
    const Case cases[] = {
        {"/status/404", "FileNotAvailableException", ""},
        {"/status/500", "FileNotAvailableException", ""},
        {"/short", "Exception",
         "Downloaded size was less when expected, downloaded 10, expected 100"},
        {"/status/301", "NullReferenceException", "Headers should not be null"},
    };
    for (const Case& c : cases) {
        Ptr<MemoryStream> stream;
        auto download = Download(server.Url(c.path), &stream);
        Wait(download);
        EXPECT_EQ(ClassName(download->exception()), c.errorClass) << c.path;
        // Compares only as many characters as the case lists, so an empty message accepts any
        // text.
        EXPECT_EQ(Message(download->exception()).substr(0, c.message.size()), c.message);
        EXPECT_FALSE(download->result());
        EXPECT_FALSE(download->progress());
        EXPECT_TRUE(stream->Disposed()) << c.path;
    }
}

// The body cap holds whether the server announces the length (Content-Length) or not (chunked,
// or ended by closing the connection): the bytes are counted as they arrive.
TEST_F(TransportTest, TheBodyCapHoldsForEveryBody) {
    struct Case {
        std::string path;
        std::int64_t cap;
        bool passes;
    };
    // The cap is inclusive: the 10000-byte body passes at 10000 and fails at 9999, one byte short.
    const Case cases[] = {
        {"/file", 5000, false},    {"/chunked", 5000, false}, {"/nolen", 5000, false},
        {"/file", 10000, true},    {"/chunked", 10000, true}, {"/nolen", 10000, true},
        {"/chunked", 9999, false}, {"/nolen", 9999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " at " + std::to_string(c.cap));
        // Edits a copy of the current settings, since fresh ones would drop the permission for
        // plain HTTP.
        TransportSettings settings = GetTransportSettings();
        settings.maxBodyBytes = c.cap;
        SetTransportSettings(settings);
        Ptr<MemoryStream> stream;
        auto download = Download(server.Url(c.path), &stream);
        Wait(download);
        if (c.passes) {
            ASSERT_FALSE(download->exception()) << Message(download->exception());
            EXPECT_EQ(std::string(stream->Bytes().begin(), stream->Bytes().end()), Body());
            continue;
        }
        EXPECT_EQ(ClassName(download->exception()), "Exception");
        EXPECT_NE(Message(download->exception())
                      .find("the body is larger than " + std::to_string(c.cap) + " bytes"),
                  std::string::npos)
            << Message(download->exception());
        EXPECT_FALSE(download->result());
        // Part of the body may have been written before the failure, but nothing beyond the cap.
        EXPECT_LE(static_cast<std::int64_t>(stream->Bytes().size()), c.cap);
        EXPECT_TRUE(stream->Disposed());
    }
}

TEST_F(TransportTest, CancelFinishesOnceOnTheCancellingThread) {
    Ptr<MemoryStream> stream;
    auto download = Download(server.Url("/stall"), &stream);
    // Wait until the first bytes arrived, so the worker is inside the transfer.
    while (download->progress()->bytesDownloaded() < 2)
        std::this_thread::yield();
    // A plain int is enough, because the callback runs inside Cancel on this thread; the count is
    // checked with no pump run in between.
    int calls = 0;
    download->add_finished([&] { ++calls; });
    download->Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(download->isFinished());
    EXPECT_EQ(ClassName(download->exception()), "OperationCanceledException");
    EXPECT_FALSE(download->result());
    EXPECT_TRUE(stream->Disposed());
    // A second cancel must not run the finish callbacks again, so calls is still 1 at the end.
    download->Cancel();
    int late = 0;
    download->add_finished([&] { ++late; }); // after the finish: at once
    EXPECT_EQ(late, 1);
    EXPECT_EQ(calls, 1);

    // A check of a file that answers at once could settle on its worker before the cancel (a
    // late cancel changes nothing): this one's answer never comes in time.
    auto check = MakeFileCheckFactory(pump)(server.Url("/hang"));
    check->Cancel();
    EXPECT_TRUE(check->isFinished());
    EXPECT_EQ(ClassName(check->exception()), "OperationCanceledException");
}

TEST_F(TransportTest, AStalledTransferTimesOut) {
    TransportSettings settings = GetTransportSettings();
    // The server goes quiet after its first bytes, so this limit has to end the transfer; one
    // second stays well inside the minute the pump waits.
    settings.stallTimeoutSeconds = 1;
    SetTransportSettings(settings);
    Ptr<MemoryStream> stream;
    auto download = Download(server.Url("/stall"), &stream);
    Wait(download);
    EXPECT_EQ(ClassName(download->exception()), "Exception");
    EXPECT_TRUE(stream->Disposed());
}

TEST_F(TransportTest, ABrokenStreamFactoryFailsAtOnce) {
    // The throw happens while the operation is being made, so it is already finished on return and
    // needs no wait. The return statement gives the lambda its stream type.
    auto download = MakeDownloadToStreamFactory(pump)(server.Url("/file"), [] {
        ferrox::Throw<System::IO::IOException>("no room");
        return Ptr<Stream>();
    });
    EXPECT_TRUE(download->isFinished());
    EXPECT_EQ(ClassName(download->exception()), "IOException");
    EXPECT_FALSE(download->progress());
}

TEST_F(TransportTest, DownloadToFileReplacesTheCopyWhole) {
    // The cache subfolder doesn't exist yet in the fresh folder, so the first download also has to
    // create it.
    const std::string path = folder.Path() + "/cache/a.ondra3d";
    auto files = MakeDownloadToFileFactory(MakeDownloadToStreamFactory(pump));

    auto first = files(server.Url("/file"), path);
    Wait(first);
    ASSERT_FALSE(first->exception()) << Message(first->exception());
    EXPECT_EQ(first->result()->filePath(), path);
    EXPECT_EQ(first->result()->eTag(), "\"abc\"");
    EXPECT_EQ(Slurp(path), Body());

    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the next download starts.
    std::ofstream(path, std::ios::trunc) << "older copy";
    auto again = files(server.Url("/file"), path); // an existing copy is replaced
    Wait(again);
    ASSERT_FALSE(again->exception()) << Message(again->exception());
    EXPECT_EQ(Slurp(path), Body());

    std::ofstream(path, std::ios::trunc) << "good copy";
    for (const char* failing : {"/status/404", "/short"}) {
        auto failed = files(server.Url(failing), path);
        Wait(failed);
        EXPECT_TRUE(failed->exception()) << failing;
        EXPECT_EQ(Slurp(path), "good copy") << failing; // a failure keeps the copy
    }
    // Listed after successes and failures alike, so a leftover from either kind of download would
    // show up as an extra name.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.Path() + "/cache"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"a.ondra3d"}); // no temporary file stays
}

// Held (the headless host's frames), a request starts only at the next join: it cannot end
// within the frame that posted it. Turning the hold off starts what is held.
TEST_F(TransportTest, AHeldRequestStartsOnlyAtTheJoin) {
    HoldTransportRequests(true);
    Ptr<MemoryStream> stream;
    auto held = Download(server.Url("/file"), &stream);
    // A frame's worth of time and more: a running request of 10,000 bytes on the loopback would
    // have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(held->isFinished());
    {
        // The download is still open, so a worker could be writing to the stream; the lock makes
        // this look at its bytes free of a race.
        std::lock_guard<std::mutex> lock(stream->Lock());
        EXPECT_TRUE(stream->Bytes().empty()); // no byte received
    }
    // This join lets the held request start and waits up to 60 seconds for it; the Wait after it
    // drains the pump for the finish.
    ASSERT_TRUE(AwaitTransportIdle(std::chrono::seconds(60)));
    Wait(held);
    ASSERT_FALSE(held->exception()) << Message(held->exception());
    EXPECT_EQ(std::string(stream->Bytes().begin(), stream->Bytes().end()), Body());
    // Released by the end of the hold, no join needed.
    auto released = Download(server.Url("/file"), nullptr);
    HoldTransportRequests(false);
    Wait(released);
    EXPECT_FALSE(released->exception()) << Message(released->exception());
}

TEST_F(TransportTest, ManyRequestsShareTheBoundedPool) {
    std::vector<Ptr<FileCheckOperation>> checks;
    for (int i = 0; i < 24; ++i)
        checks.push_back(MakeFileCheckFactory(pump)(server.Url("/file")));
    // One wait covers all 24 checks, as they may finish in any order.
    ASSERT_TRUE(pump->RunUntil([&] {
        return std::all_of(checks.begin(), checks.end(), [](auto& c) { return c->isFinished(); });
    }));
    for (auto& check : checks)
        EXPECT_EQ(check->result()->onlineStatus(), FileStatus::Available);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::DownloadableFiles::Tests
