// The headless host's join of the backend's answers: frames that each start with a join handle
// every answer on a frame fixed by what was sent, however slowly the peer answers, the join's own
// answer reaches no one, an answer that comes while a frame runs waits for the next frame, each
// frame that sends reports its frames' time first, and a peer that does not answer fails the join
// within its limit.
#include "ClientTestSupport.h"
#include "EdgePeer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <optional>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vorn::VornonTests {

using namespace Vorn::Vornon;

namespace {

constexpr auto kLimit = std::chrono::seconds(60);

ferrox::Ref<AuthenticatePlayerRequest> Login() {
    auto request = ferrox::New<AuthenticatePlayerRequest>();
    request->loginId = ferrox::NewString("device-login");
    request->password = ferrox::NewString("tarnwick");
    request->gameId = ferrox::NewString("game");
    request->platform = ferrox::NewString("IOS");
    request->store = ferrox::NewString("APP_STORE");
    request->protocolVersion = 1;
    request->clientSdkVersion = ferrox::NewString(kClientSdkVersion);
    request->passthrough = ferrox::NewString("tx-join");
    return request;
}

struct Frames {
    int connected = 0;  // the frame the connection was reported on
    int authorized = 0; // the frame the login's answer authorized the client on
};

// A listening socket on 127.0.0.1 that never accepts: a connection to it is made (the kernel
// takes it) and nothing is ever answered.
class SilentListener {
public:
    SilentListener() {
        m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_Fd < 0 || ::bind(m_Fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_Fd, 4) != 0 ||
            ::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no listening socket";
        m_Port = ntohs(address.sin_port);
    }
    ~SilentListener() {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    std::uint16_t Port() const { return m_Port; }

private:
    int m_Fd = -1;
    std::uint16_t m_Port = 0;
};

} // namespace

class JoinAnswersTest : public ClientTest {
protected:
    // As the headless host's frames: each connection holds its events for the joins.
    void SetUp() override {
        VornonClient::SetFrameJoins(true);
        ClientTest::SetUp();
    }
    void TearDown() override {
        ClientTest::TearDown();
        VornonClient::SetFrameJoins(false);
    }
    // Runs the host's frames (a join, then the client's frame) from the connection's start, the
    // login sent once the connection is reported, until the client is authorized or 40 frames
    // have run.
    Frames RunFrames() {
        Frames seen;
        client->Connect();
        for (int frame = 1; frame <= 40 && seen.authorized == 0; ++frame) {
            std::string awaited;
            EXPECT_TRUE(client->JoinAnswers(kLimit, awaited)) << frame << ": " << awaited;
            client->Think();
            if (seen.connected == 0 && ConnectedCount() > 0) {
                seen.connected = frame;
                EXPECT_TRUE(client->Send(Login().Get()));
            }
            if (client->state() == ClientState::Authorized)
                seen.authorized = frame;
        }
        return seen;
    }
    static std::size_t MessageCount() {
        std::lock_guard guard(Events().lock);
        return Events().messages.size();
    }
    static std::size_t ConnectedCount() {
        std::lock_guard guard(Events().lock);
        return Events().connected.size();
    }
};

TEST_F(JoinAnswersTest, EachAnswerIsHandledOnAFrameFixedByWhatWasSentHoweverSlowTheBackend) {
    const struct {
        const char* name;
        EdgePeer::Fault fault;
    } peers[] = {
        {"a prompt peer", EdgePeer::Fault::None},
        {"a peer answering the login byte by byte", EdgePeer::Fault::SlowLogin},
    };
    for (const auto& p : peers) {
        SetUp();
        // Game-server answers and pushes by class: the join's (the peer echoes it and pushes
        // it again) reach no one.
        for (const ferrox::Class* cls : {ferrox::ClassOf<CustomGameServerMessageResponse>(),
                                         ferrox::ClassOf<CustomGameServerNotification>()})
            client->SubscribeToMessage(cls, OnMessageDelegate::Static([](ferrox::ObjectRef m) {
                                           std::lock_guard guard(Events().lock);
                                           Events().messages.push_back(m);
                                       }));
        EdgePeer peer;
        peer.SetFault(p.fault);
        client->SetEdgeAddress("127.0.0.1", peer.Port());
        client->SetRedBlackLoginComplete(true);
        const Frames seen = RunFrames();
        // The connection is made on the first frame, the key's answer handled on the second and
        // the session's on the third, which reports the connection; the login sent then is
        // handled two frames later however the peer answers (the join holds its answer, and
        // every login's frame holds it back one more).
        EXPECT_EQ(seen.connected, 3) << p.name;
        EXPECT_EQ(seen.authorized, 5) << p.name;
        // The join's requests did reach the peer, and were answered (it echoes them).
        int joins = 0;
        for (const PeerMessage& m : peer.Received())
            joins += m.code == "cgsq" && m.strings.count("payload") != 0 &&
                     m.strings.at("payload") == VornonClient::kJoinPassthrough;
        EXPECT_GE(joins, 1) << p.name;
        EXPECT_EQ(MessageCount(), 0u) << p.name;
        TearDown();
    }
}

TEST_F(JoinAnswersTest, AnAnswerThatComesWhileAFrameRunsIsTheNextFramesOnly) {
    EdgePeer peer;
    client->SetEdgeAddress("127.0.0.1", peer.Port());
    client->SetRedBlackLoginComplete(true);
    client->Connect();
    ASSERT_TRUE(client->connection()->HoldsEvents());
    std::string awaited;
    // Frame 1: the connection is made; the key is asked for.
    ASSERT_TRUE(client->JoinAnswers(kLimit, awaited)) << awaited;
    client->Think();
    // The key's answer comes while the frame still runs: the frame's later turns leave it.
    ASSERT_TRUE(client->connection()->AwaitRelease(
        [](const std::deque<EdgeConnection::Event>& events,
           std::size_t released) -> std::optional<std::size_t> {
            if (events.size() > released)
                return released; // seen, not released
            return std::nullopt;
        },
        std::chrono::steady_clock::now() + kLimit));
    for (int turn = 0; turn < 3; ++turn)
        client->Think();
    // Frames 2 and 3 handle the key's and the session's answers, the third reports the
    // connection.
    for (int frame = 2; frame <= 3; ++frame) {
        EXPECT_EQ(ConnectedCount(), 0u) << "before frame " << frame;
        ASSERT_TRUE(client->JoinAnswers(kLimit, awaited)) << frame << ": " << awaited;
        client->Think();
    }
    EXPECT_EQ(ConnectedCount(), 1u);
}

namespace {
std::atomic<std::int64_t> g_Ticks{0};
std::int64_t TestTicks() {
    return g_Ticks.load();
}
ferrox::Ref<CustomGameServerMessageRequest> Command(const char* text) {
    auto request = ferrox::New<CustomGameServerMessageRequest>();
    request->payload = ferrox::ObjectRef(ferrox::NewString(text).Get());
    request->passthrough = ferrox::NewString(text);
    return request;
}
} // namespace

TEST_F(JoinAnswersTest, EachFrameThatSendsOnceLoggedInFirstReportsTheTimeItsFramesTook) {
    SetMonotonicSource(&TestTicks);
    g_Ticks = 10'000'000;
    EdgePeer peer;
    client->SetEdgeAddress("127.0.0.1", peer.Port());
    client->SetRedBlackLoginComplete(true);
    ASSERT_EQ(RunFrames().authorized, 5); // the login, sent before, reports nothing
    std::string awaited;
    // Three frames: two messages on the first, after half a second since the connection; one a
    // frame later; one on a frame the clock has not moved since.
    g_Ticks += 5'000'000;
    ASSERT_TRUE(client->Send(Command("a").Get()));
    ASSERT_TRUE(client->Send(Command("b").Get()));
    ASSERT_TRUE(client->JoinAnswers(kLimit, awaited)) << awaited;
    client->Think();
    g_Ticks += 166'667;
    ASSERT_TRUE(client->Send(Command("c").Get()));
    ASSERT_TRUE(client->JoinAnswers(kLimit, awaited)) << awaited;
    client->Think();
    ASSERT_TRUE(client->Send(Command("d").Get()));
    ASSERT_TRUE(client->JoinAnswers(kLimit, awaited)) << awaited;
    client->Think();
    std::vector<std::string> commands;
    for (const PeerMessage& m : peer.Received())
        if (m.code == "cgsq" && m.strings.count("payload") != 0 &&
            m.strings.at("payload") != VornonClient::kJoinPassthrough)
            commands.push_back(m.strings.at("payload"));
    EXPECT_EQ(commands, (std::vector<std::string>{"frame-clock 5000000", "a", "b",
                                                  "frame-clock 166667", "c", "d"}));
}

TEST_F(JoinAnswersTest, ABackendThatDoesNotAnswerFailsTheJoinWithinItsLimit) {
    // A peer whose game server never answers: the join after the login waits for its own
    // answer.
    {
        // Connected by frames that do not join (the joins hold its events from the first one).
        VornonClient::SetFrameJoins(false);
        EdgePeer peer;
        ASSERT_TRUE(ConnectTo(peer.Port()));
        std::string awaited;
        EXPECT_TRUE(client->JoinAnswers(kLimit, awaited)) << awaited;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        peer.SetGameServer([released](const std::string&, const std::string&) {
            released.wait(); // until the test ends
            return std::optional<std::string>();
        });
        ASSERT_TRUE(client->Send(Login().Get()));
        EXPECT_FALSE(client->JoinAnswers(std::chrono::milliseconds(200), awaited));
        EXPECT_EQ(awaited, "the answers to the requests sent");
        release.set_value();
        TearDown();
    }
    // A listener that takes the connection and never answers the key's request.
    SetUp();
    SilentListener silent;
    client->SetEdgeAddress("127.0.0.1", silent.Port());
    client->SetRedBlackLoginComplete(true);
    client->Connect();
    std::string awaited;
    ASSERT_TRUE(client->JoinAnswers(kLimit, awaited)) << awaited; // the connection is made
    client->Think();                                              // the key is asked for
    EXPECT_FALSE(client->JoinAnswers(std::chrono::milliseconds(200), awaited));
    EXPECT_EQ(awaited, "the handshake's answer");
}

} // namespace Vorn::VornonTests
