// The agents screen's views over the registered view models on the real rules: a card's texts,
// tints, groups and shade; a row's card places; a slot's state display; a preset's pre-placed
// slots; the buy and assign tab's pager and prompts; the screen's tabs, badge and sub-view.
#include "AgentsTestWorld.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Agents/AgentEvolutionViews.h"
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViews.h"
#include "UI/Screens/Agents/AgentsScreenRegistration.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/UIWidgetAnchor.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {
namespace ScreenViews {
namespace {

namespace M = Tarnwick::Game::Model;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
using M::Enums::TeamSlot;

// The three agents cover the cases of the list: Bo is the cheapest, Ada costs more, and Cy is
// locked behind player level 40 although his price lies between theirs. They are declared in an
// order that differs from the one shown.
const char* kRoster =
    R"(<r refClass="AgentRef" id="ada" nameId="Ada" icon="ada_icon" rarity="Rare" cost_MON="1000" tDelta_O="1:10" tDelta_D="1:20"/>
    <r refClass="AgentRef" id="bo" nameId="Bo" rarity="Common" cost_MON="50" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="cy" nameId="Cy" rarity="Epic" cost_MON="500" unlockType="PlayerLevel" unlockValue="40" tDelta_O="1:1" tDelta_D="1:1"/>)";

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The label goes on the object first and the localization component after it, so the label is
// already there when its companion arrives.
LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Reads the text a view has set as it stands, not a localization key. Comparisons can therefore
// use the final wording, such as "1/" followed by the maximum level.
std::string Literal(const LabelRef& label) {
    return Text(label->get_nonLocalizedText());
}

// Builds by hand the objects a card view works on and wires each field. Every group gets a child
// of its own, so the active flag of one says nothing about another and a test can check them one
// by one.
ferrox::Ref<AgentItemView> CardUnder(const GoRef& parent) {
    GoRef go = Child(parent, "AgentItemView");
    auto card = go->AddComponent<AgentItemView>();
    card->NameLabel = Localized(go, "Name");
    card->LevelLabel = Localized(go, "Level");
    card->OffenseLabel = Localized(go, "Offense");
    card->RemainingSecLabel = Localized(go, "Remaining");
    card->AgentImage = Child(go, "Photo")->AddComponent<UITexture>();
    card->Background = Child(go, "Background")->AddComponent<UISprite>();
    card->ItemButton = Child(go, "Button")->AddComponent<UIButton>();
    card->Shade = Child(go, "Shade");
    card->InjuredGroup = Child(go, "Injured");
    card->BuyGroup = Child(go, "Buy");
    card->AssignGroup = Child(go, "Assign");
    card->DossierGroup = Child(go, "Dossier");
    card->HealGroup = Child(go, "Heal");
    return card;
}

// Does the same for a team slot. The three groups are separate children because more than one can
// show at once, as with an agent that is both assigned and injured.
ferrox::Ref<TeamSlotItemView> SlotUnder(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    auto slot = go->AddComponent<TeamSlotItemView>();
    slot->SlotNameLabel = Localized(go, "Name");
    slot->EffectLabel = Localized(go, "Effect");
    slot->InjuryTimerLabel = Localized(go, "Timer");
    slot->SlotButton = Child(go, "Button")->AddComponent<UIButton>();
    slot->AgentPhoto = Child(go, "Photo")->AddComponent<UITexture>();
    slot->LockedGroup = Child(go, "Locked");
    slot->InjuredGroup = Child(go, "Injured");
    slot->AssignedGroup = Child(go, "Assigned");
    return slot;
}

// Fixture for views over real view models: the screen's own registration fills the container, and
// all the objects hang under one root that is destroyed after each test. Tests unwire a view
// before they destroy its view model.
class ScreenViewTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        // The two entries are the strings the card's texts are built from. With "{0}/{1}", level 1
        // of a maximum of 9 would read "1/9".
        Localization::Testing::InstallCatalogues(
            {{"en", {{{"", "IDS_SPEED"}, "Speed"}, {{"", "IDS_LVL_X_SLASH_Y"}, "{0}/{1}"}}}});
        Load(kRoster);
        AgentsScreenRegistrationSteps::Register(c);
        // Only the second flag is logged, as "bottom on" or "bottom off"; the first is ignored.
        c->Register<Common::SetMainBarVisibility>([](CRef) {
            return Common::SetMainBarVisibility::Static([](bool, bool bottom) {
                Log().push_back(std::string("bottom ") + (bottom ? "on" : "off"));
            });
        });
        root = OndraEngine::GameObject::New(S("Root").Get());
    }
    // The root goes at once and not at the end of a frame, while the base fixture's world still
    // stands. It is skipped if it was never made or is already destroyed.
    void TearDown() override {
        Localization::Strings::Destroy();
        if (root && OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        AgentsTest::TearDown();
    }
    // Makes a real card model through the container. The mode object is passed in by the caller,
    // so cards given the same one all react when it is written to. The caller destroys the model.
    ferrox::Ref<AgentItem::IAgentItemViewModel> CardModel(const char* id, const ObjectRef& mode) {
        return c->Resolve<AgentGroup::AgentFactory>()->Invoke(Agent(id), mode);
    }
    GoRef root;
    // Static so that the evolvee picker, a lambda without captures, can read it.
    static inline ferrox::Ref<AgentRef> s_bo;
};

TEST_F(ScreenViewTest, ACardShowsItsAgentActionInjuryAndShade) {
    const ObjectRef mode = NewMode();
    auto card = CardUnder(root);
    auto unowned = CardModel("ada", mode);
    card->set_viewModel(unowned);
    EXPECT_EQ(Literal(card->NameLabel), "ADA");
    // The 10 comes from the "1:10" in Ada's tDelta_O, the value for level 1, and not from the 20
    // in her tDelta_D. The bracketed parts are colour markup inside the label text.
    EXPECT_EQ(Literal(card->OffenseLabel), "[00FFFF]Speed:[-] 10");
    // An agent not yet owned shows as level 1. The maximum is taken from the view model, so the
    // test does not fix that number.
    EXPECT_EQ(Literal(card->LevelLabel), "1/" + std::to_string(unowned->levelMax()->get_value()));
    EXPECT_TRUE(card->BuyGroup->get_activeSelf());
    EXPECT_FALSE(card->DossierGroup->get_activeSelf());
    EXPECT_FALSE(card->Shade->get_activeSelf());
    auto locked = CardModel("cy", mode);
    // The same card is given a second model without being cleared first, so the view has to switch
    // off what the first one turned on: the buy group gives way to the dossier group.
    card->set_viewModel(locked);
    EXPECT_TRUE(card->DossierGroup->get_activeSelf());
    EXPECT_FALSE(card->BuyGroup->get_activeSelf());
    EXPECT_FLOAT_EQ(card->Background->get_color().g, 235.0f / 255.0f); // locked: yellow
    // The photo of a locked agent is dimmed to half brightness. The same value is expected for an
    // injured one below.
    EXPECT_FLOAT_EQ(card->AgentImage->get_color().r, 0.5f);

    auto bo = Own("bo", {1});
    // Bo is injured before his model is made, so the card starts out in the injured state and does
    // not have to change into it.
    rules->IncapacitateAgent(bo);
    auto injured = CardModel("bo", mode);
    card->set_viewModel(injured);
    EXPECT_TRUE(card->HealGroup->get_activeSelf());
    EXPECT_TRUE(card->InjuredGroup->get_activeSelf());
    // Thirty hours remain and they are shown as hours: the text does not turn 24 of them into a
    // day.
    EXPECT_EQ(Literal(card->RemainingSecLabel), "30:00:00");
    EXPECT_FLOAT_EQ(card->AgentImage->get_color().r, 0.5f);
    // While the dossier assigns another agent, this card is shaded.
    WriteAgentMode(mode.Get(), AssignSlotMode::New(Agent("ada")));
    EXPECT_TRUE(card->Shade->get_activeSelf());
    // The view lets go of its model before the models are destroyed, so it is never left wired to
    // a dead one.
    card->set_viewModel(nullptr);
    for (auto& vm : {unowned, locked, injured})
        vm->Destroy();
}

TEST_F(ScreenViewTest, ARowFillsItsPlacesAndHidesThoseBeyondItsWindow) {
    const ObjectRef mode = NewMode();
    GoRef rowGo = Child(root, "AgentGroupView");
    auto row = rowGo->AddComponent<AgentGroupView>();
    // A row shows as many cards as it has places, here three. Each place is a bare transform until
    // the factory below puts a card under it.
    row->AgentRoots = ferrox::ArrayRef<ferrox::Ref<OndraEngine::Transform>>::New(3);
    for (int i = 0; i < 3; ++i)
        row->AgentRoots[i] = Child(rowGo, "place")->get_transform();
    // The card factory is handed over before any model is set, because the row needs it to fill
    // its places.
    row->Setup(AgentGroupCardFactory::Static([](ferrox::Ref<OndraEngine::Transform> place) {
        return CardUnder(GoRef(place->get_gameObject()));
    }));
    // The real tab is made for its list: its query supplies the agents in order, both to its own
    // groups and to the shorter window made later.
    auto tab = ferrox::Ref<AgentAssignViewModel>(dynamic_cast<AgentAssignViewModel*>(
        c->Resolve<AgentAssignViewModelFactory>()->Invoke().Get()));
    // Stops the test here if the cast failed, since the lines below go through this reference.
    ASSERT_TRUE(tab);
    auto groups = tab->groups();
    ASSERT_EQ(groups->get_Count(), 1); // three agents: one row
    // The one group covers all three agents, so every place is filled and none is hidden.
    row->set_viewModel(groups->get_Item(0));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(row->agents()[i]->get_gameObject()->get_activeSelf()) << i;
    // The list's order: for sale by price, then the locked one.
    EXPECT_EQ(Literal(row->agents()[0]->NameLabel), "BO");
    EXPECT_EQ(Literal(row->agents()[1]->NameLabel), "ADA");
    EXPECT_EQ(Literal(row->agents()[2]->NameLabel), "CY");
    // A window of two (from the second position): the third place hides.
    auto shorter = c->Resolve<AgentAssignGroupFactory>()->Invoke(
        mode, AgentGroup::AgentQuery::Create<&AgentAssignViewModel::Query>(tab), 1, 3);
    // The same row takes a shorter group. Position 1 of the full list is Ada, so she moves to the
    // first place and Cy to the second, and the third has nobody left.
    row->set_viewModel(shorter);
    EXPECT_EQ(Literal(row->agents()[0]->NameLabel), "ADA");
    EXPECT_TRUE(row->agents()[1]->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(row->agents()[2]->get_gameObject()->get_activeSelf());
    row->set_viewModel(nullptr);
    // The shorter group goes before the tab, because its query is bound to the tab's own method.
    shorter->Destroy();
    tab->Destroy();
}

TEST_F(ScreenViewTest, ASlotShowsItsStateAndALockedOneTakesNoTap) {
    auto bo = Own("bo", {1});
    // Bo is seated in the second slot of preset 0, which is the preset both slot models below are
    // made for.
    Seat(0, TeamSlot::Slot2, bo);
    rules->IncapacitateAgent(bo);
    const ObjectRef mode = NewMode();
    auto locked = SlotUnder(root, "Locked");
    // The fourth slot is still locked for the test's player. The lock comes from the rules, not
    // from anything set on the view.
    auto lockedVm = c->Resolve<TeamSlotItemViewModelFactory>()->Invoke(0, TeamSlot::Slot4, mode);
    locked->set_viewModel(lockedVm);
    EXPECT_EQ(Literal(locked->EffectLabel), "LOCKED");
    EXPECT_EQ(Literal(locked->SlotNameLabel), "FOURTH");
    EXPECT_TRUE(locked->LockedGroup->get_activeSelf());
    EXPECT_FALSE(locked->AssignedGroup->get_activeSelf());
    // A locked slot's button is switched off. The injured slot below keeps its button on, as its
    // agent can still be acted upon.
    EXPECT_FALSE(locked->SlotButton->get_isEnabled());
    auto injured = SlotUnder(root, "Injured");
    auto injuredVm = c->Resolve<TeamSlotItemViewModelFactory>()->Invoke(0, TeamSlot::Slot2, mode);
    injured->set_viewModel(injuredVm);
    // Injured and assigned show together: an injury does not take the agent out of his slot.
    EXPECT_TRUE(injured->InjuredGroup->get_activeSelf());
    EXPECT_TRUE(injured->AssignedGroup->get_activeSelf());
    EXPECT_TRUE(injured->SlotButton->get_isEnabled());
    EXPECT_EQ(Literal(injured->InjuryTimerLabel), "30:00:00");
    EXPECT_FLOAT_EQ(injured->AgentPhoto->get_color().r, 0.5f);
    // Both views are cleared first and the two models destroyed after that.
    locked->set_viewModel(nullptr);
    injured->set_viewModel(nullptr);
    lockedVm->Destroy();
    injuredVm->Destroy();
}

TEST_F(ScreenViewTest, TheTabPagesPresetsShowsPromptsAndTheActiveTeamMark) {
    GoRef tabGo = Child(root, "AgentAssignView");
    auto view = tabGo->AddComponent<AgentAssignView>();
    view->TeamPresetsGrid = Child(tabGo, "Presets")->AddComponent<UIGrid>();
    view->ActiveTeamIndicator = Child(tabGo, "Active");
    view->InactiveTeamIndicator = Child(tabGo, "Inactive");
    view->AssignGroup = Child(tabGo, "Assign");
    view->AssignSlotGroup = Child(tabGo, "AssignSlot");
    view->AssignAgentGroup = Child(tabGo, "AssignAgent");
    view->NextPresetButton = Child(tabGo, "Next")->AddComponent<UIButton>();
    // The preset factory captures nothing, so it reaches the local list through this static
    // pointer, which is set again on every run. The list keeps the presets in the order they were
    // made, so made[0] is preset 0.
    static std::vector<ferrox::Ref<TeamPresetItemView>>* s_made;
    std::vector<ferrox::Ref<TeamPresetItemView>> made;
    s_made = &made;
    // Only the preset factory is supplied. With a null host the tab stays under the object it was
    // put on, and this test leaves the agent rows alone.
    view->Setup(nullptr, TeamPresetItemViewFactory::Static([] {
                    GoRef go = OndraEngine::GameObject::New(S("TeamPresetItemView").Get());
                    auto preset = go->AddComponent<TeamPresetItemView>();
                    preset->inactiveGroup = Child(go, "Inactive");
                    // The five slot views are placed beforehand, as part of the preset. The preset
                    // has to give each one the model of its own slot and makes no views for them.
                    preset->slotViews = ferrox::ArrayRef<ferrox::Ref<TeamSlotItemView>>::New(5);
                    for (int i = 0; i < 5; ++i)
                        preset->slotViews[i] = SlotUnder(go, "slot");
                    s_made->push_back(preset);
                    return preset;
                }),
                nullptr);
    auto vm = ferrox::Ref<IAgentAssignViewModel>(dynamic_cast<IAgentAssignViewModel*>(
        c->Resolve<AgentAssignViewModelFactory>()->Invoke().Get()));
    view->set_viewModel(vm);
    ASSERT_EQ(made.size(), 3u);
    // Presets are named by their index with a leading zero, so the second one is "01".
    EXPECT_EQ(Text(made[1]->get_gameObject()->get_name()), "01");
    // Every preset stands in the carousel, which centres on the selected one.
    EXPECT_TRUE(made[0]->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(made[1]->get_gameObject()->get_activeSelf());
    EXPECT_EQ(vm->selectedPresetIndex()->get_value(), 0);
    // Preset 0 is both the selected one and the active team, so the active mark shows and only the
    // other presets carry their inactive group.
    EXPECT_TRUE(view->ActiveTeamIndicator->get_activeSelf());
    EXPECT_FALSE(made[0]->inactiveGroup->get_activeSelf());
    EXPECT_TRUE(made[1]->inactiveGroup->get_activeSelf());
    // Each pre-placed slot shows its own slot.
    EXPECT_EQ(Literal(made[0]->slotViews[1]->SlotNameLabel), "SECOND");
    // The tap goes through the button, so the view's wiring is tested along with the model. Paging
    // only changes the selection: preset 1 is shown but is not the active team, so the two marks
    // swap.
    view->NextPresetButton->OnClick();
    EXPECT_EQ(vm->selectedPresetIndex()->get_value(), 1);
    EXPECT_TRUE(made[0]->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->ActiveTeamIndicator->get_activeSelf());
    EXPECT_TRUE(view->InactiveTeamIndicator->get_activeSelf());
    EXPECT_FALSE(view->AssignGroup->get_activeSelf());
    // Writing the mode stands in for a tap on the second slot of preset 1. The common prompt group
    // opens with the one for picking an agent, while the prompt for picking a slot stays closed.
    vm->mode()->set_value(AssignAgentMode::New(TeamSlot::Slot2, 1));
    EXPECT_TRUE(view->AssignGroup->get_activeSelf());
    EXPECT_TRUE(view->AssignAgentGroup->get_activeSelf());
    EXPECT_FALSE(view->AssignSlotGroup->get_activeSelf());
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(ScreenViewTest, TheTabGoesUnderItsHostAndItsRootSpansTheHost) {
    GoRef hostGo = Child(root, "container");
    // The host's size and its offset of -35 differ from the tab's own values, so a tab that
    // ignored its host would show up in the checks below.
    ferrox::Ref<UIWidget> host = hostGo->AddComponent<UIWidget>();
    host->SetDimensions(1240, 446);
    hostGo->get_transform()->set_localPosition({0.0f, -35.0f, 0.0f});
    // The tab is made without a parent, so finding it under the host afterwards can only be the
    // work of Setup().
    GoRef tabGo = OndraEngine::GameObject::New(S("AgentAssignView").Get());
    auto view = tabGo->AddComponent<AgentAssignView>();
    view->RootWidget = Child(tabGo, "RootWidget")->AddComponent<UIWidget>();
    // The root starts at 1200 by 400, and reading 1240 by 446 later proves that it was resized to
    // the host.
    view->RootWidget->SetDimensions(1200, 400);
    view->Setup(nullptr, nullptr, host);
    EXPECT_EQ(tabGo->get_transform()->get_parent().Get(), hostGo->get_transform().Get());
    EXPECT_EQ(UIWidgetAnchor::TargetOf(*view->RootWidget).Get(), hostGo->get_transform().Get());
    EXPECT_EQ(view->RootWidget->get_width(), 1240);
    EXPECT_EQ(view->RootWidget->get_height(), 446);
    // It follows the host when the host changes size.
    host->SetDimensions(1000, 300);
    // The anchor is updated by hand, so the new size can be read at once without running a frame.
    view->RootWidget->UpdateAnchors();
    EXPECT_EQ(view->RootWidget->get_width(), 1000);
    EXPECT_EQ(view->RootWidget->get_height(), 300);
}

// The train and evolve tabs: each goes under the screen's container and its anchoring root spans
// the container, following it when it changes size.
TEST_F(ScreenViewTest, TheTrainAndEvolveTabsGoUnderTheirHostAndTheirAnchorSpansTheHost) {
    // The two views share no type the test could use for both, so each case wraps its own building
    // and wiring in a function and returns the widget that should follow the host.
    struct Case {
        const char* tab;
        std::function<ferrox::Ref<UIWidget>(const GoRef&, const ferrox::Ref<UIWidget>&)> place;
    };
    const Case cases[] = {
        {"AgentTrainingView",
         [](const GoRef& tabGo, const ferrox::Ref<UIWidget>& host) {
             auto view = tabGo->AddComponent<AgentTraining::AgentTrainingView>();
             view->AnchoringRoot = Child(tabGo, "AnchoringRoot")->AddComponent<UIWidget>();
             // The small starting size cannot be mistaken for the host's, so the widths checked
             // below have to come from anchoring.
             view->AnchoringRoot->SetDimensions(10, 10);
             view->Setup(nullptr, nullptr, host);
             return view->AnchoringRoot;
         }},
        {"AgentEvolutionView",
         [](const GoRef& tabGo, const ferrox::Ref<UIWidget>& host) {
             auto view = tabGo->AddComponent<AgentEvolutionView>();
             view->AnchoringRoot = Child(tabGo, "AnchoringRoot")->AddComponent<UIWidget>();
             view->AnchoringRoot->SetDimensions(10, 10);
             view->Setup(nullptr, nullptr, host);
             return view->AnchoringRoot;
         }},
    };
    for (const Case& tab : cases) {
        // Each case gets a container of its own, so the first tab's parenting and resizing cannot
        // affect the second.
        GoRef hostGo = Child(root, "container");
        ferrox::Ref<UIWidget> host = hostGo->AddComponent<UIWidget>();
        host->SetDimensions(1240, 446);
        hostGo->get_transform()->set_localPosition({0.0f, -35.0f, 0.0f});
        GoRef tabGo = OndraEngine::GameObject::New(S(tab.tab).Get());
        ferrox::Ref<UIWidget> anchored = tab.place(tabGo, host);
        // The tab's name is added to every check, since one loop body serves both views and a
        // failure would not otherwise say which one it concerns.
        EXPECT_EQ(tabGo->get_transform()->get_parent().Get(), hostGo->get_transform().Get())
            << tab.tab;
        EXPECT_EQ(UIWidgetAnchor::TargetOf(*anchored).Get(), hostGo->get_transform().Get())
            << tab.tab;
        EXPECT_EQ(anchored->get_width(), 1240) << tab.tab;
        EXPECT_EQ(anchored->get_height(), 446) << tab.tab;
        host->SetDimensions(1000, 300);
        anchored->UpdateAnchors();
        EXPECT_EQ(anchored->get_width(), 1000) << tab.tab;
        EXPECT_EQ(anchored->get_height(), 300) << tab.tab;
    }
}

TEST_F(ScreenViewTest, TheScreenSwapsItsSubViewByTabAndBadgesTheTrainTab) {
    // Two copies at level 1 make one pair to train, which is the "1" expected on the badge.
    Own("bo", {1, 1});
    GoRef screenGo = Child(root, "AgentsScreenView");
    auto view = screenGo->AddComponent<AgentsScreenView>();
    view->container = Child(screenGo, "Container")->AddComponent<UISprite>();
    view->buyToggle = Child(screenGo, "Buy")->AddComponent<UIToggle>();
    view->trainToggle = Child(screenGo, "Train")->AddComponent<UIToggle>();
    view->evolveToggle = Child(screenGo, "Evolve")->AddComponent<UIToggle>();
    view->trainToggleBagdeLabel = Localized(screenGo, "Badge");
    // Only the buy and assign tab gets a view factory. The other two are null, so changing to the
    // train tab also covers the case of a tab without a view.
    view->Setup(AgentAssignViewFactory::Static([](ModeViewModelRef m, ferrox::Ref<UIWidget> host) {
                    GoRef go = OndraEngine::GameObject::New(S("AgentAssignView").Get());
                    go->get_transform()->SetParent(host->get_transform().Get(), false);
                    // The new view is deliberately set off by 5, and the check for an x of 0 below
                    // shows that the screen moves it back to the container's origin.
                    go->get_transform()->set_localPosition({5.0f, 5.0f, 0.0f});
                    Log().push_back("assign view");
                    auto made = go->AddComponent<AgentAssignView>();
                    // The factory wires the tab's model to the view it makes. Undoing that on a
                    // tab change is left to the screen, as checked further down.
                    made->set_viewModel(ferrox::Ref<IAgentAssignViewModel>(
                        dynamic_cast<IAgentAssignViewModel*>(m.Get())));
                    return ObjectRef(made);
                }),
                nullptr, nullptr);
    auto vm = c->Resolve<AgentsScreenViewModelFactory>()->Invoke();
    view->set_viewModel(vm);
    EXPECT_EQ(Log(), std::vector<std::string>{"assign view"});
    ASSERT_EQ(view->container->get_transform()->get_childCount(), 1);
    auto sub = view->container->get_transform()->GetChild(0);
    EXPECT_FLOAT_EQ(sub->get_localPosition().x, 0.0f);
    EXPECT_EQ(Literal(view->trainToggleBagdeLabel), "1");
    EXPECT_TRUE(view->trainToggleBagdeLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(view->buyToggle->get_value());
    // The view is held here before the swap, so its wiring can still be read once the screen has
    // dropped it.
    auto assignView = sub->get_gameObject()->GetComponent<AgentAssignView>();
    ASSERT_TRUE(assignView->get_viewModel());
    // The train tab has no view here: the old sub-view goes and nothing takes its place; it is
    // unwired from the destroyed tab view model at once, not only when its object goes.
    vm->currentMode()->set_value(AgentsScreenMode::Train);
    EXPECT_FALSE(assignView->get_viewModel());
    EXPECT_TRUE(view->trainToggle->get_value());
    EXPECT_FALSE(view->buyToggle->get_value());
    Frame(); // destruction takes effect at the frame's end
    EXPECT_EQ(view->container->get_transform()->get_childCount(), 0);
    // The log still has its single line: leaving the tab did not make the assign view a second
    // time.
    EXPECT_EQ(Log(), std::vector<std::string>{"assign view"});
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(ScreenViewTest, TheTrainTabShowsItsEntriesOrItsEmptyMarkAndTrainsOnATap) {
    using namespace AgentTraining;
    // The count label needs IDS_OWNED, which the fixture's catalogue does not hold.
    Localization::Testing::InstallCatalogues({{"en", {{{"", "IDS_OWNED"}, "Owned"}}}});
    GoRef tabGo = Child(root, "AgentTrainingView");
    auto view = tabGo->AddComponent<AgentTrainingView>();
    view->EmptyListGroup = Child(tabGo, "Empty");
    view->HelpButton = Child(tabGo, "Help")->AddComponent<UIButton>();
    // This first model is made before any agent is owned, so its list is empty and the empty mark
    // shows.
    auto empty = c->Resolve<AgentTrainingViewModelFactory>()->Invoke();
    view->set_viewModel(empty);
    EXPECT_TRUE(view->EmptyListGroup->get_activeSelf());
    view->set_viewModel(nullptr);
    empty->Destroy();

    // Three copies at level 1 give one entry with a count of 3, as one pair is enough for an entry
    // and the third copy is only counted.
    auto bo = Own("bo", {1, 1, 1});
    auto vm = c->Resolve<AgentTrainingViewModelFactory>()->Invoke();
    view->set_viewModel(vm);
    EXPECT_FALSE(view->EmptyListGroup->get_activeSelf());
    // The tab view is released while its model lives on. The model's entry is then shown by an
    // entry view built by hand.
    view->set_viewModel(nullptr);
    // One entry's view, as the list makes it.
    GoRef entryGo = Child(root, "000");
    auto entry = entryGo->AddComponent<AgentForTrainingItemView>();
    entry->NameLabel = Localized(entryGo, "Name");
    entry->CountLabel = Localized(entryGo, "Count");
    entry->TrainingLevelLabel = Localized(entryGo, "Level");
    entry->TrainButton = Child(entryGo, "Train")->AddComponent<UIButton>();
    // The success action has to be registered before the tap below, whose last log line it writes.
    c->Register<ShowAgentTrainingSuccess>([](CRef) {
        return ShowAgentTrainingSuccess::Static([](std::int32_t level, ferrox::Ref<AgentRef> a) {
            Log().push_back("success " + Text(a->id) + " " + std::to_string(level));
        });
    });
    ASSERT_EQ(vm->agents()->get_Count(), 1);
    entry->set_viewModel(vm->agents()->get_Item(0));
    EXPECT_EQ(Literal(entry->NameLabel), "BO");
    EXPECT_EQ(Literal(entry->CountLabel), "Owned 3");
    EXPECT_EQ(Literal(entry->TrainingLevelLabel), "1");
    Log().clear();
    // The tap goes through the button to the entry, and from there the order runs on the real
    // rules. The line after it guards back(), which must not be called on an empty log.
    entry->TrainButton->OnClick();
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back(), "success bo 2");
    // Two of the three copies merged into one at level 2, and the third stays at 1.
    EXPECT_EQ(Levels(bo), (std::vector<int>{2, 1}));
    entry->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(ScreenViewTest, TheEvolveTabOpensTheMainSlotOnlyAndShowsTheRecombinatorOnceAPickIsMade) {
    Localization::Testing::InstallCatalogues(
        {{"en", {{{"", "IDS_OWNED"}, "Owned"}, {{"", "IDS_X_REQUIRED"}, "{0} required"}}}});
    Own("bo", {1});
    // The picker answers at once with Bo at level 1. It reads s_bo only when a slot is tapped, so
    // setting the field after this registration is early enough.
    c->Register<ShowPickEvolvee>([](CRef) {
        return ShowPickEvolvee::Static([](ferrox::Ref<EvolveePicked> picked) {
            auto state = ferrox::New<AgentEvolveState>();
            state->agent = s_bo;
            state->trainingLevel = 1;
            picked->Invoke(state);
        });
    });
    s_bo = Agent("bo");
    GoRef tabGo = Child(root, "AgentEvolutionView");
    auto view = tabGo->AddComponent<AgentEvolutionView>();
    view->DetailsGroup = Child(tabGo, "Details");
    view->OwnedGroup = Child(tabGo, "Owned");
    view->NotOwnedGroup = Child(tabGo, "NotOwned");
    view->RecombinatorLabel = Localized(tabGo, "Recombinator");
    view->OwnedLabel = Localized(tabGo, "OwnedCount");
    view->EvolveButton = Child(tabGo, "Evolve")->AddComponent<UIButton>();
    // The three slot views stand in place before the model is set, in the order of the model's
    // slots: the main one first, then the two to be consumed.
    view->AgentSlots = ferrox::ArrayRef<ferrox::Ref<AgentForEvolutionSlotView>>::New(3);
    for (int i = 0; i < 3; ++i) {
        GoRef slotGo = Child(tabGo, "slot");
        auto slot = slotGo->AddComponent<AgentForEvolutionSlotView>();
        slot->itemButton = Child(slotGo, "Button")->AddComponent<UIButton>();
        slot->agentImage = Child(slotGo, "Photo")->AddComponent<UITexture>();
        view->AgentSlots[i] = slot;
    }
    auto vm = ferrox::Ref<IAgentEvolutionViewModel>(dynamic_cast<IAgentEvolutionViewModel*>(
        c->Resolve<AgentEvolutionViewModelFactory>()->Invoke().Get()));
    ASSERT_TRUE(vm);
    view->set_viewModel(vm);
    // With nothing picked, the main slot is the only one that takes a tap, its photo is hidden,
    // and neither the details nor the evolve button are available.
    EXPECT_TRUE(view->AgentSlots[0]->itemButton->get_isEnabled());
    EXPECT_FALSE(view->AgentSlots[1]->itemButton->get_isEnabled());
    EXPECT_FALSE(view->AgentSlots[0]->agentImage->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->DetailsGroup->get_activeSelf());
    EXPECT_FALSE(view->EvolveButton->get_isEnabled());
    // The pick is complete when this call returns, so the checks below need no frame in between.
    view->AgentSlots[0]->itemButton->OnClick();
    EXPECT_TRUE(view->DetailsGroup->get_activeSelf());
    // The item's name fills the "{0}" of the catalogue text and is shown in capitals, while the
    // rest of the text keeps its case.
    EXPECT_EQ(Literal(view->RecombinatorLabel), "RECOMBINATOR required");
    // No recombinator was put in the inventory, so the tab shows the not-owned group and a count
    // of 0. The pick still opens the next slot: a missing item does not block filling them.
    EXPECT_TRUE(view->NotOwnedGroup->get_activeSelf());
    EXPECT_FALSE(view->OwnedGroup->get_activeSelf());
    EXPECT_EQ(Literal(view->OwnedLabel), "Owned 0");
    EXPECT_TRUE(view->AgentSlots[1]->itemButton->get_isEnabled());
    EXPECT_TRUE(view->AgentSlots[0]->agentImage->get_gameObject()->get_activeSelf());
    view->set_viewModel(nullptr);
    vm->Destroy();
    // The static reference is cleared by hand, as the fixture's TearDown() does not do it and the
    // agent would otherwise be held beyond this test.
    s_bo = nullptr;
}

} // namespace
} // namespace ScreenViews
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
