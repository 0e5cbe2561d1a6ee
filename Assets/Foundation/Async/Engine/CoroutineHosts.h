// The script behaviours the coroutine starters of Vorn.AOps and Vorn.AsyncOperations put on their
// hidden game object: behaviours without members that only own coroutines. They derive from the
// engine's OndraEngine.FerroxBehaviour, so they are registered into an image that follows the
// engine's (the game's image).
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"

namespace ferrox {
class Image;
}

namespace Vorn::AOps::Coroutines::Internals {
class CoroutineHost : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(CoroutineHost, OndraEngine::FerroxBehaviour)
public:
    CoroutineHost() = default;
};
} // namespace Vorn::AOps::Coroutines::Internals

namespace Vorn::AsyncOperations::Coroutines::Internals {
class CoroutineHost : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(CoroutineHost, OndraEngine::FerroxBehaviour)
public:
    CoroutineHost() = default;
};
} // namespace Vorn::AsyncOperations::Coroutines::Internals

namespace Vorn::Engine {
// Registers both hosts ("Vorn.AOps.Coroutines.Internals.CoroutineHost",
// "Vorn.AsyncOperations.Coroutines.Internals.CoroutineHost").
void RegisterCoroutineHostClasses(ferrox::Image& image);
} // namespace Vorn::Engine
