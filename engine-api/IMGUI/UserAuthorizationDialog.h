// OndraEngine.UserAuthorizationDialog: the behaviour the engine attaches to a hidden game object
// while a user-authorization request is pending. It draws a small window asking the user to
// allow the web camera, the microphone or both, and answers the request through
// Application.ReplyToUserAuthorizationRequest. It builds its skin from the engine's built-in
// textures each time it draws.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/Values/Rect.h"

#include <cstdint>

namespace OndraEngine {

class GUISkin;

#define ONDRA_USERAUTHORIZATIONDIALOG_FIELDS(F)                                                    \
    F(Rect, windowRect, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<OndraEngine::Texture>, warningIcon, ferrox::kFieldPrivate)

class UserAuthorizationDialog : public FerroxBehaviour {
    FERROX_CLASS(UserAuthorizationDialog, FerroxBehaviour)
public:
    ONDRA_USERAUTHORIZATIONDIALOG_FIELDS(FERROX_DECLARE_FIELD)

    static constexpr std::int32_t width = 385;
    static constexpr std::int32_t height = 155;

    UserAuthorizationDialog() = default;
    void Ctor() { FerroxBehaviour::Ctor(); }

    void Start();
    void OnGUI();
    // The window's contents function.
    void DoUserAuthorizationDialog(std::int32_t windowID);

    // The skin OnGUI draws with: the built-in "GameSkin" textures on four styles.
    static ferrox::Ref<GUISkin> MakeDialogSkin();
};

} // namespace OndraEngine
