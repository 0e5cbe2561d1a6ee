/*
 * Runs a war digest on a hand-set clock, so batching needs no real waiting. Hits and timer steps
 * drive the digest, whose packets collect in the world's order double. A reply goes through its
 * packet's stored callback, and the recorder holds the resulting answers.
 */
#include "WarScene.h"

#include "WarDigestTestSupport.h"

namespace Vorn::Tarnwick::Game::Play::Tests {

struct ClientWarScene::Scene {
    Operators::Tests::DigestWorld world;
    explicit Scene(const std::string& gameAttributes) : world(false, gameAttributes) {}
};

ClientWarScene::ClientWarScene(const std::string& gameAttributes)
    : m_Scene(std::make_unique<Scene>(gameAttributes)) {
    auto& d = m_Scene->world;
    d.war.Post(false, "p1", "str_1");
    d.war.Post(true, "e1", "str_4");
    d.war.Post(true, "e2", "str_5");
    d.Record();
    d.digest->StartWarfareWatch();
    d.StartWar();
    d.recorder->events.clear();
}

// Defined here, where Scene is complete, because unique_ptr has to delete it.
ClientWarScene::~ClientWarScene() = default;

bool ClientWarScene::Hit(float time, const char* target) {
    m_Scene->world.clock.now = time;
    return static_cast<bool>(
        m_Scene->world.digest->HitSoldier(true, ferrox::NewString(target), nullptr));
}

std::int32_t ClientWarScene::OpponentHp(const char* target) {
    return m_Scene->world.Rules().GetBastionDynamics(true)->GetSoldierHP(ferrox::NewString(target));
}

std::vector<ferrox::Ref<ClientKit::Orders::Order>> ClientWarScene::Step(float time) {
    m_Scene->world.clock.now = time;
    m_Scene->world.timer->Frame();
    std::vector<ferrox::Ref<ClientKit::Orders::Order>> sent;
    // Nothing here empties the list, so a packet's position in the result is the index Answer
    // takes.
    for (const auto& packet : m_Scene->world.orders->packets)
        sent.emplace_back(packet.order.Get());
    return sent;
}

void ClientWarScene::Answer(std::size_t index,
                            const ferrox::Ref<ClientKit::Orders::OrderResponse>& reply) {
    // A reply of another type casts to null, so the callback gets a null reference.
    ferrox::Ref<Model::Orders::Warfare::WarfareOrderResponse> answer(
        dynamic_cast<Model::Orders::Warfare::WarfareOrderResponse*>(reply.Get()));
    m_Scene->world.orders->packets.at(index).onResponse->Invoke(answer);
}

std::vector<std::int32_t> ClientWarScene::AnsweredAttacks() {
    std::vector<std::int32_t> attacks;
    // An answer that is null or lacks a hit result yields -1, which keeps positions aligned.
    for (const auto& answer : m_Scene->world.recorder->packetAnswers)
        attacks.push_back(answer && answer->hitSoldierResult ? answer->hitSoldierResult->numAttacks
                                                             : -1);
    return attacks;
}

} // namespace Vorn::Tarnwick::Game::Play::Tests
