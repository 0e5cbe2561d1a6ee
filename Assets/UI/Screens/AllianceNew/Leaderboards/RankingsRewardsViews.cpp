/*
 * Fills the season rewards dialog and the lines of its list from their view models. The dialog's
 * Wire ties the reward lines to a grid through callbacks that make, place, remove and reposition
 * them, and also binds the date text and the close buttons. CreateItem hands each new line its
 * view model, and the line's own Wire then binds the group to show and the one text that suits its
 * type. Setup has to supply the line factory before the first line is made, because CreateItem
 * raises a null reference without it.
 */
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards {

namespace {
using ObjectRef = ferrox::Ref<System::Object>;
using LineRef = ferrox::Ref<ILeagueRewardsViewModel>;
using LineViewRef = ferrox::Ref<LeagueRewardsView>;
using Localization::Strings;
namespace Bindings = UIIoC::Common::Views::Bindings;
using Bindings::ReadableBinding;

// A widget the prefab does not hold is null and is skipped. A null text is shown as an empty
// string, so an old text never stays on the label.
void ShowText(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}
void Activate(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(LeagueRewardsViewFactory)

ferrox::StringRef SeasonDateText(bool active, const System::String* endDate, bool hasRewards) {
    // Only an active season uses the date: "3/10/26" fills the single placeholder, and a null date
    // fills it with an empty string instead of being read. Without an active season the rewards
    // flag alone picks the text.
    if (active)
        return Strings::GetStringFormat("IDS_LEADERBOARDS_WILL_RESET_AND_PRIZES_WILL_BE_GIVEN_ON",
                                        {endDate ? ferrox::ToUtf8(endDate) : std::string()});
    return Strings::GetString(hasRewards ? "IDS_YOU_REWARDS_FOR_AW_SEASON"
                                         : "IDS_NO_ACTIVE_SEASON");
}

// --- a line

FERROX_DESCRIBE(LeagueRewardsView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_LEAGUEREWARDSVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowType);
    FERROX_METHOD(builder, ShowTitle);
    FERROX_METHOD(builder, ShowBand);
    FERROX_METHOD(builder, ShowItem);
    FERROX_METHOD(builder, ShowCurrency);
}

void LeagueRewardsView::Wire() {
    const ferrox::Ref<LeagueRewardsView> self(this);
    const LineRef vm = get_viewModel();
    AddBinding(ReadableBinding<LeagueRewardViewModelType>::New(
        System::Action<LeagueRewardViewModelType>::Create<&LeagueRewardsView::ShowType>(self),
        vm->type()));
    // The type is read once to choose the text binding, so it has to be set before the line is
    // wired. The binding above only switches groups and adds no text binding for a type that
    // arrives later.
    const LeagueRewardViewModelType type = vm->type()->get_value();
    if (type == LeagueRewardViewModelType::Title)
        AddBinding(ReadableBinding<std::int32_t>::New(
            System::Action<std::int32_t>::Create<&LeagueRewardsView::ShowTitle>(self), vm->rank()));
    if (type == LeagueRewardViewModelType::AdditionalTitle)
        AddBinding(ReadableBinding<std::int32_t, std::int32_t, std::int32_t>::New(
            System::Action<std::int32_t, std::int32_t,
                           std::int32_t>::Create<&LeagueRewardsView::ShowBand>(self),
            vm->rank(), vm->rankFrom(), vm->rankTo()));
    if (type == LeagueRewardViewModelType::Item)
        AddBinding(ReadableBinding<std::int32_t, ferrox::StringRef>::New(
            System::Action<std::int32_t, ferrox::StringRef>::Create<&LeagueRewardsView::ShowItem>(
                self),
            vm->count(), vm->itemName()));
    if (type == LeagueRewardViewModelType::Currency)
        AddBinding(ReadableBinding<std::int32_t, ItemCurrency>::New(
            System::Action<std::int32_t, ItemCurrency>::Create<&LeagueRewardsView::ShowCurrency>(
                self),
            vm->count(), vm->currency()));
}

// Every group is set on each call, not just the matching one, so a group left active in the prefab
// is hidden too.
void LeagueRewardsView::ShowType(LeagueRewardViewModelType type) {
    Activate(TitleGroup, type == LeagueRewardViewModelType::Title);
    Activate(AdditionalTitleGroup, type == LeagueRewardViewModelType::AdditionalTitle);
    Activate(ItemGroup, type == LeagueRewardViewModelType::Item);
    Activate(CurrencyGroup, type == LeagueRewardViewModelType::Currency);
}

void LeagueRewardsView::ShowTitle(std::int32_t rank) {
    ShowText(TitleLabel, TitleText(rank));
}

void LeagueRewardsView::ShowBand(std::int32_t rank, std::int32_t rankFrom, std::int32_t rankTo) {
    // The rank and both bounds go in together because the band decides the wording: league 2 with
    // 1 to 10 names the ranks, while bounds of -1 and -1 name the whole league.
    ShowText(AdditionalTitleLabel, BandText(rank, rankFrom, rankTo));
}

void LeagueRewardsView::ShowItem(std::int32_t count, ferrox::StringRef name) {
    ShowText(ItemDescLabel, ItemText(count, name.Get()));
}

void LeagueRewardsView::ShowCurrency(std::int32_t count, ItemCurrency currency) {
    // A currency without a sprite name leaves the icon as it was; the amount below is written
    // either way.
    if (CurrencyIcon)
        if (ferrox::StringRef sprite = CurrencySprite(currency))
            CurrencyIcon->set_spriteName(std::move(sprite));
    ShowText(CurrencyLabel, CurrencyText(count, currency));
}

// --- the dialog

FERROX_DESCRIBE(RankingsRewardsView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_RANKINGSREWARDSVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ShowDate);
}

void RankingsRewardsView::Setup(ferrox::Ref<LeagueRewardsViewFactory> factory) {
    _leagueRewardsViewFactory = std::move(factory);
    // The locale name is taken once here. ShowDate keeps using it and asks for the current locale
    // only while this field is null.
    _dateFormat = ferrox::NewString(Strings::Locale());
}

void RankingsRewardsView::Wire() {
    const ferrox::Ref<RankingsRewardsView> self(this);
    const ferrox::Ref<IRankingsRewardsViewModel> vm = get_viewModel();
    // Without a grid no collection binding is made. CreateItem relies on that, as it uses the grid
    // without a check of its own.
    if (LeagueRewardsListGrid) {
        using Binding = Bindings::ObservableCollectionBinding<LineRef, LineViewRef>;
        _factionsListViews = Binding::Create(
            vm->ranksRewards(), Binding::Factory::Create<&RankingsRewardsView::CreateItem>(self),
            Binding::Placer::Create<&RankingsRewardsView::PlaceItem>(self),
            Binding::Remover::Create<&RankingsRewardsView::RemoveItem>(self),
            System::Action<>::Create<&RankingsRewardsView::Reposition>(self));
        AddBinding(_factionsListViews);
    }
    AddBinding(ReadableBinding<bool, System::DateTime, bool>::New(
        System::Action<bool, System::DateTime, bool>::Create<&RankingsRewardsView::ShowDate>(self),
        vm->isSeasonActive(), vm->dateEnd(), vm->hasRewards()));
    // The buttons act on the view model directly, and both share one action. Either of them may be
    // missing from the prefab.
    const auto close = System::Action<>::Create<&IRankingsRewardsViewModel::Close>(vm);
    for (const ferrox::Ref<UIButton>& button : {CloseButton, CloseButton2})
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(button, close));
}

LineViewRef RankingsRewardsView::CreateItem(LineRef line) {
    // The kind is checked before the factory runs, so a refused line leaves no half-made view
    // behind.
    if (!dynamic_cast<LeagueRewardsViewModel*>(line.Get()))
        ferrox::Throw<System::NotImplementedException>(
            "The rewards list shows only its own lines.");
    ObjectRef made = _leagueRewardsViewFactory ? _leagueRewardsViewFactory->Invoke() : nullptr;
    LineViewRef view(dynamic_cast<LeagueRewardsView*>(made.Get()));
    // This catches three cases at once: no factory, a factory that returned null, and an object
    // that is not a LeagueRewardsView.
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
    place->SetParent(LeagueRewardsListGrid->get_transform().Get(), false);
    view->get_gameObject()->set_layer(LeagueRewardsListGrid->get_gameObject()->get_layer());
    // These values are relative to the parent, so they are reset after SetParent and drop whatever
    // offset or scale the prefab carried.
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
    // Set last, so that whatever the view model sets off in the line finds it already parented and
    // placed.
    view->set_viewModel(std::move(line));
    return view;
}

void RankingsRewardsView::PlaceItem(LineViewRef view, std::int32_t index) {
    // Sixteen characters hold any 32-bit index with its sign and terminator. Index 3 becomes "03",
    // so names sort as text in list order up to 99.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(digits).Get());
}

void RankingsRewardsView::RemoveItem(LineViewRef view, std::int32_t) {
    // The view may already have been destroyed with its parents, and then nothing is left to
    // detach.
    if (!OndraEngine::IsAlive(view))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    // Hiding and detaching come before Destroy, so the grid no longer has the line among its
    // children at its next layout, whenever the destruction takes effect.
    go->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

void RankingsRewardsView::Reposition() {
    if (LeagueRewardsListGrid)
        LeagueRewardsListGrid->Reposition();
}

void RankingsRewardsView::ShowDate(bool active, System::DateTime end, bool hasRewards) {
    // 10 March 2026 becomes "3/10/26" under en-US and "10.03.26" under de-DE. The date is
    // formatted for an inactive season too, where SeasonDateText ignores it.
    const std::string locale = _dateFormat ? ferrox::ToUtf8(_dateFormat.Get()) : Strings::Locale();
    ShowText(DateLabel, SeasonDateText(active, ferrox::NewString(ShortDateText(end, locale)).Get(),
                                       hasRewards));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::RankingsRewards
