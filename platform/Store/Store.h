// The stand-in platform store: products with prices in their locale's currency, a payment
// queue whose unfinished transactions are kept in a file across runs, restores of earlier
// purchases, and opaque receipts. Every answer (product responses, transaction updates, restore
// results) reaches its delegate or observer on the store's own thread.
//
// The products file is text, one entry a line, fields separated by tabs; "#" starts a comment:
//   <identifier> <price> <locale> <outcome> <title> <description>
// with the identifier of letters, digits, ".", "_" and "-", the price a decimal text ("4.99",
// at most 1000000), the locale an ICU locale with a country ("en_US"), a title that is not
// empty, title and description (and a failure's message) UTF-8 text without control characters,
// and the outcome of buying it: "purchased", "purchased-no-receipt", "deferred" (approved later),
// "cancelled", or "failed:<code>:<message>". Lines starting with "!" script the store itself:
//   !request-error <code> <message>   every products request fails
//   !restore-error <code> <message>   every restore fails
//   !payments-disabled                the device may not make payments
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Tarnwick::Platform::Store {

struct StoreError {
    std::int32_t code = 0;
    std::string localizedDescription;
};

// What a price locale tells: filled from ICU's data for the locale.
struct PriceLocale {
    std::string localeIdentifier;
    std::string currencySymbol;
    std::string currencyCode;
    std::string countryCode;
};

struct Product {
    std::string productIdentifier;
    std::string localizedTitle;
    std::string localizedDescription;
    double price = 0;
    PriceLocale priceLocale;
};

// The price as the locale writes an amount of its currency ("$4.99", "4,99 €"); empty when
// ICU cannot format it.
std::string FormatPrice(double price, const std::string& localeIdentifier);
// The locale's currency and country; nullopt (and `error` set) for a locale without them.
std::optional<PriceLocale> PriceLocaleFor(const std::string& localeIdentifier,
                                          std::string* error = nullptr);

enum class TransactionState : std::int32_t {
    Purchasing = 0,
    Purchased = 1,
    Failed = 2,
    Restored = 3,
    Deferred = 4,
};

struct Payment {
    std::string productIdentifier;
    std::int32_t quantity = 1;
};

struct Transaction {
    std::string transactionIdentifier;
    Payment payment;
    TransactionState state = TransactionState::Purchasing;
    std::optional<StoreError> error; // for a failed transaction
    std::string receipt;             // raw bytes; empty when there is none
};

using TransactionRef = std::shared_ptr<const Transaction>;

class ProductsRequestDelegate {
public:
    virtual ~ProductsRequestDelegate() = default;
    virtual void DidReceiveResponse(const std::vector<Product>& products) = 0;
    virtual void DidFail(const StoreError& error) = 0;
};

class PaymentTransactionObserver {
public:
    virtual ~PaymentTransactionObserver() = default;
    virtual void UpdatedTransactions(const std::vector<TransactionRef>& transactions) = 0;
    virtual void RemovedTransactions(const std::vector<TransactionRef>& transactions) = 0;
    virtual void RestoreCompletedTransactionsFailed(const StoreError& error) = 0;
    virtual void RestoreCompletedTransactionsFinished() = 0;
};

// The outcome scripted for one product.
struct ScriptedProduct {
    Product product;
    enum class Outcome {
        Purchased,
        PurchasedNoReceipt,
        Deferred,
        Cancelled,
        Failed
    } outcome = Outcome::Purchased;
    StoreError failure; // for Failed
};

struct StoreScript {
    std::vector<ScriptedProduct> products;
    std::optional<StoreError> requestError;
    std::optional<StoreError> restoreError;
    bool paymentsDisabled = false;
};

// Reads a products file; nullopt with `error` naming the file and line when it is malformed.
std::optional<StoreScript> ReadProductsFile(const std::string& path, std::string* error);
std::optional<StoreScript> ParseProducts(const std::string& text, std::string* error);

class Store {
public:
    // The queue file holds the unfinished transactions and the purchases a restore reports;
    // it is read now and written after every change. Null (and `error` set) when either file
    // is unreadable or malformed.
    static std::unique_ptr<Store> Open(const std::string& productsPath,
                                       const std::string& queuePath, std::string* error);
    Store(StoreScript script, std::string queuePath);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Answers the delegate on the store's thread with the known products among `identifiers`
    // (in the products file's order). The delegate must outlive the answer.
    void StartProductsRequest(std::set<std::string> identifiers, ProductsRequestDelegate* delegate);

    // The payment queue. Observers must be removed before they go.
    void AddTransactionObserver(PaymentTransactionObserver* observer);
    void RemoveTransactionObserver(PaymentTransactionObserver* observer);
    // The unfinished transactions, oldest first.
    std::vector<TransactionRef> Transactions() const;
    void AddPayment(const Product& product, std::int32_t quantity);
    void FinishTransaction(const TransactionRef& transaction);
    void RestoreCompletedTransactions();
    bool CanMakePayments() const;

    // Waits until the store's thread has answered everything asked so far.
    void WaitIdle();
    // As WaitIdle, at most `limit`: false when it ran out.
    bool WaitIdleFor(std::chrono::milliseconds limit);
    // False when the last write of the queue file failed.
    bool QueueSaved() const;

private:
    struct Purchase {
        Payment payment;
    };
    void Post(std::function<void()> task);
    void Run();
    void Update(const std::vector<TransactionRef>& transactions);
    std::shared_ptr<Transaction> NewTransaction(const Payment& payment, TransactionState state);
    void Replace(const std::shared_ptr<Transaction>& transaction);
    bool LoadQueue(std::string* error);
    void SaveQueueLocked();
    const ScriptedProduct* Find(const std::string& identifier) const;

    const StoreScript m_Script;
    const std::string m_QueuePath;

    mutable std::mutex m_Mutex; // the queue, the purchases and the observers
    std::vector<std::shared_ptr<const Transaction>> m_Queue;
    std::vector<Purchase> m_Purchases;
    std::vector<PaymentTransactionObserver*> m_Observers;
    bool m_Saved = true;

    std::mutex m_CallMutex; // held while the store's thread answers
    std::mutex m_TaskMutex;
    std::condition_variable m_TaskSignal;
    std::condition_variable m_IdleSignal;
    std::deque<std::function<void()>> m_Tasks;
    bool m_Busy = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

// The store's catalogue, what it sells when nothing replaces it: the products file
// "<data folder>/Store/products.txt", delivered with the application beside its bundle data
// (outside "Data", which is the game's) as the store's own list, not the game's (the data folder
// defaults to the application's).
std::string CatalogueFilePath(std::string dataFolder = {});

// The store of the process, kept in "<folder>/Store/": "paymentqueue.db" beside the player
// preferences and the keychain (the folder defaults to the application's persistent data
// folder). Its products come from "<folder>/Store/products.txt" when that file exists (a test or
// a developer scripts the store there; it replaces the catalogue whole), else from the catalogue
// of `dataFolder`; with neither the store sells nothing. False with `error` set when it cannot
// be opened (a products file that is malformed names its path and line); the store stays as it
// was.
bool InstallStore(std::string folder = {}, std::string* error = nullptr,
                  std::string dataFolder = {});
void UninstallStore();
Store* DefaultStore();
// Tests install a store of their own; null removes it.
void SetDefaultStore(std::unique_ptr<Store> store);

} // namespace Tarnwick::Platform::Store
