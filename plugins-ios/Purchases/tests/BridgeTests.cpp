/*
 * Drives the purchase bridge, partly through the script side's IAPCocoa and partly through the
 * native entry points, against a store that is set up from a text file. Results arrive later
 * through the store's thread and the main run loop, so a test makes its calls, pumps until both
 * are quiet and then compares the recorded event lines. The event list is shared by the steps of a
 * test and has to be cleared before a step that compares it as a whole. One test forks a child to
 * show that a paid purchase outlives its process, and the last one checks the base64 encoder
 * alone.
 */
#include "PurchasesTestSupport.h"

#include "Purchases/IAPBridge.h"

#include "Host/MainRunLoop.h"
#include "Host/NotificationCenter.h"
#include "Store/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace Tarnwick::Plugins::Purchases {
namespace {

namespace Store = Platform::Store;
using Vorn::IAP::IAPCocoa;
using Vorn::IAP::Tests::Events;
using Vorn::IAP::Tests::Ids;
using Vorn::IAP::Tests::RecordEvents;
using Vorn::IAP::Tests::ValidatedIds;

// One product per line, split by tabs: identifier, price, locale, outcome of a purchase, title,
// description. A failing outcome carries its code and message, so "failed:0:Payment declined"
// comes back as the event "failed fail Payment declined 0".
const char* const kProducts = "gems\t4.99\ten_US\tpurchased\tGems\tA pile of gems\n"
                              "euro\t4.99\tde_DE\tpurchased-no-receipt\tEuro\tPaid in euros\n"
                              "fail\t0.99\ten_US\tfailed:0:Payment declined\tFail\tNever\n"
                              "cancel\t0.99\ten_US\tcancelled\tCancel\tNever\n"
                              "wait\t1.99\ten_US\tdeferred\tWait\tLater\n";

// A store over a folder of its own, installed for the test's lifetime, with the native kit in
// the script side's slot and the events recorded.
class BridgeTest : public ::testing::Test {
protected:
    // Installs the kit and the recorder but no store; a test calls OpenStore with the products it
    // needs.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "iapbridge-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable
        // string and not a constant.
        m_Folder = mkdtemp(pattern.data());
        InstallPurchases();
        RecordEvents();
    }
    // Processing stops first, while the store still exists. Pumping then runs what was already
    // posted, so no late answer lands in the next test's events.
    void TearDown() override {
        IAPStopProcessing();
        Pump();
        Store::UninstallStore();
        UninstallPurchases();
        std::filesystem::remove_all(m_Folder);
    }
    // Replaces the current store, if there is one. The products file is written before
    // InstallStore is given the folder.
    void OpenStore(const std::string& products) {
        IAPStopProcessing();
        Store::UninstallStore();
        std::filesystem::create_directories(m_Folder / "Store");
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the store is installed.
        std::ofstream(m_Folder / "Store" / "products.txt") << products;
        std::string error;
        ASSERT_TRUE(Store::InstallStore(m_Folder.string(), &error)) << error;
    }
    // Until the store and the main run loop have nothing left.
    static void Pump() {
        // The two sides feed each other: a store answer becomes a posted task, and a task may ask
        // the store for more. One wait is therefore not enough, and the loop ends only when a pass
        // ran no task and another wait for the store left nothing posted. Without a store, a pass
        // that ran nothing is enough.
        for (;;) {
            if (Store::Store* store = Store::DefaultStore())
                store->WaitIdle();
            if (Platform::GetMainRunLoop().RunPending() == 0) {
                Store::Store* store = Store::DefaultStore();
                if (!store)
                    return;
                store->WaitIdle();
                if (!Platform::GetMainRunLoop().HasPending())
                    return;
            }
        }
    }
    // The one queued transaction's identifier and receipt (in base64).
    static std::pair<std::string, std::string> Queued(const std::string& product) {
        // Takes the first transaction of the product. When none is queued both texts are empty,
        // which the tests read as "already finished".
        for (const Store::TransactionRef& t : Store::DefaultStore()->Transactions())
            if (t->payment.productIdentifier == product)
                return {t->transactionIdentifier, Base64(t->receipt)};
        return {};
    }

    std::filesystem::path m_Folder;
};

// Takes one product through each outcome the store file can give, then finalizes one purchase and
// restores them all.
TEST_F(BridgeTest, PurchasesReachTheGameWithTheirOutcome) {
    OpenStore(kProducts);
    // The notification goes into the same list as the script events, so its place there proves
    // that it comes before "validated true".
    const int token = Platform::DefaultNotificationCenter().AddObserver(
        kResponseNotification, [](const std::string&, const Platform::UserInfo& info) {
            Events().push_back("notified " + info.at(kResponseProductsKey));
        });
    ferrox::Ref<IAPCocoa> iap = IAPCocoa::New();
    EXPECT_TRUE(iap->IsEnabled());
    iap->StartProcessing();
    // "unknown" is not in the products file: it shows up in the "validating" line but not among
    // the validated identifiers.
    iap->ValidateProducts(Ids({"gems", "euro", "fail", "cancel", "wait", "unknown"}));
    Pump();
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[0], "validating gems euro fail cancel wait unknown");
    // The first 113 characters end exactly at the closing brace of the first record, so the check
    // does not depend on the records after it.
    EXPECT_EQ(
        Events()[1].substr(0, 113),
        R"(notified [{"countryCode":"US","currencyCode":"USD","price":4.99,"priceLocale":"en_US","productIdentifier":"gems"})");
    EXPECT_NE(
        Events()[1].find(
            R"({"countryCode":"DE","currencyCode":"EUR","price":4.99,"priceLocale":"de_DE","productIdentifier":"euro"})"),
        std::string::npos);
    EXPECT_EQ(Events()[2], "validated true");
    EXPECT_EQ(ValidatedIds(), (std::vector<std::string>{"gems", "euro", "fail", "cancel", "wait"}));
    ferrox::Ref<Vorn::IAP::Product> euro = iap->GetValidatedProduct(ferrox::NewString("euro"));
    // The same 4.99 is formatted by the product's own locale: de_DE gives a comma, a no-break
    // space and the sign at the end, while en_US gives "$4.99" below.
    EXPECT_EQ(euro->get_priceAsString()->ToUtf8(), "4,99\u00a0\u20ac");
    EXPECT_EQ(euro->get_currencySymbol()->ToUtf8(), "\u20ac");
    EXPECT_EQ(euro->get_countryCode()->ToUtf8(), "DE");
    EXPECT_EQ(euro->get_description()->ToUtf8(), "Paid in euros");
    EXPECT_EQ(iap->GetValidatedProduct(ferrox::NewString("gems"))->get_priceAsString()->ToUtf8(),
              "$4.99");

    struct Buy {
        const char* product;
        std::int32_t quantity;
        std::vector<std::string> events; // "@" stands for "<transaction id> <receipt>"
    };
    // The quantities differ on purpose, so that a lost quantity would show in the "completed"
    // lines. A product that was not validated gets no "started" line, only the failure.
    const Buy buys[] = {
        {"gems", 2, {"started gems", "completed gems 2 @"}},
        {"euro", 1, {"started euro", "completed euro 1 @"}},
        {"fail", 1, {"started fail", "failed fail Payment declined 0"}},
        {"cancel", 1, {"started cancel", "cancelled cancel"}},
        {"wait", 3, {"started wait", "deferred wait", "completed wait 3 @"}},
        // Not validated: reported as failed, naming the product.
        {"unknown", 1, {"failed unknown Product unknown has not been validated 0"}},
        {"nothing", 1, {"failed nothing Product nothing has not been validated 0"}},
    };
    for (const Buy& buy : buys) {
        SCOPED_TRACE(buy.product);
        Events().clear();
        // Captured for each purchase, because the console lines checked below have to come from
        // this purchase alone.
        testing::internal::CaptureStderr();
        iap->StartTransaction(ferrox::NewString(buy.product), buy.quantity);
        Pump();
        const std::string console = testing::internal::GetCapturedStderr();
        // The store makes up the identifier and the receipt, so they can only be read back after
        // the purchase went through.
        const auto [id, receipt] = Queued(buy.product);
        std::vector<std::string> expected = buy.events;
        // Fills in the placeholder: "completed gems 2 @" becomes "completed gems 2 ", the
        // identifier, a space and the receipt. For "euro" the receipt is empty, so the expected
        // line ends with that space.
        for (std::string& line : expected)
            if (line.back() == '@')
                line = line.substr(0, line.size() - 1) + id + " " + receipt;
        EXPECT_EQ(Events(), expected);
        if (std::string(buy.product) == "euro") {
            EXPECT_TRUE(receipt.empty()); // no receipt: an empty text
        }
        if (std::string(buy.product) == "gems") {
            // In base64, 28 bytes make nine full groups of three and one padded group: 10 * 4 = 40
            // characters.
            EXPECT_EQ(receipt.size(), 40u); // 24 random bytes and the identifier: 28 bytes
        }
        if (std::string(buy.product) == "fail" || std::string(buy.product) == "cancel") {
            EXPECT_TRUE(id.empty()); // finished by the bridge
            EXPECT_NE(console.find("IAP: Transaction failed with error: "), std::string::npos);
        }
        if (std::string(buy.product) == "unknown") {
            EXPECT_NE(console.find("IAP: attempt to purchase non-validated item unknown"),
                      std::string::npos);
        }
    }

    // Paid transactions stay until the game finalizes them.
    EXPECT_EQ(Store::DefaultStore()->Transactions().size(), 3u);
    const std::string gems = Queued("gems").first;
    // An empty and an unknown identifier must both leave the queue alone. Only the third call
    // removes something, so the count goes from 3 to 2.
    iap->FinalizeTransaction(ferrox::NewString(""));
    iap->FinalizeTransaction(ferrox::NewString("no-such-transaction"));
    iap->FinalizeTransaction(ferrox::NewString(gems));
    Pump();
    EXPECT_EQ(Store::DefaultStore()->Transactions().size(), 2u);
    EXPECT_TRUE(Queued("gems").first.empty());

    // Restoring reports every purchase again, then the end.
    Events().clear();
    // "gems" was finalized above and is still restored: restoring covers finished purchases too,
    // not just the queue.
    iap->RestoreCompletedTransactions();
    Pump();
    ASSERT_EQ(Events().size(), 5u);
    EXPECT_EQ(Events()[0], "restoring");
    // Sixteen characters cover the event, the product and the quantity with its trailing space;
    // the rest of the line is not compared.
    EXPECT_EQ(Events()[1].substr(0, 16), "restored gems 2 ");
    EXPECT_EQ(Events()[2].substr(0, 16), "restored euro 1 ");
    EXPECT_EQ(Events()[3].substr(0, 16), "restored wait 3 ");
    EXPECT_EQ(Events()[4], "restore finished");
    // The notification centre outlives the test, so an observer left behind would add "notified"
    // lines to later tests.
    Platform::DefaultNotificationCenter().RemoveObserver(token);
}

// Follows which identifiers are asked for and which products stay buyable over several requests,
// where the second starts before the first is answered.
TEST_F(BridgeTest, ValidationPassesFollowTheStore) {
    OpenStore(kProducts);
    ferrox::Ref<IAPCocoa> iap = IAPCocoa::New();
    // A second request while one runs replaces the identifiers; the running one answers.
    iap->ValidateProducts(Ids({"gems"}));
    // Made before any pump, so the first request is still running. Its answer holds "gems", and
    // "euro" is only remembered for the next request.
    iap->ValidateProducts(Ids({"euro"}));
    Pump();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"validating gems", "validating euro", "validated true"}));
    EXPECT_EQ(ValidatedIds(), std::vector<std::string>{"gems"});
    // Back in the foreground: the last identifiers are asked for again.
    Events().clear();
    // Posted by hand in place of a real return to the foreground. The bridge asks by itself here,
    // so no "validating" line is recorded.
    Platform::DefaultNotificationCenter().Post("UIApplicationWillEnterForegroundNotification");
    Pump();
    EXPECT_EQ(Events(), std::vector<std::string>{"validated true"});
    EXPECT_EQ(ValidatedIds(), std::vector<std::string>{"euro"});
    // An empty response: nothing new, and the products bought so far stay buyable.
    Events().clear();
    const int token = Platform::DefaultNotificationCenter().AddObserver(
        kResponseNotification, [](const std::string&, const Platform::UserInfo& info) {
            Events().push_back("notified " + info.at(kResponseProductsKey));
        });
    // A null array with count 0 is a valid empty request: it is still answered, with an empty JSON
    // array and "validated false".
    IAPValidateProducts(nullptr, 0);
    Pump();
    Platform::DefaultNotificationCenter().RemoveObserver(token);
    EXPECT_EQ(Events(), (std::vector<std::string>{"notified []", "validated false"}));
    const char* ids[] = {"unknown", "gems", nullptr};
    // The count of 1 stops the list before "gems". If it were ignored, "gems" would be found and
    // the answer would be "validated true".
    IAPValidateProducts(ids, 1);
    Pump();
    EXPECT_EQ(Events().back(), "validated false");
    Events().clear();
    iap->StartProcessing();
    // "euro" comes from the last response that had products; the two empty ones since then did not
    // clear it. No quantity is given, and the event shows 1.
    iap->StartTransaction(ferrox::NewString("euro"));
    Pump();
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].substr(0, 17), "completed euro 1 ");
}

// Errors of the store, and later the lack of a store, must come back as events with a message and
// a code.
TEST_F(BridgeTest, StoreFailuresArriveAsEvents) {
    // Lines that start with "!" set the store's behaviour instead of describing a product: the
    // error for product requests, the error for restoring, and payments turned off.
    OpenStore("gems\t4.99\ten_US\tpurchased\tGems\tG\n"
              "!request-error\t0\tCannot connect to the store\n"
              "!restore-error\t-1009\tOffline\n!payments-disabled\n");
    ferrox::Ref<IAPCocoa> iap = IAPCocoa::New();
    EXPECT_FALSE(iap->IsEnabled());
    iap->StartProcessing(); // restore results go to the queue's observers
    testing::internal::CaptureStderr();
    iap->ValidateProducts(Ids({"gems"}));
    Pump();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "IAP: products validation failed with error: Cannot connect to the store"),
              std::string::npos);
    iap->RestoreCompletedTransactions();
    Pump();
    EXPECT_EQ(Events(), (std::vector<std::string>{"validating gems",
                                                  "validation failed Cannot connect to the store 0",
                                                  "restoring", "restore failed Offline -1009"}));
    // The failed request left no request running.
    Store::UninstallStore();
    Events().clear();
    // If the failed request still counted as running, this call would only replace the identifiers
    // and no second failure would be recorded.
    iap->ValidateProducts(Ids({"gems"}));
    iap->RestoreCompletedTransactions();
    Pump();
    // Both calls return before either failure is delivered, so "validating" and "restoring" come
    // first and the failures follow when the loop is pumped.
    EXPECT_EQ(Events(), (std::vector<std::string>{"validating gems", "restoring",
                                                  "validation failed No store is available 0",
                                                  "restore failed No store is available 0"}));
}

// The child buys with the native entry points only and ends without finishing the purchase.
int BuyInChild(const std::string& folder) {
    std::string error;
    // The return value becomes the child's exit status: 2 when the store did not open, 3 when the
    // purchase was not queued and saved, 0 when it was.
    if (!Store::InstallStore(folder, &error))
        return 2;
    // Nothing in the child listens to results; only the state of the queue matters here.
    IAPSetCallbacks(nullptr, nullptr, nullptr);
    IAPStartProcessing();
    const char* ids[] = {"gems", nullptr};
    IAPValidateProducts(ids, 1);
    // The first round delivers the product response, and only then can "gems" be bought; an
    // earlier attempt would be reported as not validated. The second round and the wait after the
    // loop carry the purchase through.
    for (int i = 0; i < 2; ++i) {
        Store::DefaultStore()->WaitIdle();
        Platform::GetMainRunLoop().RunPending();
        if (i == 0)
            IAPBuyWithProductID("gems", 5);
    }
    Store::DefaultStore()->WaitIdle();
    Platform::GetMainRunLoop().RunPending();
    // Both parts are needed: the parent can only find the transaction if the queue was also saved.
    const bool queued =
        Store::DefaultStore()->Transactions().size() == 1 && Store::DefaultStore()->QueueSaved();
    IAPStopProcessing();
    Store::UninstallStore();
    return queued ? 0 : 3;
}

TEST_F(BridgeTest, UnfinishedPaidTransactionsReturnInTheNextProcess) {
    OpenStore(kProducts);
    // The store works on a thread of its own and fork copies only the calling thread, so the child
    // has to start without a store and open its own.
    Store::UninstallStore();
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the child at once, without running the test framework's remaining tests or the
    // exit handlers copied from the parent.
    if (child == 0)
        _exit(BuyInChild(m_Folder.string()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // This process: the paid purchase is reported again when processing starts.
    std::string error;
    ASSERT_TRUE(Store::InstallStore(m_Folder.string(), &error)) << error;
    // The transaction is in the queue as soon as the store is installed, before processing starts.
    const auto [id, receipt] = Queued("gems");
    ASSERT_FALSE(id.empty());
    ASSERT_FALSE(receipt.empty());
    ferrox::Ref<IAPCocoa> iap = IAPCocoa::New();
    // No product was validated in this process: a saved transaction is reported without that, with
    // its quantity of 5 and the same identifier and receipt.
    iap->StartProcessing();
    Pump();
    EXPECT_EQ(Events(), std::vector<std::string>{"completed gems 5 " + id + " " + receipt});
    iap->FinalizeTransaction(ferrox::NewString(id));
    Pump();
    iap->StopProcessing();

    // Finished: the next run hears nothing.
    Store::UninstallStore();
    // Opening the same folder again stands for another run; an empty queue now means that
    // finishing the transaction was saved as well.
    ASSERT_TRUE(Store::InstallStore(m_Folder.string(), &error)) << error;
    Events().clear();
    iap->StartProcessing();
    Pump();
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Store::DefaultStore()->Transactions().empty());
}

TEST(Base64Test, StandardAlphabetWithPadding) {
    // The lengths cover each padding case: one byte left over gives "==", two give "=", none gives
    // no padding. The last case splits into the values 62, 63, 62, 63, the two symbols that differ
    // between base64 alphabets.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xfb\xff\xbf", 3), "+/+/"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Base64(bytes), text);
}

} // namespace
} // namespace Tarnwick::Plugins::Purchases
