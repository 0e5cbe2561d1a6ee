// Vorn.Tarnwick.Services.StartupServiceOffline: the start-up of offline emulation. Everything
// happens in the constructor, at once and without a backend or downloads: the game
// configuration from the built-in text resource "reference", the client configuration from
// "Assets/Configs/Resources/client.conf" below the data folder, the default player state, the
// content asset map from the resource "contentAssetsMap", the notification handler, the push
// handler, the game timer and the digests; then OnClientLoaded and, last, the store opened as
// online (the purchase service's StartProcessing). No intro is waited for and no progress record
// is read.
#pragma once

#include "Services/Startup/IStartupService.h"
#include "Services/Startup/StartupService.h"
#include "ferrox/runtime/Declare.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn::Tarnwick::Services {

// Whether the offline start settles its new player (the host's "-settled"): the catalogue's first
// faction chosen with its agent, the tutorial complete, the agents for sale, the first gear
// items and some of every currency, so every screen opens as for a player past the tutorial.
// Off by default; set before the start-up runs.
bool OfflineSettledStart() noexcept;
void SetOfflineSettledStart(bool settled) noexcept;

#define VORN_STARTUPSERVICEOFFLINE_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, notificationDigest, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::Object>, notificationFactory, ferrox::kFieldPrivate)

class StartupServiceOffline final : public System::Object, public IStartupService {
    FERROX_CLASS(StartupServiceOffline, System::Object)
public:
    VORN_STARTUPSERVICEOFFLINE_FIELDS(FERROX_DECLARE_FIELD)

    StartupServiceOffline() = default;

    // The container's dependencies in the order it resolves them; objects held as
    // System::Object are the interfaces their names say (ISystemOperations, IIssueDispatcher,
    // ITimeProvider, the chat service, the purchase service, IReference, IReferenceWriter,
    // ISerializer, IMailbox, INotificationDigest, the notification factory, IPlayOrders,
    // IPlayerPrefsWrapper). The start-up set, the system operations, the A/B-test table, the
    // time provider, the chat service, the mailbox, the leaderboard factory, the play orders and
    // "rootUrl" are accepted and not used: nothing is loaded from the backend. The purchase
    // service (a script object with StartProcessing; none leaves the store closed) opens the
    // store last. Runs the whole start-up; a configuration that cannot be read raises
    // System.InvalidOperationException naming it.
    static ferrox::Ref<StartupServiceOffline>
    New(ferrox::Ref<ClientConfiguration> configuration,
        ferrox::Ref<ClientKit::Operations::OperationSet> startupChain,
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
        ferrox::Ref<StartupTypes::ObjectFactory> leaderboardFactory,
        ferrox::Ref<StartupTypes::ObjectFactory> pushHandlerFactory,
        ferrox::Ref<StartupTypes::ObjectFactory> gameTimerFactory,
        ferrox::Ref<System::Object> playOrders, ferrox::StringRef rootUrl,
        ferrox::Ref<System::Object> playerPrefs,
        ferrox::Ref<ClientKit::DLC::Services::IAssetsMap> assetsMap,
        ferrox::Ref<Analytics::GameEvents> gameEvents, ferrox::Ref<System::Object> frameTimer = {});

    void StartupGame() override;
    void RestartGame() override;

    // Where the built-in text resources come from: the engine's resources (Resources.Load of a
    // TextAsset) unless replaced; nothing for a resource that is missing. Tests read the sample
    // tool's resource files through it. An empty function restores the engine's.
    using TextResources = std::function<std::optional<std::string>(std::string_view name)>;
    static void SetTextResources(TextResources source);

    // Where the client configuration is read: "Assets/Configs/Resources/client.conf" below the
    // data folder (the working folder when there is none).
    static std::string ClientConfigPath();

private:
    void OnRulesNotification(ferrox::Ref<System::Object> notification);
};

} // namespace Vorn::Tarnwick::Services
