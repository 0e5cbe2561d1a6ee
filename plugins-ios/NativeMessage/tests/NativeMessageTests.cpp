/*
 * Drives NativeMessage through an installed HostNativeMessage down to the alert center and checks
 * what comes back to handlers, logs and return values. Asynchronous presses are delivered only
 * when a test runs the main run loop, while a waiting alert returns its press directly. Tests that
 * need an unanswered alert call LeaveOpen first and then press by hand or report the press
 * themselves. The last test runs without the fixture, so no platform is installed there.
 */
#include "plugins-ios/NativeMessage/NativeMessageTracker.h"

#include "Alerts/AlertCenter.h"
#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Logging/Handlers.h"
#include "Foundation/Logging/Logging.h"
#include "Host/MainRunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Tarnwick::Platform::AlertRequest;
using Tarnwick::Platform::GetAlertCenter;
using Tarnwick::Platform::GetMainRunLoop;
using Vorn::NativeMessage;
using Vorn::NativeMessagePlatform;
using Vorn::NativeMessagePlatformSlot;
namespace Diagnostics = Vorn::Diagnostics;

class NativeMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetAlertCenter().Reset();
        // Tasks left in the queue run before the log below is installed, so their output can't
        // land in this test's lists.
        GetMainRunLoop().RunPending();
        Diagnostics::EngineLog log;
        // Plain log lines go to m_Log and all other types to m_Errors, which lets tests compare
        // m_Log exactly.
        log.debugLog = [this](Diagnostics::LogType type, const std::string& text,
                              const System::Object*) {
            (type == Diagnostics::LogType::Log ? m_Log : m_Errors).push_back(text);
        };
        Diagnostics::SetEngineLog(std::move(log));
    }
    // The queue is drained while the log still points at this fixture. The log is then replaced
    // because its lambda captures this and must not outlive the object.
    void TearDown() override {
        GetMainRunLoop().RunPending();
        GetAlertCenter().Reset();
        Diagnostics::SetEngineLog(Diagnostics::EngineLog{});
    }
    // A responder that answers -1 presses nothing, so the alert stays in OpenAlerts until a test
    // calls Press.
    static void LeaveOpen() {
        GetAlertCenter().SetResponder([](const AlertRequest&) { return -1; });
    }

    // Declared before m_Installed, which refers to it: members are destroyed in reverse order, so
    // the slot is released while the kit still exists.
    Tarnwick::Plugins::HostNativeMessage m_Kit;
    ScopedServiceInstall<NativeMessagePlatform> m_Installed{NativeMessagePlatformSlot(), m_Kit};
    std::vector<std::string> m_Log, m_Errors;
};

TEST_F(NativeMessageTest, MessageBoxShowsAlertOkAndLogsTheDialog) {
    // Read before the alert is shown, because it names the dialog about to be created; afterwards
    // it would name the following one.
    const int id = NativeMessage::NextDialogId();
    NativeMessage::ShowMessageBox("Saved");
    const std::vector<AlertRequest> shown = GetAlertCenter().ShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Alert");
    EXPECT_EQ(shown[0].message, "Saved");
    EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(m_Log.empty()); // the press arrives through the main run loop
    GetMainRunLoop().RunPending();
    EXPECT_EQ(m_Log, std::vector<std::string>{"nDialog = " + std::to_string(id)});
}

// If first is 7, A is dialog 7 and B is dialog 8. Pressing button 1 of A gives {8, 1}: B's handler
// hears it, because the tracker holds only B's identifier by then. The index is passed on as it
// is, although B has just the button 0.
TEST_F(NativeMessageTest, ConsecutiveAlertsCountUpAndTheNewestTakesThePresses) {
    LeaveOpen();
    std::vector<std::pair<int, int>> heard; // (dialog, button)
    const int first = NativeMessage::NextDialogId();
    NativeMessage::ShowAlert("A", "a", [&](int b) { heard.push_back({first, b}); }, {"x", "y"});
    NativeMessage::ShowAlert("B", "b", [&](int b) { heard.push_back({first + 1, b}); }, {"z"});
    const std::vector<AlertRequest> open = GetAlertCenter().OpenAlerts();
    ASSERT_EQ(open.size(), 2u);
    // The older alert's press is reported under the newer identifier.
    ASSERT_TRUE(GetAlertCenter().Press(open[0].id, 1));
    GetMainRunLoop().RunPending();
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{first + 1, 1}}));
    EXPECT_EQ(m_Log, std::vector<std::string>{"nDialog = " + std::to_string(first + 1)});
    EXPECT_EQ(Tarnwick::Plugins::SharedNativeMessageTracker().response, 1);
}

// The event handler is called directly, as a press would reach it. All three reports write a
// dialog line, but only the first finds a handler: the second comes after it was used up, and the
// third names an unknown dialog.
TEST_F(NativeMessageTest, HandlerRunsAtMostOnce) {
    LeaveOpen();
    int calls = 0;
    const int id = NativeMessage::NextDialogId();
    NativeMessage::ShowAlert("T", "m", [&](int) { ++calls; }, {"OK"});
    NativeMessage::NativeMessageEventHandlerInternal(0, id);
    NativeMessage::NativeMessageEventHandlerInternal(0, id);
    NativeMessage::NativeMessageEventHandlerInternal(0, id + 1000); // never registered
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_Log.size(), 3u);
}

// The records of one logger.
class CapturedRecords final : public Diagnostics::HandlerBase {
public:
    void Emit(const Diagnostics::LogRecord& record) override { lines.push_back(Format(record)); }
    std::vector<std::string> lines;
};

// The dialog line still reaches the engine log although the handler throws. The exception's text
// goes to the package's own logger instead, so a separate handler has to capture it.
TEST_F(NativeMessageTest, ThrowingHandlerIsLoggedAndStopsThere) {
    auto captured = std::make_shared<CapturedRecords>();
    Diagnostics::Logger* logger = Diagnostics::Logging::GetLogger("Package.NativeMessage");
    logger->AddHandler(captured);
    const int id = NativeMessage::NextDialogId();
    NativeMessage::ShowAlert("T", "m", [](int) { throw std::runtime_error("boom"); }, {"OK"});
    EXPECT_NO_THROW(GetMainRunLoop().RunPending());
    // Detached before the first ASSERT, which may leave the test early; the logger outlives the
    // test and would keep the handler.
    logger->RemoveHandler(captured);
    EXPECT_EQ(m_Log, std::vector<std::string>{"nDialog = " + std::to_string(id)});
    ASSERT_EQ(captured->lines.size(), 1u);
    EXPECT_NE(captured->lines[0].find("boom"), std::string::npos);
}

// The waiting alert blocks the main thread for the press of another thread and runs no queued
// main-thread task meanwhile (the player loop is never re-entered).
TEST_F(NativeMessageTest, SyncAlertReturnsThePressedButtonWithoutRunningTheRunLoop) {
    // Without this the responder could answer at once, and the press would not have to come from
    // the other thread.
    LeaveOpen();
    std::atomic<bool> queuedTaskRan{false};
    GetMainRunLoop().Post([&] { queuedTaskRan = true; });
    std::thread user([] {
        // The thread may start before the alert is shown, so it polls until one is open and
        // presses only then.
        for (;;) {
            const std::vector<AlertRequest> open = GetAlertCenter().OpenAlerts();
            if (!open.empty()) {
                GetAlertCenter().Press(open[0].id, 2);
                return;
            }
            std::this_thread::yield();
        }
    });
    const int pressed = NativeMessage::ShowAlertSync("Sure?", "three ways", {"a", "b", "c"});
    user.join();
    EXPECT_EQ(pressed, 2);
    // Checked before the run loop is driven. The task must still be queued at this point, and the
    // RunPending below shows that it was delayed and not lost.
    EXPECT_FALSE(queuedTaskRan);
    GetMainRunLoop().RunPending();
    EXPECT_TRUE(queuedTaskRan);
    EXPECT_TRUE(m_Log.empty()); // a waiting alert reports nothing to the handlers
}

// LeaveOpen is not called here, so the responder left by the center's Reset presses the first
// button, index 0.
TEST_F(NativeMessageTest, MessageBoxSyncAnsweredByTheResponder) {
    EXPECT_EQ(NativeMessage::ShowMessageBoxSync("Hello"), 0);
}

TEST_F(NativeMessageTest, BadButtonArraysAreRefused) {
    using Tarnwick::Plugins::NativeMessageShowAlert;
    using Tarnwick::Plugins::NativeMessageShowAlertSync;
    // With count 0 this gives an empty list, which the waiting alert refuses because nothing could
    // close it. With count -1 it is refused earlier, before any entry is read.
    const char* none[] = {nullptr};
    EXPECT_EQ(NativeMessageShowAlertSync("t", "m", nullptr, 1), -1);
    EXPECT_EQ(NativeMessageShowAlertSync("t", "m", none, -1), -1);
    EXPECT_EQ(NativeMessageShowAlertSync("t", "m", none, 0), -1);
    // The asynchronous entry has no result to check, so the empty list of shown alerts is the
    // proof that it refused the null array.
    NativeMessageShowAlert(nullptr, 1, nullptr, nullptr, nullptr, 2);
    EXPECT_TRUE(GetAlertCenter().ShownAlerts().empty());
}

// A plain TEST, so no kit is installed and the waiting call returns -1 instead of blocking.
// Nothing resets the center here either: the empty list relies on the TearDown of tests that ran
// earlier in the process.
TEST(NativeMessageWithoutKit, NothingIsShown) {
    EXPECT_EQ(NativeMessage::ShowAlertSync("t", "m", {"OK"}), -1);
    NativeMessage::ShowMessageBox("nobody sees this");
    EXPECT_TRUE(GetAlertCenter().ShownAlerts().empty());
}

} // namespace
