// The platform web request against the local nginx: finished, refused-by-status and failed
// transfers as the engine reads them (data, error text, progress, headers, URL), GET for an
// empty body, POST with a body, the engine's header preparation through the WWWBackend slot
// (line breaks refused before anything is sent), cancel and the blocking wait, and web-stream
// downloads fed to the stream decoder.
#include "Classes/Ondra/PlatformWWW.h"
#include "Classes/Ondra/WWWConnection.h"
#include "LocalWebServer.h"
#include "WebStreamWriter.h"

#include "Testing/EngineWorld.h"
#include "WebStreams/WebStreamData.h"
#include "WebStreams/WebStreamsModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs in the test body itself,
// ahead of the first request. In a helper it would leave only the helper.
#define REQUIRE_WEB_SERVER()                                                                       \
    if (TestWebServer() == nullptr)                                                                \
    GTEST_SKIP() << "no local nginx"

// Pumps the connections until the download ends, no connection is active, or 2000 rounds have
// passed. Returning is therefore no proof of completion, and callers check the request's state
// themselves.
void RunUntilDone(WWW& request) {
    for (int i = 0; i < 2000 && !request.IsDownloadingDone() && ActiveWebConnectionCount() > 0; ++i)
        WaitWebConnections(10);
}

// Null data reads as an empty string, so a missing body and an empty one compare equal. The
// explicit size keeps zero bytes inside a body.
std::string BodyText(WWW& request) {
    return request.GetData() != nullptr
               ? std::string(reinterpret_cast<const char*>(request.GetData()), request.GetSize())
               : std::string();
}

// Null means no error and becomes a marker, since a std::string can't be built from null. An error
// with empty text would still differ from "(none)".
std::string ErrorOf(WWW& request) {
    const char* error = request.GetError();
    return error != nullptr ? error : "(none)";
}

TEST(PlatformWWW, TransfersAsTheEngineReadsThem) {
    REQUIRE_WEB_SERVER();
    struct Case {
        const char* path;
        std::string error;
        std::string body;
    };
    // The statuses sit on both sides of the limit: 299 still succeeds and keeps its body, while
    // 300 is already an error. A refused transfer reads as the code, a colon and the reason in
    // lower case, with no body.
    const Case cases[] = {
        {"/hello.txt", "(none)", "hello world"},
        {"/status/299", "(none)", "odd"},
        {"/missing.txt", "404: not found", ""},
        {"/status/500", "500: internal server error", ""},
        {"/status/300", "300: multiple choices", ""},
    };
    for (const Case& c : cases) {
        iPhoneWWW* request =
            iPhoneWWW::Create(TestWebServer()->Url(c.path), nullptr, 0, {}, false, 0, 0);
        // Creating the request completes nothing by itself; the transfer advances only once the
        // connections are pumped below.
        EXPECT_FALSE(request->IsReadyToRead());
        EXPECT_EQ(request->GetProgress(), 0.0f);
        RunUntilDone(*request);
        EXPECT_TRUE(request->IsReadyToRead()) << c.path;
        EXPECT_TRUE(request->IsDone()) << c.path;
        EXPECT_EQ(ErrorOf(*request), c.error) << c.path;
        EXPECT_EQ(BodyText(*request), c.body) << c.path;
        EXPECT_EQ(request->GetProgress(), 1.0f);
        EXPECT_EQ(request->GetETA(), 0.0);
        EXPECT_EQ(request->GetType(), 1);
        request->Release();
    }
}

TEST(PlatformWWW, ResponseHeadersUrlAndSizes) {
    REQUIRE_WEB_SERVER();
    iPhoneWWW* request =
        iPhoneWWW::Create(TestWebServer()->Url("/private/hello.txt", false, "agent:secret@"),
                          nullptr, 0, {}, false, 0, 0);
    EXPECT_EQ(request->GetUploadProgress(), 0.0f);
    RunUntilDone(*request);
    EXPECT_EQ(ErrorOf(*request), "(none)");
    // The credentials given for the request must not show up in the URL read back.
    EXPECT_EQ(request->GetUrl(), TestWebServer()->Url("/private/hello.txt"));
    // Header lines are joined with a bare line feed, not CR LF. The 11 is the length of "hello
    // world".
    EXPECT_NE(request->GetResponseHeaders().find("Content-Length: 11\n"), std::string::npos);
    EXPECT_EQ(request->ExpectedTotalSize(), 11u);
    EXPECT_EQ(request->GetUploadProgress(), 1.0f); // once answered, also without a body
    request->Release();
}

TEST(PlatformWWW, AnEmptyBodyIsSentAsGet) {
    REQUIRE_WEB_SERVER();
    const uint8_t body[] = {'1', '2', '3', '4', '5'};
    // A POST needs both a pointer and a length above zero. With {body, 0} or {nullptr, 5} the
    // request falls back to GET, so the echo has no length to answer.
    struct Case {
        const uint8_t* body;
        int length;
        const char* answer;
    };
    // The echo answers the request's Content-Length: none for a GET.
    const Case cases[] = {{body, 5, "5"}, {body, 0, ""}, {nullptr, 5, ""}};
    for (const Case& c : cases) {
        iPhoneWWW* request = iPhoneWWW::Create(TestWebServer()->Url("/echo-length"), c.body,
                                               c.length, {}, false, 0, 0);
        RunUntilDone(*request);
        EXPECT_EQ(BodyText(*request), c.answer) << c.length;
        request->Release();
    }
}

TEST(PlatformWWW, EngineRequestsGoThroughTheSlot) {
    REQUIRE_WEB_SERVER();
    // Puts the platform backend in the slot for this scope, so that WWW::Create builds its request
    // through it. The other transfer tests call iPhoneWWW::Create directly and need no slot.
    ScopedServiceInstall<WWWBackend> installed(WWWBackendSlot(), GetPlatformWWWBackend());
    WWW* request = WWW::Create(TestWebServer()->Url("/echo-agent").c_str(), nullptr, 0,
                               {{"X-Agent", "7"}}, false, 0, 0);
    ASSERT_NE(dynamic_cast<iPhoneWWW*>(request), nullptr);
    RunUntilDone(*request);
    EXPECT_EQ(BodyText(*request), "7");
    request->Release();
}

TEST(PlatformWWW, HeaderTextWithLineBreaksIsRefusedBeforeSending) {
    ScopedServiceInstall<WWWBackend> installed(WWWBackendSlot(), GetPlatformWWWBackend());
    // A line break is tried in the value and in the name, then a zero byte in the value. The last
    // string needs its explicit length of 3: without it, construction would stop at the zero byte
    // and leave a harmless "a".
    const WWW::HeaderMap bad[] = {{{"X-Agent", "7\r\nInjected: 1"}},
                                  {{"X\nAgent", "7"}},
                                  {{"X-Agent", std::string("a\0b", 3)}}};
    for (const WWW::HeaderMap& headers : bad) {
        // Compared with the count before the call, not with zero, so connections left from
        // elsewhere don't matter. An equal count shows that none was started.
        const int before = ActiveWebConnectionCount();
        WWW* request = WWW::Create("http://127.0.0.1:1/", nullptr, 0, headers, false, 0, 0);
        EXPECT_EQ(ActiveWebConnectionCount(), before);
        EXPECT_TRUE(request->IsReadyToRead());
        // rfind with position 0 matches only at the start, so a result of 0 means the text begins
        // with this prefix.
        EXPECT_EQ(ErrorOf(*request).rfind("Invalid request header", 0), 0u);
        EXPECT_EQ(request->GetSize(), 0u);
        request->Release();
    }
}

TEST(PlatformWWW, ConnectionFailureBecomesTheError) {
    iPhoneWWW* request = iPhoneWWW::Create("http://127.0.0.1:1/", nullptr, 0, {}, false, 0, 0);
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsReadyToRead());
    // The wording of a connection error isn't fixed here. The test asks only that there is one and
    // that it doesn't pass for a 404 answer.
    EXPECT_NE(ErrorOf(*request), "(none)");
    EXPECT_EQ(ErrorOf(*request).rfind("404", 0), std::string::npos);
    request->Release();
}

TEST(PlatformWWW, BlockingWaitDrivesTheTransfer) {
    REQUIRE_WEB_SERVER();
    iPhoneWWW* request =
        iPhoneWWW::Create(TestWebServer()->Url("/big.bin"), nullptr, 0, {}, false, 0, 0);
    // No RunUntilDone here: the blocking wait has to pump the connections itself, up to the full 4
    // * 1024 * 1024 = 4194304 bytes.
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsReadyToRead());
    EXPECT_EQ(request->GetSize(), 4194304u);
    request->Release();
}

TEST(PlatformWWW, CancelStopsTheTransferButDoesNotFinishIt) {
    REQUIRE_WEB_SERVER();
    iPhoneWWW* request =
        iPhoneWWW::Create(TestWebServer()->Url("/big.bin"), nullptr, 0, {}, false, 0, 0);
    request->Cancel();
    request->BlockUntilDone(); // returns: the transfer stopped
    EXPECT_FALSE(request->IsReadyToRead());
    // Some bytes may have arrived before the stop, so the size is only required to fall short of
    // the whole file.
    EXPECT_LT(request->GetSize(), 4194304u);
    request->Release();

    iPhoneWWW* done =
        iPhoneWWW::Create(TestWebServer()->Url("/hello.txt"), nullptr, 0, {}, false, 0, 0);
    RunUntilDone(*done);
    done->Cancel(); // after the end: nothing
    EXPECT_EQ(ErrorOf(*done), "(none)");
    EXPECT_EQ(BodyText(*done), "hello world");
    done->Release();
}

TEST(PlatformWWW, ReportsSetProgressAndEstimate) {
    // A request whose connection has not run yet: the reports alone move its state.
    iPhoneWWW* request = iPhoneWWW::Create("http://127.0.0.1:1/", nullptr, 0, {}, false, 0, 0);
    request->OnUploadProgress(25, 100);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 0.25f);
    // An answer implies the upload is over, so upload progress jumps from 0.25 to 1. Length 0
    // stands for unknown and leaves download progress at 0, and null headers are accepted.
    request->OnResponse(200, 0, nullptr);
    EXPECT_EQ(request->GetProgress(), 0.0f); // no length announced
    EXPECT_EQ(request->ExpectedTotalSize(), 0u);
    EXPECT_EQ(request->GetUploadProgress(), 1.0f);
    // A later response replaces the length and headers of the earlier one.
    request->OnResponse(200, 40, "A: b\n");
    EXPECT_EQ(request->ExpectedTotalSize(), 40u);
    EXPECT_EQ(request->GetResponseHeaders(), "A: b\n");
    request->OnStatusError(503, "service unavailable");
    EXPECT_EQ(ErrorOf(*request), "503: service unavailable");
    EXPECT_TRUE(request->IsReadyToRead());
    request->Release();

    struct Case {
        size_t received;
        uint32_t expected;
        double start, now, left;
    };
    // The estimate is bytes left times elapsed time over bytes received: 25 of 100 after 1 second
    // gives 75 * 1 / 25 = 3. Elapsed time counts as at least 0.1, so 10 of 100 after 0 or 0.05
    // seconds both give 90 * 0.1 / 10 = 0.9. With nothing received, no known length, or everything
    // received and more, it is 0.
    const Case cases[] = {
        {0, 100, 0.0, 1.0, 0.0},   {50, 100, 0.0, 1.0, 1.0},  {25, 100, 2.0, 3.0, 3.0},
        {100, 100, 0.0, 1.0, 0.0}, {150, 100, 0.0, 1.0, 0.0}, {10, 0, 0.0, 1.0, 0.0},
        {10, 100, 1.0, 1.0, 0.9},  {10, 100, 1.0, 1.05, 0.9}, {10, 100, 1.0, 1.5, 4.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EstimateTimeLeft(c.received, c.expected, c.start, c.now), c.left)
            << c.received << "/" << c.expected;
}

TEST(PlatformWWW, AFailureIsNeverReadAsSuccess) {
    // A failure report without a description still leaves an error to read.
    iPhoneWWW* failed = iPhoneWWW::Create("http://127.0.0.1:1/", nullptr, 0, {}, false, 0, 0);
    failed->OnFailure("");
    EXPECT_TRUE(failed->IsReadyToRead());
    EXPECT_EQ(ErrorOf(*failed), "Unknown error");
    failed->Release();

    // An error the engine set on the request is read back while the transfer has none, and
    // the transfer's own error goes first.
    iPhoneWWW* flagged = iPhoneWWW::Create("http://127.0.0.1:1/", nullptr, 0, {}, false, 0, 0);
    EXPECT_EQ(ErrorOf(*flagged), "(none)");
    flagged->SetError("refused by the engine");
    EXPECT_EQ(ErrorOf(*flagged), "refused by the engine");
    flagged->OnStatusError(404, "not found");
    EXPECT_EQ(ErrorOf(*flagged), "404: not found");
    flagged->Release();
}

// A stored web stream of one 4 MiB file, served by the local nginx as "stream.raw".
size_t ServeWebStream() {
    webstream_writer::StreamFile file{"CAB-stream", std::vector<uint8_t>(4u << 20)};
    for (size_t i = 0; i < file.bytes.size(); ++i)
        file.bytes[i] = static_cast<uint8_t>(i * 7);
    webstream_writer::StreamOptions options;
    webstream_writer::WrittenStream stream;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns size_t.
    EXPECT_TRUE(webstream_writer::WriteStream({file}, options, stream));
    // The stream is a temporary, destroyed at the end of this statement. The file is thus flushed
    // and closed before a request can ask for it.
    std::ofstream(TestWebServer()->root / "html" / "stream.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.bytes.data()),
               std::streamsize(stream.bytes.size()));
    return stream.bytes.size();
}

// The web streams' module for one test: its shutdown frees the decoders' spare chunks.
EngineWorldOptions WebStreamsWorld() {
    EngineWorldOptions options;
    options.modules = {&WebStreamsModule()};
    return options;
}

TEST(PlatformWWW, WebStreamsAreFedToTheDecoder) {
    REQUIRE_WEB_SERVER();
    // Declared before the request, which is released while the world still stands; the module's
    // shutdown then runs at the end of the scope.
    EngineWorld world(WebStreamsWorld());
    const size_t size = ServeWebStream();
    iPhoneWWW* request =
        iPhoneWWW::Create(TestWebServer()->Url("/stream.raw"), nullptr, 0, {}, false, 0, 0);
    request->BlockUntilDone();
    ASSERT_NE(request->GetStreamData(), nullptr);
    EXPECT_TRUE(request->GetStreamData()->IsDone());
    EXPECT_TRUE(request->IsDone());
    // Both sizes count the bytes of the stored stream as downloaded, not the 4 MiB of the file
    // inside it.
    EXPECT_EQ(request->ExpectedTotalSize(), size);
    EXPECT_EQ(request->GetSize(), size);
    request->Release();
}

TEST(PlatformWWW, AnAbortedStreamDownloadDoesNotHoldTheBlockingWait) {
    REQUIRE_WEB_SERVER();
    EngineWorld world(WebStreamsWorld());
    ServeWebStream();
    iPhoneWWW* request =
        iPhoneWWW::Create(TestWebServer()->Url("/stream.raw"), nullptr, 0, {}, false, 0, 0);
    // Once the stream's header arrived (the decoder exists), the abort is asked for.
    for (int i = 0;
         i < 2000 && request->GetStreamData() == nullptr && !request->IsDownloadingDone(); ++i)
        WaitWebConnections(1);
    request->Cancel();
    request->BlockUntilDone(); // returns: the decoder hears that no more bytes come
    // The download may have finished before the cancel took hold, and then there is no abort to
    // check. Otherwise the decoder must exist and have ended, although the download never
    // completed.
    if (!request->IsDownloadingDone()) {
        ASSERT_NE(request->GetStreamData(), nullptr);
        EXPECT_TRUE(request->GetStreamData()->IsDone());
    }
    request->Release();
}

} // namespace
