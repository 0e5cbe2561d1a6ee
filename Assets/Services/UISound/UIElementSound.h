// UIElementSound: plays the scene's sound for its UI element when the element is clicked.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

#define VORN_UIELEMENTSOUND_FIELDS(F) F(ferrox::StringRef, clickID, ferrox::kFieldPublic)

class UIElementSound final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIElementSound, OndraEngine::FerroxBehaviour)
public:
    VORN_UIELEMENTSOUND_FIELDS(FERROX_DECLARE_FIELD)
    UIElementSound() = default;

    // Sent by the UI kit. Without a live audio manager, or with no id set, nothing plays; an
    // empty id is passed on as it is.
    void OnClick();
};

void RegisterUIElementSoundClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
