#include "Services/Social/HelpShiftService.h"

#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Platform/HelpShift/HelpShift.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::Services {

namespace {

using Desk = ::Vorn::HelpShift;

std::string DeskText(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

} // namespace

FERROX_DESCRIBE(HelpShiftService) {
    VORN_HELPSHIFTSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Launch);
    FERROX_METHOD(builder, NotificationsCount);
    FERROX_METHOD(builder, NotificationsAsyncCount);
    FERROX_METHOD(builder, OnIAPPurchased);
    FERROX_METHOD(builder, PauseDisplayNotifications);
    FERROX_METHOD(builder, ResumeDisplayNotifications);
}

ferrox::Ref<HelpShiftService>
HelpShiftService::New(bool enabled, ferrox::StringRef apiKey, ferrox::StringRef domainName,
                      ferrox::StringRef appId, ferrox::StringRef userId,
                      ferrox::Ref<Game::Model::Rules::PlayRules> info) {
    auto self = ferrox::New<HelpShiftService>();
    self->_enabled = enabled;
    self->_info = std::move(info);
    if (self->_info)
        self->_info->add_OnIAPPurchased(Game::Model::Rules::PlayRulesTypes::IAPHandler::Static(
            &HelpShiftService::OnIAPPurchased));
    if (!enabled)
        return self;
    Desk::Init(DeskText(apiKey), DeskText(domainName), DeskText(appId));
    Desk::SetUserIdentifier(DeskText(userId));
    ferrox::WeakRef<HelpShiftService> weak(self);
    Desk::onNotificationCountReceived = [weak](std::int32_t count) {
        if (ferrox::Ref<HelpShiftService> service = weak.Lock())
            service->NotificationsAsyncCount(count);
    };
    return self;
}

ferrox::Ref<HelpShiftService>
HelpShiftService::New(const Configuration::HelpshiftCfg* cfg, ferrox::StringRef userId,
                      ferrox::Ref<Game::Model::Rules::PlayRules> info) {
    if (!cfg)
        return New(false, {}, {}, {}, std::move(userId), std::move(info));
    return New(cfg->Switch == Configuration::Switch::ON, cfg->HelpShiftApiKey,
               cfg->HelpShiftDomainName, cfg->HelpShiftAppId, std::move(userId), std::move(info));
}

void HelpShiftService::Launch() {
    Desk::Launch();
}

std::int32_t HelpShiftService::NotificationsCount() {
    return Desk::NotificationCount();
}

void HelpShiftService::NotificationsAsyncCount(std::int32_t count) {
    if (onNotificationsChangeCount)
        onNotificationsChangeCount->Invoke(count);
}

void HelpShiftService::OnIAPPurchased(ferrox::Ref<Game::Model::Reference::Items::IAPRef> product) {
    if (product)
        Desk::TrackRevenueInUSD(static_cast<double>(product->defaultPrice));
}

void HelpShiftService::PauseDisplayNotifications() {
    Desk::PauseDispayOfInAppNotification(true);
}

void HelpShiftService::ResumeDisplayNotifications() {
    Desk::PauseDispayOfInAppNotification(false);
}

void RegisterHelpShiftServiceClasses(ferrox::Image& image) {
    ferrox::RegisterClass<HelpShiftService>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
