// The soldiers tab of the structure deployment screen: one slot per soldier place (the member
// deployed there, or a deploy button), and the carousel of slots with its move buttons.
#pragma once

#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/SoldierSlotsViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/StructureDeploymentViewModel.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UICenterOnChild.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

#define VORN_SOLDIERDEPLOYMENTSLOTVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, emptyGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, deployedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, keycardAssignedGroup, ferrox::kFieldPublic)            \
    F(ferrox::Ref<OndraEngine::GameObject>, keycardNotAssignedGroup, ferrox::kFieldPublic)         \
    F(ferrox::Ref<UILabel>, playerNameLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UILabel>, playerLevelLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, battleRankIcon, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UISprite>, playerClassIcon, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, playerTrainingLevel, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UITexture>, iconTexture, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, deployButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, changeButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, keycardButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIProgressBar>, PowerBar, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UILabel>, PowerValue, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, PowerMaxValue, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::Object>, _iconBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class SoldierDeploymentSlotView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ISoldierDeploymentSlotViewModel> {
    FERROX_CLASS(SoldierDeploymentSlotView,
                 UIIoC::Common::Views::FerroxBehaviourView<ISoldierDeploymentSlotViewModel>)
public:
    VORN_SOLDIERDEPLOYMENTSLOTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SoldierDeploymentSlotView() = default;
    // iconBindingFactory: the shell's AgentIconBindingFactory.
    void Setup(ferrox::Ref<System::Object> iconBindingFactory) {
        _iconBindingFactory = std::move(iconBindingFactory);
    }
    // Every button of the slot, then the keycard button as the tutorial lets it be.
    void SetButtonsEnabled(bool enabled);
    void ShowPower(std::int32_t power, std::int32_t powerMax);

protected:
    void Wire() override;
};

#define VORN_STRUCTURESLOTSLISTVIEW_FIELDS(F)                                                      \
    F(ferrox::Ref<UIWidgetGrid>, itemsRoot, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UICenterOnChild>, itemsCenterChild, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UIButton>, moveLeftButton, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIButton>, moveRightButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<EventDelegate>, _moveLeftDelegate,                                               \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<EventDelegate>, _moveRightDelegate,                                              \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      SoldierDeploymentSlotViewFactory>,                                           \
      _itemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                       \
    F(ferrox::Ref<System::Object>, _iconBindingFactory,                                            \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<OndraEngine::GameObject>, _lastSelectedObject,                                   \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The slots stand in the grid named "000", "001", ... in the list's order; the carousel centres
// on one (the first, three frames after wiring): the move buttons centre the next or previous
// one, wrapping round the ends, and are disabled at the ends; a drag ends on the slot nearest the
// middle, and the buttons follow it. A prefab without its centring gets one on the grid.
class StructureSlotsListView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStructureSlotsListViewModel> {
    FERROX_CLASS(StructureSlotsListView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStructureSlotsListViewModel>)
public:
    VORN_STRUCTURESLOTSLISTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StructureSlotsListView() = default;
    void Setup(ferrox::Ref<SoldierDeploymentSlotViewFactory> itemViewFactory,
               ferrox::Ref<System::Object> iconBindingFactory) {
        _itemViewFactory = std::move(itemViewFactory);
        _iconBindingFactory = std::move(iconBindingFactory);
    }
    ferrox::Ref<SoldierDeploymentSlotView>
    CreateStructureSlotView(ferrox::Ref<ISoldierDeploymentSlotViewModel> item);
    void PlaceStructureSlotView(ferrox::Ref<SoldierDeploymentSlotView> view, std::int32_t index);
    void RemoveStructureSlotView(ferrox::Ref<SoldierDeploymentSlotView> view, std::int32_t index);
    void Reposition();
    void ResetScroll();
    std::int32_t SlotCount();
    // The centred slot's index among the grid's children (0 when none is centred).
    std::int32_t Selected();
    void Update();
    void CenterOnFirst();
    void MoveSelection(std::int32_t step);
    void MoveLeft() { MoveSelection(-1); }
    void MoveRight() { MoveSelection(1); }
    void UpdateMoveButtons(std::int32_t index);

protected:
    void Wire() override;
    void Unwire() override;
};

void RegisterDeploymentSlotViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
