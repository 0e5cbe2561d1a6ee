/*
 * Builds the start-up service on demand, choosing the offline or the online variant when the
 * container is asked for one. Both variants get their collaborators from the same container,
 * passed by position into one large constructor call. The online path also wraps kits, pushes,
 * game time and the downloading screen in actions bound to the container, so building the service
 * does not start them; the service runs them once it has what they need. State that must outlive a
 * single start-up service, such as the status and the start-up operation set, stays in the
 * container and is shared by successive services.
 */
#include "Services/Registry/StartupServiceFactory.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "DLC/Registration/DLCRegistration.h"
#include "DLC/Registration/NativeServices.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Play/ISystemOperations.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Ads/AdColonyService.h"
#include "Services/Ads/FlurryAdsService.h"
#include "Services/Ads/MoPubService.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Analytics/IAnalyticsTracker.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/Notifications/InGameNotifications.h"
#include "Services/Purchases/IAPService.h"
#include "Services/Registry/MainRegistration.h"
#include "Services/Registry/RegistryTools.h"
#include "Services/Registry/ServiceRegistrations.h"
#include "Services/Social/AttributionServices.h"
#include "Services/Social/FacebookService.h"
#include "Services/Social/HelpShiftService.h"
#include "Services/Startup/IStartupService.h"
#include "Services/Startup/StartupService.h"
#include "Services/Startup/StartupServiceOffline.h"
#include "Services/Startup/StartupStatus.h"
#include "Services/Status/StatusTracker.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/PrefabFactory/IAssetsProvider.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "UI/Shell/Navigation/NavigationOps.h"

namespace Vorn::Tarnwick::Junk {

namespace {

using namespace Registry::Tools;
namespace CK = ClientKit;
namespace DLCS = ClientKit::DLC::Services;
namespace ST = Services::StartupTypes;
using Game::Model::Rules::PlayRules;

// Turns a resolved service into a plain object reference, the form in which the start-up
// constructors take many of their collaborators. A null name selects the unnamed registration, so
// a caller passes a name where several registrations share a type.
template <class T> ObjectRef Get(DI::Container* c, const char* name = nullptr) {
    return name ? ObjectRef(c->Resolve<T>(Name(name))) : ObjectRef(c->Resolve<T>());
}

// An action that resolves T when invoked (its first resolve builds it).
template <class T> ferrox::Ref<ST::InitAction> Resolving(DI::Container* c) {
    // The container is the bound target and the lookup sits inside the lambda, so nothing is built
    // here. The resolved object is dropped after the call: it lives on through the scope it was
    // registered with, which for the wrappers is the container hierarchy.
    return ST::InitAction::Bind(ContainerRef(c), [](DI::Container* from) { from->Resolve<T>(); });
}

// An action that invokes the factory function registered under `name` once (one push handler,
// one game timer come into being).
ferrox::Ref<ST::InitAction> InvokingOnce(DI::Container* c, const char* name) {
    // A local struct gives the cast and the null check one place, and the lambda bound below only
    // forwards to it.
    struct Held {
        static void Run(System::Object* target) {
            // The bound target comes back as a plain object and must be cast to the getter type
            // before it can be called. A failed cast yields null, and the action then does
            // nothing.
            auto* factory = dynamic_cast<Getter*>(target);
            if (factory)
                factory->Invoke();
        }
    };
    // Unlike Resolving, this looks the factory up at once and postpones just the call. A missing
    // registration therefore shows while the start-up service is being built, not later when the
    // action runs. Each run of the action calls the factory again and so makes another object.
    ObjectRef factory = c->Resolve<Getter>(Name(name));
    return ST::InitAction::Bind(factory, [](System::Object* held) { Held::Run(held); });
}

// An action that resolves T and calls its Init.
template <class T> ferrox::Ref<ST::InitAction> ResolvingAndInit(DI::Container* c) {
    // Init is called straight on the resolved reference, so T has to be registered under its
    // concrete class. A service registered under an interface comes back as an object and needs a
    // cast first, which is why the PlayHaven action in NewOnline is written out by hand.
    return ST::InitAction::Bind(ContainerRef(c),
                                [](DI::Container* from) { from->Resolve<T>()->Init(); });
}

// Passes on the delegate itself, not what it produces, so the start-up service decides when the
// digest, leaderboard service, push handler or timer is made.
ferrox::Ref<ST::ObjectFactory> Factory(DI::Container* c, const char* name) {
    return ferrox::Ref<ST::ObjectFactory>(c->Resolve<Getter>(Name(name)).Get());
}

// Resolves the collaborators inside the argument list, where C++ leaves the order of evaluation
// open, so no registration used here may rely on another having been resolved before it. The
// offline service starts loading while it is constructed, so a resolve can raise when one of its
// built-in texts is absent.
ObjectRef NewOffline(DI::Container* c) {
    return AsObject(Services::StartupServiceOffline::New(
        c->Resolve<Services::ClientConfiguration>(),
        c->Resolve<CK::Operations::OperationSet>(Name(kStartupOperation)),
        Get<Game::Play::ISystemOperations>(c),
        c->Resolve<ST::StringMap>(Name(kABTestingResolution)),
        c->Resolve<CK::Issues::IssueFactory>(), Get<CK::Issues::IIssueDispatcher>(c),
        Get<CK::Common::ITimeProvider>(c), Get<Game::Operators::IChatService>(c),
        AsObject(c->Resolve<Services::IAPService>()), c->Resolve<Game::Play::Tutorial>(),
        Get<CK::Reference::IReference>(c), Get<CK::Reference::IReferenceWriter>(c),
        Get<CK::Common::ISerializer>(c), c->Resolve<PlayRules>(),
        Factory(c, Registry::kPlayerAllianceDigestGetter),
        Factory(c, Registry::kWarfareDigestGetter), Get<Game::Operators::IMailbox>(c),
        Get<CK::Notifications::INotificationDigest>(c),
        Get<::Vorn::Tarnwick::Notifications::PlayRulesNotificationFactory>(
            c, Registry::kPlayRulesNotificationFactory),
        Factory(c, Registry::kLeaderboardServiceFactory),
        Factory(c, Registry::kClientPushHandlerFactory), Factory(c, Registry::kGameTimerFactory),
        Get<Game::Play::IPlayOrders>(c), c->Resolve<System::String>(Name(kRootUrl)),
        Get<Services::IPlayerPrefsWrapper>(c), c->Resolve<DLCS::IAssetsMap>(),
        c->Resolve<Services::Analytics::GameEvents>(), Get<CK::Common::ITimer>(c)));
}

// Resolves the collaborators one statement at a time, which fixes their order, and then hands them
// over in one call. The kits are not resolved here, because their factories read the client
// configuration and no document has been applied yet at a first start.
ObjectRef NewOnline(DI::Container* c) {
    auto status = c->Resolve<Services::Startup::Status>();
    auto chain = c->Resolve<CK::Operations::OperationSet>(Name(kStartupOperation));
    ObjectRef dispatcher = Get<CK::Operations::IOperationsQueue>(c);
    auto version = c->Resolve<CK::VornOn::ClientVersion>();
    auto configuration = c->Resolve<Services::ClientConfiguration>();
    // The address is computed at this resolve and ends in the build tag. An untagged build without
    // the text resource \"local_build_tag\" raises here, and no online service is made.
    ferrox::StringRef configUrl = c->Resolve<System::String>(Name(kClientConfigUrl));
    // The kits behind the wrappers start when their service is first resolved.
    auto initAnalytics = Resolving<Services::Analytics::IAnalyticsTracker>(c);
    // Nanigans needs an explicit Init after construction, so both steps go into one action and
    // cannot be run apart.
    auto initNanigans = ResolvingAndInit<Services::NanigansService>(c);
    auto initAdx = Resolving<Services::AdXService>(c);
    auto initVornAdjust = Resolving<Services::VornAdjustService>(c);
    auto initAdColony = Resolving<Services::IAdColonyService>(c);
    auto initFlurry = Resolving<Services::IFlurryAdsService>(c);
    // The service is held under its interface, so the object is cast before Init. The lookup still
    // waits until the action runs.
    auto initPlayhaven = ST::InitAction::Bind(ContainerRef(c), [](DI::Container* from) {
        ObjectRef offers = from->Resolve<Services::IPlayHavenService>();
        As<Services::IPlayHavenService>(offers)->Init();
    });
    auto initMopub = Resolving<Services::IMoPubService>(c);
    auto initFacebook = Resolving<Services::FacebookService>(c);
    // Built and passed, never invoked: the support desk comes when a screen first asks for it.
    auto initHelpShift = Resolving<Services::HelpShiftService>(c);
    // Both factories are resolved now; the push handler and the timer come into being when the
    // actions run.
    auto initPushes = InvokingOnce(c, Registry::kClientPushHandlerFactory);
    auto initGameTime = InvokingOnce(c, Registry::kGameTimerFactory);
    auto packCacher = c->Resolve<DLCS::PackCacherFactory>();
    ObjectRef tracker = Get<Services::IStatusTracker>(c);
    auto queues = c->Resolve<CK::Operations::IOperationsQueueFactory>();
    ObjectRef system = Get<Game::Play::ISystemOperations>(c);
    auto abTesting = c->Resolve<ST::StringMap>(Name(kABTestingResolution));
    auto issues = c->Resolve<CK::Issues::IssueFactory>();
    ObjectRef issueDispatcher = Get<CK::Issues::IIssueDispatcher>(c);
    ObjectRef time = Get<CK::Common::ITimeProvider>(c);
    ObjectRef chat = Get<Game::Operators::IChatService>(c);
    ObjectRef iap = AsObject(c->Resolve<Services::IAPService>());
    auto tutorial = c->Resolve<Game::Play::Tutorial>();
    ObjectRef reference = Get<CK::Reference::IReference>(c);
    ObjectRef writer = Get<CK::Reference::IReferenceWriter>(c);
    ObjectRef serializer = Get<CK::Common::ISerializer>(c);
    auto rules = c->Resolve<PlayRules>();
    auto digests = Factory(c, Registry::kPlayerAllianceDigestGetter);
    auto wars = Factory(c, Registry::kWarfareDigestGetter);
    ObjectRef mailbox = Get<Game::Operators::IMailbox>(c);
    ObjectRef notifications = Get<CK::Notifications::INotificationDigest>(c);
    ObjectRef rulesNotifications =
        Get<::Vorn::Tarnwick::Notifications::PlayRulesNotificationFactory>(
            c, Registry::kPlayRulesNotificationFactory);
    ObjectRef warNotifications = Get<::Vorn::Tarnwick::Notifications::WarfareNotificationFactory>(
        c, Registry::kWarfareNotificationFactory);
    ObjectRef allianceNotifications =
        Get<::Vorn::Tarnwick::Notifications::AllianceNotificationFactory>(
            c, Registry::kAllianceNotificationFactory);
    // The same unnamed registration as `time` above, resolved again for a second constructor
    // position.
    ObjectRef playTime = Get<CK::Common::ITimeProvider>(c);
    ObjectRef orders = Get<Game::Play::IPlayOrders>(c);
    ObjectRef requests = Get<Game::Operators::IVornOnRequests>(c);
    ObjectRef port = Get<CK::VornOn::IVornOnPort>(c);
    // Created here and not registered, so each online service begins with a fresh one that the
    // container does not know.
    ObjectRef local = AsObject(ferrox::New<CK::Common::ClientLocalConfiguration>());
    ObjectRef prefs = Get<Services::IPlayerPrefsWrapper>(c);
    auto events = c->Resolve<Services::Analytics::GameEvents>();
    // The operation factory is looked up at each call, so a registration replaced later takes
    // effect for the next operation.
    auto operations = ST::DelegateOperationFactory::Bind(
        ContainerRef(c), [](DI::Container* from, ferrox::Ref<System::Action<>> action) {
            return from->Resolve<Registry::DelegateOperationFactory>()->Invoke(std::move(action));
        });
    auto map = c->Resolve<DLCS::IAssetsMap>();
    ObjectRef provider = Get<CK::DLC::IAssetsProvider>(c);
    auto downloader = c->Resolve<DLCS::IAssetsDownloader>();
    ObjectRef transmitter = Get<CK::Pushes::IClientPushTransmitter>(c);
    auto testMaps = c->Resolve<System::Action<>>(Name(CK::DLC::kTestAM));
    // The navigation state is resolved when the screen has to be shown, so building the start-up
    // service does not pull in the UI. Each run dispatches a new event object.
    auto showDownloading = System::Action<>::Bind(ContainerRef(c), [](DI::Container* from) {
        ObjectRef navigation =
            from->Resolve<UIIoC::Common::Fsm::IState>(Name(UIIoC::Game::Common::kUINavigation));
        As<UIIoC::Common::Fsm::IState>(navigation)
            ->Dispatch(ferrox::New<UIIoC::Game::Common::EvtShowStartupDownloading>());
    });
    // Arguments are matched by position, and long runs of them share the type of an action or a
    // plain object, so two swapped neighbours would still compile. Keep this list in step with
    // StartupService::New; initHelpShift, for example, goes after initGameTime although it is
    // created before it.
    return AsObject(Services::StartupService::New(
        status, chain, dispatcher, version, configuration, configUrl, initAnalytics, initNanigans,
        initAdx, initVornAdjust, initAdColony, initFlurry, initPlayhaven, initMopub, initFacebook,
        initPushes, initGameTime, initHelpShift, packCacher, tracker, queues, system, abTesting,
        issues, issueDispatcher, time, chat, iap, tutorial, reference, writer, serializer, rules,
        digests, wars, mailbox, notifications, rulesNotifications, warNotifications,
        allianceNotifications, playTime, orders, requests, port, local, prefs, events, operations,
        map, provider, downloader, transmitter, testMaps, showDownloading,
        Get<CK::Common::ITimer>(c)));
}

} // namespace

// Registers without a scope, so each resolve makes a new service; a restart depends on that.
void RegisterStartupServiceFactory(DI::Container* container) {
    // The offline setting is read at resolve time, not at registration, so a change made before
    // the next resolve selects the other variant.
    container->Register<Services::IStartupService>(
        [](ContainerRef c) { return Offline(c.Get()) ? NewOffline(c.Get()) : NewOnline(c.Get()); });
}

} // namespace Vorn::Tarnwick::Junk
