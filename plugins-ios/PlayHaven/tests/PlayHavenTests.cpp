// The offers facade over the native manager over the offers service stand-in: the request queue
// with one request in flight, request id 0 as "not sent", cancellations, events and the calls
// that need the manager.
#include "Platform/PlayHaven/PlayHavenInterface.h"
#include "PlayHaven/PlayHavenBridge.h"

#include "ferrox/runtime/Exception.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tarnwick::Plugins::Tests {
namespace TARNWICK_TEST_UNIT {

using Vorn::PlayHavenInterface;
using PurchaseResult = Vorn::PlayHavenInterface::PurchaseResult;

// Handed to the runtime through the image table in SetUp.
void RegisterGame(ferrox::Image& image) {
    Vorn::RegisterPlayHavenClasses(image);
}

// One log for events of all kinds, so a test can check their order across kinds. It is global
// because the static handlers capture nothing; SetUp clears it.
std::vector<std::string> g_Seen;

// Shows a null string as "<null>", so that it cannot pass for an empty one.
std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : "<null>";
}

// Drives the real facade and the real bridge over the shared kit. The facade's state is static and
// the kit outlives a single test, so both are reset before and after each one.
class PlayHavenTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterGame}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        kit.Reset();
        PlayHavenInterface::ResetForTests();
        g_Seen.clear();
        // Replaces the alert dialog with a line in g_Seen, made of the title, the message and the
        // first button; at(0) throws if there is none.
        PlayHavenInterface::alertPresenter = [](const std::string& title,
                                                const std::string& message,
                                                const std::vector<std::string>& buttons) {
            g_Seen.push_back("alert " + title + " / " + message + " [" + buttons.at(0) + "]");
        };
    }
    void TearDown() override {
        // Destroyed while the bridge is still installed, since TearDown runs before the fixture's
        // members go. The manager then detaches from the kit before the kit is reset.
        PlayHavenInterface::Destroy();
        PlayHavenInterface::ResetForTests();
        kit.Reset();
    }
    // Called by the tests that check errors or dismissals. An alert is recorded even without it,
    // through alertPresenter.
    void Listen() {
        PlayHavenInterface::add_OnError(
            Vorn::ErrorHandler::Static([](ferrox::StringRef placement, ferrox::StringRef text) {
                g_Seen.push_back("error " + U(placement) + ": " + U(text));
            }).Get());
        PlayHavenInterface::add_OnDismiss(
            Vorn::DismissHandler::Static([](ferrox::StringRef placement) {
                g_Seen.push_back("dismiss " + U(placement));
            }).Get());
    }
    // Keeps the calls that start with "request" or "cancel", in order, so that "open" and the like
    // do not get in the way. rfind with position 0 is a prefix test.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const std::string& call : kit.Calls())
            if (call.rfind("request", 0) == 0 || call.rfind("cancel", 0) == 0)
                out.push_back(call);
        return out;
    }

    // The order of these members matters: the bridge needs the kit, and the install needs the
    // bridge. Destruction runs backwards, so the install ends before the bridge it refers to is
    // gone.
    Platform::Offers::OffersKit& kit = Platform::Offers::GetOffersKit();
    PlayHavenBridge bridge{kit};
    ScopedServiceInstall<Vorn::PlayHaven::PlayHavenSdk> installed{
        Vorn::PlayHaven::PlayHavenSdkSlot(), bridge};
};

TEST_F(PlayHavenTest, InitMakesOneConfiguredManager) {
    EXPECT_EQ(PlayHavenInterface::GetBadgeNumber(), ""); // before Init
    PlayHavenInterface::Init("token", "secret");
    // The second Init must change nothing: one manager made and a single "open" call.
    PlayHavenInterface::Init("token", "secret");
    EXPECT_EQ(bridge.managersMade(), 1);
    PlayHavenManagerObject* manager = bridge.manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->objectName(), "PlayHavenManager");
    EXPECT_TRUE(manager->active());
    EXPECT_TRUE(manager->persistent());
    EXPECT_TRUE(manager->cancelAllOnLevelLoad);
    EXPECT_EQ(manager->whenToSendOpen, Vorn::PlayHaven::WhenToSendOpen::Start);
    EXPECT_EQ(kit.Calls(), std::vector<std::string>{"open"});
    // The keys are neither logged nor kept by the facade.
    for (const std::string& line : kit.LogLines()) {
        EXPECT_EQ(line.find("token"), std::string::npos);
        EXPECT_EQ(line.find("secret"), std::string::npos);
    }
    EXPECT_EQ(kit.LogLines().back(), "PlayHaven has been initialized");
    kit.SetBadge("3");
    EXPECT_EQ(PlayHavenInterface::GetBadgeNumber("store"), "3");
    // Asking for a placement's badge also records that placement.
    EXPECT_EQ(PlayHavenInterface::_badgePlacements.count("store"), 1u);
}

// Request a goes out as #1 and b waits. Dismissing #1 sends b as #2, c then waits behind it, and
// the failure of #2 sends c as #3.
TEST_F(PlayHavenTest, QueuedRequestsGoOneAtATime) {
    PlayHavenInterface::Init("t", "s");
    Listen();
    PlayHavenInterface::ContentRequest("a");
    PlayHavenInterface::ContentRequest("b");
    EXPECT_EQ(Requests(), std::vector<std::string>{"request a #1"});
    EXPECT_EQ(PlayHavenInterface::_requestQueue, std::vector<std::string>{"b"});
    kit.Dismiss(1);
    const std::vector<std::string> requested = {"request a #1", "request b #2"};
    EXPECT_EQ(Requests(), requested);
    // A failed request does not block the queue.
    PlayHavenInterface::ContentRequest("c");
    // The code 500 does not show up in the error handler's text; only the message does.
    kit.Fail(2, 500, "server down");
    const std::vector<std::string> seen = {"dismiss a", "error b: server down"};
    EXPECT_EQ(g_Seen, seen);
    EXPECT_EQ(Requests().back(), "request c #3");
    EXPECT_EQ(PlayHavenInterface::_activePlacement, "c");
    // Holds the id of the request in flight, here 3; it is 0 when there is none.
    EXPECT_EQ(PlayHavenInterface::_lastContentRequestHash, 3);
}

// Content shown as a movie that ends when the test says; tasks for the main thread kept until
// the test runs them.
class ScriptedContent final : public Platform::AdKits::AdMoviePlayer {
public:
    bool playable = true;
    // Kept from Play; calling it ends the movie with the outcome the test picks.
    std::function<void(Platform::AdKits::AdMovieEnd)> done;
    std::vector<std::function<void()>> tasks;
    // The reason is filled in only on refusal; the kit puts it at the end of its error text.
    bool Probe(const std::string&, std::string& error) override {
        if (!playable)
            error = "broken";
        return playable;
    }
    bool Play(const std::string&, std::function<void(Platform::AdKits::AdMovieEnd)> d) override {
        done = std::move(d);
        return true;
    }
    void RunTasks() {
        // The list is moved out first, because a running task may post another one. That one waits
        // for the next call, and the vector being walked does not change.
        auto now = std::move(tasks);
        // A moved-from vector has an unspecified content, so it is emptied explicitly.
        tasks.clear();
        for (auto& task : now)
            task();
    }
};

// Covers three outcomes with content installed: a is shown and dismissed, b cannot be shown, and c
// is cancelled before its turn. Each RunTasks call stands for one later turn of the main thread.
TEST_F(PlayHavenTest, ContentDisplaysOnALaterTurnAndItsDismissalDrainsTheQueue) {
    ScriptedContent content;
    // The last argument is how the kit posts work; here it is stored in tasks instead of being
    // run.
    kit.SetContent(&content, "Ads/offer.mp4",
                   [&content](std::function<void()> task) { content.tasks.push_back(task); });
    PlayHavenInterface::Init("t", "s");
    Listen();
    PlayHavenManagerObject* manager = bridge.manager();
    ASSERT_NE(manager, nullptr);
    // These are the manager's own events, apart from the facade's handlers, so both lines for one
    // dismissal can be compared in order.
    manager->willDisplayContent.Add(
        [](const std::string& placement) { g_Seen.push_back("will display " + placement); });
    manager->dismissContent.Add(
        [](const std::string& placement) { g_Seen.push_back("manager dismiss " + placement); });

    PlayHavenInterface::ContentRequest("a");
    PlayHavenInterface::ContentRequest("b");
    EXPECT_TRUE(g_Seen.empty()); // nothing before the next turn
    // Already 1 although nothing is displayed: the request counts as in flight from the moment it
    // is sent, which keeps b waiting.
    EXPECT_EQ(PlayHavenInterface::_lastContentRequestHash, 1);
    content.RunTasks();
    EXPECT_EQ(g_Seen, std::vector<std::string>{"will display a"});
    ASSERT_TRUE(content.done);
    content.done(Platform::AdKits::AdMovieEnd::Completed);
    // Dismissed: the facade hears it first and sends the next request.
    EXPECT_EQ(g_Seen,
              (std::vector<std::string>{"will display a", "dismiss a", "manager dismiss a"}));
    EXPECT_EQ(Requests().back(), "request b #2");

    // The next content cannot be shown: the request fails with the reason, and the queue is free.
    content.playable = false;
    content.RunTasks();
    EXPECT_EQ(g_Seen.back(),
              "error b: No content for placement b: the content cannot be shown: broken");
    EXPECT_EQ(PlayHavenInterface::_lastContentRequestHash, 0);

    // A request cancelled before its turn shows nothing.
    content.playable = true;
    g_Seen.clear();
    PlayHavenInterface::ContentRequest("c");
    // The task for c is still in the list when it runs. It must find its request cancelled, and
    // the cancellation must raise neither an error nor a dismissal.
    PlayHavenInterface::CancelCurrentContentRequest();
    content.RunTasks();
    EXPECT_TRUE(g_Seen.empty());
}

// Offline, the kit reports the request as not sent. The facade raises the error at once, leaves no
// request in flight and does not put a back in the queue.
TEST_F(PlayHavenTest, ARequestNotSentRaisesTheErrorAndIsNotRetried) {
    PlayHavenInterface::Init("t", "s");
    Listen();
    kit.SetOnline(false);
    PlayHavenInterface::ContentRequest("a");
    EXPECT_EQ(g_Seen, std::vector<std::string>{"error a: No network connection"});
    EXPECT_TRUE(PlayHavenInterface::_requestQueue.empty());
    EXPECT_EQ(PlayHavenInterface::_lastContentRequestHash, 0);
    EXPECT_EQ(Requests(), std::vector<std::string>{"request a not sent"});
}

// (alert flag, what is seen) for a blocking request while offline.
struct BlockingCase {
    bool showAlert;
    std::vector<std::string> seen;
};

TEST_F(PlayHavenTest, BlockingRequestOfflineAlertsOnlyWithTheFlag) {
    const BlockingCase cases[] = {
        {true,
         {"error p: No network connection",
          "alert PlayHaven error / Network connection is required to use this feature [OK]"}},
        {false, {"error p: No network connection"}},
    };
    PlayHavenInterface::Init("t", "s");
    Listen();
    kit.SetOnline(false);
    for (const BlockingCase& c : cases) {
        // Without this, the second case would also see the lines of the first.
        g_Seen.clear();
        PlayHavenInterface::BlockingContentRequest("p", c.showAlert);
        EXPECT_EQ(g_Seen, c.seen) << c.showAlert;
    }
}

// A blocking request jumps the queue: a is cancelled as #1 and b is dropped unsent, so the new
// request gets id 2 and not 3.
TEST_F(PlayHavenTest, BlockingRequestCancelsWhatIsInFlightAndTheQueue) {
    PlayHavenInterface::Init("t", "s");
    Listen();
    PlayHavenInterface::ContentRequest("a");
    PlayHavenInterface::ContentRequest("b");
    PlayHavenInterface::BlockingContentRequest("now", true);
    const std::vector<std::string> expected = {"request a #1", "cancel #1",
                                               "request now overlay #2"};
    EXPECT_EQ(Requests(), expected);
    EXPECT_TRUE(PlayHavenInterface::_requestQueue.empty());
    // An SDK failure of a request with the alert flag shows the alert too.
    kit.Fail(2, 1, "timeout");
    const std::vector<std::string> seen = {
        "error now: timeout",
        "alert PlayHaven error / Network connection is required to use this feature [OK]"};
    EXPECT_EQ(g_Seen, seen);
}

TEST_F(PlayHavenTest, CancelAnswersEmptyTheQueue) {
    PlayHavenInterface::Init("t", "s");
    PlayHavenInterface::ContentRequest("a");
    PlayHavenInterface::ContentRequest("b");
    kit.AnswerCancel(99, false); // for an older request: the queue goes all the same
    EXPECT_TRUE(PlayHavenInterface::_requestQueue.empty());
    // The answer for 99 emptied the queue but left a in flight as #1. So c only waits, and the
    // cancel that follows names #1 and drops c with it.
    PlayHavenInterface::ContentRequest("c");
    PlayHavenInterface::CancelCurrentContentRequest();
    EXPECT_EQ(Requests().back(), "cancel #1");
    EXPECT_EQ(PlayHavenInterface::_lastContentRequestHash, 0);
    EXPECT_TRUE(PlayHavenInterface::_requestQueue.empty());
}

// Here the kit starts the calls, with no content request sent before. Rewards and purchases are
// passed on as events, while the push questions need a yes or no back.
TEST_F(PlayHavenTest, RewardsPurchasesAndPushQuestionsReachTheEvents) {
    PlayHavenInterface::Init("t", "s");
    EXPECT_FALSE(kit.PushUrl("http://x")); // no handler: not to be opened
    PlayHavenInterface::add_OnRewarded(
        Vorn::RewardGivenHandler::Static([](ferrox::StringRef name, std::int32_t quantity) {
            g_Seen.push_back("reward " + U(name) + " " + std::to_string(quantity));
        }).Get());
    PlayHavenInterface::add_OnPurchaseInitiated(
        Vorn::PurchaseInitiatedHandler::Static([](ferrox::StringRef product) {
            g_Seen.push_back("buy " + U(product));
        }).Get());
    PlayHavenInterface::add_OnShouldOpenUrlNotification(
        Vorn::PushUrlHandler::Static([](ferrox::StringRef url) {
            return U(url) == "http://ok";
        }).Get());
    kit.GiveReward(1, "gems", 25);
    kit.PresentPurchase(1, "pack.small");
    EXPECT_TRUE(kit.PushUrl("http://ok"));
    EXPECT_FALSE(kit.PushUrl("http://no"));
    // No handler for push content was added, so the answer is no, even though one for addresses
    // exists.
    EXPECT_FALSE(kit.PushContent("content-1"));
    const std::vector<std::string> seen = {"reward gems 25", "buy pack.small"};
    EXPECT_EQ(g_Seen, seen);
}

TEST_F(PlayHavenTest, PurchaseReportsAndPushRegistrationNeedTheManager) {
    // True only for a script exception; one of another type escapes the lambda and fails the test.
    auto raises = [](auto call) {
        try {
            call();
        } catch (const ferrox::ScriptException&) {
            return true;
        }
        return false;
    };
    // Without a manager the calls fall into two groups: purchase reports and push registration
    // raise, while opening content returns 0 and opening an address does nothing. None of them
    // reaches the kit.
    EXPECT_TRUE(
        raises([] { PlayHavenInterface::SendIapTrackingRequest("p", PurchaseResult::Buy); }));
    EXPECT_TRUE(
        raises([] { PlayHavenInterface::SendVgpResolutionRequest(PurchaseResult::Cancel); }));
    EXPECT_TRUE(raises([] { PlayHavenInterface::RegisterForPushNotifications(); }));
    EXPECT_EQ(PlayHavenInterface::OpenContentFromNotification("c"), 0);
    PlayHavenInterface::OpenURLFromNotification("http://x"); // nothing without the manager
    EXPECT_TRUE(kit.Calls().empty());

    PlayHavenInterface::Init("t", "s");
    PlayHavenInterface::SendIapTrackingRequest("gold.pack", PurchaseResult::Cancel);
    PlayHavenInterface::SendVgpResolutionRequest(PurchaseResult::Error);
    PlayHavenInterface::RegisterForPushNotifications();
    EXPECT_TRUE(bridge.manager()->enableApplePushNotifications);
    PlayHavenInterface::UnregisterForPushNotifications();
    EXPECT_FALSE(bridge.manager()->enableApplePushNotifications);
    // Not 0 this time: the id comes from the kit, through the manager.
    EXPECT_EQ(PlayHavenInterface::OpenContentFromNotification("c"), 1);
    // Results travel as numbers, Cancel as 1 and Error as 2, and a tracked purchase has quantity
    // 1. The list also proves that the calls made before Init left no trace.
    const std::vector<std::string> expected = {
        "open", "track gold.pack x1 result 1", "resolve 2", "push on", "push off", "content c"};
    EXPECT_EQ(kit.Calls(), expected);
}

// The queue belongs to the facade and not to the manager, so b is still waiting after Destroy,
// while the late dismissal of a reaches nobody.
TEST_F(PlayHavenTest, DestroyDetachesAndKeepsTheQueue) {
    PlayHavenInterface::Init("t", "s");
    Listen();
    PlayHavenInterface::ContentRequest("a");
    PlayHavenInterface::ContentRequest("b");
    PlayHavenInterface::Destroy();
    EXPECT_EQ(bridge.manager(), nullptr);
    kit.Dismiss(1); // nobody listens any more
    EXPECT_TRUE(g_Seen.empty());
    EXPECT_EQ(PlayHavenInterface::_requestQueue, std::vector<std::string>{"b"});
    PlayHavenInterface::Init("t", "s");
    EXPECT_EQ(bridge.managersMade(), 2);
}

TEST_F(PlayHavenTest, LogLinesAreNotFormats) {
    // Holds both a printf and a brace placeholder; either would be altered if the text were used
    // as a format on the way.
    PlayHavenInterface::PlayHavenNSLog("100%s done {0}");
    EXPECT_EQ(kit.LogLines().back(), "100%s done {0}");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Tarnwick::Plugins::Tests
