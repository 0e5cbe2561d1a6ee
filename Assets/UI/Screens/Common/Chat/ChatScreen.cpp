/*
 * Keeps the chat dialog in step with the chat service: which room is open, which category it
 * belongs to, which tabs and messages are listed, and how a typed message goes out. The service
 * holds the current room. Choosing a tab or a category only asks it to switch, and its event comes
 * back through HandleCurrentRoomChanged into HandleRoomChanged, which moves the subscription and
 * the mode. The Read and Query methods compute values on demand, and SignalStuffThatChanged
 * announces that they may differ. Each New adds handlers that the matching OnDestroyed has to take
 * off again.
 */
#include "UI/Screens/Common/Chat/ChatScreen.h"

#include "Game/Model/Chat/ChatRules.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat {

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using Services::Analytics::GameEvents;
using Services::Analytics::GameFeature;
using Tarnwick::Game::Model::Chat::ChatRules;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Model::Terms::ValidationResult;
using UIIoC::Common::ViewModels::Listeners::Add;
using UIIoC::Common::ViewModels::Listeners::Raise;
using UIIoC::Common::ViewModels::Listeners::Remove;
namespace Ops = Tarnwick::Game::Operators;
namespace Model = Tarnwick::Game::Model::Chat;
using RoomList = System::Collections::Generic::List<ChatRoomRef>;
using TextList = System::Collections::Generic::List<TextMessageRef>;

// Besides the ASCII blanks this covers the no-break space and the ideographic space, so a message
// of nothing but those counts as empty.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
           c == u'\u00a0' || c == u'\u3000';
}

// Cuts blanks at both ends and keeps those inside: "  a b \n" becomes "a b". Null and all-blank
// input both give an empty string, never null.
ferrox::StringRef Trimmed(const System::String* text) {
    if (!text)
        return ferrox::NewString("");
    std::u16string_view view = text->View();
    // Both loops test for empty first, because front() and back() are undefined on an empty view,
    // and an all-blank text is used up by this first loop.
    while (!view.empty() && IsBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsBlank(view.back()))
        view.remove_suffix(1);
    return ferrox::NewStringUtf16(std::u16string(view));
}

// Shared by ReadCanSendMessage and SendMessage, so the button and the send agree on what counts as
// a message. The length test spares an empty text the copy made by Trimmed.
bool HasText(const System::String* text) {
    return text && text->GetLength() > 0 && Trimmed(text)->GetLength() > 0;
}

// Unlike RoomTypeToMode this has an answer for every type: whatever is neither Alliance nor
// General is reported as private chat.
GameFeature FeatureOf(RoomType type) {
    if (type == RoomType::Alliance)
        return GameFeature::Guild_Chat;
    return type == RoomType::General ? GameFeature::Global_Chat : GameFeature::Private_Chat;
}

Mode ModeAfterChange(RoomType type) {
    if (type == RoomType::Alliance)
        return Mode::Alliance;
    return type == RoomType::General ? Mode::General : Mode::Private;
}

} // namespace

// Only the three types with a category have a mode. AllianceNotifications and unknown values end
// in the exception, so a caller that may meet them has to test first, as HandleModeChanged does.
Mode RoomTypeToMode(RoomType type) {
    switch (type) {
    case RoomType::General:
        return Mode::General;
    case RoomType::Alliance:
        return Mode::Alliance;
    case RoomType::Private:
        return Mode::Private;
    default:
        break;
    }
    ferrox::Throw<System::NotImplementedException>("Unknown room type");
}

// The table is indexed by the numeric value of Mode, so its order must match the enum's. A new
// mode needs an entry here and a wider range check.
RoomType ModeToRoomType(Mode mode) {
    static constexpr RoomType kTypes[] = {RoomType::General, RoomType::Alliance, RoomType::Private};
    const auto index = static_cast<std::int32_t>(mode);
    // Stops a value cast from an integer outside 0 to 2 from reading past the table.
    if (index < 0 || index > 2)
        ferrox::Throw<System::NotImplementedException>("Unknown mode.");
    return kTypes[index];
}

// --- a room tab

FERROX_DESCRIBE(IChatRoomButtonViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(ChatRoomButtonViewModel) {
    VORN_CHATROOMBUTTONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Select);
    FERROX_METHOD(builder, ShowMenu);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadUnreadCount);
    FERROX_METHOD(builder, ReadUnreadCountVisible);
    FERROX_METHOD(builder, ReadIsSelected);
    FERROX_METHOD(builder, HandleChanged);
    FERROX_METHOD(builder, HandleCurrentRoomChanged);
}

// Adds three handlers, and OnDestroyed removes the same three. The arguments are checked before
// the object exists, so a failed call leaves no subscription behind.
ferrox::Ref<ChatRoomButtonViewModel> ChatRoomButtonViewModel::New(ChatServiceRef chatService,
                                                                  ChatRoomRef room) {
    if (!chatService)
        ferrox::corlib::ThrowArgumentNull("chatService");
    if (!room)
        ferrox::corlib::ThrowArgumentNull("room");
    ferrox::Ref<ChatRoomButtonViewModel> vm = ferrox::New<ChatRoomButtonViewModel>();
    // The members are filled first because the subscriptions below go through them; the parameters
    // are empty after the move.
    vm->_chatService = std::move(chatService);
    vm->_room = std::move(room);
    vm->_chatService->add_OnCurrentRoomChanged(
        Ops::CurrentRoomEvent::Create<&ChatRoomButtonViewModel::HandleCurrentRoomChanged>(vm));
    vm->_room->add_OnStateChanged(
        System::Action<>::Create<&ChatRoomButtonViewModel::HandleChanged>(vm));
    vm->_room->add_OnUnreadMessagesCountChanged(
        System::Action<>::Create<&ChatRoomButtonViewModel::HandleChanged>(vm));
    return vm;
}

// The handlers were not stored, so removal builds an equal delegate from the same method and the
// same object. The null tests cover an instance that was created without New and has no service or
// room.
void ChatRoomButtonViewModel::OnDestroyed() {
    const ferrox::Ref<ChatRoomButtonViewModel> self(this);
    if (_chatService)
        _chatService->remove_OnCurrentRoomChanged(
            Ops::CurrentRoomEvent::Create<&ChatRoomButtonViewModel::HandleCurrentRoomChanged>(
                self));
    if (_room) {
        _room->remove_OnStateChanged(
            System::Action<>::Create<&ChatRoomButtonViewModel::HandleChanged>(self));
        _room->remove_OnUnreadMessagesCountChanged(
            System::Action<>::Create<&ChatRoomButtonViewModel::HandleChanged>(self));
    }
    // Dropping the listeners cuts the tab's link to the chat view model that MakeTab attached.
    onClick = nullptr;
    onLongTap = nullptr;
    IChatRoomButtonViewModel::OnDestroyed();
}

void ChatRoomButtonViewModel::add_onClick(ferrox::Ref<RoomTabHandler> handler) {
    Add(onClick, handler);
}
void ChatRoomButtonViewModel::remove_onClick(ferrox::Ref<RoomTabHandler> handler) {
    Remove(onClick, handler);
}
void ChatRoomButtonViewModel::add_onLongTap(ferrox::Ref<RoomTabHandler> handler) {
    Add(onLongTap, handler);
}
void ChatRoomButtonViewModel::remove_onLongTap(ferrox::Ref<RoomTabHandler> handler) {
    Remove(onLongTap, handler);
}

// Tap handlers pass this id to FindVisibleRoom instead of taking the room from the tab, so a room
// that has meanwhile left the visible list is not found.
ferrox::StringRef ChatRoomButtonViewModel::roomId() {
    return _room->GetId();
}

// Escaped for the label, so markup in a room's name shows literally. QueryRooms sorts by the
// unescaped name.
ferrox::StringRef ChatRoomButtonViewModel::ReadName() {
    return EscapedText(_room->GetNameLocalized().Get());
}
std::int32_t ChatRoomButtonViewModel::ReadUnreadCount() {
    return _room->unreadMessagesCount();
}
// Goes through the unreadCount property and not straight to the room, so the badge is shown or
// hidden by the same value that it displays.
bool ChatRoomButtonViewModel::ReadUnreadCountVisible() {
    return unreadCount()->get_value() > 0;
}
// Compares the objects, not the ids. With no current room no tab is selected, since _room is never
// null after New.
bool ChatRoomButtonViewModel::ReadIsSelected() {
    return _chatService->GetCurrentRoom().Get() == _room.Get();
}

void ChatRoomButtonViewModel::HandleChanged() {
    SignalStuffThatChanged();
}
// The new room is not needed, because ReadIsSelected asks the service. Every tab hears the event,
// so the one left behind loses its mark as the new one gains it.
void ChatRoomButtonViewModel::HandleCurrentRoomChanged(ChatRoomRef) {
    SignalStuffThatChanged();
}

// Defines a property accessor that passes its Read method to Cache as the getter. The logic stays
// in the Read methods; a new property needs a Read method and one line below.
#define VORN_TAB_CACHE(T_, Name_, Reader_)                                                         \
    Readable<T_> ChatRoomButtonViewModel::Name_() {                                                \
        return Cache<T_>(System::Func<T_>::Create<&ChatRoomButtonViewModel::Reader_>(              \
            ferrox::Ref<ChatRoomButtonViewModel>(this)));                                          \
    }
VORN_TAB_CACHE(ferrox::StringRef, name, ReadName)
VORN_TAB_CACHE(std::int32_t, unreadCount, ReadUnreadCount)
VORN_TAB_CACHE(bool, unreadCountVisible, ReadUnreadCountVisible)
VORN_TAB_CACHE(bool, isSelected, ReadIsSelected)
#undef VORN_TAB_CACHE

void ChatRoomButtonViewModel::Select() {
    // A listener may switch the room and thereby have this tab destroyed while it is still raising
    // the event. The extra reference keeps the object alive until the call returns.
    const ferrox::Ref<ChatRoomButtonViewModel> keep(this);
    Raise(onClick, ferrox::Ref<IChatRoomButtonViewModel>(this));
}

// Raised for a tab of any room type; the chat view model decides in HandleLongTapOnRoom that only
// private rooms have a menu.
void ChatRoomButtonViewModel::ShowMenu() {
    const ferrox::Ref<ChatRoomButtonViewModel> keep(this);
    Raise(onLongTap, ferrox::Ref<IChatRoomButtonViewModel>(this));
}

// --- the dialog's view model

FERROX_DESCRIBE(IChatViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(ChatViewModel) {
    VORN_CHATVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SendMessage);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, AppendText);
    FERROX_METHOD(builder, QuoteMessage);
    FERROX_METHOD(builder, ReadGeneralCount);
    FERROX_METHOD(builder, ReadAllianceCount);
    FERROX_METHOD(builder, ReadPrivateCount);
    FERROX_METHOD(builder, ReadRoomListVisible);
    FERROX_METHOD(builder, ReadCanSendMessage);
    FERROX_METHOD(builder, ReadCharacterLimit);
    FERROX_METHOD(builder, QueryRooms);
    FERROX_METHOD(builder, QueryMessages);
    FERROX_METHOD(builder, MakeTab);
    FERROX_METHOD(builder, DestroyTab);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, HandleRoomChanged);
    FERROX_METHOD(builder, HandleCurrentRoomChanged);
    FERROX_METHOD(builder, HandleModeChanged);
    FERROX_METHOD(builder, HandleRoomSelected);
    FERROX_METHOD(builder, HandleLongTapOnRoom);
    FERROX_METHOD(builder, HandleListChanged);
    FERROX_METHOD(builder, HandleSignal);
    FERROX_METHOD(builder, HandleChatMessage);
    FERROX_METHOD(builder, HandlePlayerBlocked);
    FERROX_METHOD(builder, HandleSent);
    FERROX_METHOD(builder, HandleSendFailed);
}

// The order matters: fields, holders and events are ready before the first subscription, and the
// current room is taken up last. The rules, the chat rules, the service and the item factory are
// required; the remaining arguments may be null and are tested where they are used.
ferrox::Ref<ChatViewModel> ChatViewModel::New(
    ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> chatRules,
    ChatServiceRef chatService, ferrox::Ref<System::Action<>> close,
    ferrox::Ref<MessageFactory> itemFactory,
    ferrox::Ref<ChatPrivateRoomActions::ShowChatPrivateRoomActionsCommand> openPrivateActions,
    ferrox::Ref<EnableScreenCommand> enableScreen, ferrox::Ref<MessageDialogCommand> showMessage,
    ferrox::Ref<ConfirmationDialogCommand> confirmation, ferrox::Ref<GameEvents> gameEvents) {
    // The cast gives null for a missing object as well as for one of another type, so both are
    // reported as a null argument.
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    auto* copyRules = dynamic_cast<ChatRules*>(chatRules.Get());
    if (!copyRules)
        ferrox::corlib::ThrowArgumentNull("chatRules");
    if (!chatService)
        ferrox::corlib::ThrowArgumentNull("chatService");
    if (!itemFactory)
        ferrox::corlib::ThrowArgumentNull("itemFactory");
    ferrox::Ref<ChatViewModel> vm = ferrox::New<ChatViewModel>();
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_chatRules = ferrox::Ref<ChatRules>(copyRules);
    vm->_chatService = std::move(chatService);
    vm->_close = std::move(close);
    vm->_itemFactory = std::move(itemFactory);
    vm->_openPrivateChatActions = std::move(openPrivateActions);
    vm->_enableScreen = std::move(enableScreen);
    vm->_showMessage = std::move(showMessage);
    vm->_confirmationCommand = std::move(confirmation);
    vm->_gameEvents = std::move(gameEvents);
    // The mode gets its first value before HandleModeChanged is attached, so this assignment does
    // not switch rooms.
    vm->_mode = Holder<Mode>::New(Mode::General);
    vm->_messageToSend = Holder<ferrox::Ref<System::String>>::New(nullptr);
    // Empty first listeners: raising never finds the events empty.
    vm->ScrollToEndRequired = System::Action<>::Static([] {});
    vm->OnRoomChanged = System::Action<>::Static([] {});
    Ops::ChatService& service = *vm->_chatService;
    service.add_OnRoomListChanged(System::Action<>::Create<&ChatViewModel::HandleSignal>(vm));
    service.add_OnCurrentRoomChanged(
        Ops::CurrentRoomEvent::Create<&ChatViewModel::HandleCurrentRoomChanged>(vm));
    service.add_OnPlayerBlocked(
        Ops::PlayerBlockedEvent::Create<&ChatViewModel::HandlePlayerBlocked>(vm));
    service.add_OnChatMessageRecieved(
        Ops::ChatMessageEvent::Create<&ChatViewModel::HandleChatMessage>(vm));
    // canSendMessage depends on the typed text, so each change of the input has to signal.
    vm->_messageToSend->add_onValueChanged(
        System::Action<>::Create<&ChatViewModel::HandleSignal>(vm));
    vm->_mode->add_onValueChanged(System::Action<>::Create<&ChatViewModel::HandleModeChanged>(vm));
    // Takes up the room that was already current before the dialog opened, for which no event will
    // come. Without one the mode stays General and _currentRoom stays null.
    vm->HandleRoomChanged();
    return vm;
}

void ChatViewModel::OnDestroyed() {
    const ferrox::Ref<ChatViewModel> self(this);
    if (_gameEvents)
        Services::Analytics::Raise(_gameEvents->OnCurrentFeatureEnded);
    // Only one room carries this handler at a time, because HandleRoomChanged moves it on each
    // switch.
    if (_currentRoom)
        _currentRoom->remove_OnStateChanged(
            System::Action<>::Create<&ChatViewModel::HandleListChanged>(self));
    if (_mode)
        _mode->remove_onValueChanged(
            System::Action<>::Create<&ChatViewModel::HandleModeChanged>(self));
    if (_messageToSend)
        _messageToSend->remove_onValueChanged(
            System::Action<>::Create<&ChatViewModel::HandleSignal>(self));
    if (_chatService) {
        Ops::ChatService& service = *_chatService;
        service.remove_OnRoomListChanged(
            System::Action<>::Create<&ChatViewModel::HandleSignal>(self));
        service.remove_OnCurrentRoomChanged(
            Ops::CurrentRoomEvent::Create<&ChatViewModel::HandleCurrentRoomChanged>(self));
        service.remove_OnPlayerBlocked(
            Ops::PlayerBlockedEvent::Create<&ChatViewModel::HandlePlayerBlocked>(self));
        service.remove_OnChatMessageRecieved(
            Ops::ChatMessageEvent::Create<&ChatViewModel::HandleChatMessage>(self));
    }
    // A send still out when the dialog goes releases its block here.
    m_SendBlock.Release();
    IChatViewModel::OnDestroyed();
}

void ChatViewModel::add_ScrollToEndRequired(ferrox::Ref<System::Action<>> handler) {
    Add(ScrollToEndRequired, handler);
}
void ChatViewModel::remove_ScrollToEndRequired(ferrox::Ref<System::Action<>> handler) {
    Remove(ScrollToEndRequired, handler);
}
void ChatViewModel::add_OnRoomChanged(ferrox::Ref<System::Action<>> handler) {
    Add(OnRoomChanged, handler);
}
void ChatViewModel::remove_OnRoomChanged(ferrox::Ref<System::Action<>> handler) {
    Remove(OnRoomChanged, handler);
}

// Brings _currentRoom and the mode in line with the service. It asks the service for the room
// instead of taking a parameter, so New and the event handler can share it.
void ChatViewModel::HandleRoomChanged() {
    const ferrox::Ref<ChatViewModel> keep(this);
    const ChatRoomRef room = _chatService->GetCurrentRoom();
    // HandleModeChanged sets a null room for a category without rooms. Returning here leaves the
    // category that the player has just chosen in place.
    if (!room)
        return;
    // Set even when the room turns out to be the same, so the mode always follows the room's
    // category. The change calls HandleModeChanged, which finds the service's room already in that
    // mode and returns, so the two do not chase each other.
    _mode->set_value(RoomTypeToMode(room->GetRoomType()));
    if (room.Get() == _currentRoom.Get())
        return;
    // What arrived while the old room was open counts as read. Its handler must go before
    // _currentRoom is replaced, or later changes in the old room would reset the new room's count
    // and scroll its list.
    if (_currentRoom) {
        _currentRoom->ResetUnreadMessagesCount();
        _currentRoom->remove_OnStateChanged(
            System::Action<>::Create<&ChatViewModel::HandleListChanged>(keep));
    }
    _currentRoom = room;
    _currentRoom->add_OnStateChanged(
        System::Action<>::Create<&ChatViewModel::HandleListChanged>(keep));
    _currentRoom->ResetUnreadMessagesCount();
    _mode->set_value(ModeAfterChange(room->GetRoomType()));
    if (_gameEvents)
        Services::Analytics::Raise(_gameEvents->OnFeatureStarted, FeatureOf(room->GetRoomType()));
    // Signalled before OnRoomChanged is raised, so that a listener reacting to the event reads the
    // new room's values.
    SignalStuffThatChanged();
    Raise(OnRoomChanged);
}

// Adds the opened event to HandleRoomChanged. New calls that method directly, so the room present
// at the start raises OnFeatureStarted but not OnChatOpened.
void ChatViewModel::HandleCurrentRoomChanged(ChatRoomRef) {
    const ferrox::Ref<ChatViewModel> keep(this);
    HandleRoomChanged();
    if (_gameEvents && _currentRoom)
        Services::Analytics::Raise(_gameEvents->OnChatOpened, _currentRoom->GetRoomType());
}

// Runs when the player picks a category and also when HandleRoomChanged sets the mode. It changes
// no field itself; it asks the service for a room of the new category.
void ChatViewModel::HandleModeChanged() {
    const ferrox::Ref<ChatViewModel> keep(this);
    const Mode mode = _mode->get_value();
    // The message only informs and does not end the method. The local reference keeps the command
    // alive while it runs, a pattern repeated at the other optional commands.
    if (mode == Mode::Alliance &&
        _info->IsPlayerEligibleToUseAlliance() != ValidationResult::Passed)
        if (ferrox::Ref<MessageDialogCommand> show = _showMessage)
            show->Invoke(Strings::GetString("IDS_FEATURE_LOCKED"),
                         Strings::GetStringFormat(
                             "IDS_FEATURE_LOCKED_ALLIANCE",
                             {std::to_string(_info->GetPlayerLevelRequirementToUseAlliance())}),
                         System::Action<>::Static([] {}));
    const ChatRoomRef current = _chatService->GetCurrentRoom();
    if (current) {
        // A room without a category (the notifications room) never equals a mode.
        const RoomType type = current->GetRoomType();
        // The notifications type must be tested first, because RoomTypeToMode throws for it. A
        // room already in the wanted category stays current, so setting the mode does not throw
        // the player out of the second private room into the first.
        if (type != RoomType::AllianceNotifications && RoomTypeToMode(type) == mode)
            return;
    }
    // The first room in the service's order is taken, which need not be the first tab, since
    // QueryRooms sorts by name. A category without visible rooms clears the current room.
    const ferrox::Ref<RoomList> rooms = RoomsOf(mode);
    _chatService->SetCurrentRoom(rooms->Count() > 0 ? (*rooms)[0] : nullptr);
}

// Returns a new list on each call, in the service's order, with null entries skipped. The caller
// may index it freely but has to check the count, because a missing service list gives an empty
// result.
ferrox::Ref<RoomList> ChatViewModel::RoomsOf(Mode mode) {
    const RoomType type = ModeToRoomType(mode);
    ferrox::Ref<RoomList> found = RoomList::New();
    if (const ferrox::Ref<Ops::RoomList> visible = _chatService->GetVisibleRooms())
        for (std::int32_t i = 0; i < visible->Count(); ++i)
            if (const ChatRoomRef& room = (*visible)[i]; room && room->GetRoomType() == type)
                found->Add(room);
    return found;
}

// Compares the ids as text, so the tab's string need not be the same object. A null id on either
// side matches nothing, and a room that is no longer visible gives an empty reference.
ChatRoomRef ChatViewModel::FindVisibleRoom(const System::String* roomId) {
    if (const ferrox::Ref<Ops::RoomList> visible = _chatService->GetVisibleRooms())
        for (std::int32_t i = 0; i < visible->Count(); ++i)
            if (const ChatRoomRef& room = (*visible)[i]) {
                const ferrox::StringRef id = room->GetId();
                if (id && roomId && id->View() == roomId->View())
                    return room;
            }
    return {};
}

// Sums the unread messages over the visible rooms of one type: private rooms with 3, 0 and 2
// unread give 5. Rooms outside the three categories show up in no total.
std::int32_t ChatViewModel::CategoryCount(RoomType type) {
    std::int32_t count = 0;
    if (const ferrox::Ref<Ops::RoomList> visible = _chatService->GetVisibleRooms())
        for (std::int32_t i = 0; i < visible->Count(); ++i)
            if (const ChatRoomRef& room = (*visible)[i]; room && room->GetRoomType() == type)
                count += room->unreadMessagesCount();
    return count;
}

std::int32_t ChatViewModel::ReadGeneralCount() {
    return CategoryCount(RoomType::General);
}
std::int32_t ChatViewModel::ReadAllianceCount() {
    return CategoryCount(RoomType::Alliance);
}
std::int32_t ChatViewModel::ReadPrivateCount() {
    return CategoryCount(RoomType::Private);
}
// Tabs are offered for private chats only, and only when there is at least one; in the other modes
// the category itself stands for the room.
bool ChatViewModel::ReadRoomListVisible() {
    return _mode->get_value() == Mode::Private && RoomsOf(Mode::Private)->Count() > 0;
}
bool ChatViewModel::ReadCanSendMessage() {
    // Offline there is no room, but a typed message still takes its tap: it says why it is not
    // sent.
    return (_currentRoom || IsOffline()) && HasText(_messageToSend->get_value().Get());
}

// Either flag is enough. The service's own covers the case without a current room, in which the
// room cannot be asked.
bool ChatViewModel::IsOffline() {
    return (_chatService && _chatService->IsOfflineEmulation()) ||
           (_currentRoom && _currentRoom->IsOfflineEmulation());
}
// The limit is only published here for the input; SendMessage neither shortens nor refuses a
// longer text.
std::int32_t ChatViewModel::ReadCharacterLimit() {
    return _info->GetMaxMessageLength();
}

#define VORN_CHATVM_CACHE(T_, Name_, Reader_)                                                      \
    Readable<T_> ChatViewModel::Name_() {                                                          \
        return Cache<T_>(                                                                          \
            System::Func<T_>::Create<&ChatViewModel::Reader_>(ferrox::Ref<ChatViewModel>(this)));  \
    }
VORN_CHATVM_CACHE(std::int32_t, unreadGeneralMessagesCount, ReadGeneralCount)
VORN_CHATVM_CACHE(std::int32_t, unreadAllianceMessagesCount, ReadAllianceCount)
VORN_CHATVM_CACHE(std::int32_t, unreadPrivateMessagesCount, ReadPrivateCount)
VORN_CHATVM_CACHE(bool, roomListVisible, ReadRoomListVisible)
VORN_CHATVM_CACHE(bool, canSendMessage, ReadCanSendMessage)
VORN_CHATVM_CACHE(std::int32_t, characterLimit, ReadCharacterLimit)
#undef VORN_CHATVM_CACHE

ferrox::Ref<RoomList> ChatViewModel::QueryRooms() {
    ferrox::Ref<RoomList> rooms = RoomsOf(_mode->get_value());
    // Each name is fetched once and kept beside its room, so the sort compares fixed keys. A room
    // without a name gets an empty key and comes first.
    std::vector<std::pair<std::u16string, ChatRoomRef>> named;
    for (std::int32_t i = 0; i < rooms->Count(); ++i) {
        const ferrox::StringRef name = (*rooms)[i]->GetNameLocalized();
        named.emplace_back(name ? std::u16string(name->View()) : std::u16string(), (*rooms)[i]);
    }
    // The order is by UTF-16 code unit, not by the language's alphabet: "Zoe" comes before "adam"
    // because Z is 0x5A and a is 0x61. The stable sort leaves rooms of the same name in the
    // service's order, so their tabs do not swap places from one query to the next.
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ferrox::Ref<RoomList> sorted = RoomList::New();
    for (auto& entry : named)
        sorted->Add(entry.second);
    return sorted;
}

// Without a room the result is an empty list, not null. The room's order is kept.
ferrox::Ref<TextList> ChatViewModel::QueryMessages() {
    ferrox::Ref<TextList> texts = TextList::New();
    if (!_currentRoom)
        return texts;
    if (const ferrox::Ref<Ops::MessageList> all = _currentRoom->GetMessages())
        for (std::int32_t i = 0; i < all->Count(); ++i)
            if (auto* text = dynamic_cast<Model::TextMessage*>((*all)[i].Get()))
                texts->Add(TextMessageRef(text));
    return texts;
}

// Called by the room collection for a room that has no tab yet. The two handlers added here are
// the ones DestroyTab takes off.
ferrox::Ref<IChatRoomButtonViewModel> ChatViewModel::MakeTab(ChatRoomRef room) {
    const ferrox::Ref<ChatViewModel> self(this);
    ferrox::Ref<ChatRoomButtonViewModel> tab = ChatRoomButtonViewModel::New(_chatService, room);
    tab->add_onClick(RoomTabHandler::Create<&ChatViewModel::HandleRoomSelected>(self));
    tab->add_onLongTap(RoomTabHandler::Create<&ChatViewModel::HandleLongTapOnRoom>(self));
    return tab;
}

// The chat's handlers go first and then the tab is destroyed, which removes the tab's own handlers
// from the service and the room.
void ChatViewModel::DestroyTab(ferrox::Ref<IChatRoomButtonViewModel> tab) {
    if (!tab)
        return;
    const ferrox::Ref<ChatViewModel> self(this);
    tab->remove_onClick(RoomTabHandler::Create<&ChatViewModel::HandleRoomSelected>(self));
    tab->remove_onLongTap(RoomTabHandler::Create<&ChatViewModel::HandleLongTapOnRoom>(self));
    tab->Destroy();
}

// The alliance flag is read from the current room once and stays with the row for its lifetime.
ferrox::Ref<IChatItemViewModel> ChatViewModel::MakeItem(TextMessageRef message) {
    const bool alliance = _currentRoom && _currentRoom->GetRoomType() == RoomType::Alliance;
    // Gives the row a way back to the input: the closure holds this view model in slot 0 and the
    // message in slot 1, and the row's menu can run it later. The message is copied into the
    // closure before it is moved into the factory call below.
    auto quote =
        System::Action<>::Bind(System::Runtime::CompilerServices::Capture(
                                   ferrox::Ref<ChatViewModel>(this), ObjectRef(message)),
                               [](System::Runtime::CompilerServices::Closure* captured) {
                                   captured->Get<ChatViewModel>(0)->QuoteMessage(
                                       TextMessageRef(captured->Get<Model::TextMessage>(1)));
                               });
    return _itemFactory->Invoke(_currentRoom, std::move(message), alliance, std::move(quote));
}

// Needs no view model, unlike DestroyTab, because MakeItem puts no handler on the row.
void ChatViewModel::DestroyItem(ferrox::Ref<IChatItemViewModel> item) {
    if (item)
        item->Destroy();
}

// The collection works from four parts: the query lists the rooms wanted now, SameRoom matches
// them with those already shown, MakeTab builds a missing tab and DestroyTab clears one whose room
// is gone. Existing tabs can thus be kept across a signal.
ferrox::Ref<RoomTabCollection> ChatViewModel::rooms() {
    const ferrox::Ref<ChatViewModel> self(this);
    return CacheCollection<ChatRoomRef, ferrox::Ref<IChatRoomButtonViewModel>>(
        RoomTabCollection::Query::Create<&ChatViewModel::QueryRooms>(self),
        RoomTabCollection::Comparer::Static(&ChatViewModel::SameRoom),
        RoomTabCollection::Factory::Create<&ChatViewModel::MakeTab>(self),
        RoomTabCollection::Remover::Create<&ChatViewModel::DestroyTab>(self));
}

ferrox::Ref<MessageCollection> ChatViewModel::messages() {
    const ferrox::Ref<ChatViewModel> self(this);
    return CacheCollection<TextMessageRef, ferrox::Ref<IChatItemViewModel>>(
        MessageCollection::Query::Create<&ChatViewModel::QueryMessages>(self),
        MessageCollection::Comparer::Static(&ChatViewModel::SameMessage),
        MessageCollection::Factory::Create<&ChatViewModel::MakeItem>(self),
        MessageCollection::Remover::Static(&ChatViewModel::DestroyItem));
}

// Asks the service to switch and leaves mode, counts and lists alone; they follow when the service
// reports the new room.
void ChatViewModel::HandleRoomSelected(ferrox::Ref<IChatRoomButtonViewModel> tab) {
    if (!tab)
        return;
    const ferrox::StringRef id = tab->roomId();
    _chatService->SetCurrentRoom(FindVisibleRoom(id.Get()));
}

void ChatViewModel::HandleLongTapOnRoom(ferrox::Ref<IChatRoomButtonViewModel> tab) {
    if (!tab)
        return;
    const ferrox::StringRef id = tab->roomId();
    const ChatRoomRef room = FindVisibleRoom(id.Get());
    // General and alliance rooms have no actions, so a long tap on them ends here, as does one on
    // a room that has gone.
    if (!room || room->GetRoomType() != RoomType::Private)
        return;
    if (ferrox::Ref<ChatPrivateRoomActions::ShowChatPrivateRoomActionsCommand> open =
            _openPrivateChatActions)
        open->Invoke(room, room->GetNameLocalized());
}

// The open room changed while the player was looking at it, so its messages count as read at once
// and the category badge does not rise for them.
void ChatViewModel::HandleListChanged() {
    const ferrox::Ref<ChatViewModel> keep(this);
    if (_currentRoom)
        _currentRoom->ResetUnreadMessagesCount();
    // Signalled before the scroll request, so that the list already holds the new message when the
    // view looks for its end.
    SignalStuffThatChanged();
    Raise(ScrollToEndRequired);
}

void ChatViewModel::HandleSignal() {
    SignalStuffThatChanged();
}

// The message is not needed, because the readers take their values from the rooms. No scroll is
// requested, since the message may belong to a room that is not open.
void ChatViewModel::HandleChatMessage(ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage>) {
    SignalStuffThatChanged();
}

// The notice goes into whichever room is open, not into one tied to the blocked player. With no
// room open it is dropped.
void ChatViewModel::HandlePlayerBlocked(ferrox::StringRef nickname, bool blocked) {
    if (_currentRoom)
        _currentRoom->AddPlayerBlockedMessage(std::move(nickname), blocked);
}

// Runs for a tap on send and again as the retry offered by HandleSendFailed. The typed text stays
// in _messageToSend until HandleSent clears it, so a retry reads the same holder again.
void ChatViewModel::SendMessage() {
    const ferrox::Ref<ChatViewModel> keep(this);
    const ferrox::Ref<System::String> typed = _messageToSend->get_value();
    // A held block means that an earlier send has not been answered, so a second tap does not send
    // the text twice.
    if (!HasText(typed.Get()) || m_SendBlock.IsHeld())
        return;
    // Offline a room answers a send with neither callback: nothing goes out, no block is taken,
    // the text stays in the input and the player reads that chat needs the network.
    if (IsOffline()) {
        if (ferrox::Ref<MessageDialogCommand> show = _showMessage)
            show->Invoke(Strings::GetString("IDS_TITLE_ATTENTION"),
                         Strings::GetString("IDS_NETWORK_NEEDED"), System::Action<>::Static([] {}));
        return;
    }
    if (!_currentRoom)
        return;
    // The block is taken before the call. Should the room answer at once, from inside SendMessage,
    // the handler then finds a block to release; taken afterwards, it would stay on with no answer
    // left to lift it.
    if (_enableScreen)
        m_SendBlock = Common::ScreenBlock::Take(_enableScreen);
    // The room gets the trimmed text while the input keeps the typed form, blanks included, in
    // case the send fails.
    _currentRoom->SendMessage(Trimmed(typed.Get()),
                              Ops::ChatDone::Create<&ChatViewModel::HandleSent>(keep),
                              Ops::ChatFailed::Create<&ChatViewModel::HandleSendFailed>(keep));
}

void ChatViewModel::HandleSent() {
    const ferrox::Ref<ChatViewModel> keep(this);
    m_SendBlock.Release();
    // Clearing happens on success only. The holder raises its change event, so canSendMessage is
    // announced and turns false with the empty input.
    _messageToSend->set_value(nullptr);
    Raise(ScrollToEndRequired);
    if (_gameEvents && _currentRoom)
        Services::Analytics::Raise(_gameEvents->OnChatSent, _currentRoom->GetRoomType());
}

void ChatViewModel::HandleSendFailed() {
    const ferrox::Ref<ChatViewModel> keep(this);
    // Released before the question is shown. Otherwise the dialog would appear under a blocked
    // screen, and the retry would find the block held in SendMessage and return without sending.
    m_SendBlock.Release();
    // Confirming calls SendMessage again with whatever the input holds by then; declining does
    // nothing and leaves the text there.
    if (ferrox::Ref<ConfirmationDialogCommand> confirm = _confirmationCommand)
        confirm->Invoke(Strings::GetString("IDS_ERROR"),
                        Strings::GetString("IDS_ERROR_SENDING_MESSAGE_RETRY"),
                        System::Action<>::Create<&ChatViewModel::SendMessage>(keep),
                        System::Action<>::Static([] {}));
}

void ChatViewModel::Close() {
    // The local reference keeps the action alive in case closing tears down this view model while
    // the action runs.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// Adds to what the player has typed instead of replacing it: "hello" and "quote" give "hello", a
// line feed and "quote". An empty input takes the text as it is, with no leading line feed.
void ChatViewModel::AppendText(ferrox::StringRef text) {
    const ferrox::Ref<System::String> old = _messageToSend->get_value();
    if (!old || old->GetLength() == 0) {
        _messageToSend->set_value(std::move(text));
        return;
    }
    std::u16string joined(old->View());
    joined += u'\n';
    // A null text still leaves the line feed added above, so only an empty input can end up null.
    if (text)
        joined += text->View();
    _messageToSend->set_value(ferrox::NewStringUtf16(joined));
}

// The end of the quote path that starts in MakeItem. The chat rules build the quoted string from
// the sender's nickname and the text; it is only put into the input, and the player still has to
// send it.
void ChatViewModel::QuoteMessage(TextMessageRef message) {
    if (!message)
        return;
    AppendText(_chatRules->GetCopyString(message->senderNickname.Get(), message->GetText().Get()));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat
