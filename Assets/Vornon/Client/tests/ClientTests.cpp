// The backend client against the loopback peer: the handshake with a real RSA key, protected
// requests and responses, the held login response, subscriptions, the heartbeat on a stepped
// clock, the load-balancer answers, reconnection and IPv6.
#include "ClientTestSupport.h"
#include "EdgePeer.h"

#include "Vornon/Client/RawSocketConnection.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Net/Sockets/Socket.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/ScriptWork.h"

#include <bson/bson.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorn::VornonTests {

using namespace Vorn::Vornon;

Recorded& Events() {
    static Recorded recorded;
    return recorded;
}

void ClientTest::SetUp() {
    {
        Recorded& r = Events();
        std::lock_guard guard(r.lock);
        r.logs.clear();
        r.connected.clear();
        r.disconnects.clear();
        r.exceptions.clear();
        r.messages.clear();
        r.heartbeats = 0;
    }
    client = ferrox::New<VornonClient>();
    client->InstallAsLogSink();
    client->OnLogMessage =
        OnLogMessageDelegate::Static([](ferrox::StringRef text, std::int32_t, std::int32_t) {
            std::lock_guard guard(Events().lock);
            Events().logs.push_back(text ? text->ToUtf8() : "");
        });
    client->OnConnected = OnConnectedDelegate::Static([](bool ok) {
        std::lock_guard guard(Events().lock);
        Events().connected.push_back(ok);
    });
    client->OnDisconnectedWithDescription = OnDisconnectedDelegateWithDescription::Static(
        [](DisconnectReason reason, ferrox::StringRef) {
            std::lock_guard guard(Events().lock);
            Events().disconnects.push_back(reason);
        });
    client->OnException =
        OnExceptionDelegate::Static([](ferrox::Ref<System::Exception> ex, ferrox::StringRef) {
            std::lock_guard guard(Events().lock);
            Events().exceptions.push_back(ferrox::ExceptionMessage(ex.Get()));
        });
    client->OnUtcHeartbeat = OnUtcHeartbeatDelegate::Static([](System::DateTime) {
        std::lock_guard guard(Events().lock);
        ++Events().heartbeats;
    });
}

void ClientTest::TearDown() {
    if (client && client->connection())
        client->connection()->Close();
    SetMonotonicSource(nullptr);
    client = {};
}

bool ClientTest::Pump(const std::function<bool()>& done) {
    // The deadline only ends a run that hangs: a connection's handshake on a loaded machine
    // under the sanitizers has taken over ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        client->Think();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool ClientTest::ConnectTo(std::uint16_t port, const char* host) {
    client->SetEdgeAddress(host, port);
    client->SetRedBlackLoginComplete(true);
    client->Connect();
    return Pump([] {
        std::lock_guard guard(Events().lock);
        return !Events().connected.empty();
    });
}

namespace {

ferrox::Ref<AuthenticatePlayerRequest> Login(const char* passthrough) {
    auto request = ferrox::New<AuthenticatePlayerRequest>();
    request->loginId = ferrox::NewString("device-login");
    request->password = ferrox::NewString("tarnwick");
    request->gameId = ferrox::NewString("game");
    request->platform = ferrox::NewString("IOS");
    request->store = ferrox::NewString("APP_STORE");
    request->protocolVersion = 1;
    request->clientSdkVersion = ferrox::NewString(kClientSdkVersion);
    request->passthrough = ferrox::NewString(passthrough);
    return request;
}

ferrox::Ref<OnMessageDelegate> Recorder() {
    return OnMessageDelegate::Static([](ferrox::ObjectRef message) {
        std::lock_guard guard(Events().lock);
        Events().messages.push_back(message);
    });
}

std::size_t MessageCount() {
    std::lock_guard guard(Events().lock);
    return Events().messages.size();
}

} // namespace

TEST_F(ClientTest, HandshakeWithARealKeyUpgradesToProtectedFrames) {
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    EXPECT_TRUE(Events().connected.at(0));
    EXPECT_EQ(client->connection()->protocolVersion(), 2);
    EXPECT_EQ(client->sessionKey(), peer.SessionKey()); // the peer decrypted it with its key
    EXPECT_EQ(Events().heartbeats, 1);                  // the server time of the new session
    const auto received = peer.Received();
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].code, "pubq");
    EXPECT_EQ(received[0].strings.at("clientSdkVersion"), "2.1.9");
    EXPECT_EQ(received[1].code, "gnsq");
    EXPECT_EQ(client->state(), ClientState::Connected);
}

TEST_F(ClientTest, LoginResponseIsHeldOneFrameThenAuthorizes) {
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    client->RegisterForMessage("tx-1", Recorder());
    client->SubscribeToMessage(ferrox::ClassOf<AuthenticatePlayerResponse>(), Recorder());
    ASSERT_TRUE(client->Send(Login("tx-1").Get()));
    ASSERT_TRUE(Pump([&] { return client->state() == ClientState::Authorized; }));
    ASSERT_EQ(MessageCount(), 2u); // subscriber and passthrough callback
    auto* response = static_cast<AuthenticatePlayerResponse*>(Events().messages[0].Get());
    EXPECT_EQ(response->playerInfo->playerId->ToUtf8(), "player-7");
    EXPECT_EQ(response->passthrough->ToUtf8(), "tx-1");
    EXPECT_TRUE(Events().HasLog("[VornonClient] Edge ConnectionState changed to: Authorized"));
    // The request travelled encrypted, signed correctly, in a version-2 frame.
    PeerMessage login;
    for (const PeerMessage& m : peer.Received())
        if (m.code == "aprq")
            login = m;
    EXPECT_EQ(login.code, "aprq");
    EXPECT_EQ(login.version, 2);
    EXPECT_EQ(login.strings.at("<encrypted>"), "true");
    EXPECT_EQ(login.strings.count("<signature>"), 0u);
    EXPECT_EQ(login.strings.at("loginId"), "device-login");
    // Credentials and identifiers never reach the log.
    for (const std::string& line : Events().Logs()) {
        EXPECT_EQ(line.find("device-login"), std::string::npos) << line;
        EXPECT_EQ(line.find("session-1"), std::string::npos) << line;
    }
}

// The loopback backend polls the peer with the count it has printed: only later messages come
// back (heartbeats may have arrived meanwhile, so only prefixes are compared).
TEST_F(ClientTest, PeerHandsBackTheMessagesAfterACount) {
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    ASSERT_TRUE(client->Send(Login("tx-1").Get()));
    ASSERT_TRUE(Pump([&] { return client->state() == ClientState::Authorized; }));
    const std::vector<PeerMessage> all = peer.Received();
    ASSERT_FALSE(all.empty());
    const std::vector<PeerMessage> fromLast = peer.ReceivedSince(all.size() - 1);
    const std::vector<PeerMessage> fromStart = peer.ReceivedSince(0);
    ASSERT_FALSE(fromLast.empty());
    EXPECT_EQ(fromLast.front().code, all.back().code);
    EXPECT_EQ(fromLast.front().strings, all.back().strings);
    // What came from the last on is the tail of everything, asked for later.
    EXPECT_GE(fromStart.size(), all.size() - 1 + fromLast.size());
    ASSERT_GE(fromStart.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(fromStart[i].code, all[i].code) << i;
    EXPECT_TRUE(peer.ReceivedSince(all.size() + 1000).empty());
}

namespace {

// The delivery test's callbacks are plain functions: what they see is counted here.
struct DeliveryCounts {
    int base = 0, selfRemoving = 0, steady = 0, addedDuringDelivery = 0, firstRegistered = 0,
        secondRegistered = 0;
    std::string description;
};
DeliveryCounts g_Delivery;
ferrox::Ref<VornonClient> g_DeliveryClient;
ferrox::Ref<OnMessageDelegate> g_SelfRemoving;

void CountAddedDuringDelivery(ferrox::ObjectRef) {
    ++g_Delivery.addedDuringDelivery;
}

void RemoveSelfAndAddAnother(ferrox::ObjectRef) {
    ++g_Delivery.selfRemoving;
    const ferrox::Class* cls = ferrox::ClassOf<CustomGameServerMessageResponse>();
    g_DeliveryClient->UnsubscribeFromMessage(cls, g_SelfRemoving);
    g_DeliveryClient->SubscribeToMessage(cls, OnMessageDelegate::Static(&CountAddedDuringDelivery));
}

Bytes BsonDocument(const char* key, const char* value) {
    bson_t* doc = bson_new();
    BSON_APPEND_UTF8(doc, key, value);
    Bytes bytes(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    return bytes;
}

} // namespace

// Messages go to the subscribers of their exact class, from a copy of the set made before the
// delivery, and to the last callback registered under their passthrough; the reason of a
// DisconnectionNotification is handed to the disconnect events that follow it.
TEST_F(ClientTest, DeliveryIsByExactClassFromACopyAndToTheLastRegistration) {
    g_Delivery = {};
    g_DeliveryClient = client;
    EdgePeer peer;
    peer.SetAnswer(
        "cgsq",
        {"cgsp", BsonDocument("payload", "x"), {{"deth", BsonDocument("reason", "maintenance")}}});
    ASSERT_TRUE(ConnectTo(peer.Port()));
    ASSERT_TRUE(client->Send(Login("tx-1").Get()));
    ASSERT_TRUE(Pump([&] { return client->state() == ClientState::Authorized; }));
    client->OnDisconnectedWithDescription = OnDisconnectedDelegateWithDescription::Static(
        [](DisconnectReason reason, ferrox::StringRef description) {
            g_Delivery.description = description ? description->ToUtf8() : "<null>";
            std::lock_guard guard(Events().lock);
            Events().disconnects.push_back(reason);
        });

    const ferrox::Class* cls = ferrox::ClassOf<CustomGameServerMessageResponse>();
    client->SubscribeToMessage(
        ferrox::ClassOf<AbstractVornonResponseMessage>(),
        OnMessageDelegate::Static([](ferrox::ObjectRef) { ++g_Delivery.base; }));
    g_SelfRemoving = OnMessageDelegate::Static(&RemoveSelfAndAddAnother);
    client->SubscribeToMessage(cls, g_SelfRemoving);
    client->SubscribeToMessage(
        cls, OnMessageDelegate::Static([](ferrox::ObjectRef) { ++g_Delivery.steady; }));
    client->RegisterForMessage(
        "echo", OnMessageDelegate::Static([](ferrox::ObjectRef) { ++g_Delivery.firstRegistered; }));
    client->RegisterForMessage("echo", OnMessageDelegate::Static([](ferrox::ObjectRef) {
                                   ++g_Delivery.secondRegistered;
                               }));

    auto echo = ferrox::New<CustomGameServerMessageRequest>();
    echo->payload = ferrox::ObjectRef(ferrox::NewString("echo").Get());
    echo->passthrough = ferrox::NewString("echo");
    for (int sent = 1; sent <= 2; ++sent) {
        ASSERT_TRUE(client->Send(echo.Get()));
        ASSERT_TRUE(Pump([&] { return g_Delivery.secondRegistered == sent; })) << sent;
    }
    EXPECT_EQ(g_Delivery.base, 0);                // a base class's subscribers get nothing
    EXPECT_EQ(g_Delivery.selfRemoving, 1);        // it left during the first delivery
    EXPECT_EQ(g_Delivery.steady, 2);              // it still got the first, and the second
    EXPECT_EQ(g_Delivery.addedDuringDelivery, 1); // only the second
    EXPECT_EQ(g_Delivery.firstRegistered, 0);

    ASSERT_TRUE(Pump([] {
        return Events().HasLog("[VornonClient] Received DisconnectionNotification! Reason: "
                               "maintenance");
    }));
    peer.DropConnection();
    ASSERT_TRUE(Pump([] {
        std::lock_guard guard(Events().lock);
        return !Events().disconnects.empty();
    }));
    EXPECT_EQ(g_Delivery.description, "maintenance");
    g_DeliveryClient = {};
    g_SelfRemoving = {};
}

TEST_F(ClientTest, SendOutsideAConnectionIsRefused) {
    EXPECT_FALSE(client->Send(Login("x").Get()));
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    client->Disconnect();
    ASSERT_TRUE(Pump([] { return !Events().disconnects.empty(); }));
    EXPECT_EQ(Events().disconnects[0], DisconnectReason::ClientInitiated);
    EXPECT_FALSE(client->Send(Login("y").Get()));
}

TEST_F(ClientTest, HeartbeatRetriesThenDisconnectsOnTheMonotonicClock) {
    g_FakeTicks.store(1'000'000'000);
    SetMonotonicSource(&FakeTicks);
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::IgnoreHeartbeat);
    ASSERT_TRUE(ConnectTo(peer.Port()));
    client->Send(Login("tx-2").Get());
    ASSERT_TRUE(Pump([&] { return client->state() == ClientState::Authorized; }));
    // The first heartbeat goes out at once once authorized.
    auto heartbeats = [&] {
        int n = 0;
        for (const PeerMessage& m : peer.Received())
            n += m.code == "timr";
        return n;
    };
    ASSERT_TRUE(Pump([&] { return heartbeats() == 1; }));
    // Exactly 7.5 s later: no retry yet; one tick more: the retry.
    g_FakeTicks += 75'000'000;
    client->Think();
    EXPECT_FALSE(Events().HasLog("No heartbeat response received - retrying"));
    g_FakeTicks += 1;
    client->Think();
    EXPECT_TRUE(Events().HasLog("No heartbeat response received - retrying"));
    ASSERT_TRUE(Pump([&] { return heartbeats() == 2; }));
    g_FakeTicks += 75'000'001;
    ASSERT_TRUE(Pump([] { return !Events().disconnects.empty(); }));
    EXPECT_EQ(Events().disconnects[0], DisconnectReason::NetworkError);
    EXPECT_EQ(client->state(), ClientState::Disconnected);
}

TEST_F(ClientTest, TimeoutsFireOncePerFrameAndUnregisterDropsThem) {
    g_FakeTicks.store(5'000'000'000);
    SetMonotonicSource(&FakeTicks);
    int fired = 0;
    client->SetTimeout([&] { ++fired; }, 0.0f, "a");
    client->SetTimeout([&] { ++fired; }, 0.0f, "b");
    client->SetTimeout([&] { ++fired; }, 7.5f, "c");
    client->SetTimeout([&] { ++fired; }, 1.0f, "gone");
    client->UnregisterFromMessage("gone");
    client->Think();
    EXPECT_EQ(fired, 1);
    client->Think();
    EXPECT_EQ(fired, 2);
    g_FakeTicks += 74'999'999;
    client->Think();
    EXPECT_EQ(fired, 2);
    g_FakeTicks += 1;
    client->Think();
    EXPECT_EQ(fired, 3);
    g_FakeTicks += 100'000'000;
    client->Think();
    EXPECT_EQ(fired, 3); // "gone" never fires
    EXPECT_TRUE(Events().HasLog("[VornonClient] No callback registerd with that passthrough"));
}

TEST_F(ClientTest, ConditionalCallbacksArePolledUntilDone) {
    int polls = 0, once = 0;
    static int identity;
    client->AddConditionalCallback([&] { return ++polls == 3; }, &identity);
    client->AddConditionalCallback([&] { return ++polls == 3; }, &identity); // same: kept once
    client->AddConditionalCallback([&] {
        ++once;
        return true;
    });
    for (int i = 0; i < 5; ++i)
        client->Think();
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(once, 1);
}

std::size_t ExceptionCount() {
    std::lock_guard guard(Events().lock);
    return Events().exceptions.size();
}

std::size_t LogCount(const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : Events().Logs())
        n += line == text;
    return n;
}

// A callback that fails, with a script exception or a native one, is reported and never leaves
// Think: a failed time-out is called again on the next frame, a failed condition is dropped.
TEST_F(ClientTest, FailingCallbacksAreReportedAndKeptOrDropped) {
    const std::function<void()> faults[] = {
        [] { ferrox::RaiseArgument("script fault"); },
        [] { throw std::runtime_error("native fault"); },
    };
    for (const auto& fault : faults) {
        SetUp();
        g_FakeTicks.store(5'000'000'000);
        SetMonotonicSource(&FakeTicks);
        int timeoutCalls = 0, conditionCalls = 0;
        client->SetTimeout(
            [&] {
                if (++timeoutCalls == 1)
                    fault();
            },
            0.0f, "t");
        client->AddConditionalCallback([&] {
            ++conditionCalls;
            fault();
            return false;
        });
        EXPECT_NO_THROW(client->Think());
        EXPECT_EQ(ExceptionCount(), 2u);
        EXPECT_TRUE(client->HasTimeout("t"));
        EXPECT_NO_THROW(client->Think());
        EXPECT_EQ(timeoutCalls, 2);
        EXPECT_FALSE(client->HasTimeout("t"));
        client->Think();
        EXPECT_EQ(timeoutCalls, 2);
        EXPECT_EQ(conditionCalls, 1);
        EXPECT_EQ(ExceptionCount(), 2u);
    }
}

// A message subscriber or a log handler that fails, with a script exception or a native one, is
// reported; the message still reaches the callbacks after it, and nothing leaves Think.
TEST_F(ClientTest, FailingMessageAndLogHandlersAreReported) {
    // The handlers are plain functions, so the fault of the case is reached through a static.
    static void (*fault)() = nullptr;
    void (*const faults[])() = {
        [] { ferrox::RaiseArgument("script fault"); },
        [] { throw std::runtime_error("native fault"); },
    };
    for (auto* caseFault : faults) {
        fault = caseFault;
        SetUp();
        EdgePeer peer;
        ASSERT_TRUE(ConnectTo(peer.Port()));
        client->SubscribeToMessage(ferrox::ClassOf<AuthenticatePlayerResponse>(),
                                   OnMessageDelegate::Static([](ferrox::ObjectRef) { fault(); }));
        client->SubscribeToMessage(ferrox::ClassOf<AuthenticatePlayerResponse>(), Recorder());
        client->RegisterForMessage("tx-1", Recorder());
        ASSERT_TRUE(client->Send(Login("tx-1").Get()));
        bool authorized = false;
        EXPECT_NO_THROW(authorized =
                            Pump([&] { return client->state() == ClientState::Authorized; }));
        ASSERT_TRUE(authorized);
        EXPECT_EQ(MessageCount(), 2u); // the later subscriber and the passthrough callback
        EXPECT_EQ(ExceptionCount(), 1u);

        client->OnLogMessage = OnLogMessageDelegate::Static(
            [](ferrox::StringRef, std::int32_t, std::int32_t) { fault(); });
        EXPECT_NO_THROW(client->LogMessage("a line", LogLevel::LOG_LEVEL_DEBUG));
        EXPECT_EQ(ExceptionCount(), 2u);
        client->OnLogMessage = nullptr;
        TearDown();
    }
}

TEST_F(ClientTest, TimeoutsWithoutACallbackOrUnderATakenPassthroughAreNotAdded) {
    g_FakeTicks.store(5'000'000'000);
    SetMonotonicSource(&FakeTicks);
    client->SetTimeout(nullptr, 1.0f, "none");
    EXPECT_FALSE(client->HasTimeout("none"));
    EXPECT_TRUE(Events().HasLog("[VornonClient] SetTimeout - timeoutCallback set to null"));
    std::string fired;
    client->SetTimeout([&] { fired += "first"; }, 0.0f, "same");
    client->SetTimeout([&] { fired += "second"; }, 0.0f, "same");
    EXPECT_EQ(ExceptionCount(), 1u); // the duplicate add is reported
    client->Think();
    client->Think();
    EXPECT_EQ(fired, "first");
}

// Each request time-out asks for a retry heartbeat, in any client state; one that expires while
// the heartbeat is already retrying sends none.
TEST_F(ClientTest, ATimeoutWhileTheHeartbeatRetriesSendsNoOther) {
    g_FakeTicks.store(5'000'000'000);
    SetMonotonicSource(&FakeTicks);
    client->SetTimeout([] {}, 0.0f, "a");
    client->SetTimeout([] {}, 0.0f, "b");
    const std::string nevermind =
        "[VornonClient] Nevermind last log, heartbeat is already retrying so no need";
    client->Think();
    EXPECT_EQ(LogCount("[VornonClient] Request timed out, so let's skip ahead to a 'retry' "
                       "heartbeat"),
              1u);
    EXPECT_EQ(LogCount(nevermind), 0u);
    client->Think();
    EXPECT_EQ(LogCount(nevermind), 1u);
}

// Any message, not only the heartbeat's answer, ends the wait for it; the next heartbeat waits
// for more than 20 s of silence after the last message.
TEST_F(ClientTest, AnyMessageEndsTheHeartbeatWaitAndSilenceStartsTheNext) {
    g_FakeTicks.store(1'000'000'000);
    SetMonotonicSource(&FakeTicks);
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::IgnoreHeartbeat);
    ASSERT_TRUE(ConnectTo(peer.Port()));
    client->Send(Login("tx-2").Get());
    ASSERT_TRUE(Pump([&] { return client->state() == ClientState::Authorized; }));
    auto heartbeats = [&] {
        int n = 0;
        for (const PeerMessage& m : peer.Received())
            n += m.code == "timr";
        return n;
    };
    ASSERT_TRUE(Pump([&] { return heartbeats() == 1; }));
    auto echo = ferrox::New<CustomGameServerMessageRequest>();
    echo->payload = ferrox::ObjectRef(ferrox::NewString("echo").Get());
    echo->passthrough = ferrox::NewString("echo");
    // The peer answers and then pushes the payload once more: both arrive before time moves.
    client->RegisterForMessage("echo", Recorder());
    client->SubscribeToMessage(ferrox::ClassOf<CustomGameServerNotification>(), Recorder());
    const std::size_t before = MessageCount();
    ASSERT_TRUE(client->Send(echo.Get()));
    ASSERT_TRUE(Pump([&] { return MessageCount() >= before + 2; }));
    // The heartbeat is no longer outstanding: no retry however long its answer stays away.
    g_FakeTicks += 75'000'001;
    client->Think();
    EXPECT_FALSE(Events().HasLog("No heartbeat response received - retrying"));
    // 20 s after the echo's answer exactly: still quiet; one tick more: the next heartbeat.
    g_FakeTicks += 200'000'000 - 75'000'001;
    client->Think();
    EXPECT_EQ(LogCount("[VornonClient] Sending heartbeat.."), 1u);
    g_FakeTicks += 1;
    client->Think();
    EXPECT_EQ(LogCount("[VornonClient] Sending heartbeat.."), 2u);
    ASSERT_TRUE(Pump([&] { return heartbeats() == 2; }));
}

TEST_F(ClientTest, RefusedServerKeyFailsTheConnectionUnlessAllowed) {
    {
        EdgePeer peer;
        peer.SetFault(EdgePeer::Fault::EmptyPublicKey);
        ASSERT_TRUE(ConnectTo(peer.Port()));
        EXPECT_FALSE(Events().connected.at(0));
        ASSERT_TRUE(Pump([] { return !Events().disconnects.empty(); }));
        EXPECT_FALSE(client->allowEncryption);
        EXPECT_FALSE(client->facts.encryption);
    }
    SetUp();
    Settings().allowUnprotectedConnection = true;
    EdgePeer peer;
    peer.SetFault(EdgePeer::Fault::EmptyPublicKey);
    const bool connected = ConnectTo(peer.Port());
    Settings().allowUnprotectedConnection = false;
    ASSERT_TRUE(connected);
    EXPECT_TRUE(Events().connected.at(0));
    EXPECT_EQ(client->connection()->protocolVersion(), 1);
    EXPECT_FALSE(client->allowCompression);
}

TEST_F(ClientTest, ReconnectingClosesTheOldSocket) {
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    ferrox::Ref<EdgeConnection> old = client->connection();
    {
        std::lock_guard guard(Events().lock);
        Events().connected.clear();
    }
    client->Connect();
    EXPECT_EQ(old->State(), ConnectionState::Disconnecting); // closed, no disconnect event
    ASSERT_TRUE(Pump([] {
        std::lock_guard guard(Events().lock);
        return !Events().connected.empty();
    }));
    ASSERT_TRUE(Pump([&] { return peer.ClosedByClient() >= 1; }));
    EXPECT_EQ(peer.Connections(), 2);
    EXPECT_TRUE(Events().disconnects.empty());
}

// The receive thread keeps to the main thread's safe point while it runs: blocked on the socket
// it holds no collection up, and while a collection holds script work back it reads no message
// into script objects; once the collection ends the message arrives.
TEST_F(ClientTest, TheReceiveThreadKeepsToTheSafePoint) {
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    client->SubscribeToMessage(ferrox::ClassOf<AuthenticatePlayerResponse>(), Recorder());
    ASSERT_TRUE(Pump([] { return ferrox::OpenScriptWorkScopes() == 0; }));
    struct HeldBack {
        bool held = ferrox::detail::CloseScriptWork(5000);
        ~HeldBack() {
            if (held)
                ferrox::detail::ReopenScriptWork();
        }
    } collection;
    ASSERT_TRUE(collection.held);
    ASSERT_TRUE(client->Send(Login("tx-held").Get()));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        client->Think();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(MessageCount(), 0u);
    ferrox::detail::ReopenScriptWork();
    collection.held = false;
    ASSERT_TRUE(Pump([] { return MessageCount() == 1; }));
    EXPECT_TRUE(Pump([] { return ferrox::OpenScriptWorkScopes() == 0; }));
}

TEST_F(ClientTest, ConnectsOverIpv6) {
    EdgePeer peer(true);
    if (peer.Port() == 0)
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    ASSERT_TRUE(ConnectTo(peer.Port(), "::1"));
    EXPECT_TRUE(Events().connected.at(0));
}

// A connection whose socket connect fails at once, as a device without a network's does: with
// a socket error or with another fault.
class RefusingConnection final : public EdgeConnection {
    FERROX_CLASS(RefusingConnection, EdgeConnection)
public:
    bool socketError = true;
    bool IsConnected() override { return false; }
    using EdgeConnection::Connect;
    void Connect(const std::string&, std::int32_t) override {
        if (socketError)
            ferrox::Throw<System::Net::Sockets::SocketException>("Network is unreachable");
        ferrox::Throw<System::InvalidOperationException>("the socket layer is not started");
    }
    void Disconnect(DisconnectReason reason) override {
        SetState(ConnectionState::Disconnecting);
        EnqueueEvent(Event::Disconnected(reason));
    }
    void Send(System::Object*) override {}
    void Close() override {}
};
FERROX_DESCRIBE(RefusingConnection) {
    (void)builder;
}

void RegisterEdgeQueueTestClasses(ferrox::Image& image);

void RegisterClientTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RefusingConnection>(image, "Vorn.Tests");
    RegisterEdgeQueueTestClasses(image);
}

// A socket error while the connect starts means the device is offline: a warning, the known
// edge forgotten and a disconnect of the client's own; any other fault is reported and
// forgets the edge too, with no disconnect.
TEST_F(ClientTest, AConnectThatThrowsForgetsTheEdge) {
    struct Case {
        bool socketError;
        bool warned;
        bool disconnected;
        const char* reported;
    };
    for (const Case& c : {Case{true, true, true, nullptr},
                          Case{false, false, false, "the socket layer is not started"}}) {
        SCOPED_TRACE(c.socketError ? "socket error" : "other fault");
        TearDown();
        SetUp();
        client->connectionFactory = [&c] {
            auto connection = ferrox::New<RefusingConnection>();
            connection->socketError = c.socketError;
            return ferrox::Ref<EdgeConnection>(connection);
        };
        client->SetRedBlackLoginComplete(true);
        client->SetEdgeAddress("127.0.0.1", 4024);
        client->Connect();
        for (int frame = 0; frame < 3; ++frame)
            client->Think();
        EXPECT_EQ(client->host(), "");
        EXPECT_EQ(client->port(), -1);
        EXPECT_EQ(Events().HasLog("[VornonClient] Caught SocketException trying to connect - "
                                  "device is likely offline"),
                  c.warned);
        std::lock_guard guard(Events().lock);
        if (c.disconnected) {
            ASSERT_EQ(Events().disconnects.size(), 1u);
            EXPECT_EQ(Events().disconnects[0], DisconnectReason::ClientInitiated);
            EXPECT_EQ(client->state(), ClientState::Disconnected);
        } else {
            EXPECT_TRUE(Events().disconnects.empty());
        }
        if (c.reported) {
            ASSERT_EQ(Events().exceptions.size(), 1u);
            EXPECT_EQ(Events().exceptions[0], c.reported);
        } else {
            EXPECT_TRUE(Events().exceptions.empty());
        }
    }
}

TEST_F(ClientTest, UnreachableEdgeReportsAFailedConnect) {
    // The failed connect is announced after its reason: a handler of the event finds the
    // reason already logged. The refusing edge server is forgotten, so that the next connect
    // asks the load balancer for another.
    static std::vector<bool> reasonLoggedFirst;
    reasonLoggedFirst.clear();
    client->OnConnected = OnConnectedDelegate::Static([](bool ok) {
        std::lock_guard guard(Events().lock);
        Events().connected.push_back(ok);
        bool logged = false;
        for (const std::string& line : Events().logs)
            logged = logged || line.find("Exception completing connection to Vornon services") !=
                                   std::string::npos;
        reasonLoggedFirst.push_back(logged);
    });
    client->SetRedBlackLoginComplete(true);
    client->SetEdgeAddress("127.0.0.1", 1); // nothing listens on port 1
    client->Connect();
    ASSERT_TRUE(Pump([] {
        std::lock_guard guard(Events().lock);
        return !Events().connected.empty();
    }));
    EXPECT_FALSE(Events().connected[0]);
    EXPECT_TRUE(reasonLoggedFirst.at(0));
    EXPECT_TRUE(Events().HasLog("[VornonClient] Unable to connect to Edge"));
    EXPECT_TRUE(Events().HasLog("*Exception completing connection to Vornon services*"));
    EXPECT_FALSE(Events().HasLog("*Exception trying to begin socket connection*"));
    EXPECT_EQ(client->host(), "");
    EXPECT_EQ(client->port(), -1);
}

// The load balancer's answers, served over real HTTP.
TEST_F(ClientTest, LoadBalancerAnswers) {
    struct Case {
        std::string body;
        std::int32_t port;       // port taken from the answer (-1: none)
        ErrorType error;         // expected login error (NO_ERROR: none)
        std::string description; // expected description when an error is expected
    };
    const Case cases[] = {
        {R"({"status":"SUCCESS","host":"127.0.0.1","port":7000.5})", 7000, ErrorType::NO_ERROR, ""},
        {R"({"status":"SUCCESS","host":"127.0.0.1","port":7001.5})", 7002, ErrorType::NO_ERROR, ""},
        {R"({"status":"SUCCESS","host":"127.0.0.1","port":"7000"})", -1,
         ErrorType::UNKNOWN_EDGELB_RESPONSE, "Unable to get a valid edge server to connect to"},
        {R"({"status":"FAILURE","errorType":"EMPTY_EDGELB_RESPONSE","description":"d"})", -1,
         ErrorType::EMPTY_EDGELB_RESPONSE, "d"},
        {R"({"status":"FAILURE","errorType":"SERVER_MAINTENANCE","description":"later"})", -1,
         ErrorType::SERVER_MAINTENANCE, "later"},
        // A failure without its description, with one that is no text, or naming no error type
        // is an unusable reply.
        {R"({"status":"FAILURE","errorType":"SERVER_MAINTENANCE"})", -1,
         ErrorType::UNKNOWN_EDGELB_RESPONSE, "Unable to get a valid edge server to connect to"},
        {R"({"status":"FAILURE","errorType":"SERVER_MAINTENANCE","description":5})", -1,
         ErrorType::UNKNOWN_EDGELB_RESPONSE, "Unable to get a valid edge server to connect to"},
        {R"({"status":"FAILURE","errorType":"NO_SUCH_ERROR","description":"x"})", -1,
         ErrorType::UNKNOWN_EDGELB_RESPONSE, "Unable to get a valid edge server to connect to"},
        {R"([1,2])", -1, ErrorType::EMPTY_EDGELB_RESPONSE,
         "Empty response from EdgeLB; Check for a valid gameId"},
        {"plain text", -1, ErrorType::EMPTY_EDGELB_RESPONSE,
         "Empty response from EdgeLB; Check for a valid gameId"},
    };
    for (const Case& c : cases) {
        SetUp();
        HttpPeer http(c.body);
        client->loadBalancerUrl = "http://127.0.0.1:" + std::to_string(http.Port()) + "/edgeServer";
        client->facts.playerId = "player-42";
        client->Connect();
        ASSERT_TRUE(Pump([] {
            std::lock_guard guard(Events().lock);
            return !Events().connected.empty();
        })) << c.body;
        if (c.port >= 0)
            EXPECT_TRUE(Events().HasLog("[EdgeConnection] Successfully retrieved host: 127.0.0.1 "
                                        "and port: " +
                                        std::to_string(c.port) + " from EdgeLB. Connecting..."))
                << c.body;
        // Nothing listens there: the refusing edge is forgotten again.
        EXPECT_EQ(client->port(), -1) << c.body;
        EXPECT_EQ(client->facts.loginError, c.error) << c.body;
        if (c.error != ErrorType::NO_ERROR) {
            EXPECT_EQ(client->facts.loginErrorDescription, c.description) << c.body;
        }
        // An unusable reply's line names the members and what was wrong with them.
        if (c.error == ErrorType::UNKNOWN_EDGELB_RESPONSE &&
            c.body.find("SUCCESS") != std::string::npos) {
            EXPECT_TRUE(Events().HasLog("[EdgeConnection] Error converting status: SUCCESS|host: "
                                        "127.0.0.1|port: 7000 to variables. Exception = the host "
                                        "or the port is missing or of the wrong kind"))
                << c.body;
        }
        if (c.error == ErrorType::UNKNOWN_EDGELB_RESPONSE &&
            c.body.find("FAILURE") != std::string::npos) {
            EXPECT_TRUE(Events().HasLog("[EdgeConnection] Error converting status: FAILURE|host: "
                                        "|port:  to variables. Exception = "))
                << c.body;
            EXPECT_FALSE(Events().HasLog("[EdgeConnection] Failure response from EdgeLB"))
                << c.body;
        }
        const std::string request = http.LastRequest();
        EXPECT_EQ(request.rfind("GET /edgeServer", 0), 0u) << request;
        EXPECT_NE(request.find("playerId: player-42"), std::string::npos) << request;
        EXPECT_FALSE(Events().HasLog("player-42"));
        TearDown();
    }
}

TEST_F(ClientTest, LoadBalancerLeadsToTheEdgeServer) {
    EdgePeer peer;
    HttpPeer http(R"({"status":"SUCCESS","host":"127.0.0.1","port":)" +
                  std::to_string(peer.Port()) + "}");
    client->loadBalancerUrl = "http://127.0.0.1:" + std::to_string(http.Port()) + "/edgeServer";
    client->Connect();
    ASSERT_TRUE(Pump([] {
        std::lock_guard guard(Events().lock);
        return !Events().connected.empty();
    }));
    EXPECT_TRUE(Events().connected[0]);
    EXPECT_EQ(client->connection()->protocolVersion(), 2);
    // A used connection cannot connect again.
    EXPECT_THROW(client->connection()->Connect(), ferrox::ScriptException);
}

// A version-1 message that fails to encode raises from the send and uses up its sequence
// number; the next message takes the number after it.
TEST_F(ClientTest, AMessageThatFailsToEncodeUsesUpItsSequenceNumber) {
    auto connection = ferrox::New<RawSocketConnection>();
    connection->SetOwner(client.Get());
    auto broken = ferrox::New<GetPublicKeyResponse>();
    broken->status = static_cast<VornonResponseStatus>(99); // no member name to write
    EXPECT_THROW(connection->Send(broken.Get()), ferrox::ScriptException);
    EXPECT_EQ(connection->messageSequenceId.load(), 2);
    auto request = ferrox::New<GetPublicKeyRequest>();
    request->clientSdkVersion = ferrox::NewString(kClientSdkVersion);
    connection->Send(request.Get());
    EXPECT_EQ(connection->messageSequenceId.load(), 3);
}

TEST_F(ClientTest, WrittenFrameBuffersAreReusedAndTheirPoolStaysBounded) {
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    auto* connection = dynamic_cast<RawSocketConnection*>(client->connection().Get());
    ASSERT_NE(connection, nullptr);
    // Bursts of frames: every frame arrives, and the written buffers wait in the pool for the
    // next frames without piling up.
    constexpr int kFrames = 40;
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(client->Send(Login(("burst-" + std::to_string(i)).c_str()).Get()));
        if (i % 10 == 9)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(Pump([&] {
        int logins = 0;
        for (const PeerMessage& m : peer.Received())
            logins += m.code == "aprq";
        return logins == kFrames;
    }));
    EXPECT_GE(connection->PooledFrameBuffers(), 1u);
    EXPECT_LE(connection->PooledFrameBuffers(), 8u);
}

// Runs the exit test's client program (`VORNON_EXIT_CLIENT`) against the peer's port, with
// `mode` as its second argument when given, and returns its wait status. The client runs in a
// process of its own, not a fork of this threaded one: a fork can copy the sanitizer
// allocator's lock while another thread of this process holds it, and the child's first new
// thread then waits on it for ever. Only a hang (a receive thread never joined) meets the
// bound: it fails the test rather than holding the suite.
::testing::AssertionResult RunExitClient(std::uint16_t port, const char* mode, int& status) {
    std::string program = VORNON_EXIT_CLIENT;
    std::string portText = std::to_string(port);
    std::string modeText = mode ? mode : "";
    char* argv[] = {program.data(), portText.data(), mode ? modeText.data() : nullptr, nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return ::testing::AssertionFailure() << "cannot start " << program;
    bool exited = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!(exited = ::waitpid(child, &status, WNOHANG) == child) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return ::testing::AssertionFailure() << "the client's process hung at exit";
    }
    if (!WIFEXITED(status))
        return ::testing::AssertionFailure()
               << "the client's process died of signal " << WTERMSIG(status);
    return ::testing::AssertionSuccess();
}

// A process that exits while connected, with answers still arriving, and while its code still
// holds the client (`std::exit` from within a function): the exit handlers close the single
// client and join its threads before the process's statics go, so no frame is decoded through a
// destroyed table (the sanitizers fail the client's process otherwise).
TEST_F(ClientTest, ExitingWhileConnectedClosesTheClientFirst) {
    EdgePeer peer;
    int status = 0;
    ASSERT_TRUE(RunExitClient(peer.Port(), "--exit-holding-the-client", status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A process that exits while frames arrive, without shutting its client down: the client's
// exit handler closes it and joins its threads before the crypto library the receive thread
// checks frames with is cleaned up (a crash in the cipher, or a hang joining the receive
// thread, otherwise). In the client's program nothing has started the crypto library before
// the client registers its handler; it runs under the sanitizers of the tree (ThreadSanitizer
// too: it is no fork of this threaded process).
TEST_F(ClientTest, AProcessExitingWhileFramesArriveClosesTheClientBeforeTheCryptoLibrary) {
    EdgePeer peer;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        int status = 0;
        ASSERT_TRUE(RunExitClient(peer.Port(), nullptr, status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// The client's own shut-down closes its connection and joins its threads: the peer sees the
// close, and the client is disconnected and sends nothing more.
TEST_F(ClientTest, ShutdownClosesTheConnectionAndJoinsItsThreads) {
    EdgePeer peer;
    ASSERT_TRUE(ConnectTo(peer.Port()));
    ferrox::Ref<EdgeConnection> connection = client->connection();
    client->Shutdown();
    EXPECT_EQ(client->connection(), nullptr);
    EXPECT_EQ(client->state(), ClientState::Disconnected);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_FALSE(client->SendHeartbeat());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (peer.ClosedByClient() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(peer.ClosedByClient(), 1);
    client->Shutdown(); // a second shut-down does nothing
}

} // namespace Vorn::VornonTests
