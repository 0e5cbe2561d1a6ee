// The send-message queue: order, messages sent during the pass, senders on other threads
// while a delivery runs, the entry's copies, and delivery through the engine.
#include "Classes/SendMessageQueue.h"

#include "Ferrox/FerroxModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/SceneModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Fills only the text argument; the numeric fields of the message keep their defaults.
QueuedMessage Text(const std::string& target, const std::string& method, const std::string& text) {
    QueuedMessage message;
    message.target = target;
    message.method = method;
    message.argument.kind = MessageValue::kText;
    message.argument.text = text;
    return message;
}

TEST(SendMessageQueue, DeliversInOrderWithMessagesSentDuringThePass) {
    SendMessageQueue queue;
    const QueuedMessage first[] = {Text("a", "M", "1"), Text("b", "M", "2")};
    queue.Push(first, 2);
    std::vector<std::string> delivered;
    queue.Dispatch([&](const QueuedMessage& message) {
        delivered.push_back(message.target + ":" + message.argument.text);
        if (message.target == "a") {
            const QueuedMessage more = Text("c", "M", "3");
            // The message is a local that is gone before its delivery, so Push has to copy it. It
            // lands behind "b", which was already waiting, and is still delivered by the running
            // Dispatch.
            queue.Push(&more, 1); // a receiver sends another message
        }
    });
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:1", "b:2", "c:3"}));
    EXPECT_EQ(queue.Size(), 0u);
    int calls = 0;
    // The first pass removed what it delivered, so a second one finds nothing to call the receiver
    // with.
    queue.Dispatch([&](const QueuedMessage&) { ++calls; }); // empty: nothing
    EXPECT_EQ(calls, 0);
}

// A receiver that waits for a sender on another thread: the sender must not wait for the
// pass to end (it would never end).
TEST(SendMessageQueue, ASenderThreadDuringThePassIsNotBlocked) {
    SendMessageQueue queue;
    const QueuedMessage start = Text("waiter", "Wait", "");
    queue.Push(&start, 1);
    std::vector<std::string> delivered;
    queue.Dispatch([&](const QueuedMessage& message) {
        delivered.push_back(message.target);
        // Only the first message starts a sender. Without this return each of its 100 messages
        // would start another, and the pass would never run dry.
        if (message.target != "waiter")
            return;
        std::thread sender([&] {
            for (int i = 0; i < 100; ++i) {
                const QueuedMessage record = Text("t" + std::to_string(i), "M", "x");
                queue.Push(&record, 1);
            }
        });
        // Joining inside the receiver means all 100 messages are queued before it returns, so this
        // pass delivers 1 + 100 = 101, with "t99" at index 100.
        sender.join(); // would deadlock if the queue's lock were held here
    });
    ASSERT_EQ(delivered.size(), 101u);
    EXPECT_EQ(delivered[1], "t0");
    EXPECT_EQ(delivered[100], "t99");
}

TEST(SendMessageQueue, SendersOnManyThreadsAllArrive) {
    SendMessageQueue& queue = GetSendMessageQueue();
    // This queue is shared by the process, so messages left by other tests are drained before
    // counting.
    queue.Dispatch([](const QueuedMessage&) {});
    std::vector<std::thread> threads;
    // Each thread gets its own copy of t, because the loop goes on changing the variable while the
    // threads run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                OndraSendMessage(("o" + std::to_string(t)).c_str(), "M", "text");
        });
    for (std::thread& thread : threads)
        thread.join();
    // All senders have been joined, so the total is fixed at 4 * 50 = 200; the order between
    // threads is not checked.
    int count = 0;
    queue.Dispatch([&](const QueuedMessage&) { ++count; });
    EXPECT_EQ(count, 200);
}

TEST(SendMessageQueue, TheEntryCopiesAndNullsBecomeEmpty) {
    SendMessageQueue& queue = GetSendMessageQueue();
    queue.Dispatch([](const QueuedMessage&) {});
    std::string text = "hello";
    OndraSendMessage("Target", "Method", text.c_str());
    // Changed after sending but before delivery: the queue still delivers "hello", so the caller
    // may reuse its buffer as soon as the call returns.
    text[0] = 'j';
    OndraSendMessage(nullptr, nullptr, nullptr);
    std::vector<QueuedMessage> got;
    queue.Dispatch([&](const QueuedMessage& message) { got.push_back(message); });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].target, "Target");
    EXPECT_EQ(got[0].method, "Method");
    EXPECT_EQ(got[0].argument.kind, MessageValue::kText);
    EXPECT_EQ(got[0].argument.text, "hello");
    // A text message leaves the integer and real fields at -1, and only the kind tells which field
    // is meant.
    EXPECT_EQ(got[0].argument.integer, -1);
    EXPECT_EQ(got[0].argument.real, -1.0f);
    EXPECT_EQ(got[1].target, "");
    EXPECT_EQ(got[1].method, "");
    EXPECT_EQ(got[1].argument.text, "");
}

TEST(SendMessageQueue, DeliveryThroughTheEnginePrintsWhatIsMissing) {
    EngineWorldOptions options;
    options.modules = {&SceneModule()};
    EngineWorld world(options);
    ASSERT_TRUE(world.IsBooted());
    GameObject* present = CreateGameObject("Present", "Transform", nullptr);
    // The false makes the object inactive. The lookup passes over it, so it is reported with the
    // same line as an object that does not exist.
    GameObject* inactive = CreateGameObjectWithFlags("Sleeping", false, 0, "Transform", nullptr);
    ASSERT_NE(inactive, nullptr);
    // Begins after the world and its objects are made, so the lines compared below come from the
    // dispatch alone.
    EngineLogCapture log;
    OndraSendMessage("Missing", "OnHello", "x");
    OndraSendMessage("Sleeping", "OnHello", "x");
    OndraSendMessage("Present", "OnHello", "x");
    DispatchSendMessageQueue();
    std::vector<std::string> lines;
    for (const CapturedConsoleLine& line : log.Console())
        lines.push_back(line.text);
    // The whole list is compared, so an additional line or another order fails too. A message that
    // cannot be delivered is printed and does not stop those after it.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "SendMessage: object Missing not found!\n",
                         "SendMessage: object Sleeping not found!\n",
                         "SendMessage: object Present does not have receiver for function "
                         "OnHello!\n"}));
    EXPECT_EQ(GetSendMessageQueue().Size(), 0u);
    // Both objects belong to the world, which is destroyed at the end of this scope, so they have
    // to go first.
    DestroyGameObjectHierarchy(*present);
    DestroyGameObjectHierarchy(*inactive);
}

} // namespace
