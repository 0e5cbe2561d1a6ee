/*
 * Sets up two boss-screen clients and pumps orders, answers and pushes between them until both are
 * idle. A client's queue and channels write to one journal, which serves as its outbox and as the
 * record of its subscriptions. Deliver reads that journal through cursors kept between calls, so
 * an entry is handled once and the journal must only grow while a scene is in use.
 */
#include "BossHostSupport.h"

#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Manifests/Manifests.h"
#include "OrderHost.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

namespace OT = Tarnwick::Game::Model::Orders::Infusions::Tests;

BossClient::BossClient(PlayerWorld& w, OrderHost& h, const char* playerId) : world(w), host(h) {
    // Deliver finds orders and Joined finds subscriptions in this same journal, so both recorders
    // must be tied to it before the lobby or a digest uses them.
    queue->journal = journal;
    channels->journal = journal;
    port->playerId = playerId;
    port->nickname = std::string("Nick ") + playerId;
    world.player.state->nickname = ferrox::NewString(port->nickname.c_str());
    lobby = BossLobby::New(world.player.rules, queue, factories, EnableScreen(), events);
}

// The commands all count on the client's one screen: blocked is the balance of open blocks, taken
// the total ever made. Three blocks with one released leave blocked at 2 and taken at 3.
ferrox::Ref<Common::EnableScreenCommand> BossClient::EnableScreen() {
    return Common::EnableScreenCommand::Bind(screen, [](ScreenCounter* counter, bool enabled) {
        if (enabled)
            --counter->blocked;
        else {
            ++counter->blocked;
            ++counter->taken;
        }
    });
}

ferrox::Ref<BossDigestStub> BossClient::Digest(const ferrox::Ref<SI::InfusionInfo>& info) {
    auto& rules = world.player.rules;
    return BossDigestStub::New(
        rules, orders, rules, transmitter, EnableScreen(), port,
        ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(
            Tarnwick::Game::Model::Rules::Tests::Json(world.player.reference.Get()))),
        requests, queue, factories, channels, nullptr, info, events, live);
}

// Replays the recorded calls in order, so the last one naming exactly this channel decides:
// subscribe, unsubscribe, subscribe gives true, and no call at all gives false.
bool BossClient::Joined(const std::string& channel) const {
    bool joined = false;
    for (const std::string& call : journal->channels) {
        if (call == "subscribe " + channel)
            joined = true;
        else if (call == "unsubscribe " + channel)
            joined = false;
    }
    return joined;
}

// Ends only after a full pass over both clients finds nothing new. If p2's order makes p1 send
// one, p1 has already had its turn, so the next pass picks it up.
void BossHostScene::Deliver() {
    for (bool more = true; more;) {
        more = false;
        for (BossClient* client : {&one, &two}) {
            while (client->run < client->journal->orders.size()) {
                // Copied: an answer may send more orders and grow the journal.
                SentOrder sent = client->journal->orders[client->run++];
                more = true;
                ran.push_back(client->port->playerId + " " + sent.Name());
                HostRun result = w.bosses.RunAndApply(client->host, sent.order);
                // The sender gets its answer before the pushes of the same order go out. Without a
                // response the reply is simply not called.
                if (result.response && sent.onResponse)
                    sent.onResponse->Invoke(result.response);
                // The cursor is shared by both clients, and pushes are drained only after an order
                // has run.
                for (; pushed < w.bosses.pushes.size(); ++pushed) {
                    const auto& push = w.bosses.pushes[pushed];
                    // A push of another type becomes null here and is skipped, yet still counts as
                    // handed out.
                    ferrox::Ref<ClientKit::Pushes::ClientPush> notification(
                        dynamic_cast<ClientKit::Pushes::ClientPush*>(push.notification.Get()));
                    for (BossClient* receiver : {&one, &two})
                        if (notification && receiver->Joined(push.groupId))
                            receiver->transmitter->Push(notification);
                }
            }
            while (client->answered < client->requests->asks.size()) {
                const AttributeAsk ask = client->requests->asks[client->answered++];
                more = true;
                auto answer = Q::PlayersAttributes::New();
                for (const std::string& player : ask.players) {
                    auto values = Q::AttributeDictionary::New();
                    // Every asked player gets level 1, boxed as a 32-bit integer.
                    values->Add(S("playerLevel"), ferrox::Box<std::int32_t>(1));
                    answer->Add(ferrox::NewString(player.c_str()), values);
                }
                if (ask.onResponse)
                    ask.onResponse->Invoke(answer);
            }
        }
    }
}

std::string BossHostScene::ShareRichBoss() {
    auto personal = w.CreatePersonal("rich");
    auto share = OI::ShareInfusionOrder::New(personal, SI::InfusionScope::Alliance);
    // Goes straight to the world, past the client's journal, so Deliver does not run it again and
    // ran does not list it.
    w.Run1(share);
    return U(share->FullBossId());
}

std::string BossHostScene::Stored(const std::string& bossId, const std::string& key) {
    // Key "state" of boss "b" is read as "b_state".
    return OT::Value(w.store, bossId + "_" + key);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests

// The order host's classes next to the boss screens' (RegisterBossTestClasses).
void RegisterBossHostTestClasses(ferrox::Image& image) {
    namespace G = Vorn::Tarnwick::Game;
    G::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    ferrox::RegisterClass<Vorn::ClientKit::VornOn::ClientVersion>(image, "Vorn.ClientKit.VornOn");
    ferrox::RegisterClass<Vorn::ClientKit::VornOn::VornOnCGSRequest>(image,
                                                                     "Vorn.ClientKit.VornOn");
    ferrox::RegisterClass<Vorn::ClientKit::Orders::OrderCGSRequestParameters>(
        image, "Vorn.ClientKit.Orders");
    ferrox::RegisterClass<Vorn::ClientKit::Orders::OrderCGSRequest>(image, "Vorn.ClientKit.Orders");
    ferrox::RegisterClass<Vorn::ClientKit::Orders::OrderCGSResponse>(image,
                                                                     "Vorn.ClientKit.Orders");
    Vorn::Manifests::RegisterManifestClasses(image);
    G::Orders::RegisterPipelineStepClasses(image);
    G::Orders::RegisterProcessorContextClasses(image);
    G::Orders::Host::RegisterOrderHostClasses(image);
    G::Model::Chat::RegisterChatClasses(image);
    G::Model::Mailing::RegisterMailClasses(image);
}
