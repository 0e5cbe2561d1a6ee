/*
 * Runs the dialog that offers to heal an agent who is out of action for money, or to send the
 * player to pick another agent for the slot. MakeHeal() turns the show event into a view model
 * over the rules, the orders and a few callbacks; the view then binds its widgets to the readable
 * values and its buttons to the actions. A change in the rules' state makes the values be read
 * again and closes the dialog once the agent is fit or gone. Healing passes through the
 * spend-money command first, and the order is placed in the callback handed to it.
 */
#include "UI/Screens/Agents/Dialogs/HealAgentDialog.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Agents/AgentScreenEvents.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
namespace M = Tarnwick::Game::Model;
using M::Enums::Resource;
using M::State::Agents::AgentState;
using UIIoC::Common::ViewModels::ReadableRef;
using CRef = ferrox::Ref<DI::Container>;
using HealRef = ferrox::Ref<HealAgentViewModel>;
using ViewRef = ferrox::Ref<HealAgentView>;
using SpendMoney = UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand;

// Abstract for the runtime: the view and the dialog state are written against this type, while
// HealAgentViewModel is the one that gets created.
FERROX_DESCRIBE(IHealAgentViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(HealAgentViewModel) {
    VORN_HEALAGENTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    // Only the three button actions are recorded as methods. The handlers and readers are reached
    // through typed delegates built in this file.
    FERROX_METHOD(builder, Heal);
    FERROX_METHOD(builder, ReplaceAgent);
}
FERROX_DESCRIBE(HealAgentView){
    VORN_HEALAGENTVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(HealAgentRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// All arguments are checked before anything is created, so a bad one leaves neither a half-filled
// view model nor a subscription behind. The rules, the orders and the spend command arrive as
// plain objects and are checked by type, so an object of the wrong type is reported just like a
// missing one.
HealRef HealAgentViewModel::New(ferrox::Ref<System::Object> info,
                                ferrox::Ref<System::Object> orders, ferrox::Ref<AgentRef> agent,
                                ferrox::Ref<System::Action<>> close,
                                ferrox::Ref<System::Action<>> onReplace,
                                ferrox::Ref<System::Object> spendMoney, bool canReplace) {
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    // A dynamic_cast of a null pointer yields null, so this one test covers both a missing and a
    // wrong object. HealNow() relies on it when it casts to a reference, which would throw on a
    // mismatch.
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!agent)
        ferrox::corlib::ThrowArgumentNull("agent");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    if (!onReplace)
        ferrox::corlib::ThrowArgumentNull("onReplace");
    if (!dynamic_cast<SpendMoney*>(spendMoney.Get()))
        ferrox::corlib::ThrowArgumentNull("spendMoney");
    HealRef vm = ferrox::New<HealAgentViewModel>();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_agent = std::move(agent);
    vm->_close = std::move(close);
    vm->_onReplace = std::move(onReplace);
    vm->_spendMoney = std::move(spendMoney);
    vm->_canReplace = canReplace;
    // Subscribed last, because the handler uses _info, _agent and _close. It goes through
    // vm->_info since the parameter was moved from above.
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&HealAgentViewModel::HandleSomeStateChanged>(vm));
    return vm;
}

void HealAgentViewModel::OnDestroyed() {
    HealRef keep(this);
    // The delegate is built afresh here, so it must name the same method and object as the one
    // added in New(). The test covers an instance whose _info was never set.
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&HealAgentViewModel::HandleSomeStateChanged>(keep));
    IHealAgentViewModel::OnDestroyed();
}

// Looked up by id on each call, so callers get the current state and not one kept from when the
// dialog opened. The result can be null once the agent is gone, and the callers test for that.
ferrox::Ref<AgentState> HealAgentViewModel::GetAgentState() {
    return RulesOf(_info).GetAgentState(_agent->id);
}

ReadableRef<ferrox::StringRef> HealAgentViewModel::agentName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&HealAgentViewModel::ReadName>(HealRef(this)));
}
ReadableRef<bool> HealAgentViewModel::isIncapacitated() {
    return Cache<bool>(
        System::Func<bool>::Create<&HealAgentViewModel::ReadIncapacitated>(HealRef(this)));
}
ReadableRef<bool> HealAgentViewModel::canReplace() {
    return Cache<bool>(
        System::Func<bool>::Create<&HealAgentViewModel::ReadCanReplace>(HealRef(this)));
}

// Read on every timer update while the agent is out of action (on state changes without a timer).
#define VORN_HEAL_VOLATILE(Type_, Getter_, Reader_)                                                \
    ReadableRef<Type_> HealAgentViewModel::Getter_() {                                             \
        if (!timer())                                                                              \
            return Cache<Type_>(                                                                   \
                System::Func<Type_>::Create<&HealAgentViewModel::Reader_>(HealRef(this)));         \
        return CacheVolatile<Type_>(                                                               \
            System::Func<bool>::Create<&HealAgentViewModel::ReadCachedIncapacitated>(              \
                HealRef(this)),                                                                    \
            System::Func<Type_>::Create<&HealAgentViewModel::Reader_>(HealRef(this)));             \
    }
// The price is timed like the countdown, so a change in it reaches the label without waiting for a
// state change. The macro picks the kind of caching when the getter is called, which means the
// timer must be in place by then.
VORN_HEAL_VOLATILE(ferrox::StringRef, incapacitationRemainingTime, ReadRemaining)
VORN_HEAL_VOLATILE(std::int32_t, healingPrice, ReadPrice)
#undef VORN_HEAL_VOLATILE

ferrox::StringRef HealAgentViewModel::ReadName() {
    // Comes from the agent reference and not from the state, so the name can still be read when
    // GetAgentState() returns null.
    return _agent->get_name();
}

// An agent without a state counts as fit, which makes HandleSomeStateChanged() close the dialog
// for it.
bool HealAgentViewModel::ReadIncapacitated() {
    ferrox::Ref<AgentState> agent = GetAgentState();
    return agent && RulesOf(_info).IsAgentIncapacitated(agent.Get());
}

// Uses the readable and not the rules, so the countdown and the price follow the same value that
// enables the heal button.
bool HealAgentViewModel::ReadCachedIncapacitated() {
    return isIncapacitated()->get_value();
}

ferrox::StringRef HealAgentViewModel::ReadRemaining() {
    // Null stands for "no countdown": ShowTime() passes it on and SetText() writes an empty text.
    if (!ReadCachedIncapacitated())
        return nullptr;
    ferrox::Ref<AgentState> agent = GetAgentState();
    // The flag tested above is a cached value, so the state may be gone even though that test
    // passed.
    if (!agent)
        return nullptr;
    return CountdownText(
        Seconds(RulesOf(_info).GetIncapacitationActivityRemainingSeconds(agent.Get())));
}

std::int32_t HealAgentViewModel::ReadPrice() {
    if (!ReadCachedIncapacitated())
        return 0;
    ferrox::Ref<AgentState> agent = GetAgentState();
    if (!agent)
        return 0;
    // Stays 0 when the rules give no price or one without a money entry. With 250 under
    // Resource::Money the result is 250; amounts of other resources are ignored.
    std::int32_t money = 0;
    if (auto price = RulesOf(_info).GetHealingResourcesRequired(agent.Get()))
        price->TryGetValue(Resource::Money, &money);
    return money;
}

void HealAgentViewModel::HandleSomeStateChanged() {
    // Keeps the view model alive to the end of the method, since closing the dialog can drop the
    // other references to it.
    HealRef keep(this);
    // Re-read first, so that a fit agent shows no countdown and no price until the dialog goes.
    SignalStuffThatChanged();
    // Asks the rules directly, so the decision to close doesn't hang on a cached value.
    if (!ReadIncapacitated())
        _close->Invoke();
}

void HealAgentViewModel::Close() {
    _close->Invoke();
}

// Handed to the spend command by Heal() as its second callback. The lookup goes by the agent's id,
// but the order takes the passport from the state found, which is why a state is needed here.
void HealAgentViewModel::HealNow() {
    HealRef keep(this);
    // The agent may have gone meanwhile: then there is nothing to heal.
    if (ferrox::Ref<AgentState> agent = GetAgentState())
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).PurchaseAgentHeal(
            agent->passport);
    // Outside the if, so the dialog also closes when there was no agent left to heal.
    _close->Invoke();
}

void HealAgentViewModel::Heal() {
    HealRef keep(this);
    // Read once, so the amount passed to the spend command is the value behind the price label.
    const std::int32_t price = healingPrice()->get_value();
    ferrox::Ref<M::Enums::AnalyticSinkInfo> sink = M::Enums::AnalyticSinkInfo::New();
    // These strings are labels for analytics and aren't shown by this dialog, so they don't go
    // through Localization.
    sink->itemName = ferrox::NewString("HEAL");
    sink->itemCategory = ferrox::NewString("AGENT");
    // Nothing is ordered at this point. The first callback is empty and leaves the dialog open;
    // the second, HealNow(), places the order and closes. Both have the same type, so swapping
    // them would compile and make the wrong outcome heal the agent.
    dynamic_cast<SpendMoney&>(*_spendMoney)
        .Invoke(price, Resource::Money, System::Action<>::Static([] {}),
                System::Action<>::Create<&HealAgentViewModel::HealNow>(keep), sink);
}

void HealAgentViewModel::ReplaceAgent() {
    HealRef keep(this);
    // Runs before the close, so the agent list is already in its assign mode when the dialog goes.
    _onReplace->Invoke();
    _close->Invoke();
}

// ---- view

namespace {
// Tolerates a label that isn't assigned. The text is already final, so it is set as non-localized
// and isn't treated as a string key.
void SetText(const ferrox::Ref<VORN_HEAL_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}
} // namespace

void HealAgentView::ShowName(ferrox::StringRef name) {
    // A null name becomes an empty string, because ToUtf8() can't be called through a null
    // reference.
    SetText(BabbleLabel, Localization::Strings::GetStringFormat(
                             "IDS_X_IS_RECOVERING", {name ? name->ToUtf8() : std::string()}));
}

void HealAgentView::ShowTime(ferrox::StringRef text) {
    // The invariant form gives the same capitals whatever the device's language. Null is kept away
    // from it, since the call needs a real string.
    SetText(TimerLabel, text ? System::Strings::ToUpperInvariant(text.Get()) : nullptr);
}

void HealAgentView::ShowPrice(std::int32_t price) {
    // Plain decimal digits with no grouping, so 1500 shows as "1500".
    SetText(PriceLabel, ferrox::NewString(std::to_string(price).c_str()));
}

// Bound to isIncapacitated, so the button goes dead as soon as there is nothing left to heal.
void HealAgentView::ShowHealEnabled(bool enabled) {
    if (HealButton)
        HealButton->set_isEnabled(enabled);
}

void HealAgentView::ShowReplace(bool canReplace) {
    if (ReplaceButton)
        ReplaceButton->get_gameObject()->SetActive(canReplace);
    if (HealButton) {
        // Side by side with the replace button, or alone in the middle.
        auto transform = HealButton->get_transform();
        // The whole position is read and written back with only x replaced, so the y and z set in
        // the layout survive. With y at 40, the button goes to (-307, 40) beside the replace
        // button and to (0, 40) alone.
        OndraEngine::Vector3 position = transform->get_localPosition();
        position.x = canReplace ? -307.0f : 0.0f;
        transform->set_localPosition(position);
    }
}

void HealAgentView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IHealAgentViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&HealAgentView::ShowName>(self),
        vm->agentName()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&HealAgentView::ShowTime>(self),
        vm->incapacitationRemainingTime()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&HealAgentView::ShowPrice>(self), vm->healingPrice()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&HealAgentView::ShowHealEnabled>(self),
        vm->isIncapacitated()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&HealAgentView::ShowReplace>(self), vm->canReplace()));
    // The value bindings above are added without a test because their Show methods check for a
    // missing widget themselves. A button binding is given the widget directly, so it is added
    // only when there is one.
    if (HealButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HealButton, System::Action<>::Create<&IHealAgentViewModel::Heal>(vm)));
    if (ReplaceButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ReplaceButton, System::Action<>::Create<&IHealAgentViewModel::ReplaceAgent>(vm)));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IHealAgentViewModel::Close>(vm)));
}

// ---- registration

// The replace action: the list waits for the agent that takes the event's slot.
#define VORN_HEALREPLACE_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Object>, listMode, ferrox::kFieldPublic)                                 \
    F(::Vorn::Tarnwick::Game::Model::Enums::TeamSlot, slot, ferrox::kFieldPublic)                  \
    F(std::int32_t, teamIndex, ferrox::kFieldPublic)
// Holds the event's values as an object of its own, so the replace action has a target that
// carries them until the button is pressed.
class HealReplace final : public System::Object {
    FERROX_CLASS(HealReplace, System::Object)
public:
    VORN_HEALREPLACE_FIELDS(FERROX_DECLARE_FIELD)
    HealReplace() = default;
    void Run() { WriteAgentMode(listMode.Get(), AssignAgentMode::New(slot, teamIndex)); }
};
FERROX_DESCRIBE(HealReplace) {
    VORN_HEALREPLACE_FIELDS(FERROX_RECORD_FIELD)
}

namespace {
ferrox::Ref<IHealAgentViewModel> MakeHeal(DI::Container* c, ferrox::Ref<EvtShowHealAgent> e) {
    // A missing event and an event without an agent are both reported as a missing "agent"; past
    // this test e can be read freely.
    if (!e || !e->agent)
        ferrox::corlib::ThrowArgumentNull("agent");
    ferrox::Ref<HealReplace> replace = ferrox::New<HealReplace>();
    replace->listMode = e->listMode;
    replace->slot = e->slot;
    replace->teamIndex = e->teamIndex;
    // The last argument decides on replacing: a teamIndex of 0 or more shows the replace button,
    // while -1 hides it and centres the heal button. The close action resolves
    // ExitFromShowHealAgent when it is invoked, not while the view model is being built.
    ferrox::Ref<HealAgentViewModel> vm = HealAgentViewModel::New(
        c->Resolve<M::Rules::IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        e->agent,
        System::Action<>::Bind(
            CRef(c), [](DI::Container* c) { c->Resolve<ExitFromShowHealAgent>()->Invoke(); }),
        System::Action<>::Create<&HealReplace::Run>(replace), c->Resolve<SpendMoney>(),
        e->teamIndex >= 0);
    // Must come before the view asks for the countdown and the price, whose getters test timer().
    // TryResolve is used because the dialog also works without a timer, updating on state changes
    // alone.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}
} // namespace

void HealAgentRegistration::Register(DI::Container* container) {
    // Registers a recipe under this name; the dialog state is created when the lambda runs. The
    // view model is made later still, by MakeHeal(), once there is an event to make it from.
    container->Register<Fsm::IState>(ferrox::NewString("HealAgentUIState"), [](CRef c) {
        return ferrox::Ref<System::Object>(
            Tools::CreateDialogStartableUIState<IHealAgentViewModel, HealAgentView,
                                                EvtShowHealAgent>(
                c, ferrox::NewString("HealAgentDialog"),
                Tools::StartedFactory<IHealAgentViewModel, EvtShowHealAgent>::Bind(c, &MakeHeal)));
    });
}

// Each class described in this file is listed here, HealReplace included, although nothing outside
// the file can name it. The abstract base comes before the view model derived from it, and the
// registrator goes under a namespace of its own.
void RegisterHealAgentClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IHealAgentViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<HealAgentViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<HealAgentView>(image, kAgentsNamespace);
    ferrox::RegisterClass<HealReplace>(image, kAgentsNamespace);
    ferrox::RegisterClass<HealAgentRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
