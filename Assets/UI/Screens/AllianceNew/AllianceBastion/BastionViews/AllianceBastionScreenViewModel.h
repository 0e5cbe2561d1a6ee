// The alliance base screen's view model: it owns the one sub-view model alive at a time (the
// preparation view outside a war, the war view during one), rebuilt when a war-state
// synchronisation stops, holds the screen block while a synchronisation runs (released once,
// also when the screen goes) and plays the screen's music.
#pragma once

#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViewModels.h"
#include "UI/Shell/Common/InputCommands.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using SubViewHolder = UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<IBastionViewModel>>;

class IAllianceBastionScreenViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAllianceBastionScreenViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAllianceBastionScreenViewModel() = default;
    virtual Readable<ferrox::Ref<IBastionViewModel>> bastionViewModel() = 0;
    virtual Readable<bool> buttonsEnabled() = 0;
    virtual void ClickBack() = 0;
    virtual void ClickProfile() = 0;
    virtual void ShowHelp() = 0;
};

// `_warfareDigest` the IWarfareDigest; `_audioManager` an IAudioManager (or none);
// `_exclusions` the play rules.
#define VORN_ALLIANCEBASTIONSCREENVIEWMODEL_FIELDS(F)                                              \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      BastionPreparationViewModelFactory>,                                         \
      _bastionPreparationViewModelFactory, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      BastionWarViewModelFactory>,                                                 \
      _bastionWarViewModelFactory, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<System::Action<>>, _clickProfile, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _clickBack, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(bool, _disabledScreen, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::SubViewHolder>,     \
      _bastionViewModel, ferrox::kFieldPrivate)

class AllianceBastionScreenViewModel final : public IAllianceBastionScreenViewModel {
    FERROX_CLASS(AllianceBastionScreenViewModel, IAllianceBastionScreenViewModel)
public:
    VORN_ALLIANCEBASTIONSCREENVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AllianceBastionScreenViewModel() = default;
    static ferrox::Ref<AllianceBastionScreenViewModel>
    New(ferrox::Ref<System::Object> warfareDigest, ferrox::Ref<System::Object> audioManager,
        ferrox::Ref<BastionPreparationViewModelFactory> preparation,
        ferrox::Ref<BastionWarViewModelFactory> war,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<System::Action<>> clickProfile, ferrox::Ref<System::Action<>> clickBack,
        ferrox::Ref<System::Action<>> showHelp, ferrox::Ref<System::Object> exclusions);

    Readable<ferrox::Ref<IBastionViewModel>> bastionViewModel() override {
        return _bastionViewModel;
    }
    Readable<bool> buttonsEnabled() override;
    void ClickBack() override;
    void ClickProfile() override;
    void ShowHelp() override;

    bool ReadButtonsEnabled();
    // Destroys the sub-view model and installs the one of the current war state; nothing while
    // the own bastion is not valid.
    void HandleWarStateChanged();
    void HandleOnSyncStarted();
    void HandleOnSyncStopped();
    void HandleAllianceChanged();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterAllianceBastionScreenClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
