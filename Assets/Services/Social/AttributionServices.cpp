#include "Services/Social/AttributionServices.h"

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/Attribution/Attribution.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vorn::Tarnwick::Services {

namespace {

namespace Types = Game::Model::Rules::PlayRulesTypes;
constexpr auto kFinalDialog = Game::Model::Tutorial::Enums::TutorialStep::FinalDialog;

std::string Utf8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

bool IsOn(Configuration::Switch value) {
    return value == Configuration::Switch::ON;
}

template <class Service>
void Subscribe(Game::Model::Rules::PlayRules* rules, const ferrox::Ref<Service>& self) {
    if (!rules)
        return;
    rules->add_OnTutorialStepChanged(
        Types::TutorialStepHandler::Create<&Service::HandleTutorialStepChanged>(self));
    rules->add_OnIAPPurchased(Types::IAPHandler::Create<&Service::HandleIapPurchased>(self));
}

} // namespace

std::int32_t PriceInCents(const Game::Model::Reference::Items::IAPRef& product) {
    // std::lround rounds halves away from zero; the single-precision price is widened first so
    // that 4.99 gives 499.
    return static_cast<std::int32_t>(
        std::lround(static_cast<double>(product.defaultPrice) * 100.0));
}

FERROX_DESCRIBE(AdXService) {
    VORN_ADXSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleIapPurchased);
    FERROX_METHOD(builder, HandleTutorialStepChanged);
}

FERROX_DESCRIBE(VornAdjustService) {
    VORN_VORNADJUSTSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleIapPurchased);
    FERROX_METHOD(builder, HandleTutorialStepChanged);
}

FERROX_DESCRIBE(NanigansService) {
    VORN_NANIGANSSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, HandleIapPurchased);
    FERROX_METHOD(builder, HandleTutorialStepChanged);
}

ferrox::Ref<AdXService> AdXService::New(ferrox::Ref<Game::Model::Rules::PlayRules> playInfo,
                                        bool enabled, ferrox::StringRef urlScheme,
                                        ferrox::StringRef clientId, ferrox::StringRef appleId) {
    auto self = ferrox::New<AdXService>();
    self->_isEnabled = enabled;
    if (!enabled)
        return self;
    Subscribe(playInfo.Get(), self);
    AdX::AdX::Init(Utf8(urlScheme), Utf8(clientId), Utf8(appleId), false);
    return self;
}

ferrox::Ref<AdXService> AdXService::New(ferrox::Ref<Game::Model::Rules::PlayRules> playInfo,
                                        const Configuration::AdxCfg* cfg) {
    if (!cfg)
        return New(std::move(playInfo), false, {}, {}, {});
    return New(std::move(playInfo), IsOn(cfg->Switch), cfg->AdXURLScheme, cfg->AdXClientId,
               cfg->AdXAppleId);
}

void AdXService::HandleIapPurchased(IAPRefPtr product) {
    if (_isEnabled && product)
        AdX::AdX::TrackSuccessfulPurchase(product->price, Utf8(product->currencyCode));
}

void AdXService::HandleTutorialStepChanged(TutorialStepValue step) {
    if (_isEnabled && step == kFinalDialog)
        AdX::AdX::TrackAction("tutorial_complete");
}

ferrox::Ref<VornAdjustService>
VornAdjustService::New(ferrox::Ref<Game::Model::Rules::PlayRules> playInfo, bool enabled,
                       ferrox::StringRef appToken, ferrox::StringRef iapEventToken,
                       ferrox::StringRef tutorialEventToken, bool sandbox) {
    auto self = ferrox::New<VornAdjustService>();
    self->_isEnabled = enabled;
    if (!enabled)
        return self;
    self->_iapEventToken = std::move(iapEventToken);
    self->_tutorialEventToken = std::move(tutorialEventToken);
    Subscribe(playInfo.Get(), self);
    VornAdjust::Init(Utf8(appToken), sandbox);
    return self;
}

ferrox::Ref<VornAdjustService>
VornAdjustService::New(ferrox::Ref<Game::Model::Rules::PlayRules> playInfo,
                       const Configuration::VornAdjustCfg* cfg) {
    if (!cfg)
        return New(std::move(playInfo), false, {}, {}, {}, false);
    return New(std::move(playInfo), IsOn(cfg->Switch), cfg->VornAdjustAppToken,
               cfg->VornAdjustIapEventToken, cfg->VornAdjustTutorialEventToken,
               IsOn(cfg->VornAdjustIsSandboxSwitch));
}

void VornAdjustService::HandleIapPurchased(IAPRefPtr product) {
    if (_isEnabled && product)
        VornAdjust::TrackSuccessfulPurchase(PriceInCents(*product), Utf8(_iapEventToken));
}

void VornAdjustService::HandleTutorialStepChanged(TutorialStepValue step) {
    if (_isEnabled && step == kFinalDialog)
        VornAdjust::TrackAction(Utf8(_tutorialEventToken));
}

ferrox::Ref<NanigansService>
NanigansService::New(ferrox::Ref<System::Object> vornOnPort,
                     ferrox::Ref<Configuration::NanigansCfg> cfg,
                     ferrox::Ref<Game::Model::Rules::PlayRules> playInfo) {
    auto self = ferrox::New<NanigansService>();
    self->_vornOnPort = std::move(vornOnPort);
    self->_cfg = std::move(cfg);
    self->_playInfo = std::move(playInfo);
    return self;
}

void NanigansService::Init() {
    if (!_cfg || !IsOn(_cfg->Switch))
        return;
    std::optional<std::string> playerId;
    if (auto* port = dynamic_cast<ClientKit::VornOn::IVornOnPort*>(_vornOnPort.Get()))
        if (ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> info = port->PlayerInfo())
            playerId = Utf8(info->PlayerId);
    Nanigans::Init(Utf8(_cfg->NanigansId), playerId);
    Subscribe(_playInfo.Get(), ferrox::Ref<NanigansService>(this));
}

void NanigansService::HandleIapPurchased(IAPRefPtr product) {
    // A price below zero in the catalogue reports 0 cents rather than a wrapped amount.
    if (product)
        Nanigans::TrackPurchase(std::string(Nanigans::INSTALL_NAME),
                                static_cast<std::uint32_t>(std::max(0, PriceInCents(*product))));
}

void NanigansService::HandleTutorialStepChanged(TutorialStepValue step) {
    if (step == kFinalDialog)
        Nanigans::TrackTutorialComplete();
}

void RegisterAttributionServiceClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterClass<AdXService>(image, ns);
    ferrox::RegisterClass<VornAdjustService>(image, ns);
    ferrox::RegisterClass<NanigansService>(image, ns);
}

} // namespace Vorn::Tarnwick::Services
