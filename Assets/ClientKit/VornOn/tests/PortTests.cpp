// The authentication flow and the online port with the real backend facade against the
// loopback edge peer: a login that is already done, a failure followed by a success after one
// wait, two failures, a flow terminated during its login, the port's authentication with its
// event and queue gate, the back-off between failed cycles, and the offline port.
#include "BackendWorld.h"
#include "StandInFacade.h"
#include "TestOperations.h"

#include "ClientKit/VornOn/VornOnAuthentication.h"
#include "Foundation/Logging/Handlers.h"
#include "Foundation/Logging/Logger.h"
#include "Foundation/Logging/Logging.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::ClientKit::VornOn::Tests {
namespace {

int g_Successes = 0;
int g_Failures = 0;

ferrox::Ref<AuthenticationCallback> CountSuccess() {
    return AuthenticationCallback::Static([] { ++g_Successes; });
}
ferrox::Ref<AuthenticationCallback> CountFailure() {
    return AuthenticationCallback::Static([] { ++g_Failures; });
}

class PortTest : public Testing::BackendWorld {
protected:
    void SetUp() override {
        BackendWorld::SetUp();
        g_Successes = g_Failures = 0;
    }
    // A port whose client is set up and pointed at the peer, without an authentication.
    void PreparePort() {
        port = MakePort();
        port->Init();
        Vornon::VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer->Port());
    }
    ferrox::Ref<VornOnAuthenticationFlow> Flow() {
        return VornOnAuthenticationFlow::New(TimerObject(), Obj(port.Get()), CountSuccess(),
                                             CountFailure());
    }
};

TEST_F(PortTest, AlreadyLoggedInSucceedsWithinStart) {
    ASSERT_TRUE(Authenticate());
    auto flow = Flow();
    flow->Start();
    EXPECT_EQ(g_Successes, 1);
    EXPECT_EQ(flow->actionState(), UI::GameActions::ActionState::Finished);
    EXPECT_EQ(flow->AttemptCount(), 1);
    EXPECT_THROW(flow->Start(), ferrox::ScriptException); // an action starts once
}

TEST_F(PortTest, FailureThenSuccessAfterOneTwoSecondWait) {
    PreparePort();
    port->_authenticationOpp->Terminate();            // the port's own flow stays out of this test
    prefs.values["LastLoginType"] = "Carrier pigeon"; // the login cannot start: ERROR
    const int before = LoginCalls();
    auto flow = Flow();
    flow->Start();
    EXPECT_EQ(LoginCalls(), before + 1);
    EXPECT_EQ(flow->AttemptCount(), 1);
    prefs.values.erase("LastLoginType");
    Frame(1.9f);
    EXPECT_EQ(LoginCalls(), before + 1); // still waiting
    Frame(0.1f);
    EXPECT_EQ(LoginCalls(), before + 2);
    ASSERT_TRUE(PumpUntil([] { return g_Successes + g_Failures > 0; }));
    EXPECT_EQ(g_Successes, 1);
    EXPECT_EQ(g_Failures, 0);
    EXPECT_EQ(flow->AttemptCount(), 2);
}

TEST_F(PortTest, TwoFailuresReportOnceAfterTwoWaits) {
    PreparePort();
    port->_authenticationOpp->Terminate();
    prefs.values["LastLoginType"] = "Carrier pigeon";
    auto flow = Flow();
    flow->Start();
    Frame(2.0f); // second attempt, fails at once
    EXPECT_EQ(flow->AttemptCount(), 2);
    Frame(1.9f);
    EXPECT_EQ(g_Failures, 0);
    Frame(0.1f);
    EXPECT_EQ(g_Failures, 1);
    EXPECT_EQ(g_Successes, 0);
    EXPECT_EQ(flow->actionState(), UI::GameActions::ActionState::Finished);
    Frame(10.0f);
    EXPECT_EQ(g_Failures, 1);
}

TEST_F(PortTest, AFlowTerminatedDuringItsLoginReportsNothing) {
    PreparePort();
    port->_authenticationOpp->Terminate();
    auto flow = Flow();
    flow->Start(); // LOGIN_IN_PROGRESS
    flow->Terminate();
    ASSERT_TRUE(PumpUntil(
        [] { return Vornon::VornonImpl::Instance()->loginType != Vornon::LoginType::NONE; }));
    Frame(5.0f);
    EXPECT_EQ(g_Successes + g_Failures, 0);
    EXPECT_EQ(flow->AttemptCount(), 0);
    EXPECT_EQ(flow->actionState(), UI::GameActions::ActionState::Terminated);
}

TEST_F(PortTest, ThePortAuthenticatesAfterADelayAndOpensTheQueueGate) {
    port = MakePort();
    static int s_Authenticated;
    s_Authenticated = 0;
    port->add_onAuthenticated(AuthenticatedHandler::Static([] { ++s_Authenticated; }));
    EXPECT_FALSE(port->Initialized());
    queue = Operations::MainQueue::New(TimerObject(), Obj(port.Get()), false);
    auto op = StepOperation::Make("backend work");
    queue->Enqueue(Obj(op.Get()));
    port->Init();
    Vornon::VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer->Port());
    EXPECT_TRUE(port->Initialized());
    Frame(0.5f);
    EXPECT_EQ(LoginCalls(), 0);   // the one-second delay first
    EXPECT_EQ(op->executions, 0); // held: initialised, not authenticated
    Frame(0.5f);
    EXPECT_EQ(LoginCalls(), 1);
    ASSERT_TRUE(PumpUntil([this] { return port->Authenticated(); }));
    EXPECT_EQ(s_Authenticated, 1);
    Frame();
    EXPECT_EQ(op->executions, 1);
    ferrox::Ref<VornOnPlayerInfo> info = port->PlayerInfo();
    EXPECT_EQ(ferrox::ToUtf8(info->PlayerId.Get()), "player-7");
}

TEST_F(PortTest, FailedCyclesBackOffUpToAMinuteAndASuccessResetsTheDelay) {
    prefs.values["LastLoginType"] = "Carrier pigeon";
    PreparePort();
    EXPECT_FLOAT_EQ(port->CycleDelay(), 1.0f);
    // One cycle: delay, attempt, 2 s, attempt, 2 s. Logins at 1, 3; the next cycle after 2 s.
    std::vector<int> logins;
    for (int second = 1; second <= 40; ++second) {
        Frame(1.0f);
        logins.push_back(LoginCalls());
    }
    auto loginAt = [&](int second) { return logins[second - 1] - logins[second - 2]; };
    EXPECT_EQ(loginAt(3), 1);
    EXPECT_EQ(loginAt(7), 1); // 5 + 2
    EXPECT_EQ(loginAt(9), 1);
    EXPECT_EQ(loginAt(15), 1); // 11 + 4
    EXPECT_EQ(loginAt(17), 1);
    EXPECT_EQ(loginAt(27), 1); // 19 + 8
    EXPECT_EQ(logins[39], 8);  // and 29; the next cycle waits 16 s
    port->_failedCycles = 6;
    EXPECT_FLOAT_EQ(port->CycleDelay(), 60.0f); // 64 s, capped
    port->_failedCycles = 5;
    EXPECT_FLOAT_EQ(port->CycleDelay(), 32.0f);
    // A success ends the back-off.
    prefs.values.erase("LastLoginType");
    ASSERT_TRUE(PumpUntil(
        [this] {
            // Each new cycle starts the client afresh; point it at the peer again.
            Vornon::VornonImpl::Instance()->TestSetEdgeUri("127.0.0.1", peer->Port());
            return port->Authenticated();
        },
        1.0f));
    EXPECT_FLOAT_EQ(port->CycleDelay(), 1.0f);
    EXPECT_FALSE(port->_authenticationOpp);
}

TEST_F(PortTest, ADisconnectClearsTheFlagAndAuthenticatesAgain) {
    static int s_Authenticated;
    s_Authenticated = 0;
    port = MakePort();
    port->add_onAuthenticated(AuthenticatedHandler::Static([] { ++s_Authenticated; }));
    ASSERT_TRUE(Authenticate());
    port->HandleVornonDisconnect(Vornon::DisconnectReason::NetworkError, "gone");
    EXPECT_FALSE(port->Authenticated());
    EXPECT_TRUE(port->_authenticationOpp);
    Frame(0.5f);
    EXPECT_FALSE(port->Authenticated());
    // The facade still holds its login: the next attempt answers ALREADY_LOGGED_IN.
    Frame(0.5f);
    EXPECT_TRUE(port->Authenticated());
    EXPECT_EQ(s_Authenticated, 2);
}

// A disconnect while a cycle is still in its delay ends that cycle and starts a new one with the
// full delay again: no login at the moment the first cycle's delay would have ended.
TEST_F(PortTest, ADisconnectDuringACycleStartsANewOneAfterTheDelay) {
    PreparePort();
    const ferrox::Ref<UI::GameActions::ActionSequence> first = port->_authenticationOpp;
    ASSERT_TRUE(first);
    Frame(0.5f);
    port->HandleVornonDisconnect(Vornon::DisconnectReason::ServerDisconnected, "gone");
    EXPECT_EQ(first->actionState(), UI::GameActions::ActionState::Terminated);
    ASSERT_TRUE(port->_authenticationOpp);
    EXPECT_NE(port->_authenticationOpp.Get(), first.Get());
    Frame(0.5f);
    EXPECT_EQ(LoginCalls(), 0);
    EXPECT_FALSE(port->Authenticated());
    Frame(0.5f);
    EXPECT_EQ(LoginCalls(), 1);
    ASSERT_TRUE(PumpUntil([this] { return port->Authenticated(); }));
    EXPECT_FALSE(port->_authenticationOpp);
}

class RecordingHandler final : public Diagnostics::HandlerBase {
public:
    void Emit(const Diagnostics::LogRecord& record) override {
        lines.push_back(std::to_string(record.Level) + "|" + std::string(record.Name) + "|" +
                        Diagnostics::SimpleFormatter::FormatMessage(record.Format, *record.Args));
    }
    std::vector<std::string> lines;
};

TEST_F(PortTest, BackendExceptionsAreLoggedAndARestartShutsThePreviousClientDown) {
    auto handler = std::make_shared<RecordingHandler>();
    Diagnostics::Logger* logger = Diagnostics::Logging::GetLogger("VornOnPort");
    logger->AddHandler(handler);
    ASSERT_TRUE(Authenticate());
    ferrox::Ref<System::Exception> failure;
    try {
        ferrox::Throw<System::InvalidOperationException>("socket gone");
    } catch (const ferrox::ScriptException& e) {
        failure = ferrox::Ref<System::Exception>(e.Get());
    }
    port->HandleVornonException(failure, "at Receive ()");
    logger->RemoveHandler(handler);
    ASSERT_EQ(handler->lines.size(), 1u);
    EXPECT_EQ(handler->lines[0].rfind("40|VornOnPort|", 0), 0u) << handler->lines[0];
    EXPECT_NE(handler->lines[0].find("socket gone"), std::string::npos) << handler->lines[0];
    EXPECT_NE(handler->lines[0].find("at Receive ()"), std::string::npos) << handler->lines[0];
    // Starting the client again closes the connection of the one before.
    EXPECT_EQ(peer->ClosedByClient(), 0);
    port->Reset();
    EXPECT_FALSE(port->Authenticated());
    ASSERT_TRUE(PumpUntil([this] { return peer->ClosedByClient() == 1; }));
}

// The port takes the facade its factory gives, asked anew on every use: with another factory
// set, the port's initialisation, per-frame Think, login and player record all go to that
// facade and none to the shipped one, which keeps its state and serves again once the factory
// is set back.
TEST_F(PortTest, ThePortUsesTheFacadeTheFactoryGives) {
    Vornon::VornonImpl* shipped = Vornon::VornonImpl::Instance();
    shipped->loginId = "shipped-login";
    const int shippedLogins = LoginCalls();
    auto standIn = ferrox::New<StandInFacade>();
    // A new facade: not logged in, no platform yet, and no server time before a report.
    EXPECT_EQ(standIn->loginType, Vornon::LoginType::NONE);
    EXPECT_EQ(standIn->platform, Vornon::PlatformType::UNKNOWN);
    EXPECT_FALSE(standIn->currentUtc());
    standIn->playerInfo = ferrox::New<Vornon::PlayerInfo>();
    standIn->playerInfo->playerId = ferrox::NewString("stand-in-player");
    const auto factory = std::make_shared<FixedFacadeFactory>(standIn.Get());
    Vornon::Vornon::SetVornonFactory(factory);
    struct Restore {
        ~Restore() { Vornon::Vornon::SetVornonFactory(nullptr); }
    } restore;
    EXPECT_EQ(Vornon::Vornon::GetVornonFactory(), factory);
    EXPECT_EQ(Vornon::Vornon::Instance(), standIn.Get());
    port = MakePort();
    EXPECT_EQ(port->VornOn(), standIn.Get());
    port->Init();
    EXPECT_EQ(standIn->inits, 1);
    EXPECT_EQ(standIn->initGameId, "com.maker.spyagency.ios");
    Frame(1.0f); // the delay before the flow's login
    Frame();
    EXPECT_GE(standIn->thinks, 1);
    EXPECT_EQ(standIn->logins, 1);
    EXPECT_TRUE(port->Authenticated());
    EXPECT_EQ(ferrox::ToUtf8(port->PlayerInfo()->PlayerId.Get()), "stand-in-player");
    EXPECT_EQ(LoginCalls(), shippedLogins);
    Vornon::Vornon::SetVornonFactory(nullptr);
    EXPECT_NE(Vornon::Vornon::GetVornonFactory(), factory);
    EXPECT_EQ(port->VornOn(), shipped);
    EXPECT_EQ(shipped->loginId, "shipped-login");
    EXPECT_EQ(shipped->LoginId(), shipped->loginId);
}

TEST_F(PortTest, TheOfflinePortIsAlwaysReadyAndRefusesTheFacade) {
    auto offline = VornOnPortOffline::New(TimerObject());
    EXPECT_TRUE(offline->Initialized());
    EXPECT_TRUE(offline->Authenticated());
    try {
        offline->VornOn();
        FAIL() << "the facade is not to be used offline";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()),
                  "You should not use VornOn service while emulation");
    }
    EXPECT_EQ(ferrox::ToUtf8(offline->PlayerInfo()->PlayerId.Get()), VornOnPortOffline::kPlayerId);
    offline->Init();
    Frame(1.0f);
    EXPECT_TRUE(offline->Authenticated());
}

} // namespace
} // namespace Vorn::ClientKit::VornOn::Tests
