#include "engine-api/Camera/CameraRegistration.h"

#include "engine-api/Camera/Camera.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterCameraClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Camera>(image, "OndraEngine");
}

} // namespace OndraEngine
