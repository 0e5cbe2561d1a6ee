/*
 * Connects the game's C purchase functions to the platform store. Calls go straight to the store,
 * while its answers arrive at one long-lived observer, which posts them to the main run loop;
 * there the state is updated and the game's callbacks are called. Products must be validated
 * before they can be bought, because a purchase looks its product up in the last validated set. A
 * paid transaction is reported with its receipt and stays open until the game finalizes it, while
 * a failed one is finished right after its report. Callbacks should be set first, since an event
 * without one is dropped.
 */
#include "Purchases/IAPBridge.h"

#include "Host/MainRunLoop.h"
#include "Host/NotificationCenter.h"
#include "Store/Store.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace Tarnwick::Plugins::Purchases {

namespace {

namespace Store = Tarnwick::Platform::Store;
using Platform::GetMainRunLoop;

// The application's will-enter-foreground notification.
constexpr const char* kWillEnterForeground = "UIApplicationWillEnterForegroundNotification";

void Console(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Returns a pointer into text, so text must outlive its use. Null tells the game "absent", which
// an empty string would not.
const char* OrNull(const std::string& text, bool present) {
    return present ? text.c_str() : nullptr;
}

// All null until IAPSetCallbacks; the senders below check before calling.
struct Callbacks {
    IAPProductCallback product = nullptr;
    IAPTransactionCallback transaction = nullptr;
    IAPRestoreCallback restore = nullptr;
} s_Callbacks;

// One callback carries three kinds of message. A product has its fields filled in; a failure has a
// null title and id, the error text as description and the error code as price; all nulls with
// price 0 mark the end of a list.
void SendProduct(const char* title, const char* description, const char* id, float price,
                 const char* priceText, const char* symbol, const char* code, const char* locale,
                 const char* country) {
    if (s_Callbacks.product)
        s_Callbacks.product(title, description, id, price, priceText, symbol, code, locale,
                            country);
}

// The strings are borrowed for the length of the call, so a receiver must copy what it wants to
// keep. State is the number of the store's TransactionState.
void SendTransaction(const std::string& productId, std::int32_t state, const char* transactionId,
                     const char* receipt, std::int32_t quantity, std::int32_t errorCode,
                     const char* errorDescription) {
    if (s_Callbacks.transaction)
        s_Callbacks.transaction(productId.c_str(), state, transactionId, receipt, quantity,
                                errorCode, errorDescription);
}

// The product-request delegate and payment-queue observer. The store calls it on its own
// thread; everything it does there is to post to the main run loop.
class IAPObserver final : public Store::ProductsRequestDelegate,
                          public Store::PaymentTransactionObserver {
public:
    // Main thread: the bridge's state.
    std::set<std::string> productIDs;
    // By product identifier; IAPBuyWithProductID sells only what is in here.
    std::map<std::string, Store::Product> validatedProducts;
    // True from the start of a request until its response or failure has been handled on the main
    // thread.
    bool requestingProducts = false;
    // The store this observer was added to, kept so that IAPStopProcessing can tell whether the
    // default store is still the same one.
    Store::Store* attachedTo = nullptr;

    void RequestProducts(const std::set<std::string>& ids) {
        if (requestingProducts)
            return; // the running request answers
        // Set before the store is called, so that a second request cannot start beside this one.
        // Both HandleResponse and DidFail clear it.
        requestingProducts = true;
        if (Store::Store* store = Store::DefaultStore()) {
            store->StartProductsRequest(ids, this);
            return;
        }
        // Takes the same path as a failure from the store: the flag is cleared and the game is
        // told through the main loop.
        DidFail({0, "No store is available"});
    }

    void DidReceiveResponse(const std::vector<Store::Product>& products) override {
        // The list is captured by copy, because the reference is good only during this call.
        // Capturing this is fine, as the observer is never deleted.
        GetMainRunLoop().Post([this, products] { HandleResponse(products); });
    }

    void DidFail(const Store::StoreError& error) override {
        GetMainRunLoop().Post([this, error] {
            requestingProducts = false;
            // The code goes in the price slot: error 2 arrives as price 2.0.
            SendProduct(nullptr, error.localizedDescription.c_str(), nullptr,
                        static_cast<float>(error.code), nullptr, nullptr, nullptr, nullptr,
                        nullptr);
            Console("IAP: products validation failed with error: " + error.localizedDescription +
                    " (" + std::to_string(error.code) + ")");
        });
    }

    void UpdatedTransactions(const std::vector<Store::TransactionRef>& transactions) override {
        for (const Store::TransactionRef& t : transactions) {
            const auto state = static_cast<std::int32_t>(t->state);
            // States 0 to 4 are passed on. Another value skips that one transaction, and the rest
            // of the batch still goes through.
            if (state < 0 || state > 4) {
                Console("IAP: incorrect transaction state encountered");
                continue;
            }
            GetMainRunLoop().Post([t] { HandleTransaction(t); });
        }
    }

    // Logged only; the game gets no callback for a removal.
    void RemovedTransactions(const std::vector<Store::TransactionRef>& transactions) override {
        Console("IAP: " + std::to_string(transactions.size()) +
                " transaction(s) removed from the queue");
    }

    void RestoreCompletedTransactionsFailed(const Store::StoreError& error) override {
        GetMainRunLoop().Post([error] {
            if (s_Callbacks.restore)
                s_Callbacks.restore(error.localizedDescription.c_str(), error.code);
        });
    }

    void RestoreCompletedTransactionsFinished() override {
        GetMainRunLoop().Post([] {
            // Null text with code 0 means success; a failure passes its text instead.
            if (s_Callbacks.restore)
                s_Callbacks.restore(nullptr, 0);
        });
    }

private:
    // Main thread. The order is the notification with the whole list as JSON, then one callback
    // per product, then the end marker. The notification is posted for an empty response too, with
    // "[]".
    void HandleResponse(const std::vector<Store::Product>& products) {
        nlohmann::json list = nlohmann::json::array();
        for (const Store::Product& p : products)
            list.push_back({{"productIdentifier", p.productIdentifier},
                            {"price", p.price},
                            {"priceLocale", p.priceLocale.localeIdentifier},
                            {"countryCode", p.priceLocale.countryCode},
                            {"currencyCode", p.priceLocale.currencyCode}});
        Platform::DefaultNotificationCenter().Post(kResponseNotification,
                                                   {{kResponseProductsKey, list.dump()}});
        std::map<std::string, Store::Product> received;
        for (const Store::Product& p : products) {
            // For a repeated identifier the last entry wins. Two entries with the same id give two
            // callbacks but count as one product.
            received[p.productIdentifier] = p;
            // Formatted from the price as received, before the cast to float below can round it.
            const std::string priceText =
                Store::FormatPrice(p.price, p.priceLocale.localeIdentifier);
            SendProduct(p.localizedTitle.c_str(), p.localizedDescription.c_str(),
                        p.productIdentifier.c_str(), static_cast<float>(p.price), priceText.c_str(),
                        p.priceLocale.currencySymbol.c_str(), p.priceLocale.currencyCode.c_str(),
                        p.priceLocale.localeIdentifier.c_str(), p.priceLocale.countryCode.c_str());
        }
        // Taken before the move, which leaves the map with unspecified contents.
        const std::size_t count = received.size();
        // A response with products replaces the whole set instead of adding to it. An empty one
        // keeps the earlier set, so those products can still be bought.
        if (!received.empty())
            validatedProducts = std::move(received);
        // Cleared before the end marker, so that the game may start another validation from inside
        // that callback.
        requestingProducts = false;
        SendProduct(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The store answers on its own thread: a run that shows the prices can wait for this.
        Console("IAP: " + std::to_string(count) + " products validated");
    }

    static void HandleTransaction(const Store::TransactionRef& t) {
        const auto state = static_cast<std::int32_t>(t->state);
        const std::string& id = t->transactionIdentifier;
        const std::string receipt = Base64(t->receipt);
        // The receipt is passed on only for these two states; in the others the game gets null.
        const bool paid = t->state == Store::TransactionState::Purchased ||
                          t->state == Store::TransactionState::Restored;
        if (t->state == Store::TransactionState::Failed) {
            // A failed transaction may carry no error; a default one then stands in.
            const Store::StoreError error = t->error.value_or(Store::StoreError{});
            Console("IAP: Transaction failed with error: " + error.localizedDescription + " (" +
                    std::to_string(error.code) + ")");
            SendTransaction(t->payment.productIdentifier, state, OrNull(id, !id.empty()), nullptr,
                            t->payment.quantity, error.code, error.localizedDescription.c_str());
            // Finished here, after the report, so the game need not finalize a failure. The other
            // states are left for IAPFinalizeTransaction.
            if (Store::Store* store = Store::DefaultStore())
                store->FinishTransaction(t);
            return;
        }
        SendTransaction(t->payment.productIdentifier, state, OrNull(id, !id.empty()),
                        OrNull(receipt, paid), t->payment.quantity, 0, nullptr);
    }
};

IAPObserver* s_Observer = nullptr;

// Lives to the end of the process.
IAPObserver& Observer() {
    // Made on first use and never deleted, because posted tasks and the foreground handler keep
    // pointers to it.
    if (!s_Observer)
        s_Observer = new IAPObserver;
    return *s_Observer;
}

// Adapts the C functions to the game's interface. The leading :: is essential: without it each
// method would find itself by name and recurse without end.
class NativeKit final : public Vorn::IAP::PurchaseKit {
public:
    void IAPSetCallbacks(IAPProductCallback p, IAPTransactionCallback t,
                         IAPRestoreCallback r) override {
        ::IAPSetCallbacks(p, t, r);
    }
    void IAPValidateProducts(const char** ids, std::int32_t count) override {
        ::IAPValidateProducts(ids, count);
    }
    void IAPBuyWithProductID(const char* id, std::int32_t quantity) override {
        ::IAPBuyWithProductID(id, quantity);
    }
    void IAPRestoreTransactions() override { ::IAPRestoreTransactions(); }
    void IAPFinalizeTransaction(const char* id) override { ::IAPFinalizeTransaction(id); }
    void IAPStartProcessing() override { ::IAPStartProcessing(); }
    void IAPStopProcessing() override { ::IAPStopProcessing(); }
    std::int32_t IAPIsEnabled() override { return ::IAPIsEnabled(); }
};

} // namespace

// Standard Base64 with padding: "Man" gives "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==". Empty
// input gives an empty string.
std::string Base64(const std::string& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for every started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte from 0x80 up would be sign-extended, and v
        // >> 18 would index outside the alphabet.
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes are left. For "M" (77), v is 77 << 16, which gives indexes 19 and 16, so
    // "TQ", and then two '=' for the absent bytes.
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += two ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Vorn::IAP::PurchaseKit& NativePurchaseKit() {
    static NativeKit kit;
    return kit;
}

void InstallPurchases() {
    Vorn::IAP::PurchaseKitSlot().Install(&NativePurchaseKit());
}

// Takes only the kit out of its slot. The callbacks and the observer stay as they are;
// IAPStopProcessing is what detaches from the store.
void UninstallPurchases() {
    Vorn::IAP::PurchaseKitSlot().Reset();
}

} // namespace Tarnwick::Plugins::Purchases

using namespace Tarnwick::Plugins::Purchases;
namespace Store = Tarnwick::Platform::Store;

extern "C" {

void IAPSetCallbacks(IAPProductCallback productCallback, IAPTransactionCallback transactionCallback,
                     IAPRestoreCallback restoreCallback) {
    // Replaced on each call, so the latest set counts; a null pointer silences that kind of event.
    s_Callbacks = {productCallback, transactionCallback, restoreCallback};
    static bool listening = false; // the first call only
    if (listening)
        return;
    listening = true;
    IAPObserver& observer = Observer();
    Tarnwick::Platform::DefaultNotificationCenter().AddObserver(
        kWillEnterForeground, [&observer](const std::string&, const Tarnwick::Platform::UserInfo&) {
            // Asks again for the ids of the last IAPValidateProducts call, so the products are
            // refreshed when the user comes back. Ignored while a request is running.
            observer.RequestProducts(observer.productIDs);
        });
}

// Reads up to count ids but stops at the first null: {"a", "b", null, "c"} with count 4 gives a
// and b. The set drops duplicates and copies the text, so the caller may free its array
// afterwards.
void IAPValidateProducts(const char** ids, std::int32_t count) {
    IAPObserver& observer = Observer();
    observer.productIDs.clear();
    if (ids)
        for (std::int32_t i = 0; i < count && ids[i]; ++i)
            observer.productIDs.insert(ids[i]);
    observer.RequestProducts(observer.productIDs);
}

// Takes the store's own product record from the validated set, not just the id. A null id becomes
// "" and goes through the same lookup.
void IAPBuyWithProductID(const char* productId, std::int32_t quantity) {
    const std::string id = productId ? productId : "";
    IAPObserver& observer = Observer();
    const auto found = observer.validatedProducts.find(id);
    Store::Store* store = Store::DefaultStore();
    if (found != observer.validatedProducts.end() && store) {
        store->AddPayment(found->second, quantity);
        return;
    }
    // Reported, not dropped: the game waits for an answer to every purchase it starts.
    Console("IAP: attempt to purchase non-validated item " + id + ", reporting it as failed");
    // id and quantity are copied, since the task may run after the caller's string is gone. The
    // report has no transaction id, so there is nothing for the game to finalize.
    Tarnwick::Platform::GetMainRunLoop().Post([id, quantity] {
        const std::string message = "Product " + id + " has not been validated";
        SendTransaction(id, static_cast<std::int32_t>(Store::TransactionState::Failed), nullptr,
                        nullptr, quantity, 0, message.c_str());
    });
}

void IAPRestoreTransactions() {
    if (Store::Store* store = Store::DefaultStore()) {
        store->RestoreCompletedTransactions();
        return;
    }
    // Called directly, but the game still hears of it through the main loop, with code 0 as the
    // error.
    Observer().RestoreCompletedTransactionsFailed({0, "No store is available"});
}

void IAPFinalizeTransaction(const char* transactionId) {
    // An empty id must not reach the search: a transaction that has no identifier yet would
    // compare equal and be finished.
    if (!transactionId || !*transactionId)
        return;
    Store::Store* store = Store::DefaultStore();
    if (!store)
        return;
    for (const Store::TransactionRef& t : store->Transactions()) {
        if (t->transactionIdentifier == transactionId) {
            store->FinishTransaction(t);
            // Leaves at once, since finishing may change the queue being walked. An id that
            // matches nothing is ignored.
            return;
        }
    }
}

void IAPStartProcessing() {
    Store::Store* store = Store::DefaultStore();
    if (!store)
        return;
    IAPObserver& observer = Observer();
    // Attached before the queue is read, so a transaction that arrives in between is not missed.
    // The replay then reports those already waiting, such as purchases not finalized earlier.
    store->AddTransactionObserver(&observer);
    observer.attachedTo = store;
    observer.UpdatedTransactions(store->Transactions());
}

void IAPStopProcessing() {
    IAPObserver& observer = Observer();
    // Removes the observer only from the store it was added to. If the default store has changed,
    // the old pointer is compared and cleared but never followed.
    if (Store::Store* store = Store::DefaultStore(); store && store == observer.attachedTo)
        store->RemoveTransactionObserver(&observer);
    observer.attachedTo = nullptr;
}

// Returns 0 both when there is no store and when the store does not allow payments.
std::int32_t IAPIsEnabled() {
    Store::Store* store = Store::DefaultStore();
    return store && store->CanMakePayments() ? 1 : 0;
}

} // extern "C"
