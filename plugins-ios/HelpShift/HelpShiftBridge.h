// Native half of the support-desk bridge over the SDK stand-in (platform/SupportDeskKit); the
// SDK's messages go through the application's send-message queue, not through this object.
#pragma once

#include "Platform/HelpShift/HelpShiftSdk.h"

#include "SupportDeskKit/SupportDeskKit.h"

namespace Tarnwick::Plugins {

class HelpShiftBridge final : public Vorn::HelpShiftSdk {
public:
    explicit HelpShiftBridge(Platform::SupportDesk::SupportDeskKit& kit) : m_Kit(kit) {}
    void Install(const std::string& apiKey, const std::string& domainName, const std::string& appId,
                 const Vorn::SupportPairs& configuration) override {
        m_Kit.Install(apiKey, domainName, appId, configuration);
    }
    void ShowFAQs(const Vorn::SupportPairs& configuration,
                  const Vorn::SupportMetadata& metadata) override;
    void SetUserIdentifier(const std::string& identifier) override {
        m_Kit.SetUserIdentifier(identifier);
    }
    void SetNameAndEmail(const std::string& name, const std::string& email) override {
        m_Kit.SetNameAndEmail(name, email);
    }
    void PauseDisplayOfInAppNotification(bool pause) override {
        m_Kit.PauseInAppNotifications(pause);
    }
    std::int32_t GetNotificationCount(bool isAsync) override {
        return m_Kit.NotificationCount(isAsync);
    }

private:
    Platform::SupportDesk::SupportDeskKit& m_Kit;
};

} // namespace Tarnwick::Plugins
