// The delegate types through which the alliance screens reach each other and the shell: factories
// of row view models, views and dialog states, and the commands that open and close the dialogs
// of the member list, the leaderboard and the rankings rewards, with their events. A caller
// resolves the type from the container when it needs it and invokes it; it never holds another
// screen's classes. Digests, member records, views, view models and states travel as their
// objects.
//
// Declared elsewhere and used as they are: the validity predicates (UI/Shell/Navigation/
// ScreenSeams.h), AllianceLeaderboardUIStateFactory (UI/Shell/Navigation/GameSeams.h) and
// AllianceWarSeasonEndedNotificationCommand (UI/Screens/MainBar/Notifications/
// INotificationCenter.h).
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

inline constexpr const char* kAllianceNewNamespace = "Vorn.Tarnwick.UIIoC.Game.AllianceNew";

using AWLeagueRef = ::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef;
using ApplicationState = ::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState;
using AllyRank = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
using LeagueApplied = System::Action<ferrox::Ref<AWLeagueRef>>;

// (digest) → a new IAllianceInfoItemViewModel whose Open navigates to that alliance's screen.
VORN_SHELL_DELEGATE(AllianceInfoItemViewModelFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>)
// () → a new AllianceInfoItemView (the row prefab), its texture binding set.
VORN_SHELL_DELEGATE(AllianceInfoItemViewFactory, ferrox::Ref<System::Object>)
// (close) → a new dialog state started by EvtShowAllyActions, resp. EvtShowApplicantsActions;
// the dialog calls close when it closes.
VORN_SHELL_DELEGATE(AllyActionsUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)
VORN_SHELL_DELEGATE(ApplicantActionsUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)

namespace Leaderboards {

inline constexpr const char* kLeaderboardsNamespace =
    "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards";

// The league sort dialog's start event: the league shown first and what to do with the choice.
#define VORN_EVTSHOWALLIANCELEADERBOARDSORT_FIELDS(F)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef>,               \
      defaultLeagueRef, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::LeagueApplied>, onApply,             \
      ferrox::kFieldPublic)

class EvtShowAllianceLeaderboardSort final : public System::Object {
    FERROX_CLASS(EvtShowAllianceLeaderboardSort, System::Object)
public:
    VORN_EVTSHOWALLIANCELEADERBOARDSORT_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowAllianceLeaderboardSort() = default;
};

class EvtExitFromAllianceLeaderboardSort final : public System::Object {
    FERROX_CLASS(EvtExitFromAllianceLeaderboardSort, System::Object)
public:
    EvtExitFromAllianceLeaderboardSort() = default;
};

// (alliance digest): dispatches a new EvtShowRankingsRewards (alliance set) to "UINavigation".
VORN_SHELL_DELEGATE(ShowRankingsRewards, void, ferrox::Ref<System::Object>)
// Dispatches a new EvtExitRankingsRewards to "UINavigation".
VORN_SHELL_DELEGATE(ExitRankingsRewards, void)
// (default league, onApply): dispatches a new EvtShowAllianceLeaderboardSort to "UINavigation".
VORN_SHELL_DELEGATE(ShowAllianceLeaderboardSort, void,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef>,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::LeagueApplied>)
// Dispatches a new EvtExitFromAllianceLeaderboardSort to "UINavigation".
VORN_SHELL_DELEGATE(ExitFromAllianceLeaderboardSort, void)
// (league) → a new IAllianceLeaderboardSortItemViewModel.
VORN_SHELL_DELEGATE(AllianceLeaderboardSortItemViewModelFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef>)
// () → a new AllianceLeaderboardSortItemView.
VORN_SHELL_DELEGATE(AllianceLeaderboardSortItemViewFactory, ferrox::Ref<System::Object>)

// The four dispatchers above (ShowRankingsRewards, ExitRankingsRewards,
// ShowAllianceLeaderboardSort, ExitFromAllianceLeaderboardSort), a new instance per resolve.
void RegisterDispatchers(const ferrox::Ref<DI::Container>& container);

namespace RankingsRewards {

inline constexpr const char* kRankingsRewardsNamespace =
    "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards.RankingsRewards";

// The rankings rewards dialog's start event: the alliance (an IAllianceDigest) and, when the
// dialog was opened for a season-ended notification, what its closing runs first (may be null).
#define VORN_EVTSHOWRANKINGSREWARDS_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, alliance, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::Action<>>, onReceiveNotification, ferrox::kFieldPublic)

class EvtShowRankingsRewards final : public System::Object {
    FERROX_CLASS(EvtShowRankingsRewards, System::Object)
public:
    VORN_EVTSHOWRANKINGSREWARDS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowRankingsRewards() = default;
};

class EvtExitRankingsRewards final : public System::Object {
    FERROX_CLASS(EvtExitRankingsRewards, System::Object)
public:
    EvtExitRankingsRewards() = default;
};

// (close) → a new dialog state started by EvtShowRankingsRewards.
VORN_SHELL_DELEGATE(RankingsRewardsUIStateFactory, ::Vorn::Tarnwick::UIIoC::Game::Common::StateRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Common::CloseAction)

} // namespace RankingsRewards
} // namespace Leaderboards

namespace MemberList {

inline constexpr const char* kMemberListNamespace =
    "Vorn.Tarnwick.UIIoC.Game.AllianceNew.MemberList";

// How the member list orders its rows: None groups them by rank; every other value lists the
// members by their contribution to that leaderboard.
enum class SortMode : std::int32_t {
    None = 0,
    AllianceWars = 1,
    Villains = 2,
    AllianceFunds = 3,
    AllianceXp = 4
};
FERROX_ENUM(SortMode);

// application: the ApplicationState the applicant actions dialog acts on.
#define VORN_EVTSHOWAPPLICANTSACTIONS_FIELDS(F)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState>, application, \
      ferrox::kFieldPublic)

class EvtShowApplicantsActions final : public System::Object {
    FERROX_CLASS(EvtShowApplicantsActions, System::Object)
public:
    VORN_EVTSHOWAPPLICANTSACTIONS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowApplicantsActions() = default;
};

// allyInfo: the member (an IAllyInfo object); digest: the IAllianceDigest it belongs to.
#define VORN_EVTSHOWALLYACTIONS_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, allyInfo, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::Object>, digest, ferrox::kFieldPublic)

class EvtShowAllyActions final : public System::Object {
    FERROX_CLASS(EvtShowAllyActions, System::Object)
public:
    VORN_EVTSHOWALLYACTIONS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowAllyActions() = default;
};

class EvtExitFromShowApplicantsActions final : public System::Object {
    FERROX_CLASS(EvtExitFromShowApplicantsActions, System::Object)
public:
    EvtExitFromShowApplicantsActions() = default;
};

class EvtExitFromShowAllyActions final : public System::Object {
    FERROX_CLASS(EvtExitFromShowAllyActions, System::Object)
public:
    EvtExitFromShowAllyActions() = default;
};

// (application) → a new IApplicantViewModel (one per applicants group).
VORN_SHELL_DELEGATE(ApplicantFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState>)
// (application): dispatches a new EvtShowApplicantsActions to "UINavigation".
VORN_SHELL_DELEGATE(ShowApplicantsActions, void,
                    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::State::ApplicationState>)
// Dispatches a new EvtExitFromShowApplicantsActions to "UINavigation".
VORN_SHELL_DELEGATE(ExitFromShowApplicantsActions, void)
// (allyInfo, digest): dispatches a new EvtShowAllyActions to "UINavigation".
VORN_SHELL_DELEGATE(ShowAllyActions, void, ferrox::Ref<System::Object>, ferrox::Ref<System::Object>)
// Dispatches a new EvtExitFromShowAllyActions to "UINavigation".
VORN_SHELL_DELEGATE(ExitFromShowAllyActions, void)
// (member, alliance digest, contribution type, contribution) → a new IMemberViewModel.
VORN_SHELL_DELEGATE(MemberFactory, ferrox::Ref<System::Object>, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>,
                    ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::SortMode, std::int64_t)
// (rank, alliance digest) → a new IGroupViewModel of that rank's members.
VORN_SHELL_DELEGATE(RankedGroupFactory, ferrox::Ref<System::Object>,
                    ::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank,
                    ferrox::Ref<System::Object>)
// () → a new RankedGroupView, resp. MemberView.
VORN_SHELL_DELEGATE(RankedGroupViewFactory, ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(MemberViewFactory, ferrox::Ref<System::Object>)

// ShowApplicantsActions, ExitFromShowApplicantsActions, ShowAllyActions and
// ExitFromShowAllyActions, a new instance per resolve.
void RegisterDispatchers(const ferrox::Ref<DI::Container>& container);

} // namespace MemberList

// Every class, enumeration and delegate type declared here.
void RegisterAllianceScreenDelegateClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
