// The finishing-move dialog's views: the dialog ("ExecutionDialog": the move cards in a virtual
// grid, which come in one after another) and one move card ("ExecutionItem": picture, name,
// success rate, cost, the bonus of its kind with its chance, and what unlocks a locked move).
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Pvp/Execution/ExecutionViewModels.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/Array.h"

#include <string>
#include <vector>

namespace ferrox {
// Named only as a reference parameter in this header, so the forward declaration is enough and the
// runtime's image header stays out of it.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

using GameObjects = ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>;
using Labels = ferrox::ArrayRef<ferrox::Ref<UILabel>>;

// One list holds the card's serialised and private fields: each entry passes type, name and access
// flag to the macro F, and the class body expands it to declare the members. A new field therefore
// needs one entry here, not a separate declaration. A type with a comma outside parentheses would
// be split into two macro arguments, so it needs an alias first, and an entry must keep its line
// continuation.
#define VORN_MOVEVIEW_FIELDS(F)                                                                    \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UISprite>, FrameSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, StripeSprite, ferrox::kFieldPublic)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::GameObjects, UnlockedGroup,                   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, ExecuteButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, SuccessRateLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, PvpEnergyCostLabel, ferrox::kFieldPublic)                              \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::Labels, BonusChanceLabels,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, SCGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UILabel>, SCLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, PveEnergyGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UILabel>, PveEnergyLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, PvpEnergyGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UILabel>, PvpEnergyLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, HPGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UILabel>, HPLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, XPGroup, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UILabel>, XPLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, IngridientGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, TutorialArrowDummy, ferrox::kFieldPublic)              \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::GameObjects, LockedGroup,                     \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UILabel>, RequiredSuccessChancesLabel, ferrox::kFieldPublic)                     \
    F(OndraEngine::Color, UnlockedFrameColor, ferrox::kFieldPublic)                                \
    F(OndraEngine::Color, LockedFrameColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, UnlockedStripeColor, ferrox::kFieldPublic)                               \
    F(OndraEngine::Color, LockedStripeColor, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, ItemPositionCurve, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIAnimationCurvesBase>, BackgroundScaleCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, BackgroundWhiteCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, BackgroundAlphaCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, NameAlphaCurve, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, ImageAlphaCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorfulStripeAlphaCurve, ferrox::kFieldPublic)          \
    F(ferrox::Ref<UIAnimationCurvesBase>, EnergyCostCaptionAlphaCurve, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIAnimationCurvesBase>, EnergyCostLabelCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, UnlockedGroupAlphaCurve, ferrox::kFieldPublic)           \
    F(ferrox::Ref<UIAnimationCurvesBase>, LockedGroupAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, EnergySpriteAlphaCurve, ferrox::kFieldPublic)            \
    F(ferrox::Ref<UIAnimationCurvesBase>, DarkOverlayScaleCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, DarkOverlayWhiteCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)

// One move card, tied to an IMoveViewModel through its base class. The Show methods take plain
// values rather than the view model, so each can be called with a single changed value and leaves
// the source of that value to the caller. The class is final, so Wire has no further override
// below this one.
class MoveView final : public UIIoC::Common::Views::FerroxBehaviourView<IMoveViewModel> {
    FERROX_CLASS(MoveView, UIIoC::Common::Views::FerroxBehaviourView<IMoveViewModel>)
public:
    // Expands the list above into the actual members. The widget, group and curve members are
    // references that can be unset, and the two arrays can be unset too, so code that reads them
    // has to allow for null.
    VORN_MOVEVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MoveView();
    // Takes the factory by value and moves it into the field, so the caller's temporary is handed
    // on without a further copy. It only stores: no picture is bound here, and a second call
    // replaces the factory without touching bindings made earlier.
    void Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textures) {
        _textureBindingFactory = std::move(textures);
    }
    // The fourteen entry curves in their order (unset ones as none).
    std::vector<ferrox::Ref<UIAnimationCurvesBase>> Curves() const;
    void SetupAnimation();
    void ShowName(ferrox::StringRef name);
    void ShowLocked(bool locked);
    void ShowIndex(std::int32_t index);
    void ShowBonusType(BonusType type);
    void ShowBonusChance(float chance);
    void ShowSuccessRate(float rate);
    void ShowCost(std::int32_t cost);
    // Holds its own reference to the moves for the length of the call, whereas UnlockText takes a
    // bare pointer and so only borrows them. UnlockText is static and sees no card state: whatever
    // its text depends on has to come in through the level and the moves.
    void ShowRequirements(std::int32_t level, ferrox::Ref<RequiredMoves> moves);
    // "IDS_PLAYER_LEVEL_X" then one "IDS_X_AT_Y_SUCCESS_RATE" line per move, no trailing break.
    static std::string UnlockText(std::int32_t level, RequiredMoves* moves);
    // The index in two digits at least.
    static std::string IndexName(std::int32_t index);

protected:
    // Protected, so outside code reaches it through the base class and not by calling the card
    // directly.
    void Wire() override;
};

// The first argument after the name is the result type, and no parameters follow: a caller gets a
// card without saying which move it is for. It is declared after MoveView because its result type
// names that class, and before the dialog's field list, which stores a reference to it.
VORN_SHELL_DELEGATE(ExecutionItemViewFactory, ferrox::Ref<MoveView>)

#define VORN_EXECUTIONVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CloseButton2, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UICustomScrollView>, ScrollView, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIVirtualGridScroll>, VisibilityProvider, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIVirtualGrid>, ItemsArrangement, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, DelayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::ExecutionItemViewFactory>,        \
      _executionItemViewFactory, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::Execution::MoveView>>>,                  \
      _items, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<System::Object>, _animationIn, ferrox::kFieldPrivate)

class ExecutionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IExecutionDialogViewModel> {
    // The dialog is the owner of the card list and of the entry animation, while a single card
    // keeps only its own curves. It works against IExecutionDialogViewModel, a different model
    // from that of the cards.
    FERROX_CLASS(ExecutionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IExecutionDialogViewModel>)
public:
    // Besides the widgets this declares the private state: the card factory, the list of cards and
    // the entry animation. The animation is held as a plain System::Object, so this header does
    // not have to name its concrete type, and code that needs more than an object must convert it.
    VORN_EXECUTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // The move cards' maker under the dialog's own name for it.
    using ItemViewFactory = ExecutionItemViewFactory;
    ExecutionView();
    // Supplies what the parameterless constructor cannot take. The factory has to be in place
    // before cards are asked for; the call itself creates none and leaves cards already in the
    // list as they are.
    void Setup(ferrox::Ref<ExecutionItemViewFactory> factory) {
        _executionItemViewFactory = std::move(factory);
    }
    // Takes no argument, so a card's place follows from the order of the calls. That order also
    // sets its entry delay: by the rule given for CardDelay the first card waits 0.15 s, the
    // second 0.25 s and the fifth 0.15 + 4 * 0.1 = 0.55 s. Making cards in another order changes
    // which one comes in first.
    ferrox::Ref<MoveView> CreateExecutionItemView();
    // Every card this view made, in creation order.
    std::int32_t ItemCount() const;
    // The position counts cards in the order they were made, which need not be their slot in the
    // grid. Keep it below ItemCount().
    ferrox::Ref<MoveView> Item(std::int32_t i) const;
    // The entry delay of the card at `position` among the cards made (0.15 s, then 0.1 s more
    // each).
    static float CardDelay(std::int32_t position);
    void ShowButtonsEnabled(bool enabled);
    void ShowHelpVisible(bool visible);
    void Reposition();
    void ResetScroll();
    void BuildAnimationIn();

protected:
    // Counterpart of Unwire below: whatever is set up here beyond the base class's own bindings
    // needs its undoing there.
    void Wire() override;
    // MoveView and ResultView override Wire alone; the dialog also has its own teardown step, so a
    // change to one of the pair should be checked against the other.
    void Unwire() override;
};

// Takes the image by reference, so the caller must already have one and keeps it.
void RegisterExecutionViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution
