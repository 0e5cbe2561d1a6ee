// The mystery box dialog and its opening over the real play rules: rarity chances and headline
// agents, the price block and its sale labels, the rarity groups' heights, the tiles of a
// seeded opening, buying (the gold check on the sale price, the opened agents handed to the
// opening, a refused order releasing the block), and the registration over the shell's empty
// state.
#include "DialogsTestWorld.h"

#include "EmptyScreens.h"
#include "Ferrox/Bindings/ScriptRandom.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxKeptDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxObtainUIPart.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpen.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxPurchase.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxRegistration.h"
#include "UI/Screens/Store/MysteryBoxStore/PricedView.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Shell/Navigation/UINavigation.h"
#include "UI/Widgets/EventDelegate.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing {
// Both functions are declared ahead of the image function below, which calls them. The second is
// defined at the end of this file, because the class it registers sits in an unnamed namespace
// that is only visible after the tests.
void RegisterOpeningViewTestClasses(ferrox::Image& image);
void RegisterDialogPrefabsClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing

// The image is a function-local static, so it is built on the first call and the same object is
// returned from then on. The returned reference stays good for the whole test program. A class the
// tests create or resolve by type has to be added by one of the calls in the lambda; a new fake
// class needs its own line there.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "MysteryBoxTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Testing::RegisterDialogsTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Testing::RegisterOpeningViewTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Testing::RegisterDialogPrefabsClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing {
namespace {

namespace Box = MysteryBoxDialog;
namespace Open = MysteryBoxOpen;
namespace Purchase = MysteryBoxPurchase;
namespace Priced = Store::MysteryBoxStore;
namespace Ref = Tarnwick::Game::Model::Reference;
using Tarnwick::Game::Model::Enums::Rarity;
using Seq = std::vector<std::string>;

// One agent per rarity, with package weights 70, 20 and 10. They add up to 100, so each group's
// chance equals its weight. The box reaches its entries through packageTag "pk". It is on sale,
// and sale and regular prices differ for every size (80 against 100, 200 against 250, 700 against
// 800), so a test can tell from the number alone which price was used. Changing a price or weight
// here moves expected values in many tests below.
const char* const kBoxRecords =
    R"(<r refClass="AgentRarityRef" id="rc" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRarityRef" id="rr" rarity="Rare" t1_cap="5"/>
    <r refClass="AgentRarityRef" id="re" rarity="Epic" t1_cap="5"/>
    <r refClass="AgentRef" id="a1" rarity="Common" icon="i1" nameId="Ann" rate_OFF="1" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="a2" rarity="Rare" icon="i2" nameId="Bob" rate_OFF="2" rate_DEF="2" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="a3" rarity="Epic" icon="i3" nameId="Cid" rate_OFF="3" rate_DEF="3" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="MysteryBoxRef" id="box" type="MboxAgent" packageTag="pk" keysCount="1" keysCount3="3" keysCount10="10" price_HC="100" price_HC3="250" price_HC10="800" saleprice_HC="80" saleprice_HC3="200" saleprice_HC10="700" isOnSale="true" hasPack10="true"/>
    <r refClass="PackageItemRef" id="p1" packageTag="pk" itemId="a1" quantity="1" weight="70" displayOrder="1"/>
    <r refClass="PackageItemRef" id="p2" packageTag="pk" itemId="a2" quantity="1" weight="20" displayOrder="2"/>
    <r refClass="PackageItemRef" id="p3" packageTag="pk" itemId="a3" quantity="1" weight="10" displayOrder="3"/>)";

// Builds an agent directly, without a reference or a World. The icon is set to the id as well, and
// the stats are left at their defaults, so such an agent suits the functions that look at rarity,
// weight and order but not those that need records.
ferrox::Ref<Ref::Agents::AgentRef> Agent(const char* id, Rarity rarity) {
    auto agent = ferrox::New<Ref::Agents::AgentRef>();
    agent->id = S(id);
    agent->icon = S(id);
    agent->rarity = rarity;
    return agent;
}

// One line of a hand-made package. The item may be an agent or a plain item; the weight feeds the
// rarity chances and the display order feeds the choice of headline agents, so a test fills in the
// one it is about and leaves the other at a neutral value.
struct Entry {
    ferrox::Ref<Ref::Items::ItemRef> item;
    float weight;
    std::int32_t displayOrder;
};

// Fills the package list by hand, in the order given, instead of having it gathered by packageTag.
// With no entries the box still gets an empty list rather than a null one, which is the case the
// headline test ends with.
ferrox::Ref<Ref::Prizes::MysteryBoxRef> BoxOf(const std::vector<Entry>& entries) {
    auto box = ferrox::New<Ref::Prizes::MysteryBoxRef>();
    box->id = S("built");
    box->itemsPackage =
        Plexa::Collections::Generic::LinqList<ferrox::Ref<Ref::Items::PackageItemRef>>::New();
    for (const Entry& e : entries) {
        auto entry = ferrox::New<Ref::Items::PackageItemRef>();
        entry->item = e.item;
        entry->weight = e.weight;
        entry->displayOrder = e.displayOrder;
        box->itemsPackage->Add(entry);
    }
    return box;
}

// Joins the ids in list order with single spaces, such as "d4 d1 d2", so one comparison checks
// both which agents are present and how they are ordered. An empty list gives an empty string.
std::string Ids(Box::AgentList& agents) {
    std::string ids;
    for (std::int32_t i = 0; i < agents.Count(); ++i)
        ids += (i ? " " : "") + Text(agents[i]->id);
    return ids;
}

// The script random generator is global, and both the tile layout and the opening's portraits draw
// from it. The fixture therefore gives each test the same seed and puts the previous generator
// back afterwards, so that a test's draws do not depend on which tests ran before it.
class MysteryBoxTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The whole generator is copied, not just a seed, so TearDown can put it back at the exact
        // point in its sequence where this test found it.
        saved = GetScriptRandom();
        GetScriptRandom().Seed(1234);
    }
    void TearDown() override {
        // The generator is restored before the base class tears down its own world, the reverse of
        // the order in SetUp.
        GetScriptRandom() = saved;
        EngineApiTest::TearDown();
    }
    // The dialog of the reference's box, made as its registration makes it.
    static ferrox::Ref<Box::IMysteryBoxDialogViewModel> Dialog(World& w) {
        // The registration has to be in the container before MakeViewModel resolves its factories
        // from it. Tests that use this helper do not register the dialog themselves; those that
        // resolve things directly call Register first.
        Box::MysteryBoxRegistration().Register(w.container.Get());
        ferrox::Ref<EvtShowMysteryBox> evt = ferrox::New<EvtShowMysteryBox>();
        evt->mysteryBox = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"));
        return Box::MysteryBoxDialogRegistration::MakeViewModel(w.container.Get(), evt,
                                                                Recording("close"));
    }
    // Makes the opening's view model with a chosen number of rewards, bypassing a purchase. The
    // two callbacks record different words, "openClose" for the opening itself and "dialogClose"
    // for the dialog beneath it, so a test can see which one ran and in what order.
    static ferrox::Ref<Open::MysteryBoxOpenViewModel> Opening(World& w, std::int32_t rewards) {
        Box::MysteryBoxRegistration().Register(w.container.Get());
        ferrox::Ref<Open::EvtShowMysteryBoxOpen> evt = ferrox::New<Open::EvtShowMysteryBoxOpen>();
        evt->mysteryBox = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"));
        evt->allAgents = Box::AgentList::New();
        Purchase::FillAllAgents(evt->mysteryBox.Get(), *evt->allAgents);
        evt->rewards = Box::AgentList::New();
        // Rewards are taken from the box's agents in turn and wrap round: with three agents, three
        // rewards are a1, a2, a3, and a fourth would be a1 again. The remainder would fail on a
        // box without agents, so the box used here must have some.
        for (std::int32_t i = 0; i < rewards; ++i)
            evt->rewards->Add((*evt->allAgents)[i % evt->allAgents->Count()]);
        evt->onNotEnoughGold = Recording("dialogClose");
        auto vm = Open::MysteryBoxOpenRegistration::MakeViewModel(w.container.Get(), evt,
                                                                  Recording("openClose"));
        // The cast reaches the concrete class because tests look at members the interface does not
        // offer, such as the reward list and the slots. It would give null if the registration
        // made another type.
        return ferrox::Ref<Open::MysteryBoxOpenViewModel>(
            dynamic_cast<Open::MysteryBoxOpenViewModel*>(vm.Get()));
    }
    ScriptRandom saved;
};

// A chance is the rarity's share of the summed agent weights, in whole percent. Weights of one
// rarity are added first, plain items are left out of the sum, and each share is rounded alone, so
// the shown chances need not add up to 100.
TEST_F(MysteryBoxTest, RaritiesAreOrderedHighestFirstWithChancesRoundedOneByOne) {
    auto gold = ferrox::New<Ref::Items::ItemRef>();
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::vector<std::pair<Rarity, std::int32_t>> expected;
    };
    // In the first case the item of weight 50 must not count: Common is 70 of 100, which gives 70,
    // whereas 70 of 150 would give 47. In the second each rarity is 1 of 3, so all three show 33
    // and the total is 99. In the third Common is 1 + 2 of 4, which gives 75. A package with no
    // agents yields no groups and no division by a zero sum.
    const Case cases[] = {
        {"70/20/10 and an item of 50",
         {{Agent("c", Rarity::Common), 70, 0},
          {Agent("r", Rarity::Rare), 20, 0},
          {gold, 50, 0},
          {Agent("e", Rarity::Epic), 10, 0}},
         {{Rarity::Epic, 10}, {Rarity::Rare, 20}, {Rarity::Common, 70}}},
        {"1/1/1",
         {{Agent("c", Rarity::Common), 1, 0},
          {Agent("l", Rarity::Legendary), 1, 0},
          {Agent("u", Rarity::Uncommon), 1, 0}},
         {{Rarity::Legendary, 33}, {Rarity::Uncommon, 33}, {Rarity::Common, 33}}},
        {"two of a rarity add up",
         {{Agent("c1", Rarity::Common), 1, 0},
          {Agent("c2", Rarity::Common), 2, 0},
          {Agent("r", Rarity::Rare), 1, 0}},
         {{Rarity::Rare, 25}, {Rarity::Common, 75}}},
        {"no agents", {{gold, 10, 0}}, {}},
    };
    // The groups are flattened to pairs of rarity and chance, so a single comparison covers the
    // number of groups, their order from highest rarity down, and the percentages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = Box::RarityItemsOf(BoxOf(c.entries).Get());
        std::vector<std::pair<Rarity, std::int32_t>> got;
        for (std::int32_t i = 0; i < items->Count(); ++i)
            got.emplace_back((*items)[i]->rarity, (*items)[i]->chance);
        EXPECT_EQ(got, c.expected);
    }
}

// Headline agents are picked by display order, not by their place in the package. Order 4 leads,
// followed by 1, 2, 3 and 5.
TEST_F(MysteryBoxTest, HeadlineAgentsTakeTheFourthFirst) {
    std::vector<Entry> five;
    for (int order = 1; order <= 5; ++order)
        five.push_back({Agent(("d" + std::to_string(order)).c_str(), Rarity::Common), 1, order});
    EXPECT_EQ(Ids(*Box::UpdateBestAgents(BoxOf(five).Get())), "d4 d1 d2 d3 d5");
    // The entries are listed as 7, 2, 1, 0 and come out as d1 d2. Orders 0 and 7 are dropped, the
    // gaps at 3, 4 and 5 are closed up without empty places, and the result no longer follows the
    // package.
    std::vector<Entry> some = {{Agent("d7", Rarity::Common), 1, 7},
                               {Agent("d2", Rarity::Common), 1, 2},
                               {Agent("d1", Rarity::Common), 1, 1},
                               {Agent("d0", Rarity::Common), 1, 0}};
    EXPECT_EQ(Ids(*Box::UpdateBestAgents(BoxOf(some).Get())), "d1 d2");
    EXPECT_EQ(Box::UpdateBestAgents(BoxOf({}).Get())->Count(), 0);
}

// The arguments are the price to pay, the regular price and whether the box is on sale. The struck
// part appears only when the sale flag is set and the two prices differ. With equal prices a plain
// "100" is left, and without a sale the regular price is ignored, even when it differs.
TEST_F(MysteryBoxTest, SalePricesAreStruckThroughOnlyWhereTheyDiffer) {
    EXPECT_EQ(Text(Purchase::PriceText(80, 100, true)), "[s] 100 [/s]80");
    EXPECT_EQ(Text(Purchase::PriceText(200, 250, true)), "[s] 250 [/s]200");
    EXPECT_EQ(Text(Purchase::PriceText(100, 100, true)), "100");
    EXPECT_EQ(Text(Purchase::PriceText(80, 100, false)), "80");
}

TEST_F(MysteryBoxTest, ThePriceBlockShowsSaleAndRegularPrices) {
    World w(kBoxRecords);
    auto box = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"));
    // The view model offers both prices for each of the three sizes: the current ones follow the
    // sale, the common ones stay at the regular price. The records give the sale no end, so the
    // remaining time is zero ticks.
    auto vm = Priced::PricedViewModel::New(box);
    EXPECT_TRUE(vm->isOnSale()->get_value());
    EXPECT_EQ(vm->curentPrice()->get_value(), 80);
    EXPECT_EQ(vm->curentPrice3()->get_value(), 200);
    EXPECT_EQ(vm->curentPrice10()->get_value(), 700);
    EXPECT_EQ(vm->commonPrice()->get_value(), 100);
    EXPECT_EQ(vm->commonPrice3()->get_value(), 250);
    EXPECT_EQ(vm->commonPrice10()->get_value(), 800);
    EXPECT_EQ(vm->timeRemaining()->get_value()._ticks, 0);
    // The flag is changed on the record itself, which the first view model shares, so a second
    // view model is made to read the regular prices. The flag is set back to true further down,
    // before the first view model is bound to the view.
    box->isOnSale = false;
    auto regular = Priced::PricedViewModel::New(box);
    EXPECT_FALSE(regular->isOnSale()->get_value());
    EXPECT_EQ(regular->curentPrice3()->get_value(), 250);
    // Finding the text at position 0 makes this a check that the message starts with the
    // exception's name; whatever follows the name does not matter.
    EXPECT_EQ(Raised([] { Priced::PricedViewModel::New(nullptr); }).rfind("System.ArgumentNull", 0),
              0u);

    auto go = OndraEngine::GameObject::New(S("Price").Get());
    auto view = go->AddComponent<Priced::PricedView>();
    EXPECT_TRUE(view->strikeCommonPrice);
    // Each label gets an object of its own under the price block, with the UILabel added before
    // the localization component that writes to it.
    auto label = [&](const char* name) {
        auto child = OndraEngine::GameObject::New(S(name).Get());
        child->get_transform()->SetParent(go->get_transform().Get(), false);
        child->AddComponent<UILabel>();
        return child->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    };
    view->CurentPriceLabel = label("Current");
    view->CommonPriceLabel = label("Common");
    view->PriceLabel = label("Price");
    // The two parts are separate root objects, not children of the price block, so destroying the
    // block would not remove them. The loop at the end of the test destroys all three.
    view->SalePart = OndraEngine::GameObject::New(S("Sale").Get());
    view->NonSalePart = OndraEngine::GameObject::New(S("NoSale").Get());
    box->isOnSale = true;
    view->set_viewModel(vm);
    // With the sale on, the current label shows the price to pay and the common label shows the
    // regular price inside strike markup. The plain price label shows the regular price without
    // markup. The sale part is switched on and the other one off, so only one of them is visible.
    EXPECT_EQ(Text(view->CurentPriceLabel->get_nonLocalizedText()), "80");
    EXPECT_EQ(Text(view->PriceLabel->get_nonLocalizedText()), "100");
    EXPECT_EQ(Text(view->CommonPriceLabel->get_nonLocalizedText()), "[s]100[-]");
    EXPECT_TRUE(view->SalePart->get_activeSelf());
    EXPECT_FALSE(view->NonSalePart->get_activeSelf());
    // The clock shows total hours and does not split off days: 26 hours, 5 minutes and 9 seconds
    // read 26:05:09. Minutes and seconds are padded to two digits.
    EXPECT_EQ(Text(Priced::PricedView::Clock(System::TimeSpan::Create(26, 5, 9))), "26:05:09");
    // The view lets go of its view model while its labels and parts still exist; only then are the
    // objects destroyed.
    view->set_viewModel(nullptr);
    for (auto& obj : {go, view->SalePart, view->NonSalePart})
        OndraEngine::Object::DestroyImmediate(obj.Get());
}

// Tiles stand two to a row, so the rows are half the count rounded up, and a header of 120 is
// added. One tile gives 150.6, rounded to 151. Three or four tiles give two rows, 301.2, rounded
// to 301. The rounding comes after the multiplication; rounding each row first would give 302. A
// group without tiles is just its header.
TEST_F(MysteryBoxTest, AGroupIsAsHighAsItsRowsOfTwoPlusTheHeader) {
    EXPECT_EQ(Box::MysteryBoxAgentRarityView::GroupHeight(1, 150.6f), 151 + 120);
    EXPECT_EQ(Box::MysteryBoxAgentRarityView::GroupHeight(3, 150.6f), 301 + 120);
    EXPECT_EQ(Box::MysteryBoxAgentRarityView::GroupHeight(4, 150.6f), 301 + 120);
    EXPECT_EQ(Box::MysteryBoxAgentRarityView::GroupHeight(0, 150.6f), 120);
}

// There are twelve tiles whatever the number of rewards. A tile's ItemIndex is its place, and its
// RewardIndex is the reward behind it, or a negative number for none. With 15 rewards only rewards
// 0 to 11 get a tile; 12, 13 and 14 do not.
TEST_F(MysteryBoxTest, RewardsLandOnDistinctTilesAndOnlyTheFirstTwelveGetOne) {
    for (std::int32_t rewards : {0, 1, 3, 12, 15}) {
        SCOPED_TRACE(rewards);
        auto slots = Open::ItemInfoList::New();
        Open::UpdateItemsRandomizer(*slots, rewards);
        ASSERT_EQ(slots->Count(), 12);
        // A multiset is compared because the places are random while the set of rewards placed is
        // not. It also keeps duplicates, so a reward put on two tiles would fail the comparison,
        // which a plain set would hide.
        std::multiset<std::int32_t> placed;
        for (std::int32_t i = 0; i < 12; ++i) {
            EXPECT_EQ((*slots)[i]->ItemIndex, i);
            if ((*slots)[i]->RewardIndex >= 0)
                placed.insert((*slots)[i]->RewardIndex);
        }
        std::multiset<std::int32_t> expected;
        for (std::int32_t i = 0; i < std::min(rewards, 12); ++i)
            expected.insert(i);
        EXPECT_EQ(placed, expected);
    }
    // The same seed lays the tiles out the same way.
    auto first = Open::ItemInfoList::New();
    auto second = Open::ItemInfoList::New();
    // The seed is set again before the second layout. Without that the second call would carry on
    // from where the first left the generator, and the two layouts could differ.
    GetScriptRandom().Seed(99);
    Open::UpdateItemsRandomizer(*first, 3);
    GetScriptRandom().Seed(99);
    Open::UpdateItemsRandomizer(*second, 3);
    for (std::int32_t i = 0; i < 12; ++i)
        EXPECT_EQ((*first)[i]->RewardIndex, (*second)[i]->RewardIndex);
}

TEST_F(MysteryBoxTest, OpeningTheDialogRecordsTheBoxAsSeenAndShowsItsGroups) {
    World w(kBoxRecords);
    auto vm = Dialog(w);
    auto groups = vm->mysteryBoxAgentRarities();
    ASSERT_EQ(groups->get_Count(), 3);
    // The groups run Epic, Rare, Common, the reverse of the package's display order. Group 1 is
    // therefore the Rare one, and its single tile shows Bob's icon i2. Nothing has been acquired
    // in this world yet, so the owned count is 0.
    EXPECT_EQ(groups->get_Item(0)->rarity()->get_value(), Rarity::Epic);
    EXPECT_EQ(groups->get_Item(0)->chance()->get_value(), 10);
    EXPECT_EQ(groups->get_Item(2)->chance()->get_value(), 70);
    auto tiles = groups->get_Item(1)->mysteryBoxAgentItems();
    ASSERT_EQ(tiles->get_Count(), 1);
    EXPECT_EQ(Text(tiles->get_Item(0)->iconId()->get_value()), "i2");
    EXPECT_EQ(tiles->get_Item(0)->ownedCount()->get_value(), 0);
    // No entry in this box has display order 4, so nothing is moved to the front and the headline
    // agents simply follow orders 1, 2, 3.
    EXPECT_EQ(Ids(*vm->bestAgents()->get_value()), "a1 a2 a3");
    EXPECT_EQ(vm->price()->get_value()->curentPrice()->get_value(), 80);
    vm->Destroy();
}

TEST_F(MysteryBoxTest, BuyingOrdersTheBoxAndHandsTheAgentsWonToTheOpening) {
    World w(kBoxRecords);
    w.SetGold(1000);
    auto vm = Dialog(w);
    vm->Buy(1);
    // The whole sequence is compared, because its order matters: input is blocked before the order
    // goes out and released again before the opening is shown. If the release came later or never,
    // the opening would appear with input still blocked.
    EXPECT_EQ(Seen(), (Seq{"enable:false", "order:buy box 1 free", "enable:true",
                           "nav:EvtShowMysteryBoxOpen"}));
    EXPECT_EQ(w.Gold(), 920); // the sale price of one box
    auto evt = w.Last<Open::EvtShowMysteryBoxOpen>();
    ASSERT_TRUE(evt);
    EXPECT_EQ(evt->rewards->Count(), 1);
    // The opening gets every agent of the box, not just the ones won, because its tiles cycle
    // through all their portraits before settling.
    EXPECT_EQ(Ids(*evt->allAgents), "a1 a2 a3");
    EXPECT_EQ(Text(evt->mysteryBox->id), "box");
    // The agent won is owned now, and the open tiles follow.
    const std::string won = Text((*evt->rewards)[0]->id);
    auto groups = vm->mysteryBoxAgentRarities();
    // Which agent was won depends on the draw, so the owned counts of all tiles are added up
    // instead of looking at one. The total must be 1. The winner's id is only printed if the check
    // fails.
    std::int32_t owned = 0;
    for (std::int32_t g = 0; g < groups->get_Count(); ++g) {
        auto tiles = groups->get_Item(g)->mysteryBoxAgentItems();
        for (std::int32_t t = 0; t < tiles->get_Count(); ++t)
            owned += tiles->get_Item(t)->ownedCount()->get_value();
    }
    EXPECT_EQ(owned, 1) << won;
    vm->Destroy();
}

// The sale price of three is 200 and the regular price 250. The two amounts of gold lie on either
// side of the sale price, so the test pins down both which price is checked and that having
// exactly enough is enough.
TEST_F(MysteryBoxTest, BuyingThreeOnSaleAsksTheGoldCheckForTheSalePrice) {
    {
        World w(kBoxRecords);
        w.SetGold(199);
        auto vm = Dialog(w);
        vm->Buy(3);
        // One gold short, the dialog closes itself first and the gold dialog follows. No block and
        // no order appear in the record, and the gold is untouched.
        EXPECT_EQ(Seen(), (Seq{"close", "notEnoughGold"}));
        EXPECT_EQ(w.Gold(), 199);
        vm->Destroy();
    }
    {
        World w(kBoxRecords);
        // Exactly 200 must go through. A check against the regular 250 would refuse it, and the
        // gold ends at 0 because only the sale price is taken.
        w.SetGold(200);
        auto vm = Dialog(w);
        vm->Buy(3);
        EXPECT_EQ(Count("order:buy box 3 free"), 1);
        EXPECT_EQ(w.Gold(), 0);
        EXPECT_EQ(w.Last<Open::EvtShowMysteryBoxOpen>()->rewards->Count(), 3);
        vm->Destroy();
    }
}

// A refused order still has to give input back. The record shows the release straight after the
// order, no event is dispatched, the dialog is not closed, and the refusal is left in the log.
TEST_F(MysteryBoxTest, ARefusedOrderReleasesTheBlockAndTheDialogStays) {
    World w(kBoxRecords);
    w.orders->refuse = true;
    auto vm = Dialog(w);
    vm->Open1();
    EXPECT_EQ(Seen(), (Seq{"enable:false", "order:buy box 1 free", "enable:true"}));
    EXPECT_TRUE(w.Dispatched().empty());
    EXPECT_NE(Logged().find("opened nothing"), std::string::npos);
    // A later purchase that goes through is not disturbed by the refused one.
    w.orders->refuse = false;
    // The record is emptied so that the counts below belong to the second purchase alone. If the
    // refused order had left a listener behind, the successful one would set it off too, and
    // "enable:true" or the navigation would be counted twice.
    Seen().clear();
    vm->Open1();
    EXPECT_EQ(Count("nav:EvtShowMysteryBoxOpen"), 1);
    EXPECT_EQ(Count("enable:true"), 1);
    vm->Destroy();
}

TEST_F(MysteryBoxTest, TheOpeningShowsNothingCentredAtFirstAndRegularPricesToBuyAgain) {
    World w(kBoxRecords);
    auto vm = Opening(w, 3);
    // Raised gives back an empty string when the call raises nothing. The getters are probed this
    // way before their values are read, at the moment when no card is centred and there is no
    // agent to read from.
    EXPECT_EQ(Raised([&] { vm->agentName(); }), "");
    EXPECT_EQ(Raised([&] { vm->agentOffense(); }), "");
    EXPECT_EQ(Raised([&] { vm->agentRarityColor(); }), "");
    EXPECT_EQ(Raised([&] { vm->items(); }), "");
    EXPECT_EQ(Raised([&] { vm->fanfareItems(); }), "");
    EXPECT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Open);
    // With no card centred the properties hold neutral values rather than null: an empty name,
    // zero stats and a colour whose red part is 1.
    EXPECT_EQ(Text(vm->agentName()->get_value()), "");
    EXPECT_EQ(vm->agentOffense()->get_value(), 0);
    EXPECT_EQ(vm->agentDefense()->get_value(), 0);
    EXPECT_EQ(vm->agentRarityColor()->get_value().r, 1.0f);
    // The price shown for buying again is the regular 250, although the box is on sale at 200. The
    // amount actually asked for is the sale price, as the tests on buying again show.
    EXPECT_EQ(vm->buyPrice3()->get_value(), 250);
    EXPECT_TRUE(vm->hasPack10()->get_value());
    EXPECT_EQ(vm->items()->get_Count(), 12);
    EXPECT_EQ(vm->fanfareItems()->get_Count(), 3);
    std::vector<Open::MysteryBoxOpenState> states;
    // The handler records each new state as its number. The single "2" expected at the end is the
    // change to Fanfare, so moving from card to card must not raise a state change.
    vm->add_OnStateChanged(Open::StateChangedHandler::Bind(
        ferrox::New<System::Object>(), [](System::Object*, Open::MysteryBoxOpenState s) {
            Seen().push_back(std::to_string(int(s)));
        }));
    // The opening starts in Open and moves to Fanfare when its animation reports its end; the test
    // makes that report by hand.
    vm->OnDatabaseAnimationFinished();
    EXPECT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Fanfare);
    // Index 1 counts from zero, so it is the second card. The rewards are a1, a2, a3, and a2 is
    // the middle one whether they stand as given or by strength, so the name is Bob either way.
    vm->OnAgentChanged(1);
    EXPECT_EQ(Text(vm->agentName()->get_value()), "Bob");
    // The expected stats come from the same helper the purchase code offers, with offense first
    // and defense second, so the test does not repeat the stat formula in numbers.
    const auto stats = Purchase::FreshStats(w.reference->Get<Ref::Agents::AgentRef>(S("a2")).Get());
    EXPECT_EQ(vm->agentOffense()->get_value(), stats.first);
    EXPECT_EQ(vm->agentDefense()->get_value(), stats.second);
    vm->OnAgentChanged(7); // past the cards: nothing centred, nothing indexed
    EXPECT_EQ(Text(vm->agentName()->get_value()), "");
    EXPECT_EQ(Seen(), (Seq{"2"}));
    vm->Destroy();
}

// With 199 gold against a sale price of 200, the opening closes itself first, then calls the
// callback it was given for the dialog underneath, and then the gold dialog appears. No order is
// placed.
TEST_F(MysteryBoxTest, BuyingAgainAsksForTheSalePriceAndShortOfGoldClosesBoth) {
    World w(kBoxRecords);
    w.SetGold(199);
    auto vm = Opening(w, 1);
    vm->Buy(3);
    EXPECT_EQ(Seen(), (Seq{"openClose", "dialogClose", "notEnoughGold"}));
    vm->Destroy();
}

// Exactly the sale price of three buys them (the regular 250 would not); the carousel then holds
// the new rewards, strongest first, and a card survives only for the agent it was made for.
TEST_F(MysteryBoxTest, BuyingAgainAtTheSalePriceKeepsTheCardsOfAgentsWonAgain) {
    World w(kBoxRecords);
    w.SetGold(200);
    auto vm = Opening(w, 3);
    auto cards = vm->fanfareItems();
    ASSERT_EQ(cards->get_Count(), 3);
    // Card i stands for reward i, so walking both lists together notes which agent each card
    // object was made for. Cards are told apart by identity: finding the same object again after
    // the purchase means the card was kept, not made anew with equal contents.
    std::map<const System::Object*, const Ref::Agents::AgentRef*> madeFor;
    for (std::int32_t i = 0; i < cards->get_Count(); ++i)
        madeFor[cards->get_Item(i).Get()] = (*vm->_agents)[i].Get();
    // The fanfare is reached first, so the return to Open checked below is a real change made by
    // the purchase.
    vm->OnDatabaseAnimationFinished();
    vm->Buy(3);
    EXPECT_EQ(Count("order:buy box 3 free"), 1);
    EXPECT_EQ(w.Gold(), 0);
    EXPECT_EQ(vm->buyPrice3()->get_value(), 250);
    EXPECT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Open);
    ASSERT_EQ(vm->_agents->Count(), 3);
    ASSERT_EQ(cards->get_Count(), 3);
    // Strength here is offense plus defense of a fresh agent. Agents of equal strength may stand
    // in either order, so neighbours are compared with "at least" rather than "more than".
    const auto strength = [&](std::int32_t i) {
        const auto [offense, defense] = Purchase::FreshStats((*vm->_agents)[i].Get());
        return offense + defense;
    };
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < 3; ++i) {
        const auto* agent = (*vm->_agents)[i].Get();
        if (i > 0)
            EXPECT_GE(strength(i - 1), strength(i)) << "strongest first";
        // A card that is not in the map was made for this purchase and is passed over. A card that
        // is in it must still belong to the same agent; a kept card that had slid under another
        // reward would show the wrong portrait and stats.
        auto before = madeFor.find(cards->get_Item(i).Get());
        if (before == madeFor.end())
            continue;
        ++kept;
        EXPECT_EQ(before->second, agent) << "card " << i << " shows another agent";
    }
    // The box holds three agents, so the new three share at least one with the old three.
    EXPECT_GE(kept, 1);
    vm->Destroy();
}

TEST_F(MysteryBoxTest, ARepeatPurchaseReplacesTheRewardsAndARefusedOneKeepsThem) {
    World w(kBoxRecords);
    w.SetGold(1000);
    auto vm = Opening(w, 2);
    vm->OnDatabaseAnimationFinished();
    // The opening began with two rewards and the purchase brings three, so a count of three shows
    // that the old ones were replaced and not added to. The state goes back to Open, ready for the
    // animation to run again.
    vm->Buy(3);
    EXPECT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Open);
    EXPECT_EQ(vm->fanfareItems()->get_Count(), 3);
    EXPECT_EQ(Count("enable:true"), 1);
    vm->OnDatabaseAnimationFinished();
    // 800 gold is left after the first purchase, so what stops the next one is the refusal and not
    // the price. The block is released as usual, while the state stays Fanfare and the three cards
    // stay as they were.
    w.orders->refuse = true;
    Seen().clear();
    vm->Open();
    EXPECT_EQ(Seen(), (Seq{"enable:false", "order:buy box 1 free", "enable:true"}));
    EXPECT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Fanfare);
    EXPECT_EQ(vm->fanfareItems()->get_Count(), 3);
    vm->Destroy();
}

// The event carries a box but no list of agents, no rewards and no close callback. All twelve
// slots must still exist, each marked -1 for no reward, and centring card 0 must give an empty
// name instead of reading from a list that is not there.
TEST_F(MysteryBoxTest, AnOpeningWithoutAgentsIndexesNothing) {
    World w(kBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    ferrox::Ref<Open::EvtShowMysteryBoxOpen> evt = ferrox::New<Open::EvtShowMysteryBoxOpen>();
    evt->mysteryBox = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"));
    auto vm = Open::MysteryBoxOpenRegistration::MakeViewModel(w.container.Get(), evt, nullptr);
    auto* open = dynamic_cast<Open::MysteryBoxOpenViewModel*>(vm.Get());
    for (std::int32_t i = 0; i < 12; ++i)
        EXPECT_EQ((*open->slots())[i]->RewardIndex, -1);
    open->OnAgentChanged(0);
    EXPECT_EQ(Text(vm->agentName()->get_value()), "");
    vm->Destroy();
}

// The event has no box, yet the dialog must still come up. Its level and rarity take default
// values, it has no groups, and its price is null, so whatever reads the price has to allow for
// that. Buying does nothing beyond a line in the log: not even the input block is touched.
TEST_F(MysteryBoxTest, ADialogOpenedWithoutABoxBuysNothing) {
    World w(kBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    auto vm = Box::MysteryBoxDialogRegistration::MakeViewModel(
        w.container.Get(), ferrox::New<EvtShowMysteryBox>(), Recording("close"));
    EXPECT_EQ(vm->mysteryBoxLevelReq()->get_value(), 0);
    EXPECT_EQ(vm->mysteryBoxRarity()->get_value(), Rarity::Common);
    EXPECT_EQ(vm->mysteryBoxAgentRarities()->get_Count(), 0);
    EXPECT_FALSE(vm->price()->get_value());
    vm->Open1();
    EXPECT_TRUE(Seen().empty());
    EXPECT_NE(Logged().find("opened without a box"), std::string::npos);
    vm->Destroy();
}

// The view stays bound to one view model all the way through. Only the player's possession
// changes, and the labels must follow through the bindings.
TEST_F(MysteryBoxTest, AnAgentTileFollowsPossessionWithoutBeingMadeAgain) {
    World w(kBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    auto agent = w.reference->Get<Ref::Agents::AgentRef>(S("a1"));
    auto vm = w.container->Resolve<Box::AgentItemViewModelFactory>()->Invoke(agent);
    auto root = OndraEngine::GameObject::New(S("MysteryBoxAgentItem").Get());
    auto view = root->AddComponent<Box::MysteryBoxAgentItemView>();
    auto child = [&](const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    };
    // Level, status, background and name sit on separate children, because the view switches the
    // level label's object off without hiding the others.
    view->LevelLabel = child("Level")->AddComponent<UILabel>();
    view->StatusLabel = child("Status")->AddComponent<UILabel>();
    view->StatusLabelBackground = child("Back")->AddComponent<UISprite>();
    // The name needs two components on one object: the UILabel that draws and the localization
    // component the view writes to.
    auto nameGo = child("Name");
    nameGo->AddComponent<UILabel>();
    view->NameLabel = nameGo->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    view->set_viewModel(vm);
    // An agent that is not owned has no level to show, so that label's object is off. The status
    // background has a green part of 66, which becomes 178 once the agent is owned. The name is
    // written in capitals, Ann as ANN.
    EXPECT_FALSE(view->LevelLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->StatusLabel->get_text()), "IDS_NOT_OWNED");
    EXPECT_NEAR(view->StatusLabelBackground->get_color().r, 1.0f, 1e-4);
    EXPECT_NEAR(view->StatusLabelBackground->get_color().g, 66 / 255.0f, 1e-4);
    EXPECT_EQ(Text(view->NameLabel->get_nonLocalizedText()), "ANN");
    w.rules->AcquireItem(ferrox::Ref<Ref::Items::ItemRef>(agent), 1, {});
    // The rules already count the agent here, before any signal. The tile is only expected to
    // follow once the state change is raised on the next line, so this assertion separates a
    // failed acquisition from a missed update.
    ASSERT_EQ(w.rules->GetOwnedAgentCount(agent.Get()), 1);
    w.rules->ThrowEvent(); // the state change an order ends with
    EXPECT_TRUE(view->LevelLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->LevelLabel->get_text()), "1");
    EXPECT_EQ(Text(view->StatusLabel->get_text()), "IDS_OWNED");
    EXPECT_NEAR(view->StatusLabelBackground->get_color().g, 178 / 255.0f, 1e-4);
    view->set_viewModel(nullptr);
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// The count label is written for every count, "IDS_CROSS1" included, and only its object is
// switched on or off. A count of 1 hides it, a count of 3 shows it.
TEST_F(MysteryBoxTest, AnItemTileShowsItsCountOnlyAboveOne) {
    World w(kBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    auto factory = w.container->Resolve<Box::CommonItemViewModelFactory>();
    for (std::int32_t count : {1, 3}) {
        SCOPED_TRACE(count);
        // The factory is called without an item, and the view model must cope with that; its name
        // is then an underscore.
        auto vm = factory->Invoke(nullptr, count);
        EXPECT_EQ(Text(vm->name()->get_value()), "_");
        auto root = OndraEngine::GameObject::New(S("MysteryBoxCommonItem").Get());
        auto view = root->AddComponent<Box::MysteryBoxCommonItemView>();
        auto go = OndraEngine::GameObject::New(S("Count").Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        go->AddComponent<UILabel>();
        view->CountLabel = go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
        // Only the count label is wired up, so binding has to pass over each widget that is null.
        view->set_viewModel(vm); // the other widgets are absent
        EXPECT_EQ(go->get_activeSelf(), count > 1);
        EXPECT_EQ(Text(view->CountLabel->get_nonLocalizedText()),
                  "IDS_CROSS" + std::to_string(count));
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
}

TEST_F(MysteryBoxTest, TheObtainPartFinishesOnTheFirstTapAndIgnoresLaterOnes) {
    Seen().clear(); // what earlier tests recorded, in whatever order they ran
    auto root = OndraEngine::GameObject::New(S("Obtain").Get());
    auto part = root->AddComponent<Box::MysteryBoxObtainUIPart>();
    auto tap = OndraEngine::GameObject::New(S("Tap").Get());
    tap->get_transform()->SetParent(root->get_transform().Get(), false);
    part->TapButton = tap->AddComponent<UIButton>();
    part->DoneUIPart = OndraEngine::GameObject::New(S("Done").Get());
    part->DoneUIPart->get_transform()->SetParent(root->get_transform().Get(), false);
    // The button gets a click list with a recorded callback in it before Awake runs. Awake must
    // put its own handler in place of that list, otherwise the tap below would record "old click".
    part->TapButton->onClick = EventDelegate::List::New();
    EventDelegate::Add(part->TapButton->onClick.Get(), Recording("old click"));
    // Awake is called by hand once the button and the done part are in place, because it reads
    // both: it hooks the button and hides the done part.
    part->Awake();
    EXPECT_EQ(part->inState, Box::ObtainState::Initial);
    EXPECT_FALSE(part->DoneUIPart->get_activeSelf());
    EventDelegate::Execute(part->TapButton->onClick.Get());
    EXPECT_TRUE(Seen().empty()); // the authored click was replaced
    EXPECT_EQ(part->inState, Box::ObtainState::Opened);
    EXPECT_FALSE(tap->get_activeSelf());
    EXPECT_TRUE(part->DoneUIPart->get_activeSelf());
    // After the first tap the button's object is off and the done part is on. A second tap, or an
    // animation report that arrives late, must find the part already opened and leave it so.
    part->OnTapButton();
    part->AnimationDone();
    EXPECT_EQ(part->inState, Box::ObtainState::Opened);
    // Going back to the initial state arms the part again, so the open animation can be asked for
    // a second time. The part is in Opened as soon as that call returns.
    part->SetInitialState();
    part->PlayOpenAnimation();
    EXPECT_EQ(part->inState, Box::ObtainState::Opened);
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(MysteryBoxTest, TilePortraitsCycleThroughTheBoxAndRewardTilesEndOnTheirReward) {
    World w(kBoxRecords);
    auto opening = Opening(w, 1);
    // Makes a tile's view bound to its view model. The reward index points into the opening's own
    // rewards, while the list passed in holds the portraits to cycle through. An index of -1 makes
    // a tile without a reward.
    auto tile = [&](std::int32_t rewardIndex, ferrox::Ref<Box::AgentList> all) {
        auto root = OndraEngine::GameObject::New(S("Tile").Get());
        auto view = root->AddComponent<Open::MysteryBoxOpenItemView>();
        view->set_viewModel(Open::MysteryBoxOpenItemViewModel::New(
            w.rules, all, opening->QueryAgents(), rewardIndex));
        return view;
    };
    ferrox::Ref<Box::AgentList> all = Box::AgentList::New();
    Purchase::FillAllAgents(w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box")).Get(), *all);
    auto plain = tile(-1, all);
    std::string cycle;
    // Each call of GetIcon moves on by one, so four calls on a box of three give i1 i2 i3 and then
    // i1 again.
    for (int i = 0; i < 4; ++i)
        cycle += Text(plain->GetIcon()) + " ";
    EXPECT_EQ(cycle, "i1 i2 i3 i1 ");
    // The draw is random, so the test asks for membership rather than an exact icon. Twenty draws
    // also give an index past the end of the list a good chance to show itself.
    for (int i = 0; i < 20; ++i) {
        const std::string icon = Text(plain->GetRandomIcon());
        EXPECT_TRUE(icon == "i1" || icon == "i2" || icon == "i3") << icon;
    }
    EXPECT_EQ(Text(tile(0, all)->GetRandomIcon()), "i1"); // the reward the opening was given
    // With no agents there is neither a next portrait nor one to draw, so both calls give null; a
    // caller has to accept a missing icon.
    auto empty = tile(-1, Box::AgentList::New());
    EXPECT_FALSE(empty->GetIcon());
    EXPECT_FALSE(empty->GetRandomIcon());
    EXPECT_FALSE(tile(5, all)->GetRandomIcon()); // a reward index past the rewards
    opening->Destroy();
}

// The dialog's view over its groups and tiles, each made by a counting factory.
struct CountedViews {
    // The counters only go up, when a view is made; destroying or pooling a view does not lower
    // them. They are static and carry over from test to test, so a test sets them to zero, or
    // notes the value, before it relies on them.
    static inline std::int32_t groups = 0;
    static inline std::int32_t tiles = 0;
    static ferrox::Ref<OndraEngine::GameObject>
    Child(const ferrox::Ref<OndraEngine::GameObject>& parent, const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    }
    // Puts the UILabel and the localization component on the same new child and returns the
    // latter, the type the views' label fields expect.
    static ferrox::Ref<VORN_MYSTERYBOX_LABEL>
    Label(const ferrox::Ref<OndraEngine::GameObject>& parent, const char* name) {
        auto go = Child(parent, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<VORN_MYSTERYBOX_LABEL>();
    }
    // Only the widgets that the dialog's description reads are made: level, status and name. The
    // status background is left null, which the tile view has to tolerate.
    static ferrox::Ref<Box::MysteryBoxAgentItemView> Tile() {
        ++tiles;
        auto root = OndraEngine::GameObject::New(S("MysteryBoxAgentItem").Get());
        auto tile = root->AddComponent<Box::MysteryBoxAgentItemView>();
        tile->LevelLabel = Child(root, "Level")->AddComponent<UILabel>();
        tile->StatusLabel = Child(root, "Status")->AddComponent<UILabel>();
        tile->NameLabel = Label(root, "Name");
        return tile;
    }
    // The group is handed the counting tile factory right here, so a tile that a group asks for is
    // counted as well. Its root widget sits on the root object itself, where the group's height is
    // later read.
    static ferrox::Ref<Box::MysteryBoxAgentRarityView> Group() {
        ++groups;
        auto root = OndraEngine::GameObject::New(S("MysteryBoxAgentRarity").Get());
        auto group = root->AddComponent<Box::MysteryBoxAgentRarityView>();
        group->Label = Label(root, "Label");
        group->RootWidget = root->AddComponent<UIWidget>();
        group->ItemsGrid = Child(root, "Grid")->AddComponent<UIWidgetGrid>();
        group->Setup(Box::MysteryBoxAgentItemViewFactory::Static(&CountedViews::Tile));
        return group;
    }
};

TEST_F(MysteryBoxTest, AStateChangeThatChangesNothingMakesNoView) {
    World w(kBoxRecords);
    auto vm = Dialog(w);
    auto root = OndraEngine::GameObject::New(S("MysteryBoxDialog").Get());
    auto view = root->AddComponent<Box::MysteryBoxDialogView>();
    view->ItemsGrid = CountedViews::Child(root, "Items")->AddComponent<UIWidgetTable>();
    view->Setup(nullptr, Box::MysteryBoxAgentRarityViewFactory::Static(&CountedViews::Group),
                nullptr);
    // The counters are set to zero after Setup and before binding, because it is binding the view
    // model that makes the groups and, through them, the tiles. The box has three rarities with
    // one agent each, hence three of both.
    CountedViews::groups = CountedViews::tiles = 0;
    view->set_viewModel(vm);
    ASSERT_EQ(CountedViews::groups, 3);
    ASSERT_EQ(CountedViews::tiles, 3);
    auto groups = vm->mysteryBoxAgentRarities();
    // The addresses of the first group's and first tile's view models are noted, so the test can
    // tell an object that stayed from one replaced by an equal copy. The counters watch the views
    // in the same way.
    const auto* firstGroup = groups->get_Item(0).Get();
    const auto* firstTile = groups->get_Item(0)->mysteryBoxAgentItems()->get_Item(0).Get();
    for (int i = 0; i < 3; ++i)
        w.rules->ThrowEvent(); // the state change an order ends with; nothing changed
    EXPECT_EQ(CountedViews::groups, 3);
    EXPECT_EQ(CountedViews::tiles, 3);
    EXPECT_EQ(groups->get_Item(0).Get(), firstGroup);
    EXPECT_EQ(groups->get_Item(0)->mysteryBoxAgentItems()->get_Item(0).Get(), firstTile);
    // A change a tile shows reaches that tile's view, still without a new view.
    auto agent = w.reference->Get<Ref::Agents::AgentRef>(S("a3"));
    // Agent a3 is the Epic one, and Epic is the first group, so the new owned count must appear on
    // the first tile of group 0.
    w.rules->AcquireItem(ferrox::Ref<Ref::Items::ItemRef>(agent), 1, {});
    w.rules->ThrowEvent();
    EXPECT_EQ(groups->get_Item(0)->mysteryBoxAgentItems()->get_Item(0)->ownedCount()->get_value(),
              1);
    EXPECT_EQ(CountedViews::groups, 3);
    EXPECT_EQ(CountedViews::tiles, 3);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// The dialog's view as the registration sets it up (its row pool included), over the counting
// factories.
struct OpenedDialog {
    // `kept`: the view model made as the registration makes it (its rarity groups kept between
    // openings); otherwise made with the same services but no keeper, all of it new.
    OpenedDialog(World& w, bool pooled, const char* box = "box", bool kept = true) {
        ferrox::Ref<EvtShowMysteryBox> evt = ferrox::New<EvtShowMysteryBox>();
        evt->mysteryBox = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S(box));
        vm = kept
                 ? Box::MysteryBoxDialogRegistration::MakeViewModel(w.container.Get(), evt, nullptr)
                 : New(w, w.reference->Get<Ref::Prizes::MysteryBoxRef>(S(box)));
        // A new root and dialog view are made for every opening, so in these tests only groups and
        // tiles can be carried over from one opening to the next.
        root = OndraEngine::GameObject::New(S("MysteryBoxDialog").Get());
        view = root->AddComponent<Box::MysteryBoxDialogView>();
        view->ItemsGrid = CountedViews::Child(root, "Items")->AddComponent<UIWidgetTable>();
        view->ItemsGrid->get_gameObject()->set_layer(5); // the groups go on the list's layer
        view->Setup(nullptr, Box::MysteryBoxAgentRarityViewFactory::Static(&CountedViews::Group),
                    nullptr);
        // The pool has to be in place before the view model is set, since setting it is what makes
        // or takes back the groups. A pool given later would come too late for them.
        if (pooled)
            view->UsePool(Pool(w));
        view->set_viewModel(vm);
    }
    // The view is unbound first, while its groups still exist, so that they can go to the pool. If
    // the root were destroyed first, the groups under it would go with it. The view model outlives
    // the view that listened to it.
    ~OpenedDialog() {
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
        vm->Destroy();
    }
    // The destructor takes the dialog apart, so a copy would do that twice to the same objects.
    OpenedDialog(const OpenedDialog&) = delete;
    OpenedDialog& operator=(const OpenedDialog&) = delete;
    // Resolves the same services from the container as the dialog needs, and leaves out the
    // keeper. Such an opening neither takes kept groups nor leaves any behind, so it gives the
    // picture of a wholly new dialog to compare with.
    static ferrox::Ref<Box::IMysteryBoxDialogViewModel>
    New(World& w, const ferrox::Ref<Ref::Prizes::MysteryBoxRef>& box) {
        Box::MysteryBoxDialogViewModel::Args args;
        args.playInfo = w.container->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
        args.playOrders = w.container->Resolve<Tarnwick::Game::Play::IPlayOrders>();
        args.mysteryBox = box;
        args.commonItemFactory = w.container->Resolve<Box::CommonItemViewModelFactory>();
        args.agentItemFactory = w.container->Resolve<Box::AgentItemViewModelFactory>();
        args.agentRarityFactory = w.container->Resolve<Box::AgentRarityViewModelFactory>();
        args.showMysteryBoxOpen = w.container->Resolve<Open::ShowMysteryBoxOpen>();
        args.spendMoney = w.container->Resolve<SpendGoldDialogCommandWithNoGoldAction>();
        return Box::MysteryBoxDialogViewModel::New(args);
    }
    static ferrox::Ref<Box::KeptRarityGroups> Keeper(World& w) {
        return w.container->Resolve<Box::KeptRarityGroups>();
    }
    // The pool is registered under a name, which must match the one used by the registration.
    // TryResolve is used so that a missing pool comes back as null, which the tests can assert on.
    static ferrox::Ref<UIIoC::Common::Views::Pool::RowPool> Pool(World& w) {
        return w.container->TryResolve<UIIoC::Common::Views::Pool::RowPool>(
            S("MysteryBoxDialogRows"));
    }
    // Copies the children into a vector, so the caller can go through them without depending on
    // the transform's live list.
    static std::vector<ferrox::Ref<OndraEngine::Transform>>
    Children(const ferrox::Ref<OndraEngine::Transform>& parent) {
        std::vector<ferrox::Ref<OndraEngine::Transform>> children;
        for (std::int32_t i = 0; i < parent->get_childCount(); ++i)
            children.push_back(parent->GetChild(i));
        return children;
    }
    // Every group and tile under the dialog as it shows them, by name (the order the tables lay
    // them out in), and the views themselves.
    Seq Shown(std::set<void*>* views = nullptr) const { return ShownBy(view, views); }
    // Describes each group in one line of text: name, on or off, label, height and layer, then its
    // tiles. A tile reads name=ANN/IDS_NOT_OWNED/- when the agent is not owned. Two dialogs that
    // look alike give equal lists, even if their views are different objects. If a set is passed,
    // the group and tile views are added to it, so a caller can check identity as well as looks.
    static Seq ShownBy(const ferrox::Ref<Box::MysteryBoxDialogView>& view, std::set<void*>* views) {
        Seq shown;
        for (const auto& groupTransform : Children(view->ItemsGrid->get_transform())) {
            auto go = groupTransform->get_gameObject();
            auto group = go->GetComponent<Box::MysteryBoxAgentRarityView>();
            // Children without a group view are skipped, since the table may hold objects that are
            // not groups.
            if (!group)
                continue;
            if (views)
                views->insert(group.Get());
            std::string line = Text(go->get_name()) + (go->get_activeSelf() ? " on " : " off ") +
                               Text(group->Label->get_nonLocalizedText()) + " h" +
                               std::to_string(group->RootWidget->get_height()) + " layer" +
                               std::to_string(go->get_layer()) + ":";
            Seq tiles;
            for (const auto& tileTransform : Children(group->ItemsGrid->get_transform())) {
                auto tileGo = tileTransform->get_gameObject();
                auto tile = tileGo->GetComponent<Box::MysteryBoxAgentItemView>();
                if (!tile)
                    continue;
                if (views)
                    views->insert(tile.Get());
                // The level counts only while its object is on; otherwise a dash stands for it. A
                // reused tile may still hold old text in a hidden level label, and that must not
                // make it differ from a new one.
                tiles.push_back(Text(tileGo->get_name()) + "=" +
                                Text(tile->NameLabel->get_nonLocalizedText()) + "/" +
                                Text(tile->StatusLabel->get_text()) + "/" +
                                (tile->LevelLabel->get_gameObject()->get_activeSelf()
                                     ? Text(tile->LevelLabel->get_text())
                                     : std::string("-")));
            }
            // Reused views can stand under their parent in another sequence than new ones. Sorting
            // the lines removes that difference, and since each line begins with the object's
            // name, a wrong layout order still shows.
            std::sort(tiles.begin(), tiles.end());
            for (const std::string& tile : tiles)
                line += " " + tile;
            shown.push_back(line);
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    ferrox::Ref<Box::IMysteryBoxDialogViewModel> vm;
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<Box::MysteryBoxDialogView> view;
};

TEST_F(MysteryBoxTest, TheDialogOpenedAgainShowsTheSameViewsMadeOfTheOpeningBefore) {
    World w(kBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    Seq fresh;
    {
        // An opening without the pool comes first and sets the expected picture. Its views are
        // destroyed with it, which the empty pool confirms, although its view models went through
        // the registration's keeper.
        OpenedDialog unpooled(w, false);
        fresh = unpooled.Shown();
    }
    ASSERT_EQ(fresh.size(), 3u);
    auto pool = OpenedDialog::Pool(w);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->ParkedCount(), 0) << "without the pool the views are destroyed";

    CountedViews::groups = CountedViews::tiles = 0;
    std::set<void*> first;
    {
        // The block ends the opening, and the destructor is what parks the groups. The counters
        // and the pool are therefore read after the closing brace.
        OpenedDialog opened(w, true);
        EXPECT_EQ(opened.Shown(&first), fresh) << "the first opening makes its views";
    }
    EXPECT_EQ(CountedViews::groups, 3);
    EXPECT_EQ(CountedViews::tiles, 3);
    // The groups are parked with their view models kept and their tiles still under them.
    EXPECT_EQ(pool->ParkedCount(), 3);
    EXPECT_EQ(OpenedDialog::Keeper(w)->KeptCount(), 3);
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        OpenedDialog opened(w, true);
        // The views noted in the first opening are still alive in the pool, so equal sets of
        // addresses really mean the same objects.
        std::set<void*> views;
        EXPECT_EQ(opened.Shown(&views), fresh);
        EXPECT_EQ(views, first) << "the same views, none made";
        // While the dialog is open, all three groups are out of the pool. Two rounds of three make
        // the six reuses counted below.
        EXPECT_EQ(pool->ParkedCount(), 0);
    }
    EXPECT_EQ(CountedViews::groups, 3);
    EXPECT_EQ(CountedViews::tiles, 3);
    EXPECT_EQ(pool->ReusedCount(), 6) << "each group taken back whole, its tiles with it";

    // Kept tiles show the player's agents as they are now, as new tiles do.
    auto agent = w.reference->Get<Ref::Agents::AgentRef>(S("a2"));
    // The agent is acquired without raising a state change and while no dialog is open. A kept
    // view model hears nothing of it, so reopening has to read the owned counts again.
    w.rules->AcquireItem(ferrox::Ref<Ref::Items::ItemRef>(agent), 2, {});
    Seq changed;
    {
        OpenedDialog unpooled(w, false);
        changed = unpooled.Shown();
    }
    // Makes sure that the acquisition shows at all; otherwise the comparison in the next block
    // would pass even if the kept tiles were out of date.
    ASSERT_NE(changed, fresh);
    {
        OpenedDialog opened(w, true);
        EXPECT_EQ(opened.Shown(), changed);
    }
    EXPECT_EQ(CountedViews::groups, 6); // the unpooled opening's three more
    EXPECT_EQ(CountedViews::tiles, 6);
    // Disposing of the pool gets rid of the views still parked there, so they do not outlive the
    // test.
    pool->Dispose();
}

// Two boxes: the first with two common agents and a rare one, the second with the rare one and
// an epic one.
const char* const kTwoBoxRecords =
    R"(<r refClass="AgentRarityRef" id="rc" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRarityRef" id="rr" rarity="Rare" t1_cap="5"/>
    <r refClass="AgentRarityRef" id="re" rarity="Epic" t1_cap="5"/>
    <r refClass="AgentRef" id="c1" rarity="Common" icon="i1" nameId="Ann" rate_OFF="1" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="c2" rarity="Common" icon="i2" nameId="Ben" rate_OFF="1" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="r1" rarity="Rare" icon="i3" nameId="Cid" rate_OFF="2" rate_DEF="2" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="e1" rarity="Epic" icon="i4" nameId="Dee" rate_OFF="3" rate_DEF="3" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="MysteryBoxRef" id="box" type="MboxAgent" packageTag="pk" keysCount="1" keysCount3="3" price_HC="100" price_HC3="250"/>
    <r refClass="PackageItemRef" id="p1" packageTag="pk" itemId="c1" quantity="1" weight="40" displayOrder="1"/>
    <r refClass="PackageItemRef" id="p2" packageTag="pk" itemId="c2" quantity="1" weight="40" displayOrder="2"/>
    <r refClass="PackageItemRef" id="p3" packageTag="pk" itemId="r1" quantity="1" weight="20" displayOrder="3"/>
    <r refClass="MysteryBoxRef" id="box2" type="MboxAgent" packageTag="pk2" keysCount="1" keysCount3="3" price_HC="100" price_HC3="250"/>
    <r refClass="PackageItemRef" id="q1" packageTag="pk2" itemId="r1" quantity="1" weight="50" displayOrder="1"/>
    <r refClass="PackageItemRef" id="q2" packageTag="pk2" itemId="e1" quantity="1" weight="50" displayOrder="2"/>)";

TEST_F(MysteryBoxTest, KeptGroupsShowAfterEachChangeWhatNewOnesShow) {
    World w(kTwoBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    // Acquiring and signalling are kept apart, so a change can also happen silently. The kept
    // groups then have nothing to react to and must catch up when the dialog opens.
    const auto acquire = [&](const char* id, std::int32_t count, bool signalled) {
        w.rules->AcquireItem(
            ferrox::Ref<Ref::Items::ItemRef>(w.reference->Get<Ref::Agents::AgentRef>(S(id))), count,
            {});
        if (signalled)
            w.rules->ThrowEvent();
    };
    struct Change {
        const char* what;
        const char* agent; // null: nothing changes
        std::int32_t count;
        bool signalled; // the state change an order ends with follows
    };
    // The changes build on one another in the same world. After the second step c1 is owned once
    // and c2 not at all, so c2 comes first. After the last step c2 is owned twice and c1 once, so
    // c1 is in front again. Moving a step would change what the later ones test.
    const Change changes[] = {
        {"nothing", nullptr, 0, true},
        {"the first common owned: it goes after the other", "c1", 1, true},
        {"the rare one owned twice, no state change raised", "r1", 2, false},
        {"the other common owned twice: the first comes back first", "c2", 2, true},
    };
    {
        OpenedDialog first(w, true); // the views and view models the later openings keep
    }
    // The counters start after the warm-up opening, which made the views the later pooled openings
    // live on. From here on only the comparison openings should add to them.
    CountedViews::groups = CountedViews::tiles = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        if (change.agent)
            acquire(change.agent, change.count, change.signalled);
        Seq fresh;
        {
            // Neither the pool nor the keeper is used here, so everything is new and shows what
            // the current state of the game should look like.
            OpenedDialog unkept(w, false, "box", false);
            fresh = unkept.Shown();
        }
        // This box has Common and Rare agents, so two groups. The assertion keeps the comparison
        // from passing on two empty lists.
        ASSERT_EQ(fresh.size(), 2u);
        OpenedDialog opened(w, true);
        EXPECT_EQ(opened.Shown(), fresh);
        // The kept groups came back bound to the dialog's own view models.
        auto groups = opened.vm->mysteryBoxAgentRarities();
        for (const auto& groupTransform :
             OpenedDialog::Children(opened.view->ItemsGrid->get_transform())) {
            auto group =
                groupTransform->get_gameObject()->GetComponent<Box::MysteryBoxAgentRarityView>();
            // The group view's view model is looked up by identity in the dialog's own list. A
            // view still bound to an earlier view model could look right now and yet miss the next
            // update.
            bool listed = false;
            for (std::int32_t i = 0; i < groups->get_Count(); ++i)
                listed = listed || groups->get_Item(i).Get() == group->get_viewModel().Get();
            EXPECT_TRUE(listed) << Text(groupTransform->get_gameObject()->get_name());
        }
    }
    // Only the openings without the keeper made views: two groups and three tiles each.
    EXPECT_EQ(CountedViews::groups, 2 * 4);
    EXPECT_EQ(CountedViews::tiles, 3 * 4);
    OpenedDialog::Pool(w)->Dispose();
}

TEST_F(MysteryBoxTest, AnotherBoxDestroysTheKeptGroupsAndRewiresTheKeptViews) {
    World w(kTwoBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    auto keeper = OpenedDialog::Keeper(w);
    // Holding references keeps the first box's group view models in memory after the dialog
    // closes. That lets the test listen for their destruction, and no new group can be given one
    // of their addresses.
    std::vector<ferrox::Ref<Box::IMysteryBoxAgentRarityViewModel>> firstGroups;
    {
        OpenedDialog first(w, true, "box");
        auto groups = first.vm->mysteryBoxAgentRarities();
        for (std::int32_t i = 0; i < groups->get_Count(); ++i)
            firstGroups.push_back(groups->get_Item(i));
    }
    ASSERT_EQ(keeper->KeptCount(), 2);
    // The handler is a plain function without captures, so the count it raises must be static. It
    // is set to zero separately because a static keeps its value if the test runs more than once
    // in the same program.
    static std::int32_t destroyed;
    destroyed = 0;
    for (const auto& group : firstGroups)
        group->add_onDestroyed(System::Action<>::Static([] { ++destroyed; }));
    Seq fresh;
    {
        OpenedDialog unkept(w, false, "box2", false);
        fresh = unkept.Shown();
    }
    {
        // Both boxes contain the rare agent r1, but a group also carries a chance that belongs to
        // its box: 20 in the first and 50 in the second. The groups are therefore made anew for
        // the second box, while the pooled views are bound to them.
        OpenedDialog other(w, true, "box2");
        EXPECT_EQ(other.Shown(), fresh);
        EXPECT_EQ(destroyed, 2) << "the first box's groups are destroyed, once each";
        auto groups = other.vm->mysteryBoxAgentRarities();
        for (std::int32_t i = 0; i < groups->get_Count(); ++i)
            for (const auto& old : firstGroups)
                EXPECT_NE(groups->get_Item(i).Get(), old.Get());
        for (const auto& groupTransform :
             OpenedDialog::Children(other.view->ItemsGrid->get_transform())) {
            auto group =
                groupTransform->get_gameObject()->GetComponent<Box::MysteryBoxAgentRarityView>();
            bool listed = false;
            for (std::int32_t i = 0; i < groups->get_Count(); ++i)
                listed = listed || groups->get_Item(i).Get() == group->get_viewModel().Get();
            EXPECT_TRUE(listed) << "a view of the first box shows the second box's group";
        }
    }
    // The keeper now holds the second box's two groups, Epic and Rare, and none of the first
    // box's.
    EXPECT_EQ(keeper->KeptCount(), 2);
    // The first box again: its groups are made anew, and show what new ones show.
    {
        OpenedDialog unkept(w, false, "box", false);
        fresh = unkept.Shown();
    }
    {
        OpenedDialog back(w, true, "box");
        EXPECT_EQ(back.Shown(), fresh);
    }
    // The kept view models are disposed of before the pool's views.
    keeper->Dispose();
    EXPECT_EQ(keeper->KeptCount(), 0);
    OpenedDialog::Pool(w)->Dispose();
}

// The dialog opened as its state opens it: the view the registration's keeper kept from the
// last opening, active again, else one made; closed as its appearance closes it (deactivated,
// then destroyed twice, by the state and by the appearance's own close), then its view model
// destroyed.
struct KeptOpening {
    explicit KeptOpening(World& w, const char* box = "box") {
        ferrox::Ref<EvtShowMysteryBox> evt = ferrox::New<EvtShowMysteryBox>();
        evt->mysteryBox = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S(box));
        vm = Box::MysteryBoxDialogRegistration::MakeViewModel(w.container.Get(), evt,
                                                              Recording("close"));
        keeper = w.container->Resolve<Box::KeptDialogView>();
        // Take gives the kept view and leaves the keeper empty, or gives null if there is none.
        // The view was switched off on closing, so it has to be made active again; only a missing
        // one is built from scratch.
        view = keeper->Take();
        if (view) {
            root = view->get_gameObject();
            root->SetActive(true);
        } else {
            root = OndraEngine::GameObject::New(S("MysteryBoxDialog").Get());
            view = root->AddComponent<Box::MysteryBoxDialogView>();
            view->ItemsGrid = CountedViews::Child(root, "Items")->AddComponent<UIWidgetTable>();
            view->ItemsGrid->get_gameObject()->set_layer(5);
            view->CloseButton = CountedViews::Child(root, "Close")->AddComponent<UIButton>();
            view->FreeButton = CountedViews::Child(root, "Free")->AddComponent<UIButton>();
            view->Buy1Button = CountedViews::Child(root, "Buy1")->AddComponent<UIButton>();
        }
        // A kept view goes through the same steps as a new one: factories, pool and keeper first,
        // the view model last. Binding needs the others in place, and nothing may be left over
        // from the opening before.
        view->Setup(nullptr, Box::MysteryBoxAgentRarityViewFactory::Static(&CountedViews::Group),
                    nullptr);
        view->UsePool(OpenedDialog::Pool(w));
        view->UseKeeper(keeper);
        view->set_viewModel(vm);
    }
    // Closing goes through the behaviour's own Destroy, which gives the view the chance to be kept
    // instead of destroyed. The second call must change nothing. The view is not unbound here by
    // hand; closing does that itself, as a later test checks. The view model goes last.
    ~KeptOpening() {
        root->SetActive(false);
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(root.Get());
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(root.Get());
        vm->Destroy();
    }
    KeptOpening(const KeptOpening&) = delete;
    KeptOpening& operator=(const KeptOpening&) = delete;
    Seq Shown(std::set<void*>* views = nullptr) const { return OpenedDialog::ShownBy(view, views); }
    ferrox::Ref<Box::IMysteryBoxDialogViewModel> vm;
    ferrox::Ref<Box::KeptDialogView> keeper;
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<Box::MysteryBoxDialogView> view;
};

TEST_F(MysteryBoxTest, AReopenedDialogShowsWhatANewOneShowsAfterEachChange) {
    World w(kTwoBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    struct Change {
        const char* what;
        const char* box;
        const char* agent; // null: nothing changes
        std::int32_t count;
        bool signalled;  // the state change an order ends with follows
        bool sameGroups; // the groups of the opening before, taken back where they were
    };
    // The steps share one world and run in order, so an agent acquired in an early step is still
    // owned when the first box comes back at the end. A step that changes box cannot find the same
    // set of views, because the first box shows three tiles and the second only two.
    const Change changes[] = {
        {"the same box, nothing changed", "box", nullptr, 0, true, true},
        {"an agent owned, the change signalled", "box", "c1", 1, true, true},
        {"an agent owned twice without a state change", "box", "r1", 2, false, true},
        {"another box: its own groups in the kept group views", "box2", nullptr, 0, true, false},
        {"an agent of it owned", "box2", "e1", 1, true, true},
        {"the first box again", "box", nullptr, 0, true, false},
    };
    // The reference keeps the view object in memory, so comparing its address with that of each
    // later opening is meaningful.
    ferrox::Ref<Box::MysteryBoxDialogView> kept;
    std::set<void*> before;
    {
        KeptOpening first(w);
        kept = first.view;
        first.Shown(&before);
    }
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        if (change.agent) {
            w.rules->AcquireItem(ferrox::Ref<Ref::Items::ItemRef>(
                                     w.reference->Get<Ref::Agents::AgentRef>(S(change.agent))),
                                 change.count, {});
            if (change.signalled)
                w.rules->ThrowEvent();
        }
        Seq fresh;
        {
            OpenedDialog unkept(w, false, change.box, false);
            fresh = unkept.Shown();
        }
        // Noted after the comparison opening, which makes groups of its own through the same
        // counter. Taken any earlier, the check below would count those too.
        const std::int32_t groupsMade = CountedViews::groups;
        KeptOpening opened(w, change.box);
        EXPECT_EQ(opened.view.Get(), kept.Get()) << "the dialog's view is the one kept";
        EXPECT_TRUE(opened.root->get_activeSelf());
        std::set<void*> views;
        EXPECT_EQ(opened.Shown(&views), fresh);
        EXPECT_EQ(CountedViews::groups, groupsMade) << "the kept group views serve each box";
        if (change.sameGroups)
            EXPECT_EQ(views, before);
        // Groups left standing in the table from the last closing must all have been taken up
        // again or sent away by now; none may remain unclaimed while the dialog is open.
        EXPECT_EQ(opened.view->GroupsInPlace(), 0);
        before = views;
    }
    w.container->Resolve<Box::KeptDialogView>()->Dispose();
    OpenedDialog::Pool(w)->Dispose();
}

TEST_F(MysteryBoxTest, AReopenedDialogsButtonsAndBindingsReachItsNewViewModel) {
    World w(kBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    { KeptOpening first(w); }
    // The first opening has come and gone in the line above. Clearing the record leaves only what
    // the second does: if the button still held the first opening's handler, one click would
    // record "close" twice.
    Seen().clear();
    KeptOpening opened(w);
    opened.view->CloseButton->OnClick();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"close"})) << "one close, the new dialog's";
    // The buttons follow the new view model's free boxes, as a new dialog's do.
    EXPECT_TRUE(opened.view->Buy1Button->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(opened.view->FreeButton->get_gameObject()->get_activeSelf());
    // The grant alone does not move the buttons; the state change raised next does. The buy button
    // then gives way to the free one, which shows that the kept view listens to the new view
    // model.
    w.rules->GrantFreeMbox(2);
    w.rules->ThrowEvent();
    EXPECT_FALSE(opened.view->Buy1Button->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(opened.view->FreeButton->get_gameObject()->get_activeSelf());
}

TEST_F(MysteryBoxTest, AClosedDialogsViewIsKeptUntilItsContainerGoes) {
    World w(kBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    // The keeper is fetched early and held, because it is asked once more at the end, when the
    // container has already been disposed of.
    auto keeper = w.container->Resolve<Box::KeptDialogView>();
    ferrox::Ref<OndraEngine::GameObject> root;
    std::vector<ferrox::Ref<OndraEngine::GameObject>> groups;
    {
        KeptOpening opened(w);
        root = opened.root;
        for (const auto& t : OpenedDialog::Children(opened.view->ItemsGrid->get_transform()))
            groups.push_back(t->get_gameObject());
        // The appearance the last opening was given listens to the dialog's own appearance.
        auto appearance = root->AddComponent<Dialogs::UpTweenedDialogAppearance>();
        appearance->add_onClosed(UIIoC::Common::Views::Appearances::AppearanceEvent::Static([] {}));
        appearance->add_onTransitionStarted(Dialogs::TransitionEvent::Static([] {}));
    }
    ASSERT_EQ(groups.size(), 3u);
    // Destruction may wait until the frame ends, so a frame is run before asking whether the
    // objects are alive. Surviving it means the view was never marked for destruction.
    Frame();
    ASSERT_TRUE(OndraEngine::IsAlive(root)) << "closing keeps the view";
    EXPECT_FALSE(root->get_activeSelf());
    EXPECT_TRUE(keeper->Holds());
    auto view = root->GetComponent<Box::MysteryBoxDialogView>();
    // The kept view is off and has no view model, so it neither shows nor follows anything while
    // it waits. Its three groups stay under its table and are not parked in the pool.
    EXPECT_FALSE(view->get_viewModel());
    EXPECT_EQ(view->GroupsInPlace(), 3) << "its groups stay in its table";
    for (const auto& group : groups)
        EXPECT_EQ(group->get_transform()->get_parent().Get(),
                  view->ItemsGrid->get_transform().Get());
    {
        KeptOpening again(w);
        EXPECT_EQ(again.root.Get(), root.Get());
        auto appearance = root->GetComponent<Dialogs::UpTweenedDialogAppearance>();
        EXPECT_FALSE(appearance->onClosed) << "the last appearance's listeners are gone";
        EXPECT_FALSE(appearance->onTransitionStarted);
    }
    // Only one view is kept: a second dialog's view is destroyed on closing.
    ferrox::Ref<OndraEngine::GameObject> second;
    {
        // Taking the kept view empties the keeper, so the next opening finds nothing and builds a
        // second view. The first is then put back while the second is still open, and on closing
        // the second finds the place occupied.
        ferrox::Ref<Box::MysteryBoxDialogView> taken = keeper->Take();
        KeptOpening other(w);
        second = other.root;
        ASSERT_TRUE(keeper->Keep(taken));
    }
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(second));
    EXPECT_TRUE(OndraEngine::IsAlive(root));
    // The container's end destroys the kept view with its groups and tiles.
    w.container->Dispose();
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(root));
    for (const auto& group : groups)
        EXPECT_FALSE(OndraEngine::IsAlive(group));
    EXPECT_FALSE(keeper->Holds());
}

// The dialog's prefabs for its own state: the dialog (its view, its table and its close button,
// counted) and the counted groups and tiles.
class DialogPrefabs final : public System::Object,
                            public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    // Stands in for the prefab factory. It goes by name: group and tile names give the counted
    // views, and any other name gives a dialog and raises the count of dialogs made. The count is
    // static and covers dialogs only, so a test sets it to zero before use.
    FERROX_CLASS(DialogPrefabs, System::Object)
public:
    DialogPrefabs() = default;
    static inline std::int32_t made = 0;
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        const std::string prefab = Text(name);
        if (prefab == "MysteryBoxAgentRarity")
            return CountedViews::Group()->get_gameObject();
        if (prefab == "MysteryBoxAgentItem")
            return CountedViews::Tile()->get_gameObject();
        ++made;
        auto root = OndraEngine::GameObject::New(name);
        auto view = root->AddComponent<Box::MysteryBoxDialogView>();
        view->ItemsGrid = CountedViews::Child(root, "Items")->AddComponent<UIWidgetTable>();
        view->ItemsGrid->get_gameObject()->set_layer(5);
        view->CloseButton = CountedViews::Child(root, "Close")->AddComponent<UIButton>();
        return root;
    }
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        auto go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    // Hands back the object it was given, without copying it and without using the parent. Code
    // that expects a separate instance per call would find itself sharing one.
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};

TEST_F(MysteryBoxTest, TheDialogsStateOpensItsKeptViewAgainForItsNewViewModel) {
    World w(kBoxRecords);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    // The factories registered below are functions without captures, so the object they need has
    // to be static. It is destroyed and cleared at the end of the test, because the static would
    // otherwise hold on to it.
    static ferrox::Ref<OndraEngine::GameObject> ui2d;
    ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
    using CRef = ferrox::Ref<DI::Container>;
    w.container->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](CRef) -> ferrox::Ref<System::Object> { return ferrox::New<DialogPrefabs>(); });
    w.container->Register<OndraEngine::Transform>(S(kUI2D),
                                                  [](CRef) { return ui2d->get_transform(); });
    // The appearance records its events, as the dialog stack hears them.
    w.container->Register<DialogAppearanceFactory>(S("Fullscreen"), [](CRef) {
        return DialogAppearanceFactory::Static(
            [](ferrox::Ref<OndraEngine::GameObject> go) -> ferrox::Ref<System::Object> {
                using UIIoC::Common::Views::Appearances::AppearanceEvent;
                // The recorded events show what the rest of the interface hears when the dialog
                // opens and closes, independently of what really happens to the object.
                auto a = UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
                a->add_onOpened(AppearanceEvent::Static([] { Seen().push_back("opened"); }));
                a->add_onClosed(AppearanceEvent::Static([] { Seen().push_back("closed"); }));
                a->add_onDestroyed(AppearanceEvent::Static([] { Seen().push_back("destroyed"); }));
                return a;
            });
    });
    Seq fresh;
    {
        OpenedDialog unkept(w, false, "box", false);
        fresh = unkept.Shown();
    }
    auto made = w.container->Resolve<MysteryBoxUIStateFactory>()->Invoke(Recording("close"));
    // The state is used through a reference into the object that the factory made, so that object
    // has to stay held for as long as the state is used.
    UIIoC::Common::Fsm::IState& state = UIIoC::Common::Fsm::AsState(made.Get());
    // One opening, as the state goes through it: it is entered and then receives the event that
    // names the box. The dialog's view is looked up under the root it was told to use, so finding
    // it also shows that it was placed there.
    const auto open = [&] {
        state.Enter();
        auto evt = ferrox::New<EvtShowMysteryBox>();
        evt->mysteryBox = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"));
        state.Dispatch(evt);
        return ui2d->GetComponentInChildren<Box::MysteryBoxDialogView>();
    };
    DialogPrefabs::made = 0;
    Seen().clear();
    auto first = open();
    ASSERT_TRUE(first);
    EXPECT_EQ(OpenedDialog::ShownBy(first, nullptr), fresh);
    const auto* firstModel = first->get_viewModel().Get();
    state.Exit();
    // The appearance reports closed and destroyed as for any dialog, although the view behind it
    // lives on. Listeners can therefore rely on the events without knowing that the view is kept.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"opened", "closed", "destroyed"}));
    ASSERT_TRUE(OndraEngine::IsAlive(first)) << "kept, not destroyed";
    EXPECT_FALSE(first->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(first->get_viewModel());
    Seen().clear();
    auto again = open();
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_EQ(DialogPrefabs::made, 1) << "the prefab is made once";
    EXPECT_TRUE(again->get_gameObject()->get_activeSelf());
    EXPECT_EQ(OpenedDialog::ShownBy(again, nullptr), fresh);
    EXPECT_NE(again->get_viewModel().Get(), firstModel) << "a new view model per opening";
    // The click only runs the close callback the state was made with. It does not leave the state
    // by itself: the closed and destroyed events follow only on Exit.
    again->CloseButton->OnClick();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"opened", "close"}));
    Seen().clear();
    state.Exit();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"closed", "destroyed"}));
    OndraEngine::Object::DestroyImmediate(ui2d.Get());
    ui2d = nullptr;
}

TEST_F(MysteryBoxTest, TheDialogReplacesTheShellsEmptyState) {
    World w(kBoxRecords);
    // The empty screens are registered first and the real dialog second, so the later registration
    // must win for the same factory type. In the other order the empty state would take its place.
    UINavigationRegistration::RegisterEmptyScreens(w.container);
    Box::MysteryBoxRegistration().Register(w.container.Get());
    ferrox::Ref<System::Object> state =
        w.container->Resolve<MysteryBoxUIStateFactory>()->Invoke(Recording("close"));
    EXPECT_TRUE(dynamic_cast<UIIoC::Common::Fsm::MultiState*>(state.Get()));
    // The shared item factory is one object.
    EXPECT_EQ(w.container->Resolve<Box::CommonItemViewModelFactory>().Get(),
              w.container->Resolve<Box::CommonItemViewModelFactory>().Get());
}

// Lists the interface in the class's description, alongside the C++ base, so the runtime knows
// that the class provides it when the container is asked for a prefab factory.
FERROX_DESCRIBE(DialogPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

} // namespace

// Stands outside the unnamed namespace, so the image function at the top can call it, and after
// the class, which it has to see in full.
void RegisterDialogPrefabsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DialogPrefabs>(image, "Vorn.Tarnwick.Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing
