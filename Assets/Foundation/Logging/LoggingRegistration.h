// Registers the diagnostics library's script classes (its error types) into the game's script
// image, in declaration order.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Diagnostics {
void RegisterLoggingClasses(ferrox::Image& image);
}
