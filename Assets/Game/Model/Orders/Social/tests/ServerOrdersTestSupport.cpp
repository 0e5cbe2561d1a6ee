/*
 * Registers the run-time classes that the host tests need and builds the small world they play in.
 * The shared order classes are registered first, then those of each order group on top. A
 * HostWorld ties the host to one requester, and tests add further players before they run orders.
 */
#include "ServerOrdersTestSupport.h"

#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Rules/State/PlayState.h"

void RegisterOrdersTestClasses(ferrox::Image& image);

void RegisterServerOrdersTestClasses(ferrox::Image& image) {
    RegisterOrdersTestClasses(image);
    namespace O = Vorn::Tarnwick::Game::Model::Orders;
    O::RegisterDirectiveOrderClasses(image);
    O::RegisterLeaderboardQueryClasses(image);
    O::RegisterSocialOrderClasses(image);
    O::RegisterPvpOrderClasses(image);
}

namespace Vorn::Tarnwick::Game::Orders::Tests {

HostWorld::HostWorld() {
    host.SetReference(requester.reference.Get());
    host.SetRequester("p-1", requester.rules);
}

World& HostWorld::AddPlayer(const std::string& id, const std::string& nickname) {
    auto world = std::make_unique<World>();
    world->state->nickname = S(nickname.c_str());
    host.AddPlayer(id, world->rules);
    // Taken before the move empties `world`; the World keeps its heap address, so the returned
    // reference holds until the same id is added again.
    World& made = *world;
    others[id] = std::move(world);
    return made;
}

std::string TextParam(const ferrox::Ref<ClientKit::Orders::Parameters>& p, const char* key) {
    if (!p || !p->contains(S(key)))
        return "";
    auto* text = dynamic_cast<System::String*>(p->get(S(key)).Get());
    return text ? text->ToUtf8() : "";
}

std::string TargetNames(const Host::HostRun& run) {
    std::string names;
    for (const auto& target : run.targets)
        names += (names.empty() ? "" : ",") + target.manifest;
    return names;
}

} // namespace Vorn::Tarnwick::Game::Orders::Tests
