/*
 * Supplies the text and icon of a mission's featured agent, and the arithmetic that fits its panel
 * to the screen. AspectFactor reduces a screen size to a number from 0 to 1, and
 * NarrativePanelLayoutFor blends two layouts with it. The view model subscribes to the rules in
 * New and unsubscribes in OnDestroyed, both through Signal. Its readable values wrap the Read
 * methods, which replace null text with an empty string.
 */
#include "UI/Screens/Pve/NarrativeAgentViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Pve/PveDelegates.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;

// Does not clamp: a t outside 0 to 1 runs past the end values.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
ferrox::StringRef AgentPanelText(ferrox::StringRef text) {
    return text ? text : ferrox::NewString("");
}
} // namespace
// Adding and removing the handler both build their delegate here, so method and target agree and
// the removal finds what was added.
static ferrox::Ref<System::Action<>> Signal(NarrativeAgentViewModel* vm) {
    return System::Action<>::Create<&NarrativeAgentViewModel::HandleStateChanged>(
        ferrox::Ref<NarrativeAgentViewModel>(vm));
}

float AspectFactor(float screenWidth, float screenHeight) {
    // Written as a negation so that NaN is caught along with zero and negative widths, before the
    // division below.
    if (!(screenWidth > 0.0f))
        return 1.0f;
    // Falls as the screen gets taller for its width. At 9:16 the product is about 2275.6 and the
    // factor about 0; at 3:4 it is about 1706.7 and the factor 1; 800 by 1200 gives (2275.6 -
    // 1920) / 568.9, about 0.63. The clamp holds taller screens at 0 and wider ones at 1.
    return std::clamp((2275.6f - 1280.0f * screenHeight / screenWidth) / 568.9f, 0.0f, 1.0f);
}

// At 0.5 the centre texture scales to 0.775, the icon root to 0.7 and the required mark sits at y
// 603.5; x stays at 454. It expects a factor from 0 to 1, which AspectFactor guarantees.
NarrativePanelLayout NarrativePanelLayoutFor(float a) {
    return {Lerp(1.0f, 0.55f, a), Lerp(0.8f, 0.6f, a),
            OndraEngine::Vector3(454.0f, Lerp(692.0f, 515.0f, a), 0.0f)};
}

FERROX_DESCRIBE(NarrativeAgentViewModel){VORN_NARRATIVEAGENTVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} NarrativeAgentViewModel::NarrativeAgentViewModel() = default;
NarrativeAgentViewModel::~NarrativeAgentViewModel() = default;

ferrox::Ref<NarrativeAgentViewModel>
NarrativeAgentViewModel::New(ferrox::Ref<System::Object> info,
                             ferrox::Ref<M::Reference::Agents::AgentRef> agent,
                             ferrox::Ref<M::Reference::Pve::PveMissionRef> mission) {
    // Only the rules are required. A null agent is accepted, and the readers then return empty
    // text.
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    auto vm = ferrox::New<NarrativeAgentViewModel>();
    vm->_info = ferrox::Ref<M::Rules::PlayRules>(rules);
    vm->_agent = std::move(agent);
    vm->_mission = std::move(mission);
    vm->_info->add_OnSomeStateChanged(Signal(vm.Get()));
    return vm;
}

void NarrativeAgentViewModel::OnDestroyed() {
    ferrox::Ref<NarrativeAgentViewModel> keep(this);
    // Tolerates a view model that never received its rules and so never subscribed.
    if (_info)
        _info->remove_OnSomeStateChanged(Signal(this));
    BaseViewModel::OnDestroyed();
}

ferrox::StringRef NarrativeAgentViewModel::ReadIcon() {
    return _agent ? AgentPanelText(_agent->icon) : AgentPanelText(nullptr);
}
ferrox::StringRef NarrativeAgentViewModel::ReadAgentName() {
    return _agent ? AgentPanelText(_agent->get_name()) : AgentPanelText(nullptr);
}
ferrox::StringRef NarrativeAgentViewModel::ReadAgentRarity() {
    return AgentPanelText(nullptr);
}
bool NarrativeAgentViewModel::ReadIsStatisfied() {
    return true;
}

// Generates one cached getter per line from a type, a getter name and a reader name; a new
// readable value needs its Read method and a line below. The macro is undefined after its last
// use, so it stays local to this source.
#define VORN_AGENTPANEL_CACHED(Type_, Getter_, Reader_)                                            \
    Readable<Type_> NarrativeAgentViewModel::Getter_() {                                           \
        return Cache<Type_>(System::Func<Type_>::Create<&NarrativeAgentViewModel::Reader_>(        \
            ferrox::Ref<NarrativeAgentViewModel>(this)));                                          \
    }
VORN_AGENTPANEL_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_AGENTPANEL_CACHED(bool, isStatisfied, ReadIsStatisfied)
VORN_AGENTPANEL_CACHED(ferrox::StringRef, agentName, ReadAgentName)
VORN_AGENTPANEL_CACHED(ferrox::StringRef, agentRarity, ReadAgentRarity)
#undef VORN_AGENTPANEL_CACHED

void RegisterNarrativeAgentClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NarrativeAgentViewModel>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
