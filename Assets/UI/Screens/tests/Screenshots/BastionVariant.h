// The alliance base screen's preparation sub-view with its map over view-model doubles, for the
// pictures of the map at its smallest and largest zoom.
#pragma once

#include "DialogVariants.h"

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {
class AllianceBastionScreenView;
}

namespace Screenshots {

// The view-model doubles the variant uses, into the program's image.
void RegisterBastionVariantClasses(ferrox::Image& image);

// The base screen before a war: the preparation sub-view of alliance "Night_Owls" with six own
// and six opponent structures, each marker made from the sample prefab by `spawn` on its
// structure's place of the map; the map as it opens (zoomed out to cover its view) or pinched
// to its largest zoom. Returns what unbinds the screen.
std::function<void()> ShowBastionMap(
    Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::AllianceBastionScreenView& view,
    SpawnView spawn, bool zoomedIn);

} // namespace Screenshots
