// The two small dialogs over the chat: the message actions (a private talk with the sender,
// blocking or unblocking him, quoting the message, inviting him into the player's alliance) and
// the private room actions (leaving the room). Each opens by its navigation event into the
// chat's own dialog machine and closes by its exit event.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"

namespace Vorn::Tarnwick::Game::Model::Orders {
// Declared only so that Ref<ValidatedResponse> can be named in InviteAnswer and
// HandleInviteAnswer. A source file that looks inside the answer has to include the full type.
class ValidatedResponse;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::ChatActions {

// Spells out the enclosing C++ namespace with dots. It is a plain string, so renaming the C++
// namespace does not change it and the two have to be edited together.
inline constexpr const char* kChatActionsNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.ChatActions";
inline constexpr const char* kChatActionsState = "ChatActionsUIState";
inline constexpr const char* kChatActionsPrefab = "ChatActionsDialog";

using Chat::ChatServiceRef;
using Chat::Readable;
using Chat::TextMessageRef;
using InviteAnswer =
    System::Action<ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse>>;

// A field list that takes a macro and applies it to each entry (type, name, visibility).
// FERROX_DECLARE_FIELD turns it into members here; ChatItems.cpp expands its own lists a second
// time with FERROX_RECORD_FIELD to describe the same fields. A new field therefore goes into the
// list, not into the class body. A type with a comma outside parentheses would be split into two
// macro arguments.
#define VORN_EVTSHOWCHATACTIONS_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::TextMessage>, textMessage,                  \
      ferrox::kFieldPublic)                                                                        \
    F(bool, isAllianceChat, ferrox::kFieldPublic)                                                  \
    F(ferrox::Ref<System::Action<>>, quote, ferrox::kFieldPublic)

// Its fields match the three arguments of ShowChatActionsCommand in type and order. There is no
// constructor that takes them, so an event starts empty and its sender fills it before dispatch.
// quote is an action without arguments, so whoever creates it must already have bound the message
// that is to be quoted.
class EvtShowChatActions final : public System::Object {
    FERROX_CLASS(EvtShowChatActions, System::Object)
public:
    VORN_EVTSHOWCHATACTIONS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowChatActions() = default;
};

// Carries no data: the type of the event is the whole signal.
class EvtExitFromChatActions final : public System::Object {
    FERROX_CLASS(EvtExitFromChatActions, System::Object)
public:
    EvtExitFromChatActions() = default;
};

// (message, is-alliance-chat, quote) → dispatches EvtShowChatActions to "UINavigation".
VORN_SHELL_DELEGATE(ShowChatActionsCommand, void, TextMessageRef, bool,
                    ferrox::Ref<System::Action<>>)
VORN_SHELL_DELEGATE(ExitFromChatActionsCommand, void)

class IChatActionsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // The macro names the base a second time, so a change of base has to be made both here and in
    // the class head.
    FERROX_CLASS(IChatActionsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IChatActionsViewModel() = default;
    // Escaped for a label.
    virtual Readable<ferrox::StringRef> nickname() = 0;
    // The state and the permissions are readables, not plain bools, so the view can bind to them
    // and follow a change while the dialog is open, for example after a block has gone through.
    virtual Readable<bool> isBlocked() = 0;
    virtual Readable<bool> canSendInvite() = 0;
    virtual Readable<bool> canSendPrivateMessage() = 0;
    virtual Readable<bool> canToggleBlock() = 0;
    virtual Readable<bool> canCopy() = 0;
    virtual void Close() = 0;
    // The actions return nothing, so a caller cannot learn from the call whether the request
    // succeeded; outcomes reach the implementation through its Handle methods.
    virtual void SendPrivateMessage() = 0;
    virtual void ToggleBlock() = 0;
    virtual void Copy() = 0;
    virtual void SendInvite() = 0;
};

// _playerDigest, _allianceOrders and _summaryOperation are held as plain System::Object, so code
// that uses one has to cast it to the interface it needs first and deal with a cast that yields
// null.
#define VORN_CHATACTIONSVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatService>, _chatService,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _allianceOrders, ferrox::kFieldPrivate)                         \
    F(ferrox::StringRef, _playerId, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::TextMessage>, _textMessage,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _messageDialog,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _quoteMessage, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _summaryOperation, ferrox::kFieldPrivate)

// Create it with New: the default constructor leaves the required service and message empty. The
// readables give the view its state, the Read methods and IsAllyEligibleToSendInvite return plain
// values of the same types, and the Handle methods take in what arrives later: events, the summary
// status, and the outcomes of block and invite requests.
class ChatActionsViewModel final : public IChatActionsViewModel {
    FERROX_CLASS(ChatActionsViewModel, IChatActionsViewModel)
public:
    VORN_CHATACTIONSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ChatActionsViewModel() = default;
    // chatService and textMessage are required (ArgumentNullException). playerDigest: the
    // player's alliance digest (a Services::IPlayerAllianceDigest; its alliance-change event
    // when it also is an IWarPlayerAllianceDigest); none: no alliance, no invite. allianceOrders:
    // the IAllianceOrders the invitation goes through; none: no invite is sent. The other
    // arguments may be null.
    static ferrox::Ref<ChatActionsViewModel>
    New(ferrox::StringRef playerId, ChatServiceRef chatService, ferrox::Ref<System::Action<>> quote,
        ferrox::Ref<System::Object> playerDigest, ferrox::Ref<System::Object> allianceOrders,
        ferrox::Ref<EnableScreenCommand> enableScreen,
        ferrox::Ref<MessageDialogCommand> messageDialog, TextMessageRef textMessage,
        ferrox::Ref<System::Action<>> onClose);

    Readable<ferrox::StringRef> nickname() override;
    Readable<bool> isBlocked() override;
    Readable<bool> canSendInvite() override;
    Readable<bool> canSendPrivateMessage() override;
    Readable<bool> canToggleBlock() override;
    Readable<bool> canCopy() override;
    void Close() override;
    void SendPrivateMessage() override;
    void ToggleBlock() override;
    void Copy() override;
    void SendInvite() override;

    ferrox::StringRef ReadNickname();
    bool ReadIsBlocked();
    bool IsAllyEligibleToSendInvite();
    bool ReadIsOtherSender();
    // A reader that depends on no state: a readable built on it alone can never turn false. It is
    // static, so it needs no view model.
    static bool ReadTrue() { return true; }
    // The summary the invite check needs: asked once the player has an alliance without one;
    // the screen stays blocked until that request ends, however it ends.
    void RequestSummary();
    // Ends a running summary request (its block goes with it).
    void StopOperations();
    void HandleSummarySynced();
    void HandleAllianceChanged();
    // Takes the status of the summary request. Since the screen is blocked until that request
    // ends, every final status matters here, not just success.
    void HandleSummaryStatus(::Vorn::ClientKit::Operations::OperationStatus status);
    void HandlePrivateRoomJoined(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom> room);
    // Neither this method nor HandleBlockFailed receives an argument, so neither can tell from the
    // call whether a block or an unblock was asked for; m_Unblocking is the member that can hold
    // that.
    void HandleBlockDone();
    void HandleBlocked(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::PlayerShortcut> blocked);
    void HandleBlockFailed();
    // Has the signature of the InviteAnswer delegate above, so the two have to change together.
    void HandleInviteAnswer(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse>);
    // The invitation's command ended without an answer: the block goes and the refusal shows.
    void HandleInviteUnanswered();
    // The two blocks are independent, and the screen counts as blocked while either is held. If
    // the summary request ends while an order is still running, this is false || true, so the
    // result stays true.
    bool IsScreenBlocked() const { return m_SummaryBlock.IsHeld() || m_OrderBlock.IsHeld(); }

protected:
    void OnDestroyed() override;

private:
    // The two strings differ in kind: the caption is passed as a key, while the text is a managed
    // string that the caller has already put together.
    void ShowMessage(const char* captionKey, ferrox::StringRef text);
    Common::ScreenBlock m_SummaryBlock;
    Common::ScreenBlock m_OrderBlock;
    // Starts as false, meaning a block. It describes one request at a time, so a second request
    // started before the first has ended would overwrite it.
    bool m_Unblocking = false;
};

// The widgets are public fields and no method of the view takes them, so they are filled from
// outside. Each is a reference that can be null, which matters to code that uses them.
#define VORN_CHATACTIONSVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UILabel>, NicknameLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, BlockButtonLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, PrivateMessageButton, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIButton>, BlockButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CopyButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, InviteButton, ferrox::kFieldPublic)

// Written against IChatActionsViewModel, not the concrete class, so any implementation can stand
// behind it. The six Show and Enable methods correspond to the six readables of that interface and
// take the same value types.
class ChatActionsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IChatActionsViewModel> {
    FERROX_CLASS(ChatActionsView, UIIoC::Common::Views::FerroxBehaviourView<IChatActionsViewModel>)
public:
    VORN_CHATACTIONSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ChatActionsView() = default;
    void ShowNickname(ferrox::StringRef nickname);
    // One button serves both directions, so the blocked state concerns its label, while
    // EnableBlock concerns whether the button can be used at all.
    void ShowBlocked(bool blocked);
    void EnablePrivateMessage(bool enabled);
    void EnableBlock(bool enabled);
    void EnableCopy(bool enabled);
    void EnableInvite(bool enabled);

protected:
    void Wire() override;
};

// Holds no state of its own; all it contributes is what Register puts into the container it is
// given.
class ChatActionsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(ChatActionsRegistration, System::Object)
public:
    ChatActionsRegistration() = default;
    void Register(DI::Container* container) override;
};

// Separate from the registration class above: this one enters the classes into a runtime image,
// while Register fills a DI container.
void RegisterChatActionsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::ChatActions

namespace Vorn::Tarnwick::UIIoC::Game::Common::ChatPrivateRoomActions {

inline constexpr const char* kPrivateRoomActionsNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Common.ChatPrivateRoomActions";
inline constexpr const char* kPrivateRoomActionsState = "ChatPrivateRoomActionsUIState";
inline constexpr const char* kPrivateRoomActionsPrefab = "ChatPrivateRoomActionsDialog";

using Chat::ChatRoomRef;
using Chat::ChatServiceRef;
using Chat::Readable;

// The name travels beside the room, so the dialog can show the text it was opened with and need
// not ask the room for it.
#define VORN_EVTSHOWCHATPRIVATEROOMACTIONS_FIELDS(F)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom>, chatRoom,                      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::StringRef, chatName, ferrox::kFieldPublic)

// Filled field by field by its sender, in the same shape as the arguments of
// ShowChatPrivateRoomActionsCommand: first the room, then the name.
class EvtShowChatPrivateRoomActions final : public System::Object {
    FERROX_CLASS(EvtShowChatPrivateRoomActions, System::Object)
public:
    VORN_EVTSHOWCHATPRIVATEROOMACTIONS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowChatPrivateRoomActions() = default;
};

class EvtExitFromChatPrivateRoomActions final : public System::Object {
    FERROX_CLASS(EvtExitFromChatPrivateRoomActions, System::Object)
public:
    EvtExitFromChatPrivateRoomActions() = default;
};

VORN_SHELL_DELEGATE(ShowChatPrivateRoomActionsCommand, void, ChatRoomRef, ferrox::StringRef)
VORN_SHELL_DELEGATE(ExitFromChatPrivateRoomActionsCommand, void)

class IChatPrivateRoomActionsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IChatPrivateRoomActionsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IChatPrivateRoomActionsViewModel() = default;
    virtual Readable<ferrox::StringRef> chatName() = 0;
    // Leaving and closing are separate commands: ClickClose belongs to the dialog alone, while
    // ClickLeaveRoom acts on the chat room.
    virtual void ClickLeaveRoom() = 0;
    virtual void ClickClose() = 0;
};

#define VORN_CHATPRIVATEROOMACTIONSVIEWMODEL_FIELDS(F)                                             \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom>, _chatRoom,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatService>, _chatService,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _chatName, ferrox::kFieldPrivate)

// Create it with New, as the default constructor leaves the chat service empty. It holds both the
// service and the room, because leaving concerns a particular room of that service.
class ChatPrivateRoomActionsViewModel final : public IChatPrivateRoomActionsViewModel {
    FERROX_CLASS(ChatPrivateRoomActionsViewModel, IChatPrivateRoomActionsViewModel)
public:
    VORN_CHATPRIVATEROOMACTIONSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ChatPrivateRoomActionsViewModel() = default;
    // chatService required (ArgumentNullException).
    static ferrox::Ref<ChatPrivateRoomActionsViewModel> New(ChatServiceRef chatService,
                                                            ChatRoomRef chatRoom,
                                                            ferrox::StringRef chatName,
                                                            ferrox::Ref<System::Action<>> onClose);
    Readable<ferrox::StringRef> chatName() override;
    void ClickLeaveRoom() override;
    void ClickClose() override;
    // Returns the stored name and never consults _chatRoom, so a room renamed while the dialog is
    // open keeps its former name here.
    ferrox::StringRef ReadChatName() { return _chatName; }
    // Receives the room that was left. ClickLeaveRoom returns void, so the outcome has to come in
    // through a method of its own.
    void HandleLeft(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom> room);
};

#define VORN_CHATPRIVATEROOMACTIONSVIEW_FIELDS(F)                                                  \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, LeaveButton, ferrox::kFieldPublic)

// Shows a single value, the name, and offers two buttons; like ChatActionsView, it knows its view
// model only through the interface.
class ChatPrivateRoomActionsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IChatPrivateRoomActionsViewModel> {
    FERROX_CLASS(ChatPrivateRoomActionsView,
                 UIIoC::Common::Views::FerroxBehaviourView<IChatPrivateRoomActionsViewModel>)
public:
    VORN_CHATPRIVATEROOMACTIONSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ChatPrivateRoomActionsView() = default;
    void ShowName(ferrox::StringRef name);

protected:
    void Wire() override;
};

// Stateless like ChatActionsRegistration, and a class of its own, so either dialog can be
// registered without the other.
class ChatPrivateRoomActionsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(ChatPrivateRoomActionsRegistration, System::Object)
public:
    ChatPrivateRoomActionsRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterChatPrivateRoomActionsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::ChatPrivateRoomActions
