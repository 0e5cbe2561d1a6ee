// The advertising, attribution, social and support wrappers of the service registrations.
// Each reads its section of the client configuration when it is first resolved (the
// start-up resolves them after the document is applied); a missing section switches the
// service off, and no key or identifier is logged.
#include "Services/Registry/ServiceRegistrations.h"

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Services/Ads/AdColonyService.h"
#include "Services/Ads/FlurryAdsService.h"
#include "Services/Ads/MoPubService.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Analytics/Tracker/TrackerSettings.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/RegistryTools.h"
#include "Services/Social/AttributionServices.h"
#include "Services/Social/FacebookService.h"
#include "Services/Social/HelpShiftService.h"
#include "UI/Shell/Audio/AudioManager.h"

namespace Vorn::Tarnwick::Registry {

namespace {

using namespace Tools;
using Game::Model::Rules::PlayRules;
namespace S = Services;

// Each factory below asks for the document when it runs, so a wrapper is built from the
// configuration in force at its first resolve. Wrappers handed a section keep to that section's
// document; PlayHaven gets the configuration holder itself.
ferrox::Ref<Configuration::ClientCfg> Cfg(DI::Container* c) {
    return c->Resolve<S::ClientConfiguration>()->Get();
}

// Gives a null string while the port has no player information. The support desk is single and
// takes the id at construction, so it should first be resolved after the player is known.
ferrox::StringRef PlayerIdOf(DI::Container* c) {
    ObjectRef port = c->Resolve<ClientKit::VornOn::IVornOnPort>();
    auto info = As<ClientKit::VornOn::IVornOnPort>(port)->PlayerInfo();
    return info ? info->PlayerId : ferrox::StringRef();
}

// The registered coroutine host (one for the container hierarchy).
AsyncOperations::Coroutines::ICoroutineStarter& Coroutines(DI::Container* c) {
    // The container holds script objects, so the native host is reached through its wrapper
    // object.
    ferrox::Ref<ICoroutineStarter> key = c->Resolve<ICoroutineStarter>();
    // Either the wrapper or the native pointer in it may be missing; both end in a null-reference
    // exception here instead of a dereferenced empty pointer.
    if (!key || !key->value)
        ferrox::RaiseNullReference();
    // Returns a plain reference without a share in ownership: the registered wrapper keeps the
    // host alive for those who use it.
    return *key->value;
}

// Registers K unnamed, with one object shared by parent and child containers. The factory runs at
// the first resolve.
template <class K, class F> void Single(DI::Container* container, F factory) {
    container->Register<K>(factory)->Scoped(DI::Scope::Hierarchy);
}

} // namespace

// The end of the tutorial, as the offer service's rule: past the final dialog (step 18).
bool TutorialComplete(std::int32_t step) {
    return step > 18;
}

// Registers factories and resolves nothing, so it may run before any configuration exists and the
// order of the entries does not matter.
void RegisterPlatformServiceWrappers(DI::Container* container) {
    Single<S::HelpShiftService>(container, [](ContainerRef c) {
        return S::HelpShiftService::New(Cfg(c.Get())->Helpshift.Get(), PlayerIdOf(c.Get()),
                                        c->Resolve<PlayRules>());
    });
    Single<S::AdXService>(container, [](ContainerRef c) {
        return S::AdXService::New(c->Resolve<PlayRules>(), Cfg(c.Get())->Adx.Get());
    });
    Single<S::VornAdjustService>(container, [](ContainerRef c) {
        return S::VornAdjustService::New(c->Resolve<PlayRules>(), Cfg(c.Get())->VornAdjust.Get());
    });
    Single<S::IAdColonyService>(container, [](ContainerRef c) {
        // This wrapper reads two sections of one document, so the document is fetched once and
        // both come from the same one.
        auto cfg = Cfg(c.Get());
        return AsObject(S::AdColonyService::New(
            cfg->AdColony.Get(), cfg->MoPub.Get(),
            ferrox::NewString(OndraBuildSystem::BuildInfo::bundleVersion())));
    });
    Single<S::IFlurryAdsService>(container, [](ContainerRef c) {
        return AsObject(S::FlurryAdsService::New(Cfg(c.Get())->FlurryAds.Get()));
    });
    Single<S::IPlayHavenService>(container, [](ContainerRef c) {
        // The rule is handed over as a function that reads the tutorial step at each call. A value
        // taken here would freeze the answer at the moment the service was built.
        auto complete = S::TutorialCompleteTest::Bind(c, [](DI::Container* from) {
            return TutorialComplete(
                static_cast<std::int32_t>(from->Resolve<PlayRules>()->GetTutorialStep()));
        });
        return AsObject(S::PlayHavenService::New(c->Resolve<S::ClientConfiguration>(),
                                                 c->Resolve<S::IPlayerPrefsWrapper>(),
                                                 c->Resolve<S::Analytics::GameEvents>(), complete));
    });
    Single<S::IMoPubConfigurationParameters>(container, [](ContainerRef c) {
        return AsObject(S::MoPubConfigurationParameters::New(Cfg(c.Get())->MoPub.Get()));
    });
    Single<S::IMoPubInitializationParameters>(container, [](ContainerRef c) {
        return AsObject(S::MoPubInitializationParameters::New(Cfg(c.Get())->MoPub.Get()));
    });
    Single<S::IMoPubService>(container, [](ContainerRef c) {
        // The session count is also read at each call, and the settings are looked up with
        // TryResolve because a container may have none registered.
        auto sessions = S::SessionCount::Bind(c, [](DI::Container* from) {
            ObjectRef settings = from->TryResolve<S::ISettings>();
            return S::Analytics::SettingsNumSessions(settings.Get());
        });
        // The service and its engine environment receive the same registered coroutine host. The
        // audio manager is optional, hence TryResolve, and the callback for a failed opening does
        // nothing.
        return AsObject(S::MoPubService::New(
            c->Resolve<S::IPlayerPrefsWrapper>(), Coroutines(c.Get()),
            c->Resolve<S::IMoPubConfigurationParameters>(),
            c->Resolve<S::IMoPubInitializationParameters>(), c->Resolve<PlayRules>(),
            c->TryResolve<UIIoC::Game::Audio::IAudioManager>(), sessions,
            S::OpenMoPubFailed::Static([] {}), c->Resolve<S::Analytics::GameEvents>(),
            S::MoPubEnvironment::Engine(Coroutines(c.Get()))));
    });
    // An ad request: the hub hears the placement; offline nothing is requested.
    container
        ->Register<System::Func<bool, ferrox::StringRef>>(
            Name(kMoPubRequest),
            [](ContainerRef c) {
                return System::Func<bool, ferrox::StringRef>::Bind(
                    c, [](DI::Container* from, ferrox::StringRef placement) {
                        // Raised before the offline check, so a refused request is still reported.
                        // Offline, a request for \"store\" makes the hub hear \"store\" and the
                        // caller gets false.
                        S::Analytics::Raise(
                            from->Resolve<S::Analytics::GameEvents>()->OnADTypeChanged, placement);
                        // Checked at each request and ahead of the lookup, so offline the ad
                        // service is not even built and needs no configuration.
                        if (Offline(from))
                            return false;
                        ObjectRef mopub = from->Resolve<S::IMoPubService>();
                        return As<S::IMoPubService>(mopub)->Request(placement);
                    });
            })
        ->Scoped(DI::Scope::Hierarchy);
    // A switch under its own name, so it can be replaced without touching the service.
    // FacebookService reads it once, when it is created.
    container->Register<bool>(Name(kFacebookEnabled), [](ContainerRef) { return true; });
    Single<S::FacebookService>(container, [](ContainerRef c) {
        return S::FacebookService::Create(c->Resolve<bool>(Name(kFacebookEnabled)));
    });
    Single<S::NanigansService>(container, [](ContainerRef c) {
        // Construction does not start the kit; the start-up's action calls Init after resolving
        // it.
        return S::NanigansService::New(c->Resolve<ClientKit::VornOn::IVornOnPort>(),
                                       Cfg(c.Get())->Nanigans, c->Resolve<PlayRules>());
    });
}

} // namespace Vorn::Tarnwick::Registry
