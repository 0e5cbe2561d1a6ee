// The headless host's join of the backend's answers at a frame boundary (VornonClient.h).
#include "Vornon/Client/MonotonicClock.h"
#include "Vornon/Client/VornonClient.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>

namespace Vorn::Vornon {

namespace {

using Events = std::deque<EdgeConnection::Event>;

bool Ended(const EdgeConnection::Event& event) {
    return event.kind == EdgeConnection::Event::Kind::Disconnect ||
           (event.kind == EdgeConnection::Event::Kind::Connect && !event.success);
}

} // namespace

bool VornonClient::IsJoinAnswer(System::Object* message) {
    if (message == nullptr)
        return false;
    const ferrox::Class* cls = message->GetClass();
    if (cls == ferrox::ClassOf<CustomGameServerMessageResponse>()) {
        const auto* answer = static_cast<CustomGameServerMessageResponse*>(message);
        return answer->passthrough && answer->passthrough->ToUtf8().rfind(kJoinPassthrough, 0) == 0;
    }
    // A backend that echoes unknown commands pushes the payload once more.
    if (cls == ferrox::ClassOf<CustomGameServerNotification>()) {
        const auto* push = static_cast<CustomGameServerNotification*>(message);
        const auto* text = dynamic_cast<System::String*>(push->payload.Get());
        if (text == nullptr)
            return false;
        const std::string pushed = text->ToUtf8();
        return pushed == kJoinPassthrough ||
               pushed.rfind(std::string(kFrameClockPayload) + " ", 0) == 0;
    }
    return false;
}

namespace {
std::atomic<bool> g_FrameJoins{false};
}

void VornonClient::SetFrameJoins(bool on) {
    g_FrameJoins.store(on);
}

bool VornonClient::FrameJoins() {
    return g_FrameJoins.load();
}

void VornonClient::ReportFrameClock() {
    if (!FrameJoins() || m_State != ClientState::Authorized)
        return;
    const std::int64_t now = MonotonicTicks();
    if (now == m_ClockReported)
        return;
    auto request = ferrox::New<CustomGameServerMessageRequest>();
    const std::string text =
        std::string(kFrameClockPayload) + " " + std::to_string(now - m_ClockReported);
    request->payload = ferrox::ObjectRef(ferrox::NewString(text).Get());
    request->passthrough = ferrox::NewString(std::string(kJoinPassthrough) + "-clock");
    m_ClockReported = now;
    m_Connection->Send(request.Get());
    ++m_SentSinceJoin;
}

bool VornonClient::JoinAnswers(std::chrono::milliseconds limit, std::string& awaited) {
    if (!m_Connection)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    EdgeConnection& connection = *m_Connection;
    // A connection made before joins were asked for: from here on.
    connection.HoldEvents();
    // Waits for any event the frames before have not been given yet, then gives the next frame
    // all there are then.
    const auto anyNew = [&connection, deadline] {
        return connection.AwaitRelease(
            [](const Events& events, std::size_t released) -> std::optional<std::size_t> {
                if (events.size() > released)
                    return events.size();
                return std::nullopt;
            },
            deadline);
    };
    const ConnectionState state = connection.State();
    if (!m_ConnectReported) {
        if (m_State != ClientState::Connecting) {
            connection.ReleaseQueued();
            return true;
        }
        if (state == ConnectionState::EdgeDistributorRequest) {
            // The web request's end is polled (its completion then runs on the next frame).
            while (connection.AskingLoadBalancer()) {
                if (std::chrono::steady_clock::now() > deadline) {
                    awaited = "the load balancer's answer";
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            connection.ReleaseQueued();
            return true;
        }
        // The connecting thread reports the connection made or failed: nothing else comes
        // before the client answers that.
        if (!anyNew()) {
            awaited = "the connection to " + host() + ":" + std::to_string(port());
            return false;
        }
        return true;
    }
    if (state != ConnectionState::Connected || m_SentSinceJoin == 0) {
        // Nothing asked for: what the backend pushed of its own accord is the next frame's.
        connection.ReleaseQueued();
        return true;
    }
    m_SentSinceJoin = 0;
    if (m_Handshaking) {
        // The handshake's one answer (or the connection's end) is all that comes.
        if (!anyNew()) {
            awaited = "the handshake's answer";
            return false;
        }
        return true;
    }
    // A game-server command: a backend whose game server runs apart from its connections
    // answers it after the commands before it too, and has written what it reports of them.
    auto request = ferrox::New<CustomGameServerMessageRequest>();
    request->payload = ferrox::ObjectRef(ferrox::NewString(kJoinPassthrough).Get());
    // Numbered: an answer to an earlier join still queued is not this one's.
    const std::string passthrough = kJoinPassthrough + ("-" + std::to_string(++m_Joins));
    request->passthrough = ferrox::NewString(passthrough);
    try {
        connection.Send(request.Get());
    } catch (const ferrox::ScriptException& e) {
        Report(e);
        connection.ReleaseQueued();
        return true; // nothing to wait for: the failure is reported as any send's is
    }
    // The next frame gets the events up to the join's answer (or the connection's end): what
    // came after it waits for the next join, however soon it came.
    const bool answered = connection.AwaitRelease(
        [&passthrough](const Events& events, std::size_t released) -> std::optional<std::size_t> {
            for (std::size_t i = released; i < events.size(); ++i) {
                const EdgeConnection::Event& event = events[i];
                if (Ended(event))
                    return i + 1;
                const auto* answer =
                    event.kind == EdgeConnection::Event::Kind::Message
                        ? dynamic_cast<CustomGameServerMessageResponse*>(event.message.Get())
                        : nullptr;
                if (answer && answer->passthrough && answer->passthrough->ToUtf8() == passthrough)
                    return i + 1;
            }
            return std::nullopt;
        },
        deadline);
    if (!answered)
        awaited = "the answers to the requests sent";
    return answered;
}

} // namespace Vorn::Vornon
