/*
 * Keeps the messages of a chat room in time order and connects the room to its server, its stored
 * history and its listeners. BaseChatRoom owns the shared state, while the other rooms differ in
 * how they join and how a text is delivered. A sent text is not shown at once: the success
 * callback passes it to RecieveMessage, which also takes the notices made locally, and there it is
 * censored, checked for duplicates, sorted, trimmed, marked for saving and announced. Init has to
 * run before any other use, because it fills the events and loads the history. Leaving saves the
 * history and lets go of it, so messages received afterwards are no longer stored.
 */
#include "Game/Operators/Chat/ChatRooms.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Localization/Strings.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Operators {

using Model::Chat::ChatChannelMessage;
using Model::Chat::GeneralMessage;
using Model::Chat::PlayerBlockedMessage;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using ::Vorn::ClientKit::VornOn::AsPort;

namespace {

// Two nulls count as equal, but null and an empty string do not.
bool SameText(const System::String* a, const System::String* b) {
    if (!a || !b)
        return a == b;
    return ferrox::ToUtf8(a) == ferrox::ToUtf8(b);
}

// One name always yields one number: FNV-1a over the UTF-16 code units.
std::int32_t StableHash(const System::String* text) {
    // Unsigned arithmetic wraps round without overflow trouble. Null and empty text both skip the
    // loop and give the same start value, which the final cast turns into -2128831035.
    std::uint32_t hash = 2166136261u;
    if (text)
        for (char16_t unit : text->View()) {
            hash ^= static_cast<std::uint32_t>(unit);
            hash *= 16777619u;
        }
    return static_cast<std::int32_t>(hash);
}

// For services a room cannot work without: a null object fails the cast just like one of the wrong
// type, and both throw. Optional services are tested with a plain dynamic_cast instead. The
// returned pointer does not own the service.
template <class I> I* As(System::Object* object, const char* what) {
    auto* service = dynamic_cast<I*>(object);
    if (!service)
        ferrox::Throw<System::InvalidCastException>(std::string("The chat room has no ") + what +
                                                    ".");
    return service;
}

// Copies the list but not the messages, so adding or removing in one list leaves the other alone,
// while a change to a message is seen through both.
ferrox::Ref<MessageList> CopyOf(MessageList& list) {
    auto copy = MessageList::New(list.Count());
    for (const ferrox::Ref<ChatMessage>& message : list)
        copy->Add(message);
    return copy;
}

} // namespace

// ---- BaseChatRoom ----

FERROX_DESCRIBE(BaseChatRoom){VORN_BASECHATROOM_FIELDS(FERROX_RECORD_FIELD)}

// Generates the add and remove pair for one event. When removing leaves no handler at all, a
// handler that does nothing takes its place, so the events can be invoked without a null test.
#define VORN_ROOM_EVENT(Name_, Handler_)                                                           \
    void BaseChatRoom::add_##Name_(ferrox::Ref<Handler_> value) {                                  \
        Name_ = ferrox::corlib::Combine(Name_, value);                                             \
    }                                                                                              \
    void BaseChatRoom::remove_##Name_(ferrox::Ref<Handler_> value) {                               \
        Name_ = ferrox::corlib::Remove(Name_, value);                                              \
        if (!Name_)                                                                                \
            Name_ = Handler_::Static([](auto...) {});                                              \
    }
VORN_ROOM_EVENT(OnStateChanged, RoomEvent) VORN_ROOM_EVENT(OnMessageChanged, RoomMessageEvent)
    VORN_ROOM_EVENT(OnUnreadMessagesCountChanged, RoomEvent) VORN_ROOM_EVENT(OnMessageRecieved,
                                                                             RoomMessageEvent)
        VORN_ROOM_EVENT(OnHistoryMessageRecieved, RoomMessageEvent)
#undef VORN_ROOM_EVENT

            void BaseChatRoom::Init(RoomType roomType, ferrox::StringRef roomName,
                                    std::int32_t maxEntries, ferrox::Ref<ChatPlayRules> playInfo,
                                    ferrox::Ref<System::Object> vornOnPort,
                                    ferrox::Ref<System::Object> timeProvider,
                                    ferrox::Ref<System::Object> chatRoomHistory,
                                    ferrox::Ref<System::Object> profanityFilter,
                                    ferrox::Ref<System::Object> playerDigest,
                                    bool useOfflineEmulation) {
    // The events start with handlers that do nothing, because ReadHistory at the end of this
    // method already invokes one of them.
    OnStateChanged = RoomEvent::Static([] {});
    OnMessageChanged = RoomMessageEvent::Static([](ferrox::Ref<ChatMessage>) {});
    OnUnreadMessagesCountChanged = RoomEvent::Static([] {});
    OnMessageRecieved = RoomMessageEvent::Static([](ferrox::Ref<ChatMessage>) {});
    OnHistoryMessageRecieved = RoomMessageEvent::Static([](ferrox::Ref<ChatMessage>) {});
    _roomType = roomType;
    _roomName = std::move(roomName);
    _maxEntries = maxEntries;
    _playInfo = std::move(playInfo);
    _vornOnPort = std::move(vornOnPort);
    _timeProvider = std::move(timeProvider);
    _chatRoomHistory = std::move(chatRoomHistory);
    _profanityFilter = std::move(profanityFilter);
    _playerDigest = std::move(playerDigest);
    _useOfflineEmulation = useOfflineEmulation;
    // The list must exist even when there is no history, as ReadHistory goes on to use it in
    // either case.
    _messages = MessageList::New();
    // Comes last because it needs the history, the profanity filter, the events and the message
    // list set above.
    ReadHistory();
}

// Gives null when the room was created without a history or has dropped it on leaving, so callers
// test the result each time instead of keeping it.
IChatRoomHistory* BaseChatRoom::History() {
    return dynamic_cast<IChatRoomHistory*>(_chatRoomHistory.Get());
}

// Takes over the stored messages and unread count, censoring each message before listeners hear of
// it. Without a history the room simply starts empty.
void BaseChatRoom::ReadHistory() {
    if (IChatRoomHistory* history = History()) {
        history->ReadHistory();
        ferrox::Ref<MessageList> saved = history->GetMessages();
        // A null list from the history leaves the empty list from Init in place.
        if (saved)
            _messages = saved;
        // The loop runs over a copy because a handler it invokes may add a message and thereby
        // change or replace the room's own list.
        const ferrox::Ref<MessageList> loaded = CopyOf(*_messages);
        for (const ferrox::Ref<ChatMessage>& message : *loaded) {
            if (!message)
                continue;
            Censor(*message);
            OnHistoryMessageRecieved->Invoke(message);
        }
        // Bounds the stored number by the size of the list: 12 unread with 8 messages gives 8, and
        // -1 gives 0. The field is set directly, so loading neither saves the count again nor
        // raises the unread event.
        _unreadMessagesCount = std::clamp(history->GetUnreadMessagesCount(), 0, _messages->Count());
    }
    // Messages a damaged store may hold as null are not shown.
    _messages->RemoveAll([](const ferrox::Ref<ChatMessage>& m) { return !m; });
    RaiseState();
}

// Only text messages have something to filter. Without a filter the message is left as it is.
void BaseChatRoom::Censor(ChatMessage& message) {
    auto* text = dynamic_cast<TextMessage*>(&message);
    if (!text)
        return;
    if (auto* filter = dynamic_cast<IProfanityFilter*>(_profanityFilter.Get()))
        text->SetCensoredText(filter->FilterText(text->GetText()));
}

// Gives UTC time and throws if the room has no time provider.
System::DateTime BaseChatRoom::Now() {
    return As<::Vorn::ClientKit::Common::ITimeProvider>(_timeProvider.Get(), "time provider")
        ->GetUtcTime();
}

// If the port has no player info yet, the sender fields keep the values they had.
void BaseChatRoom::StampLocalSender(GeneralMessage& message) {
    ferrox::Ref<::Vorn::ClientKit::VornOn::VornOnPlayerInfo> info =
        AsPort(_vornOnPort.Get()).PlayerInfo();
    if (info) {
        message.senderId = info->PlayerId;
        message.senderNickname = info->PlayerNick;
    }
}

// The general room's name includes the locale in capitals, so 'en' gives 'General (EN)'. Private
// rooms have no name here and throw, as does a value outside the enumeration.
ferrox::StringRef BaseChatRoom::GetNameLocalized() {
    switch (_roomType) {
    case RoomType::General: {
        std::string locale = Localization::Strings::Locale();
        // toupper is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char first.
        for (char& c : locale)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return ferrox::NewString(("General (" + locale + ")").c_str());
    }
    case RoomType::Alliance:
        return ferrox::NewString("Alliance");
    case RoomType::AllianceNotifications:
        return ferrox::NewString("AllianceNotifications");
    case RoomType::Private:
        ferrox::Throw<System::NotImplementedException>(
            "The method or operation is not implemented.");
    }
    ferrox::corlib::ThrowInvalidOperation("Unhandled state");
}

// Builds the message and leaves delivery to SendTextMessage, which each kind of room does in its
// own way. In offline mode nothing is sent and neither callback is invoked.
void BaseChatRoom::SendMessage(ferrox::StringRef text, ferrox::Ref<ChatDone> onResponse,
                               ferrox::Ref<ChatFailed> onFail) {
    if (_useOfflineEmulation)
        return;
    // Only a known alliance names the sender's: a cache without a valid summary may still hold
    // the alliance the player has left.
    ferrox::StringRef allianceName;
    // Each condition has to hold in turn, otherwise the alliance name stays null and the message
    // goes out without one.
    if (auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(_playerDigest.Get()))
        if (digest->get_HasAlliance() && digest->HasValidSummary())
            if (ferrox::Ref<Services::AllianceInfo> info = digest->GetInfo())
                allianceName = info->GetDisplayName();
    auto message = TextMessage::New(std::move(text), _playInfo->GetTeamLeaderRefId(),
                                    _playInfo->GetTeamLeaderTrainingLevel(), allianceName, Now());
    // Has to happen before sending: the sender id and the message's time are the pair by which
    // RecieveMessage recognises a duplicate.
    StampLocalSender(*message);
    // The numbers passed to Get are positions in the Capture list: 0 is the room, 1 the message, 2
    // the caller's callback, which may be null. Reordering the captures means changing the numbers
    // as well.
    auto done = ChatDone::Bind(Capture(ferrox::Ref<BaseChatRoom>(this), message, onResponse),
                               [](Closure* c) {
                                   c->Get<BaseChatRoom>(0)->OnMessageChanged->Invoke(
                                       ferrox::Ref<ChatMessage>(c->Get<TextMessage>(1)));
                                   if (auto* callback = c->Get<ChatDone>(2))
                                       callback->Invoke();
                               });
    SendTextMessage(message, done, std::move(onFail));
}

// Adds one message and brings list, history, unread count and listeners up to date, in that order,
// so a handler already sees the finished state. Null messages and duplicates end here without an
// event.
void BaseChatRoom::RecieveMessage(ferrox::Ref<ChatMessage> message) {
    if (!message)
        return;
    Censor(*message);
    // The same time and the same sender mean the same message, so one delivered twice is kept
    // once. Held messages are used without a null test, which relies on ReadHistory having removed
    // the null ones.
    for (const ferrox::Ref<ChatMessage>& held : *_messages)
        if (held->timeData == message->timeData &&
            SameText(held->senderId.Get(), message->senderId.Get()))
            return;
    _messages->Add(message);
    std::vector<ferrox::Ref<ChatMessage>> ordered;
    for (const ferrox::Ref<ChatMessage>& held : *_messages)
        ordered.push_back(held);
    // Messages can arrive late: with times 5 and 9 held, one with time 7 goes between them. The
    // sort is stable, so messages with equal times stay in order of arrival.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ferrox::Ref<ChatMessage>& a, const ferrox::Ref<ChatMessage>& b) {
                         return a->GetTimeStamp() < b->GetTimeStamp();
                     });
    // The sorted messages go into a new list that replaces the old one, so a reference to the
    // earlier list does not see later messages.
    auto sorted = MessageList::New(static_cast<std::int32_t>(ordered.size()));
    for (auto& m : ordered)
        sorted->Add(m);
    _messages = sorted;
    // Trimming removes from the front, so it must follow the sort for the oldest messages to be
    // the ones that go.
    CheckHistorySize();
    // The history gets a list of its own, so later changes to the room's list do not reach into
    // what is waiting to be saved. GetMessages is used because a general room also keeps messages
    // from earlier channels.
    if (IChatRoomHistory* history = History())
        history->MarkForSave(CopyOf(*GetMessages()));
    // Notices about a channel change do not count as unread. The count is capped at the trimmed
    // list's size: at 50 messages, all unread, one more leaves it at 50.
    if (!dynamic_cast<ChatChannelMessage*>(message.Get()))
        SetUnreadMessagesCount(std::min(_unreadMessagesCount + 1, _messages->Count()));
    RaiseState();
    OnMessageRecieved->Invoke(message);
}

// A limit of zero or less means no limit. With a limit of 50 and 53 messages held, the first 3 are
// removed.
void BaseChatRoom::CheckHistorySize() {
    if (_maxEntries <= 0)
        return;
    const std::int32_t excess = _messages->Count() - _maxEntries;
    if (excess > 0)
        _messages->RemoveRange(0, excess);
}

// An unchanged count is neither saved nor announced. Otherwise the new value is stored before the
// event, so handlers read the current one.
void BaseChatRoom::SetUnreadMessagesCount(std::int32_t count) {
    if (count == _unreadMessagesCount)
        return;
    _unreadMessagesCount = count;
    if (IChatRoomHistory* history = History())
        history->SaveUnreadMessagesCount(count);
    OnUnreadMessagesCountChanged->Invoke();
}

// This version has no server to wait for, so it reports success before it returns and has no use
// for the failure callback.
void BaseChatRoom::Join(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed>) {
    if (onJoined)
        onJoined->Invoke(ferrox::Ref<BaseChatRoom>(this));
}

// Saves first and then lets go of the history. From then on History returns null, and the room can
// still take messages but no longer stores them.
void BaseChatRoom::SaveAndDropHistory() {
    if (IChatRoomHistory* history = History())
        history->SaveAndStopAutosave();
    _chatRoomHistory = nullptr;
}

void BaseChatRoom::Leave(ferrox::Ref<RoomCallback> onLeft, ferrox::Ref<ChatFailed>) {
    SaveAndDropHistory();
    if (onLeft)
        onLeft->Invoke(ferrox::Ref<BaseChatRoom>(this));
}

// Nothing goes to the server: the notice enters the room's own list by the same path as a received
// message, and so is sorted and saved like one.
void BaseChatRoom::SendPlayerBlockedMessage(ferrox::StringRef nickname, bool status) {
    auto notice = PlayerBlockedMessage::New(Now());
    StampLocalSender(*notice);
    notice->blockedPlayerNickname = std::move(nickname);
    notice->blockedStatus = status;
    RecieveMessage(ferrox::Ref<ChatMessage>(notice.Get()));
}

// ---- ChatRoom ----

FERROX_DESCRIBE(ChatRoom){VORN_CHATROOM_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ChatRoom> ChatRoom::New(
    RoomType roomType, ferrox::StringRef roomName, std::int32_t maxEntries,
    ferrox::Ref<ChatPlayRules> playRules, ferrox::Ref<System::Object> playOrders,
    ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> vornOnPort,
    ferrox::Ref<System::Object> timeProvider, ferrox::Ref<System::Object> chatRoomHistory,
    ferrox::Ref<System::Object> profanityFilter, ferrox::Ref<System::Object> playerDigest,
    bool useOfflineEmulation) {
    auto room = ferrox::New<ChatRoom>();
    room->InitChatRoom(roomType, std::move(roomName), maxEntries, std::move(playRules),
                       std::move(playOrders), std::move(vornOnRequests), std::move(enableScreen),
                       std::move(timer), std::move(vornOnPort), std::move(timeProvider),
                       std::move(chatRoomHistory), std::move(profanityFilter),
                       std::move(playerDigest), useOfflineEmulation);
    return room;
}

void ChatRoom::InitChatRoom(
    RoomType roomType, ferrox::StringRef roomName, std::int32_t maxEntries,
    ferrox::Ref<ChatPlayRules> playRules, ferrox::Ref<System::Object> playOrders,
    ferrox::Ref<System::Object> vornOnRequests, ferrox::Ref<EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Object> timer, ferrox::Ref<System::Object> vornOnPort,
    ferrox::Ref<System::Object> timeProvider, ferrox::Ref<System::Object> chatRoomHistory,
    ferrox::Ref<System::Object> profanityFilter, ferrox::Ref<System::Object> playerDigest,
    bool useOfflineEmulation) {
    // The fields of this class are set before Init, since Init already loads the history and
    // raises events on the room.
    _playOrders = std::move(playOrders);
    _vornOnRequests = std::move(vornOnRequests);
    _timer = std::move(timer);
    _enableScreen = std::move(enableScreen);
    _playersList = ShortcutList::New();
    Init(roomType, std::move(roomName), maxEntries, std::move(playRules), std::move(vornOnPort),
         std::move(timeProvider), std::move(chatRoomHistory), std::move(profanityFilter),
         std::move(playerDigest), useOfflineEmulation);
    // An offline room does not listen for pauses, so OnPause cannot start server requests for it.
    // A missing timer is accepted and only means the room does not react to pausing.
    if (!useOfflineEmulation) {
        if (auto* timerEvents = dynamic_cast<::Vorn::ClientKit::Common::ITimer*>(_timer.Get())) {
            // The handler is kept in a field because Leave has to pass the same one to
            // remove_OnPause.
            _pauseHandler = ::Vorn::ClientKit::Common::PauseHandler::Create<&ChatRoom::OnPause>(
                ferrox::Ref<ChatRoom>(this));
            timerEvents->add_OnPause(_pauseHandler);
        }
    }
}

// Throws when the service is missing, so a room can be created without it as long as no request is
// made.
ChatRoomRequests& ChatRoom::Requests() {
    return *As<ChatRoomRequests>(_vornOnRequests.Get(), "room requests");
}
ChatOrders& ChatRoom::Orders() {
    return *As<ChatOrders>(_playOrders.Get(), "chat orders");
}

// The text joins the local list only after the server has accepted it; on failure just onFail is
// called and the list stays unchanged.
void ChatRoom::SendTextMessage(ferrox::Ref<TextMessage> message, ferrox::Ref<ChatDone> onResponse,
                               ferrox::Ref<ChatFailed> onFail) {
    if (_useOfflineEmulation)
        return;
    // On success the play rules are told first, then the message is added, then the callback runs,
    // so a caller that refreshes its view finds the message there. The closure must be built
    // before the call below moves message away.
    auto sent =
        ChatDone::Bind(Capture(ferrox::Ref<ChatRoom>(this), message, onResponse), [](Closure* c) {
            auto* room = c->Get<ChatRoom>(0);
            ferrox::Ref<TextMessage> text(c->Get<TextMessage>(1));
            room->_playInfo->OnChatMessageSent(text->GetText());
            room->RecieveMessage(ferrox::Ref<ChatMessage>(text.Get()));
            if (auto* callback = c->Get<ChatDone>(2))
                callback->Invoke();
        });
    Requests().SendRoomMessage(_roomName, std::move(message), sent, std::move(onFail));
}

// Joining and resuming both go through Connect, the step that GeneralChatRoom does differently to
// get a channel name first.
void ChatRoom::Join(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed) {
    Connect(std::move(onJoined), std::move(onFailed));
}

void ChatRoom::Connect(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed) {
    BackendJoin(std::move(onJoined), std::move(onFailed));
}

// The request service reports success without arguments, so the closure adds the room that a
// RoomCallback expects. The room joined is whatever _roomName holds now, so a new name has to be
// set before this call.
void ChatRoom::BackendJoin(ferrox::Ref<RoomCallback> onJoined, ferrox::Ref<ChatFailed> onFailed) {
    auto joined = ChatDone::Bind(Capture(ferrox::Ref<ChatRoom>(this), onJoined), [](Closure* c) {
        if (auto* callback = c->Get<RoomCallback>(1))
            callback->Invoke(ferrox::Ref<BaseChatRoom>(c->Get<ChatRoom>(0)));
    });
    Requests().JoinRoom(_roomName, joined, std::move(onFailed));
}

void ChatRoom::BackendLeave(ferrox::Ref<RoomCallback> onLeft, ferrox::Ref<ChatFailed> onFailed) {
    auto left = ChatDone::Bind(Capture(ferrox::Ref<ChatRoom>(this), onLeft), [](Closure* c) {
        if (auto* callback = c->Get<RoomCallback>(1))
            callback->Invoke(ferrox::Ref<BaseChatRoom>(c->Get<ChatRoom>(0)));
    });
    Requests().LeaveRoom(_roomName, left, std::move(onFailed));
}

// Unlike the base version, it reports onLeft only once the server has answered. The history is
// saved before that, so it is kept even if the request fails.
void ChatRoom::Leave(ferrox::Ref<RoomCallback> onLeft, ferrox::Ref<ChatFailed> onFailed) {
    // Unsubscribing comes first, otherwise a later resume would join the room again after the
    // player left it. Clearing the handler lets a second Leave skip this step.
    if (_pauseHandler) {
        if (auto* timerEvents = dynamic_cast<::Vorn::ClientKit::Common::ITimer*>(_timer.Get()))
            timerEvents->remove_OnPause(_pauseHandler);
        _pauseHandler = nullptr;
    }
    SaveAndDropHistory();
    BackendLeave(std::move(onLeft), std::move(onFailed));
}

// Pausing leaves the server's room but keeps this object and its messages, and resuming joins
// again. The history is written at once when pausing.
void ChatRoom::OnPause(bool paused) {
    if (paused) {
        BackendLeave(nullptr, nullptr);
        if (IChatRoomHistory* history = History())
            history->WriteToFile();
        return;
    }
    // The screen is disabled until the join has ended, so both outcomes below have to enable it
    // again.
    if (_enableScreen)
        _enableScreen->Invoke(false);
    // Success and failure callbacks have different signatures, so each needs its own delegate for
    // the same action. Without the failure one, a failed join would leave the screen disabled.
    auto unblock = ChatDone::Bind(ferrox::Ref<ChatRoom>(this), [](ChatRoom* room) {
        if (room->_enableScreen)
            room->_enableScreen->Invoke(true);
    });
    auto joined = RoomCallback::Bind(ferrox::Ref<ChatRoom>(this),
                                     [](ChatRoom* room, ferrox::Ref<BaseChatRoom>) {
                                         if (room->_enableScreen)
                                             room->_enableScreen->Invoke(true);
                                     });
    Connect(joined, unblock);
}

// The answer arrives through a callback, so the old list stays in use until then. The same list
// object is refilled, a null answer empties it, and a failed request leaves it unchanged.
void ChatRoom::UpdatePlayersList() {
    auto received = PlayersReceived::Bind(ferrox::Ref<ChatRoom>(this),
                                          [](ChatRoom* room, ferrox::Ref<ShortcutList> players) {
                                              room->_playersList->Clear();
                                              if (players)
                                                  for (const auto& player : *players)
                                                      room->_playersList->Add(player);
                                          });
    Requests().GetPlayersInRoom(_roomName, received, nullptr);
}

// The nickname comes from the list last fetched by UpdatePlayersList, so a player who is not in it
// gets no notice.
void ChatRoom::AddPlayerBlockedMessage(ferrox::StringRef playerId, bool status) {
    for (const ferrox::Ref<PlayerShortcut>& player : *_playersList)
        if (player && SameText(player->playerId.Get(), playerId.Get())) {
            SendPlayerBlockedMessage(player->nickname, status);
            return;
        }
}

// ---- GeneralChatRoom ----

FERROX_DESCRIBE(GeneralChatRoom){VORN_GENERALCHATROOM_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<GeneralChatRoom> GeneralChatRoom::New(
    ferrox::StringRef roomName, std::int32_t maxEntries, ferrox::Ref<ChatPlayRules> playRules,
    ferrox::Ref<System::Object> playOrders, ferrox::Ref<System::Object> vornOnRequests,
    ferrox::Ref<EnableScreenCommand> enableScreen, ferrox::Ref<System::Object> timer,
    ferrox::Ref<System::Object> vornOnPort, ferrox::Ref<System::Object> timeProvider,
    ferrox::Ref<System::Object> chatRoomHistory, ferrox::Ref<System::Object> profanityFilter,
    ferrox::Ref<System::Object> playerDigest, bool useOfflineEmulation) {
    auto room = ferrox::New<GeneralChatRoom>();
    // Has to exist before InitChatRoom, because GetMessages and CheckHistorySize in this class use
    // it without a null test.
    room->_oldMessages = MessageList::New();
    // The name given here is the prefix for requesting a channel. It is kept apart because
    // _roomName is later overwritten with the assigned channel, and it must be copied before
    // roomName is moved below.
    if (!useOfflineEmulation)
        room->_roomPrefix = roomName;
    room->InitChatRoom(RoomType::General, std::move(roomName), maxEntries, std::move(playRules),
                       std::move(playOrders), std::move(vornOnRequests), std::move(enableScreen),
                       std::move(timer), std::move(vornOnPort), std::move(timeProvider),
                       std::move(chatRoomHistory), std::move(profanityFilter),
                       std::move(playerDigest), useOfflineEmulation);
    return room;
}

// The limit covers both lists together, and messages from earlier channels go first. With a limit
// of 50, 2 old and 51 current messages, the excess is 3: both old ones are removed and then the
// first current one.
void GeneralChatRoom::CheckHistorySize() {
    if (_maxEntries <= 0)
        return;
    std::int32_t excess = _messages->Count() + _oldMessages->Count() - _maxEntries;
    if (excess < 1)
        return;
    const std::int32_t fromOld = std::min(excess, _oldMessages->Count());
    _oldMessages->RemoveRange(0, fromOld);
    excess -= fromOld;
    if (excess > 0)
        _messages->RemoveRange(0, std::min(excess, _messages->Count()));
}

// Builds a new list on each call, earlier channels first, and leaves out a message already added.
// Changing the result does not change the room.
ferrox::Ref<MessageList> GeneralChatRoom::GetMessages() {
    auto all = MessageList::New(_oldMessages->Count() + _messages->Count());
    for (const auto& m : *_oldMessages)
        if (!all->Contains(m))
            all->Add(m);
    for (const auto& m : *_messages)
        if (!all->Contains(m))
            all->Add(m);
    return all;
}

// Asks for a channel name by prefix on each connect, also after a pause, so the room may come back
// on another channel. The join itself follows in OnChannelAssigned.
void GeneralChatRoom::Connect(ferrox::Ref<RoomCallback> onJoined,
                              ferrox::Ref<ChatFailed> onFailed) {
    auto assigned = RoomNameAssigned::Bind(
        Capture(ferrox::Ref<GeneralChatRoom>(this), onJoined, onFailed),
        [](Closure* c, ferrox::StringRef name) {
            c->Get<GeneralChatRoom>(0)->OnChannelAssigned(
                std::move(name), ferrox::Ref<RoomCallback>(c->Get<RoomCallback>(1)),
                ferrox::Ref<ChatFailed>(c->Get<ChatFailed>(2)));
        });
    // The wrapper gives the service a callback to invoke even when the caller passed none.
    auto failed = ChatFailed::Bind(Capture(onFailed), [](Closure* c) {
        if (auto* callback = c->Get<ChatFailed>(0))
            callback->Invoke();
    });
    Orders().GetGeneralChatRoomName(_roomPrefix, assigned, failed);
}

// Handles three cases: the first channel adds a notice to the loaded messages, the same channel as
// before just joins again, and a different one sets the current messages aside and adds a notice.
void GeneralChatRoom::OnChannelAssigned(ferrox::StringRef name, ferrox::Ref<RoomCallback> onJoined,
                                        ferrox::Ref<ChatFailed> onFailed) {
    if (!name || name->GetLength() == 0) {
        // No channel: nothing to join.
        if (onFailed)
            onFailed->Invoke();
        return;
    }
    // Set before the steps below, as both the channel number and the join request are taken from
    // _roomName.
    _roomName = name;
    const bool first = !_previousName || _previousName->GetLength() == 0;
    const bool moved = !first && !SameText(_previousName.Get(), name.Get());
    // The current messages move to the old list before the notice is made, so the notice becomes
    // the first entry of the new channel's list.
    if (moved) {
        for (const auto& m : *_messages)
            _oldMessages->Add(m);
        _messages = MessageList::New();
    }
    if (first || moved)
        SendChatChannelMessage();
    _previousName = _roomName;
    BackendJoin(std::move(onJoined), std::move(onFailed));
}

// The number shown is a hash of the channel's name, so returning to a channel gives the same
// number. It can be negative. Like other notices, this one is only added locally.
void GeneralChatRoom::SendChatChannelMessage() {
    auto notice = ChatChannelMessage::New(Now());
    StampLocalSender(*notice);
    notice->channelNumber = StableHash(_roomName.Get());
    RecieveMessage(ferrox::Ref<ChatMessage>(notice.Get()));
}

// ---- PrivateChatRoom ----

FERROX_DESCRIBE(PrivateChatRoom){VORN_PRIVATECHATROOM_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<PrivateChatRoom> PrivateChatRoom::New(
    ferrox::Ref<PlayerShortcut> interlocutor, ferrox::StringRef roomName, std::int32_t maxEntries,
    ferrox::Ref<ChatPlayRules> playInfo, ferrox::Ref<System::Object> playOrders,
    ferrox::Ref<System::Object> vornOnPort, ferrox::Ref<System::Object> timeProvider,
    ferrox::Ref<System::Object> chatRoomHistory, ferrox::Ref<System::Object> chatService,
    ferrox::Ref<System::Object> profanityFilter, ferrox::Ref<System::Object> playerDigest,
    bool useOfflineEmulation) {
    // Refused here because the other methods use the interlocutor without a null test.
    if (!interlocutor)
        ferrox::corlib::ThrowArgumentNull("interlocutor");
    auto room = ferrox::New<PrivateChatRoom>();
    room->_interlocutor = std::move(interlocutor);
    room->_playOrders = std::move(playOrders);
    room->_chatService = chatService;
    room->Init(RoomType::Private, std::move(roomName), maxEntries, std::move(playInfo),
               std::move(vornOnPort), std::move(timeProvider), std::move(chatRoomHistory),
               std::move(profanityFilter), std::move(playerDigest), useOfflineEmulation);
    return room;
}

// Delivers the text as a mail to the interlocutor, with the message's own time. As in a server
// room, it appears in the list only after the mail has been accepted.
void PrivateChatRoom::SendTextMessage(ferrox::Ref<TextMessage> message,
                                      ferrox::Ref<ChatDone> onResponse,
                                      ferrox::Ref<ChatFailed> onFail) {
    auto mail =
        Model::Mailing::PrivateChatMail::New(ferrox::Ref<GeneralMessage>(message.Get()),
                                             _interlocutor->playerId, message->GetTimeStamp());
    auto sent = ChatDone::Bind(Capture(ferrox::Ref<PrivateChatRoom>(this), message, onResponse),
                               [](Closure* c) {
                                   c->Get<PrivateChatRoom>(0)->RecieveMessage(
                                       ferrox::Ref<ChatMessage>(c->Get<TextMessage>(1)));
                                   if (auto* callback = c->Get<ChatDone>(2))
                                       callback->Invoke();
                               });
    As<ChatOrders>(_playOrders.Get(), "chat orders")
        ->SendPrivateChatMail(mail, sent, std::move(onFail));
}

// Takes only messages that carry a sender. Null and other kinds are dropped here, before the base
// class sees them.
void PrivateChatRoom::RecieveMessage(ferrox::Ref<ChatMessage> message) {
    auto* general = dynamic_cast<GeneralMessage*>(message.Get());
    if (!general)
        return;
    // A message from the interlocutor under a different nickname means the player was renamed, so
    // the stored nickname is updated and the private rooms are saved. Notices stamped with the
    // local player's id do not match and leave it alone.
    if (SameText(general->senderId.Get(), _interlocutor->playerId.Get()) &&
        !SameText(general->senderNickname.Get(), _interlocutor->nickname.Get())) {
        _interlocutor->nickname = general->senderNickname;
        // The service is held by a weak reference and may be gone. The new nickname then still
        // applies to this room but is not saved from here.
        if (auto service = _chatService.Lock())
            if (auto* saver = dynamic_cast<IChatService*>(service.Get()))
                saver->SavePrivateRooms();
    }
    // Moving the message has to come last, since general points into the same object.
    BaseChatRoom::RecieveMessage(std::move(message));
}

// The list is new on each call, but it holds the room's own interlocutor object, so a change to
// that player reaches the room.
ferrox::Ref<ShortcutList> PrivateChatRoom::GetPlayersList() {
    auto list = ShortcutList::New();
    list->Add(_interlocutor);
    return list;
}

// A private room has one other player, so any other id is ignored.
void PrivateChatRoom::AddPlayerBlockedMessage(ferrox::StringRef playerId, bool status) {
    if (SameText(playerId.Get(), _interlocutor->playerId.Get()))
        SendPlayerBlockedMessage(_interlocutor->nickname, status);
}

// The service interfaces have no fields to describe, so their bodies stay empty.
FERROX_DESCRIBE(ChatRoomRequests) {}
FERROX_DESCRIBE(ChatOrders) {}
FERROX_DESCRIBE(IChatRoomHistory) {}
FERROX_DESCRIBE(IProfanityFilter) {}
FERROX_DESCRIBE(IChatService) {}

// The namespaces given as text are the names the run time knows the classes by, and three of the
// interfaces are filed under a different one from their C++ namespace. Base classes are registered
// before the rooms derived from them.
void RegisterChatRoomClasses(ferrox::Image& image) {
    const char* ns = "Vorn.Tarnwick.Game.Operators";
    ferrox::RegisterInterface<ChatRoomRequests>(image, ns);
    ferrox::RegisterInterface<ChatOrders>(image, ns);
    ferrox::RegisterInterface<IChatRoomHistory>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterInterface<IProfanityFilter>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterInterface<IChatService>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterClass<BaseChatRoom>(image, ns);
    ferrox::RegisterClass<ChatRoom>(image, ns);
    ferrox::RegisterClass<GeneralChatRoom>(image, ns);
    ferrox::RegisterClass<PrivateChatRoom>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Operators
