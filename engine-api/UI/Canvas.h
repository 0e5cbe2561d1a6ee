// OndraEngine.Canvas: the root of a UI hierarchy. Its static event is raised before the
// canvases are rendered (the update registry rebuilds layouts and graphics there); the members
// that read the native canvas arrive with it.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "ferrox/corlib/System/Delegate.h"

#include <cstdint>

namespace OndraEngine {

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
    static void add_willRenderCanvases(WillRenderCanvases* value);
    static void remove_willRenderCanvases(WillRenderCanvases* value);
    // Every combined handler, in the order they were added; nothing without one.
    static void SendWillRenderCanvases();
    static void ForceUpdateCanvases() { SendWillRenderCanvases(); }
};

} // namespace OndraEngine
