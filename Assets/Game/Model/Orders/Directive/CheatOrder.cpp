// The developers' cheat order (builds with TARNWICK_CHEATS only).
#ifdef TARNWICK_CHEATS

#include "Game/Model/Orders/Directive/CheatOrder.h"

#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

VORN_ORDER_ARGS_DESCRIBE(CheatOrder, VORN_CHEATORDER_ARGS)

void CheatOrder::Execute() {
    if (states.player)
        states.player->Cheat(args->cheat);
    DirectiveOrder::Execute();
}

void RegisterCheatOrderClasses(ferrox::Image& image) {
    VORN_REGISTER_ORDER_WITH_ARGS(image, "Vorn.Tarnwick.Game.Model.Orders", CheatOrder)
}

} // namespace Vorn::Tarnwick::Game::Model::Orders

#endif // TARNWICK_CHEATS
