// Two players' boss screens over the in-process order host. Each client has its own lobby and
// digests with their own queue, order-command factory, push transmitter and broadcast channels;
// Deliver plays the backend: it runs every order a client sent on that client's order host (the
// two hosts share one store and one boss world), hands the host's response to the order's
// reply, and gives each push the boss world sent to a channel to every client whose listener
// has joined that channel (the sender too: a digest skips its own hits). The players' attribute
// asks are answered with each asked player's level.
#pragma once

#include "BossTestSupport.h"
#include "InfusionOrdersTestSupport.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

using OrdersWorld = Tarnwick::Game::Model::Orders::Infusions::Tests::BossOrdersWorld;
using PlayerWorld = Tarnwick::Game::Model::Alliances::Tests::AllianceWorld;
using HostRun = Tarnwick::Game::Orders::Host::HostRun;
using OrderHost = Tarnwick::Game::Orders::Host::OrderHost;

struct BossClient {
    BossClient(PlayerWorld& world, OrderHost& host, const char* playerId);
    PlayerWorld& world;
    OrderHost& host;
    ferrox::Ref<Journal> journal = ferrox::New<Journal>();
    ferrox::Ref<RecordingQueue> queue = ferrox::New<RecordingQueue>();
    ferrox::Ref<ContainerFactories> factories = ContainerFactories::Recording(journal);
    ferrox::Ref<Requests> requests = ferrox::New<Requests>();
    ferrox::Ref<Transmitter> transmitter = ferrox::New<Transmitter>();
    ferrox::Ref<Channels> channels = ferrox::New<Channels>();
    ferrox::Ref<Port> port = ferrox::New<Port>();
    ferrox::Ref<RewardOrders> orders = ferrox::New<RewardOrders>();
    ferrox::Ref<ScreenCounter> screen = ferrox::New<ScreenCounter>();
    ferrox::Ref<Services::Analytics::GameEvents> events = Services::Analytics::GameEvents::New();
    ferrox::Ref<BossLiveChannel> live = ferrox::New<BossLiveChannel>();
    ferrox::Ref<BossLobby> lobby;
    // Orders of the journal already run on the host, attribute asks already answered.
    std::size_t run = 0, answered = 0;

    ferrox::Ref<Common::EnableScreenCommand> EnableScreen();
    ferrox::Ref<BossDigestStub> Digest(const ferrox::Ref<SI::InfusionInfo>& info);
    // The listener has joined the channel and not left it since.
    bool Joined(const std::string& channel) const;
};

struct BossHostScene {
    OrdersWorld w;
    BossClient one{w.p1, w.host1, "p1"};
    BossClient two{w.p2, w.host2, "p2"};
    // Pushes of the boss world already handed out.
    std::size_t pushed = 0;
    // The orders run, "<player> <order class>" in running order.
    std::vector<std::string> ran;

    // Runs what the clients sent until nothing is left (an answer may send more).
    void Deliver();
    // p1's personal boss of the "rich" entry, shared with the alliance on his host; its full id.
    std::string ShareRichBoss();
    // The shared boss's counter in the backend's store ("<none>" when not set).
    std::string Stored(const std::string& bossId, const std::string& key);
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests
