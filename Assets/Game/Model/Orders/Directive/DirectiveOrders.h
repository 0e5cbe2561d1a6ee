// Registration of the directive, store, profile and synchronisation orders' classes.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Orders {
void RegisterAgencyOrderClasses(ferrox::Image& image);
void RegisterSyncOrderClasses(ferrox::Image& image);
void RegisterStoreOrderClasses(ferrox::Image& image);
// All of the above and, in builds with TARNWICK_CHEATS, the cheat order (the order kinds must
// be registered first).
void RegisterDirectiveOrderClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::Game::Model::Orders
