/*
 * Turns chat messages into rows of a list and works out how high each row must be. A view model
 * wraps one message and supplies its name, leader pictures, text and time as readables, which the
 * row view binds to its widgets. When the room reports a change to that message, the view model
 * signals, and a changed text resizes the row. A proxy calculates the same height from the view
 * model alone, so a row can be measured without its view. All measuring shares one font, taken
 * from the first row set up with a label unless it was set before; without it only explicit line
 * breaks are counted. Player text is escaped before it reaches a label, because labels interpret
 * markup.
 */
#include "UI/Screens/Common/Chat/ChatItems.h"

#include "ClientKit/Operations/TimeProvider.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Widgets/LabelMarkup.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Text/TextGenerator.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat {

namespace {

namespace Model = Tarnwick::Game::Model::Chat;
using Localization::Strings;
using Tarnwick::Game::Model::Reference::Agents::AgentRef;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::ViewModels::Listeners::Add;
using UIIoC::Common::ViewModels::Listeners::Raise;
using UIIoC::Common::ViewModels::Listeners::Remove;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;

// The static is created empty on the first call and returned by reference, so callers can assign
// to it as well as read it. All rows and proxies share it.
ferrox::Ref<OndraEngine::Font>& SharedMeasuringFont() {
    static ferrox::Ref<OndraEngine::Font> font;
    return font;
}

// A null string becomes an empty one, so callers can concatenate the result unchecked.
std::string Utf8(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string();
}

// The leader agent of a player's text; null without one or for an unknown id.
ferrox::Ref<AgentRef> LeaderOf(PlayRules& rules, Model::GeneralMessage* message) {
    // The cast also covers a null message and the notices, which have no leader: all of them end
    // as null.
    auto* text = dynamic_cast<Model::TextMessage*>(message);
    if (!text || !text->leaderRef || text->leaderRef->GetLength() == 0)
        return {};
    auto* reference = rules.GetReference();
    return reference ? reference->Get<AgentRef>(text->leaderRef) : nullptr;
}

// Null text is written as an empty string, so the label drops what it showed before. A missing
// label is skipped, which lets a prefab leave it out.
void SetLabel(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}

} // namespace

// Counts the lines the text needs at the given width; the result is at least 1, even for null or
// empty text. The explicit breaks set the lower bound and the text generator adds the wrapped
// lines. "a\nb" has one break and so gives 2; if the second part wraps once, the generator reports
// 3 and 3 is returned.
std::int32_t CountChatLines(OndraEngine::Font* font, const System::String* text, std::int32_t width,
                            std::int32_t fontSize, std::int32_t lineSpacing) {
    // Markup takes no room on screen, so it is removed before measuring: "[E8833E]Hi[-]" has 13
    // characters but only the two of "Hi" are drawn.
    const std::u16string plain = text ? Vorn::UI::Widgets::StripMarkup(text->View()) : u"";
    const auto ownLines =
        static_cast<std::int32_t>(std::count(plain.begin(), plain.end(), u'\n')) + 1;
    // Without a font nothing can be laid out, so the estimate ignores wrapping and a long
    // single-line text counts as 1.
    if (!font || plain.empty())
        return ownLines;
    OndraEngine::TextGenerationSettings s{};
    s.font = font;
    s.color = OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    s.fontSize = fontSize;
    // Only the count matters: the spacing between lines does not change the wrapping.
    (void)lineSpacing;
    s.lineSpacing = 1.0f;
    s.scaleFactor = 1.0f;
    s.fontStyle = OndraEngine::FontStyle::Normal;
    // The markup has already been stripped, so whatever is left must be measured as the literal
    // characters it shows.
    s.richText = false;
    s.textAnchor = OndraEngine::TextAnchor::UpperLeft;
    s.verticalOverflow = OndraEngine::VerticalWrapMode::Overflow;
    s.horizontalOverflow = OndraEngine::HorizontalWrapMode::Wrap;
    // Only the width limits the layout. The height is so large that, together with the vertical
    // overflow mode, no line is cut off and left out of the count.
    s.generationExtents = {static_cast<float>(width), 1000000.0f};
    s.pivot = {0.0f, 1.0f};
    auto generator = OndraEngine::TextGenerator::New();
    // Held in a named reference because Populate gets a raw pointer; the string has to stay alive
    // during the call.
    const ferrox::StringRef laidOut = ferrox::NewStringUtf16(plain);
    if (!generator->Populate(laidOut.Get(), s))
        return ownLines;
    return std::max(ownLines, generator->get_lineCount());
}

// Looks the service up by its interface but needs the concrete class. The result is null both when
// nothing is registered and when the registered object is another implementation, so callers must
// check it; ChatItemViewModel::New throws on null.
ChatServiceRef ResolveChatService(DI::Container& container) {
    ferrox::Ref<System::Object> service =
        container.TryResolve<Tarnwick::Game::Operators::IChatService>();
    return ChatServiceRef(dynamic_cast<Tarnwick::Game::Operators::ChatService*>(service.Get()));
}

// Wraps the text in a colour tag and its closing tag without escaping it, so anything written by a
// player must be escaped by the caller, as ReadText does with names.
ferrox::StringRef FormatSystemText(const System::String* text) {
    return ferrox::NewString("[E8833E]" + Utf8(text) + "[-]");
}

// Null gives an empty string, never null. Apply it once to each text: escaping a second time would
// treat the first escapes as text.
ferrox::StringRef EscapedText(const System::String* text) {
    if (!text)
        return ferrox::NewString("");
    return ferrox::NewStringUtf16(Vorn::UI::Widgets::EscapeMarkup(text->View()));
}

// Formats either the short date or the short time, never both, in the local time zone. ICU does
// the work by the rules of the locale; if opening, formatting or conversion fails, DateTime's own
// "d" or "t" format is used, so a stamp is still produced.
std::string LocalStampText(System::DateTime stamp, bool date, const std::string& locale) {
    std::string icuLocale = locale;
    // ICU locale names use underscores: "en-US" becomes "en_US".
    std::replace(icuLocale.begin(), icuLocale.end(), '-', '_');
    UErrorCode status = U_ZERO_ERROR;
    // The default zone is the process's (TZ), as the device shows its clock.
    UDateFormat* format = udat_open(date ? UDAT_NONE : UDAT_SHORT, date ? UDAT_SHORT : UDAT_NONE,
                                    icuLocale.c_str(), nullptr, -1, nullptr, 0, &status);
    const System::DateTime utc = stamp.ToUniversalTime();
    // Ticks from 0001-01-01 to 1970-01-01.
    constexpr std::int64_t kEpochTicks = 621355968000000000LL;
    // A tick is 100 nanoseconds, so 10000 ticks make one of the milliseconds since 1970 that ICU
    // expects. One second past the epoch is 10000000 ticks, which gives 1000.0.
    const double millis = static_cast<double>(utc.Ticks() - kEpochTicks) / 10000.0;
    // Both the status and the pointer are tested, and a format that was opened in spite of an
    // error is closed before the fallback.
    if (U_FAILURE(status) || !format) {
        if (format)
            udat_close(format);
        return stamp.ToLocalTime().Format(date ? "d" : "t");
    }
    UChar buffer[128];
    const std::int32_t length = udat_format(format, millis, buffer, 128, nullptr, &status);
    // Closed before the result is examined, so none of the returns below can leak it.
    udat_close(format);
    // A length of exactly 128 fills the buffer without a terminator and a larger one was cut off;
    // both go to the fallback.
    if (U_FAILURE(status) || length < 0 || length >= 128)
        return stamp.ToLocalTime().Format(date ? "d" : "t");
    // Large enough for every accepted length: at most 127 UTF-16 units of up to 3 bytes each make
    // 381 bytes.
    char utf8[512];
    std::int32_t utf8Length = 0;
    // Reset so that the next check reports on the conversion alone and not on a warning left by
    // udat_format.
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, buffer, length, &status);
    if (U_FAILURE(status))
        return stamp.ToLocalTime().Format(date ? "d" : "t");
    return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

ferrox::StringRef ChatTimeText(System::DateTime now, System::DateTime sent) {
    // Measures elapsed time, not a change of calendar day. A message sent at 23:00 and read at
    // 01:00 is 2 hours old and still shows its time; from exactly 24 hours on the date appears. A
    // stamp ahead of now gives a negative value and shows the time. Both values must be on the
    // same clock.
    const bool date = (now - sent).TotalDays() >= 1.0;
    return ferrox::NewString(LocalStampText(sent, date, Strings::Locale()));
}

// --- the item view model

FERROX_DESCRIBE(IChatItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(ChatItemViewModel) {
    // Expands the same list that declares the fields, so the description cannot miss one. The
    // methods recorded after it are those used as delegate targets: the readers, the change
    // handler and ShowMenu.
    VORN_CHATITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowMenu);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadAgentPhoto);
    FERROX_METHOD(builder, ReadAgentBackground);
    FERROX_METHOD(builder, ReadTrainingLevel);
    FERROX_METHOD(builder, ReadAllianceName);
    FERROX_METHOD(builder, ReadIsMe);
    FERROX_METHOD(builder, ReadText);
    FERROX_METHOD(builder, ReadTimeStamp);
    FERROX_METHOD(builder, ReadIsDelivered);
    FERROX_METHOD(builder, HandleMessageChanged);
}

// Checks the arguments before creating anything, so a failed call leaves no half-built object and
// no subscription. room, timeProvider and showMenu may be null; each is tested where it is used.
ferrox::Ref<ChatItemViewModel> ChatItemViewModel::New(ferrox::Ref<System::Object> info,
                                                      ChatServiceRef chatService, ChatRoomRef room,
                                                      ferrox::Ref<System::Object> timeProvider,
                                                      GeneralMessageRef message,
                                                      ferrox::Ref<System::Action<>> showMenu) {
    // An object that is not a PlayRules fails the cast and is reported in the same way as a null
    // argument.
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!chatService)
        ferrox::corlib::ThrowArgumentNull("chatService");
    if (!message)
        ferrox::corlib::ThrowArgumentNull("message");
    ferrox::Ref<ChatItemViewModel> vm = ferrox::New<ChatItemViewModel>();
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_chatService = std::move(chatService);
    vm->_room = std::move(room);
    vm->_timeProvider = std::move(timeProvider);
    vm->_message = std::move(message);
    vm->_showMenu = std::move(showMenu);
    // Subscribed last, once _message is set, because the handler compares against it. OnDestroyed
    // undoes it. Without a room the row gets no change events.
    if (vm->_room)
        vm->_room->add_OnMessageChanged(Tarnwick::Game::Operators::RoomMessageEvent::Create<
                                        &ChatItemViewModel::HandleMessageChanged>(vm));
    return vm;
}

void ChatItemViewModel::HandleMessageChanged(
    ferrox::Ref<::Vorn::ClientKit::Chat::ChatMessage> message) {
    // The event belongs to the room and can concern another row's message, so only this very
    // object counts; an equal copy would not match. The cast brings both pointers to the same base
    // type for the comparison.
    if (message.Get() == static_cast<::Vorn::ClientKit::Chat::ChatMessage*>(_message.Get()))
        SignalStuffThatChanged();
}

void ChatItemViewModel::OnDestroyed() {
    // Builds a new delegate from the same method and object as in New; removal relies on the two
    // being equal, so a change to one must be made to the other.
    if (_room)
        _room->remove_OnMessageChanged(
            Tarnwick::Game::Operators::RoomMessageEvent::Create<
                &ChatItemViewModel::HandleMessageChanged>(ferrox::Ref<ChatItemViewModel>(this)));
    IChatItemViewModel::OnDestroyed();
}

// Returned unescaped, because ShowName changes the case first and escapes afterwards.
// ReadAllianceName, by contrast, returns escaped text that the view shows as it is.
ferrox::StringRef ChatItemViewModel::ReadName() {
    return _message->senderNickname;
}

// Null when the message is a notice, names no leader or names one the reference data lacks; the
// icon binding then receives a null value.
ferrox::StringRef ChatItemViewModel::ReadAgentPhoto() {
    const ferrox::Ref<AgentRef> leader = LeaderOf(*_info, _message.Get());
    return leader ? ferrox::StringRef(leader->icon) : nullptr;
}

ferrox::StringRef ChatItemViewModel::ReadAgentBackground() {
    const ferrox::Ref<AgentRef> leader = LeaderOf(*_info, _message.Get());
    return leader ? ferrox::StringRef(leader->backgroundImage) : nullptr;
}

// Only player texts carry a level; a notice reads as 0.
std::int32_t ChatItemViewModel::ReadTrainingLevel() {
    auto* text = dynamic_cast<Model::TextMessage*>(_message.Get());
    return text ? text->leaderTL : 0;
}

ferrox::StringRef ChatItemViewModel::ReadAllianceName() {
    auto* text = dynamic_cast<Model::TextMessage*>(_message.Get());
    return text ? EscapedText(text->allianceName.Get()) : ferrox::NewString("");
}

// Compares the contents of the ids, not the string objects. If either id is missing the answer is
// false, so such a message counts as someone else's.
bool ChatItemViewModel::ReadIsMe() {
    const ferrox::StringRef me = _chatService->GetPlayerID();
    const auto& sender = _message->senderId;
    return me && sender && me->View() == sender->View();
}

// The kind of message decides the text: a player's text is escaped and left uncoloured, while the
// three known notices are localised and coloured. An unknown kind gives null.
ferrox::StringRef ChatItemViewModel::ReadText() {
    Model::GeneralMessage* message = _message.Get();
    // Names inside a notice are other players' text: escaped before they are formatted in.
    const auto escapedName = [](const ferrox::StringRef& name) {
        // Converted to UTF-8 because the format arguments are std::string. A missing nickname
        // becomes an empty argument.
        return EscapedText(name.Get())->ToUtf8();
    };
    if (auto* text = dynamic_cast<Model::TextMessage*>(message))
        return EscapedText(text->GetText().Get());
    if (dynamic_cast<Model::IgnoreMessage*>(message))
        return FormatSystemText(Strings::GetStringFormat("IDS_YOUR_MESSAGES_WERE_BLOCKED_BY_X",
                                                         {escapedName(message->senderNickname)})
                                    .Get());
    if (auto* blocked = dynamic_cast<Model::PlayerBlockedMessage*>(message))
        return FormatSystemText(
            Strings::GetStringFormat(blocked->blockedStatus ? "IDS_X_WAS_BLOCKED"
                                                            : "IDS_X_WAS_UNBLOCKED",
                                     {escapedName(blocked->blockedPlayerNickname)})
                .Get());
    // The cast selects the unsigned form of to_string, so channel 7 is inserted as "7" and no
    // minus sign can appear.
    if (auto* channel = dynamic_cast<Model::ChatChannelMessage*>(message))
        return FormatSystemText(Strings::GetStringFormat("IDS_CONNECTED_TO_CHANNEL_X",
                                                         {std::to_string(static_cast<std::uint32_t>(
                                                             channel->channelNumber))})
                                    .Get());
    // Harmless further on: SetLabel shows null as an empty label and CountChatLines measures it as
    // one line.
    return nullptr;
}

ferrox::StringRef ChatItemViewModel::ReadTimeStamp() {
    System::DateTime now;
    // The injected clock takes precedence. If it is null or of another type, the cast gives null
    // and the clock of the rules is used.
    if (auto* clock = dynamic_cast<ClientKit::Common::ITimeProvider*>(_timeProvider.Get()))
        now = clock->GetUtcTime();
    else
        now = _info->DateTimeUtcNow();
    return ChatTimeText(now, _message->GetTimeStamp());
}

bool ChatItemViewModel::ReadIsDelivered() {
    return _message->isDeliveredToServer;
}

// Each use defines one accessor of the interface on top of its reader: (bool, isMe, ReadIsMe)
// becomes Readable<bool> ChatItemViewModel::isMe(), with ReadIsMe as the source of the value. A
// new readable needs a line here and its reader recorded in the description above.
#define VORN_CHAT_CACHE(T_, Name_, Reader_)                                                        \
    Readable<T_> ChatItemViewModel::Name_() {                                                      \
        return Cache<T_>(System::Func<T_>::Create<&ChatItemViewModel::Reader_>(                    \
            ferrox::Ref<ChatItemViewModel>(this)));                                                \
    }
VORN_CHAT_CACHE(ferrox::StringRef, name, ReadName)
VORN_CHAT_CACHE(ferrox::StringRef, agentPhoto, ReadAgentPhoto)
VORN_CHAT_CACHE(ferrox::StringRef, agentBackground, ReadAgentBackground)
VORN_CHAT_CACHE(std::int32_t, agentTrainingLevel, ReadTrainingLevel)
VORN_CHAT_CACHE(ferrox::StringRef, allianceName, ReadAllianceName)
VORN_CHAT_CACHE(bool, isMe, ReadIsMe)
VORN_CHAT_CACHE(ferrox::StringRef, text, ReadText)
VORN_CHAT_CACHE(ferrox::StringRef, timeStamp, ReadTimeStamp)
VORN_CHAT_CACHE(bool, isDelivered, ReadIsDelivered)
#undef VORN_CHAT_CACHE

void ChatItemViewModel::ShowMenu() {
    // Notices have no sender to act on, so a click on their row does nothing.
    if (!dynamic_cast<Model::TextMessage*>(_message.Get()))
        return;
    // The local reference keeps the callback alive until Invoke returns, even if the call leads to
    // _showMenu being released.
    if (ferrox::Ref<System::Action<>> show = _showMenu)
        show->Invoke();
}

// --- the row view

FERROX_DESCRIBE(ChatItemView) {
    VORN_CHATITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowAllianceName);
    FERROX_METHOD(builder, ShowTrainingLevel);
    FERROX_METHOD(builder, ShowTimeStamp);
    FERROX_METHOD(builder, ShowDelivered);
    FERROX_METHOD(builder, ShowText);
}

// Replaces the font for later measurements only; rows already sized keep their height until their
// text is shown again. Null clears it, after which the next Setup with a label supplies one.
void ChatItemView::SetMeasuringFont(ferrox::Ref<OndraEngine::Font> font) {
    SharedMeasuringFont() = std::move(font);
}

ferrox::Ref<OndraEngine::Font> ChatItemView::MeasuringFont() {
    return SharedMeasuringFont();
}

// Line count times line height, so three lines take 3 * LabelLineHeight. Null or empty text still
// takes one line.
std::int32_t ChatItemView::CalculateTextHeight(const System::String* text, std::int32_t width) {
    const ferrox::Ref<OndraEngine::Font> font = SharedMeasuringFont();
    return LabelLineHeight *
           CountChatLines(font.Get(), text, width, LabelFontSize, LabelLineSpacing);
}

// Uses the fixed LabelWidth and no widget, which is why the row and its proxy arrive at the same
// number. Short texts are raised to MinimumSize. The item must not be null.
std::int32_t ChatItemView::CalculateHeight(const ferrox::Ref<IChatItemViewModel>& item) {
    const ferrox::StringRef text = item->text()->get_value();
    return std::max(MinimumSize,
                    CalculateTextHeight(text.Get(), LabelWidth) + HeaderHeight + FooterHeight);
}

// Has to run before Wire, which leaves out the photo and background bindings when their factories
// are missing.
void ChatItemView::Setup(ferrox::Ref<Asset::AgentIconBindingFactory> icons,
                         ferrox::Ref<Asset::AgentBackgroundBindingFactory> backgrounds) {
    _iconbindingfactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
    // The first row that has a message label supplies the font for all; a font set earlier is
    // kept.
    if (!SharedMeasuringFont() && MessageLabel)
        SharedMeasuringFont() = MessageLabel->get_drawingFont();
}

// Expects the view model to be set already, since it is used unchecked. Each binding joins a
// readable to a Show method and is handed to AddBinding.
void ChatItemView::Wire() {
    const ferrox::Ref<ChatItemView> self(this);
    const ferrox::Ref<IChatItemViewModel> vm = get_viewModel();
    // Bound to two readables at once, because the label depends on both: the name is ignored when
    // the message is the player's own.
    AddBinding(ReadableBinding<ferrox::StringRef, bool>::New(
        System::Action<ferrox::StringRef, bool>::Create<&ChatItemView::ShowName>(self), vm->name(),
        vm->isMe()));
    const ferrox::StringRef head = ferrox::NewString("head");
    // Needs both the factory and the widget, and a factory may also return no binding; in each
    // case the row simply goes without the picture.
    if (_iconbindingfactory && Photo)
        if (ferrox::Ref<System::Object> binding =
                _iconbindingfactory->Invoke(vm->agentPhoto().Object(), Photo, head))
            AddBinding(binding);
    if (_backgroundBindingFactory && PhotoBackground)
        if (ferrox::Ref<System::Object> binding = _backgroundBindingFactory->Invoke(
                vm->agentBackground().Object(), PhotoBackground, head))
            AddBinding(binding);
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&ChatItemView::ShowAllianceName>(self),
        vm->allianceName()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&ChatItemView::ShowTrainingLevel>(self),
        vm->agentTrainingLevel()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&ChatItemView::ShowTimeStamp>(self),
        vm->timeStamp()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&ChatItemView::ShowDelivered>(self), vm->isDelivered()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&ChatItemView::ShowText>(self), vm->text()));
    // The click goes straight to the view model, whose ShowMenu itself turns away notices.
    if (MenuButton)
        AddBinding(UIButtonBinding::Create(
            MenuButton, System::Action<>::Create<&IChatItemViewModel::ShowMenu>(vm)));
}

void ChatItemView::ShowName(ferrox::StringRef name, bool isMe) {
    if (isMe) {
        SetLabel(NameLabel, ferrox::NewString("ME"));
        return;
    }
    // The case is changed before escaping, so the escape sequences are added to the final
    // characters and are not altered themselves.
    SetLabel(NameLabel,
             EscapedText(name ? System::Strings::ToUpperInvariant(name.Get()).Get() : nullptr));
}

// The text is already escaped by ReadAllianceName and must not be escaped again.
void ChatItemView::ShowAllianceName(ferrox::StringRef name) {
    SetLabel(AllianceName, std::move(name));
}

void ChatItemView::ShowTrainingLevel(std::int32_t level) {
    SetLabel(TrainingLevelLabel, ferrox::NewString(std::to_string(level)));
}

void ChatItemView::ShowTimeStamp(ferrox::StringRef stamp) {
    SetLabel(TimeStampLabel, std::move(stamp));
}

void ChatItemView::ShowDelivered(bool delivered) {
    if (DeliveredIndicator)
        DeliveredIndicator->SetActive(delivered);
}

// Sets the label, then gives all resizable widgets the new row height. The height is calculated
// from the view model's text, not from the argument, so it follows the same path as the proxy's.
// Without a view model only the label changes.
void ChatItemView::ShowText(ferrox::StringRef text) {
    SetLabel(MessageLabel, text);
    const ferrox::Ref<IChatItemViewModel> vm = get_viewModel();
    if (!vm || !ResizableWidgets)
        return;
    const std::int32_t height = CalculateHeight(vm);
    for (std::int32_t i = 0; i < ResizableWidgets.Length(); ++i)
        if (const ferrox::Ref<UIWidget>& widget = ResizableWidgets[i])
            widget->set_height(height);
}

// --- the measuring proxy

FERROX_DESCRIBE(ChatItemImaginaryView) {
    // The two interfaces declared below let the list treat the proxy as something with a size that
    // can be disposed.
    VORN_CHATITEMIMAGINARYVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::Bindings::ISized>());
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    FERROX_METHOD(builder, get_Size);
    FERROX_METHOD(builder, Dispose);
    FERROX_METHOD(builder, HandleTextChanged);
}

ferrox::Ref<ChatItemImaginaryView>
ChatItemImaginaryView::New(ferrox::Ref<IChatItemViewModel> viewModel) {
    if (!viewModel)
        ferrox::corlib::ThrowArgumentNull("viewModel");
    ferrox::Ref<ChatItemImaginaryView> proxy = ferrox::New<ChatItemImaginaryView>();
    proxy->_viewModel = std::move(viewModel);
    // Ties the proxy to the text readable until Dispose is called, so the owner of the proxy has
    // to call it.
    proxy->_viewModel->text()->add_onValueChanged(
        System::Action<>::Create<&ChatItemImaginaryView::HandleTextChanged>(proxy));
    return proxy;
}

// Calculated anew on every call, so it reflects the current text and font. RowPadding is added
// here only; ShowText leaves it out, which makes the list slot larger than the row by that gap.
std::int32_t ChatItemImaginaryView::get_Size() {
    return ChatItemView::CalculateHeight(_viewModel) + ChatItemView::RowPadding;
}

void ChatItemImaginaryView::add_SizeChanged(ferrox::Ref<SizeChangedHandler> handler) {
    Add(SizeChanged, handler);
}

void ChatItemImaginaryView::remove_SizeChanged(ferrox::Ref<SizeChangedHandler> handler) {
    Remove(SizeChanged, handler);
}

// Raised on every change of text, even if the height stays the same. The proxy passes itself, so
// one handler can serve many rows.
void ChatItemImaginaryView::HandleTextChanged() {
    Raise(SizeChanged, ferrox::Ref<System::Object>(this));
}

// Only ends the subscription: _viewModel is kept, so get_Size still works afterwards.
void ChatItemImaginaryView::Dispose() {
    if (_viewModel)
        _viewModel->text()->remove_onValueChanged(
            System::Action<>::Create<&ChatItemImaginaryView::HandleTextChanged>(
                ferrox::Ref<ChatItemImaginaryView>(this)));
}

// Base classes are registered before the classes derived from them. The proxy gets an explicit
// name that places it as a nested type of ChatItemView, although in C++ it stands on its own.
void RegisterChatItemClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IChatItemViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<ChatItemViewModel>(image, kChatNamespace);
    ferrox::RegisterClass<ChatItemView>(image, kChatNamespace);
    ferrox::RegisterClass<ChatItemImaginaryView>(image, kChatNamespace,
                                                 "ChatItemView/ImaginaryView");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat
