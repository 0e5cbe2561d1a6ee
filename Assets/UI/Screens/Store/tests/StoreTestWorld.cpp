/*
 * Builds a small running game in memory for the store tests and writes what reaches its edges into
 * one ordered list, Seen(). World's constructor goes from the parsed reference to the rules and
 * player state, then to the order executor, and fills the container last. An order sent by a
 * screen is recorded by ExecutedOrders and, for most kinds, run against the same rules and state
 * that World's accessors read. The container's factories capture nothing and go through
 * World::s_World when they are called, so they need a live World, and only one at a time.
 */
#include "StoreTestWorld.h"

#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/Pipeline.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Common/SpendMoney/SpendMoneyRegistration.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <span>

namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing {

namespace M = Tarnwick::Game::Model;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using M::Enums::CoreStat;
using M::Enums::Resource;

FERROX_DESCRIBE(ExecutedOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}
FERROX_DESCRIBE(NavigationDouble) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

namespace {

// Common records for each World. The constructor looks up "default" and OwnSafe looks up "safe" by
// id, so those ids must stay. The money upsells leave a hole on purpose: 1500 lies in neither
// 0..1000 nor 2000..10000.
const char* const kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8" energyRefillMax="50" energyRefillCost="10" healingCoef="0.5"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
    <r refClass="StoreItemRef" id="pveRefill" nameId="PveRefill" type="PveEnergyRefill" price_HC="10"/>
    <r refClass="StoreItemRef" id="pvpRefill" nameId="PvpRefill" type="PvpEnergyRefill" price_HC="10"/>
    <r refClass="UpsellRef" id="money1" resource="Money" minValue="0" maxValue="1000" minHC="0" maxHC="100"/>
    <r refClass="UpsellRef" id="money2" resource="Money" minValue="2000" maxValue="10000" minHC="200" maxHC="1000"/>
    <r refClass="FacilityRef" id="safe" nameId="Safe" effectIds="" facilityType="Safe" tag="safe"/>
    <r refClass="FacilityUpgradeRef" id="safe1" tag="safe" level="1" lockCapacity="500"/>
    <r refClass="FacilityUpgradeRef" id="safe2" tag="safe" level="2" lockCapacity="5000"/>)";

// Null gives an empty string, so an order with a null id is still recorded, as for example
// "order:use " with nothing after the space.
std::string Text(const System::String* s) {
    return s ? ferrox::ToUtf8(s) : std::string();
}

} // namespace

// One list for the doubles, the container's commands and the tests, which is what makes the order
// between them comparable. It outlives each World: the next constructor empties it, the destructor
// does not.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Matches whole entries, not prefixes: Count("order:buy") does not find "order:buy pveRefill 1".
std::int32_t Count(const std::string& entry) {
    return static_cast<std::int32_t>(std::count(Seen().begin(), Seen().end(), entry));
}

// The text is bound to the action as its target because the callback captures nothing. The entry
// is added each time the action is invoked, not when it is made.
ferrox::Ref<System::Action<>> Recording(const char* entry) {
    return System::Action<>::Bind(ferrox::NewString(entry), [](System::String* text) {
        Seen().push_back(ferrox::ToUtf8(text));
    });
}

// The shared last step of the orders that really run. The executor must be set first, which World
// does right after creating the facade. Its cast throws on a wrong type, while an object that is
// not an order becomes a null reference.
void ExecutedOrders::Run(const ObjectRef& order) {
    dynamic_cast<ClientKit::Orders::OrderExecutor&>(*executor).Execute(
        ferrox::Ref<ClientKit::Orders::Order>(
            dynamic_cast<ClientKit::Orders::Order*>(order.Get())));
}

// The entry is written before the order runs, so whatever the order sets off is listed after it.
// It must also come before the id is moved into the arguments. A call with "pveRefill", 1 and true
// records "order:buy pveRefill 1 free".
void ExecutedOrders::BuyStoreItem(ferrox::StringRef itemId, std::int32_t count, bool canUseFree) {
    Seen().push_back("order:buy " + Text(itemId.Get()) + " " + std::to_string(count) +
                     (canUseFree ? " free" : ""));
    auto order = M::Orders::BuyStoreItemOrder::New();
    order->args->itemId = std::move(itemId);
    order->args->itemCount = count;
    order->args->canUseFree = canUseFree;
    Run(order);
}

void ExecutedOrders::UseStoreItem(ferrox::StringRef itemId) {
    Seen().push_back("order:use " + Text(itemId.Get()));
    auto order = M::Orders::UseStoreItemOrder::New();
    order->args->itemId = std::move(itemId);
    Run(order);
}

// The cost is the caller's own figure, recorded and passed on unchanged; nothing here works it out
// again.
void ExecutedOrders::PurchaseHeal(std::int32_t cost) {
    Seen().push_back("order:heal " + std::to_string(cost));
    auto order = M::Orders::PurchaseHealOrder::New();
    order->args->cost = cost;
    Run(order);
}

// Only the money part is recorded, though the whole map goes into the order. A null map and a map
// without money both read "order:money 0".
void ExecutedOrders::PurchaseResourcesForHCOrder(
    Tarnwick::Game::Play::PlayOrdersTypes::ResourceMap required,
    ferrox::Ref<M::Enums::AnalyticSinkInfo> sinkInfo) {
    Seen().push_back("order:money " +
                     std::to_string(required ? required->GetValue(Resource::Money, 0) : 0));
    auto order = M::Orders::PurchaseResourcesForHCOrder::New();
    order->args->requiredResources = std::move(required);
    order->args->sinkInfo = std::move(sinkInfo);
    Run(order);
}

void ExecutedOrders::UpgradePlayerClassAbility(
    ferrox::Ref<Tarnwick::Game::Play::PlayOrdersTypes::R::PlayerClasses::PlayerClassAbilityRef>
        abilityRef,
    bool isInstant) {
    // A null reference is tolerated in the entry, which then has an empty id, and is passed on to
    // the order as it is.
    Seen().push_back("order:ability " + Text(abilityRef ? abilityRef->id.Get() : nullptr) +
                     (isInstant ? " instant" : ""));
    auto order = M::Orders::UpgradePlayerClassAbilityOrder::New();
    order->args->abilityRef = std::move(abilityRef);
    order->args->isInstant = isInstant;
    Run(order);
}

void ExecutedOrders::SetActivePlayerClass(
    ferrox::Ref<Tarnwick::Game::Play::PlayOrdersTypes::R::PlayerClasses::PlayerClassRef>
        playerClassRef) {
    Seen().push_back("order:class " + Text(playerClassRef ? playerClassRef->id.Get() : nullptr));
    auto order = M::PlayerClasses::SetActivePlayerClassOrder::New();
    order->args->playerClassRef = std::move(playerClassRef);
    Run(order);
}

// Reading the offers has a side effect: each one whose start time is not saved yet gets a save
// order. The rules come from World::s_World, so this needs a live World. The returned list is the
// one fetched before those orders ran.
Tarnwick::Game::Play::PlayOrdersTypes::BundleList ExecutedOrders::GetBundlesOnSale() {
    auto& rules = *World::s_World->rules;
    Tarnwick::Game::Play::PlayOrdersTypes::BundleList offers = rules.GetBundlesOnSale();
    for (const auto& offer : offers)
        if (!rules.IsOfferTimerSaved(offer.Get())) {
            // An offer whose timer is already saved skips this block, so asking for the bundles
            // again adds no entry for it.
            Seen().push_back("order:offer " + Text(offer->id.Get()));
            auto order = M::Orders::SaveOfferStartTimeOrder::New();
            order->args->item = offer;
            Run(order);
        }
    return offers;
}

// No order is run, so money, gold and the player's agents stay as they were; a test can check the
// request but not its outcome.
void ExecutedOrders::PurchaseAgent(ferrox::StringRef agentRefId) {
    Seen().push_back("order:agent " + Text(agentRefId.Get()));
}

// Builds one entry for the whole map: a single gear "vest" with count 2, bought instantly, gives
// "order:gear vestx2 instant". A null map gives just "order:gear". Several gears appear in the
// order the map lists them. Nothing is run.
void ExecutedOrders::PurchaseGearOrder(Tarnwick::Game::Play::PlayOrdersTypes::GearMap gears,
                                       bool instant) {
    std::string entry = "order:gear";
    if (gears)
        for (const auto& pair : gears->GetKeyValueList())
            entry += " " + Text(pair.Key->id.Get()) + "x" + std::to_string(pair.Value);
    Seen().push_back(entry + (instant ? " instant" : ""));
}

// Returns true, so the event counts as handled here. The event object is kept beside its recorded
// name, which lets a test look at what it carried.
bool NavigationDouble::DispatchEvent(UIIoC::Common::Fsm::EventKind, const ObjectRef& evt) {
    events.push_back(evt);
    Seen().push_back(std::string("nav:") + (evt ? evt->GetClass()->name : "null"));
    return true;
}

World::World(const std::string& extraRecords) {
    // Comes first, so entries left by an earlier World cannot appear in this test's list.
    Seen().clear();
    // The extra records land inside the same records element as the common ones, so callers pass
    // bare record elements with no wrapper of their own.
    const std::string xml = std::string("<reference><t><records>") + kRecords + extraRecords +
                            "</records></t></reference>";
    reference = ferrox::New<ClientKit::Reference::Reference>();
    // The span only views the bytes of the local string, so that string has to stay alive through
    // the parse.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    clock = ferrox::New<FixedClock>();
    // Time stands still at this moment unless a test changes the clock, which keeps everything
    // that depends on elapsed time repeatable.
    clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
    rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
    state = M::State::PlayState::New();
    // Tests of locked content rely on this level: a record with levelReq 20 is out of reach.
    state->playerLevel = 10;
    const std::pair<CoreStat, int> stats[] = {{CoreStat::HP, 100},     {CoreStat::EPvE, 50},
                                              {CoreStat::EPvP, 20},    {CoreStat::EAW, 70},
                                              {CoreStat::Offense, 5},  {CoreStat::Defense, 5},
                                              {CoreStat::Influence, 0}};
    for (auto [stat, value] : stats) {
        // Influence is the exception in the table. Its 0 is only the current value, and its
        // maximum is the largest 32-bit integer; the other stats start full, with current equal to
        // maximum.
        state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
        state->curStats->set_Item(stat, value);
    }
    // Pointers to the state's own fields, so each field gets a separate miner. Their last mining
    // time equals the fixed clock, so no time has passed for any of them at the start.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = M::State::Miner::New();
        (*miner)->lastMineTime = clock->now;
    }
    // One preset with one passport entry, and one lock state set to false, to go with the single
    // team slot in the common records.
    auto preset = ferrox::New<M::State::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    preset->agentPassports->Add(0);
    state->teamSlotLockStates->Add(false);
    state->teamPresets->Add(preset);
    state->lastTimeDonated = clock->now;
    // Joins the state to the rules, which were made without one. Stats, miners and team are filled
    // in before this point.
    rules->AssignGame(cfg, state);
    // Set after AssignGame, so these amounts stand whatever the assignment does to the resources.
    // HC is what Gold() and SetGold() work on.
    state->resources->set_Item(Resource::HC, 500);
    state->resources->set_Item(Resource::Money, 1000);

    auto steps = Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New(
        {}, reference.Get(), rules, ferrox::NewString("player-42"));
    orders = ferrox::New<ExecutedOrders>();
    // The same steps object serves the executor and the bound pipeline factory. The factory
    // receives it as a raw pointer, wraps it in a reference again and makes a new pipeline builder
    // on each call.
    orders->executor = ClientKit::Orders::OrderExecutorImpl::New(
        ClientKit::Orders::PipelineFactory::Bind(
            steps,
            [](Tarnwick::Game::Orders::PipelineStepsFactoryImpl* factory) {
                return ObjectRef(
                    ClientKit::Orders::PipelineBuilderImpl::New(
                        ferrox::Ref<Tarnwick::Game::Orders::PipelineStepsFactoryImpl>(factory))
                        .Get());
            }),
        {}, steps, ferrox::New<Tarnwick::Game::Orders::TargetsFactoryImpl>());
    navigation = ferrox::New<NavigationDouble>();
    audio = ferrox::New<Audio::Testing::RecordingAudioManager>();
    // Only sound calls are echoed, and they go into the shared list, so a test can check where a
    // sound falls among orders and commands.
    audio->EchoTo(Audio::Testing::AudioCall::Sound, Seen());
    container = DI::Container::New();
    // Set before any factory can run, since they all read this pointer. Building a second World
    // while one is alive would redirect the first one's container to the second.
    World::s_World = this;
    CRef c = container;
    // The concrete rules and the IPlayInfo below resolve to one object, so code that asks for
    // either sees the same state.
    c->Register<M::Rules::PlayRules>([](CRef) { return World::s_World->rules; });
    c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return World::s_World->rules; });
    c->Register<ClientKit::Reference::IReference>(
        [](CRef) -> ObjectRef { return ObjectRef(World::s_World->reference.Get()); });
    c->Register<Tarnwick::Game::Play::IPlayOrders>(
        [](CRef) -> ObjectRef { return World::s_World->orders; });
    // Registered under a name because IState is shared by several registrations: the store's
    // machine test adds its two sub-stores under the same type with other names.
    c->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("UINavigation"),
        [](CRef) -> ObjectRef { return World::s_World->navigation; });
    c->Register<Audio::IAudioManager>([](CRef) -> ObjectRef { return World::s_World->audio; });
    c->Register<Common::HideSuperDialog>([](CRef) {
        return Common::HideSuperDialog::Static([] { Seen().push_back("hideSuper"); });
    });
    c->Register<Common::HideMainbarDialog>([](CRef) {
        return Common::HideMainbarDialog::Static([] { Seen().push_back("hideMainbar"); });
    });
    c->Register<Common::NotEnoughGoldNotificationCommand>([](CRef) {
        return Common::NotEnoughGoldNotificationCommand::Static(
            [](ferrox::Ref<System::Action<>> onClose) {
                Seen().push_back("notEnoughGold");
                // The notification does not close by itself. Its close action is kept, replacing
                // any earlier one, so that a test can invoke it when the player would dismiss the
                // dialog.
                World::s_World->goldNotificationClose = std::move(onClose);
            });
    });
    c->Register<Common::NavigateToShopBank>([](CRef) {
        return Common::NavigateToShopBank::Static([](Common::StoreFocusItem focus) {
            // The focus is recorded as the number of its enum value. The colon sets these entries
            // apart from the "bank <gold>" ones that the store screen's tests record for another
            // command.
            Seen().push_back("bank:" + std::to_string(static_cast<int>(focus)));
        });
    });
    c->Register<Common::NavigateToGlobeCommand>([](CRef) {
        return Common::NavigateToGlobeCommand::Static([] { Seen().push_back("globe"); });
    });
    c->Register<Common::NavigateToPvpMatchmaking>([](CRef) {
        return Common::NavigateToPvpMatchmaking::Static([] { Seen().push_back("matchmaking"); });
    });
    c->Register<Common::NavigateToFacilitiesCommand>([](CRef) {
        return Common::NavigateToFacilitiesCommand::Static([] { Seen().push_back("facilities"); });
    });
    c->Register<Common::ShowHelp>([](CRef) {
        return Common::ShowHelp::Static([](ObjectRef topic) {
            // The topic arrives as a boxed enum value, so it is unboxed before its number can be
            // recorded.
            Seen().push_back("help:" + std::to_string(static_cast<int>(
                                           ferrox::UnboxAs<M::Enums::HelpTextLink>(topic.Get()))));
        });
    });
    c->Register<Common::EnableScreenCommand>([](CRef) {
        return Common::EnableScreenCommand::Static(
            [](bool enable) { Seen().push_back(enable ? "unblock" : "block"); });
    });
    // These two are the real dialogs' registrations. They are given the same container, so what
    // they resolve from it are the recording orders and commands registered above.
    Common::SpendGoldDialogRegistration::Register(c);
    Common::NotEnoughMoney::NotEnoughMoneyRegistration::Register(c);
}

// The container is disposed while s_World is still set, so a factory called during disposal finds
// its World. The pointer is cleared last; a factory called after that would dereference null.
World::~World() {
    container->Dispose();
    container = nullptr;
    World::s_World = nullptr;
}

// A resource missing from the map reads as 0.
std::int32_t World::Money() {
    return state->resources->GetValue(Resource::Money, 0);
}

std::int32_t World::Gold() {
    return state->resources->GetValue(Resource::HC, 0);
}

// Writes straight into the state, with no order and no entry in Seen(). Call Changed() afterwards
// when an open screen has to notice.
void World::SetMoney(std::int32_t money) {
    state->resources->set_Item(Resource::Money, money);
}

void World::SetGold(std::int32_t gold) {
    state->resources->set_Item(Resource::HC, gold);
}

// Changes the current value only and does not clamp it. SetStat with HP and 40 leaves the player
// at 40 of 100.
void World::SetStat(CoreStat stat, std::int32_t current) {
    state->curStats->set_Item(stat, current);
}

// Sets the count instead of adding to it: giving 2 and then 1 of the same item leaves 1. The id is
// looked up in the reference, so a test supplies its record through extraRecords if the common
// ones lack it.
void World::Give(const char* itemId, std::int32_t count) {
    state->inventory->set_Item(
        reference->Get<M::Reference::Items::ItemRef>(ferrox::NewString(itemId)), count);
}

// Asks the rules and not the inventory map, so the test sees the count that the game code is
// given.
std::int32_t World::Owned(const char* itemId) {
    return rules->GetInventoryItemCount(
        reference->Get<M::Reference::Items::ItemRef>(ferrox::NewString(itemId)).Get());
}

// Adds the Safe through the rules and then sets its upgrade directly, so no order runs and no
// price is paid. With "safe1" the lock capacity is 500, with "safe2" 5000.
void World::OwnSafe(const char* upgradeId) {
    auto safe = reference->Get<M::Reference::Facilities::FacilityRef>(ferrox::NewString("safe"));
    rules->AddFacility(safe)->upgrade =
        reference->Get<M::Reference::Facilities::FacilityUpgradeRef>(ferrox::NewString(upgradeId));
}

void World::Changed() {
    rules->ThrowEvent();
}

// Reads the navigation double's own events, not Seen(), so it still lists everything since this
// World was built after a test has emptied the shared list.
std::vector<std::string> World::Dispatched() const {
    std::vector<std::string> names;
    for (const auto& evt : navigation->events)
        names.push_back(evt ? evt->GetClass()->name : "null");
    return names;
}

// Covers the doubles that World creates, the recording audio manager included. A test file with
// doubles of its own registers them separately.
void RegisterStoreTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ExecutedOrders>(image, "StoreTests");
    ferrox::RegisterClass<NavigationDouble>(image, "StoreTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
    ferrox::RegisterClass<FixedClock>(image, "StoreTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing
