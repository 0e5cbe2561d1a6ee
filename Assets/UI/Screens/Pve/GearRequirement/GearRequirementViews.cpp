/*
 * Shows the gear requirement dialog and its rows, and registers with the container what is needed
 * to open it. An EvtShowPveGearRequirement event carries the mission to the UI state, which has
 * the view model built and then an appearance made around the dialog's prefab. The dialog view
 * binds the view model's requirement list and spawns a gear or agent row for each item, and each
 * row then binds its own view model. Picture factories have to reach a view through Setup before
 * its Wire runs, because Wire reads them from the fields. Purchases and closing go straight from
 * the buttons to the view models; the views keep no purchase state.
 */
#include "UI/Screens/Pve/GearRequirement/GearRequirementViews.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Pictures = UIIoC::Game::Common::Asset;
using namespace ViewHelpers;
using Localization::Strings;
using ObjectRef = ferrox::Ref<System::Object>;
using GORef = ferrox::Ref<OndraEngine::GameObject>;
using BehaviourRef = ferrox::Ref<OndraEngine::FerroxBehaviour>;
using CRef = ferrox::Ref<DI::Container>;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// The three views record their fields from lists, while the registration class has no fields and
// instead declares the IRegistrator interface and the default registrator attribute.
FERROX_DESCRIBE(PveGearItemView){
    VORN_PVEGEARITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PveAgentItemView){
    VORN_PVEAGENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PveRequirementsView){
    VORN_PVEREQUIREMENTSVIEW_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(PveGearRequirementRegistrationClass) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(GearItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentItemViewFactory)
namespace PveGearRequirementRegistration {
// These two delegates have general names, so they sit in a namespace of their own and are
// registered below with that namespace as a prefix.
VORN_DESCRIBE_SHELL_DELEGATE(ViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AppearanceFactory)
} // namespace PveGearRequirementRegistration

// ---- the rows

void PveGearItemView::Setup(ObjectRef textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Writes the price of all missing pieces, not of one. It runs when the unit price changes and
// again from ShowCounts, because the product depends on both values.
void PveGearItemView::OnPriceChanged(std::int32_t newPrice) {
    const ferrox::Ref<PveGearItemViewModel> vm = get_viewModel();
    // Without a view model the count is taken as 0, so the label shows a price of 0.
    const std::int32_t required = vm ? vm->requiredCount()->get_value() : 0;
    // One factor is widened to 64 bits before the multiplication: 3,000,000 times 1,000 is
    // 3,000,000,000, which a 32-bit integer cannot hold.
    SetText(Price, Decimal(static_cast<std::int64_t>(newPrice) * required));
}

// Receives both counts together, because the total needs both of them.
void PveGearItemView::ShowCounts(std::int32_t required, std::int32_t have) {
    SetText(RequiredCount, Strings::GetStringFormat("IDS_NEED", {std::to_string(required)}));
    SetText(HaveCount, Decimal(have));
    // What is missing plus what is owned gives the full demand: required 2 and have 3 pass 5 to
    // the label, behind a slash. The sum is widened first, for the same reason as the price.
    SetText(TotalRequiredCount, Signed("/", static_cast<std::int64_t>(required) + have));
    // A new required count changes the price label even if the unit price stays the same, so it is
    // written again here.
    if (const ferrox::Ref<PveGearItemViewModel> vm = get_viewModel())
        OnPriceChanged(vm->price()->get_value());
}

// Needs the view model to be set already, since its values are read here without a check.
void PveGearItemView::Wire() {
    using V = PveGearItemView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<PveGearItemViewModel> vm = get_viewModel();
    BindPicture<Pictures::TextureBindingFactory>(*this, _textureBindingFactory, vm->icon().Object(),
                                                 Icon, "Gear/");
    // The plus sign turns the lambda into a plain function pointer, which works only while it
    // captures nothing; the view therefore arrives as the argument v.
    Bind<V, bool>(
        *this, vm->canBuy(), +[](V* v, bool can) { SetEnabled(v->BuyButton, can); });
    // The button is optional: a prefab that leaves it unassigned gets no click binding.
    if (BuyButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            BuyButton, System::Action<>::Create<&PveGearItemViewModel::Buy>(vm)));
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->Name, Upper(s)); });
    Bind<V, std::int32_t>(
        *this, vm->price(), +[](V* v, std::int32_t p) { v->OnPriceChanged(p); });
    // A single binding watches both counts, so ShowCounts gets a matching pair whichever of them
    // changes.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowCounts>(self),
        vm->requiredCount(), vm->haveCount()));
}

void PveAgentItemView::Setup(ObjectRef iconBindingFactory, ObjectRef backBindingFactory) {
    // Both factories come from the dialog, which hands them on to each agent row in
    // CreateItemView; the gear row gets its own where it is spawned.
    _iconBindingFactory = std::move(iconBindingFactory);
    _backBindingFactory = std::move(backBindingFactory);
}

// Simpler than the gear row: with no counts to combine, the price goes directly into its label.
void PveAgentItemView::Wire() {
    using V = PveAgentItemView;
    const ferrox::Ref<PveAgentItemViewModel> vm = get_viewModel();
    BindPicture<Pictures::AgentIconBindingFactory>(*this, _iconBindingFactory, vm->icon().Object(),
                                                   Icon, "head");
    BindPicture<Pictures::AgentBackgroundBindingFactory>(
        *this, _backBindingFactory, vm->background().Object(), BackIcon, "head");
    if (BuyButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            BuyButton, System::Action<>::Create<&PveAgentItemViewModel::Buy>(vm)));
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->Name, Upper(s)); });
    Bind<V, std::int32_t>(
        *this, vm->price(), +[](V* v, std::int32_t p) { SetText(v->Price, Decimal(p)); });
}

// ---- the dialog

void PveRequirementsView::Setup(ferrox::Ref<GearItemViewFactory> gearFactory,
                                ferrox::Ref<AgentItemViewFactory> agentFactory,
                                ObjectRef iconBindingFactory,
                                ObjectRef agentBackgroundBindingFactory) {
    _gearFactory = std::move(gearFactory);
    _agentFactory = std::move(agentFactory);
    _iconBindingFactory = std::move(iconBindingFactory);
    _agentBackgroundBindingFactory = std::move(agentBackgroundBindingFactory);
}

namespace {
// Hangs a new row under the table and gives it the table's layer. Without a table the row stays
// where it was spawned.
void PutUnderTable(OndraEngine::FerroxBehaviour& view, const ferrox::Ref<::UIWidgetTable>& table) {
    if (!table)
        return;
    GORef parent = table->get_gameObject();
    view.get_transform()->SetParent(parent->get_transform().Get(), false);
    NGUITools::SetLayer(view.get_gameObject().Get(), parent->get_layer());
}
} // namespace

// Called by the collection binding for each item. The item's type picks the factory; both row
// classes are final and unrelated, so at most one cast succeeds and their order does not matter.
BehaviourRef PveRequirementsView::CreateItemView(ObjectRef item) {
    if (auto* gear = dynamic_cast<PveGearItemViewModel*>(item.Get())) {
        // A missing factory raises a null reference here, before any row exists.
        if (!_gearFactory)
            ferrox::RaiseNullReference();
        ferrox::Ref<PveGearItemView> view = _gearFactory->Invoke();
        PutUnderTable(*view, itemsRoot);
        view->set_viewModel(ferrox::Ref<PveGearItemViewModel>(gear));
        return view;
    }
    if (auto* agent = dynamic_cast<PveAgentItemViewModel*>(item.Get())) {
        if (!_agentFactory)
            ferrox::RaiseNullReference();
        ferrox::Ref<PveAgentItemView> view = _agentFactory->Invoke();
        PutUnderTable(*view, itemsRoot);
        // The picture factories go in before the view model, so they are in place by the time the
        // row wires itself to it.
        view->Setup(_iconBindingFactory, _agentBackgroundBindingFactory);
        view->set_viewModel(ferrox::Ref<PveAgentItemViewModel>(agent));
        return view;
    }
    // Reached by an item of any other type and also by a null item, since both casts then yield
    // null.
    ferrox::Throw<System::NotImplementedException>("The method or operation is not implemented.");
}

void PveRequirementsView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void PveRequirementsView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

// Names the row after its position with two digits, so 3 becomes "03" and sorts as text before
// "12". Text order matches the index from 0 to 99.
void PveRequirementsView::PlaceCategoryView(BehaviourRef view, std::int32_t index) {
    char name[16];
    // Sixteen characters hold any 32-bit number with its sign and the closing zero.
    std::snprintf(name, sizeof name, "%02d", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}
// Ignores the index; the row itself is all it needs.
void PveRequirementsView::RemoveCategoryView(BehaviourRef view, std::int32_t) {
    GORef go = view->get_gameObject();
    // The row is hidden and detached before it is destroyed, so a Reposition that follows no
    // longer finds it under the table.
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

// Binds only through the interface, and like the rows it needs the view model to be set first.
void PveRequirementsView::Wire() {
    using V = PveRequirementsView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IPveReqirementsViewModel> vm = get_viewModel();
    // The binding gets one delegate each for creating, placing and removing a row, and Reposition
    // as its closing action. Placing and removing are static because they work on the row alone.
    AddBinding(Bindings::CreateCollectionBinding(
        vm->requirements(),
        Bindings::ItemFactoryDelegate<ObjectRef, BehaviourRef>::Create<&V::CreateItemView>(self),
        Bindings::ItemPlacementDelegate<BehaviourRef>::Static(&V::PlaceCategoryView),
        Bindings::ItemRemovalDelegate<BehaviourRef>::Static(&V::RemoveCategoryView),
        System::Action<>::Create<&V::Reposition>(self)));
    if (buttonBuyAll)
        AddBinding(Bindings::UIButtonBinding::Create(
            buttonBuyAll, System::Action<>::Create<&IPveReqirementsViewModel::BuyAll>(vm)));
    if (buttonClose)
        AddBinding(Bindings::UIButtonBinding::Create(
            buttonClose, System::Action<>::Create<&IPveReqirementsViewModel::Close>(vm)));
    Bind<V, std::int32_t>(
        *this, vm->totalPrice(), +[](V* v, std::int32_t n) { SetText(v->totalPrice, Decimal(n)); });
    // Switches the root object that holds the buy-all controls, so nothing of them stays visible
    // once nothing is left to buy.
    Bind<V, bool>(
        *this, vm->canByAll(), +[](V* v, bool can) { SetActive(v->buyAllRoot, can); });
    // Queues a further Reposition and a ResetScroll on top of the binding's own calls. Both are
    // added before Restart; without this component neither is queued.
    if (delayDelegateCall) {
        delayDelegateCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayDelegateCall->Add(3, System::Action<>::Create<&V::ResetScroll>(self));
        delayDelegateCall->Restart();
    }
}

// ---- the registration

namespace {
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

ObjectRef BuildState(DI::Container* c, CloseAction close) {
    // The closure keeps the container in slot 0 and the close action in slot 1. The lambda fetches
    // them by number, so the order in Capture and the numbers below must change together.
    auto models = Common::StartedViewModelFactory::Bind(
        Capture(CRef(c), close), [](Closure* k, ObjectRef evt) -> ObjectRef {
            // The state is created for this same event type further down; any other event, or
            // null, ends in a null reference.
            auto* show = dynamic_cast<EvtShowPveGearRequirement*>(evt.Get());
            if (!show)
                ferrox::RaiseNullReference();
            // The factory is resolved when the event arrives, not when the state is built. The
            // cast of slot 1 is unchecked and relies on the close action having been stored there.
            return k->Get<DI::Container>(0)
                ->Resolve<PveGearRequirementRegistration::ViewModelFactory>()
                ->Invoke(show->pveMission,
                         CloseAction(static_cast<System::Action<>*>(k->Get<System::Object>(1))));
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(
        CRef(c), [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<PveGearRequirementRegistration::AppearanceFactory>()->Invoke(
                ferrox::Ref<IPveReqirementsViewModel>(
                    dynamic_cast<IPveReqirementsViewModel*>(vm.Get())));
        });
    // MultiState takes an array, so the dialog's only state is wrapped in an array of one.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(1);
    parts[0] = Common::StartableUIState::New<EvtShowPveGearRequirement>(models, appearances);
    return UIIoC::Common::Fsm::MultiState::New(parts);
}

// Builds the dialog around a view model that already exists: prefab first, then the view's
// factories, then the view model, and last the appearance that wraps the game object.
AppearanceRef MakeAppearance(DI::Container* c, ferrox::Ref<IPveReqirementsViewModel> vm) {
    // This name is the container key, not the prefab's name; it must match the named registration
    // in Register, which instantiates "PveRequirementsDialog".
    GORef go = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("PveRequirementView"));
    ferrox::Ref<PveRequirementsView> view =
        go ? go->GetComponent<PveRequirementsView>() : ferrox::Ref<PveRequirementsView>();
    // Covers two cases at once: no game object came back, or it lacks the view component.
    if (!view)
        ferrox::Throw<System::NullReferenceException>(
            "Prefab 'PveRequirementsDialog' does not contain component of type "
            "'PveRequirementsView'");
    // The agent picture factories are not used by the dialog itself; it stores them and passes
    // them to each agent row.
    view->Setup(c->Resolve<GearItemViewFactory>(), c->Resolve<AgentItemViewFactory>(),
                c->TryResolve<Pictures::AgentIconBindingFactory>(),
                c->TryResolve<Pictures::AgentBackgroundBindingFactory>());
    view->set_viewModel(std::move(vm));
    return c->Resolve<UIIoC::Game::Common::UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
}
} // namespace

// Registers recipes only: the lambdas run when something is resolved, and the factories they bind
// do their work when invoked.
void PveGearRequirementRegistrationClass::Register(DI::Container* container) {
    const CRef c(container);
    c->Register<PveGearRequirementUIStateFactory>(
        [](CRef c) { return PveGearRequirementUIStateFactory::Bind(c, &BuildState); });
    // The mission and the close action come from the caller at each invocation; the other
    // arguments are resolved from the container at that moment, so each call creates a new view
    // model.
    c->Register<PveGearRequirementRegistration::ViewModelFactory>([](CRef c) {
        return PveGearRequirementRegistration::ViewModelFactory::Bind(
            c,
            [](DI::Container* c, PveMissionRefRef mission,
               CloseAction close) -> ferrox::Ref<IPveReqirementsViewModel> {
                return PveGearReqirementsViewModel::New(
                    c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                    std::move(mission), std::move(close), c->Resolve<PveGearItemViewModelFactory>(),
                    c->Resolve<PveAgentItemViewModelFactory>(),
                    c->Resolve<UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand>());
            });
    });
    c->Register<PveGearRequirementRegistration::AppearanceFactory>([](CRef c) {
        return PveGearRequirementRegistration::AppearanceFactory::Bind(c, &MakeAppearance);
    });
    // Registered under a name, so that a request for a game object with this key gets the dialog's
    // prefab.
    c->Register<OndraEngine::GameObject>(
        ferrox::NewString("PveRequirementView"), [](CRef c) -> GORef {
            return UIIoC::Game::Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString("PveRequirementsDialog").Get());
        });
    c->Register<GearItemViewFactory>([](CRef c) {
        return GearItemViewFactory::Bind(c, [](DI::Container* c) {
            ferrox::Ref<PveGearItemView> view =
                Tools::Spawn<PveGearItemView>(CRef(c), ferrox::NewString("PveGearItem"));
            // The gear row receives its texture factory here, right after spawning, so
            // CreateItemView only has to set the view model.
            view->Setup(c->TryResolve<Pictures::TextureBindingFactory>());
            return view;
        });
    });
    // Spawns the bare agent row without calling Setup; CreateItemView must do that before it sets
    // the view model.
    c->Register<AgentItemViewFactory>([](CRef c) {
        return AgentItemViewFactory::Bind(c, [](DI::Container* c) {
            return Tools::Spawn<PveAgentItemView>(CRef(c), ferrox::NewString("PveAgentItem"));
        });
    });
}

void RegisterGearRequirementViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PveGearItemView>(image, kGearRequirementNamespace);
    ferrox::RegisterClass<PveAgentItemView>(image, kGearRequirementNamespace);
    ferrox::RegisterClass<PveRequirementsView>(image, kGearRequirementNamespace);
    ferrox::RegisterClass<GearItemViewFactory>(image, kGearRequirementNamespace);
    ferrox::RegisterClass<AgentItemViewFactory>(image, kGearRequirementNamespace);
    // The explicit name with a slash gives the delegate its enclosing name, which keeps the
    // general "ViewModelFactory" distinct within the namespace.
    ferrox::RegisterClass<PveGearRequirementRegistration::ViewModelFactory>(
        image, kGearRequirementNamespace, "PveGearRequirementRegistration/ViewModelFactory");
    ferrox::RegisterClass<PveGearRequirementRegistration::AppearanceFactory>(
        image, kGearRequirementNamespace, "PveGearRequirementRegistration/AppearanceFactory");
    ferrox::RegisterClass<PveGearRequirementRegistrationClass>(image, kGearRequirementNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement
