// A structure's upgrades list as the deployment screens show it: one slot per candidate (icon,
// name, cost, level within its grade, the alliance-level lock, the countdown while it is being
// built) whose button opens the upgrade screen, in a grid whose widget grows with the list.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/UpgradeSlotsViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// The single list of the slot's fields. The class expands it to declare them and the .cpp expands
// it to describe them to the runtime, so a field added here reaches both places. The public
// entries are widget references; the texture factory is marked as not serialized and arrives
// through Setup.
#define VORN_STRUCTUREUPGRADESLOTVIEW_FIELDS(F)                                                    \
    F(ferrox::Ref<UILabel>, upgradeNameLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, upgradeCostLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, descriptionLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UITexture>, iconTexture, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, upgradeButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, costGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, timerGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UILabel>, timerLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISlider>, progressSlider, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, statusLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, statusValueLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, statusValueMaxLabel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UISprite>, statusLabelBackground, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::GameObject>, normalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UILabel>, upgradeNameLockedLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::GameObject>, lockedGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UILabel>, lockReason, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, PositionCurve, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIAnimationCurvesBase>, AlphaCurve, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Draws one candidate. It keeps no copy of the values shown, so everything on screen comes from
// the bound view model.
class StructureUpgradeSlotView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStructureUpgradeSlotViewModel> {
    FERROX_CLASS(StructureUpgradeSlotView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStructureUpgradeSlotViewModel>)
public:
    VORN_STRUCTUREUPGRADESLOTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StructureUpgradeSlotView() = default;
    // Call this before the view model is set, as Wire passes the factory on when it binds the
    // icon.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory) {
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    // Needs the status as well as the lock type, since a running build overrides the
    // alliance-level lock.
    void ShowLock(LockType lockType, StructureItemStatus status);
    // Writes the required level only for the alliance-level lock and returns at once for other
    // types.
    void ShowLockReason(LockType lockType, std::int32_t lockLevel);
    // A cap of 0 means the candidate has no ranks, which selects the "not owned" look.
    void ShowLevel(StructureItemStatus status, std::int32_t level, std::int32_t cap);

protected:
    // Expects a view model to be present, as it reads the bound values from it without a check.
    void Wire() override;
};

// "IDS_UPGRADING" filled with the countdown "hh:mm:ss", the hours counted whole past a day.
ferrox::StringRef UpgradeSlotCountdown(System::TimeSpan left);

// Declares and describes the list's fields in the same double use as the slot's list above. Both
// factories are left out of serialization and have to be supplied at run time.
#define VORN_STRUCTUREUPGRADESLISTVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<UIWidgetGrid>, itemsRoot, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIWidget>, itemsWidget, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      StructureUpgradeSlotViewFactory>,                                            \
      _itemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                       \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// Owns the grid and the slot views in it. The collection binding made in Wire drives the create,
// place, remove and reposition methods; m_Items follows the creations and removals.
class StructureUpgradesListView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStructureUpgradesListViewModel> {
    FERROX_CLASS(StructureUpgradesListView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStructureUpgradesListViewModel>)
public:
    VORN_STRUCTUREUPGRADESLISTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StructureUpgradesListView() = default;
    // Has to run before the first slot is created: without an item factory CreateStructureSlotView
    // raises a null reference error. The texture factory is merely stored here and handed to each
    // new slot.
    void Setup(ferrox::Ref<StructureUpgradeSlotViewFactory> itemViewFactory,
               ferrox::Ref<System::Object> textureBindingFactory) {
        _itemViewFactory = std::move(itemViewFactory);
        _textureBindingFactory = std::move(textureBindingFactory);
    }
    // Returns a view that is already active, parented to the grid if there is one, bound to its
    // item and recorded in m_Items.
    ferrox::Ref<StructureUpgradeSlotView>
    CreateStructureSlotView(ferrox::Ref<IStructureUpgradeSlotViewModel> item);
    // Accepts a null view and then does nothing.
    void PlaceStructureSlotView(ferrox::Ref<StructureUpgradeSlotView> view, std::int32_t index);
    // Finds the view by reference and ignores the index, so it does not matter whether positions
    // have shifted by then.
    void RemoveStructureSlotView(ferrox::Ref<StructureUpgradeSlotView> view, std::int32_t index);
    // Can be called at any time: without a grid it returns, and without a view model it counts no
    // items.
    void Reposition();
    // Lays the grid out again each time the object is enabled, since the list may have changed
    // while it was hidden.
    void OnEnable() { Reposition(); }
    // The slot views made, in the order they were made (the entry animation plays the first).
    const std::vector<ferrox::Ref<StructureUpgradeSlotView>>& Items() const { return m_Items; }

protected:
    void Wire() override;
    // Undoes what Wire and the slot creation left in delayCall and m_Items.
    void Unwire() override;

private:
    // Creation order, not display order; a slot added later goes to the end even if its row is
    // placed first.
    std::vector<ferrox::Ref<StructureUpgradeSlotView>> m_Items;
};

// Covers the classes of this header and the slot view factory; the view models have their own
// registration function.
void RegisterUpgradeSlotViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
