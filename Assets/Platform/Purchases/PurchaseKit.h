// The native entry points of the purchase bridge, as a kit: the platform layer installs the
// native half at start-up; without it calls answer as the null kit does (nothing is asked of
// any store, and purchases are not enabled).
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>

// The three callbacks into script code; texts are NUL-terminated UTF-8 that live for the call,
// any of them may be null.
extern "C" {
typedef void (*IAPProductCallback)(const char* title, const char* description,
                                   const char* productIdentifier, float price,
                                   const char* priceAsString, const char* currencySymbol,
                                   const char* currencyCode, const char* localeIdentifier,
                                   const char* countryCode);
typedef void (*IAPTransactionCallback)(const char* productIdentifier, std::int32_t state,
                                       const char* transactionIdentifier, const char* receipt,
                                       std::int32_t quantity, std::int32_t errorCode,
                                       const char* errorDescription);
typedef void (*IAPRestoreCallback)(const char* errorDescription, std::int32_t errorCode);
}

namespace Vorn::IAP {

class PurchaseKit {
public:
    virtual ~PurchaseKit() = default;
    virtual void IAPSetCallbacks(IAPProductCallback product, IAPTransactionCallback transaction,
                                 IAPRestoreCallback restore) = 0;
    // `ids` ends with a null entry; at most `count` of them are read.
    virtual void IAPValidateProducts(const char** ids, std::int32_t count) = 0;
    virtual void IAPBuyWithProductID(const char* productId, std::int32_t quantity) = 0;
    virtual void IAPRestoreTransactions() = 0;
    virtual void IAPFinalizeTransaction(const char* transactionId) = 0;
    virtual void IAPStartProcessing() = 0;
    virtual void IAPStopProcessing() = 0;
    virtual std::int32_t IAPIsEnabled() = 0;
};

class NullPurchaseKit final : public PurchaseKit {
public:
    void IAPSetCallbacks(IAPProductCallback, IAPTransactionCallback, IAPRestoreCallback) override {}
    void IAPValidateProducts(const char**, std::int32_t) override {}
    void IAPBuyWithProductID(const char*, std::int32_t) override {}
    void IAPRestoreTransactions() override {}
    void IAPFinalizeTransaction(const char*) override {}
    void IAPStartProcessing() override {}
    void IAPStopProcessing() override {}
    std::int32_t IAPIsEnabled() override { return 0; }
};

ServiceSlot<PurchaseKit>& PurchaseKitSlot();

} // namespace Vorn::IAP
