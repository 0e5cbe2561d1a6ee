// One assistance order to quiescence: the set-faction order run through the client's order
// executor over the real rules (the order facade's local path), which raises the rules' state
// change; with the factions screen's view model bound to its view (three carousel items) and the
// rewards list open over it, every cached value is read again and compared, and the changed ones
// reach their widgets. The same order with no view model alive is the baseline. Between
// iterations (untimed) the clock moves past the faction's buff and the finished term is ended,
// so that each order is valid and the state does not grow.
// A third case adds the main bar bound to its view (the bar's notification centre with it) and
// the assistance-granted dialog open over the screen, as the game shows them after a request.
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/Pipeline.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/Timer.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SampleReference.h"
#include "Services/Mail/CombinedMail.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Screens/Factions/AssistanceGranted/AssistanceGranted.h"
#include "UI/Screens/Factions/FactionsRegistration.h"
#include "UI/Screens/Factions/FactionsView.h"
#include "UI/Screens/Factions/FactionsViewModel.h"
#include "UI/Screens/Factions/Rewards/RewardsList.h"
#include "UI/Screens/MainBar/IMainBar.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>

namespace Bench {

namespace Rules = Vorn::Tarnwick::Game::Model::Rules;
namespace Refs = Vorn::Tarnwick::Game::Model::Reference;
namespace F = Vorn::Tarnwick::UIIoC::Game::Factions;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;

// Time moves only when code writes it: World sets a start and Order adds two days per iteration.
// Since the rules read their time here, a run does not depend on the machine's clock.
class Clock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(Clock, System::Object)
public:
    Clock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // Returns null and drops the callback, so code that waits for the time request to finish is
    // not called back through this clock.
    ObjectRef RequestUtcTime(bool,
                             ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
// The runtime's class description lists the interface separately from the C++ base. The four
// doubles in this file each do both, and the interface named here has to be one that the C++ bases
// implement.
FERROX_DESCRIBE(Clock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

// Only the faction order does work here; the other members of IPlayOrders come from the base.
// World::Order calls it directly, and the factions view model and the bar's container get the same
// instance.
class Orders final : public System::Object,
                     public Vorn::Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(Orders, System::Object)
public:
    Orders() = default;
    // Kept as a plain object and cast back at each call. World fills it after construction, and
    // that must happen before the first SetFaction.
    ObjectRef executor;
    void SetFaction(ferrox::Ref<F::FactionRef> faction, bool grantAgent) override {
        auto order = Vorn::Tarnwick::Game::Model::Orders::SetFactionOrder::New();
        order->args->faction = std::move(faction);
        order->args->grantAgent = grantAgent;
        // Casting to a reference makes an executor of the wrong type throw std::bad_cast here
        // instead of giving a null pointer. Each call hands over a newly made order, so no
        // arguments carry over from the one before.
        dynamic_cast<Vorn::ClientKit::Orders::OrderExecutor&>(*executor).Execute(
            ferrox::Ref<Vorn::ClientKit::Orders::Order>(order.Get()));
    }
};
FERROX_DESCRIBE(Orders) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Game::Play::IPlayOrders>());
}

// Overrides nothing: all behaviour comes from the base. It is there so that the bar's mail
// services have an object to hold.
class Mailbox final : public System::Object,
                      public Vorn::Tarnwick::Game::Operators::NullMailboxMembers {
    FERROX_CLASS(Mailbox, System::Object)
public:
    Mailbox() = default;
};
FERROX_DESCRIBE(Mailbox) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Game::Operators::IMailbox>());
}

// Every integer key reads as 0 and writes are dropped, so a value stored through SetInt is not
// seen by a later GetInt, and no preference carries over between iterations or runs.
class Prefs final : public System::Object, public Vorn::Tarnwick::Services::NullPlayerPrefsMembers {
    FERROX_CLASS(Prefs, System::Object)
public:
    Prefs() = default;
    std::int32_t GetInt(ferrox::StringRef) override { return 0; }
    void SetInt(ferrox::StringRef, std::int32_t) override {}
    void MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object>) override {}
};
FERROX_DESCRIBE(Prefs) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Services::IPlayerPrefsWrapper>());
}

} // namespace Bench

// The image is a function-local static: it is built on the first call and later calls return the
// same object. A further double made with ferrox::New needs its own registration line in this
// lambda beside its class macros.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"FactionsBench",
                                          [](ferrox::Image& image) {
                                              Vorn::Tarnwick::Registry::RegisterGameClasses(image);
                                              ferrox::RegisterClass<Bench::Clock>(image, "Bench");
                                              ferrox::RegisterClass<Bench::Orders>(image, "Bench");
                                              ferrox::RegisterClass<Bench::Mailbox>(image, "Bench");
                                              ferrox::RegisterClass<Bench::Prefs>(image, "Bench");
                                          },
                                          nullptr,
                                          // The mouse-event pass of each frame asks the cameras.
                                          {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

// Derives from the fixture only to reach its suite set-up from outside a test run. No Boot object
// is made in this file; the static Once is the part in use.
struct Boot : EngineApiTest {
    // The comma expression boots the engine first, installs the catalogues second and yields true.
    // As the initialiser of a static local it runs once per process, however often the benchmark
    // functions are entered. If it throws, the static stays unset and the next call tries again.
    static void Once() {
        // The screen's texts need a catalogue; the keys themselves do.
        static const bool booted =
            (SetUpTestSuite(), Vorn::Localization::Testing::InstallCatalogues({{"en", {}}}), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

// Whatever is built through this helper hangs under its parent, which is why the clean-up code
// further down destroys a root and does not go through the widgets.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The rules over the sample's catalogue with three factions in the loyalty table.
struct World {
    // Members are released in reverse order of declaration, so World lets go of the container
    // first and of the reference last. The rules are thus released before the clock and the
    // reference they were built on; keep that order when adding a field.
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    // Held by its concrete type, not as ITimeProvider, because Order writes its time field
    // directly.
    ferrox::Ref<Clock> clock;
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<Orders> orders;
    // The one faction that every order names and that the rewards list is opened for, so the
    // orders touch what the screen shows.
    ferrox::Ref<F::FactionRef> faction;
    ferrox::Ref<Vorn::DI::Container> c;

    // The steps build on each other: the tables are parsed before any Get, the rules need the game
    // and then a play state before the loyalties can be filled, and the order pipeline needs the
    // finished rules.
    World() {
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        // The span points into the local string and carries its size, so the text has to stay
        // alive for this call and no terminator is relied on.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<Clock>();
        // A fixed start at noon UTC gives every World the same timeline: the first order runs
        // exactly 48 hours later, the second 96 hours later.
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        auto game = reference->Get<Refs::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        rules = Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(game, nullptr);
        rules->AssignDefaultPlayState();
        auto loyalties = rules->GetPlayState()->loyalties;
        // Drops whatever the default play state put in the table, so that it holds exactly the
        // three factions added next, each at loyalty 0. The carousel's three items rest on this
        // count.
        loyalties->Clear();
        for (const char* id : {"faction_love", "faction_duty", "faction_tech"})
            loyalties->set_Item(reference->Get<F::FactionRef>(S(id)), 0);
        faction = reference->Get<F::FactionRef>(S("faction_duty"));
        // The same steps object is used twice below: bound into the pipeline factory and passed to
        // the executor itself.
        auto steps = Vorn::Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New(
            {}, reference.Get(), rules, S("player-42"));
        orders = ferrox::New<Orders>();
        // The bound function captures nothing; it receives the steps factory as a raw pointer and
        // wraps it in a Ref again for the pipeline builder. The result is returned as a plain
        // object, which is the type the lambda promises.
        orders->executor = Vorn::ClientKit::Orders::OrderExecutorImpl::New(
            Vorn::ClientKit::Orders::PipelineFactory::Bind(
                steps,
                [](Vorn::Tarnwick::Game::Orders::PipelineStepsFactoryImpl* factory) {
                    return ObjectRef(
                        Vorn::ClientKit::Orders::PipelineBuilderImpl::New(
                            ferrox::Ref<Vorn::Tarnwick::Game::Orders::PipelineStepsFactoryImpl>(
                                factory))
                            .Get());
                }),
            {}, steps, ferrox::New<Vorn::Tarnwick::Game::Orders::TargetsFactoryImpl>());
        // The screen resolves its item and reward factories from this container, and BarWorld
        // later adds the bar's services to the same one.
        c = Vorn::DI::Container::New();
        ferrox::New<F::FactionsRegistration>()->Register(c.Get());
    }
    // Past the running buff, then the order.
    void Order(benchmark::State& state) {
        // The pause keeps the clock step and the ending of old terms out of the measurement.
        // Between resume and the end of the iteration there is only the order, with whatever
        // reacts to it synchronously.
        state.PauseTiming();
        // The step adds up over a run: with a start at day 0, the third order runs at day 6. It
        // must stay longer than the faction's buff, or the next order would meet a term that is
        // still running.
        clock->now = clock->now.AddDays(2.0);
        // The game's timer ends finished terms: the state keeps one running term at most.
        rules->CheckDurables();
        state.ResumeTiming();
        orders->SetFaction(faction, false);
    }
};

// The World is built before the loop, where the library's timer has not started. Each entry into
// the function gets a fresh one, so the library's repeated calls with larger iteration counts do
// not inherit state.
void BM_OrderWithNoViewModel(benchmark::State& state) {
    Boot::Once();
    World w;
    for (auto _ : state)
        w.Order(state);
}
BENCHMARK(BM_OrderWithNoViewModel);

// Declared ahead because its body needs FactionsScreen, which is defined further down.
void ScreenAndRewardsList(benchmark::State& state);

void BM_OrderWithFactionsScreenAndRewardsList(benchmark::State& state) {
    // An exception leaving a benchmark function would end the whole program. Caught here, it
    // becomes an error on this case and the other cases still run. The locals of the inner
    // function are unwound before the handler reads the failure.
    try {
        ScreenAndRewardsList(state);
    } catch (const ferrox::ScriptException& failure) {
        // Both the exception object and its message may be null. The text is class name, colon,
        // message; with no message it ends after the colon, and with no object it is just the
        // colon and a space.
        ferrox::StringRef message = failure.Get() ? failure.Get()->get_Message() : nullptr;
        const std::string text =
            (failure.Get() ? failure.Get()->GetClass()->FullName() : std::string()) + ": " +
            (message ? ferrox::ToUtf8(message.Get()) : std::string());
        state.SkipWithError(text.c_str());
    }
}
BENCHMARK(BM_OrderWithFactionsScreenAndRewardsList);

// The factions screen bound to its view (three carousel items) and its rewards list read.
struct FactionsScreen {
    explicit FactionsScreen(World& w) {
        // The view model gets the same Orders object that World::Order calls, so an order from the
        // screen and one from the loop would take the same path.
        screen = F::FactionsViewModel::New(w.rules, w.orders, w.c->Resolve<F::FactionFactory>(),
                                           nullptr, nullptr, nullptr, nullptr);
        root = OndraEngine::GameObject::New(S("FactionsScreen").Get());
        auto view = root->AddComponent<F::FactionsView>();
        view->FactionNameLabel = Child(root, "FactionNameLabel")->AddComponent<UILabel>();
        view->FactionLoyaltyLabel = Child(root, "FactionLoyaltyLabel")->AddComponent<UILabel>();
        view->BonusLoyaltyLabel = Child(root, "BonusLoyaltyLabel")->AddComponent<UILabel>();
        view->BonusStatLabel = Child(root, "BonusStatLabel")->AddComponent<UILabel>();
        view->FactionDescriptionLabel =
            Child(root, "FactionDescriptionLabel")->AddComponent<UILabel>();
        view->IsHandlerLabel = Child(root, "IsHandlerLabel")->AddComponent<UILabel>();
        view->AssistanceAvailableGroup = Child(root, "AssistanceAvailableGroup");
        view->AssistanceUnavailableGroup = Child(root, "AssistanceUnavailableGroup");
        view->FactionsListGrid = Child(root, "FactionsListGrid")->AddComponent<UIWidgetGrid>();
        view->RequestAssistanceButton =
            Child(root, "RequestAssistanceButton")->AddComponent<UIButton>();
        view->ViewRewardsButton = Child(root, "ViewRewardsButton")->AddComponent<UIButton>();
        view->SelectNextButton = Child(root, "SelectNextButton")->AddComponent<UIButton>();
        view->SelectPrevButton = Child(root, "SelectPrevButton")->AddComponent<UIButton>();
        view->HelpButton = Child(root, "HelpButton")->AddComponent<UIButton>();
        // Each call makes a new game object with one item view. The lambda gives it no parent;
        // placing it is left to the code that asks for it.
        view->Setup(nullptr, F::FactionItemViewFactory::Static([] {
                        GoRef item = OndraEngine::GameObject::New(S("FactionItemView").Get());
                        return item->AddComponent<F::FactionItemView>();
                    }));
        // Done last, once the labels, buttons and item factory are in place, because binding works
        // on those fields.
        view->set_viewModel(screen);
        // The local variable hides the member of the same name, hence the explicit this. The
        // destructor needs the member to unbind the view.
        this->view = view;
        // The rewards list open over the screen, with its rows.
        list = F::Rewards::RewardsListViewModel::New(
            w.faction, w.c->Resolve<F::Rewards::RewardItemViewModelFactory>(), w.rules, nullptr);
        // The results are dropped on purpose: the read itself fills the cache. A value that was
        // never read would have nothing to compare when an order changes the state, and the case
        // would measure less work.
        list->name()->get_value();
        list->loyalty()->get_value();
        // Reads the received flag of each row for the same reason; an empty rewards list simply
        // reads none.
        for (std::int32_t i = 0; i < list->rewards()->get_Count(); ++i)
            list->rewards()->get_Item(i)->received()->get_value();
    }
    // The view lets go of its view model before its objects are destroyed, and the two view models
    // go last, so no bound widget is left listening to a destroyed view model.
    ~FactionsScreen() {
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
        list->Destroy();
        screen->Destroy();
    }
    ferrox::Ref<F::FactionsViewModel> screen;
    GoRef root;
    ferrox::Ref<F::FactionsView> view;
    ferrox::Ref<F::Rewards::RewardsListViewModel> list;
};

void ScreenAndRewardsList(benchmark::State& state) {
    Boot::Once();
    World w;
    // Declared after the World so that it is destroyed before it: its destructor still works with
    // view models built on the World's rules.
    FactionsScreen shown(w);
    for (auto _ : state)
        w.Order(state);
}

namespace Bar = Vorn::Tarnwick::UIIoC::Game::MainBar;

// Returns the component, not the game object, so the result can be assigned straight to a view's
// field.
template <class T> ferrox::Ref<T> Widget(const GoRef& parent, const char* name) {
    return Child(parent, name)->AddComponent<T>();
}

// The label and its localization sit on the same object, with the label added first. The
// localization component is what is returned, since the bar's badge fields hold that type.
ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>
Badge(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>();
}

// A navigation button with its parts, set before it wakes.
ferrox::Ref<Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton> NavButton(const GoRef& parent,
                                                                           const char* name) {
    GoRef go = Child(parent, name);
    go->SetActive(false);
    auto button = go->AddComponent<Vorn::Tarnwick::UIIoC::Common::Views::MainBarButton>();
    button->Label = Widget<UILabel>(go, "Label");
    button->SpriteNormal = Widget<UISprite>(go, "Normal");
    button->SpriteSelected = Widget<UISprite>(go, "Selected");
    button->ButtonSprite = Widget<UISprite>(go, "Sprite");
    button->Button = go->AddComponent<UIButton>();
    // Must stay the last step: a part assigned after activation would not be there when the button
    // wakes.
    go->SetActive(true);
    return button;
}

// The bar as the "MainBar" prefab holds it: the root carries the view, a child per widget.
GoRef BuildMainBar() {
    // The caller gets the root with the view not yet bound; it binds the view model, and later
    // unbinds it and destroys the root.
    GoRef root = OndraEngine::GameObject::New(S("MainBar").Get());
    auto view = root->AddComponent<Bar::MainBarView>();
    view->TopBar = Child(root, "TopBar");
    view->BottomBar = Child(root, "BottomBar");
    GoRef top = view->TopBar;
    GoRef bottom = view->BottomBar;
    view->TitleLabel = Widget<UILabel>(top, "TitleLabel");
    // Two components share this object: the floating info label and the plain label that its
    // InfoLabel field points to.
    GoRef money = Child(top, "MoneyCountLabel");
    view->MoneyCountLabel =
        money->AddComponent<Vorn::Tarnwick::UIIoC::Common::Views::FloatingInfoLabel>();
    view->MoneyCountLabel->InfoLabel = money->AddComponent<UILabel>();
    view->FloatingMoneyLabel = Widget<UILabel>(top, "FloatingMoneyLabel");
    view->PveEnergyLabel = Widget<UILabel>(top, "PveEnergyLabel");
    view->PveEnergyMaxLabel = Widget<UILabel>(top, "PveEnergyMaxLabel");
    view->FloatingEnergyLabel = Widget<UILabel>(top, "FloatingEnergyLabel");
    view->XpLabel = Widget<UILabel>(top, "XpLabel");
    view->XpMaxLabel = Widget<UILabel>(top, "XpMaxLabel");
    view->BankButton = Widget<UIButton>(top, "BankButton");
    view->MailCountLabel = Badge(bottom, "MailCountLabel");
    view->StoreSaleBadge = Child(bottom, "StoreSaleBadge");
    view->StoreCountBadge = Badge(bottom, "StoreCountBadge");
    view->BackButton = Widget<UIButton>(bottom, "BackButton");
    view->LairButton = NavButton(bottom, "LairButton");
    view->ObjectivesButton = NavButton(bottom, "ObjectivesButton");
    GoRef centre = Child(top, "NotificationCenterView");
    view->NotificationCenterView =
        centre->AddComponent<Bar::Notifications::NotificationCenterView>();
    // The banner object carries both the notification view and its open button, while the text is
    // on a child. The view is then handed to the notification centre, which is how the bar reaches
    // it.
    GoRef banner = Child(centre, "NotificationView");
    auto text = banner->AddComponent<Bar::Notifications::NotificationView>();
    text->TextLabel = Widget<UILabel>(banner, "TextLabel");
    text->OpenButton = banner->AddComponent<UIButton>();
    view->NotificationCenterView->NotificationView = text;
    GoRef chat = Child(top, "ChatView");
    view->ChatView = chat->AddComponent<Vorn::Tarnwick::UIIoC::Game::Chat::MiniChatView>();
    view->ChatView->UnreadMessageCountBubble = Child(chat, "UnreadMessageCountBubble");
    return root;
}

// What the bar's registration asks of the game, in the world's container.
struct BarWorld {
    // The registration lambdas capture nothing and find their services through this pointer. Only
    // one BarWorld may therefore live at a time: a second would redirect the first one's
    // factories, and whichever is destroyed first clears the pointer for both.
    static inline BarWorld* s_World = nullptr;
    using CRef = ferrox::Ref<Vorn::DI::Container>;
    explicit BarWorld(World& w) : world(w) {
        // Set before any registration, so a factory finds its world however early the container
        // runs it.
        s_World = this;
        // Made in two steps: New runs the empty C++ constructor, and Ctor is then called by hand,
        // before any factory can give the timer out.
        timer = ferrox::New<Vorn::ClientKit::Common::Timer>();
        timer->Ctor();
        digest = Vorn::ClientKit::Notifications::NotificationDigest::New();
        mailbox = ferrox::New<Mailbox>();
        CRef c = w.c;
        // Returns the World's own rules, so that the bar listens to the very object whose state
        // the orders change. With a second instance the orders would never reach the bar.
        c->Register<Rules::PlayRules>([](CRef) { return s_World->world.rules; });
        c->Register<Vorn::Tarnwick::Game::Play::IPlayOrders>(
            [](CRef) -> ObjectRef { return s_World->world.orders; });
        c->Register<Vorn::Tarnwick::Game::Operators::IMailbox>(
            [](CRef) -> ObjectRef { return s_World->mailbox; });
        // Wraps the same mailbox that is registered as IMailbox, so both ways to the mail end at
        // one object. This is the only registration here that sets a scope explicitly.
        c->Register<Vorn::Tarnwick::Services::CombinedMail>([](CRef) {
             return Vorn::Tarnwick::Services::CombinedMail::New(s_World->mailbox);
         })->Scoped(Vorn::DI::Scope::Hierarchy);
        // Makes a new object each time the factory runs, unlike its neighbours that return held
        // ones. That makes no difference to callers, because Prefs keeps no state.
        c->Register<Vorn::Tarnwick::Services::IPlayerPrefsWrapper>(
            [](CRef) -> ObjectRef { return ferrox::New<Prefs>(); });
        c->Register<Vorn::ClientKit::Common::ITimer>(
            [](CRef) -> ObjectRef { return s_World->timer; });
        c->Register<Vorn::ClientKit::Notifications::INotificationDigest>(
            [](CRef) -> ObjectRef { return s_World->digest; });
        // The command takes the two texts and the callback, opens nothing and returns a null
        // callback, so no message dialog can appear in the middle of a measured order.
        c->Register<Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>([](CRef) {
            return Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand::Static(
                [](ferrox::StringRef, ferrox::StringRef,
                   Vorn::Tarnwick::UIIoC::Game::Common::DialogCallback)
                    -> Vorn::Tarnwick::UIIoC::Game::Common::DialogCallback { return nullptr; });
        });
        // Comes after the services above, so that what the bar's registration asks for is already
        // known to the container.
        Bar::MainBarRegistration().Register(c.Get());
    }
    // After this the factories would follow a null pointer, so nothing may be resolved from the
    // bar's services once the BarWorld is gone, even though the container itself lives on in the
    // World.
    ~BarWorld() { s_World = nullptr; }
    // A reference, not a Ref: the World has to be declared first and outlive this object.
    World& world;
    ferrox::Ref<Vorn::ClientKit::Common::Timer> timer;
    ferrox::Ref<Vorn::ClientKit::Notifications::NotificationDigest> digest;
    ObjectRef mailbox;
};

void BarScreenAndDialog(benchmark::State& state) {
    Boot::Once();
    World w;
    // Must precede the resolve of IMainBar, which depends on the registrations made in this
    // constructor.
    BarWorld services(w);
    ferrox::Ref<Bar::IMainBar> bar = w.c->Resolve<Bar::IMainBar>();
    GoRef barRoot = BuildMainBar();
    ferrox::Ref<Bar::MainBarView> barView = barRoot->GetComponent<Bar::MainBarView>();
    // Binding follows BuildMainBar, which has by then set the view's widget fields.
    barView->set_viewModel(bar);
    FactionsScreen shown(w);
    // The dialog a granted request opens, its values read as its view reads them.
    namespace AG = F::AssistanceGranted;
    ferrox::Ref<AG::AssistanceGrantedViewModel> dialog =
        AG::AssistanceGrantedViewModel::New(w.rules, nullptr);
    // As with the rewards list, these reads fill the cached values before the loop starts, so the
    // first reading is not part of the measured time.
    dialog->handlerName()->get_value();
    dialog->handlerPhoto()->get_value();
    dialog->bonusStat()->get_value();
    dialog->bonusStatValue()->get_value();
    dialog->bonusLoyalty()->get_value();
    for (auto _ : state)
        w.Order(state);
    // The dialog goes first, then the bar in the same order as the screen: unbind, destroy the
    // objects, destroy the view model. When the function returns, the factions screen, the
    // services and the World follow in reverse order of declaration.
    dialog->Destroy();
    barView->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(barRoot.Get());
    bar->Destroy();
}

void BM_OrderWithMainBarFactionsScreenAndDialog(benchmark::State& state) {
    // Turns a script exception from set-up or from an order into a reported error, in the same way
    // as the case without the bar.
    try {
        BarScreenAndDialog(state);
    } catch (const ferrox::ScriptException& failure) {
        ferrox::StringRef message = failure.Get() ? failure.Get()->get_Message() : nullptr;
        const std::string text =
            (failure.Get() ? failure.Get()->GetClass()->FullName() : std::string()) + ": " +
            (message ? ferrox::ToUtf8(message.Get()) : std::string());
        state.SkipWithError(text.c_str());
    }
}
BENCHMARK(BM_OrderWithMainBarFactionsScreenAndDialog);

} // namespace
} // namespace Bench

// Supplies main, which runs the registered cases; the library's benchmark_filter flag picks out
// single ones, and each case boots the engine itself if it is the first to run.
BENCHMARK_MAIN();
