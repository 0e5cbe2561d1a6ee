/*
 * Shows the boss creation, fight and lobby screens with real view models over the sample
 * catalogue, with no backend behind them. Small doubles stand in for the signed-in player, the
 * operations queue, the order commands and the clock, so nothing is sent and time does not move.
 * Each Show function installs the texts, builds rules for a new player, creates the models and
 * binds the caller's view. Item factories capture nothing and read the static Shown record
 * instead, so it must be filled before an item is made, and one screen must be cleaned up before
 * the next is shown.
 */
#include "BossVariants.h"
#include "ScreenshotCatalogues.h"

#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "DialogVariants.h"
#include "FacilityListVariant.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SamplePictures.h"
#include "SampleReference.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Boss/BossCreation.h"
#include "UI/Screens/Boss/BossDialogViews.h"
#include "UI/Screens/Boss/BossDigestStub.h"
#include "UI/Screens/Boss/BossFightItems.h"
#include "UI/Screens/Boss/BossFightViewModel.h"
#include "UI/Screens/Boss/BossFightViews.h"
#include "UI/Screens/Boss/BossLobby.h"
#include "UI/Screens/Boss/BossProtoItem.h"
#include "UI/Screens/Boss/BossRunningItems.h"
#include "UI/Screens/Boss/BossScreenViewModel.h"
#include "UI/Screens/Boss/BossScreenViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>

namespace Screenshots {

namespace B = Vorn::Tarnwick::UIIoC::Game::Boss;
namespace Asset = Vorn::Tarnwick::UIIoC::Game::Common::Asset;

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Vorn;
namespace M = Tarnwick::Game::Model;
namespace SI = M::State::Infusions;
namespace Ops = ClientKit::Operations;

// The signed-in player of the pictures.
class PicturePort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(PicturePort, System::Object)
public:
    PicturePort() = default;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    // No platform object exists here, so code using this port can rely on PlayerInfo but not on
    // the platform itself.
    Vornon::Vornon* VornOn() override { return nullptr; }
    // Makes a new record on each call. The id is the one the fight and lobby variants pass when
    // they create the boss, so the player and the boss's creator are the same person.
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(ferrox::NewString("me"),
                                                        ferrox::NewString("Agent Vale"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

// A queue that holds what the fight sends and never runs it (the picture waits for nothing).
class StillQueue final : public System::Object, public Ops::IOperationsQueue {
    FERROX_CLASS(StillQueue, System::Object)
public:
    StillQueue() = default;
    // Handlers are dropped rather than stored: as no operation runs, none of these events could
    // ever be raised.
    void add_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void remove_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler>) override {}
    void remove_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler>) override {}
    // Null rather than an empty list, so a caller that walks the entries must check first.
    ferrox::Ref<Ops::QueueEntryList> Entries() override { return nullptr; }
    // The operation goes straight back to the caller, which gets the handle it would have from a
    // working queue, but its completion never comes.
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> op) override { return op; }
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> op) override { return op; }
    void WaitForAllDispatched(ferrox::Ref<Ops::OnAllDispatchedHandler>) override {}
    void ClearQueue() override {}
    void StopTimer() override {}
};

// The factories of the fight's order commands: each order becomes no command at all.
class NoCommands final : public System::Object, public ClientKit::Common::IFactoryFactory {
    FERROX_CLASS(NoCommands, System::Object)
public:
    NoCommands() = default;
    // Must be set before the first factory is asked for, since ResolvingContainer returns it as it
    // is; MakeNoCommands does this.
    ferrox::Ref<DI::Container> container;

protected:
    ferrox::Ref<DI::Container> ResolvingContainer() override { return container; }
};

// A clock standing at noon of 1 March 2026, so that the fight's time left does not move.
class BossPictureClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(BossPictureClock, System::Object)
public:
    BossPictureClock() = default;
    System::DateTime GetUtcTime() override {
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        // The callback is dropped and never called, so nothing may wait for its answer; the time
        // is already reported as valid.
        return nullptr;
    }
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};

// What the item factories need while a screen is open. Their lambdas are static and cannot
// capture, so they look here at the moment an item is made. The creation and fight variants leave
// lobby and events null; the boss screen fills in all four.
struct Shown {
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<B::BossLobby> lobby;
    ferrox::Ref<Tarnwick::Services::Analytics::GameEvents> events;
    ferrox::Ref<DI::Container> pictures; // the portraits and the lair, as content delivery gives
};
// One record for the whole program. A cleanup resets it as a whole, so running an old cleanup
// after a new variant has opened would clear the new one's state.
Shown& Current() {
    static Shown shown;
    return shown;
}

ferrox::StringRef Text(const char* text) {
    return ferrox::NewString(text);
}

// The sample catalogue's rules with a new player of its default game.
ferrox::Ref<M::Rules::PlayRules> SampleRules(ferrox::Ref<ClientKit::Reference::Reference>& out) {
    // The span below points into this string without copying it, so the string has to stay alive
    // while the tables are parsed.
    const std::string xml = sample_content::ReferenceXmlText();
    // The catalogue is handed out separately from the rules so that callers can look up the boss
    // in it and keep it alive in their closures.
    out = ferrox::New<ClientKit::Reference::Reference>();
    out->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    auto clock = ferrox::New<BossPictureClock>();
    // Looks the game up by the manifest's default name, so the sample catalogue must hold a game
    // under that name.
    auto game = out->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    auto rules = M::Rules::PlayRules::New(
        nullptr, out.Get(), dynamic_cast<ClientKit::Common::ITimeProvider*>(clock.Get()), nullptr);
    // Order matters: the default play state is made for the assigned game, and the nickname can be
    // set only once that state exists.
    rules->AssignGame(game, nullptr);
    rules->AssignDefaultPlayState();
    // The same name as PicturePort gives, so the player reads alike wherever a screen takes it
    // from.
    rules->GetPlayState()->nickname = Text("Agent Vale");
    return rules;
}

// Builds a container with a factory inside a factory: resolving gives a command factory, and
// calling that gives a null command whatever the order and handlers are. The handlers are
// therefore never called, neither for success nor for failure.
ferrox::Ref<NoCommands> MakeNoCommands() {
    auto container = DI::Container::New();
    using ClientKit::Orders::OrderCGSCommand;
    using ClientKit::Orders::OrderCGSCommandFactory;
    container->Register<OrderCGSCommandFactory>(
        DI::Factory<OrderCGSCommandFactory>::Static([](ferrox::Ref<DI::Container>) {
            return OrderCGSCommandFactory::Static(
                [](ferrox::Ref<ClientKit::Orders::Order>,
                   ferrox::Ref<ClientKit::Orders::OrderResponseHandler>,
                   ferrox::Ref<ClientKit::Orders::OrderFailHandler>) {
                    return ferrox::Ref<OrderCGSCommand>();
                });
        }));
    auto factories = ferrox::New<NoCommands>();
    factories->container = container;
    return factories;
}

// English is the sole language installed. The first four keys name the boss and its roles from the
// sample catalogue; the rest are screen labels, where {0} is filled in when shown, so a level of 5
// reads "Required level: 5". Each cleanup removes the texts again with Strings::Destroy.
void InstallBossTexts() {
    InstallScreenshotCatalogues({{"en",
                                  {{{"Reference", "IDS_BOSS_SAMPLE"}, "The Courier Ring"},
                                   {{"Reference", "IDS_BOSS_SAMPLE_GUARD"}, "Guard"},
                                   {{"Reference", "IDS_BOSS_SAMPLE_COURIER"}, "Courier"},
                                   {{"Reference", "IDS_BOSS_SAMPLE_LEADER"}, "Ring leader"},
                                   {{"", "IDS_REQUIRED_LEVEL"}, "Required level: {0}"},
                                   {{"", "IDS_NO_MISSION_REQUIRED"}, "No mission required"},
                                   {{"", "IDS_REQUIRED_MISSION"}, "Required mission: {0}"},
                                   {{"", "IDS_PLAYERS"}, "Players"},
                                   {{"", "IDS_DAMAGE"}, "damage"},
                                   {{"", "IDS_POINTS"}, "points"}}}});
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

void RegisterBossVariantClasses(ferrox::Image& image) {
    using namespace TARNWICK_TEST_UNIT;
    ferrox::RegisterClass<PicturePort>(image, "ScreenshotTests");
    ferrox::RegisterClass<StillQueue>(image, "ScreenshotTests");
    ferrox::RegisterClass<NoCommands>(image, "ScreenshotTests");
    ferrox::RegisterClass<BossPictureClock>(image, "ScreenshotTests");
}

FERROX_DESCRIBE(TARNWICK_TEST_UNIT::PicturePort) {}
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::StillQueue) {}
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::NoCommands) {}
// The clock also names its interface in the runtime's class description, beside the C++ base class
// that the cast in SampleRules relies on.
FERROX_DESCRIBE(TARNWICK_TEST_UNIT::BossPictureClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

std::function<void()> ShowSampleBossCreation(B::BossCreationView& view) {
    using namespace TARNWICK_TEST_UNIT;
    InstallBossTexts();
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    // Set before any factory can run, because the item factory below takes the rules from here and
    // not from a capture.
    Current().rules = SampleRules(reference);
    // The boss is found by its catalogue id, so renaming it in the sample content would leave this
    // screen without a boss.
    auto boss = reference->Get<M::Reference::Infusions::InfusionRef>(Text("boss_sample"));
    // One empty action serves both callbacks of the creation model, so pressing a button leaves
    // the picture as it is.
    auto nothing = System::Action<>::Static([] {});
    // Reads the rules when an item is made, not when the factory is. Items can therefore be made
    // only between the line that fills Current and the cleanup that empties it.
    auto items = B::BossCreateRequiredItemViewModelFactory::Static([](B::BossItemRef item,
                                                                      std::int32_t count) {
        return ferrox::Ref<B::IBossCreateRequiredItemViewModel>(
            B::BossCreateRequiredItemViewModel::New(Current().rules, std::move(item), count).Get());
    });
    auto vm =
        B::BossCreationViewModel::New(ferrox::New<PicturePort>(), Current().rules, NewNoOrders(),
                                      nullptr, items, nullptr, boss, nothing, nullptr, nothing);
    ferrox::Ref<B::BossCreationView> self(&view);
    // The container is kept in the shared record, so the picture factories resolved from it do not
    // outlive their source while the view is open.
    Current().pictures = NewSamplePictures();
    auto& pictures = Current().pictures;
    self->Setup(pictures->Resolve<Asset::AgentIconBindingFactory>(),
                pictures->Resolve<Asset::AgentBackgroundBindingFactory>(),
                pictures->Resolve<Asset::TextureBindingFactory>(), nullptr);
    self->set_viewModel(vm);
    // The order runs from the outside in: the view lets go of the model, the model is destroyed,
    // and then the rules, pictures and texts it used are released. The catalogue is captured just
    // to keep it alive until then.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        Localization::Strings::Destroy();
    };
}

std::function<void()> ShowSampleBossFight(B::BossFightView& view) {
    using namespace TARNWICK_TEST_UNIT;
    InstallBossTexts();
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    Current().rules = SampleRules(reference);
    auto& rules = Current().rules;
    auto boss = reference->Get<M::Reference::Infusions::InfusionRef>(Text("boss_sample"));
    // Read once and used both for creating the boss and for its info record, so the two start
    // times are equal and no time has passed in the fight. The clock stands still, so a second
    // reading would not drift either.
    const std::int64_t now = B::BossNowMS(*rules);
    // Puts the boss into the player's state. This must come before the lookup by reference below,
    // which would otherwise have nothing to find.
    rules->CreateInfusionLocalState(boss, Text("me"), now);
    auto info = ferrox::New<SI::InfusionInfo>();
    info->state = rules->GetPersonalActiveInfusionByRef(boss.Get());
    info->timeStartedMS = now;
    info->timeBeatenMS = -1;
    // One participant who is also the creator, matching the single player in the state.
    info->participants = 1;
    info->isCreatedByMe = true;
    auto events = Tarnwick::Services::Analytics::GameEvents::New();
    // The digest gets the still queue and the empty command factories, so whatever the fight tries
    // to send ends there. The null arguments are services that this picture does without.
    auto digest = B::BossDigestStub::New(
        rules, NewNoOrders(), rules, nullptr, nullptr, ferrox::New<PicturePort>(), nullptr, nullptr,
        ferrox::New<StillQueue>(), MakeNoCommands(), nullptr, nullptr, info, events, nullptr);
    // The fight object and the leaderboard entry are moved into the item model, while the rules
    // come from the shared record.
    auto members = B::BossFightMemberItemViewModelFactory::Static(
        [](ferrox::Ref<System::Object> fight, ferrox::Ref<SI::InfusionLeaderboardItem> item) {
            return ferrox::Ref<B::IBossFightMemberItemViewModel>(
                B::BossFightMemberItemViewModel::New(Current().rules, std::move(fight),
                                                     std::move(item))
                    .Get());
        });
    // Log entries need just the boss and the log item, so this factory does not touch the shared
    // record.
    auto log = B::BossFightLogItemViewModelFactory::Static(
        [](B::BossInfusionRef proto, ferrox::Ref<SI::InfusionLogItem> item) {
            return ferrox::Ref<B::IBossFightLogItemViewModel>(
                B::BossFightLogItemViewModel::New(std::move(proto), std::move(item)).Get());
        });
    // The picture presses no button: every opener opens nothing.
    auto vm = B::BossFightViewModel::New(rules, nullptr, digest, NewStillTimer(), members, log,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, events);
    ferrox::Ref<B::BossFightView> self(&view);
    Current().pictures = NewSamplePictures();
    self->Setup(Current().pictures->Resolve<Asset::AgentIconBindingFactory>(),
                Current().pictures->Resolve<Asset::AgentBackgroundBindingFactory>());
    self->set_viewModel(vm);
    // The digest is held here as well because the cleanup has to end it itself.
    return [self, vm, digest, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        // The digest was made by this function and handed to the view model, so it is ended
        // separately, and after the model that uses it.
        digest->OnDestroyed();
        Current() = Shown{};
        Localization::Strings::Destroy();
    };
}

namespace TARNWICK_TEST_UNIT {
namespace {

// The digest of a boss entry, as the boss screen's registration makes it (no backend behind).
ferrox::Ref<System::Object> SampleDigest(ferrox::Ref<SI::InfusionInfo> info) {
    // Takes the rules and events from the shared record, so both must be set before the screen
    // asks for a digest. Each call makes a new digest with its own port, queue and commands, tied
    // to the one entry passed in.
    auto& rules = Current().rules;
    return ferrox::Ref<System::Object>(
        B::BossDigestStub::New(rules, NewNoOrders(), rules, nullptr, nullptr,
                               ferrox::New<PicturePort>(), nullptr, nullptr,
                               ferrox::New<StillQueue>(), MakeNoCommands(), nullptr, nullptr,
                               std::move(info), Current().events, nullptr)
            .Get());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleBossScreen(B::BossScreenView& view) {
    using namespace TARNWICK_TEST_UNIT;
    InstallBossTexts();
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    Current().rules = SampleRules(reference);
    // Stored in the shared record, unlike in the fight variant, because the lobby, the digests and
    // the running items must all report to the same events object.
    Current().events = Tarnwick::Services::Analytics::GameEvents::New();
    auto& rules = Current().rules;
    auto boss = reference->Get<M::Reference::Infusions::InfusionRef>(Text("boss_sample"));
    const std::int64_t now = B::BossNowMS(*rules);
    rules->CreateInfusionLocalState(boss, Text("me"), now);
    // Has to exist before any of the factories below is called, since each of their items takes
    // the lobby from the shared record.
    Current().lobby = B::BossLobby::New(rules, ferrox::New<StillQueue>(), MakeNoCommands(), nullptr,
                                        Current().events);
    // For entries the player already takes part in. The model receives the digest as a plain
    // object, the same form in which SampleDigest returns it.
    auto items = B::BossItemViewModelFactory::Static([](ferrox::Ref<System::Object> digest) {
        auto nothing = System::Action<>::Static([] {});
        return ferrox::Ref<B::IBossRunningItemViewModel>(
            B::BossItemViewModel::New(std::move(digest), Current().lobby, nullptr, nullptr, nothing,
                                      nothing, Current().events, Current().rules, NewStillTimer())
                .Get());
    });
    // Joinable entries share the running item interface, so the screen can treat both kinds alike,
    // but their model takes no events object.
    auto joins = B::BossJoinItemViewModelFactory::Static([](ferrox::Ref<System::Object> digest) {
        auto nothing = System::Action<>::Static([] {});
        return ferrox::Ref<B::IBossRunningItemViewModel>(
            B::BossJoinItemViewModel::New(std::move(digest), Current().lobby, nullptr, nullptr,
                                          nothing, nothing, Current().rules, NewStillTimer())
                .Get());
    });
    // For the catalogue's bosses that could be started. These have no digest yet, so the model is
    // built from the catalogue entry itself.
    auto protos = B::BossProtoItemViewModelFactory::Static(
        [](ferrox::Ref<Tarnwick::Services::BossTypes::InfusionRef> proto) {
            return ferrox::Ref<B::IBossProtoItemViewModel>(
                B::BossProtoItemViewModel::New(Current().rules, Current().lobby, std::move(proto),
                                               System::Action<>::Static([] {}), NewStillTimer())
                    .Get());
        });
    // A plain function is enough here, as SampleDigest finds its state in the shared record.
    auto digests = B::BossDigestFactory::Static(&SampleDigest);
    auto vm =
        B::BossScreenViewModel::New(rules, ferrox::Ref<System::Object>(Current().lobby.Get()),
                                    items, protos, joins, digests, System::Action<>::Static([] {}));
    // The lobby's fetch answered with the boss just created, as the backend lists it.
    auto info = ferrox::New<SI::InfusionInfo>();
    // Points at the state created above, so the info and the lists in the response describe the
    // same boss.
    info->state = rules->GetPersonalActiveInfusionByRef(boss.Get());
    info->timeStartedMS = now;
    info->timeBeatenMS = -1;
    info->participants = 1;
    info->isCreatedByMe = true;
    auto fetched = ferrox::New<M::Infusions::FetchActiveBossesOrderResponse>();
    // The lists are taken from the play state, where CreateInfusionLocalState put the boss, so the
    // answer cannot disagree with the rules.
    fetched->activeInfusions = rules->GetPlayState()->activeInfusions;
    fetched->personalInfusions = rules->GetPlayState()->personalInfusions;
    fetched->activeInfusionInfo = Tarnwick::Services::LobbyInfoList::New();
    fetched->activeInfusionInfo->Add(info);
    // The response is handed to the lobby directly, because the still queue would never run the
    // fetch that normally brings it. This happens after the screen model is built and before the
    // view is bound.
    Current().lobby->OnFetchActiveBossesOrderResponse(
        ferrox::Ref<ClientKit::Orders::OrderResponse>(fetched.Get()));
    ferrox::Ref<B::BossScreenView> self(&view);
    Current().pictures = NewSamplePictures();
    self->Setup(Current().pictures->Resolve<Asset::AgentIconBindingFactory>(),
                Current().pictures->Resolve<Asset::AgentBackgroundBindingFactory>());
    self->set_viewModel(vm);
    // Same order as in the other variants: unbind, destroy the model, then drop the shared record
    // with its lobby, events and pictures, and the texts last.
    return [self, vm, reference] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
