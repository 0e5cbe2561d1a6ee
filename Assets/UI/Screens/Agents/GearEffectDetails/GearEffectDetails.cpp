/*
 * Builds the gear detail dialog, from the registered state factory down to the widgets. An
 * EvtShowGearEffectDetails is turned into a view model over the play rules; the view then binds
 * its labels, icon and groups to that model's values. Gear texts and boosts come from the gear
 * reference, while the owned count and the bonus text are asked of the rules. A state change in
 * the rules reaches the model through an event subscribed in New and dropped in OnDestroyed.
 * Closing runs the action handed to the state factory.
 */
#include "UI/Screens/Agents/GearEffectDetails/GearEffectDetails.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentViewHelpers.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Agents::GearEffectDetails {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace H = ViewHelpers;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using VmRef = ferrox::Ref<GearEffectDetailsViewModel>;
using ViewRef = ferrox::Ref<GearEffectDetailsView>;

// ---- the view model

VmRef GearEffectDetailsViewModel::New(ObjectRef info, DetailsGearRef gear, DetailsBonusRef effect,
                                      ferrox::Ref<System::Action<>> close) {
    // The field is a plain Object, so the argument is tested with IsRules before anything later
    // calls RulesOf on it. All the checks come before the object is created, so a refused argument
    // leaves no subscription behind. `effect` is not checked because ReadEffect handles its
    // absence.
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!gear)
        ferrox::corlib::ThrowArgumentNull("gear");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    VmRef vm = ferrox::New<GearEffectDetailsViewModel>();
    vm->_info = std::move(info);
    vm->_gear = std::move(gear);
    vm->_effect = std::move(effect);
    vm->_close = std::move(close);
    // Subscribing comes last, when the fields are already filled, so a state change arriving
    // straight afterwards finds a complete view model. The delegate is bound to this object until
    // OnDestroyed removes it.
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&GearEffectDetailsViewModel::HandleChanged>(vm));
    return vm;
}

void GearEffectDetailsViewModel::OnDestroyed() {
    // The delegate below needs a counted reference as its target, so one is made from `this` and
    // lives to the end of the method.
    VmRef keep(this);
    // Removal builds a new delegate from the same method and target as in New, so it depends on
    // delegates matching by those two and not by identity. Change the handler in both places
    // together. An object that never went through New has no rules and skips this step.
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&GearEffectDetailsViewModel::HandleChanged>(keep));
    IGearEffectDetailsViewModel::OnDestroyed();
}

// Generates one getter: the reader is wrapped in a Func bound to this view model and passed to
// Cache, so the value comes from calling the reader. A new property needs a reader, a declaration
// in the class and a line below with the same value type.
#define VORN_GEAR_DETAILS_CACHE(Member_, Type_, Reader_)                                           \
    Readable<Type_> GearEffectDetailsViewModel::Member_() {                                        \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&GearEffectDetailsViewModel::Reader_>(VmRef(this)));       \
    }
// The value type on each line has to equal the reader's return type, since it is used for the
// Func, the cache and the getter's result alike.
VORN_GEAR_DETAILS_CACHE(name, ferrox::StringRef, ReadName)
VORN_GEAR_DETAILS_CACHE(icon, ferrox::StringRef, ReadIcon)
VORN_GEAR_DETAILS_CACHE(rarity, Rarity, ReadRarity)
VORN_GEAR_DETAILS_CACHE(attackStat, std::int32_t, ReadAttack)
VORN_GEAR_DETAILS_CACHE(defenceStat, std::int32_t, ReadDefence)
VORN_GEAR_DETAILS_CACHE(effectDescription, ferrox::StringRef, ReadEffect)
VORN_GEAR_DETAILS_CACHE(gearDescription, ferrox::StringRef, ReadGearDescription)
VORN_GEAR_DETAILS_CACHE(isOwned, bool, ReadOwned)
VORN_GEAR_DETAILS_CACHE(ownedCount, std::int32_t, ReadCount)
#undef VORN_GEAR_DETAILS_CACHE

ferrox::StringRef GearEffectDetailsViewModel::ReadName() {
    // A gear without a name yields an empty string, so the view's upper-casing and label code is
    // not handed null from here.
    ferrox::StringRef name = _gear->get_name();
    return name ? name : ferrox::NewString("");
}
ferrox::StringRef GearEffectDetailsViewModel::ReadIcon() {
    return _gear->icon ? _gear->icon : ferrox::NewString("");
}
// The bonus text with its effect placeholders filled for level 1.
ferrox::StringRef GearEffectDetailsViewModel::ReadEffect() {
    // Without a bonus there is nothing to format, so the rules are not consulted at all.
    if (!_effect)
        return ferrox::NewString("");
    // Only the text is guarded against null; the effects list goes to the rules as the bonus holds
    // it.
    ferrox::StringRef text = _effect->get_description();
    return RulesOf(_info).GetEffectsDescription(text ? text : ferrox::NewString(""),
                                                _effect->effects, 1);
}
ferrox::StringRef GearEffectDetailsViewModel::ReadGearDescription() {
    ferrox::StringRef text = _gear->get_description();
    return text ? text : ferrox::NewString("");
}
// The count is asked of the rules at every call instead of being stored, so a re-read after a
// state change gives the current number.
std::int32_t GearEffectDetailsViewModel::ReadCount() {
    return RulesOf(_info).GetSpecificGearCount(_gear.Get());
}
// Only runs the stored action. The subscription to the rules stays until OnDestroyed.
void GearEffectDetailsViewModel::Close() {
    _close->Invoke();
}

// ---- the view

void GearEffectDetailsView::Setup(
    ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    // Either value may be null, as the registration looks both up with TryResolve. Wire passes the
    // texture factory to the icon binding, so this has to run before Wire.
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

// Without a colour mapper the widgets keep the colours they already have. Each widget is optional
// and is skipped on its own when unset.
void GearEffectDetailsView::ShowRarity(Rarity rarity) {
    if (!_rarityToColor)
        return;
    const OndraEngine::Color colour = _rarityToColor->Invoke(rarity);
    if (RarityFrame)
        RarityFrame->set_color(colour);
    // The name's colour is set on the UILabel found on the same game object, because NameLabel
    // itself is the localization component. If there is no UILabel, only the name stays
    // uncoloured.
    if (NameLabel)
        if (auto label = NameLabel->get_gameObject()->GetComponent<UILabel>())
            label->set_color(colour);
    if (GearBackground)
        GearBackground->set_color(H::FaintTint(colour));
}

// The two groups are switched in opposition, so one call never leaves both requested visible or
// both hidden: a count of 3 shows the owned group, 0 the other.
void GearEffectDetailsView::ShowOwned(bool owned) {
    H::SetActive(OwnedGroup, owned);
    H::SetActive(NotOwnedGroup, !owned);
}

// Connects each value to its widget. The lambdas capture nothing and are turned into plain
// function pointers by the leading `+`, so they reach the view only through their `v` parameter.
void GearEffectDetailsView::Wire() {
    using V = GearEffectDetailsView;
    const ferrox::Ref<IGearEffectDetailsViewModel> vm = get_viewModel();
    H::Bind<V, ferrox::StringRef>(
        *this, vm->name(),
        +[](V* v, ferrox::StringRef s) { H::SetText(v->NameLabel, H::Upper(s)); });
    H::BindPicture(*this, _textureBindingFactory, vm->icon().Object(), GearIcon, "Gear/");
    H::Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    // The attack boost is shown under the text key IDS_SPEED and the defence boost below under
    // IDS_STEALTH; the keys differ from the field names, so search for both when changing these
    // lines.
    H::Bind<V, std::int32_t>(
        *this, vm->attackStat(),
        +[](V* v, std::int32_t n) { H::SetText(v->AttackLabel, H::StatLine("IDS_SPEED", n)); });
    H::Bind<V, std::int32_t>(
        *this, vm->defenceStat(),
        +[](V* v, std::int32_t n) { H::SetText(v->DefenceLabel, H::StatLine("IDS_STEALTH", n)); });
    H::Bind<V, ferrox::StringRef>(
        *this, vm->gearDescription(),
        +[](V* v, ferrox::StringRef s) { H::SetText(v->GearDescriptionLabel, s); });
    H::Bind<V, ferrox::StringRef>(
        *this, vm->effectDescription(),
        +[](V* v, ferrox::StringRef s) { H::SetText(v->EffectDescriptionLabel, s); });
    H::Bind<V, std::int32_t>(
        *this, vm->ownedCount(),
        +[](V* v, std::int32_t n) { H::SetNumber(v->OwnedCountLabel, n); });
    H::Bind<V, bool>(
        *this, vm->isOwned(), +[](V* v, bool owned) { v->ShowOwned(owned); });
    // The button calls Close through the interface, which dispatches to the concrete view model. A
    // dialog without a close button gets no binding.
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IGearEffectDetailsViewModel::Close>(vm)));
}

// ---- the registration

namespace {
// Creates the view model for one show event. The closure slots follow the order of the Capture
// call in Register: 0 is the container, 1 the close action. Reordering one side without the other
// would make these reads fetch the wrong object.
ferrox::Ref<IGearEffectDetailsViewModel> MakeDetails(System::Runtime::CompilerServices::Closure* h,
                                                     ferrox::Ref<EvtShowGearEffectDetails> e) {
    if (!e)
        ferrox::corlib::ThrowArgumentNull("e");
    DI::Container* c = h->Get<DI::Container>(0);
    return GearEffectDetailsViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), e->gear, e->effect,
        ferrox::Ref<System::Action<>>(h->Get<System::Action<>>(1)));
}
} // namespace

// Registers a factory of states, not a state, so every call with a close action builds its own
// dialog state and view model factory.
void GearEffectDetailsRegistration::Register(DI::Container* container) {
    container->Register<GearEffectDetailsUIStateFactory>([](CRef c) {
        return GearEffectDetailsUIStateFactory::Bind(
            c, [](DI::Container* c, ferrox::Ref<System::Action<>> close) -> ObjectRef {
                // The raw pointer is wrapped in a counted reference so that the closure and the
                // factories below can hold the container.
                const CRef container(c);
                auto viewModels = Tools::
                    StartedFactory<IGearEffectDetailsViewModel, EvtShowGearEffectDetails>::Bind(
                        System::Runtime::CompilerServices::Capture(container, close), &MakeDetails);
                auto setup = Tools::ViewSetup<GearEffectDetailsView>::Bind(
                    container, [](DI::Container* c, ViewRef view) {
                        // Both lookups are optional, in contrast to the Resolve used for the play
                        // rules in MakeDetails.
                        view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>(),
                                    c->TryResolve<Common::Mappers::RarityToColor>());
                    });
                return Tools::CreateDialogStartableUIState<
                    IGearEffectDetailsViewModel, GearEffectDetailsView, EvtShowGearEffectDetails>(
                    container, ferrox::NewString("GearEffectDetailsDialog"), viewModels, setup);
            });
    });
}

// ---- reflection

VORN_DESCRIBE_SHELL_DELEGATE(GearEffectDetailsUIStateFactory)

FERROX_DESCRIBE(EvtShowGearEffectDetails) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EVTSHOWGEAREFFECTDETAILS_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(EvtExitFromGearEffectDetails) {
    builder.AddFlags(ferrox::kClassSealed);
}
FERROX_DESCRIBE(IGearEffectDetailsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(GearEffectDetailsViewModel) {
    // Expands the same field list that declared the members, so the reflected fields cannot drift
    // from the C++ ones.
    VORN_GEAREFFECTDETAILSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
// Two descriptions share this statement: the view's, which only records fields, and then the
// registration's.
FERROX_DESCRIBE(GearEffectDetailsView){VORN_GEAREFFECTDETAILSVIEW_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(GearEffectDetailsRegistration) {
    // The C++ base class alone does not put the interface into the class description, so it is
    // added here, along with the attribute that marks a default registrator.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// A new class of this dialog needs its line here as well as its description above. The
// registration class goes into the registry namespace, unlike the others, which share the dialog's
// own.
void RegisterGearEffectDetailsClasses(ferrox::Image& image) {
    const char* ns = kGearEffectDetailsNamespace;
    ferrox::RegisterClass<EvtShowGearEffectDetails>(image, ns);
    ferrox::RegisterClass<EvtExitFromGearEffectDetails>(image, ns);
    ferrox::RegisterClass<GearEffectDetailsUIStateFactory>(image, ns);
    ferrox::RegisterClass<IGearEffectDetailsViewModel>(image, ns);
    ferrox::RegisterClass<GearEffectDetailsViewModel>(image, ns);
    ferrox::RegisterClass<GearEffectDetailsView>(image, ns);
    ferrox::RegisterClass<GearEffectDetailsRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::GearEffectDetails
