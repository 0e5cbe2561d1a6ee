// Configuration loads through the system operations over a real HTTP server on 127.0.0.1: the
// e-tag decides whether the file is downloaded again, the LZ4 unzip load, failures reported once
// to the analytics record and never as successes, the typed loads, refused local names, retry
// and cancellation.
#include "SystemTestClasses.h"
#include "SystemWorld.h"

#include "ClientKit/Compression/Lz4Encoder.h"
#include "ClientKit/Issues/Issue.h"
#include "Content/LoadETaggedFile.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace {

using ClientKit::Operations::OperationStatus;
using Strings = std::vector<std::string>;

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string, so a check that the result is not empty fails for a missing file as well as for an empty
// one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Packs text into the form the unzip load reads. The result is a string used as a byte buffer: it
// may hold zero bytes, can be handed to Serve as it is, and can be cut with substr to make a
// damaged stream.
std::string Lz4(const std::string& text) {
    std::vector<std::uint8_t> out;
    ClientKit::Compression::Lz4Encoder::CompressBytes(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, out);
    return std::string(out.begin(), out.end());
}

// The handler captures nothing, so what it sees goes to the shared g_Seen list. The prefix keeps
// an empty text visible: it is recorded as "text " and not as a missing call.
ferrox::Ref<TextHandler> RecordText() {
    return TextHandler::Static(
        [](ferrox::StringRef text) { g_Seen.push_back("text " + ferrox::ToUtf8(text.Get())); });
}

// Records before it throws, so a test can tell a callback that was reached and failed from one
// that was not reached at all.
ferrox::Ref<TextHandler> Raise() {
    return TextHandler::Static([](ferrox::StringRef) {
        g_Seen.push_back("raising");
        ferrox::Throw<System::InvalidOperationException>("the caller refused the text");
    });
}

// Flattens the object to one string, so a server "eu-1" with version 7 becomes "conf eu-1 7" and
// both fields are checked by a single comparison.
ferrox::Ref<System::Action<ferrox::Ref<ClientConf>>> RecordConf() {
    return System::Action<ferrox::Ref<ClientConf>>::Static([](ferrox::Ref<ClientConf> conf) {
        g_Seen.push_back("conf " + ferrox::ToUtf8(conf->server.Get()) + " " +
                         std::to_string(conf->version));
    });
}

ClientKit::Operations::IOperation& AsOp(const ferrox::ObjectRef& operation) {
    return ClientKit::Operations::AsOperation(operation.Get());
}

// The cast to a reference throws std::bad_cast for an operation of another class, so a test that
// reads Downloaded() also proves which class the load returned.
Content::LoadETaggedFile& AsLoad(const ferrox::ObjectRef& operation) {
    return dynamic_cast<Content::LoadETaggedFile&>(*operation.Get());
}

// Looks for a log line that starts with "4 " and holds the given part anywhere. An empty part is
// found in every string, so LoggedException("") asks only whether some line with that prefix was
// logged.
bool LoggedException(const std::string& part) {
    for (const auto& line : g_EngineLog)
        if (line.rfind("4 ", 0) == 0 && line.find(part) != std::string::npos)
            return true;
    return false;
}

class ConfigurationLoadTest : public SystemWorld {
protected:
    // The base set-up comes first and Offline second, so each test body starts with a ready world
    // and a queue that already runs.
    void SetUp() override {
        SystemWorld::SetUp();
        Offline(); // the downloads do not need the backend; the queue runs at once
    }
};

// Three loads of one address under one local name: nothing stored, stored and unchanged, stored
// but changed. Downloaded() tells the outcomes apart, since the callback gets a text in each case.
TEST_F(ConfigurationLoadTest, TheFileIsDownloadedAgainOnlyWhenItsETagChanged) {
    Serve("client.conf", "first");
    const std::string url = Url("client.conf");
    auto first = Ops().LoadConfiguration(Str(url), Str("client.conf"), RecordText());
    ASSERT_TRUE(RunToEnd(first));
    EXPECT_TRUE(AsLoad(first).Downloaded());
    EXPECT_EQ(ReadFile(cache + "/client.conf"), "first");
    // The tag is kept beside the copy under the local name plus ".tag". The second load can skip
    // its download only if this file was written.
    EXPECT_FALSE(ReadFile(cache + "/client.conf.tag").empty());

    // Unchanged: the HEAD answers the stored tag and the stored copy is handed on.
    auto second = Ops().LoadConfiguration(Str(url), Str("client.conf"), RecordText());
    ASSERT_TRUE(RunToEnd(second));
    EXPECT_FALSE(AsLoad(second).Downloaded());

    // Changed: a new tag, a new download.
    Serve("client.conf", "second");
    auto third = Ops().LoadConfiguration(Str(url), Str("client.conf"), RecordText());
    ASSERT_TRUE(RunToEnd(third));
    EXPECT_TRUE(AsLoad(third).Downloaded());

    // The middle entry comes from the stored copy: the caller gets its text whether or not a
    // download took place.
    EXPECT_EQ(g_Seen, (Strings{"text first", "text first", "text second"}));
    // The entries without HEAD are the downloads. Three loads make three checks but only two
    // downloads; the lone HEAD in third place is the unchanged load.
    EXPECT_EQ(ServerLog(),
              (Strings{"HEAD /client.conf 200", "/client.conf 200", "HEAD /client.conf 200",
                       "HEAD /client.conf 200", "/client.conf 200"}));
    // A load served from the stored copy still reports a start and a success, so the analytics
    // record does not show whether the file was downloaded.
    EXPECT_EQ(g_ConfigEvents, (Strings{"start " + url, "success " + url, "start " + url,
                                       "success " + url, "start " + url, "success " + url}));
    EXPECT_TRUE(issues.shown.empty());
}

// The remote and local names differ here on purpose of the check: the copy is looked for under the
// local name, clientAssetsMap.xml, and not under the name in the address.
TEST_F(ConfigurationLoadTest, ALostLocalCopyIsDownloadedAgainDespiteItsStoredTag) {
    Serve("assetsMap.xml", "<map/>");
    auto first = Ops().LoadConfiguration(Str(Url("assetsMap.xml")), Str("clientAssetsMap.xml"),
                                         RecordText());
    ASSERT_TRUE(RunToEnd(first));
    // Only the copy goes; its tag file stays and still equals what the server answers. A decision
    // based on the tag alone would skip the download and have no text to hand on.
    std::filesystem::remove(cache + "/clientAssetsMap.xml");
    auto second = Ops().LoadConfiguration(Str(Url("assetsMap.xml")), Str("clientAssetsMap.xml"),
                                          RecordText());
    ASSERT_TRUE(RunToEnd(second));
    EXPECT_TRUE(AsLoad(second).Downloaded());
    EXPECT_EQ(g_Seen, (Strings{"text <map/>", "text <map/>"}));
    EXPECT_EQ(ServerLog(), (Strings{"HEAD /assetsMap.xml 200", "/assetsMap.xml 200",
                                    "HEAD /assetsMap.xml 200", "/assetsMap.xml 200"}));
}

// A server that names no e-tag: the stored tag is the address and date text, which no HEAD
// answer ever equals, so every load downloads the file again.
TEST_F(ConfigurationLoadTest, AFileServedWithoutAnETagIsDownloadedEveryTime) {
    // This first load leaves a real e-tag in client.conf.tag, so the first untagged load below
    // meets a stored tag from an earlier answer, and the second meets the substitute text.
    Serve("client.conf", "tagged");
    auto tagged =
        Ops().LoadConfiguration(Str(Url("client.conf")), Str("client.conf"), RecordText());
    ASSERT_TRUE(RunToEnd(tagged));
    ASSERT_TRUE(std::filesystem::exists(cache + "/client.conf.tag"));
    Serve("client.conf", "untagged");
    for (int i = 0; i < 2; ++i) {
        // The address changes but the local name does not, so both rounds work on the same copy
        // and the same tag file as the tagged load.
        auto load = Ops().LoadConfiguration(Str(Url("untagged/client.conf")), Str("client.conf"),
                                            RecordText());
        ASSERT_TRUE(RunToEnd(load));
        EXPECT_TRUE(AsLoad(load).Downloaded());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the real tag has been replaced by the address and date text.
        EXPECT_EQ(ReadFile(cache + "/client.conf.tag").rfind("URL: ", 0), 0u);
    }
    EXPECT_EQ(g_Seen, (Strings{"text tagged", "text untagged", "text untagged"}));
}

TEST_F(ConfigurationLoadTest, TheUnzipLoadHandsOnTheUnpackedText) {
    // The text is 11 + 5000 + 8 = 5019 characters, nearly all of them spaces, so the served file
    // is much smaller than the text. A load that handed on the packed bytes or only a part of the
    // text would fail the exact comparison below.
    const std::string text = "{\"agents\":[" + std::string(5000, ' ') + "\"Mira\"]}";
    Serve("reference.lzh", Lz4(text));
    const std::string url = Url("reference.lzh");
    auto load = Ops().LoadAndUnzipConfiguration(Str(url), Str("reference.lzh"), RecordText());
    ASSERT_TRUE(RunToEnd(load));
    EXPECT_EQ(g_Seen, (Strings{"text " + text}));
    EXPECT_EQ(g_ConfigEvents, (Strings{"start " + url, "success " + url}));
}

// A stream that is no LZ4 block stream, and a caller that refuses the text: Failure once, no
// Success, onLoaded not reached (or its error counted), the error raised to the download, which
// logs it, drops the stored tag and shows the retry-or-skip issue.
TEST_F(ConfigurationLoadTest, AnUnusableFileIsReportedAsFailedOnceAndRaisedToTheDownload) {
    // One row of the table: the bytes the server gives out, which load is used, whether the
    // callback throws, and what g_Seen must hold once the issue appears.
    struct Case {
        const char* name;
        bool unzip;
        std::string bytes;
        bool raisingCaller;
        Strings seen;
    };
    // The first two rows fail while unpacking, so their callback is not reached and seen stays
    // empty. The last two carry a good text and fail inside the callback. The truncated row packs
    // 3000 characters properly and then keeps only the first 20 bytes of the stream.
    const std::vector<Case> cases = {
        {"bad-stream.lzh", true, "this is not an lz4 block stream at all", false, {}},
        {"truncated.lzh", true, Lz4(std::string(3000, 'x')).substr(0, 20), false, {}},
        {"refused.conf", false, "fine text", true, {"raising"}},
        {"refused.lzh", true, Lz4("fine text"), true, {"raising"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These records outlive a single case. Without the reset, the counts and the shown[0]
        // checks below would read the entries of the case before.
        g_Seen.clear();
        g_ConfigEvents.clear();
        g_EngineLog.clear();
        issues.shown.clear();
        issues.answers.clear();
        Serve(c.name, c.bytes);
        const std::string url = Url(c.name);
        ferrox::Ref<TextHandler> onLoaded = c.raisingCaller ? Raise() : RecordText();
        auto load = c.unzip ? Ops().LoadAndUnzipConfiguration(Str(url), Str(c.name), onLoaded)
                            : Ops().LoadConfiguration(Str(url), Str(c.name), onLoaded);
        // Waits for the issue and not for the end of the load, because the load stays open until
        // the issue is answered.
        ASSERT_TRUE(PumpUntil([&] { return !issues.shown.empty(); }, 0.02f));
        EXPECT_EQ(g_Seen, c.seen);
        // Exactly two events, a start and a failure. A success reported before the callback threw,
        // or a second failure from the download stage, would make it three.
        ASSERT_EQ(g_ConfigEvents.size(), 2u);
        EXPECT_EQ(g_ConfigEvents[0], "start " + url);
        EXPECT_EQ(g_ConfigEvents[1].rfind("failure " + url + ": ", 0), 0u) << g_ConfigEvents[1];
        if (c.raisingCaller) {
            EXPECT_NE(g_ConfigEvents[1].find("the caller refused the text"), std::string::npos);
        }
        // For the damaged streams any logged exception will do, as the wording of the unpacking
        // error is not fixed here. For the refusing caller the log must carry the caller's own
        // message.
        EXPECT_TRUE(LoggedException(c.raisingCaller ? "the caller refused the text" : ""));
        EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->IssueName.Get()),
                  Content::kDownloadingFailedIssue);
        EXPECT_TRUE(issues.shown[0]->CanBeRetried);
        // With the tag gone, a later load cannot take the unusable copy for an unchanged file; it
        // has to download again.
        EXPECT_FALSE(std::filesystem::exists(cache + "/" + c.name + ".tag"));
        // Skipping ends the load; nothing more is reported.
        issues.Answer(ClientKit::Issues::IssueDialogResult::Skip);
        ASSERT_TRUE(RunToEnd(load));
        EXPECT_EQ(g_ConfigEvents.size(), 2u);
    }
}

// Nothing is served under this name at first, so the load fails with 404. The file is then put in
// place and the same operation, not a new one, is brought to its end by Retry.
TEST_F(ConfigurationLoadTest, AFailedDownloadReachesTheErrorCallbackAndRetryLoadsAgain) {
    const std::string url = Url("late.conf");
    auto load = Ops().LoadConfiguration(Str(url), Str("late.conf"), RecordText());
    ASSERT_TRUE(PumpUntil([&] { return !issues.shown.empty(); }, 0.02f));
    EXPECT_TRUE(g_Seen.empty());
    ASSERT_EQ(g_ConfigEvents.size(), 2u);
    EXPECT_NE(g_ConfigEvents[1].find("HTTP status 404"), std::string::npos) << g_ConfigEvents[1];
    // The failure is already reported, yet the operation is not over: it waits for the answer to
    // the issue.
    EXPECT_EQ(AsOp(load).Status(), OperationStatus::Executing);

    // The file must be there before the answer is given, since Retry sends the requests again.
    Serve("late.conf", "here now");
    issues.Answer(ClientKit::Issues::IssueDialogResult::Retry);
    ASSERT_TRUE(RunToEnd(load));
    EXPECT_EQ(g_Seen, (Strings{"text here now"}));
    EXPECT_EQ(g_ConfigEvents.back(), "success " + url);
    // A failed HEAD does not end the load; the download is still tried and gives the error. Retry
    // starts over from the check, which gives two requests for each of the two rounds.
    EXPECT_EQ(ServerLog(), (Strings{"HEAD /late.conf 404", "/late.conf 404", "HEAD /late.conf 200",
                                    "/late.conf 200"}));
}

// Calls the e-tag load directly, so the error callback of the caller is seen itself and not
// through the analytics record. Each row pairs an address with a part of the message it must
// produce.
TEST_F(ConfigurationLoadTest, ServerAndNetworkErrorsReachTheErrorCallbackWithTheirCause) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Url("status/500"), "HTTP status 500"},
        {Url("status/304"), "HTTP status 304"}, // a 304 without a stored copy
        {"http://127.0.0.1:1/nothing-listens", "failed"},
        {"file:///etc/passwd", "failed"}, // web addresses only
    };
    for (const auto& [url, cause] : cases) {
        SCOPED_TRACE(url);
        g_Seen.clear();
        issues.shown.clear();
        issues.answers.clear();
        // All rows share the local name x.bin. As none of them stores anything, no row can find a
        // copy left by another, which is also what makes the 304 row an error.
        auto load = Ops().LoadETaggedFile(
            Str(url), Str("x.bin"), BytesHandler::Static([](ferrox::ArrayRef<std::uint8_t>) {
                g_Seen.push_back("loaded");
            }),
            ErrorHandler::Static([](ferrox::ExceptionRef e) {
                g_Seen.push_back("error " + ferrox::ExceptionMessage(e.Get()));
            }),
            false);
        ASSERT_TRUE(PumpUntil([&] { return !issues.shown.empty(); }, 0.02f));
        // One entry in all: the error callback runs once and the loaded callback does not run
        // beside it.
        ASSERT_EQ(g_Seen.size(), 1u);
        EXPECT_EQ(g_Seen[0].rfind("error ", 0), 0u) << g_Seen[0];
        EXPECT_NE(g_Seen[0].find(cause), std::string::npos) << g_Seen[0];
        issues.Answer(ClientKit::Issues::IssueDialogResult::Skip);
        ASSERT_TRUE(RunToEnd(load));
    }
    EXPECT_FALSE(std::filesystem::exists(cache + "/x.bin"));
}

TEST_F(ConfigurationLoadTest, ALocalNameThatIsNoPlainFileNameIsRefused) {
    Serve("client.conf", "text");
    // Covers climbing out of the folder, a subfolder, the two dot names, the empty name and a
    // backslash; the last name is the three characters a, backslash, b.
    for (const char* name : {"../escape.conf", "sub/dir.conf", "..", ".", "", "a\\b"}) {
        SCOPED_TRACE(name);
        g_Seen.clear();
        auto load = Ops().LoadETaggedFile(Str(Url("client.conf")), Str(name),
                                          BytesHandler::Static([](ferrox::ArrayRef<std::uint8_t>) {
                                              g_Seen.push_back("loaded");
                                          }),
                                          ErrorHandler::Static([](ferrox::ExceptionRef e) {
                                              // Records the class name in place of the message, so
                                              // the test fixes the kind of exception and leaves
                                              // its wording free.
                                              g_Seen.push_back(e->GetClass()->FullName());
                                          }),
                                          false);
        // Unlike a failed download, a refused name ends the load by itself, so no issue has to be
        // answered first.
        ASSERT_TRUE(RunToEnd(load));
        EXPECT_EQ(g_Seen, (Strings{"System.ArgumentException"}));
    }
    // The name is checked before any request goes out: even the HEAD is missing from the log.
    EXPECT_TRUE(ServerLog().empty());
    // This is where "../escape.conf" would land if it were joined to the cache folder unchecked.
    EXPECT_FALSE(std::filesystem::exists(root + "/escape.conf"));
    EXPECT_TRUE(issues.shown.empty());
}

TEST_F(ConfigurationLoadTest, TypedLoadsReadTheTextIntoTheCallersClass) {
    Serve("client.conf", R"({"server":"eu-1","version":7})");
    Serve("client.lzh", Lz4(R"({"server":"us-2","version":9})"));
    // Both loads are queued before either is run. The false asks for the tail, so the plain load
    // stays ahead of the unzip load.
    auto plain = Ops().LoadConfiguration<ClientConf>(Str(Url("client.conf")), Str("client.conf"),
                                                     RecordConf(), false);
    auto unzipped = Ops().LoadAndUnzipConfiguration<ClientConf>(Str(Url("client.lzh")),
                                                                Str("client.lzh"), RecordConf());
    ASSERT_TRUE(RunToEnd(plain));
    ASSERT_TRUE(RunToEnd(unzipped));
    EXPECT_EQ(g_Seen, (Strings{"conf eu-1 7", "conf us-2 9"}));
    // Both starts come before the first success: the second load does not wait for the first to
    // finish, while the results still arrive in queue order.
    EXPECT_EQ(g_ConfigEvents,
              (Strings{"start " + Url("client.conf"), "start " + Url("client.lzh"),
                       "success " + Url("client.conf"), "success " + Url("client.lzh")}));
}

// The typed LoadConfiguration logs a text it cannot read and swallows the error: Failure, no
// onLoaded, the operation ends normally (no issue); the typed unzip load raises it instead.
TEST_F(ConfigurationLoadTest, ATypedLoadOfBadJsonFailsLogsAndSwallowsOnlyInThePlainLoad) {
    // The JSON stops after the key, so the download succeeds and the reading of the text is what
    // fails.
    Serve("client.conf", "{\"server\": ");
    const std::string url = Url("client.conf");
    auto plain =
        Ops().LoadConfiguration<ClientConf>(Str(url), Str("client.conf"), RecordConf(), true);
    // Running to the end without answering an issue is the point: the swallowed error leaves the
    // download stage with nothing to report.
    ASSERT_TRUE(RunToEnd(plain));
    EXPECT_TRUE(g_Seen.empty());
    ASSERT_EQ(g_ConfigEvents.size(), 2u);
    EXPECT_EQ(g_ConfigEvents[1].rfind("failure " + url, 0), 0u);
    EXPECT_TRUE(LoggedException(""));
    EXPECT_TRUE(issues.shown.empty());

    // The packing is sound and only the JSON inside is cut short, so this failure comes from
    // reading the text and not from unpacking it.
    Serve("client.lzh", Lz4("[1, 2"));
    g_ConfigEvents.clear();
    auto unzipped = Ops().LoadAndUnzipConfiguration<ClientConf>(Str(Url("client.lzh")),
                                                                Str("client.lzh"), RecordConf());
    // Here the raised error reaches the download, which shows the issue and keeps the load open,
    // so the test pumps for the issue.
    ASSERT_TRUE(PumpUntil([&] { return !issues.shown.empty(); }, 0.02f));
    EXPECT_TRUE(g_Seen.empty());
    ASSERT_EQ(g_ConfigEvents.size(), 2u);
    EXPECT_EQ(g_ConfigEvents[1].rfind("failure " + Url("client.lzh"), 0), 0u);
    (void)unzipped;
}

// The load's progress: a quarter while only the check runs, a half once the download runs, one
// at the end; it never goes back.
TEST_F(ConfigurationLoadTest, ProgressFollowsTheCheckAndTheDownload) {
    using Content::LoadETaggedFile;
    auto waiting = Ops().LoadConfiguration(Str(Url("slow/file")), Str("slow.conf"), RecordText());
    ASSERT_TRUE(PumpUntil([&] { return AsOp(waiting).Status() == OperationStatus::Executing; }));
    Frame(0.1f);
    EXPECT_EQ(AsOp(waiting).Progress(), LoadETaggedFile::CHECK_PROGRESS); // the HEAD is held
    // Ends the held load with an empty handler, so it does not stay in the queue ahead of the
    // second half. Progress then reads 1 although nothing was downloaded.
    AsOp(waiting).Terminate({});
    EXPECT_EQ(AsOp(waiting).Progress(), 1.0f);

    Serve("first.conf", "text");
    auto load = Ops().LoadConfiguration(Str(Url("first.conf")), Str("first.conf"), RecordText());
    // Starts with the value before the first update, so seen.back() is valid from the first call
    // of the condition.
    std::vector<float> seen{AsOp(load).Progress()};
    ASSERT_TRUE(PumpUntil(
        [&] {
            // Only changes are kept, for example 0.25, 0.5, 1. A step back would add a smaller
            // value after a larger one and fail the sort check. Progress is read before the
            // status, so the final value is noted in the same call that sees the operation
            // finalized.
            if (AsOp(load).Progress() != seen.back())
                seen.push_back(AsOp(load).Progress());
            return AsOp(load).Status() == OperationStatus::Finalized;
        },
        0.02f));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << ::testing::PrintToString(seen);
    // The download's answer is taken at a later update than the one that started it.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.5f), seen.end())
        << ::testing::PrintToString(seen);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(g_Seen, (Strings{"text text"}));
}

// A copy that cannot be stored (here a folder stands where the file goes) is a file error of the
// download stage, with the details naming the target and the source; nothing is handed on.
TEST_F(ConfigurationLoadTest, ACopyThatCannotBeStoredRaisesAFileErrorOfTheDownload) {
    Serve("blocked.conf", "text");
    // The folder takes the exact path of the copy before the load starts, so the download itself
    // succeeds and only the storing fails.
    std::filesystem::create_directories(cache + "/blocked.conf");
    const std::string url = Url("blocked.conf");
    auto load = Ops().LoadConfiguration(Str(url), Str("blocked.conf"), RecordText());
    ASSERT_TRUE(PumpUntil([&] { return !issues.shown.empty(); }, 0.02f));
    EXPECT_TRUE(g_Seen.empty());
    EXPECT_EQ(ferrox::ToUtf8(issues.shown[0]->IssueName.Get()), Content::kFileErrorIssue);
    EXPECT_TRUE(issues.shown[0]->CanBeRetried);
    const std::string details = ferrox::ToUtf8(issues.shown[0]->Details.Get());
    // Compares only the beginning, up to "Message: ", because the text after it comes from the
    // file error and may differ between systems.
    EXPECT_EQ(details.rfind("LoadETaggedFile.Download:\nTarget: " + cache +
                                "/blocked.conf\n, Source: " + url + "\n, Message: ",
                            0),
              0u)
        << details;
    EXPECT_EQ(AsOp(load).Status(), OperationStatus::Executing); // until the player answers
    EXPECT_TRUE(std::filesystem::is_directory(cache + "/blocked.conf"));
    // No tag may be left without its copy, or the stored state would claim a file that was not
    // written.
    EXPECT_FALSE(std::filesystem::exists(cache + "/blocked.conf.tag"));
}

// Terminates a load while its request is still held by the server, then keeps running frames to
// see that no callback, issue or file follows.
TEST_F(ConfigurationLoadTest, ATerminatedDownloadCallsNobody) {
    auto load = Ops().LoadETaggedFile(
        Str(Url("slow/file")), Str("slow.bin"),
        BytesHandler::Static([](ferrox::ArrayRef<std::uint8_t>) { g_Seen.push_back("loaded"); }),
        ErrorHandler::Static([](ferrox::ExceptionRef) { g_Seen.push_back("error"); }), false);
    ASSERT_TRUE(PumpUntil([&] { return AsOp(load).Status() == OperationStatus::Executing; }));
    Frame(0.1f);
    bool terminated = false;
    // The handler captures nothing, so it reaches the local flag through a static pointer. The
    // pointer is cleared at the end because the flag dies with the test while the static stays.
    static bool* s_Terminated = nullptr;
    s_Terminated = &terminated;
    AsOp(load).Terminate(ClientKit::Operations::TerminatedHandler::Static(
        [](ferrox::ObjectRef) { *s_Terminated = true; }));
    // Checked with no frame in between: the handler runs inside Terminate and not at a later
    // update.
    EXPECT_TRUE(terminated);
    EXPECT_EQ(AsOp(load).Status(), OperationStatus::Finalized);
    // Gives a late answer several updates in which it could still reach the callbacks.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_TRUE(g_Seen.empty());
    EXPECT_TRUE(issues.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(cache + "/slow.bin"));
    s_Terminated = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
