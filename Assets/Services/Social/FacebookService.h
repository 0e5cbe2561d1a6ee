// Vorn.Tarnwick.Services.FacebookService: the social network's login, as a behaviour on its own
// game object "Facebook". Usable once the SDK reports its initialisation complete; before that,
// and for good when the feature flag is off, nobody is logged in and login, logout and the
// resume report do nothing.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

#define VORN_FACEBOOKSERVICE_FIELDS(F)                                                             \
    F(bool, _inited, ferrox::kFieldPrivate)                                                        \
    F(bool, _enabled, ferrox::kFieldPrivate)

class FacebookService final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(FacebookService, OndraEngine::FerroxBehaviour)
public:
    static constexpr const char* GAME_OBJECT_NAME = "Facebook";

    VORN_FACEBOOKSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    FacebookService() = default;

    // A new game object "Facebook" with the service, initialised with the flag.
    static ferrox::Ref<FacebookService> Create(bool enabled);
    void Init(bool enabled);
    bool Enabled() const { return _enabled; }
    static ferrox::StringRef AppId();
    bool IsLoggedIn();
    void Login();
    void Logout();
    void OnApplicationPause(bool paused);
    void OnInitComplete();
};

void RegisterFacebookServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
