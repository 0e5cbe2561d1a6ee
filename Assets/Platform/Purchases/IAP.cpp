/*
 * Connects the game's purchase calls to a native purchase kit and turns the kit's callbacks into
 * events. IAPBase checks arguments, raises the "started" events and calls overridable steps;
 * IAPCocoa fills these in by calling the kit in the service slot. Answers come back through three
 * static callbacks registered in IAPCocoa::New, so a bridge must be made before any result can
 * arrive. Product lists and event handlers live in one process-wide state shared by all bridges.
 * Products are gathered one by one during a validation and replace the validated list only when it
 * finishes.
 */
#include "Platform/Purchases/IAP.h"
#include "Platform/Purchases/IAPEmulation.h"
#include "Platform/Purchases/PurchaseKit.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <exception>
#include <string>

ONDRA_DEFINE_SERVICE_SLOT(Vorn::IAP::PurchaseKitSlot, Vorn::IAP::PurchaseKit,
                          Vorn::IAP::NullPurchaseKit)

namespace Vorn::IAP {

void RegisterEmulationStepClass(ferrox::Image& image);

namespace {

class BridgeLogger : public Diagnostics::LoggerSingleton<BridgeLogger> {
public:
    static constexpr std::string_view kClassName = "IAPCocoa";
    BridgeLogger() { SetLoggerName("Vorn.IAP.IAPCocoa"); }
};

// Puts the parameter on a second line of the message, for example "Parameter name: products".
[[noreturn]] void ThrowArgument(std::string_view message, std::string_view parameter) {
    ferrox::Throw<System::ArgumentException>(std::string(message) +
                                             "\nParameter name: " + std::string(parameter));
}

// Two nulls are equal, but null and an empty string are not.
bool SameText(const System::String* a, const System::String* b) {
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->Equals(b);
}

// Keeps the difference between a missing text and an empty one: null gives a null reference, "" an
// empty string.
ferrox::StringRef Text(const char* utf8) {
    return utf8 ? ferrox::NewString(utf8) : ferrox::StringRef();
}

// A native callback's body: what a handler throws is logged and stops there.
template <class F> void Guarded(const char* callback, F&& body) {
    // Wraps every callback body, because an exception must not unwind into the native caller. The
    // last handler takes whatever is neither a script nor a standard exception, and so has no
    // message to log.
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        BridgeLogger::Instance()->Error("IAP: {0} failed: {1}", std::string(callback),
                                        ferrox::ExceptionMessage(e.Get()));
    } catch (const std::exception& e) {
        BridgeLogger::Instance()->Error("IAP: {0} failed: {1}", std::string(callback),
                                        std::string(e.what()));
    } catch (...) {
        BridgeLogger::Instance()->Error("IAP: {0} failed", std::string(callback));
    }
}

} // namespace

// Product

FERROX_DESCRIBE(IIAPProduct) {}

FERROX_DESCRIBE(Product) {
    builder.AddInterface(ferrox::ClassOf<IIAPProduct>());
    VORN_IAP_PRODUCT_FIELDS(FERROX_RECORD_FIELD)
    // The object-wide equality, so that run-time comparisons (a dictionary's keys, a list's
    // search) go by the nine values.
    builder.Def<static_cast<bool (Product::*)(const System::Object*) const>(&Product::Equals)>(
        "Equals");
    // Recorded together with Equals, since a hashed lookup uses both and they must agree.
    FERROX_METHOD(builder, GetHashCode);
}

ferrox::Ref<Product> Product::New() {
    return ferrox::New<Product>();
}

// Compares by value, text by text, not by reference. The class check comes first because it makes
// the cast below valid; an object of another class is never equal.
bool Product::Equals(const System::Object* other) const {
    if (other == nullptr || other->GetClass() != GetClass())
        return false;
    const auto* p = static_cast<const Product*>(other);
    return SameText(_title.Get(), p->_title.Get()) &&
           SameText(_description.Get(), p->_description.Get()) &&
           SameText(_productIdentifier.Get(), p->_productIdentifier.Get()) && _price == p->_price &&
           SameText(_priceAsString.Get(), p->_priceAsString.Get()) &&
           SameText(_currencySymbol.Get(), p->_currencySymbol.Get()) &&
           SameText(_currencyCode.Get(), p->_currencyCode.Get()) &&
           SameText(_localeIdentifier.Get(), p->_localeIdentifier.Get()) &&
           SameText(_countryCode.Get(), p->_countryCode.Get());
}

// Uses the identifier alone. Equal products have equal identifiers, so their hashes match; two
// that differ only in price share a hash and are told apart by Equals. Without an identifier the
// hash is 0.
std::int32_t Product::GetHashCode() const {
    return _productIdentifier ? _productIdentifier->GetHashCode() : 0;
}

// IAPBase

FERROX_DESCRIBE(IIAP) {}

FERROX_DESCRIBE(IAPBase) {
    builder.AddInterface(ferrox::ClassOf<IIAP>());
}

ferrox::Ref<IAPBase> IAPBase::New() {
    return ferrox::New<IAPBase>();
}

IAPBase::Shared& IAPBase::State() {
    // Kept to the end of the process: handlers left at exit are not released into a run time
    // that has already stopped.
    static Shared* shared = [] {
        // Every event starts with a handler that does nothing, so it is not null before the first
        // subscription.
        auto* s = new Shared;
#define VORN_IAP_NOTHING(name_, type_) s->name_ = type_::Static([](auto...) {});
        VORN_IAP_EVENTS(VORN_IAP_NOTHING)
#undef VORN_IAP_NOTHING
        return s;
    }();
    return *shared;
}

// Empties the shared object in place instead of replacing it, so references obtained from State()
// stay valid. Subscribed handlers are dropped and each event gets its do-nothing handler back.
void IAPBase::ResetState() {
    Shared& s = State();
    s.validatedProducts.clear();
    s.updatedProducts.clear();
#define VORN_IAP_NOTHING(name_, type_) s.name_ = type_::Static([](auto...) {});
    VORN_IAP_EVENTS(VORN_IAP_NOTHING)
#undef VORN_IAP_NOTHING
}

// Generates the add and remove pair for each event. They work on the shared state, so a handler
// added through one bridge also hears events caused by another.
#define VORN_IAP_DEFINE_EVENT(name_, type_)                                                        \
    void IAPBase::add_##name_(ferrox::Ref<type_> value) {                                          \
        State().name_ = ferrox::corlib::Combine(State().name_, value);                             \
    }                                                                                              \
    void IAPBase::remove_##name_(ferrox::Ref<type_> value) {                                       \
        State().name_ = ferrox::corlib::Remove(State().name_, value);                              \
    }
VORN_IAP_EVENTS(VORN_IAP_DEFINE_EVENT)
#undef VORN_IAP_DEFINE_EVENT

void IAPBase::StartProcessing() {
    StartIAPProcessing();
}

void IAPBase::StopProcessing() {
    StopIAPProcessing();
}

bool IAPBase::IsEnabled() {
    return IsIAPEnabled();
}

// Null and empty arrays are refused before any event is raised, so listeners never hear of a
// validation that does not begin.
void IAPBase::ValidateProducts(ferrox::ArrayRef<ferrox::StringRef> products) {
    if (!products)
        ThrowArgument("Array of product identifiers must not be null", "products");
    if (products.Length() == 0)
        ThrowArgument("Array of product identifiers must not be empty", "products");
    // Raised before the kit is called: a kit that answers at once would otherwise report the
    // result ahead of the start.
    if (auto handlers = State().onStartedProductsValidation)
        handlers->Invoke(products);
    ValidateIAPProducts(products);
}

// Builds a new array on each call, so changing it leaves the stored list alone; the products in it
// are the stored objects themselves. With nothing validated the array is empty, not null.
ferrox::ArrayRef<ferrox::Ref<Product>> IAPBase::GetValidatedProducts() {
    const ProductMap& products = State().validatedProducts;
    auto array =
        ferrox::ArrayRef<ferrox::Ref<Product>>::New(static_cast<std::int32_t>(products.size()));
    for (std::size_t i = 0; i < products.size(); ++i)
        array[static_cast<std::int32_t>(i)] = products[i].second;
    return array;
}

std::int32_t IAPBase::GetValidatedProductsCount() {
    return static_cast<std::int32_t>(State().validatedProducts.size());
}

// Searches the list in order for an exact match. A null or unknown identifier gives a null
// reference.
ferrox::Ref<Product> IAPBase::GetValidatedProduct(ferrox::StringRef productIdentifier) {
    if (!productIdentifier)
        return {};
    const std::string id = productIdentifier->ToUtf8();
    for (const auto& entry : State().validatedProducts)
        if (entry.first == id)
            return entry.second;
    return {};
}

void IAPBase::StartTransaction(ferrox::StringRef product) {
    StartTransaction(std::move(product), 1);
}

void IAPBase::StartTransaction(ferrox::StringRef product, std::int32_t quantity) {
    if (!product)
        ThrowArgument("Product identifier must not be null", "product");
    BuyIAPWithProductID(std::move(product), quantity);
}

void IAPBase::RestoreCompletedTransactions() {
    // Announced before the request for the same reason as in ValidateProducts.
    if (auto handlers = State().onStartedRestoring)
        handlers->Invoke();
    RestoreCompletedIAPTransactions();
}

void IAPBase::FinalizeTransaction(ferrox::StringRef transactionID) {
    if (!transactionID)
        ThrowArgument("Transaction identifier must not be null", "transactionID");
    FinalizeIAPTransaction(std::move(transactionID));
}

// By default these steps do nothing, so a plain IAPBase still checks arguments and raises the
// "started" events but reaches no store.
void IAPBase::ValidateIAPProducts(ferrox::ArrayRef<ferrox::StringRef>) {}
void IAPBase::FinalizeIAPTransaction(ferrox::StringRef) {}
void IAPBase::BuyIAPWithProductID(ferrox::StringRef, std::int32_t) {}

// Adds to the list being gathered, not to the validated one. A repeated identifier replaces the
// earlier product and keeps its position, so identifiers stay unique, which the comparison in
// finishProductsValidation relies on.
void IAPBase::AddUpdatedProduct(const ferrox::Ref<Product>& product) {
    const std::string id = product->_productIdentifier ? product->_productIdentifier->ToUtf8() : "";
    ProductMap& updated = State().updatedProducts;
    for (auto& entry : updated)
        if (entry.first == id) {
            entry.second = product;
            return;
        }
    updated.emplace_back(id, product);
}

// Ends a validation round by comparing the gathered list with the validated one, by identifier
// only. From {a, b} to {b, c} is a change, because c is unknown. From {a, b} to {b, a} is none,
// and the old product objects stay.
void IAPBase::finishProductsValidation() {
    Shared& s = State();
    bool changed = false;
    // With equal sizes and unique identifiers, finding every new one in the old list proves that
    // both hold the same set, so no check in the other direction is needed.
    if (s.updatedProducts.size() == s.validatedProducts.size()) {
        for (const auto& entry : s.updatedProducts) {
            bool known = false;
            for (const auto& old : s.validatedProducts)
                known = known || old.first == entry.first;
            if (!known) {
                changed = true;
                break;
            }
        }
    } else {
        // With different sizes, any non-empty result counts as a change. An empty one does not, so
        // a round that returned nothing leaves the earlier products in place.
        changed = !s.updatedProducts.empty();
    }
    if (changed)
        s.validatedProducts = std::move(s.updatedProducts);
    // Needed in both cases: a moved-from list has no guaranteed content, and an unchanged round
    // leaves its products behind. Doing it before the event lets a handler start a new round with
    // an empty list.
    s.updatedProducts = ProductMap();
    if (auto handlers = s.onProductsValidated)
        handlers->Invoke(changed);
}

// IAPCocoa

FERROX_DESCRIBE(IAPCocoa) {}

ferrox::Ref<IAPCocoa> IAPCocoa::New() {
    // Each bridge hands the callbacks over again: the kit installed now may not be the one
    // an earlier bridge met (a later call replaces them).
    PurchaseKitSlot().Get().IAPSetCallbacks(&IAPCocoa::CreateProduct, &IAPCocoa::TransactionUpdated,
                                            &IAPCocoa::RestoreFinished);
    // Creates the shared state now instead of inside the first callback.
    State();
    return ferrox::New<IAPCocoa>();
}

// Passes the identifiers as a C array that ends in a null pointer, with a count that leaves that
// end mark out. The array {"a", null} goes out as "a", null, null with a count of 2. The pointers
// are valid only during the call.
void IAPCocoa::ValidateIAPProducts(ferrox::ArrayRef<ferrox::StringRef> products) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(products.Length()));
    std::vector<const char*> ids;
    for (const ferrox::StringRef& id : products)
        texts.push_back(id ? id->ToUtf8() : std::string());
    // A separate pass, because the texts must all be in place before their addresses are taken; a
    // string that moved as the vector grew could leave a dangling pointer.
    for (std::int32_t i = 0; i < products.Length(); ++i)
        ids.push_back(products[i] ? texts[static_cast<std::size_t>(i)].c_str() : nullptr);
    ids.push_back(nullptr);
    PurchaseKitSlot().Get().IAPValidateProducts(ids.data(), products.Length());
}

void IAPCocoa::StartIAPProcessing() {
    PurchaseKitSlot().Get().IAPStartProcessing();
}

void IAPCocoa::StopIAPProcessing() {
    PurchaseKitSlot().Get().IAPStopProcessing();
}

void IAPCocoa::BuyIAPWithProductID(ferrox::StringRef productId, std::int32_t quantity) {
    // The identifier must not be null here, which StartTransaction ensures. The temporary text
    // lives only until the call returns, so the kit can't keep the pointer.
    PurchaseKitSlot().Get().IAPBuyWithProductID(productId->ToUtf8().c_str(), quantity);
}

void IAPCocoa::RestoreCompletedIAPTransactions() {
    PurchaseKitSlot().Get().IAPRestoreTransactions();
}

void IAPCocoa::FinalizeIAPTransaction(ferrox::StringRef transactionID) {
    // The same holds here: FinalizeTransaction has refused null, and the text lasts for the call
    // only.
    PurchaseKitSlot().Get().IAPFinalizeTransaction(transactionID->ToUtf8().c_str());
}

bool IAPCocoa::IsIAPEnabled() {
    return PurchaseKitSlot().Get().IAPIsEnabled() != 0;
}

// One callback carries three messages. With a product identifier it delivers a product. Without
// one, a null description marks the end of the round, and any other description reports a failure.
void IAPCocoa::CreateProduct(const char* title, const char* description,
                             const char* productIdentifier, float price, const char* priceAsString,
                             const char* currencySymbol, const char* currencyCode,
                             const char* localeIdentifier, const char* countryCode) {
    Guarded("CreateProduct", [&] {
        if (productIdentifier) {
            ferrox::Ref<Product> product = Product::New();
            product->_title = Text(title);
            product->_description = Text(description);
            product->_productIdentifier = Text(productIdentifier);
            product->_price = System::Decimal::FromSingle(price);
            product->_priceAsString = Text(priceAsString);
            product->_currencySymbol = Text(currencySymbol);
            product->_currencyCode = Text(currencyCode);
            product->_localeIdentifier = Text(localeIdentifier);
            product->_countryCode = Text(countryCode);
            AddUpdatedProduct(product);
        } else if (!description) {
            finishProductsValidation();
        } else if (auto handlers = State().onProductsValidationFailed) {
            // In a failure the price argument carries the error code, so 3.0 is passed on as 3.
            handlers->Invoke(Text(description), static_cast<std::int32_t>(price));
        }
    });
}

// Translates the kit's numeric state into one event. A number that matches no known state raises
// nothing.
void IAPCocoa::TransactionUpdated(const char* productIdentifier, std::int32_t state,
                                  const char* transactionIdentifier, const char* receipt,
                                  std::int32_t quantity, std::int32_t errorCode,
                                  const char* errorDescription) {
    Guarded("TransactionUpdated", [&] {
        Shared& s = State();
        const ferrox::StringRef product = Text(productIdentifier);
        switch (static_cast<TransactionState>(state)) {
        case TransactionState::Purchasing:
            Raise(s.onTransactionStarted, product);
            break;
        case TransactionState::Purchased:
            // The transaction is not finalised here. Listeners get the identifier that
            // FinalizeTransaction takes.
            Raise(s.onTransactionCompleted, product, quantity, Text(transactionIdentifier),
                  Text(receipt));
            break;
        case TransactionState::Failed:
            // Code 2 is reported as a cancellation, with the product alone. Any other code, 0
            // included, is a failure and passes on its text and number.
            if (errorCode == 2)
                Raise(s.onTransactionCancelled, product);
            else
                Raise(s.onTransactionFailed, product, Text(errorDescription), errorCode);
            break;
        case TransactionState::Restored:
            Raise(s.onTransactionRestored, product, quantity, Text(transactionIdentifier),
                  Text(receipt));
            break;
        case TransactionState::Deferred:
            Raise(s.onTransactionDeferred, product);
            break;
        default:
            break;
        }
    });
}

// The description decides the outcome: null means success and the code is ignored, while an empty
// text still counts as an error.
void IAPCocoa::RestoreFinished(const char* errorDescription, std::int32_t errorCode) {
    Guarded("RestoreFinished", [&] {
        if (errorDescription)
            Raise(State().onFinishedRestoringWithError, Text(errorDescription), errorCode);
        else
            Raise(State().onFinishedRestoring);
    });
}

// Each interface is registered ahead of the class that lists it: IIAPProduct before Product, IIAP
// before IAPBase.
void RegisterPurchasesClasses(ferrox::Image& image) {
    const char* ns = "Vorn.IAP";
    ferrox::RegisterInterface<IIAPProduct>(image, ns);
    ferrox::RegisterClass<Product>(image, ns);
    ferrox::RegisterInterface<IIAP>(image, ns);
    ferrox::RegisterClass<IAPBase>(image, ns);
    ferrox::RegisterClass<IAPCocoa>(image, ns);
    ferrox::RegisterClass<IAPDummy>(image, ns);
    ferrox::RegisterClass<IAPEditor>(image, ns);
    ferrox::RegisterClass<IAPLogging>(image, ns);
    RegisterEmulationStepClass(image);
}

} // namespace Vorn::IAP
