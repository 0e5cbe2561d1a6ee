// The opening screen's view: the database group (the tiles) and the fanfare group (the cards of
// the agents won, the centred agent's name and stats, buying again), switched by the view
// model's phase, and the reward card.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpen.h"
#include "UI/Shell/Icons/IconOperations.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UICenterOnChild.h"
#include "UI/Widgets/UIScrolling.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen {

// Written out from the global namespace, so the name resolves the same way wherever a field list
// is expanded. Fields of this type receive ready text through set_nonLocalizedText, while the
// plain UILabel fields use set_text.
#define VORN_MBOPEN_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// Shortens the long run of curve entries. F is the field macro the list is being expanded with,
// and each entry becomes a public reference to the common curve base, so different kinds of curve
// can be assigned to it.
#define VORN_MBOPEN_CURVE(F, Name_)                                                                \
    F(ferrox::Ref<::UIAnimationCurvesBase>, Name_, ferrox::kFieldPublic)

// One list with two uses: FERROX_DECLARE_FIELD makes the members from it, and FERROX_RECORD_FIELD
// describes them to the runtime, so a field is added or renamed here only. The public entries are
// references to the prefab's parts and may be unassigned. AgentsScrollCenter is marked as not
// serialized because Wire looks it up on the cards' grid. The entries with an underscore are the
// view's working state: the references from Setup, the delegates and handler kept for Unwire, the
// child lists, the finish counters, the centred card and the fanfare.
#define VORN_MYSTERYBOXOPENVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, DatabaseGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::UIWidgetGrid>, ItemsRoot, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, ItemPrefab, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, FanfareGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::UIWidgetGrid>, AgentsRoot, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIScrollView>, AgentsScroll, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UICenterOnChild>, AgentsScrollCenter,                                          \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)                                          \
    F(ferrox::Ref<OndraEngine::GameObject>, FanfareItemPrefab, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, AgentNameLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UILabel>, AgentRealNameLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, AgentOffenseLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, AgentDefenseLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIButton>, MoveLeftButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, MoveRightButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, ShortButtons, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIButton>, FreeButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, FreeButtonLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<UIButton>, Buy1Button, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, Buy3Button, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, Buy10Button, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy1ButtonPrice, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy3ButtonPrice, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy10ButtonPrice, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, LongButtons, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIButton>, FreeButtonLong, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, FreeButtonLabelLong, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIButton>, Buy1ButtonLong, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, Buy3ButtonLong, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy1ButtonPriceLong, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_MBOPEN_LABEL>, Buy3ButtonPriceLong, ferrox::kFieldPublic)                   \
    VORN_MBOPEN_CURVE(F, RibbonWhiteCurve)                                                         \
    VORN_MBOPEN_CURVE(F, RibbonScaleCurve)                                                         \
    VORN_MBOPEN_CURVE(F, RibbonLabelAlphaCurve)                                                    \
    VORN_MBOPEN_CURVE(F, RibbonLabelScaleCurve)                                                    \
    VORN_MBOPEN_CURVE(F, ArrowsAlphaCurve)                                                         \
    VORN_MBOPEN_CURVE(F, LeftArrowPositionCurve)                                                   \
    VORN_MBOPEN_CURVE(F, RightArrowPositionCurve)                                                  \
    VORN_MBOPEN_CURVE(F, AgentInfoBgWhiteCurve)                                                    \
    VORN_MBOPEN_CURVE(F, AgentInfoBgScaleCurve)                                                    \
    VORN_MBOPEN_CURVE(F, AttackLabelPositionCurve)                                                 \
    VORN_MBOPEN_CURVE(F, DefenseLabelPositionCurve)                                                \
    VORN_MBOPEN_CURVE(F, AttackBgPositionCurve)                                                    \
    VORN_MBOPEN_CURVE(F, DefenseBgPositionCurve)                                                   \
    VORN_MBOPEN_CURVE(F, AgentNamePositionCurve)                                                   \
    VORN_MBOPEN_CURVE(F, SplashScaleCurve)                                                         \
    VORN_MBOPEN_CURVE(F, SorvaneLogoAlphaCurve)                                                    \
    VORN_MBOPEN_CURVE(F, WinAppearCurve)                                                           \
    VORN_MBOPEN_CURVE(F, SB_BuyButton1PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, SB_BuyButton2PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, SB_BuyButton3PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, SB_FreeButtonPositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, LB_BuyButton1PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, LB_BuyButton2PositionCurve)                                               \
    VORN_MBOPEN_CURVE(F, LB_FreeButtonPositionCurve)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::IconSetterFactory>,                \
      _iconSetterFactory, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::Icon>, _fallbackIcon,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _progressIndicator, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::EventDelegate>, _moveLeftDelegate, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::EventDelegate>, _moveRightDelegate, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::FanfareItemViewList>,     \
      _fanfareItems, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::OpenItemViewList>,        \
      _databaseViews, ferrox::kFieldPrivate)                                                       \
    F(std::int32_t, _databaseTotalItems, ferrox::kFieldPrivate)                                    \
    F(std::int32_t, _databaseItemsFinished, ferrox::kFieldPrivate)                                 \
    F(std::int32_t, _databaseShuffleFinished, ferrox::kFieldPrivate)                               \
    F(std::int32_t, _databaseSelectionFinished, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<OndraEngine::GameObject>, _centeredObject, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<OndraEngine::GameObject>, _centerTarget, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _fanfareAnimation, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen::StateChangedHandler>,     \
      _stateHandler, ferrox::kFieldPrivate)

// Declared ahead because the list types below name both child views before their definitions, and
// the field list of the screen uses those list types.
class MysteryBoxOpenItemView;
class MysteryBoxFanfareItemView;
using OpenItemViewList = System::Collections::Generic::List<ferrox::Ref<MysteryBoxOpenItemView>>;
using FanfareItemViewList =
    System::Collections::Generic::List<ferrox::Ref<MysteryBoxFanfareItemView>>;

// The name the screen report gives the fanfare once its timeline has ended.
inline constexpr const char* kFanfareReportName = "MysteryBoxFanfare";

// The component of the "MysteryBoxOpenDialog" prefab.
class MysteryBoxOpenView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxOpenViewModel> {
    // Tells the runtime the class and its base; the base named here has to stay the same as the
    // one in the C++ base clause.
    FERROX_CLASS(MysteryBoxOpenView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxOpenViewModel>)
public:
    VORN_MYSTERYBOXOPENVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxOpenView() = default;
    // Call it before the view is wired: the bindings that Wire adds can create tiles and cards,
    // whose own Setup methods take these same kinds of reference. It only stores the references
    // and builds nothing.
    void Setup(ferrox::Ref<Asset::IconSetterFactory> iconSetterFactory,
               ferrox::Ref<System::Object> progressIndicator, ferrox::Ref<Asset::Icon> fallbackIcon,
               ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Asset::AgentBackgroundBindingFactory> backBindingFactory);
    // The phase: the database group while opening, nothing while a purchase is pending, the
    // cards while the fanfare runs (the close button only then).
    void OnStateChanged(MysteryBoxOpenState state);

    // The tiles: made from the tile prefab under the items grid; each step of the database
    // phase starts only when every tile has finished the one before, and the last one hands
    // over to the fanfare.
    ferrox::Ref<MysteryBoxOpenItemView> CreateItem(ferrox::Ref<IMysteryBoxOpenItemViewModel> vm);
    // Placing callback of the tile binding: it receives the view that CreateItem returned and the
    // position of its item in the collection.
    void PlaceItem(ferrox::Ref<MysteryBoxOpenItemView> view, std::int32_t index);
    // Callback of the same binding for an item that leaves the collection. The view passed in is
    // the one that was created for that item.
    void RemoveItem(ferrox::Ref<MysteryBoxOpenItemView> view, std::int32_t index);
    // Runs on each entry into the open phase, so a second box opened on the same wired view comes
    // through here again, and the finish counters must not carry over from the box before.
    void StartDatabaseAnimation();
    // The three handlers get no argument, so they cannot tell which tile has finished and can only
    // count. With 12 tiles, eleven calls just add to the counter and the twelfth moves on. A tile
    // that never raised its event would hold up the whole phase.
    void OnItemAnimationFinished();
    void OnItemShuffleFinished();
    void OnItemSelectionFinished();

    // The reward cards and the carousel over them.
    ferrox::Ref<MysteryBoxFanfareItemView>
    CreateFanfareItem(ferrox::Ref<IMysteryBoxFanfareItemViewModel> vm);
    // Plays the same part for the fanfareItems collection as PlaceItem does for the tiles.
    void PlaceFanfareItem(ferrox::Ref<MysteryBoxFanfareItemView> view, std::int32_t index);
    void RemoveFanfareItem(ferrox::Ref<MysteryBoxFanfareItemView> view, std::int32_t index);
    // Called on entering the open phase and once more through DelayCall after wiring, so repeating
    // it has to do no harm.
    void RepositionItems();
    // Besides the fanfare phase, the cards' binding has this as its last action, so it can run
    // while the fanfare group is still hidden.
    void RepositionAgents();
    // Called after the group is visible and the first card is centred. The action it starts is the
    // one Unwire looks for in _fanfareAnimation and terminates if it is still running.
    void StartFanfareGroupAnimation();
    // Each frame: a newly centred card enables the arrows for where it stands and tells the
    // view model which agent to describe.
    void Update();
    // The delta is a step in the order of the grid's children: -1 means the card before the
    // centred one, 1 the card after it.
    void MoveSelection(std::int32_t delta);
    // The arrow buttons' delegates wrap actions without parameters, so each direction needs a
    // method of its own to supply the delta.
    void MoveLeft() { MoveSelection(-1); }
    void MoveRight() { MoveSelection(1); }
    // The card's place among the grid's children; 0 when it is not one of them.
    std::int32_t GetObjectIndex(ferrox::Ref<OndraEngine::GameObject> object);
    // The card the carousel is centred on (none before the fanfare): the one `AgentsScrollCenter`
    // centred (by the arrows or after a drag), or without it the one the arrows chose.
    ferrox::Ref<OndraEngine::GameObject> CenteredObject();
    // Null before the first fanfare and again after Unwire, so a caller has to test it before
    // asking for its progress.
    ferrox::Ref<::Vorn::UI::GameActions::GameAction> fanfareAnimation() const {
        return _fanfareAnimation;
    }
    // The methods from here to ShowAgentColor are the targets of the value bindings made in Wire.
    // They only write to widgets and skip those that are not assigned, and none of them relies on
    // another having run first.
    void HandleUpdatePrice(ferrox::Ref<IPricedViewModel> price);
    void ShowFreeCount(std::int32_t count);
    void ShowAgentName(ferrox::StringRef name);
    // The words beside the two stats come from the string keys IDS_SPEED for offense and
    // IDS_STEALTH for defense, so search for those keys, and not for the method names, when the
    // text on the screen has to change.
    void ShowAgentOffense(std::int32_t offense);
    void ShowAgentDefense(std::int32_t defense);
    void ShowAgentColor(OndraEngine::Color color);

protected:
    // Expects an Unwire between two calls. A second Wire alone would replace the stored arrow
    // delegates and state handler, and the earlier ones could then no longer be removed from the
    // buttons and the view model.
    void Wire() override;
    void Unwire() override;

private:
    // Collects the curve fields in one list so that Wire can prepare them in a single loop.
    // Entries can be null where the prefab leaves a curve out, so a caller tests each one. A new
    // fanfare curve has to be returned from here as well, or Wire will not prepare it.
    std::vector<ferrox::Ref<UIAnimationCurvesBase>> FanfareCurves() const;
    // Null is a valid argument: the fanfare phase passes it when there is no card to centre.
    // Otherwise the argument is a direct child of the cards' grid, which is why it is a Transform
    // and not a card view.
    void CenterOn(ferrox::Ref<OndraEngine::Transform> child);
    // Takes the counter by reference so that the same method can serve the separate counters of
    // the appearing, shuffling and selection steps. The result tells the handler whether the step
    // is complete for all tiles.
    bool CountFinished(std::int32_t& counter);
};

// Field list of the reward card, used in the same two ways as the screen's list. Image and
// BackImage are filled by bindings that the two factories make, the frames and labels by the Show
// methods. ImageFrames is an array so that a card can have several frame sprites, all tinted with
// the rarity colour.
#define VORN_MYSTERYBOXFANFAREITEMVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, BackImage, ferrox::kFieldPublic)                                     \
    F(ferrox::ArrayRef<ferrox::Ref<UISprite>>, ImageFrames, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UILabel>, TrainingLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, LevelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, LevelMaxLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIAnimationCurvesBase>, PositionCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backBindingFactory, ferrox::kFieldPrivate)

// One reward card of the carousel.
class MysteryBoxFanfareItemView final
    : public UIIoC::Common::Views::FerroxBehaviourTimerView<IMysteryBoxFanfareItemViewModel> {
    FERROX_CLASS(MysteryBoxFanfareItemView,
                 UIIoC::Common::Views::FerroxBehaviourTimerView<IMysteryBoxFanfareItemViewModel>)
public:
    VORN_MYSTERYBOXFANFAREITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxFanfareItemView() = default;
    // These are the same two kinds of factory that the screen's own Setup receives. Either may be
    // null, which leaves out only the picture it would have bound.
    void Setup(ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory,
               ferrox::Ref<Asset::AgentBackgroundBindingFactory> backBindingFactory);
    // The four Show methods each handle one bound value and touch only their own widgets, so the
    // values may arrive in any order.
    void ShowRarityColor(OndraEngine::Color color);
    void ShowTrainingLevel(std::int32_t level);
    // The level and its maximum are separate values in separate labels, so a change of one does
    // not rewrite the other.
    void ShowLevel(std::int32_t level);
    void ShowLevelMax(std::int32_t level);

protected:
    // There is no matching Unwire because each binding made here is handed to AddBinding, and the
    // card attaches nothing else that it would have to take back.
    void Wire() override;
};

// Field list of the tile, used in the same two ways as the others. _agentIndex is the place
// GetIcon has reached in the box's agents and lives as long as the tile, so it is not reset
// between calls. AnimationDelay is a value of each tile, so tiles need not all start at the same
// moment. The three On fields hold the listeners that the add and remove methods change, and
// _animation holds the current step.
#define VORN_MYSTERYBOXOPENITEMVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UISprite>, Question, ferrox::kFieldPublic)                                       \
    VORN_MBOPEN_CURVE(F, CurvesAlphaAppear)                                                        \
    VORN_MBOPEN_CURVE(F, BrightnessCurve)                                                          \
    VORN_MBOPEN_CURVE(F, ScaleCurve)                                                               \
    VORN_MBOPEN_CURVE(F, AgentImageAlphaCurve)                                                     \
    VORN_MBOPEN_CURVE(F, QuestionAlpha)                                                            \
    VORN_MBOPEN_CURVE(F, QuestionPosition)                                                         \
    VORN_MBOPEN_CURVE(F, GoAwayCurve)                                                              \
    VORN_MBOPEN_CURVE(F, BlinkCurve)                                                               \
    F(float, AnimationDelay, ferrox::kFieldPublic)                                                 \
    F(std::int32_t, _agentIndex, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<System::Object>, _iconSetter, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::Icon>, _fallbackIcon,              \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, OnAnimationFinished, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Action<>>, OnShuffleFinished, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Action<>>, OnSelectionFinished, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _animation, ferrox::kFieldPrivate)

// One tile of the database phase: it appears face down, shuffles through the box's portraits
// and ends on one (a reward tile on its reward), then blinks (a reward) or fades (the rest)
// and leaves; each of the three steps raises its event when done.
class MysteryBoxOpenItemView final
    : public UIIoC::Common::Views::FerroxBehaviourTimerView<IMysteryBoxOpenItemViewModel> {
    FERROX_CLASS(MysteryBoxOpenItemView,
                 UIIoC::Common::Views::FerroxBehaviourTimerView<IMysteryBoxOpenItemViewModel>)
public:
    VORN_MYSTERYBOXOPENITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxOpenItemView() = default;
    // The portraits' setter over the portrait widget.
    void Setup(ferrox::Ref<Asset::IconSetterFactory> iconSetterFactory,
               ferrox::Ref<System::Object> progressIndicator,
               ferrox::Ref<Asset::Icon> fallbackIcon);
    // Listens for the end of the first step, the tile's appearance. These events are not part of
    // the binding list, so whoever adds a handler also has to remove it, passing the same handler.
    void add_OnAnimationFinished(ferrox::Ref<System::Action<>> handler);
    void remove_OnAnimationFinished(ferrox::Ref<System::Action<>> handler);
    // Listens for the end of the shuffle, when the tile has settled on its last portrait.
    void add_OnShuffleFinished(ferrox::Ref<System::Action<>> handler);
    void remove_OnShuffleFinished(ferrox::Ref<System::Action<>> handler);
    // Listens for the end of the last step, the blink of a reward tile or the fade of another one.
    void add_OnSelectionFinished(ferrox::Ref<System::Action<>> handler);
    void remove_OnSelectionFinished(ferrox::Ref<System::Action<>> handler);
    // The three Start methods belong in this order: appearing, shuffling, selection. A tile does
    // not go from one step to the next by itself; the screen starts the next step once all tiles
    // have reported the one before.
    void StartAnimation();
    void StartShuffleAnimation();
    // The two kinds of tile part ways here. A rewardIndex of 0 or more marks a reward tile, a
    // negative one marks the rest, which is the same test GetRandomIcon uses.
    void StartSelectionAnimation();
    // No portrait (a box without agents) leaves the widget as it is.
    void SetIcon(ferrox::StringRef iconId);
    // The Raise methods are public and also listed in the runtime description, one for each step.
    // Calling one early would make the screen count a tile whose step has not ended.
    void RaiseAnimationFinished();
    void RaiseShuffleFinished();
    void RaiseSelectionFinished();
    // Null until a step has been started, so test it before use.
    ferrox::Ref<::Vorn::UI::GameActions::GameAction> animation() const { return _animation; }
    // The box's agents in package order, one after another, from the first again after the
    // last; none when the box has no agents.
    ferrox::StringRef GetIcon();
    // A reward tile: its reward's icon; another tile: a random agent's of the box (engine integer
    // random range); none when there is nothing to pick from.
    ferrox::StringRef GetRandomIcon();

protected:
    // Binds no values: its curves collect their animated elements.
    void Wire() override;
    // A step still running stops: its event is not raised.
    void Unwire() override;

private:
    // The tile keeps a single action in _animation, so its steps follow one another and do not
    // overlap.
    void Run(ferrox::Ref<::Vorn::UI::GameActions::GameAction> animation);
    void Events();
};

// Call it before a prefab that carries one of these components is loaded, since the runtime has to
// know a component's class to create it. The tile, the screen and the card are registered together
// under one namespace.
void RegisterMysteryBoxOpenViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen
