// The scene behaviours of the shell's layout and scene objects: the 3-D camera's steering, the
// blurred dialog background, the post-processing's camera list, the shake, the static children's
// batching and the edge and point meshes.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

void RegisterSceneBehaviourClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
