// The dossier's view ("AgentsDossierView"): every value of the dossier on its widgets, the
// buttons each mode shows, and one gear view ("AgentGearView") per gear item in a grid; and the
// dossier's registration: its state "AgentsDossierUIState" (the dialog beside the small machine
// that opens the gear effect details over it) and its gear factories.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossier.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/Array.h"

namespace ferrox {
// Only a reference to Image is used in this header, so a forward declaration is enough and the
// runtime's full definition isn't pulled into every file that includes it.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// Field list taking a macro F that gets type, name and visibility for each row, so one list can be
// expanded in several ways. The preprocessor splits arguments at commas outside parentheses, so a
// type such as Map<K, V> would break into two arguments and needs an alias first. Each row but the
// last must end in a backslash.
#define VORN_GEARVIEW_FIELDS(F)                                                                    \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UISprite>, RarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, OpenButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// One gear item: the gear's icon in a frame of its rarity colour; a tap opens its details.
class GearView final : public UIIoC::Common::Views::FerroxBehaviourView<IGearViewModel> {
    // Repeats the base from the class head, so a change of base has to be made in both places.
    FERROX_CLASS(GearView, UIIoC::Common::Views::FerroxBehaviourView<IGearViewModel>)
public:
    // Turns the rows of the list into members, in list order. Adding or moving a row therefore
    // changes the layout of the class itself.
    VORN_GEARVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearView() = default;
    // The constructor takes nothing and neither does Wire(), so the texture factory and the colour
    // mapper reach the view through this call.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);

protected:
    // Protected here, so outside code can't call it on a GearView; it overrides the hook of the
    // base view.
    void Wire() override;
};

// A new gear view, set up (the dossier view's gear factory).
VORN_SHELL_DELEGATE(DossierGearViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::GearView>)

#define VORN_DOSSIER_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_AGENTSDOSSIERVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, NameLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, LevelLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, XpLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIProgressBar>, XpBar, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, TrainingLevelLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UITexture>, Photo, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, PhotoBackground, ferrox::kFieldPublic)                               \
    F(ferrox::ArrayRef<ferrox::Ref<UIWidget>>, RarityWidgets, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UISprite>, FactionSprite, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, CurrentTrainingLevelGroup, ferrox::kFieldPublic)       \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, CurrentTrainingLevelCaptionLabel, ferrox::kFieldPublic)     \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, CurrentOffenseLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, CurrentDefenseLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, TalentEffectLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, NextOffenseLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, NextDefenseLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, TalentEffectNextLabel, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, CurrentTrainingLevelLabel, ferrox::kFieldPublic)            \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, NextTrainingLevelLabel, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, BiographyLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, ArrowGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, NextTrainingLevelGroup, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UIButton>, ExitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, AssignButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, HealButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, OkButton, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, BuyButton, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, PriceLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<OndraEngine::GameObject>, LeaderIndicator, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, LockGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, LockReasonLabel, ferrox::kFieldPublic)                      \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, InjuredGroup, ferrox::kFieldPublic)  \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, RemainingSecLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_DOSSIER_LABEL>, HealingPriceLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIGrid>, GearGrid, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UIScrollView>, ScrollView, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::DossierGearViewFactory>, _gearFactory,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::CharactersIconBindingWithShiftingFactory>, \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _agentBackgroundBindingFactory, ferrox::kFieldPrivate)                                       \
    F(OndraEngine::Color, NormalPhotoColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, InjuredPhotoColor, ferrox::kFieldPublic)

class AgentsDossierView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAgentsDossierViewModel> {
    // The base is typed to IAgentsDossierViewModel, so the view depends on that interface and not
    // on the class that implements it.
    FERROX_CLASS(AgentsDossierView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAgentsDossierViewModel>)
public:
    // The rows are references or arrays of references, apart from the two Color rows at the end,
    // which are plain values. That is why those two get their defaults in the constructor, while
    // the others stay empty until something assigns them.
    VORN_AGENTSDOSSIERVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // A healthy portrait white, an injured one grey.
    AgentsDossierView();
    // Takes the four collaborators that match the private rows of the field list, though in a
    // different order. Their types all differ, so a mixed-up call fails to compile instead of
    // swapping two of them at run time.
    void Setup(ferrox::Ref<Common::Asset::CharactersIconBindingWithShiftingFactory> icons,
               ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds,
               ferrox::Ref<DossierGearViewFactory> gearFactory,
               ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor);
    // Engine message: the scroll view starts over one frame later.
    void OnEnable();
    // A step of its own because it belongs to the frame after OnEnable(). Code that runs during
    // OnEnable() can't count on the scroll view being back at its start yet.
    void ResetScrollView();
    // The declaration of DossierGearViewFactory names a GearView and no item, so bringing a view
    // together with its gear item is left to this method. It handles one item per call and returns
    // the view made for it.
    ferrox::Ref<GearView> CreateGear(ferrox::Ref<IGearViewModel> item);
    // Takes no item because layout concerns the grid as a whole: adding or removing one gear view
    // shifts the places of those after it.
    void RepositionGear();
    // Takes the enum and not a colour, so the choice of colour stays with the RarityToColor mapper
    // passed to Setup(), the same type of mapper that the gear views get.
    void ShowRarity(::Vorn::Tarnwick::Game::Model::Enums::Rarity rarity);
    // Needs both values at once, because what is shown depends on the pair. When either one
    // changes, the caller has to pass the current value of the other as well, or the widgets would
    // reflect a stale combination.
    void ShowInjured(bool injured, DossierMode mode);

protected:
    // As in GearView, an override of the base view's hook that only the class and its base can
    // reach.
    void Wire() override;
};

// "{0}[f9d130][sub]/{1}[/sub][-]" and "{0}[f9d130]/{1}[-]".
ferrox::StringRef DossierLevelText(std::int32_t level, std::int32_t levelMax);
// By the second format above, 250 of 1000 gives "250[f9d130]/1000[-]". The level text differs in
// wrapping its second number in [sub] tags as well, so level 3 of 10 gives
// "3[f9d130][sub]/10[/sub][-]". The tags are part of the returned string, so it is meant for a
// label that reads them.
ferrox::StringRef DossierXpText(std::int32_t xp, std::int32_t xpMax);

// Declares no fields of its own: everything it sets up goes into the container passed to
// Register(), and nothing has to be kept in the object afterwards.
class AgentsDossierRegistration final : public System::Object, public DI::IRegistrator {
    // The macro names one base class only. IRegistrator has to be made known to the runtime
    // separately, as HealAgentRegistration does with AddInterface() in its class description.
    FERROX_CLASS(AgentsDossierRegistration, System::Object)
public:
    AgentsDossierRegistration() = default;
    // "AgentsDossierUIState" (a new state per resolution), the item view models' and views'
    // gear factories (the show and exit delegates are the agents screen's).
    void Register(DI::Container* container) override;
};

// Concerns the runtime classes of an image, whereas AgentsDossierRegistration concerns container
// entries. A class added to this header may need one, the other or both.
void RegisterAgentsDossierViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
