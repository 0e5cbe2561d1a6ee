#include "Game/Play/PlayOrdersSeams.h"

#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(IPlayerPrefsWrapper) {}
FERROX_DESCRIBE(PlayerPrefsWrapper) {
    builder.AddInterface(ferrox::ClassOf<IPlayerPrefsWrapper>());
}

ferrox::Ref<PlayerPrefsWrapper> PlayerPrefsWrapper::New() {
    return ferrox::New<PlayerPrefsWrapper>();
}

void PlayerPrefsWrapper::DeleteAll() {
    OndraEngine::PlayerPrefs::DeleteAll();
}

void RegisterPlayOrdersSeamClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterInterface<IPlayerPrefsWrapper>(image, ns);
    ferrox::RegisterClass<PlayerPrefsWrapper>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
