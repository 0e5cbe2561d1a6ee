/*
 * Connects a facility's view model to the row's widgets. Wire ties the readable values to the Show
 * methods, which turn them into text, colour or visibility; values that must be judged together
 * share a binding with two inputs. Setup has to come first, as Wire uses the texture factory it
 * stores. Unwire resets the name of the tutorial arrow's anchor. A widget that is not set is
 * skipped, so the row works with some of them left out.
 */
#include "UI/Screens/Facilities/FacilityItemView.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Facilities/FacilityFormats.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

namespace Bindings = UIIoC::Common::Views::Bindings;
using Localization::Strings;
using ViewRef = ferrox::Ref<FacilityItemView>;

namespace {

// Texts arrive here finished, already localized or formatted, so they go in as non-localized text.
void SetText(const ferrox::Ref<VORN_FACILITY_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(std::move(text));
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// Invariant casing keeps the result the same under every device culture. A null text becomes an
// empty one, so the label is cleared and doesn't keep its old text.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

} // namespace

void FacilityItemView::Setup(
    ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

// The bindings hold actions on this row and values of one view model, read once at the start; a
// different view model needs a new Wire.
void FacilityItemView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IFacilityItemViewModel> vm = get_viewModel();
    using Bindings::ReadableBinding;
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&FacilityItemView::ShowName>(self), vm->name()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&FacilityItemView::ShowArrowAnchor>(self),
        vm->id()));
    // The picture needs the factory, the widget and a binding in return; AddBinding is reached
    // only with a non-null one.
    if (_textureBindingFactory && Icon)
        if (ferrox::Ref<System::Object> picture = _textureBindingFactory->Invoke(
                vm->icon().Object(), Icon, ferrox::NewString("Facilities/")))
            AddBinding(std::move(picture));
    // The state feeds two targets: this one, joined with the type, and ShowState below.
    AddBinding(ReadableBinding<FacilityType, FacilityMode>::New(
        System::Action<FacilityType, FacilityMode>::Create<&FacilityItemView::ShowYieldBlocks>(
            self),
        vm->type(), vm->state()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&FacilityItemView::ShowIncome>(self),
        vm->hourlyIncome()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&FacilityItemView::ShowCapacity>(self),
        vm->safeCapacity()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&FacilityItemView::ShowEffect>(self),
        vm->effect()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&FacilityItemView::ShowEnabled>(self), vm->isEnabled()));
    AddBinding(ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&FacilityItemView::ShowLevel>(self),
        vm->level(), vm->maxLevel()));
    AddBinding(ReadableBinding<UpgradeFiction, FacilityItemStatus>::New(
        System::Action<UpgradeFiction, FacilityItemStatus>::Create<&FacilityItemView::ShowStatus>(
            self),
        vm->upgradeFiction(), vm->itemStatus()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&FacilityItemView::ShowCost>(self), vm->moneyCost()));
    AddBinding(ReadableBinding<FacilityMode>::New(
        System::Action<FacilityMode>::Create<&FacilityItemView::ShowState>(self), vm->state()));
    AddBinding(ReadableBinding<float>::New(
        System::Action<float>::Create<&FacilityItemView::ShowProgress>(self),
        vm->operationProgress()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&FacilityItemView::ShowMaxLevel>(self), vm->isMaxLevel()));
    AddBinding(ReadableBinding<System::TimeSpan>::New(
        System::Action<System::TimeSpan>::Create<&FacilityItemView::ShowTimeLeft>(self),
        vm->timeLeft()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&FacilityItemView::ShowLockReason>(self),
        vm->lockReason()));
    // A click calls Open on the view model directly; the row has no handler of its own.
    if (OpenButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IFacilityItemViewModel::Open>(vm)));
}

// Without the reset a pooled row would keep its last facility's anchor name, and a second row
// showing that facility would then carry the same name.
void FacilityItemView::Unwire() {
    if (TutorialArrowDummy)
        TutorialArrowDummy->set_name(ferrox::NewString("xx").Get());
}

void FacilityItemView::ShowName(ferrox::StringRef name) {
    if (!NameLabels)
        return;
    const ferrox::StringRef upper = Upper(name);
    for (std::int32_t i = 0; i < NameLabels.Length(); ++i)
        SetText(NameLabels[i], upper);
}

void FacilityItemView::ShowArrowAnchor(ferrox::StringRef id) {
    if (!TutorialArrowDummy)
        return;
    // An id of "x1" gives "x1FacilityItem_ArrowDummy"; with a null id only the suffix is left.
    const std::string name = (id ? id->ToUtf8() : std::string()) + "FacilityItem_ArrowDummy";
    TutorialArrowDummy->set_name(ferrox::NewString(name).Get());
}

// At most one block shows: type Safe in state Upgrade gets the capacity block alone, and Locked
// hides all three whatever the type.
void FacilityItemView::ShowYieldBlocks(FacilityType type, FacilityMode state) {
    const bool shown = state != FacilityMode::Locked;
    SetActive(IncomeGroup, shown && type == FacilityType::Income);
    SetActive(CapacityGroup, shown && type == FacilityType::Safe);
    SetActive(EffectGroup, shown && type == FacilityType::Bonus);
}

void FacilityItemView::ShowIncome(std::int32_t income) {
    SetText(IncomeLabel, FacilityFormats::HourlyIncome(income, Strings::GetString("IDS_HR")));
}

void FacilityItemView::ShowCapacity(std::int32_t capacity) {
    SetText(CapacityLabel, FacilityFormats::Count(capacity));
}

void FacilityItemView::ShowEffect(ferrox::StringRef effect) {
    SetText(EffectLabel, Upper(effect));
}

void FacilityItemView::ShowEnabled(bool enabled) {
    if (OpenButton)
        OpenButton->set_isEnabled(enabled);
}

void FacilityItemView::ShowLevel(std::int32_t level, std::int32_t maxLevel) {
    SetText(LevelLabel, FacilityFormats::LevelFraction(level, maxLevel));
}

void FacilityItemView::ShowStatus(UpgradeFiction fiction, FacilityItemStatus status) {
    // Relies on the order of FacilityItemStatus: Constructing and the values below it count as not
    // built, so a new status must be placed on the correct side of it.
    const bool built = static_cast<std::int32_t>(status) >
                       static_cast<std::int32_t>(FacilityItemStatus::Constructing);
    // Switches the label's object and leaves its text alone, so ShowLevel may run before or after.
    if (LevelLabel)
        LevelLabel->get_gameObject()->SetActive(built);
    // Not built wins over the fiction: a Qualitive facility reads IDS_NOT_OWNED until it is built
    // and IDS_LEVEL afterwards.
    const char* key = !built                                 ? "IDS_NOT_OWNED"
                      : fiction == UpgradeFiction::Qualitive ? "IDS_LEVEL"
                                                             : "IDS_OWNED";
    SetText(StatusLabel, Strings::GetString(key));
    if (StatusLabelBackground)
        StatusLabelBackground->set_color(built ? BuiltColor() : NotBuiltColor());
}

void FacilityItemView::ShowCost(std::int32_t cost) {
    SetText(MoneyCostLabel, FacilityFormats::Count(cost));
}

// None shows the normal and unlocked groups, Construction and Upgrade the unlocked and operation
// groups, Locked the locked group alone.
void FacilityItemView::ShowState(FacilityMode state) {
    SetActive(NormalGroup, state == FacilityMode::None);
    SetActive(LockedGroup, state == FacilityMode::Locked);
    SetActive(UnlockedGroup, state != FacilityMode::Locked);
    SetActive(OperationGroup,
              state == FacilityMode::Construction || state == FacilityMode::Upgrade);
}

void FacilityItemView::ShowProgress(float progress) {
    if (ProgressSlider)
        ProgressSlider->set_value(progress);
}

// The cost is hidden at the maximum level, though ShowCost still writes its label.
void FacilityItemView::ShowMaxLevel(bool isMaxLevel) {
    SetActive(CostGroup, !isMaxLevel);
}

// A span of 90 seconds goes into the IDS_BUILDING text as "00:01:30".
void FacilityItemView::ShowTimeLeft(System::TimeSpan left) {
    SetText(TimerLabel,
            Strings::GetStringFormat("IDS_BUILDING", {FacilityFormats::Countdown(left)->ToUtf8()}));
}

// A null reason clears the label, so a reused row can't keep the former facility's reason.
void FacilityItemView::ShowLockReason(ferrox::StringRef reason) {
    SetText(LockReasonLabel, reason ? std::move(reason) : ferrox::NewString(""));
}

FERROX_DESCRIBE(FacilityItemView) {
    VORN_FACILITYITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterFacilityItemViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FacilityItemView>(image, kFacilitiesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
