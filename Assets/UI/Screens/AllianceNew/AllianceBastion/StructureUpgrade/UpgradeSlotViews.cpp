/*
 * Puts the view models of a structure's upgrades on screen: one view fills the widgets of a single
 * slot, the other keeps a grid of such slots in step with a collection. The list's Wire hands the
 * collection binding its create, place, remove and reposition methods, and each slot made there
 * gets its texture factory first and its view model second. The slot's Wire then ties every
 * displayed value to a small Show method or lambda that can run again whenever the value changes.
 * Those methods therefore set both outcomes of a toggle instead of relying on the state the prefab
 * started in.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Screens/Common/SpendMoney/DeviceNumbers.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace WarViews;
using Localization::Strings;
using UIIoC::Game::Common::DeviceGroupedNumber;
using UpgradeSlotViewRef = ferrox::Ref<StructureUpgradeSlotView>;
using UpgradeSlotModelRef = ferrox::Ref<IStructureUpgradeSlotViewModel>;

// The minutes and seconds are the components left over after whole hours, so each stays within two
// digits, while the hours may grow wider.
ferrox::StringRef UpgradeSlotCountdown(System::TimeSpan left) {
    // The cast drops the fraction of the total hours: 1 day 2:03:04 is 26.05 hours and prints as
    // "26:03:04".
    const long long hours = static_cast<long long>(left.TotalHours());
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", hours, static_cast<int>(left.Minutes()),
                  static_cast<int>(left.Seconds()));
    return Strings::GetStringFormat("IDS_UPGRADING", {std::string(text)});
}

// ---- a slot

VORN_DESCRIBE_SHELL_DELEGATE(StructureUpgradeSlotViewFactory)

FERROX_DESCRIBE(StructureUpgradeSlotView) {
    VORN_STRUCTUREUPGRADESLOTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Swaps the whole slot between its normal and locked layouts. Only the alliance-level lock counts
// here; a reached cap or a completed grade stays in the normal layout. A candidate already being
// built is never shown locked, so its timer remains visible even if the level requirement is not
// met.
void StructureUpgradeSlotView::ShowLock(LockType lockType, StructureItemStatus status) {
    const bool locked =
        lockType == LockType::AllianceLevelRequirement && status != StructureItemStatus::Upgrading;
    SetActive(normalGroup, !locked);
    SetActive(lockedGroup, locked);
}

void StructureUpgradeSlotView::ShowLockReason(LockType lockType, std::int32_t lockLevel) {
    // Other lock types leave the old text in place, which does not show because ShowLock opens the
    // locked group only for this same lock type.
    if (lockType != LockType::AllianceLevelRequirement)
        return;
    // The bracketed hex codes colour the text that follows and "[-]" ends the colour, so each
    // opening code needs its own closing one.
    SetText(lockReason, "[06FEFE]" + WarText("IDS_NEEDS") + ":[-] [000000]" +
                            WarText("IDS_ALLIANCE_LEVEL") + " " + std::to_string(lockLevel) +
                            "[-]");
}

// Chooses between "level / cap" and "not owned". A specialisation has a cap of 0 and reads as not
// owned, and so does a first rank still being built: upgrading at level 0. Rank 3 of 5 under
// construction has level 2 and shows "2" and "/5", while an upgrade not yet started at level 0
// shows "0" and "/5".
void StructureUpgradeSlotView::ShowLevel(StructureItemStatus status, std::int32_t level,
                                         std::int32_t cap) {
    const bool upgrading = status == StructureItemStatus::Upgrading;
    // The timer and the cost exclude each other, so exactly one of the two groups is on after each
    // call.
    SetActive(timerGroup, upgrading);
    SetActive(costGroup, !upgrading);
    if (status != StructureItemStatus::None && cap != 0 && !(upgrading && level == 0)) {
        SetText(statusLabel, WarText("IDS_LEVEL"));
        // Colour channels run from 0 to 1, hence the division of the 0 to 255 values; this one is
        // green, the one for "not owned" red.
        if (statusLabelBackground)
            statusLabelBackground->set_color(
                OndraEngine::Color(0.0f, 178.0f / 255.0f, 110.0f / 255.0f, 1.0f));
        if (statusValueLabel) {
            // The other branch switches this object off, so it has to be switched on again when
            // the slot becomes owned.
            statusValueLabel->get_gameObject()->SetActive(true);
            SetText(statusValueLabel, std::to_string(level));
        }
        SetText(statusValueMaxLabel, "/" + std::to_string(cap));
    } else {
        SetText(statusLabel, WarText("IDS_NOT_OWNED"));
        if (statusLabelBackground)
            statusLabelBackground->set_color(
                OndraEngine::Color(1.0f, 66.0f / 255.0f, 60.0f / 255.0f, 1.0f));
        if (statusValueLabel)
            statusValueLabel->get_gameObject()->SetActive(false);
    }
}

void StructureUpgradeSlotView::Wire() {
    using V = StructureUpgradeSlotView;
    const ferrox::Ref<V> self(this);
    const UpgradeSlotModelRef vm = get_viewModel();
    // The binding is added only when one comes back, so a slot can do without its picture.
    if (ferrox::Ref<System::Object> picture = TextureBinding(
            _textureBindingFactory, vm->icon().Object(), iconTexture, "AWStructuresIcons/"))
        AddBinding(std::move(picture));
    // The unary plus turns the captureless lambda into a plain function pointer, which is why the
    // view arrives as a parameter. A null name becomes an empty string before it is upper-cased.
    Bind<V, ferrox::StringRef>(
        *this, vm->upgradeName(), +[](V* v, ferrox::StringRef s) {
            const ferrox::StringRef upper = s ? Upper(s) : ferrox::NewString("");
            // Both layouts carry their own name label, and ShowLock may switch between them at any
            // time, so both are kept filled.
            SetText(v->upgradeNameLabel, upper);
            SetText(v->upgradeNameLockedLabel, upper);
        });
    // The lock type and the status are bound together because ShowLock needs both: a build that
    // starts must lift the locked layout even if the lock type stays the same.
    AddBinding(Bindings::ReadableBinding<LockType, StructureItemStatus>::New(
        System::Action<LockType, StructureItemStatus>::Create<&V::ShowLock>(self), vm->lockType(),
        vm->status()));
    AddBinding(Bindings::ReadableBinding<LockType, std::int32_t>::New(
        System::Action<LockType, std::int32_t>::Create<&V::ShowLockReason>(self), vm->lockType(),
        vm->lockLevel()));
    Bind<V, std::int32_t>(
        *this, vm->upgradeCost(),
        +[](V* v, std::int32_t n) { SetText(v->upgradeCostLabel, DeviceGroupedNumber(n)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->upgradeDescription(),
        +[](V* v, ferrox::StringRef s) { SetText(v->descriptionLabel, s); });
    AddBinding(Bindings::ReadableBinding<StructureItemStatus, std::int32_t, std::int32_t>::New(
        System::Action<StructureItemStatus, std::int32_t, std::int32_t>::Create<&V::ShowLevel>(
            self),
        vm->status(), vm->upgradeLevel(), vm->upgradeLevelCap()));
    // The click goes straight to the view model; the delegate is made on vm, not on this view.
    if (upgradeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            upgradeButton,
            System::Action<>::Create<&IStructureUpgradeSlotViewModel::ShowUpgrade>(vm)));
    Bind<V, float>(
        *this, vm->operationProgress(), +[](V* v, float f) {
            if (v->progressSlider)
                v->progressSlider->set_value(f);
        });
    Bind<V, System::TimeSpan>(
        *this, vm->timeLeft(),
        +[](V* v, System::TimeSpan left) { SetText(v->timerLabel, UpgradeSlotCountdown(left)); });
}

// ---- the list

FERROX_DESCRIBE(StructureUpgradesListView) {
    VORN_STRUCTUREUPGRADESLISTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
}

// Makes the view for one item of the collection. A missing factory and a factory that returns
// nothing end the same way, in a null reference error, before anything is added to the grid or to
// m_Items.
UpgradeSlotViewRef StructureUpgradesListView::CreateStructureSlotView(UpgradeSlotModelRef item) {
    UpgradeSlotViewRef view = _itemViewFactory ? _itemViewFactory->Invoke() : UpgradeSlotViewRef();
    if (!view)
        ferrox::RaiseNullReference();
    if (itemsRoot)
        PutUnder(view->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    view->get_gameObject()->SetActive(true);
    // Has to come before set_viewModel, because the slot's Wire reads the texture factory to bind
    // the icon.
    view->Setup(_textureBindingFactory);
    view->set_viewModel(std::move(item));
    m_Items.push_back(view);
    return view;
}

// Passes the row's index on to NameWarRow and leaves m_Items alone, so that vector keeps creation
// order even when a row is placed elsewhere in the grid.
void StructureUpgradesListView::PlaceStructureSlotView(UpgradeSlotViewRef view,
                                                       std::int32_t index) {
    if (view)
        NameWarRow(view->get_gameObject().Get(), index);
}

void StructureUpgradesListView::RemoveStructureSlotView(UpgradeSlotViewRef view, std::int32_t) {
    // Done before the checks below, so a view the engine has already destroyed is still dropped
    // from the list.
    m_Items.erase(std::remove(m_Items.begin(), m_Items.end(), view), m_Items.end());
    if (!view || !OndraEngine::IsAlive(view))
        return;
    DisposeWarRow(view->get_gameObject().Get());
}

// Lays out the grid and then sizes the surrounding widget to it. OnEnable can call this without a
// view model, in which case the count is 0 and so is the height. With a cell height of 120 and
// three items the widget becomes 360 high.
void StructureUpgradesListView::Reposition() {
    if (!itemsRoot)
        return;
    itemsRoot->Reposition();
    const ferrox::Ref<IStructureUpgradesListViewModel> vm = get_viewModel();
    const std::int32_t count = vm ? vm->items()->get_Count() : 0;
    if (itemsWidget)
        itemsWidget->set_height(
            OndraEngine::Mathf::RoundToInt(itemsRoot->cellHeight * static_cast<float>(count)));
}

void StructureUpgradesListView::Wire() {
    using V = StructureUpgradesListView;
    using Slots = Bindings::ObservableCollectionBinding<UpgradeSlotModelRef, UpgradeSlotViewRef>;
    const ferrox::Ref<V> self(this);
    AddBinding(Slots::Create(get_viewModel()->items(),
                             Slots::Factory::Create<&V::CreateStructureSlotView>(self),
                             Slots::Placer::Create<&V::PlaceStructureSlotView>(self),
                             Slots::Remover::Create<&V::RemoveStructureSlotView>(self),
                             System::Action<>::Create<&V::Reposition>(self)));
    // Registers one more Reposition on delayCall besides the one given to the collection binding.
    // Unwire clears it again, so a rewired view does not gather repeated entries.
    if (delayCall) {
        delayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayCall->Restart();
    }
}

void StructureUpgradesListView::Unwire() {
    if (delayCall)
        delayCall->Clear();
    // Only lets go of the references; disposing a row is the work of RemoveStructureSlotView.
    m_Items.clear();
}

// Makes both views and the slot view factory delegate known to the runtime image under the bastion
// namespace.
void RegisterUpgradeSlotViewClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<StructureUpgradeSlotViewFactory>(image, ns);
    ferrox::RegisterClass<StructureUpgradeSlotView>(image, ns);
    ferrox::RegisterClass<StructureUpgradesListView>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
