// Vorn.Tarnwick.Services.IAPService: sells the store's products (the IAPRef entities) through the
// platform purchase bridge. Every transaction the store reports as paid goes to the backend
// ("IAPValidate"); only the backend's acceptance grants the purchase to the player's state and
// finishes the store transaction. Opening the store also copies the store's localized prices into
// the IAPRef entities for the bank screen.
#pragma once

#include "ClientKit/Issues/Issue.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Vornon {
class CustomGameServerMessageResponse;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class IAPRef;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::Services {

#define VORN_IAPTRANSACTION_FIELDS(F)                                                              \
    F(::Vorn::Tarnwick::Services::IAPTransaction::State, state, ferrox::kFieldPublic)              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::IAPRef>, iapRef,                \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, quantity, ferrox::kFieldPublic)                                                \
    F(ferrox::StringRef, productId, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, transactionId, ferrox::kFieldPublic)                                      \
    F(ferrox::StringRef, resultReceipt, ferrox::kFieldPublic)                                      \
    F(std::int32_t, resultErrorCode, ferrox::kFieldPublic)                                         \
    F(ferrox::StringRef, resultErrorMessage, ferrox::kFieldPublic)

// One store purchase as the service follows it.
class IAPTransaction final : public System::Object {
    FERROX_CLASS(IAPTransaction, System::Object)
public:
    enum class State : std::int32_t { PROCESSING = 0, COMPLETE = 1, CANCELED = 2, FAILED = 3 };
    VORN_IAPTRANSACTION_FIELDS(FERROX_DECLARE_FIELD)
    IAPTransaction() = default;
    static ferrox::Ref<IAPTransaction> New();
};

using IAPTransactionHandler = System::Action<ferrox::Ref<IAPTransaction>>;
using IAPValidatedHandler = System::Action<bool>;
using IAPFailedHandler = System::Action<std::int32_t, ferrox::StringRef>; // code, text

class IAPService;

#define VORN_IAPSERVICE_FIELDS(F)                                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::IAPTransactionHandler>, _onPurchaseComplete,         \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::Services::IAPService::State, _state, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::Services::IAPTransaction>>>,                               \
      _activeTransactions, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _rules, ferrox::kFieldPrivate) \
    F(ferrox::Ref<System::Object>, _dispatcher, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _reference, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _netCmdFactory, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _iap, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::ClientKit::Issues::ResyncClient>, _resync, ferrox::kFieldPrivate)        \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::IAPTransaction>, _eventTarget,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::StringRef>>, _validating,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, OnValidationSuccess, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<System::Action<>>, OnValidationFail, ferrox::kFieldPublic)

class IAPService final : public System::Object {
    FERROX_CLASS(IAPService, System::Object)
public:
    enum class State : std::int32_t { CLOSED = 0, OPENING = 1, OPENED = 2 };
    class TransactionStateListener;
    class ProductsValidateWrapper;

    VORN_IAPSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    IAPService() = default;
    // dispatcher: the IOperationsQueue; factories: the IFactoryFactory that makes the
    // "IAPValidate" command; reference: the IReference holding every IAPRef; onPurchaseComplete
    // hears every transaction once, when it ends. Creates the platform's IAPCocoa and listens to
    // its paid transactions from here on.
    static ferrox::Ref<IAPService> New(ferrox::Ref<Game::Model::Rules::PlayRules> rules,
                                       ferrox::Ref<System::Object> dispatcher,
                                       ferrox::Ref<System::Object> factories,
                                       ferrox::Ref<System::Object> reference,
                                       ferrox::Ref<IAPTransactionHandler> onPurchaseComplete,
                                       ferrox::Ref<Analytics::GameEvents> gameEvents);
    // The same with the client's resynchronisation, called when the backend accepts a paid
    // product that the reference does not know (the player's state is then fetched again).
    static ferrox::Ref<IAPService> New(ferrox::Ref<Game::Model::Rules::PlayRules> rules,
                                       ferrox::Ref<System::Object> dispatcher,
                                       ferrox::Ref<System::Object> factories,
                                       ferrox::Ref<System::Object> reference,
                                       ferrox::Ref<IAPTransactionHandler> onPurchaseComplete,
                                       ferrox::Ref<Analytics::GameEvents> gameEvents,
                                       ferrox::Ref<ClientKit::Issues::ResyncClient> resync);

    void add_OnValidationSuccess(ferrox::Ref<System::Action<>> handler);
    void remove_OnValidationSuccess(ferrox::Ref<System::Action<>> handler);
    void add_OnValidationFail(ferrox::Ref<System::Action<>> handler);
    void remove_OnValidationFail(ferrox::Ref<System::Action<>> handler);

    // Opens the store: validates the products; opened when the store holds at least one.
    void StartProcessing();
    // Validates every product of the reference with the store and updates their prices;
    // answers whether the store holds any validated product.
    void ValidateProducts(ferrox::Ref<IAPValidatedHandler> onValidated);
    // Stops the store's processing; the service stays opened.
    void EndProcessing();
    // Starts a purchase; does nothing unless the store is opened.
    void BuyIAP(ferrox::Ref<Game::Model::Reference::Items::IAPRef> iapRef,
                ferrox::Ref<System::Action<>> onComplete, ferrox::Ref<System::Action<>> onCanceled,
                ferrox::Ref<IAPFailedHandler> onFailed);

    State GetState() const { return _state; }
    // The transactions started by BuyIAP and not ended yet, in start order.
    std::int32_t ActiveTransactionCount() const;

    // The store's event handlers (entered through the platform bridge).
    void HandleTransactionCompleted(ferrox::StringRef productId, std::int32_t quantity,
                                    ferrox::StringRef transactionId, ferrox::StringRef receipt);
    void HandleTransactionCancelledEvent(ferrox::StringRef productId);
    void HandleTransactionFailedEvent(ferrox::StringRef productId, ferrox::StringRef message,
                                      std::int32_t code);
    // The backend's answers to one "IAPValidate".
    void OnVornonValidationSuccess(ferrox::StringRef productId, ferrox::StringRef transactionId,
                                   ferrox::Ref<Vornon::CustomGameServerMessageResponse> response);
    void OnVornonValidationFail(ferrox::StringRef productId, ferrox::StringRef transactionId,
                                ferrox::Ref<Vornon::CustomGameServerMessageResponse> response);

    // Whether the store transaction is finished after the backend refused it with this error
    // type.
    static bool FinishesRefusedTransaction(std::int32_t errorType);

    // The record a platform event of a BuyIAP purchase is for (null when none); listeners act
    // only on it, so one store event ends one purchase.
    IAPTransaction* EventTarget() const { return _eventTarget.Get(); }

private:
    void AddTransaction(const ferrox::Ref<IAPTransaction>& transaction);
    void RemoveTransaction(const ferrox::Ref<IAPTransaction>& transaction);
    // The first active transaction of the product, else null.
    ferrox::Ref<IAPTransaction> GetTransaction(const ferrox::StringRef& productId);
    // The active transaction the store's transaction id was bound to, else a detached record.
    ferrox::Ref<IAPTransaction> GetTransactionOrDefault(const ferrox::StringRef& productId,
                                                        const ferrox::StringRef& transactionId);
    void OnProductsValidationSuccess();
    void OnTransactionCanceled(const ferrox::Ref<IAPTransaction>& transaction,
                               const ferrox::Ref<System::Action<>>& onCanceled);
    void OnTransactionFailed(const ferrox::Ref<IAPTransaction>& transaction,
                             const ferrox::Ref<IAPFailedHandler>& onFailed);
    // The first IAPRef of the product, else null.
    ferrox::Ref<Game::Model::Reference::Items::IAPRef>
    FindProduct(const ferrox::StringRef& productId);
    // The backend answered for the transaction: it may be sent again.
    void EndValidation(const ferrox::StringRef& transactionId);
    // Finishes the store transaction (logged and skipped without an id).
    void FinishInStore(const ferrox::StringRef& transactionId);
    void ValidateOnServerAndGrantIAP(const ferrox::StringRef& productId,
                                     const ferrox::StringRef& transactionId,
                                     const ferrox::StringRef& receipt);
};

// Registers IAPService, IAPTransaction, their enumerations and the two helper classes.
void RegisterIAPServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
