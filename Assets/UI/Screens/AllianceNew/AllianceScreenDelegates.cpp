/*
 * Turns calls on injected command delegates into navigation events. Resolving a command from the
 * container binds it to that container; invoking it later creates an event, moves the arguments
 * into its fields and dispatches it, so the caller needs no knowledge of the state that reacts.
 * The two RegisterDispatchers functions install these commands for the leaderboards and the member
 * list. The rest describes the event and delegate types to the runtime and enters them in an
 * image, which is a separate step from filling the container.
 */
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"

#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// A command that dispatches a new E (no fields) to "UINavigation".
template <class Cmd, class E> void Plain(const CRef& container) {
    // Two stages: the outer lambda runs when the command is resolved and the inner one when the
    // command is invoked. Registering or resolving a command therefore dispatches nothing.
    container->Register<Cmd>([](CRef c) {
        // Bind passes the container to the inner lambda as a raw pointer, which is wrapped in a
        // Ref again because Dispatch is given one. The event is created inside the inner lambda,
        // so every invocation sends a fresh object.
        return Cmd::Bind(c, [](DI::Container* c) { Common::Dispatch(CRef(c), ferrox::New<E>()); });
    });
}
} // namespace

// Each delegate type needs a description like these and also a RegisterClass line at the end. The
// descriptions stand in the namespace of the type they describe.
VORN_DESCRIBE_SHELL_DELEGATE(AllianceInfoItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AllianceInfoItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AllyActionsUIStateFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ApplicantActionsUIStateFactory)

namespace Leaderboards {

// The fields are recorded from the event's own field-list macro, so a field added to that list is
// described here without a further edit.
FERROX_DESCRIBE(EvtShowAllianceLeaderboardSort) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWALLIANCELEADERBOARDSORT_FIELDS(FERROX_RECORD_FIELD)
}
// An exit event records no fields: its type is the whole message, which is what lets Plain create
// it without arguments.
FERROX_DESCRIBE(EvtExitFromAllianceLeaderboardSort) {
    builder.AddFlags(ferrox::kClassSealed);
}
VORN_DESCRIBE_SHELL_DELEGATE(ShowRankingsRewards)
VORN_DESCRIBE_SHELL_DELEGATE(ExitRankingsRewards)
VORN_DESCRIBE_SHELL_DELEGATE(ShowAllianceLeaderboardSort)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromAllianceLeaderboardSort)
VORN_DESCRIBE_SHELL_DELEGATE(AllianceLeaderboardSortItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AllianceLeaderboardSortItemViewFactory)

void RegisterDispatchers(const CRef& container) {
    // Written out instead of using Plain, because the command has an argument that must travel in
    // the event.
    container->Register<ShowRankingsRewards>([](CRef c) {
        return ShowRankingsRewards::Bind(c, [](DI::Container* c, ObjectRef alliance) {
            auto evt = ferrox::New<RankingsRewards::EvtShowRankingsRewards>();
            // The lambda owns its parameter, so the reference can be moved into the event instead
            // of being copied. The alliance is an untyped object at this point, and the compiler
            // does not check what the caller passes.
            evt->alliance = std::move(alliance);
            Common::Dispatch(CRef(c), evt);
        });
    });
    // Closing needs no data, so the short form is enough.
    Plain<ExitRankingsRewards, RankingsRewards::EvtExitRankingsRewards>(container);
    container->Register<ShowAllianceLeaderboardSort>([](CRef c) {
        return ShowAllianceLeaderboardSort::Bind(c, [](DI::Container* c,
                                                       ferrox::Ref<AWLeagueRef> league,
                                                       ferrox::Ref<LeagueApplied> onApply) {
            auto evt = ferrox::New<EvtShowAllianceLeaderboardSort>();
            // The league passed by the caller becomes the event's default, the starting choice and
            // not the result; a result goes back through onApply.
            evt->defaultLeagueRef = std::move(league);
            // The callback travels inside the event, so the receiver can report the applied league
            // without knowing who opened it.
            evt->onApply = std::move(onApply);
            Common::Dispatch(CRef(c), evt);
        });
    });
    Plain<ExitFromAllianceLeaderboardSort, EvtExitFromAllianceLeaderboardSort>(container);
}

namespace RankingsRewards {
FERROX_DESCRIBE(EvtShowRankingsRewards) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWRANKINGSREWARDS_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtExitRankingsRewards) {
    builder.AddFlags(ferrox::kClassSealed);
}
VORN_DESCRIBE_SHELL_DELEGATE(RankingsRewardsUIStateFactory)
} // namespace RankingsRewards

} // namespace Leaderboards

namespace MemberList {

FERROX_DESCRIBE(EvtShowApplicantsActions) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWAPPLICANTSACTIONS_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtShowAllyActions) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWALLYACTIONS_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtExitFromShowApplicantsActions) {
    builder.AddFlags(ferrox::kClassSealed);
}
FERROX_DESCRIBE(EvtExitFromShowAllyActions) {
    builder.AddFlags(ferrox::kClassSealed);
}
VORN_DESCRIBE_SHELL_DELEGATE(ApplicantFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowApplicantsActions)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromShowApplicantsActions)
VORN_DESCRIBE_SHELL_DELEGATE(ShowAllyActions)
VORN_DESCRIBE_SHELL_DELEGATE(ExitFromShowAllyActions)
VORN_DESCRIBE_SHELL_DELEGATE(MemberFactory)
VORN_DESCRIBE_SHELL_DELEGATE(RankedGroupFactory)
VORN_DESCRIBE_SHELL_DELEGATE(RankedGroupViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MemberViewFactory)

void RegisterDispatchers(const CRef& container) {
    // The same pattern as for the leaderboards. The application is passed with its concrete type,
    // so a wrong argument fails to compile.
    container->Register<ShowApplicantsActions>([](CRef c) {
        return ShowApplicantsActions::Bind(
            c, [](DI::Container* c, ferrox::Ref<ApplicationState> application) {
                auto evt = ferrox::New<EvtShowApplicantsActions>();
                evt->application = std::move(application);
                Common::Dispatch(CRef(c), evt);
            });
    });
    Plain<ExitFromShowApplicantsActions, EvtExitFromShowApplicantsActions>(container);
    container->Register<ShowAllyActions>([](CRef c) {
        // Both arguments are plain object references, so a caller that swaps them still compiles.
        // Their order, ally first and digest second, is part of the command's contract.
        return ShowAllyActions::Bind(c, [](DI::Container* c, ObjectRef allyInfo, ObjectRef digest) {
            auto evt = ferrox::New<EvtShowAllyActions>();
            evt->allyInfo = std::move(allyInfo);
            evt->digest = std::move(digest);
            Common::Dispatch(CRef(c), evt);
        });
    });
    // Pairs with ShowAllyActions as the applicants' exit command pairs with theirs; each popup has
    // its own exit event, so closing one is not mistaken for closing the other.
    Plain<ExitFromShowAllyActions, EvtExitFromShowAllyActions>(container);
}

} // namespace MemberList

// Enters the types in the runtime image under their namespace names. It does not touch the
// container, so the commands also need both RegisterDispatchers functions to have run. A new event
// or delegate type needs its own line here, in the block of its namespace.
void RegisterAllianceScreenDelegateClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AllianceInfoItemViewModelFactory>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceInfoItemViewFactory>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllyActionsUIStateFactory>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<ApplicantActionsUIStateFactory>(image, kAllianceNewNamespace);
    {
        using namespace Leaderboards;
        // The braces limit the using directives to one block each, so names from Leaderboards and
        // MemberList cannot collide. The namespace constant has to match the block, since the
        // compiler would accept any of them.
        ferrox::RegisterClass<EvtShowAllianceLeaderboardSort>(image, kLeaderboardsNamespace);
        ferrox::RegisterClass<EvtExitFromAllianceLeaderboardSort>(image, kLeaderboardsNamespace);
        ferrox::RegisterClass<ShowRankingsRewards>(image, kLeaderboardsNamespace);
        ferrox::RegisterClass<ExitRankingsRewards>(image, kLeaderboardsNamespace);
        ferrox::RegisterClass<ShowAllianceLeaderboardSort>(image, kLeaderboardsNamespace);
        ferrox::RegisterClass<ExitFromAllianceLeaderboardSort>(image, kLeaderboardsNamespace);
        ferrox::RegisterClass<AllianceLeaderboardSortItemViewModelFactory>(image,
                                                                           kLeaderboardsNamespace);
        ferrox::RegisterClass<AllianceLeaderboardSortItemViewFactory>(image,
                                                                      kLeaderboardsNamespace);
        using namespace RankingsRewards;
        // The RankingsRewards namespace is nested in Leaderboards and is named here without a
        // qualifier, which works because the Leaderboards directive comes first in the same block.
        ferrox::RegisterClass<EvtShowRankingsRewards>(image, kRankingsRewardsNamespace);
        ferrox::RegisterClass<EvtExitRankingsRewards>(image, kRankingsRewardsNamespace);
        ferrox::RegisterClass<RankingsRewardsUIStateFactory>(image, kRankingsRewardsNamespace);
    }
    {
        using namespace MemberList;
        // An enum goes through RegisterEnum; the other types in this function are classes and use
        // RegisterClass.
        ferrox::RegisterEnum<SortMode>(image, kMemberListNamespace);
        ferrox::RegisterClass<EvtShowApplicantsActions>(image, kMemberListNamespace);
        ferrox::RegisterClass<EvtShowAllyActions>(image, kMemberListNamespace);
        ferrox::RegisterClass<EvtExitFromShowApplicantsActions>(image, kMemberListNamespace);
        ferrox::RegisterClass<EvtExitFromShowAllyActions>(image, kMemberListNamespace);
        ferrox::RegisterClass<ApplicantFactory>(image, kMemberListNamespace);
        ferrox::RegisterClass<ShowApplicantsActions>(image, kMemberListNamespace);
        ferrox::RegisterClass<ExitFromShowApplicantsActions>(image, kMemberListNamespace);
        ferrox::RegisterClass<ShowAllyActions>(image, kMemberListNamespace);
        ferrox::RegisterClass<ExitFromShowAllyActions>(image, kMemberListNamespace);
        ferrox::RegisterClass<MemberFactory>(image, kMemberListNamespace);
        ferrox::RegisterClass<RankedGroupFactory>(image, kMemberListNamespace);
        ferrox::RegisterClass<RankedGroupViewFactory>(image, kMemberListNamespace);
        ferrox::RegisterClass<MemberViewFactory>(image, kMemberListNamespace);
    }
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
