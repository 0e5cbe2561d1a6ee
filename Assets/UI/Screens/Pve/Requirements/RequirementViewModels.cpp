/*
 * Builds and feeds the rows for a mission's required agents and gear. MakeRequirementRow picks the
 * row class from the requirement's runtime type, and that class's New checks the rules object,
 * fills the fields and subscribes the row to the rules' state event. From then on each state
 * change runs HandleStateChanged, and the cached values are read again through the Read methods.
 * Both row classes share this cycle and must unsubscribe in OnDestroyed. They differ in how they
 * judge an absent entry: an agent counts as lacking, a gear as met.
 */
#include "UI/Screens/Pve/Requirements/RequirementViewModels.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

FERROX_DESCRIBE(IRequirementViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// Both colours have full alpha, so meeting a requirement changes the hue of a row and never its
// opacity.
OndraEngine::Color RequirementTint(bool satisfied) {
    return satisfied ? OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f)
                     : OndraEngine::Color(0.91f, 0.43f, 0.33f, 1.0f);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve

namespace Vorn::Tarnwick::UIIoC::Game::Pve::Requirements {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
using M::Reference::Agents::AgentRef;
using M::Reference::Gear::GearRef;
using M::Reference::Pve::PveMissionRef;
using M::Rules::PlayRules;

ferrox::StringRef Empty() {
    return ferrox::NewString("");
}
ferrox::StringRef OrEmpty(ferrox::StringRef text) {
    return text ? text : Empty();
}
// The cast yields null for a null info and for an object of another type alike, so both end in the
// same ArgumentNull error naming "info".
PlayRulesRef Rules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    return PlayRulesRef(rules);
}
// Makes a new delegate on every call. Adding and removing therefore use different delegate
// objects, which match by target and method; both sides must go through this helper so the pair
// stays equal.
ferrox::Ref<System::Action<>> Signal(IRequirementViewModel* vm) {
    return System::Action<>::Create<&IRequirementViewModel::HandleStateChanged>(
        ferrox::Ref<IRequirementViewModel>(vm));
}
} // namespace

// Defines one getter that wraps its Read method in a Func bound to this row and hands it to Cache.
// A new value needs a Read method plus one line with this macro.
#define VORN_ROW_CACHED(Class_, Type_, Getter_, Reader_)                                           \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }

FERROX_DESCRIBE(IAgentRequirementViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentRequirementViewModel){VORN_AGENTREQUIREMENTVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} AgentRequirementViewModel::AgentRequirementViewModel() = default;
// Constructor and destructor are defined here because the header merely forward-declares
// PlayRules, AgentRef and PveMissionRef, while the Ref fields are built and released with the
// complete types.
AgentRequirementViewModel::~AgentRequirementViewModel() = default;

ferrox::Ref<AgentRequirementViewModel>
AgentRequirementViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<AgentRef> agent,
                               ferrox::Ref<PveMissionRef> mission) {
    auto vm = ferrox::New<AgentRequirementViewModel>();
    vm->_info = Rules(info);
    vm->_agent = std::move(agent);
    vm->_mission = std::move(mission);
    // Subscribing comes last, so a state change cannot reach a row whose agent or mission is still
    // unset. If Rules throws above, nothing has been subscribed.
    vm->_info->add_OnSomeStateChanged(Signal(vm.Get()));
    return vm;
}
void AgentRequirementViewModel::OnDestroyed() {
    // Removing the handler may drop the last reference to this row, so keep holds it until the
    // base OnDestroyed has run. A row that did not come from New has no _info and skips the
    // removal.
    ferrox::Ref<AgentRequirementViewModel> keep(this);
    if (_info)
        _info->remove_OnSomeStateChanged(Signal(this));
    IAgentRequirementViewModel::OnDestroyed();
}
ferrox::StringRef AgentRequirementViewModel::ReadIcon() {
    return _agent ? OrEmpty(_agent->icon) : Empty();
}
ferrox::StringRef AgentRequirementViewModel::ReadBackground() {
    return _agent ? OrEmpty(_agent->backgroundImage) : Empty();
}
ferrox::StringRef AgentRequirementViewModel::ReadAgentName() {
    return _agent ? OrEmpty(_agent->get_name()) : Empty();
}
ferrox::StringRef AgentRequirementViewModel::ReadAgentRarity() {
    // Two links can be null here, the agent and its rarity; either one gives the empty text.
    return _agent && _agent->rarityRef ? OrEmpty(_agent->rarityRef->get_name()) : Empty();
}
// A row without an agent is met before the rules are even asked. Otherwise has starts false and
// turns true only through the agent's entry, so a missing requirement, a missing agents map or an
// agent not listed in it all read as not met.
bool AgentRequirementViewModel::ReadIsStatisfied() {
    if (!_agent)
        return true;
    auto requirement = _info->GetPveMissionRequirement(_mission.Get());
    bool has = false;
    if (requirement && requirement->agents)
        requirement->agents->TryGetValue(_agent, &has);
    return has;
}
VORN_ROW_CACHED(AgentRequirementViewModel, ferrox::StringRef, icon, ReadIcon)
VORN_ROW_CACHED(AgentRequirementViewModel, bool, isStatisfied, ReadIsStatisfied)
VORN_ROW_CACHED(AgentRequirementViewModel, ferrox::StringRef, agentName, ReadAgentName)
VORN_ROW_CACHED(AgentRequirementViewModel, ferrox::StringRef, agentRarity, ReadAgentRarity)
VORN_ROW_CACHED(AgentRequirementViewModel, ferrox::StringRef, background, ReadBackground)

FERROX_DESCRIBE(GearRequirementViewModel){VORN_GEARREQUIREMENTVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} GearRequirementViewModel::GearRequirementViewModel() = default;
GearRequirementViewModel::~GearRequirementViewModel() = default;

ferrox::Ref<GearRequirementViewModel>
GearRequirementViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<GearRef> gear,
                              ferrox::Ref<PveMissionRef> mission) {
    auto vm = ferrox::New<GearRequirementViewModel>();
    vm->_info = Rules(info);
    vm->_gear = std::move(gear);
    vm->_mission = std::move(mission);
    vm->_info->add_OnSomeStateChanged(Signal(vm.Get()));
    return vm;
}
void GearRequirementViewModel::OnDestroyed() {
    ferrox::Ref<GearRequirementViewModel> keep(this);
    if (_info)
        _info->remove_OnSomeStateChanged(Signal(this));
    IRequirementViewModel::OnDestroyed();
}
ferrox::StringRef GearRequirementViewModel::ReadIcon() {
    return _gear ? OrEmpty(_gear->icon) : Empty();
}
// Here the default works the other way round: missing starts at 0, so no requirement, no gears
// map, no gear or an unlisted gear all read as met. An entry of 2 gives false, and once it drops
// to 0 the row turns true.
bool GearRequirementViewModel::ReadIsStatisfied() {
    auto requirement = _info->GetPveMissionRequirement(_mission.Get());
    std::int32_t missing = 0;
    if (requirement && requirement->gears && _gear)
        requirement->gears->TryGetValue(_gear, &missing);
    return missing == 0;
}
VORN_ROW_CACHED(GearRequirementViewModel, ferrox::StringRef, icon, ReadIcon)
VORN_ROW_CACHED(GearRequirementViewModel, bool, isStatisfied, ReadIsStatisfied)
#undef VORN_ROW_CACHED

ferrox::Ref<IRequirementViewModel> MakeRequirementRow(ferrox::Ref<System::Object> info,
                                                      ferrox::Ref<System::Object> requirement,
                                                      ferrox::Ref<PveMissionRef> mission) {
    // A null requirement fails both casts and gives null, like any other type. The info object is
    // checked inside New, so a wrong one throws only when a row is really built.
    if (auto* gear = dynamic_cast<GearRef*>(requirement.Get()))
        return GearRequirementViewModel::New(std::move(info), ferrox::Ref<GearRef>(gear),
                                             std::move(mission));
    if (auto* agent = dynamic_cast<AgentRef*>(requirement.Get()))
        return AgentRequirementViewModel::New(std::move(info), ferrox::Ref<AgentRef>(agent),
                                              std::move(mission));
    return nullptr;
}

void RegisterRequirementClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IRequirementViewModel>(image, kRequirementsNamespace);
    ferrox::RegisterClass<IAgentRequirementViewModel>(image, kRequirementsNamespace);
    ferrox::RegisterClass<AgentRequirementViewModel>(image, kRequirementsNamespace);
    ferrox::RegisterClass<GearRequirementViewModel>(image, kRequirementsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::Requirements
