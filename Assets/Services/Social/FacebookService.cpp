#include "Services/Social/FacebookService.h"

#include "Platform/Facebook/FB.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Services {

using Social::FB;

FERROX_DESCRIBE(FacebookService) {
    VORN_FACEBOOKSERVICE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Create);
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, AppId);
    FERROX_METHOD(builder, IsLoggedIn);
    FERROX_METHOD(builder, Login);
    FERROX_METHOD(builder, Logout);
    FERROX_METHOD(builder, OnApplicationPause);
    FERROX_METHOD(builder, OnInitComplete);
}

ferrox::Ref<FacebookService> FacebookService::Create(bool enabled) {
    ferrox::Ref<OndraEngine::GameObject> object =
        OndraEngine::GameObject::New(ferrox::NewString(GAME_OBJECT_NAME).Get());
    ferrox::Ref<FacebookService> service = object->AddComponent<FacebookService>();
    service->Init(enabled);
    return service;
}

void FacebookService::Init(bool enabled) {
    _enabled = enabled;
    if (!enabled)
        return;
    ferrox::WeakRef<FacebookService> weak{ferrox::Ref<FacebookService>(this)};
    FB::Init([weak] {
        if (ferrox::Ref<FacebookService> service = weak.Lock())
            service->OnInitComplete();
    });
}

ferrox::StringRef FacebookService::AppId() {
    return ferrox::NewString(FB::get_AppId());
}

bool FacebookService::IsLoggedIn() {
    return _inited && FB::get_IsLoggedIn();
}

void FacebookService::Login() {
    if (_inited && !FB::get_IsLoggedIn())
        FB::Login("");
}

void FacebookService::Logout() {
    if (_inited && FB::get_IsLoggedIn())
        FB::Logout();
}

void FacebookService::OnApplicationPause(bool paused) {
    if (_inited && !paused)
        FB::ActivateApp();
}

void FacebookService::OnInitComplete() {
    _inited = true;
}

void RegisterFacebookServiceClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FacebookService>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
