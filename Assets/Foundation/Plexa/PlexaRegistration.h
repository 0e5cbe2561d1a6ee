// Registers the utility library's script classes into the game's script image, in
// declaration order. The image definition of the game calls this first.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Plexa {
void RegisterPlexaClasses(ferrox::Image& image);
}
