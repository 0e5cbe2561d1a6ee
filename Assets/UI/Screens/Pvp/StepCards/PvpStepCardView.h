// The PvP step card ("the card of a step"): won or lost, the step's picture and the four gains
// in their signed texts; the screen that deals it plays its curves and darkens it through
// SetShadeFactor once its widgets carry override materials (OverrideMaterials).
#pragma once

#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pvp/StepCards/StepCardViewModel.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"

#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards {

#define VORN_PVPSTEPCARDVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesPositionIn, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesScaleRotation, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesRotate0, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesRotate1, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::Material>, RewardMaterial, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Material>, RewardMaterialText, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UITexture>, ActionImage, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, OutcomeGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UILabel>, OutcomeXPLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, OutcomeEnergyLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, OutcomeMoneyLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, OutcomeInfluenceLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, OutcomeInfluenceIcon, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<OndraEngine::GameObject>, SuccessGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, FailGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, SpawnOtherRoot, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, DestroyRoot, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesEnergyPosition, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesEnergyColor, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesEnergyScale, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesXPPosition, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesXPColor, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesXPScale, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesMoneyPosition, ferrox::kFieldPublic)               \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesMoneyColor, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesMoneyScale, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesInfluencePosition, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesInfluenceColor, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesInfluenceScale, ferrox::kFieldPublic)              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

class PvpStepCardView final : public UIIoC::Common::Views::FerroxBehaviourView<IStepCardViewModel> {
    FERROX_CLASS(PvpStepCardView, UIIoC::Common::Views::FerroxBehaviourView<IStepCardViewModel>)
public:
    VORN_PVPSTEPCARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PvpStepCardView() = default;
    // Runs before the view model is assigned; without a factory the picture stays as it is.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    // Copies of RewardMaterial (labels: RewardMaterialText) over the card's custom sprites,
    // textures and labels, each drawing its current texture.
    void OverrideMaterials();
    // "_Factor" on every overridden widget's draw material, then on its override.
    virtual void SetShadeFactor(float factor);
    void ShowSuccess(bool success);
    static void ShowSigned(const ferrox::Ref<UILabel>& label, std::int32_t value);
    std::size_t OverriddenCount() const { return _materials.size(); }

protected:
    void Wire() override;

private:
    // The widgets whose materials were overridden (components, kept alive by the card).
    std::vector<ferrox::Ref<OndraEngine::Component>> _materials;
};

void RegisterPvpStepCardViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards
