// The globe wired to its view model over the real play rules of the sample catalogue, for its
// picture.
#pragma once

#include "DialogVariants.h"

#include <filesystem>
#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::Globe {
class Globe3DView;
}

namespace Screenshots {

// Makes a new instance of a sample prefab under "UI2D" and answers its game object's script
// handle (null if there is no such prefab).
using SpawnObject = std::function<System::Object*(const char* prefab)>;

// The sample globe of a new player, lifted out of the 2D UI into the world and drawn by the scene
// layout's 3D camera: a spot per sample location (spots, panels and edge tags made from the
// sample prefabs by `spawn`, the overlay too), the first location opened and current, so the
// path runs to the second, the third behind the globe with its tag on the outline. The
// preferences live in `folder` while it is shown. Returns what unbinds the view and drops the
// preferences.
std::function<void()> ShowSampleGlobe(Vorn::Tarnwick::UIIoC::Game::Globe::Globe3DView& view,
                                      SpawnObject spawn, const std::filesystem::path& folder);

} // namespace Screenshots
