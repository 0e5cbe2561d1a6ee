// The attribute points' items over the real rules and the real spend order: a stat row's values,
// canSpend at the cost and one below (and no order below it), the one-step spend, the effects
// tap; the statistics' win ratio; the in-game dialog that closes after the last point, its help
// and the tutorial's hidden help button.
#include "AgentsTestWorld.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/TutorialState.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Screens/APDistribution/APDistributionRegistration.h"
#include "UI/Screens/APDistribution/Distribution.h"
#include "UI/Screens/APDistribution/GeneralPlayerInfo.h"
#include "UI/Screens/APDistribution/InGameDistribution.h"
#include "UI/Screens/APDistribution/InGameDistributionView.h"
#include "UI/Screens/APDistribution/StatViewModels.h"
#include "UI/Screens/APDistribution/StatViews.h"
#include "UI/Screens/APDistribution/TopInventory.h"
#include "UI/Screens/StatEffects/StatEffectsEvents.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/LabelMarkup.h"
#include "UI/Widgets/UIWidgetAnchor.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Exception.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {

// The player's alliance as the profile reads it: a summary that is valid or not.
class ProfileDigest final : public System::Object, public Services::IPlayerAllianceDigest {
    FERROX_CLASS(ProfileDigest, System::Object)
public:
    ProfileDigest() = default;
    // Off at first while info may already be set, so a test can have an alliance whose summary has
    // not arrived. Changing it tells nobody; the test invokes synced itself.
    bool valid = false;
    ferrox::Ref<Services::AllianceInfo> info;
    // The joined handlers of the subscribers, null while there are none. A test calls it to play
    // the arrival of a summary.
    ferrox::Ref<System::Action<>> synced;
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return info; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        synced = ferrox::corlib::Combine(synced, h);
    }
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        synced = ferrox::corlib::Remove(synced, h);
    }
    bool HasValidSummary() override { return valid; }
    // Invites play no part in these tests, so their handlers are dropped and HasValidInvites stays
    // false.
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return false; }
    void ClientCheckDurables() override {}
    // Goes by info and not by valid: an alliance can exist before its summary is valid.
    bool get_HasAlliance() override { return info != nullptr; }
};
FERROX_DESCRIBE(ProfileDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
}

// Stars out "darn".
class StarFilter final : public System::Object, public Tarnwick::Game::Operators::IProfanityFilter {
    FERROX_CLASS(StarFilter, System::Object)
public:
    StarFilter() = default;
    // Replaces one match per pass and searches from the start again. The loop ends because the
    // stars never form the word anew: "darn darn" becomes "**** darn" and then "**** ****". The
    // length and the spaces stay, which the motto tests rely on.
    ferrox::StringRef FilterText(ferrox::StringRef text) override {
        std::string t = Text(text);
        for (std::size_t at = t.find("darn"); at != std::string::npos; at = t.find("darn"))
            t.replace(at, 4, "****");
        return ferrox::NewString(t.c_str());
    }
};
FERROX_DESCRIBE(StarFilter) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Operators::IProfanityFilter>());
}

// A dialog state that logs what reaches it.
class EffectsProbe final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(EffectsProbe, System::Object)
public:
    EffectsProbe() = default;
    void Enter() override { Log().push_back("enter effects"); }
    void Exit() override { Log().push_back("exit effects"); }
    // Logs "effects of" with the stat's number, worded differently from the "effects" line of the
    // fixture's action, so the log shows which way a stat came. It returns false for the event it
    // logs too.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        if (auto* show = dynamic_cast<StatEffects::EvtShowStatEffects*>(evt.Get()))
            Log().push_back("effects of " + std::to_string(static_cast<int>(show->stat)));
        return false;
    }
};
FERROX_DESCRIBE(EffectsProbe) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

void RegisterAPDistributionTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<EffectsProbe>(image, "AgentsTests");
    ferrox::RegisterClass<ProfileDigest>(image, "AgentsTests");
    ferrox::RegisterClass<StarFilter>(image, "AgentsTests");
}

namespace {

namespace M = Tarnwick::Game::Model;
namespace AP = UIIoC::Game::APDistribution;
using M::Enums::CoreStat;

// Adds to the shared world an empty set of extra reference records, a row maker and a static
// pointer to the running test.
class APDistributionTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        Load("");
        // Set last, when the base has made the rules and orders that the factories reach through
        // this pointer.
        s_world = this;
    }
    void TearDown() override {
        // Cleared before the base takes the world apart, so the pointer does not outlive what it
        // leads to.
        s_world = nullptr;
        AgentsTest::TearDown();
    }
    // Stands for opening the effects dialog and logs the stat's number. It is static, so the row
    // factories can call it without a captured test.
    static ferrox::Ref<StatEffects::ShowStatEffects> Effects() {
        return StatEffects::ShowStatEffects::Static([](CoreStat stat) {
            Log().push_back("effects " + std::to_string(static_cast<int>(stat)));
        });
    }
    // The mapper names any stat "Speed", so a test can tell that the row shows the mapper's name
    // and not one of its own.
    ferrox::Ref<AP::StatViewModel> Row(CoreStat stat) {
        return AP::NewStatViewModel(rules, orders, Effects(),
                                    UIIoC::Game::Common::Mappers::CoreStatMapper::Static(
                                        [](CoreStat) { return S("Speed"); }),
                                    stat);
    }
    // The factories are built from functions without captures, so this is how they reach the
    // fixture's rules and orders.
    static inline APDistributionTest* s_world = nullptr;
};

TEST_F(APDistributionTest, ARowSpendsOneStepOnlyWhenThePointsPayForIt) {
    // Exactly the price of one Offense step, so the first spend is allowed at the limit and leaves
    // nothing.
    state->attributePoints = 2;
    auto row = Row(CoreStat::Offense);
    EXPECT_EQ(Text(row->name()->get_value()), "Speed");
    EXPECT_EQ(Text(row->description()->get_value()), "IDS_SPEED_DESC");
    EXPECT_EQ(row->apCost()->get_value(), 2);
    EXPECT_EQ(row->currentValue()->get_value(), 5);
    EXPECT_EQ(row->coreStat()->get_value(), CoreStat::Offense);
    // Held on to for the rest of the test: the same readable has to follow the spend and the later
    // change, not just a newly fetched one.
    auto can = row->canSpend();
    EXPECT_TRUE(can->get_value()); // points equal to the cost
    row->Spend();
    // The log line holds the stat's number and the count of steps, so "5x1" is one step of
    // Offense.
    EXPECT_EQ(Log(), std::vector<std::string>{"spend 5x1"});
    EXPECT_EQ(state->attributePoints, 0);
    // Compared with the state and not with a number: the row must show what the rules now hold.
    EXPECT_EQ(row->currentValue()->get_value(), state->maxStats->get_Item(CoreStat::Offense));
    EXPECT_FALSE(can->get_value());
    // One point below the cost: the tap sends nothing.
    state->attributePoints = 1;
    // Writing to the state raises no event, so the test raises one to have the cached values read
    // again.
    rules->ThrowEvent();
    EXPECT_FALSE(can->get_value());
    row->Spend();
    // Still the one order from before; the points below stay at 1 as well.
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(state->attributePoints, 1);
    // The tap on the stat works without points, as it only opens the effects.
    row->ClickStat();
    EXPECT_EQ(Log().back(), "effects 5");
    row->Destroy();
}

// This row takes its name key by stat instead of from a mapper, and a step of EPvP costs 1 where
// Offense costs 2.
TEST_F(APDistributionTest, TheInGameRowReadsItsOwnNameKeyAndUnknownStatsFail) {
    auto row = AP::NewInGameStatViewModel(rules, orders, Effects(), CoreStat::EPvP);
    EXPECT_EQ(Text(row->name()->get_value()), "IDS_STAMINA");
    EXPECT_EQ(row->apCost()->get_value(), 1);
    row->Destroy();
    // Creating the row for a stat without a key succeeds; the failure comes when the name is read.
    auto odd = AP::NewInGameStatViewModel(rules, orders, Effects(), CoreStat::EAW);
    // Stays empty if nothing is thrown, so the comparison after the block fails in that case too.
    std::string message;
    try {
        odd->name()->get_value();
    } catch (const ferrox::ScriptException& e) {
        message = ferrox::ExceptionMessage(e.Get());
    }
    EXPECT_EQ(message, "Unknown core stat EAW");
    odd->Destroy();
}

// Two wins out of three are 66.67 percent and must show 66. The pair 53 and 47 settles the
// arithmetic: 0.53 in single precision times 100 falls just short of 53 and is cut to 52. Without
// battles the ratio is 0 and nothing is divided by zero.
TEST_F(APDistributionTest, TheWinRatioIsTruncatedInSinglePrecision) {
    const struct {
        int wins, losses, ratio;
    } cases[] = {{0, 0, 0}, {2, 1, 66}, {1, 2, 33}, {5, 0, 100}, {53, 47, 52}};
    for (const auto& c : cases) {
        state->pvpWins = c.wins;
        state->pvpLoses = c.losses;
        // Made anew for each case, since the state is written without an event and an older model
        // could show cached numbers.
        auto vm = AP::StatisticViewModel::New(rules);
        EXPECT_EQ(vm->pvpWinLoseRatio()->get_value(), c.ratio) << c.wins << "-" << c.losses;
        EXPECT_EQ(vm->pvpTotalBattles()->get_value(), c.wins + c.losses);
        EXPECT_EQ(vm->pvpBattlesWon()->get_value(), c.wins);
        vm->Destroy();
    }
}

// Two points are spent one at a time. The dialog has to stay open at 1 and close at 0, after the
// points label has been told.
TEST_F(APDistributionTest, TheInGameDialogClosesAfterTheLastPointAndOnlyThen) {
    state->attributePoints = 2;
    auto dialog = AP::InGameDistributionViewModel::New(
        rules, AP::InGameStatViewModelFactory::Static([](CoreStat stat) {
            // Goes through s_world because the factory function cannot capture the test.
            return AP::InGameStatRef(
                AP::NewInGameStatViewModel(s_world->rules, s_world->orders, Effects(), stat));
        }),
        System::Action<>::Static([] { Log().push_back("close"); }),
        System::Action<>::Static([] { Log().push_back("help"); }));
    auto stats = dialog->stats();
    ASSERT_EQ(stats->get_Count(), 5);
    std::vector<CoreStat> order;
    for (std::int32_t i = 0; i < stats->get_Count(); ++i)
        order.push_back(stats->get_Item(i)->coreStat()->get_value());
    // The rows have a fixed order, which is not that of the enum's numbers: EPvE is 7 and EPvP 8
    // in the log, yet they stand before Offense, which is 5.
    EXPECT_EQ(order, (std::vector<CoreStat>{CoreStat::EPvE, CoreStat::EPvP, CoreStat::Offense,
                                            CoreStat::Defense, CoreStat::HP}));
    EXPECT_EQ(dialog->availableAp()->get_value(), 2);
    EXPECT_TRUE(dialog->isHelpButtonVisible()->get_value());
    stats->get_Item(0)->Spend(); // one of two points
    EXPECT_EQ(dialog->availableAp()->get_value(), 1);
    // No "close" in the log: one point is left.
    EXPECT_EQ(Log(), std::vector<std::string>{"spend 7x1"});
    // The points shown follow the last spend before the dialog closes.
    auto shown = UIIoC::Common::Views::Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Static(
            [](std::int32_t points) { Log().push_back("points " + std::to_string(points)); }),
        dialog->availableAp());
    stats->get_Item(1)->Spend(); // the last point
    EXPECT_EQ(dialog->availableAp()->get_value(), 0);
    // Guards the iterator below, since stepping back two places in a shorter vector is undefined.
    ASSERT_GE(Log().size(), 2u);
    // Only the last two entries count, as the order to spend and the first reading of the binding
    // are logged before them.
    EXPECT_EQ(std::vector<std::string>(Log().end() - 2, Log().end()),
              (std::vector<std::string>{"points 0", "close"}));
    // The binding is let go before the dialog it reads from is destroyed.
    shown->Dispose();
    dialog->ShowHelp();
    EXPECT_EQ(Log().back(), "help");
    dialog->Destroy();

    // Opened without points, it never closes itself.
    Log().clear();
    // The points are at 0 now. The factory may return null rows, because nothing in this part
    // reads them.
    auto empty = AP::InGameDistributionViewModel::New(
        rules, AP::InGameStatViewModelFactory::Static([](CoreStat) { return AP::InGameStatRef(); }),
        System::Action<>::Static([] { Log().push_back("close"); }),
        System::Action<>::Static([] {}));
    // An event at zero points is what would close a dialog that looked only at the amount; it must
    // depend on points having been there.
    rules->ThrowEvent();
    EXPECT_TRUE(Log().empty());
    empty->Destroy();
}

// Makes a child object. The false passed to SetParent keeps its local position, so it lies at the
// parent's origin, which the icon test needs for its sums.
ferrox::Ref<OndraEngine::GameObject> Under(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                           const char* name) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The UILabel goes on first, as the LabelLocalization works with the label on its own object.
ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>
LabelUnder(const ferrox::Ref<OndraEngine::GameObject>& parent, const char* name) {
    auto go = Under(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Names and mottos written by players may contain label markup. The view has to escape it so that
// the text is drawn as typed and does not colour or embolden anything.
TEST_F(APDistributionTest, OtherPlayersTextIsShownLiterallyAndTheMottoIsFilteredAndTrimmed) {
    auto digest = ferrox::New<ProfileDigest>();
    auto allianceState = M::Alliances::State::AllianceState::New();
    allianceState->name = S("[ff0000]x[-]");
    digest->info = M::Alliances::Rules::AllianceRules::New(allianceState, reference.Get());
    state->motto = S("[b]boss[/b]");
    auto vm = AP::GeneralPlayerInfoViewModel::New(
        rules, orders, ferrox::New<StarFilter>(), digest,
        System::Action<>::Static([] { Log().push_back("help"); }));
    auto root = OndraEngine::GameObject::New(S("GeneralPlayerInfoItem").Get());
    auto view = root->AddComponent<AP::GeneralPlayerInfoView>();
    // The labels are assigned before the view model, because setting the model writes the first
    // values into them.
    view->playerAlliance = LabelUnder(root, "Alliance");
    view->fakeMottoInput = LabelUnder(root, "Motto");
    view->className = LabelUnder(root, "Class");
    view->set_viewModel(vm);
    // No valid summary yet: no alliance line.
    EXPECT_EQ(Text(view->playerAlliance->get_nonLocalizedText()), "");
    digest->valid = true;
    // Raised by hand: the flag alone would leave the old empty line in place.
    digest->synced->Invoke();
    const auto shown = view->playerAlliance->get_nonLocalizedText();
    // Upper case is applied to the name and each opening bracket becomes "[[]", so "[-]" turns
    // into "[[]-]".
    EXPECT_EQ(Text(shown), "[[]FF0000]X[[]-]");
    // Drawn, it reads exactly the name, brackets and all.
    EXPECT_EQ(UI::Widgets::StripMarkup(shown->View()), u"[FF0000]X[-]");
    // The motto is shown in quotation marks, with its markup letters readable and in their own
    // case.
    EXPECT_EQ(UI::Widgets::StripMarkup(view->fakeMottoInput->get_nonLocalizedText()->View()),
              u"\"[b]boss[/b]\"");
    EXPECT_EQ(Text(view->className->get_nonLocalizedText()), "IDS_NOT_SELECTED");
    // Typing: filtered at once; submitting: trimmed, and spaces alone send nothing.
    vm->motto()->set_value(S("  darn good  "));
    // Setting the value filters it but keeps the spaces, so that typing is not disturbed.
    EXPECT_EQ(Text(vm->motto()->get_value()), "  **** good  ");
    view->OnSubmit();
    vm->motto()->set_value(S("   "));
    vm->SubmitMotto();
    // Still the motto of the first submit: it was trimmed then, and the one made of spaces did not
    // replace it.
    EXPECT_EQ(state->motto ? Text(state->motto) : std::string(), "**** good");
    // The view lets go of the model before it is destroyed.
    view->set_viewModel(nullptr);
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// Two models in turn show that rewiring moves the input over: if the first stayed connected, one
// submit would log its order twice.
TEST_F(APDistributionTest, TheMottoInputSubmitsToTheViewModelItIsWiredToAndOnlyWhileWired) {
    // Passes no alliance digest, which the model accepts.
    auto makeVm = [&] {
        return AP::GeneralPlayerInfoViewModel::New(rules, orders, ferrox::New<StarFilter>(),
                                                   nullptr, System::Action<>::Static([] {}));
    };
    auto first = makeVm();
    auto second = makeVm();
    auto root = OndraEngine::GameObject::New(S("GeneralPlayerInfoItem").Get());
    auto view = root->AddComponent<AP::GeneralPlayerInfoView>();
    view->mottoInput = Under(root, "MottoInput")->AddComponent<UIInput>();
    view->fakeMottoInput = LabelUnder(root, "Motto");
    // Setup hands back the view it was called on and takes null for both arguments.
    ASSERT_EQ(view->Setup(nullptr, nullptr).Get(), view.Get());
    view->set_viewModel(first);
    view->set_viewModel(second); // unwires the first and wires the second
    const auto shown = [&] { return Text(view->fakeMottoInput->get_nonLocalizedText()); };
    // Drops what wiring may have logged, so each case compares only its own entries.
    Log().clear();
    // What the player types and then submits with return, and what that sends and shows.
    const struct {
        const char* typed;
        // The orders expected in the log; empty means that the submit must send nothing.
        std::vector<std::string> sent;
        // The label afterwards. It shows the text as typed and filtered, spaces included, while
        // the order carries the trimmed text. An empty motto shows the prompt's key instead of a
        // pair of quotation marks.
        const char* line;
    } cases[] = {{"", {}, "IDS_TAP_CHANGE_TO_ENTER_YOUR_MOTTO"},
                 {"   ", {}, "\"   \""},
                 {"  darn fine  ", {"motto **** fine"}, "\"  **** fine  \""}};
    for (const auto& c : cases) {
        // Sets the text and then submits, as typing and pressing return would.
        view->mottoInput->set_value(S(c.typed));
        view->mottoInput->Submit();
        EXPECT_EQ(Log(), c.sent) << c.typed;
        EXPECT_EQ(shown(), c.line) << c.typed;
        Log().clear();
    }
    view->set_viewModel(nullptr);
    view->mottoInput->set_value(S("after"));
    view->mottoInput->Submit(); // unwired: nothing is sent and the shown line stays
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(shown(), "\"  **** fine  \"");
    first->Destroy();
    second->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// Eight owned agents: "a7" is the weakest; "tie1" and "tie0" are equal and go by name.
const char* kRoster =
    R"(<r refClass="AgentRef" id="s1" nameId="S1" rate_OFF="9" rate_DEF="9" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="s2" nameId="S2" rate_OFF="8" rate_DEF="8" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="s3" nameId="S3" rate_OFF="7" rate_DEF="7" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="tie1" nameId="Tie B" rate_OFF="5" rate_DEF="5" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="tie0" nameId="Tie A" rate_OFF="5" rate_DEF="5" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="s6" nameId="S6" rate_OFF="3" rate_DEF="3" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="s7" nameId="S7" rate_OFF="2" rate_DEF="2" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="a7" nameId="A7" rate_OFF="1" rate_DEF="0" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="StoreItemRef" id="pve_refill" type="PveEnergyRefill"/>)";

// The same world, loaded with the roster above and one refill item of the PveEnergyRefill type.
class ProfileTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        Load(kRoster);
    }
};

TEST_F(ProfileTest, TheTopInventoryHoldsSevenStrongestAgentsTiesByName) {
    // Owned out of order, with "tie1" before "tie0", so neither the order of owning nor that of
    // the roster can produce the expected list by chance.
    for (const char* id : {"a7", "s6", "tie1", "s1", "tie0", "s3", "s7", "s2"})
        Own(id, {1}, 3);
    auto top = AP::TopInventoryViewModel::New(
        rules, AP::GearItemViewModelFactory::Static([](AP::ProfileGearRef gear) {
            return AP::GearSlotRef(AP::GearItemViewModel::New(nullptr, gear, nullptr));
        }),
        AP::AgentItemViewModelFactory::Static([](AP::ProfileAgentRef agent, std::int32_t level) {
            return AP::AgentSlotRef(AP::AgentItemViewModel::New(agent, level));
        }));
    // Eight are owned and seven asked for, so "a7" drops out.
    auto agents = top->GetAgents(7);
    std::vector<std::string> ids;
    for (std::int32_t i = 0; i < agents->get_Count(); ++i)
        ids.push_back(Text(agents->get_Item(i)->agentRef->id));
    // "tie0" comes before "tie1" because its name is "Tie A" against "Tie B"; their ratings are
    // equal.
    EXPECT_EQ(ids, (std::vector<std::string>{"s1", "s2", "s3", "tie0", "tie1", "s6", "s7"}));
    EXPECT_EQ(top->agents()->get_Count(), 7);
    // Every gear class has seven slots, empty ones without an icon.
    auto gadgets = top->gearGadgets();
    // Nothing was given to the player as gear, yet the list is filled up to seven items.
    ASSERT_EQ(gadgets->get_Count(), 7);
    EXPECT_EQ(Text(gadgets->get_Item(0)->iconId()->get_value()), "");
    top->Destroy();
}

// The loaded store knows a refill for energy but none for stamina, so one model shows both cases
// side by side.
TEST_F(ProfileTest, ARefillTheStoreLacksIsHiddenAndNeverUsed) {
    state->inventory->set_Item(reference->Get<M::Reference::Items::ItemRef>(S("pve_refill")), 2);
    // Below the maximum on purpose, so that there is room for a refill and canUseEnergy can be
    // true.
    state->curStats->set_Item(CoreStat::EPvE, 10); // below the maximum of 50
    auto refills = AP::RechargersViewModel::New(rules, orders);
    EXPECT_TRUE(refills->hasEnergyRefill()->get_value());
    EXPECT_EQ(refills->energyOwned()->get_value(), 2);
    EXPECT_TRUE(refills->canUseEnergy()->get_value());
    refills->ClickUseEnergy();
    EXPECT_EQ(Log(), std::vector<std::string>{"use pve_refill"});
    // No PvP refill in the store: none held, hidden, a tap sends nothing.
    EXPECT_FALSE(refills->hasStaminaRefill()->get_value());
    EXPECT_EQ(refills->staminaOwned()->get_value(), 0);
    EXPECT_FALSE(refills->canUseStamina()->get_value());
    refills->ClickUseStamina();
    // The earlier order is still the only one, so the second tap was dropped without failing.
    EXPECT_EQ(Log().size(), 1u);
    refills->Destroy();
}

// Builds the profile from what the registration puts into the container, so a factory missing
// there would show here.
TEST_F(ProfileTest, TheProfileIsComposedFromTheRegisteredFactoriesAndTakesItsPartsAlong) {
    AP::APDistrributionRegistration().Register(c.Get());
    // Not part of that registration, so the test supplies it for the rows' names.
    c->Register<UIIoC::Game::Common::Mappers::CoreStatMapper>([](ferrox::Ref<DI::Container>) {
        return UIIoC::Game::Common::Mappers::CoreStatMapper::Static(
            [](CoreStat) { return S("stat"); });
    });
    auto profile = AP::DistributionViewModel::New(
        rules, nullptr, c->Resolve<AP::TopInventoryViewModelFactory>(),
        c->Resolve<AP::RechargersViewModelFactory>(),
        c->Resolve<AP::GeneralPlayerInfoViewModelFactory>(),
        c->Resolve<AP::StatisticViewModelFactory>(), c->Resolve<AP::StatViewModelFactory>());
    auto stats = profile->stats();
    // Stops here if the count is wrong, before items 0 and 4 are read.
    ASSERT_EQ(stats->get_Count(), 5);
    EXPECT_EQ(stats->get_Item(0)->coreStat()->get_value(), CoreStat::EPvE);
    EXPECT_EQ(stats->get_Item(4)->coreStat()->get_value(), CoreStat::HP);
    auto info = profile->generalPlayerInfoViewModel()->get_value();
    ASSERT_TRUE(info);
    EXPECT_EQ(Text(info->allianceName()->get_value()), ""); // no alliance digest
    ASSERT_TRUE(profile->topInventoryViewModel()->get_value());
    ASSERT_TRUE(profile->rechargersViewModel()->get_value());
    ASSERT_TRUE(profile->statisticViewModel()->get_value());
    // The parts go with the profile: a later state change reaches none of them.
    static int s_signals;
    // Reset because a static keeps its value when the test is run again in one process. It is
    // static so that the counting function needs no capture.
    s_signals = 0;
    info->playerLevel()->add_onValueChanged(System::Action<>::Static([] { ++s_signals; }));
    // The local info keeps that part alive, so a signal could still be counted if the profile had
    // not destroyed it as well.
    profile->Destroy();
    // A level the part would have to report if it were still listening to the rules.
    state->playerLevel = 9;
    rules->ThrowEvent();
    EXPECT_EQ(s_signals, 0);
}

// Goes through the view's two visible limits: a bonus of 0 hides its label, and the spend button
// is off at 1 point and on at 2.
TEST_F(APDistributionTest, TheRowsViewShowsTheBonusOnlyAboveZeroAndDisablesSpendBelowTheCost) {
    state->attributePoints = 1;
    auto row = Row(CoreStat::Defense);
    auto root = OndraEngine::GameObject::New(S("StatItem").Get());
    auto view = root->AddComponent<AP::StatView>();
    // The widgets used below are set before the model, since setting it fills them.
    view->NameLabel = LabelUnder(root, "Name");
    view->AmountLabel = LabelUnder(root, "Amount");
    view->BonusLabel = LabelUnder(root, "Bonus");
    view->SpendButton = Under(root, "Spend")->AddComponent<UIButton>();
    view->IconSprite = Under(root, "Icon")->AddComponent<UISprite>();
    view->DefenseSpriteName = S("icon_stealth");
    view->set_viewModel(row);
    // The view puts the mapper's "Speed" in upper case.
    EXPECT_EQ(Text(view->NameLabel->get_nonLocalizedText()), "SPEED");
    EXPECT_EQ(Text(view->AmountLabel->get_nonLocalizedText()), "5");
    EXPECT_FALSE(view->SpendButton->get_isEnabled()); // one point, the step costs two
    EXPECT_FALSE(view->BonusLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->IconSprite->get_spriteName()), "icon_stealth");
    // Effects that add 3 to the maximum show "+3".
    state->maxStats->set_Item(CoreStat::Defense, 5);
    // Called directly with 3, so this part checks the label's own rule and the "+" sign, not how
    // the model works out the bonus.
    view->ShowBonus(3);
    EXPECT_TRUE(view->BonusLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->BonusLabel->get_nonLocalizedText()), "+3");
    state->attributePoints = 2;
    // Makes the row read the points again, after which the button comes on.
    rules->ThrowEvent();
    EXPECT_TRUE(view->SpendButton->get_isEnabled());
    view->set_viewModel(nullptr);
    row->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
    // The colour covers the caption and its colon and ends before the number.
    EXPECT_EQ(Text(AP::CaptionedValue("IDS_BATTLES_WON", 7)), "[05ffff]IDS_BATTLES_WON:[-] 7");
}

// The icon must take its size from the atlas and hang from the right edge of its anchor. Two
// sprites of different sizes are used, since a fixed size would pass with just one.
TEST_F(APDistributionTest, TheStatIconTakesItsAtlasSizeAndEndsTwentyUnitsInsideItsAnchor) {
    auto atlas = OndraEngine::GameObject::New(S("Atlas").Get())->AddComponent<UIAtlas>();
    atlas->mSprites = System::Collections::Generic::List<ferrox::Ref<UISpriteData>>::New();
    struct Case {
        CoreStat stat;
        const char* sprite;
        std::int32_t width, height;
    };
    const Case cases[] = {{CoreStat::Defense, "icon_stealth", 40, 30},
                          {CoreStat::HP, "icon_power", 64, 48}};
    for (const Case& c : cases) {
        auto data = ferrox::New<UISpriteData>();
        // Has to match the sprite names given to the view below, or the size would not be found.
        data->name = S(c.sprite);
        data->width = c.width;
        data->height = c.height;
        atlas->mSprites->Add(data);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        auto root = OndraEngine::GameObject::New(S("StatItem").Get());
        // The icon's target: a frame 200 x 50 about the row's origin (x -100..100).
        auto frame = Under(root, "Frame")->AddComponent<UIWidget>();
        frame->SetDimensions(200, 50);
        auto view = root->AddComponent<AP::StatView>();
        view->IconSprite = Under(root, "Icon")->AddComponent<UISprite>();
        view->IconSprite->set_atlas(atlas);
        // Starts with all offsets at 0, so any other value later was put there by the view.
        view->IconSprite->SetAnchorWithOffsets(frame->get_transform(), 0, 0, 0, 0);
        auto follower = view->IconSprite->GetComponent<UIWidgetAnchor>();
        // The anchoring call should have added this component; the test ends here if it did not.
        ASSERT_TRUE(OndraEngine::IsAlive(follower));
        // Moves the left side to the frame's right edge, so that both side offsets count from the
        // same line and their difference is the icon's width.
        follower->SetSide(UIAnchorSide::Left, frame->get_transform(), 1.0f, 0);
        view->DefenseSpriteName = S("icon_stealth");
        view->PowerSpriteName = S("icon_power");
        auto row = Row(c.stat);
        view->set_viewModel(row);
        EXPECT_EQ(Text(view->IconSprite->get_spriteName()), c.sprite);
        // Both offsets are negative, as they lead inwards from the right edge. A width of 40 gives
        // -60 and -20, which lie 40 apart; 64 gives -84 and -20.
        EXPECT_EQ(follower->leftAbsolute, -(c.width + 20));
        EXPECT_EQ(follower->rightAbsolute, -20);
        EXPECT_EQ(view->IconSprite->get_width(), c.width);
        // Its right edge lies 20 units inside the frame's: corners are bottom left .. bottom right.
        auto corners = view->IconSprite->get_localCorners();
        // Corner 2 is the top right one, so its x added to the icon's position is the right edge
        // in the row's space.
        const float right = view->IconSprite->get_transform()->get_localPosition().x + corners[2].x;
        // The frame is 200 wide about the origin, so its edge is at 100 and the icon has to end at
        // 80.
        EXPECT_FLOAT_EQ(right, 100.0f - 20.0f);
        view->set_viewModel(nullptr);
        row->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    // Removed after the loop because both cases use the same atlas.
    OndraEngine::Object::DestroyImmediate(atlas->get_gameObject().Get());
}

// The view makes its rows through the factory given to Setup and puts them under the table; three
// points leave the dialog open after one spend.
TEST_F(APDistributionTest, TheInGameDialogsViewListsFiveRowsInOrderAndShowsThePoints) {
    state->attributePoints = 3;
    auto dialog = AP::InGameDistributionViewModel::New(
        rules, AP::InGameStatViewModelFactory::Static([](CoreStat stat) {
            return AP::InGameStatRef(
                AP::NewInGameStatViewModel(s_world->rules, s_world->orders, Effects(), stat));
        }),
        System::Action<>::Static([] { Log().push_back("close"); }),
        System::Action<>::Static([] {}));
    auto root = OndraEngine::GameObject::New(S("InGameDistributionDialog").Get());
    auto view = root->AddComponent<AP::InGameDistributionView>();
    view->availablePoints = LabelUnder(root, "Points");
    view->table = Under(root, "Table")->AddComponent<UITable>();
    // Setup comes before the model, because setting the model needs the row factory. The rows
    // carry just an amount label; the view copes with the other widgets missing.
    view->Setup(nullptr, AP::InGameStatViewFactory::Static([] {
                    auto row = OndraEngine::GameObject::New(S("InGameStatItem").Get());
                    auto stat = row->AddComponent<AP::StatView>();
                    stat->AmountLabel = LabelUnder(row, "Amount");
                    return stat;
                }));
    view->set_viewModel(dialog);
    EXPECT_EQ(Text(view->availablePoints->get_nonLocalizedText()), "3");
    auto tableTransform = view->table->get_transform();
    // Checked first, so that reading children 0 to 4 below stays in range.
    ASSERT_EQ(tableTransform->get_childCount(), 5);
    for (std::int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(Text(tableTransform->GetChild(i)->get_gameObject()->get_name()),
                  "b0" + std::to_string(i));
    // The EPvE row (first) spends a point; the label follows.
    dialog->stats()->get_Item(0)->Spend();
    // A step of EPvE costs one point: 3 becomes 2 without an event raised by the test.
    EXPECT_EQ(Text(view->availablePoints->get_nonLocalizedText()), "2");
    view->set_viewModel(nullptr);
    dialog->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// The tutorial hears the dialog's creation and destruction only through exclusions naming it.
TEST_F(APDistributionTest, TheInGameDialogCallsTheTutorialHooksThatNameIt) {
    namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
    using Screen = Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
    // Makes a hook that logs its tag and the screen's number. The tag is bound as the first
    // argument, as the function has no captures; "created 23" is the creation hook for
    // IngameDistribution.
    auto heard = [](const char* what) {
        return System::Action<Screen>::Bind(S(what), [](System::String* tag, Screen screen) {
            Log().push_back(tag->ToUtf8() + " " + std::to_string(static_cast<int>(screen)));
        });
    };
    struct Case {
        const char* what;
        Screen created, destroyed; // the screens the exclusions name
        std::vector<std::string> log;
    } const cases[] = {
        {"both hooks name the dialog",
         Screen::IngameDistribution,
         Screen::IngameDistribution,
         {"created 23", "destroyed 23"}},
        {"only the creation names it", Screen::IngameDistribution, Screen::Globe, {"created 23"}},
        {"only the destruction names it",
         Screen::Globe,
         Screen::IngameDistribution,
         {"destroyed 23"}},
        {"neither names it", Screen::Globe, Screen::Globe, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by the cases, so each starts with an empty one.
        Log().clear();
        auto created = Ex::UI_OnScreenCreated::Create(c.created, heard("created"));
        auto destroyed = Ex::UI_OnScreenDestroyed::Create(c.destroyed, heard("destroyed"));
        // Both are in place before the dialog is made, since the creation hook is called during
        // New.
        rules->AddExclusion(created);
        rules->AddExclusion(destroyed);
        auto dialog = AP::InGameDistributionViewModel::New(
            rules,
            AP::InGameStatViewModelFactory::Static([](CoreStat) { return AP::InGameStatRef(); }),
            System::Action<>::Static([] {}), System::Action<>::Static([] {}));
        // Destroyed while the exclusions still stand, or the second hook would have nothing to
        // answer it.
        dialog->Destroy();
        // Taken out again so that they do not answer for the next case.
        rules->RemoveExclusion(created);
        rules->RemoveExclusion(destroyed);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(APDistributionTest, TheInGameHelpButtonFollowsTheTutorialsHiding) {
    namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
    using Element = Tarnwick::Game::Model::Tutorial::Enums::UIElement;
    auto hide = Ex::UI_HideElement::Create(Element::HelpButton);
    // Added before the dialog exists, so the button has to be hidden from the first wiring on.
    rules->AddExclusion(hide);
    auto dialog = AP::InGameDistributionViewModel::New(
        rules, AP::InGameStatViewModelFactory::Static([](CoreStat) { return AP::InGameStatRef(); }),
        System::Action<>::Static([] {}), System::Action<>::Static([] { Log().push_back("help"); }));
    auto root = OndraEngine::GameObject::New(S("InGameDistributionDialog").Get());
    auto view = root->AddComponent<AP::InGameDistributionView>();
    view->HelpButton = Under(root, "Help")->AddComponent<UIButton>();
    view->Setup(
        nullptr, AP::InGameStatViewFactory::Static([] {
            return OndraEngine::GameObject::New(S("Row").Get())->AddComponent<AP::StatView>();
        }));
    view->set_viewModel(dialog);
    // The whole object is inactive, not just the button disabled.
    EXPECT_FALSE(view->HelpButton->get_gameObject()->get_activeSelf());
    rules->RemoveExclusion(hide);
    // Removing the exclusion is followed by an event, which has the dialog read the rule again.
    rules->ThrowEvent();
    EXPECT_TRUE(view->HelpButton->get_gameObject()->get_activeSelf());
    view->set_viewModel(nullptr);
    dialog->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// Follows the machine through a missing dialog, an opening and return, and an opening cut short by
// leaving the machine.
TEST_F(APDistributionTest, TheStatEffectsMachineOpensTheDialogForAStatAndReturns) {
    namespace Fsm = UIIoC::Common::Fsm;
    // Without the dialog registered the machine stays idle.
    auto bare = AP::APDistributionStates::BuildStatEffectsMachine(c.Get());
    // The machine is handled through its state interface, the way an outer machine would drive it.
    auto& idle = dynamic_cast<Fsm::IState&>(*bare);
    idle.Enter();
    auto show = ferrox::New<StatEffects::EvtShowStatEffects>();
    show->stat = CoreStat::HP;
    idle.Dispatch<StatEffects::EvtShowStatEffects>(show);
    EXPECT_TRUE(Log().empty());
    idle.Exit();
    // Registered after the first machine was built, so a second one is built below to pick it up.
    c->Register<StatEffects::StatEffectsUIStateFactory>([](ferrox::Ref<DI::Container>) {
        return StatEffects::StatEffectsUIStateFactory::Static([](ferrox::Ref<System::Action<>>) {
            return ferrox::Ref<System::Object>(ferrox::New<EffectsProbe>());
        });
    });
    auto machine = AP::APDistributionStates::BuildStatEffectsMachine(c.Get());
    // This name hides the fixture's player state for the rest of the test.
    auto& state = dynamic_cast<Fsm::IState&>(*machine);
    state.Enter();
    state.Dispatch<StatEffects::EvtShowStatEffects>(show);
    state.Dispatch<StatEffects::EvtExitFromStatEffects>(
        ferrox::New<StatEffects::EvtExitFromStatEffects>());
    // Open again at once for another stat.
    show->stat = CoreStat::EPvP;
    state.Dispatch<StatEffects::EvtShowStatEffects>(show);
    // Leaves the machine while the dialog is open; the last "exit effects" can come from nothing
    // else.
    state.Exit();
    // Each opening enters the dialog before handing it the event, and the numbers 9 and 8 are HP
    // and EPvP. Both openings use one event object, so the first stat must have been read before
    // it was changed.
    EXPECT_EQ(Log(), (std::vector<std::string>{"enter effects", "effects of 9", "exit effects",
                                               "enter effects", "effects of 8", "exit effects"}));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
