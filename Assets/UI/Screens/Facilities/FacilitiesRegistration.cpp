/*
 * Puts the screen together from factories in the container. Register binds delegates to the
 * container, and the Make functions build view models and views when they are called. BuildState
 * creates the list screen and, beside it, a machine with two states for the details dialog. A
 * row's tap travels through FacilityOpenContext::Run and ShowFacilityDetails as an event sent to
 * the "UINavigation" state; when it reaches the machine, the dialog's state is given the same
 * event and so learns the facility. Closing takes the matching path through ExitFacilityDetails.
 */
#include "UI/Screens/Facilities/FacilitiesRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Facilities/Details/DetailsRegistration.h"
#include "UI/Screens/Facilities/FacilityItemViewModel.h"
#include "UI/Screens/Facilities/FacilityListViewModels.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = Common::RegistrationTools;
namespace PrefabFactory = UIIoC::Common::Views::PrefabFactory;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Details::EvtShowFacilityDetails;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::IPlayInfo;

FERROX_DESCRIBE(EvtHideFacilityDetails) {}

// The same field macro declares the members in the header, so the recorded fields can't drift from
// them.
FERROX_DESCRIBE(FacilityOpenContext){VORN_FACILITYOPENCONTEXT_FIELDS(FERROX_RECORD_FIELD)}

// Deriving from IRegistrator in C++ is not enough for the runtime class; the interface and the
// attribute are added to it explicitly.
FERROX_DESCRIBE(FacilitiesRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

VORN_DESCRIBE_SHELL_DELEGATE(GroupViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowFacilityDetails)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFacilityDetails)

void FacilityOpenContext::Run() {
    // Resolved when the row is tapped, so registrations may come in any order.
    container->Resolve<ShowFacilityDetails>()->Invoke(facility);
}

namespace {

// A new instance of the prefab with no parent, through the container's prefab factory.
ferrox::Ref<OndraEngine::GameObject> Instance(DI::Container* c, const char* prefab) {
    // Held while used: the container may hand out a new factory per resolution.
    const ObjectRef factory = c->Resolve<PrefabFactory::IPrefabFactory>();
    // A failed cast and a null factory both give a null pointer here, so one check covers the two.
    auto* prefabs = dynamic_cast<PrefabFactory::IPrefabFactory*>(factory.Get());
    if (!prefabs)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go =
        prefabs->CreateInstance(ferrox::NewString(prefab).Get(), nullptr);
    if (!go)
        ferrox::Throw<System::InvalidOperationException>(std::string("No prefab ") + prefab);
    return go;
}

// The prefab name only serves the message: a prefab that lacks V throws with both names, so the
// result is never null.
template <class V>
ferrox::Ref<V> ViewOf(const ferrox::Ref<OndraEngine::GameObject>& go, const char* prefab) {
    ferrox::Ref<V> view = go->GetComponent<V>();
    if (!view)
        ferrox::Throw<System::InvalidOperationException>(std::string("Prefab '") + prefab +
                                                         "' does not contain component of type '" +
                                                         ferrox::ClassOf<V>()->name + "'");
    return view;
}

// The reference cast throws std::bad_cast if the "UINavigation" object is no IState, and nav keeps
// that object alive for the length of the call.
template <class E> void Dispatch(DI::Container* c, ferrox::Ref<E> e) {
    ObjectRef nav = c->Resolve<Fsm::IState>(ferrox::NewString("UINavigation"));
    dynamic_cast<Fsm::IState&>(*nav).Dispatch<E>(std::move(e));
}

ferrox::Ref<IFacilityItemViewModel> MakeItem(DI::Container* c, FacilityRefRef facility) {
    ferrox::Ref<FacilityOpenContext> context = ferrox::New<FacilityOpenContext>();
    context->container = CRef(c);
    // Copied before the view model takes the facility by move; in the opposite order the open
    // action would get a moved-from reference. The context also holds the container, which Run
    // needs at tap time.
    context->facility = facility;
    ferrox::Ref<FacilityItemViewModel> vm =
        FacilityItemViewModel::New(c->Resolve<IPlayInfo>(), std::move(facility),
                                   System::Action<>::Create<&FacilityOpenContext::Run>(context));
    // Countdowns and income follow the container's client-kit timer.
    vm->Setup(c->Resolve<ClientKit::Common::ITimer>());
    return vm;
}

ferrox::Ref<IFacilityGroupViewModel> MakeGroup(DI::Container* c, ferrox::StringRef name,
                                               FacilityType type, bool expanded) {
    // The group gets a delegate, not finished rows: a call resolves ItemViewModelFactory and ends
    // in MakeItem, which gives the row its own view model and open action.
    auto items = FacilityItemFactory::Bind(CRef(c), [](DI::Container* c, FacilityRefRef f) {
        return c->Resolve<ItemViewModelFactory>()->Invoke(std::move(f));
    });
    ferrox::Ref<FacilityGroupViewModel> vm = FacilityGroupViewModel::New(
        std::move(name), type, items, c->Resolve<IPlayInfo>(), expanded);
    vm->Setup(c->Resolve<ClientKit::Common::ITimer>());
    return vm;
}

ferrox::Ref<FacilityGroupView> MakeGroupView(DI::Container* c, ferrox::Ref<FacilityItemPool> pool) {
    ferrox::Ref<FacilityGroupView> view =
        ViewOf<FacilityGroupView>(Instance(c, "FacilityGroup"), "FacilityGroup");
    view->Setup(std::move(pool));
    return view;
}

ferrox::Ref<FacilityItemView> MakeItemView(DI::Container* c) {
    ferrox::Ref<FacilityItemView> view =
        ViewOf<FacilityItemView>(Instance(c, "FacilityItem"), "FacilityItem");
    // FacilityItemView::Wire skips the picture when this factory is missing, so it has to be set
    // before the row gets a view model.
    view->Setup(c->Resolve<Common::Asset::TextureBindingFactory>());
    return view;
}

ferrox::Ref<IFacilityListViewModel> MakeList(DI::Container* c) {
    auto groups = GroupViewModelFactory::Bind(
        CRef(c), [](DI::Container* c, ferrox::StringRef name, FacilityType type, bool expanded) {
            return c->Resolve<GroupViewModelFactory>()->Invoke(std::move(name), type, expanded);
        });
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Facilities));
    });
    ferrox::Ref<FacilityListViewModel> vm = FacilityListViewModel::New(
        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(), groups, help);
    vm->Setup(c->Resolve<ClientKit::Common::ITimer>());
    return vm;
}

// The view needs two creators: one makes a category view around a given row pool, the other a
// single row. Both resolve their factory on each call and end in MakeGroupView and MakeItemView.
void SetupListView(DI::Container* c, ferrox::Ref<FacilityListView> view) {
    view->Setup(
        CategoryFactory::Bind(CRef(c),
                              [](DI::Container* c, ferrox::Ref<FacilityItemPool> pool) {
                                  return c->Resolve<GroupViewFactory>()->Invoke(std::move(pool));
                              }),
        FacilityItemViewCreator::Bind(
            CRef(c), [](DI::Container* c) { return c->Resolve<ItemViewFactory>()->Invoke(); }));
}

// Runs as the machine's reaction with the details state as its target, since the transition names
// only the state and not the facility to show.
void ForwardShow(System::Object* target, ferrox::Ref<EvtShowFacilityDetails> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<EvtShowFacilityDetails>(e);
}

// Adapts BuildState, which takes a raw pointer, to the container reference that a registered
// factory receives.
ObjectRef State(CRef c) {
    return FacilitiesRegistration::BuildState(c.Get());
}

} // namespace

ObjectRef FacilitiesRegistration::BuildState(DI::Container* c) {
    const CRef container(c);
    // Idle is given no behaviour; the machine rests in it while the dialog is closed.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The dialog reports itself by name, as the navigation's screens do.
    const ObjectRef details = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("FacilityDetailsUIState"),
        c->Resolve<Details::FacilityDetailsUIStateFactory>()->Invoke(System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<ExitFacilityDetails>()->Invoke(); })));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // In this machine only idle has a transition for the show event and only the dialog has one
    // for the hide event, so it swings between the two. After a tap on facility A it goes from
    // idle to details, and ForwardShow passes on the event that carries A.
    machine->StartsIn(idle)->On<EvtShowFacilityDetails>()->TransitTo(details)->Execute(
        Fsm::Reaction<EvtShowFacilityDetails>::Bind(details, &ForwardShow));
    machine->In(details)->On<EvtHideFacilityDetails>()->TransitTo(idle);

    // The title is read once, when the shell builds its screens.
    const ferrox::StringRef title = Localization::Strings::GetString("IDS_MAINBARTITLE_FACILITIES");
    // The screen's state gets functions, not finished objects: MakeList supplies the view model
    // and SetupListView equips the view.
    ferrox::Ref<Common::UIState> screen =
        Tools::CreateScreenUIState<IFacilityListViewModel, FacilityListView>(
            container, ferrox::NewString("FacilityListScreen"),
            Tools::Factory<IFacilityListViewModel>::Bind(container, &MakeList),
            Tools::ViewSetup<FacilityListView>::Bind(container, &SetupListView));
    // Both parts belong to one state, so opening or closing the dialog changes the machine alone
    // and doesn't replace the list screen.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::AddTitle(container, title, screen);
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// Apart from the named state, the lambdas here only bind a delegate to the container; the Make
// functions and Dispatch run later, when that delegate is invoked.
void FacilitiesRegistration::Register(DI::Container* container) {
    const CRef c(container);
    c->Register<ShowFacilityDetails>([](CRef c) {
        return ShowFacilityDetails::Bind(c, [](DI::Container* c, FacilityRefRef facility) {
            auto e = ferrox::New<EvtShowFacilityDetails>();
            e->facility = std::move(facility);
            Dispatch<EvtShowFacilityDetails>(c, e);
        });
    });
    c->Register<ExitFacilityDetails>([](CRef c) {
        return ExitFacilityDetails::Bind(c, [](DI::Container* c) {
            Dispatch<EvtHideFacilityDetails>(c, ferrox::New<EvtHideFacilityDetails>());
        });
    });
    // Registered under a name because IState is the type of other states too: Dispatch resolves
    // the same type as "UINavigation".
    c->Register<Fsm::IState>(ferrox::NewString("FacilitiesUIState"), &State);
    c->Register<GroupViewModelFactory>(
        [](CRef c) { return GroupViewModelFactory::Bind(c, &MakeGroup); });
    c->Register<GroupViewFactory>([](CRef c) { return GroupViewFactory::Bind(c, &MakeGroupView); });
    c->Register<ItemViewModelFactory>(
        [](CRef c) { return ItemViewModelFactory::Bind(c, &MakeItem); });
    c->Register<ItemViewFactory>([](CRef c) { return ItemViewFactory::Bind(c, &MakeItemView); });
}

// Each class described above by either macro has its line here; a new delegate or event needs
// both.
void RegisterFacilitiesRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EvtHideFacilityDetails>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<FacilityOpenContext>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<GroupViewFactory>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<ItemViewModelFactory>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<ItemViewFactory>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<ShowFacilityDetails>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<ExitFacilityDetails>(image, kFacilitiesNamespace);
    ferrox::RegisterClass<FacilitiesRegistration>(image, kFacilitiesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
