/*
 * Fills the alliance member screen from its view models: a header, a list of collapsible groups,
 * and a virtual flat list of member rows, with the sort mode deciding which list is live. Each
 * view attaches its bindings in Wire, so Setup has to hand over the factories before that. When a
 * group's rows or expanded state change, it resizes its bounds widget and raises OnSizeChanged.
 * MemberListView answers by repositioning the table, measuring the scroll range and remembering
 * the group to scroll to. Update then does the actual scrolling once its small frame countdown has
 * run out.
 */
#include "UI/Screens/AllianceNew/MemberList/MemberListViews.h"

#include "Game/Rules/AllianceRules/AllianceTerms.h"
#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/NGUIExtensions.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
namespace Bindings = UIIoC::Common::Views::Bindings;
using Bindings::ReadableBinding;
using Bindings::UIButtonBinding;
using Flip = UIBasicSpriteFlip;

// A null managed string becomes an empty one, so callers can concatenate the result without a
// check of their own.
std::string Utf8(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string();
}
// The lambda takes unsigned char because std::toupper is undefined for negative values, which
// bytes above 127 would be where char is signed. Work goes byte by byte: in the default C locale
// ASCII letters change, and the bytes of multi-byte UTF-8 characters pass through as they are.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
// Formats a row index as an object name. With "%03d" index 7 gives "007" and 12 gives "012", so
// names sort as text in index order up to 999. Sixteen bytes hold the longest 32-bit value, sign
// and terminator included.
std::string Digits(const char* format, std::int32_t index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, format, static_cast<int>(index));
    return digits;
}
// A label that is not assigned is skipped, so the binding handlers can write to it without
// checking first.
void SetText(const ferrox::Ref<UILabel>& label, const std::string& text) {
    if (label)
        label->set_text(ferrox::NewString(text));
}
void Activate(const ferrox::Ref<OndraEngine::GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}
// Under `parent` at rest: same layer, no offset, no turn, scale one.
void PutUnder(OndraEngine::Component* child, OndraEngine::Component* parent) {
    if (!child || !parent)
        return;
    ferrox::Ref<OndraEngine::Transform> place = child->get_transform();
    // The parent must be set before the local position, rotation and scale below, since those are
    // relative to the parent.
    place->SetParent(parent->get_transform().Get(), false);
    // Sets the layer of the child's own object; the objects beneath it are not visited here.
    child->get_gameObject()->set_layer(parent->get_gameObject()->get_layer());
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
}
// Deactivates, detaches and destroys a row or group.
void Dispose(OndraEngine::Component* view) {
    // Makes a second call on an already destroyed view do nothing, so removers can call this
    // without tracking what is gone.
    if (!view || !OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(view)))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    go->SetActive(false);
    // Detaching takes the view out of its parent's children before the destroy call, so code that
    // walks those children, as MeasureGroups does, no longer meets it.
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}
// Builds label markup: the caption stands in colour fdc900, [-] ends that colour, and the number
// follows in the label's own. Level 12 gives "[fdc900]", the IDS_LVL text, then ":[-] 12".
std::string LevelText(std::int32_t level) {
    return "[fdc900]" + Utf8(Strings::GetString("IDS_LVL").Get()) + ":[-] " + std::to_string(level);
}
template <class View, class T>
void BindValue(View& view, Readable<T> value, void (*show)(View*, T)) {
    // The handler is a plain function pointer that receives the view as an argument, so the
    // lambdas passed in must not capture anything. Callers spell out View and T because neither
    // can be deduced from a lambda.
    view.AddBinding(ReadableBinding<T>::New(System::Action<T>::Bind(ferrox::Ref<View>(&view), show),
                                            std::move(value)));
}
template <class View>
void BindPortraits(View& view, const ObjectRef& photo, const ObjectRef& background) {
    // Factories and widgets are looked at once, when the row is wired. If either is absent then,
    // or the factory returns null, the row simply gets no binding for that picture.
    if (view._iconBindingFactory && view.Photo)
        if (ObjectRef b =
                view._iconBindingFactory->Invoke(photo, view.Photo, ferrox::NewString("head")))
            view.AddBinding(std::move(b));
    if (view._backgroundIconFactory && view.PhotoBackground)
        if (ObjectRef b = view._backgroundIconFactory->Invoke(background, view.PhotoBackground,
                                                              ferrox::NewString("head")))
            view.AddBinding(std::move(b));
}
} // namespace

// A collapsed group takes the header plus the space after it, whatever its count. An expanded one
// adds one item size per row, so 3 rows make frame + 3 * kGroupItemSize, and an expanded group
// with no rows is as high as a collapsed one.
std::int32_t GroupHeight(bool expanded, std::int32_t count) {
    const std::int32_t frame = kGroupHeaderSize + kGroupSpaceAfter;
    return expanded ? frame + kGroupItemSize * count : frame;
}

std::string RankTitle(AllyRank rank) {
    return Upper(::Vorn::Tarnwick::Game::Model::Alliances::Terms::RankName(rank));
}

// --- member row

FERROX_DESCRIBE(MemberView) {
    builder.AddFlags(ferrox::kClassSealed);
    // The field list macro applies FERROX_RECORD_FIELD to its entries, so the list and not this
    // body decides which fields are recorded.
    VORN_MEMBERVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
}

void MemberView::Setup(
    ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
    ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgroundIconFactory,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    // Has to run before Wire: BindPortraits checks the first two factories at that moment and
    // leaves the pictures unbound if they are null.
    _iconBindingFactory = std::move(iconBindingFactory);
    _backgroundIconFactory = std::move(backgroundIconFactory);
    _rarityToColor = std::move(rarityToColor);
}

// Alliance wars and villains are both counted in points, so they share a caption. A mode with no
// contribution of its own, such as None, gives an empty caption instead of throwing as
// MemberListView::SortModeToString does for an unknown mode. The handler in Wire calls it without
// an object, so it has to stay static.
std::string MemberView::GetContributionName(SortMode mode) {
    switch (mode) {
    case SortMode::AllianceWars:
    case SortMode::Villains:
        return Utf8(Strings::GetString("IDS_POINTS").Get()) + ":";
    case SortMode::AllianceFunds:
        return Utf8(Strings::GetString("IDS_FUNDS").Get()) + ":";
    case SortMode::AllianceXp:
        return Utf8(Strings::GetString("IDS_XP").Get()) + ":";
    default:
        return {};
    }
}

void MemberView::Wire() {
    // Needs a view model to be set already, as vm is dereferenced right away. The handlers reach
    // widgets through the view pointer they are given and check them on each call, so a row may
    // lack some of them.
    const ferrox::Ref<IMemberViewModel> vm = get_viewModel();
    BindValue<MemberView, ferrox::StringRef>(
        *this, vm->name(), [](MemberView* v, ferrox::StringRef s) {
            // The nickname is another player's text: shown as typed.
            SetText(v->NameLabel, Upper(Utf8(Literal(s.Get()).Get())));
        });
    // The photo objects are passed on as they are; following their value is left to the bindings
    // the two factories create.
    BindPortraits(*this, vm->photo().Object(), vm->photoBackground().Object());
    BindValue<MemberView, std::int32_t>(*this, vm->level(), [](MemberView* v, std::int32_t level) {
        SetText(v->LevelLabel, LevelText(level));
    });
    BindValue<MemberView, AllyRank>(*this, vm->rank(), [](MemberView* v, AllyRank rank) {
        SetText(v->RankLabel, RankTitle(rank));
    });
    BindValue<MemberView, ferrox::StringRef>(*this, vm->battleRankIcon(),
                                             [](MemberView* v, ferrox::StringRef icon) {
                                                 if (v->BattleRankIcon)
                                                     v->BattleRankIcon->set_spriteName(icon);
                                             });
    BindValue<MemberView, std::int32_t>(*this, vm->trainingLevel(),
                                        [](MemberView* v, std::int32_t level) {
                                            SetText(v->TrainingLevelLabel, std::to_string(level));
                                        });
    BindValue<MemberView, bool>(*this, vm->areContributionsVisible(), [](MemberView* v, bool on) {
        Activate(v->ContributionsGroup, on);
    });
    BindValue<MemberView, std::int64_t>(*this, vm->contributions(),
                                        [](MemberView* v, std::int64_t amount) {
                                            SetText(v->ContributionsLabel, std::to_string(amount));
                                        });
    BindValue<MemberView, SortMode>(*this, vm->contributionsType(), [](MemberView* v, SortMode m) {
        SetText(v->ContributionsCaption, GetContributionName(m));
    });
    if (OpenButton)
        AddBinding(UIButtonBinding::Create(OpenButton,
                                           System::Action<>::Create<&IMemberViewModel::Open>(vm)));
    BindValue<MemberView, bool>(*this, vm->isCurrentPlayer(), [](MemberView* v, bool me) {
        // The two backgrounds take opposite states, so exactly one is active for a given value
        // when both are assigned.
        Activate(v->Background, !me);
        Activate(v->PlayerBackground, me);
    });
}

// --- applicant row

FERROX_DESCRIBE(ApplicantView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_APPLICANTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
}

void ApplicantView::Setup(
    ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
    ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgroundIconFactory,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    // As with MemberView, the icon factories must be in place before Wire runs, or the portraits
    // stay unbound.
    _iconBindingFactory = std::move(iconBindingFactory);
    _backgroundIconFactory = std::move(backgroundIconFactory);
    _rarityToColor = std::move(rarityToColor);
}

void ApplicantView::Wire() {
    // Same pattern and same precondition as MemberView::Wire, for a row that has no rank or
    // contribution widgets to fill.
    const ferrox::Ref<IApplicantViewModel> vm = get_viewModel();
    BindValue<ApplicantView, ferrox::StringRef>(
        *this, vm->name(), [](ApplicantView* v, ferrox::StringRef s) {
            SetText(v->NameLabel, Upper(Utf8(Literal(s.Get()).Get())));
        });
    BindPortraits(*this, vm->photo().Object(), vm->photoBackground().Object());
    BindValue<ApplicantView, std::int32_t>(
        *this, vm->trainingLevel(), [](ApplicantView* v, std::int32_t level) {
            SetText(v->TrainingLevelLabel, std::to_string(level));
        });
    BindValue<ApplicantView, std::int32_t>(
        *this, vm->level(),
        [](ApplicantView* v, std::int32_t l) { SetText(v->LevelLabel, LevelText(l)); });
    BindValue<ApplicantView, ferrox::StringRef>(*this, vm->battleRankIcon(),
                                                [](ApplicantView* v, ferrox::StringRef icon) {
                                                    if (v->BattleRankIcon)
                                                        v->BattleRankIcon->set_spriteName(icon);
                                                });
    if (OpenButton)
        AddBinding(UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IApplicantViewModel::Open>(vm)));
    BindValue<ApplicantView, bool>(*this, vm->isCurrentPlayer(), [](ApplicantView* v, bool me) {
        Activate(v->PlayerBackground, me);
        Activate(v->Background, !me);
    });
}

// --- the groups

namespace {
// The grid and arrow of a group, expanded or collapsed.
void ShowGroupExpanded(const ferrox::Ref<UIWidgetTable>& grid, const ferrox::Ref<UISprite>& arrow,
                       bool expanded) {
    // Collapsing hides the grid object as a whole; the rows stay in it and are not destroyed, so
    // expanding again needs no new ones.
    if (grid)
        grid->get_gameObject()->SetActive(expanded);
    // The arrow sprite as drawn stands for the open state, and the flipped one for the closed
    // state.
    if (arrow)
        arrow->set_flip(expanded ? Flip::Nothing : Flip::Vertically);
}
// The new height, the grid laid out, and the list told.
template <class View>
void GroupContentsChanged(View& view, bool expanded, std::int32_t count, bool scrollToView) {
    // The height is set before the event is raised because the listening screen measures
    // BoundsWidget straight away in MeasureGroups. In the other order it would compute the scroll
    // range from the old height.
    if (view.BoundsWidget)
        view.BoundsWidget->set_height(GroupHeight(expanded, count));
    if (view.Grid)
        view.Grid->Reposition();
    // The local reference holds the current handler chain while it runs, even if a handler adds or
    // removes a subscription. scrollToView is passed through unchanged and tells the screen
    // whether to bring this group into view.
    if (ferrox::Ref<GroupSizeChanged> raise = view.OnSizeChanged)
        raise->Invoke(ObjectRef(&view), scrollToView);
}
// A handler that does nothing, used as the starting value of OnSizeChanged so that the event is
// not null before the first subscription.
ferrox::Ref<GroupSizeChanged> Nothing() {
    return GroupSizeChanged::Static([](ObjectRef, bool) {});
}
} // namespace

FERROX_DESCRIBE(RankedGroupView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_RANKEDGROUPVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnContentsChanged);
    FERROX_METHOD(builder, SetExpanded);
}

RankedGroupView::RankedGroupView() : OnSizeChanged(Nothing()) {}

void RankedGroupView::add_OnSizeChanged(ferrox::Ref<GroupSizeChanged> handler) {
    // Combine returns the joined delegate instead of changing its argument, so the result has to
    // be stored back; the same holds for Remove below.
    OnSizeChanged = ferrox::corlib::Combine(OnSizeChanged, handler);
}
void RankedGroupView::remove_OnSizeChanged(ferrox::Ref<GroupSizeChanged> handler) {
    OnSizeChanged = ferrox::corlib::Remove(OnSizeChanged, handler);
}

void RankedGroupView::Wire() {
    // The collection callbacks are member functions of this view, so they are bound to a reference
    // to it. vm must not be null here, unlike in OnContentsChanged.
    const ferrox::Ref<RankedGroupView> self(this);
    const ferrox::Ref<RankedGroupViewModel> vm = get_viewModel();
    BindValue<RankedGroupView, AllyRank>(*this, vm->rank(),
                                         [](RankedGroupView* v, AllyRank r) { v->ShowRank(r); });
    if (ExpandButton)
        AddBinding(UIButtonBinding::Create(
            ExpandButton, System::Action<>::Create<&RankedGroupViewModel::ToggleExpanded>(vm)));
    // Without a grid there is nowhere to put rows, so the collection is not bound at all; the
    // header, its button and its height still work.
    if (Grid) {
        using Binding = Bindings::ObservableCollectionBinding<ferrox::Ref<IMemberViewModel>,
                                                              ferrox::Ref<MemberView>>;
        AddBinding(Binding::Create(
            vm->members(), Binding::Factory::Create<&RankedGroupView::CreateItem>(self),
            Binding::Placer::Create<&RankedGroupView::PlaceItem>(self),
            Binding::Remover::Create<&RankedGroupView::RemoveItem>(self),
            System::Action<>::Create<&RankedGroupView::ContentsChanged>(self)));
    }
    BindValue<RankedGroupView, bool>(*this, vm->isExpanded(),
                                     [](RankedGroupView* v, bool open) { v->ShowExpanded(open); });
    // Gives the group its height for the rows and state it has now. Passing false means this first
    // sizing asks for no scrolling, while a change of isExpanded goes through ShowExpanded, which
    // passes true.
    OnContentsChanged(false);
}

void RankedGroupView::ShowRank(AllyRank rank) {
    SetText(TitleLabel, RankTitle(rank));
}
void RankedGroupView::ShowExpanded(bool expanded) {
    // The grid has to be switched before the sizes are reported, so that it is active when
    // Reposition is called on it for an opening group.
    SetExpanded(expanded);
    OnContentsChanged(true);
}
void RankedGroupView::SetExpanded(bool expanded) {
    ShowGroupExpanded(Grid, ArrowSprite, expanded);
}
void RankedGroupView::OnContentsChanged(bool scrollToView) {
    // Copes with a missing view model because Start comes here as well: the group then counts as
    // collapsed with 0 rows and gets the bare header height. Expanded state and count are read
    // afresh from the model, so callers pass neither.
    const ferrox::Ref<RankedGroupViewModel> vm = get_viewModel();
    const bool expanded = vm && vm->isExpanded()->get_value();
    const std::int32_t count = vm ? vm->members()->get_Count() : 0;
    GroupContentsChanged(*this, expanded, count, scrollToView);
}
ferrox::Ref<MemberView> RankedGroupView::CreateItem(ferrox::Ref<IMemberViewModel> item) {
    // Despite its name, _applicantFactory makes MemberView rows in this class. A missing factory
    // or a null result is raised as a null reference here rather than showing up later in the
    // binding.
    if (!_applicantFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<MemberView> view = _applicantFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    if (Grid)
        PutUnder(view.Get(), Grid.Get());
    // The row is activated after it has its parent and its view model, so by then it is in place
    // and knows its item.
    view->set_viewModel(std::move(item));
    view->get_gameObject()->SetActive(true);
    return view;
}
void RankedGroupView::PlaceItem(ferrox::Ref<MemberView> view, std::int32_t index) {
    // The name carries the row's position, padded to three digits so that names compare in the
    // same order as indices.
    view->get_gameObject()->set_name(ferrox::NewString(Digits("%03d", index)).Get());
}
void RankedGroupView::RemoveItem(ferrox::Ref<MemberView> view, std::int32_t) {
    Dispose(view.Get());
}
void RankedGroupView::Start() {
    // Sizes the group again when the object starts, without asking the list to scroll.
    OnContentsChanged(false);
}

FERROX_DESCRIBE(ApplicantsGroupView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_APPLICANTSGROUPVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnContentsChanged);
    FERROX_METHOD(builder, SetExpanded);
}

// Starts with the handler that does nothing, as RankedGroupView does.
ApplicantsGroupView::ApplicantsGroupView() : OnSizeChanged(Nothing()) {}

void ApplicantsGroupView::add_OnSizeChanged(ferrox::Ref<GroupSizeChanged> handler) {
    OnSizeChanged = ferrox::corlib::Combine(OnSizeChanged, handler);
}
void ApplicantsGroupView::remove_OnSizeChanged(ferrox::Ref<GroupSizeChanged> handler) {
    OnSizeChanged = ferrox::corlib::Remove(OnSizeChanged, handler);
}

void ApplicantsGroupView::Wire() {
    // Mirrors RankedGroupView::Wire with applicant rows and no rank title; a change to the order
    // of steps in one most likely belongs in the other too.
    const ferrox::Ref<ApplicantsGroupView> self(this);
    const ferrox::Ref<ApplicantsGroupViewModel> vm = get_viewModel();
    if (ExpandButton)
        AddBinding(UIButtonBinding::Create(
            ExpandButton, System::Action<>::Create<&ApplicantsGroupViewModel::ToggleExpanded>(vm)));
    if (Grid) {
        using Binding = Bindings::ObservableCollectionBinding<ferrox::Ref<IApplicantViewModel>,
                                                              ferrox::Ref<ApplicantView>>;
        AddBinding(Binding::Create(
            vm->members(), Binding::Factory::Create<&ApplicantsGroupView::CreateItem>(self),
            Binding::Placer::Create<&ApplicantsGroupView::PlaceItem>(self),
            Binding::Remover::Create<&ApplicantsGroupView::RemoveItem>(self),
            System::Action<>::Create<&ApplicantsGroupView::ContentsChanged>(self)));
    }
    BindValue<ApplicantsGroupView, bool>(
        *this, vm->isExpanded(), [](ApplicantsGroupView* v, bool open) { v->ShowExpanded(open); });
    OnContentsChanged(false);
}

void ApplicantsGroupView::ShowExpanded(bool expanded) {
    // Grid first, then the size report, for the reason given by RankedGroupView: the report lays
    // out the grid and makes the screen measure the group.
    SetExpanded(expanded);
    OnContentsChanged(true);
}
void ApplicantsGroupView::SetExpanded(bool expanded) {
    ShowGroupExpanded(Grid, ArrowSprite, expanded);
}
void ApplicantsGroupView::OnContentsChanged(bool scrollToView) {
    const ferrox::Ref<ApplicantsGroupViewModel> vm = get_viewModel();
    // With no view model the group falls back to collapsed and 0 rows, which gives the bare header
    // height.
    const bool expanded = vm && vm->isExpanded()->get_value();
    const std::int32_t count = vm ? vm->members()->get_Count() : 0;
    GroupContentsChanged(*this, expanded, count, scrollToView);
}
ferrox::Ref<ApplicantView> ApplicantsGroupView::CreateItem(ferrox::Ref<IApplicantViewModel> item) {
    // Follows the ranked group's order: make the row, put it under the grid, give it its view
    // model, activate it.
    if (!_applicantFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<ApplicantView> view = _applicantFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    if (Grid)
        PutUnder(view.Get(), Grid.Get());
    view->set_viewModel(std::move(item));
    view->get_gameObject()->SetActive(true);
    return view;
}
void ApplicantsGroupView::PlaceItem(ferrox::Ref<ApplicantView> view, std::int32_t index) {
    view->get_gameObject()->set_name(ferrox::NewString(Digits("%03d", index)).Get());
}
void ApplicantsGroupView::RemoveItem(ferrox::Ref<ApplicantView> view, std::int32_t) {
    Dispose(view.Get());
}
void ApplicantsGroupView::Start() {
    OnContentsChanged(false);
}

// --- the screen

FERROX_DESCRIBE(MemberListView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MEMBERLISTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, UpdateScrollPosition);
}

// Starting the countdown at 2 makes the second Update refresh the scroll bars and pull the groups
// inside their bounds, with no outside request. _allCollapsed stays true until a group reports its
// size and one is found open.
MemberListView::MemberListView() : _allCollapsed(true), _viewToScrollDelay(2) {}

void MemberListView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
                           ferrox::Ref<ApplicantsGroupViewMaker> applicantsGroupFactory,
                           ferrox::Ref<RankedGroupViewMaker> rankedGroupFactory,
                           ferrox::Ref<MemberViewMaker> memberFactory) {
    // Must run before Wire, which looks at the texture and member factories once and leaves out
    // the banner or the flat list if they are null. The two group factories are checked later,
    // when CreateGroup needs them.
    _textureBindingFactory = std::move(textureBindingFactory);
    _applicantsGroupFactory = std::move(applicantsGroupFactory);
    _rankedGroupFactory = std::move(rankedGroupFactory);
    _memberFactory = std::move(memberFactory);
}

std::string MemberListView::SortModeToString(SortMode mode) {
    const char* key = nullptr;
    switch (mode) {
    // None means no contribution sort: the list is then grouped by rank, hence the rank caption.
    case SortMode::None:
        key = "IDS_RANK";
        break;
    case SortMode::AllianceWars:
        key = "IDS_ALLIANCE_WARS";
        break;
    case SortMode::Villains:
        key = "IDS_VILLAINS";
        break;
    case SortMode::AllianceFunds:
        key = "IDS_ALLIANCE_FUNDS";
        break;
    case SortMode::AllianceXp:
        key = "IDS_ALLIANCE_XP";
        break;
    default:
        // The default case has to leave the function, as key would still be null at the lookup
        // below.
        ferrox::Throw<System::NotImplementedException>("Unknown sort mode");
    }
    return Utf8(Strings::GetString(key).Get());
}

// The policy handler in Wire calls this without an object, so it must stay static, while
// PolicyToColor is called through the view.
std::string MemberListView::PolicyToText(RecruitmentPolicy policy) {
    const char* key = nullptr;
    switch (policy) {
    case RecruitmentPolicy::Open:
        key = "IDS_FREE_TO_JOIN";
        break;
    case RecruitmentPolicy::Apply:
        key = "IDS_BY_APPLICATION";
        break;
    case RecruitmentPolicy::Invite:
        key = "IDS_BY_INVITE";
        break;
    case RecruitmentPolicy::Closed:
        key = "IDS_PRIVATE";
        break;
    default:
        ferrox::Throw<System::NotImplementedException>("Unknown application policy.");
    }
    return Utf8(Strings::GetString(key).Get());
}

OndraEngine::Color MemberListView::PolicyToColor(RecruitmentPolicy policy) {
    switch (policy) {
    case RecruitmentPolicy::Open:
        return FreeForJoinColor;
    case RecruitmentPolicy::Apply:
        return ByApplicationColor;
    case RecruitmentPolicy::Invite:
        return ByInviteColor;
    case RecruitmentPolicy::Closed:
        return PrivateColor;
    }
    // The switch has no default, which lets a compiler warn when a new policy has no case. A value
    // outside the enum ends up here and throws.
    ferrox::Throw<System::NotImplementedException>("Unknown application policy.");
}

void MemberListView::Wire() {
    const ferrox::Ref<MemberListView> self(this);
    const ferrox::Ref<IMemberListViewModel> vm = get_viewModel();
    // Name and level share one label, so one binding takes both sources and the handler writes the
    // whole text. Only the name goes through Literal; the tags and the level text around it are
    // the view's own.
    AddBinding(ReadableBinding<ferrox::StringRef, std::int32_t>::New(
        System::Action<ferrox::StringRef, std::int32_t>::Bind(
            self,
            [](MemberListView* v, ferrox::StringRef name, std::int32_t level) {
                ferrox::StringRef lvl = Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {level});
                SetText(v->AllianceNameLevelLabel, Utf8(Literal(name.Get()).Get()) +
                                                       " [39a2fa][sub]" + Utf8(lvl.Get()) +
                                                       "[/sub][-]");
            }),
        vm->allianceName(), vm->allianceLevel()));
    AddBinding(ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Bind(
            self,
            [](MemberListView* v, std::int32_t count, std::int32_t max) {
                // With 12 members of at most 50 the label text is "12[fdc900][sub]/50[/sub][-]":
                // the count in the normal style, the limit coloured and set as a subscript.
                SetText(v->MembersCountLabel, std::to_string(count) + "[fdc900][sub]/" +
                                                  std::to_string(max) + "[/sub][-]");
            }),
        vm->memberCount(), vm->maxMemberCount()));
    BindValue<MemberListView, ferrox::StringRef>(*this, vm->rankIcon(),
                                                 [](MemberListView* v, ferrox::StringRef icon) {
                                                     if (v->RankIcon)
                                                         v->RankIcon->set_spriteName(icon);
                                                 });
    // The factory may return null, and then no binding is added and the banner is left as it is.
    if (_textureBindingFactory && Banner)
        if (ObjectRef texture = _textureBindingFactory->Invoke(
                vm->allianceBanner().Object(), Banner, ferrox::NewString("Banners/")))
            AddBinding(std::move(texture));
    BindValue<MemberListView, bool>(
        *this, vm->canToggleDonations(), [](MemberListView* v, bool on) {
            if (v->IncludeDonationsToggle)
                v->IncludeDonationsToggle->get_gameObject()->SetActive(on);
        });
    if (IncludeDonationsToggle)
        AddBinding(Bindings::UIToggleCheckBoxBinding::Create(vm->includeDonations(),
                                                             IncludeDonationsToggle));
    // One readable feeds two bindings: the first writes the caption, the second switches between
    // the lists.
    const Readable<SortMode> mode(vm->sortMode());
    BindValue<MemberListView, SortMode>(*this, mode, [](MemberListView* v, SortMode m) {
        SetText(v->SortedByLabel, "[288AFC]" + Utf8(Strings::GetString("IDS_SORTED_BY").Get()) +
                                      ":[-] [87BFFF]" + SortModeToString(m) + "[-]");
    });
    BindValue<MemberListView, SortMode>(*this, mode,
                                        [](MemberListView* v, SortMode m) { v->ShowMode(m); });
    // The two kinds of group view share no closer type here than Component, so the collection is
    // bound to Component, and CreateGroup and RemoveGroup sort out the concrete type.
    if (GroupsTable) {
        using Binding = Bindings::ObservableCollectionBinding<ferrox::Ref<IGroupViewModel>,
                                                              ferrox::Ref<OndraEngine::Component>>;
        AddBinding(Binding::Create(
            vm->groups(), Binding::Factory::Create<&MemberListView::CreateGroup>(self),
            Binding::Placer::Create<&MemberListView::PlaceGroup>(self),
            Binding::Remover::Create<&MemberListView::RemoveGroup>(self),
            System::Action<>::Create<&MemberListView::RepositionGroups>(self)));
    }
    BindValue<MemberListView, RecruitmentPolicy>(
        *this, vm->recruitmentExclusivity(), [](MemberListView* v, RecruitmentPolicy policy) {
            SetText(v->ApplicationPolicyLabel, PolicyToText(policy));
            if (v->ApplicationPolicySprite)
                v->ApplicationPolicySprite->set_color(v->PolicyToColor(policy));
        });
    // CreateMember invokes _memberFactory without a check, so this condition is what keeps it from
    // meeting a null factory. Rows here are made without an item: the binder and unbinder attach
    // and detach one, which lets a row serve different members over time.
    if (MembersVisibilityProvider && _memberFactory) {
        using Item = ferrox::Ref<IMemberViewModel>;
        using Row = ferrox::Ref<MemberView>;
        AddBinding(Bindings::CreateVirtualCollectionBinding<Item, Row>(
            vm->members(), MembersVisibilityProvider,
            Bindings::RowFactoryDelegate<Row>::Create<&MemberListView::CreateMember>(self),
            Bindings::ItemPlacementDelegate<Row>::Static([](Row view, std::int32_t index) {
                // Five digits here against three for groups, so names keep index order up to 99999
                // in the flat list.
                view->get_gameObject()->set_name(ferrox::NewString(Digits("%05d", index)).Get());
            }),
            Bindings::RowRemoverDelegate<Row>::Create<&MemberListView::RemoveMember>(self),
            Bindings::ItemBinderDelegate<Item, Row>::Static([](Row view, Item item) {
                // The new view model goes in before the row is shown; the unbinder below does the
                // reverse and hides the row before clearing it, so an active row is not left
                // without its member.
                view->set_viewModel(std::move(item));
                view->get_gameObject()->SetActive(true);
            }),
            Bindings::ItemUnbinderDelegate<Row>::Static([](Row view) {
                view->get_gameObject()->SetActive(false);
                view->set_viewModel(nullptr);
            }),
            System::Action<>::Create<&MemberListView::RepositionMembers>(self)));
    }
    BindValue<MemberListView, bool>(*this, vm->canSeeContributions(),
                                    [](MemberListView* v, bool on) {
                                        if (v->SortButton)
                                            v->SortButton->get_gameObject()->SetActive(on);
                                    });
    if (SortButton)
        AddBinding(UIButtonBinding::Create(
            SortButton, System::Action<>::Create<&IMemberListViewModel::SelectSortMode>(vm)));
    if (HelpButton)
        AddBinding(UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IMemberListViewModel::ShowHelp>(vm)));
}

void MemberListView::ShowMode(SortMode mode) {
    // Exactly one list is live for any mode. For None the groups' scroll and table are on and the
    // member scroll, visibility provider and layout are off; for AllianceXp it is the other way
    // round.
    const bool grouped = mode == SortMode::None;
    if (GroupsScroll)
        GroupsScroll->set_enabled(grouped);
    if (GroupsTable)
        GroupsTable->get_gameObject()->SetActive(grouped);
    if (MembersScroll)
        MembersScroll->set_enabled(!grouped);
    if (MembersVisibilityProvider)
        MembersVisibilityProvider->set_enabled(!grouped);
    if (MembersLayout)
        MembersLayout->get_gameObject()->SetActive(!grouped);
    // Runs after the switching above, so the bounds are checked with the newly shown content
    // active. The false argument asks NGUI to ease the content back rather than jump.
    if (!grouped && MembersScroll)
        MembersScroll->RestrictWithinBounds(false);
    if (grouped && GroupsScroll)
        GroupsScroll->RestrictWithinBounds(false);
}

ferrox::Ref<OndraEngine::Component> MemberListView::CreateGroup(ferrox::Ref<IGroupViewModel> item) {
    ferrox::Ref<OndraEngine::Component> made;
    const ferrox::Ref<MemberListView> self(this);
    // The view model's concrete type picks the view to build. A new kind of IGroupViewModel needs
    // a branch here and a matching one in RemoveGroup, GroupTop and MeasureGroups.
    if (auto* applicants = dynamic_cast<ApplicantsGroupViewModel*>(item.Get())) {
        if (!_applicantsGroupFactory)
            ferrox::RaiseNullReference();
        ferrox::Ref<ApplicantsGroupView> view = _applicantsGroupFactory->Invoke();
        view->set_viewModel(ferrox::Ref<ApplicantsGroupViewModel>(applicants));
        // Subscribing after the view model is set means that size reports raised while it is being
        // set do not reach this screen. The table is laid out by RepositionGroups, which the
        // collection binding is given as its completion action.
        view->add_OnSizeChanged(
            GroupSizeChanged::Create<&MemberListView::HandleApplicantsSizeChanged>(self));
        made = view;
    } else if (auto* ranked = dynamic_cast<RankedGroupViewModel*>(item.Get())) {
        if (!_rankedGroupFactory)
            ferrox::RaiseNullReference();
        ferrox::Ref<RankedGroupView> view = _rankedGroupFactory->Invoke();
        view->set_viewModel(ferrox::Ref<RankedGroupViewModel>(ranked));
        view->add_OnSizeChanged(
            GroupSizeChanged::Create<&MemberListView::HandleRankedGroupSizeChanged>(self));
        made = view;
    } else {
        ferrox::Throw<System::NotImplementedException>("Unknown group type");
    }
    if (GroupsTable)
        PutUnder(made.Get(), GroupsTable.Get());
    // Activated last, with parent, view model and subscription in place; MeasureGroups skips
    // groups that are not active.
    made->get_gameObject()->SetActive(true);
    return made;
}

void MemberListView::PlaceGroup(ferrox::Ref<OndraEngine::Component> view, std::int32_t index) {
    view->get_gameObject()->set_name(ferrox::NewString(Digits("%03d", index)).Get());
}

void MemberListView::RemoveGroup(ferrox::Ref<OndraEngine::Component> view, std::int32_t) {
    // A group that is null or already destroyed needs no unsubscribing, and the type checks below
    // would have nothing to work on.
    if (!view || !OndraEngine::IsAlive(view))
        return;
    view->get_gameObject()->SetActive(false);
    const ferrox::Ref<MemberListView> self(this);
    // The event is unhooked before the view is destroyed, so a late size report from it cannot
    // start a layout. The delegate is built anew here, so Remove has to match it by target and
    // method, and both must be the ones CreateGroup used.
    if (auto* applicants = dynamic_cast<ApplicantsGroupView*>(view.Get()))
        applicants->remove_OnSizeChanged(
            GroupSizeChanged::Create<&MemberListView::HandleApplicantsSizeChanged>(self));
    else if (auto* ranked = dynamic_cast<RankedGroupView*>(view.Get()))
        ranked->remove_OnSizeChanged(
            GroupSizeChanged::Create<&MemberListView::HandleRankedGroupSizeChanged>(self));
    else
        ferrox::Throw<System::NotImplementedException>("Unknown group type");
    Dispose(view.Get());
}

// Makes an empty row for the virtual list; the item binder gives it a view model later.
ferrox::Ref<MemberView> MemberListView::CreateMember() {
    ferrox::Ref<MemberView> view = _memberFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    if (MembersLayout)
        PutUnder(view.Get(), MembersLayout.Get());
    view->get_gameObject()->SetActive(true);
    return view;
}

void MemberListView::RemoveMember(ferrox::Ref<MemberView> view) {
    Dispose(view.Get());
}

void MemberListView::HandleRankedGroupSizeChanged(ObjectRef view, bool scrollToView) {
    OnGroupResized(std::move(view), scrollToView);
}
void MemberListView::HandleApplicantsSizeChanged(ObjectRef view, bool scrollToView) {
    OnGroupResized(std::move(view), scrollToView);
}

void MemberListView::OnGroupResized(ObjectRef view, bool scrollToView) {
    // Comes first because the table must have its new layout before a scroll target is worked out
    // from the group's position.
    RepositionGroups();
    if (scrollToView) {
        // An object that is not a Component leaves _viewToScroll null, and Update then only brings
        // the content back inside its bounds.
        _viewToScroll =
            ferrox::Ref<OndraEngine::Component>(dynamic_cast<OndraEngine::Component*>(view.Get()));
        // A tapped header: the group comes into sight once the table has its new layout.
        UpdateScrollPosition();
    }
    // The report says that one group changed, not whether others are open, so all groups are
    // looked at again. With three groups and one still open, _allCollapsed is false and Update may
    // scroll to the group; with none open, or no view model, it is true.
    bool anyExpanded = false;
    if (const ferrox::Ref<IMemberListViewModel> vm = get_viewModel())
        for (std::int32_t i = 0; i < vm->groups()->get_Count(); ++i)
            if (auto group = vm->groups()->get_Item(i); group && group->isExpanded()->get_value())
                anyExpanded = true;
    _allCollapsed = !anyExpanded;
}

void MemberListView::RepositionGroups() {
    if (GroupsTable)
        GroupsTable->Reposition();
    // Measuring reads the groups' positions, so it has to follow the table's Reposition.
    MeasureGroups();
}

void MemberListView::MeasureGroups() {
    if (!OndraEngine::IsAlive(GroupsScroll) || !OndraEngine::IsAlive(GroupsTable))
        return;
    // All heights are taken in the local space of GroupsScroll, where y grows upwards, so they do
    // not depend on where the screen stands in the world.
    const ferrox::Ref<OndraEngine::Transform> space = GroupsScroll->get_transform();
    const ferrox::Ref<OndraEngine::Transform> table = GroupsTable->get_transform();
    const float origin = space->InverseTransformPoint(table->get_position()).y;
    // Both ends start at the table's own position, so a list with no measurable group gives a
    // range of no height there instead of stale ends.
    float top = origin, bottom = origin;
    for (std::int32_t i = 0; i < table->get_childCount(); ++i) {
        const ferrox::Ref<OndraEngine::GameObject> go = table->GetChild(i)->get_gameObject();
        // Inactive children take no part in the range; this covers a group that RemoveGroup has
        // just switched off.
        if (!go->get_activeSelf())
            continue;
        ferrox::Ref<UIWidget> bounds;
        if (auto ranked = go->GetComponent<RankedGroupView>())
            bounds = ranked->BoundsWidget;
        else if (auto applicants = go->GetComponent<ApplicantsGroupView>())
            bounds = applicants->BoundsWidget;
        if (!OndraEngine::IsAlive(bounds))
            continue;
        const OndraEngine::Bounds box =
            NGUIExtensions::CalculateRelativeWidgetBounds(space, bounds->get_transform());
        top = std::max(top, box.max().y);
        bottom = std::min(bottom, box.min().y);
    }
    // The ends are rounded outwards so that no fraction of a group is cut off. With groups
    // reaching from 0 down to -400.5, EndCoord becomes 0 and StartCoord -401; the end is the upper
    // edge and the start the lower one.
    GroupsScroll->set_EndCoord(static_cast<std::int32_t>(std::ceil(top)));
    GroupsScroll->set_StartCoord(static_cast<std::int32_t>(std::floor(bottom)));
}

float MemberListView::GroupTop(OndraEngine::Component& group) {
    // GroupsScroll is used without a check, since Update returns before calling this when it is
    // null.
    const ferrox::Ref<OndraEngine::Transform> space = GroupsScroll->get_transform();
    ferrox::Ref<UIWidget> bounds;
    if (auto* ranked = dynamic_cast<RankedGroupView*>(&group))
        bounds = ranked->BoundsWidget;
    else if (auto* applicants = dynamic_cast<ApplicantsGroupView*>(&group))
        bounds = applicants->BoundsWidget;
    // The top of its bounds, header included; else where the group stands.
    if (OndraEngine::IsAlive(bounds))
        return NGUIExtensions::CalculateRelativeWidgetBounds(space, bounds->get_transform())
            .max()
            .y;
    return space->InverseTransformPoint(group.get_transform()->get_position()).y;
}

void MemberListView::ScrollGroupsToY(float y) {
    const ferrox::Ref<UIPanel> panel = GroupsScroll->get_panel();
    if (!OndraEngine::IsAlive(panel))
        return;
    // In NGUI's clip region y is the centre of the window and w its height, which is why the sums
    // below work with half heights.
    const OndraEngine::Vector4 clip = panel->get_finalClipRegion();
    const OndraEngine::Bounds content = GroupsScroll->get_bounds();
    const float half = clip.w / 2.0f;
    // With soft clipping the window may go past the content's ends by the softness, so that the
    // first and last rows clear the faded border.
    const float soft =
        panel->get_clipping() == UIDrawCallClipping::SoftClip ? panel->get_clipSoftness().y : 0.0f;
    // The window's centre: its top on y, between the content's two ends; content shorter than
    // the window stays at its top.
    const float highest = content.max().y - half + soft;
    const float lowest = content.min().y + half - soft;
    // Take a window 400 high and content from 0 to -1000 without softness: the centre may lie
    // between -200 and -800. A group top at -300 gives -500; one at -900 would give -1100 and is
    // held at -800. If the content ends at -300, lowest is -100, above highest at -200, so highest
    // is used; testing this first also matters because std::clamp is undefined with crossed
    // limits.
    const float centre = lowest > highest ? highest : std::clamp(y - half, lowest, highest);
    OndraEngine::Vector3 target = GroupsScroll->get_transform()->get_localPosition();
    // Content moves opposite to the window. With the window centre at -200 and the wanted centre
    // at -500, the scroll object goes up by 300.
    target.y += clip.y - centre;
    SpringPanel::Begin(panel->get_gameObject().Get(), target, 5.0f);
}
void MemberListView::RepositionMembers() {
    if (MembersLayout)
        MembersLayout->Reposition();
}

void MemberListView::Update() {
    // Zero means nothing is pending, so most frames end here. From 2, the first call leaves 1 and
    // returns, and the second reaches 0 and does the work once, which gives a layout change a
    // frame to settle.
    if (_viewToScrollDelay <= 0)
        return;
    if (--_viewToScrollDelay > 0)
        return;
    if (!GroupsScroll)
        return;
    // The scroll to a group happens only while some group is open. When all are collapsed, or the
    // remembered group has been destroyed, the list is merely kept within its bounds.
    if (!_allCollapsed && _viewToScroll && OndraEngine::IsAlive(_viewToScroll)) {
        // The group's top to the top of the visible region, on a spring.
        ScrollGroupsToY(GroupTop(*_viewToScroll));
        // Cleared so that a later countdown does not scroll to the same group again.
        _viewToScroll = nullptr;
        return;
    }
    // The bars are refreshed before the content is restricted, and the restriction applies just to
    // the directions in which this scroll view can move.
    GroupsScroll->UpdateScrollbars(true);
    GroupsScroll->RestrictWithinBounds(false, GroupsScroll->get_canMoveHorizontally(),
                                       GroupsScroll->get_canMoveVertically());
}

void MemberListView::Start() {
    // Layout and measuring come before ResetPosition, so the scroll view is reset with its range
    // already set from the groups.
    RepositionGroups();
    if (GroupsScroll)
        GroupsScroll->ResetPosition();
}

void RegisterMemberListViewClasses(ferrox::Image& image) {
    // Each of the five view classes described above is registered under the same namespace; a new
    // one needs its own line here as well as its FERROX_DESCRIBE block.
    ferrox::RegisterClass<MemberView>(image, kMemberListNamespace);
    ferrox::RegisterClass<ApplicantView>(image, kMemberListNamespace);
    ferrox::RegisterClass<RankedGroupView>(image, kMemberListNamespace);
    ferrox::RegisterClass<ApplicantsGroupView>(image, kMemberListNamespace);
    ferrox::RegisterClass<MemberListView>(image, kMemberListNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::MemberList
