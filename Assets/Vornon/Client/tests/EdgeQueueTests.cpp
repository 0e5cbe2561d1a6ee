// The edge connection's own part, without a transport: its event queue (filled from any thread,
// drained on the caller's), the connection state its events and connects set, the one use of a
// connection, and disposal.
#include "ClientTestSupport.h"

#include "Vornon/Client/EdgeConnection.h"
#include "Vornon/Protocol/Frames.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::VornonTests {

using Vornon::ConnectionState;
using Vornon::DisconnectReason;
using Vornon::EdgeConnection;

// An owner that already knows its edge server, so a connect goes straight to the transport.
class KnownEdgeOwner final : public Vornon::EdgeConnectionOwner {
public:
    std::string Host() override { return "edge.test"; }
    std::int32_t Port() override { return 7000; }
    void SetEdgeAddress(std::string, std::int32_t) override {}
    bool RedBlackLoginComplete() override { return true; }
    void SetRedBlackLoginComplete(bool) override {}
    std::string LoadBalancerUrl() override { return ""; }
    std::string LookupPlayerId() override { return ""; }
    void SetLoginError(Vornon::ErrorType, std::string) override {}
    Vornon::FrameProtection Protection() override { return {}; }
    void AddConditional(std::function<bool()>) override {}
};

// A transport that records what it is asked and moves the state as a socket connect would.
class QueueOnlyConnection final : public EdgeConnection {
    FERROX_CLASS(QueueOnlyConnection, EdgeConnection)
public:
    std::vector<std::string> calls;
    bool IsConnected() override { return false; }
    using EdgeConnection::Connect;
    void Connect(const std::string& host, std::int32_t port) override {
        calls.push_back("connect " + host + ":" + std::to_string(port));
        SetState(ConnectionState::Connecting);
    }
    void Disconnect(DisconnectReason reason) override {
        calls.push_back("disconnect " + std::to_string(static_cast<int>(reason)));
    }
    void Send(System::Object*) override {}
    void Close() override {}
};
FERROX_DESCRIBE(QueueOnlyConnection) {
    (void)builder;
}

void RegisterEdgeQueueTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<QueueOnlyConnection>(image, "Vorn.Tests");
}

namespace TARNWICK_TEST_UNIT {

ferrox::ObjectRef Numbered(int n) {
    return ferrox::ObjectRef(ferrox::NewString(std::to_string(n)).Get());
}
int NumberOf(const ferrox::ObjectRef& message) {
    return std::stoi(static_cast<System::String*>(message.Get())->ToUtf8());
}

// Events queued from several threads come out in the order they went in (the test orders the
// threads' queueing by a lock of its own), all of them in the first drain after.
TEST(EdgeQueueTest, EventsFromSeveralThreadsArriveInQueueOrderInOneDrain) {
    auto connection = ferrox::New<QueueOnlyConnection>();
    std::vector<int> delivered;
    connection->onMessageDelegate = [&](ferrox::ObjectRef message) {
        delivered.push_back(NumberOf(message));
    };
    std::mutex order;
    int next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                std::lock_guard guard(order);
                connection->EnqueueEvent(EdgeConnection::Event::Received(Numbered(next++)));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    connection->ProcessQueue();
    ASSERT_EQ(delivered.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(delivered[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(connection->DequeueEvent());
}

// An event a delegate queues while the queue drains is delivered in the same drain.
TEST(EdgeQueueTest, AnEventQueuedByADelegateIsDeliveredInTheSameDrain) {
    auto connection = ferrox::New<QueueOnlyConnection>();
    std::vector<std::string> seen;
    connection->onConnectDelegate = [&](bool ok) {
        seen.push_back(ok ? "connected" : "refused");
        connection->EnqueueEvent(EdgeConnection::Event::Received(Numbered(7)));
    };
    connection->onMessageDelegate = [&](ferrox::ObjectRef message) {
        seen.push_back("message " + std::to_string(NumberOf(message)));
    };
    connection->EnqueueEvent(EdgeConnection::Event::Connected(true));
    connection->ProcessQueue();
    EXPECT_EQ(seen, (std::vector<std::string>{"connected", "message 7"}));
}

// A disconnect event marks the connection disconnected whether or not anyone listens.
TEST(EdgeQueueTest, ADisconnectEventSetsTheStateWithOrWithoutADelegate) {
    for (const bool listened : {true, false}) {
        SCOPED_TRACE(listened ? "with a delegate" : "without a delegate");
        auto connection = ferrox::New<QueueOnlyConnection>();
        std::vector<DisconnectReason> reasons;
        if (listened)
            connection->onDisconnectDelegate = [&](DisconnectReason r) { reasons.push_back(r); };
        connection->EnqueueEvent(
            EdgeConnection::Event::Disconnected(DisconnectReason::ServerDisconnected));
        connection->ProcessQueue();
        EXPECT_EQ(connection->State(), ConnectionState::Disconnected);
        EXPECT_EQ(reasons.size(), listened ? 1u : 0u);
    }
}

// A delegate that raises ends the drain with the error wrapped for the library; what was queued
// behind it is delivered by the next drain.
TEST(EdgeQueueTest, ARaisingDelegateEndsTheDrainWrappedAndKeepsTheRest) {
    auto connection = ferrox::New<QueueOnlyConnection>();
    std::vector<int> delivered;
    connection->onMessageDelegate = [&](ferrox::ObjectRef message) {
        const int n = NumberOf(message);
        delivered.push_back(n);
        if (n == 1)
            ferrox::corlib::ThrowInvalidOperation("the handler broke");
    };
    for (int i = 0; i < 3; ++i)
        connection->EnqueueEvent(EdgeConnection::Event::Received(Numbered(i)));
    try {
        connection->ProcessQueue();
        ADD_FAILURE() << "the handler's error did not leave the drain";
    } catch (const ferrox::ScriptException& e) {
        ASSERT_TRUE(ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<Vornon::VornonException>()));
        auto* wrapped = static_cast<Vornon::VornonException*>(e.Get());
        EXPECT_EQ(ferrox::ExceptionMessage(wrapped->get_exception().Get()), "the handler broke");
    }
    EXPECT_EQ(delivered, (std::vector<int>{0, 1}));
    connection->ProcessQueue();
    EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2}));
}

// A connection is used once: the known edge is connected to, and a second connect is refused.
TEST(EdgeQueueTest, AConnectionConnectsOnce) {
    KnownEdgeOwner owner;
    auto connection = ferrox::New<QueueOnlyConnection>();
    connection->SetOwner(&owner);
    EXPECT_EQ(connection->State(), ConnectionState::Initialized);
    EXPECT_EQ(connection->protocolVersion(), 1);
    EXPECT_EQ(connection->messageSequenceId.load(), 1);
    connection->Connect();
    EXPECT_EQ(connection->calls, std::vector<std::string>{"connect edge.test:7000"});
    try {
        connection->Connect();
        ADD_FAILURE() << "a used connection connected again";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_TRUE(
            ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<System::InvalidOperationException>()));
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "connection has already been used");
    }
    EXPECT_EQ(connection->calls.size(), 1u);
}

// Disposal disconnects (only when disposing) and drops the four delegates, once.
TEST(EdgeQueueTest, DisposalDropsTheDelegatesAndDisconnectsWhenDisposing) {
    for (const bool disposing : {true, false}) {
        SCOPED_TRACE(disposing ? "disposing" : "not disposing");
        auto connection = ferrox::New<QueueOnlyConnection>();
        connection->onConnectDelegate = [](bool) {};
        connection->onMessageDelegate = [](ferrox::ObjectRef) {};
        connection->onDisconnectDelegate = [](DisconnectReason) {};
        connection->onExceptionDelegate = [](ferrox::Ref<System::Exception>) {};
        connection->Dispose(disposing);
        connection->Dispose(disposing);
        EXPECT_EQ(connection->calls, disposing ? std::vector<std::string>{"disconnect 0"}
                                               : std::vector<std::string>{});
        EXPECT_FALSE(connection->onConnectDelegate);
        EXPECT_FALSE(connection->onMessageDelegate);
        EXPECT_FALSE(connection->onDisconnectDelegate);
        EXPECT_FALSE(connection->onExceptionDelegate);
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::VornonTests
