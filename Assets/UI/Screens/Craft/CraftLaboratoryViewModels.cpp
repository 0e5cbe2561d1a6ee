/*
 * Builds the laboratory's state from the play rules and hands it to the views as cached values.
 * Each New checks its arguments, stores them and then subscribes HandleChanged to the change
 * events; the matching OnDestroyed takes the same handlers off again. A getter wraps a Read method
 * in a cached value, and HandleChanged signals that the values may be stale. The laboratory's
 * folder decides which list is filled: ReadAssemblies or ReadComponents sorts the items of the
 * rules, and the collections turn those items into cards through the injected factories and
 * destroy the cards they drop.
 */
#include "UI/Screens/Craft/CraftLaboratoryViewModels.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Craft/RecipeFacts.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Craft {

namespace M = Tarnwick::Game::Model;
using M::Enums::CoreStat;
using M::Rules::PlayRules;
using Services::IPlayerPrefsWrapper;
using ItemList = System::Collections::Generic::List<ItemRefRef>;

namespace {

// Callers count on New having checked that the object is a PlayRules; `_info` keeps the plain
// Object type, so each use goes through this cast.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    return Recipe::RulesOf(info);
}

// A null name becomes an empty string, so the comparison of names needs no null check.
std::string Utf8(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

// One number for the strength of an item: offense 120 and defense 80 give 200. Both sort orders
// use it, so a change here reorders the recipe folders and the component folder alike.
std::int32_t StatsSum(PlayRules& rules, M::Reference::Items::ItemRef* item) {
    return Recipe::Stat(rules, item, CoreStat::Offense) +
           Recipe::Stat(rules, item, CoreStat::Defense);
}

// Compares the objects and not their ids or contents: two separate objects describing the same
// recipe count as different items, and a collection would give each its own card.
bool SameItem(ItemRefRef a, ItemRefRef b) {
    return a.Get() == b.Get();
}

// Remover of both collections. Destroying the card matters, not just dropping it: a card
// subscribes to the play rules in New and leaves them in its OnDestroyed.
template <class VM> void DestroyViewModel(VM vm) {
    if (vm)
        vm->Destroy();
}

// Names in the root locale's collation (ordinal when the collation does not open).
class NameOrder {
public:
    // The initializer reads and writes `_status`, which therefore has to be initialized before the
    // collator is opened.
    NameOrder() : _collator(ucol_open("", &_status), &ucol_close) {
        // U_FAILURE is true for errors only. A warning, such as a fallback to default locale data,
        // leaves the collator in use.
        if (U_FAILURE(_status))
            _collator.reset();
    }
    // Strict "comes before", as std::stable_sort requires: names that collate as equal give false
    // in both directions.
    bool Less(const std::string& x, const std::string& y) const {
        // The fallback compares bytes, so "Zinc" comes before "alloy" there, while a collator puts
        // "alloy" first.
        if (!_collator)
            return x < y;
        // ICU functions return at once when the code passed in already holds a failure, so each
        // comparison starts with a fresh one instead of sharing `_status`.
        UErrorCode error = U_ZERO_ERROR;
        // Lengths are passed explicitly, so the strings are compared in place without relying on a
        // terminator.
        return ucol_strcollUTF8(_collator.get(), x.data(), static_cast<std::int32_t>(x.size()),
                                y.data(), static_cast<std::int32_t>(y.size()), &error) == UCOL_LESS;
    }

private:
    // Must stay declared above `_collator`: members are initialized in declaration order, and
    // opening the collator writes its result here.
    UErrorCode _status = U_ZERO_ERROR;
    // Owns the ICU handle and closes it through ucol_close. A null pointer is never passed to the
    // deleter, so the fallback case closes nothing.
    std::unique_ptr<UCollator, void (*)(UCollator*)> _collator;
};

// An item with its sort keys, read once before sorting. The comparisons then work on plain values
// and don't ask the rules again for every pair.
struct Entry {
    ItemRefRef item;
    std::int32_t level;
    std::int32_t rarity;
    std::int32_t sum;
    std::string name;
};

// Null items are dropped here, so the result can be shorter than the input and the sorts and
// ListOf can rely on every entry having an item.
std::vector<Entry> Entries(PlayRules& rules, const std::vector<ItemRefRef>& items) {
    std::vector<Entry> entries;
    entries.reserve(items.size());
    // The braces fill Entry by position: item, level, rarity, sum, name. Level, rarity and sum are
    // all 32-bit integers, so swapping two of them would still compile and only spoil the order.
    for (const ItemRefRef& item : items)
        if (item)
            entries.push_back({item, item->craftLevelReq,
                               static_cast<std::int32_t>(PlayRules::GetItemRarity(item.Get())),
                               StatsSum(rules, item.Get()), Utf8(item->get_name())});
    return entries;
}

// By stats sum (the strongest first), then by name.
void SortByStrength(std::vector<Entry>& entries) {
    // One collator serves the whole sort; opening one for each comparison would be costly.
    const NameOrder names;
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        // A sum of 300 comes before 250; only two entries of 300 go on to the names.
        if (a.sum != b.sum)
            return a.sum > b.sum;
        // Entries equal in sum and name keep the order in which the rules returned them, because
        // the sort is stable. The cards therefore don't swap places between two reads of the same
        // state.
        return names.Less(a.name, b.name);
    });
}

// Drops the sort keys and keeps the order. A new list is made on each call, so no earlier result
// is changed.
ferrox::Ref<ItemList> ListOf(const std::vector<Entry>& entries) {
    ferrox::Ref<ItemList> list = ItemList::New();
    for (const Entry& e : entries)
        list->Add(e.item);
    return list;
}

} // namespace

// With 30 of 120 seconds left the share is 0.25 and the result 0.75. With 150 of 120 left the
// share is cut to 1 and the result is 0; a negative remainder gives a full 1.
float CraftingProgress(std::int32_t remainingSeconds, std::int32_t durationSeconds) {
    // Has to come before the division: a duration of zero would divide by zero, and a negative one
    // would turn the share around.
    if (durationSeconds <= 0)
        return 1.0f;
    // Both numbers become floats first; as integers, 30 / 120 would be 0 and the bar would show
    // full from the start.
    const float share = static_cast<float>(remainingSeconds) / static_cast<float>(durationSeconds);
    return 1.0f - std::clamp(share, 0.0f, 1.0f);
}

// The flag carries the abstractness of the C++ class, with its pure virtual methods, into the
// runtime's class description. The two interfaces below do the same.
FERROX_DESCRIBE(ICraftAssemblyViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(ICraftComponentViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(ICraftLaboratoryViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
VORN_DESCRIBE_SHELL_DELEGATE(AssemblyFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ComponentFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ShowAssemblyDetailsDelegate)

// ---- recipe

FERROX_DESCRIBE(CraftAssemblyViewModel) {
    // The field list comes from the same macro that declares the members in the header, so a field
    // added there is both declared and recorded.
    VORN_CRAFTASSEMBLYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
}

using AssemblyRef = ferrox::Ref<CraftAssemblyViewModel>;

// Creates nothing until every argument has passed, so a failed call leaves no half-filled card and
// no subscription behind.
AssemblyRef CraftAssemblyViewModel::New(ferrox::Ref<System::Object> playInfo, ItemRefRef assembly,
                                        ferrox::Ref<ShowAssemblyDetailsDelegate> details,
                                        ferrox::Ref<System::Action<>> onStarted) {
    // The cast gives null both for a null reference and for an object of another type, so either
    // one is reported as a missing argument.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!assembly)
        ferrox::corlib::ThrowArgumentNull("assembly");
    if (!details)
        ferrox::corlib::ThrowArgumentNull("details");
    if (!onStarted)
        ferrox::corlib::ThrowArgumentNull("onStarted");
    AssemblyRef vm = ferrox::New<CraftAssemblyViewModel>();
    vm->_info = std::move(playInfo);
    vm->_assembly = std::move(assembly);
    vm->_showDetails = std::move(details);
    vm->_onCraftingStarted = std::move(onStarted);
    // Subscribes last, when all fields are set: from here on a state change can reach
    // HandleChanged and lead to reads of the rules and the recipe.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&CraftAssemblyViewModel::HandleChanged>(vm));
    return vm;
}

// Reverses the subscription made in New, then lets the base finish. An event added in New needs
// its removal here.
void CraftAssemblyViewModel::OnDestroyed() {
    // Holds a reference for the length of the call, so the object can't go away while its handler
    // is being removed.
    AssemblyRef keep(this);
    // Tests the cast instead of calling Rules, so an instance whose `_info` was never set just
    // skips the removal. The delegate is built anew from the same method and target as in New, and
    // those two are what identify the handler to remove.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&CraftAssemblyViewModel::HandleChanged>(keep));
    ICraftAssemblyViewModel::OnDestroyed();
}

// Each use defines one getter that pairs an interface value with its Read method. The Read method
// holds the logic and the getter only the wiring, so a new value needs both.
#define VORN_CRAFTASSEMBLY_CACHED(Type_, Getter_, Reader_)                                         \
    Readable<Type_> CraftAssemblyViewModel::Getter_() {                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&CraftAssemblyViewModel::Reader_>(AssemblyRef(this)));     \
    }
// Without a timer a countdown cannot follow time: it is read again when the state changes.
#define VORN_CRAFTASSEMBLY_VOLATILE(Type_, Getter_, Reader_)                                       \
    Readable<Type_> CraftAssemblyViewModel::Getter_() {                                            \
        if (!timer())                                                                              \
            return Cache<Type_>(                                                                   \
                System::Func<Type_>::Create<&CraftAssemblyViewModel::Reader_>(AssemblyRef(this))); \
        return CacheVolatile<Type_>(                                                               \
            System::Func<bool>::Create<&CraftAssemblyViewModel::ReadCachedDelivering>(             \
                AssemblyRef(this)),                                                                \
            System::Func<Type_>::Create<&CraftAssemblyViewModel::Reader_>(AssemblyRef(this)));     \
    }
// Only deliveryProgress and remainingTime take the volatile form, since they move with the clock.
// The other values, isDelivering included, change only with a signal from the rules.
VORN_CRAFTASSEMBLY_CACHED(ferrox::StringRef, name, ReadName)
VORN_CRAFTASSEMBLY_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_CRAFTASSEMBLY_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_CRAFTASSEMBLY_CACHED(Rarity, rarity, ReadRarity)
VORN_CRAFTASSEMBLY_CACHED(std::int32_t, attackStat, ReadAttack)
VORN_CRAFTASSEMBLY_CACHED(std::int32_t, defenceStat, ReadDefence)
VORN_CRAFTASSEMBLY_CACHED(std::int32_t, ownedCount, ReadOwned)
VORN_CRAFTASSEMBLY_CACHED(bool, isLocked, ReadLocked)
VORN_CRAFTASSEMBLY_CACHED(bool, isReadyForCrafting, ReadReady)
VORN_CRAFTASSEMBLY_CACHED(ferrox::StringRef, lockReason, ReadLockReason)
VORN_CRAFTASSEMBLY_CACHED(bool, isDelivering, ReadDelivering)
VORN_CRAFTASSEMBLY_VOLATILE(float, deliveryProgress, ReadProgress)
VORN_CRAFTASSEMBLY_VOLATILE(std::int64_t, remainingTime, ReadRemaining)
VORN_CRAFTASSEMBLY_CACHED(std::int32_t, afterDeliveryAmount, ReadAfterDelivery)
#undef VORN_CRAFTASSEMBLY_CACHED
#undef VORN_CRAFTASSEMBLY_VOLATILE

ferrox::StringRef CraftAssemblyViewModel::ReadName() {
    return _assembly->get_name();
}
ferrox::StringRef CraftAssemblyViewModel::ReadDescription() {
    return ferrox::NewString("");
}
ferrox::StringRef CraftAssemblyViewModel::ReadIcon() {
    return _assembly->icon;
}
Rarity CraftAssemblyViewModel::ReadRarity() {
    return PlayRules::GetItemRarity(_assembly.Get());
}
std::int32_t CraftAssemblyViewModel::ReadAttack() {
    return Recipe::Stat(Rules(_info), _assembly.Get(), CoreStat::Offense);
}
std::int32_t CraftAssemblyViewModel::ReadDefence() {
    return Recipe::Stat(Rules(_info), _assembly.Get(), CoreStat::Defense);
}
std::int32_t CraftAssemblyViewModel::ReadOwned() {
    return Rules(_info).GetItemCount(_assembly.Get());
}
bool CraftAssemblyViewModel::ReadLocked() {
    return Rules(_info).IsItemLockedForCrafting(_assembly.Get());
}
// Looks at the components alone. A locked recipe, or one already being crafted, can be ready too,
// so whoever needs all three conditions has to combine them with isLocked and isDelivering.
bool CraftAssemblyViewModel::ReadReady() {
    return Rules(_info).HasAllCompoments(_assembly.Get());
}
// Worked out from the recipe alone, without the player's state or a look at isLocked; a reader
// shows it only together with that flag.
ferrox::StringRef CraftAssemblyViewModel::ReadLockReason() {
    return Recipe::LockReason(_assembly.Get());
}
bool CraftAssemblyViewModel::ReadDelivering() {
    return Rules(_info).IsItemCrafting(_assembly.Get());
}
// Condition for the two volatile values. It goes through the isDelivering value rather than asking
// the rules directly, so the countdown and the flag shown beside it agree.
bool CraftAssemblyViewModel::ReadCachedDelivering() {
    return isDelivering()->get_value();
}
float CraftAssemblyViewModel::ReadProgress() {
    return Recipe::Progress(Rules(_info), _assembly.Get());
}
std::int64_t CraftAssemblyViewModel::ReadRemaining() {
    return Recipe::RemainingSeconds(Rules(_info), _assembly.Get());
}
// The count that will be owned once one more copy arrives: 3 owned gives 4. It is computed whether
// or not a crafting is running.
std::int32_t CraftAssemblyViewModel::ReadAfterDelivery() {
    return Rules(_info).GetItemCount(_assembly.Get()) + 1;
}

// Passes only the started action. The recipe isn't an argument, so the delegate given to New must
// already be tied to the right one.
void CraftAssemblyViewModel::Open() {
    _showDetails->Invoke(_onCraftingStarted);
}

// ---- component

FERROX_DESCRIBE(CraftComponentViewModel) {
    VORN_CRAFTCOMPONENTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}

using ComponentRef = ferrox::Ref<CraftComponentViewModel>;

// Follows the recipe card's New: checks first, then the fields, then the subscription. The order
// object must implement IPlayOrders even though the card places no orders.
ComponentRef CraftComponentViewModel::New(ferrox::Ref<System::Object> playInfo,
                                          ferrox::Ref<System::Object> orders, ItemRefRef item) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!item)
        ferrox::corlib::ThrowArgumentNull("item");
    ComponentRef vm = ferrox::New<CraftComponentViewModel>();
    vm->_info = std::move(playInfo);
    vm->_orders = std::move(orders);
    vm->_item = std::move(item);
    // The owned count is the part of this card that moves with the player's state; without the
    // subscription it would stay at its first value.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&CraftComponentViewModel::HandleChanged>(vm));
    return vm;
}

// The same teardown as the recipe card's: keep a reference, remove the handler if the rules are
// set, then call the base.
void CraftComponentViewModel::OnDestroyed() {
    ComponentRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&CraftComponentViewModel::HandleChanged>(keep));
    ICraftComponentViewModel::OnDestroyed();
}

// The cached form is enough for every value here, as a component has no countdown.
#define VORN_CRAFTCOMPONENT_CACHED(Type_, Getter_, Reader_)                                        \
    Readable<Type_> CraftComponentViewModel::Getter_() {                                           \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&CraftComponentViewModel::Reader_>(ComponentRef(this)));   \
    }
VORN_CRAFTCOMPONENT_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_CRAFTCOMPONENT_CACHED(ferrox::StringRef, name, ReadName)
VORN_CRAFTCOMPONENT_CACHED(Rarity, rarity, ReadRarity)
VORN_CRAFTCOMPONENT_CACHED(bool, isOwned, ReadOwned)
VORN_CRAFTCOMPONENT_CACHED(std::int32_t, ownedCount, ReadCount)
VORN_CRAFTCOMPONENT_CACHED(bool, canClick, Never)
#undef VORN_CRAFTCOMPONENT_CACHED

ferrox::StringRef CraftComponentViewModel::ReadIcon() {
    return _item->icon;
}
ferrox::StringRef CraftComponentViewModel::ReadName() {
    return _item->get_name();
}
Rarity CraftComponentViewModel::ReadRarity() {
    return PlayRules::GetItemRarity(_item.Get());
}
// Derived from the same count as ownedCount, so the two agree: 0 gives false, 3 gives true.
bool CraftComponentViewModel::ReadOwned() {
    return Rules(_info).GetItemCount(_item.Get()) > 0;
}
std::int32_t CraftComponentViewModel::ReadCount() {
    return Rules(_info).GetItemCount(_item.Get());
}

// ---- laboratory

FERROX_DESCRIBE(CraftLaboratoryViewModel) {
    VORN_CRAFTLABORATORYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowHelp);
}

using LaboratoryRef = ferrox::Ref<CraftLaboratoryViewModel>;

// The screen's model listens to three sources, the folder, the play rules and the preferences, and
// all of them end in the same HandleChanged.
LaboratoryRef CraftLaboratoryViewModel::New(ferrox::Ref<System::Object> playInfo,
                                            ferrox::Ref<System::Object> playerPrefs,
                                            ferrox::Ref<AssemblyFactory> assemblyFactory,
                                            ferrox::Ref<ComponentFactory> componentFactory,
                                            ferrox::Ref<System::Action<>> showHelp) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    // Taken before `playerPrefs` is moved into the field below. The raw pointer stays usable
    // afterwards because the field then holds the same object.
    auto* prefs = dynamic_cast<IPlayerPrefsWrapper*>(playerPrefs.Get());
    if (!prefs)
        ferrox::corlib::ThrowArgumentNull("playerPrefs");
    if (!assemblyFactory)
        ferrox::corlib::ThrowArgumentNull("assemblyFactory");
    if (!componentFactory)
        ferrox::corlib::ThrowArgumentNull("componentFactory");
    if (!showHelp)
        ferrox::corlib::ThrowArgumentNull("showHelp");
    LaboratoryRef vm = ferrox::New<CraftLaboratoryViewModel>();
    vm->_info = std::move(playInfo);
    vm->_playerPrefs = std::move(playerPrefs);
    vm->_assemblyFactory = std::move(assemblyFactory);
    vm->_componentFactory = std::move(componentFactory);
    vm->_showHelp = std::move(showHelp);
    // Each visit starts in the folder of every recipe.
    vm->_folder = FolderHolder::New();
    vm->_folder->set_value(CraftLaboratoryFolder::AllRecipies);
    // A single delegate serves all three events; each of them can change a list or a counter.
    auto changed = System::Action<>::Create<&CraftLaboratoryViewModel::HandleChanged>(vm);
    // Added after the first folder is set, so that assignment raises no change signal on a model
    // still being built.
    vm->_folder->add_onValueChanged(changed);
    Rules(vm->_info).add_OnSomeStateChanged(changed);
    // The unlocked counter reads the preferences, so a written preference must trigger a new count
    // even when the player's state stays the same.
    prefs->add_OnChanged(changed);
    return vm;
}

// Removes the handler from all three sources that New added it to. Each is tested first, so an
// instance that New never filled can be destroyed too.
void CraftLaboratoryViewModel::OnDestroyed() {
    LaboratoryRef keep(this);
    auto changed = System::Action<>::Create<&CraftLaboratoryViewModel::HandleChanged>(keep);
    if (auto* prefs = dynamic_cast<IPlayerPrefsWrapper*>(_playerPrefs.Get()))
        prefs->remove_OnChanged(changed);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(changed);
    if (_folder)
        _folder->remove_onValueChanged(changed);
    ICraftLaboratoryViewModel::OnDestroyed();
}

Readable<std::int32_t> CraftLaboratoryViewModel::availableRecepies() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&CraftLaboratoryViewModel::ReadAvailable>(
            LaboratoryRef(this)));
}

Readable<std::int32_t> CraftLaboratoryViewModel::unlockedRecepies() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&CraftLaboratoryViewModel::ReadUnlocked>(
            LaboratoryRef(this)));
}

// Doesn't look at the folder, so the counter is the same in all three. With five items returned
// and two of them in crafting, the result is 3.
std::int32_t CraftLaboratoryViewModel::ReadAvailable() {
    PlayRules& rules = Rules(_info);
    std::int32_t count = 0;
    for (const ItemRefRef& item : rules.GetAllCraftableItems(true))
        if (item && !rules.IsItemCrafting(item.Get()))
            ++count;
    return count;
}

// Counts recipes whose id still has 0 in the preferences and which aren't locked. Of four recipes,
// one with a stored 1 and one locked leave 2; storing a non-zero value under an id takes that
// recipe out of the count.
std::int32_t CraftLaboratoryViewModel::ReadUnlocked() {
    PlayRules& rules = Rules(_info);
    // A reference cast throws on a wrong type instead of giving null; New has already checked the
    // type, so it holds for a model made there.
    auto& prefs = dynamic_cast<IPlayerPrefsWrapper&>(*_playerPrefs);
    std::int32_t count = 0;
    for (const ItemRefRef& item : rules.GetAllCraftableItems(false))
        if (item && prefs.GetInt(item->id) == 0 && !rules.IsItemLockedForCrafting(item.Get()))
            ++count;
    return count;
}

// Asks the rules anew on each read and returns a fresh sorted list. In the component folder the
// list is empty, which clears the recipe cards.
ferrox::Ref<ItemList> CraftLaboratoryViewModel::ReadAssemblies() {
    PlayRules& rules = Rules(_info);
    switch (_folder->get_value()) {
    case CraftLaboratoryFolder::AllRecipies: {
        std::vector<Entry> entries = Entries(rules, rules.GetAllCraftableItems(false));
        const NameOrder names;
        // Lowest level first, then highest rarity, then greatest strength, then name. A level 2
        // recipe of strength 50 comes before a level 5 one of strength 900; at the same level,
        // rarity 4 comes before rarity 2 whatever their strengths.
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            if (a.level != b.level)
                return a.level < b.level;
            if (a.rarity != b.rarity)
                return a.rarity > b.rarity;
            if (a.sum != b.sum)
                return a.sum > b.sum;
            return names.Less(a.name, b.name);
        });
        return ListOf(entries);
    }
    case CraftLaboratoryFolder::AvailableRecipies: {
        // Recipes being crafted stay listed here; only the counter leaves them out.
        std::vector<Entry> entries = Entries(rules, rules.GetAllCraftableItems(true));
        SortByStrength(entries);
        return ListOf(entries);
    }
    case CraftLaboratoryFolder::AllComponents:
        return ItemList::New();
    }
    // Reached only by a folder value outside the three cases. The folder can be written from
    // outside, and a new enumerator without a case here would end in this exception.
    ferrox::Throw<System::NotImplementedException>("Unknown craft laboratory folder");
}

// Counterpart of ReadAssemblies: at most one of the two lists has entries at any time.
ferrox::Ref<ItemList> CraftLaboratoryViewModel::ReadComponents() {
    // Leaves before the rules are asked, so the recipe folders don't pay for sorting components
    // they don't show.
    if (_folder->get_value() != CraftLaboratoryFolder::AllComponents)
        return ItemList::New();
    PlayRules& rules = Rules(_info);
    std::vector<Entry> entries = Entries(rules, rules.GetAllCraftComponents());
    SortByStrength(entries);
    return ListOf(entries);
}

ferrox::Ref<ICraftAssemblyViewModel> CraftLaboratoryViewModel::MakeAssembly(ItemRefRef assembly) {
    // The laboratory hands every card a crafting-started action that does nothing.
    return _assemblyFactory->Invoke(std::move(assembly), System::Action<>::Static([] {}));
}

ferrox::Ref<ICraftComponentViewModel>
CraftLaboratoryViewModel::MakeComponent(ItemRefRef component) {
    return _componentFactory->Invoke(std::move(component));
}

// The query lists the items, the comparer matches them, the factory makes a card for an item and
// the remover destroys one. Only items pass through sorting; the cards are made afterwards.
ferrox::Ref<AssemblyCollection> CraftLaboratoryViewModel::assemblies() {
    return CacheCollection<ItemRefRef, ferrox::Ref<ICraftAssemblyViewModel>>(
        AssemblyCollection::Query::Create<&CraftLaboratoryViewModel::ReadAssemblies>(
            LaboratoryRef(this)),
        AssemblyCollection::Comparer::Static(&SameItem),
        AssemblyCollection::Factory::Create<&CraftLaboratoryViewModel::MakeAssembly>(
            LaboratoryRef(this)),
        AssemblyCollection::Remover::Static(
            &DestroyViewModel<ferrox::Ref<ICraftAssemblyViewModel>>));
}

// Built like assemblies, but its factory takes the component alone, as there is no crafting to
// report.
ferrox::Ref<ComponentCollection> CraftLaboratoryViewModel::components() {
    return CacheCollection<ItemRefRef, ferrox::Ref<ICraftComponentViewModel>>(
        ComponentCollection::Query::Create<&CraftLaboratoryViewModel::ReadComponents>(
            LaboratoryRef(this)),
        ComponentCollection::Comparer::Static(&SameItem),
        ComponentCollection::Factory::Create<&CraftLaboratoryViewModel::MakeComponent>(
            LaboratoryRef(this)),
        ComponentCollection::Remover::Static(
            &DestroyViewModel<ferrox::Ref<ICraftComponentViewModel>>));
}

void CraftLaboratoryViewModel::ShowHelp() {
    _showHelp->Invoke();
}

// Registers the enum first, then the abstract bases and the delegates, and last the concrete
// classes that build on them. A class added to this screen's models needs its line here.
void RegisterCraftLaboratoryViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<CraftLaboratoryFolder>(image, kCraftNamespace);
    ferrox::RegisterClass<ICraftAssemblyViewModel>(image, kCraftNamespace);
    ferrox::RegisterClass<ICraftComponentViewModel>(image, kCraftNamespace);
    ferrox::RegisterClass<ICraftLaboratoryViewModel>(image, kCraftNamespace);
    ferrox::RegisterClass<AssemblyFactory>(image, kCraftNamespace);
    ferrox::RegisterClass<ComponentFactory>(image, kCraftNamespace);
    ferrox::RegisterClass<ShowAssemblyDetailsDelegate>(image, kCraftNamespace);
    ferrox::RegisterClass<CraftAssemblyViewModel>(image, kCraftNamespace);
    ferrox::RegisterClass<CraftComponentViewModel>(image, kCraftNamespace);
    ferrox::RegisterClass<CraftLaboratoryViewModel>(image, kCraftNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft
