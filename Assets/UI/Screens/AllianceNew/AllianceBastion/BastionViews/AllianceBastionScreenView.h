// The alliance base screen's view: back, profile and help buttons, the title, and the one
// sub-view (preparation or war) that shows the view model's current sub-view model.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViews.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

#define VORN_ALLIANCEBASTIONSCREENVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionPreparationView>,    \
      bastionPreparationView, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionWarView>,    \
      bastionWarView, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<UIButton>, BackButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, ProfileButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, TitleLabel,   \
      ferrox::kFieldPublic)

class AllianceBastionScreenView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IAllianceBastionScreenViewModel> {
    FERROX_CLASS(AllianceBastionScreenView,
                 UIIoC::Common::Views::FerroxBehaviourView<IAllianceBastionScreenViewModel>)
public:
    VORN_ALLIANCEBASTIONSCREENVIEW_FIELDS(FERROX_DECLARE_FIELD)
    AllianceBastionScreenView() = default;
    // Hands the three to both sub-views and hides them until a sub-view model comes.
    void Setup(ferrox::Ref<System::Object> dragEventProvider,
               ferrox::Ref<BastionMapItemViewFactory> itemViewFactory,
               ferrox::Ref<System::Object> textureBindingFactory);
    void SetButtonsEnabled(bool enabled);
    // Shows the sub-view of the model's kind (and its title); no model changes nothing.
    void SetSubView(ferrox::Ref<IBastionViewModel> model);

protected:
    void Wire() override;
    void Unwire() override;
};

void RegisterAllianceBastionScreenViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
