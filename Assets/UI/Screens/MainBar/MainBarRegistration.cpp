/*
 * Registers the main bar with the container and builds it on demand. RegisterMainBar stores
 * factories: resolving IMainBar runs RememberedOrNew, which returns the bar kept in a shared
 * RememberedBar or has BuildBar make one from the container's services and navigation actions. The
 * shell's delegates for visibility, title and mode look the bar up at each call, so they follow a
 * replacement. The state "MainBarUIState" pairs that bar with an appearance, for which
 * MakeAppearance sets up a prefab instance and gives it the bar. A destroyed or forgotten bar
 * leaves the slot empty, and the next resolution fills it again.
 */
#include "UI/Screens/MainBar/MainBarRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Mail/CombinedMail.h"
#include "Services/Social/HelpShiftService.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Screens/MainBar/MainBarViewModel.h"
#include "UI/Screens/MainBar/Notifications/NotificationCenter.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/History.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar {

namespace Shell = UIIoC::Game::Common;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ActionRef = ferrox::Ref<System::Action<>>;

// The one remembered bar of a registration.
#define VORN_REMEMBEREDBAR_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::IMainBar>, bar, ferrox::kFieldPrivate)
// Shared by the IMainBar factory, ForgetMainBarDelegate and the BarForgetter of each bar built, so
// they work on the same slot. A null bar means that the next resolution has to build one.
class RememberedBar final : public System::Object {
    FERROX_CLASS(RememberedBar, System::Object)
public:
    VORN_REMEMBEREDBAR_FIELDS(FERROX_DECLARE_FIELD)
    RememberedBar() = default;
};

// Forgets the remembered bar when that bar is destroyed (the state that showed it was left), so
// that the next resolution builds a live one; a bar forgotten before is left alone. The bar is
// compared by address only, never reached through it.
#define VORN_BARFORGETTER_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBar::RememberedBar>, holder,                  \
      ferrox::kFieldPrivate)
class BarForgetter final : public System::Object {
    FERROX_CLASS(BarForgetter, System::Object)
public:
    VORN_BARFORGETTER_FIELDS(FERROX_DECLARE_FIELD)
    BarForgetter() = default;
    // A plain pointer, so the forgetter itself holds no reference to the bar it watches.
    // RememberedOrNew sets it before subscribing OnDestroyed.
    const IMainBar* destroyed = nullptr;
    // The comparison protects a newer bar. If bar A was forgotten and bar B now sits in the
    // holder, the late destruction of A finds a different address and B stays remembered.
    void OnDestroyed() {
        if (holder && holder->bar.Get() == destroyed)
            holder->bar = nullptr;
    }
};

// The field lists that declare the members are expanded again to record them, so a field added to
// a list is both declared and described.
FERROX_DESCRIBE(RememberedBar){
    VORN_REMEMBEREDBAR_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(BarForgetter){
    VORN_BARFORGETTER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(MainBarRegistration) {
    // The runtime's class data carries the interface and the default registrator attribute
    // separately from the C++ base list, so a change to one has to be repeated in the other.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(ForgetMainBarDelegate)
VORN_DESCRIBE_SHELL_DELEGATE(MiniChatViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowChat)
VORN_DESCRIBE_SHELL_DELEGATE(ShowMoneyProtection)

namespace {

// Names the missing delegate by its runtime class name, so the log tells which screen's
// registration is absent.
template <class D> void LogMissing() {
    OndraEngine::Debug::LogWarning(ferrox::NewString("MainBar: nothing is registered for " +
                                                     ferrox::ClassOf<D>()->name +
                                                     "; the button does nothing")
                                       .Get());
}

// An action that resolves the navigation delegate D each time it runs and invokes it with the
// arguments; a screen not registered yet is logged instead of failing the button.
template <class D> ActionRef Navigate(const CRef& c) {
    // The lambda captures nothing and receives the bound container as its argument. Resolving
    // inside it, not when the action is made, lets a screen register its command after the bar was
    // built.
    return System::Action<>::Bind(c, [](DI::Container* c) {
        if (ferrox::Ref<D> command = c->TryResolve<D>())
            command->Invoke();
        else
            LogMissing<D>();
    });
}

// The same late lookup as Navigate, for commands that take a focus item. None is passed, so the
// store or the bank opens without a particular item chosen.
template <class D> ActionRef NavigateToStoreTab(const CRef& c) {
    return System::Action<>::Bind(c, [](DI::Container* c) {
        if (ferrox::Ref<D> command = c->TryResolve<D>())
            command->Invoke(Shell::StoreFocusItem::None);
        else
            LogMissing<D>();
    });
}

// Runs two navigation commands in a fixed order, the agent list first and then the hiding of the
// dialog. Each is looked up on its own, so if one is not registered, that one is logged and the
// other still runs.
ActionRef ShowAgentsThenHideDialog(const CRef& c) {
    return System::Action<>::Bind(c, [](DI::Container* c) {
        Navigate<Shell::NavigateToAgentListCommand>(CRef(c))->Invoke();
        Navigate<Shell::HideMainbarDialog>(CRef(c))->Invoke();
    });
}

// The service is optional: when it is not registered, or the object found does not implement the
// interface, the action does nothing and, unlike Navigate, logs nothing.
ActionRef GameLaunch(const CRef& c) {
    return System::Action<>::Bind(c, [](DI::Container* c) {
        ObjectRef found = c->TryResolve<Services::IPlayHavenService>();
        if (auto* offers = dynamic_cast<Services::IPlayHavenService*>(found.Get()))
            offers->GameLaunch();
    });
}

// Collects everything the bar needs into MainBar::Args. Services are resolved here, once per bar,
// while the navigation actions keep only the container and resolve at each click. Resolve is used
// for what the bar requires and TryResolve for what may be absent, so moPubRequest and helpShift
// can be null.
ferrox::Ref<IMainBar> BuildBar(const CRef& c) {
    MainBar::Args a;
    a.playInfo = c->Resolve<Tarnwick::Game::Model::Rules::PlayRules>();
    a.playOrders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
    a.mailbox = c->Resolve<Tarnwick::Game::Operators::IMailbox>();
    a.combinedMail = c->Resolve<Services::CombinedMail>();
    a.showLair = Navigate<Shell::NavigateToHomeCommand>(c);
    a.showObjectives = Navigate<Shell::NavigateToObjectivesCommand>(c);
    a.showShop = NavigateToStoreTab<Shell::NavigateToStore>(c);
    a.showAlliance = Navigate<Shell::NavigateToAllianceLandingPage>(c);
    a.showMailbox = Navigate<Shell::ShowMailbox>(c);
    a.showBank = NavigateToStoreTab<Shell::NavigateToShopBank>(c);
    a.showMoneyProtection = Navigate<ShowMoneyProtection>(c);
    a.showPveEnergy = Navigate<Shell::ShowRefillPveEnergy>(c);
    a.showPvpEnergy = Navigate<Shell::ShowRefillPvpEnergy>(c);
    a.showHP = Navigate<Shell::ShowRestoreHP>(c);
    a.showPlayerProfile = Navigate<Shell::NavigateToDistributeAp>(c);
    a.showAgents = ShowAgentsThenHideDialog(c);
    a.openChat = Navigate<ShowChat>(c);
    a.goBack = Navigate<Shell::NavigateBack>(c);
    a.changeNickname = Navigate<Shell::ShowChangeNickname>(c);
    // The bar gets a function and not a finished view model, so MiniChatViewModelFactory is
    // resolved and invoked only when the bar asks for its chat.
    a.chatFactory =
        ChatFactory::Bind(c, [](DI::Container* c) -> ferrox::Ref<Chat::IMiniChatViewModel> {
            return c->Resolve<MiniChatViewModelFactory>()->Invoke();
        });
    a.notificationCenter = c->Resolve<Notifications::INotificationCenterViewModel>();
    a.moreClick = Navigate<Shell::NavigateToMoreMenu>(c);
    a.playerPrefs = c->Resolve<Services::IPlayerPrefsWrapper>();
    a.showMessage = c->Resolve<Shell::MessageDialogCommand>();
    // Looked up by name as well as by type, so the name has to match the one the services register
    // it under.
    a.moPubRequest = c->TryResolve<AdRequest>(ferrox::NewString(kAdRequest));
    a.playHavenGameLaunch = GameLaunch(c);
    a.helpShift = c->TryResolve<Services::HelpShiftService>();
    a.timer = c->Resolve<ClientKit::Common::ITimer>();
    // Asked afresh at each call. With no records it answers false, and with one or more true;
    // without a usable history it answers true, so a missing history does not take the back button
    // away.
    a.canGoBack = System::Func<bool>::Bind(c, [](DI::Container* c) {
        ferrox::Ref<System::Object> found = c->TryResolve<Shell::IHistory>();
        auto* history = dynamic_cast<Shell::IHistory*>(found.Get());
        return !history || history->get_RecordCount() > 0;
    });
    return MainBar::New(std::move(a));
}

// The factory behind IMainBar. The holder comes from the binding and the container from the
// resolution, so the bar is built over the container that asked first.
ferrox::Ref<IMainBar> RememberedOrNew(RememberedBar* holder, CRef c) {
    if (holder->bar)
        return holder->bar;
    // The holder stays empty until BuildBar returns, so nothing resolved in there may resolve
    // IMainBar in turn, or a second build would start inside the first.
    ferrox::Ref<IMainBar> bar = BuildBar(c);
    holder->bar = bar;
    // Each bar gets its own forgetter, filled in completely before it is subscribed, since
    // OnDestroyed reads both fields.
    ferrox::Ref<BarForgetter> forgetter = ferrox::New<BarForgetter>();
    forgetter->holder = ferrox::Ref<RememberedBar>(holder);
    forgetter->destroyed = bar.Get();
    bar->add_onDestroyed(System::Action<>::Create<&BarForgetter::OnDestroyed>(forgetter));
    return bar;
}

// Resolves on each call and keeps nothing. When no bar is remembered, the call itself builds one.
ferrox::Ref<IMainBar> CurrentBar(DI::Container* c) {
    return c->Resolve<IMainBar>();
}

// The appearance of a bar: a new "MainBar" instance whose view shows the bar.
ObjectRef MakeAppearance(DI::Container* c, ObjectRef viewModel) {
    // Resolves the instance by the prefab's name. A missing object and an object without a
    // MainBarView are both reported through the same raise below.
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kMainBarPrefab));
    ferrox::Ref<MainBarView> view = go ? go->GetComponent<MainBarView>() : nullptr;
    if (!view)
        Shell::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(kMainBarPrefab).Get(),
                                                         ferrox::ClassOf<MainBarView>());
    // Setup has to come before the view model is set, because MainBarView::Wire reads the icon
    // factory that Setup stores. Both factories are optional here.
    view->Setup(c->TryResolve<Shell::Asset::AgentIconBindingFactory>(),
                c->TryResolve<Chat::MiniChatItemFactory>());
    // The appearance factory passes view models as plain objects, so the bar's interface is
    // recovered by a cast; an object of another type becomes null.
    view->set_viewModel(ferrox::Ref<IMainBar>(dynamic_cast<IMainBar*>(viewModel.Get())));
    return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
}

} // namespace

// Stores factories and builds no bar itself. The order of the registrations inside is free as far
// as they look each other up through the container only when invoked.
void RegisterMainBar(const CRef& c) {
    c->Register<Shell::SetMainBarVisibility>([](CRef c) {
        return Shell::SetMainBarVisibility::Bind(c, [](DI::Container* c, bool top, bool bottom) {
            ferrox::Ref<IMainBar> bar = CurrentBar(c);
            bar->isTopVisible()->set_value(top);
            bar->isBottomVisible()->set_value(bottom);
        });
    });
    c->Register<Shell::SetMainbarTitle>([](CRef c) {
        return Shell::SetMainbarTitle::Bind(c, [](DI::Container* c, ferrox::StringRef title) {
            CurrentBar(c)->SetTitle(std::move(title));
        });
    });
    c->Register<Shell::SetMainBarMode>([](CRef c) {
        return Shell::SetMainBarMode::Bind(
            c, [](DI::Container* c, Shell::MainBarMode mode) { CurrentBar(c)->SetMode(mode); });
    });
    // Returns the remembered bar, so showing the state again while that bar lives shows the same
    // view model and the values it holds.
    auto viewModels = Shell::ViewModelFactory::Bind(
        c, [](DI::Container* c) -> ObjectRef { return CurrentBar(c); });
    // Goes through the named factory at each call instead of binding MakeAppearance directly, so a
    // later registration under that name takes effect for this state too.
    auto appearances =
        Shell::ViewAppearanceFactory::Bind(c, [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c
                ->Resolve<Shell::ViewAppearanceFactory>(
                    ferrox::NewString(kMainBarAppearanceFactory))
                ->Invoke(std::move(vm));
        });
    Shell::RegistrationDetail::RegisterState(*c, ferrox::NewString(kMainBarUIState),
                                             Shell::UIState::New(viewModels, appearances));
    // The three heights share the type int32, so only their names tell them apart in the
    // container.
    c->Register<std::int32_t>(ferrox::NewString(kMainBarTopHeight),
                              [](CRef) { return kMainBarTopHeightValue; });
    c->Register<std::int32_t>(ferrox::NewString(kMainBarBottomHeight),
                              [](CRef) { return kMainBarBottomHeightValue; });
    c->Register<std::int32_t>(ferrox::NewString(kPveHeaderHeight),
                              [](CRef) { return kPveHeaderHeightValue; });
    c->Register<Shell::ViewAppearanceFactory>(
        ferrox::NewString(kMainBarAppearanceFactory),
        [](CRef c) { return Shell::ViewAppearanceFactory::Bind(c, &MakeAppearance); });
    c->Register<OndraEngine::GameObject>(ferrox::NewString(kMainBarPrefab), [](CRef c) {
        return Shell::RegistrationDetail::Instantiate(*c, ferrox::NewString(kMainBarPrefab).Get());
    });
    // One holder per call of RegisterMainBar. Both factories below must be bound to this same
    // object, or forgetting would clear a slot that the IMainBar factory does not read.
    ferrox::Ref<RememberedBar> holder = ferrox::New<RememberedBar>();
    c->Register<IMainBar>(DI::Factory<IMainBar>::Bind(holder, &RememberedOrNew));
    // Forgetting only empties the slot; it does not destroy the bar. Invoking it with nothing
    // remembered changes nothing.
    c->Register<ForgetMainBarDelegate>(
        DI::Factory<ForgetMainBarDelegate>::Bind(holder, [](RememberedBar* h, CRef) {
            return ForgetMainBarDelegate::Bind(ferrox::Ref<RememberedBar>(h),
                                               [](RememberedBar* h) { h->bar = nullptr; });
        }));
    // The mini chat's factory over the container's chat service.
    Chat::RegisterMiniChat(c);
}

// Both parts go into the same container, because BuildBar resolves the notification centre's view
// model from the container it is given.
void MainBarRegistration::Register(DI::Container* container) {
    const CRef c(container);
    RegisterNotificationCenter(c);
    RegisterMainBar(c);
}

// The two helper classes are registered along with the public delegates, as RememberedOrNew and
// RegisterMainBar create them through ferrox::New. The registration class goes under a namespace
// of its own, apart from the bar's.
void RegisterMainBarClasses(ferrox::Image& image) {
    Chat::RegisterMiniChatClasses(image);
    RegisterMainBarViewModelClasses(image);
    Notifications::RegisterNotificationCenterClasses(image);
    ferrox::RegisterClass<ForgetMainBarDelegate>(image, kMainBarNamespace);
    ferrox::RegisterClass<MiniChatViewModelFactory>(image, kMainBarNamespace);
    ferrox::RegisterClass<ShowChat>(image, kMainBarNamespace);
    ferrox::RegisterClass<ShowMoneyProtection>(image, kMainBarNamespace);
    ferrox::RegisterClass<RememberedBar>(image, kMainBarNamespace);
    ferrox::RegisterClass<BarForgetter>(image, kMainBarNamespace);
    ferrox::RegisterClass<MainBarRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar
