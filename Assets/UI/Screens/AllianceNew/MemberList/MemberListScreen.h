// The member list: one alliance's header (banner, name and level, league, members against the
// cap, recruitment) over either its members grouped by rank in four collapsible groups (and,
// for a player who may manage applications, the applicants group) or, for the player's own
// alliance, one flat list of members in the order of a contribution leaderboard. The
// leaderboard request blocks the screen until its answer, its failure or the screen's end.
#pragma once

#include "UI/Screens/AllianceNew/MemberList/MemberItems.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {

// One row of the contribution list: a roster member with its score on the chosen leaderboard.
#define VORN_JOINEDMEMBER_FIELDS(F)                                                                \
    F(ferrox::Ref<System::Object>, Ally, ferrox::kFieldPublic)                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::SortMode, ContribType,               \
      ferrox::kFieldPublic)                                                                        \
    F(std::int64_t, Contribution, ferrox::kFieldPublic)

class JoinedMember final : public System::Object {
    FERROX_CLASS(JoinedMember, System::Object)
public:
    VORN_JOINEDMEMBER_FIELDS(FERROX_DECLARE_FIELD)
    JoinedMember() = default;
    // The same ally object, type and contribution.
    static bool Same(ferrox::Ref<JoinedMember> a, ferrox::Ref<JoinedMember> b);
};

using GroupList = UIIoC::Common::ViewModels::ObservableCollection<ferrox::Ref<IGroupViewModel>>;
using JoinedMemberCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<JoinedMember>,
                                                  ferrox::Ref<IMemberViewModel>>;
using SortModeHolder = UIIoC::Common::ViewModels::ValueHolder<SortMode>;

class IMemberListViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMemberListViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMemberListViewModel() = default;
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    virtual Readable<std::int32_t> allianceLevel() = 0;
    virtual Readable<std::int32_t> allianceRank() = 0;
    virtual Readable<ferrox::StringRef> allianceBanner() = 0;
    virtual Readable<ferrox::StringRef> rankIcon() = 0;
    virtual Readable<std::int32_t> memberCount() = 0;
    virtual Readable<std::int32_t> maxMemberCount() = 0;
    virtual Readable<RecruitmentPolicy> recruitmentExclusivity() = 0;
    virtual Readable<bool> canSeeContributions() = 0;
    virtual Readable<bool> canToggleDonations() = 0;
    virtual ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>> includeDonations() = 0;
    virtual ferrox::Ref<SortModeHolder> sortMode() = 0;
    virtual ferrox::Ref<GroupList> groups() = 0;
    virtual ferrox::Ref<JoinedMemberCollection> members() = 0;
    virtual void SelectSortMode() = 0;
    virtual void ShowHelp() = 0;
};

// MemberListViewModel's own item factories.
VORN_SHELL_DELEGATE(ApplicantGroupMaker, ferrox::Ref<IGroupViewModel>)
VORN_SHELL_DELEGATE(RankedGroupMaker, ferrox::Ref<IGroupViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllyRank)
VORN_SHELL_DELEGATE(MemberMaker, ferrox::Ref<IMemberViewModel>, ferrox::Ref<System::Object>,
                    ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::SortMode, std::int64_t)
using SortModeSubmitted = System::Action<SortMode>;
VORN_SHELL_DELEGATE(
    ShowWordAndFilterDelegate, void,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::SortModeSubmitted>)

// What the member list is made with. `playInfo` is the play rules, `playOrders` an
// IPlayOrders, `digest` the IAllianceDigest shown.
struct MemberListServices {
    ferrox::Ref<System::Object> playInfo, playOrders, digest;
    ferrox::Ref<ApplicantGroupMaker> applicantsGroupFactory;
    ferrox::Ref<RankedGroupMaker> rankedGroupFactory;
    ferrox::Ref<MemberMaker> memberFactory;
    ferrox::Ref<ShowWordAndFilterDelegate> showSortAndFilter;
    ferrox::Ref<Common::EnableScreenCommand> enableScreenCommand;
    ferrox::Ref<System::Action<>> showHelp;
};

#define VORN_MEMBERLISTVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::ApplicantGroupMaker>,    \
      _applicantsGroupFactory, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::RankedGroupMaker>,       \
      _rankedGroupFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::MemberMaker>,            \
      _memeberFactory, ferrox::kFieldPrivate)                                                      \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::ShowWordAndFilterDelegate>,      \
      _showSortAndFilter, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _foundEntries, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::GroupList>, _groups,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::BoolHolder>,             \
      _includeDonations, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::SortModeHolder>,         \
      _sortMode, ferrox::kFieldPrivate)                                                            \
    F(std::int32_t, _requestSerial, ferrox::kFieldPrivate)

class MemberListViewModel final : public IMemberListViewModel {
    FERROX_CLASS(MemberListViewModel, IMemberListViewModel)
public:
    VORN_MEMBERLISTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MemberListViewModel() = default;
    // ArgumentNullException without the rules, the orders or the digest. Asks for the summary
    // and the roster when they are missing and lays out the groups.
    static ferrox::Ref<MemberListViewModel> New(const MemberListServices& services);

    Readable<ferrox::StringRef> allianceName() override;
    Readable<std::int32_t> allianceLevel() override;
    Readable<std::int32_t> allianceRank() override;
    Readable<ferrox::StringRef> allianceBanner() override;
    Readable<ferrox::StringRef> rankIcon() override;
    Readable<std::int32_t> memberCount() override;
    Readable<std::int32_t> maxMemberCount() override;
    Readable<RecruitmentPolicy> recruitmentExclusivity() override;
    Readable<bool> canSeeContributions() override;
    Readable<bool> canToggleDonations() override;
    ferrox::Ref<BoolHolder> includeDonations() override { return _includeDonations; }
    ferrox::Ref<SortModeHolder> sortMode() override { return _sortMode; }
    ferrox::Ref<GroupList> groups() override { return _groups; }
    ferrox::Ref<JoinedMemberCollection> members() override;
    void SelectSortMode() override;
    void ShowHelp() override;
    void ChangeContributionsMode(SortMode mode);

    ferrox::StringRef ReadAllianceName();
    std::int32_t ReadAllianceLevel();
    std::int32_t ReadAllianceRank();
    ferrox::StringRef ReadAllianceBanner();
    ferrox::StringRef ReadRankIcon();
    std::int32_t ReadMemberCount();
    std::int32_t ReadMaxMemberCount();
    RecruitmentPolicy ReadRecruitmentExclusivity();
    bool ReadCanSeeContributions();
    bool ReadCanToggleDonations();
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<JoinedMember>>> ReadMembers();
    ferrox::Ref<IMemberViewModel> MakeMember(ferrox::Ref<JoinedMember> record);

    void SortAndFilterMembers();
    void CheckIfAllyEligibleToManageApplication();
    bool IsAllyEligibleToManageApplication();
    void HandleSynced() { SignalStuffThatChanged(); }
    // The leaderboard's answer and the request's end without one, for the request `serial`.
    void HandleEntries(std::int32_t serial, ferrox::Ref<System::Object> entries);
    void HandleRequestFailed(std::int32_t serial);
    bool IsBlocking() const { return m_LeaderboardBlock.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    Services::IAllianceDigest& Digest();
    bool Valid();
    void FillGroups();
    Common::ScreenBlock m_LeaderboardBlock;
};

// The registration the composition root runs (a default registrator): the shared
// AllianceMemberListValidityPredicate, the state "AllianceMemberListUIState" (titled
// "IDS_ALLIANCE_MEMBERS", prefab "AllianceMemberListScreen", started by EvtShowMemberList,
// with the ally and applicant dialogs inside), the applicants group's factories and the
// dialogs' dispatchers.
class MemberListRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MemberListRegistration, System::Object)
public:
    MemberListRegistration() = default;
    void Register(DI::Container* container) override;
    // The screen state: the titled screen and the machine of its two dialogs.
    static ferrox::Ref<System::Object> BuildState(DI::Container* container);
    // The machine of the two dialogs: idle, the ally actions and the applicant actions.
    static ferrox::Ref<System::Object> BuildDialogs(DI::Container* container);
};

// The registration of the group and row factories (a default registrator):
// RankedGroupFactory, MemberFactory, RankedGroupViewFactory ("AllianceRankedGroup") and
// MemberViewFactory ("AllianceMemberItem").
class MemberRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(MemberRegistration, System::Object)
public:
    MemberRegistration() = default;
    void Register(DI::Container* container) override;
};

// MemberListRegistration's container-level factories of the applicants group.
VORN_SHELL_DELEGATE(ApplicantGroupFactory, ferrox::Ref<System::Object>, ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(ApplicantGroupViewFactory, ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(ApplicantViewFactory, ferrox::Ref<System::Object>)

void RegisterMemberListClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList
