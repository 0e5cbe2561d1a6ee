// The script classes of the shell's screens and small views, registered with the shell's own.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {
void RegisterShellScreenClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Common
