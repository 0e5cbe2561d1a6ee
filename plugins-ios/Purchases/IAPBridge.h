// The native half of the purchase bridge: the entry points the script side calls (through the
// purchase kit), over the process's store (platform/Store). Results reach script code through
// the three callbacks on the main thread: the store answers on a thread of its own and every
// answer is posted to the main run loop first, so the bridge's state is only touched there.
//
// After each product response the default notification centre posts
// "VornGotResponseForProductsRequest" (before the product records go to script code); its
// "ResponseProducts" entry is the response's products as a JSON array of objects with
// "productIdentifier", "price", "priceLocale" (a locale identifier), "countryCode" and
// "currencyCode" (the analytics client reads the store country from it).
#pragma once

#include "Platform/Purchases/PurchaseKit.h"

#include <cstdint>
#include <string>

extern "C" {
// Stores the callbacks (a later call replaces them); the first call also makes the bridge's
// observer and has it ask for the products again whenever the application returns to the
// foreground.
void IAPSetCallbacks(IAPProductCallback productCallback, IAPTransactionCallback transactionCallback,
                     IAPRestoreCallback restoreCallback);
// Asks the store for the identifiers (at most `count`, up to the first null entry); while a
// request runs the identifiers are replaced and the running request answers.
void IAPValidateProducts(const char** ids, std::int32_t count);
// Buys a product of the last non-empty response. Any other identifier is reported as a failed
// transaction naming it (code 0).
void IAPBuyWithProductID(const char* productId, std::int32_t quantity);
void IAPRestoreTransactions();
// Finishes the first queued transaction with that identifier; null or "" does nothing.
void IAPFinalizeTransaction(const char* transactionId);
// Attaches to the payment queue and reports its unfinished transactions again.
void IAPStartProcessing();
void IAPStopProcessing();
std::int32_t IAPIsEnabled();
}

namespace Tarnwick::Plugins::Purchases {

inline constexpr const char* kResponseNotification = "VornGotResponseForProductsRequest";
inline constexpr const char* kResponseProductsKey = "ResponseProducts";

// The entry points as the script side's kit; installed into Vorn::IAP::PurchaseKitSlot().
Vorn::IAP::PurchaseKit& NativePurchaseKit();
void InstallPurchases();
void UninstallPurchases();

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64(const std::string& bytes);

} // namespace Tarnwick::Plugins::Purchases
