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
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {

class MemberListViewModel;
namespace Listeners = UIIoC::Common::ViewModels::Listeners;

// The contribution list's rows: the roster's members joined with a leaderboard's answer, held as
// plain values (the roster, each row's place in it and its score), a row's view model made the
// first time the row is read and kept until the rows change: a list of thousands makes view
// models only for the rows its window shows. A signal joins again; a join that differs replaces
// every row (one reset).
#define VORN_CONTRIBUTIONROWS_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::MemberListViewModel>,    \
      _owner, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<System::Object>, _roster, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::IMemberViewModel>>>, \
      _viewModels, ferrox::kFieldPrivate)

class ContributionRows final
    : public System::Object,
      public System::IDisposable,
      public UIIoC::Common::ViewModels::ISignallable,
      public UIIoC::Common::ViewModels::IObservableCollection<ferrox::Ref<IMemberViewModel>> {
    FERROX_CLASS(ContributionRows, System::Object)
    using Item = ferrox::Ref<IMemberViewModel>;
    using ItemAdded = UIIoC::Common::ViewModels::ItemAddedDelegate<Item>;
    using ItemRemoved = UIIoC::Common::ViewModels::ItemRemovedDelegate<Item>;
    using ItemReplaced = UIIoC::Common::ViewModels::ItemReplacedDelegate<Item>;

public:
    // One row: the ally's place in the roster (and the ally there then, only compared), its
    // score on the board.
    struct Row {
        std::int32_t ally;
        const System::Object* identity;
        std::int64_t score;
        bool operator==(const Row&) const = default;
    };
    struct Join {
        ferrox::Ref<System::Object> roster; // the roster the rows index
        SortMode mode = SortMode::None;
        std::vector<Row> rows;
    };

    VORN_CONTRIBUTIONROWS_FIELDS(FERROX_DECLARE_FIELD)
    ContributionRows() = default;
    // Joins once; makes no view model and raises nothing.
    static ferrox::Ref<ContributionRows> New(ferrox::Ref<MemberListViewModel> owner);

    void SignalIfChanged() override;
    // Drops the rows and destroys every view model made; raises nothing.
    void Dispose() override;
    // How many rows have a view model.
    std::int32_t MadeCount() const { return _viewModels ? _viewModels->Count() : 0; }

    std::int32_t get_Count() override { return static_cast<std::int32_t>(m_Rows.size()); }
    Item get_Item(std::int32_t index) override;
    std::int32_t IndexOf(const Item& item) override;
    bool Contains(const Item& item) override { return IndexOf(item) >= 0; }
    void CopyTo(ferrox::ArrayRef<Item> array, std::int32_t arrayIndex) override;
    bool get_IsReadOnly() override { return true; }
    // The content changes only through SignalIfChanged.
    void set_Item(std::int32_t, Item) override { ferrox::corlib::ThrowNotSupported(); }
    void Add(Item) override { ferrox::corlib::ThrowNotSupported(); }
    void Insert(std::int32_t, Item) override { ferrox::corlib::ThrowNotSupported(); }
    bool Remove(const Item&) override { ferrox::corlib::ThrowNotSupported(); }
    void RemoveAt(std::int32_t) override { ferrox::corlib::ThrowNotSupported(); }
    void Clear() override { ferrox::corlib::ThrowNotSupported(); }

    ferrox::Ref<ItemAdded> _itemAdded;
    ferrox::Ref<ItemRemoved> _itemRemoved;
    ferrox::Ref<ItemReplaced> _itemReplaced;
    ferrox::Ref<System::Action<>> _contentsReset, _changed;
    void add_ItemAdded(ferrox::Ref<ItemAdded> l) override { Listeners::Add(_itemAdded, l); }
    void remove_ItemAdded(ferrox::Ref<ItemAdded> l) override { Listeners::Remove(_itemAdded, l); }
    void add_ItemRemoved(ferrox::Ref<ItemRemoved> l) override { Listeners::Add(_itemRemoved, l); }
    void remove_ItemRemoved(ferrox::Ref<ItemRemoved> l) override {
        Listeners::Remove(_itemRemoved, l);
    }
    void add_ItemReplaced(ferrox::Ref<ItemReplaced> l) override {
        Listeners::Add(_itemReplaced, l);
    }
    void remove_ItemReplaced(ferrox::Ref<ItemReplaced> l) override {
        Listeners::Remove(_itemReplaced, l);
    }
    void add_ContentsReset(ferrox::Ref<System::Action<>> l) override {
        Listeners::Add(_contentsReset, l);
    }
    void remove_ContentsReset(ferrox::Ref<System::Action<>> l) override {
        Listeners::Remove(_contentsReset, l);
    }
    void add_Changed(ferrox::Ref<System::Action<>> l) override { Listeners::Add(_changed, l); }
    void remove_Changed(ferrox::Ref<System::Action<>> l) override {
        Listeners::Remove(_changed, l);
    }

private:
    void Take(Join join);
    void DestroyMade();
    SortMode m_Mode = SortMode::None;
    std::vector<Row> m_Rows;
    // Each row's place in `_viewModels` (the view models made, in the order made), -1 before.
    std::vector<std::int32_t> m_MadeAt;
};

using GroupList = UIIoC::Common::ViewModels::ObservableCollection<ferrox::Ref<IGroupViewModel>>;
using JoinedMemberCollection = ContributionRows;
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
    F(std::int32_t, _requestSerial, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::ContributionRows>,       \
      _members, ferrox::kFieldPrivate)

class MemberListViewModel final : public IMemberListViewModel {
    FERROX_CLASS(MemberListViewModel, IMemberListViewModel)
public:
    VORN_MEMBERLISTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MemberListViewModel() = default;
    // The view model's own item factories under their nested names (the namespace-level names
    // differ so as not to meet the registration's and the group items' factories).
    using ApplicantGroupFactory = ApplicantGroupMaker;
    using RankedGroupFactory = RankedGroupMaker;
    using MemberFactory = MemberMaker;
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
    // The answer joined with the roster: each entry's allies in answer order (an id the roster
    // holds more than once, each of its allies in roster order).
    ContributionRows::Join ReadMembers();
    ferrox::Ref<IMemberViewModel> MakeMember(ferrox::Ref<System::Object> ally, SortMode mode,
                                             std::int64_t score);

    void SortAndFilterMembers();
    void CheckIfAllyEligibleToManageApplication();
    bool IsAllyEligibleToManageApplication();
    void HandleSynced() { Signal(); }
    // The leaderboard's answer and the request's end without one, for the request `serial`.
    void HandleEntries(std::int32_t serial, ferrox::Ref<System::Object> entries);
    void HandleRequestFailed(std::int32_t serial);
    bool IsBlocking() const { return m_LeaderboardBlock.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    // The cached values, then the contribution rows.
    void Signal();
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
