// Vorn.Tarnwick.Game.Model.Orders.CheatOrder: the developers' cheat order. Its only argument is
// the cheat record; executing it applies the record through the play rules' Cheat, then reports
// the resource table like every directive order. The client never builds it; the game server
// runs it. Built only with the TARNWICK_CHEATS option: without it the class does not exist, so
// an order host reading a "CheatOrder" command refuses it as an unknown order.
#pragma once

#ifdef TARNWICK_CHEATS

#include "Game/Model/Orders/Directive/DirectiveOrderDecl.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/PlayRules/Cheat.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Orders {

#define VORN_CHEATORDER_ARGS(F)                                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::Cheat>, cheat, ferrox::kFieldPublic)
// A new order's `cheat` is absent; an absent record fails in Execute (ArgumentNullException)
// before any change.
VORN_ORDER_WITH_ARGS(CheatOrder, DirectiveOrder, VORN_CHEATORDER_ARGS)

void RegisterCheatOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders

#endif // TARNWICK_CHEATS
