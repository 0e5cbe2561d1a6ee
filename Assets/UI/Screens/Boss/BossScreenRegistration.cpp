/*
 * Wires the boss feature into the dependency container and registers its classes with the runtime,
 * as two separate entry points. The container receives factory delegates that build digests and
 * view models on request, and show commands that pack their arguments into an event and dispatch
 * it. A tap on an item or in a fight therefore travels from a captured action to a command, from
 * there to an event, and finally to the state machine that opens the dialog. The lobby and the
 * live channel are scoped to the container hierarchy, so view models and digests built at
 * different times work on the same two objects.
 */
#include "UI/Screens/Boss/BossScreenRegistration.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Pushes/BroadcastsListener.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Boss/BossCreation.h"
#include "UI/Screens/Boss/BossDialogViews.h"
#include "UI/Screens/Boss/BossDigestStub.h"
#include "UI/Screens/Boss/BossFightDialogs.h"
#include "UI/Screens/Boss/BossFightItems.h"
#include "UI/Screens/Boss/BossFightViewModel.h"
#include "UI/Screens/Boss/BossFightViews.h"
#include "UI/Screens/Boss/BossLobby.h"
#include "UI/Screens/Boss/BossLocalOrders.h"
#include "UI/Screens/Boss/BossNavigation.h"
#include "UI/Screens/Boss/BossProtoItem.h"
#include "UI/Screens/Boss/BossResultedReward.h"
#include "UI/Screens/Boss/BossRewardList.h"
#include "UI/Screens/Boss/BossRunningItems.h"
#include "UI/Screens/Boss/BossScreenStates.h"
#include "UI/Screens/Boss/BossScreenViewModel.h"
#include "UI/Screens/Boss/BossScreenViews.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace SI = ::Vorn::Tarnwick::Game::Model::State::Infusions;
// The lobby is registered under this name in Register and looked up by it in the item and screen
// factories. BossScreenStates.cpp holds its own constant with the same text, so a rename has to
// touch both files.
constexpr const char* kLobbyName = "BossLobby";
// The alliance digests' factory of the game's composition (Registry/FeatureRegistrations.h).
constexpr const char* kAllianceDigests = "AllianceDigestFactory";

// Cross-casts an interface reference to System::Object for constructors that take plain object
// references. The cast of a null pointer is null, so an optional service that TryResolve did not
// find passes through as null instead of failing here.
template <class T> ObjectRef Obj(const ferrox::Ref<T>& value) {
    return ObjectRef(dynamic_cast<System::Object*>(value.Get()));
}

// The delegate that dispatches a new E to "UINavigation" (resolved at each call).
template <class D, class E> void RegisterDispatch(DI::Container* container) {
    // The outer lambda runs when D is resolved and the inner one when D is invoked, so each
    // invocation sends its own event object. The event is created with nothing filled in, which
    // suits commands without arguments; commands with a payload are written out by hand in
    // Register.
    container->Register<D>([](CRef c) {
        return D::Bind(c, [](DI::Container* c) { Common::Dispatch(CRef(c), ferrox::New<E>()); });
    });
}

// An action that resolves D and invokes it when it runs.
template <class D> ferrox::Ref<System::Action<>> Later(DI::Container* c) {
    // Looking D up inside the action keeps the command out of the view model's construction. A
    // factory that uses this can therefore be registered before or after the command it names.
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}

// Uses Resolve for the rules, the queue and the factory source, which the lobby requires, and
// TryResolve for the screen blocker, the analytics events and the pipeline steps, which may be
// null. It creates a new lobby per call; sharing comes from the scope set in Register, so other
// code should resolve the lobby by name and not call this.
ferrox::Ref<BossLobby> MakeLobby(DI::Container* c) {
    return BossLobby::New(c->Resolve<PlayRules>(),
                          Obj(c->Resolve<ClientKit::Operations::IOperationsQueue>()),
                          Obj(c->Resolve<ClientKit::Common::IFactoryFactory>()),
                          c->TryResolve<Common::EnableScreenCommand>(),
                          c->TryResolve<Services::Analytics::GameEvents>(),
                          c->TryResolve<ClientKit::Orders::AbstractPipelineStepsFactory>());
}

// Builds a new digest around info on each call, so two calls with the same info give two digests.
// What they share is the BossLiveChannel, resolved last, which has hierarchy scope. The order
// logger, the screen blocker and the analytics events are optional and may arrive as null.
ObjectRef MakeDigest(DI::Container* c, ferrox::Ref<SI::InfusionInfo> info) {
    auto rules = c->Resolve<PlayRules>();
    // One rules instance fills both the first and the third argument, which is why it is resolved
    // once into a local.
    return BossDigestStub::New(rules, Obj(c->Resolve<Tarnwick::Game::Play::IPlayOrders>()), rules,
                               Obj(c->Resolve<ClientKit::Pushes::IClientPushTransmitter>()),
                               c->TryResolve<Common::EnableScreenCommand>(),
                               Obj(c->Resolve<ClientKit::VornOn::IVornOnPort>()),
                               Obj(c->Resolve<ClientKit::Common::ISerializer>()),
                               Obj(c->Resolve<Tarnwick::Game::Operators::IVornOnRequests>()),
                               Obj(c->Resolve<ClientKit::Operations::IOperationsQueue>()),
                               Obj(c->Resolve<ClientKit::Common::IFactoryFactory>()),
                               Obj(c->Resolve<ClientKit::Pushes::IBroadcastsListener>()),
                               Obj(c->TryResolve<ClientKit::Orders::IOrderLogger>()),
                               std::move(info), c->TryResolve<Services::Analytics::GameEvents>(),
                               c->Resolve<BossLiveChannel>());
}

// Prepares the callbacks a fight screen needs and passes them to a new view model. Settings,
// reward list and collect concern this particular boss, so they capture it with the container;
// help, refill, restoration and back need the container alone.
ferrox::Ref<IBossFightViewModel> MakeFight(DI::Container* c, ObjectRef boss) {
    const CRef container(c);
    // Capture stores its arguments by position: the container is slot 0 and the boss slot 1. The
    // handler reads them back by index and type, so reordering the captures means changing each
    // Get as well.
    auto settings =
        System::Action<>::Bind(System::Runtime::CompilerServices::Capture(container, boss),
                               [](System::Runtime::CompilerServices::Closure* call) {
                                   call->Get<DI::Container>(0)->Resolve<ShowBossSettings>()->Invoke(
                                       ObjectRef(call->Get<System::Object>(1)));
                               });
    // Unlike settings and collect, this command takes the boss's infusion reference and not the
    // digest, so the handler extracts it when it runs.
    auto rewardList = System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(container, boss),
        [](System::Runtime::CompilerServices::Closure* call) {
            // The slot holds a plain object, hence the cast to the digest interface. An object
            // that is not a digest gives null here, and the command is then invoked with a null
            // boss, which travels on in the event to the reward list's view model.
            auto* digest = dynamic_cast<Services::IBossDigest*>(call->Get<System::Object>(1));
            call->Get<DI::Container>(0)->Resolve<ShowBossRewardList>()->Invoke(
                digest ? digest->get_infRef() : nullptr);
        });
    auto collect = System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(container, boss),
        [](System::Runtime::CompilerServices::Closure* call) {
            // False means that no lobby refresh is requested with the reward. OpenReward, used by
            // the items of the boss list, passes true to the same command.
            call->Get<DI::Container>(0)->Resolve<ShowBossResultedReward>()->Invoke(
                ObjectRef(call->Get<System::Object>(1)), false);
        });
    auto help = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(
            ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::Villains));
    });
    // The boss is moved only now because the three closures above took their own references first;
    // a closure built after this statement would capture an empty one. ShowBossChooseAction is
    // passed as the command itself, since its caller supplies the digest and the perform callback
    // at the moment of the call.
    auto vm = BossFightViewModel::New(
        c->Resolve<PlayRules>(), Obj(c->TryResolve<Audio::IAudioManager>()), std::move(boss),
        Obj(c->TryResolve<ClientKit::Common::ITimer>()),
        c->Resolve<BossFightMemberItemViewModelFactory>(),
        c->Resolve<BossFightLogItemViewModelFactory>(), settings, rewardList, collect,
        c->Resolve<ShowBossChooseAction>(), Later<ShowBossRefillStamina>(c),
        Later<ShowBossHPRestoration>(c), Later<Common::NavigateBack>(c), help,
        c->TryResolve<Common::MessageDialogCommand>(),
        c->TryResolve<Services::Analytics::GameEvents>());
    return vm;
}
// An action on one digest: fn(container, digest) when it runs.
template <void (*Fn)(DI::Container*, ObjectRef)>
ferrox::Ref<System::Action<>> OnBoss(DI::Container* c, const ObjectRef& boss) {
    // Fn is a template argument, so the lambda needs no C++ capture of its own. The container and
    // the digest travel in the Closure instead, in slots 0 and 1, and the digest stays referenced
    // for as long as the action exists.
    return System::Action<>::Bind(System::Runtime::CompilerServices::Capture(CRef(c), boss),
                                  [](System::Runtime::CompilerServices::Closure* call) {
                                      Fn(call->Get<DI::Container>(0),
                                         ObjectRef(call->Get<System::Object>(1)));
                                  });
}
// Used by both active and joinable items, so entering a fight from either goes through the same
// navigation command.
void OpenFight(DI::Container* c, ObjectRef boss) {
    c->Resolve<Common::NavigateToBossFightCommand>()->Invoke(std::move(boss));
}
// The true flag asks the reward dialog's view model for a lobby refresh. It is carried by
// EvtShowBossResultedReward and read in MakeResultedReward.
void OpenReward(DI::Container* c, ObjectRef boss) {
    c->Resolve<ShowBossResultedReward>()->Invoke(std::move(boss), true);
}

// Gives null when no factory is registered under the name, and the item view models receive that
// null. The object reference is built from the raw pointer while the temporary result is still
// alive, so the factory is not released in between.
ObjectRef AllianceDigests(DI::Container* c) {
    return ObjectRef(
        c->TryResolve<Services::AllianceDigestFactory>(ferrox::NewString(kAllianceDigests)).Get());
}

// Builds the list item for a boss with two possible ways onward, into the fight or to the reward,
// each as an action already tied to this digest.
ferrox::Ref<IBossRunningItemViewModel> MakeActiveItem(DI::Container* c, ObjectRef boss) {
    const ObjectRef lobby = c->Resolve<Services::IInfusionLobby>(ferrox::NewString(kLobbyName));
    // Pass boss by copy here. The same argument list also uses it in both OnBoss calls, and C++
    // leaves the evaluation order of arguments open, so a move could empty it before the actions
    // capture it.
    return BossItemViewModel::New(
        boss, lobby, AllianceDigests(c),
        Obj(c->Resolve<Tarnwick::Game::Operators::IVornOnRequests>()), OnBoss<&OpenFight>(c, boss),
        OnBoss<&OpenReward>(c, boss), c->TryResolve<Services::Analytics::GameEvents>(),
        c->Resolve<PlayRules>(), Obj(c->TryResolve<ClientKit::Common::ITimer>()));
}

// Differs from MakeActiveItem in its second action: a joinable boss has no reward action but a
// failure action that shows a message. It also takes no analytics events.
ferrox::Ref<IBossRunningItemViewModel> MakeJoinItem(DI::Container* c, ObjectRef boss) {
    const ObjectRef lobby = c->Resolve<Services::IInfusionLobby>(ferrox::NewString(kLobbyName));
    // The texts are looked up when the failure happens.
    auto failed = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        // The message dialog is optional, and without one registered the failure action does
        // nothing. The last argument is an action with an empty body.
        if (auto message = c->TryResolve<Common::MessageDialogCommand>())
            message->Invoke(Localization::Strings::GetString("IDS_BOSS_JOIN_FAILED_TITLE"),
                            Localization::Strings::GetString("IDS_BOSS_JOIN_FAILED_MESSAGE"),
                            System::Action<>::Static([] {}));
    });
    return BossJoinItemViewModel::New(boss, lobby, AllianceDigests(c),
                                      Obj(c->Resolve<Tarnwick::Game::Operators::IVornOnRequests>()),
                                      OnBoss<&OpenFight>(c, boss), failed, c->Resolve<PlayRules>(),
                                      Obj(c->TryResolve<ClientKit::Common::ITimer>()));
}
} // namespace

// Records the interface and the attribute in the runtime's description of the class. This is
// separate from the C++ base list in the header, so a change to one needs the matching change in
// the other.
FERROX_DESCRIBE(BossScreenRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Each entry hands the container a lambda that runs on resolution. That is why MakeFight and the
// item factories can refer to commands whose registration comes further down.
void BossScreenRegistrationSteps::Register(const CRef& c) {
    c->Register<BossDigestFactory>([](CRef c) { return BossDigestFactory::Bind(c, &MakeDigest); });
    c->Register<BossFightViewModelFactory>(
        [](CRef c) { return BossFightViewModelFactory::Bind(c, &MakeFight); });
    c->Register<BossFightMemberItemViewModelFactory>([](CRef c) {
        return BossFightMemberItemViewModelFactory::Bind(
            c, [](DI::Container* c, ObjectRef boss, ferrox::Ref<SI::InfusionLeaderboardItem> item) {
                // The delegate returns an interface reference while New gives a concrete one, so
                // the result is re-wrapped through its raw pointer. The same conversion recurs in
                // the factories below.
                return ferrox::Ref<IBossFightMemberItemViewModel>(
                    BossFightMemberItemViewModel::New(c->Resolve<PlayRules>(), std::move(boss),
                                                      std::move(item))
                        .Get());
            });
    });
    // A log item is built from its two arguments alone, so the delegate is static and ignores the
    // container. The member item above is bound to the container because it needs the rules.
    c->Register<BossFightLogItemViewModelFactory>([](CRef) {
        return BossFightLogItemViewModelFactory::Static(
            [](BossInfusionRef proto, ferrox::Ref<SI::InfusionLogItem> item) {
                return ferrox::Ref<IBossFightLogItemViewModel>(
                    BossFightLogItemViewModel::New(std::move(proto), std::move(item)).Get());
            });
    });
    // Each call creates a new overview view model around the shared lobby, so the bosses held by
    // the lobby outlive a single visit to the screen. The view model receives the item factories
    // and the digest factory themselves, and can build rows later without access to the container.
    c->Register<BossScreenViewModelFactory>([](CRef c) {
        return BossScreenViewModelFactory::Bind(c, [](DI::Container* c) {
            auto help = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
                c->Resolve<Common::ShowHelp>()->Invoke(
                    ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::Villains));
            });
            return ferrox::Ref<IBossScreenViewModel>(
                BossScreenViewModel::New(
                    c->Resolve<PlayRules>(),
                    c->Resolve<Services::IInfusionLobby>(ferrox::NewString(kLobbyName)),
                    c->Resolve<BossItemViewModelFactory>(),
                    c->Resolve<BossProtoItemViewModelFactory>(),
                    c->Resolve<BossJoinItemViewModelFactory>(), c->Resolve<BossDigestFactory>(),
                    help)
                    .Get());
        });
    });
    c->Register<BossChooseActionItemViewModelFactory>([](CRef) {
        return BossChooseActionItemViewModelFactory::Static(
            [](AbilityRef ability, ferrox::Ref<System::Action<>> perform,
               ferrox::Ref<System::Action<>> close) {
                return ferrox::Ref<IBossChooseActionItemViewModel>(
                    BossChooseActionItemViewModel::New(std::move(ability), std::move(perform),
                                                       std::move(close))
                        .Get());
            });
    });
    // Bound to the container for the rules, while item and rarity come from the caller. The
    // resulted-reward factory below needs only its package and is static.
    c->Register<BossRewardItemViewModelFactory>([](CRef c) {
        return BossRewardItemViewModelFactory::Bind(
            c, [](DI::Container* c, BossItemRef item, BossRarity rarity) {
                return ferrox::Ref<IBossRewardItemViewModel>(
                    BossRewardItemViewModel::New(c->Resolve<PlayRules>(), std::move(item), rarity)
                        .Get());
            });
    });
    c->Register<BossResultedRewardItemViewModelFactory>([](CRef) {
        return BossResultedRewardItemViewModelFactory::Static([](BossPackageRef package) {
            return ferrox::Ref<IBossResultedRewardItemViewModel>(
                BossResultedRewardItemViewModel::New(std::move(package)).Get());
        });
    });
    c->Register<BossCreateRequiredItemViewModelFactory>([](CRef c) {
        return BossCreateRequiredItemViewModelFactory::Bind(
            c, [](DI::Container* c, BossItemRef item, std::int32_t count) {
                return ferrox::Ref<IBossCreateRequiredItemViewModel>(
                    BossCreateRequiredItemViewModel::New(c->Resolve<PlayRules>(), std::move(item),
                                                         count)
                        .Get());
            });
    });
    // This factory and the join factory after it both return IBossRunningItemViewModel, so code
    // that displays the items does not need to know which kind it holds.
    c->Register<BossItemViewModelFactory>(
        [](CRef c) { return BossItemViewModelFactory::Bind(c, &MakeActiveItem); });
    c->Register<BossJoinItemViewModelFactory>(
        [](CRef c) { return BossJoinItemViewModelFactory::Bind(c, &MakeJoinItem); });
    c->Register<BossProtoItemViewModelFactory>([](CRef c) {
        return BossProtoItemViewModelFactory::Bind(c, [](DI::Container* c, BossInfusionRef proto) {
            // The create action takes its own reference to proto before proto is moved into the
            // view model below. Swapping the two steps would leave the action with an empty boss.
            auto create = System::Action<>::Bind(
                System::Runtime::CompilerServices::Capture(CRef(c), proto),
                [](System::Runtime::CompilerServices::Closure* call) {
                    call->Get<DI::Container>(0)->Resolve<ShowBossCreation>()->Invoke(
                        BossInfusionRef(call->Get<Services::BossTypes::InfusionRef>(1)));
                });
            return ferrox::Ref<IBossProtoItemViewModel>(
                BossProtoItemViewModel::New(
                    c->Resolve<PlayRules>(),
                    c->Resolve<Services::IInfusionLobby>(ferrox::NewString(kLobbyName)),
                    std::move(proto), create, Obj(c->TryResolve<ClientKit::Common::ITimer>()))
                    .Get());
        });
    });
    // The show commands, then the exit commands.
    c->Register<ShowBossCreation>([](CRef c) {
        // Opens a dialog on the overview screen: BuildScreenState has a transition for this event,
        // and BuildFightState has none.
        return ShowBossCreation::Bind(c, [](DI::Container* c, BossInfusionRef boss) {
            auto evt = ferrox::New<EvtShowBossCreation>();
            evt->boss = std::move(boss);
            Common::Dispatch(CRef(c), evt);
        });
    });
    // The counterpart for the fight screen, whose machine handles the settings, reward list and
    // choose-action events. The overview's machine has no transitions for these three.
    c->Register<ShowBossSettings>([](CRef c) {
        return ShowBossSettings::Bind(c, [](DI::Container* c, ObjectRef boss) {
            auto evt = ferrox::New<EvtShowBossSettings>();
            evt->boss = std::move(boss);
            Common::Dispatch(CRef(c), evt);
        });
    });
    c->Register<ShowBossRewardList>([](CRef c) {
        return ShowBossRewardList::Bind(c, [](DI::Container* c, BossInfusionRef boss) {
            auto evt = ferrox::New<EvtShowBossRewardList>();
            evt->boss = std::move(boss);
            Common::Dispatch(CRef(c), evt);
        });
    });
    // Both machines react to this event, so the reward dialog can open over the overview and over
    // a fight.
    c->Register<ShowBossResultedReward>([](CRef c) {
        return ShowBossResultedReward::Bind(
            c, [](DI::Container* c, ObjectRef boss, bool isLobbyRefreshReq) {
                auto evt = ferrox::New<EvtShowBossResultedReward>();
                evt->boss = std::move(boss);
                // The flag must be set before Dispatch, because the dialog's view model is built
                // from the event. Example: an item's reward action invokes the command with true,
                // the event carries true, and MakeResultedReward passes true on.
                evt->isLobbyRefreshReq = isLobbyRefreshReq;
                Common::Dispatch(CRef(c), evt);
            });
    });
    c->Register<ShowBossChooseAction>([](CRef c) {
        return ShowBossChooseAction::Bind(
            c, [](DI::Container* c, ObjectRef boss, ferrox::Ref<System::Action<>> onPerform) {
                auto evt = ferrox::New<EvtShowBossChooseAction>();
                evt->boss = std::move(boss);
                // The callback goes along in the event, so the choice made in the dialog returns
                // to the fight that asked for it without the dialog knowing its view model.
                evt->onPerform = std::move(onPerform);
                Common::Dispatch(CRef(c), evt);
            });
    });
    RegisterDispatch<ShowBossRefillStamina, EvtShowBossRefillStamina>(c.Get());
    RegisterDispatch<ShowBossHPRestoration, EvtShowBossHPRestoration>(c.Get());
// Expands to one RegisterDispatch call per command and event pair in the list, and relies on the
// parameter being called c. A pair added to the list gets its command here, but the transition
// that closes the dialog has to be added in BossScreenStates.cpp.
#define VORN_BOSS_REGISTER_EXIT(Name_, Event_) RegisterDispatch<Name_, Event_>(c.Get());
    VORN_BOSS_EXIT_COMMANDS(VORN_BOSS_REGISTER_EXIT)
#undef VORN_BOSS_REGISTER_EXIT
    // One lobby and one live channel for the whole container hierarchy.
    c->Register<Services::IInfusionLobby>(ferrox::NewString(kLobbyName), [](CRef c) -> ObjectRef {
         // The declared ObjectRef result converts the concrete lobby. Hierarchy scope matters
         // because the lobby holds shared state: with one instance per resolution, the reward
         // dialog would act on a different lobby from the one the overview shows.
         return MakeLobby(c.Get());
     })->Scoped(DI::Scope::Hierarchy);
    // MakeDigest passes this channel to each digest it builds, so digests of different bosses meet
    // in the same object.
    c->Register<BossLiveChannel>([](CRef) {
         return ferrox::New<BossLiveChannel>();
     })->Scoped(DI::Scope::Hierarchy);
    // Adds the UI states, appearances and prefabs that use the factories above, so running this
    // one registrator sets up the whole boss UI.
    BossScreenStates::Register(c);
}

// Wraps the raw pointer in a counted reference, which the closures below bind and keep. The steps
// are a free function and can also be run without creating a registrator.
void BossScreenRegistration::Register(DI::Container* container) {
    BossScreenRegistrationSteps::Register(CRef(container));
}

// Fills the runtime image with one call per group of boss classes and does not touch the
// container. Only the rules are guarded: a filled class slot for InfusionRules skips their
// registration, while the groups after it are registered on each call.
void RegisterBossScreenClasses(ferrox::Image& image) {
    // The digests make boss rules for every hit and counter read; nothing else in the game
    // registers them (a run time that has them already, as the rules' tests do, keeps its own).
    if (!ferrox::ClassSlot<Tarnwick::Game::Model::Infusions::InfusionRules>::value)
        Tarnwick::Game::Model::Infusions::RegisterInfusionRulesClasses(image);
    Services::RegisterBossDigestInterface(image);
    RegisterBossOrderCommandClasses(image);
    RegisterBossLocalOrderClasses(image);
    RegisterBossLobbyClasses(image);
    RegisterBossDigestClasses(image);
    RegisterBossFightTypeClasses(image);
    RegisterBossFightViewModelClasses(image);
    RegisterBossFightItemClasses(image);
    RegisterBossNavigationClasses(image);
    RegisterBossProtoItemClasses(image);
    RegisterBossRunningItemClasses(image);
    RegisterBossScreenViewModelClasses(image);
    RegisterBossFightDialogClasses(image);
    RegisterBossRewardListClasses(image);
    RegisterBossResultedRewardClasses(image);
    RegisterBossCreationClasses(image);
    RegisterBossFightViewClasses(image);
    RegisterBossScreenViewClasses(image);
    RegisterBossDialogViewClasses(image);
    RegisterBossScreenStateClasses(image);
    // The runtime name lies in the registry's namespace and not in the C++ namespace of the class,
    // so a lookup by runtime name has to use the string given here.
    ferrox::RegisterClass<BossScreenRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
