// The chat dialog of the main bar: one room's messages at a time, three categories (general,
// alliance, private) with their unread badges, the private rooms as tabs, the input line with
// sending, retry and quoting, and the two action dialogs over it. All chat data is the chat
// service's; the screen keeps only the category and the typed text.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Operators/Chat/ChatRooms.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Chat/ChatActions.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace Vorn::Tarnwick::Services::Analytics {
// Forward declaration is enough here because the header only names the class inside ferrox::Ref;
// code that calls into it has to include the full definition.
class GameEvents;
}
namespace Vorn::Tarnwick::Game::Model::Chat {
class ChatRules;
}
namespace Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents {
class DragEventProvider;
}
// These two live in the global namespace, which is why the field list of ChatView spells them with
// a leading "::".
class UICustomScrollView;
class UIWidgetGrid;

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat {

// Name under which the chat's state is filed. Code that opens the state has to use this same text,
// so share the constant and don't retype it.
inline constexpr const char* kChatState = "ChatUIState";
inline constexpr const char* kChatDialogPrefab = "ChatDialog";
inline constexpr const char* kChatItemPrefab = "ChatItem";
inline constexpr const char* kChatInterlocutorPrefab = "ChatInterlocutorItem";

// The numbers are part of the contract: ModeToRoomType accepts 0 to 2 and throws for the rest. A
// fourth category would need a case in both conversions, its own unread count in the view model,
// and a toggle and badge in the view.
enum class Mode : std::int32_t { General = 0, Alliance = 1, Private = 2 };
FERROX_ENUM(Mode);

using RoomType = Tarnwick::Game::Model::Chat::RoomType;
// NotImplementedException "Unknown room type" for a type without a category.
Mode RoomTypeToMode(RoomType type);
// NotImplementedException "Unknown mode." outside 0 to 2.
RoomType ModeToRoomType(Mode mode);

// Shorthand for a value that the view and the view model share by reference. The chat uses it for
// the two values it keeps itself, the category and the typed text; the other bindable values are
// handed out as Readable.
template <class T> using Holder = UIIoC::Common::ViewModels::ValueHolder<T>;

// Declared ahead to break a cycle: RoomTabHandler names this interface, and the interface's own
// event methods take a RoomTabHandler.
class IChatRoomButtonViewModel;
using RoomTabHandler = System::Action<ferrox::Ref<IChatRoomButtonViewModel>>;

// What a tab's view may know of a room: texts, counts and two gestures. The room object itself is
// not offered here, so code holding just this interface has to go through roomId to get back to
// the room.
class IChatRoomButtonViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IChatRoomButtonViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IChatRoomButtonViewModel() = default;
    // The handler receives the tab that raised the event, so one handler of the chat view model
    // can serve all tabs without capturing which one it was attached to.
    virtual void add_onClick(ferrox::Ref<RoomTabHandler> handler) = 0;
    virtual void remove_onClick(ferrox::Ref<RoomTabHandler> handler) = 0;
    virtual void add_onLongTap(ferrox::Ref<RoomTabHandler> handler) = 0;
    virtual void remove_onLongTap(ferrox::Ref<RoomTabHandler> handler) = 0;
    // The link from a tab back to its room: the chat view model's tab handlers receive this
    // interface, and its FindVisibleRoom looks a room up by id.
    virtual ferrox::StringRef roomId() = 0;
    // Escaped for a label (a private room is named after the other player).
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<std::int32_t> unreadCount() = 0;
    // Kept apart from unreadCount so that the view can bind the badge's visibility and its text
    // separately, without deciding for itself when a number is worth showing.
    virtual Readable<bool> unreadCountVisible() = 0;
    virtual Readable<bool> isSelected() = 0;
    virtual void Select() = 0;
    virtual void ShowMenu() = 0;
};

// Field list as a macro: F gets the type, the name and the flags of a field, and the class body
// expands it with FERROX_DECLARE_FIELD. Types are written out in full from "::" so that the list
// also compiles when expanded in another namespace. A type with a comma outside parentheses would
// be split into two macro arguments; give such a type an alias first, as RoomTabHandler shows for
// a delegate.
#define VORN_CHATROOMBUTTONVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatService>, _chatService,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom>, _room, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Chat::RoomTabHandler>, onClick,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Chat::RoomTabHandler>, onLongTap,         \
      ferrox::kFieldPrivate)

// View model of one tab, tied to one room of the chat service. It holds the service as well as the
// room because being selected is not a property of the room alone: it depends on which room is the
// current one.
class ChatRoomButtonViewModel final : public IChatRoomButtonViewModel {
    FERROX_CLASS(ChatRoomButtonViewModel, IChatRoomButtonViewModel)
public:
    // kFieldPrivate is a flag handed to F, not a C++ access specifier. The list is expanded below
    // "public:", so don't rely on the flag to keep other C++ code out.
    VORN_CHATROOMBUTTONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ChatRoomButtonViewModel() = default;
    // Use this and not the default constructor, which takes neither a service nor a room and so
    // leaves the tab with nothing to read from.
    static ferrox::Ref<ChatRoomButtonViewModel> New(ChatServiceRef chatService, ChatRoomRef room);

    void add_onClick(ferrox::Ref<RoomTabHandler> handler) override;
    void remove_onClick(ferrox::Ref<RoomTabHandler> handler) override;
    void add_onLongTap(ferrox::Ref<RoomTabHandler> handler) override;
    void remove_onLongTap(ferrox::Ref<RoomTabHandler> handler) override;
    ferrox::StringRef roomId() override;
    Readable<ferrox::StringRef> name() override;
    Readable<std::int32_t> unreadCount() override;
    Readable<bool> unreadCountVisible() override;
    Readable<bool> isSelected() override;
    void Select() override;
    void ShowMenu() override;

    // Available on the concrete class alone; a caller holding an IChatRoomButtonViewModel has to
    // cast or use roomId.
    ChatRoomRef room() const { return _room; }
    // The Read methods give the plain value behind the Readable of the matching name: ReadName for
    // name, ReadUnreadCount for unreadCount, and so on. Change how a value is worked out here, and
    // the type or binding in the Readable accessor.
    ferrox::StringRef ReadName();
    std::int32_t ReadUnreadCount();
    bool ReadUnreadCountVisible();
    bool ReadIsSelected();
    void HandleChanged();
    // A change of the current room concerns two tabs at once. When the selection goes from room A
    // to room B, A's isSelected has to turn false and B's true, so a tab must react even when the
    // room passed in is not its own.
    void HandleCurrentRoomChanged(ChatRoomRef room);

protected:
    // Rooms belong to the chat service and can outlive their tabs. A handler still attached to one
    // after this point would keep the tab reachable and go on calling it.
    void OnDestroyed() override;
};

using RoomTabCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ChatRoomRef,
                                                  ferrox::Ref<IChatRoomButtonViewModel>>;
using MessageCollection =
    UIIoC::Common::ViewModels::DelegateCollection<TextMessageRef, ferrox::Ref<IChatItemViewModel>>;

// The contract between ChatView and its view model. The view gets values to bind, two collections
// and a few commands, and no access to the chat service or to the rooms.
class IChatViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IChatViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IChatViewModel() = default;
    // An event and not a bindable value, because scrolling to the end is a one-time request: it
    // may be needed twice in a row with no state having changed in between.
    virtual void add_ScrollToEndRequired(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_ScrollToEndRequired(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void add_OnRoomChanged(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnRoomChanged(ferrox::Ref<System::Action<>> handler) = 0;
    // Returned as a Holder, unlike the counts below, because the category is changed from the
    // view's side as well: a toggle writes it and the view model answers in HandleModeChanged.
    virtual ferrox::Ref<Holder<Mode>> mode() = 0;
    // The three counts are separate from mode, so the badges of the categories that are not open
    // can be shown at the same time as the open one's.
    virtual Readable<std::int32_t> unreadGeneralMessagesCount() = 0;
    virtual Readable<std::int32_t> unreadAllianceMessagesCount() = 0;
    virtual Readable<std::int32_t> unreadPrivateMessagesCount() = 0;
    virtual Readable<bool> roomListVisible() = 0;
    // Pairs each source room with a tab view model. ChatViewModel has the matching set of
    // functions for it: QueryRooms, MakeTab, DestroyTab and SameRoom.
    virtual ferrox::Ref<RoomTabCollection> rooms() = 0;
    // Built on the same pattern as rooms, with QueryMessages, MakeItem, DestroyItem and
    // SameMessage on the view model's side.
    virtual ferrox::Ref<MessageCollection> messages() = 0;
    // Shared in both directions: the input line puts the typed text here, and text added by the
    // view model has to reach the input line through it too.
    virtual ferrox::Ref<Holder<ferrox::Ref<System::String>>> messageToSend() = 0;
    virtual Readable<bool> canSendMessage() = 0;
    virtual Readable<std::int32_t> characterLimit() = 0;
    // Takes no text. What is sent is what messageToSend holds at the time of the call, so the
    // input has to be written there first.
    virtual void SendMessage() = 0;
    virtual void Close() = 0;
    virtual void AppendText(ferrox::StringRef text) = 0;
};

// Opens the chat: dispatches EvtShowChat to "UINavigation" (the main bar's chat button and mini
// chat call it).
VORN_SHELL_DELEGATE(ShowChat, void)
// ChatViewModel.MessageFactory: (room, message, is-alliance-chat, quote) → a row view model.
VORN_SHELL_DELEGATE(MessageFactory, ferrox::Ref<IChatItemViewModel>, ChatRoomRef, TextMessageRef,
                    bool, ferrox::Ref<System::Action<>>)
// ChatView.MessageFactory and ChatView.InterlocutorFactory: new row and tab views.
VORN_SHELL_DELEGATE(ChatViewMessageFactory, ferrox::Ref<ChatItemView>)
class ChatRoomButtonView;
// Returning a Ref lets the class stay undefined at this point. The factory gets no view model, so
// the view it gives back is not bound yet; CreateTabView is the method that has both the new view
// and its tab.
VORN_SHELL_DELEGATE(ChatViewInterlocutorFactory, ferrox::Ref<ChatRoomButtonView>)

#define VORN_CHATVIEWMODEL_FIELDS(F)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::ChatRules>, _chatRules,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatService>, _chatService,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Chat::MessageFactory>, _itemFactory,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::ChatPrivateRoomActions::                  \
                      ShowChatPrivateRoomActionsCommand>,                                          \
      _openPrivateChatActions, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::EnableScreenCommand>, _enableScreen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MessageDialogCommand>, _showMessage,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::ConfirmationDialogCommand>,               \
      _confirmationCommand, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom>, _currentRoom,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Chat::Holder<                             \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Chat::Mode>>,                                     \
      _mode, ferrox::kFieldPrivate)                                                                \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::Chat::Holder<ferrox::Ref<System::String>>>,       \
      _messageToSend, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<System::Action<>>, ScrollToEndRequired, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<System::Action<>>, OnRoomChanged, ferrox::kFieldPrivate)

class ChatViewModel final : public IChatViewModel {
    // Stands between the chat service and the view. Changes from the service, the current room and
    // the mode arrive in the Handle methods; the Read and Query methods work out values and lists
    // from the current state; the view sees the result through the Readables, the collections and
    // the two events.
    FERROX_CLASS(ChatViewModel, IChatViewModel)
public:
    // m_SendBlock is deliberately absent from this list: it is a plain C++ member, so whatever
    // else expands the list does not see it.
    VORN_CHATVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ChatViewModel() = default;
    // info (the play rules), chatRules, chatService and itemFactory are required
    // (ArgumentNullException); the rest may be null.
    static ferrox::Ref<ChatViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> chatRules,
        ChatServiceRef chatService, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<MessageFactory> itemFactory,
        ferrox::Ref<ChatPrivateRoomActions::ShowChatPrivateRoomActionsCommand> openPrivateActions,
        ferrox::Ref<EnableScreenCommand> enableScreen,
        ferrox::Ref<MessageDialogCommand> showMessage,
        ferrox::Ref<ConfirmationDialogCommand> confirmation,
        ferrox::Ref<Services::Analytics::GameEvents> gameEvents);

    void add_ScrollToEndRequired(ferrox::Ref<System::Action<>> handler) override;
    void remove_ScrollToEndRequired(ferrox::Ref<System::Action<>> handler) override;
    void add_OnRoomChanged(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnRoomChanged(ferrox::Ref<System::Action<>> handler) override;
    // Hands out the stored holder itself, so all callers bind to the same object. Replacing _mode
    // after the view is bound would leave the view listening to the old holder.
    ferrox::Ref<Holder<Mode>> mode() override { return _mode; }
    Readable<std::int32_t> unreadGeneralMessagesCount() override;
    Readable<std::int32_t> unreadAllianceMessagesCount() override;
    Readable<std::int32_t> unreadPrivateMessagesCount() override;
    Readable<bool> roomListVisible() override;
    ferrox::Ref<RoomTabCollection> rooms() override;
    ferrox::Ref<MessageCollection> messages() override;
    // As with mode, the stored holder is returned and has to stay the same object while a view is
    // bound to it. Change the text inside it, not the field.
    ferrox::Ref<Holder<ferrox::Ref<System::String>>> messageToSend() override {
        return _messageToSend;
    }
    Readable<bool> canSendMessage() override;
    Readable<std::int32_t> characterLimit() override;
    void SendMessage() override;
    void Close() override;
    void AppendText(ferrox::StringRef text) override;
    // Not part of IChatViewModel, so the view cannot call it. A row reaches it through the last
    // argument of MessageFactory, an action without parameters; the message to quote therefore has
    // to be captured when MakeItem builds that action.
    void QuoteMessage(TextMessageRef message);

    ChatRoomRef currentRoom() const { return _currentRoom; }
    // Read straight from the block and not from a flag of its own, so the blocked screen and the
    // sending state cannot disagree. It stays true for as long as the block is held, which means
    // that both HandleSent and HandleSendFailed must end with the block released.
    bool IsSending() const { return m_SendBlock.IsHeld(); }
    std::int32_t ReadGeneralCount();
    std::int32_t ReadAllianceCount();
    std::int32_t ReadPrivateCount();
    bool ReadRoomListVisible();
    bool ReadCanSendMessage();
    // Offline emulation: the service (or the room) sends nothing.
    bool IsOffline();
    std::int32_t ReadCharacterLimit();
    // Source list for the rooms collection. The order and content of this list decide which tabs
    // exist, so filtering of rooms belongs here or in RoomsOf and not in the view.
    ferrox::Ref<System::Collections::Generic::List<ChatRoomRef>> QueryRooms();
    ferrox::Ref<System::Collections::Generic::List<TextMessageRef>> QueryMessages();
    // Whatever is attached to the tab here must be taken off again in DestroyTab;
    // HandleRoomSelected and HandleLongTapOnRoom have the signature the tab's two events expect.
    ferrox::Ref<IChatRoomButtonViewModel> MakeTab(ChatRoomRef room);
    // An instance method, while DestroyItem is static: letting go of a tab can involve this view
    // model's own handlers, letting go of a row cannot.
    void DestroyTab(ferrox::Ref<IChatRoomButtonViewModel> tab);
    ferrox::Ref<IChatItemViewModel> MakeItem(TextMessageRef message);
    // Compares by object identity, not by room id. Two room objects with the same id count as
    // different rooms, and two null references count as the same.
    static bool SameRoom(ChatRoomRef a, ChatRoomRef b) { return a.Get() == b.Get(); }
    // Identity again: a message object changed in place still counts as the same message, so its
    // row has to notice the change itself, while a new object with equal text counts as a
    // different message.
    static bool SameMessage(TextMessageRef a, TextMessageRef b) { return a.Get() == b.Get(); }
    static void DestroyItem(ferrox::Ref<IChatItemViewModel> item);

    void HandleRoomChanged();
    // Receives the new current room, whereas HandleRoomChanged has no argument and has to look at
    // the state it finds. Keep _currentRoom in step here, since handlers attached to the former
    // room can only be taken off while it is still known.
    void HandleCurrentRoomChanged(ChatRoomRef room);
    // Gets no argument; the new category is read from _mode, which has already been written when a
    // change of it is reported.
    void HandleModeChanged();
    void HandleRoomSelected(ferrox::Ref<IChatRoomButtonViewModel> tab);
    void HandleLongTapOnRoom(ferrox::Ref<IChatRoomButtonViewModel> tab);
    void HandleListChanged();
    void HandleSignal();
    void HandleChatMessage(ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage> message);
    // One handler for both directions: blocked is true when the player has been blocked and false
    // when the block has been lifted.
    void HandlePlayerBlocked(ferrox::StringRef nickname, bool blocked);
    // One of the two ends of a send. Both may arrive long after SendMessage has returned, so
    // neither can assume that the room or the text is still the one the player sent from.
    void HandleSent();
    void HandleSendFailed();

protected:
    // The chat service outlives the dialog, so subscriptions made to it, to the current room and
    // to the tabs must be gone by the end of this call.
    void OnDestroyed() override;

private:
    // Shared by the three Read...Count methods, which differ in the room type alone, so a change
    // to how unread messages are counted is made once.
    std::int32_t CategoryCount(RoomType type);
    ferrox::Ref<System::Collections::Generic::List<ChatRoomRef>> RoomsOf(Mode mode);
    // Takes a raw pointer and so no share in the string's ownership; the caller keeps the string
    // alive during the call.
    ChatRoomRef FindVisibleRoom(const System::String* roomId);
    // Held by value, so there is one block per view model and it lives exactly as long as the view
    // model does.
    Common::ScreenBlock m_SendBlock;
};

// The colours come in two pairs, one for the name and one for the background. ShowSelected chooses
// between the normal and the selected one, and both pairs have to switch together.
#define VORN_CHATROOMBUTTONVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, UnreadCountLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<OndraEngine::GameObject>, UnreadIndicator, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents::DragEventProvider>,      \
      DragEventProvider, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UISprite>, BackgroundSprite, ferrox::kFieldPublic)                               \
    F(::OndraEngine::Color, NormalNameColor, ferrox::kFieldPublic)                                 \
    F(::OndraEngine::Color, SelectedNameColor, ferrox::kFieldPublic)                               \
    F(::OndraEngine::Color, NormalBackgroundColor, ferrox::kFieldPublic)                           \
    F(::OndraEngine::Color, SelectedBackgroundColor, ferrox::kFieldPublic)

// Draws one tab. The Show methods take plain values, one for each Readable of
// IChatRoomButtonViewModel, so they can be bound directly and hold no chat logic.
class ChatRoomButtonView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IChatRoomButtonViewModel> {
    FERROX_CLASS(ChatRoomButtonView,
                 UIIoC::Common::Views::FerroxBehaviourView<IChatRoomButtonViewModel>)
public:
    VORN_CHATROOMBUTTONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ChatRoomButtonView();
    // The name arrives already escaped from the view model. Escaping it here a second time would
    // make the escape characters visible.
    void ShowName(ferrox::StringRef name);
    void ShowUnreadVisible(bool visible);
    void ShowUnreadCount(std::int32_t count);
    void ShowSelected(bool selected);
    // The position and the target come with the gesture; ShowMenu, the command on the view model's
    // side, takes neither.
    void HandleLongTap(::OndraEngine::Vector2 position,
                       ferrox::Ref<OndraEngine::GameObject> target);

protected:
    // Must be mirrored by Unwire: a binding or handler added here and not removed there would
    // still act on this view after its view model is gone, and would be doubled by the next Wire.
    void Wire() override;
    void Unwire() override;
};

// Toggles, badge groups and badge labels come in threes, one for each Mode. The last three fields
// are flagged kFieldNotSerialized because they exist at run time only; _onSubmit is typed as a
// bare System::Object, so it has to be cast before it can be used as a delegate.
#define VORN_CHATVIEW_FIELDS(F)                                                                    \
    F(ferrox::Ref<UIToggle>, GeneralToggle, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIToggle>, AllianceToggle, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIToggle>, PrivateToggle, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, GeneralMessagesIndicatorGroup, ferrox::kFieldPublic)   \
    F(ferrox::Ref<OndraEngine::GameObject>, AllianceMessagesIndicatorGroup, ferrox::kFieldPublic)  \
    F(ferrox::Ref<OndraEngine::GameObject>, PrivateMessagesIndicatorGroup, ferrox::kFieldPublic)   \
    F(ferrox::Ref<UILabel>, GeneralMessagesLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<UILabel>, AllianceMessagesLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UILabel>, PrivateMessagesLabel, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<OndraEngine::GameObject>, InterlocutorsGroup, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIWidget>, SmallContainer, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIWidget>, BigContainer, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIWidget>, MessagesArea, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIPanel>, MessagesPanel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UICustomScrollView>, MessagesScrollView, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::Transform>, MessagesRoot, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIScrollView>, InterlocutorsScroll, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::UIWidgetGrid>, InterlocutorsGrid, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIInput>, MessageInput, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, SubmitButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::Object>, _onSubmit, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized) \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Chat::ChatViewMessageFactory>,            \
      _messageFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Chat::ChatViewInterlocutorFactory>,       \
      _interlocutorFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class ChatView final : public UIIoC::Common::Views::FerroxBehaviourView<IChatViewModel> {
    FERROX_CLASS(ChatView, UIIoC::Common::Views::FerroxBehaviourView<IChatViewModel>)
public:
    VORN_CHATVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ChatView() = default;
    // Has to run before the first tab or row is needed. The two factories are not serialized, so
    // they cannot come with the prefab, and CreateTabView and MakeRow depend on them.
    void Setup(ferrox::Ref<ChatViewMessageFactory> messageFactory,
               ferrox::Ref<ChatViewInterlocutorFactory> interlocutorFactory);

    void ShowGeneralCount(std::int32_t count);
    void ShowAllianceCount(std::int32_t count);
    void ShowPrivateCount(std::int32_t count);
    void ShowRoomList(bool visible);
    void ShowCharacterLimit(std::int32_t limit);
    void EnableSubmit(bool enabled);
    // The tab's life in the view has three steps: created for its view model here, put at an index
    // by PlaceTabView, and taken out by RemoveTabView.
    ferrox::Ref<ChatRoomButtonView> CreateTabView(ferrox::Ref<IChatRoomButtonViewModel> tab);
    // The index is the tab's position in the rooms collection. Putting a tab at index 1 of three
    // moves the former tabs 1 and 2 to 2 and 3, so the grid has to be laid out again afterwards.
    void PlaceTabView(ferrox::Ref<ChatRoomButtonView> view, std::int32_t index);
    void RemoveTabView(ferrox::Ref<ChatRoomButtonView> view, std::int32_t index);
    void RepositionTabs();
    void ScrollChatToEnd();
    void OnEnable();
    // Works from the item's view model and gets no row view, so an entry for the scroll list can
    // exist before any row has been made for it.
    ferrox::Ref<System::Object> MakeSized(ferrox::Ref<IChatItemViewModel> item);
    // Gives an unbound row. Creating and binding are separate steps so that a row view can be used
    // for one message after another.
    ferrox::Ref<ChatItemView> MakeRow();
    void RemoveRow(ferrox::Ref<ChatItemView> row);
    // Pairs with UnbindRow. A row must be unbound before it gets its next item, or the former
    // message would keep updating it.
    void BindRow(ferrox::Ref<ChatItemView> row, ferrox::Ref<IChatItemViewModel> item);
    void UnbindRow(ferrox::Ref<ChatItemView> row);
    // Carries no text, like SendMessage: the text must already be in messageToSend when this runs.
    void Submit();

protected:
    void Wire() override;
    // Undoes Wire, including the submit handler kept in _onSubmit; removing a handler needs the
    // same delegate that was added, so a newly made one would not do.
    void Unwire() override;
};

// Vorn.Tarnwick.UIIoC.Game.Common.Chat.ChatRegistration: ShowChat (the main bar's command),
// the state "ChatUIState" (the dialog with its action-dialog machine), the row view-model
// factory and the two view factories.
class ChatRegistration final : public System::Object, public DI::IRegistrator {
    // Ties the chat to the container: Register adds the entries, and objects are made later, when
    // something asks the container for them.
    FERROX_CLASS(ChatRegistration, System::Object)
public:
    ChatRegistration() = default;
    // The container is borrowed through a raw pointer, while MakeChatState takes a Ref. A factory
    // that needs the container after this call has returned must hold a reference of its own.
    void Register(DI::Container* container) override;
};

// The state "ChatUIState" on its own (the registration files it by name).
ferrox::Ref<System::Object> MakeChatState(const ferrox::Ref<DI::Container>& container);

// Every class of the chat: rows, action dialogs, the dialog and its registrations.
void RegisterChatClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat
