/*
 * Turns an alliance digest into the header values, groups and contribution rows of the member list
 * and keeps them current. Digest syncs, sort changes and leaderboard answers end in Signal, which
 * refreshes the cached values and then lets the rows, once somebody has asked for them, join
 * again. Changing the sort mode or the donations switch clears the found entries, raises the
 * request serial and may send a new request, whose answer counts only while its serial is still
 * current. The rows call back into the view model for the join and for each item, so the two hold
 * each other until OnDestroyed disposes the rows.
 */
#include "ClientKit/Notifications/Records.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListScreen.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
using VMRef = ferrox::Ref<MemberListViewModel>;
using PlayOrders = ::Vorn::Tarnwick::Game::Play::IPlayOrders;
using Entry = ::Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry;
using ValidationResult = ::Vorn::Tarnwick::Game::Model::Terms::ValidationResult;
template <class T> using List = System::Collections::Generic::List<T>;

// The modulus SelectSortMode cycles with: None plus the four modes SortAndFilterMembers has a
// leaderboard for. It must grow with the enum, or the cycle never reaches a new last value.
constexpr std::int32_t kSortModes = 5;

} // namespace

FERROX_DESCRIBE(ContributionRows) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::ViewModels::ISignallable>());
    VORN_CONTRIBUTIONROWS_FIELDS(FERROX_RECORD_FIELD)
    using Self = ContributionRows;
    // The class has virtual functions and so is not standard layout, which makes GCC warn about
    // offsetof; the warning is silenced for these lines only.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    // The listener fields are declared directly in the class and not through the FIELDS macro, so
    // each is recorded by hand. A new one needs its own line here.
    builder.AddField("_itemAdded", static_cast<std::uint32_t>(offsetof(Self, _itemAdded)),
                     ferrox::TypeOf<decltype(Self::_itemAdded)>(), ferrox::kFieldPrivate);
    builder.AddField("_itemRemoved", static_cast<std::uint32_t>(offsetof(Self, _itemRemoved)),
                     ferrox::TypeOf<decltype(Self::_itemRemoved)>(), ferrox::kFieldPrivate);
    builder.AddField("_itemReplaced", static_cast<std::uint32_t>(offsetof(Self, _itemReplaced)),
                     ferrox::TypeOf<decltype(Self::_itemReplaced)>(), ferrox::kFieldPrivate);
    builder.AddField("_contentsReset", static_cast<std::uint32_t>(offsetof(Self, _contentsReset)),
                     ferrox::TypeOf<decltype(Self::_contentsReset)>(), ferrox::kFieldPrivate);
    builder.AddField("_changed", static_cast<std::uint32_t>(offsetof(Self, _changed)),
                     ferrox::TypeOf<decltype(Self::_changed)>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

FERROX_DESCRIBE(IMemberListViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(MemberListViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // Records what the FIELDS macro lists. m_LeaderboardBlock is a plain C++ member outside that
    // list, which is why OnDestroyed releases it by name.
    VORN_MEMBERLISTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SelectSortMode);
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, ChangeContributionsMode);
    FERROX_METHOD(builder, SortAndFilterMembers);
    FERROX_METHOD(builder, CheckIfAllyEligibleToManageApplication);
    FERROX_METHOD(builder, HandleSynced);
}
VORN_DESCRIBE_SHELL_DELEGATE(ApplicantGroupMaker)
VORN_DESCRIBE_SHELL_DELEGATE(RankedGroupMaker)
VORN_DESCRIBE_SHELL_DELEGATE(MemberMaker)
VORN_DESCRIBE_SHELL_DELEGATE(ShowWordAndFilterDelegate)

VMRef MemberListViewModel::New(const MemberListServices& s) {
    // dynamic_cast gives null for a null reference as well as for an object of another type, so
    // both end in the same exception, before anything is created or subscribed. The factories, the
    // screen command and the help action are not checked here; each is tested for null where it is
    // used.
    if (!dynamic_cast<::Vorn::Tarnwick::Game::Model::Rules::PlayRules*>(s.playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<PlayOrders*>(s.playOrders.Get()))
        ferrox::corlib::ThrowArgumentNull("playOrders");
    auto* digest = dynamic_cast<Services::IAllianceDigest*>(s.digest.Get());
    if (!digest)
        ferrox::corlib::ThrowArgumentNull("digest");
    VMRef vm = ferrox::New<MemberListViewModel>();
    vm->_foundEntries = List<ObjectRef>::New();
    vm->_groups = GroupList::New();
    vm->_includeDonations = BoolHolder::New(false);
    vm->_sortMode = SortModeHolder::New(SortMode::None);
    vm->_applicantsGroupFactory = s.applicantsGroupFactory;
    vm->_rankedGroupFactory = s.rankedGroupFactory;
    vm->_memeberFactory = s.memberFactory;
    vm->_playInfo = s.playInfo;
    vm->_playOrders = s.playOrders;
    vm->_digest = s.digest;
    vm->_showSortAndFilter = s.showSortAndFilter;
    vm->_enableScreenCommand = s.enableScreenCommand;
    vm->_showHelp = s.showHelp;
    // One delegate serves both events. OnDestroyed builds an equal one to take it off again, which
    // relies on delegates matching by target and method.
    auto synced = System::Action<>::Create<&MemberListViewModel::HandleSynced>(vm);
    digest->add_OnRosterSynced(synced);
    digest->add_OnSummarySynced(synced);
    // The listeners are attached before anything is requested, so a sync raised during the request
    // itself is not missed.
    if (!digest->HasValidSummary())
        digest->RequestSummary();
    if (!digest->HasValidRoster())
        digest->RequestRoster(0);
    // From here on a new sort mode or donations value runs SortAndFilterMembers. The mode starts
    // as None, so no leaderboard is requested until somebody picks one.
    auto sort = System::Action<>::Create<&MemberListViewModel::SortAndFilterMembers>(vm);
    vm->_sortMode->add_onValueChanged(sort);
    vm->_includeDonations->add_onValueChanged(sort);
    vm->FillGroups();
    return vm;
}

// Needs a `_digest` that is set and of the right type, as New guarantees: the reference cast
// throws on a wrong type, and a null `_digest` must be ruled out first, as OnDestroyed does.
Services::IAllianceDigest& MemberListViewModel::Digest() {
    return dynamic_cast<Services::IAllianceDigest&>(*_digest);
}
// The summary must be valid and the info present. Readers that test this may dereference
// GetInfo(); the others must check the info themselves.
bool MemberListViewModel::Valid() {
    return Digest().HasValidSummary() && Digest().GetInfo();
}

// Defines a header property by handing its Read method to Cache as a delegate bound to this view
// model. A change to how a value is computed belongs in the Read method, and a new property needs
// a line below as well as its Read method.
#define VORN_LIST_CACHED(Type_, Name_, Read_)                                                      \
    Readable<Type_> MemberListViewModel::Name_() {                                                 \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&MemberListViewModel::Read_>(VMRef(this)));                \
    }
VORN_LIST_CACHED(ferrox::StringRef, allianceName, ReadAllianceName)
VORN_LIST_CACHED(std::int32_t, allianceLevel, ReadAllianceLevel)
VORN_LIST_CACHED(std::int32_t, allianceRank, ReadAllianceRank)
VORN_LIST_CACHED(ferrox::StringRef, allianceBanner, ReadAllianceBanner)
VORN_LIST_CACHED(ferrox::StringRef, rankIcon, ReadRankIcon)
VORN_LIST_CACHED(std::int32_t, memberCount, ReadMemberCount)
VORN_LIST_CACHED(std::int32_t, maxMemberCount, ReadMaxMemberCount)
VORN_LIST_CACHED(RecruitmentPolicy, recruitmentExclusivity, ReadRecruitmentExclusivity)
VORN_LIST_CACHED(bool, canSeeContributions, ReadCanSeeContributions)
VORN_LIST_CACHED(bool, canToggleDonations, ReadCanToggleDonations)
#undef VORN_LIST_CACHED

ferrox::StringRef MemberListViewModel::ReadAllianceName() {
    return Valid() ? Digest().GetInfo()->GetDisplayName() : ferrox::NewString("");
}
std::int32_t MemberListViewModel::ReadAllianceLevel() {
    return Valid() ? Digest().GetInfo()->GetLevel() : 0;
}
// Without a valid summary the rank falls back to 1, not 0, and ReadRankIcon looks up its league
// with that value.
std::int32_t MemberListViewModel::ReadAllianceRank() {
    return Valid() ? Digest().GetInfo()->GetBattleRank() : 1;
}
ferrox::StringRef MemberListViewModel::ReadAllianceBanner() {
    return Valid() ? Digest().GetInfo()->GetBanner() : ferrox::StringRef();
}
// Tests only the info, not Valid(). With an info but no valid summary, ReadAllianceRank gives 1
// and the icon is that of the league for rank 1.
ferrox::StringRef MemberListViewModel::ReadRankIcon() {
    auto info = Digest().GetInfo();
    if (!info)
        return nullptr;
    // No league of that rank in the reference data: no icon.
    auto league = info->GetLeagueByRank(ReadAllianceRank());
    return league ? league->icon : ferrox::StringRef();
}
// Prefers the roster's own count, then the summary's count while no roster is there, then 0.
std::int32_t MemberListViewModel::ReadMemberCount() {
    if (Digest().HasValidRoster())
        return Digest().GetRosterCount();
    return Valid() ? Digest().GetInfo()->GetMembersCount() : 0;
}
// Unlike the member count this has no fallback to the summary: until the roster is valid the cap
// reads 0.
std::int32_t MemberListViewModel::ReadMaxMemberCount() {
    if (!Digest().HasValidRoster() || !Digest().GetInfo())
        return 0;
    return Digest().GetInfo()->GetEffectiveMaxAllies();
}
RecruitmentPolicy MemberListViewModel::ReadRecruitmentExclusivity() {
    return RecruitmentExclusivityHelper::GetRecruitmentExclusivity(&Digest());
}
// The type of the digest is the whole test: only one that implements IPlayerAllianceDigest, the
// player's own alliance, offers contributions.
bool MemberListViewModel::ReadCanSeeContributions() {
    return dynamic_cast<Services::IPlayerAllianceDigest*>(_digest.Get()) != nullptr;
}
// These are the two modes whose leaderboard name takes the donations flag in SortAndFilterMembers;
// keep both places in step.
bool MemberListViewModel::ReadCanToggleDonations() {
    const SortMode mode = _sortMode->get_value();
    return mode == SortMode::AllianceFunds || mode == SortMode::AllianceXp;
}

// Steps to the next mode and wraps around: from 1 to 2, and from 4 to (4 + 1) % 5 = 0. Setting the
// holder is what starts the new request, through the listener New attached.
void MemberListViewModel::SelectSortMode() {
    const auto next = (static_cast<std::int32_t>(_sortMode->get_value()) + 1) % kSortModes;
    _sortMode->set_value(static_cast<SortMode>(next));
    Signal();
}

void MemberListViewModel::ChangeContributionsMode(SortMode mode) {
    _sortMode->set_value(mode);
    Signal();
}

void MemberListViewModel::ShowHelp() {
    if (ferrox::Ref<System::Action<>> help = _showHelp)
        help->Invoke();
}

// --- groups

void MemberListViewModel::FillGroups() {
    using Rank = AllyRank;
    // The order of this list is the order of the groups on screen. A missing factory or a null
    // group leaves that rank out without failing.
    for (Rank rank : {Rank::Leader, Rank::Officer, Rank::Member, Rank::Initiate})
        if (_rankedGroupFactory)
            if (ferrox::Ref<IGroupViewModel> group = _rankedGroupFactory->Invoke(rank))
                _groups->Add(group);
    // Eligibility is read from the summary, so without one the check waits for the sync event.
    if (Digest().HasValidSummary())
        CheckIfAllyEligibleToManageApplication();
    else
        Digest().add_OnSummarySynced(
            System::Action<>::Create<&MemberListViewModel::CheckIfAllyEligibleToManageApplication>(
                VMRef(this)));
}

// Runs directly from FillGroups or as a summary listener. Once the player is eligible it appends
// the applicants group behind the ranked ones and unsubscribes, so that later syncs do not append
// a second one. While the answer is no, a subscription stays and the next sync asks again.
void MemberListViewModel::CheckIfAllyEligibleToManageApplication() {
    if (IsAllyEligibleToManageApplication()) {
        if (_applicantsGroupFactory)
            if (ferrox::Ref<IGroupViewModel> group = _applicantsGroupFactory->Invoke())
                _groups->Add(group);
        Digest().remove_OnSummarySynced(
            System::Action<>::Create<&MemberListViewModel::CheckIfAllyEligibleToManageApplication>(
                VMRef(this)));
    }
    Signal();
}

// False for another alliance's digest, and false as long as the summary, the info or the player is
// missing; otherwise the alliance's own rule decides.
bool MemberListViewModel::IsAllyEligibleToManageApplication() {
    auto* player = dynamic_cast<Services::IPlayerAllianceDigest*>(_digest.Get());
    if (!player || !player->HasValidSummary() || !player->GetInfo())
        return false;
    auto me = player->GetPlayer();
    if (!me)
        return false;
    return player->GetInfo()->IsAllyEligibleToManageApplication(me.Get()) ==
           ValidationResult::Passed;
}

// --- the contribution list

void MemberListViewModel::SortAndFilterMembers() {
    const VMRef keep(this);
    _foundEntries->Clear();
    // An answer still on its way belongs to the mode that was left.
    ++_requestSerial;
    m_LeaderboardBlock.Release();
    Signal();
    const SortMode mode = _sortMode->get_value();
    if (mode == SortMode::None)
        return;
    auto info = Digest().GetInfo();
    ferrox::StringRef name;
    const bool donations = _includeDonations->get_value();
    switch (mode) {
    case SortMode::AllianceWars:
        name = info ? info->GetLeaderboardNameWarPoints() : nullptr;
        break;
    case SortMode::Villains:
        name = info ? info->GetLeaderboardNameVillains() : nullptr;
        break;
    case SortMode::AllianceFunds:
        name = info ? info->GetLeaderboardNameFunds(donations) : nullptr;
        break;
    case SortMode::AllianceXp:
        name = info ? info->GetLeaderboardNameXP(donations) : nullptr;
        break;
    default:
        // Thrown before the block is taken, so an unknown mode does not leave the screen blocked.
        ferrox::Throw<System::NotImplementedException>("Unknown sort mode.");
    }
    // Covers a missing info as well as a missing or empty name: nothing is requested and nothing
    // is blocked.
    if (!name || name->GetLength() == 0)
        return;
    // Taken before the request is sent, so that an answer arriving within the call itself finds
    // the block and releases it.
    if (_enableScreenCommand)
        m_LeaderboardBlock = Common::ScreenBlock::Take(_enableScreenCommand);
    using System::Runtime::CompilerServices::Capture;
    using System::Runtime::CompilerServices::Closure;
    // Boxing copies the serial as it is now; later increments of `_requestSerial` do not reach the
    // copy. Both callbacks read their captures by position: 0 is the view model, 1 the serial.
    const ObjectRef serial = ferrox::Box(_requestSerial);
    auto onResponse = ::Vorn::Tarnwick::Game::Play::PlayerLeaderboardReceived::Bind(
        Capture(keep, serial),
        [](Closure* c, ::Vorn::Tarnwick::Game::Play::PlayOrdersTypes::PlayerEntryList entries) {
            c->Get<MemberListViewModel>(0)->HandleEntries(
                *static_cast<std::int32_t*>(ferrox::Unbox(c->Get<System::Object>(1))),
                ObjectRef(entries.Get()));
        });
    auto onFailure = System::Action<>::Bind(Capture(keep, serial), [](Closure* c) {
        c->Get<MemberListViewModel>(0)->HandleRequestFailed(
            *static_cast<std::int32_t*>(ferrox::Unbox(c->Get<System::Object>(1))));
    });
    dynamic_cast<PlayOrders&>(*_playOrders)
        .GetPlayerLeaderboardOrFail(name, 0, 99999, onResponse, onFailure);
}

// Drops an answer that a later change has overtaken: if request 3 is running and the mode changes,
// the serial becomes 4 and the answer carrying 3 is ignored, leaving the newer request's block in
// place.
void MemberListViewModel::HandleEntries(std::int32_t serial, ObjectRef entries) {
    if (serial != _requestSerial)
        return;
    const VMRef keep(this);
    m_LeaderboardBlock.Release();
    using EntryList = ::Vorn::Tarnwick::Game::Play::PlayOrdersTypes::PlayerEntryList::Element;
    // A null answer or one of another type adds nothing, but the screen is still unblocked. Null
    // entries are left out here because ReadMembers dereferences each found entry unchecked.
    if (auto* list = dynamic_cast<EntryList*>(entries.Get()))
        for (const auto& entry : *list)
            if (entry)
                _foundEntries->Add(ObjectRef(entry));
    Signal();
}

// Only the current request may release the block; a late failure of an older one would otherwise
// unblock the screen under the newer. The entries were cleared when the request began, so the list
// stays empty.
void MemberListViewModel::HandleRequestFailed(std::int32_t serial) {
    if (serial == _requestSerial)
        m_LeaderboardBlock.Release();
}

// `_members` is null until members() is first called, so a screen that shows only the groups never
// pays for a join.
void MemberListViewModel::Signal() {
    const VMRef keep(this);
    SignalStuffThatChanged();
    if (ferrox::Ref<ContributionRows> rows = _members)
        rows->SignalIfChanged();
}

ContributionRows::Join MemberListViewModel::ReadMembers() {
    ContributionRows::Join joined;
    joined.mode = _sortMode->get_value();
    // Without entries the join carries the mode but no roster, so a change of mode still counts as
    // a difference in SignalIfChanged.
    if (_foundEntries->Count() == 0 || !Digest().GetInfo())
        return joined;
    auto roster = Digest().GetInfo()->GetRoster();
    if (!roster)
        return joined;
    joined.roster = ObjectRef(roster.Get());
    // The roster by player id in one open-addressed table (no allocation per id), each id's
    // allies in roster order (a chain through `next` from the id's first ally): a leaderboard of
    // thousands joins in one pass over each side.
    const std::int32_t count = roster->Count();
    std::vector<std::u16string_view> ids(static_cast<std::size_t>(count));
    // `next` links allies that share an id; `lastOf` is indexed by the first ally of an id and
    // gives the chain's end, so appending needs no walk. Both use -1 for none.
    std::vector<std::int32_t> next(static_cast<std::size_t>(count), -1);
    std::vector<std::int32_t> lastOf(static_cast<std::size_t>(count), -1);
    // The size is a power of two so that a mask replaces the modulo, and at least twice the
    // roster: 100 allies give bit_ceil(200) = 256 slots and mask 255. The table is at most half
    // full, so the probing in slotOf always meets an empty slot and ends.
    const std::size_t mask = std::bit_ceil(std::max<std::size_t>(16, 2 * ids.size())) - 1;
    std::vector<std::int32_t> slots(mask + 1, -1);
    const std::hash<std::u16string_view> hash;
    // The slot of `id`: its first ally's, or the empty one where it would go.
    const auto slotOf = [&](std::u16string_view id) {
        std::size_t at = hash(id) & mask;
        while (slots[at] >= 0 && ids[static_cast<std::size_t>(slots[at])] != id)
            at = (at + 1) & mask;
        return at;
    };
    // For a roster of ids A, B, A: ally 0 takes the slot of A, ally 1 that of B, and ally 2 finds
    // A taken, so next[0] = 2 and lastOf[0] = 2. Allies without an id are in no chain and get no
    // row.
    for (std::int32_t i = 0; i < count; ++i) {
        const auto& ally = (*roster)[i];
        if (!ally)
            continue;
        const System::String* id = ally->playerId.Get();
        if (!id)
            continue;
        ids[static_cast<std::size_t>(i)] = id->View();
        const std::size_t at = slotOf(id->View());
        if (slots[at] < 0) {
            slots[at] = i;
        } else {
            const auto head = static_cast<std::size_t>(slots[at]);
            next[static_cast<std::size_t>(lastOf[head])] = i;
        }
        lastOf[static_cast<std::size_t>(slots[at])] = i;
    }
    joined.rows.reserve(static_cast<std::size_t>(_foundEntries->Count()));
    for (const auto& found : *_foundEntries) {
        // The unchecked cast relies on HandleEntries being what fills `_foundEntries`, from a
        // typed list.
        auto* entry = static_cast<Entry*>(found.Get());
        if (!entry->playerId)
            continue;
        // An id the roster does not hold lands on an empty slot, whose -1 ends the loop at once.
        // With the roster A, B, A, an entry for A with score 50 gives the rows {0, 50} and {2,
        // 50}.
        for (std::int32_t k = slots[slotOf(entry->playerId->View())]; k >= 0;
             k = next[static_cast<std::size_t>(k)])
            joined.rows.push_back({k, (*roster)[k].Get(), entry->score});
    }
    return joined;
}

ferrox::Ref<IMemberViewModel> MemberListViewModel::MakeMember(ObjectRef ally, SortMode mode,
                                                              std::int64_t score) {
    if (!_memeberFactory)
        return nullptr;
    return _memeberFactory->Invoke(std::move(ally), mode, score);
}

// The first read makes the rows and joins; later reads return the same collection, which Signal
// keeps current.
ferrox::Ref<JoinedMemberCollection> MemberListViewModel::members() {
    if (!_members)
        _members = ContributionRows::New(VMRef(this));
    return _members;
}

// --- the contribution rows

ferrox::Ref<ContributionRows> ContributionRows::New(ferrox::Ref<MemberListViewModel> owner) {
    if (!owner)
        ferrox::corlib::ThrowArgumentNull("owner");
    ferrox::Ref<ContributionRows> rows = ferrox::New<ContributionRows>();
    rows->_owner = owner;
    rows->_viewModels = List<Item>::New();
    rows->Take(owner->ReadMembers());
    return rows;
}

// Replaces rows and places together, so m_MadeAt is always as long as m_Rows. View models already
// made must be destroyed first, since their places are forgotten here.
void ContributionRows::Take(Join join) {
    _roster = std::move(join.roster);
    m_Mode = join.mode;
    m_Rows = std::move(join.rows);
    m_MadeAt.assign(m_Rows.size(), -1);
}

// Compares the roster by identity, so a new roster object resets the list even if its rows are
// equal, and one changed score replaces every row. After Dispose there is no owner and the call
// does nothing.
void ContributionRows::SignalIfChanged() {
    const ferrox::Ref<ContributionRows> keep(this);
    if (!_owner)
        return;
    Join join = _owner->ReadMembers();
    if (join.roster.Get() == _roster.Get() && join.mode == m_Mode && join.rows == m_Rows)
        return;
    DestroyMade();
    Take(std::move(join));
    // Raised only once the new rows are in place, so a listener that reads the collection sees the
    // new content. `keep` holds the collection should a listener drop the last reference.
    Listeners::Raise(_contentsReset);
    Listeners::Raise(_changed);
}

void ContributionRows::DestroyMade() {
    if (!_viewModels)
        return;
    // Each made view model leaves the list before it is destroyed, once.
    const ferrox::Ref<List<Item>> made = _viewModels;
    // The fresh list and the cleared places go in together; a row read while the old view models
    // are being destroyed is then made anew and does not index an emptied list.
    _viewModels = List<Item>::New();
    std::fill(m_MadeAt.begin(), m_MadeAt.end(), -1);
    for (std::int32_t i = 0; i < made->Count(); ++i)
        if (Item vm = (*made)[i])
            vm->Destroy();
}

// Leaves an empty collection that can still be asked for its count. Clearing `_owner` ends the
// circle of references between the rows and their view model.
void ContributionRows::Dispose() {
    const ferrox::Ref<ContributionRows> keep(this);
    DestroyMade();
    m_Rows.clear();
    m_MadeAt.clear();
    _roster = nullptr;
    _owner = nullptr;
}

// Reading row 7 first and then row 3 sets m_MadeAt[7] = 0 and m_MadeAt[3] = 1; a second read of
// row 7 returns the view model at 0. A null from the factory is not recorded, so the next read of
// that row tries again.
ContributionRows::Item ContributionRows::get_Item(std::int32_t index) {
    if (index < 0 || index >= get_Count())
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    const auto at = static_cast<std::size_t>(index);
    if (m_MadeAt[at] >= 0)
        return (*_viewModels)[m_MadeAt[at]];
    using Roster = ::Vorn::Tarnwick::Game::Model::Alliances::State::RosterList::Element;
    auto* roster = dynamic_cast<Roster*>(_roster.Get());
    const Row row = m_Rows[at];
    // The roster the rows were joined with is kept as it was then.
    if (!roster || row.ally >= roster->Count() || !_owner)
        ferrox::corlib::ThrowArgumentOutOfRange("index");
    Item made = _owner->MakeMember(ObjectRef((*roster)[row.ally]), m_Mode, row.score);
    if (made) {
        m_MadeAt[at] = _viewModels->Count();
        _viewModels->Add(made);
    }
    return made;
}

std::int32_t ContributionRows::IndexOf(const Item& item) {
    if (!item || !_viewModels)
        return -1;
    // A row whose view model is not made yet holds no item.
    const std::int32_t made = _viewModels->IndexOf(item);
    if (made < 0)
        return -1;
    // Turns the place among the made view models back into a row: if row 3 was the second one
    // made, its item is at place 1 and the search finds 3.
    const auto found = std::find(m_MadeAt.begin(), m_MadeAt.end(), made);
    return found == m_MadeAt.end() ? -1 : static_cast<std::int32_t>(found - m_MadeAt.begin());
}

void ContributionRows::CopyTo(ferrox::ArrayRef<Item> array, std::int32_t arrayIndex) {
    if (!array)
        ferrox::corlib::ThrowArgumentNull("array");
    // Subtracting on the right avoids an overflow of arrayIndex plus count. For an array of 10 and
    // 4 rows, 6 passes and 7 throws; if the rows outnumber the array, the right side is negative
    // and every index throws.
    if (arrayIndex < 0 || arrayIndex > array.Length() - get_Count())
        ferrox::corlib::ThrowArgumentOutOfRange("arrayIndex");
    // Goes through get_Item and so makes a view model for every row, which gives up the saving of
    // making them on demand.
    for (std::int32_t i = 0; i < get_Count(); ++i)
        array[arrayIndex + i] = get_Item(i);
}

// Undoes New and FillGroups: releases the block, unsubscribes, disposes the rows and destroys the
// groups, with the base class last. `self` keeps the object alive while the references to it are
// being dropped.
void MemberListViewModel::OnDestroyed() {
    const VMRef self(this);
    m_LeaderboardBlock.Release();
    if (_digest) {
        // May already have been removed, or never added if the summary was there from the start;
        // it is taken off regardless of which path FillGroups took.
        Digest().remove_OnSummarySynced(
            System::Action<>::Create<&MemberListViewModel::CheckIfAllyEligibleToManageApplication>(
                self));
        auto synced = System::Action<>::Create<&MemberListViewModel::HandleSynced>(self);
        Digest().remove_OnSummarySynced(synced);
        Digest().remove_OnRosterSynced(synced);
    }
    if (ferrox::Ref<ContributionRows> rows = _members) {
        // Cleared before Dispose, so a Signal raised while the row view models are destroyed no
        // longer reaches the rows.
        _members = nullptr;
        rows->Dispose();
    }
    auto sort = System::Action<>::Create<&MemberListViewModel::SortAndFilterMembers>(self);
    if (_sortMode)
        _sortMode->remove_onValueChanged(sort);
    if (_includeDonations)
        _includeDonations->remove_onValueChanged(sort);
    // The groups live as long as the list.
    if (_groups)
        for (std::int32_t i = 0; i < _groups->get_Count(); ++i)
            if (ferrox::Ref<IGroupViewModel> group = _groups->get_Item(i))
                group->Destroy();
    IMemberListViewModel::OnDestroyed();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList
