// Records every event of the purchase bridge as a line of text, in order.
#pragma once

#include "Platform/Purchases/IAP.h"

#include <string>
#include <vector>

namespace Vorn::IAP::Tests {

// The static sits in an inline function, so the test files that include this header share one
// list. The recorders capture nothing and reach it through this function.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Null gets a text of its own so that an expected line can tell it from an empty text.
inline std::string Str(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string("<null>");
}

// Fresh class-wide state with a recorder on each of the twelve events.
inline void RecordEvents() {
    // The reset has to come before the handlers are added: it removes those of the test before,
    // which would otherwise write each event a second time.
    IAPBase::ResetState();
    Events().clear();
    // This object is only the way to add the handlers. They are kept in the class-wide state, so
    // they go on hearing the events of other bridges after it is gone.
    ferrox::Ref<IAPBase> iap = IAPBase::New();
    iap->add_onTransactionCompleted(TransactionHandler::Static(
        [](ferrox::StringRef p, std::int32_t q, ferrox::StringRef t, ferrox::StringRef r) {
            Events().push_back("completed " + Str(p) + " " + std::to_string(q) + " " + Str(t) +
                               " " + Str(r));
        }));
    iap->add_onTransactionRestored(TransactionHandler::Static(
        [](ferrox::StringRef p, std::int32_t q, ferrox::StringRef t, ferrox::StringRef r) {
            Events().push_back("restored " + Str(p) + " " + std::to_string(q) + " " + Str(t) + " " +
                               Str(r));
        }));
    iap->add_onTransactionFailed(TransactionFailedHandler::Static(
        [](ferrox::StringRef p, ferrox::StringRef m, std::int32_t c) {
            // The message stands before the code, as in "failed p Store says no 5".
            Events().push_back("failed " + Str(p) + " " + Str(m) + " " + std::to_string(c));
        }));
    iap->add_onTransactionCancelled(ProductHandler::Static(
        [](ferrox::StringRef p) { Events().push_back("cancelled " + Str(p)); }));
    iap->add_onTransactionStarted(ProductHandler::Static(
        [](ferrox::StringRef p) { Events().push_back("started " + Str(p)); }));
    iap->add_onTransactionDeferred(ProductHandler::Static(
        [](ferrox::StringRef p) { Events().push_back("deferred " + Str(p)); }));
    iap->add_onProductsValidated(ProductsValidatedHandler::Static(
        [](bool changed) { Events().push_back(changed ? "validated true" : "validated false"); }));
    iap->add_onProductsValidationFailed(
        ErrorHandler::Static([](ferrox::StringRef m, std::int32_t c) {
            Events().push_back("validation failed " + Str(m) + " " + std::to_string(c));
        }));
    iap->add_onFinishedRestoring(
        NotificationHandler::Static([] { Events().push_back("restore finished"); }));
    iap->add_onFinishedRestoringWithError(
        ErrorHandler::Static([](ferrox::StringRef m, std::int32_t c) {
            Events().push_back("restore failed " + Str(m) + " " + std::to_string(c));
        }));
    iap->add_onStartedProductsValidation(
        ProductIdsHandler::Static([](ferrox::ArrayRef<ferrox::StringRef> ids) {
            // Joins the identifiers in the order of the request, so a and b give "validating a b".
            std::string line = "validating";
            for (const ferrox::StringRef& id : ids)
                line += " " + Str(id);
            Events().push_back(line);
        }));
    iap->add_onStartedRestoring(
        NotificationHandler::Static([] { Events().push_back("restoring"); }));
}

// An empty list gives an array of length 0 and not a null array; the two are refused with
// different messages.
inline ferrox::ArrayRef<ferrox::StringRef> Ids(std::initializer_list<const char*> ids) {
    auto array = ferrox::ArrayRef<ferrox::StringRef>::New(static_cast<std::int32_t>(ids.size()));
    std::int32_t i = 0;
    for (const char* id : ids)
        array[i++] = ferrox::NewString(id);
    return array;
}

// Lists the accepted products only. Those still waiting for the end of a pass are in
// updatedProducts and don't show here.
inline std::vector<std::string> ValidatedIds() {
    std::vector<std::string> ids;
    for (const auto& entry : IAPBase::State().validatedProducts)
        ids.push_back(entry.first);
    return ids;
}

} // namespace Vorn::IAP::Tests
