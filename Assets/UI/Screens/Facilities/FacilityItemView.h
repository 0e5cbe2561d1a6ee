// The row of one facility ("FacilityItem"): name, yield block by type, level, status plate,
// picture, cost, lock reason, countdown and progress of a running build, and the button that
// opens the details. Rows are pooled: a new view model rewires them, and the tutorial arrow's
// anchor follows the facility the row shows ("xx" while it shows none).
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Facilities/FacilityViewModelTypes.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

// Short name for the label type, used in the field list below and by SetText in
// FacilityItemView.cpp.
#define VORN_FACILITY_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// One list drives two expansions: FERROX_DECLARE_FIELD makes the members in the class, and
// FERROX_RECORD_FIELD describes them to the runtime in FacilityItemView.cpp, so a new widget needs
// one entry here. The public references are widgets, which the class reads but never assigns;
// _textureBindingFactory is the private exception and comes from Setup.
#define VORN_FACILITYITEMVIEW_FIELDS(F)                                                            \
    F(ferrox::ArrayRef<ferrox::Ref<VORN_FACILITY_LABEL>>, NameLabels, ferrox::kFieldPublic)        \
    F(ferrox::Ref<OndraEngine::GameObject>, IncomeGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, CapacityGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, EffectGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, IncomeLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, CapacityLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, EffectLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, LevelLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, StatusLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UISprite>, StatusLabelBackground, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<OndraEngine::GameObject>, CostGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, MoneyCostLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<OndraEngine::GameObject>, UnlockedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, LockedGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, OperationGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, TimerLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UISlider>, ProgressSlider, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_FACILITY_LABEL>, LockReasonLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, TutorialArrowDummy, ferrox::kFieldPublic)              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// The row keeps no copy of the facility's data: what it shows comes from the view model through
// the bindings. Wire and Unwire bracket the time a view model is attached, while the texture
// factory stays with the row across view models.
class FacilityItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IFacilityItemViewModel> {
    FERROX_CLASS(FacilityItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IFacilityItemViewModel>)
public:
    VORN_FACILITYITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    FacilityItemView() = default;

    // MakeItemView calls this when it creates the row, before handing the row out.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory);

    // The binding targets.
    void ShowName(ferrox::StringRef name);
    void ShowArrowAnchor(ferrox::StringRef id);
    // Needs both values, as the type picks the block and a locked state hides it.
    void ShowYieldBlocks(FacilityType type, FacilityMode state);
    // The income is per hour, with the localized IDS_HR text as its unit.
    void ShowIncome(std::int32_t income);
    void ShowCapacity(std::int32_t capacity);
    void ShowEffect(ferrox::StringRef effect);
    void ShowEnabled(bool enabled);
    void ShowLevel(std::int32_t level, std::int32_t maxLevel);
    // Sets the level label's visibility, the status text and the plate colour together, since all
    // three depend on whether the facility is built.
    void ShowStatus(UpgradeFiction fiction, FacilityItemStatus status);
    void ShowCost(std::int32_t cost);
    void ShowState(FacilityMode state);
    void ShowProgress(float progress);
    void ShowMaxLevel(bool isMaxLevel);
    // Takes the remaining time, which counts as zero once it is negative.
    void ShowTimeLeft(System::TimeSpan left);
    void ShowLockReason(ferrox::StringRef reason);

    // The plate colours: built and not built.
    static OndraEngine::Color BuiltColor() {
        // Channels run from 0 to 1, so the byte values are divided by 255: 178 becomes about 0.70
        // and 110 about 0.43.
        return {0.0f, 178.0f / 255.0f, 110.0f / 255.0f, 1.0f};
    }
    static OndraEngine::Color NotBuiltColor() {
        return {1.0f, 66.0f / 255.0f, 60.0f / 255.0f, 1.0f};
    }

protected:
    // Needs a view model to be present, as it reads the values from it straight away.
    void Wire() override;
    void Unwire() override;
};

void RegisterFacilityItemViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
