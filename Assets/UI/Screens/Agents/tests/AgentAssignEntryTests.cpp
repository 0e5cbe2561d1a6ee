// The buy and assign tab's entry on the stepped engine clock: every curve of the pager, the
// first preset's slots and the first two rows' cards rewound and started after its own delay,
// cards that are hidden (past their row's window) left as they are, and the entry ending once
// its curves have played. The presets' carousel on the same clock: it springs to the selected
// preset, and the preset a drag settles on becomes the selected one.
#include "AgentsTestWorld.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Screens/Agents/AgentGroup/AgentGroupViewModel.h"
#include "UI/Screens/Agents/AgentItem/AgentItemViewModel.h"
#include "UI/Screens/Agents/AgentsScreenRegistration.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {
namespace AssignEntry {
namespace {

using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using CurvesRef = ferrox::Ref<UIAnimationCurvesBase>;
using CRef = ferrox::Ref<DI::Container>;

// Five agents for sale: two rows, the second with two of its three places filled.
const char* kRoster =
    R"(<r refClass="AgentRef" id="a1" nameId="A1" rarity="Common" cost_MON="10" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="a2" nameId="A2" rarity="Common" cost_MON="20" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="a3" nameId="A3" rarity="Common" cost_MON="30" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="a4" nameId="A4" rarity="Common" cost_MON="40" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="a5" nameId="A5" rarity="Common" cost_MON="50" tDelta_O="1:1" tDelta_D="1:1"/>)";

constexpr float kCurveSeconds = 0.2f;

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// A curve moving its own object from x 0 to 10 over 0.2 s, left at its end (x 10) as a prefab
// may leave it, with a delay the view has to replace.
CurvesRef Curve(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->SetActive(false);
    auto curves = go->AddComponent<UIAnimationCurvesPosition>();
    curves->AnimatePositionX = true;
    curves->PositionX = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, kCurveSeconds, 10.0f);
    curves->Delay = 9.0f;
    go->SetActive(true);
    curves->SetRelativeTime(1.0f);
    return curves;
}

float X(const CurvesRef& curves) {
    return curves->get_transform()->get_localPosition().x;
}

ferrox::Ref<AgentItemView> Card(ferrox::Ref<OndraEngine::Transform> place) {
    GoRef go = Child(GoRef(place->get_gameObject()), "AgentItemView");
    auto card = go->AddComponent<AgentItemView>();
    card->ItemWhiteCurve = Curve(go, "White");
    card->ItemScaleCurve = Curve(go, "Scale");
    card->ItemRotationCurve = Curve(go, "Rotation");
    return card;
}

ferrox::Ref<AgentGroupView> Row() {
    GoRef go = OndraEngine::GameObject::New(S("AgentGroupView").Get());
    auto row = go->AddComponent<AgentGroupView>();
    row->AgentRoots = ferrox::ArrayRef<ferrox::Ref<OndraEngine::Transform>>::New(3);
    for (int i = 0; i < 3; ++i)
        row->AgentRoots[i] = Child(go, "place")->get_transform();
    row->Setup(AgentGroupCardFactory::Static(&Card));
    return row;
}

ferrox::Ref<TeamPresetItemView> Preset() {
    GoRef go = OndraEngine::GameObject::New(S("TeamPresetItemView").Get());
    auto preset = go->AddComponent<TeamPresetItemView>();
    preset->slotViews = ferrox::ArrayRef<ferrox::Ref<TeamSlotItemView>>::New(5);
    for (int i = 0; i < 5; ++i) {
        GoRef slotGo = Child(go, "TeamSlot");
        auto slot = slotGo->AddComponent<TeamSlotItemView>();
        slot->SlotAlphaCurve = Curve(slotGo, "Alpha");
        slot->SlotPositionCurve = Curve(slotGo, "Position");
        preset->slotViews[i] = slot;
    }
    return preset;
}

class AssignEntryTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        Load(kRoster);
        AgentsScreenRegistrationSteps::Register(c);
        c->Register<Common::SetMainBarVisibility>(
            [](CRef) { return Common::SetMainBarVisibility::Static([](bool, bool) {}); });
        root = OndraEngine::GameObject::New(S("AgentAssignView").Get());
        view = root->AddComponent<AgentAssignView>();
        for (auto [field, name] : std::vector<std::pair<CurvesRef*, const char*>>{
                 {&view->ActiveTeamLabelAlphaCurve, "ActiveTeamLabelAlpha"},
                 {&view->PrevButtonPositionCurve, "PrevButtonPosition"},
                 {&view->NextButtonPositionCurve, "NextButtonPosition"},
                 {&view->PrevButtonAlphaCurve, "PrevButtonAlpha"},
                 {&view->NextButtonAlphaCurve, "NextButtonAlpha"},
                 {&view->PaginationAlphaCurve, "PaginationAlpha"},
                 {&view->ItemDividerAlphaCurve, "ItemDividerAlpha"},
                 {&view->ItemDividerBrightCurve, "ItemDividerBright"},
                 {&view->ItemDividerScaleCurve, "ItemDividerScale"}})
            *field = Curve(root, name);
        view->TeamPresetsGrid = Child(root, "Presets")->AddComponent<UIGrid>();
        // A list window of 1000 units: both rows of 300 are seen.
        GoRef list = Child(root, "List");
        list->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 900.0f, 1000.0f});
        view->ItemsScrollView = list->AddComponent<UICustomScrollView>();
        view->ItemsScrollView->movement = UIScrollViewMovement::Vertical;
        view->ItemsScrollGrid = list->AddComponent<UIVirtualGridScroll>();
        view->ItemsScrollGrid->maxPerLine = 1;
        view->ItemsScrollGrid->cellSize = 300;
        view->ItemsRoot = Child(list, "Rows")->AddComponent<UIVirtualGrid>();
        view->Setup(AgentAssignGroupViewFactory::Static(&Row),
                    TeamPresetItemViewFactory::Static(&Preset), nullptr);
        Frame(); // the grid scroll finds its panel and scroll view
        vm = ferrox::Ref<IAgentAssignViewModel>(dynamic_cast<IAgentAssignViewModel*>(
            c->Resolve<AgentAssignViewModelFactory>()->Invoke().Get()));
    }
    void TearDown() override {
        if (view && vm)
            view->set_viewModel(nullptr);
        if (vm)
            vm->Destroy();
        if (root && OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        AgentsTest::TearDown();
    }
    // The rows the list made, in their order.
    std::vector<ferrox::Ref<AgentGroupView>> Rows() const {
        std::vector<ferrox::Ref<AgentGroupView>> rows;
        auto at = view->ItemsRoot->get_transform();
        for (std::int32_t i = 0; i < at->get_childCount(); ++i)
            if (auto row = at->GetChild(i)->get_gameObject()->GetComponent<AgentGroupView>())
                rows.push_back(row);
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return Text(a->get_gameObject()->get_name()) < Text(b->get_gameObject()->get_name());
        });
        return rows;
    }
    ferrox::Ref<TeamPresetItemView> FirstPreset() const {
        return view->TeamPresetsGrid->get_transform()
            ->GetChild(0)
            ->get_gameObject()
            ->GetComponent<TeamPresetItemView>();
    }

    GoRef root;
    ferrox::Ref<AgentAssignView> view;
    ferrox::Ref<IAgentAssignViewModel> vm;
};

struct Timed {
    std::string what;
    CurvesRef curves;
    float delay;
};

// A row given more agents than its card places fills its places and says what it left out.
TEST_F(AssignEntryTest, ARowLongerThanItsPlacesFillsThemAndLogsAnError) {
    static ferrox::Ref<AgentGroup::AgentList> s_list;
    static AssignEntryTest* s_test;
    s_test = this;
    s_list = AgentGroup::AgentList::New();
    for (const char* id : {"a1", "a2", "a3", "a4"})
        s_list->Add(Agent(id));
    auto group = AgentGroup::AgentGroupViewModel::New(
        rules, NewMode(), AgentGroup::AgentQuery::Static([] { return s_list; }),
        AgentGroup::AgentFactory::Static(
            [](ferrox::Ref<AgentRef> agent, ferrox::Ref<System::Object> mode) {
                return AgentGroup::ItemViewModelRef(
                    AgentItem::AgentItemViewModel::New(s_test->rules, s_test->orders, agent, mode,
                                                       nullptr, System::Action<>::Static([] {})));
            }),
        0, 4);
    auto row = Row(); // three places
    row->set_viewModel(ferrox::Ref<AgentGroup::IAgentGroupViewModel>(group));
    EXPECT_NE(Logged().find("Agent group: 4 agents for 3 card places; the agents past the "
                            "places are not shown"),
              std::string::npos)
        << Logged();
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        shown += row->AgentRoots[i]->get_gameObject()->get_transform()->get_childCount() > 0;
    EXPECT_EQ(shown, 3);
    row->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(row->get_gameObject().Get());
    group->Destroy();
    s_list = nullptr;
}

TEST_F(AssignEntryTest, EachCurveStartsFromItsStartPoseAfterItsDelayAndTheEntryEnds) {
    ASSERT_EQ(vm->groups()->get_Count(), 2);
    view->set_viewModel(vm);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    const auto preset = FirstPreset();
    ASSERT_TRUE(preset);
    // The pager from 0.5 s, the slots 0.05 s apart from 0.75 s, then the cards 0.1 s apart
    // from 1.0 s (0.75 + 5 x 0.05).
    std::vector<Timed> table = {
        {"active team label", view->ActiveTeamLabelAlphaCurve, 0.5f},
        {"previous alpha", view->PrevButtonAlphaCurve, 0.6f},
        {"previous position", view->PrevButtonPositionCurve, 0.6f},
        {"next alpha", view->NextButtonAlphaCurve, 0.65f},
        {"next position", view->NextButtonPositionCurve, 0.65f},
        {"pagination", view->PaginationAlphaCurve, 0.75f},
        {"divider alpha", view->ItemDividerAlphaCurve, 0.75f},
    };
    for (int i = 0; i < 5; ++i) {
        const float delay = 0.75f + 0.05f * static_cast<float>(i);
        table.push_back(
            {"slot alpha " + std::to_string(i), preset->slotViews[i]->SlotAlphaCurve, delay});
        table.push_back(
            {"slot position " + std::to_string(i), preset->slotViews[i]->SlotPositionCurve, delay});
    }
    int card = 0;
    for (const auto& row : rows)
        for (int i = 0; i < 3; ++i) {
            auto cardView = row->agents()[i];
            if (!cardView->get_gameObject()->get_activeSelf())
                continue;
            const float delay = 1.0f + 0.1f * static_cast<float>(card++);
            const std::string name = "card " + std::to_string(card);
            table.push_back({name + " white", cardView->ItemWhiteCurve, delay});
            table.push_back({name + " scale", cardView->ItemScaleCurve, delay});
            table.push_back({name + " rotation", cardView->ItemRotationCurve, delay});
        }
    ASSERT_EQ(card, 5);
    for (const Timed& row : table) {
        EXPECT_NEAR(row.curves->Delay, row.delay, 1e-5f) << row.what;
        EXPECT_FLOAT_EQ(X(row.curves), 0.0f) << row.what << ": not rewound";
    }
    // The divider's brightness and scale (played, not rewound) wait as long.
    table.push_back({"divider brightness", view->ItemDividerBrightCurve, 0.75f});
    table.push_back({"divider scale", view->ItemDividerScaleCurve, 0.75f});
    // The hidden card past the second row's window is left alone.
    auto hidden = rows[1]->agents()[2];
    ASSERT_FALSE(hidden->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(hidden->ItemWhiteCurve->Delay, 9.0f);

    // Stepped: each curve stays at its start until its delay has passed, then moves within the
    // next two frames.
    auto entry = ferrox::Ref<Vorn::UI::GameActions::GameAction>(
        dynamic_cast<Vorn::UI::GameActions::GameAction*>(view->AnimationIn().Get()));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->IsRunning());
    std::vector<float> movedAt(table.size(), -1.0f);
    float now = 0.0f;
    for (int frame = 0; frame < 100 && entry->IsRunning(); ++frame) {
        Frame();
        now += 0.02f;
        for (size_t i = 0; i < table.size(); ++i)
            if (movedAt[i] < 0.0f && X(table[i].curves) > 0.0f)
                movedAt[i] = now;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_GT(movedAt[i], table[i].delay - 0.005f) << table[i].what;
        EXPECT_LE(movedAt[i], table[i].delay + 0.045f) << table[i].what;
    }
    // The last card's curves end at 1.4 + 0.2 s: the entry ends with them.
    EXPECT_FALSE(entry->IsRunning());
    EXPECT_GE(now, 1.6f - 0.005f);
    EXPECT_LE(now, 1.7f);
    for (const Timed& row : table)
        EXPECT_FLOAT_EQ(X(row.curves), 10.0f) << row.what << ": not at its end";
}

// The carousel in a horizontal scroll view (region 300 wide, its middle at the view's origin),
// the test world's three presets 300 apart.
TEST_F(AssignEntryTest, TheCarouselSpringsToTheSelectedPresetAndSelectsThePresetADragEndsOn) {
    GoRef carousel = Child(root, "Carousel");
    auto panel = carousel->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::ConstrainButDontClip);
    panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 300.0f});
    view->TeamPresetsScroll = carousel->AddComponent<UIScrollView>();
    view->TeamPresetsScroll->movement = UIScrollViewMovement::Horizontal;
    view->TeamPresetsScroll->restrictWithinPanel = false;
    GoRef grid = view->TeamPresetsGrid->get_gameObject();
    grid->get_transform()->SetParent(carousel->get_transform().Get(), false);
    view->TeamPresetsGrid->maxPerLine = 0;
    view->TeamPresetsGrid->cellWidth = 300.0f;
    view->TeamPresetsGrid->pivot = UIWidgetPivot::Left;
    view->DelayCall = root->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
    ASSERT_TRUE(view->TeamPresetsCenterOnChild) << "the view gives the presets' grid a centring";
    // Enabled again under its scroll view, the centring listens to its drags.
    view->TeamPresetsCenterOnChild->set_enabled(false);
    view->TeamPresetsCenterOnChild->set_enabled(true);
    ASSERT_EQ(vm->teamPresets()->get_Count(), 3);
    vm->selectedPresetIndex()->set_value(1);
    view->set_viewModel(vm);
    const auto preset = [&](int index) { return grid->get_transform()->GetChild(index); };
    const auto fromMiddle = [&](int index) {
        const auto at =
            carousel->get_transform()->InverseTransformPoint(preset(index)->get_position());
        return at.x - panel->get_finalClipRegion().x;
    };
    const auto settle = [&] {
        for (int i = 0; i < 300; ++i) {
            Frame();
            auto spring = carousel->GetComponent<SpringPanel>();
            if (i > 3 && (!OndraEngine::IsAlive(spring) || !spring->get_enabled()))
                return;
        }
    };
    const auto selected = [&] { return vm->selectedPresetIndex()->get_value(); };
    // The delayed layout lays the presets out in name order and springs to the selected one.
    settle();
    EXPECT_EQ(Text(preset(2)->get_gameObject()->get_name()), "02");
    EXPECT_NEAR(fromMiddle(1), 0.0f, 1e-3f);
    EXPECT_EQ(selected(), 1);
    // The buttons move the index, which moves the carousel; from the last it wraps to the first.
    vm->NextPreset();
    settle();
    EXPECT_NEAR(fromMiddle(2), 0.0f, 1e-3f);
    vm->NextPreset();
    settle();
    EXPECT_EQ(selected(), 0);
    EXPECT_NEAR(fromMiddle(0), 0.0f, 1e-3f);
    // A released drag settles on the preset nearest the middle, which becomes the selected one;
    // a short one springs back and keeps it.
    for (auto [drag, expected] : {std::pair{-170.0f, 1}, std::pair{80.0f, 1}, std::pair{-40.0f, 1},
                                  std::pair{-200.0f, 2}}) {
        view->TeamPresetsScroll->Press(true);
        view->TeamPresetsScroll->Drag({drag, 0.0f});
        view->TeamPresetsScroll->Press(false);
        settle();
        EXPECT_EQ(selected(), expected) << "after a drag of " << drag;
        EXPECT_NEAR(fromMiddle(expected), 0.0f, 1e-3f) << "after a drag of " << drag;
    }
    // A carousel settling in the frame the view was enabled in is the layout's: no selection.
    root->SetActive(false);
    root->SetActive(true);
    view->TeamPresetsCenterOnChild->CenterOn(preset(0));
    view->HandleTeamPresetChanged();
    EXPECT_EQ(selected(), 2);
    // Two frames on, the same settling selects its preset.
    Frame();
    Frame();
    view->HandleTeamPresetChanged();
    EXPECT_EQ(selected(), 0);
}

// The centring's finished handler holds the view, and the view its centring: it is hooked only
// while the view is wired, so that the view of a tab switched away from leaves no cycle behind.
TEST_F(AssignEntryTest, TheCentringHoldsTheViewOnlyWhileTheViewIsWired) {
    ASSERT_TRUE(view->TeamPresetsCenterOnChild);
    EXPECT_EQ(view->TeamPresetsCenterOnChild->onFinished, nullptr);
    view->set_viewModel(vm);
    EXPECT_NE(view->TeamPresetsCenterOnChild->onFinished, nullptr);
    view->set_viewModel(nullptr);
    EXPECT_EQ(view->TeamPresetsCenterOnChild->onFinished, nullptr);
    view->set_viewModel(vm);
    view->Destroy();
    EXPECT_EQ(view->TeamPresetsCenterOnChild->onFinished, nullptr);
}

// The prompts and the carousel's drag lock in each mode an assignment goes through, the tab
// wired as the screen wires it.
TEST_F(AssignEntryTest, AnAssignmentShowsItsPromptsAndPickingAnAgentLocksTheCarousel) {
    GoRef carousel = Child(root, "Carousel");
    carousel->AddComponent<UIPanel>();
    view->TeamPresetsScroll = carousel->AddComponent<UIScrollView>();
    view->AssignGroup = Child(root, "Assign");
    view->AssignSlotGroup = Child(root, "AssignSlot");
    view->AssignAgentGroup = Child(root, "AssignAgent");
    view->CancelAssignButton = Child(root, "Cancel")->AddComponent<UIButton>();
    view->set_viewModel(vm);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool assign, slot, agent, carouselDrags;
    };
    const Case cases[] = {
        {"the default mode", [] {}, false, false, false, true},
        {"a slot tapped: pick an agent",
         [&] {
             vm->mode()->set_value(
                 AssignAgentMode::New(Tarnwick::Game::Model::Enums::TeamSlot::Slot2, 0));
         },
         true, false, true, false},
        {"cancelled", [&] { view->CancelAssignButton->OnClick(); }, false, false, false, true},
        {"the dossier's agent: pick a slot",
         [&] { vm->mode()->set_value(AssignSlotMode::New(Agent("a1"))); }, true, true, false, true},
        {"cancelled again", [&] { view->CancelAssignButton->OnClick(); }, false, false, false,
         true},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(view->AssignGroup->get_activeSelf(), c.assign) << c.what;
        EXPECT_EQ(view->AssignSlotGroup->get_activeSelf(), c.slot) << c.what;
        EXPECT_EQ(view->AssignAgentGroup->get_activeSelf(), c.agent) << c.what;
        EXPECT_EQ(view->TeamPresetsScroll->get_enabled(), c.carouselDrags) << c.what;
    }
}

// A picked agent (the dossier's assign) brings the list back to its start; a slot's tap leaves
// it where it is.
TEST_F(AssignEntryTest, PickingASlotForTheDossiersAgentScrollsTheListBackToItsStart) {
    // A window of half a row over the list's full width: the list can scroll.
    view->ItemsScrollView->get_gameObject()->GetComponent<UIPanel>()->set_baseClipRegion(
        {0.0f, 0.0f, 900.0f, 150.0f});
    view->ItemsScrollView->expandOnLeft = 450;
    view->ItemsScrollView->expandOnRight = 450;
    view->set_viewModel(vm);
    for (int i = 0; i < 3; ++i)
        Frame();
    const auto listY = [&] {
        return view->ItemsScrollView->get_transform()->get_localPosition().y;
    };
    view->ItemsScrollView->ResetPosition();
    const float start = listY();
    view->ItemsScrollView->MoveRelative({0.0f, 100.0f, 0.0f});
    const float scrolled = listY();
    ASSERT_NE(scrolled, start);
    vm->mode()->set_value(AssignAgentMode::New(Tarnwick::Game::Model::Enums::TeamSlot::Slot2, 0));
    EXPECT_FLOAT_EQ(listY(), scrolled);
    vm->CancelAssign();
    vm->mode()->set_value(AssignSlotMode::New(Agent("a1")));
    EXPECT_FLOAT_EQ(listY(), start);
}

} // namespace
} // namespace AssignEntry
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
