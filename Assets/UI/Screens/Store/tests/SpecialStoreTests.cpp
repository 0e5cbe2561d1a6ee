// The special store and its items over the real rules (refills in the store, agent and gear
// upsells by level) with the real spend-gold command: the list's order and its rebuilding on
// state changes (kept view models for kept ids), the first of overlapping upsells, the energy
// item's free refill, full pool and exact price, the agent and gear items' values, purchases and
// level caution, the factory's refusal of an unknown record, the end of following once destroyed,
// the analytics feature, and the item views' texts and groups.
#include "EngineApiTest.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Rules/State/StateDates.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Events/GameEvents.h"
#include "Services/Registry/GameClasses.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Store/SpecialStore.h"
#include "UI/Shell/Common/UIStates.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing {
// The store frame's doubles (StoreScreenTests.cpp).
void RegisterStoreScreenTestClasses(ferrox::Image& image);
// The mystery box store's doubles (MysteryBoxStoreTests.cpp).
void RegisterMysteryBoxStoreTestClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing

// The image is a function-local static, built on the first call and returned by reference on every
// later one, so all tests linked into this program share one class set. A new double must be
// registered through one of the functions called in the lambda.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "StoreTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Store::Testing::RegisterStoreTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Store::Testing::RegisterStoreScreenTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Store::Testing::RegisterMysteryBoxStoreTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Store {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using Label = UIIoC::Common::Localization::LabelLocalization;
using Strings = std::vector<std::string>;

// Agents and gear for levels: at level 10 the upsells "up10" (agent "a1", at most 1) and
// "up10b" (agent "a2", overlapping, later by id) and the gear upsell "gup10" ("g1", at most 1);
// nothing at level 30.
const char* const kUpsells =
    R"(<r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="FactionRef" id="fa" dailyCap="100" smallIcon="fa_small"/>
    <r refClass="AgentRef" id="a1" nameId="Spy" cost_HC="50" rarity="Epic" factionId="fa" rate_OFF="2" rate_DEF="1" tDelta_O="1:5" tDelta_D="1:4"/>
    <r refClass="AgentRef" id="a2" nameId="Other" cost_HC="70" rarity="Epic" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentUpsellRef" id="up10" agentId="a1" minLevel="5" maxLevel="15" maxCount="1"/>
    <r refClass="AgentUpsellRef" id="up10b" agentId="a2" minLevel="8" maxLevel="12" maxCount="3"/>
    <r refClass="GearRef" id="g1" nameId="Knife" gearClass="Melee" gearType="Regular" priceHC="30" statBoostAttack="6" statBoostDefence="2" rarity="Rare"/>
    <r refClass="GearUpsellRef" id="gup10" gearId="g1" minLevel="10" maxLevel="10" maxCount="1"/>)";

// Each test builds its own World, calls Compose on it, and only then makes a store or resolves a
// factory or command from its container. What the doubles and callbacks observe is written to the
// Seen() log, which most tests compare as a whole list, so order and extra entries count too.
class SpecialStoreTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The expected strings in the tests are put together from these entries: "of {0}" with a
        // pool of 20 reads "of 20", and "Levels {0} to {1}" with 5 and 15 reads "Levels 5 to 15".
        // Changing a text here means changing the expectations that use it.
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_REFILL"}, "Refill"},
               {{"", "IDS_PTS"}, "pts"},
               {{"", "IDS_FREE"}, "free"},
               {{"", "IDS_OF_X"}, "of {0}"},
               {{"", "IDS_SPEED"}, "Speed"},
               {{"", "IDS_STEALTH"}, "Stealth"},
               {{"", "IDS_BOUGHT_X_Y"}, "{0}/{1}"},
               {{"", "IDS_CAUTION"}, "Caution"},
               {{"", "IDS_THIS_AGENT_IS_ONLY_AVAILABLE_TO_PURCHASE_ON_LEVELS"},
                "Levels {0} to {1}"}}}});
    }
    // Undoes SetUp in reverse: the catalogues go while the engine set up by the base class is
    // still there.
    void TearDown() override {
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    static void Compose(World& w) {
        SpecialStoreRegistration().Register(w.container.Get());
        // The message dialog is replaced by a callback that logs caption and text as one entry and
        // hands back a null action, so opening a dialog shows up in Seen() and nothing waits for
        // an answer.
        w.container->Register<Common::MessageDialogCommand>([](ferrox::Ref<DI::Container>) {
            return Common::MessageDialogCommand::Static(
                [](ferrox::StringRef caption, ferrox::StringRef text,
                   ferrox::Ref<System::Action<>>) -> ferrox::Ref<System::Action<>> {
                    Seen().push_back("message " + Text(caption) + ": " + Text(text));
                    return nullptr;
                });
        });
    }
    // Builds the store through the same registration function the container uses, then narrows the
    // result; another type would give a null reference. The caller owns the end of the store and
    // has to call Destroy on it.
    static ferrox::Ref<SpecialStoreViewModel> Store(World& w) {
        return ferrox::Ref<SpecialStoreViewModel>(dynamic_cast<SpecialStoreViewModel*>(
            SpecialStoreRegistration::MakeViewModel(w.container.Get()).Get()));
    }
    // Runtime class names in list order, so one comparison checks both the number of items and
    // their sequence.
    static Strings Kinds(const ferrox::Ref<StoreItemCollection>& items) {
        Strings kinds;
        for (std::int32_t i = 0; i < items->get_Count(); ++i)
            kinds.push_back(items->get_Item(i)->GetClass()->name);
        return kinds;
    }
    // Gives a null reference when the item at that place is of another class, so check the list's
    // kinds first or rely on a known order. With the upsells at level 10 that order is 0 PvE
    // refill, 1 PvP refill, 2 agent, 3 gear.
    template <class VM>
    static ferrox::Ref<VM> At(const ferrox::Ref<StoreItemCollection>& items, std::int32_t i) {
        return ferrox::Ref<VM>(dynamic_cast<VM*>(items->get_Item(i).Get()));
    }
};

TEST_F(SpecialStoreTest, AtALevelWithoutUpsellsOnlyTheTwoRefillsAreListed) {
    World w(kUpsells);
    // Set before the store is made, so the first build of the list already sees it. Level 30 lies
    // outside all three ranges in kUpsells: 5 to 15, 8 to 12 and 10 to 10.
    w.state->playerLevel = 30;
    Compose(w);
    auto store = Store(w);
    auto items = store->items();
    EXPECT_EQ(Kinds(items), (Strings{"StoreEnergyItemViewModel", "StoreEnergyItemViewModel"}));
    // Both refills have the same class, so only this flag tells them apart and pins PvE before
    // PvP.
    EXPECT_TRUE(At<StoreEnergyItemViewModel>(items, 0)->isPve()->get_value());
    EXPECT_FALSE(At<StoreEnergyItemViewModel>(items, 1)->isPve()->get_value());
    store->Destroy();
}

TEST_F(SpecialStoreTest, TheListRunsRefillsAgentGearAndDropsAnUpsellOnceOwnedKeepingTheRest) {
    World w(kUpsells);
    Compose(w);
    auto store = Store(w);
    auto items = store->items();
    ASSERT_EQ(Kinds(items), (Strings{"StoreEnergyItemViewModel", "StoreEnergyItemViewModel",
                                     "StoreAgentItemViewModel", "StoreGearItemViewModel"}));
    // Overlapping agent upsells: the first in the reference's order.
    EXPECT_EQ(Text(At<StoreAgentItemViewModel>(items, 2)->name()->get_value()), "Spy");
    // These references are kept to compare identity after the rebuild. The gear item is held as
    // well, so it can still be read once the list has dropped it.
    ObjectRef pve = items->get_Item(0);
    ObjectRef agent = items->get_Item(2);
    auto gear = At<StoreGearItemViewModel>(items, 3);
    EXPECT_EQ(gear->possession()->get_value(), 0);

    // One owned reaches the maxCount of 1 on "gup10", so the gear upsell no longer qualifies,
    // while the agent, still at 0 of 1, stays.
    w.Give("g1", 1);
    w.Changed();
    ASSERT_EQ(Kinds(items), (Strings{"StoreEnergyItemViewModel", "StoreEnergyItemViewModel",
                                     "StoreAgentItemViewModel"}));
    // Addresses are compared, not values: a rebuild that made fresh but equal view models for the
    // refill or the agent would fail here.
    EXPECT_EQ(items->get_Item(0).Get(), pve.Get());
    EXPECT_EQ(items->get_Item(2).Get(), agent.Get());
    // The removed entry was destroyed: it follows the state no more.
    w.Give("g1", 0);
    w.Changed();
    EXPECT_EQ(gear->possession()->get_value(), 0);
    // With none owned the count is below the maximum again, so the gear upsell comes back and the
    // list returns to four entries.
    EXPECT_EQ(Kinds(items).size(), 4u);
    store->Destroy();
}

TEST_F(SpecialStoreTest, TheStoreReportsTheSpecialShopFeature) {
    World w(kUpsells);
    Compose(w);
    auto events = Services::Analytics::GameEvents::New();
    events->OnFeatureStarted = Services::Analytics::GameEventTypes::OnFeature::Static(
        [](Services::Analytics::GameFeature f) {
            Seen().push_back("feature " + std::to_string(static_cast<int>(f)));
        });
    events->OnCurrentFeatureEnded =
        Services::Analytics::GameEventTypes::None::Static([] { Seen().push_back("ended"); });
    // Built directly instead of through the registration, so the test can pass in its own events
    // object with the two handlers above.
    auto store = SpecialStoreViewModel::New(
        events, w.container->Resolve<SpecialStoreItemViewModelFactory>(), ObjectRef(w.rules));
    store->Destroy();
    // The whole log is compared: the feature is reported once, with its enum value as a number,
    // and its end once, by the time Destroy has returned.
    EXPECT_EQ(Seen(), (Strings{"feature 12", "ended"}));
}

TEST_F(SpecialStoreTest, AnOwnedRefillIsUsedFreeAndGoldBuysOneAtExactlyThePrice) {
    World w(kUpsells);
    Compose(w);
    auto factory = w.container->Resolve<SpecialStoreItemViewModelFactory>();
    auto refill =
        w.reference->Get<Tarnwick::Game::Model::Reference::Items::StoreItemRef>(S("pveRefill"));
    // The item is made straight from the factory, with no store around it to end it, so the test
    // destroys it itself.
    auto item = ferrox::Ref<StoreEnergyItemViewModel>(dynamic_cast<StoreEnergyItemViewModel*>(
        factory->Invoke(StoreEnergyItem::New(refill, CoreStat::EPvE)).Get()));
    EXPECT_TRUE(item->isFull()->get_value());
    // The text joins the "Refill" and "pts" catalogue entries around 50, the same figure the pool
    // reads below after being filled from 0.
    EXPECT_EQ(Text(item->refillAmount()->get_value()), "[00f990]Refill[-] 50 pts");

    w.SetStat(CoreStat::EPvE, 0);
    w.Give("pveRefill", 2);
    w.Changed();
    EXPECT_FALSE(item->isFull()->get_value());
    EXPECT_EQ(item->amount()->get_value(), 2);
    item->ClickFill();
    // The single entry shows that an owned refill is used without any buy order; gold stays at 500
    // and the owned amount goes from 2 to 1.
    EXPECT_EQ(Seen(), (Strings{"order:use pveRefill"}));
    EXPECT_EQ(w.Gold(), 500);
    EXPECT_EQ(item->amount()->get_value(), 1);
    EXPECT_EQ(item->current()->get_value(), 50);

    // The price is 10. With 10 gold the purchase goes through and leaves 0; with 9 it is refused
    // and the 9 remain.
    for (auto [gold, bought] : {std::pair{10, true}, std::pair{9, false}}) {
        // Each pass starts afresh: an empty log, no owned refill that would be used in place of
        // gold, and an empty pool, since the purchase of the first pass would otherwise carry over
        // into the second.
        Seen().clear();
        w.Give("pveRefill", 0);
        w.SetStat(CoreStat::EPvE, 0);
        w.SetGold(gold);
        w.Changed();
        item->ClickFill();
        EXPECT_EQ(Count("order:buy pveRefill 1 free"), bought ? 1 : 0) << gold;
        EXPECT_EQ(Count("notEnoughGold"), bought ? 0 : 1) << gold;
        EXPECT_EQ(w.Gold(), bought ? 0 : gold);
    }
    item->Destroy();
    // Destroyed, it no longer follows the state.
    w.SetStat(CoreStat::EPvE, 7);
    w.Changed();
    EXPECT_NE(item->current()->get_value(), 7);
}

TEST_F(SpecialStoreTest, TheAgentAndGearItemsShowTheirOfferBuyAndCaution) {
    World w(kUpsells);
    Compose(w);
    auto store = Store(w);
    auto items = store->items();
    auto agent = At<StoreAgentItemViewModel>(items, 2);
    EXPECT_EQ(agent->price()->get_value(), 50);
    // 5 and 4 match the second numbers of tDelta_O "1:5" and tDelta_D "1:4" in the agent's record,
    // not its rates of 2 and 1.
    EXPECT_EQ(agent->offense()->get_value(), 5);
    EXPECT_EQ(agent->defense()->get_value(), 4);
    EXPECT_EQ(agent->possessionCur()->get_value(), 0);
    // The maximum is the maxCount of the upsell record "up10", not a value of the agent record.
    EXPECT_EQ(agent->possesionMax()->get_value(), 1);
    // The icon is reached through two records: the agent's factionId "fa" leads to the FactionRef,
    // whose smallIcon is "fa_small".
    EXPECT_EQ(Text(agent->factionIcon()->get_value()), "fa_small");
    EXPECT_FALSE(agent->showSale()->get_value());
    agent->ClickDetails();
    agent->ClickBuy();
    // The details click gives the caution with the level range of "up10"; the buy click then adds
    // the order, with no second message in between.
    EXPECT_EQ(Seen(), (Strings{"message Caution: Levels 5 to 15", "order:agent a1"}));

    auto gear = At<StoreGearItemViewModel>(items, 3);
    EXPECT_EQ(gear->price()->get_value(), 30);
    EXPECT_EQ(gear->offense()->get_value(), 6);
    EXPECT_EQ(gear->defense()->get_value(), 2);
    EXPECT_FALSE(gear->isWaitingForDelivery()->get_value());
    EXPECT_EQ(gear->saleTimeRemaining()->get_value().Ticks(), 0);
    Seen().clear();
    // One gold short of the price of 30 logs only the refusal; at exactly 30 the order goes out.
    w.SetGold(29);
    gear->ClickBuy();
    EXPECT_EQ(Seen(), (Strings{"notEnoughGold"}));
    Seen().clear();
    w.SetGold(30);
    gear->ClickBuy();
    EXPECT_EQ(Seen(), (Strings{"order:gear g1x1 instant"}));
    store->Destroy();
}

// A delivery of the upsold gear still on its way shows as waiting with its time left; one of
// other gear, or one already arrived, does not.
TEST_F(SpecialStoreTest, AGearItemFollowsTheDeliveryOfItsOwnGearOnly) {
    namespace A = Tarnwick::Game::Model::State::Activities;
    namespace Dates = Tarnwick::Game::Model::State::Dates;
    World w(kUpsells);
    Compose(w);
    auto store = Store(w);
    auto gear = At<StoreGearItemViewModel>(store->items(), 3);
    // Read once, so every delivery is placed relative to the same moment. The exact 90.0 seconds
    // expected below holds only while the rules' clock gives this same time when the item is
    // updated.
    const System::DateTime now = w.rules->DateTimeUtcNow();
    auto deliver = [&](const char* gearId, std::int32_t secondsLeft) {
        auto delivery = ferrox::New<A::Delivery>();
        // Every delivery started 10 seconds ago, so even the one that finished 5 seconds ago has
        // its start before its end.
        delivery->durableStarted = Dates::AddSeconds(now, -10);
        delivery->durableToBeFinished = Dates::AddSeconds(now, secondsLeft);
        delivery->item =
            w.reference->Get<Tarnwick::Game::Model::Reference::Items::ItemRef>(S(gearId));
        delivery->amount = 1;
        // Deliveries are added and never taken out, so the last case runs with the arrived one and
        // the other gear's still in the list, and the item has to pick its own from among the
        // three.
        w.state->durables->Add(delivery);
        w.Changed();
    };
    struct Case {
        const char* what;
        const char* gearId;
        std::int32_t secondsLeft;
        bool waiting;
        double shownSeconds;
    };
    // The order matters because the deliveries pile up: placed earlier, the one on its way would
    // keep the item waiting during the cases that expect false.
    const Case cases[] = {
        {"arrived", "g1", -5, false, 0.0},
        {"other gear", "pveRefill", 300, false, 0.0},
        {"on its way", "g1", 90, true, 90.0},
    };
    for (const Case& c : cases) {
        deliver(c.gearId, c.secondsLeft);
        EXPECT_EQ(gear->isWaitingForDelivery()->get_value(), c.waiting) << c.what;
        EXPECT_DOUBLE_EQ(gear->saleTimeRemaining()->get_value().TotalSeconds(), c.shownSeconds)
            << c.what;
    }
    store->Destroy();
}

TEST_F(SpecialStoreTest, TheFactoryRefusesARecordOfAnotherKind) {
    World w(kUpsells);
    Compose(w);
    // A record of the base type is none of the energy, agent or gear kinds. It is given an id so
    // that it differs from a usable record by its type and not by a missing id.
    auto plain = ferrox::New<StoreItem>();
    plain->id = S("x");
    EXPECT_THROW(w.container->Resolve<SpecialStoreItemViewModelFactory>()->Invoke(plain),
                 ferrox::ScriptException);
}

TEST_F(SpecialStoreTest, AnEnergyItemWithoutTheReferenceIsRefused) {
    World w(kUpsells);
    Compose(w);
    auto refill =
        w.reference->Get<Tarnwick::Game::Model::Reference::Items::StoreItemRef>(S("pveRefill"));
    auto spend = w.container->Resolve<Common::SpendGoldDialogCommand>();
    // Only the first argument is null; the rest are the same as in the construction below that
    // succeeds, so the exception can be put down to the missing reference.
    EXPECT_THROW(StoreEnergyItemViewModel::New(nullptr, ObjectRef(w.rules),
                                               ObjectRef(w.orders.Get()), refill, CoreStat::EPvE,
                                               spend),
                 ferrox::ScriptException);
    auto item =
        StoreEnergyItemViewModel::New(ObjectRef(w.reference.Get()), ObjectRef(w.rules),
                                      ObjectRef(w.orders.Get()), refill, CoreStat::EPvE, spend);
    EXPECT_EQ(Text(item->refillAmount()->get_value()), "[00f990]Refill[-] 50 pts");
    item->Destroy();
}

TEST_F(SpecialStoreTest, TheEnergyViewShowsTheFreeGroupThePoolAndDisablesAFullFill) {
    World w(kUpsells);
    Compose(w);
    auto refill =
        w.reference->Get<Tarnwick::Game::Model::Reference::Items::StoreItemRef>(S("pvpRefill"));
    auto vm = w.container->Resolve<SpecialStoreItemViewModelFactory>()->Invoke(
        StoreEnergyItem::New(refill, CoreStat::EPvP));
    auto root = OndraEngine::GameObject::New(S("StoreEnergyItemView").Get());
    auto view = root->AddComponent<StoreEnergyItemView>();
    // Each label, sprite, button and group gets an object of its own under the root, so switching
    // one group off leaves the active flags of the others alone.
    auto child = [&](const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    };
    // Every field is filled before the view model is set, because the texts and groups are checked
    // straight after that with no other call on the view.
    view->CurrentLabel = child("Current")->AddComponent<Label>();
    view->CapLabel = child("Cap")->AddComponent<Label>();
    view->FillPriceLabel = child("Price")->AddComponent<Label>();
    view->PVEEnergySprite = child("PveSprite");
    view->PVPEnergySprite = child("PvpSprite");
    view->PVEEnergyIcon = child("PveIcon");
    view->PVPEnergyIcon = child("PvpIcon");
    view->FillButton = child("Fill")->AddComponent<UIButton>();
    view->ButtonBuyGroup = child("Buy");
    view->ButtonFreeGroup = child("Free");
    view->ButtonFreeAmount = child("FreeAmount")->AddComponent<Label>();
    view->NameLabel = child("Name")->AddComponent<Label>();
    view->DescriptionLabel = child("Description")->AddComponent<Label>();
    view->RefillAmount = child("Refill")->AddComponent<Label>();
    // 5 of 20 leaves room to fill, and three owned refills call for the free group; both are in
    // place before the view is bound.
    w.SetStat(CoreStat::EPvP, 5);
    w.Give("pvpRefill", 3);
    view->set_viewModel(
        ferrox::Ref<IStoreEnergyItemViewModel>(dynamic_cast<IStoreEnergyItemViewModel*>(vm.Get())));
    EXPECT_EQ(Text(view->CurrentLabel->get_nonLocalizedText()), "5");
    EXPECT_EQ(Text(view->CapLabel->get_nonLocalizedText()), "of 20");
    EXPECT_EQ(Text(view->FillPriceLabel->get_nonLocalizedText()), "10");
    EXPECT_EQ(Text(view->ButtonFreeAmount->get_nonLocalizedText()), "3 free");
    // The two groups exclude each other here: with refills owned the free one shows and the buy
    // one is hidden, although the price label still carries its 10.
    EXPECT_TRUE(view->ButtonFreeGroup->get_activeSelf());
    EXPECT_FALSE(view->ButtonBuyGroup->get_activeSelf());
    EXPECT_TRUE(view->PVPEnergySprite->get_activeSelf());
    EXPECT_FALSE(view->PVEEnergyIcon->get_activeSelf());
    EXPECT_TRUE(view->FillButton->get_isEnabled());
    // The click goes in at the view's button and comes back through the view model: one refill is
    // used, the pool goes from 5 to 20, the button is disabled as the pool is now full, and "3
    // free" becomes "2 free", all without binding the view again.
    view->FillButton->OnClick();
    EXPECT_EQ(Seen(), (Strings{"order:use pvpRefill"}));
    EXPECT_EQ(Text(view->CurrentLabel->get_nonLocalizedText()), "20");
    EXPECT_FALSE(view->FillButton->get_isEnabled());
    EXPECT_EQ(Text(view->ButtonFreeAmount->get_nonLocalizedText()), "2 free");
    vm->Destroy();
}

TEST_F(SpecialStoreTest, TheRegistrationMakesAStartableState) {
    World w(kUpsells);
    Compose(w);
    // Resolved by name under the general state interface, so the cast below is what shows which
    // kind of state the registration put there.
    ObjectRef state = w.container->Resolve<UIIoC::Common::Fsm::IState>(S("SpecialStoreUIState"));
    EXPECT_TRUE(dynamic_cast<Common::StartableUIState*>(state.Get()));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Store
