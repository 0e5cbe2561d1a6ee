// The gear shop and the gear details over the real rules (reference records parsed by the real
// loader, a player state bound to them) and the real purchase and speed-up orders run through
// the client's order executor: amounts, prices, the purchase and speed-up with their ribbons (and
// a refused purchase showing none), the shop's item order, badges, tabs and accordion with the
// process-wide memory, the screen's and the dialog's machines, the ribbon's self-closing and the
// texts.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/Pipeline.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Directive/AgencyOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Gear/Details/GearDetailsView.h"
#include "UI/Screens/Gear/Details/GearDetailsViewModel.h"
#include "UI/Screens/Gear/GearShopScreenRegistration.h"
#include "UI/Screens/Gear/GearShopViewModels.h"
#include "UI/Screens/Gear/GearShopViews.h"
#include "UI/Screens/Gear/PurchaseNotification/PurchaseNotification.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Views/Mappers.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Gear::Testing {

namespace M = Tarnwick::Game::Model;
namespace Fsm = UIIoC::Common::Fsm;
namespace D = Gear::Details;
namespace PN = Gear::PurchaseNotification;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using M::Enums::GearType;
using M::Enums::Resource;
using M::Reference::Gear::GearRef;

// All test doubles and callbacks write to this one list, so comparing it whole checks the order of
// calls across objects as well as their content. It is a function-local static so that lambdas
// without captures can reach it. It outlives a test, which is why SetUp clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Time stands still unless a test moves it, so remaining seconds and delivery ends can be compared
// exactly.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    // The time counts as valid from the start, so nothing has to wait for a synchronisation.
    bool HasValidUtcTime() override { return true; }
    // The callback is dropped and null returned: a caller that waits for the answer would never
    // get one.
    ObjectRef RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
// The C++ base class is not enough for the runtime's own class record, so the interface is named
// here as well. The other doubles below do the same.
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// The order facade as far as the gear screens use it: the real orders through the executor.
class LocalOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    // Only the two orders the gear screens send are overridden; the remaining members of the
    // facade come from the base class.
    FERROX_CLASS(LocalOrders, System::Object)
public:
    LocalOrders() = default;
    // This must be set before the first order is sent, because Run dereferences it without a
    // check. SetUp does so right after creating the object.
    ObjectRef executor;
    // The entry is logged before the order runs, so a purchase that the rules refuse still leaves
    // its line. Three pens without the instant flag read "purchase penx3 directive".
    void PurchaseGearOrder(Tarnwick::Game::Play::PlayOrdersTypes::GearMap gears,
                           bool instant) override {
        std::string entry = "purchase";
        for (const auto& pair : gears->GetKeyValueList())
            entry += " " + Text(pair.Key->id) + "x" + std::to_string(pair.Value);
        Log().push_back(entry + (instant ? " instant" : " directive"));
        auto order = M::Orders::PurchaseGearOrder::New();
        order->args->gears = gears;
        order->args->isInstant = instant;
        Run(order);
    }
    // The passport is given out by the rules when the delivery starts, so tests match only the
    // beginning of this entry.
    void SpeedupDurable(std::int32_t passport) override {
        Log().push_back("speedup " + std::to_string(passport));
        auto order = M::Orders::SpeedupDurableOrder::New();
        order->args->passport = passport;
        Run(order);
    }
    // The cast is to a reference, so an executor of another type throws std::bad_cast instead of
    // passing silently. The tests read the player state straight after a purchase and so rely on
    // Execute having finished when it returns.
    template <class O> void Run(const ferrox::Ref<O>& order) {
        dynamic_cast<ClientKit::Orders::OrderExecutor&>(*executor).Execute(
            ferrox::Ref<ClientKit::Orders::Order>(order.Get()));
    }
};
FERROX_DESCRIBE(LocalOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// Seen marks in memory, raising OnChanged on every write.
class MemoryPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(MemoryPrefs, System::Object)
public:
    MemoryPrefs() = default;
    // The keys are gear ids, and a value of 1 marks a gear as seen.
    std::map<std::string, std::int32_t> values;
    // This is null while nobody listens, hence the check before it is invoked.
    ferrox::Ref<Services::PrefsChangedHandler> changed;
    // Every GetInt counts, also for a key that is missing. The badge test uses the number to prove
    // that marks are not read again needlessly.
    std::int32_t reads = 0;
    // A key never written reads as 0, which means unseen. The lookup uses find because operator[]
    // would insert an entry for each gear that is merely asked about.
    std::int32_t GetInt(ferrox::StringRef key) override {
        ++reads;
        auto found = values.find(Text(key));
        return found == values.end() ? 0 : found->second;
    }
    // The value is stored before the event is raised, so a listener that reads back at once gets
    // the new mark. The event is raised even when the value stays the same.
    void SetInt(ferrox::StringRef key, std::int32_t value) override {
        values[Text(key)] = value;
        if (changed)
            changed->Invoke();
    }
    // The combined delegate has to be assigned back, otherwise the new listener would be lost. The
    // same holds for the removal below.
    void add_OnChanged(ferrox::Ref<Services::PrefsChangedHandler> h) override {
        changed = ferrox::corlib::Combine(changed, h);
    }
    void remove_OnChanged(ferrox::Ref<Services::PrefsChangedHandler> h) override {
        changed = ferrox::corlib::Remove(changed, h);
    }
};
FERROX_DESCRIBE(MemoryPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// A state that records what reaches it.
class RecordingState final : public System::Object, public Fsm::IState {
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    // This is set after creation, because ferrox::New calls the default constructor. It begins
    // each event entry, and so tells apart several states writing to one log.
    std::string name;
    void Enter() override { Log().push_back("enter " + name); }
    void Exit() override { Log().push_back("exit " + name); }
    // Every entry has the state's name and the runtime class name of the event, or "null". Only
    // the two event types tested below add their data. The details' own started and finished
    // events are not EvtShowPurchaseNotification, so they appear by class name alone.
    bool DispatchEvent(Fsm::EventKind, const ObjectRef& evt) override {
        std::string entry = name + " got " + (evt ? std::string(evt->GetClass()->name) : "null");
        if (auto* notice = dynamic_cast<PN::EvtShowPurchaseNotification*>(evt.Get()))
            entry += " " + Text(notice->gearRef->id) + " " + std::to_string(notice->gearCount) +
                     (notice->eventType == PN::EventType::Finished ? " finished" : " started");
        if (auto* details = dynamic_cast<EvtShowGearDetails*>(evt.Get()))
            entry += " " + Text(details->gear->id);
        Log().push_back(entry);
        return false; // as a screen's state: the machine around it reacts
    }
};
FERROX_DESCRIBE(RecordingState) {
    builder.AddInterface(ferrox::ClassOf<Fsm::IState>());
}

// The offers service as the shop reports its visits to it.
class RecordingOffers final : public System::Object, public Services::IPlayHavenService {
    FERROX_CLASS(RecordingOffers, System::Object)
public:
    // Only the launch and close of the gear inventory are logged. A call to another member would
    // pass unnoticed by the tests.
    RecordingOffers() = default;
    void Init() override {}
    void GameLaunch() override {}
    void BankLaunch() override {}
    void StoreLaunch() override {}
    void AgentInventoryLaunch() override {}
    void GearInventoryLaunch() override { Log().push_back("gear inventory launch"); }
    void BankClose() override {}
    void StoreClose() override {}
    void AgentInventoryClose() override {}
    void GearInventoryClose() override { Log().push_back("gear inventory close"); }
    void OfferwallClosed() override {}
    void IAPCancelledInStore() override {}
    void TutorialEnd() override {}
    void InsufficientFundsHC() override {}
    void MissionCompleted(ferrox::StringRef) override {}
    void Abort() override {}
    void Destroy() override {}
    bool Enabled() override { return true; }
};
FERROX_DESCRIBE(RecordingOffers) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayHavenService>());
}

// A new test double that is created through the runtime has to be added here, as the five above
// are.
void RegisterGearTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FixedClock>(image, "GearTests");
    ferrox::RegisterClass<LocalOrders>(image, "GearTests");
    ferrox::RegisterClass<MemoryPrefs>(image, "GearTests");
    ferrox::RegisterClass<RecordingState>(image, "GearTests");
    ferrox::RegisterClass<RecordingOffers>(image, "GearTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear::Testing

// This stands outside the test namespace because the engine test base looks for a global function.
// The static image is built once and shared by the tests of this program.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "GearTests",
        [](ferrox::Image& image) {
            // The game's classes come first, followed by the doubles that implement its
            // interfaces.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Gear::Testing::RegisterGearTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Gear::Testing {
namespace {

// Gear of every class and type (the player is at level 6). "pen" costs 250 money and takes 60 s;
// "lock7" and "lock12" need those levels, "rank" a PvP rating of 900 and no level, "cape" the
// mission "m1".
const char* kGear =
    R"(<r refClass="GearRef" id="pen" nameId="Pen" gearClass="Gadgets" gearType="Regular" priceSC="250" priceHC="0" purchaseDurationSec="60" statBoostAttack="4" statBoostDefence="2" rarity="Legendary"/>
    <r refClass="GearRef" id="cheap" nameId="Cheap" gearClass="Gadgets" gearType="Regular" priceSC="10" priceHC="0" purchaseDurationSec="30"/>
    <r refClass="GearRef" id="owned" nameId="Owned" gearClass="Gadgets" gearType="Regular" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="lock12" nameId="Lock12" gearClass="Gadgets" gearType="Regular" priceSC="10" priceHC="0" playerLevelLock="12"/>
    <r refClass="GearRef" id="lock7" nameId="Lock7" gearClass="Gadgets" gearType="Regular" priceSC="10" priceHC="0" playerLevelLock="7"/>
    <r refClass="GearRef" id="rank" nameId="Rank" gearClass="Gadgets" gearType="Regular" priceSC="10" priceHC="0" playerLevelLock="0" mmrLock="900"/>
    <r refClass="GearRef" id="hidden" nameId="Hidden" gearClass="Gadgets" gearType="Regular" priceSC="10" priceHC="0" isInShop="false"/>
    <r refClass="GearRef" id="special" nameId="Special" gearClass="Gadgets" gearType="Special" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="secret" nameId="Secret" gearClass="Gadgets" gearType="Secret" priceSC="10" priceHC="0" playerLevelLock="9"/>
    <r refClass="GearRef" id="qitem" nameId="QItem" gearClass="Gadgets" gearType="QItems" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="rep" nameId="Rep" gearClass="Gadgets" gearType="Reputation" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="gift" nameId="Gift" gearClass="Gadgets" gearType="Gift" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="coat" nameId="Coat" gearClass="Clothes" gearType="Regular" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="cape" nameId="Cape" gearClass="Clothes" gearType="Regular" priceSC="10" priceHC="0" missionIdlock="m1"/>
    <r refClass="PveMissionRef" id="m1" actionsNum="1" actionRewardId="rank1Reward"/>
    <r refClass="GearRef" id="car" nameId="Car" gearClass="Vehicles" gearType="Regular" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="knife" nameId="Knife" gearClass="Melee" gearType="Regular" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="gun" nameId="Gun" gearClass="Handguns" gearType="Regular" priceSC="10" priceHC="0"/>
    <r refClass="GearRef" id="laser" nameId="Laser" gearClass="Special" gearType="Regular" priceSC="10" priceHC="0"/>)";

// These are the records the rules need besides the gear. The two strings depend on each other,
// since the mission "m1" among the gear records names "rank1Reward" from here. They must be loaded
// together, as SetUp does.
const char* kBaseRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
    <r refClass="UpsellRef" id="time" resource="Time" minValue="0" maxValue="3600" minHC="0" maxHC="36"/>)";

// Each test gets a fresh reference, clock, rules, player state, order executor and container.
// Tests work on real rules and change the state directly where that is shorter than playing up to
// it.
class GearTest : public EngineApiTest {
protected:
    // The order follows the dependencies: the rules need the records and the clock, the orders
    // need the rules, and the container's factories need them all.
    void SetUp() override {
        EngineApiTest::SetUp();
        // The log belongs to the process, so entries of the preceding test would otherwise stand
        // in front of this one's.
        Log().clear();
        // The shop keeps its last tab and expanded categories beyond the life of a view model.
        // Without the reset, the result of a shop test would depend on which test ran before it.
        GearShopScreenViewModel::ResetMemory();
        const std::string xml = std::string("<reference><t><records>") + kBaseRecords + kGear +
                                "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The loader takes bytes, and size() leaves out the string's terminating zero, which is
        // not part of the XML.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<FixedClock>();
        // Any fixed instant would do, as the tests compare only differences from it.
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        // The rules keep using this same clock, which is why moving its time later is enough to
        // age a delivery.
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        // Level 6 lies just below the first level lock. "lock7", "secret" with 9 and "lock12" are
        // above the player, and gear without a level lock is not.
        state->playerLevel = 6;
        // Each miner starts at the clock's present time, so there is no elapsed time to make up
        // for on the first calculation.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        using M::Enums::CoreStat;
        for (auto [stat, value] : {std::pair{CoreStat::HP, 100}, std::pair{CoreStat::EPvE, 50},
                                   std::pair{CoreStat::EPvP, 20}, std::pair{CoreStat::EAW, 70},
                                   std::pair{CoreStat::Offense, 5}, std::pair{CoreStat::Defense, 5},
                                   std::pair{CoreStat::Influence, 0}}) {
            // The listed stats start at their maximum, except influence: it starts at 0 and gets
            // the largest 32-bit integer as its limit, so the limit never matters in a test.
            state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
            state->curStats->set_Item(stat, value);
        }
        auto preset = ferrox::New<M::State::Teams::TeamPreset>();
        preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        // Five slots are filled with passport 0. The lock flag is i != 0, so the first slot is
        // open and the other four are locked.
        for (int i = 0; i < 5; ++i) {
            preset->agentPassports->Add(0);
            state->teamSlotLockStates->Add(i != 0);
        }
        state->teamPresets->Add(preset);
        state->lastTimeDonated = clock->GetUtcTime();
        // The state is filled before the rules are bound to it. The money and the owned gear
        // follow afterwards without an event, which works because no view model is listening yet.
        rules->AssignGame(cfg, state);
        // This covers every purchase below many times over, the largest costing 750, so no test
        // fails for lack of money by accident.
        state->resources->set_Item(Resource::Money, 100000);
        state->resources->set_Item(Resource::HC, 500);
        Give("owned", 1);

        auto steps = Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New({}, reference.Get(),
                                                                           rules, S("player-42"));
        orders = ferrox::New<LocalOrders>();
        // The executor gets the real pipeline. Its factory is bound to the steps object created
        // above, and the same object is passed again as an argument of its own.
        orders->executor = ClientKit::Orders::OrderExecutorImpl::New(
            ClientKit::Orders::PipelineFactory::Bind(
                steps,
                [](Tarnwick::Game::Orders::PipelineStepsFactoryImpl* factory) {
                    // Every call makes a new builder around the shared steps, so no order inherits
                    // the pipeline of an earlier one.
                    return ObjectRef(
                        ClientKit::Orders::PipelineBuilderImpl::New(
                            ferrox::Ref<Tarnwick::Game::Orders::PipelineStepsFactoryImpl>(factory))
                            .Get());
                }),
            {}, steps, ferrox::New<Tarnwick::Game::Orders::TargetsFactoryImpl>());
        events = Services::Analytics::GameEvents::New();
        // Only the speed-up event gets a handler. It writes its fields into one line, so that a
        // test can compare them all at once.
        events->OnSpeedUp = Services::Analytics::GameEventTypes::OnItemInfo::Static(
            [](ferrox::Ref<M::Enums::AnalyticItemInfo> info) {
                Log().push_back(
                    "speed-up event " + Text(info->itemName) + " " + Text(info->itemCategory) +
                    " " + Text(info->source) + "/" + Text(info->sourceType) + " currency " +
                    std::to_string(static_cast<int>(info->itemCurrency)) + " " +
                    std::to_string(info->currencyAmount) + " x" + std::to_string(info->quantity));
            });
        prefs = ferrox::New<MemoryPrefs>();
        // The static copies must be in place before anything is resolved from the container,
        // because its factories read them and not the members.
        s_rules = rules;
        s_orders = orders;
        s_events = events;
        s_prefs = prefs;
        c = DI::Container::New();
        // These lambdas capture nothing and so cannot see the fixture. They read the static at the
        // moment they are called and hand out the very object the test holds.
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        c->Register<Tarnwick::Game::Play::IPlayOrders>([](CRef) -> ObjectRef { return s_orders; });
        c->Register<Services::Analytics::GameEvents>([](CRef) { return s_events; });
        c->Register<Services::IPlayerPrefsWrapper>([](CRef) -> ObjectRef { return s_prefs; });
    }
    // The static references would otherwise keep this test's rules and orders alive after it. The
    // shop's memory is reset here too, so that nothing of it reaches other fixtures.
    void TearDown() override {
        s_rules = nullptr;
        s_orders = nullptr;
        s_events = nullptr;
        s_prefs = nullptr;
        c = nullptr;
        GearShopScreenViewModel::ResetMemory();
        EngineApiTest::TearDown();
    }
    // An unknown id fails with its name. The check is EXPECT because GoogleTest's ASSERT cannot be
    // used in a function that returns a value, so the test then goes on with a null gear.
    ferrox::Ref<GearRef> Gear(const char* id) {
        ferrox::Ref<GearRef> gear = reference->Get<GearRef>(S(id));
        EXPECT_TRUE(gear) << id;
        return gear;
    }
    // This sets the count and does not add to it: Give("pen", 2) means two pens in all. No event
    // is raised, so a view model that already exists notices it only after rules->ThrowEvent().
    // The id is looked up as an ItemRef, the key type of the inventory.
    void Give(const char* id, std::int32_t count) {
        state->inventory->set_Item(reference->Get<M::Reference::Items::ItemRef>(S(id)), count);
    }
    // A spend-money command that pays at once (the player holds the price) and records.
    static ferrox::Ref<D::SpendMoneyStep> Paying() {
        // No money is taken here. The order that follows deducts the price, so a balance checked
        // after a purchase has dropped exactly once.
        return D::SpendMoneyStep::Static([](std::int32_t amount, Resource resource,
                                            ferrox::Ref<System::Action<>>,
                                            ferrox::Ref<System::Action<>> onPurchase,
                                            ferrox::Ref<M::Enums::AnalyticSinkInfo> sink) {
            Log().push_back("pay " + std::to_string(amount) +
                            (resource == Resource::HC ? " HC " : " money ") + Text(sink->itemName));
            // The continuation runs inside the call, which makes the order and the ribbon follow
            // the "pay" entry in the log before Purchase() returns.
            onPurchase->Invoke();
        });
    }
    // Every callback writes to the log, so one comparison shows payment, order and ribbon in
    // sequence. Another payment step can be passed in to hold the purchase back. Tests that keep
    // the view model end it with Destroy().
    ferrox::Ref<D::GearDetailsViewModel> Details(const char* id,
                                                 ferrox::Ref<D::SpendMoneyStep> pay = Paying()) {
        return D::GearDetailsViewModel::New(
            Gear(id), rules, orders, System::Action<>::Static([] { Log().push_back("close"); }),
            System::Action<>::Static([] { Log().push_back("started ribbon"); }),
            D::ShowDeliveredDelegate::Static(
                [](std::int32_t n) { Log().push_back("finished ribbon " + std::to_string(n)); }),
            prefs, events, std::move(pay));
    }
    // The registration has to come first, because the category factory is resolved from the
    // container. A test may open several shops, so registering again on the same container must
    // work. Creating the shop logs "open", and destroying it logs "close shop".
    ferrox::Ref<GearShopScreenViewModel> Shop() {
        GearShopScreenRegistrationSteps::Register(c);
        return GearShopScreenViewModel::New(
            rules, prefs, c->Resolve<CategoryViewModelFactory>(),
            System::Action<>::Static([] { Log().push_back("help"); }),
            System::Action<>::Static([] { Log().push_back("open"); }),
            System::Action<>::Static([] { Log().push_back("close shop"); }));
    }
    // The ids come in display order, so comparing the list also checks the sorting. The cast to
    // the concrete item is needed to reach its gear, which the interface does not offer.
    static std::vector<std::string> Ids(const ferrox::Ref<IGearShopCategoryViewModel>& category) {
        std::vector<std::string> ids;
        auto items = category->items();
        for (std::int32_t i = 0; i < items->get_Count(); ++i)
            ids.push_back(
                Text(dynamic_cast<GearShopItemViewModel&>(*items->get_Item(i))._gearRef->id));
        return ids;
    }
    // The index is the position in the tab: 0 Regular, 1 Special, 2 Secret, 3 QItems, 4
    // Reputation.
    static ferrox::Ref<IGearShopCategoryViewModel> Category(GearShopScreenViewModel& shop,
                                                            std::int32_t index) {
        return shop.categories()->get_Item(index);
    }
    // One letter per category, "c" for collapsed and "E" for expanded. "cEccc" means that only the
    // second one, Special, is open.
    static std::string Collapsed(GearShopScreenViewModel& shop) {
        std::string flags;
        auto list = shop.categories();
        for (std::int32_t i = 0; i < list->get_Count(); ++i)
            flags += list->get_Item(i)->isCollapsed()->get_value() ? 'c' : 'E';
        return flags;
    }
    // Moving the clock alone ends no delivery. The rules have to be told to look at their running
    // activities, which CheckDurables does.
    void Later(std::int32_t seconds) {
        clock->now = clock->now.AddSeconds(seconds);
        rules->CheckDurables();
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    ferrox::Ref<LocalOrders> orders;
    ferrox::Ref<Services::Analytics::GameEvents> events;
    ferrox::Ref<MemoryPrefs> prefs;
    CRef c;
    // These are the same objects as the members above, reachable from lambdas without captures.
    // They are set only between SetUp and TearDown.
    static inline ferrox::Ref<M::Rules::PlayRules> s_rules;
    static inline ferrox::Ref<LocalOrders> s_orders;
    static inline ferrox::Ref<Services::Analytics::GameEvents> s_events;
    static inline ferrox::Ref<MemoryPrefs> s_prefs;
};

// ---- gear details

TEST_F(GearTest, DetailsOpenAtOneAndMarkTheGearSeen) {
    auto vm = Details("pen");
    // Creating the view model is enough to write the mark. If it were missing, operator[] would
    // yield 0 and the check would fail.
    EXPECT_EQ(prefs->values["pen"], 1);
    EXPECT_EQ(vm->amountToBuy()->get_value(), 1);
    EXPECT_EQ(vm->price()->get_value(), 250);
    // One is the least that can be bought, so the amount starts at its lower end.
    EXPECT_FALSE(vm->canDecreaseAmount()->get_value());
    EXPECT_TRUE(vm->canIncreaseAmount()->get_value());
    EXPECT_EQ(vm->state()->get_value(), D::State::Normal);
    EXPECT_EQ(vm->statAttack()->get_value(), 4);
    EXPECT_EQ(vm->statDefence()->get_value(), 2);
    // Without a delivery the bar is empty. This is a separate case from a delivery of no length,
    // for which DeliveryProgress gives a full bar.
    EXPECT_EQ(vm->progress()->get_value(), 0.0f);
    EXPECT_EQ(vm->remainingTime()->get_value(), 0);
    EXPECT_EQ(vm->speedUpPrice()->get_value(), 0);
    vm->IncreaseAmount();
    vm->IncreaseAmount();
    EXPECT_EQ(vm->price()->get_value(), 750); // 3 x 250
    // The amount goes from 3 to 10 and stops there. Money is not what limits it, as 100000 would
    // pay for 400 pens.
    for (int i = 0; i < 7; ++i)
        vm->IncreaseAmount();
    EXPECT_EQ(vm->amountToBuy()->get_value(), 10);
    EXPECT_FALSE(vm->canIncreaseAmount()->get_value());
    EXPECT_TRUE(vm->canDecreaseAmount()->get_value());
    vm->Destroy();
}

// Two flags are told apart here. canBeBought follows the gear's type, while canPurchase also
// requires that the shop offers it. "hidden" is regular gear outside the shop, so it has the first
// and not the second.
TEST_F(GearTest, OnlyRegularAndSpecialGearInTheShopCanBePurchased) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"pen", true},  {"special", true}, {"secret", false}, {"qitem", false},
        {"rep", false}, {"gift", false},   {"hidden", false}};
    for (const auto& [id, expected] : cases) {
        auto vm = Details(id);
        EXPECT_EQ(vm->canPurchase()->get_value(), expected) << id;
        EXPECT_EQ(vm->canBeBought()->get_value(), std::string(id) == "pen" ||
                                                      std::string(id) == "special" ||
                                                      std::string(id) == "hidden")
            << id;
        if (std::string(id) == "hidden") {
            // The amount is 1 and could otherwise grow, so it is the missing offer in the shop
            // that turns the buttons off.
            EXPECT_FALSE(vm->canIncreaseAmount()->get_value());
            EXPECT_FALSE(vm->canDecreaseAmount()->get_value());
        }
        vm->Destroy();
    }
}

TEST_F(GearTest, APurchaseSendsOneDirectiveOrderThenShowsTheStartedRibbon) {
    Give("pen", 2);
    auto vm = Details("pen");
    // A second gear is opened before the purchase, to see that a delivery of one gear also affects
    // the details of another.
    auto other = Details("cheap");
    vm->IncreaseAmount();
    vm->IncreaseAmount();
    vm->Purchase();
    // The sink name is the gear's id with "_up". The order comes after the payment, and the ribbon
    // only after the order has run.
    EXPECT_EQ(Log(), (std::vector<std::string>{"pay 750 money pen_up", "purchase penx3 directive",
                                               "started ribbon"}));
    EXPECT_EQ(state->resources->get_Item(Resource::Money), 100000 - 750);
    EXPECT_EQ(vm->state()->get_value(), D::State::Delivery);
    EXPECT_EQ(vm->afterDeliveryAmount()->get_value(), 5); // 3 coming, 2 owned
    EXPECT_EQ(vm->ownedCount()->get_value(), 2);
    EXPECT_FALSE(vm->canPurchase()->get_value());
    EXPECT_FALSE(other->canPurchase()->get_value()); // one delivery at a time
    // The other gear is blocked by the running delivery but must not show that delivery's progress
    // as its own.
    EXPECT_EQ(other->progress()->get_value(), 0.0f);
    vm->Destroy();
    other->Destroy();
}

// A purchase the player cannot pay yet sends nothing and shows nothing; the continuation, run
// once the missing money is covered, orders the amount chosen by then.
TEST_F(GearTest, AnUnpaidPurchaseWaitsAndOrdersTheAmountOfItsContinuation) {
    // The held action is static because the payment lambda captures nothing. It is emptied at both
    // ends of the test, so that no action survives with a destroyed view model behind it.
    static ferrox::Ref<System::Action<>> s_held;
    s_held = nullptr;
    auto holding = D::SpendMoneyStep::Static(
        [](std::int32_t amount, Resource, ferrox::Ref<System::Action<>>,
           ferrox::Ref<System::Action<>> onPurchase, ferrox::Ref<M::Enums::AnalyticSinkInfo>) {
            Log().push_back("short " + std::to_string(amount));
            s_held = onPurchase;
        });
    auto vm = Details("pen", holding);
    vm->Purchase();
    EXPECT_EQ(Log(), std::vector<std::string>{"short 250"});
    // Until the continuation runs, neither the view model nor the balance may have changed.
    EXPECT_EQ(vm->state()->get_value(), D::State::Normal);
    EXPECT_EQ(state->resources->get_Item(Resource::Money), 100000);
    ASSERT_TRUE(s_held);
    // The amount rises to 2 after the payment step has been asked for the price of one. The order
    // then holds two pens, which shows that the amount is read when the continuation runs.
    vm->IncreaseAmount();
    s_held->Invoke();
    EXPECT_EQ(Log(), (std::vector<std::string>{"short 250", "purchase penx2 directive",
                                               "started ribbon"}));
    EXPECT_EQ(vm->state()->get_value(), D::State::Delivery);
    s_held = nullptr;
    vm->Destroy();
}

TEST_F(GearTest, ARefusedPurchaseShowsNoRibbonAndLogs) {
    auto vm = Details("lock12"); // the rules refuse gear above the player's level
    vm->Purchase();
    // The payment step accepts and the order is sent, but the rules reject it at level 6. The view
    // model therefore has to look at the outcome before it shows a ribbon, and stays in its normal
    // state.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"pay 10 money lock12_up", "purchase lock12x1 directive"}));
    EXPECT_EQ(vm->state()->get_value(), D::State::Normal);
    vm->Destroy();
}

TEST_F(GearTest, ASpeedUpFinishesTheDeliveryAndShowsTheFinishedRibbon) {
    auto vm = Details("pen");
    vm->Purchase();
    // The purchase's own entries are dropped, so the indexes below count from the speed-up.
    Log().clear();
    // The price has to be read now, since it is 0 once the delivery has ended.
    const std::int32_t price = vm->speedUpPrice()->get_value();
    EXPECT_GT(price, 0);
    vm->Speedup();
    // The list is indexed below, so a shorter log must end the test here rather than be read past
    // its end.
    ASSERT_GE(Log().size(), 4u);
    EXPECT_EQ(Log()[0], "pay " + std::to_string(price) + " HC pen_speedup");
    // rfind with position 0 tests for a prefix; the passport after it is not known in advance.
    EXPECT_EQ(Log()[1].rfind("speedup ", 0), 0u);
    EXPECT_EQ(Log()[2], "speed-up event pen_speedup CONSUMABLES GEAR/STORE currency 2 " +
                            std::to_string(price) + " x1");
    EXPECT_EQ(Log()[3], "finished ribbon 1");
    EXPECT_EQ(vm->state()->get_value(), D::State::Normal);
    EXPECT_EQ(vm->ownedCount()->get_value(), 1);
    EXPECT_EQ(vm->speedUpPrice()->get_value(), 0);
    vm->Destroy();
}

TEST_F(GearTest, ASpeedUpWithoutADeliveryAsksForNothing) {
    auto vm = Details("pen");
    // No delivery is running, so there must be no payment, no order and no event.
    vm->Speedup();
    EXPECT_TRUE(Log().empty());
    vm->Destroy();
}

TEST_F(GearTest, TheDeliveryRunsOutOnTheClock) {
    auto vm = Details("pen");
    vm->Purchase();
    // The pen takes 60 seconds, so 30 remain after this step.
    Later(30);
    EXPECT_EQ(rules->GetActivityRemainingSeconds(rules->GetGearDelivery(Gear("pen").Get()).Get()),
              30);
    // Together that makes 61 seconds, one past the end. The delivery completes without a speed-up
    // and the view model follows.
    Later(31);
    EXPECT_EQ(vm->state()->get_value(), D::State::Normal);
    EXPECT_EQ(vm->ownedCount()->get_value(), 1);
    vm->Destroy();
}

TEST_F(GearTest, ProgressOverANoLengthDeliveryIsAFullBar) {
    // The arguments are the remaining and the total seconds, and the result is the part already
    // done: 15 left of 60 gives 1 - 15/60 = 0.75. A total of 0 must not be divided by and counts
    // as finished.
    EXPECT_EQ(D::DeliveryProgress(0, 0), 1.0f);
    EXPECT_EQ(D::DeliveryProgress(5, 0), 1.0f);
    EXPECT_EQ(D::DeliveryProgress(15, 60), 0.75f);
    EXPECT_EQ(D::DeliveryProgress(60, 60), 0.0f);
}

TEST_F(GearTest, TextsOfTheDetails) {
    EXPECT_EQ(Text(D::Grouped(1234567)), "1,234,567");
    // The hours do not wrap into days, so 97509 seconds read "27:05:09", and they may grow to
    // three digits. A negative rest, as after a late check, is shown as zero.
    EXPECT_EQ(Text(D::DeliveryClock(27 * 3600 + 5 * 60 + 9)), "27:05:09");
    EXPECT_EQ(Text(D::DeliveryClock(100 * 3600 + 2 * 60 + 3)), "100:02:03");
    EXPECT_EQ(Text(D::DeliveryClock(-4)), "00:00:00");
    EXPECT_EQ(Text(PN::PurchaseNameText(S("Pen"), 2, PN::EventType::Started)), "PEN");
    // The cross is read from the string table rather than written out, so the check does not
    // depend on its wording. There is a space before it and none between it and the count.
    const std::string cross = Text(Localization::Strings::GetString("IDS_CROSS"));
    EXPECT_EQ(Text(PN::PurchaseNameText(S("Pen"), 2, PN::EventType::Finished)),
              "PEN " + cross + "2");
    // A value outside the enumeration must raise an error and not fall back to some text. Raised
    // returns the exception's type and message, or an empty string when nothing is thrown.
    EXPECT_EQ(Raised([] { D::HowToObtainHintOf(static_cast<GearType>(9)); }),
              "System.NotImplementedException: Unknown gear type");
}

TEST_F(GearTest, EveryGearTypeHasItsHintAndCategoryName) {
    // The keys cannot be built from the enumeration's names, because QItems uses "VESKITEMS". Each
    // type is therefore listed with its key.
    const std::vector<std::pair<GearType, std::string>> cases = {
        {GearType::Regular, "REGULAR"},       {GearType::Special, "SPECIAL"},
        {GearType::Secret, "SECRET"},         {GearType::QItems, "VESKITEMS"},
        {GearType::Reputation, "REPUTATION"}, {GearType::Gift, "GIFT"}};
    for (const auto& [type, key] : cases) {
        EXPECT_EQ(
            Text(D::HowToObtainHintOf(type)),
            Text(Localization::Strings::GetString(("IDS_GEARTYPE_" + key + "_HINT").c_str())));
        EXPECT_EQ(Text(CategoryNameOf(type)),
                  Text(Localization::Strings::GetString(("IDS_GEARTYPE_" + key).c_str())));
    }
    EXPECT_EQ(Raised([] { CategoryNameOf(static_cast<GearType>(6)); }),
              "System.NotImplementedException: Unknown gear type");
    // For an unknown gear class only the fact that it throws is checked, not the message.
    EXPECT_NE(Raised([] { GearClassToUI(static_cast<M::Enums::GearClass>(9)); }), "");
}

// ---- gear shop

TEST_F(GearTest, ACategoryListsItsGearUnlockedUnownedFirstThenOwnedThenLockedByLevel) {
    auto shop = Shop();
    auto regular = Category(*shop, 0);
    EXPECT_EQ(regular->gearType(), GearType::Regular);
    // unlocked, none owned (by name); owned; locked by level 7, 12, then without a level lock.
    EXPECT_EQ(Ids(regular),
              (std::vector<std::string>{"cheap", "pen", "owned", "lock7", "lock12", "rank"}));
    // The state is changed directly, so the event below is what makes the open category sort its
    // gear again. "Hidden" then comes before "Owned" by name within the owned ones.
    Give("hidden", 1); // listed once the player owns a piece
    rules->ThrowEvent();
    EXPECT_EQ(Ids(regular), (std::vector<std::string>{"cheap", "pen", "hidden", "owned", "lock7",
                                                      "lock12", "rank"}));
    shop->Destroy();
}

TEST_F(GearTest, FiveCategoriesPerTabAndGiftGearInNoneYetCounted) {
    auto shop = Shop();
    auto list = shop->categories();
    // The loop and the list below assume five categories, so any other number ends the test here.
    ASSERT_EQ(list->get_Count(), 5);
    std::vector<GearType> types;
    for (std::int32_t i = 0; i < list->get_Count(); ++i)
        types.push_back(list->get_Item(i)->gearType());
    EXPECT_EQ(types, (std::vector<GearType>{GearType::Regular, GearType::Special, GearType::Secret,
                                            GearType::QItems, GearType::Reputation}));
    // Unseen, unowned and unlocked gadgets (the hidden one too; locked and owned ones not).
    EXPECT_EQ(shop->gadgetsBadgeCount()->get_value(),
              static_cast<std::int32_t>(std::vector<std::string>{"pen", "cheap", "hidden",
                                                                 "special", "qitem", "rep", "gift"}
                                            .size()));
    // This write raises the preferences' own event, so the badge drops from 7 to 6 without any
    // event from the rules.
    prefs->SetInt(S("gift"), 1); // seen
    EXPECT_EQ(shop->gadgetsBadgeCount()->get_value(), 6);
    // Only the coat counts, because the cape is locked by its mission.
    EXPECT_EQ(shop->clothesBadgeCountLabel()->get_value(), 1);
    EXPECT_EQ(shop->vehiclesBadgeCountLabel()->get_value(), 1);
    EXPECT_EQ(shop->weaponsBadgeCountLabel()->get_value(), 3); // knife, gun, laser
    shop->Destroy();
}

TEST_F(GearTest, TheFourBadgesCountInOnePassAndReadSeenMarksOnlyAfterAPreferenceWrite) {
    auto shop = Shop();
    // The number is taken from the rules, so adding gear to the records does not break the read
    // counts below.
    const std::int32_t gearCount = static_cast<std::int32_t>(rules->GetGear().size());
    // All four tabs are read in one go, so that the number of marks read covers the whole set.
    auto badges = [&shop] {
        return std::vector<std::int32_t>{shop->gadgetsBadgeCount()->get_value(),
                                         shop->clothesBadgeCountLabel()->get_value(),
                                         shop->vehiclesBadgeCountLabel()->get_value(),
                                         shop->weaponsBadgeCountLabel()->get_value()};
    };
    // The counter is reset after the shop has been built, so it measures only what asking for the
    // badges costs.
    prefs->reads = 0;
    EXPECT_EQ(badges(), (std::vector<std::int32_t>{7, 1, 1, 3}));
    // Had each tab counted for itself, this would be four times as many.
    EXPECT_EQ(prefs->reads, gearCount); // one mark per gear for all four tabs
    // A state change recounts without reading a mark again.
    Give("coat", 1);
    rules->ThrowEvent();
    EXPECT_EQ(badges(), (std::vector<std::int32_t>{7, 0, 1, 3}));
    // Level 10 reaches the locks at 7 and 9, so the gadgets go from 7 to 9. The next check shows
    // that the seen marks were kept over both changes of state.
    state->playerLevel = 10; // "lock7" and "secret" unlock, "lock12" not yet
    rules->ThrowEvent();
    EXPECT_EQ(badges(), (std::vector<std::int32_t>{9, 0, 1, 3}));
    EXPECT_EQ(prefs->reads, gearCount);
    // A preference write reads the marks again, once.
    prefs->SetInt(S("car"), 1);
    EXPECT_EQ(badges(), (std::vector<std::int32_t>{9, 0, 0, 3}));
    // Exactly one more pass over all gear follows the write, whichever mark was changed.
    EXPECT_EQ(prefs->reads, 2 * gearCount);
    // Switching the tab counts nothing again.
    shop->currentClass()->set_value(UIGearClass::Weapons);
    EXPECT_EQ(badges(), (std::vector<std::int32_t>{9, 0, 0, 3}));
    EXPECT_EQ(prefs->reads, 2 * gearCount);
    shop->Destroy();
}

TEST_F(GearTest, HandgunsMeleeAndSpecialGearAreWeapons) {
    EXPECT_EQ(GearClassToUI(M::Enums::GearClass::Handguns), UIGearClass::Weapons);
    EXPECT_EQ(GearClassToUI(M::Enums::GearClass::Melee), UIGearClass::Weapons);
    EXPECT_EQ(GearClassToUI(M::Enums::GearClass::Special), UIGearClass::Weapons);
    EXPECT_EQ(GearClassToUI(M::Enums::GearClass::Vehicles), UIGearClass::Vehicles);
    auto shop = Shop();
    shop->currentClass()->set_value(UIGearClass::Weapons);
    // The three gear classes share one tab and are sorted together by name.
    EXPECT_EQ(Ids(Category(*shop, 0)), (std::vector<std::string>{"gun", "knife", "laser"}));
    shop->Destroy();
}

TEST_F(GearTest, ALevelLockedSecretIsNotShownLockedYetSortsAmongTheLocked) {
    auto shop = Shop();
    auto item = GearShopItemViewModel::New(Gear("secret"), rules, System::Action<>::Static([] {}));
    // "secret" needs level 9 and the player has 6, yet the item does not show as locked. It hides
    // its price and still offers the reason text, so these three values must not be derived from
    // one another.
    EXPECT_FALSE(item->isLocked()->get_value());
    EXPECT_FALSE(item->isPriceVisible()->get_value());
    EXPECT_EQ(Text(item->lockReasonString()->get_value()), "Unlocked at level 9");
    auto lock7 = GearShopItemViewModel::New(Gear("lock7"), rules, System::Action<>::Static([] {}));
    EXPECT_TRUE(lock7->isLocked()->get_value());
    auto lock12 =
        GearShopItemViewModel::New(Gear("lock12"), rules, System::Action<>::Static([] {}));
    EXPECT_TRUE(lock12->isLocked()->get_value());
    EXPECT_EQ(Text(lock12->lockReasonString()->get_value()), "Unlocked at level 12");
    // This gear has no level lock at all; its reason comes from the rating of 900.
    auto rank = GearShopItemViewModel::New(Gear("rank"), rules, System::Action<>::Static([] {}));
    EXPECT_TRUE(rank->isLocked()->get_value());
    EXPECT_EQ(Text(rank->lockReasonString()->get_value()), "Unlocked at PvP rank 900");
    for (auto* vm : {item.Get(), lock7.Get(), lock12.Get(), rank.Get()})
        vm->Destroy();
    shop->Destroy();
}

TEST_F(GearTest, AGearLockedOnlyByItsMissionIsLockedWithoutAReasonUntilTheMissionIsDone) {
    auto shop = Shop();
    auto cape = GearShopItemViewModel::New(Gear("cape"), rules, System::Action<>::Static([] {}));
    // Each row is one stage of the mission's progress, in the order in which it happens. The rows
    // build on each other, as the mission record is kept from one to the next.
    struct Case {
        const char* what;
        std::int32_t completedTimes; // -1: the mission was never started
        bool locked;
    };
    const Case cases[] = {{"never started", -1, true}, {"started", 0, true}, {"done", 1, false}};
    ferrox::Ref<M::State::Pve::PveMissionState> record;
    // Inside the loop, c is the case and hides the fixture's container of the same name.
    for (const Case& c : cases) {
        if (c.completedTimes >= 0) {
            // For -1 no record exists, which the rules have to treat as not completed. The record
            // is added once, in the second case, and only its count changes after that.
            if (!record) {
                record = ferrox::New<M::State::Pve::PveMissionState>();
                record->missionRef = reference->Get<M::Reference::Pve::PveMissionRef>(S("m1"));
                state->pveMissions->Add(record);
            }
            record->completedTimes = c.completedTimes;
            // The state was changed behind the rules' back, so they have to announce it before the
            // item is read again.
            rules->ThrowEvent();
        }
        EXPECT_EQ(cape->isLocked()->get_value(), c.locked) << c.what;
        // There is no reason text even while the gear is locked, so a view cannot take an empty
        // text to mean unlocked.
        EXPECT_EQ(Text(cape->lockReasonString()->get_value()), "") << c.what;
        // The coat always counts here, and the cape joins it once its mission is done.
        EXPECT_EQ(shop->clothesBadgeCountLabel()->get_value(), c.locked ? 1 : 2) << c.what;
    }
    cape->Destroy();
    shop->Destroy();
}

TEST_F(GearTest, AnItemFollowsItsDelivery) {
    auto shop = Shop();
    auto item = GearShopItemViewModel::New(
        Gear("pen"), rules, System::Action<>::Static([] { Log().push_back("tap"); }));
    EXPECT_FALSE(item->isDelivering()->get_value());
    EXPECT_EQ(item->remainingTime()->get_value(), System::TimeSpan::Zero());
    EXPECT_EQ(item->price()->get_value(), 250);
    // The purchase goes to the rules directly and not through an order, so it leaves no entry in
    // the log checked at the end.
    rules->PurchaseGear(Gear("pen"), 2, false);
    EXPECT_TRUE(item->isDelivering()->get_value());
    EXPECT_EQ(item->afterDeliveryAmount()->get_value(), 2);
    auto delivery = rules->GetGearDelivery(Gear("pen").Get());
    ASSERT_TRUE(delivery);
    const std::int32_t left = rules->GetActivityRemainingSeconds(delivery.Get());
    EXPECT_GT(left, 0);
    // The item's time is a TimeSpan while the rules count in seconds. A full second is 10,000,000
    // ticks, so 60 seconds are 600,000,000.
    EXPECT_EQ(item->remainingTime()->get_value(),
              System::TimeSpan::FromTicks(left * System::TimeSpan::TicksPerSecond));
    item->Click();
    // The first entry comes from creating the shop, the second from the click.
    EXPECT_EQ(Log(), (std::vector<std::string>{"open", "tap"}));
    item->Destroy();
    shop->Destroy();
}

TEST_F(GearTest, TheShopReopensOnTheLastTab) {
    auto shop = Shop();
    EXPECT_EQ(shop->currentClass()->get_value(), UIGearClass::Gadgets);
    // -1 means that there is no category to scroll to.
    EXPECT_EQ(shop->categoryToScrollTo()->get_value(), -1);
    EXPECT_EQ(Collapsed(*shop), "ccccc");
    // The tab is remembered although the shop is destroyed right afterwards; the next one starts
    // with it.
    shop->currentClass()->set_value(UIGearClass::Vehicles);
    shop->Destroy();
    auto again = Shop();
    EXPECT_EQ(again->currentClass()->get_value(), UIGearClass::Vehicles);
    again->ShowHelp();
    again->Destroy();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"open", "close shop", "open", "help", "close shop"}));
}

TEST_F(GearTest, OneCategoryPerTabIsExpandedAndRememberedPerTab) {
    auto shop = Shop();
    shop->currentClass()->set_value(UIGearClass::Clothes);
    Category(*shop, 1)->ToggleCollapse(); // Special
    EXPECT_EQ(Collapsed(*shop), "cEccc");
    // The scroll target is the index of the category that was just opened.
    EXPECT_EQ(shop->categoryToScrollTo()->get_value(), 1);
    Category(*shop, 2)->ToggleCollapse(); // Secret: Special collapses first
    EXPECT_EQ(Collapsed(*shop), "ccEcc");
    EXPECT_EQ(shop->categoryToScrollTo()->get_value(), 2);
    shop->currentClass()->set_value(UIGearClass::Vehicles);
    // The vehicles have no entry of their own yet, so nothing is expanded there, and the choice
    // made for the clothes is kept aside.
    EXPECT_EQ(Collapsed(*shop), "ccccc");
    shop->currentClass()->set_value(UIGearClass::Clothes);
    // Coming back restores the tab's own category.
    EXPECT_EQ(Collapsed(*shop), "ccEcc");
    Category(*shop, 2)->ToggleCollapse(); // collapsing forgets the tab's entry
    EXPECT_EQ(Collapsed(*shop), "ccccc");
    shop->Destroy();
    auto again = Shop();
    EXPECT_EQ(again->currentClass()->get_value(), UIGearClass::Clothes);
    EXPECT_EQ(Collapsed(*again), "ccccc");
    // This is done in the second shop and checked in a third, which shows that the memory does not
    // belong to a view model.
    Category(*again, 0)->ToggleCollapse();
    again->Destroy();
    auto third = Shop();
    EXPECT_EQ(Collapsed(*third), "Ecccc");
    third->Destroy();
}

// ---- machines

std::vector<ferrox::Ref<System::Action<>>>& RibbonCloses() {
    // The close action given to each ribbon is kept here in the order of creation, so that a test
    // can run it later as the ribbon's view would.
    static std::vector<ferrox::Ref<System::Action<>>> closes;
    return closes;
}

// The real gear registrations run against a navigation that only records. Whatever the screens
// send to the shell appears in the log with "nav" in front.
class GearMachineTest : public GearTest {
protected:
    void SetUp() override {
        GearTest::SetUp();
        GearShopScreenRegistrationSteps::Register(c);
        // The name has to match the one under which the registrations look up the navigation. Each
        // resolve may give a new object, since they all write to the same log.
        c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef {
            auto nav = ferrox::New<RecordingState>();
            nav->name = "nav";
            return nav;
        });
    }
    static ObjectRef Recording(const char* name) {
        auto state = ferrox::New<RecordingState>();
        state->name = name;
        return state;
    }
};

TEST_F(GearMachineTest, TheDetailsRibbonsComeAndGoByTheirEvents) {
    // The factory takes the place of the real ribbon, so the details' machine can be tested
    // without a view.
    c->Register<PN::PurchaseNotificationUIStateFactory>([](CRef) {
        return PN::PurchaseNotificationUIStateFactory::Static(
            [](ferrox::Ref<System::Action<>> onClose) -> ObjectRef {
                RibbonCloses().push_back(onClose);
                // The action has already been added, so the first ribbon sees a size of 1 and is
                // called "started", and the second sees 2 and is called "finished". This works
                // only because the list is emptied before the machine is built.
                return Recording(RibbonCloses().size() % 2 == 1 ? "started" : "finished");
            });
    });
    RibbonCloses().clear();
    auto close = System::Action<>::Static([] { Log().push_back("dialog closed"); });
    ObjectRef machine = D::GearDetailsRegistration::BuildState(c.Get(), close);
    auto& state = dynamic_cast<Fsm::IState&>(*machine);
    state.Enter();
    // What entering the dialog logs by itself is not part of this test.
    Log().clear();
    auto started = ferrox::New<D::EvtShowPurchaseStartedNotification>();
    started->gearRef = Gear("pen");
    started->gearCount = 0;
    started->eventType = PN::EventType::Started;
    state.Dispatch<D::EvtShowPurchaseStartedNotification>(started);
    auto finished = ferrox::New<D::EvtShowPurchaseFinishedNotification>();
    finished->gearRef = Gear("pen");
    finished->gearCount = 3;
    finished->eventType = PN::EventType::Finished;
    // The event reaches the ribbon on show, which does not handle it, and the machine does not
    // switch. It is lost rather than queued, so it is sent again after the exit.
    state.Dispatch<D::EvtShowPurchaseFinishedNotification>(finished); // ignored while shown
    state.Dispatch<D::EvtExitFromPurchaseNotification>(
        ferrox::New<D::EvtExitFromPurchaseNotification>());
    state.Dispatch<D::EvtShowPurchaseFinishedNotification>(finished);
    state.Dispatch<D::EvtExitFromPurchaseNotification>(
        ferrox::New<D::EvtExitFromPurchaseNotification>()); // the finished one leaves by onClose
    // No "exit finished" stands at the end: the exit event reaches the second ribbon but does not
    // make the machine leave it.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  "enter started", "started got EvtShowPurchaseNotification pen 0 started",
                  "started got EvtShowPurchaseFinishedNotification",
                  "started got EvtExitFromPurchaseNotification", "exit started", "enter finished",
                  "finished got EvtShowPurchaseNotification pen 3 finished",
                  "finished got EvtExitFromPurchaseNotification"}));
    // Closing the started ribbon leaves it through the navigation; the finished one closes the
    // whole dialog.
    ASSERT_EQ(RibbonCloses().size(), 2u);
    Log().clear();
    // The two ribbons were given different close actions. The first sends the exit event by way of
    // the navigation, the second calls the action that the whole dialog was built with.
    RibbonCloses()[0]->Invoke();
    RibbonCloses()[1]->Invoke();
    EXPECT_EQ(Log(), (std::vector<std::string>{"nav got EvtExitFromPurchaseNotification",
                                               "dialog closed"}));
    state.Exit();
    RibbonCloses().clear();
}

// What the registered factories wire: the help on the gear topic, the offers service told of the
// visit, an item's tap and the dialog's close reaching the navigation as their events.
TEST_F(GearMachineTest, TheRegisteredFactoriesWireHelpOffersAndNavigation) {
    c->Register<Services::IPlayHavenService>(
        [](CRef) -> ObjectRef { return ferrox::New<RecordingOffers>(); });
    // The topic arrives as a boxed object, so it has to be unboxed to its enumeration before its
    // number can be logged.
    c->Register<UIIoC::Game::Common::ShowHelp>([](CRef) {
        return UIIoC::Game::Common::ShowHelp::Static([](ObjectRef topic) {
            Log().push_back("help " + std::to_string(static_cast<int>(
                                          ferrox::UnboxAs<M::Enums::HelpTextLink>(topic.Get()))));
        });
    });
    // The log is cleared before the shop is created, because the first expected entry is written
    // during its creation.
    Log().clear();
    ferrox::Ref<IGearShopScreenViewModel> shop = c->Resolve<GearShopViewModelFactory>()->Invoke();
    ASSERT_TRUE(shop);
    shop->ShowHelp();
    ferrox::Ref<IGearShopItemViewModel> item = c->Resolve<ItemViewModelFunc>()->Invoke(Gear("pen"));
    ASSERT_TRUE(item);
    item->Click();
    c->Resolve<ExitToGearShop>()->Invoke();
    // Destroy is called on the concrete class. It is also what reports the end of the visit to the
    // offers service.
    dynamic_cast<GearShopScreenViewModel&>(*shop).Destroy();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "gear inventory launch", "help 10", "nav got EvtShowGearDetails pen",
                         "nav got EvtExitToGearShop", "gear inventory close"}));
}

TEST_F(GearMachineTest, TheShopOpensOneDetailsDialogAndClosesItOnExit) {
    // The details dialog is replaced by a recording state, so the log shows when it is entered,
    // what it is told and when it is left.
    c->Register<D::GearDetailsUIStateFactory>([](CRef) {
        return D::GearDetailsUIStateFactory::Static(
            [](ferrox::Ref<System::Action<>>) -> ObjectRef { return Recording("details"); });
    });
    c->Register<GearShopAppearanceFactory>([](CRef) {
        return GearShopAppearanceFactory::Static(
            [](ferrox::Ref<IGearShopScreenViewModel> vm) -> ObjectRef {
                // This checks that the view model exists by the time the appearance is built.
                Log().push_back(vm ? "shop view model" : "no view model");
                // A plain object without a view is enough, as only the machine is tested here.
                return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(
                    OndraEngine::GameObject::New(S("GearShopScreenView").Get()));
            });
    });
    c->Register<UIIoC::Game::Common::SetMainbarTitle>([](CRef) {
        return UIIoC::Game::Common::SetMainbarTitle::Static(
            [](ferrox::StringRef t) { Log().push_back("title " + Text(t)); });
    });
    // The state is built after every replacement above has been registered, so that it is wired to
    // them.
    ObjectRef shop = GearShopScreenRegistrationSteps::BuildState(c.Get());
    auto& state = dynamic_cast<Fsm::IState&>(*shop);
    Log().clear();
    state.Enter();
    auto show = [&](const char* id) {
        auto evt = ferrox::New<EvtShowGearDetails>();
        evt->gear = Gear(id);
        state.Dispatch<EvtShowGearDetails>(evt);
    };
    // With no dialog open the event must pass without effect; it leaves no entry in the expected
    // list.
    state.Dispatch<EvtExitToGearShop>(ferrox::New<EvtExitToGearShop>()); // nothing open
    show("pen");
    show("cheap"); // a second request while open: the dialog keeps its gear
    // Leaving the shop also leaves the dialog that is still open, hence the last entry expected.
    state.Exit();
    // The shell's titled state sets the title after the screen it wraps has entered.
    const std::vector<std::string> expected = {
        "shop view model",
        "title " + Text(Localization::Strings::GetString("IDS_GEAR_STORE")),
        "enter details",
        "details got EvtShowGearDetails pen",
        "details got EvtShowGearDetails cheap",
        "exit details"};
    EXPECT_EQ(Log(), expected);
}

// ---- the ribbon's view

TEST_F(GearTest, TheRibbonClosesAtTheEndOfItsAnimationOrAfterFourAndAHalfSeconds) {
    // Neither Setup nor any field is used here, so this test also covers a view with nothing
    // assigned.
    auto go = OndraEngine::GameObject::New(S("GearPurchaseNotificationDialog").Get());
    ferrox::Ref<PN::PurchaseNotificationView> view =
        go->AddComponent<PN::PurchaseNotificationView>();
    auto vm = PN::PurchaseNotificationViewModel::New(
        Gear("pen"), PN::EventType::Finished, 2,
        System::Action<>::Static([] { Log().push_back("ribbon closed"); }));
    view->set_viewModel(vm);
    // Without curves the sequence ends at once: the ribbon closes then.
    EXPECT_EQ(Log(), (std::vector<std::string>{"ribbon closed"}));
    // Cleared so that the timer's own close can be told from the one of the animation.
    Log().clear();
    // Of the 4.5 seconds about 0.1 is left, so nothing happens yet. The next tick of 0.2 passes
    // the end.
    view->Tick(4.4f);
    EXPECT_TRUE(Log().empty());
    view->Tick(0.2f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"ribbon closed"}));
    view->Tick(1.0f);
    EXPECT_EQ(Log().size(), 1u); // once
    // The view is unbound before its object is destroyed. DestroyImmediate then removes it at
    // once, so nothing is left over for the next test.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(go.Get());
}

// ---- the views' bindings

class GearViewTest : public GearTest {
protected:
    // Destroying a parent also destroys its children, so a later entry in the list may already be
    // gone and has to be checked. The objects go before the base fixture takes down the engine.
    void TearDown() override {
        for (auto& go : objects)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        objects.clear();
        GearTest::TearDown();
    }
    // Objects created here are remembered and destroyed in TearDown, so a test that fails halfway
    // leaves none behind.
    ferrox::Ref<OndraEngine::GameObject> Object(const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        objects.push_back(go);
        return go;
    }
    // The UILabel goes onto the object first, because the localisation component writes to the
    // label beside it.
    ferrox::Ref<UIIoC::Common::Localization::LabelLocalization> Label(const char* name) {
        auto go = Object(name);
        go->AddComponent<UILabel>();
        return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    }
    ferrox::Ref<UIButton> Button(const char* name) {
        return Object(name)->AddComponent<UIButton>();
    }
    static std::string Shown(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& l) {
        return Text(l->get_nonLocalizedText());
    }
    static ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>
    Group(std::initializer_list<ferrox::Ref<OndraEngine::GameObject>> members) {
        auto group = ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>::New(
            static_cast<std::int32_t>(members.size()));
        std::int32_t i = 0;
        for (const auto& m : members)
            group[i++] = m;
        return group;
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> objects;
};

TEST_F(GearViewTest, TheRibbonShowsItsOperationNameAndRarityAndClosesOnATap) {
    namespace Mappers = UIIoC::Game::Common::Mappers;
    const std::string cross = Text(Localization::Strings::GetString("IDS_CROSS"));
    struct Case {
        PN::EventType type;
        std::int32_t count;
        std::string name;
        const char* operation;
    };
    // Both cases run through fresh objects, so nothing the first one set can make the second one
    // pass.
    for (const Case& c :
         {Case{PN::EventType::Started, 0, "PEN", "IDS_INITIATED_PURCHASE_OF"},
          Case{PN::EventType::Finished, 2, "PEN " + cross + "2", "IDS_YOU_NOW_HAVE"}}) {
        auto go = Object("GearPurchaseNotificationDialog");
        ferrox::Ref<PN::PurchaseNotificationView> view =
            go->AddComponent<PN::PurchaseNotificationView>();
        view->OperationLabel = Label("Operation");
        view->GearNameLabel = Label("Name");
        view->RaritySprite = Object("Rarity")->AddComponent<UISprite>();
        view->RarityBackground = Object("RarityBack")->AddComponent<UISprite>();
        view->CloseButton = Button("Close");
        // The colour mapping has to be in place before the view model is set, since the rarity is
        // shown at once. The texture factory stays null, as this view has no icon assigned.
        view->Setup(nullptr, Mappers::RarityToColor::Static(&Mappers::RarityColor));
        view->set_viewModel(PN::PurchaseNotificationViewModel::New(
            Gear("pen"), c.type, c.count,
            System::Action<>::Static([] { Log().push_back("ribbon closed"); })));
        EXPECT_EQ(Shown(view->GearNameLabel), c.name);
        EXPECT_EQ(Shown(view->OperationLabel), Text(Localization::Strings::GetString(c.operation)));
        // The pen is legendary: its colour, and white moved a fifth of the way towards it.
        const OndraEngine::Color legendary = Mappers::RarityColor(M::Enums::Rarity::Legendary);
        const OndraEngine::Color tint = view->RaritySprite->get_color();
        const OndraEngine::Color back = view->RarityBackground->get_color();
        EXPECT_FLOAT_EQ(tint.r, legendary.r);
        EXPECT_FLOAT_EQ(tint.g, legendary.g);
        EXPECT_FLOAT_EQ(tint.b, legendary.b);
        // This is white moved by 0.2 towards the rarity colour, worked out for each channel. Alpha
        // is left out of the comparison.
        EXPECT_FLOAT_EQ(back.r, 1.0f + (legendary.r - 1.0f) * 0.2f);
        EXPECT_FLOAT_EQ(back.g, 1.0f + (legendary.g - 1.0f) * 0.2f);
        EXPECT_FLOAT_EQ(back.b, 1.0f + (legendary.b - 1.0f) * 0.2f);
        // Without curves the sequence has already closed it once; a tap closes it again at once.
        Log().clear();
        view->CloseButton->OnClick();
        EXPECT_EQ(Log(), (std::vector<std::string>{"ribbon closed"}));
        // The view is unbound first and the log cleared last, so whatever unbinding writes does
        // not reach the next case.
        view->set_viewModel(nullptr);
        Log().clear();
    }
}

TEST_F(GearViewTest, TheDetailsShowOwnedPriceAndHintByTheirRules) {
    auto go = Object("GearDetailsDialog");
    ferrox::Ref<D::GearDetailsView> view = go->AddComponent<D::GearDetailsView>();
    // Only the parts that this test looks at are assigned; the view has to skip the others.
    view->AmountOwnedLabel = Label("AmountOwned");
    view->DeliveryAmountLabel = Label("DeliveryAmount");
    view->OwnedLabel = Label("Owned");
    view->OwnedBackground = Object("OwnedBackground")->AddComponent<UISprite>();
    view->PriceLabel = Label("Price");
    view->SpeedupPriceLabel = Label("SpeedupPrice");
    view->GearNameLabel = Label("Name");
    view->AttackLabel = Label("Attack");
    view->PurchaseButton = Button("Purchase");
    view->NormalGroup = Object("Normal");
    view->ActivityGroup = Object("Activity");
    auto price = Object("PriceIcon"), hint = Object("HintIcon");
    // The view switches whole groups of objects. One object per group is enough to see which group
    // is shown.
    view->PriceGroup = Group({price});
    view->HowToObtainGroup = Group({hint});
    // Not owned, no delivery: the number hidden, "not owned".
    auto pen = Details("pen");
    view->set_viewModel(pen);
    EXPECT_FALSE(view->AmountOwnedLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Shown(view->OwnedLabel), Text(Localization::Strings::GetString("IDS_NOT_OWNED")));
    // The colours are given in bytes from 0 to 255 and compared as fractions, so 66 is expected as
    // 66/255. Alpha must be fully opaque.
    const auto expectColour = [](const OndraEngine::Color& c, float r, float g, float b) {
        EXPECT_FLOAT_EQ(c.r, r / 255.0f);
        EXPECT_FLOAT_EQ(c.g, g / 255.0f);
        EXPECT_FLOAT_EQ(c.b, b / 255.0f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    };
    expectColour(view->OwnedBackground->get_color(), 255, 66, 60); // red: none owned
    EXPECT_EQ(Shown(view->DeliveryAmountLabel), "");
    EXPECT_EQ(Shown(view->GearNameLabel), "PEN");
    EXPECT_EQ(Shown(view->PriceLabel), "250");
    EXPECT_TRUE(price->get_activeSelf());
    EXPECT_FALSE(hint->get_activeSelf());
    EXPECT_TRUE(view->NormalGroup->get_activeSelf());
    EXPECT_FALSE(view->ActivityGroup->get_activeSelf());
    // A delivery of 2 with none owned: 0 shown and the after-delivery amount.
    pen->IncreaseAmount();
    pen->Purchase();
    // The number was hidden while nothing was owned or on its way. A running delivery brings it
    // back, even though it still reads 0.
    EXPECT_TRUE(view->AmountOwnedLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Shown(view->AmountOwnedLabel), "0");
    // The label's own markup colours this part, and "[-]" ends the colour again.
    EXPECT_EQ(Shown(view->DeliveryAmountLabel), "[ffd019] > 2[-]");
    EXPECT_FALSE(view->NormalGroup->get_activeSelf());
    EXPECT_TRUE(view->ActivityGroup->get_activeSelf());
    EXPECT_FALSE(view->PurchaseButton->get_isEnabled());
    // The background follows what is owned now and not what is coming, so it stays red until the
    // delivery is complete.
    expectColour(view->OwnedBackground->get_color(), 255, 66, 60);
    // Delivered: owned, on the green background.
    pen->Speedup();
    // The speed-up delivers both pens in the same call, so the labels can be read right after it.
    EXPECT_EQ(Shown(view->AmountOwnedLabel), "2");
    EXPECT_EQ(Shown(view->OwnedLabel), Text(Localization::Strings::GetString("IDS_OWNED")));
    EXPECT_EQ(Shown(view->DeliveryAmountLabel), "");
    expectColour(view->OwnedBackground->get_color(), 0, 178, 110);
    // Gear the shop does not sell: the price objects hidden, the hint shown.
    view->set_viewModel(Details("secret"));
    EXPECT_FALSE(price->get_activeSelf());
    EXPECT_TRUE(hint->get_activeSelf());
    view->set_viewModel(nullptr);
    // The view no longer points at this view model, but the test still owns it and has to end it.
    pen->Destroy();
}

TEST_F(GearViewTest, AnItemLookFollowsLockAndDelivery) {
    auto go = Object("GearShopItemView");
    ferrox::Ref<GearShopItemView> view = go->AddComponent<GearShopItemView>();
    view->normalGroup = Object("normal");
    view->timerGroup = Object("timer");
    view->lockGroup = Object("lock");
    view->unlockedGroup = Object("unlocked");
    view->ownedValueLabel = Label("ownedValue");
    view->price = Label("price");
    view->openButton = Button("open");
    // Four digits stand for normal, timer, lock and unlocked, in this order, with 1 for an active
    // object.
    auto look = [&] {
        std::string s;
        for (auto* g :
             {&view->normalGroup, &view->timerGroup, &view->lockGroup, &view->unlockedGroup})
            s += (*g)->get_activeSelf() ? '1' : '0';
        return s;
    };
    view->ShowLook(true, true); // locked and delivering: none of the three
    EXPECT_EQ(look(), "0000");
    view->ShowLook(false, true);
    // A delivery on unlocked gear shows the timer and the unlocked part.
    EXPECT_EQ(look(), "0101");
    view->ShowLook(true, false);
    // Locked gear without a delivery shows the lock alone.
    EXPECT_EQ(look(), "0010");
    // The arguments are the owned amount, the amount after the delivery and whether one is
    // running, which gives "0", a coloured ">" and "3".
    view->ShowOwned(0, 3, true);
    EXPECT_TRUE(view->ownedValueLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Shown(view->ownedValueLabel), "0[fcc800]>[-]3");
    view->ShowOwned(0, 0, false);
    // With nothing owned and nothing coming the label disappears instead of showing 0.
    EXPECT_FALSE(view->ownedValueLabel->get_gameObject()->get_activeSelf());
    auto locked =
        GearShopItemViewModel::New(Gear("lock12"), rules, System::Action<>::Static([] {}));
    view->set_viewModel(locked);
    // The same look now comes from a view model rather than from a direct call, so the binding is
    // covered as well.
    EXPECT_EQ(look(), "0010");
    EXPECT_FALSE(view->openButton->get_isEnabled());
    EXPECT_EQ(Shown(view->price), "10");
    view->set_viewModel(nullptr);
    locked->Destroy();
}

TEST_F(GearViewTest, ACategoryIsItsHeaderAndFooterHighPlusARowPerItemWhenOpen) {
    auto shop = Shop();
    auto regular = Category(*shop, 0);
    // A collapsed category is as high as its header and footer together, however many items it
    // has.
    EXPECT_EQ(GearShopCategoryView::CalculateBounds(regular.Get()), 124);
    regular->ToggleCollapse();
    // Each item adds a row of 320. The regular gadgets list six items, which makes 124 + 1920 =
    // 2044.
    EXPECT_EQ(GearShopCategoryView::CalculateBounds(regular.Get()),
              124 + 320 * regular->items()->get_Count());
    shop->currentClass()->set_value(UIGearClass::Weapons);
    auto weapons = Category(*shop, 0);
    weapons->ToggleCollapse();
    EXPECT_EQ(GearShopCategoryView::CalculateBounds(weapons.Get()), 1084); // 3 items
    shop->Destroy();
}

TEST_F(GearViewTest, TheScreenListsItsCategoriesShowsBadgesAndScrollsOnTheThirdFrame) {
    auto shop = Shop();
    auto go = Object("GearShopScreenView");
    auto list = Object("List");
    list->get_transform()->SetParent(go->get_transform().Get(), false);
    ferrox::Ref<UIPanel> panel = list->AddComponent<UIPanel>();
    // The region is given by its centre and size, so it reaches from 0 down to -800. Five
    // collapsed categories need 620 and therefore all fit.
    panel->set_baseClipRegion({0.0f, -400.0f, 600.0f, 800.0f});
    ferrox::Ref<UICustomScrollView> scroll = list->AddComponent<UICustomScrollView>();
    scroll->movement = UIScrollViewMovement::Vertical;
    auto rows = Object("Rows");
    rows->get_transform()->SetParent(list->get_transform().Get(), false);
    ferrox::Ref<GearShopScreenView> view = go->AddComponent<GearShopScreenView>();
    view->itemsPanel = panel;
    view->scrollView = scroll;
    view->itemsRoot = rows->get_transform();
    view->GadgetsBadgeCountLabel = Label("GadgetsBadge");
    view->ClothesBadgeCountLabel = Label("ClothesBadge");
    // Setup comes before the view model, because binding immediately asks the factory for category
    // views.
    view->Setup(
        CategoryFactory::Static([](ferrox::Ref<ItemPool> pool) {
            auto row = OndraEngine::GameObject::New(S("Category").Get());
            ferrox::Ref<GearShopCategoryView> category = row->AddComponent<GearShopCategoryView>();
            category->Setup(std::move(pool));
            Log().push_back("category view");
            return category;
        }),
        ItemViewFunc::Static([] {
            return OndraEngine::GameObject::New(S("Item").Get())->AddComponent<GearShopItemView>();
        }));
    // Raised turns an exception into text, so a failure here reports its type and message.
    ASSERT_EQ(Raised([&] { view->set_viewModel(shop); }), "");
    // Five collapsed categories of 124: every one in the window.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "category view"), 5);
    // Five times 124, negative because the list runs downwards.
    EXPECT_EQ(scroll->get_StartCoord(), -620);
    EXPECT_EQ(Shown(view->GadgetsBadgeCountLabel), "7");
    EXPECT_TRUE(view->GadgetsBadgeCountLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Shown(view->ClothesBadgeCountLabel), "1");
    prefs->SetInt(S("coat"), 1);
    // A change of the seen marks reaches the label through the badge binding, and a count of 0
    // hides the label.
    EXPECT_FALSE(view->ClothesBadgeCountLabel->get_gameObject()->get_activeSelf());
    // Opening Secret (index 2) scrolls there on the third frame, not before.
    ASSERT_EQ(Raised([&] { Category(*shop, 2)->ToggleCollapse(); }), "");
    // Four categories stay closed, and the open one has one row: 496 + 124 + 320 = 940.
    EXPECT_EQ(scroll->get_StartCoord(), -(124 * 4 + 124 + 320)); // Secret holds one gear
    view->Update();
    view->Update();
    // After two frames there must be no spring yet, because scrolling waits until the changed list
    // has been laid out.
    EXPECT_FALSE(panel->get_gameObject()->GetComponent<SpringPanel>());
    // Two closed categories lie above the third, 2 x 124 = 248, and 100 is kept as an offset from
    // the top, so the target is -148.
    EXPECT_EQ(view->ScrollTarget(), 100.0f - 248.0f);
    ASSERT_EQ(Raised([&] { view->Update(); }), "");
    ferrox::Ref<SpringPanel> spring = panel->get_gameObject()->GetComponent<SpringPanel>();
    // The scroll is visible as a SpringPanel on the panel's object, which did not exist before the
    // third update.
    ASSERT_TRUE(spring);
    view->set_viewModel(nullptr);
    shop->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Gear::Testing
