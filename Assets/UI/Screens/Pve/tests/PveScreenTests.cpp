// The mission screen's view model over the real rules and a player of the sample's catalogue
// with a small test region: the tap's checks in their order, the tap, choice, loyalty and
// resume orders run through the client's real executor, the outcome handshake, progress and
// intel, the end of the cards, the step cards' values, the requirement rows, the narrative
// agent, the shade action on a stepped clock and the screen-shape factors.
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/Orders/Pipeline.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/Timer.h"
#include "DLC/AssetsDownloader.h"
#include "DLC/Registration/NativeServices.h"
#include "EngineApiTest.h"
#include "FakeEngineTime.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Missions/StoryRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Orders/PipelineSteps.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "Localization/testing/CatalogueDouble.h"
#include "SampleReference.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Common/SpendMoney/SpendMoneyRegistration.h"
#include "UI/Screens/Map/MapItemViewModels.h"
#include "UI/Screens/Map/MapRegistration.h"
#include "UI/Screens/Map/MapScreenRegistration.h"
#include "UI/Screens/Map/MapView.h"
#include "UI/Screens/Map/MapViewModel.h"
#include "UI/Screens/Map/MapViews.h"
#include "UI/Screens/Objectives/ObjectivesRegistration.h"
#include "UI/Screens/Objectives/ObjectivesViewModels.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"
#include "UI/Screens/Pve/GearRequirement/GearRequirementViewModels.h"
#include "UI/Screens/Pve/GearRequirement/GearRequirementViews.h"
#include "UI/Screens/Pve/HealLeader/HealLeaderViewModel.h"
#include "UI/Screens/Pve/LoyaltyGained/LoyaltyGainedViewModel.h"
#include "UI/Screens/Pve/NarrativeAgentView.h"
#include "UI/Screens/Pve/NarrativeAgentViewModel.h"
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogView.h"
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogViewModel.h"
#include "UI/Screens/Pve/PveDialogViews.h"
#include "UI/Screens/Pve/PveDialogsRegistration.h"
#include "UI/Screens/Pve/PveMissionRegistration.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/PveViewModel.h"
#include "UI/Screens/Pve/PveViewOutcome.h"
#include "UI/Screens/Pve/Requirements/RequirementViewModels.h"
#include "UI/Screens/Pve/Requirements/RequirementViews.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViewModels.h"
#include "UI/Screens/Pve/SecretOperation/SecretOperationViews.h"
#include "UI/Screens/Pve/StepCards/CardShade.h"
#include "UI/Screens/Pve/StepCards/FixedWidthCamera3D.h"
#include "UI/Screens/Pve/StepCards/StepCardViewModels.h"
#include "UI/Screens/Pve/StepCards/StepCardViews.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::Testing {

namespace Rules = Tarnwick::Game::Model::Rules;
namespace Refs = Tarnwick::Game::Model::Reference;
namespace Orders = Tarnwick::Game::Model::Orders;
using ObjectRef = ferrox::Ref<System::Object>;
using AgentState = Tarnwick::Game::Model::State::Agents::AgentState;
using Tarnwick::Game::Model::Enums::CoreStat;

// One list shared by the doubles and by the callbacks of the tests. Most of those callbacks are
// captureless functions and have no other way to reach test state. The list outlives a single
// test, so the fixture empties it first thing; comparing it whole also proves that nothing else
// happened.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A time source that stands still, so timers and remaining times computed by the rules do not
// depend on the machine or on how long a test takes.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    // The time that is handed out. It is public so that the fixture can set it directly before the
    // rules are built on this clock.
    System::DateTime now;
    // Repeated calls give the same value until the test changes it, so two readings within one
    // order cannot differ.
    System::DateTime GetUtcTime() override { return now; }
    // Reports a synchronised clock from the start, so code that waits for valid time runs at once.
    bool HasValidUtcTime() override { return true; }
    // No request is made and the callback is dropped. Code that waited for it would wait for good,
    // which works here because the time is declared valid above.
    ObjectRef RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    // Setting the time moves this clock directly, which also gives a test a way to jump ahead.
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    // Adds the interface to the class's runtime description, next to the C++ base in the
    // declaration; the same is done for the other doubles below.
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// The order facade as far as the mission screen uses it: the real PvE and store orders run
// through the client's executor over the rules (what the facade does locally), each logged.
class LocalOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    // The methods below are the ones the mission screens use; the rest of the facade comes from
    // the null base. Each one writes its log entry before it acts, so the log shows the order of
    // the calls even when one call triggers another.
    FERROX_CLASS(LocalOrders, System::Object)
public:
    LocalOrders() = default;
    // Held as a plain object and cast when an order runs. It has to be set before the first order;
    // the fixture does so right after creating this object.
    ObjectRef executor;
    using Mission = ferrox::Ref<Tarnwick::Game::Model::State::Pve::PveMissionState>;
    // Carries the agent by passport, not by reference id, since the player may hold two agents of
    // the same kind. The entry starts with "start", which the fixture's Orders() filter leaves
    // out.
    void StartPveMission(ferrox::Ref<Refs::Pve::PveMissionRef> mission,
                         ferrox::Ref<AgentState> agent) override {
        Log().push_back("start " + Text(mission->id));
        auto order = Orders::StartPveMissionOrder::New();
        order->args->missionId = mission->id;
        order->args->agentId = agent->passport;
        Run(order);
    }
    // The order names the mission by its reference id, so the rules look up the running state
    // themselves instead of trusting the object passed in.
    void PerformPveTap(Mission mission) override {
        Log().push_back("tap " + Text(mission->missionRef->id));
        auto order = Orders::PerformPveTapOrder::New();
        order->args->missionId = mission->missionRef->id;
        Run(order);
    }
    // The choice is the id of the chosen faction, for example "faction_love", not the index of the
    // button that was pressed.
    void MakePveChoice(Mission mission, ferrox::StringRef choice) override {
        Log().push_back("choice " + Text(choice));
        auto order = Orders::MakePveChoiceOrder::New();
        order->args->missionId = mission->missionRef->id;
        order->args->choice = choice;
        Run(order);
    }
    // Logged with the prefix "resume", so a test can tell a needless resume from none at all.
    void ResumePveMission(Mission mission) override {
        Log().push_back("resume " + Text(mission->missionRef->id));
        auto order = Orders::ResumePveMissionOrder::New();
        order->args->missionId = mission->missionRef->id;
        Run(order);
    }
    // Used when a special mission wins a prize box: the box is opened by an order for its id, and
    // its content shows up in the rules' answer.
    void UseStoreItem(ferrox::StringRef itemId) override {
        Log().push_back("use " + Text(itemId));
        auto order = Orders::UseStoreItemOrder::New();
        order->args->itemId = itemId;
        Run(order);
    }
    // Runs for real through the rules, so the player's gold rises by the reward and the row turns
    // claimed without any help from the test.
    void ClaimObjectiveReward(ferrox::StringRef id) override {
        Log().push_back("claim " + Text(id));
        auto order = Orders::ClaimObjectiveRewardOrder::New();
        order->args->objectiveId = id;
        Run(order);
    }
    // Row factories in the tests are captureless and get just this object as their bound target,
    // so the rules they need travel in this static. The fixture sets it at the end of its build
    // and clears it on the way down.
    static inline ferrox::Ref<Rules::PlayRules> s_rules;
    // Written down but not executed: the player's gear does not change. The entry joins id and
    // count, so three knives bought at once read "gear t_knifex3 instant".
    void PurchaseGearOrder(Tarnwick::Game::Play::PlayOrdersTypes::GearMap gears,
                           bool instant) override {
        std::string entry = "gear";
        // Each pair goes into the same entry, so one order for several kinds stays one log line.
        for (const auto& pair : gears->GetKeyValueList())
            entry += " " + Text(pair.Key->id) + "x" + std::to_string(pair.Value);
        Log().push_back(entry + (instant ? " instant" : ""));
    }
    // Log only, like the gear purchase; the agent does not join the player. Tests of the dialog
    // check what was asked for, not what the rules make of it.
    void PurchaseAgent(ferrox::StringRef agent) override {
        Log().push_back("agent " + Text(agent));
    }
    // Log only as well, so a test that needs the agent healed has to change the rules' state
    // itself.
    void PurchaseAgentHeal(std::int32_t passport) override {
        Log().push_back("heal order " + std::to_string(passport));
    }
    // One path for the orders that are really executed. The order is passed on as its base type,
    // and the reference form of the cast throws std::bad_cast if the field holds something that is
    // not an executor.
    template <class O> void Run(const ferrox::Ref<O>& order) {
        dynamic_cast<ClientKit::Orders::OrderExecutor&>(*executor).Execute(
            ferrox::Ref<ClientKit::Orders::Order>(order.Get()));
    }
};
FERROX_DESCRIBE(LocalOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// Integer preferences in memory (the intro marks).
class MemoryPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    // Stands in for the device's preferences, so a mark set by one screen is found by the next one
    // in the same test and is gone with the fixture.
    FERROX_CLASS(MemoryPrefs, System::Object)
public:
    MemoryPrefs() = default;
    // Public, so tests can check both a written mark and the absence of one, which GetInt cannot
    // tell apart from a stored 0.
    std::map<std::string, std::int32_t> values;
    // An unknown key reads as 0. That is what makes a first entry into a region look unseen and
    // lets its intro open.
    std::int32_t GetInt(ferrox::StringRef key) override {
        auto found = values.find(Text(key));
        return found == values.end() ? 0 : found->second;
    }
    // A later write replaces the earlier one.
    void SetInt(ferrox::StringRef key, std::int32_t value) override { values[Text(key)] = value; }
};
FERROX_DESCRIBE(MemoryPrefs) {
    // Makes the object usable where a script-side consumer asks for the preferences interface.
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// The root machine as far as the dialogs' actions reach it: the events it receives.
class RecordingNavigation final : public System::Object, public UIIoC::Common::Fsm::IState {
    // Takes the place of the navigation's root machine, so the actions can be tested without any
    // screen existing.
    FERROX_CLASS(RecordingNavigation, System::Object)
public:
    RecordingNavigation() = default;
    void Enter() override {}
    void Exit() override {}
    // Writes the runtime class name of the event, which for a nested class includes its outer
    // class, as in "event PveRegistration/EvtExitGearRequitement". The event counts as handled, so
    // the sender sees a normal delivery.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind, const ObjectRef& evt) override {
        Log().push_back(std::string("event ") + evt->GetClass()->name);
        last = evt;
        return true;
    }
    // The newest event itself. The log has just its name; tests cast this to check the payload,
    // such as an amount or an agent.
    ObjectRef last;
};
FERROX_DESCRIBE(RecordingNavigation) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// A dialog state that says what it is given.
class RecordingState final : public System::Object, public UIIoC::Common::Fsm::IState {
    // Marks its entry, its exit and what it is sent, in one log shared with the other states, so
    // the order between the machine and its states becomes visible.
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    // Must be set by the test before the state is entered, since it begins or ends the log
    // entries.
    ferrox::StringRef name;
    void Enter() override { Log().push_back("enter " + Text(name)); }
    void Exit() override { Log().push_back("exit " + Text(name)); }
    // Returns false, so the event is not used up here and the machine around it still acts on it.
    // An exit event is therefore logged first as received and then followed by the state's "exit"
    // line.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind, const ObjectRef& evt) override {
        Log().push_back(Text(name) + " got " + evt->GetClass()->name);
        return false;
    }
};
FERROX_DESCRIBE(RecordingState) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// Makes the doubles known to the test image. A double created through ferrox::New in these tests
// belongs in this list as well; it is easy to miss when a new one is added.
void RegisterPveTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingState>(image, "PveTests");
    ferrox::RegisterClass<RecordingNavigation>(image, "PveTests");
    ferrox::RegisterClass<MemoryPrefs>(image, "PveTests");
    ferrox::RegisterClass<FixedClock>(image, "PveTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
    ferrox::RegisterClass<LocalOrders>(image, "PveTests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::Testing

// Stands outside the game's namespaces and returns the class image the engine test fixture works
// with. What is listed inside decides which classes the tests of this program can create.
const EngineApiTestImage& EngineApiTestGameImage() {
    // A function-local static, built at the first call and reused, so the large game registration
    // is done once per process and not once per test.
    static const EngineApiTestImage image{
        "PveTests",
        [](ferrox::Image& image) {
            // The game's classes go in first and the doubles after them, whose descriptions name
            // interfaces of the game.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Pve::Testing::RegisterPveTestClasses(image);
        },
        nullptr,
        // Script fields travel with the clones the outcome show makes of its card prefabs.
        {&ScriptFieldsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::Testing {
namespace {

// A region of three missions: "t_m1" (3 steps, cost 5, intel 2, a loyalty choice between two
// of the sample's factions, needs the agent "t_spy" and two "t_knife"), "t_m2" (one step,
// opened by t_m1) and "t_noIntel" (two steps, no intel to gather).
constexpr const char* kTestRecords =
    "<pveTest><records>\n"
    "<r refClass=\"RewardRef\" id=\"t_stepR\" rewardMON=\"120\" rewardXP=\"15\"/>\n"
    "<r refClass=\"AgentRef\" id=\"t_spy\" nameId=\"Spy\" icon=\"spy_icon\" "
    "backgroundImage=\"spy_back\" tDelta_O=\"1:0\" tDelta_D=\"1:0\"/>\n"
    "<r refClass=\"GearRef\" id=\"t_knife\" nameId=\"Knife\" icon=\"knife_icon\" "
    "gearClass=\"Melee\" priceSC=\"200\" priceHC=\"0\"/>\n"
    "<r refClass=\"AgentRef\" id=\"t_rook\" nameId=\"Rook\" cost_MON=\"300\" "
    "tDelta_O=\"1:0\" tDelta_D=\"1:0\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_buy\" actionsNum=\"1\" actionRewardId=\"t_stepR\" "
    "narrativeThemeId=\"t_th\" reqAgents=\"t_rook\" reqGear=\"t_knife:3\"/>\n"
    "<r refClass=\"StatusUpdateRef\" id=\"t_su1\" icon=\"t_ic1\" updateTextId=\"Shots\"/>\n"
    "<r refClass=\"StatusUpdateRef\" id=\"t_suw\" icon=\"t_wound\"/>\n"
    "<r refClass=\"NarrativeThemeRef\" id=\"t_th\" actionSequenceIds=\"1:t_su1\" "
    "incapacitationUpdateId=\"t_suw\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_m1\" nameId=\"Harbour\" icon=\"harbour\" "
    "actionsNum=\"3\" actionCostNrj=\"5\" actionRewardId=\"t_stepR\" narrativeThemeId=\"t_th\" "
    "maxIntelCount=\"2\" choiseFaction1=\"faction_love\" choiseFaction2=\"faction_duty\" "
    "loyaltyGain=\"10\" loyaltyGrindGain=\"4\" narrativeAgent=\"t_spy\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_req\" actionsNum=\"1\" actionRewardId=\"t_stepR\" "
    "narrativeThemeId=\"t_th\" reqAgents=\"t_spy\" reqGear=\"t_knife:2\"/>\n"
    "<r refClass=\"RewardRef\" id=\"t_plainR\" rewardMON=\"1\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_long\" actionsNum=\"5\" actionCostNrj=\"1\" "
    "actionRewardId=\"t_plainR\" narrativeThemeId=\"t_th\" maxIntelCount=\"1\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_noIntel\" actionsNum=\"2\" actionRewardId=\"t_stepR\" "
    "narrativeThemeId=\"t_th\" maxIntelCount=\"0\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_o1\" actionsNum=\"1\" actionRewardId=\"t_plainR\" "
    "narrativeThemeId=\"t_th\"/>\n"
    "<r refClass=\"SecretOperationRef\" id=\"t_op\" missionIds=\"t_o1\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_o2\" actionsNum=\"2\" actionRewardId=\"t_plainR\" "
    "narrativeThemeId=\"t_th\" maxIntelCount=\"1\"/>\n"
    "<r refClass=\"SecretOperationRef\" id=\"t_op2\" missionIds=\"t_o2\"/>\n"
    "<r refClass=\"SecretOperationRef\" id=\"t_emptyOp\"/>\n"
    "<r refClass=\"ObjectiveRef\" id=\"t_ob_a\" nameId=\"Agency\" objectiveType=\"Player\" "
    "value=\"2\" hcReward=\"200\"/>\n"
    "<r refClass=\"ObjectiveRef\" id=\"t_ob_b\" objectiveType=\"Player\" value=\"99\"/>\n"
    "<r refClass=\"ObjectiveRef\" id=\"t_ob_c\" objectiveType=\"Player\" value=\"2\"/>\n"
    "<r refClass=\"ObjectiveRef\" id=\"t_ob_0d\" objectiveType=\"Player\" value=\"2\"/>\n"
    "<r refClass=\"PveDialogActorRef\" id=\"t_m\" nameId=\"M\" icon=\"m_face\"/>\n"
    "<r refClass=\"PveDialogActorRef\" id=\"t_s\" nameId=\"Sorvane\" icon=\"s_face\"/>\n"
    "<r refClass=\"PveDialogPhraseRef\" id=\"t_p1\" textId=\"Hello\" actorId=\"t_m\"/>\n"
    "<r refClass=\"PveDialogPhraseRef\" id=\"t_p2\" textId=\"Welcome\" actorId=\"t_s\" "
    "isLeft=\"false\"/>\n"
    "<r refClass=\"PveDialogRef\" id=\"t_intro\" phraseIds=\"t_p1,t_p2\"/>\n"
    "<r refClass=\"PveDialogRef\" id=\"t_silent\"/>\n"
    "<r refClass=\"PveDialogPhraseRef\" id=\"t_p3\" textId=\"Again\" actorId=\"t_m\"/>\n"
    "<r refClass=\"PveDialogPhraseRef\" id=\"t_p4\" textId=\"Other\" actorId=\"t_s\"/>\n"
    "<r refClass=\"PveDialogRef\" id=\"t_left\" phraseIds=\"t_p1,t_p3,t_p4\"/>\n"
    "<r refClass=\"LocationRef\" id=\"t_rome\" nameId=\"Rome\" map=\"rome\"/>\n"
    "<r refClass=\"PackageItemRef\" id=\"t_pk1\" packageTag=\"t_pkg\" itemId=\"t_knife\" "
    "quantity=\"1\" weight=\"1\"/>\n"
    "<r refClass=\"MysteryBoxRef\" id=\"t_box\" type=\"MboxGear\" packageTag=\"t_pkg\" "
    "keysCount=\"1\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_sp\" actionsNum=\"5\" actionRewardId=\"t_plainR\" "
    "narrativeThemeId=\"t_th\" chanceGain=\"1\" specialRewardId=\"t_box\"/>\n"
    "<r refClass=\"LocationRef\" id=\"t_lyon\" nameId=\"Lyon\" map=\"lyon\" "
    "secretOperationAreaIds=\"y:t_op2\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_o3\" actionsNum=\"1\" actionRewardId=\"t_plainR\" "
    "narrativeThemeId=\"t_th\" maxIntelCount=\"1\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_next\" actionsNum=\"1\" actionRewardId=\"t_plainR\" "
    "narrativeThemeId=\"t_th\" reqMission=\"t_o3\"/>\n"
    "<r refClass=\"LocationRef\" id=\"t_turin\" nameId=\"Turin\" map=\"turin\" "
    "pveMissionAreaIds=\"q:t_o3,r:t_next\"/>\n"
    "<r refClass=\"LocationRef\" id=\"t_milan\" nameId=\"Milan\" map=\"milan\" "
    "reqMissionIds=\"t_o3\" pveMissionAreaIds=\"m:t_far\"/>\n"
    "<r refClass=\"PveMissionRef\" id=\"t_far\" actionsNum=\"1\" actionRewardId=\"t_plainR\" "
    "narrativeThemeId=\"t_th\" reqMission=\"t_next\"/>\n"
    "<r refClass=\"LocationRef\" id=\"t_paris\" nameId=\"Paris\" map=\"paris\" "
    "introId=\"t_intro\" "
    "pveMissionAreaIds=\"a:t_m1,b:t_req,c:t_noIntel,d:t_long\" "
    "secretOperationAreaIds=\"x:t_op\"/>\n"
    "</records></pveTest>\n";

// Builds a whole small game per test: reference data, fixed clock, rules, a player and the real
// order pipeline. View models are then made over these rules, so a test's expectations cover the
// rules and the screen together.
class PveTest : public EngineApiTest {
protected:
    // Script errors are C++ exceptions here. Caught in place, they are reported with class and
    // message; a fatal failure in this method also keeps the body of a plain PveTest from running
    // on a half-built game.
    void SetUp() override {
        EngineApiTest::SetUp();
        try {
            // Kept in its own method so that one try block covers the full build and early returns
            // from FAIL stay simple.
            Build();
        } catch (const ferrox::ScriptException& e) {
            FAIL() << e.Get()->GetClass()->name << ": " << ferrox::ExceptionMessage(e.Get());
        }
    }
    void Build() {
        // The log is static and may still hold entries of the previous test.
        Log().clear();
        // An English catalogue without entries. The test records use readable words as their text
        // ids, so a mission with the name id "Harbour" is expected to read "Harbour" without any
        // translation set up.
        Localization::Testing::InstallCatalogues({{"en", {}}});
        std::string xml = sample_content::ReferenceXmlText();
        // Starts from the sample's own reference data, so the test records can refer to its
        // factions and its game configuration.
        xml.insert(xml.rfind("</reference>"), kTestRecords);
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The span only views the string's bytes, so the string has to live until parsing is done;
        // being a local of this method, it does.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<FixedClock>();
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        // The configuration object is changed in the parsed data itself, before the rules take it,
        // so the setting below applies to the whole test.
        auto game = reference->Get<Refs::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        // No wounds unless a test asks for them: the dice stay out of the way.
        game->chanceToWoundAgent = 0.0f;
        // The rules get the clock and the reference at construction. The two null arguments are
        // services these tests do without.
        rules = Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        // First the game configuration, then the default player state; the agent, the seat and the
        // energy further down are written into that state and need it to exist.
        rules->AssignGame(game, nullptr);
        rules->AssignDefaultPlayState();
        // The factory for the pipeline's steps works on the same rules object as the screens, so
        // an executed order is visible to the view model directly.
        auto steps = Tarnwick::Game::Orders::PipelineStepsFactoryImpl::New({}, reference.Get(),
                                                                           rules, S("player-42"));
        orders = ferrox::New<LocalOrders>();
        // The real executor over the real pipeline. The steps object is used twice, once as the
        // bound target that builds each pipeline and once as the executor's own argument, so both
        // sides share one set of steps.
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
        // The player owns one agent to begin with, "t_spy", which also satisfies the agent
        // requirement of "t_req" and leaves just the knives missing there.
        leader = AddAgent("t_spy");
        // Slot 0 is the seat the tests treat as the leader's. The tap checks this agent's health
        // before it sends an order.
        Seat(0, leader->passport);
        // Enough for ten taps at "t_m1"'s cost of 5, so energy does not get in the way unless a
        // test lowers it.
        SetEnergy(50);
        // Last step of the build: from here on, the static row factories find the rules of this
        // test and not those of an earlier one.
        LocalOrders::s_rules = rules;
    }
    // The static is cleared before the base class takes the runtime down, as it would otherwise
    // hold on to an object of a finished test.
    void TearDown() override {
        LocalOrders::s_rules = nullptr;
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Writes an agent straight into the player's state, without buying it. A test can call it
    // twice with the same id and gets two separate agents.
    ferrox::Ref<AgentState> AddAgent(const char* id) {
        auto agent = ferrox::New<AgentState>();
        agent->agentRef = reference->Get<Refs::Agents::AgentRef>(S(id));
        // The training list starts with a single level of 1, next to an experience level of 1,
        // which is why an untouched agent's level-up card reads "1".
        agent->trainingLevels = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
        agent->trainingLevels->Add(1);
        agent->xpLevel = 1;
        // The passport comes from the rules' own counter, so two agents of the same kind stay
        // distinguishable. Orders, seats and level-up updates refer to agents by this number.
        agent->passport = rules->RegisterDurable();
        agent->miner = Tarnwick::Game::Model::State::Miner::New();
        rules->GetPlayState()->agents->Add(agent);
        return agent;
    }
    // Fills a slot of the team preset that is active now; other presets stay as they were.
    void Seat(std::int32_t slot, std::int32_t passport) {
        auto state = rules->GetPlayState();
        state->teamPresets->get_Item(state->activeTeamPreset)
            ->agentPassports->set_Item(slot, passport);
    }
    // Sets the stat directly, so a test can stand exactly on a limit, such as 4 or 5 against a
    // cost of 5.
    void SetEnergy(std::int32_t energy) {
        rules->GetPlayState()->curStats->set_Item(CoreStat::EPvE, energy);
    }
    // Looks a mission up by the ids used in the test records.
    ferrox::Ref<Refs::Pve::PveMissionRef> Mission(const char* id) {
        return reference->Get<Refs::Pve::PveMissionRef>(S(id));
    }
    // The mission started by the player's leader (what the map's marker does), and its screen.
    ferrox::Ref<PveViewModel> Open(const char* id, bool special = false) {
        // The start order goes first because the next step asks the rules for the mission's
        // running state, which does not exist before a start. It also writes a "start" entry, so
        // tests that compare the whole log clear it after opening.
        orders->StartPveMission(Mission(id), leader);
        PveViewModelServices s;
        s.info = rules;
        // The screen's view of the mission is built from the state the start order has just
        // created.
        s.pveInfo = rules->GetPveInfo(rules->GetPveMissionState(Mission(id).Get()));
        s.orders = orders;
        // The screen's sounds, written to the log.
        s.audioManager = Audio::Testing::NewEchoingAudio(Audio::Testing::AudioCall::Sound, Log());
        // Special missions differ in their help dialog, their prizes and the moment a finished run
        // is resumed.
        s.isSpecial = special;
        // The factory is bound to the rules and gets the mission's info per call, so one factory
        // can make the card's model for any mission.
        s.missionCompleteCardViewModelFactory =
            StepCards::MissionCompleteCardViewModelFactory::Bind(
                rules, [](Rules::PlayRules* r, ObjectRef pve) {
                    return StepCards::MissionCompleteCardViewModel::New(
                        ObjectRef(r),
                        StepCards::PveRulesRef(dynamic_cast<Rules::PveRules*>(pve.Get())));
                });
        // Makes an action that logs a fixed word. The word travels as the bound target, because
        // the function behind a delegate here takes its state as an argument and captures nothing.
        auto note = [](const char* text) {
            return System::Action<>::Bind(ferrox::NewString(text), [](System::String* t) {
                Log().push_back(ferrox::ToUtf8(t));
            });
        };
        // From here on, each outgoing command of the screen is replaced by a log entry. Their
        // words are what the tap tests compare, for instance "refill" or "requirements".
        s.refillEnergy = note("refill");
        s.showRequirementDialog = note("requirements");
        s.close = note("close");
        // The continuation handed over is dropped, so a test sees that the attribute dialog was
        // asked for and nothing that would follow its closing.
        s.showAPDistribution = ShowAPDistributionAction::Static(
            [](ferrox::Ref<System::Action<>>) { Log().push_back("ap"); });
        s.showFieldMissionHelp = note("help field");
        s.showSpecialAssignmentHelp = note("help special");
        // Logs the passport, which differs between agents; the tap test shortens the entry to
        // "heal" for that reason.
        s.showHealLeaderDialog = ShowHealLeaderAction::Static([](AgentStateRef agent) {
            Log().push_back("heal " + std::to_string(agent->passport));
        });
        // Keeps the callback instead of running it, so that the test plays the closing of the
        // dialog at a moment of its choice and can look at the paused cards before that.
        s.showLoyaltyGained = LoyaltyGained::ShowLoyaltyGained::Static(
            [](std::int32_t amount, ferrox::StringRef faction, CloseAction onClose) {
                Log().push_back("loyalty " + std::to_string(amount) + " " + Text(faction));
                s_onLoyaltyClosed = onClose;
            });
        // Null for most tests, which also shows that the screen works without analytics.
        s.gameEvents = events;
        // Written to the log so that a test can count how many times the result of a secret
        // operation was shown.
        s.showSecretOperationResult = SecretOperation::ShowSecretOperationResult::Static(
            [] { Log().push_back("secret result"); });
        s.navigateToMap = Map::NavigateToMapCommand::Static(
            [](LocationRefRef l) { Log().push_back("map " + Text(l->id)); });
        // Makes the real requirement rows. The row function needs the mission as well, but the
        // bound lambda only receives the rules and the requirement, hence the static it reads.
        s.requirementFactory =
            RequirementFactory::Bind(rules, [](Rules::PlayRules* r, ObjectRef requirement) {
                return Requirements::MakeRequirementRow(ObjectRef(r), requirement,
                                                        s_requirementMission);
            });
        // Has to be set before the view model is created, since the row factory reads it when it
        // makes a row. With two screens open, the later one decides.
        s_requirementMission = Mission(id);
        return PveViewModel::New(s);
    }
    // The orders that drive a mission, filtered from the log. A search for the prefix at position
    // 0 means "starts with". Start orders, used items, sounds and dialogs are left out, so the
    // tests can count taps without those.
    std::vector<std::string> Orders() {
        std::vector<std::string> out;
        for (const auto& entry : Log())
            if (entry.rfind("tap", 0) == 0 || entry.rfind("choice", 0) == 0 ||
                entry.rfind("resume", 0) == 0)
                out.push_back(entry);
        return out;
    }
    // What the outcome playback does with one tap's outcome, and the end of its cards.
    void Play(PveViewModel& vm) {
        // Accepting clears the outcome, which is allowed once per outcome; a second call raises an
        // error. So this helper fits a tap whose outcome nobody has accepted yet.
        vm.AcceptOutcome();
        // The point at which a special mission left on its end asks for its resume; an ordinary
        // one waits for the second acceptance.
        vm.AcceptStatusUpdate();
        // The flag has to go up and down again, because the screen reacts to the running of the
        // cards and not just to their end. No time passes between the two.
        vm.cardsAnimationRunning()->set_value(true);
        vm.cardsAnimationRunning()->set_value(false);
        // The level check comes before the end of the cards, as a level-up has to drop a waiting
        // press before that press would be replayed.
        vm.ShowAPDistribution();
        // Here the waiting press is replayed, and the map or the result of an operation is opened
        // if the step asked for it.
        vm.OnCardsAnimationEnded();
    }

    // Owns the parsed records; missions, agents and factions used in the tests are objects of this
    // reference.
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    // The one source of truth of a test: screens read it, orders change it, and tests write to it
    // directly to reach states that are hard to play to.
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<LocalOrders> orders;
    // The agent in slot 0. A test that replaces the player's agents has to set this again, because
    // Open starts missions with it.
    ferrox::Ref<AgentState> leader;
    // Analytics the screen is opened with; none unless a test sets it.
    ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents> events;
    // The closing callback of the newest loyalty dialog. It is static, so it may still hold one
    // from an earlier test until a new dialog opens.
    static inline CloseAction s_onLoyaltyClosed;
    // The mission whose requirement rows are being made; see Open for why it cannot be passed
    // along.
    static inline PveMissionRefRef s_requirementMission;
};

// Turns a script error into "Class: message" and no error into an empty string, so that both can
// be compared as text. Other C++ exceptions pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ferrox::ScriptException& e) {
        return std::string(e.Get()->GetClass()->name) + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// ---- the action button

TEST_F(PveTest, TheTapChecksRequirementsThenEnergyThenTheLeader) {
    // Each case states the world before the press and the complete log after it, so a second
    // dialog opened by mistake would fail the case too.
    struct Case {
        const char* name;
        const char* mission;
        std::int32_t energy;
        bool leaderDown;
        std::vector<std::string> log;
    };
    // The cases are built to conflict: the first has unmet requirements, no energy and a wounded
    // leader together, and just the requirements dialog may open. Energy 4 against a cost of 5
    // asks for a refill although the leader is down; energy 5 passes and the leader is reported.
    const std::vector<Case> cases = {
        {"unmet requirements first", "t_req", 0, true, {"requirements"}},
        {"one energy short", "t_m1", 4, true, {"refill"}},
        {"energy equal to the cost passes to the leader", "t_m1", 5, true, {"heal"}},
        {"all met taps", "t_m1", 5, false, {"tap t_m1"}},
    };
    // The rules are shared between the cases, so whatever a case changes has to be put back at its
    // end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto vm = Open(c.mission);
        // Removes the start order and a possible opening sound, leaving what the press causes.
        Log().clear();
        // Set after opening, since the check is made at the press and not when the screen is
        // built.
        SetEnergy(c.energy);
        if (c.leaderDown)
            rules->IncapacitateAgent(leader);
        // The press under test. It either sends a tap or opens exactly one dialog.
        vm->DoAction();
        std::vector<std::string> log = Log();
        // Cuts the passport off the heal entry, because it changes from case to case with the new
        // agent made below.
        for (auto& entry : log)
            if (entry.rfind("heal", 0) == 0)
                entry = "heal";
        EXPECT_EQ(log, c.log);
        // An outcome exists only when the tap was really sent; a refused press must leave none
        // behind, or the playback would start on nothing.
        EXPECT_EQ(vm->hasOutcome()->get_value(), c.log == std::vector<std::string>{"tap t_m1"});
        vm->Destroy();
        // Replaces the wounded agent by a healthy one with a new passport and seats it, so the
        // next case again starts with a fit leader.
        rules->GetPlayState()->agents->Clear();
        leader = AddAgent("t_spy");
        Seat(0, leader->passport);
    }
}

// A mission opened with its start requirements unmet sounds "ItemMissing" once and its
// requirements button opens the gear requirement dialog; one whose requirements are met is
// silent and the button does nothing.
TEST_F(PveTest, UnmetRequirementsSoundOnceAtOpeningAndTheirButtonOpensTheDialog) {
    // Opened entries and shown entries are kept apart, since opening is a matter of the
    // constructor and showing one of the button.
    struct Case {
        const char* mission;
        std::vector<std::string> opened, shown;
    };
    for (const Case& c :
         {Case{"t_req", {"sound ItemMissing"}, {"requirements"}}, Case{"t_m1", {}, {}}}) {
        // The met mission stands for silence in both places: no sound at opening and no dialog
        // from the button.
        SCOPED_TRACE(c.mission);
        Log().clear();
        auto vm = Open(c.mission);
        std::vector<std::string> opened;
        // Looks at the sounds alone; the start order is in the log as well and is no concern here.
        for (const auto& entry : Log())
            if (entry.rfind("sound", 0) == 0)
                opened.push_back(entry);
        EXPECT_EQ(opened, c.opened);
        // Cleared so that the comparison below sees the button's effect and nothing from the
        // opening.
        Log().clear();
        vm->ShowRequirements();
        EXPECT_EQ(Log(), c.shown);
        vm->Destroy();
    }
}

// The acceptance works as a handshake: the view model offers an outcome once and the playback
// takes it once.
TEST_F(PveTest, AcceptingAnOutcomeTwiceFails) {
    auto vm = Open("t_m1");
    // Makes an outcome to accept. Without this press the first acceptance would already be the
    // failing one.
    vm->DoAction();
    ASSERT_TRUE(vm->hasOutcome()->get_value());
    vm->AcceptOutcome();
    EXPECT_FALSE(vm->hasOutcome()->get_value());
    // The message is compared word for word, class included, as script code may show or match it.
    EXPECT_EQ(ErrorOf([&] { vm->AcceptOutcome(); }),
              "InvalidOperationException: Cannot accept outcome while it is not present.");
    vm->Destroy();
}

// Plays "t_m1" through its three steps by hand, at the level of the view model, so that the
// handshake, the choice and the loyalty dialog can be looked at between the calls.
TEST_F(PveTest, AMissionPlaysToItsChoiceShowsTheLoyaltyAndResumes) {
    auto vm = Open("t_m1");
    // Values of a fresh run: no step done, none of the 2 intel found, and the cost of 5 known
    // before the first tap.
    EXPECT_EQ(vm->missionProgress()->get_value(), 0.0f);
    EXPECT_EQ(vm->intelLeft()->get_value(), 0);
    EXPECT_EQ(vm->intelMax()->get_value(), 2);
    EXPECT_EQ(vm->requiredEnergy()->get_value(), 5);
    EXPECT_EQ(Text(vm->missionName()->get_value()), "Harbour");
    vm->DoAction();
    // The cost and the reward are published with the outcome, as the step's own numbers: 5 energy,
    // 120 money and 15 experience.
    EXPECT_EQ(vm->spentEnergy()->get_value(), 5);
    EXPECT_EQ(vm->obtainedReward()->get_value().money, 120);
    EXPECT_EQ(vm->obtainedReward()->get_value().xp, 15);
    Play(*vm);
    // One of three steps is done. The progress follows the steps and is seen after the cards have
    // been played.
    EXPECT_NEAR(vm->missionProgress()->get_value(), 1.0f / 3.0f, 1e-6f);
    vm->DoAction();
    Play(*vm);
    // The third tap is not passed to Play, because the cards have to stay open at the choice.
    vm->DoAction();
    // Checked before the acceptance; the flag belongs to the outcome of this tap.
    EXPECT_TRUE(vm->stepOutcome()->get_value()->lastStep);
    // The last step asks for the choice: the data is there before the choice is made.
    EXPECT_TRUE(vm->hasChoices()->get_value());
    EXPECT_EQ(vm->choiceLoayltyGainA()->get_value(), 10);
    vm->AcceptOutcome();
    vm->AcceptStatusUpdate();
    // In the real screen the choice card switches the buttons over. Without a view the test has to
    // do that itself before it presses a choice.
    vm->buttonsMode()->set_value(ButtonsMode::Choices);
    // Index 0 stands for the first faction of the mission, "faction_love". The press sends the
    // order and puts the normal buttons back right away.
    vm->ClickChoice(0);
    EXPECT_EQ(vm->buttonsMode()->get_value(), ButtonsMode::ActionAndLeave);
    ASSERT_TRUE(s_onLoyaltyClosed);
    // Plays the part of the show that waits for the dialog. Closing the dialog has to lift this
    // pause, or the cards would hang.
    vm->cardsPaused()->set_value(true);
    s_onLoyaltyClosed->Invoke();
    EXPECT_FALSE(vm->cardsPaused()->get_value());
    // Three taps and one choice, and no resume at the end.
    EXPECT_EQ(Orders(), (std::vector<std::string>{"tap t_m1", "tap t_m1", "tap t_m1",
                                                  "choice faction_love"}));
    // Looks for a loyalty entry anywhere in the log, as its place between other entries does not
    // matter here.
    bool loyalty = false;
    for (const auto& entry : Log())
        loyalty = loyalty || entry.rfind("loyalty ", 0) == 0;
    EXPECT_TRUE(loyalty);
    // The rules start the run over at its last tap: back on the first step, no resume needed.
    EXPECT_EQ(rules->GetPveMissionState(Mission("t_m1").Get())->currentStepIdx, 0);
    // The screen reads the restarted run, so the bar is back at 0 and does not stay full.
    EXPECT_EQ(vm->missionProgress()->get_value(), 0.0f);
    vm->Destroy();
}

// Checks names and icons against the sample's own factions instead of fixed texts, so renaming a
// faction in the sample does not break the test.
TEST_F(PveTest, TheChoiceButtonsShowTheFactionsOfTheChoice) {
    // What the two buttons show comes from the catalogue's factions named by the mission.
    auto faction = [&](const char* id) {
        // A linear search that skips empty entries; the first match counts.
        for (const auto& f : rules->GetFactions())
            if (f && Text(f->id) == id)
                return f;
        // An empty reference for an unknown id, caught by the assertion below before it is used.
        return decltype(rules->GetFactions())::value_type();
    };
    const auto love = faction("faction_love");
    const auto duty = faction("faction_duty");
    ASSERT_TRUE(love && duty);
    auto vm = Open("t_m1");
    // Before any tap the choice data is not read yet.
    EXPECT_EQ(Text(vm->choiceIconA()->get_value()), "");
    // The first tap makes the choice data available, although the choice itself comes two steps
    // later.
    vm->DoAction();
    EXPECT_EQ(Text(vm->choiceLoayltyNameA()->get_value()), Text(love->get_name()));
    EXPECT_EQ(Text(vm->choiceLoayltyNameB()->get_value()), Text(duty->get_name()));
    // The icon is the faction's small variant: "faction_love" becomes "faction_love_small" and the
    // other faction follows the same pattern.
    EXPECT_EQ(Text(vm->choiceIconA()->get_value()), "faction_love_small");
    EXPECT_EQ(Text(vm->choiceIconB()->get_value()), "faction_duty_small");
    // The gain is the mission's loyaltyGain of 10, not its loyaltyGrindGain of 4.
    EXPECT_EQ(vm->choiceLoayltyGainA()->get_value(), 10);
    vm->Destroy();
}

// The result dialog belongs to the change from unfinished to finished, not to the finished state.
// Replaying the mission must not open it again.
TEST_F(PveTest, TheTapThatCompletesASecretOperationShowsItsResultOnce) {
    // t_op2 holds one mission of two steps whose one intel comes with its last step.
    auto vm = Open("t_o2");
    // Counts exact matches in the whole log, so the numbers collected below are running totals.
    auto shown = [] {
        std::size_t n = 0;
        for (const auto& entry : Log())
            n += entry == "secret result";
        return n;
    };
    // The total after each tap shows in which tap the dialog came, which a single count at the end
    // would not.
    std::vector<std::size_t> afterEachTap;
    // Four taps are two full runs of a two-step mission: the second completes the operation, and
    // the third and fourth play it once more.
    for (int tap = 0; tap < 4; ++tap) {
        vm->DoAction();
        Play(*vm);
        afterEachTap.push_back(shown());
    }
    // Shown at the end of the cards of the tap that completed it; replays of the finished
    // mission show nothing more.
    EXPECT_EQ(afterEachTap, (std::vector<std::size_t>{0, 1, 1, 1}));
    EXPECT_EQ(Orders(), (std::vector<std::string>{"tap t_o2", "tap t_o2", "tap t_o2", "tap t_o2"}));
    vm->Destroy();
}

TEST_F(PveTest, AnalyticsHearTheEntryEachTapAndEveryClose) {
    namespace An = ::Vorn::Tarnwick::Services::Analytics;
    // Set before the screen is opened, because Open copies this reference into the services.
    events = ferrox::New<An::GameEvents>();
    events->OnPvEMissionEnter = An::GameEventTypes::OnText::Static(
        [](ferrox::StringRef id) { Log().push_back("enter " + Text(id)); });
    // A missing state would add " without state" to the entry. The expected list has no such
    // entry, so it also proves that the state is passed on.
    events->OnPvEMissionAction = An::GameEventTypes::OnPveState::Static(
        [](ferrox::StringRef id,
           ferrox::Ref<Tarnwick::Game::Model::State::Pve::PveMissionState> state) {
            Log().push_back("action " + Text(id) + (state ? "" : " without state"));
        });
    // The forfeit is reported with the same two arguments and the same check for a missing state.
    events->OnPvEMissionForfeit = An::GameEventTypes::OnPveState::Static(
        [](ferrox::StringRef id,
           ferrox::Ref<Tarnwick::Game::Model::State::Pve::PveMissionState> state) {
            Log().push_back("forfeit " + Text(id) + (state ? "" : " without state"));
        });
    // Keeps the three kinds of analytics entries and drops the orders, so the list shows their
    // order alone.
    auto heard = [] {
        std::vector<std::string> out;
        for (const auto& entry : Log())
            if (entry.rfind("enter", 0) == 0 || entry.rfind("action", 0) == 0 ||
                entry.rfind("forfeit", 0) == 0)
                out.push_back(entry);
        return out;
    };
    auto vm = Open("t_m1");
    vm->DoAction();
    Play(*vm);
    // Destroying the view model is the close: there is no separate call, and it reports the
    // forfeit.
    vm->Destroy();
    // The close is told every time, also after the mission was played to its end.
    auto again = Open("t_m1");
    // A complete run this time, to show that the close is reported after a finished mission just
    // as after an abandoned one.
    for (int tap = 0; tap < 3; ++tap) {
        again->DoAction();
        Play(*again);
    }
    again->Destroy();
    // One entry per opening, one action per tap and one forfeit per close, in the order they
    // happened.
    EXPECT_EQ(heard(), (std::vector<std::string>{"enter t_m1", "action t_m1", "forfeit t_m1",
                                                 "enter t_m1", "action t_m1", "action t_m1",
                                                 "action t_m1", "forfeit t_m1"}));
}

TEST_F(PveTest, UnderTheTutorialsCloseTheScreenLeavesOnceTheRunIsBackAtItsStart) {
    // The tutorial's rule is added before opening; it changes what the end of the cards does when
    // a run is over.
    rules->AddExclusion(
        ferrox::New<Tarnwick::Game::Model::Tutorial::Exclusions::UI_ClosePveAfterComplete>());
    auto vm = Open("t_m1");
    std::vector<bool> closed;
    // Three taps are one full run of "t_m1", so the last one is where the run goes back to its
    // start.
    for (int tap = 0; tap < 3; ++tap) {
        // Cleared per tap, so an entry can be attributed to the tap that caused it.
        Log().clear();
        vm->DoAction();
        Play(*vm);
        // Asks whether the screen requested its own closing anywhere during this tap.
        closed.push_back(std::find(Log().begin(), Log().end(), "close") != Log().end());
    }
    // The first two taps leave the run part-way; the last one starts it over: the screen goes.
    EXPECT_EQ(closed, (std::vector<bool>{false, false, true}));
    // Step 0 again after the last tap. Progress of 0 alone cannot tell a new run from a finished
    // one, hence the per-tap list above.
    EXPECT_EQ(vm->missionProgress()->get_value(), 0.0f);
    vm->Destroy();
}

TEST_F(PveTest, AStepThatUnlocksAMissionAndARegionOpensTheMapAtTheMissionsRegion) {
    // Finishing t_o3 unlocks t_next (in Turin) and the region Milan (whose mission stays locked).
    auto vm = Open("t_o3");
    // "t_o3" has a single step, so this tap finishes the mission and its outcome carries the
    // unlocks.
    vm->DoAction();
    std::vector<std::string> kinds;
    // Reads the updates in the order the rules gave them; other kinds of updates are passed over.
    for (const auto& update : *vm->stepOutcome()->get_value()->statusUpdates)
        if (update->type == Tarnwick::Game::Model::Enums::PveStatusUpdateType::MissionUnlocked)
            kinds.push_back("mission " + Text(update->pveMissionRef->id));
        else if (update->type ==
                 Tarnwick::Game::Model::Enums::PveStatusUpdateType::LocationUnlocked)
            kinds.push_back("region " + Text(update->locationRef->id));
    // The mission comes before the region. Milan opens because it requires "t_o3", while its own
    // mission still waits for "t_next".
    EXPECT_EQ(kinds, (std::vector<std::string>{"mission t_next", "region t_milan"}));
    // The outcome has been checked; from here on just the end of the cards matters.
    Log().clear();
    Play(*vm);
    std::vector<std::string> maps;
    for (const auto& entry : Log())
        if (entry.rfind("map ", 0) == 0)
            maps.push_back(entry);
    // Exactly one map is opened. Milan was unlocked too, but the unlocked mission decides, and
    // that one lies in Turin.
    EXPECT_EQ(maps, std::vector<std::string>{"map t_turin"});
    vm->Destroy();
}

TEST_F(PveTest, ASpecialMissionsWonPrizeBoxIsOpenedAndItsItemsShown) {
    // t_sp's chance starts at 0 and gains 1 a tap: the second tap wins its box.
    auto vm = Open("t_sp", true);
    auto items = [&] {
        std::vector<std::string> out;
        if (auto rewards = vm->specialRewards()->get_value())
            for (const auto& entry : rewards)
                out.push_back(entry && entry->item ? Text(entry->item->id) : "<none>");
        else
            out.push_back("<no array>");
        return out;
    };
    // The chance is still 0 at the first tap, so there can be no win, whatever the dice say.
    vm->DoAction();
    Play(*vm);
    EXPECT_EQ(items(), std::vector<std::string>{}); // nothing won: an empty list
    vm->DoAction();
    // The box draws from the package tagged "t_pkg", whose single entry is the knife, so the
    // result does not depend on chance.
    EXPECT_EQ(items(), std::vector<std::string>{"t_knife"});
    // Shows that the screen itself ordered the opening of the box; the item list alone would not
    // say how it was filled.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "use t_box"), Log().end());
    Play(*vm);
    vm->DoAction(); // the next tap empties the list again before its own outcome
    EXPECT_EQ(items(), std::vector<std::string>{});
    vm->Destroy();
}

TEST_F(PveTest, TheTutorialSwitchesTheScreensButtonsBackgroundAndChoice) {
    namespace TX = Tarnwick::Game::Model::Tutorial::Exclusions;
    using TE = Tarnwick::Game::Model::Tutorial::Enums::UIElement;
    using Exclusion = ferrox::Ref<TX::Exclusion>;
    // The five switches of the screen that a tutorial can change, gathered so that each case
    // states them all and an unwanted side effect shows.
    struct Values {
        bool dark, exit, infoEnabled, infoVisible, choice;
        bool operator==(const Values&) const = default;
    };
    // The rule is made by a function and not stored, so that each case gets a fresh object; the
    // first case has none.
    struct Case {
        const char* name;
        std::function<Exclusion()> make;
        Values values;
    };
    // In each case exactly one value differs from the first line, except for the element that is
    // not on this screen, where none may differ.
    const std::vector<Case> cases = {
        {"none", nullptr, {false, true, true, true, true}},
        {"dark background",
         [] { return Exclusion(ferrox::New<TX::UI_ShowPveDarkBackground>()); },
         {true, true, true, true, true}},
        {"leave disabled",
         [] { return Exclusion(TX::UI_DisableElement::Create(TE::PveLeaveButton)); },
         {false, false, true, true, true}},
        {"info disabled",
         [] { return Exclusion(TX::UI_DisableElement::Create(TE::PveInfoButton)); },
         {false, true, false, true, true}},
        {"help hidden",
         [] { return Exclusion(TX::UI_HideElement::Create(TE::HelpButton)); },
         {false, true, true, false, true}},
        {"another element disabled",
         [] { return Exclusion(TX::UI_DisableElement::Create(TE::MainBar)); },
         {false, true, true, true, true}},
        {"no loyalty choice",
         [] { return Exclusion(ferrox::New<TX::Game_DisablePveLoyaltyChoice>()); },
         {false, true, true, true, false}},
    };
    // One screen serves the whole table. The values are asked for after the rules changed, so the
    // test also shows that they are not fixed when the screen is built.
    auto vm = Open("t_m1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule of the previous case has to go first, or the switches would add up.
        rules->RemoveAllExclusions();
        if (c.make)
            rules->AddExclusion(c.make());
        // Brace initialisation runs from left to right and must keep the order of the struct's
        // members.
        const Values read{
            vm->isShowDarkBackground()->get_value(), vm->exitButtonEnabled()->get_value(),
            vm->infoButtonEnabled()->get_value(), vm->infoButtonVisible()->get_value(),
            vm->needToMakeChoice()->get_value()};
        // Compared with EXPECT_TRUE, as the struct has an equality operator and no printer; the
        // case name tells which line failed.
        EXPECT_TRUE(read == c.values);
    }
    // Taken away before the screen is destroyed, so the end of the test is not seen by a tutorial
    // rule.
    rules->RemoveAllExclusions();
    vm->Destroy();
}

TEST_F(PveTest, TheTutorialHearsTheScreenOpenAndTheActionButton) {
    namespace TX = Tarnwick::Game::Model::Tutorial::Exclusions;
    using TS = Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
    // Added before the screen exists, because it is the opening that should be heard.
    rules->AddExclusion(TX::UI_OnScreenCreated::Create(
        TS::PveMission, System::Action<TS>::Static([](TS screen) {
            Log().push_back("created " + std::to_string(static_cast<int>(screen)));
        })));
    // A listener for another screen. It must stay silent, which proves that the screen reports its
    // own kind.
    rules->AddExclusion(TX::UI_OnScreenCreated::Create(
        TS::Objectives, System::Action<TS>::Static([](TS) { Log().push_back("wrong screen"); })));
    // Hears the press itself, whatever comes of it later.
    rules->AddExclusion(TX::UI_OnPveAttackButtonPressed::Create(
        System::Action<>::Static([] { Log().push_back("attack pressed"); })));
    auto vm = Open("t_m1");
    vm->DoAction();
    // Filters for both listeners and the tap, so their order relative to each other can be
    // compared.
    std::vector<std::string> heard;
    for (const auto& entry : Log())
        if (entry.rfind("created", 0) == 0 || entry == "wrong screen" ||
            entry == "attack pressed" || entry.rfind("tap", 0) == 0)
            heard.push_back(entry);
    // The press is told before the tap is sent.
    EXPECT_EQ(heard, (std::vector<std::string>{"created 2", "attack pressed", "tap t_m1"}));
    rules->RemoveAllExclusions();
    vm->Destroy();
}

// Puts a mission on its end by hand, a state the rules do not leave behind by themselves, and
// checks when the screen asks for the run to be resumed.
TEST_F(PveTest, AFinishedMissionResumesAtTheFirstAcceptanceWhenSpecialElseAtTheSecond) {
    // Special missions first; both kinds use the same mission, so the flag is the one difference
    // between the rounds.
    for (const bool special : {true, false}) {
        SCOPED_TRACE(special ? "special" : "ordinary");
        Log().clear();
        auto vm = Open("t_m1", special);
        // A state left on its end (the rules' own taps start over at once).
        rules->GetPveMissionState(Mission("t_m1").Get())->currentStepIdx = 3;
        // For a special mission this first acceptance already sends the resume. For an ordinary
        // one it must not.
        vm->AcceptStatusUpdate();
        EXPECT_EQ(Orders().size(), special ? 1u : 0u);
        // The ordinary mission resumes at the second acceptance, which leaves room for the status
        // updates shown before.
        if (!special) {
            vm->AcceptStatusUpdate();
            EXPECT_EQ(Orders(), std::vector<std::string>{"resume t_m1"});
        }
        // The resume went through the real rules, so the step is back at 0 in both rounds.
        EXPECT_EQ(rules->GetPveMissionState(Mission("t_m1").Get())->currentStepIdx, 0);
        vm->Destroy();
    }
}

// Uses "t_long", whose reward pays money and no experience, so no level-up can come from the tap
// itself and the test stays in control of it.
TEST_F(PveTest, ALevelUpAtTheEndOfTheCardsDropsTheQueuedPressForTheAttributeDialog) {
    auto vm = Open("t_long");
    vm->DoAction();
    // Taken by hand and not through Play, as the press has to fall into the time while the cards
    // run.
    vm->AcceptOutcome();
    // From here a press counts as a wish to cut the cards short and sends no order.
    vm->cardsAnimationRunning()->set_value(true);
    vm->DoAction(); // queued
    EXPECT_TRUE(vm->terminateCardsAnimation()->get_value());
    // Raises the level behind the screen's back, as a reward would have done during the step.
    rules->GetPlayState()->playerLevel += 1;
    vm->cardsAnimationRunning()->set_value(false);
    // Notices the higher level, opens the dialog and forgets the waiting press.
    vm->ShowAPDistribution();
    vm->OnCardsAnimationEnded();
    EXPECT_NE(std::find(Log().begin(), Log().end(), "ap"), Log().end());
    // The request to stop is withdrawn along with the press; left standing, it would cut the next
    // show short.
    EXPECT_FALSE(vm->terminateCardsAnimation()->get_value());
    // Still the single tap from the beginning: the press was dropped and not replayed.
    EXPECT_EQ(Orders().size(), 1u);
    // The same level at the next end opens nothing.
    Log().clear();
    // The level has been taken note of, so the same increase does not open the dialog a second
    // time.
    vm->ShowAPDistribution();
    EXPECT_TRUE(Log().empty());
    vm->Destroy();
}

// The counterpart of the test above: no level-up this time, so the waiting press survives and
// becomes the next tap.
TEST_F(PveTest, APressDuringTheCardsIsReplayedAtTheirEnd) {
    // Five steps at one energy each, so a second tap is possible without a choice or a finished
    // run in between.
    auto vm = Open("t_long");
    vm->DoAction();
    vm->AcceptOutcome();
    vm->AcceptStatusUpdate();
    vm->cardsAnimationRunning()->set_value(true);
    // Does two things at once: it asks the show to stop and remembers that the player wants to go
    // on.
    vm->DoAction(); // cuts the cards short, no order
    EXPECT_TRUE(vm->terminateCardsAnimation()->get_value());
    EXPECT_EQ(Orders().size(), 1u);
    // The same order as in Play: cards off, level check, end of the cards.
    vm->cardsAnimationRunning()->set_value(false);
    vm->ShowAPDistribution();
    vm->OnCardsAnimationEnded();
    // The replayed press has sent the second tap.
    EXPECT_EQ(Orders().size(), 2u);
    // The new outcome lies ready, not yet accepted; the next show would start from it.
    EXPECT_TRUE(vm->hasOutcome()->get_value());
    vm->Destroy();
}

TEST_F(PveTest, ProgressIsFullWithoutIntelAndHelpFollowsTheKind) {
    auto vm = Open("t_noIntel");
    // No intel to gather counts as all gathered: the bar is full, never a division by zero.
    EXPECT_EQ(vm->missionProgress()->get_value(), 1.0f);
    // An ordinary mission opens the field mission help. The entry is looked for further down,
    // after the second screen has added its own.
    vm->ShowHelp();
    vm->Destroy();
    // The same call on a special mission leads to the other help page.
    auto special = Open("t_m1", true);
    special->ShowHelp();
    special->Destroy();
    // The newest entry belongs to the special mission.
    EXPECT_EQ(Log().back(), "help special");
    EXPECT_NE(std::find(Log().begin(), Log().end(), "help field"), Log().end());
}

// Reads the rows as the screen offers them, without opening a dialog.
TEST_F(PveTest, RequirementRowsFollowThePlayersState) {
    auto vm = Open("t_req");
    // One unmet row is enough for the whole to count as unmet.
    EXPECT_FALSE(vm->startRequirementsMet()->get_value());
    auto rows = vm->requirements();
    // The agent comes before the gear. The two knives are one row, not two.
    ASSERT_EQ(rows->get_Count(), 2);
    auto agentRow = rows->get_Item(0);
    auto gearRow = rows->get_Item(1);
    // The player holds t_spy (the leader): the agent row is met; no knives yet.
    EXPECT_TRUE(agentRow->isStatisfied()->get_value());
    EXPECT_EQ(Text(agentRow->icon()->get_value()), "spy_icon");
    EXPECT_FALSE(gearRow->isStatisfied()->get_value());
    EXPECT_EQ(Text(gearRow->icon()->get_value()), "knife_icon");
    // The button works because something is missing; the second half of an earlier test shows it
    // doing nothing otherwise.
    vm->ShowRequirements();
    EXPECT_EQ(Log().back(), "requirements");
    // The tint for something missing is a soft red. For a met row the green part is 1, the same as
    // in the white used there.
    const auto unmet = RequirementTint(false);
    EXPECT_FLOAT_EQ(unmet.r, 0.91f);
    EXPECT_FLOAT_EQ(unmet.g, 0.43f);
    EXPECT_FLOAT_EQ(unmet.b, 0.33f);
    EXPECT_FLOAT_EQ(RequirementTint(true).g, 1.0f);
    vm->Destroy();
}

// The panel is about the agent named in the mission's narrativeAgent, which has nothing to do with
// the team or the requirements.
TEST_F(PveTest, TheNarrativeAgentIsTheMissionsFeaturedAgent) {
    auto vm = Open("t_m1");
    // A view model of its own, offered as a value by the screen's view model.
    auto panel = vm->narrativeAgentViewModel()->get_value();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Text(panel->agentName()->get_value()), "Spy");
    EXPECT_EQ(Text(panel->icon()->get_value()), "spy_icon");
    // The player owns "t_spy", and the panel shows it as met.
    EXPECT_TRUE(panel->isStatisfied()->get_value());
    vm->Destroy();
    auto none = Open("t_noIntel");
    // A mission without a featured agent still has the panel's view model, so the view can bind
    // without a null check; its name is empty.
    EXPECT_EQ(Text(none->narrativeAgentViewModel()->get_value()->agentName()->get_value()), "");
    none->Destroy();
}

// ---- cards

TEST_F(PveTest, TheStepCardShowsTheStepsUpdate) {
    // The cards' view models live as long as the screen and are filled from the current step, so
    // they are read here without any view.
    auto vm = Open("t_m1");
    vm->DoAction();
    auto card = vm->stepCardViewModel()->get_value();
    // An ordinary step: no special result and no wound, the latter because the fixture sets the
    // chance for it to 0.
    EXPECT_FALSE(card->isSpecial()->get_value());
    EXPECT_FALSE(card->hasIncapacitated()->get_value());
    auto choice = vm->choiceCardViewModel()->get_value();
    // The text of the choice card is empty until somebody sets it, while its image is there from
    // the beginning.
    EXPECT_EQ(Text(choice->choiceText()->get_value()), "");
    EXPECT_EQ(Text(choice->choiceImage()->get_value()), "su_choice");
    choice->SetChoiceText(S("Pick"));
    EXPECT_EQ(Text(choice->choiceText()->get_value()), "Pick");
    auto complete = vm->missionCompleteCardViewModel()->get_value();
    // The mission is found in Paris through the region's list of areas, where it stands under "a".
    EXPECT_EQ(Text(complete->locationName()->get_value()), "Paris");
    // The card's location icon is the mission's own icon id, not the region's map.
    EXPECT_EQ(Text(complete->locationIconId()->get_value()), "harbour");
    auto unlocked = vm->missionUnlockedCardViewModel()->get_value();
    // Empty before a mission is set: the card is made once and told later what it is about.
    EXPECT_EQ(Text(unlocked->missionName()->get_value()), "");
    unlocked->SetMission(Mission("t_req"));
    // Setting a mission brings its region along; "t_req" is area "b" of Paris.
    EXPECT_EQ(Text(unlocked->region()->get_value()), "Paris");
    vm->Destroy();
}

TEST_F(PveTest, GainedAgentsShowTierOneAndItemsWithoutStatsHideThem) {
    // Works without a screen: the card's model needs the rules, and the second argument may be
    // null.
    auto gained = StepCards::AgentGainedCardViewModel::New(rules, nullptr);
    // The tier is 1 even before an agent is set, so a view bound early shows a sensible number.
    EXPECT_EQ(gained->agentTier()->get_value(), 1);
    EXPECT_EQ(Text(gained->agentName()->get_value()), "");
    gained->SetAgent(reference->Get<Refs::Agents::AgentRef>(S("t_spy")));
    EXPECT_EQ(Text(gained->agentName()->get_value()), "Spy");
    EXPECT_EQ(gained->agentTier()->get_value(), 1);
    auto item = StepCards::ItemGainedCardViewModel::New(rules, nullptr);
    // An agent given as an item is no gear, so it has no gear icon and -1 stands for "no stats". A
    // view uses the negative value to hide its stat group.
    item->SetItem(reference->Get<Refs::Agents::AgentRef>(S("t_spy")));
    EXPECT_EQ(Text(item->icon()->get_value()), "");
    EXPECT_EQ(item->offense()->get_value(), -1);
    item->SetItem(reference->Get<Refs::Gear::GearRef>(S("t_knife")));
    // Gear icons are looked up in a folder of their own: "knife_icon" turns into
    // "Gear/knife_icon".
    EXPECT_EQ(Text(item->icon()->get_value()), "Gear/knife_icon");
    // Only the sign matters: 0 and above means there are stats to show, whatever the knife's value
    // is.
    EXPECT_GE(item->offense()->get_value(), 0);
    gained->Destroy();
    item->Destroy();
}

TEST(PveLayoutTest, TheCameraFillsTheWidthAndTheAspectFactorFollowsTheShape) {
    // 1136×640: aspect 1.775, 2 atan2(360.56, 2000) ≈ 20.4°.
    EXPECT_NEAR(StepCards::FixedWidthFov(1280.0f, 2000.0f, 1136.0f, 640.0f), 20.44f, 0.05f);
    // The factor runs from 1 on 4:3 and wider screens to 0 on 16:9 and taller ones.
    struct Case {
        float width, height, factor;
    };
    // Worked for 640 by 1136: scaled to a width of 1280 the height is 2272; 16:9 would be 2275.6
    // and 4:3 is 568.9 less, so the factor is 3.6 / 568.9, about 0.006. The landscape size is
    // clamped to 1, and a size of zero gives 1 as well.
    for (const Case& c : std::vector<Case>{{640, 1136, (2275.6f - 2272.0f) / 568.9f},
                                           {768, 1024, 1.0f},
                                           {1136, 640, 1.0f},
                                           {1080, 1920, 0.0f},
                                           {0, 0, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const float a = AspectFactor(c.width, c.height);
        EXPECT_NEAR(a, c.factor, 1e-4f);
        // Zero by zero is the interesting line here; a plain division of the sizes would give
        // not-a-number and spread into each layout value.
        EXPECT_FALSE(std::isnan(a));
    }
    // The layout at the 4:3 end. The narrative panel shrinks there, because the screen has less
    // height for its width.
    const auto full = NarrativePanelLayoutFor(1.0f);
    EXPECT_FLOAT_EQ(full.centerTextureScale, 0.55f);
    EXPECT_FLOAT_EQ(full.iconRootScale, 0.6f);
    EXPECT_FLOAT_EQ(full.requiredRootPosition.y, 515.0f);
}

// ---- the shade action

class ShadeTest : public EngineApiTest {
protected:
    // One frame: first the time moves, then the timer tells its listeners. The other way round,
    // the action would still see the old time.
    void Frame(float seconds) {
        clock.Advance(seconds);
        timer->OnUpdate->Invoke();
    }
    // Static because the sampling function is captureless. It keeps its values between tests, so
    // the tests empty it before they start.
    static inline std::vector<float> s_samples;
    // Declared before the timer, as members are constructed in the order of their declaration and
    // the replaced time should be in place by then.
    UI::GameActions::Testing::FakeEngineTime clock;
    // Built in place by a lambda that is called at once, so that creating the timer and running
    // its script constructor form one initialiser.
    ferrox::Ref<ClientKit::Common::Timer> timer = [] {
        auto t = ferrox::New<ClientKit::Common::Timer>();
        t->Ctor();
        return t;
    }();
    // Receives the shade values in the order they are applied; the real screen would pass them to
    // the card's materials.
    ferrox::Ref<Pvp::StepCards::SetShadeFactor> sampler =
        Pvp::StepCards::SetShadeFactor::Static([](float f) { s_samples.push_back(f); });
};

TEST_F(ShadeTest, ItSamplesOnRealTimeAndEndsExactlyOnItsTarget) {
    s_samples.clear();
    // Goes from 1.0 to 0.25 within 0.2 seconds.
    auto shade = Pvp::StepCards::ActionCardShadeFactor::New(timer, sampler, 0.2f, 1.0f, 0.25f);
    shade->Start();
    EXPECT_TRUE(s_samples.empty()); // the start samples nothing
    // Half of the time has passed, so the shade is half way: 1.0 - 0.75 / 2 = 0.625.
    Frame(0.1f);
    ASSERT_EQ(s_samples.size(), 1u);
    EXPECT_NEAR(s_samples[0], 0.625f, 1e-4f);
    EXPECT_TRUE(shade->IsRunning());
    // Now 0.25 seconds are over, more than the duration. The value must stop at the target and not
    // run on past it.
    Frame(0.15f);
    EXPECT_FLOAT_EQ(s_samples.back(), 0.25f);
    EXPECT_EQ(shade->actionState(), UI::GameActions::ActionState::Finished);
    // A further frame adds no sample: the finished action has taken itself off the timer.
    Frame(0.1f);
    EXPECT_EQ(s_samples.size(), 2u); // released from the timer
}

TEST_F(ShadeTest, CompletingJumpsToTheEndAndAnUnstartedOneSamplesNothing) {
    s_samples.clear();
    // Not started, so completing it must not touch the shade.
    auto idle = Pvp::StepCards::ActionCardShadeFactor::New(timer, sampler, 0.2f, 1.0f, 0.5f);
    idle->Complete();
    EXPECT_TRUE(s_samples.empty());
    auto running = Pvp::StepCards::ActionCardShadeFactor::New(timer, sampler, 0.2f, 1.0f, 0.5f);
    running->Start();
    // Ends a running action early. It applies the target once and skips the values between.
    running->Complete();
    // Exactly one sample, the target itself, although no frame has passed.
    EXPECT_EQ(s_samples, std::vector<float>{0.5f});
    EXPECT_EQ(running->actionState(), UI::GameActions::ActionState::Finished);
    // A zero duration ends on its target at the first update, never on a division by zero.
    auto instant = Pvp::StepCards::ActionCardShadeFactor::New(timer, sampler, 0.0f, 1.0f, 0.3f);
    instant->Start();
    // A frame of no length is enough for an action of no length.
    Frame(0.0f);
    EXPECT_FLOAT_EQ(s_samples.back(), 0.3f);
    EXPECT_EQ(instant->actionState(), UI::GameActions::ActionState::Finished);
}

// ---- the heal-leader and loyalty-gained dialogs

TEST(PveFormatTest, RemainingTimeKeepsEveryHourDigit) {
    // One hour, two minutes and five seconds make 3725. Every part has at least two digits.
    EXPECT_EQ(HealLeader::FormatRemaining(3725), "01:02:05");
    EXPECT_EQ(HealLeader::FormatRemaining(0), "00:00:00");
    // A hundred and one hours: the hours grow to three digits and do not wrap at a day or at a
    // hundred.
    EXPECT_EQ(HealLeader::FormatRemaining(363600), "101:00:00");
    // A time in the past counts as none left, so no minus sign can reach the label.
    EXPECT_EQ(HealLeader::FormatRemaining(-5), "00:00:00");
}

// Covers the dialog's whole life: the price, the purchase and the closing by itself once the agent
// is fit.
TEST_F(PveTest, TheHealDialogBuysThroughSpendMoneyAndLeavesWhenTheAgentRecovers) {
    rules->IncapacitateAgent(leader);
    // Stands for a player who agrees at once: it logs the request and calls the purchase callback
    // before it returns.
    auto spend = Common::NotEnoughMoney::SpendMoneyDialogCommand::Static(
        [](std::int32_t price, Tarnwick::Game::Model::Enums::Resource resource, CloseAction,
           CloseAction onPurchase,
           ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo> sink) {
            Log().push_back("spend " + std::to_string(price) + " " +
                            std::to_string(static_cast<int>(resource)) + " " +
                            Text(sink->itemName) + " " + Text(sink->itemCategory));
            // Runs inside the dialog's own call, which is why the heal order appears in the log
            // directly after the price.
            onPurchase->Invoke();
        });
    // Holds on to the leader wounded two lines above, so price and time are taken from a real
    // incapacitation.
    auto vm = HealLeader::HealLeaderViewModel::New(
        rules, orders, leader, System::Action<>::Static([] { Log().push_back("close"); }), spend);
    EXPECT_TRUE(vm->isIncapacitated()->get_value());
    const std::int32_t price = vm->healingPrice()->get_value();
    // The price follows from the rules and the remaining time, so the test asks for a positive
    // number and uses the value it got.
    EXPECT_GT(price, 0);
    EXPECT_FALSE(Text(vm->incapacitationRemainingTime()->get_value()).empty());
    vm->Heal();
    // The order matters: first the spending, then the heal order, and the closing last. The name
    // and category are the ones analytics receive for this purchase.
    EXPECT_EQ(Log(), (std::vector<std::string>{"spend " + std::to_string(price) + " 1 HEAL AGENT",
                                               "heal order " + std::to_string(leader->passport),
                                               "close"}));
    // Recovery closes the dialog at the next state change.
    Log().clear();
    rules->GetPlayState()->durables->Clear();
    // The rules' change signal. Clearing the durables alone changes the data; the dialog looks at
    // it when the signal comes.
    rules->ThrowEvent();
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    EXPECT_FALSE(vm->isIncapacitated()->get_value());
    EXPECT_EQ(vm->healingPrice()->get_value(), 0);
    // No reference at all, not an empty string: the time is absent for a healthy agent. A view has
    // to cope with that, and the view test further down expects an empty label.
    EXPECT_FALSE(vm->incapacitationRemainingTime()->get_value());
    vm->Destroy();
}

// Shows the amount and the faction and guards the callback, which lets the mission go on.
TEST_F(PveTest, LoyaltyGainedShowsTheFactionAndClosesOnce) {
    auto vm = LoyaltyGained::LoyaltyGainedViewModel::New(
        rules, 10, S("faction_love"), System::Action<>::Static([] { Log().push_back("closed"); }));
    EXPECT_EQ(vm->loyaltyGain()->get_value(), 10);
    // Compared with empty only, since the name belongs to the sample's data.
    EXPECT_FALSE(Text(vm->factionName()->get_value()).empty());
    // The animation's end, the countdown and a tap may all ask: the mission goes on once.
    vm->Close();
    vm->Close();
    EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
    // An id no faction has, together with a null callback: both must be harmless.
    auto unknown = LoyaltyGained::LoyaltyGainedViewModel::New(rules, 3, S("nobody"), nullptr);
    EXPECT_EQ(Text(unknown->factionName()->get_value()), "");
    EXPECT_EQ(Text(unknown->factionIconId()->get_value()), "");
    // Closing without a callback does nothing; the call is here to show that it does not fail.
    unknown->Close();
    vm->Destroy();
    unknown->Destroy();
}

// ---- the map's markers

TEST(PveFormatTest, ProgressFractionsNeverDivideByZero) {
    // A maximum of 0 gives 0 whatever the count, so 3 of 0 is treated like 0 of 0.
    EXPECT_EQ(Map::SafeFraction(0, 0), 0.0f);
    EXPECT_EQ(Map::SafeFraction(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(Map::SafeFraction(1, 4), 0.25f);
    // 12.5 percent becomes 13, so halves go up.
    EXPECT_EQ(Map::ChancePercent(0.125f), 13);
    EXPECT_EQ(Map::ChancePercent(1.0f), 100);
    // Not-a-number reads as 0 percent instead of reaching the label.
    EXPECT_EQ(Map::ChancePercent(std::nanf("")), 0);
}

TEST_F(PveTest, AMarkerStartsANeverStartedMissionWithTheFirstAgentThenOpensIt) {
    // The region is passed in because a mission's state on the map depends on where it lies.
    auto paris = reference->Get<Refs::World::LocationRef>(S("t_paris"));
    // Stands for the navigation to the mission's screen.
    auto go = System::Action<>::Static([] { Log().push_back("open"); });
    auto marker =
        Map::MapItemViewModel::New(rules, orders, S("a"), Mission("t_m1"), false, paris, go);
    // Not started but available: this pair gives the "initial" status icon.
    EXPECT_FALSE(marker->isStarted()->get_value());
    EXPECT_TRUE(marker->isAvailable()->get_value());
    EXPECT_EQ(Text(marker->statusIconName()->get_value()), "ui_icons_FM_initial");
    EXPECT_EQ(marker->curStep()->get_value(), 0);
    // The first tap has two effects, the start order and then the opening, as the screen needs the
    // state the order creates.
    marker->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{"start t_m1", "open"}));
    // The real order ran, so the marker sees its mission started.
    EXPECT_TRUE(marker->isStarted()->get_value());
    // Started: no second order.
    Log().clear();
    // A second tap goes straight to the screen; another start order would be wasted.
    marker->Click();
    EXPECT_EQ(Log(), std::vector<std::string>{"open"});
    // A locked mission of the region.
    auto locked =
        Map::MapItemViewModel::New(rules, orders, S("b"), Mission("t_o1"), false, paris, go);
    // The marker of a mission that is not available differs by its icon already.
    EXPECT_EQ(Text(locked->statusIconName()->get_value()), "ui_icons_MIS_unavailable");
    marker->Destroy();
    locked->Destroy();
}

// The player has nobody to send. The marker must neither start the mission nor open a screen for a
// run that does not exist.
TEST_F(PveTest, WithoutAgentsAMarkerSendsNothingAndStaysUsable) {
    rules->GetPlayState()->agents->Clear();
    auto paris = reference->Get<Refs::World::LocationRef>(S("t_paris"));
    auto marker =
        Map::MapItemViewModel::New(rules, orders, S("a"), Mission("t_m1"), false, paris,
                                   System::Action<>::Static([] { Log().push_back("open"); }));
    // Tapped twice, to show that the first refusal leaves the marker working.
    marker->Click();
    marker->Click();
    // No order and no navigation.
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(marker->isStarted()->get_value());
    marker->Destroy();
}

TEST_F(PveTest, OperationMarkersCountTheirMissionsAndOpenWithTheirArea) {
    // The command receives the operation and the area the marker stands on, so the screen can name
    // the place.
    auto go =
        Map::GoToSecretOperation::Static([](Pve::SecretOperationRefRef op, ferrox::StringRef area) {
            Log().push_back("operation " + Text(op->id) + " " + Text(area));
        });
    auto op = Map::MapSecretOperationItemViewModel::New(
        rules, S("x"), reference->Get<Refs::Pve::SecretOperationRef>(S("t_op")), go);
    // The count is taken from the operation's own mission list, which holds "t_o1" alone.
    EXPECT_EQ(op->missionCount()->get_value(), 1);
    EXPECT_EQ(op->completedMissions()->get_value(), 0);
    op->Click();
    // The area is the one given to the marker, "x", and not something looked up again.
    EXPECT_EQ(Log(), std::vector<std::string>{"operation t_op x"});
    // An operation without missions: a count of 0 and no division by it.
    auto empty = Map::MapSecretOperationItemViewModel::New(
        rules, S("y"), reference->Get<Refs::Pve::SecretOperationRef>(S("t_emptyOp")), go);
    EXPECT_EQ(empty->missionCount()->get_value(), 0);
    // 0 of 0 through the shared fraction helper, the way a progress bar would ask.
    EXPECT_EQ(Map::SafeFraction(empty->completedMissions()->get_value(),
                                empty->missionCount()->get_value()),
              0.0f);
    op->Destroy();
    empty->Destroy();
}

// ---- opening a region

// A content downloader that holds a region or not and knows its size; requests are logged.
class FakeDownloader final : public ClientKit::DLC::IAssetsDownloader {
public:
    // Whether the content is there. It answers for any name, so a test checks the name through the
    // log.
    bool downloaded = false;
    std::int64_t size = 0;
    // Logs the question too, which lets a test see the full name of the content set: "dlc_region_"
    // followed by the region's id.
    bool IsAssetDownloaded(ClientKit::DLC::AssetType, const std::string& name,
                           const ClientKit::DLC::OptionalString&) override {
        Log().push_back("has " + name);
        return downloaded;
    }
    // Not logged, so the number of entries stays two for a missing region: the question and the
    // dialog.
    std::int64_t EstimateSizeToDownloadContent(ClientKit::DLC::AssetType, const std::string&,
                                               const ClientKit::DLC::OptionalString&) override {
        return size;
    }
    // Records what was requested, with priority and position as plain numbers, and returns no
    // download object. Whoever receives it must be able to live with null.
    std::shared_ptr<ClientKit::DLC::IAssetsDownloading> RequestDownloading(
        ClientKit::DLC::AssetType, const std::string& name, const ClientKit::DLC::OptionalString&,
        ClientKit::DLC::QueuePriority priority, ClientKit::DLC::QueuePosition position) override {
        Log().push_back("download " + name + " " + std::to_string(static_cast<int>(priority)) +
                        " " + std::to_string(static_cast<int>(position)));
        return nullptr;
    }
    const ClientKit::DLC::DownloadingQueues& GetDonwloadingStatus() override { return queues; }
    const ClientKit::DLC::PackNames& GetDownloadedPacks() override { return packs; }
    void Reset() override {}
    // Empty members that exist because two methods above return references and need something to
    // refer to.
    ClientKit::DLC::DownloadingQueues queues;
    ClientKit::DLC::PackNames packs;
};

// Adds a container with doubles for everything around the region's opening; the registration under
// test is the single real part.
class RegionTest : public PveTest {
protected:
    void SetUp() override {
        PveTest::SetUp();
        // Replaces the empty catalogue of the base fixture. The size text has a place for the
        // number, which is what the tests look at.
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_DOWNLOAD_REQUIRED"}, "Download required"},
               {{"", "IDS_TO_ACCESS_THE_FEATURE_YOU_NEED_TO_DOWNLOAD_NEW_DATA_X_MB"},
                "Download {0} MB"}}}});
        // Shared between the test, which changes its answers, and the wrapper that the container
        // hands out.
        downloader = std::make_shared<FakeDownloader>();
        c = DI::Container::New();
        auto native = ClientKit::DLC::Services::IAssetsDownloader::New(downloader);
        // Container factories are captureless here, so the wrapper has to be reachable through a
        // static.
        s_native = native;
        c->Register<ClientKit::DLC::Services::IAssetsDownloader>(
            [](ferrox::Ref<DI::Container>) { return s_native; });
        // The end of the road: the map is really opened. The location arrives as a plain object
        // and is cast back to read its id.
        c->Register<Common::NavigateToDownloadedMapCommand>([](ferrox::Ref<DI::Container>) {
            return Common::NavigateToDownloadedMapCommand::Static([](ObjectRef location) {
                Log().push_back("open " +
                                Text(dynamic_cast<Refs::World::LocationRef&>(*location).id));
            });
        });
        // Keeps the "yes" callback for the test and ignores the "no" one, so nothing happens until
        // the test confirms.
        c->Register<Common::ConfirmationDialogCommand>([](ferrox::Ref<DI::Container>) {
            return Common::ConfirmationDialogCommand::Static([](ferrox::StringRef caption,
                                                                ferrox::StringRef text,
                                                                CloseAction yes, CloseAction) {
                Log().push_back("ask " + Text(caption) + ": " + Text(text));
                s_confirm = yes;
            });
        });
        // The success callback is kept as well, so the test decides when the download is finished.
        c->Register<Common::ShowDownloadingDialog>([](ferrox::Ref<DI::Container>) {
            return Common::ShowDownloadingDialog::Static(
                [](ObjectRef, CloseAction success, CloseAction) {
                    Log().push_back("downloading dialog");
                    s_success = success;
                });
        });
        // Registered after the doubles. It supplies the command that OpenParis asks for.
        ferrox::New<Map::MapNavigationRegistration>()->Register(c.Get());
    }
    // The statics hold script objects and are released before the base class ends the runtime.
    void TearDown() override {
        s_native = nullptr;
        s_confirm = nullptr;
        s_success = nullptr;
        c = nullptr;
        PveTest::TearDown();
    }
    // Resolves the command anew on each call, as a screen would.
    void OpenParis() {
        c->Resolve<Map::NavigateToMapCommand>()->Invoke(
            reference->Get<Refs::World::LocationRef>(S("t_paris")));
    }
    std::shared_ptr<FakeDownloader> downloader;
    ferrox::Ref<DI::Container> c;
    static inline ferrox::Ref<ClientKit::DLC::Services::IAssetsDownloader> s_native;
    static inline CloseAction s_confirm, s_success;
};

TEST_F(RegionTest, ARegionOnTheDeviceOpensAtOnce) {
    // With the content present, the size and the dialogs play no part.
    downloader->downloaded = true;
    OpenParis();
    // One question, then the map; no confirmation in between.
    EXPECT_EQ(Log(), (std::vector<std::string>{"has dlc_region_t_paris", "open t_paris"}));
}

// The megabytes are counted as 1048576 bytes and rounded down.
TEST_F(RegionTest, AMissingRegionAsksWithItsWholeMegabytesAndOpensOnlyOnSuccess) {
    struct Case {
        std::int64_t bytes;
        const char* asked;
    };
    // 5767168 bytes are 5.5 megabytes and read 5; one byte less than a megabyte reads 0;
    // 5368709120 does not fit into 32 bits and still gives 5120.
    for (const Case& k : std::vector<Case>{{5767168, "Download 5 MB"},
                                           {1048575, "Download 0 MB"},
                                           {5368709120LL, "Download 5120 MB"}}) {
        SCOPED_TRACE(k.asked);
        Log().clear();
        downloader->size = k.bytes;
        OpenParis();
        // The presence check and the question, and above all no "open".
        ASSERT_EQ(Log().size(), 2u);
        EXPECT_EQ(Log()[1], std::string("ask Download required: ") + k.asked);
    }
    // Declining does nothing; confirming queues the set at the head of the normal queue and
    // opens the downloading dialog; only its success opens the map.
    Log().clear();
    // The callback of the last question, kept by the confirmation double.
    ASSERT_TRUE(s_confirm);
    s_confirm->Invoke();
    // The download is requested before the dialog opens, so the dialog has something to watch.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"download dlc_region_t_paris 1 0", "downloading dialog"}));
    ASSERT_TRUE(s_success);
    // Nothing opened the map until now; the dialog's success does.
    s_success->Invoke();
    EXPECT_EQ(Log().back(), "open t_paris");
    // A negative size, as an unknown one might be reported, counts as 0.
    EXPECT_EQ(Map::WholeMegabytes(-1), 0);
}

// ---- objectives

class ObjectivesTest : public PveTest {
protected:
    // A (complete), B (unfinished), C (claimed) and D (complete), D's id before A's.
    void SetUp() override {
        // The base fixture comes first: the objectives are added to the player it creates.
        PveTest::SetUp();
        namespace O = Tarnwick::Game::Model::State::Objectives;
        // Removes the objectives the default player starts with, so that the list below holds what
        // the test put there.
        rules->GetPlayState()->currentObjectives->Clear();
        // Adds the four in an order that differs from the expected display order.
        for (const char* id : {"t_ob_a", "t_ob_b", "t_ob_c", "t_ob_0d"})
            rules->AddCurrentObjective(Objective(id));
        for (const char* id : {"t_ob_a", "t_ob_b", "t_ob_c", "t_ob_0d"}) {
            auto* level = dynamic_cast<O::AchievePlayerLevelObjectiveState*>(
                rules->GetObjectiveState(Objective(id).Get()).Get());
            ASSERT_TRUE(level) << id;
            // Tells each objective about level 5. A target of 2 is reached and one of 99 is not,
            // so "t_ob_b" remains unfinished.
            level->OnPlayerLevelUp(5);
            // The level alone does not complete an objective; this check makes the rules notice
            // it.
            rules->CheckObjectiveCompletion(level);
        }
        // Claimed after its completion, as an unfinished objective has nothing to claim.
        rules->ClaimObjectiveReward(Objective("t_ob_c").Get());
    }
    ferrox::Ref<Refs::Objectives::ObjectiveRef> Objective(const char* id) {
        return reference->Get<Refs::Objectives::ObjectiveRef>(S(id));
    }
    // Builds the real screen over the real rules. Closing and the popup are logged, the claim goes
    // through the order double and on into the rules.
    ferrox::Ref<Objectives::ObjectivesViewModel> Screen() {
        auto rows = Objectives::ObjectivesItemViewModelFactory::Bind(
            orders,
            [](LocalOrders* o, Pve::ObjectiveRefRef objective)
                -> ferrox::Ref<Objectives::IObjectivesItemViewModel> {
                // The rules come from the static of the order double, because the bound function
                // receives nothing but that double and the objective.
                return Objectives::ObjectivesItemViewModel::New(
                    LocalOrders::s_rules, ObjectRef(o), objective,
                    Objectives::ShowObjectiveComplete::Static(
                        [](ferrox::StringRef name, std::int32_t gold, CloseAction) {
                            // Logs what the popup would show and drops its closing callback, so
                            // the popup counts as still open.
                            Log().push_back("popup " + Text(name) + " +" + std::to_string(gold));
                        }));
            });
        return Objectives::ObjectivesViewModel::New(
            rules, System::Action<>::Static([] { Log().push_back("close"); }), rows);
    }
    // Reads the ids in display order. It takes the list from the view model at each call, so it
    // can be used before and after a change.
    static std::vector<std::string> Ids(Objectives::ObjectivesViewModel& vm) {
        std::vector<std::string> ids;
        auto items = vm.items();
        for (std::int32_t i = 0; i < items->get_Count(); ++i)
            ids.push_back(Text(items->get_Item(i)->id()->get_value()));
        return ids;
    }
};

TEST_F(ObjectivesTest, ReadyToClaimFirstThenUnfinishedThenClaimed) {
    // Built after the objectives got their states, so the first list is already sorted. Within a
    // group the ids decide: "t_ob_0d" stands before "t_ob_a".
    auto vm = Screen();
    // (The sample catalogue's tutorial goals "obj011", "obj030" and "obj031", unfinished, stand
    // among the unfinished.)
    EXPECT_EQ(Ids(*vm), (std::vector<std::string>{"t_ob_0d", "t_ob_a", "obj011", "obj030", "obj031",
                                                  "t_ob_b", "t_ob_c"}));
    // A fixed background, independent of the objectives shown.
    EXPECT_EQ(Text(vm->backgroundTexture()->get_value()), "opulent_hotel");
    // The close button does no more than call the given action.
    vm->ClickClose();
    EXPECT_EQ(Log().back(), "close");
    vm->Destroy();
}

TEST_F(ObjectivesTest, ClaimingPaysShowsThePopupAndMovesTheRowToTheEnd) {
    auto vm = Screen();
    auto items = vm->items();
    // Second in the list, after the other finished one.
    auto a = items->get_Item(1);
    ASSERT_EQ(Text(a->id()->get_value()), "t_ob_a");
    EXPECT_TRUE(a->isCompleted()->get_value());
    EXPECT_FALSE(a->isClaimed()->get_value());
    EXPECT_EQ(a->hcReward()->get_value(), 200);
    // Taken before the claim, so the test does not depend on how much gold the sample gives a new
    // player.
    const std::int32_t gold = rules->GetPlayerHC();
    a->ClickClaim();
    // The gold is paid when the claim returns, before any popup is closed.
    EXPECT_EQ(rules->GetPlayerHC(), gold + 200);
    // The order comes first and the popup after it, with the name and amount of the objective.
    EXPECT_EQ(Log(), (std::vector<std::string>{"claim t_ob_a", "popup Agency +200"}));
    EXPECT_TRUE(a->isClaimed()->get_value());
    // The list follows the rules' next change signal.
    rules->ThrowEvent();
    // The claimed row has left the front and now stands before "t_ob_c" in the last group.
    EXPECT_EQ(Ids(*vm), (std::vector<std::string>{"t_ob_0d", "obj011", "obj030", "obj031", "t_ob_b",
                                                  "t_ob_a", "t_ob_c"}));
    // A claimed or unfinished row claims nothing.
    Log().clear();
    // Already claimed, so this press must not pay twice.
    a->ClickClaim();
    items->get_Item(1)->ClickClaim();
    EXPECT_TRUE(Log().empty());
    vm->Destroy();
}

// Follows the tutorial's listeners through an entire claim.
TEST_F(ObjectivesTest, TheTutorialHearsTheScreenTheClaimAndThePopupsEnd) {
    namespace TX = Tarnwick::Game::Model::Tutorial::Exclusions;
    using TS = Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
    using TE = Tarnwick::Game::Model::Tutorial::Enums::UIElement;
    // One listener for two events; the number it logs tells the screens apart.
    auto screenHeard = System::Action<TS>::Static(
        [](TS screen) { Log().push_back("screen " + std::to_string(static_cast<int>(screen))); });
    rules->AddExclusion(TX::UI_OnScreenCreated::Create(TS::Objectives, screenHeard));
    // This one reacts to the end of the popup, not to its opening.
    rules->AddExclusion(TX::UI_OnScreenDestroyed::Create(TS::ObjectiveComplete, screenHeard));
    rules->AddExclusion(TX::UI_OnElementPressed::Create(
        TE::ClaimObjectiveRewardButton, System::Action<TE>::Static([](TE element) {
            Log().push_back("pressed " + std::to_string(static_cast<int>(element)));
        })));
    auto vm = Screen();
    // Creating the screen is already heard.
    EXPECT_EQ(Log(), std::vector<std::string>{"screen 3"});
    Log().clear();
    auto a = vm->items()->get_Item(1);
    ASSERT_EQ(Text(a->id()->get_value()), "t_ob_a");
    a->ClickClaim();
    // The button is reported last, after the order and the popup, so a tutorial step that waits
    // for it finds the reward paid.
    EXPECT_EQ(Log(), (std::vector<std::string>{"claim t_ob_a", "popup Agency +200", "pressed 7"}));
    Log().clear();
    auto popup = Objectives::ObjectiveCompleteViewModel::New(
        S("Agency"), 200, System::Action<>::Static([] { Log().push_back("closed"); }), rules);
    // Closing reports the popup's end and then calls its action, in that order.
    popup->Close();
    // The tutorial hears the popup go before it closes.
    EXPECT_EQ(Log(), (std::vector<std::string>{"screen 25", "closed"}));
    rules->RemoveAllExclusions();
    vm->Destroy();
}

// The popup can be closed by a tap and by its countdown; whichever comes second must have no
// effect.
TEST_F(ObjectivesTest, ThePopupClosesOnce) {
    auto popup = Objectives::ObjectiveCompleteViewModel::New(
        S("Agency"), 200, System::Action<>::Static([] { Log().push_back("closed"); }), rules);
    EXPECT_EQ(popup->gold()->get_value(), 200);
    // Two calls and one entry: the guard sits in the view model, so the views need none.
    popup->Close();
    popup->Close();
    EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
}

// ---- the narrative dialog

TEST_F(PveTest, ANarrativePlaysItsPhrasesSideBySide) {
    // Two phrases by two speakers, the first on the left and the second on the right.
    auto vm = NarrativeDialog::NarrativeDialogViewModel::New(
        rules, reference->Get<Refs::Pve::PveDialogRef>(S("t_intro")),
        System::Action<>::Static([] { Log().push_back("closed"); }));
    // A local counter reached through a static pointer, since the listener below cannot capture.
    // The pointer is set anew in each run.
    std::int32_t nexts = 0;
    static std::int32_t* s_nexts = nullptr;
    s_nexts = &nexts;
    // Announces that another phrase has become current, which tells a view to start its animation.
    vm->add_OnNextPhrase(System::Action<>::Static([] { ++*s_nexts; }));
    // Phrase 0 is current, its speaker known, but nothing is shown before the view actualizes.
    EXPECT_TRUE(vm->isLeft()->get_value());
    // Two phrases, so the first is not the last one.
    EXPECT_FALSE(vm->isLastPhrase()->get_value());
    EXPECT_EQ(Text(vm->leftPersonId()->get_value()), "t_m");
    // The texts are held back until the view asks for them, so that they can change while a panel
    // is out of sight.
    EXPECT_EQ(Text(vm->leftText()->get_value()), "");
    // Copies the current phrase to its side; the other side is not touched.
    vm->ActualizePhrase();
    EXPECT_EQ(Text(vm->leftText()->get_value()), "Hello");
    EXPECT_EQ(Text(vm->leftIcon()->get_value()), "m_face");
    // Moves on to the second phrase. Only the side and the speaker change now, the text follows
    // with the next actualize.
    vm->Advance();
    EXPECT_EQ(nexts, 1);
    EXPECT_FALSE(vm->isLeft()->get_value());
    // The view uses this to let the next tap close the dialog.
    EXPECT_TRUE(vm->isLastPhrase()->get_value());
    EXPECT_EQ(Text(vm->rightPersonId()->get_value()), "t_s");
    vm->ActualizePhrase();
    EXPECT_EQ(Text(vm->rightName()->get_value()), "Sorvane");
    EXPECT_EQ(Text(vm->leftText()->get_value()), "Hello"); // the left side keeps its phrase
    // Past the end nothing changes.
    vm->Advance();
    // Still one: an advance at the last phrase is not announced.
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(Text(vm->rightText()->get_value()), "Welcome");
    // Closing twice calls the action once.
    vm->Close();
    vm->Close();
    EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
    // Three hundredths of a second per character: seven letters make 0.21.
    EXPECT_FLOAT_EQ(NarrativeDialog::TypingDuration(S("Welcome")), 0.21f);
    vm->Destroy();
}

// A dialog record without phrases must be as harmless as a missing dialog.
TEST_F(PveTest, ADialogWithoutPhrasesIsEmptyAndClosesOnce) {
    auto vm = NarrativeDialog::NarrativeDialogViewModel::New(
        rules, reference->Get<Refs::Pve::PveDialogRef>(S("t_silent")),
        System::Action<>::Static([] { Log().push_back("closed"); }));
    EXPECT_TRUE(vm->IsEmpty());
    // With no phrase at all the current one counts as the last, so a tap leads to the end and not
    // to a search for a next phrase.
    EXPECT_TRUE(vm->isLastPhrase()->get_value());
    EXPECT_EQ(Text(vm->leftText()->get_value()), "");
    // Both calls have nothing to work on and must not fail.
    vm->ActualizePhrase();
    vm->Advance();
    vm->Close();
    vm->Close();
    EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
    // No dialog and no closing action. The view model can still be created, asked and closed.
    auto none = NarrativeDialog::NarrativeDialogViewModel::New(rules, nullptr, nullptr);
    EXPECT_TRUE(none->IsEmpty());
    none->Close();
    vm->Destroy();
    none->Destroy();
}

// ---- secret operations

class OperationTest : public PveTest {
protected:
    // Builds an operation's screen. The closing, the box and the help are logged, and the mission
    // items send real start orders.
    ferrox::Ref<SecretOperation::PveSecretOperationViewModel> Screen(const char* id) {
        // Made at the first screen and kept for the rest of the test, because the marks have to
        // survive from one screen to the next.
        if (!marks)
            marks = SecretOperation::SecretOperationClientServiceHack::New(rules);
        // An item gets its rules through the static and its orders through the bound target, like
        // the other row factories in these tests.
        auto items = SecretOperation::PveMissionItemViewModelFactory::Bind(
            orders,
            [](LocalOrders* o,
               PveMissionRefRef mission) -> ferrox::Ref<SecretOperation::IPveMissionItemViewModel> {
                return SecretOperation::PveMissionItemViewModel::New(
                    LocalOrders::s_rules, ObjectRef(o), mission,
                    System::Action<>::Static([] { Log().push_back("open"); }));
            });
        // The marks are passed to each screen, which writes to them when it sees an unfinished
        // operation.
        return SecretOperation::PveSecretOperationViewModel::New(
            rules, reference->Get<Refs::Pve::SecretOperationRef>(S(id)), items,
            System::Action<>::Static([] { Log().push_back("close"); }),
            System::Action<>::Static([] { Log().push_back("box"); }), marks,
            System::Action<>::Static([] { Log().push_back("help"); }));
    }
    // Remembers which operations were seen unfinished and have not been rewarded yet.
    ferrox::Ref<SecretOperation::SecretOperationClientServiceHack> marks;
};

TEST_F(OperationTest, TheRewardIsOfferedOnlyForAnOperationSeenUnfinishedUntilTaken) {
    // Plays a mission through `taps` times (each run of t_o1 gathers one of its five intel).
    auto play = [&](const char* id, int taps) {
        // Plays on the rules alone, without a mission screen, which keeps the log and the dialogs
        // out of it.
        auto mission = reference->Get<Refs::Pve::PveMissionRef>(S(id));
        // A mission is started once; later calls go on with the existing state.
        if (!rules->GetPveMissionState(mission.Get()))
            orders->StartPveMission(mission, leader);
        // The state is fetched again before every tap and not held across orders.
        for (int tap = 0; tap < taps; ++tap)
            orders->PerformPveTap(rules->GetPveMissionState(mission.Get()));
    };
    // t_op finished before it was ever seen: nothing to take.
    play("t_o1", 5);
    auto never = Screen("t_op");
    // Finished but not marked: the screen was never open while it was unfinished, so there is no
    // reward to offer.
    EXPECT_TRUE(never->isCompleted()->get_value());
    EXPECT_FALSE(never->showReward()->get_value());
    // Five runs of a one-step mission.
    EXPECT_EQ(never->lastMissionCompletedTimes()->get_value(), 5);
    never->Destroy();
    // t_op2 seen unfinished, then finished (two steps, one intel): offered until taken.
    auto seen = Screen("t_op2");
    EXPECT_FALSE(seen->isCompleted()->get_value());
    // Closing the completion part takes the reward mark away only when the operation is complete.
    seen->CloseCompletePart(); // unfinished: the mark stays
    seen->Destroy();
    // Two taps play the two steps and bring the single intel with them.
    play("t_o2", 2);
    Log().clear();
    auto done = Screen("t_op2");
    EXPECT_TRUE(done->isCompleted()->get_value());
    // The mark set by the earlier screen is what makes the difference to the first operation.
    EXPECT_TRUE(done->showReward()->get_value());
    // The first press takes the mark and opens the box.
    done->GoToMysteryBox();
    done->GoToMysteryBox(); // the mark is gone, the box still opens for a completed operation
    EXPECT_EQ(Log(), (std::vector<std::string>{"box", "box"}));
    done->Destroy();
    auto after = Screen("t_op2");
    // The reward has been taken, and a new screen reads that from the shared marks.
    EXPECT_FALSE(after->showReward()->get_value());
    after->Destroy();
}

TEST_F(OperationTest, AnOperationListsItsMissionsAndStartsThemWithTheFirstAgent) {
    // "t_op" contains one mission, which nobody has started yet.
    auto vm = Screen("t_op");
    EXPECT_EQ(vm->intelMax()->get_value(), 5); // t_o1 holds the default 5 intel
    EXPECT_EQ(vm->intelCurrent()->get_value(), 0);
    EXPECT_FALSE(vm->isCompleted()->get_value());
    EXPECT_TRUE(vm->showReward()->get_value()); // seen unfinished
    auto items = vm->missions();
    // One item per mission of the operation.
    ASSERT_EQ(items->get_Count(), 1);
    // Starts the mission with the player's first agent and opens it afterwards, like a marker on
    // the map.
    items->get_Item(0)->Click();
    EXPECT_EQ(Log(), (std::vector<std::string>{"start t_o1", "open"}));
    Log().clear();
    // Now the mission runs, so a second press only opens it.
    items->get_Item(0)->Click();
    EXPECT_EQ(Log(), std::vector<std::string>{"open"});
    // The box needs a completed operation.
    vm->GoToMysteryBox();
    EXPECT_EQ(Log(), std::vector<std::string>{"open"});
    // The operation is unfinished, so this call must leave the mark alone; the next check asks the
    // marks themselves.
    vm->CloseCompletePart();
    EXPECT_TRUE(marks->FindUnrewarded(reference->Get<Refs::Pve::SecretOperationRef>(S("t_op"))));
    vm->Destroy();
}

// Two poor cases in one test: an operation with nothing in it, and a player with nobody to send.
TEST_F(OperationTest, AnOperationWithoutMissionsOrAgentsStaysUsable) {
    auto empty = Screen("t_emptyOp");
    EXPECT_EQ(Text(empty->area()->get_value()), "");
    EXPECT_EQ(empty->intelMax()->get_value(), 0);
    // No intel at all leads to 0 of 0, which the helper turns into 0 and not into a failed
    // division.
    EXPECT_EQ(SecretOperation::ProgressFraction(empty->intelCurrent()->get_value(),
                                                empty->intelMax()->get_value()),
              0.0f);
    EXPECT_EQ(empty->missions()->get_Count(), 0);
    EXPECT_EQ(empty->lastMissionCompletedTimes()->get_value(), 0);
    empty->Destroy();
    // Takes away the leader too; the fixture's own reference to it no longer matters here.
    rules->GetPlayState()->agents->Clear();
    auto vm = Screen("t_op");
    // The item exists, but pressing it has no effect.
    vm->missions()->get_Item(0)->Click();
    EXPECT_TRUE(Log().empty()); // no start order, no navigation
    vm->Destroy();
    // The result dialog's model takes two actions and needs neither rules nor an operation.
    auto result = SecretOperation::SecretOperationResultViewModel::New(
        System::Action<>::Static([] { Log().push_back("close"); }),
        System::Action<>::Static([] { Log().push_back("box"); }));
    EXPECT_EQ(result->freeRollsCount()->get_value(), 1);
    // Leads to the box. The dialog does not close itself here, as the missing "close" shows.
    result->ClickMysteryBox();
    EXPECT_EQ(Log(), std::vector<std::string>{"box"});
}

// ---- the map screen

TEST(PveFormatTest, TheMapOpensZoomedInAboveItsSmallestScale) {
    // 640x1136 portrait, a 2048x2048 map, bars of 371 + 178 and 196 units.
    const Map::MapScale scale = Map::MapScaleFor(640, 1136, 2048, 2048, 371 + 178, 196);
    // The numbers fit this reading: at a width of 1280 the screen is 2272 high, less 745 for the
    // bars leaves 1527, and 1527 / 2048 is 0.74560546875. Exact comparison works because the
    // divisor is a power of two.
    EXPECT_EQ(scale.minScale, 0.74560546875f);
    // The opening scale is the smallest one times 1.15, which leaves some room for zooming out.
    EXPECT_EQ(scale.openingScale, 0.8574462890625f);
    // A small map is never zoomed out beyond 1.
    EXPECT_EQ(Map::MapScaleFor(640, 1136, 512, 512, 549, 196).minScale, 1.0f);
    // Without any sizes the smallest scale is 1, and the opening one follows as 1.15.
    EXPECT_EQ(Map::MapScaleFor(0, 0, 0, 0, 0, 0).openingScale, 1.15f);
}

// Adds the map's view model and preferences that last for the whole test, so that a region can be
// entered twice.
class MapScreenTest : public PveTest {
protected:
    // Opening a region may show its intro at once, so the log can have an entry as soon as this
    // returns.
    ferrox::Ref<Map::MapViewModel> Screen(const char* location) {
        auto missions = Map::MapItemViewModelFactory::Bind(
            orders,
            [](LocalOrders* o, ferrox::StringRef area, PveMissionRefRef mission, bool special,
               LocationRefRef l) -> ferrox::Ref<Map::IMapItemViewModel> {
                // The last argument is the action that opens a mission. It is null, so a tap on
                // such a marker can start a mission and leads nowhere else.
                return Map::MapItemViewModel::New(LocalOrders::s_rules, ObjectRef(o), area, mission,
                                                  special, l, nullptr);
            });
        auto operations = Map::MapSecretOperationItemViewModelFactory::Bind(
            orders,
            [](LocalOrders*, ferrox::StringRef area, SecretOperationRefRef op,
               LocationRefRef) -> ferrox::Ref<Map::IMapSecretOperationItemViewModel> {
                return Map::MapSecretOperationItemViewModel::New(LocalOrders::s_rules, area, op,
                                                                 nullptr);
            });
        // The second argument is a service left out here; the intro, the preferences and the help
        // are given.
        return Map::MapViewModel::New(
            rules, nullptr, reference->Get<Refs::World::LocationRef>(S(location)), missions,
            operations, NarrativeDialog::ShowNarrativeDialog::Static([](PveDialogRefRef d) {
                Log().push_back("intro " + Text(d->id));
            }),
            prefs, System::Action<>::Static([] { Log().push_back("help"); }));
    }
    // Created once per test and shared by the screens, as the device's preferences would be.
    ferrox::Ref<MemoryPrefs> prefs = ferrox::New<MemoryPrefs>();
};

TEST_F(MapScreenTest, TheIntroShowsOnTheFirstEntryOnlyAndAgainOnDemand) {
    auto first = Screen("t_paris");
    EXPECT_EQ(Log(), std::vector<std::string>{"intro t_intro"});
    // The mark is stored under the id of the dialog itself.
    EXPECT_EQ(prefs->values["t_intro"], 1);
    EXPECT_TRUE(first->hasNarrativeDialog()->get_value());
    first->Destroy();
    Log().clear();
    // A new view model over the same preferences: the mark is found and nothing opens.
    auto second = Screen("t_paris");
    EXPECT_TRUE(Log().empty());
    // The button ignores the mark, so the player can read the intro again.
    second->ShowNarrative();
    EXPECT_EQ(Log(), std::vector<std::string>{"intro t_intro"});
    second->Destroy();
    // No intro: nothing opens and the button is hidden.
    Log().clear();
    // Rome has no intro in its record, which is also why its button is hidden.
    auto rome = Screen("t_rome");
    EXPECT_FALSE(rome->hasNarrativeDialog()->get_value());
    rome->ShowNarrative();
    EXPECT_TRUE(Log().empty());
    // The name of the region's prefab is built from the map field of the record.
    EXPECT_EQ(Text(rome->mapPrefabName()), "Regions/rome");
    rome->Destroy();
}

TEST_F(MapScreenTest, TheTutorialStopsTheIntroPanZoomAndHelpAndHearsTheMapOpen) {
    namespace TX = Tarnwick::Game::Model::Tutorial::Exclusions;
    using TS = Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
    using TE = Tarnwick::Game::Model::Tutorial::Enums::UIElement;
    // Added before the screen, as the first entry is when the intro would open.
    rules->AddExclusion(ferrox::New<TX::UI_DisableNarrativeDialog>());
    rules->AddExclusion(TX::UI_OnScreenCreated::Create(
        TS::RegionMap, System::Action<TS>::Static([](TS screen) {
            Log().push_back("created " + std::to_string(static_cast<int>(screen)));
        })));
    auto vm = Screen("t_paris");
    // Neither on entry nor on demand does the intro open, and it is not marked as seen.
    vm->ShowNarrative();
    // The opening is heard once, and there is no "intro" entry, although ShowNarrative was called
    // as well.
    EXPECT_EQ(Log(), std::vector<std::string>{"created 1"});
    // Asks the map itself: a stored 0 would look like an unseen intro through GetInt, while here
    // no entry may exist at all.
    EXPECT_EQ(prefs->values.count("t_intro"), 0u);
    struct Case {
        const char* name;
        std::function<ferrox::Ref<TX::Exclusion>()> make;
        bool zoom, scroll, help;
    };
    // Each rule touches one of the three values, and the last one touches none, because the hidden
    // element belongs to another screen.
    const std::vector<Case> cases = {
        {"none", nullptr, true, true, true},
        {"no zoom", [] { return ferrox::Ref<TX::Exclusion>(ferrox::New<TX::UI_DisableMapZoom>()); },
         false, true, true},
        {"no scroll",
         [] { return ferrox::Ref<TX::Exclusion>(ferrox::New<TX::UI_DisableMapScroll>()); }, true,
         false, true},
        {"help hidden",
         [] { return ferrox::Ref<TX::Exclusion>(TX::UI_HideElement::Create(TE::HelpButton)); },
         true, true, false},
        {"another element hidden",
         [] { return ferrox::Ref<TX::Exclusion>(TX::UI_HideElement::Create(TE::MainBar)); }, true,
         true, true},
    };
    // The same view model is asked again under each rule, so the values have to be read at the
    // moment of asking.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rules->RemoveAllExclusions();
        // The first case has no function to call and stands for the normal state.
        if (c.make)
            rules->AddExclusion(c.make());
        EXPECT_EQ(vm->zoomEnabled()->get_value(), c.zoom);
        EXPECT_EQ(vm->scrollEnabled()->get_value(), c.scroll);
        EXPECT_EQ(vm->helpButtonVisible()->get_value(), c.help);
    }
    rules->RemoveAllExclusions();
    vm->Destroy();
}

TEST_F(MapScreenTest, TheRegionHasAMarkerPerAreaAndKnowsTheLastMissionPlayedThere) {
    auto vm = Screen("t_paris");
    // The four areas "a" to "d" of Paris.
    EXPECT_EQ(vm->missionItems()->get_Count(), 4);
    EXPECT_EQ(vm->specialMissionItems()->get_Count(), 0);
    // Operations have a list of their own; their area ids do not mix with those of the missions.
    ASSERT_EQ(vm->secretOperationItems()->get_Count(), 1);
    EXPECT_EQ(Text(vm->secretOperationItems()->get_Item(0)->area()->get_value()), "x");
    // Nothing has been played in this region yet.
    EXPECT_FALSE(vm->lastOpenedMission()->get_value());
    orders->StartPveMission(Mission("t_m1"), leader);
    // Written directly, as a start alone is not used here to stand for a played mission.
    rules->GetPlayState()->lastPlayedMissionId = S("t_m1");
    // The value is brought up to date by the rules' signal, not by the write above.
    rules->ThrowEvent();
    // Compares the objects: both come from the same reference, so the same mission is the same
    // object.
    EXPECT_EQ(vm->lastOpenedMission()->get_value().Get(), Mission("t_m1").Get());
    EXPECT_TRUE(vm->zoomEnabled()->get_value());
    vm->Destroy();
}

// ---- the dialogs' actions

TEST_F(PveTest, TheDialogsActionsDispatchTheirEventsToTheNavigation) {
    // A container with the two registrations and the few services they ask for.
    auto c = DI::Container::New();
    // Function-local statics serve the captureless factories. They outlive the test and are
    // therefore emptied at its end.
    static ferrox::Ref<RecordingNavigation> s_navigation;
    static ferrox::Ref<Rules::PlayRules> s_info;
    s_navigation = ferrox::New<RecordingNavigation>();
    s_info = rules;
    // Registered under a name, since other states of the same interface can exist in the same
    // container.
    c->Register<UIIoC::Common::Fsm::IState>(
        S("UINavigation"), [](ferrox::Ref<DI::Container>) -> ObjectRef { return s_navigation; });
    c->Register<Rules::IPlayInfo>([](ferrox::Ref<DI::Container>) -> ObjectRef { return s_info; });
    // Brings the actions that open and leave the dialogs. Each of them turns its arguments into an
    // event.
    ferrox::New<PveDialogsRegistration>()->Register(c.Get());
    ferrox::New<Objectives::ObjectivesDialogRegistration>()->Register(c.Get());
    // The payload is checked for this first event and for some of the later ones; for the rest the
    // class name in the log has to do.
    c->Resolve<LoyaltyGained::ShowLoyaltyGained>()->Invoke(10, S("faction_love"), nullptr);
    // A pointer cast, so a wrong event gives null and a failed assertion and not an exception.
    auto loyalty = dynamic_cast<LoyaltyGained::EvtShowLoyaltyGained*>(s_navigation->last.Get());
    ASSERT_TRUE(loyalty);
    EXPECT_EQ(loyalty->loyaltyAmount, 10);
    EXPECT_EQ(Text(loyalty->factionId), "faction_love");
    // The way out is an event as well, not a direct call on the dialog.
    c->Resolve<LoyaltyGained::ExitFromLoyaltyGained>()->Invoke();
    c->Resolve<HealLeader::ShowHealLeader>()->Invoke(leader);
    // The very agent that was passed in must arrive, not a copy.
    EXPECT_EQ(dynamic_cast<HealLeader::EvtShowHealLeader&>(*s_navigation->last).agentState.Get(),
              leader.Get());
    c->Resolve<HealLeader::ExitFromShowHealLeader>()->Invoke();
    c->Resolve<NarrativeDialog::ShowNarrativeDialog>()->Invoke(
        reference->Get<Refs::Pve::PveDialogRef>(S("t_intro")));
    c->Resolve<NarrativeDialog::ExitFromNarrativeDialog>()->Invoke();
    c->Resolve<PveRegistration::ShowGearRequirementDialog>()->Invoke(Mission("t_req"));
    c->Resolve<PveRegistration::ExitGearRequitement>()->Invoke();
    c->Resolve<SecretOperation::ExitSecretOperation>()->Invoke();
    c->Resolve<SecretOperation::ShowSecretOperationResult>()->Invoke();
    c->Resolve<Objectives::ShowObjectiveComplete>()->Invoke(S("Agency"), 200, nullptr);
    EXPECT_EQ(dynamic_cast<Objectives::EvtShowObjectiveComplete&>(*s_navigation->last).gold, 200);
    c->Resolve<Objectives::ExitFromObjectiveComplete>()->Invoke();
    // The whole conversation in order. The gear dialog's exit is a nested class and carries its
    // outer name.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  "event EvtShowLoyaltyGained", "event EvtExitFromLoyaltyGained",
                  "event EvtShowHealLeader", "event EvtExitFromShowHealLeader",
                  "event EvtShowNarrativeDialog", "event EvtExitFromNarrativeDialog",
                  "event EvtShowPveGearRequirement", "event PveRegistration/EvtExitGearRequitement",
                  "event EvtExitSecretOperation", "event EvtShowSecretOperationResult",
                  "event EvtShowObjectiveComplete", "event EvtExitFromObjectiveComplete"}));
    // One set of marks for the container.
    EXPECT_EQ(c->Resolve<SecretOperation::ISecretOperationClientService>().Get(),
              c->Resolve<SecretOperation::ISecretOperationClientService>().Get());
    // The factory for the view model is resolved from the same container and works with the rules
    // registered above.
    auto vm = c->Resolve<LoyaltyGained::LoyaltyGainedRegistration::ViewModelFactory>()->Invoke(
        4, S("faction_duty"), nullptr);
    EXPECT_EQ(vm->loyaltyGain()->get_value(), 4);
    vm->Destroy();
    // Lets go of the objects before the fixture takes the runtime down.
    s_navigation = nullptr;
    s_info = nullptr;
}

// The heal through the real spend-money command: short of money it only opens the
// not-enough-money dialog, whose purchase sends the order; with the price in hand it pays at once.
TEST_F(PveTest, TheHealShortOfMoneyIsOrderedOnlyThroughTheNotEnoughMoneyDialog) {
    // This time the spend command is the real one, registered through the module that also brings
    // the not-enough-money dialog.
    auto c = DI::Container::New();
    static ferrox::Ref<RecordingNavigation> s_navigation;
    static ferrox::Ref<Rules::PlayRules> s_info;
    // A third static, for the orders: a purchase has to end in the same log as the dialog's
    // events.
    static ferrox::Ref<LocalOrders> s_orders;
    s_navigation = ferrox::New<RecordingNavigation>();
    s_info = rules;
    s_orders = orders;
    c->Register<UIIoC::Common::Fsm::IState>(
        S("UINavigation"), [](ferrox::Ref<DI::Container>) -> ObjectRef { return s_navigation; });
    c->Register<Rules::IPlayInfo>([](ferrox::Ref<DI::Container>) -> ObjectRef { return s_info; });
    c->Register<Tarnwick::Game::Play::IPlayOrders>(
        [](ferrox::Ref<DI::Container>) -> ObjectRef { return s_orders; });
    // The real command closes a dialog on top after paying, and the container has to supply that
    // action.
    c->Register<Common::HideSuperDialog>([](ferrox::Ref<DI::Container>) {
        return Common::HideSuperDialog::Static([] { Log().push_back("hide super dialog"); });
    });
    Common::NotEnoughMoney::NotEnoughMoneyRegistration::Register(c);
    ferrox::New<PveDialogsRegistration>()->Register(c.Get());
    rules->IncapacitateAgent(leader);
    // The view model's factory takes the opening event itself, with the agent in it.
    auto show = ferrox::New<HealLeader::EvtShowHealLeader>();
    show->agentState = leader;
    auto vm = c->Resolve<HealLeader::HealLeaderViewModelFactory>()->Invoke(show);
    const std::int32_t price = vm->healingPrice()->get_value();
    ASSERT_GT(price, 0);
    const std::string healed = "heal order " + std::to_string(leader->passport);
    // A reference to the player's own resources, so the writes below take effect in the rules.
    auto& money = *rules->GetPlayState()->resources;

    // One short of the price, the narrowest case of not having enough.
    money.set_Item(Tarnwick::Game::Model::Enums::Resource::Money, price - 1);
    Log().clear();
    vm->Heal();
    // Just the dialog's event; the heal must not be ordered yet.
    EXPECT_EQ(Log(), std::vector<std::string>{"event EvtShowNotEnoughMoney"});
    auto* dialog = dynamic_cast<Common::EvtShowNotEnoughMoney*>(s_navigation->last.Get());
    ASSERT_TRUE(dialog);
    // The dialog is told the full price, not the one coin that is missing.
    EXPECT_EQ(dialog->amount, price);
    // Carried as a plain object in the event and cast back here, to check what analytics would be
    // told.
    auto* sink = dynamic_cast<Tarnwick::Game::Model::Enums::AnalyticSinkInfo*>(
        dialog->itemForPurchase.Get());
    ASSERT_TRUE(sink);
    EXPECT_EQ(Text(sink->itemName), "HEAL");
    EXPECT_EQ(Text(sink->itemCategory), "AGENT");
    Log().clear();
    // Plays the purchase in the dialog: now the order goes out and the heal dialog leaves.
    dialog->onPurchase->Invoke();
    EXPECT_EQ(Log(), (std::vector<std::string>{healed, "event EvtExitFromShowHealLeader"}));

    // Exactly the price, which must be enough.
    money.set_Item(Tarnwick::Game::Model::Enums::Resource::Money, price);
    Log().clear();
    vm->Heal();
    // Paid without the dialog: whatever lies on top is hidden, then come the order and the exit.
    EXPECT_EQ(Log(), (std::vector<std::string>{"hide super dialog", healed,
                                               "event EvtExitFromShowHealLeader"}));
    vm->Destroy();
    s_navigation = nullptr;
    s_info = nullptr;
    s_orders = nullptr;
}

// ---- the gear requirement dialog

class GearRequirementTest : public PveTest {
protected:
    // Builds the dialog for "t_buy", which needs an agent and three knives that the player does
    // not have.
    ferrox::Ref<GearRequirement::PveGearReqirementsViewModel> Dialog() {
        // Kept in a static because the row factories below use it and cannot capture. It is
        // assigned anew with each call.
        static ferrox::Ref<Common::NotEnoughMoney::SpendMoneyDialogCommand> s_spend;
        // An obliging player again: the purchase goes through inside the request. The resource is
        // not logged here.
        s_spend = Common::NotEnoughMoney::SpendMoneyDialogCommand::Static(
            [](std::int32_t amount, Tarnwick::Game::Model::Enums::Resource, CloseAction,
               CloseAction onPurchase,
               ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo> sink) {
                Log().push_back("spend " + std::to_string(amount) + " " + Text(sink->itemName) +
                                " " + Text(sink->itemCategory));
                onPurchase->Invoke();
            });
        spend = s_spend;
        // Each row gets the mission too, since the number still missing depends on it.
        auto gears = GearRequirement::PveGearItemViewModelFactory::Bind(
            orders, [](LocalOrders* o, GearRefRef gear, PveMissionRefRef mission) {
                return GearRequirement::PveGearItemViewModel::New(
                    LocalOrders::s_rules, ObjectRef(o), gear, mission, s_spend);
            });
        // The agent's row does not use the mission, one agent being enough.
        auto agents = GearRequirement::PveAgentItemViewModelFactory::Bind(
            orders, [](LocalOrders* o, AgentRefRef agent, PveMissionRefRef) {
                return GearRequirement::PveAgentItemViewModel::New(LocalOrders::s_rules,
                                                                   ObjectRef(o), agent, s_spend);
            });
        return GearRequirement::PveGearReqirementsViewModel::New(
            rules, orders, Mission("t_buy"),
            System::Action<>::Static([] { Log().push_back("close"); }), gears, agents, spend);
    }
    // Holds the same command for the dialog's own "buy all" button.
    ferrox::Ref<Common::NotEnoughMoney::SpendMoneyDialogCommand> spend;
};

TEST_F(GearRequirementTest, MissingAgentsThenGearPricedAndBoughtSinglyOrAllAtOnce) {
    auto vm = Dialog();
    // 3 knives at 200 and the agent at 300.
    EXPECT_EQ(vm->totalPrice()->get_value(), 900);
    // There is something to buy, so the button is offered.
    EXPECT_TRUE(vm->canByAll()->get_value());
    auto items = vm->requirements();
    ASSERT_EQ(items->get_Count(), 2);
    // The rows are cast to their concrete types; a null pointer here would mean a different order.
    auto* agent = dynamic_cast<GearRequirement::PveAgentItemViewModel*>(items->get_Item(0).Get());
    auto* gear = dynamic_cast<GearRequirement::PveGearItemViewModel*>(items->get_Item(1).Get());
    ASSERT_TRUE(agent);
    ASSERT_TRUE(gear);
    // The price of a single knife. The amount to pay appears when the row is bought.
    EXPECT_EQ(gear->price()->get_value(), 200);
    EXPECT_EQ(gear->requiredCount()->get_value(), 3);
    EXPECT_TRUE(gear->canBuy()->get_value());
    // Buys all three at once: 3 times 200 makes 600.
    gear->Buy();
    agent->Buy();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"spend 600 t_knife CONSUMABLES", "gear t_knifex3 instant",
                                        "spend 300 t_rook AGENT", "agent t_rook"}));
    Log().clear();
    // One payment of 900 for the lot, followed by one order for the gear and one for the agent.
    vm->BuyAll();
    EXPECT_EQ(Log(), (std::vector<std::string>{"spend 900 pve_required_pack REQ_PACK",
                                               "gear t_knifex3 instant", "agent t_rook"}));
    vm->Destroy();
}

// ---- the fixed-width camera

TEST_F(PveTest, TheCameraComponentWithoutACameraDoesNothing) {
    // The field of view it sets is FixedWidthFov (tested above); the test engine answers no
    // screen size, so only the camera-less start is run here.
    auto go = OndraEngine::GameObject::New(S("Cards3D").Get());
    // A bare object with the component and no camera on it.
    auto fixed = go->AddComponent<FixedWidthCamera3D>();
    // The two defaults of the component; the layout test above uses the same pair.
    EXPECT_EQ(fixed->Width, 1280.0f);
    EXPECT_EQ(fixed->Distance, 2000.0f);
    // Looks for a camera and finds none; it has to return quietly, and so does the call after it.
    fixed->Start();
    fixed->CalculateFov(640.0f);
    // Still no camera afterwards: the component does not create one for itself.
    EXPECT_FALSE(fixed->Camera);
}

// ---- the mission view

TEST(PveLayoutTest, ThePrizeListAndTheSpecialAgentsFollowTheScreensShape) {
    // Sizes and results as pairs; the factor between them is computed and not listed.
    struct Case {
        float width, height;
        std::int32_t prizesHeight;
        float agentsScale;
    };
    // 4:3 and wider clamp to 1, 16:9 and taller to 0; linear in between.
    for (const Case& c : {Case{768, 1024, 961, 0.725f}, Case{640, 960, 1105, 0.828f},
                          Case{640, 1136, 1343, 0.998f}, Case{750, 1334, 1345, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // For 640 by 960 the factor is (2275.6 - 1920) / 568.9 = 0.625. The height runs from 1345
        // down to 961, so it is 1345 - 384 * 0.625 = 1105, and the scale 1 - 0.275 * 0.625 =
        // 0.828.
        const PrizesLayout layout = PrizesLayoutFor(AspectFactor(c.width, c.height));
        EXPECT_EQ(layout.prizesWidgetHeight, c.prizesHeight);
        EXPECT_NEAR(layout.agentsScale, c.agentsScale, 2e-3f);
    }
}

// Adds real views over the real view model. No engine runs here: widgets are put together in code,
// and time passes when a test calls Frame.
class PveViewTest : public PveTest {
protected:
    using Label = UIIoC::Common::Localization::LabelLocalization;
    using GORef = ferrox::Ref<OndraEngine::GameObject>;
    // Gives the percent and intel labels short formats, so that the tests can compare whole texts.
    void SetUp() override {
        PveTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_X_PERCENTS_MISSION_COMPLETE"}, "{0}% complete"},
               {{"", "IDS_SECRET_OP_INTEL"}, "{0} of {1}"}}}});
    }
    // The view is taken off its model first, while both still exist, and the objects it is made of
    // are destroyed after that.
    void TearDown() override {
        if (view)
            view->set_viewModel(nullptr);
        for (const GORef& go : roots)
            OndraEngine::Object::DestroyImmediate(go.Get());
        roots.clear();
        view = nullptr;
        s_rows = nullptr;
        PveTest::TearDown();
    }
    // Creates an object and remembers it for the clean-up. Children go with their parent, so just
    // the roots are listed.
    GORef Root(const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        roots.push_back(go);
        return go;
    }
    // Attached without keeping the world position, so the child starts at the parent's origin.
    static GORef Child(const GORef& root, const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    }
    // The plain label goes on first: the localizing component writes to a label on the same
    // object.
    static ferrox::Ref<Label> LabelOn(const GORef& root, const char* name) {
        GORef go = Child(root, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    // A bar with a foreground of its own, because the views hide that foreground when there is no
    // progress to show.
    static ferrox::Ref<UIProgressBar> Bar(const GORef& root, const char* name) {
        GORef go = Child(root, name);
        auto bar = go->AddComponent<UIProgressBar>();
        bar->set_foregroundWidget(Child(go, "Foreground")->AddComponent<UISprite>());
        return bar;
    }
    // A missing object counts as not shown, so the helper can be used on optional groups.
    static bool Shown(const GORef& go) { return go && go->get_activeSelf(); }
    // Asks for the foreground's object; the bar itself stays active at 0.
    static bool ForegroundShown(const ferrox::Ref<UIProgressBar>& bar) {
        return bar->get_foregroundWidget()->get_gameObject()->get_activeSelf();
    }
    // Reads the text the view has set, after formatting.
    static std::string TextOf(const ferrox::Ref<Label>& label) {
        return Text(label->get_nonLocalizedText());
    }
    // The step card's frame: the card with its outcome labels and its button.
    GORef StepFrame() {
        GORef frame = Root("StepFrame");
        // The button belongs to the frame, above the card, so that a tap anywhere on it can hurry
        // the show along.
        frame->AddComponent<UIButton>();
        GORef cardGo = Child(frame, "Card");
        // The card is the component the show looks for within each copy of the frame.
        auto card = cardGo->AddComponent<StepCards::StepCardView>();
        card->OutcomeGroup = Child(cardGo, "Outcome");
        card->OutcomeXPLabel = LabelOn(card->OutcomeGroup, "XP");
        card->OutcomeEnergyLabel = LabelOn(card->OutcomeGroup, "Energy");
        card->OutcomeMoneyLabel = LabelOn(card->OutcomeGroup, "Money");
        // Next to the card and not inside it, so hiding the card does not hide the cards that
        // follow.
        card->SpawnOtherRoot = Child(frame, "Others");
        return frame;
    }
    // The smallest template that works: a card component and one label to read.
    GORef MissionCompleteTemplate() {
        GORef go = Root("MissionCompleteCard");
        auto card = go->AddComponent<StepCards::MissionCompleteCardView>();
        card->MissionName = LabelOn(go, "Name");
        return go;
    }
    // Same idea for the choice card.
    GORef ChoiceTemplate() {
        GORef go = Root("ChoiceCard");
        auto card = go->AddComponent<StepCards::ChoiceCardView>();
        card->ChoiceText = LabelOn(go, "Text");
        return go;
    }
    // A mission view laid out in code: the widgets the tests read, the outcome's cards, row
    // factories that make bare rows under a scratch root.
    ferrox::Ref<PveView> MakeView() {
        // The name of this root plays no part; the fields below are what the view works with.
        GORef root = Root("PveDialog");
        auto v = root->AddComponent<PveView>();
        v->MissionNameLabel = LabelOn(root, "MissionName");
        // Real bars and animated bars are separate widgets, since the animated ones lag behind.
        v->MissionProgress = Bar(root, "MissionProgress");
        v->MissionProgressAnimated = Bar(root, "MissionProgressAnimated");
        v->SecretProgress = Bar(root, "SecretProgress");
        v->SecretProgressAnimated = Bar(root, "SecretProgressAnimated");
        v->MissionProgressLabel = LabelOn(root, "MissionProgressLabel");
        v->IntelLeftLabel = LabelOn(root, "IntelLeft");
        v->IntelMaxLabel = LabelOn(root, "IntelMax");
        v->SecretIntelLabel = LabelOn(root, "SecretIntel");
        v->ActionRewardXP = LabelOn(root, "XP");
        v->ActionRewardMoney = LabelOn(root, "Money");
        v->ActionCostEnergy = LabelOn(root, "Energy");
        // Buttons are needed for their enabled state, which the tests read. Presses mostly go
        // through the view's own methods.
        v->DoActionButton = Child(root, "DoAction")->AddComponent<UIButton>();
        v->ExitButton = Child(root, "Exit")->AddComponent<UIButton>();
        v->ShowRequirementsButton = Child(root, "ShowRequirements")->AddComponent<UIButton>();
        v->NoGearRequiredGroup = Child(root, "NoGear");
        // The table receives the requirement rows as children, so a test can read their order from
        // it.
        v->RequirementsGrid = Child(root, "Grid")->AddComponent<UIWidgetTable>();
        // Covers the screen while cards are shown, so that nothing beneath can be pressed.
        v->InputBlocker = Child(root, "Blocker")->get_transform();
        // The place where each show puts a copy of the step frame.
        v->CardSpawnRoot = Child(root, "Cards");
        v->NormalStepGroup = Child(root, "NormalStep");
        v->ChoiceStepGroup = Child(root, "ChoiceStep");
        v->NormalMissionGroup = Child(root, "NormalMission");
        v->SpecialMissionGroup = Child(root, "SpecialMission");
        v->NormalProgressGroup = Child(root, "NormalProgress");
        v->SecretProgressGroup = Child(root, "SecretProgress");
        v->PrizesWidget = Child(root, "Prizes")->AddComponent<UISprite>();
        v->SpecialPrizesTransform = Child(root, "PrizesPlace")->get_transform();
        // Templates, not instances: the show copies them, so the widgets to check are in the
        // copies.
        v->CardPrefabStep = StepFrame();
        v->MissionCompleteCardViewPrefab = MissionCompleteTemplate();
        v->ChoiceCardViewPrefab = ChoiceTemplate();
        // A place for rows to be born in. The view moves them to its table afterwards.
        s_rows = Root("Rows");
        PveViewServices services;
        // Builds a row with the two widgets the tests look at: the plus sign and the tinted frame.
        services.agentRequirementViewFactory = AgentRequirementViewFactory::Static([] {
            auto row = Child(s_rows, "agent")->AddComponent<AgentRequirementView>();
            row->PlusIcon = Child(row->get_gameObject(), "Plus");
            row->Frame = row->get_gameObject()->AddComponent<UISprite>();
            return row;
        });
        // The gear row has the same two widgets; the classes differ, which lets a test tell the
        // rows apart.
        services.gearRequirementViewFactory = GearRequirementViewFactory::Static([] {
            auto row = Child(s_rows, "gear")->AddComponent<GearRequirementView>();
            row->PlusIcon = Child(row->get_gameObject(), "Plus");
            row->Frame = row->get_gameObject()->AddComponent<UISprite>();
            return row;
        });
        // The real factory function with a null texture factory, so the copying of the prefab is
        // covered too.
        services.missionCompleteCardViewFactory =
            StepCards::MissionCompleteCardViewFactory::Static([](ObjectRef prefab) {
                return StepCards::MakeMissionCompleteCardView(prefab, nullptr);
            });
        // The services have to be in place before a view model is bound, because binding already
        // makes the rows.
        v->Setup(services);
        // Remembered for Frame and for the clean-up.
        view = v;
        return v;
    }
    // One engine frame of real time: the view's timer drives the show's delays.
    void Frame(float seconds) {
        // Time first, then the view's update, in which the waits of the show are checked.
        clock.Advance(seconds);
        view->Update();
    }
    // Counts with a small tolerance, because adding 0.05 repeatedly is not exact: without it, 0.3
    // seconds could take a seventh step.
    void Frames(float seconds, float step = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            Frame(step);
    }
    // The card of the newest frame (frames of earlier shows may still wait for their
    // destruction at the end of the frame).
    StepCards::StepCardView* ShownCard() {
        // The newest frame is the last child, as each show adds its copy at the end.
        auto spawn = view->CardSpawnRoot->get_transform();
        auto frame = spawn->GetChild(spawn->get_childCount() - 1)->get_gameObject();
        return frame->GetComponentInChildren<StepCards::StepCardView>().Get();
    }
    // A follow-up card's template with an effect to spawn under its effect root.
    template <class V> ferrox::Ref<V> FollowUpTemplate(const char* name) {
        // A template of any card type. It is a root and therefore cleaned up, whereas the copies
        // belong to the show.
        GORef go = Root(name);
        auto card = go->AddComponent<V>();
        card->EffectRoot = Child(go, "Effects");
        // The effect lives outside the card, so the effect root starts out empty and its children
        // can be counted.
        card->EffectPrefab = Root("Effect");
        return card;
    }
    // Every tap from now on also levels up these agents, in this order.
    void LevelUpOnEachTap(std::vector<std::int32_t> passports) {
        // Stored in a static, as the listener below has the rules as its bound target and nothing
        // else.
        s_levelUps = std::move(passports);
        // Runs directly after the rules have carried out a tap and before the screen reads the
        // outcome, so the added updates look like the rules' own.
        rules->add_OnRightAfterPveTap(System::Action<>::Bind(rules, [](Rules::PlayRules* r) {
            auto updates = r->GetLastPlayedPveMission()->lastOutcome->statusUpdates;
            for (std::int32_t passport : s_levelUps) {
                // One update per passport, added after those the rules made themselves.
                auto update = ferrox::New<Refs::Pve::PveStatusUpdate>(
                    Tarnwick::Game::Model::Enums::PveStatusUpdateType::AgentLevelup);
                update->agentPassport = passport;
                updates->Add(update);
            }
        }));
    }
    // The number of effects spawned so far, one for each time the card was fed.
    static std::int32_t Effects(const GORef& effectRoot) {
        return effectRoot->get_transform()->get_childCount();
    }
    // Stays filled after a test. It has no effect then, since the listener belongs to the rules of
    // that test.
    static inline std::vector<std::int32_t> s_levelUps;
    // Replaces the engine's time for the lifetime of the fixture.
    UI::GameActions::Testing::FakeEngineTime clock;
    ferrox::Ref<PveView> view;
    // The objects to destroy at the end, templates included.
    std::vector<GORef> roots;
    // Static for the row factories, which cannot capture; released in TearDown.
    static inline GORef s_rows;
};

TEST_F(PveViewTest, TheScreenShowsTheMissionItsStepAndItsRequirementRowsInOrder) {
    // "t_req" gives no cost and no intel count, so the test also sees the defaults: a cost of 1
    // and 5 intel.
    auto vm = Open("t_req");
    auto v = MakeView();
    // Binding alone has to fill the whole screen, without a frame passing.
    v->set_viewModel(vm);
    EXPECT_EQ(TextOf(v->IntelMaxLabel), "/5");
    // Gains carry a plus and the cost a minus.
    EXPECT_EQ(TextOf(v->ActionRewardXP), "+15");
    EXPECT_EQ(TextOf(v->ActionRewardMoney), "+120");
    EXPECT_EQ(TextOf(v->ActionCostEnergy), "-1");
    // The operation's intel label is filled as well, although its group is hidden for a normal
    // mission.
    EXPECT_EQ(TextOf(v->SecretIntelLabel), "0 of 5");
    // Progress 0: the label says 0, every bar's foreground hidden.
    EXPECT_EQ(TextOf(v->MissionProgressLabel), "0% complete");
    // A bar at 0 would still draw the ends of its foreground, so the views switch it off.
    for (const auto& bar : {v->MissionProgress, v->MissionProgressAnimated, v->SecretProgress,
                            v->SecretProgressAnimated})
        EXPECT_FALSE(ForegroundShown(bar));
    // Two rows, named in the collection's order under the table; the gear is missing.
    ASSERT_EQ(v->RequirementsGrid->get_transform()->get_childCount(), 2);
    // Rows are read from the table's children and not from the view, as the table is what lays
    // them out.
    auto rowAt = [&](std::int32_t i) {
        return v->RequirementsGrid->get_transform()->GetChild(i)->get_gameObject();
    };
    // Two digits with a leading zero, so that sorting by name gives the order of the list.
    EXPECT_EQ(Text(rowAt(0)->get_name()), "00");
    EXPECT_EQ(Text(rowAt(1)->get_name()), "01");
    auto agent = rowAt(0)->GetComponent<AgentRequirementView>();
    auto gear = rowAt(1)->GetComponent<GearRequirementView>();
    ASSERT_TRUE(agent && gear);
    // Met: no plus sign, and the frame is untinted.
    EXPECT_FALSE(agent->PlusIcon->get_activeSelf());
    EXPECT_FLOAT_EQ(agent->Frame->get_color().g, 1.0f);
    // Missing: the plus sign shows and the frame has the red tint, whose green part is 0.43.
    EXPECT_TRUE(gear->PlusIcon->get_activeSelf());
    EXPECT_FLOAT_EQ(gear->Frame->get_color().g, 0.43f);
    EXPECT_FALSE(Shown(v->NoGearRequiredGroup));
    EXPECT_TRUE(v->ShowRequirementsButton->get_isEnabled());
    // A normal mission: the normal frame and bar, the bottom bar's action buttons.
    EXPECT_TRUE(Shown(v->NormalMissionGroup));
    EXPECT_FALSE(Shown(v->SpecialMissionGroup));
    EXPECT_TRUE(Shown(v->NormalProgressGroup));
    EXPECT_FALSE(Shown(v->SecretProgressGroup));
    EXPECT_TRUE(Shown(v->NormalStepGroup));
    EXPECT_FALSE(Shown(v->ChoiceStepGroup));
    // No cards are running, so the screen takes input.
    EXPECT_FALSE(v->InputBlocker->get_gameObject()->get_activeSelf());
    // Unbound before the view model is destroyed, so that the view does not listen to a dead one.
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(PveViewTest, AGearRowTurnsWhiteOnlyOnceNoneIsMissingWithoutReopening) {
    // Two knives are needed and none is there, so the gear row starts out unmet.
    auto vm = Open("t_req");
    auto v = MakeView();
    v->set_viewModel(vm);
    auto gear = v->RequirementsGrid->get_transform()
                    ->GetChild(1)
                    ->get_gameObject()
                    ->GetComponent<GearRequirementView>();
    ASSERT_TRUE(gear);
    // The helper's row lacks these two widgets, so they are added now, after the row was already
    // bound.
    gear->Icon = Child(gear->get_gameObject(), "Icon")->AddComponent<UITexture>();
    gear->Background = Child(gear->get_gameObject(), "Back")->AddComponent<UISprite>();
    // Rewired with all three widgets, so each takes the unmet tint.
    auto row = gear->get_viewModel();
    // Unbinding and binding the same row model runs the wiring again and so reaches the new
    // widgets.
    gear->set_viewModel(nullptr);
    gear->set_viewModel(row);
    auto knife = reference->Get<Refs::Gear::GearRef>(S("t_knife"));
    // Two knives are needed: one still leaves the row unmet, the second meets it.
    struct Step {
        std::int32_t delivered;
        bool met;
    };
    // One knife per round: after the first the row has to stay red, after the second it turns
    // white.
    for (const Step& step : {Step{1, false}, Step{1, true}}) {
        // Delivered through the rules, as a finished purchase would be.
        rules->HandleGearDelivery(knife, step.delivered);
        // The row listens to this signal; no dialog or screen is opened again.
        rules->ThrowEvent();
        const OndraEngine::Color want = RequirementTint(step.met);
        // The three widget types differ, hence the casts to their common base for one loop.
        for (UIWidget* widget :
             {static_cast<UIWidget*>(gear->Icon.Get()), static_cast<UIWidget*>(gear->Frame.Get()),
              static_cast<UIWidget*>(gear->Background.Get())}) {
            EXPECT_FLOAT_EQ(widget->get_color().r, want.r) << step.met;
            EXPECT_FLOAT_EQ(widget->get_color().g, want.g) << step.met;
            EXPECT_FLOAT_EQ(widget->get_color().b, want.b) << step.met;
        }
        // The plus sign is the opposite of the met state.
        EXPECT_EQ(gear->PlusIcon->get_activeSelf(), !step.met);
    }
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(PveTest, AnAgentRowWithoutAnAgentIsEmptyAndMet) {
    // A row for a requirement that names no agent.
    auto row = Requirements::AgentRequirementViewModel::New(ObjectRef(rules.Get()), nullptr,
                                                            Mission("t_req"));
    // Nothing is asked for, so nothing is missing, and a mission is not blocked by an empty entry.
    EXPECT_TRUE(row->isStatisfied()->get_value());
    // Four values that would come from the agent; they are empty texts here and not null errors.
    for (auto text : {row->icon(), row->background(), row->agentName(), row->agentRarity()})
        EXPECT_EQ(Text(text->get_value()), "");
    row->Destroy();
}

TEST_F(PveViewTest, AMissionWithoutRequirementsSaysSoAndTheProgressBarsCreepBehind) {
    // "t_m1" has no requirements, so the notice about that shows and the requirements button is
    // off.
    auto vm = Open("t_m1");
    auto v = MakeView();
    v->set_viewModel(vm);
    // The view writes the name in capitals, while the view model keeps it as it is.
    EXPECT_EQ(Text(v->MissionNameLabel->get_nonLocalizedText()), "HARBOUR");
    EXPECT_TRUE(Shown(v->NoGearRequiredGroup));
    EXPECT_FALSE(v->ShowRequirementsButton->get_isEnabled());
    // 0.999 shows 99: the floor.
    v->ShowMissionProgress(0.999f);
    EXPECT_EQ(TextOf(v->MissionProgressLabel), "99% complete");
    // Up: the real bars jump, the animated ones fill at 0.2 a second.
    v->ShowMissionProgress(0.3f);
    // Ten seconds are plenty to catch up with 0.3 at 0.2 a second, so the next check starts from a
    // settled bar.
    v->AdvanceAnimatedBars(10.0f);
    v->ShowMissionProgress(0.6f);
    // The real bar is at its new value at once.
    EXPECT_FLOAT_EQ(v->MissionProgress->get_value(), 0.6f);
    // The animated one has not moved: no time has passed since the change.
    EXPECT_NEAR(v->MissionProgressAnimated->get_value(), 0.3f, 1e-6f);
    // 0.75 seconds at 0.2 a second add 0.15, and 0.3 becomes 0.45.
    v->AdvanceAnimatedBars(0.75f);
    EXPECT_NEAR(v->MissionProgressAnimated->get_value(), 0.45f, 1e-5f);
    v->AdvanceAnimatedBars(0.75f);
    // Read from the other animated bar, which shows that both move together.
    EXPECT_NEAR(v->SecretProgressAnimated->get_value(), 0.6f, 1e-5f);
    v->AdvanceAnimatedBars(1.0f);
    EXPECT_NEAR(v->MissionProgressAnimated->get_value(), 0.6f, 1e-5f); // never past its bar
    // Down: the animated bars drop at once.
    v->ShowMissionProgress(0.3f);
    // A new run starts lower, and a bar that slowly ran backwards would look wrong; so it follows
    // at once.
    EXPECT_NEAR(v->MissionProgressAnimated->get_value(), 0.3f, 1e-6f);
    EXPECT_NEAR(v->SecretProgressAnimated->get_value(), 0.3f, 1e-6f);
    // The prize list closed: 500 high at (0, 775, 0), whatever the screen.
    v->FitToAspect(1.0f);
    // The closed list does not depend on the screen's shape, although the shape was set just
    // before.
    v->ShowSpecialPrizes(false);
    EXPECT_EQ(v->PrizesWidget->get_height(), 500);
    EXPECT_FLOAT_EQ(v->SpecialPrizesTransform->get_localPosition().y, 775.0f);
    v->ShowSpecialPrizes(true);
    // Open, at the 4:3 end of the layout: the height is the smallest of the range.
    EXPECT_EQ(v->PrizesWidget->get_height(), 961);
    // The place of the list moves up with its height, by a fixed 274 on top of it.
    EXPECT_FLOAT_EQ(v->SpecialPrizesTransform->get_localPosition().y, 961.0f + 274.0f);
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(PveViewTest, OnlyTheSpecialAgentIconsWithAnIdAreShown) {
    auto v = MakeView();
    GORef root = v->get_gameObject();
    // More icons than ids, as the prefab has a fixed number of places.
    v->SpecialAgentIcons = ferrox::ArrayRef<ferrox::Ref<UITexture>>::New(4);
    for (std::int32_t i = 0; i < 4; ++i)
        v->SpecialAgentIcons[i] = Child(root, "Icon")->AddComponent<UITexture>();
    // The second id is an empty text. It counts like a missing one.
    auto ids = ferrox::ArrayRef<ferrox::StringRef>::New(2);
    ids[0] = S("spy_icon");
    ids[1] = S("");
    // Places without an id have to be switched off, so that an icon of an earlier mission cannot
    // stay.
    v->ShowSpecialAgentIcons(ids);
    std::vector<bool> shown;
    for (std::int32_t i = 0; i < 4; ++i)
        shown.push_back(v->SpecialAgentIcons[i]->get_gameObject()->get_activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));
}

// ---- the entry choreography

TEST_F(PveViewTest, TheEntryCurvesStartAfterThePanelsShownBeforeThem) {
    // No view model is bound here. The entry is built directly from the view's fields.
    auto v = MakeView();
    GORef root = v->get_gameObject();
    // Makes a curve on an object of its own, so that a failing check can name the curve by its
    // object.
    auto curves = [&](const char* name) {
        return ferrox::Ref<UIAnimationCurvesBase>(
            Child(root, name)->AddComponent<UIAnimationCurvesPosition>());
    };
    // The typing component goes on the same object as its label.
    auto typing = [&](const char* name) {
        GORef go = Child(root, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<::Vorn::UIAnimation::UIAnimationTypingText>();
    };
    v->DescriptionLabelTypingText = typing("DescriptionTyping");
    v->ProgressTypingText = typing("ProgressTyping");
    // The curves are set one by one, as the view picks those that fit the kind of mission.
    v->AgentPositionCurve = curves("Agent");
    v->LeaveButtonPositionCurve = curves("Leave");
    v->ActionButtonPositionCurve = curves("Action");
    v->so_ProgressBarBackgroundScaleCurve = curves("SecretBack");
    v->so_ProgressBarForegroundScaleCurve = curves("SecretFore");
    v->ProgressTextAlphaCurve = curves("ProgressText");
    v->DescriptionLabelAlphaCurve = curves("DescriptionLabel");
    v->sm_BarScaleCurve = curves("SpecialBar");
    v->sm_ShowPrizesIcon02AlphaCurve = curves("PrizeIcon");
    v->sm_DescriptionAlphaCurve = curves("SpecialDescription");
    v->RequiredGroup = Child(root, "Required");
    v->RequiredGroupAlphaCurve = curves("RequiredAlpha");
    // The delays are given as pointers to the view's fields, so that the table can name a curve
    // without a copy of its reference.
    struct Case {
        const char* kind;
        bool special, secret;
        std::vector<std::pair<const ferrox::Ref<UIAnimationCurvesBase>*, float>> delays;
        float descriptionTyping;
    };
    // The curves run after one another with small gaps. The normal mission has the agent at 0.8,
    // the leave button at 0.9 and the action button at 1.0; the other kinds put their own panels
    // before that.
    const std::vector<Case> cases = {
        {"normal",
         false,
         false,
         {{&v->AgentPositionCurve, 0.8f},
          {&v->LeaveButtonPositionCurve, 0.9f},
          {&v->ActionButtonPositionCurve, 1.0f}},
         0.8f},
        {"secret operation",
         false,
         true,
         {{&v->so_ProgressBarBackgroundScaleCurve, 0.4f},
          {&v->so_ProgressBarForegroundScaleCurve, 0.5f},
          {&v->ProgressTextAlphaCurve, 0.6f},
          {&v->DescriptionLabelAlphaCurve, 0.8f},
          {&v->ActionButtonPositionCurve, 1.0f}},
         0.8f},
        {"special",
         true,
         false,
         {{&v->sm_BarScaleCurve, 0.2f},
          {&v->sm_ShowPrizesIcon02AlphaCurve, 0.85f},
          {&v->sm_DescriptionAlphaCurve, 0.8f},
          {&v->AgentPositionCurve, 0.8f},
          {&v->LeaveButtonPositionCurve, 0.9f},
          {&v->ActionButtonPositionCurve, 1.0f}},
         -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A hidden panel's curve is neither reset nor given a delay.
        v->RequiredGroup->SetActive(false);
        // An unlikely value, so that a change by the code would be noticed; the panel is hidden
        // and its curve must be left alone.
        v->RequiredGroupAlphaCurve->Delay = 9.0f;
        // Marks the delay as not set. In the special mission it must still be -1 afterwards, as
        // that one does not type this label.
        v->DescriptionLabelTypingText->delayBeforeStart = -1.0f;
        // The two flags are special and secret; with both false the mission is a normal one.
        v->IsSpecialMissionSet(c.special, c.secret);
        // Writes the delays into the curves and puts the entry together. Nothing is played yet.
        v->BuildAnimationIn();
        for (const auto& [curve, delay] : c.delays)
            EXPECT_NEAR((*curve)->Delay, delay, 1e-5f)
                << Text((*curve)->get_gameObject()->get_name());
        EXPECT_NEAR(v->DescriptionLabelTypingText->delayBeforeStart, c.descriptionTyping, 1e-5f);
        // Still the value from above.
        EXPECT_FLOAT_EQ(v->RequiredGroupAlphaCurve->Delay, 9.0f);
        EXPECT_TRUE(v->AnimationIn());
    }
    // Shown, the notice's curve starts 0.25 s after the agent.
    v->RequiredGroup->SetActive(true);
    // The same view once more, now with the notice visible, so it takes its place in the order.
    v->IsSpecialMissionSet(false, false);
    v->BuildAnimationIn();
    // The agent's 0.8 plus a quarter of a second.
    EXPECT_NEAR(v->RequiredGroupAlphaCurve->Delay, 1.05f, 1e-5f);
}

// ---- the outcome show

TEST_F(PveViewTest, AMiddleStepShowsItsCardAndRewardsThenEndsWithoutFollowUps) {
    // A first step out of three: no mission-complete card, no choice, just the card and its
    // rewards.
    auto vm = Open("t_m1");
    auto v = MakeView();
    v->set_viewModel(vm);
    // The press sends the tap and starts the show within the same call. Errors are turned into
    // text, so that a script error names itself.
    EXPECT_EQ(ErrorOf([&] { v->DoActionClick(); }), "");
    // One frame was created under the cards' root.
    ASSERT_EQ(v->CardSpawnRoot->get_transform()->get_childCount(), 1);
    auto* card = ShownCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(vm->cardsAnimationRunning()->get_value());
    EXPECT_FALSE(vm->hasOutcome()->get_value()); // accepted at once
    // From the first moment on, the screen below is blocked and cannot be left.
    EXPECT_TRUE(v->InputBlocker->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(v->ExitButton->get_isEnabled());
    EXPECT_EQ(TextOf(card->OutcomeXPLabel), "+15");
    EXPECT_EQ(TextOf(card->OutcomeEnergyLabel), "-5");
    EXPECT_EQ(TextOf(card->OutcomeMoneyLabel), "+120");
    EXPECT_FALSE(card->OutcomeGroup->get_activeSelf()); // the rewards wait 0.35 s
    // Six frames of 0.05: shortly before the rewards are due.
    Frames(0.3f);
    EXPECT_FALSE(card->OutcomeGroup->get_activeSelf());
    // At 0.4 seconds the wait of 0.35 is over.
    Frames(0.1f);
    EXPECT_TRUE(card->OutcomeGroup->get_activeSelf());
    // The labels count in (0.3 s), wait 0.35 s and fade (0.2 s); no follow-up card comes.
    Frames(0.8f);
    // 1.2 seconds in, the sum of the four parts 0.35, 0.3, 0.35 and 0.2, and the show has not been
    // ended yet.
    EXPECT_TRUE(vm->cardsAnimationRunning()->get_value());
    Frames(0.3f);
    EXPECT_FALSE(vm->cardsAnimationRunning()->get_value());
    // Blocker and exit button are given back together at the end.
    EXPECT_FALSE(v->InputBlocker->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(v->ExitButton->get_isEnabled());
    EXPECT_TRUE(Shown(v->NormalStepGroup)); // the bar stayed
    // Letting the show run to its end sends nothing by itself.
    EXPECT_EQ(Orders(), std::vector<std::string>{"tap t_m1"});
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(PveViewTest, ATapOnTheCardFastForwardsItAndAPressCutsTheCardsShortThenReplays) {
    // Five steps, so neither the first nor the replayed tap ends the mission.
    auto vm = Open("t_long");
    auto v = MakeView();
    v->set_viewModel(vm);
    v->DoActionClick();
    auto* card = ShownCard();
    // Still inside the first wait, so there is something to skip.
    Frames(0.1f);
    // The card's tap ends the wait at once and the rewards jump to their end.
    v->CardButtonClick();
    // Shown at 0.1 seconds and not at 0.35.
    EXPECT_TRUE(card->OutcomeGroup->get_activeSelf());
    // A press during the labels' fade: nothing completable runs, the stop is asked for, the
    // check after the fade ends the cards and the press is replayed as the next tap.
    Frames(0.1f);
    v->DoActionClick();
    // The press has not become an order yet; it waits for the end of the cards.
    EXPECT_EQ(Orders(), std::vector<std::string>{"tap t_long"});
    EXPECT_TRUE(vm->terminateCardsAnimation()->get_value());
    // Long enough for the fade to end and the check after it to stop the show.
    Frames(0.6f);
    // Now the waiting press was replayed as a second tap.
    EXPECT_EQ(Orders(), (std::vector<std::string>{"tap t_long", "tap t_long"}));
    // Cleared before the new show, or that one would be stopped at its first check.
    EXPECT_FALSE(vm->terminateCardsAnimation()->get_value());
    EXPECT_TRUE(vm->cardsAnimationRunning()->get_value()); // the replayed tap's show
    // The second show plays out with nobody pressing, and the number of taps stays at two.
    Frames(2.0f);
    EXPECT_FALSE(vm->cardsAnimationRunning()->get_value());
    EXPECT_EQ(Orders().size(), 2u);
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(PveViewTest, TheLastStepShowsTheMissionCompleteThenWaitsForTheChoiceAndTheLoyalty) {
    auto vm = Open("t_m1");
    auto v = MakeView();
    v->set_viewModel(vm);
    // Two ordinary steps first; two seconds are more than such a step's show takes.
    for (int step = 0; step < 2; ++step) {
        v->DoActionClick();
        Frames(2.0f);
        // A press during a show would be queued, so each show has to be over before the next
        // press.
        ASSERT_FALSE(vm->cardsAnimationRunning()->get_value());
    }
    v->DoActionClick();
    // The third step of three.
    ASSERT_TRUE(vm->stepOutcome()->get_value()->lastStep);
    // Main card (0.35 + 0.3), fade (0.35 + 0.2), then the mission-complete card for 3 s.
    Frames(1.4f);
    // The card of the third show, not of the earlier ones.
    auto* shown = ShownCard();
    ASSERT_TRUE(shown);
    // The later cards are created here, under the frame of the current show.
    auto others = shown->SpawnOtherRoot;
    // Both exist from the start of the show and are switched on when it is their turn.
    ASSERT_EQ(others->get_transform()->get_childCount(), 2); // the complete and choice cards
    auto complete = others->get_transform()->GetChild(0)->get_gameObject();
    auto choice = others->get_transform()->GetChild(1)->get_gameObject();
    EXPECT_TRUE(complete->get_activeSelf());
    // The name is read on the copy, which shows that the copy was bound to its model.
    EXPECT_EQ(Text(complete->GetComponent<StepCards::MissionCompleteCardView>()
                       ->MissionName->get_nonLocalizedText()),
              "HARBOUR");
    // The bottom bar stays as it is until the choice card comes.
    EXPECT_EQ(vm->buttonsMode()->get_value(), ButtonsMode::ActionAndLeave);
    // The mission-complete card stays for three seconds; a tenth more moves on to the choice.
    Frames(3.1f);
    // The choice card and the two choice buttons; the show waits for a choice.
    EXPECT_TRUE(choice->get_activeSelf());
    EXPECT_EQ(vm->buttonsMode()->get_value(), ButtonsMode::Choices);
    EXPECT_TRUE(Shown(v->ChoiceStepGroup));
    EXPECT_FALSE(Shown(v->NormalStepGroup));
    // The pause is what keeps the show from running on.
    EXPECT_TRUE(vm->cardsPaused()->get_value());
    // No amount of time ends the wait for the choice.
    Frames(5.0f);
    EXPECT_TRUE(vm->cardsAnimationRunning()->get_value());
    // The order goes out and the normal buttons come back, but the show is not over.
    vm->ClickChoice(0);
    EXPECT_TRUE(Shown(v->NormalStepGroup));
    // ... and again until the loyalty-gained dialog closed.
    Frames(5.0f);
    EXPECT_TRUE(vm->cardsAnimationRunning()->get_value());
    ASSERT_TRUE(s_onLoyaltyClosed);
    // Closing the dialog is the second thing the show waits for.
    s_onLoyaltyClosed->Invoke();
    // A few frames are enough: nothing is left to show.
    Frames(0.2f);
    EXPECT_FALSE(vm->cardsAnimationRunning()->get_value());
    // The replay of the run's start sends no order of its own.
    EXPECT_EQ(Orders(), (std::vector<std::string>{"tap t_m1", "tap t_m1", "tap t_m1",
                                                  "choice faction_love"}));
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(PveViewTest, WithoutAStepCardTheShowEndsAtOnceAndTheScreenStaysUsable) {
    // First no frame at all, then a frame that has no card in it. The show has to give up in both
    // cases.
    for (const bool bareFrame : {false, true}) {
        SCOPED_TRACE(bareFrame ? "a frame without a card" : "no frame");
        Log().clear();
        auto vm = Open("t_long");
        auto v = MakeView();
        // Replaced before binding, so the view never sees the normal template.
        v->CardPrefabStep = bareFrame ? Root("BareFrame") : GORef();
        v->set_viewModel(vm);
        EXPECT_EQ(ErrorOf([&] { v->DoActionClick(); }), "");
        // The show is over before the press returns, so the player is not locked out.
        EXPECT_FALSE(vm->cardsAnimationRunning()->get_value());
        // The outcome is accepted all the same; otherwise the next tap would find an old one lying
        // there.
        EXPECT_FALSE(vm->hasOutcome()->get_value());
        EXPECT_TRUE(v->ExitButton->get_isEnabled());
        // A second press has to work like the first. That is what "usable" means here.
        EXPECT_EQ(ErrorOf([&] { v->DoActionClick(); }), "");
        EXPECT_EQ(Orders(), (std::vector<std::string>{"tap t_long", "tap t_long"}));
        v->set_viewModel(nullptr);
        vm->Destroy();
    }
}

TEST_F(PveViewTest, TheChecksStopTheCardsOnlyOnceAStopWasAsked) {
    // The flag the checks look at, and which in the screen is raised by a press during the cards.
    auto flag = UIIoC::Common::ViewModels::ValueHolder<bool>::New(false);
    // The sequence contains the checks and is also the thing they stop.
    auto target = UI::GameActions::ActionSequence::New();
    // An action that logs a word, the bound string being its only state.
    auto note = [](const char* text) {
        return UI::GameActions::ActionCall::New(
            UI::GameActions::ActionCallback::Bind(ferrox::NewString(text), [](System::String* t) {
                Log().push_back(ferrox::ToUtf8(t));
            }));
    };
    // The flag is still down, so this first check lets the sequence go on.
    target->Add(ActionCheckTerminate::New(flag, target));
    target->Add(note("after pass"));
    // Raises the flag in the middle of the sequence, between the two checks.
    target->Add(UI::GameActions::ActionCall::New(UI::GameActions::ActionCallback::Bind(
        flag, [](UIIoC::Common::ViewModels::ValueHolder<bool>* f) { f->set_value(true); })));
    // The same kind of action as before, this time with the flag up.
    target->Add(ActionCheckTerminate::New(flag, target));
    target->Add(note("skipped"));
    Log().clear();
    // None of the actions takes time, so the whole sequence runs within this call.
    target->Start();
    EXPECT_EQ(Log(), std::vector<std::string>{"after pass"});
    // Stopped and not finished, which is how others can tell the two ends apart.
    EXPECT_EQ(target->actionState(), UI::GameActions::ActionState::Terminated);
}

// The step card's groups: a special assignment shows only its own group, a wound hides the
// narrative; the strip is behind any of them. The narrative label keeps its first text.
TEST_F(PveViewTest, TheStepCardsGroupsFollowSpecialThenWoundThenNarrative) {
    // A lone card without a frame; the groups are set directly and no view model is needed.
    GORef go = Root("StepCard");
    auto card = go->AddComponent<StepCards::StepCardView>();
    card->SpecialGroup = Child(go, "Special");
    card->IncapacitatedGroup = Child(go, "Incapacitated");
    card->NarrativeBackground = Child(go, "Strip");
    card->NarrativeGroup = Child(go, "Narrative");
    card->NarrativeLabel = LabelOn(go, "NarrativeText");
    // Three inputs, then the four expected groups.
    struct Case {
        bool incapacitated, narrative, special;
        bool specialShown, incapacitatedShown, stripShown, narrativeShown;
    };
    // The last two lines have the special flag together with one of the others, and each time the
    // other group has to stay hidden.
    for (const Case& c : {Case{false, false, false, false, false, false, false},
                          Case{true, false, false, false, true, true, false},
                          Case{false, true, false, false, false, true, true},
                          Case{true, false, true, true, false, true, false},
                          Case{false, true, true, true, false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.incapacitated) + std::to_string(c.narrative) +
                     std::to_string(c.special));
        // Called again on the same card, so each call must also switch off what the previous one
        // had switched on.
        card->ShowGroups(c.incapacitated, c.narrative, c.special);
        EXPECT_EQ(Shown(card->SpecialGroup), c.specialShown);
        EXPECT_EQ(Shown(card->IncapacitatedGroup), c.incapacitatedShown);
        EXPECT_EQ(Shown(card->NarrativeBackground), c.stripShown);
        EXPECT_EQ(Shown(card->NarrativeGroup), c.narrativeShown);
    }
    // The second text has to be ignored.
    card->ShowNarrative(S("the docks are quiet"));
    card->ShowNarrative(S("a later line"));
    EXPECT_EQ(TextOf(card->NarrativeLabel), "THE DOCKS ARE QUIET");
}

// The follow-up cards of one step, in their order of kinds: one card per kind, shown by its
// first sequence; every sequence spawns the card's effect and gives it its subject. A tap skips
// the closing pause of a level-up or mission card but never of a region card.
TEST_F(PveViewTest, EachKindOfFollowUpCardIsOneCardFedPerUpdateAndOnlyRegionsIgnoreATap) {
    // A second agent of the same kind, told apart by its passport and by its level of 7.
    auto second = AddAgent("t_spy");
    second->xpLevel = 7;
    // The rules' step unlocks t_next and Milan; two agents levelled up on the way.
    LevelUpOnEachTap({leader->passport, second->passport});
    // One step that finishes the mission, so the mission-complete card comes too.
    auto vm = Open("t_o3");
    auto v = MakeView();
    // Effects and one label per template; other widgets stay unset.
    auto levelUpTemplate = FollowUpTemplate<StepCards::AgentLevelUpCardView>("LevelUpCard");
    levelUpTemplate->LevelNewLabel = LabelOn(levelUpTemplate->get_gameObject(), "Level");
    auto missionTemplate = FollowUpTemplate<StepCards::MissionUnlockedCardView>("MissionCard");
    missionTemplate->RegionName = LabelOn(missionTemplate->get_gameObject(), "Region");
    auto regionTemplate = FollowUpTemplate<StepCards::RegionUnlockedCardView>("RegionCard");
    regionTemplate->RegionName = LabelOn(regionTemplate->get_gameObject(), "Region");
    // The view keeps the game objects of the templates and copies them for each show that needs
    // them.
    v->AgentLevelUpCardViewPrefab = levelUpTemplate->get_gameObject();
    v->MissionUnlockedCardViewPrefab = missionTemplate->get_gameObject();
    v->RegionUnlockedCardViewPrefab = regionTemplate->get_gameObject();
    v->ChoiceCardViewPrefab = nullptr; // the loyalty choice's wait is another test's
    v->set_viewModel(vm);
    // All the updates are known at this moment, so the cards for them are created right away.
    v->DoActionClick();
    auto others = ShownCard()->SpawnOtherRoot->get_transform();
    // The mission-complete card, then one card of each kind, all hidden until their turn.
    ASSERT_EQ(others->get_childCount(), 4);
    // The order of the children is the order of showing: level-ups, then the mission, then the
    // region.
    auto levelUp = others->GetChild(1)->GetComponent<StepCards::AgentLevelUpCardView>();
    auto mission = others->GetChild(2)->GetComponent<StepCards::MissionUnlockedCardView>();
    auto region = others->GetChild(3)->GetComponent<StepCards::RegionUnlockedCardView>();
    ASSERT_TRUE(levelUp && mission && region);
    EXPECT_FALSE(levelUp->get_gameObject()->get_activeSelf());
    // Main card and fade (1.2 s), the mission-complete card (3 s), then the first level-up.
    Frames(5.0f);
    EXPECT_TRUE(levelUp->get_gameObject()->get_activeSelf());
    // The leader's level comes first, as its passport was the first in the list.
    EXPECT_EQ(TextOf(levelUp->LevelNewLabel), "1");
    EXPECT_EQ(Effects(levelUp->EffectRoot), 1);
    // The tap ends the pause: the second sequence flips the same card to the second agent.
    v->CardButtonClick();
    EXPECT_TRUE(levelUp->get_gameObject()->get_activeSelf());
    // The same card object with the second agent's level; no second level-up card exists.
    EXPECT_EQ(TextOf(levelUp->LevelNewLabel), "7");
    EXPECT_EQ(Effects(levelUp->EffectRoot), 2);
    // One second is less than the pause, so the next card must not be there yet.
    Frames(1.0f);
    EXPECT_EQ(Effects(mission->EffectRoot), 0); // the second level-up still pauses
    // Ends the second agent's pause and so brings the mission card.
    v->CardButtonClick();
    EXPECT_TRUE(mission->get_gameObject()->get_activeSelf());
    // Looked for inside the text, because the label says more than the name of the region.
    EXPECT_NE(TextOf(mission->RegionName).find("TURIN"), std::string::npos);
    EXPECT_EQ(Effects(mission->EffectRoot), 1);
    // Ends the mission card's pause in the same way.
    v->CardButtonClick();
    EXPECT_TRUE(region->get_gameObject()->get_activeSelf());
    EXPECT_EQ(TextOf(region->RegionName), "MILAN");
    // The region's pause plays out whatever the taps.
    v->CardButtonClick();
    // Two taps and 2.5 seconds do not finish the region card.
    Frames(2.5f);
    v->CardButtonClick();
    EXPECT_TRUE(vm->cardsAnimationRunning()->get_value());
    // Cleared to see what the end of the show causes by itself.
    Log().clear();
    // Now the pause has run its full length of about three seconds.
    Frames(0.6f);
    EXPECT_FALSE(vm->cardsAnimationRunning()->get_value());
    // The map opens at the region of the unlocked mission, not at the unlocked region.
    EXPECT_EQ(Log(), std::vector<std::string>{"map t_turin"});
    v->set_viewModel(nullptr);
    vm->Destroy();
}

// A press during the pause of the first of two level-up cards on a middle step: the pause ends,
// the check after it passes (the stop is asked only after the completion), the second card
// plays in full, the check after it ends the cards, and the press is replayed once.
TEST_F(PveViewTest, APressDuringTheFirstOfTwoLevelUpsStopsTheCardsAfterTheSecond) {
    // Two agents again, on a step with no other follow-up cards.
    auto second = AddAgent("t_spy");
    second->xpLevel = 7;
    LevelUpOnEachTap({leader->passport, second->passport});
    // Just the first of five steps, so neither mission-complete nor unlock cards get in between.
    auto vm = Open("t_long");
    auto v = MakeView();
    auto levelUpTemplate = FollowUpTemplate<StepCards::AgentLevelUpCardView>("LevelUpCard");
    levelUpTemplate->LevelNewLabel = LabelOn(levelUpTemplate->get_gameObject(), "Level");
    v->AgentLevelUpCardViewPrefab = levelUpTemplate->get_gameObject();
    v->set_viewModel(vm);
    v->DoActionClick();
    auto others = ShownCard()->SpawnOtherRoot->get_transform();
    // One card for both level-ups.
    ASSERT_EQ(others->get_childCount(), 1);
    auto levelUp = others->GetChild(0)->GetComponent<StepCards::AgentLevelUpCardView>();
    // Main card and fade (1.2 s), then the first level-up.
    Frames(1.5f);
    ASSERT_TRUE(levelUp->get_gameObject()->get_activeSelf());
    EXPECT_EQ(TextOf(levelUp->LevelNewLabel), "1");
    // A press on the action button, not a tap on the card: it completes the current pause and asks
    // for the stop.
    v->DoActionClick();
    EXPECT_TRUE(vm->terminateCardsAnimation()->get_value());
    // The show has already moved on to the second agent within that press.
    EXPECT_EQ(TextOf(levelUp->LevelNewLabel), "7");
    EXPECT_EQ(Effects(levelUp->EffectRoot), 2);
    // The press itself still waits.
    EXPECT_EQ(Orders(), std::vector<std::string>{"tap t_long"});
    // Just before the second pause is over; together with the next frames it passes the three
    // seconds.
    Frames(2.9f);
    EXPECT_EQ(Orders().size(), 1u); // the second card still pauses
    Frames(0.2f);
    // The show ended at the check after the second card and the waiting press was sent.
    EXPECT_EQ(Orders(), (std::vector<std::string>{"tap t_long", "tap t_long"}));
    // The request was used up with this stop.
    EXPECT_FALSE(vm->terminateCardsAnimation()->get_value());
    // The replayed tap's show plays to its end and asks for nothing more.
    Frames(8.0f);
    EXPECT_FALSE(vm->cardsAnimationRunning()->get_value());
    EXPECT_EQ(Orders().size(), 2u);
    v->set_viewModel(nullptr);
    vm->Destroy();
}

// A special mission's prizes: both prize cards are made once a prize is won, the gear on the item
// card; the agent card, with no agent won, is never shown. Without a prize neither is made.
TEST_F(PveViewTest, AWonPrizeMakesBothPrizeCardsAndShowsTheItemsOnly) {
    // Opened as a special mission, since only these show prizes.
    auto vm = Open("t_sp", true);
    auto v = MakeView();
    // The item's template has a name label, so that the won item can be read.
    auto itemTemplate = FollowUpTemplate<StepCards::ItemGainedCardView>("ItemCard");
    itemTemplate->ItemName = Child(itemTemplate->get_gameObject(), "Name")->AddComponent<UILabel>();
    // The agent's template has nothing but its effect, as it is expected to stay hidden.
    auto agentTemplate = FollowUpTemplate<StepCards::AgentGainedCardView>("AgentCard");
    v->ItemGainedCardViewPrefab = itemTemplate->get_gameObject();
    v->AgentGainedCardViewPrefab = agentTemplate->get_gameObject();
    v->set_viewModel(vm);
    // t_sp's chance starts at 0 and gains 1 a tap: the first tap wins nothing.
    v->DoActionClick();
    // Without a prize there is no reason to create the prize cards.
    EXPECT_EQ(ShownCard()->SpawnOtherRoot->get_transform()->get_childCount(), 0);
    Frames(1.4f);
    ASSERT_FALSE(vm->cardsAnimationRunning()->get_value());
    // The chance has reached 1, so this tap wins.
    v->DoActionClick();
    auto others = ShownCard()->SpawnOtherRoot->get_transform();
    // Both cards, even though the box holds one piece of gear.
    ASSERT_EQ(others->get_childCount(), 2);
    auto item = others->GetChild(0)->GetComponent<StepCards::ItemGainedCardView>();
    auto agent = others->GetChild(1)->GetComponent<StepCards::AgentGainedCardView>();
    ASSERT_TRUE(item && agent);
    // Past the step card and its fade, so the item card is up.
    Frames(1.5f);
    EXPECT_TRUE(item->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(item->ItemName->get_text()), "KNIFE");
    EXPECT_EQ(Effects(item->EffectRoot), 1);
    // Made but never switched on, and its effect was not spawned either.
    EXPECT_FALSE(agent->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Effects(agent->EffectRoot), 0);
    // The item's pause ends the show; no time is spent on the agent card.
    Frames(3.0f);
    EXPECT_FALSE(vm->cardsAnimationRunning()->get_value());
    v->set_viewModel(nullptr);
    vm->Destroy();
}

// ---- the mission screen's registration

class PveRegistrationTest : public PveTest {
protected:
    // Resolves the screen's parts from a container as the program does, instead of building them
    // by hand.
    void SetUp() override {
        PveTest::SetUp();
        c = DI::Container::New();
        s_rules = rules;
        s_orders = orders;
        c->Register<Rules::IPlayInfo>(
            [](ferrox::Ref<DI::Container>) -> ObjectRef { return s_rules; });
        c->Register<Tarnwick::Game::Play::IPlayOrders>(
            [](ferrox::Ref<DI::Container>) -> ObjectRef { return s_orders; });
        // A new navigation for each request. Nobody keeps it, so these tests see its events in the
        // log alone.
        c->Register<UIIoC::Common::Fsm::IState>(S("UINavigation"),
                                                [](ferrox::Ref<DI::Container>) -> ObjectRef {
                                                    return ferrox::New<RecordingNavigation>();
                                                });
        // The dialogs' actions are registered first and the mission screen after them, into the
        // same container.
        ferrox::New<PveDialogsRegistration>()->Register(c.Get());
        ferrox::New<PveMissionRegistration>()->Register(c.Get());
    }
    void TearDown() override {
        s_rules = nullptr;
        s_orders = nullptr;
        c = nullptr;
        PveTest::TearDown();
    }
    // Makes a state that stands for a dialog and is recognised in the log by its name.
    static ObjectRef Recording(const char* name) {
        auto state = ferrox::New<RecordingState>();
        state->name = S(name);
        return state;
    }
    ferrox::Ref<DI::Container> c;
    // Plain object references, because the factories have to return just that.
    static inline ObjectRef s_rules, s_orders;
};

// Works on the small state machine behind the mission screen, with recording states in place of
// the dialogs.
TEST_F(PveRegistrationTest, TheDialogsOpenFromIdleAndCloseBackToItAndAreMadeOnce) {
    // Static for the factory's sake and set to 0 each time the test runs.
    static int made = 0;
    made = 0;
    // Replaces the gear dialog by a state that logs and counts how many times it is made.
    c->Register<GearRequirement::PveGearRequirementUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return GearRequirement::PveGearRequirementUIStateFactory::Static([](CloseAction) {
            ++made;
            return Recording("gear");
        });
    });
    // Found by its name, unlike the gear dialog, which comes from a factory.
    c->Register<UIIoC::Common::Fsm::IState>(
        S("HealLeaderUIState"), [](ferrox::Ref<DI::Container>) { return Recording("heal"); });
    // Builds the screen's state. The dialogs it can show are made along with it.
    ObjectRef built = c->Resolve<PveMissionUIStateFactory>()->Invoke(
        System::Action<>::Static([] { Log().push_back("close"); }));
    // The state consists of parts that are active together; the test needs the part with the
    // dialogs.
    auto* multi = dynamic_cast<UIIoC::Common::Fsm::MultiState*>(built.Get());
    ASSERT_TRUE(multi);
    // The dialog's state was made once, before anything was opened.
    EXPECT_EQ(made, 1);
    // Index 1 is the machine for the dialogs.
    auto& machine = dynamic_cast<UIIoC::Common::Fsm::IState&>(*multi->_states[1]);
    machine.Enter();
    // Removes what entering may have written, so the list below starts with the first dialog.
    Log().clear();
    // Sends the opening event with the mission in it, as the real action would.
    auto show = [&] {
        auto evt = ferrox::New<GearRequirement::EvtShowPveGearRequirement>();
        evt->pveMission = Mission("t_req");
        machine.Dispatch(evt);
    };
    // Open, close and open again: the second opening has to reuse the state.
    show();
    machine.Dispatch(ferrox::New<PveRegistration::EvtExitGearRequitement>());
    show();
    // The heal-leader dialog opens only from idle: the gear dialog is open.
    machine.Dispatch(ferrox::New<HealLeader::EvtShowHealLeader>());
    // Closes the gear dialog, and only now can the heal dialog be opened.
    machine.Dispatch(ferrox::New<PveRegistration::EvtExitGearRequitement>());
    machine.Dispatch(ferrox::New<HealLeader::EvtShowHealLeader>());
    machine.Dispatch(ferrox::New<HealLeader::EvtExitFromShowHealLeader>());
    // No loyalty-gained state in this container: its show leaves the machine idle.
    machine.Dispatch(ferrox::New<LoyaltyGained::EvtShowLoyaltyGained>());
    // Leaving in idle adds no entry, since no dialog is open.
    machine.Exit();
    // Two openings and still one state.
    EXPECT_EQ(made, 1);
    // The open dialog hears every event first (the heal-leader show, the exit) and leaves
    // on its own exit only.
    EXPECT_EQ(
        Log(),
        (std::vector<std::string>{
            "enter gear", "gear got EvtShowPveGearRequirement",
            "gear got PveRegistration/EvtExitGearRequitement", "exit gear", "enter gear",
            "gear got EvtShowPveGearRequirement", "gear got EvtShowHealLeader",
            "gear got PveRegistration/EvtExitGearRequitement", "exit gear", "enter heal",
            "heal got EvtShowHealLeader", "heal got EvtExitFromShowHealLeader", "exit heal"}));
}

// The player's screen report names each dialog of the mission screen as it opens.
TEST_F(PveRegistrationTest, TheDialogsReportThemselvesByNameAsTheyOpen) {
    namespace Report = UIIoC::Game::Common::ScreenReport;
    c->Register<GearRequirement::PveGearRequirementUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return GearRequirement::PveGearRequirementUIStateFactory::Static(
            [](CloseAction) { return Recording("gear"); });
    });
    c->Register<UIIoC::Common::Fsm::IState>(
        S("HealLeaderUIState"), [](ferrox::Ref<DI::Container>) { return Recording("heal"); });
    std::vector<std::string> entered;
    // The sink refers to a local list, so it must be taken out again before this test ends.
    Report::SetSink([&entered](Report::ScreenEvent event, std::string_view state) {
        if (event == Report::ScreenEvent::Entered)
            entered.emplace_back(state);
    });
    // Built after the sink was set, though the reports come with the entering.
    ObjectRef built = c->Resolve<PveMissionUIStateFactory>()->Invoke(
        System::Action<>::Static([] { Log().push_back("close"); }));
    auto* multi = dynamic_cast<UIIoC::Common::Fsm::MultiState*>(built.Get());
    ASSERT_TRUE(multi);
    auto& machine = dynamic_cast<UIIoC::Common::Fsm::IState&>(*multi->_states[1]);
    machine.Enter();
    auto gear = ferrox::New<GearRequirement::EvtShowPveGearRequirement>();
    gear->pveMission = Mission("t_req");
    // Opens a dialog, closes it and opens the other, so each is entered once.
    machine.Dispatch(gear);
    machine.Dispatch(ferrox::New<PveRegistration::EvtExitGearRequitement>());
    machine.Dispatch(ferrox::New<HealLeader::EvtShowHealLeader>());
    machine.Exit();
    // An empty sink turns the report off and releases the reference to the list above.
    Report::SetSink({});
    // The names of the states in the order of their opening; exits are not part of this list.
    EXPECT_EQ(entered,
              (std::vector<std::string>{"PveGearRequirementUIState", "HealLeaderUIState"}));
    // The reported dialogs still hear their events.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "gear got EvtShowPveGearRequirement"),
              Log().end());
    EXPECT_NE(std::find(Log().begin(), Log().end(), "heal got EvtShowHealLeader"), Log().end());
}

TEST_F(PveRegistrationTest, EachOpeningMakesItsOwnViewModelAndRowsAreGearFirst) {
    // Both missions have to be running, because the view model and the card below read their
    // states.
    orders->StartPveMission(Mission("t_m1"), leader);
    auto make = c->Resolve<PveRegistration::ViewModelFactory>();
    orders->StartPveMission(Mission("t_req"), leader);
    // The action given at each opening, which the screen calls when it is left.
    auto close = System::Action<>::Static([] { Log().push_back("close"); });
    ferrox::Ref<IPveViewModel> first;
    // Wrapped so that a missing registration shows up as its message and not as a stopped program.
    EXPECT_EQ(ErrorOf([&] { first = make->Invoke(Mission("t_req"), false, close); }), "");
    // The same arguments once more, to see whether anything is shared between two openings.
    ferrox::Ref<IPveViewModel> second = make->Invoke(Mission("t_req"), false, close);
    ASSERT_TRUE(first && second);
    // Two different objects: a closed screen can be destroyed without harming the next one.
    EXPECT_NE(first.Get(), second.Get());
    // The rows come through the registered row factory bound to the mission.
    ASSERT_EQ(first->requirements()->get_Count(), 2);
    // The agent's row stands at index 0 and the gear's at index 1, each with the concrete type
    // that fits its requirement.
    EXPECT_TRUE(dynamic_cast<Requirements::AgentRequirementViewModel*>(
        first->requirements()->get_Item(0).Get()));
    EXPECT_TRUE(dynamic_cast<Requirements::GearRequirementViewModel*>(
        first->requirements()->get_Item(1).Get()));
    // Leaving goes through the action handed over at the opening.
    first->Exit();
    EXPECT_EQ(Log().back(), "close");
    // Anything but an agent or a gear is refused.
    auto rows = c->Resolve<PveRegistration::RequirementViewModelFactory>();
    // A mission given as its own requirement stands for an unsupported type. The refusal names
    // itself and is not silent.
    EXPECT_EQ(ErrorOf([&] { rows->Invoke(Mission("t_req"), Mission("t_req")); }),
              "NotImplementedException: The method or operation is not implemented.");
    // The mission-complete card's model reads the mission it is made for.
    auto card = c->Resolve<StepCards::MissionCompleteCardViewModelFactory>()->Invoke(
        rules->GetPveInfo(rules->GetPveMissionState(Mission("t_m1").Get())));
    EXPECT_TRUE(card);
    first->Destroy();
    second->Destroy();
    // Guarded, since the check above goes on after a failure.
    if (card)
        card->Destroy();
}

// ---- the objectives screen's views and state

class ObjectivesViewTest : public ObjectivesTest {
protected:
    using Label = UIIoC::Common::Localization::LabelLocalization;
    using GORef = ferrox::Ref<OndraEngine::GameObject>;
    // Formats for the three texts of a row; "Claim" and "Claimed" differ so that the two states
    // can be told apart.
    void SetUp() override {
        ObjectivesTest::SetUp();
        Localization::Testing::InstallCatalogues({{"en",
                                                   {{{"", "IDS_PROGRESS_COMPLETE"}, "{0}% done"},
                                                    {{"", "IDS_CLAIM"}, "Claim"},
                                                    {{"", "IDS_CLAIMED"}, "Claimed"}}}});
    }
    // Objects first, then the rules and the runtime of the base fixtures.
    void TearDown() override {
        for (const GORef& go : roots)
            OndraEngine::Object::DestroyImmediate(go.Get());
        roots.clear();
        ObjectivesTest::TearDown();
    }
    GORef Root(const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        roots.push_back(go);
        return go;
    }
    static GORef Child(const GORef& root, const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    }
    static ferrox::Ref<Label> LabelOn(const GORef& root, const char* name) {
        GORef go = Child(root, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    // A row with its widgets as children of the given object. Building it by hand keeps the names
    // short and the tests free of prefabs.
    static ferrox::Ref<Objectives::ObjectivesItemView> Row(const GORef& root) {
        auto row = root->AddComponent<Objectives::ObjectivesItemView>();
        row->ObjectiveName = Child(root, "Name")->AddComponent<UILabel>();
        // Both fields refer to the same label, so a text set through either of them can be read in
        // one place.
        row->ObjectiveNameLabel = row->ObjectiveName;
        row->GoldRewardLabel = LabelOn(root, "Gold");
        row->ProgressLabel = Child(root, "Progress")->AddComponent<UILabel>();
        GORef slider = Child(root, "Slider");
        row->ProgressSlider = slider->AddComponent<UISlider>();
        // The foreground is needed because the row hides it at 0 percent.
        row->ProgressSlider->set_foregroundWidget(Child(slider, "Fore")->AddComponent<UISprite>());
        row->ClaimedGroup = Child(root, "Claimed");
        row->NormalGroup = Child(root, "Normal");
        row->BackSprite1 = Child(root, "Back1")->AddComponent<UISprite>();
        row->ClaimButton = Child(root, "Claim")->AddComponent<UIButton>();
        row->ClaimButtonLabel = LabelOn(root, "ClaimLabel");
        row->ArrowDummy = Child(root, "Arrow");
        // The row's own entry curve; the screen gives it a delay.
        row->AlphaCurve = Child(root, "Alpha")->AddComponent<UIAnimationCurvesPosition>();
        return row;
    }
    std::vector<GORef> roots;
};

TEST_F(ObjectivesViewTest, ARowLooksClaimedReadyOrUnfinished) {
    auto vm = Screen();
    // A single row bound to three objectives one after the other, as a reused row would be.
    auto row = Row(Root("row"));
    // What a row shows in one of its three states: button, claimed mark, text and the strength of
    // the background.
    struct Case {
        std::int32_t index;
        const char* id;
        bool buttonShown, buttonEnabled, claimedShown;
        const char* buttonText;
        float backAlpha;
    };
    // 0d and a are ready, b unfinished (after the sample's unfinished tutorial goals), c claimed.
    for (const Case& c : {Case{0, "t_ob_0d", true, true, false, "Claim", 51.0f / 255.0f},
                          Case{5, "t_ob_b", false, false, false, "", 51.0f / 255.0f},
                          Case{6, "t_ob_c", true, false, true, "Claimed", 82.0f / 255.0f}}) {
        SCOPED_TRACE(c.id);
        // Emptied before each binding. An unfinished row does not write a button text, and this
        // makes that visible.
        row->ClaimButtonLabel->set_nonLocalizedText(S(""));
        // Binding the next item replaces the previous one without unbinding in between.
        row->set_viewModel(vm->items()->get_Item(c.index));
        EXPECT_EQ(row->ClaimButton->get_gameObject()->get_activeSelf(), c.buttonShown);
        // A claimed row keeps the button visible but disabled, while an unfinished one hides it.
        EXPECT_EQ(row->ClaimButton->get_isEnabled(), c.buttonEnabled);
        EXPECT_EQ(row->ClaimedGroup->get_activeSelf(), c.claimedShown);
        // The two groups exclude each other.
        EXPECT_EQ(row->NormalGroup->get_activeSelf(), !c.claimedShown);
        EXPECT_EQ(Text(row->ClaimButtonLabel->get_nonLocalizedText()), c.buttonText);
        // A claimed row has a stronger background: 82 instead of 51 out of 255.
        EXPECT_NEAR(row->BackSprite1->get_color().a, c.backAlpha, 1e-6f);
        // The anchor is prefixed with each id the row is given.
        EXPECT_EQ(Text(row->ArrowDummy->get_name()).rfind(c.id, 0), 0u);
    }
    // Each binding adds its id in front and removes none, so the last id stands first: "t_ob_c",
    // "t_ob_b", "t_ob_0d" and then the original name.
    EXPECT_EQ(Text(row->ArrowDummy->get_name()), "t_ob_ct_ob_bt_ob_0dArrow");
    row->ShowProgress(0.0f);
    // At 0 the foreground is hidden and the label still says so.
    EXPECT_FALSE(row->ProgressSlider->get_foregroundWidget()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(row->ProgressLabel->get_text()), "0% done");
    row->ShowProgress(0.5f);
    EXPECT_TRUE(row->ProgressSlider->get_foregroundWidget()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(row->ProgressLabel->get_text()), "50% done");
    row->set_viewModel(nullptr);
    vm->Destroy();
}

// The percentage reaches the catalogue's format as a number: its own digits and rounding apply.
TEST_F(ObjectivesViewTest, TheProgressLabelFormatsThePercentageAsANumber) {
    // The same value with different formats, to see who does the rounding.
    struct Case {
        const char* format;
        float progress;
        const char* shown;
    };
    // A third in single precision times 100 is written as 33.33334, with seven digits. "0.0" cuts
    // it to one decimal, and "F0" turns 66.6 into 67.
    const Case cases[] = {{"{0}% done", 1.0f / 3.0f, "33.33334% done"},
                          {"{0:0.0}% done", 1.0f / 3.0f, "33.3% done"},
                          {"{0:F0}%", 0.666f, "67%"},
                          {"{0}% done", 1.0f, "100% done"}};
    auto row = Row(Root("row"));
    // The catalogue changes per case, the row stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Localization::Testing::InstallCatalogues(
            {{"en", {{{"", "IDS_PROGRESS_COMPLETE"}, c.format}}}});
        // Called directly, as the objectives do not reach such values by themselves.
        row->ShowProgress(c.progress);
        EXPECT_EQ(Text(row->ProgressLabel->get_text()), c.shown);
    }
}

TEST_F(ObjectivesViewTest, OnlyTheFirstFourRowsSlideInEachLater) {
    // The screen makes its rows through a factory, and CreateRow is the place where the delays are
    // given.
    auto screen = Root("ObjectivesView")->AddComponent<Objectives::ObjectivesView>();
    static GORef s_parent;
    // The rows need a parent, so that they are destroyed with it at the end.
    s_parent = Root("rows");
    screen->Setup(nullptr, nullptr, Objectives::ObjectivesItemViewFactory::Static([] {
                      return Row(Child(s_parent, "row"));
                  }));
    std::vector<float> delays;
    // Two more than the number of rows that slide in.
    for (int i = 0; i < 6; ++i) {
        auto row = screen->CreateRow();
        delays.push_back(row->AlphaCurve->Delay);
    }
    EXPECT_EQ(screen->RowsMade(), 6);
    ASSERT_EQ(delays.size(), 6u);
    // 0.5, 0.6, 0.7 and 0.8 seconds: a tenth later per row.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(delays[static_cast<std::size_t>(i)], 0.5f + 0.1f * static_cast<float>(i),
                    1e-5f);
    // Rows 5 and 6 keep the curve's own delay: they appear at once.
    EXPECT_FLOAT_EQ(delays[4], 0.0f);
    // Untouched. Rows this far down are not staggered.
    EXPECT_FLOAT_EQ(delays[5], 0.0f);
    // The static must not keep the object beyond the test.
    s_parent = nullptr;
}

TEST_F(ObjectivesViewTest, ThePopupShowsTheRewardAndClosesOnceAfterItsTime) {
    // A popup with the few widgets it needs; the rest stays unset.
    GORef go = Root("ObjectiveCompleteView");
    auto popup = go->AddComponent<Objectives::ObjectiveCompleteView>();
    popup->LoyaltyPointsValue = LabelOn(go, "Reward");
    popup->FactionName = LabelOn(go, "Name");
    popup->BackgroundButton = Child(go, "Background")->AddComponent<UIButton>();
    // A ribbon curve that no engine frame plays: the animation stays open, the countdown acts.
    popup->RibbonScaleCurve = Child(go, "Ribbon")->AddComponent<UIAnimationCurvesPosition>();
    auto vm = Objectives::ObjectiveCompleteViewModel::New(
        S("Agency"), 200, System::Action<>::Static([] { Log().push_back("closed"); }), rules);
    // Creating the view model is not what is tested, so anything it logged is removed.
    Log().clear();
    // Binding starts the entry and the countdown.
    popup->set_viewModel(vm);
    EXPECT_EQ(Text(popup->LoyaltyPointsValue->get_nonLocalizedText()), "+200");
    EXPECT_EQ(Text(popup->FactionName->get_nonLocalizedText()), "AGENCY");
    // Four seconds are not enough.
    popup->Tick(4.0f);
    EXPECT_TRUE(Log().empty());
    // 4.6 seconds in all, and the popup closes by itself.
    popup->Tick(0.6f);
    EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
    // A tap after the countdown closes nothing more.
    EventDelegate::Execute(popup->BackgroundButton->OnClickList().Get());
    // More time after the closing has no effect either.
    popup->Tick(1.0f);
    EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
    popup->set_viewModel(nullptr);
}

TEST_F(ObjectivesViewTest, TheScreensMachineShowsThePopupFromIdleAndReturns) {
    // The container has the objectives' registrations and a recording navigation.
    auto c = DI::Container::New();
    c->Register<UIIoC::Common::Fsm::IState>(
        S("UINavigation"),
        [](ferrox::Ref<DI::Container>) -> ObjectRef { return ferrox::New<RecordingNavigation>(); });
    ferrox::New<Objectives::ObjectivesDialogRegistration>()->Register(c.Get());
    ferrox::New<Objectives::BankRegistration>()->Register(c.Get());
    // Collects the closing action that each popup state is given. A second entry would mean that
    // the state was made twice.
    static std::vector<CloseAction> s_closes;
    s_closes.clear();
    // Instead of the real popup, a recording state under the name "popup".
    c->Register<Objectives::ObjectiveCompleteUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return Objectives::ObjectiveCompleteUIStateFactory::Static([](CloseAction close) {
            s_closes.push_back(close);
            auto state = ferrox::New<RecordingState>();
            state->name = S("popup");
            return ObjectRef(state);
        });
    });
    // The screen's state, resolved by name.
    ObjectRef built = c->Resolve<UIIoC::Common::Fsm::IState>(S("ObjectivesUIState"));
    auto* multi = dynamic_cast<UIIoC::Common::Fsm::MultiState*>(built.Get());
    ASSERT_TRUE(multi);
    // Made together with the screen's state, before any popup is opened.
    ASSERT_EQ(s_closes.size(), 1u);
    // The second part is the machine that switches between idle and the popup.
    auto& machine = dynamic_cast<UIIoC::Common::Fsm::IState&>(*multi->_states[1]);
    machine.Enter();
    Log().clear();
    machine.Dispatch(ferrox::New<Objectives::EvtExitFromObjectiveComplete>()); // idle ignores it
    machine.Dispatch(ferrox::New<Objectives::EvtShowObjectiveComplete>());
    // Closing does not leave the state directly. It sends an event to the navigation, and the
    // state is left when that event comes back to the machine, which the next line plays.
    s_closes[0]->Invoke(); // the popup's close asks the navigation
    machine.Dispatch(ferrox::New<Objectives::EvtExitFromObjectiveComplete>());
    machine.Exit();
    // The exit sent at the beginning has left no trace, as there was no popup to close.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"enter popup", "popup got EvtShowObjectiveComplete",
                                        "event EvtExitFromObjectiveComplete",
                                        "popup got EvtExitFromObjectiveComplete", "exit popup"}));
    s_closes.clear();
}

// ---- the secret operation's views

class OperationViewTest : public OperationTest {
protected:
    using Label = UIIoC::Common::Localization::LabelLocalization;
    using GORef = ferrox::Ref<OndraEngine::GameObject>;
    // Short formats whose results can be read at a glance. The locked text stands in the place of
    // the percentage.
    void SetUp() override {
        OperationTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_SECRET_OP_INTEL"}, "{0}/{1}"},
               {{"", "IDS_SECRET_OP_COMPLETE"}, "{0}%"},
               {{"", "IDS_SECRET_OP_REGION"}, "Region {0}"},
               {{"", "IDS_SECRET_OP_ITEM_COMPLETE"}, "{0}% done"},
               {{"", "IDS_SECRET_OP_ITEM_NA"}, "Locked"},
               {{"", "IDS_SECRET_OP_ITEM_INTEL_RECEIVED"}, "{0} of {1}"}}}});
    }
    // The operation's objects are destroyed before the base fixtures end the runtime.
    void TearDown() override {
        for (const GORef& go : roots)
            OndraEngine::Object::DestroyImmediate(go.Get());
        roots.clear();
        OperationTest::TearDown();
    }
    GORef Root(const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        roots.push_back(go);
        return go;
    }
    static GORef Child(const GORef& root, const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    }
    static ferrox::Ref<Label> LabelOn(const GORef& root, const char* name) {
        GORef go = Child(root, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    static ferrox::Ref<UIProgressBar> Bar(const GORef& root, const char* name) {
        GORef go = Child(root, name);
        auto bar = go->AddComponent<UIProgressBar>();
        bar->set_foregroundWidget(Child(go, "Fore")->AddComponent<UISprite>());
        return bar;
    }
    // One mission row with the widgets that change with steps, intel and lock.
    static ferrox::Ref<SecretOperation::PveMissionItemView> Item(const GORef& go) {
        auto item = go->AddComponent<SecretOperation::PveMissionItemView>();
        item->missionName = LabelOn(go, "Name");
        item->frame = Child(go, "Frame")->AddComponent<UISprite>();
        item->goldMark = Child(go, "Gold");
        item->intelLabel = LabelOn(go, "Intel");
        item->missionProgress = Bar(go, "Progress");
        item->missionProgressLabel = LabelOn(go, "ProgressLabel");
        item->ItemButton = Child(go, "Button")->AddComponent<UIButton>();
        return item;
    }
    std::vector<GORef> roots;
};

TEST_F(OperationViewTest, AMissionItemShowsItsStepsIntelAndLock) {
    auto item = Item(Root("item"));
    // Inputs on the first line, then the look. The last value is the green part of the frame's
    // colour, which differs between normal, golden and locked.
    struct Case {
        const char* what;
        std::int32_t curStep, maxStep, curIntel, maxIntel;
        bool available;
        bool enabled, fill, gold;
        const char* progress;
        float frameGreen;
    };
    for (const Case& c :
         {Case{"half way", 1, 2, 2, 5, true, true, true, false, "50% done", 168.0f / 255.0f},
          Case{"all intel", 0, 3, 5, 5, true, true, false, true, "0% done", 196.0f / 255.0f},
          Case{"a third", 1, 3, 2, 5, true, true, true, false, "33.33334% done", 168.0f / 255.0f},
          Case{"locked", 1, 2, 0, 5, false, false, false, false, "Locked", 1.0f},
          Case{"no steps", 0, 0, 0, 0, true, true, false, true, "0% done", 196.0f / 255.0f}}) {
        // Steps decide about the bar, the percentage and the button.
        SCOPED_TRACE(c.what);
        // The steps and the intel are set apart from each other, and both get the lock, because
        // each of them changes its look with it.
        item->ShowSteps(c.curStep, c.maxStep, c.available);
        item->ShowIntel(c.curIntel, c.maxIntel, c.available);
        EXPECT_EQ(item->ItemButton->get_isEnabled(), c.enabled);
        // No fill at 0 percent and none while locked, although "locked" has a step of 1 out of 2.
        EXPECT_EQ(item->missionProgress->get_foregroundWidget()->get_gameObject()->get_activeSelf(),
                  c.fill);
        // Golden once all intel is found. 0 of 0 counts as that, but a locked mission is not
        // golden.
        EXPECT_EQ(item->goldMark->get_activeSelf(), c.gold);
        EXPECT_EQ(Text(item->missionProgressLabel->get_nonLocalizedText()), c.progress);
        EXPECT_NEAR(item->frame->get_color().g, c.frameGreen, 1e-5f);
        // The intel text is written in any case, locked or not.
        EXPECT_EQ(Text(item->intelLabel->get_nonLocalizedText()),
                  std::to_string(c.curIntel) + " of " + std::to_string(c.maxIntel));
    }
}

TEST_F(OperationViewTest, TheScreenListsItsMissionsInOrderWithTheOperationsIntel) {
    // One mission and five intel, none of them found.
    auto vm = Screen("t_op");
    GORef root = Root("PveSecretOperationDialog");
    auto view = root->AddComponent<SecretOperation::PveSecretOperationView>();
    view->MissionName = LabelOn(root, "Name");
    view->IntelLabel = LabelOn(root, "Intel");
    view->IntelProgressLabel = LabelOn(root, "IntelProgress");
    view->IntelProgress = Bar(root, "IntelBar");
    // The grid takes the rows as children, in the order of the list.
    view->ItemsRoot = Child(root, "Items")->AddComponent<UIWidgetGrid>();
    view->ExitButton = Child(root, "Exit")->AddComponent<UIButton>();
    static GORef s_scratch;
    s_scratch = Root("scratch");
    // Just the row factory is given; it builds its rows under a scratch object, from where the
    // view fetches them.
    view->Setup(SecretOperation::PveMissionItemViewFactory::Static(
        [] { return Item(Child(s_scratch, "item")); }));
    // Fills the labels and creates the rows.
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->IntelLabel->get_nonLocalizedText()), "0/5");
    EXPECT_EQ(Text(view->IntelProgressLabel->get_nonLocalizedText()), "0%");
    EXPECT_FALSE(view->IntelProgress->get_foregroundWidget()->get_gameObject()->get_activeSelf());
    ASSERT_EQ(view->ItemsRoot->get_transform()->get_childCount(), 1);
    auto first = view->ItemsRoot->get_transform()->GetChild(0)->get_gameObject();
    // Named by position, like the rows of the mission screen.
    EXPECT_EQ(Text(first->get_name()), "00");
    // Presses the real button, so the connection between button and view model is covered.
    EventDelegate::Execute(view->ExitButton->OnClickList().Get());
    EXPECT_EQ(Log().back(), "close");
    // With 7 of 15: the label and the bar in single precision.
    view->ShowIntel(7, 15);
    EXPECT_EQ(Text(view->IntelLabel->get_nonLocalizedText()), "7/15");
    // 7 / 15 x 100 in single precision, written with a single's seven significant digits.
    EXPECT_EQ(Text(view->IntelProgressLabel->get_nonLocalizedText()), "46.66667%");
    // The bar takes the fraction itself, not the rounded percentage of the label.
    EXPECT_NEAR(view->IntelProgress->get_value(), 7.0f / 15.0f, 1e-6f);
    view->set_viewModel(nullptr);
    s_scratch = nullptr;
    vm->Destroy();
}

// ---- the heal-leader and loyalty-gained dialogs' views

TEST_F(PveViewTest, TheHealDialogShowsTheTimeAndPriceAndDisablesTheHealOnceRecovered) {
    // A wounded agent is the reason for this dialog, so it has to exist before the view model.
    rules->IncapacitateAgent(leader);
    // Logs the request and does not buy, so that the dialog stays open for the rest of the test.
    auto spend = Common::NotEnoughMoney::SpendMoneyDialogCommand::Static(
        [](std::int32_t, Tarnwick::Game::Model::Enums::Resource, CloseAction, CloseAction,
           ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo>) {
            Log().push_back("spend");
        });
    auto vm = HealLeader::HealLeaderViewModel::New(
        rules, orders, leader, System::Action<>::Static([] { Log().push_back("close"); }), spend);
    // The dialog's five widgets, put together by hand.
    GORef go = Root("HealLeaderDialog");
    auto view = go->AddComponent<HealLeader::HealLeaderView>();
    view->healButton = Child(go, "Heal")->AddComponent<UIButton>();
    view->closeButton = Child(go, "Close")->AddComponent<UIButton>();
    view->remainingSecLabel = LabelOn(go, "Remaining");
    view->priceLabel = Child(go, "Price")->AddComponent<UILabel>();
    view->set_viewModel(vm);
    EXPECT_TRUE(view->healButton->get_isEnabled());
    // The price label is a plain one, hence the different way of reading it.
    EXPECT_EQ(Text(view->priceLabel->get_text()), std::to_string(vm->healingPrice()->get_value()));
    EXPECT_EQ(TextOf(view->remainingSecLabel),
              Text(vm->incapacitationRemainingTime()->get_value()));
    // Both buttons are pressed for real. Their entries must come in this order and once each.
    EventDelegate::Execute(view->healButton->OnClickList().Get());
    EventDelegate::Execute(view->closeButton->OnClickList().Get());
    EXPECT_EQ(Log(), (std::vector<std::string>{"spend", "close"}));
    // Recovered: no time, price 0, the heal disabled.
    rules->GetPlayState()->durables->Clear();
    // The signal after which the open dialog has to show the recovery.
    rules->ThrowEvent();
    EXPECT_FALSE(view->healButton->get_isEnabled());
    EXPECT_EQ(Text(view->priceLabel->get_text()), "0");
    // The time is null in the view model now; the label shows an empty text for it.
    EXPECT_EQ(TextOf(view->remainingSecLabel), "");
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(PveViewTest, TheLoyaltyDialogClosesOnceAndIgnoresTapsWhileItsColourPlays) {
    // Formats for the two lines of the dialog, with a place for the number and one for the name.
    Localization::Testing::InstallCatalogues({{"en",
                                               {{{"", "IDS_PLUS_X_LOYALTY_POINTS"}, "+{0} loyalty"},
                                                {{"", "IDS_X_GAINED"}, "{0} gained"}}}});
    auto vm = LoyaltyGained::LoyaltyGainedViewModel::New(
        rules, 10, S("faction_love"), System::Action<>::Static([] { Log().push_back("closed"); }));
    GORef go = Root("LoyaltyGainedView");
    auto view = go->AddComponent<LoyaltyGained::LoyaltyGainedView>();
    view->LoyaltyPointsValue = LabelOn(go, "Points");
    view->FactionName = LabelOn(go, "Name");
    view->BackgroundButton = Child(go, "Background")->AddComponent<UIButton>();
    // A colour that no engine frame plays, and a ribbon that keeps the entry open.
    view->CurvesColor = Child(go, "Colour")->AddComponent<UIAnimationCurvesColor>();
    // The colour counts as playing from here on, and it stays that way, because no frame moves it.
    view->CurvesColor->Play();
    view->RibbonScaleCurve = Child(go, "Ribbon")->AddComponent<UIAnimationCurvesPosition>();
    Log().clear();
    view->set_viewModel(vm);
    // The amount goes through the catalogue's format.
    EXPECT_EQ(TextOf(view->LoyaltyPointsValue), "+10 loyalty");
    // The expected text is put together from the sample's faction name in capitals, so it holds
    // for any name.
    EXPECT_EQ(
        TextOf(view->FactionName),
        Text(Localization::Strings::GetStringFormat(
            "IDS_X_GAINED",
            {ferrox::ToUtf8(
                System::Strings::ToUpperInvariant(vm->factionName()->get_value().Get()).Get())})));
    // A tap at this moment would cut the animation off, so it has to be ignored.
    EventDelegate::Execute(view->BackgroundButton->OnClickList().Get());
    EXPECT_TRUE(Log().empty()); // the colour still plays
    // Close to the end of the countdown, but not there yet.
    view->Tick(4.9f);
    EXPECT_TRUE(Log().empty());
    // 5.1 seconds in all; the countdown closes the dialog although the colour still plays.
    view->Tick(0.2f);
    // Further time must not close it a second time.
    view->Tick(1.0f);
    EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// ---- the gear requirement dialog's views

TEST_F(GearRequirementTest, TheDialogListsTheMissingAgentThenTheGearWithTheirPrices) {
    // The count of the gear row is a formatted text.
    Localization::Testing::InstallCatalogues({{"en", {{{"", "IDS_NEED"}, "Need {0}"}}}});
    auto vm = Dialog();
    // This fixture keeps no list of objects, so the test destroys its two roots itself at the end.
    auto root = OndraEngine::GameObject::New(S("PveRequirementsDialog").Get());
    auto child = [](const ferrox::Ref<OndraEngine::GameObject>& parent, const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    };
    auto label = [&](const ferrox::Ref<OndraEngine::GameObject>& parent, const char* name) {
        auto go = child(parent, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    };
    // The dialog's view with its table, the total and the group of the "buy all" button.
    auto view = root->AddComponent<GearRequirement::PveRequirementsView>();
    view->itemsRoot = child(root, "Items")->AddComponent<UIWidgetTable>();
    view->totalPrice = label(root, "Total");
    view->buyAllRoot = child(root, "BuyAll");
    // Static for the two row factories below.
    static ferrox::Ref<OndraEngine::GameObject> s_scratch;
    s_scratch = OndraEngine::GameObject::New(S("scratch").Get());
    // The two factories differ in the type of row they build, which is how the test recognises the
    // order afterwards. The two null services are not needed.
    view->Setup(GearRequirement::GearItemViewFactory::Static([] {
                    auto go = OndraEngine::GameObject::New(S("gear").Get());
                    go->get_transform()->SetParent(s_scratch->get_transform().Get(), false);
                    auto row = go->AddComponent<GearRequirement::PveGearItemView>();
                    auto price = OndraEngine::GameObject::New(S("Price").Get());
                    price->get_transform()->SetParent(go->get_transform().Get(), false);
                    price->AddComponent<UILabel>();
                    row->Price =
                        price->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
                    // The count is put on the row's own object, the price on a child, so the two
                    // labels do not collide.
                    row->RequiredCount = go->AddComponent<UILabel>();
                    return row;
                }),
                GearRequirement::AgentItemViewFactory::Static([] {
                    auto go = OndraEngine::GameObject::New(S("agent").Get());
                    go->get_transform()->SetParent(s_scratch->get_transform().Get(), false);
                    return go->AddComponent<GearRequirement::PveAgentItemView>();
                }),
                nullptr, nullptr);
    view->set_viewModel(vm);
    // 600 for the knives and 300 for the agent.
    EXPECT_EQ(Text(view->totalPrice->get_nonLocalizedText()), "900");
    EXPECT_TRUE(view->buyAllRoot->get_activeSelf());
    auto table = view->itemsRoot->get_transform();
    ASSERT_EQ(table->get_childCount(), 2);
    // Position 0 is the missing agent, the gear comes after it.
    EXPECT_EQ(Text(table->GetChild(0)->get_gameObject()->get_name()), "00");
    EXPECT_TRUE(
        table->GetChild(0)->get_gameObject()->GetComponent<GearRequirement::PveAgentItemView>());
    auto gearRow =
        table->GetChild(1)->get_gameObject()->GetComponent<GearRequirement::PveGearItemView>();
    ASSERT_TRUE(gearRow);
    EXPECT_EQ(Text(gearRow->get_gameObject()->get_name()), "01");
    // Three knives at 200: the row's price is for all it still needs.
    EXPECT_EQ(Text(gearRow->Price->get_nonLocalizedText()), "600");
    // The number still to buy, which is all three.
    EXPECT_EQ(Text(gearRow->RequiredCount->get_text()), "Need 3");
    view->set_viewModel(nullptr);
    // The rows sit under the first root by now and go with it.
    OndraEngine::Object::DestroyImmediate(root.Get());
    OndraEngine::Object::DestroyImmediate(s_scratch.Get());
    s_scratch = nullptr;
    vm->Destroy();
}

TEST_F(PveViewTest, TheNarrativeAgentPanelFitsTheScreenAndShowsTheAgent) {
    // "t_m1" is the mission with a featured agent.
    auto vm = Open("t_m1");
    auto agent = vm->narrativeAgentViewModel()->get_value();
    ASSERT_TRUE(agent);
    GORef go = Root("NarrativeAgent");
    auto panel = go->AddComponent<NarrativeAgentView>();
    panel->CenterTexture = Child(go, "Center")->AddComponent<UITexture>();
    panel->IconRoot = Child(go, "IconRoot");
    panel->RequiredRoot = Child(go, "RequiredRoot");
    panel->RequiredGroup = Child(go, "Required");
    panel->AgentName = Child(go, "Name")->AddComponent<UILabel>();
    // Set by the factor directly, without a screen of that shape. At 1 the panel is at its
    // smallest.
    panel->Fit(1.0f); // 4:3
    EXPECT_NEAR(panel->CenterTexture->get_transform()->get_localScale().x, 0.55f, 1e-6f);
    EXPECT_NEAR(panel->IconRoot->get_transform()->get_localScale().x, 0.6f, 1e-6f);
    EXPECT_NEAR(panel->RequiredRoot->get_transform()->get_localPosition().y, 515.0f, 1e-4f);
    // At the other end the picture has its full size and the requirement sits higher, at 692
    // instead of 515.
    panel->Fit(0.0f); // 16:9
    EXPECT_NEAR(panel->CenterTexture->get_transform()->get_localScale().x, 1.0f, 1e-6f);
    EXPECT_NEAR(panel->RequiredRoot->get_transform()->get_localPosition().y, 692.0f, 1e-4f);
    // Bound after the fitting: the two do not depend on each other.
    panel->set_viewModel(agent);
    // In capitals, as on the cards.
    EXPECT_EQ(Text(panel->AgentName->get_text()), "SPY");
    EXPECT_FALSE(panel->RequiredGroup->get_activeSelf()); // always satisfied
    panel->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(PveViewTest, TheGainedCardsShowTheirSubjectAndHideStatsOfNonGear) {
    // The two stat names that the item card writes, so the whole label can be checked.
    Localization::Testing::InstallCatalogues(
        {{"en", {{{"", "IDS_SPEED"}, "Speed"}, {{"", "IDS_STEALTH"}, "Stealth"}}}});
    auto item = StepCards::ItemGainedCardViewModel::New(rules, nullptr);
    GORef go = Root("ItemGainedCard");
    auto card = go->AddComponent<StepCards::ItemGainedCardView>();
    card->ItemName = Child(go, "Name")->AddComponent<UILabel>();
    card->IconFrame = Child(go, "Frame")->AddComponent<UISprite>();
    card->OffenseLabel = LabelOn(go, "Offense");
    card->StatsGroup = Child(go, "Stats");
    // Bound while the model is still empty. The two SetItem calls below then show that the card
    // follows later changes.
    card->set_viewModel(item);
    // An agent as an item: its name, no stats, white.
    item->SetItem(reference->Get<Refs::Agents::AgentRef>(S("t_spy")));
    EXPECT_EQ(Text(card->ItemName->get_text()), "SPY");
    EXPECT_FALSE(card->StatsGroup->get_activeSelf());
    // Full white, so no colour of a rarity remains on something that is no gear.
    EXPECT_FLOAT_EQ(card->IconFrame->get_color().g, 1.0f);
    // A gear: its stats in the cards' format.
    item->SetItem(reference->Get<Refs::Gear::GearRef>(S("t_knife")));
    EXPECT_EQ(Text(card->ItemName->get_text()), "KNIFE");
    EXPECT_TRUE(card->StatsGroup->get_activeSelf());
    // The expected text comes from the same helper the card uses, with the value of the view
    // model.
    EXPECT_EQ(TextOf(card->OffenseLabel),
              Text(StepCards::CardStatText("IDS_SPEED", item->offense()->get_value())));
    // Checks the helper's format itself, up to the value: the colour for the name, its end, and
    // the colour for the number.
    EXPECT_EQ(TextOf(card->OffenseLabel).rfind("[00FFFF]Speed: [-][05F08F]", 0), 0u);
    // The agent card shows the gained agent's name and tier 1.
    auto gained = StepCards::AgentGainedCardViewModel::New(rules, nullptr);
    GORef agentGo = Root("AgentGainedCard");
    auto agentCard = agentGo->AddComponent<StepCards::AgentGainedCardView>();
    agentCard->AgentNameLabel = Child(agentGo, "Name")->AddComponent<UILabel>();
    agentCard->AgentTierLabel = LabelOn(agentGo, "Tier");
    // The agent card, too, is bound before its subject is known.
    agentCard->set_viewModel(gained);
    gained->SetAgent(reference->Get<Refs::Agents::AgentRef>(S("t_spy")));
    EXPECT_EQ(Text(agentCard->AgentNameLabel->get_text()), "SPY");
    // A gained agent starts at the first tier.
    EXPECT_EQ(TextOf(agentCard->AgentTierLabel), "1");
    card->set_viewModel(nullptr);
    agentCard->set_viewModel(nullptr);
    item->Destroy();
    gained->Destroy();
}

// ---- the mission map's views

class MapViewTest : public MapScreenTest {
protected:
    using Label = UIIoC::Common::Localization::LabelLocalization;
    using GORef = ferrox::Ref<OndraEngine::GameObject>;
    using V3 = OndraEngine::Vector3;
    // An area's id and its place on the map, which is all a test has to say about it.
    struct AreaAt {
        const char* id;
        V3 at;
    };
    // Formats for the region's progress and for the reason a mission is locked.
    void SetUp() override {
        MapScreenTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_REGION_COMPLETE"}, "{0}% done"},
               {{"", "IDS_COMPLETE_MORE_MISSIONS_TO_UNLOCK_THIS_MISSION"}, "Finish {0}"}}}});
    }
    // The view is unbound first. The region map is released as well, before the objects are
    // destroyed.
    void TearDown() override {
        if (view)
            view->set_viewModel(nullptr);
        view = nullptr;
        s_region = nullptr;
        for (const GORef& go : roots)
            OndraEngine::Object::DestroyImmediate(go.Get());
        roots.clear();
        MapScreenTest::TearDown();
    }
    GORef Root(const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        roots.push_back(go);
        return go;
    }
    static GORef Child(const GORef& root, const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    }
    static ferrox::Ref<Label> LabelOn(const GORef& root, const char* name) {
        GORef go = Child(root, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    static ferrox::Ref<UIProgressBar> Bar(const GORef& root, const char* name) {
        GORef go = Child(root, name);
        auto bar = go->AddComponent<UIProgressBar>();
        bar->set_foregroundWidget(Child(go, "Fore")->AddComponent<UISprite>());
        return bar;
    }
    static std::string TextOf(const ferrox::Ref<Label>& label) {
        return Text(label->get_nonLocalizedText());
    }
    // A region map of 2048 x 2048 units: per area an object at its place holding a building
    // (a button with its own sprite, a frame sprite carrying a curve).
    ferrox::Ref<Map::Map> RegionMap(std::initializer_list<AreaAt> areas) {
        // The map is built complete before it is handed to the view, as a loaded prefab would be.
        GORef root = Root("Regions/paris");
        auto map = root->AddComponent<Map::Map>();
        map->mapTexture = Child(root, "Picture")->AddComponent<UITexture>();
        // The picture's size decides the limits for moving and zooming, so it has to be set.
        map->mapTexture->set_width(2048);
        map->mapTexture->set_height(2048);
        GORef areaRoot = Child(root, "Areas");
        map->areaRoot = areaRoot->get_transform();
        // A fixed array of areas, filled in the order in which the test names them.
        auto list = ferrox::ArrayRef<ferrox::Ref<Map::MapArea>>::New(
            static_cast<std::int32_t>(areas.size()));
        std::int32_t i = 0;
        for (const AreaAt& a : areas) {
            GORef obj = Child(areaRoot, a.id);
            // Where the marker will stand and what the map centres on.
            obj->get_transform()->set_localPosition(a.at);
            GORef house = Child(obj, "Building");
            auto building = house->AddComponent<Map::MapBuilding>();
            GORef button = Child(house, "Button");
            // The button needs a sprite of its own, and the curves are there because the view
            // gives them a delay.
            button->AddComponent<UISprite>();
            button->AddComponent<UIAnimationCurvesColor>();
            building->button = button->AddComponent<UIButton>();
            GORef frame = Child(house, "Frame");
            building->sprite = frame->AddComponent<UISprite>();
            frame->AddComponent<UIAnimationCurvesScale>();
            // No engine wakes the component up, so the test does it after the fields are set.
            building->Awake();
            auto area = ferrox::New<Map::MapArea>();
            area->id = S(a.id);
            area->obj = obj;
            list[i++] = area;
        }
        map->areas = list;
        // Collects the areas by id; the list has to be complete before this call.
        map->Awake();
        return map;
    }
    // All the widgets a mission marker can show, so that one helper serves every marker test.
    static ferrox::Ref<Map::MapItemView> Marker(const GORef& go) {
        auto v = go->AddComponent<Map::MapItemView>();
        v->missionName = LabelOn(go, "Name");
        v->specialMissionName = LabelOn(go, "SpecialName");
        v->statusIcon = Child(go, "Status")->AddComponent<UISprite>();
        v->specialStatusIcon = Child(go, "SpecialStatus")->AddComponent<UISprite>();
        v->intelGroup = Child(go, "Intel");
        v->intel = LabelOn(v->intelGroup, "Value");
        v->intelMax = LabelOn(v->intelGroup, "Max");
        v->missionProgressBar = Bar(go, "Steps");
        // Back and fill of the step bar are set apart, as their sizes change with the intel.
        v->progressBack =
            Child(v->missionProgressBar->get_gameObject(), "Back")->AddComponent<UISprite>();
        v->progressFill = v->missionProgressBar->get_foregroundWidget()
                              ->get_gameObject()
                              ->GetComponent<UISprite>();
        v->noIntelLeft = Child(go, "NoIntel");
        v->lockReason = LabelOn(go, "Lock");
        v->availableGroup = Child(go, "Available");
        v->AG_CaptionAlphaCurve =
            Child(v->availableGroup, "Caption")->AddComponent<UIAnimationCurvesScale>();
        v->notAvailableGroup = Child(go, "Locked");
        v->specialGroup = Child(go, "Special");
        v->specialProgressBar = Bar(go, "Chance");
        v->specialChance = LabelOn(go, "ChanceValue");
        v->specialChanceGroup = Child(go, "ChanceGroup");
        v->arrow = Child(go, "Arrow");
        return v;
    }
    // The operation's marker has fewer widgets: a count, a bar and the two intel signs.
    static ferrox::Ref<Map::MapSecretOperationItemView> OperationMarker(const GORef& go) {
        auto v = go->AddComponent<Map::MapSecretOperationItemView>();
        v->OperationName = LabelOn(go, "Name");
        v->StatusIcon = Child(go, "Status")->AddComponent<UISprite>();
        v->CompletedCountLabel = LabelOn(go, "Done");
        v->CompletedTotalCountLabel = LabelOn(go, "Total");
        v->IntelLeft = Child(go, "IntelLeft");
        v->NoIntelLeft = Child(go, "NoIntelLeft");
        v->Progress = Bar(go, "Progress");
        return v;
    }
    // Marker views laid out in code under the map's area root, and the region map of the test.
    static ferrox::Ref<Map::MapItemViewFactory> ItemViews() {
        // Plays the part of the prefab factory: it gets the model, the parent, the place, and the
        // frame and button of the building.
        return Map::MapItemViewFactory::Static([](ferrox::Ref<Map::IMapItemViewModel> vm,
                                                  ObjectRef parent, ObjectRef area, ObjectRef frame,
                                                  ObjectRef button) {
            GORef go = OndraEngine::GameObject::New(S("MapItemView").Get());
            go->get_transform()->SetParent(dynamic_cast<OndraEngine::Transform*>(parent.Get()),
                                           false);
            // The marker takes over the position of its area.
            go->get_transform()->set_localPosition(
                dynamic_cast<OndraEngine::Transform&>(*area).get_localPosition());
            auto marker = Marker(go);
            // Frame and button have to be known before the model is bound, because binding already
            // shows and enables them.
            marker->Setup(ferrox::Ref<UISprite>(dynamic_cast<UISprite*>(frame.Get())),
                          ferrox::Ref<UIButton>(dynamic_cast<UIButton*>(button.Get())));
            marker->set_viewModel(vm);
            return marker;
        });
    }
    // Places no marker, as no test here looks at where an operation's marker stands.
    static ferrox::Ref<Map::MapSecretOperationItemViewFactory> OperationViews() {
        return Map::MapSecretOperationItemViewFactory::Static(
            [](ferrox::Ref<Map::IMapSecretOperationItemViewModel> vm, ObjectRef parent, ObjectRef,
               ObjectRef frame, ObjectRef button) {
                GORef go = OndraEngine::GameObject::New(S("Operation").Get());
                go->get_transform()->SetParent(dynamic_cast<OndraEngine::Transform*>(parent.Get()),
                                               false);
                auto marker = OperationMarker(go);
                marker->Setup(ferrox::Ref<UISprite>(dynamic_cast<UISprite*>(frame.Get())),
                              ferrox::Ref<UIButton>(dynamic_cast<UIButton*>(button.Get())));
                marker->set_viewModel(vm);
                return marker;
            });
    }
    static ferrox::Ref<Map::MapFactory> RegionMaps() {
        return Map::MapFactory::Static([](ferrox::StringRef name, ObjectRef parent) {
            // The requested name is logged, so a test can see which prefab was asked for.
            Log().push_back("map " + Text(name));
            // Hands out the map prepared by the test and hangs it under the view.
            s_region->get_transform()->SetParent(
                dynamic_cast<OndraEngine::Transform*>(parent.Get()), false);
            return s_region;
        });
    }
    // The screen's view with its header, the region map above and marker factories that lay
    // the markers out in code.
    ferrox::Ref<Map::MapView> MakeView() {
        // Only the header is built here; the markers come from the factories when a model is
        // bound.
        GORef root = Root("Map2DView");
        auto v = root->AddComponent<Map::MapView>();
        v->LocationName = LabelOn(root, "Location");
        v->IntelCollected = LabelOn(root, "Collected");
        v->IntelMax = LabelOn(root, "Max");
        v->IntelProgress = Bar(root, "IntelBar");
        v->RegionProgressLabel = LabelOn(root, "RegionProgress");
        v->HelpButton = Child(root, "Help")->AddComponent<UIButton>();
        v->NarrativeButton = Child(root, "Narrative")->AddComponent<UIButton>();
        // The largest zoom and the damping, chosen so that the results are easy to work out.
        v->maxScale = 1.5f;
        v->dampCoef = 0.5f;
        // The three heights are those of the bars that cover the map, the same numbers as in the
        // scale test.
        v->Setup(nullptr, ItemViews(), OperationViews(), RegionMaps(), 371, 196, 178);
        view = v;
        return v;
    }
    ferrox::Ref<Map::MapView> view;
    std::vector<GORef> roots;
    // The map the factory hands out. A test must set it before it binds the view.
    static inline ferrox::Ref<Map::Map> s_region;
};

TEST_F(MapViewTest, TheMapOpensAMarkerPerAreaCentredOnTheLastNewMissionAndStaggersThem) {
    // Paris has four missions, one operation and an intro.
    auto vm = Screen("t_paris");
    s_region = RegionMap({{"a", V3(100, 50, 0)},
                          {"b", V3(200, 60, 0)},
                          {"c", V3(300, 70, 0)},
                          {"d", V3(400, 80, 0)},
                          {"x", V3(500, 90, 0)}});
    // Made after the map, whose areas carry the ids of the region's record.
    auto v = MakeView();
    // Loads the map, creates the markers, centres and starts the entry, all within this call.
    v->set_viewModel(vm);
    EXPECT_EQ(Log().back(), "map Regions/paris");
    // Missions and operations are counted apart.
    ASSERT_EQ(v->MarkerCount(), 4);
    ASSERT_EQ(v->OperationMarkerCount(), 1);
    // Every marked area shows its frame and takes taps.
    for (const char* area : {"a", "b", "c", "d", "x"}) {
        SCOPED_TRACE(area);
        EXPECT_TRUE(s_region->GetFrame(S(area))->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(s_region->GetButton(S(area))->get_isEnabled());
    }
    // The last available regular mission never started is where the map centres.
    std::string newest;
    // Repeats the view's rule in the test: the last one in the list wins, so the loop does not
    // stop at the first match.
    for (std::int32_t i = 0; i < vm->missionItems()->get_Count(); ++i) {
        auto item = vm->missionItems()->get_Item(i);
        if (item->isAvailable()->get_value() && !item->isStarted()->get_value())
            newest = Text(item->area()->get_value());
    }
    ASSERT_FALSE(newest.empty());
    // Centred at the opening zoom: once a frame has applied it, the area stands on the view's
    // origin (at the root's unit scale, zoomed in, it would stand off it).
    const V3 at = s_region->GetAreaTransform(S(newest.c_str()))->get_localPosition();
    // Read before a frame has passed: the position is already meant for the opening zoom, but the
    // zoom itself has not been applied.
    const V3 centre = s_region->areaRoot->get_localPosition();
    EXPECT_FLOAT_EQ(centre.x, -at.x * v->MapScale());
    EXPECT_FLOAT_EQ(centre.y, -at.y * v->MapScale());
    // A step of no length applies the zoom and moves nothing else.
    v->Step(0.0f);
    // Where the area appears: the root's place plus the area's own place times the zoom. Both
    // parts cancel out.
    const V3 shown =
        s_region->areaRoot->get_localPosition() + s_region->areaRoot->get_localScale().x * at;
    EXPECT_NEAR(shown.x, 0.0f, 1e-3f);
    EXPECT_NEAR(shown.y, 0.0f, 1e-3f);
    // The operation's marker first at 0.5 s, then the missions 0.1 s apart.
    auto delayOf = [&](const char* area) {
        return s_region->GetFrame(S(area))
            ->get_gameObject()
            ->GetComponent<UIAnimationCurvesScale>()
            ->Delay;
    };
    // The operation leads, although its area is the last one in the map.
    EXPECT_FLOAT_EQ(delayOf("x"), 0.5f);
    const char* missionAreas[] = {"a", "b", "c", "d"};
    // Starting at 0.6, a tenth of a second per mission.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(delayOf(missionAreas[i]), 0.6f + 0.1f * static_cast<float>(i), 1e-5f);
    // An available marker's own caption waits with its frame.
    for (std::int32_t i = 0; i < v->MarkerCount(); ++i)
        if (v->MarkerAt(i)->availableGroup->get_activeSelf())
            EXPECT_FLOAT_EQ(v->MarkerAt(i)->AG_CaptionAlphaCurve->Delay, delayOf(missionAreas[i]));
    // The entry exists and is already running.
    ASSERT_TRUE(v->AnimationIn());
    EXPECT_TRUE(v->AnimationIn()->IsRunning());
    // The header: the region's name and intel; the intro button since Paris has one.
    EXPECT_EQ(TextOf(v->LocationName), "PARIS");
    EXPECT_EQ(TextOf(v->IntelCollected), "0");
    // The maximum is the sum for the region and is taken from the model, as the test records may
    // grow.
    EXPECT_EQ(TextOf(v->IntelMax), "/" + std::to_string(vm->intelMax()->get_value()));
    EXPECT_EQ(TextOf(v->RegionProgressLabel), "0% done");
    EXPECT_TRUE(v->NarrativeButton->get_gameObject()->get_activeSelf());
    // Tapping the building of a never-started mission starts it with the first agent.
    ASSERT_FALSE(rules->GetPveMissionState(Mission("t_m1").Get()));
    // Presses the building's own button, to which the marker is connected.
    EventDelegate::Execute(s_region->GetButton(S("a"))->OnClickList().Get());
    // The start order went through the rules, so the mission has a state now.
    EXPECT_TRUE(rules->GetPveMissionState(Mission("t_m1").Get()));
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(MapViewTest, TheAppearanceCentresOnTheTutorialsMissionAndHoldsMultiTouchWhileOpen) {
    // The route through the container, where the appearance puts the view on the screen.
    auto c = DI::Container::New();
    static ferrox::Ref<Rules::PlayRules> s_info;
    static GORef s_screen;
    // Released at the end, like the screen object.
    s_info = rules;
    // Brings the factory for the map's appearance; the parts it asks for are registered below.
    ferrox::New<Map::MapScreenRegistration>()->Register(c.Get());
    c->Register<Rules::IPlayInfo>([](ferrox::Ref<DI::Container>) -> ObjectRef { return s_info; });
    // The object that a loaded prefab would be.
    c->Register<OndraEngine::GameObject>(
        S("Map2DView"), [](ferrox::Ref<DI::Container>) -> GORef { return s_screen; });
    // Puts the provider for drags on the view's object.
    c->Register<UIIoC::Common::Views::NguiComponents::IDragEventProvider>(
        [](ferrox::Ref<DI::Container>) -> ObjectRef {
            return s_screen
                ->AddComponent<UIIoC::Common::Views::NguiComponents::DragEventProvider>();
        });
    c->Register<Map::MapItemViewFactory>([](ferrox::Ref<DI::Container>) { return ItemViews(); });
    c->Register<Map::MapSecretOperationItemViewFactory>(
        [](ferrox::Ref<DI::Container>) { return OperationViews(); });
    c->Register<Map::MapFactory>([](ferrox::Ref<DI::Container>) { return RegionMaps(); });
    for (const char* height :
         {"MAIN_BAR_TOP_HEIGHT", "MAIN_BAR_BOTTOM_HEIGHT", "PVE_HEADER_HEIGHT"})
        c->Register<std::int32_t>(S(height), [](ferrox::Ref<DI::Container>) { return 100; });
    // Five areas at different places, so that a position tells which of them is in the centre.
    s_region = RegionMap({{"a", V3(100, 50, 0)},
                          {"b", V3(200, 60, 0)},
                          {"c", V3(300, 70, 0)},
                          {"d", V3(400, 80, 0)},
                          {"x", V3(500, 90, 0)}});
    auto v = MakeView();
    // Has to be set before the appearance is resolved, since the registration above returns it.
    s_screen = v->get_gameObject();
    // The tutorial asks for a mission that is not the newest one.
    rules->AddExclusion(
        Tarnwick::Game::Model::Tutorial::Exclusions::UI_CenterMapOnMission::Create(S("t_m1")));
    // Opened after the tutorial's wish was added.
    auto vm = Screen("t_paris");
    ObjectRef appearance = c->Resolve<Map::MapRegistration::Map2DAppearanceFactory>()->Invoke(vm);
    // The place of "a", which belongs to "t_m1". The rule of the newest mission would have chosen
    // another area.
    EXPECT_FLOAT_EQ(s_region->areaRoot->get_localPosition().x, -100.0f * v->MapScale());
    EXPECT_EQ(v->MarkerCount(), 4);
    auto& shown = dynamic_cast<UIIoC::Common::Views::Appearances::IAppearance&>(*appearance);
    // A known state to begin with, so that the change by the opening can be seen.
    OndraEngine::Input::set_multiTouchEnabled(false);
    shown.Open();
    EXPECT_TRUE(OndraEngine::Input::get_multiTouchEnabled());
    // Back to the value from before the opening.
    shown.Close();
    EXPECT_FALSE(OndraEngine::Input::get_multiTouchEnabled());
    v->set_viewModel(nullptr);
    vm->Destroy();
    s_info = nullptr;
    s_screen = nullptr;
}

TEST_F(MapViewTest, TheLastPlayedMissionCentresTheMapWhenNoNewOneDoes) {
    // Every mission is started, so there is no new one left to centre on.
    for (const char* id : {"t_m1", "t_req", "t_noIntel", "t_long"})
        orders->StartPveMission(Mission(id), leader);
    // The mission played last lies in area "b".
    rules->GetPlayState()->lastPlayedMissionId = S("t_req");
    auto vm = Screen("t_paris");
    s_region = RegionMap({{"a", V3(100, 50, 0)},
                          {"b", V3(200, 60, 0)},
                          {"c", V3(300, 70, 0)},
                          {"d", V3(400, 80, 0)},
                          {"x", V3(500, 90, 0)}});
    auto v = MakeView();
    v->set_viewModel(vm);
    // Kept, as it does not change here and is needed for each expected position.
    const float zoom = v->MapScale();
    EXPECT_FLOAT_EQ(s_region->areaRoot->get_localPosition().x, -200.0f * zoom);
    EXPECT_FLOAT_EQ(s_region->areaRoot->get_localPosition().y, -60.0f * zoom);
    // The tutorial's centring (after the wiring) wins.
    v->CenterCameraOnMission(S("t_long"));
    EXPECT_FLOAT_EQ(s_region->areaRoot->get_localPosition().x, -400.0f * zoom);
    // An unknown id is ignored and the map stays where it is.
    v->CenterCameraOnMission(S("t_none")); // no such marker: nothing moves
    EXPECT_FLOAT_EQ(s_region->areaRoot->get_localPosition().x, -400.0f * zoom);
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(MapViewTest, PanAndZoomStayWithinTheirLimits) {
    auto vm = Screen("t_paris");
    // All areas at the origin: the test is about the limits, not about places.
    s_region = RegionMap({{"a", V3()}, {"b", V3()}, {"c", V3()}, {"d", V3()}, {"x", V3()}});
    auto v = MakeView();
    v->set_viewModel(vm);
    // The expected scale uses the same function and the same screen size as the view, so it holds
    // for whatever size the test engine reports.
    const Map::MapScale expected = Map::MapScaleFor(
        static_cast<float>(OndraEngine::Screen::get_width()),
        static_cast<float>(OndraEngine::Screen::get_height()), 2048, 2048, 371 + 178, 196);
    EXPECT_FLOAT_EQ(v->MinScale(), expected.minScale);
    // The map opens at this zoom and not at the smallest one.
    EXPECT_FLOAT_EQ(v->MapScale(), expected.openingScale);
    using TD = UIIoC::Common::Views::NguiComponents::TouchDelta;
    // Fingers 100 units further apart zoom in by 0.1.
    const float before = v->MapScale();
    // The first finger rests, the second is at 200 and was at 100, so the distance has grown by
    // 100.
    v->Pinch(TD{{0, 0}, {0, 0}}, TD{{200, 0}, {100, 0}});
    EXPECT_NEAR(v->MapScale(), before + 0.1f, 1e-5f);
    struct Case {
        const char* what;
        float apart, before; // the second finger's distance now and a frame ago
        float scale;
    };
    // Both gestures are far too large on purpose; the result has to be the limit itself.
    for (const Case& c : {Case{"past the largest", 5000.0f, 0.0f, 1.5f},
                          Case{"below the smallest", 0.0f, 20000.0f, expected.minScale}}) {
        SCOPED_TRACE(c.what);
        v->Pinch(TD{{0, 0}, {0, 0}}, TD{{c.apart, 0}, {c.before, 0}});
        // The zoom reaches the map with the next step.
        v->Step(0.0f);
        EXPECT_FLOAT_EQ(v->MapScale(), c.scale);
        EXPECT_FLOAT_EQ(s_region->areaRoot->get_localScale().x, c.scale);
    }
    // One finger sets the glide speed; each frame moves by it, never past the limits; each
    // fixed step slows it by the damping.
    v->Pinch(TD{{0, 0}, {0, 0}}, TD{{5000, 0}, {0, 0}});
    v->Step(0.0f);
    // Ten units in half a second give a speed of 20.
    v->Pan(TD{{30, 0}, {20, 0}}, 0.5f);
    EXPECT_FLOAT_EQ(v->MapSpeed().x, 20.0f);
    const float x0 = s_region->areaRoot->get_localPosition().x;
    // Half a second at this speed moves the map by 10.
    v->Step(0.5f);
    EXPECT_FLOAT_EQ(s_region->areaRoot->get_localPosition().x, x0 + 10.0f);
    // The damping of 0.5 halves the speed. It acts in the fixed step, so it does not depend on the
    // frame rate.
    v->FixedUpdate();
    EXPECT_FLOAT_EQ(v->MapSpeed().x, 10.0f);
    // A huge throw to the right and downwards, which has to end at the limits on both axes.
    v->Pan(TD{{1e6f, -1e6f}, {0, 0}}, 0.01f);
    v->Step(1.0f);
    // Right and bottom are held in different parts of the limit; the lower one is stored as a
    // positive number, hence the sign.
    EXPECT_FLOAT_EQ(s_region->areaRoot->get_localPosition().x, v->MoveLimit().y);
    EXPECT_FLOAT_EQ(s_region->areaRoot->get_localPosition().y, -v->MoveLimit().z);
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(MapViewTest, TheRegionHeaderShowsNoProgressWithoutIntel) {
    auto vm = Screen("t_rome");
    // A map without areas. Rome has no missions either.
    s_region = RegionMap({});
    auto v = MakeView();
    v->set_viewModel(vm);
    EXPECT_EQ(v->MarkerCount(), 0);
    // Without an intro there is nothing to show again.
    EXPECT_FALSE(v->NarrativeButton->get_gameObject()->get_activeSelf());
    // 0 of 0 and 3 of 0: the maximum is what matters.
    for (auto [c, m] : {std::pair{0, 0}, std::pair{3, 0}}) {
        v->ShowIntel(c, m);
        EXPECT_EQ(v->IntelProgress->get_value(), 0.0f);
        EXPECT_FALSE(v->IntelProgress->get_foregroundWidget()->get_gameObject()->get_activeSelf());
        // The label still gives a percentage and does not stay empty.
        EXPECT_EQ(TextOf(v->RegionProgressLabel), "0% done");
    }
    // A value that needs no rounding.
    v->ShowIntel(1, 4);
    EXPECT_EQ(TextOf(v->RegionProgressLabel), "25% done");
    // Seven digits, as the run time writes a single.
    v->ShowIntel(7, 15);
    EXPECT_EQ(TextOf(v->RegionProgressLabel), "46.66667% done");
    // The percent reaches the text as a number, so the catalogue's format item rounds it.
    Localization::Testing::InstallCatalogues(
        {{"en", {{{"", "IDS_REGION_COMPLETE"}, "{0:F0}% done"}}}});
    // The new format takes effect with the next call; 46.67 becomes 47.
    v->ShowIntel(7, 15);
    EXPECT_EQ(TextOf(v->RegionProgressLabel), "47% done");
    v->ShowIntel(1, 4);
    // The foreground was hidden before and has to come back.
    EXPECT_TRUE(v->IntelProgress->get_foregroundWidget()->get_gameObject()->get_activeSelf());
    v->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(MapViewTest, AMapAnswersOnlyForItsAreasAndRefusesBadOnes) {
    // One area, with a depth too, so the third coordinate is checked as well.
    auto map = RegionMap({{"a", V3(1, 2, 3)}});
    // The building starts hidden and untappable.
    EXPECT_FALSE(map->GetFrame(S("a"))->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(map->GetButton(S("a"))->get_isEnabled());
    // The transform is that of the area's object, with its place unchanged.
    EXPECT_FLOAT_EQ(map->GetAreaTransform(S("a"))->get_localPosition().z, 3.0f);
    // Unknown ids are an error and not a null, so a wrong id in a record is found at once.
    EXPECT_EQ(ErrorOf([&] { map->GetFrame(S("nowhere")); }).rfind("KeyNotFoundException", 0), 0u);
    EXPECT_EQ(ErrorOf([&] { map->GetButton(S("nowhere")); }).rfind("KeyNotFoundException", 0), 0u);
    // An area without an object gets no entry; a repeated id or an area without a building
    // is refused as a script error.
    auto empty = ferrox::New<Map::MapArea>();
    empty->id = S("gone");
    // The same area object once more, which repeats its id.
    auto again = map->areas[0];
    // An object that has no building beneath it.
    GORef bare = Child(map->get_gameObject(), "Bare");
    auto noBuilding = ferrox::New<Map::MapArea>();
    noBuilding->id = S("bare");
    noBuilding->obj = bare;
    struct Case {
        const char* what;
        ferrox::Ref<Map::MapArea> area;
        const char* error;
    };
    for (const Case& c :
         {Case{"no object", empty, ""}, Case{"repeated", again, "ArgumentException"},
          Case{"no building", noBuilding, "NullReferenceException"}}) {
        SCOPED_TRACE(c.what);
        // A new map per case, since the areas are read once when the map wakes up.
        GORef go = Root("Regions/other");
        auto other = go->AddComponent<Map::Map>();
        auto list = ferrox::ArrayRef<ferrox::Ref<Map::MapArea>>::New(2);
        // The first area is a good one each time, so that the second decides the case.
        list[0] = map->areas[0];
        list[1] = c.area;
        // Set before Awake, which goes through the list.
        other->areas = list;
        EXPECT_EQ(ErrorOf([&] { other->Awake(); }).rfind(c.error, 0), 0u);
    }
    // The area without an object was accepted by Awake, yet asking for it fails like an unknown
    // id.
    EXPECT_EQ(ErrorOf([&] {
                  auto go = Root("Regions/third");
                  auto third = go->AddComponent<Map::Map>();
                  auto list = ferrox::ArrayRef<ferrox::Ref<Map::MapArea>>::New(1);
                  list[0] = empty;
                  third->areas = list;
                  third->Awake();
                  third->GetAreaTransform(S("gone"));
              }).rfind("KeyNotFoundException", 0),
              0u);
}

TEST_F(MapViewTest, AMissionMarkerShowsItsStepsIntelLockAndChance) {
    // A marker tested by itself: its methods are called with numbers and a model comes at the end.
    GORef go = Root("MapItemView");
    auto m = Marker(go);
    auto frame = Child(go, "Frame")->AddComponent<UISprite>();
    GORef buttonGo = Child(go, "Button");
    auto own = buttonGo->AddComponent<UISprite>();
    auto button = buttonGo->AddComponent<UIButton>();
    // Frame and button stand for the building's; the button has a sprite of its own for the colour
    // check.
    m->Setup(frame, button);
    // Steps done, steps in all, and what follows from them.
    struct Steps {
        std::int32_t s, m;
        float bar;
        bool fill, barShown;
        float intelY;
    };
    // 3 of 0 still shows the bar, because steps were done, but its value stays 0. Without any
    // steps the bar is hidden.
    for (const Steps& c :
         {Steps{0, 0, 0.0f, false, false, 153.0f}, Steps{0, 3, 0.0f, false, false, 153.0f},
          Steps{2, 4, 0.5f, true, true, 81.0f}, Steps{3, 0, 0.0f, true, true, 81.0f}}) {
        SCOPED_TRACE(std::to_string(c.s) + "/" + std::to_string(c.m));
        m->ShowSteps(c.s, c.m);
        EXPECT_EQ(m->missionProgressBar->get_value(), c.bar);
        EXPECT_EQ(m->progressFill->get_gameObject()->get_activeSelf(), c.fill);
        EXPECT_EQ(m->missionProgressBar->get_gameObject()->get_activeSelf(), c.barShown);
        // The intel moves up when the step bar is absent and makes room for it when the bar is
        // shown.
        EXPECT_FLOAT_EQ(m->intelGroup->get_transform()->get_localPosition().y, c.intelY);
    }
    // Found, in all, and whether the mission was started.
    struct Intel {
        std::int32_t c, x;
        bool started, group, none;
        std::int32_t fillWidth;
    };
    // The count is shown for a started mission with something left. Once everything is found, or
    // there is nothing to find, the other sign takes its place.
    for (const Intel& c :
         {Intel{0, 2, false, false, false, 466}, Intel{1, 2, true, true, false, 466},
          Intel{2, 2, true, false, true, 480}, Intel{0, 0, false, false, true, 480}}) {
        SCOPED_TRACE(std::to_string(c.c) + " of " + std::to_string(c.x));
        m->ShowIntel(c.c, c.x, c.started);
        EXPECT_EQ(TextOf(m->intel), std::to_string(c.c));
        EXPECT_EQ(TextOf(m->intelMax), "/" + std::to_string(c.x));
        EXPECT_EQ(m->intelGroup->get_activeSelf(), c.group);
        EXPECT_EQ(m->noIntelLeft->get_activeSelf(), c.none);
        // The bar has two shapes: 466 wide with a back of 65, or 480 wide with a back of 33 when
        // no intel is left.
        EXPECT_EQ(m->progressFill->get_width(), c.fillWidth);
        EXPECT_EQ(m->progressBack->get_height(), c.fillWidth == 466 ? 65 : 33);
    }
    // Available, special, and a third flag that hides the lock.
    struct Groups {
        bool a, s, w;
        bool available, special, locked;
    };
    // At most one of the three groups shows. In the last line none does, although the mission is
    // not available.
    for (const Groups& c : {Groups{true, false, false, true, false, false},
                            Groups{true, true, false, false, true, false},
                            Groups{false, false, false, false, false, true},
                            Groups{false, false, true, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.s) + std::to_string(c.w));
        m->ShowGroups(c.a, c.s, c.w);
        // The button follows the availability alone.
        EXPECT_EQ(button->get_isEnabled(), c.a);
        EXPECT_EQ(m->availableGroup->get_activeSelf(), c.available);
        EXPECT_EQ(m->specialGroup->get_activeSelf(), c.special);
        EXPECT_EQ(m->notAvailableGroup->get_activeSelf(), c.locked);
        EXPECT_FLOAT_EQ(frame->get_color().g, 1.0f);
        // The button's own sprite stays half bright while the frame is at full brightness.
        EXPECT_FLOAT_EQ(own->get_color().g, 0.5f);
    }
    // The chance, its text and whether there is a bar for it.
    struct Chance {
        float p;
        const char* text;
        bool bar;
    };
    // 0.125 is rounded to 13, and not-a-number is treated as 0, so it cannot reach the bar.
    for (const Chance& c : {Chance{0.0f, "0%", false}, Chance{0.125f, "13%", true},
                            Chance{1.0f, "100%", true}, Chance{std::nanf(""), "0%", false}}) {
        SCOPED_TRACE(c.text);
        m->ShowSpecialChance(c.p);
        EXPECT_EQ(TextOf(m->specialChance), c.text);
        EXPECT_EQ(m->specialProgressBar->get_gameObject()->get_activeSelf(), c.bar);
        // A bar with a value that is not finite could not be drawn.
        EXPECT_TRUE(std::isfinite(m->specialProgressBar->get_value()));
    }
    // Bound to a locked mission of the region: its lock reason and the arrow's name.
    auto item =
        Map::MapItemViewModel::New(rules, orders, S("b"), Mission("t_m1"), false,
                                   reference->Get<Refs::World::LocationRef>(S("t_paris")), nullptr);
    // Binding overwrites what the direct calls above have left behind.
    m->set_viewModel(item);
    EXPECT_EQ(TextOf(m->missionName), "HARBOUR");
    // The arrow's object gets the mission's id in front of its name, so that others can find it by
    // mission.
    EXPECT_EQ(Text(m->arrow->get_name()), "t_m1PveMapItem_ArrowDummy");
    EXPECT_EQ(Text(m->statusIcon->get_spriteName()), Text(item->statusIconName()->get_value()));
    m->set_viewModel(nullptr);
    item->Destroy();
}

TEST_F(MapViewTest, AnOperationMarkerCountsItsMissionsAndHidesWhenLocked) {
    GORef go = Root("MapSecretOperationItemView");
    auto m = OperationMarker(go);
    // Frame and button lie under other roots than the marker, as they belong to the building on
    // the map.
    auto frame = Child(Root("Area"), "Frame")->AddComponent<UISprite>();
    GORef buttonGo = Child(Root("Building"), "Button");
    buttonGo->AddComponent<UISprite>();
    auto button = buttonGo->AddComponent<UIButton>();
    m->Setup(frame, button);
    // Missions done and missions in all, then the bar and the two signs.
    struct Case {
        std::int32_t done, count;
        float progress;
        bool fill, left, none;
    };
    // An operation without missions counts as done: nothing is left, though the bar stays at 0.
    for (const Case& c :
         {Case{0, 0, 0.0f, false, false, true}, Case{0, 2, 0.0f, false, true, false},
          Case{1, 2, 0.5f, true, true, false}, Case{2, 2, 1.0f, true, false, true}}) {
        SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.count));
        m->ShowCompleted(c.done, c.count);
        EXPECT_EQ(TextOf(m->CompletedCountLabel), std::to_string(c.done));
        EXPECT_EQ(TextOf(m->CompletedTotalCountLabel), "/" + std::to_string(c.count));
        EXPECT_EQ(m->Progress->get_value(), c.progress);
        EXPECT_EQ(m->Progress->get_foregroundWidget()->get_gameObject()->get_activeSelf(), c.fill);
        EXPECT_EQ(m->IntelLeft->get_activeSelf(), c.left);
        EXPECT_EQ(m->NoIntelLeft->get_activeSelf(), c.none);
    }
    // First locked, then available, so that the second round has to undo the first.
    for (bool available : {false, true}) {
        m->ShowAvailable(available);
        // A locked operation vanishes from the map completely, with its frame and its button.
        EXPECT_EQ(go->get_activeSelf(), available);
        EXPECT_EQ(frame->get_gameObject()->get_activeSelf(), available);
        EXPECT_EQ(buttonGo->get_activeSelf(), available);
        EXPECT_EQ(button->get_isEnabled(), available);
    }
}

TEST_F(MapViewTest, TheMapStatesMachineShowsTheIntroFromIdleAndReturns) {
    // The map's state with doubles for the main bar and the intro.
    auto c = DI::Container::New();
    c->Register<UIIoC::Common::Fsm::IState>(
        S("UINavigation"),
        [](ferrox::Ref<DI::Container>) -> ObjectRef { return ferrox::New<RecordingNavigation>(); });
    // Both registrations go into one container: the map's state uses the intro's actions.
    ferrox::New<PveDialogsRegistration>()->Register(c.Get());
    ferrox::New<Map::MapScreenRegistration>()->Register(c.Get());
    // The three calls by which the map sets up the main bar are logged with what they were given.
    c->Register<Common::SetMainbarTitle>([](ferrox::Ref<DI::Container>) {
        return Common::SetMainbarTitle::Static(
            [](ferrox::StringRef title) { Log().push_back("title " + Text(title)); });
    });
    c->Register<Common::SetMainBarVisibility>([](ferrox::Ref<DI::Container>) {
        return Common::SetMainBarVisibility::Static([](bool top, bool bottom) {
            Log().push_back("bar " + std::to_string(top) + std::to_string(bottom));
        });
    });
    c->Register<Common::EnableDragEvents>([](ferrox::Ref<DI::Container>) {
        return Common::EnableDragEvents::Static([] { Log().push_back("drag"); });
    });
    // The closing actions handed to the intro's state, in the order in which they were created.
    static std::vector<CloseAction> s_closes;
    s_closes.clear();
    c->Register<NarrativeDialog::NarrativeDialogUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return NarrativeDialog::NarrativeDialogUIStateFactory::Static([](CloseAction close) {
            s_closes.push_back(close);
            auto state = ferrox::New<RecordingState>();
            state->name = S("intro");
            return ObjectRef(state);
        });
    });
    ObjectRef built = c->Resolve<UIIoC::Common::Fsm::IState>(S("MapUIState"));
    // Asking twice gives the same object, so the navigation and others share one state.
    EXPECT_EQ(built.Get(), c->Resolve<UIIoC::Common::Fsm::IState>(S("MapUIState")).Get());
    auto* multi = dynamic_cast<UIIoC::Common::Fsm::MultiState*>(built.Get());
    ASSERT_TRUE(multi);
    // The intro's state was made once, with the map's state.
    ASSERT_EQ(s_closes.size(), 1u);
    auto& machine = dynamic_cast<UIIoC::Common::Fsm::IState&>(*multi->_states[1]);
    // What the creation has logged is not part of the sequence under test.
    Log().clear();
    machine.Enter();
    // No dialog is open yet, so this exit has to pass without an effect.
    machine.Dispatch(ferrox::New<NarrativeDialog::EvtExitFromNarrativeDialog>()); // ignored
    machine.Dispatch(ferrox::New<NarrativeDialog::EvtShowNarrativeDialog>());
    // The event goes to the navigation first; the following line brings it back to the machine.
    s_closes[0]->Invoke(); // the dialog's close asks the navigation
    machine.Dispatch(ferrox::New<NarrativeDialog::EvtExitFromNarrativeDialog>());
    machine.Exit();
    // Title, bar and drag are set when idle is entered and a second time after the intro, which
    // may have changed them.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "title IDS_MAINBARTITLE_MISSIONS", "bar 11", "drag", "enter intro",
                         "intro got EvtShowNarrativeDialog", "event EvtExitFromNarrativeDialog",
                         "intro got EvtExitFromNarrativeDialog", "exit intro",
                         "title IDS_MAINBARTITLE_MISSIONS", "bar 11", "drag"}));
    s_closes.clear();
}

// ---- the narrative dialog's view

class NarrativeViewTest : public PveTest {
protected:
    using Label = UIIoC::Common::Localization::LabelLocalization;
    using GORef = ferrox::Ref<OndraEngine::GameObject>;
    // View, model and object are taken down in this order, each if it is still there; one test
    // clears them by itself.
    void TearDown() override {
        if (view)
            view->set_viewModel(nullptr);
        view = nullptr;
        if (vm)
            vm->Destroy();
        vm = nullptr;
        if (root)
            OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
        PveTest::TearDown();
    }
    // Same helpers as in the other view tests, without a list of roots, as there is one root only.
    static GORef Child(const GORef& parent, const char* name) {
        GORef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    }
    static ferrox::Ref<Label> LabelOn(const GORef& parent, const char* name) {
        GORef go = Child(parent, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    ferrox::Ref<NarrativeDialog::NarrativeDialogView>
    MakeView(const char* dialog, void (*prepare)(NarrativeDialog::NarrativeDialogView&) = nullptr) {
        root = OndraEngine::GameObject::New(S("NarrativeDialogView").Get());
        auto v = root->AddComponent<NarrativeDialog::NarrativeDialogView>();
        // Each side has its own group, which is shown once somebody speaks there.
        v->LeftGroup = Child(root, "Left");
        // Hidden at first, so that a test can see the view switch the group on.
        v->LeftGroup->SetActive(false);
        v->LeftName = LabelOn(v->LeftGroup, "Name");
        v->LeftText = LabelOn(v->LeftGroup, "Text");
        v->RightGroup = Child(root, "Right");
        v->RightGroup->SetActive(false);
        v->RightName = LabelOn(v->RightGroup, "Name");
        v->RightText = LabelOn(v->RightGroup, "Text");
        v->BackgroundButton = Child(root, "Background")->AddComponent<UIButton>();
        // The hint is a group with a label: the label is dimmed while a phrase comes in, and the
        // group goes away at the end.
        v->TapToContinueGroup = Child(root, "Tap");
        v->TapToContinueLabel = Child(v->TapToContinueGroup, "Label")->AddComponent<UILabel>();
        // A null id gives a view model without any dialog.
        vm = NarrativeDialog::NarrativeDialogViewModel::New(
            rules, dialog ? reference->Get<Refs::Pve::PveDialogRef>(S(dialog)) : nullptr,
            System::Action<>::Static([] { Log().push_back("closed"); }));
        view = v;
        // A chance to add widgets before the binding, because the binding already starts the first
        // phrase. A plain function pointer is enough for a lambda without captures.
        if (prepare)
            prepare(*v);
        v->set_viewModel(vm);
        return v;
    }
    // Counts frames and not seconds, since the view waits for a number of frames at its start.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(0.05f);
            view->Update();
        }
    }
    // Presses the background, the one button of this dialog.
    void Tap() { EventDelegate::Execute(view->BackgroundButton->OnClickList().Get()); }
    static std::string TextOf(const ferrox::Ref<Label>& label) {
        return Text(label->get_nonLocalizedText());
    }
    // Created before the view, which reads the time in its updates.
    UI::GameActions::Testing::FakeEngineTime clock;
    GORef root;
    ferrox::Ref<NarrativeDialog::NarrativeDialogView> view;
    ferrox::Ref<NarrativeDialog::NarrativeDialogViewModel> vm;
};

TEST_F(NarrativeViewTest, PhrasesPlayLeftThenRightAndTheLastTapClosesOnce) {
    // The first phrase starts with the binding.
    auto v = MakeView("t_intro");
    EXPECT_TRUE(v->AnimationActive());
    // Dimmed: a tap is not accepted yet.
    EXPECT_FLOAT_EQ(v->TapToContinueLabel->get_alpha(), NarrativeDialog::kTapToContinueAlpha);
    EXPECT_TRUE(v->LeftGroup->get_activeSelf());
    EXPECT_FALSE(v->RightGroup->get_activeSelf());
    Tap(); // while the phrase comes in: ignored
    // The animation has to be still running here, so that the wait of five frames is covered.
    Frames(4);
    EXPECT_TRUE(v->AnimationActive()); // five frames are waited first
    // One second more, enough for the panel, the text and the name.
    Frames(20);
    ASSERT_FALSE(v->AnimationActive());
    EXPECT_EQ(TextOf(v->LeftText), "Hello");
    EXPECT_EQ(TextOf(v->LeftName), "M");
    EXPECT_TRUE(v->LeftText->get_gameObject()->get_activeSelf());
    // Bright again: now a tap is accepted.
    EXPECT_FLOAT_EQ(v->TapToContinueLabel->get_alpha(), 1.0f);
    // The other side has no text before its speaker's turn.
    EXPECT_EQ(TextOf(v->RightText), "");
    // The second phrase belongs to the right side.
    Tap();
    EXPECT_TRUE(v->AnimationActive());
    EXPECT_TRUE(v->RightGroup->get_activeSelf());
    Frames(20);
    ASSERT_FALSE(v->AnimationActive());
    EXPECT_EQ(TextOf(v->RightText), "Welcome");
    EXPECT_EQ(TextOf(v->RightName), "Sorvane");
    // The left phrase stays readable next to the answer.
    EXPECT_EQ(TextOf(v->LeftText), "Hello");
    // Nothing has asked for the closing so far.
    EXPECT_TRUE(Log().empty());
    Tap(); // the last phrase: the panels play out, then the dialog closes
    // The hint goes away at once, since there is nothing to continue to.
    EXPECT_FALSE(v->TapToContinueGroup->get_activeSelf());
    // Further taps while the panels leave, and after the end, must not close the dialog again.
    Tap();
    Frames(20);
    Tap();
    Frames(20);
    // One closing for three taps.
    EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
}

// Scripts find the registrations' nested factories of the PvE screens, the map and the dialogs,
// and the delegates they open and leave the screens with, by their own names.
TEST_F(NarrativeViewTest, TheMapAndDialogFactoriesAreKnownByTheirNestedNames) {
    // The namespaces as scripts write them, with dots.
    const char* const map = "Vorn.Tarnwick.UIIoC.Game.Map";
    const char* const dialog = "Vorn.Tarnwick.UIIoC.Game.Pve.NarrativeDialog";
    const char* const pve = "Vorn.Tarnwick.UIIoC.Game.Pve";
    const char* const gear = "Vorn.Tarnwick.UIIoC.Game.Pve.GearRequirement";
    const char* const loyalty = "Vorn.Tarnwick.UIIoC.Game.Pve.LoyaltyGained";
    const char* const operation = "Vorn.Tarnwick.UIIoC.Game.Pve.SecretOperation";
    const char* const objectives = "Vorn.Tarnwick.UIIoC.Game.Objectives";
    // Namespace and class name. A nested class is written with a slash after its outer class, and
    // a changed registration name would break the scripts that look for it.
    const struct {
        const char* ns;
        const char* name;
    } cases[] = {
        {map, "MapRegistration/MapViewModelFactory"},
        {map, "MapRegistration/Map2DAppearanceFactory"},
        {map, "NavigateToMapCommand"},
        {map, "ExitPve"},
        {map, "EvtExitPve"},
        {map, "MapItemViewModelFactory"},
        {map, "MapSecretOperationItemViewModelFactory"},
        {map, "MapItemViewFactory"},
        {map, "MapSecretOperationItemViewFactory"},
        {map, "MapFactory"},
        {dialog, "NarrativeDialogRegistration/ViewModelFactory"},
        {dialog, "NarrativeDialogRegistration/AppearanceFactory"},
        {dialog, "ShowNarrativeDialog"},
        {dialog, "ExitFromNarrativeDialog"},
        {dialog, "NarrativeDialogUIStateFactory"},
        {dialog, "EvtShowNarrativeDialog"},
        {dialog, "EvtExitFromNarrativeDialog"},
        {pve, "PveRegistration/ViewModelFactory"},
        {pve, "PveRegistration/AppearanceFactory"},
        {pve, "PveRegistration/RequirementViewModelFactory"},
        {pve, "PveRegistration/ShowGearRequirementDialog"},
        {pve, "PveRegistration/ExitGearRequitement"},
        {pve, "PveRegistration/EvtExitGearRequitement"},
        {gear, "PveGearRequirementRegistration/ViewModelFactory"},
        {gear, "PveGearRequirementRegistration/AppearanceFactory"},
        {loyalty, "LoyaltyGainedRegistration/ViewModelFactory"},
        {loyalty, "LoyaltyGainedRegistration/AppearanceFactory"},
        {objectives, "ObjectiveCompleteRegistration/ViewModelFactory"},
        {objectives, "ObjectiveCompleteRegistration/AppearanceFactory"},
        {operation, "SecretOperationResultViewFactory"},
    };
    // Any class of the game leads to the image in which the others were registered.
    const ferrox::Image* image = ferrox::ClassOf<NarrativeDialog::NarrativeDialogView>()->image;
    // A missing class gives null, and the message names it, so one run lists all that are missing.
    for (const auto& c : cases)
        EXPECT_NE(ferrox::ClassFromName(image, c.ns, c.name), nullptr) << c.ns << "." << c.name;
}

// The same character again on its side only retypes; another character on that side slides the
// panel out, changes it and slides it in again.
TEST_F(NarrativeViewTest, APanelSlidesOnlyWhenAnotherCharacterTakesItsSide) {
    // "t_left" has three phrases, all on the left: two by the same speaker and the last by
    // another.
    auto v = MakeView("t_left", [](NarrativeDialog::NarrativeDialogView& view) {
        // A slide of no length; each play is logged.
        auto slide = Child(view.LeftGroup, "Slide")->AddComponent<UIAnimationCurvesPosition>();
        // Assigned inside the preparation, so the first phrase uses it already.
        view.LeftPosition = slide;
        // The direction is part of the entry: 1 is the way in and -1 the way out.
        slide->add_OnPlay(System::Action<>::Bind(
            ferrox::Ref<UIAnimationCurvesPosition>(slide), [](UIAnimationCurvesPosition* curve) {
                Log().push_back("slide " + std::to_string(curve->get_Direction()));
            }));
    });
    // Runs frames until the phrase has settled. At most 40, so an animation that does not end
    // fails the check below and does not hang the test.
    auto play = [&] {
        for (int i = 0; i < 40 && v->AnimationActive(); ++i) {
            clock.Advance(0.05f);
            v->Update();
            // A slide of no length is over at its first step.
            if (v->LeftPosition->get_Playing())
                v->LeftPosition->UpdateSelf();
        }
        ASSERT_FALSE(v->AnimationActive());
    };
    // The first phrase brings the panel in, as nobody was there before.
    play();
    EXPECT_EQ(Log(), std::vector<std::string>{"slide 1"}); // the panel comes in
    EXPECT_EQ(TextOf(v->LeftText), "Hello");
    Log().clear();
    Tap();
    play();
    // The text has changed all the same, which the next line checks.
    EXPECT_EQ(Log(), std::vector<std::string>{}); // the same character: no slide
    EXPECT_EQ(TextOf(v->LeftText), "Again");
    EXPECT_EQ(TextOf(v->LeftName), "M");
    // The third phrase, by the other speaker.
    Tap();
    // First out; the way in has not begun.
    EXPECT_EQ(Log(), std::vector<std::string>{"slide -1"});
    EXPECT_EQ(TextOf(v->LeftText), "Again") << "changed only once the panel is out";
    play();
    // Out and in again: two plays for one change of the speaker.
    EXPECT_EQ(Log(), (std::vector<std::string>{"slide -1", "slide 1"}));
    EXPECT_EQ(TextOf(v->LeftText), "Other");
    EXPECT_EQ(TextOf(v->LeftName), "Sorvane");
    // The change happens on the left, and the right side is not used for it.
    EXPECT_FALSE(v->RightGroup->get_activeSelf());
}

TEST_F(NarrativeViewTest, TheTypingTakesThreeHundredthsOfASecondPerCharacter) {
    auto v = MakeView("t_intro");
    GORef typing = Child(v->LeftGroup, "Typing");
    // Added after the binding and used directly, without playing a phrase.
    v->LeftTextTyping = typing->AddComponent<::Vorn::UIAnimation::UIAnimationTypingText>();
    // An empty text, a short one and a long one: 0, 0.15 and 3 seconds.
    for (const std::string& text : {std::string(), std::string("Hello"), std::string(100, 'x')}) {
        v->LeftText->set_nonLocalizedText(S(text.c_str()));
        // Reads the text from the label, so the label has to be set first.
        v->TimeLeftTyping();
        EXPECT_NEAR(v->LeftTextTyping->duration, 0.03f * static_cast<float>(text.size()), 1e-5f)
            << text;
    }
    // Taken away again, so that the end of the test does not use the component.
    v->LeftTextTyping = nullptr;
}

TEST_F(NarrativeViewTest, ADialogWithoutPhrasesClosesOnItsFirstUpdateOnly) {
    // A dialog without phrases, and no dialog at all; the cast gives both entries the same type.
    for (const char* dialog : {"t_silent", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(dialog ? dialog : "none");
        Log().clear();
        auto v = MakeView(dialog);
        // There is nothing to play, so no panel is shown either.
        EXPECT_FALSE(v->AnimationActive());
        EXPECT_FALSE(v->LeftGroup->get_activeSelf());
        EXPECT_TRUE(Log().empty()); // not during the state's entry
        // The first update closes the dialog. Closing during the binding would leave the state
        // while it is still being entered.
        Frames(1);
        EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
        // A tap and some more frames after the end have no effect.
        Tap();
        Frames(3);
        EXPECT_EQ(Log(), std::vector<std::string>{"closed"});
        // Takes down this round's objects, since the fixture holds one view, one model and one
        // root, and the next round needs the places.
        v->set_viewModel(nullptr);
        vm->Destroy();
        vm = nullptr;
        OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
        view = nullptr;
    }
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::Testing
