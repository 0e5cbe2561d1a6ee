// The soldier assignment dialog's views: the dialog (close button and a virtual grid of
// candidate rows, laid out again after each roster synchronisation) and a row (portrait and
// background, class icon, name and frame in the team leader's rarity colour, level, battle rank,
// training level, placement and the place button), with the dialog's state and factories.
#pragma once

#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViewModel.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// `_iconBindingFactory` the shell's AgentIconBindingFactory, `_backBindingFactory` its
// AgentBackgroundBindingFactory, `_rarityToColor` its RarityToColor (white without one).
#define VORN_SOLDIERSLOTVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UILabel>, playerNameLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, playerLevelLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, playerTrainingLevel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, placementLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UISprite>, playerBattleRankIcon, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, agentFrame, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, agentClassIcon, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, placeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UITexture>, agentIcon, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UITexture>, agentIconBack, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::Object>, _iconBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<System::Object>, _backBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<System::Object>, _rarityToColor,                                                 \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// One row object can serve several candidates in turn, as the list binds and unbinds view models.
// Each Show method therefore has to set its widget's visible state in full, leaving nothing from
// the previous soldier.
class SoldierSlotView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ISoldierSlotViewModel> {
    FERROX_CLASS(SoldierSlotView, UIIoC::Common::Views::FerroxBehaviourView<ISoldierSlotViewModel>)
public:
    // The same macro list is expanded again in the class description, so a field added there is
    // both declared here and recorded for the runtime.
    VORN_SOLDIERSLOTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SoldierSlotView() = default;
    // Call before the view model is assigned. Any argument may be null, since each is cast and
    // checked where it is used.
    void Setup(ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> backBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);
    // `placement` is used only when `assigned` is true. A soldier standing in a structure of the
    // HQ category has a placement name but counts as not assigned, so the row shows the unassigned
    // text.
    void ShowPlacement(bool assigned, ferrox::StringRef placement);
    void ShowRarity(::Vorn::Tarnwick::Game::Model::Enums::Rarity rarity);
    // Null or empty hides the icon.
    void ShowClassIcon(ferrox::StringRef icon);
    // Shows the number from 1 upwards and hides the label for anything lower.
    void ShowTraining(std::int32_t level);

protected:
    // Needs no Unwire beside it, because everything it connects goes through AddBinding or Bind.
    void Wire() override;
};

// The public entries are the prefab's parts, and each is checked for null before use. The entries
// marked as not serialized exist only at run time: Setup fills the factories and the mapper, and
// `_rosterSynced` holds the handler from Wire until Unwire.
#define VORN_ASSIGNSOLDIERVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIVirtualGrid>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UICustomScrollView>, itemsScroll, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<UIVirtualGridScroll>, itemsVirtualScroll, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<System::Object>, _backBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<System::Object>, _iconBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<System::Object>, _rarityToColor,                                                 \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SoldierSlotViewFactory>,    \
      _itemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                       \
    F(ferrox::Ref<System::Action<>>, _rosterSynced,                                                \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Three parts share the list's work: `itemsVirtualScroll` is what the row binding is attached to,
// `itemsRoot` is the grid that parents the rows and lays them out, and `itemsScroll` holds the
// scroll position that is reset. Each can be absent, and only its own step is then skipped.
class AssignSoldierView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAssignSoldierViewModel> {
    FERROX_CLASS(AssignSoldierView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAssignSoldierViewModel>)
public:
    VORN_ASSIGNSOLDIERVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AssignSoldierView() = default;
    // Call once the prefab exists and before the view model is assigned; the row factory must be
    // present by the time the first row is created.
    void Setup(ferrox::Ref<SoldierSlotViewFactory> itemViewFactory,
               ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> backBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);
    // Returns a row that is already under the grid and set up, but has no view model yet. Raises a
    // null reference if no row could be made.
    ferrox::Ref<SoldierSlotView> CreateSoldierSlotView();
    // The row named by its index ("000"), so that the grid keeps list order.
    static void PlaceSoldierSlotView(ferrox::Ref<SoldierSlotView> view, std::int32_t index);
    // Deactivated, detached and destroyed.
    static void RemoveSoldierSlotView(ferrox::Ref<SoldierSlotView> view);
    // Reached in two ways: from the list binding, and from the delayed call after opening or a
    // roster synchronisation.
    void Reposition();
    // Runs only as the second delayed call, after the layout.
    void ResetScroll();
    // The roster came: the grid is laid out and scrolled to the top again, a frame later.
    void HandleRosterSycned();

protected:
    // Expects a view model to be set, since it reads the items and subscribes to the event without
    // a null check.
    void Wire() override;
    // Copes with a view model that is already gone; the handler and the delayed calls are dropped
    // either way.
    void Unwire() override;
};

// "AssignSoldierUIState", AssignSoldierAppearanceFactory, the dialog's object
// "AssignSoldierView" and SoldierSlotViewFactory.
void RegisterAssignSoldierDialog(DI::Container* container);

// Fills the runtime image with classes, whereas the dialog registration fills the container with
// factories.
void RegisterAssignSoldierViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
