/*
 * Passes one image to each order group's registration function in turn.
 */
#include "Game/Model/Orders/Directive/DirectiveOrders.h"

#include "Game/Model/Orders/Directive/CheatOrder.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

void RegisterDirectiveOrderClasses(ferrox::Image& image) {
    RegisterAgencyOrderClasses(image);
    RegisterSyncOrderClasses(image);
    RegisterStoreOrderClasses(image);
#ifdef TARNWICK_CHEATS
    // Declared only under this same option, so an unguarded call would not compile.
    RegisterCheatOrderClasses(image);
#endif
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
