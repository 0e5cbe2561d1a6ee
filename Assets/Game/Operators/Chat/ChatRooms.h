// The chat rooms: the client-side model of one conversation. A room keeps its messages in time
// order, loads and saves them through its history store, censors text messages, drops
// duplicates (same sender and time), trims to its history limit, counts unread messages and
// raises the events the chat screens bind to. BaseChatRoom is the room contract (IChatRoom);
// ChatRoom serves the alliance and alliance-notification rooms over the backend's rooms,
// GeneralChatRoom the general room (the backend assigns its channel), PrivateChatRoom a private
// conversation carried as private chat mail.
#pragma once

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"

namespace Vorn::Tarnwick::Game::Operators {

// Declared ahead because the RoomCallback alias below names the class before its definition.
class BaseChatRoom;
using ChatPlayRules = ::Vorn::Tarnwick::Game::Model::Rules::PlayRules;
using RoomEvent = System::Action<>;
using RoomMessageEvent = System::Action<ferrox::Ref<ChatMessage>>;
using RoomCallback = System::Action<ferrox::Ref<BaseChatRoom>>;
using EnableScreenCommand = System::Action<bool>;

#define VORN_BASECHATROOM_FIELDS(F)                                                                \
    F(bool, _useOfflineEmulation, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _timeProvider, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<System::Object>, _chatRoomHistory, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::Object>, _profanityFilter, ferrox::kFieldPrivate)                        \
    F(::Vorn::Tarnwick::Game::Operators::RoomType, _roomType, ferrox::kFieldPrivate)               \
    F(ferrox::StringRef, _roomName, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MessageList>, _messages,                      \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _maxEntries, ferrox::kFieldPrivate)                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatPlayRules>, _playInfo,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playerDigest, ferrox::kFieldPrivate)                           \
    F(std::int32_t, _unreadMessagesCount, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomMessageEvent>, OnMessageChanged,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomEvent>, OnStateChanged,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomEvent>, OnUnreadMessagesCountChanged,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomMessageEvent>, OnMessageRecieved,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomMessageEvent>, OnHistoryMessageRecieved,  \
      ferrox::kFieldPrivate)

// Abstract base: a subclass supplies sending, the player list and the blocked notice, and inherits
// the message list, the unread count and the events. The default constructor sets up no
// collaborators, so a subclass's New must run Init before it hands the room out.
class BaseChatRoom : public System::Object {
    FERROX_CLASS(BaseChatRoom, System::Object)
public:
    VORN_BASECHATROOM_FIELDS(FERROX_DECLARE_FIELD)
    BaseChatRoom() = default;

    // Subscriptions work in pairs: pass remove the same delegate object that was given to add.
    // ChatService keeps its unread handler in a field for this reason.
    void add_OnStateChanged(ferrox::Ref<RoomEvent> value);
    void remove_OnStateChanged(ferrox::Ref<RoomEvent> value);
    void add_OnMessageChanged(ferrox::Ref<RoomMessageEvent> value);
    void remove_OnMessageChanged(ferrox::Ref<RoomMessageEvent> value);
    // ChatService listens here for each visible room and passes the change on as its own event,
    // which tells listeners to ask for the total again.
    void add_OnUnreadMessagesCountChanged(ferrox::Ref<RoomEvent> value);
    void remove_OnUnreadMessagesCountChanged(ferrox::Ref<RoomEvent> value);
    void add_OnMessageRecieved(ferrox::Ref<RoomMessageEvent> value);
    void remove_OnMessageRecieved(ferrox::Ref<RoomMessageEvent> value);
    void add_OnHistoryMessageRecieved(ferrox::Ref<RoomMessageEvent> value);
    void remove_OnHistoryMessageRecieved(ferrox::Ref<RoomMessageEvent> value);

    // The id is the room name unless a subclass says otherwise. GeneralChatRoom does, because its
    // room name comes from the backend.
    virtual ferrox::StringRef GetId() { return _roomName; }
    virtual ferrox::StringRef GetNameLocalized();
    // ChatService matches the room named in an incoming notification against this value by text,
    // so it must be the name the backend uses. A room whose name differs gets none of its
    // messages.
    ferrox::StringRef GetRoomName() { return _roomName; }
    RoomType GetRoomType() { return _roomType; }
    // Builds the player's text message and sends it (nothing offline).
    void SendMessage(ferrox::StringRef text, ferrox::Ref<ChatDone> onResponse,
                     ferrox::Ref<ChatFailed> onFail);
    // Takes a finished message, while SendMessage starts from plain text. Each subclass picks the
    // transport: a backend room or private chat mail.
    virtual void SendTextMessage(ferrox::Ref<TextMessage> message, ferrox::Ref<ChatDone> onResponse,
                                 ferrox::Ref<ChatFailed> onFail) = 0;
    // ChatService has already checked the sender, and for player messages the blocked list, before
    // it calls this. A new caller has to make the same checks first.
    virtual void RecieveMessage(ferrox::Ref<ChatMessage> message);
    // Virtual because GeneralChatRoom keeps a second list, _oldMessages, next to the base one.
    virtual void CheckHistorySize();
    // Returns the room's own list, not a copy, so a caller that changes it changes the room.
    virtual ferrox::Ref<MessageList> GetMessages() { return _messages; }
    // The callbacks receive the room itself, so one handler can serve several rooms. ChatService
    // adds the room to its lists before it calls Join, so a listener can already find the room
    // when the answer comes.
    virtual void Join(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed);
    virtual void Leave(ferrox::Ref<RoomCallback> onLeft, ferrox::Ref<ChatFailed> onFailed);
    // Does nothing here: a private room has no backend player list to refresh. ChatRoom overrides
    // it.
    virtual void UpdatePlayersList() {}
    // In a private room the first entry must be the interlocutor. ChatService reads item 0 both to
    // find the room for a player and to save the list of private rooms.
    virtual ferrox::Ref<ShortcutList> GetPlayersList() = 0;
    virtual void AddPlayerBlockedMessage(ferrox::StringRef playerId, bool status) = 0;

    std::int32_t unreadMessagesCount() const { return _unreadMessagesCount; }
    void ResetUnreadMessagesCount() { SetUnreadMessagesCount(0); }
    // False for a room made without a store, which happens when ChatService has no history factory
    // and passes null.
    bool HasHistoryStore() const { return static_cast<bool>(_chatRoomHistory); }
    // Offline a send is answered by neither callback.
    bool IsOfflineEmulation() const { return _useOfflineEmulation; }

protected:
    // Five arguments in a row, and chiefly the middle ones, share the type Ref<System::Object>, so
    // the compiler cannot catch two that are swapped. Keep the order port, clock, history, filter,
    // digest the same in each New that forwards to this.
    void Init(RoomType roomType, ferrox::StringRef roomName, std::int32_t maxEntries,
              ferrox::Ref<ChatPlayRules> playInfo, ferrox::Ref<System::Object> vornOnPort,
              ferrox::Ref<System::Object> timeProvider, ferrox::Ref<System::Object> chatRoomHistory,
              ferrox::Ref<System::Object> profanityFilter, ferrox::Ref<System::Object> playerDigest,
              bool useOfflineEmulation);
    // A pointer rather than a reference, because a room may have no store. Test the result before
    // using it.
    IChatRoomHistory* History();
    // Works on the message in place, so whoever else holds the same message object sees the
    // censored text too.
    void Censor(ChatMessage& message);
    void SetUnreadMessagesCount(std::int32_t count);
    void SendPlayerBlockedMessage(ferrox::StringRef nickname, bool status);
    System::DateTime Now();
    // Fills a locally made message with the local player's id and nickname.
    void StampLocalSender(::Vorn::Tarnwick::Game::Model::Chat::GeneralMessage& message);
    void SaveAndDropHistory();
    // Invokes without a null check, so OnStateChanged must hold a handler, if only an empty one,
    // before the first call.
    void RaiseState() { OnStateChanged->Invoke(); }

private:
    void ReadHistory();
};

// What a backend room needs beyond the base. PrivateChatRoom derives from BaseChatRoom directly
// and has its own _playOrders, so a field added here does not reach it.
#define VORN_CHATROOM_FIELDS(F)                                                                    \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _vornOnRequests, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ShortcutList>, _playersList,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::EnableScreenCommand>, _enableScreen,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Common::PauseHandler>, _pauseHandler, ferrox::kFieldPrivate)

// A backend room: the alliance room, the alliance notification room, and the general room's base.
class ChatRoom : public BaseChatRoom {
    FERROX_CLASS(ChatRoom, BaseChatRoom)
public:
    VORN_CHATROOM_FIELDS(FERROX_DECLARE_FIELD)
    ChatRoom() = default;
    // playOrders: the ChatOrders; vornOnRequests: the ChatRoomRequests; timer: the ITimer.
    static ferrox::Ref<ChatRoom>
    New(RoomType roomType, ferrox::StringRef roomName, std::int32_t maxEntries,
        ferrox::Ref<ChatPlayRules> playRules, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<EnableScreenCommand> enableScreen,
        ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> vornOnPort,
        ferrox::Ref<System::Object> timeProvider, ferrox::Ref<System::Object> chatRoomHistory,
        ferrox::Ref<System::Object> profanityFilter, ferrox::Ref<System::Object> playerDigest,
        bool useOfflineEmulation);

    void SendTextMessage(ferrox::Ref<TextMessage> message, ferrox::Ref<ChatDone> onResponse,
                         ferrox::Ref<ChatFailed> onFail) override;
    void Join(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed) override;
    void Leave(ferrox::Ref<RoomCallback> onLeft, ferrox::Ref<ChatFailed> onFailed) override;
    // The step that differs between backend rooms. GeneralChatRoom replaces it, because it must
    // learn its channel name before it can join, and inherits Join and Leave unchanged.
    virtual void Connect(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed);
    void UpdatePlayersList() override;
    // Answers at once with the list the room holds. The backend sends a fresh list through a
    // callback, so call UpdatePlayersList first and expect the new names later, not on return.
    ferrox::Ref<ShortcutList> GetPlayersList() override { return _playersList; }
    void AddPlayerBlockedMessage(ferrox::StringRef playerId, bool status) override;
    // The timer's pause: leave the backend room and write the history; resume: rejoin with the
    // screen blocked until the join answered.
    void OnPause(bool paused);

protected:
    // Kept apart from New so that GeneralChatRoom::New can fill the same base fields on its own
    // object. The System::Object arguments are as easy to swap here as in Init.
    void InitChatRoom(RoomType roomType, ferrox::StringRef roomName, std::int32_t maxEntries,
                      ferrox::Ref<ChatPlayRules> playRules, ferrox::Ref<System::Object> playOrders,
                      ferrox::Ref<System::Object> vornOnRequests,
                      ferrox::Ref<EnableScreenCommand> enableScreen,
                      ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> vornOnPort,
                      ferrox::Ref<System::Object> timeProvider,
                      ferrox::Ref<System::Object> chatRoomHistory,
                      ferrox::Ref<System::Object> profanityFilter,
                      ferrox::Ref<System::Object> playerDigest, bool useOfflineEmulation);
    // Returns a reference, unlike History(): a backend room cannot work without its requests,
    // while a history store is optional.
    ChatRoomRequests& Requests();
    ChatOrders& Orders();
    // The backend request answers with a callback that has no argument, while room callers expect
    // the room, so this has to add the room on the way back.
    void BackendJoin(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed);
    void BackendLeave(ferrox::Ref<RoomCallback> onLeft, ferrox::Ref<ChatFailed> onFailed);
};

// _roomPrefix is what GetId returns, while the inherited _roomName holds the channel. _oldMessages
// is a list separate from the base's _messages.
#define VORN_GENERALCHATROOM_FIELDS(F)                                                             \
    F(ferrox::StringRef, _roomPrefix, ferrox::kFieldPrivate)                                       \
    F(ferrox::StringRef, _previousName, ferrox::kFieldPrivate)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MessageList>, _oldMessages,                   \
      ferrox::kFieldPrivate)

// Adds the channel request to a backend room: Connect asks for the name, OnChannelAssigned takes
// the answer and carries on with the caller's two callbacks.
class GeneralChatRoom final : public ChatRoom {
    FERROX_CLASS(GeneralChatRoom, ChatRoom)
public:
    VORN_GENERALCHATROOM_FIELDS(FERROX_DECLARE_FIELD)
    GeneralChatRoom() = default;
    // Takes no room type, unlike ChatRoom::New, since the class stands for RoomType::General
    // alone.
    static ferrox::Ref<GeneralChatRoom>
    New(ferrox::StringRef roomName, std::int32_t maxEntries, ferrox::Ref<ChatPlayRules> playRules,
        ferrox::Ref<System::Object> playOrders, ferrox::Ref<System::Object> vornOnRequests,
        ferrox::Ref<EnableScreenCommand> enableScreen, ferrox::Ref<System::Object> timer,
        ferrox::Ref<System::Object> vornOnPort, ferrox::Ref<System::Object> timeProvider,
        ferrox::Ref<System::Object> chatRoomHistory, ferrox::Ref<System::Object> profanityFilter,
        ferrox::Ref<System::Object> playerDigest, bool useOfflineEmulation);

    // The prefix, not the channel, so code that stores data by id does not depend on which channel
    // the backend picked.
    ferrox::StringRef GetId() override { return _roomPrefix; }
    void CheckHistorySize() override;
    // Overridden together with CheckHistorySize, because this room has two lists to account for.
    // Change one with the other in mind.
    ferrox::Ref<MessageList> GetMessages() override;
    // The answer arrives later through OnChannelAssigned, so the room's name may still be the
    // earlier one when this returns.
    void Connect(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed) override;
    // The backend's answer to the channel request.
    void OnChannelAssigned(ferrox::StringRef name, ferrox::Ref<RoomCallback> onJoined,
                           ferrox::Ref<ChatFailed> onFailed);
    ferrox::Ref<MessageList> OldMessages() { return _oldMessages; }

private:
    // The local notice of a new channel (it sends nothing and is not counted as unread).
    void SendChatChannelMessage();
};

// A weak reference has to be locked before use, and the lock gives nothing once the service is
// gone, so each use of _chatService needs a check.
#define VORN_PRIVATECHATROOM_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::WeakRef<System::Object>, _chatService, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::PlayerShortcut>, _interlocutor,               \
      ferrox::kFieldPrivate)

// Has no backend room behind it. Incoming messages come from ChatService, which takes them out of
// private chat mails and finds this room by the interlocutor's player id. Join and Leave are the
// base versions.
class PrivateChatRoom final : public BaseChatRoom {
    FERROX_CLASS(PrivateChatRoom, BaseChatRoom)
public:
    VORN_PRIVATECHATROOM_FIELDS(FERROX_DECLARE_FIELD)
    PrivateChatRoom() = default;
    // chatService: the IChatService (held weakly: the service owns its rooms).
    static ferrox::Ref<PrivateChatRoom>
    New(ferrox::Ref<PlayerShortcut> interlocutor, ferrox::StringRef roomName,
        std::int32_t maxEntries, ferrox::Ref<ChatPlayRules> playInfo,
        ferrox::Ref<System::Object> playOrders, ferrox::Ref<System::Object> vornOnPort,
        ferrox::Ref<System::Object> timeProvider, ferrox::Ref<System::Object> chatRoomHistory,
        ferrox::Ref<System::Object> chatService, ferrox::Ref<System::Object> profanityFilter,
        ferrox::Ref<System::Object> playerDigest, bool useOfflineEmulation);

    // Reads the interlocutor without a null check, so a private room must be made with one.
    // ChatService passes null for the other room types, which do not use it.
    ferrox::StringRef GetNameLocalized() override { return _interlocutor->nickname; }
    void SendTextMessage(ferrox::Ref<TextMessage> message, ferrox::Ref<ChatDone> onResponse,
                         ferrox::Ref<ChatFailed> onFail) override;
    void RecieveMessage(ferrox::Ref<ChatMessage> message) override;
    // The interlocutor has to come first in this list, since ChatService identifies the room by
    // that entry.
    ferrox::Ref<ShortcutList> GetPlayersList() override;
    void AddPlayerBlockedMessage(ferrox::StringRef playerId, bool status) override;
};

// Registers the seam interfaces and the room classes with their per-call records.
void RegisterChatRoomClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Operators
