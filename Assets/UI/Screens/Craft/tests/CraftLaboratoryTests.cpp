// The craft laboratory and the assembly details over the real rules (reference records parsed by
// the real loader, a player state bound to them) and the real craft and speed-up orders run
// through the client's order executor: the counters, the folders' lists and orders, the opened
// marks, the crafting countdown, the craft refusals' messages, the speed-up, the cards' looks,
// the formats, and the laboratory's and the details' machines.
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
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsRegistration.h"
#include "UI/Screens/Craft/CraftLaboratoryRegistration.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Craft::Testing {

namespace M = Tarnwick::Game::Model;
namespace Fsm = UIIoC::Common::Fsm;
namespace AD = Craft::AssemblyDetails;
namespace CN = Craft::CraftNotification;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using M::Enums::Resource;
using M::Reference::Items::ItemRef;

// One list shared by the doubles, the callbacks and the recording states, so a test can compare
// the order of events across objects that know nothing of each other. It outlives a single test,
// which is why SetUp clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Time stands still until a test moves it, so remaining times and progress can be compared with
// exact numbers. The rules and the fixture hold the same clock object.
class CraftClockDouble final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(CraftClockDouble, System::Object)
public:
    CraftClockDouble() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    // Returns no request object and never calls the callback; code that waits for a time answer
    // would wait forever here.
    ObjectRef RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
// Names the interface in the runtime's class description as well; the C++ base class above covers
// only the C++ side.
FERROX_DESCRIBE(CraftClockDouble) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// The order facade as far as the laboratory uses it: the real orders through the executor.
class CraftOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(CraftOrders, System::Object)
public:
    CraftOrders() = default;
    // Filled in by SetUp after construction. Run dereferences it without a test, so it has to be
    // set before the first order is sent.
    ObjectRef executor;
    // Logs before it runs the order, so the entry stands ahead of anything the order itself
    // causes. A craft of the drone that is not instant reads "craft drone directive".
    void CraftItemOrder(ferrox::Ref<ItemRef> item, bool instant) override {
        Log().push_back("craft " + Text(item->id) + (instant ? " instant" : " directive"));
        auto order = M::Orders::CraftItemOrder::New();
        order->args->item = item;
        order->args->isInstant = instant;
        Run(order);
    }
    // Takes the passport of the running craft, not the item, so a test has to look the number up
    // in the rules before it can expect "speedup" with it.
    void SpeedupDurable(std::int32_t passport) override {
        Log().push_back("speedup " + std::to_string(passport));
        auto order = M::Orders::SpeedupDurableOrder::New();
        order->args->passport = passport;
        Run(order);
    }
    // Shared by both order types: the typed reference is turned into one to the base Order that
    // the executor takes. The cast is to a reference, so an executor of another class throws
    // instead of yielding null.
    template <class O> void Run(const ferrox::Ref<O>& order) {
        dynamic_cast<ClientKit::Orders::OrderExecutor&>(*executor).Execute(
            ferrox::Ref<ClientKit::Orders::Order>(order.Get()));
    }
};
FERROX_DESCRIBE(CraftOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// Opened marks in memory, raising OnChanged on every write.
class CraftPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(CraftPrefs, System::Object)
public:
    CraftPrefs() = default;
    std::map<std::string, std::int32_t> values;
    ferrox::Ref<Services::PrefsChangedHandler> changed;
    // A key that was never written reads as 0, which here means a recipe not opened yet; building
    // the details of a recipe writes 1 under its id.
    std::int32_t GetInt(ferrox::StringRef key) override {
        auto found = values.find(Text(key));
        return found == values.end() ? 0 : found->second;
    }
    void SetInt(ferrox::StringRef key, std::int32_t value) override {
        // The value is stored before the handlers run, so a listener that reads the key back sees
        // the new number. The raise comes on every write, even when the number is the same as
        // before.
        values[Text(key)] = value;
        // Without subscribers the combined handler is null, so it is tested before the call.
        if (changed)
            changed->Invoke();
    }
    // Handlers are chained into one delegate, so several view models can listen at once and each
    // can take out its own again.
    void add_OnChanged(ferrox::Ref<Services::PrefsChangedHandler> h) override {
        changed = ferrox::corlib::Combine(changed, h);
    }
    void remove_OnChanged(ferrox::Ref<Services::PrefsChangedHandler> h) override {
        changed = ferrox::corlib::Remove(changed, h);
    }
};
FERROX_DESCRIBE(CraftPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// A state that records what reaches it.
class CraftRecordingState final : public System::Object, public Fsm::IState {
    // Takes the place of a screen in the machines' tests. Its name prefixes each entry, so several
    // of these can write to one log and still be told apart.
    FERROX_CLASS(CraftRecordingState, System::Object)
public:
    CraftRecordingState() = default;
    std::string name;
    void Enter() override { Log().push_back("enter " + name); }
    void Exit() override { Log().push_back("exit " + name); }
    // Builds one entry from the state's name and the event's class, then adds the item and the
    // type for the two events that carry them, as in "started got EvtShowCraftNotification drone
    // started". A null event stays null through both casts and is logged as "got null".
    bool DispatchEvent(Fsm::EventKind, const ObjectRef& evt) override {
        std::string entry = name + " got " + (evt ? std::string(evt->GetClass()->name) : "null");
        if (auto* notice = dynamic_cast<CN::EvtShowCraftNotification*>(evt.Get()))
            entry += " " + Text(notice->assembly->id) +
                     (notice->eventType == CN::EventType::Finished ? " finished" : " started");
        if (auto* details = dynamic_cast<AD::EvtStartCraftDetails*>(evt.Get()))
            entry += " " + Text(details->item->id);
        Log().push_back(entry);
        return false; // as a screen's state: the machine around it reacts
    }
};
FERROX_DESCRIBE(CraftRecordingState) {
    builder.AddInterface(ferrox::ClassOf<Fsm::IState>());
}

// Called from the image at the end of the file, after the game's own classes, whose interfaces
// these four implement.
void RegisterCraftTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<CraftClockDouble>(image, "CraftTests");
    ferrox::RegisterClass<CraftOrders>(image, "CraftTests");
    ferrox::RegisterClass<CraftPrefs>(image, "CraftTests");
    ferrox::RegisterClass<CraftRecordingState>(image, "CraftTests");
}

namespace {

// The player is at level 6 and holds 5 screws and 1 lens. "scope" lacks a lens; "tank" needs
// level 9; "alpha" and "beta" tie on everything but the name.
const char* kRecipes =
    R"(<r refClass="ItemRef" id="lens" nameId="Lens" isIngredient="true"/>
    <r refClass="ItemRef" id="screw" nameId="Screw" isIngredient="true"/>
    <r refClass="GearRef" id="scope" nameId="Scope" isCraftable="true" ingredientIds="lens:2,screw:1" craftDuration="100" craftLevelReq="1" statBoostAttack="5" statBoostDefence="5" rarity="Rare"/>
    <r refClass="GearRef" id="drone" nameId="Drone" isCraftable="true" ingredientIds="screw:1" craftDuration="60" craftLevelReq="1" statBoostAttack="1" statBoostDefence="1" rarity="Legendary"/>
    <r refClass="GearRef" id="tank" nameId="Tank" isCraftable="true" ingredientIds="screw:1" craftDuration="60" craftLevelReq="9" statBoostAttack="3" statBoostDefence="3"/>
    <r refClass="GearRef" id="beta" nameId="Beta" isCraftable="true" ingredientIds="screw:1" craftDuration="60" craftLevelReq="2" statBoostAttack="0" statBoostDefence="0"/>
    <r refClass="GearRef" id="alpha" nameId="Alpha" isCraftable="true" ingredientIds="screw:1" craftDuration="60" craftLevelReq="2" statBoostAttack="0" statBoostDefence="0"/>)";

// The records the rules and the state need whatever the recipes are; "default" is the id SetUp
// asks for. They are kept apart from kRecipes so that a fixture can drop every recipe and still
// start the rules.
const char* kBaseRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl2" level="2" nextLevelXp="200"/>
    <r refClass="UpsellRef" id="time" resource="Time" minValue="0" maxValue="3600" minHC="0" maxHC="36"/>)";

// Builds a whole small game for each test: reference, clock, rules, player state, order executor,
// preferences and container. The tests change the state through Give, Later and the view models,
// then compare the log or the view models' values.
class CraftTest : public EngineApiTest {
protected:
    // The reference records of the recipes and their components.
    virtual const char* Recipes() const { return kRecipes; }
    // The order matters: the reference feeds the rules, the rules take the state, the order steps
    // take both reference and rules, and the container hands all of it to the registrations. A
    // derived fixture that overrides this calls it first and then adds to the container.
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        // Joins the base records and the fixture's recipes into a single document. The parser is
        // given a span over this string, so the string has to live until the parse call returns.
        const std::string xml = std::string("<reference><t><records>") + kBaseRecords + Recipes() +
                                "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<CraftClockDouble>();
        // A fixed start, so no result depends on the day the tests run. Later only ever counts on
        // from here.
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        // Level 6 lies between the recipes' requirements: 1 and 2 are met, and the 9 of "tank" is
        // not.
        state->playerLevel = 6;
        // Each miner is a separate object stamped with the present time, so no time has passed for
        // it when the test begins.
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
            // Current and maximum are equal for the stats that fill up, so the player starts full.
            // Influence is the exception: it starts at 0 and its maximum is the largest 32-bit
            // integer, so it has no practical ceiling.
            state->maxStats->set_Item(stat, stat == CoreStat::Influence ? 2147483647 : value);
            state->curStats->set_Item(stat, value);
        }
        auto preset = ferrox::New<M::State::Teams::TeamPreset>();
        preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        for (int i = 0; i < 5; ++i) {
            // Five team places, each with passport 0. The loop adds one lock state per place,
            // false for the first and true for the other four, so the two lists keep the same
            // length.
            preset->agentPassports->Add(0);
            state->teamSlotLockStates->Add(i != 0);
        }
        state->teamPresets->Add(preset);
        state->lastTimeDonated = clock->GetUtcTime();
        // The state is shared by reference, not handed over: the resources and the inventory
        // written to it after this line, here and later in the tests, still reach the rules.
        rules->AssignGame(cfg, state);
        state->resources->set_Item(Resource::Money, 100000);
        state->resources->set_Item(Resource::HC, 500);
        // Compares the two pointers, not the texts. CraftEmptyTest returns another string, so the
        // branch is skipped there; Give would look for a screw and a lens that its reference does
        // not contain.
        if (Recipes() == kRecipes) {
            Give("screw", 5);
            Give("lens", 1);
        }

        // The steps are made from the same reference and rules as the tests use, so an order run
        // by the executor changes the very state the view models read.
        auto steps = Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New({}, reference.Get(),
                                                                           rules, S("player-42"));
        orders = ferrox::New<CraftOrders>();
        // The steps object goes in twice: bound to the pipeline factory, which builds a new
        // pipeline from it on each call, and as an argument of its own.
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
        events = Services::Analytics::GameEvents::New();
        // Writes the item name, the currency and the quantity into the log, so a test can check
        // both what was reported and when, for instance after the order and before the finished
        // notice.
        events->OnSpeedUp = Services::Analytics::GameEventTypes::OnItemInfo::Static(
            [](ferrox::Ref<M::Enums::AnalyticItemInfo> info) {
                Log().push_back("speed-up event " + Text(info->itemName) + " " +
                                std::to_string(info->currencyAmount) + " x" +
                                std::to_string(info->quantity));
            });
        prefs = ferrox::New<CraftPrefs>();
        // The container's factories below capture nothing, so they reach this test's objects
        // through statics. These must be set before anything is resolved, and TearDown clears
        // them.
        s_rules = rules;
        s_orders = orders;
        s_prefs = prefs;
        c = DI::Container::New();
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        c->Register<Tarnwick::Game::Play::IPlayOrders>([](CRef) -> ObjectRef { return s_orders; });
        c->Register<Services::IPlayerPrefsWrapper>([](CRef) -> ObjectRef { return s_prefs; });
        // The real registrations, so the factories for cards, components and rows that the tests
        // resolve are the ones the game uses.
        ferrox::New<CraftLaboratoryRegistration>()->Register(c.Get());
        ferrox::New<AD::AssemblyDetailsRegistration>()->Register(c.Get());
        // Comes after the laboratory's registration on purpose: the later entry wins, so opening a
        // recipe writes "details" and its id instead of sending an event to the navigation. The
        // machine's test registers the laboratory again to get its own delegate back.
        c->Register<ShowAssemblyDetails>([](CRef) {
            return ShowAssemblyDetails::Static(
                [](ItemRefRef recipe, ferrox::Ref<System::Action<>>) {
                    Log().push_back("details " + Text(recipe->id));
                });
        });
    }
    // The statics would otherwise keep the rules, the orders and the preferences alive into the
    // next test. All of it is let go before the base fixture takes the engine down.
    void TearDown() override {
        s_rules = nullptr;
        s_orders = nullptr;
        s_prefs = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // A missing id marks the test as failed and prints the id, but the call still returns the null
    // reference, so the caller goes on with it.
    ferrox::Ref<ItemRef> Item(const char* id) {
        ferrox::Ref<ItemRef> item = reference->Get<ItemRef>(S(id));
        EXPECT_TRUE(item) << id;
        return item;
    }
    // Sets the count, it does not add to it: Give("lens", 2) leaves the player with 2 lenses, not
    // 3, although SetUp gave 1. It also raises no change event, so view models built earlier have
    // to be told.
    void Give(const char* id, std::int32_t count) {
        state->inventory->set_Item(reference->Get<ItemRef>(S(id)), count);
    }
    // The clock has to move first, since the rules then check the running crafts against the new
    // time. With the order reversed they would check against the old one.
    void Later(std::int32_t seconds) {
        clock->now = clock->now.AddSeconds(seconds);
        rules->CheckDurables();
    }
    // Built with the real card factories from the container. The help button is the only callback
    // and goes to the log. The caller ends it with Destroy.
    ferrox::Ref<CraftLaboratoryViewModel> Laboratory() {
        return CraftLaboratoryViewModel::New(
            rules, prefs, c->Resolve<AssemblyFactory>(), c->Resolve<ComponentFactory>(),
            System::Action<>::Static([] { Log().push_back("help"); }));
    }
    // A spend-money command that pays at once (the player holds the price) and records.
    static ferrox::Ref<AD::SpendMoneyStep> Paying() {
        return AD::SpendMoneyStep::Static([](std::int32_t amount, Resource resource,
                                             ferrox::Ref<System::Action<>>,
                                             ferrox::Ref<System::Action<>> onPurchase,
                                             ferrox::Ref<M::Enums::AnalyticSinkInfo> sink) {
            // Logs before it calls onPurchase, so the payment stands ahead of the order that the
            // purchase sets off. The command's first callback is left unnamed and is never called.
            Log().push_back("pay " + std::to_string(amount) +
                            (resource == Resource::HC ? " HC " : " money ") + Text(sink->itemName));
            onPurchase->Invoke();
        });
    }
    // Each callback writes to the log, so a test sees the whole course of a tap in one list.
    // Building the view model is already enough to mark the recipe as opened in the preferences.
    ferrox::Ref<AD::AssemblyDetailsViewModel> Details(const char* id) {
        return AD::AssemblyDetailsViewModel::New(
            rules, orders, prefs, Item(id), c->Resolve<AD::RequiredComponentFactory>(), Paying(),
            System::Action<>::Static([] { Log().push_back("started notice"); }),
            System::Action<>::Static([] { Log().push_back("finished notice"); }),
            System::Action<>::Static([] { Log().push_back("close"); }), events,
            Common::MessageDialogCommand::Static(
                [](ferrox::StringRef caption, ferrox::StringRef, ferrox::Ref<System::Action<>>) {
                    // Keeps the caption only and leaves out the body text. The command has to
                    // return an action, and a null one is enough for these tests.
                    Log().push_back("message " + Text(caption));
                    return ferrox::Ref<System::Action<>>();
                }));
    }
    // Works for recipe cards and component cards alike, since both lists offer a count, an item by
    // index and a name. The result keeps the list's order, so one comparison checks both content
    // and order.
    template <class C> static std::vector<std::string> Names(const ferrox::Ref<C>& list) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < list->get_Count(); ++i)
            names.push_back(Text(list->get_Item(i)->name()->get_value()));
        return names;
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<CraftClockDouble> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;
    ferrox::Ref<CraftOrders> orders;
    ferrox::Ref<Services::Analytics::GameEvents> events;
    ferrox::Ref<CraftPrefs> prefs;
    CRef c;
    // Shared across the tests of this program because static members belong to the class, not to
    // the fixture object; SetUp sets them anew each time.
    static inline ferrox::Ref<M::Rules::PlayRules> s_rules;
    static inline ferrox::Ref<CraftOrders> s_orders;
    static inline ferrox::Ref<CraftPrefs> s_prefs;
};

// Exact equality without a tolerance, which suits a colour that a view passes on unchanged.
// Computed channels are compared with EXPECT_FLOAT_EQ or EXPECT_NEAR instead.
bool Same(const OndraEngine::Color& a, const OndraEngine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Returns the text found under the key, not the key itself. The expected and the actual side use
// the same lookup, so the tests hold whatever wording the strings have.
std::string MessageKey(const char* key) {
    return Text(Localization::Strings::GetString(key));
}

// ---- the laboratory

TEST_F(CraftTest, TheFoldersListTheirRecipesOrComponentsInTheirOrder) {
    auto lab = Laboratory();
    // A new laboratory starts with every recipe. Drone and scope share level 1, so the Legendary
    // one goes before the Rare; alpha and beta share level 2, rarity and a sum of 0, so the name
    // decides; tank with level 9 comes last.
    EXPECT_EQ(lab->folder()->get_value(), CraftLaboratoryFolder::AllRecipies);
    // Level, then rarity (the rarest first), stats sum, name.
    EXPECT_EQ(Names(lab->assemblies()),
              (std::vector<std::string>{"Drone", "Scope", "Alpha", "Beta", "Tank"}));
    EXPECT_EQ(lab->components()->get_Count(), 0);
    // Ready ones by stats sum, then name; "scope" lacks a lens.
    lab->folder()->set_value(CraftLaboratoryFolder::AvailableRecipies);
    // The sums are 6 for tank, 2 for drone and 0 for alpha and beta. Tank is listed although its
    // level is not reached: this folder asks for the components only. Scope needs 2 lenses and the
    // player has 1.
    EXPECT_EQ(Names(lab->assemblies()),
              (std::vector<std::string>{"Tank", "Drone", "Alpha", "Beta"}));
    lab->folder()->set_value(CraftLaboratoryFolder::AllComponents);
    // Recipes and components are never listed together; choosing one kind empties the other list.
    EXPECT_EQ(lab->assemblies()->get_Count(), 0);
    EXPECT_EQ(Names(lab->components()), (std::vector<std::string>{"Lens", "Screw"}));
    // Index 1, because Lens comes before Screw in this folder.
    auto screw = lab->components()->get_Item(1);
    EXPECT_TRUE(screw->isOwned()->get_value());
    EXPECT_EQ(screw->ownedCount()->get_value(), 5);
    EXPECT_FALSE(screw->canClick()->get_value());
    lab->folder()->set_value(CraftLaboratoryFolder::AllRecipies);
    EXPECT_EQ(lab->components()->get_Count(), 0);
    // Going back fills the list again with all five, so leaving a folder loses nothing.
    EXPECT_EQ(lab->assemblies()->get_Count(), 5);
    // A new visit starts again in the folder of every recipe.
    lab->folder()->set_value(CraftLaboratoryFolder::AllComponents);
    // The first laboratory is left in another folder on purpose, to show that the choice is not
    // carried over to the next one.
    lab->Destroy();
    auto again = Laboratory();
    EXPECT_EQ(again->folder()->get_value(), CraftLaboratoryFolder::AllRecipies);
    again->Destroy();
}

TEST_F(CraftTest, OpeningARecipeDropsTheNewBadgeAndCraftingLeavesTheReadyCount) {
    // The counters are read from the same laboratory throughout, without a call to HandleChanged,
    // so they have to follow the preferences and the craft by themselves.
    auto lab = Laboratory();
    EXPECT_EQ(lab->availableRecepies()->get_value(), 4); // drone, tank, alpha, beta
    // Counts drone, scope, alpha and beta. Scope is in although a lens is missing, since this
    // counter asks for the level and the opened mark, not for the components.
    EXPECT_EQ(lab->unlockedRecepies()->get_value(), 4);  // every unlocked recipe: not "tank"
    auto tank = Details("tank");                         // locked: never counted
    // Even a locked recipe gets its opened mark. The count stays at 4 because tank was never part
    // of it.
    EXPECT_EQ(prefs->values["tank"], 1);
    EXPECT_EQ(lab->unlockedRecepies()->get_value(), 4);
    auto drone = Details("drone");
    EXPECT_EQ(prefs->values["drone"], 1);
    // Drone was among the four, so its mark takes the count from 4 to 3.
    EXPECT_EQ(lab->unlockedRecepies()->get_value(), 3);
    drone->Craft();
    // The order goes out before the notice, so the craft is already under way when the ribbon is
    // asked for.
    EXPECT_EQ(Log(), (std::vector<std::string>{"craft drone directive", "started notice"}));
    // Still ready (screws left) and listed, but no longer counted.
    EXPECT_EQ(lab->availableRecepies()->get_value(), 3);
    // The counter and the folder follow different rules: a running craft leaves the number on the
    // badge but keeps its place in the list, so 3 are counted and 4 are shown.
    lab->folder()->set_value(CraftLaboratoryFolder::AvailableRecipies);
    EXPECT_EQ(Names(lab->assemblies()),
              (std::vector<std::string>{"Tank", "Drone", "Alpha", "Beta"}));
    tank->Destroy();
    drone->Destroy();
    lab->Destroy();
}

TEST_F(CraftTest, ARecipeCardCountsDownWhileItsCraftRuns) {
    auto lab = Laboratory();
    // The drone is first among all recipes, as the order of the folder has it. The card is built
    // before the craft starts, so its values have to change in place.
    auto card = lab->assemblies()->get_Item(0); // drone
    EXPECT_EQ(Text(card->name()->get_value()), "Drone");
    EXPECT_EQ(Text(card->description()->get_value()), "");
    EXPECT_FALSE(card->isDelivering()->get_value());
    EXPECT_EQ(card->remainingTime()->get_value(), 0);
    EXPECT_EQ(card->deliveryProgress()->get_value(), 0.0f);
    // The amount after delivery is one more than the amount owned, even while nothing is being
    // crafted; whether the card shows it is left to the view.
    EXPECT_EQ(card->afterDeliveryAmount()->get_value(), card->ownedCount()->get_value() + 1);
    EXPECT_EQ(card->attackStat()->get_value(), 1);
    EXPECT_TRUE(card->isReadyForCrafting()->get_value());
    auto details = Details("drone");
    details->Craft();
    EXPECT_TRUE(card->isDelivering()->get_value());
    // No time has passed since the order, so the full 60 seconds remain and the progress is 0.
    EXPECT_EQ(card->remainingTime()->get_value(), 60);
    EXPECT_FLOAT_EQ(card->deliveryProgress()->get_value(), 0.0f);
    // Of the 60 seconds 15 pass, so 45 remain and the progress is 15 / 60 = 0.25.
    Later(15);
    lab->HandleChanged();
    // The list holds the card by its interface, so it is cast to its class to reach HandleChanged.
    // The laboratory and the card are told separately.
    dynamic_cast<CraftAssemblyViewModel&>(*card).HandleChanged();
    EXPECT_EQ(card->remainingTime()->get_value(), 45);
    EXPECT_FLOAT_EQ(card->deliveryProgress()->get_value(), 0.25f);
    EXPECT_EQ(card->afterDeliveryAmount()->get_value(), card->ownedCount()->get_value() + 1);
    // Runs the delegate from SetUp that only logs, so no dialog is built here.
    card->Open();
    EXPECT_EQ(Log().back(), "details drone");
    details->Destroy();
    lab->Destroy();
}

// A reference without a single recipe or component.
class CraftEmptyTest : public CraftTest {
protected:
    // Another pointer than kRecipes, which also makes SetUp leave the inventory empty.
    const char* Recipes() const override { return ""; }
};

TEST_F(CraftEmptyTest, WithoutRecipesTheCountersAreZeroAndEveryFolderIsEmpty) {
    auto lab = Laboratory();
    EXPECT_EQ(lab->availableRecepies()->get_value(), 0);
    EXPECT_EQ(lab->unlockedRecepies()->get_value(), 0);
    // One laboratory goes through all the folders in turn, so the switch itself is tried on empty
    // lists too. The folder's number is printed on failure, since the loop hides which one was
    // set.
    for (auto folder :
         {CraftLaboratoryFolder::AllRecipies, CraftLaboratoryFolder::AvailableRecipies,
          CraftLaboratoryFolder::AllComponents}) {
        lab->folder()->set_value(folder);
        EXPECT_EQ(lab->assemblies()->get_Count(), 0) << static_cast<int>(folder);
        EXPECT_EQ(lab->components()->get_Count(), 0) << static_cast<int>(folder);
    }
    lab->Destroy();
}

// ---- the assembly details

TEST_F(CraftTest, ARefusedCraftSaysWhyAndSendsNothing) {
    // One row for each reason: tank has its screw but needs level 9, while scope meets its level
    // but has 1 lens of 2. Neither case can be refused for the other's reason.
    struct Case {
        const char* recipe;
        const char* caption;
    };
    for (const Case& k : {Case{"tank", "IDS_CRAFT_TITLE_ITEM_LOCKED"},
                          Case{"scope", "IDS_CRAFT_TITLE_NO_COMPONENTS"}}) {
        // Removes what the case before left behind, since the whole log is compared below.
        Log().clear();
        auto vm = Details(k.recipe);
        EXPECT_FALSE(vm->canCraft()->get_value()) << k.recipe;
        vm->Craft();
        // Compares the complete log, so the test also fails if an order or a started notice is
        // written beside the message.
        EXPECT_EQ(Log(), (std::vector<std::string>{"message " + MessageKey(k.caption)}))
            << k.recipe;
        vm->Destroy();
    }
    // A recipe already crafting: only one at a time.
    auto drone = Details("drone");
    // The first craft is accepted and starts the countdown. Its entries are cleared, so only the
    // answer to the second tap is left to compare.
    drone->Craft();
    Log().clear();
    drone->Craft();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"message " + MessageKey("IDS_CRAFT_TITLE_ONLY_ONE")}));
    drone->Destroy();
}

TEST_F(CraftTest, TheComponentRowsSayWhatIsHeldAndWhatIsMissing) {
    // Scope asks for "lens:2,screw:1", and the rows keep that order: lens at 0, screw at 1.
    auto scope = Details("scope");
    auto rows = scope->items();
    ASSERT_EQ(rows->get_Count(), 2);
    auto lens = rows->get_Item(0);
    EXPECT_EQ(Text(lens->name()->get_value()), "Lens");
    EXPECT_EQ(lens->requiredCount()->get_value(), 2);
    EXPECT_EQ(lens->ownedCount()->get_value(), 1);
    EXPECT_FALSE(lens->isEnough()->get_value());
    // Needed is required minus owned, here 2 - 1 = 1. The same sum for the screw below gives 1 - 5
    // = -4, so a value of 0 or less means enough.
    EXPECT_EQ(lens->neededCount()->get_value(), 1);
    auto screw = rows->get_Item(1);
    EXPECT_TRUE(screw->isEnough()->get_value());
    EXPECT_EQ(screw->neededCount()->get_value(), -4); // held in surplus
    EXPECT_FALSE(screw->canClick()->get_value());
    // Once the player holds enough, the next state change says so.
    Give("lens", 2);
    // The row and the dialog each keep their own values and are each told of the change. Give
    // alone would leave both with the old count.
    dynamic_cast<AD::RequiredComponentViewModel&>(*lens).HandleChanged();
    scope->HandleChanged();
    EXPECT_TRUE(lens->isEnough()->get_value());
    EXPECT_TRUE(scope->canCraft()->get_value());
    // The craft time is known before the craft starts, but a speed-up has a price only while one
    // is running, so the price is 0 here.
    EXPECT_EQ(scope->craftingDuration()->get_value(), 100);
    EXPECT_EQ(scope->speedUpPrice()->get_value(), 0);
    scope->Destroy();
}

TEST_F(CraftTest, ASpeedUpPaysThenSendsTheOrderBeforeTheFinishedNotice) {
    auto drone = Details("drone");
    drone->Craft();
    ASSERT_TRUE(drone->isCrafting()->get_value());
    // Read before the tap, while the craft still runs: afterwards there is nothing left to speed
    // up and the expected entry could not be built.
    const std::int32_t price = drone->speedUpPrice()->get_value();
    EXPECT_GT(price, 0);
    // The rules hand out the passport when the craft starts, so it is looked up and not assumed.
    // One craft is running, so the loop ends with its number.
    std::int32_t passport = 0;
    for (const auto& craft : rules->GetOngoingDurables<M::State::Activities::CraftItem>())
        passport = craft->passport;
    Log().clear();
    drone->SpeedUp();
    // The order of the entries is the rule under test: pay first, then send the order, then report
    // the event, then show the notice. A notice ahead of the order would announce a craft that is
    // still running.
    EXPECT_EQ(Log(), (std::vector<std::string>{"pay " + std::to_string(price) + " HC drone_speedup",
                                               "speedup " + std::to_string(passport),
                                               "speed-up event drone_speedup " +
                                                   std::to_string(price) + " x1",
                                               "finished notice"}));
    // After the order the dialog is told to read the rules again, and the craft is gone from them.
    drone->HandleChanged();
    EXPECT_FALSE(drone->isCrafting()->get_value());
    // Nothing crafting: a tap pays nothing.
    Log().clear();
    // The log stays empty, so neither a payment nor an order is made for a craft that has ended.
    drone->SpeedUp();
    EXPECT_TRUE(Log().empty());
    drone->Close();
    EXPECT_EQ(Log(), (std::vector<std::string>{"close"}));
    drone->Destroy();
}

// ---- formats and views

TEST_F(CraftTest, TheCardsFormatsAreTheGames) {
    // The hours do not turn into days: 93784 seconds give 26 hours, 3 minutes and 4 seconds. They
    // are padded to two digits, as in "00:01:30", and may grow to three, as in "100:00:00".
    EXPECT_EQ(Text(CraftClock(26 * 3600 + 3 * 60 + 4)), "26:03:04");
    EXPECT_EQ(Text(CraftClock(90)), "00:01:30");
    EXPECT_EQ(Text(CraftClock(100 * 3600)), "100:00:00");
    // With the last argument true the text shows owned and then the amount after delivery; with
    // false the second number is dropped, so 3 and 4 give just "3".
    EXPECT_EQ(Text(OwnedText(0, 1, true)), "0[fcc800]>[-]1");
    EXPECT_EQ(Text(OwnedText(3, 4, false)), "3");
    EXPECT_EQ(Text(AD::ComponentCountText(1, 2)), "1[sub][fcc800]/2[-][/sub]");
    // The number is padded to two digits, so sorting by name keeps row 2 ahead of row 10.
    EXPECT_EQ(Text(AD::ComponentRowName(2)), "zov_component 02");
    // Looks for the end of the text only, because the words in front of the clock come from the
    // localized strings.
    EXPECT_NE(Text(AD::DurationText(90)).find(":[/b][-] 00:01:30"), std::string::npos);
    // Takes the remaining time first and the duration second: 25 of 100 seconds left means (100 -
    // 25) / 100 = 0.75 done.
    EXPECT_EQ(CraftingProgress(25, 100), 0.75f);
    // More time left than the craft takes would give -0.5, so the result is held at 0.
    EXPECT_EQ(CraftingProgress(150, 100), 0.0f); // clamped
    EXPECT_EQ(CraftingProgress(0, 0), 1.0f);     // no duration: never NaN
    // Each channel becomes 0.8 plus a fifth of its value, so 0 gives 0.8 and 0.5 gives 0.9. Alpha
    // follows the same rule, which is why a transparent colour comes out at 0.8.
    const OndraEngine::Color background = RarityBackgroundOf({0.0f, 0.5f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(background.r, 0.8f);
    EXPECT_FLOAT_EQ(background.g, 0.9f);
    EXPECT_FLOAT_EQ(background.a, 0.8f);
}

// Puts views together by hand on empty objects, with only the widgets a test looks at. The widgets
// a test leaves out stay unset, and the views have to cope with that.
class CraftViewTest : public CraftTest {
protected:
    using Label = UIIoC::Common::Localization::LabelLocalization;
    // Returns the new child, so the caller can add a component to it in the same expression. The
    // parent is what the views' own objects are found under and destroyed with.
    ferrox::Ref<OndraEngine::GameObject> Child(const ferrox::Ref<OndraEngine::GameObject>& root,
                                               const char* name) {
        ferrox::Ref<OndraEngine::GameObject> go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    }
    // Both components go on one object: the UILabel first, then the localization component that
    // the view's field refers to.
    ferrox::Ref<Label> LabelOn(const ferrox::Ref<OndraEngine::GameObject>& root, const char* name) {
        ferrox::Ref<OndraEngine::GameObject> go = Child(root, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
};

TEST_F(CraftViewTest, ARecipeCardShowsItsLockAndItsCraft) {
    auto lab = Laboratory();
    ferrox::Ref<OndraEngine::GameObject> root = OndraEngine::GameObject::New(S("card").Get());
    auto view = root->AddComponent<CraftAssemblyView>();
    view->OpenButton = Child(root, "OpenButton")->AddComponent<UIButton>();
    view->AttackBGSprite = Child(root, "AttackBG")->AddComponent<UISprite>();
    view->BackgroundSprite = Child(root, "Background")->AddComponent<UISprite>();
    view->OwnedLabel = LabelOn(root, "OwnedLabel");
    view->NameLabel = LabelOn(root, "NameLabel");
    view->TimerGroup = Child(root, "TimerGroup");
    view->LockGroup = Child(root, "LockGroup");
    view->NormalGroup = Child(root, "NormalGroup");
    ferrox::Ref<ICraftAssemblyViewModel> tank = lab->assemblies()->get_Item(4);
    // The widgets are all in place before this call, because setting the view model shows its
    // values at once; the checks below run without a frame in between.
    view->set_viewModel(tank);
    // The record says "Tank"; the capitals are made by the view.
    EXPECT_EQ(Text(view->NameLabel->get_nonLocalizedText()), "TANK");
    EXPECT_FALSE(view->OpenButton->get_isEnabled());
    EXPECT_TRUE(view->LockGroup->get_activeSelf());
    EXPECT_FALSE(view->NormalGroup->get_activeSelf());
    // The alpha is 85 of 255, a third. It is compared with a small tolerance because the value
    // comes from a division.
    EXPECT_NEAR(view->AttackBGSprite->get_color().a, 85.0f / 255.0f, 1e-6);
    EXPECT_FALSE(view->OwnedLabel->get_gameObject()->get_activeSelf()); // none owned
    // The drone, crafting: the timer group and "owned > after" even at 0 owned.
    auto drone = Details("drone");
    drone->Craft();
    ferrox::Ref<ICraftAssemblyViewModel> card = lab->assemblies()->get_Item(0);
    // The same view takes a second view model, as a reused card does, so what the locked recipe
    // hid or showed has to be set back: the button works again and the lock is gone.
    view->set_viewModel(card);
    EXPECT_TRUE(view->OpenButton->get_isEnabled());
    EXPECT_TRUE(view->TimerGroup->get_activeSelf());
    EXPECT_FALSE(view->LockGroup->get_activeSelf());
    EXPECT_TRUE(view->OwnedLabel->get_gameObject()->get_activeSelf());
    // The drone is crafting and none is owned, so the label reads 0 and then 1. An idle card with
    // 0 owned hides this label, as the tank's did above.
    EXPECT_EQ(Text(view->OwnedLabel->get_nonLocalizedText()), "0[fcc800]>[-]1");
    EXPECT_TRUE(Same(view->BackgroundSprite->get_color(), view->BusyBackgroundColor));
    // The view lets go of the view model before its object is destroyed, and the view models are
    // ended after that.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    drone->Destroy();
    lab->Destroy();
}

// The screen: the badges follow their counts, each folder shows only its own cards (the old
// folder's cards gone once the new one is shown), and component cards never take a tap.
TEST_F(CraftViewTest, TheLaboratoryShowsOneFolderAtATimeAndItsBadges) {
    auto lab = Laboratory();
    ferrox::Ref<OndraEngine::GameObject> root = OndraEngine::GameObject::New(S("lab").Get());
    auto view = root->AddComponent<CraftLaboratoryView>();
    view->AvailableRecepiesGroup = Child(root, "Available");
    view->AvailableRecepiesLabel = LabelOn(view->AvailableRecepiesGroup, "Count");
    view->UnlockedRecepiesLabel = LabelOn(root, "Unlocked");
    ferrox::Ref<OndraEngine::GameObject> grid = Child(root, "Grid");
    auto panel = grid->AddComponent<UIPanel>();
    // A window tall enough for every card of a folder.
    panel->set_baseClipRegion({0.0f, -1000.0f, 600.0f, 4000.0f});
    auto scroll = grid->AddComponent<UICustomScrollView>();
    scroll->movement = UIScrollViewMovement::Vertical;
    view->ScrollView = scroll;
    view->VisiblilityProvider = grid->AddComponent<UIVirtualGridScroll>();
    // One card to a line and 100 to a card, so the five recipes take 500 of the window.
    view->VisiblilityProvider->maxPerLine = 1;
    view->VisiblilityProvider->cellSize = 100;
    view->ItemsLayout = Child(grid, "Items")->AddComponent<UIVirtualGrid>();
    // The factories make bare cards without labels or sprites. The component card gets its button
    // because the test asks later whether it can be tapped.
    view->Setup(nullptr, AssemblyViewFactory::Static([] {
                    ferrox::Ref<OndraEngine::GameObject> go =
                        OndraEngine::GameObject::New(S("recipe").Get());
                    return go->AddComponent<CraftAssemblyView>();
                }),
                ComponentViewFactory::Static([] {
                    ferrox::Ref<OndraEngine::GameObject> go =
                        OndraEngine::GameObject::New(S("component").Get());
                    auto card = go->AddComponent<CraftComponentView>();
                    card->Button = go->AddComponent<UIButton>();
                    return card;
                }));
    Frame(); // the grid scroll finds its panel and scroll view
    view->set_viewModel(ferrox::Ref<ICraftLaboratoryViewModel>(lab));
    // The cards are placed during the frame, so they can be counted only after it. The same holds
    // after each change of folder below.
    Frame();
    // The cards under the grid that show a view model: recipes, components.
    const auto shown = [&] {
        // The first number counts recipe cards and the second component cards, so a card of the
        // wrong kind shows up in the result.
        std::pair<int, int> counts{0, 0};
        auto items = view->ItemsLayout->get_transform();
        for (std::int32_t i = 0; i < items->get_childCount(); ++i) {
            ferrox::Ref<OndraEngine::GameObject> go = items->GetChild(i)->get_gameObject();
            // Objects that are switched off can stay under the grid, so the number of children
            // alone would say too much. A card also has to hold a view model to count.
            if (!go->get_activeSelf())
                continue;
            if (auto recipe = go->GetComponent<CraftAssemblyView>())
                counts.first += recipe->get_viewModel() ? 1 : 0;
            if (auto component = go->GetComponent<CraftComponentView>())
                counts.second += component->get_viewModel() ? 1 : 0;
        }
        return counts;
    };
    EXPECT_EQ(shown(), std::make_pair(5, 0));
    // Badges: 4 ready recipes and 4 new ones.
    EXPECT_TRUE(view->AvailableRecepiesGroup->get_activeSelf());
    // The badge shows the ready count of 4, not the 5 cards on the screen.
    EXPECT_EQ(Text(view->AvailableRecepiesLabel->get_nonLocalizedText()), "4");
    EXPECT_TRUE(view->UnlockedRecepiesLabel->get_gameObject()->get_activeSelf());
    lab->folder()->set_value(CraftLaboratoryFolder::AllComponents);
    Frame();
    // The two components are there and no recipe card is left over from the folder before.
    EXPECT_EQ(shown(), std::make_pair(0, 2));
    auto items = view->ItemsLayout->get_transform();
    // Skips children without a component card and cards without a view model, which may still lie
    // under the grid from another folder.
    for (std::int32_t i = 0; i < items->get_childCount(); ++i)
        if (auto card = items->GetChild(i)->get_gameObject()->GetComponent<CraftComponentView>())
            if (card->get_viewModel())
                EXPECT_FALSE(card->Button->get_isEnabled());
    lab->folder()->set_value(CraftLaboratoryFolder::AvailableRecipies);
    Frame();
    // Four cards: tank, drone, alpha and beta. The component cards of the folder before are gone
    // as well.
    EXPECT_EQ(shown(), std::make_pair(4, 0));
    // Opening every new recipe empties the new-recipes badge.
    for (const char* id : {"drone", "scope", "alpha", "beta"})
        Details(id)->Destroy();
    // Building the details writes the opened mark, so each dialog could be destroyed at once.
    // These four ids are the unlocked recipes; tank needs no opening, since it was never counted.
    EXPECT_EQ(lab->unlockedRecepies()->get_value(), 0);
    EXPECT_FALSE(view->UnlockedRecepiesLabel->get_gameObject()->get_activeSelf());
    // The label is hidden at 0, yet its text is still brought up to date, so it holds no stale
    // number when it is shown again.
    EXPECT_EQ(Text(view->UnlockedRecepiesLabel->get_nonLocalizedText()), "0");
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    lab->Destroy();
}

TEST_F(CraftViewTest, TheDetailsRowsAreNamedInListOrderAndSayWhatIsNeeded) {
    ferrox::Ref<OndraEngine::GameObject> root = OndraEngine::GameObject::New(S("dialog").Get());
    auto view = root->AddComponent<AD::AssemblyDetailsView>();
    ferrox::Ref<OndraEngine::GameObject> table = Child(root, "Table");
    view->CraftButton = Child(root, "CraftButton")->AddComponent<UIButton>();
    view->SpeedUpButton = Child(root, "SpeedUpButton")->AddComponent<UIButton>();
    view->TimerGroup = Child(root, "TimerGroup");
    // Static because the factory below captures nothing and still has to know the parent for its
    // rows.
    static ferrox::Ref<OndraEngine::GameObject> s_table;
    s_table = table;
    view->Setup(nullptr, AD::RequiredComponentViewFactory::Static([] {
                    ferrox::Ref<OndraEngine::GameObject> go =
                        OndraEngine::GameObject::New(S("row").Get());
                    // The factory itself hangs the row under the table. The test then finds the
                    // rows as the table's children, by position.
                    go->get_transform()->SetParent(s_table->get_transform().Get(), false);
                    auto row = go->AddComponent<AD::RequiredComponentView>();
                    ferrox::Ref<OndraEngine::GameObject> needed =
                        OndraEngine::GameObject::New(S("Needed").Get());
                    needed->get_transform()->SetParent(go->get_transform().Get(), false);
                    needed->AddComponent<UILabel>();
                    // The label and the background are the two widgets checked below; the row's
                    // other fields stay unset.
                    row->NeededLabel = needed->AddComponent<Label>();
                    row->BackgroundSprite = go->AddComponent<UISprite>();
                    return row;
                }),
                nullptr);
    auto scope = Details("scope");
    view->set_viewModel(scope);
    // Stops the test here if the rows are missing, since the lookups below go by index.
    ASSERT_EQ(table->get_transform()->get_childCount(), 2);
    auto row = [&](std::int32_t i) {
        return table->get_transform()->GetChild(i)->GetComponent<AD::RequiredComponentView>();
    };
    // The names count from 00 in the order of the recipe's components, so a table that sorts by
    // name puts lens before screw.
    EXPECT_EQ(Text(row(0)->get_gameObject()->get_name()), "zov_component 00");
    EXPECT_EQ(Text(row(1)->get_gameObject()->get_name()), "zov_component 01");
    // Of 2 lenses the player has 1, so the text asks for 1. The screw is held in surplus and says
    // "owned" instead of showing its negative number.
    EXPECT_EQ(Text(row(0)->NeededLabel->get_nonLocalizedText()),
              Text(Localization::Strings::GetStringFormat("IDS_NEED", {"1"})));
    EXPECT_TRUE(Same(row(0)->BackgroundSprite->get_color(), row(0)->NotEnoughBackgroundColor));
    EXPECT_EQ(Text(row(1)->NeededLabel->get_nonLocalizedText()), MessageKey("IDS_OWNED"));
    EXPECT_TRUE(Same(row(1)->BackgroundSprite->get_color(), row(1)->EnoughBackgroundColor));
    // Once the player holds enough lenses the row says so at the next state change.
    Give("lens", 2);
    // Give writes the inventory silently, so this raises the state change that the view models
    // listen to. The test does not call HandleChanged here: the way from the rules to the label is
    // what it checks.
    rules->ThrowEvent();
    EXPECT_EQ(Text(row(0)->NeededLabel->get_nonLocalizedText()), MessageKey("IDS_OWNED"));
    EXPECT_TRUE(Same(row(0)->BackgroundSprite->get_color(), row(0)->EnoughBackgroundColor));
    // Not crafting: the craft button, no timer.
    EXPECT_TRUE(view->CraftButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->SpeedUpButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->TimerGroup->get_activeSelf());
    view->set_viewModel(nullptr);
    // Clears the static before the object is destroyed, so it does not hold the table after the
    // test.
    s_table = nullptr;
    OndraEngine::Object::DestroyImmediate(root.Get());
    scope->Destroy();
}

TEST_F(CraftViewTest, TheDetailsSwapCraftForSpeedUpWhileCraftingAndShowALockedRecipesLock) {
    ferrox::Ref<OndraEngine::GameObject> root = OndraEngine::GameObject::New(S("dialog").Get());
    auto view = root->AddComponent<AD::AssemblyDetailsView>();
    view->CraftButton = Child(root, "CraftButton")->AddComponent<UIButton>();
    view->SpeedUpButton = Child(root, "SpeedUpButton")->AddComponent<UIButton>();
    view->SpeedUpPriceLabel = LabelOn(root, "SpeedUpPriceLabel");
    view->DurationLabel = LabelOn(root, "DurationLabel");
    view->TimerGroup = Child(root, "TimerGroup");
    view->NormalGroup = Child(root, "NormalGroup");
    view->LockedGroup = Child(root, "LockedGroup");
    static ferrox::Ref<OndraEngine::GameObject> s_rows;
    s_rows = Child(root, "Rows");
    // The rows are not looked at in this test, but the recipes have components, so the view needs
    // a factory that gives it real row objects.
    view->Setup(nullptr, AD::AssemblyDetailsView::ComponentFactory::Static([] {
                    ferrox::Ref<OndraEngine::GameObject> go =
                        OndraEngine::GameObject::New(S("row").Get());
                    go->get_transform()->SetParent(s_rows->get_transform().Get(), false);
                    return go->AddComponent<AD::RequiredComponentView>();
                }),
                nullptr);
    // shown: craft, speed-up, timer, normal, locked
    auto look = [&] {
        // One character for each object in the order named above, so a single comparison covers
        // all five and shows on failure which one is wrong.
        std::string s;
        for (auto* go : {view->CraftButton->get_gameObject().Get(),
                         view->SpeedUpButton->get_gameObject().Get(), view->TimerGroup.Get(),
                         view->NormalGroup.Get(), view->LockedGroup.Get()})
            s += go->get_activeSelf() ? '1' : '0';
        return s;
    };
    auto drone = Details("drone");
    view->set_viewModel(drone);
    // Craft button and normal group. The duration below is the drone's 60 seconds, written as
    // 00:01:00.
    EXPECT_EQ(look(), "10010");
    EXPECT_NE(Text(view->DurationLabel->get_nonLocalizedText()).find(":[/b][-] 00:01:00"),
              std::string::npos);
    drone->Craft();
    // The craft and speed-up buttons change places and the timer appears, while the normal group
    // goes. This happens within the Craft call, without a frame or a call from the test.
    EXPECT_EQ(look(), "01100");
    const std::int32_t price = drone->speedUpPrice()->get_value();
    EXPECT_GT(price, 0);
    // The label shows the price that the view model gives at the same moment, so the test does not
    // depend on how the price is worked out.
    EXPECT_EQ(Text(view->SpeedUpPriceLabel->get_nonLocalizedText()), std::to_string(price));
    auto tank = Details("tank"); // needs level 9
    view->set_viewModel(tank);
    // A locked recipe still shows its craft button, and the locked group takes the place of the
    // normal one. Tapping the button answers with the message that the item is locked.
    EXPECT_EQ(look(), "10001");
    view->set_viewModel(nullptr);
    s_rows = nullptr;
    OndraEngine::Object::DestroyImmediate(root.Get());
    tank->Destroy();
    drone->Destroy();
}

TEST_F(CraftViewTest, TheDetailsTableIsLaidOutAFrameAfterItsRowsChangeAndOnEnable) {
    ferrox::Ref<OndraEngine::GameObject> root = OndraEngine::GameObject::New(S("dialog").Get());
    auto view = root->AddComponent<AD::AssemblyDetailsView>();
    static ferrox::Ref<OndraEngine::GameObject> s_table;
    // Counts the table's layouts through its onReposition callback, which captures nothing and so
    // needs a static. It has to be set back to 0 before each part that counts.
    static int s_layouts;
    s_table = Child(root, "Table");
    view->LayoutTable = s_table->AddComponent<UIWidgetTable>();
    view->LayoutTable->onReposition = System::Action<>::Static([] { ++s_layouts; });
    view->Setup(nullptr, AD::AssemblyDetailsView::ComponentFactory::Static([] {
                    ferrox::Ref<OndraEngine::GameObject> go =
                        OndraEngine::GameObject::New(S("row").Get());
                    go->get_transform()->SetParent(s_table->get_transform().Get(), false);
                    return go->AddComponent<AD::RequiredComponentView>();
                }),
                nullptr);
    // Gets the view's first layout out of the way, so that it is not taken for the one caused by
    // the rows.
    Frame(); // the layout of the view's own start
    s_layouts = 0;
    auto scope = Details("scope");
    view->set_viewModel(scope);
    ASSERT_EQ(s_table->get_transform()->get_childCount(), 2);
    // The rows already exist but the layout waits for the next frame, so several rows changed
    // together need not each lay out the table.
    EXPECT_EQ(s_layouts, 0); // not in the frame of the change
    Frame();
    // At least one layout is asked for, not exactly one: how often the table lays itself out in
    // that frame is left open.
    EXPECT_GE(s_layouts, 1);
    root->SetActive(false);
    // A frame passes while the object is off, and the counter is cleared after it, so the layout
    // counted below can only come from switching it on again.
    Frame();
    s_layouts = 0;
    root->SetActive(true); // enabled again
    EXPECT_EQ(s_layouts, 0);
    Frame();
    // Here nothing but the enabling asks for a layout, so the count is exactly 1.
    EXPECT_EQ(s_layouts, 1);
    view->set_viewModel(nullptr);
    s_table = nullptr;
    OndraEngine::Object::DestroyImmediate(root.Get());
    scope->Destroy();
}

// ---- the machines

class CraftMachineTest : public CraftTest {
protected:
    void SetUp() override {
        CraftTest::SetUp();
        // Added after the base SetUp, which makes the container. Events that a close or open
        // delegate sends to the navigation end in the log as "nav got" with their class, instead
        // of moving a real machine.
        c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef {
            auto nav = ferrox::New<CraftRecordingState>();
            nav->name = "nav";
            return nav;
        });
    }
    // Gives back a plain object reference because that is what the state factories return.
    static ObjectRef Recording(const char* name) {
        auto state = ferrox::New<CraftRecordingState>();
        state->name = name;
        return state;
    }
    // Keeps the close callbacks in the order the states were built, so a test can close a screen
    // from outside by its index. The list is static, so the tests clear it before and after use.
    static std::vector<ferrox::Ref<System::Action<>>>& Closes() {
        static std::vector<ferrox::Ref<System::Action<>>> closes;
        return closes;
    }
};

TEST_F(CraftMachineTest, TheLaboratoryOpensTheDetailsOfATappedRecipeAndClosesThem) {
    // Puts a recording state in place of the dialog and keeps the close callback the laboratory
    // passes to it.
    c->Register<AD::AssemblyDetailsUIStateFactory>([](CRef) {
        return AD::AssemblyDetailsUIStateFactory::Static(
            [](ferrox::Ref<System::Action<>> onClose) -> ObjectRef {
                Closes().push_back(onClose);
                return Recording("details");
            });
    });
    // The laboratory's own delegates dispatch to the navigation.
    ferrox::New<CraftLaboratoryRegistration>()->Register(c.Get());
    Closes().clear();
    ObjectRef built = CraftLaboratoryRegistration::BuildState(c.Get());
    auto* multi = dynamic_cast<Fsm::MultiState*>(built.Get());
    ASSERT_TRUE(multi);
    // One callback means the details state was built once, while the laboratory's state was put
    // together and not on a tap.
    ASSERT_EQ(Closes().size(), 1u);
    // The machine beside the screen: idle, then the details on a tap, idle again on exit.
    ObjectRef machine = multi->_states[1];
    auto& state = dynamic_cast<Fsm::IState&>(*machine);
    state.Enter();
    // The delegate only sends the event to the navigation, which here just logs it. That is why
    // the same event is given to the machine by hand below.
    c->Resolve<ShowAssemblyDetails>()->Invoke(Item("drone"), System::Action<>::Static([] {}));
    auto start = ferrox::New<AD::EvtStartCraftDetails>();
    start->item = Item("drone");
    state.Dispatch<AD::EvtStartCraftDetails>(start);
    Closes()[0]->Invoke(); // the details' close goes through the navigation
    // The first exit reaches the details and closes them. The second finds the machine idle and
    // leaves no entry, so an exit that comes twice does nothing more.
    state.Dispatch<EvtExitFromAssemblyDetail>(ferrox::New<EvtExitFromAssemblyDetail>());
    state.Dispatch<EvtExitFromAssemblyDetail>(ferrox::New<EvtExitFromAssemblyDetail>());
    // Nothing is open any more, so leaving the machine adds no second "exit details".
    state.Exit();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"nav got EvtStartCraftDetails drone", "enter details",
                                        "details got EvtStartCraftDetails drone",
                                        "nav got EvtExitFromAssemblyDetail",
                                        "details got EvtExitFromAssemblyDetail", "exit details"}));
    Closes().clear();
}

TEST_F(CraftMachineTest, TheDetailsShowTheCraftNoticesByTheirEvents) {
    c->Register<CN::CraftNotificationUIStateFactory>([](CRef) {
        return CN::CraftNotificationUIStateFactory::Static(
            [](ferrox::Ref<System::Action<>> onClose) -> ObjectRef {
                Closes().push_back(onClose);
                // The callback is stored first, so the size is 1 for the first state built and 2
                // for the second. The names therefore rest on the started notice being built
                // before the finished one.
                return Recording(Closes().size() % 2 == 1 ? "started" : "finished");
            });
    });
    Closes().clear();
    // What the dialog itself would be closed with; the test tells by this entry which of the two
    // notices uses it.
    auto close = System::Action<>::Static([] { Log().push_back("dialog closed"); });
    ObjectRef built = AD::AssemblyDetailsRegistration::BuildState(c.Get(), close);
    auto* multi = dynamic_cast<Fsm::MultiState*>(built.Get());
    ASSERT_TRUE(multi);
    auto& state = dynamic_cast<Fsm::IState&>(*multi->_states[1]);
    state.Enter();
    // Drops whatever entering the machine wrote, so the list below begins with the first notice.
    Log().clear();
    // Takes either event class, since both have the same two fields. The machine turns the event
    // into an EvtShowCraftNotification for the state it enters, and that one carries the assembly
    // and the type.
    auto notice = [&](auto evt, CN::EventType type) {
        evt->gearRef = Item("drone");
        evt->eventType = type;
        state.Dispatch(evt);
    };
    notice(ferrox::New<AD::EvtShowCraftStartedNotification>(), CN::EventType::Started);
    // A finished notice while the started one shows changes nothing.
    notice(ferrox::New<AD::EvtShowCraftFinishedNotification>(), CN::EventType::Finished);
    // Ends the started notice. The finished notice sent before was not kept, so it has to be sent
    // again to appear.
    state.Dispatch<AD::EvtExitFromCraftNotification>(
        ferrox::New<AD::EvtExitFromCraftNotification>());
    notice(ferrox::New<AD::EvtShowCraftFinishedNotification>(), CN::EventType::Finished);
    // The state that is open sees each event before the machine reacts, so "started got
    // EvtExitFromCraftNotification" stands ahead of "exit started". The finished event in the
    // middle leaves only its own line and no change of state.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  "enter started", "started got EvtShowCraftNotification drone started",
                  "started got EvtShowCraftFinishedNotification",
                  "started got EvtExitFromCraftNotification", "exit started", "enter finished",
                  "finished got EvtShowCraftNotification drone finished"}));
    // The started notice closes through the navigation; the finished one closes the dialog.
    ASSERT_EQ(Closes().size(), 2u);
    Log().clear();
    // The closes are called straight, one after the other, to tell their targets apart: the first
    // sends an event to the navigation, and the second runs the dialog's own close.
    Closes()[0]->Invoke();
    Closes()[1]->Invoke();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"nav got EvtExitFromCraftNotification", "dialog closed"}));
    state.Exit();
    // Lets go of the callbacks, which would otherwise stay in the static list after the test.
    Closes().clear();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::Testing

// The hook through which the shared engine fixture learns this program's classes. The image is a
// local static, so it is built on the first call and the reference stays valid until the program
// ends.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "CraftLaboratoryTests",
        [](ferrox::Image& image) {
            // The game's classes go in first, then the doubles built on their interfaces.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Craft::Testing::RegisterCraftTestClasses(image);
        },
        nullptr};
    return image;
}
