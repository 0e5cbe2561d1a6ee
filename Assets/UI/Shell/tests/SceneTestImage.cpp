// The scene test program's script image: the widget kit, the post-processing's behaviours and the
// shell's scene behaviours, with the camera and mesh bindings booted.
#include "Camera/ScriptBindings/CameraBindings.h"
#include "EngineApiTest.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "PostProcessing/PostProcessManager.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "UI/Shell/Scene/SceneBehaviours.h"
#include "UI/Widgets/WidgetsRegistration.h"

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiShellSceneTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            PostProcessing::RegisterPostProcessingClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterSceneBehaviourClasses(image);
        },
        nullptr,
        {&CameraBindingsModule(), &MeshesModule(), &MeshBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule()}};
    return image;
}
