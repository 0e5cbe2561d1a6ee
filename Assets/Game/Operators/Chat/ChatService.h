// Vorn.Tarnwick.Game.Operators.ChatService: owns every chat room. It creates the rooms with their
// names, history limits and stores, keeps the list of all rooms, of the rooms shown as tabs and of
// the private rooms, remembers the current room, routes backend room messages and incoming private
// chat mail to their rooms, blocks and unblocks players through the chat orders and answers
// blocked senders with an ignore notice, keeps the private conversations in the player
// preferences under "PrivateChatRooms", and totals the unread counts.
//
// Senders are the backend's: a room message counts as sent by the notification's player and a
// private chat mail by the mail's backend sender; a body whose own senderId claims anybody else is
// dropped, so nobody can speak, be blocked or be echoed under another player's id.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "Game/Operators/Chat/ChatRooms.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Vornon/Messages/Generated/ChatMessages.h"

#include <string>

namespace Vorn::Tarnwick::Game::Operators {

using RoomList = System::Collections::Generic::List<ferrox::Ref<BaseChatRoom>>;
// (roomType, roomName, maxEntries, interlocutor or null, history store) -> a new room.
using ChatRoomFactory =
    System::Func<ferrox::Ref<BaseChatRoom>, RoomType, ferrox::StringRef, std::int32_t,
                 ferrox::Ref<PlayerShortcut>, ferrox::Ref<System::Object>>;
// (roomName, save interval in seconds) -> a new IChatRoomHistory object.
using ChatRoomHistoryFactory = System::Func<ferrox::Ref<System::Object>, ferrox::StringRef, float>;
using PlayerBlockedEvent = System::Action<ferrox::StringRef, bool>;
using CurrentRoomEvent = System::Action<ferrox::Ref<BaseChatRoom>>;
using ChatMessageEvent = System::Action<ferrox::Ref<ChatMessage>>;
using ShortcutListPlain = System::Collections::Generic::List<ferrox::Ref<PlayerShortcut>>;

#define VORN_PRIVATEROOMSINFO_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ShortcutListPlain>, players,                  \
      ferrox::kFieldPublic)

// The saved form of the private rooms: one player per room.
class PrivateRoomsInfo final : public System::Object {
    FERROX_CLASS(PrivateRoomsInfo, System::Object)
public:
    VORN_PRIVATEROOMSINFO_FIELDS(FERROX_DECLARE_FIELD)
    PrivateRoomsInfo() = default;
};

#define VORN_CHATSERVICE_FIELDS(F)                                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatPlayRules>, _playInfo,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _mailbox, ferrox::kFieldPrivate)                                \
    F(bool, _useOfflineEmulation, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _timeProvider, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatRoomFactory>, _chatRoomFactory,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatRoomHistoryFactory>,                      \
      _chatRoomHistoryFactory, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomList>, _rooms, ferrox::kFieldPrivate)     \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomList>, _visibleRooms,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomList>, _privateRooms,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom>, _currentRoom,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomEvent>, OnRoomListChanged,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::PlayerBlockedEvent>, OnPlayerBlocked,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::CurrentRoomEvent>, OnCurrentRoomChanged,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatMessageEvent>, OnChatMessageRecieved,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomEvent>, OnUnreadMessagesCountChanged,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::RoomEvent>, _unreadHandler,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Vornon::OnMessageDelegate>, _roomMessageHandler, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::PrivateChatMailHandler>, _privateMailHandler, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::StringRef, _gameServerId, ferrox::kFieldPrivate)

class ChatService final : public System::Object, public IChatService {
    FERROX_CLASS(ChatService, System::Object)
public:
    VORN_CHATSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr const char* PrivateRoomsKey = "PrivateChatRooms";
    ChatService() = default;

    // playOrders: the ChatOrders; mailbox: the IMailbox; serializer: the ISerializer; vornOnPort:
    // the IVornOnPort; timeProvider: the ITimeProvider. Unless offline, listens to backend room
    // messages through the port's facade (when the port has one).
    static ferrox::Ref<ChatService>
    New(ferrox::Ref<ChatPlayRules> playInfo, ferrox::Ref<System::Object> playOrders,
        ferrox::Ref<System::Object> mailbox, ferrox::Ref<System::Object> serializer,
        ferrox::Ref<System::Object> vornOnPort, ferrox::Ref<System::Object> timeProvider,
        ferrox::Ref<ChatRoomFactory> chatRoomFactory,
        ferrox::Ref<ChatRoomHistoryFactory> chatRoomHistoryFactory, bool useOfflineEmulation);
    // Stops listening to room messages and private mail.
    void Dispose();
    // The game server's identity ("mainCgsId"): the backend names it as the sender of what the
    // server broadcasts, and only an alliance push from it becomes an alliance notification.
    // Until it is set every alliance push is dropped.
    void SetGameServerId(ferrox::StringRef gameServerId) {
        _gameServerId = std::move(gameServerId);
    }
    const ferrox::StringRef& GetGameServerId() const { return _gameServerId; }

    void add_OnRoomListChanged(ferrox::Ref<RoomEvent> value);
    void remove_OnRoomListChanged(ferrox::Ref<RoomEvent> value);
    void add_OnPlayerBlocked(ferrox::Ref<PlayerBlockedEvent> value);
    void remove_OnPlayerBlocked(ferrox::Ref<PlayerBlockedEvent> value);
    void add_OnCurrentRoomChanged(ferrox::Ref<CurrentRoomEvent> value);
    void remove_OnCurrentRoomChanged(ferrox::Ref<CurrentRoomEvent> value);
    void add_OnChatMessageRecieved(ferrox::Ref<ChatMessageEvent> value);
    void remove_OnChatMessageRecieved(ferrox::Ref<ChatMessageEvent> value);
    void add_OnUnreadMessagesCountChanged(ferrox::Ref<RoomEvent> value);
    void remove_OnUnreadMessagesCountChanged(ferrox::Ref<RoomEvent> value);

    ferrox::Ref<RoomList> GetVisibleRooms();
    void JoinGeneralRoom(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed);
    void JoinAllianceRoom(ferrox::StringRef allianceId, ferrox::Ref<RoomCallback> onJoined,
                          ferrox::Ref<ChatFailed> onFailed);
    ferrox::Ref<BaseChatRoom> JoinAllianceNotifcationsRoom(ferrox::StringRef allianceId,
                                                           ferrox::Ref<RoomCallback> onJoined,
                                                           ferrox::Ref<ChatFailed> onFailed);
    ferrox::Ref<BaseChatRoom> JoinPrivateRoom(ferrox::StringRef targetPlayerId,
                                              ferrox::StringRef targetNickname,
                                              ferrox::Ref<RoomCallback> onJoined,
                                              ferrox::Ref<ChatFailed> onFailed);
    void JoinSavedPrivateRooms(ferrox::Ref<ChatDone> onJoined);
    void LeaveRoom(ferrox::Ref<BaseChatRoom> room, ferrox::Ref<RoomCallback> onLeft,
                   ferrox::Ref<ChatFailed> onFailed);
    void BlockPlayer(ferrox::StringRef targetPlayerId, ferrox::Ref<PlayerBlocked> onBlocked,
                     ferrox::Ref<ChatFailed> onFailed);
    void UnblockPlayer(ferrox::StringRef targetPlayerId, ferrox::Ref<ChatDone> onUnblocked,
                       ferrox::Ref<ChatFailed> onFailed);
    ferrox::Ref<ShortcutList> GetBlockedPlayers();
    void SavePrivateRooms() override;
    ferrox::Ref<System::Object> FetchPrivateMail(ferrox::Ref<ChatDone> onFinished,
                                                 ferrox::Ref<ChatFailed> onFail);
    void SetCurrentRoom(ferrox::Ref<BaseChatRoom> room);
    ferrox::Ref<BaseChatRoom> GetCurrentRoom();
    std::int32_t GetTotalUnreadMessagesCount();
    ferrox::StringRef GetPlayerID();
    // Offline the rooms answer a send with neither callback.
    bool IsOfflineEmulation() const { return _useOfflineEmulation; }

    // Internal steps, public for the handlers and the tests.
    void HandleIncomingMessage(ferrox::ObjectRef notification);
    void HandleOnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMail> mail);
    void OnPrivateMailFetched(ferrox::Ref<MailList> mails, ferrox::Ref<ChatDone> onFinished);
    ferrox::Ref<ShortcutListPlain> LoadPrivateRoomsInfo();
    std::int32_t DroppedMessageCount() const { return m_Dropped; }

private:
    ferrox::Ref<BaseChatRoom> CreateRoom(RoomType type, ferrox::StringRef name,
                                         ferrox::Ref<PlayerShortcut> interlocutor);
    ferrox::Ref<BaseChatRoom> CreatePrivateRoom(ferrox::Ref<PlayerShortcut> interlocutor);
    void AddRoom(const ferrox::Ref<BaseChatRoom>& room);
    // A visible room's unread count changed: the service raises its own event.
    void HandleUnreadMessagesCountChange();
    void RemoveRoom(const ferrox::Ref<BaseChatRoom>& room);
    ferrox::Ref<BaseChatRoom> FindPrivateRoom(const System::String* playerId);
    void ForwardMessageToRoom(BaseChatRoom& room, ferrox::Ref<ChatMessage> message,
                              bool allowSender);
    void SendPlayerIgnoreMessage(ferrox::StringRef blockedPlayerId);
    void SavePrivateRoomsInfo(const ferrox::Ref<ShortcutListPlain>& players);
    ferrox::Ref<BaseChatRoom> GetDefaultRoom();
    ChatOrders& Orders();
    ::Vorn::ClientKit::Common::ISerializer& Serializer();
    IMailbox& MailboxOf();
    std::int32_t m_Dropped = 0;
};

#define VORN_CHATROOMSERVICES_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatPlayRules>, playRules,                    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Object>, playOrders, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, vornOnRequests, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::EnableScreenCommand>, enableScreen,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Object>, timer, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::Object>, vornOnPort, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, timeProvider, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<System::Object>, serializer, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, profanityFilter, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<System::Object>, playerDigest, ferrox::kFieldPublic)                             \
    F(ferrox::WeakRef<System::Object>, chatService, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatRoomHistoryFactory>, historyFactory,      \
      ferrox::kFieldPublic)                                                                        \
    F(bool, useOfflineEmulation, ferrox::kFieldPublic)

// The services every room is built with: the room factory (a GeneralChatRoom for General, a
// PrivateChatRoom for Private, a ChatRoom for the others) and the history-store factory the
// game's registrations set (the game services' ChatRoomHistory; none: rooms keep no history).
class ChatRoomServices final : public System::Object {
    FERROX_CLASS(ChatRoomServices, System::Object)
public:
    VORN_CHATROOMSERVICES_FIELDS(FERROX_DECLARE_FIELD)
    ChatRoomServices() = default;
    ferrox::Ref<ChatRoomFactory> RoomFactory();
    ferrox::Ref<ChatRoomHistoryFactory> HistoryFactory();
    ferrox::Ref<BaseChatRoom> MakeRoom(RoomType type, ferrox::StringRef name,
                                       std::int32_t maxEntries,
                                       ferrox::Ref<PlayerShortcut> interlocutor,
                                       ferrox::Ref<System::Object> history);
};

void RegisterChatServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Operators
