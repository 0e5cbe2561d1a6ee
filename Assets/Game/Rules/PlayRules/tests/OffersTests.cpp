// The offer family: segments by payer type and level, offer timers, products by payer type and
// granting a validated purchase (the attached store item is checked before anything is granted).
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

using Reference::Items::IAPRef;
using Reference::Items::StoreItemRef;

// A store item finds its content rows by tag: offer and o1 share "o", payers and p1 share "p",
// while the tag of hollow matches no content row. The storeItem of broken names an id that is not
// in the table.
const char* kOffers = R"(<r refClass="StoreItemRef" id="offer" type="Bundle" tag="o" price_HC="1"/>
    <r refClass="StoreItemBundleRef" id="o1" tag="o" offerHC="5" offerDuration="48" sgmt_isNonSpender="true" sgmt_isSpender="true" sgmt_SpendMin="5" sgmt_SpendMax="100" sgmt_LvlMin="1" sgmt_LvlMax="10"/>
    <r refClass="StoreItemRef" id="payers" type="Bundle" tag="p" price_HC="1"/>
    <r refClass="StoreItemBundleRef" id="p1" tag="p" offerHC="1" offerDuration="1" sgmt_isSpender="true" sgmt_SpendMin="0" sgmt_SpendMax="0" sgmt_LvlMin="1" sgmt_LvlMax="1"/>
    <r refClass="StoreItemRef" id="hollow" type="Bundle" tag="nothing" price_HC="1"/>
    <r refClass="MysteryBoxRef" id="box" type="MboxGear" levelReq="3"/>
    <r refClass="MysteryBoxRef" id="hidden" type="MboxGear" inStore="false"/>
    <r refClass="IAPRef" id="small" productId="com.small" gainHC="10" saleGainHC="0" onSale="true" defaultPrice="4.99" isVisible="true" isVisibleForPayers="true" order="2" orderForPayers="1" storeItem="offer"/>
    <r refClass="IAPRef" id="big" productId="com.big" gainHC="100" saleGainHC="150" onSale="true" defaultPrice="50" isVisible="true" isVisibleForWhales="true" order="1" orderForPayers="2" currencySign="$" price="49.5"/>
    <r refClass="IAPRef" id="broken" productId="com.broken" gainHC="7" defaultPrice="1" storeItem="ghost"/>)";

// With a whale factor of 30 the tests below get a payer at 5 spent and a whale at 31.
struct OfferWorld : World {
    OfferWorld() : World(kOffers, R"(iap_whale_factor="30")") {}
    ferrox::Ref<StoreItemRef> Item(const char* id) { return Get<StoreItemRef>(id); }
};

// Joins the ids with commas in list order; an empty list gives an empty text.
std::string Ids(const std::vector<ferrox::Ref<StoreItemRef>>& items) {
    std::string ids;
    for (const auto& item : items)
        ids += (ids.empty() ? "" : ",") + U(item->id);
    return ids;
}

class OffersTest : public RulesTest {};

TEST_F(OffersTest, SegmentsByPayerTypeAndLevel) {
    OfferWorld w;
    EXPECT_EQ(w.rules->GetPayerType(), PayerType::NonPayer);
    // A player who has spent nothing sees offer, whose segment admits non-spenders. payers admits
    // spenders only, and hollow has no content.
    EXPECT_EQ(Ids(w.rules->GetBundlesOnSale()), "offer");
    w.state->iapRealMoneySpent = 4.99f; // a payer below the spending minimum
    EXPECT_EQ(w.rules->GetPayerType(), PayerType::Payer);
    EXPECT_FALSE(w.rules->isOfferBundleVisible(w.Item("offer")));
    // The minimum is inclusive: exactly 5 spent is enough for offer, where 4.99 was not.
    w.state->iapRealMoneySpent = 5;
    EXPECT_TRUE(w.rules->isOfferBundleVisible(w.Item("offer")));
    // A payer above "payers"' spending maximum (its level maximum is set).
    EXPECT_FALSE(w.rules->isOfferBundleVisible(w.Item("payers")));
    w.state->iapRealMoneySpent = 31; // a whale passes every segment test, not the level
    EXPECT_EQ(w.rules->GetPayerType(), PayerType::Whale);
    EXPECT_TRUE(w.rules->isOfferBundleVisible(w.Item("payers")));
    // One above the level maximum of 10 hides offer even from a whale, because the level test
    // applies to every payer type.
    w.state->playerLevel = 11;
    EXPECT_FALSE(w.rules->isOfferBundleVisible(w.Item("offer")));
    EXPECT_FALSE(w.rules->IsAnySale());
    EXPECT_EQ(w.rules->GetSaleRemainingTime(), 123456);
}

TEST_F(OffersTest, OfferTimersRunFromTheFirstListing) {
    OfferWorld w;
    auto offer = w.Item("offer");
    EXPECT_FALSE(w.rules->IsOfferTimerSaved(offer.Get()));
    // No timer gives 0 seconds, which is not the same as run out: an offer without a timer can
    // still be visible, as the segment test shows.
    EXPECT_EQ(w.rules->GetOfferRemainingSeconds(offer), 0);
    w.rules->AddOfferTimer(offer);
    EXPECT_TRUE(w.rules->IsOfferTimerSaved(offer.Get()));
    // offerDuration is in hours: 47 of the 48 have passed, so 3600 seconds are left.
    w.clock->AddSeconds(47 * 3600);
    EXPECT_EQ(w.rules->GetOfferRemainingSeconds(offer), 3600);
    EXPECT_TRUE(w.rules->isOfferBundleVisible(offer));
    w.clock->AddSeconds(2 * 3600);
    // The remainder is not held at zero. After 49 hours it is an hour past the end, and the
    // negative value goes with the offer being hidden.
    EXPECT_EQ(w.rules->GetOfferRemainingSeconds(offer), -3600);
    EXPECT_FALSE(w.rules->isOfferBundleVisible(offer));
}

// A bundle whose tag names no content rows is a data error: the listing leaves it out (and
// lists the rest, whoever the player is), the direct lookups say which bundle it is.
TEST_F(OffersTest, ABundleWithoutContentIsLeftOutAndNamedWhenAskedFor) {
    OfferWorld w;
    // The three amounts stand for a non-payer, a payer and a whale, so the listing is asked once
    // for each payer type.
    for (float spent : {0.0f, 5.0f, 31.0f}) {
        SCOPED_TRACE(spent);
        w.state->iapRealMoneySpent = spent;
        EXPECT_EQ(Ids(w.rules->GetBundlesOnSale()).find("hollow"), std::string::npos);
    }
    EXPECT_EQ(MessageOf([&] { w.rules->isOfferBundleVisible(w.Item("hollow")); }),
              "RuntimeException: PlayRules.isOfferBundleVisible: bundle hollow has no content "
              "rows");
    EXPECT_EQ(MessageOf([&] { w.rules->GetOfferRemainingSeconds(w.Item("hollow")); }),
              "RuntimeException: PlayRules.GetOfferRemainingSeconds: bundle hollow has no "
              "content rows");
}

TEST_F(OffersTest, ProductsAndBoxesShownByPayerType) {
    OfferWorld w;
    // Asks the rules anew on each call, so the same helper shows the effect of every change to the
    // money spent.
    auto names = [&w] {
        std::string ids;
        for (const auto& iap : w.rules->GetIAPs())
            ids += U(iap->id) + ",";
        return ids;
    };
    // Sorted by order, not by row: big has 1 and small has 2. broken has no visibility flag and is
    // absent from all three listings.
    EXPECT_EQ(names(), "big,small,");
    w.state->iapRealMoneySpent = 5;
    // A payer sees only products flagged for payers, and a whale only those flagged for whales;
    // the plain isVisible of the other product does not help it.
    EXPECT_EQ(names(), "small,");
    w.state->iapRealMoneySpent = 50;
    EXPECT_EQ(names(), "big,");
    auto big = w.Get<IAPRef>("big");
    // Until the product is validated the text is built from the sign and price of the row.
    // Afterwards priceStr is shown exactly as it stands.
    EXPECT_EQ(U(w.rules->GetIAPPriceString(big.Get())), "$49.5");
    big->validated = true;
    big->priceStr = S("49,50 EUR");
    EXPECT_EQ(U(w.rules->GetIAPPriceString(big.Get())), "49,50 EUR");
    // The level requirement does not take a box out of the store: box is listed but locked, since
    // the player is below level 3. hidden is left out by inStore.
    EXPECT_EQ(w.rules->GetAllMysteryBoxesInStore().size(), 1u);
    EXPECT_TRUE(w.rules->IsMysteryBoxLockedForPurchase(
        w.Get<Reference::Prizes::MysteryBoxRef>("box").Get()));
}

TEST_F(OffersTest, AValidatedPurchaseGrantsCurrencyCountersAndTheBundleOnce) {
    OfferWorld w;
    w.rules->EnableAnalytics(true);
    w.rules->PurchaseIAP(S("com.small")); // on sale without a sale amount: gainHC
    // 20 at the start, 10 from gainHC because the sale amount is 0, and 5 from the content row of
    // the attached offer.
    EXPECT_EQ(w.Res(Resource::HC), 20 + 10 + 5);
    EXPECT_EQ(w.state->iapPurchaseCount, 1);
    EXPECT_EQ(w.state->iapRealMoneySpent, 4.99f);
    EXPECT_TRUE(w.state->buyingCount->ContainsKey(w.Item("offer")));
    // The 4.99 just spent makes the player a payer, below the minimum of offer and above the zero
    // maximum of payers, so nothing is left to list.
    EXPECT_EQ(Ids(w.rules->GetBundlesOnSale()), "");
    ASSERT_FALSE(w.log->items.empty());
    EXPECT_EQ(U(w.log->items[0]->source), "small");
    EXPECT_EQ(U(w.log->items[0]->sourceType), "IAP");
    // The bundle's record carries the price in cents.
    bool bundle = false;
    for (const auto& item : w.log->items)
        if (U(item->itemName) == "offer") {
            bundle = true;
            EXPECT_EQ(item->currencyAmount, 499);
            EXPECT_EQ(item->itemCurrency, Enums::ItemCurrency::USD);
        }
    EXPECT_TRUE(bundle);
    w.rules->PurchaseIAP(S("com.big"));
    // big has a real sale amount, so 150 replaces its normal 100 and the total is 185.
    EXPECT_EQ(w.Res(Resource::HC), 35 + 150);
}

TEST_F(OffersTest, APurchaseNamingAMissingStoreItemGrantsNothing) {
    OfferWorld w;
    EXPECT_EQ(MessageOf([&] { w.rules->PurchaseIAP(S("com.broken")); }),
              "RuntimeException: PlayRules.PurchaseIAP: product broken names no store item ghost");
    // The product itself would give 7 HC and cost 1. The untouched balance, counter and spending
    // show that the store item is looked up first.
    EXPECT_EQ(w.Res(Resource::HC), 20);
    EXPECT_EQ(w.state->iapPurchaseCount, 0);
    EXPECT_EQ(w.state->iapRealMoneySpent, 0.0f);
    // An unknown product grants nothing and raises only the state change.
    w.log->calls.clear();
    w.rules->PurchaseIAP(S("com.nothing"));
    EXPECT_EQ(w.log->calls, (std::vector<std::string>{"state"}));
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
