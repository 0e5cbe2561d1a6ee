// The gear shop wired to its view model over the real play rules, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Gear {
class GearShopScreenView;
}

namespace Screenshots {

// The gadgets tab of a new player on the sample catalogue over the real rules, its regular
// category open (the tab's remembered one): the category and its gear rows made from the sample
// prefabs by `spawn`, with English texts. Returns what unbinds the view and forgets the shop's
// remembered tab and category.
std::function<void()>
ShowSampleGearShop(Vorn::Tarnwick::UIIoC::Game::Gear::GearShopScreenView& view, SpawnView spawn);

} // namespace Screenshots
