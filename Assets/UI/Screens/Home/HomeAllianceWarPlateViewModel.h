// The home screen's alliance-war plate: which of the war states the player is in (level, alliance,
// roster, members, war schedule), the texts and picture of that state, the countdown to the next
// war-state check and what a tap does. It follows the play rules, the player's alliance digest
// (its roster and summary arriving) and the war digest.
#pragma once

#include "UI/Screens/Home/HomeViewModelTypes.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// `_playInfo` the play rules; `_playerDigest` the IPlayerAllianceDigest; `_warfareDigest` the
// IWarfareDigest; `_messageDialog` the shell's MessageDialogCommand; `_onClick` the tap of the
// current state (an Action, or null while loading).
#define VORN_HOMEALLIANCEWARPLATEVM_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _messageDialog, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Action<>>, _onClick, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceCreateJoin, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<System::Action<>>, _navigateToAlliance, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Action<>>, _navigateToBaseDeployment, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceWar, ferrox::kFieldPrivate)                \
    F(ferrox::StringRef, _title, ferrox::kFieldPrivate)                                            \
    F(ferrox::StringRef, _subtitle, ferrox::kFieldPrivate)                                         \
    F(ferrox::StringRef, _image, ferrox::kFieldPrivate)                                            \
    F(ferrox::StringRef, _imageDowntime, ferrox::kFieldPrivate)                                    \
    F(ferrox::StringRef, _imageWar, ferrox::kFieldPrivate)                                         \
    F(::Vorn::Tarnwick::UIIoC::Game::Home::HomeAllianceWarPlateState, _state, ferrox::kFieldPrivate)

class HomeAllianceWarPlateViewModel final : public IHomeAllianceWarPlateViewModel {
    FERROX_CLASS(HomeAllianceWarPlateViewModel, IHomeAllianceWarPlateViewModel)
public:
    VORN_HOMEALLIANCEWARPLATEVM_FIELDS(FERROX_DECLARE_FIELD)
    HomeAllianceWarPlateViewModel() = default;
    // playInfo: the PlayRules; playerDigest: an IPlayerAllianceDigest; warfareDigest: an
    // IWarfareDigest; messageDialog: a MessageDialogCommand. Chooses the state, asks the digest
    // for a missing roster (page 0) and summary, then follows the four change events.
    static ferrox::Ref<HomeAllianceWarPlateViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playerDigest,
        ferrox::Ref<System::Object> warfareDigest,
        ferrox::Ref<System::Action<>> navigateToAllianceCreateJoin,
        ferrox::Ref<System::Action<>> navigateToAlliance,
        ferrox::Ref<System::Action<>> navigateToBaseDeployment,
        ferrox::Ref<System::Action<>> navigateToAllianceWar,
        ferrox::Ref<System::Object> messageDialog);

    Readable<ferrox::StringRef> title() override;
    Readable<ferrox::StringRef> subtitle() override;
    Readable<ferrox::StringRef> image() override;
    Readable<HomeAllianceWarPlateState> state() override;
    Readable<bool> buttonEnabled() override;
    Readable<System::TimeSpan> remainingTime() override;
    void Click() override;

    ferrox::StringRef ReadTitle() { return _title; }
    ferrox::StringRef ReadSubtitle() { return _subtitle; }
    ferrox::StringRef ReadImage() { return _image; }
    HomeAllianceWarPlateState ReadState() { return _state; }
    bool ReadButtonEnabled() { return static_cast<bool>(_onClick); }
    bool ReadCountingDown() { return _state == HomeAllianceWarPlateState::AllianceWarNotActive; }
    System::TimeSpan ReadRemainingTime();
    void HandleSomeStateChaged();
    // The taps of the two locked states: a message with the number it needs, read at the tap.
    void ShowLevelLock();
    void ShowMembersLock();

protected:
    void OnDestroyed() override;

private:
    void UpdateState();
    void SetState(HomeAllianceWarPlateState state);
};

void RegisterHomeAllianceWarPlateViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
