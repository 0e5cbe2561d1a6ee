// The keycard assignment dialog's view models: every keycard of the alliance (held ones in
// bastion order, then the free ones up to the cap) and where it is, and a row's PlaceHere, which
// gives it to the dialog's soldier through the bastion orders and holds the screen block until
// the answer comes, nothing is sent, or the row goes.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/AllianceNew/AllianceBastion/AllianceBastionDelegates.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationEvents.h"

#include <vector>

namespace Vorn::Tarnwick::Game::Model::Orders {
class ValidatedResponse;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// Opens the keycard dialog for a soldier of a structure.
#define VORN_EVTASSIGNKEYCARD_FIELDS(F)                                                            \
    F(ferrox::StringRef, structureId, ferrox::kFieldPublic)                                        \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)
class EvtAssignKeycard final : public System::Object {
    FERROX_CLASS(EvtAssignKeycard, System::Object)
public:
    VORN_EVTASSIGNKEYCARD_FIELDS(FERROX_DECLARE_FIELD)
    EvtAssignKeycard() = default;
};
VORN_NAVIGATION_EVENT(EvtExitFromAssignKeycard)

class IKeycardSlotViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IKeycardSlotViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IKeycardSlotViewModel() = default;
    virtual Readable<ferrox::StringRef> currentPlacement() = 0;
    virtual Readable<bool> isAssigned() = 0;
    virtual Readable<bool> canBeAssigned() = 0;
    virtual void PlaceHere() = 0;
};

// Rows by their current holder id (null: a free keycard).
using KeycardSlotCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::StringRef,
                                                  ferrox::Ref<IKeycardSlotViewModel>>;

class IAssignKeycardViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAssignKeycardViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAssignKeycardViewModel() = default;
    virtual ferrox::Ref<KeycardSlotCollection> items() = 0;
    virtual Readable<bool> isCloseButtonEnabled() = 0;
    virtual void Exit() = 0;
};

// `_warfareDigest` the IWarfareDigest; `_playerDigest` its own alliance digest; `_bastionOrders`
// the IBastionOrders; `_exclusions` the play rules; `_gameEvents` the GameEvents hub.
#define VORN_KEYCARDSLOTVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::StringRef, _potentialHolderId, ferrox::kFieldPrivate)                                \
    F(ferrox::StringRef, _currentHolderId, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, _warfareDigest, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _bastionOrders, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>,                     \
      _enableScreenCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)                             \
    F(ferrox::StringRef, _removedFrom, ferrox::kFieldPrivate)                                      \
    F(bool, _destroyed, ferrox::kFieldPrivate)

class KeycardSlotViewModel final : public IKeycardSlotViewModel {
    FERROX_CLASS(KeycardSlotViewModel, IKeycardSlotViewModel)
public:
    VORN_KEYCARDSLOTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    KeycardSlotViewModel() = default;
    static ferrox::Ref<KeycardSlotViewModel>
    New(ferrox::StringRef potentialHolderId, ferrox::StringRef currentHolderId,
        ferrox::Ref<System::Object> warfareDigest, ferrox::Ref<System::Object> bastionOrders,
        ferrox::Ref<Common::EnableScreenCommand> enableScreen,
        ferrox::Ref<Common::MessageDialogCommand> messageDialog,
        ferrox::Ref<System::Object> exclusions, ferrox::Ref<System::Object> gameEvents);
    Readable<ferrox::StringRef> currentPlacement() override;
    Readable<bool> isAssigned() override;
    Readable<bool> canBeAssigned() override;
    void PlaceHere() override;

    ferrox::StringRef ReadCurrentPlacement();
    bool ReadIsAssigned();
    bool ReadCanBeAssigned();
    void HandleAnswer(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse> answer);
    void HandleUnanswered();
    bool IsBlocking() const { return m_Block.IsHeld(); }
    void HandleOnBastionChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;

private:
    Common::ScreenBlock m_Block;
};

// `_playInfo` the play rules; `_playerDigest` the own alliance digest.
#define VORN_ASSIGNKEYCARDVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::StringRef, _structureId, ferrox::kFieldPrivate)                                      \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::                    \
                      KeycardSlotViewModelFactory>,                                                \
      _itemsFactory, ferrox::kFieldPrivate)                                                        \
    F(ferrox::Ref<System::Action<>>, _navigateToAllianceLandingPage, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<System::Action<>>, _onExit, ferrox::kFieldPrivate)

class AssignKeycardViewModel final : public IAssignKeycardViewModel {
    FERROX_CLASS(AssignKeycardViewModel, IAssignKeycardViewModel)
public:
    VORN_ASSIGNKEYCARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AssignKeycardViewModel() = default;
    static ferrox::Ref<AssignKeycardViewModel>
    New(ferrox::StringRef structureId, ferrox::StringRef playerId,
        ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playerDigest,
        ferrox::Ref<KeycardSlotViewModelFactory> items,
        ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
        ferrox::Ref<System::Action<>> onExit);
    ferrox::Ref<KeycardSlotCollection> items() override;
    Readable<bool> isCloseButtonEnabled() override;
    void Exit() override;

    ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>> GetItems();
    ferrox::Ref<IKeycardSlotViewModel> MakeRow(ferrox::StringRef currentHolderId);
    bool ReadIsCloseButtonEnabled();
    void HandleAllianceChanged();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// The keys of the dialog's rows: the holders of the alliance's keycards, then one null per free
// keycard up to `cap` (the holders counted before the tutorial may hide them).
std::vector<ferrox::StringRef> KeycardRowKeys(System::Object* playerDigest, std::int32_t cap,
                                              bool hideAssigned);

class AssignKeycardRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(AssignKeycardRegistration, System::Object)
public:
    AssignKeycardRegistration() = default;
    // AssignKeycard, ExitFromAssignKeycard and the two view-model factories.
    void Register(DI::Container* container) override;
};

void RegisterKeycardClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
