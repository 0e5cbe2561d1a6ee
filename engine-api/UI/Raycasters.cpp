#include "engine-api/UI/Raycasters.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/Drawing/Sprites.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Physics/Physics2D.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/ComponentDeclarations.h"
#include "engine-api/UI/RectTransform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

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
    ::OndraEngine::UI::Declarations::MenuPath(builder, "Event/Physics Raycaster");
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
    ::OndraEngine::UI::Declarations::MenuPath(builder, "Event/Physics 2D Raycaster");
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

using Self = System::Object*;
constinit ferrox::InternalCall<std::int32_t(Self)> s_ScreenChangeCount{
    "OndraEngine.Canvas::INTERNAL_GetScreenChangeCount(OndraEngine.Canvas)"};
constinit ferrox::InternalCall<bool(Self, Self, Self, float*)> s_ScreenPointBox{
    "OndraEngine.RectTransformUtility::INTERNAL_CALL_ScreenPointBox(OndraEngine.RectTransform,"
    "OndraEngine.CanvasRenderer,OndraEngine.Canvas,System.Single[])"};

// The screen rectangles of one canvas's graphics, for raycasts without an event camera: per
// position in the canvas's graphic list, the box outside which the rectangle test cannot hold a
// point, in a grid of cells listing the positions whose boxes reach them. Positions the index
// cannot vouch for (no rect transform, a renderer outside the canvas, a box that is not finite
// or spans too many cells) are tested at every raycast. It stands while the canvas's screen
// change count, the list (the same list of the same registry, unchanged) and its length hold.
class ScreenIndex {
public:
    bool Holds(const void* list, std::uint32_t generation, std::int32_t version, std::int32_t count,
               std::int32_t changes) const {
        return m_Built && m_List == list && m_Generation == generation && m_Version == version &&
               m_Count == count && m_Changes == changes;
    }

    void Build(Canvas* canvas, GraphicRegistry::GraphicList& list, std::uint32_t generation,
               std::int32_t changes) {
        m_Built = true;
        m_List = &list;
        m_Generation = generation;
        m_Version = list._version;
        m_Count = list.Count();
        m_Changes = changes;
        const auto n = static_cast<std::size_t>(m_Count);
        m_Boxes.assign(n, Box{});
        m_Always.clear();
        std::vector<bool> indexed(n, false);
        float minX = kHuge, minY = kHuge, maxX = -kHuge, maxY = -kHuge;
        for (std::int32_t i = 0; i < m_Count; ++i) {
            Graphic* graphic = list[i].Get();
            RectTransform* rect = graphic->m_RectTransform.Get();
            if (rect == nullptr)
                rect = graphic->get_rectTransform().Get();
            const ferrox::Ref<CanvasRenderer> renderer = graphic->get_canvasRenderer();
            Box& box = m_Boxes[static_cast<std::size_t>(i)];
            if (!s_ScreenPointBox(rect, renderer.Get(), canvas, box.v) || !Finite(box)) {
                box = Box{};
                continue;
            }
            indexed[static_cast<std::size_t>(i)] = true;
            minX = std::min(minX, box.v[0]);
            minY = std::min(minY, box.v[1]);
            maxX = std::max(maxX, box.v[2]);
            maxY = std::max(maxY, box.v[3]);
        }
        m_Side = 0;
        const float extent = std::max(maxX - minX, maxY - minY);
        if (minX <= maxX && std::isfinite(extent)) {
            m_Side = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(m_Count))), 1, 128);
            m_X0 = minX;
            m_Y0 = minY;
            m_X1 = maxX;
            m_Y1 = maxY;
            m_Scale = extent > 0.0f ? static_cast<float>(m_Side) / extent : 0.0f;
        }
        // Counted, then filled: each cell's positions ascending.
        const auto cells = static_cast<std::size_t>(m_Side) * static_cast<std::size_t>(m_Side);
        m_CellStart.assign(cells + 1, 0);
        auto span = [&](const Box& b, int& x0, int& y0, int& x1, int& y1) {
            x0 = Cell(b.v[0], m_X0);
            x1 = Cell(b.v[2], m_X0);
            y0 = Cell(b.v[1], m_Y0);
            y1 = Cell(b.v[3], m_Y0);
            return (x1 - x0 + 1) * (y1 - y0 + 1) <= kMaxCellsPerBox;
        };
        for (std::int32_t i = 0; i < m_Count; ++i) {
            int x0, y0, x1, y1;
            if (!indexed[static_cast<std::size_t>(i)] || m_Side == 0 ||
                !span(m_Boxes[static_cast<std::size_t>(i)], x0, y0, x1, y1)) {
                indexed[static_cast<std::size_t>(i)] = false;
                m_Always.push_back(i);
                continue;
            }
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    ++m_CellStart[static_cast<std::size_t>(y * m_Side + x) + 1];
        }
        for (std::size_t c = 1; c < m_CellStart.size(); ++c)
            m_CellStart[c] += m_CellStart[c - 1];
        m_CellItems.assign(static_cast<std::size_t>(m_CellStart.back()), 0);
        std::vector<std::int32_t> fill(m_CellStart.begin(), m_CellStart.end() - 1);
        for (std::int32_t i = 0; i < m_Count; ++i) {
            if (!indexed[static_cast<std::size_t>(i)])
                continue;
            int x0, y0, x1, y1;
            span(m_Boxes[static_cast<std::size_t>(i)], x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    m_CellItems[static_cast<std::size_t>(
                        fill[static_cast<std::size_t>(y * m_Side + x)]++)] = i;
        }
    }

    // The positions, ascending, whose rectangle test can hold the point: those of the point's
    // cell whose box holds it, and those tested at every raycast.
    void Candidates(Vector2 p, std::vector<std::int32_t>& out) const {
        out.clear();
        const std::int32_t* cell = nullptr;
        const std::int32_t* cellEnd = nullptr;
        if (m_Side > 0 && p.x >= m_X0 && p.x <= m_X1 && p.y >= m_Y0 && p.y <= m_Y1) {
            const auto c = static_cast<std::size_t>(Cell(p.y, m_Y0) * m_Side + Cell(p.x, m_X0));
            cell = m_CellItems.data() + m_CellStart[c];
            cellEnd = m_CellItems.data() + m_CellStart[c + 1];
        }
        auto always = m_Always.begin();
        while (cell != cellEnd || always != m_Always.end()) {
            if (always == m_Always.end() || (cell != cellEnd && *cell < *always)) {
                const Box& b = m_Boxes[static_cast<std::size_t>(*cell)];
                // As the rectangle test's own first step: outside the box is outside.
                if (!(p.x < b.v[0] || p.x > b.v[2] || p.y < b.v[1] || p.y > b.v[3]))
                    out.push_back(*cell);
                ++cell;
            } else {
                out.push_back(*always++);
            }
        }
    }

private:
    static constexpr float kHuge = std::numeric_limits<float>::max();
    static constexpr int kMaxCellsPerBox = 256;
    struct Box {
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x min, y min, x max, y max
    };
    static bool Finite(const Box& b) {
        return std::isfinite(b.v[0]) && std::isfinite(b.v[1]) && std::isfinite(b.v[2]) &&
               std::isfinite(b.v[3]) && b.v[0] <= b.v[2] && b.v[1] <= b.v[3];
    }
    // Monotone in the value (a box holding a point covers the point's cell); the values given
    // are finite and within the grid's extent, or kept to it.
    int Cell(float v, float origin) const {
        const float c = std::clamp((v - origin) * m_Scale, 0.0f, static_cast<float>(m_Side - 1));
        return static_cast<int>(c);
    }

    bool m_Built = false;
    const void* m_List = nullptr;
    std::uint32_t m_Generation = 0;
    std::int32_t m_Version = 0;
    std::int32_t m_Count = 0;
    std::int32_t m_Changes = 0;
    std::vector<Box> m_Boxes;
    std::vector<std::int32_t> m_Always;
    std::vector<std::int32_t> m_CellStart;
    std::vector<std::int32_t> m_CellItems;
    int m_Side = 0;
    float m_X0 = 0.0f, m_Y0 = 0.0f, m_X1 = 0.0f, m_Y1 = 0.0f, m_Scale = 0.0f;
};

// One index per canvas (by instance ID, never given twice), main thread only. Plain data: no
// script object is held, so nothing outlives the script run time.
constexpr std::size_t kMaxScreenIndexes = 16;

std::unordered_map<std::int32_t, ScreenIndex>& ScreenIndexes() {
    static std::unordered_map<std::int32_t, ScreenIndex> indexes;
    return indexes;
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
    auto test = [&](std::int32_t i) {
        Graphic* graphic = list[i].Get();
        // The rectangle test goes first: it is the one that rejects nearly every graphic, and
        // both tests only filter, so their order does not change which graphics pass.
        RectTransform* rect = graphic->m_RectTransform.Get();
        if (rect == nullptr)
            rect = graphic->get_rectTransform().Get();
        if (!RectTransformUtility::RectangleContainsScreenPoint(rect, pointerPosition, eventCamera))
            return;
        ferrox::Ref<Graphic> held(graphic);
        if (held->get_depth() == -1)
            return;
        if (!held->Raycast(pointerPosition, eventCamera))
            return;
        s_SortedGraphics->Add(std::move(held));
    };
    std::int32_t from = 0;
    // Without an event camera the rectangle test is a test of world x and y: the canvas's index
    // of screen boxes gives the few graphics it can hold, in list order. A NaN point is left to
    // the plain walk.
    if (eventCamera == nullptr && GraphicRaycasterAlive(canvas) &&
        pointerPosition.x == pointerPosition.x && pointerPosition.y == pointerPosition.y &&
        list.Count() > 0) {
        const std::int32_t changes = s_ScreenChangeCount(canvas);
        const std::uint32_t generation = GraphicRegistry::s_Generation;
        std::unordered_map<std::int32_t, ScreenIndex>& indexes = ScreenIndexes();
        const std::int32_t key = canvas->GetInstanceID();
        // Canvases come and go with their screens: a full table of indexes (some of canvases
        // gone) is dropped whole, and the live ones are made again at their next raycast.
        if (indexes.size() >= kMaxScreenIndexes && indexes.find(key) == indexes.end())
            indexes.clear();
        ScreenIndex& index = indexes[key];
        if (!index.Holds(&list, generation, list._version, list.Count(), changes))
            index.Build(canvas, list, generation, changes);
        // Local: a raycast filter may raycast again, which uses the indexes too (the table may
        // even be dropped), so after each graphic the index is looked up again.
        std::vector<std::int32_t> candidates;
        index.Candidates(pointerPosition, candidates);
        from = list.Count();
        for (std::int32_t i : candidates) {
            test(i);
            // A raycast filter may change the list or move graphics (or destroy the canvas):
            // the rest is walked plainly, over the list as it now is.
            const auto kept = indexes.find(key);
            if (kept == indexes.end() || !GraphicRaycasterAlive(canvas) ||
                !kept->second.Holds(&list, generation, list._version, list.Count(),
                                    s_ScreenChangeCount(canvas))) {
                from = i + 1;
                break;
            }
        }
    }
    // The count is read again each time: a raycast filter may enable or disable graphics.
    for (std::int32_t i = from; i < list.Count(); ++i)
        test(i);
    // Deepest first, graphics of one depth in the order found (a stable sort). Each depth is
    // read once, after all the tests (which may run script filters), rather than at each of the
    // sort's comparisons; the graphics are moved into their order, no handle copied.
    GraphicList& sorted = *s_SortedGraphics;
    const std::int32_t found = sorted.Count();
    if (found > 1) {
        std::vector<std::pair<std::int32_t, std::int32_t>> order; // depth, position found
        order.reserve(static_cast<std::size_t>(found));
        for (std::int32_t i = 0; i < found; ++i)
            order.emplace_back(sorted[i]->get_depth(), i);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<ferrox::Ref<Graphic>> moved;
        moved.reserve(static_cast<std::size_t>(found));
        for (const auto& [depth, at] : order)
            moved.push_back(std::move(sorted[at]));
        for (std::int32_t i = 0; i < found; ++i)
            sorted[i] = std::move(moved[static_cast<std::size_t>(i)]);
    }
    ++sorted._version;
    for (std::int32_t i = 0; i < found; ++i)
        results->Add(sorted[i]);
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
    ::OndraEngine::UI::Declarations::MenuPath(builder, "Event/Graphic Raycaster");
    ::OndraEngine::UI::Declarations::Requires(builder, ferrox::ClassOf<Canvas>());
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
