// The credits dialog: the settings' credits text over the settings screen, and a close button.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Settings/SettingsDialogSeams.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Credits {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class ICreditsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ICreditsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ICreditsViewModel() = default;
    virtual Readable<ferrox::StringRef> credits() = 0;
    virtual void Close() = 0;
};

#define VORN_CREDITSVIEWMODEL_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _settings, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)

class CreditsViewModel final : public ICreditsViewModel {
    FERROX_CLASS(CreditsViewModel, ICreditsViewModel)
public:
    VORN_CREDITSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    CreditsViewModel() = default;
    // settings: an ISettings (ArgumentNullException without one); close may be null.
    static ferrox::Ref<CreditsViewModel> New(ferrox::Ref<System::Object> settings,
                                             ferrox::Ref<System::Action<>> close);
    Readable<ferrox::StringRef> credits() override;
    void Close() override;
    ferrox::StringRef ReadCredits();
};

#define VORN_CREDITSVIEW_FIELDS(F)                                                                 \
    F(ferrox::Ref<UILabel>, credits, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UIButton>, closeButton, ferrox::kFieldPublic)

class CreditsView final : public UIIoC::Common::Views::FerroxBehaviourView<ICreditsViewModel> {
    FERROX_CLASS(CreditsView, UIIoC::Common::Views::FerroxBehaviourView<ICreditsViewModel>)
public:
    VORN_CREDITSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    CreditsView() = default;
    // The text in upper case.
    void ShowCredits(ferrox::StringRef text);

protected:
    void Wire() override;
};

namespace CreditsRegistration {
// CreditsUIStateFactory: the dialog "CreditsDialog" over a new view model of the container's
// ISettings and the given close action.
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace CreditsRegistration

void RegisterCreditsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings::Credits
