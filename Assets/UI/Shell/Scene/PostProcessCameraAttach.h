// Attaches a list of cameras to the game's post-processing manager at start-up, then switches
// the manager behaviour off. Without a manager it does nothing; empty slots are skipped.
#pragma once

#include "PostProcessing/PostProcessManager.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Camera/Camera.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

#define VORN_POSTPROCESSCAMERAATTACH_FIELDS(F)                                                     \
    F(ferrox::Ref<::PostProcessing::PostProcessManager>, manager, ferrox::kFieldPublic)            \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::Camera>>, cameras, ferrox::kFieldPublic)

class PostProcessCameraAttach final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(PostProcessCameraAttach, OndraEngine::FerroxBehaviour)
public:
    VORN_POSTPROCESSCAMERAATTACH_FIELDS(FERROX_DECLARE_FIELD)
    PostProcessCameraAttach() = default;
    void Awake();
};

void RegisterPostProcessCameraAttachClasses(ferrox::Image& image);
