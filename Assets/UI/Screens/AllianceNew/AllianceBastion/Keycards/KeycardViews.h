// The keycard assignment dialog's views: the dialog (close button and a grid of keycard rows
// named in list order) and a row (where the keycard is, and the place button, enabled only for a
// keycard that may move here), with the dialog's state and factories.
#pragma once

#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

#define VORN_KEYCARDSLOTVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UILabel>, placementLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, placeButton, ferrox::kFieldPublic)

class KeycardSlotView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IKeycardSlotViewModel> {
    FERROX_CLASS(KeycardSlotView, UIIoC::Common::Views::FerroxBehaviourView<IKeycardSlotViewModel>)
public:
    VORN_KEYCARDSLOTVIEW_FIELDS(FERROX_DECLARE_FIELD)
    KeycardSlotView() = default;
    void ShowPlacement(bool assigned, ferrox::StringRef placement);
    void ShowCanBeAssigned(bool can);

protected:
    void Wire() override;
};

#define VORN_ASSIGNKEYCARDVIEW_FIELDS(F)                                                           \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIWidgetGrid>, itemsRoot, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIScrollView>, itemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::KeycardSlotViewFactory>,    \
      _itemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class AssignKeycardView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAssignKeycardViewModel> {
    FERROX_CLASS(AssignKeycardView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAssignKeycardViewModel>)
public:
    VORN_ASSIGNKEYCARDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AssignKeycardView() = default;
    void Setup(ferrox::Ref<KeycardSlotViewFactory> itemViewFactory) {
        _itemViewFactory = std::move(itemViewFactory);
    }
    ferrox::Ref<KeycardSlotView> CreateKeycardSlotView(ferrox::Ref<IKeycardSlotViewModel> row);
    void PlaceKeycardSlotView(ferrox::Ref<KeycardSlotView> view, std::int32_t index);
    void RemoveKeycardSlotView(ferrox::Ref<KeycardSlotView> view, std::int32_t index);
    // The grid laid out, then the list scrolled to its top.
    void Reposition();
    // Shown again: the rows laid out afresh.
    void OnEnable() { Reposition(); }
    void RepositionGrid();
    void ResetScroll();

protected:
    void Wire() override;
    void Unwire() override;
};

// "AssignKeysUIState", AssignKeycardAppearanceFactory, the dialog's object "AssignKeycardView"
// and KeycardSlotViewFactory.
void RegisterAssignKeycardDialog(DI::Container* container);

void RegisterKeycardViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
