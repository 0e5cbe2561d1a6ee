/*
 * Turns the store's broadcast events into one outcome for one purchase or one product validation.
 * A TransactionStateListener subscribes on creation, ignores events that IsMine rejects, and on
 * the first match writes the result into the shared IAPTransaction, unsubscribes, and raises the
 * matching callback with that record. A ProductsValidateWrapper does the same for a validation but
 * has no filter, so the next answer from the store ends it. In both, unsubscribing comes before
 * the callback, so code run by the callback can start another purchase or validation without this
 * helper hearing its events.
 */
#include "Services/Purchases/IAPServiceParts.h"

#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

using PurchaseParts::Iap;
using PurchaseParts::SameText;

// TransactionStateListener

FERROX_DESCRIBE(IAPService::TransactionStateListener) {
    VORN_IAPTRANSACTIONSTATELISTENER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleTransactionCanceledListener);
    FERROX_METHOD(builder, HandleTransactionCompletedListener);
    FERROX_METHOD(builder, HandleTransactionFailedListener);
}

ferrox::Ref<IAPService::TransactionStateListener> IAPService::TransactionStateListener::New(
    ferrox::Ref<IAPService> owner, ferrox::Ref<IAPTransaction> transaction,
    ferrox::Ref<IAPTransactionHandler> onComplete, ferrox::Ref<IAPTransactionHandler> onCanceled,
    ferrox::Ref<IAPTransactionHandler> onFailed) {
    ferrox::Ref<TransactionStateListener> listener = ferrox::New<TransactionStateListener>();
    // Read the store from owner before the next line moves owner away. The owner must not be null
    // here, although IsMine accepts a null _owner.
    listener->_iap = owner->_iap;
    listener->_owner = std::move(owner);
    listener->_transaction = std::move(transaction);
    listener->_onComplete = std::move(onComplete);
    listener->_onCanceled = std::move(onCanceled);
    listener->_onFailed = std::move(onFailed);
    // Subscribing comes last because the handlers read _transaction and the callbacks as soon as
    // an event arrives.
    listener->SubsribeToIapEvents();
    return listener;
}

void IAPService::TransactionStateListener::SubsribeToIapEvents() {
    // Each handler is bound to this listener and kept in a field, because UnsubscribeToIapEvents
    // has to pass the same delegates back to the store.
    ferrox::Ref<TransactionStateListener> self(this);
    _cancelledHandler =
        IAP::ProductHandler::Create<&TransactionStateListener::HandleTransactionCanceledListener>(
            self);
    _completedHandler = IAP::TransactionHandler::Create<
        &TransactionStateListener::HandleTransactionCompletedListener>(self);
    _failedHandler = IAP::TransactionFailedHandler::Create<
        &TransactionStateListener::HandleTransactionFailedListener>(self);
    IAP::IIAP& iap = Iap(_iap.Get());
    iap.add_onTransactionCancelled(_cancelledHandler);
    iap.add_onTransactionCompleted(_completedHandler);
    iap.add_onTransactionFailed(_failedHandler);
}

void IAPService::TransactionStateListener::UnsubscribeToIapEvents() {
    IAP::IIAP& iap = Iap(_iap.Get());
    iap.remove_onTransactionCancelled(_cancelledHandler);
    iap.remove_onTransactionCompleted(_completedHandler);
    iap.remove_onTransactionFailed(_failedHandler);
}

// The product id alone can't tell apart two purchases of one product. With two "com.small" records
// in flight and EventTarget() set to the first, the second listener passes the text check but
// fails the pointer check, so it stays subscribed for its own event. A null target matches no
// listener that has an owner.
bool IAPService::TransactionStateListener::IsMine(const ferrox::StringRef& productId) const {
    if (!SameText(productId.Get(), _transaction->productId.Get()))
        return false;
    return !_owner || _owner->EventTarget() == _transaction.Get();
}

void IAPService::TransactionStateListener::HandleTransactionCanceledListener(
    ferrox::StringRef productId) {
    if (!IsMine(productId))
        return;
    // Holds the listener until the method returns, since unsubscribing drops the store's
    // references to handlers bound to it.
    ferrox::Ref<TransactionStateListener> keep(this);
    _transaction->state = IAPTransaction::State::CANCELED;
    UnsubscribeToIapEvents();
    Analytics::Raise(_onCanceled, _transaction);
}

void IAPService::TransactionStateListener::HandleTransactionCompletedListener(
    ferrox::StringRef productId, std::int32_t, ferrox::StringRef transactionId,
    ferrox::StringRef receipt) {
    if (!IsMine(productId))
        return;
    ferrox::Ref<TransactionStateListener> keep(this);
    _transaction->state = IAPTransaction::State::COMPLETE;
    UnsubscribeToIapEvents();
    // The id and receipt are stored before the callback is raised, because the record is all the
    // callback receives. The quantity reported by the store is ignored, and the record's own
    // quantity stays as it was.
    _transaction->transactionId = std::move(transactionId);
    _transaction->resultReceipt = std::move(receipt);
    Analytics::Raise(_onComplete, _transaction);
}

void IAPService::TransactionStateListener::HandleTransactionFailedListener(
    ferrox::StringRef productId, ferrox::StringRef message, std::int32_t code) {
    if (!IsMine(productId))
        return;
    ferrox::Ref<TransactionStateListener> keep(this);
    _transaction->state = IAPTransaction::State::FAILED;
    // Code and message travel in the record, so they must be set before _onFailed runs.
    _transaction->resultErrorCode = code;
    _transaction->resultErrorMessage = std::move(message);
    UnsubscribeToIapEvents();
    Analytics::Raise(_onFailed, _transaction);
}

// ProductsValidateWrapper

FERROX_DESCRIBE(IAPService::ProductsValidateWrapper) {
    VORN_PRODUCTSVALIDATEWRAPPER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleProductsValidated);
    FERROX_METHOD(builder, HandleProductsValidatetionFail);
}

ferrox::Ref<IAPService::ProductsValidateWrapper>
IAPService::ProductsValidateWrapper::New(ferrox::Ref<System::Object> iap,
                                         ferrox::Ref<IAPValidatedHandler> callback) {
    ferrox::Ref<ProductsValidateWrapper> wrapper = ferrox::New<ProductsValidateWrapper>();
    wrapper->_iap = std::move(iap);
    wrapper->_callback = std::move(callback);
    // The callback and store are already set when the handlers are attached below, so an answer
    // finds the wrapper complete.
    wrapper->_validatedHandler =
        IAP::ProductsValidatedHandler::Create<&ProductsValidateWrapper::HandleProductsValidated>(
            wrapper);
    wrapper->_failedHandler =
        IAP::ErrorHandler::Create<&ProductsValidateWrapper::HandleProductsValidatetionFail>(
            wrapper);
    IAP::IIAP& platform = Iap(wrapper->_iap.Get());
    platform.add_onProductsValidated(wrapper->_validatedHandler);
    platform.add_onProductsValidationFailed(wrapper->_failedHandler);
    return wrapper;
}

// Either answer ends the wrapper: a later validation is answered by its own wrapper only.
void IAPService::ProductsValidateWrapper::Unsubscribe() {
    IAP::IIAP& platform = Iap(_iap.Get());
    platform.remove_onProductsValidated(_validatedHandler);
    platform.remove_onProductsValidationFailed(_failedHandler);
}

void IAPService::ProductsValidateWrapper::HandleProductsValidated(bool changed) {
    ferrox::Ref<ProductsValidateWrapper> keep(this);
    Unsubscribe();
    // The store's flag is passed on unchanged.
    Analytics::Raise(_callback, changed);
}

void IAPService::ProductsValidateWrapper::HandleProductsValidatetionFail(ferrox::StringRef,
                                                                         std::int32_t) {
    ferrox::Ref<ProductsValidateWrapper> keep(this);
    Unsubscribe();
    // A failure reaches the callback as false, and the store's message and code are dropped, so
    // the callback can't tell it from a validation that answered false.
    Analytics::Raise(_callback, false);
}

} // namespace Vorn::Tarnwick::Services
