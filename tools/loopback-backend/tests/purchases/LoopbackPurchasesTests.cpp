// The loopback backend's purchase validations: a paid product of the catalogue is granted to the
// player on the order host once per transaction; a repeated transaction, a product the catalogue
// does not sell, a receipt or transaction missing, a player the host does not know, and a product
// the rules refuse to grant are refused and grant nothing.
#include "LoopbackPurchases.h"

#include "MemoryDynamicsStore.h"
#include "RulesTestSupport.h"

#include <memory>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ::Tarnwick::LoopbackBackend::LoopbackPurchases;
namespace Host = Vorn::Tarnwick::Game::Orders::Host;

// "com.small" grants 10 gold, "com.sale" 65 on sale (50 otherwise); "com.broken" names a store
// item that does not exist, so the rules refuse to grant it.
constexpr const char* kRecords =
    R"(<r refClass="IAPRef" id="small" productId="com.small" gainHC="10" defaultPrice="0.99" isVisible="true"/>
    <r refClass="IAPRef" id="sale" productId="com.sale" gainHC="50" saleGainHC="65" onSale="true" defaultPrice="4.99" isVisible="true"/>
    <r refClass="IAPRef" id="broken" productId="com.broken" gainHC="7" defaultPrice="1" storeItem="ghost"/>)";

class LoopbackPurchasesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        me = std::make_unique<World>(kRecords);
        host = std::make_unique<Host::OrderHost>(&store);
        host->SetReference(me->reference.Get());
        host->SetRequester("me", me->rules);
        purchases = std::make_unique<LoopbackPurchases>(me->reference);
    }
    void TearDown() override {
        purchases.reset();
        host.reset();
        me.reset();
    }
    std::int32_t Gold() { return me->Res(Resource::HC); }

    std::unique_ptr<World> me;
    State::Testing::MemoryDynamicsStore store;
    std::unique_ptr<Host::OrderHost> host;
    std::unique_ptr<LoopbackPurchases> purchases;
};

TEST_F(LoopbackPurchasesTest, APaidProductIsGrantedOncePerTransaction) {
    const std::int32_t before = Gold();
    LoopbackPurchases::Validation first = purchases->Grant(*host, "me", {"com.sale", "t-1", "r"});
    EXPECT_TRUE(first.accepted) << first.reason;
    EXPECT_EQ(Gold(), before + 65); // the sale's amount
    // The store reports the same transaction again (it finishes only after the answer).
    LoopbackPurchases::Validation again = purchases->Grant(*host, "me", {"com.sale", "t-1", "r"});
    EXPECT_FALSE(again.accepted);
    EXPECT_NE(again.reason.find("t-1"), std::string::npos) << again.reason;
    EXPECT_EQ(Gold(), before + 65);
    // Another payment of the same product is another grant.
    EXPECT_TRUE(purchases->Grant(*host, "me", {"com.small", "t-2", "r"}).accepted);
    EXPECT_EQ(Gold(), before + 75);
}

TEST_F(LoopbackPurchasesTest, WhatCannotBeGrantedIsRefusedAndGrantsNothing) {
    struct Case {
        const char* player;
        LoopbackPurchases::Receipt receipt;
        const char* reason; // a part of the refusal's reason
    };
    const Case cases[] = {
        {"me", {"com.unknown", "t-1", "r"}, "no product com.unknown"},
        {"me", {"com.small", "t-1", ""}, "no receipt"},
        {"me", {"com.small", "", "r"}, "no transaction"},
        {"stranger", {"com.small", "t-1", "r"}, "no such player"},
        {"me", {"com.broken", "t-1", "r"}, "granting com.broken raised"},
    };
    const std::int32_t before = Gold();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        LoopbackPurchases::Validation refused = purchases->Grant(*host, c.player, c.receipt);
        EXPECT_FALSE(refused.accepted);
        EXPECT_NE(refused.reason.find(c.reason), std::string::npos) << refused.reason;
        EXPECT_EQ(Gold(), before);
    }
    // None of them used up the transaction.
    EXPECT_TRUE(purchases->Grant(*host, "me", {"com.small", "t-1", "r"}).accepted);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
