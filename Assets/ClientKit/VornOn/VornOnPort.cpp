/*
 * Keeps the player's session with the backend client alive, with a second port that stands in
 * during offline emulation. Init and Reset start the client and then run a delayed authentication
 * sequence; success raises onAuthenticated, failure restarts the client and tries again after a
 * longer delay, and a disconnect authenticates again on the client already started. The
 * AUTHENTICATED flag, the failure count and the one running sequence are the shared state, and
 * Authenticate replaces that sequence whenever it is called. A timer subscription made at creation
 * drives the client through Update.
 */
#include "ClientKit/VornOn/VornOnPort.h"

#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/VornOnAuthentication.h"
#include "ClientKit/VornOn/VornOnSupport.h"
#include "Foundation/Logging/LoggerSingleton.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>

namespace Vorn::ClientKit::VornOn {

using Support::TimerOf;
using UI::GameActions::ActionDelaySec;
using UI::GameActions::ActionSequence;

class VornOnPort::Logger : public Diagnostics::LoggerSingleton<VornOnPort::Logger> {
public:
    static constexpr std::string_view kClassName = "VornOnPort";
    Logger() { SetLoggerName("VornOnPort"); }
};

class VornOnPortOffline::Logger : public Diagnostics::LoggerSingleton<VornOnPortOffline::Logger> {
public:
    static constexpr std::string_view kClassName = "VornOnPortOffline";
    Logger() { SetLoggerName("VornOnPortOffline"); }
};

namespace {

// Turns a missing text into an empty one, since the client start takes plain strings.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}

} // namespace

IVornOnPort& AsPort(System::Object* port) {
    auto* found = dynamic_cast<IVornOnPort*>(port);
    // A missing port and an object of another type both fail the cast, so they are told apart here
    // to raise different exceptions.
    if (!found) {
        if (!port)
            ferrox::Throw<System::NullReferenceException>("");
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    }
    return *found;
}

FERROX_DESCRIBE(IVornOnPort) {}

FERROX_DESCRIBE(VornOnPlayerInfo){VORN_VORNONPLAYERINFO_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<VornOnPlayerInfo> VornOnPlayerInfo::New(ferrox::StringRef id, ferrox::StringRef nick) {
    ferrox::Ref<VornOnPlayerInfo> info = ferrox::New<VornOnPlayerInfo>();
    info->PlayerId = std::move(id);
    info->PlayerNick = std::move(nick);
    return info;
}

FERROX_DESCRIBE(VornOnEnvironment) {
    VORN_VORNONENVIRONMENT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&VornOnEnvironment::Ctor>();
}

// Gives each text a value, so an environment whose provider sets only some of them still has no
// missing field.
void VornOnEnvironment::Ctor() {
    GameId = ferrox::NewString("none");
    MainCgsId = ferrox::NewString("none");
    EdgeUri = ferrox::NewString("none");
    StoreId = ferrox::NewString("APP_STORE");
}

ferrox::Ref<VornOnEnvironment> VornOnEnvironment::New() {
    ferrox::Ref<VornOnEnvironment> environment = ferrox::New<VornOnEnvironment>();
    environment->Ctor();
    return environment;
}

// VornOnPort

FERROX_DESCRIBE(VornOnPort) {
    builder.AddInterface(ferrox::ClassOf<IVornOnPort>());
    VORN_VORNONPORT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
}

// The last argument is accepted and ignored. No connection starts here, but Update is subscribed
// at once, so the client's Think can be called before Init.
ferrox::Ref<VornOnPort> VornOnPort::New(ferrox::Ref<EnvironmentProvider> credentials,
                                        ferrox::Ref<System::Object> timer,
                                        ferrox::Ref<System::Object>) {
    ferrox::Ref<VornOnPort> port = ferrox::New<VornOnPort>();
    port->_state = VornOnPortFlags::New();
    port->onAuthenticated = AuthenticatedHandler::Static([] {});
    port->_credentials = std::move(credentials);
    port->_timer = std::move(timer);
    port->_update = PortUpdateHandler::Create<&VornOnPort::Update>(port);
    TimerOf(port->_timer.Get()).add_OnUpdate(port->_update);
    return port;
}

void VornOnPort::add_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) {
    onAuthenticated = ferrox::corlib::Combine(onAuthenticated, value);
}
void VornOnPort::remove_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) {
    onAuthenticated = ferrox::corlib::Remove(onAuthenticated, value);
}

Vornon::Vornon* VornOnPort::VornOn() {
    return Vornon::Vornon::Instance();
}

ferrox::Ref<VornOnPlayerInfo> VornOnPort::PlayerInfo() {
    const ferrox::Ref<Vornon::PlayerInfo>& info = VornOn()->playerInfo;
    // Without player data from the client the caller still gets an object, with both texts
    // missing, so it must test the fields and not the result.
    if (!info)
        return VornOnPlayerInfo::New({}, {});
    return VornOnPlayerInfo::New(info->playerId, info->nickName);
}

bool VornOnPort::Authenticated() {
    return _state->Has(VornOnPortState::AUTHENTICATED);
}

void VornOnPort::Init() {
    InitializeVornOn();
    Authenticate();
}

// Takes the same steps as Init; the difference comes from _inited, which makes InitializeVornOn
// shut down the earlier connection first.
void VornOnPort::Reset() {
    InitializeVornOn();
    Authenticate();
}

void VornOnPort::Update() {
    VornOn()->Think();
}

// The delay doubles with each failure in a row: one failure gives twice the first delay, three
// give eight times, up to kMaxCycleDelaySec. The exponent stops at 16, a factor of 65536, so a
// long series of failures cannot overflow the power.
float VornOnPort::CycleDelay() const {
    if (_failedCycles <= 0)
        return kFirstCycleDelaySec;
    const float grown =
        kFirstCycleDelaySec * std::pow(2.0f, static_cast<float>(std::min(_failedCycles, 16)));
    return std::min(grown, kMaxCycleDelaySec);
}

void VornOnPort::InitializeVornOn() {
    Vornon::Vornon* facade = VornOn();
    // Never two clients at once: the connection of the one started before is shut down first
    // (the internal form of the shipped facade, which does not report back as a disconnect of
    // the player).
    if (auto* shipped = dynamic_cast<Vornon::VornonImpl*>(facade); shipped && _inited)
        shipped->DisconnectInternal([] {});
    // The provider is asked again at each start, so a changed environment takes effect at the next
    // Reset or failed cycle. Each of the three values comes from its own call.
    const ferrox::Ref<VornOnEnvironment> forGame = _credentials->Invoke();
    const std::string gameId = Utf8(forGame->GameId);
    const std::string edgeUri = Utf8(_credentials->Invoke()->EdgeUri);
    const std::string storeId = Utf8(_credentials->Invoke()->StoreId);
    // The callbacks hold the port weakly: the client is a shared instance that may outlive it, and
    // a call arriving after the port is gone does nothing.
    ferrox::WeakRef<VornOnPort> self(this);
    facade->InitVornon(
        gameId, nullptr,
        [self](std::string text, Vornon::LogLevel level, std::int32_t systemId) {
            if (auto port = self.Lock())
                port->HandleVornonLogMessage(text, level, systemId);
        },
        [self](Vornon::DisconnectReason reason, std::string description) {
            if (auto port = self.Lock())
                port->HandleVornonDisconnect(reason, description);
        },
        [self](ferrox::Ref<System::Exception> ex, std::string frames) {
            if (auto port = self.Lock())
                port->HandleVornonException(ex, frames);
        },
        edgeUri, storeId.c_str(), true, true);
    // Set last, so if the first start throws, the next Authenticate starts the client again.
    _inited = true;
}

// May be called at any time, also during a running attempt: the flag is cleared and the old
// sequence stopped before a new one starts, so two attempts do not run side by side.
void VornOnPort::Authenticate() {
    if (!_inited)
        InitializeVornOn();
    _state->Reset(VornOnPortState::AUTHENTICATED);
    if (ferrox::Ref<ActionSequence> running = std::exchange(_authenticationOpp, {}))
        running->Terminate();
    ferrox::Ref<VornOnPort> self(this);
    ferrox::Ref<ActionSequence> sequence = ActionSequence::New(
        {ActionDelaySec::New(_timer, CycleDelay()),
         VornOnAuthenticationFlow::New(
             _timer, self,
             AuthenticationCallback::Create<&VornOnPort::OnAuthenticationSuccess>(self),
             AuthenticationCallback::Create<&VornOnPort::OnAuthenticationFailed>(self))});
    _authenticationOpp = sequence;
    sequence->Start();
}

// The flag is set before the handlers run, so they already see Authenticated() as true. They run
// after every successful authentication, including one after a disconnect, so subscribers must
// expect repeated calls.
void VornOnPort::OnAuthenticationSuccess() {
    ferrox::Ref<VornOnPort> keep(this);
    _state->Set(VornOnPortState::AUTHENTICATED);
    _authenticationOpp = {};
    _failedCycles = 0;
    if (ferrox::Ref<AuthenticatedHandler> handlers = onAuthenticated)
        handlers->Invoke();
}

void VornOnPort::OnAuthenticationFailed() {
    ferrox::Ref<VornOnPort> keep(this);
    _state->Reset(VornOnPortState::AUTHENTICATED);
    // Forgotten before Authenticate runs, which would otherwise terminate the very sequence whose
    // callback is executing.
    _authenticationOpp = {};
    // Counted before the warning, so the delay in the log is the one Authenticate will use; after
    // the first failure that is twice kFirstCycleDelaySec, unless the maximum is lower.
    ++_failedCycles;
    VORN_LOG_WARN(Logger, "Authentication failed; the next try in {0} s", CycleDelay());
    InitializeVornOn();
    Authenticate();
}

// The client's own log lines are dropped.
void VornOnPort::HandleVornonLogMessage(const std::string&, Vornon::LogLevel, std::int32_t) {}

void VornOnPort::HandleVornonDisconnect(Vornon::DisconnectReason, const std::string&) {
    // A lost connection is not a failed attempt, so the next try waits only the first delay. The
    // client is not started again here; that happens only if this authentication fails.
    _failedCycles = 0;
    Authenticate();
}

// Only logs: the session state stays as it is and no new authentication starts. A missing
// exception is written as "(none)".
void VornOnPort::HandleVornonException(const ferrox::Ref<System::Exception>& ex,
                                       const std::string& stackFrames) {
    Logger::Instance()->Error("The backend client reported an exception: {0}\nStack: {1}",
                              ex ? ferrox::ExceptionMessage(ex.Get()) : std::string("(none)"),
                              stackFrames);
}

// VornOnPortOffline

FERROX_DESCRIBE(VornOnPortOffline) {
    builder.AddInterface(ferrox::ClassOf<IVornOnPort>());
    VORN_VORNONPORTOFFLINE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
}

ferrox::Ref<VornOnPortOffline> VornOnPortOffline::New(ferrox::Ref<System::Object> timer) {
    ferrox::Ref<VornOnPortOffline> port = ferrox::New<VornOnPortOffline>();
    port->_timer = std::move(timer);
    port->_update = PortUpdateHandler::Create<&VornOnPortOffline::Update>(port);
    TimerOf(port->_timer.Get()).add_OnUpdate(port->_update);
    return port;
}

void VornOnPortOffline::add_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) {
    onAuthenticated = ferrox::corlib::Combine(onAuthenticated, value);
}
void VornOnPortOffline::remove_onAuthenticated(ferrox::Ref<AuthenticatedHandler> value) {
    onAuthenticated = ferrox::corlib::Remove(onAuthenticated, value);
}

// There is no client behind this port, so code that may run in emulation must not ask for it.
Vornon::Vornon* VornOnPortOffline::VornOn() {
    ferrox::corlib::ThrowInvalidOperation("You should not use VornOn service while emulation");
}

// Returns the same fixed identity in a new object on each call, so a caller that changes its copy
// does not affect others.
ferrox::Ref<VornOnPlayerInfo> VornOnPortOffline::PlayerInfo() {
    return VornOnPlayerInfo::New(ferrox::NewString(kPlayerId), ferrox::NewString(kPlayerNick));
}

} // namespace Vorn::ClientKit::VornOn
