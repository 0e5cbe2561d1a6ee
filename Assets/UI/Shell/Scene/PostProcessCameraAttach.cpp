/*
 * Does all its work in Awake, passing the live cameras to the manager in list order.
 */
#include "UI/Shell/Scene/PostProcessCameraAttach.h"

#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

FERROX_DESCRIBE(PostProcessCameraAttach) {
    VORN_POSTPROCESSCAMERAATTACH_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
}

void PostProcessCameraAttach::Awake() {
    if (!OndraEngine::IsAlive(manager))
        return;
    if (cameras != nullptr)
        for (const ferrox::Ref<OndraEngine::Camera>& camera : cameras)
            if (OndraEngine::IsAlive(camera))
                manager->AttachCameraToPostProcess(camera.Get());
    // Reached with a null camera list too, so a live manager ends up disabled either way; the
    // attaching comes first.
    manager->SetEnabled(false);
}

void RegisterPostProcessCameraAttachClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PostProcessCameraAttach>(image, "");
}
