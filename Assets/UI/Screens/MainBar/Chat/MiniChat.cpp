/*
 * Holds the logic of the small chat strip in the main bar and registers it with the container. The
 * view model keeps the newest text messages of the current room: room events and the replay of a
 * new room's history both go through HandleOnMessageRecieved, which appends, trims to the limit
 * set by the rules and signals that the cached values changed. New subscribes to the chat service,
 * the room and the play rules, and OnDestroyed has to undo each of these subscriptions. Without a
 * chat service the container hands out a view model with fixed, empty values instead.
 */
#include "UI/Screens/MainBar/Chat/MiniChat.h"
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"
#include "UI/Shell/Common/RegistrationTools.h"

#include "ClientKit/Operations/TimeProvider.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Prefs/PlayerPrefs.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Chat {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::ViewModels::Listeners::Add;
using UIIoC::Common::ViewModels::Listeners::Raise;
using UIIoC::Common::ViewModels::Listeners::Remove;
namespace Ops = Tarnwick::Game::Operators;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace Model = Tarnwick::Game::Model::Chat;
using Holder = UIIoC::Common::ViewModels::ValueHolder<bool>;

// One shared action that does nothing, made on first use. It stands where a callback is expected
// but nobody listens, so callers need no null check.
ferrox::Ref<System::Action<>> DoNothing() {
    static const ferrox::Ref<System::Action<>> nothing = System::Action<>::Static([] {});
    return nothing;
}

} // namespace

// The cut is at 100: 99 gives "99", while 100 and above give "99+". Zero gives "0", so hiding an
// empty badge is up to the caller.
ferrox::StringRef UnreadBadgeText(std::int32_t count) {
    return ferrox::NewString(count >= 100 ? std::string("99+") : std::to_string(count));
}

// The closing [-] comes before the text, so only the speaker's part is coloured. A null text
// counts as empty. An own message "hi" becomes "[e9843e]ME:[-] hi", and the name isn't looked at;
// for others the name is escaped first, so brackets in it don't mix with the colour tags.
ferrox::StringRef MiniChatEntryText(const System::String* name, const System::String* text,
                                    bool isMe) {
    const std::string body = text ? ferrox::ToUtf8(text) : std::string();
    if (isMe)
        return ferrox::NewString("[e9843e]ME:[-] " + body);
    const ferrox::StringRef shown = Common::Chat::EscapedText(name);
    return ferrox::NewString("[fde198]" + ferrox::ToUtf8(shown.Get()) + ":[-] " + body);
}

// --- the empty mini chat

FERROX_DESCRIBE(IMiniChatViewModel) {
    // Marks the runtime class as abstract: it only serves as the common base of the real and the
    // empty view model.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(NullMiniChatViewModel) {}

ferrox::Ref<MiniChatMessages> NullMiniChatViewModel::NoMessages() {
    return MiniChatMessages::New();
}

// Uses the same comparer and remover as the real mini chat. The factory may return null because
// the query yields no messages, and the remover accepts null as well.
ferrox::Ref<MiniChatItems> NullMiniChatViewModel::items() {
    return CacheCollection<GeneralMessageRef, ferrox::Ref<IChatItemViewModel>>(
        MiniChatItems::Query::Static(&NullMiniChatViewModel::NoMessages),
        MiniChatItems::Comparer::Static(&MiniChatViewModel::SameMessage),
        MiniChatItems::Factory::Static(
            [](GeneralMessageRef) -> ferrox::Ref<IChatItemViewModel> { return nullptr; }),
        MiniChatItems::Remover::Static(&MiniChatViewModel::DestroyItem));
}

Readable<std::int32_t> NullMiniChatViewModel::unreadMessagesCount() {
    return Cache<std::int32_t>(System::Func<std::int32_t>::Static(&NullMiniChatViewModel::Zero));
}

Readable<bool> NullMiniChatViewModel::chatVisible() {
    return Cache<bool>(System::Func<bool>::Static(&NullMiniChatViewModel::No));
}

// --- the mini chat

VORN_DESCRIBE_SHELL_DELEGATE(MiniChatMessageFactory)

FERROX_DESCRIBE(MiniChatViewModel) {
    // The fields come from a macro list kept with the class, so a field added to that list is
    // recorded here without a change.
    VORN_MINICHATVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    // Besides the two commands, the recorded methods are those that Create binds to an instance
    // further down. The static comparer and remover aren't among them. A new instance handler
    // belongs in this list too.
    FERROX_METHOD(builder, ToggleChatVisible);
    FERROX_METHOD(builder, GetMessages);
    FERROX_METHOD(builder, ReadUnreadCount);
    FERROX_METHOD(builder, MakeItem);
    FERROX_METHOD(builder, HandleOnMessageRecieved);
    FERROX_METHOD(builder, HandleOnCurrentRoomChanged);
    FERROX_METHOD(builder, HandleChatServiceMessageRecieved);
    FERROX_METHOD(builder, HandleUnreadChanged);
    FERROX_METHOD(builder, HandleOnSomeStateChanged);
}

ferrox::Ref<MiniChatViewModel>
MiniChatViewModel::New(ferrox::Ref<System::Object> playInfo, ChatServiceRef chatService,
                       ferrox::Ref<System::Action<>> close,
                       ferrox::Ref<MiniChatMessageFactory> itemFactory,
                       ferrox::Ref<System::Object> prefs) {
    // The rules arrive as a plain object. The cast gives null both for a null argument and for an
    // object of another type, so both end in the same exception.
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!chatService)
        ferrox::corlib::ThrowArgumentNull("chatService");
    if (!itemFactory)
        ferrox::corlib::ThrowArgumentNull("itemFactory");
    // The close action and the preferences aren't checked above because both may be null: Close
    // then does nothing, and the visibility is kept in PlayerPrefs.
    ferrox::Ref<MiniChatViewModel> vm = ferrox::New<MiniChatViewModel>();
    // The list, the visibility holder and the event need values before the room is handled below,
    // as the replay of its history already clears the list, adds to it and raises the event.
    vm->_messages = MiniChatMessages::New();
    vm->_chatVisible = Holder::New(false);
    vm->OnMessageReceived = DoNothing();
    vm->_playInfo = ferrox::Ref<PlayRules>(rules);
    vm->_chatService = std::move(chatService);
    vm->_close = std::move(close);
    vm->_itemFactory = std::move(itemFactory);
    vm->_prefs = std::move(prefs);
    // Any stored value other than 0 means shown. An active exclusion isn't considered here;
    // chatVisible applies it when the value is read.
    vm->_chatVisible->set_value(vm->ReadStoredVisibility() != 0);
    // The room that is already current raises no event, so it is taken over by hand. This needs
    // the rules to be set, since they give the message limit.
    vm->HandleOnCurrentRoomChanged(vm->_chatService->GetCurrentRoom());
    vm->_chatService->add_OnCurrentRoomChanged(
        Ops::CurrentRoomEvent::Create<&MiniChatViewModel::HandleOnCurrentRoomChanged>(vm));
    vm->_chatService->add_OnChatMessageRecieved(
        Ops::ChatMessageEvent::Create<&MiniChatViewModel::HandleChatServiceMessageRecieved>(vm));
    vm->_chatService->add_OnUnreadMessagesCountChanged(
        System::Action<>::Create<&MiniChatViewModel::HandleUnreadChanged>(vm));
    vm->_playInfo->add_OnSomeStateChanged(
        System::Action<>::Create<&MiniChatViewModel::HandleOnSomeStateChanged>(vm));
    return vm;
}

// Undoes what New and ListenTo subscribed. The delegates are built anew, so the removal relies on
// two delegates for the same method and object being equal; a handler changed in New must be
// changed here as well. The base class comes last, when no event can reach this object any more.
void MiniChatViewModel::OnDestroyed() {
    const ferrox::Ref<MiniChatViewModel> self(this);
    if (_chatService) {
        _chatService->remove_OnCurrentRoomChanged(
            Ops::CurrentRoomEvent::Create<&MiniChatViewModel::HandleOnCurrentRoomChanged>(self));
        _chatService->remove_OnChatMessageRecieved(
            Ops::ChatMessageEvent::Create<&MiniChatViewModel::HandleChatServiceMessageRecieved>(
                self));
        _chatService->remove_OnUnreadMessagesCountChanged(
            System::Action<>::Create<&MiniChatViewModel::HandleUnreadChanged>(self));
    }
    if (_playInfo)
        _playInfo->remove_OnSomeStateChanged(
            System::Action<>::Create<&MiniChatViewModel::HandleOnSomeStateChanged>(self));
    if (_currentRoom)
        ListenTo(_currentRoom, false);
    IMiniChatViewModel::OnDestroyed();
}

void MiniChatViewModel::add_OnMessageReceived(ferrox::Ref<System::Action<>> handler) {
    Add(OnMessageReceived, handler);
}

void MiniChatViewModel::remove_OnMessageReceived(ferrox::Ref<System::Action<>> handler) {
    Remove(OnMessageReceived, handler);
}

// Binds one handler to both new and history messages of a room, which must not be null. Calls with
// true and false have to pair up, as a room listened to twice would add each message twice.
void MiniChatViewModel::ListenTo(const ChatRoomRef& room, bool listen) {
    const auto add = Ops::RoomMessageEvent::Create<&MiniChatViewModel::HandleOnMessageRecieved>(
        ferrox::Ref<MiniChatViewModel>(this));
    if (listen) {
        room->add_OnMessageRecieved(add);
        room->add_OnHistoryMessageRecieved(add);
    } else {
        room->remove_OnMessageRecieved(add);
        room->remove_OnHistoryMessageRecieved(add);
    }
}

void MiniChatViewModel::HandleOnMessageRecieved(
    ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage> message) {
    auto* text = dynamic_cast<Model::TextMessage*>(message.Get());
    // Messages of other kinds never enter the list and cause no signal.
    if (!text)
        return;
    // Holds a reference to this object while listeners run, since one of them may drop the last
    // other reference.
    const ferrox::Ref<MiniChatViewModel> keep(this);
    _messages->Add(GeneralMessageRef(text));
    // The new message goes in first and the oldest then makes room. With a limit of 3 and three
    // messages held, the count rises to 4, the first is removed and 3 remain. Listeners are told
    // only afterwards, so they see the trimmed list.
    if (_playInfo->GetMaxMiniChatMessagesCount() < _messages->Count())
        _messages->RemoveAt(0);
    Raise(OnMessageReceived);
    SignalStuffThatChanged();
}

// Moves the mini chat to another room and refills the list from that room's history. With a null
// room it only stops listening: the messages already held stay and nothing is signalled.
void MiniChatViewModel::HandleOnCurrentRoomChanged(ChatRoomRef room) {
    const ferrox::Ref<MiniChatViewModel> keep(this);
    // The old room is released before the new one is stored, so getting the same room again
    // doesn't leave two subscriptions.
    if (_currentRoom)
        ListenTo(_currentRoom, false);
    _currentRoom = room;
    if (!room)
        return;
    _messages->Clear();
    const ferrox::Ref<Ops::MessageList> all = room->GetMessages();
    const std::int32_t count = all ? all->Count() : 0;
    std::int32_t index = count;
    // Counts texts only, as other messages take no place in the list. For the history text A,
    // other, text B, text C and a limit of 2, the loop below passes C, stops on B at index 2, and
    // B and C are replayed.
    std::int32_t left = _playInfo->GetMaxMiniChatMessagesCount();
    // Back from the end to the N-th newest text (or the oldest message when fewer).
    while (index > 0) {
        --index;
        if (dynamic_cast<Model::TextMessage*>((*all)[index].Get())) {
            // Stops before moving on, so the index rests on the oldest text that still fits. If
            // there are fewer texts than the limit, the loop runs down to index 0 and the whole
            // history is replayed.
            if (left <= 1)
                break;
            --left;
        }
    }
    // An empty history adds no message that would signal, so the cleared list has to be announced
    // here. Otherwise the messages go through the normal handler, which skips those that aren't
    // texts.
    if (count == 0)
        SignalStuffThatChanged();
    else
        for (std::int32_t i = index; i < count; ++i)
            HandleOnMessageRecieved((*all)[i]);
    // Room events count only from here on, after the history has been taken over.
    ListenTo(room, true);
}

// The message itself isn't used, because the texts come from the current room's own events. The
// signal is there for values read from the service, such as the total of unread messages.
void MiniChatViewModel::HandleChatServiceMessageRecieved(
    ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage>) {
    SignalStuffThatChanged();
}

void MiniChatViewModel::HandleUnreadChanged() {
    SignalStuffThatChanged();
}

bool MiniChatViewModel::ChatHidden() {
    auto* exclusions = _playInfo->GetExclusions();
    return exclusions && exclusions->Has<Ex::UI_HideChat>();
}

// Only ever hides. When the exclusion is lifted the strip stays hidden until it is toggled, but
// the stored choice is untouched here, so the next view model starts from it again.
void MiniChatViewModel::HandleOnSomeStateChanged() {
    if (ChatHidden())
        _chatVisible->set_value(false);
}

// Passes no room and leaves the last two arguments empty; the factory registered below ignores
// those two and hands the null room on to the item.
ferrox::Ref<IChatItemViewModel> MiniChatViewModel::MakeItem(GeneralMessageRef message) {
    return _itemFactory->Invoke(nullptr, std::move(message), nullptr, false);
}

void MiniChatViewModel::DestroyItem(ferrox::Ref<IChatItemViewModel> item) {
    if (item)
        item->Destroy();
}

// The query, the factory and the comparer work on messages, while the remover gets the finished
// items and destroys them, so an item that drops out of the collection isn't left running.
ferrox::Ref<MiniChatItems> MiniChatViewModel::items() {
    const ferrox::Ref<MiniChatViewModel> self(this);
    return CacheCollection<GeneralMessageRef, ferrox::Ref<IChatItemViewModel>>(
        MiniChatItems::Query::Create<&MiniChatViewModel::GetMessages>(self),
        MiniChatItems::Comparer::Static(&MiniChatViewModel::SameMessage),
        MiniChatItems::Factory::Create<&MiniChatViewModel::MakeItem>(self),
        MiniChatItems::Remover::Static(&MiniChatViewModel::DestroyItem));
}

std::int32_t MiniChatViewModel::ReadUnreadCount() {
    return _chatService->GetTotalUnreadMessagesCount();
}

// The number isn't kept here but read from the service, so it relies on the service handlers above
// to signal each change.
Readable<std::int32_t> MiniChatViewModel::unreadMessagesCount() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&MiniChatViewModel::ReadUnreadCount>(
            ferrox::Ref<MiniChatViewModel>(this)));
}

// Reading has a side effect: under an exclusion the holder is set to false first. This covers a
// strip that was loaded as shown while the chat was already excluded. The caller gets the holder
// itself, so later toggles show up in it.
Readable<bool> MiniChatViewModel::chatVisible() {
    if (ChatHidden())
        _chatVisible->set_value(false);
    return _chatVisible;
}

void MiniChatViewModel::ToggleChatVisible() {
    // While the chat is excluded the result is false whatever it was before, and that false is
    // stored too. Otherwise the value flips: shown becomes hidden and 0 is stored.
    _chatVisible->set_value(ChatHidden() ? false : !_chatVisible->get_value());
    StoreVisibility(_chatVisible->get_value());
}

// Reads from the preferences wrapper if one was passed in, else from PlayerPrefs, where a missing
// entry gives 0 and so a hidden strip. StoreVisibility chooses in the same way and uses the same
// key, so a value is read back from where it was written.
std::int32_t MiniChatViewModel::ReadStoredVisibility() {
    const ferrox::StringRef key = ferrox::NewString(MINI_CHAT_VISIBILITY);
    if (auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(_prefs.Get()))
        return prefs->GetInt(key);
    return OndraEngine::PlayerPrefs::GetInt(key.Get(), 0);
}

void MiniChatViewModel::StoreVisibility(bool visible) {
    const ferrox::StringRef key = ferrox::NewString(MINI_CHAT_VISIBILITY);
    if (auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(_prefs.Get()))
        prefs->SetInt(key, visible ? 1 : 0);
    else
        OndraEngine::PlayerPrefs::SetInt(key.Get(), visible ? 1 : 0);
    // At once: a restart right after the toggle keeps it.
    OndraEngine::PlayerPrefs::Save();
}

void MiniChatViewModel::Close() {
    // Works on its own reference to the action, so the action stays alive even if running it
    // releases this view model.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- the registration

void RegisterMiniChat(const CRef& c) {
    // In the bar's order: the chat button, the view model factory, the message factory, then the
    // strip's item factory. The bar's chat button opens the chat dialog through the chat's own
    // command.
    c->Register<MainBar::ShowChat>([](CRef c) {
        // The chat command is looked up when the button is pressed, not when it is registered, so
        // the chat may be registered after the mini chat.
        return MainBar::ShowChat::Bind(c, [](DI::Container* from) {
            if (ferrox::Ref<Common::Chat::ShowChat> show =
                    from->TryResolve<Common::Chat::ShowChat>()) {
                show->Invoke();
                return;
            }
            // No chat in this container: the button does nothing, as the bar's other buttons.
            OndraEngine::Debug::LogWarning(
                ferrox::NewString("MainBar: nothing is registered for " +
                                  ferrox::ClassOf<Common::Chat::ShowChat>()->name +
                                  "; the button does nothing")
                    .Get());
        });
    });
    c->Register<MainBar::MiniChatViewModelFactory>([](CRef c) {
        return MainBar::MiniChatViewModelFactory::Bind(
            c, [](DI::Container* from) -> ferrox::Ref<IMiniChatViewModel> {
                // Decides between the two view models. Without a service the bar still gets a
                // working object, so it needs no special case for a missing chat.
                ChatServiceRef service = Common::Chat::ResolveChatService(*from);
                if (!service)
                    return ferrox::New<NullMiniChatViewModel>();
                // The command to hide the dialog is looked up only when closing; if there is none,
                // closing does nothing.
                auto close = System::Action<>::Bind(CRef(from), [](DI::Container* owner) {
                    if (ferrox::Ref<Common::HideMainbarDialog> hide =
                            owner->TryResolve<Common::HideMainbarDialog>())
                        hide->Invoke();
                });
                // The rules and the message factory are resolved as required parts, while the
                // preferences wrapper is optional and may be null.
                return MiniChatViewModel::New(ObjectRef(from->Resolve<PlayRules>()),
                                              std::move(service), std::move(close),
                                              from->Resolve<MiniChatMessageFactory>(),
                                              from->TryResolve<Services::IPlayerPrefsWrapper>());
            });
    });
    c->Register<MiniChatMessageFactory>([](CRef c) {
        return MiniChatMessageFactory::Bind(
            c,
            [](DI::Container* from, ChatRoomRef room, GeneralMessageRef message, ObjectRef,
               bool) -> ferrox::Ref<IChatItemViewModel> {
                // Each item gets the rules, the service and, if there is one, the time provider
                // from the container at the time it is made. Its last callback does nothing.
                return Common::Chat::ChatItemViewModel::New(
                    ObjectRef(from->Resolve<PlayRules>()), Common::Chat::ResolveChatService(*from),
                    std::move(room), from->TryResolve<ClientKit::Common::ITimeProvider>(),
                    std::move(message), DoNothing());
            });
    });
    // The strip's entries: the prefab "MiniChatItem" under the 2D root.
    c->Register<MiniChatItemFactory>([](CRef c) {
        return MiniChatItemFactory::Bind(c, [](DI::Container* from) -> ferrox::Ref<System::Object> {
            return ferrox::Ref<System::Object>(Common::RegistrationTools::Spawn<MiniChatItemView>(
                CRef(from), ferrox::NewString(kMiniChatItemPrefab)));
        });
    });
}

// The abstract base is registered before the two view models that derive from it. The message
// factory gets a runtime name that shows it as nested in the view model, so a lookup by name must
// use that form and not the C++ name.
void RegisterMiniChatClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IMiniChatViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<NullMiniChatViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<MiniChatMessageFactory>(image, kChatNamespace,
                                                  "MiniChatViewModel/MessageFactory");
    ferrox::RegisterClass<MiniChatViewModel>(image, kChatNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Chat
