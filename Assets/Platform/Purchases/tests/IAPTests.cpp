/*
 * Checks the purchase bridge from both of its ends. For the store's side, the tests call the
 * static callbacks of IAPCocoa with plain C strings and compare the recorded events and the
 * product state kept in IAPBase. For the script side, a RecordingKit is put into the kit slot and
 * writes down what IAPCocoa asks of it. Products and handlers are class-wide, so a test starts
 * with RecordEvents, and a new IAPBase can read what the callbacks of IAPCocoa stored.
 */
#include "PurchasesTestSupport.h"

#include "Platform/Purchases/PurchaseKit.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vorn::IAP::Tests {
namespace TARNWICK_TEST_UNIT {

// A kit that writes down what the script side asks of it.
struct RecordingKit final : PurchaseKit {
    // One line per call in the order of arrival, so a single comparison checks arguments, order
    // and the absence of further calls.
    std::vector<std::string> calls;
    IAPProductCallback product = nullptr;
    IAPTransactionCallback transaction = nullptr;
    IAPRestoreCallback restore = nullptr;
    // Handing over the callbacks is written down like other calls, so a test has to clear the list
    // after it makes an IAPCocoa.
    void IAPSetCallbacks(IAPProductCallback p, IAPTransactionCallback t,
                         IAPRestoreCallback r) override {
        product = p;
        transaction = t;
        restore = r;
        calls.push_back("callbacks");
    }
    // The count is written as given, while the identifiers are read up to the null entry. A line
    // such as "validate 2 a b" thus checks both, and an array without the closing null would be
    // read past its end.
    void IAPValidateProducts(const char** ids, std::int32_t count) override {
        std::string line = "validate " + std::to_string(count);
        for (; *ids; ++ids)
            line += std::string(" ") + *ids;
        calls.push_back(line);
    }
    void IAPBuyWithProductID(const char* id, std::int32_t quantity) override {
        calls.push_back("buy " + std::string(id) + " " + std::to_string(quantity));
    }
    void IAPRestoreTransactions() override { calls.push_back("restore"); }
    void IAPFinalizeTransaction(const char* id) override {
        calls.push_back("finalize " + std::string(id));
    }
    void IAPStartProcessing() override { calls.push_back("start"); }
    void IAPStopProcessing() override { calls.push_back("stop"); }
    // The null kit answers 0, so a true IsEnabled shows that the answer came from this kit.
    std::int32_t IAPIsEnabled() override { return 1; }
};

// Delivers one product of a pass. The product only waits in updatedProducts until EndOfList closes
// the pass.
void Record(const char* id, float price, const char* description = "d") {
    IAPCocoa::CreateProduct("t", description, id, price, "$", "$", "USD", "en_US", "US");
}
// The null identifier says that this is no product, and the null description tells the end of a
// list from a failed request, which puts its text there.
void EndOfList() {
    IAPCocoa::CreateProduct(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
}

TEST(IAPValidationTest, PassesReportWhetherTheAcceptedSetChanged) {
    RecordEvents();
    struct Pass {
        std::vector<const char*> ids;
        float price;
        const char* event;
        std::vector<std::string> accepted;
    };
    // The rows build on each other: the state is reset once before the loop, so each row starts
    // from the accepted set that the row above left. The fourth, for example, reports true because
    // it turns a, b into a, c.
    const Pass passes[] = {
        {{"a", "b"}, 4.99f, "validated true", {"a", "b"}},
        {{"b", "a"}, 9.99f, "validated false", {"a", "b"}}, // same identifiers: records kept
        {{}, 0, "validated false", {"a", "b"}},             // nothing: still buyable
        {{"a", "c"}, 1.5f, "validated true", {"a", "c"}},   // one other identifier: replaced
        {{"a"}, 2.f, "validated true", {"a"}},              // fewer
    };
    for (const Pass& pass : passes) {
        Events().clear();
        for (const char* id : pass.ids)
            Record(id, pass.price);
        EndOfList();
        EXPECT_EQ(Events(), std::vector<std::string>{pass.event});
        EXPECT_EQ(ValidatedIds(), pass.accepted);
        // The waiting products are dropped at the end of a pass even if the accepted set stays, so
        // they can't leak into the next pass.
        EXPECT_TRUE(IAPBase::State().updatedProducts.empty());
    }
    // The second pass's prices were not taken; the fourth's were.
    ferrox::Ref<Product> a = IAPBase::New()->GetValidatedProduct(ferrox::NewString("a"));
    ASSERT_TRUE(a);
    // The price 2 comes from the last pass, which was taken because the set shrank from a, c to a
    // alone.
    EXPECT_EQ(a->get_price(), System::Decimal::FromParts(2, false, 0));
    EXPECT_EQ(IAPBase::New()->GetValidatedProductsCount(), 1);
    // An identifier that is no longer accepted gives null and does not throw.
    EXPECT_FALSE(IAPBase::New()->GetValidatedProduct(ferrox::NewString("c")));
}

TEST(IAPValidationTest, AFailedRequestReportsTheStoresTextAndCode) {
    RecordEvents();
    Record("a", 1);
    // A failed request uses the product callback too: no identifier, the error text in the
    // description and the error code in the price, so -1003.f is reported as -1003.
    IAPCocoa::CreateProduct(nullptr, "Cannot connect", nullptr, 0.f, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
    IAPCocoa::CreateProduct(nullptr, "Bad", nullptr, -1003.f, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"validation failed Cannot connect 0",
                                                  "validation failed Bad -1003"}));
    // Product a had already been delivered, but a failure does not accept what is waiting.
    EXPECT_TRUE(ValidatedIds().empty());
    EXPECT_EQ(IAPBase::State().updatedProducts.size(), 1u); // kept until the next pass ends
}

TEST(IAPValidationTest, ProductRecordsKeepAllNineValues) {
    RecordEvents();
    IAPCocoa::CreateProduct("Gems", "A pile", "gems", 4.99f, "4,99\u00a0\u20ac", "\u20ac", "EUR",
                            "de_DE", "DE");
    // An identifier is enough to make a product; the other texts may be null and stay null in the
    // record.
    IAPCocoa::CreateProduct(nullptr, nullptr, "odd", 0.1f, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
    EndOfList();
    ferrox::Ref<Product> gems = IAPBase::New()->GetValidatedProduct(ferrox::NewString("gems"));
    ASSERT_TRUE(gems);
    EXPECT_EQ(Str(gems->get_title()), "Gems");
    EXPECT_EQ(Str(gems->get_description()), "A pile");
    // The float 4.99f is really about 4.98999977. The record has to hold exactly 4.99, so the
    // conversion must not carry the binary error over.
    EXPECT_EQ(gems->get_price(), System::Decimal::FromParts(499, false, 2));
    EXPECT_EQ(Str(gems->get_priceAsString()), "4,99\u00a0\u20ac");
    EXPECT_EQ(Str(gems->get_currencySymbol()), "\u20ac");
    EXPECT_EQ(Str(gems->get_currencyCode()), "EUR");
    EXPECT_EQ(Str(gems->get_localeIdentifier()), "de_DE");
    EXPECT_EQ(Str(gems->get_countryCode()), "DE");
    ferrox::Ref<Product> odd = IAPBase::New()->GetValidatedProduct(ferrox::NewString("odd"));
    EXPECT_EQ(odd->get_price(), System::Decimal::FromParts(1, false, 1));
    EXPECT_FALSE(odd->get_title());

    // Equality: same class and all nine values; the hash is the identifier's.
    ferrox::Ref<Product> copy = Product::New();
    copy->set_title(gems->get_title());
    copy->set_description(gems->get_description());
    copy->set_productIdentifier(ferrox::NewString("gems"));
    // 4990 with three decimals is 4.990, the same value as 499 with two. Equality has to compare
    // the value of the price and not its parts.
    copy->set_price(System::Decimal::FromParts(4990, false, 3));
    copy->set_priceAsString(gems->get_priceAsString());
    copy->set_currencySymbol(gems->get_currencySymbol());
    copy->set_currencyCode(gems->get_currencyCode());
    copy->set_localeIdentifier(gems->get_localeIdentifier());
    copy->set_countryCode(gems->get_countryCode());
    EXPECT_TRUE(gems->Equals(copy.Get()));
    EXPECT_EQ(gems->GetHashCode(), copy->GetHashCode());
    // The run time's own equality (a dictionary's keys, a list's search) goes the same way.
    EXPECT_TRUE(ferrox::corlib::ObjectEquals(gems.Get(), copy.Get()));
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(gems.Get()),
              ferrox::corlib::ObjectHashCode(copy.Get()));
    // One differing value is enough to end equality, here null against "DE".
    copy->set_countryCode(nullptr);
    EXPECT_FALSE(gems->Equals(copy.Get()));
    EXPECT_FALSE(ferrox::corlib::ObjectEquals(gems.Get(), copy.Get()));
    EXPECT_FALSE(gems->Equals(nullptr));
    EXPECT_FALSE(gems->Equals(IAPBase::New().Get()));
    // A product without an identifier hashes to 0 and does not fail on the null.
    EXPECT_EQ(Product::New()->GetHashCode(), 0);
}

TEST(IAPTransactionTest, EachStateRaisesItsEvent) {
    struct Case {
        std::int32_t state;
        std::int32_t code;
        const char* receipt;
        std::vector<std::string> events;
    };
    // State 2 is split by the error code: 2 means cancelled, while 0 and 5 are failures reported
    // with the store's text. States outside 0 to 4 raise nothing, even with code 2, as the row for
    // state 9 shows.
    const Case cases[] = {
        {0, 0, nullptr, {"started p"}},
        {1, 0, "UkVD", {"completed p 3 t1 UkVD"}},
        {1, 0, "", {"completed p 3 t1 "}},
        {2, 2, nullptr, {"cancelled p"}},
        {2, 0, nullptr, {"failed p Store says no 0"}},
        {2, 5, nullptr, {"failed p Store says no 5"}},
        {3, 0, "UkVD", {"restored p 3 t1 UkVD"}},
        {4, 0, nullptr, {"deferred p"}},
        {5, 0, nullptr, {}},
        {9, 2, nullptr, {}},
        {-1, 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        // Resetting for each case also drops the recorder's handlers and adds them anew, so a case
        // sees its own events only.
        RecordEvents();
        IAPCocoa::TransactionUpdated("p", c.state, "t1", c.receipt, 3, c.code,
                                     c.state == 2 ? "Store says no" : nullptr);
        EXPECT_EQ(Events(), c.events) << "state " << c.state << " code " << c.code;
    }
    RecordEvents();
    // A null text with code 0 reports a finished restore; a text with a code reports a failed one.
    IAPCocoa::RestoreFinished(nullptr, 0);
    IAPCocoa::RestoreFinished("Offline", -7);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"restore finished", "restore failed Offline -7"}));
}

TEST(IAPTransactionTest, AHandlersFailureStopsAtTheCallback) {
    RecordEvents();
    // This handler is added after the recorder's, so "started p" is already written when it
    // throws. In the other order the exception would keep the recorder from running.
    IAPBase::New()->add_onTransactionStarted(ProductHandler::Static(
        [](ferrox::StringRef) { ferrox::Throw<System::FormatException>("handler broke"); }));
    // Native code calls this function through a C function pointer, so an exception from a script
    // handler must not leave it.
    EXPECT_NO_THROW(IAPCocoa::TransactionUpdated("p", 0, nullptr, nullptr, 1, 0, nullptr));
    EXPECT_EQ(Events(), std::vector<std::string>{"started p"});
    // An event left without handlers raises nothing.
    IAPBase::State().onTransactionStarted = nullptr;
    EXPECT_NO_THROW(IAPCocoa::TransactionUpdated("p", 0, nullptr, nullptr, 1, 0, nullptr));
}

TEST(IAPCocoaTest, OperationsGoToTheKitAndRefusedArgumentsAskNothing) {
    RecordEvents();
    RecordingKit kit;
    // The kit has to be in the slot before IAPCocoa::New, which hands the callbacks to the kit it
    // finds there. The kit is declared first so that it outlives its installation.
    ScopedServiceInstall<PurchaseKit> installed(PurchaseKitSlot(), kit);
    ferrox::Ref<IAPCocoa> iap = IAPCocoa::New();
    ASSERT_EQ(kit.calls, std::vector<std::string>{"callbacks"});
    EXPECT_EQ(kit.transaction, &IAPCocoa::TransactionUpdated);
    kit.calls.clear();

    struct Refused {
        std::function<void()> call;
        const char* message;
    };
    // The calls pass through the public methods, and the expected message includes the parameter
    // name that ArgumentException adds on a line of its own.
    const Refused refused[] = {
        {[&] { iap->ValidateProducts({}); },
         "Array of product identifiers must not be null\nParameter name: products"},
        {[&] { iap->ValidateProducts(Ids({})); },
         "Array of product identifiers must not be empty\nParameter name: products"},
        {[&] { iap->StartTransaction(nullptr); },
         "Product identifier must not be null\nParameter name: product"},
        {[&] { iap->StartTransaction(nullptr, 2); },
         "Product identifier must not be null\nParameter name: product"},
        {[&] { iap->FinalizeTransaction(nullptr); },
         "Transaction identifier must not be null\nParameter name: transactionID"},
    };
    for (const Refused& r : refused) {
        try {
            r.call();
            // Reached only if the call did not throw, so a silently accepted argument fails the
            // test.
            ADD_FAILURE() << r.message;
        } catch (const ferrox::ScriptException& e) {
            EXPECT_TRUE(
                ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<System::ArgumentException>()));
            EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), r.message);
        }
    }
    // Arguments are checked before anything else happens: a refused validation raises no
    // "validating" event and does not reach the kit.
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(kit.calls.empty());

    iap->ValidateProducts(Ids({"a", "b"}));
    iap->StartTransaction(ferrox::NewString("a"));
    iap->StartTransaction(ferrox::NewString("b"), 4);
    iap->FinalizeTransaction(ferrox::NewString("t9"));
    iap->RestoreCompletedTransactions();
    iap->StartProcessing();
    iap->StopProcessing();
    EXPECT_TRUE(iap->IsEnabled());
    // The purchase without a quantity asks the kit for 1.
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"validate 2 a b", "buy a 1", "buy b 4",
                                                   "finalize t9", "restore", "start", "stop"}));
    // The purchases add no "started" line: IAPCocoa raises that event only when the store reports
    // state 0, and this kit never calls back.
    EXPECT_EQ(Events(), (std::vector<std::string>{"validating a b", "restoring"}));
}

TEST(IAPCocoaTest, WithoutAKitNothingIsEnabled) {
    RecordEvents();
    ferrox::Ref<IAPCocoa> iap = IAPCocoa::New();
    EXPECT_FALSE(iap->IsEnabled());
    iap->ValidateProducts(Ids({"a"}));
    iap->StartTransaction(ferrox::NewString("a"));
    // The start of a validation is announced by the script side itself, with or without a kit. The
    // null kit never answers, so no result follows and a caller waiting for one would wait
    // forever.
    EXPECT_EQ(Events(), std::vector<std::string>{"validating a"});
    EXPECT_FALSE(IAPBase::New()->IsEnabled());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::IAP::Tests
