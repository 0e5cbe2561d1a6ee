// The PvP battle screen ("PvpBattleScreen"): both fighters' panels, the two sides' squads in the
// equipment table, the attack, retreat and help buttons, and the step card dealt after every
// attack. While a card is dealt, input is blocked and retreat disabled; a tap on the card (or on
// attack) completes its reveal at once.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/ScrollViews/UISmoothProgress.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pvp/PvpBattleViewModel.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

// CreateGroup calls one of these for each new group. The screen destroys the returned view's game
// object when the group leaves the list, so a factory must hand out a view that the screen may
// own.
VORN_SHELL_DELEGATE(GearGroupViewFactory, ferrox::Ref<GearGroupView>)
VORN_SHELL_DELEGATE(AgentGroupViewFactory, ferrox::Ref<AgentGroupView>)

#define VORN_PVPBATTLEVIEW_SIDE_FIELDS(F, Side)                                                    \
    F(ferrox::Ref<UITexture>, Side##Image, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, Side##Name, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, Side##Level, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, Side##Rank, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, Side##Health, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISmoothProgress>, Side##HealthSlider, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UILabel>, Side##TrainingLevelLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UISprite>, Side##ClassSprite, ferrox::kFieldPublic)

#define VORN_PVPBATTLEVIEW_FIELDS(F)                                                               \
    VORN_PVPBATTLEVIEW_SIDE_FIELDS(F, Player)                                                      \
    VORN_PVPBATTLEVIEW_SIDE_FIELDS(F, Opponent)                                                    \
    F(ferrox::Ref<UIScrollView>, EquipmentScrollView, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIWidgetTable>, EquipmentArrangement, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIButton>, AttackButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, EscapeButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::Transform>, InputBlocker, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, DelayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesBackgroundIn, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, CardSpawnRoot, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, CardPrefabStep, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(bool, _initial, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::GearGroupViewFactory>, _gearGroupFactory,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::AgentGroupViewFactory>, _agentGroupFactory,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, _currentCard, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<UIButton>, _cardButton, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<EventDelegate>, _cardButtonClick, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameActionList>, _actions, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<OndraEngine::GameObject>, _dealtCard, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _dealtCardView, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _startSequence, ferrox::kFieldPrivate)     \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _cardsSequence, ferrox::kFieldPrivate)     \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _outroSequence, ferrox::kFieldPrivate)

class PvpBattleView final
    : public UIIoC::Common::Views::FerroxBehaviourTimerView<IPvpBattleViewModel> {
    FERROX_CLASS(PvpBattleView, UIIoC::Common::Views::FerroxBehaviourTimerView<IPvpBattleViewModel>)
public:
    // The public fields are the widgets and prefabs, and most may stay unassigned: their part of
    // the screen is then skipped. The private ones are the factories from Setup, the flag for the
    // first card, and the state of the card in play. _dealtCard is the spawned root, while
    // _currentCard is the object carrying the card's view, set only once the card is prepared; the
    // two can be the same object.
    VORN_PVPBATTLEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // The first card of a view waits this long before it comes in.
    static constexpr float kFirstCardDelay = 0.75f;
    // No card dealt yet.
    PvpBattleView() { _initial = true; }
    // Runs before the view model is assigned.
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<GearGroupViewFactory> gearGroupFactory,
               ferrox::Ref<AgentGroupViewFactory> agentFactory,
               ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
        // Wire uses the icon factory while it binds the portraits, so one set later would leave
        // them empty. A missing icon factory only skips the portraits, but a missing group factory
        // raises a null reference as soon as a group of its kind is created. The texture factory
        // is passed on to each dealt card.
        _iconBindingFactory = std::move(iconBindingFactory);
        _gearGroupFactory = std::move(gearGroupFactory);
        _agentGroupFactory = std::move(agentFactory);
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    void Start();
    // The group view of an agent or gear group; InvalidOperationException "Unknown group type."
    // for anything else.
    ferrox::Ref<OndraEngine::Component> CreateGroup(ferrox::Ref<System::Object> viewModel);
    // Deals the card for the last step and returns at once; the rest runs through the sequence
    // callbacks below. Does nothing without a view model or a card prefab.
    void PlayOutcome();
    // Completes the reveal if it is running, otherwise does nothing. Called by a tap on the card
    // and by Attack.
    void CardButtonClick();
    // Takes over newCard as the card on show and destroys the one before. Null just removes the
    // current card.
    void SwitchCard(ferrox::Ref<OndraEngine::GameObject> newCard);
    // The single end of a played card: o is the spawned root to destroy, and null is accepted.
    // Input and retreat come back here, so a sequence that never reaches it would leave the screen
    // blocked.
    void CardsAnimationEnded(ferrox::Ref<OndraEngine::GameObject> o);
    // Null before a card is prepared and again after it has ended.
    ferrox::Ref<OndraEngine::GameObject> currentCard() const { return _currentCard; }

    // "[00fb90]<label>:[-] <value>"
    static std::string LabelledValue(const char* key, std::int32_t value);
    // "<health>[FDC900][sub]/<max>[/sub][-]"
    static std::string HealthText(std::int32_t health, std::int32_t maxHealth);
    // The bar's fill: health over maximum, full when the maximum is 0.
    static float HealthFill(std::int32_t health, std::int32_t maxHealth);

    // The name is shown in capitals, with any markup codes in it left as plain text.
    void ShowPlayerName(ferrox::StringRef name);
    void ShowOpponentName(ferrox::StringRef name);
    // Does nothing until a view model is assigned.
    void Attack();
    // Called after each change of the group list and once more, delayed, after wiring.
    void RepositionEquipment();
    void ResetEquipmentScroll();
    // The methods from here to OutroFinished are steps of the sequences built by PlayOutcome and
    // rely on its order: blocking, background, card, outcome, then the three end handlers.
    void PrepareCard();
    void RevealOutcome();
    // The first step of a card. Whatever it blocks stays blocked until CardsAnimationEnded.
    void StartBlocking();
    void BringBackgroundIn();
    // Starts the cards sequence, which so far only fades the rewards out.
    void StartSequenceFinished(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);
    // Starts the outro, which moves the card and the background back out.
    void CardsSequenceEnded(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);
    // Hands the spawned card to CardsAnimationEnded; the action argument is not used.
    void OutroFinished(ferrox::Ref<::Vorn::UI::GameActions::GameAction>);

protected:
    // Needs the view model and the factories from Setup in place, as it reads both without waiting
    // for them.
    void Wire() override;
    // Clears only the delayed calls; a card in play is left to its sequences.
    void Unwire() override;
};

void RegisterPvpBattleViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
