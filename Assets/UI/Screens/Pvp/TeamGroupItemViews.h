// The item views of the PvP team groups ("PvpAgentItem", "PvpGearItem"): an agent's head picture,
// training level and rarity frame; a gear's picture, rarity frame and a background tinted a
// fifth of the way from white towards the rarity's colour. Each opens its agent or gear.
#pragma once

#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pvp/TeamGroupViewModels.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Values/Color.h"

namespace ferrox {
// Used here by reference alone, so the declaration is enough and the full header stays out.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

// The list is expanded twice, once in the class to declare the fields and once in the .cpp file to
// record them for the runtime. Adding or removing a field here changes both together.
#define VORN_PVPAGENTITEMVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UITexture>, Photo, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, TrainingLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// Shows one agent. Its widgets are public fields and may be left empty: each is tested before use,
// and the others keep working.
class PvpAgentItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPvpAgentItemViewModel> {
    FERROX_CLASS(PvpAgentItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IPvpAgentItemViewModel>)
public:
    VORN_PVPAGENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PvpAgentItemView() = default;
    // Either may be none (no picture, a white frame).
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
        // The two are read at different times: the icon factory once, in Wire, so it has to be set
        // before then; the mapper at each ShowRarity, so a later one counts from the next rarity
        // shown.
        _iconBindingFactory = std::move(icons);
        _rarityToColor = std::move(rarityToColor);
    }
    // Colours the frame alone; the agent item has no background to tint.
    void ShowRarity(GroupRarity rarity);
    // Writes the bare number, without the sign or colour that step card gains carry.
    void ShowTrainingLevel(std::int32_t level);

protected:
    // Expects the view model to be assigned, as its readables are fetched without a test.
    void Wire() override;
};

// Expanded in the same two places as the agent's list. BackgroundSprite is typed as the general
// UIWidget, since setting its colour is all that is asked of it.
#define VORN_PVPGEARITEMVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIWidget>, BackgroundSprite, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// Shows one gear item in the same way as the agent view, but takes its picture from the general
// texture factory with the "Gear/" prefix and has no level label.
class PvpGearItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPvpGearItemViewModel> {
    FERROX_CLASS(PvpGearItemView, UIIoC::Common::Views::FerroxBehaviourView<IPvpGearItemViewModel>)
public:
    VORN_PVPGEARITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PvpGearItemView() = default;
    // Either argument may be none: without textures no picture is bound, and without a mapper
    // frame and background are white. Call it before Wire, which reads the texture factory once.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textures,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
        _textureBindingFactory = std::move(textures);
        _rarityToColor = std::move(rarityToColor);
    }
    // Sets the full rarity colour on the frame and the paler BackgroundOf colour on the
    // background, each if its widget is there.
    void ShowRarity(GroupRarity rarity);
    // White blended a fifth of the way towards the rarity's colour, alpha included.
    static OndraEngine::Color BackgroundOf(OndraEngine::Color rarityColor);

protected:
    // Adds up to three bindings: picture, rarity and button. The rarity is bound even when both of
    // its widgets are absent, as ShowRarity does the testing.
    void Wire() override;
};

// Called from RegisterPvpClasses, after the team group view models and before the team group
// views.
void RegisterTeamGroupItemViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
