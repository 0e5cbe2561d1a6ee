// The mini chat's strip inside the main bar (its entries in a virtual list, the unread badge,
// the hide button that slides it in and out) and the compact chat list over the chat screen's
// view model, both with one-line entries.
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Screens/MainBar/Chat/MiniChat.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Chat {

#define VORN_MINICHATITEMVIEW_FIELDS(F) F(ferrox::Ref<UILabel>, ContentsLabel, ferrox::kFieldPublic)

// One entry of the strip: "ME:" or the sender, then the text, cut with "..." to one line.
class MiniChatItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IChatItemViewModel> {
    FERROX_CLASS(MiniChatItemView, UIIoC::Common::Views::FerroxBehaviourView<IChatItemViewModel>)
public:
    VORN_MINICHATITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MiniChatItemView() = default;
    void UpdateContentsText(ferrox::StringRef nicknameWithTag, ferrox::StringRef text, bool isMe);

protected:
    void Wire() override;
};

// MiniChatView.ItemFactory: () → a new MiniChatItemView (the prefab "MiniChatItem").
VORN_SHELL_DELEGATE(MiniChatItemFactory, ferrox::Ref<System::Object>)

#define VORN_MINICHATVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<::UIVirtualScrollView>, ScrollView, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::UIVirtualGrid>, Grid, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, UnreadMessageCountBubble, ferrox::kFieldPublic)        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      UnreadMessageCountLabel, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<UIButton>, HideButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::TweenPosition>, TweenPosition, ferrox::kFieldPublic)                           \
    F(bool, _tweenPlaying, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Chat::MiniChatItemFactory>, _itemFactory,         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class MiniChatView final : public UIIoC::Common::Views::FerroxBehaviourView<IMiniChatViewModel> {
    FERROX_CLASS(MiniChatView, UIIoC::Common::Views::FerroxBehaviourView<IMiniChatViewModel>)
public:
    VORN_MINICHATVIEW_FIELDS(FERROX_DECLARE_FIELD)
    // The entry maker by the name its users give it (the script image registers it beside the
    // view, as MiniChatItemFactory).
    using ItemFactory = MiniChatItemFactory;
    MiniChatView() = default;
    void Setup(ferrox::Ref<ItemFactory> itemFactory) { _itemFactory = std::move(itemFactory); }
    ferrox::Ref<MiniChatItemView> CreateItem();
    void PlaceItem(ferrox::Ref<MiniChatItemView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<MiniChatItemView> view);
    void BindItem(ferrox::Ref<MiniChatItemView> view, ferrox::Ref<IChatItemViewModel> item);
    void UnbindItem(ferrox::Ref<MiniChatItemView> view);
    void AfterChanged();
    void ShowUnread(std::int32_t count);
    void ShowVisible(bool visible);
    void HandleHideClicked();
    void HandleMessageReceived();
    void OnTweenFinished();
    void ResetScroll();
    void RepositionGrid();
    bool IsTweenPlaying() const { return _tweenPlaying; }

protected:
    void Wire() override;
    void Unwire() override;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Chat

// The script namespace is "Vorn.Tarnwick.UIIoC.Game.MainBar.Chat"; in C++ it stands beside the
// main bar's namespace, whose code names the mini chat's namespace as plain Chat.
namespace Vorn::Tarnwick::UIIoC::Game::MainBarChat {

inline constexpr const char* kMainBarChatNamespace = "Vorn.Tarnwick.UIIoC.Game.MainBar.Chat";
using Common::Chat::IChatItemViewModel;
using Common::Chat::IChatViewModel;

#define VORN_MAINBARCHATITEMVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<UILabel>, ContentsLabel, ferrox::kFieldPublic)

// One line of the compact list: the same text as the strip's entry, not cut.
class ChatItemView final : public UIIoC::Common::Views::FerroxBehaviourView<IChatItemViewModel> {
    FERROX_CLASS(ChatItemView, UIIoC::Common::Views::FerroxBehaviourView<IChatItemViewModel>)
public:
    VORN_MAINBARCHATITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ChatItemView() = default;
    void UpdateContentsText(ferrox::StringRef nicknameWithTag, ferrox::StringRef text, bool isMe);

protected:
    void Wire() override;
};

#define VORN_MAINBARCHATVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<::UIVirtualScrollView>, ScrollView, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::UIVirtualGrid>, Grid, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::MainBarChat::ChatItemView>, TemplateItem,         \
      ferrox::kFieldPublic)

// The compact chat list over the chat screen's view model: copies of the template row.
class ChatView final : public UIIoC::Common::Views::FerroxBehaviourView<IChatViewModel> {
    FERROX_CLASS(ChatView, UIIoC::Common::Views::FerroxBehaviourView<IChatViewModel>)
public:
    VORN_MAINBARCHATVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ChatView() = default;
    ferrox::Ref<ChatItemView> CreateItem();
    void PlaceItem(ferrox::Ref<ChatItemView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<ChatItemView> view);
    void BindItem(ferrox::Ref<ChatItemView> view, ferrox::Ref<IChatItemViewModel> item);
    void UnbindItem(ferrox::Ref<ChatItemView> view);
    void AfterChanged();
    void HandleMessageReceived();

protected:
    void Wire() override;
    void Unwire() override;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBarChat

namespace Vorn::Tarnwick::UIIoC::Game::Chat {
// The entry text cut to `label`'s one line ("..." after what fits); the text as it is when the
// label has no font to measure with.
ferrox::StringRef FitToOneLine(UILabel* label, const System::String* text);
void RegisterMiniChatViewClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Chat
