// The mission screen's portrait of the agent featured in the mission, and the factor by which
// the mission screen fits its sizes to the screen's shape.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "engine-api/Values/Vector3.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
class PveMissionRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Agents {
class AgentRef;
}
namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// a = clamp((2275.6 - 1280 height / width) / 568.9, 0, 1): 0 at a height-to-width ratio of
// 16:9 or more, 1 at 4:3 or less (every screen wider than high), linear in between. A screen
// without width counts as 4:3.
float AspectFactor(float screenWidth, float screenHeight);

// The narrative agent panel's scales and position for an aspect factor.
struct NarrativePanelLayout {
    float centerTextureScale;
    float iconRootScale;
    OndraEngine::Vector3 requiredRootPosition;
};
NarrativePanelLayout NarrativePanelLayoutFor(float aspect);

#define VORN_NARRATIVEAGENTVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agent,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef>, _mission,         \
      ferrox::kFieldPrivate)
// Without an agent: empty name and icon. Always satisfied (the name is the screen's).
class NarrativeAgentViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(NarrativeAgentViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_NARRATIVEAGENTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    NarrativeAgentViewModel();
    ~NarrativeAgentViewModel() override;
    static ferrox::Ref<NarrativeAgentViewModel>
    New(ferrox::Ref<System::Object> info,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef> agent,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveMissionRef> mission);
    Readable<ferrox::StringRef> icon();
    Readable<bool> isStatisfied();
    Readable<ferrox::StringRef> agentName();
    Readable<ferrox::StringRef> agentRarity();

    ferrox::StringRef ReadIcon();
    bool ReadIsStatisfied();
    ferrox::StringRef ReadAgentName();
    ferrox::StringRef ReadAgentRarity();
    // Re-reads every value.
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterNarrativeAgentClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
