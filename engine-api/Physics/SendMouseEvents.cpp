/*
 * Finds what lies under the mouse pointer and sends the OnMouse messages to it. DoSendMouseEvents
 * goes through the cameras and fills three slots, for GUI, 3D physics and 2D physics, with later
 * cameras overriding earlier ones. SendEvents then compares each slot with the static arrays that
 * remember the last hovered and the pressed target, sends the messages and stores the new state.
 * Those arrays carry over between calls, so enter, exit, drag and release depend on what the
 * previous call left behind.
 */
#include "engine-api/Physics/SendMouseEvents.h"

#include "engine-api/Input/Input.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Physics/Physics2D.h"
#include "engine-api/Text/GUILayer.h"
#include "engine-api/Textures/RenderTexture.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

#include <cmath>
#include <limits>

namespace OndraEngine {

namespace {

constexpr std::int32_t kIgnoreRaycastLayer = 2;

// The downcast is unchecked, so the argument must be null or an engine Object, never some other
// System::Object.
bool Exists(System::Object* object) {
    return Object::op_Implicit(static_cast<Object*>(object));
}

ferrox::Ref<GameObject> GameObjectOf(Component* component) {
    return Exists(component) ? component->get_gameObject() : nullptr;
}

// Such a camera paints over what earlier cameras drew, so a miss in it also drops their physics
// hits; with other clear flags the earlier hit shows through and stays.
bool ClearsScreen(Camera& camera) {
    const CameraClearFlags flags = camera.get_clearFlags();
    return flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
}

} // namespace

// Dereferences `target` without a test, so callers check the record with op_Implicit first. A
// target with no handler for the message is allowed.
void SendMouseEvents::HitInfo::SendMessage(const char* name) const {
    target->SendMessage(ferrox::NewString(name).Get(), nullptr,
                        SendMessageOptions::DontRequireReceiver);
}

// Target and camera must both match: the same object seen through a different camera counts as a
// change and gets an exit followed by an enter.
bool SendMouseEvents::HitInfo::Compare(const HitInfo& lhs, const HitInfo& rhs) {
    return ::OndraEngine::Object::op_Equality(lhs.target.Get(), rhs.target.Get()) &&
           ::OndraEngine::Object::op_Equality(lhs.camera.Get(), rhs.camera.Get());
}

bool SendMouseEvents::HitInfo::op_Implicit(const HitInfo& exists) {
    return Exists(exists.target.Get()) && Exists(exists.camera.Get());
}

// s_LastTargets stands for the whole group: the arrays are created together, so testing one is
// enough. m_Cameras is left out because its length follows the camera count.
void SendMouseEvents::EnsureState() {
    if (s_LastTargets == nullptr) {
        s_LastTargets = ferrox::ArrayRef<ferrox::Ref<GameObject>>::New(3);
        s_LastCameras = ferrox::ArrayRef<ferrox::Ref<Camera>>::New(3);
        s_DownTargets = ferrox::ArrayRef<ferrox::Ref<GameObject>>::New(3);
        s_DownCameras = ferrox::ArrayRef<ferrox::Ref<Camera>>::New(3);
        m_MouseRayHits2D = ferrox::ArrayRef<RaycastHit2D>::New(1);
    }
}

SendMouseEvents::HitInfo SendMouseEvents::Get(ferrox::ArrayRef<ferrox::Ref<GameObject>>& targets,
                                              ferrox::ArrayRef<ferrox::Ref<Camera>>& cameras,
                                              std::int32_t i) {
    return HitInfo{targets[i], cameras[i]};
}

void SendMouseEvents::Set(ferrox::ArrayRef<ferrox::Ref<GameObject>>& targets,
                          ferrox::ArrayRef<ferrox::Ref<Camera>>& cameras, std::int32_t i,
                          const HitInfo& hit) {
    targets[i] = hit.target;
    cameras[i] = hit.camera;
}

void SendMouseEvents::DoSendMouseEvents(std::int32_t mouseUsed, std::int32_t skipRTCameras) {
    EnsureState();
    const Vector3 pointer = Input::get_mousePosition();
    const std::int32_t cameraCount = Camera::get_allCamerasCount();
    // The array is reused while the number of cameras stays the same, which saves an allocation
    // per call.
    if (m_Cameras == nullptr || m_Cameras.Length() != cameraCount)
        m_Cameras = ferrox::ArrayRef<ferrox::Ref<Camera>>::New(cameraCount);
    const std::int32_t filled = Camera::GetAllCameras(m_Cameras);

    // When `mouseUsed` is nonzero the search is skipped and the slots stay empty, yet SendEvents
    // still runs, so an object hovered before gets its OnMouseExit.
    HitInfo current[3];
    if (mouseUsed == 0) {
        for (std::int32_t c = 0; c < filled && c < m_Cameras.Length(); ++c) {
            ferrox::Ref<Camera> camera = m_Cameras[c];
            if (!Exists(camera.Get()))
                continue;
            if (skipRTCameras != 0 && Exists(camera->get_targetTexture().Get()))
                continue;
            if (!camera->get_pixelRect().Contains(pointer))
                continue;

            // A camera with a GUI layer settles the GUI slot either way, clearing it on a miss;
            // one without a layer leaves an earlier camera's element in place.
            if (ferrox::Ref<GUILayer> layer = camera->GetComponent<GUILayer>();
                Exists(layer.Get())) {
                ferrox::Ref<Behaviour> element = layer->HitTest(pointer);
                current[m_HitIndexGUI] = Exists(element.Get())
                                             ? HitInfo{GameObjectOf(element.Get()), camera}
                                             : HitInfo{};
            }
            // Comes after the GUI test, so an empty event mask turns off only the physics picking
            // for this camera.
            if (camera->get_eventMask() == 0)
                continue;

            const Ray ray = camera->ScreenPointToRay(pointer);
            const float dz = ray.m_Direction.z;
            // Stretches the clip range to a length along the slanted ray: near 1, far 101 and dz
            // 0.5 give 100 / 0.5 = 200. A dz close to zero would blow up the division, so the ray
            // is unbounded instead.
            const float distance =
                Mathf::Approximately(0.0f, dz)
                    ? std::numeric_limits<float>::infinity()
                    : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / dz);
            // Layer 2 is bit value 4: a culling mask of 15 and an event mask of 7 leave 7 & ~4 =
            // 3, that is layers 0 and 1.
            const std::int32_t mask =
                camera->get_cullingMask() & camera->get_eventMask() & ~(1 << kIgnoreRaycastLayer);

            RaycastHit hit{};
            // Only the 3D test gets the extra unit of reach: for a distance of 200 it goes to 201,
            // the 2D test to 200.
            if (Physics::Raycast(ray, &hit, distance + 1.0f, mask)) {
                ferrox::Ref<Rigidbody> body = hit.get_rigidbody();
                current[m_HitIndexPhysics3D] =
                    HitInfo{Exists(body.Get()) ? GameObjectOf(body.Get())
                                               : GameObjectOf(hit.get_collider().Get()),
                            camera};
            } else if (ClearsScreen(*camera)) {
                current[m_HitIndexPhysics3D] = HitInfo{};
            }

            // Comparing with 1 relies on m_MouseRayHits2D having one element; with a longer
            // buffer, two hits would count as a miss.
            if (Physics2D::GetRayIntersectionNonAlloc(ray, m_MouseRayHits2D, distance, mask) == 1) {
                const RaycastHit2D& first = m_MouseRayHits2D[0];
                ferrox::Ref<Rigidbody2D> body = first.get_rigidbody();
                current[m_HitIndexPhysics2D] =
                    HitInfo{Exists(body.Get()) ? GameObjectOf(body.Get())
                                               : GameObjectOf(first.get_collider().Get()),
                            camera};
            } else if (ClearsScreen(*camera)) {
                current[m_HitIndexPhysics2D] = HitInfo{};
            }
        }
    }
    for (std::int32_t i = 0; i < 3; ++i)
        SendEvents(i, current[i]);
}

void SendMouseEvents::SendEvents(std::int32_t i, const HitInfo& hit) {
    EnsureState();
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    // A copy taken before the branches, so it still names the old target after Set overwrites the
    // slot.
    const HitInfo pressed = Get(s_DownTargets, s_DownCameras, i);
    if (down) {
        if (HitInfo::op_Implicit(hit)) {
            Set(s_DownTargets, s_DownCameras, i, hit);
            hit.SendMessage("OnMouseDown");
        }
    } else if (!held) {
        if (HitInfo::op_Implicit(pressed)) {
            // A click counts as a button press only if released over the same target and camera;
            // OnMouseUp follows wherever the pointer is.
            if (HitInfo::Compare(pressed, hit))
                pressed.SendMessage("OnMouseUpAsButton");
            pressed.SendMessage("OnMouseUp");
            Set(s_DownTargets, s_DownCameras, i, HitInfo{});
        }
    } else if (HitInfo::op_Implicit(pressed)) {
        // Goes to the object the press began on, even after the pointer has left it.
        pressed.SendMessage("OnMouseDrag");
    }

    const HitInfo last = Get(s_LastTargets, s_LastCameras, i);
    if (HitInfo::Compare(hit, last)) {
        if (HitInfo::op_Implicit(hit))
            hit.SendMessage("OnMouseOver");
    } else {
        if (HitInfo::op_Implicit(last))
            last.SendMessage("OnMouseExit");
        if (HitInfo::op_Implicit(hit)) {
            hit.SendMessage("OnMouseEnter");
            // Sent along with the enter message, so OnMouseOver starts in the first call and not
            // the second.
            hit.SendMessage("OnMouseOver");
        }
    }
    // Stored even when empty; otherwise the next call would send OnMouseExit again.
    Set(s_LastTargets, s_LastCameras, i, hit);
}

FERROX_DESCRIBE(SendMouseEvents) {
    using ferrox::kMethodStatic;
    FERROX_METHOD(builder, DoSendMouseEvents, kMethodStatic);
    // The script-side names differ from the C++ ones, and the fields are registered by address, so
    // renaming a C++ variable leaves the script name unchanged.
    builder.AddStaticField("m_LastHitTargets", &s_LastTargets);
    builder.AddStaticField("m_LastHitCameras", &s_LastCameras);
    builder.AddStaticField("m_MouseDownHitTargets", &s_DownTargets);
    builder.AddStaticField("m_MouseDownHitCameras", &s_DownCameras);
    builder.AddStaticField("m_Cameras", &m_Cameras);
    builder.AddStaticField("m_MouseRayHits2D", &m_MouseRayHits2D);
}

void RegisterSendMouseEventsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SendMouseEvents>(image, "OndraEngine");
}

} // namespace OndraEngine
