// The base of every view: an engine component with a view-side Destroy. The static Destroy is
// how screens destroy a view's game object: the view's own Destroy (unwiring) runs first.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views {

inline constexpr const char* kViewsNamespace = "Vorn.Tarnwick.UIIoC.Common.Views";

class DestructibleFerroxBehaviour : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(DestructibleFerroxBehaviour, OndraEngine::FerroxBehaviour)
public:
    DestructibleFerroxBehaviour() = default;
    virtual void Destroy() = 0;
    // Asked after Destroy: true when the view keeps its object for a later opening (it is then
    // not destroyed).
    virtual bool KeptAfterDestroy() { return false; }
    // Nothing for an absent or destroyed object; else the component's Destroy (when it bears
    // one), then the engine's destruction of the object unless the view keeps it.
    static void Destroy(OndraEngine::GameObject* go);
};

} // namespace Vorn::Tarnwick::UIIoC::Common::Views
