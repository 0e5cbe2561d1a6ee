/*
 * Runs in-app purchases from the product list to the finished store transaction. StartProcessing
 * has the store validate the product ids of the reference data, and a good answer opens the
 * service so that BuyIAP can add a transaction to the active list and start it. The store's
 * completion event binds its transaction id to one active purchase and queues a backend request.
 * The reply then grants the product or marks the purchase failed, raises the purchase events,
 * drops the list entry and decides whether the store may finish the transaction. The list, the ids
 * under validation and the event target are shared by all these steps.
 */
#include "Services/Purchases/IAPService.h"
#include "Services/Purchases/IAPServiceParts.h"

#include "ClientKit/Reference/IReference.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/Logging/LoggerSingleton.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/Purchases/IAP.h"
#include "Services/Events/GameEvents.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <exception>
#include <string>

namespace Vorn::Tarnwick::Services {

using Game::Model::Reference::Items::IAPRef;
using Game::Play::Commands::CGSReplyHandler;
using Game::Play::Commands::IAPValidate;
using Game::Play::Commands::IAPValidateRequestParameters;
using ::System::Runtime::CompilerServices::Capture;
using ::System::Runtime::CompilerServices::Closure;
using Vornon::CustomGameServerMessageResponse;
using Vornon::ErrorType;

// Pins numbers that FinishesRefusedTransaction casts back from a plain int32, so a renumbered enum
// stops the build instead of changing which refusals finish a transaction.
static_assert(static_cast<std::int32_t>(ErrorType::ALREADY_CONSUMED) == 63);
static_assert(static_cast<std::int32_t>(ErrorType::UNKNOWN_PRODUCT) == 66);
static_assert(static_cast<std::int32_t>(ErrorType::IAP_CONSUME_FAILED) == 79);
static_assert(static_cast<std::int32_t>(ErrorType::NO_ERROR) == 104);

namespace {

class PurchaseLogger : public Diagnostics::LoggerSingleton<PurchaseLogger> {
public:
    static constexpr std::string_view kClassName = "IAPService";
    PurchaseLogger() { SetLoggerName("Vorn.Tarnwick.Services.IAPService"); }
};

// A null string becomes an empty one, so log calls can pass product and transaction ids without
// checking them first.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}

// Null and zero length count as the same here, while SameText tells them apart.
bool Empty(const ferrox::StringRef& text) {
    return !text || text->GetLength() == 0;
}

// Rethrows the stored exception to find its type, so the pointer must hold one:
// std::rethrow_exception has undefined behaviour on null. The script exception is caught first so
// that its own message is used, and the last handler keeps anything unusual from escaping into the
// logging call.
std::string ExceptionText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace

namespace PurchaseParts {

// Two nulls are equal, but null and an empty string are not. Because two missing ids would
// therefore match, lookups by transaction id test Empty before they compare.
bool SameText(const System::String* a, const System::String* b) {
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->Equals(b);
}

// The store is held as a plain object and cast back at each use. A null or an object of another
// type gives a null cast and throws here, so callers may use the returned reference without a
// check.
IAP::IIAP& Iap(System::Object* iap) {
    auto* platform = dynamic_cast<IAP::IIAP*>(iap);
    if (!platform)
        ferrox::Throw<System::InvalidOperationException>("The purchase service has no store.");
    return *platform;
}

} // namespace PurchaseParts

using PurchaseParts::Iap;
using PurchaseParts::SameText;

// IAPTransaction

FERROX_DESCRIBE(IAPTransaction){VORN_IAPTRANSACTION_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<IAPTransaction> IAPTransaction::New() {
    return ferrox::New<IAPTransaction>();
}

// IAPService

FERROX_DESCRIBE(IAPService) {
    // The field list is kept in a macro, and the three store event handlers are recorded beside it
    // as methods of the class.
    VORN_IAPSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleTransactionCompleted);
    FERROX_METHOD(builder, HandleTransactionCancelledEvent);
    FERROX_METHOD(builder, HandleTransactionFailedEvent);
}

ferrox::Ref<IAPService> IAPService::New(ferrox::Ref<Game::Model::Rules::PlayRules> rules,
                                        ferrox::Ref<System::Object> dispatcher,
                                        ferrox::Ref<System::Object> factories,
                                        ferrox::Ref<System::Object> reference,
                                        ferrox::Ref<IAPTransactionHandler> onPurchaseComplete,
                                        ferrox::Ref<Analytics::GameEvents> gameEvents) {
    // Passes an empty resync. OnVornonValidationSuccess tests for that, so a service made this way
    // finishes an accepted purchase without asking for a fresh state when the local grant was not
    // possible.
    return New(std::move(rules), std::move(dispatcher), std::move(factories), std::move(reference),
               std::move(onPurchaseComplete), std::move(gameEvents), {});
}

ferrox::Ref<IAPService> IAPService::New(ferrox::Ref<Game::Model::Rules::PlayRules> rules,
                                        ferrox::Ref<System::Object> dispatcher,
                                        ferrox::Ref<System::Object> factories,
                                        ferrox::Ref<System::Object> reference,
                                        ferrox::Ref<IAPTransactionHandler> onPurchaseComplete,
                                        ferrox::Ref<Analytics::GameEvents> gameEvents,
                                        ferrox::Ref<ClientKit::Issues::ResyncClient> resync) {
    ferrox::Ref<IAPService> service = ferrox::New<IAPService>();
    service->_rules = std::move(rules);
    service->_dispatcher = std::move(dispatcher);
    service->_netCmdFactory = std::move(factories);
    service->_reference = std::move(reference);
    service->_onPurchaseComplete = std::move(onPurchaseComplete);
    service->_gameEvents = std::move(gameEvents);
    service->_resync = std::move(resync);
    // BuyIAP does nothing in this state. Only a successful product validation moves the service to
    // OPENED.
    service->_state = State::CLOSED;
    service->_activeTransactions =
        System::Collections::Generic::List<ferrox::Ref<IAPTransaction>>::New();
    service->_validating = System::Collections::Generic::List<ferrox::StringRef>::New();
    // Both events start with an action that does nothing, so StartProcessing has something to
    // raise even before the first subscriber is combined in.
    service->OnValidationSuccess = System::Action<>::Static([] {});
    service->OnValidationFail = System::Action<>::Static([] {});
    service->_iap = ferrox::Ref<System::Object>(IAP::IAPCocoa::New().Get());
    // Subscribed before any purchase's listener, so these run first for every store event.
    IAP::IIAP& iap = Iap(service->_iap.Get());
    iap.add_onTransactionCompleted(
        IAP::TransactionHandler::Create<&IAPService::HandleTransactionCompleted>(service));
    iap.add_onTransactionCancelled(
        IAP::ProductHandler::Create<&IAPService::HandleTransactionCancelledEvent>(service));
    iap.add_onTransactionFailed(
        IAP::TransactionFailedHandler::Create<&IAPService::HandleTransactionFailedEvent>(service));
    return service;
}

void IAPService::add_OnValidationSuccess(ferrox::Ref<System::Action<>> handler) {
    OnValidationSuccess = ferrox::corlib::Combine(OnValidationSuccess, handler);
}
void IAPService::remove_OnValidationSuccess(ferrox::Ref<System::Action<>> handler) {
    OnValidationSuccess = ferrox::corlib::Remove(OnValidationSuccess, handler);
}
void IAPService::add_OnValidationFail(ferrox::Ref<System::Action<>> handler) {
    OnValidationFail = ferrox::corlib::Combine(OnValidationFail, handler);
}
void IAPService::remove_OnValidationFail(ferrox::Ref<System::Action<>> handler) {
    OnValidationFail = ferrox::corlib::Remove(OnValidationFail, handler);
}

std::int32_t IAPService::ActiveTransactionCount() const {
    return _activeTransactions ? _activeTransactions->Count() : 0;
}

// Tells whether a backend refusal is final. True lets the store drop the transaction; false keeps
// it there, to be reported and validated again later. For example, 63 (ALREADY_CONSUMED) gives
// true, while 104 (NO_ERROR) and any code not listed fall to the default and give false. A code
// added here gives up further attempts for that payment.
bool IAPService::FinishesRefusedTransaction(std::int32_t errorType) {
    switch (static_cast<ErrorType>(errorType)) {
    case ErrorType::ALREADY_CONSUMED:
    case ErrorType::RECEIPT_NOT_FOUND:
    case ErrorType::BAD_PLAYER_ID:
    case ErrorType::UNKNOWN_PRODUCT:
    case ErrorType::NOT_VALID:
    case ErrorType::DECODE_FAILED:
    case ErrorType::BAD_BID:
    case ErrorType::RETRIEVED_BID_MISMATCH:
    case ErrorType::VERIFY_EXCEPTION:
    case ErrorType::RETRIEVED_PLAYER_MISMATCH:
    case ErrorType::IAP_INVALID:
    case ErrorType::IAP_PLAYER_MISMATCH:
    case ErrorType::IAP_ALREADY_CONSUMED:
    case ErrorType::IAP_CONSUME_FAILED:
        return true;
    default:
        return false;
    }
}

// ---- opening and product validation ----

void IAPService::StartProcessing() {
    // Set before the request, as the callback below moves on to OPENED or CLOSED and must not be
    // overwritten if it runs within the call.
    _state = State::OPENING;
    ValidateProducts(IAPValidatedHandler::Bind(
        ferrox::Ref<IAPService>(this), [](IAPService* service, bool validated) {
            // Holds a reference for the whole callback, since a subscriber to the events raised
            // below might drop the last one elsewhere.
            ferrox::Ref<IAPService> keep(service);
            if (validated) {
                // The state changes before the store starts and before the event is raised, so a
                // subscriber that calls BuyIAP from the event already finds the service open.
                service->_state = State::OPENED;
                Iap(service->_iap.Get()).StartProcessing();
                Analytics::Raise(service->OnValidationSuccess);
            } else {
                service->_state = State::CLOSED;
                Analytics::Raise(service->OnValidationFail);
            }
        }));
}

// Collects the product ids, asks the store about them and reports through onValidated, which may
// be null. A reference that is null or of another type leaves the id list empty and so ends in the
// same false answer as a reference with no products.
void IAPService::ValidateProducts(ferrox::Ref<IAPValidatedHandler> onValidated) {
    // Whatever the store says, the answer is whether it holds validated products now.
    auto answer = IAPValidatedHandler::Bind(
        Capture(ferrox::Ref<IAPService>(this), onValidated), [](Closure* call, bool) {
            ferrox::Ref<IAPService> service(call->Get<IAPService>(0));
            ferrox::Ref<IAPValidatedHandler> callback(call->Get<IAPValidatedHandler>(1));
            const bool any = Iap(service->_iap.Get()).GetValidatedProductsCount() >= 1;
            // Prices and currency are copied before the callback runs, so listeners to the
            // validation event read entries that are already filled in.
            if (any)
                service->OnProductsValidationSuccess();
            if (callback)
                callback->Invoke(any);
        });
    // Entries without a product id are left out: with three entries of which one has an empty id,
    // two ids go to the store.
    auto ids = System::Collections::Generic::List<ferrox::StringRef>::New();
    if (auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(_reference.Get()))
        for (const ferrox::Ref<IAPRef>& product : *reference->GetAll<IAPRef>())
            if (product && !Empty(product->productId))
                ids->Add(product->productId);
    if (ids->Count() == 0) {
        // The store refuses an empty list: with nothing to sell it stays closed.
        VORN_LOG_WARN(PurchaseLogger, "IAP: the reference holds no product to validate");
        if (onValidated)
            onValidated->Invoke(false);
        return;
    }
    // Made before the request, so the answer handler is already handed over if the store replies
    // within the call.
    ferrox::Ref<ProductsValidateWrapper> wrapper = ProductsValidateWrapper::New(_iap, answer);
    Iap(_iap.Get()).ValidateProducts(ids->ToArray());
    (void)wrapper;
}

// Copies what the store validated into the matching reference entries. An entry the store did not
// return keeps its old values, since nothing here resets the validated flag.
void IAPService::OnProductsValidationSuccess() {
    auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(_reference.Get());
    if (!reference)
        return;
    auto products = reference->GetAll<IAPRef>();
    for (const ferrox::Ref<IAP::Product>& product : Iap(_iap.Get()).GetValidatedProducts()) {
        if (!product)
            continue;
        // The search stops at the first entry with the product's id, so one store product updates
        // one reference entry.
        ferrox::Ref<IAPRef> iapRef;
        for (const ferrox::Ref<IAPRef>& candidate : *products)
            if (candidate &&
                SameText(candidate->productId.Get(), product->get_productIdentifier().Get())) {
                iapRef = candidate;
                break;
            }
        // A store product with no reference entry is passed over, and the rest are still handled.
        if (!iapRef)
            continue;
        iapRef->validated = true;
        iapRef->currencySign = product->get_currencySymbol();
        iapRef->currencyCode = product->get_currencyCode();
        // The price is kept twice: as the store's own text, and as a single-precision number,
        // which can round the store's value.
        iapRef->priceStr = product->get_priceAsString();
        iapRef->price = product->get_price().ToSingle();
    }
}

void IAPService::EndProcessing() {
    // Only the store is stopped. The active list and the ids under validation stay as they are, so
    // a backend reply already on its way still finds its purchase.
    Iap(_iap.Get()).StopProcessing();
}

// ---- buying ----

void IAPService::BuyIAP(ferrox::Ref<IAPRef> iapRef, ferrox::Ref<System::Action<>> onComplete,
                        ferrox::Ref<System::Action<>> onCanceled,
                        ferrox::Ref<IAPFailedHandler> onFailed) {
    // Outside OPENED the call returns before anything is created, and none of the three callbacks
    // is invoked.
    if (_state != State::OPENED)
        return;
    if (!iapRef || Empty(iapRef->productId)) {
        VORN_LOG_ERROR(PurchaseLogger, "IAP: a purchase names no product");
        return;
    }
    // The transaction id stays empty on purpose: the event handlers recognise a purchase still
    // waiting for the store by PROCESSING together with an empty id.
    ferrox::Ref<IAPTransaction> transaction = IAPTransaction::New();
    transaction->iapRef = iapRef;
    transaction->productId = iapRef->productId;
    transaction->state = IAPTransaction::State::PROCESSING;
    // Listed before the store is started, because the event handlers look only in this list and an
    // event raised during StartTransaction would otherwise find no purchase.
    AddTransaction(transaction);

    ferrox::Ref<IAPService> self(this);
    auto complete = IAPTransactionHandler::Bind(
        Capture(onComplete), [](Closure* call, ferrox::Ref<IAPTransaction>) {
            // Nothing is granted here: the backend's acceptance grants.
            if (ferrox::Ref<System::Action<>> callback{call->Get<System::Action<>>(0)})
                callback->Invoke();
        });
    // Captures the service by reference count, so it lives as long as the handler does, and keeps
    // the caller's callback beside it, which may be null.
    auto cancel = IAPTransactionHandler::Bind(
        Capture(self, onCanceled), [](Closure* call, ferrox::Ref<IAPTransaction> t) {
            ferrox::Ref<IAPService> service(call->Get<IAPService>(0));
            service->OnTransactionCanceled(
                t, ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1)));
        });
    auto fail = IAPTransactionHandler::Bind(
        Capture(self, onFailed), [](Closure* call, ferrox::Ref<IAPTransaction> t) {
            ferrox::Ref<IAPService> service(call->Get<IAPService>(0));
            service->OnTransactionFailed(
                t, ferrox::Ref<IAPFailedHandler>(call->Get<IAPFailedHandler>(1)));
        });
    // The listener must exist before StartTransaction on the next line, or an early store event
    // would reach none of the caller's callbacks.
    TransactionStateListener::New(self, transaction, complete, cancel, fail);
    Iap(_iap.Get()).StartTransaction(transaction->productId);
}

// The state is set first so that _onPurchaseComplete sees CANCELED, and the entry is removed
// before the caller's callback. With one purchase active, the first handler reads a count of 1 and
// onCanceled reads 0. The analytics event comes last and is skipped without a game events object.
void IAPService::OnTransactionCanceled(const ferrox::Ref<IAPTransaction>& transaction,
                                       const ferrox::Ref<System::Action<>>& onCanceled) {
    transaction->state = IAPTransaction::State::CANCELED;
    Analytics::Raise(_onPurchaseComplete, transaction);
    RemoveTransaction(transaction);
    if (onCanceled)
        onCanceled->Invoke();
    if (_gameEvents)
        Analytics::Raise(_gameEvents->OnIAPCancelClicked, transaction->productId,
                         transaction->transactionId);
}

// Follows the same order as a cancellation. The error code and message are read from the
// transaction, so they must be set before this is called.
void IAPService::OnTransactionFailed(const ferrox::Ref<IAPTransaction>& transaction,
                                     const ferrox::Ref<IAPFailedHandler>& onFailed) {
    transaction->state = IAPTransaction::State::FAILED;
    Analytics::Raise(_onPurchaseComplete, transaction);
    RemoveTransaction(transaction);
    if (onFailed)
        onFailed->Invoke(transaction->resultErrorCode, transaction->resultErrorMessage);
    // A store failure sends the store's code with NO_ERROR in the backend's place. A backend
    // refusal does the reverse, with -1 and the backend's error.
    if (_gameEvents)
        Analytics::Raise(_gameEvents->OnIAPFail, transaction->productId, transaction->transactionId,
                         transaction->resultErrorCode, ErrorType::NO_ERROR);
}

// ---- the active list ----

void IAPService::AddTransaction(const ferrox::Ref<IAPTransaction>& transaction) {
    _activeTransactions->Add(transaction);
}

void IAPService::RemoveTransaction(const ferrox::Ref<IAPTransaction>& transaction) {
    _activeTransactions->Remove(transaction);
}

// Returns the earliest active purchase of the product, or null. When the same product is being
// bought twice, the product id alone cannot pick the later one.
ferrox::Ref<IAPTransaction> IAPService::GetTransaction(const ferrox::StringRef& productId) {
    for (const ferrox::Ref<IAPTransaction>& t : *_activeTransactions)
        if (SameText(t->productId.Get(), productId.Get()))
            return t;
    return {};
}

ferrox::Ref<IAPTransaction>
IAPService::GetTransactionOrDefault(const ferrox::StringRef& productId,
                                    const ferrox::StringRef& transactionId) {
    // The store's transaction id was bound to its purchase when the store reported payment; a
    // purchase of the same product still in the store is another transaction.
    if (!Empty(transactionId))
        for (const ferrox::Ref<IAPTransaction>& t : *_activeTransactions)
            if (SameText(t->productId.Get(), productId.Get()) &&
                SameText(t->transactionId.Get(), transactionId.Get()))
                return t;
    // Nothing active holds this id, as when the store reports a payment that no purchase in the
    // list started. The caller gets a stand-alone transaction rather than null, so the reply
    // handlers can raise their events as usual. It is never added to the active list, and its
    // iapRef is null if the product is unknown.
    ferrox::Ref<IAPTransaction> detached = IAPTransaction::New();
    detached->productId = productId;
    detached->transactionId = transactionId;
    detached->state = IAPTransaction::State::PROCESSING;
    detached->iapRef = FindProduct(productId);
    return detached;
}

// Null covers three cases: no usable reference, an empty id and no matching entry. Callers treat
// them alike, as a product that cannot be granted locally.
ferrox::Ref<IAPRef> IAPService::FindProduct(const ferrox::StringRef& productId) {
    auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(_reference.Get());
    if (!reference || Empty(productId))
        return {};
    for (const ferrox::Ref<IAPRef>& candidate : *reference->GetAll<IAPRef>())
        if (candidate && SameText(candidate->productId.Get(), productId.Get()))
            return candidate;
    return {};
}

// ---- the store's events ----

// The purchase a cancellation or failure is for: the earliest of the product still waiting for
// the store.
void IAPService::HandleTransactionCancelledEvent(ferrox::StringRef productId) {
    // Cleared first, so an event that matches no purchase does not leave the target of an earlier
    // event in place.
    _eventTarget = {};
    // Suppose a product is bought twice and the first purchase is paid and waiting for the
    // backend. It already has a transaction id, so the cancellation skips it and picks the second.
    for (const ferrox::Ref<IAPTransaction>& t : *_activeTransactions)
        if (t->state == IAPTransaction::State::PROCESSING && Empty(t->transactionId) &&
            SameText(t->productId.Get(), productId.Get())) {
            _eventTarget = t;
            return;
        }
}

void IAPService::HandleTransactionFailedEvent(ferrox::StringRef productId, ferrox::StringRef,
                                              std::int32_t) {
    // A failure picks its purchase exactly as a cancellation does. The other two arguments play no
    // part in the choice.
    HandleTransactionCancelledEvent(std::move(productId));
}

void IAPService::HandleTransactionCompleted(ferrox::StringRef productId, std::int32_t,
                                            ferrox::StringRef transactionId,
                                            ferrox::StringRef receipt) {
    ferrox::Ref<IAPService> keep(this);
    // Bind the store's transaction to one purchase: the one already holding its id (reported
    // again), else the earliest of the product still waiting for the store.
    _eventTarget = {};
    // Runs before the search for a waiting purchase, so a repeated report returns to its own
    // purchase instead of taking over a second one of the same product. An empty id skips this
    // step, as it cannot identify anything.
    if (!Empty(transactionId))
        for (const ferrox::Ref<IAPTransaction>& t : *_activeTransactions)
            if (SameText(t->productId.Get(), productId.Get()) &&
                SameText(t->transactionId.Get(), transactionId.Get())) {
                _eventTarget = t;
                break;
            }
    if (!_eventTarget)
        for (const ferrox::Ref<IAPTransaction>& t : *_activeTransactions)
            if (t->state == IAPTransaction::State::PROCESSING && Empty(t->transactionId) &&
                SameText(t->productId.Get(), productId.Get())) {
                // From here on the purchase no longer counts as waiting, so later cancellations
                // and failures pass it by, and GetTransactionOrDefault can find it by both ids
                // when the backend replies.
                t->transactionId = transactionId;
                _eventTarget = t;
                break;
            }
    // Called even when no target was found, so a payment without an active purchase is still
    // validated and settled.
    ValidateOnServerAndGrantIAP(productId, transactionId, receipt);
}

// ---- the backend ----

void IAPService::ValidateOnServerAndGrantIAP(const ferrox::StringRef& productId,
                                             const ferrox::StringRef& transactionId,
                                             const ferrox::StringRef& receipt) {
    // A paid product the reference does not know still goes to the backend: the player was
    // charged, and only the backend can settle it.
    if (!FindProduct(productId))
        VORN_LOG_WARN(PurchaseLogger,
                      "IAP: paid product {0} is not in the reference; asking the backend",
                      Utf8(productId));
    auto* factories = dynamic_cast<ClientKit::Common::IFactoryFactory*>(_netCmdFactory.Get());
    ferrox::Ref<IAPValidate::Factory> factory;
    if (factories)
        factory = factories->Create<IAPValidate::Factory>();
    // This return comes before the id is added to _validating, so a later report of the same
    // transaction is free to try again.
    if (!factory) {
        VORN_LOG_ERROR(PurchaseLogger,
                       "IAP: no purchase validation command; transaction {0} stays open",
                       Utf8(transactionId));
        return;
    }
    // The store reports an unfinished transaction again each time it starts processing; one
    // backend request per transaction is out at a time, so one payment is never sent twice.
    if (!Empty(transactionId)) {
        // A repeated report is dropped while the first request is out. If the store reports one id
        // twice before the reply, a single command is queued.
        for (const ferrox::StringRef& pending : *_validating)
            if (SameText(pending.Get(), transactionId.Get()))
                return;
        // Every id added here must leave through EndValidation, which both reply handlers call. An
        // id left behind would make all later reports of that transaction return above.
        _validating->Add(transactionId);
    }
    ferrox::Ref<IAPValidateRequestParameters> args = ferrox::New<IAPValidateRequestParameters>();
    args->ticket = receipt;
    args->transactionId = transactionId;
    args->productId = productId;
    args->quantity = 1;
    ferrox::Ref<IAPService> self(this);
    // The reply carries only the two ids, not a transaction object, because the payment may belong
    // to no active purchase. The handler looks the purchase up when the answer arrives.
    auto accepted = CGSReplyHandler::Bind(
        Capture(self, productId, transactionId),
        [](Closure* call, ferrox::Ref<CustomGameServerMessageResponse> response) {
            ferrox::Ref<IAPService> service(call->Get<IAPService>(0));
            service->OnVornonValidationSuccess(ferrox::StringRef(call->Get<System::String>(1)),
                                               ferrox::StringRef(call->Get<System::String>(2)),
                                               std::move(response));
        });
    auto refused = CGSReplyHandler::Bind(
        Capture(self, productId, transactionId),
        [](Closure* call, ferrox::Ref<CustomGameServerMessageResponse> response) {
            ferrox::Ref<IAPService> service(call->Get<IAPService>(0));
            service->OnVornonValidationFail(ferrox::StringRef(call->Get<System::String>(1)),
                                            ferrox::StringRef(call->Get<System::String>(2)),
                                            std::move(response));
        });
    auto command = factory->Invoke(args, accepted, refused);
    // The command is only queued here. The outcome comes through one of the two reply handlers.
    ClientKit::Operations::AsQueue(_dispatcher.Get())
        .Enqueue(ferrox::Ref<System::Object>(command.Get()));
}

void IAPService::OnVornonValidationSuccess(ferrox::StringRef productId,
                                           ferrox::StringRef transactionId,
                                           ferrox::Ref<CustomGameServerMessageResponse>) {
    ferrox::Ref<IAPService> keep(this);
    // Frees the id first, so whatever happens in the grant or in an event handler, a later report
    // can be validated again.
    EndValidation(transactionId);
    // Granted only through the product's entry; otherwise the backend has the purchase and the
    // client fetches its state again.
    bool resync = !FindProduct(productId);
    if (resync) {
        VORN_LOG_ERROR(PurchaseLogger,
                       "IAP: the backend accepted product {0}, unknown to the reference",
                       Utf8(productId));
    } else {
        // A failed grant must not stop the steps below, since the backend has already accepted the
        // payment. The exception is logged and turned into a resync, and the transaction is still
        // completed and finished.
        try {
            _rules->PurchaseIAP(productId);
        } catch (...) {
            PurchaseLogger::Instance()->Error("IAP: granting product {0} failed: {1}",
                                              Utf8(productId),
                                              ExceptionText(std::current_exception()));
            resync = true;
        }
    }
    ferrox::Ref<IAPTransaction> t = GetTransactionOrDefault(productId, transactionId);
    t->state = IAPTransaction::State::COMPLETE;
    // Raised after the grant and before the removal, so handlers see the product's effects and
    // still find an active purchase in the list.
    Analytics::Raise(_onPurchaseComplete, t);
    if (_gameEvents)
        Analytics::Raise(_gameEvents->OnIAPSuccess, productId, t->transactionId);
    RemoveTransaction(t);
    // Finishing comes after the grant and the events. If the program stops before this point, the
    // store still holds the transaction and reports it again at the next start of processing.
    FinishInStore(t->transactionId);
    // Runs when the product was unknown or its grant threw, and only after the local transaction
    // is settled.
    if (resync && _resync)
        _resync->Invoke();
}

void IAPService::OnVornonValidationFail(ferrox::StringRef productId,
                                        ferrox::StringRef transactionId,
                                        ferrox::Ref<CustomGameServerMessageResponse> response) {
    ferrox::Ref<IAPService> keep(this);
    EndValidation(transactionId);
    // Gives the bound purchase, or a detached one when none holds the id, so the steps below need
    // no null check.
    ferrox::Ref<IAPTransaction> t = GetTransactionOrDefault(productId, transactionId);
    t->state = IAPTransaction::State::FAILED;
    // No answer at all (the connection went) is a time-out: the store keeps the transaction.
    const ErrorType error = response ? response->errorType : ErrorType::NO_ERROR;
    // A reply with 63 finishes the transaction in the store, so it is not reported again. A reply
    // with a code outside the list, or no reply, leaves it there for another attempt.
    if (response && FinishesRefusedTransaction(static_cast<std::int32_t>(error)))
        FinishInStore(t->transactionId);
    if (_gameEvents)
        Analytics::Raise(_gameEvents->OnIAPFail, productId, t->transactionId, -1, error);
    // The state is already FAILED, and the entry is still in the active list while the handlers
    // run.
    Analytics::Raise(_onPurchaseComplete, t);
    RemoveTransaction(t);
}

// An empty id was never added, so there is nothing to remove. The comparison is by text, since the
// id in the reply need not be the same string object.
void IAPService::EndValidation(const ferrox::StringRef& transactionId) {
    if (Empty(transactionId))
        return;
    _validating->RemoveAll([&](const ferrox::StringRef& pending) {
        return SameText(pending.Get(), transactionId.Get());
    });
}

// Tells the store to let go of the transaction. Without an id the store cannot be told which one
// is meant, so the case is logged and nothing is sent.
void IAPService::FinishInStore(const ferrox::StringRef& transactionId) {
    if (Empty(transactionId)) {
        VORN_LOG_ERROR(PurchaseLogger, "IAP: a store transaction without an id cannot be finished");
        return;
    }
    Iap(_iap.Get()).FinalizeTransaction(transactionId);
}

// Registers the classes and their state enums with the runtime image. Nested types are given their
// name explicitly, in the form outer/inner.
void RegisterIAPServiceClasses(ferrox::Image& image) {
    const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterEnum<IAPTransaction::State>(image, ns, "IAPTransaction/State");
    ferrox::RegisterClass<IAPTransaction>(image, ns);
    ferrox::RegisterEnum<IAPService::State>(image, ns, "IAPService/State");
    ferrox::RegisterClass<IAPService>(image, ns);
    ferrox::RegisterClass<IAPService::TransactionStateListener>(
        image, ns, "IAPService/TransactionStateListener");
    ferrox::RegisterClass<IAPService::ProductsValidateWrapper>(
        image, ns, "IAPService/ProductsValidateWrapper");
}

} // namespace Vorn::Tarnwick::Services
