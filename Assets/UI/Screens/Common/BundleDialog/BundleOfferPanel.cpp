/*
 * Builds the offer panel of a store bundle, from its view model to the entries in its grid, and
 * registers the factories that make them. BundleViewModel splits the bundle's content records into
 * agents and the rest, makes an entry view model for each and signals a refresh when the play
 * rules report changed resources. BundleView binds to it and spawns, names and removes one view
 * per entry, all under one shared grid. A click runs back to the view model, which uses a held
 * bundle or opens the spend dialog, whose acceptance leads to Buy and then Close. A view needs its
 * factories through Setup before it gets a view model, and the panel's view model must be
 * destroyed to end its subscription.
 */
#include "UI/Screens/Common/BundleDialog/BundleOfferPanel.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace R = Tarnwick::Game::Model::Reference;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Play::IPlayOrders;
using UIIoC::Common::ViewModels::ValueHolder;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using AgentTileRef = ferrox::Ref<MysteryBoxDialog::IMysteryBoxAgentItemViewModel>;
using CommonTileRef = ferrox::Ref<MysteryBoxDialog::IMysteryBoxCommonItemViewModel>;
using AgentEntryRef = ferrox::Ref<IBundleAgentItemViewModel>;
using CommonEntryRef = ferrox::Ref<IBundleCommonItemViewModel>;

namespace {

// The rules arrive as a plain object, so they are cast at each use. The cast gives null both for a
// null reference and for an object of another type, and either one ends in a null reference
// exception here, not in a call through a bad pointer.
PlayRules& PanelRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Ends the life of a view model that is owned through a holder. A missing holder or an empty one
// is skipped, so a second call does nothing.
template <class T> void DestroyHeld(const ferrox::Ref<ValueHolder<T>>& holder) {
    if (!holder)
        return;
    // The local copy keeps the object alive once the holder has let go of it.
    T held = holder->get_value();
    // The holder is emptied before the object is destroyed, so a view bound to the holder turns to
    // null first and is not left showing a destroyed view model.
    holder->set_value(nullptr);
    if (held)
        held->Destroy();
}

} // namespace

// Pads the index to two digits, so that names sort in the order of their indexes: a and 3 give
// a03, a and 12 give a12. Without the zero, a12 would sort before a3. From 100 on the index is
// written in full, and a100 sorts before a11, so text order holds for up to 100 entries.
std::string PlacedEntryName(const char* prefix, std::int32_t index) {
    std::string digits = std::to_string(index);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return prefix + digits;
}

// --- entries

FERROX_DESCRIBE(IBundleAgentItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(BundleAgentItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // Expands the header's field list a second time, now to record the fields with the runtime.
    // The same list declares the members, so the two cannot drift apart.
    VORN_BUNDLEAGENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
}

// The entry takes over the tile: it is put into a holder, and OnDestroyed destroys it from there.
// The caller must not destroy it too.
ferrox::Ref<BundleAgentItemViewModel> BundleAgentItemViewModel::New(AgentTileRef tile) {
    auto vm = ferrox::New<BundleAgentItemViewModel>();
    vm->_agent = ValueHolder<AgentTileRef>::New(std::move(tile));
    return vm;
}

// Returns the holder itself, so each reader watches the same value and sees it turn null when the
// entry is destroyed.
Readable<AgentTileRef> BundleAgentItemViewModel::agent() {
    return _agent;
}

void BundleAgentItemViewModel::OnDestroyed() {
    // The tile listens to the player's state: it goes with its entry.
    DestroyHeld(_agent);
    // The base runs last, after this class has released what it owns. The other OnDestroyed
    // methods here keep the same order.
    IBundleAgentItemViewModel::OnDestroyed();
}

FERROX_DESCRIBE(IBundleCommonItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(BundleCommonItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BUNDLECOMMONITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
}

// Owns its tile in the same way as the agent entry; only the tile's type differs.
ferrox::Ref<BundleCommonItemViewModel> BundleCommonItemViewModel::New(CommonTileRef tile) {
    auto vm = ferrox::New<BundleCommonItemViewModel>();
    vm->_item = ValueHolder<CommonTileRef>::New(std::move(tile));
    return vm;
}

Readable<CommonTileRef> BundleCommonItemViewModel::item() {
    return _item;
}

void BundleCommonItemViewModel::OnDestroyed() {
    DestroyHeld(_item);
    IBundleCommonItemViewModel::OnDestroyed();
}

// --- the panel's view model

FERROX_DESCRIBE(IBundleViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(BundleViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BUNDLEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickPurchase);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, Buy);
    FERROX_METHOD(builder, HandleResourcesChanged);
}

ferrox::Ref<BundleViewModel>
BundleViewModel::New(ObjectRef playInfo, ObjectRef orders,
                     ferrox::Ref<BundleAgentItemViewModelFactory> agentItemFactory,
                     ferrox::Ref<BundleCommonItemViewModelFactory> commonItemFactory,
                     ObjectRef spendDialog, ferrox::Ref<R::Items::StoreItemRef> bundle,
                     ferrox::Ref<System::Action<>> onClose) {
    // The checks go by type, so an object of the wrong type is reported just like a missing one.
    // They come before anything is created, so a refused call leaves no subscription behind.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!bundle)
        ferrox::corlib::ThrowArgumentNull("bundle");
    // If both factories are missing, the agent factory is the one named.
    if (!agentItemFactory || !commonItemFactory)
        ferrox::corlib::ThrowArgumentNull(!agentItemFactory ? "agentItemFactory"
                                                            : "commonItemFactory");
    auto vm = ferrox::New<BundleViewModel>();
    vm->_playInfo = std::move(playInfo);
    vm->_orders = std::move(orders);
    vm->_agentItemFactory = std::move(agentItemFactory);
    vm->_commonItemFactory = std::move(commonItemFactory);
    // Not checked above: without a spend dialog the panel still opens and can use a held bundle,
    // and only a purchase raises an exception. A null onClose is accepted too, and Close then does
    // nothing.
    vm->_spendDialog = std::move(spendDialog);
    vm->_bundleRef = std::move(bundle);
    vm->_onClose = std::move(onClose);
    // Reads the bundle from the view model, because the parameter was moved from just above. The
    // priced view model belongs to this object and goes with it in OnDestroyed.
    vm->_price = ValueHolder<ferrox::Ref<IPricedViewModel>>::New(
        Store::MysteryBoxStore::PricedViewModel::New(vm->_bundleRef));
    // The delegate is kept in a field because OnDestroyed has to remove the very one that was
    // added.
    vm->_resourcesChanged = System::Action<>::Create<&BundleViewModel::HandleResourcesChanged>(vm);
    // Subscribing comes last, when every field is set, so a resource change can never reach a
    // half-built view model.
    PanelRules(vm->_playInfo).add_OnResourcesChanged(vm->_resourcesChanged);
    return vm;
}

namespace {
using PanelSelf = ferrox::Ref<BundleViewModel>;
// Records are compared by identity, not by content. Two records with the same item and quantity
// stay two entries, and a record the rules return again as the same object counts as unchanged.
bool SameRecord(BundleRecordRef a, BundleRecordRef b) {
    return a.Get() == b.Get();
}
// Runs for an entry that leaves its collection. Destroying the entry also destroys the tile inside
// it.
template <class VM> void DestroyEntry(VM vm) {
    if (vm)
        vm->Destroy();
}
} // namespace

Readable<ferrox::StringRef> BundleViewModel::bundleName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&BundleViewModel::ReadBundleName>(PanelSelf(this)));
}

Readable<ferrox::StringRef> BundleViewModel::bundleDescription() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&BundleViewModel::ReadBundleDescription>(
            PanelSelf(this)));
}

// The priced view model is held and not computed, so its holder is returned directly without a
// cached read.
Readable<ferrox::Ref<IPricedViewModel>> BundleViewModel::price() {
    return _price;
}

// The number of copies of this bundle the player holds. ClickPurchase reads the same value to
// choose between using and buying.
Readable<std::int32_t> BundleViewModel::amount() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&BundleViewModel::ReadAmount>(PanelSelf(this)));
}

// Hands the collection four parts: a query for the current records, the identity comparison, the
// method that makes an entry and the one that destroys it. The query and the maker belong
// together, as MakeAgentItem relies on getting agent records only.
ferrox::Ref<BundleAgentItems> BundleViewModel::bundleAgentItems() {
    return CacheCollection<BundleRecordRef, AgentEntryRef>(
        BundleAgentItems::Query::Create<&BundleViewModel::ReadAgentRecords>(PanelSelf(this)),
        BundleAgentItems::Comparer::Static(&SameRecord),
        BundleAgentItems::Factory::Create<&BundleViewModel::MakeAgentItem>(PanelSelf(this)),
        BundleAgentItems::Remover::Static(&DestroyEntry<AgentEntryRef>));
}

ferrox::Ref<BundleCommonItems> BundleViewModel::bundleCommonItems() {
    return CacheCollection<BundleRecordRef, CommonEntryRef>(
        BundleCommonItems::Query::Create<&BundleViewModel::ReadCommonRecords>(PanelSelf(this)),
        BundleCommonItems::Comparer::Static(&SameRecord),
        BundleCommonItems::Factory::Create<&BundleViewModel::MakeCommonItem>(PanelSelf(this)),
        BundleCommonItems::Remover::Static(&DestroyEntry<CommonEntryRef>));
}

// Needs no null check, since New refuses a missing bundle and the reference is not replaced
// afterwards.
ferrox::StringRef BundleViewModel::ReadBundleName() {
    return _bundleRef->get_name();
}

ferrox::StringRef BundleViewModel::ReadBundleDescription() {
    return _bundleRef->get_description();
}

std::int32_t BundleViewModel::ReadAmount() {
    return PanelRules(_playInfo).GetInventoryItemCount(_bundleRef.Get());
}

namespace {
// The bundle's content records whose item is (or is not) an agent, in the reference's order.
ferrox::Ref<BundleRecordList>
Records(PlayRules& rules, const ferrox::Ref<R::Items::StoreItemRef>& bundle, bool agents) {
    // A new list is made on each read, so neither caller can disturb the other's result or the
    // rules' own content.
    ferrox::Ref<BundleRecordList> list = BundleRecordList::New();
    for (const BundleRecordRef& record : rules.GetBundleContent(bundle)) {
        // Empty records are dropped here because the test below and both Make methods use the
        // record without checking it.
        if (!record)
            continue;
        // The cast also gives null for a record without an item, so such a record goes with the
        // non-agents. From agent, gear, empty, agent the agent list gets the first and the fourth
        // record and the other list gets the second.
        const bool isAgent = dynamic_cast<R::Agents::AgentRef*>(record->item.Get()) != nullptr;
        if (isAgent == agents)
            list->Add(record);
    }
    return list;
}
} // namespace

ferrox::Ref<BundleRecordList> BundleViewModel::ReadAgentRecords() {
    return Records(PanelRules(_playInfo), _bundleRef, true);
}

ferrox::Ref<BundleRecordList> BundleViewModel::ReadCommonRecords() {
    return Records(PanelRules(_playInfo), _bundleRef, false);
}

AgentEntryRef BundleViewModel::MakeAgentItem(BundleRecordRef record) {
    // The cast cannot come out null here, as ReadAgentRecords has let through only records whose
    // item is an agent.
    return _agentItemFactory->Invoke(
        ferrox::Ref<R::Agents::AgentRef>(dynamic_cast<R::Agents::AgentRef*>(record->item.Get())),
        record->quantity);
}

CommonEntryRef BundleViewModel::MakeCommonItem(BundleRecordRef record) {
    // The item is passed under its base type, since everything that is not an agent comes this
    // way, whatever its kind.
    return _commonItemFactory->Invoke(record->item, record->quantity);
}

void BundleViewModel::HandleResourcesChanged() {
    // A change in resources can change the number held, and with it what the next click does, so
    // the cached values and collections are told to look again.
    SignalStuffThatChanged();
}

void BundleViewModel::ClickPurchase() {
    // Holds a reference for the length of the call, so this object survives even if the order or
    // the dialog makes others let go of it.
    const PanelSelf keep(this);
    // One held copy is enough. With 2 held, a click uses the bundle and returns, without a price
    // check and without closing; with 0 it goes on to the purchase.
    if (amount()->get_value() >= 1) {
        dynamic_cast<IPlayOrders&>(*_orders).UseStoreItem(_bundleRef->id);
        return;
    }
    auto* spend = dynamic_cast<SpendGoldDialogCommand*>(_spendDialog.Get());
    if (!spend)
        ferrox::RaiseNullReference();
    // The price normally comes from the priced view model, so the amount asked for is the one the
    // panel shows. The bundle's own price_HC stands in when the holder is missing or has been
    // emptied by OnDestroyed.
    ferrox::Ref<IPricedViewModel> price = _price ? _price->get_value() : nullptr;
    const std::int32_t current = price ? price->curentPrice()->get_value() : _bundleRef->price_HC;
    // Nothing is bought yet: Buy is only handed over as the action to run on acceptance. The
    // delegate refers to this object, which must still be usable when the answer comes.
    spend->Invoke(current, System::Action<>::Create<&BundleViewModel::Buy>(PanelSelf(this)));
}

void BundleViewModel::Buy() {
    // Close runs the host's callback, which may drop the last other reference to this object while
    // Buy is still running.
    const PanelSelf keep(this);
    // Orders one copy. The order goes out before Close, so if it throws, the panel stays open.
    dynamic_cast<IPlayOrders&>(*_orders).BuyStoreItem(_bundleRef->id, 1, true);
    Close();
}

void BundleViewModel::Close() {
    // The local reference keeps the delegate alive while it runs, even if the callback causes this
    // object to be torn down.
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

void BundleViewModel::OnDestroyed() {
    // Without the removal, the rules would go on calling a destroyed view model. The test also
    // covers an object that never subscribed, and clearing the field below makes a second run skip
    // this step.
    if (_playInfo && _resourcesChanged)
        PanelRules(_playInfo).remove_OnResourcesChanged(_resourcesChanged);
    _resourcesChanged = nullptr;
    // The entry view models are not handled here; they belong to the collections, which were given
    // DestroyEntry for them.
    DestroyHeld(_price);
    IBundleViewModel::OnDestroyed();
}

// --- the sprite-and-text entry

FERROX_DESCRIBE(IBundleItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(BundleItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_BUNDLEITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
}

// Both values are set once here and not written again in this class. They sit in holders only
// because the view binds to Readables. The sprite name comes first, then the text, and a swap
// would compile.
ferrox::Ref<BundleItemViewModel> BundleItemViewModel::New(ferrox::StringRef spriteName,
                                                          ferrox::StringRef text) {
    auto vm = ferrox::New<BundleItemViewModel>();
    vm->_spriteName = ValueHolder<ferrox::StringRef>::New(std::move(spriteName));
    vm->_text = ValueHolder<ferrox::StringRef>::New(std::move(text));
    return vm;
}

Readable<ferrox::StringRef> BundleItemViewModel::spriteName() {
    return _spriteName;
}

Readable<ferrox::StringRef> BundleItemViewModel::text() {
    return _text;
}

FERROX_DESCRIBE(BundleItemView) {
    VORN_BUNDLEITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowSprite);
    FERROX_METHOD(builder, ShowText);
}

void BundleItemView::Wire() {
    // Each binding joins one observable to one Show method, so the view itself keeps no copy of
    // the values.
    const ferrox::Ref<IBundleItemViewModel> vm = get_viewModel();
    const ferrox::Ref<BundleItemView> self(this);
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&BundleItemView::ShowSprite>(self),
        vm->spriteName()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&BundleItemView::ShowText>(self), vm->text()));
}

void BundleItemView::ShowSprite(ferrox::StringRef spriteName) {
    // A prefab may lack this part; the value is then dropped and the rest of the view still works.
    // The other Show methods here treat a missing part the same way.
    if (Icon)
        Icon->set_spriteName(std::move(spriteName));
}

void BundleItemView::ShowText(ferrox::StringRef text) {
    // A null text becomes an empty string, so the label never receives null.
    if (Text)
        Text->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}

// --- entry views

FERROX_DESCRIBE(BundleAgentItemView) {
    VORN_BUNDLEAGENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowAgent);
}

void BundleAgentItemView::Wire() {
    // The tile is bound and not just read once, so the inner view also follows when the entry
    // empties its holder.
    AddBinding(Bindings::ReadableBinding<AgentTileRef>::New(
        System::Action<AgentTileRef>::Create<&BundleAgentItemView::ShowAgent>(
            ferrox::Ref<BundleAgentItemView>(this)),
        get_viewModel()->agent()));
}

void BundleAgentItemView::Unwire() {
    // The inner view has a view model of its own, set by this class, and it must be taken away
    // again. The tile itself is not destroyed here, because it belongs to the entry view model.
    ShowAgent(nullptr);
}

void BundleAgentItemView::ShowAgent(AgentTileRef tile) {
    if (AgentView)
        AgentView->set_viewModel(std::move(tile));
}

FERROX_DESCRIBE(BundleCommonItemView) {
    VORN_BUNDLECOMMONITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowItem);
}

// Wires, shows and unwires the other kind of tile by the same rules as BundleAgentItemView. A
// change in one usually belongs in the other too.
void BundleCommonItemView::Wire() {
    AddBinding(Bindings::ReadableBinding<CommonTileRef>::New(
        System::Action<CommonTileRef>::Create<&BundleCommonItemView::ShowItem>(
            ferrox::Ref<BundleCommonItemView>(this)),
        get_viewModel()->item()));
}

void BundleCommonItemView::Unwire() {
    ShowItem(nullptr);
}

void BundleCommonItemView::ShowItem(CommonTileRef tile) {
    if (ItemView)
        ItemView->set_viewModel(std::move(tile));
}

// --- the panel's view

FERROX_DESCRIBE(BundleView) {
    VORN_BUNDLEVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowPrice);
    FERROX_METHOD(builder, RepositionItems);
    FERROX_METHOD(builder, ResetScroll);
}

// Has to come before set_viewModel: the collection bindings made in Wire call MakeAgentItem and
// MakeCommonItem, and those raise a null reference exception without a factory.
void BundleView::Setup(ferrox::Ref<BundleAgentItemViewFactory> agentItems,
                       ferrox::Ref<BundleCommonItemViewFactory> commonItems) {
    _agentItemViewFactory = std::move(agentItems);
    _commonItemViewFactory = std::move(commonItems);
}

namespace {

// Puts the new view under the grid first and gives it its view model second, so it is already in
// its place when it is wired. Without a grid the view is still bound but stays where it was
// spawned. A factory that returns no view is treated as an error.
template <class V, class VM> void AdoptEntry(UIGrid* grid, const V& view, const VM& vm) {
    if (!view)
        ferrox::RaiseNullReference();
    if (grid)
        MysteryBoxDialog::PutUnder(view->get_gameObject().Get(), grid->get_gameObject().Get());
    view->set_viewModel(vm);
}

// Hides the entry and detaches it before destroying it, so the grid no longer counts it when the
// remaining entries are laid out. The index is not needed, but the binding's remover signature
// asks for it.
template <class V> void RemoveEntry(V view, std::int32_t) {
    if (!view)
        return;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
    // The view unwires, then its game object goes (detached, it would linger at the root).
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

// Both kinds share one grid, and each collection counts from 0, so the prefix keeps the names
// apart: the first agent is a00 and the first other item i00. Sorted by name, all agents come
// before all other items.
template <class V> void PlaceEntry(const char* prefix, V view, std::int32_t index) {
    if (view)
        view->get_gameObject()->set_name(ferrox::NewString(PlacedEntryName(prefix, index)).Get());
}

} // namespace

ferrox::Ref<BundleAgentItemView> BundleView::MakeAgentItem(AgentEntryRef vm) {
    if (!_agentItemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<BundleAgentItemView> view = _agentItemViewFactory->Invoke();
    // The view only borrows the view model; the collection that made it also destroys it.
    AdoptEntry(ItemsGrid.Get(), view, vm);
    return view;
}

ferrox::Ref<BundleCommonItemView> BundleView::MakeCommonItem(CommonEntryRef vm) {
    if (!_commonItemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<BundleCommonItemView> view = _commonItemViewFactory->Invoke();
    AdoptEntry(ItemsGrid.Get(), view, vm);
    return view;
}

void BundleView::Wire() {
    using View = BundleView;
    using AgentView = ferrox::Ref<BundleAgentItemView>;
    using CommonView = ferrox::Ref<BundleCommonItemView>;
    const ferrox::Ref<IBundleViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    // Skipped when the prefab has no price part, as ShowPrice would then have nothing to fill.
    if (PricePart)
        AddBinding(Bindings::ReadableBinding<ferrox::Ref<IPricedViewModel>>::New(
            System::Action<ferrox::Ref<IPricedViewModel>>::Create<&View::ShowPrice>(self),
            vm->price()));
    // The button calls the view model directly, through its abstract class, so the view has no
    // part in the choice between using and buying.
    if (BuyButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            BuyButton, System::Action<>::Create<&IBundleViewModel::ClickPurchase>(vm)));
    // One action serves both bindings, because a change in either collection shifts entries in the
    // same grid.
    const auto reposition = System::Action<>::Create<&View::RepositionItems>(self);
    using AgentBinding = Bindings::ObservableCollectionBinding<AgentEntryRef, AgentView>;
    using CommonBinding = Bindings::ObservableCollectionBinding<CommonEntryRef, CommonView>;
    // The binding makes, names and removes the agent views as the collection changes. The prefix a
    // must stay different from the i of the other items below.
    AddBinding(AgentBinding::Create(
        vm->bundleAgentItems(), AgentBinding::Factory::Create<&View::MakeAgentItem>(self),
        AgentBinding::Placer::Static([](AgentView v, std::int32_t i) { PlaceEntry("a", v, i); }),
        AgentBinding::Remover::Static(&RemoveEntry<AgentView>), reposition));
    AddBinding(CommonBinding::Create(
        vm->bundleCommonItems(), CommonBinding::Factory::Create<&View::MakeCommonItem>(self),
        CommonBinding::Placer::Static([](CommonView v, std::int32_t i) { PlaceEntry("i", v, i); }),
        CommonBinding::Remover::Static(&RemoveEntry<CommonView>), reposition));
    // The first layout and the scroll reset are put off, one step apart: the grid is laid out at
    // 1, and the scroll view is reset at 2, when the entries have their places. Reversed, the
    // reset would work from the old layout. Restart follows both Adds, so the count begins with
    // both calls queued.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&View::RepositionItems>(self));
        DelayCall->Add(2, System::Action<>::Create<&View::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void BundleView::Unwire() {
    // Takes the priced view model from the nested price view, which would otherwise keep it after
    // this view is unbound.
    ShowPrice(nullptr);
}

void BundleView::ShowPrice(ferrox::Ref<IPricedViewModel> price) {
    if (PricePart)
        PricePart->set_viewModel(std::move(price));
}

// Runs after each change of a collection and once more from the delayed call, so it must stay
// harmless when repeated.
void BundleView::RepositionItems() {
    if (ItemsGrid)
        ItemsGrid->Reposition();
}

void BundleView::ResetScroll() {
    if (ItemsScrollView)
        ItemsScrollView->ResetPosition();
}

// --- registrations 4 to 8

void BundleOfferPanelRegistrationSteps::Register(const CRef& container) {
    // The caller supplies only the bundle and the close action. The rest is resolved from the
    // container when the factory is invoked, not when it is registered, so the order of these
    // registrations does not matter.
    container->Register<BundleViewModelFactory>([](CRef c) {
        return BundleViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<R::Items::StoreItemRef> bundle,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<IBundleViewModel> {
                // Rules, orders and spend dialog are all plain objects to New, so the compiler
                // does not notice a swap. New's own checks catch a wrong one in the first two
                // places, but not a wrong spend dialog.
                return BundleViewModel::New(
                    c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                    c->Resolve<IPlayOrders>(), c->Resolve<BundleAgentItemViewModelFactory>(),
                    c->Resolve<BundleCommonItemViewModelFactory>(),
                    c->Resolve<SpendGoldDialogCommand>(), std::move(bundle), std::move(onClose));
            });
    });
    container->Register<BundleAgentItemViewModelFactory>([](CRef c) {
        return BundleAgentItemViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<R::Agents::AgentRef> agent,
               std::int32_t) -> AgentEntryRef {
                // The tile shows the copies owned, not the bundle's count.
                return BundleAgentItemViewModel::New(
                    c->Resolve<MysteryBoxDialog::AgentItemViewModelFactory>()->Invoke(
                        std::move(agent)));
            });
    });
    container->Register<BundleCommonItemViewModelFactory>([](CRef c) {
        return BundleCommonItemViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<R::Items::ItemRef> item,
               std::int32_t count) -> CommonEntryRef {
                // Here the bundle's count does reach the tile, unlike in the agent factory above:
                // a record with quantity 3 gives a tile made with 3.
                return BundleCommonItemViewModel::New(
                    c->Resolve<MysteryBoxDialog::CommonItemViewModelFactory>()->Invoke(
                        std::move(item), count));
            });
    });
    container->Register<BundleAgentItemViewFactory>([](CRef c) {
        return BundleAgentItemViewFactory::Bind(c, [](DI::Container* c) {
            // The view comes out of the factory spawned but without a view model; MakeAgentItem
            // places it under the grid and binds it.
            auto view =
                Tools::Spawn<BundleAgentItemView>(CRef(c), ferrox::NewString("BundleAgentItem"));
            // The tile inside the entry draws its portrait as the mystery box dialog's does.
            if (view->AgentView)
                view->AgentView->Setup(c->TryResolve<Asset::AgentIconBindingFactory>());
            return view;
        });
    });
    container->Register<BundleCommonItemViewFactory>([](CRef c) {
        return BundleCommonItemViewFactory::Bind(c, [](DI::Container* c) {
            auto view =
                Tools::Spawn<BundleCommonItemView>(CRef(c), ferrox::NewString("BundleCommonItem"));
            if (view->ItemView) {
                // Asks for the icon factory registered under this particular name, not for the
                // default one that the agent tiles use. If none is found or its type does not fit,
                // the cast gives null and Setup is called with that.
                ObjectRef icons = c->TryResolve<Asset::AgentIconBindingFactory>(
                    ferrox::NewString("MysteryBoxCommonItems"));
                view->ItemView->Setup(ferrox::Ref<Asset::AgentIconBindingFactory>(
                    dynamic_cast<Asset::AgentIconBindingFactory*>(icons.Get())));
            }
            return view;
        });
    });
}

// Each factory type has to appear here and also among the RegisterClass calls below; a new factory
// needs both entries.
VORN_DESCRIBE_SHELL_DELEGATE(BundleViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BundleAgentItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BundleCommonItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BundleAgentItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BundleCommonItemViewFactory)

void RegisterBundleOfferPanelClasses(ferrox::Image& image) {
    // The factories come first, and each abstract view model stands before the class derived from
    // it, so a base is registered ahead of its descendant. Keep that order when adding a pair.
    ferrox::RegisterClass<BundleViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<BundleAgentItemViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<BundleCommonItemViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<BundleAgentItemViewFactory>(image, kNamespace);
    ferrox::RegisterClass<BundleCommonItemViewFactory>(image, kNamespace);
    ferrox::RegisterClass<IBundleAgentItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleAgentItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<IBundleCommonItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleCommonItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<IBundleViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleViewModel>(image, kNamespace);
    ferrox::RegisterClass<IBundleItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleItemView>(image, kNamespace);
    ferrox::RegisterClass<BundleAgentItemView>(image, kNamespace);
    ferrox::RegisterClass<BundleCommonItemView>(image, kNamespace);
    ferrox::RegisterClass<BundleView>(image, kNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog
