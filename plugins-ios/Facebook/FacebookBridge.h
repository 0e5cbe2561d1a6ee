// Native half of the social network's SDK face (FB): its kit over the social network stand-in
// (platform/GameKit's SocialNetworkKit), a local account with its friend list. The completion of
// the initialisation comes on a later turn of the main run loop.
#pragma once

#include "Platform/Facebook/FB.h"

#include "GameKit/SocialNetworkKit.h"

namespace Tarnwick::Plugins {

class FacebookBridge final : public Vorn::Social::FacebookKit {
public:
    explicit FacebookBridge(Platform::Social::SocialNetworkKit& kit) : m_Kit(kit) {}

    void Init(std::function<void()> onInitComplete) override;
    std::string AppId() override;
    bool IsLoggedIn() override;
    void Login(const std::string& scope) override;
    void Logout() override;
    void ActivateApp() override;

private:
    Platform::Social::SocialNetworkKit& m_Kit;
};

} // namespace Tarnwick::Plugins
