#include "UI/Screens/Common/Settings/SettingsRegistration.h"

#include "Game/Play/Commands/GameServerSeams.h"
#include "UI/Screens/Common/Settings/Settings.h"
#include "UI/Screens/Common/Settings/SettingsStubs.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

std::string MessageOf(const ferrox::ScriptException& failure) {
    ferrox::StringRef message = failure.Get() ? failure.Get()->get_Message() : nullptr;
    return message ? ferrox::ToUtf8(message.Get()) : std::string();
}

// The scene's audio manager. A container without the scene (nothing of the layout loaded) has
// none to give: the settings then switch no audio, and say so once.
ObjectRef SceneAudioManager(const CRef& c) {
    try {
        return c->TryResolve<Audio::IAudioManager>();
    } catch (const ferrox::ScriptException& failure) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("No audio manager for the settings: " + MessageOf(failure)).Get());
        return nullptr;
    }
}
} // namespace

FERROX_DESCRIBE(SettingsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void SettingsRegistration::Register(DI::Container* container) {
    container
        ->Register<IFacebookLogin>(
            [](CRef) -> ObjectRef { return ferrox::New<FacebookLoginStub>(); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<IIssueToSupport>(
            [](CRef) -> ObjectRef { return ferrox::New<IssueToSupportStub>(); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<ISettings>([](CRef c) -> ObjectRef {
            return Settings::New(SceneAudioManager(c), c->Resolve<IFacebookLogin>(),
                                 c->Resolve<IIssueToSupport>(), System::Action<>::Static([] {}));
        })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Services::ISettings>([](CRef c) -> ObjectRef { return c->Resolve<ISettings>(); })
        ->Scoped(DI::Scope::Hierarchy);
}

void RegisterSettingsScreenClasses(ferrox::Image& image) {
    RegisterSettingsClasses(image);
    RegisterSettingsStubClasses(image);
    ferrox::RegisterClass<SettingsRegistration>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Settings");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
