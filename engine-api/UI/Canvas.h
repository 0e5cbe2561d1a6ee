// OndraEngine.Canvas: the root of a UI hierarchy. Its static event is raised before the
// canvases are rendered (the update registry rebuilds layouts and graphics there); its members
// read and set the native canvas.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "ferrox/corlib/System/Delegate.h"

#include <cstdint>

namespace OndraEngine {

class Camera;
class Material;

enum class RenderMode : std::int32_t {
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2
};
FERROX_ENUM(RenderMode);

class Canvas : public Behaviour {
    FERROX_CLASS(Canvas, Behaviour)
public:
    // Canvas/WillRenderCanvases: no arguments, no result.
    class WillRenderCanvases final : public ferrox::corlib::DelegateImpl<WillRenderCanvases, void> {
        FERROX_CLASS(WillRenderCanvases, System::MulticastDelegate)
    public:
        WillRenderCanvases() = default;
    };

    static inline ferrox::Ref<WillRenderCanvases> willRenderCanvases;

    Canvas() = default;
    RenderMode get_renderMode();
    bool get_isRootCanvas();
    ferrox::Ref<Camera> get_worldCamera();
    float get_scaleFactor();
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    bool get_pixelPerfect();
    std::int32_t get_renderOrder();
    std::int32_t get_sortingOrder();
    std::int32_t get_cachedSortingLayerValue();
    static ferrox::Ref<Material> GetDefaultCanvasMaterial();
    static ferrox::Ref<Material> GetDefaultCanvasTextMaterial();
    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);
    // Every combined handler, in the order they were added; nothing without one.
    static void SendWillRenderCanvases();
    static void ForceUpdateCanvases() { SendWillRenderCanvases(); }
};

} // namespace OndraEngine
