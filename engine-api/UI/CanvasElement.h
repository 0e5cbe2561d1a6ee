// The rebuild stages of the canvas update registry and the contract of anything it rebuilds
// (OndraEngine.UI).
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Ref.h"

#include <cstdint>

namespace OndraEngine {
class Transform;
} // namespace OndraEngine

namespace OndraEngine::UI {

// The stages in the order they run: three of layout, two of graphics.
enum class CanvasUpdate : std::int32_t {
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
    MaxUpdateValue = 5
};
FERROX_ENUM(CanvasUpdate);

class ICanvasElement {
    FERROX_INTERFACE(ICanvasElement)
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate executing) = 0;
    virtual ferrox::Ref<Transform> get_transform() = 0;
    virtual bool IsDestroyed() = 0;
};

} // namespace OndraEngine::UI
