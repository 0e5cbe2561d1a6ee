/*
 * Turns the play rules into the values, carousel items and commands that the factions screen binds
 * to. Most values hang on one index, kept in `_currentFaction`, which DisplayedFaction resolves
 * against a kept copy of the rules' faction list. A change of the rules' state or of that index
 * runs HandleChanged, which drops the copy and signals, so that readers work from fresh data.
 * Commands go the other way, to the orders object or to callbacks given at creation. New must
 * build the object, since the readers rely on the fields it checks, and OnDestroyed takes back the
 * two subscriptions New makes.
 */
#include "UI/Screens/Factions/FactionsViewModel.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

namespace {

using Tarnwick::Game::Model::Rules::PlayRules;
using FactionList = System::Collections::Generic::List<ferrox::Ref<FactionRef>>;
using VMRef = ferrox::Ref<FactionsViewModel>;

// `_info` is set once, by New, to an object New has checked to be the play rules.
PlayRules& RulesOf(const ferrox::Ref<System::Object>& info) {
    if (!info)
        ferrox::RaiseNullReference();
    // The cast does no check at run time, so the type test in New is what keeps this valid for
    // every reader.
    return static_cast<PlayRules&>(*info);
}

// Null matches nothing, not even another null. When either id is missing only the very same object
// matches, so two distinct factions without ids stay different; otherwise the id texts decide,
// even across separate objects.
bool SameId(const FactionRef* a, const FactionRef* b) {
    if (!a || !b)
        return false;
    if (!a->id || !b->id)
        return a == b;
    return System::Strings::Equals(a->id.Get(), b->id.Get());
}

// Text readers give this when there is no faction to show, whereas the icon readers give null.
ferrox::StringRef Empty() {
    return ferrox::NewString("");
}

} // namespace

FERROX_DESCRIBE(FactionsViewModel) {
    VORN_FACTIONSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, RequestAssistance);
    FERROX_METHOD(builder, ShowRewardsList);
    FERROX_METHOD(builder, SetCurrentFaction);
    FERROX_METHOD(builder, ShowHelp);
    FERROX_METHOD(builder, HandleChanged);
}

ferrox::Ref<FactionsViewModel>
FactionsViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
                       ferrox::Ref<FactionFactory> factionFactory,
                       ferrox::Ref<ShowRewards> showRewards,
                       ferrox::Ref<Common::Mappers::CoreStatMapper> coreStatMapper,
                       ferrox::Ref<ShowAssistanceNotification> showAssistanceNotification,
                       ferrox::Ref<System::Action<>> showHelp) {
    // A dynamic_cast of null gives null, so a missing object and one of the wrong type both end in
    // the same argument error. The same goes for `orders`. The mapper and the three callbacks are
    // not checked here: their users test them for null.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!factionFactory)
        ferrox::corlib::ThrowArgumentNull("factionFactory");
    VMRef vm = ferrox::New<FactionsViewModel>();
    vm->_currentFaction = IndexHolder::New(0);
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_factionFactory = std::move(factionFactory);
    vm->_showRewards = std::move(showRewards);
    vm->_coreStatMapper = std::move(coreStatMapper);
    vm->_showAssistanceNotification = std::move(showAssistanceNotification);
    vm->_showHelp = std::move(showHelp);
    // Subscribing comes after every field is set, so a change raised from here on finds a complete
    // view model. The starting index 0 was set before this and triggers no handler.
    RulesOf(vm->_info).add_OnSomeStateChanged(vm->ChangedHandler());
    vm->_currentFaction->add_onValueChanged(vm->ChangedHandler());
    return vm;
}

// Called for subscribing and again for unsubscribing, so both name the same method on the same
// object. Changing the target or method in only one of those places would leave the handler
// attached.
ferrox::Ref<System::Action<>> FactionsViewModel::ChangedHandler() {
    return System::Action<>::Create<&FactionsViewModel::HandleChanged>(VMRef(this));
}

void FactionsViewModel::OnDestroyed() {
    // Holds a reference for the whole call, because dropping the handlers may release others that
    // point to this object.
    const VMRef keep(this);
    // Unlike RulesOf, this passes quietly over a null `_info`, so an object that was never fully
    // set up can still be destroyed.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(ChangedHandler());
    if (_currentFaction)
        _currentFaction->remove_onValueChanged(ChangedHandler());
    BaseViewModel::OnDestroyed();
}

// Asks the rules for the list only on the first call after a change; further readers in the same
// refresh share it. The result refers to the member itself, so a caller must not hold it across a
// HandleChanged, after which the next call overwrites the contents.
const std::vector<ferrox::Ref<FactionRef>>& FactionsViewModel::Factions() {
    if (!m_FactionsRead) {
        m_Factions = RulesOf(_info).GetFactions();
        m_FactionsRead = true;
    }
    return m_Factions;
}

void FactionsViewModel::HandleChanged() {
    const VMRef keep(this);
    // The flag has to fall before the signal: a reader run by the signal would otherwise get the
    // old list.
    m_FactionsRead = false;
    SignalStuffThatChanged();
}

ferrox::Ref<FactionRef> FactionsViewModel::DisplayedFaction() {
    const std::vector<ferrox::Ref<FactionRef>>& all = Factions();
    const std::int32_t index = _currentFaction->get_value();
    // The list can shrink while the index stays, so the range is tested on each read. With four
    // factions, index 3 gives the last one, while 4 or -1 gives null and the readers fall back to
    // their defaults.
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        return nullptr;
    return all[static_cast<std::size_t>(index)];
}

// --- the carousel

ferrox::Ref<System::Object> FactionsViewModel::QueryFactions() {
    const std::vector<ferrox::Ref<FactionRef>>& all = Factions();
    // Hands back the earlier list object while it holds the same faction objects in the same
    // order, compared by pointer. For example, A, B, C read again as A, B, C returns the kept
    // list, but A, C, B or a replaced B builds a new one.
    if (_carouselFactions && static_cast<std::size_t>(_carouselFactions->Count()) == all.size()) {
        bool same = true;
        for (std::size_t i = 0; same && i < all.size(); ++i)
            same = (*_carouselFactions)[static_cast<std::int32_t>(i)].Get() == all[i].Get();
        if (same)
            return _carouselFactions;
    }
    // A changed set goes into a new list instead of the old one being edited, so whoever still
    // holds the old list sees it unaltered.
    ferrox::Ref<FactionList> list = FactionList::New();
    for (const auto& faction : all)
        list->Add(faction);
    _carouselFactions = list;
    return list;
}

// The pointer test also settles a faction without an id, and two nulls count as different.
// Separate objects with equal ids are the same item.
bool FactionsViewModel::SameFaction(ferrox::Ref<FactionRef> a, ferrox::Ref<FactionRef> b) {
    if (a.Get() == b.Get())
        return a.Get() != nullptr;
    return SameId(a.Get(), b.Get());
}

ferrox::Ref<IFactionItemViewModel> FactionsViewModel::MakeItem(ferrox::Ref<FactionRef> faction) {
    return _factionFactory->Invoke(std::move(faction));
}

void FactionsViewModel::DestroyItem(ferrox::Ref<IFactionItemViewModel> item) {
    if (item)
        item->Destroy();
}

ferrox::Ref<FactionItemCollection> FactionsViewModel::factions() {
    using Collection = FactionItemCollection;
    const VMRef self(this);
    // SameFaction finds a faction the same item as itself: the kept list handed back again needs
    // no comparison.
    auto factions = CacheCollection<ferrox::Ref<FactionRef>, ferrox::Ref<IFactionItemViewModel>>(
        Collection::Query::Bind(self,
                                [](FactionsViewModel* vm) {
                                    // QueryFactions returns a plain object, and this unchecked
                                    // cast relies on it always being a FactionList.
                                    return ferrox::Ref<FactionList>(
                                        static_cast<FactionList*>(vm->QueryFactions().Get()));
                                }),
        Collection::Comparer::Static(&FactionsViewModel::SameFaction),
        Collection::Factory::Create<&FactionsViewModel::MakeItem>(self),
        Collection::Remover::Static(&FactionsViewModel::DestroyItem));
    factions->TreatSameObjectsAsSameItems();
    return factions;
}

// --- the values

ferrox::StringRef FactionsViewModel::ReadHandlerName() {
    // The handler's name and photo follow the active faction in the rules, not the displayed one,
    // so moving the carousel does not alter them.
    ferrox::Ref<FactionRef> active = RulesOf(_info).GetActiveFaction();
    return active ? active->get_name() : Empty();
}

ferrox::StringRef FactionsViewModel::ReadHandlerPhoto() {
    ferrox::Ref<FactionRef> active = RulesOf(_info).GetActiveFaction();
    return active ? active->smallIcon : nullptr;
}

bool FactionsViewModel::ReadIsHandler() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    // False when nothing is displayed, and also when no faction is active, since SameId rejects
    // null.
    return shown && SameId(shown.Get(), RulesOf(_info).GetActiveFaction().Get());
}

ferrox::StringRef FactionsViewModel::ReadFactionName() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    return shown ? shown->get_name() : Empty();
}

std::int32_t FactionsViewModel::ReadFactionLoyalty() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    return shown ? RulesOf(_info).GetCurrentLoyalty(shown.Get()) : 0;
}

ferrox::StringRef FactionsViewModel::ReadFactionSmallIcon() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    return shown ? shown->smallIcon : nullptr;
}

CoreStat FactionsViewModel::ReadBonusStat() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    return shown ? shown->increaseStat : CoreStat::Undefined;
}

ferrox::StringRef FactionsViewModel::ReadBonusStatName() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    // The mapper is optional, so the name can be empty while the stat and its value are still
    // given.
    if (!shown || !_coreStatMapper)
        return Empty();
    return _coreStatMapper->Invoke(shown->increaseStat);
}

std::int32_t FactionsViewModel::ReadBonusStatValue() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    return shown ? shown->increaseStatValue : 0;
}

std::int32_t FactionsViewModel::ReadBonusLoyalty() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    return shown ? shown->activationReward : 0;
}

ferrox::StringRef FactionsViewModel::ReadDescription() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    return shown ? shown->get_description() : Empty();
}

bool FactionsViewModel::ReadCanRequestAssistance() {
    return RulesOf(_info).CanSetCurrentFaction();
}

System::TimeSpan FactionsViewModel::ReadCooldownTimer() {
    PlayRules& rules = RulesOf(_info);
    ferrox::Ref<FactionRef> active = rules.GetActiveFaction();
    // With no active faction there is nothing to count down, and the result is zero. Otherwise the
    // rules' figure is taken as seconds: 90 becomes one minute thirty.
    if (!active)
        return System::TimeSpan::Zero();
    return System::TimeSpan::FromSeconds(rules.GetFactionTimeRemaining(active.Get()));
}

// Defines one getter that wraps its reader in a cache bound to this object. A further value needs
// a reader and a line below; the cooldown is written out separately because it also depends on
// time.
#define VORN_FACTIONS_CACHED(Type_, Getter_, Reader_)                                              \
    Readable<Type_> FactionsViewModel::Getter_() {                                                 \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&FactionsViewModel::Reader_>(VMRef(this)));                \
    }
VORN_FACTIONS_CACHED(ferrox::StringRef, handlerName, ReadHandlerName)
VORN_FACTIONS_CACHED(ferrox::StringRef, handlerPhoto, ReadHandlerPhoto)
VORN_FACTIONS_CACHED(bool, isHandler, ReadIsHandler)
VORN_FACTIONS_CACHED(ferrox::StringRef, factionName, ReadFactionName)
VORN_FACTIONS_CACHED(std::int32_t, factionLoyalty, ReadFactionLoyalty)
VORN_FACTIONS_CACHED(ferrox::StringRef, factionSmallIcon, ReadFactionSmallIcon)
VORN_FACTIONS_CACHED(CoreStat, bonusStat, ReadBonusStat)
VORN_FACTIONS_CACHED(ferrox::StringRef, bonusStatName, ReadBonusStatName)
VORN_FACTIONS_CACHED(std::int32_t, bonusStatValue, ReadBonusStatValue)
VORN_FACTIONS_CACHED(std::int32_t, bonusLoyalty, ReadBonusLoyalty)
VORN_FACTIONS_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_FACTIONS_CACHED(bool, canRequestAssistance, ReadCanRequestAssistance)
#undef VORN_FACTIONS_CACHED

Readable<System::TimeSpan> FactionsViewModel::cooldownTimer() {
    const VMRef self(this);
    // Without a timer the countdown cannot follow time: it is read when the state changes.
    if (!timer())
        return Cache<System::TimeSpan>(
            System::Func<System::TimeSpan>::Create<&FactionsViewModel::ReadCooldownTimer>(self));
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Static(&FactionsViewModel::Always),
        System::Func<System::TimeSpan>::Create<&FactionsViewModel::ReadCooldownTimer>(self));
}

// --- the commands

void FactionsViewModel::RequestAssistance() {
    const VMRef keep(this);
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    if (!shown)
        return;
    // The reference form of the cast throws on a wrong type instead of giving null; New has
    // already ruled that out. The notification follows the order, so it is not shown if the order
    // throws.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).SetFaction(shown, false);
    if (ferrox::Ref<ShowAssistanceNotification> notify = _showAssistanceNotification)
        notify->Invoke();
}

void FactionsViewModel::ShowRewardsList() {
    ferrox::Ref<FactionRef> shown = DisplayedFaction();
    if (!shown || !_showRewards)
        return;
    _showRewards->Invoke(shown);
}

// The index is stored unchecked, and one out of range simply displays no faction. HandleChanged is
// called directly as well, so the refresh does not depend on the holder raising its event, for
// instance when the same index is set again.
void FactionsViewModel::SetCurrentFaction(std::int32_t index) {
    const VMRef keep(this);
    _currentFaction->set_value(index);
    HandleChanged();
}

void FactionsViewModel::ShowHelp() {
    // The local reference keeps the callback alive while it runs, even if the field is cleared
    // meanwhile.
    if (ferrox::Ref<System::Action<>> help = _showHelp)
        help->Invoke();
}

// --- an item

FERROX_DESCRIBE(FactionItemViewModel) {
    VORN_FACTIONITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadPhoto);
}

ferrox::Ref<FactionItemViewModel> FactionItemViewModel::New(ferrox::Ref<FactionRef> faction) {
    if (!faction)
        ferrox::corlib::ThrowArgumentNull("faction");
    ferrox::Ref<FactionItemViewModel> vm = ferrox::New<FactionItemViewModel>();
    vm->_faction = std::move(faction);
    return vm;
}

ferrox::StringRef FactionItemViewModel::ReadPhoto() {
    // Needs no null test because New refuses a null faction. This is `icon`, whereas the screen's
    // own readers use `smallIcon`.
    return _faction->icon;
}

Readable<ferrox::StringRef> FactionItemViewModel::photo() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&FactionItemViewModel::ReadPhoto>(
            ferrox::Ref<FactionItemViewModel>(this)));
}

void RegisterFactionsViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FactionsViewModel>(image, kFactionsNamespace);
    ferrox::RegisterClass<FactionItemViewModel>(image, kFactionsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
