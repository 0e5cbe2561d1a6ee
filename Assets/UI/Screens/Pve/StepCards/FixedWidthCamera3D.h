// FixedWidthCamera3D: placed on a 3D camera in scene data, it sets the camera's vertical field
// of view so that a strip `Width` units wide at `Distance` in front of it fills the screen's
// width whatever the screen's shape.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Camera/Camera.h"

namespace ferrox {
class Image;
}

#define VORN_FIXEDWIDTHCAMERA3D_FIELDS(F)                                                          \
    F(ferrox::Ref<OndraEngine::Camera>, Camera, ferrox::kFieldPublic)                              \
    F(float, Width, ferrox::kFieldPublic)                                                          \
    F(float, Distance, ferrox::kFieldPublic)

// In the global namespace, as the scene data names it.
class FixedWidthCamera3D final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FixedWidthCamera3D, OndraEngine::FerroxBehaviour)
public:
    VORN_FIXEDWIDTHCAMERA3D_FIELDS(FERROX_DECLARE_FIELD)
    FixedWidthCamera3D() : Width(1280.0f), Distance(2000.0f) {}
    // With a camera: the field of view for Width (1280 while the behaviour is disabled).
    void Start();
    void CalculateFov(float width);
};

void RegisterFixedWidthCameraClasses(ferrox::Image& image);
