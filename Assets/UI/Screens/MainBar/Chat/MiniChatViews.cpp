/*
 * Binds two scrolling chat lists to their view models: a strip of entries cut to one line, with an
 * unread badge and a sliding show and hide, and a plainer list whose lines keep their whole text.
 * In both, Wire hands the list binding callbacks that make, name, fill, empty and destroy the row
 * views, and Unwire takes back the handlers added to view model events. Each row binds name, text
 * and ownership to a single update of its label. Visibility goes through the view model: a click
 * toggles it there, and the changed value comes back to play the tween.
 */
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"

#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Chat {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
using EntryRef = ferrox::Ref<IChatItemViewModel>;
using EntryViewRef = ferrox::Ref<MiniChatItemView>;

// Measures with the label's own font, width and font size, so the answer holds for that label
// only. The caller must have checked that the font is there and the width is positive.
std::int32_t LinesOn(UILabel& label, const std::u16string& text) {
    const ferrox::StringRef s = ferrox::NewStringUtf16(text);
    return Common::Chat::CountChatLines(label.get_trueTypeFont().Get(), s.Get(), label.get_width(),
                                        label.get_fontSize(), 0);
}
} // namespace

// Returns the text unchanged when it already fits, and otherwise its longest fitting start
// followed by "...". Null text gives an empty string, not null.
ferrox::StringRef FitToOneLine(UILabel* label, const System::String* text) {
    if (!text)
        return ferrox::NewString("");
    const std::u16string whole(text->View());
    // The order of the tests matters: label and font are checked before LinesOn uses them. Where
    // nothing can be measured (no label, no font, no width) the text goes back whole rather than
    // cut by a guess.
    if (!label || !label->get_trueTypeFont() || label->get_width() <= 0 ||
        LinesOn(*label, whole) <= 1)
        return ferrox::NewStringUtf16(whole);
    // The longest start that still fits one line with the ellipsis after it.
    std::size_t fits = 0, over = whole.size();
    // Binary search: a start of length fits is known to fit with the ellipsis (0 is assumed), one
    // of length over is taken as too long, and the loop ends when they are neighbours. With 10
    // characters of which 6 fit, the pair goes (0,10), (5,10), (5,7), (6,7), and 6 are kept.
    while (fits + 1 < over) {
        const std::size_t mid = (fits + over) / 2;
        if (LinesOn(*label, whole.substr(0, mid) + u"...") <= 1)
            fits = mid;
        else
            over = mid;
    }
    // Length 0 is never measured, so a label too narrow for even one character and the ellipsis
    // gets "..." alone.
    return ferrox::NewStringUtf16(whole.substr(0, fits) + u"...");
}

// --- an entry of the strip

FERROX_DESCRIBE(MiniChatItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MINICHATITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, UpdateContentsText);
}

// Name, text and ownership share one binding because the label shows them as a single string; a
// change in one of them needs the whole entry composed again. The view model must be set by now,
// as it is used unchecked.
void MiniChatItemView::Wire() {
    const EntryRef vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef, ferrox::StringRef, bool>::New(
        System::Action<ferrox::StringRef, ferrox::StringRef,
                       bool>::Create<&MiniChatItemView::UpdateContentsText>(EntryViewRef(this)),
        vm->name(), vm->text(), vm->isMe()));
}

void MiniChatItemView::UpdateContentsText(ferrox::StringRef nicknameWithTag, ferrox::StringRef text,
                                          bool isMe) {
    if (!ContentsLabel)
        return;
    // Composed first and cut afterwards, so the name counts towards the one line and a long name
    // leaves less room for the message.
    const ferrox::StringRef entry = MiniChatEntryText(nicknameWithTag.Get(), text.Get(), isMe);
    ContentsLabel->set_text(FitToOneLine(ContentsLabel.Get(), entry.Get()));
}

// --- the strip

VORN_DESCRIBE_SHELL_DELEGATE(MiniChatItemFactory)

FERROX_DESCRIBE(MiniChatView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MINICHATVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, BindItem);
    FERROX_METHOD(builder, UnbindItem);
    FERROX_METHOD(builder, AfterChanged);
    FERROX_METHOD(builder, ShowUnread);
    FERROX_METHOD(builder, ShowVisible);
    FERROX_METHOD(builder, HandleHideClicked);
    FERROX_METHOD(builder, HandleMessageReceived);
    FERROX_METHOD(builder, OnTweenFinished);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, RepositionGrid);
}

// Needs a view model, which is used without a check; the widgets are optional, and a missing one
// only drops its own part of the wiring.
void MiniChatView::Wire() {
    const ferrox::Ref<MiniChatView> self(this);
    const ferrox::Ref<IMiniChatViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MiniChatView::ShowUnread>(self),
        vm->unreadMessagesCount()));
    if (ScrollView)
        AddBinding(Bindings::CreateVirtualCollectionBinding<EntryRef, EntryViewRef>(
            vm->items(), ScrollView,
            Bindings::RowFactoryDelegate<EntryViewRef>::Create<&MiniChatView::CreateItem>(self),
            Bindings::ItemPlacementDelegate<EntryViewRef>::Create<&MiniChatView::PlaceItem>(self),
            Bindings::RowRemoverDelegate<EntryViewRef>::Create<&MiniChatView::RemoveItem>(self),
            Bindings::ItemBinderDelegate<EntryRef, EntryViewRef>::Create<&MiniChatView::BindItem>(
                self),
            Bindings::ItemUnbinderDelegate<EntryViewRef>::Create<&MiniChatView::UnbindItem>(self),
            System::Action<>::Create<&MiniChatView::AfterChanged>(self)));
    vm->add_OnMessageReceived(System::Action<>::Create<&MiniChatView::HandleMessageReceived>(self));
    if (HideButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HideButton, System::Action<>::Create<&MiniChatView::HandleHideClicked>(self)));
    // Added before the visibility binding below, so that a tween started through that binding
    // finds the listener that clears _tweenPlaying when it ends.
    if (TweenPosition)
        EventDelegate::Add(TweenPosition->OnFinishedList().Get(),
                           EventCallback::Create<&MiniChatView::OnTweenFinished>(self));
    // Must come before the visibility binding: ShowVisible raises this flag itself, and a reset
    // after it would let clicks through during a running tween.
    _tweenPlaying = false;
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&MiniChatView::ShowVisible>(self), vm->chatVisible()));
    if (DelayCall) {
        // The grid is arranged at step 1 and the scroll reset at step 2, so the reset works on
        // entries already in place. Both steps are queued before Restart.
        DelayCall->Add(1, System::Action<>::Create<&MiniChatView::RepositionGrid>(self));
        DelayCall->Add(2, System::Action<>::Create<&MiniChatView::ResetScroll>(self));
        DelayCall->Restart();
    }
}

// The delegates are built anew here, so they must name the same method and target as in Wire to
// match the ones added there. The view model may already be gone, hence the check that Wire does
// without.
void MiniChatView::Unwire() {
    const ferrox::Ref<MiniChatView> self(this);
    if (const ferrox::Ref<IMiniChatViewModel> vm = get_viewModel())
        vm->remove_OnMessageReceived(
            System::Action<>::Create<&MiniChatView::HandleMessageReceived>(self));
    if (TweenPosition)
        EventDelegate::Remove(TweenPosition->OnFinishedList().Get(),
                              EventCallback::Create<&MiniChatView::OnTweenFinished>(self));
}

EntryViewRef MiniChatView::CreateItem() {
    // A missing factory, a factory that returns nothing and a product of another type all end as a
    // null view, and so in the same null reference error below.
    ferrox::Ref<System::Object> made = _itemFactory ? _itemFactory->Invoke() : nullptr;
    EntryViewRef view(dynamic_cast<MiniChatItemView*>(made.Get()));
    if (!view)
        ferrox::RaiseNullReference();
    if (Grid) {
        ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
        place->SetParent(Grid->get_transform().Get(), false);
        // Parenting does not carry the layer over, so it is copied from the grid; the local
        // position, rotation and scale are then reset so that nothing from the prefab shifts or
        // scales the entry.
        view->get_gameObject()->set_layer(Grid->get_gameObject()->get_layer());
        place->set_localPosition(OndraEngine::Vector3::zero());
        place->set_localRotation(OndraEngine::Quaternion::identity());
        place->set_localScale(OndraEngine::Vector3::one());
    }
    return view;
}

// Only names the object after its index, so index 12 gives "12"; the position comes from the grid
// in AfterChanged.
void MiniChatView::PlaceItem(EntryViewRef view, std::int32_t index) {
    view->get_gameObject()->set_name(ferrox::NewString(std::to_string(index)).Get());
}

// The view may have been destroyed along with its parent while the reference is still held, so it
// is tested for being alive first. The view model is let go before the object is destroyed.
void MiniChatView::RemoveItem(EntryViewRef view) {
    if (!OndraEngine::IsAlive(view))
        return;
    view->get_gameObject()->SetActive(false);
    view->set_viewModel(nullptr);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

// The view model goes in before the object is switched on, so a reused entry does not appear with
// its former message.
void MiniChatView::BindItem(EntryViewRef view, EntryRef item) {
    view->set_viewModel(std::move(item));
    view->get_gameObject()->SetActive(true);
}

// Empties and hides the entry without destroying it, so that BindItem can fill it again;
// destroying is left to RemoveItem.
void MiniChatView::UnbindItem(EntryViewRef view) {
    view->get_gameObject()->set_name(ferrox::NewString("Unbound").Get());
    view->set_viewModel(nullptr);
    view->get_gameObject()->SetActive(false);
}

// The grid is arranged first, because the scroll view has to be held within the bounds of the new
// layout, not the former one.
void MiniChatView::AfterChanged() {
    RepositionGrid();
    if (ScrollView)
        ScrollView->RestrictWithinBounds(false);
}

// A count of 0 hides the bubble while the label still gets its text; 7 shows "7" and 100 shows
// "99+".
void MiniChatView::ShowUnread(std::int32_t count) {
    if (UnreadMessageCountBubble)
        UnreadMessageCountBubble->SetActive(count > 0);
    if (UnreadMessageCountLabel)
        UnreadMessageCountLabel->set_nonLocalizedText(UnreadBadgeText(count));
}

// The flag goes up before Play, so a tween that finishes at once still clears it afterwards.
// Without a tween no finish event would come, and the flag is lowered here, or the hide button
// would stay dead. Visible true plays the tween backwards, to the shown position.
void MiniChatView::ShowVisible(bool visible) {
    _tweenPlaying = true;
    if (!TweenPosition) {
        _tweenPlaying = false;
        return;
    }
    // The tween runs from the shown position to the hidden one.
    TweenPosition->Play(!visible);
}

// Clicks during a running tween are dropped, not queued. The strip is not moved here: the toggle
// changes chatVisible, and its binding calls ShowVisible.
void MiniChatView::HandleHideClicked() {
    if (_tweenPlaying)
        return;
    if (const ferrox::Ref<IMiniChatViewModel> vm = get_viewModel())
        vm->ToggleChatVisible();
}

// Scheduled with a delay of 1 instead of called directly, so the list does not jump while the view
// model is still raising its event.
void MiniChatView::HandleMessageReceived() {
    Schedule(1,
             System::Action<>::Create<&MiniChatView::ResetScroll>(ferrox::Ref<MiniChatView>(this)));
}

void MiniChatView::OnTweenFinished() {
    _tweenPlaying = false;
}

void MiniChatView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

void MiniChatView::RepositionGrid() {
    if (Grid)
        Grid->Reposition();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Chat

namespace Vorn::Tarnwick::UIIoC::Game::MainBarChat {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
using LineRef = ferrox::Ref<IChatItemViewModel>;
using LineViewRef = ferrox::Ref<ChatItemView>;
} // namespace

FERROX_DESCRIBE(ChatItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MAINBARCHATITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, UpdateContentsText);
}

void ChatItemView::Wire() {
    const LineRef vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef, ferrox::StringRef, bool>::New(
        System::Action<ferrox::StringRef, ferrox::StringRef,
                       bool>::Create<&ChatItemView::UpdateContentsText>(LineViewRef(this)),
        vm->name(), vm->text(), vm->isMe()));
}

// Uses the same colouring and name format as the strip's entries but skips FitToOneLine, so long
// messages stay whole.
void ChatItemView::UpdateContentsText(ferrox::StringRef nicknameWithTag, ferrox::StringRef text,
                                      bool isMe) {
    if (ContentsLabel)
        ContentsLabel->set_text(
            Game::Chat::MiniChatEntryText(nicknameWithTag.Get(), text.Get(), isMe));
}

FERROX_DESCRIBE(ChatView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_MAINBARCHATVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, BindItem);
    FERROX_METHOD(builder, UnbindItem);
    FERROX_METHOD(builder, AfterChanged);
    FERROX_METHOD(builder, HandleMessageReceived);
}

void ChatView::Wire() {
    const ferrox::Ref<ChatView> self(this);
    const ferrox::Ref<IChatViewModel> vm = get_viewModel();
    if (ScrollView)
        AddBinding(Bindings::CreateVirtualCollectionBinding<LineRef, LineViewRef>(
            vm->messages(), ScrollView,
            Bindings::RowFactoryDelegate<LineViewRef>::Create<&ChatView::CreateItem>(self),
            Bindings::ItemPlacementDelegate<LineViewRef>::Create<&ChatView::PlaceItem>(self),
            Bindings::RowRemoverDelegate<LineViewRef>::Create<&ChatView::RemoveItem>(self),
            Bindings::ItemBinderDelegate<LineRef, LineViewRef>::Create<&ChatView::BindItem>(self),
            Bindings::ItemUnbinderDelegate<LineViewRef>::Create<&ChatView::UnbindItem>(self),
            System::Action<>::Create<&ChatView::AfterChanged>(self)));
    vm->add_ScrollToEndRequired(System::Action<>::Create<&ChatView::HandleMessageReceived>(self));
}

// Takes back only the scroll event; the list binding was handed to AddBinding and is not touched
// here.
void ChatView::Unwire() {
    if (const ferrox::Ref<IChatViewModel> vm = get_viewModel())
        vm->remove_ScrollToEndRequired(System::Action<>::Create<&ChatView::HandleMessageReceived>(
            ferrox::Ref<ChatView>(this)));
}

// Rows are clones of TemplateItem, not products of a factory as in the strip. A missing template,
// or a clone without a ChatItemView, raises a null reference error.
LineViewRef ChatView::CreateItem() {
    if (!TemplateItem)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Object> copy =
        OndraEngine::Object::Instantiate(TemplateItem->get_gameObject().Get());
    auto* go = dynamic_cast<OndraEngine::GameObject*>(copy.Get());
    LineViewRef view = go ? go->GetComponent<ChatItemView>() : nullptr;
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
    if (Grid)
        place->SetParent(Grid->get_transform().Get(), false);
    place->set_localScale(OndraEngine::Vector3::one());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localPosition(OndraEngine::Vector3::zero());
    // A new row stays hidden until BindItem gives it a message, so the template's placeholder
    // contents are not shown.
    view->get_gameObject()->SetActive(false);
    return view;
}

void ChatView::PlaceItem(LineViewRef view, std::int32_t index) {
    view->get_gameObject()->set_name(ferrox::NewString(std::to_string(index)).Get());
}

void ChatView::RemoveItem(LineViewRef view) {
    if (OndraEngine::IsAlive(view))
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

void ChatView::BindItem(LineViewRef view, LineRef item) {
    view->set_viewModel(std::move(item));
    view->get_gameObject()->SetActive(true);
}

void ChatView::UnbindItem(LineViewRef view) {
    view->get_gameObject()->set_name(ferrox::NewString("Unbound").Get());
    view->set_viewModel(nullptr);
    view->get_gameObject()->SetActive(false);
}

void ChatView::AfterChanged() {
    if (Grid)
        Grid->Reposition();
    if (ScrollView)
        ScrollView->RestrictWithinBounds(false);
}

// Resets the scroll position at once, where the strip puts it off through Schedule.
void ChatView::HandleMessageReceived() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBarChat

namespace Vorn::Tarnwick::UIIoC::Game::Chat {
void RegisterMiniChatViewClasses(ferrox::Image& image) {
    // The delegate is registered under an explicit name, nested in MiniChatView; the view classes
    // go by their own names, with the second list's pair in a separate namespace.
    ferrox::RegisterClass<MiniChatItemFactory>(image, kChatNamespace, "MiniChatView/ItemFactory");
    ferrox::RegisterClass<MiniChatItemView>(image, kChatNamespace);
    ferrox::RegisterClass<MiniChatView>(image, kChatNamespace);
    namespace Bar = MainBarChat;
    ferrox::RegisterClass<Bar::ChatItemView>(image, Bar::kMainBarChatNamespace);
    ferrox::RegisterClass<Bar::ChatView>(image, Bar::kMainBarChatNamespace);
}
} // namespace Vorn::Tarnwick::UIIoC::Game::Chat
