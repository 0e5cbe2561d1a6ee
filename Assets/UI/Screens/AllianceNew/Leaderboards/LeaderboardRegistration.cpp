/*
 * Tells the container how to build the alliance leaderboard: the screen state, its rows, the
 * rewards dialog and the check on whether a digest can be shown. The registered factories do their
 * work on demand: invoking the state factory runs MakeLeaderboardState, which joins the screen
 * with a small state machine for the sort and rewards dialogs. View models are made from the event
 * that starts their state, and closures carry the container so that services can be looked up when
 * needed. RegisterLeaderboardClasses is a separate step that puts the leaderboard's types into a
 * runtime image.
 */
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "UI/Screens/AllianceNew/Leaderboards/LeaderboardSort.h"
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::Fsm::DelegateState;
using UIIoC::Common::Fsm::Fsm;
using UIIoC::Common::Fsm::IState;
using UIIoC::Common::Fsm::MultiState;
using UIIoC::Common::Fsm::Reaction;
namespace Tools = Common::RegistrationTools;
namespace Rewards = RankingsRewards;
using BoardStarted = Common::EvtNavigateToAllianceLeaderboard;

constexpr const char* kDigestFactoryName = "AllianceDigestFactory";

// The state must not be null, because it is dereferenced before the cast. An object that is not an
// IState makes the reference cast throw std::bad_cast rather than yield null.
IState& StateOf(System::Object* state) {
    return dynamic_cast<IState&>(*state);
}

// The event may be null: the view model is then built with a null allianceDigest, while the
// services still come from the container.
ferrox::Ref<ILeaderboardViewModel> MakeLeaderboardViewModel(DI::Container* c,
                                                            ferrox::Ref<BoardStarted> evt) {
    LeaderboardServices s;
    s.playInfo = c->Resolve<PlayRules>();
    s.orders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
    s.allianceDigest = evt ? evt->alliance : nullptr;
    s.itemFactory = c->Resolve<AllianceLeaderboardItemViewModelFactory>();
    s.showSort = c->Resolve<ShowAllianceLeaderboardSort>();
    // Looked up by name as well as by type, so the factory has to be registered under exactly this
    // string.
    s.allianceDigestFactory =
        c->Resolve<Services::AllianceDigestFactory>(ferrox::NewString(kDigestFactoryName));
    s.enableScreen = c->TryResolve<Common::EnableScreenCommand>();
    // Slot 0 holds the container and slot 1 the digest; the Get indices below must follow the
    // order given to Capture. ShowRankingsRewards is resolved when the action runs, not while the
    // view model is being built.
    s.showRewards =
        System::Action<>::Bind(Capture(CRef(c), s.allianceDigest), [](Closure* captured) {
            captured->Get<DI::Container>(0)->Resolve<ShowRankingsRewards>()->Invoke(
                ObjectRef(captured->Get<System::Object>(1)));
        });
    return LeaderboardViewModel::New(s);
}

void SetupLeaderboardView(DI::Container* c, ferrox::Ref<LeaderboardView> view) {
    view->Setup(c->Resolve<LeaderboardItemFactory>());
}

// Builds the reaction that hands the event behind a transition on to the state being entered.
// Without it the dialog's state would be entered but would not be given the event, which carries
// the data its view model is made from.
template <class E> ferrox::Ref<Reaction<E>> Forward(const ObjectRef& state) {
    return Reaction<E>::Bind(Capture(state), [](Closure* captured, ferrox::Ref<E> evt) {
        StateOf(captured->Get<System::Object>(0)).template Dispatch<E>(evt);
    });
}

// Each call puts together a new dialog machine and a new screen state. The sort state is resolved
// by name, as IState alone does not say which state is wanted; the rewards state comes from a
// factory because it needs a close action from here.
ObjectRef MakeLeaderboardState(CRef c) {
    const ObjectRef sort = c->Resolve<IState>(ferrox::NewString(kLeaderboardSortState));
    // Closing does not move the state machine directly. It invokes ExitRankingsRewards, and the
    // machine goes from rewards back to idle only when EvtExitRankingsRewards reaches it.
    auto closeRewards = System::Action<>::Bind(
        c, [](DI::Container* owner) { owner->Resolve<ExitRankingsRewards>()->Invoke(); });
    const ObjectRef rewards =
        c->Resolve<Rewards::RankingsRewardsUIStateFactory>()->Invoke(std::move(closeRewards));
    auto viewModels = Tools::StartedFactory<ILeaderboardViewModel, BoardStarted>::Bind(
        c, &MakeLeaderboardViewModel);
    auto setup = Tools::ViewSetup<LeaderboardView>::Bind(c, &SetupLeaderboardView);
    const ObjectRef screen = Tools::AddTitle(
        c, Strings::GetString("IDS_MAINBARTITLE_ALLIANCE_LEADERBOARDS"),
        ObjectRef(Tools::CreateScreenStartableUIState<ILeaderboardViewModel, LeaderboardView,
                                                      BoardStarted>(
            c, ferrox::NewString(kLeaderboardPrefab), viewModels, setup)));
    // The dialogs over the screen: each opens only from idle, so one at a time.
    ferrox::Ref<Fsm> dialogs = Fsm::New();
    const ObjectRef idle = DelegateState::New();
    dialogs->StartsIn(idle);
    // The same state has to be given to TransitTo and to Forward; otherwise the machine would
    // enter one dialog and send the event to another.
    dialogs->In(idle)->On<EvtShowAllianceLeaderboardSort>()->TransitTo(sort)->Execute(
        Forward<EvtShowAllianceLeaderboardSort>(sort));
    dialogs->In(idle)->On<Rewards::EvtShowRankingsRewards>()->TransitTo(rewards)->Execute(
        Forward<Rewards::EvtShowRankingsRewards>(rewards));
    dialogs->In(rewards)->On<Rewards::EvtExitRankingsRewards>()->TransitTo(idle);
    dialogs->In(sort)->On<EvtExitFromAllianceLeaderboardSort>()->TransitTo(idle);
    // The screen and the dialog machine become parts of one state, so a dialog opens over the
    // screen instead of replacing it. The length must match the number of slots filled below.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = ObjectRef(dialogs);
    return ObjectRef(MultiState::New(parts));
}

} // namespace

FERROX_DESCRIBE(AllianceLeaderboardRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void AllianceLeaderboardRegistration::Register(DI::Container* container) {
    // ScheduleDialogRegistration::Register makes this call too, so a change to RegisterDispatchers
    // affects both registrators.
    RegisterDispatchers(CRef(container));
    container
        ->Register<Common::AllianceLeaderboardValidityPredicate>([](CRef c) {
            return Common::AllianceLeaderboardValidityPredicate::Bind(
                c, [](DI::Container*, ObjectRef digest) {
                    // The digest arrives as a plain object. Null or an object of another type
                    // casts to null and the answer is false; the summary is checked only once the
                    // digest is known to have an alliance.
                    auto* d = dynamic_cast<Services::IAllianceDigest*>(digest.Get());
                    return d && d->HasAlliance() && d->HasValidSummary();
                });
        })
        ->Scoped(DI::Scope::Hierarchy);
    // The state is built inside the inner function, so every invocation gives its caller a
    // separate screen with its own dialog machine, starting at idle.
    container->Register<Common::AllianceLeaderboardUIStateFactory>([](CRef c) {
        return Common::AllianceLeaderboardUIStateFactory::Bind(
            c, [](DI::Container* from) -> Common::StateRef {
                return Common::StateRef(MakeLeaderboardState(CRef(from)));
            });
    });
    container
        ->Register<AllianceLeaderboardItemViewModelFactory>([](CRef c) {
            return AllianceLeaderboardItemViewModelFactory::Bind(
                c,
                [](DI::Container*, ObjectRef alliance, std::int32_t score, std::int32_t place,
                   Mode mode) -> ObjectRef {
                    // A row view model needs nothing from the container, so that argument is left
                    // unnamed. The result is returned as a plain object, and a caller has to cast
                    // it back.
                    return ObjectRef(
                        LeaderboardItemViewModel::New(std::move(alliance), score, place, mode));
                });
        })
        ->Scoped(DI::Scope::Hierarchy);
    container->Register<LeaderboardItemFactory>([](CRef c) {
        return LeaderboardItemFactory::Bind(c, [](DI::Container* from) -> ObjectRef {
            ferrox::Ref<LeaderboardItemView> view = Tools::Spawn<LeaderboardItemView>(
                CRef(from), ferrox::NewString(kLeaderboardItemPrefab));
            // Setup runs before the view leaves the factory, so whoever receives a row does not
            // have to supply the texture bindings.
            view->Setup(from->TryResolve<Common::Asset::TextureBindingFactory>());
            return ObjectRef(view);
        });
    });
}

namespace RankingsRewards {

namespace {
using StartedRewards = EvtShowRankingsRewards;

// Reads the closure made in RegisterRewardsDialog: slot 0 is the container, slot 1 the close
// action. With a null event the alliance and the notification callback are null, but the rules and
// the close action are still passed on.
ferrox::Ref<IRankingsRewardsViewModel> MakeRewardsViewModel(Closure* captured,
                                                            ferrox::Ref<StartedRewards> evt) {
    auto* c = captured->Get<DI::Container>(0);
    return RankingsRewardsViewModel::New(
        ObjectRef(c->Resolve<PlayRules>()), evt ? evt->alliance : nullptr,
        evt ? evt->onReceiveNotification : nullptr,
        ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
}

void SetupRewardsView(DI::Container* c, ferrox::Ref<RankingsRewardsView> view) {
    view->Setup(c->Resolve<LeagueRewardsViewFactory>());
}
} // namespace

void RegisterRewardsDialog(const ferrox::Ref<DI::Container>& container) {
    container->Register<RankingsRewardsUIStateFactory>([](CRef c) {
        return RankingsRewardsUIStateFactory::Bind(
            c, [](DI::Container* from, Common::CloseAction close) -> Common::StateRef {
                // MakeRewardsViewModel needs the close action besides the container, so both go
                // into a Capture, where the leaderboard's own view model factory binds the
                // container alone. Swapping them here would break the slots it reads.
                auto viewModels =
                    Tools::StartedFactory<IRankingsRewardsViewModel, StartedRewards>::Bind(
                        Capture(CRef(from), std::move(close)), &MakeRewardsViewModel);
                auto setup =
                    Tools::ViewSetup<RankingsRewardsView>::Bind(CRef(from), &SetupRewardsView);
                return Common::StateRef(
                    Tools::CreateDialogStartableUIState<IRankingsRewardsViewModel,
                                                        RankingsRewardsView, StartedRewards>(
                        CRef(from), ferrox::NewString("RankingsRewardsView"), viewModels, setup));
            });
    });
    // Each invocation spawns another LeagueRewardsView, and SetupRewardsView hands this factory to
    // the dialog's view.
    container->Register<LeagueRewardsViewFactory>([](CRef c) {
        return LeagueRewardsViewFactory::Bind(c, [](DI::Container* from) -> ObjectRef {
            return ObjectRef(Tools::Spawn<LeagueRewardsView>(
                CRef(from), ferrox::NewString("LeagueRewardsView")));
        });
    });
}

} // namespace RankingsRewards

void RegisterLeaderboardClasses(ferrox::Image& image) {
    const char* ns = kLeaderboardsNamespace;
    ferrox::RegisterEnum<Mode>(image, ns);
    // The registered name is written out where it differs from the C++ one: the part before the
    // slash is the enclosing type, so LeaderboardItemFactory below is known to the runtime as
    // ItemFactory inside LeaderboardView.
    ferrox::RegisterClass<AllianceLeaderboardItemViewModelFactory>(
        image, ns, "LeaderboardViewModel/AllianceLeaderboardItemViewModelFactory");
    ferrox::RegisterClass<LeaderboardItemFactory>(image, ns, "LeaderboardView/ItemFactory");
    ferrox::RegisterClass<FakeAllianceLeaderboardEntry>(
        image, ns, "LeaderboardViewModel/FakeAllianceLeaderboardEntry");
    ferrox::RegisterClass<ILeaderboardItemViewModel>(image, ns);
    ferrox::RegisterClass<LeaderboardItemViewModel>(image, ns);
    ferrox::RegisterClass<ILeaderboardViewModel>(image, ns);
    ferrox::RegisterClass<LeaderboardViewModel>(image, ns);
    ferrox::RegisterClass<LeaderboardView>(image, ns);
    ferrox::RegisterClass<LeaderboardItemView>(image, ns);
    ferrox::RegisterClass<AllianceLeaderboardRegistration>(image, ns);
    RegisterLeaderboardSortClasses(image);
    // The rewards views live in their own namespace, so they must not be registered with ns.
    const char* rewards = RankingsRewards::kRankingsRewardsNamespace;
    ferrox::RegisterClass<RankingsRewards::LeagueRewardsViewFactory>(image, rewards);
    ferrox::RegisterClass<RankingsRewards::LeagueRewardsView>(image, rewards);
    ferrox::RegisterClass<RankingsRewards::RankingsRewardsView>(image, rewards);
    // The leaderboard orders these screens and the leaderboard mail send: the page queries and
    // the prize claims (their order bases are the game's, registered before the screens).
    Tarnwick::Game::Model::Orders::RegisterLeaderboardQueryClasses(image);
    Tarnwick::Game::Model::Orders::RegisterLeaderboardEventClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards
