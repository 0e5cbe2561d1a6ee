// The headless host's join of the backend's answers at a frame boundary (VornonClient.h).
#include "Vornon/Client/VornonClient.h"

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
        return text != nullptr && text->ToUtf8() == kJoinPassthrough;
    }
    return false;
}

bool VornonClient::JoinAnswers(std::chrono::milliseconds limit, std::string& awaited) {
    if (!m_Connection)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    EdgeConnection& connection = *m_Connection;
    const ConnectionState state = connection.State();
    if (!m_ConnectReported) {
        if (m_State != ClientState::Connecting)
            return true;
        if (state == ConnectionState::EdgeDistributorRequest) {
            // The web request's end is polled (its completion then runs on the next frame).
            while (connection.AskingLoadBalancer()) {
                if (std::chrono::steady_clock::now() > deadline) {
                    awaited = "the load balancer's answer";
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        }
        // The connecting thread reports the connection made or failed.
        if (!connection.AwaitQueued([](const Events& events) { return !events.empty(); },
                                    deadline)) {
            awaited = "the connection to " + host() + ":" + std::to_string(port());
            return false;
        }
        return true;
    }
    if (state != ConnectionState::Connected)
        return true;
    if (m_SentSinceJoin == 0)
        return true;
    m_SentSinceJoin = 0;
    if (m_Handshaking) {
        if (!connection.AwaitQueued([](const Events& events) { return !events.empty(); },
                                    deadline)) {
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
        return true; // nothing to wait for: the failure is reported as any send's is
    }
    const bool answered = connection.AwaitQueued(
        [&passthrough](const Events& events) {
            for (const EdgeConnection::Event& event : events) {
                if (Ended(event))
                    return true;
                const auto* answer =
                    event.kind == EdgeConnection::Event::Kind::Message
                        ? dynamic_cast<CustomGameServerMessageResponse*>(event.message.Get())
                        : nullptr;
                if (answer && answer->passthrough && answer->passthrough->ToUtf8() == passthrough)
                    return true;
            }
            return false;
        },
        deadline);
    if (!answered)
        awaited = "the answers to the requests sent";
    return answered;
}

} // namespace Vorn::Vornon
