#include "Store/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace Tarnwick::Platform::Store {
namespace {

std::filesystem::path TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "storetest-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct PriceCase {
    double price;
    const char* locale;
    const char* text;
    const char* symbol;
    const char* code;
    const char* country;
};

TEST(StorePriceTest, PricesAreWrittenAsTheProductsLocaleWritesThem) {
    const PriceCase cases[] = {
        {4.99, "en_US", "$4.99", "$", "USD", "US"},
        {4.99, "de_DE", "4,99\u00a0\u20ac", "\u20ac", "EUR", "DE"},
        {1200, "ja_JP", "\uffe51,200", "\uffe5", "JPY", "JP"},
        {0.99, "en_GB", "\u00a30.99", "\u00a3", "GBP", "GB"},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(FormatPrice(c.price, c.locale), c.text);
        std::optional<PriceLocale> locale = PriceLocaleFor(c.locale);
        ASSERT_TRUE(locale);
        EXPECT_EQ(locale->currencySymbol, c.symbol);
        EXPECT_EQ(locale->currencyCode, c.code);
        EXPECT_EQ(locale->countryCode, c.country);
        EXPECT_EQ(locale->localeIdentifier, c.locale);
    }
    std::string error;
    EXPECT_FALSE(PriceLocaleFor("en", &error));
    EXPECT_NE(error.find("no country"), std::string::npos);
}

TEST(StoreProductsFileTest, MalformedLinesAreNamed) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"a\t4.99\ten_US\tpurchased\tA\n", "line 1: a product needs 6"},
        {"# c\na\tfree\ten_US\tpurchased\tA\tB\n", "line 2: price \"free\""},
        {"a\t4.99\ten\tpurchased\tA\tB\n", "line 1: locale \"en\""},
        {"a\t4.99\ten_US\tlost\tA\tB\n", "unknown outcome \"lost\""},
        {"a\t4.99\ten_US\tfailed:x:y\tA\tB\n", "is not failed:<code>:<message>"},
        {"a\t1\ten_US\tpurchased\tA\tB\na\t1\ten_US\tpurchased\tA\tB\n", "listed twice"},
        {"!request-error\tx\tm\n", "needs a code and a message"},
        {"!explode\n", "unknown directive"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseProducts(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    std::optional<StoreScript> script = ParseProducts(
        "a\t4.99\ten_US\tfailed:7:No money\tTitle A\tDesc A\r\n!restore-error\t-3\tOffline\n"
        "!payments-disabled\n",
        &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->products.size(), 1u);
    EXPECT_EQ(script->products[0].outcome, ScriptedProduct::Outcome::Failed);
    EXPECT_EQ(script->products[0].failure.code, 7);
    EXPECT_EQ(script->products[0].failure.localizedDescription, "No money");
    EXPECT_EQ(script->products[0].product.localizedDescription, "Desc A");
    EXPECT_EQ(script->restoreError->code, -3);
    EXPECT_TRUE(script->paymentsDisabled);
}

struct Recorder : PaymentTransactionObserver {
    std::mutex mutex;
    std::vector<Transaction> updates;
    int removed = 0;
    int restoreFinished = 0;
    void UpdatedTransactions(const std::vector<TransactionRef>& transactions) override {
        std::lock_guard<std::mutex> guard(mutex);
        for (const TransactionRef& t : transactions)
            updates.push_back(*t);
    }
    void RemovedTransactions(const std::vector<TransactionRef>& t) override {
        std::lock_guard<std::mutex> guard(mutex);
        removed += static_cast<int>(t.size());
    }
    void RestoreCompletedTransactionsFailed(const StoreError&) override {}
    void RestoreCompletedTransactionsFinished() override {
        std::lock_guard<std::mutex> guard(mutex);
        ++restoreFinished;
    }
};

TEST(StoreQueueTest, UnfinishedTransactionsAreKeptInTheQueueFile) {
    const std::filesystem::path folder = TempFolder();
    Write(folder / "products.txt", "gems\t4.99\ten_US\tpurchased\tGems\tA pile\n"
                                   "gold\t1.99\ten_US\tdeferred\tGold\tA bag\n");
    const std::string queue = (folder / "queue.db").string();
    std::string error;
    std::string receipt;
    {
        std::unique_ptr<Store> store =
            Store::Open((folder / "products.txt").string(), queue, &error);
        ASSERT_TRUE(store) << error;
        Recorder recorder;
        store->AddTransactionObserver(&recorder);
        Product gold;
        gold.productIdentifier = "gold";
        Product gems;
        gems.productIdentifier = "gems";
        store->AddPayment(gems, 3);
        store->AddPayment(gold, 1);
        store->WaitIdle();
        ASSERT_EQ(recorder.updates.size(), 5u);
        EXPECT_EQ(recorder.updates[0].state, TransactionState::Purchasing);
        EXPECT_EQ(recorder.updates[1].state, TransactionState::Purchased);
        EXPECT_EQ(recorder.updates[1].payment.quantity, 3);
        EXPECT_EQ(recorder.updates[3].state, TransactionState::Deferred);
        EXPECT_EQ(recorder.updates[4].state, TransactionState::Purchased);
        EXPECT_EQ(recorder.updates[3].transactionIdentifier,
                  recorder.updates[4].transactionIdentifier);
        receipt = recorder.updates[1].receipt;
        EXPECT_FALSE(receipt.empty());
        // The gold one is finished; the gems stay.
        store->FinishTransaction(store->Transactions().at(1));
        store->WaitIdle();
        EXPECT_EQ(recorder.removed, 1);
        store->RemoveTransactionObserver(&recorder);
        EXPECT_TRUE(store->QueueSaved());
    }
    std::unique_ptr<Store> again = Store::Open((folder / "products.txt").string(), queue, &error);
    ASSERT_TRUE(again) << error;
    ASSERT_EQ(again->Transactions().size(), 1u);
    EXPECT_EQ(again->Transactions()[0]->payment.productIdentifier, "gems");
    EXPECT_EQ(again->Transactions()[0]->receipt, receipt);
    // Both purchases come back from a restore.
    Recorder recorder;
    again->AddTransactionObserver(&recorder);
    again->RestoreCompletedTransactions();
    again->WaitIdle();
    ASSERT_EQ(recorder.updates.size(), 2u);
    EXPECT_EQ(recorder.updates[0].state, TransactionState::Restored);
    EXPECT_EQ(recorder.updates[1].payment.productIdentifier, "gold");
    EXPECT_EQ(recorder.restoreFinished, 1);
    again->RemoveTransactionObserver(&recorder);
    again.reset();

    Write(queue, "T\t9\tx\tgems\t1\t0\t-\t\n");
    EXPECT_FALSE(Store::Open((folder / "products.txt").string(), queue, &error));
    EXPECT_NE(error.find("line 1: bad state"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(StoreInstallTest, TheStoreLivesInAFolderOfItsOwnBesideThePreferences) {
    const std::filesystem::path folder = TempFolder();
    std::string error;
    ASSERT_TRUE(InstallStore((folder / "not" / "yet").string(), &error)) << error;
    ASSERT_NE(DefaultStore(), nullptr);
    EXPECT_TRUE(DefaultStore()->CanMakePayments());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "not" / "yet" / "Store"));
    Write(folder / "not" / "yet" / "Store" / "products.txt", "gems\t4.99\n");
    EXPECT_FALSE(InstallStore((folder / "not" / "yet").string(), &error));
    EXPECT_NE(error.find("products.txt: line 1: a product needs 6"), std::string::npos) << error;
    EXPECT_NE(DefaultStore(), nullptr); // the store stays as it was
    UninstallStore();
    EXPECT_EQ(DefaultStore(), nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Tarnwick::Platform::Store
