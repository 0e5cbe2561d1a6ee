// Vorn.Tarnwick.Services.StartupService: the start-up against the backend. Built at each restart
// of the client, it waits for the start-up screen's intro-shown event and then grows a chain of
// operations on the main operations queue: client configuration, status check, backend login,
// A/B tests, game configuration, the two asset maps, the localization pack, pack caching and the
// player state, then the post-start-up work (alliance and war digests, pushes, chat rooms,
// mailbox). Each step's callback adds the next steps, so a failed step ends the chain. Every
// operation also goes into the start-up operation set the screen watches. The one-time
// initialisations are guarded by the progress record, which outlives the service, so a restart
// repeats the loading and nothing else.
#pragma once

#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Services/Startup/IStartupService.h"
#include "Services/Startup/StartupStatus.h"
#include "engine-api/Input/Handheld.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace System::IO {
class MemoryStream;
}
namespace System::Collections::Generic {
template <class K, class V> class Dictionary;
}
namespace Vorn::ClientKit::VornOn {
class ClientVersion;
}
namespace Vorn::ClientKit::DLC::Services {
class IAssetsMap;
class IAssetsDownloader;
class PackCacherFactory;
} // namespace Vorn::ClientKit::DLC::Services
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Orders {
class LoadStateOrderResponse;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
enum class MailCategory : std::int32_t;
}
namespace Vorn::Tarnwick::Game::Play {
class Tutorial;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}
namespace Vorn::ClientKit::Issues {
class Issue;
}

namespace Vorn::Tarnwick::Services {

class ClientConfiguration;

namespace StartupTypes {
using InitAction = System::Action<>;
// A factory function of the container: a new object of the service asked for on each call.
using ObjectFactory = System::Func<ferrox::Ref<System::Object>>;
using StringMap = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
using IssueFactory = System::Func<ferrox::Ref<::Vorn::ClientKit::Issues::Issue>, ferrox::StringRef>;
// Makes the named operations queue, already enqueued in the main queue.
using OperationsQueueFactory = ::Vorn::ClientKit::Operations::IOperationsQueueFactory;
// Makes a new delegate operation (an IDelegateOperation) running the action.
using DelegateOperationFactory =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<System::Action<>>>;
using PlayRulesRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>;
} // namespace StartupTypes

#define VORN_STARTUPSERVICE_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Startup::Status>, status, ferrox::kFieldPrivate)     \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::OperationSet>, startupChain,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, dispatcher, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::ClientKit::VornOn::ClientVersion>, versionInfo, ferrox::kFieldPrivate)   \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::ClientConfiguration>, configuration,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, clientConfigUrl, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Action<>>, initAnalytics, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, initFacebook, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, initNanigans, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, initAdx, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, initVornAdjust, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Action<>>, initAdColony, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, initFlurry, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Action<>>, initPlayhaven, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, initMopub, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, initPushHandling, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Action<>>, initGameTime, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::ClientKit::DLC::Services::PackCacherFactory>, cachePacksOperation,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, statusTracker, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::StartupTypes::OperationsQueueFactory>,               \
      operationsQueueFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, systemOperations, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::StartupTypes::StringMap>, abTestingResolutionHolder, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::StartupTypes::IssueFactory>, issueFactory,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, issueDispatcher, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, timeProvider, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, chatService, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, iapService, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Play::Tutorial>, tutorial, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Object>, reference, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, referenceWriter, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, serializer, ferrox::kFieldPrivate)                              \
    F(::Vorn::Tarnwick::Services::StartupTypes::PlayRulesRef, playerRules, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::StartupTypes::ObjectFactory>, playerAllianceFactory, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::StartupTypes::ObjectFactory>, warfareFactory,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, mailbox, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, notificationDigest, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, notificationFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, warfareNotificationFactory, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<System::Object>, allianceNotificationFactory, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<System::Object>, playTime, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Object>, playOrders, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, vornOnRequests, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, vornOnPort, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, playerPrefs, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, gameEvents,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::StartupTypes::DelegateOperationFactory>,             \
      delegateOperationFactory, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::Vorn::ClientKit::DLC::Services::IAssetsMap>, assetsMap, ferrox::kFieldPrivate) \
    F(ferrox::Ref<System::Object>, assetsProvider, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::ClientKit::DLC::Services::IAssetsDownloader>, assetsDownloader,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, transmitter, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, init, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::IO::MemoryStream>, map1, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::IO::MemoryStream>, map2, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, postStartupChain, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Object>, mailboxChain, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, playerDigest, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, warfareDigest, ferrox::kFieldPrivate)

class StartupService final : public System::Object, public IStartupService {
    FERROX_CLASS(StartupService, System::Object)
public:
    using Status = Startup::Status;

    VORN_STARTUPSERVICE_FIELDS(FERROX_DECLARE_FIELD)

    StartupService() = default;

    // The container's dependencies in the order it resolves them. Objects held as
    // System::Object are the interfaces their names say (IOperationsQueue, IStatusTracker,
    // ISystemOperations, IIssueDispatcher, ITimeProvider, the chat service, the purchase
    // service, IReference, IReferenceWriter, ISerializer, IMailbox, INotificationDigest, the
    // three notification factories, IPlayOrders, IVornOnRequests, IVornOnPort,
    // IPlayerPrefsWrapper, DelegateOperationFactory, IAssetsProvider, IClientPushTransmitter).
    // The local configuration, the help desk's initialisation, "TestAM" and the downloading-screen
    // action are accepted and not kept: the start-up does not use them. `frameTimer` (the
    // client kit's ITimer) lets the exceptions filter raise, on the next frame, the issues of
    // exceptions logged on other threads; without it those reports are dropped.
    // Freezes the time synchronisation and waits for the intro-shown event.
    static ferrox::Ref<StartupService>
    New(ferrox::Ref<Status> status, ferrox::Ref<ClientKit::Operations::OperationSet> startupChain,
        ferrox::Ref<System::Object> dispatcher,
        ferrox::Ref<ClientKit::VornOn::ClientVersion> versionInfo,
        ferrox::Ref<ClientConfiguration> configuration, ferrox::StringRef clientConfigUrl,
        ferrox::Ref<StartupTypes::InitAction> initAnalytics,
        ferrox::Ref<StartupTypes::InitAction> initNanigans,
        ferrox::Ref<StartupTypes::InitAction> initAdx,
        ferrox::Ref<StartupTypes::InitAction> initVornAdjust,
        ferrox::Ref<StartupTypes::InitAction> initAdColony,
        ferrox::Ref<StartupTypes::InitAction> initFlurry,
        ferrox::Ref<StartupTypes::InitAction> initPlayhaven,
        ferrox::Ref<StartupTypes::InitAction> initMopub,
        ferrox::Ref<StartupTypes::InitAction> initFacebook,
        ferrox::Ref<StartupTypes::InitAction> initPushHandling,
        ferrox::Ref<StartupTypes::InitAction> initGameTime,
        ferrox::Ref<StartupTypes::InitAction> initHelpShift,
        ferrox::Ref<ClientKit::DLC::Services::PackCacherFactory> cachePacksOperation,
        ferrox::Ref<System::Object> statusTracker,
        ferrox::Ref<StartupTypes::OperationsQueueFactory> operationsQueueFactory,
        ferrox::Ref<System::Object> systemOperations,
        ferrox::Ref<StartupTypes::StringMap> abTestingResolutionHolder,
        ferrox::Ref<StartupTypes::IssueFactory> issueFactory,
        ferrox::Ref<System::Object> issueDispatcher, ferrox::Ref<System::Object> timeProvider,
        ferrox::Ref<System::Object> chatService, ferrox::Ref<System::Object> iapService,
        ferrox::Ref<Game::Play::Tutorial> tutorial, ferrox::Ref<System::Object> reference,
        ferrox::Ref<System::Object> referenceWriter, ferrox::Ref<System::Object> serializer,
        StartupTypes::PlayRulesRef playerRules,
        ferrox::Ref<StartupTypes::ObjectFactory> playerAllianceFactory,
        ferrox::Ref<StartupTypes::ObjectFactory> warfareFactory,
        ferrox::Ref<System::Object> mailbox, ferrox::Ref<System::Object> notificationDigest,
        ferrox::Ref<System::Object> notificationFactory,
        ferrox::Ref<System::Object> warfareNotificationFactory,
        ferrox::Ref<System::Object> allianceNotificationFactory,
        ferrox::Ref<System::Object> playTime, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<System::Object> vornOnPort,
        ferrox::Ref<System::Object> localConfiguration, ferrox::Ref<System::Object> playerPrefs,
        ferrox::Ref<Analytics::GameEvents> gameEvents,
        ferrox::Ref<StartupTypes::DelegateOperationFactory> delegateOperationFactory,
        ferrox::Ref<ClientKit::DLC::Services::IAssetsMap> assetsMap,
        ferrox::Ref<System::Object> assetsProvider,
        ferrox::Ref<ClientKit::DLC::Services::IAssetsDownloader> assetsDownloader,
        ferrox::Ref<System::Object> transmitter, ferrox::Ref<System::Action<>> testAssetsMap,
        ferrox::Ref<System::Action<>> showStartupDownloading,
        ferrox::Ref<System::Object> frameTimer = {});

    // Not carried out: the work starts from the constructor.
    void StartupGame() override;
    void RestartGame() override;

    // False for the device generations the game no longer runs on.
    static bool IsDeviceSupported();
    static bool IsDeviceSupported(OndraEngine::iPhoneGeneration generation);

    // The phases, each run by the callback of the step before it.
    void Init();
    void OnClientConfiguration(ferrox::StringRef text);
    void OnABTestsResolved(ferrox::Ref<System::Object> answer);
    void OnPlayState(ferrox::Ref<Game::Model::Orders::LoadStateOrderResponse> response);

private:
    void LoadClientConfiguration();
    void RefuseClientConfiguration(const std::string& refusal);
    void OnReference(ferrox::StringRef text);
    void OnClientAssetsMap(ferrox::StringRef text);
    void OnContentAssetsMap(ferrox::StringRef text);
    void OnAllianceAnswered(ferrox::StringRef allianceId);
    void RaiseAllianceInfo();
    void RaiseClientLoaded();
    void OnClientPushed(ferrox::Ref<System::Object> push);
    void OnRulesNotification(ferrox::Ref<System::Object> notification);
    void OnAllianceNotification(ferrox::Ref<System::Object> notification);
    void OnWarfareNotification(ferrox::Ref<System::Object> notification);
    void FetchNotificationsHead();
    void FetchReportsHead();
    void FetchBossHead();
    void FetchHead(Game::Model::Mailing::MailCategory category);
    ferrox::Ref<System::Object> MakeDelegateOperation(ferrox::Ref<System::Action<>> action);
    void AddToChain(ferrox::Ref<System::Object> operation);
    void RequestLocalizationPack();
    void Invoke(const ferrox::Ref<System::Action<>>& action);

    ferrox::Ref<System::Object> m_FrameTimer;
};

} // namespace Vorn::Tarnwick::Services
