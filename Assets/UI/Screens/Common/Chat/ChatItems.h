// One row of a chat message list: the view model that turns a chat message into the row's
// texts (sender, leader agent, alliance, text, time, delivery) and the system notices' texts,
// and the row view with its height from the wrapped text, also measured without a view for the
// virtual list (ChatItemView::ImaginaryView). Other players' texts are markup-escaped here, so
// a typed colour tag shows literally and cannot pass for a notice.
#pragma once

#include "Game/Model/Chat/ChatMessages.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/DateTime.h"

#include <cstdint>
#include <string>

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}
namespace OndraEngine {
class Font;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Operators {
class BaseChatRoom;
class ChatService;
} // namespace Vorn::Tarnwick::Game::Operators

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat {

inline constexpr const char* kChatNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Chat";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using ChatRoomRef = ferrox::Ref<Tarnwick::Game::Operators::BaseChatRoom>;
using ChatServiceRef = ferrox::Ref<Tarnwick::Game::Operators::ChatService>;
using GeneralMessageRef = ferrox::Ref<Tarnwick::Game::Model::Chat::GeneralMessage>;
using TextMessageRef = ferrox::Ref<Tarnwick::Game::Model::Chat::TextMessage>;

class IChatItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IChatItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IChatItemViewModel() = default;
    // The sender's nickname as sent (the view upper-cases and escapes it).
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> agentPhoto() = 0;
    virtual Readable<ferrox::StringRef> agentBackground() = 0;
    virtual Readable<std::int32_t> agentTrainingLevel() = 0;
    // Escaped for a label.
    virtual Readable<ferrox::StringRef> allianceName() = 0;
    virtual Readable<bool> isMe() = 0;
    // Label text: a player's text escaped, a notice in its colour with escaped names.
    virtual Readable<ferrox::StringRef> text() = 0;
    virtual Readable<ferrox::StringRef> timeStamp() = 0;
    virtual Readable<bool> isDelivered() = 0;
    virtual void ShowMenu() = 0;
};

#define VORN_CHATITEMVIEWMODEL_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatService>, _chatService,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::BaseChatRoom>, _room, ferrox::kFieldPrivate)  \
    F(ferrox::Ref<System::Object>, _timeProvider, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::GeneralMessage>, _message,                  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _showMenu, ferrox::kFieldPrivate)

class ChatItemViewModel final : public IChatItemViewModel {
    FERROX_CLASS(ChatItemViewModel, IChatItemViewModel)
public:
    VORN_CHATITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    ChatItemViewModel() = default;
    // info and chatService and message are required (ArgumentNullException); room, the time
    // provider (an ITimeProvider; none: the rules' clock) and showMenu may be null.
    static ferrox::Ref<ChatItemViewModel> New(ferrox::Ref<System::Object> info,
                                              ChatServiceRef chatService, ChatRoomRef room,
                                              ferrox::Ref<System::Object> timeProvider,
                                              GeneralMessageRef message,
                                              ferrox::Ref<System::Action<>> showMenu);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> agentPhoto() override;
    Readable<ferrox::StringRef> agentBackground() override;
    Readable<std::int32_t> agentTrainingLevel() override;
    Readable<ferrox::StringRef> allianceName() override;
    Readable<bool> isMe() override;
    Readable<ferrox::StringRef> text() override;
    Readable<ferrox::StringRef> timeStamp() override;
    Readable<bool> isDelivered() override;
    void ShowMenu() override;

    GeneralMessageRef message() const { return _message; }
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadAgentPhoto();
    ferrox::StringRef ReadAgentBackground();
    std::int32_t ReadTrainingLevel();
    ferrox::StringRef ReadAllianceName();
    bool ReadIsMe();
    ferrox::StringRef ReadText();
    ferrox::StringRef ReadTimeStamp();
    bool ReadIsDelivered();
    void HandleMessageChanged(ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage> message);

protected:
    void OnDestroyed() override;
};

// Lines of `text` (tags not counted) wrapped at `width` in `font` at `fontSize`; without a font
// only the text's own line feeds count.
std::int32_t CountChatLines(OndraEngine::Font* font, const System::String* text, std::int32_t width,
                            std::int32_t fontSize, std::int32_t lineSpacing);

// The container's chat service (registered as IChatService); null without one.
ChatServiceRef ResolveChatService(DI::Container& container);

// The text of a notice: "[E8833E]<text>[-]" (the text's inserted names escaped by the caller).
ferrox::StringRef FormatSystemText(const System::String* text);
// Markup-escaped for a label; "" for none.
ferrox::StringRef EscapedText(const System::String* text);
// `stamp` in the local time zone as the locale's short date (date) or short time (!date);
// a locale ICU does not know gives the root form.
std::string LocalStampText(System::DateTime stamp, bool date, const std::string& locale);
// The row's time: a date once `now` is a day or more past `sent`, else the time of day, in the
// locale of the shown texts.
ferrox::StringRef ChatTimeText(System::DateTime now, System::DateTime sent);

#define VORN_CHATITEMVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<UILabel>, NameLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UITexture>, Photo, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UITexture>, PhotoBackground, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, TrainingLevelLabel, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UILabel>, AllianceName, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, MessageLabel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UILabel>, TimeStampLabel, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::GameObject>, DeliveredIndicator, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIButton>, MenuButton, ferrox::kFieldPublic)                                     \
    F(ferrox::ArrayRef<ferrox::Ref<UIWidget>>, ResizableWidgets, ferrox::kFieldPublic)             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconbindingfactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentBackgroundBindingFactory>,    \
      _backgroundBindingFactory, ferrox::kFieldPrivate)

using SizeChangedHandler = UIIoC::Common::Views::Bindings::SizeChangedHandler;
class ChatItemImaginaryView;

class ChatItemView final : public UIIoC::Common::Views::FerroxBehaviourView<IChatItemViewModel> {
    FERROX_CLASS(ChatItemView, UIIoC::Common::Views::FerroxBehaviourView<IChatItemViewModel>)
public:
    // The row's measuring proxy, as the script image names it ("ChatItemView/ImaginaryView").
    using ImaginaryView = ChatItemImaginaryView;
    VORN_CHATITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t HeaderHeight = 152;
    static constexpr std::int32_t FooterHeight = 16;
    static constexpr std::int32_t LabelWidth = 974;
    static constexpr std::int32_t LabelFontSize = 60;
    static constexpr std::int32_t LabelLineSpacing = 10;
    static constexpr std::int32_t LabelLineHeight = 70;
    static constexpr std::int32_t MinimumSize = 238;
    // The list's row pitch over the item height.
    static constexpr std::int32_t RowPadding = 24;
    ChatItemView() = default;

    void Setup(ferrox::Ref<Asset::AgentIconBindingFactory> icons,
               ferrox::Ref<Asset::AgentBackgroundBindingFactory> backgrounds);

    // max(MinimumSize, text height at LabelWidth + HeaderHeight + FooterHeight).
    static std::int32_t CalculateHeight(const ferrox::Ref<IChatItemViewModel>& item);
    // 70 per wrapped line of the text (tags not counted) in the measuring font at LabelFontSize.
    static std::int32_t CalculateTextHeight(const System::String* text, std::int32_t width);
    // The font every measurement wraps with (rows and the list's proxies alike); the first row
    // view set up with a message label sets its font when none is set. Null: only the text's
    // own line feeds count.
    static void SetMeasuringFont(ferrox::Ref<OndraEngine::Font> font);
    static ferrox::Ref<OndraEngine::Font> MeasuringFont();

    void ShowName(ferrox::StringRef name, bool isMe);
    void ShowAllianceName(ferrox::StringRef name);
    void ShowTrainingLevel(std::int32_t level);
    void ShowTimeStamp(ferrox::StringRef stamp);
    void ShowDelivered(bool delivered);
    void ShowText(ferrox::StringRef text);

protected:
    void Wire() override;
};

#define VORN_CHATITEMIMAGINARYVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Chat::IChatItemViewModel>, _viewModel,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Chat::SizeChangedHandler>, SizeChanged,   \
      ferrox::kFieldPrivate)

// ChatItemView.ImaginaryView: a row's size without a view (item height + RowPadding), raising
// SizeChanged with itself when the item's text changes.
class ChatItemImaginaryView final : public System::Object,
                                    public UIIoC::Common::Views::Bindings::ISized,
                                    public System::IDisposable {
    FERROX_CLASS(ChatItemImaginaryView, System::Object)
public:
    VORN_CHATITEMIMAGINARYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    ChatItemImaginaryView() = default;
    static ferrox::Ref<ChatItemImaginaryView> New(ferrox::Ref<IChatItemViewModel> viewModel);
    std::int32_t get_Size() override;
    void add_SizeChanged(ferrox::Ref<SizeChangedHandler> handler) override;
    void remove_SizeChanged(ferrox::Ref<SizeChangedHandler> handler) override;
    void Dispose() override;
    void HandleTextChanged();
};

void RegisterChatItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat
