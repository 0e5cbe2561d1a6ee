// OndraEngine.Display (the device's displays as the native display manager lists them, with the
// onDisplaysUpdated event) and the value OndraEngine.RenderBuffer that displays, cameras and
// render textures share.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

// An opaque token of a render surface: the render texture's instance ID (0 for a screen or a
// display) and the engine's surface pointer.
struct RenderBuffer {
    std::int32_t m_RenderTextureInstanceID;
    void* m_BufferPtr;
};
FERROX_VALUE_TYPE(RenderBuffer);

// Field access "internal" (assembly).
inline constexpr std::uint16_t kDisplayFieldInternal = 0x3;

class Display : public System::Object {
    FERROX_CLASS(Display, System::Object)
public:
    // Display/DisplaysUpdatedDelegate: no arguments, no result.
    class DisplaysUpdatedDelegate final
        : public ferrox::corlib::DelegateImpl<DisplaysUpdatedDelegate, void> {
        FERROX_CLASS(DisplaysUpdatedDelegate, System::MulticastDelegate)
    public:
        DisplaysUpdatedDelegate() = default;
    };

#define ONDRA_DISPLAY_FIELDS(F) F(void*, nativeDisplay, kDisplayFieldInternal)
    ONDRA_DISPLAY_FIELDS(FERROX_DECLARE_FIELD)

    // The current list, the main display first; before the native side has built it, one
    // display with a zero handle.
    static inline ferrox::ArrayRef<ferrox::Ref<Display>> displays;
    static inline ferrox::Ref<Display> _mainDisplay;
    static inline ferrox::Ref<DisplaysUpdatedDelegate> onDisplaysUpdated;

    Display() = default;
    void Ctor() {
        nativeDisplay = nullptr;
    }
    void CtorWithHandle(void* handle) {
        nativeDisplay = handle;
    }

    static ferrox::ArrayRef<ferrox::Ref<Display>> get_displays();
    static ferrox::Ref<Display> get_main();
    static void add_onDisplaysUpdated(DisplaysUpdatedDelegate* handler);
    static void remove_onDisplaysUpdated(DisplaysUpdatedDelegate* handler);

    std::int32_t get_renderingWidth();
    std::int32_t get_renderingHeight();
    std::int32_t get_systemWidth();
    std::int32_t get_systemHeight();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    void Activate();
    void SetRenderingResolution(std::int32_t w, std::int32_t h);

    // Called by the native display manager with the connected screens' handles, main first.
    static void RecreateDisplayList(ferrox::ArrayRef<void*> nativeDisplay);
    static void FireDisplaysUpdated();

    // The class initialiser's state: one placeholder display, no handler.
    static void ResetDisplayList();
};

} // namespace OndraEngine
