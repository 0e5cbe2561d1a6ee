// The stat effects dialog over the real rules and their effect stack: one entry per source of an
// active effect (talents of the seated agents), the stat's value and bonus, the view's groups,
// names and icon, the closing once the last point is spent, and the dialog's state factory.
#include "AgentsTestWorld.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/StatEffects/StatEffectsDialog.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Widgets/UIWidgetAnchor.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {
namespace StatEffectsDialogs {
namespace {

namespace M = Tarnwick::Game::Model;
using namespace UIIoC::Game::StatEffects;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;
using M::Enums::TeamSlot;

// "ace" has two talents on HP (one source), "bob" one.
const char* kTalents =
    R"(<r refClass="EffectRef" id="hp10" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:10"/>
    <r refClass="EffectRef" id="hp3" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:3"/>
    <r refClass="AgentTalentRef" id="tough" effectIds="hp10" descriptionId="+{e1value} HP"/>
    <r refClass="AgentTalentRef" id="hardy" effectIds="hp3" descriptionId="+{e1value} more HP"/>
    <r refClass="AgentRef" id="ace" nameId="Ace" rarity="Common" talentIds="tough,hardy" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="bob" nameId="Bob" rarity="Common" talentIds="hardy" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="EffectRef" id="hp-30" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:-30"/>
    <r refClass="AgentTalentRef" id="frail" effectIds="hp-30" descriptionId="{e1value} HP"/>
    <r refClass="AgentRef" id="cad" nameId="Cad" rarity="Common" talentIds="frail" tDelta_O="1:1" tDelta_D="1:1"/>)";

// Needs a real parent, which it dereferences without a check; root objects are made with
// GameObject::New directly.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Reads the text that the view set as a literal, so the expected strings are what the view wrote,
// capitals included.
std::string Literal(const LabelRef& label) {
    return Text(label->get_nonLocalizedText());
}

// Both agents sit in preset 0, which is also made the active one, so their talents count: HP gets
// 10 + 3 from ace and 3 from bob, 16 in all. The tests that expect other sums reseat the agents
// themselves.
class StatEffectsTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        Load(kTalents);
        Seat(0, TeamSlot::Slot1, Own("ace", {1}));
        Seat(0, TeamSlot::Slot2, Own("bob", {1}));
        state->activeTeamPreset = 0;
    }
    void TearDown() override {
        // Tests that do not call View leave both references null, hence the first check; the
        // second skips an object that is already destroyed. Doing this here and not in the tests
        // also cleans up after an ASSERT that ends a test early.
        for (GoRef* go : {&root, &prefab})
            if (*go && OndraEngine::IsAlive(*go))
                OndraEngine::Object::DestroyImmediate(go->Get());
        AgentsTest::TearDown();
    }
    // Opens the dialog's view model for one stat. The mapper answers "Power" whatever the stat, so
    // a name in these tests says nothing about which stat was opened, and the close action leaves
    // "close" in the log. The caller has to Destroy the result.
    ferrox::Ref<StatEffectsViewModel> Dialog(M::Enums::CoreStat stat) {
        return StatEffectsViewModel::New(
            rules, stat, StatEffectsItemViewModelFactory::Static([](ContributorRef k) {
                return EntryRef(StatEffectsItemViewModel::New(nullptr, std::move(k)));
            }),
            Common::Mappers::CoreStatMapper::Static(
                [](M::Enums::CoreStat) { return ferrox::NewString("Power"); }),
            System::Action<>::Static([] { Log().push_back("close"); }));
    }
    // The item prefab is a root object of its own, not a child of the dialog, so TearDown has two
    // objects to destroy. The view model is set by the caller afterwards, once the fields are
    // filled.
    ferrox::Ref<StatEffectsView> View() {
        prefab = OndraEngine::GameObject::New(S("StatEffectsItem").Get());
        auto item = prefab->AddComponent<StatEffectsItemView>();
        item->DescriptionLabel = Localized(prefab, "Description");
        item->SourceLabel = Localized(prefab, "Source");
        root = OndraEngine::GameObject::New(S("StatEffectsDialog").Get());
        auto view = root->AddComponent<StatEffectsView>();
        view->ItemPrefab = prefab;
        view->ItemsRoot = Child(root, "Items")->AddComponent<UIWidgetTable>();
        view->StatName = Localized(root, "Name");
        view->StatValue = Localized(root, "Value");
        view->StatDelta = Localized(root, "Delta");
        view->StatIcon = Child(root, "Icon")->AddComponent<UISprite>();
        view->NoEffectsGroup = Child(root, "None");
        view->HasEffectsGroup = Child(root, "Some");
        view->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
        return view;
    }
    GoRef root, prefab;
};

TEST_F(StatEffectsTest, OneEntryPerSourceWithTheStatsValueAndBonus) {
    auto vm = Dialog(M::Enums::CoreStat::HP);
    auto entries = vm->stats();
    ASSERT_EQ(entries->get_Count(), 2); // ace's two talents are one source
    EXPECT_EQ(Text(entries->get_Item(0)->source()->get_value()), "Ace");
    EXPECT_EQ(Text(entries->get_Item(1)->source()->get_value()), "Bob");
    // The {e1value} in the talent's description is filled from the effect's values, "1:3", at the
    // agent's training level 1, which gives 3.
    EXPECT_EQ(Text(entries->get_Item(1)->description()->get_value()), "+3 more HP");
    EXPECT_EQ(Text(vm->statName()->get_value()), "POWER");
    EXPECT_EQ(Text(vm->statDescription()->get_value()), "SOME DESCRIPTIOIN");
    // The dialog is compared with the rules' own two tables, and the bonus also with the literal
    // 16, so an error shared by the dialog and the rules would still show. A stat missing from a
    // table would leave 0 here.
    std::int32_t clean = 0, delta = 0;
    rules->GetCleanCoreMaxStats()->TryGetValue(M::Enums::CoreStat::HP, &clean);
    rules->GetDeltaCoreMaxStats()->TryGetValue(M::Enums::CoreStat::HP, &delta);
    EXPECT_EQ(vm->statValue()->get_value(), clean);
    EXPECT_EQ(vm->statBonus()->get_value(), delta);
    EXPECT_EQ(delta, 16);
    vm->Destroy();
    // No talent targets Offense: the list is then empty, not null.
    auto none = Dialog(M::Enums::CoreStat::Offense);
    EXPECT_EQ(none->stats()->get_Count(), 0);
    none->Destroy();
}

TEST_F(StatEffectsTest, TheViewNamesEntriesInOrderShowsItsGroupsBonusAndIcon) {
    auto view = View();
    auto vm = Dialog(M::Enums::CoreStat::HP);
    ASSERT_EQ(Raised([&] { view->set_viewModel(vm); }), "");
    auto items = view->ItemsRoot->get_transform();
    ASSERT_EQ(items->get_childCount(), 2);
    EXPECT_EQ(Text(items->GetChild(0)->get_gameObject()->get_name()), "00");
    EXPECT_EQ(Text(items->GetChild(1)->get_gameObject()->get_name()), "01");
    auto first = items->GetChild(0)->get_gameObject()->GetComponent<StatEffectsItemView>();
    ASSERT_TRUE(first);
    EXPECT_EQ(Text(first->get_viewModel()->source()->get_value()), "Ace");
    // The labels are checked on the prefab's own component, whose label fields View has set. The
    // capitals come from the view: the view model still says "Bob" where the label says "BOB". The
    // entry belongs to the dialog, so it is only unbound afterwards.
    auto entry = prefab->GetComponent<StatEffectsItemView>();
    entry->set_viewModel(vm->stats()->get_Item(1));
    EXPECT_EQ(Literal(entry->SourceLabel), "BOB");
    EXPECT_EQ(Literal(entry->DescriptionLabel), "+3 MORE HP");
    entry->set_viewModel(nullptr);
    EXPECT_TRUE(view->HasEffectsGroup->get_activeSelf());
    EXPECT_FALSE(view->NoEffectsGroup->get_activeSelf());
    EXPECT_EQ(Literal(view->StatDelta), "+16");
    EXPECT_TRUE(view->StatDelta->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->StatIcon->get_spriteName()), "ui_iconGlbl_power");
    // Both seated agents leave: the list empties and the bonus hides.
    for (int slot = 0; slot < 5; ++slot)
        state->teamPresets->get_Item(0)->agentPassports->set_Item(slot, 0);
    // Passport 0 stands for an empty slot; agents' passports start at 1. Emptying the slots writes
    // to the state only, and the event makes the dialog build its list again. The old items must
    // have left the table by the time the event returns.
    ASSERT_EQ(Raised([&] { rules->ThrowEvent(); }), "");
    EXPECT_EQ(items->get_childCount(), 0);
    EXPECT_FALSE(view->HasEffectsGroup->get_activeSelf());
    EXPECT_TRUE(view->NoEffectsGroup->get_activeSelf());
    EXPECT_FALSE(view->StatDelta->get_gameObject()->get_activeSelf());
    view->CloseButton->OnClick();
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// The icon keeps its own width and ends 20 units inside the right edge of the frame it follows.
TEST_F(StatEffectsTest, TheIconSitsTwentyUnitsInsideTheRightEdgeOfItsFrame) {
    // The frame is centred on the root and 300 wide, so its right edge is at x = 150. The icon
    // must then end at 150 - 20 = 130 and begin at 130 - 40 = 90. Frame and icon are both direct
    // children of the root, so their local positions can be compared.
    auto view = View();
    auto frameObject = Child(root, "Frame");
    auto frame = frameObject->AddComponent<UIWidget>();
    frame->SetDimensions(300, 100); // x -150..150
    view->StatIcon->set_pivot(UIWidget::Pivot::Center);
    view->StatIcon->SetAnchorWithOffsets(frameObject->get_transform(), 0, 0, 0, 0);
    auto follower = view->StatIcon->get_gameObject()->GetComponent<UIWidgetAnchor>();
    ASSERT_TRUE(OndraEngine::IsAlive(follower));
    // Both sides follow the frame's right edge, as the dialog's prefab anchors them; the icon
    // has the size of its sprite (this test's sprite has no atlas, so the size is set here).
    follower->SetSide(UIAnchorSide::Left, frameObject->get_transform(), 1.0f, 0);
    // With both offsets at 0 the two sides lie on the same edge. Setting the view model has to
    // move them to -60 and -20.
    follower->SetSide(UIAnchorSide::Right, frameObject->get_transform(), 1.0f, 0);
    // The width must be set before the view model is: the view works out the left offset from it,
    // -20 - 40 = -60.
    view->StatIcon->SetDimensions(40, 40);
    auto vm = Dialog(M::Enums::CoreStat::Defense);
    ASSERT_EQ(Raised([&] { view->set_viewModel(vm); }), "");
    EXPECT_EQ(Text(view->StatIcon->get_spriteName()), "ui_iconGlbl_stealth");
    EXPECT_EQ(follower->leftAbsolute, -60);
    EXPECT_EQ(follower->rightAbsolute, -20);
    EXPECT_EQ(view->StatIcon->get_width(), 40);
    // Corner 0 is the bottom left and corner 2 the top right, both relative to the icon's
    // position, so the position is added before comparing.
    auto corners = view->StatIcon->get_localCorners();
    const float x = view->StatIcon->get_transform()->get_localPosition().x;
    EXPECT_FLOAT_EQ(x + corners[0].x, 90.0f);
    EXPECT_FLOAT_EQ(x + corners[2].x, 130.0f);
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(StatEffectsTest, TheBonusShowsItsSignAndHidesOnlyAtZero) {
    auto view = View();
    auto vm = Dialog(M::Enums::CoreStat::HP);
    ASSERT_EQ(Raised([&] { view->set_viewModel(vm); }), "");
    // Seated agents of the active preset give the stat's bonus: ace and bob +16 in all.
    struct Case {
        std::vector<const char*> seated;
        const char* shown;
        bool active;
    };
    // The sums are 10 + 3 + 3 = 16, then -30 alone, then 16 - 30 = -14. With nobody seated the
    // bonus is 0 and the label is hidden, so no text is given to compare.
    const Case cases[] = {
        {{"ace", "bob"}, "+16", true},
        {{"cad"}, "-30", true},
        {{"ace", "bob", "cad"}, "-14", true},
        {{}, nullptr, false},
    };
    for (const Case& c : cases) {
        // The slots are emptied before each case. Otherwise bob would stay in Slot2 when cad takes
        // Slot1, and the second case would show -27 instead of -30.
        for (int slot = 0; slot < 5; ++slot)
            state->teamPresets->get_Item(0)->agentPassports->set_Item(slot, 0);
        // Three slots are listed, so a case can seat at most three agents.
        const TeamSlot slots[] = {TeamSlot::Slot1, TeamSlot::Slot2, TeamSlot::Slot3};
        for (std::size_t i = 0; i < c.seated.size(); ++i)
            Seat(0, slots[i], Own(c.seated[i], {1}));
        ASSERT_EQ(Raised([&] { rules->ThrowEvent(); }), "");
        // The cases seat 2, 1, 3 and 0 agents, so the number alone tells which one failed.
        SCOPED_TRACE(c.seated.size());
        EXPECT_EQ(view->StatDelta->get_gameObject()->get_activeSelf(), c.active);
        if (c.shown)
            EXPECT_EQ(Literal(view->StatDelta), c.shown);
    }
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// There is no fallback sprite: a stat outside the icon table raises an error that carries the
// stat's name.
TEST_F(StatEffectsTest, AStatWithoutAnIconIsRefusedByName) {
    EXPECT_EQ(Raised([] { StatEffectsIcon(M::Enums::CoreStat::Influence); }),
              "System.NotImplementedException: Unknown core stat 'Influence'");
}

TEST_F(StatEffectsTest, ItClosesItselfOnceThePointsItOpenedWithAreSpent) {
    // The points must be set before the dialog is made, since what counts is whether it was opened
    // with any. Going from 2 to 1 leaves it open, and reaching 0 runs the close action once.
    state->attributePoints = 2;
    auto vm = Dialog(M::Enums::CoreStat::HP);
    state->attributePoints = 1;
    rules->ThrowEvent();
    EXPECT_TRUE(Log().empty());
    state->attributePoints = 0;
    rules->ThrowEvent();
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    // The first dialog is destroyed before the log is cleared, so it cannot answer the next event
    // and add a "close" that would be taken for the second dialog's.
    vm->Destroy();
    Log().clear();
    auto noPoints = Dialog(M::Enums::CoreStat::HP); // opened with none: stays
    rules->ThrowEvent();
    EXPECT_TRUE(Log().empty());
    noPoints->Destroy();
}

TEST_F(StatEffectsTest, TheFactoryMakesANewDialogStateEachTime) {
    ferrox::New<StatEffectsRegistration>()->Register(c.Get());
    auto factory = c->Resolve<StatEffectsUIStateFactory>();
    auto close = System::Action<>::Static([] {});
    // Both states are held at the same time. If the first were released before the second was
    // made, the second could get its address and the comparison would mean nothing.
    ferrox::Ref<System::Object> first = factory->Invoke(close);
    ferrox::Ref<System::Object> second = factory->Invoke(close);
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(ferrox::IsInstanceOf(first.Get(), ferrox::ClassOf<Common::StartableUIState>()));
    // Checks the registered item factory as well, using the first HP contributor. front() needs a
    // list that is not empty, which the agents seated in SetUp provide; ace holds the first slot,
    // so the entry names Ace.
    auto entry = c->Resolve<StatEffectsItemViewModelFactory>()->Invoke(
        rules->GetStatEffectContributors(M::Enums::CoreStat::HP).front());
    EXPECT_EQ(Text(entry->source()->get_value()), "Ace");
    entry->Destroy();
}

} // namespace
} // namespace StatEffectsDialogs
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
