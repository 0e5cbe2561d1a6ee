/*
 * Loads a path from the resources provider as the engine's base Object type, so that any kind of
 * asset matches, and lets ScriptAudioEngine convert what was found.
 */
#include "DLC/Registration/SoundAssetsProvider.h"

#include "SoundManager/ScriptAudioEngine.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/Corlib.h"

namespace Vorn::ClientKit::DLC {

std::any SoundAssetsProvider::Load(const std::string& path) {
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Object>());
    return ::Vorn::SoundManager::ScriptAudioEngine::FromEngineObject(
        _provider->LoadObject(path, type.Get()));
}

} // namespace Vorn::ClientKit::DLC
