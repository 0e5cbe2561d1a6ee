// Purchases where there is no platform store: IAPDummy answers product requests at once with
// test products; IAPEditor emulates a store with delays counted in frames (failures,
// cancellations, deferred purchases and restores); IAPLogging forwards everything to another
// IIAP. IAPEmulationTimer is the frame timer of the emulation.
#pragma once

#include "Platform/Purchases/IAP.h"

#include "Foundation/Async/Engine/EngineCoroutines.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"

namespace Vorn::IAP {

class IAPDummy final : public IAPBase {
    FERROX_CLASS(IAPDummy, IAPBase)
public:
    IAPDummy() = default;
    static ferrox::Ref<IAPDummy> New();
    // The test product for an identifier: 4.99 USD in en_US.
    static ferrox::Ref<Product> TestProduct(const ferrox::StringRef& id);

protected:
    void ValidateIAPProducts(ferrox::ArrayRef<ferrox::StringRef> products) override;
};

class IAPEditor final : public IAPBase {
    FERROX_CLASS(IAPEditor, IAPBase)
public:
    static constexpr std::int32_t DELAY = 150; // frames
    // Flips after every restore: the first restore of a run succeeds, the next fails.
    static inline bool failRestoring = false;

    IAPEditor() = default;
    static ferrox::Ref<IAPEditor> New();

protected:
    void ValidateIAPProducts(ferrox::ArrayRef<ferrox::StringRef> products) override;
    void BuyIAPWithProductID(ferrox::StringRef productId, std::int32_t quantity) override;
    void RestoreCompletedIAPTransactions() override;
    bool IsIAPEnabled() override { return true; }
};

#define VORN_IAP_EMULATIONTIMER_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Action<>>, _onTimer, ferrox::kFieldPrivate)                              \
    F(std::int32_t, _delay, ferrox::kFieldPrivate)

class IAPEmulationTimer final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(IAPEmulationTimer, OndraEngine::FerroxBehaviour)
public:
    static constexpr const char* kObjectName = "_IAP_Emulation_Timer";
    static constexpr const char* kClassName = "Vorn.IAP.IAPEmulationTimer";
    VORN_IAP_EMULATIONTIMER_FIELDS(FERROX_DECLARE_FIELD)
    IAPEmulationTimer() = default;

    // A new persistent game object with a timer that runs `onTimer` after `delay` frames and
    // then destroys the object; a delay of 0 or less runs it within the call.
    static void SetTimer(std::int32_t delay, ferrox::Ref<System::Action<>> onTimer);
    // The same on an existing timer behaviour (by instance ID) of the game object `gameObject`.
    static void Setup(Engine::EngineObjectId behaviour, Engine::EngineObjectId gameObject,
                      std::int32_t delay, ferrox::Ref<System::Action<>> onTimer);
};

// Registers the timer behaviour into an image that follows the engine's (the game's image).
void RegisterIAPEmulationTimer(ferrox::Image& image);

#define VORN_IAP_LOGGING_FIELDS(F) F(ferrox::Ref<System::Object>, _concrete, ferrox::kFieldPrivate)

class IAPLogging final : public System::Object, public IIAP {
    FERROX_CLASS(IAPLogging, System::Object)
public:
    VORN_IAP_LOGGING_FIELDS(FERROX_DECLARE_FIELD)
    // The named logger "Package.IAPLogger".
    class Logger;
    IAPLogging() = default;
    // `concrete` must implement IIAP.
    static ferrox::Ref<IAPLogging> New(ferrox::Ref<System::Object> concrete);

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

private:
    IIAP& Concrete() const;
};

} // namespace Vorn::IAP
