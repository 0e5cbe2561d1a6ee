/*
 * Shows one team slot's name, bonus and unlock text in a dialog. The registered state factory
 * hands MakeBonus to the dialog tool, and MakeBonus builds the view model from the resolved play
 * rules, the event's slot and an exit action. The view's Wire then binds the model's readable
 * values to the Show methods, which fill the labels and lay the dialog out again. Closing runs the
 * other way: a button calls the model's Close, which invokes the exit action. The model keeps no
 * state of its own beyond what New stored.
 */
#include "UI/Screens/Agents/SlotBonus.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Agents/AgentScreenEvents.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
using UIIoC::Common::ViewModels::ReadableRef;
using CRef = ferrox::Ref<DI::Container>;
using BonusRef = ferrox::Ref<SlotBonusViewModel>;
using ViewRef = ferrox::Ref<SlotBonusView>;

// The C++ class is abstract through its pure virtuals; the flag says the same in the runtime's
// class description.
FERROX_DESCRIBE(ISlotBonusViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(SlotBonusViewModel) {
    // The header expands the same list to declare the members, so a field added to the list is
    // both declared and recorded.
    VORN_SLOTBONUSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
FERROX_DESCRIBE(SlotBonusView) {
    VORN_SLOTBONUSVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&SlotBonusView::OnEnable>("OnEnable");
}

// Both checks run before the object is made, so a bad argument leaves nothing half filled. An info
// that IsRules turns down is reported as a null argument. The slot is not checked and goes to the
// rules as it is.
BonusRef SlotBonusViewModel::New(ferrox::Ref<System::Object> info, TeamSlot slot,
                                 ferrox::Ref<System::Action<>> onExit) {
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!onExit)
        ferrox::corlib::ThrowArgumentNull("onExit");
    BonusRef vm = ferrox::New<SlotBonusViewModel>();
    vm->_playInfo = std::move(info);
    vm->_teamSlot = slot;
    vm->_onExit = std::move(onExit);
    // Subscribed to nothing: the dialog shows the slot as it was when it opened.
    return vm;
}

#define VORN_SLOTBONUS_CACHED(Type_, Getter_, Reader_)                                             \
    ReadableRef<Type_> SlotBonusViewModel::Getter_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&SlotBonusViewModel::Reader_>(BonusRef(this)));            \
    }
// Each line makes one getter, which binds the named reader to this object and passes it to Cache.
// The reader's return type must match the first argument, or the delegate does not compile.
VORN_SLOTBONUS_CACHED(ferrox::StringRef, slotName, ReadName)
VORN_SLOTBONUS_CACHED(ferrox::StringRef, bonusDescription, ReadBonus)
VORN_SLOTBONUS_CACHED(ferrox::StringRef, unlockDescription, ReadUnlock)
VORN_SLOTBONUS_CACHED(bool, isLocked, ReadLocked)
#undef VORN_SLOTBONUS_CACHED

ferrox::StringRef SlotBonusViewModel::ReadName() {
    // RulesOf gives the PlayRules behind the untyped _playInfo, which New has already checked with
    // IsRules.
    return RulesOf(_playInfo).GetSlotName(_teamSlot);
}
ferrox::StringRef SlotBonusViewModel::ReadBonus() {
    return RulesOf(_playInfo).GetSlotBonusDescription(_teamSlot);
}
ferrox::StringRef SlotBonusViewModel::ReadUnlock() {
    return RulesOf(_playInfo).GetSlotUnlockDescription(_teamSlot);
}
bool SlotBonusViewModel::ReadLocked() {
    return RulesOf(_playInfo).IsTeamSlotLocked(_teamSlot);
}
// Only asks for the exit; the model does not destroy itself here. New has made sure that _onExit
// is set.
void SlotBonusViewModel::Close() {
    _onExit->Invoke();
}

// ---- view

namespace {
// A label that was not assigned is skipped. Null text becomes an empty string, so a label loses
// its earlier text instead of being handed null.
void SetText(const ferrox::Ref<VORN_SLOTBONUS_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}
} // namespace

// The name "Alpha" gives "ALPHA" when open and "ALPHA LOCKED" when locked. A null name counts as
// empty text. The suffix is added after the case change, so it stays as written in the format.
ferrox::StringRef SlotTitle(const ferrox::StringRef& name, bool locked) {
    ferrox::StringRef upper =
        name ? System::Strings::ToUpperInvariant(name.Get()) : ferrox::NewString("");
    if (!locked)
        return upper;
    return ferrox::NewString(Plexa::CompositeFormat("{0} LOCKED", {upper->ToUtf8()}).c_str());
}

// Takes both values in one call because the title depends on both; a change of either rebuilds it
// whole. Unlike the other Show methods it leaves the layout alone.
void SlotBonusView::ShowName(ferrox::StringRef name, bool locked) {
    SetText(SlotNameLabel, SlotTitle(name, locked));
}

// The text goes in before Recenter, so that the layout is worked out with the new text and not the
// old.
void SlotBonusView::ShowBonus(ferrox::StringRef text) {
    SetText(EffectLabel, std::move(text));
    Recenter();
}

void SlotBonusView::ShowUnlock(ferrox::StringRef text) {
    SetText(RequirementsLabel, std::move(text));
    Recenter();
}

// The requirement objects are active for a locked slot and inactive for an open one. The array and
// its entries may each be missing. Recenter follows the switch, since the visible content has
// changed.
void SlotBonusView::ShowLocked(bool locked) {
    if (RequirementsGroup)
        for (std::int32_t i = 0; i < RequirementsGroup.Length(); ++i)
            if (RequirementsGroup[i])
                RequirementsGroup[i]->SetActive(locked);
    Recenter();
}

// The table places its rows first; the scroll view then resets against the placed content. In the
// reverse order it would reset against the old layout.
void SlotBonusView::Recenter() {
    if (CenteringTable)
        CenteringTable->Reposition();
    if (CenteringScrollView)
        CenteringScrollView->ResetPosition();
}

void SlotBonusView::OnEnable() {
    Recenter();
}

void SlotBonusView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<ISlotBonusViewModel> vm = get_viewModel();
    // One binding over two values: ShowName gets the name and the lock state together.
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef, bool>::New(
        System::Action<ferrox::StringRef, bool>::Create<&SlotBonusView::ShowName>(self),
        vm->slotName(), vm->isLocked()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&SlotBonusView::ShowBonus>(self),
        vm->bonusDescription()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&SlotBonusView::ShowUnlock>(self),
        vm->unlockDescription()));
    // A second use of the lock state: the first marks the title, this one switches the requirement
    // objects.
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&SlotBonusView::ShowLocked>(self), vm->isLocked()));
    // The two buttons do the same thing, and either may be unassigned. The action is bound to the
    // view model itself, so a tap does not pass through the view.
    for (const auto& button : {CloseButton, CloseButton2})
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(
                button, System::Action<>::Create<&ISlotBonusViewModel::Close>(vm)));
}

// ---- registration

namespace {
// Without an event the slot falls back to TeamSlot::Undefined.
ferrox::Ref<ISlotBonusViewModel> MakeBonus(DI::Container* c, ferrox::Ref<EvtShowSlotBonus> e) {
    return SlotBonusViewModel::New(c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                                   e ? e->slot : TeamSlot::Undefined,
                                   System::Action<>::Bind(CRef(c), [](DI::Container* c) {
                                       // Resolved when the dialog is closed, not when the model is
                                       // built. The container comes in as the bound first
                                       // argument, because the lambda captures nothing.
                                       c->Resolve<ExitFromShowSlotBonus>()->Invoke();
                                   }));
}
} // namespace

void SlotBonusRegistration::Register(const CRef& container) {
    // The factory works with the container it is called with, not with the one captured at
    // registration.
    container->Register<Fsm::IState>(ferrox::NewString("SlotBonusUIState"), [](CRef c) {
        return ferrox::Ref<System::Object>(
            Tools::CreateDialogStartableUIState<ISlotBonusViewModel, SlotBonusView,
                                                EvtShowSlotBonus>(
                c, ferrox::NewString("SlotBonusDialog"),
                Tools::StartedFactory<ISlotBonusViewModel, EvtShowSlotBonus>::Bind(c, &MakeBonus)));
    });
}

// The abstract base is listed before the class that derives from it.
void RegisterSlotBonusClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ISlotBonusViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<SlotBonusViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<SlotBonusView>(image, kAgentsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
