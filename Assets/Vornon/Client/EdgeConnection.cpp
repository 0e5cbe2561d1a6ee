/*
 * Runs one connection's way to an edge server and the event queue that reports its outcome.
 * Connect() either goes straight to a known address or asks the load balancer, whose answer
 * supplies the address for the transport's own Connect(host, port). Outcomes are not handed to the
 * delegates directly: they are queued under a mutex, and ProcessQueue later takes them out in
 * order and calls the matching delegate. Once HoldEvents has been called, a released count also
 * limits how far into the queue processing may go.
 */
#include "Vornon/Client/EdgeConnection.h"

#include "Vornon/Client/JsonText.h"
#include "Vornon/Client/WebRequest.h"
#include "Vornon/Protocol/VornonLog.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

namespace Vorn::Vornon {

namespace {

void Debug(const std::string& text) {
    VornonLog(text, LogLevel::LOG_LEVEL_DEBUG);
}
void Error(const std::string& text) {
    VornonLog(text, LogLevel::LOG_LEVEL_ERROR);
}

template <class E> E ParseEnumName(const std::string& text) {
    return static_cast<E>(ferrox::corlib::EnumParse(ferrox::ClassOf<E>(), text, false));
}

} // namespace

// The table follows the order of the enum values, so a state added to the enum needs its name at
// the same position. A value outside the table, a negative one included since the cast makes it
// huge, gives "?".
const char* ConnectionStateName(ConnectionState state) {
    static const char* names[] = {"Uninitialized",
                                  "Initialized",
                                  "EdgeDistributorRequest",
                                  "EdgeDistributorResponse",
                                  "ResolvingDNS",
                                  "ResolvedDNS",
                                  "Connecting",
                                  "Connected",
                                  "Disconnecting",
                                  "Disconnected"};
    const auto index = static_cast<std::size_t>(state);
    return index < std::size(names) ? names[index] : "?";
}

EdgeConnection::~EdgeConnection() = default;

void EdgeConnection::Event::Process(EdgeConnection& connection) const {
    switch (kind) {
    case Kind::Connect:
        if (connection.onConnectDelegate)
            connection.onConnectDelegate(success);
        break;
    case Kind::Disconnect:
        if (connection.onDisconnectDelegate)
            connection.onDisconnectDelegate(reason);
        // Set after the delegate has returned, so a disconnect handler still reads the earlier
        // state. It is also set when no delegate is present.
        connection.SetState(ConnectionState::Disconnected);
        break;
    case Kind::Message:
        if (connection.onMessageDelegate)
            connection.onMessageDelegate(message);
        break;
    case Kind::Exception:
        if (connection.onExceptionDelegate)
            connection.onExceptionDelegate(ex);
        break;
    }
}

void EdgeConnection::Connect() {
    if (State() != ConnectionState::Initialized)
        ferrox::Throw<System::InvalidOperationException>("connection has already been used");
    EdgeConnectionOwner* owner = Owner();
    const std::string host = owner->Host();
    const std::int32_t port = owner->Port();
    // An address counts as known when either part is set, and it is used only after the login is
    // complete. With host "" and port -1 the load balancer is asked even when the login is
    // complete.
    if ((!host.empty() || port != -1) && owner->RedBlackLoginComplete()) {
        Debug("[EdgeConnection] Beginning Connect() using pre-existing host/port: " + host + ":" +
              std::to_string(port));
        Connect(host, port);
        return;
    }
    const std::string url = owner->LoadBalancerUrl();
    Debug("[EdgeConnection] Beginning Load Balancer Request to determine which Edge we should "
          "connnect to, hitting distributor at: " +
          url);
    SetState(ConnectionState::EdgeDistributorRequest);
    WebRequest::Headers headers;
    const std::string playerId = owner->LookupPlayerId();
    if (!playerId.empty()) {
        owner->SetRedBlackLoginComplete(true);
        // The identifier itself is not logged.
        Debug("[EdgeConnection] Setting Header \"playerId\"");
        headers.emplace_back(Constants::PlayerIdHeaderName, playerId);
    }
    m_LoadBalancerRequest = WebRequest::Start("get", url, std::move(headers));
    // The request is held by this connection, so its callback refers to the connection weakly:
    // a connection dropped while the load balancer is asked goes, and nothing is reported.
    ferrox::WeakRef<EdgeConnection> self(this);
    // The owner is captured as a plain pointer, so it must outlive this request's use of it.
    m_LoadBalancerRequest->set_onWebRequestComplete(
        [self](WebRequest& request) {
            // Lock gives a strong reference, which keeps the connection alive until the response
            // has been handled.
            if (ferrox::Ref<EdgeConnection> connection = self.Lock())
                connection->OnEdgeLoadBalancerResponse(request);
        },
        [owner](std::function<bool()> check) { owner->AddConditional(std::move(check)); });
}

void EdgeConnection::OnEdgeLoadBalancerResponse(WebRequest& request) {
    EdgeConnectionOwner* owner = Owner();
    // Shared by a reply without text, one that cannot be decoded and one that is not a JSON
    // object. The login error is stored before the event is queued, so the connect delegate can
    // already rely on it when it receives false.
    auto emptyReply = [&] {
        Error("[EdgeConnection] Empty Response from EdgeLoadBalancer");
        owner->SetLoginError(ErrorType::EMPTY_EDGELB_RESPONSE,
                             "Empty response from EdgeLB; Check for a valid gameId");
        EnqueueEvent(Event::Connected(false));
    };
    const std::optional<std::string> text = request.text();
    if (!text) {
        emptyReply();
        return;
    }
    Debug("[EdgeConnection] Decoding EdgeLoadBalancerResponse");
    const std::optional<JsonValue> decoded = JSON::Decode(*text);
    // Points into decoded, which therefore has to stay in scope as long as object and the member
    // lookups are used.
    const JsonObject* object = decoded ? decoded->AsObject() : nullptr;
    if (!decoded)
        Error("[EdgeConnection] Error Decoding EdgeLoadBalancerResponse");
    if (!object) {
        emptyReply();
        return;
    }
    auto member = [&](const char* key) -> const JsonValue* {
        auto it = object->find(key);
        return it == object->end() ? nullptr : &it->second;
    };
    // Reads the three fields again for the log only. A missing one appears as empty text, so this
    // works whichever check failed.
    auto unusableReply = [&](const std::string& why) {
        auto text3 = [&](const char* key) {
            const JsonValue* v = member(key);
            return v ? v->Text() : std::string();
        };
        Error("[EdgeConnection] Error converting status: " + text3("status") + "|host: " +
              text3("host") + "|port: " + text3("port") + " to variables. Exception = " + why);
        owner->SetLoginError(ErrorType::UNKNOWN_EDGELB_RESPONSE,
                             "Unable to get a valid edge server to connect to");
        EnqueueEvent(Event::Connected(false));
    };
    std::string host;
    std::int32_t port = -1;
    try {
        const JsonValue* status = member("status");
        if (!status || !status->AsString())
            throw std::invalid_argument("the status is missing or not a text");
        // A well-formed refusal is not an unusable reply: the type and description sent by the
        // server become the login error. If either is missing, the throw leads to the general
        // UNKNOWN_EDGELB_RESPONSE instead.
        if (ParseEnumName<VornonResponseStatus>(*status->AsString()) !=
            VornonResponseStatus::SUCCESS) {
            const JsonValue* errorType = member("errorType");
            const JsonValue* description = member("description");
            if (!errorType || !errorType->AsString())
                throw std::invalid_argument("the errorType is missing or not a text");
            if (!description || !description->AsString())
                throw std::invalid_argument("the description is missing or not a text");
            const ErrorType type = ParseEnumName<ErrorType>(*errorType->AsString());
            const std::string text2 = *description->AsString();
            owner->SetLoginError(type, text2);
            Error("[EdgeConnection] Failure response from EdgeLB. errorType: " +
                  ferrox::corlib::EnumName(type) + "| description: " + text2);
            EnqueueEvent(Event::Connected(false));
            return;
        }
        const JsonValue* hostValue = member("host");
        const JsonValue* portValue = member("port");
        if (!hostValue || !hostValue->AsString() || !portValue || !portValue->AsNumber())
            throw std::invalid_argument("the host or the port is missing or of the wrong kind");
        const double rounded = std::nearbyint(*portValue->AsNumber());
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // rejected too. It has to come before the cast, which is undefined for a double outside
        // the target range.
        if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
              rounded <= std::numeric_limits<std::int32_t>::max()))
            throw std::overflow_error("the port is out of range");
        host = *hostValue->AsString();
        port = static_cast<std::int32_t>(rounded);
        owner->SetEdgeAddress(host, port);
    } catch (const ferrox::ScriptException& e) {
        unusableReply(ferrox::ExceptionMessage(e.Get()));
        return;
    } catch (const std::exception& e) {
        unusableReply(e.what());
        return;
    }
    Debug("[EdgeConnection] Successfully retrieved host: " + host +
          " and port: " + std::to_string(port) + " from EdgeLB. Connecting...");
    // Outside the try block, so an exception from the transport's Connect is not reported as a bad
    // load-balancer reply.
    SetState(ConnectionState::EdgeDistributorResponse);
    Connect(host, port);
}

void EdgeConnection::EnqueueEvent(Event event) {
    {
        std::lock_guard guard(m_QueueLock);
        m_Queue.push_back(std::move(event));
    }
    // Notified after the lock is released, so a woken AwaitRelease need not wait for this thread
    // to let go of it.
    m_EventQueued.notify_all();
}

bool EdgeConnection::AskingLoadBalancer() const {
    // The state alone is not enough: a failed reply leaves it at EdgeDistributorRequest, and then
    // isDone tells that the asking is over.
    return State() == ConnectionState::EdgeDistributorRequest && m_LoadBalancerRequest &&
           !m_LoadBalancerRequest->isDone();
}

void EdgeConnection::HoldEvents() {
    std::lock_guard guard(m_QueueLock);
    // Only the first call releases what is queued. A repeated call would otherwise let through
    // events that arrived during the hold.
    if (!m_Hold)
        m_Released = m_Queue.size();
    m_Hold = true;
}

bool EdgeConnection::HoldsEvents() {
    std::lock_guard guard(m_QueueLock);
    return m_Hold;
}

bool EdgeConnection::AwaitRelease(const ReleaseCount& ready,
                                  std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_QueueLock);
    std::optional<std::size_t> count;
    // The predicate runs with m_QueueLock held, so ready must not call back into the queue
    // methods, which lock the same non-recursive mutex.
    if (!m_EventQueued.wait_until(lock, deadline, [&] {
            count = ready(m_Queue, m_Released);
            return count.has_value();
        }))
        return false;
    // Released events are never taken back and the count never exceeds the queue. With 2 released
    // and 5 queued, a count of 1 becomes 2, 4 stays 4 and 9 becomes 5.
    m_Released = std::clamp(*count, m_Released, m_Queue.size());
    return true;
}

void EdgeConnection::ReleaseQueued() {
    std::lock_guard guard(m_QueueLock);
    m_Released = m_Queue.size();
}

std::optional<EdgeConnection::Event> EdgeConnection::DequeueEvent() {
    std::lock_guard guard(m_QueueLock);
    // While held, a queue with nothing released looks empty to the caller. With 3 events queued
    // and 2 released, two calls return events and the third returns nullopt.
    if (m_Queue.empty() || (m_Hold && m_Released == 0))
        return std::nullopt;
    if (m_Hold)
        --m_Released;
    Event event = std::move(m_Queue.front());
    m_Queue.pop_front();
    return event;
}

void EdgeConnection::ProcessQueue() {
    // A delegate may drop the last outside reference to this connection, so one is kept here until
    // the loop ends.
    ferrox::Ref<EdgeConnection> keep(this);
    // The queue lock is free while an event is processed, so delegates may enqueue. Without a hold
    // such new events are handled in this same loop; with one they wait for a later release.
    while (std::optional<Event> event = DequeueEvent()) {
        try {
            event->Process(*this);
        } catch (const ferrox::ScriptException& e) {
            // The failing event has already left the queue, so it is not tried again on the next
            // call.
            ThrowExceptionWithDetails(ferrox::Ref<System::Exception>(e.Get()), "");
        }
    }
}

void EdgeConnection::Dispose(bool disposing) {
    if (m_Disposed.load())
        return;
    // Disconnect comes before the delegates are cleared and before the disposed flag is set, so
    // the transport still sees a live connection. A Disconnect event processed afterwards finds no
    // delegate but still sets the state.
    if (disposing)
        Disconnect(DisconnectReason::ClientInitiated);
    onConnectDelegate = nullptr;
    onMessageDelegate = nullptr;
    onDisconnectDelegate = nullptr;
    onExceptionDelegate = nullptr;
    m_Disposed.store(true);
}

FERROX_DESCRIBE(EdgeConnection) {
    builder.AddFlags(ferrox::kClassAbstract);
}

} // namespace Vorn::Vornon
