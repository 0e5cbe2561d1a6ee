// The evolve tab's dialogs over the real rules: the choices list's rows for the evolvee and the
// consumee pickers, picks that close the list before they are reported, its item view; the
// training and evolution success dialogs' values, texts and their self-closing animation on
// the engine's fake clock.
#include "AgentsTestWorld.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Agents/AgentChoicesList/AgentChoicesList.h"
#include "UI/Screens/Agents/AgentScreenEvents.h"
#include "UI/Screens/Agents/AgentSuccess/SuccessDialogs.h"
#include "UI/Screens/Agents/AgentsScreenRegistration.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "UI/Shell/Common/UIStates.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {

namespace {
namespace Fsm = UIIoC::Common::Fsm;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
} // namespace

// "UINavigation" as far as these dialogs reach it: it keeps the last event and logs its class.
class NavigationProbe final : public System::Object, public Fsm::IState {
    FERROX_CLASS(NavigationProbe, System::Object)
public:
    NavigationProbe() = default;
    // Keeps the event alive after its dispatch, so a test can cast it and take out what it
    // carries, such as the mode of a choices list.
    ObjectRef last;
    void Enter() override {}
    void Exit() override {}
    bool DispatchEvent(Fsm::EventKind, const ObjectRef& evt) override {
        last = evt;
        Log().push_back(std::string("nav ") + (evt ? evt->GetClass()->name : "null"));
        return true;
    }
};
// Adds the interface to the runtime's description of the class, next to the C++ inheritance, since
// the container hands the probe out as an IState.
FERROX_DESCRIBE(NavigationProbe) {
    builder.AddInterface(ferrox::ClassOf<Fsm::IState>());
}

// The recording audio manager is registered here too, because the training success test creates
// one to get the sounds into the log.
void RegisterAgentEvolutionDialogTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NavigationProbe>(image, "AgentsTests");
    Audio::Testing::RegisterRecordingAudioManager(image);
}

namespace EvolutionDialogs {
namespace {

using namespace AgentChoicesList;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;
using RowList = AgentChoicesListViewModel::RowList;

// Common agents but "dan"; the common band ends at training level 9.
const char* kRoster =
    R"(<r refClass="AgentRef" id="ace" nameId="Ace" icon="ace_icon" backgroundImage="ace_bg" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="bob" nameId="Bob" icon="bob_icon" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="cat" nameId="Cat" icon="cat_icon" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="dan" nameId="Dan" icon="dan_icon" rarity="Rare" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="eve" nameId="Eve" icon="eve_icon" rarity="Common" tDelta_O="1:1" tDelta_D="1:1"/>)";

// Writes a row as "id@level", for example "eve@3", and keeps the list's own order. A comparison
// with the result thus checks the order of the rows as well as their content.
std::vector<std::string> Rows(const ferrox::Ref<RowList>& rows) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < rows->get_Count(); ++i) {
        auto row = rows->get_Item(i);
        out.push_back(Text(row->agent->id) + "@" + std::to_string(row->trainingLevel));
    }
    return out;
}

// The child keeps its local values when it is attached, and it is destroyed along with its parent,
// so a test has just the root to clean up.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The UILabel is added first and the localization component joins it on the same object.
LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Gives the text as set on the label, after the view has formatted it and changed its case.
std::string Literal(const LabelRef& label) {
    return Text(label->get_nonLocalizedText());
}

class EvolutionDialogTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        // The entries with {0} are formats, so the tests see whether the argument was filled in:
        // "{0} reached" must come out as "EVE reached". "Top level" has no place for a number.
        Localization::Testing::InstallCatalogues({{"en",
                                                   {{{"", "IDS_X_REACHED"}, "{0} reached"},
                                                    {{"", "IDS_TRAINING_LEVEL_X"}, "Level {0}"},
                                                    {{"", "IDS_MAX_TRAINING_LEVEL"}, "Top level"},
                                                    {{"", "IDS_OWNED"}, "Owned"}}}});
        Load(kRoster);
        // The rules are kept in a static as well, because the item factory in List is a lambda
        // without capture and cannot reach the fixture's own member.
        s_rules = rules;
        s_navigation = ferrox::New<NavigationProbe>();
        c->Register<Fsm::IState>(S("UINavigation"), [](CRef) -> ObjectRef { return s_navigation; });
    }
    void TearDown() override {
        Localization::Strings::Destroy();
        if (root && OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        // Both statics are released before the base class takes its world down. Left set, they
        // would hold this test's rules and navigation beyond its end.
        s_navigation = nullptr;
        s_rules = nullptr;
        AgentsTest::TearDown();
    }
    // Builds a list whose items come from a factory that passes the list's selection callback on
    // to each row. Its close action only logs "close", so a test can tell a pick from a request to
    // close.
    ferrox::Ref<AgentChoicesListViewModel> List(ferrox::Ref<AgentChoiceMode> mode) {
        return AgentChoicesListViewModel::New(
            rules, std::move(mode),
            AgentFactory::Static([](ChoiceAgentRef agent, std::int32_t level,
                                    ferrox::Ref<System::Action<>> onSelected) -> ItemRef {
                return AgentForEvolutionItemViewModel::New(s_rules, std::move(agent), level,
                                                           std::move(onSelected));
            }),
            System::Action<>::Static([] { Log().push_back("close"); }));
    }
    // Makes the mode for choosing agents to use up. The same agent may stand in the excluded list
    // more than once, and each entry takes away one spare copy, so the repeats must be kept.
    static ferrox::Ref<ChooseSpecificAgentsChoiceMode>
    Consume(const ferrox::Ref<AgentRef>& evolvee, std::int32_t level,
            std::vector<ferrox::Ref<AgentRef>> excluded) {
        auto mode = ferrox::New<ChooseSpecificAgentsChoiceMode>();
        mode->evolvee = evolvee;
        mode->trainingLevel = level;
        mode->excludedAgents =
            ferrox::ArrayRef<ChoiceAgentRef>::New(static_cast<std::int32_t>(excluded.size()));
        for (std::size_t i = 0; i < excluded.size(); ++i)
            mode->excludedAgents[static_cast<std::int32_t>(i)] = excluded[i];
        mode->onPicked = ConsumeePicked::Static(
            [](ChoiceAgentRef agent) { Log().push_back("consume " + Text(agent->id)); });
        return mode;
    }
    // Makes the mode for choosing the agent to evolve. Its callback receives an agent together
    // with a level, and the log line, such as "evolve eve@1", shows both.
    static ferrox::Ref<DefaultAgentChoiceMode> Evolvee() {
        auto mode = ferrox::New<DefaultAgentChoiceMode>();
        mode->onPicked = EvolveePicked::Static([](ferrox::Ref<AgentEvolveState> picked) {
            Log().push_back("evolve " + Text(picked->agent->id) + "@" +
                            std::to_string(picked->trainingLevel));
        });
        return mode;
    }
    GoRef root;
    static inline ferrox::Ref<NavigationProbe> s_navigation;
    static inline ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> s_rules;
};

// ---- the choices list

TEST_F(EvolutionDialogTest, TheEvolveePickerListsEachHeldLevelUpToTheAgentsOwnBelowTheMaximum) {
    // The cases below are written for a maximum of 9. If the rules change that number, the test
    // stops here instead of failing on the rows for a reason that is harder to see.
    ASSERT_EQ(PlayRules::GetAgentMaxTrainingLevel(Agent("cat").Get()), 9);
    // The first number is the agent's own level and the rest are further copies. Level 3 is held
    // twice and still gives one row, so the rows are "eve@1" and "eve@3".
    Own("eve", {3, 1, 3}); // levels 1 and 3, not 2
    Own("bob", {2, 5});    // a copy above its own level is not listed
    Own("cat", {9, 4});    // at the maximum: only the lower levels
    Own("dan", {9});       // its only copy at the maximum: not listed
    Own("ace", {1});
    // No callback is set on this mode, which is enough here because no row is selected.
    auto vm = List(ferrox::New<DefaultAgentChoiceMode>());
    // The player's order, levels ascending: not sorted.
    EXPECT_EQ(Rows(vm->GetAgents()),
              (std::vector<std::string>{"eve@1", "eve@3", "bob@2", "cat@4", "ace@1"}));
    EXPECT_FALSE(vm->isEmpty()->get_value());
    vm->Destroy();
}

TEST_F(EvolutionDialogTest, TheConsumeePickerOffersSpareCopiesOfTheRarityByIdAndNeverTheEvolvee) {
    Own("ace", {1, 1});    // the evolvee: its own copies never count
    Own("eve", {1, 1});    // one spare at level 1
    Own("cat", {1, 1, 1}); // two spares
    Own("bob", {1});       // no spare
    Own("dan", {1, 1});    // another rarity
    // The agents are owned in the order eve, cat, but the rows come by id, cat first. Excluding
    // cat once still leaves one of its two spares and so its row; excluding it twice uses up both,
    // and the row goes.
    const struct {
        std::vector<ferrox::Ref<AgentRef>> excluded;
        std::vector<std::string> rows;
    } cases[] = {
        {{}, {"cat@1", "eve@1"}},
        {{Agent("eve")}, {"cat@1"}},
        {{Agent("cat")}, {"cat@1", "eve@1"}},
        {{Agent("cat"), Agent("cat")}, {"eve@1"}},
    };
    // Inside this loop the name c means the current case and hides the fixture's container of the
    // same name.
    for (const auto& c : cases) {
        auto vm = List(Consume(Agent("ace"), 1, c.excluded));
        EXPECT_EQ(Rows(vm->GetAgents()), c.rows) << c.excluded.size();
        vm->Destroy();
    }
    // Nobody holds a copy at level 2, so there is nothing to offer. The list must then say that it
    // is empty and still give a collection with a count of 0, not a null one.
    auto none = List(Consume(Agent("ace"), 2, {}));
    EXPECT_TRUE(none->isEmpty()->get_value());
    EXPECT_EQ(none->agents()->get_Count(), 0);
    none->Destroy();
}

TEST_F(EvolutionDialogTest, ItemsReadTheAgentAndAPickReportsTheRowToTheMode) {
    Own("ace", {1, 1});
    Own("eve", {1, 1, 1});
    auto consume = List(Consume(Agent("ace"), 1, {}));
    auto items = consume->agents();
    // Eve has two spare copies but one row: the copies do not get rows of their own. The owned
    // count of 3 further down includes the copy that cannot be spared.
    ASSERT_EQ(items->get_Count(), 1);
    auto item = items->get_Item(0);
    EXPECT_EQ(Text(item->name()->get_value()), "Eve");
    EXPECT_EQ(Text(item->photo()->get_value()), "eve_icon");
    EXPECT_EQ(item->trainingLevel()->get_value(), 1);
    EXPECT_EQ(item->ownedCount()->get_value(), 3);
    EXPECT_TRUE(item->isAvailable()->get_value());
    item->Select();
    // The pick is reported once and "close" is not in the log. Selecting a row in a list built by
    // hand does not close it; the closing seen in the next test comes with what the registration
    // wires.
    EXPECT_EQ(Log(), std::vector<std::string>{"consume eve"});
    consume->Destroy();

    Log().clear();
    auto evolvee = List(Evolvee());
    ASSERT_EQ(evolvee->agents()->get_Count(), 2);
    // This picker keeps the order in which the agents were obtained, so index 0 is ace and index 1
    // is eve.
    evolvee->agents()->get_Item(1)->Select();
    EXPECT_EQ(Log(), std::vector<std::string>{"evolve eve@1"});
    // A state change that drops a row destroys its item.
    rules->GetAgentState(S("eve"))->trainingLevels->set_Item(0, 9);
    // The later index goes first, because removing index 1 would shift the last copy down into its
    // place. Eve is left with one copy at 9, the maximum for her rarity, and so without a row.
    rules->GetAgentState(S("eve"))->trainingLevels->RemoveAt(2);
    rules->GetAgentState(S("eve"))->trainingLevels->RemoveAt(1);
    // The levels were changed directly in the state, which reports nothing. The list is told by
    // calling its handler, and just ace's row remains.
    evolvee->HandleChanged();
    EXPECT_EQ(evolvee->agents()->get_Count(), 1);
    evolvee->Destroy();

    // The plain base mode is neither of the two known kinds. A list can be built with it, and the
    // error comes at the moment a row is selected.
    auto unknown = List(ferrox::New<AgentChoiceMode>());
    EXPECT_EQ(Raised([&] { unknown->HandleSelected(AgentCustomState::New(Agent("ace"), 1)); }),
              "System.InvalidOperationException: Unknown AgentChoiceMode");
    unknown->Destroy();
}

TEST_F(EvolutionDialogTest, TheRegisteredPickersOpenTheListAndAPickClosesItBeforeItIsReported) {
    Own("ace", {1, 1});
    Own("eve", {1, 1});
    // The first call registers the functions that open a picker, the second the list itself. The
    // test needs both, as it opens through one and builds its view model through the other.
    AgentsScreenRegistrationSteps::Register(c);
    ferrox::New<AgentChoicesListRegistration>()->Register(c.Get());
    // The array of excluded agents has one slot that is left null. An empty slot must exclude
    // nobody, and the count of 1 below shows that eve is still offered.
    c->Resolve<ShowPickAgentsToConsumeForEvolution>()->Invoke(
        1, Agent("ace"), ferrox::ArrayRef<ChoiceAgentRef>::New(1),
        ConsumeePicked::Static(
            [](ChoiceAgentRef agent) { Log().push_back("consume " + Text(agent->id)); }));
    auto* show = dynamic_cast<EvtPickAgentsToConsumeForEvolution*>(s_navigation->last.Get());
    ASSERT_TRUE(show);
    auto* mode = dynamic_cast<ChooseSpecificAgentsChoiceMode*>(show->mode.Get());
    ASSERT_TRUE(mode);
    EXPECT_EQ(Text(mode->evolvee->id), "ace");
    // The list is built from the mode that travelled in the event, not from a new one. That way
    // the pick runs the callback in the form the opener gave it.
    auto list =
        c->Resolve<AgentChoicesListViewModelFactory>()->Invoke(ferrox::Ref<AgentChoiceMode>(mode));
    ASSERT_EQ(list->agents()->get_Count(), 1);
    // Opening the picker has already logged its own event. Clearing the log leaves just what the
    // selection does.
    Log().clear();
    list->agents()->get_Item(0)->Select();
    // The order is the point here: the exit event comes first and the report second. A callback
    // that opens another dialog would otherwise have it closed again by the exit that follows.
    EXPECT_EQ(Log(), (std::vector<std::string>{"nav EvtExitAgentChoices", "consume eve"}));
    Log().clear();
    list->Close();
    EXPECT_EQ(Log(), std::vector<std::string>{"nav EvtExitAgentChoices"});
    list->Destroy();

    c->Resolve<ShowPickEvolvee>()->Invoke(
        EvolveePicked::Static([](ferrox::Ref<AgentEvolveState>) {}));
    // Both pickers are shown with the same event class despite its name. What sets them apart is
    // the type of the mode inside.
    auto* again = dynamic_cast<EvtPickAgentsToConsumeForEvolution*>(s_navigation->last.Get());
    ASSERT_TRUE(again);
    EXPECT_TRUE(dynamic_cast<DefaultAgentChoiceMode*>(again->mode.Get()));
    EXPECT_TRUE(c->TryResolve<Fsm::IState>(S("AgentChoicesListUIState")));
}

TEST_F(EvolutionDialogTest, TheItemViewShowsOwnedLevelAndNameAndTheListViewItsEmptyMark) {
    Own("ace", {1, 1});
    Own("eve", {1, 1});
    auto list = List(Consume(Agent("ace"), 1, {}));
    root = OndraEngine::GameObject::New(S("AgentChoicesDialog").Get());
    // The item view is put together by hand under the dialog's root, so the check of its labels
    // and button needs neither a grid nor a factory.
    GoRef itemGo = Child(root, "000");
    auto item = itemGo->AddComponent<AgentForEvolutionItemView>();
    item->NameLabel = Localized(itemGo, "Name");
    item->TrainingLevelLabel = Localized(itemGo, "Level");
    item->OwnedCountLabel = Localized(itemGo, "Owned");
    item->FactionSprite = Child(itemGo, "Faction")->AddComponent<UISprite>();
    item->FrameWidget = Child(itemGo, "Frame")->AddComponent<UISprite>();
    item->ItemButton = Child(itemGo, "Button")->AddComponent<UIButton>();
    item->set_viewModel(list->agents()->get_Item(0));
    EXPECT_EQ(Literal(item->NameLabel), "EVE");
    EXPECT_EQ(Literal(item->TrainingLevelLabel), "1");
    // The number is the count of copies, two at level 1, behind the word from the catalogue. The
    // name above it is in capitals, though the view model holds "Eve".
    EXPECT_EQ(Literal(item->OwnedCountLabel), "Owned 2");
    EXPECT_TRUE(item->ItemButton->get_isEnabled());
    EXPECT_FLOAT_EQ(item->FrameWidget->get_color().b, 1.0f);
    EXPECT_FLOAT_EQ(item->FrameWidget->get_color().r, 0.0f);
    item->ItemButton->OnClick();
    EXPECT_EQ(Log(), std::vector<std::string>{"consume eve"});
    // The item's view model belongs to the list, which is destroyed at the end of the test. The
    // view lets go of it before that happens.
    item->set_viewModel(nullptr);

    // No agent holds a copy at level 3, so this list has no rows and the empty mark must show as
    // soon as the view is bound.
    auto empty = List(Consume(Agent("ace"), 3, {}));
    auto view = root->AddComponent<AgentChoicesListView>();
    view->EmptyIndicator = Child(root, "Empty");
    view->ExitButton = Child(root, "Exit")->AddComponent<UIButton>();
    view->set_viewModel(empty);
    EXPECT_TRUE(view->EmptyIndicator->get_activeSelf());
    Log().clear();
    view->ExitButton->OnClick();
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    // The view changes straight from the empty list to the filled one, without a null in between.
    // The mark must follow the new model and not keep the old state.
    view->set_viewModel(list);
    EXPECT_FALSE(view->EmptyIndicator->get_activeSelf());
    view->set_viewModel(nullptr);
    empty->Destroy();
    list->Destroy();
}

// A new item goes under the grid as the widget kit puts children: the grid's layer, no offset,
// turn or scale, whatever the item's prefab held; then it is active.
TEST_F(EvolutionDialogTest, TheListViewPutsANewItemUnderItsGrid) {
    root = OndraEngine::GameObject::New(S("AgentChoicesDialog").Get());
    GoRef gridGo = Child(root, "Grid");
    // The grid's layer is 5 and the item's is 3, both unlike the default of 0, so the final value
    // shows where the layer was taken from.
    gridGo->set_layer(5);
    auto view = root->AddComponent<AgentChoicesListView>();
    view->ItemsRoot = gridGo->AddComponent<UIVirtualGrid>();
    // A static local can be used by the factory lambda without a capture. It holds a single
    // object, so the factory gives the same item again if it is called twice.
    static GoRef s_made;
    s_made = OndraEngine::GameObject::New(S("AgentForEvolutionItemView").Get());
    s_made->set_layer(3);
    // Position, scale and the active flag start away from the values expected later. If CreateItem
    // skipped one of these resets, the value set here would still be there.
    s_made->get_transform()->set_localPosition({5.0f, 6.0f, 7.0f});
    s_made->get_transform()->set_localScale({2.0f, 2.0f, 2.0f});
    s_made->SetActive(false);
    s_made->AddComponent<AgentForEvolutionItemView>();
    view->Setup(AgentForEvolutionItemViewFactory::Static(
        [] { return s_made->GetComponent<AgentForEvolutionItemView>(); }));
    auto item = view->CreateItem();
    GoRef made = item->get_gameObject();
    EXPECT_EQ(made->get_transform()->get_parent().Get(), gridGo->get_transform().Get());
    EXPECT_EQ(made->get_layer(), 5);
    const OndraEngine::Vector3 position = made->get_transform()->get_localPosition();
    const OndraEngine::Vector3 scale = made->get_transform()->get_localScale();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_EQ(position.z, 0.0f);
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_TRUE(made->get_activeSelf());
    // The static would otherwise keep its reference for the rest of the program's run, after the
    // object itself was destroyed with the root.
    s_made = nullptr;
}

// ---- the success dialogs

TEST_F(EvolutionDialogTest, TheSuccessDialogsReadTheirAgentsAndKnowTheMaximum) {
    using AgentEvolutionSuccess::AgentEvolutionSuccessViewModel;
    using AgentTrainingSuccess::AgentTrainingSuccessViewModel;
    const auto close = System::Action<>::Static([] { Log().push_back("close"); });
    // The first agent is the one that evolves and gives its name; the other two were used up for
    // it and fill the second and third icon.
    auto evolved = AgentEvolutionSuccessViewModel::New(rules, 9, Agent("ace"), Agent("bob"),
                                                       Agent("cat"), close);
    EXPECT_EQ(Text(evolved->agentName()->get_value()), "Ace");
    EXPECT_EQ(Text(evolved->agentIcon0()->get_value()), "ace_icon");
    EXPECT_EQ(Text(evolved->agentIcon1()->get_value()), "bob_icon");
    EXPECT_EQ(Text(evolved->agentIcon2()->get_value()), "cat_icon");
    EXPECT_EQ(evolved->finalTrainingLevel()->get_value(), 9);
    EXPECT_TRUE(evolved->isMaxTrainingLevel()->get_value());
    // A training involves one agent, so both icons come from eve. Level 4 is below the common
    // maximum of 9, and the flag stays off.
    auto trained = AgentTrainingSuccessViewModel::New(rules, 4, Agent("eve"), close);
    EXPECT_EQ(Text(trained->agentIcon0()->get_value()), "eve_icon");
    EXPECT_EQ(Text(trained->agentIcon1()->get_value()), "eve_icon");
    EXPECT_FALSE(trained->isMaxTrainingLevel()->get_value());
    trained->Close();
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    // The helper turns the name into capitals before it fills the format, so "Eve" goes in and
    // "EVE reached" comes out.
    EXPECT_EQ(Text(SuccessReachedLine(S("Eve"))), "EVE reached");
    EXPECT_EQ(Text(SuccessLevelLine(false, 4)), "Level 4");
    // The flag picks the text. When it is set, the number is not shown at all.
    EXPECT_EQ(Text(SuccessLevelLine(true, 9)), "Top level");
    evolved->Destroy();
    trained->Destroy();
}

// A position curve of `seconds` on its own object under `parent`.
ferrox::Ref<UIAnimationCurvesBase> Slide(const GoRef& parent, const char* name, float seconds) {
    GoRef go = Child(parent, name);
    // The object is inactive while the component is added and filled in. In Unity a component on
    // an active object wakes up during AddComponent, which would be before the curve below is set.
    go->SetActive(false);
    auto curves = go->AddComponent<UIAnimationCurvesPosition>();
    curves->AnimatePositionX = true;
    // The curve runs in a straight line from 0 to 10, and its last key at `seconds` sets how long
    // the animation takes.
    curves->PositionX = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, seconds, 10.0f);
    go->SetActive(true);
    return curves;
}

TEST_F(EvolutionDialogTest, TheTrainingSuccessShowsTheOldLevelUntilTheBurstThenClosesItself) {
    using namespace AgentTrainingSuccess;
    root = OndraEngine::GameObject::New(S("AgentTrainingSuccessView").Get());
    auto view = root->AddComponent<AgentTrainingSuccessView>();
    view->AgentIcon0 = Child(root, "Icon0")->AddComponent<UITextureDistortion>();
    view->AgentIcon1 = Child(root, "Icon1")->AddComponent<UITextureDistortion>();
    view->AgentTrainingLevel = Localized(root, "Level");
    view->AgentTextLevelLabelTop = Localized(root, "Top");
    view->AgentTextLevelLabelBottom = Localized(root, "Bottom");
    view->EvolutionGroup = Child(root, "Before");
    view->EvolutionSuccessGroup = Child(root, "After");
    view->FadeInDialogueCurves = Slide(root, "Fade", 0.2f);
    // The prefab's delay is replaced by the dialog's own 3.2 s.
    view->Label1SlideOut = Slide(root, "SlideOut", 0.1f);
    view->Label1SlideOut->Delay = 0.0f;
    // This audio manager writes the sounds it is asked to play into the same log as the close
    // action, so their order can be checked together.
    view->Setup(nullptr, Audio::Testing::NewEchoingAudio(Audio::Testing::AudioCall::Sound, Log()));
    auto vm = AgentTrainingSuccessViewModel::New(
        rules, 4, Agent("eve"), System::Action<>::Static([] { Log().push_back("close"); }));
    view->set_viewModel(vm);
    EXPECT_EQ(Literal(view->AgentTextLevelLabelTop), "EVE reached");
    EXPECT_EQ(Literal(view->AgentTextLevelLabelBottom), "Level 4");
    // The new level is 4, and until the burst the dialog shows the level before it, 4 - 1 = 3.
    EXPECT_EQ(Literal(view->AgentTrainingLevel), "3");
    EXPECT_TRUE(view->EvolutionGroup->get_activeSelf());
    EXPECT_FALSE(view->EvolutionSuccessGroup->get_activeSelf());
    int frames = 0;
    // Runs until something reaches the log, with a limit so that a stuck animation fails the test
    // instead of hanging it. While the log is empty, the old level must still be on show.
    for (; frames < 400 && Log().empty(); ++frames) {
        Frame();
        if (Log().empty())
            EXPECT_EQ(Literal(view->AgentTrainingLevel), "3") << frames;
    }
    // Fade in (0.2 s), the slide-out after 3.2 s (0.1 s), fade out (0.2 s): no input needed.
    EXPECT_GE(frames, 170);
    // Staying under the limit shows that the loop ended because of the sound and not because the
    // frames ran out.
    EXPECT_LT(frames, 400);
    EXPECT_EQ(Log(), (std::vector<std::string>{"sound TrainingLevelIncreases"}));
    // The sound marks the burst and the close comes later, once the dialog has faded out. These
    // further frames give the fade time to finish.
    for (int i = 0; i < 40 && Log().size() < 2; ++i)
        Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"sound TrainingLevelIncreases", "close"}));
    EXPECT_EQ(Literal(view->AgentTrainingLevel), "4");
    EXPECT_FALSE(view->EvolutionGroup->get_activeSelf());
    EXPECT_TRUE(view->EvolutionSuccessGroup->get_activeSelf());
    EXPECT_TRUE(view->AgentIcon0->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->AgentIcon1->get_gameObject()->get_activeSelf());
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// A tap on the dim (the click blocker beside the dialog) closes either twin at once, and only
// once: the animation, stopped, does not close it again at its end, and a second tap finds
// nothing; unwired, the dim no longer closes it.
TEST_F(EvolutionDialogTest, ATapOnTheDimClosesEitherSuccessDialogOnce) {
    struct Case {
        const char* name;
        // Function pointers let both dialogs go through the same steps although their types are
        // unrelated. The view model comes back through the last parameter, which keeps it alive
        // and lets the loop destroy it.
        void (*make)(const GoRef& root, const GoRef& dim, ObjectRef rules,
                     ferrox::Ref<AgentRef> agent, ObjectRef& vm);
    };
    const Case cases[] = {
        {"training",
         +[](const GoRef& root, const GoRef& dim, ObjectRef rules, ferrox::Ref<AgentRef> agent,
             ObjectRef& vm) {
             using namespace AgentTrainingSuccess;
             auto view = root->AddComponent<AgentTrainingSuccessView>();
             // Two seconds of fading are long enough for the tap to land while the animation is
             // still running.
             view->FadeInDialogueCurves = Slide(root, "Fade", 2.0f);
             view->Setup(nullptr, nullptr);
             // The dim is handed over before the view model is bound. It is an object of its own
             // and not a child of the dialog, so it can outlive the dialog in the last step.
             view->SetDim(dim);
             auto model = AgentTrainingSuccessViewModel::New(
                 rules, 4, agent, System::Action<>::Static([] { Log().push_back("close"); }));
             view->set_viewModel(model);
             vm = model;
         }},
        {"evolution",
         +[](const GoRef& root, const GoRef& dim, ObjectRef rules, ferrox::Ref<AgentRef> agent,
             ObjectRef& vm) {
             using namespace AgentEvolutionSuccess;
             auto view = root->AddComponent<AgentEvolutionSuccessView>();
             view->FadeInDialogueCurves = Slide(root, "Fade", 2.0f);
             view->Setup(nullptr, nullptr);
             view->SetDim(dim);
             auto model = AgentEvolutionSuccessViewModel::New(
                 rules, 4, agent, agent, agent,
                 System::Action<>::Static([] { Log().push_back("close"); }));
             view->set_viewModel(model);
             vm = model;
         }},
    };
    for (const Case& k : cases) {
        Log().clear();
        root = OndraEngine::GameObject::New(S("SuccessView").Get());
        GoRef dim = OndraEngine::GameObject::New(S("ClickBlocker").Get());
        ObjectRef vm;
        k.make(root, dim, ObjectRef(rules), Agent("eve"), vm);
        for (int i = 0; i < 10; ++i)
            Frame();
        // The ten frames before the tap must not close the dialog by themselves, or the next check
        // would prove nothing about the tap.
        EXPECT_TRUE(Log().empty()) << k.name << ": closed before the tap";
        // This stands in for a real tap by sending the message under the name that NGUI uses.
        // Without a required receiver, the call is also valid once nothing listens on the dim any
        // more.
        dim->SendMessage(S("OnClick").Get(), nullptr,
                         OndraEngine::SendMessageOptions::DontRequireReceiver);
        EXPECT_EQ(Log(), std::vector<std::string>{"close"}) << k.name;
        dim->SendMessage(S("OnClick").Get(), nullptr,
                         OndraEngine::SendMessageOptions::DontRequireReceiver);
        // These frames run well past the point where the stopped animation would have ended, so a
        // second close would show up in the log.
        for (int i = 0; i < 400; ++i)
            Frame();
        EXPECT_EQ(Log(), std::vector<std::string>{"close"}) << k.name << ": closed twice";
        // The dialog is destroyed while the dim lives on. The tap after it must find the
        // connection gone.
        OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
        dim->SendMessage(S("OnClick").Get(), nullptr,
                         OndraEngine::SendMessageOptions::DontRequireReceiver);
        EXPECT_EQ(Log(), std::vector<std::string>{"close"}) << k.name << ": a dead dialog closed";
        // The dim has no parent, so destroying the root did not remove it, and TearDown looks at
        // the root alone.
        OndraEngine::Object::DestroyImmediate(dim.Get());
        // The two view models are stored as plain objects. The cast goes to the base class they
        // share, which has the Destroy method.
        dynamic_cast<UIIoC::Common::ViewModels::BaseViewModel*>(vm.Get())->Destroy();
    }
}

TEST_F(EvolutionDialogTest, TheEvolutionSuccessAtTheMaximumSaysSoHidesTheConsumedAndCloses) {
    using namespace AgentEvolutionSuccess;
    root = OndraEngine::GameObject::New(S("AgentEvolutionSuccessView").Get());
    auto view = root->AddComponent<AgentEvolutionSuccessView>();
    view->AgentIcon1 = Child(root, "Icon1")->AddComponent<Vorn::UIAnimation::UITextureCustom>();
    view->AgentIcon2 = Child(root, "Icon2")->AddComponent<Vorn::UIAnimation::UITextureCustom>();
    view->AgentTrainingLevel = Localized(root, "Level");
    view->AgentTextLevelLabelBottom = Localized(root, "Bottom");
    view->EvolutionSuccessGroup = Child(root, "After");
    view->Setup(nullptr, nullptr);
    auto vm = AgentEvolutionSuccessViewModel::New(
        rules, 9, Agent("ace"), Agent("bob"), Agent("cat"),
        System::Action<>::Static([] { Log().push_back("close"); }));
    // Without curves the whole sequence runs at once.
    view->set_viewModel(vm);
    // The close is already in the log when the binding returns, without a single frame having
    // passed. With no curve to wait for, no step of the sequence may hold up the next.
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    EXPECT_EQ(Literal(view->AgentTextLevelLabelBottom), "Top level");
    EXPECT_EQ(Literal(view->AgentTrainingLevel), "9");
    EXPECT_FALSE(view->AgentIcon1->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->AgentIcon2->get_gameObject()->get_activeSelf());
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(EvolutionDialogTest, TheSuccessFactoriesMakeANewDialogStateEachTime) {
    ferrox::New<AgentEvolutionSuccess::AgentEvolutionSuccessRegistration>()->Register(c.Get());
    ferrox::New<AgentTrainingSuccess::AgentTrainingSuccessRegistration>()->Register(c.Get());
    // The plus sign turns each lambda into a plain function pointer. The braces need elements of
    // one type, and two lambdas would have two different ones.
    for (ObjectRef (*make)(DI::Container&) :
         {+[](DI::Container& c) {
              return c.Resolve<AgentEvolutionSuccessUIStateFactory>()->Invoke();
          },
          +[](DI::Container& c) {
              return c.Resolve<AgentTrainingSuccessUIStateFactory>()->Invoke();
          }}) {
        ObjectRef first = make(*c);
        // The first state is still held while the second is made, so different addresses really
        // mean two objects.
        ObjectRef second = make(*c);
        ASSERT_TRUE(first);
        EXPECT_NE(first.Get(), second.Get());
        EXPECT_TRUE(ferrox::IsInstanceOf(first.Get(), ferrox::ClassOf<Common::StartableUIState>()));
    }
}

TEST_F(EvolutionDialogTest, TheSuccessViewModelFactoriesCloseThroughTheirExitEvents) {
    AgentsScreenRegistrationSteps::Register(c);
    ferrox::New<AgentEvolutionSuccess::AgentEvolutionSuccessRegistration>()->Register(c.Get());
    ferrox::New<AgentTrainingSuccess::AgentTrainingSuccessRegistration>()->Register(c.Get());
    // The caller gives just the level and the agents. The rules and the close action come from the
    // container, which is why the registrations above have to run first.
    auto evolved =
        c->Resolve<AgentEvolutionSuccess::AgentEvolutionSuccessViewModelFactory>()->Invoke(
            3, Agent("ace"), Agent("bob"), Agent("cat"));
    ASSERT_TRUE(evolved);
    EXPECT_EQ(evolved->finalTrainingLevel()->get_value(), 3);
    EXPECT_EQ(Text(evolved->agentIcon2()->get_value()), "cat_icon");
    auto trained = c->Resolve<AgentTrainingSuccess::AgentTrainingSuccessViewModelFactory>()->Invoke(
        2, Agent("bob"));
    ASSERT_TRUE(trained);
    EXPECT_EQ(trained->finalTrainingLevel()->get_value(), 2);
    // Drops whatever was logged while the dialogs were being set up, so the comparison below sees
    // just the two closes.
    Log().clear();
    evolved->Close();
    trained->Close();
    // Each dialog leaves through an event class of its own. If the two factories shared one or had
    // them swapped, the log would show it, as the closes run in a known order.
    EXPECT_EQ(Log(), (std::vector<std::string>{"nav EvtExitFromAgentEvolutionSuccess",
                                               "nav EvtExitFromAgentTrainingSuccess"}));
    evolved->Destroy();
    trained->Destroy();
}

} // namespace
} // namespace EvolutionDialogs
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
