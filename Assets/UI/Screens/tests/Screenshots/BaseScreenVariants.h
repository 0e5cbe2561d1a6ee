// The base screens wired to their view models over the real play rules of a new player on the
// sample catalogue, for their pictures.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {
class FacilityListView;
}

namespace Screenshots {

// The test classes the variants use, into the program's image.
void RegisterBaseScreenVariantClasses(ferrox::Image& image);

// The facilities screen with its income category open (the category remembered from an
// earlier visit): its category views and rows made from the sample prefabs by `spawn`.
// Returns what unbinds the view and forgets the category.
std::function<void()> ShowFacilityListOfNewPlayer(
    Vorn::Tarnwick::UIIoC::Game::Facilities::FacilityListView& view, SpawnView spawn);

} // namespace Screenshots
