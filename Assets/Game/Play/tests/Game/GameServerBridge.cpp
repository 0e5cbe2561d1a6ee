/*
 * Moves game-server requests from the peer's thread to the main thread and turns order commands
 * into runs on a player's order host. The peer's callback queues a request and blocks; Serve,
 * called on the main thread, takes requests out one by one, asks the Answer function and wakes the
 * waiting side. One mutex guards the queue, the closed flag and the results.
 * OrderGameServer::Answer has the signature such a function needs: it decodes the payload, cuts
 * out the order's text, runs it and records the outcome.
 */
#include "GameServerBridge.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "OrderCommands.h"
#include "ferrox/runtime/Exception.h"

#include <chrono>

namespace Vorn::Tarnwick::Game::Play::Tests {

// What the peer's thread and the main thread share; the peer keeps it alive while it waits.
struct GameServerBridge::Shared {
    // Held by shared pointer on both sides, so it stays valid for Serve even when the peer has
    // stopped waiting.
    struct Request {
        std::string playerId, payload;
        std::optional<std::string> answer;
        // Separate from `answer`, because an empty answer is also a finished one.
        bool done = false;
    };
    std::mutex lock;
    std::condition_variable answered;
    std::deque<std::shared_ptr<Request>> waiting;
    // Set once, by the destructor; a callback that arrives later returns at once without queueing.
    bool closed = false;
};

GameServerBridge::GameServerBridge(VornonTests::EdgePeer& peer, Answer answer)
    : m_Peer(peer), m_Answer(std::move(answer)), m_Shared(std::make_shared<Shared>()) {
    // The callback captures this copy instead of the bridge, so a call still waiting while the
    // bridge is destroyed keeps its lock and queue alive.
    std::shared_ptr<Shared> shared = m_Shared;
    m_Peer.SetGameServer([shared](const std::string& playerId, const std::string& payload) {
        auto request = std::make_shared<Shared::Request>();
        request->playerId = playerId;
        request->payload = payload;
        std::unique_lock guard(shared->lock);
        if (shared->closed)
            return std::optional<std::string>();
        // Nothing signals the main thread here; it finds the request at its next Serve.
        shared->waiting.push_back(request);
        // A main thread that stops pumping leaves the request to the echo after 10 s rather
        // than hanging the peer.
        shared->answered.wait_for(guard, std::chrono::seconds(10),
                                  [&] { return request->done || shared->closed; });
        // The wait also ends on timeout or closing, so `done` decides. A request given up on stays
        // queued, and a later Serve still answers it, though nobody reads the result.
        return request->done ? request->answer : std::optional<std::string>();
    });
}

// Detaches the callback first, then releases the calls already waiting, which return without an
// answer. The peer is held by reference and must outlive the bridge.
GameServerBridge::~GameServerBridge() {
    m_Peer.SetGameServer(nullptr);
    std::lock_guard guard(m_Shared->lock);
    m_Shared->closed = true;
    m_Shared->waiting.clear();
    m_Shared->answered.notify_all();
}

// Runs until the queue is empty, so a request that arrives while an earlier one is being answered
// is served in the same call.
int GameServerBridge::Serve() {
    int served = 0;
    for (;;) {
        std::shared_ptr<Shared::Request> request;
        {
            std::lock_guard guard(m_Shared->lock);
            if (m_Shared->waiting.empty())
                return served;
            request = m_Shared->waiting.front();
            m_Shared->waiting.pop_front();
        }
        // Called without the lock, so the peer can queue further requests or time out during a
        // long order run.
        std::optional<std::string> answer = m_Answer(request->playerId, request->payload);
        std::lock_guard guard(m_Shared->lock);
        request->answer = std::move(answer);
        request->done = true;
        // Several calls may wait on the one condition variable, so all are woken and each checks
        // its own request.
        m_Shared->answered.notify_all();
        ++served;
    }
}

namespace {

// The JSON text of the member "order" of the request's "parameters" (the order as the client's
// codec wrote it, "@type" first); empty when there is none. Strings are skipped whole, so braces
// and quotes inside texts do not count.
std::string OrderText(const std::string& payload) {
    // Counts open brackets. In {"parameters":{"order":{"a":{}}}} the first two braces raise it to
    // 2, so the brace after "order" is met at depth 2.
    int depth = 0;
    bool inString = false;
    std::size_t keyStart = std::string::npos;
    // Holds the last finished string, key or value; right before a member's opening brace that is
    // the member's key.
    std::string lastKey;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        const char c = payload[i];
        if (inString) {
            // Jumps over the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"') {
                inString = false;
                lastKey = payload.substr(keyStart + 1, i - keyStart - 1);
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            keyStart = i;
        } else if (c == '{' || c == '[') {
            if (depth == 2 && c == '{' && lastKey == "order") {
                // The order object: up to its matching brace.
                int inner = 0;
                bool quoted = false;
                // Starts on the opening brace itself, so for {"a":{}} `inner` goes 1, 2, 1, 0 and
                // the eight characters up to the last brace are returned.
                for (std::size_t j = i; j < payload.size(); ++j) {
                    const char d = payload[j];
                    if (quoted) {
                        if (d == '\\')
                            ++j;
                        else if (d == '"')
                            quoted = false;
                    } else if (d == '"') {
                        quoted = true;
                    } else if (d == '{') {
                        ++inner;
                    } else if (d == '}' && --inner == 0) {
                        return payload.substr(i, j - i + 1);
                    }
                }
                return {};
            }
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return {};
}

} // namespace

OrderGameServer::OrderGameServer(ferrox::ObjectRef serializer)
    : m_Serializer(std::move(serializer)) {}

void OrderGameServer::AddPlayer(const std::string& playerId, Orders::Host::OrderHost* host) {
    // Adding a player again replaces the host. The pointer is not owned, so the host must live
    // until RemovePlayer or the end of this object.
    m_Hosts[playerId] = host;
}

// The decoded request only shows whether there is an order and which command was named; the host
// gets the order's original text. Refusals are recorded in Runs too.
std::optional<std::string> OrderGameServer::Answer(const std::string& playerId,
                                                   const std::string& payload) {
    using ClientKit::Orders::OrderCGSRequest;
    using ClientKit::Orders::OrderCGSResponse;
    using ClientKit::Orders::OrderResponse;
    auto* codec = dynamic_cast<ClientKit::Common::ISerializer*>(m_Serializer.Get());
    ferrox::Ref<OrderCGSRequest> request;
    try {
        ferrox::ObjectRef decoded = codec->DeserializeObject(ferrox::NewString(payload).Get(),
                                                             ferrox::ClassOf<OrderCGSRequest>());
        request = ferrox::Ref<OrderCGSRequest>(dynamic_cast<OrderCGSRequest*>(decoded.Get()));
    } catch (const ferrox::ScriptException&) {
        return std::nullopt; // not an order command
    }
    if (!request || !request->parameters || !request->parameters->order)
        return std::nullopt;
    Served served;
    served.playerId = playerId;
    served.command = request->command ? ferrox::ToUtf8(request->command.Get()) : "";
    ferrox::Ref<OrderResponse> response;
    auto host = m_Hosts.find(playerId);
    if (host == m_Hosts.end()) {
        response = OrderResponse::New();
        response->validationPassed = false;
        response->log->Add(ferrox::NewString("No such player: " + playerId));
    } else {
        // The host reads the order out of the command as the game server does (refusing an
        // order that is not the named command) and runs it.
        try {
            // If this throws, the assignment never happens and `served.run` keeps its default
            // state.
            served.run = Orders::Host::RunOrderCommand(*host->second, *codec, served.command,
                                                       OrderText(payload));
            response = served.run.response;
        } catch (const ferrox::ScriptException& e) {
            response = OrderResponse::New();
            response->validationPassed = false;
            served.error = ferrox::ExceptionMessage(e.Get());
            response->log->Add(ferrox::NewString(served.error));
        }
    }
    // Refusals are stamped as well; without a clock the response keeps the time it had.
    if (m_Clock)
        response->utc = m_Clock();
    m_Runs.push_back(std::move(served));
    ferrox::Ref<OrderCGSResponse> reply = ferrox::New<OrderCGSResponse>();
    reply->result = response;
    return ferrox::ToUtf8(codec->Serialize(reply).Get());
}

} // namespace Vorn::Tarnwick::Game::Play::Tests
