// The game server behind the loopback peer, for the scripted game: the peer's thread hands each
// custom-game-server request to the test's main thread (where every script object lives) and
// waits for its answer; the main thread answers while it pumps frames. OrderGameServer is the
// answer for order commands: it reads the order out of the request, runs it on the in-process
// order host of the logged-in player, and writes the host's response as the reply.
#pragma once

#include "ClientKit/Orders/Order.h"
#include "EdgePeer.h"
#include "OrderHost.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {

class GameServerBridge {
public:
    // (player id, request payload text) → the reply's payload text, or nothing to leave the
    // request to the peer's canned answers and echo. Runs on the main thread, in Serve.
    using Answer =
        std::function<std::optional<std::string>(const std::string&, const std::string&)>;

    GameServerBridge(VornonTests::EdgePeer& peer, Answer answer);
    ~GameServerBridge();
    GameServerBridge(const GameServerBridge&) = delete;
    GameServerBridge& operator=(const GameServerBridge&) = delete;

    // Answers the requests waiting now; returns how many.
    int Serve();

private:
    struct Shared;
    VornonTests::EdgePeer& m_Peer;
    Answer m_Answer;
    std::shared_ptr<Shared> m_Shared;
};

// Order commands on the order host: one host per player.
class OrderGameServer {
public:
    // `serializer`: the game's "JSON_1_0_0" serializer over the server's reference.
    explicit OrderGameServer(ferrox::ObjectRef serializer);
    void AddPlayer(const std::string& playerId, Orders::Host::OrderHost* host);
    void RemovePlayer(const std::string& playerId) { m_Hosts.erase(playerId); }
    // The server time stamped on every response.
    void SetClock(std::function<System::DateTime()> clock) { m_Clock = std::move(clock); }

    // The reply text of an order command; nothing for a payload that carries no order (other
    // game-server commands). The order runs through the host's order-command entry, which reads
    // it from the command's text as the game server does. An order of a player without a host,
    // or one the host refuses to read (another class than the command names, a class it was not
    // built with), is refused (validation not passed, the reason in the log) and runs nowhere.
    std::optional<std::string> Answer(const std::string& playerId, const std::string& payload);

    struct Served {
        std::string playerId;
        std::string command; // the request's command: the order class's simple name
        Orders::Host::HostRun run;
        std::string error; // the script error the run raised (its run then holds no response)
    };
    const std::vector<Served>& Runs() const { return m_Runs; }

private:
    ferrox::ObjectRef m_Serializer;
    std::map<std::string, Orders::Host::OrderHost*> m_Hosts;
    std::function<System::DateTime()> m_Clock;
    std::vector<Served> m_Runs;
};

} // namespace Vorn::Tarnwick::Game::Play::Tests
