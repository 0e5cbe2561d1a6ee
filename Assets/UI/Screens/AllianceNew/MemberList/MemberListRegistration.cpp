/*
 * Wires the member list into the container: the screen's state, its two dialogs, and the factories
 * that make groups, rows and their views. Resolving the state runs BuildState, which pairs the
 * titled screen with a small state machine for the dialogs. When the screen starts, MakeViewModel
 * takes the alliance from the event and captures it in the factories it hands to the view model,
 * so groups and rows get it without asking. The factories look each other up in the container only
 * when invoked, so the two registrators may run in either order, but both must have run before the
 * list is filled.
 */
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListViews.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Tools = Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
using Common::EvtShowMemberList;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Enums::HelpTextLink;

// The key under which Register stores the screen's state; whoever resolves the state by name has
// to use exactly this string.
constexpr const char* kMemberListState = "AllianceMemberListUIState";
// This and the four names below are handed over as prefab names when a view is created, so they
// have to agree with the prefabs and not with the C++ class names.
constexpr const char* kScreenPrefab = "AllianceMemberListScreen";
constexpr const char* kApplicantsGroupPrefab = "AllianceApplicantsGroup";
constexpr const char* kApplicantPrefab = "AllianceApplicantItem";
constexpr const char* kRankedGroupPrefab = "AllianceRankedGroup";
constexpr const char* kMemberPrefab = "AllianceMemberItem";

// Binds only the container and resolves D at each call. The dialogs can therefore be built before
// D is registered; a missing registration shows when the action runs, not when it is made.
template <class D> ferrox::Ref<System::Action<>> Later(DI::Container* c) {
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}

// Uses Resolve because the rules are required: the New methods of both row view models throw when
// they are missing.
ObjectRef PlayInfo(DI::Container* c) {
    return c->Resolve<Tarnwick::Game::Model::Rules::PlayRules>();
}
// Uses TryResolve because the port is optional here; it is not among the arguments whose absence
// makes the row view models throw.
ObjectRef Port(DI::Container* c) {
    return c->TryResolve<ClientKit::VornOn::IVornOnPort>();
}

// A member row's view, its portraits' factories set.
template <class View> void SetupRow(DI::Container* c, const ferrox::Ref<View>& view) {
    // Works for both MemberView and ApplicantView because their Setup methods take the same three
    // arguments. The view is dereferenced unchecked, so it must not be null.
    view->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                c->TryResolve<Common::Asset::AgentBackgroundBindingFactory>(),
                c->TryResolve<Common::Mappers::RarityToColor>());
}

// Called with the event that starts the screen. It gathers the container's services and the
// event's alliance into one MemberListServices, from which the view model is then made.
ferrox::Ref<IMemberListViewModel> MakeViewModel(DI::Container* c,
                                                ferrox::Ref<EvtShowMemberList> evt) {
    // Without an event the alliance is null, and that null goes both into the digest and into the
    // three closures below.
    ObjectRef alliance = evt ? evt->alliance : nullptr;
    MemberListServices s;
    s.playInfo = PlayInfo(c);
    s.playOrders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
    s.digest = alliance;
    // Slot 0 of the capture is the container and slot 1 the alliance. The indices given to Get
    // must follow the order given to Capture, as nothing but this order ties them together.
    s.applicantsGroupFactory = ApplicantGroupMaker::Bind(
        Capture(CRef(c), alliance), [](Closure* k) -> ferrox::Ref<IGroupViewModel> {
            ObjectRef made = k->Get<DI::Container>(0)->Resolve<ApplicantGroupFactory>()->Invoke(
                ObjectRef(k->Get<System::Object>(1)));
            // The container's factory returns a plain object, while the view model wants the group
            // interface. The cast gives null both when nothing was made and when the object is of
            // another type.
            return ferrox::Ref<IGroupViewModel>(dynamic_cast<IGroupViewModel*>(made.Get()));
        });
    // Here the caller supplies only the rank and the closure adds the alliance, so the view model
    // can ask for one group after another with the same maker.
    s.rankedGroupFactory = RankedGroupMaker::Bind(
        Capture(CRef(c), alliance), [](Closure* k, AllyRank rank) -> ferrox::Ref<IGroupViewModel> {
            ObjectRef made = k->Get<DI::Container>(0)->Resolve<RankedGroupFactory>()->Invoke(
                rank, ObjectRef(k->Get<System::Object>(1)));
            return ferrox::Ref<IGroupViewModel>(dynamic_cast<IGroupViewModel*>(made.Get()));
        });
    // Makes the rows that show a contribution. For example, a call with a member, a mode other
    // than None and 1500 reaches MemberFactory as that member, the captured alliance, the same
    // mode and 1500, and the row then reports its contributions as visible.
    s.memberFactory = MemberMaker::Bind(
        Capture(CRef(c), alliance),
        [](Closure* k, ObjectRef member, SortMode type,
           std::int64_t amount) -> ferrox::Ref<IMemberViewModel> {
            // The member comes before the alliance. Both are plain object references, so swapping
            // them would still compile.
            ObjectRef made = k->Get<DI::Container>(0)->Resolve<MemberFactory>()->Invoke(
                std::move(member), ObjectRef(k->Get<System::Object>(1)), type, amount);
            return ferrox::Ref<IMemberViewModel>(dynamic_cast<IMemberViewModel*>(made.Get()));
        });
    // One delegate that does nothing, created on the first call and shared by later view models.
    // It captures nothing, so sharing it carries no state from one screen to the next.
    static const ferrox::Ref<ShowWordAndFilterDelegate> nothing =
        ShowWordAndFilterDelegate::Static([](ferrox::Ref<SortModeSubmitted>) {});
    s.showSortAndFilter = nothing;
    s.enableScreenCommand = c->TryResolve<Common::EnableScreenCommand>();
    // The link is boxed because it is passed on as an object. ShowHelp is resolved when help is
    // asked for, not while the view model is being built.
    s.showHelp = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Alliance));
    });
    return MemberListViewModel::New(s);
}

// Gives the view makers instead of finished views, so a group or row view is created only when the
// view calls for one. Each maker resolves its factory at the call and casts the plain object to
// the view type, with null as the result if the type does not fit.
void SetupView(DI::Container* c, ferrox::Ref<MemberListView> view) {
    const CRef container(c);
    view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>(),
                ApplicantsGroupViewMaker::Bind(
                    container,
                    [](DI::Container* c) -> ferrox::Ref<ApplicantsGroupView> {
                        ObjectRef made = c->Resolve<ApplicantGroupViewFactory>()->Invoke();
                        return ferrox::Ref<ApplicantsGroupView>(
                            dynamic_cast<ApplicantsGroupView*>(made.Get()));
                    }),
                RankedGroupViewMaker::Bind(container,
                                           [](DI::Container* c) -> ferrox::Ref<RankedGroupView> {
                                               ObjectRef made =
                                                   c->Resolve<RankedGroupViewFactory>()->Invoke();
                                               return ferrox::Ref<RankedGroupView>(
                                                   dynamic_cast<RankedGroupView*>(made.Get()));
                                           }),
                MemberViewMaker::Bind(container, [](DI::Container* c) -> ferrox::Ref<MemberView> {
                    ObjectRef made = c->Resolve<MemberViewFactory>()->Invoke();
                    return ferrox::Ref<MemberView>(dynamic_cast<MemberView*>(made.Get()));
                }));
}

// An inner state that passes the event that entered it on to the dialog's state.
template <class E> ferrox::Ref<Fsm::Reaction<E>> PassOn(const ObjectRef& state) {
    // Binds the dialog's state as the receiver, so `s` is that same state. The argument must be
    // the state named in the TransitTo before it, otherwise the event would go to a state that was
    // not entered.
    return Fsm::Reaction<E>::Bind(
        state, [](System::Object* s, ferrox::Ref<E> evt) { Fsm::AsState(s).Dispatch(evt); });
}
} // namespace

// Describes the type to the runtime as an IRegistrator carrying the default-registrator attribute.
// MemberRegistration needs the same two entries, since each class registers only its own
// factories.
FERROX_DESCRIBE(MemberListRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
FERROX_DESCRIBE(MemberRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(ApplicantGroupFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ApplicantGroupViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ApplicantViewFactory)

ObjectRef MemberListRegistration::BuildDialogs(DI::Container* c) {
    // The resting state, in which neither dialog is open. It is given no behaviour; it serves as
    // the start and as the place to which both dialogs return.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The dialogs report themselves by name, as the navigation's screens do.
    const ObjectRef applicants =
        Common::ScreenReport::Watch(ferrox::NewString("ApplicantsActionsUIState"),
                                    c->Resolve<ApplicantActionsUIStateFactory>()->Invoke(
                                        Later<ExitFromShowApplicantsActions>(c)));
    // Built once, like the applicants' state, and entered anew for each opening. What differs
    // between two openings comes only from the event passed on, so the state has to take a fresh
    // event each time.
    const ObjectRef allies = Common::ScreenReport::Watch(
        ferrox::NewString("AllyActionsUIState"),
        c->Resolve<AllyActionsUIStateFactory>()->Invoke(Later<ExitFromShowAllyActions>(c)));
    ferrox::Ref<Fsm::Fsm> dialogs = Fsm::Fsm::New();
    // Both Show events are declared for the idle state only. For example, EvtShowAllyActions in
    // idle leads to `allies` and is passed on to it, and EvtExitFromShowAllyActions leads back to
    // idle. While one dialog is open no transition to the other is declared, so the first has to
    // be left before the second can open.
    dialogs->StartsIn(idle)
        ->On<EvtShowApplicantsActions>()
        ->TransitTo(applicants)
        ->Execute(PassOn<EvtShowApplicantsActions>(applicants))
        ->On<EvtShowAllyActions>()
        ->TransitTo(allies)
        ->Execute(PassOn<EvtShowAllyActions>(allies));
    // Each dialog leaves on its own exit event only; the other dialog's exit event has no
    // transition here.
    dialogs->In(applicants)->On<EvtExitFromShowApplicantsActions>()->TransitTo(idle);
    dialogs->In(allies)->On<EvtExitFromShowAllyActions>()->TransitTo(idle);
    return dialogs;
}

ObjectRef MemberListRegistration::BuildState(DI::Container* c) {
    const CRef container(c);
    const ObjectRef dialogs = BuildDialogs(c);

    // Looked up once, when the state is built, so the title keeps the text it had at that moment.
    ferrox::StringRef title = Localization::Strings::GetString("IDS_ALLIANCE_MEMBERS");
    // Binds the functions without calling them. MakeViewModel needs the start event, which does
    // not exist yet while the state is being built.
    auto viewModels = Tools::StartedFactory<IMemberListViewModel, EvtShowMemberList>::Bind(
        container, &MakeViewModel);
    auto setup = Tools::ViewSetup<MemberListView>::Bind(container, &SetupView);
    ObjectRef screen = Tools::CreateScreenStartableUIState<IMemberListViewModel, MemberListView,
                                                           EvtShowMemberList>(
        container, ferrox::NewString(kScreenPrefab), viewModels, setup);
    // The length has to match the number of parts assigned below. The screen and the dialogs are
    // separate parts, so opening or closing a dialog moves only the dialogs' machine and does not
    // leave the screen.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::AddTitle(container, title, screen);
    parts[1] = dialogs;
    return Fsm::MultiState::New(parts);
}

// Stores functions only; no state, view model or view is made until something resolves and invokes
// them.
void MemberListRegistration::Register(DI::Container* container) {
    const CRef c(container);
    // AllianceMemberListValidityPredicate is shared with the alliance screen's registration,
    // which registers it once.
    container->Register<Fsm::IState>(ferrox::NewString(kMemberListState), [](CRef c) -> ObjectRef {
        return MemberListRegistration::BuildState(c.Get());
    });
    container->Register<ApplicantGroupFactory>([](CRef c) {
        return ApplicantGroupFactory::Bind(
            c, [](DI::Container* c, ObjectRef alliance) -> ObjectRef {
                // Two closures are nested here. The outer one keeps the alliance for all rows of
                // the group, and the inner one keeps a single application for that row's open
                // action.
                auto rows = ApplicantFactory::Bind(
                    Capture(CRef(c), alliance),
                    [](Closure* k, ferrox::Ref<ApplicationState> application) -> ObjectRef {
                        DI::Container* from = k->Get<DI::Container>(0);
                        // Must be built before the application is moved into
                        // ApplicantViewModel::New below. Capturing it after the move would leave
                        // the action without its application.
                        auto open = System::Action<>::Bind(
                            Capture(CRef(from), application), [](Closure* o) {
                                o->Get<DI::Container>(0)->Resolve<ShowApplicantsActions>()->Invoke(
                                    ferrox::Ref<ApplicationState>(o->Get<ApplicationState>(1)));
                            });
                        return ApplicantViewModel::New(PlayInfo(from), Port(from),
                                                       ObjectRef(k->Get<System::Object>(1)),
                                                       std::move(application), std::move(open));
                    });
                // The alliance is moved only here, after `rows` has captured its own reference to
                // it.
                return ApplicantsGroupViewModel::New(std::move(alliance), std::move(rows));
            });
    });
    container->Register<ApplicantGroupViewFactory>([](CRef c) {
        return ApplicantGroupViewFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            // Made without a parent: the list puts the group under its table.
            ObjectRef prefabs = c->Resolve<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>();
            auto* factory =
                dynamic_cast<UIIoC::Common::Views::PrefabFactory::IPrefabFactory*>(prefabs.Get());
            // The cast is null when the resolved object is missing or is not an IPrefabFactory.
            // Raising here keeps the null from being dereferenced in CreateInstance.
            if (!factory)
                ferrox::RaiseNullReference();
            const ferrox::StringRef prefab = ferrox::NewString(kApplicantsGroupPrefab);
            ferrox::Ref<OndraEngine::GameObject> go =
                factory->CreateInstance(prefab.Get(), nullptr);
            // If no object was created the view stays empty, so a failed creation and a prefab
            // without the component both end in the missing-component error below.
            ferrox::Ref<ApplicantsGroupView> view =
                go ? go->GetComponent<ApplicantsGroupView>() : ferrox::Ref<ApplicantsGroupView>();
            if (!view)
                Common::RegistrationDetail::RaiseMissingComponent(
                    prefab.Get(), ferrox::ClassOf<ApplicantsGroupView>());
            // The group view creates its own row views, so it has to receive this maker before it
            // is handed out.
            view->Setup(ApplicantViewMaker::Bind(CRef(c), [](DI::Container* c) {
                ObjectRef made = c->Resolve<ApplicantViewFactory>()->Invoke();
                return ferrox::Ref<ApplicantView>(dynamic_cast<ApplicantView*>(made.Get()));
            }));
            return view;
        });
    });
    container->Register<ApplicantViewFactory>([](CRef c) {
        return ApplicantViewFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            ferrox::Ref<ApplicantView> view =
                Tools::Spawn<ApplicantView>(CRef(c), ferrox::NewString(kApplicantPrefab));
            // Sets the portrait factories before the view leaves the factory, so callers receive a
            // row that is already set up.
            SetupRow(c, view);
            return view;
        });
    });
    RegisterDispatchers(c);
}

// Registers the rank groups and the member rows. The makers in MakeViewModel and SetupView resolve
// these factories too, so the list needs this registrator as well as the one above.
void MemberRegistration::Register(DI::Container* container) {
    container->Register<RankedGroupFactory>([](CRef c) {
        return RankedGroupFactory::Bind(
            c, [](DI::Container* c, AllyRank rank, ObjectRef alliance) -> ObjectRef {
                auto rows = RankedMemberFactory::Bind(
                    Capture(CRef(c), alliance),
                    [](Closure* k, ObjectRef member) -> ferrox::Ref<IMemberViewModel> {
                        // SortMode::None with 0 marks a plain group row, whose contributions are
                        // therefore reported as not visible. The contribution list calls the same
                        // factory with a real mode and amount.
                        ObjectRef made = k->Get<DI::Container>(0)->Resolve<MemberFactory>()->Invoke(
                            std::move(member), ObjectRef(k->Get<System::Object>(1)), SortMode::None,
                            0);
                        return ferrox::Ref<IMemberViewModel>(
                            dynamic_cast<IMemberViewModel*>(made.Get()));
                    });
                return RankedGroupViewModel::New(std::move(alliance), rank, std::move(rows));
            });
    });
    container->Register<MemberFactory>([](CRef c) {
        return MemberFactory::Bind(
            c,
            [](DI::Container* c, ObjectRef member, ObjectRef alliance, SortMode type,
               std::int64_t amount) -> ObjectRef {
                // Captures the member and the alliance before both are moved into the row below;
                // in the other order the action would hold empty references.
                auto open =
                    System::Action<>::Bind(Capture(CRef(c), member, alliance), [](Closure* o) {
                        // Slot 1 is the member and slot 2 the alliance, in the order of the
                        // capture. Both are plain objects, so only these indices keep them apart.
                        o->Get<DI::Container>(0)->Resolve<ShowAllyActions>()->Invoke(
                            ObjectRef(o->Get<System::Object>(1)),
                            ObjectRef(o->Get<System::Object>(2)));
                    });
                // New takes the alliance before the member, the reverse of the order in which this
                // factory receives them. Both have the same static type, so a mix-up would not be
                // caught by the compiler.
                return MemberViewModel::New(PlayInfo(c), Port(c), std::move(alliance),
                                            std::move(member), type, amount, std::move(open));
            });
    });
    container->Register<RankedGroupViewFactory>([](CRef c) {
        return RankedGroupViewFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            ferrox::Ref<RankedGroupView> view =
                Tools::Spawn<RankedGroupView>(CRef(c), ferrox::NewString(kRankedGroupPrefab));
            // Resolves MemberViewFactory for each row, the same factory that SetupView uses, so
            // member rows look alike in groups and in the contribution list.
            view->Setup(MemberViewMaker::Bind(CRef(c), [](DI::Container* c) {
                ObjectRef made = c->Resolve<MemberViewFactory>()->Invoke();
                return ferrox::Ref<MemberView>(dynamic_cast<MemberView*>(made.Get()));
            }));
            return view;
        });
    });
    container->Register<MemberViewFactory>([](CRef c) {
        return MemberViewFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            ferrox::Ref<MemberView> view =
                Tools::Spawn<MemberView>(CRef(c), ferrox::NewString(kMemberPrefab));
            SetupRow(c, view);
            return view;
        });
    });
}

void RegisterMemberListClasses(ferrox::Image& image) {
    RegisterMemberItemClasses(image);
    RegisterMemberListViewClasses(image);
    ferrox::RegisterClass<ContributionRows>(image, kMemberListNamespace);
    ferrox::RegisterClass<IMemberListViewModel>(image, kMemberListNamespace);
    ferrox::RegisterClass<MemberListViewModel>(image, kMemberListNamespace);
    // The runtime name differs from the C++ name. ApplicantGroupMaker is registered as the
    // ApplicantGroupFactory nested in MemberListViewModel, whereas the C++ type
    // ApplicantGroupFactory is registered below as nested in MemberListRegistration. The part
    // before the slash is what keeps the two apart.
    ferrox::RegisterClass<ApplicantGroupMaker>(image, kMemberListNamespace,
                                               "MemberListViewModel/ApplicantGroupFactory");
    ferrox::RegisterClass<RankedGroupMaker>(image, kMemberListNamespace,
                                            "MemberListViewModel/RankedGroupFactory");
    ferrox::RegisterClass<MemberMaker>(image, kMemberListNamespace,
                                       "MemberListViewModel/MemberFactory");
    ferrox::RegisterClass<ShowWordAndFilterDelegate>(
        image, kMemberListNamespace, "MemberListViewModel/ShowWordAndFilterDelegate");
    ferrox::RegisterClass<ApplicantGroupFactory>(image, kMemberListNamespace,
                                                 "MemberListRegistration/ApplicantGroupFactory");
    ferrox::RegisterClass<ApplicantGroupViewFactory>(
        image, kMemberListNamespace, "MemberListRegistration/ApplicantGroupViewFactory");
    ferrox::RegisterClass<ApplicantViewFactory>(image, kMemberListNamespace,
                                                "MemberListRegistration/ApplicantViewFactory");
    ferrox::RegisterClass<MemberListRegistration>(image, kMemberListNamespace);
    ferrox::RegisterClass<MemberRegistration>(image, kMemberListNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList
