/*
 * Turns the play state's gear into what the shop shows, on three levels: the screen with its tabs
 * and badges, one category per gear type, and one item per gear. Getters wrap private Read methods
 * in cached readables, and the rules' state-change event is what the view models listen to for
 * updates. The screen makes categories through a factory and a category makes its items the same
 * way, while toggles travel back up from category to screen. The New methods attach handlers that
 * OnDestroyed removes, so a view model that is no longer needed must be destroyed.
 */
#include "UI/Screens/Gear/GearShopViewModels.h"

#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Localization/Strings.h"
#include "UI/Screens/Gear/Details/GearDetailsViewModel.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Gear {

namespace M = Tarnwick::Game::Model;
using M::Reference::Gear::GearRef;
using M::Rules::PlayRules;
using M::State::Activities::Delivery;
using Services::IPlayerPrefsWrapper;
using GearList = System::Collections::Generic::List<GearRefRef>;
using CategoryList = System::Collections::Generic::List<ferrox::Ref<GearShopCategory>>;

namespace {

// The view models hold the play info as a plain object and cast it on use. Their New methods make
// the same test first, so after a successful New this cast is expected to hold.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// These are the two types that show a price and can appear locked; see ReadPriceVisible and
// ReadLocked.
bool Sold(GearType type) {
    return type == GearType::Regular || type == GearType::Special;
}

// A null string becomes empty, so gear without a name sorts ahead of named gear when its other
// keys are equal.
std::string Utf8(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

// "0000" of the level lock; no lock sorts after every lock.
std::string LevelKey(std::int32_t lock) {
    char text[16];
    // Padding makes text order follow number order: 5 gives "0005", which sorts before 12 as
    // "0012". A lock of 0 becomes "2147483647", whose leading 2 places it after keys such as
    // "0120".
    std::snprintf(text, sizeof text, "%04d", lock == 0 ? 2147483647 : lock);
    return text;
}

// Serves as the remover of a category's item collection; a null entry is passed over.
template <class VM> void DestroyViewModel(VM vm) {
    if (vm)
        vm->Destroy();
}

} // namespace

// Folds the model's gear classes into the shop's four tabs. A new class must be mapped here before
// such gear reaches ReadItems or CountBadges, because both let the exception through.
UIGearClass GearClassToUI(GearClass gearClass) {
    switch (gearClass) {
    case GearClass::Gadgets:
        return UIGearClass::Gadgets;
    case GearClass::Vehicles:
        return UIGearClass::Vehicles;
    case GearClass::Clothes:
        return UIGearClass::Clothes;
    default:
        // Weapons are spread over several gear classes, so the rules decide which ones belong to
        // the tab. A class that is not a weapon either leaves the switch and throws.
        if (PlayRules::IsGearWeapon(gearClass))
            return UIGearClass::Weapons;
    }
    ferrox::Throw<System::NotImplementedException>(
        "GearClass " + std::to_string(static_cast<std::int32_t>(gearClass)));
}

// The switch has no default, which lets a compiler warn when a type is added without a name. A
// value outside the enum falls through to the exception.
ferrox::StringRef CategoryNameOf(GearType type) {
    switch (type) {
    case GearType::Regular:
        return Localization::Strings::GetString("IDS_GEARTYPE_REGULAR");
    case GearType::Special:
        return Localization::Strings::GetString("IDS_GEARTYPE_SPECIAL");
    case GearType::Secret:
        return Localization::Strings::GetString("IDS_GEARTYPE_SECRET");
    case GearType::QItems:
        return Localization::Strings::GetString("IDS_GEARTYPE_VESKITEMS");
    case GearType::Reputation:
        return Localization::Strings::GetString("IDS_GEARTYPE_REPUTATION");
    case GearType::Gift:
        return Localization::Strings::GetString("IDS_GEARTYPE_GIFT");
    }
    ferrox::Throw<System::NotImplementedException>("Unknown gear type");
}

FERROX_DESCRIBE(IGearShopItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IGearShopCategoryViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IGearShopScreenViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(GearShopCategory){VORN_GEARSHOPCATEGORY_FIELDS(FERROX_RECORD_FIELD)}

// ---- item

FERROX_DESCRIBE(GearShopItemViewModel) {
    VORN_GEARSHOPITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}

using ItemRef = ferrox::Ref<GearShopItemViewModel>;

// The arguments are checked before anything is created, so a rejected call leaves no handler
// behind.
ItemRef GearShopItemViewModel::New(GearRefRef gear, ferrox::Ref<System::Object> playInfo,
                                   ferrox::Ref<System::Action<>> showDetails) {
    if (!gear)
        ferrox::corlib::ThrowArgumentNull("gear");
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!showDetails)
        ferrox::corlib::ThrowArgumentNull("showDetails");
    ItemRef vm = ferrox::New<GearShopItemViewModel>();
    vm->_gearRef = std::move(gear);
    vm->_info = std::move(playInfo);
    vm->_showDetails = std::move(showDetails);
    // Attached last, when the fields are set, so a state change cannot find the view model half
    // filled.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&GearShopItemViewModel::HandleChanged>(vm));
    return vm;
}

void GearShopItemViewModel::OnDestroyed() {
    // Holds a reference to this object during the teardown and is also the target of the action
    // below. That action is new, but removal goes by method and target, so it matches the one
    // attached in New.
    ItemRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&GearShopItemViewModel::HandleChanged>(keep));
    IGearShopItemViewModel::OnDestroyed();
}

// Each use expands to a getter that wraps one Read method in a function bound to this view model.
// A new value needs its Read method and one line in the list below.
#define VORN_GEARITEM_CACHED(Type_, Getter_, Reader_)                                              \
    Readable<Type_> GearShopItemViewModel::Getter_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&GearShopItemViewModel::Reader_>(ItemRef(this)));          \
    }
// Without a timer a countdown cannot follow time: it is read again when the state changes.
#define VORN_GEARITEM_VOLATILE(Type_, Getter_, Reader_)                                            \
    Readable<Type_> GearShopItemViewModel::Getter_() {                                             \
        if (!timer())                                                                              \
            return Cache<Type_>(                                                                   \
                System::Func<Type_>::Create<&GearShopItemViewModel::Reader_>(ItemRef(this)));      \
        return CacheVolatile<Type_>(                                                               \
            System::Func<bool>::Create<&GearShopItemViewModel::ReadCachedDelivering>(              \
                ItemRef(this)),                                                                    \
            System::Func<Type_>::Create<&GearShopItemViewModel::Reader_>(ItemRef(this)));          \
    }
// Progress and remaining time take the volatile form because they move with the clock while the
// state stays the same. The other values depend on the gear or the state alone.
VORN_GEARITEM_CACHED(ferrox::StringRef, name, ReadName)
VORN_GEARITEM_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_GEARITEM_CACHED(Rarity, rarity, ReadRarity)
VORN_GEARITEM_CACHED(std::int32_t, attackStat, ReadAttack)
VORN_GEARITEM_CACHED(std::int32_t, defenceStat, ReadDefence)
VORN_GEARITEM_CACHED(std::int32_t, price, ReadPrice)
VORN_GEARITEM_CACHED(std::int32_t, ownedCount, ReadOwned)
VORN_GEARITEM_CACHED(bool, isLocked, ReadLocked)
VORN_GEARITEM_CACHED(ferrox::StringRef, lockReasonString, ReadLockReason)
VORN_GEARITEM_CACHED(bool, isPriceVisible, ReadPriceVisible)
VORN_GEARITEM_CACHED(bool, isDelivering, ReadDelivering)
VORN_GEARITEM_VOLATILE(float, deliveryProgress, ReadProgress)
VORN_GEARITEM_VOLATILE(System::TimeSpan, remainingTime, ReadRemaining)
VORN_GEARITEM_CACHED(std::int32_t, afterDeliveryAmount, ReadAfterDelivery)
#undef VORN_GEARITEM_CACHED
#undef VORN_GEARITEM_VOLATILE

ferrox::StringRef GearShopItemViewModel::ReadName() {
    return _gearRef->get_name();
}
ferrox::StringRef GearShopItemViewModel::ReadIcon() {
    return _gearRef->icon;
}
Rarity GearShopItemViewModel::ReadRarity() {
    return _gearRef->rarity;
}
std::int32_t GearShopItemViewModel::ReadAttack() {
    return _gearRef->statBoostAttack;
}
std::int32_t GearShopItemViewModel::ReadDefence() {
    return _gearRef->statBoostDefence;
}
std::int32_t GearShopItemViewModel::ReadPrice() {
    // Asked of the rules, not read from the gear record as the stats are, so the cost shown is the
    // one the rules work out for this player state.
    return Rules(_info).GetEffectiveGearCost(_gearRef.Get());
}
std::int32_t GearShopItemViewModel::ReadOwned() {
    return Rules(_info).GetSpecificGearCount(_gearRef.Get());
}
bool GearShopItemViewModel::ReadLocked() {
    // Gear the shop does not sell is never shown as locked.
    if (!Sold(_gearRef->gearType))
        return false;
    // The conditions are tested in turn, and the first one unmet locks the gear. A value equal to
    // the lock is enough: with a level lock of 10, level 9 is locked and level 10 goes on to the
    // rank test.
    PlayRules& rules = Rules(_info);
    if (rules.GetPlayerLevel() < _gearRef->playerLevelLock)
        return true;
    if (rules.GetMMRCached() < _gearRef->mmrLock)
        return true;
    // With level and rank met, gear that requires no mission is open.
    if (!_gearRef->reqPveMission)
        return false;
    // A mission never started has no state: not completed.
    auto mission = rules.GetPveMissionState(_gearRef->reqPveMission.Get());
    return !(mission && mission->completedTimes != 0);
}
ferrox::StringRef GearShopItemViewModel::ReadLockReason() {
    // The level is tested before the rank, so with a level lock of 10 and a rank lock of 500 both
    // unmet, the text is "Unlocked at level 10".
    PlayRules& rules = Rules(_info);
    if (rules.GetPlayerLevel() < _gearRef->playerLevelLock)
        return ferrox::NewString(
            ("Unlocked at level " + std::to_string(_gearRef->playerLevelLock)).c_str());
    // The exact opposite of the rank test in ReadLocked, so a rank equal to the lock gives an
    // empty reason.
    if (rules.GetMMRCached() >= _gearRef->mmrLock)
        return ferrox::NewString("");
    return ferrox::NewString(("Unlocked at PvP rank " + std::to_string(_gearRef->mmrLock)).c_str());
}
bool GearShopItemViewModel::ReadPriceVisible() {
    return Sold(_gearRef->gearType);
}
bool GearShopItemViewModel::ReadDelivering() {
    // The rules return a null reference when this gear has no delivery under way, so its presence
    // is the answer.
    return static_cast<bool>(Rules(_info).GetGearDelivery(_gearRef.Get()));
}
bool GearShopItemViewModel::ReadCachedDelivering() {
    // Goes through the cached isDelivering instead of the rules, so the condition of the two
    // volatile getters reuses a value already held.
    return isDelivering()->get_value();
}
float GearShopItemViewModel::ReadProgress() {
    PlayRules& rules = Rules(_info);
    ferrox::Ref<Delivery> d = rules.GetGearDelivery(_gearRef.Get());
    if (!d)
        return 0.0f;
    // The remaining seconds come first and the full duration second. The fraction is worked out by
    // a helper of the gear details, so both places follow one formula.
    return Details::DeliveryProgress(rules.GetActivityRemainingSeconds(d.Get()),
                                     PlayRules::GetActivityDurationSeconds(d.Get()));
}
System::TimeSpan GearShopItemViewModel::ReadRemaining() {
    PlayRules& rules = Rules(_info);
    ferrox::Ref<Delivery> d = rules.GetGearDelivery(_gearRef.Get());
    if (!d)
        return System::TimeSpan::Zero();
    // The seconds are widened before the multiplication because ticks outgrow 32 bits quickly: 300
    // seconds are 3,000,000,000 ticks, above the limit of 2,147,483,647.
    return System::TimeSpan::FromTicks(
        static_cast<std::int64_t>(rules.GetActivityRemainingSeconds(d.Get())) *
        System::TimeSpan::TicksPerSecond);
}
std::int32_t GearShopItemViewModel::ReadAfterDelivery() {
    PlayRules& rules = Rules(_info);
    const std::int32_t owned = rules.GetSpecificGearCount(_gearRef.Get());
    ferrox::Ref<Delivery> d = rules.GetGearDelivery(_gearRef.Get());
    // Owning 3 with 2 on the way gives 5; with no delivery the result is the 3 owned.
    return d ? d->amount + owned : owned;
}

void GearShopItemViewModel::Click() {
    // Needs no null test, since New rejects a missing action.
    _showDetails->Invoke();
}

// ---- category

FERROX_DESCRIBE(GearShopCategoryViewModel) {
    VORN_GEARSHOPCATEGORYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToggleCollapse);
}

using CategoryRef = ferrox::Ref<GearShopCategoryViewModel>;

CategoryRef GearShopCategoryViewModel::New(ferrox::Ref<System::Object> playInfo,
                                           ferrox::Ref<ItemViewModelFunc> itemFactory,
                                           UIGearClass tab, GearType gearType, bool isCollapsed) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!itemFactory)
        ferrox::corlib::ThrowArgumentNull("itemFactory");
    CategoryRef vm = ferrox::New<GearShopCategoryViewModel>();
    vm->_isCollapsed = UIIoC::Common::ViewModels::ValueHolder<bool>::New();
    vm->_info = std::move(playInfo);
    vm->_itemFactory = std::move(itemFactory);
    vm->_gearClass = tab;
    vm->_gearType = gearType;
    // Set before the handler is attached, so the starting value does not count as a toggle and
    // does not reach the screen.
    vm->_isCollapsed->set_value(isCollapsed);
    vm->_isCollapsed->add_onValueChanged(
        System::Action<>::Create<&GearShopCategoryViewModel::HandleCollapsedChanged>(vm));
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&GearShopCategoryViewModel::HandleChanged>(vm));
    return vm;
}

void GearShopCategoryViewModel::OnDestroyed() {
    CategoryRef keep(this);
    // The members are tested because an instance that New did not finish filling may have neither
    // of them.
    if (_isCollapsed)
        _isCollapsed->remove_onValueChanged(
            System::Action<>::Create<&GearShopCategoryViewModel::HandleCollapsedChanged>(keep));
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&GearShopCategoryViewModel::HandleChanged>(keep));
    IGearShopCategoryViewModel::OnDestroyed();
}

// Combine and Remove return a new delegate instead of changing the old one, so the result must be
// stored. Removing the last handler leaves null, which HandleCollapsedChanged tests for.
void GearShopCategoryViewModel::add_onToggleCollapsed(ferrox::Ref<ToggleCollapsedHandler> h) {
    onToggleCollapsed = ferrox::corlib::Combine(onToggleCollapsed, h);
}
void GearShopCategoryViewModel::remove_onToggleCollapsed(ferrox::Ref<ToggleCollapsedHandler> h) {
    onToggleCollapsed = ferrox::corlib::Remove(onToggleCollapsed, h);
}

void GearShopCategoryViewModel::HandleCollapsedChanged() {
    // Passes itself along, since the screen attaches one handler method to all its categories and
    // must know which one changed. The holder already has the new value at this point.
    if (onToggleCollapsed)
        onToggleCollapsed->Invoke(ferrox::Ref<IGearShopCategoryViewModel>(this));
}

Readable<ferrox::StringRef> GearShopCategoryViewModel::name() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&GearShopCategoryViewModel::ReadName>(
            CategoryRef(this)));
}
Readable<bool> GearShopCategoryViewModel::isCollapsed() {
    // Returned as a readable, so callers watch the value here and change it through
    // ToggleCollapse.
    return _isCollapsed;
}
ferrox::StringRef GearShopCategoryViewModel::ReadName() {
    return CategoryNameOf(_gearType);
}

void GearShopCategoryViewModel::ToggleCollapse() {
    // The change runs HandleCollapsedChanged, which raises onToggleCollapsed and so reaches the
    // screen's HandleCategoryToggled before this call returns.
    _isCollapsed->set_value(!_isCollapsed->get_value());
}

ferrox::Ref<GearList> GearShopCategoryViewModel::ReadItems() {
    PlayRules& rules = Rules(_info);
    // The sort keys are worked out once per gear, so the comparison does not go back to the rules
    // each time two entries meet.
    struct Entry {
        GearRefRef gear;
        int locked;
        std::string owned;
        std::string level;
        std::string name;
    };
    std::vector<Entry> shown;
    for (const GearRefRef& gear : rules.GetGear()) {
        // The null test must stay first, as the other two read the gear. What remains matches both
        // the tab and the type of this category.
        if (!gear || GearClassToUI(gear->gearClass) != _gearClass || gear->gearType != _gearType)
            continue;
        const std::int32_t count = rules.GetSpecificGearCount(gear.Get());
        // Gear taken out of the shop stays listed while the player owns some: with isInShop false,
        // a count of 2 is shown and a count of 0 is left out.
        if (!gear->isInShop && count <= 0)
            continue;
        // Ownership is kept as text, and "False" sorts before "True", so gear not yet owned comes
        // first.
        shown.push_back({gear, rules.GearIsLocked(gear.Get()) ? 1 : 0, count > 0 ? "True" : "False",
                         LevelKey(gear->playerLevelLock), Utf8(gear->get_name())});
    }
    // Sorts by locked, owned, level and name. Open unowned gear of level 5 precedes the same at
    // level 12, then comes open owned gear of level 1, then locked gear of level 2. Full ties keep
    // the order in which the rules list them.
    std::stable_sort(shown.begin(), shown.end(), [](const Entry& a, const Entry& b) {
        if (a.locked != b.locked)
            return a.locked < b.locked;
        if (a.owned != b.owned)
            return a.owned < b.owned;
        if (a.level != b.level)
            return a.level < b.level;
        return a.name < b.name;
    });
    ferrox::Ref<GearList> list = GearList::New();
    for (Entry& e : shown)
        list->Add(std::move(e.gear));
    return list;
}

ferrox::Ref<IGearShopItemViewModel> GearShopCategoryViewModel::MakeItem(GearRefRef gear) {
    return _itemFactory->Invoke(std::move(gear));
}

namespace {
bool SameGear(GearRefRef a, GearRefRef b) {
    // Compares identity, not content, so two gear objects with equal fields count as different.
    return a.Get() == b.Get();
}
} // namespace

ferrox::Ref<ItemCollection> GearShopCategoryViewModel::items() {
    // The query lists the gear, the comparer matches it with entries already present, the factory
    // makes items for new gear and the remover destroys those that left. Destroying matters
    // because an item stays attached to the rules until then.
    return CacheCollection<GearRefRef, ferrox::Ref<IGearShopItemViewModel>>(
        ItemCollection::Query::Create<&GearShopCategoryViewModel::ReadItems>(CategoryRef(this)),
        ItemCollection::Comparer::Static(&SameGear),
        ItemCollection::Factory::Create<&GearShopCategoryViewModel::MakeItem>(CategoryRef(this)),
        ItemCollection::Remover::Static(&DestroyViewModel<ferrox::Ref<IGearShopItemViewModel>>));
}

// ---- screen

FERROX_DESCRIBE(GearShopScreenViewModel) {
    VORN_GEARSHOPSCREENVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowHelp);
}

using ScreenRef = ferrox::Ref<GearShopScreenViewModel>;

// Puts the remembered tab back to gadgets and forgets which category was expanded in each tab. The
// tab does not belong to one screen view model: New reads it before any user choice is made.
void GearShopScreenViewModel::ResetMemory() {
    _selectedTab = UIGearClass::Gadgets;
    _expandedCategories.clear();
}

ScreenRef GearShopScreenViewModel::New(ferrox::Ref<System::Object> playInfo,
                                       ferrox::Ref<System::Object> playerPrefs,
                                       ferrox::Ref<CategoryViewModelFactory> factory,
                                       ferrox::Ref<System::Action<>> showHelp,
                                       ferrox::Ref<System::Action<>> onOpen,
                                       ferrox::Ref<System::Action<>> onClose) {
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    // The pointer is kept to attach a handler further down. It stays valid after the move, because
    // the new view model then holds the same object.
    auto* prefs = dynamic_cast<IPlayerPrefsWrapper*>(playerPrefs.Get());
    if (!prefs)
        ferrox::corlib::ThrowArgumentNull("playerPrefs");
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    // The open and close actions are not checked here, as both are optional and are tested where
    // they are invoked.
    if (!showHelp)
        ferrox::corlib::ThrowArgumentNull("showHelp");
    ScreenRef vm = ferrox::New<GearShopScreenViewModel>();
    vm->_currentClass = UIIoC::Common::ViewModels::ValueHolder<UIGearClass>::New();
    // An index of -1 means that there is no category to scroll to.
    vm->_categoryToScrollTo = UIIoC::Common::ViewModels::ValueHolder<std::int32_t>::New(-1);
    vm->_playInfo = std::move(playInfo);
    vm->_playerPrefs = std::move(playerPrefs);
    vm->_factory = std::move(factory);
    vm->_showHelp = std::move(showHelp);
    // The shop reopens on the tab shown last.
    vm->_currentClass->set_value(_selectedTab);
    // Attached after the remembered tab is set, so opening the shop does not itself count as a
    // change of tab.
    vm->_currentClass->add_onValueChanged(
        System::Action<>::Create<&GearShopScreenViewModel::HandleCurrentClassChanged>(vm));
    prefs->add_OnChanged(
        System::Action<>::Create<&GearShopScreenViewModel::HandlePrefsChanged>(vm));
    Rules(vm->_playInfo)
        .add_OnSomeStateChanged(
            System::Action<>::Create<&GearShopScreenViewModel::HandleChanged>(vm));
    vm->_playHavenGearShopClose = std::move(onClose);
    // Runs last, when the view model is complete and listening. The close action has been stored
    // already and waits for OnDestroyed.
    if (onOpen)
        onOpen->Invoke();
    return vm;
}

void GearShopScreenViewModel::OnDestroyed() {
    ScreenRef keep(this);
    // The close action runs first, while the view model still has its handlers and members.
    if (_playHavenGearShopClose)
        _playHavenGearShopClose->Invoke();
    auto changed = System::Action<>::Create<&GearShopScreenViewModel::HandleChanged>(keep);
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(changed);
    if (auto* prefs = dynamic_cast<IPlayerPrefsWrapper*>(_playerPrefs.Get()))
        prefs->remove_OnChanged(
            System::Action<>::Create<&GearShopScreenViewModel::HandlePrefsChanged>(keep));
    if (_currentClass)
        _currentClass->remove_onValueChanged(
            System::Action<>::Create<&GearShopScreenViewModel::HandleCurrentClassChanged>(keep));
    IGearShopScreenViewModel::OnDestroyed();
}

#define VORN_GEARSCREEN_BADGE(Getter_, Reader_)                                                    \
    Readable<std::int32_t> GearShopScreenViewModel::Getter_() {                                    \
        return Cache<std::int32_t>(                                                                \
            System::Func<std::int32_t>::Create<&GearShopScreenViewModel::Reader_>(                 \
                ScreenRef(this)));                                                                 \
    }
VORN_GEARSCREEN_BADGE(gadgetsBadgeCount, ReadGadgets)
VORN_GEARSCREEN_BADGE(vehiclesBadgeCountLabel, ReadVehicles)
VORN_GEARSCREEN_BADGE(clothesBadgeCountLabel, ReadClothes)
VORN_GEARSCREEN_BADGE(weaponsBadgeCountLabel, ReadWeapons)
#undef VORN_GEARSCREEN_BADGE

Readable<std::int32_t> GearShopScreenViewModel::categoryToScrollTo() {
    return _categoryToScrollTo;
}

ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<UIGearClass>>
GearShopScreenViewModel::currentClass() {
    // Hands out the holder itself, not just a readable. Writing to it is how the tab is switched,
    // and the write runs HandleCurrentClassChanged.
    return _currentClass;
}

void GearShopScreenViewModel::ShowHelp() {
    _showHelp->Invoke();
}

std::int32_t GearShopScreenViewModel::GetBadgeCount(UIGearClass tab) {
    const auto index = static_cast<std::size_t>(tab);
    // A negative enum value turns into a very large index in the unsigned cast, so this one test
    // rejects values on either side of the range.
    if (index >= m_BadgeCounts.size())
        return 0;
    // Counting waits until a badge is read. The first read fills all the counts, and later reads
    // take them from the array while they stay valid.
    if (!m_BadgeCountsValid)
        CountBadges();
    return m_BadgeCounts[index];
}

// The four badges re-read one after the other on every signal: one pass over the gear serves
// them all, and a preference is read only for gear whose mark is not known yet.
void GearShopScreenViewModel::CountBadges() {
    PlayRules& rules = Rules(_playInfo);
    // A cast to a reference throws instead of giving null; New has already made sure that the type
    // fits.
    auto& prefs = dynamic_cast<IPlayerPrefsWrapper&>(*_playerPrefs);
    // The owned list holds a gear once per piece: looked up by identity, not scanned per gear.
    std::unordered_set<const GearRef*> owned;
    for (const GearRefRef& o : rules.GetOwnedGear())
        owned.insert(o.Get());
    const std::vector<GearRefRef> gear = rules.GetGear();
    // Marks are stored by position in the gear list, so a list of another length discards them
    // all. A list of equal length but different order is caught slot by slot in the loop.
    if (!m_SeenMarksValid || m_SeenMarks.size() != gear.size())
        m_SeenMarks.assign(gear.size(), {});
    m_SeenMarksValid = true;
    m_BadgeCounts.fill(0);
    for (std::size_t i = 0; i < gear.size(); ++i) {
        const GearRefRef& item = gear[i];
        if (!item)
            continue;
        // Bound by reference, so the assignments below update the stored mark and not a copy.
        auto& [known, seen] = m_SeenMarks[i];
        // If slot 4 held one gear and now holds another, the old mark does not apply and the
        // preference is read for the new one. A nonzero number stored under the gear's id means
        // seen.
        if (known.Get() != item.Get()) {
            known = item;
            seen = prefs.GetInt(item->id) != 0;
        }
        // The cheap tests come first, so the rules are asked about locks only for gear that could
        // still count. Of 5 gadgets with 2 seen, 1 other owned and 1 other locked, the badge shows
        // 1.
        if (seen || owned.count(item.Get()) != 0)
            continue;
        const auto tab = static_cast<std::size_t>(GearClassToUI(item->gearClass));
        if (tab < m_BadgeCounts.size() && !rules.GearIsLocked(item.Get()))
            ++m_BadgeCounts[tab];
    }
    // Set at the very end, so if the loop throws, the counts stay invalid and the next read starts
    // again from zero.
    m_BadgeCountsValid = true;
}

ferrox::Ref<CategoryList> GearShopScreenViewModel::ReadCategories() {
    ferrox::Ref<CategoryList> list = CategoryList::New();
    const UIGearClass tab = _currentClass->get_value();
    // The order written here is the order of the categories in the list. A category is listed
    // whether or not any gear falls into it.
    for (GearType type : {GearType::Regular, GearType::Special, GearType::Secret, GearType::QItems,
                          GearType::Reputation, GearType::Gift}) {
        if (std::find(std::begin(_invisibleCategories), std::end(_invisibleCategories), type) !=
            std::end(_invisibleCategories))
            continue;
        // Each read creates new descriptions, which is why SameCategory compares their fields and
        // not their identity.
        ferrox::Ref<GearShopCategory> category = ferrox::New<GearShopCategory>();
        category->type = type;
        category->tab = tab;
        list->Add(std::move(category));
    }
    return list;
}

namespace {
bool SameCategory(ferrox::Ref<GearShopCategory> a, ferrox::Ref<GearShopCategory> b) {
    // The tab is part of the comparison, so after a switch no old category matches a new one, even
    // where the types are equal.
    return a && b && a->type == b->type && a->tab == b->tab;
}
} // namespace

ferrox::Ref<IGearShopCategoryViewModel>
GearShopScreenViewModel::MakeCategory(ferrox::Ref<GearShopCategory> category) {
    auto found = _expandedCategories.find(category->tab);
    // Only the type stored for the tab starts expanded. If Special is stored for Gadgets, Special
    // opens there and the other types start collapsed; a tab without an entry starts with all of
    // them collapsed.
    const bool collapsed = !(found != _expandedCategories.end() && found->second == category->type);
    ferrox::Ref<IGearShopCategoryViewModel> vm =
        _factory->Invoke(category->tab, category->type, collapsed);
    if (!vm)
        ferrox::Throw<System::InvalidOperationException>("The category factory made nothing");
    // The factory has already set the collapsed value by now, so restoring an expanded category
    // does not run the handler.
    vm->add_onToggleCollapsed(
        ToggleCollapsedHandler::Create<&GearShopScreenViewModel::HandleCategoryToggled>(
            ScreenRef(this)));
    return vm;
}

void GearShopScreenViewModel::DropCategory(ferrox::Ref<IGearShopCategoryViewModel> category) {
    if (!category)
        return;
    // Undoes what MakeCategory attached, and does so before Destroy, so the category cannot call
    // the screen during its teardown. This is why categories do not use the plain DestroyViewModel
    // remover.
    category->remove_onToggleCollapsed(
        ToggleCollapsedHandler::Create<&GearShopScreenViewModel::HandleCategoryToggled>(
            ScreenRef(this)));
    category->Destroy();
}

ferrox::Ref<CategoryCollection> GearShopScreenViewModel::categories() {
    return CacheCollection<ferrox::Ref<GearShopCategory>, ferrox::Ref<IGearShopCategoryViewModel>>(
        CategoryCollection::Query::Create<&GearShopScreenViewModel::ReadCategories>(
            ScreenRef(this)),
        CategoryCollection::Comparer::Static(&SameCategory),
        CategoryCollection::Factory::Create<&GearShopScreenViewModel::MakeCategory>(
            ScreenRef(this)),
        CategoryCollection::Remover::Create<&GearShopScreenViewModel::DropCategory>(
            ScreenRef(this)));
}

void GearShopScreenViewModel::HandleCurrentClassChanged() {
    // Stored before the signal, so the choice is remembered for the next opening. The signal lets
    // values that depend on the tab, such as the categories, be read again.
    _selectedTab = _currentClass->get_value();
    SignalStuffThatChanged();
}

void GearShopScreenViewModel::HandleCategoryToggled(
    ferrox::Ref<IGearShopCategoryViewModel> sender) {
    if (!sender)
        return;
    const UIGearClass tab = _currentClass->get_value();
    ferrox::Ref<CategoryCollection> list = categories();
    // The handler runs after the value has changed, so true means that the sender has just been
    // collapsed.
    if (sender->isCollapsed()->get_value()) {
        auto found = _expandedCategories.find(tab);
        // The entry is erased only if it names the sender; collapsing some other category must not
        // forget the expanded one.
        if (found != _expandedCategories.end() && found->second == sender->gearType())
            _expandedCategories.erase(found);
    } else {
        // One expanded category per tab: collapse the others first (each runs this handler).
        for (std::int32_t i = 0; i < list->get_Count(); ++i) {
            ferrox::Ref<IGearShopCategoryViewModel> other = list->get_Item(i);
            // Leaving out collapsed categories is essential, because toggling one would expand it.
            // With Regular open and Special tapped, only Regular is toggled, and its nested run of
            // this handler erases the Regular entry.
            if (other && other.Get() != sender.Get() && !other->isCollapsed()->get_value())
                other->ToggleCollapse();
        }
        // Stored after the loop, when the nested runs have finished with the entry of this tab.
        _expandedCategories[tab] = sender->gearType();
    }
    // Stays at -1 if the sender is not in the current list. The search also runs after a collapse,
    // so the screen scrolls to the category that was touched in both cases.
    std::int32_t index = -1;
    for (std::int32_t i = 0; i < list->get_Count(); ++i)
        if (list->get_Item(i).Get() == sender.Get()) {
            index = i;
            break;
        }
    // A nested run has already written the index of the category it collapsed. The outer run
    // writes last, so the one the user expanded wins.
    _categoryToScrollTo->set_value(index);
}

// Called first by RegisterGearShopClasses. A class described in this source also needs its line
// here.
void RegisterGearShopViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IGearShopItemViewModel>(image, kGearNamespace);
    ferrox::RegisterClass<IGearShopCategoryViewModel>(image, kGearNamespace);
    ferrox::RegisterClass<IGearShopScreenViewModel>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopCategory>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopItemViewModel>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopCategoryViewModel>(image, kGearNamespace);
    ferrox::RegisterClass<GearShopScreenViewModel>(image, kGearNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear
