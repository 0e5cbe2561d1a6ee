/*
 * Connects the chat dialog and its room tabs to their view models. Wire creates bindings that push
 * view model values into the Show methods and send button presses back, while Unwire takes off the
 * event handlers that were added directly. Rooms become tab views and messages become list rows,
 * both made by the factories that Setup stores, so Setup has to run before either list asks for a
 * view. Message rows are switched on and off through BindRow and UnbindRow, whereas tabs are made
 * for one room and destroyed with it. Many widget fields may be unassigned, in which case the
 * matching feature is skipped.
 */
#include "Game/Operators/Chat/ChatService.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/VirtualCollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat {

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
namespace Bindings = UIIoC::Common::Views::Bindings;
using Bindings::ReadableBinding;
using Bindings::UIButtonBinding;
using MessageListBinding =
    Bindings::NonUniformVirtualCollectionBinding<ferrox::Ref<IChatItemViewModel>,
                                                 ferrox::Ref<ChatItemView>>;
using TabBinding = Bindings::ObservableCollectionBinding<ferrox::Ref<IChatRoomButtonViewModel>,
                                                         ferrox::Ref<ChatRoomButtonView>>;

void ShowOn(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    // A missing label is ignored, and null text is shown as an empty string, so callers can pass a
    // view model's value straight through.
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}

void Activate(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

// The object is hidden and detached before Destroy, so the grid or list root no longer counts it
// as a child even if it is laid out before the destruction takes effect. The view must not be used
// afterwards.
void DestroyView(OndraEngine::Component& view) {
    view.get_gameObject()->SetActive(false);
    view.get_transform()->set_parent(nullptr);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view.get_gameObject().Get());
}

// Under `parent` on its layer, no offset, rotation or scale of its own.
void PutUnder(OndraEngine::Component& child, OndraEngine::Transform& parent) {
    ferrox::Ref<OndraEngine::Transform> place = child.get_transform();
    place->SetParent(&parent, false);
    child.get_gameObject()->set_layer(parent.get_gameObject()->get_layer());
    // These values are relative to the parent, so they are set only once the new parent is in
    // place. They wipe out whatever offset, rotation or scale the created view came with.
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
}

} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(ShowChat)
VORN_DESCRIBE_SHELL_DELEGATE(MessageFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ChatViewMessageFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ChatViewInterlocutorFactory)

// --- a room tab

FERROX_DESCRIBE(ChatRoomButtonView) {
    // The methods listed after the fields are the ones Wire uses as delegate targets. Keep the two
    // in step when adding a handler.
    VORN_CHATROOMBUTTONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowUnreadVisible);
    FERROX_METHOD(builder, ShowUnreadCount);
    FERROX_METHOD(builder, ShowSelected);
    FERROX_METHOD(builder, HandleLongTap);
}

// Default colours that ShowSelected picks between. White leaves a sprite's own colours unchanged,
// so by default only the unselected background is tinted.
ChatRoomButtonView::ChatRoomButtonView() {
    NormalNameColor = OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    SelectedNameColor = OndraEngine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f);
    NormalBackgroundColor = OndraEngine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    SelectedBackgroundColor = OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void ChatRoomButtonView::Wire() {
    const ferrox::Ref<ChatRoomButtonView> self(this);
    // The view model must be set by now: its name, unread count and selection are read below
    // without a null check.
    const ferrox::Ref<IChatRoomButtonViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&ChatRoomButtonView::ShowName>(self),
        vm->name()));
    // The click is bound to the view model itself and not to a method of this view, unlike the
    // long tap further down.
    if (Button)
        AddBinding(UIButtonBinding::Create(
            Button, System::Action<>::Create<&IChatRoomButtonViewModel::Select>(vm)));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&ChatRoomButtonView::ShowUnreadVisible>(self),
        vm->unreadCountVisible()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&ChatRoomButtonView::ShowUnreadCount>(self),
        vm->unreadCount()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&ChatRoomButtonView::ShowSelected>(self), vm->isSelected()));
    // This is a plain event subscription and not a binding handed to AddBinding, so Unwire has to
    // remove it by hand.
    if (DragEventProvider)
        DragEventProvider->add_onLongTap(UIIoC::Common::Views::NguiComponents::LongTapEvent::Create<
                                         &ChatRoomButtonView::HandleLongTap>(self));
}

void ChatRoomButtonView::Unwire() {
    // Removal works with a freshly made delegate because delegates compare by target and method,
    // not by identity. Both must therefore match what Wire passed.
    if (DragEventProvider)
        DragEventProvider->remove_onLongTap(
            UIIoC::Common::Views::NguiComponents::LongTapEvent::Create<
                &ChatRoomButtonView::HandleLongTap>(ferrox::Ref<ChatRoomButtonView>(this)));
}

void ChatRoomButtonView::HandleLongTap(OndraEngine::Vector2, ferrox::Ref<OndraEngine::GameObject>) {
    // The view model is looked up at the time of the tap, so a tap that arrives when none is set
    // does nothing. Position and object are not needed.
    if (const ferrox::Ref<IChatRoomButtonViewModel> vm = get_viewModel())
        vm->ShowMenu();
}

void ChatRoomButtonView::ShowName(ferrox::StringRef name) {
    ShowOn(NameLabel, std::move(name));
}

void ChatRoomButtonView::ShowUnreadVisible(bool visible) {
    Activate(UnreadIndicator, visible);
}

// The text is updated even for zero. Whether the indicator can be seen is decided separately by
// ShowUnreadVisible, from its own view model value.
void ChatRoomButtonView::ShowUnreadCount(std::int32_t count) {
    ShowOn(UnreadCountLabel, ferrox::NewString(std::to_string(count)));
}

void ChatRoomButtonView::ShowSelected(bool selected) {
    if (NameLabel)
        NameLabel->set_color(selected ? SelectedNameColor : NormalNameColor);
    if (BackgroundSprite) {
        BackgroundSprite->set_color(selected ? SelectedBackgroundColor : NormalBackgroundColor);
        // The selected tab reuses the same sprite mirrored on both axes, and deselecting must
        // reset the flip or the tab would stay mirrored.
        BackgroundSprite->set_flip(selected ? UIBasicSpriteFlip::Both : UIBasicSpriteFlip::Nothing);
    }
}

// --- the dialog

FERROX_DESCRIBE(ChatView) {
    VORN_CHATVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowGeneralCount);
    FERROX_METHOD(builder, ShowAllianceCount);
    FERROX_METHOD(builder, ShowPrivateCount);
    FERROX_METHOD(builder, ShowRoomList);
    FERROX_METHOD(builder, ShowCharacterLimit);
    FERROX_METHOD(builder, EnableSubmit);
    FERROX_METHOD(builder, CreateTabView);
    FERROX_METHOD(builder, PlaceTabView);
    FERROX_METHOD(builder, RemoveTabView);
    FERROX_METHOD(builder, RepositionTabs);
    FERROX_METHOD(builder, ScrollChatToEnd);
    FERROX_METHOD(builder, MakeSized);
    FERROX_METHOD(builder, MakeRow);
    FERROX_METHOD(builder, RemoveRow);
    FERROX_METHOD(builder, BindRow);
    FERROX_METHOD(builder, UnbindRow);
    FERROX_METHOD(builder, Submit);
    // OnEnable is registered under its name because the engine calls it; the methods above are
    // reached through delegates instead.
    builder.Def<&ChatView::OnEnable>("OnEnable");
}

void ChatView::Setup(ferrox::Ref<ChatViewMessageFactory> messageFactory,
                     ferrox::Ref<ChatViewInterlocutorFactory> interlocutorFactory) {
    // The factories are only stored here. CreateTabView and MakeRow raise a null reference if
    // theirs is still missing when a view is needed.
    _messageFactory = std::move(messageFactory);
    _interlocutorFactory = std::move(interlocutorFactory);
}

void ChatView::Wire() {
    const ferrox::Ref<ChatView> self(this);
    const ferrox::Ref<IChatViewModel> vm = get_viewModel();
    {
        using Map = Bindings::UIToggleBinding<Mode>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        if (GeneralToggle)
            toggles->set_Item(Mode::General, GeneralToggle);
        if (AllianceToggle)
            toggles->set_Item(Mode::Alliance, AllianceToggle);
        if (PrivateToggle)
            toggles->set_Item(Mode::Private, PrivateToggle);
        // The mode is bound only when all three toggles are assigned. With two of them the map
        // holds 2 entries and no toggle is bound at all, so the mode can't be switched from here.
        if (toggles->get_Count() == 3)
            AddBinding(Bindings::UIToggleBinding<Mode>::Create(vm->mode(), toggles));
    }
// Relies on the locals self and vm of this method, which is why it is undefined again as soon as
// the last use is past.
#define VORN_BIND(T_, Value_, Setter_)                                                             \
    AddBinding(ReadableBinding<T_>::New(System::Action<T_>::Create<&ChatView::Setter_>(self),      \
                                        vm->Value_()))
    VORN_BIND(std::int32_t, unreadGeneralMessagesCount, ShowGeneralCount);
    VORN_BIND(std::int32_t, unreadAllianceMessagesCount, ShowAllianceCount);
    VORN_BIND(std::int32_t, unreadPrivateMessagesCount, ShowPrivateCount);
    VORN_BIND(bool, roomListVisible, ShowRoomList);
    if (CloseButton)
        AddBinding(UIButtonBinding::Create(CloseButton,
                                           System::Action<>::Create<&IChatViewModel::Close>(vm)));
    if (MessagesScrollView)
        AddBinding(MessageListBinding::Create(
            vm->messages(), MessagesPanel, MessagesScrollView, MessagesRoot,
            MessageListBinding::Imaginary::SizedFactory::Create<&ChatView::MakeSized>(self),
            Bindings::RowFactoryDelegate<ferrox::Ref<ChatItemView>>::Create<&ChatView::MakeRow>(
                self),
            Bindings::RowRemoverDelegate<ferrox::Ref<ChatItemView>>::Create<&ChatView::RemoveRow>(
                self),
            Bindings::ItemBinderDelegate<
                ferrox::Ref<IChatItemViewModel>,
                ferrox::Ref<ChatItemView>>::Create<&ChatView::BindRow>(self),
            Bindings::ItemUnbinderDelegate<ferrox::Ref<ChatItemView>>::Create<&ChatView::UnbindRow>(
                self),
            System::Action<>::Static([] {})));
    // Unlike the message list, this binding ends with a real callback: RepositionTabs lays the
    // grid out again after the tabs have changed.
    AddBinding(TabBinding::Create(vm->rooms(),
                                  TabBinding::Factory::Create<&ChatView::CreateTabView>(self),
                                  TabBinding::Placer::Create<&ChatView::PlaceTabView>(self),
                                  TabBinding::Remover::Create<&ChatView::RemoveTabView>(self),
                                  System::Action<>::Create<&ChatView::RepositionTabs>(self)));
    if (MessageInput)
        AddBinding(Bindings::UIInputBindings::Create(MessageInput, vm->messageToSend()));
    VORN_BIND(std::int32_t, characterLimit, ShowCharacterLimit);
    VORN_BIND(bool, canSendMessage, EnableSubmit);
#undef VORN_BIND
    if (SubmitButton)
        AddBinding(UIButtonBinding::Create(
            SubmitButton, System::Action<>::Create<&IChatViewModel::SendMessage>(vm)));
    // Both events lead to the same handler, so changing rooms resets the message scroll just as an
    // explicit request does.
    vm->add_ScrollToEndRequired(System::Action<>::Create<&ChatView::ScrollChatToEnd>(self));
    vm->add_OnRoomChanged(System::Action<>::Create<&ChatView::ScrollChatToEnd>(self));
    if (MessageInput) {
        if (!MessageInput->onSubmit)
            MessageInput->onSubmit = EventDelegate::List::New();
        // The returned entry is kept because Unwire needs exactly this one to take it off the
        // input's list, leaving other listeners alone.
        _onSubmit = EventDelegate::Add(MessageInput->onSubmit.Get(),
                                       System::Action<>::Create<&ChatView::Submit>(self));
    }
}

void ChatView::Unwire() {
    const ferrox::Ref<ChatView> self(this);
    // Without a view model there is nothing to unsubscribe from, but the input handler below still
    // has to go.
    if (const ferrox::Ref<IChatViewModel> vm = get_viewModel()) {
        vm->remove_ScrollToEndRequired(System::Action<>::Create<&ChatView::ScrollChatToEnd>(self));
        vm->remove_OnRoomChanged(System::Action<>::Create<&ChatView::ScrollChatToEnd>(self));
    }
    if (MessageInput && MessageInput->onSubmit && _onSubmit)
        EventDelegate::Remove(MessageInput->onSubmit.Get(),
                              static_cast<EventDelegate*>(_onSubmit.Get()));
    // Cleared so that a second Unwire finds nothing to remove and the next Wire starts afresh.
    _onSubmit = nullptr;
}

// Submitting from the input field ends in the same SendMessage call as the submit button.
void ChatView::Submit() {
    if (const ferrox::Ref<IChatViewModel> vm = get_viewModel())
        vm->SendMessage();
}

// A count of 0 hides the indicator group while the label behind it still receives "0"; a count of
// 3 shows the group with "3". The alliance and private versions follow the same rule.
void ChatView::ShowGeneralCount(std::int32_t count) {
    Activate(GeneralMessagesIndicatorGroup, count > 0);
    ShowOn(GeneralMessagesLabel, ferrox::NewString(std::to_string(count)));
}

void ChatView::ShowAllianceCount(std::int32_t count) {
    Activate(AllianceMessagesIndicatorGroup, count > 0);
    ShowOn(AllianceMessagesLabel, ferrox::NewString(std::to_string(count)));
}

void ChatView::ShowPrivateCount(std::int32_t count) {
    Activate(PrivateMessagesIndicatorGroup, count > 0);
    ShowOn(PrivateMessagesLabel, ferrox::NewString(std::to_string(count)));
}

void ChatView::ShowRoomList(bool visible) {
    Activate(InterlocutorsGroup, visible);
    // The message area is anchored to the small container (beside the tabs) or the big one,
    // and follows it from then on.
    const ferrox::Ref<UIWidget>& frame = visible ? SmallContainer : BigContainer;
    // If either widget is missing, the message area keeps the anchor it already had.
    if (!MessagesArea || !frame)
        return;
    MessagesArea->SetAnchor(frame->get_transform());
}

void ChatView::ShowCharacterLimit(std::int32_t limit) {
    if (MessageInput)
        MessageInput->characterLimit = limit;
}

void ChatView::EnableSubmit(bool enabled) {
    if (SubmitButton)
        SubmitButton->set_isEnabled(enabled);
}

ferrox::Ref<ChatRoomButtonView> ChatView::CreateTabView(ferrox::Ref<IChatRoomButtonViewModel> tab) {
    if (!_interlocutorFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<ChatRoomButtonView> view = _interlocutorFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    // The tab is placed in the grid before it gets its view model, so it is already in its final
    // spot in the hierarchy when its values arrive. Without a grid it stays where the factory put
    // it.
    if (InterlocutorsGrid)
        PutUnder(*view, *InterlocutorsGrid->get_transform());
    view->set_viewModel(std::move(tab));
    return view;
}

void ChatView::PlaceTabView(ferrox::Ref<ChatRoomButtonView> view, std::int32_t index) {
    char name[16];
    // Zero padding makes the names sort as text in index order: 2 becomes "002" and comes before
    // "010", whereas "10" would come before "2". This holds up to index 999. The buffer has room
    // for any 32-bit value.
    std::snprintf(name, sizeof name, "%03d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

void ChatView::RemoveTabView(ferrox::Ref<ChatRoomButtonView> view, std::int32_t) {
    if (view)
        DestroyView(*view);
}

void ChatView::RepositionTabs() {
    // The grid goes first, because the scroll view should reset against the tabs' new positions
    // and not the old ones.
    if (InterlocutorsGrid)
        InterlocutorsGrid->Reposition();
    if (InterlocutorsScroll)
        InterlocutorsScroll->ResetPosition();
}

void ChatView::OnEnable() {
    // Tabs may have changed while the dialog was disabled, so the layout is redone each time it
    // comes back.
    RepositionTabs();
}

void ChatView::ScrollChatToEnd() {
    if (MessagesScrollView)
        MessagesScrollView->ResetPosition();
}

ObjectRef ChatView::MakeSized(ferrox::Ref<IChatItemViewModel> item) {
    // Wraps the item without creating a game object, so the list has something to stand for a
    // message that has no row. MakeRow supplies the visible views.
    return ObjectRef(ChatItemImaginaryView::New(std::move(item)));
}

ferrox::Ref<ChatItemView> ChatView::MakeRow() {
    if (!_messageFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<ChatItemView> row = _messageFactory->Invoke();
    if (!row)
        ferrox::RaiseNullReference();
    // Rows hang directly under the messages root. No item is attached yet; that is left to
    // BindRow.
    if (MessagesRoot)
        PutUnder(*row, *MessagesRoot);
    return row;
}

void ChatView::RemoveRow(ferrox::Ref<ChatItemView> row) {
    if (row)
        DestroyView(*row);
}

void ChatView::BindRow(ferrox::Ref<ChatItemView> row, ferrox::Ref<IChatItemViewModel> item) {
    // Undoes the deactivation in UnbindRow, as a row may have shown another message before.
    row->get_gameObject()->SetActive(true);
    row->set_viewModel(std::move(item));
}

void ChatView::UnbindRow(ferrox::Ref<ChatItemView> row) {
    // The row is hidden before its item is cleared, so it is never visible without one. It is kept
    // and can be bound again; only RemoveRow destroys it.
    row->get_gameObject()->SetActive(false);
    row->set_viewModel(nullptr);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat
