/*
 * Gives the order interface its runtime class record, whose description is empty, and registers it
 * in an image.
 */
#include "Game/Model/Play/IPlayOrders.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Play {

FERROX_DESCRIBE(IPlayOrders) {}

void RegisterPlayOrdersInterface(ferrox::Image& image) {
    ferrox::RegisterInterface<IPlayOrders>(image, "Vorn.Tarnwick.Game.Play");
}

} // namespace Vorn::Tarnwick::Game::Play
