// The client's side of the scripted game's war: the war digest over its own copy of a war of
// "abc" (the player's seat "p1") against "xyz", with the doubles of the digest's tests; the
// scripted game reaches the digest through this plain interface.
#pragma once

#include "ClientKit/Orders/Order.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {

class ClientWarScene {
public:
    // `gameAttributes`: the game record's warfare settings. Posts p1 in "str_1", e1 in "str_4"
    // and e2 in "str_5", launches and starts the war and starts the digest's watch.
    explicit ClientWarScene(const std::string& gameAttributes);
    ~ClientWarScene();
    ClientWarScene(const ClientWarScene&) = delete;
    ClientWarScene& operator=(const ClientWarScene&) = delete;

    // A tap on an opponent at the digest's clock time `time`; false when the digest refused it.
    bool Hit(float time, const char* target);
    // The opponent's HP in the digest's own counters.
    std::int32_t OpponentHp(const char* target);
    // Steps the digest's timer at `time`; the packet orders it has sent so far.
    std::vector<ferrox::Ref<ClientKit::Orders::Order>> Step(float time);
    // Hands the server's reply to packet `index`'s answer callback.
    void Answer(std::size_t index, const ferrox::Ref<ClientKit::Orders::OrderResponse>& reply);
    // The attacks of each packet answer the digest raised, in order.
    std::vector<std::int32_t> AnsweredAttacks();

private:
    struct Scene;
    std::unique_ptr<Scene> m_Scene;
};

} // namespace Vorn::Tarnwick::Game::Play::Tests
