/*
 * Wires the gear shop into the dependency injection container and builds the state that shows it.
 * Register binds factory delegates to the container, so view models and views are made when a
 * delegate is invoked, not at registration. BuildState joins two parts: the titled screen, which
 * gets its view model and appearance through those factories, and a small machine that moves
 * between an idle state and the gear details. A tap on an item runs from its view model through
 * GearShopTapContext to ShowGearPurchase.
 */
#include "UI/Screens/Gear/GearShopScreenRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Localization/Strings.h"
#include "Services/Ads/PlayHavenService.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Base/BaseScreenDispatch.h"
#include "UI/Screens/Gear/Details/GearDetailsView.h"
#include "UI/Screens/Gear/PurchaseNotification/PurchaseNotification.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Gear {

namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace PrefabFactory = UIIoC::Common::Views::PrefabFactory;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Mappers = UIIoC::Game::Common::Mappers::RarityToColor;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::IPlayInfo;

FERROX_DESCRIBE(GearShopScreenRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

FERROX_DESCRIBE(GearShopTapContext) {
    VORN_GEARSHOPTAPCONTEXT_FIELDS(FERROX_RECORD_FIELD)
}

// MakeItem gives each item view model its own context as the target of its action, which is how a
// tap without parameters still knows its gear.
void GearShopTapContext::Run() {
    // Resolved when the tap runs, so registrations may come in any order.
    container->Resolve<ShowGearPurchase>()->Invoke(gear);
}

// The four delegates described here are also registered in RegisterGearShopClasses; a new one
// needs both.
VORN_DESCRIBE_SHELL_DELEGATE(GearShopViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(GearShopAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(CategoryViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(CategoryViewModelFactory)

namespace {

// A new instance of the prefab under "UI2D", through the container's prefab factory.
ferrox::Ref<OndraEngine::GameObject> Instance(DI::Container* c, const char* prefab) {
    // Held while it is used: the container may hand out a new factory per resolution.
    const auto factory = c->Resolve<PrefabFactory::IPrefabFactory>();
    // An empty result and an object of another type both come out of the cast as null, so one test
    // covers them.
    auto* prefabs = dynamic_cast<PrefabFactory::IPrefabFactory*>(factory.Get());
    if (!prefabs)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> root =
        c->Resolve<OndraEngine::Transform>(ferrox::NewString("UI2D"));
    ferrox::Ref<OndraEngine::GameObject> go =
        prefabs->CreateInstance(ferrox::NewString(prefab).Get(), root.Get());
    // A missing prefab is reported by name here, so callers can use the result without testing it
    // for null.
    if (!go)
        ferrox::Throw<System::InvalidOperationException>(std::string("No prefab ") + prefab);
    return go;
}

// The prefab name serves only the error text; the component is looked up on go, which must not be
// null.
template <class V>
ferrox::Ref<V> ViewOf(const ferrox::Ref<OndraEngine::GameObject>& go, const char* prefab) {
    ferrox::Ref<V> view = go->GetComponent<V>();
    if (!view)
        ferrox::Throw<System::InvalidOperationException>(std::string("Prefab '") + prefab +
                                                         "' does not contain component of type '" +
                                                         ferrox::ClassOf<V>()->name + "'");
    return view;
}

// Bound to ItemViewModelFunc, which a category invokes for gear that has no item view model yet.
ferrox::Ref<IGearShopItemViewModel> MakeItem(DI::Container* c, GearRefRef gear) {
    ferrox::Ref<GearShopTapContext> context = ferrox::New<GearShopTapContext>();
    context->container = CRef(c);
    context->gear = gear;
    ferrox::Ref<GearShopItemViewModel> vm = GearShopItemViewModel::New(
        gear, c->Resolve<IPlayInfo>(), System::Action<>::Create<&GearShopTapContext::Run>(context));
    // The delivery countdown follows the container's client-kit timer.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

// The category receives the item factory instead of finished items, since it decides itself which
// gear to list. Tab, type and collapsed come from the screen view model, which remembers what was
// expanded.
ferrox::Ref<IGearShopCategoryViewModel> MakeCategory(DI::Container* c, UIGearClass tab,
                                                     GearType type, bool collapsed) {
    return GearShopCategoryViewModel::New(c->Resolve<IPlayInfo>(), c->Resolve<ItemViewModelFunc>(),
                                          tab, type, collapsed);
}

// The three actions capture the container and resolve their service when they run. The screen view
// model invokes open at the end of its New and close in its OnDestroyed, so the two calls frame
// the life of that view model.
ferrox::Ref<IGearShopScreenViewModel> MakeScreen(DI::Container* c) {
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        // The delegate takes an object, so the enum value is boxed first.
        c->Resolve<UIIoC::Game::Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Gear));
    });
    auto open = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        const auto service = c->TryResolve<Services::IPlayHavenService>();
        // Casting a null service gives null, so without the service the call is skipped and the
        // shop still opens.
        if (auto* offers = dynamic_cast<Services::IPlayHavenService*>(service.Get()))
            offers->GearInventoryLaunch();
    });
    auto close = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        const auto service = c->TryResolve<Services::IPlayHavenService>();
        if (auto* offers = dynamic_cast<Services::IPlayHavenService*>(service.Get()))
            offers->GearInventoryClose();
    });
    return GearShopScreenViewModel::New(c->Resolve<IPlayInfo>(),
                                        c->Resolve<Services::IPlayerPrefsWrapper>(),
                                        c->Resolve<CategoryViewModelFactory>(), help, open, close);
}

// The pool arrives through the CategoryFactory bound in MakeAppearance and is passed on to the new
// view, not created here.
ferrox::Ref<GearShopCategoryView> MakeCategoryView(DI::Container* c, ferrox::Ref<ItemPool> pool) {
    ferrox::Ref<GearShopCategoryView> view =
        ViewOf<GearShopCategoryView>(Instance(c, "GearShopCategoryView"), "GearShopCategoryView");
    view->Setup(std::move(pool));
    return view;
}

ferrox::Ref<GearShopItemView> MakeItemView(DI::Container* c) {
    ferrox::Ref<GearShopItemView> view =
        ViewOf<GearShopItemView>(Instance(c, "GearShopItemView"), "GearShopItemView");
    view->Setup(c->TryResolve<TextureFactory>(), c->TryResolve<Mappers>());
    return view;
}

ObjectRef MakeAppearance(DI::Container* c, ferrox::Ref<IGearShopScreenViewModel> vm) {
    // Resolving this name runs the keyed registration in Register, which calls Instance. The name
    // here and the name there must stay equal.
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString("GearShopScreenView"));
    ferrox::Ref<GearShopScreenView> view = ViewOf<GearShopScreenView>(go, "GearShopScreenView");
    ObjectRef appearance = UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
    // Setup comes before set_viewModel, so the view already has its category and item factories
    // when the view model arrives. The lambda resolves CategoryViewFactory on each call.
    view->Setup(CategoryFactory::Bind(CRef(c),
                                      [](DI::Container* c, ferrox::Ref<ItemPool> pool) {
                                          return c->Resolve<CategoryViewFactory>()->Invoke(
                                              std::move(pool));
                                      }),
                c->Resolve<ItemViewFunc>());
    view->set_viewModel(std::move(vm));
    return appearance;
}

// Returns the view model as a plain object, the form in which ScreenAppearance below takes it
// back.
ObjectRef ScreenViewModel(DI::Container* c) {
    return c->Resolve<GearShopViewModelFactory>()->Invoke();
}

ObjectRef ScreenAppearance(DI::Container* c, ObjectRef vm) {
    // The cast restores the interface that ScreenViewModel gave up. An object of another type
    // would reach the factory as a null reference.
    return c->Resolve<GearShopAppearanceFactory>()->Invoke(
        ferrox::Ref<IGearShopScreenViewModel>(dynamic_cast<IGearShopScreenViewModel*>(vm.Get())));
}

// The target is bound in advance, so the machine supplies just the event. The cast is to a
// reference and throws std::bad_cast if the target is not an IState.
template <class E> void ForwardDetails(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

} // namespace

// Each call builds a new idle state, details state, machine and screen, so two states made by the
// factory share none of these.
ObjectRef GearShopScreenRegistrationSteps::BuildState(DI::Container* c) {
    const CRef container(c);
    // Stands for the shop with no details open; it is given no behaviour of its own.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The dialog reports itself by name, as the navigation's screens do.
    const ObjectRef details = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("GearDetailsUIState"),
        c->Resolve<Details::GearDetailsUIStateFactory>()->Invoke(System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<ExitToGearShop>()->Invoke(); })));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The event that opens the details is also dispatched to the details state, so that state
    // receives the event and what it carries instead of just being entered.
    machine->StartsIn(idle)->On<EvtShowGearDetails>()->TransitTo(details)->Execute(
        Fsm::Reaction<EvtShowGearDetails>::Bind(details, &ForwardDetails<EvtShowGearDetails>));
    // ExitToGearShop, invoked by the action given to the details state, is the counterpart of this
    // event and leads back to idle.
    machine->In(details)->On<EvtExitToGearShop>()->TransitTo(idle);

    ferrox::Ref<UIIoC::Game::Common::UIState> screen = UIIoC::Game::Common::UIState::New(
        UIIoC::Game::Common::ViewModelFactory::Bind(container, &ScreenViewModel),
        UIIoC::Game::Common::ViewAppearanceFactory::Bind(container, &ScreenAppearance));
    const ObjectRef titled =
        Tools::AddTitle(container, Localization::Strings::GetString("IDS_GEAR_STORE"), screen);
    // The titled screen and the machine are separate parts, so moving between idle and details
    // does not replace the shop screen.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = titled;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// No view model or view is created here: the lambdas only bind functions to the container. The
// functions resolve one another's delegates later, so a factory may be listed before the ones it
// depends on.
void GearShopScreenRegistrationSteps::Register(const CRef& c) {
    c->Register<ShowGearPurchase>([](CRef c) { return DispatchingShowGearPurchase(c); });
    c->Register<ExitToGearShop>([](CRef c) { return DispatchingExitToGearShop(c); });
    c->Register<GearShopScreenUIStateFactory>([](CRef c) {
        return GearShopScreenUIStateFactory::Bind(c, &GearShopScreenRegistrationSteps::BuildState);
    });
    c->Register<GearShopViewModelFactory>(
        [](CRef c) { return GearShopViewModelFactory::Bind(c, &MakeScreen); });
    c->Register<CategoryViewModelFactory>(
        [](CRef c) { return CategoryViewModelFactory::Bind(c, &MakeCategory); });
    c->Register<ItemViewModelFunc>([](CRef c) { return ItemViewModelFunc::Bind(c, &MakeItem); });
    c->Register<GearShopAppearanceFactory>(
        [](CRef c) { return GearShopAppearanceFactory::Bind(c, &MakeAppearance); });
    c->Register<CategoryViewFactory>(
        [](CRef c) { return CategoryViewFactory::Bind(c, &MakeCategoryView); });
    c->Register<ItemViewFunc>([](CRef c) { return ItemViewFunc::Bind(c, &MakeItemView); });
    // Unlike the delegates, this entry is keyed by name and yields the instantiated prefab itself.
    c->Register<OndraEngine::GameObject>(ferrox::NewString("GearShopScreenView"), [](CRef c) {
        return Instance(c.Get(), "GearShopScreenView");
    });
    Details::GearDetailsRegistration::Register(c);
    PurchaseNotification::PurchaseNotificationRegistration::Register(c);
}

void GearShopScreenRegistration::Register(DI::Container* container) {
    GearShopScreenRegistrationSteps::Register(CRef(container));
}

void RegisterGearShopClasses(ferrox::Image& image) {
    RegisterGearShopViewModelClasses(image);
    RegisterGearShopViewClasses(image);
    Details::RegisterGearDetailsClasses(image);
    PurchaseNotification::RegisterPurchaseNotificationClasses(image);
    ferrox::RegisterClass<GearShopTapContext>(image, kGearNamespace);
    ferrox::RegisterClass<CategoryViewModelFactory>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopViewModelFactory>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopAppearanceFactory>(image, kGearNamespace);
    ferrox::RegisterClass<CategoryViewFactory>(image, kGearNamespace);
    // This class goes under a different namespace string from the gear classes above.
    ferrox::RegisterClass<GearShopScreenRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear
