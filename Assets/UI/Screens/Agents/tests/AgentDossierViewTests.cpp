// The dossier's view over the real rules: what each mode shows, the injured countdown and tint,
// the experience bar and the training blocks, gear views named in order; the dossier's
// registration (its state, the gear items that open their details); the gear effect details'
// values and view.
#include "AgentsTestWorld.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossier.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossierView.h"
#include "UI/Screens/Agents/GearEffectDetails/GearEffectDetails.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {

// "UINavigation" for the dossier's dispatches: logs each event's class and keeps the last.
class DossierNavigation final : public System::Object, public UIIoC::Common::Fsm::IState {
    // The class sits in the shared Testing namespace, not in an anonymous one, so its name must
    // differ from those of the other agent tests' helpers. Two different classes of one name there
    // would break C++'s one-definition rule.
    FERROX_CLASS(DossierNavigation, System::Object)
public:
    DossierNavigation() = default;
    // A strong reference, so the event outlives its dispatch and a test can cast it and look at
    // its fields afterwards. It is overwritten by the next dispatch, while the log keeps the whole
    // sequence.
    ferrox::Ref<System::Object> last;
    void Enter() override {}
    void Exit() override {}
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& e) override {
        last = e;
        // A null event is logged as "nav null" instead of being dereferenced, so a dispatch
        // without an event still shows up in the log that the tests compare.
        Log().push_back(std::string("nav ") + (e ? e->GetClass()->name : "null"));
        return true;
    }
};
// The C++ base class alone does not put the interface in the runtime's class description; it is
// added here because the container registers and resolves this object as an IState.
FERROX_DESCRIBE(DossierNavigation) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// Preferences with no memory: a read gives 0 whatever the key, and a write is dropped. What one
// dossier stores can therefore not change what a later one shows.
class SeenPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(SeenPrefs, System::Object)
public:
    SeenPrefs() = default;
    std::int32_t GetInt(ferrox::StringRef) override { return 0; }
    void SetInt(ferrox::StringRef, std::int32_t) override {}
};
FERROX_DESCRIBE(SeenPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// Both helper classes are created with ferrox::New, so they need an entry in the runtime image. A
// new ferrox class in these tests has to be added here as well.
void RegisterAgentDossierViewTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DossierNavigation>(image, "AgentsTests");
    ferrox::RegisterClass<SeenPrefs>(image, "AgentsTests");
}

namespace DossierViews {
namespace {

namespace M = Tarnwick::Game::Model;
namespace Details = GearEffectDetails;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
using M::Enums::Rarity;
using M::Enums::TeamSlot;
using SpendMoney = UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand;

// "ada" gets a bonus from the knife and from the lens.
const char* kFiles =
    R"(<r refClass="AgentRef" id="ada" nameId="Ada" descriptionId="Ada's file" rarity="Rare" cost_MON="1000" tDelta_O="1:1,2:3" tDelta_D="1:1,2:2" gearEffects="knife:sharp,lens:sharp"/>
    <r refClass="AgentRef" id="vet" nameId="Vet" rarity="Common" tDelta_O="1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1" tDelta_D="1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1"/>
    <r refClass="EffectRef" id="hp10" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:10"/>
    <r refClass="AgentGearBonusRef" id="sharp" descriptionId="Cuts deeper" efectsIds="hp10"/>
    <r refClass="GearRef" id="knife" nameId="Knife" descriptionId="A blade" icon="knife_icon" rarity="Epic" statBoostAttack="5" statBoostDefence="2"/>
    <r refClass="GearRef" id="lens" nameId="Lens" icon="lens_icon" rarity="Common"/>)";

// Passing false to SetParent keeps the child's local position, turn and scale instead of its place
// in the world. The child belongs to its parent from then on, so destroying the root at the end of
// a test destroys it too.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The UILabel and the LabelLocalization share one object. The gear details test relies on this
// when it goes from the localization component to the UILabel beside it to read the tint.
LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Reads the literal text set on the label, not a localization key. Markup such as colour codes
// comes back unrendered, which is why the expected strings spell it out.
std::string Literal(const LabelRef& label) {
    return Text(label->get_nonLocalizedText());
}

// Looks at the button object's own active flag, which is what a view switches. The state of its
// parents does not count, so an inactive dialog would not make a button read as hidden.
bool Shown(const ferrox::Ref<UIButton>& button) {
    return button->get_gameObject()->get_activeSelf();
}

// Epic has a red value of 0.5 and the other rarities have 0, so the red channel alone tells
// whether an epic item's rarity reached the mapper. Green is 0 for both.
OndraEngine::Color Tint(Rarity rarity) {
    return rarity == Rarity::Epic ? OndraEngine::Color(0.5f, 0.0f, 1.0f, 1.0f)
                                  : OndraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

class DossierViewTest : public AgentsTest {
protected:
    // The base set-up has to run first, because the container used below comes from it. The agents
    // and gear are loaded before a test asks for them by id.
    void SetUp() override {
        AgentsTest::SetUp();
        // The texts are short and unlike their keys, so a label that showed a raw key, or took the
        // wrong one, would fail its comparison. "Now" and "Top" tell the two training captions
        // apart.
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_SPEED"}, "Speed"},
               {{"", "IDS_STEALTH"}, "Stealth"},
               {{"", "IDS_CURRENT_TRAINING_LEVEL"}, "Now"},
               {{"", "IDS_REACHED_MAX_TRAINING_LEVEL"}, "Top"}}}});
        Load(kFiles);
        s_navigation = ferrox::New<DossierNavigation>();
        // The provider lambda captures nothing and reads the static when the container calls it.
        // Whoever resolves "UINavigation" gets the same object that the test inspects.
        c->Register<UIIoC::Common::Fsm::IState>(S("UINavigation"),
                                                [](CRef) -> ObjectRef { return s_navigation; });
    }
    void TearDown() override {
        Localization::Strings::Destroy();
        // Some tests destroy their root themselves and leave this reference pointing at a dead
        // object. The IsAlive check keeps it from being destroyed a second time.
        if (root && OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        // A static outlives the fixture object, so it is cleared by hand; otherwise the navigation
        // and its last event would be carried over into the next test.
        s_navigation = nullptr;
        AgentsTest::TearDown();
    }
    // Builds the view model over the real rules and orders, with callbacks that only log a word,
    // so a test can read from the log which actions a tap ran. The caller detaches the view and
    // then calls Destroy on the result.
    ferrox::Ref<AgentsDossierViewModel> Dossier(const char* id, ferrox::Ref<AgentMode> mode) {
        DossierActions actions;
        actions.close = System::Action<>::Static([] { Log().push_back("close"); });
        actions.assign = System::Action<>::Static([] { Log().push_back("assign"); });
        actions.showHealAgent = System::Action<>::Static([] { Log().push_back("heal"); });
        actions.showHelp = System::Action<>::Static([] { Log().push_back("help"); });
        auto vm = AgentsDossierViewModel::New(
            rules, orders, Agent(id), std::move(mode), actions,
            SpendMoney::Static([](std::int32_t, M::Enums::Resource, ferrox::Ref<System::Action<>>,
                                  ferrox::Ref<System::Action<>>,
                                  ferrox::Ref<M::Enums::AnalyticSinkInfo>) {}),
            DossierGearFactory::Static([](DossierGearRef gear, GearBonusRef bonus) {
                // The gear item here logs "open" and touches no navigation. The item that
                // dispatches a real event is the one from the registration, which has a test of
                // its own.
                return ferrox::Ref<IGearViewModel>(
                    GearViewModel::New(nullptr, gear, bonus,
                                       System::Action<>::Static([] { Log().push_back("open"); })));
            }),
            ferrox::New<SeenPrefs>());
        // The view model gets the fixture's timer, the one the injured test steps by hand to move
        // the countdown on.
        vm->Setup(timer);
        return vm;
    }
    // Makes a dossier view by hand in place of a prefab and stores its object in root, replacing
    // the previous one. Some fields stay unset, such as CurrentTrainingLevelLabel; a test that
    // reads one must wire it before it binds a view model.
    ferrox::Ref<AgentsDossierView> View() {
        root = OndraEngine::GameObject::New(S("AgentsDossierView").Get());
        auto v = root->AddComponent<AgentsDossierView>();
        v->NameLabel = Localized(root, "Name");
        v->LevelLabel = Localized(root, "Level");
        v->XpLabel = Localized(root, "Xp");
        v->XpBar = Child(root, "XpBar")->AddComponent<UIProgressBar>();
        v->TrainingLevelLabel = Localized(root, "Training");
        v->Photo = Child(root, "Photo")->AddComponent<UITexture>();
        v->CurrentTrainingLevelCaptionLabel = Localized(root, "Caption");
        v->CurrentOffenseLabel = Localized(root, "Offense");
        v->NextOffenseLabel = Localized(root, "NextOffense");
        v->ArrowGroup = Child(root, "Arrow");
        v->NextTrainingLevelGroup = Child(root, "Next");
        // The loop goes over pointers to the view's fields, so each assignment fills the field
        // itself. The six objects may share the name "Button" because the tests reach them through
        // the fields.
        for (auto* button : {&v->ExitButton, &v->AssignButton, &v->HealButton, &v->OkButton,
                             &v->BuyButton, &v->HelpButton})
            *button = Child(root, "Button")->AddComponent<UIButton>();
        v->LeaderIndicator = Child(root, "Leader");
        v->LockGroup = Child(root, "Lock");
        v->InjuredGroup = ferrox::ArrayRef<GoRef>::New(1);
        v->InjuredGroup[0] = Child(root, "Injured");
        v->RemainingSecLabel = Localized(root, "Remaining");
        v->GearGrid = Child(root, "Grid")->AddComponent<UIGrid>();
        // Each call makes a new gear view on an object without a parent. It is up to the dossier
        // view to place it under the grid, and the gear test counts the grid's children to see
        // that it did.
        v->Setup(nullptr, nullptr, DossierGearViewFactory::Static([] {
                     GoRef go = OndraEngine::GameObject::New(S("AgentGearView").Get());
                     go->SetActive(true);
                     return go->AddComponent<GearView>();
                 }),
                 nullptr);
        return v;
    }
    GoRef root;
    // Static because the provider lambda in SetUp has no capture and could not reach an ordinary
    // member. The inline keyword lets the definition stand inside the class.
    static inline ferrox::Ref<DossierNavigation> s_navigation;
};

TEST_F(DossierViewTest, EachModeShowsItsButtonsAndMarks) {
    auto ada = Own("ada", {1});
    auto vet = Own("vet", {1});
    // Sitting in Slot1 of team 0 is what makes "vet" the leader; "ada" is owned but has no seat.
    Seat(0, TeamSlot::Slot1, vet);
    const struct {
        const char* agent;
        bool overview;
        // The columns follow the order of the checks in the loop, apart from the lock, which is
        // hidden in each row. The last row shows that the overview drops even the leader's mark,
        // although "vet" still holds the seat.
        bool assign, buy, ok, heal, leader;
    } cases[] = {
        {"ada", false, true, false, false, false, false}, // owned, healthy, not the leader
        {"vet", false, false, false, false, false, true}, // the leader
        {"ada", true, false, false, true, false, false},  // a read-only look
        {"vet", true, false, false, true, false, false},
    };
    for (const auto& k : cases) {
        auto view = View();
        // The explicit conversion gives the first branch the base reference type, because a
        // conditional expression needs one common type for its two branches.
        auto mode = k.overview ? ferrox::Ref<AgentMode>(ferrox::New<OverviewAgentMode>())
                               : AgentMode::GetDefaultMode();
        auto vm = Dossier(k.agent, mode);
        view->set_viewModel(vm);
        EXPECT_EQ(Shown(view->AssignButton), k.assign) << k.agent << k.overview;
        EXPECT_EQ(Shown(view->BuyButton), k.buy) << k.agent << k.overview;
        EXPECT_EQ(Shown(view->OkButton), k.ok) << k.agent << k.overview;
        EXPECT_EQ(Shown(view->HealButton), k.heal) << k.agent << k.overview;
        EXPECT_EQ(view->LeaderIndicator->get_activeSelf(), k.leader) << k.agent << k.overview;
        EXPECT_FALSE(view->LockGroup->get_activeSelf());
        // The view lets go of the view model before that is destroyed, so no binding is left on a
        // dead model. The root goes last, as the next round makes a new one.
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    (void)ada;
}

TEST_F(DossierViewTest, AnInjuredAgentCountsDownGreyAndTheMarksGoWhenFit) {
    auto ada = Own("ada", {1});
    rules->IncapacitateAgent(ada);
    Later(108000 - 93784); // 1 day, 2 hours, 3 minutes and 4 seconds left
    auto view = View();
    auto vm = Dossier("ada", AgentMode::GetDefaultMode());
    view->set_viewModel(vm);
    // The 93784 seconds left are 26 * 3600 + 3 * 60 + 4. The hours run on past 24 rather than
    // turning into days, so the text starts with 26.
    EXPECT_EQ(Literal(view->RemainingSecLabel), "26:03:04");
    EXPECT_TRUE(view->InjuredGroup[0]->get_activeSelf());
    EXPECT_TRUE(Shown(view->HealButton));
    EXPECT_FLOAT_EQ(view->Photo->get_color().r, 0.5f);
    // Moves the clock on by 93725 seconds, which leaves 59 of the 93784. The timer step after it
    // gives the countdown its tick, and hours and minutes are still written as "00".
    Later(93784 - 59);
    timer->Step();
    EXPECT_EQ(Literal(view->RemainingSecLabel), "00:00:59");
    // The test neither steps the timer nor raises an event by hand after healing. The marks have
    // to go through the change that the rules themselves report.
    rules->HealAgent(ada->passport);
    EXPECT_FALSE(view->InjuredGroup[0]->get_activeSelf());
    EXPECT_FALSE(Shown(view->HealButton));
    EXPECT_FLOAT_EQ(view->Photo->get_color().r, 1.0f);
    view->HealButton->OnClick(); // hidden buttons still run when tapped by script
    view->ExitButton->OnClick();
    // Two taps leave three entries: besides opening the healing dialog, the sequence closes the
    // dossier twice. The order matters, with "heal" logged ahead of both.
    EXPECT_EQ(Log(), (std::vector<std::string>{"heal", "close", "close"}));
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(DossierViewTest, LevelsExperienceTrainingBlocksAndGearViewsInOrder) {
    auto ada = Own("ada", {1});
    auto view = View();
    auto vm = Dossier("ada", AgentMode::GetDefaultMode());
    view->set_viewModel(vm);
    // The maximum is read from the view model instead of being written as a number, so the test
    // holds whatever the experience table says.
    const std::int32_t xpMax = vm->xpMax()->get_value();
    EXPECT_EQ(Literal(view->LevelLabel),
              "1[f9d130][sub]/" + std::to_string(vm->levelMax()->get_value()) + "[/sub][-]");
    EXPECT_EQ(Literal(view->XpLabel), "0[f9d130]/" + std::to_string(xpMax) + "[-]");
    EXPECT_FLOAT_EQ(view->XpBar->get_value(), 0.0f);
    // Experience is a whole number, so the third is rounded down: a maximum of 100 would give 33
    // and a bar at 0.33. The expected value uses the same rounded number and turns it into a float
    // before dividing, since a whole-number division would give 0.
    ada->xp = xpMax / 3;
    // Writing to the agent's state directly tells nobody. This event makes the open dossier read
    // the state again.
    rules->ThrowEvent();
    EXPECT_NEAR(view->XpBar->get_value(), static_cast<float>(xpMax / 3) / xpMax, 1e-6f);
    EXPECT_EQ(Literal(view->NameLabel), "ADA");
    // The training deltas add up. With "1:1,2:3" the agent has 1 at level 1 and 1 + 3 = 4 at level
    // 2, which is the value the next block shows.
    EXPECT_EQ(Literal(view->CurrentOffenseLabel), "[00FFFF]Speed[-] 1");
    EXPECT_EQ(Literal(view->NextOffenseLabel), "[00FFFF]Speed[-] [00f990]4[-]");
    EXPECT_EQ(Literal(view->CurrentTrainingLevelCaptionLabel), "Now");
    EXPECT_TRUE(view->NextTrainingLevelGroup->get_activeSelf());
    ASSERT_EQ(view->GearGrid->get_transform()->get_childCount(), 2);
    // The names are the positions padded to two digits, so an order by name agrees with the order
    // of the gear: "02" sorts before "10", while "2" would not.
    EXPECT_EQ(Text(view->GearGrid->get_transform()->GetChild(0)->get_gameObject()->get_name()),
              "00");
    EXPECT_EQ(Text(view->GearGrid->get_transform()->GetChild(1)->get_gameObject()->get_name()),
              "01");
    view->set_viewModel(nullptr);
    vm->Destroy();

    // At the maximum the next block and the arrow go and the caption says so.
    Own("vet", {9, 9}, 9);
    auto top = View();
    auto vmTop = Dossier("vet", AgentMode::GetDefaultMode());
    top->set_viewModel(vmTop);
    EXPECT_FALSE(top->NextTrainingLevelGroup->get_activeSelf());
    EXPECT_FALSE(top->ArrowGroup->get_activeSelf());
    EXPECT_EQ(Literal(top->CurrentTrainingLevelCaptionLabel), "Top");
    top->set_viewModel(nullptr);
    vmTop->Destroy();
}

// A training passed while the dossier shows the agent moves its badge and both training blocks
// on; a dossier opened after it reads the new level from the start.
TEST_F(DossierViewTest, ATrainingMovesTheBadgeOfAnOpenDossierAndOfOneOpenedAfter) {
    // Two copies at level 1 are what the training below uses up: the pair becomes a single copy at
    // level 2.
    auto ada = Own("ada", {1, 1});
    auto view = View();
    // View leaves these two labels unset. They have to be in place before the view model is bound,
    // since the binding writes their first texts.
    view->CurrentTrainingLevelLabel = Localized(root, "CurrentLevel");
    view->NextTrainingLevelLabel = Localized(root, "NextLevel");
    auto vm = Dossier("ada", AgentMode::GetDefaultMode());
    view->set_viewModel(vm);
    EXPECT_EQ(Literal(view->TrainingLevelLabel), "1");
    EXPECT_EQ(Literal(view->CurrentTrainingLevelLabel), "1");
    EXPECT_EQ(Literal(view->NextTrainingLevelLabel), "2");
    orders->TrainAgent(ada->passport, 1);
    ASSERT_EQ(Levels(ada), (std::vector<int>{2}));
    EXPECT_EQ(Literal(view->TrainingLevelLabel), "2");
    EXPECT_EQ(Literal(view->CurrentTrainingLevelLabel), "2");
    EXPECT_EQ(Literal(view->NextTrainingLevelLabel), "3");
    EXPECT_EQ(Literal(view->CurrentOffenseLabel), "[00FFFF]Speed[-] 4");
    view->set_viewModel(nullptr);
    vm->Destroy();
    // The next View call overwrites root, and TearDown destroys only what root holds then, so this
    // dialog is removed here.
    OndraEngine::Object::DestroyImmediate(root.Get());

    auto again = View();
    auto vmAgain = Dossier("ada", AgentMode::GetDefaultMode());
    again->set_viewModel(vmAgain);
    EXPECT_EQ(Literal(again->TrainingLevelLabel), "2");
    again->set_viewModel(nullptr);
    vmAgain->Destroy();
}

TEST_F(DossierViewTest, TheRegistrationsGearItemOpensItsDetailsAndTheStateIsNewEachTime) {
    ferrox::New<AgentsDossierRegistration>()->Register(c.Get());
    ferrox::New<Details::GearEffectDetailsRegistration>()->Register(c.Get());
    auto knife = reference->Get<M::Reference::Gear::GearRef>(S("knife"));
    auto bonus = reference->Get<M::Reference::Agents::AgentGearBonusRef>(S("sharp"));
    // This factory comes from the registration, not from the fixture's Dossier helper, so opening
    // the item goes through the container's "UINavigation" and ends in the logging navigation.
    auto item = c->Resolve<DossierGearFactory>()->Invoke(knife, bonus);
    EXPECT_EQ(Text(item->icon()->get_value()), "knife_icon");
    item->Open();
    // The cast gives null both for an event of another class and for no event at all. The
    // assertion below stops the test before the pointer is used.
    auto* shown = dynamic_cast<Details::EvtShowGearEffectDetails*>(s_navigation->last.Get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->gear.Get(), knife.Get());
    EXPECT_EQ(shown->effect.Get(), bonus.Get());
    item->Destroy();
    // Both states are held at the same time. Had the first been released, the second could have
    // been given its address, and comparing the pointers would prove nothing.
    ObjectRef first = c->Resolve<UIIoC::Common::Fsm::IState>(S("AgentsDossierUIState"));
    ObjectRef second = c->Resolve<UIIoC::Common::Fsm::IState>(S("AgentsDossierUIState"));
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(
        ferrox::IsInstanceOf(first.Get(), ferrox::ClassOf<UIIoC::Common::Fsm::MultiState>()));
}

// ---- the gear effect details

TEST_F(DossierViewTest, GearDetailsFollowTheInventoryAndTintByRarity) {
    auto knife = reference->Get<M::Reference::Gear::GearRef>(S("knife"));
    auto bonus = reference->Get<M::Reference::Agents::AgentGearBonusRef>(S("sharp"));
    // No copy is in the inventory at this point, so the view model starts as not owned with a
    // count of 0. The view is bound later and must show that state at once.
    auto vm = Details::GearEffectDetailsViewModel::New(
        rules, knife, bonus, System::Action<>::Static([] { Log().push_back("close"); }));
    EXPECT_EQ(Text(vm->name()->get_value()), "Knife");
    EXPECT_EQ(vm->attackStat()->get_value(), 5);
    EXPECT_EQ(vm->defenceStat()->get_value(), 2);
    EXPECT_EQ(Text(vm->gearDescription()->get_value()), "A blade");
    EXPECT_EQ(Text(vm->effectDescription()->get_value()), "Cuts deeper"); // no placeholders
    EXPECT_FALSE(vm->isOwned()->get_value());
    EXPECT_EQ(vm->ownedCount()->get_value(), 0);

    root = OndraEngine::GameObject::New(S("GearEffectDetailsDialog").Get());
    auto view = root->AddComponent<Details::GearEffectDetailsView>();
    view->NameLabel = Localized(root, "Name");
    view->AttackLabel = Localized(root, "Attack");
    view->DefenceLabel = Localized(root, "Defence");
    view->OwnedCountLabel = Localized(root, "Owned");
    view->OwnedGroup = Child(root, "OwnedGroup");
    view->NotOwnedGroup = Child(root, "NotOwnedGroup");
    view->RarityFrame = Child(root, "Frame")->AddComponent<UISprite>();
    view->GearBackground = Child(root, "Background")->AddComponent<UISprite>();
    view->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
    view->Setup(nullptr, Common::Mappers::RarityToColor::Static(&Tint));
    view->set_viewModel(vm);
    // The view model keeps the name as "Knife"; the capitals are the view's doing.
    EXPECT_EQ(Literal(view->NameLabel), "KNIFE");
    EXPECT_EQ(Literal(view->AttackLabel), "[00FFFF]Speed[-] 5");
    EXPECT_EQ(Literal(view->DefenceLabel), "[00FFFF]Stealth[-] 2");
    EXPECT_FALSE(view->OwnedGroup->get_activeSelf());
    EXPECT_TRUE(view->NotOwnedGroup->get_activeSelf());
    EXPECT_EQ(Literal(view->OwnedCountLabel), "0");
    // The knife is epic, so Tint gives it red 0.5, on the frame and on the name alike. The
    // background's 0.9 and 0.8 further down cannot come from Tint, whose green is 0.
    EXPECT_FLOAT_EQ(view->RarityFrame->get_color().r, 0.5f);
    EXPECT_FLOAT_EQ(view->NameLabel->get_gameObject()->GetComponent<UILabel>()->get_color().r,
                    0.5f);
    EXPECT_FLOAT_EQ(view->GearBackground->get_color().r, 0.9f);
    EXPECT_FLOAT_EQ(view->GearBackground->get_color().g, 0.8f);

    // The inventory is keyed by the general item type, so the gear reference is converted first.
    // The change is silent until the event on the next line.
    state->inventory->set_Item(ferrox::Ref<M::Reference::Items::ItemRef>(knife), 3);
    rules->ThrowEvent();
    EXPECT_TRUE(view->OwnedGroup->get_activeSelf());
    EXPECT_FALSE(view->NotOwnedGroup->get_activeSelf());
    EXPECT_EQ(Literal(view->OwnedCountLabel), "3");
    // Going from 3 to 4 leaves the owned flag as it was. The label must therefore follow the count
    // itself and not just the switch between owned and not owned.
    state->inventory->set_Item(ferrox::Ref<M::Reference::Items::ItemRef>(knife), 4);
    rules->ThrowEvent();
    EXPECT_EQ(Literal(view->OwnedCountLabel), "4");
    view->CloseButton->OnClick();
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    view->set_viewModel(nullptr);
    vm->Destroy();
}

} // namespace
} // namespace DossierViews
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
