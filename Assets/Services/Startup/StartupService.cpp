/*
 * Starts the client as a chain of answers: New hooks Init to the intro event, Init loads the
 * client configuration, that leads to the status check, authentication and A/B tests, and their
 * answer gives the paths for reference data, asset maps and player state. OnPlayState then hands
 * the state to the rules and fills a post-start-up queue. Steps meant to happen once are guarded
 * by the inited_pt flags, which live in the Status passed in and not in the service, so they hold
 * across restarts that reuse it. Play time stays frozen from New until OnPlayState is nearly done.
 */
#include "Services/Startup/StartupService.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Issues/ExceptionsFilter.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Reference/IReference.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "DLC/Registration/NativeServices.h"
#include "Foundation/Logging/Logging.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Play/ISystemOperations.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/Notifications/InGameNotifications.h"
#include "Services/Startup/PackCachingOperation.h"
#include "Services/Startup/StartupSteps.h"
#include "Services/Startup/StartupSubscriptions.h"
#include "Services/Status/StatusTracker.h"
#include "Vornon/Facade/Vornon.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Tarnwick::Services {

namespace {

using ClientKit::Operations::OperationStatus;
namespace Ops = ClientKit::Operations;
namespace DLCK = ClientKit::DLC::Services;
using Game::Model::Mailing::MailCategory;
using Game::Model::State::Notifications::Notification;

// Casts a held object to the interface a step needs and throws InvalidCastException otherwise. A
// null reference fails the same cast, so a service the container left out is reported here, with
// its role in the message, when it is first used. The result is borrowed: the caller must keep the
// Ref.
template <class I> I& As(const ferrox::Ref<System::Object>& held, const char* what) {
    auto* face = dynamic_cast<I*>(held.Get());
    if (!face)
        ferrox::Throw<System::InvalidCastException>(std::string("The start-up's ") + what +
                                                    " is not of the expected interface");
    return *face;
}

// A setting or answer as UTF-8; empty for none.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

// The text after the last separator, trailing separators ignored ("…/refs/1.4.2/" gives
// "1.4.2").
ferrox::StringRef LastPathComponent(const ferrox::StringRef& path) {
    std::string text = Utf8(path);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    // Text without a separator comes back whole, "1.4.2" giving "1.4.2"; text made of separators
    // alone has been emptied by the loop and gives an empty string.
    const std::size_t slash = text.rfind('/');
    return ferrox::NewString(slash == std::string::npos ? text : text.substr(slash + 1));
}

// No text gives an empty stream, not null. OnContentAssetsMap relies on that difference: a null
// map1 means that no client map has arrived, an empty stream that it arrived without content.
ferrox::Ref<System::IO::MemoryStream> Utf8Stream(const ferrox::StringRef& text) {
    const std::string bytes = text ? ferrox::ToUtf8(text.Get()) : std::string();
    return ferrox::New<System::IO::MemoryStream>(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string_view View(const ferrox::Ref<System::IO::MemoryStream>& stream) {
    const std::span<const std::uint8_t> bytes = stream->View();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// Swallows the exception of a failed mail request. The mailbox is no condition for a finished
// start: OnPlayState marks the start complete as soon as these requests are queued.
ferrox::Ref<Game::Operators::MailFailed> IgnoreMailFailure() {
    return Game::Operators::MailFailed::Static([](ferrox::Ref<System::Exception>) {});
}

} // namespace

FERROX_DESCRIBE(StartupService) {
    builder.AddInterface(ferrox::ClassOf<IStartupService>());
    VORN_STARTUPSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, StartupGame);
    FERROX_METHOD(builder, RestartGame);
}

// Takes its collaborators by position. Many neighbours share a type, so two swapped arguments of
// System::Object or InitAction still compile; a wrong object shows up when As refuses it, a wrong
// init action not at all. The four unnamed parameters are accepted and ignored. Apart from the
// three checked below and the play time, a null is noticed, if at all, at the step that uses it.
ferrox::Ref<StartupService> StartupService::New(
    ferrox::Ref<Status> status, ferrox::Ref<ClientKit::Operations::OperationSet> startupChain,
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
    ferrox::Ref<StartupTypes::InitAction> initGameTime, ferrox::Ref<StartupTypes::InitAction>,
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
    ferrox::Ref<StartupTypes::ObjectFactory> warfareFactory, ferrox::Ref<System::Object> mailbox,
    ferrox::Ref<System::Object> notificationDigest, ferrox::Ref<System::Object> notificationFactory,
    ferrox::Ref<System::Object> warfareNotificationFactory,
    ferrox::Ref<System::Object> allianceNotificationFactory, ferrox::Ref<System::Object> playTime,
    ferrox::Ref<System::Object> playOrders, ferrox::Ref<System::Object> vornOnRequests,
    ferrox::Ref<System::Object> vornOnPort, ferrox::Ref<System::Object>,
    ferrox::Ref<System::Object> playerPrefs, ferrox::Ref<Analytics::GameEvents> gameEvents,
    ferrox::Ref<StartupTypes::DelegateOperationFactory> delegateOperationFactory,
    ferrox::Ref<ClientKit::DLC::Services::IAssetsMap> assetsMap,
    ferrox::Ref<System::Object> assetsProvider,
    ferrox::Ref<ClientKit::DLC::Services::IAssetsDownloader> assetsDownloader,
    ferrox::Ref<System::Object> transmitter, ferrox::Ref<System::Action<>>,
    ferrox::Ref<System::Action<>>, ferrox::Ref<System::Object> frameTimer) {
    if (!status || !startupChain || !gameEvents)
        ferrox::Throw<System::ArgumentNullException>("status, startupChain and gameEvents");
    auto self = ferrox::New<StartupService>();
    self->status = std::move(status);
    self->startupChain = std::move(startupChain);
    self->dispatcher = std::move(dispatcher);
    self->versionInfo = std::move(versionInfo);
    self->configuration = std::move(configuration);
    self->clientConfigUrl = std::move(clientConfigUrl);
    self->initAnalytics = std::move(initAnalytics);
    self->initFacebook = std::move(initFacebook);
    self->initNanigans = std::move(initNanigans);
    self->initAdx = std::move(initAdx);
    self->initVornAdjust = std::move(initVornAdjust);
    self->initAdColony = std::move(initAdColony);
    self->initFlurry = std::move(initFlurry);
    self->initPlayhaven = std::move(initPlayhaven);
    self->initMopub = std::move(initMopub);
    self->initPushHandling = std::move(initPushHandling);
    self->initGameTime = std::move(initGameTime);
    self->cachePacksOperation = std::move(cachePacksOperation);
    self->statusTracker = std::move(statusTracker);
    self->operationsQueueFactory = std::move(operationsQueueFactory);
    self->systemOperations = std::move(systemOperations);
    self->abTestingResolutionHolder = std::move(abTestingResolutionHolder);
    self->issueFactory = std::move(issueFactory);
    self->issueDispatcher = std::move(issueDispatcher);
    self->timeProvider = std::move(timeProvider);
    self->chatService = std::move(chatService);
    self->iapService = std::move(iapService);
    self->tutorial = std::move(tutorial);
    self->reference = std::move(reference);
    self->referenceWriter = std::move(referenceWriter);
    self->serializer = std::move(serializer);
    self->playerRules = std::move(playerRules);
    self->playerAllianceFactory = std::move(playerAllianceFactory);
    self->warfareFactory = std::move(warfareFactory);
    self->mailbox = std::move(mailbox);
    self->notificationDigest = std::move(notificationDigest);
    self->notificationFactory = std::move(notificationFactory);
    self->warfareNotificationFactory = std::move(warfareNotificationFactory);
    self->allianceNotificationFactory = std::move(allianceNotificationFactory);
    self->playTime = std::move(playTime);
    self->playOrders = std::move(playOrders);
    self->vornOnRequests = std::move(vornOnRequests);
    self->vornOnPort = std::move(vornOnPort);
    self->playerPrefs = std::move(playerPrefs);
    self->gameEvents = std::move(gameEvents);
    self->delegateOperationFactory = std::move(delegateOperationFactory);
    self->assetsMap = std::move(assetsMap);
    self->assetsProvider = std::move(assetsProvider);
    self->assetsDownloader = std::move(assetsDownloader);
    self->transmitter = std::move(transmitter);
    self->m_FrameTimer = std::move(frameTimer);

    // Frozen before the service can hear of any event; OnPlayState undoes it near its end, just
    // before it opens the store. A null or wrong play time throws here, before the handler is
    // hooked up.
    As<ClientKit::Common::ITimeProvider>(self->playTime, "play time").FreezeTimeSync();
    // Kept in a field because Remove in Init must be given an equal delegate. Combine adds it
    // behind handlers that are already on the event instead of replacing them.
    self->init = System::Action<>::Create<&StartupService::Init>(self);
    self->gameEvents->OnIntroShown =
        ferrox::corlib::Combine(self->gameEvents->OnIntroShown, self->init);
    return self;
}

void StartupService::StartupGame() {
    ferrox::Throw<System::NotImplementedException>("StartupService.StartupGame");
}

void StartupService::RestartGame() {
    ferrox::Throw<System::NotImplementedException>("StartupService.RestartGame");
}

bool StartupService::IsDeviceSupported() {
    return IsDeviceSupported(OndraEngine::iPhone::get_generation());
}

// Separate from the overload above, so the decision depends on its argument alone. It is a list of
// refusals: iPhone3GS gives false, while a generation not named here, an unknown one included,
// gives true.
bool StartupService::IsDeviceSupported(OndraEngine::iPhoneGeneration generation) {
    using G = OndraEngine::iPhoneGeneration;
    switch (generation) {
    case G::iPhone3G:
    case G::iPhone3GS:
    case G::iPodTouch3Gen:
    case G::iPad1Gen:
    case G::iPodTouch4Gen:
        return false;
    default:
        return true;
    }
}

// An SDK whose action was not supplied is skipped; the inited_pt flag of its step is set all the
// same.
void StartupService::Invoke(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

// Adds an operation to the set that watches the start-up; a step that yields no operation is left
// out. Adding is not the same as queueing the work: the pack caching, for one, is put in the main
// queue separately.
void StartupService::AddToChain(ferrox::Ref<System::Object> operation) {
    if (operation)
        startupChain->Add(std::move(operation));
}

// Phase 1: the intro has been shown.
void StartupService::Init() {
    // Holds the service until the method ends: the next line takes its delegate off the event, and
    // that may be the last thing referring to it.
    ferrox::Ref<StartupService> keep(this);
    gameEvents->OnIntroShown = ferrox::corlib::Remove(gameEvents->OnIntroShown, init);
    startupChain->CleanUp();
    Startup::ReportStep("intro shown");
    // False on the first start; a restart with the same Status skips the block and goes straight
    // to the configuration.
    if (!status->inited_pt1) {
        Startup::InstallExceptionsFilter(issueFactory, issueDispatcher, m_FrameTimer);
        // Whoever watches the start-up hears of each issue raised before it first completes (a
        // failed download, a refused command): the step that stopped, and why.
        As<ClientKit::Issues::IIssueDispatcher>(issueDispatcher, "issue dispatcher")
            .add_OnIssueDispatching(ClientKit::Issues::IssueHandler::Bind(
                status, [](Status* progress, ferrox::Ref<ClientKit::Issues::Issue> issue) {
                    // The handler is bound to the Status and not to this service. It stays
                    // registered after the start, and initComplete makes it silent from then on.
                    if (progress->initComplete || !issue)
                        return;
                    // For example, "Timeout, Stack: at Load" is cut to "Timeout, " and then
                    // trimmed to "Timeout".
                    std::string details = Utf8(issue->Details);
                    // The stack tells a developer where, not the player why.
                    if (const size_t stack = details.find("Stack:"); stack != std::string::npos)
                        details.erase(stack);
                    while (!details.empty() && (details.back() == ' ' || details.back() == ',' ||
                                                details.back() == '\n'))
                        details.pop_back();
                    // Line breaks left inside the text become spaces, so the reported step stays
                    // on one line: "no" and "route" on two lines read "no route".
                    for (char& c : details)
                        if (c == '\n' || c == '\r')
                            c = ' ';
                    Startup::ReportStep("issue " + Utf8(issue->IssueName) + ": " + details);
                }));
        Startup::ReportStep("device check");
        // Checked after the issue handler is in place, so that the refusal itself is reported as a
        // step. The start then ends: no configuration is requested.
        if (!IsDeviceSupported()) {
            Startup::ReportStep("unsupported device");
            ferrox::Ref<ClientKit::Issues::Issue> issue =
                issueFactory->Invoke(S("UnsupportedDevice"));
            As<ClientKit::Issues::IIssueDispatcher>(issueDispatcher, "issue dispatcher")
                .Dispatch(std::move(issue));
            return;
        }
        Invoke(initFacebook);
        status->inited_pt1 = true;
    }
    LoadClientConfiguration();
}

// The document is read as text, with the checks the status tracker applies to its reloads: a
// document the serializer cannot read, or without its Status or Network section, is refused
// with a retryable issue instead of being dropped by the typed load's swallowed error.
void StartupService::LoadClientConfiguration() {
    ferrox::Ref<StartupService> keep(this);
    auto& system = As<Game::Play::ISystemOperations>(systemOperations, "system operations");
    const std::string url = Utf8(clientConfigUrl) + "/client.conf";
    Startup::ReportStep("client configuration");
    AddToChain(system.LoadConfiguration(
        ferrox::NewString(url), S("client.conf"),
        Game::Play::TextHandler::Bind(keep, [](StartupService* self, ferrox::StringRef text) {
            auto& reader = As<ClientKit::Common::ISerializer>(self->serializer, "serializer");
            // An empty result means that the document was applied; otherwise it is the reason for
            // the refusal. OnClientConfiguration, and with it the rest of the start, runs only in
            // the first case.
            const std::string refusal = self->configuration->ApplyText(text.Get(), reader);
            if (!refusal.empty())
                return self->RefuseClientConfiguration(refusal);
            self->OnClientConfiguration({});
        })));
}

// The status check and every service read the document: one that is not applied is refused,
// and the player may fetch it again rather than wait on a stopped start.
void StartupService::RefuseClientConfiguration(const std::string& refusal) {
    Startup::ReportStep("client configuration refused");
    if (const auto& log = Diagnostics::GetEngineLog(); log.debugLog)
        log.debugLog(Diagnostics::LogType::Error, refusal, nullptr);
    ferrox::Ref<ClientKit::Issues::Issue> issue = issueFactory->Invoke(S("DownloadingFailed"));
    // The handler added in Init also reads Details, so during a first start the reason appears in
    // the reported steps too.
    issue->Details = ferrox::NewString(refusal);
    issue->CanBeRetried = true;
    // The retry goes back to the download alone, not to Init, which would repeat the chain's
    // clean-up. Combine keeps callbacks the factory may have put on the issue.
    issue->OnRetry = ferrox::corlib::Combine(
        issue->OnRetry,
        ClientKit::Issues::IssueCallback::Create<&StartupService::LoadClientConfiguration>(
            ferrox::Ref<StartupService>(this)));
    As<ClientKit::Issues::IIssueDispatcher>(issueDispatcher, "issue dispatcher")
        .Dispatch(std::move(issue));
}

// Phase 2: the client configuration document is in the holder.
void StartupService::OnClientConfiguration(ferrox::StringRef) {
    ferrox::Ref<StartupService> keep(this);
    if (!status->inited_pt2) {
        Invoke(initAnalytics);
        // Follows the analytics action, so that the rules are not switched to analytics that has
        // not been started.
        playerRules->EnableAnalytics(true);
        status->inited_pt2 = true;
    }
    Startup::ReportStep("status check");
    auto& tracker = As<IStatusTracker>(statusTracker, "status tracker");
    // A false answer ends the start here: the tracker is not enabled, the port not initialised and
    // no authentication requested. inited_pt2 stays set, so a restart with the same Status does
    // not start analytics again.
    if (!tracker.CheckStatus()) {
        Startup::ReportStep("stopped by the status");
        return;
    }
    tracker.Enable();
    Startup::ReportStep("backend port");
    As<ClientKit::VornOn::IVornOnPort>(vornOnPort, "backend port").Init();
    auto& system = As<Game::Play::ISystemOperations>(systemOperations, "system operations");
    Startup::ReportStep("authentication");
    AddToChain(system.VornOnAuthenticate({}));
    Startup::ReportStep("ab tests");
    AddToChain(system.ABTestingResolve(Game::Play::TextMapHandler::Bind(
        keep, [](StartupService* self, ferrox::Ref<Game::Play::Commands::TextMap> answer) {
            self->OnABTestsResolved(ferrox::Ref<System::Object>(answer.Get()));
        })));
}

// Phase 3: the A/B tests are answered; queues the game configuration, the maps, the pack
// caching and the player state.
void StartupService::OnABTestsResolved(ferrox::Ref<System::Object> answerObject) {
    ferrox::Ref<StartupService> keep(this);
    auto* answer = dynamic_cast<StartupTypes::StringMap*>(answerObject.Get());
    if (!answer)
        ferrox::Throw<System::ArgumentNullException>("answer");
    // Emptied first, so that a test missing from the new answer does not keep its earlier value.
    abTestingResolutionHolder->Clear();
    for (const auto& pair : *answer)
        abTestingResolutionHolder->set_Item(pair.Key, pair.Value);
    // A missing key raises the dictionary's KeyNotFoundException: the step fails.
    const ferrox::StringRef referencePath = answer->get_Item(S("referencePath"));
    const ferrox::StringRef clientDlcPath = answer->get_Item(S("clientDlcPath"));
    const ferrox::StringRef contentDlcPath = answer->get_Item(S("contentDlcPath"));
    // All three paths have been read by now, so a missing key leaves the versions as they were.
    // The requests below use the full paths, not these last parts.
    versionInfo->referenceVersion = LastPathComponent(referencePath);
    versionInfo->clientDlcVersion = LastPathComponent(clientDlcPath);
    versionInfo->contentDlcVersion = LastPathComponent(contentDlcPath);

    auto& system = As<Game::Play::ISystemOperations>(systemOperations, "system operations");
    Startup::ReportStep("game configuration");
    AddToChain(system.LoadAndUnzipConfiguration(
        ferrox::NewString(Utf8(referencePath) + "/reference.lzh"), S("reference.lzh"),
        Game::Play::TextHandler::Create<&StartupService::OnReference>(keep)));
    // Forgets the streams of an earlier answer, so that OnContentAssetsMap cannot parse an old
    // client map.
    map1 = nullptr;
    map2 = nullptr;
    Startup::ReportStep("client assets map");
    AddToChain(system.LoadConfiguration(
        ferrox::NewString(Utf8(clientDlcPath) + "/assetsMap.xml"), S("clientAssetsMap.xml"),
        Game::Play::TextHandler::Create<&StartupService::OnClientAssetsMap>(keep)));
    Startup::ReportStep("content assets map");
    AddToChain(system.LoadConfiguration(
        ferrox::NewString(Utf8(contentDlcPath) + "/assetsMap.xml"), S("contentAssetsMap.xml"),
        Game::Play::TextHandler::Create<&StartupService::OnContentAssetsMap>(keep)));
    Startup::ReportStep("pack caching");
    if (cachePacksOperation && cachePacksOperation->value) {
        ferrox::Ref<System::Object> caching(
            PackCachingOperation::New(cachePacksOperation->value()).Get());
        // The same object goes to the main queue, which runs it, and to the start-up chain, which
        // follows its progress.
        As<Ops::IOperationsQueue>(dispatcher, "main queue").Enqueue(caching);
        AddToChain(caching);
    }
    Startup::ReportStep("player state");
    // Its answer continues the start in OnPlayState, which needs the reference tables already
    // parsed: without the "default" game entity it throws.
    AddToChain(system.LoadPlayState(
        Game::Play::LoadStateHandler::Create<&StartupService::OnPlayState>(keep)));
}

void StartupService::OnReference(ferrox::StringRef text) {
    auto& writer = As<ClientKit::Reference::IReferenceWriter>(referenceWriter, "reference writer");
    writer.Reset();
    writer.ParseTables(Utf8Stream(text));
}

void StartupService::OnClientAssetsMap(ferrox::StringRef text) {
    map1 = Utf8Stream(text);
}

void StartupService::OnContentAssetsMap(ferrox::StringRef text) {
    map2 = Utf8Stream(text);
    const auto& map = assetsMap->value;
    // Both maps are parsed in one go after a single reset, client map first. This relies on the
    // client map arriving before the content map: map1 is read here and nowhere else.
    map->Reset();
    if (map1)
        map->ParseMap(View(map1));
    if (map2)
        map->ParseMap(View(map2));
    RequestLocalizationPack();
}

// The localization pack at the front of the download queue; once it has arrived the texts are
// read again from it. Nothing comes back when it is present already.
void StartupService::RequestLocalizationPack() {
    Startup::ReportStep("localization pack");
    std::shared_ptr<ClientKit::DLC::IAssetsDownloading> downloading =
        assetsDownloader->value->RequestDownloading(
            ClientKit::DLC::AssetType::Pack, "localization_pack", std::nullopt,
            ClientKit::DLC::QueuePriority::Immidiate, ClientKit::DLC::QueuePosition::Head);
    if (!downloading)
        return;
    // The download can outlive this service, for instance across a restart; the weak reference
    // keeps the callback from extending its life or using it once it is gone.
    ferrox::WeakRef<StartupService> weak(ferrox::Ref<StartupService>(this));
    downloading->add_OnStatusChanged([weak](OperationStatus status) {
        // This status is the download's and hides the field of the same name. Changes to a status
        // other than Finalized are ignored.
        if (status != OperationStatus::Finalized)
            return;
        ferrox::Ref<StartupService> self = weak.Lock();
        if (!self)
            return;
        // The provider has to be in place before the locale is set. Setting the current locale
        // again changes no language; it makes the strings load anew.
        ClientKit::DLC::AssetBundlesFacade::set_provider(self->assetsProvider);
        Localization::Strings::SetLocale(Localization::Strings::Locale());
    });
}

// Phase 4: the player's state has arrived.
void StartupService::OnPlayState(
    ferrox::Ref<Game::Model::Orders::LoadStateOrderResponse> response) {
    ferrox::Ref<StartupService> keep(this);
    using Game::Model::Reference::Game::GameRef;
    Startup::ReportStep("player state loaded");
    // May be null: the nickname is then cleared and no pending notifications are read, while the
    // rules are still assigned.
    ferrox::Ref<Game::Model::State::PlayState> state = response->playState;
    if (Vornon::Vornon* vornon = Vornon::Vornon::Instance(); vornon && vornon->playerInfo)
        vornon->playerInfo->nickName = state ? state->nickname : ferrox::StringRef();
    // Sets the client's clock from the answer before the rules receive the state. This is the
    // general time provider; the play time stays frozen until near the end of the method.
    As<ClientKit::Common::ITimeProvider>(timeProvider, "time provider")
        .SetUtcTime(response->utcTime);
    auto& store = As<ClientKit::Reference::IReference>(reference, "reference");
    ClientKit::Reference::EntityRef* game =
        store.FindEntity(ferrox::ClassOf<GameRef>(), u"default");
    if (!game)
        ferrox::Throw<System::InvalidOperationException>(
            "The game configuration holds no game entity \"default\"");
    playerRules->AssignGame(ferrox::Ref<GameRef>(static_cast<GameRef*>(game)), state);
    if (!status->inited_pt3) {
        Invoke(initAdColony);
        Invoke(initFlurry);
        Invoke(initPlayhaven);
        Invoke(initMopub);
        status->inited_pt3 = true;
    }
    auto& digest = As<ClientKit::Notifications::INotificationDigest>(notificationDigest,
                                                                     "notification digest");
    // Cleared first, so a restart does not show entries of the earlier state beside the pending
    // ones read below.
    digest.Reset();
    if (state && state->pendingNotifications) {
        // A copy: appending may change the state's list.
        std::vector<ferrox::Ref<Notification>> pending;
        const auto& list = state->pendingNotifications;
        for (std::int32_t i = 0; i < list->Count(); ++i)
            pending.push_back((*list)[i]);
        // Pending notifications take the same path as those raised later, and enter the digest
        // first because this service's handler is installed after this loop.
        for (const ferrox::Ref<Notification>& notification : pending)
            OnRulesNotification(ferrox::Ref<System::Object>(notification.Get()));
    }
    // One handler on the rules however often the client restarts: this service's replaces the
    // one an earlier start-up left.
    Startup::ReplaceRulesNotificationHandler(
        playerRules,
        Game::Model::Rules::PlayRulesTypes::NotificationHandler::Bind(
            keep, [](StartupService* self, ferrox::Ref<Notification> notification) {
                self->OnRulesNotification(ferrox::Ref<System::Object>(notification.Get()));
            }));
    if (!status->inited_pt4) {
        Invoke(initPushHandling);
        Invoke(initGameTime);
        Invoke(initNanigans);
        Invoke(initAdx);
        Invoke(initVornAdjust);
        As<IPlayerPrefsWrapper>(playerPrefs, "player preferences")
            .MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object>(playerRules.Get()));
        status->inited_pt4 = true;
    }
    Startup::ReportStep("post start-up");
    // A new queue for each start, kept in a field because OnAllianceAnswered adds to it later.
    postStartupChain = operationsQueueFactory->Invoke(S("postStartupChain"));
    auto& post = As<Ops::IOperationsQueue>(postStartupChain, "post-start-up queue");
    // inited_pt5 is set in OnAllianceAnswered and not here, so a query that failed is asked again
    // at the next start. The failure itself is ignored and the rest of the queue is still filled.
    if (!status->inited_pt5) {
        auto& requests = As<Game::Operators::IVornOnRequests>(vornOnRequests, "backend requests");
        post.Enqueue(requests.GetPlayerAlliance(
            Game::Operators::TextHandler::Create<&StartupService::OnAllianceAnswered>(keep),
            Game::Operators::QueryFail::Static([] {})));
    }
    post.Enqueue(
        MakeDelegateOperation(System::Action<>::Create<&StartupService::RaiseClientLoaded>(keep)));
    post.Enqueue(As<Game::Play::IPlayOrders>(playOrders, "play orders").SyncPendingPushes());
    // Guarded so that a restart does not add a second handler, which would handle each push twice.
    if (!status->inited_pt6) {
        As<ClientKit::Pushes::IClientPushTransmitter>(transmitter, "push transmitter")
            .add_onClientPushed(ClientKit::Pushes::ClientPushHandler::Bind(
                keep, [](StartupService* self, ferrox::Ref<ClientKit::Pushes::ClientPush> push) {
                    self->OnClientPushed(ferrox::Ref<System::Object>(push.Get()));
                }));
        status->inited_pt6 = true;
    }
    if (!status->inited_pt7) {
        auto* chat = dynamic_cast<Game::Operators::ChatService*>(chatService.Get());
        // Chat is optional: an object of another type, or none, skips the rooms and the private
        // mail without an error, where As would throw.
        if (chat) {
            chat->JoinGeneralRoom(Game::Operators::RoomCallback::Static(
                                      [](ferrox::Ref<Game::Operators::BaseChatRoom>) {}),
                                  Game::Operators::ChatFailed::Static([] {}));
            chat->JoinSavedPrivateRooms(Game::Operators::ChatDone::Static([] {}));
        }
        // Kept in a field because each finished inbox status adds its follow-up to this queue
        // through FetchHead.
        mailboxChain = operationsQueueFactory->Invoke(S("mailboxChain"));
        auto& mails = As<Ops::IOperationsQueue>(mailboxChain, "mailbox queue");
        auto& box = As<Game::Operators::IMailbox>(mailbox, "mailbox");
        // For each of the three categories the status is fetched first, and its success queues the
        // fetch of that category's head. For Reports, the finished status calls FetchReportsHead,
        // which puts FetchHead(Reports) in the same mailbox queue.
        mails.Enqueue(box.FetchInboxStatus(
            MailCategory::Notifications,
            Game::Operators::MailFinished::Create<&StartupService::FetchNotificationsHead>(keep),
            IgnoreMailFailure()));
        mails.Enqueue(box.FetchInboxStatus(
            MailCategory::Reports,
            Game::Operators::MailFinished::Create<&StartupService::FetchReportsHead>(keep),
            IgnoreMailFailure()));
        mails.Enqueue(box.FetchInboxStatus(
            MailCategory::Boss,
            Game::Operators::MailFinished::Create<&StartupService::FetchBossHead>(keep),
            IgnoreMailFailure()));
        if (chat)
            mails.Enqueue(chat->FetchPrivateMail(Game::Operators::ChatDone::Static([] {}),
                                                 Game::Operators::ChatFailed::Static([] {})));
        post.Enqueue(mailboxChain);
        status->inited_pt7 = true;
        // Set when the mailbox work is queued, not when it is done; from here on the handler added
        // in Init reports no more issues.
        status->initComplete = true;
    }
    // Matches the freeze in New and lies outside the flags, because each restart makes a new
    // service that freezes play time again.
    As<ClientKit::Common::ITimeProvider>(playTime, "play time").UnfreezeTimeSync();
    Startup::OpenStore(iapService);
    Startup::ReportStep("started");
}

// Uses the supplied factory if there is one, otherwise a plain DelegateOperation, so callers need
// not know which kind they queue.
ferrox::Ref<System::Object>
StartupService::MakeDelegateOperation(ferrox::Ref<System::Action<>> action) {
    if (delegateOperationFactory)
        return delegateOperationFactory->Invoke(std::move(action));
    return ferrox::Ref<System::Object>(Ops::DelegateOperation::New(std::move(action)).Get());
}

// Needs mailboxChain, which OnPlayState sets before it queues the status requests whose success
// leads here.
void StartupService::FetchHead(MailCategory category) {
    As<Ops::IOperationsQueue>(mailboxChain, "mailbox queue")
        .Enqueue(As<Game::Operators::IMailbox>(mailbox, "mailbox")
                     .FetchHead(category, Game::Operators::MailFinished::Static([] {}),
                                IgnoreMailFailure()));
}

void StartupService::FetchNotificationsHead() {
    FetchHead(MailCategory::Notifications);
}

void StartupService::FetchReportsHead() {
    FetchHead(MailCategory::Reports);
}

void StartupService::FetchBossHead() {
    FetchHead(MailCategory::Boss);
}

void StartupService::OnAllianceAnswered(ferrox::StringRef allianceId) {
    ferrox::Ref<StartupService> keep(this);
    // Without a factory the digest stays null, and the cast below skips its set-up. The warfare
    // digest is treated alike, and the alliance event is queued even if both are null.
    playerDigest = playerAllianceFactory ? playerAllianceFactory->Invoke() : nullptr;
    if (auto* digest = dynamic_cast<PlayerAllianceDigest*>(playerDigest.Get())) {
        digest->SetAlliance(allianceId, true);
        digest->SetupNotificationDigest(notificationDigest);
        digest->add_OnNotificationCreated(
            NotificationCreated::Create<&StartupService::OnAllianceNotification>(keep));
    }
    warfareDigest = warfareFactory ? warfareFactory->Invoke() : nullptr;
    if (auto* war = dynamic_cast<Game::Operators::IWarfareDigest*>(warfareDigest.Get())) {
        war->StartWarfareWatch();
        war->add_OnNotificationCreated(Game::Operators::NotificationCreated::Bind(
            keep, [](StartupService* self, ferrox::Ref<Notification> notification) {
                self->OnWarfareNotification(ferrox::Ref<System::Object>(notification.Get()));
            }));
    }
    // Queued instead of raised at once, so it follows what the post-start-up queue already holds.
    As<Ops::IOperationsQueue>(postStartupChain, "post-start-up queue")
        .Enqueue(MakeDelegateOperation(
            System::Action<>::Create<&StartupService::RaiseAllianceInfo>(keep)));
    status->inited_pt5 = true;
}

void StartupService::RaiseAllianceInfo() {
    if (tutorial)
        tutorial->OnAllianceInfoRecieved();
    Analytics::Raise(gameEvents->OnAllianceInfoRecieved, playerDigest, warfareDigest);
}

void StartupService::RaiseClientLoaded() {
    Startup::ReportStep("client loaded");
    // Two events in a fixed order: listeners of OnClientLoaded are called before those of
    // OnLoadComplete, which also carries the rules.
    Analytics::Raise(gameEvents->OnClientLoaded);
    Analytics::Raise(gameEvents->OnLoadComplete, playerRules);
}

void StartupService::OnClientPushed(ferrox::Ref<System::Object> push) {
    if (dynamic_cast<Game::Model::Pushes::AdminPush*>(push.Get()))
        As<Game::Play::IPlayOrders>(playOrders, "play orders").SyncPendingPushes();
}

namespace {

// Turns a game notification into a digest entry with the given factory. A missing or unexpected
// object drops the notification silently, where As would throw, so it does not break the step that
// raised it.
void AppendMade(const ferrox::Ref<System::Object>& factoryObject,
                const ferrox::Ref<System::Object>& digestObject,
                ferrox::Ref<System::Object> notification) {
    auto* factory = dynamic_cast<Notifications::PlayRulesNotificationFactory*>(factoryObject.Get());
    auto* digest = dynamic_cast<ClientKit::Notifications::INotificationDigest*>(digestObject.Get());
    auto* game = dynamic_cast<Notification*>(notification.Get());
    if (!factory || !digest || !game)
        return;
    digest->Append(factory->Invoke(ferrox::Ref<Notification>(game)));
}

} // namespace

void StartupService::OnRulesNotification(ferrox::Ref<System::Object> notification) {
    AppendMade(notificationFactory, notificationDigest, std::move(notification));
}

// Differs from the other two only in its factory; all three append to the same digest.
void StartupService::OnAllianceNotification(ferrox::Ref<System::Object> notification) {
    AppendMade(allianceNotificationFactory, notificationDigest, std::move(notification));
}

void StartupService::OnWarfareNotification(ferrox::Ref<System::Object> notification) {
    AppendMade(warfareNotificationFactory, notificationDigest, std::move(notification));
}

} // namespace Vorn::Tarnwick::Services
