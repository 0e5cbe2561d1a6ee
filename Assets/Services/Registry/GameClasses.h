// Every script class of the game image, from the backend client's messages to the engine-facing
// behaviours, the shell and the registration classes, registered once in this order (a class's
// bases and the classes its description names come first).
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Registry {

// Includes the container's own classes (Vorn.DI).
void RegisterGameClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Registry
