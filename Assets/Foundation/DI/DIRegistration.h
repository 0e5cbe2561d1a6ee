// Registers the container's script classes into the game's script image, in declaration order.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::DI {
void RegisterDIClasses(ferrox::Image& image);
}
