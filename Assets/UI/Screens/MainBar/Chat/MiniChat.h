// The mini chat inside the main bar: the latest text messages of the current chat room as
// one-line entries, the unread badge and the strip's visibility, kept in the player preferences
// under "miniChatVisible" and forced hidden by the tutorial's UI_HideChat. The bar makes one mini
// chat view model through MiniChatViewModelFactory; the chat's registration completes that
// factory (an empty mini chat stands in where the container has no chat service).
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Common/Chat/ChatItems.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::UIIoC::Game::Chat {

inline constexpr const char* kChatNamespace = "Vorn.Tarnwick.UIIoC.Game.MainBar.MiniChat";
inline constexpr const char* MINI_CHAT_VISIBILITY = "miniChatVisible";
inline constexpr const char* kMiniChatItemPrefab = "MiniChatItem";

using Common::Chat::ChatRoomRef;
using Common::Chat::ChatServiceRef;
using Common::Chat::GeneralMessageRef;
using Common::Chat::IChatItemViewModel;
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using MiniChatItems =
    UIIoC::Common::ViewModels::DelegateCollection<GeneralMessageRef,
                                                  ferrox::Ref<IChatItemViewModel>>;
using MiniChatMessages = System::Collections::Generic::List<GeneralMessageRef>;

class IMiniChatViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMiniChatViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMiniChatViewModel() = default;
    virtual void add_OnMessageReceived(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_OnMessageReceived(ferrox::Ref<System::Action<>> handler) = 0;
    virtual ferrox::Ref<MiniChatItems> items() = 0;
    virtual Readable<std::int32_t> unreadMessagesCount() = 0;
    virtual Readable<bool> chatVisible() = 0;
    virtual void Close() = 0;
    virtual void ToggleChatVisible() = 0;
};

// No room, no messages, hidden: the bar's mini chat where the container has no chat service.
class NullMiniChatViewModel final : public IMiniChatViewModel {
    FERROX_CLASS(NullMiniChatViewModel, IMiniChatViewModel)
public:
    NullMiniChatViewModel() = default;
    void add_OnMessageReceived(ferrox::Ref<System::Action<>>) override {}
    void remove_OnMessageReceived(ferrox::Ref<System::Action<>>) override {}
    ferrox::Ref<MiniChatItems> items() override;
    Readable<std::int32_t> unreadMessagesCount() override;
    Readable<bool> chatVisible() override;
    void Close() override {}
    void ToggleChatVisible() override {}
    static ferrox::Ref<MiniChatMessages> NoMessages();
    static std::int32_t Zero() { return 0; }
    static bool No() { return false; }
};

// MiniChatViewModel.MessageFactory: (room, message, chat view model, is-alliance-chat) → an entry.
VORN_SHELL_DELEGATE(MiniChatMessageFactory, ferrox::Ref<IChatItemViewModel>, ChatRoomRef,
                    GeneralMessageRef, ferrox::Ref<System::Object>, bool)

#define VORN_MINICHATVIEWMODEL_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatService>, _chatService,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom>, _currentRoom,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Chat::MiniChatMessageFactory>, _itemFactory,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Chat::MiniChatMessages>, _messages,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>>, _chatVisible,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, OnMessageReceived, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _prefs, ferrox::kFieldPrivate)

class MiniChatViewModel final : public IMiniChatViewModel {
    FERROX_CLASS(MiniChatViewModel, IMiniChatViewModel)
public:
    VORN_MINICHATVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MiniChatViewModel() = default;
    // playInfo (the play rules), chatService and itemFactory are required
    // (ArgumentNullException); close may be null. prefs: the game's IPlayerPrefsWrapper (none: the
    // engine's player preferences).
    static ferrox::Ref<MiniChatViewModel> New(ferrox::Ref<System::Object> playInfo,
                                              ChatServiceRef chatService,
                                              ferrox::Ref<System::Action<>> close,
                                              ferrox::Ref<MiniChatMessageFactory> itemFactory,
                                              ferrox::Ref<System::Object> prefs = nullptr);

    void add_OnMessageReceived(ferrox::Ref<System::Action<>> handler) override;
    void remove_OnMessageReceived(ferrox::Ref<System::Action<>> handler) override;
    ferrox::Ref<MiniChatItems> items() override;
    Readable<std::int32_t> unreadMessagesCount() override;
    Readable<bool> chatVisible() override;
    void Close() override;
    void ToggleChatVisible() override;

    ferrox::Ref<MiniChatMessages> GetMessages() { return _messages; }
    std::int32_t ReadUnreadCount();
    ferrox::Ref<IChatItemViewModel> MakeItem(GeneralMessageRef message);
    static bool SameMessage(GeneralMessageRef a, GeneralMessageRef b) { return a.Get() == b.Get(); }
    static void DestroyItem(ferrox::Ref<IChatItemViewModel> item);
    void HandleOnMessageRecieved(ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage> message);
    void HandleOnCurrentRoomChanged(ChatRoomRef room);
    void HandleChatServiceMessageRecieved(ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage>);
    void HandleUnreadChanged();
    void HandleOnSomeStateChanged();

protected:
    void OnDestroyed() override;

private:
    bool ChatHidden();
    std::int32_t ReadStoredVisibility();
    void StoreVisibility(bool visible);
    void ListenTo(const ChatRoomRef& room, bool listen);
};

// The badge's text: "99+" from 100, else the count.
ferrox::StringRef UnreadBadgeText(std::int32_t count);
// The entry's text: "[e9843e]ME:[-] <text>" for the player's own, else "[fde198]<name>:[-]
// <text>" (the name escaped; the text comes escaped from the entry).
ferrox::StringRef MiniChatEntryText(const System::String* name, const System::String* text,
                                    bool isMe);

// The chat's part of the bar's registration: the bar's ShowChat (the chat's own command), the
// mini chat's factory (the real one over the container's chat service, else the empty one), its
// entry factory and its close action.
void RegisterMiniChat(const ferrox::Ref<DI::Container>& container);

// The view models and delegates (the strip's views come with the bar's views).
void RegisterMiniChatClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Chat
