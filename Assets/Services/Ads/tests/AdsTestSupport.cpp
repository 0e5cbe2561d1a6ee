/*
 * Fills a test image with everything the advertising tests need the runtime to know: the service
 * and event classes first, then the doubles. The preferences double also gets its class
 * description here, which names the interface it stands in for.
 */
#include "AdsTestSupport.h"

#include "Services/Ads/AdsRegistration.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services::Tests {

FERROX_DESCRIBE(MemoryPrefs) {
    // The tests pass the preferences on as a plain ObjectRef, so the class record itself has to
    // name the interface.
    builder.AddInterface(ferrox::ClassOf<IPlayerPrefsWrapper>());
}

} // namespace Vorn::Tarnwick::Services::Tests

// The services, what they hold and the doubles, in the play rules' test image.
void RegisterAdsTestClasses(ferrox::Image& image) {
    using namespace Vorn::Tarnwick;
    Services::RegisterPlayOrdersSeamClasses(image);
    // Only the interface is registered here; the recording class that implements it comes last.
    ferrox::RegisterInterface<UIIoC::Game::Audio::IAudioManager>(
        image, UIIoC::Game::Audio::kAudioNamespace);
    Vorn::UI::GameActions::RegisterGameActionClasses(image);
    Services::Analytics::RegisterGameEventsClasses(image);
    Services::RegisterClientConfigurationClasses(image);
    Services::RegisterAdsClasses(image);
    constexpr const char* ns = "Vorn.Tarnwick.Services.Tests";
    ferrox::RegisterClass<Services::Tests::MemoryPrefs>(image, ns);
    UIIoC::Game::Audio::Testing::RegisterRecordingAudioManager(image);
}
