#include "Game/Model/Orders/Directive/DirectiveOrders.h"

namespace Vorn::Tarnwick::Game::Model::Orders {

void RegisterDirectiveOrderClasses(ferrox::Image& image) {
    RegisterAgencyOrderClasses(image);
    RegisterSyncOrderClasses(image);
    RegisterStoreOrderClasses(image);
}

} // namespace Vorn::Tarnwick::Game::Model::Orders
