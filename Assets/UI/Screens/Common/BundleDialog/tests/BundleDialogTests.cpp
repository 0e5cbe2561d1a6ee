// The bundle dialog over the real play rules: the other gains in their fixed order, the content
// cards of an agent, a gear item and anything else, Buy against a held bundle (used, no price
// check) and against the price check (bought, then closed), the names its items are placed
// under, and the dialog view built like its prefab; the offer panel over the mystery box tiles:
// its two rows, buying at the current price or using a held bundle, the resource signal, its view
// with and without a price part, and the dialog's empty panel value.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Common/BundleDialog/BundleDialog.h"
#include "UI/Screens/Common/BundleDialog/PromoBundleCommand.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxRegistration.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::Testing {

namespace M = Tarnwick::Game::Model;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;

// One list shared by the orders double, the price check and the close actions, so a single
// comparison proves both what happened and in which order. It is a static and outlives a test,
// which is why SetUp clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Stands in for the play orders: a purchase or use becomes a line in the log and changes nothing
// in the play state. The members not overridden here come from NullPlayOrdersMembers.
class RecordingOrders final : public System::Object,
                              public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(RecordingOrders, System::Object)
public:
    RecordingOrders() = default;
    // Writes all three arguments, so a wrong count or a lost flag fails the comparison too: one
    // "big" with the free option allowed reads "buy big 1 free-ok".
    void BuyStoreItem(ferrox::StringRef id, std::int32_t count, bool canUseFree) override {
        Log().push_back("buy " + Text(id) + " " + std::to_string(count) +
                        (canUseFree ? " free-ok" : ""));
    }
    void UseStoreItem(ferrox::StringRef id) override { Log().push_back("use " + Text(id)); }
    // Feeds the "PromoBundle" function, which takes the first bundle of this list.
    Tarnwick::Game::Play::PlayOrdersTypes::BundleList GetBundlesOnSale() override {
        return OnSale();
    }
    // Static, so a test can set the list without reaching for the orders object. It keeps its
    // content between tests, and a test that fills it has to empty it again.
    static Tarnwick::Game::Play::PlayOrdersTypes::BundleList& OnSale() {
        static Tarnwick::Game::Play::PlayOrdersTypes::BundleList onSale;
        return onSale;
    }
};
// The runtime's description of the class must name IPlayOrders separately from the C++ bases,
// because the container passes the object around as a plain System::Object.
FERROX_DESCRIBE(RecordingOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

void RegisterBundleTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingOrders>(image, "BundleDialogTests");
}

namespace {

// A bundle with every kind of gain, its fields out of the dialog's order; a bundle with hard
// currency only; a bundle without any content record.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="RewardRef" id="rank1Reward" rewardHC="1"/>
    <r refClass="InfluenceRankRef" id="ir_c" rank="0" influence="0" rewardId="rank1Reward"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="AgentRarityRef" id="rare" rarity="Rare" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="ada" nameId="Ada" icon="ada_icon" rarity="Rare" rate_DEF="3" rate_OFF="5" tDelta_O="1:7" tDelta_D="1:11"/>
    <r refClass="GearRef" id="scope" nameId="Scope" icon="scope_icon" rarity="Epic" statBoostAttack="4" statBoostDefence="2"/>
    <r refClass="RecombinatorRef" id="evo" nameId="Splicer"/>
    <r refClass="StoreItemRef" id="store_item_energyrefill" type="PvpEnergyRefill" nameId="Energy" price_HC="3"/>
    <r refClass="StoreItemRef" id="store_item_pveenergyrefill" type="PveEnergyRefill" nameId="Stamina" price_HC="3"/>
    <r refClass="StoreItemRef" id="store_item_hprefill" type="MoneyRefill" nameId="Health" price_HC="3"/>
    <r refClass="StoreItemRef" id="big" type="Bundle" tag="big" nameId="Big Pack" descriptionId="All of it" price_HC="120" inStore="false"/>
    <r refClass="StoreItemBundleRef" id="big1" tag="big" agentIds="ada:2" gearIds="scope:3" offerEvoIds="evo:4" offerRefillIds="store_item_hprefill:9,store_item_pveenergyrefill:6,store_item_energyrefill:5" freeMbox="1" offerCF="30" offerSC="200" offerHC="50"/>
    <r refClass="StoreItemBundleRef" id="big2" tag="big" offerHC="999"/>
    <r refClass="StoreItemRef" id="gold" type="Bundle" tag="gold" nameId="Gold" price_HC="10" inStore="false"/>
    <r refClass="StoreItemBundleRef" id="gold1" tag="gold" offerHC="500" freeMbox="0"/>
    <r refClass="StoreItemRef" id="empty" type="Bundle" tag="none" nameId="Empty" descriptionId="Nothing" price_HC="7" inStore="false"/>
    <r refClass="AgentRef" id="bob" nameId="Bob" icon="bob_icon" rarity="Rare" rate_DEF="1" rate_OFF="1" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="StoreItemRef" id="duo" type="Bundle" tag="duo" nameId="Duo Pack" descriptionId="Two and three" price_HC="90" saleprice_HC="60" isOnSale="true" inStore="false"/>
    <r refClass="StoreItemBundleRef" id="duo1" tag="duo" itemId="ada" quantity="1"/>
    <r refClass="StoreItemBundleRef" id="duo2" tag="duo" itemId="scope" quantity="3"/>
    <r refClass="StoreItemBundleRef" id="duo3" tag="duo" itemId="bob" quantity="2"/>
    <r refClass="StoreItemBundleRef" id="duo4" tag="duo" itemId="evo" quantity="4"/>
    <r refClass="StoreItemBundleRef" id="duo5" tag="duo" itemId="store_item_energyrefill" quantity="5"/>)";

// The real play rules over the records above. A store item finds its content through a shared tag:
// "big" has two records, big1 and big2. The records come in two styles, and the tests rely on the
// difference: offer lists such as agentIds feed the dialog, while itemId with quantity feeds the
// offer panel. The fixture holds a World by value, so each test starts with fresh state.
struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;

    World() {
        // kRecords holds bare record elements, and the parser is given a whole document, so the
        // envelope is added here. The span below points into this string, which must stay alive
        // during the parse.
        const std::string xml =
            std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        // Matches the one PlayerLevelupRef among the records, level 1.
        state->playerLevel = 1;
        // Loops over the addresses of the fields, so that the assignment replaces the miners in
        // the state and not copies of the references. Each miner starts at the clock's present
        // time, leaving no elapsed time to pay out.
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        // Comes last: the rules receive a state whose level, miners and donation time are already
        // filled in.
        rules->AssignGame(cfg, state);
    }
    ferrox::Ref<M::Reference::Items::StoreItemRef> Item(const char* id) {
        return reference->Get<M::Reference::Items::StoreItemRef>(S(id));
    }
};

// The parent's transform keeps the new object, so callers may drop the returned reference and
// chain AddComponent directly onto the call.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The label goes on first, so that it is already on the object when the localization component is
// added.
LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Wires a container as the game does, with doubles for the orders and the price check and the real
// rules. The static members mirror the instance ones because the registered factories are lambdas
// without captures and can reach nothing else.
class BundleDialogTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        // Reset for each test, because tests that refuse the payment set it to false and the
        // static would carry that over.
        s_accept = true;
        // Only these four keys have a translation. The names in the records, such as "Big Pack" or
        // "Ada", are used as keys too, have no entry and come out unchanged, which is why the
        // tests can compare with them directly. "{0} more" becomes "7 more" for seven lines.
        Localization::Testing::InstallCatalogues({{"en",
                                                   {{{"", "IDS_FREE_MYSTERY_BOX"}, "Free box"},
                                                    {{"", "IDS_ADDITIONAL_CONTENT"}, "{0} more"},
                                                    {{"", "IDS_STEALTH"}, "Stealth"},
                                                    {{"", "IDS_SPEED"}, "Speed"}}}});
        orders = ferrox::New<RecordingOrders>();
        s_orders = orders;
        s_rules = world.rules;
        c = DI::Container::New();
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        // s_spend is assigned further down. That works because the factory reads the static when
        // something is resolved, not when it is registered.
        c->Register<SpendGoldDialogCommand>([](CRef) { return s_spend; });
        c->Register<Tarnwick::Game::Play::IPlayOrders>([](CRef) -> ObjectRef { return s_orders; });
        BundleDialogRegistrationSteps::Register(c);
        // The panel's entries are the mystery box dialog's own tiles.
        MysteryBoxDialog::MysteryBoxDialogRegistration::Register(c);
        // The price check double records the price and, if s_accept is set, runs the accept action
        // before returning. The purchase is therefore logged within the click. With s_accept false
        // it stands for a player who cannot pay.
        spend = SpendGoldDialogCommand::Static(
            [](std::int32_t price, ferrox::Ref<System::Action<>> accept) {
                Log().push_back("price check " + std::to_string(price));
                if (s_accept && accept)
                    accept->Invoke();
            });
        s_spend = spend;
    }
    // The statics would hold their objects past the end of the test, so they are released before
    // the base class takes the engine down.
    void TearDown() override {
        Localization::Strings::Destroy();
        s_rules = nullptr;
        s_orders = nullptr;
        s_spend = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // Calls New directly instead of the registered dialog maker. The difference matters: the maker
    // also fills the dialog's offer panel value, and a view model from here leaves it empty.
    ferrox::Ref<BundleDialogViewModel> Vm(const char* bundle) {
        return BundleDialogViewModel::New(
            world.rules, orders, world.Item(bundle),
            c->Resolve<BundleContentItemViewModelFactory>(),
            c->Resolve<BundleItemStatViewModelFactory>(), spend,
            System::Action<>::Static([] { Log().push_back("close"); }));
    }
    // Turns each gain into "icon text", so order, amounts and markup are compared in one go. Gains
    // without a name of their own end in a space: 50 hard currency gives "ui_icon_plain_hc
    // [0CFEFE]×50[-] ".
    static std::vector<std::string> Lines(BundleStatItems& stats) {
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < stats.get_Count(); ++i)
            lines.push_back(Text(stats.get_Item(i)->icon()->get_value()) + " " +
                            Text(stats.get_Item(i)->name()->get_value()));
        return lines;
    }

    World world;
    ferrox::Ref<RecordingOrders> orders;
    ferrox::Ref<SpendGoldDialogCommand> spend;
    CRef c;
    static inline bool s_accept = true;
    static inline ObjectRef s_rules;
    static inline ObjectRef s_orders;
    static inline ferrox::Ref<SpendGoldDialogCommand> s_spend;
};

TEST_F(BundleDialogTest, TheOtherGainsComeInTheirFixedOrderFromTheFirstContentRecord) {
    // "big" has a second content record offering 999 hard currency. The 50 expected below shows
    // that the record big2 is left out.
    auto vm = Vm("big");
    // The record lists offerCF before offerSC and offerHC, yet the lines come as hard currency,
    // soft currency, class funds, free box, recombinator and refills. The order belongs to the
    // dialog and not to the data.
    EXPECT_EQ(Lines(*vm->bundleStats()),
              (std::vector<std::string>{
                  "ui_icon_plain_hc [0CFEFE]\u00d750[-] ", "ui_icon_plain_sc [0CFEFE]\u00d7200[-] ",
                  "ui_icon_plain_class_funds [0CFEFE]\u00d730[-] ",
                  "ui_icon_plain_mroll [0CFEFE]\u00d71[-] Free box",
                  "ui_icon_plain_recomb [0CFEFE]\u00d74[-] Splicer",
                  // The health refill has no line; the other two keep the record's order.
                  "ui_icon_plain_stamina [0CFEFE]\u00d76[-] Stamina",
                  "ui_icon_plain_energy [0CFEFE]\u00d75[-] Energy"}));
    // Counts the lines shown and not the offers in the record: five gains before the refills, plus
    // two of the three refills, makes 7.
    EXPECT_EQ(vm->numOfAdditionalItems()->get_value(), 7);
    EXPECT_EQ(Text(vm->bundleName()->get_value()), "Big Pack");
    EXPECT_EQ(Text(vm->bundleDescription()->get_value()), "All of it");
    EXPECT_EQ(vm->bundlePrice()->get_value(), 120);

    // Hard currency alone (no free box for 0): one line ending in a space.
    auto gold = Vm("gold");
    // freeMbox is written as "0" in this record and must give no line, just as if the attribute
    // were absent.
    EXPECT_EQ(Lines(*gold->bundleStats()),
              std::vector<std::string>{"ui_icon_plain_hc [0CFEFE]\u00d7500[-] "});
    EXPECT_EQ(gold->numOfAdditionalItems()->get_value(), 1);
    // No content record: nothing listed, the texts and the price still there.
    auto empty = Vm("empty");
    EXPECT_EQ(empty->bundleStats()->get_Count(), 0);
    EXPECT_EQ(empty->bundleContentAgents()->get_Count(), 0);
    EXPECT_EQ(empty->bundleContentGear()->get_Count(), 0);
    EXPECT_EQ(Text(empty->bundleName()->get_value()), "Empty");
    EXPECT_EQ(empty->bundlePrice()->get_value(), 7);
    for (auto* v : {&vm, &gold, &empty})
        (*v)->Destroy();
}

TEST_F(BundleDialogTest, TheCardsShowTheAgentTheGearAndNothingForOtherItems) {
    // Uses the agentIds and gearIds lists of big1: "ada:2" and "scope:3" give one card each, with
    // the number after the colon as the count.
    auto vm = Vm("big");
    auto agents = vm->bundleContentAgents();
    auto gear = vm->bundleContentGear();
    ASSERT_EQ(agents->get_Count(), 1);
    ASSERT_EQ(gear->get_Count(), 1);
    auto agent = agents->get_Item(0);
    EXPECT_TRUE(agent->isAgent()->get_value());
    EXPECT_FALSE(agent->isGear()->get_value());
    EXPECT_EQ(Text(agent->name()->get_value()), "Ada");
    EXPECT_EQ(Text(agent->iconAgent()->get_value()), "ada_icon");
    // A card fills the icon of its own kind and leaves the other empty, so the view can keep both
    // groups bound.
    EXPECT_EQ(Text(agent->iconGear()->get_value()), "");
    // Training level 1, level 1: the first training's deltas only.
    EXPECT_EQ(agent->defense()->get_value(), 11);
    // Offence 7 comes from tDelta_O "1:7" and defence 11 from tDelta_D "1:11". The rates 5 and 3
    // add nothing at level 1.
    EXPECT_EQ(agent->offense()->get_value(), 7);
    EXPECT_EQ(agent->count()->get_value(), 2);
    EXPECT_EQ(agent->rarity()->get_value(), Rarity::Rare);
    auto scope = gear->get_Item(0);
    EXPECT_FALSE(scope->isAgent()->get_value());
    EXPECT_TRUE(scope->isGear()->get_value());
    EXPECT_EQ(Text(scope->iconGear()->get_value()), "scope_icon");
    // Gear has no levels to work through: the values are statBoostDefence 2 and statBoostAttack 4
    // as written.
    EXPECT_EQ(scope->defense()->get_value(), 2);
    EXPECT_EQ(scope->offense()->get_value(), 4);
    EXPECT_EQ(scope->count()->get_value(), 3);
    EXPECT_EQ(scope->rarity()->get_value(), Rarity::Epic);
    // Calls the factory directly with a store item, which is neither agent nor gear and would not
    // come from the bundle's lists. The card must still exist, with its count of 5 kept and
    // neutral values for the rest.
    auto other = c->Resolve<BundleContentItemViewModelFactory>()->Invoke(
        ferrox::Ref<M::Reference::Items::ItemRef>(world.Item("gold").Get()), 5);
    EXPECT_FALSE(other->isAgent()->get_value());
    EXPECT_FALSE(other->isGear()->get_value());
    EXPECT_EQ(Text(other->name()->get_value()), "");
    EXPECT_EQ(other->defense()->get_value(), 0);
    EXPECT_EQ(other->count()->get_value(), 5);
    EXPECT_EQ(other->rarity()->get_value(), Rarity::Common);
    other->Destroy();
    vm->Destroy();
}

TEST_F(BundleDialogTest, AHeldBundleIsUsedWithoutAPriceCheckAndTheDialogStays) {
    // The inventory is keyed by the item record itself, so the entry has to be the same record the
    // dialog is given. It is set before the view model is made, and no resource signal is needed
    // for the count to be seen.
    world.state->inventory->set_Item(
        ferrox::Ref<M::Reference::Items::ItemRef>(world.Item("big").Get()), 1);
    auto vm = Vm("big");
    vm->ClickPurchase();
    // Comparing the whole log also proves what is absent: no price check before the use and no
    // "close" after it.
    EXPECT_EQ(Log(), std::vector<std::string>{"use big"});
    vm->Destroy();
}

TEST_F(BundleDialogTest, BuyingPaysThroughThePriceCheckThenBuysAndOnlyThenCloses) {
    auto vm = Vm("big");
    vm->ClickPurchase();
    // The accept action runs inside the price check, and it buys before it closes. If the two were
    // swapped, the dialog would be gone before the order was placed, and this order of lines would
    // fail.
    EXPECT_EQ(Log(), (std::vector<std::string>{"price check 120", "buy big 1 free-ok", "close"}));
    // Not enough gold: the check shows its notification; nothing is bought, the dialog stays.
    Log().clear();
    // The same view model is clicked again after the refusal is switched on, so the earlier
    // purchase must not have left anything behind that skips the price check.
    s_accept = false;
    vm->ClickPurchase();
    EXPECT_EQ(Log(), std::vector<std::string>{"price check 120"});
    vm->Destroy();
}

TEST_F(BundleDialogTest, ItemsArePlacedUnderNamesBuiltFromTheirIndex) {
    struct Case {
        const char* prefix;
        std::int32_t index;
        const char* name;
    };
    // The prefix works as a digit pattern, followed by "00". A zero in it is a place for the index
    // and another character stays as it is. So "00" with 7 gives 07 and then 0700, "30" with 2
    // gives 32 and then 3200, and "10" with 12 keeps the 1, needs two places for the index and
    // ends as 11200.
    for (const Case& k : {Case{"00", 0, "0000"}, Case{"00", 7, "0700"}, Case{"00", 10, "1000"},
                          Case{"10", 0, "1000"}, Case{"10", 12, "11200"}, Case{"30", 2, "3200"}})
        EXPECT_EQ(PlacedName(k.prefix, k.index), k.name) << k.prefix << " " << k.index;
}

TEST_F(BundleDialogTest, TheViewShowsTheTextsAndPutsEveryCardAndLineUnderItsTable) {
    // Builds the dialog by hand with the parts the view looks up, in place of the prefab.
    GoRef root = OndraEngine::GameObject::New(S("BundleDialog").Get());
    auto view = root->AddComponent<BundleDialogView>();
    view->BuyButton = Child(root, "Buy")->AddComponent<UIButton>();
    view->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
    view->AdditionalContentLabel = Localized(root, "Additional");
    view->BundleName = Localized(root, "Name");
    view->BundleDescription = Localized(root, "Description");
    view->BundlePrice = Child(root, "Price")->AddComponent<UILabel>();
    view->ItemsRoot = Child(root, "Items")->AddComponent<UIWidgetTable>();
    // Puts the table on a layer of its own choosing, so the check further down can tell objects
    // that took over the table's layer from objects left as they were made.
    view->ItemsRoot->get_gameObject()->set_layer(5);
    // Static because the two view factories are lambdas without captures. It is set again for each
    // run and emptied at the end.
    static GoRef s_root;
    s_root = root;
    // The factories create their objects under the dialog root. The view itself has to move them
    // under ItemsRoot, name them and set their layer, which the checks below look at. Only the
    // parts of a card that are checked are filled in.
    view->Setup(BundleContentItemViewFactory::Static([] {
                    GoRef go = Child(s_root, "card");
                    auto card = go->AddComponent<BundleContentItemView>();
                    card->AgentGroup = Child(go, "AgentGroup");
                    card->GearGroup = Child(go, "GearGroup");
                    card->NameLabelAgent = Localized(go, "NameAgent");
                    card->DefenseLabelAgent = Child(go, "DefAgent")->AddComponent<UILabel>();
                    card->AmountAgent = Child(go, "AmountAgent")->AddComponent<UILabel>();
                    return card;
                }),
                BundleItemStatViewFactory::Static([] {
                    GoRef go = Child(s_root, "line");
                    auto line = go->AddComponent<BundleItemStatView>();
                    line->statIcon = Child(go, "Icon")->AddComponent<UISprite>();
                    line->statLabel = Child(go, "Label")->AddComponent<UILabel>();
                    return line;
                }));
    auto vm = Vm("big");
    // Binding does the work: texts are shown and the cards and lines are created at once. It has
    // to follow Setup, which supplied the factories.
    view->set_viewModel(vm);
    // The view puts the bundle's name in capitals and leaves the description as written.
    EXPECT_EQ(Text(view->BundleName->get_nonLocalizedText()), "BIG PACK");
    EXPECT_EQ(Text(view->BundleDescription->get_nonLocalizedText()), "All of it");
    EXPECT_EQ(Text(view->BundlePrice->get_text()), "120");
    EXPECT_EQ(Text(view->AdditionalContentLabel->get_nonLocalizedText()), "7 more");
    std::vector<std::string> names;
    ferrox::Ref<OndraEngine::Transform> items = view->ItemsRoot->get_transform();
    for (std::int32_t i = 0; i < items->get_childCount(); ++i)
        names.push_back(Text(items->GetChild(i)->get_gameObject()->get_name()));
    // Pattern "00" is used for agents, "10" for gear and "30" for the other gains. One agent, one
    // gear item and seven gains give 0000, 1000 and 3000 to 3600.
    EXPECT_EQ(names, (std::vector<std::string>{"0000", "1000", "3000", "3100", "3200", "3300",
                                               "3400", "3500", "3600"}));
    // Every card and line is drawn on the table's layer.
    for (std::int32_t i = 0; i < items->get_childCount(); ++i)
        EXPECT_EQ(items->GetChild(i)->get_gameObject()->get_layer(), 5) << names[i];
    auto card = items->GetChild(0)->get_gameObject()->GetComponent<BundleContentItemView>();
    ASSERT_TRUE(card);
    // The card carries both groups and shows one of them by switching the other off.
    EXPECT_TRUE(card->AgentGroup->get_activeSelf());
    EXPECT_FALSE(card->GearGroup->get_activeSelf());
    EXPECT_EQ(Text(card->NameLabelAgent->get_nonLocalizedText()), "ADA");
    // The defence value is labelled with the translation of IDS_STEALTH, inside colour markup,
    // followed by the number 11 from the view model.
    EXPECT_EQ(Text(card->DefenseLabelAgent->get_text()), "[00f990]Stealth[-] 11");
    EXPECT_EQ(Text(card->AmountAgent->get_text()), "\u00d72");
    // Children 0 and 1 are the cards, so the first gain is child 2.
    auto line = items->GetChild(2)->get_gameObject()->GetComponent<BundleItemStatView>();
    ASSERT_TRUE(line);
    EXPECT_EQ(Text(line->statIcon->get_spriteName()), "ui_icon_plain_hc");

    // Runs the handlers bound to the button, as a click would.
    EventDelegate::Execute(view->CloseButton->onClick.Get());
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    EventDelegate::Execute(view->BuyButton->onClick.Get());
    EXPECT_EQ(Log().back(), "close");
    // By now the log holds "close" from the first button, then the price check, the purchase and a
    // second "close". Index 1 is thus the first line caused by the buy button.
    EXPECT_EQ(Log()[1], "price check 120");
    // Unbound, every card and line is removed with its game object.
    std::vector<GoRef> shown;
    // The objects are collected before the view is unbound, since afterwards the table has no
    // children left through which to find them.
    for (std::int32_t i = 0; i < items->get_childCount(); ++i)
        shown.push_back(items->GetChild(i)->get_gameObject());
    view->set_viewModel(nullptr);
    EXPECT_EQ(items->get_childCount(), 0);
    // The children leave the table at once, but their destruction takes effect with the frame, so
    // the objects can be checked for life only after it has run.
    Frame();
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_FALSE(OndraEngine::IsAlive(shown[i])) << names[i];
    vm->Destroy();
    s_root = nullptr;
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(BundleDialogTest, TheStackedAppearanceBindsTheDialogObjectOnceSetUp) {
    static GoRef s_dialog;
    s_dialog = OndraEngine::GameObject::New(S("BundleDialog").Get());
    auto view = s_dialog->AddComponent<BundleDialogView>();
    view->BundleName = Localized(s_dialog, "Name");
    // Takes the place of the dialog prefab: the appearance function resolves a game object by this
    // name and gets the one built above, on which the test can then look at the view.
    c->Register<OndraEngine::GameObject>(S("BundleDialog"), [](CRef) { return s_dialog; });
    // Replaces the tweened stacked appearance by a plain one and logs the object it was given,
    // proving that the dialog goes through the stacked factory.
    c->Register<UpTweenedStackedDialogAppearanceFactory>([](CRef) {
        return UpTweenedStackedDialogAppearanceFactory::Static([](GoRef go) -> ObjectRef {
            Log().push_back("stacked " + Text(go->get_name()));
            return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
        });
    });
    auto appearances = c->Resolve<BundleDialogAppearanceFunction>();
    // One function for the whole hierarchy.
    EXPECT_EQ(appearances.Get(), c->Resolve<BundleDialogAppearanceFunction>().Get());
    // "empty" has no content records. Binding it makes no cards or lines, so no entry prefabs have
    // to be registered for this test.
    auto vm = Vm("empty");
    ObjectRef appearance = appearances->Invoke(vm);
    EXPECT_TRUE(appearance);
    EXPECT_EQ(Log(), std::vector<std::string>{"stacked BundleDialog"});
    EXPECT_EQ(view->get_viewModel().Get(), vm.Get());
    // These fields are filled by Setup. Finding them set shows that the appearance function ran
    // Setup on the view as well as binding it.
    EXPECT_TRUE(view->_bundleContentItemViewFactory);
    EXPECT_TRUE(view->_bundleItemStatViewFactory);
    EXPECT_EQ(Text(view->BundleName->get_nonLocalizedText()), "EMPTY");
    view->set_viewModel(nullptr);
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(s_dialog.Get());
    s_dialog = nullptr;
}

// The run's command shows the first bundle on sale as a store screen shows a chosen one: an
// EvtShowBundle on the navigation; with none on sale it dispatches nothing and answers false.
TEST_F(BundleDialogTest, ThePromoCommandShowsTheFirstBundleOnSaleOnTheNavigation) {
    // Static for the sake of the reaction below, which captures nothing. Cleared first, since it
    // keeps its content if the test is run repeatedly.
    static std::vector<std::string> s_shown;
    s_shown.clear();
    static ferrox::Ref<UIIoC::Common::Fsm::Fsm> s_navigation;
    // A minimal state machine takes the place of the navigation. Its one reaction notes the id of
    // the bundle in the event, or "null" if the event came without one.
    s_navigation = UIIoC::Common::Fsm::Fsm::New();
    s_navigation->StartsIn(UIIoC::Common::Fsm::DelegateState::New())
        ->On<EvtShowBundle>(
            UIIoC::Common::Fsm::Reaction<EvtShowBundle>::Static([](ferrox::Ref<EvtShowBundle> evt) {
                s_shown.push_back(evt->bundle ? Text(evt->bundle->id) : "null");
            }));
    // Entered before anything is dispatched, so that the start state is active and the reaction
    // can receive the event.
    s_navigation->Enter();
    c->Register<UIIoC::Common::Fsm::IState>(S("UINavigation"),
                                            [](CRef) -> ObjectRef { return s_navigation; });
    RecordingOrders::OnSale().clear();
    // The function is registered here but has no bundle to return, which is the second of the two
    // ways ShowPromoBundle answers false.
    EXPECT_FALSE(ShowPromoBundle(c.Get()));
    EXPECT_TRUE(s_shown.empty());
    // Two bundles are on sale, so that taking the last one or dispatching for both would show up
    // in s_shown.
    RecordingOrders::OnSale() = {world.Item("duo"), world.Item("gold")};
    EXPECT_TRUE(ShowPromoBundle(c.Get()));
    EXPECT_EQ(s_shown, std::vector<std::string>{"duo"});
    RecordingOrders::OnSale().clear();
    s_navigation->Exit();
    s_navigation = nullptr;
    // A container without registrations covers the other way to false: the "PromoBundle" function
    // itself cannot be resolved.
    EXPECT_FALSE(ShowPromoBundle(DI::Container::New().Get()));
}

// --- the offer panel

class BundleOfferPanelTest : public BundleDialogTest {
protected:
    // Goes through the registered factory, unlike Vm, so the panel's registrations are tested
    // along with the view model.
    ferrox::Ref<IBundleViewModel> Panel(const char* bundle) {
        return c->Resolve<BundleViewModelFactory>()->Invoke(
            world.Item(bundle), System::Action<>::Static([] { Log().push_back("close"); }));
    }
    // Reads through entry, tile and name, and therefore fails if an entry comes without its tile.
    static std::vector<std::string> AgentNames(BundleAgentItems& items) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < items.get_Count(); ++i)
            names.push_back(Text(items.get_Item(i)->agent()->get_value()->name()->get_value()));
        return names;
    }
    // Gives "name count" for each entry, for example "Scope 3", so the quantity is checked
    // together with the order.
    static std::vector<std::string> ItemLines(BundleCommonItems& items) {
        std::vector<std::string> lines;
        for (std::int32_t i = 0; i < items.get_Count(); ++i) {
            auto tile = items.get_Item(i)->item()->get_value();
            lines.push_back(Text(tile->name()->get_value()) + " " +
                            std::to_string(tile->count()->get_value()));
        }
        return lines;
    }
    // Writes straight into the inventory without raising the resource signal. A panel made
    // afterwards sees the count at once; one that is already open needs a resource change first.
    void Hold(const char* bundle, std::int32_t count) {
        world.state->inventory->set_Item(
            ferrox::Ref<M::Reference::Items::ItemRef>(world.Item(bundle).Get()), count);
    }
};

TEST_F(BundleOfferPanelTest, TheRowsSplitTheContentRecordsIntoAgentsAndOtherItemsInTheirOrder) {
    // The records of "duo" mix the kinds on purpose: agent, gear, agent, recombinator, refill.
    // Each row must pick out its own and keep their order, giving Ada and Bob in one and Scope,
    // Splicer and Energy in the other.
    auto panel = Panel("duo");
    EXPECT_EQ(Text(panel->bundleName()->get_value()), "Duo Pack");
    EXPECT_EQ(Text(panel->bundleDescription()->get_value()), "Two and three");
    auto price = panel->price()->get_value();
    ASSERT_TRUE(price);
    EXPECT_TRUE(price->isOnSale()->get_value());
    EXPECT_EQ(price->curentPrice()->get_value(), 60);
    EXPECT_EQ(price->commonPrice()->get_value(), 90);
    EXPECT_EQ(AgentNames(*panel->bundleAgentItems()), (std::vector<std::string>{"Ada", "Bob"}));
    // The item tiles carry the record's quantity; the agent tiles the copies owned.
    EXPECT_EQ(ItemLines(*panel->bundleCommonItems()),
              (std::vector<std::string>{"Scope 3", "Splicer 4", "Energy 5"}));
    EXPECT_EQ(
        panel->bundleAgentItems()->get_Item(0)->agent()->get_value()->ownedCount()->get_value(), 0);
    // A bundle without content records lists nothing.
    auto empty = Panel("empty");
    EXPECT_EQ(empty->bundleAgentItems()->get_Count(), 0);
    EXPECT_EQ(empty->bundleCommonItems()->get_Count(), 0);
    empty->Destroy();

    // Destroying the panel destroys its entries, their tiles and its price block.
    std::vector<ObjectRef> owned{ObjectRef(price.Get())};
    // Collects the entries and tiles while the panel still lists them. The references in the
    // vector keep the objects reachable after the panel is destroyed.
    for (std::int32_t i = 0; i < 2; ++i) {
        auto entry = panel->bundleAgentItems()->get_Item(i);
        owned.push_back(ObjectRef(entry.Get()));
        owned.push_back(ObjectRef(entry->agent()->get_value().Get()));
    }
    for (std::int32_t i = 0; i < 3; ++i) {
        auto entry = panel->bundleCommonItems()->get_Item(i);
        owned.push_back(ObjectRef(entry.Get()));
        owned.push_back(ObjectRef(entry->item()->get_value().Get()));
    }
    static std::int32_t s_destroyed;
    s_destroyed = 0;
    // The cast is to a reference, so an object that is not a BaseViewModel would throw here and
    // not be skipped silently.
    for (const ObjectRef& o : owned)
        dynamic_cast<UIIoC::Common::ViewModels::BaseViewModel&>(*o).add_onDestroyed(
            System::Action<>::Static([] { ++s_destroyed; }));
    panel->Destroy();
    // One price block, two agent entries with their tiles and three item entries with theirs: 1 +
    // 4 + 6 = 11.
    EXPECT_EQ(s_destroyed, 11);
}

TEST_F(BundleOfferPanelTest, BuyingAsksForTheCurrentPriceAndAHeldBundleIsUsedAfterTheSignal) {
    auto panel = Panel("duo");
    panel->ClickPurchase();
    // The sale price, not the regular one.
    EXPECT_EQ(Log(), (std::vector<std::string>{"price check 60", "buy duo 1 free-ok", "close"}));
    // The log is emptied between the steps, so each comparison covers one click.
    Log().clear();
    s_accept = false;
    panel->ClickPurchase();
    EXPECT_EQ(Log(), std::vector<std::string>{"price check 60"});

    // The bundle arrives; the held count is re-read once the resources change.
    Hold("duo", 1);
    // Gives the money a known starting amount. The gain on the next line is what raises the
    // signal; its size does not matter.
    world.state->resources->set_Item(Tarnwick::Game::Model::Rules::Resource::Money, 0);
    world.rules->GainResource(Tarnwick::Game::Model::Rules::Resource::Money, 5, {});
    Log().clear();
    panel->ClickPurchase();
    EXPECT_EQ(Log(), std::vector<std::string>{"use duo"});
    panel->Destroy();

    // After destruction the panel no longer listens (the signal reaches nothing destroyed).
    world.rules->GainResource(Tarnwick::Game::Model::Rules::Resource::Money, 5, {});
}

// An entry with its mystery box view on a child object, nested as BundleAgentItemView expects it.
// The name label is the one part filled in, because the tests read nothing else from the tile.
GoRef AgentEntryPrefab(const GoRef& parent) {
    GoRef go = Child(parent, "agentEntry");
    auto entry = go->AddComponent<BundleAgentItemView>();
    GoRef tile = Child(go, "tile");
    entry->AgentView = tile->AddComponent<MysteryBoxDialog::MysteryBoxAgentItemView>();
    entry->AgentView->NameLabel = Localized(tile, "Name");
    return go;
}

// The same structure for the other items, with the nested view in ItemView.
GoRef CommonEntryPrefab(const GoRef& parent) {
    GoRef go = Child(parent, "itemEntry");
    auto entry = go->AddComponent<BundleCommonItemView>();
    GoRef tile = Child(go, "tile");
    entry->ItemView = tile->AddComponent<MysteryBoxDialog::MysteryBoxCommonItemView>();
    entry->ItemView->NameLabel = Localized(tile, "Name");
    return go;
}

// Keeps the root beside the view, since the caller has to destroy the root when the test ends.
struct PanelView {
    GoRef root;
    ferrox::Ref<BundleView> view;
};

// The entry factories run when a panel is bound, after this function has returned. They find the
// root through the static, which each call points at the newest one.
PanelView MakePanelView(bool withPricePart) {
    static GoRef s_root;
    PanelView made;
    made.root = OndraEngine::GameObject::New(S("BundleView").Get());
    s_root = made.root;
    made.view = made.root->AddComponent<BundleView>();
    made.view->BuyButton = Child(made.root, "Buy")->AddComponent<UIButton>();
    made.view->ItemsGrid = Child(made.root, "Grid")->AddComponent<UIGrid>();
    // Without this part PricePart stays null, which is a valid prefab that the view must accept.
    if (withPricePart) {
        GoRef part = Child(made.root, "Price");
        made.view->PricePart = part->AddComponent<Store::MysteryBoxStore::PricedView>();
        made.view->PricePart->PriceLabel = Localized(part, "PriceLabel");
    }
    // The view is handed back already set up, so a caller can bind a panel right away.
    made.view->Setup(BundleAgentItemViewFactory::Static([] {
                         return AgentEntryPrefab(s_root)->GetComponent<BundleAgentItemView>();
                     }),
                     BundleCommonItemViewFactory::Static([] {
                         return CommonEntryPrefab(s_root)->GetComponent<BundleCommonItemView>();
                     }));
    return made;
}

// The order of the children is part of what is compared, as well as their names.
std::vector<std::string> ChildNames(const ferrox::Ref<OndraEngine::Transform>& parent) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < parent->get_childCount(); ++i)
        names.push_back(Text(parent->GetChild(i)->get_gameObject()->get_name()));
    return names;
}

TEST_F(BundleOfferPanelTest, TheViewNamesItsEntriesAndHandsEachTileToItsMysteryBoxView) {
    PanelView made = MakePanelView(true);
    auto panel = Panel("duo");
    made.view->set_viewModel(panel);
    ferrox::Ref<OndraEngine::Transform> grid = made.view->ItemsGrid->get_transform();
    // Numbering starts at 0 again for the second row, and the agents are placed before the other
    // items.
    EXPECT_EQ(ChildNames(grid), (std::vector<std::string>{"a00", "a01", "i00", "i01", "i02"}));
    // Compares the objects themselves: the part must show the panel's own price block, so that the
    // panel's later destruction of it concerns the same object.
    EXPECT_EQ(made.view->PricePart->get_viewModel().Get(), panel->price()->get_value().Get());
    // Child 1 is a01, the second agent, Bob. Looking past the first entry shows that the tiles are
    // not mixed up or repeated.
    auto agent = grid->GetChild(1)->get_gameObject()->GetComponent<BundleAgentItemView>();
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->AgentView->get_viewModel().Get(),
              panel->bundleAgentItems()->get_Item(1)->agent()->get_value().Get());
    EXPECT_EQ(Text(agent->AgentView->NameLabel->get_nonLocalizedText()), "BOB");
    // Child 4 is i02, since two agents come first. It belongs to index 2 of the other items.
    auto item = grid->GetChild(4)->get_gameObject()->GetComponent<BundleCommonItemView>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ItemView->get_viewModel().Get(),
              panel->bundleCommonItems()->get_Item(2)->item()->get_value().Get());
    EventDelegate::Execute(made.view->BuyButton->onClick.Get());
    // The purchase and the close follow in the log. The first line is enough to show that the
    // button reaches ClickPurchase and asks for the sale price.
    EXPECT_EQ(Log().front(), "price check 60");
    // Unbound: the price part lets go of the price block.
    made.view->set_viewModel(nullptr);
    // The panel destroys the price block next, so the part must have let go of it by then.
    EXPECT_FALSE(made.view->PricePart->get_viewModel());
    panel->Destroy();
    OndraEngine::Object::DestroyImmediate(made.root.Get());
}

TEST_F(BundleOfferPanelTest, APanelWithoutAPricePartStillBindsTheBuyButtonAndBothRows) {
    PanelView made = MakePanelView(false);
    // Held before the panel is made, so the count is read on creation. Two pieces are held, and
    // one click uses the bundle once.
    Hold("duo", 2);
    auto panel = Panel("duo");
    made.view->set_viewModel(panel);
    EXPECT_EQ(ChildNames(made.view->ItemsGrid->get_transform()),
              (std::vector<std::string>{"a00", "a01", "i00", "i01", "i02"}));
    EventDelegate::Execute(made.view->BuyButton->onClick.Get());
    // The button works without the price part, and the held bundle is used with no price asked.
    EXPECT_EQ(Log(), std::vector<std::string>{"use duo"});
    panel->Destroy();
    OndraEngine::Object::DestroyImmediate(made.root.Get());
}

// Unbinding hands every entry to the remover: its game object goes, not only its binding.
TEST_F(BundleOfferPanelTest, UnbindingDestroysTheEntriesGameObjects) {
    PanelView made = MakePanelView(true);
    auto panel = Panel("duo");
    made.view->set_viewModel(panel);
    ferrox::Ref<OndraEngine::Transform> grid = made.view->ItemsGrid->get_transform();
    // Kept aside as in the dialog's test, because the grid is empty once the view is unbound.
    std::vector<GoRef> entries;
    for (std::int32_t i = 0; i < grid->get_childCount(); ++i)
        entries.push_back(grid->GetChild(i)->get_gameObject());
    // Stops the test here if the rows were not built. With no entries the loop at the end would
    // pass without checking anything.
    ASSERT_EQ(entries.size(), 5u);
    made.view->set_viewModel(nullptr);
    EXPECT_EQ(grid->get_childCount(), 0);
    // Lets the pending destruction take effect before the objects are checked.
    Frame();
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_FALSE(OndraEngine::IsAlive(entries[i])) << "entry " << i;
    panel->Destroy();
    OndraEngine::Object::DestroyImmediate(made.root.Get());
}

TEST_F(BundleOfferPanelTest, PlacedEntryNamesPadTheIndexToTwoDigits) {
    struct Case {
        const char* prefix;
        std::int32_t index;
        const char* name;
    };
    // Two digits are a minimum and not a limit: 7 is padded to 07, 12 stays as it is and 100 keeps
    // its three digits.
    for (const Case& k :
         {Case{"a", 0, "a00"}, Case{"i", 7, "i07"}, Case{"a", 12, "a12"}, Case{"i", 100, "i100"}})
        EXPECT_EQ(PlacedEntryName(k.prefix, k.index), k.name) << k.prefix << " " << k.index;
}

// The dialog's host fills its offer panel: the registered dialog maker gives the dialog the
// panel of the same bundle, closing as the dialog does; destroying the dialog destroys it.
TEST_F(BundleOfferPanelTest, TheRegisteredDialogShowsThePanelOfItsBundleAndDestroysItWithItself) {
    using Maker = System::Func<ferrox::Ref<IBundleDialogViewModel>, ferrox::Ref<EvtShowBundle>,
                               ferrox::Ref<System::Action<>>>;
    // The maker takes the whole event instead of a bundle, in the form in which the navigation
    // delivers it.
    auto evt = ferrox::New<EvtShowBundle>();
    evt->bundle = world.Item("duo");
    ferrox::Ref<IBundleDialogViewModel> dialog = c->Resolve<Maker>()->Invoke(
        evt, System::Action<>::Static([] { Log().push_back("close"); }));
    ASSERT_TRUE(dialog);
    ferrox::Ref<IBundleViewModel> panel = dialog->bundle()->get_value();
    // Filled by the maker. A dialog view model made through Vm has no panel at this place.
    ASSERT_TRUE(panel);
    EXPECT_EQ(Text(panel->bundleName()->get_value()), "Duo Pack");
    EXPECT_EQ(AgentNames(*panel->bundleAgentItems()), (std::vector<std::string>{"Ada", "Bob"}));
    panel->Close();
    // Closing the panel ran the action that was given to the dialog, so the two close as one.
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    static std::int32_t s_destroyed;
    s_destroyed = 0;
    panel->add_onDestroyed(System::Action<>::Static([] { ++s_destroyed; }));
    dialog->Destroy();
    // Counts one notification from the panel, although the test destroyed nothing but the dialog.
    EXPECT_EQ(s_destroyed, 1);
}

// A dialog whose prefab carries the offer panel sets the panel up with its entry views too:
// bound to a panel with rows, it makes an entry view per row (without, the first row raised).
TEST_F(BundleOfferPanelTest, TheStackedAppearanceSetsUpTheDialogsOfferPanelWithItsEntryViews) {
    static GoRef s_dialog;
    s_dialog = OndraEngine::GameObject::New(S("BundleDialog").Get());
    auto view = s_dialog->AddComponent<BundleDialogView>();
    // The member shares its name with the class. The panel view sits on a child object and is
    // found through this field, not by a search.
    view->BundleView = Child(s_dialog, "BundleView")->AddComponent<BundleView>();
    c->Register<OndraEngine::GameObject>(S("BundleDialog"), [](CRef) { return s_dialog; });
    c->Register<UpTweenedStackedDialogAppearanceFactory>([](CRef) {
        return UpTweenedStackedDialogAppearanceFactory::Static([](GoRef go) -> ObjectRef {
            return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
        });
    });
    // The dialog itself has nothing to list, and a view model from Vm brings no panel, so the
    // nested view gets its factories without being bound.
    auto vm = Vm("empty");
    EXPECT_TRUE(c->Resolve<BundleDialogAppearanceFunction>()->Invoke(vm));
    // Both are private fields that Setup alone receives, so they prove that the nested view was
    // set up together with the dialog.
    EXPECT_TRUE(view->BundleView->_agentItemViewFactory);
    EXPECT_TRUE(view->BundleView->_commonItemViewFactory);
    view->set_viewModel(nullptr);
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(s_dialog.Get());
    s_dialog = nullptr;
}

TEST_F(BundleOfferPanelTest, TheDialogLeavesItsPanelValueEmptyAndItsPanelViewUnbound) {
    auto vm = Vm("duo");
    EXPECT_FALSE(vm->bundle()->get_value());
    GoRef root = OndraEngine::GameObject::New(S("BundleDialog").Get());
    auto dialog = root->AddComponent<BundleDialogView>();
    dialog->BundleView = Child(root, "Panel")->AddComponent<BundleView>();
    // Factories that return nothing are enough, because neither is expected to be called.
    dialog->Setup(
        BundleContentItemViewFactory::Static([] { return ferrox::Ref<BundleContentItemView>(); }),
        BundleItemStatViewFactory::Static([] { return ferrox::Ref<BundleItemStatView>(); }));
    // "duo" has no gains and no offerAgents/offerGear: the dialog makes no item views.
    dialog->set_viewModel(vm);
    // An empty panel value must leave the nested view unbound. It was never set up here and has no
    // button or grid either, so nothing may be built in it.
    EXPECT_FALSE(dialog->BundleView->get_viewModel());
    dialog->set_viewModel(nullptr);
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::Testing

// The hook through which the shared engine test harness gets this program's classes. The image is
// a function-local static and is built once, on the first call.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiBundleDialogTests",
        [](ferrox::Image& image) {
            // The game's classes go in first, followed by the orders double, which refers to the
            // game's IPlayOrders interface in its description.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::Testing::RegisterBundleTestClasses(
                image);
        },
        nullptr};
    return image;
}
