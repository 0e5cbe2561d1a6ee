/*
 * Lists the gear and agents a mission still lacks and buys them one by one or all together.
 * PlayRules supplies the requirement, the dialog's view model turns each missing entry into an
 * item through one of two factories, and orders go out through IPlayOrders. Each of the three view
 * models made by a New here subscribes to the rules there and unsubscribes in OnDestroyed, so it
 * has to be destroyed when no longer needed. Buying takes two steps: _spendMoney gets the price
 * and a callback, and only the callback places the order.
 */
#include "UI/Screens/Pve/GearRequirement/GearRequirementViewModels.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
using M::Reference::Agents::AgentRef;
using M::Reference::Gear::GearRef;
using Orders = ::Vorn::Tarnwick::Game::Play::IPlayOrders;
using ObjectRef = ferrox::Ref<System::Object>;

// Turns a null text into an empty one, so the readers below don't hand null to a label or picture.
ferrox::StringRef ItemText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
// An object of another type is treated like null and raises the same error. The New functions call
// this first, before anything is created or subscribed.
PlayRulesRef RequirementRules(const ObjectRef& info) {
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    return PlayRulesRef(rules);
}
// The type is checked when an order is placed and not in New, so a null or unsuitable object
// raises only at that point.
Orders& OrdersOf(const ObjectRef& orders) {
    auto* face = dynamic_cast<Orders*>(orders.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}
SinkRef Sink(ferrox::StringRef name, std::string_view category) {
    auto sink = M::Enums::AnalyticSinkInfo::New();
    sink->itemName = std::move(name);
    // The view is copied into a std::string first because c_str guarantees a terminator, which a
    // string_view doesn't.
    sink->itemCategory = ferrox::NewString(std::string(category).c_str());
    return sink;
}
// An action that does nothing, for the callback of _spendMoney that none of the purchases here
// needs.
ferrox::Ref<System::Action<>> Nothing() {
    return System::Action<>::Static([] {});
}
} // namespace

// Defines a getter that wraps a Read method in a cached readable, so price() hands out what
// ReadPrice computes. The action holds a Ref to the view model. Class_ must have both methods
// declared with matching types.
#define VORN_REQUIREMENT_CACHED(Class_, Type_, Getter_, Reader_)                                   \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }

// ---- a missing gear

FERROX_DESCRIBE(PveGearItemViewModel) {
    VORN_PVEGEARITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Buy);
}
PveGearItemViewModel::PveGearItemViewModel() = default;
PveGearItemViewModel::~PveGearItemViewModel() = default;

// The rules and the gear are checked before the object exists, so a failed call leaves no
// subscription behind. The spender may be null; Buy then does nothing.
ferrox::Ref<PveGearItemViewModel> PveGearItemViewModel::New(ObjectRef info, ObjectRef orders,
                                                            GearRefRef gear,
                                                            PveMissionRefRef mission,
                                                            SpendMoneyRef spendMoney) {
    PlayRulesRef rules = RequirementRules(info);
    if (!gear)
        ferrox::corlib::ThrowArgumentNull("gear");
    auto vm = ferrox::New<PveGearItemViewModel>();
    vm->_info = rules;
    vm->_orders = std::move(orders);
    vm->_gearRef = std::move(gear);
    vm->_mission = std::move(mission);
    vm->_spendMoney = std::move(spendMoney);
    // Subscribing comes last, so a notification can't reach an item whose fields are still empty.
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&PveGearItemViewModel::HandleStateChanged>(vm));
    return vm;
}
void PveGearItemViewModel::OnDestroyed() {
    // The subscription may hold the last reference to this object, and the base call below still
    // needs it.
    ferrox::Ref<PveGearItemViewModel> keep(this);
    // The action is built anew, so the removal depends on delegates matching by object and method
    // and not by identity.
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&PveGearItemViewModel::HandleStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}
// Gives the number still lacking, not the mission's full demand. A missing requirement, a missing
// gear table or a gear that isn't in it leaves the count at 0, which also turns canBuy off.
std::int32_t PveGearItemViewModel::GetRequiredCount() {
    auto requirement = _info->GetPveMissionRequirement(_mission.Get());
    std::int32_t missing = 0;
    if (requirement && requirement->gears)
        requirement->gears->TryGetValue(_gearRef, &missing);
    return missing;
}
ferrox::StringRef PveGearItemViewModel::ReadName() {
    return ItemText(_gearRef->get_name());
}
ferrox::StringRef PveGearItemViewModel::ReadIcon() {
    return ItemText(_gearRef->icon);
}
// The price of one piece; Buy multiplies it by the count. It comes from the rules and not from the
// gear's own data.
std::int32_t PveGearItemViewModel::ReadPrice() {
    return _info->GetEffectiveGearCost(_gearRef.Get());
}
std::int32_t PveGearItemViewModel::ReadHaveCount() {
    return _info->GetInventoryItemCount(_gearRef.Get());
}
// Says only that something is lacking. The player's money plays no part here; Buy leaves that to
// _spendMoney.
bool PveGearItemViewModel::ReadCanBuy() {
    return GetRequiredCount() > 0;
}
VORN_REQUIREMENT_CACHED(PveGearItemViewModel, ferrox::StringRef, name, ReadName)
VORN_REQUIREMENT_CACHED(PveGearItemViewModel, ferrox::StringRef, icon, ReadIcon)
VORN_REQUIREMENT_CACHED(PveGearItemViewModel, std::int32_t, price, ReadPrice)
VORN_REQUIREMENT_CACHED(PveGearItemViewModel, std::int32_t, requiredCount, GetRequiredCount)
VORN_REQUIREMENT_CACHED(PveGearItemViewModel, std::int32_t, haveCount, ReadHaveCount)
VORN_REQUIREMENT_CACHED(PveGearItemViewModel, bool, canBuy, ReadCanBuy)

SinkRef PveGearItemViewModel::GetAnalyticSinkInfoUpgrade() {
    return Sink(_gearRef->id, M::Enums::ItemCategory::CONSUMABLES);
}
void PveGearItemViewModel::Buy() {
    if (!_spendMoney)
        return;
    // Charges for all missing pieces at once: 3 pieces at 150 make 450. The order isn't placed
    // here but in OnPurchase, when _spendMoney calls it.
    _spendMoney->Invoke(price()->get_value() * requiredCount()->get_value(),
                        M::Enums::Resource::Money, Nothing(),
                        System::Action<>::Create<&PveGearItemViewModel::OnPurchase>(
                            ferrox::Ref<PveGearItemViewModel>(this)),
                        GetAnalyticSinkInfoUpgrade());
}
void PveGearItemViewModel::OnPurchase() {
    // The order takes a map of gears to counts, so a single gear goes in as a map with one entry.
    // The dialog sends its whole table through the same call.
    auto gears = ::Vorn::Tarnwick::Game::Play::PlayOrdersTypes::GearMap::Element::New();
    gears->set_Item(_gearRef, requiredCount()->get_value());
    OrdersOf(_orders).PurchaseGearOrder(gears, true);
}

// ---- a missing agent

FERROX_DESCRIBE(PveAgentItemViewModel) {
    VORN_PVEAGENTITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Buy);
}
PveAgentItemViewModel::PveAgentItemViewModel() = default;
PveAgentItemViewModel::~PveAgentItemViewModel() = default;

// Follows the gear version but takes no mission, because an agent has no count to look up: it is
// either missing or not.
ferrox::Ref<PveAgentItemViewModel> PveAgentItemViewModel::New(ObjectRef info, ObjectRef orders,
                                                              AgentRefRef agent,
                                                              SpendMoneyRef spendMoney) {
    PlayRulesRef rules = RequirementRules(info);
    if (!agent)
        ferrox::corlib::ThrowArgumentNull("agent");
    auto vm = ferrox::New<PveAgentItemViewModel>();
    vm->_info = rules;
    vm->_orders = std::move(orders);
    vm->_agent = std::move(agent);
    vm->_spendMoney = std::move(spendMoney);
    // As with gear, the fields are filled before the first notification can arrive.
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&PveAgentItemViewModel::HandleStateChanged>(vm));
    return vm;
}
void PveAgentItemViewModel::OnDestroyed() {
    // Holds the object until the base class has finished, even if the rules had the last
    // reference.
    ferrox::Ref<PveAgentItemViewModel> keep(this);
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&PveAgentItemViewModel::HandleStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}
ferrox::StringRef PveAgentItemViewModel::ReadName() {
    return ItemText(_agent->get_name());
}
ferrox::StringRef PveAgentItemViewModel::ReadIcon() {
    return ItemText(_agent->icon);
}
ferrox::StringRef PveAgentItemViewModel::ReadBackground() {
    return ItemText(_agent->backgroundImage);
}
// Read directly from the agent's data, unlike the gear price, which the rules work out.
std::int32_t PveAgentItemViewModel::ReadPrice() {
    return _agent->cost_MON;
}
VORN_REQUIREMENT_CACHED(PveAgentItemViewModel, ferrox::StringRef, name, ReadName)
VORN_REQUIREMENT_CACHED(PveAgentItemViewModel, ferrox::StringRef, icon, ReadIcon)
VORN_REQUIREMENT_CACHED(PveAgentItemViewModel, ferrox::StringRef, background, ReadBackground)
VORN_REQUIREMENT_CACHED(PveAgentItemViewModel, std::int32_t, price, ReadPrice)

SinkRef PveAgentItemViewModel::GetAnalyticSinkInfo() {
    return Sink(_agent->id, M::Enums::ItemCategory::AGENT);
}
// Charges the plain price, since an agent is bought once. Without a spender the click has no
// effect.
void PveAgentItemViewModel::Buy() {
    if (!_spendMoney)
        return;
    _spendMoney->Invoke(price()->get_value(), M::Enums::Resource::Money, Nothing(),
                        System::Action<>::Create<&PveAgentItemViewModel::OnPurchase>(
                            ferrox::Ref<PveAgentItemViewModel>(this)),
                        GetAnalyticSinkInfo());
}
void PveAgentItemViewModel::OnPurchase() {
    // Agents are ordered by id, while a gear order carries the gear references themselves.
    OrdersOf(_orders).PurchaseAgent(_agent->id);
}

// ---- the dialog

FERROX_DESCRIBE(IPveReqirementsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(PveGearReqirementsViewModel) {
    VORN_PVEGEARREQIREMENTSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, BuyAll);
    FERROX_METHOD(builder, Close);
}
PveGearReqirementsViewModel::PveGearReqirementsViewModel() = default;
PveGearReqirementsViewModel::~PveGearReqirementsViewModel() = default;

ferrox::Ref<PveGearReqirementsViewModel> PveGearReqirementsViewModel::New(
    ObjectRef info, ObjectRef orders, PveMissionRefRef mission, ferrox::Ref<System::Action<>> close,
    ferrox::Ref<PveGearItemViewModelFactory> gearItemFactory,
    ferrox::Ref<PveAgentItemViewModelFactory> agentItemFactory, SpendMoneyRef spendMoney) {
    PlayRulesRef rules = RequirementRules(info);
    if (!mission)
        ferrox::corlib::ThrowArgumentNull("pveMission");
    // MakeItem invokes both factories unchecked, so neither may be null, even for a mission that
    // needs only gear or only agents.
    if (!gearItemFactory || !agentItemFactory)
        ferrox::corlib::ThrowArgumentNull("gearItemFactory");
    auto vm = ferrox::New<PveGearReqirementsViewModel>();
    vm->_info = rules;
    vm->_orders = std::move(orders);
    vm->_mission = std::move(mission);
    vm->_close = std::move(close);
    vm->_gearItemFactory = std::move(gearItemFactory);
    vm->_agentItemFactory = std::move(agentItemFactory);
    vm->_spendMoney = std::move(spendMoney);
    // Placed after the last field, because HandleStateChanged reads _info, _mission and _close
    // straight away.
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&PveGearReqirementsViewModel::HandleStateChanged>(vm));
    return vm;
}
void PveGearReqirementsViewModel::OnDestroyed() {
    ferrox::Ref<PveGearReqirementsViewModel> keep(this);
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&PveGearReqirementsViewModel::HandleStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// The two tables read in opposite ways: a gear's value is the number missing, so 0 is good, while
// an agent's value says whether the demand is met, so true is good. Gears {A: 0, B: 2} give false
// at B. No requirement at all counts as satisfied.
bool PveGearReqirementsViewModel::IsEverythingSatisfied() {
    auto requirement = _info->GetPveMissionRequirement(_mission.Get());
    if (!requirement)
        return true;
    if (requirement->gears)
        for (const auto& pair : requirement->gears->GetKeyValueList())
            if (pair.Value != 0)
                return false;
    if (requirement->agents)
        for (const auto& pair : requirement->agents->GetKeyValueList())
            if (!pair.Value)
                return false;
    return true;
}

// Adds cost times missing count for gear and the plain cost of each missing agent. With 2 missing
// at 100, 0 missing at 500 and one missing agent at 300, the total is 200 + 0 + 300 = 500. Gear
// with nothing missing needs no test, as it adds 0.
std::int32_t PveGearReqirementsViewModel::ReadTotalPrice() {
    auto requirement = _info->GetPveMissionRequirement(_mission.Get());
    std::int32_t total = 0;
    if (!requirement)
        return total;
    if (requirement->gears)
        for (const auto& pair : requirement->gears->GetKeyValueList())
            total += _info->GetEffectiveGearCost(pair.Key.Get()) * pair.Value;
    // The key is tested as well, because the cost is read from the agent itself.
    if (requirement->agents)
        for (const auto& pair : requirement->agents->GetKeyValueList())
            if (!pair.Value && pair.Key)
                total += pair.Key->cost_MON;
    return total;
}
VORN_REQUIREMENT_CACHED(PveGearReqirementsViewModel, std::int32_t, totalPrice, ReadTotalPrice)
VORN_REQUIREMENT_CACHED(PveGearReqirementsViewModel, bool, canByAll, ReadCanByAll)
#undef VORN_REQUIREMENT_CACHED

ferrox::Ref<System::Collections::Generic::List<ObjectRef>>
PveGearReqirementsViewModel::ReadRequirements() {
    // Missing agents come first and gear second, which sets the order of the list. With no
    // requirement the result is an empty list and not null.
    auto list = System::Collections::Generic::List<ObjectRef>::New();
    auto requirement = _info->GetPveMissionRequirement(_mission.Get());
    if (!requirement)
        return list;
    if (requirement->agents)
        for (const auto& pair : requirement->agents->GetKeyValueList())
            if (!pair.Value)
                list->Add(ObjectRef(pair.Key.Get()));
    // A gear gives one entry however many pieces are missing; the count is shown by its item.
    if (requirement->gears)
        for (const auto& pair : requirement->gears->GetKeyValueList())
            if (pair.Value >= 1)
                list->Add(ObjectRef(pair.Key.Get()));
    return list;
}
// The list mixes gear and agents as plain objects, so the type found at run time picks the
// factory. An object of neither type gives null.
ObjectRef PveGearReqirementsViewModel::MakeItem(ObjectRef requirement) {
    if (auto* gear = dynamic_cast<GearRef*>(requirement.Get()))
        return _gearItemFactory->Invoke(GearRefRef(gear), _mission);
    if (auto* agent = dynamic_cast<AgentRef*>(requirement.Get()))
        return _agentItemFactory->Invoke(AgentRefRef(agent), _mission);
    return nullptr;
}
ferrox::Ref<RequirementItemCollection> PveGearReqirementsViewModel::requirements() {
    using VMRef = ferrox::Ref<PveGearReqirementsViewModel>;
    // Entries are compared by identity, so a gear or agent that is still missing after a state
    // change counts as the same entry and can keep its item. Only new entries need MakeItem.
    return CacheCollection<ObjectRef, ObjectRef>(
        RequirementItemCollection::Query::Create<&PveGearReqirementsViewModel::ReadRequirements>(
            VMRef(this)),
        RequirementItemCollection::Comparer::Static(
            [](ObjectRef a, ObjectRef b) { return a.Get() == b.Get(); }),
        RequirementItemCollection::Factory::Create<&PveGearReqirementsViewModel::MakeItem>(
            VMRef(this)),
        RequirementItemCollection::Remover::Static([](ObjectRef item) {
            // Items subscribe to the rules when created, so one that leaves the list has to be
            // destroyed and not merely released.
            if (auto* vm = dynamic_cast<UIIoC::Common::ViewModels::IDestructible*>(item.Get()))
                vm->Destroy();
        }));
}

void PveGearReqirementsViewModel::HandleStateChanged() {
    // Close runs a callback from outside that may let go of the dialog, and this keeps it alive
    // until the method ends.
    ferrox::Ref<PveGearReqirementsViewModel> keep(this);
    // Runs on each state change, so buying the last missing piece closes the dialog without a
    // further click. The return skips the signal, since a closing dialog has nothing left to
    // refresh.
    if (IsEverythingSatisfied()) {
        Close();
        return;
    }
    SignalStuffThatChanged();
}

SinkRef PveGearReqirementsViewModel::GetAnalyticSinkInfo() {
    // The purchase covers several items, so it is recorded under a fixed pack name and not an
    // item's id.
    return Sink(ferrox::NewString("pve_required_pack"), M::Enums::ItemCategory::REQ_PACK);
}
void PveGearReqirementsViewModel::BuyAll() {
    if (!_spendMoney)
        return;
    // Makes a single payment for the whole list; the separate orders follow in OnPurchaseAll.
    _spendMoney->Invoke(totalPrice()->get_value(), M::Enums::Resource::Money, Nothing(),
                        System::Action<>::Create<&PveGearReqirementsViewModel::OnPurchaseAll>(
                            ferrox::Ref<PveGearReqirementsViewModel>(this)),
                        GetAnalyticSinkInfo());
}
void PveGearReqirementsViewModel::OnPurchaseAll() {
    // The orders below can change the state and so close the dialog, which must outlive this
    // method.
    ferrox::Ref<PveGearReqirementsViewModel> keep(this);
    auto requirement = _info->GetPveMissionRequirement(_mission.Get());
    if (!requirement)
        return;
    // One order for all the gear (entries with nothing missing included), then each agent.
    auto missingAgents = std::vector<AgentRefRef>();
    // The missing agents are copied out before the first order is sent. If the gear order changes
    // the requirement, the second loop still goes through the list as it was.
    if (requirement->agents)
        for (const auto& pair : requirement->agents->GetKeyValueList())
            if (!pair.Value)
                missingAgents.push_back(pair.Key);
    // The requirement's own table already maps gears to missing counts, which is the form the
    // order takes, so it is passed on as it is.
    if (requirement->gears)
        OrdersOf(_orders).PurchaseGearOrder(requirement->gears, true);
    for (const auto& agent : missingAgents)
        OrdersOf(_orders).PurchaseAgent(agent->id);
}
// Only invokes the callback given to New, and does nothing if that is null. Whoever supplied it
// takes the dialog down.
void PveGearReqirementsViewModel::Close() {
    if (_close)
        _close->Invoke();
}

void RegisterGearRequirementClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PveGearItemViewModel>(image, kGearRequirementNamespace);
    ferrox::RegisterClass<PveAgentItemViewModel>(image, kGearRequirementNamespace);
    ferrox::RegisterClass<IPveReqirementsViewModel>(image, kGearRequirementNamespace);
    ferrox::RegisterClass<PveGearReqirementsViewModel>(image, kGearRequirementNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::GearRequirement
