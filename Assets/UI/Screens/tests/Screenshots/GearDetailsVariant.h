// The gear details dialog wired to its view model over the real play rules, for its picture.
#pragma once

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details {
class GearDetailsView;
}

namespace Screenshots {

// A new player's details of the sample catalogue's regular gadget ("Lockpick", 100 money a piece,
// none owned, no delivery) over the real rules, with English texts: its normal look with the
// amount raised to 2. Returns what unbinds the view and drops the texts.
std::function<void()>
ShowSampleGearDetails(Vorn::Tarnwick::UIIoC::Game::Gear::Details::GearDetailsView& view);

} // namespace Screenshots
