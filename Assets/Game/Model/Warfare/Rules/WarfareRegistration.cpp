/*
 * Registers the war interface and classes with a ferrox image, so that the runtime knows them
 * under their managed namespaces.
 */
#include "Game/Model/Warfare/Rules/WarfareRules.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Warfare {
FERROX_DESCRIBE(IWarfareInfo) {}
} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Game::Model::Warfare::Rules {

void RegisterWarfareRulesClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Warfare";
    ferrox::RegisterInterface<IWarfareInfo>(image, ns);
    ferrox::RegisterClass<BastionDynamics>(image, ns);
    ferrox::RegisterClass<PacketHitSoldierResult>(image, ns);
    // This class and WarfareRules go under the deeper Rules namespace; the three above use ns,
    // which matches their C++ namespace.
    ferrox::RegisterClass<HitConditionContext>(image, "Vorn.Tarnwick.Game.Model.Warfare.Rules");
    ferrox::RegisterClass<WarfareRules>(image, "Vorn.Tarnwick.Game.Model.Warfare.Rules");
}

} // namespace Vorn::Tarnwick::Game::Model::Warfare::Rules
