// The mission screen's requirement rows: an agent or a gear the mission asks for, shown as its
// icon, tinted with a plus mark while the player lacks it. The row re-reads on every change of
// the player's state, so a bought agent or gear turns white without the screen being reopened.
#pragma once

#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pve/Requirements/RequirementViewModels.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace ferrox {
class Image;
}

// The classes stand in the namespace the delegate header declares them in; their reflection
// namespace is the rows' (Requirements).
namespace Vorn::Tarnwick::UIIoC::Game::Pve {

#define VORN_AGENTREQUIREMENTVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::GameObject>, PlusIcon, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UISprite>, Frame, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UITexture>, Background, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _backBindingFactory, ferrox::kFieldPrivate)

class AgentRequirementView final
    : public UIIoC::Common::Views::FerroxBehaviourView<Requirements::IAgentRequirementViewModel> {
    FERROX_CLASS(
        AgentRequirementView,
        UIIoC::Common::Views::FerroxBehaviourView<Requirements::IAgentRequirementViewModel>)
public:
    VORN_AGENTREQUIREMENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AgentRequirementView() = default;
    // The shell's AgentIconBindingFactory and AgentBackgroundBindingFactory (either may be null).
    void Setup(ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> backBindingFactory);
    void ShowSatisfied(bool satisfied);

protected:
    void Wire() override;
};

#define VORN_GEARREQUIREMENTVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::GameObject>, PlusIcon, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UISprite>, Frame, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UISprite>, Background, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

class GearRequirementView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IRequirementViewModel> {
    FERROX_CLASS(GearRequirementView,
                 UIIoC::Common::Views::FerroxBehaviourView<IRequirementViewModel>)
public:
    VORN_GEARREQUIREMENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearRequirementView() = default;
    // The shell's TextureBindingFactory (may be null).
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);
    void ShowSatisfied(bool satisfied);

protected:
    void Wire() override;
};

// The two views and the row view factories' descriptions.
void RegisterRequirementViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
