// OndraEngine.SendMouseEvents: once per frame the player loop turns the pointer into the seven
// mouse messages to the game objects under it, hit-testing each camera's GUI layer, the 3D
// physics scene and the 2D physics scene.
#pragma once

#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

struct RaycastHit2D;

class SendMouseEvents : public System::Object {
    FERROX_CLASS(SendMouseEvents, System::Object)
public:
    // A target under the pointer and the camera that found it; empty when either is missing.
    struct HitInfo {
        ferrox::Ref<GameObject> target;
        ferrox::Ref<Camera> camera;

        // The target's SendMessage with the name, no value, no receiver required.
        void SendMessage(const char* name) const;
        static bool Compare(const HitInfo& lhs, const HitInfo& rhs);
        static bool op_Implicit(const HitInfo& exists);
    };

    static constexpr std::int32_t m_HitIndexGUI = 0;
    static constexpr std::int32_t m_HitIndexPhysics3D = 1;
    static constexpr std::int32_t m_HitIndexPhysics2D = 2;

    SendMouseEvents() = default;
    // Called by the player loop before the Update calls; `mouseUsed` when the immediate-mode
    // GUI already used the pointer this frame; cameras rendering into a texture are skipped
    // with `skipRTCameras`.
    static void DoSendMouseEvents(std::int32_t mouseUsed, std::int32_t skipRTCameras);
    static void SendEvents(std::int32_t i, const HitInfo& hit);

private:
    // Per kind (GUI, 3D, 2D): targets and cameras of the last, the pressed and this frame's hit.
    // Static reference fields, so the run time clears them when it stops.
    static inline ferrox::ArrayRef<ferrox::Ref<GameObject>> s_LastTargets;
    static inline ferrox::ArrayRef<ferrox::Ref<Camera>> s_LastCameras;
    static inline ferrox::ArrayRef<ferrox::Ref<GameObject>> s_DownTargets;
    static inline ferrox::ArrayRef<ferrox::Ref<Camera>> s_DownCameras;
    static inline ferrox::ArrayRef<ferrox::Ref<Camera>> m_Cameras;
    static inline ferrox::ArrayRef<RaycastHit2D> m_MouseRayHits2D;

    static void EnsureState();
    static HitInfo Get(ferrox::ArrayRef<ferrox::Ref<GameObject>>& targets,
                       ferrox::ArrayRef<ferrox::Ref<Camera>>& cameras, std::int32_t i);
    static void Set(ferrox::ArrayRef<ferrox::Ref<GameObject>>& targets,
                    ferrox::ArrayRef<ferrox::Ref<Camera>>& cameras, std::int32_t i,
                    const HitInfo& hit);
};

void RegisterSendMouseEventsClasses(ferrox::Image& image);

} // namespace OndraEngine
