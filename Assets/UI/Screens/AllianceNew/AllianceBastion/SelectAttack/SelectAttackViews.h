// The attack selection dialog's views: the dialog (title with the target's class, close button,
// a grid of entries named in list order) and an entry (name, description, the plain attack's or
// the class power's part, and the button that performs it), with the dialog's state and
// factories.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

#define VORN_ATTACKITEMVIEW_FIELDS(F)                                                              \
    F(ferrox::Ref<UIButton>, PerformButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, NameLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, DescLabel,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, EAWCostLabel, \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UISprite>, ActionSprite, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<OndraEngine::GameObject>, defaultPart, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, classAttackPart, ferrox::kFieldPublic)

class AttackItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAttackItemViewModel> {
    FERROX_CLASS(AttackItemView, UIIoC::Common::Views::FerroxBehaviourView<IAttackItemViewModel>)
public:
    VORN_ATTACKITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AttackItemView() = default;

protected:
    void Wire() override;
};

#define VORN_SELECTATTACKVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UILabel>, TitleLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIWidgetGrid>, Items, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UIScrollView>, ItemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, DelayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::AttackItemViewFactory>,     \
      _itemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class SelectAttackView final
    : public UIIoC::Common::Views::FerroxBehaviourView<ISelectAttackViewModel> {
    FERROX_CLASS(SelectAttackView,
                 UIIoC::Common::Views::FerroxBehaviourView<ISelectAttackViewModel>)
public:
    VORN_SELECTATTACKVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SelectAttackView() = default;
    void Setup(ferrox::Ref<AttackItemViewFactory> itemViewFactory) {
        _itemViewFactory = std::move(itemViewFactory);
    }
    void OnEnable() { Reposition(); }
    ferrox::Ref<AttackItemView> CreateAttackItemView(ferrox::Ref<IAttackItemViewModel> item);
    void PlaceAttackItemView(ferrox::Ref<AttackItemView> view, std::int32_t index);
    void RemoveAttackItemView(ferrox::Ref<AttackItemView> view, std::int32_t index);
    // The grid laid out, then the list scrolled to its top.
    void Reposition();
    void RepositionGrid();
    void ResetScroll();
    // A class name shows in the title ("IDS_SELECT_ATTACK"); none keeps the prefab's title.
    void ShowClassName(ferrox::StringRef name);

protected:
    void Wire() override;
    void Unwire() override;
};

// "SelectAttackUIState", SelectAttackAppearanceFactory, the dialog's object "SelectAttackView"
// and AttackItemViewFactory.
void RegisterSelectAttackDialog(DI::Container* container);

void RegisterSelectAttackViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
