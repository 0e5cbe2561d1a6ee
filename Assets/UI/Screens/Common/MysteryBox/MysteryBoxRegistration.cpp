/*
 * Wires the mystery box dialog and the opening of bought boxes into the container. Registering
 * stores factories; the view models, views and states are made when those factories run.
 * BuildState joins the dialog with a small state machine that rests in an idle state and moves to
 * the agent dossier or to the opening when their show events arrive, and back on their exit
 * events. The two halves talk through dispatched events, not direct calls. A row pool, the rarity
 * groups and a closed dialog view are held at container scope, so that one opening can reuse what
 * the last one left.
 */
#include "UI/Screens/Common/MysteryBox/MysteryBoxRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxKeptDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxObtainUIPart.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpen.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Icons/IconSetter.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ActionRef = ferrox::Ref<System::Action<>>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using UIIoC::Common::Fsm::DelegateState;
using UIIoC::Common::Fsm::Fsm;
using UIIoC::Common::Fsm::MultiState;
namespace Tools = RegistrationTools;
namespace Box = MysteryBoxDialog;
namespace Open = MysteryBoxOpen;
namespace AgentScreens = ::Vorn::Tarnwick::UIIoC::Game::Agents;
using UIIoC::Common::Fsm::Reaction;

constexpr const char* kDialogPrefab = "MysteryBoxDialog";
constexpr const char* kOpenPrefab = "MysteryBoxOpenDialog";
// The name BuildState asks the container for. If no state is registered under exactly this name,
// the dialog's machine is built without its dossier transitions.
constexpr const char* kDossierState = "AgentsDossierUIState";
// The dialog's rarity groups and agent tiles kept between openings: the five groups and the
// tiles of a large box.
constexpr const char* kDialogRows = "MysteryBoxDialogRows";
constexpr std::int32_t kDialogRowCapacity = 128;

ObjectRef Rules(DI::Container* c) {
    return c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
}

// Gives null in two cases: when nothing is registered for D, and when the object found is not a D,
// since the cast then fails. Callers either test the result or pass it on as a dependency that may
// be null.
template <class D> ferrox::Ref<D> Optional(DI::Container* c) {
    ObjectRef found = c->TryResolve<D>();
    return ferrox::Ref<D>(dynamic_cast<D*>(found.Get()));
}

// The tile's tap: the agent's dossier in overview mode, when a dossier is registered.
ActionRef ShowOverview(DI::Container* c, ferrox::Ref<Box::AgentRef> agent) {
    // The captured values are read back by position, container at 0 and agent at 1, so the order
    // in Capture and the indexes below must change together. The dossier delegate is looked up at
    // the tap and not when the tile is made, so one registered in between is still found.
    return System::Action<>::Bind(Capture(CRef(c), agent), [](Closure* captured) {
        DI::Container* from = captured->Get<DI::Container>(0);
        ferrox::Ref<Box::AgentRef> agent(captured->Get<Box::AgentRef>(1));
        ferrox::Ref<AgentScreens::ShowAgentsDossier> show =
            Optional<AgentScreens::ShowAgentsDossier>(from);
        if (!show) {
            OndraEngine::Debug::LogWarning(
                ferrox::NewString("MysteryBoxDialog: no agent dossier is registered").Get());
            return;
        }
        show->Invoke(
            agent, AgentScreens::NewAgentModeValue(ferrox::New<AgentScreens::OverviewAgentMode>()));
    });
}

// Registers a delegate D that, when invoked, dispatches a newly made E through the container. E is
// created without arguments, so this suits events that carry no data; ShowMysteryBoxOpen, whose
// event has four fields to fill, is registered by hand.
template <class D, class E> void RegisterDispatch(const CRef& c) {
    c->Register<D>([](CRef c) {
        return D::Bind(c, [](DI::Container* c) { Common::Dispatch(CRef(c), ferrox::New<E>()); });
    });
}

// The dialog's view: the one kept closed since the last opening, active again as a new
// instance of the prefab would be, else a new instance; set up, bound to the view model and
// wrapped in the full-screen dialog appearance. Destroying the appearance gives the view back to
// the keeper instead of destroying it.
ObjectRef MakeDialogView(DI::Container& c, const ferrox::Ref<System::String>& prefab,
                         System::Delegate* viewSetup, ViewAppearanceKind kind,
                         const ObjectRef& vm) {
    // Without a registered keeper, or with one that has no view to give, the prefab is
    // instantiated.
    ferrox::Ref<Box::KeptDialogView> keeper = Optional<Box::KeptDialogView>(&c);
    ferrox::Ref<Box::MysteryBoxDialogView> view = keeper ? keeper->Take() : nullptr;
    ferrox::Ref<OndraEngine::GameObject> go;
    if (view) {
        go = view->get_gameObject();
        go->SetActive(true);
    } else {
        go = RegistrationDetail::Instantiate(c, prefab.Get());
        view = go->GetComponent<Box::MysteryBoxDialogView>();
        if (!view)
            RegistrationDetail::RaiseMissingComponent(prefab.Get(),
                                                      ferrox::ClassOf<Box::MysteryBoxDialogView>());
    }
    // The cast is unchecked: the delegate given with this builder must be a ViewSetup for
    // MysteryBoxDialogView, as the one from BuildState is. It runs for a reused view as well, so
    // the setup has to tolerate being applied to the same view again.
    if (viewSetup)
        static_cast<Tools::ViewSetup<Box::MysteryBoxDialogView>*>(viewSetup)->Invoke(view);
    // The view gets its factories, pool and keeper before the view model, so they are in place
    // when binding starts. A view model of another type is bound as null.
    view->UseKeeper(keeper);
    view->set_viewModel(ferrox::Ref<Box::IMysteryBoxDialogViewModel>(
        dynamic_cast<Box::IMysteryBoxDialogViewModel*>(vm.Get())));
    return RegistrationDetail::Wrap(c, kind, go);
}

} // namespace

// ---- the dialog

ferrox::Ref<Box::IMysteryBoxDialogViewModel> Box::MysteryBoxDialogRegistration::MakeViewModel(
    DI::Container* c, ferrox::Ref<EvtShowMysteryBox> evt, ActionRef onClose) {
    // The event carries the box to show, so a missing one is raised here, before anything is
    // resolved.
    if (!evt)
        ferrox::RaiseNullReference();
    MysteryBoxDialogViewModel::Args args;
    args.playInfo = Rules(c);
    args.playOrders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
    // An event whose box is not a MysteryBoxRef yields a null box in the arguments; it raises
    // nothing at this point.
    args.mysteryBox =
        ferrox::Ref<MysteryBoxRef>(dynamic_cast<MysteryBoxRef*>(evt->mysteryBox.Get()));
    args.justOpen = evt->justOpen;
    args.commonItemFactory = c->Resolve<CommonItemViewModelFactory>();
    args.agentItemFactory = c->Resolve<AgentItemViewModelFactory>();
    args.agentRarityFactory = c->Resolve<AgentRarityViewModelFactory>();
    args.onClose = std::move(onClose);
    // What comes through Optional or TryResolve, here and below, may be null, and the view model
    // has to cope with that. The values taken with Resolve are the ones the dialog counts on.
    args.enableScreen = Optional<EnableScreenCommand>(c);
    args.playerPrefs = c->TryResolve<Services::IPlayerPrefsWrapper>();
    args.showMysteryBoxOpen = c->Resolve<MysteryBoxOpen::ShowMysteryBoxOpen>();
    args.spendMoney = c->Resolve<SpendGoldDialogCommandWithNoGoldAction>();
    args.keptRarities = Optional<KeptRarityGroups>(c);
    ferrox::Ref<MysteryBoxDialogViewModel> vm = MysteryBoxDialogViewModel::New(args);
    // The timer is handed over after construction, apart from the other arguments, and may be null
    // when no ITimer is registered.
    vm->UseTimer(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

// Builds a state of two parts. Part 0 is the dialog itself, started by EvtShowMysteryBox; part 1
// is the machine for the screens reached from it. Keeping them side by side in a MultiState lets
// the dialog's own state stay in place while the machine moves to the dossier or the opening and
// back.
ObjectRef Box::MysteryBoxDialogRegistration::BuildState(DI::Container* c, ActionRef onClose) {
    const CRef container(c);
    auto viewModels = Tools::StartedFactory<IMysteryBoxDialogViewModel, EvtShowMysteryBox>::Bind(
        Capture(container, onClose), [](Closure* captured, ferrox::Ref<EvtShowMysteryBox> evt) {
            return MakeViewModel(captured->Get<DI::Container>(0), std::move(evt),
                                 ActionRef(captured->Get<System::Action<>>(1)));
        });
    auto setup = Tools::ViewSetup<MysteryBoxDialogView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<MysteryBoxDialogView> view) {
            view->Setup(c->Resolve<MysteryBoxCommonItemViewFactory>(),
                        c->Resolve<MysteryBoxAgentRarityViewFactory>(),
                        Optional<Asset::CharactersArrayIconBindingFactory>(c));
            // Looked up by the name under which Register stores the dialog's pool, so both must
            // use kDialogRows. The result may be null.
            view->UsePool(
                c->TryResolve<UIIoC::Common::Views::Pool::RowPool>(ferrox::NewString(kDialogRows)));
        });
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    // Passing MakeDialogView as the builder is what brings the kept view into play: the appearance
    // factory calls it with the prefab name, the setup and the view model.
    parts[0] = StartableUIState::New<EvtShowMysteryBox>(
        Tools::detail::Started<IMysteryBoxDialogViewModel, EvtShowMysteryBox>(viewModels),
        RegistrationDetail::AppearanceFactory(container, ferrox::NewString(kDialogPrefab), setup,
                                              ViewAppearanceKind::FullscreenDialog,
                                              &MakeDialogView));
    // An empty state for the machine to rest in while neither the dossier nor the opening is
    // shown. Both show events are accepted from here, and both exits lead back here.
    const ObjectRef idle = DelegateState::New();
    // Reported by name like the navigation's own screens.
    const ObjectRef opening =
        ScreenReport::Watch(ferrox::NewString("MysteryBoxOpenUIState"),
                            c->Resolve<MysteryBoxOpen::MysteryBoxOpenUIStateFactory>()->Invoke(
                                System::Action<>::Bind(container, [](DI::Container* c) {
                                    // Closing takes a round trip: this resolves the exit delegate,
                                    // which dispatches EvtExitFromMysteryBoxOpen, and the machine
                                    // answers that event by going from opening to idle. The
                                    // closing action therefore does not touch the machine
                                    // directly.
                                    c->Resolve<MysteryBoxOpen::ExitFromMysteryBoxOpen>()->Invoke();
                                })));
    ferrox::Ref<Fsm> machine = Fsm::New();
    machine->StartsIn(idle);
    // Looked up once, while the state is being built; a dossier state registered later is not
    // picked up by this machine.
    ObjectRef dossier = c->TryResolve<UIIoC::Common::Fsm::IState>(ferrox::NewString(kDossierState));
    if (dossier) {
        // The transition alone would not tell the dossier which agent to show, so the event that
        // caused it is also dispatched to the target state. The cast to a reference throws
        // std::bad_cast if the captured object is not an IState.
        machine->In(idle)->On<AgentScreens::EvtShowAgentsDossier>()->TransitTo(dossier)->Execute(
            Reaction<AgentScreens::EvtShowAgentsDossier>::Bind(
                dossier,
                [](System::Object* state, ferrox::Ref<AgentScreens::EvtShowAgentsDossier> evt) {
                    dynamic_cast<UIIoC::Common::Fsm::IState&>(*state).Dispatch(evt);
                }));
        machine->In(dossier)->On<AgentScreens::EvtExitFromShowAgentsDossier>()->TransitTo(idle);
    }
    // The same hand-over as for the dossier: the event carries the agents, the rewards and the
    // box, and the opening's view model is made from it. The transition is declared from idle
    // only, so the machine has no direct step from the dossier to the opening.
    machine->In(idle)->On<MysteryBoxOpen::EvtShowMysteryBoxOpen>()->TransitTo(opening)->Execute(
        Reaction<MysteryBoxOpen::EvtShowMysteryBoxOpen>::Bind(
            opening,
            [](System::Object* state, ferrox::Ref<MysteryBoxOpen::EvtShowMysteryBoxOpen> evt) {
                dynamic_cast<UIIoC::Common::Fsm::IState&>(*state).Dispatch(evt);
            }));
    machine->In(opening)->On<MysteryBoxOpen::EvtExitFromMysteryBoxOpen>()->TransitTo(idle);
    parts[1] = machine;
    return MultiState::New(parts);
}

// The pool, the rarity groups and the view keeper are scoped to the container because their use
// lies in outliving a single dialog: a new instance at each resolve would start out empty, and
// nothing would be reused.
void Box::MysteryBoxDialogRegistration::Register(const CRef& container) {
    container
        ->Register<UIIoC::Common::Views::Pool::RowPool>(
            ferrox::NewString(kDialogRows),
            [](CRef) { return UIIoC::Common::Views::Pool::RowPool::New(kDialogRowCapacity); })
        ->Scoped(DI::Scope::Container);
    container->Register<Box::KeptRarityGroups>([](CRef) { return Box::KeptRarityGroups::New(); })
        ->Scoped(DI::Scope::Container);
    container->Register<Box::KeptDialogView>([](CRef) { return Box::KeptDialogView::New(); })
        ->Scoped(DI::Scope::Container);
    // Registers a function, not a box, so each call asks the rules again and follows the boxes
    // currently on sale. It returns the first of them, or null when none is on sale or the rules
    // object is not a PlayRules.
    container->Register<System::Func<ferrox::Ref<MysteryBoxRef>>>(
        ferrox::NewString("PromoMysteryBox"), [](CRef c) {
            return System::Func<ferrox::Ref<MysteryBoxRef>>::Bind(c, [](DI::Container* c) {
                auto* rules =
                    dynamic_cast<Tarnwick::Game::Model::Rules::PlayRules*>(Rules(c).Get());
                if (!rules)
                    return ferrox::Ref<MysteryBoxRef>();
                auto onSale = rules->GetMysteryBoxesOnSale();
                return onSale.empty() ? ferrox::Ref<MysteryBoxRef>() : onSale.front();
            });
        });
    // The container is bound as BuildState's first argument, which leaves the close action for
    // whoever invokes the factory.
    container->Register<MysteryBoxUIStateFactory>(
        [](CRef c) { return MysteryBoxUIStateFactory::Bind(c, &BuildState); });
    container->Register<CommonItemViewModelFactory>([](CRef) {
        // One delegate serves every resolve, across containers too, because making this view model
        // needs nothing but the item and the quantity. The factories that follow need services, so
        // they bind the container they were resolved from.
        static const ferrox::Ref<CommonItemViewModelFactory> shared =
            CommonItemViewModelFactory::Static(
                [](ferrox::Ref<ItemRef> item,
                   std::int32_t quantity) -> ferrox::Ref<IMysteryBoxCommonItemViewModel> {
                    return MysteryBoxCommonItemViewModel::New(std::move(item), quantity);
                });
        return shared;
    });
    container->Register<AgentItemViewModelFactory>([](CRef c) {
        return AgentItemViewModelFactory::Bind(
            c,
            [](DI::Container* c,
               ferrox::Ref<AgentRef> agent) -> ferrox::Ref<IMysteryBoxAgentItemViewModel> {
                // The agent is passed without a move because it is used twice, for the tile and
                // for its tap action. Argument evaluation order is unspecified in C++, so moving
                // it into one could leave the other with an empty reference.
                return MysteryBoxAgentItemViewModel::New(Rules(c), Optional<RarityToColor>(c),
                                                         agent, ShowOverview(c, agent));
            });
    });
    container->Register<AgentRarityViewModelFactory>([](CRef c) {
        return AgentRarityViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<MysteryBoxRef> box, Rarity rarity,
               std::int32_t chance) -> ferrox::Ref<IMysteryBoxAgentRarityViewModel> {
                // The group receives the tile factory and not finished tiles, so it can create the
                // agents' view models itself.
                return MysteryBoxAgentRarityViewModel::New(
                    std::move(box), rarity, chance, Optional<RarityToColor>(c),
                    c->Resolve<AgentItemViewModelFactory>(), Rules(c));
            });
    });
    container->Register<MysteryBoxAgentItemViewFactory>([](CRef c) {
        return MysteryBoxAgentItemViewFactory::Bind(c, [](DI::Container* c) {
            // The string names the prefab to spawn and has to match it exactly. The icon factory
            // set on the view afterwards may be null.
            auto view = Tools::Spawn<MysteryBoxAgentItemView>(
                CRef(c), ferrox::NewString("MysteryBoxAgentItem"));
            view->Setup(Optional<AgentIconBindingFactory>(c));
            return view;
        });
    });
    container->Register<MysteryBoxAgentRarityViewFactory>([](CRef c) {
        return MysteryBoxAgentRarityViewFactory::Bind(c, [](DI::Container* c) {
            auto view = Tools::Spawn<MysteryBoxAgentRarityView>(
                CRef(c), ferrox::NewString("MysteryBoxAgentRarity"));
            // Views nest the way the view models do: the dialog view receives this factory, and
            // each rarity view receives the factory for its agent tiles.
            view->Setup(c->Resolve<MysteryBoxAgentItemViewFactory>());
            return view;
        });
    });
    container->Register<MysteryBoxCommonItemViewFactory>([](CRef c) {
        return MysteryBoxCommonItemViewFactory::Bind(c, [](DI::Container* c) {
            auto view = Tools::Spawn<MysteryBoxCommonItemView>(
                CRef(c), ferrox::NewString("MysteryBoxCommonItem"));
            // Common items ask for the icon factory registered under their own name, while the
            // agent tiles use the unnamed one. If the name is not registered, the view is set up
            // with a null factory.
            ObjectRef icons =
                c->TryResolve<AgentIconBindingFactory>(ferrox::NewString("MysteryBoxCommonItems"));
            view->Setup(ferrox::Ref<AgentIconBindingFactory>(
                dynamic_cast<AgentIconBindingFactory*>(icons.Get())));
            return view;
        });
    });
}

// ---- the opening

ferrox::Ref<Open::IMysteryBoxOpenViewModel> Open::MysteryBoxOpenRegistration::MakeViewModel(
    DI::Container* c, ferrox::Ref<EvtShowMysteryBoxOpen> evt, ActionRef onClose) {
    // Same guard as in the dialog: the lists and the box below are read straight from the event.
    if (!evt)
        ferrox::RaiseNullReference();
    MysteryBoxOpenViewModel::Args args;
    args.playInfo = Rules(c);
    args.orders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
    args.itemFactory = c->Resolve<MysteryBoxOpenItemViewModelFactory>();
    args.fanfareItemFactory = c->Resolve<MysteryBoxFanfareItemViewModelFactory>();
    args.enableScreen = Optional<EnableScreenCommand>(c);
    args.rarityToColor = Optional<RarityToColor>(c);
    args.spendMoney = c->Resolve<SpendGoldDialogCommandWithNoGoldAction>();
    // These four come from the event that ShowMysteryBoxOpen filled; the rest come from the
    // container. A value the caller left null arrives here as null, since nothing is checked on
    // the way.
    args.allAgents = evt->allAgents;
    args.rewards = evt->rewards;
    args.mysteryBox = evt->mysteryBox;
    args.onNotEnoughGold = evt->onNotEnoughGold;
    args.onClose = std::move(onClose);
    ferrox::Ref<MysteryBoxOpenViewModel> vm = MysteryBoxOpenViewModel::New(args);
    vm->UseTimer(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

void Open::MysteryBoxOpenRegistration::Register(const CRef& container) {
    // Invoking this delegate builds no screen. It packs its arguments into an event and dispatches
    // it; the machine from BuildState reacts if it is idle, enters the opening state and passes
    // the event on, and MakeViewModel then reads the same fields.
    container->Register<ShowMysteryBoxOpen>([](CRef c) {
        return ShowMysteryBoxOpen::Bind(
            c, [](DI::Container* c, ferrox::Ref<MysteryBoxRef> box, ferrox::Ref<AgentList> all,
                  ferrox::Ref<AgentList> rewards, ActionRef onNotEnoughGold) {
                ferrox::Ref<EvtShowMysteryBoxOpen> evt = ferrox::New<EvtShowMysteryBoxOpen>();
                evt->allAgents = std::move(all);
                evt->rewards = std::move(rewards);
                evt->mysteryBox = std::move(box);
                evt->onNotEnoughGold = std::move(onNotEnoughGold);
                Common::Dispatch(CRef(c), evt);
            });
    });
    // The counterpart of the show delegate: its event takes the machine back to idle.
    RegisterDispatch<ExitFromMysteryBoxOpen, EvtExitFromMysteryBoxOpen>(container);
    // The close action comes from the caller, here BuildState, and travels through the capture
    // into the view model. As in the dialog, slot 0 holds the container and slot 1 the action, so
    // the capture order is fixed.
    container->Register<MysteryBoxOpenUIStateFactory>([](CRef c) {
        return MysteryBoxOpenUIStateFactory::Bind(c, [](DI::Container* c, ActionRef onClose) {
            const CRef container(c);
            auto viewModels =
                Tools::StartedFactory<IMysteryBoxOpenViewModel, EvtShowMysteryBoxOpen>::Bind(
                    Capture(container, onClose),
                    [](Closure* captured, ferrox::Ref<EvtShowMysteryBoxOpen> evt) {
                        return MakeViewModel(captured->Get<DI::Container>(0), std::move(evt),
                                             ActionRef(captured->Get<System::Action<>>(1)));
                    });
            auto setup = Tools::ViewSetup<MysteryBoxOpenView>::Bind(
                container, [](DI::Container* c, ferrox::Ref<MysteryBoxOpenView> view) {
                    // Each of these lookups may give null, so the view must be able to work
                    // without any of them. "Characters" and "Dummy" are registration names and
                    // must match those used where the icons are registered.
                    view->Setup(
                        c->TryResolve<Asset::IconSetterFactory>(ferrox::NewString("Characters")),
                        c->TryResolve<Asset::IProgressIndicator>(),
                        c->TryResolve<Asset::Icon>(ferrox::NewString("Dummy")),
                        Optional<Asset::AgentIconBindingFactory>(c),
                        Optional<Asset::AgentBackgroundBindingFactory>(c));
                });
            // Unlike the dialog, the opening is given no view builder of its own and does not go
            // through the view keeper.
            return ObjectRef(Tools::CreateFullscreenDialogStartableUIState<
                             IMysteryBoxOpenViewModel, MysteryBoxOpenView, EvtShowMysteryBoxOpen>(
                container, ferrox::NewString(kOpenPrefab), viewModels, setup));
        });
    });
    container->Register<MysteryBoxOpenItemViewModelFactory>([](CRef c) {
        // The item view model gets both whole lists and an index, not a single agent, so it can
        // draw on all agents of the box as well as on the rewards.
        return MysteryBoxOpenItemViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<AgentList> all, ferrox::Ref<AgentList> rewards,
               std::int32_t index) -> ferrox::Ref<IMysteryBoxOpenItemViewModel> {
                return MysteryBoxOpenItemViewModel::New(Rules(c), std::move(all),
                                                        std::move(rewards), index);
            });
    });
    container->Register<MysteryBoxFanfareItemViewModelFactory>([](CRef c) {
        return MysteryBoxFanfareItemViewModelFactory::Bind(
            c,
            [](DI::Container* c,
               ferrox::Ref<AgentRef> agent) -> ferrox::Ref<IMysteryBoxFanfareItemViewModel> {
                return MysteryBoxFanfareItemViewModel::New(Rules(c), std::move(agent),
                                                           Optional<RarityToColor>(c));
            });
    });
}

// ---- the registrator

namespace MysteryBoxDialog {

// The six delegates described here are registered with the image in RegisterMysteryBoxClasses; a
// new factory type needs an entry in both places.
VORN_DESCRIBE_SHELL_DELEGATE(AgentItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentRarityViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(CommonItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxAgentItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxAgentRarityViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxCommonItemViewFactory)

FERROX_DESCRIBE(MysteryBoxRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void MysteryBoxRegistration::Register(DI::Container* container) {
    const CRef c(container);
    // The halves depend on each other through the container: the dialog's view model resolves
    // ShowMysteryBoxOpen, and BuildState resolves the opening's state factory. Both lookups happen
    // when a dialog state or view model is made, after this method has registered the two.
    MysteryBoxOpen::MysteryBoxOpenRegistration::Register(c);
    MysteryBoxDialogRegistration::Register(c);
    // The dossier's dispatchers, until the agent screens register theirs.
    if (!container->TryResolve<AgentScreens::ShowAgentsDossier>())
        AgentScreens::AgentsDossierDispatchers::Register(c);
}

// Gathers the class registration of the whole feature in one call: tiles, dialog, kept view,
// obtain part and opening first, then the factory delegates and the registrator of this namespace.
void RegisterMysteryBoxClasses(ferrox::Image& image) {
    RegisterMysteryBoxTileClasses(image);
    RegisterMysteryBoxDialogClasses(image);
    RegisterKeptDialogViewClasses(image);
    RegisterMysteryBoxObtainClasses(image);
    MysteryBoxOpen::RegisterMysteryBoxOpenClasses(image);
    MysteryBoxOpen::RegisterMysteryBoxOpenViewClasses(image);
    MysteryBoxOpen::RegisterMysteryBoxOpenFactoryClasses(image);
    ferrox::RegisterClass<AgentItemViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<AgentRarityViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<CommonItemViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxAgentItemViewFactory>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxAgentRarityViewFactory>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxCommonItemViewFactory>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxRegistration>(image, kNamespace);
}

} // namespace MysteryBoxDialog

namespace MysteryBoxOpen {
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxOpenItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MysteryBoxFanfareItemViewModelFactory)
void RegisterMysteryBoxOpenFactoryClasses(ferrox::Image& image) {
    // Kept apart from the dialog's list because these two delegates live in the MysteryBoxOpen
    // namespace and are registered under its kNamespace. RegisterMysteryBoxClasses calls this
    // function, so it needs no separate call.
    ferrox::RegisterClass<MysteryBoxOpenItemViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<MysteryBoxFanfareItemViewModelFactory>(image, kNamespace);
}
} // namespace MysteryBoxOpen

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
