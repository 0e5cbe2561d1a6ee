// The purchase service: opening and prices, buying only when open, the grant only on the
// backend's acceptance (loopback peer), which refusals finish the store transaction, purchases
// the service did not start (after a restart), two purchases of one product in flight, the
// store's cancellations and failures, a paid product the reference does not know, and offline
// play, where nothing is granted.
#include "PurchaseWorld.h"

#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Vornon/Protocol/Messages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {
namespace {

using Lines = std::vector<std::string>;

class IAPServiceTest : public PurchaseWorld {};

TEST_F(IAPServiceTest, OpeningValidatesEveryProductAndCopiesThePrices) {
    Online();
    auto service = NewService();
    EXPECT_EQ(service->GetState(), IAPService::State::CLOSED);
    service->StartProcessing();
    EXPECT_EQ(service->GetState(), IAPService::State::OPENING);
    // The reference's order (by id).
    EXPECT_EQ(kit.calls, Lines{"validate com.big com.broken com.small"});
    StoreValidates({"com.small"});
    EXPECT_EQ(service->GetState(), IAPService::State::OPENED);
    EXPECT_EQ(kit.calls, (Lines{"validate com.big com.broken com.small", "start"}));
    EXPECT_EQ(Log(), Lines{"opened"});
    auto small = Product("small");
    EXPECT_TRUE(small->validated);
    EXPECT_EQ(small->currencySign->ToUtf8(), "EUR-sign");
    EXPECT_EQ(small->currencyCode->ToUtf8(), "EUR");
    EXPECT_EQ(small->priceStr->ToUtf8(), "4,99 EUR");
    EXPECT_FLOAT_EQ(small->price, 4.99f);
    EXPECT_FALSE(Product("big")->validated);
}

TEST_F(IAPServiceTest, TheStoreOpensOnlyWhenItHoldsValidatedProducts) {
    Online();
    struct Case {
        const char* name;
        bool heldBefore; // products validated by an earlier pass
        bool failure;    // the store reports a failure instead of a result
        std::vector<const char*> validated;
        IAPService::State state;
        const char* event;
    };
    const Case cases[] = {
        {"success with products", false, false, {"com.big"}, IAPService::State::OPENED, "opened"},
        {"success with none", false, false, {}, IAPService::State::CLOSED, "closed"},
        {"failure with none held", false, true, {}, IAPService::State::CLOSED, "closed"},
        {"failure while products are held", true, true, {}, IAPService::State::OPENED, "opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto service = NewService(); // drops the store's products and handlers
        if (c.heldBefore)
            StoreValidates({"com.small"});
        Log().clear();
        kit.calls.clear();
        service->StartProcessing();
        if (c.failure)
            StoreValidationFails("no store", 5);
        else
            StoreValidates(c.validated);
        EXPECT_EQ(service->GetState(), c.state);
        EXPECT_EQ(Log(), Lines{c.event});
        const bool started = kit.calls.size() == 2 && kit.calls[1] == "start";
        EXPECT_EQ(started, c.state == IAPService::State::OPENED);
        // One answer per validation: a later store answer reaches no earlier wrapper.
        Log().clear();
        StoreValidationFails("late", 6);
        EXPECT_TRUE(Log().empty());
    }
}

TEST_F(IAPServiceTest, BuyingWhileClosedOrOpeningDoesNothing) {
    Online();
    for (bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "opening" : "closed");
        auto service = NewService();
        if (opening)
            service->StartProcessing();
        kit.calls.clear();
        Log().clear();
        Buy(*service, "com.small", "a");
        StorePaid("com.small", "t-1", "receipt-1");
        EXPECT_EQ(service->ActiveTransactionCount(), 0);
        EXPECT_TRUE(kit.calls.empty()); // nothing asked of the store
        // A paid report still goes to the backend (it may be an earlier purchase), but no
        // buyer hears of it.
        EXPECT_TRUE(Log().empty());
    }
}

TEST_F(IAPServiceTest, EndProcessingStopsTheStoreButLeavesTheServiceOpen) {
    Online();
    auto service = NewService();
    Open(*service);
    service->EndProcessing();
    EXPECT_EQ(service->GetState(), IAPService::State::OPENED);
    Buy(*service, "com.small", "a");
    EXPECT_EQ(kit.calls, (Lines{"stop", "buy com.small 1"}));
    EXPECT_EQ(service->ActiveTransactionCount(), 1);
}

TEST_F(IAPServiceTest, ThePurchaseIsGrantedOnlyWhenTheBackendAccepts) {
    Online();
    auto service = NewService();
    Open(*service);
    Buy(*service, "com.small", "a");
    EXPECT_EQ(kit.calls, Lines{"buy com.small 1"});
    server->Accept(R"({"result":"OK"})");
    StorePaid("com.small", "t-1", "receipt-1");
    // The buyer hears of the payment at once; nothing is granted yet.
    EXPECT_EQ(Log(), Lines{"a complete"});
    EXPECT_EQ(HC(), 20);
    EXPECT_EQ(service->ActiveTransactionCount(), 1);
    ASSERT_TRUE(LogHas("success com.small t-1"));
    EXPECT_EQ(Log(),
              (Lines{"a complete", "ended com.small t-1 COMPLETE", "success com.small t-1"}));
    EXPECT_EQ(HC(), 30);
    EXPECT_EQ(kit.calls, (Lines{"buy com.small 1", "finish t-1"}));
    EXPECT_EQ(service->ActiveTransactionCount(), 0);
    ASSERT_EQ(server->Count(), 1u);
    const std::string payload = server->Payload(0);
    EXPECT_NE(payload.find(R"("parameters":{"ticket":"receipt-1","transactionId":"t-1",)"
                           R"("productId":"com.small","quantity":1})"),
              std::string::npos)
        << payload;
}

TEST_F(IAPServiceTest, OnlyTheFinishingRefusalsFinishTheStoreTransaction) {
    Online();
    struct Case {
        const char* errorType;
        int value;
        bool finished;
    };
    const Case cases[] = {
        {"ALREADY_CONSUMED", 63, true},
        {"RECEIPT_NOT_FOUND", 64, true},
        {"BAD_PLAYER_ID", 65, true},
        {"UNKNOWN_PRODUCT", 66, true},
        {"NOT_VALID", 67, true},
        {"DECODE_FAILED", 68, true},
        {"BAD_BID", 69, true},
        {"RETRIEVED_BID_MISMATCH", 70, true},
        {"VERIFY_EXCEPTION", 71, true},
        {"RETRIEVED_PLAYER_MISMATCH", 72, true},
        {"INVALID_IAP_RECEIPT_VERIFICATION_URL", 73, false},
        {"IAP_INVALID", 74, true},
        {"IAP_GAME_MISMATCH", 75, false},
        {"IAP_PLAYER_MISMATCH", 76, true},
        {"IAP_DOES_NOT_EXIST", 77, false},
        {"IAP_ALREADY_CONSUMED", 78, true},
        {"IAP_CONSUME_FAILED", 79, true},
        {"TIMEOUT", static_cast<int>(Vornon::ErrorType::TIMEOUT), false},
        {"NOT_CONNECTED", static_cast<int>(Vornon::ErrorType::NOT_CONNECTED), false},
        {"CGS_ERROR", static_cast<int>(Vornon::ErrorType::CGS_ERROR), false},
    };
    auto service = NewService();
    Open(*service);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorType);
        EXPECT_EQ(IAPService::FinishesRefusedTransaction(c.value), c.finished);
        const std::string id = "t-" + std::to_string(++n);
        Log().clear();
        kit.calls.clear();
        Buy(*service, "com.big", "a");
        peer->PushFailureOnce("cgsq", "cgsp", c.errorType, "refused");
        StorePaid("com.big", id.c_str(), "receipt");
        const std::string fail = "fail com.big " + id + " -1 " + std::to_string(c.value);
        ASSERT_TRUE(LogHas(fail));
        EXPECT_EQ(Log(), (Lines{"a complete", fail, "ended com.big " + id + " FAILED"}));
        EXPECT_EQ(kit.calls,
                  c.finished ? (Lines{"buy com.big 1", "finish " + id}) : Lines{"buy com.big 1"});
        EXPECT_EQ(HC(), 20);
        EXPECT_EQ(service->ActiveTransactionCount(), 0);
    }
}

TEST_F(IAPServiceTest, AnUnfinishedPurchaseIsSettledAfterARestart) {
    Online();
    {
        auto before = NewService();
        Open(*before);
        Buy(*before, "com.small", "a");
        peer->PushFailureOnce("cgsq", "cgsp", "IAP_DOES_NOT_EXIST", "not yet");
        StorePaid("com.small", "t-7", "receipt-7");
        ASSERT_TRUE(LogHas("ended com.small t-7 FAILED"));
        EXPECT_EQ(kit.calls, Lines{"buy com.small 1"}); // left open in the store
    }
    // A new start of the process: the store reports the open transaction again before any
    // purchase; the backend accepts it now.
    auto after = NewService();
    Open(*after);
    server->Accept(R"({"result":"OK"})");
    StorePaid("com.small", "t-7", "receipt-7");
    ASSERT_TRUE(LogHas("success com.small t-7"));
    EXPECT_EQ(Log(), (Lines{"ended com.small t-7 COMPLETE", "success com.small t-7"}));
    EXPECT_EQ(HC(), 30);
    EXPECT_EQ(kit.calls, Lines{"finish t-7"});
    EXPECT_EQ(after->ActiveTransactionCount(), 0);
}

TEST_F(IAPServiceTest, ATransactionReportedAgainWhileTheBackendAnswersIsSentOnce) {
    Online();
    auto service = NewService();
    Open(*service);
    Buy(*service, "com.small", "a");
    server->Accept(R"({"result":"OK"})");
    StorePaid("com.small", "t-1", "r-1");
    StorePaid("com.small", "t-1", "r-1"); // the store starts processing again
    ASSERT_TRUE(LogHas("success com.small t-1"));
    for (int i = 0; i < 5; ++i)
        Frame(1.0f);
    EXPECT_EQ(server->Count(), 1u);
    EXPECT_EQ(HC(), 30);
    EXPECT_EQ(kit.calls, (Lines{"buy com.small 1", "finish t-1"}));
    // Answered, it may go again (the store did not take the finish): the backend decides.
    StorePaid("com.small", "t-1", "r-1");
    ASSERT_TRUE(ServerGot(2));
}

TEST_F(IAPServiceTest, TwoPurchasesOfOneProductEachEndByTheirOwnTransaction) {
    Online();
    auto service = NewService();
    Open(*service);
    Buy(*service, "com.small", "first");
    Buy(*service, "com.small", "second");
    EXPECT_EQ(service->ActiveTransactionCount(), 2);
    server->Accept(R"({"result":"OK"})");
    // Each store report ends one purchase: the earliest still waiting for the store.
    StorePaid("com.small", "t-1", "r-1");
    EXPECT_EQ(Log(), Lines{"first complete"});
    StorePaid("com.small", "t-2", "r-2");
    EXPECT_EQ(Log(), (Lines{"first complete", "second complete"}));
    ASSERT_TRUE(LogHas("success com.small t-2"));
    EXPECT_EQ(Log(), (Lines{"first complete", "second complete", "ended com.small t-1 COMPLETE",
                            "success com.small t-1", "ended com.small t-2 COMPLETE",
                            "success com.small t-2"}));
    EXPECT_EQ(service->ActiveTransactionCount(), 0);
    EXPECT_EQ(HC(), 40);
    // Each backend answer finishes its own store transaction.
    EXPECT_EQ(kit.calls, (Lines{"buy com.small 1", "buy com.small 1", "finish t-1", "finish t-2"}));
    ASSERT_EQ(server->Count(), 2u);
    EXPECT_NE(server->Payload(0).find(R"("ticket":"r-1","transactionId":"t-1")"),
              std::string::npos);
    EXPECT_NE(server->Payload(1).find(R"("ticket":"r-2","transactionId":"t-2")"),
              std::string::npos);
}

TEST_F(IAPServiceTest, TheStoresCancellationAndFailureEndOnePurchaseAndSendNothing) {
    Online();
    auto service = NewService();
    Open(*service);
    Buy(*service, "com.small", "first");
    Buy(*service, "com.small", "second");
    StoreCancelled("com.small");
    EXPECT_EQ(Log(), (Lines{"ended com.small - CANCELED", "first canceled",
                            "cancel clicked com.small -"}));
    EXPECT_EQ(service->ActiveTransactionCount(), 1);
    Log().clear();
    StoreFailed("com.small", 5, "declined");
    EXPECT_EQ(Log(), (Lines{"ended com.small - FAILED", "second failed 5 declined",
                            "fail com.small - 5 " +
                                std::to_string(static_cast<int>(Vornon::ErrorType::NO_ERROR))}));
    EXPECT_EQ(service->ActiveTransactionCount(), 0);
    // A store event for a product nobody is buying changes nothing.
    Log().clear();
    StoreCancelled("com.big");
    EXPECT_TRUE(Log().empty());
    for (int i = 0; i < 5; ++i)
        Frame(1.0f);
    EXPECT_EQ(server->Count(), 0u);
    EXPECT_EQ(kit.calls, (Lines{"buy com.small 1", "buy com.small 1"}));
}

TEST_F(IAPServiceTest, APaidProductTheReferenceDoesNotKnowIsSettledByTheBackend) {
    Online();
    auto service = NewService();
    Open(*service);
    // Accepted: nothing to grant locally, so the client resynchronises; the store is finished.
    server->Accept(R"({"result":"OK"})");
    StorePaid("com.ghost", "t-1", "r-1");
    ASSERT_TRUE(LogHas("resync"));
    EXPECT_EQ(Log(), (Lines{"ended com.ghost t-1 COMPLETE", "success com.ghost t-1", "resync"}));
    EXPECT_EQ(HC(), 20);
    EXPECT_EQ(kit.calls, Lines{"finish t-1"});
    // Refused as an unknown product: finished, no resync.
    server->Accept(std::nullopt);
    Log().clear();
    kit.calls.clear();
    peer->PushFailureOnce("cgsq", "cgsp", "UNKNOWN_PRODUCT", "what");
    StorePaid("com.ghost", "t-2", "r-2");
    ASSERT_TRUE(LogHas("ended com.ghost t-2 FAILED"));
    EXPECT_EQ(Log(), (Lines{"fail com.ghost t-2 -1 66", "ended com.ghost t-2 FAILED"}));
    EXPECT_EQ(kit.calls, Lines{"finish t-2"});
    EXPECT_EQ(resyncs, 1);
    EXPECT_EQ(server->Count(), 2u);
}

TEST_F(IAPServiceTest, AnAcceptedPurchaseTheRulesCannotGrantIsFinishedAndResynchronised) {
    Online();
    auto service = NewService();
    Open(*service);
    Buy(*service, "com.broken", "a");
    server->Accept(R"({"result":"OK"})");
    StorePaid("com.broken", "t-1", "r-1");
    ASSERT_TRUE(LogHas("resync"));
    // The backend holds the purchase: the store is finished and the client fetches its state.
    EXPECT_EQ(Log(), (Lines{"a complete", "ended com.broken t-1 COMPLETE", "success com.broken t-1",
                            "resync"}));
    EXPECT_EQ(HC(), 20);
    EXPECT_EQ(kit.calls, (Lines{"buy com.broken 1", "finish t-1"}));
    EXPECT_EQ(service->ActiveTransactionCount(), 0);
}

// Offline there is no server: the purchase check accepts the purchase locally, the rules grant
// it and the store's transaction is finished, with nothing sent.
TEST_F(IAPServiceTest, OfflineAPaidPurchaseIsGrantedLocallyAndTheStoreFinished) {
    Offline();
    auto service = NewService();
    Open(*service);
    Buy(*service, "com.small", "a");
    StorePaid("com.small", "t-1", "r-1");
    const std::string success = "success com.small t-1";
    ASSERT_TRUE(PumpUntil(
        [&] { return std::find(Log().begin(), Log().end(), success) != Log().end(); }, 1.0f));
    EXPECT_EQ(Log(),
              (Lines{"a complete", "ended com.small t-1 COMPLETE", "success com.small t-1"}));
    EXPECT_EQ(HC(), 30);
    EXPECT_EQ(kit.calls, (Lines{"buy com.small 1", "finish t-1"}));
    EXPECT_EQ(service->ActiveTransactionCount(), 0);
    EXPECT_EQ(server->Count(), 0u);
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Tests
