// The two deployment screens' views: a structure of the own bastion with the alliance header
// and its two tabs (soldier slots, upgrade list), and the headquarters with its upgrade list
// only. Both show the funds grouped, with a reaction when they rise or fall after opening.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentSlotViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/HQDeploymentViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotViews.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::UI::GameActions {
// Declared only by name, which is enough for the reference held in _entry; the source file
// includes the action headers it needs to build and run one.
class GameAction;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The funds widgets both screens share: the grouped value, and from the second value on the
// gained reaction or the floating loss with the spent reaction.
struct FundsWidgets {
    // Shows the full funds on every call, whether or not a reaction plays.
    ferrox::Ref<UILabel> label;
    // Receives the difference only when funds fall; a rise leaves its text untouched.
    ferrox::Ref<UILabel> floating;
    // Replayed when the new funds are higher than the last shown ones.
    ferrox::Ref<UIAnimationCurvesGroup> gained;
    // Replayed after the floating label has its new text, so the animation carries the current
    // loss.
    ferrox::Ref<UIAnimationCurvesGroup> spent;
};
// The caller owns current and passes the same variable each time; it holds the last shown funds on
// return. Pass first as true while there is no earlier value to compare with, for then no reaction
// plays.
void ShowFundsChange(const FundsWidgets& widgets, bool first, std::int32_t& current,
                     std::int32_t funds);

// One list serves two uses: F is the declaring macro in the class body and the recording macro in
// the source file's describe block. Each entry is a type, a name and flags. A type with a comma
// outside parentheses would be split into two arguments, and each line but the last must end in a
// backslash. Public entries are the widgets and child views; the private, not serialized ones hold
// run-time state that the code sets itself.
#define VORN_STRUCTUREDEPLOYMENTVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<UILabel>, allianceNameLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, battleRankLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIProgressBar>, xpBar, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, xpLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, xpMaxLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, fundsLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, allianceLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UITexture>, allianceBanner, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, rankIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, nameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, slotsLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, slotsMaxLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, healthLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, healthMaxLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIProgressBar>, healthBar, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      descriptionLabel, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<UIToggle>, soldiersToggle, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIToggle>, upgradeToggle, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureSlotsListView>,    \
      structureSlotsListView, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureUpgradesListView>, \
      structureUpgradesListView, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, DelayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIScrollView>, MainScroll, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, ExitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, BackButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, ProfileButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, ScrollBlocker, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<UILabel>, FloatingFundsLabel, ferrox::kFieldPublic)                              \
    F(bool, _first, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                           \
    F(std::int32_t, _currentFunds, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)            \
    F(ferrox::Ref<UIAnimationCurvesGroup>, FundsGainedReaction, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesGroup>, FundsSpentReaction, ferrox::kFieldPublic)               \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Owns no game state: what it shows comes from the view model, apart from the last funds kept for
// the reaction. Its two list views share the place of one tab area, and SetSubView makes one
// active and the other inactive. Most widgets are checked for null before use, so a layout may
// leave out buttons, toggles, lists or the scroll view.
class StructureDeploymentView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStructureDeploymentViewModel> {
    FERROX_CLASS(StructureDeploymentView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStructureDeploymentViewModel>)
public:
    // Turns the list above into members; _first then starts as true in the constructor, which
    // holds back the funds reaction until Wire has finished.
    VORN_STRUCTUREDEPLOYMENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StructureDeploymentView() : _first(true) {}
    // iconBindingFactory: the shell's AgentIconBindingFactory; textureBindingFactory its
    // TextureBindingFactory.
    void Setup(ferrox::Ref<SoldierDeploymentSlotViewFactory> slotViewFactory,
               ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<StructureUpgradeSlotViewFactory> upgradeSlotViewFactory,
               ferrox::Ref<System::Object> textureBindingFactory);
    // The exit, profile and back buttons; an enabled screen shows its soldiers tab.
    void SetEnabled(bool enabled);
    // Called by the binding on the view model's current tab list. It accepts a slots list or an
    // upgrades list and ignores anything else, null included.
    void SetSubView(ferrox::Ref<IDeploymentListViewModel> list);
    // Relies on _first and _currentFunds, so calling it twice with the same amount plays no
    // reaction the second time.
    void ShowFunds(std::int32_t funds);
    // Takes both values because the bar shows their ratio; bound to the pair, it runs with the
    // current two values.
    void ShowXp(std::int32_t xp, std::int32_t xpMax);
    // Updates the bar alone, unlike ShowXp, which also writes its labels.
    void ShowHealth(std::int32_t health, std::int32_t maxHealth);
    // Public and without arguments so that it can serve as the delayed call queued in Wire; does
    // nothing without a scroll view.
    void ResetScroll();

protected:
    // Needs Setup to have run and a view model to be set. The order inside matters: enabling comes
    // before the tabs, and _first is cleared at the end.
    void Wire() override;
    // Clears the delayed calls and detaches both lists, whichever tab is showing. It does not
    // destroy the list view models, which it does not own.
    void Unwire() override;
};

// Works as the structure screen's list does. It has no banner, rank icon, toggles, soldier slots
// or health, and adds the entry animation's start delay and the running entry itself.
// ListViewAnimationDelay is public, so its value can come from the screen's layout, while _entry
// is private and not serialized, as it exists only while the screen is wired.
#define VORN_HQDEPLOYMENTVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UILabel>, allianceNameLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, battleRankLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIProgressBar>, xpBar, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, xpLabel, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, xpMaxLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, fundsLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, allianceLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, nameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      descriptionLabel, ferrox::kFieldPublic)                                                      \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::StructureUpgradesListView>, \
      structureUpgradesListView, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, DelayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIScrollView>, MainScroll, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, ExitButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, BackButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, ProfileButton, ferrox::kFieldPublic)                                  \
    F(float, ListViewAnimationDelay, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, FloatingFundsLabel, ferrox::kFieldPublic)                              \
    F(bool, _first, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                           \
    F(std::int32_t, _currentFunds, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)            \
    F(ferrox::Ref<UIAnimationCurvesGroup>, FundsGainedReaction, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesGroup>, FundsSpentReaction, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::Vorn::UI::GameActions::GameAction>, _entry,                                    \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Follows the same wiring pattern as the structure view but with a single list, so there is no
// mode to select and no second list to detach. In addition it plays an entry animation on the
// upgrade slots at the end of Wire, and has to stop it in Unwire.
class HQDeploymentView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IHQDeploymentViewModel> {
    FERROX_CLASS(HQDeploymentView,
                 UIIoC::Common::Views::FerroxBehaviourView<IHQDeploymentViewModel>)
public:
    // Also declares _first, _currentFunds and _entry, the three members that change while the
    // screen is in use.
    VORN_HQDEPLOYMENTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    HQDeploymentView() : _first(true) {}
    // The headquarters shows no agent: the icon binding factory is taken and not used.
    void Setup(ferrox::Ref<StructureUpgradeSlotViewFactory> itemViewFactoryUpgrade,
               ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> textureBindingFactory);
    // Switches the exit and profile buttons; the back button is not touched, and no tab is
    // selected.
    void SetEnabled(bool enabled);
    // Accepts an upgrades list only. Any other list or null returns early, leaving the current one
    // attached.
    void SetSubView(ferrox::Ref<IDeploymentListViewModel> list);
    // Shares its logic with the structure screen through ShowFundsChange but keeps its own last
    // value, so the two screens do not affect each other's reactions.
    void ShowFunds(std::int32_t funds);
    // Writes both labels and the bar from one pair of values.
    void ShowXp(std::int32_t xp, std::int32_t xpMax);
    // Queued by Wire through DelayCall and dropped again by Unwire's Clear.
    void ResetScroll();
    // The first four upgrade slots fly in, 0.1 s apart from ListViewAnimationDelay on.
    void PlayEntry();

protected:
    // Binds the upgrades list before it calls PlayEntry, which depends on the slots being there.
    // Needs a view model, as the structure view does.
    void Wire() override;
    // Clears delayed calls, then ends a running entry, then detaches the list. An entry that has
    // already finished is just released.
    void Unwire() override;
};

// Registers both view classes with the given image.
void RegisterDeploymentViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
