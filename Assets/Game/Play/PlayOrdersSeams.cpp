/*
 * Gives the runtime an empty description of the preferences interface and registers it in the
 * caller's image.
 */
#include "Game/Play/PlayOrdersSeams.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(IPlayerPrefsWrapper) {}

void RegisterPlayOrdersSeamClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IPlayerPrefsWrapper>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
