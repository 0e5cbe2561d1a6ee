/*
 * Builds the dialog that offers to restore HP for money: a view model over the play rules, a view
 * that binds widgets to it, and the container registrations that join them. The state factory
 * creates the view model through one factory and hands it to a second, which finds the view
 * object, attaches the model and wraps the result as a dialog. Cost and availability are computed
 * from PlayRules by reader methods, and a rules event triggers the change signal. A purchase goes
 * through the spend-money command first, and PurchaseHeal and the close callback run only from the
 * callback given to that command.
 */
#include "UI/Screens/HPRestoration/HPRestoration.h"

#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::HPRestoration {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using VMRef = ferrox::Ref<HPRestorationViewModel>;
using Tarnwick::Game::Model::Enums::AnalyticSinkInfo;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Enums::Resource;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Fsm = UIIoC::Common::Fsm;

constexpr const char* kPrefab = "HPRestorationDialog";
constexpr const char* kViewObject = "HPRestorationView";

// The rules are held as a plain Object reference, so each use casts back. A null reference and an
// object of another type end the same way, with a null-reference exception.
PlayRules& Rules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Lets a callback be absent. This matters for _showHelp, which New accepts without a check.
void Invoke(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}

} // namespace

FERROX_DESCRIBE(IHPRestorationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(HPRestorationViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_HPRESTORATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Restore);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, ReadCost);
    FERROX_METHOD(builder, ReadCanRestore);
    FERROX_METHOD(builder, HandleStateChanged);
    FERROX_METHOD(builder, Purchase);
    FERROX_METHOD(builder, Nothing);
}

// Validation comes before allocation, so a rejected argument leaves no half-built view model and
// no event subscription. For info and orders the cast fails on null and on a wrong type alike, and
// both are reported as a null argument. showHelp may be null.
VMRef HPRestorationViewModel::New(ObjectRef info, ObjectRef orders,
                                  ferrox::Ref<SpendMoneyDialogCommand> spendMoney,
                                  ferrox::Ref<System::Action<>> close,
                                  ferrox::Ref<System::Action<>> showHelp) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!spendMoney)
        ferrox::corlib::ThrowArgumentNull("spendMoney");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    VMRef vm = ferrox::New<HPRestorationViewModel>();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_spendMoney = std::move(spendMoney);
    vm->_close = std::move(close);
    vm->_showHelp = std::move(showHelp);
    // Subscribing comes last because Rules reads vm->_info, and because a handler should only be
    // reachable once the fields are filled.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&HPRestorationViewModel::HandleStateChanged>(vm));
    return vm;
}

// Undoes the subscription made in New. The delegate is built afresh, so removal depends on it
// matching the original by target and method, and the two Create calls must stay in step.
void HPRestorationViewModel::OnDestroyed() {
    // A direct cast is used instead of Rules(), so teardown skips a missing rules object rather
    // than raising.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&HPRestorationViewModel::HandleStateChanged>(VMRef(this)));
    IHPRestorationViewModel::OnDestroyed();
}

// Does not work out which value changed; any rules state change raises the same signal for the
// whole view model.
void HPRestorationViewModel::HandleStateChanged() {
    SignalStuffThatChanged();
}

std::int32_t HPRestorationViewModel::ReadCost() {
    return Rules(_info).GetPlayerHealingSCRequired();
}

// The comparison is strict: 40 of 50 HP gives true, while 50 of 50 gives false, as does a current
// value above the maximum.
bool HPRestorationViewModel::ReadCanRestore() {
    PlayRules& rules = Rules(_info);
    return rules.GetEffectiveCoreCurStat(CoreStat::HP) <
           rules.GetEffectiveCoreMaxStat(CoreStat::HP);
}

// Passes a reader rather than a number, so the cost comes from ReadCost and not from a value
// stored when the view model was built.
Readable<std::int32_t> HPRestorationViewModel::cost() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&HPRestorationViewModel::ReadCost>(VMRef(this)));
}

Readable<bool> HPRestorationViewModel::canRestore() {
    return Cache<bool>(
        System::Func<bool>::Create<&HPRestorationViewModel::ReadCanRestore>(VMRef(this)));
}

void HPRestorationViewModel::Nothing() {}

// Starts the purchase but heals nothing itself. HP is bought only if the spend-money command calls
// Purchase.
void HPRestorationViewModel::Restore() {
    const VMRef keep(this);
    ferrox::Ref<AnalyticSinkInfo> sink = AnalyticSinkInfo::New();
    sink->itemName = ferrox::NewString("health_refill");
    sink->itemCategory =
        ferrox::NewString(std::string(Tarnwick::Game::Model::Enums::ItemCategory::CONSUMABLES));
    // Of the two callbacks, the first does nothing and the second is Purchase. Swapping them would
    // still compile, since both have the same type.
    _spendMoney->Invoke(
        ReadCost(), Resource::Money, System::Action<>::Static(&HPRestorationViewModel::Nothing),
        System::Action<>::Create<&HPRestorationViewModel::Purchase>(keep), std::move(sink));
}

// Reads the cost again instead of reusing the figure given to the spend-money command. The heal is
// ordered before the close callback runs, and keep holds a reference to this object until both are
// done.
void HPRestorationViewModel::Purchase() {
    const VMRef keep(this);
    // The reference cast throws on a mismatch instead of yielding null; New has already checked
    // that _orders has this type.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).PurchaseHeal(ReadCost());
    Invoke(_close);
}

void HPRestorationViewModel::Close() {
    Invoke(_close);
}

void HPRestorationViewModel::ShowHelp() {
    Invoke(_showHelp);
}

// --- the view

FERROX_DESCRIBE(HPRestorationView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_HPRESTORATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowCost);
    FERROX_METHOD(builder, ShowCanRestore);
}

// Writes plain digits with no grouping, so 1250 shows as "1250", and bypasses the localized string
// lookup.
void HPRestorationView::ShowCost(std::int32_t cost) {
    if (CostLabel)
        CostLabel->set_nonLocalizedText(ferrox::NewString(std::to_string(cost).c_str()));
}

// Switches the dialog between two layouts. With HP missing, the cost group shows and the purchase
// button is enabled; at full HP the other group replaces it and the button is disabled. Every
// widget is checked, so an unassigned one is skipped without affecting the rest.
void HPRestorationView::ShowCanRestore(bool canRestore) {
    if (BabbleLebel)
        BabbleLebel->set_nonLocalizedText(Localization::Strings::GetString(
            canRestore ? "IDS_OUR_AGENCY_IS_EXPOSED_TO_ATTACK_WOULD_YOU_LIKE_TO_USE_FUNDS_TO_"
                         "MINIMIZE_EXPOSURE"
                       : "IDS_ANY_PLANS_FOR_TONIGHT"));
    if (CostGroup)
        CostGroup->SetActive(canRestore);
    if (MinimumExposureGroup)
        MinimumExposureGroup->SetActive(!canRestore);
    if (PurchaseButton)
        PurchaseButton->set_isEnabled(canRestore);
}

// The view model must be set before this runs, because vm is dereferenced without a check.
void HPRestorationView::Wire() {
    const ferrox::Ref<HPRestorationView> self(this);
    const ferrox::Ref<IHPRestorationViewModel> vm = get_viewModel();
    // The two value bindings are added unconditionally since their handlers test the widgets
    // themselves. The button bindings below need an existing button, hence their checks.
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&HPRestorationView::ShowCost>(self), vm->cost()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&HPRestorationView::ShowCanRestore>(self), vm->canRestore()));
    if (PurchaseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            PurchaseButton, System::Action<>::Create<&IHPRestorationViewModel::Restore>(vm)));
    if (CrossButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CrossButton, System::Action<>::Create<&IHPRestorationViewModel::Close>(vm)));
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IHPRestorationViewModel::ShowHelp>(vm)));
}

// --- the registration

VORN_DESCRIBE_SHELL_DELEGATE(HPRestorationViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(HPRestorationAppearanceFactory)

FERROX_DESCRIBE(RefillEnergyRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

// Produces a multi-state holding a single UI state. Nothing is resolved here; the view model and
// the dialog are made when the bound factories are invoked.
ObjectRef MakeState(DI::Container* c, ferrox::Ref<System::Action<>> close) {
    using System::Runtime::CompilerServices::Closure;
    auto viewModels = Common::ViewModelFactory::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), close), [](Closure* captured) {
            // The indices follow the order given to Capture: 0 is the container, 1 the close
            // callback. Reordering one side means reordering the other.
            DI::Container* from = captured->Get<DI::Container>(0);
            return ObjectRef(from->Resolve<HPRestorationViewModelFactory>()->Invoke(
                ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1))));
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(CRef(c), [](DI::Container* from,
                                                                       ObjectRef vm) {
        // The view model arrives as a plain Object, so it is cast back to the interface the
        // appearance factory expects.
        return from->Resolve<HPRestorationAppearanceFactory>()->Invoke(
            ferrox::Ref<IHPRestorationViewModel>(dynamic_cast<IHPRestorationViewModel*>(vm.Get())));
    });
    ferrox::ArrayRef<ObjectRef> parts = ferrox::ArrayRef<ObjectRef>::New(1);
    parts[0] = Common::UIState::New(viewModels, appearances);
    return Fsm::MultiState::New(parts);
}

} // namespace

// The Resolve calls sit inside the bound callbacks, so the order of these registrations does not
// matter; the view object used by the appearance factory is registered last.
void RefillEnergyRegistration::Register(DI::Container* container) {
    container->Register<HPRestorationUIStateFactory>(
        [](CRef c) { return HPRestorationUIStateFactory::Bind(c, &MakeState); });
    container->Register<HPRestorationViewModelFactory>([](CRef c) {
        return HPRestorationViewModelFactory::Bind(
            c,
            [](DI::Container* from,
               ferrox::Ref<System::Action<>> close) -> ferrox::Ref<IHPRestorationViewModel> {
                auto help = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
                    // The help topic is an enum value, boxed because the command is passed an
                    // object.
                    owner->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Healing));
                });
                return HPRestorationViewModel::New(
                    ObjectRef(from->Resolve<PlayRules>()),
                    from->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                    from->Resolve<SpendMoneyDialogCommand>(), std::move(close), help);
            });
    });
    container->Register<HPRestorationAppearanceFactory>([](CRef c) {
        return HPRestorationAppearanceFactory::Bind(
            c, [](DI::Container* from, ferrox::Ref<IHPRestorationViewModel> vm) -> ObjectRef {
                // This name is the container key and must equal the one in the GameObject
                // registration below. It differs from the prefab name, which is used for
                // instantiating and for the error.
                ferrox::Ref<OndraEngine::GameObject> go =
                    from->Resolve<OndraEngine::GameObject>(ferrox::NewString(kViewObject));
                ferrox::Ref<HPRestorationView> view = go->GetComponent<HPRestorationView>();
                if (!view)
                    Common::RegistrationDetail::RaiseMissingComponent(
                        ferrox::NewString(kPrefab).Get(), ferrox::ClassOf<HPRestorationView>());
                // The model is attached before the object goes to the dialog factory, so the view
                // already has its data source when it is wrapped.
                view->set_viewModel(std::move(vm));
                return from->Resolve<Common::TweenedStackedDialogAppearanceFactory>()->Invoke(go);
            });
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kViewObject), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kPrefab).Get());
    });
}

void RegisterHPRestorationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IHPRestorationViewModel>(image, kHPRestorationNamespace);
    ferrox::RegisterClass<HPRestorationViewModel>(image, kHPRestorationNamespace);
    ferrox::RegisterClass<HPRestorationView>(image, kHPRestorationNamespace);
    // The two factories are registered under explicit names nested in RefillEnergyRegistration,
    // which differ from their C++ names.
    ferrox::RegisterClass<HPRestorationViewModelFactory>(
        image, kHPRestorationNamespace, "RefillEnergyRegistration/ViewModelFactory");
    ferrox::RegisterClass<HPRestorationAppearanceFactory>(
        image, kHPRestorationNamespace, "RefillEnergyRegistration/AppearanceFactory");
    ferrox::RegisterClass<RefillEnergyRegistration>(image, kHPRestorationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::HPRestoration
