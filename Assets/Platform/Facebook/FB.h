// FB: the social network's script SDK as the game uses it: initialisation with a completion
// and whether it has completed, the application id, the login state, login, logout and the resume
// report. The SDK itself is a kit with a null twin in a slot (docs/SEAMS.md): without an installed
// kit initialisation never completes, nobody is logged in and the application id is empty.
#pragma once

#include "seams/ServiceSlot.h"

#include <functional>
#include <string>

namespace Vorn::Social {

class FacebookKit {
public:
    virtual ~FacebookKit() = default;
    // onInitComplete runs on the main thread once the SDK is ready (never, when it cannot be).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual std::string AppId() = 0;
    virtual bool IsLoggedIn() = 0;
    // scope: the comma-separated permissions ("" for the basic ones).
    virtual void Login(const std::string& scope) = 0;
    virtual void Logout() = 0;
    virtual void ActivateApp() = 0;
};

class NullFacebookKit final : public FacebookKit {
public:
    void Init(std::function<void()>) override {}
    std::string AppId() override { return {}; }
    bool IsLoggedIn() override { return false; }
    void Login(const std::string&) override {}
    void Logout() override {}
    void ActivateApp() override {}
};

ServiceSlot<FacebookKit>& FacebookKitSlot();

// The SDK's static face.
class FB {
public:
    static void Init(std::function<void()> onInitComplete);
    // Whether the installed kit's initialisation has completed.
    static bool get_IsInitialized();
    static std::string get_AppId();
    static bool get_IsLoggedIn();
    static void Login(const std::string& scope);
    static void Logout();
    static void ActivateApp();
};

} // namespace Vorn::Social
