/*
 * Shows a store bundle in a dialog, with its agents and gear as cards, its other gains as lines,
 * its name, description and price, and a buy button. An EvtShowBundle starts a UI state that makes
 * the dialog's view model, which reads the bundle's content record once, at creation. The view
 * binds to the view model's values and collections; the collections make item view models through
 * factories, and the view makes one item view for each of them under a single table. Views must be
 * given their factories before they are wired. A purchase uses an owned bundle directly, or passes
 * through the spend dialog before it is ordered and the dialog closes. The registration steps at
 * the end tie these parts together in the container.
 */
#include "UI/Screens/Common/BundleDialog/BundleDialog.h"
#include "UI/Screens/Common/BundleDialog/PromoBundleCommand.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace R = Tarnwick::Game::Model::Reference;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Play::IPlayOrders;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using StoreItemRef = ferrox::Ref<R::Items::StoreItemRef>;
using ContentVMRef = ferrox::Ref<IBundleContentItemViewModel>;
using StatVMRef = ferrox::Ref<IBundleItemStatViewModel>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;

namespace {

// Raises a null reference both when the object is null and when it is something other than
// PlayRules, as the cast gives null in either case.
PlayRules& RulesOf(const ObjectRef& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Null reads as empty text, so callers can join or compare strings without a check of their own.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}

// Uses the invariant culture, so the capitals don't depend on the device's language. Null becomes
// an empty string, which clears a label.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// For text that is already final, such as a translated name. A label missing from the prefab is
// passed over.
void SetLiteral(const LabelRef& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(std::move(text));
}

void SetText(const ferrox::Ref<UILabel>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_text(text);
}

// "[00f990]<label>[-] <value>"
ferrox::StringRef StatText(const char* labelKey, std::int32_t value) {
    // The colour code covers only the label and [-] ends it, so the number keeps the label
    // widget's own colour. If the key's text were "Speed", a value of 120 would give
    // "[00f990]Speed[-] 120".
    return ferrox::NewString("[00f990]" + Utf8(Localization::Strings::GetString(labelKey)) +
                             "[-] " + std::to_string(value));
}

// The entries of a dictionary of the content, in its order.
template <class T>
ferrox::Ref<ContentEntryList> Entries(const ClientKit::Reference::EntityIntMap<T>& map) {
    // A null dictionary gives an empty list, never null, so the collections that read it need no
    // check.
    ferrox::Ref<ContentEntryList> list = ContentEntryList::New();
    if (!map)
        return list;
    for (const auto& pair : map->GetKeyValueList()) {
        // A new entry object is made for each pair on each call. Two reads of the same content
        // therefore share no entries, only the items inside them, and this is why SameItem
        // compares items.
        auto entry = ferrox::New<BundleContentEntry>();
        entry->item = ferrox::Ref<R::Items::ItemRef>(pair.Key.Get());
        entry->count = pair.Value;
        list->Add(entry);
    }
    return list;
}

} // namespace

// Builds an object name from the group and the index; only the first character of the prefix is
// used, so the prefix must not be empty. Index 3 gives "0300" for prefix "00", "1300" for "10" and
// "3300" for "30".
std::string PlacedName(const char* prefix, std::int32_t index) {
    std::string digits = std::to_string(index);
    if (prefix[0] == '0') {
        // Pads the index to two digits, so 3 becomes "03" and 12 stays as it is. The size check
        // also keeps the unsigned subtraction from wrapping for longer numbers.
        if (digits.size() < 2)
            digits.insert(0, 2 - digits.size(), '0');
    } else {
        digits.insert(0, 1, prefix[0]);
    }
    return digits + "00";
}

// --- content card

FERROX_DESCRIBE(IBundleContentItemViewModel) {
    // Marks the base as abstract for the runtime; the instances come from
    // BundleContentItemViewModel.
    builder.AddFlags(ferrox::kClassAbstract);
}

// The field list macro is expanded here to describe the fields, so a field added to that list
// needs no change on this line.
FERROX_DESCRIBE(BundleContentItemViewModel){
    VORN_BUNDLECONTENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// Sorts the item into agent or gear once, so the Read methods only test which reference is set. At
// most one is set; a null item or one of another kind leaves both null and reads as empty texts,
// zero stats and common rarity.
ferrox::Ref<BundleContentItemViewModel> BundleContentItemViewModel::New(
    ObjectRef info, ferrox::Ref<R::Items::ItemRef> item, std::int32_t count) {
    // An object of another type is refused just like null, with the same argument exception.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    auto vm = ferrox::New<BundleContentItemViewModel>();
    vm->_info = std::move(info);
    if (auto* agent = dynamic_cast<R::Agents::AgentRef*>(item.Get()))
        vm->_agentRef = ferrox::Ref<R::Agents::AgentRef>(agent);
    else if (auto* gear = dynamic_cast<R::Gear::GearRef*>(item.Get()))
        vm->_gearRef = ferrox::Ref<R::Gear::GearRef>(gear);
    vm->_count = count;
    return vm;
}

// Defines a property that passes Cache a function bound to this view model, so the value comes
// from the matching Read method and not from the property itself. A new value needs a line below
// and a Read method of the same type.
#define VORN_CONTENT_VALUE(T_, Name_, Read_)                                                       \
    Readable<T_> BundleContentItemViewModel::Name_() {                                             \
        return Cache<T_>(System::Func<T_>::Create<&BundleContentItemViewModel::Read_>(             \
            ferrox::Ref<BundleContentItemViewModel>(this)));                                       \
    }
VORN_CONTENT_VALUE(bool, isAgent, ReadIsAgent)
VORN_CONTENT_VALUE(bool, isGear, ReadIsGear)
VORN_CONTENT_VALUE(ferrox::StringRef, name, ReadName)
VORN_CONTENT_VALUE(ferrox::StringRef, iconAgent, ReadIconAgent)
VORN_CONTENT_VALUE(ferrox::StringRef, iconGear, ReadIconGear)
VORN_CONTENT_VALUE(std::int32_t, defense, ReadDefense)
VORN_CONTENT_VALUE(std::int32_t, offense, ReadOffense)
VORN_CONTENT_VALUE(std::int32_t, count, ReadCount)
VORN_CONTENT_VALUE(Rarity, rarity, ReadRarity)
#undef VORN_CONTENT_VALUE

bool BundleContentItemViewModel::ReadIsAgent() {
    return _agentRef != nullptr;
}

bool BundleContentItemViewModel::ReadIsGear() {
    return _gearRef != nullptr;
}

ferrox::StringRef BundleContentItemViewModel::ReadName() {
    if (_agentRef)
        return _agentRef->get_name();
    return _gearRef ? _gearRef->get_name() : ferrox::NewString("");
}

// On any card at least one of the two icon texts is empty. The view can therefore bind both icons
// without asking which kind of item it has.
ferrox::StringRef BundleContentItemViewModel::ReadIconAgent() {
    return _agentRef ? _agentRef->icon : ferrox::NewString("");
}

ferrox::StringRef BundleContentItemViewModel::ReadIconGear() {
    return _gearRef ? _gearRef->icon : ferrox::NewString("");
}

// An agent's value is looked up in the stats that PlayRules computes for it, while gear carries
// its own boost. A missing stats table or a missing entry reads as 0.
std::int32_t BundleContentItemViewModel::ReadDefense() {
    if (_agentRef) {
        std::int32_t value = 0;
        if (auto stats = PlayRules::GetAgentStats(_agentRef.Get(), 1, 1))
            stats->TryGetValue(CoreStat::Defense, &value);
        return value;
    }
    return _gearRef ? _gearRef->statBoostDefence : 0;
}

// Works like ReadDefense, with the offense stat for an agent and the attack boost for gear.
std::int32_t BundleContentItemViewModel::ReadOffense() {
    if (_agentRef) {
        std::int32_t value = 0;
        if (auto stats = PlayRules::GetAgentStats(_agentRef.Get(), 1, 1))
            stats->TryGetValue(CoreStat::Offense, &value);
        return value;
    }
    return _gearRef ? _gearRef->statBoostAttack : 0;
}

std::int32_t BundleContentItemViewModel::ReadCount() {
    return _count;
}

// Falls back to Common when the item is neither agent nor gear, so the view always has a rarity to
// colour by.
Rarity BundleContentItemViewModel::ReadRarity() {
    if (_agentRef)
        return _agentRef->rarity;
    return _gearRef ? _gearRef->rarity : Rarity::Common;
}

// --- gain line

FERROX_DESCRIBE(IBundleItemStatViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(BundleItemStatViewModel){VORN_BUNDLEITEMSTATVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// Takes its arguments unchecked: a null name is turned into empty text by ReadName, and a null
// icon is passed on as it is.
ferrox::Ref<BundleItemStatViewModel> BundleItemStatViewModel::New(ferrox::StringRef icon,
                                                                  ferrox::StringRef name,
                                                                  std::int32_t amount) {
    auto vm = ferrox::New<BundleItemStatViewModel>();
    vm->_icon = std::move(icon);
    vm->_name = std::move(name);
    vm->_amount = amount;
    return vm;
}

Readable<ferrox::StringRef> BundleItemStatViewModel::icon() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&BundleItemStatViewModel::ReadIcon>(
            ferrox::Ref<BundleItemStatViewModel>(this)));
}

Readable<ferrox::StringRef> BundleItemStatViewModel::name() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&BundleItemStatViewModel::ReadName>(
            ferrox::Ref<BundleItemStatViewModel>(this)));
}

ferrox::StringRef BundleItemStatViewModel::ReadIcon() {
    return _icon;
}

ferrox::StringRef BundleItemStatViewModel::ReadName() {
    // Puts the amount into the name text, so the line needs one label only. Three of "Energy" read
    // "[0CFEFE]×3[-] Energy"; a currency line has an empty name and shows just the amount.
    return ferrox::NewString("[0CFEFE]\u00d7" + std::to_string(_amount) + "[-] " + Utf8(_name));
}

// --- dialog

FERROX_DESCRIBE(StatItem){VORN_BUNDLESTATITEM_FIELDS(FERROX_RECORD_FIELD)}

// A null name is stored as empty text, which is how the currency lines below are made. The icon is
// kept as given, null included.
ferrox::Ref<StatItem> StatItem::New(ferrox::StringRef name, ferrox::StringRef icon,
                                    std::int32_t amount) {
    auto item = ferrox::New<StatItem>();
    item->name = name ? std::move(name) : ferrox::NewString("");
    item->icon = std::move(icon);
    item->amount = amount;
    return item;
}

FERROX_DESCRIBE(BundleContentEntry){VORN_BUNDLECONTENTENTRY_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(IBundleDialogViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(BundleDialogViewModel) {
    VORN_BUNDLEDIALOGVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickPurchase);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, Buy);
}

// Checks its arguments before it makes anything, and names the failing one in the exception. The
// spend dialog and the close action may be null here: the former is needed only when a purchase
// has to be paid for, and the latter is tested before it is run.
ferrox::Ref<BundleDialogViewModel>
BundleDialogViewModel::New(ObjectRef info, ObjectRef orders, StoreItemRef bundleItem,
                           ferrox::Ref<BundleContentItemViewModelFactory> contentFactory,
                           ferrox::Ref<BundleItemStatViewModelFactory> statFactory,
                           ObjectRef spendDialog, ferrox::Ref<System::Action<>> onClose) {
    PlayRules* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!bundleItem)
        ferrox::corlib::ThrowArgumentNull("bundleItem");
    // When both factories are missing, the exception names contentFactory.
    if (!contentFactory || !statFactory)
        ferrox::corlib::ThrowArgumentNull(!contentFactory ? "contentFactory" : "statFactory");
    auto vm = ferrox::New<BundleDialogViewModel>();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_bundleItem = std::move(bundleItem);
    vm->_bundleContentFactory = std::move(contentFactory);
    vm->_bundleItemStatFactory = std::move(statFactory);
    vm->_spendDialog = std::move(spendDialog);
    vm->_onClose = std::move(onClose);
    // Both are made before the early return below, so the getters have a list and a holder to
    // return even for a bundle without content.
    vm->_stats = StatItemList::New();
    vm->_bundle = UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<IBundleViewModel>>::New();
    // Only the first record is used. Without a record the dialog has no cards and no gain lines,
    // but it still shows name, description and price, which come from the store item.
    const auto records = rules->GetBundleContent(vm->_bundleItem);
    if (records.empty())
        return vm;
    vm->_content = records.front();
    const auto& content = *vm->_content;
    // Each amount above zero adds one line. With offerHC 50, offerSC 0, offerCF 20, freeMbox 1 and
    // no dictionaries there are three lines, and the dialog's count of additional items reads 3.
    StatItemList& stats = *vm->_stats;
    // A fixed order, whatever the order of the record's fields.
    if (content.offerHC > 0)
        stats.Add(StatItem::New(nullptr, ferrox::NewString("ui_icon_plain_hc"), content.offerHC));
    if (content.offerSC > 0)
        stats.Add(StatItem::New(nullptr, ferrox::NewString("ui_icon_plain_sc"), content.offerSC));
    if (content.offerCF > 0)
        stats.Add(StatItem::New(nullptr, ferrox::NewString("ui_icon_plain_class_funds"),
                                content.offerCF));
    if (content.freeMbox > 0)
        stats.Add(StatItem::New(Localization::Strings::GetString("IDS_FREE_MYSTERY_BOX"),
                                ferrox::NewString("ui_icon_plain_mroll"), content.freeMbox));
    if (content.offerEvo)
        for (const auto& pair : content.offerEvo->GetKeyValueList())
            if (pair.Key)
                stats.Add(StatItem::New(pair.Key->get_name(),
                                        ferrox::NewString("ui_icon_plain_recomb"), pair.Value));
    if (content.offerRefills)
        for (const auto& pair : content.offerRefills->GetKeyValueList()) {
            // A refill whose item is missing is skipped, as its id and name could not be read.
            if (!pair.Key)
                continue;
            // The icon depends on the id, and only the two ids below have one. Any other refill,
            // or one without an id, adds no line and is left out of the count as well.
            const std::string id = Utf8(pair.Key->id);
            if (id == "store_item_energyrefill")
                stats.Add(StatItem::New(pair.Key->get_name(),
                                        ferrox::NewString("ui_icon_plain_energy"), pair.Value));
            else if (id == "store_item_pveenergyrefill")
                stats.Add(StatItem::New(pair.Key->get_name(),
                                        ferrox::NewString("ui_icon_plain_stamina"), pair.Value));
        }
    return vm;
}

// Builds a new list from the stored record on each read; without a record the list is empty.
ferrox::Ref<ContentEntryList> BundleDialogViewModel::ReadAgents() {
    return _content ? Entries(_content->offerAgents) : ContentEntryList::New();
}

ferrox::Ref<ContentEntryList> BundleDialogViewModel::ReadGear() {
    return _content ? Entries(_content->offerGear) : ContentEntryList::New();
}

// Unlike the cards, the lines are made once in New, so each read returns the same list.
ferrox::Ref<StatItemList> BundleDialogViewModel::ReadStats() {
    return _stats;
}

// Goes through the factory so that the container supplies the play info; this class passes only
// the item and its count.
ContentVMRef BundleDialogViewModel::MakeContentItem(ferrox::Ref<BundleContentEntry> entry) {
    return _bundleContentFactory->Invoke(entry->item, entry->count);
}

StatVMRef BundleDialogViewModel::MakeStatItem(ferrox::Ref<StatItem> stat) {
    return _bundleItemStatFactory->Invoke(stat->icon, stat->name, stat->amount);
}

namespace {
using Self = ferrox::Ref<BundleDialogViewModel>;
// Compares the item references, not the entries, because each read of the content wraps the same
// items in new entries. Comparing entries would make every card look new.
bool SameItem(ferrox::Ref<BundleContentEntry> a, ferrox::Ref<BundleContentEntry> b) {
    return a->item.Get() == b->item.Get();
}
bool SameName(ferrox::Ref<StatItem> a, ferrox::Ref<StatItem> b) {
    return Utf8(a->name) == Utf8(b->name);
}
// Given to the collections as their remover: they own the item view models they make, so an item
// that leaves is destroyed here.
template <class VM> void DestroyItem(VM vm) {
    if (vm)
        vm->Destroy();
}
} // namespace

// Holds null until ShowOffer is called, so whoever binds to it must accept a null panel.
Readable<ferrox::Ref<IBundleViewModel>> BundleDialogViewModel::bundle() {
    return _bundle;
}

// The query supplies the entries, the comparer matches them with those already shown, the factory
// makes a view model for a new one and the remover destroys the one of an entry that is gone.
ferrox::Ref<BundleContentItems> BundleDialogViewModel::bundleContentAgents() {
    return CacheCollection<ferrox::Ref<BundleContentEntry>, ContentVMRef>(
        BundleContentItems::Query::Create<&BundleDialogViewModel::ReadAgents>(Self(this)),
        BundleContentItems::Comparer::Static(&SameItem),
        BundleContentItems::Factory::Create<&BundleDialogViewModel::MakeContentItem>(Self(this)),
        BundleContentItems::Remover::Static(&DestroyItem<ContentVMRef>));
}

// Differs from the agents only in its query. Two separate collections let the view number each
// group from zero and give it a name prefix of its own.
ferrox::Ref<BundleContentItems> BundleDialogViewModel::bundleContentGear() {
    return CacheCollection<ferrox::Ref<BundleContentEntry>, ContentVMRef>(
        BundleContentItems::Query::Create<&BundleDialogViewModel::ReadGear>(Self(this)),
        BundleContentItems::Comparer::Static(&SameItem),
        BundleContentItems::Factory::Create<&BundleDialogViewModel::MakeContentItem>(Self(this)),
        BundleContentItems::Remover::Static(&DestroyItem<ContentVMRef>));
}

ferrox::Ref<BundleStatItems> BundleDialogViewModel::bundleStats() {
    return CacheCollection<ferrox::Ref<StatItem>, StatVMRef>(
        BundleStatItems::Query::Create<&BundleDialogViewModel::ReadStats>(Self(this)),
        BundleStatItems::Comparer::Static(&SameName),
        BundleStatItems::Factory::Create<&BundleDialogViewModel::MakeStatItem>(Self(this)),
        BundleStatItems::Remover::Static(&DestroyItem<StatVMRef>));
}

#define VORN_DIALOG_VALUE(T_, Name_, Read_)                                                        \
    Readable<T_> BundleDialogViewModel::Name_() {                                                  \
        return Cache<T_>(System::Func<T_>::Create<&BundleDialogViewModel::Read_>(Self(this)));     \
    }
VORN_DIALOG_VALUE(ferrox::StringRef, bundleName, ReadBundleName)
VORN_DIALOG_VALUE(ferrox::StringRef, bundleDescription, ReadBundleDescription)
VORN_DIALOG_VALUE(std::int32_t, numOfAdditionalItems, ReadNumOfAdditionalItems)
VORN_DIALOG_VALUE(std::int32_t, bundlePrice, ReadBundlePrice)
#undef VORN_DIALOG_VALUE

ferrox::StringRef BundleDialogViewModel::ReadBundleName() {
    return _bundleItem->get_name();
}

ferrox::StringRef BundleDialogViewModel::ReadBundleDescription() {
    return _bundleItem->get_description();
}

// Counts lines, not units and not cards: 50 of one currency and 3 mystery boxes make 2.
std::int32_t BundleDialogViewModel::ReadNumOfAdditionalItems() {
    return _stats->Count();
}

// ClickPurchase passes this same field to the spend dialog, so the price shown and the price asked
// for agree.
std::int32_t BundleDialogViewModel::ReadBundlePrice() {
    return _bundleItem->price_HC;
}

// A bundle already in the inventory is used at once, with nothing to pay. Otherwise the spend
// dialog is given the price and Buy as its follow-up, so no order is placed here.
void BundleDialogViewModel::ClickPurchase() {
    // Keeps the view model alive to the end of the method, even if one of the calls below drops
    // the last outside reference to it.
    const Self keep(this);
    if (RulesOf(_info).GetInventoryItemCount(_bundleItem.Get()) >= 1) {
        dynamic_cast<IPlayOrders&>(*_orders).UseStoreItem(_bundleItem->id);
        return;
    }
    // Checked only on this path, so a missing spend dialog does not matter for an owned bundle.
    auto* spend = dynamic_cast<SpendGoldDialogCommand*>(_spendDialog.Get());
    if (!spend)
        ferrox::RaiseNullReference();
    // The action holds a reference to the view model, which therefore lives as long as the spend
    // dialog may still call Buy.
    spend->Invoke(_bundleItem->price_HC,
                  System::Action<>::Create<&BundleDialogViewModel::Buy>(Self(this)));
}

void BundleDialogViewModel::Buy() {
    // Close may lead to the dialog being torn down while this method is still running, so a
    // reference is held until it returns.
    const Self keep(this);
    dynamic_cast<IPlayOrders&>(*_orders).BuyStoreItem(_bundleItem->id, 1, true);
    Close();
}

// Works on a local reference, so the action stays alive through its own call even if the field
// changes meanwhile. Without a close action nothing happens.
void BundleDialogViewModel::Close() {
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

// Takes over the panel's view model: it is destroyed when another one, or null, replaces it, or
// when the dialog's view model goes.
void BundleDialogViewModel::ShowOffer(ferrox::Ref<IBundleViewModel> panel) {
    const ferrox::Ref<IBundleViewModel> before = _bundle->get_value();
    // Setting the same panel again must do nothing; otherwise the code below would destroy the
    // panel that is still being shown.
    if (before.Get() == panel.Get())
        return;
    // The new value is published before the old panel is destroyed, so the bound view has already
    // been told to let go of it.
    _bundle->set_value(std::move(panel));
    if (before)
        before->Destroy();
}

void BundleDialogViewModel::OnDestroyed() {
    // Runs before the base class cleans up, while the holder can still tell its readers that the
    // panel is gone.
    ShowOffer(nullptr);
    IBundleDialogViewModel::OnDestroyed();
}

// --- card view

FERROX_DESCRIBE(BundleContentItemView) {
    VORN_BUNDLECONTENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowIsAgent);
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowRarity);
    FERROX_METHOD(builder, ShowDefense);
    FERROX_METHOD(builder, ShowOffense);
    FERROX_METHOD(builder, ShowCount);
}

// Must come before Wire, which uses the two binding factories. Each argument may be null: the card
// then goes without that icon binding or keeps the name colour of its prefab.
void BundleContentItemView::Setup(ferrox::Ref<Asset::AgentIconBindingFactory> agentIcons,
                                  ferrox::Ref<Asset::TextureBindingFactory> textures,
                                  ferrox::Ref<Mappers::RarityToColor> rarityToColor) {
    _agentIconBindingFactory = std::move(agentIcons);
    _textureBindingFactory = std::move(textures);
    _rarityToColor = std::move(rarityToColor);
}

// Binds everything for both kinds of item, since the agent group and the gear group have widgets
// of their own and ShowIsAgent decides which group is seen.
void BundleContentItemView::Wire() {
    using View = BundleContentItemView;
    const ferrox::Ref<IBundleContentItemViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    using Bindings::ReadableBinding;
    AddBinding(ReadableBinding<bool>::New(System::Action<bool>::Create<&View::ShowIsAgent>(self),
                                          vm->isAgent()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&View::ShowName>(self), vm->name()));
    AddBinding(ReadableBinding<Rarity>::New(System::Action<Rarity>::Create<&View::ShowRarity>(self),
                                            vm->rarity()));
    // Both the factory and the binding it returns may be null, and only a real binding is added.
    if (_textureBindingFactory)
        if (ObjectRef binding = _textureBindingFactory->Invoke(vm->iconGear().Object(), IconGear,
                                                               ferrox::NewString("Gear/")))
            AddBinding(binding);
    if (_agentIconBindingFactory)
        if (ObjectRef binding = _agentIconBindingFactory->Invoke(
                vm->iconAgent().Object(), IconAgent, ferrox::NewString("head")))
            AddBinding(binding);
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowDefense>(self), vm->defense()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowOffense>(self), vm->offense()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowCount>(self), vm->count()));
}

// Exactly one group is shown. An item that is neither agent nor gear falls to the gear group,
// because only isAgent is looked at.
void BundleContentItemView::ShowIsAgent(bool isAgent) {
    if (AgentGroup)
        AgentGroup->SetActive(isAgent);
    if (GearGroup)
        GearGroup->SetActive(!isAgent);
}

// Writes to both groups, the hidden one included, so it does not matter whether this binding or
// the one for isAgent fires first. The methods below do the same.
void BundleContentItemView::ShowName(ferrox::StringRef name) {
    SetLiteral(NameLabelAgent, Upper(name));
    SetLiteral(NameLabelGear, Upper(name));
}

void BundleContentItemView::ShowRarity(Rarity rarity) {
    if (!_rarityToColor)
        return;
    // One colour is looked up and given to both name widgets; a widget the prefab lacks is
    // skipped.
    const OndraEngine::Color color = _rarityToColor->Invoke(rarity);
    for (const ferrox::Ref<UIWidget>& widget : {NameWidgetAgent, NameWidgetGear})
        if (widget)
            widget->set_color(color);
}

// The value is the defence figure, and its caption is the text behind IDS_STEALTH.
void BundleContentItemView::ShowDefense(std::int32_t value) {
    const ferrox::StringRef text = StatText("IDS_STEALTH", value);
    SetText(DefenseLabelAgent, text);
    SetText(DefenseLabelGear, text);
}

// The value is the offense figure, and its caption is the text behind IDS_SPEED.
void BundleContentItemView::ShowOffense(std::int32_t value) {
    const ferrox::StringRef text = StatText("IDS_SPEED", value);
    SetText(OffenseLabelAgent, text);
    SetText(OffenseLabelGear, text);
}

void BundleContentItemView::ShowCount(std::int32_t value) {
    // A single item also shows its count: 1 gives "×1".
    const ferrox::StringRef text = ferrox::NewString("\u00d7" + std::to_string(value));
    SetText(AmountAgent, text);
    SetText(AmountGear, text);
}

// --- gain line view

FERROX_DESCRIBE(BundleItemStatView) {
    VORN_BUNDLEITEMSTATVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowIcon);
    FERROX_METHOD(builder, ShowName);
}

// Two bindings are enough, as the name text already holds the amount.
void BundleItemStatView::Wire() {
    using View = BundleItemStatView;
    const ferrox::Ref<IBundleItemStatViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&View::ShowIcon>(self), vm->icon()));
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&View::ShowName>(self), vm->name()));
}

void BundleItemStatView::ShowIcon(ferrox::StringRef icon) {
    if (statIcon)
        statIcon->set_spriteName(std::move(icon));
}

void BundleItemStatView::ShowName(ferrox::StringRef name) {
    SetText(statLabel, name);
}

// --- dialog view

FERROX_DESCRIBE(BundleDialogView) {
    VORN_BUNDLEDIALOGVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowBundle);
    FERROX_METHOD(builder, ShowAdditional);
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowDescription);
    FERROX_METHOD(builder, ShowPrice);
    FERROX_METHOD(builder, RepositionItems);
    FERROX_METHOD(builder, ResetScroll);
}

// Must run before Wire: the collection bindings made there call MakeContentItem and MakeStatItem,
// which raise a null reference without these factories.
void BundleDialogView::Setup(ferrox::Ref<BundleContentItemViewFactory> contentItems,
                             ferrox::Ref<BundleItemStatViewFactory> statItems) {
    _bundleContentItemViewFactory = std::move(contentItems);
    _bundleItemStatViewFactory = std::move(statItems);
}

namespace {

// Puts a new item view under the table (on the table's layer, so the table's camera draws
// it), gives it its view model and shows it.
template <class V, class VM> void Adopt(UIWidgetTable* root, const V& view, const VM& vm) {
    if (!view)
        ferrox::RaiseNullReference();
    // Without a table the view stays where its factory put it and is still given its view model
    // and shown.
    if (root)
        MysteryBoxDialog::PutUnder(view->get_gameObject().Get(), root->get_gameObject().Get());
    // The view model is set before the object is switched on, so the view does not appear with the
    // prefab's placeholder content.
    view->set_viewModel(vm);
    view->get_gameObject()->SetActive(true);
}

// Hides and detaches the view at once, so the table no longer has it as a child when it is laid
// out again, however long the destruction takes. The index is there only because the remover's
// signature has one.
template <class V> void Remove(V view, std::int32_t) {
    if (!view)
        return;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
    // The view unwires, then its game object goes (detached, it would linger at the root).
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

// Writes the item's place into its object name. Agents, gear and gain lines share one table, and
// this name is the only thing set here that tells their places apart.
template <class V> void Place(const char* prefix, V view, std::int32_t index) {
    if (view)
        view->get_gameObject()->set_name(ferrox::NewString(PlacedName(prefix, index)).Get());
}

} // namespace

// Serves agents and gear alike: the same prefab holds both groups, and the card's view model
// decides which one shows.
ferrox::Ref<BundleContentItemView>
BundleDialogView::MakeContentItem(ferrox::Ref<IBundleContentItemViewModel> vm) {
    if (!_bundleContentItemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<BundleContentItemView> view = _bundleContentItemViewFactory->Invoke();
    Adopt(ItemsRoot.Get(), view, vm);
    return view;
}

ferrox::Ref<BundleItemStatView>
BundleDialogView::MakeStatItem(ferrox::Ref<IBundleItemStatViewModel> vm) {
    if (!_bundleItemStatViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<BundleItemStatView> view = _bundleItemStatViewFactory->Invoke();
    Adopt(ItemsRoot.Get(), view, vm);
    return view;
}

// Binds the buttons straight to the view model and everything else to this view's Show methods.
// The three collections fill the same table under different name prefixes: "00" for agents, "10"
// for gear and "30" for gain lines.
void BundleDialogView::Wire() {
    using View = BundleDialogView;
    using ContentView = ferrox::Ref<BundleContentItemView>;
    using StatView = ferrox::Ref<BundleItemStatView>;
    const ferrox::Ref<IBundleDialogViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    // Each button may be absent from the prefab; it then simply has no binding.
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IBundleDialogViewModel::Close>(vm)));
    if (BuyButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            BuyButton, System::Action<>::Create<&IBundleDialogViewModel::ClickPurchase>(vm)));
    using Bindings::ReadableBinding;
    AddBinding(ReadableBinding<ferrox::Ref<IBundleViewModel>>::New(
        System::Action<ferrox::Ref<IBundleViewModel>>::Create<&View::ShowBundle>(self),
        vm->bundle()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowAdditional>(self),
        vm->numOfAdditionalItems()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&View::ShowName>(self), vm->bundleName()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&View::ShowDescription>(self),
        vm->bundleDescription()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowPrice>(self), vm->bundlePrice()));
    using ContentBinding = Bindings::ObservableCollectionBinding<ContentVMRef, ContentView>;
    using StatBinding = Bindings::ObservableCollectionBinding<StatVMRef, StatView>;
    // All three collection bindings get this one action, because a change in any of them shifts
    // the items of the others in the shared table.
    const auto reposition = System::Action<>::Create<&View::RepositionItems>(self);
    AddBinding(ContentBinding::Create(
        vm->bundleContentAgents(), ContentBinding::Factory::Create<&View::MakeContentItem>(self),
        ContentBinding::Placer::Static([](ContentView v, std::int32_t i) { Place("00", v, i); }),
        ContentBinding::Remover::Static(&Remove<ContentView>), reposition));
    AddBinding(ContentBinding::Create(
        vm->bundleContentGear(), ContentBinding::Factory::Create<&View::MakeContentItem>(self),
        ContentBinding::Placer::Static([](ContentView v, std::int32_t i) { Place("10", v, i); }),
        ContentBinding::Remover::Static(&Remove<ContentView>), reposition));
    AddBinding(StatBinding::Create(
        vm->bundleStats(), StatBinding::Factory::Create<&View::MakeStatItem>(self),
        StatBinding::Placer::Static([](StatView v, std::int32_t i) { Place("30", v, i); }),
        StatBinding::Remover::Static(&Remove<StatView>), reposition));
    // The table is laid out first and the scroll is reset one step later, as the scroll's start
    // depends on where the items ended up. Both calls are added before the restart that sets them
    // going.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&View::RepositionItems>(self));
        DelayCall->Add(2, System::Action<>::Create<&View::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void BundleDialogView::Unwire() {
    // Takes the view model away from the nested offer panel, which this view had set itself.
    // Nothing is destroyed here; the dialog's view model owns the panel and does that.
    ShowBundle(nullptr);
}

// Null is a normal value: it arrives before an offer is set, and again when the view is unwired.
void BundleDialogView::ShowBundle(ferrox::Ref<IBundleViewModel> bundle) {
    if (BundleView)
        BundleView->set_viewModel(std::move(bundle));
}

void BundleDialogView::ShowAdditional(std::int32_t count) {
    // The count goes into the translated format string, and the finished text is then set as a
    // literal so that it isn't looked up as a key again.
    SetLiteral(AdditionalContentLabel,
               Localization::Strings::GetStringFormat("IDS_ADDITIONAL_CONTENT", {count}));
}

void BundleDialogView::ShowName(ferrox::StringRef name) {
    SetLiteral(BundleName, Upper(name));
}

void BundleDialogView::ShowDescription(ferrox::StringRef description) {
    // A missing description clears the label, so no text from the prefab is left standing.
    SetLiteral(BundleDescription, description ? std::move(description) : ferrox::NewString(""));
}

void BundleDialogView::ShowPrice(std::int32_t price) {
    // Plain digits without separators: 1500 gives "1500".
    SetText(BundlePrice, ferrox::NewString(std::to_string(price)));
}

void BundleDialogView::RepositionItems() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void BundleDialogView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// --- registration

namespace {

using DialogViewModelFunction =
    System::Func<ferrox::Ref<IBundleDialogViewModel>, ferrox::Ref<EvtShowBundle>,
                 ferrox::Ref<System::Action<>>>;

// The dialog's item views and, when its prefab carries one, its offer panel's entry views: the
// panel makes an entry view for each of its rows as soon as it is bound.
void SetUpDialogView(DI::Container* c, BundleDialogView& view) {
    // Needed by both ways of showing the dialog, the UI state and the stacked appearance, and in
    // both it has to come before the view gets its view model.
    view.Setup(c->Resolve<BundleContentItemViewFactory>(), c->Resolve<BundleItemStatViewFactory>());
    if (view.BundleView)
        view.BundleView->Setup(c->Resolve<BundleAgentItemViewFactory>(),
                               c->Resolve<BundleCommonItemViewFactory>());
}

// The view model can't be made together with the state, because the bundle arrives only with the
// event. The container and the close action are captured here and used when the event comes.
ObjectRef MakeState(DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
    using System::Runtime::CompilerServices::Closure;
    auto viewModels = Tools::StartedFactory<IBundleDialogViewModel, EvtShowBundle>::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), onClose),
        [](Closure* captured,
           ferrox::Ref<EvtShowBundle> evt) -> ferrox::Ref<IBundleDialogViewModel> {
            // The positions follow the order given to Capture above: 0 is the container, 1 the
            // close action. A change there must be repeated here.
            DI::Container* from = captured->Get<DI::Container>(0);
            return from->Resolve<DialogViewModelFunction>()->Invoke(
                evt, ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
        });
    auto setup = Tools::ViewSetup<BundleDialogView>::Bind(
        CRef(c),
        [](DI::Container* c, ferrox::Ref<BundleDialogView> view) { SetUpDialogView(c, *view); });
    // Reported by name like the navigation's own dialogs, inside whichever store screen holds it.
    return ScreenReport::Watch(
        ferrox::NewString("BundleUIState"),
        Tools::CreateFullscreenDialogStartableUIState<IBundleDialogViewModel, BundleDialogView,
                                                      EvtShowBundle>(
            CRef(c), ferrox::NewString(kBundleDialogPrefab), viewModels, setup));
}

// The instance of a prefab under "UI2D" and its view component.
template <class V> ferrox::Ref<V> SpawnItem(DI::Container* c, const char* prefab) {
    return Tools::Spawn<V>(CRef(c), ferrox::NewString(prefab));
}

} // namespace

// The factories given here resolve one another only when a dialog is made, so an entry may rely on
// one that is registered further down.
void BundleDialogRegistrationSteps::Register(const CRef& container) {
    container->Register<System::Func<StoreItemRef>>(ferrox::NewString("PromoBundle"), [](CRef c) {
        return System::Func<StoreItemRef>::Bind(c, [](DI::Container* c) -> StoreItemRef {
            ObjectRef orders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
            // Asks for the bundles on sale at each call, so the answer follows the store. With
            // several on sale the first is taken; with none the result is null, which callers must
            // check.
            auto bundles = dynamic_cast<IPlayOrders&>(*orders).GetBundlesOnSale();
            return bundles.empty() ? StoreItemRef() : bundles.front();
        });
    });
    container->Register<BundleUIStateFactory>(
        [](CRef c) { return BundleUIStateFactory::Bind(c, &MakeState); });
    container->Register<DialogViewModelFunction>([](CRef c) {
        return DialogViewModelFunction::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<EvtShowBundle> evt,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<IBundleDialogViewModel> {
                // Checked before the event's bundle is read below. An event that carries no bundle
                // is refused by BundleDialogViewModel::New instead.
                if (!evt)
                    ferrox::corlib::ThrowArgumentNull("evt");
                ferrox::Ref<BundleDialogViewModel> vm = BundleDialogViewModel::New(
                    c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                    c->Resolve<Tarnwick::Game::Play::IPlayOrders>(), evt->bundle,
                    c->Resolve<BundleContentItemViewModelFactory>(),
                    c->Resolve<BundleItemStatViewModelFactory>(),
                    c->Resolve<SpendGoldDialogCommand>(), onClose);
                // The dialog's offer panel shows the same bundle and closes the dialog.
                vm->ShowOffer(c->Resolve<BundleViewModelFactory>()->Invoke(evt->bundle, onClose));
                return vm;
            });
    });
    BundleOfferPanelRegistrationSteps::Register(container);
    // The dialog in a stacked appearance, for a host that shows it over its own screen.
    container
        ->Register<BundleDialogAppearanceFunction>([](CRef c) {
            // The host supplies a finished view model, so no event is involved here; the function
            // makes the object, prepares its view and returns the appearance around it.
            return BundleDialogAppearanceFunction::Bind(
                c, [](DI::Container* c, ferrox::Ref<IBundleDialogViewModel> vm) -> ObjectRef {
                    ferrox::Ref<OndraEngine::GameObject> go =
                        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kBundleDialogPrefab));
                    ferrox::Ref<BundleDialogView> view = go->GetComponent<BundleDialogView>();
                    // A prefab without the view component raises an error that names the prefab
                    // and the class, rather than failing later on a null view.
                    if (!view)
                        RegistrationDetail::RaiseMissingComponent(
                            ferrox::NewString(kBundleDialogPrefab).Get(),
                            ferrox::ClassOf<BundleDialogView>());
                    // The item factories must be in place before the view model is set on the next
                    // line, or wiring would find none.
                    SetUpDialogView(c, *view);
                    view->set_viewModel(vm);
                    return c->Resolve<UpTweenedStackedDialogAppearanceFactory>()->Invoke(go);
                });
        })
        ->Scoped(DI::Scope::Hierarchy);
    container->Register<BundleContentItemViewFactory>([](CRef c) {
        return BundleContentItemViewFactory::Bind(c, [](DI::Container* c) {
            auto view = SpawnItem<BundleContentItemView>(c, kBundleContentItemPrefab);
            // These three are optional, hence TryResolve; the card copes with null for each of
            // them.
            view->Setup(c->TryResolve<Asset::AgentIconBindingFactory>(),
                        c->TryResolve<Asset::TextureBindingFactory>(),
                        c->TryResolve<Mappers::RarityToColor>());
            return view;
        });
    });
    container->Register<BundleContentItemViewModelFactory>([](CRef c) {
        return BundleContentItemViewModelFactory::Bind(
            c,
            [](DI::Container* c, ferrox::Ref<R::Items::ItemRef> item,
               std::int32_t count) -> ContentVMRef {
                // The resolved play info must be a PlayRules, or New throws an argument exception.
                return BundleContentItemViewModel::New(
                    c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), std::move(item), count);
            });
    });
    // Needs nothing from the container, so a single factory, made on the first call, serves each
    // container that is set up.
    static const ferrox::Ref<BundleItemStatViewModelFactory> statFactory =
        BundleItemStatViewModelFactory::Static(
            [](ferrox::StringRef icon, ferrox::StringRef name, std::int32_t amount) -> StatVMRef {
                return BundleItemStatViewModel::New(std::move(icon), std::move(name), amount);
            });
    container->Register<BundleItemStatViewModelFactory>([](CRef) { return statFactory; });
    container->Register<BundleItemStatViewFactory>([](CRef c) {
        return BundleItemStatViewFactory::Bind(c, [](DI::Container* c) {
            return SpawnItem<BundleItemStatView>(c, kBundleItemStatPrefab);
        });
    });
    // This is the named entry that the stacked appearance above resolves to get its dialog object.
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString(kBundleDialogPrefab), [](CRef c) {
            return RegistrationDetail::Instantiate(*c,
                                                   ferrox::NewString(kBundleDialogPrefab).Get());
        });
}

FERROX_DESCRIBE(BundleDialogRegistration) {
    // The class is described both as a registrator and, through the attribute, as a default one.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void BundleDialogRegistration::Register(DI::Container* container) {
    BundleDialogRegistrationSteps::Register(CRef(container));
}

VORN_DESCRIBE_SHELL_DELEGATE(BundleContentItemViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BundleItemStatViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BundleContentItemViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(BundleItemStatViewFactory)

void RegisterBundleDialogClasses(ferrox::Image& image) {
    // Each type of the dialog that the runtime has to know is listed here, and a new one needs its
    // own line. The abstract view model bases are registered before the classes that derive from
    // them.
    ferrox::RegisterClass<BundleContentItemViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<BundleItemStatViewModelFactory>(image, kNamespace);
    ferrox::RegisterClass<BundleContentItemViewFactory>(image, kNamespace);
    ferrox::RegisterClass<BundleItemStatViewFactory>(image, kNamespace);
    ferrox::RegisterClass<IBundleContentItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleContentItemViewModel>(image, kNamespace);
    ferrox::RegisterClass<IBundleItemStatViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleItemStatViewModel>(image, kNamespace);
    ferrox::RegisterClass<StatItem>(image, kNamespace);
    ferrox::RegisterClass<BundleContentEntry>(image, kNamespace);
    ferrox::RegisterClass<IBundleDialogViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleDialogViewModel>(image, kNamespace);
    ferrox::RegisterClass<BundleContentItemView>(image, kNamespace);
    ferrox::RegisterClass<BundleItemStatView>(image, kNamespace);
    ferrox::RegisterClass<BundleDialogView>(image, kNamespace);
    RegisterBundleOfferPanelClasses(image);
    // Goes under the registry's namespace, unlike the dialog's own types above.
    ferrox::RegisterClass<BundleDialogRegistration>(image, "Vorn.Tarnwick.Registry");
    OfferPromoBundleCommand();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog
