/*
 * Connects the dialog's widgets to the details view model. Wire creates one binding per value or
 * group of values, and each binding calls a Show method that formats its argument and writes it to
 * the widgets; the buttons call the view model directly. Setup has to come before Wire if the
 * picture is to be bound. Methods that show or hide table sections also ask for a new layout
 * through Reposition, which schedules RepositionTable. Unset widgets are skipped throughout, so a
 * dialog may leave some out.
 */
#include "UI/Screens/Facilities/Details/DetailsView.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Facilities/FacilityFormats.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details {

namespace Bindings = UIIoC::Common::Views::Bindings;
using Localization::Strings;
using ViewRef = ferrox::Ref<DetailsView>;

namespace {

// Null text is written as an empty string, so a value that goes away clears the label and does not
// leave the old text standing.
void SetText(const ferrox::Ref<VORN_DETAILS_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// Accepts a null array as well as null entries, the latter through SetActive.
void SetAllActive(const VORN_DETAILS_OBJECTS& objects, bool active) {
    if (!objects)
        return;
    for (std::int32_t i = 0; i < objects.Length(); ++i)
        SetActive(objects[i], active);
}

} // namespace

// The level stands before the tags and the maximum inside them: level 2 of 5 gives
// "2[f9d130][sub]/5[/sub][-]".
ferrox::StringRef DetailsLevelText(std::int32_t level, std::int32_t maxLevel) {
    return ferrox::NewString(std::to_string(level) + "[f9d130][sub]/" + std::to_string(maxLevel) +
                             "[/sub][-]");
}

std::string DetailsTimeLeftText(System::TimeSpan left) {
    const std::int64_t perSecond = System::TimeSpan::TicksPerSecond;
    // A span that has already run out counts as zero, so the countdown shows no negative time.
    std::int64_t ticks = left.Ticks() > 0 ? left.Ticks() : 0;
    // Integer division rounds down, so adding one tick less than a second first makes it round up.
    // With 10,000,000 ticks a second, 4.2 s is 42,000,000 ticks, becomes 51,999,999 and ends as 5
    // s. Exactly 4 s stays 4 s and zero stays zero, so the text reaches zero only when the time is
    // really over.
    ticks = (ticks + perSecond - 1) / perSecond * perSecond;
    return System::TimeSpan::FromTicks(ticks).Format();
}

// Only stores the factory. Wire reads it once, so a factory set after wiring has no effect on the
// bindings already made.
void DetailsView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Relies on the locals `self` and `vm` of Wire, and is undefined again right after it. Value_
// names the view model's getter and Show_ the method that receives its value; Type_ must suit
// both.
#define VORN_DETAILS_BIND(Type_, Show_, Value_)                                                    \
    AddBinding(Bindings::ReadableBinding<Type_>::New(                                              \
        System::Action<Type_>::Create<&DetailsView::Show_>(self), vm->Value_()))

// Expects a view model to be set, since `vm` is dereferenced straight away.
void DetailsView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IDetailsViewModel> vm = get_viewModel();
    VORN_DETAILS_BIND(ferrox::StringRef, ShowName, name);
    VORN_DETAILS_BIND(ferrox::StringRef, ShowDescription, description);
    // The picture needs both the factory and the Image widget. The factory may also return null,
    // and then no binding is added.
    if (_textureBindingFactory && Image)
        if (ferrox::Ref<System::Object> picture = _textureBindingFactory->Invoke(
                vm->icon().Object(), Image, ferrox::NewString("Facilities/")))
            AddBinding(std::move(picture));
    // The fiction is bound twice: here for the caption of OwnedLabel, and further down together
    // with the time left, because it also picks the timer's wording.
    VORN_DETAILS_BIND(UpgradeFiction, ShowFiction, upgradeFiction);
    VORN_DETAILS_BIND(FacilityType, ShowType, type);
    VORN_DETAILS_BIND(std::int32_t, ShowCapacity, safeCapacity);
    VORN_DETAILS_BIND(std::int32_t, ShowNextCapacity, nextSafeCapacity);
    VORN_DETAILS_BIND(bool, ShowCloseEnabled, isCloseButtonEnabled);
    VORN_DETAILS_BIND(ferrox::StringRef, ShowEffect, effect);
    VORN_DETAILS_BIND(ferrox::StringRef, ShowNextEffect, nextEffect);
    VORN_DETAILS_BIND(std::int32_t, ShowIncome, hourlyIncome);
    // One binding over two values, because the label is a single string made from both.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&DetailsView::ShowLevel>(self),
        vm->level(), vm->maxLevel()));
    VORN_DETAILS_BIND(std::int32_t, ShowCost, moneyCost);
    VORN_DETAILS_BIND(std::int32_t, ShowSpeedUpCost, speedUpHCCost);
    // The timer text likewise depends on two values, the time left and the kind of upgrade.
    AddBinding(Bindings::ReadableBinding<System::TimeSpan, UpgradeFiction>::New(
        System::Action<System::TimeSpan, UpgradeFiction>::Create<&DetailsView::ShowTimer>(self),
        vm->timeLeft(), vm->upgradeFiction()));
    VORN_DETAILS_BIND(bool, ShowBusy, isBusy);
    VORN_DETAILS_BIND(bool, ShowLocked, isLockVisible);
    VORN_DETAILS_BIND(bool, ShowNextLevel, isNextLevelVisible);
    VORN_DETAILS_BIND(bool, ShowOwned, isOwned);
    VORN_DETAILS_BIND(float, ShowProgress, operationProgress);
    VORN_DETAILS_BIND(ferrox::StringRef, ShowLockReason, lockDescription);
    VORN_DETAILS_BIND(bool, ShowConfirm, canConfirm);
    VORN_DETAILS_BIND(bool, ShowUpgrade, canUpgrade);
    VORN_DETAILS_BIND(bool, ShowSpeedUp, canSpeedUp);
    // Button actions are bound to the view model and not to the view, so a click goes to the
    // purchase, speed-up or close logic without passing through a Show method.
    if (UpgradeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            UpgradeButton, System::Action<>::Create<&IDetailsViewModel::Purchase>(vm)));
    if (SpeedUpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            SpeedUpButton, System::Action<>::Create<&IDetailsViewModel::Speedup>(vm)));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IDetailsViewModel::Close>(vm)));
    // Confirming does the same as the close button: both call Close on the view model.
    if (ConfirmButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ConfirmButton, System::Action<>::Create<&IDetailsViewModel::Close>(vm)));
}
#undef VORN_DETAILS_BIND

// Reposition does nothing while the dialog is disabled, so sections switched during that time get
// their layout here.
void DetailsView::OnEnable() {
    Reposition();
}

// Requests are not merged: two calls in one frame schedule two layouts and raise the counter by
// two. A call while disabled neither counts nor schedules.
void DetailsView::Reposition() {
    if (!get_isActiveAndEnabled())
        return;
    ++m_Repositions;
    Schedule(1, System::Action<>::Create<&DetailsView::RepositionTable>(ViewRef(this)));
}

void DetailsView::RepositionTable() {
    if (TableLayout)
        TableLayout->Reposition();
}

// The null test comes before the upper-casing, which works on the raw pointer; SetText then turns
// the null into an empty label.
void DetailsView::ShowName(ferrox::StringRef name) {
    SetText(FacilityNameLabel, name ? System::Strings::ToUpperInvariant(name.Get()) : nullptr);
}
void DetailsView::ShowDescription(ferrox::StringRef text) {
    SetText(DescriptionLabel, std::move(text));
}
void DetailsView::ShowFiction(UpgradeFiction fiction) {
    SetText(OwnedLabel,
            Strings::GetString(fiction == UpgradeFiction::Qualitive ? "IDS_LEVEL" : "IDS_OWNED"));
}
// One group is switched on and the other two off; a type outside these three switches all of them
// off. An object listed in two groups ends as the last call leaves it.
void DetailsView::ShowType(FacilityType type) {
    SetAllActive(IncomeGroup, type == FacilityType::Income);
    SetAllActive(CapacityGroup, type == FacilityType::Safe);
    SetAllActive(EffectGroup, type == FacilityType::Bonus);
}
void DetailsView::ShowCapacity(std::int32_t value) {
    SetText(CapacityLabel, FacilityFormats::Count(value));
}
void DetailsView::ShowNextCapacity(std::int32_t value) {
    SetText(UpgradedCapacityLabel, FacilityFormats::Count(value));
}
void DetailsView::ShowCloseEnabled(bool enabled) {
    if (CloseButton)
        CloseButton->set_isEnabled(enabled);
}
void DetailsView::ShowEffect(ferrox::StringRef text) {
    SetText(EffectLabel, std::move(text));
}
void DetailsView::ShowNextEffect(ferrox::StringRef text) {
    SetText(UpgradedEffectLabel, std::move(text));
}
// Joined as UTF-8: the formatted amount stays outside the tags, and the localized IDS_HR text goes
// between [sub] and [/sub].
void DetailsView::ShowIncome(std::int32_t income) {
    SetText(IncomeLabel,
            ferrox::NewString(ferrox::ToUtf8(FacilityFormats::Count(income).Get()) + "[sub]" +
                              ferrox::ToUtf8(Strings::GetString("IDS_HR").Get()) + "[/sub]"));
}
void DetailsView::ShowLevel(std::int32_t level, std::int32_t maxLevel) {
    SetText(LevelLabel, DetailsLevelText(level, maxLevel));
}
void DetailsView::ShowCost(std::int32_t cost) {
    SetText(MoneyCostLabel, FacilityFormats::Count(cost));
}
void DetailsView::ShowSpeedUpCost(std::int32_t cost) {
    SetText(SpeedUpHCCostLabel, FacilityFormats::Count(cost));
}
// Qualitive upgrades read as upgrading, others as constructing. The time is rounded up first, so
// 4.2 s left is shown as 5 s.
void DetailsView::ShowTimer(System::TimeSpan left, UpgradeFiction fiction) {
    SetText(TimerLabel,
            Strings::GetStringFormat(fiction == UpgradeFiction::Qualitive ? "IDS_UPGRADING"
                                                                          : "IDS_CONSTRUCTING",
                                     {DetailsTimeLeftText(left)}));
}
// The layout is requested once, after the whole group has been switched, even if the group is
// unset.
void DetailsView::ShowBusy(bool busy) {
    SetAllActive(BusyGroup, busy);
    Reposition();
}
void DetailsView::ShowLocked(bool locked) {
    if (!LockedGroup)
        return;
    // The request sits inside the loop, so three locked objects schedule three layouts, and an
    // empty group schedules none.
    for (std::int32_t i = 0; i < LockedGroup.Length(); ++i) {
        SetActive(LockedGroup[i], locked);
        Reposition();
    }
}
void DetailsView::ShowNextLevel(bool visible) {
    SetActive(NextLevelGroup, visible);
    Reposition();
}
// The two indicator groups are opposites. Before the facility is owned, the bonus and capacity
// captions speak of the first level instead of the current one.
void DetailsView::ShowOwned(bool owned) {
    SetAllActive(OwnedIndicator, owned);
    SetAllActive(NotOwnedIndicator, !owned);
    SetText(CurrentLevelBonusLabel,
            Strings::GetString(owned ? "IDS_CURRENT_LEVEL_BONUS" : "IDS_FIRST_LEVEL_BONUS"));
    SetText(CurrentLevelCapacityLabel,
            Strings::GetString(owned ? "IDS_CURRENT_LEVEL_CAPACITY" : "IDS_FIRST_LEVEL_CAPACITY"));
}
// The value goes to the bar as it comes, with no clamping here.
void DetailsView::ShowProgress(float progress) {
    if (OperationProgressBar)
        OperationProgressBar->set_value(progress);
}
void DetailsView::ShowLockReason(ferrox::StringRef text) {
    SetText(LockReasonLabel, std::move(text));
}
void DetailsView::ShowConfirm(bool shown) {
    SetActive(ConfirmGroup, shown);
}
void DetailsView::ShowUpgrade(bool shown) {
    SetActive(UpgradeGroup, shown);
}
void DetailsView::ShowSpeedUp(bool shown) {
    SetActive(SpeedUpGroup, shown);
}

// OnEnable is registered by name besides the fields, so that the engine's message can find it.
FERROX_DESCRIBE(DetailsView) {
    VORN_DETAILSVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&DetailsView::OnEnable>("OnEnable");
}

void RegisterDetailsViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DetailsView>(image, kDetailsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details
