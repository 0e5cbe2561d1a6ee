// The engine's script image ("OndraEngine"): the shared value types and every script-side
// engine class, registered parents first. The application passes this function to the script
// run time's start as the registration of its "OndraEngine" image.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

void RegisterEngineScriptClasses(ferrox::Image& image);

} // namespace OndraEngine
