/*
 * Shows the soldier places of a structure as a row of slot views and lets the player step through
 * them. The list view's Wire binds the model's item collection to callbacks that create, name and
 * remove slot views under the grid, then schedules layout, scroll reset and centring over the next
 * frames. Each slot view is given its icon factory before its model, because setting the model
 * leads to its own Wire, which reads that factory. Button presses and drags both end in a centred
 * grid child, from which the index and the state of the move buttons are worked out.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentSlotViews.h"

#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace WarViews;
using DeploySlotViewRef = ferrox::Ref<SoldierDeploymentSlotView>;
using DeploySlotModelRef = ferrox::Ref<ISoldierDeploymentSlotViewModel>;

namespace {
// Does nothing for a null button, so callers can pass optional prefab fields unchecked.
void EnableDeployButton(const ferrox::Ref<UIButton>& button, bool on) {
    if (button)
        button->set_isEnabled(on);
}
} // namespace

// ---- a slot

VORN_DESCRIBE_SHELL_DELEGATE(SoldierDeploymentSlotViewFactory)

FERROX_DESCRIBE(SoldierDeploymentSlotView) {
    VORN_SOLDIERDEPLOYMENTSLOTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void SoldierDeploymentSlotView::SetButtonsEnabled(bool enabled) {
    // The true argument takes in buttons on inactive objects as well. That matters because the
    // empty and deployed groups hide each other's buttons, and a hidden one must already be in the
    // right state when its group is shown.
    for (const ferrox::Ref<UIButton>& button :
         get_gameObject()->GetComponentsInChildren<UIButton>(true))
        EnableDeployButton(button, enabled);
    const DeploySlotModelRef vm = get_viewModel();
    // This has to come after the loop, which has just set the keycard button like the others. It
    // ends up following its own flag: with enabled false and that flag true, it alone stays
    // usable. Without a view model it is disabled.
    EnableDeployButton(keycardButton, vm && vm->isAssignCardButtonEnabled()->get_value());
}

// For 40 of 100 the labels read "40" and "/100"; the slash belongs to the maximum's text, so the
// prefab needs no separate label for it.
void SoldierDeploymentSlotView::ShowPower(std::int32_t power, std::int32_t powerMax) {
    SetText(PowerValue, std::to_string(power));
    SetText(PowerMaxValue, "/" + std::to_string(powerMax));
    ShowWarFraction(PowerBar, power, powerMax);
}

void SoldierDeploymentSlotView::Wire() {
    using V = SoldierDeploymentSlotView;
    const ferrox::Ref<V> self(this);
    const DeploySlotModelRef vm = get_viewModel();
    // The handlers are captureless lambdas turned into plain function pointers by the leading +,
    // so they reach the view through v and cannot hold on to anything else.
    Bind<V, bool>(
        *this, vm->isEmpty(), +[](V* v, bool empty) {
            SetActive(v->emptyGroup, empty);
            SetActive(v->deployedGroup, !empty);
        });
    // The factory is stored as a System::Object, so it is cast back here. A missing or different
    // factory, a missing texture or a null result each leave the slot without a picture binding,
    // and the rest of the wiring goes on.
    if (auto* icons = dynamic_cast<UIIoC::Game::Common::Asset::AgentIconBindingFactory*>(
            _iconBindingFactory.Get()))
        if (iconTexture)
            if (ferrox::Ref<System::Object> picture = icons->Invoke(
                    vm->playerIcon().Object(), iconTexture, ferrox::NewString("full")))
                AddBinding(std::move(picture));
    Bind<V, std::int32_t>(
        *this, vm->playerTrainingLevel(), +[](V* v, std::int32_t n) {
            if (v->playerTrainingLevel) {
                // Level 0 hides the label's object; its text is still set to "0" but is not seen.
                v->playerTrainingLevel->get_gameObject()->SetActive(n > 0);
                SetText(v->playerTrainingLevel, std::to_string(n));
            }
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->playerNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->playerLevel(), +[](V* v, std::int32_t n) {
            // The bracketed code colours just the number and [-] ends the colour, so level 12
            // reads as the localized word followed by a coloured 12.
            SetText(v->playerLevelLabel,
                    WarText("IDS_LEVEL") + " [F9C505]" + std::to_string(n) + "[-]");
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerBattleRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->battleRankIcon, s); });
    Bind<V, bool>(
        *this, vm->isButtonsEnabled(), +[](V* v, bool on) { v->SetButtonsEnabled(on); });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerClassIcon(), +[](V* v, ferrox::StringRef s) {
            // A null or empty name hides the icon and leaves its old sprite name in place; it is
            // replaced when the next real name comes.
            const bool shown = s && !s->View().empty();
            if (v->playerClassIcon) {
                v->playerClassIcon->get_gameObject()->SetActive(shown);
                if (shown)
                    v->playerClassIcon->set_spriteName(s);
            }
        });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowPower>(self), vm->power(),
        vm->powerMax()));
    // Both buttons run the same command: filling an empty place and changing its soldier differ
    // only in which group is showing.
    for (const ferrox::Ref<UIButton>& button : {deployButton, changeButton})
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(
                button,
                System::Action<>::Create<&ISoldierDeploymentSlotViewModel::AssignSoldier>(vm)));
    Bind<V, bool>(
        *this, vm->isKeycardAssigned(), +[](V* v, bool assigned) {
            SetActive(v->keycardAssignedGroup, assigned);
            SetActive(v->keycardNotAssignedGroup, !assigned);
        });
    // This shows or hides the keycard button as a whole, while SetButtonsEnabled decides whether
    // it can be pressed. The two are independent, so a visible button may still be disabled.
    Bind<V, bool>(
        *this, vm->canAssignKeycard(), +[](V* v, bool can) {
            if (v->keycardButton)
                v->keycardButton->get_gameObject()->SetActive(can);
        });
    if (keycardButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            keycardButton,
            System::Action<>::Create<&ISoldierDeploymentSlotViewModel::AssignKeycard>(vm)));
}

// ---- the carousel

FERROX_DESCRIBE(StructureSlotsListView) {
    VORN_STRUCTURESLOTSLISTVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&StructureSlotsListView::Update>("Update");
}

// Counts the grid's children, not the model's items, so another object parented under the grid
// would count as a slot.
std::int32_t StructureSlotsListView::SlotCount() {
    return itemsRoot ? itemsRoot->get_transform()->get_childCount() : 0;
}

namespace {
// The child's index among the grid's children; 0 when it is none of them.
std::int32_t ChildIndex(UIWidgetGrid* grid, OndraEngine::GameObject* child) {
    if (!grid || !child)
        return 0;
    ferrox::Ref<OndraEngine::Transform> parent = grid->get_transform();
    for (std::int32_t i = 0; i < parent->get_childCount(); ++i)
        if (parent->GetChild(i)->get_gameObject().Get() == child)
            return i;
    return 0;
}
} // namespace

// With nothing centred the answer is 0, the same as for the first slot, so callers cannot tell the
// two apart.
std::int32_t StructureSlotsListView::Selected() {
    return itemsCenterChild
               ? ChildIndex(itemsRoot.Get(), itemsCenterChild->get_centeredObject().Get())
               : 0;
}

void StructureSlotsListView::MoveSelection(std::int32_t step) {
    const std::int32_t n = SlotCount();
    if (n <= 0 || !itemsCenterChild)
        return;
    // One correction by n is enough because the move buttons step by a single slot. With five
    // slots, a step of 1 from index 4 gives 5 and wraps to 0, and a step of -1 from 0 gives -1 and
    // wraps to 4.
    std::int32_t i = Selected() + step;
    if (i < 0)
        i += n;
    if (i >= n)
        i -= n;
    itemsCenterChild->CenterOn(itemsRoot->get_transform()->GetChild(i));
    // Sets the buttons for the target at once instead of leaving it to Update to notice the new
    // centred object.
    UpdateMoveButtons(i);
}

void StructureSlotsListView::Update() {
    if (!itemsCenterChild)
        return;
    ferrox::Ref<OndraEngine::GameObject> centred = itemsCenterChild->get_centeredObject();
    // Comparing with the object seen last keeps the index search to the calls where the centring
    // has changed, as after a drag.
    if (centred.Get() == _lastSelectedObject.Get())
        return;
    _lastSelectedObject = centred;
    UpdateMoveButtons(Selected());
}

void StructureSlotsListView::CenterOnFirst() {
    if (itemsCenterChild && SlotCount() > 0)
        itemsCenterChild->CenterOn(itemsRoot->get_transform()->GetChild(0));
}

// With three slots, index 0 enables just the right button and index 1 both. With one slot or none,
// both are disabled, since 0 is not below 0 or -1.
void StructureSlotsListView::UpdateMoveButtons(std::int32_t index) {
    EnableDeployButton(moveLeftButton, index > 0);
    EnableDeployButton(moveRightButton, index < SlotCount() - 1);
}

DeploySlotViewRef StructureSlotsListView::CreateStructureSlotView(DeploySlotModelRef item) {
    DeploySlotViewRef view = _itemViewFactory ? _itemViewFactory->Invoke() : DeploySlotViewRef();
    // A missing factory and a factory that returns nothing both raise here, before the view is
    // used.
    if (!view)
        ferrox::RaiseNullReference();
    if (itemsRoot)
        PutUnder(view->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    view->get_gameObject()->SetActive(true);
    // Setup must precede set_viewModel, or the slot would be wired without its icon factory and
    // show no picture.
    view->Setup(_iconBindingFactory);
    view->set_viewModel(std::move(item));
    return view;
}

void StructureSlotsListView::PlaceStructureSlotView(DeploySlotViewRef view, std::int32_t index) {
    if (view)
        NameWarRow(view->get_gameObject().Get(), index);
}

void StructureSlotsListView::RemoveStructureSlotView(DeploySlotViewRef view, std::int32_t) {
    // The reference can outlive the engine object behind it, for instance when the screen is torn
    // down, so a non-null view is also checked for being alive.
    if (!view || !OndraEngine::IsAlive(view))
        return;
    DisposeWarRow(view->get_gameObject().Get());
}

// The buttons are redone here because the slot count may have changed: at index 1 the right button
// is off with two slots but has to come on with a third.
void StructureSlotsListView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
    // A list that lost the centred slot reads as at its first one.
    UpdateMoveButtons(Selected());
}

void StructureSlotsListView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

void StructureSlotsListView::Wire() {
    using V = StructureSlotsListView;
    using Slots = Bindings::ObservableCollectionBinding<DeploySlotModelRef, DeploySlotViewRef>;
    const ferrox::Ref<V> self(this);
    if (itemsRoot && !itemsCenterChild) {
        ferrox::Ref<OndraEngine::GameObject> grid = itemsRoot->get_gameObject();
        // An existing component on the grid is taken before a new one is added, so the grid does
        // not end up with two.
        itemsCenterChild = grid->GetComponent<UICenterOnChild>();
        if (!itemsCenterChild)
            itemsCenterChild = grid->AddComponent<UICenterOnChild>();
    }
    AddBinding(Slots::Create(get_viewModel()->items(),
                             Slots::Factory::Create<&V::CreateStructureSlotView>(self),
                             Slots::Placer::Create<&V::PlaceStructureSlotView>(self),
                             Slots::Remover::Create<&V::RemoveStructureSlotView>(self),
                             System::Action<>::Create<&V::Reposition>(self)));
    // The delegates are kept in fields because Unwire has to remove the same objects that were
    // added here.
    _moveLeftDelegate = EventDelegate::New(System::Action<>::Create<&V::MoveLeft>(self));
    _moveRightDelegate = EventDelegate::New(System::Action<>::Create<&V::MoveRight>(self));
    if (moveLeftButton)
        EventDelegate::Add(moveLeftButton->OnClickList().Get(), _moveLeftDelegate);
    if (moveRightButton)
        EventDelegate::Add(moveRightButton->OnClickList().Get(), _moveRightDelegate);
    _lastSelectedObject = nullptr;
    UpdateMoveButtons(0);
    if (delayCall) {
        // The order matters: the grid is laid out, then the scroll is reset, and only then is the
        // first slot centred, when its position is settled.
        delayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayCall->Add(3, System::Action<>::Create<&V::CenterOnFirst>(self));
        delayCall->Restart();
    }
}

void StructureSlotsListView::Unwire() {
    if (moveLeftButton && _moveLeftDelegate)
        EventDelegate::Remove(moveLeftButton->OnClickList().Get(), _moveLeftDelegate.Get());
    if (moveRightButton && _moveRightDelegate)
        EventDelegate::Remove(moveRightButton->OnClickList().Get(), _moveRightDelegate.Get());
    _moveLeftDelegate = nullptr;
    _moveRightDelegate = nullptr;
    // Drops delayed calls still waiting, so that none of them runs on a list that has been
    // unwired.
    if (delayCall)
        delayCall->Clear();
}

// The slot factory is a delegate type and is registered along with the two views.
void RegisterDeploymentSlotViewClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<SoldierDeploymentSlotViewFactory>(image, ns);
    ferrox::RegisterClass<SoldierDeploymentSlotView>(image, ns);
    ferrox::RegisterClass<StructureSlotsListView>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
