// Registers the behaviour, coroutine and yield classes into the engine's script image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterBehaviourClasses(ferrox::Image& image);

} // namespace OndraEngine
