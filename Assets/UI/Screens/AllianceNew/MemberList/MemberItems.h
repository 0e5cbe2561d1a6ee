// The items of the member list: a collapsible group of one rank's members, the applicants group
// of a player who may manage applications, one member row (in a group or in the contribution
// list) and one applicant row. Rows read their member or application and the reference data;
// groups follow their digest's roster, summary and applications.
#pragma once

#include "Game/Model/Mail/MailServices.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Screens/AllianceNew/AllianceScreenSupport.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {

// Every accessor in the interfaces below that returns a single value returns this alias, so a
// caller gets something to read through rather than a bare copy of the value.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using AllyInfoRef = ferrox::Ref<System::Object>; // an IAllyInfo object
using ApplicationRef = ferrox::Ref<ApplicationState>;
using BoolHolder = UIIoC::Common::ViewModels::ValueHolder<bool>;

// A collapsible group of the member list.
class IGroupViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGroupViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGroupViewModel() = default;
    // Gives the expanded flag as a readable, so callers can read it but change it only through
    // ToggleExpanded.
    virtual Readable<bool> isExpanded() = 0;
    virtual void ToggleExpanded() = 0;
};

// The row as its callers see it. RankedMemberFactory and MakeMember return this type rather than
// MemberViewModel, so a group depends on the accessors and not on how a row is built. Whether a
// row belongs to a rank group or to the contribution list shows only in the three contribution
// accessors.
class IMemberViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMemberViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMemberViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> photo() = 0;
    virtual Readable<ferrox::StringRef> photoBackground() = 0;
    virtual Readable<AllyRank> rank() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<ferrox::StringRef> battleRankIcon() = 0;
    virtual Readable<bool> isCurrentPlayer() = 0;
    // Tells whether the two accessors after it carry anything to show. Check it before reading the
    // amount, because an amount of 0 does not by itself mean that the row has no contribution.
    virtual Readable<bool> areContributionsVisible() = 0;
    virtual Readable<SortMode> contributionsType() = 0;
    virtual Readable<std::int64_t> contributions() = 0;
    virtual void Open() = 0;
};

using MemberCollection =
    UIIoC::Common::ViewModels::DelegateCollection<AllyInfoRef, ferrox::Ref<IMemberViewModel>>;

// `_info` is the play rules, `_vornOnPort` an IVornOnPort, `_member` an IAllyInfo,
// `_allianceDigest` an IAllianceDigest.
#define VORN_MEMBERVIEWMODEL_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _member, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::SortMode, _contributionType,         \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int64_t, _contributionAmount, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<System::Object>, _allianceDigest, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _open, ferrox::kFieldPrivate)

// One implementation serves both kinds of row. The caller picks the kind through the sort mode and
// amount given to New: SortMode::None with 0 makes a plain group row, and any other mode makes a
// row that shows its contribution.
class MemberViewModel final : public IMemberViewModel {
    FERROX_CLASS(MemberViewModel, IMemberViewModel)
public:
    // Expands the field list above into the member declarations. A new field goes into the macro,
    // so that each expansion of the list picks it up; one declared straight in the class would be
    // missing from the list.
    VORN_MEMBERVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MemberViewModel() = default;
    // ArgumentNullException without the rules, the digest or the member.
    static ferrox::Ref<MemberViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> vornOnPort,
        ferrox::Ref<System::Object> allianceDigest, AllyInfoRef member, SortMode contributionType,
        std::int64_t contribAmount, ferrox::Ref<System::Action<>> open);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> photo() override;
    Readable<ferrox::StringRef> photoBackground() override;
    Readable<AllyRank> rank() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<ferrox::StringRef> battleRankIcon() override;
    Readable<bool> isCurrentPlayer() override;
    Readable<bool> areContributionsVisible() override;
    Readable<SortMode> contributionsType() override;
    Readable<std::int64_t> contributions() override;
    void Open() override;

    // The Read methods return plain values of the same types that the Readable accessors above
    // expose, one Read method to each accessor. When a property changes its type, both halves have
    // to change together.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadPhoto();
    ferrox::StringRef ReadPhotoBackground();
    AllyRank ReadRank();
    std::int32_t ReadLevel();
    std::int32_t ReadTrainingLevel();
    ferrox::StringRef ReadBattleRankIcon();
    bool ReadIsCurrentPlayer();
    // Visibility depends on the mode alone and never on the amount. A row made with SortMode::None
    // and 0 gives false, while a row made with another mode and 0 gives true and shows a zero.
    bool ReadAreContributionsVisible() { return _contributionType != SortMode::None; }
    SortMode ReadContributionsType() { return _contributionType; }
    // Returns the stored amount whatever the mode is, so a plain group row yields the 0 it was
    // made with.
    std::int64_t ReadContributions() { return _contributionAmount; }
    // Does not look at what the sync changed; it only signals, and leaves finding the differences
    // to the base class.
    void HandleRosterSynced() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// RankedGroupViewModel.MemberFactory: (member) → its row.
VORN_SHELL_DELEGATE(RankedMemberFactory, ferrox::Ref<IMemberViewModel>, AllyInfoRef)

#define VORN_RANKEDGROUPVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllyRank, _rank, ferrox::kFieldPrivate)          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::RankedMemberFactory>,    \
      _memberFactory, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::BoolHolder>,             \
      _isExpanded, ferrox::kFieldPrivate)

// The members of one rank, in roster order; starts expanded.
class RankedGroupViewModel final : public IGroupViewModel {
    // The group holds no rows of its own in its fields. It keeps the digest, the rank and a row
    // factory; ReadMembers supplies the members and MakeMember turns one member into its row,
    // which matches the two type arguments of MemberCollection.
    FERROX_CLASS(RankedGroupViewModel, IGroupViewModel)
public:
    // The nested name of its row factory.
    using MemberFactory = RankedMemberFactory;
    VORN_RANKEDGROUPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RankedGroupViewModel() = default;
    // Asks for the summary when it is missing and for the roster every time.
    static ferrox::Ref<RankedGroupViewModel> New(ferrox::Ref<System::Object> digest, AllyRank rank,
                                                 ferrox::Ref<RankedMemberFactory> memberFactory);
    // Hands out the holder itself, not a copy of its value, so a reader obtained earlier and the
    // group keep sharing one flag.
    Readable<bool> isExpanded() override { return _isExpanded; }
    void ToggleExpanded() override;
    Readable<AllyRank> rank();
    ferrox::Ref<MemberCollection> members();

    AllyRank ReadRank() { return _rank; }
    // The list holds plain object references, since AllyInfoRef is only an alias of
    // ferrox::Ref<System::Object>. The compiler therefore cannot check that an element is an
    // IAllyInfo.
    ferrox::Ref<System::Collections::Generic::List<AllyInfoRef>> ReadMembers();
    ferrox::Ref<IMemberViewModel> MakeMember(AllyInfoRef member);
    // One handler without arguments, so it cannot tell which sync called it; it signals in the
    // same way each time.
    void HandleSynced() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// The applicant's counterpart of IMemberViewModel. It has no rank and no contribution accessors,
// and it is a separate base rather than a shared one, so an accessor wanted on both kinds of row
// must be added to both interfaces.
class IApplicantViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IApplicantViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IApplicantViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> photo() = 0;
    virtual Readable<ferrox::StringRef> photoBackground() = 0;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<ferrox::StringRef> battleRankIcon() = 0;
    virtual Readable<bool> isCurrentPlayer() = 0;
    virtual void Open() = 0;
};

// Unlike `_member` in the member row, `_applicant` has its concrete type, which lets the inline
// readers below take its fields directly without a cast. The application type is spelled from the
// global scope, so the list names the same type in whatever namespace it is expanded.
#define VORN_APPLICANTVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _allianceDigest, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::ApplicationState>, _applicant,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _open, ferrox::kFieldPrivate)

class ApplicantViewModel final : public IApplicantViewModel {
    FERROX_CLASS(ApplicantViewModel, IApplicantViewModel)
public:
    VORN_APPLICANTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ApplicantViewModel() = default;
    // ArgumentNullException without the rules, the digest or the application.
    static ferrox::Ref<ApplicantViewModel> New(ferrox::Ref<System::Object> info,
                                               ferrox::Ref<System::Object> vornOnPort,
                                               ferrox::Ref<System::Object> allianceDigest,
                                               ApplicationRef applicant,
                                               ferrox::Ref<System::Action<>> open);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> photo() override;
    Readable<ferrox::StringRef> photoBackground() override;
    Readable<std::int32_t> level() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<ferrox::StringRef> battleRankIcon() override;
    Readable<bool> isCurrentPlayer() override;
    void Open() override;

    // Dereferences the application without a check. This rests on New refusing a null application,
    // so an object must be made through New and not through the bare default constructor.
    ferrox::StringRef ReadName() { return _applicant->nickname; }
    ferrox::StringRef ReadPhoto();
    ferrox::StringRef ReadPhotoBackground();
    // Read straight from the application at each call, so the row keeps no copy of the level that
    // could grow stale.
    std::int32_t ReadLevel() { return _applicant->playerLevel; }
    std::int32_t ReadTrainingLevel() { return _applicant->teamLeaderTrainingLevel; }
    ferrox::StringRef ReadBattleRankIcon();
    bool ReadIsCurrentPlayer();
};

using ApplicantCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ApplicationRef, ferrox::Ref<IApplicantViewModel>>;

// `_memberFactory` is an ApplicantFactory here, not the RankedMemberFactory of the rank group. The
// registration binds it to a function that returns a plain object, so MakeMember has to convert
// the result to IApplicantViewModel.
#define VORN_APPLICANTSGROUPVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::ApplicantFactory>,       \
      _memberFactory, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::BoolHolder>,             \
      _isExpanded, ferrox::kFieldPrivate)

// The pending applications to the player's alliance, newest first; starts expanded.
class ApplicantsGroupViewModel final : public IGroupViewModel {
    // Works like RankedGroupViewModel but has no rank: the digest and the row factory are enough
    // to fill it. Its source items are ApplicationState references, so ReadMembers and MakeMember
    // are typed where the rank group handles plain objects.
    FERROX_CLASS(ApplicantsGroupViewModel, IGroupViewModel)
public:
    VORN_APPLICANTSGROUPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ApplicantsGroupViewModel() = default;
    // playerDigest: an IPlayerAllianceDigest (ArgumentNullException otherwise). Asks for the
    // summary when it is missing and for the applications every time.
    static ferrox::Ref<ApplicantsGroupViewModel> New(ferrox::Ref<System::Object> playerDigest,
                                                     ferrox::Ref<ApplicantFactory> memberFactory);
    // Shares the holder with the reader, as the rank group does, so each group keeps its own flag
    // and folding one leaves the others as they are.
    Readable<bool> isExpanded() override { return _isExpanded; }
    void ToggleExpanded() override;
    ferrox::Ref<ApplicantCollection> members();

    ferrox::Ref<System::Collections::Generic::List<ApplicationRef>> ReadMembers();
    ferrox::Ref<IApplicantViewModel> MakeMember(ApplicationRef application);
    // Signals without saying what changed, so a change that leaves the list as it was still raises
    // the signal.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// The agent named by `agentRefId` in the play rules' reference, or null (unknown id, no rules).
ferrox::Ref<System::Object> LeadingAgent(System::Object* info, const System::String* agentRefId);

// RegisterMemberListClasses calls this first, ahead of the view classes and the list's own
// classes.
void RegisterMemberItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList
