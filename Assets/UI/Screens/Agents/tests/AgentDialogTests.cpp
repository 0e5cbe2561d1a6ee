// The slot bonus and heal dialogs over the real rules and orders: their values, their views built
// as their prefabs carry them (labels, buttons, groups), the heal through a spend-money command
// that pays or refuses, the countdown and falling price on the timer, the replace and the
// dialog's closing once the agent is fit.
#include "AgentsTestWorld.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossier.h"
#include "UI/Screens/Agents/Dialogs/HealAgentDialog.h"
#include "UI/Screens/Agents/SlotBonus.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {

// Seen marks in memory.
class DossierPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    // The prefs double is a managed class, so the view model can hold it through the wrapper
    // interface that the describe block below adds. Members not overridden here come from the null
    // base.
    FERROX_CLASS(DossierPrefs, System::Object)
public:
    DossierPrefs() = default;
    std::map<std::string, std::int32_t> values;
    // A key that was not written reads as 0, so an agent counts as unseen until something stores a
    // value under its id.
    std::int32_t GetInt(ferrox::StringRef key) override {
        auto found = values.find(Text(key));
        return found == values.end() ? 0 : found->second;
    }
    // Overwrites an earlier value, so marking the same agent seen twice leaves one entry.
    void SetInt(ferrox::StringRef key, std::int32_t value) override { values[Text(key)] = value; }
};
// Without this interface entry the runtime's own type information would not list the prefs wrapper
// among the class's interfaces.
FERROX_DESCRIBE(DossierPrefs) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}

// Stands outside the unnamed namespace so that another source file can call it. The class has to
// be registered before DossierTest creates its first DossierPrefs.
void RegisterAgentDialogTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DossierPrefs>(image, "AgentsTests");
}

namespace {

namespace M = Tarnwick::Game::Model;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;
using M::Enums::Resource;
using M::Enums::TeamSlot;
using SpendMoney = UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand;

// "ada" has bonuses for the knife and for a gear the game does not have; "lvl" needs level 12
// (between spaces), "lvlx" a level that is no number, "boxed" a mystery box, "quest" a mission.
const char* kPatients =
    R"(<r refClass="AgentRef" id="ada" nameId="Ada" descriptionId="Ada's file" rarity="Rare" cost_MON="1000" tDelta_O="1:1,2:3" tDelta_D="1:1,2:2" gearEffects="knife:bonus,ghost:bonus"/>
    <r refClass="AgentRef" id="vet" nameId="Vet" rarity="Common" tDelta_O="1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1" tDelta_D="1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1"/>
    <r refClass="EffectRef" id="hp10" target="HP" operation="DeltaFixed" impact="Persistent" domainsIds="None" stacked="true" values="1:10"/>
    <r refClass="AgentGearBonusRef" id="bonus" efectsIds="hp10"/>
    <r refClass="GearRef" id="knife" icon="knife_icon" rarity="Epic"/>
    <r refClass="AgentRef" id="lvl" nameId="Lvl" rarity="Common" cost_MON="10" unlockType="PlayerLevel" unlockValue=" 12 " tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="lvlx" nameId="LvlX" rarity="Common" cost_MON="10" unlockType="PlayerLevel" unlockValue="twelve" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="boxed" nameId="Boxed" rarity="Common" cost_MON="10" unlockType="MysteryBox" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="quest" nameId="Quest" rarity="Common" cost_MON="10" unlockType="Mission" unlockValue="m1" tDelta_O="1:1" tDelta_D="1:1"/>)";

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    // The object hangs under the panel's root, so a test destroys only the root when it is done
    // with a panel. The false argument keeps the child's local transform as it was.
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// Puts the plain label and its localization component on one object and returns the latter, which
// is the type the views' label fields hold.
LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Reads the finished text a view wrote into the label, so tests compare what the player sees and
// not a localization key.
std::string Literal(const LabelRef& label) {
    return Text(label->get_nonLocalizedText());
}

class AgentDialogTest : public AgentsTest {
protected:
    // The base world has to exist before the patients are loaded into it. The one catalogue entry
    // gives the heal dialog its sentence: "{0} is recovering" with Ada's name becomes "Ada is
    // recovering".
    void SetUp() override {
        AgentsTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en", {{{"", "IDS_X_IS_RECOVERING"}, "{0} is recovering"}}}});
        Load(kPatients);
    }
    void TearDown() override {
        Localization::Strings::Destroy();
        // A test that ends early on a failed ASSERT leaves its panel standing, and it is destroyed
        // here. Tests that clean up in a loop set root to null, which skips this step.
        if (root && OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        AgentsTest::TearDown();
    }
    // A spend-money command that pays at once when `pays`, else only records.
    static ferrox::Ref<SpendMoney> Spend(bool pays) {
        if (pays)
            return SpendMoney::Static([](std::int32_t amount, Resource,
                                         ferrox::Ref<System::Action<>>,
                                         ferrox::Ref<System::Action<>> onPurchase,
                                         ferrox::Ref<M::Enums::AnalyticSinkInfo> sink) {
                Log().push_back("pay " + std::to_string(amount) + " " + Text(sink->itemName) + " " +
                                Text(sink->itemCategory));
                // Runs the purchase inside the call, so by the time Heal() or Buy() returns to the
                // test the order has been sent. The command itself takes no money; it only logs
                // the amount, the item name and its category.
                onPurchase->Invoke();
            });
        return SpendMoney::Static([](std::int32_t amount, Resource, ferrox::Ref<System::Action<>>,
                                     ferrox::Ref<System::Action<>>,
                                     ferrox::Ref<M::Enums::AnalyticSinkInfo>) {
            // Neither action is invoked, so whatever the view model wanted to do after paying does
            // not happen.
            Log().push_back("not enough for " + std::to_string(amount));
        });
    }
    // Builds the heal dialog's view model for "ada" and ties it to the test's timer. The agent
    // must already be incapacitated for the dialog to have a countdown. The caller destroys the
    // view model.
    ferrox::Ref<HealAgentViewModel> Heal(bool canReplace, bool pays,
                                         const ferrox::Ref<System::Object>& mode) {
        // The replace action captures nothing, so the mode reaches it through this static. Each
        // call overwrites it: a replace on an older view model would write to the mode of the
        // newest one.
        static ferrox::Ref<System::Object> s_mode;
        s_mode = mode;
        auto vm = HealAgentViewModel::New(
            rules, orders, Agent("ada"), System::Action<>::Static([] { Log().push_back("close"); }),
            System::Action<>::Static([] {
                // Does what the opener of the dialog would do: it puts the list into picking for
                // Slot2, which the replace test then reads back from the same mode object.
                WriteAgentMode(s_mode.Get(), AssignAgentMode::New(TeamSlot::Slot2, 0));
                Log().push_back("replace");
            }),
            Spend(pays), canReplace);
        // Connects the view model to the timer; the tests' timer->Step() calls then refresh the
        // countdown and the price.
        vm->Setup(timer);
        return vm;
    }
    // Builds the view with its fields filled before a view model is set, since binding writes to
    // them. The panel is kept in root, so destroy one panel before building the next or TearDown
    // loses sight of the first.
    ferrox::Ref<HealAgentView> HealPanel() {
        root = OndraEngine::GameObject::New(S("HealAgentDialog").Get());
        auto view = root->AddComponent<HealAgentView>();
        view->BabbleLabel = Localized(root, "Babble");
        view->TimerLabel = Localized(root, "Timer");
        view->PriceLabel = Localized(root, "Price");
        view->HealButton = Child(root, "Heal")->AddComponent<UIButton>();
        view->ReplaceButton = Child(root, "Replace")->AddComponent<UIButton>();
        view->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
        return view;
    }
    GoRef root;
};

TEST_F(AgentDialogTest, TheSlotBonusShowsTheSlotAsItWasWhenOpened) {
    const struct {
        TeamSlot slot;
        const char* title;
        bool requirements;
    } cases[] = {{TeamSlot::Slot2, "SECOND", false}, {TeamSlot::Slot4, "FOURTH LOCKED", true}};
    for (const auto& c : cases) {
        root = OndraEngine::GameObject::New(S("SlotBonusDialog").Get());
        auto view = root->AddComponent<SlotBonusView>();
        view->SlotNameLabel = Localized(root, "Name");
        view->EffectLabel = Localized(root, "Effect");
        view->RequirementsLabel = Localized(root, "Requirements");
        view->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
        // Two group objects, so the test sees that the view switches the whole array and not just
        // its first entry.
        view->RequirementsGroup = ferrox::ArrayRef<GoRef>::New(2);
        view->RequirementsGroup[0] = Child(root, "R0");
        view->RequirementsGroup[1] = Child(root, "R1");
        auto vm = SlotBonusViewModel::New(
            rules, c.slot, System::Action<>::Static([] { Log().push_back("exit"); }));
        // Binding fills the labels and switches the groups at once; no event or timer step is
        // needed before the checks.
        view->set_viewModel(vm);
        EXPECT_EQ(Literal(view->SlotNameLabel), c.title);
        EXPECT_EQ(view->RequirementsGroup[0]->get_activeSelf(), c.requirements);
        EXPECT_EQ(view->RequirementsGroup[1]->get_activeSelf(), c.requirements);
        // A slot unlocked meanwhile keeps its look: the dialog reads once.
        Unlock(c.slot);
        // Raises the state change by hand, so that a view model listening for it would have its
        // chance to update the title.
        rules->ThrowEvent();
        EXPECT_EQ(Literal(view->SlotNameLabel), c.title);
        // Runs the exit action once for each of the two cases, which gives the two "exit" entries
        // checked after the loop.
        vm->Close();
        // The view lets go of the view model before either is destroyed, so no binding points at a
        // dead object.
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
        // Cleared for the next round and for TearDown, which would otherwise look at an object
        // that is already gone.
        root = nullptr;
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"exit", "exit"}));
    // Upper-casing has to work beyond ASCII: "Ünë" becomes "ÜNË", and the true argument adds the
    // locked suffix.
    EXPECT_EQ(Text(Agents::SlotTitle(S("Ünë"), true)), "ÜNË LOCKED");
}

TEST_F(AgentDialogTest, TheHealCountsDownItsPriceFallsAndItClosesOnceTheAgentIsFit) {
    auto ada = Own("ada", {1});
    // Starts the recovery time at 30 hours, or 108000 seconds. The price is 2 for each second
    // left, hence 216000 below.
    rules->IncapacitateAgent(ada);
    auto vm = Heal(true, true, NewMode());
    auto view = HealPanel();
    view->set_viewModel(vm);
    EXPECT_EQ(Literal(view->BabbleLabel), "Ada is recovering");
    EXPECT_EQ(Literal(view->TimerLabel), "30:00:00");
    EXPECT_EQ(Literal(view->PriceLabel), "216000");
    EXPECT_TRUE(view->HealButton->get_isEnabled());
    // Leaves 3909 seconds: 3600 + 5 * 60 + 9, shown as 01:05:09, at a price of 7818. Hour, minute
    // and second differ and are below ten, so swapped fields or a missing leading zero would show.
    Later(108000 - 3909);
    // The clock was moved without telling the view model; the labels are checked after this step
    // has made it read the time again.
    timer->Step();
    EXPECT_EQ(Literal(view->TimerLabel), "01:05:09");
    EXPECT_EQ(Literal(view->PriceLabel), std::to_string(2 * 3909));
    // A state change while still injured keeps the dialog; once fit it closes itself.
    rules->ThrowEvent();
    EXPECT_TRUE(Log().empty());
    rules->HealAgent(ada->passport); // raises the state change
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    // The view is still bound after the close action, which here only logs. A further step must
    // cope with a fit agent: price 0, an empty timer and a disabled button, with no second close
    // needed.
    timer->Step();
    EXPECT_EQ(Literal(view->PriceLabel), "0");
    EXPECT_EQ(Literal(view->TimerLabel), "");
    EXPECT_FALSE(view->HealButton->get_isEnabled());
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(AgentDialogTest, HealingPaysSendsOneOrderAndClosesAndWithoutMoneyOrdersNothing) {
    auto ada = Own("ada", {1});
    rules->IncapacitateAgent(ada);
    // The refusal comes from the spend command given here, whatever money the state holds.
    auto refused = Heal(false, false, NewMode());
    refused->Heal();
    EXPECT_EQ(Log(), std::vector<std::string>{"not enough for 216000"});
    // The agent is still injured, so the refused payment did not reach the heal order.
    EXPECT_TRUE(rules->IsAgentIncapacitated(ada.Get()));
    refused->Destroy();
    Log().clear();

    // The real order takes the price out of the state's money, so there must be enough: 300000 -
    // 216000 leaves 84000.
    state->resources->set_Item(Resource::Money, 300000);
    auto vm = Heal(false, true, NewMode());
    vm->Heal();
    // The heal order's state change and the purchase both close; closing twice is harmless.
    ASSERT_GE(Log().size(), 3u);
    EXPECT_EQ(Log()[0], "pay 216000 HEAL AGENT");
    // The order follows the payment and names the agent by passport, not by its reference id.
    EXPECT_EQ(Log()[1], "heal order " + std::to_string(ada->passport));
    EXPECT_EQ(Log().back(), "close");
    EXPECT_FALSE(rules->IsAgentIncapacitated(ada.Get()));
    EXPECT_EQ(state->resources->get_Item(Resource::Money), 300000 - 216000);
    vm->Destroy();
}

TEST_F(AgentDialogTest, ReplaceIsOfferedFromASlotOnlyAndPutsTheListIntoPickingForIt) {
    auto ada = Own("ada", {1});
    rules->IncapacitateAgent(ada);
    // The slot case comes first, so the log is still empty when its exact contents are compared.
    for (bool fromSlot : {true, false}) {
        auto mode = NewMode();
        auto vm = Heal(fromSlot, true, mode);
        auto view = HealPanel();
        view->set_viewModel(vm);
        EXPECT_EQ(view->ReplaceButton->get_gameObject()->get_activeSelf(), fromSlot);
        // With both buttons shown the heal button sits to the left at -307; alone, it moves to the
        // centre at 0.
        EXPECT_EQ(view->HealButton->get_transform()->get_localPosition().x,
                  fromSlot ? -307.0f : 0.0f);
        if (fromSlot) {
            vm->ReplaceAgent();
            // The cast gives null when the list is in some other mode, and the ASSERT below stops
            // the test before it is dereferenced.
            auto* picking = dynamic_cast<AssignAgentMode*>(ReadAgentMode(mode.Get()).Get());
            ASSERT_TRUE(picking);
            EXPECT_EQ(picking->currentSlot, TeamSlot::Slot2);
            // The replace action runs before the close, so the mode is already written when the
            // dialog goes away.
            EXPECT_EQ(Log(), (std::vector<std::string>{"replace", "close"}));
        }
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
    }
}

class DossierTest : public AgentDialogTest {
protected:
    // Builds a dossier over the real rules with actions that only log their names. Setup runs here
    // too, so a returned dossier is already live on the timer and has marked its agent as seen.
    // The caller destroys it.
    ferrox::Ref<AgentsDossierViewModel> Dossier(const char* id, ferrox::Ref<AgentMode> mode,
                                                bool pays = true) {
        DossierActions actions;
        actions.close = System::Action<>::Static([] { Log().push_back("close"); });
        actions.assign = System::Action<>::Static([] { Log().push_back("assign"); });
        actions.showHealAgent = System::Action<>::Static([] { Log().push_back("heal"); });
        actions.showHelp = System::Action<>::Static([] { Log().push_back("help"); });
        auto vm = AgentsDossierViewModel::New(
            rules, orders, Agent(id), std::move(mode), actions, Spend(pays),
            DossierGearFactory::Static([](DossierGearRef gear, GearBonusRef bonus) {
                // Logs each gear item as it is made, which lets a test count how often the factory
                // is called.
                Log().push_back("gear " + Text(gear->id));
                return ferrox::Ref<IGearViewModel>(
                    GearViewModel::New(nullptr, gear, bonus, System::Action<>::Static([] {})));
            }),
            prefs);
        vm->Setup(timer);
        return vm;
    }
    void SetUp() override {
        AgentDialogTest::SetUp();
        // Fresh prefs for each test, so seen marks do not carry over. They must exist before
        // Dossier() is called, which passes them on.
        prefs = ferrox::New<DossierPrefs>();
    }
    ferrox::Ref<DossierPrefs> prefs;
};

TEST_F(DossierTest, AnUnownedAgentsValuesAndWhoCanBuyIt) {
    auto buy = Dossier("ada", AgentMode::GetDefaultMode());
    // Opening alone writes the mark, under the agent's id as the key.
    EXPECT_EQ(prefs->values["ada"], 1); // seen
    EXPECT_EQ(buy->mode()->get_value(), DossierMode::Buy);
    EXPECT_EQ(buy->level()->get_value(), 1);
    EXPECT_EQ(buy->xp()->get_value(), 0);
    // An agent nobody owns is shown as if at level 1 and training level 1, so the XP limit is the
    // one the rules give for that pair.
    EXPECT_EQ(buy->xpMax()->get_value(), rules->GetAgentNextLevelXP(Agent("ada").Get(), 1, 1));
    EXPECT_EQ(buy->trainingLevel()->get_value(), 1);
    EXPECT_EQ(buy->nextTrainingLevel()->get_value(), 2);
    EXPECT_EQ(buy->healingPrice()->get_value(), 0);
    EXPECT_FALSE(buy->isIncapacitated()->get_value());
    EXPECT_FALSE(buy->isAtMaxTrainingLevel()->get_value());
    EXPECT_TRUE(buy->isNextTrainingLevelVisible()->get_value());
    EXPECT_FALSE(buy->canAssign()->get_value());
    EXPECT_FALSE(buy->isLeader()->get_value());
    EXPECT_TRUE(buy->canBeBought()->get_value());
    EXPECT_EQ(buy->price()->get_value(), 1000);
    EXPECT_EQ(Text(buy->biography()->get_value()), "Ada's file");
    // No talents gives the "none" key; the catalogue from SetUp has no entry for it, so the key
    // itself is shown.
    EXPECT_EQ(Text(buy->talentsCur()->get_value()), "IDS_NONE");
    EXPECT_EQ(Text(buy->talentsNext()->get_value()), "IDS_NONE");
    // The next training level's stats.
    auto next = M::Rules::PlayRules::GetAgentStats(Agent("ada").Get(), 2, 1);
    EXPECT_EQ(buy->offenseNext()->get_value(), next->get_Item(M::Enums::CoreStat::Offense));
    buy->Destroy();
    // Wipes the first dossier's mark, so that the next check can only pass if the read-only
    // dossier writes its own.
    prefs->values.clear();
    auto look = Dossier("ada", ferrox::New<OverviewAgentMode>());
    EXPECT_EQ(prefs->values["ada"], 1); // also seen in a read-only look
    EXPECT_EQ(look->mode()->get_value(), DossierMode::Overview);
    EXPECT_FALSE(look->canBeBought()->get_value());
    look->Destroy();
    // The same agent under the same list mode, now owned: buying goes away and assigning becomes
    // possible.
    Own("ada", {1});
    auto owned = Dossier("ada", AgentMode::GetDefaultMode());
    EXPECT_FALSE(owned->canBeBought()->get_value());
    EXPECT_TRUE(owned->canAssign()->get_value());
    owned->Destroy();
}

// The dossier opens only from the buying and the read-only list modes; any other mode is refused
// when the dossier's mode is read.
TEST_F(DossierTest, OnlyTheBuyAndOverviewListModesGiveADossierMode) {
    struct Case {
        const char* what;
        ferrox::Ref<AgentMode> mode;
        const char* raised; // null: no error
        // Compared only in the rows that expect no error; in the refused rows it is a filler.
        DossierMode shown;
    };
    const Case cases[] = {
        {"buy", ferrox::Ref<AgentMode>(ferrox::New<BuyAgentMode>()), nullptr, DossierMode::Buy},
        {"overview", ferrox::Ref<AgentMode>(ferrox::New<OverviewAgentMode>()), nullptr,
         DossierMode::Overview},
        {"assign slot", ferrox::Ref<AgentMode>(AssignSlotMode::New(Agent("ada"))),
         "Unknown dossier mode", DossierMode::Buy},
        {"assign agent", ferrox::Ref<AgentMode>(AssignAgentMode::New(TeamSlot::Slot2, 0)),
         "Unknown dossier mode", DossierMode::Buy},
    };
    for (const Case& c : cases) {
        // Built outside the try on purpose: an unsuitable list mode must not raise on construction
        // or Setup, only when the mode is read.
        auto vm = Dossier("ada", c.mode);
        std::string raised;
        DossierMode shown = DossierMode::Buy;
        try {
            shown = vm->mode()->get_value();
        } catch (const ferrox::ScriptException& e) {
            // Joins class name and message, so a row checks both at once, as in
            // "NotImplementedException: Unknown dossier mode".
            raised =
                std::string(e.Get()->GetClass()->name) + ": " + ferrox::ExceptionMessage(e.Get());
        }
        if (c.raised)
            EXPECT_EQ(raised, std::string("NotImplementedException: ") + c.raised) << c.what;
        else {
            EXPECT_EQ(raised, "") << c.what;
            EXPECT_EQ(shown, c.shown) << c.what;
        }
        // Reached after a refused read as well, because the exception was caught above.
        vm->Destroy();
    }
}

// "ada" has stat deltas for training levels 1 and 2: at level 2 the next level's stats are not
// there to read, and the dossier shows none instead of raising.
TEST_F(DossierTest, ANextTrainingLevelWithoutStatDeltasShowsNoNextStats) {
    Own("ada", {2});
    auto vm = Dossier("ada", AgentMode::GetDefaultMode());
    EXPECT_EQ(vm->trainingLevel()->get_value(), 2);
    // -1 means there is no next value to show.
    EXPECT_EQ(vm->offenseNext()->get_value(), -1);
    EXPECT_EQ(vm->defenseNext()->get_value(), -1);
    vm->Destroy();
}

// A level requirement is read with its spaces trimmed, so " 12 " gives 12. Text that is no number,
// such as "twelve", falls back to the plain "Locked" reason, as does a mission unlock.
TEST_F(DossierTest, LockReasonsAndARequirementThatIsNoNumber) {
    const struct {
        const char* id;
        const char* reason;
    } cases[] = {{"boxed", "IDS_UNLOCKED-IN-MYSTERY-FOLDER"},
                 {"lvl", "IDS_UNLOCKED_AT_LEVEL_X 12"},
                 {"lvlx", "Locked"},
                 {"quest", "Locked"}};
    // The entry's text repeats its key and adds {0}, so the level shows up in the result while the
    // expected strings still look like keys.
    Localization::Testing::InstallCatalogues(
        {{"en", {{{"", "IDS_UNLOCKED_AT_LEVEL_X"}, "IDS_UNLOCKED_AT_LEVEL_X {0}"}}}});
    for (const auto& c : cases) {
        auto vm = Dossier(c.id, AgentMode::GetDefaultMode());
        EXPECT_EQ(Text(vm->lockReason()->get_value()), c.reason) << c.id;
        vm->Destroy();
    }
    auto lvlx = Dossier("lvlx", AgentMode::GetDefaultMode());
    // A requirement that cannot be read as a number keeps the agent locked and off sale, and
    // reading these values does not raise.
    EXPECT_TRUE(lvlx->isLocked()->get_value());
    EXPECT_FALSE(lvlx->canBeBought()->get_value());
    lvlx->Destroy();
}

TEST_F(DossierTest, TheLeaderTheInjuredAndTheMaximumTrainingLevel) {
    // The stat deltas of "vet" run from 1 to 9, so training level 9 has nothing after it.
    auto vet = Own("vet", {9, 9}, 9);
    // Slot1 is the leader's slot. An agent already seated there cannot be assigned, which turns
    // round once the seat is emptied below.
    Seat(0, TeamSlot::Slot1, vet);
    auto vm = Dossier("vet", AgentMode::GetDefaultMode());
    EXPECT_TRUE(vm->isLeader()->get_value());
    EXPECT_FALSE(vm->canAssign()->get_value());
    EXPECT_TRUE(vm->isAtMaxTrainingLevel()->get_value());
    EXPECT_EQ(vm->offenseNext()->get_value(), -1);
    EXPECT_EQ(vm->defenseNext()->get_value(), -1);
    EXPECT_FALSE(vm->isNextTrainingLevelVisible()->get_value());
    EXPECT_FALSE(vm->isTrainingLevelTransitionVisible()->get_value());
    // At the top level of its training level the bar is full.
    EXPECT_EQ(vm->xp()->get_value(), vm->xpMax()->get_value());
    // An empty leader slot: nobody leads.
    state->teamPresets->get_Item(0)->agentPassports->set_Item(0, 0);
    rules->ThrowEvent();
    EXPECT_FALSE(vm->isLeader()->get_value());
    EXPECT_TRUE(vm->canAssign()->get_value());
    rules->IncapacitateAgent(vet);
    rules->ThrowEvent();
    // An injured agent cannot be assigned even though its seat is free.
    EXPECT_FALSE(vm->canAssign()->get_value());
    // The property is fetched once and read again after the step, so the price must change in the
    // same object a view would be bound to: 216000 falls to 215800 after 100 seconds.
    auto price = vm->healingPrice();
    EXPECT_EQ(price->get_value(), 216000);
    Later(100);
    timer->Step();
    EXPECT_EQ(price->get_value(), 2 * (108000 - 100));
    vm->Destroy();
}

TEST_F(DossierTest, GearBonusesForUnknownGearAreLeftOutAndItemsOutliveStateChanges) {
    auto vm = Dossier("ada", AgentMode::GetDefaultMode());
    auto gear = vm->gear();
    // "ada" lists bonuses for knife and ghost, but only knife has a gear reference, so one item
    // remains. The ASSERT guards the get_Item(0) calls below.
    ASSERT_EQ(gear->get_Count(), 1);
    EXPECT_EQ(Text(gear->get_Item(0)->icon()->get_value()), "knife_icon");
    EXPECT_EQ(gear->get_Item(0)->rarity()->get_value(), M::Enums::Rarity::Epic);
    // A rebuild of the list on a state change would call the factory again and log a second "gear
    // knife".
    rules->ThrowEvent();
    EXPECT_EQ(Log(), std::vector<std::string>{"gear knife"}); // made once
    vm->Destroy();
}

TEST_F(DossierTest, BuyingWithAndWithoutMoneyAndTheOtherCommands) {
    // The rules' own purchase reads every agent's level requirement; keep the malformed one out.
    Agent("lvlx")->isInShop = false;
    auto refused = Dossier("ada", AgentMode::GetDefaultMode(), false);
    refused->Buy();
    EXPECT_EQ(Log(), std::vector<std::string>{"not enough for 1000"});
    // No state for the id means the agent is not owned: the refused payment bought nothing.
    EXPECT_FALSE(rules->GetAgentState(S("ada")));
    refused->Destroy();
    Log().clear();
    auto vm = Dossier("ada", AgentMode::GetDefaultMode());
    try {
        vm->Buy();
    } catch (const ferrox::ScriptException& e) {
        // Turns an exception from the rules into a test failure that names its class and message.
        FAIL() << e.Get()->GetClass()->name << ": " << ferrox::ExceptionMessage(e.Get());
    }
    // Guards the first and last entries read below; entries in between are left open.
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0], "pay 1000 ada AGENT");
    EXPECT_EQ(Log().back(), "close");
    EXPECT_TRUE(rules->GetAgentState(S("ada")));
    Log().clear();
    // Assign and Heal each run their action and then close the dossier, while help leaves it open.
    // Heal here only asks for the heal dialog, so no "pay" entry appears.
    vm->Assign();
    vm->Heal();
    vm->ShowHelp();
    EXPECT_EQ(Log(), (std::vector<std::string>{"assign", "close", "heal", "close", "help"}));
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
