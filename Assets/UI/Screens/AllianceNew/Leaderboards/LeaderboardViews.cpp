/*
 * Shows the alliance leaderboard screen and its rows by binding widgets to view models. Wire
 * attaches a handler to each value the screen displays, sends button taps back to the view model,
 * and lets a collection binding build, name and remove the row views. After the rows change,
 * AfterRowsChanged updates the empty notice and the next-page button and lays the rows out again.
 * Setup has to supply the row factory before the first row is made. Most widgets are optional: a
 * handler whose widget is missing does nothing.
 */
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
using RowRef = ferrox::Ref<ILeaderboardItemViewModel>;
using RowViewRef = ferrox::Ref<LeaderboardItemView>;
using Localization::Strings;
namespace Bindings = UIIoC::Common::Views::Bindings;
using Bindings::ReadableBinding;
using Bindings::UIButtonBinding;

// Skips a label that is not assigned. A null text is written as an empty one, so the label does
// not keep what it showed before.
void ShowText(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(AllianceLeaderboardItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(LeaderboardItemFactory)

// --- the screen

FERROX_DESCRIBE(LeaderboardView) {
    // Records the fields and methods with the runtime. Every handler that Wire turns into a
    // delegate is listed here, so a new handler belongs in this list as well.
    builder.AddFlags(ferrox::kClassSealed);
    VORN_LEADERBOARDVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, AfterRowsChanged);
    FERROX_METHOD(builder, ShowRank);
    FERROX_METHOD(builder, ShowDate);
    FERROX_METHOD(builder, ShowPage);
    FERROX_METHOD(builder, ShowMode);
    FERROX_METHOD(builder, ShowCanGoBack);
}

// Must run before rows are created, since CreateItem raises a null reference without the factory.
// The date can do without it: ShowDate falls back to the current locale.
void LeaderboardView::Setup(ferrox::Ref<LeaderboardItemFactory> itemFactory) {
    _itemFactory = std::move(itemFactory);
    // The texts' locale; ICU falls back to the root form for one it does not know.
    _dateFormat = ferrox::NewString(Strings::Locale());
}

// Each binding goes through AddBinding, which hands it to the base view. The delegates need
// counted references to their targets, hence the local self and vm.
void LeaderboardView::Wire() {
    const ferrox::Ref<LeaderboardView> self(this);
    const ferrox::Ref<ILeaderboardViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<LeagueRefPtr>::New(
        System::Action<LeagueRefPtr>::Create<&LeaderboardView::ShowRank>(self), vm->rankFilter()));
    AddBinding(ReadableBinding<System::DateTime>::New(
        System::Action<System::DateTime>::Create<&LeaderboardView::ShowDate>(self),
        vm->leaderboardResetDate()));
    // The page number and the total are bound as a pair, so a change in either calls ShowPage,
    // although the text is built from the page alone.
    AddBinding(ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&LeaderboardView::ShowPage>(self),
        vm->pageNumber(), vm->totalPages()));
    AddBinding(ReadableBinding<Mode>::New(
        System::Action<Mode>::Create<&LeaderboardView::ShowMode>(self), vm->mode()));
    // Each button is paired with its action so that one loop can skip the buttons that are not
    // assigned.
    const std::pair<ferrox::Ref<UIButton>, ferrox::Ref<System::Action<>>> clicks[] = {
        {RewardsButton, System::Action<>::Create<&ILeaderboardViewModel::ShowRewards>(vm)},
        {NextPageButton, System::Action<>::Create<&ILeaderboardViewModel::PageNext>(vm)},
        {PreviousPageButton, System::Action<>::Create<&ILeaderboardViewModel::PagePrevious>(vm)},
        {HelpButton, System::Action<>::Create<&ILeaderboardViewModel::ClickHelp>(vm)},
        {RankButton, System::Action<>::Create<&ILeaderboardViewModel::ClickRank>(vm)}};
    for (const auto& [button, action] : clicks)
        if (button)
            AddBinding(UIButtonBinding::Create(button, action));
    // A second binding on pageNumber, separate from the page text, because the back button depends
    // on the page and not on the total.
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&LeaderboardView::ShowCanGoBack>(self),
        vm->pageNumber()));
    // Both toggles are required: with just one assigned, neither is bound. The map ties each mode
    // to its toggle, and the binding works on the same mode value that ShowMode listens to.
    if (WarsToggle && VillainsToggle) {
        using Map = Bindings::UIToggleBinding<Mode>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        toggles->set_Item(Mode::Wars, WarsToggle);
        toggles->set_Item(Mode::Villains, VillainsToggle);
        AddBinding(Bindings::UIToggleBinding<Mode>::Create(vm->mode(), toggles));
    }
    // A page holds at most ten rows: every row has its view under the layout.
    if (ItemsLayout) {
        using Binding = Bindings::ObservableCollectionBinding<RowRef, RowViewRef>;
        // The binding calls back for four things: making a view for a row, placing it at an index,
        // removing it, and finishing once the rows have changed.
        AddBinding(Binding::Create(
            vm->alliances(), Binding::Factory::Create<&LeaderboardView::CreateItem>(self),
            Binding::Placer::Create<&LeaderboardView::PlaceItem>(self),
            Binding::Remover::Create<&LeaderboardView::RemoveItem>(self),
            System::Action<>::Create<&LeaderboardView::AfterRowsChanged>(self)));
    }
}

// Builds one row under the layout. A missing factory, a product that is not a LeaderboardItemView
// and a missing layout all end in the same null reference error, before anything is parented.
RowViewRef LeaderboardView::CreateItem(RowRef item) {
    ObjectRef made = _itemFactory ? _itemFactory->Invoke() : nullptr;
    RowViewRef view(dynamic_cast<LeaderboardItemView*>(made.Get()));
    if (!view || !ItemsLayout)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
    // The second argument is false so that the world position is not preserved. Position, rotation
    // and scale are then reset anyway, so nothing carried over from the prefab shifts or stretches
    // the row.
    place->SetParent(ItemsLayout->get_transform().Get(), false);
    view->get_gameObject()->set_layer(ItemsLayout->get_gameObject()->get_layer());
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
    view->get_gameObject()->SetActive(true);
    // Set last, when the row is already parented, reset and active. The item is moved from and
    // must not be used after this.
    view->set_viewModel(std::move(item));
    return view;
}

// Only names the object; the positions are updated by Reposition in AfterRowsChanged. Zero padding
// makes name order match index order: 2 and 10 become "00002" and "00010", whereas plain "10"
// would sort before "2". This holds up to 99999.
void LeaderboardView::PlaceItem(RowViewRef view, std::int32_t index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(digits).Get());
}

// Hides and detaches the row before destroying it, so it is no longer a child of the layout when
// the layout is next repositioned.
void LeaderboardView::RemoveItem(RowViewRef view, std::int32_t) {
    // The view may already be destroyed by the time the binding lets go of it, and then there is
    // nothing left to detach.
    if (!OndraEngine::IsAlive(view))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    go->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

void LeaderboardView::AfterRowsChanged() {
    const ferrox::Ref<ILeaderboardViewModel> vm = get_viewModel();
    if (!vm)
        return;
    const std::int32_t rows = vm->alliances()->get_Count();
    if (NoDataFoundGroup)
        NoDataFoundGroup->SetActive(rows == 0);
    // Only a full page enables the next button: with a page size of 10, ten rows enable it and
    // seven disable it. The row count alone decides; the total number of pages is not consulted.
    if (NextPageButton)
        NextPageButton->set_isEnabled(rows == vm->pageSize()->get_value());
    // Comes after the rows have been added, named and removed, so the layout works on the final
    // set.
    if (ItemsLayout)
        ItemsLayout->Reposition();
}

void LeaderboardView::ShowRank(LeagueRefPtr league) {
    ShowText(RankLabel, RankFilterText(league));
}

// DateTime::MinValue stands for a date that is not known yet. The label's whole object is hidden
// then, and shown again as soon as a real date arrives.
void LeaderboardView::ShowDate(System::DateTime date) {
    if (!DateLabel)
        return;
    const bool known = date != System::DateTime::MinValue();
    DateLabel->get_gameObject()->SetActive(known);
    if (known)
        DateLabel->set_text(ResetDateText(
            ferrox::NewString(ShortDateText(date, _dateFormat ? ferrox::ToUtf8(_dateFormat.Get())
                                                              : Strings::Locale()))
                .Get()));
}

void LeaderboardView::ShowPage(std::int32_t page, std::int32_t) {
    ShowText(PageLabel, PageText(page));
}

// Rewards and league rank apply to the wars ranking only, so both buttons disappear in every other
// mode.
void LeaderboardView::ShowMode(Mode mode) {
    for (const ferrox::Ref<UIButton>& button : {RewardsButton, RankButton})
        if (button)
            button->get_gameObject()->SetActive(mode == Mode::Wars);
}

// Pages count from zero: page 0 is the first and disables the button, page 1 enables it.
void LeaderboardView::ShowCanGoBack(std::int32_t page) {
    if (PreviousPageButton)
        PreviousPageButton->set_isEnabled(page > 0);
}

// --- a row

FERROX_DESCRIBE(LeaderboardItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_LEADERBOARDITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowNameLevel);
    FERROX_METHOD(builder, ShowMembers);
    FERROX_METHOD(builder, ShowRankIcon);
    FERROX_METHOD(builder, ShowPlace);
    FERROX_METHOD(builder, ShowScore);
    FERROX_METHOD(builder, ShowScoreCaption);
    FERROX_METHOD(builder, ShowOurs);
}

// Name with level, and members with their maximum, are bound as pairs because each pair fills a
// single label and must be redrawn when either half changes.
void LeaderboardItemView::Wire() {
    const ferrox::Ref<LeaderboardItemView> self(this);
    const ferrox::Ref<ILeaderboardItemViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef, std::int32_t>::New(
        System::Action<ferrox::StringRef,
                       std::int32_t>::Create<&LeaderboardItemView::ShowNameLevel>(self),
        vm->name(), vm->level()));
    AddBinding(ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&LeaderboardItemView::ShowMembers>(self),
        vm->members(), vm->membersMax()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&LeaderboardItemView::ShowRankIcon>(self),
        vm->rankIcon()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&LeaderboardItemView::ShowPlace>(self), vm->place()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&LeaderboardItemView::ShowScore>(self), vm->score()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&LeaderboardItemView::ShowScoreCaption>(self),
        vm->isBossItem()));
    // The banner is bound only when both the factory and the image widget are present, and the
    // factory may still return null, in which case no binding is added.
    if (_textureBindingFactory && Image)
        if (ObjectRef banner = _textureBindingFactory->Invoke(vm->image().Object(), Image,
                                                              ferrox::NewString("Banners/")))
            AddBinding(std::move(banner));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&LeaderboardItemView::ShowOurs>(self), vm->isOurItem()));
}

void LeaderboardItemView::ShowNameLevel(ferrox::StringRef name, std::int32_t level) {
    ShowText(NameLevelLabel, NameLevelText(name.Get(), level));
}

void LeaderboardItemView::ShowMembers(std::int32_t members, std::int32_t membersMax) {
    ShowText(MembersLabel, MembersText(members, membersMax));
}

// A null icon becomes an empty sprite name, which replaces the name set earlier.
void LeaderboardItemView::ShowRankIcon(ferrox::StringRef icon) {
    if (RankIcon)
        RankIcon->set_spriteName(icon ? std::move(icon) : ferrox::NewString(""));
}

// Uses set_nonLocalizedText, unlike the other labels, since a place is a bare number and not a
// text to look up.
void LeaderboardItemView::ShowPlace(std::int32_t place) {
    if (PlaceLabel)
        PlaceLabel->set_nonLocalizedText(ferrox::NewString(std::to_string(place)));
}

// Plain digits without grouping: 12500 shows as "12500".
void LeaderboardItemView::ShowScore(std::int32_t score) {
    ShowText(FundsValueLabel, ferrox::NewString(std::to_string(score)));
}

// Only the caption differs between the two kinds of row: boss rows count points, the others funds.
// The number itself comes from ShowScore either way.
void LeaderboardItemView::ShowScoreCaption(bool boss) {
    ShowText(FundsLabel, Strings::GetString(boss ? "IDS_ALLIANCE_LEADERBOARD_ITEM_POINTS"
                                                 : "IDS_ALLIANCE_LEADERBOARD_ITEM_FUNDS"));
}

void LeaderboardItemView::ShowOurs(bool) {
    // The player's own alliance is not set apart: the plain background shows on every value.
    if (NormalBackground)
        NormalBackground->SetActive(true);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards
