#include "engine-api/UI/Raycasters.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Drawing/Sprites.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Physics/Physics2D.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/RectTransform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace OndraEngine::EventSystems {

namespace {

bool RaycasterAlive(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Implicit(object);
}

RaycastResult NewResult(GameObject* go, BaseRaycaster* module, float distance, float index) {
    RaycastResult r;
    r.Clear();
    r.m_GameObject = go;
    r.module = module;
    r.distance = distance;
    r.index = index;
    return r;
}

} // namespace

ferrox::Ref<Camera> PhysicsRaycaster::get_eventCamera() {
    if (m_EventCamera == nullptr)
        m_EventCamera = get_gameObject()->GetComponent<Camera>();
    if (RaycasterAlive(m_EventCamera.Get()))
        return m_EventCamera;
    return Camera::get_main();
}

std::int32_t PhysicsRaycaster::get_depth() {
    ferrox::Ref<Camera> camera = get_eventCamera();
    if (!RaycasterAlive(camera.Get()))
        return 0xFFFFFF;
    return static_cast<std::int32_t>(camera->get_depth());
}

std::int32_t PhysicsRaycaster::get_finalEventMask() {
    ferrox::Ref<Camera> camera = get_eventCamera();
    if (!RaycasterAlive(camera.Get()))
        return -1;
    return camera->get_cullingMask() & m_EventMask.m_Mask;
}

void PhysicsRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* results) {
    ferrox::Ref<Camera> camera = get_eventCamera();
    if (!RaycasterAlive(camera.Get()))
        return;
    const Vector2 position = eventData->position;
    const Ray ray = camera->ScreenPointToRay(Vector3{position.x, position.y, 0.0f});
    const float length = camera->get_farClipPlane() - camera->get_nearClipPlane();
    ferrox::ArrayRef<RaycastHit> hits = Physics::RaycastAll(ray, length, get_finalEventMask());
    std::vector<RaycastHit> sorted(hits.begin(), hits.end());
    if (sorted.size() > 1)
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const RaycastHit& a, const RaycastHit& b) {
                             return a.get_distance() < b.get_distance();
                         });
    for (const RaycastHit& hit : sorted) {
        ferrox::Ref<Collider> collider = hit.get_collider();
        if (!RaycasterAlive(collider.Get()))
            continue;
        RaycastResult r = NewResult(collider->get_gameObject().Get(), this, hit.get_distance(),
                                    static_cast<float>(results->Count()));
        r.worldPosition = hit.get_point();
        r.worldNormal = hit.get_normal();
        results->Add(r);
    }
}

void Physics2DRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* results) {
    ferrox::Ref<Camera> camera = get_eventCamera();
    if (!RaycasterAlive(camera.Get()))
        return;
    const Vector2 position = eventData->position;
    const Ray ray = camera->ScreenPointToRay(Vector3{position.x, position.y, 0.0f});
    const float length = camera->get_farClipPlane() - camera->get_nearClipPlane();
    ferrox::ArrayRef<RaycastHit2D> hits = Physics2D::RaycastAll(
        Vector2{ray.origin().x, ray.origin().y}, Vector2{ray.direction().x, ray.direction().y},
        length, get_finalEventMask());
    const Vector3 cameraPosition = camera->get_transform()->get_position();
    for (const RaycastHit2D& hit : hits) {
        ferrox::Ref<Collider2D> collider = hit.get_collider();
        if (!RaycasterAlive(collider.Get()))
            continue;
        ferrox::Ref<GameObject> go = collider->get_gameObject();
        float distance = 0.0f;
        if (ferrox::Ref<Transform> t = hit.get_transform(); t != nullptr) {
            const Vector3 d = cameraPosition - t->get_position();
            distance = d.magnitude();
        }
        RaycastResult r = NewResult(go.Get(), this, distance, static_cast<float>(results->Count()));
        r.worldPosition = Vector3{hit.get_point().x, hit.get_point().y, 0.0f};
        r.worldNormal = Vector3{hit.get_normal().x, hit.get_normal().y, 0.0f};
        if (ferrox::Ref<SpriteRenderer> sprite = go->GetComponent<SpriteRenderer>();
            RaycasterAlive(sprite.Get())) {
            r.sortingLayer = sprite->get_sortingLayerID();
            r.sortingOrder = sprite->get_sortingOrder();
        }
        results->Add(r);
    }
}

FERROX_DESCRIBE(PhysicsRaycaster) {
    using ferrox::kMethodVirtual;
    ONDRA_PHYSICS_RAYCASTER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_eventCamera, kMethodVirtual);
    FERROX_METHOD(builder, get_depth, kMethodVirtual);
    FERROX_METHOD(builder, get_finalEventMask);
    FERROX_METHOD(builder, get_eventMask);
    FERROX_METHOD(builder, set_eventMask);
    FERROX_METHOD(builder, Raycast, kMethodVirtual);
}

FERROX_DESCRIBE(Physics2DRaycaster) {
    FERROX_METHOD(builder, Raycast, ferrox::kMethodVirtual);
}

} // namespace OndraEngine::EventSystems

namespace OndraEngine::UI {

ferrox::Ref<GraphicRaycaster::GraphicList> GraphicRaycaster::s_SortedGraphics;

namespace {

constexpr std::int32_t kOverlay = 0;
constexpr std::int32_t kScreenSpaceCamera = 1;

bool GraphicRaycasterAlive(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Implicit(object);
}

std::int32_t ModeOf(Canvas* canvas) {
    return static_cast<std::int32_t>(canvas->get_renderMode());
}

} // namespace

ferrox::Ref<Canvas> GraphicRaycaster::get_canvas() {
    if (m_Canvas != nullptr)
        return m_Canvas;
    m_Canvas = get_gameObject()->GetComponent<Canvas>();
    return m_Canvas;
}

std::int32_t GraphicRaycaster::get_sortOrderPriority() {
    ferrox::Ref<Canvas> canvas = get_canvas();
    if (GraphicRaycasterAlive(canvas.Get()) && ModeOf(canvas.Get()) == kOverlay)
        return canvas->get_sortingOrder();
    return std::numeric_limits<std::int32_t>::min();
}

std::int32_t GraphicRaycaster::get_renderOrderPriority() {
    ferrox::Ref<Canvas> canvas = get_canvas();
    if (GraphicRaycasterAlive(canvas.Get()) && ModeOf(canvas.Get()) == kOverlay)
        return canvas->get_renderOrder();
    return std::numeric_limits<std::int32_t>::min();
}

ferrox::Ref<Camera> GraphicRaycaster::get_eventCamera() {
    ferrox::Ref<Canvas> canvas = get_canvas();
    if (!GraphicRaycasterAlive(canvas.Get()))
        return nullptr;
    const std::int32_t mode = ModeOf(canvas.Get());
    ferrox::Ref<Camera> world = canvas->get_worldCamera();
    if (mode == kOverlay || (mode == kScreenSpaceCamera && !GraphicRaycasterAlive(world.Get())))
        return nullptr;
    if (GraphicRaycasterAlive(world.Get()))
        return world;
    return Camera::get_main();
}

void GraphicRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition,
                               GraphicList* results) {
    if (s_SortedGraphics == nullptr)
        s_SortedGraphics = GraphicList::New();
    // The registry's list is held for the whole loop; its elements are read in place, so no
    // graphic, renderer or rect transform handle is copied for the many graphics the point
    // misses.
    const ferrox::Ref<GraphicRegistry::GraphicList> graphics =
        GraphicRegistry::GetGraphicsForCanvas(canvas);
    GraphicRegistry::GraphicList& list = *graphics;
    s_SortedGraphics->Clear();
    // The count is read again each time: a raycast filter may enable or disable graphics.
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        Graphic* graphic = list[i].Get();
        // The rectangle test goes first: it is the one that rejects nearly every graphic, and
        // both tests only filter, so their order does not change which graphics pass.
        RectTransform* rect = graphic->m_RectTransform.Get();
        if (rect == nullptr)
            rect = graphic->get_rectTransform().Get();
        if (!RectTransformUtility::RectangleContainsScreenPoint(rect, pointerPosition, eventCamera))
            continue;
        ferrox::Ref<Graphic> held(graphic);
        if (held->get_depth() == -1)
            continue;
        if (!held->Raycast(pointerPosition, eventCamera))
            continue;
        s_SortedGraphics->Add(std::move(held));
    }
    s_SortedGraphics->Sort([](const ferrox::Ref<Graphic>& a, const ferrox::Ref<Graphic>& b) {
        return b->get_depth() - a->get_depth();
    });
    for (std::int32_t i = 0; i < s_SortedGraphics->Count(); ++i)
        results->Add(s_SortedGraphics->get_Item(i));
}

void GraphicRaycaster::Raycast(EventSystems::PointerEventData* eventData,
                               EventSystems::RaycastResultList* resultAppendList) {
    ferrox::Ref<Canvas> canvas = get_canvas();
    if (!GraphicRaycasterAlive(canvas.Get()))
        return;
    ferrox::Ref<Camera> camera = get_eventCamera();
    const bool hasCamera = GraphicRaycasterAlive(camera.Get());
    const Vector2 position = eventData->position;
    Vector2 viewport;
    if (!hasCamera) {
        viewport = Vector2{position.x / static_cast<float>(Screen::get_width()),
                           position.y / static_cast<float>(Screen::get_height())};
    } else {
        const Vector3 v = camera->ScreenToViewportPoint(Vector3{position.x, position.y, 0.0f});
        viewport = Vector2{v.x, v.y};
    }
    // NaN (a zero-sized screen) counts as outside.
    if (!(viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f))
        return;

    float hitDistance = std::numeric_limits<float>::max();
    Ray ray{};
    if (hasCamera)
        ray = camera->ScreenPointToRay(Vector3{position.x, position.y, 0.0f});
    const bool overlay = ModeOf(canvas.Get()) == kOverlay;
    // Blocking needs the camera's clip planes: without an event camera it is skipped.
    if (!overlay && m_BlockingObjects != BlockingObjects::None && hasCamera) {
        const float length = camera->get_farClipPlane() - camera->get_nearClipPlane();
        if (m_BlockingObjects == BlockingObjects::ThreeD ||
            m_BlockingObjects == BlockingObjects::All) {
            RaycastHit hit{};
            hitDistance = Physics::Raycast(ray, &hit, length, m_BlockingMask.m_Mask)
                              ? hit.get_distance()
                              : std::numeric_limits<float>::max();
        }
        if (m_BlockingObjects == BlockingObjects::TwoD ||
            m_BlockingObjects == BlockingObjects::All) {
            const RaycastHit2D hit = Physics2D::Raycast(
                Vector2{ray.origin().x, ray.origin().y},
                Vector2{ray.direction().x, ray.direction().y}, length, m_BlockingMask.m_Mask);
            if (GraphicRaycasterAlive(hit.get_collider().Get()))
                hitDistance = hit.get_fraction() * length;
        }
    }

    if (m_RaycastResults == nullptr)
        m_RaycastResults = GraphicList::New();
    m_RaycastResults->Clear();
    Raycast(canvas.Get(), camera.Get(), position, m_RaycastResults.Get());
    const Vector3 forward{0.0f, 0.0f, 1.0f};
    for (std::int32_t i = 0; i < m_RaycastResults->Count(); ++i) {
        ferrox::Ref<Graphic> graphic = m_RaycastResults->get_Item(i);
        ferrox::Ref<GameObject> go = graphic->get_gameObject();
        ferrox::Ref<Transform> t = go->get_transform();
        if (m_IgnoreReversedGraphics) {
            const Vector3 facing = t->get_rotation() * forward;
            const Vector3 reference =
                hasCamera ? camera->get_transform()->get_rotation() * forward : forward;
            if (!(Vector3::Dot(reference, facing) > 0.0f))
                continue;
        }
        float distance = 0.0f;
        if (hasCamera && !overlay) {
            const Vector3 goForward = t->get_forward();
            distance = Vector3::Dot(goForward, t->get_position() - ray.origin()) /
                       Vector3::Dot(goForward, ray.direction());
            if (distance < 0.0f)
                continue;
        }
        if (distance >= hitDistance)
            continue;
        EventSystems::RaycastResult r;
        r.Clear();
        r.m_GameObject = go.Get();
        r.module = this;
        r.distance = distance;
        r.index = static_cast<float>(resultAppendList->Count());
        r.depth = graphic->get_depth();
        r.sortingLayer = canvas->get_cachedSortingLayerValue();
        r.sortingOrder = canvas->get_sortingOrder();
        r.worldNormal = Vector3{0.0f, 0.0f, 0.0f};
        resultAppendList->Add(r);
    }
}

FERROX_DESCRIBE(GraphicRaycaster) {
    using ferrox::kMethodVirtual;
    ONDRA_GRAPHIC_RAYCASTER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_SortedGraphics", &s_SortedGraphics, ferrox::kFieldPrivate);
    FERROX_METHOD(builder, get_ignoreReversedGraphics);
    FERROX_METHOD(builder, set_ignoreReversedGraphics);
    FERROX_METHOD(builder, get_blockingObjects);
    FERROX_METHOD(builder, set_blockingObjects);
    FERROX_METHOD(builder, get_canvas);
    FERROX_METHOD(builder, get_sortOrderPriority, kMethodVirtual);
    FERROX_METHOD(builder, get_renderOrderPriority, kMethodVirtual);
    FERROX_METHOD(builder, get_eventCamera, kMethodVirtual);
    builder.Def<static_cast<void (GraphicRaycaster::*)(EventSystems::PointerEventData*,
                                                       EventSystems::RaycastResultList*)>(
        &GraphicRaycaster::Raycast)>("Raycast", kMethodVirtual);
}

} // namespace OndraEngine::UI
