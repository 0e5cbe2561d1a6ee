// A recipe's assembly details wired to its view model over the real play rules, for its picture.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails {
class AssemblyDetailsView;
}

namespace Screenshots {

// A new player's assembly details of the sample scope (its two lenses held, so it can be
// crafted) over the real rules on the sample catalogue, the component rows made from their
// sample prefab by `spawn`, with English texts. Returns what unbinds the view.
std::function<void()> ShowSampleAssemblyDetails(
    Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails::AssemblyDetailsView& view,
    SpawnView spawn);

} // namespace Screenshots
