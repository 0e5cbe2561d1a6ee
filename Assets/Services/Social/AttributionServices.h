// Vorn.Tarnwick.Services.AdXService, VornAdjustService and NanigansService: the install
// attribution services. Each reports the same two conversions with its own SDK call: a store
// purchase (the play rules' IAP-purchased event) and the end of the tutorial (the tutorial step
// becoming FinalDialog). Switched off, AdX and VornAdjust do not even subscribe; Nanigans is
// started by its Init. Tokens and identifiers come from the client configuration only.
#pragma once

#include "Services/Configuration/ClientCfg.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class IAPRef;
}
namespace Vorn::Tarnwick::Game::Model::Tutorial::Enums {
enum class TutorialStep : std::int32_t;
}
namespace Vorn::ClientKit::VornOn {
class IVornOnPort;
}

namespace Vorn::Tarnwick::Services {

using TutorialStepValue = Game::Model::Tutorial::Enums::TutorialStep;
using IAPRefPtr = ferrox::Ref<Game::Model::Reference::Items::IAPRef>;

// The store price in US cents: defaultPrice × 100 to the nearest integer, halves away from zero.
std::int32_t PriceInCents(const Game::Model::Reference::Items::IAPRef& product);

#define VORN_ADXSERVICE_FIELDS(F) F(bool, _isEnabled, ferrox::kFieldPrivate)

class AdXService final : public System::Object {
    FERROX_CLASS(AdXService, System::Object)
public:
    VORN_ADXSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    AdXService() = default;
    static ferrox::Ref<AdXService> New(ferrox::Ref<Game::Model::Rules::PlayRules> playInfo,
                                       bool enabled, ferrox::StringRef urlScheme,
                                       ferrox::StringRef clientId, ferrox::StringRef appleId);
    // From the document's Adx section (missing: switched off).
    static ferrox::Ref<AdXService> New(ferrox::Ref<Game::Model::Rules::PlayRules> playInfo,
                                       const Configuration::AdxCfg* cfg);
    void HandleIapPurchased(IAPRefPtr product);
    void HandleTutorialStepChanged(TutorialStepValue step);
};

#define VORN_VORNADJUSTSERVICE_FIELDS(F)                                                           \
    F(bool, _isEnabled, ferrox::kFieldPrivate)                                                     \
    F(ferrox::StringRef, _iapEventToken, ferrox::kFieldPrivate)                                    \
    F(ferrox::StringRef, _tutorialEventToken, ferrox::kFieldPrivate)

class VornAdjustService final : public System::Object {
    FERROX_CLASS(VornAdjustService, System::Object)
public:
    VORN_VORNADJUSTSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    VornAdjustService() = default;
    static ferrox::Ref<VornAdjustService> New(ferrox::Ref<Game::Model::Rules::PlayRules> playInfo,
                                              bool enabled, ferrox::StringRef appToken,
                                              ferrox::StringRef iapEventToken,
                                              ferrox::StringRef tutorialEventToken, bool sandbox);
    // From the document's VornAdjust section (missing: switched off).
    static ferrox::Ref<VornAdjustService> New(ferrox::Ref<Game::Model::Rules::PlayRules> playInfo,
                                              const Configuration::VornAdjustCfg* cfg);
    void HandleIapPurchased(IAPRefPtr product);
    void HandleTutorialStepChanged(TutorialStepValue step);
};

#define VORN_NANIGANSSERVICE_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Object>, _vornOnPort, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Configuration::NanigansCfg>, _cfg, ferrox::kFieldPrivate)      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)

class NanigansService final : public System::Object {
    FERROX_CLASS(NanigansService, System::Object)
public:
    VORN_NANIGANSSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    NanigansService() = default;
    // vornOnPort: the IVornOnPort; cfg may be null (a missing section: Init does nothing).
    static ferrox::Ref<NanigansService> New(ferrox::Ref<System::Object> vornOnPort,
                                            ferrox::Ref<Configuration::NanigansCfg> cfg,
                                            ferrox::Ref<Game::Model::Rules::PlayRules> playInfo);
    void Init();
    void HandleIapPurchased(IAPRefPtr product);
    void HandleTutorialStepChanged(TutorialStepValue step);
};

void RegisterAttributionServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
