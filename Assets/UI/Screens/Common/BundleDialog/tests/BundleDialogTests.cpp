// The bundle dialog over the real play rules: the other gains in their fixed order, the content
// cards of an agent, a gear item and anything else, Buy against a held bundle (used, no price
// check) and against the price check (bought, then closed), the names its items are placed
// under, and the dialog view built like its prefab.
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
#include "UI/Screens/Common/BundleDialog/BundleDialog.h"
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

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class RecordingOrders final : public System::Object,
                              public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(RecordingOrders, System::Object)
public:
    RecordingOrders() = default;
    void BuyStoreItem(ferrox::StringRef id, std::int32_t count, bool canUseFree) override {
        Log().push_back("buy " + Text(id) + " " + std::to_string(count) +
                        (canUseFree ? " free-ok" : ""));
    }
    void UseStoreItem(ferrox::StringRef id) override { Log().push_back("use " + Text(id)); }
};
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
    <r refClass="StoreItemRef" id="empty" type="Bundle" tag="none" nameId="Empty" descriptionId="Nothing" price_HC="7" inStore="false"/>)";

struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::State::PlayState> state;

    World() {
        const std::string xml =
            std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        auto clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        auto cfg = reference->Get<M::Reference::Game::GameRef>(S("default"));
        rules = M::Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
        state = M::State::PlayState::New();
        state->playerLevel = 1;
        for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                            &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
            *miner = M::State::Miner::New();
            (*miner)->lastMineTime = clock->GetUtcTime();
        }
        state->lastTimeDonated = clock->GetUtcTime();
        rules->AssignGame(cfg, state);
    }
    ferrox::Ref<M::Reference::Items::StoreItemRef> Item(const char* id) {
        return reference->Get<M::Reference::Items::StoreItemRef>(S(id));
    }
};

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

class BundleDialogTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Log().clear();
        s_accept = true;
        Localization::Testing::InstallCatalogues({{"en",
                                                   {{{"", "IDS_FREE_MYSTERY_BOX"}, "Free box"},
                                                    {{"", "IDS_ADDITIONAL_CONTENT"}, "{0} more"},
                                                    {{"", "IDS_STEALTH"}, "Stealth"},
                                                    {{"", "IDS_SPEED"}, "Speed"}}}});
        orders = ferrox::New<RecordingOrders>();
        s_rules = world.rules;
        c = DI::Container::New();
        c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
        BundleDialogRegistrationSteps::Register(c);
        spend = SpendGoldDialogCommand::Static(
            [](std::int32_t price, ferrox::Ref<System::Action<>> accept) {
                Log().push_back("price check " + std::to_string(price));
                if (s_accept && accept)
                    accept->Invoke();
            });
    }
    void TearDown() override {
        Localization::Strings::Destroy();
        s_rules = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    ferrox::Ref<BundleDialogViewModel> Vm(const char* bundle) {
        return BundleDialogViewModel::New(
            world.rules, orders, world.Item(bundle),
            c->Resolve<BundleContentItemViewModelFactory>(),
            c->Resolve<BundleItemStatViewModelFactory>(), spend,
            System::Action<>::Static([] { Log().push_back("close"); }));
    }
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
};

TEST_F(BundleDialogTest, TheOtherGainsComeInTheirFixedOrderFromTheFirstContentRecord) {
    auto vm = Vm("big");
    EXPECT_EQ(Lines(*vm->bundleStats()),
              (std::vector<std::string>{
                  "ui_icon_plain_hc [0CFEFE]\u00d750[-] ", "ui_icon_plain_sc [0CFEFE]\u00d7200[-] ",
                  "ui_icon_plain_class_funds [0CFEFE]\u00d730[-] ",
                  "ui_icon_plain_mroll [0CFEFE]\u00d71[-] Free box",
                  "ui_icon_plain_recomb [0CFEFE]\u00d74[-] Splicer",
                  // The health refill has no line; the other two keep the record's order.
                  "ui_icon_plain_stamina [0CFEFE]\u00d76[-] Stamina",
                  "ui_icon_plain_energy [0CFEFE]\u00d75[-] Energy"}));
    EXPECT_EQ(vm->numOfAdditionalItems()->get_value(), 7);
    EXPECT_EQ(Text(vm->bundleName()->get_value()), "Big Pack");
    EXPECT_EQ(Text(vm->bundleDescription()->get_value()), "All of it");
    EXPECT_EQ(vm->bundlePrice()->get_value(), 120);

    // Hard currency alone (no free box for 0): one line ending in a space.
    auto gold = Vm("gold");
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
    EXPECT_EQ(Text(agent->iconGear()->get_value()), "");
    // Training level 1, level 1: the first training's deltas only.
    EXPECT_EQ(agent->defense()->get_value(), 11);
    EXPECT_EQ(agent->offense()->get_value(), 7);
    EXPECT_EQ(agent->count()->get_value(), 2);
    EXPECT_EQ(agent->rarity()->get_value(), Rarity::Rare);
    auto scope = gear->get_Item(0);
    EXPECT_FALSE(scope->isAgent()->get_value());
    EXPECT_TRUE(scope->isGear()->get_value());
    EXPECT_EQ(Text(scope->iconGear()->get_value()), "scope_icon");
    EXPECT_EQ(scope->defense()->get_value(), 2);
    EXPECT_EQ(scope->offense()->get_value(), 4);
    EXPECT_EQ(scope->count()->get_value(), 3);
    EXPECT_EQ(scope->rarity()->get_value(), Rarity::Epic);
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
    world.state->inventory->set_Item(
        ferrox::Ref<M::Reference::Items::ItemRef>(world.Item("big").Get()), 1);
    auto vm = Vm("big");
    vm->ClickPurchase();
    EXPECT_EQ(Log(), std::vector<std::string>{"use big"});
    vm->Destroy();
}

TEST_F(BundleDialogTest, BuyingPaysThroughThePriceCheckThenBuysAndOnlyThenCloses) {
    auto vm = Vm("big");
    vm->ClickPurchase();
    EXPECT_EQ(Log(), (std::vector<std::string>{"price check 120", "buy big 1 free-ok", "close"}));
    // Not enough gold: the check shows its notification; nothing is bought, the dialog stays.
    Log().clear();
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
    for (const Case& k : {Case{"00", 0, "0000"}, Case{"00", 7, "0700"}, Case{"00", 10, "1000"},
                          Case{"10", 0, "1000"}, Case{"10", 12, "11200"}, Case{"30", 2, "3200"}})
        EXPECT_EQ(PlacedName(k.prefix, k.index), k.name) << k.prefix << " " << k.index;
}

TEST_F(BundleDialogTest, TheViewShowsTheTextsAndPutsEveryCardAndLineUnderItsTable) {
    GoRef root = OndraEngine::GameObject::New(S("BundleDialog").Get());
    auto view = root->AddComponent<BundleDialogView>();
    view->BuyButton = Child(root, "Buy")->AddComponent<UIButton>();
    view->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
    view->AdditionalContentLabel = Localized(root, "Additional");
    view->BundleName = Localized(root, "Name");
    view->BundleDescription = Localized(root, "Description");
    view->BundlePrice = Child(root, "Price")->AddComponent<UILabel>();
    view->ItemsRoot = Child(root, "Items")->AddComponent<UIWidgetTable>();
    static GoRef s_root;
    s_root = root;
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
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->BundleName->get_nonLocalizedText()), "BIG PACK");
    EXPECT_EQ(Text(view->BundleDescription->get_nonLocalizedText()), "All of it");
    EXPECT_EQ(Text(view->BundlePrice->get_text()), "120");
    EXPECT_EQ(Text(view->AdditionalContentLabel->get_nonLocalizedText()), "7 more");
    std::vector<std::string> names;
    ferrox::Ref<OndraEngine::Transform> items = view->ItemsRoot->get_transform();
    for (std::int32_t i = 0; i < items->get_childCount(); ++i)
        names.push_back(Text(items->GetChild(i)->get_gameObject()->get_name()));
    EXPECT_EQ(names, (std::vector<std::string>{"0000", "1000", "3000", "3100", "3200", "3300",
                                               "3400", "3500", "3600"}));
    auto card = items->GetChild(0)->get_gameObject()->GetComponent<BundleContentItemView>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->AgentGroup->get_activeSelf());
    EXPECT_FALSE(card->GearGroup->get_activeSelf());
    EXPECT_EQ(Text(card->NameLabelAgent->get_nonLocalizedText()), "ADA");
    EXPECT_EQ(Text(card->DefenseLabelAgent->get_text()), "[00f990]Stealth[-] 11");
    EXPECT_EQ(Text(card->AmountAgent->get_text()), "\u00d72");
    auto line = items->GetChild(2)->get_gameObject()->GetComponent<BundleItemStatView>();
    ASSERT_TRUE(line);
    EXPECT_EQ(Text(line->statIcon->get_spriteName()), "ui_icon_plain_hc");

    EventDelegate::Execute(view->CloseButton->onClick.Get());
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    EventDelegate::Execute(view->BuyButton->onClick.Get());
    EXPECT_EQ(Log().back(), "close");
    EXPECT_EQ(Log()[1], "price check 120");
    vm->Destroy();
    s_root = nullptr;
    OndraEngine::Object::DestroyImmediate(root.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::Testing

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiBundleDialogTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::Testing::RegisterBundleTestClasses(
                image);
        },
        nullptr};
    return image;
}
