/*
 * Shows the keycard dialog and its rows, and registers the UI state that opens it. The state turns
 * the start event into a view model and the view model into an appearance built from the prefab.
 * The dialog view then binds the row collection, making, naming and removing a row view for each
 * row model. Button presses go straight to the view models, and displayed values come back through
 * bindings. The row factory has to be set before the view model, because no row view can be made
 * without it.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace WarViews;
using Localization::Strings;
using KeycardViewRef = ferrox::Ref<KeycardSlotView>;
using KeycardRowRef = ferrox::Ref<IKeycardSlotViewModel>;

// Used as the container key, the prefab to instantiate and the name in the missing component
// error, so these must stay the same string.
inline constexpr const char* kAssignKeycardPrefab = "AssignKeycardView";

// ---- a row

FERROX_DESCRIBE(KeycardSlotView) {
    VORN_KEYCARDSLOTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void KeycardSlotView::ShowPlacement(bool assigned, ferrox::StringRef placement) {
    if (placeButton)
        placeButton->set_isEnabled(!assigned);
    // An assigned keycard without a known structure gets an empty name in the text, so a null
    // placement is never dereferenced.
    SetText(placementLabel,
            assigned ? Strings::GetStringFormat(
                           "IDS_IS_IN_X", {placement ? Upper(placement)->ToUtf8() : std::string()})
                     : Strings::GetString("IDS_IS_NOT_PLACED"));
}

void KeycardSlotView::ShowCanBeAssigned(bool can) {
    if (placeButton)
        placeButton->set_isEnabled(can);
}

// The display callbacks target this view, while the press targets the view model's PlaceHere
// directly.
void KeycardSlotView::Wire() {
    using V = KeycardSlotView;
    const ferrox::Ref<V> self(this);
    const KeycardRowRef vm = get_viewModel();
    // Both values share one binding because the label needs them together: the placement means
    // something just when the keycard is assigned.
    AddBinding(Bindings::ReadableBinding<bool, ferrox::StringRef>::New(
        System::Action<bool, ferrox::StringRef>::Create<&V::ShowPlacement>(self), vm->isAssigned(),
        vm->currentPlacement()));
    // The plus sign turns the captureless lambda into a plain function pointer; the view comes in
    // as its argument.
    Bind<V, bool>(
        *this, vm->canBeAssigned(), +[](V* v, bool can) { v->ShowCanBeAssigned(can); });
    if (placeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            placeButton, System::Action<>::Create<&IKeycardSlotViewModel::PlaceHere>(vm)));
}

// ---- the dialog

VORN_DESCRIBE_SHELL_DELEGATE(KeycardSlotViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AssignKeycardAppearanceFactory)

FERROX_DESCRIBE(AssignKeycardView) {
    VORN_ASSIGNKEYCARDVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
}

// A missing factory and a factory that returns nothing both end in the null reference error. The
// view is put under itemsRoot before it gets its model.
KeycardViewRef AssignKeycardView::CreateKeycardSlotView(KeycardRowRef row) {
    KeycardViewRef view = _itemViewFactory ? _itemViewFactory->Invoke() : KeycardViewRef();
    if (!view)
        ferrox::RaiseNullReference();
    if (itemsRoot)
        PutUnder(view->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    view->set_viewModel(std::move(row));
    return view;
}

// Sets no position; that is left to the grid in RepositionGrid.
void AssignKeycardView::PlaceKeycardSlotView(KeycardViewRef view, std::int32_t index) {
    if (!view)
        return;
    NameWarRow(view->get_gameObject().Get(), index);
}

// A reference can outlive its engine object, for instance when the whole dialog is torn down, so a
// row that is already gone is skipped.
void AssignKeycardView::RemoveKeycardSlotView(KeycardViewRef view, std::int32_t) {
    if (!view || !OndraEngine::IsAlive(view))
        return;
    DisposeWarRow(view->get_gameObject().Get());
}

void AssignKeycardView::RepositionGrid() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void AssignKeycardView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

// The grid goes first, so that the scroll is reset against the rows' new places.
void AssignKeycardView::Reposition() {
    RepositionGrid();
    ResetScroll();
}

void AssignKeycardView::Wire() {
    using V = AssignKeycardView;
    using Binding = Bindings::ObservableCollectionBinding<KeycardRowRef, KeycardViewRef>;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IAssignKeycardViewModel> vm = get_viewModel();
    if (closeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            closeButton, System::Action<>::Create<&IAssignKeycardViewModel::Exit>(vm)));
    Bind<V, bool>(
        *this, vm->isCloseButtonEnabled(), +[](V* v, bool on) {
            // Tested again because the callback runs on later changes too, outside the check made
            // above.
            if (v->closeButton)
                v->closeButton->set_isEnabled(on);
        });
    AddBinding(Binding::Create(vm->items(),
                               Binding::Factory::Create<&V::CreateKeycardSlotView>(self),
                               Binding::Placer::Create<&V::PlaceKeycardSlotView>(self),
                               Binding::Remover::Create<&V::RemoveKeycardSlotView>(self),
                               System::Action<>::Create<&V::Reposition>(self)));
    // Repeats the layout after the first one: grid at delay 1, scroll at delay 3, in the same
    // order as Reposition. Restart comes once both calls are in.
    if (delayCall) {
        delayCall->Add(1, System::Action<>::Create<&V::RepositionGrid>(self));
        delayCall->Add(3, System::Action<>::Create<&V::ResetScroll>(self));
        delayCall->Restart();
    }
}

// Drops delayed calls still waiting, so they don't run on a view that has been unwired.
void AssignKeycardView::Unwire() {
    if (delayCall)
        delayCall->Clear();
}

// ---- the state and factories

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;

// Instantiates the prefab, finds its view and hands it the row factory, then the model. A prefab
// without the view component raises an error naming both.
ObjectRef MakeKeycardDialogAppearance(DI::Container* c, ferrox::Ref<IAssignKeycardViewModel> vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kAssignKeycardPrefab));
    ferrox::Ref<AssignKeycardView> view = go->GetComponent<AssignKeycardView>();
    if (!view)
        UIIoC::Game::Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(kAssignKeycardPrefab).Get(), ferrox::ClassOf<AssignKeycardView>());
    // The slot factory is resolved anew for each row, through the container kept by the delegate.
    view->Setup(KeycardSlotViewFactory::Bind(
        CRef(c), [](DI::Container* c) { return c->Resolve<KeycardSlotViewFactory>()->Invoke(); }));
    view->set_viewModel(std::move(vm));
    return c
        ->Resolve<UIIoC::Game::Common::UpTweenedStackedDialogAppearanceFactory>(
            ferrox::NewString("Fullscreen"))
        ->Invoke(go);
}

// An event of another type yields a dialog with null ids instead of an error.
ObjectRef MakeKeycardDialogModel(DI::Container* c, ObjectRef evt) {
    auto* start = dynamic_cast<EvtAssignKeycard*>(evt.Get());
    return c->Resolve<AssignKeycardViewModelFactory>()->Invoke(start ? start->structureId : nullptr,
                                                               start ? start->playerId : nullptr);
}

// The state hands models over as plain objects, so the type is recovered here; a model of another
// type arrives as null.
ObjectRef KeycardAppearanceOf(DI::Container* c, ObjectRef vm) {
    return c->Resolve<AssignKeycardAppearanceFactory>()->Invoke(
        ferrox::Ref<IAssignKeycardViewModel>(dynamic_cast<IAssignKeycardViewModel*>(vm.Get())));
}

} // namespace

// The state ties the steps together: EvtAssignKeycard goes to MakeKeycardDialogModel, and its
// result to KeycardAppearanceOf, which calls the registered appearance factory.
void RegisterAssignKeycardDialog(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("AssignKeysUIState"), [](CRef c) -> ObjectRef {
            return UIIoC::Game::Common::StartableUIState::New<EvtAssignKeycard>(
                UIIoC::Game::Common::StartedViewModelFactory::Bind(c, &MakeKeycardDialogModel),
                UIIoC::Game::Common::ViewAppearanceFactory::Bind(c, &KeycardAppearanceOf));
        });
    container->Register<AssignKeycardAppearanceFactory>([](CRef c) {
        return AssignKeycardAppearanceFactory::Bind(c, &MakeKeycardDialogAppearance);
    });
    // Registered under the prefab name, the key MakeKeycardDialogAppearance resolves.
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString(kAssignKeycardPrefab), [](CRef c) {
            return UIIoC::Game::Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString(kAssignKeycardPrefab).Get());
        });
    // Row views are spawned without a parent; CreateKeycardSlotView attaches them.
    container->Register<KeycardSlotViewFactory>([](CRef c) {
        return KeycardSlotViewFactory::Bind(c, [](DI::Container* c) {
            return WarViews::SpawnWithoutParent<KeycardSlotView>(*c, "KeycardSlotView");
        });
    });
}

// Covers the two views and the two delegate types described in this namespace.
void RegisterKeycardViewClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<KeycardSlotView>(image, ns);
    ferrox::RegisterClass<KeycardSlotViewFactory>(image, ns);
    ferrox::RegisterClass<AssignKeycardAppearanceFactory>(image, ns);
    ferrox::RegisterClass<AssignKeycardView>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
