/*
 * Takes one snapshot of the enabled cameras, then answers from it which camera shows a layer and
 * how large the screen is. A camera enabled later is not seen until a new object is made.
 * ColliderOnScreen stands apart from the snapshot and uses the camera its caller passes.
 */
#include "UI/Widgets/UILayerCameras.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Objects/Transform.h"

#include <algorithm>
#include <limits>

namespace Vorn::UI::Widgets {

LayerCameras::LayerCameras() {
    const std::int32_t count = OndraEngine::Camera::get_allCamerasCount();
    auto all = ferrox::ArrayRef<ferrox::Ref<OndraEngine::Camera>>::New(count);
    const std::int32_t filled = OndraEngine::Camera::GetAllCameras(all);
    // Fewer cameras may be filled in than were counted, so both limits hold.
    for (std::int32_t i = 0; i < filled && i < all.Length(); ++i)
        if (OndraEngine::IsAlive(all[i]) && all[i]->get_enabled())
            m_All.push_back(all[i]);
}

// A later camera must be strictly deeper to win, so equal depths keep the earlier one. The pointer
// is borrowed from m_All.
OndraEngine::Camera* LayerCameras::For(std::int32_t layer) const {
    OndraEngine::Camera* best = nullptr;
    for (const auto& camera : m_All)
        if ((camera->get_cullingMask() & (1 << (layer & 31))) != 0 &&
            (best == nullptr || camera->get_depth() > best->get_depth()))
            best = camera.Get();
    return best;
}

float LayerCameras::Width() const {
    return m_All.empty() ? 0.0f : m_All.front()->get_pixelWidth();
}

float LayerCameras::Height() const {
    return m_All.empty() ? 0.0f : m_All.front()->get_pixelHeight();
}

ScreenBox ColliderOnScreen(OndraEngine::BoxCollider& box, OndraEngine::Camera* camera) {
    using OndraEngine::Vector3;
    auto toScreen = [camera](Vector3 world) {
        return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
    };
    const Vector3 c = box.get_center();
    const Vector3 size = box.get_size();
    const ferrox::Ref<OndraEngine::Transform> t = box.get_gameObject()->get_transform();
    ScreenBox out{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  0.0f};
    // The bits of the number pick the sides: corner 5 is +x, -y, +z. A turned box can have any
    // corner outermost, so all eight are measured.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{c.x + ((corner & 1) ? 0.5f : -0.5f) * size.x,
                            c.y + ((corner & 2) ? 0.5f : -0.5f) * size.y,
                            c.z + ((corner & 4) ? 0.5f : -0.5f) * size.z};
        const Vector3 p = toScreen(t->TransformPoint(local));
        out.minX = std::min(out.minX, p.x);
        out.maxX = std::max(out.maxX, p.x);
        out.minY = std::min(out.minY, p.y);
        out.maxY = std::max(out.maxY, p.y);
    }
    out.distance = toScreen(t->TransformPoint(c)).z;
    return out;
}

} // namespace Vorn::UI::Widgets
