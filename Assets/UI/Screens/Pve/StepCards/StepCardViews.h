// The views of the step-card family: the step card (status art, narrative, special result,
// incapacitation, the three reward labels, and the shade its override materials take), the
// choice, mission-complete, mission-unlocked and region-unlocked cards, and the agent and item
// cards (wounded, gained, unlocked, level-up, item gained). Each view only binds its view
// model's values to its widgets; the outcome playback creates, feeds and animates them.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pve/PveDelegates.h"
#include "UI/Screens/Pve/StepCards/StepCardViewModels.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace ferrox {
// Image is named here just for the reference parameter of RegisterStepCardViewClasses, so the
// forward declaration is enough and includers of the card views are spared the runtime's image
// header.
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
// PveStepOutcome appears in this header only as the target of the Ref that SetOutcome takes. Code
// that reads the outcome's energy, money or experience has to include the full definition itself.
class PveStepOutcome;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards {

// Short names for the types the field lists repeat most. They are spelled from the global
// namespace, so a list expands to the same types wherever it is used. They are not undefined at
// the end of this header: a field list is expanded at its place of use, and these names must still
// exist there.
#define VORN_CARD_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_CARD_CURVES ::UIAnimationCurvesBase
#define VORN_CARD_GO ::OndraEngine::GameObject

// The step card's fields as one list. F is the name of a macro that receives type, field name and
// visibility for each entry, so one list can feed any macro of that shape; the class below passes
// FERROX_DECLARE_FIELD. A new field needs the trailing backslash on every line but the last, or
// the list ends early.
#define VORN_STEPCARDVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesPositionIn, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesScaleRotation, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesRotate0, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesFlipPosition0, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesRotate1, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesFlipPosition1, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Material>, RewardMaterial, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Material>, RewardMaterialText, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UITexture>, CardTexture, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_CARD_GO>, OutcomeGroup, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_CARD_LABEL>, OutcomeXPLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_CARD_LABEL>, OutcomeEnergyLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_CARD_LABEL>, OutcomeMoneyLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesEnergyPosition, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesEnergyColor, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesEnergyScale, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesXPPosition, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesXPColor, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesXPScale, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesMoneyPosition, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesMoneyColor, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesMoneyScale, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_CARD_GO>, IncapacitatedGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_CARD_GO>, NarrativeGroup, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_CARD_LABEL>, NarrativeLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_CARD_GO>, NarrativeBackground, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_CARD_GO>, SpecialGroup, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_CARD_GO>, SpecialGroupNoLuck, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_CARD_GO>, SpecialGroupWin, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CARD_GO>, SpawnOtherRoot, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_CARD_GO>, DestroyRoot, ferrox::kFieldPublic)                                \
    F(bool, _labelSet, ferrox::kFieldPrivate)                                                      \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _materials,    \
      ferrox::kFieldPrivate)

// The main card of a step, and the one whose frame also holds the later cards: those are put under
// SpawnOtherRoot, outside the card itself in the tests' frame. The outcome playback calls the
// setters below directly, while Wire covers what comes from the view model.
class StepCardView final : public UIIoC::Common::Views::FerroxBehaviourView<StepCardViewModel> {
    FERROX_CLASS(StepCardView, UIIoC::Common::Views::FerroxBehaviourView<StepCardViewModel>)
public:
    // Declares the listed fields as members. The groups and labels are public because the playback
    // and the tests reach into the card; OutcomeGroup, for example, stays hidden for the first
    // 0.35 seconds of the show and is then switched on from outside.
    VORN_STEPCARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StepCardView() = default;
    // The factory is typed as a plain object here, so this header needs no texture-binding
    // include. It belongs to the set-up of the card and is separate from the view model, which
    // arrives later through the base view.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);
    // "+xp", "-energy", "+money" of the step.
    void SetOutcome(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Pve::PveStepOutcome> o);
    // Gives every custom widget under the card a copy of the reward material (labels: of the
    // text material) over its own texture, so the shade can darken them.
    void OverrideMaterials();
    // "_Factor" on each overridden widget's drawn and override material.
    void SetShadeFactor(float factor);
    // Special wins over the other two, and a wound wins over the narrative. For (true, false,
    // true) the special group and the strip show while the incapacitated group stays hidden; for
    // (false, true, false) the strip and the narrative show; with three times false nothing shows,
    // the strip included.
    void ShowGroups(bool incapacitated, bool narrative, bool special);
    // Writes the text in capitals and keeps the first one it was given: after "the docks are
    // quiet" and then "a later line" the label still reads "THE DOCKS ARE QUIET". Changing a
    // card's narrative therefore takes more than a second call.
    void ShowNarrative(ferrox::StringRef narrative);
    std::int32_t OverriddenCount();

protected:
    // The base view's hook for connecting the widgets to the bound view model. It is protected
    // because outside code binds through set_viewModel and does not call it directly; binding null
    // is how the tests take a view off its model again.
    void Wire() override;
};

// The choice card has one text, one image and one entry curve. The texture binding factory is the
// private entry, so it is reached through Setup and not by assignment from outside.
#define VORN_CHOICECARDVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<VORN_CARD_LABEL>, ChoiceText, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UITexture>, ChoiceImage, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_CARD_CURVES>, CurvesSplashAppear, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// Shown after the mission-complete card on a last step that asks for a loyalty choice. The card
// holds no buttons of its own: while it is up the show is paused and the screen's bottom bar
// offers the two choices.
class ChoiceCardView final : public UIIoC::Common::Views::FerroxBehaviourView<ChoiceCardViewModel> {
    FERROX_CLASS(ChoiceCardView, UIIoC::Common::Views::FerroxBehaviourView<ChoiceCardViewModel>)
public:
    VORN_CHOICECARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ChoiceCardView() = default;
    // Same contract as the step card's Setup: it hands over the factory for the image. The text
    // does not depend on it.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);

protected:
    void Wire() override;
};

// Fields of the mission-complete card. The curves for logo, ribbon and ribbon label are separate
// entries so that each can be timed on its own. Widgets may be left unset: the outcome tests run
// the card with MissionName alone and it still shows the mission's name.
#define VORN_MISSIONCOMPLETECARDVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<VORN_CARD_LABEL>, MissionName, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_CARD_LABEL>, LocationName, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CARD_LABEL>, AttributPointsLabel, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_CARD_LABEL>, IntelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UITexture>, LocationIcon, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_CARD_GO>, IntelLabelGroup, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CARD_GO>, AllIntelGatheredGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_CARD_GO>, AttributePointGroup, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_CARD_CURVES>, SorvaneLogoScaleCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_CARD_CURVES>, SorvaneLogoAlphaCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_CARD_CURVES>, RibbonScaleCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_CARD_CURVES>, RibbonWhiteCurve, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_CARD_CURVES>, RibbonLabelScaleCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_CARD_CURVES>, RibbonLabelAlphaCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_CARD_GO>, EffectRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CARD_GO>, EffectPrefab, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::WidgetScaler>, ScaleMissionName, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// Comes right after the step card when a step ends the mission and stays for about three seconds
// before the next card. Instances come from MakeMissionCompleteCardView, which copies a prefab and
// performs the Setup call.
class MissionCompleteCardView final
    : public UIIoC::Common::Views::FerroxBehaviourView<MissionCompleteCardViewModel> {
    FERROX_CLASS(MissionCompleteCardView,
                 UIIoC::Common::Views::FerroxBehaviourView<MissionCompleteCardViewModel>)
public:
    VORN_MISSIONCOMPLETECARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MissionCompleteCardView() = default;
    // Called by the factory function on the new copy, not on the prefab. The tests pass a null
    // factory here and still get a working card.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);

protected:
    void Wire() override;
};

// Fields of the card for a newly opened mission. EffectPrefab is the thing copied and EffectRoot
// the parent of the copies, so the number of children under EffectRoot tells how many times the
// card has been fed.
#define VORN_MISSIONUNLOCKEDCARDVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<VORN_CARD_LABEL>, MissionName, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_CARD_LABEL>, RegionName, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::WidgetScaler>, NameScaler, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_CARD_GO>, EffectRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CARD_GO>, EffectPrefab, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// One instance serves a whole step: if several missions open at once, the same card is given one
// mission after the other and does not multiply. Its closing pause can be cut short by a tap on
// the card.
class MissionUnlockedCardView final
    : public UIIoC::Common::Views::FerroxBehaviourView<MissionUnlockedCardViewModel> {
    FERROX_CLASS(MissionUnlockedCardView,
                 UIIoC::Common::Views::FerroxBehaviourView<MissionUnlockedCardViewModel>)
public:
    VORN_MISSIONUNLOCKEDCARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MissionUnlockedCardView() = default;
    // Gives the card its texture factory; the mission itself comes later, through the view model's
    // SetMission, once per update.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);

protected:
    void Wire() override;
};

// Fields of the region card. RegionName is written in capitals, so a region called Milan reads
// "MILAN".
#define VORN_REGIONUNLOCKEDCARDVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<VORN_CARD_LABEL>, RegionName, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::WidgetScaler>, NameScaler, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<VORN_CARD_GO>, EffectRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CARD_GO>, EffectPrefab, ferrox::kFieldPublic)

// Shown last among the follow-up cards the tests cover, after the mission card. Unlike the
// level-up and mission cards, its closing pause plays to its end even when the player taps.
class RegionUnlockedCardView final
    : public UIIoC::Common::Views::FerroxBehaviourView<RegionUnlockedCardViewModel> {
    FERROX_CLASS(RegionUnlockedCardView,
                 UIIoC::Common::Views::FerroxBehaviourView<RegionUnlockedCardViewModel>)
public:
    VORN_REGIONUNLOCKEDCARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    RegionUnlockedCardView() = default;
    // Supplies the factory for the icon. As with the mission card, which region is shown is
    // decided later, through the view model.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);

protected:
    void Wire() override;
};

// The agent cards share their widgets' roles; the unlocked card names its frames ImageFrame*
// and its background AgentBackground.
#define VORN_AGENTCARD_COMMON(F)                                                                   \
    F(ferrox::Ref<VORN_CARD_LABEL>, AgentTierLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UILabel>, AgentNameLabel, ferrox::kFieldPublic)

// The wounded card adds a timer to the shared agent widgets. Of the four agent cards it is the one
// without an effect root and an effect prefab, so code that spawns effects over agent cards must
// not expect them here.
#define VORN_AGENTWOUNDEDCARDVIEW_FIELDS(F)                                                        \
    VORN_AGENTCARD_COMMON(F)                                                                       \
    F(ferrox::Ref<VORN_CARD_LABEL>, TimerLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_CARD_LABEL>, OffenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CARD_LABEL>, DefenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UITexture>, AgentIconBackground, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, AgentFrame, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, AgentFramePatch, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, FactionIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, AgentIcon, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _backBindingFactory, ferrox::kFieldPrivate)

// The gained card shows a won agent. Its view model reports tier 1 before and after the agent is
// set, so AgentTierLabel reads "1" for a fresh agent.
#define VORN_AGENTGAINEDCARDVIEW_FIELDS(F)                                                         \
    VORN_AGENTCARD_COMMON(F)                                                                       \
    F(ferrox::Ref<VORN_CARD_LABEL>, OffenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CARD_LABEL>, DefenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UITexture>, AgentIconBackground, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, AgentFrame, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, AgentFramePatch, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, FactionIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_CARD_GO>, EffectRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CARD_GO>, EffectPrefab, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, AgentIcon, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _backBindingFactory, ferrox::kFieldPrivate)

// The same roles as the gained card under other names: ImageFrame, ImageFramePatch and
// AgentBackground instead of AgentFrame, AgentFramePatch and AgentIconBackground. The names
// differ, so code written against one list does not compile against the other.
#define VORN_AGENTUNLOCKEDCARDVIEW_FIELDS(F)                                                       \
    VORN_AGENTCARD_COMMON(F)                                                                       \
    F(ferrox::Ref<VORN_CARD_LABEL>, OffenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CARD_LABEL>, DefenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UISprite>, ImageFrame, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, ImageFramePatch, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, FactionIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, AgentIcon, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UITexture>, AgentBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _backBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<VORN_CARD_GO>, EffectRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CARD_GO>, EffectPrefab, ferrox::kFieldPublic)

// The level-up card. With two agents levelling up in one step, LevelNewLabel goes from "1" to "7"
// on the same instance. The outcome tests fill only this label and the effect pair, so the
// remaining widgets may stay empty in a prefab.
#define VORN_AGENTLEVELUPCARDVIEW_FIELDS(F)                                                        \
    VORN_AGENTCARD_COMMON(F)                                                                       \
    F(ferrox::Ref<VORN_CARD_LABEL>, LevelNewLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_CARD_LABEL>, LevelMaxLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<VORN_CARD_LABEL>, OffenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CARD_LABEL>, DefenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<::WidgetCenter>, CenterLevel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::WidgetScaler>, ScaleLevel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UITexture>, AgentIcon, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UITexture>, AgentIconBackground, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, AgentFrame, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, AgentFramePatch, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, FactionIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_CARD_GO>, EffectRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CARD_GO>, EffectPrefab, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _backBindingFactory, ferrox::kFieldPrivate)

// The item card takes any prize, not just gear. StatsGroup encloses the stat labels so they can be
// hidden together: for an agent shown as an item the view model reports an offense of -1 and the
// group is switched off.
#define VORN_ITEMGAINEDCARDVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UILabel>, ItemName, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<::WidgetScaler>, NameScaler, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_CARD_LABEL>, OffenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<VORN_CARD_LABEL>, DefenseLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UISprite>, IconFrame, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, IconBack, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<VORN_CARD_GO>, StatsGroup, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CARD_GO>, EffectRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_CARD_GO>, EffectPrefab, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// Writes out one agent card class. FIELDS_ is the bare name of a field list and expands only once
// it meets its parenthesis inside the body. The note in the body is a block comment because a line
// comment would swallow the rest of the joined lines. The body ends with its own semicolon.
#define VORN_AGENT_CARD_VIEW(Name_, ViewModel_, FIELDS_)                                           \
    class Name_ final : public UIIoC::Common::Views::FerroxBehaviourView<ViewModel_> {             \
        FERROX_CLASS(Name_, UIIoC::Common::Views::FerroxBehaviourView<ViewModel_>)                 \
    public:                                                                                        \
        FIELDS_(FERROX_DECLARE_FIELD)                                                              \
        Name_() = default;                                                                         \
        /* The shell's AgentIconBindingFactory and AgentBackgroundBindingFactory. */               \
        void Setup(ferrox::Ref<System::Object> iconBindingFactory,                                 \
                   ferrox::Ref<System::Object> backBindingFactory);                                \
                                                                                                   \
    protected:                                                                                     \
        void Wire() override;                                                                      \
    };

// No semicolon follows these uses, as the macro brings it. The macro is undefined right after the
// fourth class, so another agent card with two binding factories has to be added before that
// point.
VORN_AGENT_CARD_VIEW(AgentWoundedCardView, AgentWoundedCardViewModel,
                     VORN_AGENTWOUNDEDCARDVIEW_FIELDS)
VORN_AGENT_CARD_VIEW(AgentGainedCardView, AgentGainedCardViewModel, VORN_AGENTGAINEDCARDVIEW_FIELDS)
VORN_AGENT_CARD_VIEW(AgentUnlockedCardView, AgentUnlockedCardViewModel,
                     VORN_AGENTUNLOCKEDCARDVIEW_FIELDS)
VORN_AGENT_CARD_VIEW(AgentLevelUpCardView, AgentLevelUpCardViewModel,
                     VORN_AGENTLEVELUPCARDVIEW_FIELDS)
#undef VORN_AGENT_CARD_VIEW

class ItemGainedCardView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ItemGainedCardViewModel> {
    // The template base has a single argument and so no comma; with a comma in it, the
    // preprocessor would split it into two macro arguments.
    FERROX_CLASS(ItemGainedCardView,
                 UIIoC::Common::Views::FerroxBehaviourView<ItemGainedCardViewModel>)
public:
    // ItemName is a plain label holding the finished text, in capitals ("KNIFE"), while the stat
    // labels are localized ones filled with the text from CardStatText, such as "[00FFFF]Speed:
    // [-][05F08F]" followed by the value.
    VORN_ITEMGAINEDCARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ItemGainedCardView() = default;
    // One factory is enough here, where the agent cards take two: the item card has one texture,
    // its Icon, and draws its frame and back as sprites.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory);

protected:
    void Wire() override;
};

// "[00FFFF]{stat's text}: [-][05F08F]{value}[-]".
ferrox::StringRef CardStatText(const char* statKey, std::int32_t value);
// The mission-complete card of a new instance of `prefab` (a game object), set up with the
// texture binding factory; NullReferenceException when the prefab has none.
ferrox::Ref<MissionCompleteCardView>
MakeMissionCompleteCardView(ferrox::Ref<System::Object> prefab,
                            ferrox::Ref<System::Object> textures);

// Adds the view classes of this header to a runtime image. A view added here and left out of that
// function would be unknown to lookups by class through that image.
void RegisterStepCardViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::StepCards
