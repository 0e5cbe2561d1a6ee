// The UI's raycasters (OndraEngine.EventSystems and OndraEngine.UI): 3D and 2D colliders seen by
// a camera, and the graphics of a canvas, optionally blocked by colliders in front of them.
#pragma once

#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/Raycasting.h"
#include "engine-api/Utilities/LayerMask.h"

#include <cstdint>

namespace OndraEngine {
class Canvas;
}

namespace OndraEngine::EventSystems {

class PhysicsRaycaster : public BaseRaycaster {
    FERROX_CLASS(PhysicsRaycaster, BaseRaycaster)
public:
#define ONDRA_PHYSICS_RAYCASTER_FIELDS(F)                                                          \
    F(ferrox::Ref<::OndraEngine::Camera>, m_EventCamera, ::ferrox::kFieldFamily)                   \
    F(::OndraEngine::LayerMask, m_EventMask, ::ferrox::kFieldFamily)
    ONDRA_PHYSICS_RAYCASTER_FIELDS(FERROX_DECLARE_FIELD)

    PhysicsRaycaster() : m_EventMask{-1} {}

    // The camera of the same object, else the main camera.
    ferrox::Ref<Camera> get_eventCamera() override;
    // The event camera's depth truncated; 16777215 without one.
    virtual std::int32_t get_depth();
    // The camera's culling mask and the event mask; every layer without a camera.
    std::int32_t get_finalEventMask();
    LayerMask get_eventMask() {
        return m_EventMask;
    }
    void set_eventMask(LayerMask value) {
        m_EventMask = value;
    }
    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) override;
};

class Physics2DRaycaster : public PhysicsRaycaster {
    FERROX_CLASS(Physics2DRaycaster, PhysicsRaycaster)
public:
    Physics2DRaycaster() = default;
    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) override;
};

} // namespace OndraEngine::EventSystems

namespace OndraEngine::UI {

// Registered as GraphicRaycaster/BlockingObjects.
enum class BlockingObjects : std::int32_t { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
FERROX_ENUM(BlockingObjects);

class GraphicRaycaster : public EventSystems::BaseRaycaster {
    FERROX_CLASS(GraphicRaycaster, EventSystems::BaseRaycaster)
public:
    using GraphicList = System::Collections::Generic::List<ferrox::Ref<Graphic>>;

#define ONDRA_GRAPHIC_RAYCASTER_FIELDS(F)                                                          \
    F(bool, m_IgnoreReversedGraphics, ::ferrox::kFieldFamily)                                      \
    F(::OndraEngine::UI::BlockingObjects, m_BlockingObjects, ::ferrox::kFieldFamily)               \
    F(::OndraEngine::LayerMask, m_BlockingMask, ::ferrox::kFieldFamily)                            \
    F(ferrox::Ref<::OndraEngine::Canvas>, m_Canvas, ::ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<::OndraEngine::UI::GraphicRaycaster::GraphicList>, m_RaycastResults,             \
      ::ferrox::kFieldPrivate)
    ONDRA_GRAPHIC_RAYCASTER_FIELDS(FERROX_DECLARE_FIELD)

    GraphicRaycaster() : m_IgnoreReversedGraphics(true), m_BlockingMask{-1} {}

    bool get_ignoreReversedGraphics() {
        return m_IgnoreReversedGraphics;
    }
    void set_ignoreReversedGraphics(bool value) {
        m_IgnoreReversedGraphics = value;
    }
    BlockingObjects get_blockingObjects() {
        return m_BlockingObjects;
    }
    void set_blockingObjects(BlockingObjects value) {
        m_BlockingObjects = value;
    }
    ferrox::Ref<Canvas> get_canvas();
    std::int32_t get_sortOrderPriority() override;
    std::int32_t get_renderOrderPriority() override;
    ferrox::Ref<Camera> get_eventCamera() override;
    void Raycast(EventSystems::PointerEventData* eventData,
                 EventSystems::RaycastResultList* resultAppendList) override;
    // The canvas's drawn graphics under the position, deepest first.
    static void Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition,
                        GraphicList* results);

    static ferrox::Ref<GraphicList> s_SortedGraphics;
};

} // namespace OndraEngine::UI
