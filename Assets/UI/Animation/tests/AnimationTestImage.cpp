/*
 * Builds the class image the UI animation tests run in and implements their shared helpers.
 * Callbacks and the recording player append to a single log, which tests read after stepping
 * frames on the fake clock. The image's definition also holds a function that empties that log and
 * the list of engine modules the tests need.
 */
#include "AnimationTestSupport.h"
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Particles/ParticlesModule.h"
#include "Particles/ScriptBindings/ParticleBindings.h"
#include "Player/PlayerLoop.h"
#include "PostProcessing/PostProcessManager.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Testing/FakeClock.h"
#include "UI/Animation/Materials/MaterialsRegistration.h"
#include "UI/Animation/UIAnimationRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace AnimationTests {

std::vector<std::string>& Log() {
    // A function-local static, so the log exists from its first use whatever the order in which
    // other statics are set up.
    static std::vector<std::string> log;
    return log;
}

std::string Num(float v) {
    char text[32];
    // Adding 0.0 turns a negative zero into a positive one, so it prints as "0.00" and not
    // "-0.00".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v) + 0.0);
    return text;
}

void StepFrame(double seconds) {
    // The clock moves first, so the frame that follows sees the added time.
    AdvanceFakeClock(seconds);
    PlayerLoop(false, true, nullptr);
}

ferrox::Ref<Vorn::UIAnimation::AnimationCallback> LogCallback(const char* tag) {
    // The tag is bound as the callback's target, because the lambda captures nothing and receives
    // its text as an argument.
    auto text = ferrox::NewString(tag);
    return Vorn::UIAnimation::AnimationCallback::Bind(
        text, [](System::String* t) { Log().push_back(t->ToUtf8()); });
}

FERROX_DESCRIBE(RecordingAnimation) {}

void RecordingAnimation::OnPlay() {
    Log().push_back("play");
}
void RecordingAnimation::OnUpdate(float factor) {
    Log().push_back(Num(factor));
}
void RecordingAnimation::OnStop() {
    Log().push_back("stop");
}

} // namespace AnimationTests

void RegisterShaderTestClasses(ferrox::Image& image);

const EngineApiTestImage& EngineApiTestGameImage() {
    // Built once, on the first call; every later call returns the same image.
    static const EngineApiTestImage image{
        "UiAnimationTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::UI::GameActions::RegisterGameActionClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            PostProcessing::RegisterPostProcessingClasses(image);
            Vorn::UIAnimation::RegisterOverridableMaterialClasses(image);
            Vorn::UIAnimation::RegisterUIAnimationClasses(image);
            ferrox::RegisterClass<AnimationTests::RecordingAnimation>(image, "AnimationTests");
            RegisterShaderTestClasses(image);
        },
        [] { AnimationTests::Log().clear(); },
        {&ParticlesModule(), &ParticleBindingsModule(), &ShadersModule(), &ShaderBindingsModule(),
         &MeshesModule(), &MeshBindingsModule(), &CameraModule(), &CameraBindingsModule()}};
    return image;
}
