/*
 * Sets the camera's field of view at Start, from the screen size at that moment; another call to
 * CalculateFov picks up a later size.
 */
#include "UI/Screens/Pve/StepCards/FixedWidthCamera3D.h"

#include "UI/Screens/Pve/StepCards/StepCardViewModels.h"
#include "engine-api/Display/Screen.h"
#include "ferrox/runtime/ClassBuilder.h"

FERROX_DESCRIBE(FixedWidthCamera3D) {
    VORN_FIXEDWIDTHCAMERA3D_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, CalculateFov);
}

void FixedWidthCamera3D::Start() {
    if (!Camera)
        return;
    CalculateFov(get_enabled() ? Width : 1280.0f);
}

void FixedWidthCamera3D::CalculateFov(float width) {
    if (!Camera)
        return;
    // The casts keep the aspect ratio fractional: as integers, 1280 / 720 would give 1.
    Camera->set_fieldOfView(::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::FixedWidthFov(
        width, Distance, static_cast<float>(OndraEngine::Screen::get_width()),
        static_cast<float>(OndraEngine::Screen::get_height())));
}

void RegisterFixedWidthCameraClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FixedWidthCamera3D>(image, "");
}
