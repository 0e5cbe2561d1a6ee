// The cloud record stream wrapper over the kit stand-in: records saved and submitted in call
// order to a collector on 127.0.0.1, the 30-second rule on a stepped clock, the identity, the
// submission errors and what the log may say.
#include "VornAnalytic/VornAWSWrapper.h"

#include "Host/NotificationCenter.h"

#include "LocalHttpServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tarnwick::Plugins::Tests {
namespace {

namespace Cloud = Platform::Cloud;

struct Delegate final : VornAWSFeedback {
    bool AnswersCognitoLoggedIn() const override { return answers; }
    void CognitoLoggedIn() override { ++calls; }
    bool answers = true;
    int calls = 0;
};

class VornAWSWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFolder("cloud");
        Cloud::SetCloudKitSettings({folder.string(), server.URL("/collect")});
        Cloud::ClearScriptedErrors();
    }
    void TearDown() override {
        Settle();
        Cloud::ClearScriptedErrors();
    }

    std::unique_ptr<VornAWSWrapper> Make(bool logging) {
        VornAWSParameters parameters;
        parameters.regionType = 4;
        parameters.identityPoolId = "pool";
        parameters.logging = logging;
        auto wrapper = std::make_unique<VornAWSWrapper>(
            &delegate, parameters, [this] { return now; },
            [this](const std::string& line) { logs.push_back(line); });
        Settle();
        return wrapper;
    }
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : server.Requests()) {
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(request.path, "/collect/events");
            bodies.push_back(request.body);
        }
        return bodies;
    }
    std::size_t Count(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(logs.begin(), logs.end(), [&](const std::string& line) {
                return line.find(text) != std::string::npos;
            }));
    }

    LocalHttpServer server;
    std::filesystem::path folder;
    Delegate delegate;
    double now = 1000;
    std::vector<std::string> logs;
};

TEST_F(VornAWSWrapperTest, SavesAndSubmitsInCallOrder) {
    auto wrapper = Make(false);
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_TRUE(wrapper->ObservesIdentityChanges());
    EXPECT_EQ(Cloud::DefaultServiceConfiguration().regionType, 4);
    EXPECT_EQ(Cloud::LogLevel(), 2);
    const std::string id = wrapper->UserId();
    EXPECT_EQ(id.rfind("us-east-1:", 0), 0u);

    wrapper->PutRecord("{\"n\":1}", "events"); // the first record submits at once
    now += 1;
    wrapper->PutRecord("{\"n\":2}", "events");
    wrapper->SubmitRecords();
    wrapper->PutRecord("{\"n\":3}", "events");
    Settle();
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"{\"n\":1}", "{\"n\":2}"}));
    const auto stored = Cloud::DefaultRecordStreamRecorder().StoredRecords();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].bytes, "{\"n\":3}");

    // The identity is kept across runs.
    auto again = Make(false);
    EXPECT_EQ(again->UserId(), id);
}

TEST_F(VornAWSWrapperTest, AutomaticSubmissionAtMostEveryThirtySeconds) {
    auto wrapper = Make(false);
    auto& recorder = Cloud::DefaultRecordStreamRecorder();
    const std::size_t before = recorder.SubmissionCount();
    const struct {
        double step;
        std::size_t submissions;
    } steps[] = {{0, 1}, {10, 1}, {20, 1}, {0.5, 2}, {30, 2}, {0.01, 3}};
    for (const auto& step : steps) {
        now += step.step;
        wrapper->PutRecord("{}", "events");
        Settle();
        EXPECT_EQ(recorder.SubmissionCount() - before, step.submissions) << now;
    }
}

TEST_F(VornAWSWrapperTest, SubmissionErrorsRefreshOnlyAnExpiredToken) {
    auto wrapper = Make(true);
    Cloud::ScriptSubmitError({"token expired", {{"__type", "ExpiredTokenException"}}});
    Cloud::ScriptSubmitError({"throttled", {{"__type", "ThrottlingException"}}});
    wrapper->PutRecord("{\"kept\":true}", "events");
    wrapper->SubmitRecords();
    Settle();
    EXPECT_EQ(wrapper->CredentialsProvider().RefreshCount(), 1);
    EXPECT_EQ(Count("[VornAWSWrapper] Submitting Error: token expired"), 1u);
    EXPECT_EQ(Count("[VornAWSWrapper] Submitting Error: throttled"), 1u);
    EXPECT_TRUE(server.Requests().empty());
    ASSERT_EQ(Cloud::DefaultRecordStreamRecorder().StoredRecords().size(), 1u);
    wrapper->SubmitRecords();
    Settle();
    EXPECT_EQ(Bodies(), std::vector<std::string>{"{\"kept\":true}"});
}

TEST_F(VornAWSWrapperTest, TheLogSaysARecordsSizeNeverItsText) {
    auto wrapper = Make(true);
    EXPECT_EQ(Cloud::LogLevel(), 5);
    wrapper->PutRecord("{\"secret\":\"player@example.org\"}", "events");
    Settle();
    EXPECT_EQ(Count("[VornAWSWrapper] recording 31 bytes"), 1u);
    EXPECT_EQ(Count("[VornAWSWrapper] Submitting records"), 1u);
    EXPECT_EQ(Count("player@example.org"), 0u);

    logs.clear();
    auto quiet = Make(false);
    quiet->PutRecord("{}", "events");
    quiet->SubmitRecords();
    Settle();
    EXPECT_EQ(Count("recording"), 0u);
    EXPECT_EQ(Count("Submitting"), 0u);
}

TEST_F(VornAWSWrapperTest, AnIdentityErrorStoresNothingForTheRun) {
    Cloud::ScriptIdentityError("pool unknown");
    auto wrapper = Make(false);
    EXPECT_EQ(logs,
              std::vector<std::string>{"[VornAWSWrapper] Error acquiring user id: pool unknown"});
    EXPECT_EQ(delegate.calls, 0);
    EXPECT_EQ(wrapper->UserId(), "");
    wrapper->PutRecord("{}", "events");
    wrapper->SubmitRecords();
    Settle();
    EXPECT_TRUE(Cloud::DefaultRecordStreamRecorder().StoredRecords().empty());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(VornAWSWrapperTest, ADelegateWithoutTheCallbackIsNotCalled) {
    delegate.answers = false;
    auto wrapper = Make(false);
    EXPECT_EQ(delegate.calls, 0);
    EXPECT_FALSE(wrapper->ObservesIdentityChanges());
    EXPECT_NE(wrapper->UserId(), "");
}

TEST_F(VornAWSWrapperTest, IdentityChangesAreLogged) {
    auto wrapper = Make(false);
    Platform::DefaultNotificationCenter().Post(Cloud::kIdentityIdChangedNotification,
                                               {{"OLD", "a"}, {"NEW", "b"}});
    EXPECT_EQ(logs,
              std::vector<std::string>{"[VornAWSWrapper] Cognito identity changed from a to b"});
    wrapper.reset();
    Platform::DefaultNotificationCenter().Post(Cloud::kIdentityIdChangedNotification, {});
    EXPECT_EQ(logs.size(), 1u);
}

} // namespace
} // namespace Tarnwick::Plugins::Tests
