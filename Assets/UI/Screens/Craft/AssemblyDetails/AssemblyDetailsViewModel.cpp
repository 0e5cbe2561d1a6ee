/*
 * Turns one recipe and the play rules into the values, rows and commands of the assembly details
 * dialog. Each getter wraps a private reader in a cached readable, and both view models subscribe
 * to the rules' state change, whose handler signals the values that changed. Both New functions
 * check every argument and then subscribe, and OnDestroyed takes the subscription back. Craft
 * decides on the cached values, while SpeedUp looks at the rules afresh, keeps the craft and its
 * price in fields and leaves the rest to FinishSpeedUp, which the payment step calls.
 */
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Craft/CraftLaboratoryViewModels.h"
#include "UI/Screens/Craft/RecipeFacts.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails {

namespace M = Tarnwick::Game::Model;
using M::Enums::AnalyticItemInfo;
using M::Enums::AnalyticSinkInfo;
using M::Enums::AnalyticSourceInfo;
using M::Enums::CoreStat;
using M::Enums::ItemCategory;
using M::Enums::ItemCurrency;
using M::Enums::ItemSource;
using M::Enums::ItemSourceType;
using M::Enums::Resource;
using M::Rules::PlayRules;
using M::State::Activities::CraftItem;
using ItemList = System::Collections::Generic::List<ItemRefRef>;

namespace {

// Both view models hold the rules as a plain System::Object, so the readers come through here to
// get the typed reference. New has already checked that the object is a PlayRules.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    return Recipe::RulesOf(info);
}

// The copy into a std::string is needed because a string_view need not end in a zero byte, and
// NewString is given a C string.
ferrox::StringRef Code(std::string_view code) {
    return ferrox::NewString(std::string(code).c_str());
}

// A null id counts as empty: "sword" with "_speedup" gives "sword_speedup", and a null id gives
// just "_speedup".
ferrox::StringRef Suffixed(const ferrox::StringRef& id, const char* suffix) {
    return ferrox::NewString(((id ? id->ToUtf8() : std::string()) + suffix).c_str());
}

// The ongoing craft of the recipe, or none.
ferrox::Ref<CraftItem> OngoingCraft(PlayRules& rules, M::Reference::Items::ItemRef* assembly) {
    // Recipes are matched by object identity, not by id, and the first match wins.
    for (const auto& craft : rules.GetOngoingDurables<CraftItem>())
        if (craft && craft->craftable.Get() == assembly)
            return craft;
    return {};
}

// Identity again decides: two references are the same row only when they point at the same item
// object. Two nulls would also compare equal, but ReadItems leaves null keys out.
bool SameItem(ItemRefRef a, ItemRefRef b) {
    return a.Get() == b.Get();
}

// The row collection's remover. A row subscribes to the rules in New and unsubscribes in
// OnDestroyed, so a dropped row has to be destroyed, not merely released.
void DestroyRow(ferrox::Ref<IRequiredComponentViewModel> vm) {
    if (vm)
        vm->Destroy();
}

} // namespace

// The abstract flag tells the runtime's class data what the pure virtual methods already tell C++.
FERROX_DESCRIBE(IRequiredComponentViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IAssemblyDetailsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
VORN_DESCRIBE_SHELL_DELEGATE(RequiredComponentFactory)

// ---- one required component

FERROX_DESCRIBE(RequiredComponentViewModel) {
    // The same field list declares the members in the header and records them here, so a field
    // added to the list reaches both places.
    VORN_REQUIREDCOMPONENTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}

using RowRef = ferrox::Ref<RequiredComponentViewModel>;

RowRef RequiredComponentViewModel::New(ferrox::Ref<System::Object> playInfo,
                                       ferrox::Ref<System::Object> orders, ItemRefRef component,
                                       ItemRefRef assembly) {
    // dynamic_cast gives null for a null object and for one of another type, so both end in the
    // same argument exception, which names the parameter.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!component)
        ferrox::corlib::ThrowArgumentNull("component");
    if (!assembly)
        ferrox::corlib::ThrowArgumentNull("assembly");
    // The view model is created only once all four arguments have passed, so a throw above leaves
    // no half-filled object and no subscription behind.
    RowRef vm = ferrox::New<RequiredComponentViewModel>();
    vm->_info = std::move(playInfo);
    vm->_orders = std::move(orders);
    vm->_component = std::move(component);
    vm->_assembly = std::move(assembly);
    // Subscribing comes last because the handler leads back to readers that use _info, _component
    // and _assembly. From here on the parameters are moved from, so the code goes through vm.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&RequiredComponentViewModel::HandleChanged>(vm));
    return vm;
}

// No delegate was kept from New, so removal builds a new one from the same method and object. The
// cast is tested because a row made by its default constructor, without New, has no rules to
// unsubscribe from.
void RequiredComponentViewModel::OnDestroyed() {
    RowRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&RequiredComponentViewModel::HandleChanged>(keep));
    IRequiredComponentViewModel::OnDestroyed();
}

// Writes one getter: it binds the named reader to this row and hands it to Cache. A new value
// therefore needs a reader that takes no arguments and returns exactly Type_.
#define VORN_REQUIREDCOMPONENT_CACHED(Type_, Getter_, Reader_)                                     \
    Readable<Type_> RequiredComponentViewModel::Getter_() {                                        \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&RequiredComponentViewModel::Reader_>(RowRef(this)));      \
    }
VORN_REQUIREDCOMPONENT_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_REQUIREDCOMPONENT_CACHED(ferrox::StringRef, name, ReadName)
VORN_REQUIREDCOMPONENT_CACHED(Rarity, rarity, ReadRarity)
VORN_REQUIREDCOMPONENT_CACHED(bool, isEnough, ReadEnough)
VORN_REQUIREDCOMPONENT_CACHED(std::int32_t, neededCount, ReadNeeded)
VORN_REQUIREDCOMPONENT_CACHED(std::int32_t, ownedCount, ReadOwned)
VORN_REQUIREDCOMPONENT_CACHED(std::int32_t, requiredCount, ReadRequired)
VORN_REQUIREDCOMPONENT_CACHED(bool, canClick, Never)
#undef VORN_REQUIREDCOMPONENT_CACHED

ferrox::StringRef RequiredComponentViewModel::ReadIcon() {
    return _component->icon;
}
ferrox::StringRef RequiredComponentViewModel::ReadName() {
    return _component->get_name();
}
// Rarity is asked of a static rules function, so it depends on the item alone and not on the
// player's state.
Rarity RequiredComponentViewModel::ReadRarity() {
    return PlayRules::GetItemRarity(_component.Get());
}
std::int32_t RequiredComponentViewModel::ReadOwned() {
    return Rules(_info).GetItemCount(_component.Get());
}
// Searches the recipe's ingredients for this component by identity. A recipe without ingredients,
// or one that does not list the component, gives 0, and ReadEnough is then true for any owned
// count from 0 up.
std::int32_t RequiredComponentViewModel::ReadRequired() {
    if (_assembly->ingredients)
        for (const auto& pair : _assembly->ingredients->GetKeyValueList())
            if (pair.Key.Get() == _component.Get())
                return pair.Value;
    return 0;
}
// Having exactly the required count is enough: 5 owned of 5 required gives true, 4 of 5 gives
// false.
bool RequiredComponentViewModel::ReadEnough() {
    return ReadOwned() >= ReadRequired();
}
// The difference is not clamped: 5 required and 2 owned give 3, while 5 required and 8 owned give
// -3. A caller that wants only the shortfall has to look at isEnough first.
std::int32_t RequiredComponentViewModel::ReadNeeded() {
    return ReadRequired() - ReadOwned();
}

// ---- the dialog

FERROX_DESCRIBE(AssemblyDetailsViewModel) {
    VORN_ASSEMBLYDETAILSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Craft);
    FERROX_METHOD(builder, SpeedUp);
    FERROX_METHOD(builder, Close);
}

using VMRef = ferrox::Ref<AssemblyDetailsViewModel>;

VMRef AssemblyDetailsViewModel::New(
    ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders,
    ferrox::Ref<System::Object> playerPrefs, ItemRefRef assembly,
    ferrox::Ref<RequiredComponentFactory> componentFactory, ferrox::Ref<SpendMoneyStep> spendMoney,
    ferrox::Ref<System::Action<>> showCraftStarted, ferrox::Ref<System::Action<>> showCraftFinished,
    ferrox::Ref<System::Action<>> close, ferrox::Ref<System::Object> gameEvents,
    ferrox::Ref<Common::MessageDialogCommand> messageDialog) {
    // All arguments are checked before anything is stored or written, so a failed call neither
    // marks the recipe as opened nor subscribes to the rules.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    // The preferences are needed only during this call, so they stay a raw pointer that the
    // playerPrefs parameter keeps alive, and the view model has no field for them.
    auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(playerPrefs.Get());
    if (!prefs)
        ferrox::corlib::ThrowArgumentNull("playerPrefs");
    if (!assembly)
        ferrox::corlib::ThrowArgumentNull("assembly");
    if (!componentFactory)
        ferrox::corlib::ThrowArgumentNull("componentFactory");
    if (!spendMoney)
        ferrox::corlib::ThrowArgumentNull("spendMoney");
    if (!showCraftStarted)
        ferrox::corlib::ThrowArgumentNull("showCraftStarted");
    if (!showCraftFinished)
        ferrox::corlib::ThrowArgumentNull("showCraftFinished");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    if (!dynamic_cast<Services::Analytics::GameEvents*>(gameEvents.Get()))
        ferrox::corlib::ThrowArgumentNull("gameEvents");
    if (!messageDialog)
        ferrox::corlib::ThrowArgumentNull("messageDialog");
    VMRef vm = ferrox::New<AssemblyDetailsViewModel>();
    vm->_info = std::move(playInfo);
    vm->_orders = std::move(orders);
    vm->_assembly = std::move(assembly);
    vm->_componentFactory = std::move(componentFactory);
    vm->_spendMoney = std::move(spendMoney);
    vm->_showCraftStarted = std::move(showCraftStarted);
    vm->_showCraftFinished = std::move(showCraftFinished);
    vm->_close = std::move(close);
    vm->_gameEvents = std::move(gameEvents);
    vm->_messageDialog = std::move(messageDialog);
    // Opened, even when the dialog closes at once: the laboratory's new-recipes badge drops.
    prefs->SetInt(vm->_assembly->id, 1);
    // The subscription waits until every field is set, since the handler can cause the readers to
    // run.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&AssemblyDetailsViewModel::HandleChanged>(vm));
    return vm;
}

// Mirrors New: the delegate is rebuilt from the same method and object to remove the subscription,
// and the base class's own teardown runs after it.
void AssemblyDetailsViewModel::OnDestroyed() {
    VMRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&AssemblyDetailsViewModel::HandleChanged>(keep));
    IAssemblyDetailsViewModel::OnDestroyed();
}

// The plain form, for values that change only with the game state: they are cached and read again
// after HandleChanged signals. Values that also move with the clock use the volatile form below.
#define VORN_ASSEMBLYDETAILS_CACHED(Type_, Getter_, Reader_)                                       \
    Readable<Type_> AssemblyDetailsViewModel::Getter_() {                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AssemblyDetailsViewModel::Reader_>(VMRef(this)));         \
    }
// Without a timer a countdown cannot follow time: it is read again when the state changes.
#define VORN_ASSEMBLYDETAILS_VOLATILE(Type_, Getter_, Reader_)                                     \
    Readable<Type_> AssemblyDetailsViewModel::Getter_() {                                          \
        if (!timer())                                                                              \
            return Cache<Type_>(                                                                   \
                System::Func<Type_>::Create<&AssemblyDetailsViewModel::Reader_>(VMRef(this)));     \
        return CacheVolatile<Type_>(                                                               \
            System::Func<bool>::Create<&AssemblyDetailsViewModel::ReadCachedCrafting>(             \
                VMRef(this)),                                                                      \
            System::Func<Type_>::Create<&AssemblyDetailsViewModel::Reader_>(VMRef(this)));         \
    }
VORN_ASSEMBLYDETAILS_CACHED(ferrox::StringRef, name, ReadName)
VORN_ASSEMBLYDETAILS_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_ASSEMBLYDETAILS_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_ASSEMBLYDETAILS_CACHED(Rarity, rarity, ReadRarity)
VORN_ASSEMBLYDETAILS_CACHED(std::int32_t, attackStat, ReadAttack)
VORN_ASSEMBLYDETAILS_CACHED(std::int32_t, defenceStat, ReadDefence)
VORN_ASSEMBLYDETAILS_CACHED(std::int32_t, ownedCount, ReadOwned)
VORN_ASSEMBLYDETAILS_CACHED(std::int64_t, craftingDuration, ReadDuration)
VORN_ASSEMBLYDETAILS_CACHED(bool, isLocked, ReadLocked)
VORN_ASSEMBLYDETAILS_CACHED(ferrox::StringRef, lockReason, ReadLockReason)
VORN_ASSEMBLYDETAILS_CACHED(bool, isCrafting, ReadCrafting)
VORN_ASSEMBLYDETAILS_VOLATILE(float, craftingProgress, ReadProgress)
VORN_ASSEMBLYDETAILS_VOLATILE(std::int64_t, remainingTime, ReadRemaining)
VORN_ASSEMBLYDETAILS_CACHED(std::int32_t, afterCraftingAmount, ReadAfterCrafting)
VORN_ASSEMBLYDETAILS_VOLATILE(std::int32_t, speedUpPrice, ReadSpeedUpPrice)
VORN_ASSEMBLYDETAILS_CACHED(bool, canCraft, ReadCanCraft)
#undef VORN_ASSEMBLYDETAILS_CACHED
#undef VORN_ASSEMBLYDETAILS_VOLATILE

ferrox::StringRef AssemblyDetailsViewModel::ReadName() {
    return _assembly->get_name();
}
ferrox::StringRef AssemblyDetailsViewModel::ReadDescription() {
    return ferrox::NewString("");
}
ferrox::StringRef AssemblyDetailsViewModel::ReadIcon() {
    return _assembly->icon;
}
Rarity AssemblyDetailsViewModel::ReadRarity() {
    return PlayRules::GetItemRarity(_assembly.Get());
}
// Attack and defence share one helper and differ only in the core stat they ask for.
std::int32_t AssemblyDetailsViewModel::ReadAttack() {
    return Recipe::Stat(Rules(_info), _assembly.Get(), CoreStat::Offense);
}
std::int32_t AssemblyDetailsViewModel::ReadDefence() {
    return Recipe::Stat(Rules(_info), _assembly.Get(), CoreStat::Defense);
}
std::int32_t AssemblyDetailsViewModel::ReadOwned() {
    return Rules(_info).GetItemCount(_assembly.Get());
}
std::int64_t AssemblyDetailsViewModel::ReadDuration() {
    return _assembly->craftDuration;
}
bool AssemblyDetailsViewModel::ReadLocked() {
    return Rules(_info).IsItemLockedForCrafting(_assembly.Get());
}
// The reason is worked out from the recipe alone, without asking whether it is locked now, so
// isLocked decides whether the text applies.
ferrox::StringRef AssemblyDetailsViewModel::ReadLockReason() {
    return Recipe::LockReason(_assembly.Get());
}
bool AssemblyDetailsViewModel::ReadCrafting() {
    return Rules(_info).IsItemCrafting(_assembly.Get());
}
// Goes through the cached isCrafting value instead of the rules, so the volatile getters and the
// dialog's crafting flag work from the same answer.
bool AssemblyDetailsViewModel::ReadCachedCrafting() {
    return isCrafting()->get_value();
}
float AssemblyDetailsViewModel::ReadProgress() {
    return Recipe::Progress(Rules(_info), _assembly.Get());
}
std::int64_t AssemblyDetailsViewModel::ReadRemaining() {
    return Recipe::RemainingSeconds(Rules(_info), _assembly.Get());
}
// The owned count once one more craft is done: 3 owned gives 4. It does not depend on whether a
// craft is running.
std::int32_t AssemblyDetailsViewModel::ReadAfterCrafting() {
    return Rules(_info).GetItemCount(_assembly.Get()) + 1;
}
std::int32_t AssemblyDetailsViewModel::ReadSpeedUpPrice() {
    return GetSpeedupCost();
}
// Looks the craft up on every call, so the price follows the craft that is running now. SpeedUp
// makes its own lookup because it needs the craft itself as well as the price.
std::int32_t AssemblyDetailsViewModel::GetSpeedupCost() {
    PlayRules& rules = Rules(_info);
    ferrox::Ref<CraftItem> craft = OngoingCraft(rules, _assembly.Get());
    return craft ? rules.GetHCPriceForSpeedup(craft.Get()) : 0;
}
// Three conditions must hold: no craft of this recipe is running, all components are there and the
// recipe is not locked. Craft relies on exactly this set to choose its message, so a new condition
// here needs a message there.
bool AssemblyDetailsViewModel::ReadCanCraft() {
    PlayRules& rules = Rules(_info);
    return !rules.IsItemCrafting(_assembly.Get()) && rules.HasAllCompoments(_assembly.Get()) &&
           !rules.IsItemLockedForCrafting(_assembly.Get());
}

// Builds a new list on each call, in the order the ingredients come. The collection compares it
// with its present rows through SameItem.
ferrox::Ref<ItemList> AssemblyDetailsViewModel::ReadItems() {
    ferrox::Ref<ItemList> list = ItemList::New();
    if (_assembly->ingredients)
        for (const auto& pair : _assembly->ingredients->GetKeyValueList())
            if (pair.Key)
                list->Add(pair.Key);
    return list;
}

// Adds the recipe to the component, because a row needs both to find its required count.
ferrox::Ref<IRequiredComponentViewModel> AssemblyDetailsViewModel::MakeItem(ItemRefRef component) {
    return _componentFactory->Invoke(std::move(component), _assembly);
}

// Four parts drive the rows: ReadItems lists the components, SameItem matches them, MakeItem
// builds a row and DestroyRow disposes of one.
ferrox::Ref<RequiredComponentCollection> AssemblyDetailsViewModel::items() {
    return CacheCollection<ItemRefRef, ferrox::Ref<IRequiredComponentViewModel>>(
        RequiredComponentCollection::Query::Create<&AssemblyDetailsViewModel::ReadItems>(
            VMRef(this)),
        RequiredComponentCollection::Comparer::Static(&SameItem),
        RequiredComponentCollection::Factory::Create<&AssemblyDetailsViewModel::MakeItem>(
            VMRef(this)),
        RequiredComponentCollection::Remover::Static(&DestroyRow));
}

void AssemblyDetailsViewModel::Craft() {
    // The cached values as last signalled decide, as the player saw them.
    if (canCraft()->get_value()) {
        // The cast to a reference would throw on a wrong type, but New has already checked
        // _orders. The started notification follows as soon as the order call returns.
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).CraftItemOrder(_assembly, false);
        _showCraftStarted->Invoke();
        return;
    }
    // Missing components is the default because it is what remains of canCraft's three conditions
    // once the two tests below have failed.
    const char* caption = "IDS_CRAFT_TITLE_NO_COMPONENTS";
    const char* message = "IDS_CRAFT_TEXT_NO_COMPONENTS";
    // A running craft is tested before the lock, so a recipe that is both crafting and locked gets
    // the "only one" message.
    if (isCrafting()->get_value()) {
        caption = "IDS_CRAFT_TITLE_ONLY_ONE";
        message = "IDS_CRAFT_TEXT_ONLY_ONE";
    } else if (isLocked()->get_value()) {
        caption = "IDS_CRAFT_TITLE_ITEM_LOCKED";
        message = "IDS_CRAFT_TEXT_ITEM_LOCKED";
    }
    _messageDialog->Invoke(Localization::Strings::GetString(caption),
                           Localization::Strings::GetString(message),
                           System::Action<>::Static([] {}));
}

void AssemblyDetailsViewModel::SpeedUp() {
    PlayRules& rules = Rules(_info);
    ferrox::Ref<CraftItem> craft = OngoingCraft(rules, _assembly.Get());
    // Nothing to speed up (the craft ended between the look and the tap): no payment asked.
    if (!craft)
        return;
    // The payment's continuation takes no arguments, so the craft and the price are left in fields
    // for FinishSpeedUp. Both must be set before the payment step is invoked, as it may call back
    // at once.
    _speedupCraft = craft;
    _speedupPrice = rules.GetHCPriceForSpeedup(craft.Get());
    ferrox::Ref<AnalyticSinkInfo> sink = AnalyticSinkInfo::New();
    sink->itemName = Suffixed(craft->GetEntityId(), "_speedup");
    sink->itemCategory = Code(ItemCategory::AGENT);
    // The first action does nothing, and the second one carries the speed-up on. The order to
    // finish the craft is given only there, never here.
    _spendMoney->Invoke(
        _speedupPrice, Resource::HC, System::Action<>::Static([] {}),
        System::Action<>::Create<&AssemblyDetailsViewModel::FinishSpeedUp>(VMRef(this)), sink);
}

// Works on the craft kept at the tap and does not search again, so the order names the craft the
// price was quoted for. Without a kept craft it ends before the order, the event and the
// notification.
void AssemblyDetailsViewModel::FinishSpeedUp() {
    ferrox::Ref<CraftItem> craft(dynamic_cast<CraftItem*>(_speedupCraft.Get()));
    if (!craft)
        return;
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).SpeedupDurable(craft->passport);
    auto& events = dynamic_cast<Services::Analytics::GameEvents&>(*_gameEvents);
    // The event is null when nobody listens, and then the analytics objects are not built at all.
    // The order above and the notification below do not depend on it.
    if (events.OnSpeedUp) {
        ferrox::Ref<AnalyticSourceInfo> source = AnalyticSourceInfo::New();
        source->source = Code(ItemSource::AGENT);
        source->sourceType = Code(ItemSourceType::STORE);
        source->itemCurrency = ItemCurrency::HC;
        // Reports the price kept at the tap: if 12 was asked for, 12 is reported, even if the
        // rules would quote another price by now.
        source->currencyAmount = _speedupPrice;
        ferrox::Ref<AnalyticItemInfo> item = AnalyticItemInfo::New(source);
        item->itemName = Suffixed(craft->GetEntityId(), "_speedup");
        item->itemCategory = Code(ItemCategory::AGENT);
        item->quantity = 1;
        events.OnSpeedUp->Invoke(item);
    }
    _showCraftFinished->Invoke();
}

// Only runs the action given to New. The view model does not destroy itself here, so its
// subscription stays until OnDestroyed.
void AssemblyDetailsViewModel::Close() {
    _close->Invoke();
}

// The two abstract bases and the row factory are registered ahead of the classes that derive from
// them or hold them. A new view model class in this namespace needs its own line here.
void RegisterAssemblyDetailsViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IRequiredComponentViewModel>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<IAssemblyDetailsViewModel>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<RequiredComponentFactory>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<RequiredComponentViewModel>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<AssemblyDetailsViewModel>(image, kAssemblyDetailsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails
