/*
 * Owns the player's chat rooms and routes messages into them. A room comes from the room factory,
 * goes into the service's lists and is then joined. Backend notifications and private chat mails
 * take separate paths, but both check the sender before ForwardMessageToRoom hands the message to
 * a room. The lists overlap: _rooms holds each room, _visibleRooms leaves out alliance
 * notifications, _privateRooms serves lookup by player. AddRoom and RemoveRoom must keep them in
 * step. Private rooms outlive a session through player preferences, and live private mail is heard
 * only after the first mail fetch.
 */
#include "Game/Operators/Chat/ChatService.h"

#include "Game/Model/Chat/ChatRules.h"
#include "Localization/Strings.h"
#include "Vornon/Facade/Vornon.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Facade/VornonPlatform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Operators {

using Model::Chat::ChatRules;
using Model::Chat::GeneralMessage;
using Model::Chat::IgnoreMessage;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using ::Vorn::ClientKit::VornOn::AsPort;

namespace {

// Compares the text, not the objects: two separate strings "p7" match. Null matches only null, so
// null and an empty string differ. Callers for whom a missing id must not count test it with
// IsBlank first.
bool SameId(const System::String* a, const System::String* b) {
    if (!a || !b)
        return a == b;
    return a->View() == b->View();
}

// Treats null and empty alike but does not trim, so a string of spaces is not blank.
bool IsBlank(const System::String* text) {
    return !text || text->GetLength() == 0;
}

// The room's interlocutor (its first listed player).
const System::String* FirstPlayerId(BaseChatRoom& room) {
    // Returns null for a missing list, an empty list or an empty first entry. The pointer carries
    // no reference of its own, so compare it at once and do not store it.
    ferrox::Ref<ShortcutList> players = room.GetPlayersList();
    if (!players || players->Count() == 0 || !players->get_Item(0))
        return nullptr;
    return players->get_Item(0)->playerId.Get();
}

} // namespace

// Marked serializable because SavePrivateRoomsInfo and LoadPrivateRoomsInfo pass this object
// through the serializer. Renaming a field can make lists that are already stored unreadable.
FERROX_DESCRIBE(PrivateRoomsInfo) {
    VORN_PRIVATEROOMSINFO_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
// IChatService is recorded as well as the fields, since private rooms reach the service through
// that interface.
FERROX_DESCRIBE(ChatService) {
    builder.AddInterface(ferrox::ClassOf<IChatService>());
    VORN_CHATSERVICE_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(ChatRoomServices){VORN_CHATROOMSERVICES_FIELDS(FERROX_RECORD_FIELD)}

// Builds the service with empty lists and live events, then starts listening for room messages
// unless it runs offline. Private mail is not subscribed here: that waits for the first fetch, in
// OnPrivateMailFetched.
ferrox::Ref<ChatService> ChatService::New(
    ferrox::Ref<ChatPlayRules> playInfo, ferrox::Ref<System::Object> playOrders,
    ferrox::Ref<System::Object> mailbox, ferrox::Ref<System::Object> serializer,
    ferrox::Ref<System::Object> vornOnPort, ferrox::Ref<System::Object> timeProvider,
    ferrox::Ref<ChatRoomFactory> chatRoomFactory,
    ferrox::Ref<ChatRoomHistoryFactory> chatRoomHistoryFactory, bool useOfflineEmulation) {
    auto service = ferrox::New<ChatService>();
    service->_playInfo = std::move(playInfo);
    service->_playOrders = std::move(playOrders);
    service->_mailbox = std::move(mailbox);
    service->_serializer = std::move(serializer);
    service->_vornOnPort = std::move(vornOnPort);
    service->_timeProvider = std::move(timeProvider);
    service->_chatRoomFactory = std::move(chatRoomFactory);
    service->_chatRoomHistoryFactory = std::move(chatRoomHistoryFactory);
    service->_useOfflineEmulation = useOfflineEmulation;
    service->_rooms = RoomList::New();
    service->_visibleRooms = RoomList::New();
    service->_privateRooms = RoomList::New();
    // Each event starts with an empty handler, so the code can call Invoke without a null check.
    // The remove methods put an empty one back for the same reason.
    service->OnRoomListChanged = RoomEvent::Static([] {});
    service->OnPlayerBlocked = PlayerBlockedEvent::Static([](ferrox::StringRef, bool) {});
    service->OnCurrentRoomChanged = CurrentRoomEvent::Static([](ferrox::Ref<BaseChatRoom>) {});
    service->OnChatMessageRecieved = ChatMessageEvent::Static([](ferrox::Ref<ChatMessage>) {});
    service->OnUnreadMessagesCountChanged = RoomEvent::Static([] {});
    // One handler object is made once and shared by the visible rooms. RemoveRoom needs the same
    // object to unsubscribe.
    service->_unreadHandler =
        RoomEvent::Bind(service, [](ChatService* s) { s->HandleUnreadMessagesCountChange(); });
    if (!useOfflineEmulation) {
        // Kept in a field because Dispose must pass the same delegate to the facade to remove it.
        // In offline mode the field stays null and Dispose skips that step.
        service->_roomMessageHandler =
            ::Vorn::Vornon::OnMessageDelegate::Create<&ChatService::HandleIncomingMessage>(service);
        if (auto* facade = AsPort(service->_vornOnPort.Get()).VornOn())
            facade->AddReceiveRoomMessageCallback(service->_roomMessageHandler);
    }
    return service;
}

// Undoes the two outside subscriptions, room messages and private mail. Each field is cleared
// afterwards, so a second call finds nothing to remove. The rooms are not left or saved here.
void ChatService::Dispose() {
    if (_roomMessageHandler)
        if (auto* facade = AsPort(_vornOnPort.Get()).VornOn())
            facade->RemoveReceiveRoomMessageCallback(_roomMessageHandler);
    _roomMessageHandler = nullptr;
    if (_privateMailHandler && _mailbox)
        MailboxOf().remove_OnPrivateChatMailRecieved(_privateMailHandler);
    _privateMailHandler = nullptr;
}

// Writes the add and remove pair for one event. When the last handler is removed the field would
// become null and the next Invoke would fail, so an empty handler takes its place. Empty_ must
// match the event's parameters.
#define VORN_SERVICE_EVENT(Name_, Handler_, Empty_)                                                \
    void ChatService::add_##Name_(ferrox::Ref<Handler_> value) {                                   \
        Name_ = ferrox::corlib::Combine(Name_, value);                                             \
    }                                                                                              \
    void ChatService::remove_##Name_(ferrox::Ref<Handler_> value) {                                \
        Name_ = ferrox::corlib::Remove(Name_, value);                                              \
        if (!Name_)                                                                                \
            Name_ = Handler_::Static(Empty_);                                                      \
    }
VORN_SERVICE_EVENT(OnRoomListChanged, RoomEvent, [] {})
VORN_SERVICE_EVENT(OnPlayerBlocked, PlayerBlockedEvent, [](ferrox::StringRef, bool) {})
VORN_SERVICE_EVENT(OnCurrentRoomChanged, CurrentRoomEvent, [](ferrox::Ref<BaseChatRoom>) {})
VORN_SERVICE_EVENT(OnChatMessageRecieved, ChatMessageEvent, [](ferrox::Ref<ChatMessage>) {})
VORN_SERVICE_EVENT(OnUnreadMessagesCountChanged, RoomEvent, [] {})
#undef VORN_SERVICE_EVENT

ChatOrders& ChatService::Orders() {
    // The field is a plain System::Object, so a wrong or missing object shows up here, at first
    // use, and not when the service is built. Serializer() and MailboxOf() work the same way.
    auto* orders = dynamic_cast<ChatOrders*>(_playOrders.Get());
    if (!orders)
        ferrox::Throw<System::InvalidCastException>("The chat service has no chat orders.");
    return *orders;
}

::Vorn::ClientKit::Common::ISerializer& ChatService::Serializer() {
    // HandleIncomingMessage and LoadPrivateRoomsInfo call this inside a try block that catches
    // ScriptException, the usual answer to a body that cannot be read.
    auto* serializer = dynamic_cast<::Vorn::ClientKit::Common::ISerializer*>(_serializer.Get());
    if (!serializer)
        ferrox::Throw<System::InvalidCastException>("The chat service has no serializer.");
    return *serializer;
}

// Null when the port has no player info yet. SameId then matches no real sender, so
// ForwardMessageToRoom treats no message as the player's own.
ferrox::StringRef ChatService::GetPlayerID() {
    ferrox::Ref<::Vorn::ClientKit::VornOn::VornOnPlayerInfo> info =
        AsPort(_vornOnPort.Get()).PlayerInfo();
    return info ? info->PlayerId : ferrox::StringRef();
}

IMailbox& ChatService::MailboxOf() {
    auto* mailbox = dynamic_cast<IMailbox*>(_mailbox.Get());
    if (!mailbox)
        ferrox::Throw<System::InvalidCastException>("The chat service has no mailbox.");
    return *mailbox;
}

// ---- rooms ----

ferrox::Ref<BaseChatRoom> ChatService::CreateRoom(RoomType type, ferrox::StringRef name,
                                                  ferrox::Ref<PlayerShortcut> interlocutor) {
    // The history limit depends on the room type, while the save interval is the same for all
    // rooms.
    const std::int32_t maxEntries = _playInfo->GetMaxChatHistoryEntries(type);
    const float interval = _playInfo->GetChatHistorySaveInterval();
    // Without a history factory the room gets a null store and keeps its messages in memory. The
    // room factory, in contrast, is required and is called unchecked.
    ferrox::Ref<System::Object> history = _chatRoomHistoryFactory
                                              ? _chatRoomHistoryFactory->Invoke(name, interval)
                                              : ferrox::Ref<System::Object>();
    ferrox::Ref<BaseChatRoom> room =
        _chatRoomFactory->Invoke(type, name, maxEntries, std::move(interlocutor), history);
    // Fails here so that no null room reaches the lists, whose loops use the entries without a
    // check.
    if (!room)
        ferrox::corlib::ThrowInvalidOperation("The chat room factory made no room.");
    return room;
}

void ChatService::HandleUnreadMessagesCountChange() {
    OnUnreadMessagesCountChanged->Invoke();
}

// The single place that puts a room into the lists. Example: a private room goes into all three,
// an alliance room into _rooms and _visibleRooms, a notification room into _rooms alone. That last
// one can still receive messages but is neither shown nor counted as unread.
void ChatService::AddRoom(const ferrox::Ref<BaseChatRoom>& room) {
    _rooms->Add(room);
    if (room->GetRoomType() != RoomType::AllianceNotifications) {
        _visibleRooms->Add(room);
        room->add_OnUnreadMessagesCountChanged(_unreadHandler);
        OnRoomListChanged->Invoke();
    }
    if (room->GetRoomType() == RoomType::Private)
        _privateRooms->Add(room);
}

// Mirrors AddRoom condition by condition. A new list or subscription there needs its counterpart
// here, or a room that was left would go on raising unread changes.
void ChatService::RemoveRoom(const ferrox::Ref<BaseChatRoom>& room) {
    _rooms->Remove(room);
    if (room->GetRoomType() != RoomType::AllianceNotifications) {
        _visibleRooms->Remove(room);
        room->remove_OnUnreadMessagesCountChanged(_unreadHandler);
        OnRoomListChanged->Invoke();
    }
    if (room->GetRoomType() == RoomType::Private)
        _privateRooms->Remove(room);
}

void ChatService::JoinGeneralRoom(ferrox::Ref<RoomCallback> onJoined,
                                  ferrox::Ref<ChatFailed> onFailed) {
    // Offline no room is made and neither callback is called, so a caller must not wait for an
    // answer.
    if (_useOfflineEmulation)
        return;
    const std::string locale = Localization::Strings::Locale();
    // The name is built from the current locale, so players with different locales ask for
    // different general rooms. The backend then assigns the actual channel.
    auto room = CreateRoom(
        RoomType::General,
        ChatRules::GenerateGeneralRoomName(ferrox::NewString(locale.c_str()).Get()), nullptr);
    // Added before Join, because incoming messages are matched against _rooms: a message that
    // arrives while the join is under way would otherwise find no room and be dropped.
    AddRoom(room);
    room->Join(std::move(onJoined), std::move(onFailed));
}

void ChatService::JoinAllianceRoom(ferrox::StringRef allianceId, ferrox::Ref<RoomCallback> onJoined,
                                   ferrox::Ref<ChatFailed> onFailed) {
    // As with the general room, offline mode answers neither callback.
    if (_useOfflineEmulation)
        return;
    auto room = CreateRoom(RoomType::Alliance,
                           ChatRules::GenerateAllianceRoomName(allianceId.Get()), nullptr);
    AddRoom(room);
    room->Join(std::move(onJoined), std::move(onFailed));
}

ferrox::Ref<BaseChatRoom>
ChatService::JoinAllianceNotifcationsRoom(ferrox::StringRef allianceId,
                                          ferrox::Ref<RoomCallback> onJoined,
                                          ferrox::Ref<ChatFailed> onFailed) {
    if (_useOfflineEmulation)
        return nullptr;
    // The caller gets the room back because it is not among the visible rooms and could not be
    // picked from that list.
    auto room =
        CreateRoom(RoomType::AllianceNotifications,
                   ChatRules::GenerateAllianceNotificationsRoomName(allianceId.Get()), nullptr);
    AddRoom(room);
    room->Join(std::move(onJoined), std::move(onFailed));
    return room;
}

// Makes and lists the room without joining it or saving the list. JoinPrivateRoom does both
// afterwards, while JoinSavedPrivateRooms needs neither. The interlocutor must not be null.
ferrox::Ref<BaseChatRoom> ChatService::CreatePrivateRoom(ferrox::Ref<PlayerShortcut> interlocutor) {
    auto room =
        CreateRoom(RoomType::Private,
                   ChatRules::GeneratePrivateRoomName(interlocutor->playerId.Get()), interlocutor);
    AddRoom(room);
    return room;
}

// A linear search by the interlocutor's id, the first match winning. It keeps private rooms to one
// per player, so look here before creating a room.
ferrox::Ref<BaseChatRoom> ChatService::FindPrivateRoom(const System::String* playerId) {
    for (const ferrox::Ref<BaseChatRoom>& room : *_privateRooms)
        if (SameId(FirstPlayerId(*room), playerId))
            return room;
    return nullptr;
}

// Opens the conversation with a player, or returns the one already open. Offline it returns null
// before the id is checked, so a blank id throws only online.
ferrox::Ref<BaseChatRoom> ChatService::JoinPrivateRoom(ferrox::StringRef targetPlayerId,
                                                       ferrox::StringRef targetNickname,
                                                       ferrox::Ref<RoomCallback> onJoined,
                                                       ferrox::Ref<ChatFailed> onFailed) {
    if (_useOfflineEmulation)
        return nullptr;
    if (IsBlank(targetPlayerId.Get()))
        ferrox::corlib::ThrowArgumentNull("targetPlayerId");
    // An open room is answered at once: onJoined runs before this returns, nothing is joined again
    // and the nickname passed in is not used. A caller must be ready for its callback during the
    // call.
    if (ferrox::Ref<BaseChatRoom> held = FindPrivateRoom(targetPlayerId.Get())) {
        if (onJoined)
            onJoined->Invoke(held);
        return held;
    }
    auto interlocutor = ferrox::New<PlayerShortcut>();
    interlocutor->playerId = std::move(targetPlayerId);
    interlocutor->nickname = std::move(targetNickname);
    auto room = CreatePrivateRoom(interlocutor);
    room->Join(std::move(onJoined), std::move(onFailed));
    // Saved after the room is listed, because SavePrivateRooms builds the stored list from _rooms.
    SavePrivateRooms();
    return room;
}

// Restores the rooms without joining or saving them. Entries that are null, have a blank id or are
// already open are skipped. The lookup runs again for each entry, so a stored list p1, p1, p2
// gives two rooms.
void ChatService::JoinSavedPrivateRooms(ferrox::Ref<ChatDone> onJoined) {
    const ferrox::Ref<ShortcutListPlain> saved = LoadPrivateRoomsInfo();
    for (const ferrox::Ref<PlayerShortcut>& player : *saved)
        if (player && !IsBlank(player->playerId.Get()) && !FindPrivateRoom(player->playerId.Get()))
            CreatePrivateRoom(player);
    // Raised even when nothing was restored, so a listener waiting for the saved list hears that
    // loading is over.
    OnRoomListChanged->Invoke();
    if (onJoined)
        onJoined->Invoke();
}

// Does not wait for the backend: the room is out of the lists when this returns, whatever onLeft
// or onFailed report later.
void ChatService::LeaveRoom(ferrox::Ref<BaseChatRoom> room, ferrox::Ref<RoomCallback> onLeft,
                            ferrox::Ref<ChatFailed> onFailed) {
    // A null room or one not held here throws instead of being ignored. Leaving the same room
    // twice therefore throws the second time.
    if (!room || !_rooms->Contains(room))
        ferrox::corlib::ThrowInvalidOperation(
            "[ChatService] Cant't find room " +
            (room ? ferrox::ToUtf8(room->GetNameLocalized().Get()) : std::string("null")));
    // Leave comes first, while the room is still listed. The parameter holds a reference, so the
    // room stays alive for the type check after its removal.
    room->Leave(std::move(onLeft), std::move(onFailed));
    RemoveRoom(room);
    // Null asks for the default room, so the selection moves there whichever room was left. This
    // must follow RemoveRoom, or the default could be the room being left.
    SetCurrentRoom(nullptr);
    // Saved after the removal so that the stored list no longer has this room. Otherwise it would
    // come back at the next start.
    if (room->GetRoomType() == RoomType::Private)
        SavePrivateRooms();
}

// ---- messages ----

void ChatService::HandleIncomingMessage(ferrox::ObjectRef notificationObject) {
    // Notifications of other kinds can be ignored without counting. From here on, a message that
    // is refused raises m_Dropped.
    auto* notification =
        dynamic_cast<::Vorn::Vornon::ReceiveRoomMessageNotification*>(notificationObject.Get());
    if (!notification)
        return;
    // Matches by the backend's room name, not by GetId, which for the general room is the prefix.
    ferrox::Ref<BaseChatRoom> room;
    for (const ferrox::Ref<BaseChatRoom>& held : *_rooms)
        if (SameId(held->GetRoomName().Get(), notification->room.Get())) {
            room = held;
            break;
        }
    // A message for a room that is no longer held, for example one just left, ends here.
    if (!room || IsBlank(notification->message.Get())) {
        ++m_Dropped;
        return;
    }
    // The sender is the backend's, never the body's claim.
    ferrox::StringRef sender =
        notification->fromPlayerInfo ? notification->fromPlayerInfo->playerId : ferrox::StringRef();
    // Without a sender neither the blocked list nor the game server check below could decide
    // anything.
    if (IsBlank(sender.Get())) {
        ++m_Dropped;
        return;
    }
    const std::string text = ferrox::ToUtf8(notification->message.Get());
    // Picks the branch by an exact text search, so the spelling matters: a body with a space after
    // the colon does not match and is handled as an alliance push. A change in how the serializer
    // writes its type tag has to be repeated here.
    if (text.find("\"@type\":\"TextMessage\"") != std::string::npos) {
        ferrox::Ref<TextMessage> message;
        try {
            message =
                Serializer().Deserialize<ferrox::Ref<TextMessage>>(notification->message.Get());
        } catch (const ferrox::ScriptException&) {
            // A body that cannot be read becomes null and is counted as dropped just below, so one
            // bad message does not stop the ones after it.
            message = nullptr;
        }
        if (!message) {
            ++m_Dropped;
            return;
        }
        // The backend's sender has to be set before IsSenderConfirmed is asked, since the message
        // is judged against it. The blocked list is checked with the same backend id.
        message->SetBackendSenderId(sender);
        if (!message->IsSenderConfirmed() || _playInfo->IsUserInBlockedList(sender)) {
            ++m_Dropped;
            return;
        }
        // False keeps the player's own message, echoed by the backend, from being added a second
        // time.
        ForwardMessageToRoom(*room, ferrox::Ref<ChatMessage>(message.Get()), false);
        OnChatMessageRecieved->Invoke(ferrox::Ref<ChatMessage>(message.Get()));
        return;
    }
    // Alliance pushes are the game server's: one from any other sender, a player's client
    // writing into the notification room included, is dropped.
    if (room->GetRoomType() != RoomType::AllianceNotifications || IsBlank(_gameServerId.Get()) ||
        !SameId(sender.Get(), _gameServerId.Get())) {
        ++m_Dropped;
        return;
    }
    ferrox::ObjectRef push;
    try {
        // Read as the base push type, since the body names its own class. The cast that follows
        // then lets only alliance pushes through, and any other push is dropped.
        push = Serializer().DeserializeObject(
            notification->message.Get(), ferrox::ClassOf<::Vorn::ClientKit::Pushes::ClientPush>());
    } catch (const ferrox::ScriptException&) {
        push = nullptr;
    }
    auto* alliancePush =
        dynamic_cast<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AlliancePush*>(push.Get());
    if (!alliancePush) {
        ++m_Dropped;
        return;
    }
    // Uses the push's own timestamp, not the time of arrival. Rooms order by time and drop
    // messages with the same sender and time, so a push delivered twice stays one entry.
    auto message = Model::Chat::AllianceNotificationMessage::New(alliancePush->timestamp);
    message->clientPush =
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Alliances::Pushes::AlliancePush>(alliancePush);
    message->isDeliveredToServer = true;
    message->senderId = sender;
    // True because the sender was checked to be the game server, so the test for the player's own
    // echo does not apply.
    ForwardMessageToRoom(*room, ferrox::Ref<ChatMessage>(message.Get()), true);
}

// The last step of both message paths. It only filters the player's own messages; sender and
// blocked list checks belong to the callers. Skipping a message here does not stop the caller from
// raising OnChatMessageRecieved.
void ChatService::ForwardMessageToRoom(BaseChatRoom& room, ferrox::Ref<ChatMessage> message,
                                       bool allowSender) {
    if (!allowSender && SameId(message->senderId.Get(), GetPlayerID().Get()))
        return;
    room.RecieveMessage(std::move(message));
}

// Handles one private chat mail, whether from a fetch or live. The order is fixed: confirm the
// sender, then the blocked list, then find or open the room.
void ChatService::HandleOnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMail> mail) {
    if (!mail || !mail->message) {
        ++m_Dropped;
        return;
    }
    ferrox::Ref<GeneralMessage> message = mail->message;
    // Only the backend's sender counts: a mail whose message claims another sender is dropped.
    if (!message->IsSenderConfirmed()) {
        ++m_Dropped;
        return;
    }
    ferrox::StringRef sender = message->GetBackendSenderId();
    // A blocked player gets an ignore notice back and the message goes nowhere else. It is not
    // counted in m_Dropped.
    if (_playInfo->IsUserInBlockedList(sender)) {
        SendPlayerIgnoreMessage(sender);
        return;
    }
    ferrox::Ref<BaseChatRoom> room = FindPrivateRoom(sender.Get());
    if (!room) {
        // Only a text message may open a new conversation. Any other kind from a player without a
        // room, such as a notice, ends here, so it cannot make an empty room appear in the list.
        if (!dynamic_cast<TextMessage*>(message.Get()))
            return;
        // Joining also stores the new room in the saved list. The result is null offline, hence
        // the check after it.
        room = JoinPrivateRoom(sender, message->senderNickname, nullptr, nullptr);
        if (!room)
            return;
    }
    ForwardMessageToRoom(*room, ferrox::Ref<ChatMessage>(message.Get()), false);
    OnChatMessageRecieved->Invoke(ferrox::Ref<ChatMessage>(message.Get()));
}

void ChatService::SendPlayerIgnoreMessage(ferrox::StringRef blockedPlayerId) {
    if (_useOfflineEmulation)
        return;
    // With no clock the notice carries the default DateTime. The one value of now is used for both
    // the notice and the mail, so their times agree.
    auto* clock = dynamic_cast<::Vorn::ClientKit::Common::ITimeProvider*>(_timeProvider.Get());
    const System::DateTime now = clock ? clock->GetUtcTime() : System::DateTime();
    auto notice = IgnoreMessage::New(now);
    ferrox::Ref<::Vorn::ClientKit::VornOn::VornOnPlayerInfo> info =
        AsPort(_vornOnPort.Get()).PlayerInfo();
    // Without player info the notice still goes out, with the sender fields as IgnoreMessage::New
    // left them.
    if (info) {
        notice->senderId = info->PlayerId;
        notice->senderNickname = info->PlayerNick;
    }
    auto mail = PrivateChatMail::New(ferrox::Ref<GeneralMessage>(notice.Get()),
                                     std::move(blockedPlayerId), now);
    // Neither outcome matters to the game, so both callbacks are empty ones.
    Orders().SendPrivateChatMail(mail, ChatDone::Static([] {}), ChatFailed::Static([] {}));
}

// ---- blocking ----

void ChatService::BlockPlayer(ferrox::StringRef targetPlayerId,
                              ferrox::Ref<PlayerBlocked> onBlocked,
                              ferrox::Ref<ChatFailed> onFailed) {
    // The closure reads its values by position: 0 service, 1 player id, 2 onBlocked, 3 onFailed.
    // Keep the Capture order and the indexes together. The captured reference keeps the service
    // alive until the answer arrives.
    auto done = PlayerBlocked::Bind(
        Capture(ferrox::Ref<ChatService>(this), targetPlayerId, onBlocked, onFailed),
        [](Closure* c, ferrox::Ref<PlayerShortcut> shortcut) {
            // A refused block answers without a player: nobody was blocked.
            if (!shortcut) {
                if (auto* failed = c->Get<ChatFailed>(3))
                    failed->Invoke();
                return;
            }
            // The service's event comes before the caller's own callback, so listeners have been
            // told by the time onBlocked runs.
            c->Get<ChatService>(0)->OnPlayerBlocked->Invoke(
                ferrox::StringRef(c->Get<System::String>(1)), true);
            if (auto* callback = c->Get<PlayerBlocked>(2))
                callback->Invoke(shortcut);
        });
    // onFailed also goes to the order directly. It can thus be called for a failed request or,
    // through the closure, for a refused block.
    Orders().BlockChatUser(std::move(targetPlayerId), done, std::move(onFailed));
}

void ChatService::UnblockPlayer(ferrox::StringRef targetPlayerId, ferrox::Ref<ChatDone> onUnblocked,
                                ferrox::Ref<ChatFailed> onFailed) {
    // Unblocking raises the same event as blocking, with false as the flag. There is no refused
    // case here: any answer counts as success, and failure goes straight to onFailed.
    auto done = ChatDone::Bind(Capture(ferrox::Ref<ChatService>(this), targetPlayerId, onUnblocked),
                               [](Closure* c) {
                                   c->Get<ChatService>(0)->OnPlayerBlocked->Invoke(
                                       ferrox::StringRef(c->Get<System::String>(1)), false);
                                   if (auto* callback = c->Get<ChatDone>(2))
                                       callback->Invoke();
                               });
    Orders().UnblockChatUser(std::move(targetPlayerId), done, std::move(onFailed));
}

ferrox::Ref<ShortcutList> ChatService::GetBlockedPlayers() {
    // No copy is made here: the caller gets the play state's list, so treat it as read-only.
    return _playInfo->GetPlayState()->blockedUsers;
}

// ---- saved private rooms ----

void ChatService::SavePrivateRooms() {
    // Rebuilds the whole stored list from the open rooms, so it replaces the earlier one instead
    // of adding to it. Leaving the last private room stores an empty list.
    auto players = ShortcutListPlain::New();
    for (const ferrox::Ref<BaseChatRoom>& room : *_rooms) {
        if (room->GetRoomType() != RoomType::Private)
            continue;
        ferrox::Ref<ShortcutList> list = room->GetPlayersList();
        // Only the interlocutor is stored, as the first player. That is enough to make the room
        // again, because its name is generated from the player id.
        if (list && list->Count() > 0)
            players->Add(list->get_Item(0));
    }
    SavePrivateRoomsInfo(players);
}

void ChatService::SavePrivateRoomsInfo(const ferrox::Ref<ShortcutListPlain>& players) {
    auto info = ferrox::New<PrivateRoomsInfo>();
    info->players = players;
    const std::string text = ferrox::ToUtf8(Serializer().Serialize(info).Get());
    auto& prefs = ::Vorn::Vornon::PlayerPreferencesSlot().Get();
    // SetString changes the value in the preferences and Save writes them out. Without the second
    // call the change might be lost if the game ends abruptly.
    prefs.SetString(PrivateRoomsKey, text);
    prefs.Save();
}

// Never returns null: a missing key, an empty text, an unreadable text and a record without
// players all give a new empty list. JoinSavedPrivateRooms loops over the result without a check
// and relies on this.
ferrox::Ref<ShortcutListPlain> ChatService::LoadPrivateRoomsInfo() {
    auto& prefs = ::Vorn::Vornon::PlayerPreferencesSlot().Get();
    if (!prefs.HasKey(PrivateRoomsKey))
        return ShortcutListPlain::New();
    const std::string text = prefs.GetString(PrivateRoomsKey, "");
    if (text.empty())
        return ShortcutListPlain::New();
    try {
        ferrox::Ref<PrivateRoomsInfo> info =
            Serializer().Deserialize<ferrox::Ref<PrivateRoomsInfo>>(
                ferrox::NewString(text.c_str()).Get());
        if (info && info->players)
            return info->players;
    } catch (const ferrox::ScriptException&) {
        // A damaged value restores no rooms; the next save replaces it.
    }
    return ShortcutListPlain::New();
}

// ---- private mail ----

ferrox::Ref<System::Object> ChatService::FetchPrivateMail(ferrox::Ref<ChatDone> onFinished,
                                                          ferrox::Ref<ChatFailed>) {
    // The closure holds the service and the caller's callback until the mailbox answers. The
    // returned object is whatever the mailbox gives for the running fetch.
    auto fetched = PrivateMailFetched::Bind(Capture(ferrox::Ref<ChatService>(this), onFinished),
                                            [](Closure* c, ferrox::Ref<MailList> mails) {
                                                c->Get<ChatService>(0)->OnPrivateMailFetched(
                                                    std::move(mails),
                                                    ferrox::Ref<ChatDone>(c->Get<ChatDone>(1)));
                                            });
    return MailboxOf().FetchPrivateMail(fetched);
}

void ChatService::OnPrivateMailFetched(ferrox::Ref<MailList> mails,
                                       ferrox::Ref<ChatDone> onFinished) {
    // A null list is treated as no mail. The subscription and onFinished below still happen.
    if (mails) {
        // Works on a copy, because handling a mail raises events and may open rooms, and a
        // listener could change the mailbox's list during the loop.
        auto snapshot = MailList::New();
        for (const auto& mail : *mails)
            snapshot->Add(mail);
        for (const auto& mail : *snapshot)
            if (auto* privateMail = dynamic_cast<PrivateChatMail*>(mail.Get()))
                HandleOnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMail>(privateMail));
    }
    // Subscribes once, after the fetched mails are handled. A second fetch finds the handler set;
    // without this test each live mail would be handled twice.
    if (!_privateMailHandler) {
        _privateMailHandler =
            PrivateChatMailHandler::Create<&ChatService::HandleOnPrivateChatMailRecieved>(
                ferrox::Ref<ChatService>(this));
        MailboxOf().add_OnPrivateChatMailRecieved(_privateMailHandler);
    }
    if (onFinished)
        onFinished->Invoke();
}

// ---- current room and totals ----

ferrox::Ref<RoomList> ChatService::GetVisibleRooms() {
    // Sorts by room type and writes the order back into _visibleRooms. The vector holds its own
    // references, so the rooms survive the Clear below.
    std::vector<ferrox::Ref<BaseChatRoom>> ordered;
    for (const auto& room : *_visibleRooms)
        ordered.push_back(room);
    // The order follows the numeric values of RoomType, so renumbering the enum reorders the list.
    // The sort is stable: private rooms added as A, then B, stay A, then B.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ferrox::Ref<BaseChatRoom>& a, const ferrox::Ref<BaseChatRoom>& b) {
                         return static_cast<int>(a->GetRoomType()) <
                                static_cast<int>(b->GetRoomType());
                     });
    _visibleRooms->Clear();
    // Callers get a copy and can loop over it while rooms are added or removed.
    auto copy = RoomList::New();
    for (auto& room : ordered) {
        _visibleRooms->Add(room);
        copy->Add(room);
    }
    return copy;
}

// The alliance room wins over the general one wherever they stand in the list. Private rooms are
// not chosen by default, so a player with only those gets null.
ferrox::Ref<BaseChatRoom> ChatService::GetDefaultRoom() {
    ferrox::Ref<RoomList> visible = GetVisibleRooms();
    for (const auto& room : *visible)
        if (room->GetRoomType() == RoomType::Alliance)
            return room;
    for (const auto& room : *visible)
        if (room->GetRoomType() == RoomType::General)
            return room;
    return nullptr;
}

// Null means the default room. A room the service does not hold is ignored without an error and
// the selection stays as it was. Choosing the current room again raises the event once more.
void ChatService::SetCurrentRoom(ferrox::Ref<BaseChatRoom> room) {
    if (!room)
        room = GetDefaultRoom();
    if (!room || !_rooms->Contains(room))
        return;
    _currentRoom = room;
    OnCurrentRoomChanged->Invoke(room);
}

// Picks the default on first use, so this getter can raise OnCurrentRoomChanged. The result is
// null while there is neither an alliance nor a general room.
ferrox::Ref<BaseChatRoom> ChatService::GetCurrentRoom() {
    if (!_currentRoom)
        SetCurrentRoom(nullptr);
    return _currentRoom;
}

// Adds up the visible rooms, so unread alliance notifications are left out. Example: general 3,
// alliance 0 and one private room 4 give 7.
std::int32_t ChatService::GetTotalUnreadMessagesCount() {
    std::int32_t total = 0;
    const ferrox::Ref<RoomList> visible = GetVisibleRooms();
    for (const auto& room : *visible)
        total += room->unreadMessagesCount();
    return total;
}

// ---- the game's room and history factories ----

ferrox::Ref<BaseChatRoom> ChatRoomServices::MakeRoom(RoomType type, ferrox::StringRef name,
                                                     std::int32_t maxEntries,
                                                     ferrox::Ref<PlayerShortcut> interlocutor,
                                                     ferrox::Ref<System::Object> history) {
    // The general and private types have classes of their own. The default branch serves the
    // alliance and alliance notification rooms, which share ChatRoom and differ only in the type
    // passed on, so a new RoomType would become a ChatRoom too.
    switch (type) {
    case RoomType::General:
        return GeneralChatRoom::New(std::move(name), maxEntries, playRules, playOrders,
                                    vornOnRequests, enableScreen, timer, vornOnPort, timeProvider,
                                    std::move(history), profanityFilter, playerDigest,
                                    useOfflineEmulation);
    case RoomType::Private:
        return PrivateChatRoom::New(std::move(interlocutor), std::move(name), maxEntries, playRules,
                                    playOrders, vornOnPort, timeProvider, std::move(history),
                                    chatService.Lock(), profanityFilter, playerDigest,
                                    useOfflineEmulation);
    default:
        return ChatRoom::New(type, std::move(name), maxEntries, playRules, playOrders,
                             vornOnRequests, enableScreen, timer, vornOnPort, timeProvider,
                             std::move(history), profanityFilter, playerDigest,
                             useOfflineEmulation);
    }
}

ferrox::Ref<ChatRoomFactory> ChatRoomServices::RoomFactory() {
    // The factory is bound to this object, so the services are read when a room is made, not when
    // the factory is created. A service set later still reaches the rooms made after it.
    return ChatRoomFactory::Bind(ferrox::Ref<ChatRoomServices>(this),
                                 [](ChatRoomServices* s, RoomType type, ferrox::StringRef name,
                                    std::int32_t maxEntries, ferrox::Ref<PlayerShortcut> who,
                                    ferrox::Ref<System::Object> history) {
                                     return s->MakeRoom(type, std::move(name), maxEntries,
                                                        std::move(who), std::move(history));
                                 });
}

ferrox::Ref<ChatRoomHistoryFactory> ChatRoomServices::HistoryFactory() {
    return historyFactory;
}

// The serializer and the runtime need these classes known by name, so call this before the first
// ChatService is made or saved rooms are read.
void RegisterChatServiceClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PrivateRoomsInfo>(image, "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterClass<ChatService>(image, "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterClass<ChatRoomServices>(image, "Vorn.Tarnwick.Game.Operators");
}

} // namespace Vorn::Tarnwick::Game::Operators
