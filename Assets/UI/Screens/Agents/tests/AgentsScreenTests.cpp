// The agents screen and its train tab over the real rules and orders: the tabs (a new view model
// per tab, the old one destroyed), the music and the offer wall calls, the train badge; the
// training entries (copies, levels, order), the training order with its success dialog (and none
// for a training the rules refuse); the screen's machine opening and closing its dialogs.
#include "AgentsTestWorld.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Agents/AgentEvolution.h"
#include "UI/Screens/Agents/AgentScreenEvents.h"
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViewModels.h"
#include "UI/Screens/Agents/AgentsScreenRegistration.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {

namespace Fsm = UIIoC::Common::Fsm;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;

// A tab view model that logs its end.
class TabProbe final : public IAgentsScreenModeViewModel {
    FERROX_CLASS(TabProbe, IAgentsScreenModeViewModel)
public:
    TabProbe() = default;
    std::string name;

protected:
    // The entry is written before the base part ends, so the shared log keeps the order in which
    // tabs are torn down against the "make" lines of Probe.
    void OnDestroyed() override {
        Log().push_back("destroy " + name);
        IAgentsScreenModeViewModel::OnDestroyed();
    }
};
FERROX_DESCRIBE(TabProbe) {}

// A state that records what reaches it (as a dialog's state: it takes nothing itself).
class RecordingState final : public System::Object, public Fsm::IState {
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    std::string name;
    void Enter() override { Log().push_back("enter " + name); }
    void Exit() override { Log().push_back("exit " + name); }
    // Logs and then returns false, which reports the event as not handled. A heal event that
    // reaches the open dossier is therefore logged by the dossier and still moves the machine on
    // to the heal dialog.
    bool DispatchEvent(Fsm::EventKind, const ObjectRef& evt) override {
        // A null event is logged as "null". The cast below then yields null too, so no payload is
        // read from it.
        std::string entry = name + " got " + (evt ? std::string(evt->GetClass()->name) : "null");
        // Only this event's payload is written out. For agent zed and level 3 the entry reads
        // "training success got EvtShowAgentTrainingSuccess zed 3".
        if (auto* success = dynamic_cast<EvtShowAgentTrainingSuccess*>(evt.Get()))
            entry += " " + Text(success->trainingAgent->id) + " " +
                     std::to_string(success->trainingLevel);
        Log().push_back(entry);
        return false;
    }
};
FERROX_DESCRIBE(RecordingState) {
    builder.AddInterface(ferrox::ClassOf<Fsm::IState>());
}

void RegisterAgentsScreenTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TabProbe>(image, "AgentsTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
    ferrox::RegisterClass<RecordingState>(image, "AgentsTests");
}

namespace {

// The ids are declared as zed, amy, max, which is not their sorted order, so a list ordered by id
// can be told from one that merely keeps the order of the data.
const char* kTrainees =
    R"(<r refClass="AgentRef" id="zed" nameId="Zed" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="amy" nameId="Amy" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="max" nameId="Max" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>)";

// Logs the making at the moment a tab factory runs. Together with TabProbe's destroy line this
// shows which of the two comes first on a tab change.
ModeViewModelRef Probe(const char* name) {
    ferrox::Ref<TabProbe> probe = ferrox::New<TabProbe>();
    probe->name = name;
    Log().push_back("make " + std::string(name));
    return probe;
}

// Fixture with the three trainees loaded. Screen() builds the screen over probe tabs, to watch the
// screen alone, while Training() builds the real train tab. In both cases the caller has to
// destroy the view model it gets.
class AgentsScreenTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        Load(kTrainees);
    }
    ferrox::Ref<AgentsScreenViewModel> Screen() {
        return AgentsScreenViewModel::New(
            rules, Audio::Testing::NewEchoingAudio(Audio::Testing::AudioCall::Music, Log()),
            AgentAssignViewModelFactory::Static([] { return Probe("assign"); }),
            AgentTrainingTabFactory::Static([] { return Probe("train"); }),
            AgentEvolutionViewModelFactory::Static([] { return Probe("evolve"); }),
            System::Action<>::Static([] { Log().push_back("launch"); }),
            System::Action<>::Static([] { Log().push_back("close"); }));
    }
    // Writes each entry as name@level x count, in list order: Amy with two copies at level 1
    // becomes "Amy@1x2". One vector comparison then covers the order, the levels and the counts.
    std::vector<std::string> Entries(AgentTraining::AgentTrainingViewModel& vm) {
        std::vector<std::string> entries;
        auto list = vm.agents();
        for (std::int32_t i = 0; i < list->get_Count(); ++i) {
            auto& entry = *list->get_Item(i);
            entries.push_back(Text(entry.name()->get_value()) + "@" +
                              std::to_string(entry.trainingLevel()->get_value()) + "x" +
                              std::to_string(entry.count()->get_value()));
        }
        return entries;
    }
    // The train tab as its registration builds it, with success dialogs logged.
    ferrox::Ref<AgentTraining::AgentTrainingViewModel> Training() {
        // The tab's own registration runs first and the two actions that leave the tab are
        // registered after it. All of this comes before the factory is resolved below, so the view
        // model finds its collaborators in place.
        AgentTrainingRegistration::Register(c);
        c->Register<ShowAgentTrainingSuccess>([](CRef) {
            return ShowAgentTrainingSuccess::Static(
                [](std::int32_t level, ferrox::Ref<AgentRef> a) {
                    // The level logged is the one handed to the dialog, which is the level reached
                    // and not the one trained from: training a pair at 1 logs "success zed 2".
                    Log().push_back("success " + Text(a->id) + " " + std::to_string(level));
                });
        });
        c->Register<UIIoC::Game::Common::ShowHelp>([](CRef) {
            return UIIoC::Game::Common::ShowHelp::Static(
                [](ObjectRef) { Log().push_back("help"); });
        });
        // The factory hands back the general tab type, so the result is cast to the train tab's
        // own class to reach its list. A view model of another class would come out as null.
        auto vm = c->Resolve<AgentTrainingViewModelFactory>()->Invoke();
        return ferrox::Ref<AgentTraining::AgentTrainingViewModel>(
            dynamic_cast<AgentTraining::AgentTrainingViewModel*>(vm.Get()));
    }
};

TEST_F(AgentsScreenTest, EveryVisitStartsOnBuyAndAssignAndATabChangeReplacesItsViewModel) {
    auto vm = Screen();
    EXPECT_EQ(vm->currentMode()->get_value(), AgentsScreenMode::BuyAssign);
    // This holds the property and not its present value, so the reads after each tab change see
    // the new view model.
    auto current = vm->currentViewModel();
    EXPECT_EQ(dynamic_cast<TabProbe&>(*current->get_value()).name, "assign");
    vm->currentMode()->set_value(AgentsScreenMode::Train);
    EXPECT_EQ(dynamic_cast<TabProbe&>(*current->get_value()).name, "train");
    vm->currentMode()->set_value(AgentsScreenMode::Evolve);
    // Destroying the screen ends the last tab as well: "close" is logged first and "destroy
    // evolve" after it. "launch" and "close" appear once per visit, not once per tab.
    vm->Destroy();
    // The old tab's view model goes before the new one is made.
    EXPECT_EQ(Log(), (std::vector<std::string>{"music MenuTheme", "launch", "make assign",
                                               "destroy assign", "make train", "destroy train",
                                               "make evolve", "close", "destroy evolve"}));
}

TEST_F(AgentsScreenTest, TheTrainBadgeCountsPairsToTrain) {
    auto vm = Screen();
    auto badge = vm->agentsToTrainCount();
    EXPECT_EQ(badge->get_value(), 0);
    // The levels 2, 1, 1, 2 hold one pair at level 1 and one at level 2. The copies of a pair need
    // not stand next to each other.
    auto zed = Own("zed", {2, 1, 1, 2});
    // The screen is already open with a badge of 0, so the rules' event is raised to have it count
    // again for the changed state.
    rules->ThrowEvent();
    EXPECT_EQ(badge->get_value(), 2); // levels 1 and 2
    vm->Destroy();
}

TEST_F(AgentsScreenTest, EntriesListAgentsWithTwoCopiesOfALevelByIdThenLevel) {
    // The single copy at 3 makes no entry, because a training needs two copies of the same level.
    // Zed's two pairs give two entries, at 1 and at 2.
    Own("zed", {3, 1, 1, 2, 2});
    // Amy is added after Zed yet is listed first, as the order goes by id and not by when an agent
    // was acquired.
    Own("amy", {1, 1});
    Own("max", {9, 9, 9}); // at the maximum training level: nothing to train
    auto vm = Training();
    EXPECT_EQ(Entries(*vm), (std::vector<std::string>{"Amy@1x2", "Zed@1x2", "Zed@2x2"}));
    vm->ShowHelp();
    EXPECT_EQ(Log().back(), "help");
    vm->Destroy();
}

TEST_F(AgentsScreenTest, TrainingMergesTwoCopiesAndOpensTheSuccessAtTheNextLevel) {
    // The owned agents are kept so that the test can read their levels and passports after the
    // orders have run.
    auto three = Own("zed", {1, 1, 1});
    auto four = Own("amy", {1, 1, 1, 1});
    auto vm = Training();
    ASSERT_EQ(Entries(*vm), (std::vector<std::string>{"Amy@1x4", "Zed@1x3"}));
    // Three copies: one stays at 1, one goes to 2; the entry goes, no level-2 entry comes.
    vm->agents()->get_Item(1)->Click();
    EXPECT_EQ(Levels(three), (std::vector<int>{2, 1}));
    // The whole log is compared, so the order must come before the dialog and nothing else may be
    // logged. The order carries the old level, 1, and the dialog the new one, 2.
    EXPECT_EQ(Log(), (std::vector<std::string>{"train " + std::to_string(three->passport) + " 1",
                                               "success zed 2"}));
    EXPECT_EQ(Entries(*vm), (std::vector<std::string>{"Amy@1x4"}));
    // Four copies: 2, 1, 1 remain; the level-1 entry stays with two.
    vm->agents()->get_Item(0)->Click();
    EXPECT_EQ(Levels(four), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(Entries(*vm), (std::vector<std::string>{"Amy@1x2"}));
    EXPECT_EQ(Log().back(), "success amy 2");
    vm->Destroy();
}

TEST_F(AgentsScreenTest, ATrainingTheRulesRefuseOpensNoSuccess) {
    auto zed = Own("zed", {1, 1});
    auto vm = Training();
    // The entry is taken while both copies are still there. It outlives the removal below and so
    // stands for a list that has fallen behind the state.
    auto entry = vm->agents()->get_Item(0);
    // A copy went away since the list was read (no state change raised yet).
    zed->trainingLevels->RemoveAt(1);
    // The tap still sends the order for level 1, and the refusal comes from the rules, which find
    // one copy where two are needed.
    entry->Click();
    EXPECT_EQ(Levels(zed), std::vector<int>{1});
    // The order's own line is expected but no "success" line follows it: the dialog depends on the
    // outcome of the order, not on the tap.
    EXPECT_EQ(Log(), std::vector<std::string>{"train " + std::to_string(zed->passport) + " 1"});
    vm->Destroy();
}

TEST_F(AgentsScreenTest, TheScreensMachineOpensEachDialogAndReturnsWhenItCloses) {
    // The screen's parts and its state are registered by separate steps, and this test needs both:
    // the second supplies the state factory checked below.
    AgentsScreenRegistrationSteps::Register(c);
    AgentsScreenRegistrationSteps::RegisterState(c);
    EXPECT_TRUE(c->TryResolve<UIIoC::Game::Common::AgentsScreenUIStateFactory>());
    // Static storage lets the lambdas below reach the states without a capture. It also outlives
    // the test body, hence the clearing here and again at the end.
    static std::vector<ObjectRef> s_states;
    s_states.clear();
    // Each name serves twice, as the key the state is registered under and as the label it logs
    // with. A log line therefore proves which key the machine asked for.
    const char* names[] = {"AgentsDossierUIState", "SlotBonusUIState", "HealAgentUIState",
                           "AgentChoicesListUIState"};
    for (const char* name : names) {
        ferrox::Ref<RecordingState> state = ferrox::New<RecordingState>();
        state->name = name;
        s_states.push_back(state);
    }
    // One registration is written out per state, because a lambda without captures cannot carry a
    // loop index. The indices have to match the order of the names above.
    c->Register<Fsm::IState>(ferrox::NewString(names[0]), [](CRef) { return s_states[0]; });
    c->Register<Fsm::IState>(ferrox::NewString(names[1]), [](CRef) { return s_states[1]; });
    c->Register<Fsm::IState>(ferrox::NewString(names[2]), [](CRef) { return s_states[2]; });
    c->Register<Fsm::IState>(ferrox::NewString(names[3]), [](CRef) { return s_states[3]; });
    // The two success dialogs are reached through factories instead of named states, and each call
    // makes a fresh state.
    c->Register<AgentTrainingSuccessUIStateFactory>([](CRef) {
        return AgentTrainingSuccessUIStateFactory::Static([] {
            ferrox::Ref<RecordingState> state = ferrox::New<RecordingState>();
            state->name = "training success";
            return ObjectRef(state);
        });
    });
    c->Register<AgentEvolutionSuccessUIStateFactory>([](CRef) {
        return AgentEvolutionSuccessUIStateFactory::Static([] {
            ferrox::Ref<RecordingState> state = ferrox::New<RecordingState>();
            state->name = "evolution success";
            return ObjectRef(state);
        });
    });
    c->Register<UIIoC::Game::Common::SetMainbarTitle>([](CRef) {
        return UIIoC::Game::Common::SetMainbarTitle::Static(
            [](ferrox::StringRef title) { Log().push_back("title " + Text(title)); });
    });
    // The state is built after every registration above, so whatever it looks up, now or when a
    // dialog opens, is there to be found.
    ObjectRef state = AgentsScreenRegistrationSteps::BuildState(c.Get());
    // The test depends on the order of the parts here: the machine that opens the dialogs is the
    // second. The reference taken below owns nothing, so the built state has to stay alive until
    // the end.
    auto parts = dynamic_cast<Fsm::MultiState&>(*state)._states;
    auto& machine = dynamic_cast<Fsm::IState&>(*parts[1]);
    // Only the machine is entered, not the whole composite, which keeps the other parts out of the
    // log. Entering the bare screen sets the title, the first line expected.
    machine.Enter();
    ferrox::Ref<EvtShowAgentTrainingSuccess> success = ferrox::New<EvtShowAgentTrainingSuccess>();
    success->trainingLevel = 3;
    success->trainingAgent = Agent("zed");
    // An opening event does two things: the dialog is entered and then receives the same event, so
    // it can read the payload. The log shows "enter" before "got".
    machine.Dispatch<EvtShowAgentTrainingSuccess>(success);
    // The open dialog sees its own exit event before the machine leaves it. The return to the bare
    // screen then sets the title again.
    machine.Dispatch<EvtExitFromAgentTrainingSuccess>(
        ferrox::New<EvtExitFromAgentTrainingSuccess>());
    machine.Dispatch<EvtShowAgentsDossier>(ferrox::New<EvtShowAgentsDossier>());
    // The dossier's heal button goes to the heal dialog; its exit returns to the bare screen.
    machine.Dispatch<EvtShowHealAgent>(ferrox::New<EvtShowHealAgent>());
    machine.Dispatch<EvtExitFromShowHealAgent>(ferrox::New<EvtExitFromShowHealAgent>());
    // An exit of a dialog that is not open changes nothing.
    machine.Dispatch<EvtExitFromShowSlotBonus>(ferrox::New<EvtExitFromShowSlotBonus>());
    machine.Dispatch<EvtShowSlotBonus>(ferrox::New<EvtShowSlotBonus>());
    machine.Dispatch<EvtExitFromShowSlotBonus>(ferrox::New<EvtExitFromShowSlotBonus>());
    // The title line marks each arrival at the bare screen. None stands between the dossier's exit
    // and the heal dialog's entry, as that step goes straight across, and the stray slot bonus
    // exit leaves no line at all.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "title IDS_MAINBARTITLE_TEAM",
                         "enter training success",
                         "training success got EvtShowAgentTrainingSuccess zed 3",
                         "training success got EvtExitFromAgentTrainingSuccess",
                         "exit training success",
                         "title IDS_MAINBARTITLE_TEAM",
                         "enter AgentsDossierUIState",
                         "AgentsDossierUIState got EvtShowAgentsDossier",
                         "AgentsDossierUIState got EvtShowHealAgent",
                         "exit AgentsDossierUIState",
                         "enter HealAgentUIState",
                         "HealAgentUIState got EvtShowHealAgent",
                         "HealAgentUIState got EvtExitFromShowHealAgent",
                         "exit HealAgentUIState",
                         "title IDS_MAINBARTITLE_TEAM",
                         "enter SlotBonusUIState",
                         "SlotBonusUIState got EvtShowSlotBonus",
                         "SlotBonusUIState got EvtExitFromShowSlotBonus",
                         "exit SlotBonusUIState",
                         "title IDS_MAINBARTITLE_TEAM",
                     }));
    // The machine is left only after the comparison, so what its exit may log is not part of the
    // expected list.
    machine.Exit();
    s_states.clear();
}

// The evolve tab with pickers that pick at once: the evolvee `zed` at level 1 and, per consume
// slot, the next agent of s_consumees.
class EvolutionTest : public AgentsScreenTest {
protected:
    // Sets up the real evolve tab and then the pickers and the success dialog around it. The
    // pickers answer inside the call, so a slot is filled by the time its Click() returns and no
    // dialog has to be driven.
    ferrox::Ref<AgentEvolutionViewModel> Evolution() {
        AgentsScreenRegistrationSteps::Register(c);
        c->Register<ShowAgentEvolutionSuccess>([](CRef) {
            return ShowAgentEvolutionSuccess::Static([](std::int32_t level, ferrox::Ref<AgentRef> a,
                                                        ferrox::Ref<AgentRef> b,
                                                        ferrox::Ref<AgentRef> d) {
                Log().push_back("success " + Text(a->id) + " " + std::to_string(level) + " " +
                                Text(b->id) + " " + Text(d->id));
            });
        });
        c->Register<ShowPickEvolvee>([](CRef) {
            return ShowPickEvolvee::Static([](ferrox::Ref<EvolveePicked> picked) {
                // A new state is made for each pick. The agent comes from s_evolvee, read at the
                // time of the tap, so a test has to set it before it clicks the main slot.
                auto state = ferrox::New<AgentEvolveState>();
                state->agent = s_evolvee;
                state->trainingLevel = 1;
                picked->Invoke(state);
            });
        });
        c->Register<ShowPickAgentsToConsumeForEvolution>([](CRef) {
            return ShowPickAgentsToConsumeForEvolution::Static(
                [](std::int32_t level, ferrox::Ref<AgentRef> evolvee,
                   ferrox::ArrayRef<ferrox::Ref<AgentRef>> excluded,
                   ferrox::Ref<ConsumeePicked> picked) {
                    // Only the first excluded agent is logged, and a null there reads as "none".
                    // The first consume slot gives "excluding none" and the second, with Amy
                    // already slotted, "excluding amy".
                    Log().push_back("pick for " + Text(evolvee->id) + "@" + std::to_string(level) +
                                    " excluding " +
                                    (excluded[0] ? Text(excluded[0]->id) : std::string("none")));
                    // Each pick moves on to the next agent and the index is not checked, so a test
                    // has to list at least as many consumees as it clicks consume slots.
                    picked->Invoke(s_consumees[s_next++]);
                });
        });
        auto vm = c->Resolve<AgentEvolutionViewModelFactory>()->Invoke();
        return ferrox::Ref<AgentEvolutionViewModel>(
            dynamic_cast<AgentEvolutionViewModel*>(vm.Get()));
    }
    // The static fields are emptied before the base fixture goes down, so no agent reference
    // outlasts the test's world and the next test picks from index 0 again.
    void TearDown() override {
        s_evolvee = nullptr;
        s_consumees.clear();
        s_next = 0;
        AgentsScreenTest::TearDown();
    }
    // These are static because the picker lambdas capture nothing and can only reach data with
    // static storage.
    static inline ferrox::Ref<AgentRef> s_evolvee;
    static inline std::vector<ferrox::Ref<AgentRef>> s_consumees;
    static inline std::size_t s_next = 0;
};

TEST_F(EvolutionTest, FillingTheSlotsAndEvolvingSendsOneOrderAndStartsAgain) {
    auto zed = Own("zed", {1});
    auto amy = Own("amy", {1, 1});
    auto max = Own("max", {1, 1});
    // One "rc" is put in the inventory, the recombinator an evolution needs. Its count and icon
    // are read back from the tab further down.
    state->inventory->set_Item(reference->Get<M::Reference::Items::ItemRef>(S("rc")), 1);
    s_evolvee = Agent("zed");
    s_consumees = {Agent("amy"), Agent("max")};
    auto vm = Evolution();
    auto slots = vm->agents();
    ASSERT_EQ(slots->get_Count(), 3);
    // Before a pick only the main slot is open. The consume slots wait for it, since their picker
    // is given the evolvee and its level.
    EXPECT_TRUE(slots->get_Item(0)->canAssign()->get_value());
    EXPECT_FALSE(slots->get_Item(1)->canAssign()->get_value());
    EXPECT_FALSE(vm->detailsVisible()->get_value());
    slots->get_Item(0)->Click();
    EXPECT_TRUE(vm->detailsVisible()->get_value());
    EXPECT_EQ(vm->recombinatorsOwned()->get_value(), 1);
    EXPECT_EQ(Text(vm->recombinatorIcon()->get_value()), "rc_icon");
    EXPECT_TRUE(slots->get_Item(1)->canAssign()->get_value());
    // The main slot and the recombinator are not enough: evolving stays off until both consume
    // slots are filled.
    EXPECT_FALSE(vm->canEvolve()->get_value());
    int scrolled = 0;
    // The handler captures nothing, so it reaches the local counter through this static pointer,
    // which is set anew on each run. The view model is destroyed before the counter goes out of
    // scope.
    static int* s_scrolled;
    s_scrolled = &scrolled;
    vm->add_ScrollToEndNeeded(System::Action<>::Static([] { ++*s_scrolled; }));
    slots->get_Item(1)->Click();
    slots->get_Item(2)->Click();
    // Two more picks raise the scroll event once in all, not once per pick.
    EXPECT_EQ(scrolled, 1);
    EXPECT_TRUE(vm->canEvolve()->get_value());
    vm->Evolve();
    // Both picks, the order and the dialog are checked as one sequence. The order names the
    // evolvee, its level 1 and the two consumed agents by passport, and the dialog gets the new
    // level, 2.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "pick for zed@1 excluding none", "pick for zed@1 excluding amy",
                         "evolve " + std::to_string(zed->passport) + " 1 " +
                             std::to_string(amy->passport) + " " + std::to_string(max->passport),
                         "success zed 2 amy max"}));
    // Zed's single copy goes from 1 to 2, while Amy pays one of her two copies and keeps the other
    // at 1.
    EXPECT_EQ(Levels(zed), std::vector<int>{2});
    EXPECT_EQ(Levels(amy), std::vector<int>{1});
    // Three empty slots again, only the main one open.
    slots = vm->agents();
    EXPECT_FALSE(slots->get_Item(0)->isAssigned()->get_value());
    EXPECT_FALSE(slots->get_Item(1)->canAssign()->get_value());
    vm->Destroy();
}

TEST_F(EvolutionTest, ASlottedAgentNoLongerHeldSendsNothing) {
    Own("zed", {1});
    Own("amy", {1, 1});
    state->inventory->set_Item(reference->Get<M::Reference::Items::ItemRef>(S("rc")), 1);
    s_evolvee = Agent("zed");
    s_consumees = {Agent("amy"), Agent("max")}; // "max" is not owned
    auto vm = Evolution();
    // The pickers ignore ownership, so all three slots fill here, Max included. Only the evolving
    // itself has to notice that he is not held.
    for (std::int32_t i = 0; i < 3; ++i)
        vm->agents()->get_Item(i)->Click();
    // The lines from the two picks are dropped, so an empty log afterwards means that neither an
    // order nor a dialog came. This differs from a refused training, where the order is still
    // logged.
    Log().clear();
    vm->Evolve();
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(vm->agents()->get_Item(2)->isAssigned()->get_value()); // the slots stay
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
