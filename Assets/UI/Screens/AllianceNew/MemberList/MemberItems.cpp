/*
 * Builds the alliance member list as view models: rows for members and applicants, a group for a
 * given rank, and a group for the applications. A group subscribes to its digest, asks it for
 * data, and when its collection is queried it picks the matching records and has its factory turn
 * them into rows. Rows keep the record and the digest and read their values through cached
 * getters; a tap goes back out through the open action. Objects must be made through the static
 * New functions, which check the arguments before anything is subscribed, and those that subscribe
 * undo it in OnDestroyed.
 */
#include "UI/Screens/AllianceNew/MemberList/MemberItems.h"

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
using IAllyInfo = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::IAllyInfo;
using PlayRules = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;
using AgentRef = ::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef;
template <class T> using List = System::Collections::Generic::List<T>;

// The reference form of dynamic_cast throws std::bad_cast on a wrong type and has no null result
// to test. Callers therefore pass a digest that New has already checked.
Services::IAllianceDigest& DigestOf(const ObjectRef& digest) {
    return dynamic_cast<Services::IAllianceDigest&>(*digest);
}
// Same rule as DigestOf: the member must be present and of the right type, which
// MemberViewModel::New makes sure of.
IAllyInfo& AllyOf(const ObjectRef& ally) {
    return dynamic_cast<IAllyInfo&>(*ally);
}
// The pointer form gives null for a null or foreign object, so it serves both as the argument
// check in the New functions and as a soft lookup in RankIcon.
PlayRules* RulesOf(const ObjectRef& info) {
    return dynamic_cast<PlayRules*>(info.Get());
}

// The text identity the rows compare player ids by (null equals only null).
bool SameText(const System::String* a, const System::String* b) {
    // Two nulls count as equal, one null does not: (null, null) is true, (null, "p1") is false,
    // and two separate strings "p1" are equal by content. Callers for whom a missing id must not
    // match have to test for null first.
    if (!a || !b)
        return a == b;
    return a->View() == b->View();
}

// The id of the player this client plays, or null without a port.
ferrox::StringRef CurrentPlayerId(const ObjectRef& port) {
    auto* p = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(port.Get());
    // A missing port is a normal case, since New does not refuse one; the id is then null and no
    // row counts as the current player.
    if (!p)
        return nullptr;
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> info = p->PlayerInfo();
    return info ? info->PlayerId : ferrox::StringRef();
}

// Without rules, or when the rules return no entry for this battle rank, the result is null and
// the row has no icon.
ferrox::StringRef RankIcon(const ObjectRef& info, std::int32_t battleRank) {
    PlayRules* rules = RulesOf(info);
    if (!rules)
        return nullptr;
    auto rank = rules->GetInfluenceRankByRank(battleRank);
    return rank ? rank->icon : ferrox::StringRef();
}

ferrox::StringRef AgentIcon(const ObjectRef& info, const System::String* agentId) {
    // The static_cast below is valid because LeadingAgent returns either null or what
    // Get<AgentRef> gave it. If it ever returned another type, this function and AgentBackground
    // would both need a checked cast.
    ObjectRef agent = LeadingAgent(info.Get(), agentId);
    return agent ? static_cast<AgentRef*>(agent.Get())->icon : ferrox::StringRef();
}
ferrox::StringRef AgentBackground(const ObjectRef& info, const System::String* agentId) {
    ObjectRef agent = LeadingAgent(info.Get(), agentId);
    return agent ? static_cast<AgentRef*>(agent.Get())->backgroundImage : ferrox::StringRef();
}

// Used as the remover of both collections. Null has to be let through because MakeMember can
// produce a null row.
template <class VM> void DestroyItem(ferrox::Ref<VM> vm) {
    if (vm)
        vm->Destroy();
}
// Compares by identity, not by player id: if a new roster brings a fresh object for the same
// player, the two count as different items.
bool SameObject(ObjectRef a, ObjectRef b) {
    return a.Get() == b.Get();
}
bool SameApplication(ApplicationRef a, ApplicationRef b) {
    return a.Get() == b.Get();
}
} // namespace

// Defined outside the unnamed namespace, so code elsewhere can call it too. It returns null when
// the object is no PlayRules, the rules have no reference data or the id is null.
ObjectRef LeadingAgent(System::Object* info, const System::String* agentRefId) {
    auto* rules = dynamic_cast<PlayRules*>(info);
    // The order matters: rules is tested first because the next operand already calls through it.
    if (!rules || !rules->GetReference() || !agentRefId)
        return nullptr;
    return rules->GetReference()->Get<AgentRef>(agentRefId);
}

// The three base view models are marked abstract, while the concrete classes further down are
// marked sealed.
FERROX_DESCRIBE(IGroupViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IMemberViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IApplicantViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// --- a member row

FERROX_DESCRIBE(MemberViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // Expands the class's field list with a recording macro, so a field added to the list is
    // recorded without a change here. Methods are named one by one and have to be added by hand.
    VORN_MEMBERVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
    FERROX_METHOD(builder, HandleRosterSynced);
}

using MemberRef = ferrox::Ref<MemberViewModel>;

// The arguments are checked in the order info, allianceDigest, member, and before the object
// exists, so a throw leaves no subscription behind. The port and the open action may be null;
// CurrentPlayerId and Open handle that.
MemberRef MemberViewModel::New(ObjectRef info, ObjectRef vornOnPort, ObjectRef allianceDigest,
                               AllyInfoRef member, SortMode contributionType,
                               std::int64_t contribAmount, ferrox::Ref<System::Action<>> open) {
    if (!RulesOf(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Services::IAllianceDigest*>(allianceDigest.Get()))
        ferrox::corlib::ThrowArgumentNull("allianceDigest");
    if (!dynamic_cast<IAllyInfo*>(member.Get()))
        ferrox::corlib::ThrowArgumentNull("member");
    MemberRef vm = ferrox::New<MemberViewModel>();
    vm->_info = std::move(info);
    vm->_vornOnPort = std::move(vornOnPort);
    vm->_member = std::move(member);
    vm->_contributionType = contributionType;
    vm->_contributionAmount = contribAmount;
    vm->_allianceDigest = std::move(allianceDigest);
    vm->_open = std::move(open);
    // Goes through the field because the parameter was moved from above. Subscribing last means
    // that a sync event finds a row whose fields are all set.
    DigestOf(vm->_allianceDigest)
        .add_OnRosterSynced(System::Action<>::Create<&MemberViewModel::HandleRosterSynced>(vm));
    return vm;
}

// Defines a getter that wraps a Read function in a cached readable. For example (AllyRank, rank,
// ReadRank) becomes Readable<AllyRank> MemberViewModel::rank(), which returns Cache<AllyRank> over
// ReadRank bound to this row.
#define VORN_MEMBER_CACHED(Type_, Name_, Read_)                                                    \
    Readable<Type_> MemberViewModel::Name_() {                                                     \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&MemberViewModel::Read_>(MemberRef(this)));                \
    }
// The type in an entry must fit what its Read function returns, since it becomes the result type
// of the System::Func.
VORN_MEMBER_CACHED(ferrox::StringRef, name, ReadName)
VORN_MEMBER_CACHED(ferrox::StringRef, photo, ReadPhoto)
VORN_MEMBER_CACHED(ferrox::StringRef, photoBackground, ReadPhotoBackground)
VORN_MEMBER_CACHED(AllyRank, rank, ReadRank)
VORN_MEMBER_CACHED(std::int32_t, level, ReadLevel)
VORN_MEMBER_CACHED(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_MEMBER_CACHED(ferrox::StringRef, battleRankIcon, ReadBattleRankIcon)
VORN_MEMBER_CACHED(bool, isCurrentPlayer, ReadIsCurrentPlayer)
VORN_MEMBER_CACHED(bool, areContributionsVisible, ReadAreContributionsVisible)
VORN_MEMBER_CACHED(SortMode, contributionsType, ReadContributionsType)
VORN_MEMBER_CACHED(std::int64_t, contributions, ReadContributions)
#undef VORN_MEMBER_CACHED

ferrox::StringRef MemberViewModel::ReadName() {
    return AllyOf(_member).GetNickname();
}
ferrox::StringRef MemberViewModel::ReadPhoto() {
    // The photo and its background stay null until the digest holds a valid roster. Name, rank,
    // levels and battle rank icon have no such check and come straight from the member record.
    if (!DigestOf(_allianceDigest).HasValidRoster())
        return nullptr;
    // The raw pointer from Get() is used within the same expression; a temporary reference would
    // be gone by the next statement, so do not store the pointer in a local.
    return AgentIcon(_info, AllyOf(_member).GetTeamLeaderRefId().Get());
}
ferrox::StringRef MemberViewModel::ReadPhotoBackground() {
    if (!DigestOf(_allianceDigest).HasValidRoster())
        return nullptr;
    return AgentBackground(_info, AllyOf(_member).GetTeamLeaderRefId().Get());
}
AllyRank MemberViewModel::ReadRank() {
    return AllyOf(_member).GetRank();
}
std::int32_t MemberViewModel::ReadLevel() {
    return AllyOf(_member).GetPlayerLevel();
}
// The training level of the member's team leader, not of the player, whose own level ReadLevel
// gives.
std::int32_t MemberViewModel::ReadTrainingLevel() {
    return AllyOf(_member).GetTeamLeaderTrainingLevel();
}
ferrox::StringRef MemberViewModel::ReadBattleRankIcon() {
    return RankIcon(_info, AllyOf(_member).GetBattleRank());
}
bool MemberViewModel::ReadIsCurrentPlayer() {
    ferrox::StringRef me = CurrentPlayerId(_vornOnPort);
    // The test of me comes first because SameText treats two nulls as equal: without it, a client
    // with no known id would match a member with no id.
    return me && SameText(me.Get(), AllyOf(_member).GetPlayerId().Get());
}

void MemberViewModel::Open() {
    // The local reference keeps the action alive while it runs, even if the call ends up
    // destroying this row or replacing _open.
    if (ferrox::Ref<System::Action<>> open = _open)
        open->Invoke();
}

// The removal builds a new action from the same object and method, so it depends on actions being
// matched by target and method, not by identity. Changing the handler in New means changing it
// here as well. The null test covers an object that never got its digest.
void MemberViewModel::OnDestroyed() {
    if (_allianceDigest)
        DigestOf(_allianceDigest)
            .remove_OnRosterSynced(
                System::Action<>::Create<&MemberViewModel::HandleRosterSynced>(MemberRef(this)));
    IMemberViewModel::OnDestroyed();
}

// --- a rank's group

FERROX_DESCRIBE(RankedGroupViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_RANKEDGROUPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToggleExpanded);
    FERROX_METHOD(builder, HandleSynced);
}
// Describes the delegate type through which a group gets its rows, separate from the group class
// itself.
VORN_DESCRIBE_SHELL_DELEGATE(RankedMemberFactory)

using GroupRef = ferrox::Ref<RankedGroupViewModel>;

// Makes the group for one rank. A null digest, or one of another type, throws; a null factory is
// accepted and MakeMember then returns null rows.
GroupRef RankedGroupViewModel::New(ObjectRef digest, AllyRank rank,
                                   ferrox::Ref<RankedMemberFactory> memberFactory) {
    // This raw pointer stays valid after the move below, because the group's field then holds the
    // same object.
    auto* alliance = dynamic_cast<Services::IAllianceDigest*>(digest.Get());
    if (!alliance)
        ferrox::corlib::ThrowArgumentNull("digest");
    GroupRef vm = ferrox::New<RankedGroupViewModel>();
    // Groups start expanded. The holder must exist before ToggleExpanded can run, since that
    // function uses it without a test.
    vm->_isExpanded = BoolHolder::New(true);
    vm->_digest = std::move(digest);
    vm->_rank = rank;
    vm->_memberFactory = std::move(memberFactory);
    auto synced = System::Action<>::Create<&RankedGroupViewModel::HandleSynced>(vm);
    // Both handlers are added before the requests below, so an answer that arrives during a
    // request is not missed.
    alliance->add_OnSummarySynced(synced);
    alliance->add_OnRosterSynced(synced);
    if (!alliance->HasValidSummary())
        alliance->RequestSummary();
    // Every group asks from the roster's beginning, also when it holds one.
    alliance->RequestRoster(0);
    // Signalled once by hand after the setup, because the handlers added above saw nothing of the
    // data the digest already held.
    vm->SignalStuffThatChanged();
    return vm;
}

void RankedGroupViewModel::ToggleExpanded() {
    _isExpanded->set_value(!_isExpanded->get_value());
}

Readable<AllyRank> RankedGroupViewModel::rank() {
    return Cache<AllyRank>(
        System::Func<AllyRank>::Create<&RankedGroupViewModel::ReadRank>(GroupRef(this)));
}

// The source records of the group: the roster entries whose rank equals the group's, in roster
// order. From ranks 1, 2, 1 a group of rank 1 gets the first and third entry. The result is an
// empty list, not null, while there is no valid roster, no info or no roster list.
ferrox::Ref<List<AllyInfoRef>> RankedGroupViewModel::ReadMembers() {
    auto members = List<AllyInfoRef>::New();
    Services::IAllianceDigest& digest = DigestOf(_digest);
    if (!digest.HasValidRoster() || !digest.GetInfo())
        return members;
    auto roster = digest.GetInfo()->GetRoster();
    if (!roster)
        return members;
    // Null entries are skipped before their rank is read. The whole roster is walked for the
    // query, so a member whose rank has no group appears in none.
    for (const auto& ally : *roster)
        if (ally && ally->GetRank() == _rank)
            members->Add(AllyInfoRef(ally));
    return members;
}

ferrox::Ref<IMemberViewModel> RankedGroupViewModel::MakeMember(AllyInfoRef member) {
    return _memberFactory ? _memberFactory->Invoke(std::move(member))
                          : ferrox::Ref<IMemberViewModel>();
}

// Joins the four parts of the collection: ReadMembers supplies the records, SameObject tells
// whether two are the same, MakeMember turns a record into a row and DestroyItem disposes of one.
// The first and third are bound to this group, the other two need no object.
ferrox::Ref<MemberCollection> RankedGroupViewModel::members() {
    return CacheCollection<AllyInfoRef, ferrox::Ref<IMemberViewModel>>(
        MemberCollection::Query::Create<&RankedGroupViewModel::ReadMembers>(GroupRef(this)),
        MemberCollection::Comparer::Static(&SameObject),
        MemberCollection::Factory::Create<&RankedGroupViewModel::MakeMember>(GroupRef(this)),
        MemberCollection::Remover::Static(&DestroyItem<IMemberViewModel>));
}

// Mirrors New: one action was added to two events, so it has to come off both. The base class runs
// last, after the digest has let go of the group.
void RankedGroupViewModel::OnDestroyed() {
    if (_digest) {
        auto synced = System::Action<>::Create<&RankedGroupViewModel::HandleSynced>(GroupRef(this));
        DigestOf(_digest).remove_OnSummarySynced(synced);
        DigestOf(_digest).remove_OnRosterSynced(synced);
    }
    IGroupViewModel::OnDestroyed();
}

// --- an applicant row

FERROX_DESCRIBE(ApplicantViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_APPLICANTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
}

using ApplicantRef = ferrox::Ref<ApplicantViewModel>;

// An applicant row subscribes to nothing, so there is no OnDestroyed for it here. The port and the
// open action may be null, as with a member row.
ApplicantRef ApplicantViewModel::New(ObjectRef info, ObjectRef vornOnPort, ObjectRef allianceDigest,
                                     ApplicationRef applicant, ferrox::Ref<System::Action<>> open) {
    if (!RulesOf(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Services::IAllianceDigest*>(allianceDigest.Get()))
        ferrox::corlib::ThrowArgumentNull("allianceDigest");
    // The parameter already has its concrete type, so a null test is enough where the two above
    // need a cast.
    if (!applicant)
        ferrox::corlib::ThrowArgumentNull("applicant");
    ApplicantRef vm = ferrox::New<ApplicantViewModel>();
    vm->_info = std::move(info);
    vm->_vornOnPort = std::move(vornOnPort);
    vm->_allianceDigest = std::move(allianceDigest);
    vm->_applicant = std::move(applicant);
    vm->_open = std::move(open);
    return vm;
}

// The applicant version of the getter macro; it differs in the class it binds to, so an entry such
// as (bool, isCurrentPlayer, ReadIsCurrentPlayer) wraps this class's own function.
#define VORN_APPLICANT_CACHED(Type_, Name_, Read_)                                                 \
    Readable<Type_> ApplicantViewModel::Name_() {                                                  \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&ApplicantViewModel::Read_>(ApplicantRef(this)));          \
    }
VORN_APPLICANT_CACHED(ferrox::StringRef, name, ReadName)
VORN_APPLICANT_CACHED(ferrox::StringRef, photo, ReadPhoto)
VORN_APPLICANT_CACHED(ferrox::StringRef, photoBackground, ReadPhotoBackground)
VORN_APPLICANT_CACHED(std::int32_t, level, ReadLevel)
VORN_APPLICANT_CACHED(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_APPLICANT_CACHED(ferrox::StringRef, battleRankIcon, ReadBattleRankIcon)
VORN_APPLICANT_CACHED(bool, isCurrentPlayer, ReadIsCurrentPlayer)
#undef VORN_APPLICANT_CACHED

ferrox::StringRef ApplicantViewModel::ReadPhoto() {
    // The leader's id comes from the application, yet the picture still waits for a valid roster
    // in the digest.
    if (!DigestOf(_allianceDigest).HasValidRoster())
        return nullptr;
    return AgentIcon(_info, _applicant->teamLeaderRefId.Get());
}
ferrox::StringRef ApplicantViewModel::ReadPhotoBackground() {
    if (!DigestOf(_allianceDigest).HasValidRoster())
        return nullptr;
    return AgentBackground(_info, _applicant->teamLeaderRefId.Get());
}
ferrox::StringRef ApplicantViewModel::ReadBattleRankIcon() {
    return RankIcon(_info, _applicant->battleRank);
}
bool ApplicantViewModel::ReadIsCurrentPlayer() {
    ferrox::StringRef me = CurrentPlayerId(_vornOnPort);
    // As for a member row, an unknown own id gives false and is not compared with a missing
    // applicant id.
    return me && SameText(me.Get(), _applicant->playerId.Get());
}
void ApplicantViewModel::Open() {
    if (ferrox::Ref<System::Action<>> open = _open)
        open->Invoke();
}

// --- the applicants group

FERROX_DESCRIBE(ApplicantsGroupViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_APPLICANTSGROUPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToggleExpanded);
    FERROX_METHOD(builder, HandleChanged);
}

using ApplicantsRef = ferrox::Ref<ApplicantsGroupViewModel>;

// Needs the digest of the player's own alliance: an object that is just an IAllianceDigest fails
// the cast and throws, because the application calls belong to IPlayerAllianceDigest.
ApplicantsRef ApplicantsGroupViewModel::New(ObjectRef playerDigest,
                                            ferrox::Ref<ApplicantFactory> memberFactory) {
    auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(playerDigest.Get());
    if (!digest)
        ferrox::corlib::ThrowArgumentNull("playerDigest");
    ApplicantsRef vm = ferrox::New<ApplicantsGroupViewModel>();
    vm->_isExpanded = BoolHolder::New(true);
    vm->_playerDigest = std::move(playerDigest);
    vm->_memberFactory = std::move(memberFactory);
    auto changed = System::Action<>::Create<&ApplicantsGroupViewModel::HandleChanged>(vm);
    // Each handler goes on before the request it waits for. The summary is requested just when
    // none is valid, the applications on each creation of the group.
    digest->add_OnSummarySynced(changed);
    if (!digest->HasValidSummary())
        digest->RequestSummary();
    digest->add_OnApplicationsChanged(changed);
    digest->RequestApplications();
    vm->SignalStuffThatChanged();
    return vm;
}

void ApplicantsGroupViewModel::ToggleExpanded() {
    _isExpanded->set_value(!_isExpanded->get_value());
}

// Gives the applications in display order, or an empty list while they are not valid or absent.
ferrox::Ref<List<ApplicationRef>> ApplicantsGroupViewModel::ReadMembers() {
    auto members = List<ApplicationRef>::New();
    auto& digest = dynamic_cast<Services::IPlayerAllianceDigest&>(*_playerDigest);
    if (!digest.HasValidApplications() || !digest.GetInfo())
        return members;
    auto applications = digest.GetInfo()->GetApplications();
    if (!applications)
        return members;
    // Sorting works on a separate vector of references, so the digest's own list keeps its order.
    // Nulls are left out here because the comparison below dereferences both sides.
    std::vector<ApplicationRef> sorted;
    for (const auto& application : *applications)
        if (application)
            sorted.push_back(application);
    // Newest first; applications made at the same moment keep their order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a->createDate.Ticks() > b->createDate.Ticks();
    });
    // Moving empties the entries of sorted, which is not read again afterwards.
    for (auto& application : sorted)
        members->Add(std::move(application));
    return members;
}

ferrox::Ref<IApplicantViewModel> ApplicantsGroupViewModel::MakeMember(ApplicationRef application) {
    if (!_memberFactory)
        return nullptr;
    ObjectRef made = _memberFactory->Invoke(std::move(application));
    // A product of another type turns into a null row. The local made still holds the object while
    // the new reference is built from the raw pointer, so it cannot be released in between.
    return ferrox::Ref<IApplicantViewModel>(dynamic_cast<IApplicantViewModel*>(made.Get()));
}

// Same four parts as in a ranked group, with ApplicationRef as the record; the order of the rows
// comes from ReadMembers.
ferrox::Ref<ApplicantCollection> ApplicantsGroupViewModel::members() {
    return CacheCollection<ApplicationRef, ferrox::Ref<IApplicantViewModel>>(
        ApplicantCollection::Query::Create<&ApplicantsGroupViewModel::ReadMembers>(
            ApplicantsRef(this)),
        ApplicantCollection::Comparer::Static(&SameApplication),
        ApplicantCollection::Factory::Create<&ApplicantsGroupViewModel::MakeMember>(
            ApplicantsRef(this)),
        ApplicantCollection::Remover::Static(&DestroyItem<IApplicantViewModel>));
}

void ApplicantsGroupViewModel::OnDestroyed() {
    // The pointer cast covers a group whose digest was never set: it yields null and the removals
    // are skipped.
    if (auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(_playerDigest.Get())) {
        auto changed =
            System::Action<>::Create<&ApplicantsGroupViewModel::HandleChanged>(ApplicantsRef(this));
        digest->remove_OnSummarySynced(changed);
        digest->remove_OnApplicationsChanged(changed);
    }
    IGroupViewModel::OnDestroyed();
}

// Bases are registered ahead of the classes derived from them, as IGroupViewModel before both
// groups; keep that order when adding a class.
void RegisterMemberItemClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IGroupViewModel>(image, kMemberListNamespace);
    ferrox::RegisterClass<IMemberViewModel>(image, kMemberListNamespace);
    ferrox::RegisterClass<MemberViewModel>(image, kMemberListNamespace);
    // Registered under an explicit nested name, so the runtime name differs from the C++ name
    // RankedMemberFactory; a lookup by name has to use the nested form.
    ferrox::RegisterClass<RankedMemberFactory>(image, kMemberListNamespace,
                                               "RankedGroupViewModel/MemberFactory");
    ferrox::RegisterClass<RankedGroupViewModel>(image, kMemberListNamespace);
    ferrox::RegisterClass<IApplicantViewModel>(image, kMemberListNamespace);
    ferrox::RegisterClass<ApplicantViewModel>(image, kMemberListNamespace);
    ferrox::RegisterClass<ApplicantsGroupViewModel>(image, kMemberListNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList
