// The member list's views: the screen (header, the groups table and the virtual contribution
// list), a rank's group and the applicants group (each reports its height after a change so the
// table lays itself out again), a member row and an applicant row.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListScreen.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {

// Layout of a group (pixels): header, one row, the space after the group.
inline constexpr std::int32_t kGroupHeaderSize = 108;
// Charged once per row, so the rows' share grows with the count: three rows one under another take
// 3 * 260 = 780 pixels, with the header and the space after still to be added.
inline constexpr std::int32_t kGroupItemSize = 260;
// Counted once per group and not once per row. A header, two rows and this space add up to 108 + 2
// * 260 + 16 = 644 pixels.
inline constexpr std::int32_t kGroupSpaceAfter = 16;
// The height of a group of `count` rows, expanded or not.
std::int32_t GroupHeight(bool expanded, std::int32_t count);
// The rank's name in capitals ("OFFICER").
std::string RankTitle(AllyRank rank);

// Each entry gives a type, a name and an access flag, and the macro passed as F decides what
// becomes of them, so one list can serve several expansions. Every line but the last needs its
// closing backslash, and a // comment between the lines would swallow the rest of the list. The
// names that start with :: resolve the same from whatever namespace the list is expanded in.
#define VORN_MEMBERVIEW_FIELDS(F)                                                                  \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Photo, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, PhotoBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, RankLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, LevelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, BattleRankIcon, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, ContributionsGroup, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UILabel>, ContributionsCaption, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, ContributionsLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, TrainingLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<OndraEngine::GameObject>, Background, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, PlayerBackground, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backgroundIconFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// A row for one member, bound to an IMemberViewModel. RankedGroupView takes a maker of these rows,
// and so does MemberListView for its own member list, so a change here shows in both places.
class MemberView final : public UIIoC::Common::Views::FerroxBehaviourView<IMemberViewModel> {
    // Repeats the class name and the base from the class head; when either changes, change both
    // together.
    FERROX_CLASS(MemberView, UIIoC::Common::Views::FerroxBehaviourView<IMemberViewModel>)
public:
    // Expands the list above into the members of this class, so a field is added, renamed or
    // removed in the list and not here.
    VORN_MEMBERVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MemberView() = default;
    // The constructor takes nothing, so the two binding factories and the colour mapper reach the
    // row by this call. It has to come before any code that uses them. Each parameter has a field
    // of the same type in the list above.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgroundIconFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    // "IDS_POINTS:", "IDS_FUNDS:", "IDS_XP:" (localized) or the empty text.
    static std::string GetContributionName(SortMode mode);

protected:
    // Overrides the base view's virtual. It is protected here, so outside code cannot call it
    // through a MemberView.
    void Wire() override;
};

// Close to the member row's list, but without the rank label and the three contribution fields, so
// code that fills those has no counterpart for an applicant.
#define VORN_APPLICANTVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Photo, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, PhotoBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, LevelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, BattleRankIcon, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, TrainingLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<OndraEngine::GameObject>, Background, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, PlayerBackground, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backgroundIconFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// Shares no class of its own with MemberView: the two derive from different instantiations of
// FerroxBehaviourView, one per view model. A change to the portrait, level or background handling
// that should apply to both rows has to be made in each.
class ApplicantView final : public UIIoC::Common::Views::FerroxBehaviourView<IApplicantViewModel> {
    FERROX_CLASS(ApplicantView, UIIoC::Common::Views::FerroxBehaviourView<IApplicantViewModel>)
public:
    VORN_APPLICANTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ApplicantView() = default;
    // Takes the same three helpers in the same order as MemberView::Setup, and likewise has to
    // come before any code that uses them.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgroundIconFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);

protected:
    void Wire() override;
};

// (group view, scroll to it) after a group's contents or expansion changed.
using GroupSizeChanged = System::Action<ferrox::Ref<System::Object>, bool>;
using MemberViewMaker = System::Func<ferrox::Ref<MemberView>>;
using ApplicantViewMaker = System::Func<ferrox::Ref<ApplicantView>>;

// The preprocessor splits macro arguments at commas that are not inside parentheses, and angle
// brackets do not protect them. Action<Ref<Object>, bool> written out here would count as two
// arguments, which is why the alias GroupSizeChanged stands in its place. Any new field whose type
// contains a comma needs an alias too.
#define VORN_RANKEDGROUPVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UILabel>, TitleLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIWidgetTable>, Grid, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIWidget>, BoundsWidget, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, ArrowSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ExpandButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::MemberViewMaker>,        \
      _applicantFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::GroupSizeChanged>,       \
      OnSizeChanged, ferrox::kFieldPrivate)

// One rank's group. It makes its member rows through the maker given to Setup and tells its
// listeners of a change through OnSizeChanged, so it needs no reference to the screen that holds
// it.
class RankedGroupView final
    : public UIIoC::Common::Views::FerroxBehaviourView<RankedGroupViewModel> {
    FERROX_CLASS(RankedGroupView, UIIoC::Common::Views::FerroxBehaviourView<RankedGroupViewModel>)
public:
    VORN_RANKEDGROUPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RankedGroupView();
    // The maker of the member rows.
    void Setup(ferrox::Ref<MemberViewMaker> rowFactory) {
        // Despite its name the field holds the maker of member rows, as its type MemberViewMaker
        // says. A second Setup replaces the maker, and rows made earlier stay as they are.
        _applicantFactory = std::move(rowFactory);
    }
    // A handler receives the group as a System::Object and not as a RankedGroupView, which lets
    // one delegate type serve both group classes.
    void add_OnSizeChanged(ferrox::Ref<GroupSizeChanged> handler);
    // Pass the same handler that was given to add_OnSizeChanged.
    void remove_OnSizeChanged(ferrox::Ref<GroupSizeChanged> handler);
    // The flag has the meaning of the second argument of GroupSizeChanged: true asks for this
    // group to be brought into sight, false asks for the new layout alone.
    void OnContentsChanged(bool scrollToView);
    void SetExpanded(bool expanded);
    // The maker takes no arguments, so `item` cannot reach the new row through it; giving the row
    // its view model is a separate step after the row is made.
    ferrox::Ref<MemberView> CreateItem(ferrox::Ref<IMemberViewModel> item);
    void PlaceItem(ferrox::Ref<MemberView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<MemberView> view, std::int32_t index);
    // The form without arguments, for callers that have no flag to give. It passes false, so a
    // change reported this way does not ask the list to scroll.
    void ContentsChanged() { OnContentsChanged(false); }
    void Start();
    void ShowRank(AllyRank rank);
    void ShowExpanded(bool expanded);

protected:
    void Wire() override;
};

// Has no title label, unlike the ranked group's list, which goes with this group having no
// ShowRank.
#define VORN_APPLICANTSGROUPVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UIWidgetTable>, Grid, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIWidget>, BoundsWidget, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, ArrowSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, ExpandButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::ApplicantViewMaker>,     \
      _applicantFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::GroupSizeChanged>,       \
      OnSizeChanged, ferrox::kFieldPrivate)

// Mirrors RankedGroupView with applicant rows in place of member rows. The two share no code
// through a common base, so a change to expanding, placing or reporting usually belongs in both.
class ApplicantsGroupView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ApplicantsGroupViewModel> {
    FERROX_CLASS(ApplicantsGroupView,
                 UIIoC::Common::Views::FerroxBehaviourView<ApplicantsGroupViewModel>)
public:
    VORN_APPLICANTSGROUPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ApplicantsGroupView();
    void Setup(ferrox::Ref<ApplicantViewMaker> cardFactory) {
        // Takes over the caller's reference by move; the parameter is by value, so the caller's
        // own copy is untouched unless it was moved in.
        _applicantFactory = std::move(cardFactory);
    }
    void add_OnSizeChanged(ferrox::Ref<GroupSizeChanged> handler);
    void remove_OnSizeChanged(ferrox::Ref<GroupSizeChanged> handler);
    // Same contract as in RankedGroupView: the flag says whether the group should also be brought
    // into sight.
    void OnContentsChanged(bool scrollToView);
    void SetExpanded(bool expanded);
    ferrox::Ref<ApplicantView> CreateItem(ferrox::Ref<IApplicantViewModel> item);
    void PlaceItem(ferrox::Ref<ApplicantView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<ApplicantView> view, std::int32_t index);
    // Passes false, so new or removed applicants reported this way do not move the list under the
    // player.
    void ContentsChanged() { OnContentsChanged(false); }
    void Start();
    void ShowExpanded(bool expanded);

protected:
    void Wire() override;
};

using ApplicantsGroupViewMaker = System::Func<ferrox::Ref<ApplicantsGroupView>>;
using RankedGroupViewMaker = System::Func<ferrox::Ref<RankedGroupView>>;

// Groups and members each have their own scroll view and layout: GroupsScroll with GroupsTable,
// MembersScroll with MembersLayout. The last three fields are state kept between calls: whether
// every group is collapsed, how long the pending scroll still waits, and which group it is for.
#define VORN_MEMBERLISTVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<UILabel>, AllianceNameLevelLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UILabel>, MembersCountLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, Banner, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UIToggle>, IncludeDonationsToggle, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIButton>, SortButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, SortedByLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, RankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UICustomScrollView>, GroupsScroll, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UIWidgetTable>, GroupsTable, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UICustomScrollView>, MembersScroll, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIVirtualGridScroll>, MembersVisibilityProvider, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIVirtualGrid>, MembersLayout, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, ApplicationPolicyLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UISprite>, ApplicationPolicySprite, ferrox::kFieldPublic)                        \
    F(OndraEngine::Color, FreeForJoinColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, ByApplicationColor, ferrox::kFieldPublic)                                \
    F(OndraEngine::Color, ByInviteColor, ferrox::kFieldPublic)                                     \
    F(OndraEngine::Color, PrivateColor, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::ApplicantsGroupViewMaker>,       \
      _applicantsGroupFactory, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::RankedGroupViewMaker>,   \
      _rankedGroupFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList::MemberViewMaker>,        \
      _memberFactory, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(bool, _allCollapsed, ferrox::kFieldPrivate)                                                  \
    F(std::int32_t, _viewToScrollDelay, ferrox::kFieldPrivate)                                     \
    F(ferrox::Ref<OndraEngine::Component>, _viewToScroll, ferrox::kFieldPrivate)

// The screen itself. A group reports a change of size through its event, the matching handler here
// has the table laid out again, and a wanted scroll is held in _viewToScroll and
// _viewToScrollDelay instead of being passed along as an argument.
class MemberListView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMemberListViewModel> {
    FERROX_CLASS(MemberListView, UIIoC::Common::Views::FerroxBehaviourView<IMemberListViewModel>)
public:
    VORN_MEMBERLISTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MemberListView();
    // `memberFactory` makes rows for the screen's own member list; the rows inside a ranked group
    // come from the maker that group received in its own Setup.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
               ferrox::Ref<ApplicantsGroupViewMaker> applicantsGroupFactory,
               ferrox::Ref<RankedGroupViewMaker> rankedGroupFactory,
               ferrox::Ref<MemberViewMaker> memberFactory);

    // Typed as Component because the groups come in two view classes, ApplicantsGroupView and
    // RankedGroupView, that have different view model bases. PlaceGroup and RemoveGroup take the
    // same type, so one table can hold both kinds.
    ferrox::Ref<OndraEngine::Component> CreateGroup(ferrox::Ref<IGroupViewModel> item);
    void PlaceGroup(ferrox::Ref<OndraEngine::Component> view, std::int32_t index);
    void RemoveGroup(ferrox::Ref<OndraEngine::Component> view, std::int32_t index);
    // Takes no view model, unlike CreateItem in the groups, so the row returned is not yet tied to
    // a member by anything the caller passed.
    ferrox::Ref<MemberView> CreateMember();
    void RemoveMember(ferrox::Ref<MemberView> view);
    // A group's new height: the table laid out again, the group marked to be brought into sight
    // when asked, and whether every group is collapsed.
    void HandleRankedGroupSizeChanged(ferrox::Ref<System::Object> view, bool scrollToView);
    // Matches GroupSizeChanged, as the ranked handler does. The view arrives as a System::Object
    // while _viewToScroll holds a Component, so it has to be cast before it can be stored there.
    void HandleApplicantsSizeChanged(ferrox::Ref<System::Object> view, bool scrollToView);
    // Sets the delay and does not add to it: with 1 left, another call puts it back to 2, not to
    // 3. It neither scrolls nor chooses a target, so _viewToScroll has to be set separately.
    void UpdateScrollPosition() { _viewToScrollDelay = 2; }
    void Update();
    void Start();
    void RepositionGroups();
    void RepositionMembers();
    // SortModeToString and MemberView::GetContributionName also take a SortMode, so a new mode has
    // to be considered in all three.
    void ShowMode(SortMode mode);

    static std::string SortModeToString(SortMode mode);
    static std::string PolicyToText(RecruitmentPolicy policy);
    // Not static, unlike PolicyToText, because the policy colours are fields of the view and can
    // differ between instances. A new policy needs a text there and a colour here.
    OndraEngine::Color PolicyToColor(RecruitmentPolicy policy);

protected:
    void Wire() override;

private:
    // Has the parameters of the two public handlers, so either can pass its arguments straight on.
    // Order matters around a resize: opening a group of two rows pushes the groups under it down
    // by 2 * 260 = 520 pixels, and a position read by GroupTop before the table is laid out again
    // is still the old one.
    void OnGroupResized(ferrox::Ref<System::Object> view, bool scrollToView);
    // The groups' scroll view reads its content's extent from its coordinates: from the top of
    // the highest group's bounds to the bottom of the lowest's, in its own space.
    void MeasureGroups();
    // Springs the groups' content so that `y` (in the scroll view's space) lies at the window's
    // top, kept within the content.
    void ScrollGroupsToY(float y);
    // The top of a group view in the groups' scroll view's space.
    float GroupTop(OndraEngine::Component& group);
};

// Takes the image by non-const reference, so it works on the caller's own image. Call it before
// anything looks these view classes up there.
void RegisterMemberListViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList
