// Vorn.IAP: in-app purchases for the game. IIAP is the one interface the purchase service
// uses; IAPBase keeps the class-wide product maps and events and checks arguments; IAPCocoa
// asks the platform store through the native purchase kit (PurchaseKit.h).
#pragma once

#include "Platform/Purchases/PurchaseKit.h"

#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ferrox {
// The name alone is enough here: the header uses Image only as a reference parameter of
// RegisterPurchasesClasses.
class Image;
}

namespace Vorn::IAP {

// Read-only view of a store product. It has getters and no setters, so code that should not alter
// a record can be handed this type, while whoever fills the record works with Product itself.
class IIAPProduct {
    FERROX_INTERFACE(IIAPProduct)
public:
    virtual ~IIAPProduct() = default;
    virtual ferrox::StringRef get_title() const = 0;
    virtual ferrox::StringRef get_description() const = 0;
    virtual ferrox::StringRef get_productIdentifier() const = 0;
    // A Decimal holds a price such as 4.99 exactly, as 499 with two decimal places, which a binary
    // float cannot do. The native CreateProduct callback passes the price as a float, so a
    // conversion lies between the two.
    virtual System::Decimal get_price() const = 0;
    virtual ferrox::StringRef get_priceAsString() const = 0;
    virtual ferrox::StringRef get_currencySymbol() const = 0;
    virtual ferrox::StringRef get_currencyCode() const = 0;
    virtual ferrox::StringRef get_localeIdentifier() const = 0;
    virtual ferrox::StringRef get_countryCode() const = 0;
};

// One list of type, name and flags, expanded with whichever macro is passed as F. Product declares
// its members from it, so a field added here becomes a member at once, but its getter, its setter
// and its part in Equals still have to be written by hand.
#define VORN_IAP_PRODUCT_FIELDS(F)                                                                 \
    F(ferrox::StringRef, _title, ferrox::kFieldPrivate)                                            \
    F(ferrox::StringRef, _description, ferrox::kFieldPrivate)                                      \
    F(ferrox::StringRef, _productIdentifier, ferrox::kFieldPrivate)                                \
    F(System::Decimal, _price, ferrox::kFieldPrivate)                                              \
    F(ferrox::StringRef, _priceAsString, ferrox::kFieldPrivate)                                    \
    F(ferrox::StringRef, _currencySymbol, ferrox::kFieldPrivate)                                   \
    F(ferrox::StringRef, _currencyCode, ferrox::kFieldPrivate)                                     \
    F(ferrox::StringRef, _localeIdentifier, ferrox::kFieldPrivate)                                 \
    F(ferrox::StringRef, _countryCode, ferrox::kFieldPrivate)

// A mutable record of one product. The product maps key it by a separate std::string, so changing
// the identifier of a record already in a map leaves the old key in place. The hash also follows
// the identifier, so a record should keep it while it sits in a hashed collection.
class Product final : public System::Object, public IIAPProduct {
    FERROX_CLASS(Product, System::Object)
public:
    VORN_IAP_PRODUCT_FIELDS(FERROX_DECLARE_FIELD)
    Product() = default;
    // Gives a record whose fields are still to be filled; the caller sets them before handing it
    // on, as IAPDummy::TestProduct does.
    static ferrox::Ref<Product> New();

    ferrox::StringRef get_title() const override { return _title; }
    ferrox::StringRef get_description() const override { return _description; }
    ferrox::StringRef get_productIdentifier() const override { return _productIdentifier; }
    System::Decimal get_price() const override { return _price; }
    ferrox::StringRef get_priceAsString() const override { return _priceAsString; }
    ferrox::StringRef get_currencySymbol() const override { return _currencySymbol; }
    ferrox::StringRef get_currencyCode() const override { return _currencyCode; }
    ferrox::StringRef get_localeIdentifier() const override { return _localeIdentifier; }
    ferrox::StringRef get_countryCode() const override { return _countryCode; }
    // The text setters take their reference by value and move it into the field, so a caller can
    // move its own reference in or keep a copy, with the same setter serving both.
    void set_title(ferrox::StringRef v) { _title = std::move(v); }
    void set_description(ferrox::StringRef v) { _description = std::move(v); }
    void set_productIdentifier(ferrox::StringRef v) { _productIdentifier = std::move(v); }
    void set_price(System::Decimal v) { _price = v; }
    void set_priceAsString(ferrox::StringRef v) { _priceAsString = std::move(v); }
    void set_currencySymbol(ferrox::StringRef v) { _currencySymbol = std::move(v); }
    void set_currencyCode(ferrox::StringRef v) { _currencyCode = std::move(v); }
    void set_localeIdentifier(ferrox::StringRef v) { _localeIdentifier = std::move(v); }
    void set_countryCode(ferrox::StringRef v) { _countryCode = std::move(v); }

    // Same run-time class and all nine properties equal (texts by value, the price by value).
    bool Equals(const System::Object* other) const;
    // The product identifier's hash, 0 without one.
    std::int32_t GetHashCode() const;
};

// The events' handler types.
using TransactionHandler = System::Action<ferrox::StringRef, std::int32_t, ferrox::StringRef,
                                          ferrox::StringRef>; // product, quantity, id, receipt
using TransactionFailedHandler =
    System::Action<ferrox::StringRef, ferrox::StringRef, std::int32_t>; // product, message, code
using ProductHandler = System::Action<ferrox::StringRef>;
using ProductsValidatedHandler = System::Action<bool>;
using ErrorHandler = System::Action<ferrox::StringRef, std::int32_t>; // message, code
using NotificationHandler = System::Action<>;
using ProductIdsHandler = System::Action<ferrox::ArrayRef<ferrox::StringRef>>;

// Raises an event; a delegate whose handlers were all removed raises nothing.
template <class D, class... A> void Raise(const ferrox::Ref<D>& handlers, A&&... args) {
    // The test is what lets callers raise events without checking first. The argument pack may be
    // empty: Raise(s.onFinishedRestoring) ends as Invoke() with no arguments.
    if (handlers)
        handlers->Invoke(std::forward<A>(args)...);
}

// The twelve events: (name, handler type).
#define VORN_IAP_EVENTS(E)                                                                         \
    E(onTransactionCompleted, TransactionHandler)                                                  \
    E(onTransactionFailed, TransactionFailedHandler)                                               \
    E(onTransactionCancelled, ProductHandler)                                                      \
    E(onTransactionRestored, TransactionHandler)                                                   \
    E(onTransactionStarted, ProductHandler)                                                        \
    E(onTransactionDeferred, ProductHandler)                                                       \
    E(onProductsValidated, ProductsValidatedHandler)                                               \
    E(onProductsValidationFailed, ErrorHandler)                                                    \
    E(onFinishedRestoring, NotificationHandler)                                                    \
    E(onFinishedRestoringWithError, ErrorHandler)                                                  \
    E(onStartedProductsValidation, ProductIdsHandler)                                              \
    E(onStartedRestoring, NotificationHandler)

// Makes one subscribe and one unsubscribe method per event by pasting the name:
// onProductsValidated gives add_onProductsValidated and remove_onProductsValidated. Both are pure
// virtual, so an event added to VORN_IAP_EVENTS has to be implemented by each concrete IIAP class.
#define VORN_IAP_DECLARE_ABSTRACT_EVENT(name_, type_)                                              \
    virtual void add_##name_(ferrox::Ref<type_> value) = 0;                                        \
    virtual void remove_##name_(ferrox::Ref<type_> value) = 0;
// The overriding twin of the macro above. It only declares, so the bodies must be defined in a
// source file, for which the same event list can be expanded again.
#define VORN_IAP_DECLARE_EVENT(name_, type_)                                                       \
    void add_##name_(ferrox::Ref<type_> value) override;                                           \
    void remove_##name_(ferrox::Ref<type_> value) override;

// The request methods return nothing; what becomes of a validation, a purchase or a restore is
// told through the events. Handlers therefore belong in place before the first request is made.
class IIAP {
    FERROX_INTERFACE(IIAP)
public:
    virtual ~IIAP() = default;
    // Twelve events with two methods each give 24 pure virtual methods here.
    VORN_IAP_EVENTS(VORN_IAP_DECLARE_ABSTRACT_EVENT)
    virtual void StartProcessing() = 0;
    virtual void StopProcessing() = 0;
    // The answer may come during the call or after it: IAPDummy ends its pass before returning,
    // IAPEditor waits for a timer. A caller that subscribes to onProductsValidated after this call
    // can miss the event.
    virtual void ValidateProducts(ferrox::ArrayRef<ferrox::StringRef> products) = 0;
    virtual ferrox::ArrayRef<ferrox::Ref<Product>> GetValidatedProducts() = 0;
    virtual std::int32_t GetValidatedProductsCount() = 0;
    virtual ferrox::Ref<Product> GetValidatedProduct(ferrox::StringRef productIdentifier) = 0;
    virtual void StartTransaction(ferrox::StringRef product) = 0;
    virtual void StartTransaction(ferrox::StringRef product, std::int32_t quantity) = 0;
    virtual void RestoreCompletedTransactions() = 0;
    // Takes the transaction's ID, the third argument of a TransactionHandler, and not the product
    // identifier that StartTransaction takes.
    virtual void FinalizeTransaction(ferrox::StringRef transactionID) = 0;
    virtual bool IsEnabled() = 0;
};

// Splits each bridge in two: the public methods answer IIAP for all bridges, and the protected
// virtual methods with IAP in their names are the store-specific part. IAPCocoa overrides the
// protected ones and leaves the public ones alone, so behaviour common to all stores belongs in
// the public methods.
class IAPBase : public System::Object, public IIAP {
    FERROX_CLASS(IAPBase, System::Object)
public:
    IAPBase() = default;
    static ferrox::Ref<IAPBase> New();

    VORN_IAP_EVENTS(VORN_IAP_DECLARE_EVENT)
    void StartProcessing() override;
    void StopProcessing() override;
    void ValidateProducts(ferrox::ArrayRef<ferrox::StringRef> products) override;
    ferrox::ArrayRef<ferrox::Ref<Product>> GetValidatedProducts() override;
    std::int32_t GetValidatedProductsCount() override;
    ferrox::Ref<Product> GetValidatedProduct(ferrox::StringRef productIdentifier) override;
    void StartTransaction(ferrox::StringRef product) override;
    void StartTransaction(ferrox::StringRef product, std::int32_t quantity) override;
    void RestoreCompletedTransactions() override;
    void FinalizeTransaction(ferrox::StringRef transactionID) override;
    bool IsEnabled() override;

    // The class-wide state, shared by every instance of every subclass.
    using ProductMap = std::vector<std::pair<std::string, ferrox::Ref<Product>>>;
    // The two maps are kept apart so that the accepted set can stay as it was while a new pass is
    // filled product by product. They are vectors of pairs because position matters: IAPEditor's
    // emulated purchase picks its outcome from a product's index in validatedProducts.
    struct Shared {
        ProductMap validatedProducts; // the set last accepted, in insertion order
        ProductMap updatedProducts;   // the pass being filled
// Turns the event list into one delegate field per event. As the fields are class-wide, a handler
// added through one bridge also hears what another bridge raises, and it stays subscribed when the
// bridge it was added through is gone.
#define VORN_IAP_SHARED_EVENT(name_, type_) ferrox::Ref<type_> name_;
        VORN_IAP_EVENTS(VORN_IAP_SHARED_EVENT)
#undef VORN_IAP_SHARED_EVENT
    };
    // Hands out the state itself and not a copy, so changes made through the reference are seen by
    // every bridge. Being static, it can also be reached from code with no bridge at hand, such as
    // the native callbacks and the emulation's timer steps.
    static Shared& State();
    // Back to no products and do-nothing handlers (for a fresh start in tests).
    static void ResetState();

    // Adds a record to the pass being filled (a second record of an identifier replaces the
    // first in its place).
    static void AddUpdatedProduct(const ferrox::Ref<Product>& product);
    // Ends a validation pass and raises onProductsValidated(changed).
    static void finishProductsValidation();

protected:
    // An override must lead to one AddUpdatedProduct call per product found and then to
    // finishProductsValidation, at once or later. Without that last call the pass stays open and
    // onProductsValidated is not raised for it.
    virtual void ValidateIAPProducts(ferrox::ArrayRef<ferrox::StringRef> products);
    // Empty and not pure virtual, so a store with nothing to start or stop needs no override.
    virtual void StartIAPProcessing() {}
    virtual void StopIAPProcessing() {}
    virtual void FinalizeIAPTransaction(ferrox::StringRef transactionID);
    // Returns nothing, so an override has to report the purchase's outcome through the transaction
    // events.
    virtual void BuyIAPWithProductID(ferrox::StringRef productId, std::int32_t quantity);
    // A bridge counts as disabled until it overrides this.
    virtual bool IsIAPEnabled() {
        return false;
    }
    // Does nothing by default, not even raising onFinishedRestoring; an override that starts a
    // restore has to see that its end is reported.
    virtual void RestoreCompletedIAPTransactions() {}
};

// The native callbacks are static and carry no instance or context argument, so they can find the
// handlers and the product maps only through the class-wide state of IAPBase. Requests go out
// through the protected overrides and answers come back through the callbacks.
class IAPCocoa final : public IAPBase {
    FERROX_CLASS(IAPCocoa, IAPBase)
public:
    // TransactionUpdated receives its state as a plain int32, so these numbers are an agreement
    // with the native side: a 3 means Restored. Keep the values fixed when adding or reordering
    // names.
    enum class TransactionState : std::int32_t {
        Purchasing = 0,
        Purchased = 1,
        Failed = 2,
        Restored = 3,
        Deferred = 4,
        Unknown = 5,
    };

    // The callbacks handed to the native side.
    using CreateProductCallback = IAPProductCallback;
    using TransactionUpdatedCallback = IAPTransactionCallback;
    using RestoreFinishedCallback = IAPRestoreCallback;

    IAPCocoa() = default;
    // Hands the three callbacks to the installed purchase kit.
    static ferrox::Ref<IAPCocoa> New();

    // The native callbacks (entered on the main thread; a handler's failure is logged and goes
    // no further).
    static void CreateProduct(const char* title, const char* description,
                              const char* productIdentifier, float price, const char* priceAsString,
                              const char* currencySymbol, const char* currencyCode,
                              const char* localeIdentifier, const char* countryCode);
    // One entry point for all transaction states, with state telling them apart. The error
    // arguments are part of every call, whether or not the transaction failed.
    static void TransactionUpdated(const char* productIdentifier, std::int32_t state,
                                   const char* transactionIdentifier, const char* receipt,
                                   std::int32_t quantity, std::int32_t errorCode,
                                   const char* errorDescription);
    // The single callback for the end of a restore, good or bad, while the events keep the two
    // apart as onFinishedRestoring and onFinishedRestoringWithError.
    static void RestoreFinished(const char* errorDescription, std::int32_t errorCode);

protected:
    // The products asked for come back one by one through CreateProduct, not from this call.
    void ValidateIAPProducts(ferrox::ArrayRef<ferrox::StringRef> products) override;
    void StartIAPProcessing() override;
    void StopIAPProcessing() override;
    void FinalizeIAPTransaction(ferrox::StringRef transactionID) override;
    // Progress and outcome arrive through TransactionUpdated, which may report several states for
    // one purchase, such as Purchasing and then Purchased.
    void BuyIAPWithProductID(ferrox::StringRef productId, std::int32_t quantity) override;
    bool IsIAPEnabled() override;
    void RestoreCompletedIAPTransactions() override;
};

// Registers the Vorn.IAP classes (the products, the bridges and the emulation); the timer
// behaviour goes with the engine-facing classes (RegisterIAPEmulationTimer).
void RegisterPurchasesClasses(ferrox::Image& image);

} // namespace Vorn::IAP
