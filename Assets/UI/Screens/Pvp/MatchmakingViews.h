// The matchmaking screen's views: the screen ("PvpMatchmakingScreen": the two tabs, the header
// with the player's rank and record, the opponent and rank grids; the first five opponent items
// it makes fade in one after another), an opponent ("PvpOpponentItem") and an influence rank
// ("PvpRankItem"). Opponents' nicknames are other players' text: they are shown literally.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <string>

namespace ferrox {
// Only named by reference in the registration function below, so a forward declaration is enough.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

// A text of someone else's that shows exactly as typed, upper-cased (markup is escaped).
ferrox::StringRef LiteralUpper(const ferrox::StringRef& text);

// The field list is a macro that takes another macro: the class body passes FERROX_DECLARE_FIELD
// to declare the members, and the describe block in the source file passes FERROX_RECORD_FIELD to
// record them. Type, name and access are written once, and a field added here appears in both
// places.
#define VORN_PVPOPPONENTITEMVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UITexture>, Photo, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, PhotoBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, TrainingLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, LevelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, RankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, AlliesLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, ClassSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, InAllianceGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, NotInAllianceGroup, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIButton>, StartSoloButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, StartSocialButton, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIAnimationCurvesBase>, BrightnessCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesBase>, AlphaCurve, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIAnimationCurvesBase>, PositionCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, ArrowDummy, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconbindingfactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backgroundBindingFactory, ferrox::kFieldPrivate)

// One opponent in the grid. The screen makes it, places it and assigns its view model. The three
// animation curves it carries are played by the screen, not by the item itself.
class PvpOpponentItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPvpOpponentItemViewModel> {
    FERROX_CLASS(PvpOpponentItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IPvpOpponentItemViewModel>)
public:
    // Labels, sprites, groups and buttons are checked before use, so a prefab may leave them
    // unassigned. Photo and PhotoBackground are handed to the factories unchecked.
    VORN_PVPOPPONENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PvpOpponentItemView() = default;
    // Runs before the view model is assigned; either factory may be none (no picture then).
    void Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
               ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds) {
        // Only stored here: Wire reads both when it builds the picture bindings, so a factory set
        // after that does not change the bindings already made.
        _iconbindingfactory = std::move(icons);
        _backgroundBindingFactory = std::move(backgrounds);
    }
    // A null name clears the label.
    void ShowName(ferrox::StringRef name);
    // Shows a bare number, without the localized word that ShowLevel puts in front.
    void ShowTrainingLevel(std::int32_t level);
    void ShowLevel(std::int32_t level);
    // The string is a sprite name, as in ShowClass, not a text to display.
    void ShowRank(ferrox::StringRef icon);
    void ShowAllies(std::int32_t allies);
    void ShowClass(ferrox::StringRef icon);
    void ShowInAlliance(bool inAlliance);
    // Renames the arrow's object; nothing visible on the item shows the index.
    void ShowIndex(std::int32_t index);
    // Changes only the button's enabled state; the click action stays bound either way.
    void ShowDuelEnabled(bool enabled);
    void ShowSocialEnabled(bool enabled);

protected:
    // Reads the view model once and adds the bindings, so Setup has to come first.
    void Wire() override;
};

// Used twice, like the opponent's list. The three colours are public fields, so an object can
// replace the defaults that the constructor gives them.
#define VORN_PVPRANKITEMVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UISprite>, RankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, InfluenceLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, RewardLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, BackgroundSprite, ferrox::kFieldPublic)                               \
    F(OndraEngine::Color, AchievedColor, ferrox::kFieldPublic)                                     \
    F(OndraEngine::Color, CurrentColor, ferrox::kFieldPublic)                                      \
    F(OndraEngine::Color, NotAchievedColor, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)

// One influence rank in the ranks grid. Its state decides the background colour and the icon's
// alpha, and its reward line can be hidden as a whole.
class PvpRankItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IPvpRankItemViewModel> {
    FERROX_CLASS(PvpRankItemView, UIIoC::Common::Views::FerroxBehaviourView<IPvpRankItemViewModel>)
public:
    // The constructor's defaults are white for achieved, green for current and mid grey for not
    // achieved, all fully opaque.
    VORN_PVPRANKITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PvpRankItemView()
        : AchievedColor(1.0f, 1.0f, 1.0f, 1.0f), CurrentColor(0.0f, 1.0f, 0.0f, 1.0f),
          NotAchievedColor(0.5f, 0.5f, 0.5f, 1.0f) {}
    void Setup(ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
        // May be null: reward names are then white. ShowReward reads it at each call, so a mapper
        // set later counts from the next reward shown.
        _rarityToColor = std::move(rarityToColor);
    }
    // Six upper-case hexadecimal digits of red, green and blue (each × 255, truncated).
    static std::string ColorToHex(OndraEngine::Color color);
    // NotImplementedException for a value outside the three states.
    OndraEngine::Color GetStateColor(State state);
    void ShowIcon(ferrox::StringRef icon);
    void ShowInfluence(std::int32_t influence);
    void ShowReward(ferrox::StringRef name, std::int32_t count, Rarity rarity);
    // Independent of ShowReward, as one sets the text and the other the visibility, so the two may
    // run in either order.
    void ShowHasReward(bool hasReward);
    // Throws for an unknown state only when a background sprite is assigned, because the colour is
    // looked up just for that sprite. The icon's alpha is then left unchanged.
    void ShowState(State state);

protected:
    void Wire() override;
};

// Callables that take no arguments and return an item view. The screen invokes one of them for
// each item it creates.
VORN_SHELL_DELEGATE(MatchmakingOpponentViewFactory, ferrox::Ref<PvpOpponentItemView>)
VORN_SHELL_DELEGATE(MatchmakingRankViewFactory, ferrox::Ref<PvpRankItemView>)

#define VORN_MATCHMAKINGVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIToggle>, OpponentsToggle, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIToggle>, InfluenceToggle, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, OpponentsGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, InfluenceGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIScrollView>, ScrollView, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISprite>, RankSprite, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, WinsLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, LossesLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, InfluenceLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIProgressBar>, InfluenceBar, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIGrid>, OpponentsGrid, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, FinishingMovesLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIGrid>, RanksGrid, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(float, GridItemAnimationDelay, ferrox::kFieldPublic)                                         \
    F(std::int32_t, _firstIndices, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::MatchmakingOpponentViewFactory>,             \
      _opponentItemViewFactory, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::MatchmakingRankViewFactory>,                 \
      _rankItemViewFactory, ferrox::kFieldPrivate)

class MatchmakingView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMatchmakingViewModel> {
    // The screen itself, which also makes, places and removes the item views for its two
    // collection bindings. Both tabs share the one ScrollView, so switching tabs and a changed
    // opponent list each reset it.
    FERROX_CLASS(MatchmakingView, UIIoC::Common::Views::FerroxBehaviourView<IMatchmakingViewModel>)
public:
    // GridItemAnimationDelay and _firstIndices work together: the first holds the delay for the
    // next item that fades in, the second counts the opponent items made so far.
    VORN_MATCHMAKINGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // The item views' makers under the screen's own names for them.
    using OpponentFactory = MatchmakingOpponentViewFactory;
    using RankFactory = MatchmakingRankViewFactory;
    // The 1.0 is the delay of the first item only. CreateOpponentItem adds 0.1 after each fade, so
    // the field is a running value, not a fixed setting.
    MatchmakingView() : GridItemAnimationDelay(1.0f) {}
    // Runs before the view model is assigned.
    void Setup(ferrox::Ref<MatchmakingOpponentViewFactory> opponents,
               ferrox::Ref<MatchmakingRankViewFactory> ranks) {
        // Unlike an opponent's picture factories, these two are required: the create methods raise
        // a null reference without them.
        _opponentItemViewFactory = std::move(opponents);
        _rankItemViewFactory = std::move(ranks);
    }
    // Changes the screen as well as making a view: it moves the delay and the count on, so an
    // extra call would use up one of the five fades.
    ferrox::Ref<PvpOpponentItemView> CreateOpponentItem(ferrox::Ref<IPvpOpponentItemViewModel> vm);
    ferrox::Ref<PvpRankItemView> CreateRankItem(ferrox::Ref<IPvpRankItemViewModel> vm);
    // Can be repeated for a view that has moved, since it only rewrites the name and the index.
    void PlaceOpponent(ferrox::Ref<PvpOpponentItemView> view, std::int32_t index);
    void PlaceRank(ferrox::Ref<PvpRankItemView> view, std::int32_t index);
    // A view that is no longer alive is skipped. The index belongs to the callback's signature and
    // is not read.
    void RemoveOpponent(ferrox::Ref<PvpOpponentItemView> view, std::int32_t index);
    void RemoveRank(ferrox::Ref<PvpRankItemView> view, std::int32_t index);
    // Scrolls back to the start as well, so the player's scroll position is not kept when the
    // opponents change.
    void OpponentsChanged();
    void RanksChanged();
    void ShowTabLock(bool locked);
    void ShowTab(Tab tab);
    void ShowScrollEnabled(bool enabled);
    void ShowHelpVisible(bool visible);
    void ShowRankIcon(ferrox::StringRef icon);
    void ShowWins(std::int32_t wins);
    void ShowLosses(std::int32_t losses);
    // A maximum of zero or less is allowed and fills the bar.
    void ShowInfluence(std::int32_t influence, std::int32_t influenceMax);
    void ShowFinishingMoves(std::int32_t performed, std::int32_t suffered);
    // Called through the schedule that ShowTab sets up, not by a binding of its own.
    void ResetScroll();

protected:
    // Needs the view model in place. The item factories are not read here but when the first item
    // is made.
    void Wire() override;
};

void RegisterMatchmakingViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
