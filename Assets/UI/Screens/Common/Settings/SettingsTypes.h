// The player-settings interfaces: the one settings object of the game (`ISettings`), the
// social-network login it hands out (`IFacebookLogin`) and the support-issue sender
// (`IIssueToSupport`) with its issue kinds.
#pragma once

#include "UI/Framework/ViewModels/ObservableValues.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/ScriptName.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

inline constexpr const char* kSettingsNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Settings";

// A switch of the settings: a read-write boolean that announces real changes.
using Switch = ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<bool>>;
// Carries the login object whose state changed.
using FacebookLoginChangedHandler = System::Action<ferrox::Ref<System::Object>>;
// Carries whether the issue reached the support desk.
using IssueSentHandler = System::Action<bool>;

class IFacebookLogin {
    FERROX_INTERFACE(IFacebookLogin)
public:
    virtual ~IFacebookLogin() = default;
    virtual void add_onFacebookLoginChanged(ferrox::Ref<FacebookLoginChangedHandler> handler) = 0;
    virtual void
    remove_onFacebookLoginChanged(ferrox::Ref<FacebookLoginChangedHandler> handler) = 0;
    virtual void FacebookLogin() = 0;
    virtual void FacebookLogout() = 0;
    virtual bool get_isLoggedIn() = 0;
    virtual ferrox::StringRef get_userName() = 0;
};

enum class IssueType : std::int32_t {
    NotSelected = 0,
    InAppPurchase = 1,
    Rewards = 2,
    LostProgress = 3,
    Other = 4,
};
FERROX_ENUM(IssueType);

class IIssueToSupport {
    FERROX_INTERFACE(IIssueToSupport)
public:
    virtual ~IIssueToSupport() = default;
    virtual void add_onIssueSent(ferrox::Ref<IssueSentHandler> handler) = 0;
    virtual void remove_onIssueSent(ferrox::Ref<IssueSentHandler> handler) = 0;
    virtual void SendIssue(IssueType issueType, ferrox::StringRef name, ferrox::StringRef email,
                           ferrox::StringRef description) = 0;
};

class ISettings {
    FERROX_INTERFACE(ISettings)
public:
    virtual ~ISettings() = default;
    virtual Switch get_isSoundEnabled() = 0;
    virtual Switch get_isMusicEnabled() = 0;
    virtual Switch get_areNotificationsEnabled() = 0;
    // An IFacebookLogin.
    virtual ferrox::Ref<System::Object> get_facebookLogin() = 0;
    // An IIssueToSupport.
    virtual ferrox::Ref<System::Object> get_issueToSupport() = 0;
    virtual void ShowLicense() = 0;
    virtual void ShowForum() = 0;
    virtual void ShowLegal() = 0;
    virtual void ShowMoreGames() = 0;
    virtual void SaveLocal() = 0;
    virtual void LoadLocal() = 0;
    virtual void ResetNumSessions() = 0;
    virtual ferrox::StringRef get_gameVersion() = 0;
    virtual ferrox::StringRef get_credits() = 0;
    virtual ferrox::StringRef get_buildTag() = 0;
    virtual ferrox::StringRef get_abTesting() = 0;
    virtual void set_abTesting(ferrox::StringRef value) = 0;
    virtual std::int32_t get_numSessions() = 0;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
