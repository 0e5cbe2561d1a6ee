// Faults injected by the loopback peer: garbage, a bad signature, a truncated frame and a
// close, a 1 GiB length prefix, a slow peer, a dropped connection. The client reports each,
// and a pending request still completes (by its time-out) instead of being lost.
#include "ClientTestSupport.h"
#include "EdgePeer.h"

namespace Vorn::VornonTests {

using namespace Vorn::Vornon;

namespace TARNWICK_TEST_UNIT {
namespace {

ferrox::Ref<AuthenticatePlayerRequest> Login(const char* passthrough) {
    auto request = ferrox::New<AuthenticatePlayerRequest>();
    request->loginId = ferrox::NewString("device-login");
    request->gameId = ferrox::NewString("game");
    request->passthrough = ferrox::NewString(passthrough);
    return request;
}

} // namespace

TEST_F(ClientTest, FaultsAreReportedAndPendingRequestsStillComplete) {
    struct Case {
        EdgePeer::Fault fault;
        DisconnectReason reason;
        const char* log; // a line the client must have logged
    };
    const Case cases[] = {
        {EdgePeer::Fault::GarbageAfterLogin, DisconnectReason::NetworkError,
         "exception serializing/deserializing."},
        {EdgePeer::Fault::BadSignature, DisconnectReason::NetworkError,
         "The frame's signature does not match its payload"},
        {EdgePeer::Fault::TruncatedAndClose, DisconnectReason::ServerDisconnected,
         "this is interpreted as a disonnect from Edge."},
        {EdgePeer::Fault::HugeLength, DisconnectReason::NetworkError, "exceeds the largest frame"},
    };
    for (const Case& c : cases) {
        SetUp();
        g_FakeTicks.store(3'000'000'000);
        SetMonotonicSource(&FakeTicks);
        EdgePeer peer;
        peer.SetFault(c.fault);
        ASSERT_TRUE(ConnectTo(peer.Port()));
        bool timedOut = false;
        client->SetTimeout([&] { timedOut = true; }, 7.5f, "tx-fault");
        ASSERT_TRUE(client->Send(Login("tx-fault").Get()));
        ASSERT_TRUE(Pump([] { return !Events().disconnects.empty(); }))
            << static_cast<int>(c.fault);
        EXPECT_EQ(Events().disconnects[0], c.reason) << static_cast<int>(c.fault);
        EXPECT_TRUE(Events().HasLog(c.log)) << c.log;
        EXPECT_NE(client->state(), ClientState::Authorized);
        // The request was not lost: its time-out completes it.
        EXPECT_FALSE(timedOut);
        g_FakeTicks += 75'000'001;
        client->Think();
        EXPECT_TRUE(timedOut) << static_cast<int>(c.fault);
        TearDown();
    }
}

TEST_F(ClientTest, SlowPeerStillDelivers) {
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::SlowLogin);
    ASSERT_TRUE(ConnectTo(peer.Port()));
    ASSERT_TRUE(client->Send(Login("tx-slow").Get()));
    ASSERT_TRUE(Pump([&] { return client->state() == ClientState::Authorized; }));
}

TEST_F(ClientTest, ServerCloseIsAServerDisconnect) {
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    peer.DropConnection();
    ASSERT_TRUE(Pump([] { return !Events().disconnects.empty(); }));
    EXPECT_EQ(Events().disconnects[0], DisconnectReason::ServerDisconnected);
    EXPECT_EQ(client->state(), ClientState::Disconnected);
    EXPECT_FALSE(client->connection());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::VornonTests
