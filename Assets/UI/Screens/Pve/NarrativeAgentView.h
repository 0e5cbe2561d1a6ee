// The mission screen's portrait panel of the mission's featured agent: the portrait, the name in
// upper case and the "required" mark, scaled to the screen's shape when it is set up.
#pragma once

#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pve/NarrativeAgentViewModel.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

#define VORN_NARRATIVEAGENTVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::GameObject>, IconRoot, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, RequiredGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, Root, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, AgentName, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, AgentSpeciality, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UITexture>, CenterTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::GameObject>, RequiredRoot, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)

class NarrativeAgentView final
    : public UIIoC::Common::Views::FerroxBehaviourView<NarrativeAgentViewModel> {
    FERROX_CLASS(NarrativeAgentView,
                 UIIoC::Common::Views::FerroxBehaviourView<NarrativeAgentViewModel>)
public:
    VORN_NARRATIVEAGENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    NarrativeAgentView() = default;
    // The shell's AgentIconBindingFactory; fits the panel to the engine's screen.
    void Setup(ferrox::Ref<System::Object> iconBindingFactory);
    // The panel's scales and place for an aspect factor (what Setup applies).
    void Fit(float aspect);
    void ShowSatisfied(bool satisfied);

protected:
    void Wire() override;
};

void RegisterNarrativeAgentViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
