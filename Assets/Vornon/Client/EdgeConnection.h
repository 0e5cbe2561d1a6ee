// The connection between the backend client and one edge server: the load-balancer lookup,
// the event queue that carries everything the transport reports to the main thread, the
// connection states and the exception wrapping. RawSocketConnection is the one transport.
#pragma once

#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace Vorn::Vornon {

class WebRequest;

enum class DisconnectReason : std::int32_t {
    ClientInitiated = 0,
    ServerDisconnected = 1,
    NetworkError = 2
};
FERROX_ENUM(DisconnectReason);

enum class ConnectionState : std::int32_t {
    Uninitialized = 0,
    Initialized = 1,
    EdgeDistributorRequest = 2,
    EdgeDistributorResponse = 3,
    ResolvingDNS = 4,
    ResolvedDNS = 5,
    Connecting = 6,
    Connected = 7,
    Disconnecting = 8,
    Disconnected = 9
};
FERROX_ENUM(ConnectionState);

const char* ConnectionStateName(ConnectionState state);

// What a connection reads and writes of its owner (the backend client and the facade's login
// facts). Every member may be called from the transport's threads.
class EdgeConnectionOwner {
public:
    virtual ~EdgeConnectionOwner() = default;
    virtual std::string Host() = 0;
    virtual std::int32_t Port() = 0;
    virtual void SetEdgeAddress(std::string host, std::int32_t port) = 0;
    virtual bool RedBlackLoginComplete() = 0;
    virtual void SetRedBlackLoginComplete(bool value) = 0;
    virtual std::string LoadBalancerUrl() = 0;
    // The facade's player identifier ("" when none is known).
    virtual std::string LookupPlayerId() = 0;
    // The facade's login error and its description.
    virtual void SetLoginError(ErrorType type, std::string description) = 0;
    // The protection the frames use now.
    virtual FrameProtection Protection() = 0;
    // Polls `check` once per frame on the main thread until it returns true.
    virtual void AddConditional(std::function<bool()> check) = 0;
};

class EdgeConnection : public System::Object {
    FERROX_CLASS(EdgeConnection, System::Object)
public:
    using OnConnectDelegate = std::function<void(bool)>;
    using OnMessageDelegate = std::function<void(ferrox::ObjectRef)>;
    using OnDisconnectDelegate = std::function<void(DisconnectReason)>;
    using OnExceptionDelegate = std::function<void(ferrox::Ref<System::Exception>)>;

    struct Event {
        enum class Kind { Connect, Disconnect, Message, Exception };
        Kind kind = Kind::Connect;
        bool success = false;
        DisconnectReason reason = DisconnectReason::ClientInitiated;
        ferrox::ObjectRef message;
        ferrox::Ref<System::Exception> ex;
        // Calls the matching delegate of the connection when it is set.
        void Process(EdgeConnection& connection) const;

        static Event Connected(bool ok) {
            Event e;
            e.kind = Kind::Connect;
            e.success = ok;
            return e;
        }
        static Event Disconnected(DisconnectReason why) {
            Event e;
            e.kind = Kind::Disconnect;
            e.reason = why;
            return e;
        }
        static Event Received(ferrox::ObjectRef received) {
            Event e;
            e.kind = Kind::Message;
            e.message = std::move(received);
            return e;
        }
        static Event Failed(ferrox::Ref<System::Exception> failure) {
            Event e;
            e.kind = Kind::Exception;
            e.ex = std::move(failure);
            return e;
        }
    };

    EdgeConnection() = default;
    ~EdgeConnection() override;

    OnConnectDelegate onConnectDelegate;
    OnMessageDelegate onMessageDelegate;
    OnDisconnectDelegate onDisconnectDelegate;
    OnExceptionDelegate onExceptionDelegate;

    void SetOwner(EdgeConnectionOwner* owner) { m_Owner = owner; }
    ConnectionState State() const { return m_State.load(); }
    std::int32_t protocolVersion() const { return m_ProtocolVersion.load(); }
    void set_protocolVersion(std::int32_t version) { m_ProtocolVersion.store(version); }

    // Asks the load balancer for an edge server, or reuses the known one; the outcome arrives
    // as events. System.InvalidOperationException when the connection was used before.
    void Connect();
    // Completion of the load-balancer request (main thread).
    void OnEdgeLoadBalancerResponse(WebRequest& request);

    virtual bool IsConnected() = 0;
    virtual void Connect(const std::string& host, std::int32_t port) = 0;
    virtual void Disconnect(DisconnectReason reason) = 0;
    virtual void Send(System::Object* message) = 0;
    // Ends the connection for good: closes the socket and joins the transport's threads; no
    // event is queued. Used when the owner replaces or drops the connection.
    virtual void Close() = 0;

    void EnqueueEvent(Event event);
    std::optional<Event> DequeueEvent();
    // A headless run's frames process only the events its join at their start released, so an
    // answer that comes while a frame runs waits for the next one whatever its latency. Set
    // before the connection starts; events queued before then are released.
    void HoldEvents();
    bool HoldsEvents();
    // Held: waits until `ready` returns how many of the queued events from the front (at least
    // `released`, those already released and not yet processed) the next frame may process,
    // then releases them; false when the deadline passes first. Checked whenever one is queued.
    using ReleaseCount =
        std::function<std::optional<std::size_t>(const std::deque<Event>&, std::size_t released)>;
    bool AwaitRelease(const ReleaseCount& ready, std::chrono::steady_clock::time_point deadline);
    // Held: releases every event queued now.
    void ReleaseQueued();
    // The load balancer is still being asked for an edge server (its answer not yet in).
    bool AskingLoadBalancer() const;
    // Processes every queued event (held: every released one) on the calling thread (the main
    // thread). An exception of a delegate leaves wrapped in a VornonException; the rest stays
    // queued.
    void ProcessQueue();
    // Clears the four delegates; with `disposing` also disconnects.
    void Dispose(bool disposing = true);

    std::atomic<std::int32_t> messageSequenceId{1};

protected:
    void SetState(ConnectionState state) { m_State.store(state); }
    EdgeConnectionOwner* Owner() const { return m_Owner; }
    bool Disposed() const { return m_Disposed.load(); }

private:
    EdgeConnectionOwner* m_Owner = nullptr;
    std::atomic<ConnectionState> m_State{ConnectionState::Initialized};
    std::atomic<std::int32_t> m_ProtocolVersion{1};
    std::atomic<bool> m_Disposed{false};
    std::mutex m_QueueLock;
    std::condition_variable m_EventQueued;
    std::deque<Event> m_Queue;
    bool m_Hold = false;
    std::size_t m_Released = 0; // held: the events from the front the frame may process
    ferrox::Ref<WebRequest> m_LoadBalancerRequest;
};

} // namespace Vorn::Vornon
