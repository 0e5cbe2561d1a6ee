/*
 * Forwards each call to the kit it holds by reference, so the bridge keeps no login state itself
 * and the kit must outlive it.
 */
#include "Facebook/FacebookBridge.h"

namespace Tarnwick::Plugins {

void FacebookBridge::Init(std::function<void()> onInitComplete) {
    m_Kit.Init(std::move(onInitComplete));
}

std::string FacebookBridge::AppId() {
    return m_Kit.AppId();
}

bool FacebookBridge::IsLoggedIn() {
    return m_Kit.IsLoggedIn();
}

void FacebookBridge::Login(const std::string& scope) {
    m_Kit.Login(scope);
}

void FacebookBridge::Logout() {
    m_Kit.Logout();
}

void FacebookBridge::ActivateApp() {
    m_Kit.ActivateApp();
}

} // namespace Tarnwick::Plugins
