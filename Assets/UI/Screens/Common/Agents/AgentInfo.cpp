/*
 * Turns one agent's state into observable values and shows them on a panel of labels, star sprites
 * and a portrait. The view model subscribes to the play rules' OnSomeStateChanged; each change
 * runs Update, which signals the values that differ, and the bindings made in Wire pass them to
 * the view's Show methods. Names, level and training come from the agent itself, defence and
 * offence from the rules' stats table. Wire first has the container inject the portrait binder, so
 * the registration must have run by then for the portrait to appear. The view model must be
 * destroyed to end its subscription.
 */
#include "UI/Screens/Common/Agents/AgentInfo.h"

#include "Foundation/DI/Injector.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents {

namespace Bindings = UIIoC::Common::Views::Bindings;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Model::State::Agents::AgentState;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using VM = AgentInfoViewModel;
using VMRef = ferrox::Ref<VM>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;

namespace {

// The view model keeps the rules as a plain System::Object, so each use casts them back. Null and
// an object of another type both end in a null reference exception.
PlayRules& RulesOf(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// The entry of the agent's stats table; 0 when the table lacks it.
std::int32_t Stat(PlayRules& rules, AgentState* agent, CoreStat stat) {
    // A null table also yields 0, so the panel shows "0" instead of failing.
    std::int32_t value = 0;
    Tarnwick::Game::Model::Rules::StatMap stats = rules.GetAgentStats(agent);
    if (stats)
        stats->TryGetValue(stat, &value);
    return value;
}

// Null becomes an empty string, so a missing name blanks its label.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// A prefab may leave out labels it does not show; a missing one is skipped.
void SetLiteral(const LabelRef& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(std::move(text));
}

} // namespace

// The stars fill from index 0. With five sprites and training level 2, sprites 0 and 1 are lit and
// 2 to 4 are not; level 0 lights none. A null array does nothing.
void ShowTierStars(const ferrox::ArrayRef<ferrox::Ref<UISprite>>& stars,
                   std::int32_t trainingLevel) {
    if (!stars)
        return;
    for (std::int32_t i = 0; i < stars.Length(); ++i)
        if (const ferrox::Ref<UISprite>& star = stars[i])
            star->set_spriteName(ferrox::NewString(TierStar(i, trainingLevel)));
}

// --- view model

FERROX_DESCRIBE(IAgentInfoViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentInfoViewModel) {
    VORN_AGENTINFOVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
}

VMRef VM::New(ObjectRef info, ferrox::Ref<AgentState> agent) {
    // A non-null object that is not a PlayRules is refused here as well, with the same exception.
    // Both checks come before the subscription, so a failed call leaves no handler behind.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    // The name and portrait readers go through agentRef without checking it, so an agent without
    // one is refused here.
    if (!agent || !agent->agentRef)
        ferrox::corlib::ThrowArgumentNull("agent");
    VMRef vm = ferrox::New<VM>();
    vm->_info = std::move(info);
    vm->_agent = std::move(agent);
    // Subscribing comes after both fields are set, because the handler leads to readers that use
    // them.
    RulesOf(vm->_info).add_OnSomeStateChanged(vm->ChangeHandler());
    return vm;
}

// Every call creates a new delegate. Removal in OnDestroyed therefore depends on delegates being
// equal by target and method, not on being the same object; both places must keep using this
// method.
ferrox::Ref<System::Action<>> VM::ChangeHandler() {
    return System::Action<>::Create<&VM::Update>(VMRef(this));
}

void VM::OnDestroyed() {
    // Removing the handler may release the last other reference to this view model. This one keeps
    // it alive until the base class has finished.
    const VMRef keep(this);
    // _info is null when the object was default-constructed without New; there is no subscription
    // to remove then.
    if (_info)
        RulesOf(_info).remove_OnSomeStateChanged(ChangeHandler());
    IAgentInfoViewModel::OnDestroyed();
}

// Runs on any state change the rules report, not just those of this agent, so it can be called
// often with nothing new to signal.
void VM::Update() {
    SignalStuffThatChanged();
}

// Each use defines one property as a readable over the matching Read method; level, for instance,
// reads through ReadLevel. A new value needs a line below as well as its Read method and
// declarations.
#define VORN_AGENTINFO_VALUE(T_, Name_, Read_)                                                     \
    Readable<T_> VM::Name_() {                                                                     \
        return Cache<T_>(System::Func<T_>::Create<&VM::Read_>(VMRef(this)));                       \
    }
VORN_AGENTINFO_VALUE(ferrox::StringRef, photo, ReadPhoto)
VORN_AGENTINFO_VALUE(ferrox::StringRef, name, ReadName)
VORN_AGENTINFO_VALUE(ferrox::StringRef, surname, ReadSurname)
VORN_AGENTINFO_VALUE(std::int32_t, level, ReadLevel)
VORN_AGENTINFO_VALUE(std::int32_t, trainingLevel, ReadTrainingLevel)
VORN_AGENTINFO_VALUE(std::int32_t, defense, ReadDefense)
VORN_AGENTINFO_VALUE(std::int32_t, offense, ReadOffense)
#undef VORN_AGENTINFO_VALUE

ferrox::StringRef VM::ReadPhoto() {
    return _agent->agentRef->icon;
}

ferrox::StringRef VM::ReadName() {
    return _agent->agentRef->get_firstName();
}

ferrox::StringRef VM::ReadSurname() {
    return _agent->agentRef->get_lastName();
}

std::int32_t VM::ReadLevel() {
    return _agent->xpLevel;
}

// A null or empty training list gives 0 and never reaches GetTrainingLevel; on the panel that
// means no lit star.
std::int32_t VM::ReadTrainingLevel() {
    return _agent->trainingLevels && _agent->trainingLevels->Count() > 0
               ? PlayRules::GetTrainingLevel(_agent.Get())
               : 0;
}

// The stats table is requested from the rules on each read instead of being kept, so the result
// follows the agent's current state. ReadOffense makes a request of its own.
std::int32_t VM::ReadDefense() {
    return Stat(RulesOf(_info), _agent.Get(), CoreStat::Defense);
}

std::int32_t VM::ReadOffense() {
    return Stat(RulesOf(_info), _agent.Get(), CoreStat::Offense);
}

// --- view

FERROX_DESCRIBE(AgentInfoView) {
    VORN_AGENTINFOVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowSurname);
    FERROX_METHOD(builder, ShowLevel);
    FERROX_METHOD(builder, ShowDefense);
    FERROX_METHOD(builder, ShowOffense);
    FERROX_METHOD(builder, ShowTrainingLevel);
}

// Called by the container's injection during Wire, before any binding is made. The factory may be
// null.
void AgentInfoView::Setup(ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
}

void AgentInfoView::Wire() {
    using View = AgentInfoView;
    const ferrox::Ref<View> self(this);
    // A container without the panel's injection leaves the portrait unbound, the rest shows.
    if (!DI::Injector::TryInject<AgentInfoView>(self))
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("AgentInfoView: no injection is registered; the photo is not bound")
                .Get());
    // Read after the injection, whose outcome decides only whether the portrait is bound; all
    // other bindings need just the view model.
    const ferrox::Ref<IAgentInfoViewModel> vm = get_viewModel();
    // Null has two causes: no injection is registered, which logged the warning above, or the
    // container has no icon factory, which is silent. The factory may also return no binding, and
    // then none is added.
    if (_iconBindingFactory)
        if (ObjectRef binding = _iconBindingFactory->Invoke(vm->photo().Object(), Photo,
                                                            ferrox::NewString("bust_15:19")))
            AddBinding(binding);
    using Bindings::ReadableBinding;
    using StringSetter = System::Action<ferrox::StringRef>;
    using IntSetter = System::Action<std::int32_t>;
    // Each binding pairs a setter of this view with the observable value that feeds it. AddBinding
    // hands it to the view, so a value added here needs no separate update code.
    AddBinding(ReadableBinding<ferrox::StringRef>::New(StringSetter::Create<&View::ShowName>(self),
                                                       vm->name()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        StringSetter::Create<&View::ShowSurname>(self), vm->surname()));
    AddBinding(
        ReadableBinding<std::int32_t>::New(IntSetter::Create<&View::ShowLevel>(self), vm->level()));
    AddBinding(ReadableBinding<std::int32_t>::New(IntSetter::Create<&View::ShowDefense>(self),
                                                  vm->defense()));
    AddBinding(ReadableBinding<std::int32_t>::New(IntSetter::Create<&View::ShowOffense>(self),
                                                  vm->offense()));
    AddBinding(ReadableBinding<std::int32_t>::New(IntSetter::Create<&View::ShowTrainingLevel>(self),
                                                  vm->trainingLevel()));
}

void AgentInfoView::ShowName(ferrox::StringRef name) {
    SetLiteral(NameLabel, Upper(name));
}

void AgentInfoView::ShowSurname(ferrox::StringRef surname) {
    SetLiteral(SurnameLabel, Upper(surname));
}

// The level is put into the localized "IDS_LVL_X" format and set as finished text, so the label
// itself needs no key.
void AgentInfoView::ShowLevel(std::int32_t level) {
    SetLiteral(LevelLabel, Localization::Strings::GetStringFormat("IDS_LVL_X", {level}));
}

// Plain decimal digits without grouping: 1250 is shown as "1250".
void AgentInfoView::ShowDefense(std::int32_t value) {
    SetLiteral(DefenseLabel, ferrox::NewString(std::to_string(value)));
}

void AgentInfoView::ShowOffense(std::int32_t value) {
    SetLiteral(OffenseLabel, ferrox::NewString(std::to_string(value)));
}

void AgentInfoView::ShowTrainingLevel(std::int32_t trainingLevel) {
    ShowTierStars(TierStars, trainingLevel);
}

// --- registration

void AgentInfoRegistrationSteps::Register(const CRef& container) {
    // TryResolve lets a container without an AgentIconBindingFactory pass null to Setup. The panel
    // then shows everything but the portrait, where a strict resolve could stop the whole
    // injection.
    container->RegisterInjection<AgentInfoView>({}, [](CRef from, ferrox::Ref<AgentInfoView> view) {
        view->Setup(from->TryResolve<Asset::AgentIconBindingFactory>());
    });
}

FERROX_DESCRIBE(AgentInfoRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Wraps the raw pointer in a reference and passes it on, so code that has its own container can
// call the same steps without this class.
void AgentInfoRegistration::Register(DI::Container* container) {
    AgentInfoRegistrationSteps::Register(CRef(container));
}

// The abstract view model is registered before the class derived from it. The registrator goes
// under the registry namespace, unlike the three panel classes.
void RegisterAgentInfoClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAgentInfoViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentInfoViewModel>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentInfoView>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentInfoRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Agents
