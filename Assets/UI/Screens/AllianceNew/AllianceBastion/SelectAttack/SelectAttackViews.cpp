/*
 * Builds the attack selection dialog on screen and ties it to its view models. The show event
 * starts a UI state, which makes the dialog's model from the event and then resolves the prefab,
 * gives its view an entry factory and sets the model on it. From there the bindings made in `Wire`
 * do the work: the items collection creates, places and removes entry views, and the remaining
 * bindings keep the title and buttons current. The entry factory has to be in place before the
 * model is set, because the collection binding creates entries through it.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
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
using AttackEntryViewRef = ferrox::Ref<AttackItemView>;
using AttackEntryRef = ferrox::Ref<IAttackItemViewModel>;

// Serves both as the container key and as the prefab name to instantiate, so registration and
// lookup can't drift apart.
inline constexpr const char* kSelectAttackPrefab = "SelectAttackView";

// ---- an entry

FERROX_DESCRIBE(AttackItemView) {
    VORN_ATTACKITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Widgets are tested for null before use, so a prefab that lacks one of them loses that feature
// and the rest still binds.
void AttackItemView::Wire() {
    using V = AttackItemView;
    const AttackEntryRef vm = get_viewModel();
    if (PerformButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            PerformButton, System::Action<>::Create<&IAttackItemViewModel::Perform>(vm)));
    // The leading plus turns the lambda into a plain function pointer. It therefore can't capture
    // anything, and the view arrives as the argument `v`.
    Bind<V, bool>(
        *this, vm->isDefault(), +[](V* v, bool plain) {
            // Exactly one of the two parts is asked to be active: a plain attack gives true and
            // false, a class power gives false and true.
            SetActive(v->defaultPart, plain);
            SetActive(v->classAttackPart, !plain);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) {
            if (v->NameLabel)
                v->NameLabel->set_nonLocalizedText(Upper(s));
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->description(), +[](V* v, ferrox::StringRef s) {
            if (v->DescLabel)
                v->DescLabel->set_nonLocalizedText(s);
        });
}

// ---- the dialog

VORN_DESCRIBE_SHELL_DELEGATE(AttackItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SelectAttackAppearanceFactory)

FERROX_DESCRIBE(SelectAttackView) {
    VORN_SELECTATTACKVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
}

// Called by the collection binding for an item that needs a view. The new view is put under the
// grid before it gets its model, so it is already in its final place in the hierarchy when it
// starts to bind.
AttackEntryViewRef SelectAttackView::CreateAttackItemView(AttackEntryRef item) {
    AttackEntryViewRef view = _itemViewFactory ? _itemViewFactory->Invoke() : AttackEntryViewRef();
    // Covers both a factory that was never set and a factory that returned nothing. Either one
    // stops here, before the view is used.
    if (!view)
        ferrox::RaiseNullReference();
    if (Items)
        PutUnder(view->get_gameObject().Get(), Items->get_gameObject().Get());
    view->set_viewModel(std::move(item));
    return view;
}

void SelectAttackView::PlaceAttackItemView(AttackEntryViewRef view, std::int32_t index) {
    if (!view)
        return;
    // Names the row by its list position, so the row's object name follows the order of the
    // collection.
    NameWarRow(view->get_gameObject().Get(), index);
}

void SelectAttackView::RemoveAttackItemView(AttackEntryViewRef view, std::int32_t) {
    // The engine may already have destroyed the object, for example along with its parent, while
    // this reference still exists. The null test comes first, and a dead view is left alone.
    if (!view || !OndraEngine::IsAlive(view))
        return;
    DisposeWarRow(view->get_gameObject().Get());
}

void SelectAttackView::RepositionGrid() {
    if (Items)
        Items->Reposition();
}

void SelectAttackView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

// The order matters: the scroll position is reset against the extent of the entries, which is
// known only once the grid has laid them out.
void SelectAttackView::Reposition() {
    RepositionGrid();
    ResetScroll();
}

void SelectAttackView::ShowClassName(ferrox::StringRef name) {
    // Null is tested before `View()` is called on the name, and an empty name counts as none.
    if (!TitleLabel || !name || name->View().empty())
        return;
    // The upper-cased name is the format's single argument, so a class called "Scout" is passed in
    // as "SCOUT".
    TitleLabel->set_text(
        Localization::Strings::GetStringFormat("IDS_SELECT_ATTACK", {Upper(name)->ToUtf8()}));
}

void SelectAttackView::Wire() {
    using V = SelectAttackView;
    using Binding = Bindings::ObservableCollectionBinding<AttackEntryRef, AttackEntryViewRef>;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<ISelectAttackViewModel> vm = get_viewModel();
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&ISelectAttackViewModel::Close>(vm)));
    // The last argument runs `Reposition` after the collection changes, so added or removed
    // entries are laid out again and the list goes back to its top.
    AddBinding(Binding::Create(vm->items(),
                               Binding::Factory::Create<&V::CreateAttackItemView>(self),
                               Binding::Placer::Create<&V::PlaceAttackItemView>(self),
                               Binding::Remover::Create<&V::RemoveAttackItemView>(self),
                               System::Action<>::Create<&V::Reposition>(self)));
    Bind<V, bool>(
        *this, vm->isCloseButtonEnabled(), +[](V* v, bool on) {
            if (v->CloseButton)
                v->CloseButton->set_isEnabled(on);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerClassName(), +[](V* v, ferrox::StringRef s) { v->ShowClassName(s); });
    // Repeats the two halves of `Reposition` a little later, the grid with the smaller delay and
    // the scroll reset after it, so the reset still works on a grid that has been laid out.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&V::RepositionGrid>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Restart();
    }
}

// Drops the queued layout calls, which hold a reference to this view and would otherwise still run
// on it after it is unwired.
void SelectAttackView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
}

// ---- the state and factories

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;

ObjectRef MakeSelectAttackAppearance(DI::Container* c, ferrox::Ref<ISelectAttackViewModel> vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kSelectAttackPrefab));
    // A prefab without the view component is a setup error, so it raises with the prefab's name
    // and the expected class and does not carry on with a null view.
    ferrox::Ref<SelectAttackView> view = go->GetComponent<SelectAttackView>();
    if (!view)
        UIIoC::Game::Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(kSelectAttackPrefab).Get(), ferrox::ClassOf<SelectAttackView>());
    // Has to come before the model is set: the items binding calls `CreateAttackItemView`, which
    // raises a null reference when there is no entry factory.
    view->Setup(c->Resolve<AttackItemViewFactory>());
    view->set_viewModel(std::move(vm));
    return c->Resolve<UIIoC::Game::Common::UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
}

// An entry is made with no parent: the dialog puts it under its grid itself.
AttackEntryViewRef SpawnAttackItemView(DI::Container* c) {
    return WarViews::SpawnWithoutParent<AttackItemView>(*c, "AttackItemView");
}

ObjectRef MakeSelectAttackModel(DI::Container* c, ObjectRef evt) {
    // The cast gives null for a missing event or one of another type. The model is then still
    // made, with neither a target nor a callback.
    auto* start = dynamic_cast<EvtShowSelectAttack*>(evt.Get());
    return c->Resolve<SelectAttackViewModelFactory>()->Invoke(
        start ? start->targetSoldierInfo : nullptr, start ? start->onAttack : nullptr);
}

ObjectRef SelectAttackAppearanceOf(DI::Container* c, ObjectRef vm) {
    return c->Resolve<SelectAttackAppearanceFactory>()->Invoke(
        ferrox::Ref<ISelectAttackViewModel>(dynamic_cast<ISelectAttackViewModel*>(vm.Get())));
}

} // namespace

// The registrations are lambdas, so nothing is built until it is resolved. The state and the
// prefab object are registered by name because their types, IState and GameObject, are too general
// to tell one from another.
void RegisterSelectAttackDialog(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("SelectAttackUIState"), [](CRef c) -> ObjectRef {
            return UIIoC::Game::Common::StartableUIState::New<EvtShowSelectAttack>(
                UIIoC::Game::Common::StartedViewModelFactory::Bind(c, &MakeSelectAttackModel),
                UIIoC::Game::Common::ViewAppearanceFactory::Bind(c, &SelectAttackAppearanceOf));
        });
    container->Register<SelectAttackAppearanceFactory>(
        [](CRef c) { return SelectAttackAppearanceFactory::Bind(c, &MakeSelectAttackAppearance); });
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString(kSelectAttackPrefab), [](CRef c) {
            return UIIoC::Game::Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString(kSelectAttackPrefab).Get());
        });
    container->Register<AttackItemViewFactory>(
        [](CRef c) { return AttackItemViewFactory::Bind(c, &SpawnAttackItemView); });
}

// The two factory delegates are runtime classes like the views, so they have to be registered here
// as well.
void RegisterSelectAttackViewClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<AttackItemView>(image, ns);
    ferrox::RegisterClass<AttackItemViewFactory>(image, ns);
    ferrox::RegisterClass<SelectAttackAppearanceFactory>(image, ns);
    ferrox::RegisterClass<SelectAttackView>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
