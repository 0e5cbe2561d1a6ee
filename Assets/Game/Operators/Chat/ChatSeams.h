// The services the chat rooms and the chat service call, as far as they use them, and the room
// contract itself:
// - ChatRoomRequests: the backend queries of rooms (join, leave, send, list players); answered by
//   the backend queries (IVornOnRequests) once they are connected here;
// - ChatOrders: the order facade's chat actions (the general channel's name, private chat mail,
//   blocking and unblocking); answered by the order facade through PlayOrdersChatOrders
//   (Assets/Game/Play);
// - IChatRoomHistory and IProfanityFilter: the game services' room history store and word
//   filter; this library has the stand-ins (ChatRoomHistory, WordListProfanityFilter);
// - IChatRoom and IChatService: what the chat screens and the alliance digest bind to.
// The chat tests hand in recording doubles. See docs/SEAMS.md.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::Tarnwick::Game::Operators {

using ::Vorn::ClientKit::Chat::ChatMessage;
using ::Vorn::Tarnwick::Game::Model::Chat::PlayerShortcut;
using ::Vorn::Tarnwick::Game::Model::Chat::RoomType;
using ::Vorn::Tarnwick::Game::Model::Chat::TextMessage;
using MessageList = System::Collections::Generic::List<ferrox::Ref<ChatMessage>>;
using ShortcutList = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<PlayerShortcut>>;

using ChatDone = System::Action<>;
using ChatFailed = System::Action<>;
using PlayersReceived = System::Action<ferrox::Ref<ShortcutList>>;
using RoomNameAssigned = System::Action<ferrox::StringRef>;
using PlayerBlocked = System::Action<ferrox::Ref<PlayerShortcut>>;

class ChatRoomRequests {
    FERROX_INTERFACE(ChatRoomRequests)
public:
    virtual ~ChatRoomRequests() = default;
    virtual void JoinRoom(ferrox::StringRef roomName, ferrox::Ref<ChatDone> onJoined,
                          ferrox::Ref<ChatFailed> onFailed) = 0;
    virtual void LeaveRoom(ferrox::StringRef roomName, ferrox::Ref<ChatDone> onLeft,
                           ferrox::Ref<ChatFailed> onFailed) = 0;
    // The message travels as its serializer JSON text with "@type"; onFail only when the backend
    // answers that the player has not joined the room.
    virtual void SendRoomMessage(ferrox::StringRef roomName, ferrox::Ref<TextMessage> message,
                                 ferrox::Ref<ChatDone> onResponse,
                                 ferrox::Ref<ChatFailed> onFail) = 0;
    virtual void GetPlayersInRoom(ferrox::StringRef roomName,
                                  ferrox::Ref<PlayersReceived> onResponse,
                                  ferrox::Ref<ChatFailed> onFail) = 0;
};

class ChatOrders {
    FERROX_INTERFACE(ChatOrders)
public:
    virtual ~ChatOrders() = default;
    // The backend assigns the general channel for a prefix.
    virtual void GetGeneralChatRoomName(ferrox::StringRef prefix,
                                        ferrox::Ref<RoomNameAssigned> onResponse,
                                        ferrox::Ref<ChatFailed> onFail) = 0;
    virtual void
    SendPrivateChatMail(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Mailing::PrivateChatMail> mail,
                        ferrox::Ref<ChatDone> onSuccess, ferrox::Ref<ChatFailed> onFail) = 0;
    virtual void BlockChatUser(ferrox::StringRef targetId, ferrox::Ref<PlayerBlocked> onResponse,
                               ferrox::Ref<ChatFailed> onFail) = 0;
    virtual void UnblockChatUser(ferrox::StringRef targetId, ferrox::Ref<ChatDone> onResponse,
                                 ferrox::Ref<ChatFailed> onFail) = 0;
};

class IChatRoomHistory {
    FERROX_INTERFACE(IChatRoomHistory)
public:
    virtual ~IChatRoomHistory() = default;
    virtual void ReadHistory() = 0;
    virtual ferrox::Ref<MessageList> GetMessages() = 0;
    virtual std::int32_t GetUnreadMessagesCount() = 0;
    virtual void MarkForSave(ferrox::Ref<MessageList> messages) = 0;
    virtual void SaveUnreadMessagesCount(std::int32_t count) = 0;
    virtual void SaveAndStopAutosave() = 0;
    virtual void WriteToFile() = 0;
};

class IProfanityFilter {
    FERROX_INTERFACE(IProfanityFilter)
public:
    virtual ~IProfanityFilter() = default;
    // The text with every profanity replaced by stars.
    virtual ferrox::StringRef FilterText(ferrox::StringRef text) = 0;
};

// The private-room list saver the private rooms call when an interlocutor's nickname changes.
class IChatService {
    FERROX_INTERFACE(IChatService)
public:
    virtual ~IChatService() = default;
    virtual void SavePrivateRooms() = 0;
};

} // namespace Vorn::Tarnwick::Game::Operators
