/*
 * Checks the store from the text of a price to an installed catalogue. The first tests run tables
 * of input through free functions. The queue test takes a Store through purchase, finish,
 * reopening and restore, with a Recorder collecting what the store reports. The install tests
 * share the store that InstallStore sets and DefaultStore returns, so each ends by uninstalling
 * it. Files live in a new temporary folder that the test removes at its end.
 */
#include "Store/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Platform::Store {
namespace {

// mkdtemp replaces the six X characters in place and creates the folder, so each call gives a new
// one. That is why the pattern is a string that can be changed.
std::filesystem::path TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "storetest-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// The stream truncates the file, so a second Write to a path leaves just the new text. It is a
// temporary, closed before the next statement runs.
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

// The table covers what differs between locales: 4.99 is $4.99 in en_US, while de_DE takes a
// decimal comma and puts the sign behind a no-break space, and 1200 in ja_JP is grouped as 1,200
// without decimals.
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

// Each text must be refused as a whole, with the line named. Two prices probe the upper limit:
// 1000000.01 is just above it, and a 1 with 400 zeros is beyond the range of a double, yet both
// must draw the same kind of message.
TEST(StoreProductsFileTest, MalformedLinesAreNamed) {
    struct Case {
        std::string text;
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
        {"a b\t1\ten_US\tpurchased\tA\tB\n", "identifier \"a b\" holds more than"},
        {"a\t1000000.01\ten_US\tpurchased\tA\tB\n", "is no decimal number up to 1000000"},
        {("a\t1" + std::string(400, '0') + "\ten_US\tpurchased\tA\tB\n"),
         "is no decimal number up to"},
        {"a\t1\ten_US/../x\tpurchased\tA\tB\n", "is no locale identifier"},
        {"a\t1\ten_US\tpurchased\t\tB\n", "product \"a\" has no title"},
        {"a\t1\ten_US\tpurchased\t\xc0\xafx\tB\n", "must be UTF-8 text"},
        {"a\t1\ten_US\tpurchased\tA\t\xed\xa0\x80\n", "must be UTF-8 text"},
        {"a\t1\ten_US\tpurchased\tA\x01\tB\n", "must be UTF-8 text"},
        {"a\t1\ten_US\tfailed:5:\xff\tA\tB\n", "the failure's message is no UTF-8"},
        {"!restore-error\t1\t\xe2\x82\n", "needs a code and a message"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseProducts(c.text, &error)) << c.text;
        EXPECT_EQ(error.find("line "), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // One good script with the details that are easy to lose: a Windows line end, which must not
    // end up in "Desc A", a failed outcome split into code 7 and its message, and a negative code,
    // -3, for the restore error.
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

// Collects what the store reports to an observer. The overrides lock the mutex while the tests
// read the fields without it, so the tests must read after WaitIdle has returned.
struct Recorder : PaymentTransactionObserver {
    std::mutex mutex;
    std::vector<Transaction> updates;
    int removed = 0;
    int restoreFinished = 0;
    void UpdatedTransactions(const std::vector<TransactionRef>& transactions) override {
        std::lock_guard<std::mutex> guard(mutex);
        // The transaction is copied, so that each entry keeps the state it had at this call even
        // when the same transaction is reported again. Gold's Deferred and Purchased entries in
        // the queue test depend on it.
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

// Follows two purchases across a restart: gems is left unfinished, gold is finished. The queue
// file must bring back the gems alone, with the same receipt, while a restore must still return
// both.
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
        // Gems gives two updates and gold three, since a deferred outcome is reported as Deferred
        // before it becomes Purchased. So entries 0 and 1 are the gems' and entries 3 and 4 the
        // gold's, under one identifier.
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
        // The recorder is declared after the store and so is destroyed before it; it has to be
        // unregistered first.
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

    // A queue file that is not what the store writes is refused with its line.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"T\t9\tx\tgems\t1\t0\t-\t\n", "line 1: bad state"},
        {"P\tgems\t1\nT\t2\tx\tgems\t1\t5\t\t\n", "line 2: bad error text"},
        {"T\t1\tx\tgems\t1\t0\t-\t6g\n", "line 1: bad receipt"},
        {"P\tgems\\q\t1\n", "line 1: bad escape"},
        {"P\tgems\n", "line 1: not a transaction or a purchase"},
    };
    // The second case begins with a good purchase line, which shows that lines are counted and
    // that one bad line refuses the whole file. The full message is compared: path, line number
    // and reason.
    for (const auto& c : bad) {
        Write(queue, c.text);
        EXPECT_FALSE(Store::Open((folder / "products.txt").string(), queue, &error)) << c.text;
        EXPECT_EQ(error, queue + ": " + c.error);
    }
    std::filesystem::remove_all(folder);
}

// InstallStore must create the folders that are missing, down to "Store", and must succeed without
// a products file. When a later install fails on a bad file, the store installed first has to stay
// until UninstallStore.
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

struct ProductsAnswer : ProductsRequestDelegate {
    std::vector<std::string> identifiers;
    std::optional<StoreError> failure;
    void DidReceiveResponse(const std::vector<Product>& products) override {
        for (const Product& product : products)
            identifiers.push_back(product.productIdentifier);
    }
    void DidFail(const StoreError& error) override { failure = error; }
};

// What the installed store sells of "gold" and "gems".
std::vector<std::string> Sold() {
    ProductsAnswer answer;
    DefaultStore()->StartProductsRequest({"gold", "gems"}, &answer);
    // The request writes into a local of this function, so it must have ended before the function
    // returns.
    DefaultStore()->WaitIdle();
    EXPECT_FALSE(answer.failure);
    return answer.identifiers;
}

// The catalogue lies beside the application's data; a products file in the store's own folder
// replaces it whole, and whichever is read is checked the same way.
TEST(StoreInstallTest, TheCatalogueSellsUnlessTheStoresOwnProductsFileReplacesIt) {
    const std::filesystem::path folder = TempFolder();
    const std::filesystem::path documents = folder / "documents", data = folder / "app";
    const std::string catalogue = CatalogueFilePath(data.string());
    EXPECT_EQ(catalogue, (data / "Store" / "products.txt").string());
    std::string error;
    // Null writes no file, while an empty string writes an empty one. The last case depends on the
    // difference: an empty products file still replaces the catalogue, so nothing is sold.
    struct Case {
        const char* what;
        const char* catalogue; // null: no catalogue file
        const char* products;  // null: no products file of the store's own
        std::vector<std::string> sold;
    } cases[] = {
        {"neither", nullptr, nullptr, {}},
        {"the catalogue", "gold\t0.99\ten_US\tpurchased\tGold\tBars\n", nullptr, {"gold"}},
        {"the store's own file",
         "gold\t0.99\ten_US\tpurchased\tGold\tBars\n",
         "gems\t4.99\tde_DE\tcancelled\tGems\tStones\n",
         {"gems"}},
        {"an empty file of its own", "gold\t0.99\ten_US\tpurchased\tGold\tBars\n", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the whole folder keeps the files of one case from being read in the next.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(data / "Store");
        std::filesystem::create_directories(documents / "Store");
        if (c.catalogue)
            Write(catalogue, c.catalogue);
        if (c.products)
            Write(documents / "Store" / "products.txt", c.products);
        ASSERT_TRUE(InstallStore(documents.string(), &error, data.string())) << error;
        EXPECT_EQ(Sold(), c.sold);
        UninstallStore();
    }

    // A malformed catalogue is refused with its path and line, the store staying as it was.
    std::filesystem::remove(documents / "Store" / "products.txt");
    Write(catalogue, "# gold\ngold\t0.99\ten_US\tpurchased\t\tBars\n");
    // A data folder that does not exist means no catalogue, so this install succeeds despite the
    // bad file and gives a store to compare with.
    ASSERT_TRUE(InstallStore(documents.string(), &error, (folder / "none").string())) << error;
    Store* before = DefaultStore();
    EXPECT_FALSE(InstallStore(documents.string(), &error, data.string()));
    EXPECT_EQ(error, catalogue + ": line 2: product \"gold\" has no title");
    EXPECT_EQ(DefaultStore(), before);
    UninstallStore();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Tarnwick::Platform::Store
