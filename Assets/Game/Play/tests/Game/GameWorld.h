// The world of the scripted game: the client kit's backend world (the real backend client
// against the loopback peer on 127.0.0.1, the stepped timer and clocks, the main queue), a
// client (the player's rules and state, the order executor the facade runs local orders with)
// and, behind the peer, the game server: the order host over the server's copy of the player
// and alliance, answering order commands for the logged-in player ("player-7").
#pragma once

#include "BackendWorld.h"
#include "GameServerBridge.h"
#include "GameSupport.h"
#include "MemoryDynamicsStore.h"

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "Foundation/DI/Container.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Play/PlayOrders.h"
#include "Game/Play/SystemOperations.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {

class GameWorld : public ClientKit::Testing::BackendWorld {
protected:
    void SetUp() override;
    void TearDown() override;
    // Records a fixture adds to the game's on both sides (read once, by SetUp).
    virtual std::string ExtraRecords() { return {}; }

    // Authenticated against the peer, with an online main queue.
    void Online();
    // The offline port and an offline main queue (answers emulated after their delay).
    void Offline();
    // Frames of `step` seconds, answering the game server's requests, until `done` holds.
    bool Pump(const std::function<bool()>& done, float step = 0.0f);

    // The order command of `order` (not queued); its response lands in `responses`.
    ferrox::Ref<ClientKit::Orders::OrderCGSCommand>
    Command(ferrox::Ref<ClientKit::Orders::Order> order);
    // What the order facade does with an order: queue its command, then execute it locally.
    // Returns the index its response will have in `responses`... once answered.
    ferrox::Ref<ClientKit::Orders::OrderCGSCommand>
    Play(ferrox::Ref<ClientKit::Orders::Order> order, bool executeLocally = true);
    // Pumps until `count` responses have arrived (offline: frames of 0.25 s).
    bool AwaitResponses(std::size_t count);
    // Pumps until the main queue has run every command it holds.
    bool AwaitQueue();

    // The facade and the system operations over the current port and queue (made by Online and
    // Offline), with the container the command factories come from.
    ferrox::Ref<PlayOrders> orders;
    ferrox::Ref<SystemOperations> system;
    ferrox::Ref<DI::Container> container;

    // The server's alliance "abc" (open to join), led by "p1", and its scripted host entry.
    void OpenAlliance();
    // Puts a loaded state into the client's rules (what loading the state at start-up does).
    void LoadIntoClient(ferrox::Ref<Model::State::PlayState> state);

    // The JSON text of a side's state.
    std::string ClientState();
    std::string ServerState();

    std::unique_ptr<World> client, server, owner;
    ferrox::Ref<Model::Alliances::Rules::AllianceRules> alliance;
    ferrox::ObjectRef clientSerializer, serverSerializer;
    ferrox::Ref<ClientKit::Orders::OrderExecutorImpl> executor;
    ferrox::Ref<ClientKit::VornOn::ClientVersion> version;
    ferrox::ObjectRef portObject;
    bool offline = false;
    std::string loggerPath;

    Model::State::Testing::MemoryDynamicsStore store;
    std::unique_ptr<Orders::Host::OrderHost> host;
    std::unique_ptr<OrderGameServer> gameServer;
    std::unique_ptr<GameServerBridge> bridge;

    // The order responses, in the order they arrived, and the commands that failed.
    static std::vector<ferrox::Ref<ClientKit::Orders::OrderResponse>> responses;
    static int failures;

private:
    void MakeFacade();
};

} // namespace Vorn::Tarnwick::Game::Play::Tests
