// What the purchase service's sources share (private to this library): the two helper classes
// that follow one purchase and one product validation on the store's events.
#pragma once

#include "Platform/Purchases/IAP.h"
#include "Services/Purchases/IAPService.h"

namespace Vorn::Tarnwick::Services {

namespace PurchaseParts {
// Ordinal comparison; two nulls are equal.
bool SameText(const System::String* a, const System::String* b);
// The store behind the object; InvalidOperationException when it is none.
IAP::IIAP& Iap(System::Object* iap);
} // namespace PurchaseParts

#define VORN_IAPTRANSACTIONSTATELISTENER_FIELDS(F)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::IAPTransactionHandler>, _onComplete,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::IAPTransactionHandler>, _onCanceled,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::IAPTransactionHandler>, _onFailed,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::IAPTransaction>, _transaction,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _iap, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::IAPService>, _owner, ferrox::kFieldPrivate)          \
    F(ferrox::Ref<::Vorn::IAP::ProductHandler>, _cancelledHandler, ferrox::kFieldPrivate)          \
    F(ferrox::Ref<::Vorn::IAP::TransactionHandler>, _completedHandler, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<::Vorn::IAP::TransactionFailedHandler>, _failedHandler, ferrox::kFieldPrivate)

// Follows one purchase on the store's events until one of them ends it.
class IAPService::TransactionStateListener final : public System::Object {
    FERROX_CLASS(TransactionStateListener, System::Object)
public:
    VORN_IAPTRANSACTIONSTATELISTENER_FIELDS(FERROX_DECLARE_FIELD)
    TransactionStateListener() = default;
    // Subscribes to the store's cancelled, completed and failed events, in that order.
    static ferrox::Ref<TransactionStateListener> New(ferrox::Ref<IAPService> owner,
                                                     ferrox::Ref<IAPTransaction> transaction,
                                                     ferrox::Ref<IAPTransactionHandler> onComplete,
                                                     ferrox::Ref<IAPTransactionHandler> onCanceled,
                                                     ferrox::Ref<IAPTransactionHandler> onFailed);

    void SubsribeToIapEvents();
    void UnsubscribeToIapEvents();
    void HandleTransactionCanceledListener(ferrox::StringRef productId);
    void HandleTransactionCompletedListener(ferrox::StringRef productId, std::int32_t quantity,
                                            ferrox::StringRef transactionId,
                                            ferrox::StringRef receipt);
    void HandleTransactionFailedListener(ferrox::StringRef productId, ferrox::StringRef message,
                                         std::int32_t code);

private:
    // The event is for this purchase: same product, and the one purchase the owner picked.
    bool IsMine(const ferrox::StringRef& productId) const;
};

#define VORN_PRODUCTSVALIDATEWRAPPER_FIELDS(F)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::IAPValidatedHandler>, _callback,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _iap, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<::Vorn::IAP::ProductsValidatedHandler>, _validatedHandler,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::IAP::ErrorHandler>, _failedHandler, ferrox::kFieldPrivate)

// Hands the answer of one product validation to its callback, once.
class IAPService::ProductsValidateWrapper final : public System::Object {
    FERROX_CLASS(ProductsValidateWrapper, System::Object)
public:
    VORN_PRODUCTSVALIDATEWRAPPER_FIELDS(FERROX_DECLARE_FIELD)
    ProductsValidateWrapper() = default;
    // Subscribes to the store's products-validated and validation-failed events.
    static ferrox::Ref<ProductsValidateWrapper> New(ferrox::Ref<System::Object> iap,
                                                    ferrox::Ref<IAPValidatedHandler> callback);

    void HandleProductsValidated(bool changed);
    void HandleProductsValidatetionFail(ferrox::StringRef message, std::int32_t code);

private:
    void Unsubscribe();
};

} // namespace Vorn::Tarnwick::Services
