/*
 * Builds the facilities screen as one list model that owns three category groups, each making its
 * rows through a factory. A toggle begins in a group's expanded holder, passes through
 * HandleCollapsedChanged to the list's HandleCategoryCollapsed, and leaves as CategoryToggled once
 * the other categories are closed. The list and each group subscribe to the rules on their own, so
 * a state change reaches them independently. Destruction starts at the list, which detaches from
 * its groups and then destroys them. The index of the open category is static and outlives any
 * single list model.
 */
#include "UI/Screens/Facilities/FacilityListViewModels.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

using Tarnwick::Game::Model::Rules::PlayRules;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using GroupRef = ferrox::Ref<FacilityGroupViewModel>;
using ListRef = ferrox::Ref<FacilityListViewModel>;
using FacilityList = System::Collections::Generic::List<FacilityRefRef>;

namespace {

// Casts the stored object back for each use and raises the null reference error if it is not the
// play rules.
PlayRules& ListRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// A handler that does nothing stands in for null, so the events can be invoked without a check.
ferrox::Ref<GroupToggledHandler> NoHandler() {
    return GroupToggledHandler::Static([](ferrox::Ref<IFacilityGroupViewModel>) {});
}

// Two entries are the same when they are the same object; the ids are not compared. This lets the
// collection match its rows with a newly read order.
bool SameFacility(FacilityRefRef a, FacilityRefRef b) {
    return a.Get() == b.Get();
}

// Run for a row that leaves the collection. The row has to be destroyed, not just released, so
// that it can detach from the rules.
void DestroyItem(ferrox::Ref<IFacilityItemViewModel> item) {
    if (item)
        item->Destroy();
}

// Makes a new delegate on each call. Adding in New and removing in OnDestroyed fit together
// because both have the same target and method.
ferrox::Ref<GroupToggledHandler> CollapsedHandler(const ListRef& list) {
    return GroupToggledHandler::Create<&FacilityListViewModel::HandleCategoryCollapsed>(list);
}

} // namespace

// ---- one category -------------------------------------------------------------------------

GroupRef FacilityGroupViewModel::New(ferrox::StringRef name, FacilityType type,
                                     ferrox::Ref<FacilityItemFactory> factory,
                                     ferrox::Ref<System::Object> info, bool isExpanded) {
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("facilityFactory");
    // Rejects a null info and an object of another type alike, before the group exists.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    GroupRef vm = ferrox::New<FacilityGroupViewModel>();
    // Has to be set before the holder is observed, because HandleCollapsedChanged invokes it
    // unchecked.
    vm->onToggleCollapsed = NoHandler();
    // The starting state goes in before a handler is attached, so a group created open does not
    // report a toggle.
    vm->_isExpanded = ExpandedHolder::New(isExpanded);
    vm->_name = name ? std::move(name) : ferrox::NewString("");
    vm->_type = type;
    vm->_facilityFactory = std::move(factory);
    vm->_info = std::move(info);
    vm->_isExpanded->add_onValueChanged(UIIoC::Common::ViewModels::ValueChangedHandler::Create<
                                        &FacilityGroupViewModel::HandleCollapsedChanged>(vm));
    // The last step, so a state change finds the group complete.
    ListRules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&FacilityGroupViewModel::HandleChanged>(vm));
    return vm;
}

void FacilityGroupViewModel::OnDestroyed() {
    GroupRef keep(this);
    // Skips the removal instead of raising when there are no play rules, so the rest of the
    // clean-up still happens.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&FacilityGroupViewModel::HandleChanged>(keep));
    // The holder is given out by isExpanded and may outlive the group, so the group takes its
    // handler off it.
    _isExpanded->remove_onValueChanged(UIIoC::Common::ViewModels::ValueChangedHandler::Create<
                                       &FacilityGroupViewModel::HandleCollapsedChanged>(keep));
    BaseViewModel::OnDestroyed();
    // If the reference stayed, facilities would go on handing out the old collection.
    _facilities = nullptr; // disposed with the cache
}

void FacilityGroupViewModel::add_onToggleCollapsed(ferrox::Ref<GroupToggledHandler> handler) {
    // The new handler joins the one already there; the empty handler from New may stay in the
    // chain, where it has no effect.
    onToggleCollapsed = ferrox::corlib::Combine(onToggleCollapsed, handler);
}
void FacilityGroupViewModel::remove_onToggleCollapsed(ferrox::Ref<GroupToggledHandler> handler) {
    onToggleCollapsed = ferrox::corlib::Remove(onToggleCollapsed, handler);
    // Removing the last handler leaves null, which the unchecked call in HandleCollapsedChanged
    // could not take.
    if (!onToggleCollapsed)
        onToggleCollapsed = NoHandler();
}

Readable<FacilityType> FacilityGroupViewModel::facilityType() {
    return Cache<FacilityType>(
        System::Func<FacilityType>::Create<&FacilityGroupViewModel::ReadType>(GroupRef(this)));
}
Readable<ferrox::StringRef> FacilityGroupViewModel::name() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&FacilityGroupViewModel::ReadName>(GroupRef(this)));
}
Readable<bool> FacilityGroupViewModel::isExpanded() {
    // Returns the holder itself, not a cached copy. HandleCategoryCollapsed relies on seeing the
    // new value while the change is still being reported.
    return _isExpanded;
}
Readable<bool> FacilityGroupViewModel::isEnabled() {
    return Cache<bool>(
        System::Func<bool>::Create<&FacilityGroupViewModel::ReadIsEnabled>(GroupRef(this)));
}

ferrox::Ref<FacilityItemCollection> FacilityGroupViewModel::facilities() {
    // Kept once made: the row heights ask for it on every toggle, and a look-up in the cache
    // makes four delegates first.
    if (_facilities)
        return _facilities;
    // The four delegates read the wanted facilities, match them with the present rows, make rows
    // for new ones and destroy those that drop out.
    return _facilities = CacheCollection<FacilityRefRef, ferrox::Ref<IFacilityItemViewModel>>(
               FacilityItemCollection::Query::Create<&FacilityGroupViewModel::ReadFacilities>(
                   GroupRef(this)),
               FacilityItemCollection::Comparer::Static(&SameFacility),
               FacilityItemCollection::Factory::Create<&FacilityGroupViewModel::MakeItem>(
                   GroupRef(this)),
               FacilityItemCollection::Remover::Static(&DestroyItem));
}

void FacilityGroupViewModel::ToggleExpanded() {
    // Sets just the holder; the event follows from the holder's change handler, so a change made
    // directly on the holder is reported the same way.
    _isExpanded->set_value(!_isExpanded->get_value());
}

void FacilityGroupViewModel::HandleCollapsedChanged() {
    GroupRef keep(this);
    // The call works on a copy, so a handler that adds or removes handlers meanwhile replaces the
    // field but not the delegate being run.
    auto handler = onToggleCollapsed;
    handler->Invoke(ferrox::Ref<IFacilityGroupViewModel>(keep));
}

bool FacilityGroupViewModel::ReadIsEnabled() {
    // Covers the expand button alone. ToggleExpanded does not ask for it, so the accordion can
    // still close a group whose button is disabled.
    return !ListRules(_info).GetExclusions()->Has<Ex::UI_DisableElement>(
        [](const Ex::UI_DisableElement& e) {
            return e.element == UIElement::FacilitiesExpandButton;
        });
}

ferrox::Ref<FacilityList> FacilityGroupViewModel::ReadFacilities() {
    PlayRules& rules = ListRules(_info);
    // A copy of the rules' answer, so the reordering below stays within this method.
    std::vector<FacilityRefRef> order = rules.GetFacilityRefsByType(_type);
    // Facilities that can still grow first, maxed ones behind, each part in reference order.
    std::stable_partition(order.begin(), order.end(), [&rules](const FacilityRefRef& f) {
        // With levels A 3 of 3, B 1 of 3, C 2 of 2 and D 0 of 2, the order becomes B, D, A, C.
        return rules.GetFacilityCurLevel(f.Get()) != rules.GetFacilityMaxLevel(f.Get());
    });
    // Applied after the partition, so the tutorial's position wins even over the rule that puts
    // maxed facilities behind.
    if (auto move = rules.GetExclusions()->Get<Ex::UI_MoveFacilityInList>()) {
        auto found = std::find_if(order.begin(), order.end(), [&move](const FacilityRefRef& f) {
            return f && f->id && move->id && f->id->Equals(move->id.Get());
        });
        // The facility may belong to another category; this group's order then stays as it is.
        if (found != order.end()) {
            // Copied out first, because erasing invalidates the iterator and shifts the entries
            // behind it.
            FacilityRefRef moved = *found;
            order.erase(found);
            // An index past either end puts the facility at that end.
            const auto last = static_cast<std::int32_t>(order.size());
            // The bound is the size after the removal. Of four facilities three remain, so index 9
            // becomes 3, the end, and -2 becomes 0.
            const std::int32_t at = std::clamp(move->index, 0, last);
            order.insert(order.begin() + at, std::move(moved));
        }
    }
    ferrox::Ref<FacilityList> list = FacilityList::New();
    for (auto& facility : order)
        list->Add(facility);
    return list;
}

ferrox::Ref<IFacilityItemViewModel> FacilityGroupViewModel::MakeItem(FacilityRefRef facility) {
    // New has refused a missing factory, so the call needs no check.
    return _facilityFactory->Invoke(std::move(facility));
}

// ---- the screen ---------------------------------------------------------------------------

ListRef FacilityListViewModel::New(ferrox::Ref<System::Object> info,
                                   ferrox::Ref<System::Object> orders,
                                   ferrox::Ref<GroupViewModelFactory> groupFactory,
                                   ferrox::Ref<System::Action<>> showHelp) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    // Checked here because CollectIncome later casts the orders without a test of its own.
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!groupFactory)
        ferrox::corlib::ThrowArgumentNull("groupFactory");
    ListRef vm = ferrox::New<FacilityListViewModel>();
    vm->_groups = FacilityGroupCollection::New();
    vm->CategoryToggled = NoHandler();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_groupFactory = std::move(groupFactory);
    // May be null, unlike the other arguments; ShowHelp then does nothing.
    vm->_showHelp = std::move(showHelp);
    // Read through the getter, so a tab forced by the tutorial counts here too. It needs _info,
    // which is why the fields are set first.
    const std::int32_t open = vm->categoryIndex()->get_value();
    for (std::int32_t i = 0; i < 3; ++i) {
        // One group starts open: with index 1 the second, and with -1, nothing remembered, the
        // first.
        const bool expanded = open == i || (open == -1 && i == 0);
        ferrox::Ref<IFacilityGroupViewModel> group = vm->_groupFactory->Invoke(
            ferrox::NewString(kCategoryNames[i]), kCategoryTypes[i], expanded);
        // Attached after the group has its starting state. Opening the first category by default
        // therefore does not change the remembered index, which stays -1 until a toggle.
        group->add_onToggleCollapsed(CollapsedHandler(vm));
        vm->_groups->Add(group);
    }
    PlayRules& rules = ListRules(vm->_info);
    rules.add_OnSomeStateChanged(
        System::Action<>::Create<&FacilityListViewModel::HandleChanged>(vm));
    // Comes last, so the tutorial's callback runs when the groups are in place and the list is
    // subscribed, though before the caller has received the model.
    if (auto created = rules.GetExclusions()->Get<Ex::UI_OnScreenCreated>(
            [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::Facilities; }))
        if (created->onCreated)
            created->onCreated->Invoke(UIScreen::Facilities);
    return vm;
}

void FacilityListViewModel::OnDestroyed() {
    ListRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&FacilityListViewModel::HandleChanged>(keep));
    for (std::int32_t i = 0; i < _groups->get_Count(); ++i) {
        ferrox::Ref<IFacilityGroupViewModel> group = _groups->get_Item(i);
        // Taken off before the group is destroyed, so nothing the group does on its way out can
        // call back into this list.
        group->remove_onToggleCollapsed(CollapsedHandler(keep));
        group->Destroy();
    }
    _groups->Clear();
    BaseViewModel::OnDestroyed();
}

void FacilityListViewModel::add_CategoryToggled(ferrox::Ref<GroupToggledHandler> handler) {
    CategoryToggled = ferrox::corlib::Combine(CategoryToggled, handler);
}
void FacilityListViewModel::remove_CategoryToggled(ferrox::Ref<GroupToggledHandler> handler) {
    CategoryToggled = ferrox::corlib::Remove(CategoryToggled, handler);
    // Put back when the last handler is gone, since HandleCategoryCollapsed invokes the event
    // unchecked.
    if (!CategoryToggled)
        CategoryToggled = NoHandler();
}

// Defines a getter for a value that changes with the game state and is refreshed when
// HandleChanged signals.
#define VORN_FACILITYLIST_CACHED(Type_, Getter_, Reader_)                                          \
    Readable<Type_> FacilityListViewModel::Getter_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&FacilityListViewModel::Reader_>(ListRef(this)));          \
    }
// Defines a getter for a value that also changes as time passes. Its condition is Always, because
// income keeps gathering without any state change.
#define VORN_FACILITYLIST_VOLATILE(Type_, Getter_, Reader_)                                        \
    Readable<Type_> FacilityListViewModel::Getter_() {                                             \
        return CacheVolatile<Type_>(                                                               \
            System::Func<bool>::Create<&FacilityListViewModel::Always>(ListRef(this)),             \
            System::Func<Type_>::Create<&FacilityListViewModel::Reader_>(ListRef(this)));          \
    }
VORN_FACILITYLIST_CACHED(std::int32_t, categoryIndex, ReadCategoryIndex)
VORN_FACILITYLIST_CACHED(std::int32_t, incomePerHour, ReadIncomePerHour)
VORN_FACILITYLIST_CACHED(std::int32_t, maxIncome, ReadMaxIncome)
VORN_FACILITYLIST_CACHED(bool, isScrollLocked, ReadIsScrollLocked)
VORN_FACILITYLIST_VOLATILE(std::int32_t, currentIncome, ReadCurrentIncome)
VORN_FACILITYLIST_VOLATILE(bool, canCollect, ReadCanCollect)
#undef VORN_FACILITYLIST_CACHED
#undef VORN_FACILITYLIST_VOLATILE

std::int32_t FacilityListViewModel::ReadCategoryIndex() {
    // Index 1 is "Income Facilities". The remembered index is left alone, so the earlier choice
    // counts again once the exclusion is gone.
    if (ListRules(_info).GetExclusions()->Has<Ex::UI_FacilitiesShowIncomeTab>())
        return 1;
    return _currentCategoryIndex;
}
std::int32_t FacilityListViewModel::ReadIncomePerHour() {
    return ListRules(_info).GetFacilityIncomePerHour();
}
std::int32_t FacilityListViewModel::ReadMaxIncome() {
    return ListRules(_info).GetFacilityCapacitySC();
}
std::int32_t FacilityListViewModel::ReadCurrentIncome() {
    PlayRules& rules = ListRules(_info);
    // Takes the time from the rules rather than the system clock, so the amount fits the time the
    // rules themselves use.
    return rules.GetFacilityCollectedSC(rules.DateTimeUtcNow());
}
bool FacilityListViewModel::ReadCanCollect() {
    PlayRules& rules = ListRules(_info);
    // Works from the same call as ReadCurrentIncome, so an amount of 0 always goes with a disabled
    // collect command.
    return rules.GetFacilityCollectedSC(rules.DateTimeUtcNow()) > 0;
}
bool FacilityListViewModel::ReadIsScrollLocked() {
    return ListRules(_info).GetExclusions()->Has<Ex::UI_DisableFactionListScroll>();
}

void FacilityListViewModel::CollectIncome() {
    // A reference cast throws on a wrong type instead of giving null; New has already made sure
    // that the orders fit.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).CollectFacilityIncome();
}

void FacilityListViewModel::ShowHelp() {
    if (_showHelp)
        _showHelp->Invoke();
}

void FacilityListViewModel::HandleCategoryCollapsed(ferrox::Ref<IFacilityGroupViewModel> group) {
    ListRef keep(this);
    const std::int32_t index = _groups->IndexOf(group);
    // The group's holder has already changed when this runs, so true means the category was just
    // opened.
    if (group->isExpanded()->get_value()) {
        for (std::int32_t i = 0; i < _groups->get_Count(); ++i) {
            ferrox::Ref<IFacilityGroupViewModel> other = _groups->get_Item(i);
            // Closing another group calls this method again for that group. With 0 open and 2 just
            // opened, the inner call resets the remembered 0 to -1 and raises CategoryToggled for
            // group 0; the outer call then stores 2 and raises it for group 2.
            if (i != index && other->isExpanded()->get_value())
                other->ToggleExpanded();
        }
        _currentCategoryIndex = index;
    } else if (index == _currentCategoryIndex) {
        // Forgotten only if the closed category was the remembered one; closing 1 while 2 is
        // remembered keeps 2. After -1, the next list model opens the first category again.
        _currentCategoryIndex = -1;
    }
    auto handler = CategoryToggled;
    // Raised after the index is updated and the others are closed, so listeners find the accordion
    // settled.
    handler->Invoke(group);
}

FERROX_DESCRIBE(FacilityGroupViewModel) {
    // The fields come from the macro that also declares them, which keeps both lists equal;
    // ToggleExpanded is added by hand.
    VORN_FACILITYGROUPVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToggleExpanded);
}
FERROX_DESCRIBE(FacilityListViewModel) {
    // As with the group, a field added to the macro is recorded here without further change, while
    // methods have to be listed one by one.
    VORN_FACILITYLISTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CollectIncome);
    FERROX_METHOD(builder, ShowHelp);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
