/*
 * Chooses between a preparation and a war sub-view model from the digest's war state and keeps the
 * current one in an observable holder that the view binds to. New builds the first one, subscribes
 * to the holder and the digest, and catches up with a synchronisation already running; OnDestroyed
 * undoes this. While the digest synchronises, the screen is disabled through a command, and when
 * it stops the sub-view model is rebuilt. Clicks are passed on to the actions given to New.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenViewModel.h"

#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::WarDigestEvent;
using ScreenRef = ferrox::Ref<AllianceBastionScreenViewModel>;
using ValueChangedHandler = UIIoC::Common::ViewModels::ValueChangedHandler;

// enableScreen is checked up front because the synchronisation handlers and OnDestroyed invoke it
// without a test. The click and navigation actions may be null, as they are tested where they are
// used.
ScreenRef AllianceBastionScreenViewModel::New(
    ferrox::Ref<System::Object> warfareDigest, ferrox::Ref<System::Object> audioManager,
    ferrox::Ref<BastionPreparationViewModelFactory> preparation,
    ferrox::Ref<BastionWarViewModelFactory> war,
    ferrox::Ref<Common::EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
    ferrox::Ref<System::Action<>> clickProfile, ferrox::Ref<System::Action<>> clickBack,
    ferrox::Ref<System::Action<>> showHelp, ferrox::Ref<System::Object> exclusions) {
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    ScreenRef vm = ferrox::New<AllianceBastionScreenViewModel>();
    vm->_bastionViewModel = SubViewHolder::New();
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_audioManager = std::move(audioManager);
    vm->_bastionPreparationViewModelFactory = std::move(preparation);
    vm->_bastionWarViewModelFactory = std::move(war);
    vm->_enableScreenCommand = std::move(enableScreen);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_clickProfile = std::move(clickProfile);
    vm->_clickBack = std::move(clickBack);
    vm->_showHelp = std::move(showHelp);
    vm->_exclusions = std::move(exclusions);
    // Runs before the holder has a subscriber, so choosing the first sub-view model does not call
    // HandleChanged on a half-built object. It needs the holder, digest, factories and audio
    // manager assigned above.
    vm->HandleWarStateChanged();
    IWarfareDigest& digest = WarDigestOf(vm->_warfareDigest.Get());
    vm->_bastionViewModel->add_onValueChanged(
        ValueChangedHandler::Create<&AllianceBastionScreenViewModel::HandleChanged>(vm));
    digest.add_OnAllianceChanged(
        WarDigestEvent::Create<&AllianceBastionScreenViewModel::HandleAllianceChanged>(vm));
    digest.add_OnWarStateChanged(
        WarDigestEvent::Create<&AllianceBastionScreenViewModel::HandleChanged>(vm));
    digest.add_OnSyncStarted(
        WarDigestEvent::Create<&AllianceBastionScreenViewModel::HandleOnSyncStarted>(vm));
    digest.add_OnSyncStopped(
        WarDigestEvent::Create<&AllianceBastionScreenViewModel::HandleOnSyncStopped>(vm));
    // A synchronisation that began before the subscription has already raised its start event, so
    // the start is handled by hand. Without this the screen would stay enabled during it.
    if (digest.isSyncingWarState())
        vm->HandleOnSyncStarted();
    // Comes last so that the callback meets a fully wired view model. Without rules, a matching
    // entry for AllianceBase or a callback, nothing is invoked.
    if (auto* rules = PlayRulesOf(vm->_exclusions.Get()))
        if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
                [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::AllianceBase; }))
            if (created->onCreated)
                created->onCreated->Invoke(UIScreen::AllianceBase);
    return vm;
}

// The local reference keeps the object alive while its subscriptions are dropped, and serves as
// the target of the delegates. Each removal builds a delegate from the same method and target as
// the one added in New, so the two lists must be changed together.
void AllianceBastionScreenViewModel::OnDestroyed() {
    ScreenRef keep(this);
    // Lifts a block that is still in force, since the stop event will no longer reach this object
    // and the screen would stay disabled.
    if (_disabledScreen) {
        _disabledScreen = false;
        _enableScreenCommand->Invoke(true);
    }
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    digest.remove_OnSyncStarted(
        WarDigestEvent::Create<&AllianceBastionScreenViewModel::HandleOnSyncStarted>(keep));
    digest.remove_OnSyncStopped(
        WarDigestEvent::Create<&AllianceBastionScreenViewModel::HandleOnSyncStopped>(keep));
    digest.remove_OnAllianceChanged(
        WarDigestEvent::Create<&AllianceBastionScreenViewModel::HandleAllianceChanged>(keep));
    digest.remove_OnWarStateChanged(
        WarDigestEvent::Create<&AllianceBastionScreenViewModel::HandleChanged>(keep));
    // Unsubscribes before the holder is emptied below, so that clearing the value does not call
    // back into an object being torn down.
    _bastionViewModel->remove_onValueChanged(
        ValueChangedHandler::Create<&AllianceBastionScreenViewModel::HandleChanged>(keep));
    // The local reference keeps the sub-view model alive after the holder lets go. Observers see
    // null first, and then the model is destroyed.
    if (ferrox::Ref<IBastionViewModel> current = _bastionViewModel->get_value()) {
        _bastionViewModel->set_value(nullptr);
        current->Destroy();
    }
    BaseViewModel::OnDestroyed();
}

// Rebuilds the sub-view model without comparing kinds: a call during a war replaces a war model
// with a fresh one.
void AllianceBastionScreenViewModel::HandleWarStateChanged() {
    ScreenRef keep(this);
    IWarfareDigest& digest = WarDigestOf(_warfareDigest.Get());
    // Without a valid bastion, the current sub-view model and the music are left as they are.
    if (!digest.HasValidBastion(false))
        return;
    // Only one sub-view model lives at a time: the old one goes before the new one is made.
    if (ferrox::Ref<IBastionViewModel> old = _bastionViewModel->get_value()) {
        _bastionViewModel->set_value(nullptr);
        old->Destroy();
    }
    const bool inWar = IsInWar(digest);
    if (inWar) {
        if (_bastionWarViewModelFactory)
            _bastionViewModel->set_value(
                ferrox::Ref<IBastionViewModel>(_bastionWarViewModelFactory->Invoke()));
        // Invoked after the war model has been put in the holder, so the callback can already find
        // it there.
        if (auto* rules = PlayRulesOf(_exclusions.Get()))
            if (auto switched = rules->GetExclusions()->Get<Ex::UI_OnMapSwitchedToWar>())
                if (switched->onSwitch)
                    switched->onSwitch->Invoke();
    } else if (_bastionPreparationViewModelFactory) {
        _bastionViewModel->set_value(
            ferrox::Ref<IBastionViewModel>(_bastionPreparationViewModelFactory->Invoke()));
    }
    // Plays GameplayAlliance in war and MenuTheme otherwise; an object that is no IAudioManager,
    // or none at all, leaves the music alone.
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString(IsInWar(digest) ? "GameplayAlliance" : "MenuTheme"));
}

// The flag pairs each disable with one enable. With start, start, stop, the first start sets the
// flag and invokes false, the second returns early, and the stop clears it and invokes true once.
void AllianceBastionScreenViewModel::HandleOnSyncStarted() {
    if (_disabledScreen)
        return; // one block per synchronisation
    _disabledScreen = true;
    _enableScreenCommand->Invoke(false);
}

// Enables the screen before the rebuild. The rebuild does not depend on the flag, so it also runs
// when no start was seen. The local reference guards against the callbacks releasing this object
// midway.
void AllianceBastionScreenViewModel::HandleOnSyncStopped() {
    ScreenRef keep(this);
    if (_disabledScreen) {
        _disabledScreen = false;
        _enableScreenCommand->Invoke(true);
    }
    HandleWarStateChanged();
}

// Leaves the screen to the navigation action and does not rebuild the sub-view model.
void AllianceBastionScreenViewModel::HandleAllianceChanged() {
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}

// The buttons are on by default: they go off when the rules hold a UI_DisableElement entry for
// AllianceWarScreenButtons, and missing rules count as no entry.
bool AllianceBastionScreenViewModel::ReadButtonsEnabled() {
    auto* rules = PlayRulesOf(_exclusions.Get());
    return !(rules &&
             rules->GetExclusions()->Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
                 return e.element == UIElement::AllianceWarScreenButtons;
             }));
}
// Hands Cache the function that computes the value, with a counted reference to this object as its
// target.
Readable<bool> AllianceBastionScreenViewModel::buttonsEnabled() {
    return Cache<bool>(
        System::Func<bool>::Create<&AllianceBastionScreenViewModel::ReadButtonsEnabled>(
            ScreenRef(this)));
}

// A null action makes the click do nothing; the same holds for the profile and help clicks below.
void AllianceBastionScreenViewModel::ClickBack() {
    if (_clickBack)
        _clickBack->Invoke();
}
void AllianceBastionScreenViewModel::ClickProfile() {
    if (_clickProfile)
        _clickProfile->Invoke();
}
void AllianceBastionScreenViewModel::ShowHelp() {
    if (_showHelp)
        _showHelp->Invoke();
}

// Marked abstract because it serves as the interface the view binds to, while New creates the
// concrete class.
FERROX_DESCRIBE(IAllianceBastionScreenViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Besides the fields, the three click handlers are recorded as methods; a renamed handler has to
// be renamed here as well.
FERROX_DESCRIBE(AllianceBastionScreenViewModel) {
    VORN_ALLIANCEBASTIONSCREENVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickBack);
    FERROX_METHOD(builder, ClickProfile);
    FERROX_METHOD(builder, ShowHelp);
}

// Registers the interface ahead of the class that implements it.
void RegisterAllianceBastionScreenClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAllianceBastionScreenViewModel>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<AllianceBastionScreenViewModel>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
