/*
 * Shows the mailbox list and its rows by binding view model values to widgets. When a view is
 * wired, it creates bindings that call its small setter methods, and button bindings that call
 * commands on the view model. The list view also supplies the callbacks through which a virtual
 * collection creates, names, fills, empties and destroys row views, so one row view can serve
 * different mails in turn. Reaching the tail of the list, or having too few items for the visible
 * range, makes the view model fetch more. Widgets are mostly optional: a setter whose widget is
 * missing does nothing.
 */
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/VirtualCollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox {

namespace {

namespace Bindings = UIIoC::Common::Views::Bindings;
using Bindings::ReadableBinding;
using Bindings::UIButtonBinding;
using ItemVMRef = ferrox::Ref<IMailboxItemViewModel>;
using ItemViewRef = ferrox::Ref<MailboxItemView>;

// Null text becomes an empty string, so a label used before for another mail does not keep that
// mail's text.
void SetMailLabel(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}

} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(MailboxItemViewFactory)

// --- an entry

FERROX_DESCRIBE(MailboxItemView) {
    // The field list is a macro that applies the given macro to its entries. The methods named
    // after it are the ones Wire uses as delegate targets, so a new bound setter belongs in this
    // list too.
    VORN_MAILBOXITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowTitle);
    FERROX_METHOD(builder, ShowSummary);
    FERROX_METHOD(builder, ShowTimeStamp);
    FERROX_METHOD(builder, ShowRead);
    FERROX_METHOD(builder, SetMailType);
    FERROX_METHOD(builder, ShowTrainingLevel);
    FERROX_METHOD(builder, ShowRarity);
    FERROX_METHOD(builder, ShowAgentIcon);
}

// Call this before the row gets its view model, since Wire looks at the icon factory only while it
// runs. Either argument may be empty; the portrait or the frame colour is then left out.
void MailboxItemView::Setup(ferrox::Ref<Asset::AgentIconBindingFactory> iconBindingFactory,
                            ferrox::Ref<Mappers::RarityToColor> rarityToColor) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void MailboxItemView::Wire() {
    const ferrox::Ref<MailboxItemView> self(this);
    const ItemVMRef vm = get_viewModel();
    // The title colour is saved before any binding exists, because SetMailType puts this colour
    // back and could otherwise use a value that was never read.
    if (TitleLabel)
        _defaultColor = TitleLabel->get_color();
// Ties one view model value to one setter of this view. It relies on the locals self and vm, and
// is undefined again at the end of the method so that MailboxView can define its own form.
#define VORN_BIND(T_, Value_, Setter_)                                                             \
    AddBinding(ReadableBinding<T_>::New(                                                           \
        System::Action<T_>::Create<&MailboxItemView::Setter_>(self), vm->Value_()))
    VORN_BIND(ferrox::StringRef, title, ShowTitle);
    VORN_BIND(ferrox::StringRef, summary, ShowSummary);
    VORN_BIND(ferrox::StringRef, timeStamp, ShowTimeStamp);
    VORN_BIND(bool, isRead, ShowRead);
    // Type and result go through one binding with two sources, so the setter receives both
    // together; the macro above handles a single source.
    AddBinding(ReadableBinding<MailType, Result>::New(
        System::Action<MailType, Result>::Create<&MailboxItemView::SetMailType>(self),
        vm->mailType(), vm->result()));
    if (OpenButton)
        AddBinding(UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IMailboxItemViewModel::Open>(vm)));
    VORN_BIND(std::int32_t, leaderTrainingLevel, ShowTrainingLevel);
    // The portrait is bound by a separate factory and not by a setter here. It may return nothing,
    // and an empty binding must not be added.
    if (_iconBindingFactory && AgentImage)
        if (ferrox::Ref<System::Object> binding = _iconBindingFactory->Invoke(
                vm->leaderIconId().Object(), AgentImage, ferrox::NewString("head")))
            AddBinding(binding);
    VORN_BIND(Rarity, rarity, ShowRarity);
    VORN_BIND(bool, showAgentIcon, ShowAgentIcon);
#undef VORN_BIND
}

void MailboxItemView::ShowTitle(ferrox::StringRef text) {
    SetMailLabel(TitleLabel, std::move(text));
}
void MailboxItemView::ShowSummary(ferrox::StringRef text) {
    SetMailLabel(SummaryLabel, std::move(text));
}
void MailboxItemView::ShowTimeStamp(ferrox::StringRef text) {
    SetMailLabel(TimeStampLabel, std::move(text));
}
// The indicator marks new mail, so its state is the opposite of the flag: read true hides it, read
// false shows it.
void MailboxItemView::ShowRead(bool read) {
    if (NewIndicator)
        NewIndicator->get_gameObject()->SetActive(!read);
}
// For defence reports and alliance mail the result sprite is hidden and the title gets back the
// colour saved in Wire. For other types the method returns early and leaves both untouched.
void MailboxItemView::SetMailType(MailType type, Result) {
    if (type != MailType::PvPReport && type != MailType::AllianceMail)
        return;
    if (resultSprite)
        resultSprite->get_gameObject()->SetActive(false);
    if (TitleLabel)
        TitleLabel->set_color(_defaultColor);
}
void MailboxItemView::ShowTrainingLevel(std::int32_t level) {
    SetMailLabel(LeaderTrainingLevelLabel, ferrox::NewString(std::to_string(level)));
}
void MailboxItemView::ShowRarity(Rarity rarity) {
    if (RarityFrame && _rarityToColor)
        RarityFrame->set_color(_rarityToColor->Invoke(rarity));
}
// The portrait group and the money icon take turns: show true gives the portrait, false gives the
// money icon.
void MailboxItemView::ShowAgentIcon(bool show) {
    if (AgentIconGroup)
        AgentIconGroup->SetActive(show);
    if (MoneyIcon)
        MoneyIcon->SetActive(!show);
}

// --- the screen

FERROX_DESCRIBE(MailboxView) {
    VORN_MAILBOXVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, RepositionGrid);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, ShowFetching);
    FERROX_METHOD(builder, EnableMarkAll);
    FERROX_METHOD(builder, EnableDeleteRead);
    FERROX_METHOD(builder, ShowHaveMessages);
    FERROX_METHOD(builder, ShowReportsCount);
    FERROX_METHOD(builder, ShowNoticesCount);
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, BindItem);
    FERROX_METHOD(builder, UnbindItem);
    FERROX_METHOD(builder, HandleListChanged);
    FERROX_METHOD(builder, HandleListEnd);
}

// Must run before the list asks for its first row, since CreateItem raises a null reference when
// no factory is set.
void MailboxView::Setup(ferrox::Ref<MailboxItemViewFactory> factory) {
    _mailboxItemViewFactory = std::move(factory);
}

void MailboxView::Wire() {
    const ferrox::Ref<MailboxView> self(this);
    const ferrox::Ref<IMailboxViewModel> vm = get_viewModel();
    {
        using Map = Bindings::UIToggleBinding<MailboxCategory>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        if (ReportsToggle)
            toggles->set_Item(MailboxCategory::Reports, ReportsToggle);
        if (NotificationsToggle)
            toggles->set_Item(MailboxCategory::Notifications, NotificationsToggle);
        // The category switch is bound only when both toggles are present. With one of them
        // missing the map holds 1 entry, and no toggle is bound at all.
        if (toggles->get_Count() == 2)
            AddBinding(
                Bindings::UIToggleBinding<MailboxCategory>::Create(vm->mailCategory(), toggles));
    }
#define VORN_BIND(T_, Value_, Setter_)                                                             \
    AddBinding(ReadableBinding<T_>::New(System::Action<T_>::Create<&MailboxView::Setter_>(self),   \
                                        vm->Value_()))
// Expands to an if statement with its own button variable, so a missing button simply gets no
// binding and several uses in a row do not clash.
#define VORN_CLICK(Button_, Command_)                                                              \
    if (const ferrox::Ref<UIButton> button = Button_)                                              \
    AddBinding(UIButtonBinding::Create(                                                            \
        button, System::Action<>::Create<&IMailboxViewModel::Command_>(vm)))
    VORN_BIND(bool, isFetching, ShowFetching);
    VORN_BIND(bool, canMarkAllMessagesAsRead, EnableMarkAll);
    VORN_CLICK(MarkAllAsReadButton, MarkAllMessagesAsRead);
    VORN_BIND(bool, canDeleteReadMessages, EnableDeleteRead);
    VORN_CLICK(DeleteAllReadButton, DeleteReadMessages);
    VORN_CLICK(SelectCategoryButton, SelectCategory);
    VORN_BIND(bool, haveMessages, ShowHaveMessages);
    // The collection drives the rows through these callbacks. CreateItem and RemoveItem begin and
    // end a row's life, while BindItem and UnbindItem may run many times in between as the row
    // changes mails.
    if (ScrollView)
        AddBinding(Bindings::CreateVirtualCollectionBinding<ItemVMRef, ItemViewRef>(
            vm->items(), ScrollView,
            Bindings::RowFactoryDelegate<ItemViewRef>::Create<&MailboxView::CreateItem>(self),
            Bindings::ItemPlacementDelegate<ItemViewRef>::Create<&MailboxView::PlaceItem>(self),
            Bindings::RowRemoverDelegate<ItemViewRef>::Create<&MailboxView::RemoveItem>(self),
            Bindings::ItemBinderDelegate<ItemVMRef, ItemViewRef>::Create<&MailboxView::BindItem>(
                self),
            Bindings::ItemUnbinderDelegate<ItemViewRef>::Create<&MailboxView::UnbindItem>(self),
            System::Action<>::Create<&MailboxView::HandleListChanged>(self)));
    VORN_BIND(std::int32_t, unreadReportsCount, ShowReportsCount);
    VORN_BIND(std::int32_t, unreadNoticesCount, ShowNoticesCount);
#undef VORN_BIND
#undef VORN_CLICK
    // This subscription is not added as a binding, so it is not released along with them; Unwire
    // has to take it off by hand.
    if (ScrollView)
        ScrollView->add_onListEndReached(
            UICustomScrollViewListEndReached::Create<&MailboxView::HandleListEnd>(self));
    // The grid is laid out at step 1 and the scroll position reset at step 2, so the reset works
    // on rows that are already in place. Restart comes last, once both calls have been added.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&MailboxView::RepositionGrid>(self));
        DelayCall->Add(2, System::Action<>::Create<&MailboxView::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void MailboxView::RepositionGrid() {
    if (Grid)
        Grid->Reposition();
}

void MailboxView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// Asks for a scroll reset independently of DelayCall, so one is scheduled even if that component
// is not assigned.
void MailboxView::Start() {
    Schedule(1,
             System::Action<>::Create<&MailboxView::ResetScroll>(ferrox::Ref<MailboxView>(this)));
}

// Removes the handler with a newly made delegate, which matches the one added in Wire by having
// the same method and the same target. Changing one of the two places without the other would
// leave the handler attached.
void MailboxView::Unwire() {
    if (ScrollView)
        ScrollView->remove_onListEndReached(
            UICustomScrollViewListEndReached::Create<&MailboxView::HandleListEnd>(
                ferrox::Ref<MailboxView>(this)));
}

// The event reports either end of the list, but only the tail loads more. The view model is
// checked because the event may come while none is set.
void MailboxView::HandleListEnd(UICustomScrollViewListEnd end) {
    if (end != UICustomScrollViewListEnd::Tail)
        return;
    if (const ferrox::Ref<IMailboxViewModel> vm = get_viewModel())
        vm->FetchMoreMessages();
}

void MailboxView::ShowFetching(bool fetching) {
    if (FetchingIndicator)
        FetchingIndicator->get_gameObject()->SetActive(fetching);
}
void MailboxView::EnableMarkAll(bool enabled) {
    if (MarkAllAsReadButton)
        MarkAllAsReadButton->set_isEnabled(enabled);
}
void MailboxView::EnableDeleteRead(bool enabled) {
    if (DeleteAllReadButton)
        DeleteAllReadButton->set_isEnabled(enabled);
}
void MailboxView::ShowHaveMessages(bool have) {
    if (NoMessagesSign)
        NoMessagesSign->SetActive(!have);
}
// A count of 0 hides the label's whole object; 3 shows it with the text "3". The text is written
// in both cases, so nothing outdated is left for the next time it appears.
void MailboxView::ShowReportsCount(std::int32_t count) {
    if (!ReportsCountLabel)
        return;
    ReportsCountLabel->get_gameObject()->SetActive(count != 0);
    SetMailLabel(ReportsCountLabel, ferrox::NewString(std::to_string(count)));
}
void MailboxView::ShowNoticesCount(std::int32_t count) {
    if (!NotificationsCountLabel)
        return;
    NotificationsCountLabel->get_gameObject()->SetActive(count != 0);
    SetMailLabel(NotificationsCountLabel, ferrox::NewString(std::to_string(count)));
}

// Makes an empty row, not yet tied to a mail. A missing factory, template or result is an error
// here, unlike the optional widgets elsewhere, because the list cannot work without rows.
ItemViewRef MailboxView::CreateItem() {
    if (!_mailboxItemViewFactory || !TemplateItem)
        ferrox::RaiseNullReference();
    ItemViewRef item = _mailboxItemViewFactory->Invoke(TemplateItem);
    if (!item)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> place = item->get_transform();
    if (Grid)
        place->SetParent(Grid->get_transform().Get(), false);
    // These values are relative to the parent, so they are set after the row is attached to the
    // grid, and they replace whatever the template had.
    place->set_localScale(OndraEngine::Vector3::one());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localPosition(OndraEngine::Vector3::zero());
    // The row stays hidden until BindItem gives it a mail; otherwise the template's own contents
    // would be visible.
    item->get_gameObject()->SetActive(false);
    return item;
}

// Only names the object after its index, for example "4" for index 4. The row's position comes
// from the grid when HandleListChanged repositions it.
void MailboxView::PlaceItem(ItemViewRef view, std::int32_t index) {
    view->get_gameObject()->set_name(ferrox::NewString(std::to_string(index)).Get());
}

// Destroys the row's whole game object, not just its view component. An empty reference is
// ignored.
void MailboxView::RemoveItem(ItemViewRef view) {
    if (view)
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

// The mail is set before the row is shown, so a reused row does not appear without its view model.
// UnbindItem undoes this in reverse and keeps the object for later use.
void MailboxView::BindItem(ItemViewRef view, ItemVMRef item) {
    view->set_viewModel(std::move(item));
    view->get_gameObject()->SetActive(true);
}

void MailboxView::UnbindItem(ItemViewRef view) {
    view->get_gameObject()->set_name(ferrox::NewString("Unbound").Get());
    view->set_viewModel(nullptr);
    view->get_gameObject()->SetActive(false);
}

// Lays out the rows first, then checks whether the items fill the visible range. With 5 items the
// last index is 4: a last potentially visible index of 7 is beyond it and fetches more, while 4
// does not. An empty list compares against -1, so index 0 already triggers a fetch. If the fetched
// mails change the list, this runs again and the range fills step by step.
void MailboxView::HandleListChanged() {
    if (Grid)
        Grid->Reposition();
    const ferrox::Ref<IMailboxViewModel> vm = get_viewModel();
    if (ScrollView && vm &&
        ScrollView->get_LastPotentiallyVisibleItem() > vm->items()->get_Count() - 1)
        vm->FetchMoreMessages();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox
