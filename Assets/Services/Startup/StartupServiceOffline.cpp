/*
 * Runs the whole offline start synchronously inside New, with each step reported by name before
 * its work begins. Data goes from text to state: the reference XML fills the reference store,
 * client.conf fills the configuration, and the default player is then made from the game entity in
 * that store. Notifications, supplied factories, the loaded event and the store follow, so a
 * failed load raises a script exception before they are reached. The text source and the settled
 * flag are process-wide and have to be set before New. Afterwards the service object serves to
 * pass play-rules notifications on to the digest.
 */
#include "Services/Startup/StartupServiceOffline.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Reference/IReference.h"
#include "DLC/Registration/NativeServices.h"
#include "Foundation/Logging/EngineLog.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/TutorialState.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/Notifications/InGameNotifications.h"
#include "Services/Startup/StartupSteps.h"
#include "Services/Startup/StartupSubscriptions.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <span>

namespace Vorn::Tarnwick::Services {

namespace {

using Game::Model::State::Notifications::Notification;

// Turns a dependency held as a plain object into the interface a step needs. An empty reference
// fails like a wrong type, because dynamic_cast of null gives null. The result borrows from
// `held`, which must outlive it.
template <class I> I& Need(const ferrox::Ref<System::Object>& held, const char* what) {
    auto* face = dynamic_cast<I*>(held.Get());
    if (!face)
        ferrox::Throw<System::InvalidCastException>(std::string("The offline start-up's ") + what +
                                                    " is not of the expected interface");
    return *face;
}

// One source for the process, built empty on first use; the empty state means that texts come from
// the engine.
StartupServiceOffline::TextResources& TextSource() {
    static StartupServiceOffline::TextResources source;
    return source;
}

std::optional<std::string> EngineTextResource(std::string_view name) {
    ferrox::Ref<OndraEngine::TextAsset> asset =
        OndraEngine::Resources::Load<OndraEngine::TextAsset>(ferrox::NewString(name).Get());
    ferrox::StringRef text = asset ? asset->get_text() : ferrox::StringRef();
    // An asset that was not found and one without text end the same way, as nullopt. An empty but
    // present string passes as a valid text.
    if (!text)
        return std::nullopt;
    return ferrox::ToUtf8(text.Get());
}

// The text of a built-in text resource; InvalidOperationException when there is none.
std::string ResourceText(const char* name) {
    const StartupServiceOffline::TextResources& source = TextSource();
    // An installed source replaces the engine's lookup entirely: when it answers nullopt, the
    // engine is not asked as a second choice.
    std::optional<std::string> text = source ? source(name) : EngineTextResource(name);
    if (!text)
        ferrox::Throw<System::InvalidOperationException>(
            std::string("Offline start-up: the text resource \"") + name + "\" is missing");
    return std::move(*text);
}

// Relaxed access is enough, since the flag publishes no other data along with it.
std::atomic<bool> g_settledStart{false};

// What a settled player owns besides his faction's agent: the agents for sale, the first gear
// items of the catalogue and enough of every currency to buy, build and train.
constexpr std::int32_t kSettledMoney = 50000;
constexpr std::int32_t kSettledHC = 500;
constexpr std::int32_t kSettledCF = 2000;
// An upper limit: with two gear items in the catalogue both are given, with ten the first four.
constexpr std::size_t kSettledGearItems = 4;

// Expects the default play state to be in place already and changes it through the play rules' own
// operations. A part the catalogue or the rules cannot supply, such as factions, tutorial rules or
// gear, is skipped without an error.
void SettleNewPlayer(Game::Model::Rules::PlayRules& player,
                     ClientKit::Reference::IReference& store) {
    namespace Model = Game::Model;
    // Each call makes a new source record, so the grants below share the function but not a
    // record.
    const Model::Rules::SourceFn source = []() { return Model::Rules::AnalyticSourceInfo::New(); };
    const auto factions = player.GetFactions();
    if (!factions.empty())
        player.SetCurrentFaction(factions.front(), true);
    if (ferrox::Ref<Model::Rules::TutorialRules> tutorial = player.GetTutorialRules())
        tutorial->SetStep(Model::Tutorial::Enums::TutorialStep::Complete);
    for (const auto& agent : player.GetAgentsForPurchase())
        player.CreateAgent(agent, source);
    if (const auto* gear =
            store.TrySortedEntities(ferrox::ClassOf<Model::Reference::Gear::GearRef>())) {
        for (std::size_t i = 0; i < gear->size() && i < kSettledGearItems; ++i)
            player.AcquireItem(ferrox::Ref<Model::Reference::Items::ItemRef>(
                                   static_cast<Model::Reference::Items::ItemRef*>((*gear)[i])),
                               1, source);
    }
    using Model::Enums::Resource;
    // These come on top of the new-game amounts; HC has its own grant operation instead of
    // GainResource.
    player.GainResource(Resource::Money, kSettledMoney, source);
    player.GainResource(Resource::CF, kSettledCF, source);
    player.GrantHC(kSettledHC, source);
}

// Logs first, so the message is kept even when a caller swallows the exception. It never returns
// normally, and New relies on that: after the game lookup fails, the null entity must not be used.
void Fail(const std::string& message) {
    Diagnostics::EngineLog& log = Diagnostics::GetEngineLog();
    if (log.debugLog)
        log.debugLog(Diagnostics::LogType::Error, message, nullptr);
    ferrox::Throw<System::InvalidOperationException>(message);
}

} // namespace

bool OfflineSettledStart() noexcept {
    return g_settledStart.load(std::memory_order_relaxed);
}

// New reads the flag once, right after assigning the default play state, so a change made later
// affects the next start.
void SetOfflineSettledStart(bool settled) noexcept {
    g_settledStart.store(settled, std::memory_order_relaxed);
}

// Makes the interface, the two private fields and both operations known to the run time under this
// class.
FERROX_DESCRIBE(StartupServiceOffline) {
    builder.AddInterface(ferrox::ClassOf<IStartupService>());
    VORN_STARTUPSERVICEOFFLINE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, StartupGame);
    FERROX_METHOD(builder, RestartGame);
}

void StartupServiceOffline::SetTextResources(TextResources source) {
    TextSource() = std::move(source);
}

// With the data folder "/app/Data" the result is "/app/Data/Assets/Configs/Resources/client.conf".
// A null and an empty data path are treated alike.
std::string StartupServiceOffline::ClientConfigPath() {
    ferrox::StringRef data = OndraEngine::Application::get_dataPath();
    std::filesystem::path root = data && data->GetLength() > 0
                                     ? std::filesystem::path(ferrox::ToUtf8(data.Get()))
                                     : std::filesystem::current_path();
    return (root / "Assets" / "Configs" / "Resources" / "client.conf").string();
}

ferrox::Ref<StartupServiceOffline> StartupServiceOffline::New(
    ferrox::Ref<ClientConfiguration> configuration,
    ferrox::Ref<ClientKit::Operations::OperationSet>, ferrox::Ref<System::Object>,
    ferrox::Ref<StartupTypes::StringMap>, ferrox::Ref<StartupTypes::IssueFactory> issueFactory,
    ferrox::Ref<System::Object> issueDispatcher, ferrox::Ref<System::Object>,
    ferrox::Ref<System::Object>, ferrox::Ref<System::Object> iapService,
    ferrox::Ref<Game::Play::Tutorial> tutorial, ferrox::Ref<System::Object> reference,
    ferrox::Ref<System::Object> referenceWriter, ferrox::Ref<System::Object> serializer,
    StartupTypes::PlayRulesRef playerRules,
    ferrox::Ref<StartupTypes::ObjectFactory> playerAllianceFactory,
    ferrox::Ref<StartupTypes::ObjectFactory> warfareFactory, ferrox::Ref<System::Object>,
    ferrox::Ref<System::Object> notificationDigest, ferrox::Ref<System::Object> notificationFactory,
    ferrox::Ref<StartupTypes::ObjectFactory>,
    ferrox::Ref<StartupTypes::ObjectFactory> pushHandlerFactory,
    ferrox::Ref<StartupTypes::ObjectFactory> gameTimerFactory, ferrox::Ref<System::Object>,
    ferrox::StringRef, ferrox::Ref<System::Object> playerPrefs,
    ferrox::Ref<ClientKit::DLC::Services::IAssetsMap> assetsMap,
    ferrox::Ref<Analytics::GameEvents> gameEvents, ferrox::Ref<System::Object> frameTimer) {
    using Game::Model::Reference::Game::GameRef;
    // These four are used unconditionally below. The reference, its writer, the serializer and the
    // preferences are checked by Need at their step, while the tutorial, the factories and the
    // purchase service may be null.
    if (!configuration || !playerRules || !assetsMap || !gameEvents)
        ferrox::Throw<System::ArgumentNullException>(
            "configuration, playerRules, assetsMap and gameEvents");
    auto self = ferrox::New<StartupServiceOffline>();
    // Kept because OnRulesNotification needs both long after New has returned.
    self->notificationDigest = std::move(notificationDigest);
    self->notificationFactory = std::move(notificationFactory);
    Startup::ReportStep("offline");

    // Installed ahead of the loading steps, so exceptions logged while they run already pass
    // through the filter.
    Startup::InstallExceptionsFilter(std::move(issueFactory), std::move(issueDispatcher),
                                     std::move(frameTimer));

    // The game configuration. A restart parses it again, into an emptied store.
    Startup::ReportStep("game configuration");
    {
        const std::string xml = ResourceText("reference");
        auto& writer =
            Need<ClientKit::Reference::IReferenceWriter>(referenceWriter, "reference writer");
        writer.Reset();
        // The span views the bytes of `xml` without copying them, so the string stays in scope
        // until parsing is done.
        writer.ParseTables(ferrox::New<System::IO::MemoryStream>(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size())));
    }

    Startup::ReportStep("client configuration");
    {
        const std::string path = ClientConfigPath();
        std::ifstream in(path, std::ios::binary);
        if (!in)
            Fail("Offline start-up: cannot read " + path);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        auto& reader = Need<ClientKit::Common::ISerializer>(serializer, "serializer");
        // ApplyText answers with the reason for a refusal; an empty answer means the document was
        // accepted.
        const std::string refusal = configuration->ApplyText(ferrox::NewString(text).Get(), reader);
        if (!refusal.empty())
            Fail("Offline start-up: " + path + ": " + refusal);
    }

    Startup::ReportStep("player state");
    {
        auto& store = Need<ClientKit::Reference::IReference>(reference, "reference");
        // Works only after the tables have been parsed. The lookup by GameRef's class is what
        // makes the static_cast below valid.
        ClientKit::Reference::EntityRef* game =
            store.FindEntity(ferrox::ClassOf<GameRef>(), u"default");
        if (!game)
            Fail("Offline start-up: the game configuration holds no game entity \"default\"");
        playerRules->AssignGame(ferrox::Ref<GameRef>(static_cast<GameRef*>(game)), {});
        // The default state is made from the game assigned just before, and settling the player
        // needs that state; the three steps cannot change places.
        playerRules->AssignDefaultPlayState();
        if (OfflineSettledStart())
            SettleNewPlayer(*playerRules, store);
    }

    Startup::ReportStep("content assets map");
    {
        const std::string map = ResourceText("contentAssetsMap");
        assetsMap->value->Reset();
        assetsMap->value->ParseMap(map);
    }

    ferrox::Ref<StartupServiceOffline> keep = self;
    // Subscribed after the player state is ready, so what the rules raise during settling does not
    // go through this service's handler.
    Startup::ReplaceRulesNotificationHandler(
        playerRules, Startup::RulesNotificationHandler::Bind(
                         keep, [](StartupServiceOffline* service, ferrox::Ref<Notification> n) {
                             service->OnRulesNotification(ferrox::Ref<System::Object>(n.Get()));
                         }));
    if (pushHandlerFactory)
        pushHandlerFactory->Invoke();
    if (gameTimerFactory)
        gameTimerFactory->Invoke();
    Need<IPlayerPrefsWrapper>(playerPrefs, "player preferences")
        .MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object>(playerRules.Get()));
    // No alliance is requested from a backend here, so the tutorial is told at once and the digest
    // below receives an empty alliance.
    if (tutorial)
        tutorial->OnAllianceInfoRecieved();
    if (playerAllianceFactory) {
        ferrox::Ref<System::Object> digest = playerAllianceFactory->Invoke();
        // The factory may return null or another kind of object; the alliance is then simply not
        // set.
        if (auto* alliance = dynamic_cast<PlayerAllianceDigest*>(digest.Get()))
            alliance->SetAlliance({}, true);
    }
    if (warfareFactory)
        warfareFactory->Invoke();
    Startup::ReportStep("client loaded");
    Analytics::Raise(gameEvents->OnClientLoaded);
    // Last, as online: the store opens (its products validated against the platform's store, so
    // the bank shows their prices) and pending store transactions proceed.
    Startup::OpenStore(iapService);
    return self;
}

void StartupServiceOffline::StartupGame() {
    ferrox::Throw<System::NotImplementedException>("StartupServiceOffline.StartupGame");
}

// A restart of the offline client is another call of New, which empties the stores and replaces
// the handler and the filter.
void StartupServiceOffline::RestartGame() {
    ferrox::Throw<System::NotImplementedException>("StartupServiceOffline.RestartGame");
}

// Converts the notification through the factory and appends the result. If the factory, the digest
// or the notification is absent or of another type, nothing is appended and no error is raised.
void StartupServiceOffline::OnRulesNotification(ferrox::Ref<System::Object> notification) {
    auto* factory =
        dynamic_cast<Notifications::PlayRulesNotificationFactory*>(notificationFactory.Get());
    auto* digest =
        dynamic_cast<ClientKit::Notifications::INotificationDigest*>(notificationDigest.Get());
    auto* game = dynamic_cast<Notification*>(notification.Get());
    if (factory && digest && game)
        digest->Append(factory->Invoke(ferrox::Ref<Notification>(game)));
}

} // namespace Vorn::Tarnwick::Services
